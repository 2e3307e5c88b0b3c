/*
 * Wraps one network-video receiver. The constructor asks for BGRX/BGRA frames at the highest
 * bandwidth. Baslat connects to a source and captures until a stop is asked for. Each frame is
 * exposed through FGoruntu only while OnGoruntuGeldi runs, and NdiBitmapFmxGetir copies it into a
 * QImage during that time.
 */
#include "NdiIstemci.h"

#include <platform/ndi/INdiKutuphane.h>

#include <QImage>

#include <algorithm>
#include <cstring>

TNdiIstemci::TNdiIstemci(INdiKutuphane& kutuphane, const TMesajGoster& mesaj) : TNdiTemel(kutuphane, mesaj)
{
    // Without the library no receiver is made; NRecv stays null, so Baslat returns at once.
    if (!NdiYuklendi())
        return;
    NDIlib_recv_create_v3_t ayar{};
    ayar.color_format = NDIlib_recv_color_format_BGRX_BGRA;
    ayar.bandwidth = NDIlib_recv_bandwidth_highest;
    ayar.allow_video_fields = true;
    NRecv = FKutuphane.AliciOlustur(ayar);
}

TNdiIstemci::~TNdiIstemci()
{
    if (NRecv)
        FKutuphane.AliciYokEt(NRecv);
}

void TNdiIstemci::Baslat(const QByteArray& KaynakAd, const QByteArray& KaynakAdres)
{
    // The texts live until the loop ends, so the record may point into them.
    const NDIlib_source_t kaynak{KaynakAd.constData(), KaynakAdres.isEmpty() ? nullptr : KaynakAdres.constData()};
    Baslat(kaynak);
}

void TNdiIstemci::Baslat(const NDIlib_source_t& kaynak)
{
    if (!NRecv)
        return;
    // A stop asked for before the loop began still counts; it is cleared on leaving only.
    FKutuphane.AliciBagla(NRecv, &kaynak);
    while (!FDurdur.load()) {
        NDIlib_video_frame_v2_t kare{};
        // Time-outs and non-video results loop back to recheck FDurdur, so a stop is seen within
        // kYakalamaBeklemeMs.
        if (FKutuphane.AliciYakala(NRecv, &kare, nullptr, kYakalamaBeklemeMs) != NDIlib_frame_type_video)
            continue;
        FGoruntu = kare;
        // FGoruntuVar is true only while the handler runs, so NdiBitmapFmxGetir refuses at any
        // other time.
        FGoruntuVar = true;
        DoGoruntuGeldi();
        FGoruntuVar = false;
        // The buffer goes back to the library after the handler, and FGoruntu is cleared so no
        // pointer to it remains.
        FKutuphane.AliciGoruntuBirak(NRecv, kare);
        FGoruntu = NDIlib_video_frame_v2_t{};
    }
    // Disconnects with a null source, then clears the flag so that a later Baslat can loop again.
    FKutuphane.AliciBagla(NRecv, nullptr);
    FDurdur.store(false);
}

void TNdiIstemci::DoGoruntuGeldi()
{
    if (OnGoruntuGeldi)
        OnGoruntuGeldi(this);
}

bool TNdiIstemci::NdiBitmapFmxGetir(QImage& HedefBmp, bool Ters) const
{
    const NDIlib_video_frame_v2_t& k = FGoruntu;
    const bool dortBayt = k.FourCC == NDIlib_FourCC_video_type_BGRA || k.FourCC == NDIlib_FourCC_video_type_BGRX;
    // Only four-byte BGRA/BGRX frames are copied, with both sides between 1 and kKareKenarSiniri.
    if (!FGoruntuVar || !k.p_data || !dortBayt || k.xres <= 0 || k.yres <= 0 || k.xres > kKareKenarSiniri ||
        k.yres > kKareKenarSiniri || k.line_stride_in_bytes <= 0)
        return false;
    // BGRA in memory is QImage's ARGB32 on this little-endian machine.
    if (HedefBmp.width() != k.xres || HedefBmp.height() != k.yres || HedefBmp.format() != QImage::Format_ARGB32)
        HedefBmp = QImage(k.xres, k.yres, QImage::Format_ARGB32);
    if (HedefBmp.isNull())
        return false;
    // Copying the smaller of the two row widths keeps a padded stride from overrunning the image
    // row. A 1920 px frame with stride 7936 copies 7680 bytes per row.
    const size_t satir = std::min<size_t>(size_t(k.line_stride_in_bytes), size_t(HedefBmp.bytesPerLine()));
    for (int y = 0; y < k.yres; ++y) {
        const uint8_t* kaynak = k.p_data + size_t(y) * size_t(k.line_stride_in_bytes);
        // With Ters set, source row y goes to image row yres-1-y; for 1080 rows, row 0 lands in
        // row 1079.
        std::memcpy(HedefBmp.scanLine(Ters ? k.yres - 1 - y : y), kaynak, satir);
    }
    return true;
}
