#pragma once

#include <shared/thread/Isci.h>

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

// A timer that keeps its time on its own named thread and runs each event on the main thread, waiting
// until it has run. An event that is still running when the next one is due delays it; none pile up.
class TEszamansizSaat {
public:
    // ad: the thread's name (at most 15 characters); logOnEk: the log prefix of a failing event.
    TEszamansizSaat(QString ad, int aralikMs, bool yuksekOncelik, QString logOnEk, std::function<void()> olay,
                    TDevir& devir = Devir());
    ~TEszamansizSaat(); // Durdur
    TEszamansizSaat(const TEszamansizSaat&) = delete;
    TEszamansizSaat& operator=(const TEszamansizSaat&) = delete;

    void Baslat();
    // Main thread: ends the thread and joins it; an event waiting for the main thread is released unrun.
    void Durdur();
    bool Calisiyor() const { return FIsci.Calisiyor(); }

    // Enabled: the events fire. A disabled timer keeps its thread and its time.
    bool Aktif() const { return FAktif.load(); }
    void SetAktif(bool aktif) { FAktif.store(aktif); }
    int AralikMs() const { return FAralikMs; }
    quint64 OlaySayisi() const { return FOlaySayisi.load(); } // events that have run

private:
    void Dongu();
    void Uyandir();

    const QString FAd;
    const int FAralikMs;
    const bool FYuksekOncelik;
    const QString FLogOnEk;
    const std::function<void()> FOlay;
    TDevir& FDevir;

    std::mutex FKilit; // orders the stop flag with the thread's wait
    std::condition_variable FUyandir;
    std::atomic<bool> FAktif{true};
    std::atomic<quint64> FOlaySayisi{0};
    TIsci FIsci;
};
