/*
 * Tests the feed path the main form uses, against a simulated card with a hand-driven clock.
 * DecklinkManagerHazirla picks a device by model and a mode by name, and DecklinkVer_Kontrol gates
 * each feed. DecklinkBitmapGonder turns the picture into a scheduled frame, and
 * DecklinkYakalamaBoyut picks the capture size. Tests check that closed gates never enable a card,
 * and that continuous feeding keeps the card's buffer at three frames or fewer with no late or
 * dropped frames. They also check orientation, SD row layout, scaling, the wait between failed
 * starts, and a run against the real-time driver named by an environment variable.
 */
#include "DecklinkTestOrtam.h"

#include <engine/decklink/DecklinkGonder.h>
#include <platform/decklink/DecklinkSurucu.h>
#include <tests/support/GeciciOrtam.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// One card with three 1080p modes, so index 1 is 1080p59.94.
const char* const kUcMod = "api = 12.4.1\n"
                           "[device]\nname = Sim Card 1\nmodel = Sim Card\nid = 4660\n"
                           "mode = 1080p50\nmode = 1080p59.94\nmode = 1080p60\n";

// What the main form does at each feed: the gate, then the picture to the card.
bool Besle(TDecklinkManager& m, const QImage& resim, bool flip, bool mirror)
{
    // The card is only fed when the gate passes; the return value tells whether a feed was
    // attempted.
    if (!DecklinkVer_Kontrol(m))
        return false;
    DecklinkBitmapGonder(m.ActiveDevice(), resim, flip, mirror);
    return true;
}

TEST(DecklinkHazirla, CihazVeModAdla)
{
    TSimOrtam o(kUcMod);
    // Model and mode names are matched regardless of case.
    DecklinkManagerHazirla(o.Manager, QStringLiteral("SIM CARD"), QStringLiteral("1080P59.94"));
    ASSERT_NE(o.Manager.ActiveDevice(), nullptr);
    EXPECT_EQ(o.Manager.ActiveDevice()->ActiveModeIndex(), 1);
    EXPECT_TRUE(DecklinkVer_Kontrol(o.Manager));
}

struct TKapi {
    const char* ad;
    const char* yapilandirma; // nullptr: no driver
    const char* kart;
    const char* mod;
};

// Every way the card is not fed: no capture is made and nothing reaches the card.
const TKapi kKapalilar[] = {
    {"SurucuYok", nullptr, "Sim Card", "1080p60"},
    {"ApiBilgisiYok", "api = none\n[device]\nmodel = Sim Card\nmode = 1080p60\n", "Sim Card", "1080p60"},
    {"KartBulunmaz", kUcMod, "Other Card", "1080p60"},
    {"GorunenAdlaBulunmaz", kUcMod, "Sim Card 1", "1080p60"},
    {"ModBulunmaz", kUcMod, "Sim Card", "1080i50"},
    {"CikisYok", "[device]\nmodel = Sim Card\noutput = no\nmode = 1080p60\n", "Sim Card", "1080p60"},
};

class DecklinkKapi : public ::testing::TestWithParam<TKapi> {};

TEST_P(DecklinkKapi, BeslenmezVeYakalanmaz)
{
    const TKapi& d = GetParam();
    TElleZaman zaman;
    // With no configuration the manager is built with no driver at all.
    auto sim = d.yapilandirma ? TDecklinkSim::MetindenOku(QString::fromUtf8(d.yapilandirma), zaman.Kart) : nullptr;
    TDecklinkManager m(sim.get(), zaman);
    DecklinkManagerHazirla(m, QString::fromUtf8(d.kart), QString::fromUtf8(d.mod));
    EXPECT_FALSE(DecklinkVer_Kontrol(m));
    // With the gate closed, the capture keeps the caller's size.
    EXPECT_EQ(DecklinkYakalamaBoyut(m, QSize(1280, 720)), QSize(1280, 720));
    for (int i = 0; sim && i < sim->KartSayisi(); ++i)
        EXPECT_EQ(sim->Kart(i)->EtkinlestirmeSayisi(), 0);
}

