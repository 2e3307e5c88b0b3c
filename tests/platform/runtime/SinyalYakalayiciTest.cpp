/*
 * Checks that TSinyalYakalayici passes a raised SIGINT and SIGTERM to OnSinyal in order through
 * the event loop, that only one catcher per process can be installed, and that the default
 * handlers come back after it is destroyed.
 */
#include <platform/runtime/SinyalYakalayici.h>
#include <tests/support/Bekle.h>

#include <QList>

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(SinyalYakalayiciTest, SinyalAnaIpligeGelir)
{
    QList<int> gelen;
    {
        TSinyalYakalayici yakalayici;
        yakalayici.OnSinyal = [&](int s) { gelen.append(s); };
        ASSERT_TRUE(yakalayici.Kur());
        TSinyalYakalayici ikinci;
        EXPECT_FALSE(ikinci.Kur()); // one per process
        ::raise(SIGINT);
        ::raise(SIGTERM);
        ASSERT_TRUE(DonguyleBekle([&] { return gelen.size() == 2; }));
    }
    EXPECT_EQ(gelen, (QList<int>{SIGINT, SIGTERM}));
    // The catcher is gone: the default handlers are back.
    struct sigaction eylem {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &eylem), 0);
    EXPECT_EQ(eylem.sa_handler, SIG_DFL);
}

} // namespace
