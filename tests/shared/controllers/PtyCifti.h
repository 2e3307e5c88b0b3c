#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QThread>

#include <ostream>

// A pseudo-terminal pair in raw mode: the test writes to the master, a controller opens the slave path.
class TPtyCifti {
public:
    TPtyCifti();
    ~TPtyCifti();
    TPtyCifti(const TPtyCifti&) = delete;
    TPtyCifti& operator=(const TPtyCifti&) = delete;

    bool Acik() const { return FAna >= 0; }
    QString YanYol() const { return FYanYol; }
    int YanFd() const { return FYan; }
    // Writes everything, serving the event loop while the pty is full.
    void Yaz(const QByteArray& veri);

private:
    int FAna = -1;
    int FYan = -1;
    QString FYanYol;
};

// Processes events until kosul holds or 10 s have passed; returns kosul().
template <typename F> bool Bekle(F kosul)
{
    QDeadlineTimer son(10000);
    while (!kosul()) {
        if (son.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Processes events for a while, to see that something does not happen.
void OlaylariIsle(int ms);

// QString in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
