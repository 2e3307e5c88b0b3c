/*
 * Reads a .docx package into formatted paragraphs for the script. Cozumle opens the archive and
 * feeds the style, list and footnote parts to one TDocxOkuyucu before the main part, because body
 * paragraphs look up the heading levels, list definitions and footnote text those parts store. The
 * body is streamed one paragraph at a time. Each paragraph resolves its direction, alignment,
 * heading level and list mark, then its runs. A footnote reference numbers a copy of the stored
 * footnote and queues it until the next level-1 heading or the end. Bitir hands back the result,
 * and DosyaHtmlGetir writes it as HTML.
 */
#include <shared/imports/DocxHtml.h>

#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/imports/AcmaNeden.h>
#include <shared/imports/XmlYardimci.h>
#include <shared/imports/ZipArsiv.h>
#include <shared/text/GenelYardimci.h>

#include <QFileInfo>
#include <QHash>

#include <array>
#include <functional>
#include <optional>
#include <utility>

namespace {

// Below the body, tables, cells and content controls nest; deeper than this is no document a script comes from.
constexpr int kEnDerinBlok = 64;
constexpr int kDuzeySayisi = 9; // list levels 0..8
// Styles and lists a document defines; real ones have a few hundred, and what a part holds beyond is left out.
constexpr int kEnFazlaTanim = 20000;

// Transitional and strict documents name the same elements in different namespaces.
bool WAdi(const xmlNode* d, const char* yerelAd)
{
    return XmlAdEsit(d, "http://schemas.openxmlformats.org/wordprocessingml/2006/main", yerelAd) ||
           XmlAdEsit(d, "http://purl.oclc.org/ooxml/wordprocessingml/main", yerelAd);
}

xmlNode* WCocuk(const xmlNode* d, const char* yerelAd)
{
    // Null in gives null out, so lookups can chain through missing property elements, as in
    // WCocuk(WCocuk(pPr, "numPr"), ...).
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

int WSayi(const xmlNode* d, int varsayilan)
{
    // A missing element gives varsayilan. Otherwise the trimmed val is read, with varsayilan as
    // TamSayiOku's fallback.
    return d ? TamSayiOku(Kirp(WDeger(d)), varsayilan) : varsayilan;
}

// An on-off property: present without a value, or with a value other than false, 0 or off.
bool AcikKapali(const xmlNode* d)
{
    if (!d)
        return false;
    if (!XmlOzellikVar(d, "val"))
        return true;
    // Case is folded, so "False" and "OFF" also switch the property off; any other value, such as
    // "1" or "on", counts as on.
    const QString v = AsciiKucuk(Kirp(WDeger(d)));
    return v != QLatin1String("0") && v != QLatin1String("false") && v != QLatin1String("off");
}

// A list reference: numbering instance and level; NumId 0 switches a style's list off.
struct TNumaraRef {
    bool Var = false;
    int NumId = 0;
    int Duzey = 0;
};

TNumaraRef NumaraRefOku(const xmlNode* pPr)
{
    TNumaraRef ref;
    if (xmlNode* numPr = WCocuk(pPr, "numPr")) {
        xmlNode* numId = WCocuk(numPr, "numId");
        // Var is set by numId alone. A numPr holding only ilvl therefore leaves the reference
        // unset and lets a style's list apply.
        ref.Var = numId != nullptr;
        ref.NumId = WSayi(numId, 0);
        // Levels are clamped to 0..8, so an ilvl of 12 reads as level 8 and every index stays
        // within the level arrays.
        ref.Duzey = qBound(0, WSayi(WCocuk(numPr, "ilvl"), 0), kDuzeySayisi - 1);
    }
    return ref;
}

struct TStil {
    int Duzey = 0; // heading level, 0 = none
    QString Taban; // basedOn
    bool DuzeyVar = false;
    TNumaraRef Numara;
    bool BidiVar = false;
    bool Bidi = false;
};

int AdDuzey(const QString& adHam)
{
    // "heading 2" and "Heading2" both give 2, and "Title" gives 1. The spaced prefix is tried
    // first; when it doesn't match, "heading" alone takes the rest as the number. A number outside
    // 1..9 gives 0.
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

struct TListeDuzey {
    QString Bicim = QStringLiteral("decimal"); // numFmt
    QString Metin;                             // lvlText: "%1." or the bullet
    bool MetinVar = false;
    int Baslangic = 1;
    QString Ek = QStringLiteral(" "); // what follows the mark: a tab or space becomes one space
};

struct TListe {
    std::array<TListeDuzey, kDuzeySayisi> Duzeyler;
};

struct TListeOrnek {
    int Soyut = -1;
    QHash<int, int> BaslangicDegis; // level -> startOverride
};

QString Harfli(int n, char16_t ilk)
{
    // a..z, then aa..zz, as word processors count.
    if (n < 1)
        return QString::number(n);
    // Example: n = 28 gives tur 2 and letter index 1, so the lower form is "bb". At most 64
    // letters are written.
    const int tur = (n - 1) / 26 + 1;
    return QString(qMin(tur, 64), QChar(char16_t(ilk + (n - 1) % 26)));
}

QString Romen(int n, bool buyuk)
{
    // Values outside 1..3999 are written in digits, since the table has no form for them.
    if (n < 1 || n >= 4000)
        return QString::number(n);
    static const std::pair<int, const char*> kDegerler[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    QString s;
    // The table is used greedily from the largest value: 1994 takes m, cm, xc and iv, giving
    // "mcmxciv".
    for (const auto& [deger, harf] : kDegerler)
        for (; n >= deger; n -= deger)
            s += QLatin1String(harf);
    return buyuk ? s.toUpper() : s;
}

QString SayiYaz(const QString& bicim, int n)
{
    if (bicim == u"lowerLetter")
        return Harfli(n, u'a');
    if (bicim == u"upperLetter")
        return Harfli(n, u'A');
    if (bicim == u"lowerRoman")
        return Romen(n, false);
    if (bicim == u"upperRoman")
        return Romen(n, true);
    // Only 0..9 are padded to two digits: 7 gives "07", and 12 stays "12".
    if (bicim == u"decimalZero" && n >= 0 && n < 10)
        return QLatin1Char('0') + QString::number(n);
    if (bicim == u"none")
        return {};
    return QString::number(n); // decimal and the forms the script has no writing for
}

// Bullets are written in symbol fonts at private code points; the script shows them in its own font.
QString MaddeIsareti(const QString& metin)
{
    QString s;
    for (QChar c : metin) {
        switch (c.unicode()) {
        case 0xF0B7:
            s += QChar(0x2022);
            break;
        case 0xF0A7:
        case 0xF06E:
            s += QChar(0x25AA);
            break;
        case 0xF0D8:
            s += QChar(0x27A2);
            break;
        case 0xF0FC:
            s += QChar(0x2713);
            break;
        default:
            // Any other code point in F000..F0FF becomes a plain bullet; ordinary characters pass
            // through unchanged.
            s += c.unicode() >= 0xF000 && c.unicode() <= 0xF0FF ? QChar(0x2022) : c;
            break;
        }
    }
    return s;
}

// A footnote read ahead of the body: its paragraphs, and where its own number goes (paragraph, run).
struct TDipnot {
    QList<TBicimliParagraf> Paragraflar;
    // Each pair indexes Paragraflar and then that paragraph's Parcalar, so DipnotBagla can write
    // the number into a copy of the footnote.
    QList<std::pair<int, int>> NoYerleri;
};

class TDocxOkuyucu {
public:
    // One counter serves every part this reader parses, so footnote paragraphs and body paragraphs
    // count against the same caps.
    TDocxOkuyucu(const QString& ad, const TCiktiSinir& cikti)
        : FAd(ad), FSayac(cikti, QStringLiteral("Docx[%1]").arg(ad))
    {
    }

    TXmlSonuc StillerOku(const QByteArray& xml)
    {
        const TXmlSonuc sonuc = KokCocuklariOku(xml, "styles", "style", [this](xmlNode* s) { StilOku(s); });
        // True only when a style part was present and read in full. StilDuzey uses it to decide
        // whether an unknown style id may still name a heading.
        FStilVar = sonuc == TXmlSonuc::Tamam;
        return sonuc;
    }

    TXmlSonuc NumaralarOku(const QByteArray& xml)
    {
        // A null child name hands over every child of the root. Abstract lists and list instances
        // are told apart here, in document order.
        return KokCocuklariOku(xml, "numbering", nullptr, [this](xmlNode* n) {
            if (WAdi(n, "abstractNum"))
                SoyutListeOku(n);
            else if (WAdi(n, "num"))
                ListeOrnekOku(n);
        });
    }

    TXmlSonuc DipnotlarOku(const QByteArray& xml)
    {
        return KokCocuklariOku(xml, "footnotes", "footnote", [this](xmlNode* f) { DipnotOku(f); });
    }

    TXmlSonuc GovdeOku(const QByteArray& xml)
    {
        // Records whether the root was a document element, because skipping a wrong root still
        // reads as a success.
        bool belge = false;
        const auto karar = [&](const xmlNode* e, int derinlik) {
            if (derinlik == 0) {
                belge = WAdi(e, "document");
                return belge ? TXmlAdim::Gir : TXmlAdim::Atla;
            }
            if (derinlik == 1)
                return WAdi(e, "body") ? TXmlAdim::Gir : TXmlAdim::Atla;
            // The whole paragraph element goes to the callback wherever it sits under body,
            // including inside tables and content controls.
            if (WAdi(e, "p"))
                return TXmlAdim::Al;
            // Section properties and deleted or moved-away text are skipped, so tracked deletions
            // never reach the script. Containers nested deeper than kEnDerinBlok are skipped
            // rather than failing the read.
            if (WAdi(e, "sectPr") || WAdi(e, "del") || WAdi(e, "moveFrom") || derinlik > kEnDerinBlok)
                return TXmlAdim::Atla;
            return TXmlAdim::Gir; // tables, rows, cells, content controls, custom XML
        };
        const TXmlSonuc sonuc = XmlAkisOku(xml, karar, [this](xmlNode* p) { GovdeParagrafEkle(ParagrafOku(p)); });
        // Only a successful read is checked. A malformed or too-deep part keeps its own result for
        // the caller to report.
        if (sonuc == TXmlSonuc::Tamam && !belge)
            throw THata(QStringLiteral("Docx[%1]: the main part is not a word-processing document.").arg(FAd),
                        AcmaNeden::Bozuk(QStringLiteral(".docx")));
        return sonuc;
    }

    // The body's trailing empty paragraphs go; the last story's footnotes close the document.
    QList<TBicimliParagraf> Bitir()
    {
        // Only trailing paragraphs with no runs are removed. The queued footnotes are appended
        // after them, untouched. Call this after GovdeOku, once every body paragraph is in.
        while (!Paragraflar.isEmpty() && Paragraflar.last().Bos())
            Paragraflar.removeLast();
        Paragraflar += FBekleyenDipnotlar;
        FBekleyenDipnotlar.clear();
        return std::move(Paragraflar);
    }

    QList<TBicimliParagraf> Paragraflar;

private:
    // The children of a part's root element one at a time; al gets those named cocukAd (any when null).
    TXmlSonuc KokCocuklariOku(const QByteArray& xml, const char* kokAd, const char* cocukAd,
                              const std::function<void(xmlNode*)>& al)
    {
        // Depth 0 is the root, so a part with a different root contributes nothing.
        const auto karar = [&](const xmlNode* e, int derinlik) {
            if (derinlik == 0)
                return WAdi(e, kokAd) ? TXmlAdim::Gir : TXmlAdim::Atla;
            return !cocukAd || WAdi(e, cocukAd) ? TXmlAdim::Al : TXmlAdim::Atla;
        };
        return XmlAkisOku(xml, karar, al);
    }

    void StilOku(xmlNode* s)
    {
        const QString kimlik = XmlOzellikYerel(s, "styleId");
        // A style without an id cannot be referenced and is dropped. Once kEnFazlaTanim styles are
        // stored, later ones are ignored, and below that cap a repeated id replaces the earlier
        // entry.
        if (kimlik.isEmpty() || FStiller.size() >= kEnFazlaTanim)
            return;
        TStil stil;
        stil.Taban = WDeger(WCocuk(s, "basedOn"));
        xmlNode* pPr = WCocuk(s, "pPr");
        if (xmlNode* anahat = WCocuk(pPr, "outlineLvl")) {
            // outlineLvl counts from 0, so 0 gives heading 1. A value of 9, which is also the
            // default when the value is unreadable, and any other out-of-range value give 0.
            // DuzeyVar is still set in that case, so the 0 overrides a base style's heading.
            const int n = WSayi(anahat, 9);
            stil.Duzey = n >= 0 && n < 9 ? n + 1 : 0;
            stil.DuzeyVar = true;
        } else if (const int n = AdDuzey(WDeger(WCocuk(s, "name"))); n > 0) {
            stil.Duzey = n;
            stil.DuzeyVar = true;
        }
        // Stored with the style, so a list named by a style reaches paragraphs that only name that
        // style.
        stil.Numara = NumaraRefOku(pPr);
        if (xmlNode* bidi = WCocuk(pPr, "bidi")) {
            stil.BidiVar = true;
            stil.Bidi = AcikKapali(bidi);
        }
        FStiller.insert(kimlik, stil);
    }

    void SoyutListeOku(xmlNode* n)
    {
        if (FListeler.size() >= kEnFazlaTanim)
            return;
        TListe liste;
        for (xmlNode* c = n->children; c; c = c->next) {
            if (!WAdi(c, "lvl"))
                continue;
            const int duzey = TamSayiOku(Kirp(XmlOzellikYerel(c, "ilvl")), -1);
            if (duzey < 0 || duzey >= kDuzeySayisi)
                continue;
            // A repeated ilvl rewrites the same slot. Levels the list omits keep the defaults of
            // decimal, start 1 and a space suffix, and a missing start resets Baslangic to 1.
            TListeDuzey& d = liste.Duzeyler[size_t(duzey)];
            if (xmlNode* bicim = WCocuk(c, "numFmt"))
                d.Bicim = WDeger(bicim);
            if (xmlNode* metin = WCocuk(c, "lvlText")) {
                d.Metin = WDeger(metin);
                d.MetinVar = true;
            }
            d.Baslangic = WSayi(WCocuk(c, "start"), 1);
            // Only a suffix of "nothing" removes the separator; tab and space both stay a single
            // space.
            if (WDeger(WCocuk(c, "suff")) == u"nothing")
                d.Ek.clear();
        }
        // A later definition with the same abstractNumId replaces the earlier one.
        FListeler.insert(TamSayiOku(Kirp(XmlOzellikYerel(n, "abstractNumId")), -1), liste);
    }

    void ListeOrnekOku(xmlNode* n)
    {
        if (FListeOrnekleri.size() >= kEnFazlaTanim)
            return;
        TListeOrnek ornek;
        ornek.Soyut = WSayi(WCocuk(n, "abstractNumId"), -1);
        for (xmlNode* c = n->children; c; c = c->next) {
            if (!WAdi(c, "lvlOverride"))
                continue;
            const int duzey = TamSayiOku(Kirp(XmlOzellikYerel(c, "ilvl")), -1);
            // Only startOverride is taken from an override. A restart value for level 2 replaces
            // that level's start in this instance only.
            if (xmlNode* bas = WCocuk(c, "startOverride"); bas && duzey >= 0 && duzey < kDuzeySayisi)
                ornek.BaslangicDegis.insert(duzey, WSayi(bas, 1));
        }
        FListeOrnekleri.insert(TamSayiOku(Kirp(XmlOzellikYerel(n, "numId")), -1), ornek);
    }

    void DipnotOku(xmlNode* f)
    {
        const QString tur = XmlOzellikYerel(f, "type");
        if (!tur.isEmpty() && tur != u"normal")
            return; // separators and continuation notices
        TDipnot dipnot;
        // FDipnot points at a local only while BlokOku runs. RunOku tests it to tell footnote text
        // from body text, and it is cleared before dipnot is moved into FDipnotlar.
        FDipnot = &dipnot;
        BlokOku(f, 0, [&](xmlNode* p) {
            TBicimliParagraf paragraf = ParagrafOku(p);
            paragraf.BaslikDuzey = 0; // a footnote starts no story
            // ParagrafOku has just filled FParagrafNoYerleri for this paragraph, so each place is
            // stored with the paragraph's index before the paragraph is appended.
            for (int run : std::as_const(FParagrafNoYerleri))
                dipnot.NoYerleri.append({int(dipnot.Paragraflar.size()), run});
            dipnot.Paragraflar.append(std::move(paragraf));
        });
        FDipnot = nullptr;
        if (dipnot.Paragraflar.isEmpty())
            FSayac.Paragraf(); // an empty one still takes room until the end
        while (!dipnot.Paragraflar.isEmpty() && dipnot.Paragraflar.last().Bos())
            dipnot.Paragraflar.removeLast();
        // References find footnotes by this id; a repeated id replaces the earlier footnote.
        FDipnotlar.insert(XmlOzellikYerel(f, "id"), std::move(dipnot));
    }

    void BlokOku(xmlNode* ust, int derinlik, const std::function<void(xmlNode*)>& paragraf)
    {
        // Anything nested deeper than kEnDerinBlok is skipped without error, the same limit
        // GovdeOku applies to the body.
        if (derinlik > kEnDerinBlok)
            return;
        for (xmlNode* c = ust->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE)
                continue;
            if (WAdi(c, "p"))
                paragraf(c);
            else if (!WAdi(c, "sectPr") && !WAdi(c, "del") && !WAdi(c, "moveFrom"))
                BlokOku(c, derinlik + 1, paragraf);
        }
    }

    // A story's footnotes come at its end, before the next story's heading.
    void GovdeParagrafEkle(TBicimliParagraf paragraf)
    {
        // Only a level-1 heading flushes the queue, so footnotes referenced under lower headings
        // wait for the next top-level story.
        if (paragraf.BaslikDuzey == 1 && !FBekleyenDipnotlar.isEmpty()) {
            Paragraflar += FBekleyenDipnotlar;
            FBekleyenDipnotlar.clear();
        }
        Paragraflar.append(std::move(paragraf));
    }

    // Follows the basedOn links for at most 32 steps and returns the first non-empty result of
    // bul. The step cap ends a loop such as A based on B based on A. An empty id or a style that
    // is not defined ends the walk with an empty result.
    template <typename F> auto StilZinciri(const QString& kimlik, F&& bul) const -> decltype(bul(TStil()))
    {
        QString k = kimlik;
        for (int adim = 0; adim < 32 && !k.isEmpty(); ++adim) {
            const auto s = FStiller.constFind(k);
            if (s == FStiller.constEnd())
                break;
            if (auto sonuc = bul(*s))
                return sonuc;
            k = s->Taban;
        }
        return {};
    }

    int StilDuzey(const QString& kimlik) const
    {
        const auto duzey =
            StilZinciri(kimlik, [](const TStil& s) { return s.DuzeyVar ? std::optional<int>(s.Duzey) : std::nullopt; });
        // A style that is defined but has no level anywhere in its chain stays a plain paragraph.
        // An id missing from the style part, or any id when no style part was read, is tried as a
        // name instead: "Heading1" becomes "heading1", which gives 1.
        if (duzey)
            return *duzey;
        // Without a style part the built-in identifiers still tell the headings.
        if (!FStilVar || !FStiller.contains(kimlik))
            return AdDuzey(kimlik);
        return 0;
    }

    // The paragraph's list mark, counting on from the last paragraph of the same list.
    QString ListeIsareti(const TNumaraRef& ref)
    {
        const auto ornek = FListeOrnekleri.constFind(ref.NumId);
        // NumId 0, an unknown instance, or an instance whose abstract list is missing gives no
        // mark and leaves every counter untouched.
        if (!ref.Var || ref.NumId == 0 || ornek == FListeOrnekleri.constEnd())
            return {};
        const auto liste = FListeler.constFind(ornek->Soyut);
        if (liste == FListeler.constEnd())
            return {};
        // Counters are kept per instance, so two instances of one abstract list number separately.
        // operator[] creates a zeroed array on first use.
        std::array<int, kDuzeySayisi>& sayac = FSayaclar[ref.NumId];
        const auto baslangic = [&](int duzey) {
            return ornek->BaslangicDegis.value(duzey, liste->Duzeyler[size_t(duzey)].Baslangic);
        };
        // 0: the level has not begun in this list.
        sayac[size_t(ref.Duzey)] = sayac[size_t(ref.Duzey)] == 0 ? baslangic(ref.Duzey) : sayac[size_t(ref.Duzey)] + 1;
        // Numbering a level resets every deeper level. With lowerLetter at level 1, items at
        // levels 0, 1, 1, 0, 1 give "1.", "a.", "b.", "2.", "a.".
        for (int alt = ref.Duzey + 1; alt < kDuzeySayisi; ++alt)
            sayac[size_t(alt)] = 0;

        const TListeDuzey& d = liste->Duzeyler[size_t(ref.Duzey)];
        // A bullet level ignores the counters for its text. A defined but empty lvlText gives no
        // mark and no suffix, and a missing one gives the default bullet.
        if (d.Bicim == u"bullet")
            return d.MetinVar ? MaddeIsareti(d.Metin) + (d.Metin.isEmpty() ? QString() : d.Ek)
                              : QString(QChar(0x2022)) + d.Ek;
        // Without lvlText, a level shows its own number followed by a dot; for level 1 the
        // template is "%2.".
        QString metin = d.MetinVar ? d.Metin : QStringLiteral("%%1.").arg(ref.Duzey + 1);
        for (int u = 0; u <= ref.Duzey; ++u) {
            // Each placeholder %1..%n is replaced by that level's counter in that level's format,
            // and a higher level that has not begun shows its start value. Example: "%1.%2" with
            // decimal counters 3 and 2 gives "3.2", then the suffix.
            const int n = sayac[size_t(u)] == 0 ? baslangic(u) : sayac[size_t(u)];
            metin.replace(QStringLiteral("%%1").arg(u + 1), SayiYaz(liste->Duzeyler[size_t(u)].Bicim, n));
        }
        return metin.isEmpty() ? metin : metin + d.Ek;
    }

    TBicimliParagraf ParagrafOku(xmlNode* p)
    {
        // Counted before anything is read, so even a paragraph that turns out empty uses one unit
        // of the paragraph cap.
        FSayac.Paragraf();
        TBicimliParagraf paragraf;
        xmlNode* pPr = WCocuk(p, "pPr");
        const QString stil = WDeger(WCocuk(pPr, "pStyle"));
        // Direction is settled first because the alignment below depends on it. The paragraph's
        // own bidi wins over its style chain.
        if (xmlNode* bidi = WCocuk(pPr, "bidi"))
            paragraf.SagdanSola = AcikKapali(bidi);
        else
            paragraf.SagdanSola = StilZinciri(stil, [](const TStil& s) {
                                      return s.BidiVar ? std::optional<bool>(s.Bidi) : std::nullopt;
                                  }).value_or(false);
        if (xmlNode* jc = WCocuk(pPr, "jc")) {
            const QString v = WDeger(jc);
            // In a right-to-left paragraph left and right name its start and end.
            const THizalama bas = paragraf.SagdanSola ? THizalama::Sag : THizalama::Sol;
            const THizalama son = paragraf.SagdanSola ? THizalama::Sol : THizalama::Sag;
            if (v == QLatin1String("center"))
                paragraf.Hizalama = THizalama::Orta;
            else if (v == QLatin1String("right") || v == QLatin1String("end"))
                paragraf.Hizalama = son;
            else if (v == QLatin1String("both") || v == QLatin1String("distribute"))
                paragraf.Hizalama = THizalama::IkiYana;
            else if (v == QLatin1String("left") || v == QLatin1String("start"))
                paragraf.Hizalama = bas;
        }
        int duzey = 0;
        // The paragraph's own outline level wins; otherwise its style chain decides. Levels 7..9
        // are clamped to heading 6.
        if (xmlNode* anahat = WCocuk(pPr, "outlineLvl")) {
            const int n = WSayi(anahat, 9);
            duzey = n >= 0 && n < 9 ? n + 1 : 0;
        } else if (!stil.isEmpty()) {
            duzey = StilDuzey(stil);
        }
        paragraf.BaslikDuzey = qMin(duzey, 6);

        // A list reference in the paragraph wins even when its NumId is 0, which is how a
        // paragraph switches its style's list off.
        TNumaraRef numara = NumaraRefOku(pPr);
        if (!numara.Var)
            numara = StilZinciri(stil, [](const TStil& s) {
                         return s.Numara.Var ? std::optional<TNumaraRef>(s.Numara) : std::nullopt;
                     }).value_or(TNumaraRef());
        const QString isaret = ListeIsareti(numara);
        // The mark is counted, then added as an unstyled first run, so it never takes the text's
        // bold, colour or size.
        FSayac.Karakter(isaret.size());
        paragraf.MetinEkle(TBicimliParca(), isaret);

        // Cleared for each paragraph, so DipnotOku sees only the number places found in this
        // paragraph's runs.
        FParagrafNoYerleri.clear();
        SatirIciOku(p, paragraf, 0);
        return paragraf;
    }

    void SatirIciOku(xmlNode* ust, TBicimliParagraf& paragraf, int derinlik)
    {
        // Inline content nested deeper than 32 levels is dropped without error.
        if (derinlik > 32)
            return;
        for (xmlNode* c = ust->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE)
                continue;
            // Deleted and moved-away content and the paragraph and content-control properties are
            // skipped. Everything else is entered, so runs wrapped in other elements still appear.
            if (WAdi(c, "r"))
                RunOku(c, paragraf);
            else if (WAdi(c, "pPr") || WAdi(c, "del") || WAdi(c, "moveFrom") || WAdi(c, "sdtPr"))
                continue;
            else
                SatirIciOku(c, paragraf, derinlik + 1); // hyperlinks, insertions, fields, smart tags, content controls
        }
    }

    void MetinEkle(TBicimliParagraf& paragraf, const TBicimliParca& bicim, const QString& metin)
    {
        // All run text passes through here, so the character cap counts it before it is stored.
        FSayac.Karakter(metin.size());
        paragraf.MetinEkle(bicim, metin);
    }

    void RunOku(xmlNode* r, TBicimliParagraf& paragraf)
    {
        TBicimliParca bicim;
        if (xmlNode* rPr = WCocuk(r, "rPr")) {
            // Hidden runs are dropped whole, including any footnote reference they hold.
            if (AcikKapali(WCocuk(rPr, "vanish")))
                return;
            bicim.Kalin = AcikKapali(WCocuk(rPr, "b"));
            bicim.Egik = AcikKapali(WCocuk(rPr, "i"));
            // An underline element with any value other than none, or with no value, underlines.
            if (xmlNode* u = WCocuk(rPr, "u"))
                bicim.AltCizgi = WDeger(u) != QLatin1String("none");
            bicim.Renk = RenkHexGecerli(WDeger(WCocuk(rPr, "color")));
            // sz is given in half points. Values above 3276 (1638 pt) and unset or unreadable
            // sizes leave the size unset. Example: 24 gives 12 pt, which is later written as 16
            // px.
            const int yarimPt = WSayi(WCocuk(rPr, "sz"), 0);
            if (yarimPt > 0 && yarimPt <= 3276)
                bicim.BoyutPt = yarimPt / 2.0;
        }
        for (xmlNode* c = r->children; c; c = c->next) {
            // Tabs become a single space, and child elements not listed here add nothing. A
            // footnoteReference counts only in body text: while a footnote is read ahead, FDipnot
            // is set and references are ignored.
            if (WAdi(c, "t"))
                MetinEkle(paragraf, bicim, XmlDugumMetin(c));
            else if (WAdi(c, "tab") || WAdi(c, "ptab"))
                MetinEkle(paragraf, bicim, QStringLiteral(" "));
            else if (WAdi(c, "br") || WAdi(c, "cr"))
                paragraf.SatirSonuEkle();
            else if (WAdi(c, "noBreakHyphen"))
                MetinEkle(paragraf, bicim, QString(QChar(0x2011)));
            else if (WAdi(c, "footnoteReference") && !FDipnot)
                DipnotBagla(c, paragraf);
            else if (WAdi(c, "footnoteRef") && FDipnot) {
                // Inside a footnote, footnoteRef marks where the footnote shows its own number. An
                // empty raised run is appended directly, bypassing the merge, and its index is
                // recorded for DipnotBagla to fill.
                TBicimliParca no;
                no.Ust = true;
                FParagrafNoYerleri.append(int(paragraf.Parcalar.size()));
                paragraf.Parcalar.append(no); // the number comes with the reference in the body
            }
        }
    }

    // The reference gets the next number, and the footnote waits, numbered, for the end of the story.
    void DipnotBagla(xmlNode* ref, TBicimliParagraf& paragraf)
    {
        // An id with no stored footnote adds nothing, not even a number.
        const auto dipnot = FDipnotlar.constFind(XmlOzellikYerel(ref, "id"));
        if (dipnot == FDipnotlar.constEnd())
            return;
        QString no;
        // A mark of the author's own follows the reference as text and takes no number.
        const QString ozel = AsciiKucuk(Kirp(XmlOzellikYerel(ref, "customMarkFollows")));
        // Only an on value of customMarkFollows skips numbering. In that case no stays empty, so
        // the footnote's own number places stay blank and ParcaHtml writes nothing for them.
        if (ozel != u"1" && ozel != u"true" && ozel != u"on") {
            // Numbers run through the whole document in reference order. A footnote referenced
            // twice is queued twice, with two numbers.
            no = QString::number(++FDipnotNo);
            TBicimliParca isaret;
            isaret.Ust = true;
            MetinEkle(paragraf, isaret, no);
        }
        // The stored footnote is copied, so each reference fills its own number places and the
        // stored one stays unnumbered.
        QList<TBicimliParagraf> paragraflar = dipnot->Paragraflar;
        for (const auto& [p, run] : dipnot->NoYerleri)
            paragraflar[p].Parcalar[run].Metin = no;
        FBekleyenDipnotlar += paragraflar;
    }

    QString FAd;
    TCiktiSayac FSayac;
    QHash<QString, TStil> FStiller;
    bool FStilVar = false;
    QHash<int, TListe> FListeler;
    QHash<int, TListeOrnek> FListeOrnekleri;
    QHash<int, std::array<int, kDuzeySayisi>> FSayaclar;
    QHash<QString, TDipnot> FDipnotlar;
    TDipnot* FDipnot = nullptr;    // the footnote being read ahead
    QList<int> FParagrafNoYerleri; // runs of the paragraph being read that take the footnote's number
    QList<TBicimliParagraf> FBekleyenDipnotlar;
    int FDipnotNo = 0;
};

} // namespace

QList<TBicimliParagraf> TDocxHtml::Cozumle(const QString& dosya, const TArsivSinir& sinir, const TCiktiSinir& cikti)
{
    const QString ad = QFileInfo(dosya).fileName();
    const QString bozuk = AcmaNeden::Bozuk(QStringLiteral(".docx"));
    // The caps in sinir apply to every part read below. When opening fails, arsiv.Neden() supplies
    // the reason shown to the operator.
    TZipArsiv arsiv(sinir);
    if (!arsiv.Ac(dosya))
        throw THata(QStringLiteral("Docx[%1]: the file is missing or not a package.").arg(ad), arsiv.Neden());
    // The main part is found first, so a package without one is refused before any other part is
    // parsed.
    const int anaSira = arsiv.GirdiBul(QStringLiteral("word/document.xml"));
    if (anaSira < 0)
        throw THata(QStringLiteral("Docx[%1]: the package has no main document part.").arg(ad), bozuk);

    TDocxOkuyucu okuyucu(ad, cikti);
    // Reads a named part through a pointer to a member of okuyucu. A missing part counts as read,
    // so styles, lists and footnotes are optional.
    const auto parcaOku = [&](const char* parcaAd, auto oku) {
        const int sira = arsiv.GirdiBul(QLatin1String(parcaAd));
        return sira < 0 ? TXmlSonuc::Tamam : (okuyucu.*oku)(arsiv.GirdiOku(sira));
    };
    // Headings still come through the built-in style names when the style part is unreadable, and a broken
    // list part only costs the marks; the footnotes are text, so a broken footnote part refuses the file.
    if (parcaOku("word/styles.xml", &TDocxOkuyucu::StillerOku) != TXmlSonuc::Tamam)
        KorumaHataYaz(QStringLiteral("Docx[%1]: the style part is unreadable and was left out.").arg(ad));
    // The list part is read before the footnotes and the body, because paragraphs in both take
    // their list marks from it.
    if (parcaOku("word/numbering.xml", &TDocxOkuyucu::NumaralarOku) != TXmlSonuc::Tamam)
        KorumaHataYaz(QStringLiteral("Docx[%1]: the list part is unreadable and was left out.").arg(ad));
    // A too-deep or malformed part refuses the file with the operator's reason; any other result
    // passes without a message.
    const auto bildir = [&](TXmlSonuc sonuc, const QString& parca) {
        if (sonuc == TXmlSonuc::CokDerin)
            throw THata(QStringLiteral("Docx[%1]: the %2 nests deeper than %3 levels.").arg(ad, parca).arg(XmlEnDerin),
                        AcmaNeden::CokDerin(XmlEnDerin));
        if (sonuc == TXmlSonuc::Bozuk)
            throw THata(QStringLiteral("Docx[%1]: the %2 is not well-formed XML.").arg(ad, parca), bozuk);
    };
    // Footnotes are read before the body, because a reference in the body copies the footnote's
    // stored paragraphs when it is reached.
    bildir(parcaOku("word/footnotes.xml", &TDocxOkuyucu::DipnotlarOku), QStringLiteral("footnote part"));
    // The body is read last. Its paragraphs go through the same counter as the footnotes, so both
    // share one set of caps.
    bildir(okuyucu.GovdeOku(arsiv.GirdiOku(anaSira)), QStringLiteral("main document part"));
    return okuyucu.Bitir();
}

QString TDocxHtml::DosyaHtmlGetir(const QString& dosya, const TArsivSinir& sinir, const TCiktiSinir& cikti)
{
    // Parses, then writes the page. A refused file surfaces as the THata thrown by Cozumle.
    return BicimliHtmlYaz(Cozumle(dosya, sinir, cikti));
}
