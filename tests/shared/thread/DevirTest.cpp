/*
 * Tests TDevir, which hands steps from worker threads to the main thread. A worker's Calistir
 * queues a step under an owner from YeniSahip and blocks until the main thread has run it,
 * returning whether it ran. Birak queues a step without waiting. The main thread serves queued
 * steps through its event loop, via DonguyleBekle or processEvents, or through BekleyerekBosalt
 * while it waits for a condition. Iptal refuses an owner's queued and later steps. The cases cover
 * results, thrown errors, time limits, destruction with work still queued, and the stop order
 * flag, Iptal, drain, join.
 */
#include <shared/core/Hata.h>
#include <tests/support/Bekle.h>
#include <shared/thread/Devir.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

// Upper bound, 20 s, for the sleeping waits below.
constexpr int kUzunBeklemeMs = 20000;
constexpr int kBaslamaSiniriMs = 20000; // a limit the main thread always meets

// Polls by sleeping without processing events, so no queued hand-over is served while it waits.
bool UyuyarakBekle(const std::function<bool()>& kosul)
{
    QDeadlineTimer son(kUzunBeklemeMs);
    while (!kosul() && !son.hasExpired())
        QThread::msleep(1);
    // Checks once more, so a condition that turned true just as the timer expired still counts.
    return kosul();
}

} // namespace

TEST(DevirTest, AdimAnaIpliktaCalisirIsciBekler)
{
    TDevir devir;
    const TDevir::TSahip sahip = devir.YeniSahip();
    QThread* calistigiIplik = nullptr;
    std::atomic<bool> adimSonrasiGordu{false}, bitti{false};
    bool sonuc = false;
    std::thread isci([&] {
        int deger = 0;
        // Calistir blocks this worker until the main thread's event loop in DonguyleBekle runs the
        // step, so the step may capture the worker's stack variable deger by reference.
        sonuc = devir.Calistir(sahip, [&] {
            calistigiIplik = QThread::currentThread();
            deger = 42;
        });
        adimSonrasiGordu = deger == 42; // the step has run before Calistir returned
        bitti = true;
    });
    ASSERT_TRUE(DonguyleBekle([&] { return bitti.load(); }));
    isci.join();
    EXPECT_TRUE(sonuc);
    EXPECT_TRUE(adimSonrasiGordu);
    EXPECT_EQ(calistigiIplik, QCoreApplication::instance()->thread());
}

TEST(DevirTest, AnaIpliktaHemenCalisir)
{
    TDevir devir;
    EXPECT_TRUE(devir.AnaIplikte());
    bool calisti = false;
    // Called on the main thread, the step runs inline; nothing is queued, so BekleyenSayisi stays
    // 0.
    EXPECT_TRUE(devir.Calistir(devir.YeniSahip(), [&] { calisti = true; }));
    EXPECT_TRUE(calisti);
    EXPECT_EQ(devir.BekleyenSayisi(), 0);
    // An exception from an inline step leaves Calistir straight to its caller.
    EXPECT_THROW(devir.Calistir(devir.YeniSahip(), [] { throw THata(QStringLiteral("ana")); }), THata);
}

TEST(DevirTest, IptalBekleyeniAdimsizBirakir)
{
    TDevir devir;
    const TDevir::TSahip sahip = devir.YeniSahip(), baska = devir.YeniSahip();
    std::atomic<bool> calisti{false}, bitti{false}, baskaCalisti{false};
    bool sonuc = true, sonrakiSonuc = true;
    std::thread isci([&] {
        sonuc = devir.Calistir(sahip, [&] { calisti = true; });
        // By now the owner is cancelled, so this and the Birak below are dropped without queuing.
        sonrakiSonuc = devir.Calistir(sahip, [&] { calisti = true; }); // refused at once
        devir.Birak(sahip, [&] { calisti = true; });
        bitti = true;
    });
    // The event loop is not running here, so the step stays queued until cancelled.
    ASSERT_TRUE(UyuyarakBekle([&] { return devir.BekleyenSayisi() == 1; }));
    // Queued from the main thread under a different owner; it waits for the event loop.
    devir.Birak(baska, [&] { baskaCalisti = true; });
    devir.Iptal(sahip);
    ASSERT_TRUE(UyuyarakBekle([&] { return bitti.load(); }));
    isci.join();
    EXPECT_FALSE(sonuc);
    EXPECT_FALSE(sonrakiSonuc);
    // Another owner's steps are untouched; the cancelled one's never run.
    EXPECT_TRUE(DonguyleBekle([&] { return baskaCalisti.load(); }));
    // Delivers any wake-ups left over, so a false calisti shows the cancelled steps were
    // discarded, not only delayed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(calisti);
}

TEST(DevirTest, BekleyerekBosaltIsciyiBitirir)
{
    TDevir devir;
    const TDevir::TSahip sahip = devir.YeniSahip();
    std::atomic<bool> bitti{false};
    int toplam = 0; // touched only by steps, so only on the main thread
    std::thread isci([&] {
        // The steps add 1 through 50, which is 1275; Birak adds 1000, for 2275 in all.
        for (int i = 1; i <= 50; ++i)
            devir.Calistir(sahip, [&, i] { toplam += i; });
        devir.Birak(sahip, [&] { toplam += 1000; });
        bitti = true;
    });
    // The join below would deadlock if the worker's hand-overs were not run while waiting.
    devir.BekleyerekBosalt([&] { return bitti.load(); });
    isci.join();
    // Every Calistir step ran before the worker finished, but the Birak step may still be queued
    // when bitti turns true.
    EXPECT_GE(toplam, 1275);
    DonguyleBekle([&] { return toplam == 2275; });
    EXPECT_EQ(toplam, 2275);
}

TEST(DevirTest, DurdurmaSirasi)
{
    // The stop order of a worker: flag, Iptal, drain until it ended, join.
    TDevir devir;
    const TDevir::TSahip sahip = devir.YeniSahip();
    std::atomic<bool> dur{false}, bitti{false};
    std::atomic<int> adim{0};
    std::thread isci([&] {
        // Ends either on the flag or when Calistir returns false after Iptal.
        while (!dur.load() && devir.Calistir(sahip, [&] { ++adim; })) {
        }
        bitti = true;
    });
    ASSERT_TRUE(DonguyleBekle([&] { return adim.load() >= 3; }));
    // Flag first, so the worker cannot start a new hand-over after Iptal has released the current
    // one.
    dur = true;
    devir.Iptal(sahip);
    devir.BekleyerekBosalt([&] { return bitti.load(); });
    isci.join();
    EXPECT_TRUE(bitti);
}

struct THataDurum {
    const char* ad;
    std::function<void()> adim;
    const char* mesaj;
};
// Each case gives the instance name, the throwing step and the expected what() text.
const THataDurum kHataDurumlar[] = {
    {"THata", [] { throw THata(QStringLiteral("adim bozuk")); }, "adim bozuk"},
    {"Std", [] { throw std::runtime_error("std bozuk"); }, "std bozuk"},
};
class DevirHataTest : public ::testing::TestWithParam<THataDurum> {};

