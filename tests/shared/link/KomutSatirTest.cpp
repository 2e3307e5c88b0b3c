/*
 * Checks the command-line format of the link. Bol splits a received line into a command, a
 * parameter and data, and Yaz builds the bytes that are sent. Guvenli and SatirsizMetin decide
 * which texts may go on the wire. The write test splits what Yaz produced, so both sides must
 * agree on the separators.
 */
#include <shared/link/KomutSatir.h>

#include <gtest/gtest.h>

namespace {

struct TBolDurum {
    const char* ad;
    const char* satir;
    const char* komut;
    const char* param;
    const char* veri;
};
// Bol cuts at the first and the second space: before the first is the command, between them the
// parameter, and everything after the second, spaces included, is the data. So "GIT  BAS" gives an
// empty parameter and data "BAS", and " DURUM" gives an empty command and parameter "DURUM".
const TBolDurum kBolmeler[] = {
    {"YalinKomut", "DURUM", "DURUM", "", ""},
    {"TekBosluk", "GIT BAS", "GIT", "BAS", ""},
    {"SondaBosluk", "GIT BAS ", "GIT", "BAS", ""},
    {"VeriBosluklu", "SPOT YAZI a  b ", "SPOT", "YAZI", "a  b "},
    {"IkiBoslukBosParam", "GIT  BAS", "GIT", "", "BAS"},
    {"BastaBosluk", " DURUM", "", "DURUM", ""},
    {"Bos", "", "", "", ""},
    {"Harfler", "SPOT YAZI \xc3\xa7\xc4\x9f \xe2\x82\xac", "SPOT", "YAZI", "\xc3\xa7\xc4\x9f \xe2\x82\xac"},
};
class KomutSatirBolTest : public ::testing::TestWithParam<TBolDurum> {};
TEST_P(KomutSatirBolTest, Parcalar)
{
    const TKomutSatir s = TKomutSatir::Bol(QString::fromUtf8(GetParam().satir));
    EXPECT_EQ(s.Komut, QString::fromUtf8(GetParam().komut));
    EXPECT_EQ(s.Param, QString::fromUtf8(GetParam().param));
    EXPECT_EQ(s.Veri, QString::fromUtf8(GetParam().veri));
}
INSTANTIATE_TEST_SUITE_P(, KomutSatirBolTest, ::testing::ValuesIn(kBolmeler),
                         [](const auto& i) { return std::string(i.param.ad); });

// The bytes on the wire, exactly; and what the engine's split gives back from them.
TEST(KomutSatirYaz, YazilanBaytlarVeGeriBolme)
{
    // Yaz always writes both separating spaces and a CRLF, even when parts are empty, as in "DURUM
    // \r\n"; that is what lets Bol give back the empty fields.
    const struct {
        const char *komut, *param, *veri, *bayt;
    } durumlar[] = {
        {"PROMPTER", "HIZ", "5", "PROMPTER HIZ 5\r\n"},
        {"GIT", "BAS", "", "GIT BAS \r\n"},
        {"DURUM", "", "", "DURUM  \r\n"},
        {"SPOT", "YAZI", "a  b ", "SPOT YAZI a  b \r\n"},
        {"SPOT", "YAZI", "\xc3\xa7", "SPOT YAZI \xc3\xa7\r\n"},
    };
    for (const auto& d : durumlar) {
        const QString k = QString::fromUtf8(d.komut), p = QString::fromUtf8(d.param), v = QString::fromUtf8(d.veri);
        ASSERT_TRUE(TKomutSatir::Guvenli(k, p, v)) << d.bayt;
        const QByteArray bayt = TKomutSatir::Yaz(k, p, v);
        EXPECT_EQ(bayt, QByteArray(d.bayt));
        // Removes the two-byte CRLF so only the line text is split back.
        const TKomutSatir geri = TKomutSatir::Bol(QString::fromUtf8(bayt.chopped(2)));
        EXPECT_EQ(geri, (TKomutSatir{k, p, v})) << d.bayt;
    }
}

TEST(KomutSatirYaz, GuvenliOlmayanSatirlar)
{
    // A space is accepted only in the data, never in the command or parameter, and no part may
    // hold a CR or an LF.
    const struct {
        const char *komut, *param, *veri;
        bool guvenli;
    } durumlar[] = {
        {"SPOT", "YAZI", "a b", true},   {"SPOT YAZI", "x", "", false},   {"SPOT", "YA ZI", "", false},
        {"SPOT", "YAZI", "a\nb", false}, {"SPOT", "YAZI", "a\rb", false}, {"GIT\r\n", "BAS", "", false},
        {"GIT", "BAS\n", "", false},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(
            TKomutSatir::Guvenli(QString::fromUtf8(d.komut), QString::fromUtf8(d.param), QString::fromUtf8(d.veri)),
            d.guvenli)
            << d.komut << "|" << d.param << "|" << d.veri;
    // Each CR and each LF becomes one space, so "\r\n" turns into two spaces rather than one.
    EXPECT_EQ(TKomutSatir::SatirsizMetin(QStringLiteral("a\r\nb\nc")), QStringLiteral("a  b c"));
}

} // namespace
