/*
 * Fixes the behaviour of the string, number, path and file-listing helpers from GenelYardimci
 * through table-driven GoogleTest cases, each table row naming one edge case. Positions in these
 * helpers are 1-based with 0 for not found. The tables pin that convention down for Konum,
 * SonKonumBul, AraKonumBul and the marker functions built beside it. Functions that fill a list
 * differ on whether they clear it first, so several tests seed the list with 'eski' or 'once' to
 * show which do. File listing runs against a small tree that DosyaListeTest builds in a scratch
 * directory before each test.
 */
#include <shared/text/GenelYardimci.h>

#include <tests/support/GeciciOrtam.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <limits>

namespace {
// M turns UTF-8 literals, including Turkish letters, into QString, and Ad turns a row's ad into a
// test-name suffix.
QString M(const char* s)
{
    return QString::fromUtf8(s);
}
std::string Ad(const char* s)
{
    return std::string(s);
}
} // namespace

// ---- Basics

TEST(GenelYardimciTest, KirpYalnizKontrolVeBosluk)
{
    // Trimming drops control characters as well as spaces, tabs and line breaks, as \x01 shows; an
    // all-blank input becomes an empty string.
    EXPECT_EQ(Kirp(M(" \t\r\n a b \x01")), M("a b"));
    EXPECT_EQ(Kirp(QString(QChar(0x00A0)) + M("x")), QString(QChar(0x00A0)) + M("x")); // no-break space stays
    EXPECT_EQ(KirpSol(M("  a ")), M("a "));
    EXPECT_EQ(KirpSag(M("  a ")), M("  a"));
    EXPECT_EQ(Kirp(M("   ")), QString());
}

struct TYuvarla {
    double deger;
    qint64 sonuc;
};
class YuvarlaCiftTest : public ::testing::TestWithParam<TYuvarla> {};
// Halves go to the nearest even integer in both directions: 0.5 gives 0, 1.5 gives 2, 2.5 gives 2
// and -2.5 gives -2. Values off the half, like 2.4999 or -7.6, round normally.
TEST_P(YuvarlaCiftTest, YarimCifteGider)
{
    EXPECT_EQ(YuvarlaCift(GetParam().deger), GetParam().sonuc) << GetParam().deger;
}
INSTANTIATE_TEST_SUITE_P(, YuvarlaCiftTest,
                         ::testing::Values(TYuvarla{0.5, 0}, TYuvarla{1.5, 2}, TYuvarla{2.5, 2}, TYuvarla{-0.5, 0},
                                           TYuvarla{-1.5, -2}, TYuvarla{-2.5, -2}, TYuvarla{2.4999, 2},
                                           TYuvarla{2.5001, 3}, TYuvarla{-7.6, -8}, TYuvarla{0.0, 0}));

struct TTamSayi {
    const char* ad;
    const char* metin;
    bool okunur;
    qint32 deger;
};
// TamSayiOkuKati accepts an optional sign, leading spaces only, and hex with a $ or 0x prefix. Hex
// fills all 32 bits, so $FFFFFFFF reads as -1, while $100000000 and decimal 2147483648 overflow
// and are refused.
const TTamSayi kTamSayilar[] = {
    {"Sifir", "0", true, 0},
    {"Arti", "+12", true, 12},
    {"Eksi", "-12", true, -12},
    {"OndeBosluk", "  42", true, 42},
    {"SondaBosluk", "42 ", false, 0},
    {"SondaCop", "42a", false, 0},
    {"Bos", "", false, 0},
    {"YalnizIsaret", "-", false, 0},
    {"EnBuyuk", "2147483647", true, 2147483647},
    {"EnKucuk", "-2147483648", true, std::numeric_limits<qint32>::min()},
    {"Tasma", "2147483648", false, 0},
    {"EksiTasma", "-2147483649", false, 0},
    {"CokBuyuk", "99999999999999999999", false, 0},
    {"DolarHex", "$1F", true, 31},
    {"OxHex", "0x1f", true, 31},
    {"EksiHex", "-$10", true, -16},
    {"HexTumBitler", "$FFFFFFFF", true, -1},
    {"HexTasma", "$100000000", false, 0},
    {"HexRakamsiz", "0x", false, 0},
    {"OndalikHexHarf", "1F", false, 0},
    {"Ondalik", "1.5", false, 0},
    {"Sekme", "\t1", false, 0},
};
class TamSayiOkuTest : public ::testing::TestWithParam<TTamSayi> {};
TEST_P(TamSayiOkuTest, KatiVeGevsek)
{
    const TTamSayi& d = GetParam();
    // sonuc is compared only when the parse succeeds.
    qint32 sonuc = 777;
    EXPECT_EQ(TamSayiOkuKati(M(d.metin), sonuc), d.okunur);
    if (d.okunur) {
        EXPECT_EQ(sonuc, d.deger);
    }
    // TamSayiOku returns the given default, here -99, exactly where the strict parse fails.
    EXPECT_EQ(TamSayiOku(M(d.metin), -99), d.okunur ? d.deger : -99);
}
INSTANTIATE_TEST_SUITE_P(, TamSayiOkuTest, ::testing::ValuesIn(kTamSayilar),
                         [](const auto& i) { return Ad(i.param.ad); });

