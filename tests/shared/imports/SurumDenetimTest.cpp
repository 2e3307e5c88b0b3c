/*
 * Drives TSurumDenetim against a local THttpSunucu and checks both the result passed to OnSonuc
 * and the ordered UI callbacks. Each test points the check at the server and hooks the callbacks,
 * either through TKayit or through its own lambdas. It then starts the check with SonSurumDenetle
 * and spins the event loop with QTest::qWaitFor until a result arrives, because the request
 * completes asynchronously. A true argument asks for a silent check, and false allows cursor,
 * message, question and page-opening events. The static NetGetir and SurumDegerlendir are tested
 * directly for refusing addresses and for reading a response.
 */
#include <shared/core/Hata.h>
#include <shared/imports/SurumDenetim.h>

#include <tests/support/HttpSunucu.h>

#include <tests/support/GeciciOrtam.h>

#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// This is an upper bound only; each wait ends as soon as its condition holds.
constexpr int kBeklemeMs = 30000;

// Records every event the check raises, in order.
struct TKayit {
    // Stays empty until OnSonuc fires; tests poll it to know that the check has finished.
    std::optional<TSurumBilgi> Sonuc;
    QStringList Olaylar;
    // Every question is answered at once with this value, from inside OnSoru.
    bool SoruYaniti = true;

    // Each callback appends a tagged string, so a whole run can be compared as one QStringList.
    void Bagla(TSurumDenetim& d)
    {
        d.OnSonuc = [this](const TSurumBilgi& b) { Sonuc = b; };
        d.OnImlec = [this](bool m) { Olaylar << (m ? QStringLiteral("imlec+") : QStringLiteral("imlec-")); };
        d.OnMesaj = [this](const QString& m) { Olaylar << QStringLiteral("mesaj:") + m; };
        d.OnSoru = [this](const QString& m, std::function<void(bool)> cevap) {
            Olaylar << QStringLiteral("soru:") + m;
            cevap(SoruYaniti);
        };
        d.OnAdresAc = [this](const QString& a) { Olaylar << QStringLiteral("ac:") + a; };
    }
};

// Only the server address is set, so every other limit and timeout keeps its default.
TSurumDenetimAyar TestAyar(const THttpSunucu& sunucu)
{
    TSurumDenetimAyar ayar;
    ayar.SunucuAdres = sunucu.Adres();
    return ayar;
}

// The running version, 3.8, appears fixed here and in the request body; %1 is filled with the
// version the server reports.
const QString kYeniSoru = QStringLiteral("soru:New version released: %1\r\n\r\nYou are using: 3.8\r\n\r\n\r\n"
                                         "Do you want open the product page?");

// okundu tells whether the response was understood, yeni whether a newer release was found, and
// anaSayfa is the home page the check accepted. An empty anaSayfa means none was accepted.
struct TYanitDurum {
    const char* ad;
    const char* yanit;
    bool okundu;
    bool yeni;
    const char* anaSayfa;
    QStringList olaylar; // with messages, between the two cursor events
};
// Newness follows Date, not Version. 3.7 dated 2021-03-04 counts as new, while 3.9 dated
// 2020-01-01 does not. A response that is not a Release element, has no Version or does not close
// is not read, yet HomePage can still be filled. A home page that is not absolute http(s) is
// dropped, so the question is still asked but nothing is opened.
const TYanitDurum kYanitDurumlar[] = {
    {"YeniSurum",
     R"(<?xml version="1.0"?><Release Version="3.9" Date="2025-07-01"><HomePage>https://example.org/urun</HomePage></Release>)",
     true,
     true,
     "https://example.org/urun",
     {kYeniSoru.arg(QStringLiteral("3.9")), QStringLiteral("ac:https://example.org/urun")}},
    {"AyniSurum",
     R"(<Release Version="3.8" Date="2025-07-01"><HomePage>https://example.org/</HomePage></Release>)",
     true,
     false,
     "https://example.org/",
     {QStringLiteral("mesaj:No new updates.")}},
    {"EskiSurumYeniTarih",
     R"(<Release Version="3.7" Date="2021-03-04"><HomePage>http://example.org/</HomePage></Release>)",
     true,
     true,
     "http://example.org/",
     {kYeniSoru.arg(QStringLiteral("3.7")), QStringLiteral("ac:http://example.org/")}},
    {"EsikTarihYeniDegil",
     R"(<Release Version="3.9" Date="2020-01-01"></Release>)",
     true,
     false,
     "",
     {QStringLiteral("mesaj:No new updates.")}},
    {"HataSayfasi",
     "<html><body>404 Not Found</body></html>",
     false,
     false,
     "",
     {QStringLiteral("mesaj:The server could not be read!")}},
    {"SurumOzelligiYok",
     R"(<Release Date="2025-07-01"><HomePage>https://example.org/</HomePage></Release>)",
     false,
     false,
     "https://example.org/",
     {QStringLiteral("mesaj:The server could not be read!")}},
    {"KapanmayanEleman",
     R"(<Release Version="3.9" Date="2025-07-01">)",
     false,
     false,
     "",
     {QStringLiteral("mesaj:The server could not be read!")}},
    {"AnaSayfaWebDegil",
     R"(<Release Version="4.0" Date="2025-07-01"><HomePage>javascript:alert(1)</HomePage></Release>)",
     true,
     true,
     "",
     {kYeniSoru.arg(QStringLiteral("4.0"))}},
    {"AnaSayfaGoreli",
     R"(<Release Version="4.0" Date="2025-07-01"><HomePage>/urun</HomePage></Release>)",
     true,
     true,
     "",
     {kYeniSoru.arg(QStringLiteral("4.0"))}},
};

