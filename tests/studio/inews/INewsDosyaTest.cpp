/*
 * Checks the parsing of a story server's directory listing, of story documents and their meta tag,
 * the fault check run before a story is shown, and the stored queue list. INewsListeSatiriCoz
 * reads one listing line into a TINewsDosya and reports whether it is a story, and INewsListeCoz
 * keeps the stories in listing order. INewsHikayeCoz reads fields, meta values and body from a
 * document, with TAyar deciding whether captions are removed and the page shown in the title.
 * INewsVeriDuzelt applies the hidden-text and comment markers. INewsKuyruklar and INewsKuyrukMetin
 * read and write the semicolon-separated queue list, and each reads back what the other writes.
 */
#include <shared/settings/Ayar.h>
#include <studio/inews/INewsDosya.h>

#include <gtest/gtest.h>

namespace {

struct TSatirDurum {
    const char* ad;
    const char* satir;
    bool hikaye;
    const char* kod;
    const char* etiket;
};
// The code is the part before the first colon of a word with exactly two colons that is longer
// than 8 characters, so "a:b:c:dddddd" and a time of day are passed over. The label is that word,
// one blank and the rest of the line with leading blanks dropped, which gives a single blank when
// no such word exists. A line with f in the mode column is not a story.
const TSatirDurum kSatirlar[] = {
    {"Hikaye", "-rw-r--r-- 1 inews inews 812 2026-12-16 10:15:02 0A1B2C3D:00000004:675FF00E SPORTS WRAP", true,
     "0A1B2C3D", "0A1B2C3D:00000004:675FF00E SPORTS WRAP"},
    {"Yuzen", "-f--r--r-- 1 inews inews 812 2026-12-16 10:15:02 0A1B2C3E:00000001:675FF00F FLOATED", false, "", ""},
    // The time of day has two colons as well, but is only 8 characters long.
    {"SaatAdOlmaz", "-rw- 1 a b 10 10:15:02 X", true, "", " "},
    {"AdYok", "-rw- 1 a b 10", true, "", " "},
    {"UcKolonluKelime", "-rw- 1 a b 10 a:b:c:dddddd 0011:22:33", true, "0011", "0011:22:33 "},
    {"ArtikBosluklar", "-rw-   1  a   b 9 00FF00FF:1:2    LATE   NEWS", true, "00FF00FF", "00FF00FF:1:2 LATE   NEWS"},
};
class INewsListeSatirTest : public ::testing::TestWithParam<TSatirDurum> {};

TEST_P(INewsListeSatirTest, Ayrisir)
{
    const TSatirDurum& d = GetParam();
    TINewsDosya dosya;
    ASSERT_EQ(INewsListeSatiriCoz(QString::fromUtf8(d.satir), dosya), d.hikaye);
    if (!d.hikaye)
        return;
    // Tanim keeps the raw line unchanged.
    EXPECT_EQ(dosya.Tanim, QString::fromUtf8(d.satir));
    EXPECT_EQ(dosya.Kod, QString::fromUtf8(d.kod));
    EXPECT_EQ(dosya.Etiket, QString::fromUtf8(d.etiket));
}
INSTANTIATE_TEST_SUITE_P(, INewsListeSatirTest, ::testing::ValuesIn(kSatirlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(INewsDosyaTest, ListeSirasiKorunurYuzenAtlanir)
{
    // The middle line is of the skipped kind, so only the first and third remain, in their order;
    // Ad holds the text after the name word.
    const TINewsDosyaListe l = INewsListeCoz({QStringLiteral("-rw- 1 a b 1 2026-12-16 AAAAAAAA:1:1 ONE"),
                                              QStringLiteral("-f-- 1 a b 1 2026-12-16 BBBBBBBB:1:1 TWO"),
                                              QStringLiteral("-rw- 1 a b 1 2026-12-16 CCCCCCCC:1:1 THREE")});
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].Kod, QStringLiteral("AAAAAAAA"));
    EXPECT_EQ(l[1].Kod, QStringLiteral("CCCCCCCC"));
    EXPECT_EQ(l[1].Ad, QStringLiteral("THREE"));
}

struct TMetaDurum {
    const char* ad;
    const char* meta;
    int kelime, hiz, sure;
    bool ara, yuzen;
};
// The duration is words × 60 / rate, rounded half to even: 120 words at 180 per minute give 40 s.
// Without a rate the duration is 0. Bare break and float read as true, attribute names match in
// any case, and values that are not numbers read as 0.
const TMetaDurum kMetalar[] = {
    {"KirkSaniye", "<meta words=120 rate=180>", 120, 180, 40, false, false},
    {"YarimCifteYuvarlanir", "<meta words=1 rate=120>", 1, 120, 0, false, false}, // 0.5 s: to the even 0
    {"BirBucukIkiOlur", "<meta words=3 rate=120>", 3, 120, 2, false, false},      // 1.5 s: to the even 2
    {"HizYok", "<meta words=50 break float>", 50, 0, 0, true, true},
    {"BuyukHarfAdlar", "<meta WORDS=60 Rate=60 Float=1>", 60, 60, 60, false, true},
    {"SayiDegil", "<meta words=12x rate=>", 0, 0, 0, false, false},
};
class INewsMetaTest : public ::testing::TestWithParam<TMetaDurum> {};

TEST_P(INewsMetaTest, Okunur)
{
    const TMetaDurum& d = GetParam();
    TAyar ayar;
    const TINewsDosya h = INewsHikayeCoz(
        QStringLiteral("<nsml><head>%1<storyid> 42ab </storyid></head></nsml>").arg(QLatin1String(d.meta)), ayar);
    EXPECT_EQ(h.Veri_MetaWords, d.kelime);
    EXPECT_EQ(h.Veri_MetaRate, d.hiz);
    EXPECT_EQ(h.Veri_MetaSure, d.sure);
    EXPECT_EQ(h.Veri_MetaBreak, d.ara);
    EXPECT_EQ(h.Veri_MetaFloat, d.yuzen);
    EXPECT_EQ(h.Veri_StoryID, QStringLiteral("42ab"));
}
INSTANTIATE_TEST_SUITE_P(, INewsMetaTest, ::testing::ValuesIn(kMetalar),
                         [](const auto& i) { return std::string(i.param.ad); });

// A full document shared by the next two tests, with a title holding an entity and bold markup,
// presenter, page, shot and format fields, and a body with caption elements.
const QString kHikaye = QStringLiteral(
    "<nsml version=\"-//AVID//DTD NSML 1.0//EN\">\n<head><meta words=10 rate=180><storyid>S1</storyid></head>\n"
    "<fields><f id=title> Fire &amp; <b>rain</b> </f><f id=presenter>ANNA</f><f id=page-number>A3</f>"
    "<f id=v-shot>2S</f><f id=v-format>VO</f></fields>\n"
    "<body><p>Good evening.</p><p><cc>CAPTION ONE</cc></p><p>Part <cc>two</cc>end.</p></body>\n</nsml>");

TEST(INewsDosyaTest, AlanlarVeBetik)
{
    TAyar ayar;
    const TINewsDosya h = INewsHikayeCoz(kHikaye, ayar);
    EXPECT_EQ(h.Veri, kHikaye);
    // The title field keeps its inner markup, trimmed of outer blanks.
    EXPECT_EQ(h.Veri_Title, QStringLiteral("Fire &amp; <b>rain</b>"));
    EXPECT_EQ(h.Veri_Presenter, QStringLiteral("ANNA"));
    EXPECT_EQ(h.Veri_Sayfa, QStringLiteral("A3"));
    EXPECT_EQ(h.Veri_VShot, QStringLiteral("2S"));
    EXPECT_EQ(h.Veri_VFormat, QStringLiteral("VO"));
    // The title's markup never reaches the script; its text stays escaped.
    EXPECT_EQ(h.Veri_Body,
              QStringLiteral("<h1 id=\"\" name=\"A3\">Fire &amp; rain</h1>\r\n"
                             "<storyPresenter>ANNA</storyPresenter>\r\n"
                             "<p>Good evening.</p><p><cc>CAPTION ONE</cc></p><p>Part <cc>two</cc>end.</p>"));
}

TEST(INewsDosyaTest, AltyazilarGizlenirSayfaBasliktaGorunur)
{
    TAyar ayar;
    ayar.INews_CCGizle = true;
    ayar.Mos_BasliktaSayfaGoster = true;
    const TINewsDosya h = INewsHikayeCoz(kHikaye, ayar);
    // Removing captions drops each cc element with its text, and a paragraph left empty goes with
    // it. The page setting puts "[A3]" in a pagenum element ahead of the title.
    EXPECT_EQ(h.Veri_Body, QStringLiteral("<h1 id=\"\" name=\"A3\"><pagenum>[A3]</pagenum>Fire &amp; rain</h1>\r\n"
                                          "<storyPresenter>ANNA</storyPresenter>\r\n"
                                          "<p>Good evening.</p><p>Part end.</p>"));
}

TEST(INewsDosyaTest, BasliksizHikayeOncekineEklenir)
{
    TAyar ayar;
    ayar.Mos_BasliktaSayfaGoster = true;
    // Without a title field no heading or presenter line is made, even with the page setting on,
    // and only the paragraphs remain.
    const TINewsDosya h =
        INewsHikayeCoz(QStringLiteral("<fields><f id=page-number>7</f></fields><body><p>x</p></body>"), ayar);
    EXPECT_EQ(h.Veri_Body, QStringLiteral("<p>x</p>"));
    // Text without any tags gives an empty body and a zero duration.
    const TINewsDosya bos = INewsHikayeCoz(QStringLiteral("no markup at all"), ayar);
    EXPECT_TRUE(bos.Veri_Body.isEmpty());
    EXPECT_EQ(bos.Veri_MetaSure, 0);
}

TEST(INewsDosyaTest, VeriDuzeltYalnizGizliVeYorum)
{
    TAyar ayar;
    ayar.Mos_ParGizle = true;
    ayar.Mos_ParGizleMetinDizi = {{QStringLiteral("(("), QStringLiteral("))")}};
    ayar.Mos_ParGizleMetinAdet = 1;
    ayar.Mos_YorumAyiraclar = true;
    ayar.Mos_YorumAyiracA = QStringLiteral("[");
    ayar.Mos_YorumAyiracB = QStringLiteral("]");
    // The MOS-only steps (presenter copies, character references) are left alone.
    EXPECT_EQ(INewsVeriDuzelt(QStringLiteral("<p>a ((cut)) b [note</p><p>more] &#0091;<colf>x</colf></p>"), ayar),
              QStringLiteral("<p>a  b <pi>note</pi></p><p><pi>more</pi> &#0091;<colf>x</colf></p>"));
}

struct TKusurDurum {
    const char* ad;
    const char* metin;
    const char* neden; // empty: the story can be shown
};
// Blank-only text counts as an empty file. An opened head, fields or body without its closing tag
// is named, and a document without a body is refused. Empty fields and body are accepted.
const TKusurDurum kKusurlar[] = {
    {"Saglam", "<head><storyid>1</storyid></head><fields><f id=title>T</f></fields><body><p>x</p></body>", ""},
    {"BasliksizSaglam", "<fields></fields><body></body>", ""},
    {"Bos", " \r\n ", "empty file"},
    {"BasKapanmaz", "<head><storyid>1</storyid><fields></fields><body></body>", "no </head>"},
    {"AlanlarKapanmaz", "<fields><f id=title>T</f><body><p>x</p></body>", "no </fields>"},
    {"GovdeKapanmaz", "<fields></fields><body><p>x</p>", "no </body>"},
    {"GovdeYok", "<fields><f id=title>T</f></fields>", "no body"},
};
class INewsKusurTest : public ::testing::TestWithParam<TKusurDurum> {};

TEST_P(INewsKusurTest, NedenSoylenir)
{
    EXPECT_EQ(INewsHikayeKusur(QString::fromUtf8(GetParam().metin)), QString::fromUtf8(GetParam().neden));
}
INSTANTIATE_TEST_SUITE_P(, INewsKusurTest, ::testing::ValuesIn(kKusurlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// The stored queue list and the settings dialog's lines are read by one routine: blanks around a name are no part
// of it, and the stored form reads back as it was written.
struct TKuyrukDurum {
    const char* ad;
    const char* liste;
    QStringList kuyruklar;
    const char* metin;
};
// Names are split on semicolons and line breaks, trimmed of blanks and tabs, and empty pieces are
// dropped. The written form ends each name with a semicolon, so "/A/.RUNDOWN" is stored as
// "/A/.RUNDOWN;".
const TKuyrukDurum kKuyrukDurumlar[] = {
    {"Bos", "", {}, ""},
    {"Saklanan", "/A/.RUNDOWN;/B B/.RUNDOWN;", {"/A/.RUNDOWN", "/B B/.RUNDOWN"}, "/A/.RUNDOWN;/B B/.RUNDOWN;"},
    {"SonNoktaliVirgulsuz", "/A/.RUNDOWN", {"/A/.RUNDOWN"}, "/A/.RUNDOWN;"},
    {"BosluklarKirpilir", " /.QUEUE ;\t/B/.RUNDOWN\t;", {"/.QUEUE", "/B/.RUNDOWN"}, "/.QUEUE;/B/.RUNDOWN;"},
    {"DiyalogSatirlari", "  /A \r\n\n/B\n   \n", {"/A", "/B"}, "/A;/B;"},
    {"BosParcalar", ";;  ;", {}, ""},
};
class INewsKuyrukTest : public ::testing::TestWithParam<TKuyrukDurum> {};

TEST_P(INewsKuyrukTest, OkunurVeSaklanir)
{
    const TKuyrukDurum& d = GetParam();
    const QStringList kuyruklar = INewsKuyruklar(QString::fromUtf8(d.liste));
    EXPECT_EQ(kuyruklar, d.kuyruklar);
    EXPECT_EQ(INewsKuyrukMetin(kuyruklar), QString::fromUtf8(d.metin));
    // Reading the written form back gives the same list.
    EXPECT_EQ(INewsKuyruklar(INewsKuyrukMetin(kuyruklar)), kuyruklar);
}
INSTANTIATE_TEST_SUITE_P(, INewsKuyrukTest, ::testing::ValuesIn(kKuyrukDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace
