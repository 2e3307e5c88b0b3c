/*
 * Tests the process clock returned by SistemSayac and the millisecond arithmetic of the ISayac
 * interface. The first test places one Tik reading between two steady_clock readings converted to
 * the same tick unit. It also checks that the same object comes back on every call, and that 10000
 * consecutive readings never go backwards. The parameterised test uses TSayacSahte, whose raw tick
 * value Deger is set directly, to show that a 32-bit millisecond difference stays correct across
 * the wrap.
 */
#include <shared/core/Sayac.h>
#include <shared/core/SayacSahte.h>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Converts steady_clock to ISayac ticks, at kSaniyeTik ticks per second, so the result compares
// directly with Tik(). duration_cast truncates, which keeps the earlier reading at or below the
// clock's own.
qint64 SteadyTik()
{
    using TTik = std::chrono::duration<qint64, std::ratio<1, ISayac::kSaniyeTik>>;
    return std::chrono::duration_cast<TTik>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TEST(SayacTest, SistemSayaciMonotonSaatinOnMegahertzi)
{
    const ISayac& sayac = SistemSayac();
    const qint64 once = SteadyTik();
    const qint64 tik = sayac.Tik();
    const qint64 sonra = SteadyTik();
    EXPECT_LE(once, tik);
    EXPECT_LE(tik, sonra);
    // The address comparison shows that SistemSayac hands back one shared object rather than a new
    // clock.
    EXPECT_EQ(&SistemSayac(), &sayac); // one clock for the whole process

    qint64 onceki = sayac.Tik();
    for (int i = 0; i < 10000; ++i) {
        const qint64 simdi = sayac.Tik();
        ASSERT_GE(simdi, onceki);
        onceki = simdi;
    }
}

struct TSarmaDurum {
    const char* ad;
    quint32 basMs;
    qint64 adimTik;
    quint32 farkMs;
};

// SarmaUstunden starts at 0xFFFFFFF0 and adds 32 ms, which wraps Ms to 0x10. In quint32, 0x10 -
// 0xFFFFFFF0 gives 32. MilisaniyeAltiSayilmaz adds one tick short of a millisecond, which leaves
// Ms unchanged, so the difference is 0.
const TSarmaDurum kSarmalar[] = {
    {"Sifirdan", 0, 10 * ISayac::kMilisaniyeTik, 10},
    {"SarmaUstunden", 0xFFFFFFF0u, 32 * ISayac::kMilisaniyeTik, 32},
    {"SonMilisaniye", 0xFFFFFFFFu, ISayac::kMilisaniyeTik, 1},
    {"MilisaniyeAltiSayilmaz", 1000, ISayac::kMilisaniyeTik - 1, 0},
    {"YirmiGun", 0x80000000u, 20LL * 24 * 3600 * ISayac::kSaniyeTik, 20u * 24 * 3600 * 1000},
};

class SayacSarmaTest : public ::testing::TestWithParam<TSarmaDurum> {};

// A duration is the unsigned difference of two millisecond ticks, also across the 32-bit wrap.
TEST_P(SayacSarmaTest, FarkSarmayaDayanir)
{
    const TSarmaDurum& d = GetParam();
    TSayacSahte sayac;
    // MsAyarla places the fake clock so that Ms reads the chosen start, and the next line confirms
    // it.
    sayac.MsAyarla(d.basMs);
    const quint32 bas = sayac.Ms();
    EXPECT_EQ(bas, d.basMs);
    sayac.Deger += d.adimTik;
    // The difference is taken modulo 2^32, as a caller measuring a duration between two Ms
    // readings would compute it.
    EXPECT_EQ(quint32(sayac.Ms() - bas), d.farkMs);
}

INSTANTIATE_TEST_SUITE_P(, SayacSarmaTest, ::testing::ValuesIn(kSarmalar),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace
