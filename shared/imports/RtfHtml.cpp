/*
 * Converts rich-text bytes into formatted paragraphs in a single forward pass, and from those into
 * HTML. TRtfOkuyucu keeps a stack of group states that each `{` copies and each `}` pops; control
 * words change the top state or route its bytes to text, a table or nowhere. Text bytes wait in a
 * buffer tagged with their code page and are decoded together when the code page or format changes
 * or a group or paragraph ends. The font, colour and style tables read early in the file are later
 * used to pick each run's code page, colour and heading level. Footnote text is read into separate
 * paragraphs and placed at the end of its story.
 */
#include <shared/imports/RtfHtml.h>

#include <shared/core/Hata.h>
#include <shared/imports/AcmaNeden.h>
#include <shared/text/GenelYardimci.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <QSet>

#include <cctype>
#include <map>
#include <memory>
#include <vector>

namespace {

// Where the bytes of the current group go: body text, nowhere, or one of the three header tables.
enum class THedef { Metin, Atla, FontTablo, RenkTablo, StilTablo };

// What a group carries: character and paragraph looks, where its text goes, and the Unicode skip count.
struct TGrupDurum {
    THedef Hedef = THedef::Metin;
    bool Kalin = false;
    bool Egik = false;
    bool AltCizgi = false;
    int RenkNo = 0;       // 0 = automatic
    int BoyutYarimPt = 0; // half points; 0 = not given (the format's 12 pt)
    // -1 means the group names no font, so the \deff font decides the code page.
    int FontNo = -1;
    int UcAtla = 1;
    THizalama Hizalama = THizalama::Yok;
    int AnahatDuzey = -1; // 0-based outline level; -1 = body text
    int StilNo = 0;
    // Hidden (\v) text writes nothing.
    bool Gizli = false;
};

// A stylesheet entry as collected: its name bytes and any explicit outline level.
struct TStilTanim {
    QByteArray Ad;
    int AnahatDuzey = -1;
};

// The symbol fonts' character set: bytes are glyph numbers, not letters of a code page.
constexpr int kSembolKodSayfa = 42;

// Turns a \fcharset number into a code page, e.g. 204 gives 1251 and 162 gives 1254. Sets not
// listed follow the document's code page.
int KodSayfaKarakterKumesi(int kume, int belgeKodSayfa)
{
    switch (kume) {
    case 2:
        return kSembolKodSayfa;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return belgeKodSayfa;
    }
}

// The decoder name for a code page. Unlisted pages become "windows-N", e.g. 1254 gives
// "windows-1254"; a name the decoder cannot use falls back in Cozucu.
QByteArray KodSayfaAd(int kodSayfa)
{
    switch (kodSayfa) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 10000:
        return "macintosh";
    case 65001:
        return "UTF-8";
    default:
        return "windows-" + QByteArray::number(kodSayfa);
    }
}

// An explicit outline level 0–8 gives heading 1–9. Otherwise the trimmed, lower-cased name
// decides: "Heading 3" gives 3, "heading 12" gives 0, title gives 1, subtitle gives 2. 0 means
// body text.
int StilDuzey(const TStilTanim& stil)
{
    if (stil.AnahatDuzey >= 0 && stil.AnahatDuzey < 9)
        return stil.AnahatDuzey + 1;
    const QString ad = AsciiKucuk(Kirp(QString::fromLatin1(stil.Ad)));
    if (ad.startsWith(QLatin1String("heading "))) {
        const int n = TamSayiOku(ad.mid(8), 0);
        return n >= 1 && n <= 9 ? n : 0;
    }
    if (ad == QLatin1String("title"))
        return 1;
    if (ad == QLatin1String("subtitle"))
        return 2;
    return 0;
}

