/*
 * Decodes one script line at a time on a worker thread. Coz, on the main thread, stores the job in
 * FIs under FKilit, sets FMesgul and wakes the worker. Dongu waits for a job or the stop flag,
 * runs Hazirla, then hands the text back through the TDevir handoff, where FMesgul is cleared and
 * bitti runs.
 */
#include "IcerikCozucu.h"

#include <engine/command/KomutIsle.h>
#include <shared/core/Koruma.h>

TIcerikCozucu::TIcerikCozucu(TDevir& devir)
    : FIsci(
          QByteArrayLiteral("icerik-coz"), [this] { Uyandir(); }, devir)
{
}

TIcerikCozucu::~TIcerikCozucu()
{
    FIsci.Durdur();
}

bool TIcerikCozucu::Coz(QByteArray satir, qsizetype bas, TBitti bitti)
{
    // One line at a time: a second Coz before the first bitti has run returns false.
    if (FMesgul)
        return false;
    // The thread starts at the first line, not at construction.
    if (!FIsci.Calisiyor() && !FIsci.Baslat([this] { Dongu(); }))
        return false;
    {
        std::lock_guard kilit(FKilit);
        FIs = TIs{std::move(satir), bas, std::move(bitti)};
    }
    FMesgul = true;
    FUyari.notify_all();
    return true;
}

TKayanBelgeYonetim::THazirMetin TIcerikCozucu::Hazirla(const QByteArray& satir, qsizetype bas)
{
    // The clamp turns an offset past the end into an empty payload, not an out-of-range slice: bas
    // 12 on a 10-byte line decodes nothing.
    const QByteArray veri = QByteArrayView(satir).sliced(std::clamp<qsizetype>(bas, 0, satir.size())).toByteArray();
    return TKayanBelgeYonetim::MetinHazirla(QString::fromUtf8(TKomutIsle::Base64CozBayt(veri)));
}

void TIcerikCozucu::Uyandir()
{
    // Taken once, so the thread is either before its wait and sees the flag or inside it and is woken.
    {
        std::lock_guard kilit(FKilit);
    }
    FUyari.notify_all();
}

void TIcerikCozucu::Dongu()
{
    const TDevir::TSahip sahip = FIsci.Sahip();
    for (;;) {
        TIs is;
        {
            std::unique_lock kilit(FKilit);
            // The predicate also catches a job stored before the wait began.
            FUyari.wait(kilit, [this] { return FIsci.DurMu() || FIs; });
            if (FIsci.DurMu())
                return;
            is = std::move(*FIs);
            FIs.reset();
        }
        auto metin = std::make_shared<TKayanBelgeYonetim::THazirMetin>(Hazirla(is.Satir, is.Bas));
        is.Satir = QByteArray(); // the line's memory goes here, not on the main thread
        FIsci.Devri().Birak(sahip, [this, metin, bitti = std::move(is.Bitti)] {
            // FMesgul is cleared before bitti, so bitti may hand the next line to Coz straight
            // away.
            FMesgul = false;
            bitti(std::move(*metin));
        });
    }
}
