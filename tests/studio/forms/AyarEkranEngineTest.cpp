// The Engine page against the scripted engine: what Apply does to a running link.
#include <shared/link/IstemciYonetim.h>
#include <shared/settings/Ayar.h>
#include <studio/AnaEkran.h>
#include <studio/forms/AyarEkran.h>
#include <studio/prompter/PrompterYonetim.h>
#include <tests/studio/StudioTestOrtam.h>
#include <tests/support/SahteEngine.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using studio::TAyarEkran;

class AyarEkranEngineTest : public StudioTest {
protected:
    void SetUp() override
    {
        StudioTest::SetUp();
        ASSERT_TRUE(Engine.Dinle());
    }

    TSahteEngine Engine;
};

TEST_F(AyarEkranEngineTest, YalnizAdresDegisinceBaglantiSorusuzKapanir)
{
    StudioAyarYaz("[Engine]\r\nLocal=1\r\nLocalPort=" + QByteArray::number(Engine.Port()) + "\r\n");
    DosyaYaz(VeriYolu(QStringLiteral("LM User Settings.ini")), "[Preview]\r\nEnabled=0\r\n");
    TAnaEkran& e = EkranOlustur();
    e.Prompter().EngineBaslaticiAyarla([] {}, [] { return true; }); // the local engine "runs"
    e.EngineBaglan->click();
    ASSERT_TRUE(Engine.BaglantiBekle());
    ASSERT_TRUE(DonguyleBekle([&] { return e.Prompter().Istemci()->Bagli(); }));

    e.AyarEkranAc(TAyarEkran::sfEngine);
    auto* d = dynamic_cast<TAyarEkran*>(e.AcikDiyalog());
    ASSERT_NE(d, nullptr);
    // Another port only: the host is the same, the link stays.
    d->EngineLokalPort->setValue(6999);
    d->KomutUygula->click();
    EXPECT_EQ(Ayar.Engine_LokalPort, 6999);
    EXPECT_TRUE(e.Prompter().Istemci()->Bagli());
    EXPECT_TRUE(e.EngineBaglan->isChecked());

    // A remote engine: the link to 127.0.0.1 closes on Apply, without a question.
    const qsizetype sorular = Diyalog.Sorulan.size();
    d->EngineUzakSec->setChecked(true);
    d->EngineUzakAdres->setText(QStringLiteral("192.0.2.7"));
    d->KomutUygula->click();
    EXPECT_FALSE(e.Prompter().Istemci()->Bagli());
    EXPECT_FALSE(e.EngineBaglan->isChecked());
    EXPECT_EQ(Diyalog.Sorulan.size(), sorular);
    EXPECT_EQ(e.EngineAdres->text(), QStringLiteral("192.0.2.7"));
    EXPECT_TRUE(DonguyleBekle([&] { return !Engine.Bagli(); }));
    d->KomutVazgec->click();
}

} // namespace
