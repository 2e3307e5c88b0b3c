#include <engine/output/KareBesteci.h>

#include <engine/scroll/KayanBlok.h>
#include <engine/scroll/SayfaCizici.h>
#include <shared/document/BelgeGeometri.h>
#include <shared/document/BelgeOzellik.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>

namespace {

constexpr int kCerceveGen = 240;
constexpr int kCerceveYuk = 6;
constexpr QRgb kSayfaRenk = 0xFF40A0E0;

// The window's scale (the pictures' Satir / 8192), the pictures' sub-pixel offset and the block's place in the
// frame: no arrow, and the arrow's room on the left.
struct TOlcekDurum {
    const char* ad;
    double olcek;
};
const TOlcekDurum kOlcekler[] = {{"Olcek095", 0.95},
                                 {"Olcek097", 0.97},
                                 {"Pencere1919x1079", 1071.0 / 1080},
                                 {"TamEkran", 1075.5 / 1080},
                                 {"Olcek0999", 0.999}};
const double kKaydirlar[] = {0, 0.25, 0.5, 0.75, 0.95};
const int kBlokXler[] = {0, 100};

using TDurum = std::tuple<TOlcekDurum, double, int>;

TSayfaOlcek Olcek(const TDurum& d)
{
    TSayfaOlcek o;
    o.Satir = int(std::lround(TKayanBlok::kSayfaYukseklik * std::get<0>(d).olcek));
    o.Kaydir = std::get<1>(d);
    return o;
}

// A frame of kCerceveGen x kCerceveYuk from one page picture, through the outputs' own painting.
QImage Kare(const QImage& sayfa, const TSayfaOlcek& o, int blokX)
{
    TKareDurum d;
    d.Cerceve = QSize(kCerceveGen, kCerceveYuk);
    d.ZeminRenk = 0xFF000000;
    d.BlokX = blokX;
    d.Sayfalar = {sayfa};
    d.SayfaOlcek = o;
    QImage kare(d.Cerceve, QImage::Format_ARGB32_Premultiplied);
    kare.fill(Qt::transparent);
    QPainter p(&kare);
    KareCiz(p, d, true);
    p.end();
    return kare;
}

class KareBesteciTest : public ::testing::TestWithParam<TDurum> {};

// A page of one colour, painted as the engine paints it: its edge columns in the frame are its colour.
TEST_P(KareBesteciTest, TekRenkSayfaninKenarSutunlari)
{
    const TSayfaOlcek o = Olcek(GetParam());
    const int blokX = std::get<2>(GetParam());
    const int genislik = kCerceveGen - blokX;
    QTextDocument belge;
    BelgeGeometri::GenislikAyarla(&belge, genislik);
    belge.setHtml(QStringLiteral("<p>&nbsp;</p><p>&nbsp;</p><p>&nbsp;</p>"));
    belge.setProperty(BelgeOzellik::kSayfaZemin, QColor::fromRgba(kSayfaRenk));
    belge.setProperty(BelgeOzellik::kSayfaRenk, QColor::fromRgba(kSayfaRenk));
    ASSERT_GT(BelgeGeometri::Yukseklik(&belge), kCerceveYuk);
    QImage sayfa(o.Boyut(genislik), QImage::Format_ARGB32_Premultiplied);
    SayfaResmiCiz(sayfa, &belge, 0, TKayanBlok::kSayfaYukseklik, genislik, o);

    TKareDurum d;
    d.Cerceve = QSize(kCerceveGen, kCerceveYuk);
    d.SayfaOlcek = o;
    ASSERT_TRUE(KareHerPikseliYazar(d, d.Cerceve)); // the resampling path, not the painter's
    const QImage kare = Kare(sayfa, o, blokX);
    EXPECT_EQ(kare.pixel(kCerceveGen / 2 + 3, kCerceveYuk / 2), kSayfaRenk);
    for (int y = 0; y < kCerceveYuk; ++y) {
        const QRgb ic = kare.pixel(kCerceveGen / 2 + 3, y); // the top row blends a little of what lies above too
        for (const int x : {blokX, blokX + 1, kCerceveGen - 2, kCerceveGen - 1}) {
            const QRgb r = kare.pixel(x, y);
            // A blend with what lies beyond the page is at most (1 - scale) / 2 of a pixel at the edge.
            const auto yakin = [](int a, int b) { return std::abs(a - b) <= b * 3 / 100 + 1; };
            EXPECT_TRUE(yakin(qRed(r), qRed(ic)) && yakin(qGreen(r), qGreen(ic)) && yakin(qBlue(r), qBlue(ic)))
                << "column " << x << " row " << y << ": " << std::hex << r << " against " << ic;
        }
        // Left of the page, the frame's black background; the page's edge column may reach a little into it.
        if (blokX > 0) {
            const QRgb r = kare.pixel(blokX - 2, y);
            EXPECT_LE(std::max({qRed(r), qGreen(r), qBlue(r)}), qBlue(kSayfaRenk) * 3 / 100 + 1) << "row " << y;
        }
    }
}

// The same bars painted 1:1 and at the window's scale: the resampled frame sits where the 1:1 frame does.
TEST_P(KareBesteciTest, OlcekliKareBirebirKareninYerinde)
{
    const TSayfaOlcek o = Olcek(GetParam());
    const int blokX = std::get<2>(GetParam());
    const int genislik = kCerceveGen - blokX;
    // Bars 4 px wide every 12 px on the page colour, in the page's own co-ordinates.
    const auto ciz = [&](QImage& resim, const TSayfaOlcek& olcek) {
        resim.fill(Qt::transparent);
        QPainter p(&resim);
        p.setRenderHint(QPainter::Antialiasing);
        if (!olcek.Birebir()) {
            p.translate(olcek.Kaydir, 0);
            p.scale(olcek.Olcek(), olcek.Olcek());
        }
        p.fillRect(QRectF(0, 0, genislik, 64), QColor::fromRgba(kSayfaRenk));
        for (double x = 6; x + 4 < genislik; x += 12)
            p.fillRect(QRectF(x, 0, 4, 64), Qt::black);
    };
    QImage birebirSayfa(QSize(genislik, 64), QImage::Format_ARGB32_Premultiplied);
    ciz(birebirSayfa, TSayfaOlcek{});
    QImage olcekliSayfa(QSize(o.Boyut(genislik).width(), 64), QImage::Format_ARGB32_Premultiplied);
    ciz(olcekliSayfa, o);
    const QImage birebir = Kare(birebirSayfa, TSayfaOlcek{}, blokX);
    const QImage olcekli = Kare(olcekliSayfa, o, blokX);

    // Where each bar lies in both frames: the centre of its darkness, which a blur of either leaves in place.
    const int y = kCerceveYuk / 2;
    const auto merkez = [&](const QImage& kare, int bas, int son) {
        double toplam = 0, agirlik = 0;
        for (int x = bas; x < son; ++x) {
            const double koyu = qGreen(kSayfaRenk) - qGreen(kare.pixel(x, y));
            toplam += koyu * (x + 0.5);
            agirlik += koyu;
        }
        return agirlik > 0 ? toplam / agirlik : 0.0;
    };
    double kayma = 0;
    int cubuk = 0;
    for (int x = blokX + 2; x + 12 < kCerceveGen - 2; x += 12, ++cubuk)
        kayma += merkez(olcekli, x, x + 12) - merkez(birebir, x, x + 12);
    ASSERT_GT(cubuk, 5);
    const double enIyi = -kayma / cubuk;
    EXPECT_LT(std::abs(enIyi), 0.25) << "the resampled frame sits " << -enIyi << " px right of the 1:1 frame";
}

INSTANTIATE_TEST_SUITE_P(, KareBesteciTest,
                         ::testing::Combine(::testing::ValuesIn(kOlcekler), ::testing::ValuesIn(kKaydirlar),
                                            ::testing::ValuesIn(kBlokXler)),
                         [](const auto& i) {
                             return std::string(std::get<0>(i.param).ad) + "_Kaydir" +
                                    std::to_string(int(std::lround(std::get<1>(i.param) * 100))) + "_BlokX" +
                                    std::to_string(std::get<2>(i.param));
                         });

} // namespace
