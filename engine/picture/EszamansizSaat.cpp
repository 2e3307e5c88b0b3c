#include "EszamansizSaat.h"

#include <shared/core/Koruma.h>
#include <shared/log/ProYardimci.h>

#include <algorithm>
#include <chrono>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kYuksekNice = -10;

} // namespace

TEszamansizSaat::TEszamansizSaat(QString ad, int aralikMs, bool yuksekOncelik, QString logOnEk,
                                 std::function<void()> olay, TDevir& devir)
    : FAd(std::move(ad)), FAralikMs(std::max(1, aralikMs)), FYuksekOncelik(yuksekOncelik), FLogOnEk(std::move(logOnEk)),
      FOlay(std::move(olay)), FDevir(devir)
{
}

TEszamansizSaat::~TEszamansizSaat()
{
    Durdur();
}

void TEszamansizSaat::Baslat()
{
    if (FIplik.joinable())
        return;
    {
        std::lock_guard kilit(FKilit);
        FDur = false;
    }
    FSahip = FDevir.YeniSahip(); // a cancelled owner refuses every later step, so each run has its own
    FBitti.store(false);
    FIplik = std::thread([this, sahip = FSahip] { Dongu(sahip); });
}

void TEszamansizSaat::Durdur()
{
    if (!FIplik.joinable())
        return;
    {
        std::lock_guard kilit(FKilit);
        FDur = true;
    }
    FUyandir.notify_all();
    FDevir.Iptal(FSahip);
    FDevir.BekleyerekBosalt([this] { return FBitti.load(); });
    FIplik.join();
}

void TEszamansizSaat::Dongu(TDevir::TSahip sahip)
{
    KorumaliCalistir(FLogOnEk, [&] {
        pthread_setname_np(pthread_self(), FAd.left(15).toLatin1().constData());
        if (FYuksekOncelik && setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kYuksekNice) != 0)
            TProYardimci::GunlukYaz(
                QStringLiteral("%1: raised priority refused; the timer runs at normal priority").arg(FAd));
        using TSaat = std::chrono::steady_clock;
        const auto aralik = std::chrono::milliseconds(FAralikMs);
        auto sonraki = TSaat::now() + aralik;
        for (;;) {
            {
                std::unique_lock kilit(FKilit);
                if (FUyandir.wait_until(kilit, sonraki, [this] { return FDur; }))
                    break;
            }
            if (FAktif.load()) {
                const bool calisti = FDevir.Calistir(sahip, [this] {
                    KorumaliCalistir(FLogOnEk, FOlay);
                    FOlaySayisi.fetch_add(1);
                });
                if (!calisti)
                    break;
            }
            sonraki += aralik;
            const auto simdi = TSaat::now();
            if (sonraki < simdi) // the main thread was busy: no burst of late events
                sonraki = simdi + aralik;
        }
    });
    FBitti.store(true);
}
