/*
 * Tests the spot layer, a box that shows a countdown (SAYAC), the clock (SAAT), the date (TARIH)
 * or free text (YAZI), and that AL removes. Commands go in through SunucuKomutIsle_Spot. Time
 * moves through a fake counter together with an injected "now", and SpotSaatTimer or KaydirmaAdimi
 * are called by hand in place of the timer. Besleme counts how often the layer feeds the outputs,
 * which happens only while the speed is zero. The last tests draw the box onto a 1920x1080 frame
 * and check YayinGoruntuKodla, which scales a frame by a percent and returns base64 PNG.
 */
#include <engine/picture/SpotKatman.h>
#include <engine/picture/YayinGoruntu.h>
#include <shared/core/Hata.h>
#include <shared/core/SayacSahte.h>
#include <tests/support/GeciciOrtam.h>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

class SpotTest : public GeciciOrtamTest {
protected:
    // Hiz and Simdi are read through lambdas on each use, so later changes take effect. Yerel is
    // copied when the layer is built, so a locale must be set before the first Spot() call.
    TSpotKatman& Spot()
    {
        if (!FSpot) {
            TSpotKatman::TBaglam b;
            b.Sayac = &Sayac;
            b.Hiz = [this] { return Hiz; };
            b.CikislariVer = [this] { ++Besleme; };
            b.Simdi = [this] { return Simdi; };
            b.Yerel = Yerel;
            FSpot = std::make_unique<TSpotKatman>(std::move(b));
        }
        return *FSpot;
    }

    TSayacSahte Sayac;
    double Hiz = 0;
    int Besleme = 0;
    // The fixed moment that every SAAT and TARIH expectation below is computed from.
    QDateTime Simdi{QDate(2026, 12, 16), QTime(9, 5, 7)};
    QLocale Yerel{QLocale::English, QLocale::UnitedKingdom};

private:
    std::unique_ptr<TSpotKatman> FSpot;
};

// ---- SAYAC payloads ----

