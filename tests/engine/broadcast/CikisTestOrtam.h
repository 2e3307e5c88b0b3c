#pragma once

#include <platform/ndi/INdiKutuphane.h>

#include <QByteArray>
#include <QImage>
#include <QString>

#include <string>

namespace cikis_test {

inline const char kUrunMeta[] = "<ndi_product long_name=\"Lumascrip Studio Live NDI\""
                                "              short_name=\"Lumascrip Studio Live\""
                                "              manufacturer=\"Mirandel Technology\""
                                "              version=\"1.700.000\""
                                "              session=\"default\""
                                "              model_name=\"LMSTD\""
                                "              serial=\"LMSTD16\" />";

// One device with the three 1080p rates and a 720p mode, as the engine's settings name them.
inline const char kSimYapilandirma[] = "api = 12.4.1\n"
                                       "[device]\nname = Sim Card 1\nmodel = Sim Card\nid = 4660\n"
                                       "mode = 720p50\nmode = 1080p50\nmode = 1080p59.94\nmode = 1080p60\n";

// One message as a loopback receiver takes it.
struct TMesaj {
    NDIlib_frame_type_e Tur = NDIlib_frame_type_none;
    std::string Meta;
    int W = 0, H = 0, Stride = 0, N = 0, D = 0;
    NDIlib_FourCC_video_type_e FourCC{};
    QByteArray Veri;
};

// A receiver through the runtime's own receive calls.
class TAlici {
public:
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

    TMesaj Al(uint32_t ms)
    {
        TMesaj m;
        NDIlib_video_frame_v2_t v{};
        NDIlib_metadata_frame_t meta{};
        m.Tur = FK.AliciYakala(F, &v, &meta, ms);
        if (m.Tur == NDIlib_frame_type_metadata) {
            m.Meta = meta.p_data ? meta.p_data : "";
            FK.AliciMetaBirak(F, meta);
        } else if (m.Tur == NDIlib_frame_type_video) {
            m.W = v.xres;
            m.H = v.yres;
            m.Stride = v.line_stride_in_bytes;
            m.N = v.frame_rate_N;
            m.D = v.frame_rate_D;
            m.FourCC = v.FourCC;
            m.Veri = QByteArray(reinterpret_cast<const char*>(v.p_data), qsizetype(v.line_stride_in_bytes) * v.yres);
            FK.AliciGoruntuBirak(F, v);
        }
        return m;
    }

private:
    INdiKutuphane& FK;
    QByteArray FAdres;
    NDIlib_recv_instance_t F = nullptr;
};

// A BGRA pixel as ARGB.
inline QRgb Piksel(const QByteArray& bgra, int stride, int x, int y)
{
    const auto* p = reinterpret_cast<const uchar*>(bgra.constData()) + qsizetype(y) * stride + x * 4;
    return qRgba(p[2], p[1], p[0], p[3]);
}

} // namespace cikis_test
