#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Points HOME and the XDG folders at a fresh temporary folder for one test and restores them after.
class TGeciciOrtam {
public:
    TGeciciOrtam();
    ~TGeciciOrtam();
    QString Kok() const { return FDizin.path() + QLatin1Char('/'); }
    QString Yol(const QString& goreli) const { return Kok() + goreli; }

private:
    QTemporaryDir FDizin;
    QList<QPair<QByteArray, QByteArray>> FEski;
};

// Fixture base: every test gets its own folders.
class GeciciOrtamTest : public ::testing::Test {
protected:
    TGeciciOrtam Ortam;
};

// Writes a file (creating its folder) and returns its path.
QString DosyaYaz(const QString& yol, const QByteArray& icerik);
QByteArray DosyaOku(const QString& yol);
