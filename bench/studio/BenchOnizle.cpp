// The studio's preview at its highest rate: the built engine full screen (1920 x 1080) on the X server of
// $DISPLAY, the studio's main window offscreen capturing it 60 times a second; prints the studio process's CPU
// (user + system, all its threads; the X server and the engine are left out) with the preview on and off, and
// the captures it made per second. LUMASCRIP_BENCH_SECONDS sets each run's length (10 s by default).
#include <platform/capture/XcbPencereYakalayici.h>
#include <platform/dialogs/DiyalogSahte.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/settings/Ayar.h>
#include <studio/AnaEkran.h>
#include <studio/prompter/PrompterYonetim.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Returns the CPU time this process has used so far, user plus system, across all its threads
// (RUSAGE_SELF); for example 1.5 s user and 0.7 s system give 2.2.
double IslemciSn()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// The real event loop, blocking between events, so the figures are the studio's and not the benchmark's.
void Dongu(int ms)
{
    QEventLoop dongu;
    QTimer::singleShot(ms, &dongu, &QEventLoop::quit);
    dongu.exec();
}

// Checks kosul before the timeout, so a condition already met returns true at once; otherwise it
// runs the event loop in 50 ms slices and gives up with false once more than ms have passed.
bool Bekle(const std::function<bool()>& kosul, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!kosul()) {
        if (t.elapsed() > ms)
            return false;
        Dongu(50);
    }
    return true;
}

void Yaz(const QString& satir)
{
    std::printf("%s\n", satir.toLocal8Bit().constData());
    // Flushed at once so each line shows up even when stdout is a pipe.
    std::fflush(stdout);
}

void DosyaYaz(const QString& yol, const QByteArray& icerik)
{
    // The parent folder is made first, since the temporary HOME starts empty.
    QDir().mkpath(QFileInfo(yol).absolutePath());
    QFile f(yol);
    if (f.open(QIODevice::WriteOnly))
        f.write(icerik);
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray ekran = qgetenv("DISPLAY");
    if (ekran.isEmpty()) {
        std::fprintf(stderr, "bench_preview needs an X server of 1920x1080 in DISPLAY (for example Xvfb :151 -screen 0 "
                             "1920x1080x24)\n");
        return 2;
    }
    QTemporaryDir dizin;
    const QString kok = dizin.path();
    // Each variable gets its own subfolder of the temporary folder, for example kok/XDG_DATA_HOME,
    // so the user's settings are neither read nor written.
    for (const char* ad : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        qputenv(ad, QFile::encodeName(kok + QLatin1Char('/') + QLatin1String(ad)));
    QDir().mkpath(kok + QStringLiteral("/run"));
    // Owner-only permissions, as Qt expects of XDG_RUNTIME_DIR.
    QFile::setPermissions(kok + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(kok + QStringLiteral("/run")));
    // Set before QApplication exists so the studio runs offscreen; the engine inherits this value
    // and overrides it with xcb below.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramKimlikAyarla(TProgramTur::Studio);
    // An unset, zero or negative value gives 10 s; LUMASCRIP_BENCH_SECONDS=5 gives 5 s.
    const int saniye = std::max(1, qEnvironmentVariableIntValue("LUMASCRIP_BENCH_SECONDS") > 0
                                       ? qEnvironmentVariableIntValue("LUMASCRIP_BENCH_SECONDS")
                                       : 10);

    // Matches the XDG_DATA_HOME set above, so the studio and the engine read these files.
    const QString veri = kok + QStringLiteral("/XDG_DATA_HOME/Lumascrip Studio/");
    QTcpServer bos;
    // Listening on port 0 lets the system choose a free port; it is closed again so the engine can
    // take it as NetPort.
    bos.listen(QHostAddress::LocalHost, 0);
    const QByteArray port = QByteArray::number(bos.serverPort());
    bos.close();
    DosyaYaz(veri + QStringLiteral("LM Engine Settings.ini"), "[Network]\r\nNetPort=" + port + "\r\n");
    DosyaYaz(veri + QStringLiteral("LM Studio Settings.ini"), "[Engine]\r\nLocal=0\r\n");
    // The preview starts off at 60 fps, so the first measurement has no captures.
    DosyaYaz(veri + QStringLiteral("LM User Settings.ini"), "[Preview]\r\nEnabled=0\r\nFps=60\r\nDpiScale=100\r\n");

    QProcess engine;
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    ortam.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    engine.setProcessEnvironment(ortam);
    engine.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The engine's standard output is thrown away while its errors still reach this terminal.
    engine.setStandardOutputFile(QProcess::nullDevice());
    engine.start(QStringLiteral(ENGINE_YOL), {});
    if (!engine.waitForStarted(10000)) {
        std::fprintf(stderr, "the engine %s did not start\n", ENGINE_YOL);
        return 1;
    }
    TXcbPencereYakalayici yakalayici(ekran);
    QSize boyut;
    // Polls for up to 30 s: each pass finds the engine window and captures its client area, and a
    // capture of at least 1920 x 1080 counts as full screen; boyut keeps the last size for the
    // error message.
    const bool bulundu = Bekle(
        [&] {
            const auto pencere = yakalayici.PencereBul(kEngineSinif, kEngineBaslik);
            boyut = pencere ? yakalayici.IstemciYakala(pencere).size() : QSize();
            return boyut.width() >= 1920 && boyut.height() >= 1080;
        },
        30000);
    if (!bulundu) {
        std::fprintf(stderr, "no full-screen engine window on %s (found %dx%d)\n", ekran.constData(), boyut.width(),
                     boyut.height());
        engine.kill();
        engine.waitForFinished();
        return 1;
    }
    Dongu(1000); // the engine's first frames

    TDiyalogSahte diyalog;
    TAnaEkran::TBaglam baglam;
    baglam.Diyalog = &diyalog;
    baglam.SurumGecikmeMs = -1;
    baglam.Yakalayici = &yakalayici;
    auto pencere = std::make_unique<TAnaEkran>(std::move(baglam));
    pencere->setWindowState(Qt::WindowNoState);
    pencere->resize(1600, 1000);
    pencere->show();
    Dongu(500);

    // Switches the preview on or off, waits 500 ms so the change settles outside the measured
    // window, then measures a run of saniye seconds.
    const auto olc = [&](bool acik) {
        pencere->OnizleKomutAktif->setChecked(acik);
        // setChecked does not emit clicked, so the button's handler is called by hand.
        pencere->Prompter().OnizleKomutAktifClick();
        Dongu(500);
        const int ilk = pencere->Prompter().Yakalamalar();
        const double islemci = IslemciSn();
        QElapsedTimer t;
        t.start();
        Dongu(saniye * 1000);
        const double sure = t.elapsed() / 1000.0;
        // CPU seconds over wall seconds as a share of one core; for example 0.8 s of CPU in 10 s
        // gives 8 %.
        const double pay = (IslemciSn() - islemci) / sure * 100;
        // For example 600 captures in 10 s give 60 captures/s.
        const double kare = (pencere->Prompter().Yakalamalar() - ilk) / sure;
        return std::pair{pay, kare};
    };
    // Preview off first, giving the studio's baseline before capturing starts.
    const auto [kapali, kapaliKare] = olc(false);
    const auto [acik, acikKare] = olc(true);
    Yaz(QStringLiteral("preview off: studio CPU %1 % of a core, %2 captures/s")
            .arg(kapali, 0, 'f', 1)
            .arg(kapaliKare, 0, 'f', 1));
    Yaz(QStringLiteral("preview on, 60 fps asked, engine window %1x%2, preview %3x%4: studio CPU %5 % of a core, "
                       "%6 captures/s (goal < 10 %)")
            .arg(boyut.width())
            .arg(boyut.height())
            .arg(pencere->Prompter().OnizleResim().width())
            .arg(pencere->Prompter().OnizleResim().height())
            .arg(acik, 0, 'f', 1)
            .arg(acikKare, 0, 'f', 1));
    // The window is closed and destroyed before the engine is stopped; the engine gets 10 s to end
    // after terminate before it is killed.
    pencere->SorusuzKapat();
    pencere.reset();
    engine.terminate();
    if (!engine.waitForFinished(10000))
        engine.kill();
    return 0;
}
