/*
 * Tests the iNews FTP client (TInewsFtpYonetim) and its polling loader (TInewsYukleyici) against a
 * real FTP server process that TINewsSunucu starts for each test in a temporary root. The fixture
 * starts the server, records status lines and the FTP trace, and prepares the connection. Each
 * test then connects, loads a queue, and checks the stories, the generated HTML, the status texts
 * and the server's command log. Parameterised suites cover the connection modes, dropped control
 * connections and the operator-facing error texts. Loads that must be interrupted run on
 * std::async threads, and the tests poll them with DonguyleBekle.
 */
#include <shared/core/Hata.h>
#include <shared/settings/Ayar.h>
#include <studio/inews/INewsFtpYonetim.h>
#include <studio/inews/INewsYukleyici.h>
#include <tests/support/Bekle.h>
#include <tests/support/GeciciOrtam.h>
#include <tests/studio/inews/INewsSunucu.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

class INewsFtpTest : public GeciciOrtamTest {
protected:
    // Starts the server first, because its port is only known once it runs, and then prepares the
    // connection to it. tls switches TLS on for both the server and the client; pasif and ikili go
    // to the client only. Every test calls this before touching Yonetim.
    void Kur(bool tls, bool pasif = true, bool ikili = true)
    {
        Sunucu = std::make_unique<TINewsSunucu>(Ortam.Kok(), tls);
        // Status lines are kept in order, since tests check both the first (progress) line and the
        // last (result) line.
        Yonetim.OnDurum = [this](TInewsFtpYonetim*, const QString& d) { Durumlar.append(d); };
        // The trace is guarded by IzKilit because several tests run loads on a std::async thread
        // while the test thread reads Iz.
        Yonetim.OnFtpIz = [this](const QString& s) {
            std::lock_guard k(IzKilit);
            Iz.append(s);
        };
        Yonetim.BaglantiHazirla(QStringLiteral("127.0.0.1"), Sunucu->Port(), kKullanici, kParola, tls, pasif, ikili);
    }
    // The count covers the server's whole command log, which is never cleared during a test, so it
    // adds up across loads: 10 after the first load, 11 after one changed story is fetched again.
    int RetrAdet() const { return int(Sunucu->Komutlar().filter(QStringLiteral("RETR")).size()); }

    std::unique_ptr<TINewsSunucu> Sunucu;
    QStringList Durumlar;
    std::mutex IzKilit;
    QStringList Iz;
    TInewsFtpYonetim Yonetim; // last: it goes first, while the server still runs and the records still exist
};

// ad becomes the test name suffix through the naming lambda of the instantiation.
struct TBaglantiDurum {
    const char* ad;
    bool tls, pasif, ikili;
};
const TBaglantiDurum kBaglantilar[] = {
    {"DuzPasifIkili", false, true, true},
    {"DuzEtkinMetin", false, false, false},
    {"TlsPasifIkili", true, true, true},
};
class INewsYukleTest : public INewsFtpTest, public ::testing::WithParamInterface<TBaglantiDurum> {};

TEST_P(INewsYukleTest, KuyrukSirasiylaYuklenir)
{
    const TBaglantiDurum& d = GetParam();
    Kur(d.tls, d.pasif, d.ikili);
    ASSERT_TRUE(Yonetim.Baglan());
    EXPECT_TRUE(Yonetim.AktifDizin().isEmpty()); // no folder opened yet
    ASSERT_TRUE(Yonetim.AkisYukle(kKuyruk));
    EXPECT_EQ(Yonetim.AktifDizin(), kKuyruk);

    // Stories in the list carry an empty h1 id; only AkisMetinGetir fills it with the story's
    // code. For example, story 3 written by the server's constructor gives "<h1 id=\"\">STORY
    // 3</h1>…<p>Body 3.</p>".
    const TINewsDosyaListe l = Yonetim.Dosyalar();
    ASSERT_EQ(l.size(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(l[i].Kod, Kod(i + 1));
        EXPECT_EQ(l[i].Veri_Body, QStringLiteral("<h1 id=\"\">STORY %1</h1>\r\n<storyPresenter>ANNA</storyPresenter>"
                                                 "\r\n<p>Body %1.</p>")
                                      .arg(i + 1));
    }
    const QString html = Yonetim.AkisMetinGetir();
    EXPECT_TRUE(html.startsWith(QStringLiteral("<h1 id=\"0000A001\">STORY 1</h1>"))) << html.left(80).toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<h1 id=\"0000A010\">STORY 10</h1>")));
    // The listing has a floated entry (flags -f--) among the stories, and it must not reach the
    // rundown.
    EXPECT_FALSE(html.contains(QStringLiteral("FLOATED")));
    EXPECT_EQ(Durumlar.first(), QStringLiteral("FTP Receiving: 0 / 10"));
    EXPECT_EQ(Durumlar.last(), QStringLiteral("FTP received: 10"));

    // libcurl protects the data channel (PBSZ, PROT P) right after the login; the login itself already runs on
    // the protected control channel.
    QStringList beklenen;
    // SiraylaVar matches each expected item as a prefix, in order, and allows other commands
    // between them. That is why "PASS" matches without its argument and transfer-mode commands
    // such as PASV need not be listed.
    if (d.tls)
        beklenen << "AUTH TLS";
    beklenen << "USER " + kKullanici << "PASS";
    if (d.tls)
        beklenen << "PBSZ"
                 << "PROT P";
    beklenen << (d.ikili ? "TYPE I" : "TYPE A") << "CWD " + kKuyruk << "PWD"
             << "LIST";
    for (int i = 1; i <= 10; ++i)
        beklenen << "RETR " + Kod(i);
    const QStringList komutlar = Sunucu->Komutlar();
    EXPECT_TRUE(SiraylaVar(komutlar, beklenen)) << komutlar.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(RetrAdet(), 10);
    EXPECT_FALSE(komutlar.join(QLatin1Char('\n')).contains(kParola));
    std::lock_guard k(IzKilit);
    // The client's own trace must show the password masked as "***".
    EXPECT_TRUE(Iz.contains(QStringLiteral("> PASS ***")));
    EXPECT_FALSE(Iz.join(QLatin1Char('\n')).contains(kParola));
}
// The empty prefix leaves the test names as only the case names.
INSTANTIATE_TEST_SUITE_P(, INewsYukleTest, ::testing::ValuesIn(kBaglantilar),
                         [](const auto& i) { return std::string(i.param.ad); });

// The server is plain, but the client insists on TLS. The CA is made first because the client
// reads LUMASCRIP_FTP_CA_FILE once per process.
TEST_F(INewsFtpTest, TlsReddedenSunucuParolaAlmaz)
{
    TINewsSunucu::CaHazirla();
    Kur(false);
    // Replaces the plain connection prepared by Kur with a TLS one to the same port.
    Yonetim.BaglantiHazirla(QStringLiteral("127.0.0.1"), Sunucu->Port(), kKullanici, kParola, true, true, true);
    EXPECT_THROW(Yonetim.SetAktif(true), THata);
    EXPECT_FALSE(Yonetim.Aktif());
    const QStringList komutlar = Sunucu->Komutlar();
    EXPECT_TRUE(komutlar.filter(QStringLiteral("AUTH")).size() > 0) << komutlar.join('|').toStdString();
    EXPECT_TRUE(komutlar.filter(QStringLiteral("USER")).isEmpty());
    // AUTH is refused, so neither the user name nor the password is sent.
    EXPECT_TRUE(komutlar.filter(QStringLiteral("PASS")).isEmpty());
}

