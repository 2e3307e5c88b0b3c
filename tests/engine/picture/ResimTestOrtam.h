#pragma once

#include <engine/scroll/Sayac.h>

#include <atomic>

// A millisecond clock the test moves by hand.
class TElSayac final : public ISayac {
public:
    std::atomic<qint64> Deger{5'000'000'000};
    qint64 Tik() const override { return Deger.load(); }
    void IlerleMs(qint64 ms) { Deger += ms * kMilisaniyeTik; }
    void MsAyarla(quint32 ms) { Deger = qint64(ms) * kMilisaniyeTik; }
};
