#include "BelgeYukleyici.h"

#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/document/BelgeAktarim.h>
#include <shared/document/BelgeGeometri.h>

#include <QCoreApplication>
#include <QTextDocument>
#include <QThread>

#include <chrono>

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
        FDur = true;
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

        TSonuc sonuc{std::move(*istek), nullptr, {}};
        try {
            auto belge = std::make_unique<QTextDocument>();
            belge->setUndoRedoEnabled(false);
            BelgeGeometri::GenislikAyarla(belge.get(), sonuc.Istek.Genislik);
            BelgeAktarim::Yukle(belge.get(), sonuc.Istek.Html, sonuc.Istek.Model);
            BelgeGeometri::Yukseklik(belge.get()); // the whole layout, here rather than on the main thread
            // Finished: from now on it is the main thread's alone.
            belge->moveToThread(QCoreApplication::instance()->thread());
            sonuc.Belge = std::move(belge);
        } catch (const std::exception& e) {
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
