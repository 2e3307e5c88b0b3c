#include "../EngineTestOrtam.h"
#include "CikisTestOrtam.h"

#include <engine/Bildirim.h>
#include <platform/decklink/DecklinkSim.h>
#include <platform/ndi/NdiKutuphaneDl.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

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
class EngineCikisProgramOrtam : public EngineTest {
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
                     "\r\n[Prompt]\r\nLogging=1\r\nOutputBoard=Sim Card\r\nOutputMode=" + KartMod + "\r\n" + EkAyar);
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
        ortam.insert(QStringLiteral("LUMASCRIP_NDI_LIBRARY"), QString::fromUtf8(Kutuphane));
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
    // The picture the next YAYIN GORUNTU reply carries; null when the payload is empty or not a picture.
    QImage Goruntu(const QByteArray& satirlar)
    {
        static const QByteArray bas = "<lumascrip komut=\"YAYIN\" param=\"GORUNTU\">";
        Gelen.clear();
        Gonder(satirlar + "\r\nYAYIN GORUNTU 100");
        qsizetype b = -1, son = -1;
        const bool geldi = DonguyleBekle(
            [&] {
                b = Gelen.indexOf(bas);
                son = b < 0 ? -1 : Gelen.indexOf("</lumascrip>\r\n", b);
                return son >= 0;
            },
            30000);
        EXPECT_TRUE(geldi) << Gelen.left(200).toStdString();
        if (!geldi)
            return {};
        const QByteArray veri = Gelen.mid(b + bas.size(), son - b - bas.size());
        EXPECT_FALSE(veri.isEmpty());
        QImage r;
        r.loadFromData(QByteArray::fromBase64(veri), "PNG");
        return r;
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
    const char* Kutuphane = "/nonexistent/lumascrip/libndi.so.6";
    QByteArray KartMod = "1080p50";
    QByteArray EkAyar; // more lines of the [Prompt] section
    QString SimYol;
    QProcess Engine;
    QTcpSocket Baglanti;
    QByteArray Gelen;
};

