/*
 * Tests DeckLink device enumeration by Init under each driver state, the version number and its
 * text, and device lookup by model name. It also checks the bounds of the active device index, a
 * second Init on a playing card, and the manager's OutputStop.
 */
#include "DecklinkTestOrtam.h"

#include <gtest/gtest.h>

namespace {

// One enumeration case: the configuration, whether support is reported, the ids kept and the
// version text.
struct TSayim {
    const char* ad;
    const char* yapilandirma; // nullptr: no driver
    bool destek;
    std::vector<qint64> kimlikler; // of the devices kept, in order
    QString version;
};

// Only devices whose io includes playback are kept, which keeps ids 2 and 0, since the last device
// has no id line. The capture-only device and the one without attributes are dropped. With no
// driver or no api information, support is false and the version reads 0.0.0.
const TSayim kSayimlar[] = {
    {"SurucuYok", nullptr, false, {}, QStringLiteral("0.0.0")},
    {"ApiBilgisiYok", "api = none\n[device]\nmode = 1080p60\n", false, {}, QStringLiteral("0.0.0")},
    {"CihazYok", "api = 12.4.1\n", true, {}, QStringLiteral("12.4.1")},
    {"YalnizOynatanlar",
     "api = 10.11.4\n"
     "[device]\nid = 1\nio = capture\n"
     "[device]\nid = 2\nio = playback\n"
     "[device]\nattributes = no\n"
     "[device]\nio = capture playback\n",
     true,
     {2, 0},
     QStringLiteral("10.11.4")},
};

class DecklinkManagerSayim : public ::testing::TestWithParam<TSayim> {};

TEST_P(DecklinkManagerSayim, Init)
{
    const TSayim& d = GetParam();
    TElleZaman zaman;
    auto sim = d.yapilandirma ? TDecklinkSim::MetindenOku(QString::fromUtf8(d.yapilandirma), zaman.Kart) : nullptr;
    TDecklinkManager m(sim.get(), zaman);
    m.Init();
    EXPECT_EQ(m.DecklinkDestegi(), d.destek);
    EXPECT_EQ(m.Version(), d.version);
    ASSERT_EQ(m.DeviceCount(), qint32(d.kimlikler.size()));
    ASSERT_EQ(m.Devices.size(), d.kimlikler.size());
    for (size_t i = 0; i < d.kimlikler.size(); ++i)
        EXPECT_EQ(m.Devices[i]->DeviceID(), d.kimlikler[i]) << i;
    if (d.kimlikler.empty()) {
        EXPECT_EQ(m.ActiveDevice(), nullptr);
        EXPECT_EQ(m.ActiveDeviceIndex(), -1);
    } else {
        // After Init the first kept device is the active one.
        EXPECT_EQ(m.ActiveDevice(), m.Devices[0].get());
        EXPECT_EQ(m.ActiveDeviceIndex(), 0);
    }
    EXPECT_FALSE(m.OnAir());
    m.OutputStop(); // harmless in every state
}

INSTANTIATE_TEST_SUITE_P(, DecklinkManagerSayim, ::testing::ValuesIn(kSayimlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(DecklinkManager, SurumMetni)
{
    TSimOrtam o("api = 255.0.9\n");
    o.Manager.Init();
    // 255.0.9 packs as major in the top byte, minor next, patch in the third byte and zero in the
    // last: 0xFF000900.
    EXPECT_EQ(o.Manager.VersionNo(), 0xFF000900LL);
    EXPECT_EQ(o.Manager.Version(), QStringLiteral("255.0.9"));
}

const char* const kIkiKart = "[device]\nname = Studio Card 1\nmodel = Studio Card\nmode = 1080p60\n"
                             "[device]\nname = Studio Card 2\nmodel = Studio Card\nmode = 1080p60\n"
                             "[device]\nname = Mini\nmodel = Mini Out\nmode = 720p50\n";

TEST(DecklinkManager, DeviceFindModelAdiyla)
{
    TSimOrtam o(kIkiKart);
    o.Manager.Init();
    // Model names match regardless of case, and the first of two cards of one model is returned.
    EXPECT_EQ(o.Manager.DeviceFind(QStringLiteral("studio CARD")), 0) << "the first of one model";
    EXPECT_EQ(o.Manager.DeviceFind(QStringLiteral("MINI out")), 2);
    // Display names are not looked up: a stored display name is not found again.
    EXPECT_EQ(o.Manager.DeviceFind(QStringLiteral("Studio Card 2")), -1);
    EXPECT_EQ(o.Manager.DeviceFind(QString()), -1);
}

TEST(DecklinkManager, ActiveDeviceIndex)
{
    TSimOrtam o(kIkiKart);
    o.Manager.Init();
    o.Manager.SetActiveDeviceIndex(2);
    EXPECT_EQ(o.Manager.ActiveDevice()->Baslik, QStringLiteral("Mini"));
    // Any index outside 0 to 2, including -1, clears the active device.
    for (qint32 n : {-1, 3, 100}) {
        o.Manager.SetActiveDeviceIndex(n);
        EXPECT_EQ(o.Manager.ActiveDevice(), nullptr) << n;
        EXPECT_EQ(o.Manager.ActiveDeviceIndex(), -1) << n;
    }
}

// A second Init starts from nothing and stops what played.
TEST(DecklinkManager, YenidenInit)
{
    TSimOrtam o(kIkiKart);
    o.Manager.Init();
    ASSERT_TRUE(o.Manager.ActiveDevice()->OutputStart(0));
    EXPECT_TRUE(o.Manager.OnAir());
    EXPECT_TRUE(o.Sim->Kart(0)->Oynuyor());
    // The second Init disables the running card and rebuilds the same three devices.
    o.Manager.Init();
    EXPECT_FALSE(o.Sim->Kart(0)->Etkin());
    EXPECT_EQ(o.Manager.DeviceCount(), 3);
    EXPECT_FALSE(o.Manager.OnAir());
}

TEST(DecklinkManager, OutputStop)
{
    TSimOrtam o(kIkiKart);
    o.Manager.Init();
    ASSERT_TRUE(o.Manager.ActiveDevice()->OutputStart(-1));
    // The manager's stop reaches the active device: playback stops and output is disabled on the
    // card.
    o.Manager.OutputStop();
    EXPECT_FALSE(o.Manager.OnAir());
    EXPECT_FALSE(o.Sim->Kart(0)->Oynuyor());
    EXPECT_FALSE(o.Sim->Kart(0)->Etkin());
}

} // namespace