// Destinations whose groups carry no body text. Nested groups copy the Atla target, so everything
// inside them is dropped too.
bool AtlananHedef(const QByteArray& kelime)
{
    static const QSet<QByteArray> kAtla = {"info",       "pict",
                                           "object",     "header",
                                           "headerl",    "headerr",
                                           "headerf",    "footer",
                                           "footerl",    "footerr",
                                           "footerf",    "fldinst",
                                           "listtable",  "listoverridetable",
                                           "revtbl",     "rsidtbl",
                                           "filetbl",    "xe",
                                           "tc",         "txe",
                                           "themedata",  "colorschememapping",
                                           "datastore",  "latentstyles",
                                           "pgdsctbl",   "generator",
                                           "nonshppict", "shpinst",
                                           "ftnsep",     "ftnsepc",
                                           "ftncn",      "aftnsep",
                                           "aftnsepc",   "aftncn",
                                           "bkmkstart",  "bkmkend",
                                           "author",     "operator",
                                           "title",      "subject",
                                           "keywords",   "comment",
                                           "doccomm",    "userprops",
                                           "xmlnstbl",   "mmathPr",
                                           "fchars",     "lchars",
                                           "annotation", "atnid",
                                           "atnauthor",  "template",
                                           "buptim",     "creatim",
                                           "printim",    "revtim",
                                           "pntxta",     "pntxtb",
                                           "private",    "objdata"};
    return kAtla.contains(kelime);
}

// FVeri is a reference, so the byte array must outlive the reader.
class TRtfOkuyucu {
public:
    TRtfOkuyucu(const QByteArray& veri, const TCiktiSinir& cikti) : FVeri(veri), FSayac(cikti, QStringLiteral("Rtf")) {}

    QList<TBicimliParagraf> Oku()
    {
        qsizetype bas = 0;
        while (bas < FVeri.size() &&
               (FVeri.at(bas) == ' ' || FVeri.at(bas) == '\r' || FVeri.at(bas) == '\n' || FVeri.at(bas) == '\t'))
            ++bas;
        // Leading blanks are allowed, but the data must then open with "{\rtf".
        if (!FVeri.mid(bas, 5).startsWith("{\\rtf"))
            throw THata(QStringLiteral("Rtf: the file is not a rich-text document."),
                        AcmaNeden::Bozuk(QStringLiteral(".rtf")));
        FKonum = bas;
        // The base state keeps `D()` valid before the first group and after the last.
        FYigin.push_back(TGrupDurum());
        while (FKonum < FVeri.size()) {
            const char c = FVeri.at(FKonum);
            if (c == '{') {
                ++FKonum;
                BaytBosalt();
                FAtlanacak = 0;
                // Checked before the push, so the stack never holds more than EnDerinGrup states.
                if (int(FYigin.size()) >= TRtfHtml::EnDerinGrup)
                    throw THata(QStringLiteral("Rtf: the groups nest too deep."),
                                AcmaNeden::CokDerin(TRtfHtml::EnDerinGrup));
                FYigin.push_back(FYigin.back());
            } else if (c == '}') {
                ++FKonum;
                BaytBosalt();
                FAtlanacak = 0;
                // GrupBitti runs while the closing group is still on top, so it can see that
                // group's target and depth.
                GrupBitti();
                // Once the document group closes, any trailing bytes are ignored.
                if (FYigin.size() <= 1)
                    break; // the document group has closed
                FYigin.pop_back();
            } else if (c == '\\') {
                KontrolOku();
            } else if (c == '\r' || c == '\n') {
                ++FKonum;
            } else {
                ++FKonum;
                if (FAtlanacak > 0) {
                    --FAtlanacak;
                    continue;
                }
                MetinBaytEkle(c);
            }
        }
        BaytBosalt();
        if (FDipnotDerinlik > 0)
            DipnotBitir(); // a file cut off inside a footnote keeps what it has
        if (FIcerikVar)
            ParagrafEkle();
        // Trailing empty paragraphs are dropped before the leftover footnotes are added.
        while (!FParagraflar.isEmpty() && FParagraflar.last().Bos())
            FParagraflar.removeLast();
        FParagraflar += FBekleyenDipnotlar;
        return FParagraflar;
    }

private:
    TGrupDurum& D() { return FYigin.back(); }

