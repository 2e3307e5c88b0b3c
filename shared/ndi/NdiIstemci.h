#pragma once

#include <shared/ndi/NdiTemel.h>
#include <platform/ndi/NdiArayuz.h>

#include <QByteArray>

#include <atomic>
#include <functional>
#include <string>

class QImage;

// Receives one network-video source as BGRA frames and hands each one to its handler on the loop's thread.
class TNdiIstemci : public TNdiTemel {
public:
    static constexpr uint32_t kYakalamaBeklemeMs = 100;
    static constexpr int kKareKenarSiniri = 8192; // px; larger frames are not copied

    explicit TNdiIstemci(INdiKutuphane& kutuphane, const TMesajGoster& mesaj = {});
    ~TNdiIstemci() override;

    // Runs the capture loop on the calling thread until Durdur. Returns at once without a receiver.
    void Baslat(const QByteArray& KaynakAd, const QByteArray& KaynakAdres);
    void Baslat(const NDIlib_source_t& kaynak);
    void Durdur() { FDurdur.store(true); } // any thread; seen within one capture time-out

    bool AliciVar() const { return NRecv != nullptr; }
    // Copies the current frame (valid inside OnGoruntuGeldi only); Ters puts the first row last.
    bool NdiBitmapFmxGetir(QImage& HedefBmp, bool Ters) const;
    const NDIlib_video_frame_v2_t& Goruntu() const { return FGoruntu; }

    std::function<void(TNdiIstemci* Sender)> OnGoruntuGeldi; // the loop's thread; copy before returning

private:
    void DoGoruntuGeldi();

    std::atomic<bool> FDurdur{false};
    NDIlib_recv_instance_t NRecv = nullptr;
    NDIlib_video_frame_v2_t FGoruntu{};
    bool FGoruntuVar = false;
};
