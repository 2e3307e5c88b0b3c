#include "BelgeYukleyici.h"

#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <engine/scroll/SayfaCizici.h>
#include <shared/document/BelgeAktarim.h>
#include <shared/document/BelgeDugum.h>
#include <shared/document/BelgeGeometri.h>

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QTextDocument>
#include <QTextBlock>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

// A finished layout leaves its size notice on a zero-time timer of this thread. Moved with the document, the timer
// would be registered on the main thread only at its next turn, and laying the document out again or freeing it
// before then fails to stop it (Qt warns) and loses the notice's memory: so it runs out here.
void ZamanlayicilariBitir(QTextDocument* belge)
{
    QAbstractEventDispatcher* dagitici = QThread::currentThread()->eventDispatcher();
    const auto kalan = [&] {
        return !dagitici->registeredTimers(belge).isEmpty() ||
               !dagitici->registeredTimers(belge->documentLayout()).isEmpty();
    };
    for (int i = 0; dagitici && i < 100 && kalan(); ++i)
        dagitici->processEvents(QEventLoop::AllEvents);
}

} // namespace

TBelgeYukleyici::TBelgeYukleyici(std::function<void()> hazir) : FHazir(std::move(hazir))
{
    FIplik.reset(
        QThread::create([this] { KorumaliCalistir(QStringLiteral("Engine Exception: "), [this] { Calis(); }); }));
    FIplik->setObjectName(QStringLiteral("belge-yukle"));
    FIplik->start();
}

TBelgeYukleyici::~TBelgeYukleyici()
{
    {
        std::lock_guard<std::mutex> k(FKilit);
        FDur = true; // an import in progress stops where it is
        FIstek.reset();
    }
    FUyari.notify_all();
    FIplik->wait();
    FBirakilan.clear();
    FSonuclar.clear();
}

void TBelgeYukleyici::Yukle(TIstek istek)
{
    {
        std::lock_guard<std::mutex> k(FKilit);
        FIstek = std::move(istek);
    }
    FUyari.notify_all();
}

std::optional<TBelgeYukleyici::TSonuc> TBelgeYukleyici::SonucAl()
{
    std::vector<TSonuc> sonuclar;
    {
        std::lock_guard<std::mutex> k(FKilit);
        sonuclar.swap(FSonuclar);
    }
    if (sonuclar.empty())
        return std::nullopt;
    for (size_t i = 0; i + 1 < sonuclar.size(); ++i)
        Birak(std::move(sonuclar[i].Belge));
    return std::move(sonuclar.back());
}

void TBelgeYukleyici::Birak(std::unique_ptr<QTextDocument> belge)
{
    if (!belge)
        return;
    // Freed on the thread it lives in; giving back a large script's blocks takes a while.
    belge->moveToThread(FIplik.get());
    {
        std::lock_guard<std::mutex> k(FKilit);
        FBirakilan.push_back(std::move(belge));
    }
    FUyari.notify_all();
}

bool TBelgeYukleyici::BosBekle(int ms)
{
    std::unique_lock<std::mutex> k(FKilit);
    return FBosUyari.wait_for(k, std::chrono::milliseconds(ms), [this] { return FDur || (!FIstek && !FMesgul); });
}

std::pair<QString, int> TBelgeYukleyici::BaslikBul(QTextDocument* belge, const QString& kod)
{
    if (kod.isEmpty())
        return {QString(), -1};
    for (const TBelgeDugum& d : BelgeDugum::Tumu(belge)) {
        if (BelgeDugum::Oznitelik(belge, d, QStringLiteral("id")) != kod)
            continue;
        // Only the first element with the id counts, even when a later h1 carries it too.
        if (d.Etiket != u"h1")
            return {QString(), -1};
        return {kod, int(std::nearbyint(BelgeGeometri::DugumUst(belge, d)))};
    }
    return {QString(), -1};
}

void TBelgeYukleyici::Sayfalar(QTextDocument* belge, double yukseklik, TSonuc& sonuc)
{
    const TIstek& i = sonuc.Istek;
    double ust = i.Ust;
    if (const auto b = BaslikBul(belge, i.Kod); !b.first.isEmpty())
        ust = double(b.second) + i.Goreceli;
    const int sayfaSayisi = int(std::ceil(yukseklik / i.SayfaYukseklik));
    const int ilk = std::clamp(int(std::floor(std::max(0.0, ust) / i.SayfaYukseklik)), 0, sayfaSayisi - 1);
    const int son =
        std::clamp(int(std::floor(std::max(0.0, ust + i.AlanYukseklik) / i.SayfaYukseklik)), ilk, sayfaSayisi - 1);
    for (int s = ilk; s <= son && s >= 0; ++s) {
        if (FDur)
            return;
        QImage resim(i.Olcek.Boyut(i.Genislik), QImage::Format_ARGB32_Premultiplied);
        if (resim.isNull())
            return;
        SayfaResmiCiz(resim, belge, s, i.SayfaYukseklik, i.Genislik, i.Olcek);
        sonuc.Sayfalar.push_back({s, std::move(resim)});
    }
}

