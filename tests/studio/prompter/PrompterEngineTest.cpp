// The studio window driving the built engine on the test display: the engine is started by the prompt, takes the
// script, reports its stories, scrolls, and its picture reaches the preview.
#include <shared/document/EditorIcerik.h>
#include <shared/document/MetinEditorAdaptor.h>
#include <shared/link/IstemciYonetim.h>
#include <shared/settings/Ayar.h>
#include <studio/RenkSecici.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/prompter/PrompterYonetim.h>
#include <tests/studio/StudioTestOrtam.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QSlider>
#include <QTcpServer>
#include <QTextDocument>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <csignal>

namespace {

// The page colour given to the engine; YesilPay counts it by green above 100 with red and blue
// below 60, which this colour's green of 128 and zero red and blue meet.
constexpr quint32 kYesil = 0xFF008000;

// The engines started from this test's folders (found by their runtime folder), by process id.
QList<qint64> BuTestinEngineleri(const QByteArray& calismaDizin)
{
    // Finds engines by their environment rather than by name alone, so engines from other tests or
    // runs with another XDG_RUNTIME_DIR are never counted or killed.
    QList<qint64> sonuc;
    // Environment entries in /proc/<pid>/environ are NUL-separated, so the whole entry must equal
    // this, not just begin with it.
    const QByteArray aranan = "XDG_RUNTIME_DIR=" + calismaDizin;
    for (const QString& ad : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool sayi = false;
        // Entries of /proc such as "self" or "sys" are not numbers and are skipped.
        const qint64 pid = ad.toLongLong(&sayi);
        if (!sayi)
            continue;
        // Only the last part of the executable's link is compared; a process whose link cannot be
        // read gives an empty target and is skipped.
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget().section(QLatin1Char('/'), -1) !=
            QLatin1String("LumascripEngine"))
            continue;
        QFile ortam(QStringLiteral("/proc/%1/environ").arg(pid));
        // A process whose environment cannot be opened is left out.
        if (ortam.open(QIODevice::ReadOnly) && ortam.readAll().split('\0').contains(aranan))
            sonuc.append(pid);
    }
    return sonuc;
}

// Drives a real engine, so it runs only when a test display and the built programs are named; the
// settings files are written here, before a test creates the window that reads them.
class PrompterEngineTest : public StudioTest {
protected:
    void SetUp() override
    {
        StudioTest::SetUp();
        FEkran = qEnvironmentVariable("LUMASCRIP_TEST_DISPLAY");
        if (FEkran.isEmpty())
            GTEST_SKIP() << "LUMASCRIP_TEST_DISPLAY is not set";
        FBin = qEnvironmentVariable("LUMASCRIP_TEST_BIN");
        if (FBin.isEmpty() || !QFileInfo(FBin + QStringLiteral("/LumascripEngine")).isExecutable())
            GTEST_SKIP() << "LUMASCRIP_TEST_BIN does not name the built programs";
        // The engine inherits this folder, which is how BuTestinEngineleri later tells this test's
        // engines apart.
        FCalisma = qgetenv("XDG_RUNTIME_DIR");
        // The engine the studio starts inherits these; this window itself stays offscreen.
        FEskiPlatform = qgetenv("QT_QPA_PLATFORM");
        FEskiDisplay = qgetenv("DISPLAY");
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", FEkran.toLocal8Bit());
        // Listening on port 0 makes the system pick a free port; it is closed again so the engine
        // can take it, and the same number goes to the engine's NetPort and the studio's
        // LocalPort.
        QTcpServer bos;
        ASSERT_TRUE(bos.listen(QHostAddress::LocalHost, 0));
        const QByteArray port = QByteArray::number(bos.serverPort());
        bos.close();
        DosyaYaz(VeriYolu(QStringLiteral("LM Engine Settings.ini")),
                 "[Network]\r\nNetPort=" + port + "\r\n[Prompt]\r\nLogging=1\r\n");
        StudioAyarYaz("[Engine]\r\nLocal=1\r\nLocalPort=" + port + "\r\n");
        DosyaYaz(VeriYolu(QStringLiteral("LM User Settings.ini")), "[Preview]\r\nEnabled=1\r\nFps=30\r\n");
    }

