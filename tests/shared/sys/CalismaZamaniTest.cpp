/*
 * Tests how the runtime folder is chosen. With XDG_RUNTIME_DIR set, that path comes back with a
 * trailing slash. Otherwise a per-user fallback folder under a given root is created with mode
 * 0700, owned by the effective user, and found again on a second call. A parameterized suite first
 * stages an unsafe entry at the fallback path and expects THata; cases that cannot be staged here
 * are skipped.
 */
#include <platform/runtime/CalismaZamani.h>
#include <shared/core/Hata.h>
#include <tests/support/GeciciOrtam.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

class CalismaZamaniTest : public GeciciOrtamTest {};

TEST_F(CalismaZamaniTest, XdgDiziniKullanilir)
{
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Ortam.Yol(QStringLiteral("run"))));
    // The result carries a trailing slash, so root plus "run" is expected as root plus "run/".
    EXPECT_EQ(CalismaZamaniDizini(), Ortam.Yol(QStringLiteral("run/")));
}

TEST_F(CalismaZamaniTest, YedekDizinKullaniciyaOzel)
{
    const QString beklenen = Ortam.Yol(QStringLiteral("lumascrip-%1/").arg(::geteuid()));
    EXPECT_EQ(YedekCalismaDizini(Ortam.Kok()), beklenen);
    EXPECT_EQ(YedekCalismaDizini(Ortam.Kok()), beklenen); // a second start finds it as made
    struct stat bilgi {};
    ASSERT_EQ(::stat(QFile::encodeName(beklenen).constData(), &bilgi), 0);
    // Masking with 07777 keeps the setuid, setgid and sticky bits, so a 01777 folder would fail
    // here.
    EXPECT_EQ(bilgi.st_mode & 07777, 0700u);
    EXPECT_EQ(bilgi.st_uid, ::geteuid());
}

struct TGuvensizDurum {
    const char* ad;
    std::function<bool(const QByteArray& yol, const QString& kok)> hazirla; // false: cannot be staged here
};
// Each entry's name becomes the test-name suffix through the lambda passed to
// INSTANTIATE_TEST_SUITE_P.
const TGuvensizDurum kGuvensizDurumlar[] = {
    {"GrupYazabilir",
     [](const QByteArray& yol, const QString&) {
         // The mode is set by chmod after mkdir because the umask can clear bits from the mkdir
         // mode.
         return ::mkdir(yol.constData(), 0700) == 0 && ::chmod(yol.constData(), 0770) == 0;
     }},
    {"HerkesYazabilir",
     [](const QByteArray& yol, const QString&) {
         return ::mkdir(yol.constData(), 0700) == 0 && ::chmod(yol.constData(), 01777) == 0;
     }},
    {"BaskaSahip",
     [](const QByteArray& yol, const QString&) {
         // Only a privileged test run can give a folder away.
         return ::mkdir(yol.constData(), 0700) == 0 && ::geteuid() == 0 && ::chown(yol.constData(), 65534, 65534) == 0;
     }},
    {"SembolikBaglanti",
     [](const QByteArray& yol, const QString& kok) {
         // The target folder is created first so the symlink points at a real directory rather
         // than dangling.
         QDir().mkpath(kok + QStringLiteral("gercek"));
         return ::symlink(QFile::encodeName(kok + QStringLiteral("gercek")).constData(), yol.constData()) == 0;
     }},
    {"DuzDosya",
     [](const QByteArray& yol, const QString&) {
         QFile f(QFile::decodeName(yol));
         return f.open(QIODevice::WriteOnly);
     }},
};
class CalismaZamaniGuvensizTest : public GeciciOrtamTest, public ::testing::WithParamInterface<TGuvensizDurum> {};

TEST_P(CalismaZamaniGuvensizTest, Reddedilir)
{
    // This path has no trailing slash because it names the entry itself for mkdir, symlink or
    // open.
    const QByteArray yol = QFile::encodeName(Ortam.Yol(QStringLiteral("lumascrip-%1").arg(::geteuid())));
    if (!GetParam().hazirla(yol, Ortam.Kok()))
        GTEST_SKIP() << "cannot stage this case here";
    EXPECT_THROW(YedekCalismaDizini(Ortam.Kok()), THata);
}
INSTANTIATE_TEST_SUITE_P(, CalismaZamaniGuvensizTest, ::testing::ValuesIn(kGuvensizDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });
