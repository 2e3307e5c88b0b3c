/*
 * Runs the built studio as child processes and checks it only from outside: the order of the lines
 * in its log files, the files it writes into the test's data folder, its local socket FMTAnaEkran
 * and its exit codes. A second start is expected to pass either a file or a bring-forward request
 * to the first one over that socket, then exit. The parameterised suite at the end calls the
 * argument preparation and the second-start message functions directly, with no process.
 */
#include "StudioTestOrtam.h"

#include <platform/localsocket/YerelSoket.h>
#include <studio/StudioProgram.h>
#include <tests/shared/imports/ArsivOlustur.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

// The exact log lines of a start with logging on, up to the shown window. Tests compare the list
// whole, after ProgramSatirlari has dropped the lines that depend on timing.
const QStringList kBaslangicSatirlari = {
    // Said before the settings are read, kept until they have turned logging on.
    QStringLiteral("================================"),
    QStringLiteral("Lumascrip Studio - Create"),
    QStringLiteral("Studio Create: Init"),
    QStringLiteral("Studio Create: Editor Rundown"),
    QStringLiteral("Studio Create: MOS"),
    QStringLiteral("MOS: Create"),
    QStringLiteral("MOS: Create completed"),
    QStringLiteral("Studio Create: MOS end"),
    QStringLiteral("Studio Create: Server Connection"),
    QStringLiteral("Studio Create: Last Script Load"),
    QStringLiteral("Editor Create: Controller Devices"),
    QStringLiteral("Studio Created"),
    QStringLiteral("Studio Show"),
};
// The exact close order. It is compared either as the whole tail after kBaslangicSatirlari, or as
// the last kKapanisSatirlari.size() lines when other lines may come before it.
const QStringList kKapanisSatirlari = {
    QStringLiteral("Studio Close"),
    QStringLiteral("Studio Close: Save"),
    QStringLiteral("Studio Close: MOS Rundowns Delete"),
    QStringLiteral("Studio Close: Last Script Save"),
    QStringLiteral("Studio Close: Last Script Saved"),
    QStringLiteral("Studio Closed"),
    QStringLiteral("Studio Destroy"),
    QStringLiteral("Studio Destroy.1"),
    QStringLiteral("Studio Destroy.2"),
    QStringLiteral("Studio Destroyed"),
};

// The built studio under this test's folders.
class StudioProgramTest : public StudioTest {
protected:
    void SetUp() override
    {
        StudioTest::SetUp();
        if (!StudioProgram::Var())
            GTEST_SKIP() << "LUMASCRIP_TEST_BIN does not name the built programs";
    }

    // The window's own lines; a version check that ran meanwhile (on a slow machine) adds its failure.
    QStringList ProgramSatirlari() const
    {
        QStringList satirlar = StudioGunlukSatirlari(Ortam);
        // So does a MOS port that another studio on this machine holds at the moment.
        satirlar.removeIf([](const QString& s) {
            return s.startsWith(QLatin1String("Version check")) || s.startsWith(QLatin1String("MOS: Port "));
        });
        return satirlar;
    }
    // The socket file under the test's runtime folder. Its presence is how the fresh-folder test
    // sees that the studio listens, since there is no log to read there.
    QString SoketYolu() const { return Ortam.Yol(QStringLiteral("run/FMTAnaEkran")); }
    bool SatirVar(const QString& satir)
    {
        // Re-reads every log file on each poll, because the studio appends to them while it runs,
        // and gives up after 30 seconds.
        return DonguyleBekle([&] { return StudioGunlukSatirlari(Ortam).contains(satir); }, 30000);
    }
    // Started with logging on; returns once the window has been shown.
    void AcikBaslat(StudioProgram& p, const QStringList& argumanlar = {}, const QString& dizin = {})
    {
        p.Baslat(argumanlar, dizin);
        // On failure the whole log is printed, so a start that stopped early shows its last step.
        ASSERT_TRUE(SatirVar(QStringLiteral("Studio Show"))) << StudioGunlukSatirlari(Ortam).join('\n').toStdString();
    }
    void KapatBekle(StudioProgram& p)
    {
        p.Sonlandir();
        // Bitti waits up to 30 seconds. The exit must then be normal with code 0, so a crash or a
        // hang on SIGTERM fails here.
        ASSERT_TRUE(p.Bitti());
        EXPECT_EQ(p.Surec().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.Surec().exitCode(), 0);
    }
};

TEST_F(StudioProgramTest, TazeKlasorlerdeBaslarHicbirSeyYazmazKapanistaAyarlariYazar)
{
    StudioProgram p;
    p.Baslat();
    // The wait is on the socket file and not on a log line, because without a settings file
    // logging is off and no log is written.
    ASSERT_TRUE(DonguyleBekle([&] { return QFileInfo::exists(SoketYolu()); }, 30000));
    // Logging is off in fresh folders: nothing at all is written while the studio runs.
    EXPECT_EQ(DosyaListesi(Ortam.Yol(QStringLiteral("data"))), QStringList());
    EXPECT_EQ(DosyaListesi(Ortam.Yol(QStringLiteral("cache"))), QStringList());
    // The Goster message must be accepted, which shows the socket takes connections while nothing
    // is written to disk.
    ASSERT_TRUE(YerelSoketGonder(QStringLiteral("FMTAnaEkran"), TYerelMesaj::Goster()));

    KapatBekle(p);
    // A normal close must remove the socket file, unlike the SIGKILL case further down.
    EXPECT_FALSE(QFileInfo::exists(SoketYolu()));
    const QByteArray global = DosyaOku(VeriYolu(QStringLiteral("LM Global Settings.ini")));
    const QByteArray kullanici = DosyaOku(VeriYolu(QStringLiteral("LM User Settings.ini")));
    // The user file is checked with CRLF line ends between its section and key, so its line ends
    // are part of what is expected.
    EXPECT_TRUE(global.contains("Version=3.8")) << global.toStdString();
    EXPECT_TRUE(kullanici.contains("[Main]\r\nVersion=3.8")) << kullanici.toStdString();
    for (const char* anahtar : {"[Layout]", "Prompter=1", "Story=1", "Control=1", "Message=1", "Engine=1", "CC=1",
                                "Rundown=1", "RunMos=1", "RunFtp=1", "[Spot]", "TimerText=", "Text1=", "Text10="})
        EXPECT_TRUE(kullanici.contains(anahtar)) << anahtar;
    EXPECT_TRUE(QFileInfo::exists(VeriYolu(QStringLiteral("LM Studio Settings.ini"))));
    EXPECT_TRUE(QFileInfo::exists(VeriYolu(QStringLiteral("Editor/LastText.dat"))));
}

TEST_F(StudioProgramTest, BaslangicVeKapanisSatirlariSirayla)
{
    // StudioAyarYaz writes only logging on. The bytes are kept to show that the start reads this
    // file but leaves it byte for byte unchanged, and that it is the only file under data while
    // the studio runs.
    StudioAyarYaz();
    const QByteArray ayar = DosyaOku(VeriYolu(QStringLiteral("LM Studio Settings.ini")));
    StudioProgram p;
    AcikBaslat(p);
    EXPECT_EQ(ProgramSatirlari(), kBaslangicSatirlari);
    EXPECT_EQ(DosyaListesi(Ortam.Yol(QStringLiteral("data"))),
              QStringList{QStringLiteral("Lumascrip Studio/LM Studio Settings.ini")});
    EXPECT_EQ(DosyaOku(VeriYolu(QStringLiteral("LM Studio Settings.ini"))), ayar);

    KapatBekle(p); // SIGTERM: the close order, no question
    EXPECT_EQ(ProgramSatirlari(), kBaslangicSatirlari + kKapanisSatirlari);
}

TEST_F(StudioProgramTest, HemenKapatilincaBeklemedenCikar)
{
    // An update server that takes the request and never answers.
    QTcpServer sessiz;
    ASSERT_TRUE(sessiz.listen(QHostAddress::LocalHost, 0));
    // The server is bound on loopback and accepts the connection, but the test never answers it.
    // The close order must still arrive within Bitti's 30 seconds.
    qputenv("LUMASCRIP_UPDATE_SERVER", QByteArray("http://127.0.0.1:") + QByteArray::number(sessiz.serverPort()));
    StudioAyarYaz();
    StudioProgram p;
    AcikBaslat(p);
    // Unset at once, so that later starts in this run get StudioProgram's default port 9 again.
    qunsetenv("LUMASCRIP_UPDATE_SERVER");
    KapatBekle(p);
    const QStringList satirlar = ProgramSatirlari();
    EXPECT_EQ(satirlar.mid(satirlar.size() - kKapanisSatirlari.size()), kKapanisSatirlari);
}

// SIGTERM while the document named at the start is still being converted: the studio closes in its order at once,
// the open is given up, and the script the editor held is the last script kept.
TEST_F(StudioProgramTest, AcilirkenKapatilincaAcmayiBirakir)
{
    StudioAyarYaz();
    const QString pdf = Ortam.Yol(QStringLiteral("home/bulten.pdf"));
    QDir().mkpath(QFileInfo(pdf).absolutePath());
    // Long enough that its conversion outlasts the window's start on any machine.
    QStringList sayfa;
    for (int i = 1; i <= 30; ++i)
        sayfa << QStringLiteral("Bulletin line %1: the council met on Tuesday evening.").arg(i);
    // Passes 1500 copies of the 30-line text to PdfYaz, so the conversion is still running when
    // SIGTERM comes.
    PdfYaz(pdf, QStringList(1500, sayfa.join(QLatin1Char('\n'))));
    StudioProgram p;
    AcikBaslat(p, {pdf});
    KapatBekle(p);
    const QByteArray son = DosyaOku(VeriYolu(QStringLiteral("Editor/LastText.dat")));
    // The kept script must still hold the text the editor had before the open, and no line of the
    // bulletin, so nothing of the half-converted document reached it.
    EXPECT_TRUE(son.contains("Lumascrip Studio")) << son.left(400).toStdString();
    EXPECT_FALSE(son.contains("Bulletin"));
    const QStringList satirlar = ProgramSatirlari();
    // The open is logged with the path exactly as it was given on the command line.
    EXPECT_TRUE(satirlar.contains(QStringLiteral("Studio Open: ") + pdf));
    EXPECT_EQ(satirlar.mid(satirlar.size() - kKapanisSatirlari.size()), kKapanisSatirlari);
}

TEST_F(StudioProgramTest, IkinciBaslatmaDosyayiIlkineVerirVeCikar)
{
    StudioAyarYaz();
    StudioProgram birinci;
    AcikBaslat(birinci);

    const QString dizin = Ortam.Yol(QStringLiteral("home/scripts"));
    // A real script with a UTF-8 byte order mark; y.lumascrip is never created, and only the first
    // argument is meant to count.
    const QString dosya = DosyaYaz(dizin + QStringLiteral("/x.lumascrip"), "\xEF\xBB\xBF<html><h1>X</h1></html>");
    StudioProgram ikinci;
    // Both names are relative to dizin, which becomes the second process's working folder.
    ikinci.Baslat({QStringLiteral("./x.lumascrip"), QStringLiteral("./y.lumascrip")}, dizin);
    ASSERT_TRUE(ikinci.Bitti());
    EXPECT_EQ(ikinci.Surec().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ikinci.Surec().exitCode(), 0);
    // The first studio logs the absolute path, so the second start resolved the relative name
    // itself before handing it over.
    EXPECT_TRUE(SatirVar(QStringLiteral("Studio Open: ") + QFileInfo(dosya).absoluteFilePath()));
    EXPECT_EQ(birinci.Surec().state(), QProcess::Running);

    // Without an argument, and with a relative one that names no file, the first only comes forward.
    for (const QStringList& argumanlar : {QStringList{}, QStringList{QStringLiteral("yok.lumascrip")}}) {
        StudioProgram ucuncu;
        ucuncu.Baslat(argumanlar, dizin);
        ASSERT_TRUE(ucuncu.Bitti());
        EXPECT_EQ(ucuncu.Surec().exitCode(), 0);
    }
    // The two starts of the loop, one with no argument and one with a missing relative file, each
    // bring the first forward once.
    ASSERT_TRUE(DonguyleBekle(
        [&] {
            return StudioGunlukSatirlari(Ortam).count(QStringLiteral("Studio: brought forward by a second start")) == 2;
        },
        30000));
    // Exactly one hand-over: the missing relative file must not have been sent as a file.
    EXPECT_EQ(StudioGunlukSatirlari(Ortam).filter(QStringLiteral("handed over")).size(), 1);
    KapatBekle(birinci);
}

TEST_F(StudioProgramTest, SatirSonuTasiyanAdIlkineBaskaAdOlarakGitmez)
{
    StudioAyarYaz();
    StudioProgram birinci;
    AcikBaslat(birinci);

    // The name with a line break, and the file its line break would have turned it into.
    const QString dizin = Ortam.Yol(QStringLiteral("home/scripts"));
    // The file name holds a real newline character.
    const QString kirik = DosyaYaz(dizin + QStringLiteral("/a\nb.lumascrip"), "<html><h1>Broken</h1></html>");
    const QString baska = DosyaYaz(dizin + QStringLiteral("/a b.lumascrip"), "<html><h1>Other</h1></html>");
    StudioProgram ikinci;
    ikinci.Baslat({kirik}, dizin);
    ASSERT_TRUE(ikinci.Bitti());
    // Exit code 2 rather than 0 is expected for such a name, yet the first still comes forward and
    // neither file may be opened.
    EXPECT_EQ(ikinci.Surec().exitCode(), 2);
    ASSERT_TRUE(SatirVar(QStringLiteral("Studio: brought forward by a second start")));
    EXPECT_TRUE(StudioGunlukSatirlari(Ortam).filter(QStringLiteral("Studio Open")).isEmpty())
        << StudioGunlukSatirlari(Ortam).join('\n').toStdString() << baska.toStdString();
    EXPECT_EQ(birinci.Surec().state(), QProcess::Running);
    KapatBekle(birinci);
}

TEST_F(StudioProgramTest, MotorBildirimleriIsleyicisineUlasirVeYazilir)
{
    StudioAyarYaz();
    StudioProgram p;
    AcikBaslat(p);
    // Three notices are sent in this order. The filter below requires each of them once, in the
    // same order.
    for (quint32 kod : {10u, 20u, 11u})
        ASSERT_TRUE(YerelSoketGonder(QStringLiteral("FMTAnaEkran"), TYerelMesaj::Bildirim(kod, 0)));
    ASSERT_TRUE(SatirVar(QStringLiteral("Studio Notice: 11 0")));
    EXPECT_EQ(StudioGunlukSatirlari(Ortam).filter(QStringLiteral("Studio Notice:")),
              (QStringList{QStringLiteral("Studio Notice: 10 0"), QStringLiteral("Studio Notice: 20 0"),
                           QStringLiteral("Studio Notice: 11 0")}));
    KapatBekle(p);
}

