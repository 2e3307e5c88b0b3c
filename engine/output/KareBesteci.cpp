#include "KareBesteci.h"

#include <engine/picture/SpotKatman.h>
#include <engine/scroll/KayanBlok.h>
#include <shared/core/Koruma.h>

#include <QLinearGradient>
#include <QPainter>
#include <QPaintEngine>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define LM_AVX2_VAR 1
#endif

namespace {

// Weights are in 128ths of a row: finer than any position a frame can show.
constexpr int kAgirlikBit = 7;
constexpr int kAgirlikTam = 1 << kAgirlikBit;

// a + (b - a) x w / 128 per channel of premultiplied pixels, then over the opaque background z.
inline QRgb Karistir(QRgb a, QRgb b, int w, QRgb z)
{
    uint c = 0;
    for (int k = 0; k < 32; k += 8) {
        const int ka = int((a >> k) & 0xFFu);
        const int kb = int((b >> k) & 0xFFu);
        c |= uint(ka + (((kb - ka) * w + kAgirlikTam / 2) >> kAgirlikBit)) << k;
    }
    const uint ters = 255u - (c >> 24);
    if (ters == 0)
        return c;
    // z x (255 - alpha) / 255, two channels at a time.
    uint zrb = (z & 0xFF00FFu) * ters + 0x800080u;
    zrb = ((zrb + ((zrb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    uint zag = ((z >> 8) & 0xFF00FFu) * ters + 0x800080u;
    zag = (zag + ((zag >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
    return c + (zrb | zag);
}

// One window row: n pixels from picture rows a and b (b weighted w of 128), read forwards or, mirrored, backwards
// from index 0.
#ifdef __SSE2__
template <bool Ayna> inline __m128i Yukle(const QRgb* p, int i)
{
    if constexpr (Ayna)
        return _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p - i - 3)), 0x1B);
    else
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
}

// Four pixels of the blend, over z16 (the background widened to 16 bits a channel) unless Opak says that all of
// them are opaque.
template <bool Opak = false> inline __m128i DortKaristir(__m128i va, __m128i vb, __m128i vw, __m128i z16)
{
    const __m128i sifir = _mm_setzero_si128();
    const __m128i yuvarla = _mm_set1_epi16(kAgirlikTam / 2);
    const __m128i yarim = _mm_set1_epi16(128);
    const __m128i ff = _mm_set1_epi16(255);
    __m128i sonuc[2];
    for (int yari = 0; yari < 2; ++yari) {
        const __m128i a16 = yari ? _mm_unpackhi_epi8(va, sifir) : _mm_unpacklo_epi8(va, sifir);
        const __m128i b16 = yari ? _mm_unpackhi_epi8(vb, sifir) : _mm_unpacklo_epi8(vb, sifir);
        const __m128i fark = _mm_mullo_epi16(_mm_sub_epi16(b16, a16), vw);
        const __m128i c = _mm_add_epi16(a16, _mm_srai_epi16(_mm_add_epi16(fark, yuvarla), kAgirlikBit));
        if constexpr (Opak) {
            sonuc[yari] = c;
            continue;
        }
        // The background under what the blend leaves uncovered: z x (255 - alpha) / 255 (nothing when opaque).
        const __m128i alfa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xFF), 0xFF);
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(z16, _mm_sub_epi16(ff, alfa)), yarim);
        t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        sonuc[yari] = _mm_add_epi16(c, t);
    }
    return _mm_packus_epi16(sonuc[0], sonuc[1]);
}
#endif

// One window row: n pixels from picture rows a and b (b weighted w of 128), read forwards or, mirrored, backwards
// from index 0.
template <bool Ayna> void SatirKaristir(QRgb* h, const QRgb* a, const QRgb* b, int n, int w, QRgb z)
{
    int i = 0;
#ifdef __SSE2__
    const __m128i vz = _mm_set1_epi32(int(z));
    const __m128i z16 = _mm_unpacklo_epi8(vz, _mm_setzero_si128());
    const __m128i vw = _mm_set1_epi16(short(w));
    const __m128i opak = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 16 <= n; i += 16) {
        __m128i va[4], vb[4];
        __m128i ayni = _mm_set1_epi32(-1);
        __m128i alfa = opak;
        for (int j = 0; j < 4; ++j) {
            va[j] = Yukle<Ayna>(a, i + 4 * j);
            vb[j] = Yukle<Ayna>(b, i + 4 * j);
            ayni = _mm_and_si128(ayni, _mm_cmpeq_epi32(va[j], vb[j]));
            alfa = _mm_and_si128(alfa, _mm_and_si128(va[j], vb[j]));
        }
        const bool opakHepsi = _mm_movemask_epi8(_mm_cmpeq_epi32(alfa, opak)) == 0xFFFF;
        // Most of a page is the same opaque colour in both rows (the page's colour, the inside of letters): a copy.
        if (opakHepsi && _mm_movemask_epi8(ayni) == 0xFFFF) {
            for (int j = 0; j < 4; ++j)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(h + i + 4 * j), va[j]);
            continue;
        }
        if (opakHepsi) {
            for (int j = 0; j < 4; ++j)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(h + i + 4 * j), DortKaristir<true>(va[j], vb[j], vw, z16));
            continue;
        }
        for (int j = 0; j < 4; ++j)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(h + i + 4 * j), DortKaristir(va[j], vb[j], vw, z16));
    }
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(h + i),
                         DortKaristir(Yukle<Ayna>(a, i), Yukle<Ayna>(b, i), vw, z16));