TEST(GenelYardimciTest, TamSayiOkuGevsekSifirVerir)
{
    // TamSayiOkuGevsek falls back to 0 and, unlike the strict reader, also takes the trailing
    // space in ' 15 '.
    EXPECT_EQ(TamSayiOkuGevsek(M("x")), 0);
    EXPECT_EQ(TamSayiOkuGevsek(M("")), 0);
    EXPECT_EQ(TamSayiOkuGevsek(M(" 15 ")), 15);
    EXPECT_EQ(TamSayiOkuGevsek(M("-3")), -3);
}

TEST(GenelYardimciTest, AsciiKarsilastirma)
{
    // Case folding alone does not make strings equal: lengths must match too, so a prefix never
    // does.
    EXPECT_TRUE(AsciiEsit(M("Genel_Ayar"), M("gENEL_aYAR")));
    EXPECT_FALSE(AsciiEsit(M("a"), M("ab")));
    // Only A..Z fold: Turkish dotted/dotless I and accented letters stay distinct.
    EXPECT_FALSE(AsciiEsit(M("İ"), M("i")));
    EXPECT_FALSE(AsciiEsit(M("ı"), M("I")));
    EXPECT_FALSE(AsciiEsit(M("Ç"), M("ç")));
    // AsciiKucuk and AsciiBuyuk change only ASCII letters, leaving Ç, İ and ı as they were.
    EXPECT_EQ(AsciiKucuk(M("ABÇİz")), M("abÇİz"));
    EXPECT_EQ(AsciiBuyuk(M("abçız")), M("ABçıZ"));
}

TEST(GenelYardimciTest, Konum)
{
    // Konum gives the 1-based index of the first match at or after the start. 'b' in 'abcb' is 2,
    // from 3 it is 4, from 5 past the end it is 0, and a start of 0 behaves like 1.
    EXPECT_EQ(Konum(M("b"), M("abcb")), 2);
    EXPECT_EQ(Konum(M("b"), M("abcb"), 3), 4);
    EXPECT_EQ(Konum(M("b"), M("abcb"), 5), 0);
    // An empty needle never matches.
    EXPECT_EQ(Konum(M(""), M("abc")), 0);
    EXPECT_EQ(Konum(M("x"), M("abc")), 0);
    EXPECT_EQ(Konum(M("B"), M("abc")), 0); // exact case
    EXPECT_EQ(Konum(M("a"), M("abc"), 0), 1);
}

// ---- Splitting and joining

TEST(GenelYardimciTest, MetinParcaAl)
{
    // With true the returned part and its separator are cut from kaynak; with false kaynak stays
    // as it was.
    QString kaynak = M("a:b:c");
    EXPECT_EQ(MetinParcaAl(kaynak, M(":"), true), M("a"));
    EXPECT_EQ(kaynak, M("b:c"));
    EXPECT_EQ(MetinParcaAl(kaynak, M(":"), false), M("b"));
    EXPECT_EQ(kaynak, M("b:c"));

    kaynak = M("abc");
    // No separator found: the whole text is returned and, when cutting, kaynak becomes empty.
    EXPECT_EQ(MetinParcaAl(kaynak, M(":"), true), M("abc"));
    EXPECT_TRUE(kaynak.isEmpty());

    kaynak = M("a\tb");
    EXPECT_EQ(MetinParcaAl(kaynak, QString(), true), M("a\tb")); // empty separator: not found
    EXPECT_TRUE(kaynak.isEmpty());

    // A trailing separator leaves nothing behind, so two calls consume 'k<>v<>' completely.
    kaynak = M("k<>v<>");
    EXPECT_EQ(MetinParcaAl(kaynak, M("<>"), true), M("k"));
    EXPECT_EQ(MetinParcaAl(kaynak, M("<>"), true), M("v"));
    EXPECT_TRUE(kaynak.isEmpty());
}

