/*
 * Tests the local-socket line protocol and its server. A table of lines runs through
 * YerelSatirCoz, and each accepted message is written back with YerelSatirYap and parsed again.
 * Other tests check these points: a path that a line end would change is never written; sending
 * fails with no listener; a server under run/ takes frames in sending order and is closed to group
 * and others; a second listener is refused; a leftover socket is replaced but a regular file is
 * kept; an over-long line drops only that client.
 */
#include <platform/localsocket/YerelSoket.h>
#include <platform/localsocket/YerelSoketSunucu.h>
#include <shared/core/ProgramKimlik.h>
#include <tests/support/GeciciOrtam.h>

#include "EngineTestOrtam.h"

#include <QFile>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// One parsing case. tur, w, l and yol are checked only when gecerli is true, so failing rows leave
// them zero or empty.
struct TSatirDurum {
    const char* ad;
    QByteArray satir;
    bool gecerli;
    TYerelMesaj::TTur tur;
    quint32 w;
    quint32 l;
    const char* yol;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const TSatirDurum& d, std::ostream* os)
{
    *os << d.ad;
}
// Rows cover the quint32 edge (4294967295 parses but 4294967296 is one past it and fails), a
// negative or missing NOTICE argument, a relative OPEN path, lowercase "show" and an empty line. A
// trailing CR is accepted.
const TSatirDurum kSatirDurumlar[] = {
    {"Goster", "SHOW", true, TYerelMesaj::TTur::Goster, 0, 0, ""},
    {"GosterCR", "SHOW\r", true, TYerelMesaj::TTur::Goster, 0, 0, ""},
    {"Bildirim", "NOTICE 20 0", true, TYerelMesaj::TTur::Bildirim, 20, 0, ""},
    {"BildirimEnBuyuk", "NOTICE 4294967295 1", true, TYerelMesaj::TTur::Bildirim, 0xFFFFFFFF, 1, ""},
    {"BildirimTasma", "NOTICE 4294967296 0", false, {}, 0, 0, ""},
    {"BildirimEksi", "NOTICE -1 0", false, {}, 0, 0, ""},
    {"BildirimEksik", "NOTICE 20", false, {}, 0, 0, ""},
    {"Ac", "OPEN /tmp/a b.lumascrip", true, TYerelMesaj::TTur::Ac, 0, 0, "/tmp/a b.lumascrip"},
    {"AcGoreli", "OPEN a.lumascrip", false, {}, 0, 0, ""},
    {"Bilinmeyen", "show", false, {}, 0, 0, ""},
    {"Bos", "", false, {}, 0, 0, ""},
};
class YerelSatirTest : public ::testing::TestWithParam<TSatirDurum> {};

TEST_P(YerelSatirTest, Coz)
{
    const TSatirDurum& d = GetParam();
    // The expected outcome is known from d alone, so one test body serves both valid and invalid
    // lines.
    const auto m = YerelSatirCoz(d.satir);
    ASSERT_EQ(m.has_value(), d.gecerli);
    if (!m)
        return;
    EXPECT_EQ(m->Tur, d.tur);
    EXPECT_EQ(m->WParam, d.w);
    EXPECT_EQ(m->LParam, d.l);
    EXPECT_EQ(m->Yol, QString::fromUtf8(d.yol));
    // What we write reads back as the same frame.
    const QByteArray yazilan = YerelSatirYap(*m);
    ASSERT_TRUE(yazilan.endsWith('\n'));
    // A written line ends in '\n', and parsing takes a line without its terminator, so the newline
    // is chopped off before reading it back.
    const auto geri = YerelSatirCoz(yazilan.chopped(1));
    ASSERT_TRUE(geri.has_value());
    EXPECT_EQ(geri->Tur, m->Tur);
    EXPECT_EQ(geri->WParam, m->WParam);
    EXPECT_EQ(geri->Yol, m->Yol);
}
// The empty prefix and the ad-based names give each case a readable test name.
INSTANTIATE_TEST_SUITE_P(, YerelSatirTest, ::testing::ValuesIn(kSatirDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// A name the line cannot carry unchanged is not sent at all, never as another name.
TEST(YerelSatirYapTest, SatirSonuTasiyanAdYazilmaz)
{
    // A '\n' anywhere, or a '\r' at the end (which parsing drops, as "SHOW\r" shows), would change
    // the path on the way back, so nothing is written.
    for (const char* yol : {"/tmp/a\nb.lumascrip", "/tmp/a.lumascrip\r"})
        EXPECT_TRUE(YerelSatirYap(TYerelMesaj::Ac(QString::fromUtf8(yol))).isEmpty()) << yol;
    // A '\r' in the middle survives parsing, so it is written unchanged.
    EXPECT_EQ(YerelSatirYap(TYerelMesaj::Ac(QStringLiteral("/tmp/a\rb"))), QByteArray("OPEN /tmp/a\rb\n"));
}

class YerelSoketTest : public GeciciOrtamTest {};

TEST_F(YerelSoketTest, DinleyenYoksaGonderimBasarisiz)
{
    // Nothing has called Dinle for this name in the fresh environment, so the send has no peer and
    // returns false.
    EXPECT_FALSE(YerelSoketGonder(kStudioSoketAdi, TYerelMesaj::Goster(), 200));
}

TEST_F(YerelSoketTest, CerceveleriSirasylaAlirKullaniciyaOzel)
{
    TYerelSoketSunucu sunucu;
    QStringList alinan;
    sunucu.OnBildirim = [&](quint32 w, quint32 l) { alinan.append(QStringLiteral("N%1/%2").arg(w).arg(l)); };
    sunucu.OnAc = [&](const QString& yol) { alinan.append(QStringLiteral("O") + yol); };
    sunucu.OnGoster = [&] { alinan.append(QStringLiteral("S")); };
    // Hata() is printed only if listening fails.
    ASSERT_TRUE(sunucu.Dinle(kStudioSoketAdi)) << sunucu.Hata().toStdString();
    EXPECT_EQ(sunucu.Yol(), Ortam.Yol(QStringLiteral("run/") + kStudioSoketAdi));
    struct stat bilgi {};
    ASSERT_EQ(::stat(QFile::encodeName(sunucu.Yol()).constData(), &bilgi), 0);
    // The group and other permission bits are all zero, so only the owner can connect.
    EXPECT_EQ(bilgi.st_mode & 077, 0u);

    EXPECT_TRUE(YerelSoketGonder(kStudioSoketAdi, TYerelMesaj::Bildirim(10, 0)));
    EXPECT_TRUE(YerelSoketGonder(kStudioSoketAdi, TYerelMesaj::Ac(QStringLiteral("/x/ş.lumascrip"))));
    EXPECT_TRUE(YerelSoketGonder(kStudioSoketAdi, TYerelMesaj::Goster()));
    // Callbacks fire from the event loop, so the test runs it until all three frames arrive. The
    // expected list shows arrival order matching send order and the non-ASCII path surviving.
    ASSERT_TRUE(DonguyleBekle([&] { return alinan.size() == 3; }));
    EXPECT_EQ(alinan, (QStringList{QStringLiteral("N10/0"), QStringLiteral("O/x/ş.lumascrip"), QStringLiteral("S")}));
}

TEST_F(YerelSoketTest, IkinciDinleyiciReddedilir)
{
    TYerelSoketSunucu birinci;
    ASSERT_TRUE(birinci.Dinle(kEngineSoketAdi));
    TYerelSoketSunucu ikinci;
    // The first server keeps listening after the refused attempt.
    EXPECT_FALSE(ikinci.Dinle(kEngineSoketAdi));
    EXPECT_TRUE(birinci.Dinliyor());
}

TEST_F(YerelSoketTest, KalintiSoketSilinir)
{
    // A socket bound and left without a listener, as a crashed program leaves it.
    const QByteArray yol = QFile::encodeName(Ortam.Yol(QStringLiteral("run/") + kEngineSoketAdi));
    // Binding without listen and then closing leaves a socket file that nothing answers, as a
    // crashed listener leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un adres{};
    adres.sun_family = AF_UNIX;
    // sun_path needs room for the path plus its terminator. adres was zeroed, so the NUL is
    // already there.
    ASSERT_LT(yol.size(), static_cast<qsizetype>(sizeof adres.sun_path));
    std::memcpy(adres.sun_path, yol.constData(), yol.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&adres), sizeof adres), 0);
    ::close(fd);

    TYerelSoketSunucu sunucu;
    QStringList gunluk;
    sunucu.OnGunluk = [&](const QString& m) { gunluk.append(m); };
    bool goster = false;
    sunucu.OnGoster = [&] { goster = true; };
    ASSERT_TRUE(sunucu.Dinle(kEngineSoketAdi)) << sunucu.Hata().toStdString();
    // Removing the leftover socket produces exactly one log line.
    EXPECT_EQ(gunluk.size(), 1);
    EXPECT_TRUE(YerelSoketGonder(kEngineSoketAdi, TYerelMesaj::Goster()));
    EXPECT_TRUE(DonguyleBekle([&] { return goster; }));
}

TEST_F(YerelSoketTest, SoketOlmayanDosyaSilinmez)
{
    // A regular file at the socket path must make Dinle fail without removing or changing the
    // file.
    DosyaYaz(Ortam.Yol(QStringLiteral("run/") + kEngineSoketAdi), "data");
    TYerelSoketSunucu sunucu;
    EXPECT_FALSE(sunucu.Dinle(kEngineSoketAdi));
    EXPECT_EQ(DosyaOku(Ortam.Yol(QStringLiteral("run/") + kEngineSoketAdi)), QByteArray("data"));
}

TEST_F(YerelSoketTest, UzunSatirBaglantiyiKeser)
{
    TYerelSoketSunucu sunucu;
    QStringList gunluk;
    sunucu.OnGunluk = [&](const QString& m) { gunluk.append(m); };
    int goster = 0;
    sunucu.OnGoster = [&] { ++goster; };
    ASSERT_TRUE(sunucu.Dinle(kEngineSoketAdi));

    QLocalSocket istemci;
    istemci.connectToServer(sunucu.Yol());
    ASSERT_TRUE(istemci.waitForConnected(kUzunBeklemeMs));
    // Ten bytes past the limit with no newline can never form a line, so the server closes this
    // connection.
    istemci.write(QByteArray(kYerelSatirSinirBayt + 10, 'a'));
    istemci.flush();
    ASSERT_TRUE(DonguyleBekle([&] { return istemci.state() == QLocalSocket::UnconnectedState; }));
    // No frame was dispatched from the over-long data, and the log records the cut.
    EXPECT_EQ(goster, 0);
    EXPECT_FALSE(gunluk.isEmpty());

    // Others are still served.
    EXPECT_TRUE(YerelSoketGonder(kEngineSoketAdi, TYerelMesaj::Goster()));
    EXPECT_TRUE(DonguyleBekle([&] { return goster == 1; }));
}

} // namespace
