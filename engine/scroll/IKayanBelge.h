#pragma once

#include <functional>
#include <memory>

class TKayanBlok;
struct TSayfaOlcek;

// What the engine form asks of the scrolling document: layout width, re-layout and the pictures around the
// visible range. Main thread only.
class IKayanBelge {
public:
    virtual ~IKayanBelge() = default;
    virtual void CerceveHazirla(int genislik) = 0;
    virtual void DoBelgeDegisti() = 0;
    // The visible document range; sayfaDegisti: the active page range changed (or there are no pages).
    virtual void SetGorunenAlan(double y1, double y2, bool& sayfaDegisti) = 0;
    virtual void AktifResimleriOlustur(bool yenidenOlustur) = 0;
    virtual void AktifOlmayanResimleriSil() = 0;
    // The resolution of the page pictures; a change makes the pictures in range again at once, unless yenidenCiz
    // is off (a re-layout follows). A document that cannot keeps its pictures 1:1.
    virtual void SayfaOlcekAyarla(const TSayfaOlcek& olcek, bool yenidenCiz)
    {
        (void)olcek;
        (void)yenidenCiz;
    }
};

// What the form gives the scrolling document it shows.
struct TKayanBelgeOrtam {
    TKayanBlok& Blok;
    std::function<double()> AlanYukseklik; // the picture area the block moves in: the output frame's height
    std::function<void()> Yenile;          // a page picture changed: repaint
    std::function<bool()> Sonlaniyor;      // the program is closing: render nothing more
};

// The engine's scrolling document.
std::unique_ptr<IKayanBelge> KayanBelgeOlustur(const TKayanBelgeOrtam& ortam);
