/*
 * Connects a rich-text script editor to its window's toolbar, zoom slider and colour pickers. The
 * constructor looks up every control by object name, throwing if one is absent, then Bagla wires
 * signals, event filters and picker callbacks so each handler runs through Calistir. Character
 * changes go through BicimUygula, which merges the format and then refreshes the toolbar from the
 * caret; during that refresh FStilGuncelleniyor stops the font handlers from writing back what
 * they only display. Page options rebuild the editor style sheet and report outward through
 * optional On callbacks. Clearing formatting computes fragment formats first, applies them in one
 * undo step, then reloads the document through its HTML under the style model.
 */
#include "EditorYonetim.h"

#include "EditorGorunum.h"

#include <platform/dialogs/IDiyalog.h>
#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/document/BelgeAktarim.h>
#include <shared/document/BelgeBicim.h>
#include <shared/document/BelgeOzellik.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/EditorStil.h>
#include <shared/document/HaberIslem.h>
#include <shared/forms/FormYardimci.h>
#include <shared/hotkeys/TusEslem.h>
#include <shared/lang/Dil.h>
#include <shared/prompter/ProYardimciPrompter.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>
#include <studio/RenkSecici.h>
#include <studio/StudioGorunum.h>

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSlider>
#include <QTextBlock>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Label that Calistir passes with every guarded handler body.
const QString kKoruma = QStringLiteral("Studio Exception: ");
// Opaque black and white in ARGB: the page background and text defaults when a page picker holds
// no colour, and the two contrast choices SayfaRengi picks between.
constexpr quint32 kSiyah = 0xFF000000;
constexpr quint32 kBeyaz = 0xFFFFFFFF;

// Inline elements that only carry a look; clearing the format takes them away. Every other element (the
// script's own: page numbers, story items, comments, captions, bookmarks) stays, without its style attribute.
bool GorunumElemani(const QString& etiket)
{
    // Built once; contains compares case-sensitively, so only these exact lowercase tag names
    // count as look-only.
    static const QStringList kEtiketler = {QStringLiteral("b"),    QStringLiteral("strong"), QStringLiteral("i"),
                                           QStringLiteral("em"),   QStringLiteral("u"),      QStringLiteral("font"),
                                           QStringLiteral("s"),    QStringLiteral("strike"), QStringLiteral("sub"),
                                           QStringLiteral("sup"),  QStringLiteral("big"),    QStringLiteral("small"),
                                           QStringLiteral("mark"), QStringLiteral("ins")};
    return kEtiketler.contains(etiket);
}

// The style attribute without the declarations named (all of them when adlar is empty).
void StilBildirimSil(QStringList& oz, const QStringList& adlar)
{
    // With no style attribute nothing changes. Otherwise each declaration not named is kept and
    // rejoined as name:value with ';', e.g. "color:red;font-weight:bold" with adlar {"color"}
    // becomes "font-weight:bold"; an empty adlar keeps nothing, so the whole attribute is removed.
    bool var = false;
    const QString stil = BelgeBicim::OznitelikDeger(oz, QStringLiteral("style"), &var);
    if (!var)
        return;
    QStringList kalan;
    if (!adlar.isEmpty())
        for (const auto& [ad, deger] : TStilModel::Bildirimler(stil))
            if (!adlar.contains(ad))
                kalan << ad + u':' + deger;
    if (kalan.isEmpty())
        BelgeBicim::OznitelikKaldir(oz, QStringLiteral("style"));
    else
        BelgeBicim::OznitelikYaz(oz, QStringLiteral("style"), kalan.join(u';'));
}

// Returns a cleaned copy of an inline element chain; each element is copied by value, so the chain
// passed in is untouched. Colour-only mode keeps every element and strips only colour, while full
// mode drops look-only elements, strips every style attribute and drops spans left with no
// attributes.
TZincir ZincirTemizle(const TZincir& zincir, bool renkYalniz)
{
    TZincir sonuc;
    for (TElemanKaydi e : zincir) {
        if (renkYalniz) {
            StilBildirimSil(e.Oznitelik, {QStringLiteral("color")});
            if (e.Etiket == u"font")
                BelgeBicim::OznitelikKaldir(e.Oznitelik, QStringLiteral("color"));
            sonuc.push_back(e);
            continue;
        }
        if (GorunumElemani(e.Etiket))
            continue;
        StilBildirimSil(e.Oznitelik, {});
        // A span whose only attribute was its style carries nothing once that is gone, so it
        // leaves the chain.
        if (e.Etiket == u"span" && e.Oznitelik.isEmpty())
            continue;
        sonuc.push_back(e);
    }
    return sonuc;
}

// The look the sheet gives a run: body, enclosing containers, the block, then the inline chain.
TStil Hesapla(const TStilModel& model, const QTextDocument* belge, const QTextBlock& blok, const TZincir& satirIci)
{
    // Each Hesapla call starts from the previous result, so the order body, containers, block
    // element, inline chain runs from outermost to innermost; the trailing flag is true for
    // block-level elements and false for inline ones.
    TStil s = model.GovdeHesapla(belge->property(BelgeOzellik::kHtmlOz).toStringList(),
                                 belge->property(BelgeOzellik::kGovdeOz).toStringList());
    const QTextBlockFormat bf = blok.blockFormat();
    for (const TElemanKaydi& e : BelgeBicim::ZincirOku(bf.property(BelgeOzellik::Sarmallar)))
        s = model.Hesapla(s, e.Etiket, e.Oznitelik, true);
    const QString etiket = bf.stringProperty(BelgeOzellik::Etiket);
    if (!etiket.isEmpty())
        s = model.Hesapla(s, etiket, BelgeBicim::OznitelikOku(bf.property(BelgeOzellik::Oznitelikler)), true);
    for (const TElemanKaydi& e : satirIci)
        s = model.Hesapla(s, e.Etiket, e.Oznitelik, false);
    return s;
}

} // namespace

// The window becomes the QObject parent, so this manager is destroyed with the window.
TEditorYonetim::TEditorYonetim(QWidget& pencere, TBaglam baglam) : QObject(&pencere), FPencere(pencere), FBaglam(baglam)
{
    // Every lookup throws on a missing control, so a window lacking any of these fails here before
    // any signal is connected.
    FEditor = Kontrol<TEditorGorunum>("Editor");
    FFontListe = Kontrol<QComboBox>("MenuFontListe");
    FFontBoyut = Kontrol<QComboBox>("MenuFontBoyut");
    FAralik = Kontrol<QComboBox>("MenuDigerAralik");
    FKalin = Kontrol<QAction>("HtActionFontBold");
    FItalik = Kontrol<QAction>("HtActionFontItalic");
    FAltCizgi = Kontrol<QAction>("HtActionFontUnderline");
    FHizala = Kontrol<QToolButton>("MenuHizalaButon");
    FRenkYazi = Kontrol<TRenkSecici>("MenuRenkYazi");
    FRenkFirca = Kontrol<TRenkSecici>("MenuRenkFirca");
    FSayfaYazi = Kontrol<TRenkSecici>("MenuSayfaRenkYazi");
    FSayfaZemin = Kontrol<TRenkSecici>("MenuSayfaRenkZemin");
    FBuyukHarf = Kontrol<QToolButton>("MenuBelgeBuyukHarfler");
    FMarjin = Kontrol<QToolButton>("MenuBelgeMarjin");
    FRtl = Kontrol<QToolButton>("MenuBelgeRtl");
    FOlcek = Kontrol<QSlider>("EditorOlcek");
    FOlcekYuzde = Kontrol<QLabel>("EditorOlcekYuzde");
    FOtoGuncel = Kontrol<QWidget>("PanelOtoGuncel");
    Bagla();
}

// findChild searches all descendants of the window by object name and returns the first match of
// the requested type; a missing or differently typed control throws THata naming it.
template <typename T> T* TEditorYonetim::Kontrol(const char* ad) const
{
    T* k = FPencere.findChild<T*>(QLatin1String(ad));
    if (!k)
        throw THata(QStringLiteral("The editor's control %1 is missing.").arg(QLatin1String(ad)));
    return k;
}

// Every signal handler, picker callback and the event filter run their bodies through here, with
// kKoruma as the label.
void TEditorYonetim::Calistir(const std::function<void()>& govde) const
{
    KorumaliCalistir(kKoruma, govde);
}

void TEditorYonetim::Bagla()
{
    FEditor->setTextInteractionFlags(Qt::TextEditorInteraction);
    FEditor->setTabChangesFocus(false); // Tab is typed into the script
    FEditor->setUndoRedoEnabled(true);
    // Filters are installed on the editor for keys and shortcut overrides, on the font list for
    // navigation keys, on the viewport for wheel, mouse and drops (a scroll area delivers those to
    // its viewport), and on the slider and its label to show and hide the slider.
    FEditor->installEventFilter(this);
    FFontListe->installEventFilter(this);
    FEditor->viewport()->installEventFilter(this);
    FEditor->setAcceptDrops(true);
    FOlcek->installEventFilter(this);
    FOlcekYuzde->installEventFilter(this);
    // Zoom is in percent from 10 to 100 in steps of 5; the slider stays hidden until the
    // percentage label is hovered or clicked.
    FOlcek->setRange(10, 100);
    FOlcek->setSingleStep(5);
    FOlcek->setPageStep(5);
    FOlcek->hide();

    connect(FEditor, &QTextEdit::textChanged, this, [this] { Calistir([this] { Degisti(); }); });
    // Cursor and selection signals both reach ImlecDegisti, which skips the second call when
    // neither position nor anchor moved.
    connect(FEditor, &QTextEdit::cursorPositionChanged, this, [this] { Calistir([this] { ImlecDegisti(); }); });
    connect(FEditor, &QTextEdit::selectionChanged, this, [this] { Calistir([this] { ImlecDegisti(); }); });
    connect(FEditor->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { Calistir([this] { DoGorunenBasliklar(); }); });

    // The pressed look of a style button or page toggle glows, as the other active controls of the window.
    for (const char* ad : {"MenuBUIBold", "MenuBUIItalik", "MenuBUIAltCizgi", "MenuBelgeBuyukHarfler",
                           "MenuBelgeMarjin", "MenuBelgeRtl"}) {
        auto* dugme = Kontrol<QToolButton>(ad);
        // The effect starts in the button's current checked state and follows toggled afterwards,
        // so it glows only while the button is pressed.
        auto* efekt = new QGraphicsDropShadowEffect(dugme);
        efekt->setObjectName(QLatin1String(ad) + QStringLiteral("Efekt"));
        efekt->setColor(QColor::fromRgba(kRenkAktif));
        efekt->setBlurRadius(18);
        efekt->setOffset(0, 0);
        efekt->setEnabled(dugme->isChecked());
        dugme->setGraphicsEffect(efekt);
        connect(dugme, &QToolButton::toggled, efekt, &QGraphicsEffect::setEnabled);
    }

    connect(FKalin, &QAction::triggered, this, [this](bool acik) {
        Calistir([&] {
            QTextCharFormat f;
            // Only the weight is set in this format, so the merge leaves every other property of
            // the text as it was.
            f.setFontWeight(acik ? QFont::Bold : QFont::Normal);
            BicimUygula(f);
        });
    });
    connect(FItalik, &QAction::triggered, this, [this](bool acik) {
        Calistir([&] {
            QTextCharFormat f;
            f.setFontItalic(acik);
            BicimUygula(f);
        });
    });
    connect(FAltCizgi, &QAction::triggered, this, [this](bool acik) {
        Calistir([&] {
            QTextCharFormat f;
            f.setFontUnderline(acik);
            BicimUygula(f);
        });
    });
    const struct {
        const char* Dugme;
        const char* Eylem;
        Qt::Alignment Hiza;
    } hizalar[] = {{"MenuHizalaSol", "HtActionAlignLeft", Qt::AlignLeft},
                   {"MenuHizalaOrta", "HtActionAlignCenter", Qt::AlignHCenter},
                   {"MenuHizalaSag", "HtActionAlignRight", Qt::AlignRight},
                   {"MenuHizalaGenis", "HtActionAlignFull", Qt::AlignJustify}};
    for (const auto& h : hizalar) {
        // Copied out of the loop's local entry so each lambda keeps its own alignment; the button
        // and the action share the same lambda.
        const Qt::Alignment hiza = h.Hiza;
        const auto uygula = [this, hiza] {
            Calistir([&] {
                FEditor->setAlignment(hiza);
                // Closes the alignment drop-down if it has one, then refreshes so FHizala's icon
                // shows the new alignment.
                if (FHizala->menu())
                    FHizala->menu()->hide();
                EditorStilDurumGuncelle();
            });
        };
        connect(Kontrol<QToolButton>(h.Dugme), &QToolButton::clicked, this, uygula);
        connect(Kontrol<QAction>(h.Eylem), &QAction::triggered, this, uygula);
    }

    connect(Kontrol<QAction>("HtActionIndent"), &QAction::triggered, this,
            [this] { Calistir([this] { GirintiArtir(); }); });

    connect(FFontListe, &QComboBox::currentTextChanged, this, [this](const QString& aile) {
        Calistir([&] {
            // The refresh sets the combo's index to show the caret's family, which fires this
            // signal; without this check the shown family would be merged back into the text.
            if (FStilGuncelleniyor)
                return;
            QTextCharFormat f;
            // The first entry stands for the sheet's own family.
            f.setFontFamilies(FFontListe->currentIndex() == 0 ? QStringList(FBaglam.Belge->Stil().Govde().Aile)
                                                              : QStringList{aile});
            BicimUygula(f);
        });
    });
    // A size applies both when picked from the list and when typing in the edit box ends.
    connect(FFontBoyut, &QComboBox::textActivated, this, [this] { Calistir([this] { FontBoyutUygula(); }); });
    connect(FFontBoyut->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { Calistir([this] { FontBoyutUygula(); }); });

    FRenkYazi->OnRenkSecildi = [this](std::optional<quint32> renk) {
        Calistir([&] {
            // An empty colour from the text picker clears only colour, on the selection or the
            // caret's block.
            if (!renk) {
                BicimTemizle(true);
                return;
            }
            QTextCharFormat f;
            f.setForeground(QColor::fromRgba(*renk));
            BicimUygula(f);
        });
    };
    FRenkFirca->OnRenkSecildi = [this](std::optional<quint32> renk) {
        Calistir([&] {
            if (!renk)
                return;
            QTextCharFormat f;
            f.setBackground(QColor::fromRgba(*renk));
            BicimUygula(f);
        });
    };
    FSayfaYazi->OnRenkSecildi = [this](std::optional<quint32> renk) { Calistir([&] { SayfaRengi(true, renk); }); };
    FSayfaZemin->OnRenkSecildi = [this](std::optional<quint32> renk) { Calistir([&] { SayfaRengi(false, renk); }); };

    // The uppercase and margin toggles only rebuild the sheet and notify without the background.
    for (QToolButton* d : {FBuyukHarf, FMarjin})
        connect(d, &QToolButton::clicked, this, [this] {
            Calistir([this] {
                EditorStilAyarla();
                DoStilGonder(false);
            });
        });
    connect(FRtl, &QToolButton::clicked, this, [this](bool acik) {
        Calistir([&] {
            // The setting is stored before the sheet is rebuilt and the change is reported.
            Ayar.Editor_RtlAktif = acik;
            EditorStilAyarla();
            DoStilGonder(false);
            DoRtlDegisti();
        });
    });
    connect(FAralik, &QComboBox::currentIndexChanged, this, [this] {
        Calistir([this] {
            EditorStilAyarla();
            DoStilGonder(false);
        });
    });
    connect(FOlcek, &QSlider::valueChanged, this, [this] { Calistir([this] { EditorOlcekChange(); }); });
    connect(Kontrol<QToolButton>("MenuDigerBicimBaslik"), &QToolButton::clicked, this,
            [this] { Calistir([this] { MenuDigerBicimBaslikClick(); }); });
    connect(Kontrol<QToolButton>("MenuDigerBicimTemizle"), &QToolButton::clicked, this,
            [this] { Calistir([this] { MenuDigerBicimTemizleClick(); }); });
    connect(Kontrol<QAction>("BarDuzen_BelgeInfo"), &QAction::triggered, this,
            [this] { Calistir([this] { BelgeBilgiGoster(); }); });
    // Brings the editor scale and percentage label in line with the slider's value, which setRange
    // has already put within 10 to 100.
    EditorOlcekChange();
}

// Starts from the saved editor settings, then overrides them with the live state of the page
// pickers, spacing list and toggles; engine is passed through unchanged, and EditorStilAyarla
// always passes false.
QString TEditorYonetim::EditorStilOlustur(bool engine) const
{
    TEditorStilParametre p;
    EditorStil::EditorStilAyarlariOku(Ayar, p);
    p.SayfaZemin = FSayfaZemin->Renk().value_or(kSiyah);
    p.SayfaYazi = FSayfaYazi->Renk().value_or(kBeyaz);
    p.SatirAralik = FAralik->currentText();
    p.BuyukHarf = FBuyukHarf->isChecked();
    p.Marjin = FMarjin->isChecked();
    p.Engine = engine;
    return EditorStil::EditorStilMetniOlustur(p);
}

void TEditorYonetim::EditorStilAyarla()
{
    EditorStil::EditorStilUygula(*FBaglam.Belge, EditorStilOlustur(false));
}

// Every programmatic colour update in this class goes through this one call.
void TEditorYonetim::RenkSeciciAyarla(TRenkSecici& secici, quint32 renk)
{
    secici.RenkGoster(renk);
}

void TEditorYonetim::EditorStilDurumGuncelle()
{
    // Set for the whole refresh so the font list and size handlers ignore the changes made here.
    FStilGuncelleniyor = true;
    const QTextCharFormat f = FEditor->currentCharFormat();
    const TStil& govde = FBaglam.Belge->Stil().Govde();
    // fontFamily() takes the first of an empty family list: read the properties themselves.
    QString aile = f.property(QTextFormat::FontFamilies).toStringList().value(0);
    if (aile.isEmpty())
        aile = f.stringProperty(QTextFormat::FontFamily);
    if (aile.isEmpty())
        aile = govde.Aile.value(0);
    // The combo is touched only when its text differs, which avoids needless change signals;
    // MatchFixedString finds the family regardless of case, and an unknown family falls back to
    // entry 0, the sheet's own family.
    if (FFontListe->currentText() != aile) {
        const int sira = FFontListe->findText(aile, Qt::MatchFixedString);
        FFontListe->setCurrentIndex(sira >= 0 ? sira : 0);
    }
    // A run without its own pixel size shows the body size rounded to the nearest integer, e.g.
    // 15.5 becomes 16.
    const int boyut = f.hasProperty(QTextFormat::FontPixelSize) ? f.intProperty(QTextFormat::FontPixelSize)
                                                                : int(std::lround(govde.BoyutPx));
    if (FFontBoyut->currentText() != QString::number(boyut))
        FFontBoyut->setEditText(QString::number(boyut));
    // Bold shows as checked for any weight from DemiBold up, so both 600 and 700 read as bold.
    FKalin->setChecked(f.fontWeight() >= QFont::DemiBold);
    FItalik->setChecked(f.fontItalic());
    FAltCizgi->setChecked(f.fontUnderline());

    const Qt::Alignment hiza = FEditor->alignment() & Qt::AlignHorizontal_Mask;
    // Right is tested first, then centre, then justify; left, leading or no horizontal flag all
    // show as left.
    const char* dugme = hiza & Qt::AlignRight     ? "MenuHizalaSag"
                        : hiza & Qt::AlignHCenter ? "MenuHizalaOrta"
                        : hiza & Qt::AlignJustify ? "MenuHizalaGenis"
                                                  : "MenuHizalaSol";
    FHizala->setIcon(Kontrol<QToolButton>(dugme)->icon());
    // The chosen button's name is also stored as a property on the alignment button.
    FHizala->setProperty("hiza", QLatin1String(dugme));

    const QColor yazi = f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : govde.Renk;
    RenkSeciciAyarla(*FRenkYazi, yazi.rgba());
    // A background only counts when set with a real brush; otherwise the picker shows the page
    // background.
    const QColor zemin = f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush
                             ? f.background().color()
                             : FBaglam.Belge->Stil().SayfaZemin();
    RenkSeciciAyarla(*FRenkFirca, zemin.rgba());
    FStilGuncelleniyor = false;
}

// The RTL button is shown only while the option is enabled. Turning the option off while the
// button is checked unchecks it and resets the setting; setChecked does not emit clicked, so the
// rebuild and notifications of the click handler are repeated here.
void TEditorYonetim::RtlAyarUygula()
{
    FRtl->setVisible(Ayar.Editor_RtlOpsiyon);
    if (Ayar.Editor_RtlOpsiyon || !FRtl->isChecked())
        return;
    FRtl->setChecked(false);
    Ayar.Editor_RtlAktif = false;
    EditorStilAyarla();
    DoStilGonder(false);
    DoRtlDegisti();
}

// Rebuilds the sheet, then follows the same path as a text change.
void TEditorYonetim::AyarStilUygula()
{
    EditorStilAyarla();
    Degisti();
}

void TEditorYonetim::Degisti()
{
    EditorStilDurumGuncelle();
    DoHaberListeGuncelle();
}

void TEditorYonetim::ImlecDegisti()
{
    const QTextCursor c = FEditor->textCursor();
    // One caret move can fire both cursorPositionChanged and selectionChanged; the stored position
    // and anchor let the second call return early.
    if (c.position() == FSonImlec && c.anchor() == FSonCapa)
        return;
    FSonImlec = c.position();
    FSonCapa = c.anchor();
    EditorStilDurumGuncelle();
}

// Every character change from the toolbar ends here, followed by a toolbar refresh so the buttons
// reflect the merged result.
void TEditorYonetim::BicimUygula(const QTextCharFormat& bicim)
{
    // On the selection, or on what is typed next at the caret.
    FEditor->mergeCurrentCharFormat(bicim);
    EditorStilDurumGuncelle();
}

void TEditorYonetim::GirintiArtir()
{
    // Works on every block from the one holding the selection start through the one holding its
    // end, inclusive; with no selection that is just the caret's block. A separate cursor inside
    // one edit block makes all indents a single undo step and leaves the user's cursor where it
    // was.
    const QTextCursor secim = FEditor->textCursor();
    QTextDocument* belge = FEditor->document();
    const QTextBlock son = belge->findBlock(secim.selectionEnd());
    QTextCursor c(belge);
    c.beginEditBlock();
    for (QTextBlock b = belge->findBlock(secim.selectionStart()); b.isValid(); b = b.next()) {
        // A bare line has no element to carry the margin, so its indent would not survive a save.
        if (!b.blockFormat().stringProperty(BelgeOzellik::Etiket).isEmpty()) {
            QTextBlockFormat f;
            // Each call adds one level to the current indent.
            f.setIndent(b.blockFormat().indent() + 1);
            c.setPosition(b.position());
            c.mergeBlockFormat(f);
        }
        if (b == son)
            break;
    }
    c.endEditBlock();
}

// Moves the font list by keyboard and returns true when the key was one of these, so the filter
// swallows it; any other key reaches the combo.
bool TEditorYonetim::FontListeTus(int tus)
{
    const int son = FFontListe->count() - 1;
    const int simdi = FFontListe->currentIndex();
    int yeni = simdi;
    switch (tus) {
    case Qt::Key_Up:
        yeni = simdi - 1;
        break;
    case Qt::Key_Down:
        yeni = simdi + 1;
        break;
    case Qt::Key_PageUp:
        yeni = simdi - 10;
        break;
    case Qt::Key_PageDown:
        yeni = simdi + 10;
        break;
    case Qt::Key_Home:
        yeni = 0;
        break;
    case Qt::Key_End:
        yeni = son;
        break;
    default:
        return false;
    }
    // The font then selected applies as if chosen (its change handler).
    FFontListe->setCurrentIndex(std::clamp(yeni, 0, std::max(son, 0)));
    return true;
}

void TEditorYonetim::FontBoyutUygula()
{
    if (FStilGuncelleniyor)
        return;
    const QString metin = Kirp(FFontBoyut->currentText());
    bool sayi = false;
    const int okunan = metin.toInt(&sayi);
    // Text that is not a number reads as 0 and is clamped up to kEnKucukFontBoyut; a number above
    // kEnBuyukFontBoyut is clamped down to it.
    const int boyut = std::clamp(sayi ? okunan : 0, kEnKucukFontBoyut, kEnBuyukFontBoyut);
    QTextCharFormat f;
    f.setProperty(QTextFormat::FontPixelSize, boyut);
    BicimUygula(f);
    // Shows the size actually applied whenever it differs from what was typed.
    if (metin != QString::number(boyut))
        FFontBoyut->setEditText(QString::number(boyut));
}

// Applies a page text or background colour; an empty colour is ignored. If the other page picker
// holds the same colour, it is replaced: black when the lowest byte of GriTonGetir's result is 128
// or more, white otherwise, so choosing white text on a white page turns the page black.
// DoStilGonder gets true only when the background picker changed.
void TEditorYonetim::SayfaRengi(bool yazi, std::optional<quint32> renk)
{
    if (!renk)
        return;
    // Text and page never the same colour: the other one turns black or white, whichever stands out.
    TRenkSecici* diger = yazi ? FSayfaZemin : FSayfaYazi;
    if (diger->Renk() == renk)
        RenkSeciciAyarla(*diger, (GriTonGetir(*renk) & 0xFF) >= 128 ? kSiyah : kBeyaz);
    EditorStilAyarla();
    DoStilGonder(!yazi);
}

// Hiding the panel also reports DoAkisKaynakTemizle; showing it reports nothing.
void TEditorYonetim::OtoGuncelPanelGoster(bool goster)
{
    FOtoGuncel->setVisible(goster);
    if (!goster)
        DoAkisKaynakTemizle();
}

bool TEditorYonetim::OtoGuncelPanelGorunur() const
{
    // isHidden reflects only the panel's own hidden flag, so this is true even while the window
    // itself is not shown.
    return !FOtoGuncel->isHidden();
}

void TEditorYonetim::EkranBaslikYaz(const QString& dosya)
{
    // The title is the base title, plus " - " and the file name without its folder when a path is
    // given.
    QString baslik = kStudioBaslik;
    if (!dosya.isEmpty())
        baslik += QStringLiteral(" - ") + QFileInfo(dosya).fileName();
    FPencere.setWindowTitle(baslik);
    FPencere.update();
}

void TEditorYonetim::EditorOlcekChange()
{
    // The slider value is a percentage: 50 gives a scale of 0.5 and the label "50%".
    const int deger = FOlcek->value();
    FEditor->OlcekAyarla(deger / 100.0);
    FOlcekYuzde->setText(QString::number(deger) + u'%');
}

void TEditorYonetim::OlcekAdim(int yon)
{
    // Moves one single step (5) up or down, kept within the slider's 10 to 100.
    const int adim = FOlcek->singleStep();
    FOlcek->setValue(std::clamp(FOlcek->value() + (yon > 0 ? adim : -adim), FOlcek->minimum(), FOlcek->maximum()));
}

// A 1900-pixel width maps to 100 percent, rounded to the nearest multiple of 5 and kept within 10
// to 100. For 1280: 1280 / 1900 * 100 / 5 is about 13.47, rounded to 13, giving 65; for 3000 the
// result 160 is cut to 100.
int TEditorYonetim::BaslangicOlcek(int genislik)
{
    const double adim = std::nearbyint(genislik / 1900.0 * 100.0 / 5.0);
    return std::clamp(int(adim) * 5, 10, 100);
}

// When UstEtiketBul finds an h1 for the current position, asks whether to clear it, with No as the
// default; otherwise the selected text becomes a new h1. The vertical scroll is taken before and
// restored after each change so the view keeps its place.
void TEditorYonetim::MenuDigerBicimBaslikClick()
{
    IBelgeEditor& belge = *FBaglam.Belge;
    const std::optional<TBelgeDugum> baslik = EditorIcerik::UstEtiketBul(belge, QStringLiteral("h1"));
    if (baslik) {
        TDiyalogSoru soru;
        soru.Tur = TDiyalogTur::Soru;
        soru.Dugmeler = TDiyalogDugme::EvetHayir;
        soru.Varsayilan = TDiyalogCevap::Hayir;
        soru.Baslik = kStudioBaslik;
        soru.Metin = TDil::Dil(QStringLiteral("StdMain_DocClearHeader"), QStringLiteral("Clear header?"));
        // The heading found now is the one the answer works on; a script that came in its place since then is
        // not touched.
        const TBelgeDugum dugum = *baslik;
        const int nesil = EditorIcerik::BelgeNesil(belge.Belge());
        FBaglam.Diyalog->Sor(&FPencere, soru, [this, dugum, nesil](TDiyalogCevap cevap) {
            Calistir([&] {
                if (cevap != TDiyalogCevap::Evet || EditorIcerik::BelgeNesil(FBaglam.Belge->Belge()) != nesil)
                    return;
                const double kaydirma = EditorIcerik::DikeyKaydirmaGetir(*FBaglam.Belge);
                HaberIslem::ElemanCoz(*FBaglam.Belge, dugum);
                FEditor->viewport()->update();
                EditorIcerik::DikeyKaydirmaAyarla(*FBaglam.Belge, kaydirma);
                DoHaberListeGuncelle();
            });
        });
        return;
    }
    // The selected text is text: escaped before it becomes the heading's content.
    QString metin = FEditor->textCursor().selectedText();
    // Paragraph and line separators become spaces so the heading stays one line, e.g. "Act",
    // paragraph break, "One" becomes "Act One".
    metin.replace(QChar::ParagraphSeparator, u' ').replace(QChar::LineSeparator, u' ');
    metin = HtmlKarakterKodla(Kirp(metin));
    const double kaydirma = EditorIcerik::DikeyKaydirmaGetir(belge);
    QTextDocument* d = FEditor->document();
    const int bas = FEditor->textCursor().selectionStart();
    const QTextBlock blok = d->findBlock(bas);
    // True when the selection starts exactly at the start of a non-empty block; a length of 1
    // means the block holds only its separator.
    const bool blokBasi = bas == blok.position() && blok.length() > 1;
    // The insertion and the merge below form one edit block, so a single undo removes the whole
    // heading.
    QTextCursor grup(d);
    grup.beginEditBlock();
    EditorIcerik::EditorHtmlEkle(belge, QStringLiteral("<h1> ") + metin + QStringLiteral("</h1><br>"));
    // A heading put at the start of a line leaves no empty paragraph above it: the split line's empty first half
    // takes the heading's look and content.
    const QTextBlock bos = d->findBlock(bas);
    const QTextBlock yeniBaslik = bos.next();
    if (blokBasi && bos.length() == 1 && yeniBaslik.isValid() &&
        yeniBaslik.blockFormat().stringProperty(BelgeOzellik::Etiket) == u"h1") {
        QTextCursor c(bos);
        c.setBlockFormat(yeniBaslik.blockFormat());
        c.setBlockCharFormat(yeniBaslik.charFormat());
        // Deleting the empty block's separator pulls the heading's text into this block, which
        // already carries the heading's format.
        c.deleteChar();
    }
    grup.endEditBlock();
    EditorIcerik::DikeyKaydirmaAyarla(belge, kaydirma);
}

void TEditorYonetim::MenuDigerBicimTemizleClick()
{
    // A selection is cleared at once; with none, the whole script is cleared only after the
    // operator confirms, and only if the document is still the one asked about.
    if (FEditor->textCursor().hasSelection()) {
        BicimTemizle(false);
        return;
    }
    TDiyalogSoru soru;
    soru.Tur = TDiyalogTur::Soru;
    soru.Dugmeler = TDiyalogDugme::EvetHayir;
    soru.Baslik = kStudioBaslik;
    soru.Metin = TDil::Dil(QStringLiteral("StdMain_DocClearFormat"), QStringLiteral("Clear all formatting?"));
    const int nesil = EditorIcerik::BelgeNesil(FBaglam.Belge->Belge());
    FBaglam.Diyalog->Sor(&FPencere, soru, [this, nesil](TDiyalogCevap cevap) {
        Calistir([&] {
            if (cevap != TDiyalogCevap::Evet || EditorIcerik::BelgeNesil(FBaglam.Belge->Belge()) != nesil)
                return;
            FEditor->selectAll();
            BicimTemizle(false);
        });
    });
}

