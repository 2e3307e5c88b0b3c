/*
 * Runs the about dialog's version check against a local HTTP test server and answers its messages
 * and questions from the test. Ac builds the dialog context with the fake opener, the server
 * address, and message and yes/no hooks. The hooks record the text and keep the continuation
 * instead of showing anything, so a test plays the user's reply by calling Bitti or Cevap itself.
 * Clicking the check disables the button and sets the hour-glass cursor, posts the running version
 * and reads the reply. The dialog closes only after the question is answered or the message is
 * dismissed. Closing it mid-request must leave no cursor, message or question behind.
 */
#include <platform/dialogs/AciciSahte.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/forms/FormYardimci.h>
#include <shared/settings/Ayar.h>
#include <studio/forms/HakkindaEkran.h>

#include <tests/support/Bekle.h>
#include <tests/support/GeciciOrtam.h>
#include <tests/support/HttpSunucu.h>

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The about form's check against a release server on loopback; the questions are answered by the test.
class HakkindaSurumTest : public GeciciOrtamTest {
protected:
    void SetUp() override
    {
        ProgramKimlikAyarla(TProgramTur::Studio);
        Ayar.AktifDilVeri.reset();
    }

    // Once the dialog is open, a test knows a message or question has arrived when Bitti or Cevap
    // becomes callable.
    void Ac()
    {
        THakkindaEkran::TBaglam baglam;
        baglam.Acici = &Acici;
        baglam.SurumAyar.SunucuAdres = Sunucu.Adres();
        baglam.Mesaj = [this](const QString& metin, std::function<void()> bitti) {
            Mesajlar << metin;
            // The continuation is stored and not called, so the dialog stays open until the test
            // invokes it.
            Bitti = std::move(bitti);
        };
        baglam.EvetHayirSor = [this](const QString& metin, std::function<void(bool)> cevap) {
            Sorular << metin;
            Cevap = std::move(cevap);
        };
        Ekran = HakkindaEkranAc(nullptr, baglam);
        ASSERT_TRUE(DonguyleBekle([&] { return Ekran && Ekran->isVisible(); }));
    }

    THttpSunucu Sunucu;
    TAciciSahte Acici;
    QPointer<THakkindaEkran> Ekran;
    QStringList Mesajlar;
    QStringList Sorular;
    std::function<void()> Bitti;
    std::function<void(bool)> Cevap;
};

TEST_F(HakkindaSurumTest, YeniSurumSorulurEvetSayfayiAcarVeKapatir)
{
    Sunucu.Yanit =
        R"(<Release Version="3.9" Date="2025-07-01"><HomePage>https://example.org/urun</HomePage></Release>)";
    Ac();
    QTest::mouseClick(Ekran->SonSurumDenetle, Qt::LeftButton);
    // The button stays disabled while the request runs, so a second click cannot start another
    // check.
    EXPECT_FALSE(Ekran->SonSurumDenetle->isEnabled()) << "one check at a time";
    EXPECT_EQ(ImlecGetir(), kImlecKumSaati);
    // Cevap is set only when the question is put, which happens after the reply has been read and
    // the cursor restored.
    ASSERT_TRUE(DonguyleBekle([&] { return bool(Cevap); }));
    EXPECT_EQ(ImlecGetir(), kImlecVarsayilan);
    ASSERT_EQ(Sorular.size(), 1);
    // The question names the released and the running version, with CRLF breaks exactly as
    // written.
    EXPECT_EQ(Sorular[0], QStringLiteral("New version released: 3.9\r\n\r\nYou are using: 3.8\r\n\r\n\r\n"
                                         "Do you want open the product page?"));
    EXPECT_TRUE(Ekran) << "the form waits for the answer";
    // Answering yes opens the page from the reply's HomePage element and then closes the dialog.
    Cevap(true);
    ASSERT_EQ(Acici.Acilan.size(), 1);
    EXPECT_EQ(Acici.Acilan[0], QUrl(QStringLiteral("https://example.org/urun")));
    EXPECT_TRUE(DonguyleBekle([&] { return Ekran.isNull(); }));
    ASSERT_EQ(Sunucu.Istekler.size(), 1);
    // The request body carries the running version as the fv field.
    EXPECT_EQ(Sunucu.Istekler[0].Govde, "fv=3.8");
}

