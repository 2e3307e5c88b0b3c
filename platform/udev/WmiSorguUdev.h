#pragma once

#include <platform/udev/IWmiSorgu.h>

// Answers the device queries from a fresh udev enumeration per call (sysfs attributes first, so it
// also works where no udev daemon keeps a database). Device ids keep the shapes the matching rules
// expect: USB\VID_xxxx&PID_xxxx[&MI_nn]\<serial or sysfs name>, HID\VID_xxxx&PID_xxxx[&MI_nn]\<sysfs
// name>, upper-case hex; port names are device nodes (/dev/ttyACM0).
class TWmiSorguUdev final : public IWmiSorgu {
public:
    TStringDizi2 WmiSorgula(const QString& sinif, const QString& alanlar, const QString& kosul,
                            bool baslikSatiri) override;

    // The objects of one class as the queries see them; throws THata for an unknown class.
    static TWmiSinif SinifGetir(const QString& sinif);
};

// What a synthesised device id is made of, as udev reports it for one node.
struct TAygitKimlikBilgi {
    QString Vid;          // idVendor, hex in any case
    QString Pid;          // idProduct
    QString AygitSinif;   // bDeviceClass: "00", "02", "ef", ...
    int ArayuzSayisi = 0; // bNumInterfaces
    QString ArayuzNo;     // bInterfaceNumber of the node's interface; empty above interface level
    QString Seri;         // serial attribute; may be empty
    QString SysAd;        // sysfs name of the USB device, used when there is no serial
};

// USB\VID_xxxx&PID_xxxx[&MI_nn]\<serial or sysfs name>. MI_nn only at interface level and only for a
// device that is split per interface (several interfaces, class 00 or ef).
QString UsbAygitKimligi(const TAygitKimlikBilgi& b, bool arayuzDuzeyi);
// HID\VID_xxxx&PID_xxxx[&MI_nn]\<hid sysfs name> from HID_ID ("bus:vendor:product", eight hex digits
// each); usb is null for a HID device not on USB. Empty when hidId cannot be read.
QString HidAygitKimligi(const QString& hidId, const TAygitKimlikBilgi* usb, const QString& hidSysAd);

// Device class ids as the matching rules name them.
inline constexpr const char* kSinifPortlar = "{4d36e978-e325-11ce-bfc1-08002be10318}";
inline constexpr const char* kSinifFare = "{4d36e96f-e325-11ce-bfc1-08002be10318}";
inline constexpr const char* kSinifKlavye = "{4d36e96b-e325-11ce-bfc1-08002be10318}";
inline constexpr const char* kSinifHid = "{745a17a0-74d3-11d0-b6fe-00a0c90f57da}";
inline constexpr const char* kSinifUsb = "{36fc9e60-c465-11cf-8056-444553540000}";
