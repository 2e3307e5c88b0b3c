/*
 * Exercises TKomutIsle, which parses lines of the form "WORD PARAMETER data", acts on the fake
 * target through it and TEylem, and replies through the fake output TSahteCikis. The checks cover
 * case-sensitive command words, Base64 content with and without line breaks, strict number parsing
 * that throws THata, colour and percentage parsing, navigation, broadcast and spot commands, the
 * collected status report, and the remote-status code derived from a last-heard time. Replies to a
 * request carry the sending connection. A bare DURUM reply carries a null one instead.
 */
#include <engine/command/KomutIsle.h>

#include <engine/actions/Eylem.h>
#include <shared/core/Hata.h>
#include <shared/settings/Ayar.h>
#include <tests/engine/command/SahteHedef.h>
#include <tests/support/GeciciOrtam.h>

#include <gtest/gtest.h>

namespace {

// A connection as the dispatcher sees it: an address to reply to, never dereferenced.
TKomutBaglanti* const kBaglanti = reinterpret_cast<TKomutBaglanti*>(0x1000);

// Shared fixture that sends lines as if they came from the kBaglanti connection.
class KomutIsleTest : public GeciciOrtamTest {
protected:
    // These Ayar values are global and other tests change them, so each test resets them here.
    void SetUp() override
    {
        Ayar.IsaretciGoster = false;
        Ayar.IsaretciSagda = false;
        Ayar.IsaretciMarjin = 0;
        Ayar.KontrolTersJOG = false;
    }
    void Satir(const QString& satir) { Isle.SunucuMesajIsle(satir, kBaglanti); }

