/*
 * A repeating timer whose loop runs on its own named worker thread and hands each event to TDevir
 * under that worker's owner. Baslat starts the loop once. Durdur stops the worker, and the worker
 * wakes the loop's wait through Uyandir. Each turn waits for the next deadline or a stop, skips
 * the event while FAktif is off, counts every event that runs, and ends if the hand-over declines.
 * A late deadline is moved forward instead of being caught up.
 */
#include "EszamansizSaat.h"

#include <shared/core/Koruma.h>
#include <shared/log/ProYardimci.h>

#include <algorithm>
#include <chrono>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kYuksekNice = -10;

} // namespace

TEszamansizSaat::TEszamansizSaat(QString ad, int aralikMs, bool yuksekOncelik, QString logOnEk,
                                 std::function<void()> olay, TDevir& devir)
    : FAd(std::move(ad)), FAralikMs(std::max(1, aralikMs)), FYuksekOncelik(yuksekOncelik), FLogOnEk(std::move(logOnEk)),
      FOlay(std::move(olay)), FDevir(devir), FIsci(
                                                 FAd.toLatin1(), [this] { Uyandir(); }, devir)
{
}

TEszamansizSaat::~TEszamansizSaat()
{
    Durdur();
}

void TEszamansizSaat::Baslat()
{
    // A second Baslat while the loop runs does nothing.
    if (FIsci.Calisiyor())
        return;
    FIsci.Baslat([this] { Dongu(); });
}

void TEszamansizSaat::Durdur()
{
    FIsci.Durdur();
}

void TEszamansizSaat::Uyandir()
{
    // Taken once, so the thread is either before its wait and sees the flag or inside it and is woken.
    {
        std::lock_guard kilit(FKilit);
    }
    FUyandir.notify_all();
}

void TEszamansizSaat::Dongu()
{
    const TDevir::TSahip sahip = FIsci.Sahip();
    KorumaliCalistir(FLogOnEk, [&] {
        // Lowers the nice value of this thread alone. If the system refuses, the refusal is only
        // logged and the loop still runs.
        if (FYuksekOncelik && setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kYuksekNice) != 0)
            TProYardimci::GunlukYaz(
                QStringLiteral("%1: raised priority refused; the timer runs at normal priority").arg(FAd));
        using TSaat = std::chrono::steady_clock;
        const auto aralik = std::chrono::milliseconds(FAralikMs);
        auto sonraki = TSaat::now() + aralik;
        for (;;) {
            {
                std::unique_lock kilit(FKilit);
                // Returns true when a stop has been requested, whether before the deadline or
                // while waiting, and the predicate is checked under the same lock Uyandir takes.
                if (FUyandir.wait_until(kilit, sonraki, [this] { return FIsci.DurMu(); }))
                    break;
            }
            if (FAktif.load()) {
                // A false result means the hand-over would not run the event, and the loop ends.
                const bool calisti = FDevir.Calistir(sahip, [this] {
                    KorumaliCalistir(FLogOnEk, FOlay);
                    FOlaySayisi.fetch_add(1);
                });
                if (!calisti)
                    break;
            }
            // Deadlines step from the previous deadline, not from the end of the event, so an
            // event's run time adds no drift. With 200 ms and a deadline of 1000, the next is
            // 1200. If the main thread is busy until 1500, the next becomes 1700 instead of firing
            // at 1200 and 1400 back to back.
            sonraki += aralik;
            const auto simdi = TSaat::now();
            if (sonraki < simdi) // the main thread was busy: no burst of late events
                sonraki = simdi + aralik;
        }
    });
}
