#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

// Runs a worker's step on the main thread and waits; the only way a worker touches main-thread state.
class TDevir {
public:
    using TSahip = quint64; // ticket per owner (a connection, the reader); never a pointer

    TDevir(); // the main thread is the application's thread, else the creating one
    ~TDevir(); // releases every waiter without running its step
    TDevir(const TDevir&) = delete;
    TDevir& operator=(const TDevir&) = delete;

    TSahip YeniSahip();
    // Worker: waits until the main thread has run the step. False: the owner was cancelled and the step
    // did not run. The step's exception is thrown again here. On the main thread the step runs at once.
    bool Calistir(TSahip sahip, std::function<void()> adim);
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
    std::shared_ptr<TIc> FIc;
};

// The process-wide hand-over.
TDevir& Devir();
