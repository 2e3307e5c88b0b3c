/*
 * Reads the slide parts of a presentation package from a capped ZIP archive into TPptxBelge
 * records, then writes them out as one HTML page. DosyaYukle picks the archive entries named like
 * slide parts and takes each slide's number from the entry name. It hands each slide's XML to
 * SlaytYukle, which streams it and keeps only the text shapes directly under the shape tree. The
 * MetinGetir methods build the output from the inside out: a run becomes a styled span, a
 * paragraph adds its bullet and a break, a shape becomes a heading or a paragraph, and slides are
 * joined between the page head and tail. One counter tallies paragraphs and characters across
 * every slide of a load.
 */
#include <shared/imports/PptxBelge.h>

#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/imports/BicimliMetin.h>
#include <shared/imports/XmlYardimci.h>
#include <shared/imports/ZipArsiv.h>
#include <shared/text/GenelYardimci.h>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const char kNsP[] = "http://schemas.openxmlformats.org/presentationml/2006/main";
const char kNsR[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char kNsA[] = "http://schemas.openxmlformats.org/drawingml/2006/main";
const QString kSlaytOnEk = QStringLiteral("ppt/slides/slide");
const QString kSlaytSonEk = QStringLiteral(".xml");

// Builds ` name="value"` with the value escaped for an attribute. The leading space lets it follow
// the tag name or an earlier attribute directly.
QString Ozellik(const QString& ad, const QString& deger)
{
    return QLatin1Char(' ') + ad + QStringLiteral("=\"") + HtmlOzellikKodla(deger) + QLatin1Char('"');
}

// Without a:rPr the run keeps its defaults. sz is in hundredths of a point, so sz="2400" gives 24.
// Bold and italic count only for "1", and underline only for single "sng".
TPptxBelge::TMetinParca RunOku(TXPath& xpath, xmlNode* run)
{
    TPptxBelge::TMetinParca parca;
    parca.Yazi = XmlDugumMetin(xpath.Dugum(run, "./a:t"));
    if (xmlNode* rPr = xpath.Dugum(run, "./a:rPr")) {
        parca.PrLang = XmlOzellikMetin(rPr, "lang");
        parca.PrBold = XmlOzellikMetin(rPr, "b") == QLatin1String("1");
        parca.PrItalik = XmlOzellikMetin(rPr, "i") == QLatin1String("1");
        parca.PrAltCizgi = XmlOzellikMetin(rPr, "u") == QLatin1String("sng");
        parca.PrFontBoyut = TamSayiOku(Kirp(XmlOzellikMetin(rPr, "sz")), 0) / 100;
        parca.PrGirinti = TamSayiOku(Kirp(XmlOzellikMetin(rPr, "lvl")), 0);
        parca.PrFont = XmlOzellikMetin(xpath.Dugum(rPr, "./a:latin"), "typeface");
        parca.PrRenk = XmlOzellikMetin(xpath.Dugum(rPr, "./a:solidFill/a:srgbClr"), "val");
    }
    return parca;
}

// Takes the digits between the prefix and ".xml", so "ppt/slides/slide12.xml" gives 12. Clamping
// keeps the list index at most EnBuyukSlaytNo.
int SlaytNoGetir(const QString& ad)
{
    const QString ara = ad.mid(kSlaytOnEk.size(), ad.size() - kSlaytOnEk.size() - kSlaytSonEk.size());
    return qBound(0, TamSayiOku(Kirp(ara), 0), TPptxBelge::EnBuyukSlaytNo);
}

} // namespace

void SlaytYukle(TPptxBelge& belge, int sayfa, const QString& xml, TCiktiSayac* sayac)
{
    // Clamped again because callers may pass any number.
    sayfa = qBound(0, sayfa, TPptxBelge::EnBuyukSlaytNo);
    TPptxBelge::TSlayt slayt;
    slayt.Sayfa = sayfa;
    // Shapes straight under the tree (a group's are left out), read a paragraph at a time.
    const auto karar = [&](const xmlNode* e, int derinlik) {
        switch (derinlik) {
        case 0:
            return XmlAdEsit(e, kNsP, "sld") ? TXmlAdim::Gir : TXmlAdim::Atla;
        case 1:
            return XmlAdEsit(e, kNsP, "cSld") ? TXmlAdim::Gir : TXmlAdim::Atla;
        case 2:
            return XmlAdEsit(e, kNsP, "spTree") ? TXmlAdim::Gir : TXmlAdim::Atla;
        case 3:
            if (!XmlAdEsit(e, kNsP, "sp"))
                return TXmlAdim::Atla;
            // A new section is appended on entering each shape, so that `last()` in `al` is that
            // shape. nvSpPr and a:p are only reached beneath an sp, so the list is never empty
            // when `al` runs.
            slayt.SlaytBolumler.append(TPptxBelge::TSlaytBolum());
            return TXmlAdim::Gir;
        case 4:
            // nvSpPr is taken whole so that `al` can read its placeholder type.
            if (XmlAdEsit(e, kNsP, "nvSpPr"))
                return TXmlAdim::Al;
            return XmlAdEsit(e, kNsP, "txBody") ? TXmlAdim::Gir : TXmlAdim::Atla;
        case 5:
            return XmlAdEsit(e, kNsA, "p") ? TXmlAdim::Al : TXmlAdim::Atla;
        default:
            return TXmlAdim::Atla;
        }
    };
    const auto al = [&](xmlNode* e) {
        TXPath xpath(e->doc, {{"p", kNsP}, {"r", kNsR}, {"a", kNsA}});
        TPptxBelge::TSlaytBolum& bolum = slayt.SlaytBolumler.last();
        if (XmlAdEsit(e, kNsP, "nvSpPr")) {
            bolum.PrBaslikTuru = XmlOzellikMetin(xpath.Dugum(e, "./p:nvPr/p:ph"), "type");
            return;
        }
        if (sayac)
            sayac->Paragraf();
        TPptxBelge::TParagraf paragraf;
        paragraf.PrBuFont = XmlOzellikMetin(xpath.Dugum(e, "./a:pPr/a:buFont"), "typeface");
        paragraf.PrBuChar = XmlOzellikMetin(xpath.Dugum(e, "./a:pPr/a:buChar"), "char");
        // Children are walked in document order, so breaks fall between runs where they stand.
        // Children other than runs and breaks add nothing.
        for (xmlNode* cocuk = e->children; cocuk; cocuk = cocuk->next) {
            if (XmlAdEsit(cocuk, kNsA, "br")) {
                TPptxBelge::TMetinParca br;
                br.Yazi = kCrLf;
                br.YaziBR = true;
                paragraf.MetinParcalar.append(br);
            } else if (XmlAdEsit(cocuk, kNsA, "r")) {
                paragraf.MetinParcalar.append(RunOku(xpath, cocuk));
                if (sayac)
                    sayac->Karakter(paragraf.MetinParcalar.last().Yazi.size());
            }
        }
        bolum.Paragraflar.append(paragraf);
    };
    const TXmlSonuc sonuc = XmlAkisOku(xml.toUtf8(), karar, al);
    // A failed slide leaves `belge` untouched, and anything already held at that index stays.
    if (sonuc != TXmlSonuc::Tamam) {
        KorumaHataYaz(sonuc == TXmlSonuc::CokDerin
                          ? QStringLiteral("Pptx: slide %1 nests deeper than %2 levels and was skipped.")
                                .arg(sayfa)
                                .arg(XmlEnDerin)
                          : QStringLiteral("Pptx: slide %1 is not well-formed XML and was skipped.").arg(sayfa));
        return;
    }
    // The list grows so that the index equals the slide number. Gaps hold empty slides that write
    // nothing. A later entry with the same number replaces an earlier one.
    if (belge.Slaytlar.size() < sayfa + 1)
        belge.Slaytlar.resize(sayfa + 1);
    belge.Slaytlar[sayfa] = slayt;
}

bool TPptxBelge::DosyaYukle(const QString& pptxDosya)
{
    // Reset first so that a failed or repeated load keeps nothing from before.
    Slaytlar.clear();
    Neden.clear();
    TZipArsiv arsiv(Sinir);
    TCiktiSayac sayac(Cikti, QStringLiteral("Pptx"));
    if (!arsiv.Ac(pptxDosya)) {
        Neden = arsiv.Neden();
        return false;
    }
    try {
        for (int i = 0; i < arsiv.GirdiSayisi(); ++i) {
            const QString ad = arsiv.GirdiAd(i);
            // The length test keeps the `mid` length in SlaytNoGetir from going negative.
            // "ppt/slides/slide.xml" still passes and becomes slide 0.
            if (!ad.startsWith(kSlaytOnEk) || !ad.endsWith(kSlaytSonEk) ||
                ad.size() < kSlaytOnEk.size() + kSlaytSonEk.size())
                continue;
            SlaytYukle(*this, SlaytNoGetir(ad), QString::fromUtf8(arsiv.GirdiOku(i)), &sayac);
        }
    } catch (const THata& hata) {
        // A package over the caps or with a damaged slide entry is refused whole.
        Slaytlar.clear();
        KorumaHataYaz(QStringLiteral("Pptx: ") + hata.Mesaj());
        Neden = hata.Neden();
        return false;
    }
    return true;
}

QString TPptxBelge::TMetinParca::MetinGetir() const
{
    if (Yazi.isEmpty())
        return {};
    // A break's text is CR LF, so it is not empty; it passed the first test and is written as
    // `<br>`.
    if (YaziBR)
        return QStringLiteral("<br>");
    QString stil;
    const QString font = CssDegerTemizle(PrFont);
    if (!font.isEmpty())
        stil += QStringLiteral(" font-family:") + font + QLatin1Char(';');
    if (PrFontBoyut > 0)
        stil += QStringLiteral(" font-size:%1px;").arg(PrFontBoyut);
    if (PrBold)
        stil += QStringLiteral(" font-weight:bold;");
    if (PrItalik)
        stil += QStringLiteral(" font-style:italic;");
    if (PrAltCizgi)
        stil += QStringLiteral(" text-decoration: underline;");
    // Each level adds 5 px, so lvl 2 gives 10 px. qint64 keeps a large level from overflowing.
    if (PrGirinti > 0)
        stil += QStringLiteral(" margin-left:%1px;").arg(qint64(PrGirinti) * 5);
    // Colour is written only for six hex digits, e.g. "FF0000" gives `color:#FF0000;`.
    if (AltiHaneHexMi(PrRenk))
        stil += QStringLiteral(" color:#") + PrRenk + QLatin1Char(';');
    QString html = QStringLiteral("<span");
    if (!PrLang.isEmpty())
        html += Ozellik(QStringLiteral("lang"), PrLang);
    if (!stil.isEmpty())
        html += Ozellik(QStringLiteral("style"), stil);
    return html + QLatin1Char('>') + HtmlKarakterKodla(Yazi) + QStringLiteral("</span>");
}

// A paragraph whose runs write nothing is dropped, bullet included.
QString TPptxBelge::TParagraf::MetinGetir() const
{
    QString parcalar;
    for (const TMetinParca& parca : MetinParcalar)
        parcalar += parca.MetinGetir();
    if (parcalar.isEmpty())
        return {};
    QString madde;
    if (!PrBuChar.isEmpty()) {
        madde = QStringLiteral("<span");
        const QString font = CssDegerTemizle(PrBuFont);
        if (!font.isEmpty())
            madde += Ozellik(QStringLiteral("style"), QStringLiteral("font-family:") + font);
        // Three no-break spaces separate the bullet from the text.
        madde += QLatin1Char('>') + HtmlKarakterKodla(PrBuChar) + QStringLiteral("</span>&nbsp;&nbsp;&nbsp;");
    }
    return madde + parcalar + QStringLiteral("<br>") + kCrLf;
}

QString TPptxBelge::TSlaytBolum::MetinGetir() const
{
    QString paragraflar;
    for (const TParagraf& p : Paragraflar)
        paragraflar += p.MetinGetir();
    if (paragraflar.isEmpty())
        return {};
    QString etiket = QStringLiteral("p");
    // ctrTitle and title become h1 and subTitle becomes h2. Any other placeholder type, or none,
    // gives p.
    if (PrBaslikTuru == QLatin1String("ctrTitle") || PrBaslikTuru == QLatin1String("title"))
        etiket = QStringLiteral("h1");
    else if (PrBaslikTuru == QLatin1String("subTitle"))
        etiket = QStringLiteral("h2");
    return QLatin1Char('<') + etiket + QLatin1Char('>') + paragraflar + QStringLiteral("</") + etiket +
           QLatin1Char('>') + kCrLf + kCrLf;
}

QString TPptxBelge::TSlayt::MetinGetir() const
{
    QString sonuc;
    for (const TSlaytBolum& bolum : SlaytBolumler) {
        const QString html = bolum.MetinGetir();
        if (!html.isEmpty())
            sonuc += html + QStringLiteral("<p/>");
    }
    return sonuc;
}

// Slides that write nothing, including gap slides, add no separators.
QString TPptxBelge::MetinGetir() const
{
    QString slaytlar;
    for (const TSlayt& slayt : Slaytlar) {
        const QString html = slayt.MetinGetir();
        if (!html.isEmpty())
            slaytlar += html + kCrLf + QStringLiteral("<p/>") + kCrLf;
    }
    return HtmlSayfaBas() + slaytlar + HtmlSayfaSon();
}
