/*
 * Wraps one output card behind the IDl interfaces. The constructor reads the card's names, sets
 * two configuration flags, turns audio off, copies the driver's display modes into Modes and picks
 * a default mode. OutputStart enables video in the active mode and starts scheduled playback.
 * FrameCreate makes frames sized for that mode, and FrameOutput schedules them back to back on the
 * mode's time scale, advancing FSonrakiZaman and FTotalFrames. A failed start records its time, so
 * KendiligindenBaslat waits kBaslatmaTekrarMs before trying again, and a mode change or the
 * destructor stops a running output.
 */
#include "DecklinkDevice.h"

#include <shared/core/Sayac.h>
#include <shared/log/GunlukMetin.h>
#include <shared/log/ProYardimci.h>
#include <shared/text/GenelYardimci.h>

#include <cmath>

namespace {

// True only for the listed standard-definition mode codes, whose frames FrameCreate gives a longer
// row.
bool SdMod(quint32 kod)
{
    using namespace DlKodlar;
    return kod == ModNtsc || kod == ModNtsc2398 || kod == ModNtscP || kod == ModPal || kod == ModPalP;
}

} // namespace

TDecklinkDevice::TDecklinkDevice(std::unique_ptr<IDlCihaz> decklink, const ISayac& sayac)
    : FDecklink(std::move(decklink)), FSayac(sayac)
{
    // One string serves both queries, and a name is taken only when its query succeeds.
    QString ad;
    if (FDecklink->GetDisplayName(ad))
        Baslik = ad;
    if (FDecklink->GetModelName(ad))
        Model = ad;
    if (IDlYapilandirma* y = FDecklink->Yapilandirma()) {
        y->SetFlag(DlKodlar::SmpteSeviyeA, true);
        y->SetFlag(DlKodlar::TitremeGider, true);
    }
    // Without an output interface Modes stays empty, so no mode can become active and both
    // OutputStart and FrameCreate refuse.
    FOutput = FDecklink->Cikis();
    if (FOutput) {
        FOutput->DisableAudioOutput();
        std::vector<TDlModBilgi> modlar;
        if (FOutput->DisplayModes(modlar)) {
            for (const TDlModBilgi& m : modlar) {
                TDecklinkDisplayMode d;
                d.Title = m.AdVar ? m.Ad : QString();
                d.Width = m.Genislik;
                d.Height = m.Yukseklik;
                d.FrameDuration = qint32(m.KareSure);
                d.FrameTimeScale = m.ZamanOlcek;
                d.FieldDominance = m.AlanSirasi;
                d.DisplayMode = m.ModKod;
                d.Flags = m.Bayraklar;
                Modes.push_back(d);
            }
        }
    }
    // Asks relaxed for a 1080-line progressive mode at time scale 60000, so a mode is chosen
    // whenever the list is not empty; the index is -1 only when there are no modes.
    FActiveModeIndex = ModeFind(1080, 60000, DlKodlar::AlanProgresif, true);
}

TDecklinkDevice::~TDecklinkDevice()
{
    OutputStop();
}

QString TDecklinkDevice::Tanim() const
{
    return QStringLiteral("DeckLink[%1]").arg(GunlukMetin(Baslik));
}

void TDecklinkDevice::SetActiveModeIndex(qint32 sira)
{
    // Any index outside the list, such as -2 or ModeCount(), becomes -1, meaning no mode.
    if (sira < 0 || sira >= ModeCount())
        sira = -1;
    if (sira != FActiveModeIndex && FOnAir)
        OutputStop(); // frames of the new size must not go to an output running the old mode
    FActiveModeIndex = sira;
}

TDecklinkDisplayMode TDecklinkDevice::ActiveMode() const
{
    if (FActiveModeIndex < 0 || FActiveModeIndex >= ModeCount())
        return {};
    return Modes[size_t(FActiveModeIndex)];
}

int TDecklinkDevice::ModeFind(const QString& title) const
{
    for (int i = 0; i < ModeCount(); ++i)
        if (AsciiEsit(Modes[size_t(i)].Title, title))
            return i;
    return -1;
}

// Searches from the end, so among equal matches the last listed wins. Strict mode needs all three
// values to match and returns -1 otherwise. Relaxed mode widens the search step by step: height
// and time scale, then height alone, then time scale alone, then field dominance alone, and
// finally index 0.
int TDecklinkDevice::ModeFind(qint32 height, qint64 timeScale, quint32 fieldDominance, bool relaxed) const
{
    if (Modes.empty())
        return -1;
    const auto ara = [this](auto kosul) {
        for (int i = ModeCount() - 1; i >= 0; --i)
            if (kosul(Modes[size_t(i)]))
                return i;
        return -1;
    };
    int i = ara([&](const TDecklinkDisplayMode& m) {
        return m.Height == height && m.FrameTimeScale == timeScale && m.FieldDominance == fieldDominance;
    });
    if (i >= 0 || !relaxed)
        return i;
    if ((i = ara([&](const TDecklinkDisplayMode& m) { return m.Height == height && m.FrameTimeScale == timeScale; })) >=
        0)
        return i;
    if ((i = ara([&](const TDecklinkDisplayMode& m) { return m.Height == height; })) >= 0)
        return i;
    if ((i = ara([&](const TDecklinkDisplayMode& m) { return m.FrameTimeScale == timeScale; })) >= 0)
        return i;
    if ((i = ara([&](const TDecklinkDisplayMode& m) { return m.FieldDominance == fieldDominance; })) >= 0)
        return i;
    return 0;
}