INSTANTIATE_TEST_SUITE_P(, DecklinkKapi, ::testing::ValuesIn(kKapalilar),
                         [](const auto& i) { return std::string(i.param.ad); });

// The feed runs twice per frame, the card's clock moving with it; then the feed pauses and resumes.
TEST(DecklinkBesleme, SurekliVeDuraklamadanSonra)
{
    TSimOrtam o(kUcMod);
    DecklinkManagerHazirla(o.Manager, QStringLiteral("Sim Card"), QStringLiteral("1080p59.94"));
    TDecklinkDevice* c = o.Manager.ActiveDevice();
    ASSERT_NE(c, nullptr);
    // A copy of the running mode (1080p59.94), used for its frame duration.
    const TDecklinkDisplayMode mod = c->Modes.at(1);
    const QImage resim = DesenResim(1920, 1080);
    const QImage once = resim.copy();
    // Expected bytes are the picture mirrored left to right, since every feed here passes mirror
    // true; QImage::mirrored takes horizontal first, then vertical.
    const QByteArray beklenen = ResimBaytlari(resim.mirrored(true, false));
    const quint64 beklenenSaglama =
        DlSimSaglama(reinterpret_cast<const quint8*>(beklenen.constData()), beklenen.size());
    auto kart = o.Sim->Kart(0);

    EXPECT_EQ(DecklinkYakalamaBoyut(o.Manager, QSize(1280, 720)), QSize(1280, 720)) << "off air: the frame's size";
    int beslenen = 0;
    // 240 half-frame steps cover 120 frame durations; feeding twice per frame lets the gate hold
    // back the extra feeds while the buffer stays at 3 or fewer.
    for (int i = 0; i < 240; ++i) {
        beslenen += Besle(o.Manager, resim, false, true);
        ASSERT_LE(kart->Tampondaki(), 3u) << i;
        o.Zaman.IlerletNs(KareNs(mod) / 2);
    }
    EXPECT_TRUE(o.Manager.OnAir());
    EXPECT_EQ(DecklinkYakalamaBoyut(o.Manager, QSize(1280, 720)), QSize(1920, 1080)) << "on air: the mode's size";
    EXPECT_LT(beslenen, 240) << "the gate held some feeds back";
    const size_t surekli = kart->Kayit().size();
    // Over 120 frame periods more than 100 frames must have been scheduled.
    EXPECT_GT(surekli, 100u);

    // Five seconds with no feeding lets the card show everything buffered.
    o.Zaman.IlerletMs(5000); // nothing changes on screen, so nothing is fed
    EXPECT_EQ(kart->Tampondaki(), 0u);
    for (int i = 0; i < 60; ++i) {
        Besle(o.Manager, resim, false, true);
        ASSERT_LE(kart->Tampondaki(), 3u) << i;
        o.Zaman.IlerletNs(KareNs(mod) / 2);
    }

    const auto kayit = kart->Kayit();
    // The 60 resumed half-frame steps must add more than 20 frames.
    ASSERT_GT(kayit.size(), surekli + 20);
    EXPECT_EQ(kart->GecKare(), 0);
    EXPECT_EQ(kart->DusenKare(), 0);
    for (size_t i = 0; i < kayit.size(); ++i) {
        const TDlSimKayit& k = kayit[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(k.Durum, TDlSimDurum::Zamaninda);
        EXPECT_LE(k.Tampon, 3u);
        EXPECT_EQ(k.Saglama, beklenenSaglama) << "the same mirroring on every frame";
        EXPECT_EQ(k.Sure, 1001);
        EXPECT_EQ(k.Olcek, 60000);
        // Every presentation time lies on the 1001-tick frame grid.
        EXPECT_EQ(k.GosterimZaman % 1001, 0);
        if (i == 0)
            EXPECT_EQ(k.GosterimZaman, 1001);
        else if (i == surekli)
            EXPECT_GT(k.GosterimZaman, k.AkisZaman) << "resumes from the card's clock";
        else
            EXPECT_EQ(k.GosterimZaman, kayit[i - 1].GosterimZaman + 1001);
    }
    // Five seconds is about 299 frames of 1001/60000 s, so the jump exceeds 250 frame durations.
    EXPECT_GT(kayit[surekli].GosterimZaman, kayit[surekli - 1].GosterimZaman + 1001 * 250);
    EXPECT_EQ(resim, once) << "the capture itself is never mirrored";
    EXPECT_EQ(kart->SonKare(), beklenen);
}

struct TYon {
    const char* ad;
    bool flip, mirror;
};

// Each combination of vertical flip and horizontal mirror.
const TYon kYonler[] = {{"Duz", false, false}, {"Flip", true, false}, {"Mirror", false, true}, {"Ikisi", true, true}};

class DecklinkYon : public ::testing::TestWithParam<TYon> {};

TEST_P(DecklinkYon, KareBaytlari)
{
    TSimOrtam o("[device]\nmode = 720p50\n");
    o.Manager.Init();
    const QImage resim = DesenResim(1280, 720);
    // Two feeds must both pass and produce the same bytes, so orientation does not vary between
    // frames.
    ASSERT_TRUE(Besle(o.Manager, resim, GetParam().flip, GetParam().mirror));
    ASSERT_TRUE(Besle(o.Manager, resim, GetParam().flip, GetParam().mirror));
    // mirror maps to the horizontal argument and flip to the vertical one.
    EXPECT_EQ(o.Sim->Kart(0)->SonKare(), ResimBaytlari(resim.mirrored(GetParam().mirror, GetParam().flip)));
    const auto kayit = o.Sim->Kart(0)->Kayit();
    ASSERT_EQ(kayit.size(), 2u);
    EXPECT_EQ(kayit[0].Saglama, kayit[1].Saglama);
}

INSTANTIATE_TEST_SUITE_P(, DecklinkYon, ::testing::ValuesIn(kYonler),
                         [](const auto& i) { return std::string(i.param.ad); });

// Standard-definition frames have longer, fewer rows than the picture: each picture row starts a frame row,
// the rest of the row is black, and no byte goes past the buffer.
TEST(DecklinkBesleme, SdSatirlari)
{
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        TSimOrtam o("[device]\nmode = NTSC\n");
        o.Manager.Init();
        const QImage resim = DesenResim(720, 486);
        ASSERT_TRUE(Besle(o.Manager, resim, flip, false));
        const QByteArray kare = o.Sim->Kart(0)->SonKare();
        // NTSC frames are 475 rows of 2944 bytes, fewer rows than the 486-row picture.
        ASSERT_EQ(kare.size(), 2944 * 475);
        for (int i = 0; i < 475; ++i) {
            // Unflipped, frame row i takes picture row i, and picture rows from 475 on are
            // dropped; flipped, frame row 0 takes picture row 485.
            const int kaynak = flip ? 485 - i : i;
            ASSERT_EQ(kare.mid(i * 2944, 2880),
                      QByteArray(reinterpret_cast<const char*>(resim.constScanLine(kaynak)), 2880))
                << i;
            ASSERT_EQ(kare.mid(i * 2944 + 2880, 64), QByteArray(64, '\0')) << i;
        }
    }
}

// A capture of another size is fitted to the mode, not cut or left black.
TEST(DecklinkBesleme, ModBoyutunaUyar)
{
    TSimOrtam o("[device]\nmode = 1080p60\n");
    o.Manager.Init();
    // A uniform colour makes the scaled result equal a filled 1920×1080 image whatever filter is
    // used.
    QImage kucuk(640, 360, QImage::Format_RGB32);
    kucuk.fill(0xFF204080);
    ASSERT_TRUE(Besle(o.Manager, kucuk, false, false));
    const auto k = o.Sim->Kart(0)->Kayit().at(0);
    EXPECT_EQ(k.Genislik, 1920);
    EXPECT_EQ(k.Yukseklik, 1080);
    QImage dolu(1920, 1080, QImage::Format_RGB32);
    dolu.fill(0xFF204080);
    EXPECT_EQ(o.Sim->Kart(0)->SonKare(), ResimBaytlari(dolu));
}

// A card that refuses to start is tried again by the feed no sooner than every 5 s, with no capture meanwhile.
TEST(DecklinkBesleme, BaslatmaHatasiBeklenir)
{
    // First feed: the gate passes and the start is tried once but fails, so the output stays off
    // air.
    TSimOrtam o("[device]\nenable = fails\nmode = 1080p60\n");
    o.Manager.Init();
    const QImage resim = DesenResim(1920, 1080);
    auto kart = o.Sim->Kart(0);
    EXPECT_TRUE(Besle(o.Manager, resim, false, false));
    EXPECT_EQ(kart->EtkinlestirmeSayisi(), 1);
    EXPECT_FALSE(o.Manager.OnAir());
    // 49 steps of 100 ms reach 4.9 s: every feed is refused and direct sends do not retry the
    // start.
    for (int i = 0; i < 49; ++i) {
        o.Zaman.IlerletMs(100);
        EXPECT_FALSE(Besle(o.Manager, resim, false, false)) << i;
        DecklinkBitmapGonder(o.Manager.ActiveDevice(), resim, false, false); // even when called directly
    }
    EXPECT_EQ(kart->EtkinlestirmeSayisi(), 1);
    // At 5.0 s the gate opens again and tries the start a second time, still without any frame
    // reaching the card.
    o.Zaman.IlerletMs(100);
    EXPECT_TRUE(Besle(o.Manager, resim, false, false));
    EXPECT_EQ(kart->EtkinlestirmeSayisi(), 2);
    EXPECT_EQ(kart->ToplamKare(), 0);

    kart->EtkinlestirmeBasarisiz = false; // the card comes back
    // After the card recovers, the next retry at least 5 s later succeeds and the first frame goes
    // out.
    o.Zaman.IlerletMs(5000);
    EXPECT_TRUE(Besle(o.Manager, resim, false, false));
    EXPECT_TRUE(o.Manager.OnAir());
    EXPECT_EQ(kart->ToplamKare(), 1);
}

TEST(DecklinkBesleme, CihazsizVeBosResim)
{
    // A null device and an empty picture are both ignored, and no frame is counted.
    DecklinkBitmapGonder(nullptr, DesenResim(8, 8), false, false);
    TSimOrtam o("[device]\nmode = 1080p60\n");
    o.Manager.Init();
    DecklinkBitmapGonder(o.Manager.ActiveDevice(), QImage(), false, false);
    EXPECT_EQ(o.Sim->Kart(0)->ToplamKare(), 0);
}

// The driver named by LUMASCRIP_DECKLINK_SIM plays on real time: fed frames are shown as the clock passes.
TEST_F(GeciciOrtamTest, DecklinkGercekZaman)
{
    const QByteArray eski = qgetenv("LUMASCRIP_DECKLINK_SIM");
    qputenv("LUMASCRIP_DECKLINK_SIM", DosyaYaz(Ortam.Yol("sim.cfg"), kUcMod).toUtf8());
    QString durum;
    std::unique_ptr<IDlSurucu> surucu = DecklinkSurucuOlustur(durum);
    // The variable is restored right after the driver is created, so later tests see the old
    // value.
    if (eski.isNull())
        qunsetenv("LUMASCRIP_DECKLINK_SIM");
    else
        qputenv("LUMASCRIP_DECKLINK_SIM", eski);
    ASSERT_NE(surucu, nullptr) << durum.toStdString();
    TSteadySayac sayac;
    TDecklinkManager m(surucu.get(), sayac);
    DecklinkManagerHazirla(m, QStringLiteral("Sim Card"), QStringLiteral("1080p50"));
    const QImage resim = DesenResim(1920, 1080);
    // The cast relies on the driver created from this variable being the simulator.
    auto* sim = static_cast<TDecklinkSim*>(surucu.get());
    // Feeds every few milliseconds of real time, processing events, until the card has shown 5
    // frames or 10 s pass.
    QDeadlineTimer son(10000);
    while (sim->Kart(0)->GosterilenKare() < 5 && !son.hasExpired()) {
        Besle(m, resim, false, false);
        ASSERT_LE(sim->Kart(0)->Tampondaki(), 3u);
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    EXPECT_GE(sim->Kart(0)->GosterilenKare(), 5);
    // The version comes from the api line of the configuration.
    EXPECT_EQ(m.Version(), QStringLiteral("12.4.1"));
}

} // namespace
