#include <tests/engine/EngineTestOrtam.h>

#include <engine/scroll/KayanBelgeYonetim.h>
#include <shared/settings/Ayar.h>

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
