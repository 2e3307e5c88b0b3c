#include "EngineTestOrtam.h"

#include <engine/Bildirim.h>

#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString EngineYolu()
{
    return qEnvironmentVariable("LUMASCRIP_TEST_BIN") + QStringLiteral("/LumascripEngine");
}

// The built program on the offscreen platform, with this test's folders.
class EngineProgramTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (qEnvironmentVariableIsEmpty("LUMASCRIP_TEST_BIN") || !QFileInfo(EngineYolu()).isExecutable())
            GTEST_SKIP() << "LUMASCRIP_TEST_BIN does not name the built programs";
        // A free port of its own, so parallel tests never meet on the default one.
        QTcpServer bos;
        ASSERT_TRUE(bos.listen(QHostAddress::LocalHost, 0));
        Port = bos.serverPort();
        const QByteArray port = QByteArray::number(Port);
        bos.close();
        DosyaYaz(Ortam.Yol(QStringLiteral("data/Lumascrip Studio/LM Engine Settings.ini")),
                 "[Network]\r\nNetPort=" + port + "\r\n");
    }
    void TearDown() override
    {
        for (QProcess* p : {&Birinci, &Ikinci}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(kUzunBeklemeMs);
            }
        }
        EngineTest::TearDown();
    }
    // ForwardedOutputChannel keeps standard error for the test to read.
    void Calistir(QProcess& p, QProcess::ProcessChannelMode kanal = QProcess::ForwardedErrorChannel)
    {
        QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
        ortam.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(ortam);
        p.setProcessChannelMode(kanal);
        p.start(EngineYolu(), {});
        ASSERT_TRUE(p.waitForStarted(kUzunBeklemeMs));
    }

    // A peer of the running program on its command port, once it listens.
    void Baglan(QTcpSocket& s)
    {
        ASSERT_TRUE(DonguyleBekle([this] { return Bildirimler.contains(kBildirimSunucuDinliyor); }, 30000));
        s.connectToHost(QHostAddress::LocalHost, Port);
        ASSERT_TRUE(DonguyleBekle([&] { return s.state() == QAbstractSocket::ConnectedState; }, 30000));
    }
    // The next frame the peer receives, waiting as long as a loaded machine needs.
    QByteArray Frame(QTcpSocket& s, QByteArray& alinan)
    {
        DonguyleBekle(
            [&] {
                alinan += s.readAll();
                return alinan.contains("</lumascrip>\r\n");
            },
            30000);
        const qsizetype son = alinan.indexOf("</lumascrip>\r\n");
        if (son < 0)
            return {};
        const QByteArray cerceve = alinan.left(son + 14);
        alinan.remove(0, son + 14);
        return cerceve;
    }

    quint16 Port = 0;
    QProcess Birinci;
    QProcess Ikinci;
};

TEST_F(EngineProgramTest, IkinciBaslatmaCikarSigtermDuzenliKapatir)
{
    Calistir(Birinci);
    ASSERT_TRUE(DonguyleBekle([this] { return Bildirimler.contains(kBildirimFormOlustu); }, 30000));
    EXPECT_TRUE(QFileInfo::exists(Ortam.Yol(QStringLiteral("run/") + kEngineSoketAdi)));

    Calistir(Ikinci);
    ASSERT_TRUE(DonguyleBekle([this] { return Ikinci.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(Ikinci.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Ikinci.exitCode(), 0);
    EXPECT_EQ(Birinci.state(), QProcess::Running);
    // The command server is listening before the form is complete; no second window.
    EXPECT_EQ(Bildirimler, (QList<quint32>{kBildirimSunucuDinliyor, kBildirimFormOlustu}));

    Birinci.terminate(); // SIGTERM: closes without the question
    ASSERT_TRUE(DonguyleBekle([this] { return Birinci.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(Birinci.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Birinci.exitCode(), 0);
    ASSERT_TRUE(DonguyleBekle([this] { return Bildirimler.size() == 3; }));
    EXPECT_EQ(Bildirimler, (QList<quint32>{kBildirimSunucuDinliyor, kBildirimFormOlustu, kBildirimKapaniyor}));
    EXPECT_FALSE(QFileInfo::exists(Ortam.Yol(QStringLiteral("run/") + kEngineSoketAdi)));
    EXPECT_TRUE(QFileInfo::exists(Ortam.Yol(QStringLiteral("data/Lumascrip Studio/LM Engine Settings.ini"))));
}

TEST_F(EngineProgramTest, CokmusMotorunSoketiTemizlenir)
{
    Calistir(Birinci);
    ASSERT_TRUE(DonguyleBekle([this] { return Bildirimler.contains(kBildirimFormOlustu); }, 30000));
    Birinci.kill(); // leaves its socket file behind
    ASSERT_TRUE(Birinci.waitForFinished(kUzunBeklemeMs));
    EXPECT_TRUE(QFileInfo::exists(Ortam.Yol(QStringLiteral("run/") + kEngineSoketAdi)));

    Bildirimler.clear();
    Calistir(Ikinci);
    ASSERT_TRUE(DonguyleBekle([this] { return Bildirimler.contains(kBildirimFormOlustu); }, 30000));
    EXPECT_EQ(Ikinci.state(), QProcess::Running);
    EXPECT_TRUE(YerelSoketGonder(kEngineSoketAdi, TYerelMesaj::Goster()));
    Ikinci.terminate();
    ASSERT_TRUE(DonguyleBekle([this] { return Ikinci.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(Ikinci.exitCode(), 0);
}

// A FIFO where the settings file belongs: the engine starts on its defaults without waiting for a writer, says
// why, closes on SIGTERM and leaves the FIFO alone.
TEST_F(EngineProgramTest, AyarDosyasiFifoIseVarsayilanlarla)
{
    const QString yol = Ortam.Yol(QStringLiteral("data/Lumascrip Studio/LM Engine Settings.ini"));
    ASSERT_TRUE(QFile::remove(yol));
    ASSERT_EQ(::mkfifo(QFile::encodeName(yol).constData(), 0600), 0);
    Calistir(Birinci, QProcess::ForwardedOutputChannel);
    ASSERT_TRUE(DonguyleBekle([this] { return Bildirimler.contains(kBildirimFormOlustu); }, 30000));
    Birinci.terminate();
    ASSERT_TRUE(DonguyleBekle([this] { return Birinci.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(Birinci.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Birinci.exitCode(), 0);
    const QString hata = QString::fromLocal8Bit(Birinci.readAllStandardError());
    EXPECT_TRUE(hata.contains(QStringLiteral("not a regular file"))) << hata.toStdString();
    struct stat bilgi {};
    ASSERT_EQ(::stat(QFile::encodeName(yol).constData(), &bilgi), 0);
    EXPECT_TRUE(S_ISFIFO(bilgi.st_mode));
}

// Values the engine cannot take as written are said, each with what it takes instead; a section written twice
// is read from both copies (the later wins) and saved back once.
TEST_F(EngineProgramTest, AyarDegerleriSoylenirBolumBirKezYazilir)
{
    const QString yol = Ortam.Yol(QStringLiteral("data/Lumascrip Studio/LM Engine Settings.ini"));
    const QByteArray ag = DosyaOku(yol); // this test's own port
    DosyaYaz(yol, ag + "[Prompt]\r\nPointerArrowPos=10\r\nPointerType=bir\r\nPointerBarAlpha=150\r\n"
                       "DisplayRes=99999x5\r\nLogging=0\r\n[Network]\r\nNetActive=evet\r\n"
                       "[prompt]\r\nPointerArrowPos=75\r\nPointerArrowColor=kirmizi\r\n");
    Calistir(Birinci, QProcess::ForwardedOutputChannel);
    ASSERT_TRUE(DonguyleBekle([this] { return Bildirimler.contains(kBildirimFormOlustu); }, 30000));
    Birinci.terminate();
    ASSERT_TRUE(DonguyleBekle([this] { return Birinci.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(Birinci.exitCode(), 0);
    const QString hata = QString::fromLocal8Bit(Birinci.readAllStandardError());
    for (const char* satir : {
             "Settings: Prompt/PointerType = \"bir\" cannot be used; 0 applies.",
             "Settings: Prompt/PointerBarAlpha = \"150\" cannot be used; 100 applies.",
             "Settings: Prompt/DisplayRes = \"99999x5\" cannot be used; 1920x1080 applies.",
             "Settings: Network/NetActive = \"evet\" cannot be used; 0 applies.",
             "Settings: Prompt/PointerArrowColor = \"kirmizi\" cannot be used; -8943463 applies.",
         }) {
        EXPECT_EQ(hata.count(QString::fromUtf8(satir)), 1) << satir << "\n" << hata.toStdString();
    }
    EXPECT_FALSE(hata.contains(QStringLiteral("PointerArrowPos"))) << hata.toStdString();

    const QString kayit = QString::fromUtf8(DosyaOku(yol));
    EXPECT_EQ(kayit.count(QStringLiteral("[Prompt]"), Qt::CaseInsensitive), 1) << kayit.toStdString();
    EXPECT_EQ(kayit.count(QStringLiteral("PointerArrowPos=")), 1) << kayit.toStdString();
    EXPECT_TRUE(kayit.contains(QStringLiteral("PointerArrowPos=75\r\n"))) << kayit.toStdString();
    EXPECT_TRUE(kayit.contains(QStringLiteral("PointerBarAlpha=100\r\n"))) << kayit.toStdString();
}

// Markup beyond the engine's bounds is refused before it is parsed, a script taller than the layout can hold (Qt's
// fixed point) once laid out: the script on air stays, the log says why, and the commands after it are answered
// (on a script too tall the loader used to end, and every later command waited).
struct TSinirDurum {
    const char* ad;
    QString (*betik)();
    const char* neden;
    const char* gunluk = "Engine: script refused (";
};
const TSinirDurum kSinirDurumlar[] = {
    {"Oznitelik",
     [] {
         QString p = QStringLiteral("<p");
         for (int i = 0; i < 50000; ++i)
             p += QStringLiteral(" a%1=\"degerdeger%1\"").arg(i);
         return p + QStringLiteral(">x</p>");
     },
     "with more than 100 attributes"},
    {"Derinlik", [] { return QStringLiteral("<div>").repeated(5000) + QStringLiteral("x"); }, "nested more than"},
    {"Boyut", [] { return QStringLiteral("<p>Satır.</p>").repeated(800 * 1024); }, "characters, more than"},
    {"Yukseklik", [] { return QStringLiteral("<p style=\"font-size: 1000px\">x</p>").repeated(40000); },
     "the script is taller than 33000000 px", "Engine: the script could not be loaded ("},
};
class BetikSinirTest : public EngineProgramTest, public ::testing::WithParamInterface<TSinirDurum> {};

TEST_P(BetikSinirTest, ReddedilirEskisiKalir)
{
    const QString eski = QStringLiteral("<h1 id=\"STORY00000001\">Açılış</h1><p>Günaydın.</p>");
    Calistir(Birinci, QProcess::ForwardedOutputChannel);
    QTcpSocket s;
    Baglan(s);
    QByteArray alinan;
    s.write("ICERIK YAZI " + eski.toUtf8().toBase64() + "\r\nICERIK UYGULA\r\n");
    s.write("ICERIK YAZI " + GetParam().betik().toUtf8().toBase64() + "\r\nICERIK UYGULA\r\nICERIK GETIR\r\n");
    const QByteArray cerceve = Frame(s, alinan);
    ASSERT_TRUE(cerceve.startsWith("<lumascrip komut=\"ICERIK\" param=\"YAZI\">")) << cerceve.left(200).toStdString();
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(cerceve.mid(38, cerceve.size() - 38 - 14))), eski);
    Birinci.terminate();
    ASSERT_TRUE(DonguyleBekle([this] { return Birinci.state() == QProcess::NotRunning; }, 30000));
    const QString hata = QString::fromLocal8Bit(Birinci.readAllStandardError());
    EXPECT_TRUE(hata.contains(QString::fromUtf8(GetParam().gunluk)) && hata.contains(GetParam().neden))
        << hata.toStdString();
}
INSTANTIATE_TEST_SUITE_P(, BetikSinirTest, ::testing::ValuesIn(kSinirDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace
