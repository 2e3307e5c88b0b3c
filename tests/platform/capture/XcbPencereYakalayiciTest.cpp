/*
 * Tests a window capturer over X through xcb against a real server named by
 * LUMASCRIP_TEST_DISPLAY. The fixture connects, retrying while the server comes back, and skips
 * when the variable is unset. Each test creates its own override-redirect windows whose background
 * the server paints from a three-colour pixmap. The tests then check finding by WM_CLASS and
 * WM_NAME, plain, covered, hidden and scaled captures. DesenVar samples the colours, and waits
 * poll with qWaitFor because the server paints asynchronously after mapping.
 */
#include <shared/core/ProgramKimlik.h>
#include <shared/prompter/ProYardimciPrompter.h>
#include <platform/capture/XcbPencereYakalayici.h>
#include <tests/support/GeciciOrtam.h>

#include <QDeadlineTimer>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The limit for connection retries and for each wait on server painting.
constexpr int kBeklemeMs = 10000;
constexpr int kGen = 240;
constexpr int kYuk = 160;
// Colours are passed to the server as pixel values and compared as RGB, so the checks assume the
// root visual stores 0xRRGGBB.
constexpr quint32 kSolUst = 0xFF2040;
constexpr quint32 kSagUst = 0x20C040;
constexpr quint32 kAlt = 0x3050E0;
constexpr quint32 kUstteki = 0xF0F0F0;

// A test window of its own on the test display: a background picture the server paints by itself, so
// nothing has to answer exposures.
class TDenemePencere {
public:
    // The value array must follow mask bit order: the background pixmap or pixel comes before
    // override-redirect. Override-redirect keeps a window manager from moving or decorating the
    // window, so it stays at 20,20 with size kGen x kYuk.
    TDenemePencere(xcb_connection_t* c, const QByteArray& sinif, const QByteArray& baslik, bool desenli) : FBaglanti(c)
    {
        const xcb_screen_t* ekran = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        FPencere = xcb_generate_id(c);
        quint32 arkaPlan = kUstteki;
        const xcb_pixmap_t desen = xcb_generate_id(c);
        if (desenli) {
            xcb_create_pixmap(c, ekran->root_depth, desen, ekran->root, kGen, kYuk);
            // The whole area gets kAlt first, then the two top quarters are painted over it, so
            // only the bottom half keeps kAlt.
            Doldur(desen, kAlt, {0, 0, kGen, kYuk});
            Doldur(desen, kSolUst, {0, 0, kGen / 2, kYuk / 2});
            Doldur(desen, kSagUst, {kGen / 2, 0, kGen / 2, kYuk / 2});
        }
        const quint32 maske = (desenli ? XCB_CW_BACK_PIXMAP : XCB_CW_BACK_PIXEL) | XCB_CW_OVERRIDE_REDIRECT;
        const quint32 degerler[] = {desenli ? desen : arkaPlan, 1};
        xcb_create_window(c, ekran->root_depth, FPencere, ekran->root, 20, 20, kGen, kYuk, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, ekran->root_visual, maske, degerler);
        // The window already holds the pixmap as its background, so the test's handle can go.
        if (desenli)
            xcb_free_pixmap(c, desen);
        // WM_CLASS is two NUL-terminated strings, instance then class; the size counts both NULs.
        const QByteArray wmClass = QByteArray("ornek") + '\0' + sinif + '\0';
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, FPencere, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            uint32_t(wmClass.size()), wmClass.constData());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, FPencere, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(baslik.size()), baslik.constData());
    }
    // Each change ends with a round trip, so the server has applied it before the test looks.
    ~TDenemePencere() { xcb_destroy_window(FBaglanti, FPencere), Esitle(); }

    void Goster() { xcb_map_window(FBaglanti, FPencere), Esitle(); }
    void Gizle() { xcb_unmap_window(FBaglanti, FPencere), Esitle(); }
    quint32 Kimlik() const { return FPencere; }

private:
    void Doldur(xcb_pixmap_t hedef, quint32 renk, xcb_rectangle_t alan)
    {
        const xcb_gcontext_t gc = xcb_generate_id(FBaglanti);
        xcb_create_gc(FBaglanti, gc, hedef, XCB_GC_FOREGROUND, &renk);
        xcb_poly_fill_rectangle(FBaglanti, hedef, gc, 1, &alan);
        xcb_free_gc(FBaglanti, gc);
    }
    // A round trip: everything sent so far has been processed by the server.
    void Esitle() { std::free(xcb_get_input_focus_reply(FBaglanti, xcb_get_input_focus(FBaglanti), nullptr)); }

    xcb_connection_t* FBaglanti;
    xcb_window_t FPencere;
};

// Alpha is masked off, so only the RGB bits are compared.
bool Renk(const QImage& r, int x, int y, quint32 rgb)
{
    return (r.pixel(x, y) & 0xFFFFFF) == rgb;
}

bool DesenVar(const QImage& r)
{
    // The samples sit 5 pixels inside each corner, away from the half lines. A wrong size alone
    // fails the check.
    return r.size() == QSize(kGen, kYuk) && Renk(r, 5, 5, kSolUst) && Renk(r, kGen - 5, 5, kSagUst) &&
           Renk(r, 5, kYuk - 5, kAlt) && Renk(r, kGen - 5, kYuk - 5, kAlt);
}

class XcbPencereYakalayiciTest : public GeciciOrtamTest {
protected:
    void SetUp() override
    {
        FEkran = qgetenv("LUMASCRIP_TEST_DISPLAY");
        if (FEkran.isEmpty())
            GTEST_SKIP() << "LUMASCRIP_TEST_DISPLAY is not set";
        // Code that finds the display on its own, such as the capturer-less EngineEkranYakala,
        // then uses the same server.
        qputenv("DISPLAY", FEkran);
        // A server that resets when its last client leaves refuses for a moment: connect again until it is back.
        QDeadlineTimer son(kBeklemeMs);
        do {
            // xcb_connect returns a connection object even on failure, and reset hands the
            // previous one to xcb_disconnect before each retry.
            FBaglanti.reset(xcb_connect(FEkran.constData(), nullptr));
            if (!xcb_connection_has_error(FBaglanti.get()))
                break;
            QTest::qWait(50);
        } while (!son.hasExpired());
        ASSERT_EQ(xcb_connection_has_error(FBaglanti.get()), 0);
    }

    QByteArray FEkran;
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> FBaglanti{nullptr, xcb_disconnect};
};

TEST_F(XcbPencereYakalayiciTest, SinifVeBaslikIleBulurVeYakalar)
{
    // This decoy window has the same class and a caption with " 2" added; PencereBul must not
    // return it.
    TDenemePencere baska(FBaglanti.get(), kEngineSinif.latin1(), QByteArray(kEngineBaslik.latin1()) + " 2", false);
    TDenemePencere motor(FBaglanti.get(), kEngineSinif.latin1(), kEngineBaslik.latin1(), true);
    baska.Goster();
    motor.Goster();
    TXcbPencereYakalayici y(FEkran);
    // Class and caption both, ASCII letters without case.
    EXPECT_EQ(y.PencereBul(QStringLiteral("fmtlmengine"), QStringLiteral("LUMASCRIP ENGINE")), motor.Kimlik());
    // 0 means not found: a shorter caption or another class must not match.
    EXPECT_EQ(y.PencereBul(kEngineSinif, QStringLiteral("Lumascrip")), 0u);
    EXPECT_EQ(y.PencereBul(kStudioSinif, kEngineBaslik), 0u);

    QImage resim;
    // The last capture is kept in resim so its format can be checked after the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return DesenVar(resim = y.IstemciYakala(motor.Kimlik())); }, kBeklemeMs));
    EXPECT_EQ(resim.format(), QImage::Format_RGB32);
}

TEST_F(XcbPencereYakalayiciTest, GizliPencereBos)
{
    TDenemePencere motor(FBaglanti.get(), kEngineSinif.latin1(), kEngineBaslik.latin1(), true);
    TXcbPencereYakalayici y(FEkran);
    EXPECT_TRUE(y.IstemciYakala(motor.Kimlik()).isNull()); // never shown
    motor.Goster();
    EXPECT_TRUE(QTest::qWaitFor([&] { return DesenVar(y.IstemciYakala(motor.Kimlik())); }, kBeklemeMs));
    motor.Gizle(); // minimised: no client area
    EXPECT_TRUE(y.IstemciYakala(motor.Kimlik()).isNull());
    EXPECT_TRUE(y.IstemciYakala(0).isNull());
}

