/*
 * Shared helpers for the NDI tests. They provide the expected product metadata bytes, a TAlici
 * receiver built only through INdiKutuphane calls, a thread counter that reads the Linux /proc
 * task list, a two-band test image, and a reader that turns one BGRA pixel from a sent frame back
 * into ARGB for comparison.
 */
#pragma once

#include <platform/ndi/INdiKutuphane.h>
#include <tests/support/Bekle.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <functional>
#include <string>

namespace ndi_test {

// Adjacent literals join with their inner spaces, and the server tests compare byte for byte, so
// the spacing is part of the expected value.
inline const char kUrunMeta[] = "<ndi_product long_name=\"Lumascrip Studio Live NDI\""
                                "              short_name=\"Lumascrip Studio Live\""
                                "              manufacturer=\"Mirandel Technology\""
                                "              version=\"1.700.000\""
                                "              session=\"default\""
                                "              model_name=\"LMSTD\""
                                "              serial=\"LMSTD16\" />";

// One message as a receiver takes it.
struct TMesaj {
    // Tur stays none when nothing arrives; Bicim stays -1 unless a video frame was taken.
    NDIlib_frame_type_e Tur = NDIlib_frame_type_none;
    std::string Meta;
    int W = 0, H = 0, Stride = 0, N = 0, D = 0, Bicim = -1;
    NDIlib_FourCC_video_type_e FourCC{};
    QByteArray Veri;
};

// A receiver made through the runtime's own receive calls.
class TAlici {
public:
    // The receiver asks for BGRX/BGRA pixels and connects by URL address alone, with no source
    // name; FAdres is a member so the address pointer stays valid while connected.
    TAlici(INdiKutuphane& k, const QString& adres) : FK(k), FAdres(adres.toUtf8())
    {
        NDIlib_recv_create_v3_t ayar{};
        ayar.color_format = NDIlib_recv_color_format_BGRX_BGRA;
        F = FK.AliciOlustur(ayar);
        const NDIlib_source_t kaynak{nullptr, FAdres.constData()};
        FK.AliciBagla(F, &kaynak);
    }
    ~TAlici() { FK.AliciYokEt(F); }
    TAlici(const TAlici&) = delete;
    TAlici& operator=(const TAlici&) = delete;

    // Waits up to ms for one capture, copies metadata text or stride×yres video bytes, then frees
    // the library's frame, so the returned TMesaj owns its data; any other frame type leaves only
    // Tur set.
    TMesaj Al(uint32_t ms = 5000)
    {
        TMesaj m;
        NDIlib_video_frame_v2_t v{};
        NDIlib_metadata_frame_t meta{};
        m.Tur = FK.AliciYakala(F, &v, &meta, ms);
        if (m.Tur == NDIlib_frame_type_metadata) {
            // A null metadata pointer becomes an empty string.
            m.Meta = meta.p_data ? meta.p_data : "";
            FK.AliciMetaBirak(F, meta);
        } else if (m.Tur == NDIlib_frame_type_video) {
            m.W = v.xres;
            m.H = v.yres;
            m.Stride = v.line_stride_in_bytes;
            m.N = v.frame_rate_N;
            m.D = v.frame_rate_D;
            m.Bicim = v.frame_format_type;
            m.FourCC = v.FourCC;
            m.Veri = QByteArray(reinterpret_cast<const char*>(v.p_data), qsizetype(v.line_stride_in_bytes) * v.yres);
            FK.AliciGoruntuBirak(F, v);
        }
        return m;
    }
    // Raw handle for tests that call the receive API directly.
    NDIlib_recv_instance_t Ham() const { return F; }

private:
    INdiKutuphane& FK;
    QByteArray FAdres;
    NDIlib_recv_instance_t F = nullptr;
};

// Threads of this process with that name.
inline int IplikSayisi(const QByteArray& ad)
{
    int n = 0;
    // Each entry under /proc/self/task is one thread of this process, and its comm file holds the
    // name followed by a newline, which trimmed() removes.
    const QStringList gorevler = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& g : gorevler) {
        QFile f(QStringLiteral("/proc/self/task/%1/comm").arg(g));
        if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == ad)
            ++n;
    }
    return n;
}

// A picture with one colour per row band: top half ust, bottom half alt.
inline QImage IkiRenk(int w, int h, QRgb ust, QRgb alt)
{
    QImage r(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            r.setPixel(x, y, y < h / 2 ? ust : alt);
    return r;
}

// A BGRA pixel as ARGB.
inline QRgb Piksel(const QByteArray& bgra, int stride, int x, int y)
{
    // Byte offset is y×stride+4x; for example stride 32 at (7,5) gives 160+28=188.
    const auto* p = reinterpret_cast<const uchar*>(bgra.constData()) + qsizetype(y) * stride + x * 4;
    // Memory order is B, G, R, A, so the bytes are reordered into qRgba's red, green, blue, alpha.
    return qRgba(p[2], p[1], p[0], p[3]);
}

} // namespace ndi_test
