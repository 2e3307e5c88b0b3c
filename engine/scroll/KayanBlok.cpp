#include "KayanBlok.h"

#include <QPainter>

#include <algorithm>

int TKayanBlok::Ciz(QPainter& p, double cerceveYukseklik, double y) const
{
    if (!FGorunur)
        return 0;
    return SayfalariCiz(p, FResimler, FX.load(), cerceveYukseklik, y);
}

int TKayanBlok::SayfalariCiz(QPainter& p, const std::vector<QImage>& resimler, double x, double cerceveYukseklik,
                             double y)
{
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