struct TSayacDurum {
    const char* ad;
    const char* veri;
    bool gorunur;
    const char* ilkYazi;
};
// Worked rows: "90" gives 1 min 30 s. In "1:300" each part keeps only its first two characters, so
// the seconds are 30. A trailing ':' is ignored. A zero total, an empty or unreadable value, a
// negative value or one past the 32-bit limit leaves the spot hidden with no timer running.
const TSayacDurum kSayacDurumlar[] = {
    {"Saniye", "90", true, "01:30"},
    {"DakikaSaniye", "1:30", true, "01:30"},
    {"SaatDakikaSaniye", "1:02:03", true, "01:02:03"},
    {"SaatBasamaklari", "1:05:00", true, "01:05:00"},
    {"SondaIkiNokta", "1:30:", true, "01:30"},
    {"IlkIkiKarakter", "1:300", true, "01:30"},
    {"BoslukluParca", " 2 : 05 ", true, "02:00"}, // the seconds are " 0": the first two characters
    {"Sifirlar", "0:0:0", false, ""},
    {"Bos", "", false, ""},
    {"Okunamaz", "abc", false, ""},
    {"Eksi", "-5", false, ""},
    {"OtuzIkiBitAsimi", "596524:00:00", false, ""},
};
class SpotSayacTest : public SpotTest, public ::testing::WithParamInterface<TSayacDurum> {};
TEST_P(SpotSayacTest, IlkGorunum)
{
    Spot().SunucuKomutIsle_Spot(QStringLiteral("SAYAC"), QString::fromUtf8(GetParam().veri));
    EXPECT_EQ(Spot().SpotAktifKomut(), QStringLiteral("SAYAC"));
    EXPECT_EQ(Spot().Gorunur(), GetParam().gorunur);
    EXPECT_EQ(Spot().Yazi().toStdString(), GetParam().ilkYazi);
    EXPECT_EQ(Spot().SaatCalisiyor(), GetParam().gorunur);
    EXPECT_GE(Besleme, 1); // every SPOT command feeds the outputs while the script stands
}
INSTANTIATE_TEST_SUITE_P(, SpotSayacTest, ::testing::ValuesIn(kSayacDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// 596523 h 14 min 7 s is 596523*3600 + 847 = 2147483647 seconds, the largest 32-bit signed value.
// One second more reads as 0, which is the invalid case.
TEST(SpotSayacSure, OtuzIkiBitSiniri)
{
    EXPECT_EQ(TSpotKatman::SayacSureOku(QStringLiteral("596523:14:07")), 2147483647);
    EXPECT_EQ(TSpotKatman::SayacSureOku(QStringLiteral("596523:14:08")), 0);
}

// ---- The countdown runs out ----

TEST_F(SpotTest, SayacSifirdanSonraGizlenir)
{
    // The shown seconds are the start value minus the whole seconds elapsed: 999 ms keeps 2, 1000
    // ms gives 1 and 2999 ms gives 0. So 00:00 stays on screen for a full second, and at 3000 ms
    // the spot hides and feeds the outputs once.
    Spot().SunucuKomutIsle_Spot(QStringLiteral("SAYAC"), QStringLiteral("2"));
    EXPECT_EQ(Spot().Yazi(), QStringLiteral("00:02"));
    Sayac.IlerleMs(999);
    Spot().SpotSaatTimer();
    EXPECT_EQ(Spot().Yazi(), QStringLiteral("00:02"));
    Sayac.IlerleMs(1);
    Spot().SpotSaatTimer();
    EXPECT_EQ(Spot().Yazi(), QStringLiteral("00:01"));
    Sayac.IlerleMs(1999); // 2999 ms: the last second shows 00:00
    Spot().SpotSaatTimer();
    EXPECT_EQ(Spot().Yazi(), QStringLiteral("00:00"));
    EXPECT_TRUE(Spot().Gorunur());
    const int once = Besleme;
    Sayac.IlerleMs(1);
    Spot().SpotSaatTimer();
    EXPECT_FALSE(Spot().Gorunur());
    EXPECT_EQ(Spot().Yazi(), QString());
    EXPECT_EQ(Besleme, once + 1);
    Sayac.IlerleMs(5000); // the timer goes on without changing anything
    Spot().SpotSaatTimer();
    EXPECT_EQ(Besleme, once + 1);
    EXPECT_TRUE(Spot().SaatCalisiyor());
}

// The counter starts 500 ms before the 32-bit millisecond value wraps. After 2500 ms, two whole
// seconds have passed across the wrap, so the 60 s countdown must show 58.
TEST_F(SpotTest, SayacTikTasmasindaDogruSayar)
{
    Sayac.MsAyarla(0xFFFFFFFFu - 500); // the millisecond tick wraps during the countdown
    Spot().SunucuKomutIsle_Spot(QStringLiteral("SAYAC"), QStringLiteral("1:00"));
    Sayac.IlerleMs(2500);
    Spot().SpotSaatTimer();
    EXPECT_EQ(Spot().Yazi(), QStringLiteral("00:58"));
}

// While scrolling, a step still advances the countdown but does not feed the outputs. After AL the
// timer is stopped, so further steps leave the text as it was.
TEST_F(SpotTest, KaydirmaAdimiSaatCalisirkenGunceller)
{
    Spot().SunucuKomutIsle_Spot(QStringLiteral("SAYAC"), QStringLiteral("10"));
    Hiz = 3; // scrolling: the steps feed the outputs, not the spot
    const int once = Besleme;
    Sayac.IlerleMs(1000);
    Spot().KaydirmaAdimi();
    EXPECT_EQ(Spot().Yazi(), QStringLiteral("00:09"));
    EXPECT_EQ(Besleme, once);
    Spot().SunucuKomutIsle_Spot(QStringLiteral("AL"), {});
    Sayac.IlerleMs(1000);
    Spot().KaydirmaAdimi(); // timer stopped: nothing
    EXPECT_EQ(Spot().Yazi(), QStringLiteral("00:09"));
}

// ---- Text, clock and date ----

TEST_F(SpotTest, YaziIkiBoslukKorunur)
{
    // YAZI replaces the running clock and stops its timer. The text is kept exactly, with leading,
    // trailing and doubled spaces. An empty YAZI still shows the box, just empty.
    Spot().SunucuKomutIsle_Spot(QStringLiteral("SAAT"), {});
    Spot().SunucuKomutIsle_Spot(QStringLiteral("YAZI"), QStringLiteral(" Haber  bülteni "));
    EXPECT_EQ(Spot().Yazi(), QStringLiteral(" Haber  bülteni "));
    EXPECT_TRUE(Spot().Gorunur());
    EXPECT_FALSE(Spot().SaatCalisiyor());
    Spot().SunucuKomutIsle_Spot(QStringLiteral("YAZI"), {});
    EXPECT_TRUE(Spot().Gorunur()); // an empty box
    EXPECT_EQ(Spot().Yazi(), QString());
}

// A tick within the same second changes nothing and feeds nothing. The next second feeds exactly
// once. An unknown command leaves the old text until the next tick, which clears it while the
// timer and the box stay on.
TEST_F(SpotTest, SaatVeBilinmeyenParametre)
{
    Spot().SunucuKomutIsle_Spot(QStringLiteral("SAAT"), {});
    EXPECT_EQ(Spot().Yazi(), QStringLiteral("09:05:07"));
    EXPECT_TRUE(Spot().SaatCalisiyor());
    const int once = Besleme;
    Spot().SpotSaatTimer(); // the same second: nothing repainted or fed
    EXPECT_EQ(Besleme, once);
    Simdi = Simdi.addSecs(1);
    Spot().SpotSaatTimer();
    EXPECT_EQ(Spot().Yazi(), QStringLiteral("09:05:08"));
    EXPECT_EQ(Besleme, once + 1);

    Spot().SunucuKomutIsle_Spot(QStringLiteral("BILMEM"), QStringLiteral("x"));
    EXPECT_EQ(Spot().Yazi(), QStringLiteral("09:05:08")); // until the next tick
    Spot().SpotSaatTimer();
    EXPECT_EQ(Spot().Yazi(), QString());
    EXPECT_TRUE(Spot().SaatCalisiyor());
    EXPECT_TRUE(Spot().Gorunur());
}

struct TTarihDurum {
    const char* ad;
    QLocale::Language dil;
    QLocale::Territory ulke;
    const char* yazi;
};
// Day, month name, year and weekday, in the names of the locale set before the layer is built.
const TTarihDurum kTarihDurumlar[] = {
    {"Turkce", QLocale::Turkish, QLocale::Turkey, "16 Aralık 2026 Çarşamba"},
    {"Ingilizce", QLocale::English, QLocale::UnitedKingdom, "16 December 2026 Wednesday"},
    {"Almanca", QLocale::German, QLocale::Germany, "16 Dezember 2026 Mittwoch"},
};
class SpotTarihTest : public SpotTest, public ::testing::WithParamInterface<TTarihDurum> {};
TEST_P(SpotTarihTest, YerelAdlar)
{
    Yerel = QLocale(GetParam().dil, GetParam().ulke);
    Spot().SunucuKomutIsle_Spot(QStringLiteral("TARIH"), {});
    EXPECT_EQ(Spot().Yazi(), QString::fromUtf8(GetParam().yazi));
    EXPECT_TRUE(Spot().Gorunur());
}
INSTANTIATE_TEST_SUITE_P(, SpotTarihTest, ::testing::ValuesIn(kTarihDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// GorunumSpot toggles visibility only. Ticks while hidden keep the text current, so 61 s later it
// shows 09:06:08 on reappearing. AL both hides the box and stops the timer.
TEST_F(SpotTest, GorunumDegisimiSaatiDurdurmaz)
{
    Spot().SunucuKomutIsle_Spot(QStringLiteral("SAAT"), {});
    Spot().GorunumSpot();
    EXPECT_FALSE(Spot().Gorunur());
    EXPECT_TRUE(Spot().SaatCalisiyor());
    Simdi = Simdi.addSecs(61);
    Spot().SpotSaatTimer(); // runs on hidden
    Spot().GorunumSpot();
    EXPECT_TRUE(Spot().Gorunur());
    EXPECT_EQ(Spot().Yazi(), QStringLiteral("09:06:08"));
    Spot().SunucuKomutIsle_Spot(QStringLiteral("AL"), {});
    EXPECT_FALSE(Spot().Gorunur());
    EXPECT_FALSE(Spot().SaatCalisiyor());
}

// Any non-zero speed, negative included, counts as scrolling, so even the command's own update
// does not feed the outputs.
TEST_F(SpotTest, KaydirirkenCikisBeslenmez)
{
    Hiz = -2;
    Spot().SunucuKomutIsle_Spot(QStringLiteral("YAZI"), QStringLiteral("a"));
    EXPECT_EQ(Besleme, 0);
}

TEST(SpotBaglam, EksikBaglamHata)
{
    EXPECT_THROW(TSpotKatman(TSpotKatman::TBaglam{}), THata);
}

// ---- The picture and YAYIN GORUNTU ----

QImage Cerceve(TSpotKatman* spot)
{
    QImage kare(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    kare.fill(Qt::black);
    QPainter p(&kare);
    p.fillRect(QRectF(100, 100, 400, 300), QColor(200, 40, 40)); // some script
    if (spot)
        spot->Ciz(p, QRectF(0, 0, 1920, 1080));
    return kare;
}

// Decodes the base64 PNG that YayinGoruntuKodla returns. A failed decode leaves a null image.
QImage Coz(const QByteArray& metin)
{
    QImage r;
    r.loadFromData(QByteArray::fromBase64(metin), "PNG");
    return r;
}

// Worked box: 1362 + 558 reaches the right edge at 1920, and 915 + 120 ends at 1035. The sample
// points check the light grey fill inside the box, the black pixel left at the rounded corner, and
// the black area below the box.
TEST_F(SpotTest, KutuSagAltKosede)
{
    const QRectF kutu = TSpotKatman::Kutu(QRectF(0, 0, 1920, 1080));
    EXPECT_EQ(kutu, QRectF(1362, 915, 558, 120));
    Spot().SunucuKomutIsle_Spot(QStringLiteral("YAZI"), {});
    const QImage kare = Cerceve(&Spot());
    EXPECT_EQ(QColor(kare.pixel(1370, 975)), QColor(0xDC, 0xDC, 0xDC));
    EXPECT_EQ(QColor(kare.pixel(1363, 916)), QColor(Qt::black));  // the rounded corner
    EXPECT_EQ(QColor(kare.pixel(1900, 1050)), QColor(Qt::black)); // 45 px free below
}

// A removed spot must leave the frame pixel for pixel like one drawn with no spot at all.
TEST_F(SpotTest, GizliSpotCizilmez)
{
    Spot().SunucuKomutIsle_Spot(QStringLiteral("YAZI"), QStringLiteral("x"));
    Spot().SunucuKomutIsle_Spot(QStringLiteral("AL"), {});
    EXPECT_EQ(Cerceve(&Spot()), Cerceve(nullptr));
}

// "50" and " 50 " both halve 1920x1080 to 960x540. The box is halved the same way to find its
// area. Only that area differs between the two frames, and the top-left region holding the red
// rectangle matches.
TEST_F(SpotTest, YayinGoruntuYarimBoyutSpotFarki)
{
    Spot().SunucuKomutIsle_Spot(QStringLiteral("SAAT"), {});
    const QImage spotlu = Coz(YayinGoruntuKodla(Cerceve(&Spot()), QStringLiteral("50")));
    const QImage spotsuz = Coz(YayinGoruntuKodla(Cerceve(nullptr), QStringLiteral(" 50 ")));
    ASSERT_EQ(spotlu.size(), QSize(960, 540));
    ASSERT_EQ(spotsuz.size(), QSize(960, 540));
    const QRect alan = TSpotKatman::Kutu(QRectF(0, 0, 960 * 2, 540 * 2)).toRect();
    const QRect yarim(alan.topLeft() / 2, alan.size() / 2);
    EXPECT_NE(spotlu.copy(yarim), spotsuz.copy(yarim));
    EXPECT_EQ(spotlu.copy(0, 0, 600, 400), spotsuz.copy(0, 0, 600, 400)); // the rest is the same
}

struct TYuzdeDurum {
    const char* ad;
    const char* veri;
    int yuzde;
};
// Values below 10 are raised to 10. Zero, empty, unreadable, negative or over-100 values give 100,
// and surrounding spaces are ignored.
const TYuzdeDurum kYuzdeDurumlar[] = {
    {"Bes", "5", 10},      {"Bos", "", 100},     {"Sifir", "0", 100},    {"Elli", " 50 ", 50},
    {"Fazla", "250", 100}, {"Eksi", "-20", 100}, {"Okunamaz", "x", 100}, {"On", "10", 10},
};
class YayinGoruntuYuzdeTest : public ::testing::TestWithParam<TYuzdeDurum> {};
TEST_P(YayinGoruntuYuzdeTest, Yuzde)
{
    EXPECT_EQ(YayinGoruntuYuzde(QString::fromUtf8(GetParam().veri)), GetParam().yuzde);
}
INSTANTIATE_TEST_SUITE_P(, YayinGoruntuYuzdeTest, ::testing::ValuesIn(kYuzdeDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// "5" is raised to 10%, giving 192x108. An empty percent keeps full size with identical pixels
// once both images are in the same format.
TEST(YayinGoruntu, BesOndaBirBosTamBoyut)
{
    QImage kare(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    kare.fill(Qt::darkCyan);
    EXPECT_EQ(Coz(YayinGoruntuKodla(kare, QStringLiteral("5"))).size(), QSize(192, 108));
    const QImage tam = Coz(YayinGoruntuKodla(kare, QString()));
    EXPECT_EQ(tam.size(), QSize(1920, 1080));
    EXPECT_EQ(tam.convertToFormat(QImage::Format_ARGB32), kare.convertToFormat(QImage::Format_ARGB32));
}

} // namespace
