#pragma once

#include <platform/decklink/IDecklink.h>

#include <QString>

#include <atomic>
#include <memory>
#include <vector>

class ISayac;

// One display mode of a card's output, as the driver lists it.
struct TDecklinkDisplayMode {
    QString Title;
    qint32 Width = 0;
    qint32 Height = 0;
    qint32 FrameDuration = 0; // one frame lasts FrameDuration / FrameTimeScale seconds
    qint64 FrameTimeScale = 0;
    quint32 FieldDominance = 0;
    quint32 DisplayMode = 0;
    quint32 Flags = 0;
};

// One card that can play video: its names, its display modes and the scheduled output of frames.
class TDecklinkDevice {
public:
    static constexpr quint32 kBaslatmaTekrarMs = 5000; // a failed start is tried again by the feed no sooner

    TDecklinkDevice(std::unique_ptr<IDlCihaz> decklink, const ISayac& sayac);
    ~TDecklinkDevice(); // OutputStop
    TDecklinkDevice(const TDecklinkDevice&) = delete;
    TDecklinkDevice& operator=(const TDecklinkDevice&) = delete;

    IDlCikis* Output() const { return FOutput; }
    qint64 DeviceID() const { return FDeviceID; }
    void SetDeviceID(qint64 id) { FDeviceID = id; }
    qint32 ActiveModeIndex() const { return FActiveModeIndex; }
    void SetActiveModeIndex(qint32 sira);    // outside the list: no mode; a change stops a running output
    TDecklinkDisplayMode ActiveMode() const; // empty without a mode
    qint64 TotalFrames() const { return FTotalFrames; }
    bool OnAir() const { return FOnAir; }
    qint32 ModeCount() const { return qint32(Modes.size()); }

    int ModeFind(const QString& title) const; // ASCII case-insensitive; -1 when none
    int ModeFind(qint32 height, qint64 timeScale, quint32 fieldDominance, bool relaxed) const;

    bool OutputStart(int modeIndex); // modeIndex < 0: the current mode
    void OutputStop();
    std::unique_ptr<IDlKare> FrameCreate(quint32 pixelFormat, int bytesPerPixel); // null: refused or no mode
    void FrameOutput(IDlKare& frame);

    // The feed's start: OutputStart with the current mode unless a start failed less than
    // kBaslatmaTekrarMs ago.
    bool KendiligindenBaslat();
    bool BaslatmaBekliyor() const; // a failed start is still inside its pause
    qint64 SonrakiGosterimZaman() const { return FSonrakiZaman; }

    QString Tanim() const; // "DeckLink[<display name>]", the prefix of our own log lines

    QString Baslik; // display name
    QString Model;
    std::vector<TDecklinkDisplayMode> Modes;

private:
    void BaslatmaHatasi(const QString& neden);

    std::unique_ptr<IDlCihaz> FDecklink;
    const ISayac& FSayac;
    IDlCikis* FOutput = nullptr;
    qint64 FDeviceID = 0;
    qint32 FActiveModeIndex = -1;
    qint64 FTotalFrames = 0;
    qint64 FSonrakiZaman = 0;        // display time of the next frame, in the mode's time scale
    std::atomic<bool> FOnAir{false}; // set on the card's thread, read by the capture on the main thread
    bool FBaslatmaHata = false;
    quint32 FBaslatmaHataMs = 0;
};