TEST_P(DevirHataTest, HataIsciyeDoner)
{
    TDevir devir;
    const TDevir::TSahip sahip = devir.YeniSahip();
    std::atomic<bool> bitti{false};
    std::string yakalanan;
    bool sonrakiSonuc = false;
    std::thread isci([&] {
        try {
            // The step throws on the main thread and the error comes back to this worker; catching
            // std::exception means THata must derive from it for that case to pass.
            devir.Calistir(sahip, GetParam().adim);
        } catch (const std::exception& e) {
            yakalanan = e.what();
        }
        // A failed step does not end the owner's hand-overs.
        sonrakiSonuc = devir.Calistir(sahip, [] {});
        bitti = true;
    });
    devir.BekleyerekBosalt([&] { return bitti.load(); });
    isci.join();
    EXPECT_EQ(yakalanan, GetParam().mesaj);
    EXPECT_TRUE(sonrakiSonuc);
}
// Each instance is named by its ad field.
INSTANTIATE_TEST_SUITE_P(, DevirHataTest, ::testing::ValuesIn(kHataDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(DevirTest, BirakHatasiAnaIplikteYakalanir)
{
    TDevir devir;
    const TDevir::TSahip sahip = devir.YeniSahip();
    std::atomic<bool> sonraki{false}, bitti{false};
    std::thread isci([&] {
        // Nobody waits for a Birak step, so its error is caught on the main thread, and the next
        // step still runs.
        devir.Birak(sahip, [] { throw THata(QStringLiteral("durum metni bozuk")); });
        devir.Birak(sahip, [&] { sonraki = true; });
        bitti = true;
    });
    // Birak does not block, so the worker ends without the main thread serving anything.
    ASSERT_TRUE(UyuyarakBekle([&] { return bitti.load(); }));
    isci.join();
    EXPECT_TRUE(DonguyleBekle([&] { return sonraki.load(); }));
}

TEST(DevirTest, YokEdilinceBekleyenBirakilir)
{
    auto devir = std::make_unique<TDevir>();
    const TDevir::TSahip sahip = devir->YeniSahip();
    std::atomic<bool> bitti{false}, calisti{false};
    bool sonuc = true;
    std::thread isci([&] {
        sonuc = devir->Calistir(sahip, [&] { calisti = true; });
        bitti = true;
    });
    // The step is queued and the worker is blocked in Calistir.
    ASSERT_TRUE(UyuyarakBekle([&] { return devir->BekleyenSayisi() == 1; }));
    TDevir* eski = devir.release();
    // Destruction releases the blocked worker with false.
    delete eski; // the queued wake-up must find nothing to run
    ASSERT_TRUE(UyuyarakBekle([&] { return bitti.load(); }));
    isci.join();
    // Delivers the wake-up queued for the destroyed TDevir.
    QCoreApplication::processEvents();
    EXPECT_FALSE(sonuc);
    EXPECT_FALSE(calisti);
}

// What the main thread does while the worker waits with a time limit.
enum class TAnaDavranis { Bosaltir, Bosaltmaz, OnceIptal, KendisiCagirir };

struct TSinirDurum {
    const char* ad;
    TAnaDavranis ana;
    int baslamaMs;
    bool sonuc;
    bool calisir;
};
// With only a 20 ms start limit and no main thread serving, the step is given up and never runs. A
// cancelled owner is refused. A call from the main thread runs inline, even with a 0 ms limit.
const TSinirDurum kSinirDurumlar[] = {
    {"ZamanindaCalisir", TAnaDavranis::Bosaltir, kBaslamaSiniriMs, true, true},
    {"ZamanAsimindaHicCalismaz", TAnaDavranis::Bosaltmaz, 20, false, false},
    {"IptalEdilenSahip", TAnaDavranis::OnceIptal, kBaslamaSiniriMs, false, false},
    {"AnaIplikteHemenCalisir", TAnaDavranis::KendisiCagirir, 0, true, true},
};
class SinirliBeklemeTest : public ::testing::TestWithParam<TSinirDurum> {};

TEST_P(SinirliBeklemeTest, Sonuc)
{
    const TSinirDurum& d = GetParam();
    TDevir devir;
    const TDevir::TSahip sahip = devir.YeniSahip();
    std::atomic<bool> calisti{false}, bitti{false};
    // Starts as the opposite of the expected value, so a result that is never assigned fails.
    bool sonuc = !d.sonuc;
    const auto cagir = [&] {
        sonuc = devir.Calistir(
            sahip, [&] { calisti = true; }, std::chrono::milliseconds(d.baslamaMs));
        bitti = true;
    };
    if (d.ana == TAnaDavranis::KendisiCagirir) {
        cagir();
    } else {
        if (d.ana == TAnaDavranis::OnceIptal)
            devir.Iptal(sahip);
        // The thread holds cagir, which captures the locals by reference, so it is joined before
        // they go.
        std::thread isci(cagir);
        if (d.ana == TAnaDavranis::Bosaltir)
            devir.BekleyerekBosalt([&] { return bitti.load(); });
        else
            ASSERT_TRUE(UyuyarakBekle([&] { return bitti.load(); })); // the main thread hands nothing out
        isci.join();
    }
    // A step given up on is not run later either.
    QCoreApplication::processEvents();
    EXPECT_EQ(sonuc, d.sonuc);
    EXPECT_EQ(calisti.load(), d.calisir);
    EXPECT_EQ(devir.BekleyenSayisi(), 0);
}
INSTANTIATE_TEST_SUITE_P(, SinirliBeklemeTest, ::testing::ValuesIn(kSinirDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// Limits that run out while the main thread takes the steps: true exactly when the step ran.
TEST(DevirTest, SinirliBeklemeSonucuAdimlaUyusur)
{
    TDevir devir;
    const TDevir::TSahip sahip = devir.YeniSahip();
    constexpr int kAdet = 300;
    // Each step holds a shared_ptr copy, which keeps the array alive for any step still held in
    // the queue.
    auto calisti = std::make_shared<std::array<std::atomic<bool>, kAdet>>();
    std::array<bool, kAdet> sonuc{};
    std::atomic<bool> bitti{false};
    std::thread isci([&] {
        for (int i = 0; i < kAdet; ++i) {
            sonuc[size_t(i)] = devir.Calistir(
                sahip, [calisti, i] { (*calisti)[size_t(i)] = true; }, std::chrono::milliseconds(i % 3));
        }
        bitti = true;
    });
    devir.BekleyerekBosalt([&] { return bitti.load(); });
    isci.join();
    QCoreApplication::processEvents();
    for (int i = 0; i < kAdet; ++i)
        EXPECT_EQ(sonuc[size_t(i)], (*calisti)[size_t(i)].load()) << i;
    EXPECT_EQ(devir.BekleyenSayisi(), 0);
}

// A started step that outlasts its limit: the waiter leaves, the step finishes on its own.
TEST(DevirTest, CalisanAdimSureyiAsarsaBekleyenAyrilir)
{
    TDevir devir;
    const TDevir::TSahip sahip = devir.YeniSahip();
    std::atomic<bool> bitti{false}, adimBitti{false}, adimdaAyrildiGordu{false};
    bool sonuc = true;
    std::thread isci([&] {
        sonuc = devir.Calistir(
            sahip,
            [&] {
                // Blocks inside the step until the worker has returned. A true result proves the
                // waiter left while the step was still running.
                adimdaAyrildiGordu = UyuyarakBekle([&] { return bitti.load(); });
                adimBitti = true;
            },
            std::chrono::milliseconds(kBaslamaSiniriMs), std::chrono::milliseconds(20));
        bitti = true;
    });
    // Waits for the step, not for bitti, since the step outlives the worker's call.
    devir.BekleyerekBosalt([&] { return adimBitti.load(); });
    isci.join();
    EXPECT_FALSE(sonuc);
    EXPECT_TRUE(adimdaAyrildiGordu);
}

struct TCalisanIptalDurum {
    const char* ad;
    bool sinirli;
    bool sonuc;
};
const TCalisanIptalDurum kCalisanIptaller[] = {
    {"SinirliBekleyenBirakilir", true, false},
    {"SinirsizBekleyenAdiminSonunuBekler", false, true},
};
class CalisanIptalTest : public ::testing::TestWithParam<TCalisanIptalDurum> {};

// A step that cancels its own owner, as a handler that stops its worker does.
TEST_P(CalisanIptalTest, KendiSahibiniIptalEden)
{
    TDevir devir;
    const TDevir::TSahip sahip = devir.YeniSahip();
    std::atomic<bool> bitti{false}, adimBitti{false}, adimdaAyrildiGordu{false};
    bool sonuc = !GetParam().sonuc;
    std::thread isci([&] {
        const auto adim = [&] {
            // Cancels its own owner while the worker still waits on this very step.
            devir.Iptal(sahip);
            // Only a bounded waiter may leave before its step has ended.
            if (GetParam().sinirli)
                adimdaAyrildiGordu = UyuyarakBekle([&] { return bitti.load(); });
            adimBitti = true;
        };
        // The three-argument form bounds the wait even with kSinirsiz, so after the Iptal that
        // waiter leaves with false. The two-argument form waits for the step to end and returns
        // true.
        sonuc = GetParam().sinirli ? devir.Calistir(sahip, adim, TDevir::kSinirsiz) : devir.Calistir(sahip, adim);
        bitti = true;
    });
    // Waits for both, since in the bounded case the worker finishes before the step does.
    devir.BekleyerekBosalt([&] { return bitti.load() && adimBitti.load(); });
    isci.join();
    EXPECT_EQ(sonuc, GetParam().sonuc);
    EXPECT_EQ(adimdaAyrildiGordu.load(), GetParam().sinirli);
}
INSTANTIATE_TEST_SUITE_P(, CalisanIptalTest, ::testing::ValuesIn(kCalisanIptaller),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(DevirTest, SahipNumaralariTekil)
{
    TDevir devir;
    const TDevir::TSahip a = devir.YeniSahip(), b = devir.YeniSahip();
    EXPECT_NE(a, b);
    // A new owner is never 0.
    EXPECT_NE(a, 0u);
    // Devir() returns the same instance on every call.
    EXPECT_EQ(&Devir(), &Devir());
}