class SurumYanitTest : public ::testing::TestWithParam<TYanitDurum> {
protected:
    // Each parameterised run gets its own temporary environment.
    TGeciciOrtam Ortam;
};

TEST_P(SurumYanitTest, MesajliDenetim)
{
    THttpSunucu sunucu;
    sunucu.Yanit = GetParam().yanit;
    TSurumDenetim denetim(TestAyar(sunucu));
    TKayit kayit;
    kayit.Bagla(denetim);
    // false runs the check with its UI events, and true means the check started rather than being
    // refused.
    ASSERT_TRUE(denetim.SonSurumDenetle(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return kayit.Sonuc.has_value(); }, kBeklemeMs));

    // Hata stays empty even when the response could not be read; content problems are reported
    // through Okundu and a message, not through Hata.
    EXPECT_TRUE(kayit.Sonuc->Hata.isEmpty()) << kayit.Sonuc->Hata.toStdString();
    EXPECT_EQ(kayit.Sonuc->Okundu, GetParam().okundu);
    EXPECT_EQ(kayit.Sonuc->Yeni, GetParam().yeni);
    EXPECT_EQ(kayit.Sonuc->AnaSayfa, QString::fromUtf8(GetParam().anaSayfa));
    // The cursor is turned on and back off before any message or question, so a dialog is never
    // shown under a busy cursor.
    const QStringList beklenen = QStringList{QStringLiteral("imlec+"), QStringLiteral("imlec-")} + GetParam().olaylar;
    EXPECT_EQ(kayit.Olaylar, beklenen);
    // The check no longer counts as running once its result has been delivered.
    EXPECT_FALSE(denetim.Calisiyor());

    // There is one POST with body fv=3.8. The path ends in eight lower-case letters or digits
    // after '?', and this suffix changes per request.
    ASSERT_EQ(sunucu.Istekler.size(), 1);
    EXPECT_EQ(sunucu.Istekler[0].Metot, "POST");
    EXPECT_EQ(sunucu.Istekler[0].Govde, "fv=3.8");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^/download/lumascrip/release\\.xml\\?[0-9a-z]{8}$"))
                    .match(QString::fromLatin1(sunucu.Istekler[0].Yol))
                    .hasMatch())
        << sunucu.Istekler[0].Yol.toStdString();
}

TEST_P(SurumYanitTest, SessizDenetimHicbirSeyGostermez)
{
    THttpSunucu sunucu;
    sunucu.Yanit = GetParam().yanit;
    TSurumDenetim denetim(TestAyar(sunucu));
    TKayit kayit;
    kayit.Bagla(denetim);
    ASSERT_TRUE(denetim.SonSurumDenetle(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return kayit.Sonuc.has_value(); }, kBeklemeMs));
    EXPECT_EQ(kayit.Sonuc->Yeni, GetParam().yeni);
    // A silent check reaches the same verdict but raises no event at all, not even the cursor
    // pair.
    EXPECT_TRUE(kayit.Olaylar.isEmpty()) << kayit.Olaylar.join(QLatin1Char('|')).toStdString();
}
INSTANTIATE_TEST_SUITE_P(, SurumYanitTest, ::testing::ValuesIn(kYanitDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

class SurumDenetimTest : public GeciciOrtamTest {};

TEST_F(SurumDenetimTest, HayirDenirseSayfaAcilmaz)
{
    THttpSunucu sunucu;
    sunucu.Yanit = R"(<Release Version="3.9" Date="2025-07-01"><HomePage>https://example.org/</HomePage></Release>)";
    TSurumDenetim denetim(TestAyar(sunucu));
    TKayit kayit;
    // Answering no records the question but produces no ac: event.
    kayit.SoruYaniti = false;
    kayit.Bagla(denetim);
    ASSERT_TRUE(denetim.SonSurumDenetle(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return kayit.Sonuc.has_value(); }, kBeklemeMs));
    EXPECT_TRUE(kayit.Sonuc->Yeni);
    EXPECT_EQ(kayit.Olaylar,
              (QStringList{QStringLiteral("imlec+"), QStringLiteral("imlec-"), kYeniSoru.arg(QStringLiteral("3.9"))}));
}

TEST_F(SurumDenetimTest, HerIstekYeniKuyrukAlir)
{
    THttpSunucu sunucu;
    sunucu.Yanit = R"(<Release Version="3.8" Date="2025-07-01"></Release>)";
    TSurumDenetim denetim(TestAyar(sunucu));
    TKayit kayit;
    kayit.Bagla(denetim);
    for (int i = 0; i < 2; ++i) {
        kayit.Sonuc.reset();
        ASSERT_TRUE(denetim.SonSurumDenetle(true));
        // A second start while a check is running is refused.
        EXPECT_FALSE(denetim.SonSurumDenetle(true)) << "one check at a time";
        ASSERT_TRUE(QTest::qWaitFor([&] { return kayit.Sonuc.has_value(); }, kBeklemeMs));
    }
    ASSERT_EQ(sunucu.Istekler.size(), 2);
    // Each request gets a fresh random suffix, so the two paths differ.
    EXPECT_NE(sunucu.Istekler[0].Yol, sunucu.Istekler[1].Yol);
}

TEST_F(SurumDenetimTest, YanitGelmezseZamanAsimi)
{
    THttpSunucu sunucu;
    sunucu.Yanitlama = false;
    TSurumDenetimAyar ayar = TestAyar(sunucu);
    // The server accepts the request but never replies, so this total timeout alone ends the
    // check.
    ayar.ToplamZamanAsimiMs = 300;
    TSurumDenetim denetim(ayar);
    TKayit kayit;
    kayit.Bagla(denetim);
    ASSERT_TRUE(denetim.SonSurumDenetle(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return kayit.Sonuc.has_value(); }, kBeklemeMs));
    EXPECT_FALSE(kayit.Sonuc->Hata.isEmpty());
    EXPECT_FALSE(kayit.Sonuc->Okundu);
    // The three events are cursor on, cursor off, then a message whose text equals Hata.
    ASSERT_EQ(kayit.Olaylar.size(), 3);
    EXPECT_EQ(kayit.Olaylar[1], QStringLiteral("imlec-"));
    EXPECT_EQ(kayit.Olaylar[2], QStringLiteral("mesaj:") + kayit.Sonuc->Hata);
}

TEST_F(SurumDenetimTest, SunucuYoksaHata)
{
    // The server is destroyed once its port is taken, so nothing listens there and the connection
    // fails.
    quint16 port = 0;
    {
        THttpSunucu kapanan;
        port = kapanan.Port();
    }
    TSurumDenetimAyar ayar;
    ayar.SunucuAdres = QStringLiteral("http://127.0.0.1:%1").arg(port);
    TSurumDenetim denetim(ayar);
    TKayit kayit;
    kayit.Bagla(denetim);
    ASSERT_TRUE(denetim.SonSurumDenetle(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return kayit.Sonuc.has_value(); }, kBeklemeMs));
    EXPECT_FALSE(kayit.Sonuc->Hata.isEmpty());
    // A silent check with a connection error fills Hata but shows nothing.
    EXPECT_TRUE(kayit.Olaylar.isEmpty());
}

TEST_F(SurumDenetimTest, BuyukYanitReddedilir)
{
    THttpSunucu sunucu;
    // The body is about 4050 bytes against a limit of 1000, so it must be refused before it is
    // parsed.
    sunucu.Yanit = QByteArray(R"(<Release Version="3.9" Date="2025-07-01">)") + QByteArray(4000, 'x') + "</Release>";
    TSurumDenetimAyar ayar = TestAyar(sunucu);
    ayar.YanitEnFazlaBayt = 1000;
    TSurumDenetim denetim(ayar);
    TKayit kayit;
    kayit.Bagla(denetim);
    ASSERT_TRUE(denetim.SonSurumDenetle(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return kayit.Sonuc.has_value(); }, kBeklemeMs));
    EXPECT_TRUE(kayit.Sonuc->Hata.contains(QStringLiteral("larger than 1000 bytes")))
        << kayit.Sonuc->Hata.toStdString();
    EXPECT_FALSE(kayit.Sonuc->Okundu);
}

struct TAdresDurum {
    const char* ad;
    const char* adres;
};
// Plain http to an outside host, ftp, file and an empty address are all refused, while the tests'
// checks against the local http server go through.
const TAdresDurum kAdresDurumlar[] = {
    {"DuzHttpDisAdres", "http://example.org/download/lumascrip/release.xml"},
    {"Ftp", "ftp://127.0.0.1/release.xml"},
    {"Dosya", "file:///etc/hostname"},
    {"Bos", ""},
};
class SurumAdresTest : public ::testing::TestWithParam<TAdresDurum> {};