    void KontrolOku()
    {
        // A control word is letters (at most 32), an optional '-' and up to 10 digits, then one
        // optional space that belongs to it. "\fs24 x" gives "fs" with 24, and the text starts at
        // x.
        ++FKonum; // the backslash
        if (FKonum >= FVeri.size())
            return;
        const char c = FVeri.at(FKonum);
        if (std::isalpha(static_cast<unsigned char>(c))) {
            const qsizetype bas = FKonum;
            while (FKonum < FVeri.size() && FKonum - bas < 32 &&
                   std::isalpha(static_cast<unsigned char>(FVeri.at(FKonum))))
                ++FKonum;
            const QByteArray kelime = FVeri.mid(bas, FKonum - bas);
            bool parametreVar = false;
            qint64 parametre = 0;
            bool eksi = false;
            if (FKonum < FVeri.size() && FVeri.at(FKonum) == '-') {
                eksi = true;
                ++FKonum;
            }
            const qsizetype sayiBas = FKonum;
            while (FKonum < FVeri.size() && FKonum - sayiBas < 10 &&
                   std::isdigit(static_cast<unsigned char>(FVeri.at(FKonum)))) {
                parametre = parametre * 10 + (FVeri.at(FKonum) - '0');
                ++FKonum;
            }
            parametreVar = FKonum > sayiBas;
            if (eksi)
                parametre = -parametre;
            if (FKonum < FVeri.size() && FVeri.at(FKonum) == ' ')
                ++FKonum;
            // Ten digits fit in qint64 and are then clamped to int.
            Kelime(kelime, parametreVar, int(qBound<qint64>(qint64(INT_MIN), parametre, qint64(INT_MAX))));
            return;
        }
        ++FKonum;
        // \'hh is one raw byte in the current code page and counts as one fallback character. A
        // pair that is not hex adds nothing.
        if (c == '\'') {
            const QByteArray hex = FVeri.mid(FKonum, 2);
            FKonum += hex.size();
            bool tamam = false;
            const int bayt = hex.toInt(&tamam, 16);
            if (FAtlanacak > 0) {
                --FAtlanacak;
                return;
            }
            if (tamam)
                MetinBaytEkle(char(bayt));
            return;
        }
        if (c == '*') {
            // A destination the reader does not know must be skipped whole.
            D().Hedef = THedef::Atla;
            return;
        }
        if (FAtlanacak > 0) {
            --FAtlanacak;
            return;
        }
        switch (c) {
        case '\\':
        case '{':
        case '}':
            MetinBaytEkle(c);
            break;
        case '~':
            MetinEkle(QString(QChar(0x00A0)));
            break;
        case '_':
            MetinEkle(QString(QChar(0x2011)));
            break;
        case '\r':
        case '\n':
            // An escaped line end counts as \par.
            ParagrafBitir(true);
            break;
        case '\t':
            MetinEkle(QStringLiteral(" "));
            break;
        default:
            break; // \- optional hyphen, \: index sub-entry and the rest leave no text
        }
    }

