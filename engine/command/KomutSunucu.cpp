#include "KomutSunucu.h"

#include <engine/command/KomutBaglanti.h>
#include <shared/core/Hata.h>
#include <shared/log/ProYardimci.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>

#include <QDebug>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

namespace {

const QString kYerelAdres = QStringLiteral("127.0.0.1");

QString NoktaliAdres(const QHostAddress& adres)
{
    bool ipv4 = false;
    const quint32 deger = adres.toIPv4Address(&ipv4);
    return ipv4 ? QHostAddress(deger).toString() : adres.toString();
}

} // namespace

TKomutSunucu::TKomutSunucu(QObject* ust) : QObject(ust), FSunucu(new QTcpServer(this))
{
    connect(FSunucu, &QTcpServer::newConnection, this, [this] { Sunucu_OnYeniBaglanti(); });
}

TKomutSunucu::~TKomutSunucu()
{
    FYikiliyor = true;
    const std::vector<TKomutBaglanti*> kalan = std::move(FBaglantilar);
    FBaglantilar.clear();
    for (TKomutBaglanti* b : kalan)
        delete b;
}

void TKomutSunucu::Dinle(quint16 port, const QHostAddress& adres)
{
    if (!FSunucu->listen(adres, port))
        throw THata(
            QStringLiteral("The command server cannot listen on port %1: %2").arg(port).arg(FSunucu->errorString()));
    if (OnAfterBind)
        OnAfterBind();
}

quint16 TKomutSunucu::Port() const
{
    return FSunucu->serverPort();
}

bool TKomutSunucu::Dinliyor() const
{
    return FSunucu->isListening();
}

QStringList TKomutSunucu::Istemciler() const
{
    QStringList liste;
    for (const TKomutBaglanti* b : FBaglantilar)
        liste.append(b->Adres());
    return liste;
}

void TKomutSunucu::Gunluk(const QString& satir)
{
    // The owner's log writes the line; the server writes it itself only when it has no owner's log, so each
    // line reaches the file once.
    if (OnGunluk) {
        OnGunluk(satir);
        return;
    }
    try {
        TProYardimci::GunlukYaz(satir);
    } catch (const std::exception& e) {
        // The engine stays on air without its log.
        qWarning().noquote() << satir << "(log failed:" << e.what() << ")";
    }
}

void TKomutSunucu::Sunucu_OnYeniBaglanti()
{
    while (QTcpSocket* soket = FSunucu->nextPendingConnection())
        Kabul(soket);
}

void TKomutSunucu::Kabul(QTcpSocket* soket)
{
    const QString adres = NoktaliAdres(soket->peerAddress());
    const auto reddet = [&](const QString& neden) {
        soket->abort();
        soket->deleteLater();
        Gunluk(QStringLiteral("Client rejected! %1 (%2)").arg(neden, adres));
        Gunluk(QStringLiteral("Client Disconnected: ") + adres);
    };
    if (adres != kYerelAdres) {
        Gunluk(QStringLiteral("Client Connecting: ") + adres);
        if (!Ayar.NetAktif) {
            reddet(QStringLiteral("Remote connections are not allowed."));
            return;
        }
        if (Ayar.NetAdresKisitla && std::none_of(Ayar.NetAdresListe.cbegin(), Ayar.NetAdresListe.cend(),
                                                 [&](const QString& izinli) { return AsciiEsit(izinli, adres); })) {
            reddet(QStringLiteral("Only addresses specified in settings are allowed."));
            return;
        }
    }
    auto* baglanti = new TKomutBaglanti(*this, soket);
    FBaglantilar.push_back(baglanti);
    Gunluk(QStringLiteral("Client Connected: ") + adres);
    if (OnIstemcilerDegisti)
        OnIstemcilerDegisti();
    // Lines may have come with the connection, before its first read notice could.
    if (baglanti->Acik() && soket->bytesAvailable() > 0)
        Baglanti_OnOkunabilir(baglanti);
    if (baglanti->Acik() && soket->state() != QAbstractSocket::ConnectedState)
        Bitir(baglanti);
}

void TKomutSunucu::Baglanti_OnOkunabilir(TKomutBaglanti* baglanti)
{
    baglanti->OkunacakVar = true;
    if (FIsleniyor)
        return; // the pass in progress takes it, so lines are handled one at a time
    FIsleniyor = true;
    for (;;) {
        const auto sira = std::find_if(FBaglantilar.begin(), FBaglantilar.end(),
                                       [](const TKomutBaglanti* b) { return b->OkunacakVar; });
        if (sira == FBaglantilar.end())
            break;
        TKomutBaglanti* b = *sira;
        b->OkunacakVar = false;
        SatirlariIsle(b);
    }
    FIsleniyor = false;
}

void TKomutSunucu::Baglanti_OnKesildi(TKomutBaglanti* baglanti)
{
    if (!baglanti->Acik())
        return;
    // Lines that arrived just before the close are still commands.
    if (!FIsleniyor)
        SatirlariIsle(baglanti);
    Bitir(baglanti);
}

void TKomutSunucu::SatirlariIsle(TKomutBaglanti* baglanti)
{
    if (!baglanti->Acik())
        return;
    baglanti->Oku();
    QByteArray satir;
    while (baglanti->Acik() && !(Sonlaniyor && Sonlaniyor()) && baglanti->SatirAl(satir)) {
        if (satir.isEmpty())
            continue;
        try {
            if (OnSatir)
                OnSatir(baglanti, QString::fromUtf8(satir));
        } catch (const THata& e) {
            Gunluk(e.Mesaj());
            Bitir(baglanti);
        } catch (const std::exception& e) {
            Gunluk(QString::fromLocal8Bit(e.what()));
            Bitir(baglanti);
        } catch (...) {
            Gunluk(QStringLiteral("%1: unknown error while handling a command").arg(baglanti->Tanim()));
            Bitir(baglanti);
        }
    }
    if (baglanti->Acik() && baglanti->SinirAsildi(SatirSinirBayt)) {
        Gunluk(QStringLiteral("%1: a command line longer than %2 bytes; closing the connection")
                   .arg(baglanti->Tanim())
                   .arg(SatirSinirBayt));
        Bitir(baglanti);
    }
}

void TKomutSunucu::Bitir(TKomutBaglanti* baglanti)
{
    const auto sira = std::find(FBaglantilar.begin(), FBaglantilar.end(), baglanti);
    if (sira == FBaglantilar.end())
        return;
    FBaglantilar.erase(sira);
    baglanti->Kapat();
    if (FYikiliyor)
        return;
    Gunluk(QStringLiteral("Client Disconnected: ") + baglanti->Adres());
    // Freed from the event loop: the caller may still be inside one of its handlers.
    baglanti->deleteLater();
    if (OnIstemcilerDegisti)
        OnIstemcilerDegisti();
}

QByteArray TKomutSunucu::CerceveYap(const QString& komut, const QString& param, const QString& veri)
{
    QString cerceve;
    cerceve.reserve(veri.size() + komut.size() + param.size() + 48);
    cerceve += QStringLiteral("<lumascrip komut=\"");
    cerceve += komut;
    cerceve += QStringLiteral("\" param=\"");
    cerceve += param;
    cerceve += QStringLiteral("\">");
    cerceve += veri;
    cerceve += QStringLiteral("</lumascrip>\r\n");
    return cerceve.toUtf8();
}

void TKomutSunucu::IstemciyeGonder(TKomutBaglanti* baglanti, const QString& komut, const QString& param,
                                   const QString& veri)
{
    if (!baglanti || !baglanti->Acik())
        return;
    if (!baglanti->Yaz(CerceveYap(komut, param, veri), YazmaSinirBayt)) {
        Gunluk(QStringLiteral("%1: the reply could not be written or the peer is not reading; closing the connection")
                   .arg(baglanti->Tanim()));
        Bitir(baglanti);
    }
}

void TKomutSunucu::IstemcilereGonder(const QString& komut, const QString& param, const QString& veri)
{
    const QByteArray cerceve = CerceveYap(komut, param, veri);
    const std::vector<TKomutBaglanti*> liste = FBaglantilar; // a failed write takes its connection out
    for (TKomutBaglanti* b : liste) {
        if (!b->Acik())
            continue;
        if (!b->Yaz(cerceve, YazmaSinirBayt)) {
            Gunluk(QStringLiteral("%1: the frame could not be written or the peer is not reading; closing the "
                                  "connection")
                       .arg(b->Tanim()));
            Bitir(b);
        }
    }
}
