/*
 * Reads a controller over a serial port and turns its byte stream into messages. Received bytes
 * collect in FVeriHavuz. Each [lmp]...[/lmp] frame body is parsed by MesajCoz into a TKumandaMesaj
 * built on the previous message, and OnKumandaOkundu is raised once per frame. The left and right
 * key states drive two single-shot timers that raise OnTusUzunBasildi when a key stays down for
 * UzunBasmaMs. Handlers may destroy the controller: the destructor clears the shared flag FCanli,
 * which every loop that called out checks before it touches members again, and FAlimDerinlik tells
 * the destructor to defer deleting the Qt objects.
 */
#include "Kumanda.h"

#include <shared/core/Koruma.h>
#include <shared/core/Sayac.h>
#include <shared/lang/Dil.h>
#include <shared/log/GunlukMetin.h>
#include <shared/log/ProYardimci.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>

#include <QList>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTimer>

namespace {

// A frame body is the bytes between these two markers.
const QByteArray kBasIsaret = QByteArrayLiteral("[lmp]");
const QByteArray kSonIsaret = QByteArrayLiteral("[/lmp]");
// This prefix is put in front of both model strings, so an empty model field still yields the
// prefix alone.
const QString kModelOnEk = QStringLiteral("Mirandel ");

// The byte counterpart of trimming: it strips bytes at or below 0x20 from both ends.
QByteArray BaytKirp(const QByteArray& metin)
{
    qsizetype bas = 0;
    qsizetype son = metin.size();
    while (bas < son && quint8(metin.at(bas)) <= 0x20)
        ++bas;
    while (son > bas && quint8(metin.at(son - 1)) <= 0x20)
        --son;
    return metin.mid(bas, son - bas);
}

// The name=value lines of one frame body; the first line of a name wins.
class TCerceveDegerler {
public:
    // Latin-1 maps each byte to one character, so no byte is rejected or lost. Lines without '='
    // are skipped. Only the first '=' splits, so "A=b=c" gives name A and value "b=c".
    explicit TCerceveDegerler(const QByteArray& govde)
    {
        // Devices end their lines with CR LF, LF or CR alone.
        static const QRegularExpression kSatirSonu(QStringLiteral("\r\n|\n|\r"));
        const QString metin = QString::fromLatin1(govde);
        for (const QString& satir : metin.split(kSatirSonu)) {
            const qsizetype esit = satir.indexOf(u'=');
            if (esit < 0)
                continue;
            FSatirlar.append({Kirp(satir.left(esit)), Kirp(satir.mid(esit + 1))});
        }
    }

    // The search runs in line order, so a repeated name returns its first value; a missing name
    // gives an empty string.
    QString Deger(const char* ad) const
    {
        const QString aranan = QLatin1String(ad);
        for (const auto& [isim, deger] : FSatirlar)
            if (AsciiEsit(isim, aranan))
                return deger;
        return {};
    }

    // A missing or unreadable number, and one outside min..max, gives the default.
    qint32 Sayi(const char* ad, qint32 varsayilan, qint32 min, qint32 max) const
    {
        // Example: KBat=150 with range -1..100 gives the default -1, and a missing KBat gives -1
        // as well.
        const qint32 v = TamSayiOku(Deger(ad), varsayilan);
        return (v < min || v > max) ? varsayilan : v;
    }

    qint32 Sayi(const char* ad, qint32 varsayilan) const { return TamSayiOku(Deger(ad), varsayilan); }

private:
    QList<std::pair<QString, QString>> FSatirlar;
};

} // namespace

TKumanda::TKumanda()
    : FPort(std::make_unique<QSerialPort>()), FTusSolSaat(std::make_unique<QTimer>()),
      FTusSagSaat(std::make_unique<QTimer>())
{
    // Bounded: the driver keeps the rest until we read again.
    FPort->setReadBufferSize(kHavuzSiniri);
    QObject::connect(FPort.get(), &QSerialPort::readyRead, FPort.get(), [this] {
        KorumaliCalistir(QStringLiteral("Controller Exception: "), [this] { ComNesne_RxChar(); });
    });
    QObject::connect(FPort.get(), &QSerialPort::errorOccurred, FPort.get(), [this](QSerialPort::SerialPortError e) {
        KorumaliCalistir(QStringLiteral("Controller Exception: "), [this, e] { ComNesne_Error(int(e)); });
    });
    for (QTimer* saat : {FTusSolSaat.get(), FTusSagSaat.get()})
        saat->setSingleShot(true);
    QObject::connect(FTusSolSaat.get(), &QTimer::timeout, FTusSolSaat.get(), [this] {
        KorumaliCalistir(QStringLiteral("Controller Exception: "), [this] {
            // A long press is raised only if the key is still recorded as down when the timer
            // fires.
            if (TusSolBasili)
                DoTusUzunBasildi(tusSol);
        });
    });
    QObject::connect(FTusSagSaat.get(), &QTimer::timeout, FTusSagSaat.get(), [this] {
        KorumaliCalistir(QStringLiteral("Controller Exception: "), [this] {
            if (TusSagBasili)
                DoTusUzunBasildi(tusSag);
        });
    });
}

// FCanli is cleared first, so any caller further up the stack sees that the object is gone. Then
// all signals are cut and the timers stopped before the port closes.
TKumanda::~TKumanda()
{
    *FCanli = false;
    FTusSolSaat->disconnect();
    FTusSagSaat->disconnect();
    FTusSolSaat->stop();
    FTusSagSaat->stop();
    FPort->disconnect();
    FPort->close();
    // Freed from inside one of its own handlers: let Qt delete the objects once the signal has returned.
    if (FAlimDerinlik > 0) {
        // release passes ownership to Qt's deferred deletion. Otherwise the unique_ptr would
        // delete the QSerialPort whose signal is still on the call stack.
        FPort.release()->deleteLater();
        FTusSolSaat.release()->deleteLater();
        FTusSagSaat.release()->deleteLater();
    }
}

bool TKumanda::KumandalarStudyoda()
{
    // When the engine is not local and remote control is on, the controllers count as being at the
    // studio and PortAc opens nothing.
    return !Ayar.Editor_Engine_Lokal && Ayar.Editor_Engine_UzakKumanda;
}

quint32 TKumanda::TikGetir()
{
    const quint32 tik = SistemSayac().Ms();
    // A reading of 0 becomes 1, so a returned tick is never zero.
    return tik == 0 ? 1 : tik;
}

QString TKumanda::Tanim() const
{
    return QStringLiteral("Kumanda[%1]").arg(KumandaPort.Port);
}

bool TKumanda::PortAc()
{
    if (KumandalarStudyoda())
        return false;
    if (FPort->isOpen())
        return true;
    FPort->setPortName(KumandaPort.Port);
    // Calling PortAc on a port that is already open returns true without changing its name or
    // reapplying the settings. The line settings are applied only after a successful open.
    if (!FPort->open(QIODevice::ReadOnly))
        return false;
    // Flow control and the modem lines stay as the driver has them.
    FPort->setBaudRate(QSerialPort::Baud9600);
    FPort->setDataBits(QSerialPort::Data8);
    FPort->setParity(QSerialPort::NoParity);
    FPort->setStopBits(QSerialPort::OneStop);
    return FPort->isOpen();
}

void TKumanda::PortKapat()
{
    // The timers stop first, so no long press fires after the port closes.
    FTusSolSaat->stop();
    FTusSagSaat->stop();
    if (FPort->isOpen())
        FPort->close();
}

bool TKumanda::PortAktif() const
{
    return FPort->isOpen();
}

void TKumanda::PortAktifYaz(bool aktif)
{
    if (aktif)
        PortAc();
    else
        PortKapat();
}

