/*
 * Tests the info panel and the timers behind it. The fixture saves the global settings and
 * restores them after each test. Panel() builds one panel per test, lazily, from a context that
 * wires in the fake counter, a getter returning the test's Deger and a counter of OnGuncellendi
 * calls. The tests then call BilgiSaatTimer, FormPaint, the mouse handler and Ciz directly, and
 * read cells and pixels back. The last tests run TEszamansizSaat and TCCSaat on real threads and
 * wait with QTest::qWaitFor, which keeps processing the main thread's events.
 */
#include <engine/picture/BilgiPanel.h>
#include <shared/core/Hata.h>
#include <shared/core/SayacSahte.h>
#include <shared/settings/Ayar.h>
#include <tests/support/GeciciOrtam.h>

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// Upper bound in milliseconds for every qWaitFor below, so a stuck timer fails the test instead of
// hanging it.
constexpr int kBeklemeMs = 10000;

class BilgiPanelTest : public GeciciOrtamTest {
protected:
    // All four settings are saved but only three are changed here. PromptInfoPanel is saved
    // because showing or closing the panel writes it, so TearDown must put it back. The 0.5
    // multiplier is what the speed cell's detail shows as "1/2x".
    void SetUp() override
    {
        FEskiCarpan = Ayar.PromptHizCarpan;
        FEskiDongu = Ayar.PromptDongu;
        FEskiCozunurluk = Ayar.YayinCozunurluk;
        FEskiPanel = Ayar.PromptInfoPanel;
        Ayar.PromptHizCarpan = 0.5;
        Ayar.PromptDongu = false;
        Ayar.YayinCozunurluk = QStringLiteral("1920x1080");
    }
    void TearDown() override
    {
        FPanel.reset();
        Ayar.PromptHizCarpan = FEskiCarpan;
        Ayar.PromptDongu = FEskiDongu;
        Ayar.YayinCozunurluk = FEskiCozunurluk;
        Ayar.PromptInfoPanel = FEskiPanel;
    }
    // Only the first call builds the panel, so the saat flag counts only on that call. The default
    // false keeps the timer thread off, and the tests drive BilgiSaatTimer by hand.
    TBilgiPanel& Panel(bool saat = false)
    {
        if (!FPanel) {
            TBilgiPanel::TBaglam b;
            b.Sayac = &Sayac;
            // The lambda reads Deger on each call, so a test can change Deger between
            // BilgiSaatTimer calls and the panel picks up the new values.
            b.DegerGetir = [this] { return Deger; };
            b.OnGuncellendi = [this] { ++Guncelleme; };
            b.SaatBaslat = saat;
            FPanel = std::make_unique<TBilgiPanel>(std::move(b));
        }
        return *FPanel;
    }

    TSayacSahte Sayac;
    TBilgiDeger Deger;
    std::atomic<int> Guncelleme{0};

private:
    std::unique_ptr<TBilgiPanel> FPanel;
    double FEskiCarpan = 1;
    bool FEskiDongu = false;
    QString FEskiCozunurluk;
    bool FEskiPanel = false;
};