    // The window is closed first so the studio stops driving the engine; then engines get SIGTERM,
    // and only those still running after kUzunBeklemeMs get SIGKILL.
    void TearDown() override
    {
        if (Ekran)
            EkranKapat();
        Ekran.reset();
        for (qint64 pid : BuTestinEngineleri(FCalisma))
            ::kill(pid_t(pid), SIGTERM);
        if (!DonguyleBekle([&] { return BuTestinEngineleri(FCalisma).isEmpty(); }, kUzunBeklemeMs)) {
            for (qint64 pid : BuTestinEngineleri(FCalisma))
                ::kill(pid_t(pid), SIGKILL);
        }
        // An empty FEkran means SetUp skipped before changing the environment, so nothing is
        // restored.
        if (!FEkran.isEmpty()) {
            qputenv("QT_QPA_PLATFORM", FEskiPlatform);
            qputenv("DISPLAY", FEskiDisplay);
        }
        StudioTest::TearDown();
    }

    QString FEkran;
    QString FBin;
    QByteArray FCalisma;
    QByteArray FEskiPlatform;
    QByteArray FEskiDisplay;
};

// Share of the picture's samples that are the page colour.
double YesilPay(const QImage& resim)
{
    // A null picture counts as no page colour, so waits on it keep polling.
    if (resim.isNull())
        return 0;
    int yesil = 0;
    int toplam = 0;
    // Samples every third pixel each way: a 300 by 300 picture gives 100 by 100, 10000 samples.
    for (int y = 0; y < resim.height(); y += 3) {
        for (int x = 0; x < resim.width(); x += 3) {
            const QRgb p = resim.pixel(x, y);
            yesil += qGreen(p) > 100 && qRed(p) < 60 && qBlue(p) < 60;
            ++toplam;
        }
    }
    // max(1, toplam) keeps a zero-size picture from dividing by zero.
    return double(yesil) / std::max(1, toplam);
}

// Mean difference of two pictures of one size, 0..255.
double Fark(const QImage& a, const QImage& b)
{
    // Pictures that cannot be compared give 255, the largest mean possible, so any "below 2.0"
    // check fails.
    if (a.size() != b.size() || a.isNull())
        return 255;
    qint64 toplam = 0;
    qint64 adet = 0;
    // Every second pixel each way, compared by grey level.
    for (int y = 0; y < a.height(); y += 2) {
        for (int x = 0; x < a.width(); x += 2) {
            toplam += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
            ++adet;
        }
    }
    return double(toplam) / std::max<qint64>(1, adet);
}