void TDecklinkDevice::BaslatmaHatasi(const QString& neden)
{
    FBaslatmaHata = true;
    // This time starts the pause that BaslatmaBekliyor measures.
    FBaslatmaHataMs = FSayac.Ms();
    TProYardimci::GunlukYaz(QStringLiteral("%1: %2").arg(Tanim(), neden));
}

bool TDecklinkDevice::OutputStart(int modeIndex)
{
    // Indexes past the list are refused with a log line, and negative ones keep the current mode.
    if (modeIndex >= ModeCount()) {
        TProYardimci::GunlukYaz(QStringLiteral("%1: no mode %2 to start.").arg(Tanim()).arg(modeIndex));
        return false;
    }
    if (modeIndex >= 0)
        SetActiveModeIndex(modeIndex);
    if (FActiveModeIndex < 0 || !FOutput)
        return false;
    OutputStop(); // a running output is restarted in the chosen mode
    const TDecklinkDisplayMode mod = ActiveMode();
    // The count and the schedule restart together, so the first frame is due one frame duration
    // after stream time 0.
    FTotalFrames = 0;
    FSonrakiZaman = mod.FrameDuration;
    if (!FOutput->EnableVideoOutput(mod.DisplayMode, 0)) {
        BaslatmaHatasi(
            QStringLiteral("EnableVideoOutput failed for mode %1; the output stays off.").arg(GunlukMetin(mod.Title)));
        return false;
    }
    if (!FOutput->StartScheduledPlayback(0, mod.FrameTimeScale, 1.0)) {
        // Video was enabled just above, so it is disabled again and the card is left as it was
        // before the call.
        FOutput->DisableVideoOutput();
        BaslatmaHatasi(QStringLiteral("StartScheduledPlayback failed for mode %1; the output stays off.")
                           .arg(GunlukMetin(mod.Title)));
        return false;
    }
    // Only a full start clears the failure flag and sets FOnAir.
    FBaslatmaHata = false;
    FOnAir = true;
    return true;
}

void TDecklinkDevice::OutputStop()
{
    if (!FOnAir)
        return;
    // Playback is stopped before video is disabled, the reverse of OutputStart's order.
    FOutput->StopScheduledPlayback(0, 1);
    FOutput->DisableVideoOutput();
    FOnAir = false;
}

bool TDecklinkDevice::BaslatmaBekliyor() const
{
    // True only within kBaslatmaTekrarMs of the last failed start; a successful start clears
    // FBaslatmaHata, which ends the pause at once.
    return FBaslatmaHata && FSayac.Ms() - FBaslatmaHataMs < kBaslatmaTekrarMs;
}

bool TDecklinkDevice::KendiligindenBaslat()
{
    if (FOnAir)
        return true;
    if (BaslatmaBekliyor())
        return false;
    // Passing -1 restarts in the mode already chosen. With no mode, OutputStart returns false
    // without logging and without starting a pause.
    return OutputStart(-1);
}

std::unique_ptr<IDlKare> TDecklinkDevice::FrameCreate(quint32 pixelFormat, int bytesPerPixel)
{
    if (!FOutput || FActiveModeIndex < 0 || bytesPerPixel <= 0)
        return nullptr;
    const TDecklinkDisplayMode mod = ActiveMode();
    qint32 yukseklik = mod.Height;
    qint32 satir = mod.Width;
    // SD frames get 16 more pixels per row and a height scaled by Width / (Width + 16): for 720 x
    // 486 that is round(720 * 486 / 736) = 475 rows with a stride of 736 pixels.
    if (SdMod(mod.DisplayMode)) {
        yukseklik = qint32(std::nearbyint(double(mod.Width) * mod.Height / (mod.Width + 16)));
        satir = mod.Width + 16;
    }
    // The row length in bytes is bytesPerPixel times satir, for example 4 * 1920 = 7680 for an HD
    // mode with 4-byte pixels.
    return FOutput->CreateVideoFrame(mod.Width, yukseklik, bytesPerPixel * satir, pixelFormat, 0);
}

void TDecklinkDevice::FrameOutput(IDlKare& frame)
{
    if (!FOnAir)
        return;
    const TDecklinkDisplayMode mod = ActiveMode();
    const qint64 sure = mod.FrameDuration;
    // A mode without a positive duration and scale cannot be scheduled, so the frame is dropped.
    if (sure <= 0 || mod.FrameTimeScale <= 0)
        return;
    // After a pause in the feed the card's clock has passed our schedule: go on from its clock, one whole
    // frame ahead so the frame is on the card before it is due, instead of scheduling into the past.
    qint64 akis = 0;
    double hiz = 0;
    if (FOutput->GetScheduledStreamTime(mod.FrameTimeScale, akis, hiz) && FSonrakiZaman <= akis)
        FSonrakiZaman = (akis / sure + 2) * sure;
    // A refused frame neither advances the schedule nor counts, so the next frame takes its time
    // slot.
    if (!FOutput->ScheduleVideoFrame(frame, FSonrakiZaman, sure, mod.FrameTimeScale))
        return;
    ++FTotalFrames;
    FSonrakiZaman += sure;
}
