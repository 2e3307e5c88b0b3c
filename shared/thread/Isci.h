#pragma once

#include <shared/thread/Devir.h>

#include <QByteArray>

#include <atomic>
#include <functional>
#include <thread>

// One named worker thread with the one stop order: set the stop flag, wake what the thread waits on,
// cancel its hand-overs, serve those still pending until the thread has ended, then join.
class TIsci {
public:
    // ad: the thread's name (at most 15 bytes are kept); uyandir: wakes whatever the body waits on, called
    // on the main thread after the stop flag is set (empty when the body polls the flag).
    explicit TIsci(QByteArray ad, std::function<void()> uyandir = {}, TDevir& devir = Devir());
    ~TIsci(); // Durdur
    TIsci(const TIsci&) = delete;
    TIsci& operator=(const TIsci&) = delete;

    // Main thread: runs govde on a new thread. A previous run is joined first, and stopped first when it is
    // still going. False when the thread cannot be created (logged).
    bool Baslat(std::function<void()> govde);
    // Main thread: sets the stop flag and wakes the body; the run ends by itself and is joined later.
    void DurIste();
    // Main thread: the whole stop order; returns once the thread is joined. Nothing when none was started.
    void Durdur();

    bool DurMu() const { return FDur.load(); } // the body's loop test
    const std::atomic<bool>& DurBayragi() const { return FDur; }
    bool Calisiyor() const { return FIplik.joinable(); }   // started and not joined yet
    bool Bitti() const { return FBitti.load(); }           // the body has returned, or nothing was started
    TDevir::TSahip Sahip() const { return FSahip.load(); } // the owner of this run's hand-overs
    TDevir& Devri() const { return FDevir; }

private:
    const QByteArray FAd;
    const std::function<void()> FUyandir;
    TDevir& FDevir;
    std::atomic<bool> FDur{false};
    std::atomic<bool> FBitti{true};
    bool FIptalEdildi = false; // main thread: the owner was cancelled, so the next run takes another
    std::atomic<TDevir::TSahip> FSahip;
    std::thread FIplik;
};
