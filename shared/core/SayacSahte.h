#pragma once

#include <shared/core/Sayac.h>

#include <atomic>

// A counter the test moves by hand, so time is stepped instead of slept; readable from any thread.
class TSayacSahte final : public ISayac {
public:
    std::atomic<qint64> Deger{5'000'000'000};
    qint64 Tik() const override { return Deger.load(); }
    void IlerleMs(qint64 ms) { Deger += ms * kMilisaniyeTik; }
    void MsAyarla(quint32 ms) { Deger = qint64(ms) * kMilisaniyeTik; }
};
