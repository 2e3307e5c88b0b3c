// Frames per second that a loopback receiver gets from a scrolling engine at 1080p60 over 5 s, and the main
// thread's time per frame: the engine form on the real document, its NDI sender and its scrolling thread.

#include "../engine/BenchOrtam.h"

#include <shared/ndi/NdiSunucu.h>
#include <platform/ndi/INdiKutuphane.h>

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <pthread.h>
#include <time.h>

using namespace Bench;

namespace {

constexpr auto kOlcum = std::chrono::seconds(5);
// Scroll speed handed to SetPrompterHiz once the receiver has its first frame.
constexpr double kHiz = 10;

// Given a thread's CPU clock, returns only that thread's CPU time in milliseconds, not the whole
// process's.
double IplikIslemciMs(clockid_t saat)
{
    timespec t{};
    clock_gettime(saat, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // Before the form: the runtime is loaded when the window is first shown.
    if (!qEnvironmentVariableIsSet("LUMASCRIP_NDI_LIBRARY"))
        qputenv("LUMASCRIP_NDI_LIBRARY", NDI_LOOPBACK_YOL);
    TOrtam ortam(argc, argv);
    TForm form(false);
    TNdiSunucu* sunucu = form->NdiSunucu();
    // Stops when the form has no sender or reports NDI as not usable.
    if (!sunucu || !form->NdiKullanilabilir()) {
        std::fprintf(stderr, "bench_ndi_engine: the NDI runtime is not usable\n");
        return 1;
    }
    // Gives up when no address appears within the wait that Bekle allows.
    if (!Bekle([&] { return !sunucu->BilgiYayinAdres().isEmpty(); })) {
        std::fprintf(stderr, "bench_ndi_engine: the sender has no address\n");
        return 1;
    }
    // The 40-page script is loaded before the receiver connects, so the frames measured come from
    // a full document.
    form.SayfaliSenaryoYukle(40);
    const QByteArray adres = sunucu->BilgiYayinAdres().toUtf8();
    clockid_t anaSaat{};
    // The clock id is taken here, on the main thread, so later readings measure the main thread
    // even though they are made after other threads start.
    pthread_getcpuclockid(pthread_self(), &anaSaat);

    INdiKutuphane& k = NdiKutuphane();
    std::atomic<bool> bitti{false};
    // Atomic because the main thread polls it. ilk, son and boyutHatali are written only by the
    // receiver and read after join().
    std::atomic<int> kareler{0};
    int boyutHatali = 0;
    TSaat::time_point ilk{}, son{};
    std::thread alici([&] {
        pthread_setname_np(pthread_self(), "bench-alici");
        NDIlib_recv_create_v3_t ayar{};
        ayar.color_format = NDIlib_recv_color_format_BGRX_BGRA;
        NDIlib_recv_instance_t a = k.AliciOlustur(ayar);
        const NDIlib_source_t kaynak{nullptr, adres.constData()};
        k.AliciBagla(a, &kaynak);
        while (kareler.load() == 0 || TSaat::now() - ilk < kOlcum) {
            NDIlib_video_frame_v2_t v{};
            if (k.AliciYakala(a, &v, nullptr, 1000) != NDIlib_frame_type_video)
                continue;
            son = TSaat::now();
            // fetch_add returns the old count, so only the first frame sets the start of the
            // window.
            if (kareler.fetch_add(1) == 0)
                ilk = son;
            // Counts frames that are not 1920 x 1080 BGRA.
            if (v.xres != 1920 || v.yres != 1080 || v.FourCC != NDIlib_FourCC_video_type_BGRA)
                ++boyutHatali;
            k.AliciGoruntuBirak(a, v);
        }
        k.AliciYokEt(a);
        bitti.store(true);
    });

    // The first frame opens the window; the main thread's time is taken over the same stretch.
    Bekle([&] { return kareler.load() > 0; });
    // Scrolling starts only after the first frame has arrived, and every baseline below is taken
    // after it, so the CPU and send counts cover the receiver's window.
    form->SetPrompterHiz(kHiz);
    const quint64 gonderilenBas = sunucu->GonderilenKare();
    const double anaBas = IplikIslemciMs(anaSaat);
    const double islemciBas = IslemciSn();
    const auto duvarBas = TSaat::now();
    // 30000 is passed as Bekle's limit on how long to wait for the receiver.
    Bekle([&] { return bitti.load(); }, 30000);
    const double anaMs = IplikIslemciMs(anaSaat) - anaBas;
    const double islemciSn = IslemciSn() - islemciBas;
    const double duvarSn = std::chrono::duration<double>(TSaat::now() - duvarBas).count();
    // Only frames sent during the measured stretch count.
    const quint64 gonderilen = sunucu->GonderilenKare() - gonderilenBas;
    alici.join();
    // Read before the speed is set back to 0, which would stop the scrolling.
    const bool kaydiriyor = form->PrompterAktif();
    const double fpsSender = sunucu->YayinFPS();
    form->SetPrompterHiz(0);

    const double sn = std::chrono::duration<double>(son - ilk).count();
    const double fps = sn > 0 ? double(kareler.load() - 1) / sn : 0;
    Yaz(QStringLiteral("bench_ndi_engine: 1920 x 1080 BGRA at 60000/1000, PROMPTER HIZ %1, 40-page script")
            .arg(Sayi(kHiz, 0)));
    Yaz(QStringLiteral("receiver: %1 frames in %2 s = %3 fps  [goal: >= 59 fps]%5; wrong size or format: %4")
            .arg(kareler.load())
            .arg(Sayi(sn))
            .arg(Sayi(fps, 1))
            .arg(boyutHatali)
            .arg(fps >= 59 ? QString() : QStringLiteral("  MISSED")));
    Yaz(QStringLiteral("sender: %1 frames sent, its own measure %2 fps; still scrolling at the end: %3")
            .arg(gonderilen)
            .arg(Sayi(fpsSender, 1))
            .arg(kaydiriyor ? QStringLiteral("yes") : QStringLiteral("no")));
    // anaMs / 10 / duvarSn is anaMs / (duvarSn * 1000) * 100. For example, 2500 ms of CPU over 5 s
    // is 50 % of one core.
    Yaz(QStringLiteral("main thread: %1 ms CPU per frame sent (%2 % of one core); process: %3 % of one core")
            .arg(Sayi(gonderilen ? anaMs / double(gonderilen) : 0))
            .arg(Sayi(anaMs / 10.0 / duvarSn, 1))
            .arg(Sayi(islemciSn * 100.0 / duvarSn, 1)));
    form.Kapat();
    return 0;
}
