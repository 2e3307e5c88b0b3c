#pragma once

#include <QtGlobal>

// The high-resolution counter the scrolling formula is written against: 10 MHz ticks.
class ISayac {
public:
    static constexpr qint64 kSaniyeTik = 10000000;
    static constexpr qint64 kMilisaniyeTik = 10000;

    virtual ~ISayac() = default;
    virtual qint64 Tik() const = 0; // any thread; never goes back
    // The millisecond tick of the same clock (wrap-safe differences).
    quint32 Ms() const { return static_cast<quint32>(Tik() / kMilisaniyeTik); }
};

// 10 MHz ticks of the monotonic clock.
class TSteadySayac final : public ISayac {
public:
    qint64 Tik() const override;
};
