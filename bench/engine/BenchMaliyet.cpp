// Cost: CPU time per second idle and while scrolling (no receivers), page pictures alive at most and peak
// resident memory for a 40-page script.
#include "BenchOrtam.h"

#include <shared/settings/Ayar.h>

using namespace Bench;

namespace {

constexpr int kSayfa = 40;
constexpr int kSureMs = 10000;
constexpr double kAtlamaPiksel = 700; // the sweep over the whole script

double CekirdekPay(const std::function<void()>& is)
{
    const double cpu = IslemciSn();
    const auto bas = TSaat::now();
    is();
    const double gecen = std::chrono::duration<double>(TSaat::now() - bas).count();
    return 100.0 * (IslemciSn() - cpu) / gecen;
}

} // namespace

int main(int argc, char** argv)
{
    TOrtam ortam(argc, argv);
    TForm form(true);
    Ayar.PromptHizCarpan = 1.0;
    Ayar.PromptHizMakArtir = false;
    Ayar.PromptDongu = false;
    Ayar.PromptFareGizle = false;
    form.SayfaliSenaryoYukle(kSayfa);
    // Idle means after the worker has made the pages ahead of the loaded script.
    form.Belge().CizimBekle(30000);
    TOlcenBelge& olcen = *form.Olcen();
    Yaz(QStringLiteral("script: %1 pages, %2 px; resident now %3 MB")
            .arg(form.Belge().ToplamSayfalar())
            .arg(form.Belge().BelgeYukseklik())
            .arg(Sayi(BellekSimdiMb(), 1)));

    const double bos = CekirdekPay([] { Dongu(kSureMs); });
    Yaz(QStringLiteral("idle engine (shown, no run, no receivers): %1 % of one core  [goal: < 2 %]").arg(Sayi(bos)));

    for (const bool yuksek : {true, false}) {
        Ayar.PromptPerformansYuksek = yuksek;
        form->SetPrompterKonum(-2.0 * TKayanBlok::kSayfaYukseklik);
        const double pay = CekirdekPay([&] {
            form->SetPrompterHiz(15);
            Dongu(kSureMs);
            form->PrompterDurdur();
            Bekle([&] { return !form->PrompterAktif(); });
        });
        Yaz(QStringLiteral("scrolling at speed 15, high performance %1, no receivers: %2 % of one core  "
                           "[goal: < 100 %]")
                .arg(yuksek ? QStringLiteral("on") : QStringLiteral("off"), Sayi(pay)));
    }

    // Every page passes through the frame once.
    olcen.CanliEnFazla = olcen.CanliAnlikEnFazla = olcen.TamponEnFazla = 0;
    const double son = -form.Belge().BelgeYukseklik();
    const auto bas = TSaat::now();
    for (double y = 0; y > son; y -= kAtlamaPiksel)
        form->SetPrompterKonum(y);
    form.Belge().CizimBekle(30000);
    Dongu(100);
    Yaz(QStringLiteral("sweep over all pages in %1 px jumps (%2 s): page pictures alive at most %3, for a moment %4, "
                       "picture memory held at most %5  [goal: <= 4]")
            .arg(kAtlamaPiksel)
            .arg(Sayi(std::chrono::duration<double>(TSaat::now() - bas).count()))
            .arg(olcen.CanliEnFazla)
            .arg(olcen.CanliAnlikEnFazla)
            .arg(olcen.TamponEnFazla));
    Yaz(QStringLiteral("resident memory at most %1 MB (now %2 MB)  [goal: <= 400 MB]")
            .arg(Sayi(BellekTepeMb(), 1), Sayi(BellekSimdiMb(), 1)));
    form.Kapat();
    return 0;
}