void TKumanda::ComNesne_RxChar()
{
    // With neither handler set nothing is read, and the bytes stay buffered.
    if (!OnKumandaOkundu && !OnTusUzunBasildi)
        return;
    const std::shared_ptr<bool> canli = FCanli;
    // Reads chunks of up to kHavuzSiniri bytes until none are left. The flag is checked after each
    // VeriAl because a handler may have destroyed this object.
    while (FPort->isOpen() && FPort->bytesAvailable() > 0) {
        const QByteArray parca = FPort->read(kHavuzSiniri);
        if (parca.isEmpty())
            return;
        FAlinanBayt += quint64(parca.size());
        VeriAl(parca);
        if (!*canli)
            return;
    }
}

void TKumanda::ComNesne_Error(int kod)
{
    if (kod == QSerialPort::NoError)
        return;
    TProYardimci::GunlukYaz(QStringLiteral("Comm Error (%1) :%2").arg(kod).arg(FPort->errorString()));
    // The error is cleared after logging, so the same code is not reported again.
    FPort->clearError();
    // The device went away or broke: stop reading a dead descriptor; the next refresh drops it.
    if (kod == QSerialPort::ResourceError && FPort->isOpen())
        PortKapat();
}

void TKumanda::VeriAl(const QByteArray& veri)
{
    if (veri.isEmpty())
        return;
    const std::shared_ptr<bool> canli = FCanli;
    FVeriHavuz += veri;
    for (;;) {
        // Each pass takes the first end marker left in the pool. Example: the pool
        // "[lmp]A=1[/lmp][lmp]B" yields the body "A=1" and keeps "[lmp]B" until more bytes arrive.
        const qsizetype son = FVeriHavuz.indexOf(kSonIsaret);
        if (son < 0)
            break;
        // The start nearest the end: a frame cut short by a device reset does not leak into the next.
        const qsizetype bas =
            son >= kBasIsaret.size() ? FVeriHavuz.lastIndexOf(kBasIsaret, son - kBasIsaret.size()) : -1;
        QByteArray govde;
        if (bas >= 0)
            govde = BaytKirp(FVeriHavuz.mid(bas + kBasIsaret.size(), son - bas - kBasIsaret.size()));
        FVeriHavuz.remove(0, son + kSonIsaret.size());
        if (!govde.isEmpty()) {
            // A complete frame re-arms the overflow log, so the next overflow is logged again.
            FHavuzTasti = false;
            DoKumandaOkundu(govde);
            if (!*canli)
                return;
        }
    }
    // When no frame end arrives and the pool grows past kHavuzSiniri, only the last start marker
    // and what follows it are kept, and only if that fits within the limit; otherwise the whole
    // pool is dropped.
    if (FVeriHavuz.size() > kHavuzSiniri) {
        const qsizetype bas = FVeriHavuz.lastIndexOf(kBasIsaret);
        const qsizetype eski = FVeriHavuz.size();
        if (bas >= 0 && eski - bas <= kHavuzSiniri)
            FVeriHavuz.remove(0, bas);
        else
            FVeriHavuz.clear();
        // The log line is written once per run of overflows. It shows the kept remainder, or the
        // last received chunk if nothing was kept.
        if (!FHavuzTasti)
            TProYardimci::GunlukYaz(
                QStringLiteral("%1: %2 bytes without a frame end, %3 dropped: %4")
                    .arg(Tanim())
                    .arg(eski)
                    .arg(eski - FVeriHavuz.size())
                    .arg(GunlukMetin(QString::fromLatin1(FVeriHavuz.isEmpty() ? veri : FVeriHavuz))));
        FHavuzTasti = true;
    }
}

// The match is exact and case-sensitive; any other text gives ktYok.
TKumandaTur TKumanda::KumandaTurBul(const QString& metin)
{
    if (metin == u"LM JOG")
        return ktJog;
    if (metin == u"LM RFR")
        return ktRfAlici;
    if (metin == u"LM RFC")
        return ktRfElcik;
    if (metin == u"LM BTC")
        return ktBtElcik;
    if (metin == u"LM FOOT")
        return ktAyakPedal;
    if (metin == u"LM PEN")
        return ktPen;
    return ktYok;
}

// Only the texts listed here get a name; any other text, "LM BTC" included, yields an empty
// string.
QString TKumanda::KumandaTurAdGetir(const QString& metin)
{
    if (metin == u"LM JOG")
        return TDil::Dil(QStringLiteral("Main_DeviceTypeJog"), QStringLiteral("Jog"));
    if (metin == u"LM RFR")
        return TDil::Dil(QStringLiteral("Main_DeviceTypeRFRcv"), QStringLiteral("RF Rcv"));
    if (metin == u"LM RFC")
        return TDil::Dil(QStringLiteral("Main_DeviceTypeRF"), QStringLiteral("RF"));
    if (metin == u"LM FOOT")
        return TDil::Dil(QStringLiteral("Main_DeviceTypePedal"), QStringLiteral("Pedal"));
    if (metin == u"LM PEN")
        return TDil::Dil(QStringLiteral("Main_DeviceTypePen"), QStringLiteral("Pen"));
    return {};
}

// Starts from the previous message, so fields a frame does not set keep their old values;
// HizVeriMevcut and Zaman are reset on every frame. A frame whose Veri is "Bilgi" is an
// information frame: battery, distance and both speeds are cleared, and the key flags stay as
// before. Any other Veri, including a missing one, counts as a data frame.
TKumandaMesaj TKumanda::MesajCoz(const QByteArray& govde, const TKumandaMesaj& onceki, quint32 zaman,
                                 bool& veriCercevesi)
{
    const TCerceveDegerler d(govde);
    TKumandaMesaj m = onceki;
    m.HizVeriMevcut = false;
    m.Zaman = zaman;
    m.VeriTur = d.Deger("Veri");
    m.CihazTurAd = d.Deger("ATur");
    m.CihazTur = KumandaTurBul(m.CihazTurAd);
    m.CihazModel = kModelOnEk + d.Deger("AMdl");
    m.CihazSeri = d.Deger("ASeri");
    m.CihazTip = KumandaTurAdGetir(m.CihazTurAd);
    m.Elcik.ElcikZaman = zaman;
    m.Elcik.TurAd = d.Deger("KTur");
    m.Elcik.Tur = KumandaTurBul(m.Elcik.TurAd);
    m.Elcik.Model = kModelOnEk + d.Deger("KMdl");
    m.Elcik.Seri = d.Deger("KSeri");
    m.Elcik.CihazTip = KumandaTurAdGetir(m.Elcik.TurAd);

    veriCercevesi = m.VeriTur != u"Bilgi";
    if (!veriCercevesi) {
        m.Elcik.Pil = -1;
        m.Elcik.Mesafe = -1;
        m.Hiz = 0;
        m.HizFark = 0;
        return m;
    }

    // An RF receiver reports its handset's battery (0..100) and distance (0..3), with -1 meaning
    // unknown. Its speed comes from an RF handset as an absolute value, or from a jog as a change.
    // Other devices report only a speed change.
    if (m.CihazTur == ktRfAlici) {
        m.Elcik.Pil = d.Sayi("KBat", -1, -1, 100);
        m.Elcik.Mesafe = d.Sayi("KMsf", -1, -1, 3);
        if (m.Elcik.Tur == ktRfElcik) {
            // Examples: KomHiz=0 gives Hiz 16, 32 gives -16 and 10 gives 6. A missing value or -1
            // leaves HizVeriMevcut false and gives 16. A value of 40 sets HizVeriMevcut, is then
            // reset to -1 and gives 16.
            qint32 v = d.Sayi("KomHiz", -1);
            m.HizVeriMevcut = v >= 0;
            if (v < -1 || v > 32)
                v = -1;
            m.Hiz = 16 - qBound(0, v, 32);
            m.HizFark = 0;
        } else if (m.Elcik.Tur == ktJog) {
            // The sign is flipped, so KomHizF=5 gives HizFark -5; a value outside -128..127 gives
            // 0.
            m.HizFark = -d.Sayi("KomHizF", 0, -128, 127);
            m.Hiz = 0;
        }
    } else {
        m.HizFark = -d.Sayi("KomHizF", 0, -128, 127);
        m.Hiz = 0;
        m.Elcik.Mesafe = -1;
        m.Elcik.Pil = -1;
    }

    // Bits 1, 2, 4 and 8 are left, right, down and up, and TusPot is set by bit 16 or by bit 8.
    // Example: 10 means right and up, with TusPot true. A value outside 0..31 gives 0, so no key
    // is down.
    const qint32 b = d.Sayi("KomBtn", 0, 0, 31);
    m.TusSola = (b & 1) != 0;
    m.TusSaga = (b & 2) != 0;
    m.TusAsagi = (b & 4) != 0;
    m.TusYukari = (b & 8) != 0;
    m.TusPot = (b & 16) != 0 || (b & 8) != 0;
    m.TuslarBasili = b > 0;
    return m;
}

void TKumanda::DoKumandaOkundu(const QByteArray& govde)
{
    bool veriCercevesi = false;
    const TKumandaMesaj yeni = MesajCoz(govde, KumandaMesaj, TikGetir(), veriCercevesi);
    const bool solOnce = TusSolBasili;
    const bool sagOnce = TusSagBasili;
    // The message is stored before the timers and the handler run, so the handler sees it. Key
    // state and KullaniciZaman change only on data frames.
    KumandaMesaj = yeni;
    if (veriCercevesi) {
        KullaniciZaman = yeni.Zaman;
        TusSolBasili = yeni.TusSola;
        TusSagBasili = yeni.TusSaga;
        TusDurumuIzle(solOnce, sagOnce);
    }
    if (OnKumandaOkundu) {
        const std::shared_ptr<bool> canli = FCanli;
        // The depth is raised around the call so that the destructor defers deleting if the
        // handler frees this object. The decrement is skipped once the object is gone, because its
        // members are no longer valid.
        ++FAlimDerinlik;
        // A copy: the handler may free this controller and with it the member. A failing handler
        // must not stop the frames behind this one.
        const TKumandaOkunduOlay olay = OnKumandaOkundu;
        KorumaliCalistir(QStringLiteral("Controller Exception: "), [&] { olay(this); });
        if (*canli)
            --FAlimDerinlik;
    }
}

void TKumanda::TusDurumuIzle(bool solOnce, bool sagOnce)
{
    // A key that went down starts its clock; letting go before it runs out is a short press.
    const auto izle = [this](QTimer& saat, bool once, bool simdi) {
        // A key that stays down does not restart its timer, so the long-press time counts from the
        // first frame that showed it down.
        if (simdi && !once)
            saat.start(UzunBasmaMs);
        else if (!simdi)
            saat.stop();
    };
    izle(*FTusSolSaat, solOnce, TusSolBasili);
    izle(*FTusSagSaat, sagOnce, TusSagBasili);
}

void TKumanda::DoTusUzunBasildi(TKumandaTus tus)
{
    // This uses the same copy, depth and flag pattern as DoKumandaOkundu, so the handler may free
    // the controller.
    if (OnTusUzunBasildi) {
        const std::shared_ptr<bool> canli = FCanli;
        ++FAlimDerinlik;
        const TKumandaTusOlay olay = OnTusUzunBasildi;
        KorumaliCalistir(QStringLiteral("Controller Exception: "), [&] { olay(this, tus); });
        if (*canli)
            --FAlimDerinlik;
    }
}
