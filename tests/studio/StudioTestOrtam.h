#pragma once

#include <platform/dialogs/DiyalogSahte.h>
#include <studio/AnaEkran.h>
#include <tests/support/Bekle.h>
#include <tests/support/GeciciOrtam.h>

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// Fresh folders, the studio identity, and a main window on the dialogs fake whose log lines the test sees.
class StudioTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TAnaEkran& EkranOlustur(QStringList argumanlar = {});
    void EkranKapat(); // closes without the question and waits for the close steps
    QString VeriYolu(const QString& ad) const { return Ortam.Yol(QStringLiteral("data/Lumascrip Studio/") + ad); }
    // Writes the studio file with logging on and these lines.
    void StudioAyarYaz(const QByteArray& satirlar = {});

    TGeciciOrtam Ortam;
    TDiyalogSahte Diyalog;
    QStringList Gunluk;
    TAnaEkran::TBaglam Baglam; // what the next window is made with, apart from the dialogs and the log
    std::unique_ptr<TAnaEkran> Ekran;
};

// The built program with this test's folders, on the offscreen platform unless the test names a display.
class StudioProgram {
public:
    StudioProgram();
    ~StudioProgram(); // kills a program still running

    static QString Yol();
    static bool Var();

    void Baslat(const QStringList& argumanlar = {}, const QString& dizin = {}, const QString& ekran = {});
    bool Bitti(int ms = 30000);
    void Sonlandir() { FSurec.terminate(); } // SIGTERM
    void Oldur();                            // SIGKILL
    QProcess& Surec() { return FSurec; }

private:
    QProcess FSurec;
};

// The studio's log lines (texts without their time stamps), from every monthly file of the folder.
QStringList StudioGunlukSatirlari(const TGeciciOrtam& ortam);
// Every file under a folder, relative to it.
QStringList DosyaListesi(const QString& dizin);
