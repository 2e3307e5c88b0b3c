#pragma once

#include <platform/udev/IDonanimIzleyici.h>

#include <QString>

#include <memory>

class QSocketNotifier;
struct udev;
struct udev_monitor;

// Watches udev for USB, serial, HID and input devices coming and going, on a socket notifier of the
// main loop. Without a working udev it stays silent and says why in Hata().
class TUdevIzleyici final : public IDonanimIzleyici {
public:
    TUdevIzleyici();
    ~TUdevIzleyici() override;
    TUdevIzleyici(const TUdevIzleyici&) = delete;
    TUdevIzleyici& operator=(const TUdevIzleyici&) = delete;

    bool Calisiyor() const { return FBildirici != nullptr; }
    QString Hata() const { return FHata; }

private:
    void Oku();

    udev* FUdev = nullptr;
    udev_monitor* FIzleyici = nullptr;
    std::unique_ptr<QSocketNotifier> FBildirici;
    QString FHata;
};
