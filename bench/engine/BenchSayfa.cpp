// Time to render one 1920 x 8192 page picture at the default font size, and the time from ICERIK YAZI of a
// 1 MB script to its first picture after ICERIK UYGULA.
#include "BenchOrtam.h"

#include <algorithm>

#include <engine/command/EngineKomut.h>
#include <engine/scroll/KayanBlok.h>

using namespace Bench;

namespace {

constexpr int kGenislik = 1920;
constexpr int kSayfa = 10;
constexpr int kTur = 3;
constexpr int kYuklemeTur = 5;
constexpr int kMegabayt = 1024 * 1024;

bool ResimVar(TLMEngine& form)
{
    const auto& r = form.KayanBlok().Resimler();
    return std::any_of(r.begin(), r.end(), [](const QImage& i) { return !i.isNull(); });
}

void SayfaResim()
{
    TKayanBlok blok;
    TKayanBelgeYonetim belge(std::make_unique<TKayanBlokBag>(
                                 blok, [] { return 1080.0; }, [] {}),
                             [] { return false; });
    belge.CerceveHazirla(kGenislik);
    belge.BelgeStilUygula(VarsayilanStil());
    // About kSayfa pages of prose at this width.
    belge.BelgeMetinUygula(SenaryoUret(200));
    belge.DoBelgeDegisti();
    const double paragrafYuk = belge.BelgeYukseklik() / 200;
    belge.BelgeMetinUygula(SenaryoUret(int(kSayfa * TKayanBlok::kSayfaYukseklik / paragrafYuk) + 10));
    belge.DoBelgeDegisti();
    const int sayfalar = belge.ToplamSayfalar() - 1; // the last page is only partly filled
    // The first picture of a page is what a page boundary costs; the later ones reuse the picture's memory.
    std::vector<double> ilk, sureler;
    for (int t = 0; t < kTur; ++t) {
        for (int s = 0; s < sayfalar; ++s) {
            const auto bas = TSaat::now();
            const QImage* resim = belge.SayfaResimOlustur(s);
            (t == 0 ? ilk : sureler).push_back(Ms(TSaat::now() - bas));
            if (!resim || resim->size() != QSize(kGenislik, TKayanBlok::kSayfaYukseklik))
                Yaz(QStringLiteral("page %1: no picture").arg(s));
        }
    }
    OzetYaz(QStringLiteral("page picture %1x%2 (default sheet, full page of prose), first of its page")
                .arg(kGenislik)
                .arg(TKayanBlok::kSayfaYukseklik),
            ilk, QStringLiteral("ms"));
    OzetYaz(QStringLiteral("page picture %1x%2, drawn again into its picture")
                .arg(kGenislik)
                .arg(TKayanBlok::kSayfaYukseklik),
            sureler, QStringLiteral("ms"));
}

// What a page's first picture costs before any text is drawn: a fresh picture's memory, cleared.
void BosResim()
{
    std::vector<double> sureler;
    for (int i = 0; i < 10; ++i) {
        const auto bas = TSaat::now();
        QImage resim(kGenislik, TKayanBlok::kSayfaYukseklik, QImage::Format_ARGB32_Premultiplied);
        resim.fill(Qt::transparent);
        sureler.push_back(Ms(TSaat::now() - bas));
    }
    OzetYaz(QStringLiteral("fresh %1x%2 picture allocated and cleared, no text")
                .arg(kGenislik)
                .arg(TKayanBlok::kSayfaYukseklik),
            sureler, QStringLiteral("ms"));
}

void Yukleme()
{
    TForm form(false);
    QString html;
    int paragraflar = 2000;
    for (;;) {
        html = SenaryoUret(paragraflar);
        if (html.toUtf8().size() >= kMegabayt)
            break;
        paragraflar += paragraflar / 10;
    }
    const qsizetype bayt = html.toUtf8().size();
    TKomutIsle& isle = form->Komut()->Isle();
    isle.SunucuMesajIsle(IcerikSatir(QStringLiteral("STIL"), VarsayilanStil()), nullptr);
    const QString yazi = IcerikSatir(QStringLiteral("YAZI"), html);
    std::vector<double> sureler, ileri;
    for (int t = 0; t < kYuklemeTur; ++t) {
        // A different script each time, as a studio sends after an edit.
        isle.SunucuMesajIsle(IcerikSatir(QStringLiteral("YAZI"), QStringLiteral("<p>x</p>")), nullptr);
        isle.SunucuMesajIsle(QStringLiteral("ICERIK UYGULA"), nullptr);
        const auto bas = TSaat::now();
        isle.SunucuMesajIsle(yazi, nullptr);
        isle.SunucuMesajIsle(QStringLiteral("ICERIK UYGULA"), nullptr);
        const bool var = Bekle([&] { return form.Belge().ToplamSayfalar() > 1 && ResimVar(*form); }, 30000);
        sureler.push_back(Ms(TSaat::now() - bas));
        if (!var)
            Yaz(QStringLiteral("1 MB script: no picture within 30 s"));
        // The pages after the first one come from the worker, which lays out its own copy first.
        form.Belge().CizimBekle(30000);
        ileri.push_back(Ms(TSaat::now() - bas));
    }
    OzetYaz(QStringLiteral("1 MB script (%1 bytes, %2 pages) ICERIK YAZI to first picture")
                .arg(bayt)
                .arg(form.Belge().ToplamSayfalar()),
            sureler, QStringLiteral("ms"), QStringLiteral("<= 1500 ms"));
    OzetYaz(QStringLiteral("1 MB script ICERIK YAZI to the pages ahead made by the worker"), ileri,
            QStringLiteral("ms"));
    form.Kapat();
}

} // namespace

int main(int argc, char** argv)
{
    TOrtam ortam(argc, argv);
    SayfaResim();
    BosResim();
    Yukleme();
    return 0;
}
