#pragma once

#include <QtGlobal>

// The one clock of the suite: a 10 MHz counter (the scrolling formula is written against it) and the millisecond tick
// of the same clock that heartbeats, throttles, debounces and polling measure with.
class ISayac {
public:
    static constexpr qint64 kSaniyeTik = 10000000;
    static constexpr qint64 kMilisaniyeTik = 10000;

    virtual ~ISayac() = default;
    virtual qint64 Tik() const = 0; // any thread; never goes back
    // The millisecond tick of the same clock: differences taken as quint32 survive the wrap.
    quint32 Ms() const { return static_cast<quint32>(Tik() / kMilisaniyeTik); }
};

// 10 MHz ticks of the monotonic clock.
class TSteadySayac final : public ISayac {
public:
    qint64 Tik() const override;
};

// The monotonic clock of the process, for code that is handed no counter.
const ISayac& SistemSayac();
