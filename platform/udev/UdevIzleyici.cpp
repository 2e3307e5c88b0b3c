/*
 * Opens a udev netlink monitor limited to the usb, tty, hid, hidraw and input subsystems and puts
 * its descriptor under a Qt socket notifier, so the main loop calls Oku when events are waiting.
 * Oku reads every queued event and raises at most one change notice per wake-up. Each setup step
 * that fails stores a message in FHata and stops. The notifier is created only after every step
 * has succeeded, so Calisiyor is false after any failure. The destructor drops the notifier before
 * it unreferences the monitor and the context.
 */
#include "UdevIzleyici.h"

#include <QSocketNotifier>

#include <libudev.h>

#include <cstring>

TUdevIzleyici::TUdevIzleyici()
{
    FUdev = udev_new();
    if (!FUdev) {
        FHata = QStringLiteral("udev is not available; devices plugged in later are not seen.");
        return;
    }
    FIzleyici = udev_monitor_new_from_netlink(FUdev, "udev");
    if (!FIzleyici) {
        FHata = QStringLiteral("The udev monitor cannot be opened; devices plugged in later are not seen.");
        return;
    }
    for (const char* altSistem : {"usb", "tty", "hid", "hidraw", "input"})
        udev_monitor_filter_add_match_subsystem_devtype(FIzleyici, altSistem, nullptr);
    if (udev_monitor_enable_receiving(FIzleyici) < 0) {
        FHata = QStringLiteral("The udev monitor cannot receive; devices plugged in later are not seen.");
        return;
    }
    FBildirici = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(FIzleyici), QSocketNotifier::Read);
    QObject::connect(FBildirici.get(), &QSocketNotifier::activated, FBildirici.get(), [this] { Oku(); });
}

TUdevIzleyici::~TUdevIzleyici()
{
    FBildirici.reset();
    if (FIzleyici)
        udev_monitor_unref(FIzleyici);
    if (FUdev)
        udev_unref(FUdev);
}

void TUdevIzleyici::Oku()
{
    // Drain every queued event: one notice is enough for the owner, which waits for the burst to end.
    bool degisti = false;
    while (udev_device* aygit = udev_monitor_receive_device(FIzleyici)) {
        const char* eylem = udev_device_get_action(aygit);
        // Other actions, such as change or bind, are still read and released but do not count as a
        // change.
        if (eylem && (std::strcmp(eylem, "add") == 0 || std::strcmp(eylem, "remove") == 0))
            degisti = true;
        udev_device_unref(aygit);
    }
    if (degisti)
        DoDegisti();
}