    void Kelime(const QByteArray& k, bool parametreVar, int n)
    {
        // \bin skips n raw bytes in every destination, bounded by what is left, before any
        // fallback count.
        if (k == "bin") {
            BaytBosalt();
            FKonum += qBound<qsizetype>(qsizetype(0), qsizetype(n), FVeri.size() - FKonum);
            return;
        }
        if (FAtlanacak > 0) {
            --FAtlanacak;
            return;
        }
        // "\b" and "\b1" turn a switch on, and "\b0" turns it off.
        const bool acik = !parametreVar || n != 0;
        if (k == "fonttbl") {
            D().Hedef = THedef::FontTablo;
            return;
        }
        if (k == "colortbl") {
            D().Hedef = THedef::RenkTablo;
            FRenkR = FRenkG = FRenkB = -1;
            return;
        }
        if (k == "stylesheet") {
            D().Hedef = THedef::StilTablo;
            return;
        }
        if (k == "footnote") {
            // Only a footnote in body text outside another footnote is read. Any other footnote is
            // dropped.
            if (D().Hedef == THedef::Metin && FDipnotDerinlik == 0)
                DipnotBasla();
            else
                D().Hedef = THedef::Atla;
            return;
        }
        if (AtlananHedef(k)) {
            D().Hedef = THedef::Atla;
            return;
        }
        // In a skipped group only the words above still act.
        if (D().Hedef == THedef::Atla)
            return;
        if (k == "ansicpg") {
            if (n > 0)
                FKodSayfa = n;
            return;
        }
        if (k == "ansi") {
            FKodSayfa = 1252;
            return;
        }
        if (k == "mac") {
            FKodSayfa = 10000;
            return;
        }
        if (k == "pc") {
            FKodSayfa = 437;
            return;
        }
        if (k == "pca") {
            FKodSayfa = 850;
            return;
        }
        if (k == "uc") {
            D().UcAtla = qBound(0, n, 16);
            return;
        }
        if (k == "u") {
            BaytBosalt();
            MetinEkle(QString(QChar(char16_t(n < 0 ? n + 65536 : n))));
            FAtlanacak = D().UcAtla;
            return;
        }
        switch (D().Hedef) {
        case THedef::FontTablo:
            if (k == "f")
                FTanimFont = n;
            else if (k == "fcharset" && FTanimFont >= 0 && n >= 0 && n <= 255) // a character set is a byte
                FFontKodSayfa[FTanimFont] = -n - 1; // resolved against the document code page when used
            else if (k == "cpg" && FTanimFont >= 0 && n > 0)
                FFontKodSayfa[FTanimFont] = n;
            return;
        case THedef::RenkTablo:
            if (k == "red")
                FRenkR = qBound(0, n, 255);
            else if (k == "green")
                FRenkG = qBound(0, n, 255);
            else if (k == "blue")
                FRenkB = qBound(0, n, 255);
            return;
        case THedef::StilTablo:
            // Only paragraph styles are recorded. Character, section and table style entries set
            // -1 and StilKaydet drops them.
            if (k == "s")
                FTanimStil = n;
            else if (k == "cs" || k == "ds" || k == "ts")
                FTanimStil = -1;
            else if (k == "outlinelevel")
                FTanimStilDuzey = n;
            return;
        case THedef::Atla:
        case THedef::Metin:
            break;
        }
        // Bytes already gathered are decoded with the looks they were typed under, before this
        // word changes them.
        BaytBosalt();
        TGrupDurum& d = D();
        // par, sect and page end even an empty paragraph; row and cell end only one with text.
        if (k == "par" || k == "sect" || k == "page")
            ParagrafBitir(true);
        else if (k == "row" || k == "cell")
            ParagrafBitir(false);
        else if (k == "line")
            SatirSonu();
        else if (k == "tab")
            MetinEkle(QStringLiteral(" "));
        else if (k == "pard") {
            // \pard resets only paragraph looks, and \plain resets only character looks.
            d.Hizalama = THizalama::Yok;
            d.AnahatDuzey = -1;
            d.StilNo = 0;
        } else if (k == "plain") {
            d.Kalin = d.Egik = d.AltCizgi = d.Gizli = false;
            d.FontNo = -1;
            d.RenkNo = 0;
            d.BoyutYarimPt = 0;
        } else if (k == "b")
            d.Kalin = acik;
        else if (k == "i")
            d.Egik = acik;
        else if (k == "ul" || k == "uld" || k == "uldash" || k == "uldb" || k == "ulth" || k == "ulw" || k == "ulwave")
            d.AltCizgi = acik;
        else if (k == "ulnone")
            d.AltCizgi = false;
        else if (k == "cf")
            d.RenkNo = n;
        else if (k == "fs")
            d.BoyutYarimPt = qBound(0, n, 3276);
        else if (k == "f")
            d.FontNo = n;
        else if (k == "deff")
            FVarsayilanFont = n;
        else if (k == "v")
            d.Gizli = acik;
        else if (k == "ql")
            d.Hizalama = THizalama::Sol;
        else if (k == "qc")
            d.Hizalama = THizalama::Orta;
        else if (k == "qr")
            d.Hizalama = THizalama::Sag;
        else if (k == "qj" || k == "qd")
            d.Hizalama = THizalama::IkiYana;
        else if (k == "outlinelevel")
            d.AnahatDuzey = n;
        else if (k == "s")
            d.StilNo = n;
        else if (k == "emdash")
            MetinEkle(QString(QChar(0x2014)));
        else if (k == "endash")
            MetinEkle(QString(QChar(0x2013)));
        else if (k == "lquote")
            MetinEkle(QString(QChar(0x2018)));
        else if (k == "rquote")
            MetinEkle(QString(QChar(0x2019)));
        else if (k == "ldblquote")
            MetinEkle(QString(QChar(0x201C)));
        else if (k == "rdblquote")
            MetinEkle(QString(QChar(0x201D)));
        else if (k == "bullet")
            MetinEkle(QString(QChar(0x2022)));
        else if (k == "chftn")
            DipnotNoEkle();
        else if (k == "emspace" || k == "enspace" || k == "qmspace")
            MetinEkle(QStringLiteral(" "));
    }

    void MetinBaytEkle(char c)
    {
        switch (D().Hedef) {
        case THedef::Atla:
            return;
        case THedef::RenkTablo:
            if (c == ';') {
                // ';' ends a colour entry. An entry with no components stays empty (automatic), so
                // "\red255\green0\blue0;" gives "#ff0000" and a bare ";" gives "".
                FRenkler.append(FRenkR < 0 && FRenkG < 0 && FRenkB < 0
                                    ? QString()
                                    : QStringLiteral("#%1%2%3")
                                          .arg(qMax(FRenkR, 0), 2, 16, QLatin1Char('0'))
                                          .arg(qMax(FRenkG, 0), 2, 16, QLatin1Char('0'))
                                          .arg(qMax(FRenkB, 0), 2, 16, QLatin1Char('0')));
                FRenkR = FRenkG = FRenkB = -1;
            }
            return;
        case THedef::StilTablo:
            if (c == ';')
                StilKaydet();
            else if (FTanimStilAd.size() < 256)
                FTanimStilAd.append(c);
            return;
        case THedef::FontTablo:
            return;
        case THedef::Metin:
            break;
        }
        // A change of code page flushes first, so each buffer is decoded with one decoder.
        if (FBaytKodSayfa != EtkinKodSayfa())
            BaytBosalt();
        FBaytKodSayfa = EtkinKodSayfa();
        FBaytlar.append(c);
    }

    void StilKaydet()
    {
        // A repeated style number overwrites the earlier entry. After each entry the number
        // returns to 0, so an entry without \s defines style 0.
        if (FTanimStil >= 0) {
            TStilTanim& stil = FStiller[FTanimStil];
            stil.Ad = FTanimStilAd;
            stil.AnahatDuzey = FTanimStilDuzey;
        }
        FTanimStil = 0;
        FTanimStilDuzey = -1;
        FTanimStilAd.clear();
    }

    void GrupBitti()
    {
        const THedef hedef = D().Hedef;
        const THedef ust = FYigin.size() > 1 ? FYigin[FYigin.size() - 2].Hedef : THedef::Metin;
        // An entry in its own group may end without ';'. It is saved here if it got a name.
        if (hedef == THedef::StilTablo && ust == THedef::StilTablo && !FTanimStilAd.isEmpty())
            StilKaydet();
        if (hedef == THedef::FontTablo)
            FTanimFont = -1;
        // The footnote ends when the group it started in closes, which is when the stack size
        // equals the recorded depth.
        if (FDipnotDerinlik > 0 && int(FYigin.size()) == FDipnotDerinlik)
            DipnotBitir();
    }

    // A footnote's text is read into paragraphs of its own, and the paragraph it interrupts goes on after it.
    void DipnotBasla()
    {
        BaytBosalt();
        // The stack size at \footnote marks the group whose closing ends the footnote.
        FDipnotDerinlik = int(FYigin.size());
        ++FDipnotNo;
        // The interrupted paragraph and its content flag are kept aside and restored by
        // DipnotBitir.
        FDipnotOnceki = std::move(FParagraf);
        FDipnotOncekiIcerik = FIcerikVar;
        FParagraf = TBicimliParagraf();
        FIcerikVar = false;
    }

    // The footnote waits for the end of its story.
    void DipnotBitir()
    {
        BaytBosalt();
        if (FIcerikVar)
            ParagrafEkle();
        while (!FDipnotParagraflar.isEmpty() && FDipnotParagraflar.last().Bos())
            FDipnotParagraflar.removeLast();
        // Footnote paragraphs join the queue that ParagrafEkle empties at the next level-1
        // heading, or that Oku adds at the end.
        FBekleyenDipnotlar += FDipnotParagraflar;
        FDipnotParagraflar.clear();
        FDipnotDerinlik = 0;
        FParagraf = std::move(FDipnotOnceki);
        FIcerikVar = FDipnotOncekiIcerik;
    }

