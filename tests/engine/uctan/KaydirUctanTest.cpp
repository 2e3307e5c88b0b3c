#include <tests/engine/EngineTestOrtam.h>

#include <engine/scroll/KayanBelgeYonetim.h>
#include <shared/settings/Ayar.h>

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr int kSayfa = TKayanBlok::kSayfaYukseklik;
constexpr int kHedefSayfa = 20;
constexpr double kHiz = 15;
constexpr qint64 kAdimTik = ISayac::kSaniyeTik; // 450 px per step at speed 15, factor 1
constexpr int kEnCokResim = 4;

const QString kCumle = QStringLiteral("Stüdyoda sabah yayını başladı, sunucu haberleri okuyor ve kamera onu izliyor. ");

QString UzunBetik(int paragraf)
{
    QString html;
    for (int i = 0; i < paragraf; ++i) {
        if (i % 40 == 0) {
            const int haber = i / 40 + 1;
            html += QStringLiteral("<h1 id=\"STORY%1\">Haber %2</h1>").arg(haber, 8, 10, QLatin1Char('0')).arg(haber);
        }
        html += QStringLiteral("<p>Paragraf %1. ").arg(i) + kCumle.repeated(3) + QStringLiteral("</p>");
    }
    return html;
}

int ResimSayisi(const std::vector<QImage>& resimler)
{
    return int(std::count_if(resimler.begin(), resimler.end(), [](const QImage& r) { return !r.isNull(); }));
}

// The real form on the real scrolling document, with a counter the test moves, so each step's length is known.
class KaydirUctanTest : public EngineTest {
protected:
    TLMEngine& GercekBelgeyleOlustur()
    {
        TLMEngine::TBaglam baglam;
        baglam.Diyalog = &Diyalog;
        baglam.Sayac = &Sayac;
        baglam.Gunluk = [this](const QString& satir) { Gunluk.append(satir); };
        Form = std::make_unique<TLMEngine>(std::move(baglam));
        return *Form;
    }
};

TEST_F(KaydirUctanTest, YirmiSayfaBastanSonaDortResimleKayar)
{
    TLMEngine& form = GercekBelgeyleOlustur();
    auto* belge = dynamic_cast<TKayanBelgeYonetim*>(&form.KayanBelgeYonetim());
    ASSERT_NE(belge, nullptr);
    // The formula as written: factor 1, no boost, no loop.
    Ayar.PromptHizCarpan = 1.0;
    Ayar.PromptHizMakArtir = false;
    Ayar.PromptDongu = false;
    form.show();
    ASSERT_TRUE(DonguyleBekle([&] { return form.isVisible(); }));

    // Line breaks depend on the fonts, so the script grows until its layout is tall enough.
    const double hedef = double(kHedefSayfa) * kSayfa;
    int paragraf = 300;
    double yukseklik = 0;
    for (int deneme = 0; deneme < 6; ++deneme) {
        belge->BelgeMetinUygula(UzunBetik(paragraf));
        form.IsaretciAyarla();
        yukseklik = form.KayanBlok().Yukseklik();
        if (yukseklik >= hedef)
            break;
        ASSERT_GT(yukseklik, 0);
        paragraf = int(std::ceil(paragraf * hedef / yukseklik * 1.05)) + 1;
    }
    ASSERT_GE(yukseklik, hedef);
    ASSERT_GE(belge->ToplamSayfalar(), kHedefSayfa);
    ASSERT_EQ(int(form.KayanBlok().Resimler().size()), belge->ToplamSayfalar());

    const double cerceveYuk = form.CerceveBoyut().height();
    const double y0 = form.PrompterKonum();
    ASSERT_EQ(y0, 0);
    EXPECT_LE(ResimSayisi(form.KayanBlok().Resimler()), kEnCokResim);

    // The run hides the pointer once it has taken its start time; only then may the counter move.
    ASSERT_FALSE(form.FareGizli());
    Ayar.PromptFareGizle = true;
    form.SetPrompterHiz(kHiz);
    ASSERT_TRUE(DonguyleBekle([&] { return form.FareGizli(); }));

    std::set<int> resimliSayfalar;
    qint64 toplamTik = 0;
    int adim = 0;
    double beklenen = y0;
    // Up to the step that brings the script's last line to the top edge.
    while (y0 - kHiz * 3.0 * double(toplamTik + kAdimTik) / 1000000.0 >= -yukseklik) {
        const double onceki = form.PrompterKonum();
        toplamTik += kAdimTik;
        Sayac.Deger += kAdimTik;
        ++adim;
        beklenen = y0 - kHiz * 3.0 * double(toplamTik) / 1000000.0;
        ASSERT_TRUE(DonguyleBekle([&] { return form.PrompterKonum() != onceki; })) << "step " << adim;
        ASSERT_NEAR(form.PrompterKonum(), beklenen, 1.0) << "step " << adim;

        const std::vector<QImage>& resimler = form.KayanBlok().Resimler();
        ASSERT_LE(ResimSayisi(resimler), kEnCokResim) << "step " << adim << " at " << form.PrompterKonum();
        // The pages in view must have their pictures, or the screen would show holes.
        const double ust = -form.PrompterKonum();
        const double alt = std::min(ust + cerceveYuk, yukseklik) - 1;
        for (int s = int(ust / kSayfa); s <= int(alt / kSayfa); ++s) {
            ASSERT_LT(size_t(s), resimler.size());
            ASSERT_FALSE(resimler[size_t(s)].isNull()) << "page " << s << " at step " << adim;
        }
        for (size_t s = 0; s < resimler.size(); ++s)
            if (!resimler[s].isNull())
                resimliSayfalar.insert(int(s));
    }
    EXPECT_EQ(int(resimliSayfalar.size()), belge->ToplamSayfalar());

    form.PrompterDurdur();
    ASSERT_TRUE(DonguyleBekle([&] { return !form.PrompterAktif() && !form.KaydirKanalVar(); }));
    EXPECT_EQ(form.PrompterHiz(), 0);
    EXPECT_NEAR(form.PrompterKonum(), beklenen, 1.0);
    EXPECT_LE(ResimSayisi(form.KayanBlok().Resimler()), kEnCokResim);
    EXPECT_FALSE(form.FareGizli());
}

} // namespace

