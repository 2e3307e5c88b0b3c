/*
 * Tests the rundown model TAkis. It checks the state file written byte for byte, escaped values
 * read back unchanged, and characters XML cannot carry dropped on the way through TDurumKume. It
 * checks the title taken from the file name, and syncing stories from a newer rundown while
 * keeping their bodies. It also checks lookup and moves by id, and the one-pass move, delete and
 * insert forms against one call per item on random lists. File tests run in the temporary folder
 * that GeciciOrtamTest provides.
 */
#include <shared/core/Hata.h>
#include <studio/akis/Akis.h>
#include <studio/akis/DurumKume.h>
#include <tests/support/GeciciOrtam.h>

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <random>

namespace {

// The story ids in list order, so a whole order can be compared in one assertion.
QStringList Kodlar(const TAkis& a)
{
    QStringList k;
    for (const PAkisHaber h : a.Haberler)
        k.append(h->Kod);
    return k;
}

// Appends one story per id, titled "Title <id>"; a repeated id gets a story of its own. Returns
// the rundown for chaining.
TAkis& Doldur(TAkis& a, const QStringList& kodlar)
{
    for (const QString& k : kodlar)
        a.HaberEkle(k, QStringLiteral("Title ") + k);
    return a;
}

class AkisTest : public GeciciOrtamTest {};

} // namespace

TEST_F(AkisTest, DurumDosyasiSatirSatir)
{
    TAkis a;
    a.AkisBaslik = QStringLiteral("News <1> & more");
    a.AkisKod = QStringLiteral("RO1");
    a.Kaynak = QStringLiteral("ncs");
    a.Hedef = QStringLiteral("studio");
    PAkisHaber h = a.HaberEkle(QStringLiteral("S1"), QStringLiteral("Opening"));
    h->Sayfa = QStringLiteral("12");
    h->Metin = QStringLiteral("<p>a</p>");
    a.DosyaKaydet(Ortam.Yol(QStringLiteral("0.xml")));
    // The whole file: a UTF-8 byte-order mark, CRLF line ends, &, < and > escaped in the slug and
    // body, and the exact spacing around each Story block.
    const QByteArray beklenen =
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<Rundown>\r\n"
        "  <Slug>News &lt;1&gt; &amp; more</Slug>\r\n  <RoID>RO1</RoID>\r\n  <NCS>ncs</NCS>\r\n"
        "  <MOS>studio</MOS>\r\n<StoryList> <Story>\r\n  <Title>Opening</Title>\r\n  <ID>S1</ID>\r\n"
        "  <Page>12</Page>\r\n  <Text>&lt;p&gt;a&lt;/p&gt;</Text>\r\n </Story>\r\n\r\n"
        "</StoryList>\r\n</Rundown>\r\n";
    EXPECT_EQ(DosyaOku(Ortam.Yol(QStringLiteral("0.xml"))), beklenen);

    // A rundown with no stories still writes an empty StoryList, directly before the closing
    // Rundown.
    TAkis bos;
    EXPECT_TRUE(bos.DosyaMetin().contains(QStringLiteral("<StoryList></StoryList>\r\n</Rundown>")));
}

TEST_F(AkisTest, KacisliDegerlerGeriGelir)
{
    TAkis a;
    a.AkisBaslik = QStringLiteral("A & B <live> &amp;");
    PAkisHaber h = a.HaberEkle(QStringLiteral("id<1>"), QStringLiteral("t & t"));
    // The body holds text shaped like the file's own closing tags plus an already-escaped entity.
    // A reader that searched raw text for tags, or unescaped twice, would cut or change it.
    h->Metin = QStringLiteral("<p>x</Text><Story></Story></StoryList>&lt;</p>");
    h->Sayfa = QStringLiteral("3 > 2");
    const QString yol = Ortam.Yol(QStringLiteral("5.xml"));
    a.DosyaKaydet(yol);
    TAkis b;
    b.DosyaYukle(yol);
    EXPECT_EQ(b.AkisBaslik, a.AkisBaslik);
    ASSERT_EQ(b.Haberler.size(), 1);
    EXPECT_EQ(b.Haberler[0]->Kod, h->Kod);
    EXPECT_EQ(b.Haberler[0]->Baslik, h->Baslik);
    EXPECT_EQ(b.Haberler[0]->Sayfa, h->Sayfa);
    EXPECT_EQ(b.Haberler[0]->Metin, h->Metin);
    // MetinAlindi comes back false after loading; the flag is not carried by the file.
    EXPECT_FALSE(b.Haberler[0]->MetinAlindi);
}

TEST_F(AkisTest, XmlinTasiyamadigiKarakterlerYazilmaz)
{
    TAkis a;
    a.AkisBaslik = QStringLiteral("a\x01"
                                  "b\tc");
    // The emoji is a valid surrogate pair and survives. The U+FFFF and the unpaired U+D800 after
    // it are dropped, leaving exactly "x😀y".
    a.HaberEkle(QStringLiteral("S1"), QString::fromUcs4(U"x\U0001F600y", 3) + QChar(0xFFFF) + QChar(0xD800));
    TDurumKume kume;
    const QString dizin = Ortam.Yol(QStringLiteral("state/"));
    QDir().mkpath(dizin);
    a.DosyaKaydet(dizin + QStringLiteral("0.xml"));
    const auto akislar = kume.Yukle(dizin);
    ASSERT_EQ(akislar.size(), 1u);
    EXPECT_EQ(akislar[0]->AkisBaslik, QStringLiteral("ab\tc"));
    EXPECT_EQ(akislar[0]->Haberler[0]->Baslik, QString::fromUcs4(U"x\U0001F600y", 3));
}

TEST_F(AkisTest, BosVeBasliksizDosyaAdiniAlir)
{
    TAkis bos;
    // An empty 7.xml takes the title "7", while a file whose Slug is empty takes the whole name
    // "7.xml".
    bos.DosyaYukle(DosyaYaz(Ortam.Yol(QStringLiteral("7.xml")), QByteArray()));
    EXPECT_EQ(bos.AkisBaslik, QStringLiteral("7"));
    EXPECT_TRUE(bos.Haberler.isEmpty());
    TAkis slugsuz;
    slugsuz.DosyaYukle(DosyaYaz(Ortam.Yol(QStringLiteral("d/7.xml")), "\xEF\xBB\xBF<Rundown><Slug></Slug></Rundown>"));
    EXPECT_EQ(slugsuz.AkisBaslik, QStringLiteral("7.xml"));
}

TEST_F(AkisTest, YenidenGelenAkisGovdeleriKorur)
{
    TAkis a;
    // The old rundown has A, B and X, each with a fetched body. The incoming one has B, A and C.
    Doldur(a, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("X")});
    a.YayinaHazir = true;
    for (PAkisHaber h : a.Haberler) {
        h->Metin = QStringLiteral("body ") + h->Kod;
        h->MetinAlindi = true;
    }
    TAkis yeni;
    yeni.AkisKod = QStringLiteral("RO");
    yeni.AkisBaslik = QStringLiteral("T");
    yeni.Tur = TAkisTur::atMos;
    Doldur(yeni, {QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")});
    // Expected result: the new order B, A, C; bodies and MetinAlindi kept for ids that match; C
    // empty; X gone. AkisKod and Tur are taken from yeni and YayinaHazir is kept. Yeni's stories
    // are moved out, leaving its list empty.
    a.AkistanBasliklariSenkronla(yeni);
    EXPECT_EQ(Kodlar(a), (QStringList{"B", "A", "C"}));
    EXPECT_EQ(a.Haberler[0]->Metin, QStringLiteral("body B"));
    EXPECT_EQ(a.Haberler[1]->Metin, QStringLiteral("body A"));
    EXPECT_TRUE(a.Haberler[1]->MetinAlindi);
    EXPECT_TRUE(a.Haberler[2]->Metin.isEmpty());
    EXPECT_FALSE(a.Haberler[2]->MetinAlindi);
    EXPECT_TRUE(a.YayinaHazir);
    EXPECT_EQ(a.AkisKod, QStringLiteral("RO"));
    EXPECT_EQ(a.Tur, TAkisTur::atMos);
    EXPECT_TRUE(yeni.Haberler.isEmpty());
}

TEST_F(AkisTest, AyniKimlikteIlkiBulunur)
{
    TAkis a;
    Doldur(a, {QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("D")});
    // The first exact, case-sensitive match wins, so "D" finds index 1 and "d" finds nothing.
    // HaberGuncelle by id likewise changes only that first D.
    EXPECT_EQ(a.HaberBul(QStringLiteral("D")), 1);
    EXPECT_EQ(a.HaberBul(QStringLiteral("d")), -1);
    a.HaberGuncelle(QStringLiteral("D"), QStringLiteral("new"));
    EXPECT_EQ(a.Haberler[1]->Baslik, QStringLiteral("new"));
    EXPECT_EQ(a.Haberler[2]->Baslik, QStringLiteral("Title D"));
    // Index 9 is past the three stories, and the list stays as it was.
    a.HaberGuncelle(9, QStringLiteral("Z"), QStringLiteral("z"));
    EXPECT_EQ(Kodlar(a), (QStringList{"A", "D", "D"}));
}

struct TTasima {
    const char* ad;
    const char* tasinan;
    const char* hedef;
    QStringList sonuc;
};
// HaberTasi puts the story before the target id. Before itself or before its own successor nothing
// changes; B before D gives A C B D; D before A goes first; a target with no story sends it to the
// end.
const TTasima kTasimalar[] = {
    {"KendiOnune", "B", "B", {"A", "B", "C", "D"}},   {"SonrakininOnune", "B", "C", {"A", "B", "C", "D"}},
    {"IkiIleri", "B", "D", {"A", "C", "B", "D"}},     {"Geri", "D", "A", {"D", "A", "B", "C"}},
    {"HedefYokSona", "A", "Q", {"B", "C", "D", "A"}},
};
class AkisTasiTest : public ::testing::TestWithParam<TTasima> {};
TEST_P(AkisTasiTest, Kural)
{
    TAkis a;
    Doldur(a, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    a.HaberTasi(a.HaberBul(QString::fromLatin1(GetParam().tasinan)), QString::fromLatin1(GetParam().hedef));
    EXPECT_EQ(Kodlar(a), GetParam().sonuc);
}
INSTANTIATE_TEST_SUITE_P(, AkisTasiTest, ::testing::ValuesIn(kTasimalar),
                         [](const auto& i) { return std::string(i.param.ad); });

// The one-pass forms leave the very stories, in the very order, that one call per id in turn leaves: short lists of
// few ids, so that repeated ids, ids of no story, a missing target and the target among the ids all come up.
TEST(AkisTopluTest, TekTekYapilanlaAyni)
{
    // A fixed seed makes every run draw the same lists, so a failure repeats.
    std::mt19937 rastgele(7);
    const auto secim = [&](int n) { return int(rastgele() % unsigned(n)); };
    const QStringList harfler{"A", "B", "C", "D", "Q"}; // no story has Q
    // Draws a list of 0 to enCok ids from the first harf letters; with harf 5 the list can hold Q,
    // which no story has.
    const auto kodlar = [&](int enCok, int harf) {
        QStringList k;
        for (int i = secim(enCok + 1); i > 0; --i)
            k.append(harfler[secim(harf)]);
        return k;
    };
    for (int tur = 0; tur < 4000; ++tur) {
        // Up to seven stories from A to D, where repeats are likely, and up to six ids from A to D
        // or Q.
        const QStringList haberler = kodlar(7, 4), idler = kodlar(6, 5);
        const QString hedef = harfler[secim(5)];
        // Each form on two copies made alike; a story's place in its copy stands for the story.
        const auto esit = [&](const TAkis& a, const TAkis& b) {
            std::vector<int> ia, ib;
            for (const PAkisHaber h : a.Haberler)
                ia.push_back(h->Baslik.toInt());
            for (const PAkisHaber h : b.Haberler)
                ib.push_back(h->Baslik.toInt());
            return ia == ib;
        };
        const auto yap = [&](TAkis& a) {
            for (int i = 0; i < haberler.size(); ++i)
                a.HaberEkle(haberler[i], QString::number(i));
        };
        TAkis tek, toplu;
        yap(tek);
        yap(toplu);
        // One move per id, each on the first story HaberBul finds; ids with no story are skipped.
        for (const QString& id : idler) {
            const int h = tek.HaberBul(id);
            if (h >= 0)
                tek.HaberTasi(h, hedef);
        }
        toplu.KodluHaberleriTasi(idler, hedef);
        ASSERT_TRUE(esit(tek, toplu)) << "move " << idler.join(',').toStdString() << " before " << hedef.toStdString()
                                      << " in " << haberler.join(',').toStdString();

        TAkis tekSil, topluSil;
        yap(tekSil);
        yap(topluSil);
        bool silindi = false;
        // The call stands before || so it runs for every id even after an earlier delete returned
        // true; HaberSil gets -1 for ids with no story.
        for (const QString& id : idler)
            silindi = tekSil.HaberSil(tekSil.HaberBul(id)) || silindi;
        // The one-pass delete must report true exactly when the single deletes removed anything.
        EXPECT_EQ(topluSil.KodluHaberleriSil(idler), silindi);
        ASSERT_TRUE(esit(tekSil, topluSil))
            << "delete " << idler.join(',').toStdString() << " in " << haberler.join(',').toStdString();

        TAkis tekEkle, topluEkle;
        yap(tekEkle);
        yap(topluEkle);
        // -1 appends. Otherwise a place from -1 to the list size is drawn, so appending, the front
        // and the end all come up.
        int yer = haberler.isEmpty() ? -1 : secim(int(haberler.size()) + 1) - 1;
        std::vector<std::unique_ptr<TAkisHaber>> yeniler;
        for (int i = 0; i < idler.size(); ++i) {
            // Each single insert goes at yer and yer then moves on, so three ids starting at 2
            // land at 2, 3 and 4; with -1 every one appends.
            tekEkle.HaberEkle(TAkisHaber::Yeni(idler[i], QString::number(100 + i)), yer < 0 ? -1 : yer++);
            yeniler.push_back(TAkisHaber::Yeni(idler[i], QString::number(100 + i)));
        }
        // The loop advanced yer by the number of ids, so subtracting that count gives back the
        // starting place for the one-pass insert.
        topluEkle.HaberlerEkle(std::move(yeniler), yer < 0 ? -1 : yer - int(idler.size()));
        ASSERT_TRUE(esit(tekEkle, topluEkle));
    }
}
