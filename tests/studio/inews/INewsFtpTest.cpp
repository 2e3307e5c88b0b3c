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
    void Kur(bool tls, bool pasif = true, bool ikili = true)
    {
        Sunucu = std::make_unique<TINewsSunucu>(Ortam.Kok(), tls);
        Yonetim.OnDurum = [this](TInewsFtpYonetim*, const QString& d) { Durumlar.append(d); };
        Yonetim.OnFtpIz = [this](const QString& s) {
            std::lock_guard k(IzKilit);
            Iz.append(s);
        };
        Yonetim.BaglantiHazirla(QStringLiteral("127.0.0.1"), Sunucu->Port(), kKullanici, kParola, tls, pasif, ikili);
    }
    int RetrAdet() const { return int(Sunucu->Komutlar().filter(QStringLiteral("RETR")).size()); }

    std::unique_ptr<TINewsSunucu> Sunucu;
    QStringList Durumlar;
    std::mutex IzKilit;
    QStringList Iz;
    TInewsFtpYonetim Yonetim; // last: it goes first, while the server still runs and the records still exist
};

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
    EXPECT_FALSE(html.contains(QStringLiteral("FLOATED")));
    EXPECT_EQ(Durumlar.first(), QStringLiteral("FTP Receiving: 0 / 10"));
    EXPECT_EQ(Durumlar.last(), QStringLiteral("FTP received: 10"));

    // libcurl protects the data channel (PBSZ, PROT P) right after the login; the login itself already runs on
    // the protected control channel.
    QStringList beklenen;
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
    EXPECT_TRUE(Iz.contains(QStringLiteral("> PASS ***")));
    EXPECT_FALSE(Iz.join(QLatin1Char('\n')).contains(kParola));
}
INSTANTIATE_TEST_SUITE_P(, INewsYukleTest, ::testing::ValuesIn(kBaglantilar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(INewsFtpTest, TlsReddedenSunucuParolaAlmaz)
{
    TINewsSunucu::CaHazirla();
    Kur(false);
    Yonetim.BaglantiHazirla(QStringLiteral("127.0.0.1"), Sunucu->Port(), kKullanici, kParola, true, true, true);
    EXPECT_THROW(Yonetim.SetAktif(true), THata);
    EXPECT_FALSE(Yonetim.Aktif());
    const QStringList komutlar = Sunucu->Komutlar();
    EXPECT_TRUE(komutlar.filter(QStringLiteral("AUTH")).size() > 0) << komutlar.join('|').toStdString();
    EXPECT_TRUE(komutlar.filter(QStringLiteral("USER")).isEmpty());
    EXPECT_TRUE(komutlar.filter(QStringLiteral("PASS")).isEmpty());
}

TEST_F(INewsFtpTest, GuncellemeYalnizDegiseniIndirir)
{
    Kur(false);
    ASSERT_TRUE(Yonetim.Baglan());
    ASSERT_TRUE(Yonetim.AkisYukle(kKuyruk));
    EXPECT_FALSE(Yonetim.AkisGuncelle()); // nothing changed: nothing downloaded
    EXPECT_EQ(RetrAdet(), 10);

    Sunucu->HikayeYaz(5, 2, QStringLiteral("Changed five."));
    Sunucu->ListeYaz();
    Durumlar.clear();
    EXPECT_TRUE(Yonetim.AkisGuncelle());
    EXPECT_EQ(RetrAdet(), 11);
    EXPECT_EQ(Sunucu->Komutlar().last(), "RETR " + Kod(5));
    EXPECT_TRUE(Yonetim.AkisMetinGetir().contains(QStringLiteral("<p>Changed five.</p>")));
    EXPECT_EQ(Durumlar.last(), QStringLiteral("FTP received: 1"));

    Sunucu->Sirala({2, 1, 3, 4, 5, 6, 7, 8, 9, 10}); // only the order changes
    EXPECT_TRUE(Yonetim.AkisGuncelle());
    EXPECT_EQ(RetrAdet(), 11);
    EXPECT_EQ(Yonetim.Dosyalar().first().Kod, Kod(2));
    const QString html = Yonetim.AkisMetinGetir();
    EXPECT_TRUE(html.startsWith(QStringLiteral("<h1 id=\"0000A002\">"))); // ids go with their stories

    Sunucu->Sirala({2, 1, 3, 4, 5, 6, 7, 8, 9}); // the last one removed
    EXPECT_TRUE(Yonetim.AkisGuncelle());
    EXPECT_EQ(Yonetim.Dosyalar().size(), 9);
}

TEST_F(INewsFtpTest, IptalBitenHikayeleriBirakir)
{
    Kur(false);
    Sunucu->Durdur(4);
    ASSERT_TRUE(Yonetim.Baglan());
    auto sonuc = std::async(std::launch::async, [&] { return Yonetim.AkisYukle(kKuyruk); });
    ASSERT_TRUE(DonguyleBekle([&] { return Sunucu->Komutlar().contains("RETR " + Kod(4)); }));
    Yonetim.IptalIste();
    ASSERT_TRUE(
        DonguyleBekle([&] { return sonuc.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
    EXPECT_TRUE(sonuc.get());
    EXPECT_EQ(Yonetim.Dosyalar().size(), 3);
    EXPECT_TRUE(DonguyleBekle([&] { return Durumlar.contains(QStringLiteral("FTP receiving aborted by user!")); }));
    EXPECT_FALSE(Yonetim.Yukleniyor);
}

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
    Yonetim.Kapat();
    EXPECT_TRUE(
        DonguyleBekle([&] { return sonuc.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
    EXPECT_FALSE(Yonetim.AkisYukle(kKuyruk)); // nothing starts after the close
}

TEST_F(INewsFtpTest, KuyrukKlasorleriBulunur)
{
    Kur(false);
    QDir().mkpath(Ortam.Kok() + QStringLiteral("ftp/.NEWS/.RUNDOWN"));
    QDir().mkpath(Ortam.Kok() + QStringLiteral("ftp/.NEWS/.DEEP/.RUNDOWN")); // two levels down: not looked at
    ASSERT_TRUE(Yonetim.Baglan());
    QStringList l;
    EXPECT_GT(Yonetim.FtpDizinleriListele(QString(), true, l), 0);
    EXPECT_EQ(l, QStringList{QStringLiteral("/.NEWS.RUNDOWN")});
    EXPECT_TRUE(Sunucu->Komutlar().contains(QStringLiteral("NLST")));
    l.clear();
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
        TInewsYukleyici y(&Yonetim);
        y.OnGuncellendi = [&](TInewsYukleyici*) { ++guncellendi; };
        y.OnDurdu = [&](TInewsYukleyici*, const QString& h) { durdu = h; };
        y.Baslat();
        Sunucu->HikayeYaz(7, 2, QStringLiteral("Seven again."));
        Sunucu->ListeYaz();
        ASSERT_TRUE(DonguyleBekle([&] { return guncellendi == 1; }));
        EXPECT_TRUE(Yonetim.AkisMetinGetir().contains(QStringLiteral("<p>Seven again.</p>")));
        EXPECT_TRUE(DonguyleBekle([&] { return Durumlar.contains(QStringLiteral("FTP received: 1")); }));

        Sunucu->Durdur();
        ASSERT_TRUE(DonguyleBekle([&] { return !durdu.isEmpty(); }, 30000));
        EXPECT_TRUE(durdu.startsWith(QStringLiteral("FTP auto update stopped: "))) << durdu.toStdString();
        EXPECT_TRUE(DonguyleBekle([&] { return !y.Calisiyor(); }));
        EXPECT_EQ(guncellendi, 1);
    }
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
    EXPECT_EQ(Sunucu->Komutlar().filter(QStringLiteral("LIST")).size(), listeler);
    EXPECT_EQ(guncellendi, 0);
}

} // namespace