TEST_F(INewsFtpTest, GuncellemeYalnizDegiseniIndirir)
{
    Kur(false);
    ASSERT_TRUE(Yonetim.Baglan());
    ASSERT_TRUE(Yonetim.AkisYukle(kKuyruk));
    // AkisGuncelle returns false when the listing matches what is loaded, and no RETR follows.
    EXPECT_FALSE(Yonetim.AkisGuncelle()); // nothing changed: nothing downloaded
    EXPECT_EQ(RetrAdet(), 10);

    // Version 2 changes the hex version field of the story's listing line. ListeYaz is needed
    // because the client compares listing entries, not file contents.
    Sunucu->HikayeYaz(5, 2, QStringLiteral("Changed five."));
    Sunucu->ListeYaz();
    Durumlar.clear();
    EXPECT_TRUE(Yonetim.AkisGuncelle());
    EXPECT_EQ(RetrAdet(), 11);
    EXPECT_EQ(Sunucu->Komutlar().last(), "RETR " + Kod(5));
    EXPECT_TRUE(Yonetim.AkisMetinGetir().contains(QStringLiteral("<p>Changed five.</p>")));
    EXPECT_EQ(Durumlar.last(), QStringLiteral("FTP received: 1"));

    // A reordered listing counts as a change, yet nothing is downloaded: the RETR count stays at
    // 11.
    Sunucu->Sirala({2, 1, 3, 4, 5, 6, 7, 8, 9, 10}); // only the order changes
    EXPECT_TRUE(Yonetim.AkisGuncelle());
    EXPECT_EQ(RetrAdet(), 11);
    EXPECT_EQ(Yonetim.Dosyalar().first().Kod, Kod(2));
    const QString html = Yonetim.AkisMetinGetir();
    EXPECT_TRUE(html.startsWith(QStringLiteral("<h1 id=\"0000A002\">"))); // ids go with their stories

    // Story 10 is left out of the order, so it disappears from the listing.
    Sunucu->Sirala({2, 1, 3, 4, 5, 6, 7, 8, 9}); // the last one removed
    EXPECT_TRUE(Yonetim.AkisGuncelle());
    EXPECT_EQ(Yonetim.Dosyalar().size(), 9);
}