struct TBol {
    const char* ad;
    const char* metin;
    const char* ayirac;
    QStringList beklenen;
};
// MetinBol drops one trailing empty piece but keeps leading and inner ones: 'a,' gives {a}, ',a'
// gives {'', a}, ',' alone gives one empty piece. An empty separator leaves the text whole, and
// empty text gives no pieces.
const TBol kBolmeler[] = {
    {"Bos", "", ",", {}},
    {"Tek", "abc", ",", {"abc"}},
    {"Cift", "a,,b", ",", {"a", "", "b"}},
    {"SondaAyirac", "a,", ",", {"a"}},
    {"BastaAyirac", ",a", ",", {"", "a"}},
    {"BosAyirac", "a,b", "", {"a,b"}},
    {"UzunAyirac", "a::b::", "::", {"a", "b"}},
    {"YalnizAyirac", ",", ",", {""}},
};
class MetinBolTest : public ::testing::TestWithParam<TBol> {};
TEST_P(MetinBolTest, Elemanlar)
{
    // Seeded with 'eski' to show the array is replaced, not appended to; the return value equals
    // the piece count.
    TMetinDizi dizi{M("eski")};
    const int adet = MetinBol(M(GetParam().metin), M(GetParam().ayirac), dizi);
    EXPECT_EQ(dizi, GetParam().beklenen);
    EXPECT_EQ(adet, GetParam().beklenen.size());
}
INSTANTIATE_TEST_SUITE_P(, MetinBolTest, ::testing::ValuesIn(kBolmeler), [](const auto& i) { return Ad(i.param.ad); });

TEST(GenelYardimciTest, MetinListeyeBol)
{
    QStringList liste{M("eski")};
    MetinListeyeBol(liste, QString(), u',', true);
    EXPECT_EQ(liste, QStringList{M("eski")}); // empty text: the list is not even cleared

    // Unlike MetinBol, a trailing separator here gives an empty last item, and the earlier content
    // is replaced.
    MetinListeyeBol(liste, M("a,b,"), u',', false);
    EXPECT_EQ(liste, (QStringList{M("a"), M("b"), M("")}));

    // The last argument true trims each item.
    MetinListeyeBol(liste, M(" a , b "), u',', true);
    EXPECT_EQ(liste, (QStringList{M("a"), M("b")}));

    MetinListeyeBol(liste, M(" a , b "), u',', false);
    EXPECT_EQ(liste, (QStringList{M(" a "), M(" b ")}));

    MetinListeyeBol(liste, M("abc"), u',', false);
    EXPECT_EQ(liste, QStringList{M("abc")});
}

TEST(GenelYardimciTest, DiziBirlestir)
{
    // Each item is followed by the separator, the last one included, so {a, b} gives 'a,b,' and a
    // single empty item gives just the separator.
    EXPECT_EQ(DiziBirlestir({}, M(",")), QString());
    EXPECT_EQ(DiziBirlestir({M("a"), M("b")}, M(",")), M("a,b,"));
    EXPECT_EQ(DiziBirlestir({M("")}, M(";")), M(";"));
}

// ---- Markers

struct TKonumDurum {
    const char* ad;
    const char* metin;
    int baslangic;
    const char* bas;
    const char* son;
    bool bulunur;
    int basKonum;
    int sonKonum;
};
// basKonum is where the start marker begins and sonKonum is the last character of the end marker,
// which is searched only after the start marker ends. In 'x<a>1</a><a>2</a>' the first <a> is at 2
// and its </a> covers 6 to 9, giving 2 and 9. An empty start marker gives 1, while the end search
// still begins at baslangic, and an empty end marker gives the text length. When only the start
// marker is found, the result is false but its position stays in b.
const TKonumDurum kKonumlar[] = {
    {"Ilk", "x<a>1</a><a>2</a>", 1, "<a>", "</a>", true, 2, 9},
    {"Ikinci", "x<a>1</a><a>2</a>", 3, "<a>", "</a>", true, 10, 17},
    {"BasYok", "x<a>1</a>", 1, "<b>", "</a>", false, 0, 0},
    {"SonYok", "x<a>1", 1, "<a>", "</a>", false, 2, 0},
    {"SonBostur", "x<a>1", 1, "<a>", "", true, 2, 5},
    {"BasBostur", "ab</a>c", 1, "", "</a>", true, 1, 6},
    {"BasBosBaslangicBuyuk", "</a>b</a>c", 3, "", "</a>", true, 1, 9},
    {"IkisiBos", "abc", 2, "", "", true, 1, 3},
    {"SonBasIleCakismaz", "<a>", 1, "<a", "a>", false, 1, 0},
    {"AyniIsaret", "|x|y|", 1, "|", "|", true, 1, 3},
    {"BuyukKucukHarf", "<A>1</A>", 1, "<a>", "</a>", false, 0, 0},
};
class AraKonumBulTest : public ::testing::TestWithParam<TKonumDurum> {};
TEST_P(AraKonumBulTest, Konumlar)
{
    const TKonumDurum& d = GetParam();
    // Seeded with -5 to show both outputs are written on every path, failure included.
    int b = -5, s = -5;
    EXPECT_EQ(AraKonumBul(M(d.metin), d.baslangic, M(d.bas), M(d.son), b, s), d.bulunur);
    EXPECT_EQ(b, d.basKonum);
    EXPECT_EQ(s, d.sonKonum);
}
INSTANTIATE_TEST_SUITE_P(, AraKonumBulTest, ::testing::ValuesIn(kKonumlar),
                         [](const auto& i) { return Ad(i.param.ad); });

struct TGetir {
    const char* ad;
    const char* metin;
    int baslangic;
    const char* bas;
    const char* son;
    bool icerik;
    const char* sonuc;
};
// icerik true returns only the text between the markers, false includes both markers. A missing
// end marker gives an empty result, while an empty end marker runs to the text's end and an empty
// start marker starts at its beginning.
const TGetir kGetirler[] = {
    {"Icerik", "x<a>1</a><a>2</a>", 1, "<a>", "</a>", true, "1"},
    {"Tamami", "x<a>1</a><a>2</a>", 1, "<a>", "</a>", false, "<a>1</a>"},
    {"IkinciCift", "x<a>1</a><a>2</a>", 3, "<a>", "</a>", true, "2"},
    {"SonYok", "x<a>1", 1, "<a>", "</a>", true, ""},
    {"SonYokTamami", "x<a>1", 1, "<a>", "</a>", false, ""},
    {"BosIcerik", "<a></a>", 1, "<a>", "</a>", true, ""},
    {"SonBosIcerik", "k=v w", 1, "=", "", true, "v w"},
    {"SonBosTamami", "k=v w", 1, "=", "", false, "=v w"},
    {"BasBosIcerik", "abc;d", 1, "", ";", true, "abc"},
    {"BasBosTamami", "abc;d", 1, "", ";", false, "abc;"},
    {"Komut", "<x komut=\"AC\" param=\"1\">", 1, " komut=\"", "\"", true, "AC"},
};
class AraMetinGetirTest : public ::testing::TestWithParam<TGetir> {};
TEST_P(AraMetinGetirTest, Metin)
{
    const TGetir& d = GetParam();
    EXPECT_EQ(AraMetinGetir(M(d.metin), d.baslangic, M(d.bas), M(d.son), d.icerik), M(d.sonuc));
}
INSTANTIATE_TEST_SUITE_P(, AraMetinGetirTest, ::testing::ValuesIn(kGetirler),
                         [](const auto& i) { return Ad(i.param.ad); });

TEST(GenelYardimciTest, AraMetinleriGetir)
{
    TMetinDizi dizi{M("once")};
    // Pieces are appended after 'once'; the last <a> has no closing </a> and is not counted, so
    // three starts give 2.
    EXPECT_EQ(AraMetinleriGetir(M("x<a>1</a>y<a>2</a><a>3"), M("<a>"), M("</a>"), dizi, true), 2);
    EXPECT_EQ(dizi, (TMetinDizi{M("once"), M("1"), M("2")})); // appended, not cleared

    dizi.clear();
    EXPECT_EQ(AraMetinleriGetir(M("x<a>1</a>y<a>2</a>"), M("<a>"), M("</a>"), dizi, false), 2);
    EXPECT_EQ(dizi, (TMetinDizi{M("<a>1</a>"), M("<a>2</a>")}));

    dizi.clear();
    // With an empty start marker each piece runs from where the previous one ended to the next
    // ';', so the trailing 'c' without a ';' is not taken.
    EXPECT_EQ(AraMetinleriGetir(M("a;b;c"), QString(), M(";"), dizi, true), 2);
    EXPECT_EQ(dizi, (TMetinDizi{M("a"), M("b")}));

    dizi.clear();
    // An empty end marker takes the whole rest after the first '=' as one piece.
    EXPECT_EQ(AraMetinleriGetir(M("x=1=2"), M("="), QString(), dizi, true), 1);
    EXPECT_EQ(dizi, TMetinDizi{M("1=2")});

    dizi.clear();
    EXPECT_EQ(AraMetinleriGetir(M("abc"), QString(), QString(), dizi, true), 0); // both empty: at once
    EXPECT_TRUE(dizi.isEmpty());

    // Empty text yields nothing and leaves dizi empty.
    EXPECT_EQ(AraMetinleriGetir(QString(), M("<a>"), M("</a>"), dizi, true), 0);
}

struct TDegistir {
    const char* ad;
    const char* metin;
    int baslangic;
    const char* bas;
    const char* son;
    const char* yeni;
    bool tumu;
    bool isaretlerDahil;
    const char* sonuc;
};
// tumu selects the first pair or every pair; isaretlerDahil replaces the markers with the content
// or only what lies between them. In IcIce the first <s> pairs with the first </s>, so
// '<s><s>x</s>' is removed and the outer closing tag stays. Baslangictan starts at 2, past the
// first '<s>', so only the second pair goes. An empty marker, a missing end or empty text changes
// nothing.
const TDegistir kDegistirler[] = {
    {"IlkDahil", "a<s>x</s>b<s>y</s>c", 1, "<s>", "</s>", "", false, true, "ab<s>y</s>c"},
    {"TumuDahil", "a<s>x</s>b<s>y</s>c", 1, "<s>", "</s>", "", true, true, "abc"},
    {"IlkIcerik", "a<s>x</s>b<s>y</s>c", 1, "<s>", "</s>", "Z", false, false, "a<s>Z</s>b<s>y</s>c"},
    {"TumuIcerik", "a<s>x</s>b<s>y</s>c", 1, "<s>", "</s>", "Z", true, false, "a<s>Z</s>b<s>Z</s>c"},
    // The inserted text holds the markers again: every pair is still changed exactly once.
    {"TumuIcerikIsaretliYeni", "[a][b]", 1, "[", "]", "[x]", true, false, "[[x]][[x]]"},
    {"TumuDahilYeniDiv", "<div a=1>x<div b=2>y", 1, "<div ", ">", "<div>", true, true, "<div>x<div>y"},
    {"Baslangictan", "<s>x</s><s>y</s>", 2, "<s>", "</s>", "", true, true, "<s>x</s>"},
    {"SonYok", "a<s>x", 1, "<s>", "</s>", "", true, true, "a<s>x"},
    {"BosMetin", "", 1, "<s>", "</s>", "Z", true, true, ""},
    {"BasBos", "a</s>b", 1, "", "</s>", "Z", true, true, "a</s>b"},
    {"SonBos", "a<s>b", 1, "<s>", "", "Z", true, true, "a<s>b"},
    {"IcIce", "<s><s>x</s></s>", 1, "<s>", "</s>", "", true, true, "</s>"},
};
class AraMetinDegistirTest : public ::testing::TestWithParam<TDegistir> {};
TEST_P(AraMetinDegistirTest, Sonuc)
{
    const TDegistir& d = GetParam();
    EXPECT_EQ(AraMetinDegistir(M(d.metin), d.baslangic, M(d.bas), M(d.son), M(d.yeni), d.tumu, d.isaretlerDahil),
              M(d.sonuc));
}
INSTANTIATE_TEST_SUITE_P(, AraMetinDegistirTest, ::testing::ValuesIn(kDegistirler),
                         [](const auto& i) { return Ad(i.param.ad); });

TEST(GenelYardimciTest, SonKonumVeAdet)
{
    // SonKonumBul allows overlap: the last 'aa' in 'aaa' starts at 2. MetinAdetGetir counts
    // non-overlapping matches from the left, so 'aaa' holds one 'aa' and 'aaaa' two; an empty
    // needle counts 0.
    EXPECT_EQ(SonKonumBul(M("aa"), M("aaa")), 2);
    EXPECT_EQ(SonKonumBul(M("b"), M("abcb")), 4);
    EXPECT_EQ(SonKonumBul(M("x"), M("abc")), 0);
    EXPECT_EQ(SonKonumBul(M(""), M("abc")), 0);
    EXPECT_EQ(MetinAdetGetir(M("aaaa"), M("aa")), 2);
    EXPECT_EQ(MetinAdetGetir(M("aaa"), M("aa")), 1);
    EXPECT_EQ(MetinAdetGetir(M("abc"), M("")), 0);
    EXPECT_EQ(MetinAdetGetir(M(""), M("a")), 0);
}

// ---- Cleaning and escaping

