#pragma once

#include <engine/scroll/KayanBlok.h>
#include <shared/document/StilModel.h>

#include <QImage>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QTextDocument;
class QThread;

// Paints one page picture of a laid-out script: transparent below the script's end, the page's slice of the
// script above it, at the resolution olcek gives (the picture is olcek.Boyut(genislik)). Shared by the main thread
// and the worker, so both make the same picture.
void SayfaResmiCiz(QImage& resim, QTextDocument* belge, int sayfa, int sayfaYukseklik, int genislik,
                   const TSayfaOlcek& olcek = {});

// Renders page pictures ahead of need on its own thread ("sayfa-ciz"), from its own copy of the script laid out
// at the same width. It never touches main-thread state: results wait in a list until the main thread takes
// them, and the owner is told from the worker that one is ready.
class TSayfaCizici {
public:
    // What the worker's copy is made from; a new generation for every import or width change.
    struct TTanim {
        QString Html;
        TStilModel Model;
        int Genislik = 1;
        quint64 Nesil = 0;
        TSayfaOlcek Olcek;
    };
    struct TSonuc {
        int Sayfa = -1;
        quint64 Nesil = 0;
        QImage Resim; // null when the picture could not be made
    };

    // hazir runs on the worker after each result (the owner posts itself a hand-over from it).
    TSayfaCizici(int sayfaYukseklik, std::function<void()> hazir);
    ~TSayfaCizici(); // drops what is queued and joins; a running import or page finishes first
    TSayfaCizici(const TSayfaCizici&) = delete;
    TSayfaCizici& operator=(const TSayfaCizici&) = delete;

    // Queues a page; tampon (may be null) is memory to paint into. Requests of older generations are dropped.
    void Iste(const std::shared_ptr<const TTanim>& tanim, int sayfa, QImage tampon);
    // Drops the queued requests of pages not in [bas, son] except haric; a page being made is finished.
    void AralikDisiVazgec(int bas, int son, int haric);
    std::vector<TSonuc> SonuclariAl();
    // A picture nobody needs: freed on the worker, so the main thread does not pay for giving back its memory.
    void Birak(QImage resim);
    // Until nothing is queued or being made and every result is in the list; false when ms passed first.
    bool BosBekle(int ms);
    int IstekteTampon() const; // pictures queued, being made or waiting to be taken

private:
    struct TIstek {
        std::shared_ptr<const TTanim> Tanim;
        int Sayfa = -1;
        QImage Tampon;
    };

    void Calis();
    bool BelgeHazirla(const TTanim& tanim); // false: stopped for the close before the copy was laid out

    const int FSayfaYukseklik;
    std::function<void()> FHazir;
    mutable std::mutex FKilit;
    std::condition_variable FUyari;
    std::condition_variable FBosUyari;
    std::deque<TIstek> FIstekler;
    std::vector<TSonuc> FSonuclar;
    std::vector<QImage> FBirakilan;
    bool FMesgul = false;
    std::atomic<bool> FDur{false};         // set under FKilit; the import and the layout look at it without the lock
    std::unique_ptr<QTextDocument> FBelge; // worker only
    quint64 FBelgeNesil = 0;               // worker only
    // A QThread, so the document's layout may start its timers there (they never fire: no event loop runs).
    std::unique_ptr<QThread> FIplik;
};
