#include "EngineTestOrtam.h"

#include <engine/Bildirim.h>

#include <QFileInfo>
#include <QTcpServer>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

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
        const QByteArray port = QByteArray::number(bos.serverPort());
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
    void Calistir(QProcess& p)
    {
        QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
        ortam.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(ortam);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(EngineYolu(), {});
        ASSERT_TRUE(p.waitForStarted(kUzunBeklemeMs));
    }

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

} // namespace
