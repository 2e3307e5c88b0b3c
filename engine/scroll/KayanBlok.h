#pragma once

#include <QImage>
#include <QSize>

#include <atomic>
#include <cmath>
#include <vector>

class QPainter;

// The resolution the page pictures are made at. 1:1 (8192 rows a page) is the output frame's own; on a window
// that shows the frame at nearly its own size they are made at the window's scale instead, so the window copies
// them without scaling: Satir rows a page (the scale is Satir / 8192, the same across), and the picture's content
// moved right by Kaydir px (0 <= Kaydir < 1) so that its columns fall on the window's whole pixels.
struct TSayfaOlcek {
    int Satir = 8192;
    double Kaydir = 0;

    double Olcek() const { return double(Satir) / 8192.0; }
    bool Birebir() const { return Satir == 8192 && Kaydir == 0; }
    QSize Boyut(int genislik) const { return QSize(int(std::ceil(double(genislik) * Olcek() + Kaydir - 1e-9)), Satir); }
    bool operator==(const TSayfaOlcek&) const = default;
};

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
    // The resolution of the pictures held; set with them by the document (main thread).
    const TSayfaOlcek& SayfaOlcek() const { return FOlcek; }
    void SetSayfaOlcek(const TSayfaOlcek& o) { FOlcek = o; }

    // Paints, in frame co-ordinates, the slices of the pictures that lie inside 0..cerceveYukseklik.
    // Returns how many pictures were drawn.
    int Ciz(QPainter& p, double cerceveYukseklik) const { return Ciz(p, cerceveYukseklik, FY.load()); }
    // The same with the block at y, for a picture of a moment between two positions.
    int Ciz(QPainter& p, double cerceveYukseklik, double y) const;
    // The same for pictures copied off the block, on any thread.
    static int SayfalariCiz(QPainter& p, const std::vector<QImage>& resimler, double x, double cerceveYukseklik,
                            double y, const TSayfaOlcek& olcek = {});

private:
    std::atomic<double> FX{0};
    std::atomic<double> FY{0};
    std::atomic<double> FGenislik{0};
    std::atomic<double> FYukseklik{0};
    bool FGorunur = true;
    std::vector<QImage> FResimler;
    TSayfaOlcek FOlcek;
};
