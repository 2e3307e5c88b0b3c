#include "Devir.h"

#include <shared/core/Koruma.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace {

// Short enough that a finished worker is noticed at once, long enough not to spin.
constexpr std::chrono::milliseconds kBosaltBeklemeMs{10};

struct TAdim {
    TDevir::TSahip Sahip = 0;
    std::function<void()> Is;
    std::shared_ptr<std::promise<bool>> Sonuc; // empty for steps nobody waits for
};

} // namespace

struct TDevir::TIc {
    mutable std::mutex Kilit;
    std::condition_variable Geldi;
    std::deque<TAdim> Kuyruk;
    std::unordered_set<TSahip> Iptaller;
    TSahip SonSahip = 0;
    QThread* AnaIplik = nullptr;

    bool Al(TAdim& adim)
    {
        std::lock_guard kilit(Kilit);
        if (Kuyruk.empty())
            return false;
        adim = std::move(Kuyruk.front());
        Kuyruk.pop_front();
        return true;
    }

    // Runs outside the lock, so a step may hand over, cancel or queue again.
    static void Yurut(TAdim& adim)
    {
        if (!adim.Sonuc) {
            KorumaliCalistir(QStringLiteral("Devir: "), adim.Is);
            return;
        }
        try {
            adim.Is();
            adim.Sonuc->set_value(true);
        } catch (...) {
            adim.Sonuc->set_exception(std::current_exception());
        }
    }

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
            if (Iptaller.count(adim.Sahip) != 0)
                return false;
            Kuyruk.push_back(std::move(adim));
        }
        Geldi.notify_all();
        return true;
    }
};

namespace {

// The event loop delivers the steps; BekleyerekBosalt takes them when the loop is not running.
void AnaIplikUyandir(const std::shared_ptr<TDevir::TIc>& ic)
{
    QCoreApplication* uygulama = QCoreApplication::instance();
    if (!uygulama)
        return;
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
    FIc->AnaIplik = uygulama ? uygulama->thread() : QThread::currentThread();
}

TDevir::~TDevir()
{
    std::deque<TAdim> kalan;
    {
        std::lock_guard kilit(FIc->Kilit);
        kalan.swap(FIc->Kuyruk);
    }
    for (TAdim& adim : kalan) {
        if (adim.Sonuc)
            adim.Sonuc->set_value(false);
    }
}

TDevir::TSahip TDevir::YeniSahip()
{
    std::lock_guard kilit(FIc->Kilit);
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
    if (AnaIplikte()) {
        {
            std::lock_guard kilit(FIc->Kilit);
            if (FIc->Iptaller.count(sahip) != 0)
                return false;
        }
        adim();
        return true;
    }
    // Once queued, the step may release this waiter while the helper itself is being destroyed.
    const std::shared_ptr<TIc> ic = FIc;
    auto sonuc = std::make_shared<std::promise<bool>>();
    std::future<bool> bekle = sonuc->get_future();
    if (!ic->Ekle(TAdim{sahip, std::move(adim), sonuc}))
        return false;
    AnaIplikUyandir(ic);
    return bekle.get();
}

void TDevir::Birak(TSahip sahip, std::function<void()> adim)
{
    const std::shared_ptr<TIc> ic = FIc;
    if (ic->Ekle(TAdim{sahip, std::move(adim), nullptr}))
        AnaIplikUyandir(ic);
}

void TDevir::Iptal(TSahip sahip)
{
    std::vector<std::shared_ptr<std::promise<bool>>> birakilan;
    {
        std::lock_guard kilit(FIc->Kilit);
        FIc->Iptaller.insert(sahip);
        for (auto i = FIc->Kuyruk.begin(); i != FIc->Kuyruk.end();) {
            if (i->Sahip == sahip) {
                if (i->Sonuc)
                    birakilan.push_back(i->Sonuc);
                i = FIc->Kuyruk.erase(i);
            } else {
                ++i;
            }
        }
    }
    for (auto& sonuc : birakilan)
        sonuc->set_value(false);
}

void TDevir::BekleyerekBosalt(const std::function<bool()>& bitti)
{
    LM_ASSERT(AnaIplikte(), return);
    while (!bitti()) {
        TAdim adim;
        {
            std::unique_lock kilit(FIc->Kilit);
            if (!FIc->Geldi.wait_for(kilit, kBosaltBeklemeMs, [&] { return !FIc->Kuyruk.empty(); }))
                continue;
            adim = std::move(FIc->Kuyruk.front());
            FIc->Kuyruk.pop_front();
        }
        TIc::Yurut(adim);
    }
}

TDevir& Devir()
{
    static TDevir devir;
    return devir;
}