    TSahteHedef Hedef;
    TSahteCikis Cikis;
    TEylem Eylem{Hedef};
    // Declared last so that Hedef, Cikis and Eylem all exist before it is built with references to
    // them.
    TKomutIsle Isle{Hedef, Eylem, Cikis};
};

TEST_F(KomutIsleTest, KucukHarfKomutYokSayilir)
{
    // A lowercase command word makes the whole line ignored: no repaint, no reply and no speed
    // change.
    Satir(QStringLiteral("icerik SIL"));
    Satir(QStringLiteral("durum"));
    Satir(QStringLiteral("Prompter HIZ 5"));
    EXPECT_EQ(Hedef.YenilemeSayisi, 0);
    EXPECT_TRUE(Cikis.Gonderilen.empty());
    EXPECT_EQ(Hedef.Hiz, 0);
    Satir(QStringLiteral("PROMPTER hiz 5")); // known word, unknown parameter: only the repaint
    EXPECT_EQ(Hedef.Hiz, 0);
    EXPECT_EQ(Hedef.YenilemeSayisi, 1);
}

TEST_F(KomutIsleTest, YalinDurumHerkese)
{
    // Produces exactly one reply, DURUM BILGI with a null connection. It also reads the CC once
    // and repaints once.
    Satir(QStringLiteral("DURUM"));
    ASSERT_EQ(Cikis.Gonderilen.size(), 1u);
    EXPECT_EQ(Cikis.Gonderilen[0].Baglanti, nullptr);
    EXPECT_EQ(Cikis.Gonderilen[0].Komut, QStringLiteral("DURUM"));
    EXPECT_EQ(Cikis.Gonderilen[0].Param, QStringLiteral("BILGI"));
    EXPECT_EQ(Hedef.CCSayisi, 1);
    EXPECT_EQ(Hedef.YenilemeSayisi, 1);
}

TEST_F(KomutIsleTest, IcerikBase64SatirKirikligi)
{
    const QString metin =
        QStringLiteral("<h1 id=\"a\">Şekerli çay</h1><p>") + QString(200, u'x') + QStringLiteral("</p>");
    // Base64Satirli breaks the encoding with CRLF. The decoder must accept both this form and the
    // unbroken form that follows.
    const QString satirli = TKomutIsle::Base64Satirli(metin.toUtf8());
    ASSERT_TRUE(satirli.contains(QStringLiteral("\r\n")));
    Satir(QStringLiteral("ICERIK YAZI ") + satirli);
    EXPECT_EQ(Hedef.Metin, metin);
    Satir(QStringLiteral("ICERIK YAZI ") + QString::fromLatin1(metin.toUtf8().toBase64()));
    EXPECT_EQ(Hedef.Metin, metin);
    // The STIL payload ends with a space, a tab and '*', and the decoded style must still be
    // exactly "p { }".
    Satir(QStringLiteral("ICERIK STIL ") + QString::fromLatin1(QByteArrayLiteral("p { }").toBase64()) +
          QStringLiteral(" \t*"));
    EXPECT_EQ(Hedef.Stil, QStringLiteral("p { }"));
}

TEST_F(KomutIsleTest, IcerikGetirSatirli)
{
    // 100 copies of 'ç' are 200 UTF-8 bytes, which encode to ceil(200/3)*4 = 268 Base64
    // characters. At 76 per line that gives 76, 76, 76 and 40.
    Hedef.Metin = QString(100, u'ç');
    Satir(QStringLiteral("ICERIK GETIR"));
    ASSERT_EQ(Cikis.Gonderilen.size(), 1u);
    const auto& c = Cikis.Gonderilen[0];
    EXPECT_EQ(c.Baglanti, kBaglanti);
    // Komut and Param together must read ICERIKYAZI, so GETIR answers with a YAZI line to the
    // asking connection.
    EXPECT_EQ(c.Komut + c.Param, QStringLiteral("ICERIKYAZI"));
    const QStringList satirlar = c.Veri.split(QStringLiteral("\r\n"));
    ASSERT_EQ(satirlar.size(), 4); // 200 bytes: 268 Base64 characters
    EXPECT_EQ(satirlar[0].size(), 76);
    EXPECT_EQ(satirlar[3].size(), 268 - 3 * 76);
    EXPECT_EQ(QString::fromUtf8(TKomutIsle::Base64Coz(c.Veri)), Hedef.Metin);
}

TEST_F(KomutIsleTest, IcerikOkumaYeriKorunur)
{
    // The reading place captured when YAZI arrives is what UYGULA later returns to, even though
    // Goreceli is cleared in between. UYGULA also re-lays the pointer once.
    Hedef.Goreceli = {QStringLiteral("h2"), 40};
    Satir(QStringLiteral("ICERIK YAZI ") + QString::fromLatin1(QByteArrayLiteral("<p/>").toBase64()));
    Hedef.Goreceli = {};
    Satir(QStringLiteral("ICERIK UYGULA"));
    EXPECT_EQ(Hedef.GidilenGoreceli, (TKomutIsle::TBaslik{QStringLiteral("h2"), 40}));
    EXPECT_EQ(Hedef.IsaretciAyarSayisi, 1);
    Satir(QStringLiteral("ICERIK SIL"));
    EXPECT_EQ(Hedef.Metin, QString());
}

struct TRenkDurum {
    const char* ad;
    const char* veri;
    quint32 renk;
};
// The colour is read as decimal into 32 bits. Unreadable and empty input give 0, -1 wraps to all
// ones, 4294967297 keeps only its low 32 bits and becomes 1, and a leading space is accepted.
const TRenkDurum kRenkler[] = {
    {"OpakSiyah", "4278190080", 0xFF000000u}, {"Okunamaz", "siyah", 0},  {"Bos", "", 0}, {"Eksi", "-1", 0xFFFFFFFFu},
    {"Ust32Atilir", "4294967297", 1},         {"Bosluklu", " 255", 255},
};
class ZeminRenkTest : public GeciciOrtamTest, public ::testing::WithParamInterface<TRenkDurum> {};
TEST_P(ZeminRenkTest, Renk)
{
    TSahteHedef hedef;
    TSahteCikis cikis;
    TEylem eylem(hedef);
    TKomutIsle isle(hedef, eylem, cikis);
    isle.SunucuMesajIsle(QStringLiteral("GORUNUM ZEMINRENK ") + QString::fromUtf8(GetParam().veri), nullptr);
    EXPECT_EQ(hedef.ZeminRenk, GetParam().renk);
}
INSTANTIATE_TEST_SUITE_P(, ZeminRenkTest, ::testing::ValuesIn(kRenkler),
                         [](const auto& i) { return std::string(i.param.ad); });

// ISARETCI 2 shows the pointer on the right, and repeating the same value does not re-lay it. 1
// moves it to the left and an unreadable value hides it, which makes 3 re-lays. MARJIN with spaces
// around 600 is limited to 500. Sending 500 again is no change, so the count stays at 4. The
// unreadable "on" gives 0 and a fifth re-lay.
TEST_F(KomutIsleTest, IsaretciDegisinceYerlesir)
{
    Satir(QStringLiteral("GORUNUM ISARETCI 2"));
    EXPECT_TRUE(Ayar.IsaretciGoster);
    EXPECT_TRUE(Ayar.IsaretciSagda);
    Satir(QStringLiteral("GORUNUM ISARETCI 2"));
    EXPECT_EQ(Hedef.IsaretciAyarSayisi, 1);
    Satir(QStringLiteral("GORUNUM ISARETCI 1"));
    EXPECT_FALSE(Ayar.IsaretciSagda);
    Satir(QStringLiteral("GORUNUM ISARETCI x"));
    EXPECT_FALSE(Ayar.IsaretciGoster);
    EXPECT_EQ(Hedef.IsaretciAyarSayisi, 3);

    Satir(QStringLiteral("GORUNUM MARJIN  600 "));
    EXPECT_EQ(Ayar.IsaretciMarjin, 500);
    Satir(QStringLiteral("GORUNUM MARJIN 500"));
    EXPECT_EQ(Hedef.IsaretciAyarSayisi, 4);
    Satir(QStringLiteral("GORUNUM MARJIN on"));
    EXPECT_EQ(Ayar.IsaretciMarjin, 0);
    EXPECT_EQ(Hedef.IsaretciAyarSayisi, 5);
}

struct TKatiDurum {
    const char* ad;
    const char* satir;
    bool hata;
    double hiz;
    double konum;
};
// Speed is clamped to ±15. Non-numeric, empty, decimal and overflowing values throw and leave the
// speed at 0. KONUM 50 expects -5500 from the fake's starting state.
const TKatiDurum kKatilar[] = {
    {"HizSinir", "PROMPTER HIZ 20", false, 15, 0},    {"HizEksiSinir", "PROMPTER HIZ -20", false, -15, 0},
    {"HizSayiDegil", "PROMPTER HIZ abc", true, 0, 0}, {"HizBos", "PROMPTER HIZ", true, 0, 0},
    {"HizOndalik", "PROMPTER HIZ 2.5", true, 0, 0},   {"HizTasma", "PROMPTER HIZ 99999999999", true, 0, 0},
    {"KonumYari", "GIT KONUM 50", false, 0, -5500},   {"KonumSayiDegil", "GIT KONUM yarim", true, 0, 0},
};
class KatiSayiTest : public GeciciOrtamTest, public ::testing::WithParamInterface<TKatiDurum> {};
TEST_P(KatiSayiTest, Sonuc)
{
    TSahteHedef hedef;
    TSahteCikis cikis;
    TEylem eylem(hedef);
    TKomutIsle isle(hedef, eylem, cikis);
    const QString satir = QString::fromUtf8(GetParam().satir);
    // EXPECT_THROW also checks that the exception is of type THata.
    if (GetParam().hata)
        EXPECT_THROW(isle.SunucuMesajIsle(satir, kBaglanti), THata);
    else
        EXPECT_NO_THROW(isle.SunucuMesajIsle(satir, kBaglanti));
    EXPECT_EQ(hedef.Hiz, GetParam().hiz);
    EXPECT_EQ(hedef.Konum, GetParam().konum);
}
INSTANTIATE_TEST_SUITE_P(, KatiSayiTest, ::testing::ValuesIn(kKatilar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(KomutIsleTest, ImlecYoksaHicbirSey)
{
    Hedef.SetPrompterHiz(5);
    Hedef.Konum = -1234;
    // With no cursor, GIT IMLEC changes nothing, not even the running speed.
    Satir(QStringLiteral("GIT IMLEC"));
    EXPECT_EQ(Hedef.Hiz, 5);
    EXPECT_TRUE(Hedef.Aktif);
    EXPECT_EQ(Hedef.Konum, -1234);

    Hedef.Imlec = 2000;
    Satir(QStringLiteral("GIT IMLEC"));
    EXPECT_EQ(Hedef.Hiz, 0);
    EXPECT_EQ(Hedef.Konum, -(2000 - 500)); // the cursor at the arrow's lower edge
}

TEST_F(KomutIsleTest, BaslikBilinmiyorsaYerindeKalir)
{
    Hedef.SetPrompterHiz(5);
    Hedef.Konum = -1234;
    // An unknown heading still stops the scroll but leaves the position where it was.
    Satir(QStringLiteral("GIT BASLIK yok"));
    EXPECT_EQ(Hedef.Hiz, 0);
    EXPECT_EQ(Hedef.Konum, -1234);
    Satir(QStringLiteral("GIT BASLIK h1"));
    EXPECT_EQ(Hedef.Konum, -700);
}

TEST_F(KomutIsleTest, TasiJogTersiyle)
{
    Ayar.KontrolTersJOG = true;
    // With KontrolTersJOG set, TASIYUKARI moves +30. Two TASIASAGI then end at -30.
    Satir(QStringLiteral("GIT TASIYUKARI"));
    EXPECT_EQ(Hedef.Konum, 30);
    Satir(QStringLiteral("GIT TASIASAGI"));
    Satir(QStringLiteral("GIT TASIASAGI"));
    EXPECT_EQ(Hedef.Konum, -30);
    Ayar.KontrolTersJOG = false;
    Satir(QStringLiteral("PROMPTER SIFIRLA"));
    EXPECT_EQ(Hedef.Konum, 0);
}

struct TGoruntuDurum {
    const char* ad;
    const char* veri;
    int yuzde;
};
// 5 is raised to 10. Empty, 0, 250, -5 and unreadable input all give 100, and the spaces around 50
// are trimmed.
const TGoruntuDurum kGoruntuler[] = {
    {"Bes", "5", 10},      {"Bos", "", 100},    {"Sifir", "0", 100},        {"Elli", " 50 ", 50},
    {"Fazla", "250", 100}, {"Eksi", "-5", 100}, {"Okunamaz", "yarim", 100},
};
class GoruntuTest : public GeciciOrtamTest, public ::testing::WithParamInterface<TGoruntuDurum> {};
TEST_P(GoruntuTest, Yuzde)
{
    TSahteHedef hedef;
    TSahteCikis cikis;
    TEylem eylem(hedef);
    TKomutIsle isle(hedef, eylem, cikis);
    hedef.GoruntuMetin = QStringLiteral("iVBOR");
    isle.SunucuMesajIsle(QStringLiteral("YAYIN GORUNTU ") + QString::fromUtf8(GetParam().veri), kBaglanti);
    ASSERT_EQ(hedef.GoruntuYuzde.size(), 1u);
    EXPECT_EQ(hedef.GoruntuYuzde[0], GetParam().yuzde);
    ASSERT_EQ(cikis.Gonderilen.size(), 1u);
    EXPECT_EQ(cikis.Gonderilen[0].Baglanti, kBaglanti);
    EXPECT_EQ(cikis.Gonderilen[0].Veri, QStringLiteral("iVBOR"));
    // The encoded image is also kept and can be read back through GoruntuKodlamaVeri.
    EXPECT_EQ(isle.GoruntuKodlamaVeri(), QStringLiteral("iVBOR"));
}
INSTANTIATE_TEST_SUITE_P(, GoruntuTest, ::testing::ValuesIn(kGoruntuler),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(KomutIsleTest, GoruntuYoksaBosYanit)
{
    // Even without an image a reply is sent, with empty data.
    Satir(QStringLiteral("YAYIN GORUNTU 50"));
    ASSERT_EQ(Cikis.Gonderilen.size(), 1u);
    EXPECT_EQ(Cikis.Gonderilen[0].Veri, QString());
}

TEST_F(KomutIsleTest, YayinVeSpot)
{
    Hedef.Monitorler = 2;
    // Every EKRANBOS 1 records BosGir. EKRANBOS 0 records BosCik only while the screen is blank.
    // MONITOR with 2 monitors records Monitor1 and goes full screen. SPOT passes its word and the
    // rest of the line through verbatim, including the double space and the unknown BILINMEZ.
    // PROGRAM KAPAT records nothing. All nine lines repaint.
    Satir(QStringLiteral("YAYIN EKRANBOS 1"));
    Satir(QStringLiteral("YAYIN EKRANBOS 1"));
    Satir(QStringLiteral("YAYIN EKRANBOS 0"));
    Satir(QStringLiteral("YAYIN EKRANBOS 0")); // hidden already: nothing
    Satir(QStringLiteral("YAYIN MONITOR"));
    Satir(QStringLiteral("SPOT YAZI Haber  saati"));
    Satir(QStringLiteral("SPOT SAYAC 00:05:00"));
    Satir(QStringLiteral("SPOT BILINMEZ x"));
    Satir(QStringLiteral("PROGRAM KAPAT"));
    EXPECT_EQ(Hedef.Cagrilar, (QStringList{QStringLiteral("BosGir"), QStringLiteral("BosGir"), QStringLiteral("BosCik"),
                                           QStringLiteral("Monitor1"), QStringLiteral("Spot:YAZI:Haber  saati"),
                                           QStringLiteral("Spot:SAYAC:00:05:00"), QStringLiteral("Spot:BILINMEZ:x")}));
    EXPECT_TRUE(Hedef.TamEkran);
    EXPECT_EQ(Hedef.YenilemeSayisi, 9);
}

TEST_F(KomutIsleTest, PrompterKomutlari)
{
    Satir(QStringLiteral("PROMPTER BASLAT"));
    EXPECT_TRUE(Hedef.Aktif);
    EXPECT_EQ(Hedef.Hiz, 1);
    // BASLADUR toggles the active state, so sending it twice restores it.
    Satir(QStringLiteral("PROMPTER BASLADUR"));
    EXPECT_FALSE(Hedef.Aktif);
    Satir(QStringLiteral("PROMPTER BASLADUR"));
    EXPECT_TRUE(Hedef.Aktif);
    Satir(QStringLiteral("PROMPTER DURDUR"));
    EXPECT_EQ(Hedef.Hiz, 0);
    Hedef.Basliklar = {100, 900};
    // With headings at 100 and 900, SONRAKI from 0 goes to -100. SON expects 1080 - 10000 on the
    // fake's default block height. ONCEKI from there goes to -900.
    Satir(QStringLiteral("GIT SONRAKI"));
    EXPECT_EQ(Hedef.Konum, -100);
    Satir(QStringLiteral("GIT SON"));
    EXPECT_EQ(Hedef.Konum, 1080 - 10000);
    Satir(QStringLiteral("GIT ONCEKI"));
    EXPECT_EQ(Hedef.Konum, -900);
    Satir(QStringLiteral("GIT BAS"));
    EXPECT_EQ(Hedef.Konum, 0);
}

TEST_F(KomutIsleTest, RaporMotordanToplanir)
{
    Hedef.SetPrompterHiz(7);
    Hedef.BlokYuk = 4000;
    Hedef.Konum = -1000;
    Hedef.Gorunen = {QStringLiteral("STORY1"), 800};
    Hedef.CC = QStringLiteral("Satır");
    Hedef.Monitor = 1;
    // The position ratio is 1000 / 4000 = 25, and the position is reported as the positive 1000.
    // The CC is Base64 of its UTF-8. There is no NDI entry and the device list is empty.
    const TDurumRapor r = Isle.DurumTopla();
    EXPECT_EQ(r.PrompterHiz, 7);
    EXPECT_EQ(r.PrompterKonumOran, 25);
    EXPECT_EQ(r.PrompterAktifHaber, QStringLiteral("STORY1"));
    EXPECT_EQ(r.YayinKayanYuk, 4000);
    EXPECT_EQ(r.YayinKayanKonum, 1000);
    EXPECT_EQ(r.Monitor, 1);
    EXPECT_EQ(r.CC, QString::fromLatin1(QStringLiteral("Satır").toUtf8().toBase64()));
    EXPECT_FALSE(r.Ndi.has_value());
    EXPECT_TRUE(r.Cihazlar.isEmpty());
}

struct TKodDurum {
    const char* ad;
    quint32 zaman;
    quint32 simdi;
    quint8 kod;
};
// A time of 0 means never heard, giving code 0. A difference under 2000 gives 2, from 2000 up to
// under 20000 gives 1, and 20000 gives 0. Unsigned subtraction wraps: from 0xFFFFFF00 to 1000 is
// 256 + 1000 = 1256, which gives 2.
const TKodDurum kKodlar[] = {
    {"HicDuyulmadi", 0, 100000, 0},       {"BirBucukSaniye", 100000, 101500, 2}, {"IkiSaniyeyeAz", 100000, 101999, 2},
    {"IkiSaniye", 100000, 102000, 1},     {"OnDokuzSaniye", 100000, 119000, 1},  {"YirmiSaniye", 100000, 120000, 0},
    {"SayacDondu", 0xFFFFFF00u, 1000, 2},
};
// KumandaDurumKodu is static and takes plain numbers, so this suite uses no temporary-environment
// fixture.
class KumandaDurumKoduTest : public ::testing::TestWithParam<TKodDurum> {};
TEST_P(KumandaDurumKoduTest, Kod)
{
    EXPECT_EQ(TKomutIsle::KumandaDurumKodu(GetParam().zaman, GetParam().simdi), GetParam().kod);
}
INSTANTIATE_TEST_SUITE_P(, KumandaDurumKoduTest, ::testing::ValuesIn(kKodlar),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace
