#include "KomutBaglanti.h"

#include <engine/command/KomutSunucu.h>

#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>
#include <cstring>

namespace {

// Dotted text of a peer, also when the socket reports it IPv4-mapped.
QString NoktaliAdres(const QHostAddress& adres)
{
    bool ipv4 = false;
    const quint32 deger = adres.toIPv4Address(&ipv4);
    return ipv4 ? QHostAddress(deger).toString() : adres.toString();
}

} // namespace

TKomutBaglanti::TKomutBaglanti(TKomutSunucu& sunucu, QTcpSocket* soket)
    : QObject(&sunucu), FSunucu(sunucu), FSoket(soket)
{
    FSoket->setParent(this);
    FAdres = NoktaliAdres(FSoket->peerAddress());
    FPort = FSoket->peerPort();
    // Qt stops reading from the kernel when this much waits, so a peer that floods is held back there.
    FSoket->setReadBufferSize(TKomutSunucu::kSoketOkumaTamponBayt);
    connect(FSoket, &QTcpSocket::readyRead, this, [this] { FSunucu.Baglanti_OnOkunabilir(this); });
    connect(FSoket, &QTcpSocket::disconnected, this, [this] { FSunucu.Baglanti_OnKesildi(this); });
    connect(FSoket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError hata) {
        if (hata != QAbstractSocket::RemoteHostClosedError)
            FSunucu.Gunluk(QStringLiteral("%1: %2").arg(Tanim(), FSoket->errorString()));
        FSunucu.Baglanti_OnKesildi(this);
    });
}

TKomutBaglanti::~TKomutBaglanti()
{
    Kapat();
}

QString TKomutBaglanti::Tanim() const
{
    return QStringLiteral("Baglanti[%1:%2]").arg(FAdres).arg(FPort);
}

void TKomutBaglanti::Oku()
{
    if (FKapandi)
        return;
    if (FBas > 0 && FBas * 2 >= FGelen.size()) {
        FGelen.remove(0, FBas);
        FAramaBas = std::max<qsizetype>(0, FAramaBas - FBas);
        FKuyrukBas = std::max<qsizetype>(0, FKuyrukBas - FBas);
        FBas = 0;
    }
    const qsizetype eskiBoyut = FGelen.size();
    FGelen.append(FSoket->readAll());
    // The start of the unfinished line: after the last LF, searched in the new bytes only.
    const qsizetype yeni = FGelen.size() - eskiBoyut;
    if (yeni > 0) {
        const void* lf = ::memrchr(FGelen.constData() + eskiBoyut, '\n', static_cast<size_t>(yeni));
        if (lf)
            FKuyrukBas = static_cast<const char*>(lf) - FGelen.constData() + 1;
    }
}

bool TKomutBaglanti::SinirAsildi(qsizetype satirSinir) const
{
    return FGelen.size() - std::max(FKuyrukBas, FBas) > satirSinir;
}

bool TKomutBaglanti::SatirAl(QByteArray& satir)
{
    const qsizetype lf = FGelen.indexOf('\n', std::max(FAramaBas, FBas));
    if (lf < 0) {
        FAramaBas = FGelen.size();
        return false;
    }
    qsizetype son = lf;
    if (son > FBas && FGelen.at(son - 1) == '\r')
        --son;
    satir = FGelen.mid(FBas, son - FBas);
    FBas = lf + 1;
    FAramaBas = FBas;
    if (FBas == FGelen.size()) {
        FGelen.clear();
        FBas = FAramaBas = FKuyrukBas = 0;
    }
    return true;
}

bool TKomutBaglanti::Yaz(const QByteArray& veri, qint64 yazmaSinir)
{
    if (FKapandi || FSoket->state() != QAbstractSocket::ConnectedState)
        return false;
    if (FSoket->bytesToWrite() + veri.size() > yazmaSinir)
        return false;
    return FSoket->write(veri) == veri.size();
}

void TKomutBaglanti::Kapat()
{
    if (FKapandi)
        return;
    FKapandi = true;
    FSoket->disconnect(this);
    FSoket->abort();
}
