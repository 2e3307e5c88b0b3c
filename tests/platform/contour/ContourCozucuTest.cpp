/*
 * Drives the stream decoder TContourCozucu with recorded bytes and checks the event codes and
 * states it returns. Each TDurum row gives a device format, a product code, an optional list of
 * device key codes, the raw input and the expected events. Both parameterized tests run every row:
 * one feeds the whole input in a single call, the other in three-byte pieces, so records split
 * across calls must decode the same. A last test checks how product codes map to a device type.
 */
#include "ContourTestDestek.h"

#include <platform/contour/ContourCozucu.h>

#include <linux/input.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TDurum {
    const char* ad;
    TContourBicim bicim;
    quint16 urun;
    std::vector<quint16> tusKodlari;
    QByteArray girdi;
    std::vector<TContourOlay> beklenen;
};

const TContourOlay kIleri{kContourOlayJogIleri, 1};
const TContourOlay kGeri{kContourOlayJogGeri, 1};

// The jog counter is one byte and the first report only sets its start, so steps come from the
// wrapped difference: 0xFE to 0x02 is +4, 0x01 to 0xFD is -4. A repeated shuttle position gives
// nothing, while 3, 7, -7 and 0 give 15, 19, 5 and 12. In evdev input, a frame without a wheel
// value counts as the centre, but one holding only a repeated key (value 2) does not. Key codes
// map by numeric order, so 260 gives 60 although 264 is listed first.
const TDurum kDurumlar[] = {
    {"JogIlkRaporAdimSaymaz", TContourBicim::Hidraw, 0x30, {}, Rapor(0, 50), {}},
    {"JogTekAdim", TContourBicim::Hidraw, 0x30, {}, Rapor(0, 10) + Rapor(0, 11), {kIleri}},
    {"JogCokAdim", TContourBicim::Hidraw, 0x30, {}, Rapor(0, 10) + Rapor(0, 13), {kIleri, kIleri, kIleri}},
    {"JogGeri", TContourBicim::Hidraw, 0x30, {}, Rapor(0, 10) + Rapor(0, 8), {kGeri, kGeri}},
    {"JogSarmaIleri",
     TContourBicim::Hidraw,
     0x30,
     {},
     Rapor(0, 0xFE) + Rapor(0, 0x02),
     {kIleri, kIleri, kIleri, kIleri}},
    {"JogSarmaGeri", TContourBicim::Hidraw, 0x30, {}, Rapor(0, 0x01) + Rapor(0, 0xFD), {kGeri, kGeri, kGeri, kGeri}},
    {"ShuttleKonumlarVeMerkez",
     TContourBicim::Hidraw,
     0x30,
     {},
     Rapor(0, 0) + Rapor(3, 0) + Rapor(3, 0) + Rapor(7, 0) + Rapor(-7, 0) + Rapor(0, 0),
     {{15, 1}, {19, 1}, {5, 1}, {12, 1}}},
    {"TuslarBuyuk",
     TContourBicim::Hidraw,
     0x30,
     {},
     Rapor(0, 0, 0x0001) + Rapor(0, 0, 0) + Rapor(0, 0, 0x4000) + Rapor(0, 0, 0),
     {{60, 1}, {60, 0}, {74, 1}, {74, 0}}},
    // The five-button model puts its buttons in bits 4..8.
    {"TuslarKucuk",
     TContourBicim::Hidraw,
     0x20,
     {},
     Rapor(0, 0, 0x0010) + Rapor(0, 0, 0x0110) + Rapor(0, 0, 0x0001),
     {{60, 1}, {64, 1}, {60, 0}, {64, 0}}},
    {"EvdevShuttleMerkezeDonus",
     TContourBicim::Evdev,
     0x30,
     {},
     Giris(EV_REL, REL_WHEEL, 3) + Giris(EV_REL, REL_DIAL, 20) + Syn() + Giris(EV_REL, REL_WHEEL, 5) +
         Giris(EV_REL, REL_DIAL, 20) + Syn() + Giris(EV_REL, REL_DIAL, 20) + Syn(),
     {{15, 1}, {17, 1}, {12, 1}}},
    {"EvdevJogSarma",
     TContourBicim::Evdev,
     0x30,
     {},
     Giris(EV_REL, REL_DIAL, 254) + Syn() + Giris(EV_REL, REL_DIAL, 2) + Syn(),
     {kIleri, kIleri, kIleri, kIleri}},
    // A counter at 0 is not reported at all.
    {"EvdevJogSifir", TContourBicim::Evdev, 0x30, {}, Giris(EV_REL, REL_DIAL, 2) + Syn() + Syn(), {kGeri, kGeri}},
    {"EvdevTuslarAygitSirasinda",
     TContourBicim::Evdev,
     0x20,
     {264, 260, 261, 262, 263},
     Giris(EV_KEY, 260, 1) + Syn() + Giris(EV_KEY, 260, 0) + Syn() + Giris(EV_KEY, 264, 1) + Syn(),
     {{60, 1}, {60, 0}, {64, 1}}},
    {"EvdevTusTekrariMerkezDemez",
     TContourBicim::Evdev,
     0x20,
     {260, 261, 262, 263, 264},
     Giris(EV_REL, REL_WHEEL, 4) + Syn() + Giris(EV_KEY, 261, 1) + Giris(EV_REL, REL_WHEEL, 4) + Syn() +
         Giris(EV_KEY, 261, 2) + Syn(),
     {{16, 1}, {61, 1}}},
    {"EvdevBilinmeyenTusYok", TContourBicim::Evdev, 0x20, {260, 261}, Giris(EV_KEY, 30, 1) + Syn(), {}},
};

// Each test builds its own decoder, so no state carries over from one row to the next.
class ContourCozucuTest : public ::testing::TestWithParam<TDurum> {};

TEST_P(ContourCozucuTest, Olaylar)
{
    const TDurum& d = GetParam();
    TContourCozucu cozucu(d.bicim, d.urun, d.tusKodlari);
    const std::vector<TContourOlay> olaylar = cozucu.Besle(d.girdi.constData(), d.girdi.size());
    // ASSERT stops the test on a size mismatch, so the loop below never indexes past either
    // vector; the streamed index shows which event differs.
    ASSERT_EQ(olaylar.size(), d.beklenen.size());
    for (size_t i = 0; i < olaylar.size(); ++i) {
        EXPECT_EQ(olaylar[i].Olay, d.beklenen[i].Olay) << i;
        EXPECT_EQ(olaylar[i].Durum, d.beklenen[i].Durum) << i;
    }
}

// Records cut anywhere in the stream give the same events as whole ones.
TEST_P(ContourCozucuTest, ParcaParcaAyni)
{
    const TDurum& d = GetParam();
    TContourCozucu cozucu(d.bicim, d.urun, d.tusKodlari);
    std::vector<TContourOlay> olaylar;
    // Three divides neither the five-byte report nor an input_event record, so records keep
    // crossing call boundaries and the decoder must hold partial bytes between calls.
    for (qsizetype i = 0; i < d.girdi.size(); i += 3) {
        // The last piece is shorter when the input size is not a multiple of three.
        const auto yeni = cozucu.Besle(d.girdi.constData() + i, std::min<qsizetype>(3, d.girdi.size() - i));
        olaylar.insert(olaylar.end(), yeni.begin(), yeni.end());
    }
    EXPECT_EQ(olaylar, d.beklenen);
}

// Each instance is named after the row's ad field, which must be unique and valid as a test name.
INSTANTIATE_TEST_SUITE_P(, ContourCozucuTest, ::testing::ValuesIn(kDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(ContourAygitTurTest, UrunKodlari)
{
    EXPECT_EQ(ContourAygitTur(0x0020), 1);
    EXPECT_EQ(ContourAygitTur(0x0010), 2);
    EXPECT_EQ(ContourAygitTur(0x0030), 3);
    // An unlisted code such as 0x7777 gets type 3, the same as 0x0030.
    EXPECT_EQ(ContourAygitTur(0x7777), 3);
}

} // namespace
