#include <shared/imports/DocxHtml.h>

#include <shared/core/Hata.h>
#include <shared/imports/XmlYardimci.h>
#include <shared/imports/ZipArsiv.h>
#include <shared/text/GenelYardimci.h>

#include <QFileInfo>
#include <QHash>

namespace {

// Transitional and strict documents name the same elements in different namespaces.
bool WAdi(const xmlNode* d, const char* yerelAd)
{
    return XmlAdEsit(d, "http://schemas.openxmlformats.org/wordprocessingml/2006/main", yerelAd) ||
           XmlAdEsit(d, "http://purl.oclc.org/ooxml/wordprocessingml/main", yerelAd);
}

xmlNode* WCocuk(const xmlNode* d, const char* yerelAd)
{
    if (!d)
        return nullptr;
    for (xmlNode* c = d->children; c; c = c->next)
        if (WAdi(c, yerelAd))
            return c;
    return nullptr;
}

QString WDeger(const xmlNode* d)
{
    return XmlOzellikYerel(d, "val");
}

// An on-off property: present without a value, or with a value other than false, 0 or off.
bool AcikKapali(const xmlNode* d)
{
    if (!d)
        return false;
    if (!XmlOzellikVar(d, "val"))
        return true;
    const QString v = AsciiKucuk(Kirp(WDeger(d)));
    return v != QLatin1String("0") && v != QLatin1String("false") && v != QLatin1String("off");
}

struct TStil {
    int Duzey = 0; // heading level, 0 = none
    QString Taban; // basedOn
    bool DuzeyVar = false;
};

int AdDuzey(const QString& adHam)
{
    const QString ad = AsciiKucuk(Kirp(adHam));
    for (const QString& onEk : {QStringLiteral("heading "), QStringLiteral("heading")}) {
        if (ad.startsWith(onEk)) {
            const int n = TamSayiOku(ad.mid(onEk.size()), 0);
            return n >= 1 && n <= 9 ? n : 0;
        }
    }
    if (ad == QLatin1String("title"))
        return 1;
    if (ad == QLatin1String("subtitle"))
        return 2;
    return 0;
}

class TDocxOkuyucu {
public:
    void StillerOku(xmlDoc* belge)
    {
        for (xmlNode* s = xmlDocGetRootElement(belge)->children; s; s = s->next) {
            if (!WAdi(s, "style"))
                continue;
            const QString kimlik = XmlOzellikYerel(s, "styleId");
            if (kimlik.isEmpty())
                continue;
            TStil stil;
            stil.Taban = WDeger(WCocuk(s, "basedOn"));
            if (xmlNode* anahat = WCocuk(WCocuk(s, "pPr"), "outlineLvl")) {
                const int n = TamSayiOku(Kirp(WDeger(anahat)), 9);
                stil.Duzey = n >= 0 && n < 9 ? n + 1 : 0;
                stil.DuzeyVar = true;
            } else if (const int n = AdDuzey(WDeger(WCocuk(s, "name"))); n > 0) {
                stil.Duzey = n;
                stil.DuzeyVar = true;
            }
            FStiller.insert(kimlik, stil);
        }
        FStilVar = true;
    }

    void GovdeOku(xmlDoc* belge)
    {
        xmlNode* kok = xmlDocGetRootElement(belge);
        if (!WAdi(kok, "document"))
            throw THata(QStringLiteral("Docx: the main part is not a word-processing document."));
        xmlNode* govde = WCocuk(kok, "body");
        if (govde)
            BlokOku(govde, 0);
    }

    QList<TBicimliParagraf> Paragraflar;

private:
    int StilDuzey(const QString& kimlik) const
    {
        QString k = kimlik;
        for (int adim = 0; adim < 32 && !k.isEmpty(); ++adim) {
            const auto bul = FStiller.constFind(k);
            if (bul == FStiller.constEnd())
                break;
            if (bul->DuzeyVar)
                return bul->Duzey;
            k = bul->Taban;
        }
        // Without a style part the built-in identifiers still tell the headings.
        if (!FStilVar || !FStiller.contains(kimlik))
            return AdDuzey(kimlik);
        return 0;
    }

    void BlokOku(xmlNode* ust, int derinlik)
    {
        if (derinlik > 64)
            return;
        for (xmlNode* c = ust->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE)
                continue;
            if (WAdi(c, "p"))
                ParagrafOku(c);
            else if (WAdi(c, "sectPr") || WAdi(c, "del") || WAdi(c, "moveFrom"))
                continue;
            else
                BlokOku(c, derinlik + 1); // tables, rows, cells, content controls, custom XML
        }
    }

