/*
 * Tests KorumaliBagla, which connects a signal to a receiver through a guard. Member functions and
 * lambdas, with or without the signal's argument, each fire on every valueChanged. An exception
 * from one handler is written to the log after the given prefix, and the later connections still
 * run. The connection ends once the receiver is destroyed. The fixture points the log at a
 * temporary folder in SetUp and restores the old settings in TearDown, so Log reads back only what
 * the test itself wrote.
 */
#include <shared/forms/KorumaliBagla.h>

#include <shared/core/Hata.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/settings/Ayar.h>
#include <tests/support/GeciciOrtam.h>

#include <QDir>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A receiver with handlers of both shapes.
class TAlici : public QObject {
public:
    void Bos() { ++BosSayi; }
    void Degerli(int deger) { Degerler.append(deger); }
    // Throws with a running count, so each call leaves its own message in the log: "bozuk 1"
    // first, then "bozuk 2".
    void Bozuk() { throw THata(QStringLiteral("bozuk %1").arg(++BozukSayi)); }

    int BosSayi = 0;
    QList<int> Degerler;
    int BozukSayi = 0;
};

// Logs into its own folder, so the guard's lines can be read back.
class KorumaliBaglaTest : public GeciciOrtamTest {
protected:
    void SetUp() override
    {
        // Log reads from a Studio subfolder below DizinLog, and the program kind is set to Studio
        // before logging is configured.
        ProgramKimlikAyarla(TProgramTur::Studio);
        // The global log settings are saved here and put back in TearDown, so later tests keep the
        // log location they had.
        FEskiLogAktif = Ayar.LogAktif;
        FEskiDizinLog = Ayar.DizinLog;
        Ayar.LogAktif = true;
        Ayar.DizinLog = Ortam.Yol(QStringLiteral("log/"));
        // Applies the changed LogAktif and DizinLog; the same call in TearDown reapplies the
        // restored values.
        Ayar.GunlukAyarla();
    }
    void TearDown() override
    {
        Ayar.LogAktif = FEskiLogAktif;
        Ayar.DizinLog = FEskiDizinLog;
        Ayar.GunlukAyarla();
    }
    QString Log() const
    {
        QString metin;
        QDir dizin(Ayar.DizinLog + QStringLiteral("Studio"));
        // Joins every .log file in the folder, so a test can search for a line without knowing
        // which file holds it.
        for (const QString& ad : dizin.entryList({QStringLiteral("*.log")}, QDir::Files))
            metin += QString::fromUtf8(DosyaOku(dizin.filePath(ad)));
        return metin;
    }

    // Kutu is the signal source and Alici the receiver for every connection the tests make.
    QSpinBox Kutu;
    TAlici Alici;

private:
    bool FEskiLogAktif = false;
    QString FEskiDizinLog;
};

TEST_F(KorumaliBaglaTest, UyeVeCagrilabilirArgumanliArgumansiz)
{
    int lambdaSayi = 0;
    QList<int> lambdaDegerler;
    // Four connections on the same signal: a member without argument, a member taking the int, and
    // a lambda of each shape.
    KorumaliBagla(&Kutu, &QSpinBox::valueChanged, &Alici, QStringLiteral("Test Exception: "), &TAlici::Bos);
    KorumaliBagla(&Kutu, &QSpinBox::valueChanged, &Alici, QStringLiteral("Test Exception: "), &TAlici::Degerli);
    KorumaliBagla(&Kutu, &QSpinBox::valueChanged, &Alici, QStringLiteral("Test Exception: "), [&] { ++lambdaSayi; });
    KorumaliBagla(&Kutu, &QSpinBox::valueChanged, &Alici, QStringLiteral("Test Exception: "),
                  [&](int deger) { lambdaDegerler.append(deger); });
    // Two changes, so each handler runs twice, and the ones taking the argument record 3, then 7.
    Kutu.setValue(3);
    Kutu.setValue(7);
    EXPECT_EQ(Alici.BosSayi, 2);
    EXPECT_EQ(Alici.Degerler, (QList<int>{3, 7}));
    EXPECT_EQ(lambdaSayi, 2);
    EXPECT_EQ(lambdaDegerler, (QList<int>{3, 7}));
}

TEST_F(KorumaliBaglaTest, HataGunlugeOnEkleYazilirSonrakilerCalisir)
{
    KorumaliBagla(&Kutu, &QSpinBox::valueChanged, &Alici, QStringLiteral("Settings Exception: "), &TAlici::Bozuk);
    KorumaliBagla(&Kutu, &QSpinBox::valueChanged, &Alici, QStringLiteral("Settings Exception: "), &TAlici::Bos);
    // A std::exception is caught as well; its what() text follows the prefix in the log.
    KorumaliBagla(&Kutu, &QSpinBox::valueChanged, &Alici, QStringLiteral("Settings Exception: "),
                  [](int) { throw std::runtime_error("std failed"); });
    Kutu.setValue(1);
    Kutu.setValue(2);
    EXPECT_EQ(Alici.BozukSayi, 2);
    EXPECT_EQ(Alici.BosSayi, 2); // the handlers after a failed one still run
    const QString log = Log();
    // Each logged failure is one line: a tab, the prefix, the message, then CRLF.
    EXPECT_TRUE(log.contains(QStringLiteral("\tSettings Exception: bozuk 1\r\n"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\tSettings Exception: bozuk 2\r\n"))) << log.toStdString();
    // The lambda throws on both changes, so its line appears exactly twice.
    EXPECT_EQ(log.count(QStringLiteral("\tSettings Exception: std failed\r\n")), 2) << log.toStdString();
}

TEST_F(KorumaliBaglaTest, AliciGidinceBaglantiBiter)
{
    auto alici = std::make_unique<TAlici>();
    int sayi = 0;
    KorumaliBagla(&Kutu, &QSpinBox::valueChanged, alici.get(), QStringLiteral("Test Exception: "), [&] { ++sayi; });
    Kutu.setValue(1);
    // Destroying the receiver ends the connection, so the second change no longer reaches the
    // lambda.
    alici.reset();
    Kutu.setValue(2);
    EXPECT_EQ(sayi, 1);
}

} // namespace
