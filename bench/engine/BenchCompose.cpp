// Time to compose one 1920 x 1080 output frame from the page pictures, the pointer and the spot box.
#include "BenchOrtam.h"

#include <engine/output/KareBesteci.h>
#include <engine/picture/SpotKatman.h>
#include <shared/settings/Ayar.h>

#include <QPainter>

#include <cmath>

using namespace Bench;

namespace {

// Each case pairs the label in the report with the pointer kind written to Ayar.IsaretciTurSira: 0
// draws an arrow, 1 a highlight bar.
struct TDurum {
    const char* Ad;
    int IsaretciTur; // 0 arrow, 1 highlight bar
};
const TDurum kDurumlar[] = {{"compose (arrow, spot, two pages)", 0}, {"compose (bar, spot, two pages)", 1}};
// Number of frames timed in each case; the summary is taken over all of them.
constexpr int kKare = 600;

} // namespace

int main(int argc, char** argv)
{
    TOrtam ortam(argc, argv);
    TForm form(false);
    form.SayfaliSenaryoYukle(3);
    // The form paints its spot box into every output frame; the clock keeps it shown.
    TSpotKatman* spot = form->Spot();
    // With no spot layer the clock command is skipped and the frames are composed without a spot
    // box.
    if (spot)
        spot->SunucuKomutIsle_Spot(QStringLiteral("SAAT"), QString());

    for (const TDurum& d : kDurumlar) {
        Ayar.IsaretciGoster = true;
        Ayar.IsaretciTurSira = d.IsaretciTur;
        Ayar.IsaretciBarAlfa = 50;
        Ayar.IsaretciBarBoyut = 20;
        Ayar.IsaretciBarKonum = 30;
        // The pointer settings above only take effect in the frame once the form applies them
        // here.
        form->IsaretciAyarla();
        // The frame straddles the first page boundary: two pictures are drawn.
        form->SetPrompterKonum(-(TKayanBlok::kSayfaYukseklik - 540.0));
        const QSize boyut = form->CerceveBoyut();
        QImage kare(boyut, QImage::Format_ARGB32_Premultiplied);
        std::vector<double> sureler;
        sureler.reserve(kKare);
        int cizilen = 0;
        {
            QPainter p(&kare);
            cizilen = form->KayanBlok().Ciz(p, boyut.height());
        }
        for (int i = 0; i < kKare; ++i) {
            const auto bas = TSaat::now();
            // Each timed frame starts from a transparent image, so every iteration composes a
            // whole frame.
            kare.fill(Qt::transparent);
            {
                QPainter p(&kare);
                form->CerceveCiz(p, false, true);
            }
            sureler.push_back(Ms(TSaat::now() - bas));
        }
        OzetYaz(QStringLiteral("%1 %2x%3, %4 page pictures in the frame")
                    .arg(QLatin1String(d.Ad))
                    .arg(boyut.width())
                    .arg(boyut.height())
                    .arg(cizilen),
                sureler, QStringLiteral("ms"), QStringLiteral("median <= 4 ms"));
    }
    // The second part composes from hand-made pictures through KareCiz and needs no form.
    form.Kapat();

    // The outputs' frame resampled from pictures made at the window's scale: two pages of text in view.
    for (const double olcek : {0.95, 1075.5 / 1080}) {
        TSayfaOlcek o;
        // Page height in scaled rows: a 1000 px page at scale 0.95 gives lround(950.0) = 950.
        o.Satir = int(std::lround(TKayanBlok::kSayfaYukseklik * olcek));
        o.Kaydir = 0.37;
        TKareDurum d;
        d.Cerceve = QSize(1920, 1080);
        d.BlokX = 100;
        // The first page ends 540 px down the block, so its boundary sits at the middle of the
        // 1080-row frame and both pictures show.
        d.BlokY = -(TKayanBlok::kSayfaYukseklik - 540.0);
        for (int n = 0; n < 2; ++n) {
            QImage sayfa(o.Boyut(1820), QImage::Format_ARGB32_Premultiplied);
            sayfa.fill(Qt::transparent);
            QPainter p(&sayfa);
            QFont f = p.font();
            f.setPixelSize(48);
            p.setFont(f);
            p.setPen(Qt::white);
            // One 48 px line of text every 60 px, so each picture is full of glyphs to resample.
            for (int y = 60; y < sayfa.height(); y += 60)
                p.drawText(20, y, QStringLiteral("Line of the script %1 the engine scrolls on air").arg(y));
            p.end();
            d.Sayfalar.push_back(sayfa);
        }
        d.SayfaOlcek = o;
        QImage kare(d.Cerceve, QImage::Format_ARGB32_Premultiplied);
        std::vector<double> sureler;
        for (int i = 0; i < kKare; ++i) {
            const auto bas = TSaat::now();
            QPainter p(&kare);
            KareCiz(p, d, true);
            p.end();
            sureler.push_back(Ms(TSaat::now() - bas));
        }
        OzetYaz(QStringLiteral("output frame 1920x1080 from pictures at the window's scale %1").arg(Sayi(olcek, 3)),
                sureler, QStringLiteral("ms"));
    }
    return 0;
}