    void ParagrafOku(xmlNode* p)
    {
        TBicimliParagraf paragraf;
        xmlNode* pPr = WCocuk(p, "pPr");
        if (xmlNode* jc = WCocuk(pPr, "jc")) {
            const QString v = WDeger(jc);
            if (v == QLatin1String("center"))
                paragraf.Hizalama = THizalama::Orta;
            else if (v == QLatin1String("right") || v == QLatin1String("end"))
                paragraf.Hizalama = THizalama::Sag;
            else if (v == QLatin1String("both") || v == QLatin1String("distribute"))
                paragraf.Hizalama = THizalama::IkiYana;
            else if (v == QLatin1String("left") || v == QLatin1String("start"))
                paragraf.Hizalama = THizalama::Sol;
        }
        int duzey = 0;
        if (xmlNode* anahat = WCocuk(pPr, "outlineLvl")) {
            const int n = TamSayiOku(Kirp(WDeger(anahat)), 9);
            duzey = n >= 0 && n < 9 ? n + 1 : 0;
        } else if (xmlNode* stil = WCocuk(pPr, "pStyle")) {
            duzey = StilDuzey(WDeger(stil));
        }
        paragraf.BaslikDuzey = qMin(duzey, 6);
        SatirIciOku(p, paragraf, 0);
        Paragraflar.append(paragraf);
    }

    void SatirIciOku(xmlNode* ust, TBicimliParagraf& paragraf, int derinlik)
    {
        if (derinlik > 32)
            return;
        for (xmlNode* c = ust->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE)
                continue;
            if (WAdi(c, "r"))
                RunOku(c, paragraf);
            else if (WAdi(c, "pPr") || WAdi(c, "del") || WAdi(c, "moveFrom") || WAdi(c, "sdtPr"))
                continue;
            else
                SatirIciOku(c, paragraf, derinlik + 1); // hyperlinks, insertions, fields, smart tags, content controls
        }
    }

    void RunOku(xmlNode* r, TBicimliParagraf& paragraf)
    {
        TBicimliParca bicim;
        if (xmlNode* rPr = WCocuk(r, "rPr")) {
            if (AcikKapali(WCocuk(rPr, "vanish")))
                return;
            bicim.Kalin = AcikKapali(WCocuk(rPr, "b"));
            bicim.Egik = AcikKapali(WCocuk(rPr, "i"));
            if (xmlNode* u = WCocuk(rPr, "u"))
                bicim.AltCizgi = WDeger(u) != QLatin1String("none");
            bicim.Renk = RenkHexGecerli(WDeger(WCocuk(rPr, "color")));
            const int yarimPt = TamSayiOku(Kirp(WDeger(WCocuk(rPr, "sz"))), 0);
            if (yarimPt > 0 && yarimPt <= 3276)
                bicim.BoyutPt = yarimPt / 2.0;
        }
        for (xmlNode* c = r->children; c; c = c->next) {
            if (WAdi(c, "t"))
                paragraf.MetinEkle(bicim, XmlDugumMetin(c));
            else if (WAdi(c, "tab") || WAdi(c, "ptab"))
                paragraf.MetinEkle(bicim, QStringLiteral(" "));
            else if (WAdi(c, "br") || WAdi(c, "cr"))
                paragraf.SatirSonuEkle();
            else if (WAdi(c, "noBreakHyphen"))
                paragraf.MetinEkle(bicim, QString(QChar(0x2011)));
        }
    }

    QHash<QString, TStil> FStiller;
    bool FStilVar = false;
};

} // namespace

QList<TBicimliParagraf> TDocxHtml::Cozumle(const QString& dosya, const TArsivSinir& sinir)
{
    const QString ad = QFileInfo(dosya).fileName();
    TZipArsiv arsiv(sinir);
    if (!arsiv.Ac(dosya))
        throw THata(QStringLiteral("Docx[%1]: the file is missing or not a package.").arg(ad));
    const int anaSira = arsiv.GirdiBul(QStringLiteral("word/document.xml"));
    if (anaSira < 0)
        throw THata(QStringLiteral("Docx[%1]: the package has no main document part.").arg(ad));

    TDocxOkuyucu okuyucu;
    const int stilSira = arsiv.GirdiBul(QStringLiteral("word/styles.xml"));
    if (stilSira >= 0) {
        // Headings still come through the built-in style names when the style part is unreadable.
        if (TXmlBelge stiller = XmlBelgeYukle(arsiv.GirdiOku(stilSira)))
            okuyucu.StillerOku(stiller.get());
    }
    TXmlBelge govde = XmlBelgeYukle(arsiv.GirdiOku(anaSira));
    if (!govde)
        throw THata(QStringLiteral("Docx[%1]: the main document part is not well-formed XML.").arg(ad));
    okuyucu.GovdeOku(govde.get());
    while (!okuyucu.Paragraflar.isEmpty() && okuyucu.Paragraflar.last().Bos())
        okuyucu.Paragraflar.removeLast();
    return okuyucu.Paragraflar;
}

QString TDocxHtml::DosyaHtmlGetir(const QString& dosya, const TArsivSinir& sinir)
{
    return BicimliHtmlYaz(Cozumle(dosya, sinir));
}
