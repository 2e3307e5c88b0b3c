/*
 * Keeps the controller lists in step with the hardware. A device notice restarts a single-shot
 * timer, and its tick starts a worker that runs Guncelle. Guncelle queries the serial ports and
 * the USB/HID devices and hands each list change to the main thread through AnaIplikte. Every port
 * refresh closes all controllers and reopens one TKumanda per listed port that opens. Each
 * controller's frames update the hand-set list before being forwarded, and long presses are
 * forwarded unchanged. The destructor sets FKapaniyor first, so later notices, ticks and
 * main-thread steps are dropped.
 */
#include "KumandaYonetim.h"

#include <shared/core/Koruma.h>
#include <platform/udev/IDonanimIzleyici.h>
#include <platform/udev/IWmiSorgu.h>
#include <platform/udev/UdevIzleyici.h>
#include <platform/udev/WmiSorguUdev.h>

#include <QScopeGuard>
#include <QTimer>

#include <algorithm>

namespace {

// The prefix every timer, notice and refresh step of this manager passes to KorumaliCalistir.
const QString kHataOnEk = QStringLiteral("Controller Exception: ");

// The serial ports of the system's own controllers (USB 0483:A398).
const QString kPortSinif = QStringLiteral("Win32_SerialPort");
const QString kPortAlanlar = QStringLiteral("DeviceID,Caption,PnpDeviceID,Status");
// Only rows whose Status is OK and whose PnpDeviceID starts with the controller's USB prefix are
// asked for. PortlariGuncelle reads the first three fields by position as port, caption and device
// id.
const QString kPortKosul = QStringLiteral(R"((Status="OK") AND ( (PnpDeviceID LIKE "USB\\VID_0483&PID_A398\\%") ))");

const QString kUsbSinif = QStringLiteral("Win32_PnPEntity");
const QString kUsbAlanlar = QStringLiteral("PNPDeviceID,Status,ClassGuid");
// Asks for USB and HID entries reported OK; UsbCihazlariEsle reads field 0 as the device id and
// field 2 as the class.
const QString kUsbKosul =
    QStringLiteral(R"((Status="OK") AND ( (DeviceID LIKE "HID\\VID_%") OR (DeviceID LIKE "USB\\VID_%") ))");

struct TUsbOnEk {
    const char* OnEk;
    const char* Model;
};

// One row of the recognised-device table; an empty class matches any.
struct TUsbTabloSatir {
    const char* Sinif;
    std::vector<TUsbOnEk> OnEkler;
    TKumandaTur Tur;
    const char* TurAd;
    const char* CihazTip;
};

// Rows are matched in table order, and a row with several prefixes lists a device under the first
// prefix that matches.
const std::vector<TUsbTabloSatir>& UsbTablo()
{
    static const std::vector<TUsbTabloSatir> tablo = {
        {"{4d36e978-e325-11ce-bfc1-08002be10318}",
         {{"USB\\VID_2341&PID_8036&MI_00\\", "Mirandel RX-7"}},
         ktJog,
         "Jog",
         "Jog"},
        {"{4d36e96f-e325-11ce-bfc1-08002be10318}",
         {{"HID\\VID_062A&PID_4101&", "Mirandel WAND-4"}},
         ktPen,
         "Pen",
         "Pen"},
        {"{4d36e96b-e325-11ce-bfc1-08002be10318}",
         {{"HID\\VID_1A86&PID_E026&", "Foot Switch FS3"}},
         ktAyakPedal,
         "Foot Pedal",
         "Pedal"},
        {"",
         {{"HID\\VID_0B33&PID_0020\\", "Shuttle Xpress"}, {"HID\\VID_0B33&PID_0030\\", "Shuttle Pro 2"}},
         ktJogContour,
         "Jog",
         "Jog"},
    };
    return tablo;
}

// For each table row, then each query row: rows with fewer than three fields are skipped, a
// non-empty Sinif must equal field 2 exactly, and the id must start case-sensitively with one of
// the row's prefixes. Results come grouped by table row, not in query order, and a query row
// matching two table rows is listed once for each.
QList<TKumandaCihaz> UsbCihazlariEsle(const TStringDizi2& satirlar)
{
    QList<TKumandaCihaz> sonuc;
    for (const TUsbTabloSatir& t : UsbTablo()) {
        const QString sinif = QLatin1String(t.Sinif);
        for (const QStringList& satir : satirlar) {
            if (satir.size() < 3)
                continue;
            const QString& id = satir.at(0);
            if (!sinif.isEmpty() && satir.at(2) != sinif)
                continue;
            for (const TUsbOnEk& o : t.OnEkler) {
                if (!id.startsWith(QLatin1String(o.OnEk), Qt::CaseSensitive))
                    continue;
                TKumandaCihaz c;
                c.ElcikZaman = 0;
                c.Tur = t.Tur;
                c.TurAd = QLatin1String(t.TurAd);
                c.Model = QLatin1String(o.Model);
                c.CihazTip = QLatin1String(t.CihazTip);
                // The full device id is kept as Seri.
                c.Seri = id;
                c.Pil = 0;
                c.Mesafe = 0;
                sonuc << c;
                break;
            }
        }
    }
    return sonuc;
}

// Splits the variable on ':' and skips empty items. Only absolute paths are kept; others are
// logged and dropped. Duplicates are removed, keeping first order. Example:
// "/dev/pts/3::tty1:/dev/pts/3" gives [/dev/pts/3] and logs that tty1 was ignored.
QStringList EkPortlarOku()
{
    QStringList sonuc;
    const QString deger = qEnvironmentVariable("LUMASCRIP_SERIAL_PORTS");
    for (const QString& yol : deger.split(u':', Qt::SkipEmptyParts)) {
        if (!yol.startsWith(u'/')) {
            KorumaHataYaz(QStringLiteral("Kumanda: LUMASCRIP_SERIAL_PORTS item \"%1\" is not an absolute device "
                                         "path; ignored.")
                              .arg(yol));
            continue;
        }
        if (!sonuc.contains(yol))
            sonuc << yol;
    }
    return sonuc;
}

} // namespace