TEST_F(XcbPencereYakalayiciTest, UstuOrtuluykenKendiResmi)
{
    TXcbPencereYakalayici y(FEkran);
    if (!y.CompositeVar())
        GTEST_SKIP() << "the display has no Composite extension";
    TDenemePencere motor(FBaglanti.get(), kEngineSinif.latin1(), kEngineBaslik.latin1(), true);
    motor.Goster();
    ASSERT_TRUE(QTest::qWaitFor([&] { return DesenVar(y.IstemciYakala(motor.Kimlik())); }, kBeklemeMs));
    // This window has the same place and a plain kUstteki background. Mapped after the other, it
    // stacks on top.
    TDenemePencere ustteki(FBaglanti.get(), "Ortu", "Ortu", false);
    ustteki.Goster(); // the same place, on top
    QImage resim;
    EXPECT_TRUE(QTest::qWaitFor([&] { return DesenVar(resim = y.IstemciYakala(motor.Kimlik())); }, kBeklemeMs));
    EXPECT_FALSE(resim.isNull() || Renk(resim, 5, 5, kUstteki));
}

TEST_F(XcbPencereYakalayiciTest, EngineEkranYakalaOlcekle)
{
    TDenemePencere motor(FBaglanti.get(), kEngineSinif.latin1(), kEngineBaslik.latin1(), true);
    motor.Goster();
    TXcbPencereYakalayici y(FEkran);
    QImage hedef;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return TProYardimci::EngineEkranYakala(y, hedef, 1.5) && Renk(hedef, 5, 5, kSolUst); }, kBeklemeMs));
    // 240 / 1.5 is 160 and 160 / 1.5 is 106.7, so 107. Point (157, 3) lies past the 120-pixel half
    // line and (3, 104) below the 80-pixel one.
    ASSERT_EQ(hedef.size(), QSize(160, 107));  // 240 x 160 / 1.5, rounded
    EXPECT_TRUE(Renk(hedef, 157, 3, kSagUst)); // the top-left part, not scaled
    EXPECT_TRUE(Renk(hedef, 3, 104, kAlt));
    // A divisor of 0 makes the call fail.
    EXPECT_FALSE(TProYardimci::EngineEkranYakala(y, hedef, 0));

    // The studio's own form: the desktop's display, found by class and caption.
    QImage onizleme;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return TProYardimci::EngineEkranYakala(onizleme, 1) && Renk(onizleme, 5, 5, kSolUst); }, kBeklemeMs));
    EXPECT_EQ(onizleme.size(), QSize(kGen, kYuk));
}

} // namespace

// The preview's capture reads through shared memory: the same pixels as the full copy scaled the same way, the
// top-left part kept when asked, and nothing for a hidden window.
TEST_F(XcbPencereYakalayiciTest, OlcekliYakalamaTamKopyaylaAyni)
{
    TDenemePencere motor(FBaglanti.get(), kEngineSinif.latin1(), kEngineBaslik.latin1(), true);
    motor.Goster();
    TXcbPencereYakalayici y(FEkran);
    QImage tam;
    ASSERT_TRUE(QTest::qWaitFor([&] { return DesenVar(tam = y.IstemciYakala(motor.Kimlik())); }, kBeklemeMs));
    const struct {
        double Bolen;
        QSize EnFazla;
    } kDurumlar[] = {{1, {kGen / 4, kYuk}}, {1, {kGen, kYuk}}, {2, {kGen / 4, kYuk / 4}}};
    for (const auto& d : kDurumlar) {
        const QImage olcekli = y.IstemciYakalaOlcekli(motor.Kimlik(), d.Bolen, d.EnFazla);
        const QImage beklenen = tam.copy(QRect(QPoint(0, 0), IPencereYakalayici::KirpAlan(tam.size(), d.Bolen)))
                                    .scaled(d.EnFazla, Qt::KeepAspectRatio, Qt::FastTransformation);
        ASSERT_FALSE(olcekli.isNull()) << d.Bolen;
        EXPECT_EQ(olcekli.size(), beklenen.size()) << d.Bolen;
        // Equality is exact per pixel, so the capture must use the same nearest-pixel sampling as
        // FastTransformation.
        EXPECT_EQ(olcekli.convertToFormat(QImage::Format_RGB32), beklenen) << d.Bolen;
    }
    motor.Gizle();
    EXPECT_TRUE(y.IstemciYakalaOlcekli(motor.Kimlik(), 1, {100, 100}).isNull());
}
