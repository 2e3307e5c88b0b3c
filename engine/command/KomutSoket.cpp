/*
 * Wraps one accepted socket descriptor for non-blocking use on the Qt event loop. Two socket
 * notifiers drive it. The read notifier calls OnOkunabilir and then stays off until the owner
 * drains the socket with Oku, which turns it back on. The write notifier is on only while the
 * kernel has refused queued bytes. Yaz appends to FGiden, and Gonder sends from the head offset
 * FGidenBas. OnBosaldi and OnKesildi are posted through the event loop. Kapat sets FFd to -1, and
 * every method checks that value.
 */
#include "KomutSoket.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

TKomutSoket::TKomutSoket(qintptr fd, QObject* ust) : QObject(ust), FFd(fd)
{
    // Non-blocking mode makes recv and send return EAGAIN instead of stalling the main thread; if
    // F_GETFL fails, the flags are left unchanged.
    const int bayrak = ::fcntl(int(FFd), F_GETFL);
    if (bayrak >= 0)
        ::fcntl(int(FFd), F_SETFL, bayrak | O_NONBLOCK);
    sockaddr_storage adres{};
    socklen_t uzunluk = sizeof(adres);
    // On failure the peer address stays null and the port stays 0.
    if (::getpeername(int(FFd), reinterpret_cast<sockaddr*>(&adres), &uzunluk) == 0) {
        FPeerAdres = QHostAddress(reinterpret_cast<const sockaddr*>(&adres));
        if (adres.ss_family == AF_INET)
            FPeerPort = ntohs(reinterpret_cast<const sockaddr_in*>(&adres)->sin_port);
        else if (adres.ss_family == AF_INET6)
            FPeerPort = ntohs(reinterpret_cast<const sockaddr_in6*>(&adres)->sin6_port);
    }
    FOkuma = new QSocketNotifier(FFd, QSocketNotifier::Read, this);
    FYazma = new QSocketNotifier(FFd, QSocketNotifier::Write, this);
    // A connected socket is nearly always writable, so this notifier is turned on only after the
    // kernel refuses bytes; otherwise it would fire without pause.
    FYazma->setEnabled(false);
    connect(FOkuma, &QSocketNotifier::activated, this, [this] { Okunabilir(); });
    connect(FYazma, &QSocketNotifier::activated, this, [this] { Yazilabilir(); });
}

TKomutSoket::~TKomutSoket()
{
    Kapat();
}

void TKomutSoket::Okunabilir()
{
    // Asked for again once the owner has taken what is there: a level-triggered notice would spin meanwhile.
    FOkuma->setEnabled(false);
    if (OnOkunabilir)
        OnOkunabilir();
}

QByteArray TKomutSoket::Oku(qsizetype enFazla)
{
    QByteArray veri;
    if (FFd < 0 || FOkumaBitti)
        return veri;
    constexpr qsizetype kParca = 64 * 1024;
    // Reads in pieces of at most 64 KiB until enFazla, EAGAIN or end of stream. For example, with
    // enFazla 100000 the first recv asks for 65536 and the second for 34464; each shortfall is
    // trimmed off again.
    while (veri.size() < enFazla) {
        const qsizetype eski = veri.size();
        const qsizetype istenen = std::min(kParca, enFazla - eski);
        veri.resize(eski + istenen);
        const ssize_t n = ::recv(int(FFd), veri.data() + eski, size_t(istenen), 0);
        if (n > 0) {
            veri.resize(eski + n);
            continue;
        }
        veri.resize(eski);
        if (n == 0) {
            FOkumaBitti = true; // the peer has shut down its side; ours stays open for the replies
            return veri;
        }
        if (errno == EINTR)
            continue;
        // Any other error is recorded by Kesildi; the bytes already read are still returned.
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            Kesildi(errno);
        break;
    }
    // Okunabilir turned reading off; it stays off after end of stream or a close.
    if (FFd >= 0 && !FOkumaBitti)
        FOkuma->setEnabled(true);
    return veri;
}

bool TKomutSoket::Yaz(const QByteArray& veri)
{
    if (FFd < 0 || !FHata.isEmpty())
        return false;
    // The sent prefix is dropped only once it is at least half the buffer. For example, with 600
    // of 1000 bytes sent, it is removed before appending.
    if (FGidenBas > 0 && FGidenBas * 2 >= FGiden.size()) {
        FGiden.remove(0, FGidenBas);
        FGidenBas = 0;
    }
    FGiden.append(veri);
    return Gonder();
}

bool TKomutSoket::Gonder()
{
    while (FGidenBas < FGiden.size()) {
        const ssize_t n =
            ::send(int(FFd), FGiden.constData() + FGidenBas, size_t(FGiden.size() - FGidenBas), MSG_NOSIGNAL);
        if (n > 0) {
            FGidenBas += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // The rest stays queued; the write notifier calls Gonder again when the kernel takes more.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            FYazma->setEnabled(true);
            return true;
        }
        // A send that returns 0 counts as a broken pipe.
        Kesildi(n < 0 ? errno : EPIPE);
        return false;
    }
    FGiden.clear();
    FGidenBas = 0;
    FYazma->setEnabled(false);
    // Told from the event loop: the writer may be in the middle of a broadcast.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked again on delivery, because bytes may have been queued or the socket closed
            // in between.
            if (FFd >= 0 && Bekleyen() == 0 && OnBosaldi)
                OnBosaldi();
        },
        Qt::QueuedConnection);
    return true;
}

void TKomutSoket::Yazilabilir()
{
    if (FFd >= 0)
        Gonder();
}

void TKomutSoket::Kesildi(int hata)
{
    // Only the first failure is recorded and reported.
    if (!FHata.isEmpty() || FFd < 0)
        return;
    FHata = QString::fromLocal8Bit(std::strerror(hata));
    FSifirlandi = hata == ECONNRESET || hata == EPIPE;
    FOkuma->setEnabled(false);
    FYazma->setEnabled(false);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (OnKesildi)
                OnKesildi();
        },
        Qt::QueuedConnection);
}

void TKomutSoket::Kapat()
{
    if (FFd < 0)
        return;
    delete FOkuma;
    delete FYazma;
    FOkuma = FYazma = nullptr;
    ::close(int(FFd));
    FFd = -1;
}
