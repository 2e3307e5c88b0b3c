/*
 * Runs the polling thread that keeps an iNews rundown fresh. TIsci owns the thread; Execute sleeps
 * kBeklemeMs on FUyku, which the stop callback given to TIsci wakes, then asks the manager's
 * AkisGuncelle for a pass. A pass that changed the rundown is drafted on this thread through
 * OnHazirla into FHazir and handed to the main thread with devir.Calistir. A pass that throws
 * reports through DoDurum and OnDurdu, and the thread ends.
 */
#include "INewsYukleyici.h"

#include "INewsFtpYonetim.h"

#include <shared/core/Hata.h>
#include <shared/lang/Dil.h>
#include <shared/log/GunlukMetin.h>
#include <shared/log/ProYardimci.h>

#include <chrono>

TInewsYukleyici::TInewsYukleyici(TInewsFtpYonetim* AYonetici, TDevir& devir)
    : FYonetici(AYonetici), FIsci(
                                QByteArrayLiteral("inews-yukle"),
                                [this] {
                                    // TIsci's wake-up. Notifying under FUykuKilit means a stop
                                    // asked between the predicate test and the wait is not lost.
                                    std::lock_guard kilit(FUykuKilit);
                                    FUyku.notify_all();
                                },
                                devir)
{
}

TInewsYukleyici::~TInewsYukleyici()
{
    Durdur();
}

void TInewsYukleyici::Baslat()
{
    FIsci.Baslat([this] { Execute(); });
}

void TInewsYukleyici::DurIste()
{
    FIsci.DurIste();
}

void TInewsYukleyici::Durdur()
{
    FIsci.Durdur();
}

bool TInewsYukleyici::Calisiyor() const
{
    return FIsci.Calisiyor() && !FIsci.Bitti();
}

void TInewsYukleyici::Execute()
{
    TDevir& devir = FIsci.Devri();
    const TDevir::TSahip sahip = FIsci.Sahip();
    while (!FIsci.DurMu()) {
        {
            std::unique_lock kilit(FUykuKilit);
            // The predicate lets a stop end the sleep at once; otherwise the wait times out after
            // kBeklemeMs and a pass runs.
            FUyku.wait_for(kilit, std::chrono::milliseconds(kBeklemeMs), [this] { return FIsci.DurMu(); });
        }
        // A manager that is shutting down ends the thread without starting another FTP pass.
        if (FIsci.DurMu() || FYonetici->Kapaniyor())
            return;
        bool degisti = false;
        try {
            degisti = FYonetici->AkisGuncelle();
        } catch (const std::exception& e) {
            // A THata gives its own Mesaj; any other exception gives what() decoded as local 8-bit
            // text.
            const auto* h = dynamic_cast<const THata*>(&e);
            const QString neden = h ? h->Mesaj() : QString::fromLocal8Bit(e.what());
            const QString metin =
                TDil::Dil(QStringLiteral("Main_FtpAutoUpdateStopped"), QStringLiteral("FTP auto update stopped")) +
                QStringLiteral(": ") + neden;
            TProYardimci::HataYaz(QStringLiteral("INews polling: ") + GunlukMetin(neden, 400));
            FYonetici->DoDurum(metin);
            // The callback is copied into the hand-over, and the thread returns right after it.
            auto olay = OnDurdu;
            if (olay)
                devir.Birak(sahip, [this, olay, metin] { olay(this, metin); });
            return;
        }
        // The stop flag is tested again on the main thread: a stop asked meanwhile keeps the editor as it is.
        if (degisti && OnGuncellendi) {
            // Cleared first, so an unset or failing OnHazirla leaves SonHazir null for this
            // change.
            FHazir.reset();
            if (OnHazirla) {
                try {
                    FHazir = OnHazirla(this);
                } catch (const std::exception& e) {
                    // The main thread imports the text itself.
                    TProYardimci::HataYaz(QStringLiteral("INews polling: ") +
                                          GunlukMetin(QString::fromLocal8Bit(e.what()), 400));
                }
            }
            auto olay = OnGuncellendi;
            devir.Calistir(sahip, [this, olay] {
                if (!FIsci.DurMu())
                    olay(this);
            });
            // The draft is dropped once the hand-over returns, so it is not kept until the next
            // change.
            FHazir.reset();
        }
    }
}
