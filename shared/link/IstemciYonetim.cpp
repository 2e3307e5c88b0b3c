/*
 * Holds one TCP link to the engine. It connects either blocking (Baglan) or asynchronously with a
 * single-shot timer and a one-time result callback (BaglanBaslat), sends command lines under a cap
 * on unsent bytes, and feeds received bytes into a TCerceveKesici whose frames go to OnMesajGeldi.
 * FBagli is this object's own view of the link: each drop path clears it before the socket is torn
 * down, so later readyRead and disconnected signals are ignored and a drop is reported once. The
 * uncut pool and status reports are bounded by HavuzSinirBayt and DurumSinirBayt, and crossing
 * either drops the link. QPointer checks let a handler delete this object during delivery.
 */
#include "IstemciYonetim.h"

#include "KomutSatir.h"

#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/log/GunlukMetin.h>

#include <QNetworkProxy>
#include <QPointer>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// Reading in chunks lets frames be delivered and the limits checked between chunks, instead of
// after one readAll.
constexpr qint64 kOkumaParcaBayt = 64 * 1024;
// Bounds what the socket itself buffers; the pool cap bounds the rest.
constexpr qint64 kSoketTamponBayt = 1024 * 1024;
constexpr int kKapanisBeklemeMs = 1000;

} // namespace

TIstemciYonetim::TIstemciYonetim(QObject* ust)
    : QObject(ust), FIstemci(new QTcpSocket(this)), FBaglanSaat(new QTimer(this))
{
    FBaglanSaat->setSingleShot(true);
    // The timeout aborts the attempt and reports the configured wait as the reason.
    connect(FBaglanSaat, &QTimer::timeout, this, [this] {
        KorumaliCalistir(Tanim() + QStringLiteral(": "), [this] {
            FIstemci->abort();
            BaglanBitir(false, QStringLiteral("no answer within %1 ms").arg(BaglanZamanAsimiMs));
        });
    });
    connect(FIstemci, &QTcpSocket::connected, this, [this] {
        KorumaliCalistir(Tanim() + QStringLiteral(": "), [this] {
            if (!Baglaniyor())
                return;
            FBaglanSaat->stop();
            // The link is marked up before the result is delivered, so the callback already sees
            // Bagli() true.
            BaglantiKuruldu();
            BaglanBitir(true, QString());
        });
    });
    connect(FIstemci, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        KorumaliCalistir(Tanim() + QStringLiteral(": "), [this] {
            // The time-out's own abort is not a second answer.
            if (!Baglaniyor() || !FBaglanSaat->isActive() || FIstemci->state() == QAbstractSocket::ConnectedState)
                return;
            const QString neden = FIstemci->errorString();
            FBaglanSaat->stop();
            FIstemci->abort();
            BaglanBitir(false, neden);
        });
    });
    // Setting a read buffer size also caps the bytes waiting in the socket before Oku takes them.
    FIstemci->setReadBufferSize(kSoketTamponBayt);
    FIstemci->setProxy(QNetworkProxy::NoProxy); // the engine is always reached directly
    connect(FIstemci, &QTcpSocket::readyRead, this,
            [this] { KorumaliCalistir(Tanim() + QStringLiteral(": "), [this] { Istemci_OnOkunabilir(); }); });
    connect(FIstemci, &QTcpSocket::disconnected, this,
            [this] { KorumaliCalistir(Tanim() + QStringLiteral(": "), [this] { Istemci_OnKesildi(); }); });
}

TIstemciYonetim::~TIstemciYonetim()
{
    // The signals are cut first, so nothing emitted during the teardown below runs a handler on an
    // object being destroyed.
    QObject::disconnect(FIstemci, nullptr, this, nullptr);
    // A pending connect callback is dropped without being called.
    FBaglanSonuc = nullptr;
    FBagli = false;
    if (FIstemci->state() == QAbstractSocket::ConnectedState) {
        FIstemci->disconnectFromHost();
        if (FIstemci->state() != QAbstractSocket::UnconnectedState)
            FIstemci->waitForDisconnected(kKapanisBeklemeMs);
    }
    FIstemci->abort();
}

QString TIstemciYonetim::Tanim() const
{
    return QStringLiteral("Istemci[%1:%2]").arg(FAdres).arg(FPort);
}

void TIstemciYonetim::Baglan(const QString& adres, quint16 port)
{
    if (Bagli())
        throw THata(QStringLiteral("%1: already connected").arg(Tanim()));
    if (Baglaniyor())
        throw THata(QStringLiteral("%1: a connect is under way").arg(Tanim()));
    FIstemci->abort();
    FBagli = false;
    FAdres = adres;
    FPort = port;
    FIstemci->connectToHost(adres, port);
    // max(1, ...) keeps a zero or negative setting from becoming waitForConnected(-1), which would
    // wait with no limit.
    if (FIstemci->state() != QAbstractSocket::ConnectedState &&
        !FIstemci->waitForConnected(std::max(1, BaglanZamanAsimiMs))) {
        const QString neden = FIstemci->error() == QAbstractSocket::SocketTimeoutError
                                  ? QStringLiteral("no answer within %1 ms").arg(BaglanZamanAsimiMs)
                                  : FIstemci->errorString();
        FIstemci->abort();
        throw THata(QStringLiteral("Cannot connect to the engine at %1:%2: %3").arg(adres).arg(port).arg(neden));
    }
    BaglantiKuruldu();
}

bool TIstemciYonetim::BaglanBaslat(const QString& adres, quint16 port, TBaglanSonuc sonuc)
{
    if (Bagli() || Baglaniyor())
        return false;
    FIstemci->abort();
    FBagli = false;
    FAdres = adres;
    FPort = port;
    // A null callback is replaced by a no-op, so BaglanBitir still finds a callback to consume.
    FBaglanSonuc = sonuc ? std::move(sonuc) : TBaglanSonuc([](bool, const QString&) {});
    // The timer is started before connectToHost, so an error raised during the call finds it
    // active and is not ignored by the errorOccurred handler.
    FBaglanSaat->start(std::max(1, BaglanZamanAsimiMs));
    FIstemci->connectToHost(adres, port);
    return true;
}

void TIstemciYonetim::BaglanBitir(bool bagli, const QString& neden)
{
    // Taking the callback out with exchange means the result is delivered once. If an error and
    // the timeout both arrive, the second call finds it null.
    TBaglanSonuc sonuc = std::exchange(FBaglanSonuc, nullptr);
    if (!sonuc)
        return;
    sonuc(bagli, bagli ? QString()
                       : QStringLiteral("Cannot connect to the engine at %1:%2: %3").arg(FAdres).arg(FPort).arg(neden));
}

void TIstemciYonetim::BaglantiKuruldu()
{
    // Command lines are short and the operator waits for each one.
    FIstemci->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // A new link starts with an empty pool and a zero byte count.
    FKesici.Bosalt();
    FAlinanBayt = 0;
    FBagli = true;
    DoBaglandi();
}

void TIstemciYonetim::BaglantiKes()
{
    if (Baglaniyor()) {
        FBaglanSaat->stop();
        FIstemci->abort();
        BaglanBitir(false, QStringLiteral("cancelled"));
        return;
    }
    if (!FBagli) {
        // Already dropped (by the engine or the cap): nothing to report again.
        FIstemci->abort();
        return;
    }
    // The flag is cleared before disconnectFromHost, so the disconnected signal it may emit is
    // ignored by Istemci_OnKesildi, and the drop is reported only at the end of this method.
    FBagli = false;
    FKesici.Bosalt();
    FIstemci->disconnectFromHost();
    // The method waits at most kKapanisBeklemeMs, then aborts.
    if (FIstemci->state() != QAbstractSocket::UnconnectedState && !FIstemci->waitForDisconnected(kKapanisBeklemeMs))
        FIstemci->abort();
    DoBaglantiKesildi();
}

bool TIstemciYonetim::Bagli() const
{
    return FBagli && FIstemci->state() == QAbstractSocket::ConnectedState;
}

bool TIstemciYonetim::KomutGonder(const QString& komut, const QString& par1, const QString& par2)
{
    if (!Bagli())
        return false;
    if (!TKomutSatir::Guvenli(komut, par1, par2)) {
        KorumaHataYaz(QStringLiteral("%1: command line with a line break or a blank in its words refused: %2 %3")
                          .arg(Tanim(), GunlukMetin(komut), GunlukMetin(par1)));
        return false;
    }
    const QByteArray satir = TKomutSatir::Yaz(komut, par1, par2);
    // Bytes already queued count toward the cap, not only this line.
    if (FIstemci->bytesToWrite() + satir.size() > kYazmaSinirBayt) {
        // An engine that stopped reading must not grow the studio without bound.
        KorumaHataYaz(QStringLiteral("%1: the engine does not read; command %2 %3 dropped")
                          .arg(Tanim(), GunlukMetin(komut), GunlukMetin(par1)));
        return false;
    }
    // A short write is reported as a failure.
    if (FIstemci->write(satir) != satir.size())
        return false;
    FIstemci->flush();
    return FBagli; // a write error found by the flush has dropped the link
}

void TIstemciYonetim::DoMesajGeldi(const QString& komut, const QString& param, const QString& mesaj)
{
    if (OnMesajGeldi)
        OnMesajGeldi(this, komut, param, mesaj);
}

void TIstemciYonetim::DoBaglandi()
{
    if (OnBaglandi)
        OnBaglandi(this);
}

void TIstemciYonetim::DoBaglantiKesildi()
{
    if (OnBaglantiKesildi)
        OnBaglantiKesildi(this);
}

void TIstemciYonetim::Istemci_OnOkunabilir()
{
    if (!FBagli) {
        FIstemci->readAll(); // the tail of a link we dropped ourselves
        return;
    }
    Oku();
}

void TIstemciYonetim::Istemci_OnKesildi()
{
    if (!FBagli)
        return;
    // Frames that came with the close are delivered before the drop is reported.
    if (!Oku() || !FBagli)
        return;
    FBagli = false;
    FKesici.Bosalt();
    DoBaglantiKesildi();
}

bool TIstemciYonetim::Oku()
{
    // Delivered frames run user handlers that may delete this object.
    QPointer<TIstemciYonetim> kendi(this);
    while (FBagli && FIstemci->bytesAvailable() > 0) {
        const QByteArray veri = FIstemci->read(kOkumaParcaBayt);
        if (veri.isEmpty())
            break;
        FAlinanBayt += veri.size();
        FKesici.Ekle(veri);
        if (!Dagit())
            return false;
        // The cheap size test runs first, so BekleyenKomut is only worked out once the pool
        // exceeds the smaller of the two limits.
        if (FBagli && FKesici.Bekleyen() > std::min(HavuzSinirBayt, DurumSinirBayt) &&
            SinirAsildi(FKesici.Bekleyen(), FKesici.BekleyenKomut())) {
            Dusur();
            // Dusur runs OnBaglantiKesildi, which may delete this object; the caller learns from
            // the result whether it still exists.
            return kendi != nullptr;
        }
    }
    return true;
}

bool TIstemciYonetim::SinirAsildi(qsizetype bayt, const QString& komut) const
{
    // A DURUM frame still arriving is held to its own limit; any other frame is held only to the
    // pool limit.
    if (komut == QLatin1String("DURUM") && bayt > DurumSinirBayt) {
        KorumaHataYaz(QStringLiteral("%1: a status report of more than %2 bytes received; link dropped")
                          .arg(Tanim())
                          .arg(DurumSinirBayt));
        return true;
    }
    if (bayt > HavuzSinirBayt) {
        KorumaHataYaz(QStringLiteral("%1: more than %2 bytes received without a complete frame; link dropped")
                          .arg(Tanim())
                          .arg(HavuzSinirBayt));
        return true;
    }
    return false;
}

bool TIstemciYonetim::Dagit()
{
    // A handler that waits in a nested event loop must not see the next frame before it returns.
    if (FDagitiyor)
        return true;
    FDagitiyor = true;
    QPointer<TIstemciYonetim> kendi(this);
    // The flag is reset only while the object is still alive.
    const auto birak = qScopeGuard([&] {
        if (kendi)
            FDagitiyor = false;
    });
    TIstemciCerceve cerceve;
    // The loop also stops as soon as a handler drops the link.
    while (FBagli && FKesici.Kes(cerceve)) {
        // A report that came whole within one read is held to its bound all the same.
        if (cerceve.Komut == QLatin1String("DURUM") && cerceve.Mesaj.size() > DurumSinirBayt &&
            SinirAsildi(cerceve.Mesaj.size(), cerceve.Komut)) {
            Dusur();
            return kendi != nullptr;
        }
        KorumaliCalistir(Tanim() + QStringLiteral(": "),
                         [&] { DoMesajGeldi(cerceve.Komut, cerceve.Param, cerceve.Mesaj); });
        // The handler deleted this object, so no member may be touched.
        if (!kendi)
            return false;
    }
    return true;
}

void TIstemciYonetim::Dusur()
{
    // The flag is cleared before abort, so the disconnected signal that abort may emit is ignored,
    // and the drop is reported once, just below.
    FBagli = false;
    FKesici.Bosalt();
    FIstemci->abort();
    DoBaglantiKesildi();
}
