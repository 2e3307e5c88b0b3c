/*
 * Builds the two device tables the queries may name, serial ports and plug-and-play entities, from
 * a new udev context on each call, then hands the table to WmiTabloSorgula to pick the fields and
 * filter the rows. Serial ports come from tty nodes that have hardware behind them. The PnP list
 * merges USB serial ports, HID devices and USB devices, and the first entry for an id wins. Ids
 * are built from sysfs attributes of the USB parent in the shapes the header declares. Every udev
 * handle this code owns is held by a unique_ptr with TUdevSil, so a thrown THata still releases
 * it.
 */
#include "WmiSorguUdev.h"

#include <platform/udev/WmiTablo.h>
#include <shared/core/Hata.h>

#include <QSet>

#include <libudev.h>

#include <memory>

namespace {

// One deleter covers the three libudev handle types; overload resolution picks the matching unref
// call for each alias below.
struct TUdevSil {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};
using TUdev = std::unique_ptr<udev, TUdevSil>;
using TUdevSayim = std::unique_ptr<udev_enumerate, TUdevSil>;
using TUdevAygit = std::unique_ptr<udev_device, TUdevSil>;

// WmiTabloSorgula rejects any requested field not in this list. Manufacturer is stored on each
// port object but is not listed, so a serial-port query cannot select it; PnpAygitlar reads it
// from the object directly.
const QStringList kSeriPortAlanlar = {QStringLiteral("DeviceID"),    QStringLiteral("Caption"),
                                      QStringLiteral("Name"),        QStringLiteral("Description"),
                                      QStringLiteral("PNPDeviceID"), QStringLiteral("Status")};
// The declared properties of the PnP table; only these names resolve in field lists and
// conditions.
const QStringList kPnpAlanlar = {
    QStringLiteral("DeviceID"), QStringLiteral("PNPDeviceID"),  QStringLiteral("Name"),
    QStringLiteral("Caption"),  QStringLiteral("Description"),  QStringLiteral("ClassGuid"),
    QStringLiteral("PNPClass"), QStringLiteral("Manufacturer"), QStringLiteral("Status")};

// A null C string gives an empty QString, and surrounding whitespace is trimmed, so a sysfs value
// that ends in a newline compares cleanly.
QString Metin(const char* c)
{
    return c ? QString::fromUtf8(c).trimmed() : QString();
}

// A null device, as when no USB parent was found, gives an empty string without calling libudev.
QString Nitelik(udev_device* d, const char* ad)
{
    return d ? Metin(udev_device_get_sysattr_value(d, ad)) : QString();
}

// Reads a udev property; where udev has no value for the name the result is empty.
QString Ozellik(udev_device* d, const char* ad)
{
    return d ? Metin(udev_device_get_property_value(d, ad)) : QString();
}

// The USB device and interface above a node, with the texts a port or device entry shows.
struct TUsbKimlik {
    // Var is false when no usb_device ancestor was found; all other fields then stay empty.
    bool Var = false;
    TAygitKimlikBilgi Bilgi;
    QString Urun, Uretici;
};

// The parent pointers returned by libudev are owned by the child device, so they are not wrapped
// in an owning pointer here.
TUsbKimlik UsbKimlikGetir(udev_device* d)
{
    TUsbKimlik k;
    udev_device* usb = udev_device_get_parent_with_subsystem_devtype(d, "usb", "usb_device");
    if (!usb)
        return k;
    k.Var = true;
    k.Bilgi.Vid = Nitelik(usb, "idVendor");
    k.Bilgi.Pid = Nitelik(usb, "idProduct");
    k.Bilgi.Seri = Nitelik(usb, "serial");
    k.Bilgi.SysAd = Metin(udev_device_get_sysname(usb));
    k.Bilgi.AygitSinif = Nitelik(usb, "bDeviceClass");
    // A missing attribute reads as an empty string, and toInt turns that into 0, which never
    // counts as split.
    k.Bilgi.ArayuzSayisi = Nitelik(usb, "bNumInterfaces").toInt();
    if (udev_device* arayuz = udev_device_get_parent_with_subsystem_devtype(d, "usb", "usb_interface"))
        k.Bilgi.ArayuzNo = Nitelik(arayuz, "bInterfaceNumber");
    k.Urun = Nitelik(usb, "product");
    k.Uretici = Nitelik(usb, "manufacturer");
    return k;
}

// Examples: two interfaces with class "00" give a split device, so interface-level ids gain
// &MI_nn. Two interfaces with class "02" give one id for the whole device. A device with one
// interface is never split, whatever its class.
bool BolunmusAygit(const TAygitKimlikBilgi& b)
{
    // A device with several interfaces is split per interface unless its class says the whole device
    // is one function (CDC, vendor classes).
    const QString sinif = b.AygitSinif.toLower();
    return b.ArayuzSayisi > 1 && (sinif == u"00" || sinif == u"ef" || sinif.isEmpty());
}

// Runs islem on each device of one subsystem. If the enumeration cannot be created or the scan
// fails, this throws and the whole query fails. An entry whose device cannot be opened is skipped.
// The wrapper frees each device after islem returns, so islem must not keep the pointer.
template <typename F> void Tara(udev* u, const char* altSistem, F&& islem)
{
    TUdevSayim sayim(udev_enumerate_new(u));
    if (!sayim)
        throw THata(QStringLiteral("The device list cannot be read (udev enumeration failed)."));
    udev_enumerate_add_match_subsystem(sayim.get(), altSistem);
    if (udev_enumerate_scan_devices(sayim.get()) < 0)
        throw THata(
            QStringLiteral("The device list cannot be read (udev scan of %1 failed).").arg(QLatin1String(altSistem)));
    udev_list_entry* oge = nullptr;
    udev_list_entry_foreach(oge, udev_enumerate_get_list_entry(sayim.get()))
    {
        TUdevAygit aygit(udev_device_new_from_syspath(u, udev_list_entry_get_name(oge)));
        if (aygit)
            islem(aygit.get());
    }
}

// Usb records whether a USB parent was found, so PnpAygitlar can take only the USB ports.
struct TSeriPort {
    TWmiNesne Nesne;
    bool Usb = false;
};

// tty nodes backed by hardware: virtual terminals have no parent device, and the legacy driver's
// placeholder ports all hang below its one platform device.
QList<TSeriPort> SeriPortlar(udev* u)
{
    QList<TSeriPort> sonuc;
    // Non-USB ports are listed too; only the PnP list keeps just the USB ones.
    Tara(u, "tty", [&](udev_device* d) {
        const QString dugum = Metin(udev_device_get_devnode(d));
        udev_device* ust = udev_device_get_parent(d);
        if (dugum.isEmpty() || !ust || Metin(udev_device_get_sysname(ust)) == u"serial8250")
            return;
        const TUsbKimlik k = UsbKimlikGetir(d);
        // The display name is taken in this order: the USB product string, then the
        // hardware-database model, then a generic label that depends on whether a USB parent
        // exists. Example: node /dev/ttyUSB0 with product "Serial" gives Caption "Serial
        // (/dev/ttyUSB0)".
        QString ad = k.Urun;
        if (ad.isEmpty())
            ad = Ozellik(d, "ID_MODEL_FROM_DATABASE");
        if (ad.isEmpty())
            ad = k.Var ? QStringLiteral("USB Serial Device") : QStringLiteral("Communications Port");
        TSeriPort p;
        p.Usb = k.Var;
        p.Nesne.insert(QStringLiteral("DeviceID"), dugum);
        p.Nesne.insert(QStringLiteral("Caption"), QStringLiteral("%1 (%2)").arg(ad, dugum));
        p.Nesne.insert(QStringLiteral("Name"), QStringLiteral("%1 (%2)").arg(ad, dugum));
        p.Nesne.insert(QStringLiteral("Description"), ad);
        p.Nesne.insert(QStringLiteral("PNPDeviceID"),
                       k.Var ? UsbAygitKimligi(k.Bilgi, true)
                             : QStringLiteral("ROOT\\PORTS\\%1").arg(Metin(udev_device_get_sysname(d)).toUpper()));
        p.Nesne.insert(QStringLiteral("Status"), QStringLiteral("OK"));
        p.Nesne.insert(QStringLiteral("Manufacturer"), k.Uretici);
        sonuc << p;
    });
    return sonuc;
}

// Classifies a HID device by the input nodes below it. Mouse wins when both mouse and keyboard
// flags appear. The generic HID class is kept if the enumeration cannot be created, the scan fails
// or nothing matches; these cases do not throw.
QString HidSinif(udev* u, udev_device* hid)
{
    QString sinif = QLatin1String(kSinifHid);
    TUdevSayim sayim(udev_enumerate_new(u));
    if (!sayim)
        return sinif;
    udev_enumerate_add_match_subsystem(sayim.get(), "input");
    udev_enumerate_add_match_parent(sayim.get(), hid);
    if (udev_enumerate_scan_devices(sayim.get()) < 0)
        return sinif;
    bool fare = false;
    bool klavye = false;
    udev_list_entry* oge = nullptr;
    udev_list_entry_foreach(oge, udev_enumerate_get_list_entry(sayim.get()))
    {
        TUdevAygit d(udev_device_new_from_syspath(u, udev_list_entry_get_name(oge)));
        if (!d)
            continue;
        fare = fare || Ozellik(d.get(), "ID_INPUT_MOUSE") == u"1";
        klavye = klavye || Ozellik(d.get(), "ID_INPUT_KEYBOARD") == u"1";
        // Without a udev database the mouse handler's own node still tells a pointer.
        fare = fare || Metin(udev_device_get_sysname(d.get())).startsWith(u"mouse");
    }
    if (fare)
        return QLatin1String(kSinifFare);
    if (klavye)
        return QLatin1String(kSinifKlavye);
    return sinif;
}

// The first entry for an id wins and later ones are dropped silently, so the order of the three
// sources in PnpAygitlar sets their priority.
void PnpEkle(QList<TWmiNesne>& liste, QSet<QString>& gorulen, const QString& id, const QString& ad,
             const QString& sinif, const QString& sinifAd, const QString& uretici)
{
    if (gorulen.contains(id))
        return;
    gorulen.insert(id);
    TWmiNesne n;
    n.insert(QStringLiteral("DeviceID"), id);
    n.insert(QStringLiteral("PNPDeviceID"), id);
    n.insert(QStringLiteral("Name"), ad);
    n.insert(QStringLiteral("Caption"), ad);
    n.insert(QStringLiteral("Description"), ad);
    n.insert(QStringLiteral("ClassGuid"), sinif);
    n.insert(QStringLiteral("PNPClass"), sinifAd);
    n.insert(QStringLiteral("Manufacturer"), uretici);
    n.insert(QStringLiteral("Status"), QStringLiteral("OK"));
    liste << n;
}

QList<TWmiNesne> PnpAygitlar(udev* u)
{
    QList<TWmiNesne> liste;
    QSet<QString> gorulen;
    // USB serial ports are added first under the ports class, with their Caption as the name.
    for (const TSeriPort& p : SeriPortlar(u))
        if (p.Usb)
            PnpEkle(liste, gorulen, p.Nesne.value(QStringLiteral("PNPDeviceID")),
                    p.Nesne.value(QStringLiteral("Caption")), QLatin1String(kSinifPortlar), QStringLiteral("Ports"),
                    p.Nesne.value(QStringLiteral("Manufacturer")));
    Tara(u, "hid", [&](udev_device* d) {
        const TUsbKimlik k = UsbKimlikGetir(d);
        // A HID device whose HID_ID cannot be parsed gets an empty id and is left out.
        const QString id =
            HidAygitKimligi(Ozellik(d, "HID_ID"), k.Var ? &k.Bilgi : nullptr, Metin(udev_device_get_sysname(d)));
        if (id.isEmpty())
            return;
        // Each HID device starts its own input enumeration, so the cost grows with the number of
        // HID devices.
        const QString sinif = HidSinif(u, d);
        const QString sinifAd = sinif == QLatin1String(kSinifFare)     ? QStringLiteral("Mouse")
                                : sinif == QLatin1String(kSinifKlavye) ? QStringLiteral("Keyboard")
                                                                       : QStringLiteral("HIDClass");
        QString ad = Ozellik(d, "HID_NAME");
        if (ad.isEmpty())
            ad = QStringLiteral("HID-compliant device");
        PnpEkle(liste, gorulen, id, ad, sinif, sinifAd, k.Uretici);
    });
    Tara(u, "usb", [&](udev_device* d) {
        // USB interfaces share the usb subsystem; only entries of devtype usb_device pass, and
        // only if vendor and product ids were read.
        if (Metin(udev_device_get_devtype(d)) != u"usb_device")
            return;
        const TUsbKimlik k = UsbKimlikGetir(d);
        if (k.Bilgi.Vid.isEmpty() || k.Bilgi.Pid.isEmpty())
            return;
        const QString ad = k.Urun.isEmpty() ? QStringLiteral("USB Composite Device") : k.Urun;
        PnpEkle(liste, gorulen, UsbAygitKimligi(k.Bilgi, false), ad, QLatin1String(kSinifUsb), QStringLiteral("USB"),
                k.Uretici);
    });
    return liste;
}

} // namespace

