/*
 * Hands steps from worker threads to the main thread and lets the worker wait for them, with
 * optional limits on when a step must start and finish. Ekle puts each step on one deque;
 * AnaIplikUyandir posts a queued call that drains it with Bosalt, and BekleyerekBosalt takes steps
 * while the main thread is blocked. A step that has a waiter shares a TBekleme with it, whose
 * state goes from Sirada to Calisiyor to Bitti, or to Birakildi when the waiter's limit passes,
 * its owner is cancelled, or the helper is destroyed. Iptal puts the owner in a set that makes
 * every later Ekle for it fail. TIc is held by shared_ptr, so a posted wake-up or a waiter can
 * outlive the TDevir.
 */
#include "Devir.h"

#include <shared/core/Koruma.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Short enough that a finished worker is noticed at once, long enough not to spin.
constexpr std::chrono::milliseconds kBosaltBeklemeMs{10};

// What a waiter and the main thread share about one step; either side may outlive the other.
struct TBekleme {
    // Yurut sets Calisiyor and then Bitti; Birakildi comes from Birak or from a waiter whose limit
    // passed. Once Bitti or Birakildi, nothing changes the state again.
    enum class TDurum { Sirada, Calisiyor, Bitti, Birakildi };
    std::mutex Kilit;
    std::condition_variable Kosul;
    TDurum Durum = TDurum::Sirada;
    std::exception_ptr Hata;
    bool Sinirli = false; // a bounded wait: a cancel lets it go even while its step runs

    // Lets the waiter go without a result: a step not started never runs.
    void Birak(bool calisaniDa)
    {
        {
            std::lock_guard kilit(Kilit);
            // Only Iptal passes calisaniDa as true; the destructor releases queued steps only. A
            // running step whose wait has no limit is never released, so its waiter waits until
            // the step ends.
            const bool calisiyor = Durum == TDurum::Calisiyor && calisaniDa && Sinirli;
            if (Durum != TDurum::Sirada && !calisiyor)
                return;
            Durum = TDurum::Birakildi;
        }
        Kosul.notify_all();
    }

    // Under Kilit, once the wait is over.
    bool Sonuc() const
    {
        // Birakildi, from a limit, a cancel or the destructor, gives false, the same answer as a
        // cancelled owner.
        if (Durum != TDurum::Bitti)
            return false;
        if (Hata)
            std::rethrow_exception(Hata);
        return true;
    }
};

struct TAdim {
    TDevir::TSahip Sahip = 0;
    std::function<void()> Is;
    std::shared_ptr<TBekleme> Bekleme; // empty for steps nobody waits for
};

// kSinirsiz is milliseconds::max(), so it is tested before any bas + limit is formed; adding max()
// to a clock time would overflow.
bool Sinirsiz(std::chrono::milliseconds sure)
{
    return sure == TDevir::kSinirsiz;
}

} // namespace

struct TDevir::TIc {
    mutable std::mutex Kilit;
    std::condition_variable Geldi;
    std::deque<TAdim> Kuyruk;
    std::unordered_set<TSahip> Iptaller;
    // Only bounded steps are listed, so that Iptal can release their waiters while the steps are
    // still running.
    std::vector<std::pair<TSahip, std::shared_ptr<TBekleme>>> Calisanlar; // bounded steps running now
    TSahip SonSahip = 0;
    QThread* AnaIplik = nullptr;

    bool Al(TAdim& adim)
    {
        std::lock_guard kilit(Kilit);
        if (Kuyruk.empty())
            return false;
        // The step is moved out under the lock and run later without it.
        adim = std::move(Kuyruk.front());
        Kuyruk.pop_front();
        return true;
    }

