#include <tests/engine/EngineTestOrtam.h>
#include <tests/engine/MotorPencere.h>
#include <tests/support/BosPort.h>

#include <engine/Bildirim.h>
#include <engine/output/CikisGeometri.h>
#include <engine/scroll/KayanBelgeYonetim.h>
#include <engine/scroll/KayanBlok.h>
#include <platform/capture/XcbPencereYakalayici.h>
#include <shared/document/EditorStil.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// The output frame and the pointer as the settings file below asks for them.
constexpr double kCerceveGen = 1280;
constexpr double kCerceveYuk = 720;
constexpr double kOkKonumYuzde = 50;
constexpr double kBlokX = 100; // the arrow on the left takes this much from the script
constexpr quint32 kBantRenk = 0xFFFF0000;
constexpr quint32 kBaslikYaziRenk = 0xFFFFFF00;
constexpr quint32 kOkRenk = 0xFF00FF00;
constexpr double kBantIcPay = 10; // inside the band's 20 px top padding: no glyph reaches there

const QString kBetik = QStringLiteral("<h1 id=\"STORY00000001\">Açılış</h1><p>Günaydın, stüdyodayız.</p>"
                                      "<h1 id=\"STORY00000002\">Hava</h1><p>Yarın yağmur bekleniyor.</p>"
                                      "<h1 id=\"STORY00000003\">Spor</h1><p>Maç berabere bitti.</p>");

using motor_pencere::MotorPenceresi;

bool RenkYakin(QRgb a, quint32 b)
{
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
           std::abs(qBlue(a) - qBlue(b)) <= 8;
}

