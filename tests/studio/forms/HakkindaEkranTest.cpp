/*
 * Checks the about dialog's texts, their translation from a language file, the company logo's link
 * and the logo animation. The fixture sets the studio program identity, points the program
 * directory at a temporary folder and clears any loaded language. TearDown clears both again, so
 * one test's language data cannot leak into the next. With no language file the dialog shows its
 * designed English texts. After TDil::DilYukle reads a file from Lang under the program directory,
 * the keys it holds replace those texts, and missing keys leave the current text in place.
 */
#include <shared/forms/ErisimAd.h>
#include <platform/dialogs/AciciSahte.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/forms/FormYardimci.h>
#include <shared/lang/Dil.h>
#include <shared/settings/Ayar.h>
#include <studio/forms/HakkindaEkran.h>

#include <tests/support/Bekle.h>
#include <tests/support/GeciciOrtam.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {

class HakkindaEkranTest : public GeciciOrtamTest {
protected:
    void SetUp() override
    {
        ProgramKimlikAyarla(TProgramTur::Studio);
        // Paths below are formed by plain concatenation, as in the DosyaYaz call, so the directory
        // keeps its trailing slash.
        Ayar.DizinProgram = Ortam.Yol(QStringLiteral("prog/"));
        // Language data left active by an earlier run would translate the designed texts the first
        // test expects.
        Ayar.AktifDilVeri.reset();
    }
    void TearDown() override
    {
        Ayar.AktifDilVeri.reset();
        Ayar.DizinProgram.clear();
    }
};

TEST_F(HakkindaEkranTest, DilDosyasiYokkenTasarimMetinleri)
{
    THakkindaEkran e({});
    EXPECT_EQ(e.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(e.KapatBtn->text(), QStringLiteral("Close"));
    EXPECT_EQ(e.SonSurumDenetle->text(), QStringLiteral("Check New Version..."));
    EXPECT_EQ(e.ProgBaslik->text(), QStringLiteral("Lumascrip Studio"));
    // The version line is the version word, a colon and the number; the translated case gives
    // "Sürüm: 3.8" in the same way.
    EXPECT_EQ(e.ProgSurum->text(), QStringLiteral("Version: 3.8"));
    EXPECT_TRUE(e.AltHaklar->text().endsWith(QStringLiteral("All rights reserved.")))
        << e.AltHaklar->text().toStdString();
    EXPECT_EQ(e.size(), QSize(640, 480));
}

TEST_F(HakkindaEkranTest, DilDosyasindanCevrilir)
{
    // The file translates the title, the close button, the version word, the check button and the
    // rights line; the dialog joins the version word with the number itself.
    DosyaYaz(
        Ayar.DizinProgram + QStringLiteral("Lang/TR.lang"),
        QStringLiteral("[Language]\nRTL=0\n"
                       "[Main]\nAbout=Hakkında\nClose=Kapat\nVersion=Sürüm\n"
                       "[StdAbout]\nAboutCheckNewVer=Yeni Sürümü Denetle...\nAboutAllRights=Tüm hakları saklıdır.\n")
            .toUtf8());
    TDil::DilYukle(QStringLiteral("TR"));
    // HakkindaEkranAc shows the dialog without blocking, and the guarded pointer tracks its
    // deletion after Close is clicked.
    QPointer<THakkindaEkran> e = HakkindaEkranAc(nullptr, {});
    ASSERT_TRUE(DonguyleBekle([&] { return e && e->isVisible(); }));
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Hakkında"));
    EXPECT_EQ(e->KapatBtn->text(), QStringLiteral("Kapat"));
    EXPECT_EQ(e->SonSurumDenetle->text(), QStringLiteral("Yeni Sürümü Denetle..."));
    EXPECT_EQ(e->ProgSurum->text(), QStringLiteral("Sürüm: 3.8"));
    EXPECT_TRUE(e->AltHaklar->text().endsWith(QStringLiteral("Tüm hakları saklıdır.")));
    // Accessible names follow the translation.
    EXPECT_EQ(ErisimAdi(e->KapatBtn), QStringLiteral("Kapat"));
    EXPECT_EQ(ErisimAdi(e->SonSurumDenetle), QStringLiteral("Yeni Sürümü Denetle..."));
    QTest::mouseClick(e->KapatBtn, Qt::LeftButton);
    EXPECT_TRUE(DonguyleBekle([&] { return e.isNull(); }));
}

TEST_F(HakkindaEkranTest, EksikAnahtarOncekiMetniTutar)
{
    // Only the Close key is given, so the title and the check button have no translation.
    DosyaYaz(Ayar.DizinProgram + QStringLiteral("Lang/TR.lang"), "[Main]\nClose=Kapat\n");
    TDil::DilYukle(QStringLiteral("TR"));
    THakkindaEkran e({});
    // Set before the language is applied again, so the test can tell that a missing key keeps the
    // current text rather than restoring the designed one.
    e.SonSurumDenetle->setText(QStringLiteral("önceki"));
    e.DilUygula_StudioHakkinda();
    EXPECT_EQ(e.KapatBtn->text(), QStringLiteral("Kapat"));
    EXPECT_EQ(e.SonSurumDenetle->text(), QStringLiteral("önceki"));
    // The file has no key for the title, so it stays in English.
    EXPECT_EQ(e.windowTitle(), QStringLiteral("About"));
}

TEST_F(HakkindaEkranTest, FirmaLogosuSayfayiAcarFormAcikKalir)
{
    // The fake opener records each URL it is asked to open instead of launching anything.
    TAciciSahte acici;
    THakkindaEkran::TBaglam baglam;
    baglam.Acici = &acici;
    QPointer<THakkindaEkran> e = HakkindaEkranAc(nullptr, baglam);
    ASSERT_TRUE(DonguyleBekle([&] { return e && e->isVisible(); }));
    QTest::mouseClick(e->ResimFirma, Qt::LeftButton);
    ASSERT_EQ(acici.Acilan.size(), 1);
    EXPECT_EQ(acici.Acilan[0], QUrl(QString::fromLatin1(kUrunSayfa)));
    // Lets any queued close run before the test checks that the dialog is still up.
    QCoreApplication::processEvents();
    EXPECT_TRUE(e && e->isVisible());
    EXPECT_FALSE(ErisimAdi(e->ResimFirma).isEmpty());
    e->close();
}

TEST_F(HakkindaEkranTest, LogoBesSaniyeSonraOnYediSaniyedeDoner)
{
    THakkindaEkran e({});
    // The delay timer is found by its object name among the logo widget's children.
    auto* baslat = e.ResimLogo->findChild<QTimer*>(QStringLiteral("LogoBaslat"));
    ASSERT_NE(baslat, nullptr);
    EXPECT_TRUE(baslat->isActive());
    EXPECT_TRUE(baslat->isSingleShot());
    EXPECT_EQ(baslat->interval(), 5000);
    QVariantAnimation* donus = e.ResimLogo->Donus();
    EXPECT_EQ(donus->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(donus->duration(), 17000);
    // A loop count of -1 keeps the rotation repeating once it has started.
    EXPECT_EQ(donus->loopCount(), -1);
    EXPECT_EQ(donus->startValue().toDouble(), 0.0);
    EXPECT_EQ(donus->endValue().toDouble(), 360.0);
    // A quarter of the turn shows the square edge-on.
    donus->setCurrentTime(17000 / 4);
    EXPECT_DOUBLE_EQ(e.ResimLogo->Aci(), 90.0);
}

} // namespace