struct TDegerDurum {
    const char* ad;
    double hiz, konum;
    qint64 boyut;
    bool dongu;
    const char* hizYazi;
    const char* hizDetay;
    const char* docYazi;
    const char* docDetay;
};
// Worked rows: speed 2.5 shows "2" and -3.5 shows "-4", so in these rows a half goes to the even
// neighbour. Position 49.5 shows "50%". Size 12500 shows "12k" and 1501 shows "2k". Turning the
// loop on appends " Loop" to the multiplier text.
const TDegerDurum kDegerDurumlar[] = {
    {"Duran", 0, 0, 0, false, "0", "1/2x", "0%", "0k"},
    {"CifteYuvarlama", 2.5, 49.5, 12500, false, "2", "1/2x", "50%", "12k"},
    {"GeriVeDongu", -3.5, 100, 1501, true, "-4", "1/2x Loop", "100%", "2k"},
};
class BilgiDegerTest : public BilgiPanelTest, public ::testing::WithParamInterface<TDegerDurum> {};
TEST_P(BilgiDegerTest, Hucreler)
{
    const TDegerDurum& d = GetParam();
    Deger.Hiz = d.hiz;
    Deger.KonumOran = d.konum;
    Deger.BelgeBoyut = d.boyut;
    Ayar.PromptDongu = d.dongu;
    // Cells are refreshed even though the panel is still hidden, and one tick gives exactly one
    // OnGuncellendi call.
    Panel().BilgiSaatTimer(); // also while hidden
    EXPECT_FALSE(Panel().Gorunur());
    EXPECT_EQ(Panel().Hucre(TBilgiPanel::hHiz).Baslik, QStringLiteral("SPEED"));
    EXPECT_EQ(Panel().Hucre(TBilgiPanel::hHiz).Deger.toStdString(), d.hizYazi);
    EXPECT_EQ(Panel().Hucre(TBilgiPanel::hHiz).Detay.toStdString(), d.hizDetay);
    EXPECT_EQ(Panel().Hucre(TBilgiPanel::hDoc).Deger.toStdString(), d.docYazi);
    EXPECT_EQ(Panel().Hucre(TBilgiPanel::hDoc).Detay.toStdString(), d.docDetay);
    EXPECT_EQ(Panel().Hucre(TBilgiPanel::hEngine).Detay, QStringLiteral("1920x1080"));
    EXPECT_EQ(Guncelleme.load(), 1);
}
INSTANTIATE_TEST_SUITE_P(, BilgiDegerTest, ::testing::ValuesIn(kDegerDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// The reference ip stays bound to the same cell across ticks. Before a stream the cell is disabled
// and reads "not loaded". An active stream enables it, with 29.97 fps shown as "30" and the stream
// name as the detail.
TEST_F(BilgiPanelTest, NdiHucresiYalnizYayindaGuncellenir)
{
    Panel().BilgiSaatTimer();
    const auto& ip = Panel().Hucre(TBilgiPanel::hIP);
    EXPECT_FALSE(ip.Etkin);
    EXPECT_EQ(ip.Detay, QStringLiteral("not loaded"));
    Deger.NdiYayinAktif = true;
    Deger.NdiFps = 29.97;
    Deger.NdiYayinAdi = QStringLiteral("STUDIO (Lumascrip 1)");
    Panel().BilgiSaatTimer();
    EXPECT_TRUE(ip.Etkin);
    EXPECT_EQ(ip.Deger, QStringLiteral("30"));
    EXPECT_EQ(ip.Detay, QStringLiteral("STUDIO (Lumascrip 1)"));
    Deger = {};
    Panel().BilgiSaatTimer(); // the stream stopped: last texts, disabled
    EXPECT_FALSE(ip.Etkin);
    EXPECT_EQ(ip.Deger, QStringLiteral("30"));
    EXPECT_EQ(ip.Detay, QStringLiteral("STUDIO (Lumascrip 1)"));
}

// Only visible paints are counted. The value changes once 2000 ms have passed since the paint that
// started the window, and that starting paint is not among those counted: 10 later paints over
// 2000 ms give 5. After showing the panel again, the window runs from the last value's time: 1
// paint over 8000 ms gives 0.
TEST_F(BilgiPanelTest, BoyamaHiziIkiSaniyedeOlculur)
{
    const auto& motor = Panel().Hucre(TBilgiPanel::hEngine);
    Panel().FormPaint(); // hidden: nothing counted
    Panel().SetGorunur(true);
    Panel().FormPaint(); // the first paint starts the measurement
    for (int i = 0; i < 9; ++i) {
        Sayac.IlerleMs(200);
        Panel().FormPaint();
    }
    EXPECT_EQ(motor.Deger, QStringLiteral("0")); // 1800 ms: not yet
    Sayac.IlerleMs(200);
    Panel().FormPaint(); // 10 paints in 2000 ms
    EXPECT_EQ(motor.Deger, QStringLiteral("5"));

    Panel().SetGorunur(false);
    Sayac.IlerleMs(8000);
    for (int i = 0; i < 50; ++i)
        Panel().FormPaint();
    EXPECT_EQ(motor.Deger, QStringLiteral("5")); // hidden: not updated
    Panel().SetGorunur(true);
    Panel().FormPaint(); // measured from the last value's time: 1 paint in 8000 ms
    EXPECT_EQ(motor.Deger, QStringLiteral("0"));
    for (int i = 0; i < 39; ++i) {
        Sayac.IlerleMs(50);
        Panel().FormPaint();
    }
    Sayac.IlerleMs(50);
    Panel().FormPaint(); // 40 paints in 2000 ms
    EXPECT_EQ(motor.Deger, QStringLiteral("20"));
}

// Worked area for 1280x720: a 479x68 strip at the bottom, x = (1280 - 479) / 2 = 400.5, y = 720 -
// 68 = 652. A click reports true only when it hits the close box of a visible panel. That click
// hides the panel and clears the setting.
TEST_F(BilgiPanelTest, KapatVeAltF12AyardaKalir)
{
    const QRectF pencere(0, 0, 1280, 720);
    Panel().GorunurDegistir();
    EXPECT_TRUE(Panel().Gorunur());
    EXPECT_TRUE(Ayar.PromptInfoPanel);
    EXPECT_EQ(TBilgiPanel::PanelAlan(pencere), QRectF(400.5, 652, 479, 68));
    EXPECT_FALSE(Panel().FareBasildi(QPointF(420, 700), pencere)); // a cell
    EXPECT_TRUE(Panel().Gorunur());
    EXPECT_TRUE(Panel().FareBasildi(TBilgiPanel::KapatAlan(pencere).center(), pencere));
    EXPECT_FALSE(Panel().Gorunur());
    EXPECT_FALSE(Ayar.PromptInfoPanel);
    EXPECT_FALSE(Panel().FareBasildi(TBilgiPanel::KapatAlan(pencere).center(), pencere)); // hidden: not taken
}

// The sample points check the strip's bounds. (402,655) lies just inside the strip's top-left
// corner, (640,640) lies above y 652, and (300,700) lies left of x 400.5.
TEST_F(BilgiPanelTest, PencereninAltindaCizilir)
{
    QImage pencere(1280, 720, QImage::Format_ARGB32_Premultiplied);
    pencere.fill(Qt::white);
    {
        QPainter p(&pencere);
        Panel().Ciz(p, QRectF(pencere.rect()));
    }
    EXPECT_EQ(QColor(pencere.pixel(640, 690)), QColor(Qt::white)); // hidden
    Panel().SetGorunur(true);
    {
        QPainter p(&pencere);
        Panel().Ciz(p, QRectF(pencere.rect()));
    }
    const QColor panel(pencere.pixel(402, 655));
    EXPECT_LT(panel.red(), 0x30);                                  // the dark strip, nearly opaque over white
    EXPECT_EQ(QColor(pencere.pixel(640, 640)), QColor(Qt::white)); // above the strip
    EXPECT_EQ(QColor(pencere.pixel(300, 700)), QColor(Qt::white)); // beside it
}

// No SaatBaslat is set here, and the asserted Calisiyor shows that the default context starts the
// timer. The getter records its thread, and that thread must be the test's own, so the ticks reach
// the main thread and only run while qWaitFor processes events.
TEST_F(BilgiPanelTest, ZamanlayiciAnaIpliktedirVeKapanir)
{
    std::thread::id iplik;
    TBilgiPanel::TBaglam b;
    b.Sayac = &Sayac;
    b.DegerGetir = [&] {
        iplik = std::this_thread::get_id();
        return Deger;
    };
    b.OnGuncellendi = [this] { ++Guncelleme; };
    auto panel = std::make_unique<TBilgiPanel>(std::move(b));
    ASSERT_TRUE(panel->BilgiSaat()->Calisiyor());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Guncelleme.load() >= 2; }, kBeklemeMs));
    EXPECT_EQ(iplik, std::this_thread::get_id());
    panel.reset(); // joins the timer thread
}

