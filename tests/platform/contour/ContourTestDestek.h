#pragma once

#include <QByteArray>
#include <tests/support/Bekle.h>
#include <QString>

#include <functional>

// One raw report: shuttle position, jog counter, button field.
QByteArray Rapor(int shuttle, int sayac, quint16 tuslar = 0);
// One kernel input event record, and the end of a frame.
QByteArray Giris(quint16 tur, quint16 kod, qint32 deger);
QByteArray Syn();

// Points one environment variable elsewhere for the life of the object.
class TOrtamDegisken {
public:
    TOrtamDegisken(const char* ad, const QByteArray& deger);
    ~TOrtamDegisken();

private:
    const char* FAd;
    bool FVardi;
    QByteArray FEski;
};

// Writes an executable shell script and returns its path.
QString BetikYaz(const QString& yol, const QByteArray& govde);
