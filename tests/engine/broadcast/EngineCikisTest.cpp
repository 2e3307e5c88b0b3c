#include "../EngineTestOrtam.h"
#include "CikisTestOrtam.h"

#include <engine/command/EngineKomut.h>
#include <engine/decklink/DecklinkManager.h>
#include <platform/decklink/DecklinkSim.h>
#include <shared/ndi/NdiSunucu.h>
#include <shared/settings/Ayar.h>

#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace cikis_test;

namespace {

// The arrow on the left at the top: its inside is a known spot of the output picture.
void OkSolUste()
{
    Ayar.IsaretciGoster = true;
    Ayar.IsaretciTurSira = 0;
    Ayar.IsaretciSagda = false;
    Ayar.IsaretciMarjin = 0;
    Ayar.IsaretciOkKonum = 0;
}

constexpr QRgb kOkRenk = 0xFF778899;

// The form of the engine tests, with the card driver and the runtime's messages the program gives it.
class EngineCikisTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The process's runtime is loaded at the first window shown; every test here uses the loopback one.
        qputenv("LUMASCRIP_NDI_LIBRARY", NDI_LOOPBACK_YOL);
        EngineTest::SetUp();
    }

    TLMEngine& FormYap(IDlSurucu* surucu)
    {
        TLMEngine::TBaglam baglam;
        baglam.Diyalog = &Diyalog;
        baglam.Sayac = FormSayac;
        baglam.KayanBelgeFabrika = [this](const TKayanBelgeOrtam& ortam) {
            auto belge = std::make_unique<TKayanBelgeSahte>(ortam.Blok, 100000);
            Belge = belge.get();
            return belge;
        };
        baglam.Gunluk = [this](const QString& satir) { Gunluk.append(satir); };
        baglam.DecklinkSurucu = surucu;
        baglam.NdiMesaj = [this](const QString& metin) { NdiMesajlar.append(metin); };
        Form = std::make_unique<TLMEngine>(std::move(baglam));
        return *Form;
    }

    QString Rapor() const { return Form->Komut()->Isle().DurumTopla().Yaz(); }

    QStringList NdiMesajlar;
};

TEST_F(EngineCikisTest, NdiAliciGelinceKareSonraKaydirmaBoyuncaKareler)
{
    FormSayac = &GercekSayac; // the scrolling thread runs on real time
    TLMEngine& form = FormYap(nullptr);
    OkSolUste();
    form.IsaretciAyarla();
    int yakalanan = 0;
    form.OnNdiKare = [&](const QImage&, bool) { ++yakalanan; };
    EXPECT_FALSE(Rapor().contains(QStringLiteral("<NDI "))); // no sender before the window is shown

    form.show();
    ASSERT_TRUE(DonguyleBekle([this] { return Gunluk.contains(QStringLiteral("NDI is available!")); }));
    EXPECT_TRUE(form.NdiKullanilabilir());
    const int gosterim = int(Gunluk.indexOf(QStringLiteral("NDI: Create")));
    EXPECT_EQ(Gunluk.mid(gosterim, 5),
              (QStringList{QStringLiteral("NDI: Create"), QStringLiteral("NDI is available!"),
                           QStringLiteral("NDI stop"), QStringLiteral("NDI reset"), QStringLiteral("NDI start")}));
    TNdiSunucu* s = form.NdiSunucu();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(DonguyleBekle([&] { return !s->BilgiYayinAdres().isEmpty(); }));
    EXPECT_TRUE(s->YayinAdi().endsWith(QStringLiteral(" (Lumascrip Studio)"))) << s->YayinAdi().toStdString();
    EXPECT_TRUE(s->BilgiYayinAdres().startsWith(QStringLiteral("127.0.0.1:")));
    EXPECT_TRUE(Rapor().contains(
        QStringLiteral("/><NDI Aktif=\"1\" Kanal=\"%1\" Fps=\"0\" YayinAdi=\"%1\" YayinAdres=\"%2\" /></LUMASCRIP>")
            .arg(s->YayinAdi(), s->BilgiYayinAdres())))
        << Rapor().toStdString();

    // Nobody receives: the picture moves, yet nothing is captured or sent.
    form.SetPrompterKonum(-10);
    form.SetPrompterKonum(-20);
    DonguyleBekle([] { return false; }, 700); // longer than one connection query of the watch loop
    EXPECT_EQ(yakalanan, 0);
    EXPECT_EQ(s->GonderilenKare(), 0u);

    // A receiver of a still picture gets the product first, then a frame.
    TAlici alici(NdiKutuphane(), s->BilgiYayinAdres());
    TMesaj ilk;
    ASSERT_TRUE(DonguyleBekle([&] {
        if (ilk.Tur == NDIlib_frame_type_none)
            ilk = alici.Al(5);
        return ilk.Tur != NDIlib_frame_type_none;
    }));
    ASSERT_EQ(ilk.Tur, NDIlib_frame_type_metadata);
    EXPECT_EQ(ilk.Meta, kUrunMeta);
    TMesaj kare;
    ASSERT_TRUE(DonguyleBekle([&] {
        if (kare.Tur != NDIlib_frame_type_video)
            kare = alici.Al(5);
        return kare.Tur == NDIlib_frame_type_video;
    }));
    EXPECT_EQ(kare.W, 1920);
    EXPECT_EQ(kare.H, 1080);
    EXPECT_EQ(kare.Stride, 1920 * 4);
    EXPECT_EQ(kare.FourCC, NDIlib_FourCC_video_type_BGRA);
    EXPECT_EQ(kare.N, 60000);
    EXPECT_EQ(kare.D, 1000);
    EXPECT_EQ(Piksel(kare.Veri, kare.Stride, 40, 64), kOkRenk); // the arrow, straight alpha
    EXPECT_EQ(Piksel(kare.Veri, kare.Stride, 1000, 500), 0x0u); // no background in the NDI picture
    EXPECT_EQ(form.PrompterHiz(), 0);

    // Scrolling at speed 10: frames keep coming, and the report shows the rate.
    form.SetPrompterHiz(10);
    EXPECT_TRUE(form.PrompterAktif());
    int video = 0;
    ASSERT_TRUE(DonguyleBekle(
        [&] {
            if (alici.Al(2).Tur == NDIlib_frame_type_video)
                ++video;
            return video >= 60 && s->YayinFPS() > 0;
        },
        60000)); // one frame per pass of this loop: on a loaded machine that takes a while
    EXPECT_GT(yakalanan, 60);
    EXPECT_LT(form.PrompterKonum(), -20);
    EXPECT_TRUE(Rapor().contains(QStringLiteral("<NDI Aktif=\"1\" Kanal=\"%1\" Fps=\"").arg(s->YayinAdi())));
    EXPECT_FALSE(Rapor().contains(QStringLiteral("Fps=\"0\"")));
    EXPECT_TRUE(NdiMesajlar.isEmpty());

    Gunluk.clear();
    FormKapat();
    EXPECT_TRUE(Gunluk.contains(QStringLiteral("Engine Close: NDI Stopping")));
    ASSERT_TRUE(DonguyleBekle([&] { return !s->YayinAktif(); }));
    Form.reset(); // joins the watch thread
}

TEST_F(EngineCikisTest, NdiKapaliAyarlaSunucuVarYayinYok)
{
    DosyaYaz(Ortam.Yol(QStringLiteral("data/Lumascrip Studio/LM Engine Settings.ini")), "[NDI]\r\nActive=0\r\n");
    TLMEngine& form = FormYap(nullptr);
    form.show();
    ASSERT_TRUE(DonguyleBekle([this] { return Gunluk.contains(QStringLiteral("NDI is available!")); }));
    TNdiSunucu* s = form.NdiSunucu();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(Gunluk.contains(QStringLiteral("NDI start")));
    EXPECT_FALSE(s->YayinAktif());
    EXPECT_TRUE(Rapor().contains(
        QStringLiteral("<NDI Aktif=\"0\" Kanal=\"%1\" Fps=\"0\" YayinAdi=\"\" YayinAdres=\"\" />").arg(s->YayinAdi())))
        << Rapor().toStdString();
}

struct TKartDurum {
    const char* ad;
    const char* mod;
    int genislik;
    int yukseklik;
    bool mirror;
    bool flip;
};

