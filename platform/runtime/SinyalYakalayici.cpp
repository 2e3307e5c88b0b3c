/*
 * Turns SIGTERM and SIGINT into OnSinyal calls on the object's thread. The handler writes each
 * signal number as one byte into a socket pair. A QSocketNotifier on the read end then runs Oku,
 * which calls OnSinyal for each byte.
 */
#include "SinyalYakalayici.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <atomic>
#include <exception>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::atomic<int> GYazmaUcu{-1};
int GOkumaUcu = -1;

extern "C" void SinyalGeldi(int sinyal)
{
    // Only an errno save, an atomic load and a write run here, all async-signal-safe; errno is
    // restored for the interrupted code.
    const int hata = errno;
    const int fd = GYazmaUcu.load();
    if (fd >= 0) {
        const unsigned char bayt = static_cast<unsigned char>(sinyal);
        [[maybe_unused]] const ssize_t n = ::write(fd, &bayt, 1);
    }
    errno = hata;
}

} // namespace

TSinyalYakalayici::TSinyalYakalayici(QObject* ust) : QObject(ust) {}

TSinyalYakalayici::~TSinyalYakalayici()
{
    if (!FKurulu)
        return;
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    // The write end is taken out first, so a late signal finds -1 and writes nothing.
    const int yaz = GYazmaUcu.exchange(-1);
    delete FBildirici;
    FBildirici = nullptr;
    ::close(yaz);
    ::close(GOkumaUcu);
    GOkumaUcu = -1;
}

bool TSinyalYakalayici::Kur()
{
    if (FKurulu || GYazmaUcu.load() >= 0)
        return false; // one catcher per process
    int uc[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, uc) != 0)
        return false;
    GOkumaUcu = uc[0];
    GYazmaUcu.store(uc[1]);
    FBildirici = new QSocketNotifier(GOkumaUcu, QSocketNotifier::Read, this);
    connect(FBildirici, &QSocketNotifier::activated, this, &TSinyalYakalayici::Oku);
    FKurulu = true;

    struct sigaction eylem {};
    eylem.sa_handler = SinyalGeldi;
    sigemptyset(&eylem.sa_mask);
    eylem.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &eylem, nullptr) == 0 && ::sigaction(SIGINT, &eylem, nullptr) == 0;
}

void TSinyalYakalayici::Oku()
{
    unsigned char tampon[16];
    ssize_t n;
    // The read end is non-blocking, so the loop drains every queued byte and ends when nothing is
    // left.
    while ((n = ::read(GOkumaUcu, tampon, sizeof tampon)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            const int sinyal = tampon[i];
            if (!OnSinyal)
                continue;
            // The program guards its own handler; this only keeps a stray error off the event loop.
            try {
                OnSinyal(sinyal);
            } catch (const std::exception& e) {
                qWarning("Signal handler failed: %s", e.what());
            }
        }
    }
}
