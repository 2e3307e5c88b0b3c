#pragma once

#include <QImage>

#include <atomic>
#include <vector>

class QPainter;

// The scrolling block: page pictures of the laid-out script at y = n x 8192, moved together by the block's Y.
// The position and the size are published for the scrolling thread; the pictures are main-thread only.
class TKayanBlok {
public:
    static constexpr int kSayfaYukseklik = 8192;

    double X() const { return FX.load(); }
    void SetX(double x) { FX.store(x); }
    double Y() const { return FY.load(); } // the negated document co-ordinate at the frame's top edge
    void SetY(double y) { FY.store(y); }
    double Genislik() const { return FGenislik.load(); }
    void SetGenislik(double g) { FGenislik.store(g); }
    double Yukseklik() const { return FYukseklik.load(); } // the laid-out document's height
    void SetYukseklik(double y) { FYukseklik.store(y); }
    bool Gorunur() const { return FGorunur; }
    void SetGorunur(bool g) { FGorunur = g; }

    // Index = page number; a null picture is a page without a picture.
    std::vector<QImage>& Resimler() { return FResimler; }
    const std::vector<QImage>& Resimler() const { return FResimler; }

    // Paints, in frame co-ordinates, the slices of the pictures that lie inside 0..cerceveYukseklik.
    // Returns how many pictures were drawn.
    int Ciz(QPainter& p, double cerceveYukseklik) const { return Ciz(p, cerceveYukseklik, FY.load()); }
    // The same with the block at y, for a picture of a moment between two positions.
    int Ciz(QPainter& p, double cerceveYukseklik, double y) const;
    // The same for pictures copied off the block, on any thread.
    static int SayfalariCiz(QPainter& p, const std::vector<QImage>& resimler, double x, double cerceveYukseklik,
                            double y);

private:
    std::atomic<double> FX{0};
    std::atomic<double> FY{0};
    std::atomic<double> FGenislik{0};
    std::atomic<double> FYukseklik{0};
    bool FGorunur = true;
    std::vector<QImage> FResimler;
};
