#pragma once

#include <engine/forms/LMEngine.h>
#include <engine/scroll/IKayanBelge.h>
#include <engine/scroll/KayanBlok.h>
#include <platform/dialogs/DiyalogSahte.h>
#include <platform/localsocket/YerelSoketSunucu.h>
#include <shared/core/SayacSahte.h>
#include <tests/support/Bekle.h>
#include <tests/support/GeciciOrtam.h>

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

// A script of a given height without pages; records the layout width it was given.
class TKayanBelgeSahte final : public IKayanBelge {
public:
    TKayanBelgeSahte(TKayanBlok& blok, double yukseklik) : FBlok(blok), Yukseklik(yukseklik) {}
    void CerceveHazirla(int genislik) override { Genislik = genislik; }
    void DoBelgeDegisti() override
    {
        ++YerlesimSayisi;
        FBlok.SetGenislik(Genislik);
        FBlok.SetYukseklik(Yukseklik);
    }
    void SetGorunenAlan(double, double, bool& sayfaDegisti) override { sayfaDegisti = false; }
    void AktifResimleriOlustur(bool) override {}
    void AktifOlmayanResimleriSil() override {}

    TKayanBlok& FBlok;
    double Yukseklik;
    int Genislik = -1;
    int YerlesimSayisi = 0;
};

// Fresh folders, the engine identity, a studio socket that collects notices, and a form on fakes.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TLMEngine& FormOlustur(double blokYukseklik = 100000);
    void FormKapat(); // closes without the question and waits for the close steps

    TGeciciOrtam Ortam;
    TSayacSahte Sayac;
    TSteadySayac GercekSayac;
    const ISayac* FormSayac = &Sayac;  // the counter the next form is made with
    IWmiSorgu* KumandaSorgu = nullptr; // the controller device query the next form is made with
    TDiyalogSahte Diyalog;             // answers only what a test scripts
    TYerelSoketSunucu Studio;
    QList<quint32> Bildirimler;
    QStringList Gunluk;
    TKayanBelgeSahte* Belge = nullptr;
    std::unique_ptr<TLMEngine> Form;
};

// The built engine program under the test display: skipped when either is missing; still running at the end, it
// is killed.
class EngineEkranProgramTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        FEkran = qEnvironmentVariable("LUMASCRIP_TEST_DISPLAY");
        if (FEkran.isEmpty())
            GTEST_SKIP() << "LUMASCRIP_TEST_DISPLAY is not set";
        FProgram = qEnvironmentVariable("LUMASCRIP_TEST_BIN") + QStringLiteral("/LumascripEngine");
        if (!QFileInfo(FProgram).isExecutable())
            GTEST_SKIP() << "LUMASCRIP_TEST_BIN does not name the built programs";
    }
    void TearDown() override
    {
        if (FMotor.state() != QProcess::NotRunning) {
            FMotor.kill();
            FMotor.waitForFinished(kUzunBeklemeMs);
        }
        EngineTest::TearDown();
    }

    QString FEkran;
    QString FProgram;
    QProcess FMotor;
};
