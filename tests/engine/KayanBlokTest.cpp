/*
 * Checks that TKayanBlok paints only the pages that fall inside a frame of a given height. A table
 * of scroll positions gives, for each case, the count that Ciz should return and the colour
 * expected at one sample row of a 1080 px frame. A block that has been made hidden must paint
 * nothing at all.
 */
#include <engine/scroll/KayanBlok.h>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Makes one full page in a single colour, using the block's own page height so that the case
// offsets line up with its page boundaries.
QImage Sayfa(QRgb renk)
{
    QImage r(64, TKayanBlok::kSayfaYukseklik, QImage::Format_RGB32);
    r.fill(renk);
    return r;
}

struct TCizDurum {
    const char* ad;
    double y;
    int cizilen;
    int ornekY; // a row of the 1080 px frame
    QRgb renk;  // what it shows there
};

// Gives gtest the case name, so a failure reports which case failed instead of a byte dump.
void PrintTo(const TCizDurum& d, std::ostream* os)
{
    *os << d.ad;
}
// Pages 0, 1 and 3 have pictures (red, green, blue); page 2 has none.
const TCizDurum kCizDurumlar[] = {
    {"Bas", 0, 1, 500, 0xFF0000},
    {"IkiSayfaArasi", -8000, 2, 300, 0x00FF00},
    {"IlkSayfaUstKenarda", -8000, 2, 100, 0xFF0000},
    {"ResimsizSayfa", -3 * 8192 + 500, 1, 200, 0x000000},
    {"SonSayfa", -3 * 8192 + 500, 1, 700, 0x0000FF},
    {"BelgeninAltinda", 1200, 0, 500, 0x000000},
};
class KayanBlokCizTest : public ::testing::TestWithParam<TCizDurum> {};

TEST_P(KayanBlokCizTest, YalnizGorunenSayfalar)
{
    const TCizDurum& d = GetParam();
    TKayanBlok blok;
    // The null third picture is the page without a picture: where it lies, the frame keeps its
    // black fill.
    blok.Resimler() = {Sayfa(qRgb(255, 0, 0)), Sayfa(qRgb(0, 255, 0)), QImage(), Sayfa(qRgb(0, 0, 255))};
    blok.SetY(d.y);
    QImage cerceve(64, 1080, QImage::Format_RGB32);
    cerceve.fill(Qt::black);
    QPainter p(&cerceve);
    EXPECT_EQ(blok.Ciz(p, 1080), d.cizilen);
    p.end();
    // Masks off the alpha byte so that only the RGB value is compared with the case colour.
    EXPECT_EQ(cerceve.pixel(10, d.ornekY) & 0xFFFFFF, d.renk);
}
INSTANTIATE_TEST_SUITE_P(, KayanBlokCizTest, ::testing::ValuesIn(kCizDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(KayanBlokTest, GizliBlokCizilmez)
{
    TKayanBlok blok;
    blok.Resimler() = {Sayfa(qRgb(255, 0, 0))};
    blok.SetGorunur(false);
    QImage cerceve(64, 100, QImage::Format_RGB32);
    QPainter p(&cerceve);
    EXPECT_EQ(blok.Ciz(p, 100), 0);
}

} // namespace