TEST_F(INewsFtpTest, IptalBitenHikayeleriBirakir)
{
    Kur(false);
    // The RETR of story 4 stalls, so the load hangs after stories 1 to 3.
    Sunucu->Durdur(4);
    ASSERT_TRUE(Yonetim.Baglan());
    auto sonuc = std::async(std::launch::async, [&] { return Yonetim.AkisYukle(kKuyruk); });
    // Cancelling only after RETR 4 reaches the server makes the cancel land during the stalled
    // transfer.
    ASSERT_TRUE(DonguyleBekle([&] { return Sunucu->Komutlar().contains("RETR " + Kod(4)); }));
    Yonetim.IptalIste();
    ASSERT_TRUE(
        DonguyleBekle([&] { return sonuc.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
    // A cancelled load still succeeds and keeps the three stories already received.
    EXPECT_TRUE(sonuc.get());
    EXPECT_EQ(Yonetim.Dosyalar().size(), 3);
    // The abort status may be emitted after the future is ready, so the test waits for it.
    EXPECT_TRUE(DonguyleBekle([&] { return Durumlar.contains(QStringLiteral("FTP receiving aborted by user!")); }));
    EXPECT_FALSE(Yonetim.Yukleniyor);
}

// Closing during the stalled RETR of story 2 must end the background load. Any THata it throws is
// swallowed, because only the ending is checked.
TEST_F(INewsFtpTest, KapanisDuranAktarimiKeser)
{
    Kur(false);
    Sunucu->Durdur(2);
    ASSERT_TRUE(Yonetim.Baglan());
    auto sonuc = std::async(std::launch::async, [&] {
        try {
            Yonetim.AkisYukle(kKuyruk);
        } catch (const THata&) {
        }
    });
    ASSERT_TRUE(DonguyleBekle([&] { return Sunucu->Komutlar().contains("RETR " + Kod(2)); }));
    // Kapat is called from the test thread while AkisYukle runs on the async thread.
    Yonetim.Kapat();
    EXPECT_TRUE(
        DonguyleBekle([&] { return sonuc.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
    EXPECT_FALSE(Yonetim.AkisYukle(kKuyruk)); // nothing starts after the close
}

TEST_F(INewsFtpTest, KuyrukKlasorleriBulunur)
{
    Kur(false);
    // One level below /.NEWS is listed as the parent and child names joined, giving
    // "/.NEWS.RUNDOWN".
    QDir().mkpath(Ortam.Kok() + QStringLiteral("ftp/.NEWS/.RUNDOWN"));
    QDir().mkpath(Ortam.Kok() + QStringLiteral("ftp/.NEWS/.DEEP/.RUNDOWN")); // two levels down: not looked at
    ASSERT_TRUE(Yonetim.Baglan());
    QStringList l;
    EXPECT_GT(Yonetim.FtpDizinleriListele(QString(), true, l), 0);
    EXPECT_EQ(l, QStringList{QStringLiteral("/.NEWS.RUNDOWN")});
    EXPECT_TRUE(Sunucu->Komutlar().contains(QStringLiteral("NLST")));
    l.clear();
    // An unknown path gives 0 and leaves the list empty.
    EXPECT_EQ(Yonetim.FtpDizinleriListele(QStringLiteral("/nowhere"), true, l), 0);
    EXPECT_TRUE(l.isEmpty());
}

TEST_F(INewsFtpTest, YoklamaDegisikligiGetirirSunucuGidinceDurur)
{
    Kur(false);
    ASSERT_TRUE(Yonetim.Baglan());
    ASSERT_TRUE(Yonetim.AkisYukle(kKuyruk));
    int guncellendi = 0;
    QString durdu;
    {
        // The loader lives only inside this scope, so its destruction comes before the final Aktif
        // check.
        TInewsYukleyici y(&Yonetim);
        y.OnGuncellendi = [&](TInewsYukleyici*) { ++guncellendi; };
        y.OnDurdu = [&](TInewsYukleyici*, const QString& h) { durdu = h; };
        y.Baslat();
        // The story is changed after Baslat, so a later polling pass must notice it.
        Sunucu->HikayeYaz(7, 2, QStringLiteral("Seven again."));
        Sunucu->ListeYaz();
        // Exactly one update callback is expected for one change.
        ASSERT_TRUE(DonguyleBekle([&] { return guncellendi == 1; }));
        EXPECT_TRUE(Yonetim.AkisMetinGetir().contains(QStringLiteral("<p>Seven again.</p>")));
        EXPECT_TRUE(DonguyleBekle([&] { return Durumlar.contains(QStringLiteral("FTP received: 1")); }));

        // Kills the server process, so the next polling pass fails and OnDurdu receives the
        // reason.
        Sunucu->Durdur();
        ASSERT_TRUE(DonguyleBekle([&] { return !durdu.isEmpty(); }, 30000));
        EXPECT_TRUE(durdu.startsWith(QStringLiteral("FTP auto update stopped: "))) << durdu.toStdString();
        EXPECT_TRUE(DonguyleBekle([&] { return !y.Calisiyor(); }));
        EXPECT_EQ(guncellendi, 1);
    }
    // After the loader stopped on the lost server, the manager is no longer active.
    EXPECT_FALSE(Yonetim.Aktif());
}

TEST_F(INewsFtpTest, YoklamaDurunceBirDahaGecmez)
{
    Kur(false);
    ASSERT_TRUE(Yonetim.Baglan());
    ASSERT_TRUE(Yonetim.AkisYukle(kKuyruk));
    TInewsYukleyici y(&Yonetim);
    int guncellendi = 0;
    y.OnGuncellendi = [&](TInewsYukleyici*) { ++guncellendi; };
    y.Baslat();
    y.Durdur(); // during its first sleep
    EXPECT_FALSE(y.Calisiyor());
    const int listeler = int(Sunucu->Komutlar().filter(QStringLiteral("LIST")).size());
    Sunucu->HikayeYaz(3, 2, QStringLiteral("Never shown."));
    Sunucu->ListeYaz();
    // An unchanged LIST count after the change shows that no polling pass ran after Durdur.
    EXPECT_EQ(Sunucu->Komutlar().filter(QStringLiteral("LIST")).size(), listeler);
    EXPECT_EQ(guncellendi, 0);
}

// The server drops the idle control connection: without a word (libcurl then logs in again by itself), or after
// announcing its time-out.
class INewsKopmaTest : public INewsFtpTest, public ::testing::WithParamInterface<const char*> {};

// The parameter is the server's last reply before the drop: empty for a silent drop, or a 421
// announcement.
TEST_P(INewsKopmaTest, SonrakiYuklemeTamVeBasarili)
{
    Kur(false);
    ASSERT_TRUE(Yonetim.Baglan());
    ASSERT_TRUE(Yonetim.AkisYukle(kKuyruk));
    // Kopar returns once the server has acted on its flag file.
    ASSERT_TRUE(Sunucu->Kopar(GetParam()));
    // The main window's load: still connected as far as it knows, it asks for the open folder first.
    EXPECT_TRUE(Yonetim.Aktif());
    QString acik = QStringLiteral("unset");
    EXPECT_NO_THROW(acik = Yonetim.AktifDizin());
    EXPECT_EQ(acik, QString()); // nothing open any more: a full load follows
    ASSERT_TRUE(Yonetim.AkisYukle(kKuyruk));
    EXPECT_EQ(Yonetim.Dosyalar().size(), 10);
    // The reload is a full one: ten more RETRs, 20 in total.
    EXPECT_EQ(RetrAdet(), 20);
    EXPECT_EQ(Durumlar.last(), QStringLiteral("FTP received: 10"));
    // The server's log marks the drop as DROPPED, and a fresh login and a full listing must follow
    // it.
    EXPECT_TRUE(SiraylaVar(Sunucu->Komutlar(), {"DROPPED", "USER", "PASS", "CWD " + kKuyruk, "LIST", "RETR"}));
}
INSTANTIATE_TEST_SUITE_P(, INewsKopmaTest, ::testing::Values("", "421 Control connection timed out."),
                         [](const auto& i) { return std::string(*i.param ? "Yanitli" : "Sessiz"); });

TEST_F(INewsFtpTest, BosKuyrukSoylenirAcikAkisKalir)
{
    Kur(false);
    const QString bos = QStringLiteral("/EMPTY/.RUNDOWN");
    QDir().mkpath(Ortam.Kok() + QStringLiteral("ftp") + bos);
    // An empty liste.txt gives the queue a listing with no entries at all.
    DosyaYaz(Ortam.Kok() + QStringLiteral("ftp") + bos + QStringLiteral("/liste.txt"), "");
    ASSERT_TRUE(Yonetim.Baglan());
    ASSERT_TRUE(Yonetim.AkisYukle(kKuyruk));
    // Loading the empty queue fails without throwing, and the reason is left in SonHata.
    EXPECT_FALSE(Yonetim.AkisYukle(bos));
    EXPECT_EQ(Yonetim.SonHata(),
              QStringLiteral("The queue /EMPTY/.RUNDOWN is empty: the server lists no stories in it."));
    // What the editor still shows stays open, and polling follows it.
    EXPECT_EQ(Yonetim.AktifDizin(), kKuyruk);
    EXPECT_EQ(Yonetim.Dosyalar().size(), 10);
    Sunucu->HikayeYaz(5, 2, QStringLiteral("Five after the empty queue."));
    Sunucu->ListeYaz();
    EXPECT_TRUE(Yonetim.AkisGuncelle());
    EXPECT_EQ(Sunucu->Komutlar().last(), "RETR " + Kod(5));
    EXPECT_TRUE(Yonetim.AkisMetinGetir().contains(QStringLiteral("Five after the empty queue.")));
}

TEST_F(INewsFtpTest, BozukHikayelerSayilirNedenleriSoylenir)
{
    Kur(false);
    // Three malformed files: story 2 is empty, story 4 lacks </body>, and story 6 lacks </fields>.
    Sunucu->HamYaz(2, 1, "");
    Sunucu->HamYaz(4, 1, Hikaye(4, QStringLiteral("Cut")).replace("</body>", ""));
    Sunucu->HamYaz(6, 1, Hikaye(6, QStringLiteral("Cut")).replace("</fields>", ""));
    ASSERT_TRUE(Yonetim.Baglan());
    ASSERT_TRUE(Yonetim.AkisYukle(kKuyruk));
    // The load still succeeds with the other seven. Skipped stories are listed in queue order,
    // each with its reason.
    EXPECT_EQ(Durumlar.last(), QStringLiteral("FTP received: 7; 3 stories skipped: 0000A002 (empty file), "
                                              "0000A004 (no </body>), 0000A006 (no </fields>)"));
    const QString html = Yonetim.AkisMetinGetir();
    EXPECT_FALSE(html.contains(QStringLiteral("STORY 6")));
    EXPECT_TRUE(html.contains(QStringLiteral("STORY 7")));
    // A refresh does not fetch them again until the newsroom changes them.
    EXPECT_FALSE(Yonetim.AkisGuncelle());
    EXPECT_EQ(RetrAdet(), 10);
    // Story 2 is mended and story 3 emptied, both at version 2. Only those two are fetched again:
    // 2 is received and 3 is skipped.
    Sunucu->HamYaz(2, 2, Hikaye(2, QStringLiteral("Mended.")));
    Sunucu->HamYaz(3, 2, "");
    Sunucu->ListeYaz();
    EXPECT_TRUE(Yonetim.AkisGuncelle());
    EXPECT_EQ(Durumlar.last(), QStringLiteral("FTP received: 1; 1 story skipped: 0000A003 (empty file)"));
}

// Each failure the operator meets, in words they can act on, with the server's own reply after them.
struct THataDurum {
    // Becomes the test name suffix.
    const char* ad;
    bool tls;                                     // the client asks for TLS of a plain server
    const char* parola;                           // null: the right one
    std::function<void(TINewsSunucu&)> hazirla;   // before the load
    std::function<bool(TInewsFtpYonetim&)> islem; // false: the operation failed without throwing
    const char* baslangic;                        // the text starts so
    const char* sunucu;                           // and holds the server's reply
};
// Five cases. Those whose sunucu text is empty pass the contains check for any message, because
// every string contains the empty string.
const THataDurum kHatalar[] = {
    {"KuyrukYok", false, nullptr, [](TINewsSunucu&) {},
     [](TInewsFtpYonetim& y) { return y.AkisYukle(QStringLiteral("/NOWHERE/.RUNDOWN")); },
     "The queue /NOWHERE/.RUNDOWN does not exist on the server. Server: ", "550 "},
    {"TlsYok", true, nullptr, [](TINewsSunucu&) {}, [](TInewsFtpYonetim& y) { return y.AkisYukle(kKuyruk); },
     "The server does not offer TLS, which the \"Secure\" setting asks for. Server: ", "AUTH"},
    {"ParolaYanlis", false, "wrong", [](TINewsSunucu&) {}, [](TInewsFtpYonetim& y) { return y.AkisYukle(kKuyruk); },
     "The server refused the user name or password. Server: ", "530 "},
    {"HikayeBuyuk", false, nullptr,
     [](TINewsSunucu& s) { s.HamYaz(3, 1, QByteArray(TFtpBaglanti::kVeriSinirBayt + 1, 'x')); },
     [](TInewsFtpYonetim& y) { return y.AkisYukle(kKuyruk); }, "Story 0000A003 is larger than the limit of 32 MiB.",
     ""},
    {"ListeCokUzun", false, nullptr,
     [](TINewsSunucu& s) {
         QByteArray l;
         // i runs from 0 through kListeSinirAdet inclusive, so the listing has one entry more than
         // the limit. Names are i in hex, padded to eight digits.
         for (int i = 0; i <= TFtpBaglanti::kListeSinirAdet; ++i)
             l += QStringLiteral("-rw-r--r-- 1 inews inews 300 2026-12-16 10:15:02 %1:00000001:675FF00E S\n")
                      .arg(i, 8, 16, QLatin1Char('0'))
                      .toUtf8();
         // Overwrites the listing written by the server's constructor.
         DosyaYaz(s.Kuyruk() + QStringLiteral("/liste.txt"), l);
     },
     [](TInewsFtpYonetim& y) { return y.AkisYukle(kKuyruk); },
     "The listing of /SHOW/.RUNDOWN has more than 10000 entries, more than the studio reads.", ""},
};
class INewsHataTest : public INewsFtpTest, public ::testing::WithParamInterface<THataDurum> {};

TEST_P(INewsHataTest, IsletmeciSozuyleSoylenir)
{
    const THataDurum& d = GetParam();
    // Only the TLS case needs the CA, and it must exist before the first protected connection.
    if (d.tls)
        TINewsSunucu::CaHazirla();
    Kur(false);
    d.hazirla(*Sunucu);
    Yonetim.BaglantiHazirla(QStringLiteral("127.0.0.1"), Sunucu->Port(), kKullanici,
                            d.parola ? QString::fromLatin1(d.parola) : kParola, d.tls, true, true);
    QString metin;
    try {
        // When the manager is not yet active, the comma expression calls SetAktif(true) and then
        // yields true, so islem runs after it. A throw from SetAktif (TLS refused, login refused)
        // skips islem, and the message comes from the exception.
        if (Yonetim.Aktif() || (Yonetim.SetAktif(true), true)) {
            EXPECT_FALSE(d.islem(Yonetim));
        }
        // When nothing throws, the operation must have returned false and left its text in
        // SonHata.
        metin = Yonetim.SonHata();
    } catch (const THata& h) {
        metin = h.Mesaj();
    }
    EXPECT_TRUE(metin.startsWith(QLatin1String(d.baslangic))) << metin.toStdString();
    EXPECT_TRUE(metin.contains(QLatin1String(d.sunucu))) << metin.toStdString();
    // No error text may reveal the password.
    EXPECT_FALSE(metin.contains(kParola));
}
INSTANTIATE_TEST_SUITE_P(, INewsHataTest, ::testing::ValuesIn(kHatalar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(INewsFtpTest, DamlayanHikayeSureSinirindaBiter)
{
    const qint32 eski = Ayar.INews_AktarimSinirSn;
    // The value is restored right after Kur, so the 5 s limit reaches the client only through what
    // Kur sets up.
    Ayar.INews_AktarimSinirSn = 5; // the smallest the setting allows
    Kur(false);
    Ayar.INews_AktarimSinirSn = eski;
    // Story 3 is sent a few bytes at a time, far beyond the limit.
    Sunucu->Damla(3);
    ASSERT_TRUE(Yonetim.Baglan());
    auto yukle = std::async(std::launch::async, [&] {
        try {
            Yonetim.AkisYukle(kKuyruk);
        } catch (const THata& h) {
            return h.Mesaj();
        }
        return QString();
    });
    const bool bitti =
        DonguyleBekle([&] { return yukle.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 60000);
    // Cancelling when the load still hangs lets the std::async future's destructor, which waits
    // for the thread, return.
    if (!bitti)
        Yonetim.IptalIste();
    ASSERT_TRUE(bitti) << "the dripping story held the load";
    EXPECT_EQ(yukle.get(), QStringLiteral("Story 0000A003 did not arrive within 5 s (the iNews transfer time-out)."));

    // The polling pass ends the same way and says so, instead of hanging auto update for good.
    QFile::remove(Sunucu->Kuyruk() + QLatin1Char('/') + Kod(3) + QStringLiteral(".damla"));
    ASSERT_TRUE(Yonetim.Baglan());
    ASSERT_TRUE(Yonetim.AkisYukle(kKuyruk));
    Sunucu->HikayeYaz(8, 2, QStringLiteral("Eight, slowly."));
    // Story 8 is changed and set to drip, so the next polling pass hits the time-out on it.
    Sunucu->Damla(8);
    Sunucu->ListeYaz();
    QString durdu;
    TInewsYukleyici y(&Yonetim);
    y.OnDurdu = [&](TInewsYukleyici*, const QString& h) { durdu = h; };
    y.Baslat();
    ASSERT_TRUE(DonguyleBekle([&] { return !durdu.isEmpty(); }, 60000));
    // The loader wraps the same time-out text in its stop message.
    EXPECT_EQ(durdu, QStringLiteral("FTP auto update stopped: Story 0000A008 did not arrive within 5 s (the iNews "
                                    "transfer time-out)."));
}

} // namespace