#endif
    for (; i < n; ++i)
        h[i] = Ayna ? Karistir(a[-i], b[-i], w, z) : Karistir(a[i], b[i], w, z);
}

#ifdef LM_AVX2_VAR
// The same row with eight pixels a step, on processors that have it (checked once at run time).
__attribute__((target("avx2"))) inline __m256i Yukle8(const QRgb* p, int i, bool ayna)
{
    if (!ayna)
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i ters = _mm256_set_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - i - 7)), ters);
}

template <bool Opak>
__attribute__((target("avx2"))) inline __m256i SekizKaristir(__m256i va, __m256i vb, __m256i vw, __m256i z16)
{
    const __m256i sifir = _mm256_setzero_si256();
    const __m256i yuvarla = _mm256_set1_epi16(kAgirlikTam / 2);
    const __m256i yarim = _mm256_set1_epi16(128);
    const __m256i ff = _mm256_set1_epi16(255);
    __m256i sonuc[2];
    for (int yari = 0; yari < 2; ++yari) {
        const __m256i a16 = yari ? _mm256_unpackhi_epi8(va, sifir) : _mm256_unpacklo_epi8(va, sifir);
        const __m256i b16 = yari ? _mm256_unpackhi_epi8(vb, sifir) : _mm256_unpacklo_epi8(vb, sifir);
        const __m256i fark = _mm256_mullo_epi16(_mm256_sub_epi16(b16, a16), vw);
        __m256i c = _mm256_add_epi16(a16, _mm256_srai_epi16(_mm256_add_epi16(fark, yuvarla), kAgirlikBit));
        if constexpr (!Opak) {
            const __m256i alfa = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(c, 0xFF), 0xFF);
            __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(z16, _mm256_sub_epi16(ff, alfa)), yarim);
            t = _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
            c = _mm256_add_epi16(c, t);
        }
        sonuc[yari] = c;
    }
    return _mm256_packus_epi16(sonuc[0], sonuc[1]);
}

// Returns how many pixels it wrote (a multiple of 32); the caller does the rest.
__attribute__((target("avx2"))) int SatirKaristir8(QRgb* h, const QRgb* a, const QRgb* b, int n, int w, QRgb z,
                                                   bool ayna)
{
    const __m256i vz = _mm256_set1_epi32(int(z));
    const __m256i z16 = _mm256_unpacklo_epi8(vz, _mm256_setzero_si256());
    const __m256i vw = _mm256_set1_epi16(short(w));
    const __m256i opak = _mm256_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        __m256i va[4], vb[4];
        __m256i ayni = _mm256_set1_epi32(-1);
        __m256i alfa = opak;
        for (int j = 0; j < 4; ++j) {
            va[j] = Yukle8(a, i + 8 * j, ayna);
            vb[j] = Yukle8(b, i + 8 * j, ayna);
            ayni = _mm256_and_si256(ayni, _mm256_cmpeq_epi32(va[j], vb[j]));
            alfa = _mm256_and_si256(alfa, _mm256_and_si256(va[j], vb[j]));
        }
        const bool opakHepsi = _mm256_movemask_epi8(_mm256_cmpeq_epi32(alfa, opak)) == -1;
        __m256i* hedef = reinterpret_cast<__m256i*>(h + i);
        if (opakHepsi && _mm256_movemask_epi8(ayni) == -1) {
            for (int j = 0; j < 4; ++j)
                _mm256_storeu_si256(hedef + j, va[j]);
        } else if (opakHepsi) {
            for (int j = 0; j < 4; ++j)
                _mm256_storeu_si256(hedef + j, SekizKaristir<true>(va[j], vb[j], vw, z16));
        } else {
            for (int j = 0; j < 4; ++j)
                _mm256_storeu_si256(hedef + j, SekizKaristir<false>(va[j], vb[j], vw, z16));
        }
    }
    return i;
}

bool Avx2Var()
{
    static const bool var = __builtin_cpu_supports("avx2");
    return var;
}
#endif

template <bool Ayna> void SatirYaz(QRgb* h, const QRgb* a, const QRgb* b, int n, int w, QRgb z)
{
    int i = 0;
#ifdef LM_AVX2_VAR
    if (Avx2Var())
        i = SatirKaristir8(h, a, b, n, w, z, Ayna);
#endif
    SatirKaristir<Ayna>(h + i, Ayna ? a - i : a + i, Ayna ? b - i : b + i, n - i, w, z);
}

// A run of a few pixels, as SatirYaz writes it from columns a and a + 1, without its set-up for long rows: at the
// smaller scales the runs are 4 to 10 pixels long.
inline void KisaParcaYaz(QRgb* h, const QRgb* a, int n, int w, QRgb z)
{
    int i = 0;
#ifdef __SSE2__
    const __m128i z16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(z)), _mm_setzero_si128());
    const __m128i vw = _mm_set1_epi16(short(w));
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(h + i),
                         DortKaristir(Yukle<false>(a, i), Yukle<false>(a + 1, i), vw, z16));
#endif
    for (; i < n; ++i)
        h[i] = Karistir(a[i], a[i + 1], w, z);
}

const QRgb* BosSatir(int genislik)
{
    static const std::vector<QRgb> sifir(16384, 0);
    return genislik <= int(sifir.size()) ? sifir.data() : nullptr;
}

