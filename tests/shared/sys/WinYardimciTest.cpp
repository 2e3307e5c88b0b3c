/*
 * Checks WinYardimci's named locks, program launching, locale codes and URL opening, mostly across
 * real process boundaries. A separate helper program (kYardimci) is driven with subcommands such
 * as al, var, yaz and dil and answers on standard output. That lets a lock held or probed there be
 * compared with MutexVarmi and MutexOlustur in this process. Tests derived from GeciciOrtamTest
 * work in a scratch tree reached through Ortam.Yol, where lock files appear under run/. Opening of
 * files and URLs is checked against TAciciSahte, which records what would have been opened or
 * shown, while TQtAcici is tested only for its refusals.
 */
#include <shared/sys/WinYardimci.h>
#include <shared/core/ProgramKimlik.h>
#include <platform/dialogs/AciciSahte.h>
#include <platform/dialogs/QtAcici.h>
#include <tests/support/GeciciOrtam.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/types.h>

namespace {

// Path of the helper executable, fixed at build time by a macro; every child process started in
// this file runs it.
const QString kYardimci = QStringLiteral(LUMASCRIP_KILIT_YARDIMCI);
// Upper bound for each wait on a child: long enough for slow machines, yet a hung helper still
// ends the test.
constexpr int kUzunBeklemeMs = 20000;

// A helper process that holds a lock until it is killed.
class TKilitSahibi {
public:
    // Starts 'al <ad>' without waiting; the child's answer is read later by Yanit, so construction
    // never blocks.
    explicit TKilitSahibi(const QString& ad)
    {
        FSurec.setProgram(kYardimci);
        FSurec.setArguments({QStringLiteral("al"), ad});
        FSurec.start();
    }
    // Killing on destruction means a failed assertion never leaves a lock holder running into
    // later tests.
    ~TKilitSahibi() { Oldur(); }

    // "ALINDI" or "RED"; empty when the child said nothing in time.
    QString Yanit()
    {
        // Polls in 100 ms steps until a full line is buffered, the deadline passes or the child
        // has exited, whichever comes first.
        QDeadlineTimer son(kUzunBeklemeMs);
        while (!FSurec.canReadLine() && !son.hasExpired() && FSurec.state() != QProcess::NotRunning)
            FSurec.waitForReadyRead(100);
        // A child that exits right after printing can end the loop before its output was read, so
        // one more short wait drains what is left in the pipe. If there is still nothing, readLine
        // gives an empty array and the answer is an empty string.
        if (!FSurec.canReadLine())
            FSurec.waitForReadyRead(100);
        return QString::fromUtf8(FSurec.readLine()).trimmed();
    }
    void Oldur()
    {
        // Skipped for a child that already ended, such as a refused holder that exited with code
        // 3.
        if (FSurec.state() != QProcess::NotRunning) {
            FSurec.kill(); // no orderly release: the kernel must drop the lock by itself
            FSurec.waitForFinished(kUzunBeklemeMs);
        }
    }
    // Waits for the child to end before reading the code; for a refused lock the tests expect 3.
    int CikisKodu()
    {
        FSurec.waitForFinished(kUzunBeklemeMs);
        return FSurec.exitCode();
    }

private:
    QProcess FSurec;
};

// Runs the helper to completion with the given environment and returns its trimmed standard
// output, e.g. VAR or YOK for the var subcommand. A timeout is recorded as a test failure, but
// whatever output exists is still returned.
QString YardimciCalistir(const QStringList& argumanlar,
                         const QProcessEnvironment& ortam = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(ortam);
    p.start(kYardimci, argumanlar);
    EXPECT_TRUE(p.waitForFinished(kUzunBeklemeMs));
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Signal 0 only checks existence: success, or any error other than ESRCH such as EPERM, counts as
// alive.
bool SurecYasiyor(qint64 pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// Polls every 20 ms until the child has written its PID. Returns 0 if nothing appeared within
// kUzunBeklemeMs, which the callers' ASSERT_GT turns into a failure.
qint64 PidBekle(const QString& dosya)
{
    QDeadlineTimer son(kUzunBeklemeMs);
    while (!son.hasExpired()) {
        const QByteArray icerik = DosyaOku(dosya).trimmed();
        if (!icerik.isEmpty())
            return icerik.toLongLong();
        QThread::msleep(20);
    }
    return 0;
}

} // namespace

class MutexTest : public GeciciOrtamTest {};

// An unheld name reads as absent.
TEST_F(MutexTest, BilinmeyenAdYok)
{
    EXPECT_FALSE(MutexVarmi(QStringLiteral("HicKimseninKilidi")));
    // Asking leaves no lock file behind.
    EXPECT_FALSE(QFileInfo::exists(Ortam.Yol(QStringLiteral("run/HicKimseninKilidi.lock"))));
}

// Follows a cross-process lock through its whole life. A child holds it; probes here see it
// without taking it; a second child is refused. The kernel releases it when the holder is
// SIGKILLed, then this process takes it and others are refused.
TEST_F(MutexTest, EngineKilidiBaskaSurecteGorunurVeCokmeIleKalkar)
{
    auto sahip = std::make_unique<TKilitSahibi>(kEngineKilitAdi);
    ASSERT_EQ(sahip->Yanit(), QStringLiteral("ALINDI"));
    EXPECT_TRUE(QFileInfo::exists(Ortam.Yol(QStringLiteral("run/") + kEngineKilitAdi + QStringLiteral(".lock"))));

    EXPECT_TRUE(MutexVarmi(kEngineKilitAdi));
    // Probing twice must not have taken it: the holder still holds it and a third process is refused.
    EXPECT_TRUE(MutexVarmi(kEngineKilitAdi));
    TKilitSahibi ikinci(kEngineKilitAdi);
    EXPECT_EQ(ikinci.Yanit(), QStringLiteral("RED"));
    EXPECT_EQ(ikinci.CikisKodu(), 3);
    EXPECT_FALSE(MutexOlustur(kEngineKilitAdi));

    // The wait inside Oldur makes sure the holder is gone before the next probe, so the release
    // being checked comes from the kernel, not from an orderly unlock.
    sahip->Oldur();
    sahip.reset();
    EXPECT_FALSE(MutexVarmi(kEngineKilitAdi));
    EXPECT_TRUE(MutexOlustur(kEngineKilitAdi));
    EXPECT_TRUE(MutexVarmi(kEngineKilitAdi));
    EXPECT_FALSE(MutexOlustur(kEngineKilitAdi)); // a second creation in one process finds it taken
    // Now this process is the holder; another process sees it and cannot take it.
    EXPECT_EQ(YardimciCalistir({QStringLiteral("var"), kEngineKilitAdi}), QStringLiteral("VAR"));
    TKilitSahibi ucuncu(kEngineKilitAdi);
    EXPECT_EQ(ucuncu.Yanit(), QStringLiteral("RED"));
}

// The var subcommand answers YOK before and VAR while the lock is held, and its earlier probe did
// not keep the later holder from taking it.
TEST_F(MutexTest, ProbeBaskaSurecteKilidiAlmaz)
{
    const QString ad = QStringLiteral("ProbeAdi");
    EXPECT_EQ(YardimciCalistir({QStringLiteral("var"), ad}), QStringLiteral("YOK"));
    TKilitSahibi sahip(ad);
    EXPECT_EQ(sahip.Yanit(), QStringLiteral("ALINDI"));
    EXPECT_EQ(YardimciCalistir({QStringLiteral("var"), ad}), QStringLiteral("VAR"));
}

struct TAdDurum {
    const char* ad;
    const char* kilitAdi;
};
// Each name is either empty or would resolve to a path outside run/ or to a directory entry rather
// than a file name.
const TAdDurum kGecersizAdlar[] = {
    {"Bos", ""}, {"UstDizin", "../disari"}, {"AltDizin", "a/b"}, {"Nokta", "."}, {"IkiNokta", ".."},
};
class MutexAdTest : public GeciciOrtamTest, public ::testing::WithParamInterface<TAdDurum> {};

TEST_P(MutexAdTest, GecersizAdReddedilir)
{
    const QString ad = QString::fromUtf8(GetParam().kilitAdi);
    EXPECT_FALSE(MutexOlustur(ad));
    EXPECT_FALSE(MutexVarmi(ad));
    // '../disari' joined under run/ would land as disari.lock beside it, so this file's absence
    // shows the name never became a path.
    EXPECT_FALSE(QFileInfo::exists(Ortam.Yol(QStringLiteral("disari.lock"))));
    // run/ must stay empty: a refused name leaves no entry of any kind behind.
    EXPECT_TRUE(QDir(Ortam.Yol(QStringLiteral("run"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}
// The ad field names each instance, so a failure shows as e.g. GecersizAdReddedilir/UstDizin.
INSTANTIATE_TEST_SUITE_P(, MutexAdTest, ::testing::ValuesIn(kGecersizAdlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(MutexTest, GuvensizCalismaDiziniKilitVermez)
{
    // The lock file must not be planted through a symbolic link.
    const QString hedef = Ortam.Yol(QStringLiteral("baska.lock"));
    // A real file outside run/ is the link's target, so a creation that followed the link would
    // find an existing file.
    DosyaYaz(hedef, "x");
    ASSERT_TRUE(QFile::link(hedef, Ortam.Yol(QStringLiteral("run/Baglanti.lock"))));
    EXPECT_FALSE(MutexOlustur(QStringLiteral("Baglanti")));
}

class ProgramCalistirTest : public GeciciOrtamTest {};

// With the wait flag false, ProgramCalistir must return true as soon as the child starts, long
// before its 30 s sleep or the 30000 ms limit.
TEST_F(ProgramCalistirTest, BeklemedenBaslayincaDoner)
{
    const QString pidDosya = Ortam.Yol(QStringLiteral("pid"));
    // sh -c receives pidDosya as $0; echo $$ writes the shell's PID and exec sleep keeps that same
    // PID, so the file names the very process ProgramCalistir started.
    ASSERT_TRUE(ProgramCalistir(QStringLiteral("sh"),
                                {QStringLiteral("-c"), QStringLiteral("echo $$ > \"$0\"; exec sleep 30"), pidDosya}, 1,
                                30000, false));
    const qint64 pid = PidBekle(pidDosya);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(SurecYasiyor(pid)); // still running: nobody waited for it
    ::kill(static_cast<pid_t>(pid), SIGKILL);
}

// With waiting on and a 1000 ms limit against a 30 s sleep, the call must give up, return false
// and end the child.
TEST_F(ProgramCalistirTest, ZamanAsimindaCocukOldurulur)
{
    const QString pidDosya = Ortam.Yol(QStringLiteral("pid"));
    int kod = 12345;
    EXPECT_FALSE(ProgramCalistir(QStringLiteral("sh"),
                                 {QStringLiteral("-c"), QStringLiteral("echo $$ > \"$0\"; exec sleep 30"), pidDosya}, 1,
                                 1000, true, &kod));
    EXPECT_EQ(kod, 12345); // nothing reported for a child that did not end
    const qint64 pid = PidBekle(pidDosya);
    ASSERT_GT(pid, 0);
    // Checked right after the call returns, so the child must already be ended and reaped: kill
    // with signal 0 still succeeds on an unreaped zombie.
    EXPECT_FALSE(SurecYasiyor(pid));
}

struct TYokDurum {
    const char* ad;
    bool bekle;
};
// Each missing-program case runs in both launch modes, without and with waiting.
const TYokDurum kYokDurumlar[] = {{"Beklemeden", false}, {"Bekleyerek", true}};
class ProgramYokTest : public ::testing::TestWithParam<TYokDurum> {};

TEST_P(ProgramYokTest, OlmayanProgramBasarisiz)
{
    int kod = 12345;
    EXPECT_FALSE(
        ProgramCalistir(QStringLiteral("/nonexistent/lumascrip-yok"), {}, 1, 0xFFFFFFFF, GetParam().bekle, &kod));
    EXPECT_FALSE(ProgramCalistir(QStringLiteral("lumascrip-olmayan-program"), {}, 1, 0xFFFFFFFF, GetParam().bekle));
    EXPECT_FALSE(ProgramCalistir(QString(), {}, 1, 0xFFFFFFFF, GetParam().bekle));
    EXPECT_EQ(kod, 12345);
}
INSTANTIATE_TEST_SUITE_P(, ProgramYokTest, ::testing::ValuesIn(kYokDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(ProgramCalistirTest, CikisKoduVeArgumanlarKabuksuz)
{
    int kod = -99;
    // sh -c 'exit 7' shows the child's own exit code comes back through the pointer when the call
    // waits.
    EXPECT_TRUE(ProgramCalistir(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 7")}, 1, 0xFFFFFFFF,
                                true, &kod));
    EXPECT_EQ(kod, 7);

    // Every argument reaches the child as written: nothing is split, expanded or run by a shell.
    const QString dosya = Ortam.Yol(QStringLiteral("argumanlar"));
    // Each argument would change meaning under a shell: the space and ';' would split and run
    // touch, $(id) and the backticks would substitute, and the empty string would vanish.
    const QStringList argumanlar = {QStringLiteral("a b; touch \"%1\"").arg(Ortam.Yol(QStringLiteral("kotu"))),
                                    QStringLiteral("$(id)"), QStringLiteral("`id`"), QStringLiteral("")};
    EXPECT_TRUE(
        ProgramCalistir(kYardimci, QStringList{QStringLiteral("yaz"), dosya} + argumanlar, 1, 10000, true, &kod));
    EXPECT_EQ(kod, 0);
    EXPECT_EQ(QString::fromUtf8(DosyaOku(dosya)), argumanlar.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // kotu could exist only if the touch inside the first argument had run.
    EXPECT_FALSE(QFileInfo::exists(Ortam.Yol(QStringLiteral("kotu"))));
}

struct TYerelDurum {
    const char* ad;
    QLocale yerel;
    const char* dil;
    const char* ulke;
    const char* hamDil; // the item as the locale gives it
};
// hamDil is the lowercase form the locale item gives; dil and ulke are the uppercase codes, three
// letters for Konkani and empty for the C locale.
const TYerelDurum kYerelDurumlar[] = {
    {"Turkce", QLocale(QLocale::Turkish, QLocale::Turkey), "TR", "TR", "tr"},
    {"Azerice", QLocale(QLocale::Azerbaijani, QLocale::Azerbaijan), "AZ", "AZ", "az"},
    {"IngilizceHindistan", QLocale(QLocale::English, QLocale::India), "EN", "IN", "en"},
    {"Konkani", QLocale(QLocale::Konkani, QLocale::India), "KOK", "IN", "kok"},
    {"AlmancaAlmanya", QLocale(QLocale::German, QLocale::Germany), "DE", "DE", "de"},
    {"C", QLocale::c(), "", "", ""},
};
class YerelAyarTest : public ::testing::TestWithParam<TYerelDurum> {};

TEST_P(YerelAyarTest, Kodlar)
{
    const TYerelDurum& d = GetParam();
    EXPECT_EQ(SistemDilKodGetir(d.yerel), QString::fromUtf8(d.dil));
    EXPECT_EQ(SistemUlkeKodGetir(d.yerel), QString::fromUtf8(d.ulke));
    EXPECT_EQ(YerelAyarBilgiGetir(d.yerel, kYerelDilIso639), QString::fromUtf8(d.hamDil));
    // An item code the function does not handle yields an empty string rather than a value.
    EXPECT_TRUE(YerelAyarBilgiGetir(d.yerel, 0x1234).isEmpty());
}
INSTANTIATE_TEST_SUITE_P(, YerelAyarTest, ::testing::ValuesIn(kYerelDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TOrtamDilDurum {
    const char* ad;
    const char* lcAll;
    const char* lang;
    const char* beklenen;
};
// LcAllOnce sets the two variables to different languages, and the expected AZ AZ shows LC_ALL
// wins over LANG.
const TOrtamDilDurum kOrtamDilDurumlar[] = {
    {"LangTurkce", nullptr, "tr_TR.UTF-8", "TR TR"},
    {"LcAllOnce", "az_AZ.UTF-8", "en_US.UTF-8", "AZ AZ"},
    {"IngilizceHindistan", nullptr, "en_IN.UTF-8", "EN IN"},
    {"CYereli", "C", nullptr, ""},
};
class OrtamDilTest : public ::testing::TestWithParam<TOrtamDilDurum> {};

// The real process locale, as a program started with these settings sees it.
TEST_P(OrtamDilTest, SurecYereli)
{
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    // Every locale variable inherited from the test's own environment is removed first, so only
    // the case's values decide the child's locale.
    for (const char* ad : {"LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANG", "LANGUAGE"})
        ortam.remove(QString::fromLatin1(ad));
    if (GetParam().lcAll)
        ortam.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(GetParam().lcAll));
    if (GetParam().lang)
        ortam.insert(QStringLiteral("LANG"), QString::fromLatin1(GetParam().lang));
    // The dil subcommand prints the language and country codes separated by a space, or nothing
    // for the C locale.
    EXPECT_EQ(YardimciCalistir({QStringLiteral("dil")}, ortam), QString::fromLatin1(GetParam().beklenen));
}
INSTANTIATE_TEST_SUITE_P(, OrtamDilTest, ::testing::ValuesIn(kOrtamDilDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(SistemDilKodTest, IkiUcBuyukHarfYaDaBos)
{
    const QString kod = SistemDilKodGetir();
    if (kod.isEmpty())
        return; // the C locale names no language
    // Otherwise the code is two or three ASCII capitals, as in TR or KOK.
    EXPECT_GE(kod.size(), 2);
    EXPECT_LE(kod.size(), 3);
    for (QChar c : kod)
        EXPECT_TRUE(c >= QLatin1Char('A') && c <= QLatin1Char('Z')) << kod.toStdString();
}

struct TAcDurum {
    const char* ad;
    const char* girdi;
    const char* acilan; // empty: refused, nothing opened
};
// Local paths and file, http and https URLs are opened, a local path becoming a file URL with its
// space kept. Every other scheme, and empty input, opens nothing.
const TAcDurum kAcDurumlar[] = {
    {"YerelYol", "/tmp/Belge 1.pdf", "file:///tmp/Belge 1.pdf"},
    {"Https", "https://example.org/a?b=1", "https://example.org/a?b=1"},
    {"Http", "http://example.org/", "http://example.org/"},
    {"DosyaAdresi", "file:///tmp/x.txt", "file:///tmp/x.txt"},
    {"Javascript", "javascript:alert(1)", ""},
    {"Smb", "smb://sunucu/pay", ""},
    {"Ftp", "ftp://sunucu/dosya", ""},
    {"Bos", "", ""},
};
class DosyaCalistirTest : public ::testing::TestWithParam<TAcDurum> {};

TEST_P(DosyaCalistirTest, SemaDenetimi)
{
    // TAciciSahte records each URL in Acilan instead of opening it.
    TAciciSahte acici;
    DosyaCalistir(acici, QString::fromUtf8(GetParam().girdi));
    const QString beklenen = QString::fromUtf8(GetParam().acilan);
    if (beklenen.isEmpty()) {
        EXPECT_TRUE(acici.Acilan.isEmpty());
    } else {
        // An accepted input is opened exactly once.
        ASSERT_EQ(acici.Acilan.size(), 1);
        EXPECT_EQ(acici.Acilan.first(), QUrl(beklenen));
    }
}
INSTANTIATE_TEST_SUITE_P(, DosyaCalistirTest, ::testing::ValuesIn(kAcDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(DosyaCalistirGoreliTest, GoreliYolTamYolOlur)
{
    TAciciSahte acici;
    // A relative path is resolved against the current directory before becoming a file URL.
    DosyaCalistir(acici, QStringLiteral("alt/belge.txt"));
    ASSERT_EQ(acici.Acilan.size(), 1);
    EXPECT_EQ(acici.Acilan.first(),
              QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("alt/belge.txt"))));
}

TEST(DosyaKonumAcTest, DosyaYoneticisiYoksaKlasorAcilir)
{
    TAciciSahte acici;
    // The comma and space in the name check that the path reaches the opener whole.
    DosyaKonumAc(acici, QStringLiteral("/tmp/cikti/Metin, son.pdf"));
    EXPECT_EQ(acici.Gosterilen, QStringList{QStringLiteral("/tmp/cikti/Metin, son.pdf")});
    EXPECT_TRUE(acici.Acilan.isEmpty());

    // KonumBasarili false makes the fake report that no file manager showed the file. DosyaKonumAc
    // then falls back to opening the containing folder as a file URL.
    TAciciSahte yoneticisiz;
    yoneticisiz.KonumBasarili = false;
    DosyaKonumAc(yoneticisiz, QStringLiteral("/tmp/cikti/Metin, son.pdf"));
    ASSERT_EQ(yoneticisiz.Acilan.size(), 1);
    EXPECT_EQ(yoneticisiz.Acilan.first(), QUrl::fromLocalFile(QStringLiteral("/tmp/cikti")));
}

// TQtAcici itself refuses these schemes and an empty URL, apart from the checks in DosyaCalistir.
TEST(QtAciciTest, IzinsizSemaAcilmaz)
{
    TQtAcici acici;
    EXPECT_FALSE(acici.Ac(QUrl(QStringLiteral("javascript:alert(1)"))));
    EXPECT_FALSE(acici.Ac(QUrl(QStringLiteral("smb://sunucu/pay"))));
    EXPECT_FALSE(acici.Ac(QUrl()));
}

TEST(QtAciciTest, DosyaYoneticisiYanitlamazsaFalse)
{
    // A bus address nobody listens on: no window can open, and the caller falls back to the folder.
    const QByteArray eski = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/lumascrip-bus");
    TQtAcici acici;
    EXPECT_FALSE(acici.KonumGoster(QStringLiteral("/tmp/a,b.pdf")));
    if (eski.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", eski);
}