TEST_F(StudioProgramTest, OldurulenStudyonunSoketiYenisiyleDegisir)
{
    StudioAyarYaz();
    StudioProgram birinci;
    AcikBaslat(birinci);
    // SIGKILL skips the close steps, so the socket file stays behind.
    birinci.Oldur(); // leaves its socket file behind
    ASSERT_TRUE(QFileInfo::exists(SoketYolu()));

    // The first studio's log is removed so that AcikBaslat's wait for Studio Show sees the second
    // studio's line and not the old one.
    QDir(Ortam.Yol(QStringLiteral("cache/Lumascrip Studio/Logs/Studio"))).removeRecursively();
    StudioProgram ikinci;
    AcikBaslat(ikinci); // not taken for a running studio: it starts and listens itself
    EXPECT_EQ(ikinci.Surec().state(), QProcess::Running);
    // The notice reaching the second studio shows that it now owns the socket name.
    ASSERT_TRUE(YerelSoketGonder(QStringLiteral("FMTAnaEkran"), TYerelMesaj::Bildirim(20, 0)));
    EXPECT_TRUE(SatirVar(QStringLiteral("Studio Notice: 20 0")));
    KapatBekle(ikinci);
}

// ---- The command line ----

struct TArgumanDurum {
    // The case's name: PrintTo prints it instead of raw bytes, and the generator below uses it as
    // the test name.
    const char* ad;
    friend void PrintTo(const TArgumanDurum& d, std::ostream* os) { *os << d.ad; }
    QStringList ham;
    // Whether x.lumascrip is created in the working folder before the call.
    bool dosyaVar;
    TYerelMesaj::TTur tur;
    QString yol; // relative to the working folder
};

class StudioArgumanTest : public StudioTest, public ::testing::WithParamInterface<TArgumanDurum> {};

TEST_P(StudioArgumanTest, IkinciBaslatmaMesaji)
{
    const TArgumanDurum& d = GetParam();
    const QString calisma = Ortam.Yol(QStringLiteral("home/w"));
    QDir().mkpath(calisma);
    if (d.dosyaVar)
        DosyaYaz(calisma + QStringLiteral("/x.lumascrip"), "x");
    QStringList ham = d.ham;
    // %ABS% becomes the absolute working folder, for the absolute-path case.
    for (QString& a : ham)
        a.replace(QStringLiteral("%ABS%"), calisma);
    // Relative arguments are prepared against calisma; the message is then chosen from both the
    // raw and the prepared lists.
    const QStringList hazir = ArgumanlariHazirla(ham, calisma);
    const TYerelMesaj m = IkinciBaslatmaMesaji(ham, hazir);
    EXPECT_EQ(m.Tur, d.tur);
    if (d.tur == TYerelMesaj::TTur::Ac) {
        // The expected path is cleaned, so ../w/x.lumascrip from the folder w gives the same
        // .../w/x.lumascrip as ./x.lumascrip does.
        EXPECT_EQ(m.Yol, QDir::cleanPath(calisma + QLatin1Char('/') + d.yol));
    }
}

// A relative name that names no file only shows the studio, while an absolute one is sent as an
// open even when the file is missing; with two names, only the first counts.
const TArgumanDurum kArgumanlar[] = {
    {"Yok", {}, false, TYerelMesaj::TTur::Goster, {}},
    {"GoreliVar", {"./x.lumascrip"}, true, TYerelMesaj::TTur::Ac, "x.lumascrip"},
    {"GoreliAltKlasor", {"../w/x.lumascrip"}, true, TYerelMesaj::TTur::Ac, "x.lumascrip"},
    {"GoreliYok", {"x.lumascrip"}, false, TYerelMesaj::TTur::Goster, {}},
    {"MutlakYok", {"%ABS%/x.lumascrip"}, false, TYerelMesaj::TTur::Ac, "x.lumascrip"},
    {"YalnizIlki", {"x.lumascrip", "y.lumascrip"}, true, TYerelMesaj::TTur::Ac, "x.lumascrip"},
};
// Empty prefix; each instance is named from ad, as in IkinciBaslatmaMesaji/GoreliVar.
INSTANTIATE_TEST_SUITE_P(, StudioArgumanTest, ::testing::ValuesIn(kArgumanlar),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace
