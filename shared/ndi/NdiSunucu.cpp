#include "NdiSunucu.h"

#include <shared/core/Koruma.h>
#include <shared/text/GenelYardimci.h>
#include <platform/ndi/INdiKutuphane.h>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstring>

#include <pthread.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// One row of premultiplied pixels as straight alpha, read backwards with Ayna. Four pixels a step: where each of
// them is opaque or fully transparent (nearly all of a prompter's picture) both forms are the same bytes, and only
// the edges of letters are divided out one by one.
template <bool Ayna> void SatirDuzAlfa(QRgb* h, const QRgb* k, int n)
{
    int x = 0;
#ifdef __SSE2__
    const __m128i bir = _mm_set1_epi32(0x01000000);
    const __m128i maske = _mm_set1_epi32(int(0xFE000000u));
    const __m128i sifir = _mm_setzero_si128();
    for (; x + 4 <= n; x += 4) {
        __m128i v;
        if constexpr (Ayna)
            v = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(k + n - 4 - x)), 0x1B);
        else
            v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(k + x));
        // Alpha 255 becomes 0 and alpha 0 becomes 1 when 1 is added to it: neither has a bit of 0xFE left.
        const __m128i uc = _mm_and_si128(_mm_add_epi8(v, bir), maske);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(uc, sifir)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(h + x), v);
            continue;
        }
        for (int i = 0; i < 4; ++i) {
            const QRgb p = Ayna ? k[n - 1 - x - i] : k[x + i];
            const uint a = qAlpha(p);
            h[x + i] = a == 255 ? p : a == 0 ? 0u : qUnpremultiply(p);
        }
    }
#endif
    for (; x < n; ++x) {
        const QRgb p = Ayna ? k[n - 1 - x] : k[x];
        const uint a = qAlpha(p);
        h[x] = a == 255 ? p : a == 0 ? 0u : qUnpremultiply(p);
    }
}

// Attribute text for the report line: escaped, and no control character may break the line.
QString OzellikMetni(const QString& metin)
{
    QString s = HtmlKarakterKodla(metin);
    s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    for (QChar& c : s)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return s;
}

} // namespace

TNdiSunucu::TNdiSunucu(const QString& AYayinAdi, const TMesajGoster& mesaj)
    : TNdiSunucu(NdiKutuphane(), AYayinAdi, mesaj)
{
}

TNdiSunucu::TNdiSunucu(INdiKutuphane& kutuphane, const QString& AYayinAdi, const TMesajGoster& mesaj,
                       const ISayac& sayac)
    : TNdiTemel(kutuphane, mesaj), FSayac(sayac), FUrunMeta(UrunMetaMetni())
{
    if (!NdiYuklendi())
        return;
    const QByteArray ad = AYayinAdi.toUtf8(); // released after the call
    NDIlib_send_create_t ayar{};
    ayar.p_ndi_name = ad.constData();
    ayar.p_groups = ""; // present and empty: the default groups
    // The engine sends no audio, so only the video clock matters.
    ayar.clock_video = true;
    ayar.clock_audio = false;
    NSend = FKutuphane.GondericiOlustur(ayar);
    if (!NSend)
        return;
    if (const NDIlib_source_t* kaynak = FKutuphane.KaynakGetir(NSend); kaynak && kaynak->p_ndi_name)
        FYayinAdi = QString::fromUtf8(kaynak->p_ndi_name);
}

TNdiSunucu::~TNdiSunucu()
{
    {
        std::lock_guard k(FBekleyenKilit);
        FGonderDur = true;
    }
    FBekleyenKosul.notify_all();
    if (FGonderIplik.joinable())
        FGonderIplik.join();
    {
        std::lock_guard k(FKilit);
        FTerminated = true;
        FDongudenCik = true;
        SahipBirak();
    }
    FKosul.notify_all();
    // The send instance goes only after the loop has stopped using it.
    if (FIplik.joinable())
        FIplik.join();
    if (NSend)
        FKutuphane.GondericiYokEt(NSend);
}

QByteArray TNdiSunucu::UrunMetaMetni()
{
    static const char* const kOzellikler[][2] = {
        {"long_name", "Lumascrip Studio Live NDI"},
        {"short_name", "Lumascrip Studio Live"},
        {"manufacturer", "Mirandel Technology"},
        {"version", "1.700.000"},
        {"session", "default"},
        {"model_name", "LMSTD"},
        {"serial", "LMSTD16"},
    };
    QByteArray metin("<ndi_product");
    bool ilk = true;
    for (const auto& o : kOzellikler) {
        metin += ilk ? QByteArray(" ") : QByteArray(14, ' ');
        metin += QByteArray(o[0]) + "=\"" + o[1] + '"';
        ilk = false;
    }
    metin += " />";
    return metin;
}

void TNdiSunucu::YayinHazirlan()
{
    if (!NSend)
        return;
    NDIlib_metadata_frame_t meta{};
    meta.length = 0; // the runtime takes the text's own length
    meta.timecode = 0;
    meta.p_data = FUrunMeta.data();
    FKutuphane.BaglantiMetaEkle(NSend, meta);
}

void TNdiSunucu::YayinSifirla()
{
    {
        std::lock_guard k(FKilit);
        YayinDurdur();
    }
    FKosul.notify_all();
    if (NSend)
        FKutuphane.BaglantiMetaTemizle(NSend);
}

void TNdiSunucu::FrameOlustur(int EkranGen, int EkranYuk, bool Interleave, int FrameRateN, int FrameRateD)
{
    std::lock_guard g(FGonderKilit);
    FKareVeri.clear();
    FKareVeri.shrink_to_fit();
    NVideoFrame = NDIlib_video_frame_v2_t{};
    NVideoFrame.xres = EkranGen;
    NVideoFrame.yres = EkranYuk;
    NVideoFrame.FourCC = NDIlib_FourCC_video_type_BGRA;
    NVideoFrame.frame_rate_N = FrameRateN;
    NVideoFrame.frame_rate_D = FrameRateD;
    NVideoFrame.picture_aspect_ratio = 0;
    NVideoFrame.frame_format_type =
        Interleave ? NDIlib_frame_format_type_interleaved : NDIlib_frame_format_type_progressive;
    NVideoFrame.timecode = 0;
    NVideoFrame.line_stride_in_bytes = 4 * EkranGen;
    // A size outside the buffer's bounds leaves no buffer, so nothing is sent.
    if (EkranGen <= 0 || EkranYuk <= 0 || EkranGen > kKenarSiniri || EkranYuk > kKenarSiniri)
        return;
    FKareVeri.assign(size_t(EkranGen) * size_t(EkranYuk) * 4, 0);
    NVideoFrame.p_data = FKareVeri.data();
}

void TNdiSunucu::NdiBitmapFmxYukle(const QImage& KaynakBmp, bool TersFlip)
{
    std::lock_guard g(FGonderKilit);
    KareYukle(KaynakBmp, TersFlip, false);
}

void TNdiSunucu::KareBirak(const QImage& KaynakBmp, bool TersFlip, bool Mirror)
{
    if (KaynakBmp.isNull())
        return;
    {
        std::lock_guard k(FBekleyenKilit);
        if (FGonderDur)
            return;
        FBekleyen = KaynakBmp; // shared, not copied: the caller paints its next picture into a new one
        FBekleyenVar = true;
        FBekleyenTers = TersFlip;
        FBekleyenAyna = Mirror;
        if (!FGonderIplik.joinable())
            FGonderIplik = std::thread([this] {
                pthread_setname_np(pthread_self(), "ndi-gonder");
                KorumaliCalistir(QStringLiteral("NDI Exception: "), [this] { GonderDongusu(); });
            });
    }
    FBekleyenKosul.notify_all();
}

bool TNdiSunucu::GonderimBekliyor() const
{
    std::lock_guard k(FBekleyenKilit);
    return FBekleyenVar;
}

void TNdiSunucu::GonderDongusu()
{
    for (;;) {
        QImage resim;
        bool ters = false, ayna = false;
        {
            std::unique_lock k(FBekleyenKilit);
            FBekleyenKosul.wait(k, [this] { return FBekleyenVar || FGonderDur; });
            if (FGonderDur)
                return;
            resim = std::move(FBekleyen);
            FBekleyen = QImage();
            ters = FBekleyenTers;
            ayna = FBekleyenAyna;
        }
        // The next picture may be painted while this one is converted and waits for the stream's clock.
        FAlinan.fetch_add(1);
        {
            std::lock_guard k(FKilit);
        }
        FKosul.notify_all();
        {
            std::lock_guard g(FGonderKilit);
            KareYukle(resim, ters, ayna);
        }
        // Cleared only once sent, so a caller that waits for the picture sees it gone out.
        std::lock_guard k(FBekleyenKilit);
        if (!FBekleyen.isNull())
            continue;
        FBekleyenVar = false;
    }
}

void TNdiSunucu::KareYukle(const QImage& KaynakBmp, bool TersFlip, bool Mirror)
{
    if (KaynakBmp.isNull() || FKareVeri.empty())
        return;
    const QImage::Format bicim = KaynakBmp.format();
    const bool onCarpim = bicim == QImage::Format_ARGB32_Premultiplied;
    // B, G, R, A in memory is ARGB32 here; premultiplied pictures are turned into straight alpha row by row below,
    // on this thread alone (a whole-picture conversion would queue on the painter's thread pool).
    const QImage bmp = bicim == QImage::Format_ARGB32 || bicim == QImage::Format_RGB32 || onCarpim
                           ? KaynakBmp
                           : KaynakBmp.convertToFormat(QImage::Format_ARGB32);
    if (bmp.isNull())
        return;
    const int satirlar = std::min(bmp.height(), NVideoFrame.yres);
    const size_t adim = size_t(NVideoFrame.line_stride_in_bytes);
    const int pikseller = int(std::min<size_t>(size_t(bmp.width()), adim / 4));
    for (int i = 0; i < satirlar; ++i) {
        const int kaynak = TersFlip ? bmp.height() - 1 - i : i;
        const auto* k = reinterpret_cast<const QRgb*>(bmp.constScanLine(kaynak));
        auto* h = reinterpret_cast<QRgb*>(FKareVeri.data() + size_t(i) * adim);
        if (!onCarpim && !Mirror) {
            std::memcpy(h, k, size_t(pikseller) * 4);
        } else if (!onCarpim) {
            for (int x = 0; x < pikseller; ++x)
                h[x] = k[pikseller - 1 - x];
        } else if (Mirror) {
            SatirDuzAlfa<true>(h, k, pikseller);
        } else {
            SatirDuzAlfa<false>(h, k, pikseller);
        }
    }
    FrameGonder();
}

void TNdiSunucu::FrameGonder()
{
    if (!NSend || FKareVeri.empty())
        return;
    FKutuphane.GoruntuGonder(NSend, NVideoFrame); // paced by the runtime's video clock
    FGonderilen.fetch_add(1);
    {
        std::lock_guard k(FKilit);
        const quint32 simdi = FSayac.Ms();
        if (!FFpsPencere) {
            FFpsPencere = true; // this frame opens the window and is not counted
            FpsBaslangicZaman = simdi;
            FpsSayac = 0;
        } else {
            ++FpsSayac;
            const quint32 gecen = simdi - FpsBaslangicZaman;
            if (gecen >= 1000) {
                FpsDeger = double(FpsSayac) * 1000.0 / double(gecen);
                FFpsPencere = false;
                FpsBaslangicZaman = 0;
                FpsSayac = 0;
            }
        }
    }
    FKosul.notify_all();
}

bool TNdiSunucu::YayinAktif() const
{
    std::lock_guard k(FKilit);
    return FYayinAktif;
}

void TNdiSunucu::SetYayinAktif(bool Value)
{
    std::unique_lock k(FKilit);
    if (Value == FYayinAktif) {
        // A start while the stop is still pending withdraws the stop: the running loop goes on.
        if (Value && FDongudenCik && !FTerminated) {
            FDongudenCik = false;
            FSahip = Devir().YeniSahip();
        }
        return;
    }
    if (FNdiDurum != kDurumYuklu) {
        FYayinAktif = false;
        return;
    }
    YayinDurdur();
    if (!Value) {
        k.unlock();
        FKosul.notify_all();
        return;
    }
    // Without a send instance there is nothing to watch.
    if (!NSend)
        return;
    k.unlock();
    YayinHazirlan();
    // The previous loop has cleared the flag as its last step; joining it only waits for it to return.
    if (FIplik.joinable())
        FIplik.join();
    k.lock();
    // Set here rather than by the loop, so a second start right after this one finds it running.
    FYayinAktif = true;
    FDongudenCik = false;
    FSahip = Devir().YeniSahip();
    FIplik = std::thread([this] {
        pthread_setname_np(pthread_self(), "NDI Kanal");
        if (!KorumaliCalistir(QStringLiteral("NDI Exception: "), [this] { YayinDongusu(); })) {
            std::lock_guard k(FKilit);
            FYayinAktif = false;
        }
    });
}

void TNdiSunucu::YayinDurdur()
{
    FFpsPencere = false;
    FpsBaslangicZaman = 0;
    FpsSayac = 0;
    FpsDeger = 0;
    if (FYayinAktif) {
        FDongudenCik = true;
        SahipBirak();
    }
}

void TNdiSunucu::SahipBirak()
{
    if (FSahip != 0)
        Devir().Iptal(FSahip); // a feed handed over for this loop does not run after the stop
    FSahip = 0;
}

void TNdiSunucu::YayinDongusu()
{
    {
        std::lock_guard k(FKilit);
        FFpsPencere = false;
        FpsBaslangicZaman = 0;
        FpsSayac = 0;
        FpsDeger = 0;
    }
    if (const NDIlib_source_t* kaynak = FKutuphane.KaynakGetir(NSend)) {
        const QString ad = QString::fromUtf8(kaynak->p_ndi_name ? kaynak->p_ndi_name : "");
        const QString adres = QString::fromUtf8(kaynak->p_url_address ? kaynak->p_url_address : "");
        std::lock_guard k(FKilit);
        FBilgiYayinAdi = ad;
        FBilgiYayinAdres = adres;
    }
    int onceki = 0;
    for (;;) {
        {
            std::lock_guard k(FKilit);
            if (FTerminated)
                return;
            if (FDongudenCik) {
                FYayinAktif = false;
                FFpsPencere = false;
                FpsBaslangicZaman = 0;
                FpsSayac = 0;
                FpsDeger = 0;
                return;
            }
        }
        const int baglanti = FKutuphane.BaglantiSayisi(NSend, kBaglantiBeklemeMs);
        if (baglanti < 1) {
            onceki = 0;
            continue;
        }
        NDIlib_metadata_frame_t meta{};
        if (FKutuphane.GondericiYakala(NSend, &meta, 0) == NDIlib_frame_type_metadata)
            FKutuphane.GondericiMetaBirak(NSend, meta);
        const quint64 gorulen = FGonderilen.load();
        const quint64 alinan = FAlinan.load();
        if (OnBitmapEvent)
            OnBitmapEvent(this);
        if (baglanti > onceki && OnAliciGeldi) {
            TDevir::TSahip sahip;
            {
                std::lock_guard k(FKilit);
                sahip = FSahip;
            }
            if (sahip != 0)
                Devir().Birak(sahip, [this] {
                    if (OnAliciGeldi)
                        OnAliciGeldi(this);
                });
        }
        onceki = baglanti;
        // Wait for the frame just asked for instead of asking again at once: until the send thread has taken it
        // (the next one is then painted while this one goes out) or it was sent.
        std::unique_lock k(FKilit);
        FKosul.wait_for(k, std::chrono::milliseconds(kKareBeklemeMs), [&] {
            return FGonderilen.load() != gorulen || FAlinan.load() != alinan || FDongudenCik || FTerminated;
        });
    }
}

double TNdiSunucu::YayinFPS() const
{
    std::lock_guard k(FKilit);
    return FpsDeger;
}

QString TNdiSunucu::BilgiYayinAdi() const
{
    std::lock_guard k(FKilit);
    return FBilgiYayinAdi;
}

QString TNdiSunucu::BilgiYayinAdres() const
{
    std::lock_guard k(FKilit);
    return FBilgiYayinAdres;
}

QString TNdiSunucu::DurumXml() const
{
    return QStringLiteral("<NDI Aktif=\"%1\" Kanal=\"%2\" Fps=\"%3\" YayinAdi=\"%4\" YayinAdres=\"%5\" />")
        .arg(YayinAktif() ? QStringLiteral("1") : QStringLiteral("0"), OzellikMetni(YayinAdi()),
             QString::number(YuvarlaCift(YayinFPS())), OzellikMetni(BilgiYayinAdi()), OzellikMetni(BilgiYayinAdres()));
}
