/*
 * Runs the built engine on a real X display and reads the engine window's own picture through
 * Composite. It checks that the pointer arrow's colour is at the point where the scaled frame puts
 * it, and that the window's middle is black. A window with the same class and caption is shown
 * first, so the test also shows that the engine's window is found by its process and not by its
 * name.
 */
#include "EngineTestOrtam.h"
#include "MotorPencere.h"

#include <engine/Bildirim.h>
#include <engine/output/CikisGeometri.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <xcb/composite.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

struct TXcbSil {
    // xcb hands replies out as malloc'd blocks that the caller releases with free.
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using TXcbCevap = std::unique_ptr<T, TXcbSil>;

// The window's own picture through Composite, so another test's window on top of it does not matter.
std::optional<QImage> PencereResmi(xcb_connection_t* c, xcb_window_t w)
{
    TXcbCevap<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    // Only a depth-24 window is read, as 4 bytes a pixel below.
    if (!g || g->depth != 24)
        return std::nullopt;
    const xcb_pixmap_t resim = xcb_generate_id(c);
    // The window's off-screen pixmap, which exists because the test redirects the window; it is
    // freed right after the image is fetched.
    xcb_composite_name_window_pixmap(c, w, resim);
    TXcbCevap<xcb_get_image_reply_t> r(xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, resim, 0, 0, g->width, g->height, ~0u), nullptr));
    xcb_free_pixmap(c, resim);
    // A reply shorter than width × height × 4 bytes would make the image read past its data.
    if (!r || xcb_get_image_data_length(r.get()) < g->width * g->height * 4)
        return std::nullopt;
    QImage sonuc(xcb_get_image_data(r.get()), g->width, g->height, g->width * 4, QImage::Format_RGB32);
    // The copy owns its pixels; the reply buffer the image points into is freed on return.
    return sonuc.copy();
}

bool RenkYakin(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
           std::abs(qBlue(a) - qBlue(b)) <= 2;
}

class EngineEkranTest : public EngineEkranProgramTest {};

TEST_F(EngineEkranTest, OkEkrandaGorunur)
{
    // Pointer visible, type 0 (the arrow rather than the bar), at position 0, the top.
    DosyaYaz(Ortam.Yol(QStringLiteral("data/Lumascrip Studio/LM Engine Settings.ini")),
             "[Prompt]\nPointerVisible=1\nPointerType=0\nPointerArrowPos=0\n");
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    ortam.insert(QStringLiteral("DISPLAY"), FEkran);
    ortam.remove(QStringLiteral("QT_QPA_PLATFORM")); // the program's own default: xcb
    FMotor.setProcessEnvironment(ortam);
    FMotor.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    xcb_connection_t* c = xcb_connect(FEkran.toLocal8Bit().constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> baglanti(c, xcb_disconnect);
    const xcb_screen_t* ekran = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t kok = ekran->root;
    TXcbCevap<xcb_composite_query_version_reply_t> surum(
        xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 4), nullptr));
    if (!surum)
        GTEST_SKIP() << "the display has no Composite extension";

    // Another engine's window on the shared display, white, with the same class and caption, shown first.
    const xcb_window_t baska = xcb_generate_id(c);
    // A white background, plus override-redirect, so no window manager moves or decorates it.
    const quint32 degerler[] = {ekran->white_pixel, 1};
    xcb_create_window(c, ekran->root_depth, baska, kok, 0, 0, 640, 360, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      ekran->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, degerler);
    // WM_CLASS holds two NUL-terminated strings, instance then class; the class is the engine's.
    const QByteArray sinif = QByteArray("baska") + '\0' + kEngineSinif.latin1() + '\0';
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, baska, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, uint32_t(sinif.size()),
                        sinif.constData());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, baska, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(kEngineBaslik.size()), kEngineBaslik.latin1());
    xcb_map_window(c, baska);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // the server has it now

    FMotor.start(FProgram, {});
    ASSERT_TRUE(FMotor.waitForStarted(kUzunBeklemeMs));
    ASSERT_TRUE(DonguyleBekle([this] { return Bildirimler.contains(kBildirimFormOlustu); }, 30000));

    xcb_window_t pencere = XCB_WINDOW_NONE;
    ASSERT_TRUE(DonguyleBekle(
        [&] {
            pencere = motor_pencere::MotorPenceresi(c, kok, quint32(FMotor.processId()), 3);
            return pencere != XCB_WINDOW_NONE;
        },
        30000));
    ASSERT_NE(pencere, baska);
    // Automatic redirection keeps the window's contents in a pixmap of its own, which PencereResmi
    // names.
    xcb_composite_redirect_window(c, pencere, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    xcb_flush(c);

    // Where the arrow's middle lands once the 1920 x 1080 frame is scaled into the window.
    std::optional<QImage> resim;
    QPointF okOrta;
    // Retried until the colour appears, because the first pictures may come before the arrow is
    // drawn.
    const bool goruldu = DonguyleBekle(
        [&] {
            resim = PencereResmi(c, pencere);
            if (!resim)
                return false;
            const QRectF olcek = OlcekCerceveHesapla(QSizeF(resim->size()), QSizeF(1920, 1080));
            // The frame's scale: a 1928 × 1088 window gives the frame at (4, 4) and s = 1.
            const double s = olcek.width() / 1920;
            okOrta = olcek.topLeft() + QPointF(kOkGenislik / 2, kOkYukseklik / 2) * s;
            return RenkYakin(resim->pixel(okOrta.toPoint()), 0x778899);
        },
        30000);
    ASSERT_TRUE(resim.has_value());
    EXPECT_TRUE(goruldu) << std::hex << resim->pixel(okOrta.toPoint());
    EXPECT_TRUE(RenkYakin(resim->pixel(resim->width() / 2, resim->height() / 2), 0x000000));

    FMotor.terminate();
    ASSERT_TRUE(DonguyleBekle([this] { return FMotor.state() == QProcess::NotRunning; }, 30000));
    // SIGTERM ends the engine with exit code 0.
    EXPECT_EQ(FMotor.exitCode(), 0);
}

} // namespace