TEST_P(SurumAdresTest, Reddedilir)
{
    EXPECT_THROW(TSurumDenetim::NetGetir(QString::fromUtf8(GetParam().adres), QStringLiteral("POST"), QString(), {}),
                 THata);
}
INSTANTIATE_TEST_SUITE_P(, SurumAdresTest, ::testing::ValuesIn(kAdresDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// The object is destroyed while its request is still waiting for a reply; after events are
// processed, no result may reach the callback.
TEST_F(SurumDenetimTest, CalisirkenYokEdilebilir)
{
    THttpSunucu sunucu;
    sunucu.Yanitlama = false;
    bool sonucGeldi = false;
    {
        TSurumDenetim denetim(TestAyar(sunucu));
        denetim.OnSonuc = [&](const TSurumBilgi&) { sonucGeldi = true; };
        ASSERT_TRUE(denetim.SonSurumDenetle(true));
        // Waits until the server has really received the request before the object goes out of
        // scope.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sunucu.Istekler.size() == 1; }, kBeklemeMs));
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(sonucGeldi);
}

TEST_F(SurumDenetimTest, CevapSonraGelebilir)
{
    THttpSunucu sunucu;
    sunucu.Yanit = R"(<Release Version="3.9" Date="2025-07-01"><HomePage>https://example.org/</HomePage></Release>)";
    std::function<void(bool)> cevap;
    QStringList acilan;
    auto denetim = std::make_unique<TSurumDenetim>(TestAyar(sunucu));
    // The answer callback is kept instead of being called, so the question stays open after OnSoru
    // returns.
    denetim->OnSoru = [&](const QString&, std::function<void(bool)> c) { cevap = std::move(c); };
    denetim->OnAdresAc = [&](const QString& a) { acilan << a; };
    ASSERT_TRUE(denetim->SonSurumDenetle(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(cevap); }, kBeklemeMs));
    // The check has already finished while the question waits, so a new check could start.
    EXPECT_FALSE(denetim->Calisiyor()) << "the check is over while the question is open";
    cevap(true);
    EXPECT_EQ(acilan, QStringList{QStringLiteral("https://example.org/")});

    // An answer that comes after the check object has gone opens nothing.
    cevap = nullptr;
    ASSERT_TRUE(denetim->SonSurumDenetle(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(cevap); }, kBeklemeMs));
    denetim.reset();
    // The kept callback is called after the object is gone; it must open nothing and must not
    // crash.
    cevap(true);
    EXPECT_EQ(acilan.size(), 1);
}

// A result's handler may start the next check while the request's thread still waits for the hand-over
// of that result.
TEST_F(SurumDenetimTest, SonuctaYenidenDenetlenebilir)
{
    THttpSunucu sunucu;
    sunucu.Yanit = R"(<Release Version="3.8" Date="2025-07-01"></Release>)";
    TSurumDenetim denetim(TestAyar(sunucu));
    int sonuclar = 0;
    bool yenidenBasladi = false;
    // OnSonuc starts a second check from inside the first result's handler; it succeeds only
    // because the first check already counts as finished when OnSonuc runs.
    denetim.OnSonuc = [&](const TSurumBilgi&) {
        if (++sonuclar == 1)
            yenidenBasladi = denetim.SonSurumDenetle(true);
    };
    ASSERT_TRUE(denetim.SonSurumDenetle(true));
    // Waits for the second result, which shows that the restarted check really ran to the end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sonuclar == 2; }, kBeklemeMs));
    EXPECT_TRUE(yenidenBasladi);
    EXPECT_EQ(sunucu.Istekler.size(), 2);
}

TEST(SurumDegerlendirTest, IlkOzellikDegerleriAlinir)
{
    // Only Version and Date are taken; the extra Note attribute is ignored, and the spaces around
    // HomePage are trimmed. 3.10 dated 2024-02-29 counts as new.
    const TSurumBilgi b = TSurumDenetim::SurumDegerlendir(
        QStringLiteral("<Release Version=\"3.10\" Date=\"2024-02-29\" Note=\"x\"><HomePage> https://a.example/p?q=1 "
                       "</HomePage></Release>"));
    EXPECT_TRUE(b.Okundu);
    EXPECT_TRUE(b.Yeni);
    EXPECT_EQ(b.Surum, QStringLiteral("3.10"));
    EXPECT_EQ(b.Tarih, QStringLiteral("2024-02-29"));
    EXPECT_EQ(b.AnaSayfa, QStringLiteral("https://a.example/p?q=1"));
}

} // namespace