    // The automatic number: in the text it comes before its footnote, in the footnote it is the footnote's own.
    void DipnotNoEkle()
    {
        BaytBosalt();
        if (D().Hedef != THedef::Metin || D().Gizli)
            return;
        TBicimliParca no = Bicim();
        no.Ust = true;
        // In the body the footnote group has not begun yet, so the number is the next one. The
        // first \chftn in text gives "1", \footnote then raises FDipnotNo to 1, and the \chftn
        // inside the footnote also gives "1".
        const QString metin = QString::number(FDipnotDerinlik > 0 ? FDipnotNo : FDipnotNo + 1);
        FSayac.Karakter(metin.size());
        FParagraf.MetinEkle(no, metin);
        FIcerikVar = true;
    }

    int EtkinKodSayfa() const
    {
        // The group's font, else the \deff font. A font without an entry follows the document code
        // page.
        const int font = FYigin.back().FontNo >= 0 ? FYigin.back().FontNo : FVarsayilanFont;
        const auto bul = FFontKodSayfa.find(font);
        if (bul == FFontKodSayfa.end())
            return FKodSayfa;
        return bul->second > 0 ? bul->second : KodSayfaKarakterKumesi(-bul->second - 1, FKodSayfa);
    }

    // Bullets of lists are written in symbol fonts; the script shows them in its own.
    static QString SembolCoz(const QByteArray& baytlar)
    {
        QString s;
        for (const char b : baytlar) {
            switch (static_cast<unsigned char>(b)) {
            case 0xB7:
                s += QChar(0x2022);
                break;
            case 0xA7:
                s += QChar(0x25AA);
                break;
            case 0xD8:
                s += QChar(0x27A2);
                break;
            case 0xFC:
                s += QChar(0x2713);
                break;
            default:
                s += QChar(char16_t(static_cast<unsigned char>(b)));
                break;
            }
        }
        return s;
    }

    // Decoders are cached per code page and kept in the map for the reader's life. If a code
    // page's name is unusable, windows-1252 is used, then Latin-1.
    QStringDecoder& Cozucu(int kodSayfa)
    {
        auto bul = FCozuculer.find(kodSayfa);
        if (bul != FCozuculer.end())
            return *bul->second;
        auto cozucu =
            std::make_unique<QStringDecoder>(KodSayfaAd(kodSayfa).constData(), QStringConverter::Flag::Stateless);
        if (!cozucu->isValid())
            cozucu = std::make_unique<QStringDecoder>("windows-1252", QStringConverter::Flag::Stateless);
        if (!cozucu->isValid())
            cozucu = std::make_unique<QStringDecoder>(QStringConverter::Latin1, QStringConverter::Flag::Stateless);
        return *FCozuculer.emplace(kodSayfa, std::move(cozucu)).first->second;
    }

    void BaytBosalt()
    {
        if (FBaytlar.isEmpty())
            return;
        // Decoding the whole buffer at once keeps multi-byte characters written as separate \'
        // escapes together.
        const QString metin =
            FBaytKodSayfa == kSembolKodSayfa ? SembolCoz(FBaytlar) : QString(Cozucu(FBaytKodSayfa).decode(FBaytlar));
        FBaytlar.clear();
        MetinYaz(metin);
    }

    TBicimliParca Bicim() const
    {
        const TGrupDurum& d = FYigin.back();
        TBicimliParca p;
        p.Kalin = d.Kalin;
        p.Egik = d.Egik;
        p.AltCizgi = d.AltCizgi;
        // Colour 0 and numbers outside the table give no colour.
        if (d.RenkNo > 0 && d.RenkNo < FRenkler.size())
            p.Renk = FRenkler.at(d.RenkNo);
        // 24 half points give 12.0 pt.
        p.BoyutPt = d.BoyutYarimPt / 2.0; // 0 stays "not given"
        return p;
    }

    // Bytes still waiting for their code page come first.
    void MetinEkle(const QString& metin)
    {
        BaytBosalt();
        MetinYaz(metin);
    }

    void MetinYaz(const QString& metin)
    {
        // Text in hidden runs, in non-text destinations or empty is dropped before it is counted.
        if (D().Hedef != THedef::Metin || D().Gizli || metin.isEmpty())
            return;
        FSayac.Karakter(metin.size());
        FParagraf.MetinEkle(Bicim(), metin);
        FIcerikVar = true;
    }

