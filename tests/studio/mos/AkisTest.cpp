#include <studio/mos/Akis.h>
#include <studio/mos/MosAkislar.h>
#include <tests/support/GeciciOrtam.h>

#include <QDir>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

QStringList Kodlar(const TAkis& a)
{
    QStringList k;
    for (const PAkisHaber h : a.Haberler)
        k.append(h->Kod);
    return k;
}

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
    const QByteArray beklenen =
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<Rundown>\r\n"
        "  <Slug>News &lt;1&gt; &amp; more</Slug>\r\n  <RoID>RO1</RoID>\r\n  <NCS>ncs</NCS>\r\n"
        "  <MOS>studio</MOS>\r\n<StoryList> <Story>\r\n  <Title>Opening</Title>\r\n  <ID>S1</ID>\r\n"
        "  <Page>12</Page>\r\n  <Text>&lt;p&gt;a&lt;/p&gt;</Text>\r\n </Story>\r\n\r\n"
        "</StoryList>\r\n</Rundown>\r\n";
    EXPECT_EQ(DosyaOku(Ortam.Yol(QStringLiteral("0.xml"))), beklenen);

    TAkis bos;
    EXPECT_TRUE(bos.DosyaMetin().contains(QStringLiteral("<StoryList></StoryList>\r\n</Rundown>")));
}

TEST_F(AkisTest, KacisliDegerlerGeriGelir)
{
    TAkis a;
    a.AkisBaslik = QStringLiteral("A & B <live> &amp;");
    PAkisHaber h = a.HaberEkle(QStringLiteral("id<1>"), QStringLiteral("t & t"));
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
    EXPECT_FALSE(b.Haberler[0]->MetinAlindi);
}

TEST_F(AkisTest, XmlinTasiyamadigiKarakterlerYazilmaz)
{
    TAkis a;
    a.AkisBaslik = QStringLiteral("a\x01"
                                  "b\tc");
    a.HaberEkle(QStringLiteral("S1"), QString::fromUcs4(U"x\U0001F600y", 3) + QChar(0xFFFF) + QChar(0xD800));
    QListWidget liste;
    TMosAkislar akislar(liste, nullptr);
    const QString dizin = Ortam.Yol(QStringLiteral("state/"));
    QDir().mkpath(dizin);
    a.DosyaKaydet(dizin + QStringLiteral("0.xml"));
    akislar.MosAkislariYukle(dizin);
    ASSERT_EQ(akislar.Adet(), 1);
    EXPECT_EQ(akislar.Akis(0)->AkisBaslik, QStringLiteral("ab\tc"));
    EXPECT_EQ(akislar.Akis(0)->Haberler[0]->Baslik, QString::fromUcs4(U"x\U0001F600y", 3));
}

TEST_F(AkisTest, BosVeBasliksizDosyaAdiniAlir)
{
    TAkis bos;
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
    EXPECT_EQ(a.HaberBul(QStringLiteral("D")), 1);
    EXPECT_EQ(a.HaberBul(QStringLiteral("d")), -1);
    a.HaberGuncelle(QStringLiteral("D"), QStringLiteral("new"));
    EXPECT_EQ(a.Haberler[1]->Baslik, QStringLiteral("new"));
    EXPECT_EQ(a.Haberler[2]->Baslik, QStringLiteral("Title D"));
    a.HaberGuncelle(9, QStringLiteral("Z"), QStringLiteral("z"));
    EXPECT_EQ(Kodlar(a), (QStringList{"A", "D", "D"}));
}

struct TTasima {
    const char* ad;
    const char* tasinan;
    const char* hedef;
    QStringList sonuc;
};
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

TEST_F(AkisTest, OnIkiAkisSirasiylaKaydedilipGeriGelir)
{
    QListWidget liste;
    TMosAkislar akislar(liste, nullptr);
    const QString dizin = Ortam.Yol(QStringLiteral("state/"));
    DosyaYaz(dizin + QStringLiteral("foreign.xml"), "<Rundown/>");
    DosyaYaz(dizin + QStringLiteral("keep.txt"), "x");
    QStringList basliklar;
    for (int i = 0; i < 12; ++i) {
        TMosXml xml;
        xml.XmlYukle(QStringLiteral("<mos><roCreate><roID>R%1</roID><roSlug>Rundown %1</roSlug>"
                                    "<story><storyID>S%1</storyID></story></roCreate></mos>")
                         .arg(i));
        akislar.MosYonetim_OnMosMesaj(nullptr, nullptr, xml);
        basliklar.append(QStringLiteral("Rundown %1").arg(i));
    }
    akislar.MosAkislariKaydet(dizin);
    QStringList adlar = QDir(dizin).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(adlar.size(), 13); // 0..11 and the text file; the foreign state file is gone
    EXPECT_TRUE(adlar.contains(QStringLiteral("keep.txt")));
    EXPECT_FALSE(adlar.contains(QStringLiteral("foreign.xml")));

    QListWidget liste2;
    TMosAkislar geri(liste2, nullptr);
    geri.MosAkislariYukle(dizin);
    ASSERT_EQ(geri.Adet(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(liste2.item(i)->text(), basliklar[i]);
        EXPECT_EQ(geri.Akis(i)->AkisKod, QStringLiteral("R%1").arg(i));
        EXPECT_EQ(Kodlar(*geri.Akis(i)), QStringList{QStringLiteral("S%1").arg(i)});
    }
    geri.MosAkislariSil();
    EXPECT_EQ(liste2.count(), 0);
}

TEST_F(AkisTest, OkunamayanDurumDosyasiAtlanir)
{
    const QString dizin = Ortam.Yol(QStringLiteral("state/"));
    DosyaYaz(dizin + QStringLiteral("0.xml"),
             "\xEF\xBB\xBF<Rundown><Slug>Good</Slug><StoryList></StoryList></Rundown>");
    DosyaYaz(dizin + QStringLiteral("1.xml"), "<Rundown><Slug>Broken</Slug><StoryList>");
    DosyaYaz(dizin + QStringLiteral("2.xml"), QByteArray());
    QListWidget liste;
    TMosAkislar akislar(liste, nullptr);
    QStringList gunluk;
    akislar.Gunluk = [&](const QString& s) { gunluk.append(s); };
    akislar.MosAkislariYukle(dizin);
    ASSERT_EQ(akislar.Adet(), 2);
    EXPECT_EQ(liste.item(0)->text(), QStringLiteral("Good"));
    EXPECT_EQ(liste.item(1)->text(), QStringLiteral("2"));
    ASSERT_EQ(gunluk.size(), 1);
    EXPECT_TRUE(gunluk[0].contains(QStringLiteral("1.xml"))) << gunluk[0].toStdString();
    EXPECT_TRUE(gunluk[0].contains(QStringLiteral("not well-formed"))) << gunluk[0].toStdString();
}
