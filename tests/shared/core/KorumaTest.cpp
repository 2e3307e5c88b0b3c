#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/core/ProgramKimlik.h>

#include <gtest/gtest.h>

TEST(KorumaTest, HataDongudenGecmez)
{
    EXPECT_TRUE(KorumaliCalistir(QStringLiteral("Test: "), [] {}));
    EXPECT_FALSE(KorumaliCalistir(QStringLiteral("Test: "), [] { throw THata(QStringLiteral("bozuk")); }));
    EXPECT_FALSE(KorumaliCalistir(QStringLiteral("Test: "), [] { throw std::runtime_error("std"); }));
    EXPECT_FALSE(KorumaliCalistir(QStringLiteral("Test: "), [] { throw 42; }));
}

TEST(KorumaTest, ProgramKimligi)
{
    ProgramKimlikAyarla(TProgramTur::Engine);
    EXPECT_TRUE(EngineMi());
    ProgramKimlikAyarla(TProgramTur::Studio);
    EXPECT_FALSE(EngineMi());
}
