/*
 * Builds raw device input for the Contour tests: five-byte reports, kernel input_event records and
 * executable shell scripts. It also provides an object that sets an environment variable and
 * restores it when destroyed.
 */
#include "ContourTestDestek.h"

#include <tests/support/GeciciOrtam.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <linux/input.h>

#include <cstring>

QByteArray Rapor(int shuttle, int sayac, quint16 tuslar)
{
    QByteArray r(5, '\0');
    r[0] = char(qint8(shuttle));
    r[1] = char(quint8(sayac));
    // Buttons go little-endian into bytes 3 and 4, and byte 2 stays zero. Through the qint8 cast,
    // a shuttle of -7 is stored as 0xF9.
    r[3] = char(tuslar & 0xFF);
    r[4] = char(tuslar >> 8);
    return r;
}

QByteArray Giris(quint16 tur, quint16 kod, qint32 deger)
{
    input_event e;
    std::memset(&e, 0, sizeof e);
    e.type = tur;
    e.code = kod;
    e.value = deger;
    return QByteArray(reinterpret_cast<const char*>(&e), sizeof e);
}

QByteArray Syn()
{
    return Giris(EV_SYN, SYN_REPORT, 0);
}

TOrtamDegisken::TOrtamDegisken(const char* ad, const QByteArray& deger)
    : FAd(ad), FVardi(qEnvironmentVariableIsSet(ad)), FEski(qgetenv(ad))
{
    qputenv(ad, deger);
}

TOrtamDegisken::~TOrtamDegisken()
{
    if (FVardi)
        qputenv(FAd, FEski);
    else
        qunsetenv(FAd);
}

QString BetikYaz(const QString& yol, const QByteArray& govde)
{
    DosyaYaz(yol, "#!/bin/sh\n" + govde);
    QFile::setPermissions(yol, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return yol;
}
