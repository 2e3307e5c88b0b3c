#pragma once

#include <engine/scroll/KayanBlok.h>
#include <shared/document/StilModel.h>

#include <QImage>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class QTextDocument;
class QThread;

// Imports and lays out a new script on its own thread ("belge-yukle"), so the picture and the outputs keep
// moving while a large script loads. The finished document is handed to the main thread; the main thread gives
// back the document it replaced, and it is freed here too.
class TBelgeYukleyici {
public:
    struct TIstek {
        QString Html;
        TStilModel Model;
        int Genislik = 1;
        // Where the picture will stand once it is placed, so the pages in view are painted here too: the top edge
        // Goreceli px below the h1 with the id Kod, else at Ust; the picture area is AlanYukseklik px tall.
        QString Kod;
        int Goreceli = 0;
        double Ust = 0;
        double AlanYukseklik = 0;
        int SayfaYukseklik = 8192;
        TSayfaOlcek Olcek; // the pictures' resolution
    };
    struct TSayfa {
        int Sayfa = -1;
        QImage Resim;
    };
    struct TSonuc {
        TIstek Istek;
        std::unique_ptr<QTextDocument> Belge; // laid out, living in the main thread; null when it failed
        std::vector<TSayfa> Sayfalar;         // the pages in view, painted
        QString Hata;
    };

    // hazir runs on the worker once a result waits (the owner posts itself a hand-over from it).
    explicit TBelgeYukleyici(std::function<void()> hazir);
    ~TBelgeYukleyici(); // drops what is queued and joins; an import in progress finishes first
    TBelgeYukleyici(const TBelgeYukleyici&) = delete;
    TBelgeYukleyici& operator=(const TBelgeYukleyici&) = delete;

    void Yukle(TIstek istek); // replaces a request not yet started
    std::optional<TSonuc> SonucAl();
    // A document the main thread no longer uses: moved to the worker and freed there.
    void Birak(std::unique_ptr<QTextDocument> belge);
    // Until nothing is queued or in progress; false when ms passed first.
    bool BosBekle(int ms);

    // The first element with that id when it is an h1 (not inside another): (its id, its top); else (empty, -1).
    static std::pair<QString, int> BaslikBul(QTextDocument* belge, const QString& kod);
    // Lays the whole document out a stretch at a time and returns its height; -1 once dur holds, so a worker's
    // owner need not wait for the layout of a long script to end; infinity once it runs past the one page.
    static double Yerlestir(QTextDocument* belge, const std::atomic<bool>& dur);

private:
    static constexpr int kYerlesimAdim = 256; // blocks laid out between two looks at the stop flag

    void Calis();
    void Sayfalar(QTextDocument* belge, double yukseklik, TSonuc& sonuc);

    std::function<void()> FHazir;
    std::mutex FKilit;
    std::condition_variable FUyari;
    std::condition_variable FBosUyari;
    std::optional<TIstek> FIstek;
    std::vector<TSonuc> FSonuclar; // the newest counts; older ones are freed when it is taken
    std::vector<std::unique_ptr<QTextDocument>> FBirakilan;
    bool FMesgul = false;
    std::atomic<bool> FDur{false}; // set under FKilit; the import and the layout look at it without the lock
    std::unique_ptr<QThread> FIplik;
};
