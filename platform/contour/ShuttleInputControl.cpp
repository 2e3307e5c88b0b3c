/*
 * Keeps one open, non-blocking file per jog/shuttle input source and turns its bytes into input
 * events on the Qt event loop. Connect marks the client connected and runs one poll. The poll asks
 * the finder for sources and opens those not yet open, giving each an id, a type from its product
 * code and the lowest free device number for that type. A socket notifier per file calls Oku,
 * which drains the file through the source's decoder. Oku passes events to OnInputEventCallback
 * only while connected and only for registered (type, number) pairs. With AutoConnect a timer
 * repeats the poll, so a source closed on unplug is opened again when it returns.
 */
#include "ShuttleInputControl.h"

#include <shared/core/Hata.h>

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

// One open source. Kimlik comes from the ever-growing FSonKimlik and is never reused, so a
// notifier callback that outlives its entry finds nothing instead of another device.
struct TShuttleInputControl::TAcik {
    quint64 Kimlik = 0;
    int Fd = -1;
    TContourKaynak Kaynak;
    qint16 Tur = 0;
    qint16 Numara = 0;
    std::unique_ptr<TContourCozucu> Cozucu;
    QSocketNotifier* Bildirici = nullptr;
};

namespace {

// The key codes a real input device offers, in ascending order; a pipe answers nothing.
std::vector<quint16> TusKodlariGetir(int fd)
{
    // One bit per key code up to KEY_MAX, packed into unsigned longs the way EVIOCGBIT fills them;
    // the extra element rounds the count up. For example, with 64-bit longs, code 65 sits in word
    // 1, bit 1.
    unsigned long bitler[(KEY_MAX + 1) / (8 * sizeof(unsigned long)) + 1] = {};
    std::vector<quint16> kodlar;
    if (ioctl(fd, EVIOCGBIT(EV_KEY, sizeof bitler), bitler) < 0)
        return kodlar;
    for (int kod = 0; kod <= KEY_MAX; ++kod) {
        if (bitler[kod / (8 * sizeof(unsigned long))] & (1ul << (kod % (8 * sizeof(unsigned long)))))
            kodlar.push_back(quint16(kod));
    }
    return kodlar;
}

} // namespace

// An empty finder is replaced by the sysfs lookup. The poll timer and every notifier are children
// of FBaglam, so their connections to this object end with it.
TShuttleInputControl::TShuttleInputControl(TKaynakBul bul) : FBul(std::move(bul)), FBaglam(std::make_unique<QObject>())
{
    if (!FBul)
        FBul = [] { return ContourAygitlariBul(); };
    FYokla = new QTimer(FBaglam.get());
    FYokla->setInterval(kYoklamaMs);
    QObject::connect(FYokla, &QTimer::timeout, FBaglam.get(), [this] { Yokla(); });
}

TShuttleInputControl::~TShuttleInputControl()
{
    Disconnect();
}

void TShuttleInputControl::SetAutoConnect(bool deger)
{
    // The timer runs only while the client is both connected and in AutoConnect mode. Turning
    // AutoConnect on before Connect leaves the timer stopped until Connect starts it.
    FAutoConnect = deger;
    if (FBagli && FAutoConnect)
        FYokla->start();
    else
        FYokla->stop();
}

void TShuttleInputControl::Connect()
{
    // FBagli is set before the poll because Yokla does nothing while disconnected. Without
    // AutoConnect, finding nothing to open is final: the flag is cleared again and THata is
    // thrown. With AutoConnect the client stays connected and keeps polling.
    FBagli = true;
    Yokla();
    if (FAutoConnect) {
        FYokla->start();
    } else if (FAcik.empty()) {
        FBagli = false;
        throw THata(QStringLiteral("Contour client: no Contour device could be opened."));
    }
}

void TShuttleInputControl::Disconnect()
{
    FBagli = false;
    FYokla->stop();
    // Closing from the back keeps each erase at the vector's end. The registrations in FKayitli
    // survive a disconnect and apply again after a later Connect.
    while (!FAcik.empty())
        Kapat(FAcik.back()->Kimlik);
}

void TShuttleInputControl::RegisterGlobal(qint16 nType, qint16 nDeviceNumber)
{
    // Registering the same pair twice keeps one entry, and one Unregister removes it.
    FKayitli.insert({nType, nDeviceNumber});
}

void TShuttleInputControl::Unregister(qint16 nType, qint16 nDeviceNumber)
{
    FKayitli.erase({nType, nDeviceNumber});
}

