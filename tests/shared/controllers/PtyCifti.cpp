/*
 * Provides the controller tests with a raw-mode pseudo-terminal to write frames into, and a helper
 * that serves the Qt event loop for a set time.
 */
#include "PtyCifti.h"

#include <QElapsedTimer>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

TPtyCifti::TPtyCifti()
{
    char ad[256] = {};
    if (openpty(&FAna, &FYan, ad, nullptr, nullptr) != 0) {
        // Both descriptors become -1, so Acik reports false.
        FAna = FYan = -1;
        return;
    }
    termios t{};
    tcgetattr(FYan, &t);
    // Raw mode lets frame bytes, CR LF included, reach the reader unchanged.
    cfmakeraw(&t);
    tcsetattr(FYan, TCSANOW, &t);
    // A non-blocking master makes a full buffer return EAGAIN, so Yaz can serve events instead of
    // blocking.
    fcntl(FAna, F_SETFL, fcntl(FAna, F_GETFL) | O_NONBLOCK);
    FYanYol = QString::fromLocal8Bit(ad);
}

TPtyCifti::~TPtyCifti()
{
    if (FYan >= 0)
        ::close(FYan);
    if (FAna >= 0)
        ::close(FAna);
}

void TPtyCifti::Yaz(const QByteArray& veri)
{
    qsizetype yazilan = 0;
    QElapsedTimer sure;
    sure.start();
    // Gives up after 10 s, or on an error other than EAGAIN or EINTR, leaving the rest unwritten.
    while (yazilan < veri.size() && sure.elapsed() < 10000) {
        const ssize_t n = ::write(FAna, veri.constData() + yazilan, size_t(veri.size() - yazilan));
        if (n > 0)
            yazilan += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

void OlaylariIsle(int ms)
{
    QElapsedTimer sure;
    sure.start();
    while (sure.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}
