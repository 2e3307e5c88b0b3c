/*
 * Exercises the engine form TLMEngine as a whole through the EngineTest fixture. It covers the
 * logged startup and closing steps, the studio notifications, the close question, saving settings
 * on the way out, the optional paint record and window sizing. It also covers the scaled output
 * frame and its shadow bands, the pointer arrow and bar, the spot box repaint, screen flip and
 * mirror, the throttled output capture and the blank screen pictures. Most checks read the log
 * Gunluk, the received notifications Bildirimler or the fake dialog Diyalog. Anything the form
 * does later in the event loop is awaited with DonguyleBekle.
 */
#include "EngineTestOrtam.h"

#include <engine/Bildirim.h>
#include <engine/picture/SpotKatman.h>
#include <shared/settings/Ayar.h>

#include <QDir>
#include <QPaintEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Truncates the coordinates to whole pixels and drops the alpha byte, so colours compare as plain
// RGB.
QRgb Piksel(const QImage& r, double x, double y)
{
    return r.pixel(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF;
}

// The region of every paint a widget gets.
class TBoyamaAlanlari final : public QObject {
public:
    // The union of every painted region since the last reset.
    QRegion Alan;
    int Sayi = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            Alan += static_cast<QPaintEvent*>(e)->region();
            ++Sayi;
        }
        // Falls through to the base filter, so the paint still reaches the widget.
        return QObject::eventFilter(o, e);
    }
};

TEST_F(EngineTest, BaslangicAdimlariVeBildirim)
{
    // Startup must log its steps in exactly this order, after the separator line.
    TLMEngine& form = FormOlustur();
    EXPECT_EQ(form.windowTitle(), kEngineBaslik);
    const QStringList beklenen = {
        QStringLiteral("********************************"),     QStringLiteral("Engine Create"),
        QStringLiteral("Engine Create: Decklink Manager Init"), QStringLiteral("Engine Create: Decklink Manager OK"),
        QStringLiteral("TLMEngine.YayinCikisHazirla"),          QStringLiteral("Engine Create: Server Socket"),
        QStringLiteral("Engine Create: Controller Devices")};
    QStringList adimlar = Gunluk;
    // Our own diagnostics (a refused priority when not privileged) are not steps.
    adimlar.removeIf([](const QString& s) { return s.startsWith(QStringLiteral("Engine: ")); });
    EXPECT_EQ(adimlar, beklenen);
    // The form-created notice reaches the studio asynchronously, so the test waits for it before
    // comparing.
    ASSERT_TRUE(DonguyleBekle([this] { return !Bildirimler.isEmpty(); }));
    EXPECT_EQ(Bildirimler, QList<quint32>{kBildirimFormOlustu});

    // Cleared so that only the steps triggered by show are compared.
    Gunluk.clear();
    form.show();
    // NDI is set up after the window is shown; the test waits until the log reports it
    // unavailable.
    ASSERT_TRUE(DonguyleBekle([this] { return Gunluk.contains(QStringLiteral("NDI is unavailable!")); }));
    EXPECT_EQ(Gunluk, (QStringList{QStringLiteral("Engine Show"), QStringLiteral("NDI: Create"),
                                   QStringLiteral("NDI is unavailable!")}));
    EXPECT_FALSE(form.NdiKullanilabilir());
}

TEST_F(EngineTest, KapanisSorusuIptalEdilirseCalismayaDevam)
{
    TLMEngine& form = FormOlustur();
    form.show();
    form.SetPrompterHiz(3);
    ASSERT_TRUE(form.PrompterAktif());
    // The fake dialog answers the next question with Cancel.
    Diyalog.Cevaplar.append(TDiyalogCevap::Iptal);
    form.close();
    // The single question expected: a warning with OK and Cancel, owned by the form, carrying the
    // engine title.
    const TDiyalogSahte::TKayit soru{.Tur = TDiyalogSahte::TTur::Soru,
                                     .Sahip = &form,
                                     .Simge = TDiyalogTur::Uyari,
                                     .Dugmeler = TDiyalogDugme::TamamIptal,
                                     .Baslik = kEngineBaslik,
                                     .Metin = QStringLiteral("Do you want to close Lumascrip Engine?")};
    ASSERT_EQ(Diyalog.Sorulan, QList<TDiyalogSahte::TKayit>{soru});
    // The run is stopped before asking, so a cancelled close still leaves the speed at 0.
    EXPECT_EQ(form.PrompterHiz(), 0); // scrolling stops before the question
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(Gunluk.contains(QStringLiteral("Engine Close")));
    ASSERT_TRUE(DonguyleBekle([&] { return !form.PrompterAktif(); }));
}

TEST_F(EngineTest, KapanisSirasi)
{
    TLMEngine& form = FormOlustur();
    form.show();
    // Waits for the first notice so that a count of 2 later can only mean the closing one.
    ASSERT_TRUE(DonguyleBekle([this] { return Bildirimler.size() == 1; }));
    QStringList yayin;
    // Records every broadcast to clients as key, parameter and value joined by spaces.
    form.OnTumIstemcilereGonder = [&](const QString& k, const QString& p, const QString& v) {
        yayin.append(k + QLatin1Char(' ') + p + QLatin1Char(' ') + v);
        // The studio has the closing notice before any client hears of it.
        EXPECT_TRUE(Gunluk.contains(QStringLiteral("Engine Close")));
    };
    bool kapandi = false;
    form.OnKapandi = [&] { kapandi = true; };
    form.SetPrompterHiz(2);
    Diyalog.Cevaplar.append(TDiyalogCevap::Tamam);
    Gunluk.clear();
    form.close();
    ASSERT_TRUE(DonguyleBekle([&] { return kapandi; }));
    EXPECT_EQ(Diyalog.Sorulan.size(), 1);
    // Closing steps in order: the notice, the NDI stop, the prompter stop, then waiting for NDI
    // before the final line.
    EXPECT_EQ(Gunluk, (QStringList{QStringLiteral("Engine Close"), QStringLiteral("Engine Close: NDI Stop"),
                                   QStringLiteral("NDI stop"), QStringLiteral("NDI reset"),
                                   QStringLiteral("Engine Close: Prompter Stop"),
                                   QStringLiteral("Engine Close: NDI Stopping"), QStringLiteral("Engine Closed")}));
    // One broadcast only, with empty parameter and value after the key.
    EXPECT_EQ(yayin, QStringList{QStringLiteral("PROGRAM KAPANDI ")});
    EXPECT_TRUE(form.Sonlaniyor());
    EXPECT_FALSE(form.KaydirKanalVar());
    EXPECT_FALSE(form.PrompterAktif());
    ASSERT_TRUE(DonguyleBekle([this] { return Bildirimler.size() == 2; }));
    EXPECT_EQ(Bildirimler, (QList<quint32>{kBildirimFormOlustu, kBildirimKapaniyor}));
    // The settings were saved on the way out.
    EXPECT_TRUE(QFileInfo::exists(Ayar.AyarDosyaEngine));

    Gunluk.clear();
    // Destroying the form logs its two destroy lines and nothing else.
    Form.reset();
    EXPECT_EQ(Gunluk, (QStringList{QStringLiteral("Engine Destroy"), QStringLiteral("Engine Destroyed")}));
}

TEST_F(EngineTest, SorusuzKapanis)
{
    TLMEngine& form = FormOlustur();
    form.show();
    form.SorusuzKapat();
    EXPECT_TRUE(Diyalog.Sorulan.isEmpty());
    EXPECT_TRUE(Gunluk.contains(QStringLiteral("Engine Closed")));
    EXPECT_FALSE(form.isVisible());
}

TEST_F(EngineTest, KayitHatasiKapanisiDurdurmaz)
{
    TLMEngine& form = FormOlustur();
    // A plain file named dosya makes the working folder under it impossible to create, so saving
    // fails. Closing still finishes, and no settings file is written.
    DosyaYaz(Ortam.Yol(QStringLiteral("dosya")), "x");
    Ayar.DizinCalisma = Ortam.Yol(QStringLiteral("dosya/alt/")); // cannot be created under a file
    form.SorusuzKapat();
    EXPECT_TRUE(Gunluk.contains(QStringLiteral("Engine Closed")));
    EXPECT_FALSE(QFileInfo::exists(Ayar.AyarDosyaEngine));
}

// The paint record is kept only when asked for at start; each painted frame carries the position it drew.
TEST_F(EngineTest, BoyamaKaydiIstenirseTutulur)
{
    {
        // Without the variable the record stays off. That form is closed and destroyed so the next
        // one is created with the variable set.
        TLMEngine& form = FormOlustur();
        EXPECT_FALSE(form.BoyamaKaydiAcik());
        FormKapat();
        Form.reset();
    }
    qputenv("LUMASCRIP_PAINT_RECORD", "1");
    TLMEngine& form = FormOlustur();
    qunsetenv("LUMASCRIP_PAINT_RECORD");
    ASSERT_TRUE(form.BoyamaKaydiAcik());
    form.show();
    // Waits until a painted frame reports exactly this position, collecting every record on the
    // way.
    form.SetPrompterKonum(-123.5);
    std::vector<TLMEngine::TBoyama> kayit;
    ASSERT_TRUE(DonguyleBekle([&] {
        for (const TLMEngine::TBoyama& b : form.BoyamalariAl())
            kayit.push_back(b);
        return !kayit.empty() && kayit.back().Y == -123.5;
    }));
    // Paint times never go backwards, and each duration is zero or more.
    for (size_t i = 1; i < kayit.size(); ++i)
        EXPECT_GE(kayit[i].Ns, kayit[i - 1].Ns);
    EXPECT_GE(kayit.back().SureNs, 0);
}

TEST_F(EngineTest, CiftTiklamaTamEkran)
{
    TLMEngine& form = FormOlustur();
    form.show();
    EXPECT_FALSE(form.GetTamEkran());
    // A double click on the graphics layer switches to full screen; the window state changes
    // later, so both directions are awaited.
    QTest::mouseDClick(form.GrafikKatman(), Qt::LeftButton);
    ASSERT_TRUE(DonguyleBekle([&] { return form.GetTamEkran(); }));
    form.SetTamEkran(false);
    ASSERT_TRUE(DonguyleBekle([&] { return !form.GetTamEkran(); }));
}

TEST_F(EngineTest, SunucuDinleyinceBildirim20)
{
    TLMEngine& form = FormOlustur();
    // Binding the server sends a second notice after the form-created one.
    form.SunucuAfterBind();
    ASSERT_TRUE(DonguyleBekle([this] { return Bildirimler.size() == 2; }));
    EXPECT_EQ(Bildirimler, (QList<quint32>{kBildirimFormOlustu, kBildirimSunucuDinliyor}));
}

TEST_F(EngineTest, StudyoYokkenBildirimSessiz)
{
    // With the studio closed, not even the form-created notice is received.
    Studio.Kapat();
    TLMEngine& form = FormOlustur();
    form.SunucuAfterBind();
    EXPECT_TRUE(Bildirimler.isEmpty());
}

TEST_F(EngineTest, YenidenBoyutEnKucuk)
{
    TLMEngine& form = FormOlustur();
    form.show();
    // The window cannot shrink below 600×400, and the graphics layer follows the window's size.
    form.resize(500, 300);
    ASSERT_TRUE(DonguyleBekle([&] { return form.size() == QSize(600, 400); }));
    EXPECT_EQ(form.GrafikKatman()->size(), QSize(600, 400));
}

// A 1280×720 frame in a 1920×1200 window is scaled to fit: width 1920 - 8 = 1912, height 1912 ×
// 720 / 1280 = 1075.5. That leaves (1200 - 1075.5) / 2 = 62.25 for the top offset and for each
// shadow band. The menu button is 81 px square and sits 16 px in from the lower left corner.
TEST_F(EngineTest, CerceveTamEkranPencereyeOlceklenir)
{
    TLMEngine& form = FormOlustur();
    Ayar.YayinCerceveGenislik = 1280;
    Ayar.YayinCerceveYukseklik = 720;
    Ayar.IsaretciGoster = true;
    Ayar.IsaretciTurSira = 1;
    form.YayinCikisHazirla();
    form.show();
    form.resize(1920, 1200);
    ASSERT_TRUE(DonguyleBekle([&] { return form.size() == QSize(1920, 1200); }));
    form.FormResize();
    EXPECT_EQ(form.CerceveBoyut(), QSize(1280, 720));
    EXPECT_DOUBLE_EQ(form.OlcekCerceve().width(), 1912);
    EXPECT_DOUBLE_EQ(form.OlcekCerceve().height(), 1075.5);
    EXPECT_DOUBLE_EQ(form.OlcekCerceve().y(), 62.25);
    EXPECT_DOUBLE_EQ(form.GolgeBantlar().Ust, 62.25);
    EXPECT_DOUBLE_EQ(form.GolgeBantlar().Alt, 62.25);
    EXPECT_EQ(form.MenuBtn()->geometry(), QRect(16, 1200 - 81 - 16, 81, 81));
}

// Expected arrow position, scrolling block X and layout width for one arrow setting.
struct TIsaretciFormDurum {
    const char* ad;
    bool sagda;
    qint32 marjin;
    qint32 okKonum;
    double okX;
    double okY;
    double blokX;
    int yerlesim;
};

void PrintTo(const TIsaretciFormDurum& d, std::ostream* os)
{
    *os << d.ad;
}
// A left margin shifts the block to X 100 and the arrow to the margin; on the right the block
// stays at 0. In each case the layout width is 1920 - 100 = 1820.
const TIsaretciFormDurum kIsaretciFormDurumlar[] = {
    {"SolMarjin20", false, 20, 0, 20, 0, 100, 1820},
    {"SagMarjin20", true, 20, 0, 1800, 0, 0, 1820},
    {"OkAltta", false, 0, 100, 0, 1080 - 129, 100, 1820},
};
class IsaretciFormTest : public EngineTest, public ::testing::WithParamInterface<TIsaretciFormDurum> {};

TEST_P(IsaretciFormTest, OkBlokVeYerlesim)
{
    const TIsaretciFormDurum& d = GetParam();
    TLMEngine& form = FormOlustur();
    Ayar.IsaretciGoster = true;
    Ayar.IsaretciTurSira = 0;
    Ayar.IsaretciSagda = d.sagda;
    Ayar.IsaretciMarjin = d.marjin;
    Ayar.IsaretciOkKonum = d.okKonum;
    // Placing the pointer must lay the document out again exactly once.
    const int onceki = Belge->YerlesimSayisi;
    form.IsaretciAyarla();
    EXPECT_TRUE(form.Isaretci().OkGorunur);
    EXPECT_FALSE(form.Isaretci().BarGorunur);
    EXPECT_DOUBLE_EQ(form.Isaretci().OkX, d.okX);
    EXPECT_DOUBLE_EQ(form.Isaretci().OkY, d.okY);
    EXPECT_DOUBLE_EQ(form.KayanBlok().X(), d.blokX);
    EXPECT_EQ(Belge->Genislik, d.yerlesim);
    EXPECT_EQ(Belge->YerlesimSayisi, onceki + 1);

    // The arrow is in the captured picture where it was placed: its middle takes the arrow colour.
    Sayac.IlerleMs(100);
    form.YayinGoruntuAl();
    const QImage& r = form.YayinGoruntu();
    ASSERT_EQ(r.size(), QSize(1920, 1080));
    EXPECT_EQ(Piksel(r, d.okX + kOkGenislik / 2, d.okY + kOkYukseklik / 2), 0x778899u);
    // The middle of the frame stays background black.
    EXPECT_EQ(Piksel(r, 960, 540), 0x000000u);
}
INSTANTIATE_TEST_SUITE_P(, IsaretciFormTest, ::testing::ValuesIn(kIsaretciFormDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(EngineTest, BarGolgeVeBantlar)
{
    TLMEngine& form = FormOlustur();
    Ayar.IsaretciGoster = true;
    Ayar.IsaretciTurSira = 1;
    Ayar.IsaretciBarKonum = 50;
    Ayar.IsaretciBarBoyut = 80; // band length 0.2
    // A bar alpha of 0 gives full band opacity, so the bands shade fully black.
    Ayar.IsaretciBarAlfa = 0;
    form.IsaretciAyarla();
    EXPECT_TRUE(form.Isaretci().BarGorunur);
    EXPECT_FALSE(form.Isaretci().OkGorunur);
    EXPECT_DOUBLE_EQ(form.KayanBlok().X(), 0);
    EXPECT_EQ(Belge->Genislik, 1920);
    EXPECT_DOUBLE_EQ(form.BantOpaklik(), 1);
    // A white background shows the clear band in the middle against the black bands.
    form.SetZeminRenk(0xFFFFFFFF);
    Sayac.IlerleMs(100);
    form.YayinGoruntuAl();
    const QImage& r = form.YayinGoruntu();
    EXPECT_EQ(Piksel(r, 960, 540), 0xFFFFFFu);  // the clear band in the middle
    EXPECT_EQ(Piksel(r, 960, 20), 0x000000u);   // shaded above
    EXPECT_EQ(Piksel(r, 960, 1060), 0x000000u); // and below
}

// Between runs the spot clock's tick paints its own box again, wherever the flip and the mirror put it.
TEST_F(EngineTest, SpotDegisinceYalnizKutusuBoyanir)
{
    TLMEngine& form = FormOlustur();
    form.show();
    form.resize(1928, 1088); // the frame at scale 1, 4 px from each edge
    ASSERT_TRUE(DonguyleBekle([&] { return form.size() == QSize(1928, 1088); }));
    TBoyamaAlanlari boyamalar;
    form.GrafikKatman()->installEventFilter(&boyamalar);
    struct TDurum {
        bool flip;
        bool mirror;
        QRect kutu; // in the window
    };
    // The spot box is 558×120 at the lower right; mirroring moves it to the left edge, and
    // flipping moves it to the top.
    for (const TDurum& d :
         {TDurum{false, false, QRect(1366, 919, 558, 120)}, TDurum{false, true, QRect(4, 919, 558, 120)},
          TDurum{true, false, QRect(1366, 49, 558, 120)}}) {
        SCOPED_TRACE(testing::Message() << d.flip << d.mirror);
        Ayar.YayinEkranFlip = d.flip;
        Ayar.YayinEkranMirror = d.mirror;
        form.YayinCikisHazirla();
        // Repaints everything and drains the queue before resetting the counters, so that only the
        // spot change's paints are measured.
        form.GrafikKatman()->repaint();
        QCoreApplication::processEvents();
        boyamalar.Alan = QRegion();
        boyamalar.Sayi = 0;
        form.Spot()->GorunumSpot(); // shown, or hidden again: either way a change of the box
        ASSERT_TRUE(DonguyleBekle([&] { return boyamalar.Sayi > 0; }));
        const QRect alan = boyamalar.Alan.boundingRect();
        // The repainted area must cover the box and be no more than 8 px bigger in each direction,
        // not the whole layer.
        EXPECT_TRUE(alan.contains(d.kutu))
            << alan.x() << "," << alan.y() << " " << alan.width() << "x" << alan.height();
        EXPECT_LE(alan.width(), d.kutu.width() + 8);
        EXPECT_LE(alan.height(), d.kutu.height() + 8);
    }
}

TEST_F(EngineTest, EkranCevirmeVeAynalama)
{
    TLMEngine& form = FormOlustur();
    Ayar.IsaretciGoster = true;
    Ayar.IsaretciTurSira = 0;
    Ayar.IsaretciMarjin = 0;
    Ayar.IsaretciOkKonum = 0;
    form.show();
    form.resize(1928, 1088); // the frame at scale 1, 4 px from each edge
    ASSERT_TRUE(DonguyleBekle([&] { return form.size() == QSize(1928, 1088); }));

    struct TDurum {
        bool flip;
        bool mirror;
        double x;
        double y;
    };
    const double ortaX = kOkGenislik / 2;
    const double ortaY = kOkYukseklik / 2;
    // The arrow's middle sits at the top left; mirroring moves it to the right edge, and flipping
    // moves it to the bottom.
    for (const TDurum d : {TDurum{false, false, 4 + ortaX, 4 + ortaY}, TDurum{false, true, 1924 - ortaX, 4 + ortaY},
                           TDurum{true, false, 4 + ortaX, 1084 - ortaY}}) {
        Ayar.YayinEkranFlip = d.flip;
        Ayar.YayinEkranMirror = d.mirror;
        form.YayinCikisHazirla();
        const QImage ekran = form.GrafikKatman()->grab().toImage();
        EXPECT_EQ(Piksel(ekran, d.x, d.y), 0x778899u) << d.flip << d.mirror;
        // The top-left spot shows the arrow only when neither flip nor mirror is on.
        EXPECT_EQ(Piksel(ekran, 4 + ortaX, 4 + ortaY) == 0x778899u, !d.flip && !d.mirror);
        // The outputs never take the screen's flip and mirror.
        Sayac.IlerleMs(100);
        form.YayinGoruntuAl();
        EXPECT_EQ(Piksel(form.YayinGoruntu(), ortaX, ortaY), 0x778899u);
    }
}

TEST_F(EngineTest, YayinGoruntuEnFazla10MsdeBir)
{
    // Throttling: a capture 5 ms after the last one keeps the old picture and time, while 11 ms
    // after it takes a new one.
    TLMEngine& form = FormOlustur();
    form.SetZeminRenk(0xFF0000FF);
    form.YayinGoruntuAl();
    const quint32 ilk = form.YayinGoruntuZaman();
    EXPECT_EQ(Piksel(form.YayinGoruntu(), 10, 10), 0x0000FFu);
    form.SetZeminRenk(0xFF00FF00);
    Sayac.IlerleMs(5);
    form.YayinGoruntuAl();
    EXPECT_EQ(form.YayinGoruntuZaman(), ilk);
    EXPECT_EQ(Piksel(form.YayinGoruntu(), 10, 10), 0x0000FFu);
    Sayac.IlerleMs(6);
    form.YayinGoruntuAl();
    EXPECT_EQ(form.YayinGoruntuZaman(), ilk + 11);
    EXPECT_EQ(Piksel(form.YayinGoruntu(), 10, 10), 0x00FF00u);
}

class BosEkranTest : public EngineTest {
protected:
    // Writes a 16×9 picture of one colour into the blank screen folder under the test's program
    // folder.
    void ResimYaz(const QString& ad, QRgb renk)
    {
        const QString dizin = Ortam.Yol(QStringLiteral("program/Material/Blank Screen/"));
        QDir().mkpath(dizin);
        QImage r(16, 9, QImage::Format_RGB32);
        r.fill(renk);
        ASSERT_TRUE(r.save(dizin + ad));
    }
};

TEST_F(BosEkranTest, AdiOlmayanResimSiyahaDuser)
{
    TLMEngine& form = FormOlustur();
    Ayar.DizinProgram = Ortam.Yol(QStringLiteral("program/"));
    // Only Black.png exists, so asking for White falls back to it; once White.png is written, that
    // one is used.
    ResimYaz(QStringLiteral("Black.png"), qRgb(1, 2, 3));
    Ayar.PromptBosEkran = QStringLiteral("White");
    form.BosEkranYukle();
    ASSERT_FALSE(form.BosEkranResim().isNull());
    EXPECT_EQ(form.BosEkranResim().pixel(0, 0) & 0xFFFFFF, 0x010203u);

    ResimYaz(QStringLiteral("White.png"), qRgb(250, 250, 250));
    form.BosEkranYukle();
    EXPECT_EQ(form.BosEkranResim().pixel(0, 0) & 0xFFFFFF, 0xFAFAFAu);
}

TEST_F(BosEkranTest, ProgramKlasorununResimleri)
{
    TLMEngine& form = FormOlustur(); // the program folder is the test's own, where the materials are copied
    // Corner colours expected for each named picture, in the order of the names below.
    const QRgb beklenen[] = {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF};
    const char* const adlar[] = {"Black", "White", "Black Mic", "White Mic"};
    for (int i = 0; i < 4; ++i) {
        Ayar.PromptBosEkran = QString::fromLatin1(adlar[i]);
        form.BosEkranYukle();
        ASSERT_EQ(form.BosEkranResim().size(), QSize(1920, 1080)) << adlar[i];
        EXPECT_EQ(form.BosEkranResim().pixel(5, 5) & 0xFFFFFF, beklenen[i]) << adlar[i];
    }
    // The microphone is drawn in the middle of the Mic pictures.
    EXPECT_NE(form.BosEkranResim().pixel(960, 450) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(BosEkranTest, HicResimYoksaOncekiKalir)
{
    TLMEngine& form = FormOlustur();
    // A folder with no pictures leaves the picture null.
    Ayar.DizinProgram = Ortam.Yol(QStringLiteral("empty/"));
    form.BosEkranYukle();
    EXPECT_TRUE(form.BosEkranResim().isNull());
}

TEST_F(BosEkranTest, GirisCikisVeResim)
{
    TLMEngine& form = FormOlustur();
    Ayar.DizinProgram = Ortam.Yol(QStringLiteral("program/"));
    ResimYaz(QStringLiteral("White.png"), qRgb(255, 255, 255));
    Ayar.PromptBosEkran = QStringLiteral("White");
    Ayar.IsaretciGoster = true;
    form.IsaretciAyarla();
    form.SetPrompterHiz(4);
    // Entering the blank screen stops the run and hides the arrow; the picture is drawn over where
    // the arrow was.
    form.EkranBosGir();
    EXPECT_TRUE(form.BosEkranGorunur());
    EXPECT_EQ(form.PrompterHiz(), 0);
    EXPECT_FALSE(form.Isaretci().OkGorunur);
    Sayac.IlerleMs(100);
    form.YayinGoruntuAl();
    EXPECT_EQ(Piksel(form.YayinGoruntu(), 56, 64), 0xFFFFFFu); // the picture covers the arrow

    // A start while the run is still ending would be ignored, so the test waits for it to end
    // first.
    ASSERT_TRUE(DonguyleBekle([&] { return !form.PrompterAktif(); }));
    form.PrompterBaslat(); // a start leaves the blank screen
    EXPECT_FALSE(form.BosEkranGorunur());
    EXPECT_TRUE(form.Isaretci().OkGorunur);
    EXPECT_TRUE(form.KayanBlok().Gorunur());
}

TEST_F(EngineTest, PencereCalismaAlaninda)
{
    TLMEngine& form = FormOlustur();
    const QRect alan = QGuiApplication::primaryScreen()->availableGeometry();
    // The window fills the available area only when that area meets the 600×400 minimum.
    if (alan.width() >= 600 && alan.height() >= 400) {
        EXPECT_EQ(form.geometry(), alan);
    }
    EXPECT_EQ(form.GetAktifMonitor(), 0);
}

} // namespace
