/*
 * Acts as a fake engine server on loopback. Every accepted client appends its bytes to one shared
 * received buffer and to a line buffer that calls OnSatir for each CR LF line. Gonder writes to
 * the newest client that is still connected, in pieces when asked. Sockets are held by QPointer,
 * so deleteLater on disconnect leaves null entries rather than dangling ones. Oldur aborts every
 * socket that is still there.
 */
#include "SahteEngine.h"

#include "Bekle.h"

#include <shared/link/CerceveYazici.h>
#include <shared/link/DurumRapor.h>
#include <shared/link/KomutSozluk.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

TSahteEngine::TSahteEngine(QObject* ust) : QObject(ust), FSunucu(new QTcpServer(this))
{
    connect(FSunucu, &QTcpServer::newConnection, this, [this] { YeniBaglanti(); });
}

TSahteEngine::~TSahteEngine()
{
    Oldur();
}

bool TSahteEngine::Dinle(quint16 port)
{
    return FSunucu->listen(QHostAddress::LocalHost, port);
}

quint16 TSahteEngine::Port() const
{
    return FSunucu->serverPort();
}

bool TSahteEngine::Dinliyor() const
{
    return FSunucu->isListening();
}

void TSahteEngine::YeniBaglanti()
{
    while (QTcpSocket* s = FSunucu->nextPendingConnection()) {
        ++FBaglantiSayisi;
        FBaglantilar.append(s);
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            const QByteArray veri = s->readAll();
            FAlinan += veri;
            FSatirTampon += veri;
            qsizetype son;
            // Only complete lines leave the buffer, and a trailing partial line stays until the
            // rest arrives. Lines from different clients share this one buffer.
            while ((son = FSatirTampon.indexOf("\r\n")) >= 0) {
                const QString satir = QString::fromUtf8(FSatirTampon.left(son));
                FSatirTampon.remove(0, son + 2);
                ++FSatirSayisi;
                if (OnSatir)
                    OnSatir(satir);
            }
        });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
}

QStringList TSahteEngine::Satirlar() const
{
    QStringList satirlar = QString::fromUtf8(FAlinan).split(QStringLiteral("\r\n"));
    satirlar.removeLast(); // the text after the last CR LF: empty, or a line still arriving
    return satirlar;
}

bool TSahteEngine::Bagli() const
{
    return std::any_of(FBaglantilar.cbegin(), FBaglantilar.cend(), [](const QPointer<QTcpSocket>& s) {
        return s && s->state() == QAbstractSocket::ConnectedState;
    });
}

bool TSahteEngine::SatirBekle(int n, int ms)
{
    // Counts lines from FAlinan, so after Temizle only lines received since then count.
    return DonguyleBekle([&] { return Satirlar().size() >= n; }, ms);
}

bool TSahteEngine::BaglantiBekle(int ms)
{
    return DonguyleBekle([&] { return Bagli(); }, ms);
}

QByteArray TSahteEngine::Cerceve(const QString& komut, const QString& param, const QString& veri)
{
    return TCerceveYazici::Yaz(komut, param, veri);
}

bool TSahteEngine::Gonder(const QByteArray& veri, int parcalar, const std::function<void()>& arada)
{
    QTcpSocket* s = nullptr;
    // Walks from the newest link backwards and takes the first one that is still connected.
    for (auto i = FBaglantilar.crbegin(); i != FBaglantilar.crend() && !s; ++i) {
        if (*i && (*i)->state() == QAbstractSocket::ConnectedState)
            s = *i;
    }
    if (!s)
        return false;
    // Keeps the piece count between 1 and the byte count. For example, 10 bytes with parcalar 3
    // gives boy 4, written as 4, 4 and 2 bytes. With empty data nothing is written and true is
    // returned.
    parcalar = std::clamp(parcalar, 1, int(std::max<qsizetype>(1, veri.size())));
    const qsizetype boy = (veri.size() + parcalar - 1) / parcalar;
    for (qsizetype bas = 0; bas < veri.size(); bas += boy) {
        if (bas > 0) {
            if (arada)
                arada();
            else
                QCoreApplication::processEvents();
        }
        if (s->write(veri.mid(bas, boy)) < 0)
            return false;
        // Flush sends each piece now rather than when the event loop next runs.
        s->flush();
    }
    return true;
}

bool TSahteEngine::CerceveGonder(const QString& komut, const QString& param, const QString& veri)
{
    return Gonder(Cerceve(komut, param, veri));
}

bool TSahteEngine::DurumGonder(const TDurumRapor& rapor)
{
    return CerceveGonder(Komut::Durum, Param::Bilgi, rapor.Yaz());
}

QString TSahteEngine::Rapor(const QString& aktif, int cerceve, int blok, int konum, const QString& ek)
{
    TDurumRapor r;
    r.PrompterHiz = 3;
    r.PrompterKonumOran = 40;
    r.PrompterAktifHaber = aktif;
    r.YayinCerceveYuk = cerceve;
    r.YayinKayanYuk = blok;
    r.YayinKayanKonum = konum;
    r.Monitor = 1;
    QString metin = r.Yaz();
    // Places ek directly before the last </LUMASCRIP> of the written report.
    metin.insert(metin.lastIndexOf(QStringLiteral("</LUMASCRIP>")), ek);
    return metin;
}

void TSahteEngine::Oldur()
{
    // Closing the server first stops new links from being accepted while the existing ones are
    // reset.
    FSunucu->close();
    for (const QPointer<QTcpSocket>& s : std::as_const(FBaglantilar)) {
        if (s)
            s->abort();
    }
    FBaglantilar.clear();
}