TEST_F(PrompterEngineTest, IstemEngineyiBaslatirBetikYayindaOnizlemeGorunur)
{
    TAnaEkran& e = EkranOlustur();
    // The prompt starts the engine from DizinProgram, so it must point at the built engine before
    // the click.
    Ayar.DizinProgram = FBin + QLatin1Char('/'); // the built engine beside the built studio
    e.resize(1600, 1000);
    e.show();
    QString betik;
    for (int h = 1; h <= 6; ++h) {
        // Ids are padded to three digits, as in airstory001; the wait below looks for the
        // "airstory" prefix.
        betik += QStringLiteral("<h1 id=\"airstory%1\">Story %1</h1>").arg(h, 3, 10, QLatin1Char('0'));
        for (int p = 0; p < 12; ++p)
            betik += QStringLiteral("<p>Story %1, line %2: the presenter reads these words on air.</p>").arg(h).arg(p);
    }
    e.EditorHtmlAyarla(betik);
    e.HaberListeGuncelle(-1);
    e.MenuSayfaRenkZemin->RenkGoster(kYesil);
    // An engine left over from before would make the check after the prompt prove nothing.
    ASSERT_TRUE(BuTestinEngineleri(FCalisma).isEmpty());

    e.findChild<QToolButton*>(QStringLiteral("PromptVer"))->click();
    // Either the wait for the engine's lock was enough, or its "listening" notice brings the prompt.
    ASSERT_TRUE(
        DonguyleBekle([&] { return e.Prompter().Istemci()->Bagli() && !e.Prompter().BaglantiSuruyor(); }, 60000))
        << Gunluk.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(BuTestinEngineleri(FCalisma).isEmpty());
    EXPECT_TRUE(e.Prompter().DurumSaat()->isActive());
    ASSERT_TRUE(DonguyleBekle(
        [&] {
            // A positive scroll load and an active story from this script show the engine has
            // taken the update.
            return EngineDurum.YayinKayanYuk > 0 &&
                   EngineDurum.PrompterAktifHaber.startsWith(QStringLiteral("airstory"));
        },
        30000))
        << EngineDurum.PrompterAktifHaber.toStdString();

    // The preview shows the engine's page colour; flipped, it is the same picture upside down.
    ASSERT_TRUE(e.OnizleKomutAktif->isChecked());
    // More than 30% of samples in the page colour means the preview shows the engine's page, not
    // an empty or covered window.
    ASSERT_TRUE(DonguyleBekle([&] { return YesilPay(e.Prompter().OnizleResim()) > 0.3; }, 30000))
        << YesilPay(e.Prompter().OnizleResim()) << " of the preview is the page colour";
    const QImage duz = e.Prompter().OnizleResim();
    // mirrored(false, true) flips top to bottom; a picture equal to its own flip would let the
    // flip check pass without flipping.
    EXPECT_GT(Fark(duz, duz.mirrored(false, true)), 2.0); // the picture is not its own mirror image
    e.OnizleFlip->click();
    ASSERT_TRUE(DonguyleBekle([&] { return Fark(e.Prompter().OnizleResim(), duz.mirrored(false, true)) < 2.0; },
                              kUzunBeklemeMs))
        << Fark(e.Prompter().OnizleResim(), duz.mirrored(false, true));
    // Flipped back so the rest of the test sees the upright picture.
    e.OnizleFlip->click();

    // Play scrolls, and the editor follows the engine's place.
    e.MenuEditorEngineTakip->click();
    e.HizBar->setValue(12);
    e.findChild<QToolButton*>(QStringLiteral("PromptBaslat"))->click();
    ASSERT_TRUE(DonguyleBekle([&] { return EngineDurum.YayinKayanKonum > 300; }, 30000)) << EngineDurum.YayinKayanKonum;
    // A short interval lets the editor follow within the wait rather than at the timer's normal
    // pace.
    e.Prompter().EditorEngineTakipSaat()->setInterval(50);
    ASSERT_TRUE(DonguyleBekle([&] { return EditorIcerik::DikeyKaydirmaGetir(e.EditorAdaptor()) > 20; }, 30000));
    e.findChild<QToolButton*>(QStringLiteral("PromptDurdur"))->click();
}

// A window over the whole screen, kept on top: what the preview must not show, since it copies the engine
// window's own picture, covered or not.
class TOrtu {
public:
    // When the display cannot be reached FPencere stays 0, so Var() is false and the test using it
    // stops at its assert.
    explicit TOrtu(const QString& ekran)
    {
        FBaglanti = xcb_connect(ekran.toLocal8Bit().constData(), nullptr);
        if (xcb_connection_has_error(FBaglanti))
            return;
        xcb_screen_t* kok = xcb_setup_roots_iterator(xcb_get_setup(FBaglanti)).data;
        FPencere = xcb_generate_id(FBaglanti);
        // Values follow the mask's bit order: background pixel first, then override-redirect so no
        // window manager moves or decorates it.
        const uint32_t degerler[] = {0xFF0000FFu, 1}; // blue, override-redirect
        xcb_create_window(FBaglanti, XCB_COPY_FROM_PARENT, FPencere, kok->root, 0, 0, kok->width_in_pixels,
                          kok->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, kok->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, degerler);
        xcb_map_window(FBaglanti, FPencere);
        xcb_flush(FBaglanti);
    }
    ~TOrtu()
    {
        if (FBaglanti)
            xcb_disconnect(FBaglanti);
    }
    // Raised again on every poll, since the engine's window may come above it after it was mapped.
    void Ustte()
    {
        if (!FPencere)
            return;
        const uint32_t yigin = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(FBaglanti, FPencere, XCB_CONFIG_WINDOW_STACK_MODE, &yigin);
        xcb_flush(FBaglanti);
    }
    bool Var() const { return FPencere != 0; }

private:
    xcb_connection_t* FBaglanti = nullptr;
    xcb_window_t FPencere = 0;
};

