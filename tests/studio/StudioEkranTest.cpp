/*
 * Starts the built studio as its own process on the X test display and finds its main window by
 * window class and title through the xcb capture helper. It then waits until a capture of that
 * window shows both dark and light samples, closes the studio with SIGTERM, and checks exit code 0
 * and that no such window is left. The fixture skips when there is no display or no built program.
 */
#include "StudioTestOrtam.h"

#include <platform/capture/XcbPencereYakalayici.h>

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The built studio on the test display.
class StudioEkranTest : public StudioTest {
protected:
    void SetUp() override
    {
        StudioTest::SetUp();
        FEkran = qEnvironmentVariable("LUMASCRIP_TEST_DISPLAY");
        if (FEkran.isEmpty())
            GTEST_SKIP() << "LUMASCRIP_TEST_DISPLAY is not set";
        if (!StudioProgram::Var())
            GTEST_SKIP() << "LUMASCRIP_TEST_BIN does not name the built programs";
    }

    QString FEkran;
};

TEST_F(StudioEkranTest, PencereSinifiVeBasligiylaBulunurKarsilamaBelgesiniGosterir)
{
    StudioProgram p;
    p.Baslat({}, {}, FEkran);
    TXcbPencereYakalayici x(FEkran.toLocal8Bit());
    IPencereYakalayici::TPencere pencere = 0;
    QImage resim;
    // The page is dark and the welcome heading's band is light: both show once the window has painted.
    int acik = 0;
    int koyu = 0;
    // Samples every 7th pixel each way: a grey above 240 counts as light and one below 16 as dark.
    // Both counts are reset on each call because the wait calls it again on every new capture.
    const auto say = [&] {
        acik = koyu = 0;
        for (int y = 0; y < resim.height(); y += 7) {
            for (int xx = 0; xx < resim.width(); xx += 7) {
                const int gri = qGray(resim.pixel(xx, y));
                acik += gri > 240;
                koyu += gri < 16;
            }
        }
    };
    ASSERT_TRUE(DonguyleBekle(
        [&] {
            pencere = x.PencereBul(QStringLiteral("FMTAnaEkran"), QStringLiteral("Lumascrip Studio"));
            if (!pencere)
                return false;
            resim = x.IstemciYakala(pencere);
            say();
            return acik > 100 && koyu > 100;
        },
        30000))
        << acik << " light and " << koyu << " dark samples";
    EXPECT_GE(resim.width(), 600);
    EXPECT_GE(resim.height(), 600);

    p.Sonlandir();
    ASSERT_TRUE(p.Bitti());
    EXPECT_EQ(p.Surec().exitCode(), 0);
    // A search that finds no window gives the id 0, the same value the wait above treats as not
    // found yet.
    EXPECT_EQ(x.PencereBul(QStringLiteral("FMTAnaEkran"), QStringLiteral("Lumascrip Studio")), 0u);
}

} // namespace