// Owns both the udev-backed query and the watcher. A watcher that is not running is logged but
// still kept and passed to Baslat.
TKumandaYonetim::TKumandaYonetim(TDevir& devir)
    : FSahipSorgu(std::make_unique<TWmiSorguUdev>()), FSorgu(*FSahipSorgu), FDevir(devir)
{
    auto izleyici = std::make_unique<TUdevIzleyici>();
    if (!izleyici->Calisiyor())
        KorumaHataYaz(QStringLiteral("Kumanda: ") + izleyici->Hata());
    FSahipIzleyici = std::move(izleyici);
    Baslat(FSahipIzleyici.get());
}

// Owns neither object, so FSahipSorgu and FSahipIzleyici stay empty.
TKumandaYonetim::TKumandaYonetim(IWmiSorgu& sorgu, IDonanimIzleyici* izleyici, TDevir& devir)
    : FSorgu(sorgu), FDevir(devir)
{
    Baslat(izleyici);
}

// The timer is single-shot and restarted on each notice, so only the last notice of a burst leads
// to a tick. Both the tick and the watcher's notice run through KorumaliCalistir.
void TKumandaYonetim::Baslat(IDonanimIzleyici* izleyici)
{
    FEkPortlar = EkPortlarOku();
    FDonanimGuncelleSaat = std::make_unique<QTimer>();
    FDonanimGuncelleSaat->setInterval(kGuncelleGecikmeMs);
    FDonanimGuncelleSaat->setSingleShot(true);
    QObject::connect(FDonanimGuncelleSaat.get(), &QTimer::timeout, FDonanimGuncelleSaat.get(),
                     [this] { KorumaliCalistir(kHataOnEk, [this] { DonanimGuncelleSaat_OnTimer(); }); });
    FIzleyici = izleyici;
    if (FIzleyici)
        FIzleyici->OnDegisti = [this] { KorumaliCalistir(kHataOnEk, [this] { DonanimDegisti(); }); };
}