void TShuttleInputControl::Yokla()
{
    if (!FBagli)
        return;
    // A source counts as open when its path matches an open one, or when it names a device that an
    // open source also names. Two paths to one device are therefore opened once.
    for (const TContourKaynak& k : FBul()) {
        bool acik = false;
        for (const auto& a : FAcik)
            acik = acik || a->Kaynak.Yol == k.Yol || (!k.Aygit.isEmpty() && a->Kaynak.Aygit == k.Aygit);
        if (!acik)
            Ac(k);
    }
}

bool TShuttleInputControl::Ac(const TContourKaynak& kaynak)
{
    const QByteArray yol = kaynak.Yol.toLocal8Bit();
    // The file is non-blocking so Oku can read until EAGAIN without stalling the event loop. A
    // source that fails to open is skipped here and tried again on the next poll.
    const int fd = ::open(yol.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    auto a = std::make_unique<TAcik>();
    a->Kimlik = ++FSonKimlik;
    a->Fd = fd;
    a->Kaynak = kaynak;
    if (kaynak.Bicim == TContourBicim::Evdev) {
        // For evdev sources, the key codes the device reports replace the finder's list, unless
        // the query returns none, as it does on a pipe.
        std::vector<quint16> kodlar = TusKodlariGetir(fd);
        if (!kodlar.empty())
            a->Kaynak.TusKodlari = std::move(kodlar);
    }
    a->Tur = ContourAygitTur(kaynak.UrunKod);
    // The lowest number not taken by an open device of the same type.
    for (qint16 n = 1;; ++n) {
        bool kullaniliyor = false;
        for (const auto& o : FAcik)
            kullaniliyor = kullaniliyor || (o->Tur == a->Tur && o->Numara == n);
        if (!kullaniliyor) {
            a->Numara = n;
            break;
        }
    }
    a->Cozucu = std::make_unique<TContourCozucu>(a->Kaynak.Bicim, a->Kaynak.UrunKod, a->Kaynak.TusKodlari);
    a->Bildirici = new QSocketNotifier(fd, QSocketNotifier::Read, FBaglam.get());
    const quint64 kimlik = a->Kimlik;
    // The lambda captures the id, not the entry, and looks the entry up again on every signal.
    QObject::connect(a->Bildirici, &QSocketNotifier::activated, FBaglam.get(), [this, kimlik] { Oku(kimlik); });
    FAcik.push_back(std::move(a));
    return true;
}

TShuttleInputControl::TAcik* TShuttleInputControl::AcikBul(quint64 kimlik)
{
    for (const auto& a : FAcik) {
        if (a->Kimlik == kimlik)
            return a.get();
    }
    return nullptr;
}

void TShuttleInputControl::Kapat(quint64 kimlik)
{
    for (auto it = FAcik.begin(); it != FAcik.end(); ++it) {
        if ((*it)->Kimlik != kimlik)
            continue;
        TAcik& a = **it;
        // The notifier is disabled first so that a queued activation cannot reach a closed
        // descriptor. The file is closed before the entry and its decoder are destroyed.
        a.Bildirici->setEnabled(false);
        a.Bildirici->deleteLater(); // we may be inside its signal
        ::close(a.Fd);
        FAcik.erase(it);
        return;
    }
}

void TShuttleInputControl::Oku(quint64 kimlik)
{
    TAcik* a = AcikBul(kimlik);
    if (!a)
        return;
    std::vector<TContourOlay> olaylar;
    bool bitti = false;
    char tampon[kOkumaBayt];
    // Reads until the file would block, and the decoder keeps any partial record between calls. An
    // interrupted read is retried; end of file or any error other than EAGAIN marks the source as
    // gone.
    for (;;) {
        const ssize_t n = ::read(a->Fd, tampon, sizeof tampon);
        if (n > 0) {
            std::vector<TContourOlay> yeni = a->Cozucu->Besle(tampon, n);
            olaylar.insert(olaylar.end(), yeni.begin(), yeni.end());
            if (olaylar.size() > 4096) // a flood is read on the next turn of the loop
                break;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        bitti = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK); // unplugged, or the writer went away
        break;
    }
    // Type and number are copied because Kapat destroys the entry that a points to.
    const qint16 tur = a->Tur, numara = a->Numara;
    if (bitti)
        Kapat(kimlik); // AutoConnect's poll opens it again when it comes back
    // Events go out only after the reads and any close. Each one rechecks FBagli and the
    // registration, so a callback that disconnects or unregisters stops the rest of the batch. An
    // exception from the callback is logged, and the next event is still delivered.
    for (const TContourOlay& o : olaylar) {
        if (!FBagli || !FKayitli.count({tur, numara}) || !OnInputEventCallback)
            continue;
        try {
            OnInputEventCallback(this, o.Olay, o.Durum, tur, numara);
        } catch (const std::exception& e) {
            qWarning("Contour client: input event handler failed: %s", e.what());
        }
    }
}
