#pragma once

#include <functional>

// Reports device arrivals and removals on the main thread; the device itself is not named.
class IDonanimIzleyici {
public:
    virtual ~IDonanimIzleyici() = default;
    std::function<void()> OnDegisti; // raised through DoDegisti, on the main thread

protected:
    void DoDegisti()
    {
        if (OnDegisti)
            OnDegisti();
    }
};
