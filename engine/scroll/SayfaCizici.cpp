/*
 * Renders page pictures of a script on a worker thread, and also provides the paint routine that
 * the main thread uses, so both produce the same picture. Callers queue requests with Iste under
 * FKilit. The worker in Calis takes them one at a time, lays out its own QTextDocument copy only
 * when a request's generation differs from the cached one, paints into the supplied buffer or a
 * new one, appends a result and calls the ready callback. Buffers nobody needs are parked in
 * FBirakilan and freed on the worker, outside the lock. FDur stops both the wait and a long
 * import, and BosBekle waits on FBosUyari for an empty queue with FMesgul false.
 */
#include "SayfaCizici.h"

#include <engine/scroll/BelgeYukleyici.h>
#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/document/BelgeAktarim.h>
#include <shared/document/BelgeGeometri.h>

#include <QPainter>
#include <QTextDocument>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <chrono>

void SayfaResmiCiz(QImage& resim, QTextDocument* belge, int sayfa, int sayfaYukseklik, int genislik,
                   const TSayfaOlcek& olcek)
{
    QPainter ressam;
    if (!ressam.begin(&resim))
        throw THata(QStringLiteral("Image Make Error!"));
    // Transparent below the script's end, so the frame's background shows through there.
    ressam.setCompositionMode(QPainter::CompositionMode_Source);
    ressam.fillRect(resim.rect(), Qt::transparent);
    ressam.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const double ust = double(sayfa) * sayfaYukseklik;
    // Clips the last page to what is left of the script: with a script 20000 high, page 2 starts
    // at 16384 and paints 3616 rows. A page past the end gets yukseklik <= 0 and stays fully
    // transparent.
    const double yukseklik = std::min<double>(sayfaYukseklik, BelgeGeometri::Yukseklik(belge) - ust);
    if (yukseklik > 0) {
        if (!olcek.Birebir()) {
            ressam.translate(olcek.Kaydir, 0);
            // The vertical factor is Satir / sayfaYukseklik, so the whole page maps onto exactly
            // Satir picture rows.
            ressam.scale(olcek.Olcek(), double(olcek.Satir) / sayfaYukseklik);
        }
        ressam.translate(0, -ust);
        QRectF alan(0, ust, genislik, yukseklik);
        if (!olcek.Birebir()) {
            // The page's colour fills the picture columns its edges cross: painted without smoothing, a column
            // crossed short of its middle would stay empty, and the outputs, resampled from these columns, show
            // it as a dark column at the page's edge.
            const double s = olcek.Olcek();
            alan.setLeft(-olcek.Kaydir / s);
            // Example with Kaydir 0.5, genislik 1000 and s 0.5: the right edge is (ceil(500.5) -
            // 0.5) / 0.5 = 1001 and the left edge is -1. The fill therefore reaches both partly
            // crossed columns.
            alan.setRight((std::ceil(olcek.Kaydir + genislik * s - 1e-9) - olcek.Kaydir) / s);
        }
        BelgeGeometri::Ciz(ressam, belge, alan);
    }
    ressam.end();
}

TSayfaCizici::TSayfaCizici(int sayfaYukseklik, std::function<void()> hazir)
    : FSayfaYukseklik(sayfaYukseklik), FHazir(std::move(hazir))
{
    FIplik.reset(QThread::create([this] {
        KorumaliCalistir(QStringLiteral("Pages Error: "), [this] { Calis(); });
        // The copy was created on the worker, so it is also destroyed on the worker.
        FBelge.reset(); // the copy belongs to this thread
    }));
    FIplik->setObjectName(QStringLiteral("sayfa-ciz"));
    FIplik->start();
}

TSayfaCizici::~TSayfaCizici()
{
    {
        std::lock_guard<std::mutex> k(FKilit);
        FDur = true;
        FIstekler.clear();
    }
    FUyari.notify_all();
    // The queue was emptied first, so the join waits at most for the page or import in progress.
    // FDur lets BelgeHazirla give up early.
    FIplik->wait();
    FSonuclar.clear();
    FBirakilan.clear();
}

void TSayfaCizici::Iste(const std::shared_ptr<const TTanim>& tanim, int sayfa, QImage tampon)
{
    {
        std::lock_guard<std::mutex> k(FKilit);
        // Whatever waits for an older script is of no use any more; its memory goes with it.
        for (auto i = FIstekler.begin(); i != FIstekler.end();) {
            // Requests of the current generation keep their order. The buffers of older requests
            // are parked for the worker to free.
            if (i->Tanim->Nesil != tanim->Nesil) {
                FBirakilan.push_back(std::move(i->Tampon));
                i = FIstekler.erase(i);
            } else {
                ++i;
            }
        }
        FIstekler.push_back({tanim, sayfa, std::move(tampon)});
    }
    FUyari.notify_all();
}

void TSayfaCizici::AralikDisiVazgec(int bas, int son, int haric)
{
    {
        std::lock_guard<std::mutex> k(FKilit);
        for (auto i = FIstekler.begin(); i != FIstekler.end();) {
            // haric is kept even when it lies outside the range: with bas 3, son 5 and haric 9,
            // page 9 stays queued.
            if ((i->Sayfa < bas || i->Sayfa > son) && i->Sayfa != haric) {
                FBirakilan.push_back(std::move(i->Tampon));
                FSonuclar.push_back({i->Sayfa, i->Tanim->Nesil, {}}); // tells the owner it is no longer asked
                i = FIstekler.erase(i);
            } else {
                ++i;
            }
        }
    }
    FUyari.notify_all();
}

std::vector<TSayfaCizici::TSonuc> TSayfaCizici::SonuclariAl()
{
    std::lock_guard<std::mutex> k(FKilit);
    // Takes every result and leaves the list empty in one locked step.
    return std::exchange(FSonuclar, {});
}

void TSayfaCizici::Birak(QImage resim)
{
    if (resim.isNull())
        return;
    {
        std::lock_guard<std::mutex> k(FKilit);
        FBirakilan.push_back(std::move(resim));
    }
    FUyari.notify_all();
}

bool TSayfaCizici::BosBekle(int ms)
{
    std::unique_lock<std::mutex> k(FKilit);
    // Also returns true once stopping, so a waiter is not held through the close.
    return FBosUyari.wait_for(k, std::chrono::milliseconds(ms),
                              [this] { return FDur || (FIstekler.empty() && !FMesgul); });
}

int TSayfaCizici::IstekteTampon() const
{
    std::lock_guard<std::mutex> k(FKilit);
    // A page being made counts as one buffer even if its request brought none, because the worker
    // then allocates one.
    int n = FMesgul ? 1 : 0;
    for (const TIstek& i : FIstekler)
        n += i.Tampon.isNull() ? 0 : 1;
    for (const TSonuc& s : FSonuclar)
        n += s.Resim.isNull() ? 0 : 1;
    return n;
}

bool TSayfaCizici::BelgeHazirla(const TTanim& tanim)
{
    // Import and layout are paid for only when the generation changes.
    if (FBelge && FBelgeNesil == tanim.Nesil)
        return true;
    // Dropped first, so a stopped import leaves no copy behind. The next request then rebuilds it.
    FBelge.reset();
    auto belge = std::make_unique<QTextDocument>();
    belge->setUndoRedoEnabled(false);
    BelgeGeometri::GenislikAyarla(belge.get(), tanim.Genislik);
    // Both steps look at the stop flag: a long script's copy takes seconds, and the close does not wait for it.
    BelgeAktarim::Yukle(belge.get(), tanim.Html, tanim.Model, false, &FDur);
    TBelgeYukleyici::Yerlestir(belge.get(), FDur);
    if (FDur)
        return false;
    FBelge = std::move(belge);
    FBelgeNesil = tanim.Nesil;
    return true;
}

void TSayfaCizici::Calis()
{
    for (;;) {
        TIstek istek;
        std::vector<QImage> birakilan;
        {
            std::unique_lock<std::mutex> k(FKilit);
            // A wake with only releases queued leaves istek empty. The pass then just frees memory
            // and signals the idle waiters.
            FUyari.wait(k, [this] { return FDur || !FIstekler.empty() || !FBirakilan.empty(); });
            birakilan.swap(FBirakilan);
            if (FDur)
                return;
            if (!FIstekler.empty()) {
                istek = std::move(FIstekler.front());
                FIstekler.pop_front();
                // FMesgul is set in the same locked step as the pop, so BosBekle can never see an
                // empty queue while a page is still being made.
                FMesgul = true;
            }
        }
        birakilan.clear(); // outside the lock: giving back 63 MB takes a while
        if (!istek.Tanim) {
            FBosUyari.notify_all();
            continue;
        }

        // A failed page still sends a result, with a null picture, so the owner learns the request
        // is over.
        TSonuc sonuc{istek.Sayfa, istek.Tanim->Nesil, {}};
        try {
            if (!BelgeHazirla(*istek.Tanim))
                return;
            const QSize boyut = istek.Tanim->Olcek.Boyut(istek.Tanim->Genislik);
            QImage resim = std::move(istek.Tampon);
            // A buffer is reused only when its size and format match exactly.
            if (resim.size() != boyut || resim.format() != QImage::Format_ARGB32_Premultiplied)
                resim = QImage(boyut, QImage::Format_ARGB32_Premultiplied);
            if (resim.isNull())
                throw THata(QStringLiteral("no memory for a %1 x %2 picture").arg(boyut.width()).arg(boyut.height()));
            SayfaResmiCiz(resim, FBelge.get(), istek.Sayfa, FSayfaYukseklik, istek.Tanim->Genislik, istek.Tanim->Olcek);
            sonuc.Resim = std::move(resim);
        } catch (const std::exception& e) {
            if (FDur)
                return; // stopped for the close: nobody waits for the picture
            const auto* h = dynamic_cast<const THata*>(&e);
            KorumaHataYaz(QStringLiteral("Page Create Error: ") + (h ? h->Mesaj() : QString::fromLocal8Bit(e.what())));
        }
        {
            std::lock_guard<std::mutex> k(FKilit);
            FSonuclar.push_back(std::move(sonuc));
            // The result is listed and FMesgul is cleared under one lock, so a BosBekle that wakes
            // finds the result already taken in.
            FMesgul = false;
        }
        FBosUyari.notify_all();
        if (FHazir)
            FHazir();
    }
}
