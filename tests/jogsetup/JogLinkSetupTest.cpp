// Runs the built installer against a registry root and rule folder of its own, as a set-up package would.
#include <platform/contour/JogContourYardimci.h>
#include <tests/support/GeciciOrtam.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

#ifndef LUMASCRIP_JOGLINKSETUP
#error "the build gives the program paths"
#endif

namespace {

// Both child processes, the key script and the installer, get this long to finish; a timeout fails
// the case instead of hanging it.
constexpr int kUzunBeklemeMs = 20000;
// The expected last lines of standard error for success and for failure. They are checked with
// endsWith, so earlier output may come before them.
const QByteArray kBasari = "Mirandel Jog Link Support Installer: Jog Link Support installed successfully.\n";
const QByteArray kHata = "Mirandel Jog Link Support Installer: Error: Installation is unsuccessful!\n";

// Sets up the install folder. KurulumYok runs no key script. KurulumGecerli runs it and keeps the
// folder. KurulumSilinmis runs it and then deletes the folder, so the key names a folder that is
// gone.
enum TKurulum { KurulumYok, KurulumGecerli, KurulumSilinmis };

// One case: what exists before the run and what the run must give. kutuphane1 and kutuphane2 only
// take effect with KurulumGecerli. kuralYazilamaz makes the rule folder impossible to create.
// basari picks the expected last line. yardimciCalisir says whether the rule file must appear.
struct TDurum {
    const char* ad;
    bool kayitli;         // a class entry naming an existing library before the run
    bool kayitDosyaSilik; // a class entry naming a deleted library
    TKurulum kurulum;
    bool kutuphane1, kutuphane2;
    bool kuralYazilamaz;
    bool basari;
    bool yardimciCalisir;
};

// For example, ZatenKayitli has no key and no libraries yet expects success with no rule file, so
// an existing valid class entry is enough. YardimciBasarisiz has everything but an unwritable rule
// folder, and expects failure and no rule file.
const TDurum kDurumlar[] = {
    {"ZatenKayitli", true, false, KurulumYok, false, false, false, true, false},
    {"KayitliDosyaSilinmis", false, true, KurulumGecerli, true, true, false, true, true},
    {"IkiKutuphane", false, false, KurulumGecerli, true, true, false, true, true},
    {"BirKutuphane", false, false, KurulumGecerli, false, true, false, true, true},
    {"AnahtarYok", false, false, KurulumYok, true, true, false, false, false},
    {"KurulumDiziniYok", false, false, KurulumSilinmis, true, true, false, false, false},
    {"KutuphaneYok", false, false, KurulumGecerli, false, false, false, false, false},
    {"YardimciBasarisiz", false, false, KurulumGecerli, true, true, true, false, true},
};

// gtest builds a new fixture for each parameter, so each case gets its own TGeciciOrtam paths.
class JogLinkSetupTest : public ::testing::TestWithParam<TDurum> {
protected:
    TGeciciOrtam Ortam;
};

TEST_P(JogLinkSetupTest, MesajVeCikisKodu)
{
    const TDurum& d = GetParam();
    const QString kok = Ortam.Yol(QStringLiteral("reg"));
    const QString kurulum = Ortam.Yol(QStringLiteral("kurulum"));
    QString kural = Ortam.Yol(QStringLiteral("rules"));
    // The backslash key path maps onto folders under the fake registry root. The file "@" inside
    // it holds the class entry's value, which the test writes beforehand and reads back
    // afterwards.
    const QString sinif = kok + QLatin1Char('/') +
                          QString(kContourSinifAnahtar).replace(QLatin1Char('\\'), QLatin1Char('/')) +
                          QStringLiteral("/@");
    QDir().mkpath(kurulum);

    // Removing DISPLAY and choosing the offscreen platform lets the installer run without a
    // display. The two LUMASCRIP_ variables point its registry and rule folder into the temporary
    // area.
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    ortam.remove(QStringLiteral("DISPLAY"));
    ortam.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ortam.insert(QStringLiteral("LUMASCRIP_REGISTRY_ROOT"), kok);
    // DosyaYaz returns the written file's path, so this rule folder would sit under a plain file
    // and cannot be created.
    if (d.kuralYazilamaz)
        kural = DosyaYaz(Ortam.Yol(QStringLiteral("duz-dosya")), "x") + QStringLiteral("/rules");
    ortam.insert(QStringLiteral("LUMASCRIP_UDEV_RULES_DIR"), kural);

    if (d.kurulum != KurulumYok) {
        // The suite's own install step writes the vendor key.
        QProcess adim;
        adim.setProcessEnvironment(ortam);
        // The key script takes the install folder as its only argument; a non-zero exit shows its
        // stderr.
        adim.start(QStringLiteral("/bin/sh"), {QStringLiteral(LUMASCRIP_VENDOR_KEY_SCRIPT), kurulum});
        ASSERT_TRUE(adim.waitForFinished(kUzunBeklemeMs));
        ASSERT_EQ(adim.exitCode(), 0) << adim.readAllStandardError().constData();
        if (d.kurulum == KurulumSilinmis) {
            ASSERT_TRUE(QDir(kurulum).removeRecursively());
        }
    }
    // Library files are only placed when the install folder still exists.
    if (d.kutuphane1 && d.kurulum == KurulumGecerli)
        DosyaYaz(kurulum + QLatin1Char('/') + kContourKutuphane1, "x");
    if (d.kutuphane2 && d.kurulum == KurulumGecerli)
        DosyaYaz(kurulum + QLatin1Char('/') + kContourKutuphane2, "x");
    // The class entry holds the path of a library file that exists. For kayitDosyaSilik, the entry
    // holds a path that was never created.
    if (d.kayitli)
        DosyaYaz(sinif, DosyaYaz(Ortam.Yol(QStringLiteral("var/libContourClient64.so")), "x").toUtf8());
    if (d.kayitDosyaSilik)
        DosyaYaz(sinif, Ortam.Yol(QStringLiteral("silik/libContourClient64.so")).toUtf8());

    QProcess p;
    p.setProcessEnvironment(ortam);
    p.start(QStringLiteral(LUMASCRIP_JOGLINKSETUP), {});
    ASSERT_TRUE(p.waitForFinished(kUzunBeklemeMs));
    const QByteArray hata = p.readAllStandardError();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    // Every case expects exit code 0, failures included; the outcome is told only by the last
    // stderr line.
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(hata.endsWith(d.basari ? kBasari : kHata)) << hata.constData();
    // The rule file must exist exactly when the helper runs and its folder can be written.
    EXPECT_EQ(QFile::exists(kural + QStringLiteral("/70-lumascrip-contour.rules")),
              d.yardimciCalisir && !d.kuralYazilamaz);
    if (d.basari && !d.kayitli) {
        // The last library registered is the one the class entry names.
        const QString son = kurulum + QLatin1Char('/') + (d.kutuphane2 ? kContourKutuphane2 : kContourKutuphane1);
        // Every success case without a prior entry has kutuphane2, so son is library 2. The entry
        // must hold its canonical path plus a newline.
        EXPECT_EQ(DosyaOku(sinif), QFileInfo(son).canonicalFilePath().toUtf8() + '\n');
    }
}

// The empty prefix and the name generator make each case show up under its ad.
INSTANTIATE_TEST_SUITE_P(, JogLinkSetupTest, ::testing::ValuesIn(kDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace

namespace {

// Without the rights to write the rule, the reason follows the failure text on its own line.
TEST(JogLinkSetupYetkiTest, NedenIkinciSatirda)
{
    TGeciciOrtam ortam;
    const QString kok = ortam.Yol(QStringLiteral("reg"));
    const QString kurulum = ortam.Yol(QStringLiteral("kurulum"));
    const QString kural = ortam.Yol(QStringLiteral("rules"));
    QDir().mkpath(kural);
    // Only library 2 is placed, and the install path value is written straight under the fake root
    // instead of through the key script.
    DosyaYaz(kurulum + QLatin1Char('/') + kContourKutuphane2, "x");
    DosyaYaz(kok + QStringLiteral("/SOFTWARE/Contour Design/Install Path"), kurulum.toUtf8() + '\n');
    // Owner read, write and enter; group and others read and enter only.
    const auto okunur = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                        QFile::ReadOther | QFile::ExeOther;
    QString program = QStringLiteral(LUMASCRIP_JOGLINKSETUP);
    QStringList arg;
    // As root every write succeeds, so the run must drop to another user for the rule write to
    // fail.
    if (::geteuid() == 0) {
        // root writes everywhere: run as nobody, who may read all of this and write none of it.
        if (!QFileInfo(QStringLiteral("/usr/bin/setpriv")).isExecutable())
            GTEST_SKIP() << "setpriv is needed to drop root";
        // The build folder may sit under a folder nobody cannot enter: run a copy of the program folder's
        // pieces from the test's own folder.
        const QString kopya = ortam.Yol(QStringLiteral("bin"));
        QDir().mkpath(kopya);
        const QString kaynak = QFileInfo(program).absolutePath();
        // The helper is copied next to the program only if the build made it.
        for (const QString& ad : {QFileInfo(program).fileName(), QStringLiteral("lumascrip-register-contour")}) {
            if (QFile::exists(kaynak + QLatin1Char('/') + ad)) {
                ASSERT_TRUE(QFile::copy(kaynak + QLatin1Char('/') + ad, kopya + QLatin1Char('/') + ad));
            }
        }
        program = kopya + QLatin1Char('/') + QFileInfo(program).fileName();
        // The temporary root, install, rule and copy folders become enterable but not writable for
        // uid 65534.
        for (const QString& d : {ortam.Kok(), kurulum, kural, kopya})
            QFile::setPermissions(d, okunur);
        // setpriv switches to uid and gid 65534 and clears supplementary groups before running the
        // copied program.
        arg = {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
               program};
        program = QStringLiteral("/usr/bin/setpriv");
    } else {
        // Without root, the owner loses write right on the rule folder itself.
        QFile::setPermissions(kural, QFile::ReadOwner | QFile::ExeOwner);
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LUMASCRIP_REGISTRY_ROOT"), kok);
    env.insert(QStringLiteral("LUMASCRIP_UDEV_RULES_DIR"), kural);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arg);
    ASSERT_TRUE(p.waitForFinished(kUzunBeklemeMs));
    const QByteArray hata = p.readAllStandardError();
    // Gives the owner write right back on the rule folder once the run is over.
    QFile::setPermissions(kural, okunur);
    EXPECT_EQ(p.exitCode(), 0);
    // The reason must appear once prefixed by the program name, and again as the last line right
    // after the failure line.
    EXPECT_TRUE(hata.contains("JogLinkSetup: The installation needs administrator rights.\n")) << hata.constData();
    EXPECT_TRUE(hata.endsWith("Mirandel Jog Link Support Installer: Error: Installation is unsuccessful!\n"
                              "The installation needs administrator rights.\n"))
        << hata.constData();
}

} // namespace
