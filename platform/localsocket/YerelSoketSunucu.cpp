/*
 * Runs the listening side of a program's local socket. Dinle resolves the path, clears a dead
 * socket file and starts a user-only QLocalServer. Each accepted peer gets an FTampon entry that
 * holds its unfinished line. Oku appends incoming bytes, cuts them at LF, parses each line with
 * YerelSatirCoz and passes good frames to MesajIsle, which calls the matching On callback. A peer
 * leaves FTampon when it disconnects, overflows the line limit or outlives kBaglantiOmurMs. Every
 * handler checks that membership before touching a socket, so Kapat may be called from inside a
 * callback.
 */
#include "YerelSoketSunucu.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <exception>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// This is how long Dinle waits for an answer on an existing socket before treating it as dead.
constexpr int kYoklamaMs = 300;
// A sender writes one line and leaves; a peer that lingers would hold a place that others need.
constexpr int kBaglantiOmurMs = 10000;

// Only a socket of our own is ever removed; any other file under that name stays and listening fails.
bool KendiSoketimiz(const QString& yol, bool& var)
{
    // lstat rather than stat, so a symlink at the path is judged as itself and is never taken for
    // the socket it points to.
    struct stat bilgi {};
    var = ::lstat(QFile::encodeName(yol).constData(), &bilgi) == 0;
    return var && S_ISSOCK(bilgi.st_mode) && bilgi.st_uid == ::geteuid();
}

} // namespace

TYerelSoketSunucu::TYerelSoketSunucu(QObject* ust) : QObject(ust) {}

TYerelSoketSunucu::~TYerelSoketSunucu()
{
    Kapat();
}

bool TYerelSoketSunucu::Dinle(const QString& programAd, const QString& dizin)
{
    // Dinle always starts from a closed state, so calling it again moves listening to the new
    // path.
    Kapat();
    FHata.clear();
    // A slash would place the socket outside the folder, and an empty name would name the folder
    // itself.
    if (programAd.isEmpty() || programAd.contains(QLatin1Char('/'))) {
        FHata = QStringLiteral("Invalid local socket name \"%1\".").arg(programAd);
        return false;
    }
    try {
        FYol = YerelSoketYolu(programAd, dizin);
    } catch (const std::exception& e) {
        FHata = QString::fromLocal8Bit(e.what());
        return false;
    }

    bool var = false;
    if (KendiSoketimiz(FYol, var)) {
        // A live listener answers within kYoklamaMs. A socket file of ours that nobody answers on
        // is treated as left over and removed.
        QLocalSocket deneme;
        deneme.connectToServer(FYol, QIODevice::ReadWrite);
        if (deneme.waitForConnected(kYoklamaMs)) {
            deneme.abort();
            FHata = QStringLiteral("Another program listens on %1.").arg(FYol);
            return false;
        }
        QLocalServer::removeServer(FYol);
        DoGunluk(QStringLiteral("LocalSocket[%1]: removed a socket left over by an ended program").arg(FYol));
    } else if (var) {
        FHata = QStringLiteral("%1 exists and is not a socket of this user.").arg(FYol);
        return false;
    }

    FSunucu = new QLocalServer(this);
    // UserAccessOption limits the socket file to this user.
    FSunucu->setSocketOptions(QLocalServer::UserAccessOption);
    // This caps connections queued but not yet taken. YeniBaglanti separately caps the peers
    // already taken.
    FSunucu->setMaxPendingConnections(kBaglantiSinir);
    if (!FSunucu->listen(FYol)) {
        FHata = QStringLiteral("Cannot listen on %1: %2").arg(FYol, FSunucu->errorString());
        delete FSunucu;
        FSunucu = nullptr;
        return false;
    }
    connect(FSunucu, &QLocalServer::newConnection, this, &TYerelSoketSunucu::YeniBaglanti);
    return true;
}

void TYerelSoketSunucu::Kapat()
{
    // Keys are copied and FTampon is cleared first, so a disconnected or timer handler that still
    // fires finds nothing to remove and never deletes a socket twice.
    const auto soketler = FTampon.keys();
    FTampon.clear();
    for (QLocalSocket* s : soketler) {
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
    if (FSunucu) {
        FSunucu->close(); // removes the socket file
        delete FSunucu;
        FSunucu = nullptr;
    }
}

bool TYerelSoketSunucu::Dinliyor() const
{
    return FSunucu && FSunucu->isListening();
}

void TYerelSoketSunucu::YeniBaglanti()
{
    // FSunucu is checked again on each pass because a handler run from Oku may have closed the
    // server.
    while (FSunucu && FSunucu->hasPendingConnections()) {
        QLocalSocket* soket = FSunucu->nextPendingConnection();
        if (!soket)
            break;
        // Once kBaglantiSinir peers (16) are held, a newcomer is aborted at once.
        if (FTampon.size() >= kBaglantiSinir) {
            DoGunluk(QStringLiteral("LocalSocket[%1]: too many peers, one refused").arg(FYol));
            soket->abort();
            soket->deleteLater();
            continue;
        }
        FTampon.insert(soket, {});
        // Qt buffers at most one byte more than a line may hold, which is just enough for Oku to
        // notice an overlong line.
        soket->setReadBufferSize(kYerelSatirSinirBayt + 1);
        connect(soket, &QLocalSocket::readyRead, this, [this, soket] { Oku(soket); });
        connect(soket, &QLocalSocket::disconnected, this, [this, soket] {
            if (FTampon.remove(soket))
                soket->deleteLater();
        });
        // The timer uses the socket as context, so it dies with it. A failed remove means the peer
        // was already dropped, for example by its disconnect.
        QTimer::singleShot(kBaglantiOmurMs, soket, [this, soket] {
            if (!FTampon.remove(soket))
                return;
            soket->disconnect(this);
            soket->abort();
            soket->deleteLater();
        });
        // Whatever the peer has already sent is read at once, before the next pending connection
        // is taken.
        Oku(soket);
    }
}

void TYerelSoketSunucu::Oku(QLocalSocket* soket)
{
    auto it = FTampon.find(soket);
    if (it == FTampon.end())
        return;
    try {
        while (soket->bytesAvailable() > 0) {
            // At most one byte past the limit, minus what is already held, is read, so the buffer
            // never exceeds kYerelSatirSinirBayt + 1. For example, with 65000 bytes held, at most
            // 537 more are taken.
            it.value() += soket->read(kYerelSatirSinirBayt + 1 - it.value().size());
            qsizetype lf;
            while ((lf = it.value().indexOf('\n')) >= 0) {
                const QByteArray satir = it.value().left(lf);
                // The line and its LF leave the buffer before the handler runs, so no line is
                // handled twice.
                it.value().remove(0, lf + 1);
                if (const auto mesaj = YerelSatirCoz(satir))
                    MesajIsle(*mesaj);
                else
                    DoGunluk(QStringLiteral("LocalSocket[%1]: unknown frame of %2 bytes ignored")
                                 .arg(FYol)
                                 .arg(satir.size()));
                it = FTampon.find(soket); // a handler may have closed the server
                if (it == FTampon.end())
                    return;
            }
            // No LF remains and the buffer is over the limit, so this line can never end within
            // bounds and the peer is cut off.
            if (it.value().size() > kYerelSatirSinirBayt) {
                DoGunluk(QStringLiteral("LocalSocket[%1]: a line longer than %2 bytes, peer disconnected")
                             .arg(FYol)
                             .arg(kYerelSatirSinirBayt));
                FTampon.erase(it);
                // Its signals are detached before abort, so no handler of this object runs for
                // this socket again.
                soket->disconnect(this);
                soket->abort();
                soket->deleteLater();
                return;
            }
        }
    } catch (const std::exception& e) {
        // An exception from a callback stops reading this peer for now and is only logged. The
        // peer stays in FTampon, and its next readyRead resumes.
        DoGunluk(QStringLiteral("LocalSocket[%1]: %2").arg(FYol, QString::fromLocal8Bit(e.what())));
    }
}

void TYerelSoketSunucu::MesajIsle(const TYerelMesaj& mesaj)
{
    // A frame whose callback is not set is dropped silently.
    switch (mesaj.Tur) {
    case TYerelMesaj::TTur::Bildirim:
        if (OnBildirim)
            OnBildirim(mesaj.WParam, mesaj.LParam);
        break;
    case TYerelMesaj::TTur::Ac:
        if (OnAc)
            OnAc(mesaj.Yol);
        break;
    case TYerelMesaj::TTur::Goster:
        if (OnGoster)
            OnGoster();
        break;
    }
}

void TYerelSoketSunucu::DoGunluk(const QString& mesaj)
{
    if (OnGunluk)
        OnGunluk(mesaj);
}