// Example: Vid "1a86", Pid "7523", empty Seri and SysAd "1-2", not split, gives
// USB\VID_1A86&PID_7523\1-2. If the device is split and arayuzDuzeyi is set with ArayuzNo "01",
// the id is USB\VID_1A86&PID_7523&MI_01\1-2. The serial or sysfs name is not upper-cased.
QString UsbAygitKimligi(const TAygitKimlikBilgi& b, bool arayuzDuzeyi)
{
    QString id = QStringLiteral("USB\\VID_%1&PID_%2").arg(b.Vid.toUpper(), b.Pid.toUpper());
    if (arayuzDuzeyi && BolunmusAygit(b) && !b.ArayuzNo.isEmpty())
        id += QStringLiteral("&MI_%1").arg(b.ArayuzNo.toUpper());
    return id + u'\\' + (b.Seri.isEmpty() ? b.SysAd : b.Seri);
}

QString HidAygitKimligi(const QString& hidId, const TAygitKimlikBilgi* usb, const QString& hidSysAd)
{
    // Example: "0003:00001234:00005678" with sysname S gives HID\VID_1234&PID_5678\S, because
    // right(4) keeps the last four characters of each part. A count of parts other than three, or
    // a part shorter than four characters, gives an empty id.
    const QStringList parca = hidId.split(u':');
    if (parca.size() != 3 || parca[1].size() < 4 || parca[2].size() < 4)
        return {};
    QString id = QStringLiteral("HID\\VID_%1&PID_%2").arg(parca[1].right(4).toUpper(), parca[2].right(4).toUpper());
    if (usb && BolunmusAygit(*usb) && !usb->ArayuzNo.isEmpty())
        id += QStringLiteral("&MI_%1").arg(usb->ArayuzNo.toUpper());
    return id + u'\\' + hidSysAd;
}

TWmiSinif TWmiSorguUdev::SinifGetir(const QString& sinif)
{
    // Class names compare without regard to case. Any other class throws before udev is touched.
    const bool seri = sinif.compare(QLatin1String("Win32_SerialPort"), Qt::CaseInsensitive) == 0;
    const bool pnp = sinif.compare(QLatin1String("Win32_PnPEntity"), Qt::CaseInsensitive) == 0;
    if (!seri && !pnp)
        throw THata(QStringLiteral("Invalid class: %1").arg(sinif));
    // A new context on each call means nothing is cached, so each query sees the devices present
    // right then.
    TUdev u(udev_new());
    if (!u)
        throw THata(QStringLiteral("The device list cannot be read (udev is not available)."));
    TWmiSinif sonuc;
    if (seri) {
        sonuc.Alanlar = kSeriPortAlanlar;
        for (const TSeriPort& p : SeriPortlar(u.get()))
            sonuc.Nesneler << p.Nesne;
    } else {
        sonuc.Alanlar = kPnpAlanlar;
        sonuc.Nesneler = PnpAygitlar(u.get());
    }
    return sonuc;
}

TStringDizi2 TWmiSorguUdev::WmiSorgula(const QString& sinif, const QString& alanlar, const QString& kosul,
                                       bool baslikSatiri)
{
    // SinifGetir throws for an unknown class or a missing udev. WmiTabloSorgula then selects the
    // fields and applies the condition.
    return WmiTabloSorgula(sinif, SinifGetir(sinif), alanlar, kosul, baslikSatiri);
}
