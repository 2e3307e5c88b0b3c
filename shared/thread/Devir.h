#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>

// Runs a worker's step on the main thread and waits; the only way a worker touches main-thread state.
class TDevir {
public:
    using TSahip = quint64; // ticket per owner (a connection, the reader); never a pointer

    // A time limit that never passes.
    static constexpr std::chrono::milliseconds kSinirsiz = std::chrono::milliseconds::max();

    TDevir();  // the main thread is the application's thread, else the creating one
    ~TDevir(); // releases every waiter without running its step
    TDevir(const TDevir&) = delete;
    TDevir& operator=(const TDevir&) = delete;

    TSahip YeniSahip();
    // Worker: waits until the main thread has run the step. False: the owner was cancelled and the step
    // did not run. The step's exception is thrown again here. On the main thread the step runs at once.
    bool Calistir(TSahip sahip, std::function<void()> adim);
    // Worker: the bounded wait. False, as for a cancelled owner, when the main thread has not started the
    // step within baslamaMs (the step is dropped and never runs), has not finished it within bitisMs of the
    // call, or the owner is cancelled first, also while the step runs. A step let go while it runs goes on
    // and its result is dropped, so such a step owns what it touches (captures by value).
    bool Calistir(TSahip sahip, std::function<void()> adim, std::chrono::milliseconds baslamaMs,
                  std::chrono::milliseconds bitisMs = kSinirsiz);
    // Worker: queues the step without waiting; its failure is logged on the main thread.
    void Birak(TSahip sahip, std::function<void()> adim);
    // Main: releases that owner's waiters now and refuses its later steps.
    void Iptal(TSahip sahip);
    // Main: runs pending steps until bitti() holds (for example, the worker has ended).
    void BekleyerekBosalt(const std::function<bool()>& bitti);

    bool AnaIplikte() const;
    int BekleyenSayisi() const; // queued steps not yet taken

    struct TIc;

private:
    bool Bekle(TSahip sahip, std::function<void()> adim, std::chrono::milliseconds baslamaMs,
               std::chrono::milliseconds bitisMs, bool sinirli);

    std::shared_ptr<TIc> FIc;
};

// The process-wide hand-over.
TDevir& Devir();
