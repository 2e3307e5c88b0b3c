/*
 * Tests the engine's output geometry: the frame scaled into the window with shade bands, the
 * minimum window size, the pointer arrow or bar layout, the pointer gradient, the screen choice,
 * the scroll distance over time, and the blank-screen picture lookup. Most are table driven, and
 * each row is named by its ad field.
 */
#include <engine/output/CikisGeometri.h>
#include <tests/support/GeciciOrtam.h>

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct TOlcekDurum {
    const char* ad;
    QSizeF istemci;
    QSizeF cerceve;
    QRectF beklenen;
    double ustBant;
    double altBant;
};

// Lets gtest show a failing case by its name instead of its raw bytes.
void PrintTo(const TOlcekDurum& d, std::ostream* os)
{
    *os << d.ad;
}
// Each row keeps a 4 px margin on the frame's limiting side. In the first row, 1920 - 8 = 1912
// wide gives 1912 × 720 / 1280 = 1075.5 high, centred with (1200 - 1075.5) / 2 = 62.25 above and
// below, and those are also the bands.
const TOlcekDurum kOlcekDurumlar[] = {
    {"KisaCerceveUzunPencere", {1920, 1200}, {1280, 720}, {4, 62.25, 1912, 1075.5}, 62.25, 62.25},
    {"GenisPencere", {2000, 800}, {1920, 1080}, {(2000 - 792 * 16.0 / 9) / 2, 4, 792 * 16.0 / 9, 792}, 4, 4},
    {"AyniOran", {1928, 1088}, {1920, 1080}, {4, 4, 1920, 1080}, 4, 4},
};
class OlcekCerceveTest : public ::testing::TestWithParam<TOlcekDurum> {};

TEST_P(OlcekCerceveTest, OranKorunurOrtalanir)
{
    const TOlcekDurum& d = GetParam();
    const QRectF r = OlcekCerceveHesapla(d.istemci, d.cerceve);
    EXPECT_DOUBLE_EQ(r.x(), d.beklenen.x());
    EXPECT_DOUBLE_EQ(r.y(), d.beklenen.y());
    EXPECT_DOUBLE_EQ(r.width(), d.beklenen.width());
    EXPECT_DOUBLE_EQ(r.height(), d.beklenen.height());
    // The bands are the client height left above and below the scaled frame.
    const TGolgeBantlar b = GolgeBantHesapla(d.istemci.height(), r);
    EXPECT_DOUBLE_EQ(b.Ust, d.ustBant);
    EXPECT_DOUBLE_EQ(b.Alt, d.altBant);
}
INSTANTIATE_TEST_SUITE_P(, OlcekCerceveTest, ::testing::ValuesIn(kOlcekDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(PencereBoyutTest, EnKucukBoyut)
{
    // Each side is raised to at least 600 × 400 on its own; a size already large enough gives no
    // value.
    EXPECT_EQ(PencereBoyutDuzelt({500, 300}), QSize(600, 400));
    EXPECT_EQ(PencereBoyutDuzelt({800, 300}), QSize(800, 400));
    EXPECT_EQ(PencereBoyutDuzelt({599, 900}), QSize(600, 900));
    EXPECT_FALSE(PencereBoyutDuzelt({600, 400}).has_value());
}

struct TIsaretciDurum {
    const char* ad;
    TIsaretciAyar ayar;
    double cerceveGen;
    bool okGorunur;
    bool barGorunur;
    double okX;
    double okY;
    double blokX;
    int yerlesimGen;
};

void PrintTo(const TIsaretciDurum& d, std::ostream* os)
{
    *os << d.ad;
}
// In these rows the fifth setting at 0, 50 and 100 puts the arrow at the top, middle and bottom of
// 1080 - 129. A visible arrow takes 100 from the layout width (1820), while the bar or a hidden
// pointer leaves the full width, and 1920.4 comes back as 1920.
const TIsaretciDurum kIsaretciDurumlar[] = {
    {"SoldaMarjin20", {true, false, 20, 0, 0}, 1920, true, false, 20, 0, 100, 1820},
    {"SagdaMarjin20", {true, true, 20, 0, 100}, 1920, true, false, 1800, 1080 - 129, 0, 1820},
    {"OkOrtada", {true, false, 0, 0, 50}, 1280, true, false, 0, (1080 - 129) / 2.0, 100, 1180},
    {"Bar", {true, false, 20, 1, 50}, 1920, false, true, 0, 0, 0, 1920},
    {"Gizli", {false, true, 20, 0, 50}, 1920.4, false, false, 0, 0, 0, 1920},
};
class IsaretciYerlesimTest : public ::testing::TestWithParam<TIsaretciDurum> {};

TEST_P(IsaretciYerlesimTest, OkVeBlok)
{
    const TIsaretciDurum& d = GetParam();
    const TIsaretciYerlesim s = IsaretciYerlesimHesapla(d.ayar, d.cerceveGen, 1080);
    EXPECT_EQ(s.OkGorunur, d.okGorunur);
    EXPECT_EQ(s.BarGorunur, d.barGorunur);
    if (d.okGorunur) {
        EXPECT_DOUBLE_EQ(s.OkX, d.okX);
        EXPECT_DOUBLE_EQ(s.OkY, d.okY);
        EXPECT_EQ(s.OkSolaBakar, d.ayar.Sagda);
    }
    EXPECT_DOUBLE_EQ(s.BlokX, d.blokX);
    EXPECT_EQ(s.YerlesimGenislik, d.yerlesimGen);
}
INSTANTIATE_TEST_SUITE_P(, IsaretciYerlesimTest, ::testing::ValuesIn(kIsaretciDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(IsaretciGradyanTest, BantOrtadaSaydam)
{
    // Band middle 0.5 and width 0.2: half alpha from 0 to 0.3, fading to clear by 0.4, clear to
    // 0.6, back by 0.7.
    const auto d = IsaretciGradyanHesapla(0.5, 0.2, 0x00000000, 0.5);
    const float beklenen[] = {0.0f, 0.3f, 0.4f, 0.6f, 0.7f, 1.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(d[i].Konum, beklenen[i]) << i;
    // 0.5 x 255 = 127.5 rounds to the even 128.
    EXPECT_EQ(d[0].Renk, 0x80000000u);
    EXPECT_EQ(d[1].Renk, 0x80000000u);
    EXPECT_EQ(d[2].Renk, 0u);
    EXPECT_EQ(d[3].Renk, 0u);
    EXPECT_EQ(d[5].Renk, 0x80000000u);
}

TEST(IsaretciGradyanTest, KenarlardaSinirlanir)
{
    // With the band at the end, the stops are kept within 0 to 1 and in order; an opacity of 1
    // gives the top byte 0xFF.
    const auto d = IsaretciGradyanHesapla(1.0, 1.0, 0x00102030, 1.0);
    EXPECT_FLOAT_EQ(d[1].Konum, 0.4f);
    EXPECT_FLOAT_EQ(d[2].Konum, 0.5f);
    EXPECT_FLOAT_EQ(d[3].Konum, 0.99f);
    EXPECT_FLOAT_EQ(d[4].Konum, 1.0f);
    EXPECT_EQ(d[0].Renk, 0xFF102030u);
}

struct TEkranDurum {
    const char* ad;
    int sira;
    int ekranSayisi;
    int beklenen;
};

void PrintTo(const TEkranDurum& d, std::ostream* os)
{
    *os << d.ad;
}
// Position 0 means automatic: the second screen when there are two or more, else the first. Other
// positions count from 1 and stop at the last screen (5 of 3 gives index 2). With no screens the
// result is -1.
const TEkranDurum kEkranDurumlar[] = {
    {"OtomatikIkiEkran", 0, 2, 1}, {"OtomatikTekEkran", 0, 1, 0}, {"OtomatikUcEkran", 0, 3, 1},
    {"BesUcEkran", 5, 3, 2},       {"BirinciEkran", 1, 3, 0},     {"EkranYok", 0, 0, -1},
};
class EkranSecTest : public ::testing::TestWithParam<TEkranDurum> {};

TEST_P(EkranSecTest, CalismaAlani)
{
    const TEkranDurum& d = GetParam();
    QList<QRect> alanlar;
    // Screens sit side by side, each 1920 wide, so the expected area follows from the index alone.
    for (int i = 0; i < d.ekranSayisi; ++i)
        alanlar.append(QRect(i * 1920, 0, 1920, 1040));
    EXPECT_EQ(EkranSiraSec(d.sira, d.ekranSayisi), d.beklenen);
    const QRect alan = EkranAlaniSec(alanlar, d.sira);
    if (d.beklenen < 0) {
        EXPECT_TRUE(alan.isNull());
    } else {
        EXPECT_EQ(alan, QRect(d.beklenen * 1920, 0, 1920, 1040));
    }
}
INSTANTIATE_TEST_SUITE_P(, EkranSecTest, ::testing::ValuesIn(kEkranDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TFarkDurum {
    const char* ad;
    double hiz;
    double saniye;
    double carpan;
    bool makArtir;
    double piksel;
};

void PrintTo(const TFarkDurum& d, std::ostream* os)
{
    *os << d.ad;
}
// The rows fit speed × seconds × 30 × multiplier (5 × 2 × 30 = 300), doubled by makArtir once the
// speed's size reaches 15: 15 gives 900 but 14 gives 420.
const TFarkDurum kFarkDurumlar[] = {
    {"Hiz5IkiSaniye", 5, 2, 1, false, 300},      {"Hiz5Carpan2", 5, 2, 2, false, 600},
    {"Hiz15Artirli", 15, 1, 1, true, 900},       {"Hiz14ArtirYok", 14, 1, 1, true, 420},
    {"GeriHiz15Artirli", -15, 1, 1, true, -900}, {"CeyrekCarpan", 1, 1, 0.25, false, 7.5},
};
class KaydirmaFarkTest : public ::testing::TestWithParam<TFarkDurum> {};

TEST_P(KaydirmaFarkTest, Piksel)
{
    const TFarkDurum& d = GetParam();
    // The time goes in as 100 ns ticks, ten million to the second.
    const qint64 tik = static_cast<qint64>(d.saniye * 10000000);
    EXPECT_DOUBLE_EQ(KaydirmaFark(d.hiz, tik, d.carpan, d.makArtir), d.piksel);
}
INSTANTIATE_TEST_SUITE_P(, KaydirmaFarkTest, ::testing::ValuesIn(kFarkDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

class BosEkranDosyaTest : public GeciciOrtamTest {
protected:
    QString Program() const { return Ortam.Yol(QStringLiteral("program/")); }
    // Writes a white 4 × 4 picture with the given name into the blank-screen folder, creating the
    // folder first.
    void Resim(const QString& ad)
    {
        QDir().mkpath(Program() + QStringLiteral("Material/Blank Screen"));
        QImage r(4, 4, QImage::Format_RGB32);
        r.fill(Qt::white);
        ASSERT_TRUE(r.save(Program() + QStringLiteral("Material/Blank Screen/") + ad));
    }
};

TEST_F(BosEkranDosyaTest, AdiylaSonraSiyahaDuser)
{
    // With no folder nothing is found; an unmatched name falls back to Black.png, and names match
    // without regard to case.
    EXPECT_TRUE(BosEkranDosyaBul(Program(), QStringLiteral("White")).isEmpty());
    Resim(QStringLiteral("Black.png"));
    EXPECT_TRUE(BosEkranDosyaBul(Program(), QStringLiteral("White")).endsWith(QStringLiteral("/Black.png")));
    Resim(QStringLiteral("white mic.PNG"));
    EXPECT_TRUE(BosEkranDosyaBul(Program(), QStringLiteral("White Mic")).endsWith(QStringLiteral("/white mic.PNG")));
}

TEST_F(BosEkranDosyaTest, KlasorDisinaCikmaz)
{
    Resim(QStringLiteral("Black.png"));
    DosyaYaz(Program() + QStringLiteral("Material/secret.png"), "x");
    // A name that climbs out of the folder does not reach the file beside it and falls back to
    // Black.png.
    EXPECT_TRUE(BosEkranDosyaBul(Program(), QStringLiteral("../secret")).endsWith(QStringLiteral("/Black.png")));
}

} // namespace