class EngineCikisProgramTest : public EngineCikisProgramOrtam, public ::testing::WithParamInterface<TRuntimeDurum> {
protected:
    void SetUp() override
    {
        Kutuphane = GetParam().kutuphane;
        EngineCikisProgramOrtam::SetUp();
    }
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

// The card's record as the simulator writes it to its file: one line per scheduled frame.
struct TKartSatir {
    qint64 Zaman = 0, Sure = 0, Olcek = 0;
    QByteArray Boyut;
    quint64 Kose = 0;
};

std::vector<TKartSatir> KartKaydi(const QString& yol)
{
    std::vector<TKartSatir> satirlar;
    for (const QByteArray& s : DosyaOku(yol).split('\n')) {
        const QList<QByteArray> p = s.split(' ');
        if (p.size() != 5)
            continue;
        satirlar.push_back(
            {p[0].toLongLong(), p[1].toLongLong(), p[2].toLongLong(), p[3], p[4].toULongLong(nullptr, 16)});
    }
    return satirlar;
}

// Long enough to scroll for the whole test, short lines on the left.
QByteArray UzunBetik()
{
    QByteArray html = "<h1 id=\"h1\">Story</h1>";
    for (int i = 0; i < 400; ++i)
        html += "<p>Line " + QByteArray::number(i) + "</p>";
    return html;
}

// The corner of a frame that is the background colour alone, 4-byte BGRA pixels.
quint64 DuzKose(QRgb renk)
{
    const char piksel[4] = {char(qBlue(renk)), char(qGreen(renk)), char(qRed(renk)), char(qAlpha(renk))};
    QByteArray kose;
    for (int i = 0; i < kDlSimKose * kDlSimKose; ++i)
        kose.append(piksel, 4);
    return DlSimKoseSaglama(reinterpret_cast<const quint8*>(kose.constData()), kDlSimKose, kDlSimKose, kDlSimKose * 4);
}

struct TKartDurum {
    const char* ad;
    const char* mod;
    const char* ayar;
    const char* boyut;
    qint64 sure, olcek;
    bool koseDuz; // the top-left corner of the card's frame shows the background only, not the arrow
};
void PrintTo(const TKartDurum& d, std::ostream* os)
{
    *os << d.ad;
}
// The arrow stands in the picture's top-left corner.
const TKartDurum kKartDurumlar[] = {
    {"Duz", "1080p50", "", "1920x1080", 1000, 50000, false},
    {"Cevrik", "1080p50", "OutputFlip=1\r\n", "1920x1080", 1000, 50000, true},
    {"Aynali", "1080p50", "OutputMirror=1\r\n", "1920x1080", 1000, 50000, true},
    {"Mod720p50", "720p50", "", "1280x720", 1000, 50000, false},
    {"Mod1080p5994", "1080p59.94", "", "1920x1080", 1001, 60000, false},
};

class KartKayitTest : public EngineCikisProgramOrtam, public ::testing::WithParamInterface<TKartDurum> {
protected:
    void SetUp() override
    {
        EngineCikisProgramOrtam::SetUp();
        if (IsSkipped())
            return;
        KartMod = GetParam().mod;
        EkAyar = QByteArray("PointerVisible=1\r\nPointerType=0\r\nPointerOnRight=0\r\nPointerArrowPos=0\r\n") +
                 GetParam().ayar;
        KayitYol = Ortam.Yol(QStringLiteral("kart.rec"));
        SimYol = DosyaYaz(Ortam.Yol(QStringLiteral("sim.conf")),
                          QByteArray(kSimYapilandirma) + "record = " + KayitYol.toUtf8() + "\n" + SimEk);
    }
    QString KayitYol;
    QByteArray SimEk;
};

TEST_P(KartKayitTest, HizBoyutVeYon)
{
    Baslat();
    // Everything red but the arrow in the picture's top-left corner and a short line of text right of it.
    Gonder("GORUNUM ZEMINRENK 4294901760");
    Gonder("ICERIK YAZI " + UzunBetik().toBase64());
    Gonder("ICERIK STIL " + QByteArray("body { background-color: #ff0000; color: #ffffff; }").toBase64());
    Gonder("ICERIK UYGULA");
    Gonder("PROMPTER HIZ 1");
    std::vector<TKartSatir> kayit;
    // The frames after the colour change: the first ones may still show the black of the start.
    ASSERT_TRUE(DonguyleBekle(
        [&] {
            kayit = KartKaydi(KayitYol);
            return kayit.size() >= 40;
        },
        30000))
        << kayit.size();
    // Whole frames on the mode's time scale, always later; the feed skips the frames it left out while the
    // picture stood.
    for (size_t i = 0; i < kayit.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kayit[i].Zaman % GetParam().sure, 0);
        if (i > 0) {
            EXPECT_GT(kayit[i].Zaman, kayit[i - 1].Zaman);
        }
        EXPECT_EQ(kayit[i].Sure, GetParam().sure);
        EXPECT_EQ(kayit[i].Olcek, GetParam().olcek);
        EXPECT_EQ(kayit[i].Boyut, QByteArray(GetParam().boyut));
    }
    EXPECT_EQ(kayit.back().Kose == DuzKose(qRgb(255, 0, 0)), GetParam().koseDuz) << std::hex << kayit.back().Kose;
    Kapat();
}
INSTANTIATE_TEST_SUITE_P(, KartKayitTest, ::testing::ValuesIn(kKartDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// The card unplugged while the engine scrolls: no more frames, and the engine goes on answering.
class KartKaybolurTest : public KartKayitTest {
protected:
    void SetUp() override
    {
        SimEk = "vanish = 20\n";
        KartKayitTest::SetUp();
    }
};
TEST_P(KartKaybolurTest, MotorCalismayaDevam)
{
    Baslat();
    Gonder("ICERIK YAZI " + UzunBetik().toBase64());
    Gonder("ICERIK UYGULA");
    Gonder("PROMPTER HIZ 5");
    ASSERT_TRUE(DonguyleBekle([&] { return KartKaydi(KayitYol).size() >= 20; }, 30000));
    const auto rapor = [&] {
        Gelen.clear();
        Gonder("DURUM");
        EXPECT_TRUE(DonguyleBekle([&] { return Gelen.contains("</lumascrip>\r\n"); }));
        static const QRegularExpression konum(QStringLiteral("YayinKayanKonum=\"(-?\\d+)\""));
        return konum.match(QString::fromUtf8(Gelen)).captured(1).toLongLong();
    };
    // Still scrolling, so the outputs are fed all the while.
    const qint64 once = rapor();
    ASSERT_TRUE(DonguyleBekle([&] { return rapor() > once + 60; }, 30000));
    EXPECT_EQ(KartKaydi(KayitYol).size(), 20u);
    EXPECT_EQ(Engine.state(), QProcess::Running);
    Kapat();
}
INSTANTIATE_TEST_SUITE_P(, KartKaybolurTest, ::testing::Values(kKartDurumlar[0]),
                         [](const auto& i) { return std::string(i.param.ad); });

// YAYIN GORUNTU with a card set up: the picture just taken of the state as it stands, at the card mode's size while
// the card plays (else at the frame's), whatever the card's own thread painted last.
struct TGoruntuKartDurum {
    const char* ad;
    const char* mod;   // the device's only mode, and OutputMode
    const char* ayar;  // more [Prompt] lines
    const char* aygit; // more lines of the simulated device
    bool oynar;        // the card goes on air
    int genislik, yukseklik;
};
void PrintTo(const TGoruntuKartDurum& d, std::ostream* os)
{
    *os << d.ad;
}
const TGoruntuKartDurum kGoruntuKartDurumlar[] = {
    {"Mod720p50", "720p50", "", "", true, 1280, 720},
    {"Ntsc", "NTSC", "", "", true, 720, 486},
    {"Pal", "PAL", "", "", true, 720, 576},
    {"Mod1080p50Kare720", "1080p50", "DisplayRes=1280x720\r\n", "", true, 1920, 1080},
    {"EtkinlesmeyenKart", "720p50", "", "enable = fails\n", false, 1920, 1080},
};

class YayinGoruntuKartTest : public EngineCikisProgramOrtam, public ::testing::WithParamInterface<TGoruntuKartDurum> {
protected:
    void SetUp() override
    {
        EngineCikisProgramOrtam::SetUp();
        if (IsSkipped())
            return;
        const TGoruntuKartDurum& d = GetParam();
        KartMod = d.mod;
        EkAyar = QByteArray("PointerVisible=0\r\n") + d.ayar;
        KayitYol = Ortam.Yol(QStringLiteral("kart.rec"));
        SimYol =
            DosyaYaz(Ortam.Yol(QStringLiteral("sim.conf")),
                     QByteArray("api = 12.4.1\n[device]\nname = Sim Card 1\nmodel = Sim Card\nid = 4660\nmode = ") +
                         d.mod + "\n" + d.aygit + "record = " + KayitYol.toUtf8() + "\n");
    }
    QString KayitYol;
};

// A script that covers the whole frame, on a page of its own colour.
QByteArray RenkliBetik(const char* renk)
{
    QByteArray html = "<h1 id=\"h1\">Story</h1>";
    for (int i = 0; i < 60; ++i)
        html += "<p>" + QByteArray::number(i) + "</p>";
    return "ICERIK YAZI " + html.toBase64() + "\r\nICERIK STIL " +
           (QByteArray("body { background-color: ") + renk + "; color: #ffffff; }").toBase64() + "\r\nICERIK UYGULA";
}

TEST_P(YayinGoruntuKartTest, SimdikiDurumKartBoyutunda)
{
    const TGoruntuKartDurum& d = GetParam();
    Baslat();
    // The very first request after the start.
    const QImage ilk = Goruntu({});
    ASSERT_FALSE(ilk.isNull());
    // The first feed has reached the card: it plays, or its start has failed.
    if (d.oynar)
        ASSERT_TRUE(DonguyleBekle([&] { return !KartKaydi(KayitYol).empty(); }, 30000));
    else
        ASSERT_TRUE(
            DonguyleBekle([&] { return Gunlukler().contains(QStringLiteral("EnableVideoOutput failed")); }, 30000));
    const QSize boyut(d.genislik, d.yukseklik);
    const QPoint orta(d.genislik / 2, d.yukseklik / 2);

    // The engine stands still; only the background changes, which feeds no output.
    const quint32 renkler[] = {0xFF2050A0, 0xFFA05020};
    for (const quint32 renk : renkler) {
        const QImage r = Goruntu("GORUNUM ZEMINRENK " + QByteArray::number(renk));
        ASSERT_EQ(r.size(), boyut);
        EXPECT_EQ(r.pixel(orta), renk) << std::hex << r.pixel(orta);
    }
    // Right after a script is loaded and laid out, it is the new script's page.
    const QImage yesil = Goruntu(RenkliBetik("#00ff00"));
    ASSERT_EQ(yesil.size(), boyut);
    EXPECT_EQ(yesil.pixel(orta), 0xFF00FF00u) << std::hex << yesil.pixel(orta);
    const QImage mavi = Goruntu(RenkliBetik("#0000ff"));
    ASSERT_EQ(mavi.size(), boyut);
    EXPECT_EQ(mavi.pixel(orta), 0xFF0000FFu) << std::hex << mavi.pixel(orta);
    Kapat();
}
INSTANTIATE_TEST_SUITE_P(, YayinGoruntuKartTest, ::testing::ValuesIn(kGoruntuKartDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// A style sheet that gives no page colour leaves the page transparent: the background colour shows through it, and
// white text on it stays readable.
struct TSayfaRenkDurum {
    const char* ad;
    const char* stil;
    QRgb sayfa; // under the script, away from the text
};
void PrintTo(const TSayfaRenkDurum& d, std::ostream* os)
{
    *os << d.ad;
}
constexpr QRgb kZeminRenk = 0xFF2050A0;
const TSayfaRenkDurum kSayfaRenkDurumlar[] = {
    {"RenkYok", "body { color: #ffffff; }", kZeminRenk},
    {"SaydamGovde", "body { background-color: transparent; color: #ffffff; }", kZeminRenk},
    {"GovdeRengi", "body { background-color: #00ff00; color: #ffffff; }", 0xFF00FF00},
    {"HtmlRengi", "html { background: #ff0000; } body { color: #ffffff; }", 0xFFFF0000},
};
class SayfaRenkTest : public EngineCikisProgramOrtam, public ::testing::WithParamInterface<TSayfaRenkDurum> {
protected:
    void SetUp() override
    {
        EkAyar = "PointerVisible=0\r\n";
        EngineCikisProgramOrtam::SetUp();
    }
};
TEST_P(SayfaRenkTest, SayfaRengiYoksaZeminGorunur)
{
    Baslat();
    QByteArray html = "<h1 id=\"h1\">Story</h1>";
    for (int i = 0; i < 60; ++i)
        html += "<p>" + QByteArray::number(i) + "</p>";
    const QImage r =
        Goruntu("GORUNUM ZEMINRENK " + QByteArray::number(kZeminRenk) + "\r\nICERIK YAZI " + html.toBase64() +
                "\r\nICERIK STIL " + QByteArray(GetParam().stil).toBase64() + "\r\nICERIK UYGULA");
    ASSERT_EQ(r.size(), QSize(1920, 1080));
    EXPECT_EQ(r.pixel(960, 540), GetParam().sayfa) << std::hex << r.pixel(960, 540);
    EXPECT_EQ(r.pixel(1900, 20), GetParam().sayfa) << std::hex << r.pixel(1900, 20);
    int beyaz = 0;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < 300; ++x)
            beyaz += (r.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu;
    EXPECT_GT(beyaz, 100);                  // the text
    EXPECT_LT(beyaz, r.height() * 300 / 4); // on a page that is not white
    Kapat();
}
INSTANTIATE_TEST_SUITE_P(, SayfaRenkTest, ::testing::ValuesIn(kSayfaRenkDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// The command server's lines in the running engine's log file: each once, in the order they happened.
class EngineGunlukTest : public EngineCikisProgramOrtam {};
TEST_F(EngineGunlukTest, SunucuSatirlariBirKez)
{
    Baslat();
    QTcpSocket uzak; // a peer other than 127.0.0.1; remote peers are refused by default
    ASSERT_TRUE(uzak.bind(QHostAddress(QStringLiteral("127.0.0.2"))));
    uzak.connectToHost(QHostAddress::LocalHost, Port);
    ASSERT_TRUE(DonguyleBekle([&] { return uzak.state() == QAbstractSocket::UnconnectedState; }));
    Baglanti.disconnectFromHost();
    EXPECT_TRUE(DonguyleBekle([&] { return Gunlukler().contains(QStringLiteral("Client Disconnected: 127.0.0.1")); }));
    Kapat();

    const QString g = Gunlukler();
    const QString satirlar[] = {
        QStringLiteral("Client Connected: 127.0.0.1"),
        QStringLiteral("Client Connecting: 127.0.0.2"),
        QStringLiteral("Client rejected! Remote connections are not allowed. (127.0.0.2)"),
        QStringLiteral("Client Disconnected: 127.0.0.2"),
        QStringLiteral("Client Disconnected: 127.0.0.1"),
    };
    qsizetype onceki = -1;
    for (const QString& satir : satirlar) {
        SCOPED_TRACE(satir.toStdString());
        EXPECT_EQ(g.count(satir), 1) << g.toStdString();
        const qsizetype yer = g.indexOf(satir);
        EXPECT_GT(yer, onceki);
        onceki = yer;
    }
}

// SIGTERM while peers flood short commands without reading, another sends scripts of pathological markup, a large
// script loads and a receiver takes the stream: the engine goes through its close steps and ends. Before, each of
// those scripts held the main thread for many seconds, and the close waited for all of them.
class EngineKapanisTest : public EngineCikisProgramOrtam {};
TEST_F(EngineKapanisTest, YukAltindaSigtermKapatir)
{
    Kutuphane = NDI_LOOPBACK_YOL;
    Baslat();
    static const QRegularExpression adresOge(QStringLiteral("YayinAdres=\"(127\\.0\\.0\\.1:\\d+)\""));
    QString adres;
    for (int i = 0; i < 50 && adres.isEmpty(); ++i)
        adres = adresOge.match(NdiOgesi()).captured(1);
    ASSERT_FALSE(adres.isEmpty());
    TNdiKutuphaneDl k(QStringLiteral(NDI_LOOPBACK_YOL));
    ASSERT_TRUE(k.Yukle()) << k.Hata().toStdString();
    TAlici alici(k, adres);
    QByteArray html = "<h1 id=\"h1\">Story</h1>";
    for (int i = 0; i < 400; ++i)
        html += "<p>Line " + QByteArray::number(i) + " of the script that the engine scrolls on air.</p>";
    Gonder("ICERIK YAZI " + html.toBase64());
    Gonder("ICERIK UYGULA");
    Gonder("PROMPTER HIZ 10");
    int video = 0;
    ASSERT_TRUE(DonguyleBekle(
        [&] {
            video += alici.Al(5).Tur == NDIlib_frame_type_video ? 1 : 0;
            return video >= 10;
        },
        30000));

    std::vector<std::unique_ptr<QTcpSocket>> akin;
    const QByteArray durum = QByteArray("DURUM\r\n").repeated(150000);
    for (int i = 0; i < 16; ++i) {
        auto s = std::make_unique<QTcpSocket>();
        s->setReadBufferSize(1);
        s->connectToHost(QHostAddress::LocalHost, Port);
        akin.push_back(std::move(s));
    }
    ASSERT_TRUE(DonguyleBekle([&] {
        return std::all_of(akin.begin(), akin.end(),
                           [](const auto& s) { return s->state() == QAbstractSocket::ConnectedState; });
    }));
    for (auto& s : akin)
        s->write(durum);
    QByteArray buyuk;
    for (int i = 0; buyuk.size() < 1024 * 1024; ++i)
        buyuk += "<p>Paragraph " + QByteArray::number(i) + " of a long script the studio sends before the show.</p>";
    Gonder("ICERIK YAZI " + buyuk.toBase64());
    Gonder("ICERIK UYGULA");
    QByteArray kotu = "<p";
    for (int i = 0; i < 50000; ++i)
        kotu += " a" + QByteArray::number(i) + "=\"degerdeger" + QByteArray::number(i) + "\"";
    kotu += ">x</p>";
    QTcpSocket saldiran;
    saldiran.connectToHost(QHostAddress::LocalHost, Port);
    ASSERT_TRUE(DonguyleBekle([&] { return saldiran.state() == QAbstractSocket::ConnectedState; }));
    for (int i = 0; i < 4; ++i)
        saldiran.write("ICERIK YAZI " + kotu.toBase64() + "\r\nICERIK UYGULA\r\n");
    ASSERT_TRUE(DonguyleBekle([&] {
        alici.Al(0);
        // Each flood has started to go in; the kernel holds the rest until the engine reads on.
        return saldiran.bytesToWrite() == 0 && std::all_of(akin.begin(), akin.end(), [&](const auto& s) {
                   return s->bytesToWrite() < durum.size() || s->state() != QAbstractSocket::ConnectedState;
               });
    }));
    Kapat();
    EXPECT_TRUE(Gunlukler().contains(QStringLiteral("Engine Closed")));
}

} // namespace