// A sample matches when each channel is within 60 of the colour; sampling and the empty case are
// as in YesilPay.
double RenkPay(const QImage& resim, QRgb renk)
{
    if (resim.isNull())
        return 0;
    int uyan = 0;
    int toplam = 0;
    for (int y = 0; y < resim.height(); y += 3) {
        for (int x = 0; x < resim.width(); x += 3) {
            const QRgb p = resim.pixel(x, y);
            uyan += std::abs(qRed(p) - qRed(renk)) < 60 && std::abs(qGreen(p) - qGreen(renk)) < 60 &&
                    std::abs(qBlue(p) - qBlue(renk)) < 60;
            ++toplam;
        }
    }
    return double(uyan) / std::max(1, toplam);
}

// The engine closed and started again while the studio runs (its window may get the old one's id): the preview
// shows the new engine's picture, not what covers it.
TEST_F(PrompterEngineTest, YenidenBaslayanEngineOnizlemedeGorunur)
{
    TAnaEkran& e = EkranOlustur();
    Ayar.DizinProgram = FBin + QLatin1Char('/');
    e.resize(1600, 1000);
    e.show();
    e.EditorHtmlAyarla(QStringLiteral("<h1 id=\"airstory001\">Story</h1><p>On air.</p>"));
    e.HaberListeGuncelle(-1);
    TOrtu ortu(FEkran);
    ASSERT_TRUE(ortu.Var());
    const struct {
        quint32 Zemin;
        QRgb Renk;
    } kTurlar[] = {{kYesil, qRgb(0, 128, 0)}, {0xFFC00000, qRgb(192, 0, 0)}};
    // Two rounds with different page colours, so the second round's preview cannot pass on a
    // picture left from the first engine.
    for (const auto& tur : kTurlar) {
        e.MenuSayfaRenkZemin->RenkGoster(tur.Zemin);
        // Each round must start with no engine, so the prompt is what starts one.
        ASSERT_TRUE(BuTestinEngineleri(FCalisma).isEmpty());
        QTest::mouseClick(e.findChild<QToolButton*>(QStringLiteral("PromptVer")), Qt::LeftButton);
        ASSERT_TRUE(DonguyleBekle(
            [&] {
                // Kept on top while the engine starts, so a preview that copied the screen would
                // show blue.
                ortu.Ustte();
                return e.Prompter().Istemci()->Bagli() && !e.Prompter().BaglantiSuruyor() &&
                       EngineDurum.YayinKayanYuk > 0;
            },
            60000))
            << Gunluk.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(e.OnizleKomutAktif->isChecked());
        // Two seconds after the link is up the new engine's picture must already be in the
        // preview.
        EXPECT_TRUE(DonguyleBekle(
            [&] {
                ortu.Ustte();
                return RenkPay(e.Prompter().OnizleResim(), tur.Renk) > 0.3;
            },
            2000))
            << RenkPay(e.Prompter().OnizleResim(), tur.Renk) << " of the preview is the page colour, "
            << RenkPay(e.Prompter().OnizleResim(), qRgb(0, 0, 255)) << " the covering window's";

        // The engine closes; the studio sees the link drop and keeps running.
        for (qint64 pid : BuTestinEngineleri(FCalisma))
            ::kill(pid_t(pid), SIGTERM);
        // The engine must be gone before the next round's prompt, or that round would reach the
        // old one.
        ASSERT_TRUE(DonguyleBekle([&] { return BuTestinEngineleri(FCalisma).isEmpty(); }, 30000));
        ASSERT_TRUE(DonguyleBekle([&] { return !e.Prompter().Istemci()->Bagli(); }));
        // Cleared so the next round's wait needs a report from the new engine, not the value the
        // closed one left.
        EngineDurum.YayinKayanYuk = 0;
    }
}

} // namespace
