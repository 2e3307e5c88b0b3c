/*
 * Enumerates output cards through the driver, keeps those that can play video as TDecklinkDevice
 * objects in the driver's order, and tracks one active device. Init resets all state first, so
 * calling it again drops the earlier devices. SetActiveDeviceIndex and DeviceFind work on the list
 * Init builds.
 */
#include "DecklinkManager.h"

#include <shared/text/GenelYardimci.h>

TDecklinkManager::TDecklinkManager(IDlSurucu* surucu, const ISayac& sayac) : FSurucu(surucu), FSayac(sayac) {}

QString TDecklinkManager::Version() const
{
    // Each part is one byte of FVersionNo; the lowest byte is not shown.
    return QStringLiteral("%1.%2.%3")
        .arg((FVersionNo >> 24) & 0xFF)
        .arg((FVersionNo >> 16) & 0xFF)
        .arg((FVersionNo >> 8) & 0xFF);
}

TDecklinkManager::TDecklinkAttributes TDecklinkManager::AttributesGetir(IDlCihaz& decklink)
{
    TDecklinkAttributes a;
    IDlOzellikler* o = decklink.Ozellikler();
    if (!o)
        return a;
    qint64 deger = 0;
    if (o->GetInt(DlKodlar::KaliciKimlik, deger))
        a.AttrID = deger;
    deger = 0;
    if (o->GetInt(DlKodlar::VideoGirisCikis, deger)) {
        // (deger & 2) marks playback and (deger & 1) capture. A failed query leaves both false,
        // and Init then skips the device.
        a.VideoPlayback = (deger & 2) != 0;
        a.VideoCapture = (deger & 1) != 0;
    }
    return a;
}

void TDecklinkManager::Init()
{
    FActiveDevice = nullptr;
    FActiveDeviceIndex = -1;
    FDecklinkDestegi = false;
    FDeviceCount = 0;
    FVersionNo = 0;
    Devices.clear();
    if (!FSurucu)
        return;
    std::unique_ptr<IDlIterator> iterator = FSurucu->IteratorOlustur();
    if (!iterator)
        return;
    IDlApiBilgi* api = iterator->ApiBilgi();
    if (!api)
        return;
    qint64 surum = 0;
    // A failed version query leaves surum at 0. Support is still reported, because the iterator
    // and the API info exist.
    api->GetInt(DlKodlar::ApiSurum, surum);
    FVersionNo = surum;
    FDecklinkDestegi = true;
    while (std::unique_ptr<IDlCihaz> decklink = iterator->Next()) {
        const TDecklinkAttributes a = AttributesGetir(*decklink);
        // Capture-only devices are left out, so Devices indexes and FDeviceCount cover playing
        // devices only.
        if (!a.VideoPlayback)
            continue;
        auto cihaz = std::make_unique<TDecklinkDevice>(std::move(decklink), FSayac);
        cihaz->SetDeviceID(a.AttrID);
        Devices.push_back(std::move(cihaz));
    }
    FDeviceCount = qint32(Devices.size());
    if (FDeviceCount > 0)
        SetActiveDeviceIndex(0);
}

void TDecklinkManager::SetActiveDeviceIndex(qint32 n)
{
    if (n < 0 || n >= FDeviceCount) {
        FActiveDevice = nullptr;
        FActiveDeviceIndex = -1;
        return;
    }
    FActiveDeviceIndex = n;
    FActiveDevice = Devices[size_t(n)].get();
}

int TDecklinkManager::DeviceFind(const QString& model) const
{
    for (int i = 0; i < FDeviceCount; ++i)
        if (AsciiEsit(Devices[size_t(i)]->Model, model))
            return i;
    return -1;
}

void TDecklinkManager::OutputStop()
{
    if (FActiveDevice)
        FActiveDevice->OutputStop();
}