struct TSade {
    const char* ad;
    const char* metin;
    const char* sonuc;
};
// Runs of spaces, tabs, CR and LF collapse into one space and the ends are trimmed; other control
// characters such as \x01 stay.
const TSade kSadeler[] = {
    {"Karisik", " \t a  \r\n b \t", "a b"},
    {"SondaBosluk", "a b ", "a b"},
    {"Degismez", "a b", "a b"},
    {"TekSekme", "a\tb", "a b"},
    {"Bos", "", ""},
    {"YalnizBosluk", " \r\n\t ", ""},
    {"DigerKontrolKalir", "a\x01 b", "a\x01 b"},
};
class BosluklariSadelestirTest : public ::testing::TestWithParam<TSade> {};
TEST_P(BosluklariSadelestirTest, Sonuc)
{
    EXPECT_EQ(BosluklariSadelestir(M(GetParam().metin)), M(GetParam().sonuc));
}
INSTANTIATE_TEST_SUITE_P(, BosluklariSadelestirTest, ::testing::ValuesIn(kSadeler),
                         [](const auto& i) { return Ad(i.param.ad); });

TEST(GenelYardimciTest, HtmlKodlaCozGidisDonus)
{
    // The ampersand is escaped too, so already-escaped text like '&lt;' is escaped again and
    // decoding restores it exactly.
    EXPECT_EQ(HtmlKarakterKodla(M("a<b>&c")), M("a&lt;b&gt;&amp;c"));
    EXPECT_EQ(HtmlKarakterKodla(M("&lt;")), M("&amp;lt;"));
    EXPECT_EQ(HtmlKarakterCoz(M("&amp;lt;")), M("&lt;"));
    EXPECT_EQ(HtmlKarakterCoz(M("&lt;p&gt;")), M("<p>"));
    // The round trip must also hold for malformed entities such as '&gt' without its semicolon.
    const char* const metinler[] = {"", "düz", "<>&", "&amp;", "&lt;&gt;&amp;lt;", "a&&b<<>>", "&gt&lt;;"};
    for (const char* m : metinler)
        EXPECT_EQ(HtmlKarakterCoz(HtmlKarakterKodla(M(m))), M(m)) << m;
}

TEST(GenelYardimciTest, KarakterleriDegistir)
{
    // Each of the 15 characters in the second input is replaced, while ':', '.', '-', '_', space,
    // apostrophe and non-ASCII letters in the third are kept.
    EXPECT_EQ(KarakterleriDegistir(M("a:b/c"), u'_'), M("a:b_c"));
    EXPECT_EQ(KarakterleriDegistir(M("\"*+,/;<=>?[\\]^|"), u'_'), QString(15, u'_'));
    EXPECT_EQ(KarakterleriDegistir(M("Ab 1.-_:ü'"), u'_'), M("Ab 1.-_:ü'"));
}

// ---- Files and folders

struct TAd {
    const char* ad;
    const char* yol;
    const char* uzantisiz;
    const char* sonParca;
};
// DosyaAdUzantisiz drops the folder part at '/' or '\' and then the last extension, so 'a.b.txt'
// gives 'a.b' and a dot-initial name like '.bashrc' gives empty. SonParcaGetir keeps the
// extension.
const TAd kAdlar[] = {
    {"WindowsYolu", "C:\\x\\a.b.txt", "a.b", "a.b.txt"},
    {"LinuxYolu", "/home/u/rapor.lang", "rapor", "rapor.lang"},
    {"KarisikAyirac", "C:/x\\y/a.txt", "a", "a.txt"},
    {"Surucu", "C:a.txt", "a", "C:a.txt"}, // a drive ends a file path, but SonParcaGetir cuts at slashes only
    {"IkiNokta", "/x/a:b.txt", "a:b", "a:b.txt"},
    {"UzantisizAd", "/x/Makefile", "Makefile", "Makefile"},
    {"NoktaIleBaslayan", "/x/.bashrc", "", ".bashrc"},
    {"YalnizAd", "a.b", "a", "a.b"},
    {"Adres", "http://host:80/yol/son", "son", "son"},
    {"AyiracSonda", "/x/", "", ""},
    {"Bos", "", "", ""},
};
class DosyaAdTest : public ::testing::TestWithParam<TAd> {};
TEST_P(DosyaAdTest, Parcalar)
{
    EXPECT_EQ(DosyaAdUzantisiz(M(GetParam().yol)), M(GetParam().uzantisiz));
    EXPECT_EQ(SonParcaGetir(M(GetParam().yol)), M(GetParam().sonParca));
}
INSTANTIATE_TEST_SUITE_P(, DosyaAdTest, ::testing::ValuesIn(kAdlar), [](const auto& i) { return Ad(i.param.ad); });

