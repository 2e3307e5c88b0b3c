/*
 * Helpers the main form uses to drive the active card. One is a one-time setup that picks the card
 * and mode by name and logs the result. Another is a gate that says whether a frame should be
 * captured now, and another gives the capture size. The last copies a QImage into a card frame and
 * schedules it. DecklinkBitmapGonder starts the output on demand through KendiligindenBaslat, and
 * the gate's checks of the start pause and of the card's buffer keep frames from being drawn when
 * the card would not take them.
 */
#include "DecklinkGonder.h"

#include <engine/decklink/DecklinkDevice.h>
#include <engine/decklink/DecklinkManager.h>
#include <shared/log/GunlukMetin.h>
#include <shared/log/ProYardimci.h>

#include <algorithm>
#include <cstring>

// The card takes BGRA bytes; Qt's 32-bit formats lie in memory in that order on little-endian machines.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "BGRA frames are copied from 32-bit Qt images as they lie");

namespace {

// When more frames than this are buffered the gate says no, so capture waits until the card has 2
// or fewer.
constexpr quint32 kTamponSiniri = 2;

} // namespace

void DecklinkManagerHazirla(TDecklinkManager& manager, const QString& kart, const QString& mod)
{
    manager.Init();
    // A model that is not found gives index -1, so no device is active, overriding the first
    // device that Init chose.
    manager.SetActiveDeviceIndex(manager.DeviceFind(kart));
    TDecklinkDevice* cihaz = manager.ActiveDevice();
    if (cihaz)
        cihaz->SetActiveModeIndex(cihaz->ModeFind(mod));
    if (!manager.DecklinkDestegi())
        TProYardimci::GunlukYaz(QStringLiteral("DeckLink: no driver."));
    else if (!cihaz)
        TProYardimci::GunlukYaz(QStringLiteral("DeckLink: API %1, %2 device(s), none of model \"%3\".")
                                    .arg(manager.Version())
                                    .arg(manager.DeviceCount())
                                    .arg(GunlukMetin(kart)));
    else if (cihaz->ActiveModeIndex() < 0)
        TProYardimci::GunlukYaz(QStringLiteral("%1: API %2, no mode \"%3\"; the output stays off.")
                                    .arg(cihaz->Tanim(), manager.Version(), GunlukMetin(mod)));
    else
        TProYardimci::GunlukYaz(QStringLiteral("%1: API %2, mode %3.")
                                    .arg(cihaz->Tanim(), manager.Version(), GunlukMetin(cihaz->ActiveMode().Title)));
}

bool DecklinkVer_Kontrol(const TDecklinkManager& manager)
{
    const TDecklinkDevice* cihaz = manager.ActiveDevice();
    if (!manager.DecklinkDestegi() || !cihaz || cihaz->ActiveModeIndex() < 0 || !cihaz->Output())
        return false;
    if (!cihaz->OnAir() && cihaz->BaslatmaBekliyor())
        return false; // no capture for a feed that would not start the card
    quint32 adet = 0;
    // A failed count is read as 0 buffered frames, so the gate opens.
    if (!cihaz->Output()->GetBufferedVideoFrameCount(adet))
        adet = 0;
    return adet <= kTamponSiniri;
}

QSize DecklinkYakalamaBoyut(const TDecklinkManager& manager, QSize cerceve)
{
    // manager.OnAir() is true only with an active device, which makes the dereference below valid.
    if (!manager.OnAir())
        return cerceve;
    const TDecklinkDisplayMode mod = manager.ActiveDevice()->ActiveMode();
    if (mod.Width <= 0 || mod.Height <= 0)
        return cerceve;
    return {mod.Width, mod.Height};
}

void DecklinkBitmapGonder(TDecklinkDevice* device, const QImage& bitmap, bool flip, bool mirror)
{
    if (!device || bitmap.isNull())
        return;
    if (!device->OnAir() && !device->KendiligindenBaslat())
        return;
    std::unique_ptr<IDlKare> kare = device->FrameCreate(DlKodlar::PikselBgra, 4);
    if (!kare)
        return;
    const TDecklinkDisplayMode mod = device->ActiveMode();

    QImage resim = bitmap;
    // ARGB32 and RGB32 images already have the 4-byte layout the copy below needs; any other
    // format is converted first.
    if (resim.format() != QImage::Format_ARGB32_Premultiplied && resim.format() != QImage::Format_ARGB32 &&
        resim.format() != QImage::Format_RGB32)
        resim = resim.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The picture is scaled to the mode's size with aspect ratio ignored, so a 1280x720 picture
    // fills a 1920x1080 mode edge to edge.
    if (resim.size() != QSize(mod.Width, mod.Height))
        resim = resim.scaled(mod.Width, mod.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (mirror)
        resim = resim.mirrored(true, false);

    // Row by row at the frame's own row length: standard-definition rows are longer than the picture's.
    quint8* hedef = kare->GetBytes();
    const qsizetype satirBayt = kare->SatirBayt();
    // kopya never exceeds the frame row. For SD the frame row is longer than the picture row, so
    // only the picture's bytes are copied and the rest of the row is zeroed.
    const qsizetype kopya = std::min<qsizetype>(satirBayt, qsizetype(resim.width()) * 4);
    const int satirlar = std::min(kare->Yukseklik(), resim.height());
    for (int i = 0; i < kare->Yukseklik(); ++i) {
        quint8* satir = hedef + i * satirBayt;
        if (i < satirlar) {
            // Flip reads the source rows bottom up, so frame row 0 takes picture row height - 1.
            std::memcpy(satir, resim.constScanLine(flip ? resim.height() - 1 - i : i), size_t(kopya));
            std::memset(satir + kopya, 0, size_t(satirBayt - kopya));
        } else {
            // Frame rows beyond the picture's height are cleared to zero.
            std::memset(satir, 0, size_t(satirBayt));
        }
    }
    device->FrameOutput(*kare);
}
