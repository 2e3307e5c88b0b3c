// Smoothness: a 40-page script scrolls at speeds 1, 4 and 15 for 10 s each while a 60 Hz clock samples the
// block's position, as a display refreshing at 60 Hz would show it.
#include "BenchOrtam.h"

#include <shared/settings/Ayar.h>

#include <algorithm>
#include <cmath>
#include <pthread.h>
#include <thread>

using namespace Bench;

namespace {

constexpr int kSayfa = 40;
constexpr int kSureMs = 10000;
constexpr double kPikselSaniye = 30.0; // speed 1 at factor 1
constexpr int kSinirMs = 20;
const double kHizlar[] = {1, 4, 15};

struct TOrnek {
    TSaat::time_point Zaman;
    double Y;
};

// Reads the published block position on a steady 60 Hz clock.
class TOrnekleyici {
public:
    explicit TOrnekleyici(const TKayanBlok& blok) : FBlok(blok)
    {
        FOrnekler.reserve(kSureMs / 16 + 100);
        FIplik = std::thread([this] {
            pthread_setname_np(pthread_self(), "bench-60hz");
            const auto aralik = std::chrono::nanoseconds(1'000'000'000 / 60);
            auto sonraki = TSaat::now();
            while (!FDur.load()) {
                sonraki += aralik;
                std::this_thread::sleep_until(sonraki);
                FOrnekler.push_back({TSaat::now(), FBlok.Y()});
            }
        });
    }
    std::vector<TOrnek> Bitir()
    {
        FDur.store(true);
        FIplik.join();
        return std::move(FOrnekler);
    }

private:
    const TKayanBlok& FBlok;
    std::atomic<bool> FDur{false};
    std::vector<TOrnek> FOrnekler;
    std::thread FIplik;
};

void Olc(TForm& form, double hiz)
{
    TOlcenBelge& olcen = *form.Olcen();
    const double hizPiksel = hiz * kPikselSaniye * Ayar.PromptHizCarpan;
    const double mesafe = hizPiksel * kSureMs / 1000.0;
    const double cerceveYuk = form->CerceveBoyut().height();
    // The bottom edge reaches a page boundary after a fifth of the run; at speed 15 the top edge does too.
    const double sinir = 5.0 * TKayanBlok::kSayfaYukseklik;
    form->SetPrompterKonum(-(sinir - 0.2 * mesafe - cerceveYuk));
    // After a jump the pages ahead come from the worker; the run measures scrolling, not the jump.
    const auto atlama = TSaat::now();
    form.Belge().CizimBekle(30000);
    const double hazir = Ms(TSaat::now() - atlama);
    Dongu(200);
    olcen.CanliEnFazla = olcen.CanliAnlikEnFazla = olcen.TamponEnFazla = 0;
    olcen.KayitBaslat();
    const int anaCizim = olcen.Ic().AnaIpliktekiCizimler();
    form->SetPrompterHiz(hiz);
    Bekle([&] { return olcen.Adimlar.size() > 1; });
    TOrnekleyici ornekleyici(form->KayanBlok());
    Dongu(kSureMs);
    std::vector<TOrnek> ornekler = ornekleyici.Bitir();
    olcen.KayitBitir();
    form->PrompterDurdur();
    Bekle([&] { return !form->PrompterAktif(); });

    // Deviation from the ideal line; the run's start instant is not observable, so the line's offset is the
    // median of the samples' offsets.
    std::vector<double> artik;
    const auto t0 = ornekler.front().Zaman;
    for (const TOrnek& o : ornekler)
        artik.push_back(o.Y + hizPiksel * std::chrono::duration<double>(o.Zaman - t0).count());
    std::vector<double> sirali = artik;
    std::nth_element(sirali.begin(), sirali.begin() + long(sirali.size() / 2), sirali.end());
    const double ofset = sirali[sirali.size() / 2];
    double sapma = 0;
    for (double a : artik)
        sapma = std::max(sapma, std::abs(a - ofset));

    int kotuKare = 0;
    for (size_t i = 1; i < ornekler.size(); ++i) {
        const double ilerleme = ornekler[i - 1].Y - ornekler[i].Y;
        const double ideal =
            hizPiksel * std::chrono::duration<double>(ornekler[i].Zaman - ornekler[i - 1].Zaman).count();
        if (std::abs(ilerleme - ideal) > 0.5)
            ++kotuKare;
    }
    const double kotuPay = 100.0 * kotuKare / double(std::max<size_t>(1, ornekler.size() - 1));

    std::vector<double> araliklar;
    double sinirEnUzun = 0;
    double sinirAdimEnUzun = 0;
    int sinirGecis = 0;
    const auto& a = olcen.Adimlar;
    for (size_t i = 1; i < a.size(); ++i) {
        const double ms = Ms(a[i].Zaman - a[i - 1].Zaman);
        araliklar.push_back(ms);
        // The pictures are made inside the step that changes the range: the interval after it carries that.
        if (a[i - 1].SayfaDegisti || a[i].SayfaDegisti)
            sinirEnUzun = std::max(sinirEnUzun, ms);
        if (a[i].SayfaDegisti) {
            ++sinirGecis;
            sinirAdimEnUzun = std::max(sinirAdimEnUzun, a[i].Sure);
        }
    }
    const TOzet o = Ozetle(araliklar);
    const QString h = QStringLiteral("speed %1").arg(hiz);
    Yaz(QStringLiteral("%1: %2 samples at 60 Hz, %3 applied steps, %4 page-range changes")
            .arg(h)
            .arg(ornekler.size())
            .arg(a.size())
            .arg(sinirGecis));
    Yaz(QStringLiteral("%1: largest deviation from ideal %2 px  [goal: <= 1 px]").arg(h, Sayi(sapma, 3)));
    Yaz(QStringLiteral("%1: 60 Hz frames off the ideal advance by > 0.5 px: %2 % (%3 of %4)  [goal: <= 1 %]")
            .arg(h, Sayi(kotuPay))
            .arg(kotuKare)
            .arg(ornekler.size() - 1));
    Yaz(QStringLiteral("%1: interval between applied steps: median %2 ms, p99 %3 ms, max %4 ms")
            .arg(h, Sayi(o.Medyan, 3), Sayi(o.P99, 3), Sayi(o.Maks, 3)));
    Yaz(QStringLiteral("%1: longest interval at a page boundary %2 ms (pictures made in the step %3 ms): %4  "
                       "[goal: none over %5 ms]")
            .arg(h, Sayi(sinirEnUzun), Sayi(sinirAdimEnUzun),
                 sinirGecis == 0          ? QStringLiteral("no boundary crossed")
                 : sinirEnUzun > kSinirMs ? QStringLiteral("EXCEEDED")
                                          : QStringLiteral("ok"))
            .arg(kSinirMs));
    Yaz(QStringLiteral("%1: page pictures alive at most %2 (for a moment %3), picture memory held at most %4; "
                       "pictures made on the main thread during the run: %5; pages ahead ready %6 ms after the jump")
            .arg(h)
            .arg(olcen.CanliEnFazla)
            .arg(olcen.CanliAnlikEnFazla)
            .arg(olcen.TamponEnFazla)
            .arg(olcen.Ic().AnaIpliktekiCizimler() - anaCizim)
            .arg(Sayi(hazir)));
}

} // namespace

// How late a bare 0.5 ms sleep wakes on this machine: the floor under every step interval above it.
void ZamanlayiciTaban()
{
    std::vector<double> gec;
    const auto son = TSaat::now() + std::chrono::seconds(3);
    while (TSaat::now() < son) {
        const auto bas = TSaat::now();
        std::this_thread::sleep_until(bas + std::chrono::microseconds(500));
        gec.push_back(Ms(TSaat::now() - bas) - 0.5);
    }
    std::sort(gec.begin(), gec.end());
    Yaz(QStringLiteral("machine: a bare 0.5 ms sleep wakes late by median %1 ms, p99.9 %2 ms, max %3 ms (n %4)")
            .arg(Sayi(gec[gec.size() / 2], 3), Sayi(gec[gec.size() * 999 / 1000], 3), Sayi(gec.back(), 3))
            .arg(gec.size()));
}

int main(int argc, char** argv)
{
    TOrtam ortam(argc, argv);
    ZamanlayiciTaban();
    TForm form(true);
    Ayar.PromptHizCarpan = 1.0;
    Ayar.PromptHizMakArtir = false;
    Ayar.PromptDongu = false;
    Ayar.PromptFareGizle = false;
    Ayar.PromptPerformansYuksek = true;
    form.SayfaliSenaryoYukle(kSayfa);
    Yaz(QStringLiteral("script: %1 pages, %2 px, layout width %3")
            .arg(form.Belge().ToplamSayfalar())
            .arg(form.Belge().BelgeYukseklik())
            .arg(form.Belge().CerceveGenislik()));
    for (double hiz : kHizlar)
        Olc(form, hiz);
    form.Kapat();
    return 0;
}
