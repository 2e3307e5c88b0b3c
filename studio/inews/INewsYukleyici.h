#pragma once

#include <shared/document/BelgeAktarim.h>
#include <shared/thread/Isci.h>

#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class TInewsFtpYonetim;

// Keeps the open iNews rundown fresh: refreshes it 1700 ms after each pass ends and hands a change to the
// main thread, waiting until it is shown. The manager must outlive it; Durdur joins.
class TInewsYukleyici {
public:
    static constexpr int kBeklemeMs = 1700;

    explicit TInewsYukleyici(TInewsFtpYonetim* AYonetici, TDevir& devir = Devir());
    ~TInewsYukleyici(); // Durdur

    void Baslat();
    void DurIste();         // main thread: no further pass; the thread ends after its sleep or pass
    void Durdur();          // main thread: DurIste, then waits for the end, serving its hand-overs
    bool Calisiyor() const; // started and not ended
    TInewsFtpYonetim* Yonetici() const { return FYonetici; }

    // This thread, after a pass that changed the rundown: the editor's draft of it, so the main thread only writes it.
    std::function<std::shared_ptr<const BelgeAktarim::THazir>(TInewsYukleyici* Sender)> OnHazirla;
    std::function<void(TInewsYukleyici* Sender)> OnGuncellendi; // main thread; the thread waits for it
    // During OnGuncellendi: what OnHazirla made for this change (null when unset or it failed).
    std::shared_ptr<const BelgeAktarim::THazir> SonHazir() const { return FHazir; }
    // Main thread: a pass failed and the thread has ended; the text says why.
    std::function<void(TInewsYukleyici* Sender, const QString& Hata)> OnDurdu;

private:
    void Execute();

    TInewsFtpYonetim* const FYonetici;
    std::shared_ptr<const BelgeAktarim::THazir> FHazir; // written here before the hand-over, read inside it
    std::mutex FUykuKilit;
    std::condition_variable FUyku;
    TIsci FIsci;
};
