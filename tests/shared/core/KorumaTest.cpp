/*
 * Checks that KorumaliCalistir runs a body and returns true only when the body throws nothing.
 * When the body throws a THata, a std::exception or any other value, the guard writes one line to
 * standard error: the given prefix followed by the message, or "unknown error" for a value it
 * cannot read. Each case runs first with the log off and then with it on, into a log directory
 * inside the temporary test environment. Afterwards every file in that directory's Studio
 * subfolder is read, and exactly one CR LF line is expected, the one written while logging was on.
 * A separate test checks that ProgramKimlikAyarla switches what EngineMi reports.
 */
#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/log/ProYardimci.h>
#include <shared/settings/Ayar.h>
#include <tests/support/GeciciOrtam.h>

#include <QDir>

#include <gtest/gtest.h>

namespace {

// One guarded body and the line it should produce. An empty rapor marks the body that succeeds.
struct TKorumaDurum {
    const char* ad;
    void (*govde)();
    const char* rapor; // "": nothing to report
};
const TKorumaDurum kKorumalar[] = {
    {"Basarili", [] {}, ""},
    {"THata", [] { throw THata(QStringLiteral("bozuk")); }, "Test: bozuk"},
    {"StdHata", [] { throw std::runtime_error("std"); }, "Test: std"},
    {"Bilinmeyen", [] { throw 42; }, "Test: unknown error"},
};
class KorumaRaporTest : public GeciciOrtamTest, public ::testing::WithParamInterface<TKorumaDurum> {};

// Nothing crosses the guard, and what it caught is reported: on standard error with the log off, in the
// log as well with it on.
TEST_P(KorumaRaporTest, HataDongudenGecmezRaporlanir)
{
    // Success is read from the empty report, so the table needs no separate flag.
    const bool basarili = GetParam().rapor[0] == '\0';
    const std::string rapor = GetParam().rapor;
    TProYardimci::LogDurumuBilindi();
    Ayar.DizinLog = Ortam.Yol(QStringLiteral("log/"));
    Ayar.GunlukAyarla();
    // The same body runs twice, and only the run with the log on should add a line to the log
    // files.
    for (const bool logAcik : {false, true}) {
        Ayar.LogAktif = logAcik;
        Ayar.GunlukAyarla();
        ::testing::internal::CaptureStderr();
        const bool sonuc = KorumaliCalistir(QStringLiteral("Test: "), GetParam().govde);
        const std::string hata = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(sonuc, basarili);
        // The failing message names the log state, so a failure shows which of the two runs went
        // wrong.
        EXPECT_EQ(hata, basarili ? std::string() : rapor + "\n") << "log " << logAcik;
    }
    Ayar.LogAktif = false;
    Ayar.GunlukAyarla();
    QString log;
    QDir dizin(Ayar.DizinLog + QStringLiteral("Studio"));
    for (const QString& ad : dizin.entryList(QDir::Files))
        log += QString::fromLocal8Bit(DosyaOku(dizin.filePath(ad)));
    // The log directory is cleared and applied again, so later tests in the process do not write
    // into this test's temporary folder.
    Ayar.DizinLog.clear();
    Ayar.GunlukAyarla();
    if (basarili) {
        EXPECT_TRUE(log.isEmpty());
    } else {
        EXPECT_EQ(log.count(QLatin1String("\r\n")), 1) << log.toStdString(); // the line written with the log on
        // The log line ends with a tab, the report and CR LF. Whatever comes before the tab is not
        // checked.
        EXPECT_TRUE(log.endsWith(u'\t' + QString::fromStdString(rapor) + QLatin1String("\r\n"))) << log.toStdString();
    }
}
// Each case is named after its ad field, so gtest reports names such as
// KorumaRaporTest.HataDongudenGecmezRaporlanir/StdHata.
INSTANTIATE_TEST_SUITE_P(, KorumaRaporTest, ::testing::ValuesIn(kKorumalar),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace

TEST(KorumaTest, ProgramKimligi)
{
    // The identity is set twice to see both answers from EngineMi, and Studio is left as the final
    // identity.
    ProgramKimlikAyarla(TProgramTur::Engine);
    EXPECT_TRUE(EngineMi());
    ProgramKimlikAyarla(TProgramTur::Studio);
    EXPECT_FALSE(EngineMi());
}
