/*
 * Checks GunlukMetin, which makes any text fit a single log line. It replaces characters that
 * could break or disguise the line with '?'. It then cuts the result to a limit counted in UTF-16
 * units and marks the cut with "...".
 */
#include <shared/log/GunlukMetin.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const std::u16string kGulen = u"\U0001F600"; // two UTF-16 units

struct TGunlukDurum {
    const char* ad;
    std::u16string girdi;
    qsizetype sinir;
    std::u16string beklenen;
};

const TGunlukDurum kDurumlar[] = {
    {"Duz", u"PROMPTER HIZ 5", 80, u"PROMPTER HIZ 5"},
    {"Bos", u"", 80, u""},
    {"SatirSonu", u"GIT\r\nBASLIK", 80, u"GIT??BASLIK"},
    {"Sekme", u"a\tb", 80, u"a?b"},
    {"DenetimKarakterleri", std::u16string{u'a', 0, 7, 0x1B, 0x7F, u'b'}, 80, u"a????b"},
    {"C1Denetim", u"a\u0085b", 80, u"a?b"},
    {"YonDegistirici", u"abc\u202Edef", 80, u"abc?def"},
    {"SatirAyirac", u"a\u2028b\u2029c", 80, u"a?b?c"},
    {"Turkce", u"Şekerli çay", 80, u"Şekerli çay"},
    {"CiftKorunur", u"a" + kGulen + u"b", 80, u"a" + kGulen + u"b"},
    {"CiftBicimKarakteri", u"a\U000E0001b", 80, u"a?b"},
    {"YalnizYuksekYari", std::u16string{u'a', 0xD800, u'b'}, 80, u"a?b"},
    {"YalnizAlcakYari", std::u16string{u'a', 0xDC00}, 80, u"a?"},
    {"SinirdaKesilmez", std::u16string(80, u'x'), 80, std::u16string(80, u'x')},
    {"UzunKesilir", std::u16string(81, u'x'), 80, std::u16string(80, u'x') + u"..."},
    {"CiftYariyaBolunmez", std::u16string(79, u'x') + kGulen + u"y", 80, std::u16string(79, u'x') + u"..."},
    {"CiftSinirdaSigar", std::u16string(78, u'x') + kGulen + u"y", 80, std::u16string(78, u'x') + kGulen + u"..."},
    {"KesimdenOnceDegisir", u"\r\n" + std::u16string(100, u'x'), 4, u"??xx..."},
    {"SifirSinir", u"abc", 0, u"..."},
};

class GunlukMetinTest : public ::testing::TestWithParam<TGunlukDurum> {};

TEST_P(GunlukMetinTest, Satir)
{
    const TGunlukDurum& d = GetParam();
    EXPECT_EQ(GunlukMetin(QString::fromStdU16String(d.girdi), d.sinir), QString::fromStdU16String(d.beklenen));
}

INSTANTIATE_TEST_SUITE_P(, GunlukMetinTest, ::testing::ValuesIn(kDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// Without an explicit limit, the cut falls at 80 units.
TEST(GunlukMetinVarsayilanTest, SeksenBirim)
{
    const QString uzun(200, u'x');
    EXPECT_EQ(GunlukMetin(uzun), QString(80, u'x') + QStringLiteral("..."));
}

} // namespace
