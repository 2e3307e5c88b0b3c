/*
 * Tests the Contour client registration on a registry kept as folders and files. It covers the
 * check for a registered class entry, the choice of install folder from the vendor keys, the
 * helper calls the registration makes, and the real helper's own refusals. ContourKayitTest gives
 * each test its own registry root, rule folder and install folder in a temporary environment and
 * points LUMASCRIP_REGISTRY_ROOT and LUMASCRIP_UDEV_RULES_DIR at them. A fake helper script logs
 * each argument it gets, so the tests can compare the libraries passed and their order. The real
 * helper, whose path comes from the build, is also run directly.
 */
#include "ContourTestDestek.h"

#include <platform/contour/JogContourYardimci.h>
#include <tests/support/GeciciOrtam.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

#ifndef LUMASCRIP_KAYIT_YARDIMCI
#error "the build gives the registration helper's path"
#endif

namespace {

// A registry root, a rule folder and an install folder of their own for every test.
class ContourKayitTest : public GeciciOrtamTest {
protected:
    QString Kok() const { return Ortam.Yol(QStringLiteral("reg/")); }
    QString Kurulum() const { return Ortam.Yol(QStringLiteral("kurulum/")); }
    QString Kural() const { return Ortam.Yol(QStringLiteral("rules")); }

    // Keys are folders and values are files; this writes the vendor key's Install Path value,
    // ending in a newline.
    void UreticiYaz(const char* anahtar, const QString& dizin)
    {
        DosyaYaz(Kok() + QLatin1String(anahtar) + QStringLiteral("/Install Path"), dizin.toUtf8() + '\n');
    }
    void SinifYaz(const QString& dosya)
    {
        // The class key constant uses backslashes, which become folder separators here; the @ file
        // is the key's default value.
        DosyaYaz(Kok() + QString(kContourSinifAnahtar).replace(QLatin1Char('\\'), QLatin1Char('/')) +
                     QStringLiteral("/@"),
                 dosya.toUtf8());
    }
    // A helper of our own that notes each call and ends with the given code.
    TContourOrtam SahteOrtam(int kod)
    {
        // The script appends its first argument to the call log and exits with kod; %1 and %2 take
        // the log path and the code.
        const QString betik =
            BetikYaz(Ortam.Yol(QStringLiteral("yardimci.sh")),
                     QStringLiteral("echo \"$1\" >> '%1'\nexit %2\n").arg(Cagrilar(), QString::number(kod)).toUtf8());
        return {Kok(), betik};
    }
    QString Cagrilar() const { return Ortam.Yol(QStringLiteral("cagrilar")); }
    QStringList CagriListesi() const
    {
        // A missing log means there were no calls. Empty lines, such as the one after the last
        // call, are dropped.
        return QString::fromUtf8(QFile::exists(Cagrilar()) ? DosyaOku(Cagrilar()) : QByteArray())
            .split('\n', Qt::SkipEmptyParts);
    }

    // These members are built after the base class's Ortam, so the paths can already be read. When
    // the fixture is destroyed, they restore both variables.
    TOrtamDegisken FKok{"LUMASCRIP_REGISTRY_ROOT", Kok().toUtf8()};
    TOrtamDegisken FKural{"LUMASCRIP_UDEV_RULES_DIR", Kural().toUtf8()};
};

TEST_F(ContourKayitTest, KayitliKontrol)
{
    const TContourOrtam ortam{Kok(), QString()};
    EXPECT_FALSE(ContourIstemciKayitli(ortam)); // no class key
    const QString dosya = DosyaYaz(Kurulum() + kContourKutuphane2, "x");
    SinifYaz(dosya);
    EXPECT_TRUE(ContourIstemciKayitli(ortam));
    EXPECT_TRUE(ContourDestekVar(ortam));
    const QString bag = Ortam.Yol(QStringLiteral("bag.so"));
    ASSERT_TRUE(QFile::link(dosya, bag));
    SinifYaz(bag); // links are followed
    EXPECT_TRUE(ContourIstemciKayitli(ortam));
    QFile::remove(dosya);
    EXPECT_FALSE(ContourIstemciKayitli(ortam)); // the key names a deleted file
    SinifYaz(Kurulum());
    EXPECT_FALSE(ContourIstemciKayitli(ortam)); // a folder is not a library
    SinifYaz(QString());
    EXPECT_FALSE(ContourIstemciKayitli(ortam));
}

enum TAnahtar { AnahtarYok, YalnizWow, YalnizDuz, WowOluDuzGecerli, DuzOlu };

struct TDurum {
    const char* ad;
    TAnahtar anahtar;
    bool kutuphane1, kutuphane2;
    int yardimciKod; // -1: no helper at that path
    bool dizinVar;
    bool sonuc;
    QStringList cagrilar; // library names, in order
};

// WowOluDigeriDenenmez shows that a WOW6432Node key naming a deleted folder blocks the plain key
// rather than falling back to it. YardimciBasarisiz shows that a helper exiting with 1 still
// receives both libraries, and the result is false.
const TDurum kDurumlar[] = {
    {"AnahtarYok", AnahtarYok, true, true, 0, false, false, {}},
    {"KurulumDiziniYok", DuzOlu, true, true, 0, false, false, {}},
    {"WowOluDigeriDenenmez", WowOluDuzGecerli, true, true, 0, false, false, {}},
    {"WowGecerli", YalnizWow, true, true, 0, true, true, {kContourKutuphane1, kContourKutuphane2}},
    {"IkiKutuphaneSirayla", YalnizDuz, true, true, 0, true, true, {kContourKutuphane1, kContourKutuphane2}},
    {"YalnizIkinci", YalnizDuz, false, true, 0, true, true, {kContourKutuphane2}},
    {"YalnizBirinci", YalnizDuz, true, false, 0, true, true, {kContourKutuphane1}},
    {"KutuphaneYok", YalnizDuz, false, false, 0, true, false, {}},
    {"YardimciBasarisiz", YalnizDuz, true, true, 1, true, false, {kContourKutuphane1, kContourKutuphane2}},
    {"YardimciYok", YalnizDuz, true, true, -1, true, false, {}},
};

class ContourKaydetTest : public ContourKayitTest, public ::testing::WithParamInterface<TDurum> {};

TEST_P(ContourKaydetTest, Kaydet)
{
    const TDurum& d = GetParam();
    QDir().mkpath(Kurulum());
    // A path that is never created, for keys that must name a missing folder.
    const QString olu = Ortam.Yol(QStringLiteral("silinmis"));
    switch (d.anahtar) {
    case AnahtarYok:
        break;
    case YalnizWow:
        UreticiYaz("SOFTWARE/WOW6432Node/Contour Design", Kurulum());
        break;
    case YalnizDuz:
        UreticiYaz("SOFTWARE/Contour Design", Kurulum());
        break;
    case WowOluDuzGecerli:
        UreticiYaz("SOFTWARE/WOW6432Node/Contour Design", olu);
        UreticiYaz("SOFTWARE/Contour Design", Kurulum());
        break;
    case DuzOlu:
        UreticiYaz("SOFTWARE/Contour Design", olu);
        break;
    }
    if (d.kutuphane1)
        DosyaYaz(Kurulum() + kContourKutuphane1, "x");
    if (d.kutuphane2)
        DosyaYaz(Kurulum() + kContourKutuphane2, "x");
    // The script is always written with a code of 0 or more. For YardimciYok its path is then
    // replaced by one that does not exist.
    TContourOrtam ortam = SahteOrtam(std::max(d.yardimciKod, 0));
    if (d.yardimciKod < 0)
        ortam.YardimciProgram = Ortam.Yol(QStringLiteral("yok/yardimci"));

    // Kurulum() ends with a slash, so the expected folder keeps it.
    EXPECT_EQ(ContourKurulumDizini(ortam), d.dizinVar ? Kurulum() : QString());
    EXPECT_EQ(ContourIstemciKaydet(ortam), d.sonuc);
    QStringList beklenen;
    for (const QString& ad : d.cagrilar)
        beklenen.append(Kurulum() + ad);
    EXPECT_EQ(CagriListesi(), beklenen);
}

INSTANTIATE_TEST_SUITE_P(, ContourKaydetTest, ::testing::ValuesIn(kDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// The real helper: rule and class entry written, and the check then holds.
TEST_F(ContourKayitTest, YardimciKaydeder)
{
    UreticiYaz("SOFTWARE/Contour Design", Kurulum());
    DosyaYaz(Kurulum() + kContourKutuphane1, "x");
    DosyaYaz(Kurulum() + kContourKutuphane2, "x");
    const TContourOrtam ortam{Kok(), QStringLiteral(LUMASCRIP_KAYIT_YARDIMCI)};
    ASSERT_FALSE(ContourIstemciKayitli(ortam));
    EXPECT_TRUE(ContourIstemciKaydet(ortam));
    EXPECT_TRUE(ContourIstemciKayitli(ortam));
    const QByteArray kural = DosyaOku(Kural() + QStringLiteral("/70-lumascrip-contour.rules"));
    // The rule matches vendor id 0b33 and grants access to the logged-in user through the uaccess
    // tag.
    EXPECT_TRUE(kural.contains("ATTRS{idVendor}==\"0b33\"")) << kural.constData();
    EXPECT_TRUE(kural.contains("TAG+=\"uaccess\""));
    // Both were registered; the second one is the entry that stays.
    const QString sinif =
        Kok() + QString(kContourSinifAnahtar).replace(QLatin1Char('\\'), QLatin1Char('/')) + QStringLiteral("/@");
    // The helper ran once per library, in order, so the class entry names the second library,
    // followed by a newline.
    EXPECT_EQ(DosyaOku(sinif), (Kurulum() + kContourKutuphane2).toUtf8() + '\n');
}

struct TArguman {
    const char* ad;
    QStringList argumanlar; // "%K" is the install folder
};

// Every row must make the helper exit with code 2 before writing anything. The rows are: no
// argument, two arguments, a relative path, a library with another name, a missing file, and a
// folder that carries the library's name.
const TArguman kKotuArgumanlar[] = {
    {"Yok", {}},
    {"Iki", {QStringLiteral("%K") + kContourKutuphane1, QStringLiteral("%K") + kContourKutuphane2}},
    {"Goreli", {QString(kContourKutuphane1)}},
    {"BaskaAd", {QStringLiteral("%Kevil.so")}},
    {"DosyaYok", {QStringLiteral("%Kyok/") + kContourKutuphane1}},
    {"Klasor", {QStringLiteral("%Kklasor/") + kContourKutuphane1}},
};

class KayitYardimciArgumanTest : public ContourKayitTest, public ::testing::WithParamInterface<TArguman> {};

TEST_P(KayitYardimciArgumanTest, ReddederVeYazmaz)
{
    DosyaYaz(Kurulum() + kContourKutuphane1, "x");
    DosyaYaz(Kurulum() + kContourKutuphane2, "x");
    DosyaYaz(Kurulum() + QStringLiteral("evil.so"), "x");
    // A folder rather than a file under the library's name, for the Klasor row.
    QDir().mkpath(Kurulum() + QStringLiteral("klasor/") + kContourKutuphane1);
    QStringList arg;
    for (const QString& a : GetParam().argumanlar)
        arg.append(QString(a).replace(QStringLiteral("%K"), Kurulum()));
    QProcess p;
    p.start(QStringLiteral(LUMASCRIP_KAYIT_YARDIMCI), arg);
    ASSERT_TRUE(p.waitForFinished(kUzunBeklemeMs));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 2);
    // Neither the rule folder nor the registry root may have been created.
    EXPECT_FALSE(QFile::exists(Kural()));
    EXPECT_FALSE(QFile::exists(Kok()));
}

INSTANTIATE_TEST_SUITE_P(, KayitYardimciArgumanTest, ::testing::ValuesIn(kKotuArgumanlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(ContourKayitTest, KuralYazilamazsaKayitYok)
{
    UreticiYaz("SOFTWARE/Contour Design", Kurulum());
    DosyaYaz(Kurulum() + kContourKutuphane2, "x");
    // A plain file stands where the rule folder's parent should be, so the rule folder cannot be
    // created.
    const QString dosya = DosyaYaz(Ortam.Yol(QStringLiteral("duz-dosya")), "x");
    // Overrides the fixture's value for this test only; being destroyed first, it puts the
    // fixture's path back.
    TOrtamDegisken kural("LUMASCRIP_UDEV_RULES_DIR", (dosya + QStringLiteral("/rules")).toUtf8());
    const TContourOrtam ortam{Kok(), QStringLiteral(LUMASCRIP_KAYIT_YARDIMCI)};
    int kod = 0;
    EXPECT_FALSE(DllKaydet(Kurulum() + kContourKutuphane2, ortam, &kod));
    // The helper reports this case with exit code 1, and no class entry is written when the rule
    // is not.
    EXPECT_EQ(kod, 1);
    EXPECT_FALSE(ContourIstemciKayitli(ortam));
}

TEST_F(ContourKayitTest, YetkisizKullaniciYetkiNedeniAlir)
{
    // Root ignores the folder's permissions, so the refusal would not happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write everywhere";
    UreticiYaz("SOFTWARE/Contour Design", Kurulum());
    DosyaYaz(Kurulum() + kContourKutuphane2, "x");
    QDir().mkpath(Kural());
    // Read and search only, so writing the rule file is refused.
    QFile::setPermissions(Kural(), QFile::ReadOwner | QFile::ExeOwner);
    const TContourOrtam ortam{Kok(), QStringLiteral(LUMASCRIP_KAYIT_YARDIMCI)};
    bool yetkiYok = false;
    EXPECT_FALSE(ContourIstemciKaydet(ortam, &yetkiYok));
    EXPECT_TRUE(yetkiYok);
    // Gives write access back so the folder is not left read-only after the test.
    QFile::setPermissions(Kural(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