void PrintTo(const TKartDurum& d, std::ostream* os)
{
    *os << d.ad;
}

const TKartDurum kKartDurumlar[] = {
    {"Mod1080p5994", "1080p59.94", 1920, 1080, false, false},
    {"Mod720p50Aynali", "720P50", 1280, 720, true, false},
    {"Mod1080p60Ters", "1080p60", 1920, 1080, false, true},
};

class EngineKartTest : public EngineCikisTest, public ::testing::WithParamInterface<TKartDurum> {};

// Feeds as the scrolling steps do, one frame period apart on the card's clock.
TEST_P(EngineKartTest, SecilenModdaKareler)
{
    const TKartDurum& d = GetParam();
    DosyaYaz(Ortam.Yol(QStringLiteral("data/Lumascrip Studio/LM Engine Settings.ini")),
             QByteArray("[Prompt]\r\nOutputBoard=SIM CARD\r\nOutputMode=") + d.mod + "\r\n");
    auto saat = std::make_shared<TDlSimElleSaat>();
    struct TKartSayac final : ISayac {
        std::shared_ptr<TDlSimElleSaat> Saat;
        qint64 Tik() const override { return 5'000'000'000 + Saat->Ns() / 100; }
    } sayac;
    sayac.Saat = saat;
    FormSayac = &sayac;
    const std::unique_ptr<TDecklinkSim> sim = TDecklinkSim::MetindenOku(QString::fromUtf8(kSimYapilandirma), saat);
    TLMEngine& form = FormYap(sim.get());
    ASSERT_NE(form.Decklink(), nullptr);
    ASSERT_NE(form.Decklink()->ActiveDevice(), nullptr);
    const TDecklinkDisplayMode mod = form.Decklink()->ActiveDevice()->ActiveMode();
    ASSERT_EQ(mod.Title.toLower(), QString::fromLatin1(d.mod).toLower());
    Ayar.YayinCihazMirror = d.mirror;
    Ayar.YayinCihazFlip = d.flip;
    OkSolUste();
    form.IsaretciAyarla();
    form.SetZeminRenk(0xFF204060);
    EXPECT_TRUE(form.DecklinkVer_Kontrol());

    const qint64 kareNs = qint64(mod.FrameDuration) * 1000000000 / mod.FrameTimeScale;
    constexpr int kKareSayisi = 20;
    for (int i = 0; i < kKareSayisi; ++i) {
        form.CikislariVer();
        form.CikisBekle(); // the card thread has scheduled the frame
        saat->Ilerlet(kareNs + 1);
    }
    const std::shared_ptr<TDlSimKart> kart = sim->Kart(0);
    EXPECT_TRUE(kart->Oynuyor());
    form.YayinGoruntuAl();
    EXPECT_EQ(form.YayinGoruntu().size(), QSize(d.genislik, d.yukseklik)); // captured at the mode's size
    const std::vector<TDlSimKayit> kayit = kart->Kayit();
    ASSERT_EQ(qsizetype(kayit.size()), kKareSayisi);
    for (size_t i = 0; i < kayit.size(); ++i) {
        const TDlSimKayit& k = kayit[i];
        EXPECT_EQ(k.Genislik, d.genislik);
        EXPECT_EQ(k.Yukseklik, d.yukseklik);
        EXPECT_EQ(k.SatirBayt, d.genislik * 4);
        EXPECT_EQ(k.Olcek, mod.FrameTimeScale);
        EXPECT_LE(k.Tampon, 3u);
        EXPECT_EQ(k.Durum, TDlSimDurum::Zamaninda) << i;
        if (i > 0) {
            EXPECT_EQ(k.GosterimZaman - kayit[i - 1].GosterimZaman, mod.FrameDuration) << i;
        }
    }
    EXPECT_EQ(kart->GecKare(), 0);

    // The arrow's inside, scaled to the mode, mirrored or flipped as asked; the background elsewhere.
    const QByteArray son = kart->SonKare();
    const double olcek = double(d.genislik) / 1920;
    int x = int(40 * olcek);
    int y = int(64 * olcek);
    if (d.mirror)
        x = d.genislik - 1 - x;
    if (d.flip)
        y = d.yukseklik - 1 - y;
    EXPECT_EQ(Piksel(son, d.genislik * 4, x, y), kOkRenk);
    EXPECT_EQ(Piksel(son, d.genislik * 4, d.genislik / 2, d.yukseklik / 2), 0xFF204060u);
}

INSTANTIATE_TEST_SUITE_P(, EngineKartTest, ::testing::ValuesIn(kKartDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// A request through the command server at the very millisecond the card was fed (the clock stands still): the
// capture is the engine's own, of the state as it stands, not skipped for the card's feed.
TEST_F(EngineCikisTest, KartBeslemesiyleAyniAndaYayinGoruntusu)
{
    DosyaYaz(Ortam.Yol(QStringLiteral("data/Lumascrip Studio/LM Engine Settings.ini")),
             "[Prompt]\r\nOutputBoard=Sim Card\r\nOutputMode=720p50\r\n");
    auto saat = std::make_shared<TDlSimElleSaat>();
    const std::unique_ptr<TDecklinkSim> sim = TDecklinkSim::MetindenOku(QString::fromUtf8(kSimYapilandirma), saat);
    TLMEngine& form = FormYap(sim.get());
    ASSERT_TRUE(form.Komut()->Baslat(0));
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, form.Komut()->Sunucu().Port());
    ASSERT_TRUE(DonguyleBekle([&] { return peer.state() == QAbstractSocket::ConnectedState; }));
    QByteArray gelen;
    const auto goruntu = [&](const QByteArray& satirlar) {
        static const QByteArray bas = "<lumascrip komut=\"YAYIN\" param=\"GORUNTU\">";
        peer.write(satirlar + "YAYIN GORUNTU 100\r\n");
        QByteArray veri;
        EXPECT_TRUE(DonguyleBekle([&] {
            gelen += peer.readAll();
            const qsizetype b = gelen.indexOf(bas);
            const qsizetype son = b < 0 ? -1 : gelen.indexOf("</lumascrip>\r\n", b);
            if (son < 0)
                return false;
            veri = gelen.mid(b + bas.size(), son - b - bas.size());
            gelen.remove(0, son + 14);
            return true;
        }));
        EXPECT_FALSE(veri.isEmpty());
        QImage r;
        r.loadFromData(QByteArray::fromBase64(veri), "PNG");
        return r;
    };

    form.CikislariVer(); // as the window's first showing does
    const QImage ilk = goruntu({});
    ASSERT_FALSE(ilk.isNull());
    EXPECT_EQ(ilk.pixel(ilk.width() / 2, ilk.height() / 2), 0xFF000000u);
    form.CikisBekle(); // the card plays now

    const quint32 renkler[] = {0xFF2050A0, 0xFFA05020};
    for (const quint32 renk : renkler) {
        Sayac.IlerleMs(100); // past the capture's own rate limit, and the feed at the request's millisecond
        form.SetZeminRenk(renk);
        form.CikislariVer();
        const QImage r = goruntu({});
        ASSERT_EQ(r.size(), QSize(1280, 720)); // at the mode's size while the card plays
        EXPECT_EQ(r.pixel(640, 360), renk) << std::hex << r.pixel(640, 360);
    }
}

TEST_F(EngineCikisTest, KartYokkenBeslemeKartsiz)
{
    DosyaYaz(Ortam.Yol(QStringLiteral("data/Lumascrip Studio/LM Engine Settings.ini")),
             "[Prompt]\r\nOutputBoard=Other Card\r\nOutputMode=1080p50\r\n");
    auto saat = std::make_shared<TDlSimElleSaat>();
    const std::unique_ptr<TDecklinkSim> sim = TDecklinkSim::MetindenOku(QString::fromUtf8(kSimYapilandirma), saat);
    TLMEngine& form = FormYap(sim.get());
    EXPECT_EQ(form.Decklink()->ActiveDevice(), nullptr);
    EXPECT_FALSE(form.DecklinkVer_Kontrol());
    form.CikislariVer();
    EXPECT_EQ(sim->Kart(0)->ToplamKare(), 0);
    EXPECT_TRUE(form.YayinGoruntu().isNull()); // nothing captured for a card that is not fed
}

} // namespace
