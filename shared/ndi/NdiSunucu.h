#pragma once

#include <shared/core/Sayac.h>
#include <shared/ndi/NdiTemel.h>
#include <shared/thread/Devir.h>
#include <platform/ndi/NdiArayuz.h>

#include <QByteArray>
#include <QImage>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Offers the engine's output picture as a network-video source: one send instance with the product's
// connection metadata, one BGRA frame, and a watch thread that asks for a frame while a receiver is connected.
class TNdiSunucu : public TNdiTemel {
public:
    static constexpr uint32_t kBaglantiBeklemeMs = 500;
    static constexpr int kKareBeklemeMs = 500; // a frame asked for and not sent is asked for again
    static constexpr int kKenarSiniri = 8192;  // px per side of the frame buffer

    // The process's runtime (LUMASCRIP_NDI_LIBRARY or the standard names).
    explicit TNdiSunucu(const QString& AYayinAdi, const TMesajGoster& mesaj = {});
    // The frame rate is measured on sayac (any thread).
    TNdiSunucu(INdiKutuphane& kutuphane, const QString& AYayinAdi, const TMesajGoster& mesaj = {},
               const ISayac& sayac = SistemSayac());
    ~TNdiSunucu() override; // ends the watch loop before the send instance goes

    // All of these run on the main thread.
    void YayinHazirlan(); // adds the product metadata that every receiver gets when it connects
    void YayinSifirla();  // stops the loop and clears all connection metadata
    void FrameOlustur(int EkranGen, int EkranYuk, bool Interleave, int FrameRateN, int FrameRateD);
    // Copies the picture into the frame (last row first with TersFlip) and sends it; a null picture is skipped.
    // The caller waits for the runtime's clock.
    void NdiBitmapFmxYukle(const QImage& KaynakBmp, bool TersFlip);
    // The same on the send thread: the caller hands the picture over and goes on; the conversion, the mirror
    // (Mirror) and the clocked send happen there. A picture handed over before the previous one was taken
    // replaces it. Any thread.
    void KareBirak(const QImage& KaynakBmp, bool TersFlip, bool Mirror);
    bool GonderimBekliyor() const; // a picture handed over is not sent yet

    bool YayinAktif() const;
    void SetYayinAktif(bool Value);
    QString YayinAdi() const { return FYayinAdi; }
    double YayinFPS() const;
    QString BilgiYayinAdi() const;
    QString BilgiYayinAdres() const;
    bool GondericiVar() const { return NSend != nullptr; }
    const NDIlib_video_frame_v2_t& VideoFrame() const { return NVideoFrame; }
    quint64 GonderilenKare() const { return FGonderilen.load(); }

    // The report's element: <NDI Aktif="1" Kanal=".." Fps=".." YayinAdi=".." YayinAdres=".." />
    QString DurumXml() const;
    static QByteArray UrunMetaMetni();

    // Raised on the watch thread while a receiver is connected: a frame is wanted. Set while stopped.
    std::function<void(TNdiSunucu* Sender)> OnBitmapEvent;
    // Raised on the main thread when more receivers are connected than before, so a still picture
    // reaches a new receiver too. Set while stopped.
    std::function<void(TNdiSunucu* Sender)> OnAliciGeldi;

private:
    void KareYukle(const QImage& KaynakBmp, bool TersFlip, bool Mirror); // under FGonderKilit
    void FrameGonder();                                                  // under FGonderKilit
    void GonderDongusu();
    void YayinDongusu();
    void YayinDurdur(); // under FKilit
    void SahipBirak();  // under FKilit

    const ISayac& FSayac;
    QString FYayinAdi;
    NDIlib_send_instance_t NSend = nullptr;
    // The frame and its pixels, owned here; the send thread holds FGonderKilit while it fills and sends them.
    std::mutex FGonderKilit;
    NDIlib_video_frame_v2_t NVideoFrame{};
    std::vector<uint8_t> FKareVeri;
    QByteArray FUrunMeta; // the metadata text, alive while the runtime may read it

    mutable std::mutex FKilit;      // everything below, shared with the watch thread
    std::condition_variable FKosul; // a frame was taken or sent, or the loop must end
    bool FTerminated = false;
    bool FYayinAktif = false;
    bool FDongudenCik = false;
    TDevir::TSahip FSahip = 0; // hand-overs of the running loop; cancelled when it is asked to end
    bool FFpsPencere = false;
    quint32 FpsBaslangicZaman = 0;
    qint64 FpsSayac = 0;
    double FpsDeger = 0;
    QString FBilgiYayinAdi;
    QString FBilgiYayinAdres;
    std::atomic<quint64> FGonderilen{0};
    std::atomic<quint64> FAlinan{0}; // pictures the send thread has taken to convert and send
    std::thread FIplik;

    // The send thread and the one picture waiting for it.
    mutable std::mutex FBekleyenKilit;
    std::condition_variable FBekleyenKosul;
    QImage FBekleyen;
    bool FBekleyenVar = false;
    bool FBekleyenTers = false;
    bool FBekleyenAyna = false;
    bool FGonderDur = false;
    std::thread FGonderIplik;
};
