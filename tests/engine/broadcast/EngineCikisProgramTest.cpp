#include "../EngineTestOrtam.h"
#include "CikisTestOrtam.h"

#include <engine/Bildirim.h>
#include <platform/ndi/NdiKutuphaneDl.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <ostream>

using namespace cikis_test;

namespace {

constexpr qsizetype kOkumaSiniri = 4 * 1024 * 1024; // what the test keeps of the engine's replies

QString EngineYolu()
{
    return qEnvironmentVariable("LUMASCRIP_TEST_BIN") + QStringLiteral("/LumascripEngine");
}

struct TRuntimeDurum {
    const char* ad;
    const char* kutuphane; // LUMASCRIP_NDI_LIBRARY for the engine
    bool kullanilabilir;
};

void PrintTo(const TRuntimeDurum& d, std::ostream* os)
{
    *os << d.ad;
}

const TRuntimeDurum kRuntimeDurumlar[] = {
    {"Loopback", NDI_LOOPBACK_YOL, true},
    {"RuntimeYok", "/nonexistent/lumascrip/libndi.so.6", false},
};

// The built engine on the offscreen platform, with a runtime (or none), the card simulator and its own port.
class EngineCikisProgramTest : public EngineTest, public ::testing::WithParamInterface<TRuntimeDurum> {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (qEnvironmentVariableIsEmpty("LUMASCRIP_TEST_BIN") || !QFileInfo(EngineYolu()).isExecutable())
            GTEST_SKIP() << "LUMASCRIP_TEST_BIN does not name the built programs";
        SimYol = DosyaYaz(Ortam.Yol(QStringLiteral("sim.conf")), kSimYapilandirma);
    }
    // A port free a moment ago; tests running in parallel may take it before the engine listens on it.
    void PortSec()
    {
        QTcpServer bos;
        ASSERT_TRUE(bos.listen(QHostAddress::LocalHost, 0));
        Port = bos.serverPort();
        bos.close();
        DosyaYaz(Ortam.Yol(QStringLiteral("data/Lumascrip Studio/LM Engine Settings.ini")),
                 "[Network]\r\nNetPort=" + QByteArray::number(Port) +
                     "\r\n[Prompt]\r\nLogging=1\r\nOutputBoard=Sim Card\r\nOutputMode=1080p50\r\n");
    }
    void TearDown() override
    {
        if (Engine.state() != QProcess::NotRunning) {
            Engine.kill();
            Engine.waitForFinished(kUzunBeklemeMs);
        }
        EngineTest::TearDown();
    }
    void Baslat()
    {
        // A second try on another port when the first one was taken by another test meanwhile.
        for (int deneme = 0; deneme < 2; ++deneme) {
            ASSERT_NO_FATAL_FAILURE(PortSec());
            ASSERT_NO_FATAL_FAILURE(BirKezBaslat());
            if (Bildirimler.contains(kBildirimSunucuDinliyor))
                break;
            Baglanti.abort();
            Engine.kill();
            Engine.waitForFinished(kUzunBeklemeMs);
        }
        ASSERT_EQ(Baglanti.state(), QTcpSocket::ConnectedState) << Gunlukler().toStdString();
        QObject::connect(&Baglanti, &QTcpSocket::readyRead, [this] {
            Gelen += Baglanti.readAll();
            if (Gelen.size() > kOkumaSiniri)
                Gelen = Gelen.right(kOkumaSiniri);
        });
    }
    void BirKezBaslat()
    {
        Bildirimler.clear();
        QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
        ortam.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ortam.insert(QStringLiteral("LUMASCRIP_NDI_LIBRARY"), QString::fromUtf8(GetParam().kutuphane));
        ortam.insert(QStringLiteral("LUMASCRIP_DECKLINK_SIM"), SimYol);
        Engine.setProcessEnvironment(ortam);
        Engine.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Engine.start(EngineYolu(), {});
        ASSERT_TRUE(Engine.waitForStarted(kUzunBeklemeMs));
        ASSERT_TRUE(DonguyleBekle([this] { return Bildirimler.contains(kBildirimFormOlustu); }, 30000));
        // No listening notice: the port was taken before the engine could listen on it.
        if (!Bildirimler.contains(kBildirimSunucuDinliyor))
            return;
        DonguyleBekle([this] {
            if (Baglanti.state() == QTcpSocket::UnconnectedState)
                Baglanti.connectToHost(QHostAddress::LocalHost, Port);
            return Baglanti.state() == QTcpSocket::ConnectedState;
        });
    }
    void Gonder(const QByteArray& satir)
    {
        Baglanti.write(satir + "\r\n");
        Baglanti.flush();
    }
    // The NDI element of the next report that has one (the sender exists once the window has been shown).
    QString NdiOgesi()
    {
        static const QRegularExpression oge(QStringLiteral("<NDI [^>]*/>"));
        QString bulunan;
        DonguyleBekle(
            [&] {
                if (!bulunan.isEmpty())
                    return true;
                Gelen.clear();
                Gonder("DURUM");
                DonguyleBekle([&] { return Gelen.contains("</lumascrip>\r\n"); }, 2000);
                const QRegularExpressionMatch m = oge.match(QString::fromUtf8(Gelen));
                if (m.hasMatch())
                    bulunan = m.captured();
                return !bulunan.isEmpty();
            },
            30000);
        return bulunan;
    }
    // Every line the engine wrote to its logs so far.
    QString Gunlukler() const
    {
        QString metin;
        QDirIterator i(Ortam.Yol(QStringLiteral("cache")), QDir::Files, QDirIterator::Subdirectories);
        while (i.hasNext())
            metin += QString::fromUtf8(DosyaOku(i.next()));
        return metin;
    }
    void Kapat()
    {
        Engine.terminate();
        ASSERT_TRUE(DonguyleBekle([this] { return Engine.state() == QProcess::NotRunning; }, 30000));
        EXPECT_EQ(Engine.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Engine.exitCode(), 0);
    }

    quint16 Port = 0;
    QString SimYol;
    QProcess Engine;
    QTcpSocket Baglanti;
    QByteArray Gelen;
};

TEST_P(EngineCikisProgramTest, NdiOgesiVeKart)
{
    Baslat();
    const QString oge = NdiOgesi();
    ASSERT_FALSE(oge.isEmpty()) << Gelen.toStdString();
    if (!GetParam().kullanilabilir) {
        EXPECT_EQ(oge, QStringLiteral("<NDI Aktif=\"0\" Kanal=\"\" Fps=\"0\" YayinAdi=\"\" YayinAdres=\"\" />"));
        Kapat();
        const QString g = Gunlukler();
        EXPECT_TRUE(g.contains(QStringLiteral("NDI is unavailable!")));
        EXPECT_TRUE(g.contains(QStringLiteral("NDI: The NDI runtime is not installed")));
        EXPECT_TRUE(g.contains(QStringLiteral("API 12.4.1, mode 1080p50.")));
        return;
    }

    static const QRegularExpression ndi(QStringLiteral(
        "^<NDI Aktif=\"1\" Kanal=\"([^\"]+)\" Fps=\"\\d+\" YayinAdi=\"([^\"]*)\" YayinAdres=\"([^\"]*)\" />$"));
    QRegularExpressionMatch m = ndi.match(oge);
    // The watch loop names the address once it runs.
    for (int i = 0; i < 50 && (!m.hasMatch() || m.captured(3).isEmpty()); ++i)
        m = ndi.match(NdiOgesi());
    ASSERT_TRUE(m.hasMatch()) << oge.toStdString();
    EXPECT_TRUE(m.captured(1).endsWith(QStringLiteral(" (Lumascrip Studio)")));
    EXPECT_EQ(m.captured(2), m.captured(1));
    const QString adres = m.captured(3);
    ASSERT_TRUE(adres.startsWith(QStringLiteral("127.0.0.1:"))) << adres.toStdString();

    TNdiKutuphaneDl k(QStringLiteral(NDI_LOOPBACK_YOL));
    ASSERT_TRUE(k.Yukle()) << k.Hata().toStdString();
    TAlici alici(k, adres);
    TMesaj ilk;
    ASSERT_TRUE(DonguyleBekle([&] {
        if (ilk.Tur == NDIlib_frame_type_none)
            ilk = alici.Al(5);
        return ilk.Tur != NDIlib_frame_type_none;
    }));
    ASSERT_EQ(ilk.Tur, NDIlib_frame_type_metadata);
    EXPECT_EQ(ilk.Meta, kUrunMeta);

    // A script long enough to scroll for the whole test.
    QByteArray html = "<h1 id=\"h1\">Story</h1>";
    for (int i = 0; i < 400; ++i)
        html += "<p>Line " + QByteArray::number(i) + " of the script that the engine scrolls on air.</p>";
    Gonder("ICERIK YAZI " + html.toBase64());
    Gonder("ICERIK UYGULA");
    Gonder("PROMPTER HIZ 10");
    int video = 0;
    TMesaj kare;
    ASSERT_TRUE(DonguyleBekle(
        [&] {
            TMesaj m = alici.Al(5);
            if (m.Tur == NDIlib_frame_type_video) {
                ++video;
                kare = m;
            }
            return video >= 60;
        },
        30000));
    EXPECT_EQ(kare.W, 1920);
    EXPECT_EQ(kare.H, 1080);
    EXPECT_EQ(kare.Stride, 7680);
    EXPECT_EQ(kare.FourCC, NDIlib_FourCC_video_type_BGRA);
    EXPECT_EQ(kare.Veri.size(), 7680 * 1080);
    Gelen.clear();
    Gonder("DURUM");
    ASSERT_TRUE(DonguyleBekle([&] { return Gelen.contains("</lumascrip>\r\n"); }));
    EXPECT_FALSE(Gelen.contains("PrompterHiz=\"0\"")) << Gelen.toStdString();

    Kapat();
    const QString g = Gunlukler();
    EXPECT_TRUE(g.contains(QStringLiteral("NDI is available!")));
    EXPECT_TRUE(g.contains(QStringLiteral("API 12.4.1, mode 1080p50.")));
    EXPECT_TRUE(g.contains(QStringLiteral("Engine Close: NDI Stopping")));
}

INSTANTIATE_TEST_SUITE_P(, EngineCikisProgramTest, ::testing::ValuesIn(kRuntimeDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace
