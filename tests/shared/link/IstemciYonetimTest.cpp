/*
 * Drives the real TIstemciYonetim client against a loopback QTcpServer that plays the engine,
 * checking the command lines it writes, the frames it cuts from what it reads, its connect and
 * disconnect life cycle and its receive caps. The fixture owns the server, the client and the
 * recorded Gelen frames and Olaylar events. Tests first call Baglan to take the engine's socket,
 * then write through Yaz so each chunk is read as its own piece before anything is checked. The
 * parameterised suites share this fixture through tables of cases, and AlmaSiniriTest also points
 * logging at the temporary directory so it can look up why a link was dropped.
 */
#include <shared/link/IstemciYonetim.h>
#include <tests/support/Bekle.h>

#include <shared/core/Hata.h>
#include <shared/settings/Ayar.h>
#include <tests/support/GeciciOrtam.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A loopback listener whose accept queue of one is already full: the kernel drops further handshakes, so a connect
// there never completes. Port is 0 when it could not be set up.
struct TDoluDinleyici {
    // Binds to a kernel-chosen loopback port, listens with a backlog of 0 and reads the assigned
    // port back with getsockname; any failing step returns with Port still 0.
    TDoluDinleyici()
    {
        Dinleyici = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in adres{};
        adres.sin_family = AF_INET;
        adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // getsockname uses this length in both directions, so it must hold the size of the buffer
        // before the call.
        socklen_t boy = sizeof adres;
        if (Dinleyici < 0 || ::bind(Dinleyici, reinterpret_cast<sockaddr*>(&adres), sizeof adres) != 0 ||
            ::listen(Dinleyici, 0) != 0 || ::getsockname(Dinleyici, reinterpret_cast<sockaddr*>(&adres), &boy) != 0)
            return;
        Dolgu = ::socket(AF_INET, SOCK_STREAM, 0);
        // The filler connection is never accepted and so occupies the queue; Port is set only when
        // that connect succeeds, so a nonzero Port means the queue is full.
        if (Dolgu >= 0 && ::connect(Dolgu, reinterpret_cast<sockaddr*>(&adres), sizeof adres) == 0)
            Port = ntohs(adres.sin_port);
    }
    ~TDoluDinleyici() { Kapat(); }
    // Each descriptor is reset to -1 after closing, so an explicit Kapat followed by the
    // destructor closes nothing twice.
    void Kapat()
    {
        for (int* fd : {&Dolgu, &Dinleyici}) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
    }
    int Dinleyici = -1;
    int Dolgu = -1;
    quint16 Port = 0;
};

// The engine's end of the link is a plain loopback server; the client under test is the real one.
class IstemciTest : public GeciciOrtamTest {
protected:
    void SetUp() override
    {
        // Port 0 lets the system choose a free port, which Baglan later reads back through
        // serverPort.
        ASSERT_TRUE(Sunucu.listen(QHostAddress::LocalHost, 0));
        Istemci = YeniIstemci();
    }

    // Each callback records into the fixture: frames go into Gelen and an ordered event string
    // into Olaylar, so tests can check both the content and the order of connect, message and
    // disconnect.
    std::unique_ptr<TIstemciYonetim> YeniIstemci()
    {
        auto istemci = std::make_unique<TIstemciYonetim>();
        istemci->OnMesajGeldi = [this](TIstemciYonetim* sender, const QString& k, const QString& p, const QString& m) {
            // The sender passed to the callback must be the client that Istemci holds.
            EXPECT_EQ(sender, Istemci.get());
            Gelen.push_back({k, p, m});
            Olaylar.push_back("mesaj:" + k.toStdString());
            // MesajIsleyici runs inside the delivery callback, which lets tests disconnect or send
            // a reply while a read is still being processed.
            if (MesajIsleyici)
                MesajIsleyici(k);
        };
        istemci->OnBaglandi = [this](QObject*) { Olaylar.push_back("baglandi"); };
        istemci->OnBaglantiKesildi = [this](QObject*) { Olaylar.push_back("kesildi"); };
        return istemci;
    }

    // Connects the client and takes the engine's end of the new connection.
    QTcpSocket* Baglan()
    {
        // Baglan either returns connected or throws THata, as IkinciBaglanReddedilir and
        // BaglantiReddi show; the engine's side must still be taken from the server's pending
        // queue.
        Istemci->Baglan(QStringLiteral("127.0.0.1"), Sunucu.serverPort());
        // The server only learns of the connection through events, so the loop is run until it is
        // pending.
        EXPECT_TRUE(DonguyleBekle([&] { return Sunucu.hasPendingConnections(); }));
        QTcpSocket* es = Sunucu.nextPendingConnection();
        EXPECT_NE(es, nullptr);
        return es;
    }

    // Writes as the engine and waits until the client has read all of it, so each write is its own read.
    void Yaz(QTcpSocket* es, const QByteArray& veri)
    {
        // AlinanBayt counts bytes the client has read so far. For example, with 100 read and a
        // 40-byte write, the wait lasts until the count reaches 140. It also ends if the link
        // drops, as the cap tests cause, so a dropped link does not stall the wait.
        const qint64 hedef = Istemci->AlinanBayt() + veri.size();
        es->write(veri);
        es->flush();
        EXPECT_TRUE(DonguyleBekle([&] { return Istemci->AlinanBayt() >= hedef || !Istemci->Bagli(); }));
    }

    // Waits for at least adet bytes and then takes everything buffered, so any bytes beyond the
    // expected ones show up as a mismatch.
    static QByteArray EsOku(QTcpSocket* es, qsizetype adet)
    {
        EXPECT_TRUE(DonguyleBekle([&] { return es->bytesAvailable() >= adet; }));
        return es->readAll();
    }

    int Adet(const char* olay) const { return int(std::count(Olaylar.begin(), Olaylar.end(), std::string(olay))); }

    QTcpServer Sunucu;
    std::unique_ptr<TIstemciYonetim> Istemci;
    std::vector<TIstemciCerceve> Gelen;
    std::vector<std::string> Olaylar;
    // Empty by default; when set, it is called with the command of each delivered frame.
    std::function<void(const QString&)> MesajIsleyici;
};

// --- Command lines -------------------------------------------------------------------------------

struct TSatirDurum {
    const char* ad;
    const char* komut;
    const char* par1;
    const char* par2;
    QByteArray beklenen; // empty: the line is refused and nothing is sent
};

// Expected bytes are the command, a space, par1, a space, par2 and CR LF, so DURUM with BILGI and
// an empty par2 gives "DURUM BILGI \r\n" with a trailing space. A CR or LF in the payload, or a
// space inside the command or the first parameter, makes the line refused.
const TSatirDurum kSatirlar[] = {
    {"DurumBilgi", "DURUM", "BILGI", "", QByteArray("DURUM BILGI \r\n")},
    {"PrompterBaslat", "PROMPTER", "BASLAT", "", QByteArray("PROMPTER BASLAT \r\n")},
    {"IcerikYazi", "ICERIK", "YAZI", "abc", QByteArray("ICERIK YAZI abc\r\n")},
    {"BosParametre", "DURUM", "", "", QByteArray("DURUM  \r\n")},
    {"TurkceVeIkiBosluk", "SPOT", "YAZI",
     "\xC3\x87"
     "ay  \xC5\x9F\xC3\xB6yle",
     QByteArray("SPOT YAZI \xC3\x87"
                "ay  \xC5\x9F\xC3\xB6yle\r\n")},
    {"YukteSatirSonu", "SPOT", "YAZI", "a\r\nPROGRAM KAPAT x", QByteArray()},
    {"YukteLF", "SPOT", "YAZI", "a\nb", QByteArray()},
    {"KomuttaBosluk", "GIT BAS", "", "", QByteArray()},
    {"ParametredeBosluk", "GIT", "BASLIK x", "", QByteArray()},
};

// Each row gets its own server and client from the fixture's SetUp.
class KomutSatirTest : public IstemciTest, public ::testing::WithParamInterface<TSatirDurum> {};

TEST_P(KomutSatirTest, BaytBaytGider)
{
    const TSatirDurum& d = GetParam();
    QTcpSocket* es = Baglan();
    ASSERT_NE(es, nullptr);
    const bool gitti =
        Istemci->KomutGonder(QString::fromUtf8(d.komut), QString::fromUtf8(d.par1), QString::fromUtf8(d.par2));
    // KomutGonder returns true exactly for the rows that carry expected bytes.
    EXPECT_EQ(gitti, !d.beklenen.isEmpty());
    // A following line proves that a refused one sent nothing at all.
    EXPECT_TRUE(Istemci->KomutGonder("DURUM", "BILGI", ""));
    // The refused row contributes no bytes, so any partial line it leaked would shift the stream
    // and break the comparison.
    const QByteArray beklenen = d.beklenen + "DURUM BILGI \r\n";
    EXPECT_EQ(EsOku(es, beklenen.size()), beklenen);
    // A refused line must not cost the connection.
    EXPECT_TRUE(Istemci->Bagli());
}

INSTANTIATE_TEST_SUITE_P(, KomutSatirTest, ::testing::ValuesIn(kSatirlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(IstemciTest, SatirlarSirayla)
{
    QTcpSocket* es = Baglan();
    ASSERT_NE(es, nullptr);
    // Three commands sent back to back must arrive joined in call order with nothing between them.
    EXPECT_TRUE(Istemci->KomutGonder("ICERIK", "YAZI", "QUJD"));
    EXPECT_TRUE(Istemci->KomutGonder("ICERIK", "UYGULA", ""));
    EXPECT_TRUE(Istemci->KomutGonder("GIT", "IMLEC", ""));
    const QByteArray beklenen("ICERIK YAZI QUJD\r\nICERIK UYGULA \r\nGIT IMLEC \r\n");
    EXPECT_EQ(EsOku(es, beklenen.size()), beklenen);
}

TEST_F(IstemciTest, BagliDegilkenGondermez)
{
    EXPECT_FALSE(Istemci->Bagli());
    // Sending is refused before any connect and again after BaglantiKes.
    EXPECT_FALSE(Istemci->KomutGonder("DURUM", "BILGI", ""));

    QTcpSocket* es = Baglan();
    ASSERT_NE(es, nullptr);
    Istemci->BaglantiKes();
    EXPECT_FALSE(Istemci->KomutGonder("DURUM", "BILGI", ""));
    // Waiting for the engine side to see the close first means readAll covers everything the
    // client could have sent.
    ASSERT_TRUE(DonguyleBekle([&] { return es->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(es->readAll(), QByteArray());
}

// --- Frames --------------------------------------------------------------------------------------

struct TBeklenen {
    const char* komut;
    const char* param;
    const char* mesaj;
};

struct TKesDurum {
    const char* ad;
    std::vector<QByteArray> yazilar; // each one reaches the client as its own read
    std::vector<size_t> adetler;     // frames delivered after each write
    std::vector<TBeklenen> cerceveler;
};

// The count after each write is cumulative: in CerceveVeYarisi the first write delivers A and the
// second completes B, giving 1 then 2. The rows show that bytes outside a lowercase start-and-end
// tag pair are skipped. An uppercase end tag or a bare > inside the payload does not end a frame,
// and a frame with an empty payload is not delivered. Attributes are read only from the start tag
// and missing ones read empty. Entities are decoded in attributes but left as sent in the payload,
// and invalid UTF-8 is replaced rather than losing the frame.
const TKesDurum kKesDurumlar[] = {
    {"TekCerceve",
     {"<lumascrip komut=\"DURUM\" param=\"BILGI\">rapor</lumascrip>\r\n"},
     {1},
     {{"DURUM", "BILGI", "rapor"}}},
    {"UcOkumada",
     {"<lumascrip komut=\"ICE", "RIK\" param=\"YAZI\">QUJD\r\nREVG</lumas", "crip>\r\n"},
     {0, 0, 1},
     {{"ICERIK", "YAZI", "QUJD\r\nREVG"}}},
    {"IkiCerceveBirOkumada",
     {"<lumascrip komut=\"A\" param=\"1\">bir</lumascrip>\r\n<lumascrip komut=\"B\" param=\"2\">iki</lumascrip>\r\n"},
     {2},
     {{"A", "1", "bir"}, {"B", "2", "iki"}}},
    {"CerceveVeYarisi",
     {"<lumascrip komut=\"A\" param=\"1\">bir</lumascrip>\r\n<lumascrip komut=\"B\" param=\"2\">ik",
      "i</lumascrip>\r\n"},
     {1, 2},
     {{"A", "1", "bir"}, {"B", "2", "iki"}}},
    {"AradaCop",
     {"cop yok\r\n</lumascrip>\r\n<lumascrip komut=\"A\" param=\"1\">bir</lumascrip>\r\nxx<lumascrip bozuk</lumascrip>"
      "<lumascrip komut=\"B\" param=\"2\">iki</lumascrip>\r\n"},
     {2},
     {{"A", "1", "bir"}, {"B", "2", "iki"}}},
    {"BuyukHarfRaporBitirmez",
     {"<lumascrip komut=\"DURUM\" param=\"BILGI\"><LUMASCRIP>\r<DURUM PrompterHiz=\"3\" "
      "/>\r</LUMASCRIP></lumascrip>\r\n"},
     {1},
     {{"DURUM", "BILGI", "<LUMASCRIP>\r<DURUM PrompterHiz=\"3\" />\r</LUMASCRIP>"}}},
    {"YukteBuyuktur",
     {"<lumascrip komut=\"ICERIK\" param=\"YAZI\">a > b ve <b>kal\xC4\xB1n</b></lumascrip>\r\n"},
     {1},
     {{"ICERIK", "YAZI", "a > b ve <b>kal\xC4\xB1n</b>"}}},
    {"BosYukTeslimEdilmez",
     {"<lumascrip komut=\"PROGRAM\" param=\"KAPANDI\"></lumascrip>\r\n<lumascrip komut=\"A\" param=\"\">x</lumascrip>"},
     {1},
     {{"A", "", "x"}}},
    {"HarfIkiOkumada",
     {"<lumascrip komut=\"SPOT\" param=\"YAZI\">Ba\xC5", "\x9F</lumascrip>\r\n"},
     {0, 1},
     {{"SPOT", "YAZI", "Ba\xC5\x9F"}}},
    {"EksikOzellik",
     {"<lumascrip komut=\"X\">p</lumascrip><lumascrip>q</lumascrip>"},
     {2},
     {{"X", "", "p"}, {"", "", "q"}}},
    {"OzellikYuktenAlinmaz", {"<lumascrip> komut=\"SAHTE\"</lumascrip>"}, {1}, {{"", "", " komut=\"SAHTE\""}}},
    {"VarlikCozulur",
     {"<lumascrip komut=\"A&amp;B\" param=\"&lt;x&gt; &quot;y&quot;\">&amp;&lt;</lumascrip>"},
     {1},
     {{"A&B", "<x> \"y\"", "&amp;&lt;"}}},
    {"GecersizUtf8",
     {"<lumascrip komut=\"A\" param=\"B\">a\xFF"
      "b</lumascrip>"},
     {1},
     {{"A", "B",
       "a\xEF\xBF\xBD"
       "b"}}},
};

class CerceveKesTest : public IstemciTest, public ::testing::WithParamInterface<TKesDurum> {};

TEST_P(CerceveKesTest, Teslim)
{
    const TKesDurum& d = GetParam();
    QTcpSocket* es = Baglan();
    ASSERT_NE(es, nullptr);
    for (size_t i = 0; i < d.yazilar.size(); ++i) {
        // Yaz waits until this piece is read, so the count right after it shows exactly what that
        // piece completed.
        Yaz(es, d.yazilar[i]);
        EXPECT_EQ(Gelen.size(), d.adetler[i]) << "after write " << i;
    }
    ASSERT_EQ(Gelen.size(), d.cerceveler.size());
    for (size_t i = 0; i < Gelen.size(); ++i) {
        EXPECT_EQ(Gelen[i].Komut, QString::fromUtf8(d.cerceveler[i].komut)) << i;
        EXPECT_EQ(Gelen[i].Param, QString::fromUtf8(d.cerceveler[i].param)) << i;
        EXPECT_EQ(Gelen[i].Mesaj, QString::fromUtf8(d.cerceveler[i].mesaj)) << i;
    }
    // None of these inputs, malformed ones included, may drop the link.
    EXPECT_TRUE(Istemci->Bagli());
}

INSTANTIATE_TEST_SUITE_P(, CerceveKesTest, ::testing::ValuesIn(kKesDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// --- Link life --------------------------------------------------------------------------------

TEST_F(IstemciTest, MotorKapatinca)
{
    QTcpSocket* es = Baglan();
    ASSERT_NE(es, nullptr);
    // The engine writes a frame and closes at once; the client must still deliver the frame before
    // reporting the disconnect, which the event order checks.
    es->write("<lumascrip komut=\"SON\" param=\"X\">veda</lumascrip>\r\n");
    es->disconnectFromHost();
    ASSERT_TRUE(DonguyleBekle([&] { return Adet("kesildi") == 1; }));
    EXPECT_EQ(Olaylar, (std::vector<std::string>{"baglandi", "mesaj:SON", "kesildi"}));
    EXPECT_FALSE(Istemci->Bagli());
    EXPECT_FALSE(Istemci->KomutGonder("DURUM", "BILGI", ""));

    // A later disconnect has nothing to report; the next link works as the first did.
    Istemci->BaglantiKes();
    EXPECT_EQ(Adet("kesildi"), 1);
    QTcpSocket* es2 = Baglan();
    ASSERT_NE(es2, nullptr);
    // A fresh connection fires baglandi again, making two in total.
    EXPECT_EQ(Adet("baglandi"), 2);
    EXPECT_TRUE(Istemci->KomutGonder("DURUM", "BILGI", ""));
    EXPECT_EQ(EsOku(es2, 14), QByteArray("DURUM BILGI \r\n"));
}

TEST_F(IstemciTest, YariCerceveYeniBaglantiyaGecmez)
{
    QTcpSocket* es = Baglan();
    ASSERT_NE(es, nullptr);
    // A partial frame is left in the client's buffer when the link is cut; the next connection
    // must start empty, or "yari" would be joined onto the following frame.
    Yaz(es, "<lumascrip komut=\"A\" param=\"1\">yari");
    Istemci->BaglantiKes();
    // kesildi is already recorded right after BaglantiKes returns, without running the event loop.
    EXPECT_EQ(Olaylar, (std::vector<std::string>{"baglandi", "kesildi"}));
    ASSERT_TRUE(DonguyleBekle([&] { return es->state() == QAbstractSocket::UnconnectedState; }));

    QTcpSocket* es2 = Baglan();
    ASSERT_NE(es2, nullptr);
    Yaz(es2, "<lumascrip komut=\"B\" param=\"2\">tam</lumascrip>\r\n");
    ASSERT_EQ(Gelen.size(), 1u);
    EXPECT_EQ(Gelen[0].Komut, "B");
    EXPECT_EQ(Gelen[0].Param, "2");
    EXPECT_EQ(Gelen[0].Mesaj, "tam");
}

TEST_F(IstemciTest, IsleyiciBaglantiyiKesebilir)
{
    // The handler cuts the link while the first frame is being delivered. The second frame arrived
    // in the same write, but it must not be delivered, and kesildi must fire once.
    MesajIsleyici = [this](const QString&) { Istemci->BaglantiKes(); };
    QTcpSocket* es = Baglan();
    ASSERT_NE(es, nullptr);
    es->write(
        "<lumascrip komut=\"A\" param=\"1\">bir</lumascrip>\r\n<lumascrip komut=\"B\" param=\"2\">iki</lumascrip>");
    es->flush();
    ASSERT_TRUE(DonguyleBekle([&] { return Adet("kesildi") == 1; }));
    ASSERT_TRUE(DonguyleBekle([&] { return es->state() == QAbstractSocket::UnconnectedState; }));
    // One more round of event processing gives any late callback a chance to run before the event
    // list is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(Olaylar, (std::vector<std::string>{"baglandi", "mesaj:A", "kesildi"}));
}

TEST_F(IstemciTest, IsleyiciYanitVerebilir)
{
    // Both frames come in one read; each reply is sent from inside delivery and must follow in
    // delivery order.
    MesajIsleyici = [this](const QString& komut) { EXPECT_TRUE(Istemci->KomutGonder("YANIT", komut, "")); };
    QTcpSocket* es = Baglan();
    ASSERT_NE(es, nullptr);
    Yaz(es, "<lumascrip komut=\"A\" param=\"1\">bir</lumascrip><lumascrip komut=\"B\" param=\"2\">iki</lumascrip>");
    const QByteArray beklenen("YANIT A \r\nYANIT B \r\n");
    EXPECT_EQ(EsOku(es, beklenen.size()), beklenen);
}

TEST_F(IstemciTest, YokEdilinceOlaySiz)
{
    QTcpSocket* es = Baglan();
    ASSERT_NE(es, nullptr);
    EXPECT_TRUE(Istemci->KomutGonder("PROGRAM", "KAPAT", ""));
    // Destroying the client must not fire any callback, so Olaylar keeps only the single connect
    // event.
    Istemci.reset();
    EXPECT_EQ(Olaylar, (std::vector<std::string>{"baglandi"}));
    // What was handed over still arrives, then the engine sees the close.
    ASSERT_TRUE(DonguyleBekle([&] { return es->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(es->readAll(), QByteArray("PROGRAM KAPAT \r\n"));
}

TEST_F(IstemciTest, IkinciBaglanReddedilir)
{
    QTcpSocket* es = Baglan();
    ASSERT_NE(es, nullptr);
    // A second Baglan while connected throws THata and leaves the existing link and its single
    // baglandi untouched.
    EXPECT_THROW(Istemci->Baglan(QStringLiteral("127.0.0.1"), Sunucu.serverPort()), THata);
    EXPECT_TRUE(Istemci->Bagli());
    EXPECT_EQ(Adet("baglandi"), 1);
    EXPECT_TRUE(Istemci->KomutGonder("DURUM", "BILGI", ""));
    EXPECT_EQ(EsOku(es, 14), QByteArray("DURUM BILGI \r\n"));
}

TEST_F(IstemciTest, BaglantiReddi)
{
    // Listening and closing again gives a loopback port with nothing behind it, so the connect is
    // refused.
    QTcpServer gecici;
    ASSERT_TRUE(gecici.listen(QHostAddress::LocalHost, 0));
    const quint16 bosPort = gecici.serverPort();
    gecici.close();
    EXPECT_THROW(Istemci->Baglan(QStringLiteral("127.0.0.1"), bosPort), THata);
    EXPECT_FALSE(Istemci->Bagli());
    // A refused connect fires no callbacks at all.
    EXPECT_TRUE(Olaylar.empty());
    EXPECT_FALSE(Istemci->KomutGonder("DURUM", "BILGI", ""));
}

// A listener whose accept queue is full drops further handshakes, so a connect there never completes.
TEST_F(IstemciTest, BaglanZamanAsimi)
{
    TDoluDinleyici dolu;
    ASSERT_NE(dolu.Port, 0);

    // Shortens the connect limit so the hanging handshake ends after 300 ms instead of the
    // default.
    Istemci->BaglanZamanAsimiMs = 300;
    bool baglandi = false;
    try {
        Istemci->Baglan(QStringLiteral("127.0.0.1"), dolu.Port);
        baglandi = true;
    } catch (const THata& e) {
        EXPECT_TRUE(e.Mesaj().contains(QLatin1String("no answer"))) << e.what();
    }
    // Both sockets are closed before the possible skip, so the filler does not linger while the
    // rest of the test runs.
    dolu.Kapat();
    // On a kernel that completes the handshake anyway, the timeout cannot be observed, so the test
    // is skipped rather than failed.
    if (baglandi)
        GTEST_SKIP() << "this kernel completed a handshake beyond the accept queue";
    EXPECT_FALSE(Istemci->Bagli());
    EXPECT_TRUE(Olaylar.empty());
}

// The connect that does not block: made, refused, timed out; one under way is not started a second time.
TEST_F(IstemciTest, BaglanBaslatBeklemeden)
{
    std::vector<std::pair<bool, QString>> sonuclar;
    const auto sonuc = [&](bool bagli, const QString& neden) { sonuclar.push_back({bagli, neden}); };
    // BaglanBaslat returns true at once when an attempt starts, and the callback later reports the
    // outcome. A second start while Baglaniyor is true returns false and must add no callback,
    // which the later size check of 1 confirms.
    ASSERT_TRUE(Istemci->BaglanBaslat(QStringLiteral("127.0.0.1"), Sunucu.serverPort(), sonuc));
    EXPECT_TRUE(Istemci->Baglaniyor());
    EXPECT_FALSE(Istemci->BaglanBaslat(QStringLiteral("127.0.0.1"), Sunucu.serverPort(), sonuc));
    EXPECT_FALSE(Istemci->Bagli());
    ASSERT_TRUE(DonguyleBekle([&] { return !sonuclar.empty(); }));
    ASSERT_EQ(sonuclar.size(), 1u);
    EXPECT_TRUE(sonuclar[0].first);
    // On success the client is connected, no longer connecting, and has fired baglandi exactly
    // once.
    EXPECT_TRUE(Istemci->Bagli());
    EXPECT_FALSE(Istemci->Baglaniyor());
    EXPECT_EQ(Olaylar, std::vector<std::string>{"baglandi"});
    EXPECT_TRUE(Istemci->KomutGonder("DURUM", "BILGI", ""));
    ASSERT_TRUE(DonguyleBekle([&] { return Sunucu.hasPendingConnections(); }));
    EXPECT_EQ(EsOku(Sunucu.nextPendingConnection(), 14), QByteArray("DURUM BILGI \r\n"));
    Istemci->BaglantiKes();

    QTcpServer gecici;
    ASSERT_TRUE(gecici.listen(QHostAddress::LocalHost, 0));
    const quint16 bosPort = gecici.serverPort();
    gecici.close();
    sonuclar.clear();
    // The refused attempt still starts and returns true; the failure comes through the callback,
    // with a reason naming the host and port.
    ASSERT_TRUE(Istemci->BaglanBaslat(QStringLiteral("127.0.0.1"), bosPort, sonuc));
    ASSERT_TRUE(DonguyleBekle([&] { return !sonuclar.empty(); }));
    EXPECT_FALSE(sonuclar[0].first);
    EXPECT_TRUE(sonuclar[0].second.startsWith(QStringLiteral("Cannot connect to the engine at 127.0.0.1:")));
    EXPECT_FALSE(Istemci->Bagli());
    EXPECT_FALSE(Istemci->Baglaniyor());

    // A listener whose accept queue is full never completes the handshake: the limit ends the attempt.
    TDoluDinleyici dolu;
    ASSERT_NE(dolu.Port, 0);
    Istemci->BaglanZamanAsimiMs = 300;
    sonuclar.clear();
    ASSERT_TRUE(Istemci->BaglanBaslat(QStringLiteral("127.0.0.1"), dolu.Port, sonuc));
    ASSERT_TRUE(DonguyleBekle([&] { return !sonuclar.empty(); }));
    dolu.Kapat();
    // The same skip applies when this kernel lets the handshake through.
    if (sonuclar[0].first)
        GTEST_SKIP() << "this kernel completed a handshake beyond the accept queue";
    EXPECT_TRUE(sonuclar[0].second.contains(QLatin1String("no answer"))) << sonuclar[0].second.toStdString();
    EXPECT_FALSE(Istemci->Baglaniyor());
}

// --- Receive cap ---------------------------------------------------------------------------------

struct TSinirDurum {
    const char* ad;
    int cerceveAdet; // complete frames of cerceveBayt payload each
    int cerceveBayt;
    std::vector<QByteArray> acik; // then the pieces of bytes that never end a frame, each its own read
    const char* gunluk;           // the line that says why the link was dropped; null: it stays up
};
// Prints only the case name, so gtest output does not dump the large byte pieces.
void PrintTo(const TSinirDurum& d, std::ostream* os)
{
    *os << d.ad;
}

// An ICERIK start tag with no end, so everything after it stays pending. A 32 KiB open ICERIK
// payload stays under the pool cap and is not held to the report cap. The same length after a
// DURUM BILGI start tag drops the link as an oversized report.
const QByteArray kIcerikBas("<lumascrip komut=\"ICERIK\" param=\"YAZI\">");
// Junk that never forms a frame: each copy has a bare > and a cut-off start of the tag, but no
// complete start tag. At 1024 copies, about 31 KiB, three pieces pass the 64 KiB pool cap.
const QByteArray kCop = QByteArray("<b>no frame > here</b> <lumas\r\n").repeated(1024); // 31 KiB

// The pool is capped at 64 KiB, a status report at 16 KiB.
const TSinirDurum kSinirlar[] = {
    {"BekleyenSiniriAsar",
     0,
     0,
     {kIcerikBas + QByteArray(200 * 1024, 'Q')},
     "more than 65536 bytes received without a complete frame"},
    {"TamCercevelerSayilmaz", 50, 8 * 1024, {}, nullptr},
    {"CopSiniriAsar", 0, 0, {kCop, kCop, kCop}, "more than 65536 bytes received without a complete frame"},
    {"IcerikRaporSiniriniAsmaz", 3, 8 * 1024, {kIcerikBas + QByteArray(32 * 1024, 'Q')}, nullptr},
    {"RaporCercevedenSonraSiniriAsar",
     3,
     8 * 1024,
     {"<lumascrip komut=\"DURUM\" param=\"BILGI\">" + QByteArray(32 * 1024, 'Q')},
     "a status report of more than 16384 bytes"},
    // The start tag and its end come in pieces after more than a report's worth of junk.
    {"RaporEtiketiParcaParca",
     0,
     0,
     {kCop + "<lumasc", "rip komut=\"DUR", "UM\" param=\"BI", "LGI\">" + QByteArray(8 * 1024, 'Q')},
     "a status report of more than 16384 bytes"},
};

class AlmaSiniriTest : public IstemciTest, public ::testing::WithParamInterface<TSinirDurum> {
protected:
    void SetUp() override
    {
        IstemciTest::SetUp();
        FEskiLogAktif = Ayar.LogAktif;
        FEskiDizinLog = Ayar.DizinLog;
        Ayar.LogAktif = true;
        Ayar.DizinLog = Ortam.Yol(QStringLiteral("log/"));
        Ayar.GunlukAyarla();
    }
    void TearDown() override
    {
        Ayar.LogAktif = FEskiLogAktif;
        Ayar.DizinLog = FEskiDizinLog;
        Ayar.GunlukAyarla();
    }
    // Joins every .log file under the log directory, including subdirectories, because the test
    // does not fix the file name the logger picks.
    QString LogMetni() const
    {
        QString metin;
        QDirIterator it(Ortam.Yol(QStringLiteral("log")), {QStringLiteral("*.log")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            metin += QString::fromLocal8Bit(DosyaOku(it.next()));
        return metin;
    }

private:
    bool FEskiLogAktif = false;
    QString FEskiDizinLog;
};

TEST_P(AlmaSiniriTest, Etki)
{
    const TSinirDurum& d = GetParam();
    // The caps are set explicitly so the table's byte counts keep their meaning: 64 KiB for bytes
    // held without a complete frame, 16 KiB for a status report's payload.
    Istemci->HavuzSinirBayt = 64 * 1024;
    Istemci->DurumSinirBayt = 16 * 1024;
    QTcpSocket* es = Baglan();
    ASSERT_NE(es, nullptr);
    QByteArray cerceveler;
    // Complete frames come first. For example, 50 frames of 8 KiB is about 400 KiB, far over the
    // pool cap, yet they must not drop the link because each frame is cut as soon as it ends.
    for (int i = 0; i < d.cerceveAdet; ++i)
        cerceveler +=
            "<lumascrip komut=\"ICERIK\" param=\"YAZI\">" + QByteArray(d.cerceveBayt, 'Q') + "</lumascrip>\r\n";
    Yaz(es, cerceveler);
    EXPECT_EQ(Gelen.size(), size_t(d.cerceveAdet));
    for (const QByteArray& parca : d.acik)
        Yaz(es, parca);

    // When a drop is expected, the link goes down, no bytes remain pending, and the log holds the
    // line naming the reason.
    if (d.gunluk) {
        ASSERT_TRUE(DonguyleBekle([&] { return Adet("kesildi") == 1; }));
        EXPECT_FALSE(Istemci->Bagli());
        EXPECT_EQ(Istemci->BekleyenBayt(), 0);
        EXPECT_TRUE(LogMetni().contains(QLatin1String(d.gunluk))) << LogMetni().toStdString();
        EXPECT_TRUE(DonguyleBekle([&] { return es->state() == QAbstractSocket::UnconnectedState; }));
    } else {
        EXPECT_EQ(Adet("kesildi"), 0);
        EXPECT_TRUE(Istemci->Bagli());
        if (d.cerceveAdet > 0) {
            // The last frame's payload has exactly cerceveBayt characters, so nothing delivered
            // was cut short by the caps.
            EXPECT_EQ(Gelen.back().Mesaj.size(), d.cerceveBayt);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, AlmaSiniriTest, ::testing::ValuesIn(kSinirlar),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace
