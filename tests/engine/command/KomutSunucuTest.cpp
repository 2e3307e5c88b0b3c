/*
 * Exercises the engine's command server end to end: a TKomutSunucu listens on a loopback port,
 * each complete line it receives goes through OnSatir into a real TKomutIsle dispatcher, and the
 * dispatcher acts on a TSahteHedef whose fields the tests read back. Peers are real QTcpSocket
 * clients made by Istemci, which waits until the server has admitted or refused them, or raw POSIX
 * sockets where a half-close is needed. Yaz writes without waiting, and Al runs the event loop
 * until a given number of reply frames has arrived. The tests check reply bytes, broadcast, line
 * joining across reads, admission rules, and the per-line, per-write, connection-count and
 * total-budget caps. The shared settings object Ayar is reset around every test because tests
 * change it.
 */
#include <engine/command/KomutSunucu.h>
#include <tests/support/Bekle.h>

#include <engine/actions/Eylem.h>
#include <engine/command/KomutBaglanti.h>
#include <engine/command/KomutIsle.h>
#include <shared/core/Hata.h>
#include <shared/link/IstemciYonetim.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>
#include <tests/engine/command/SahteHedef.h>
#include <tests/support/GeciciOrtam.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Runs the event loop for a while, for pauses between writes.
void Bekletir(int ms)
{
    QElapsedTimer sure;
    sure.start();
    // Polls in 10 ms slices with a 1 ms sleep so the server keeps reading sockets and firing
    // timers while the test waits; a plain sleep would leave the written bytes unread for the
    // whole pause.
    while (sure.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

// Sent base64-encoded as ICERIK STIL, so its CRLF line ends cannot split the command line.
const QString kStil = QStringLiteral("body { margin: 0; font-size: 20px; font-family: Liberation Sans; }\r\n"
                                     "h1 { margin: 0; } p { margin: 0; }\r\n");
// Two stories whose h1 ids are what the status report later names as the active story; the Turkish
// letters check that UTF-8 survives the round trip.
const QString kBetik = QStringLiteral("<h1 id=\"STORY00000001\">Açılış</h1><p>Günaydın İstanbul.</p>"
                                      "<h1 id=\"STORY00000002\">Hava</h1><p>Yağmur bekleniyor.</p>");

// Exact bytes of one reply frame: command and parameter as attributes, UTF-8 payload, closing tag
// and CRLF. For example, Cerceve("PROGRAM", "KAPANDI", "") gives the frame compared byte for byte
// in IkiIstemciBirYayin. Al counts frames by that closing tag plus CRLF.
QByteArray Cerceve(const char* komut, const char* param, const QString& veri)
{
    return QByteArray("<lumascrip komut=\"") + komut + "\" param=\"" + param + "\">" + veri.toUtf8() +
           "</lumascrip>\r\n";
}

// Expected report of an engine at rest: speed, position ratio, scroll position and monitor are all
// 0, frame height 1080 equals TSahteHedef's CerceveYuk default, and only the active story id and
// the block height vary. The height goes through YuvarlaCift so its text matches the server's byte
// for byte.
QString IdleRapor(double blokYuk, const QString& haber)
{
    return QStringLiteral("<LUMASCRIP>\r<DURUM PrompterHiz=\"0\" PrompterKonumOran=\"0\" PrompterAktifHaber=\"%1\" "
                          "YayinCerceveYuk=\"1080\" YayinKayanYuk=\"%2\" YayinKayanKonum=\"0\" Monitor=\"0\" CC=\"\" "
                          "/></LUMASCRIP>")
        .arg(haber)
        .arg(YuvarlaCift(blokYuk));
}

// The engine's server with the real dispatcher on a fake form; peers are real loopback sockets.
class KomutSunucuTest : public GeciciOrtamTest {
protected:
    void SetUp() override
    {
        Ayar.NetAktif = false;
        Ayar.NetAdresKisitla = false;
        Ayar.NetAdresListe.clear();
        Sunucu.OnGunluk = [this](const QString& s) { Gunluk.append(s); };
        // Every complete line reaches the dispatcher together with its connection, so a reply goes
        // back to the peer that asked.
        Sunucu.OnSatir = [this](TKomutBaglanti* b, const QByteArray& satir) { Isle.SunucuSatirIsle(satir, b); };
        // Counts binds; BostaRaporBaytlari expects exactly one, from the Dinle call below.
        Sunucu.OnAfterBind = [this] { ++BaglamaSayisi; };
        // Port 0 makes the system choose a free port, which tests read back with Port().
        ASSERT_NO_THROW(Sunucu.Dinle(0, QHostAddress::LocalHost));
    }
    void TearDown() override
    {
        // Ayar is shared between tests, so whatever network settings a test changed are cleared
        // before the next test.
        Ayar.NetAktif = false;
        Ayar.NetAdresKisitla = false;
        Ayar.NetAdresListe.clear();
    }

    // A peer from that source address; waits until the server has admitted or refused it.
    QTcpSocket* Istemci(const char* kaynak = "127.0.0.1", bool kabulBekle = true)
    {
        auto* s = new QTcpSocket();
        // Soketler owns every peer, so all of them are destroyed together with the fixture.
        Soketler.emplace_back(s);
        if (qstrcmp(kaynak, "127.0.0.1") != 0) {
            EXPECT_TRUE(s->bind(QHostAddress(QString::fromLatin1(kaynak)), 0));
        }
        // Both counts are taken before connecting, so the waits below see only the change this
        // peer causes.
        const int once = Sunucu.BaglantiSayisi();
        const qsizetype gunlukOnce = Gunluk.size();
        bool baglandi = false;
        // The lambda holds a reference to a local variable, so it is disconnected below before
        // this function returns.
        QObject::connect(s, &QTcpSocket::connected, [&baglandi] { baglandi = true; });
        s->connectToHost(QHostAddress::LocalHost, Sunucu.Port());
        EXPECT_TRUE(DonguyleBekle([&] { return baglandi; })); // a refused peer may be closed again at once
        QObject::disconnect(s, &QTcpSocket::connected, nullptr, nullptr);
        // An admitted peer raises the server's connection count. A refused one never does, so the
        // wait is instead for at least two new log lines: the rejection and the disconnect.
        if (kabulBekle)
            EXPECT_TRUE(DonguyleBekle([&] { return Sunucu.BaglantiSayisi() > once; }));
        else
            EXPECT_TRUE(DonguyleBekle([&] { return Gunluk.size() > gunlukOnce + 1; }));
        return s;
    }

    // Everything the peer has received once n frames have come.
    QByteArray Al(QTcpSocket* s, int n = 1)
    {
        // The buffer is filled across the polls of a single wait. Everything read is returned,
        // which can be more than n frames, and on a time-out the failure message shows the first
        // 200 bytes.
        QByteArray& tampon = Alinan[s];
        EXPECT_TRUE(DonguyleBekle([&] {
            tampon += s->readAll();
            return tampon.count("</lumascrip>\r\n") >= n;
        })) << tampon.left(200).toStdString();
        const QByteArray sonuc = tampon;
        tampon.clear();
        return sonuc;
    }

    // Sends without waiting; the server takes it from its event loop.
    void Yaz(QTcpSocket* s, const QByteArray& veri)
    {
        s->write(veri);
        // flush hands the bytes to the socket at once; the server reads them during the test's
        // next event-loop wait.
        s->flush();
    }

    TSahteHedef Hedef;
    // Eylem and Isle are built from members declared above them, and C++ initialises members in
    // declaration order. Moving these declarations would hand them objects that are not yet built.
    TEylem Eylem{Hedef};
    TKomutSunucu Sunucu;
    TKomutIsle Isle{Hedef, Eylem, Sunucu};
    QStringList Gunluk;
    int BaglamaSayisi = 0;
    std::vector<std::unique_ptr<QTcpSocket>> Soketler;
    std::map<QTcpSocket*, QByteArray> Alinan;
};

TEST_F(KomutSunucuTest, BostaRaporBaytlari)
{
    // The single bind comes from SetUp.
    EXPECT_EQ(BaglamaSayisi, 1);
    Hedef.BlokYuk = 0;
    QTcpSocket* a = Istemci();
    // The trailing space after BILGI is accepted. Block height 0 gives YayinKayanYuk 0, and with
    // no document the active story is empty.
    Yaz(a, "DURUM BILGI \r\n");
    EXPECT_EQ(Al(a), Cerceve("DURUM", "BILGI", IdleRapor(0, QString())));
}

TEST_F(KomutSunucuTest, BetikYukluRapor)
{
    // With a real document attached, the style and script are laid out, so BlokYuk comes from
    // layout and no longer from the default.
    Hedef.BelgeBagla();
    QTcpSocket* a = Istemci();
    Yaz(a, "ICERIK STIL " + kStil.toUtf8().toBase64() + "\r\n");
    // The script uses the dispatcher's own Base64Satirli encoding; the style uses plain base64.
    Yaz(a, "ICERIK YAZI " + TKomutIsle::Base64Satirli(kBetik.toUtf8()).toLatin1() + "\r\n");
    // A bare DURUM gets the same BILGI report as DURUM BILGI. The report names the first story
    // because the position is still 0.
    Yaz(a, "ICERIK UYGULA \r\nDURUM\r\n");
    const QByteArray rapor = Al(a);
    ASSERT_GT(Hedef.BlokYuk, 40);
    EXPECT_EQ(rapor, Cerceve("DURUM", "BILGI", IdleRapor(Hedef.BlokYuk, QStringLiteral("STORY00000001"))));
}

TEST_F(KomutSunucuTest, IkiIstemciBirYayin)
{
    Ayar.NetAktif = true;
    QTcpSocket* a = Istemci();
    QTcpSocket* b = Istemci("127.0.0.2");
    // Peers are listed by address in the order they connected.
    EXPECT_EQ(Sunucu.Istemciler(), (QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")}));
    Yaz(a, "DURUM\r\n");
    // A status request from one peer is answered to both, so the same frame is expected on each
    // socket.
    const QByteArray beklenen = Cerceve("DURUM", "BILGI", IdleRapor(Hedef.BlokYuk, QString()));
    EXPECT_EQ(Al(a), beklenen);
    EXPECT_EQ(Al(b), beklenen);

    // An empty payload gives a frame with nothing between the tags.
    Sunucu.IstemcilereGonder(QStringLiteral("PROGRAM"), QStringLiteral("KAPANDI"), QString());
    EXPECT_EQ(Al(a), QByteArray("<lumascrip komut=\"PROGRAM\" param=\"KAPANDI\"></lumascrip>\r\n"));
    EXPECT_EQ(Al(b), QByteArray("<lumascrip komut=\"PROGRAM\" param=\"KAPANDI\"></lumascrip>\r\n"));
}

TEST_F(KomutSunucuTest, KucukHarfYanitsiz)
{
    Hedef.Metin = QStringLiteral("x");
    QTcpSocket* a = Istemci();
    // Lowercase and mixed-case commands get no reply. Only ICERIK GETIR answers, with the text "x"
    // in base64, which is "eA==".
    Yaz(a, "durum\r\nDurum BILGI\r\nICERIK GETIR\r\n");
    EXPECT_EQ(Al(a), Cerceve("ICERIK", "YAZI", QStringLiteral("eA==")));
    // Across these three lines Yenile is expected exactly once.
    EXPECT_EQ(Hedef.YenilemeSayisi, 1);
}

TEST_F(KomutSunucuTest, ParcaParcaSatirKaybolmaz)
{
    QTcpSocket* a = Istemci();
    // A command split over two writes with a pause between them must be joined into one line.
    Yaz(a, "PROMP");
    Bekletir(50);
    Yaz(a, "TER HIZ ");
    // Longer than the line time-out: the start of the line still waits for its end.
    Bekletir(3200);
    // No line end has arrived yet, so nothing has run.
    EXPECT_EQ(Hedef.Hiz, 0);
    // CR and LF arrive in separate reads and still end a single line, setting the speed to 7.
    Yaz(a, "7\r");
    Bekletir(50);
    // A bare LF also ends a line, and empty lines are skipped. The final PROMPTER HIZ 4 has no
    // line end, so it is held.
    Yaz(a, "\nGIT KONUM 10\n\r\n\nPROMPTER HIZ -3\r\nPROMPTER HIZ 4");
    ASSERT_TRUE(DonguyleBekle([&] { return Hedef.Hiz == -3; }));
    // GIT KONUM 10 means 10 % of block plus window height, upwards: with defaults 10000 and 1000
    // that is -0.1 × 11000 = -1100.
    EXPECT_EQ(Hedef.Konum, -0.1 * (Hedef.BlokYuk + Hedef.PencereYuk));
    // Only now does the held line end, so speed 4 follows -3.
    Yaz(a, "\r\n");
    EXPECT_TRUE(DonguyleBekle([&] { return Hedef.Hiz == 4; }));
}

TEST_F(KomutSunucuTest, KapatmadanOnceGelenIslenir)
{
    QTcpSocket* a = Istemci();
    // The command is written and the peer closes at once; the line must still be handled before
    // the server drops the connection.
    Yaz(a, "PROMPTER HIZ 9\r\n");
    a->disconnectFromHost();
    EXPECT_TRUE(DonguyleBekle([&] { return Sunucu.BaglantiSayisi() == 0; }));
    EXPECT_EQ(Hedef.Hiz, 9);
    EXPECT_TRUE(Gunluk.contains(QStringLiteral("Client Disconnected: 127.0.0.1")));
}

struct TYariKapanisDurum {
    const char* ad;
    const char* gonderilen;
    // Each field holds the commands of the expected frames in order, with "|" between them; an
    // empty string means no frames.
    const char* cevaplar; // the frames' commands, in order, "|" between them
};
// gtest prints a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const TYariKapanisDurum& d, std::ostream* os)
{
    *os << d.ad;
}
// YarimSatirKomutDegil shows that an unfinished fragment at end of stream is not run as a command.
// Hicbiri closes without sending anything, and the connection must still end.
const TYariKapanisDurum kYariKapanislar[] = {
    {"Durum", "DURUM\r\n", "DURUM"},
    {"IkiKomut", "ICERIK GETIR\r\nDURUM\r\n", "ICERIK|DURUM"},
    {"YarimSatirKomutDegil", "DURUM\r\nDURU", "DURUM"},
    {"Hicbiri", "", ""},
};
class YariKapanisTest : public KomutSunucuTest, public ::testing::WithParamInterface<TYariKapanisDurum> {};

// A peer that sends its lines and then shuts down its sending side (printf ... | nc -N) still gets every reply,
// and then the engine closes the connection.
TEST_P(YariKapanisTest, CevaplarGelirSonraKapanir)
{
    // Each round uses a new socket, so the log check at the end expects twenty disconnects.
    for (int tur = 0; tur < 20; ++tur) {
        SCOPED_TRACE(tur);
        // A raw socket is used so the write side can be shut with SHUT_WR while reading goes on.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in adres{};
        adres.sin_family = AF_INET;
        adres.sin_port = htons(Sunucu.Port());
        adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&adres), sizeof(adres)), 0);
        const QByteArray gonderilen(GetParam().gonderilen);
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE. In the
        // empty case the send writes 0 bytes.
        ASSERT_EQ(::send(fd, gonderilen.constData(), size_t(gonderilen.size()), MSG_NOSIGNAL), gonderilen.size());
        // After this the server reads end of stream, but it can still write its replies to this
        // socket.
        ASSERT_EQ(::shutdown(fd, SHUT_WR), 0);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        QByteArray alinan;
        bool bitti = false;
        EXPECT_TRUE(DonguyleBekle([&] {
            char tampon[65536];
            for (;;) {
                const ssize_t n = ::recv(fd, tampon, sizeof(tampon), 0);
                if (n > 0) {
                    alinan.append(tampon, n);
                    continue;
                }
                // 0 means the server closed, and another error ends the wait as well. EAGAIN only
                // means nothing more has come yet, so the poll goes on.
                bitti = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
                return bitti;
            }
        }));
        ::close(fd);
        QStringList komutlar;
        // Takes the command of each frame in order and joins them, e.g. "ICERIK|DURUM" for the
        // IkiKomut case.
        static const QRegularExpression cerceve(QStringLiteral("<lumascrip komut=\"([A-Z]+)\""));
        for (auto m = cerceve.globalMatch(QString::fromUtf8(alinan)); m.hasNext();)
            komutlar.append(m.next().captured(1));
        EXPECT_EQ(komutlar.join(u'|'), QString::fromLatin1(GetParam().cevaplar));
        // The server must also have dropped its side before the next round starts.
        EXPECT_TRUE(DonguyleBekle([&] { return Sunucu.BaglantiSayisi() == 0; }));
    }
    EXPECT_EQ(Gunluk.count(QStringLiteral("Client Disconnected: 127.0.0.1")), 20);
}
// The empty prefix and the name generator make each case's ad its test name.
INSTANTIATE_TEST_SUITE_P(, YariKapanisTest, ::testing::ValuesIn(kYariKapanislar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(KomutSunucuTest, KatiSayiYalnizcaKendiBaglantisiniKapatir)
{
    Ayar.NetAktif = true;
    QTcpSocket* a = Istemci();
    QTcpSocket* b = Istemci("127.0.0.2");
    // Cleared after both peers connect, so only this test's two log lines remain.
    Gunluk.clear();
    // "abc" is not an integer. The error is logged and this connection is closed, and the next
    // line already buffered with it is dropped.
    Yaz(a, "PROMPTER HIZ abc\r\nPROMPTER HIZ 5\r\n");
    EXPECT_TRUE(DonguyleBekle([&] { return a->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(Hedef.Hiz, 0); // the line after the failing one is not handled
    EXPECT_EQ(Gunluk, (QStringList{QStringLiteral("'abc' is not a valid integer value"),
                                   QStringLiteral("Client Disconnected: 127.0.0.1")}));
    // The other peer is unaffected: the same command works there.
    Yaz(b, "PROMPTER HIZ 5\r\nDURUM\r\n");
    Al(b);
    EXPECT_EQ(Hedef.Hiz, 5);
    EXPECT_EQ(Sunucu.Istemciler(), QStringList{QStringLiteral("127.0.0.2")});
}

struct TKabulDurum {
    const char* ad;
    const char* kaynak;
    bool netAktif;
    bool kisitla;
    // Items are split with SkipEmptyParts, so an empty string gives an empty list.
    const char* liste; // items separated by ","
    bool kabul;
    // Lines are split on "|" with no skipping.
    const char* gunluk; // lines separated by "|"
};
const TKabulDurum kKabuller[] = {
    {"YerelHepKabul", "127.0.0.1", false, true, "10.0.0.1", true, "Client Connected: 127.0.0.1"},
    {"UzakKapali", "127.0.0.2", false, false, "", false,
     "Client Connecting: 127.0.0.2|Client rejected! Remote connections are not allowed. (127.0.0.2)|"
     "Client Disconnected: 127.0.0.2"},
    {"ListedeYok", "127.0.0.2", true, true, "10.0.0.1,127.0.0.20", false,
     "Client Connecting: 127.0.0.2|Client rejected! Only addresses specified in settings are allowed. (127.0.0.2)|"
     "Client Disconnected: 127.0.0.2"},
    {"Listede", "127.0.0.2", true, true, "10.0.0.1,127.0.0.2", true,
     "Client Connecting: 127.0.0.2|Client Connected: 127.0.0.2"},
    {"KisitsizAcik", "127.0.0.2", true, false, "", true, "Client Connecting: 127.0.0.2|Client Connected: 127.0.0.2"},
};
class KabulTest : public KomutSunucuTest, public ::testing::WithParamInterface<TKabulDurum> {};
TEST_P(KabulTest, KuralVeGunluk)
{
    const TKabulDurum& d = GetParam();
    Ayar.NetAktif = d.netAktif;
    Ayar.NetAdresKisitla = d.kisitla;
    Ayar.NetAdresListe = QString::fromLatin1(d.liste).split(u',', Qt::SkipEmptyParts);
    // kabul decides what Istemci waits for: a higher connection count, or the rejection log lines.
    QTcpSocket* s = Istemci(d.kaynak, d.kabul);
    if (d.kabul) {
        Yaz(s, "DURUM\r\n");
        Al(s);
    } else {
        EXPECT_TRUE(DonguyleBekle([&] { return s->state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_EQ(s->readAll(), QByteArray()); // nothing is sent to a rejected peer
        EXPECT_EQ(Sunucu.BaglantiSayisi(), 0);
    }
    EXPECT_EQ(Gunluk, QString::fromLatin1(d.gunluk).split(u'|'));
}
INSTANTIATE_TEST_SUITE_P(, KabulTest, ::testing::ValuesIn(kKabuller),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(KomutSunucuTest, SatirSiniriBaglantiyiKapatir)
{
    // The cap is lowered so that the line lengths below sit on either side of it.
    Sunucu.SatirSinirBayt = 4096;
    QTcpSocket* a = Istemci();
    QTcpSocket* b = Istemci();
    // Goes through to TSahteHedef::Spot and is recorded there as the single call in Cagrilar.
    Yaz(a, "SPOT YAZI " + QByteArray(2000, 'x') + "\r\n"); // under the cap: a command
    // Never finished, yet over 4096 bytes: the connection closes once the cap is passed, without
    // waiting for a line end.
    Yaz(a, "SPOT YAZI " + QByteArray(5000, 'x'));
    EXPECT_TRUE(DonguyleBekle([&] { return a->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(Hedef.Cagrilar.size(), 1);
    EXPECT_TRUE(std::any_of(Gunluk.begin(), Gunluk.end(),
                            [](const QString& s) { return s.contains(QStringLiteral("longer than 4096 bytes")); }));
    Yaz(b, "DURUM\r\n");
    // The second peer is still served.
    Al(b);
}

TEST_F(KomutSunucuTest, YazmaSiniriBaglantiyiKapatir)
{
    Ayar.NetAktif = true;
    QTcpSocket* a = Istemci();
    QTcpSocket* b = Istemci("127.0.0.2");
    // Set after both peers connect, so only the reply below is held to this cap.
    Sunucu.YazmaSinirBayt = 300;
    Hedef.Metin = QString(1000, u'x');
    // A 1000-character text in base64 is about 1336 bytes plus framing, far over 300.
    Yaz(a, "ICERIK GETIR\r\n"); // a reply over the cap: only the asking connection goes
    EXPECT_TRUE(DonguyleBekle([&] { return a->state() == QAbstractSocket::UnconnectedState; }));
    // Restored so that b's status report is not held to the 300-byte cap.
    Sunucu.YazmaSinirBayt = TKomutSunucu::kYazmaSinirBayt;
    Yaz(b, "DURUM\r\n");
    Al(b);
    EXPECT_EQ(Sunucu.Istemciler(), QStringList{QStringLiteral("127.0.0.2")});
}

TEST_F(KomutSunucuTest, BaglantiBosIkenDinlemeHatasi)
{
    TKomutSunucu ikinci;
    // The port is already in use by the fixture's server, so the second bind fails and Dinle
    // throws THata.
    EXPECT_THROW(ikinci.Dinle(Sunucu.Port(), QHostAddress::LocalHost), THata);
}

// The studio's own link client against the engine's server.
TEST_F(KomutSunucuTest, IstemciIleGidisDonus)
{
    // A real document is attached, so the script is laid out and GIT BASLIK can find the second
    // story.
    Hedef.BelgeBagla();
    TIstemciYonetim istemci;
    std::vector<TIstemciCerceve> gelen;
    istemci.OnMesajGeldi = [&](TIstemciYonetim*, const QString& k, const QString& p, const QString& m) {
        gelen.push_back({k, p, m});
    };
    ASSERT_NO_THROW(istemci.Baglan(QStringLiteral("127.0.0.1"), Sunucu.Port()));
    ASSERT_TRUE(istemci.KomutGonder(QStringLiteral("ICERIK"), QStringLiteral("STIL"),
                                    QString::fromLatin1(kStil.toUtf8().toBase64())));
    ASSERT_TRUE(istemci.KomutGonder(QStringLiteral("ICERIK"), QStringLiteral("YAZI"),
                                    QString::fromLatin1(kBetik.toUtf8().toBase64())));
    ASSERT_TRUE(istemci.KomutGonder(QStringLiteral("ICERIK"), QStringLiteral("UYGULA"), QString()));
    // Only GETIR and DURUM reply to the asker, so exactly two frames are expected, in that order.
    ASSERT_TRUE(istemci.KomutGonder(QStringLiteral("ICERIK"), QStringLiteral("GETIR"), QString()));
    // Moving to the second story's heading scrolls the block up, so Konum becomes negative and the
    // report names STORY00000002.
    ASSERT_TRUE(istemci.KomutGonder(QStringLiteral("GIT"), QStringLiteral("BASLIK"), QStringLiteral("STORY00000002")));
    ASSERT_TRUE(istemci.KomutGonder(QStringLiteral("DURUM"), QStringLiteral("BILGI"), QString()));
    ASSERT_TRUE(DonguyleBekle([&] { return gelen.size() >= 2; }));
    EXPECT_EQ(gelen[0].Komut, QStringLiteral("ICERIK"));
    EXPECT_EQ(gelen[0].Param, QStringLiteral("YAZI"));
    EXPECT_EQ(QString::fromUtf8(TKomutIsle::Base64Coz(gelen[0].Mesaj)), kBetik);
    EXPECT_EQ(gelen[1].Komut, QStringLiteral("DURUM"));
    EXPECT_EQ(gelen[1].Param, QStringLiteral("BILGI"));
    EXPECT_TRUE(gelen[1].Mesaj.startsWith(QStringLiteral("<LUMASCRIP>\r<DURUM PrompterHiz=\"0\"")));
    EXPECT_TRUE(gelen[1].Mesaj.contains(QStringLiteral("PrompterAktifHaber=\"STORY00000002\"")));
    EXPECT_LT(Hedef.Konum, 0);
}

// A script of several MiB crosses many socket reads each way and comes back whole.
TEST_F(KomutSunucuTest, BuyukBetikGidisDonus)
{
    QString betik;
    // Builds lines until the script reaches 3 Mi UTF-16 characters; the non-ASCII letters make its
    // UTF-8 form longer still.
    for (int i = 0; betik.size() < 3 * 1024 * 1024; ++i)
        betik += QStringLiteral("<p id=\"p%1\">Satır %1 — çığ</p>\r\n").arg(i);
    TIstemciYonetim istemci;
    std::vector<TIstemciCerceve> gelen;
    istemci.OnMesajGeldi = [&](TIstemciYonetim*, const QString& k, const QString& p, const QString& m) {
        gelen.push_back({k, p, m});
    };
    ASSERT_NO_THROW(istemci.Baglan(QStringLiteral("127.0.0.1"), Sunucu.Port()));
    ASSERT_TRUE(istemci.KomutGonder(QStringLiteral("ICERIK"), QStringLiteral("YAZI"),
                                    QString::fromLatin1(betik.toUtf8().toBase64())));
    ASSERT_TRUE(istemci.KomutGonder(QStringLiteral("ICERIK"), QStringLiteral("GETIR"), QString()));
    // A 30-second limit, because encoding, sending and decoding several MiB takes longer than the
    // default wait.
    ASSERT_TRUE(DonguyleBekle([&] { return !gelen.empty(); }, 30000));
    // No document is attached, so the applied text is stored in Metin unchanged and GETIR sends
    // back Metin.
    EXPECT_EQ(Hedef.Metin, betik);
    EXPECT_EQ(QString::fromUtf8(TKomutIsle::Base64Coz(gelen[0].Mesaj)), betik);
}

// Only script content may come in long lines; a longer line of another command ends its connection.
struct TUzunSatir {
    const char* ad;
    // Bytes put in front of the long unfinished payload.
    QByteArray bas;
    // Whether the connection is expected to close.
    bool kapanir;
};
// BilinmeyenKomut closes its connection: the long-line allowance goes only to the exact ICERIK
// YAZI and ICERIK STIL lines, not to a parameter that merely starts like them.
const TUzunSatir kUzunSatirlar[] = {
    {"SpotYazi", "SPOT YAZI ", true},
    {"BilinmeyenKomut", "ICERIK YAZIX ", true},
    {"IcerikYazi", "ICERIK YAZI ", false},
    {"IcerikStil", "ICERIK STIL ", false},
};
class UzunSatirTest : public KomutSunucuTest, public ::testing::WithParamInterface<TUzunSatir> {};

TEST_P(UzunSatirTest, YalnizIcerikUzunOlabilir)
{
    QTcpSocket* a = Istemci();
    QTcpSocket* b = Istemci();
    // Unfinished and over the short cap, far under the script cap.
    Yaz(a, GetParam().bas + QByteArray(TKomutSunucu::kSatirSinirBayt + 64 * 1024, 'A'));
    // A round trip on the other peer gives the server event-loop turns to read a's bytes.
    Yaz(b, "DURUM\r\n");
    Al(b);
    ASSERT_TRUE(DonguyleBekle([&] {
        return GetParam().kapanir ? a->state() == QAbstractSocket::UnconnectedState
                                  : Sunucu.Tutulan() > TKomutSunucu::kSatirSinirBayt;
    }));
    Yaz(b, "DURUM\r\n");
    Al(b);
    // Only the closed peer leaves the count at 1; otherwise both remain.
    EXPECT_EQ(Sunucu.BaglantiSayisi(), GetParam().kapanir ? 1 : 2);
    if (!GetParam().kapanir) {
        // The leading CRLF ends the long line; the DURUM after it must then be answered on the
        // same connection.
        Yaz(a, "\r\nDURUM\r\n"); // the line ends and the connection goes on
        EXPECT_TRUE(Al(a).contains("param=\"BILGI\""));
    }
}
INSTANTIATE_TEST_SUITE_P(, UzunSatirTest, ::testing::ValuesIn(kUzunSatirlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(KomutSunucuTest, BaglantiSiniriAsilanReddedilir)
{
    // With the cap at 3, the fourth peer is refused while three are open.
    Sunucu.BaglantiSinir = 3;
    for (int i = 0; i < 3; ++i)
        Istemci();
    // Cleared so only the refusal and its disconnect are compared.
    Gunluk.clear();
    // kabulBekle false: the peer is expected to be refused, so Istemci waits for log lines rather
    // than a higher count.
    QTcpSocket* fazla = Istemci("127.0.0.1", false);
    EXPECT_TRUE(DonguyleBekle([&] { return fazla->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(Sunucu.BaglantiSayisi(), 3);
    EXPECT_EQ(Gunluk, QStringList({QStringLiteral("Client rejected! 3 connections are open, the most the engine "
                                                  "takes. (127.0.0.1)"),
                                   QStringLiteral("Client Disconnected: 127.0.0.1")}));
    // One goes, and there is room again.
    Soketler.front()->disconnectFromHost();
    ASSERT_TRUE(DonguyleBekle([&] { return Sunucu.BaglantiSayisi() == 2; }));
    QTcpSocket* yeni = Istemci();
    Yaz(yeni, "DURUM\r\n");
    Al(yeni);
}

// Unfinished script lines of several peers together: over the budget, the peer holding most goes.
TEST_F(KomutSunucuTest, ButceAsilincaEnCokTutanKapanir)
{
    // Budget 3 MiB = 3145728 bytes, the number in the expected log line.
    Sunucu.ToplamButceBayt = 3 * 1024 * 1024;
    QTcpSocket* a = Istemci();
    QTcpSocket* b = Istemci();
    QTcpSocket* c = Istemci();
    Yaz(a, "ICERIK YAZI " + QByteArray(1024 * 1024, 'A'));
    Yaz(b, "ICERIK YAZI " + QByteArray(1024 * 1024 + 512 * 1024, 'B'));
    // Waits until a's 1 MiB and b's 1.5 MiB are both held, about 2.5 MiB, so b is the largest
    // holder before c writes.
    ASSERT_TRUE(DonguyleBekle([&] { return Sunucu.Tutulan() > 2 * 1024 * 1024 + 512 * 1024; }));
    EXPECT_EQ(Sunucu.BaglantiSayisi(), 3);
    Gunluk.clear();
    // c's 1 MiB takes the total to about 3.5 MiB, over budget, so b is closed and about 2 MiB
    // remain.
    Yaz(c, "ICERIK YAZI " + QByteArray(1024 * 1024, 'C'));
    ASSERT_TRUE(DonguyleBekle([&] { return b->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(std::any_of(Gunluk.begin(), Gunluk.end(), [](const QString& s) {
        return s.contains(QStringLiteral("more than 3145728; closing this one"));
    })) << Gunluk.join(u'\n').toStdString();
    EXPECT_LE(Sunucu.Tutulan(), Sunucu.ToplamButceBayt);
    // a's line is still whole after the closing and completes normally.
    Yaz(a, "\r\nDURUM\r\n");
    EXPECT_TRUE(Al(a).contains("param=\"BILGI\""));
    EXPECT_EQ(Sunucu.BaglantiSayisi(), 2);
}

// Peers that never read fill their queues with every broadcast; over the budget they go, the reader stays.
TEST_F(KomutSunucuTest, OkumayanlarButceyleKapanir)
{
    // 16 MiB budget; each broadcast below adds a 256 Ki-character payload to the queue of every
    // peer that does not read.
    Sunucu.ToplamButceBayt = 16 * 1024 * 1024;
    std::vector<QTcpSocket*> okumayan;
    for (int i = 0; i < 4; ++i) {
        QTcpSocket* s = Istemci();
        s->setReadBufferSize(1); // Qt reads no more than this, so the kernel's buffers fill and then ours
        okumayan.push_back(s);
    }
    QTcpSocket* okuyan = Istemci();
    Gunluk.clear();
    const QString veri(256 * 1024, u'x');
    int gonderilen = 0;
    // A peer that does not read does not see its end either: the server's list says it.
    const auto hepsiKapandi = [&] { return Sunucu.BaglantiSayisi() == 1; };
    qint64 enCok = 0;
    // At most 2000 broadcasts. The reading peer is drained each round, so its own queue never
    // builds up.
    for (; gonderilen < 2000 && !hepsiKapandi(); ++gonderilen) {
        Sunucu.IstemcilereGonder(QStringLiteral("DURUM"), QStringLiteral("BILGI"), veri);
        enCok = std::max(enCok, Sunucu.Tutulan());
        Al(okuyan);
    }
    EXPECT_TRUE(hepsiKapandi()) << gonderilen;
    // The largest held total seen may pass the budget by no more than 2 MiB.
    EXPECT_LE(enCok, Sunucu.ToplamButceBayt + 2 * 1024 * 1024);
    EXPECT_EQ(Gunluk.count(QStringLiteral("Client Disconnected: 127.0.0.1")), 4) << Gunluk.join(u'\n').toStdString();
    Yaz(okuyan, "DURUM\r\n");
    EXPECT_TRUE(Al(okuyan).contains("param=\"BILGI\""));
}

} // namespace