// Clears formatting on the selection, or on the caret's block when nothing is selected.
// Colour-only mode strips just the text colour and colour declarations; full mode also drops
// background, family and size and sets weight, italic, underline, strike-out and vertical
// alignment to what the sheet computes for each run.
void TEditorYonetim::BicimTemizle(bool renkYalniz)
{
    QTextDocument* belge = FEditor->document();
    const TStilModel& model = FBaglam.Belge->Stil();
    QTextCursor secim = FEditor->textCursor();
    int bas = secim.selectionStart();
    int son = secim.selectionEnd();
    if (bas == son) {
        // No selection: the caret's block.
        const QTextBlock b = secim.block();
        bas = b.position();
        // The block separator is left out: a block at 40 with length 11 gives 40 to 50. An empty
        // caret block gives bas equal to son, so no pieces are gathered, yet the reload below
        // still runs.
        son = b.position() + b.length() - 1;
    }
    // Formats are worked out first and set afterwards: setting one merges and splits the fragments being walked.
    struct TParca {
        int Bas, Son;
        QTextCharFormat Bicim;
    };
    std::vector<TParca> parcalar;
    for (QTextBlock b = belge->findBlock(bas); b.isValid() && b.position() < son; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // Each fragment is clipped to the range, so fragments only partly selected change only
            // on their selected part.
            const int a = std::max(fr.position(), bas);
            const int z = std::min(fr.position() + fr.length(), son);
            // The prompter cursor and hidden content are objects: they keep their formats.
            if (!fr.isValid() || a >= z || fr.charFormat().objectType() != QTextFormat::NoObject)
                continue;
            QTextCharFormat f = fr.charFormat();
            const TZincir zincir = ZincirTemizle(BelgeBicim::ZincirOku(f.property(BelgeOzellik::SatirIci)), renkYalniz);
            f.setProperty(BelgeOzellik::SatirIci, BelgeBicim::ZincirVariant(zincir));
            f.clearProperty(QTextFormat::ForegroundBrush);
            if (!renkYalniz) {
                // What stays is what the sheet gives: written back as nothing, read again as the sheet's look.
                for (int p :
                     {int(QTextFormat::BackgroundBrush), int(QTextFormat::FontFamily), int(QTextFormat::FontFamilies),
                      int(QTextFormat::FontPixelSize), int(QTextFormat::FontPointSize)})
                    f.clearProperty(p);
                const TStil s = Hesapla(model, belge, b, zincir);
                f.setFontWeight(s.Kalinlik);
                f.setFontItalic(s.Italik);
                f.setFontUnderline(s.AltCizgi);
                f.setFontStrikeOut(s.UstuCizili);
                f.setVerticalAlignment(QTextCharFormat::VerticalAlignment(s.DikeyHiza));
            }
            parcalar.push_back({a, z, f});
        }
    }
    // The formats and the reading back are one edit: one undo step takes back what the operator did, and the
    // half-done state between them (headings without their look) is never shown.
    QTextCursor grup(belge);
    grup.beginEditBlock();
    QTextCursor c(belge);
    for (const TParca& p : parcalar) {
        c.setPosition(p.Bas);
        c.setPosition(p.Son, QTextCursor::KeepAnchor);
        c.setCharFormat(p.Bicim);
    }
    // Read back under the sheet so every run shows its computed look again.
    const double kaydirma = FBaglam.Belge->DikeyKaydirma();
    const int capa = secim.anchor(), konum = secim.position();
    // Reloading from the HTML written under the model is what turns the cleared properties back
    // into the sheet's computed look.
    BelgeAktarim::Yukle(belge, BelgeAktarim::HtmlGetir(belge, model), model, true);
    grup.endEditBlock();
    QTextCursor geri(belge);
    // The reload can shorten the document, so anchor and position are cut to the last valid
    // position, one below characterCount.
    geri.setPosition(std::min(capa, belge->characterCount() - 1));
    geri.setPosition(std::min(konum, belge->characterCount() - 1), QTextCursor::KeepAnchor);
    FBaglam.Belge->ImlecAyarla(geri);
    FBaglam.Belge->DikeyKaydirmaAyarla(kaydirma);
    // The document is marked modified even when nothing changed.
    belge->setModified(true);
    EditorStilDurumGuncelle();
}

// Counts letters and words for the info dialog. Code units below 48, from 58 to 64, from 91 to 96
// and from 123 to 191 separate words; every other unit counts as a letter, so digits count and a
// character outside the basic plane counts as two. For "Hi, 42!" the result is 4 letters and 2
// words.
QString TEditorYonetim::BelgeBilgiMetni(const QString& metin)
{
    int harf = 0, kelime = 0;
    bool kelimede = false;
    for (const QChar c : metin) {
        const ushort k = c.unicode();
        const bool ayirac = k < 48 || (k >= 58 && k <= 64) || (k >= 91 && k <= 96) || (k >= 123 && k <= 191);
        if (ayirac) {
            kelimede = false;
            continue;
        }
        ++harf;
        if (!kelimede)
            ++kelime;
        kelimede = true;
    }
    return TDil::Dil(QStringLiteral("StdMain_TextInfo"), QStringLiteral("Text info")) + QStringLiteral(":\n\n    ") +
           QString::number(harf) + QStringLiteral("\t ") +
           TDil::Dil(QStringLiteral("StdMain_TextInfoLetters"), QStringLiteral("letters")) + QStringLiteral("\n    ") +
           QString::number(kelime) + QStringLiteral("\t ") +
           TDil::Dil(QStringLiteral("StdMain_TextInfoWords"), QStringLiteral("words")) + u'\n';
}

// The counts are taken from the document's plain text as BelgeAktarim::DuzMetin gives it.
void TEditorYonetim::BelgeBilgiGoster()
{
    FBaglam.Diyalog->Mesaj(&FPencere, TDiyalogTur::Duz, kStudioBaslik,
                           BelgeBilgiMetni(BelgeAktarim::DuzMetin(FEditor->document())), {});
}

bool TEditorYonetim::TusIsle(QKeyEvent* e)
{
    // The go-to-caret key is checked first, whatever the modifiers; a setting of 0 turns it off.
    const bool tusTakimi = e->modifiers() & Qt::KeypadModifier;
    if (Ayar.Kisayol_ImleceGit != 0 && QtTusSanalTus(e->key(), tusTakimi) == Ayar.Kisayol_ImleceGit) {
        DoImleceGit();
        return true;
    }
    // Right to left needs nothing here: the text control already moves the caret the way the arrows point.
    if (!(e->modifiers() & Qt::ControlModifier))
        return false;
    switch (e->key()) {
    case Qt::Key_A:
        FEditor->selectAll();
        return true;
    // Only the keypad's plus and minus zoom; returning false lets the main keyboard's keys reach
    // the editor.
    case Qt::Key_Plus:
        if (!tusTakimi)
            return false;
        OlcekAdim(+1);
        return true;
    case Qt::Key_Minus:
        if (!tusTakimi)
            return false;
        OlcekAdim(-1);
        return true;
    case Qt::Key_Y:
        // Ctrl+Y is consumed even when there is nothing to redo.
        if (FEditor->document()->isRedoAvailable())
            FEditor->redo();
        return true;
    default:
        return false;
    }
}

