#include "KayanBlok.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Pictures made at another scale than the frame's: each visible slice scaled back to frame co-ordinates, filtered.
int OlcekliCiz(QPainter& p, const std::vector<QImage>& resimler, double x, double cerceveYukseklik, double y,
               const TSayfaOlcek& olcek)
{
    const double s = olcek.Olcek();
    int cizilen = 0;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (size_t n = 0; n < resimler.size(); ++n) {
        const QImage& resim = resimler[n];
        if (resim.isNull())
            continue;
        const double ust = y + static_cast<double>(n) * TKayanBlok::kSayfaYukseklik;
        // Whole picture rows around the visible part: a row more on each side for the filter.
        const int kaynakUst = std::max(0, int(std::floor(-ust * s)) - 1);
        const int kaynakAlt = std::min(resim.height(), int(std::ceil((cerceveYukseklik - ust) * s)) + 1);
        if (kaynakAlt <= kaynakUst)
            continue;
        const QRectF kaynak(0, kaynakUst, resim.width(), kaynakAlt - kaynakUst);
        p.drawImage(QRectF(x - olcek.Kaydir / s, ust + kaynakUst / s, resim.width() / s, kaynak.height() / s), resim,
                    kaynak);
        ++cizilen;
    }
    p.restore();
    return cizilen;
}

} // namespace

int TKayanBlok::Ciz(QPainter& p, double cerceveYukseklik, double y) const
{
    if (!FGorunur)
        return 0;
    return SayfalariCiz(p, FResimler, FX.load(), cerceveYukseklik, y, FOlcek);
}

int TKayanBlok::SayfalariCiz(QPainter& p, const std::vector<QImage>& resimler, double x, double cerceveYukseklik,
                             double y, const TSayfaOlcek& olcek)
{
    if (!olcek.Birebir())
        return OlcekliCiz(p, resimler, x, cerceveYukseklik, y, olcek);
    int cizilen = 0;
    for (size_t n = 0; n < resimler.size(); ++n) {
        const QImage& resim = resimler[n];
        if (resim.isNull())
            continue;
        const double ust = y + static_cast<double>(n) * kSayfaYukseklik;
        const double kaynakUst = std::max(0.0, -ust);
        const double kaynakAlt = std::min<double>(resim.height(), cerceveYukseklik - ust);
        if (kaynakAlt <= kaynakUst)
            continue;
        // Only the visible slice is handed to the painter: a page is far taller than the frame.
        const QRectF kaynak(0, kaynakUst, resim.width(), kaynakAlt - kaynakUst);
        p.drawImage(QRectF(x, ust + kaynakUst, resim.width(), kaynak.height()), resim, kaynak);
        ++cizilen;
    }
    return cizilen;
}
