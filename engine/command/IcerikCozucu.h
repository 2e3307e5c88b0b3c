#pragma once

#include <engine/scroll/KayanBelgeYonetim.h>
#include <shared/thread/Isci.h>

#include <QByteArray>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

// Decodes script lines (ICERIK YAZI) on its own thread ("icerik-coz"): a MiB of Base64, its UTF-8 and the markup
// bounds would cost the main thread tens of milliseconds, and the picture on air would miss frames for them.
class TIcerikCozucu {
public:
    using TBitti = std::function<void(TKayanBelgeYonetim::THazirMetin)>;

    explicit TIcerikCozucu(TDevir& devir = Devir());
    ~TIcerikCozucu(); // a line still being decoded is dropped: its bitti never runs
    TIcerikCozucu(const TIcerikCozucu&) = delete;
    TIcerikCozucu& operator=(const TIcerikCozucu&) = delete;

    // Main thread: decodes the payload that starts at bas in satir (Base64 of UTF-8 HTML) and checks it; bitti then
    // runs on the main thread with the text. False, and bitti is not kept, while a line is still being decoded or
    // when the thread cannot start.
    bool Coz(QByteArray satir, qsizetype bas, TBitti bitti);
    bool Mesgul() const { return FMesgul; }

    // The work itself, on any thread.
    static TKayanBelgeYonetim::THazirMetin Hazirla(const QByteArray& satir, qsizetype bas);

private:
    struct TIs {
        QByteArray Satir;
        qsizetype Bas = 0;
        TBitti Bitti;
    };

    void Dongu();
    void Uyandir();

    std::mutex FKilit;
    std::condition_variable FUyari;
    std::optional<TIs> FIs;
    bool FMesgul = false; // main thread: from Coz until its bitti has run
    TIsci FIsci;
};