    // Runs outside the lock, so a step may hand over, cancel or queue again.
    void Yurut(TAdim& adim)
    {
        if (!adim.Bekleme) {
            KorumaliCalistir(QStringLiteral("Devir: "), adim.Is);
            return;
        }
        TBekleme& b = *adim.Bekleme;
        {
            std::lock_guard kilit(b.Kilit);
            // Cikar usually removes such a step, but the waiter can lose the race with Al, so the
            // state is checked here as well.
            if (b.Durum != TBekleme::TDurum::Sirada)
                return; // its waiter gave up before the step started
            b.Durum = TBekleme::TDurum::Calisiyor;
        }
        b.Kosul.notify_all(); // a bounded waiter now counts to the finishing limit
        // Sinirli is read without b.Kilit because it is set before Ekle and never changed after
        // that.
        if (b.Sinirli) {
            std::lock_guard kilit(Kilit);
            Calisanlar.emplace_back(adim.Sahip, adim.Bekleme);
        }
        std::exception_ptr hata;
        try {
            // The exception is kept for the waiter and not thrown here; only steps that nobody
            // waits for go through KorumaliCalistir.
            adim.Is();
        } catch (...) {
            hata = std::current_exception();
        }
        if (b.Sinirli) {
            std::lock_guard kilit(Kilit);
            // The entry is found by its TBekleme pointer because one owner may have several
            // bounded steps running.
            const auto i = std::find_if(Calisanlar.begin(), Calisanlar.end(),
                                        [&](const auto& c) { return c.second == adim.Bekleme; });
            if (i != Calisanlar.end())
                Calisanlar.erase(i);
        }
        bool birakildi = false;
        {
            std::lock_guard kilit(b.Kilit);
            // If the waiter has already let go, the result is not stored, and a failure is logged
            // below instead.
            if (b.Durum == TBekleme::TDurum::Calisiyor) {
                b.Durum = TBekleme::TDurum::Bitti;
                b.Hata = hata;
            } else {
                birakildi = true;
            }
        }
        b.Kosul.notify_all();
        // Nobody waits for this failure any more.
        if (birakildi && hata)
            KorumaliCalistir(QStringLiteral("Devir: "), [&] { std::rethrow_exception(hata); });
    }

    // Also runs the steps that a running step queues, because Al is asked again until the deque is
    // empty.
    void Bosalt()
    {
        TAdim adim;
        while (Al(adim))
            Yurut(adim);
    }

    bool Ekle(TAdim adim)
    {
        {
            std::lock_guard kilit(Kilit);
            // A cancelled owner is refused: Calistir returns false, and Birak drops the step
            // silently.
            if (Iptaller.count(adim.Sahip) != 0)
                return false;
            Kuyruk.push_back(std::move(adim));
        }
        // Wakes BekleyerekBosalt when it is waiting for a step.
        Geldi.notify_all();
        return true;
    }

    void Cikar(const std::shared_ptr<TBekleme>& bekleme)
    {
        std::lock_guard kilit(Kilit);
        const auto i = std::find_if(Kuyruk.begin(), Kuyruk.end(), [&](const TAdim& a) { return a.Bekleme == bekleme; });
        if (i != Kuyruk.end())
            Kuyruk.erase(i);
    }
};

namespace {

// The event loop delivers the steps; BekleyerekBosalt takes them when the loop is not running.
void AnaIplikUyandir(const std::shared_ptr<TDevir::TIc>& ic)
{
    QCoreApplication* uygulama = QCoreApplication::instance();
    // Without an application no event is posted, and steps then run only through BekleyerekBosalt.
    if (!uygulama)
        return;
    // A weak pointer: if TIc is gone by the time the event runs, the call does nothing.
    std::weak_ptr<TDevir::TIc> zayif = ic;
    QMetaObject::invokeMethod(
        uygulama,
        [zayif] {
            if (auto ic = zayif.lock())
                ic->Bosalt();
        },
        Qt::QueuedConnection);
}

} // namespace

TDevir::TDevir() : FIc(std::make_shared<TIc>())
{
    QCoreApplication* uygulama = QCoreApplication::instance();
    // Used by AnaIplikte. With no application object, the thread that creates the helper counts as
    // the main thread.
    FIc->AnaIplik = uygulama ? uygulama->thread() : QThread::currentThread();
}

TDevir::~TDevir()
{
    // The queue is swapped out under the lock and the waiters are released outside it, since Birak
    // takes each TBekleme's own lock and wakes its waiter.
    std::deque<TAdim> kalan;
    {
        std::lock_guard kilit(FIc->Kilit);
        kalan.swap(FIc->Kuyruk);
    }
    for (TAdim& adim : kalan) {
        if (adim.Bekleme)
            adim.Bekleme->Birak(false);
    }
}

TDevir::TSahip TDevir::YeniSahip()
{
    std::lock_guard kilit(FIc->Kilit);
    // Tickets start at 1 and are never reused, so an owner that was cancelled stays refused.
    return ++FIc->SonSahip;
}

bool TDevir::AnaIplikte() const
{
    return QThread::currentThread() == FIc->AnaIplik;
}

int TDevir::BekleyenSayisi() const
{
    std::lock_guard kilit(FIc->Kilit);
    return static_cast<int>(FIc->Kuyruk.size());
}

bool TDevir::Calistir(TSahip sahip, std::function<void()> adim)
{
    return Bekle(sahip, std::move(adim), kSinirsiz, kSinirsiz, false);
}

bool TDevir::Calistir(TSahip sahip, std::function<void()> adim, std::chrono::milliseconds baslamaMs,
                      std::chrono::milliseconds bitisMs)
{
    return Bekle(sahip, std::move(adim), baslamaMs, bitisMs, true);
}

bool TDevir::Bekle(TSahip sahip, std::function<void()> adim, std::chrono::milliseconds baslamaMs,
                   std::chrono::milliseconds bitisMs, bool sinirli)
{
    // On the main thread the step runs inline, because blocking here would wait on the only thread
    // that drains the queue. The limits do not apply, and an exception reaches the caller
    // directly.
    if (AnaIplikte()) {
        {
            std::lock_guard kilit(FIc->Kilit);
            if (FIc->Iptaller.count(sahip) != 0)
                return false;
        }
        adim();
        return true;
    }
    // Both limits count from this moment. Example: baslamaMs 100 and bitisMs 300, with the step
    // starting at 80 ms, leaves the step 220 ms to finish.
    const auto bas = std::chrono::steady_clock::now();
    // Once queued, the step may release this waiter while the helper itself is being destroyed.
    const std::shared_ptr<TIc> ic = FIc;
    auto bekleme = std::make_shared<TBekleme>();
    bekleme->Sinirli = sinirli;
    if (!ic->Ekle(TAdim{sahip, std::move(adim), bekleme}))
        return false;
    AnaIplikUyandir(ic);

    std::unique_lock kilit(bekleme->Kilit);
    using TDurum = TBekleme::TDurum;
    const auto basladi = [&] { return bekleme->Durum != TDurum::Sirada; };
    // wait_until with a predicate returns false only when the step is still Sirada at the
    // deadline. It is marked Birakildi under its lock so that Yurut skips it, and then it is
    // removed from the queue.
    if (!Sinirsiz(baslamaMs) && !bekleme->Kosul.wait_until(kilit, bas + baslamaMs, basladi)) {
        bekleme->Durum = TDurum::Birakildi;
        kilit.unlock();
        // The step's lock is released before Cikar takes the queue lock, so the two locks are
        // never held together.
        ic->Cikar(bekleme);
        return false;
    }
    const auto bitti = [&] { return bekleme->Durum == TDurum::Bitti || bekleme->Durum == TDurum::Birakildi; };
    if (Sinirsiz(bitisMs)) {
        // Ends on Bitti, or on Birakildi from Iptal or from the destructor.
        bekleme->Kosul.wait(kilit, bitti);
    } else if (!bekleme->Kosul.wait_until(kilit, bas + bitisMs, bitti)) {
        bekleme->Durum = TDurum::Birakildi; // the step runs on; its result is dropped
        kilit.unlock();
        ic->Cikar(bekleme);
        return false;
    }
    // Throws the step's exception again here on the worker, or returns false when the step was let
    // go.
    return bekleme->Sonuc();
}

void TDevir::Birak(TSahip sahip, std::function<void()> adim)
{
    const std::shared_ptr<TIc> ic = FIc;
    // There is no TBekleme, so a failure is logged by Yurut on the main thread.
    if (ic->Ekle(TAdim{sahip, std::move(adim), nullptr}))
        AnaIplikUyandir(ic);
}

void TDevir::Iptal(TSahip sahip)
{
    std::vector<std::shared_ptr<TBekleme>> birakilan;
    {
        std::lock_guard kilit(FIc->Kilit);
        // The owner is inserted first, so no Ekle for it can succeed once this lock is released.
        FIc->Iptaller.insert(sahip);
        for (auto i = FIc->Kuyruk.begin(); i != FIc->Kuyruk.end();) {
            if (i->Sahip == sahip) {
                if (i->Bekleme)
                    birakilan.push_back(i->Bekleme);
                i = FIc->Kuyruk.erase(i);
            } else {
                ++i;
            }
        }
        // The waiters of running bounded steps are released; the steps themselves keep running.
        for (const auto& [s, bekleme] : FIc->Calisanlar) {
            if (s == sahip)
                birakilan.push_back(bekleme);
        }
    }
    for (auto& bekleme : birakilan)
        bekleme->Birak(true);
}

void TDevir::BekleyerekBosalt(const std::function<bool()>& bitti)
{
    LM_ASSERT(AnaIplikte(), return );
    while (!bitti()) {
        TAdim adim;
        {
            std::unique_lock kilit(FIc->Kilit);
            // Waits at most kBosaltBeklemeMs and then tests bitti() again, because a worker that
            // ends sets its own flag without notifying Geldi.
            if (!FIc->Geldi.wait_for(kilit, kBosaltBeklemeMs, [&] { return !FIc->Kuyruk.empty(); }))
                continue;
            adim = std::move(FIc->Kuyruk.front());
            FIc->Kuyruk.pop_front();
        }
        FIc->Yurut(adim);
    }
}

TDevir& Devir()
{
    // Built on the first call, and its constructor picks the main thread at that moment.
    static TDevir devir;
    return devir;
}