// The output frame from pictures made at another scale, written straight into a frame-sized picture: each frame row
// is the blend of its two picture rows, then each run of pixels the blend of two neighbouring columns with the
// weight of one of its pixels, over z. Every pixel is written.
void SayfalariOlcekle(QImage& hedef, const std::vector<QImage>& sayfalar, const TSayfaOlcek& o, double blokX,
                      double blokY, QRgb z)
{
    constexpr int kParca = 32;
    constexpr int kPay = kParca + 8; // zero columns on both sides of the row, so a run may start or end outside it
    const double s = o.Olcek();
    int genislik = 0;
    for (const QImage& r : sayfalar)
        genislik = std::max(genislik, r.isNull() ? 0 : r.width());
    const QRgb* bos = BosSatir(genislik);
    std::vector<QRgb> satir(size_t(genislik + 2 * kPay), 0);
    QRgb* ara = satir.data() + kPay;
    const auto kaynak = [&](qint64 g) -> const QRgb* {
        if (g < 0 || o.Satir <= 0)
            return nullptr;
        const size_t n = size_t(g / o.Satir);
        if (n >= sayfalar.size() || sayfalar[n].isNull() || sayfalar[n].width() != genislik)
            return nullptr;
        const int y = int(g % o.Satir);
        return y < sayfalar[n].height() ? reinterpret_cast<const QRgb*>(sayfalar[n].constScanLine(y)) : nullptr;
    };
    const int w = hedef.width();
    // A run's pixels step 1 px through the pictures where they should step s, so a run is read exactly at one of its
    // pixels only: runs short enough that none reads more than a tenth of a pixel from its place, and on both sides
    // of the block's left edge and at the frame's right edge half runs read exactly at that edge, so the page's
    // colour reaches its edge and stops there.
    const int parca = std::clamp(int(0.2 / std::max(std::abs(1.0 - s), 1e-6)), 4, kParca);
    const int kenar = parca / 2;
    // Where each run reads and with which weight: the same for every row.
    struct TParca {
        int Bas, Adet, Kaynak, Agirlik;
        bool Bos;
    };
    std::vector<TParca> parcalar;
    const int sol = std::clamp(int(std::ceil(blokX - 1e-9)), 0, w); // the block's first whole column
    // capa: the pixel of the run read at its own place. Frame pixel c has its centre at c + 0.5, picture column j
    // at j + 0.5.
    const auto ekle = [&](int c, int n, double capa) {
        double px = (c + capa + 0.5 - blokX) * s + o.Kaydir - 0.5 - capa;
        // The block's first whole column lies inside the page, yet below scale 1 its centre falls up to
        // (1 - s) / 2 px left of the picture's first column: it takes that column, not a blend with what is left.
        if (c == sol && capa == 0 && px < 0 && px > -0.5)
            px = 0;
        int i0 = int(std::floor(px));
        int f = int(std::lround((px - i0) * kAgirlikTam));
        if (f >= kAgirlikTam) {
            ++i0;
            f = 0;
        }
        // Runs beside the pictures read only the zero columns around the row, or nothing at all.
        parcalar.push_back({c, n, i0, f, i0 + n < 0 || i0 >= genislik});
    };
    // Runs over [c, son): a half run read at its first pixel when bastan, then whole ones read at their middle, and a
    // half run read at its last pixel.
    const auto aralik = [&](int c, int son, bool bastan) {
        if (bastan && c < son) {
            const int n = std::min(kenar, son - c);
            ekle(c, n, 0);
            c += n;
        }
        while (son - c > kenar) {
            const int n = std::min(parca, son - c - kenar);
            ekle(c, n, (n - 1) / 2.0);
            c += n;
        }
        if (c < son)
            ekle(c, son - c, son - c - 1);
    };
    aralik(0, sol, false);
    aralik(sol, w, true);
    for (int r = 0; r < hedef.height(); ++r) {
        QRgb* h = reinterpret_cast<QRgb*>(hedef.scanLine(r));
        const double q = (r + 0.5 - blokY) * s - 0.5;
        qint64 g0 = qint64(std::floor(q));
        int ag = int(std::lround((q - double(g0)) * kAgirlikTam));
        if (ag >= kAgirlikTam) {
            ++g0;
            ag = 0;
        }
        const QRgb* a = kaynak(g0);
        const QRgb* b = ag ? kaynak(g0 + 1) : nullptr;
        if ((!a && !b) || !bos || genislik == 0) {
            std::fill(h, h + w, z);
            continue;
        }
        SatirYaz<false>(ara, a ? a : bos, b ? b : bos, genislik, ag, 0);
        for (const TParca& k : parcalar) {
            if (k.Bos)
                std::fill(h + k.Bas, h + k.Bas + k.Adet, z);
            else if (k.Adet >= 16)
                SatirYaz<false>(h + k.Bas, ara + k.Kaynak, ara + k.Kaynak + 1, k.Adet, k.Agirlik, z);
            else
                KisaParcaYaz(h + k.Bas, ara + k.Kaynak, k.Adet, k.Agirlik, z);
        }
    }
}

} // namespace

namespace {

// The frame-sized premultiplied picture the painter writes to unscaled, when it is one.
QImage* CerceveResmi(QPainter& p, const TKareDurum& d)
{
    QPaintEngine* motor = p.paintEngine();
    if (!motor || motor->type() != QPaintEngine::Raster || !motor->paintDevice() ||
        motor->paintDevice()->devType() != QInternal::Image || !p.deviceTransform().isIdentity() || p.hasClipping())
        return nullptr;
    auto* resim = static_cast<QImage*>(motor->paintDevice());
    if (resim->size() != d.Cerceve || resim->format() != QImage::Format_ARGB32_Premultiplied ||
        resim->devicePixelRatio() != 1)
        return nullptr;
    return resim;
}

} // namespace

void KareCiz(QPainter& p, const TKareDurum& d, bool zeminDahil)
{
    const double fw = d.Cerceve.width();
    const double fh = d.Cerceve.height();
    // Pictures at another scale than the frame's, into a picture of the frame's size: resampled here rather than
    // by the painter's general filter, several times cheaper.
    QImage* dogrudan = KareHerPikseliYazar(d, d.Cerceve) ? CerceveResmi(p, d) : nullptr;
    if (dogrudan)
        SayfalariOlcekle(*dogrudan, d.Sayfalar, d.SayfaOlcek, d.BlokX, d.BlokY,
                         zeminDahil ? qPremultiply(d.ZeminRenk) : 0u);
    p.save();
    p.setClipRect(QRectF(0, 0, fw, fh), Qt::IntersectClip);
    if (zeminDahil && !dogrudan)
        p.fillRect(QRectF(0, 0, fw, fh), QColor::fromRgba(d.ZeminRenk));
    if (d.Ayna) {
        p.translate(fw, 0);
        p.scale(-1, 1);
    }
    if (d.BlokGorunur && !dogrudan)
        TKayanBlok::SayfalariCiz(p, d.Sayfalar, d.BlokX, fh, d.BlokY, d.SayfaOlcek);
    if (d.BarGorunur) {
        QLinearGradient gradyan(0, fh, 0, 0); // the stops run from the bottom up
        for (const TGradyanDurak& g : d.BarGradyan)
            gradyan.setColorAt(g.Konum, QColor::fromRgba(g.Renk));
        p.fillRect(QRectF(0, 0, fw, fh), gradyan);
    }
    if (d.OkGorunur) {
        const QRectF kutu(d.OkX, d.OkY, kOkGenislik, kOkYukseklik);
        const QRectF ic = kutu.adjusted(12, 10, -12, -10);
        QPainterPath ok;
        if (d.OkSolaBakar) {
            ok.moveTo(ic.right(), ic.top());
            ok.lineTo(ic.left(), ic.center().y());
            ok.lineTo(ic.right(), ic.bottom());
        } else {
            ok.moveTo(ic.left(), ic.top());
            ok.lineTo(ic.right(), ic.center().y());
            ok.lineTo(ic.left(), ic.bottom());
        }
        ok.closeSubpath();
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(ok, QColor::fromRgba(d.OkRenk));
    }
    if (!d.BosEkran.isNull())
        p.drawImage(QRectF(0, 0, fw, fh), d.BosEkran);
    if (d.SpotGorunur)
        TSpotKatman::KutuCiz(p, QRectF(0, 0, fw, fh), d.SpotYazi);
    p.restore();
}

void SayfalariKopyala(QImage& hedef, QPoint hedefKonum, const QRect& alan, const TSayfaKopya& k)
{
    const QRect hedefAlan = alan & QRect(hedefKonum, hedef.size());
    if (hedefAlan.isEmpty() || !k.Sayfalar || k.Satir <= 0)
        return;
    const std::vector<QImage>& sayfalar = *k.Sayfalar;
    int genislik = 0;
    for (const QImage& r : sayfalar)
        genislik = std::max(genislik, r.isNull() ? 0 : r.width());
    const QRgb* bos = BosSatir(genislik);
    // The window row's picture row g of the block (page g / Satir), null where there is none.
    const auto satir = [&](qint64 g) -> const QRgb* {
        if (g < 0)
            return nullptr;
        const size_t n = size_t(g / k.Satir);
        if (n >= sayfalar.size())
            return nullptr;
        const QImage& r = sayfalar[n];
        const int y = int(g % k.Satir);
        if (r.isNull() || y >= r.height() || r.width() != genislik)
            return nullptr;
        return reinterpret_cast<const QRgb*>(r.constScanLine(y));
    };
    // The pictures' columns in the window, and the part of alan they cover.
    const int ilk = k.Ayna ? k.SutunIlk - genislik + 1 : k.SutunIlk;
    const int sol = std::max(hedefAlan.left(), ilk);
    const int sag = std::min(hedefAlan.right(), ilk + genislik - 1);
    for (int r = hedefAlan.top(); r <= hedefAlan.bottom(); ++r) {
        QRgb* h = reinterpret_cast<QRgb*>(hedef.scanLine(r - hedefKonum.y())) - hedefKonum.x();
        const double u = k.Ters ? double(k.PencereYukseklik - 1 - r) : double(r);
        const double g = u - k.UstY;
        qint64 g0 = qint64(std::floor(g));
        int w1 = int(std::lround((g - double(g0)) * kAgirlikTam));
        if (w1 >= kAgirlikTam) {
            ++g0;
            w1 = 0;
        }
        const QRgb* a = satir(g0);
        const QRgb* b = w1 ? satir(g0 + 1) : nullptr;
        if ((!a && !b) || !bos || sol > sag) {
            std::fill(h + hedefAlan.left(), h + hedefAlan.right() + 1, k.Zemin);
            continue;
        }
        if (!a)
            a = bos;
        if (!b)
            b = bos;
        std::fill(h + hedefAlan.left(), h + sol, k.Zemin);
        std::fill(h + sag + 1, h + hedefAlan.right() + 1, k.Zemin);
        const int n = sag - sol + 1;
        if (k.Ayna) {
            const int px = k.SutunIlk - sol; // the picture column at the first pixel, read leftwards
            SatirYaz<true>(h + sol, a + px, b + px, n, w1, k.Zemin);
        } else {
            const int px = sol - k.SutunIlk;
            SatirYaz<false>(h + sol, a + px, b + px, n, w1, k.Zemin);
        }
    }
}

bool KareHerPikseliYazar(const TKareDurum& d, QSize boyut)
{
    return d.BlokGorunur && !d.Ayna && !d.SayfaOlcek.Birebir() && boyut == d.Cerceve;
}

QImage& TKareHavuz::Al(QSize boyut, bool temizle)
{
    for (QImage& r : FResimler) {
        if (r.size() == boyut && r.isDetached()) {
            if (temizle)
                r.fill(Qt::transparent);
            return r;
        }
    }
    // All are held: a new one takes the next place; the one it replaces lives on with its holders.
    QImage& yer = FResimler[FSiradaki];
    FSiradaki = (FSiradaki + 1) % FResimler.size();
    yer = QImage(boyut, QImage::Format_ARGB32_Premultiplied);
    yer.fill(Qt::transparent);
    return yer;
}

TKareIsci::TKareIsci(const char* ad)
    : FIsci(QByteArray(ad), [this] {
          {
              std::lock_guard k(FKilit);
              FDur = true;
              FBekleyen = nullptr;
          }
          FKosul.notify_all();
          FBosKosul.notify_all();
      })
{
    FIsci.Baslat([this] { Dongu(); });
}

TKareIsci::~TKareIsci()
{
    FIsci.Durdur();
}

void TKareIsci::Ver(std::function<void()> is)
{
    {
        std::lock_guard k(FKilit);
        if (FDur)
            return;
        FBekleyen = std::move(is);
    }
    FKosul.notify_all();
}

bool TKareIsci::Bos() const
{
    std::lock_guard k(FKilit);
    return !FBekleyen && !FCalisiyor;
}

void TKareIsci::Bekle()
{
    std::unique_lock k(FKilit);
    FBosKosul.wait(k, [this] { return FDur || (!FBekleyen && !FCalisiyor); });
}

void TKareIsci::Dongu()
{
    for (;;) {
        std::function<void()> is;
        {
            std::unique_lock k(FKilit);
            FCalisiyor = false;
            if (!FBekleyen)
                FBosKosul.notify_all();
            FKosul.wait(k, [this] { return FDur || FBekleyen; });
            if (FDur)
                return;
            is = std::move(FBekleyen);
            FBekleyen = nullptr;
            FCalisiyor = true;
        }
        KorumaliCalistir(QStringLiteral("Engine Output Exception: "), is);
    }
}