TKumandaYonetim::~TKumandaYonetim()
{
    // Set before the watcher is unhooked, so a notice, tick or main-thread step already under way
    // returns early.
    FKapaniyor = true;
    if (FIzleyici)
        FIzleyici->OnDegisti = nullptr;
    FDonanimGuncelleSaat->stop();
    // A refresh worker may wait in a hand-over: release it, then serve whatever it still queues.
    FIsci.Durdur();
    // Runs after the worker has stopped; with FKapaniyor set, no later AnaIplikte step can rebuild
    // the controllers.
    KumandalariTemizle();
    FListePortlar.clear();
    FListeElcikler.clear();
    FListeUSB.clear();
}

// The pointers are not owned. They stay valid only until the next port refresh or the manager's
// destruction, which both destroy every controller.
QList<TKumanda*> TKumandaYonetim::ListeKumandalar() const
{
    QList<TKumanda*> sonuc;
    sonuc.reserve(qsizetype(FListeKumandalar.size()));
    for (const auto& k : FListeKumandalar)
        sonuc << k.get();
    return sonuc;
}

// Example: notices at 0, 50 and 120 ms give a single tick at 320 ms.
void TKumandaYonetim::DonanimDegisti()
{
    if (FKapaniyor)
        return;
    FDonanimGuncelleSaat->stop();
    FDonanimGuncelleSaat->start();
}

void TKumandaYonetim::DonanimGuncelleSaat_OnTimer()
{
    FDonanimGuncelleSaat->stop();
    if (FKapaniyor)
        return;
    // A refresh still running would ignore a new one, and the notice behind this tick would be lost:
    // look again once it has finished.
    if (FGuncelleniyor || (FIsci.Calisiyor() && !FIsci.Bitti())) {
        FDonanimGuncelleSaat->start();
        return;
    }
    // The worker runs Guncelle through KorumaliCalistir, so a failure ends this refresh and the
    // worker does not let it escape.
    FIsci.Baslat([this] { KorumaliCalistir(kHataOnEk, [this] { Guncelle(); }); });
}

// Returns false without running adim once shutdown has begun; otherwise it returns the result of
// FDevir.Calistir for the worker's owner.
bool TKumandaYonetim::AnaIplikte(std::function<void()> adim)
{
    if (FKapaniyor)
        return false;
    return FDevir.Calistir(FIsci.Sahip(), std::move(adim));
}

void TKumandaYonetim::Guncelle()
{
    // exchange checks and sets the flag in one atomic step, so of two callers on different threads
    // only one refreshes. The scope guard clears the flag even when a step throws.
    if (FGuncelleniyor.exchange(true))
        return;
    const auto birak = qScopeGuard([this] { FGuncelleniyor = false; });
    // Each step is guarded on its own, so a failed port query still lets the USB query run.
    KorumaliCalistir(kHataOnEk, [this] { PortlariGuncelle(); });
    KorumaliCalistir(kHataOnEk, [this] { UsbCihazlariGuncelle(); });
}

void TKumandaYonetim::PortlariGuncelle()
{
    TStringDizi2 satirlar;
    try {
        satirlar = FSorgu.WmiSorgula(kPortSinif, kPortAlanlar, kPortKosul, false);
    } catch (const std::exception&) {
        // The controllers stay as they were; only the port list reflects the failed query.
        AnaIplikte([this] { FListePortlar.clear(); });
        throw;
    }
    QList<TKumandaPort> portlar;
    for (const QStringList& satir : satirlar) {
        if (satir.size() < 3)
            continue;
        portlar << TKumandaPort{satir.at(0), satir.at(1), satir.at(2)};
    }
    // Pseudo-terminals and other nodes that udev does not list as controller ports.
    for (const QString& yol : FEkPortlar) {
        const bool var =
            std::any_of(portlar.cbegin(), portlar.cend(), [&](const TKumandaPort& p) { return p.Port == yol; });
        if (!var)
            portlar << TKumandaPort{yol, yol, QString()};
    }
    // Every controller is rebuilt even when the port list is unchanged, so each refresh closes and
    // reopens every port.
    AnaIplikte([this, &portlar] {
        FListePortlar = portlar;
        KumandalariTemizle();
        KumandalariOlustur();
    });
}