double TBelgeYukleyici::Yerlestir(QTextDocument* belge, const std::atomic<bool>& dur)
{
    QAbstractTextDocumentLayout* yer = belge->documentLayout();
    // Past the one page, positions overflow Qt's fixed point: they run beyond the page or wrap round below the
    // last one seen. Such a script is stopped there, as too tall.
    double oncekiUst = 0;
    const auto tasti = [&](const QTextBlock& b) {
        const QRectF r = yer->blockBoundingRect(b); // lays the document out down to this block
        const bool tasar = r.bottom() > BelgeGeometri::kSayfaYukseklikPx || r.top() < oncekiUst;
        oncekiUst = r.top();
        return tasar;
    };
    int sayac = 0;
    for (QTextBlock b = belge->begin(); b.isValid(); b = b.next()) {
        if (++sayac % kYerlesimAdim != 0)
            continue;
        if (dur)
            return -1;
        if (tasti(b))
            return std::numeric_limits<double>::infinity();
    }
    if (dur)
        return -1;
    if (tasti(belge->lastBlock()))
        return std::numeric_limits<double>::infinity();
    return BelgeGeometri::Yukseklik(belge);
}

void TBelgeYukleyici::Calis()
{
    for (;;) {
        std::optional<TIstek> istek;
        std::vector<std::unique_ptr<QTextDocument>> birakilan;
        {
            std::unique_lock<std::mutex> k(FKilit);
            FUyari.wait(k, [this] { return FDur || FIstek || !FBirakilan.empty(); });
            birakilan.swap(FBirakilan);
            if (!FDur && FIstek) {
                istek = std::exchange(FIstek, std::nullopt);
                FMesgul = true;
            }
        }
        // A document moved here brings its layout timers with a queued notice that registers them on this thread,
        // which runs no event loop: taken here, so freeing the document stops them where they are.
        if (!birakilan.empty())
            QCoreApplication::sendPostedEvents();
        birakilan.clear();
        {
            std::lock_guard<std::mutex> k(FKilit);
            if (FDur)
                return;
        }
        if (!istek) {
            FBosUyari.notify_all();
            continue;
        }

        TSonuc sonuc;
        sonuc.Istek = std::move(*istek);
        try {
            auto belge = std::make_unique<QTextDocument>();
            belge->setUndoRedoEnabled(false);
            BelgeGeometri::GenislikAyarla(belge.get(), sonuc.Istek.Genislik);
            BelgeAktarim::Yukle(belge.get(), sonuc.Istek.Html, sonuc.Istek.Model, false, &FDur);
            // The whole layout, here; a stretch at a time, so the owner's close need not wait for it.
            const double yukseklik = Yerlestir(belge.get(), FDur);
            if (FDur)
                return; // stopped for the close: nobody waits for the result
            // Past the one page, positions overflow Qt's fixed point and the height comes out wrong, even negative.
            if (!(yukseklik >= 0 && yukseklik <= BelgeGeometri::kSayfaYukseklikPx))
                throw THata(QStringLiteral("the script is taller than %1 px at this width and font size")
                                .arg(qint64(BelgeGeometri::kSayfaYukseklikPx)));
            Sayfalar(belge.get(), yukseklik, sonuc);
            ZamanlayicilariBitir(belge.get());
            // Finished: from now on it is the main thread's alone.
            belge->moveToThread(QCoreApplication::instance()->thread());
            sonuc.Belge = std::move(belge);
        } catch (const std::exception& e) {
            if (FDur)
                return; // stopped for the close: nobody waits for the result
            const auto* h = dynamic_cast<const THata*>(&e);
            sonuc.Hata = h ? h->Mesaj() : QString::fromLocal8Bit(e.what());
        }
        {
            std::lock_guard<std::mutex> k(FKilit);
            FSonuclar.push_back(std::move(sonuc));
            FMesgul = false;
        }
        FBosUyari.notify_all();
        if (FHazir)
            FHazir();
    }
}