    void SatirSonu()
    {
        BaytBosalt();
        if (D().Hedef != THedef::Metin)
            return;
        FParagraf.SatirSonuEkle();
        FIcerikVar = true;
    }

    // bosDahil: a paragraph mark ends even an empty paragraph; a table cell or row end only one with text.
    void ParagrafBitir(bool bosDahil)
    {
        if (D().Hedef != THedef::Metin || (!bosDahil && !FIcerikVar))
            return;
        ParagrafEkle();
    }

    void ParagrafEkle()
    {
        BaytBosalt();
        // Paragraph looks in force at the paragraph mark belong to the paragraph it ends.
        const TGrupDurum& d = FYigin.back();
        // An explicit outline level wins over the style's level. \outlinelevel0 gives 1, and a
        // style named "heading 8" gives 8, capped to 6.
        int duzey = 0;
        if (d.AnahatDuzey >= 0 && d.AnahatDuzey < 9)
            duzey = d.AnahatDuzey + 1;
        else if (const auto stil = FStiller.find(d.StilNo); stil != FStiller.end())
            duzey = StilDuzey(stil->second);
        FParagraf.BaslikDuzey = FDipnotDerinlik > 0 ? 0 : qMin(duzey, 6); // a footnote starts no story
        FParagraf.Hizalama = d.Hizalama;
        FSayac.Paragraf();
        if (FDipnotDerinlik > 0) {
            FDipnotParagraflar.append(std::move(FParagraf));
        } else {
            // A story's footnotes come at its end, before the next story's heading.
            if (FParagraf.BaslikDuzey == 1) {
                FParagraflar += FBekleyenDipnotlar;
                FBekleyenDipnotlar.clear();
            }
            FParagraflar.append(std::move(FParagraf));
        }
        FParagraf = TBicimliParagraf();
        FIcerikVar = false;
    }

    const QByteArray& FVeri;
    qsizetype FKonum = 0;
    std::vector<TGrupDurum> FYigin;
    int FAtlanacak = 0;
    int FKodSayfa = 1252;
    QByteArray FBaytlar;
    // The code page of the bytes waiting in FBaytlar.
    int FBaytKodSayfa = 1252;
    std::map<int, std::unique_ptr<QStringDecoder>> FCozuculer;
    std::map<int, int> FFontKodSayfa; // > 0 code page, < 0 character set as -(set + 1)
    int FTanimFont = -1;
    int FVarsayilanFont = -1;
    QStringList FRenkler;
    int FRenkR = -1, FRenkG = -1, FRenkB = -1;
    std::map<int, TStilTanim> FStiller;
    int FTanimStil = 0;
    int FTanimStilDuzey = -1;
    QByteArray FTanimStilAd;
    TBicimliParagraf FParagraf;
    bool FIcerikVar = false;
    QList<TBicimliParagraf> FParagraflar;
    TCiktiSayac FSayac;
    int FDipnotDerinlik = 0; // the footnote group's level while its text is read; 0 = in the body
    int FDipnotNo = 0;
    TBicimliParagraf FDipnotOnceki;
    bool FDipnotOncekiIcerik = false;
    QList<TBicimliParagraf> FDipnotParagraflar;
    QList<TBicimliParagraf> FBekleyenDipnotlar;
};

} // namespace

QList<TBicimliParagraf> TRtfHtml::Cozumle(const QByteArray& rtf, const TCiktiSinir& cikti)
{
    // The reader is a temporary that lives until Oku returns, so `rtf` outlives it.
    return TRtfOkuyucu(rtf, cikti).Oku();
}

QString TRtfHtml::HtmlGetir(const QByteArray& rtf, const TCiktiSinir& cikti)
{
    return BicimliHtmlYaz(Cozumle(rtf, cikti));
}

QString TRtfHtml::DosyaHtmlGetir(const QString& dosya, const TCiktiSinir& cikti)
{
    QFile f(dosya);
    // Only the file name goes into the message, not the full path.
    if (!f.open(QIODevice::ReadOnly))
        throw THata(QStringLiteral("Rtf[%1]: the file cannot be read.").arg(QFileInfo(dosya).fileName()));
    return HtmlGetir(f.readAll(), cikti);
}
