#pragma once

#include <shared/thread/Isci.h>

#include <QString>

#include <condition_variable>
#include <functional>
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

    std::function<void(TInewsYukleyici* Sender)> OnGuncellendi; // main thread; the thread waits for it
    // Main thread: a pass failed and the thread has ended; the text says why.
    std::function<void(TInewsYukleyici* Sender, const QString& Hata)> OnDurdu;

private:
    void Execute();

    TInewsFtpYonetim* const FYonetici;
    std::mutex FUykuKilit;
    std::condition_variable FUyku;
    TIsci FIsci;
};