// Returns true only for events handled here; everything else goes on to its target.
bool TEditorYonetim::eventFilter(QObject* nesne, QEvent* olay)
{
    bool yutuldu = false;
    Calistir([&] {
        const QEvent::Type tur = olay->type();
        if (nesne == FEditor && (tur == QEvent::KeyPress || tur == QEvent::ShortcutOverride)) {
            auto* e = static_cast<QKeyEvent*>(olay);
            // Accepting the override makes Qt deliver these keys to the editor as a KeyPress
            // instead of firing a window shortcut; plus and minus are accepted even off the
            // keypad, and TusIsle then passes those on.
            if (tur == QEvent::ShortcutOverride) {
                // The editor's keys win over the window's shortcuts.
                const bool ctrl = e->modifiers() & Qt::ControlModifier;
                if (ctrl && (e->key() == Qt::Key_A || e->key() == Qt::Key_Y || e->key() == Qt::Key_Plus ||
                             e->key() == Qt::Key_Minus))
                    e->accept();
                return;
            }
            yutuldu = TusIsle(e);
            return;
        }
        if (nesne == FEditor->viewport()) {
            // Ctrl+wheel zooms one step per event whatever the delta's size, and is swallowed even
            // with a zero delta so the view does not scroll.
            if (tur == QEvent::Wheel && (static_cast<QWheelEvent*>(olay)->modifiers() & Qt::ControlModifier)) {
                const int delta = static_cast<QWheelEvent*>(olay)->angleDelta().y();
                if (delta != 0)
                    OlcekAdim(delta > 0 ? +1 : -1);
                yutuldu = true;
            } else if (tur == QEvent::MouseButtonPress) {
                // A mouse press is only reported; the editor still receives it to place the caret.
                DoTakipBirak();
            } else if ((tur == QEvent::DragEnter || tur == QEvent::DragMove) &&
                       static_cast<QDropEvent*>(olay)->mimeData()->hasUrls()) {
                static_cast<QDropEvent*>(olay)->acceptProposedAction();
                yutuldu = true;
            } else if (tur == QEvent::Drop && static_cast<QDropEvent*>(olay)->mimeData()->hasUrls()) {
                auto* e = static_cast<QDropEvent*>(olay);
                e->acceptProposedAction();
                yutuldu = true;
                // Only the first file counts.
                const QList<QUrl> adresler = e->mimeData()->urls();
                const QString dosya = adresler.isEmpty() || !adresler.first().isLocalFile()
                                          ? QString()
                                          : Kirp(adresler.first().toLocalFile());
                // Only a local file whose extension passes DosyaUzantiKontrol is handed on; other
                // drops are still swallowed.
                if (!dosya.isEmpty() && TProYardimci::DosyaUzantiKontrol(QLatin1Char('.') + QFileInfo(dosya).suffix()))
                    DoDosyaBirak(dosya);
            }
            return;
        }
        if (nesne == FFontListe && tur == QEvent::KeyPress) {
            yutuldu = FontListeTus(static_cast<QKeyEvent*>(olay)->key());
            return;
        }
        if (nesne == FOlcekYuzde && (tur == QEvent::Enter || tur == QEvent::MouseButtonPress)) {
            FOlcek->show();
            return;
        }
        // The slider hides when the pointer leaves or it loses focus; its wheel events step the
        // zoom here and are swallowed so the slider's own wheel handling does not run.
        if (nesne == FOlcek) {
            if (tur == QEvent::Leave || tur == QEvent::FocusOut) {
                FOlcek->hide();
            } else if (tur == QEvent::Wheel) {
                const int delta = static_cast<QWheelEvent*>(olay)->angleDelta().y();
                if (delta != 0)
                    OlcekAdim(delta > 0 ? +1 : -1);
                yutuldu = true;
            }
        }
    });
    return yutuldu || QObject::eventFilter(nesne, olay);
}

// Each Do method calls its On callback only when one is set, so an unassigned callback makes the
// event a no-op.
void TEditorYonetim::DoHaberListeGuncelle()
{
    if (OnHaberListeGuncelle)
        OnHaberListeGuncelle();
}

void TEditorYonetim::DoGorunenBasliklar()
{
    if (OnGorunenBasliklar)
        OnGorunenBasliklar();
}

void TEditorYonetim::DoTakipBirak()
{
    if (OnTakipBirak)
        OnTakipBirak();
}

void TEditorYonetim::DoImleceGit()
{
    if (OnImleceGit)
        OnImleceGit();
}

void TEditorYonetim::DoDosyaBirak(const QString& dosya)
{
    if (OnDosyaBirak)
        OnDosyaBirak(dosya);
}

// zeminDe is true only when SayfaRengi handled the page background picker.
void TEditorYonetim::DoStilGonder(bool zeminDe)
{
    if (OnStilGonder)
        OnStilGonder(zeminDe);
}

void TEditorYonetim::DoRtlDegisti()
{
    if (OnRtlDegisti)
        OnRtlDegisti();
}

// Reported only when the auto-update panel is hidden.
void TEditorYonetim::DoAkisKaynakTemizle()
{
    if (OnAkisKaynakTemizle)
        OnAkisKaynakTemizle();
}
