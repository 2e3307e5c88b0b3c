#include "KaydirKanal.h"

#include <engine/output/CikisGeometri.h>
#include <shared/core/Koruma.h>
#include <shared/core/Sayac.h>
#include <shared/text/GenelYardimci.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// Slack between passes that moved nothing, so an idle counter does not spin a core.
constexpr auto kBosTurBekleme = std::chrono::milliseconds(1);
// Without high performance each applied step is followed by this pause (kept off the main thread).
constexpr auto kAdimBekleme = std::chrono::milliseconds(1);
// With high performance the steps are paced this close, several to every displayed frame: the window paints the
// run where it stands at the paint's moment, so finer steps would only keep both threads busy.
constexpr auto kYuksekAdimAralik = std::chrono::milliseconds(2);
// With no output fed only the window follows the steps, and it paints the run where it stands: half a frame apart.
constexpr auto kEkranAdimAralik = std::chrono::milliseconds(8);

} // namespace

TKaydirKanal::TKaydirKanal(IKaydirHedef& hedef, const ISayac& sayac) : FHedef(hedef), FSayac(sayac) {}

TKaydirKanal::~TKaydirKanal()
{
    FIsci.Durdur();
}

void TKaydirKanal::Baslat()
{
    if (FIsci.Calisiyor())
        return;
    FIsci.Baslat([this] { KorumaliCalistir(QStringLiteral("Scroll Exception: "), [this] { Kos(); }); });
}

bool TKaydirKanal::AnaIpliktenCalistir(const std::function<void()>& adim)
{
    return FIsci.Devri().Calistir(FIsci.Sahip(), adim);
}

bool TKaydirKanal::AdimCalistir(const std::function<void()>& adim)
{
    try {
        return AnaIpliktenCalistir(adim);
    } catch (const std::exception& e) {
        KorumaHataYaz(QStringLiteral("Scroll Exception: ") + QString::fromLocal8Bit(e.what()));
        return true;
    }
}

void TKaydirKanal::Kos()
{
    if (FHedef.Kaydir_Sonlaniyor())
        return;
    const qint64 zamanOnceki = FSayac.Tik();
    if (!AnaIpliktenCalistir([this] {
            FAktifKonum = static_cast<double>(YuvarlaCift(FHedef.Kaydir_BlokY()));
            FHedef.Kaydir_Basladi();
        }))
        return;
    Calis(zamanOnceki);
}

void TKaydirKanal::Calis(qint64 zamanOnceki)
{
    for (;;) {
        if (FHedef.Kaydir_Sonlaniyor())
            return;
        const double hiz = FHedef.Kaydir_Hiz();
        if (FIsci.DurMu() || hiz == 0 || !FHedef.Kaydir_Aktif()) {
            // The end of the run must come whatever the last pictures did, or the run would stay active.
            if (AdimCalistir([this] { FHedef.Kaydir_Durdu(); }))
                AnaIpliktenCalistir([this] { FHedef.Kaydir_Bitti(this); });
            return;
        }
        const TKaydirAyar ayar = FHedef.Kaydir_Ayar();
        const auto adimBas = std::chrono::steady_clock::now();
        const qint64 zaman = FSayac.Tik();
        const double fark = KaydirmaFark(hiz, zaman - zamanOnceki, ayar.HizCarpan, ayar.HizMakArtir);

        const double y = FHedef.Kaydir_BlokY();
        const double blokYuk = FHedef.Kaydir_BlokYukseklik();
        const double cerceveYuk = FHedef.Kaydir_CerceveYukseklik();
        const bool ileriSon = hiz > 0 && y < -(blokYuk + 90.0);
        const bool geriSon = hiz < 0 && y > cerceveYuk + 90.0;
        if (ileriSon || geriSon) {
            // Going backwards the script comes in again from the top; the position below the frame would meet
            // this same end test at once.
            const double yeni = !ayar.Dongu ? 0.0 : (ileriSon ? cerceveYuk + 100.0 : -blokYuk - 100.0);
            if (!AdimCalistir([this, yeni] { FHedef.Kaydir_Sar(yeni); }))
                return;
            if (!ayar.Dongu) {
                AnaIpliktenCalistir([this] { FHedef.Kaydir_Bitti(this); });
                return;
            }
            continue;
        }

        if (fark == 0) {
            std::this_thread::sleep_for(kBosTurBekleme);
            continue;
        }
        bool uygulandi = false;
        qint64 uygulanan = zaman;
        try {
            if (!AnaIpliktenCalistir([&] {
                    // Measured again here: the wait for the main thread belongs to the interval this step covers,
                    // so the position shown is the one for the moment it is applied.
                    uygulanan = std::max(zaman, FSayac.Tik());
                    const double adim = KaydirmaFark(hiz, uygulanan - zamanOnceki, ayar.HizCarpan, ayar.HizMakArtir);
                    const double konum = FHedef.Kaydir_BlokY() - adim;
                    if (konum != FAktifKonum) {
                        FAktifKonum = konum;
                        FHedef.Kaydir_Adim(konum);
                    }
                    uygulandi = true;
                }))
                return;
        } catch (const std::exception& e) {
            // The next step covers this interval too.
            KorumaHataYaz(QStringLiteral("Scroll Exception: ") + QString::fromLocal8Bit(e.what()));
        }
        if (uygulandi) {
            zamanOnceki = uygulanan;
            if (!ayar.PerformansYuksek)
                std::this_thread::sleep_for(kAdimBekleme);
            else
                std::this_thread::sleep_until(adimBas + (ayar.CikisBesleniyor ? kYuksekAdimAralik : kEkranAdimAralik));
        } else {
            std::this_thread::sleep_for(kBosTurBekleme);
        }
    }
}