class EszamansizSaatTest : public GeciciOrtamTest {};

// While the main thread sleeps, no hand-over can complete, yet Durdur must still return and leave
// the timer stopped. A second Baslat must then deliver callbacks again.
TEST_F(EszamansizSaatTest, AnaIplikMesgulkenDurdurulur)
{
    std::atomic<int> sayi{0};
    TEszamansizSaat saat(QStringLiteral("deneme-saat"), 5, false, QStringLiteral("Test: "), [&] { ++sayi; });
    saat.Baslat();
    // The main thread runs no events: the timer's thread waits in the hand-over until it is stopped.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    saat.Durdur();
    EXPECT_FALSE(saat.Calisiyor());
    saat.Baslat(); // a second run has an owner of its own
    EXPECT_TRUE(QTest::qWaitFor([&] { return sayi.load() >= 2; }, kBeklemeMs));
    saat.Durdur();
}

// The callback throws every time, yet it keeps being called. OlaySayisi matches the number of
// calls, so calls that throw are counted too.
TEST_F(EszamansizSaatTest, HataDonguyuBitirmez)
{
    std::atomic<int> sayi{0};
    TEszamansizSaat saat(QStringLiteral("deneme-saat"), 5, false, QStringLiteral("Test: "), [&] {
        ++sayi;
        throw THata(QStringLiteral("deneme"));
    });
    saat.Baslat();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sayi.load() >= 3; }, kBeklemeMs));
    EXPECT_EQ(saat.OlaySayisi(), quint64(sayi.load()));
}

// Constructing a TCCSaat is enough to start its timer. The timer runs at a 200 interval and stays
// active.
TEST_F(EszamansizSaatTest, CCSaatKancayiCagirirVeEtkinKalir)
{
    TCCSaat cc;
    EXPECT_TRUE(QTest::qWaitFor([&] { return cc.Saat().OlaySayisi() >= 2; }, kBeklemeMs));
    EXPECT_TRUE(cc.Saat().Aktif());
    EXPECT_EQ(cc.Saat().AralikMs(), 200);
}

// A default context lacks the counter and callbacks, and the constructor throws THata instead of
// building a panel.
TEST(BilgiPanelBaglam, EksikBaglamHata)
{
    EXPECT_THROW(TBilgiPanel(TBilgiPanel::TBaglam{}), THata);
}

} // namespace
