#include <shared/thread/Isci.h>
#include <tests/support/Bekle.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

bool UyuyarakBekle(const std::function<bool()>& kosul)
{
    QDeadlineTimer son(kUzunBeklemeMs);
    while (!kosul() && !son.hasExpired())
        QThread::msleep(1);
    return kosul();
}

// A body that sleeps on a condition variable until it is told to stop, as most workers do.
struct TUyuyan {
    std::mutex Kilit;
    std::condition_variable Kosul;
    std::atomic<bool> Bekliyor{false};

    void Uyandir()
    {
        {
            std::lock_guard kilit(Kilit);
        }
        Kosul.notify_all();
    }
    void Bekle(const TIsci& isci)
    {
        std::unique_lock kilit(Kilit);
        Bekliyor = true;
        Kosul.wait(kilit, [&] { return isci.DurMu(); });
    }
};

} // namespace

// Flag, wake, cancel, serve the hand-overs until the thread has ended, join.
TEST(IsciTest, DurdurmaSirasi)
{
    TDevir devir;
    TUyuyan uyuyan;
    std::atomic<bool> uyandirmadaDur{false}, reddedildi{false};
    std::atomic<int> calisan{0};
    TIsci* p = nullptr;
    TIsci isci(
        QByteArrayLiteral("isci-test"),
        [&] {
            uyandirmadaDur = p->DurMu();
            uyuyan.Uyandir();
        },
        devir);
    p = &isci;
    ASSERT_TRUE(isci.Baslat([&] {
        uyuyan.Bekle(isci);
        // Steps handed over after the wake are served until the cancel refuses them; none is left waiting.
        while (devir.Calistir(isci.Sahip(), [&] { ++calisan; })) {
        }
        reddedildi = true;
    }));
    ASSERT_TRUE(UyuyarakBekle([&] { return uyuyan.Bekliyor.load(); }));
    EXPECT_TRUE(isci.Calisiyor());
    EXPECT_FALSE(isci.Bitti());

    isci.Durdur();
    EXPECT_TRUE(uyandirmadaDur);
    EXPECT_TRUE(reddedildi);
    EXPECT_TRUE(isci.Bitti());
    EXPECT_FALSE(isci.Calisiyor());

    // The stopped run's owner refuses every later step.
    std::atomic<bool> sonraki{true};
    std::thread baska([&] { sonraki = devir.Calistir(isci.Sahip(), [] {}); });
    baska.join();
    EXPECT_FALSE(sonraki);
    isci.Durdur(); // nothing left to stop
}

TEST(IsciTest, IplikAdiniTasir)
{
    std::string ad;
    TIsci isci(QByteArrayLiteral("adi-uzun-bir-isci-ipligi"));
    ASSERT_TRUE(isci.Baslat([&] {
        char tampon[32] = {};
        pthread_getname_np(pthread_self(), tampon, sizeof tampon);
        ad = tampon;
    }));
    ASSERT_TRUE(UyuyarakBekle([&] { return isci.Bitti(); }));
    isci.Durdur();
    EXPECT_EQ(ad, "adi-uzun-bir-is"); // the kernel keeps 15 bytes
}

// A run that ended by itself keeps its owner; one that was stopped hands the next run a new one.
TEST(IsciTest, YenidenBaslar)
{
    TDevir devir;
    TIsci isci(QByteArrayLiteral("isci-test"), {}, devir);
    std::atomic<int> calisan{0};
    const auto govde = [&] {
        if (devir.Calistir(isci.Sahip(), [&] { ++calisan; }))
            return;
        ADD_FAILURE() << "hand-over refused";
    };
    ASSERT_TRUE(isci.Baslat(govde));
    devir.BekleyerekBosalt([&] { return isci.Bitti(); });
    const TDevir::TSahip ilk = isci.Sahip();
    ASSERT_TRUE(isci.Baslat(govde));
    devir.BekleyerekBosalt([&] { return isci.Bitti(); });
    EXPECT_EQ(isci.Sahip(), ilk);

    isci.Durdur();
    ASSERT_TRUE(isci.Baslat(govde));
    devir.BekleyerekBosalt([&] { return isci.Bitti(); });
    EXPECT_NE(isci.Sahip(), ilk);
    isci.Durdur();
    EXPECT_EQ(calisan, 3);
}

// Starting again while a run still goes stops that run first.
TEST(IsciTest, CalisirkenBaslatOncekiniDurdurur)
{
    TUyuyan uyuyan;
    TIsci isci(QByteArrayLiteral("isci-test"), [&] { uyuyan.Uyandir(); });
    std::atomic<int> biten{0};
    const auto govde = [&] {
        uyuyan.Bekle(isci);
        ++biten;
    };
    ASSERT_TRUE(isci.Baslat(govde));
    ASSERT_TRUE(UyuyarakBekle([&] { return uyuyan.Bekliyor.load(); }));
    uyuyan.Bekliyor = false;
    ASSERT_TRUE(isci.Baslat(govde));
    EXPECT_EQ(biten, 1);
    ASSERT_TRUE(UyuyarakBekle([&] { return uyuyan.Bekliyor.load(); }));
    isci.Durdur();
    EXPECT_EQ(biten, 2);
}

// A step of the worker stops the worker, as a handler that switches its feature off does: the bounded
// wait lets the worker go, so the join inside the step does not hang.
TEST(IsciTest, KendiAdimindanDurdurulur)
{
    TDevir devir;
    TIsci isci(QByteArrayLiteral("isci-test"), {}, devir);
    std::atomic<bool> sonuc{true}, durduruldu{false};
    ASSERT_TRUE(isci.Baslat([&] {
        sonuc = devir.Calistir(
            isci.Sahip(),
            [&isci, &durduruldu] {
                isci.Durdur();
                durduruldu = !isci.Calisiyor();
            },
            TDevir::kSinirsiz);
    }));
    ASSERT_TRUE(DonguyleBekle([&] { return durduruldu.load(); }));
    EXPECT_FALSE(sonuc);
    EXPECT_TRUE(isci.Bitti());
}
