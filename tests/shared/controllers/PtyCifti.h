#pragma once

#include <QByteArray>
#include <tests/support/Bekle.h>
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

// Processes events for a while, to see that something does not happen.
void OlaylariIsle(int ms);

// QString in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