namespace {

struct TKopyaDurum {
    bool flip;
    bool mirror;
};

// The largest difference of one colour channel, the share of places that differ by more than esik, and the mean
// difference, over blocks of blok x blok pixels averaged (1: every pixel).
struct TFark {
    int Enbuyuk = 0;
    double Pay = 0;
    double Ortalama = 0;
};

TFark Karsilastir(const QImage& a, const QImage& b, int esik, int blok = 1)
{
    TFark f;
    if (a.size() != b.size())
        return {255, 1, 255};
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 asan = 0, toplam = 0, adet = 0;
    for (int r = 0; r + blok <= x.height(); r += blok) {
        for (int c = 0; c + blok <= x.width(); c += blok) {
            int fark[3] = {};
            for (int i = 0; i < blok; ++i)
                for (int j = 0; j < blok; ++j) {
                    const QRgb p = reinterpret_cast<const QRgb*>(x.constScanLine(r + i))[c + j];
                    const QRgb q = reinterpret_cast<const QRgb*>(y.constScanLine(r + i))[c + j];
                    fark[0] += qRed(p) - qRed(q);
                    fark[1] += qGreen(p) - qGreen(q);
                    fark[2] += qBlue(p) - qBlue(q);
                }
            const int d = std::max({std::abs(fark[0]), std::abs(fark[1]), std::abs(fark[2])}) / (blok * blok);
            f.Enbuyuk = std::max(f.Enbuyuk, d);
            asan += d > esik;
            toplam += d;
            ++adet;
        }
    }
    f.Pay = double(asan) / double(std::max<qint64>(1, adet));
    f.Ortalama = double(toplam) / double(std::max<qint64>(1, adet));
    return f;
}

int Parlak(const QImage& resim)
{
    int n = 0;
    const QImage x = resim.convertToFormat(QImage::Format_RGB32);
    for (int r = 0; r < x.height(); r += 2)
        for (int c = 0; c < x.width(); c += 2)
            n += qGreen(reinterpret_cast<const QRgb*>(x.constScanLine(r))[c]) > 128;
    return n;
}

} // namespace

// Full screen the window shows the frame at 0.996: the page pictures are made at that scale and a paint copies
// them at the block's sub-pixel place instead of scaling them. The window then matches what scaling the frame
// would paint, up to the filter (checked within a small tolerance: the two filters round differently and the copy
// blends two rows where scaling blends four pixels). The outputs scale those pictures back to the frame; text
// rendered at 0.996 places its letters up to a pixel apart from text rendered at 1, so they are compared with the
// frame painted from 1:1 pictures over averages of 8 x 8 pixels, within a small tolerance.
TEST_F(KaydirUctanTest, PencereOlcegindeSayfalarKopyalanir)
{
    TLMEngine& form = GercekBelgeyleOlustur();
    auto* belge = dynamic_cast<TKayanBelgeYonetim*>(&form.KayanBelgeYonetim());
    ASSERT_NE(belge, nullptr);
    Ayar.IsaretciGoster = true;
    Ayar.IsaretciTurSira = 0;
    Ayar.IsaretciSagda = false;
    Ayar.IsaretciMarjin = 20;
    Ayar.IsaretciOkKonum = 30;
    form.show();
    ASSERT_TRUE(DonguyleBekle([&] { return form.isVisible(); }));
    // White text on a page without a colour of its own, over a background colour that shows through it.
    belge->BelgeStilUygula(QStringLiteral("body { color: white; font-size: 40px; }"));
    belge->BelgeMetinUygula(UzunBetik(160));
    form.SetZeminRenk(0xFF204060);
    form.IsaretciAyarla();
    ASSERT_GT(form.KayanBlok().Yukseklik(), 3.0 * kSayfa);
    // A page boundary in view. The outputs are compared at a whole pixel, where 1:1 pictures are drawn unfiltered;
    // the window at a sub-pixel place, which it blends.
    const double yCikis = -(kSayfa - 431);
    const double y = yCikis - 0.37;

    // The outputs' frame from 1:1 pictures: the window too small for its scale.
    form.resize(1000, 600);
    ASSERT_TRUE(DonguyleBekle([&] { return form.size() == QSize(1000, 600); }));
    EXPECT_EQ(form.KayanBlok().SayfaOlcek(), TSayfaOlcek{});
    form.SetPrompterKonum(yCikis);
    Sayac.IlerleMs(100);
    form.YayinGoruntuAl();
    const QImage birebir = form.YayinGoruntu().copy();

    form.resize(1920, 1080);
    ASSERT_TRUE(DonguyleBekle([&] { return form.size() == QSize(1920, 1080); }));
    const TSayfaOlcek olcek = form.KayanBlok().SayfaOlcek();
    EXPECT_EQ(olcek.Satir, 8158); // 8192 x 1075.5 / 1080
    form.SetPrompterKonum(yCikis);
    Sayac.IlerleMs(100);
    form.YayinGoruntuAl();
    const TFark cikis = Karsilastir(form.YayinGoruntu(), birebir, 48, 8);
    EXPECT_LT(cikis.Pay, 0.01) << cikis.Enbuyuk << " " << cikis.Ortalama;
    EXPECT_LT(cikis.Ortalama, 3.0);
    EXPECT_GT(Parlak(birebir), 5000); // the script is there to compare

    for (const TKopyaDurum d : {TKopyaDurum{false, false}, TKopyaDurum{false, true}, TKopyaDurum{true, false}}) {
        SCOPED_TRACE(testing::Message() << "flip " << d.flip << " mirror " << d.mirror);
        Ayar.YayinEkranFlip = d.flip;
        Ayar.YayinEkranMirror = d.mirror;
        form.YayinCikisHazirla();
        ASSERT_EQ(form.KayanBlok().SayfaOlcek().Satir, 8158);
        form.SetPrompterKonum(y);
        // What scaling the frame into the window paints, from the same pictures.
        QImage beklenen(form.GrafikKatman()->size(), QImage::Format_RGB32);
        beklenen.fill(QColor(0x20, 0x40, 0x60));
        {
            QPainter p(&beklenen);
            if (d.flip) {
                p.translate(0, beklenen.height());
                p.scale(1, -1);
            }
            const QRectF o = form.OlcekCerceve();
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.translate(o.topLeft());
            p.scale(o.width() / form.CerceveBoyut().width(), o.height() / form.CerceveBoyut().height());
            form.CerceveCiz(p, true, false, y);
        }
        // Painted through a picture of its own (a pixmap, as grab paints), and straight into a plain picture at an
        // offset, as into the window's backing store.
        const QImage alinan = form.GrafikKatman()->grab().toImage();
        QImage depo(beklenen.size() + QSize(10, 6), QImage::Format_RGB32);
        depo.fill(Qt::red);
        form.GrafikKatman()->render(&depo, QPoint(10, 6));
        for (const QImage& resim : {alinan, depo.copy(QRect(QPoint(10, 6), beklenen.size()))}) {
            const TFark f = Karsilastir(resim, beklenen, 48);
            EXPECT_LT(f.Pay, 0.01) << f.Enbuyuk << " " << f.Ortalama;
            EXPECT_LT(f.Ortalama, 3.0);
        }
    }
    Ayar.YayinEkranFlip = false;
    Ayar.YayinEkranMirror = false;
}