QString Hex(QRgb r)
{
    return QStringLiteral("%1").arg(r & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

QString StilSayfasi()
{
    TEditorStilParametre p;
    p.SayfaZemin = 0xFF000000;
    p.SayfaYazi = 0xFFFFFFFF;
    p.FontBoyut = 48;
    p.BaslikRenkOto = false;
    p.BaslikRenk = kBaslikYaziRenk;
    p.BaslikRenk2 = kBantRenk;
    p.Engine = true;
    return EditorStil::EditorStilMetniOlustur(p);
}

// The real engine program under the test display, driven over its command port like the studio drives it.
class EkranUctanTest : public EngineEkranProgramTest {};

TEST_F(EkranUctanTest, UcHaberliBetikBantVeOklaGorunur)
{
    const quint16 port = BosPort();
    ASSERT_NE(port, 0);
    DosyaYaz(Ortam.Yol(QStringLiteral("data/Lumascrip Studio/LM Engine Settings.ini")),
             QStringLiteral("[Network]\r\nNetPort=%1\r\n[Prompt]\r\nDisplayRes=1280x720\r\nPointerVisible=1\r\n"
                            "PointerType=0\r\nPointerOnRight=0\r\nPointerArrowPos=%2\r\nPointerArrowColor=%3\r\n")
                 .arg(port)
                 .arg(int(kOkKonumYuzde))
                 .arg(qint32(kOkRenk))
                 .toUtf8());

    // Where the layout puts the three bands at the width the engine lays the script out at.
    const QString stil = StilSayfasi();
    const double yerlesimGen = kCerceveGen - kBlokX;
    TKayanBlok blok;
    TKayanBlokBag bag(blok, [] { return kCerceveYuk; }, {});
    TKayanBelgeYonetim yerlesim(bag, {});
    yerlesim.BelgeMetinUygula(kBetik);
    yerlesim.BelgeStilUygula(stil);
    yerlesim.CerceveHazirla(int(yerlesimGen));
    yerlesim.DoBelgeDegisti();
    ASSERT_EQ(yerlesim.Basliklar().size(), 3u);
    const double bantSonY = yerlesim.Basliklar().back().Konum + kBantIcPay;
    ASSERT_LT(bantSonY, kCerceveYuk - kBantIcPay) << "the third band must be in the frame";

    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    ortam.insert(QStringLiteral("DISPLAY"), FEkran);
    ortam.remove(QStringLiteral("QT_QPA_PLATFORM")); // the program's own default: xcb
    FMotor.setProcessEnvironment(ortam);
    FMotor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FMotor.start(FProgram, {});
    ASSERT_TRUE(FMotor.waitForStarted(kUzunBeklemeMs));
    ASSERT_TRUE(DonguyleBekle([this] { return Bildirimler.contains(kBildirimSunucuDinliyor); }, 30000));
    ASSERT_TRUE(DonguyleBekle([this] { return Bildirimler.contains(kBildirimFormOlustu); }, 30000));

    QTcpSocket studio;
    studio.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(DonguyleBekle([&] { return studio.state() == QAbstractSocket::ConnectedState; }));
    studio.write("ICERIK YAZI " + kBetik.toUtf8().toBase64() + "\r\n");
    studio.write("ICERIK STIL " + stil.toUtf8().toBase64() + "\r\n");
    studio.write("ICERIK UYGULA\r\nGIT BAS\r\n");
    ASSERT_TRUE(DonguyleBekle([&] { return studio.bytesToWrite() == 0; }));

    xcb_connection_t* c = xcb_connect(FEkran.toLocal8Bit().constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> baglanti(c, xcb_disconnect);
    const xcb_window_t kok = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const quint32 pid = quint32(FMotor.processId());
    xcb_window_t pencere = XCB_WINDOW_NONE;
    ASSERT_TRUE(DonguyleBekle(
        [&] {
            pencere = MotorPenceresi(c, kok, pid, 3);
            return pencere != XCB_WINDOW_NONE;
        },
        30000));

    TXcbPencereYakalayici yakalayici(FEkran.toLocal8Bit());
    if (!yakalayici.CompositeVar())
        GTEST_SKIP() << "the display has no Composite extension";

    // Frame co-ordinates to window pixels, from the frame scaled into the captured window.
    QImage resim;
    const auto pencereNokta = [&](double x, double y) {
        const QRectF olcek = OlcekCerceveHesapla(QSizeF(resim.size()), QSizeF(kCerceveGen, kCerceveYuk));
        const double s = olcek.width() / kCerceveGen;
        return QPoint(int(std::floor(olcek.x() + x * s)), int(std::floor(olcek.y() + y * s)));
    };
    const auto renk = [&](double x, double y) { return resim.pixel(pencereNokta(x, y)); };
    const double bantX = kBlokX + yerlesimGen / 2;
    const double ilkBantY = yerlesim.Basliklar().front().Konum + kBantIcPay;

    // The window shows its placeholder until the script has arrived and been laid out.
    const bool goruldu = DonguyleBekle(
        [&] {
            resim = yakalayici.IstemciYakala(pencere);
            return !resim.isNull() && RenkYakin(renk(bantX, ilkBantY), kBantRenk);
        },
        30000);
    ASSERT_FALSE(resim.isNull());
    ASSERT_TRUE(goruldu) << Hex(renk(bantX, ilkBantY)).toStdString() << " at " << ilkBantY;

    for (size_t i = 0; i < yerlesim.Basliklar().size(); ++i) {
        const double ust = yerlesim.Basliklar()[i].Konum;
        SCOPED_TRACE(yerlesim.Basliklar()[i].Kod.toStdString());
        // Across the line, from the left of the script to its right.
        for (const double x : {kBlokX + 30, bantX, kCerceveGen - 30}) {
            const QRgb r = renk(x, ust + kBantIcPay);
            EXPECT_TRUE(RenkYakin(r, kBantRenk)) << Hex(r).toStdString() << " at x " << x;
        }
        // Just above a band lies the story before it (or the top of the script), not the band.
        if (ust >= 8) {
            EXPECT_FALSE(RenkYakin(renk(bantX, ust - 8), kBantRenk)) << "band starts too early";
        }
    }

    // The arrow: margin 0 on the left, half-way down the free height; its box is larger than the drawn shape.
    const double okY = kOkKonumYuzde / 100 * (kCerceveYuk - kOkYukseklik);
    const QRgb okOrta = renk(kOkGenislik / 2, okY + kOkYukseklik / 2);
    EXPECT_TRUE(RenkYakin(okOrta, kOkRenk)) << Hex(okOrta).toStdString();
    EXPECT_FALSE(RenkYakin(renk(kOkGenislik / 2, okY + 4), kOkRenk)) << "above the arrow's point";
    EXPECT_FALSE(RenkYakin(renk(kOkGenislik / 2, kOkYukseklik / 2), kOkRenk)) << "the arrow at the top";
    // Left of the script, above the arrow: the frame's black background.
    const QRgb zemin = renk(kBlokX / 2, okY / 2);
    EXPECT_TRUE(RenkYakin(zemin, 0xFF000000)) << Hex(zemin).toStdString();

    FMotor.terminate();
    ASSERT_TRUE(DonguyleBekle([this] { return FMotor.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(FMotor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(FMotor.exitCode(), 0);
}

} // namespace