TEST_F(HakkindaSurumTest, HayirSayfaAcmadanKapatir)
{
    // Even with a version number below the running one, this reply leads to the question; the test
    // checks only that answering no opens nothing and closes the dialog.
    Sunucu.Yanit = R"(<Release Version="3.7" Date="2021-03-04"><HomePage>https://example.org/</HomePage></Release>)";
    Ac();
    QTest::mouseClick(Ekran->SonSurumDenetle, Qt::LeftButton);
    ASSERT_TRUE(DonguyleBekle([&] { return bool(Cevap); }));
    Cevap(false);
    EXPECT_TRUE(Acici.Acilan.isEmpty());
    EXPECT_TRUE(DonguyleBekle([&] { return Ekran.isNull(); }));
}

// A reply that ends in a plain message instead of a question, with the message text expected.
struct TMesajDurum {
    const char* ad;
    const char* yanit;
    const char* mesaj;
};
// A reply with the same version, one with a release date at or before the threshold, and a page
// that is no release record each end in a single message and no question.
const TMesajDurum kMesajlar[] = {
    {"AyniSurum", R"(<Release Version="3.8" Date="2025-07-01"></Release>)", "No new updates."},
    {"EsikTarih", R"(<Release Version="3.9" Date="2020-01-01"></Release>)", "No new updates."},
    {"HataSayfasi", "<html><body>404</body></html>", "The server could not be read!"},
};

// Reuses the fixture's Ac and hooks, with each table row fed in as a parameter.
class HakkindaMesajTestP : public HakkindaSurumTest, public ::testing::WithParamInterface<TMesajDurum> {};

TEST_P(HakkindaMesajTestP, MesajKapanincaFormKapanir)
{
    Sunucu.Yanit = GetParam().yanit;
    Ac();
    QTest::mouseClick(Ekran->SonSurumDenetle, Qt::LeftButton);
    ASSERT_TRUE(DonguyleBekle([&] { return bool(Bitti); }));
    EXPECT_EQ(Mesajlar, QStringList{QString::fromUtf8(GetParam().mesaj)});
    EXPECT_TRUE(Sorular.isEmpty());
    // Pending events are flushed, so a premature close would already have happened.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Ekran) << "the form closes after the check's own message";
    Bitti();
    EXPECT_TRUE(DonguyleBekle([&] { return Ekran.isNull(); }));
}
// The row names become the test names.
INSTANTIATE_TEST_SUITE_P(, HakkindaMesajTestP, ::testing::ValuesIn(kMesajlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(HakkindaSurumTest, SunucuYoksaHataMesaji)
{
    // The server is started and destroyed, so its port is known but nothing listens on it any
    // more.
    quint16 port = 0;
    {
        THttpSunucu kapanan;
        port = kapanan.Port();
    }
    // Only the message hook is set, because a refused connection ends in a message rather than a
    // question.
    THakkindaEkran::TBaglam baglam;
    baglam.SurumAyar.SunucuAdres = QStringLiteral("http://127.0.0.1:%1").arg(port);
    baglam.Mesaj = [this](const QString& metin, std::function<void()> bitti) {
        Mesajlar << metin;
        Bitti = std::move(bitti);
    };
    Ekran = HakkindaEkranAc(nullptr, baglam);
    QTest::mouseClick(Ekran->SonSurumDenetle, Qt::LeftButton);
    ASSERT_TRUE(DonguyleBekle([&] { return bool(Bitti); }));
    ASSERT_EQ(Mesajlar.size(), 1);
    // The wording comes from the network error, so only its presence is checked.
    EXPECT_FALSE(Mesajlar[0].isEmpty());
    Bitti();
    EXPECT_TRUE(DonguyleBekle([&] { return Ekran.isNull(); }));
}

TEST_F(HakkindaSurumTest, SorarkenKapatilirsaBeklemez)
{
    // The server takes the request but never answers, so the check stays in progress.
    Sunucu.Yanitlama = false;
    Ac();
    QTest::mouseClick(Ekran->SonSurumDenetle, Qt::LeftButton);
    ASSERT_TRUE(DonguyleBekle([&] { return Sunucu.Istekler.size() == 1; }));
    QTest::mouseClick(Ekran->KapatBtn, Qt::LeftButton);
    ASSERT_TRUE(DonguyleBekle([&] { return Ekran.isNull(); }));
    EXPECT_EQ(ImlecGetir(), kImlecVarsayilan) << "no hour-glass outlives the form";
    // A late callback from the abandoned request would run here and add a message or a question.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Mesajlar.isEmpty());
    EXPECT_TRUE(Sorular.isEmpty());
}

} // namespace
