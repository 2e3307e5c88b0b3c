/*
 * Turns editor settings and toolbar state into the script's CSS text, and switches an editor to
 * another sheet. EditorStilMetniOlustur writes a fixed sequence of rules, each ended by CR LF,
 * with colours converted from ARGB values. EditorStilUygula exports the content, swaps the style
 * model, reloads the content under it and appends a TStilAdim to that same undo step. That item is
 * built from two TSayfaHali snapshots and puts the page font, text option, colours and model back
 * on undo and forward again on redo.
 */
#include "EditorStil.h"

#include "BelgeAktarim.h"
#include "BelgeOzellik.h"
#include "HtmlYardimci.h"

#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>

#include <QAbstractUndoItem>
#include <QFont>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QVariant>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString Renk(quint32 argb)
{
    return HtmlYardimci::AlphaColorHtmlRenk(argb);
}

// What a reload under a sheet sets on the document beside its content, outside the undo history.
struct TSayfaHali {
    TStilModel Model;
    QFont Font;
    QTextOption Secenek;
    QVariant Zemin, Renk;

    // Zemin and Renk stay QVariants, so a property that was unset is put back unset, since setting
    // an invalid QVariant removes a dynamic property.
    static TSayfaHali Al(IBelgeEditor& editor)
    {
        const QTextDocument* b = editor.Belge();
        return {editor.Stil(), b->defaultFont(), b->defaultTextOption(), b->property(BelgeOzellik::kSayfaZemin),
                b->property(BelgeOzellik::kSayfaRenk)};
    }
    void Koy(IBelgeEditor& editor) const
    {
        QTextDocument* b = editor.Belge();
        editor.StilAyarla(Model);
        b->setDefaultFont(Font);
        b->setDefaultTextOption(Secenek);
        b->setProperty(BelgeOzellik::kSayfaZemin, Zemin);
        b->setProperty(BelgeOzellik::kSayfaRenk, Renk);
        editor.Yenile();
    }
};

// The sheet belongs to the history of the content it styled: the formats of earlier steps were made under
// the earlier sheet, so undoing past a style change brings that sheet back.
class TStilAdim final : public QAbstractUndoItem {
public:
    TStilAdim(IBelgeEditor& editor, TSayfaHali eski, TSayfaHali yeni)
        : FEditor(editor), FEski(std::move(eski)), FYeni(std::move(yeni))
    {
    }
    void undo() override { FEski.Koy(FEditor); }
    void redo() override { FYeni.Koy(FEditor); }

private:
    IBelgeEditor& FEditor; // outlives its document's history
    TSayfaHali FEski, FYeni;
};

} // namespace

namespace EditorStil {

// FontBoyut and DefaultFontSize both take the same default font size setting.
void EditorStilAyarlariOku(const TAyar& ayar, TEditorStilParametre& p)
{
    p.Font = ayar.Editor_DefaultFont;
    p.Kalin = ayar.Editor_DefaultFontBold;
    p.FontBoyut = ayar.Editor_DefaultFontSize;
    p.BaslikOran = ayar.Editor_BaslikOran;
    p.Hiza = ayar.Editor_DefaultFontAlign;
    p.KelimeBol = ayar.Editor_KelimeBol;
    p.CCRenkli = ayar.INews_CCRenkli;
    p.BaslikRenkOto = ayar.Editor_BaslikRenkOto;
    p.BaslikRenk = ayar.Editor_BaslikRenk;
    p.BaslikRenk2 = ayar.Editor_BaslikRenk2;
    p.HaberciGoster = ayar.Mos_HaberciGoster;
    p.RtlAktif = ayar.Editor_RtlAktif;
    p.DefaultMarjin = ayar.Editor_DefaultMarjin;
    p.ParaBosluk = ayar.Editor_ParaBosluk;
    p.YorumAyiraclar = ayar.Mos_YorumAyiraclar;
    p.YorumAyiracRenkA = ayar.Mos_YorumAyiracRenkA;
    p.YorumAyiracRenkB = ayar.Mos_YorumAyiracRenkB;
    p.DefaultFontSize = ayar.Editor_DefaultFontSize;
}

QString EditorStilMetniOlustur(const TEditorStilParametre& p)
{
    const QString bg = Renk(p.SayfaZemin);
    const QString fg = Renk(p.SayfaYazi);
    const QString rtl = p.RtlAktif ? QStringLiteral("  direction: rtl; ") : QString();
    // Line height is written only for a value other than empty or 1.0; 1.5 becomes line-height:
    // 1.5; in the body, p and span rules.
    const QString lh = !p.SatirAralik.isEmpty() && p.SatirAralik != u"1.0"
                           ? QStringLiteral("  line-height: ") + p.SatirAralik + u';'
                           : QString();
    // With the margins toggle on, DefaultMarjin goes on both sides; with it off, a fixed 8 px.
    const QString marjin = p.Marjin ? QStringLiteral("margin-left:%1px; margin-right:%1px;").arg(p.DefaultMarjin)
                                    : QStringLiteral("margin-left:8px; margin-right:8px;");
    const QString buyuk = p.BuyukHarf ? QStringLiteral("text-transform: uppercase;") : QString();
    // A size of 0 or less falls back to DefaultFontSize.
    const QString boyut = QString::number(p.FontBoyut <= 0 ? p.DefaultFontSize : p.FontBoyut);
    const QString font = p.Font.isEmpty() ? QStringLiteral("Arial, Helvetica, Sans-serif") : p.Font;
    const QString hiza = p.Hiza.isEmpty() ? QString() : QStringLiteral("text-align:") + p.Hiza + u';';
    const QString kalin = p.Kalin ? QStringLiteral("font-weight: bold;") : QString();
    const QString kelime = p.KelimeBol ? QStringLiteral(" word-wrap: break-word;") : QString();
    // A heading scale outside 40 to 120 percent resets to 100: 130 gives 100%, while 80 stays 80%.
    const QString olcek = QString::number(p.BaslikOran < 40 || p.BaslikOran > 120 ? 100 : p.BaslikOran);
    // With automatic heading colours the band takes the page text colour and the text takes the
    // page background, so headings show inverted.
    const QString h1bg = p.BaslikRenkOto ? fg : Renk(p.BaslikRenk2);
    const QString h1fg = p.BaslikRenkOto ? bg : Renk(p.BaslikRenk);
    // Presenter lines are hidden unless they are to be shown.
    const QString haberci = p.HaberciGoster ? QString() : QStringLiteral("  display: none; ");
    const QString yorum = p.YorumAyiraclar ? QStringLiteral("p[type=\"comment\"], comment, pi{  color: ") +
                                                 Renk(p.YorumAyiracRenkA) + QStringLiteral("; ") +
                                                 QStringLiteral("  background-color: ") + Renk(p.YorumAyiracRenkB) +
                                                 QStringLiteral("; ") + u'}' + kCrLf
                                           : QString();
    const QString gap = p.ParaBosluk;
    // Elements marked disabled are hidden in the engine's sheet and greyed in the editor's.
    const QString dis =
        p.Engine ? QStringLiteral("{display: none;}") : QStringLiteral("{ opacity:0.66; color:#808080; }");
    const QString cc = p.CCRenkli ? QStringLiteral("cc {  color: cadetblue;}") + kCrLf : QString();
    // Blends one channel of the two ARGB colours, 60% background and 40% text, rounded and held to
    // 0..255. Black page with white text: 0.4 × 255 = 102 for each channel.
    auto karisim = [&](int kaydir) {
        const double z = (p.SayfaZemin >> kaydir) & 0xFF, y = (p.SayfaYazi >> kaydir) & 0xFF;
        return qint32(qBound<qint64>(0, YuvarlaCift(0.6 * z + 0.4 * y), qint64(255)));
    };
    // The channels are packed with red in the lowest byte, green in the next and blue in the
    // third, the order handed to TColorHtmlRenk.
    const QString mix = HtmlYardimci::TColorHtmlRenk(karisim(16) | (karisim(8) << 8) | (karisim(0) << 16));

    QString s;
    // Rule order and wording are fixed; only the pieces computed above vary.
    s += QStringLiteral("html {  background: ") + bg + u';' + rtl + QStringLiteral("} ") + kCrLf;
    s += QStringLiteral("body {") + rtl + QStringLiteral("  background: ") + bg + u';' +
         QStringLiteral("  background-color: ") + bg + u';' + QStringLiteral("  color: ") + fg + u';' + lh + marjin +
         buyuk + QStringLiteral("  font-size: ") + boyut + QStringLiteral("px;") + QStringLiteral("  font-family: ") +
         font + QStringLiteral("; ") + hiza + kalin + kelime + QStringLiteral("} ") + kCrLf;
    s += QStringLiteral("td, th {") + QStringLiteral("  resize: horizontal;") + QStringLiteral("} ") + kCrLf;
    s += QStringLiteral("hr {") + QStringLiteral("  border: none;") + QStringLiteral("  height: 50px;") +
         QStringLiteral("  color: gray;") + QStringLiteral("  background-color: gray; ") + QStringLiteral("} ") + kCrLf;
    s += QStringLiteral("h1 { ") + QStringLiteral("  font-size: ") + olcek + QStringLiteral("%;") +
         QStringLiteral("  background-color: ") + h1bg + QStringLiteral("; ") + QStringLiteral("  color: ") + h1fg +
         QStringLiteral("; ") + QStringLiteral("  padding: 20px 10px;") + u'}' + kCrLf;
    s += QStringLiteral("storyPresenter {") + haberci + QStringLiteral("  background-color: red; ") +
         QStringLiteral("  color: white; ") + QStringLiteral("  padding: 20px 10px;") + u'}' + kCrLf;
    s += yorum;
    // ParaBosluk goes in as written, as em units above and below each paragraph and each line
    // break.
    s += QStringLiteral("p {") + QStringLiteral(" margin-top: ") + gap + QStringLiteral("em;") +
         QStringLiteral(" margin-bottom: ") + gap + QStringLiteral("em;") + lh + u'}' + kCrLf;
    s += QStringLiteral("span {") + QStringLiteral(" display: inline-block;") + lh +
         QStringLiteral(" vertical-align: baseline; ") + u'}' + kCrLf;
    s += QStringLiteral("br {") + QStringLiteral(" display: block;") + QStringLiteral(" margin-top: ") + gap +
         QStringLiteral("em;") + QStringLiteral(" margin-bottom: ") + gap + QStringLiteral("em;") + u'}' + kCrLf;
    s += QStringLiteral("storyItem {") + QStringLiteral("  color: DodgerBlue; ") + u'}' + kCrLf;
    s += u'[' + QStringLiteral("disabled") + u']' + dis + kCrLf;
    s += QStringLiteral("hidden, .hidden {") + QStringLiteral("  display: none; ") + u'}' + kCrLf;
    s += cc;
    s += QStringLiteral("bookmark:after {") + QStringLiteral("  content:\"\\2690\"; ") +
         QStringLiteral("  font-weight: bold; ") + QStringLiteral("  color: red; ") +
         QStringLiteral("  background-color: black; ") + QStringLiteral("  padding: 5px; ") + u'}' + kCrLf;
    // Page numbers use the blended colour, which lies between the page and text colours.
    s += QStringLiteral("pagenum { ") + QStringLiteral("  color: ") + mix + QStringLiteral("; ") + u'}' + kCrLf;
    return s;
}

void EditorStilUygula(IBelgeEditor& editor, const QString& sayfa)
{
    // Compared by sheet text, so reapplying the current sheet reloads nothing and adds no undo
    // step.
    if (editor.Stil().Sayfa() == sayfa)
        return;
    QTextDocument* belge = editor.Belge();
    // The look comes from the model, so the content is read back and loaded again under the new one.
    const QString html = BelgeAktarim::HtmlGetir(belge, editor.Stil());
    // The flag, caret and scroll are taken before the reload and put back after it.
    const bool degisik = belge->isModified();
    const int konum = editor.Imlec().position();
    const double kaydirma = editor.DikeyKaydirma();
    // The old snapshot is taken before the model changes; the new one is taken after Yukle, so it
    // holds what the load set up under the new sheet.
    TSayfaHali eski = TSayfaHali::Al(editor);
    editor.StilAyarla(TStilModel(sayfa));
    // One step of the history, which stays.
    QTextCursor grup(belge);
    grup.beginEditBlock();
    BelgeAktarim::Yukle(belge, html, editor.Stil(), true);
    // With undo disabled no item is added; otherwise the document takes ownership of the item.
    if (belge->isUndoRedoEnabled())
        belge->appendUndoItem(new TStilAdim(editor, std::move(eski), TSayfaHali::Al(editor)));
    grup.endEditBlock();
    // The flag is set back to its value from before the reload, whatever the reload left.
    belge->setModified(degisik);
    QTextCursor c(belge);
    // The old position is clamped in case the reloaded text is shorter.
    c.setPosition(qBound(0, konum, belge->characterCount() - 1));
    editor.ImlecAyarla(c);
    editor.DikeyKaydirmaAyarla(kaydirma);
    editor.Yenile();
}

} // namespace EditorStil