void TKumandaYonetim::UsbCihazlariGuncelle()
{
    TStringDizi2 satirlar;
    try {
        satirlar = FSorgu.WmiSorgula(kUsbSinif, kUsbAlanlar, kUsbKosul, false);
    } catch (const std::exception&) {
        // On failure the USB list is emptied and the error passes on to the guarded caller.
        AnaIplikte([this] { FListeUSB.clear(); });
        throw;
    }
    const QList<TKumandaCihaz> liste = UsbCihazlariEsle(satirlar);
    AnaIplikte([this, &liste] { FListeUSB = liste; });
}

void TKumandaYonetim::KumandalariTemizle()
{
    // Moved out first: a controller's destructor must not see itself half-removed from the list.
    std::vector<std::unique_ptr<TKumanda>> eski;
    eski.swap(FListeKumandalar);
    eski.clear();
}

// Iterates a copy of FListePortlar. After KumandalariTemizle the only ports skipped are repeats,
// so a port listed twice is opened once.
void TKumandaYonetim::KumandalariOlustur()
{
    const QList<TKumandaPort> portlar = FListePortlar;
    for (const TKumandaPort& port : portlar)
        if (KumandaIndeksBul(port.Port) < 0)
            KumandaEkle(port);
}

// A controller whose PortAc returns false or throws is destroyed on return and never listed.
// Handlers are wired only after the port has opened.
void TKumandaYonetim::KumandaEkle(const TKumandaPort& port)
{
    auto kumanda = std::make_unique<TKumanda>();
    kumanda->KumandaPort = port;
    bool acik = false;
    KorumaliCalistir(kHataOnEk, [&] { acik = kumanda->PortAc(); });
    if (!acik)
        return;
    kumanda->OnKumandaOkundu = [this](TKumanda* sender) { Kumanda_OnKumandaOkundu(sender); };
    kumanda->OnTusUzunBasildi = [this](TKumanda* sender, TKumandaTus tus) { Kumanda_OnTusUzunBasildi(sender, tus); };
    FListeKumandalar.push_back(std::move(kumanda));
}

int TKumandaYonetim::KumandaIndeksBul(const QString& port) const
{
    for (size_t i = 0; i < FListeKumandalar.size(); ++i)
        if (FListeKumandalar[i]->KumandaPort.Port == port)
            return int(i);
    return -1;
}

// A hand-set is identified by type name, model and serial taken together.
int TKumandaYonetim::ElcikIndeksBul(const QString& turAd, const QString& model, const QString& seri) const
{
    for (qsizetype i = 0; i < FListeElcikler.size(); ++i) {
        const TKumandaCihaz& c = FListeElcikler.at(i);
        if (c.TurAd == turAd && c.Model == model && c.Seri == seri)
            return int(i);
    }
    return -1;
}

void TKumandaYonetim::ElcikGuncelle(TKumanda* kumanda)
{
    // Frames with no hand-set (ktYok) leave the list alone. A known hand-set is replaced by its
    // latest copy and a new one is appended, so the list never shrinks until destruction.
    const TKumandaCihaz& elcik = kumanda->KumandaMesaj.Elcik;
    if (elcik.Tur == ktYok)
        return;
    const int i = ElcikIndeksBul(elcik.TurAd, elcik.Model, elcik.Seri);
    if (i >= 0)
        FListeElcikler[i] = elcik;
    else
        FListeElcikler << elcik;
}

void TKumandaYonetim::Kumanda_OnKumandaOkundu(TKumanda* sender)
{
    // Runs before the outer handler, so that handler already sees this frame's hand-set in
    // ListeElcikler.
    ElcikGuncelle(sender);
    if (OnKumandaOkundu)
        OnKumandaOkundu(sender);
}

void TKumandaYonetim::Kumanda_OnTusUzunBasildi(TKumanda* sender, TKumandaTus tus)
{
    if (OnTusUzunBasildi)
        OnTusUzunBasildi(sender, tus);
}
