#pragma once

#include <engine/output/CikisGeometri.h>
#include <engine/scroll/KayanBlok.h>
#include <shared/thread/Isci.h>

#include <QImage>
#include <QSize>
#include <QString>

#include <array>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

class QPainter;

// What one output picture shows, copied from the form so that another thread can paint it: the page pictures
// are shared, not copied.
struct TKareDurum {
    QSize Cerceve;
    quint32 ZeminRenk = 0xFF000000;
    bool Ayna = false; // the engine screen's own mirror; the outputs mirror on their own
    bool BlokGorunur = true;
    double BlokX = 0;
    double BlokY = 0;
    std::vector<QImage> Sayfalar; // index = page number, null where a page has no picture
    TSayfaOlcek SayfaOlcek;       // their resolution
    bool BarGorunur = false;
    std::array<TGradyanDurak, 6> BarGradyan{};
    bool OkGorunur = false;
    bool OkSolaBakar = false;
    double OkX = 0;
    double OkY = 0;
    quint32 OkRenk = kOkVarsayilanRenk;
    QImage BosEkran;          // null unless the blank screen is shown
    bool SpotGorunur = false; // and its text
    QString SpotYazi;
};

// Paints the output frame's picture into a painter set to frame co-ordinates.
void KareCiz(QPainter& p, const TKareDurum& d, bool zeminDahil);
// True when KareCiz into a fresh painter on a premultiplied picture of that size writes every pixel itself (the
// pages resampled straight into it), so the picture needs no clearing first.
bool KareHerPikseliYazar(const TKareDurum& d, QSize boyut);

// Where page pictures made at a window's scale land in that window: whole columns, rows at any sub-pixel place.
struct TSayfaKopya {
    const std::vector<QImage>* Sayfalar = nullptr;
    int Satir = 8192;  // rows a page picture holds; page n starts at row n x Satir of the block
    double UstY = 0;   // the block's top edge in the window, unflipped
    int SutunIlk = 0;  // the window column of the pictures' column 0
    bool Ayna = false; // the columns run leftwards from SutunIlk
    bool Ters = false; // the rows are counted up from PencereYukseklik
    int PencereYukseklik = 0;
    QRgb Zemin = 0xFF000000; // opaque; fills every pixel the pictures leave free
};

// Writes the window pixels of alan (window co-ordinates) into hedef, whose pixel (0, 0) is the window's hedefKonum:
// each pixel the background with the pictures over it, a row between two picture rows blended from both (the
// sub-pixel place is kept, nothing is scaled). Every pixel of alan is written once, so nothing needs filling first.
void SayfalariKopyala(QImage& hedef, QPoint hedefKonum, const QRect& alan, const TSayfaKopya& k);

// A few pictures of one output painted over and over, so that no frame asks the allocator for megabytes anew:
// a picture is painted again once nobody else (the sender, the card, the main thread) holds it any more.
class TKareHavuz {
public:
    // Cleared to transparent unless temizle is off; paint into it through this reference, then hand out copies.
    QImage& Al(QSize boyut, bool temizle = true);

private:
    std::array<QImage, 3> FResimler; // one painted, one waiting, one going out
    size_t FSiradaki = 0;
};

// One named worker thread that runs the output pictures' work off the main thread. A job handed over while
// another waits replaces it: an output wants the newest picture, never a queue of old ones.
class TKareIsci {
public:
    explicit TKareIsci(const char* ad);
    ~TKareIsci(); // the job in progress ends, a waiting one is dropped, then the thread is joined

    void Ver(std::function<void()> is);
    bool Bos() const; // no job waits and none runs
    void Bekle();     // until Bos()

private:
    void Dongu();

    mutable std::mutex FKilit;
    std::condition_variable FKosul;
    std::condition_variable FBosKosul;
    std::function<void()> FBekleyen;
    bool FCalisiyor = false;
    bool FDur = false;
    TIsci FIsci; // last, so it is joined before the rest goes
};