class DosyaListeTest : public GeciciOrtamTest {
protected:
    void SetUp() override
    {
        // K ends in a slash so names can be appended directly. The tree mixes a hidden file, a
        // read-only file, a folder named like a match, a file without extension and two nested
        // levels.
        K = Ortam.Yol(QStringLiteral("agac/"));
        DosyaYaz(K + "b.lang", "b");
        DosyaYaz(K + "A.LANG", "a");
        DosyaYaz(K + ".gizli.lang", "g");
        DosyaYaz(K + "salt.lang", "s");
        // Read bits only, no write bit, so the file counts as read-only.
        QFile::setPermissions(K + "salt.lang", QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        DosyaYaz(K + "not.txt", "n");
        DosyaYaz(K + "uzantisiz", "u");
        QDir().mkpath(K + "klasor.lang");
        DosyaYaz(K + "alt/c.lang", "c");
        DosyaYaz(K + "alt/derin/d.lang", "dd");
        DosyaYaz(K + "alt/derin/e.txt", "e");
    }
    QString K;
};

TEST_F(DosyaListeTest, ListeleOzellikSuzer)
{
    QStringList liste{M("eski")};
    // Matches are appended after 'eski' rather than replacing it.
    DosyalariListele(K + "*.lang", liste, faArsiv);
    // Archive only: no folder, no hidden, no read-only file; the mask ignores ASCII case.
    EXPECT_EQ(liste, (QStringList{M("eski"), M("A.LANG"), M("b.lang")}));

    liste.clear();
    DosyalariListele(K + "*.lang", liste, faArsiv | faGizli | faSaltOkunur);
    EXPECT_EQ(liste, (QStringList{M(".gizli.lang"), M("A.LANG"), M("b.lang"), M("salt.lang")}));

    liste.clear();
    // faDizin alone lists folders only, klasor.lang included.
    DosyalariListele(K + "*", liste, faDizin);
    EXPECT_EQ(liste, (QStringList{M("alt"), M("klasor.lang")}));

    liste.clear();
    // '*.*' also matches a name with no dot, as uzantisiz shows.
    DosyalariListele(K + "*.*", liste, faArsiv);
    EXPECT_EQ(liste, (QStringList{M("A.LANG"), M("b.lang"), M("not.txt"), M("uzantisiz")}));

    liste.clear();
    QString geriEgik = K;
    geriEgik.replace(u'/', u'\\');
    // Backslashes work as folder separators and '?' matches exactly one character.
    DosyalariListele(geriEgik + "?.lang", liste, faArsiv);
    EXPECT_EQ(liste, (QStringList{M("A.LANG"), M("b.lang")}));

    liste.clear();
    DosyalariListele(Ortam.Yol("yok/*.lang"), liste, faHepsi);
    EXPECT_TRUE(liste.isEmpty());
}

TEST_F(DosyaListeTest, TaraAltKlasorlereIner)
{
    QStringList liste;
    // Fourth argument false stays in K and lists the folder klasor.lang, hidden and read-only
    // files alongside plain ones; fifth false gives bare names.
    DosyalariTara(K, M("*.lang"), liste, false, false);
    EXPECT_EQ(liste, (QStringList{M(".gizli.lang"), M("A.LANG"), M("b.lang"), M("klasor.lang"), M("salt.lang")}));

    liste.clear();
    // Both true: full paths, K's own entries first and then those of each subfolder level by
    // level.
    DosyalariTara(K, M("*.lang"), liste, true, true);
    EXPECT_EQ(liste, (QStringList{K + ".gizli.lang", K + "A.LANG", K + "b.lang", K + "klasor.lang", K + "salt.lang",
                                  K + "alt/c.lang", K + "alt/derin/d.lang"}));

    liste = QStringList{M("eski")};
    // Recursing with '*' lists derin as a name before its contents, all appended after 'eski'.
    DosyalariTara(K + "alt/", M("*"), liste, true, false);
    EXPECT_EQ(liste, (QStringList{M("eski"), M("c.lang"), M("derin"), M("d.lang"), M("e.txt")}));
}

TEST_F(DosyaListeTest, TaraBaglantiDongusundeBiter)
{
    // derin/geri points back at alt, forming a cycle; the scan must still end and list each file
    // once.
    ASSERT_TRUE(QFile::link(K + "alt", K + "alt/derin/geri"));
    QStringList liste;
    DosyalariTara(K + "alt/", M("*.lang"), liste, true, false);
    EXPECT_EQ(liste, (QStringList{M("c.lang"), M("d.lang")}));
}

TEST_F(DosyaListeTest, DosyaBoyut)
{
    // d.lang holds 'dd', so 2 bytes; a missing file gives -1.
    EXPECT_EQ(DosyaBoyutGetir(K + "alt/derin/d.lang"), 2);
    EXPECT_EQ(DosyaBoyutGetir(K + "yok"), -1);
}

// ---- Values

TEST(GenelYardimciTest, Araliklar)
{
    // Both bounds are inclusive.
    EXPECT_TRUE(AraliktaMi(1.0, 1.0, 2.0));
    EXPECT_TRUE(AraliktaMi(2.0, 1.0, 2.0));
    EXPECT_FALSE(AraliktaMi(2.0001, 1.0, 2.0));
    // AraliktaDeger returns the value when it lies within the bounds and the given fallback
    // otherwise.
    EXPECT_EQ(AraliktaDeger(101, 0, 100, -1), -1);
    EXPECT_EQ(AraliktaDeger(-1, 0, 100, 7), 7);
    EXPECT_EQ(AraliktaDeger(0, 0, 100, -1), 0);
    EXPECT_EQ(AraliktaDeger(100, 0, 100, -1), 100);
}

TEST(GenelYardimciTest, VariantMetin)
{
    // Lists, even a string list, give empty like an invalid variant; numbers and strings convert
    // to text.
    EXPECT_EQ(VariantMetinGetir(QVariant()), QString());
    EXPECT_EQ(VariantMetinGetir(QVariant(QVariantList{1, 2})), QString());
    EXPECT_EQ(VariantMetinGetir(QVariant(QStringList{M("a")})), QString());
    EXPECT_EQ(VariantMetinGetir(QVariant(42)), M("42"));
    EXPECT_EQ(VariantMetinGetir(QVariant(M("x"))), M("x"));
}

TEST(GenelYardimciTest, RastgeleMetin)
{
    const QString alfabe = M("0123456789abcdefghijklmnoprstuvyzqwx");
    // The flags choose digits, uppercase, lowercase and symbols in that order, so digits plus
    // lowercase must draw only from alfabe.
    const QString a = RastgeleMetin(12, true, false, true, false);
    const QString b = RastgeleMetin(12, true, false, true, false);
    EXPECT_EQ(a.size(), 12);
    for (QChar c : a + b)
        EXPECT_TRUE(alfabe.contains(c)) << QString(c).toStdString();
    EXPECT_NE(a, b); // drawn in the same millisecond, still different
    // With no flag the character set is empty and so is the result, unless an explicit set such as
    // 'z' is passed.
    EXPECT_EQ(RastgeleMetin(12, false, false, false, false), QString());
    EXPECT_EQ(RastgeleMetin(5, false, false, false, false, M("z")), M("zzzzz"));
    EXPECT_EQ(RastgeleMetin(0, true, true, true, true), QString());

    const QString sembol = M("@$?+-*/\\&#%~|^_;:.,()[]{}<=>");
    EXPECT_EQ(sembol.size(), 28);
    // Uppercase with symbols: every character must come from one of those two sets.
    const QString s = RastgeleMetin(400, false, true, false, true);
    EXPECT_EQ(s.size(), 400);
    for (QChar c : s)
        EXPECT_TRUE(sembol.contains(c) || M("ABCDEFGHIJKLMNOPRSTUVYZQWX").contains(c)) << QString(c).toStdString();
}

struct TIp {
    const char* ad;
    const char* adres;
    bool gecerli;
};
// Parts must be plain decimal 0 to 255 with no sign or prefix. Leading zeros, surrounding spaces
// and one trailing dot are accepted, but three or five parts or an empty part are not.
const TIp kIpler[] = {
    {"Bosluklu", " 192.168.1.20 ", true},
    {"UcParca", "192.168.1", false},
    {"Tasma", "1.2.3.256", false},
    {"Harf", "a.b.c.d", false},
    {"Bos", "", false},
    {"SondaNokta", "10.0.0.1.", true},
    {"BesParca", "1.2.3.4.5", false},
    {"BosParca", "1..3.4", false},
    {"Isaretli", "+1.2.3.4", false},
    {"Hex", "0x1.2.3.4", false},
    {"Sinir", "0.0.0.0", true},
    {"EnBuyuk", "255.255.255.255", true},
    {"BasSifir", "010.001.0.1", true},
};
class IPv4AdresMiTest : public ::testing::TestWithParam<TIp> {};
TEST_P(IPv4AdresMiTest, Sonuc)
{
    EXPECT_EQ(IPv4AdresMi(M(GetParam().adres)), GetParam().gecerli);
}
INSTANTIATE_TEST_SUITE_P(, IPv4AdresMiTest, ::testing::ValuesIn(kIpler), [](const auto& i) { return Ad(i.param.ad); });

TEST(GenelYardimciTest, BilgisayarAdi)
{
    const QString ad = BilgisayarAdGetir();
    // The name is at most 15 characters, uppercase and without a dotted domain part.
    EXPECT_LE(ad.size(), 15);
    EXPECT_EQ(ad, ad.toUpper());
    EXPECT_FALSE(ad.contains(u'.'));
}
