/*
 * Turns the paragraphs and runs of an imported document into one HTML page, and keeps count of
 * what a conversion produces. TBicimliParagraf::MetinEkle merges neighbouring runs that share a
 * look, so fewer spans are written. ParcaHtml nests a run's text in sup, u, i and b from the
 * inside out and wraps a style span around them. BicimliHtmlYaz joins the paragraphs inside the
 * page frame. TCiktiSayac is fed by a reader as it goes and throws THata as soon as a cap is
 * passed, and the escaping and colour helpers keep attribute and style values inside their quotes.
 */
#include <shared/imports/BicimliMetin.h>

#include <shared/core/Hata.h>
#include <shared/imports/AcmaNeden.h>
#include <shared/text/GenelYardimci.h>

#include <algorithm>
#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Documents give sizes in points; the script sizes everything in px (96 per inch), whole, so the print
// clean-up and the prompter's look treat imported sizes like the editor's own.
QString BoyutPxYaz(double pt)
{
    // Example: 12 pt gives 16 px and 10.5 pt gives exactly 14 px. A tiny size such as 0.2 pt
    // rounds to 0, and the max turns that into 1.
    return QString::number(std::max(1.0, std::nearbyint(pt * 96.0 / 72.0)), 'f', 0);
}

QString ParcaHtml(const TBicimliParca& p)
{
    if (p.SatirSonu)
        return QStringLiteral("<br>");
    if (p.Metin.isEmpty())
        return {}; // a place never filled
    QString html = HtmlKarakterKodla(p.Metin);
    if (p.Ust)
        html = QStringLiteral("<sup>") + html + QStringLiteral("</sup>");
    if (p.AltCizgi)
        html = QStringLiteral("<u>") + html + QStringLiteral("</u>");
    if (p.Egik)
        html = QStringLiteral("<i>") + html + QStringLiteral("</i>");
    if (p.Kalin)
        html = QStringLiteral("<b>") + html + QStringLiteral("</b>");
    // Declarations are joined by one space, so a red 12 pt run gives "color:#ff0000;
    // font-size:16px;".
    QString stil;
    if (!p.Renk.isEmpty())
        stil += QStringLiteral("color:%1;").arg(p.Renk);
    if (p.BoyutPt > 0)
        stil += QStringLiteral("%1font-size:%2px;")
                    .arg(stil.isEmpty() ? QString() : QStringLiteral(" "), BoyutPxYaz(p.BoyutPt));
    if (!stil.isEmpty())
        html = QStringLiteral("<span style=\"%1\">").arg(HtmlOzellikKodla(stil)) + html + QStringLiteral("</span>");
    return html;
}

// Left is the start of a left-to-right paragraph and needs no style; a right-to-left one starts at the right.
QString HizalamaStil(THizalama h, bool sagdanSola)
{
    // An explicit left is written only for right-to-left paragraphs, where the default start is on
    // the right. Yok and a left-to-right Sol fall through to no style.
    if (h == THizalama::Sol && sagdanSola)
        return QStringLiteral(" style=\"text-align:left;\"");
    switch (h) {
    case THizalama::Orta:
        return QStringLiteral(" style=\"text-align:center;\"");
    case THizalama::Sag:
        return QStringLiteral(" style=\"text-align:right;\"");
    case THizalama::IkiYana:
        return QStringLiteral(" style=\"text-align:justify;\"");
    case THizalama::Yok:
    case THizalama::Sol:
        break;
    }
    return {};
}

} // namespace

bool TBicimliParca::AyniBicim(const TBicimliParca& diger) const
{
    // A line break never matches, so text after a break starts a new run and never lands in the
    // break's unused Metin. Sizes are compared exactly, as doubles.
    return !SatirSonu && !diger.SatirSonu && Kalin == diger.Kalin && Egik == diger.Egik && AltCizgi == diger.AltCizgi &&
           Renk == diger.Renk && BoyutPt == diger.BoyutPt && Ust == diger.Ust;
}

void TBicimliParagraf::MetinEkle(const TBicimliParca& bicim, const QString& metin)
{
    // Empty text is dropped here. Placeholder runs, such as a footnote's number place, are
    // appended to Parcalar directly by the reader instead.
    if (metin.isEmpty())
        return;
    // An empty run holds a place (a footnote's number) and takes no text.
    if (!Parcalar.isEmpty() && !Parcalar.last().Metin.isEmpty() && Parcalar.last().AyniBicim(bicim)) {
        Parcalar.last().Metin += metin;
        return;
    }
    // The copy takes the caller's look. SatirSonu is cleared, so a break passed in as the look
    // cannot turn the text into a break.
    TBicimliParca yeni = bicim;
    yeni.SatirSonu = false;
    yeni.Metin = metin;
    Parcalar.append(yeni);
}

void TBicimliParagraf::SatirSonuEkle()
{
    TBicimliParca br;
    br.SatirSonu = true;
    Parcalar.append(br);
}

bool TBicimliParagraf::Bos() const
{
    // A paragraph that holds only a line break or an empty placeholder run does not count as
    // empty.
    return Parcalar.isEmpty();
}

void TCiktiSayac::Paragraf()
{
    // The count rises before the check, so reaching the cap exactly is allowed: with
    // ParagrafEnFazla at 50000, the 50001st call throws.
    if (++FParagraf > FSinir.ParagrafEnFazla)
        throw THata(QStringLiteral("%1: more than %2 paragraphs.").arg(FKaynak).arg(FSinir.ParagrafEnFazla),
                    AcmaNeden::CokParagraf(FSinir.ParagrafEnFazla));
}

void TCiktiSayac::Karakter(qint64 adet)
{
    // Counts add up over the whole conversion. The call that crosses the cap still adds its amount
    // before it throws.
    FKarakter += adet;
    if (FKarakter > FSinir.KarakterEnFazla)
        throw THata(QStringLiteral("%1: more than %2 characters.").arg(FKaynak).arg(FSinir.KarakterEnFazla),
                    AcmaNeden::CokKarakter(FSinir.KarakterEnFazla));
}

QString HtmlSayfaBas()
{
    return QStringLiteral(
        "<html>\r\n<head>\r\n  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r\n"
        "</head>\r\n<body>\r\n\r\n");
}

QString HtmlSayfaSon()
{
    return QStringLiteral("\r\n</body>\r\n</html>\r\n");
}

QString BicimliHtmlYaz(const QList<TBicimliParagraf>& paragraflar)
{
    QString govde;
    for (const TBicimliParagraf& p : paragraflar) {
        // Levels outside 1..6, including 0, are written as <p>.
        const QString etiket =
            p.BaslikDuzey >= 1 && p.BaslikDuzey <= 6 ? QStringLiteral("h%1").arg(p.BaslikDuzey) : QStringLiteral("p");
        QString icerik;
        for (const TBicimliParca& parca : p.Parcalar)
            icerik += ParcaHtml(parca);
        // An empty paragraph still takes a line in the script.
        if (icerik.isEmpty())
            icerik = QStringLiteral("<br>");
        // Each paragraph ends with CRLF, matching the frame written by HtmlSayfaBas and
        // HtmlSayfaSon.
        govde += QLatin1Char('<') + etiket + (p.SagdanSola ? QStringLiteral(" dir=\"rtl\"") : QString()) +
                 HizalamaStil(p.Hizalama, p.SagdanSola) + QLatin1Char('>') + icerik + QStringLiteral("</") + etiket +
                 QLatin1Char('>') + kCrLf;
    }
    return HtmlSayfaBas() + govde + HtmlSayfaSon();
}

QString HtmlOzellikKodla(const QString& metin)
{
    QString sonuc = HtmlKarakterKodla(metin);
    // Quotes are replaced after the character escape, so the & of &quot; is not escaped a second
    // time.
    sonuc.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return sonuc;
}

QString CssDegerTemizle(const QString& metin)
{
    QString sonuc;
    sonuc.reserve(metin.size());
    for (QChar c : metin)
        if (c.unicode() >= 0x20 && c != QLatin1Char(';') && c != QLatin1Char('{') && c != QLatin1Char('}') &&
            c != QLatin1Char('\\') && c != QLatin1Char('"'))
            sonuc += c;
    return sonuc;
}

bool AltiHaneHexMi(const QString& metin)
{
    if (metin.size() != 6)
        return false;
    for (QChar c : metin) {
        const char16_t k = c.unicode();
        // Only ASCII hex digits pass; fullwidth and other Unicode digits fail.
        if (!((k >= u'0' && k <= u'9') || (k >= u'a' && k <= u'f') || (k >= u'A' && k <= u'F')))
            return false;
    }
    return true;
}

QString RenkHexGecerli(const QString& altiHane)
{
    // The result is lower-cased so that the same colour written in different cases compares equal
    // in AyniBicim.
    return AltiHaneHexMi(altiHane) ? QLatin1Char('#') + altiHane.toLower() : QString();
}
