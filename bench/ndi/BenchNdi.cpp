// Frames per second that a loopback receiver gets from the sender at 1080p60 over 5 s, fed the way the
// engine feeds it: a changing 1920 x 1080 BGRA picture whenever the watch thread asks for a frame.

#include <shared/ndi/NdiSunucu.h>
#include <platform/ndi/NdiKutuphaneDl.h>

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sys/resource.h>

namespace {

using TSaat = std::chrono::steady_clock;
// 1920 x 1080 at 4 bytes a pixel is 8,294,400 bytes, the "8 MB" that each pass over a frame
// touches.
constexpr int kGen = 1920, kYuk = 1080;
constexpr auto kOlcum = std::chrono::seconds(5);

// Moves a bright band down the picture and writes the frame number into the first pixel.
void ResimDegistir(QImage& r, int no)
{
    // The band starts 8 rows lower each frame and wraps at 1016, so its 64 rows always fit inside
    // 1080. For example, frame 127 gives 1016 % 1016 = 0, and the band is back at the top.
    const int bant = (no * 8) % (kYuk - 64);
    for (int y = 0; y < kYuk; ++y) {
        auto* satir = reinterpret_cast<quint32*>(r.scanLine(y));
        // Outside the band the low byte, which is blue in ARGB32, follows y + no, so every row
        // changes from one frame to the next and no frame repeats an earlier one.
        const quint32 renk = (y >= bant && y < bant + 64) ? 0xFFFFFFFFu : 0xFF000000u | quint32((y + no) & 0xFF);
        std::fill(satir, satir + kGen, renk);
    }
    *reinterpret_cast<quint32*>(r.scanLine(0)) = 0xFF000000u | quint32(no & 0xFFFFFF);
}

// Sums user and system CPU time of the whole process, all threads together, in seconds. It is read
// before and after the send loop to get a difference.
double IslemciSaniye()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// Takes the vector by value so the caller's order is kept, and returns the element nearest the
// rank p * (n - 1). For example, n = 300 and p = 0.99 give 296.01 + 0.5, which becomes index 296.
// An empty input gives 0.
double Yuzdelik(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The environment variable overrides the loopback runtime path built into the bench.
    const QString yol = qEnvironmentVariableIsSet("LUMASCRIP_NDI_LIBRARY")
                            ? qEnvironmentVariable("LUMASCRIP_NDI_LIBRARY")
                            : QStringLiteral(NDI_LOOPBACK_YOL);
    TNdiKutuphaneDl kutuphane(yol);
    TNdiSunucu sunucu(kutuphane, QStringLiteral("Lumascrip Bench"));
    // Stops when the runtime did not load or no sender was made, and prints the library's own
    // error text.
    if (!sunucu.NdiYuklendi() || !sunucu.GondericiVar()) {
        std::fprintf(stderr, "bench_ndi: runtime not usable: %s\n", qPrintable(kutuphane.Hata()));
        return 1;
    }
    std::atomic<bool> kareIsteniyor{false};
    // Both a frame request and a newly arrived receiver set the same flag. The send loop draws
    // only when the flag is set, so the sender's requests pace it, not a local timer.
    sunucu.OnBitmapEvent = [&](TNdiSunucu*) { kareIsteniyor.store(true); };
    sunucu.OnAliciGeldi = [&](TNdiSunucu*) { kareIsteniyor.store(true); };
    sunucu.YayinSifirla();
    sunucu.YayinHazirlan();
    // 60000 / 1000 is a rate of 60 frames per second.
    sunucu.FrameOlustur(kGen, kYuk, false, 60000, 1000);
    sunucu.SetYayinAktif(true);
    // The receiver connects by the sender's published address. Event processing lets the sender
    // finish setting up while this waits for it.
    while (sunucu.BilgiYayinAdres().isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const QByteArray adres = sunucu.BilgiYayinAdres().toUtf8();

    std::atomic<bool> bitti{false};
    std::vector<TSaat::time_point> varislar;
    int farkliKare = 0;
    // varislar and farkliKare are written only by this thread and read by main only after join().
    std::thread alici([&] {
        pthread_setname_np(pthread_self(), "bench-alici");
        NDIlib_recv_create_v3_t ayar{};
        ayar.color_format = NDIlib_recv_color_format_BGRX_BGRA;
        NDIlib_recv_instance_t a = kutuphane.AliciOlustur(ayar);
        const NDIlib_source_t kaynak{nullptr, adres.constData()};
        kutuphane.AliciBagla(a, &kaynak);
        TSaat::time_point ilk{};
        quint32 oncekiNo = 0xFFFFFFFF;
        // Runs until the first video frame arrives and then 5 s more, timed from that frame, so
        // connecting time is not counted.
        while (varislar.empty() || TSaat::now() - ilk < kOlcum) {
            NDIlib_video_frame_v2_t v{};
            // Timeouts and any result that is not video are skipped without touching the timing.
            if (kutuphane.AliciYakala(a, &v, nullptr, 1000) != NDIlib_frame_type_video)
                continue;
            const auto simdi = TSaat::now();
            if (varislar.empty())
                ilk = simdi;
            varislar.push_back(simdi);
            // Reads back the frame number that ResimDegistir put in the first pixel. A receiver
            // that gets the same frame twice sees no change, so only new numbers count as distinct
            // frames.
            const quint32 no = *reinterpret_cast<const quint32*>(v.p_data) & 0xFFFFFF;
            if (no != oncekiNo)
                ++farkliKare;
            oncekiNo = no;
            // Each captured frame is handed back to the runtime before the next capture.
            kutuphane.AliciGoruntuBirak(a, v);
        }
        kutuphane.AliciYokEt(a);
        // Tells the send loop to stop once the measurement is over.
        bitti.store(true);
    });

    QImage resim(kGen, kYuk, QImage::Format_ARGB32);
    int no = 0;
    const double islemciBas = IslemciSaniye();
    std::chrono::duration<double, std::milli> cizimSure{0}, gondermeSure{0};
    while (!bitti.load()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // exchange() reads and clears the flag in one step, so several requests that arrive during
        // one wake draw only one frame. With no request, the loop sleeps 200 µs.
        if (!kareIsteniyor.exchange(false)) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        const auto t0 = TSaat::now();
        ResimDegistir(resim, ++no);
        const auto t1 = TSaat::now();
        sunucu.NdiBitmapFmxYukle(resim, false); // includes the video clock's wait for the frame's slot
        gondermeSure += TSaat::now() - t1;
        cizimSure += t1 - t0;
    }
    alici.join();
    const double islemci = IslemciSaniye() - islemciBas;
    // The sender's figures are read before it is stopped and reset.
    const double olculenFps = sunucu.YayinFPS();
    const quint64 gonderilen = sunucu.GonderilenKare();
    sunucu.SetYayinAktif(false);
    sunucu.YayinSifirla();

    std::vector<double> aralikMs;
    // n arrivals give n - 1 intervals between them.
    for (size_t i = 1; i < varislar.size(); ++i)
        aralikMs.push_back(std::chrono::duration<double, std::milli>(varislar[i] - varislar[i - 1]).count());
    const double sure =
        varislar.size() > 1 ? std::chrono::duration<double>(varislar.back() - varislar.front()).count() : 0;
    // Intervals over the span from first to last arrival: 301 arrivals across 5.00 s give 300 / 5
    // = 60 fps.
    const double fps = sure > 0 ? double(varislar.size() - 1) / sure : 0;
    std::printf("bench_ndi: 1920x1080 BGRA at 60000/1000 over %.2f s: %zu frames received (%d distinct), %.2f fps\n",
                sure, varislar.size(), farkliKare, fps);
    std::printf("bench_ndi: frame interval ms: median %.2f, p99 %.2f, max %.2f; sender YayinFPS %.1f\n",
                Yuzdelik(aralikMs, 0.5), Yuzdelik(aralikMs, 0.99),
                aralikMs.empty() ? 0.0 : *std::max_element(aralikMs.begin(), aralikMs.end()), olculenFps);
    // Times are averaged over the frames drawn, and the guard on no avoids dividing by zero.
    std::printf("bench_ndi: %llu frames sent; per frame: drawing %.2f ms, copy + send with clock wait %.2f ms\n",
                static_cast<unsigned long long>(gonderilen), no ? cizimSure.count() / no : 0.0,
                no ? gondermeSure.count() / no : 0.0);
    // Draw, frame copy, runtime copy, socket write and read: about five passes over 8 MB per frame.
    std::printf("bench_ndi: process CPU %.2f ms per frame (all threads); load average matters on a shared machine\n",
                gonderilen ? islemci * 1000.0 / double(gonderilen) : 0.0);
    return 0;
}
