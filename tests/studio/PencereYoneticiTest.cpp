// The studio's start under a real window manager (openbox) on an X server of its own: the window manager maximises
// the window only after it is mapped, and the start-up zoom must follow the maximised editor.
#include <shared/core/ProgramKimlik.h>
#include <studio/AnaEkran.h>
#include <studio/StudioProgram.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/editor/EditorYonetim.h>
#include <tests/support/Bekle.h>
#include <tests/support/GeciciOrtam.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSlider>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <iostream>
#include <memory>

namespace {

// An X server and a window manager of its own take their time on a loaded machine.
constexpr int kXBeklemeMs = 3 * kUzunBeklemeMs;

// True once a window manager has announced itself on the root window of the display.
bool PencereYoneticisiVar(const QByteArray& ekran)
{
    xcb_connection_t* baglanti = xcb_connect(ekran.constData(), nullptr);
    if (xcb_connection_has_error(baglanti)) {
        xcb_disconnect(baglanti);
        return false;
    }
    bool var = false;
    const xcb_screen_t* kok = xcb_setup_roots_iterator(xcb_get_setup(baglanti)).data;
    const char ad[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(baglanti, xcb_intern_atom(baglanti, 1, sizeof(ad) - 1, ad), nullptr);
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* deger = xcb_get_property_reply(
            baglanti, xcb_get_property(baglanti, 0, kok->root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        var = deger && xcb_get_property_value_length(deger) == 4;
        free(deger);
    }
    free(atom);
    xcb_disconnect(baglanti);
    return var;
}

class PencereYoneticiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString bin = qEnvironmentVariable("LUMASCRIP_TEST_BIN");
        if (bin.isEmpty() || !QFileInfo(bin + QStringLiteral("/LumascripStudio")).isExecutable())
            GTEST_SKIP() << "LUMASCRIP_TEST_BIN does not name the built programs";
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (xvfb.isEmpty() || openbox.isEmpty())
            GTEST_SKIP() << "Xvfb and openbox are needed (tools/install-deps.sh installs them)";
        // A display of its own: a window manager on the shared test display would change every other x11 test.
        // Xvfb takes a free display itself and writes its number once it accepts clients, so a test run started
        // at the same moment never gets the same one.
        FXvfb.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                           QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp"), QStringLiteral("-noreset")});
        ASSERT_TRUE(FXvfb.waitForStarted(kUzunBeklemeMs)) << FXvfb.errorString().toStdString();
        // No event loop runs yet: the program's own start code makes the application.
        QByteArray numara;
        while (!numara.contains('\n') && FXvfb.waitForReadyRead(kXBeklemeMs))
            numara += FXvfb.readAllStandardOutput();
        ASSERT_TRUE(numara.contains('\n'))
            << "Xvfb did not name its display: " << FXvfb.readAllStandardError().toStdString();
        FEkran = QLatin1Char(':') + QString::fromLatin1(numara.trimmed());
        QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
        ortam.insert(QStringLiteral("DISPLAY"), FEkran);
        FPencereYoneticisi.setProcessEnvironment(ortam);
        FPencereYoneticisi.start(openbox, {});
        ASSERT_TRUE(FPencereYoneticisi.waitForStarted(kUzunBeklemeMs));
        ASSERT_TRUE(DonguyleBekle([&] { return PencereYoneticisiVar(FEkran.toLocal8Bit()); }, kXBeklemeMs))
            << "openbox did not come up on " << FEkran.toStdString();
    }

    void TearDown() override
    {
        for (QProcess* p : {&FPencereYoneticisi, &FXvfb}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(kUzunBeklemeMs)) {
                    p->kill();
                    p->waitForFinished(kUzunBeklemeMs);
                }
            }
        }
    }

    TGeciciOrtam Ortam;
    QString FEkran;
    QProcess FXvfb;
    QProcess FPencereYoneticisi;
};

TEST_F(PencereYoneticiTest, BaslangicOlcegiBuyutulmusEditorunFormulu)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DISPLAY", FEkran.toLocal8Bit());
    qputenv("LUMASCRIP_UPDATE_SERVER", "http://127.0.0.1:9");
    ProgramKimlikAyarla(TProgramTur::Studio);
    QByteArray ad = QFile::encodeName(qEnvironmentVariable("LUMASCRIP_TEST_BIN") + "/LumascripStudio");
    char* argv[] = {ad.data(), nullptr};
    int olcek = -1, editorGenislik = -1, pencereGenislik = -1, ekranGenislik = -1;
    const int cikis = ::StudioCalistir(1, argv, [&](TAnaEkran& ekran) {
        // The window manager has maximised the window: it fills the screen's width.
        ekranGenislik = ekran.screen()->availableGeometry().width();
        EXPECT_TRUE(DonguyleBekle([&] { return ekran.width() >= ekranGenislik - 2; }, kXBeklemeMs))
            << ekran.width() << " of " << ekranGenislik;
        // The zoom follows the editor's final width (before it stayed at what the first show found).
        EXPECT_TRUE(DonguyleBekle(
            [&] { return ekran.EditorOlcek->value() == TEditorYonetim::BaslangicOlcek(ekran.Editor->width()); },
            kUzunBeklemeMs));
        olcek = ekran.EditorOlcek->value();
        editorGenislik = ekran.Editor->width();
        pencereGenislik = ekran.width();
        ekran.SorusuzKapat();
    });
    EXPECT_EQ(cikis, 0);
    std::cout << "[ NOTE     ] window " << pencereGenislik << " px, editor " << editorGenislik << " px, zoom " << olcek
              << " %" << std::endl;
    EXPECT_GT(editorGenislik, 1000);
    EXPECT_EQ(olcek, TEditorYonetim::BaslangicOlcek(editorGenislik));
}

} // namespace

int main(int argc, char** argv)
{
    // The studio's start code makes the application object itself, as in the program.
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
