/*
 * Tests one DeckLink device against a simulated driver described by a text configuration, and
 * checks what the device reads at construction: names, id, flags set on the card, audio and
 * display modes. It checks the default and strict mode searches, frame geometry per mode, and the
 * rules for starting and stopping output, including presentation time scheduling. Each test builds
 * its simulator and manager through the test environment, then TekCihaz runs Init and takes the
 * single device.
 */
#include "DecklinkTestOrtam.h"

#include <gtest/gtest.h>

namespace {

// Runs Init and expects exactly one device; at() throws if there is none, so a failed count does
// not read past the list.
TDecklinkDevice& TekCihaz(TSimOrtam& o)
{
    o.Manager.Init();
    EXPECT_EQ(o.Manager.DeviceCount(), 1);
    return *o.Manager.Devices.at(0);
}

TEST(DecklinkDevice, OlusturmaAdlarBayraklarModlar)
{
    // The second mode line gives raw fields, with "-" as its name so the name lookup fails and its
    // title stays empty; its last field becomes the mode's flags, 3.
    TSimOrtam o("[device]\nname = Card 1\nmodel = Card\nid = 77\n"
                "mode = 1080p50\nmode = -, 1280, 720, 1000, 50000, prog, 7x50, 3\n");
    TDecklinkDevice& c = TekCihaz(o);
    EXPECT_EQ(c.Baslik, QStringLiteral("Card 1"));
    EXPECT_EQ(c.Model, QStringLiteral("Card"));
    EXPECT_EQ(c.DeviceID(), 77);
    EXPECT_EQ(c.Tanim(), QStringLiteral("DeckLink[Card 1]"));
    // Construction sets these two flags on the card and switches its audio off, as the simulator
    // records.
    const auto bayrak = o.Sim->Kart(0)->Bayraklar();
    EXPECT_EQ(bayrak.at(DlKodlar::SmpteSeviyeA), true);
    EXPECT_EQ(bayrak.at(DlKodlar::TitremeGider), true);
    EXPECT_TRUE(o.Sim->Kart(0)->SesKapali());
    ASSERT_EQ(c.ModeCount(), 2);
    const TDecklinkDisplayMode& m = c.Modes[0];
    EXPECT_EQ(m.Title, QStringLiteral("1080p50"));
    EXPECT_EQ(m.Width, 1920);
    EXPECT_EQ(m.Height, 1080);
    // 1000 over 50000 is one frame every 1/50 s, matching 1080p50.
    EXPECT_EQ(m.FrameDuration, 1000);
    EXPECT_EQ(m.FrameTimeScale, 50000);
    EXPECT_EQ(m.FieldDominance, DlKodlar::AlanProgresif);
    EXPECT_EQ(m.DisplayMode, DlKod("1p50"));
    EXPECT_TRUE(c.Modes[1].Title.isEmpty()) << "GetName failed";
    EXPECT_EQ(c.Modes[1].Flags, 3u);
    // The second mode has 720 lines, so only index 0 can qualify as a 1080-line default.
    EXPECT_EQ(c.ActiveModeIndex(), 0) << "pass 3: the last 1080-line mode";
    EXPECT_FALSE(c.OnAir());
}

TEST(DecklinkDevice, ArayuzleriOlmayanCihaz)
{
    // Name and model "-" read as empty, and with neither the configuration nor the output
    // interface there are no flags, no modes and no output, so start and frame creation fail.
    TSimOrtam o("[device]\nname = -\nmodel = -\nconfiguration = no\noutput = no\nmode = 1080p60\n");
    TDecklinkDevice& c = TekCihaz(o);
    EXPECT_TRUE(c.Baslik.isEmpty());
    EXPECT_TRUE(c.Model.isEmpty());
    EXPECT_TRUE(o.Sim->Kart(0)->Bayraklar().empty());
    EXPECT_EQ(c.Output(), nullptr);
    EXPECT_EQ(c.ModeCount(), 0);
    EXPECT_EQ(c.ActiveModeIndex(), -1);
    EXPECT_FALSE(c.OutputStart(-1));
    EXPECT_EQ(c.FrameCreate(DlKodlar::PikselBgra, 4), nullptr);
}

// One search case: the mode list, whether the loose multi-pass search is used, and the expected
// index.
struct TModArama {
    const char* ad;
    const char* modlar;
    bool gevsek;
    int beklenen;
};

// The default search (1080 lines, scale 60000, progressive), pass by pass; the latest candidate wins.
const TModArama kModAramalar[] = {
    {"Bes1080p60", "mode = 1080p50\nmode = 1080p59.94\nmode = 1080p60\n", true, 2},
    {"Gecis1SonKazanir", "mode = 1080p60\nmode = 1080p59.94\nmode = 1080p50\n", true, 1},
    {"Gecis2", "mode = 1080i59.94\nmode = x, 1920, 1080, 1001, 60000, psf, 1s59\nmode = 720p60\n", true, 1},
    {"Gecis3", "mode = 1080i59.94\nmode = 720p60\n", true, 0},
    {"Gecis4", "mode = PAL\nmode = 720p60\nmode = NTSC\n", true, 1},
    {"Gecis5", "mode = NTSC\nmode = 720p50\nmode = PAL\n", true, 1},
    {"HicbiriIlkMod", "mode = NTSC\nmode = PAL\n", true, 0},
    {"KatiBulamaz", "mode = 1080i59.94\nmode = 720p60\n", false, -1},
    {"KatiBulur", "mode = 1080p60\nmode = 720p60\n", false, 0},
    {"ModYok", "", true, -1},
};

// In Gecis1SonKazanir the answer is 1 rather than 0, so among matching modes the later one is
// returned.
class DecklinkModArama : public ::testing::TestWithParam<TModArama> {};

TEST_P(DecklinkModArama, ModeFind)
{
    TSimOrtam o((std::string("[device]\n") + GetParam().modlar).c_str());
    TDecklinkDevice& c = TekCihaz(o);
    // Searches for 1080 lines, time scale 60000, progressive; the strict form returns -1 when
    // nothing matches exactly.
    EXPECT_EQ(c.ModeFind(1080, 60000, DlKodlar::AlanProgresif, GetParam().gevsek), GetParam().beklenen);
    // The default mode chosen by Init is expected to equal the loose search result.
    if (GetParam().gevsek) {
        EXPECT_EQ(c.ActiveModeIndex(), GetParam().beklenen) << "the default mode";
    }
}

INSTANTIATE_TEST_SUITE_P(, DecklinkModArama, ::testing::ValuesIn(kModAramalar),
                         [](const auto& i) { return std::string(i.param.ad); });

// Name lookup ignores case but needs the whole name: "1080p59" finds nothing and an empty name
// gives -1.
TEST(DecklinkDevice, ModeFindAdla)
{
    TSimOrtam o("[device]\nmode = 1080p50\nmode = 1080p59.94\nmode = 1080p60\n");
    TDecklinkDevice& c = TekCihaz(o);
    EXPECT_EQ(c.ModeFind(QStringLiteral("1080P59.94")), 1);
    EXPECT_EQ(c.ModeFind(QStringLiteral("1080p60")), 2);
    EXPECT_EQ(c.ModeFind(QStringLiteral("1080p59")), -1);
    EXPECT_EQ(c.ModeFind(QString()), -1);
}

struct TKareGeometri {
    const char* ad;
    const char* mod;
    qint32 genislik, yukseklik, satirBayt;
};

// Row bytes for 4-byte BGRA: HD rows are exactly width times 4 (1920×4=7680, 1280×4=5120), while
// SD rows are 2944 bytes, 64 more than 720×4=2880.
const TKareGeometri kGeometriler[] = {
    {"Ntsc", "NTSC", 720, 475, 2944},
    {"Pal", "PAL", 720, 563, 2944},
    {"Hd1080", "1080p60", 1920, 1080, 7680},
    {"Hd720", "720p50", 1280, 720, 5120},
};

class DecklinkKareGeometri : public ::testing::TestWithParam<TKareGeometri> {};

TEST_P(DecklinkKareGeometri, FrameCreate)
{
    TSimOrtam o((std::string("[device]\nmode = ") + GetParam().mod + "\n").c_str());
    TDecklinkDevice& c = TekCihaz(o);
    ASSERT_EQ(c.ActiveModeIndex(), 0);
    auto kare = c.FrameCreate(DlKodlar::PikselBgra, 4);
    ASSERT_NE(kare, nullptr);
    EXPECT_EQ(kare->Genislik(), GetParam().genislik);
    EXPECT_EQ(kare->Yukseklik(), GetParam().yukseklik);
    EXPECT_EQ(kare->SatirBayt(), GetParam().satirBayt);
    EXPECT_EQ(kare->PikselBicim(), DlKodlar::PikselBgra);
}

INSTANTIATE_TEST_SUITE_P(, DecklinkKareGeometri, ::testing::ValuesIn(kGeometriler),
                         [](const auto& i) { return std::string(i.param.ad); });

// With no active mode, a start fails without ever enabling the card.
TEST(DecklinkDevice, OutputStartModSecilmemis)
{
    TSimOrtam o("[device]\nmode = 1080p60\n");
    TDecklinkDevice& c = TekCihaz(o);
    c.SetActiveModeIndex(-1);
    EXPECT_FALSE(c.OutputStart(-1));
    EXPECT_FALSE(c.OnAir());
    EXPECT_EQ(o.Sim->Kart(0)->EtkinlestirmeSayisi(), 0);
    // An index past the mode list is rejected and leaves no mode selected.
    EXPECT_FALSE(c.OutputStart(5)) << "no such mode";
    EXPECT_EQ(c.ActiveModeIndex(), -1);
    // An out-of-range index leaves the selection at -1.
    c.SetActiveModeIndex(7);
    EXPECT_EQ(c.ActiveModeIndex(), -1);
}

// Frames are scheduled back to back from one frame duration after each start.
TEST(DecklinkDevice, GosterimZamanlari)
{
    // Mode 0 runs at 1001 over 60000: ten frames are shown at 1001, 2002 and so on up to
    // 10×1001=10010.
    TSimOrtam o("[device]\nmode = 1080p59.94\nmode = 720p50\n");
    TDecklinkDevice& c = TekCihaz(o);
    ASSERT_TRUE(c.OutputStart(0));
    EXPECT_TRUE(c.OnAir());
    EXPECT_EQ(o.Sim->Kart(0)->EtkinMod(), DlKod("1p59"));
    for (int i = 0; i < 10; ++i) {
        auto kare = c.FrameCreate(DlKodlar::PikselBgra, 4);
        ASSERT_NE(kare, nullptr);
        c.FrameOutput(*kare);
    }
    EXPECT_EQ(c.TotalFrames(), 10);
    auto kayit = o.Sim->Kart(0)->Kayit();
    ASSERT_EQ(kayit.size(), 10u);
    EXPECT_EQ(kayit.front().GosterimZaman, 1001);
    EXPECT_EQ(kayit.back().GosterimZaman, 10010);
    for (const TDlSimKayit& k : kayit) {
        EXPECT_EQ(k.Sure, 1001);
        EXPECT_EQ(k.Olcek, 60000);
        EXPECT_EQ(k.Durum, TDlSimDurum::Zamaninda);
    }

    // A new start in another mode restarts the count.
    ASSERT_TRUE(c.OutputStart(1));
    EXPECT_EQ(o.Sim->Kart(0)->EtkinMod(), DlKod("7p50"));
    auto kare = c.FrameCreate(DlKodlar::PikselBgra, 4);
    c.FrameOutput(*kare);
    kayit = o.Sim->Kart(0)->Kayit();
    // Mode 1 runs at 1000 over 50000, so the count restarts at one frame duration, 1000.
    EXPECT_EQ(kayit.back().GosterimZaman, 1000);
    EXPECT_EQ(kayit.back().Olcek, 50000);
    EXPECT_EQ(c.TotalFrames(), 1);

    c.OutputStop();
    EXPECT_FALSE(c.OnAir());
    c.FrameOutput(*kare); // off air: nothing
    // The card saw 10+1 frames; the one sent off air was never scheduled.
    EXPECT_EQ(o.Sim->Kart(0)->ToplamKare(), 11);
}

// Changing the mode of a running output stops it, so no frame of the new size reaches the old mode.
TEST(DecklinkDevice, CalisirkenModDegisimi)
{
    TSimOrtam o("[device]\nmode = 1080p60\nmode = 720p60\n");
    TDecklinkDevice& c = TekCihaz(o);
    ASSERT_TRUE(c.OutputStart(0));
    // Selecting the mode already running keeps the output on air; only a different index stops it.
    c.SetActiveModeIndex(0);
    EXPECT_TRUE(c.OnAir());
    c.SetActiveModeIndex(1);
    EXPECT_FALSE(c.OnAir());
    EXPECT_FALSE(o.Sim->Kart(0)->Etkin());
}

// A failed enable leaves the output off; the card is not left half started.
TEST(DecklinkDevice, EtkinlestirmeBasarisiz)
{
    // The simulated card is set to fail every enable.
    TSimOrtam o("[device]\nenable = fails\nmode = 1080p60\n");
    TDecklinkDevice& c = TekCihaz(o);
    EXPECT_FALSE(c.OutputStart(-1));
    EXPECT_FALSE(c.OnAir());
    EXPECT_FALSE(o.Sim->Kart(0)->Oynuyor());
    // After the failure the device still records that a start is wanted.
    EXPECT_TRUE(c.BaslatmaBekliyor());
    EXPECT_EQ(o.Sim->Kart(0)->EtkinlestirmeSayisi(), 1);
    EXPECT_FALSE(c.OutputStart(-1)) << "an explicit start always tries";
    EXPECT_EQ(o.Sim->Kart(0)->EtkinlestirmeSayisi(), 2);
}

TEST(DecklinkDevice, YokEdilinceDurur)
{
    TSimOrtam o("[device]\nmode = 1080p60\n");
    TekCihaz(o).OutputStart(-1);
    ASSERT_TRUE(o.Sim->Kart(0)->Oynuyor());
    // Destroying the device stops playback and disables output on the card.
    o.Manager.Devices.clear();
    EXPECT_FALSE(o.Sim->Kart(0)->Oynuyor());
    EXPECT_FALSE(o.Sim->Kart(0)->Etkin());
}

} // namespace
