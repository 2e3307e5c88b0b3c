#pragma once

#include <engine/decklink/DecklinkDevice.h>

#include <QString>

#include <memory>
#include <vector>

class ISayac;

// Finds the cards that can play video and keeps the one in use; one per engine.
class TDecklinkManager {
public:
    struct TDecklinkAttributes {
        qint64 AttrID = 0; // persistent device id; 0 when the driver gives none
        bool VideoPlayback = false;
        bool VideoCapture = false;
    };

    // surucu null: no driver on this system. Both must outlive the manager.
    TDecklinkManager(IDlSurucu* surucu, const ISayac& sayac);
    TDecklinkManager(const TDecklinkManager&) = delete;
    TDecklinkManager& operator=(const TDecklinkManager&) = delete;

    void Init(); // enumerates the devices again; the first one kept becomes active

    qint64 VersionNo() const { return FVersionNo; }
    QString Version() const; // "12.4.1" from bits 31..24, 23..16, 15..8
    qint32 DeviceCount() const { return FDeviceCount; }
    bool DecklinkDestegi() const { return FDecklinkDestegi; }
    TDecklinkDevice* ActiveDevice() const { return FActiveDevice; }
    qint32 ActiveDeviceIndex() const { return FActiveDeviceIndex; }
    void SetActiveDeviceIndex(qint32 n); // below 0 or past the list: none
    bool OnAir() const { return FActiveDevice && FActiveDevice->OnAir(); }

    int DeviceFind(const QString& model) const; // ASCII case-insensitive on Model; -1 when none
    void OutputStop();

    static TDecklinkAttributes AttributesGetir(IDlCihaz& decklink);

    std::vector<std::unique_ptr<TDecklinkDevice>> Devices; // the devices that can play, in the driver's order

private:
    IDlSurucu* FSurucu;
    const ISayac& FSayac;
    qint64 FVersionNo = 0;
    qint32 FDeviceCount = 0;
    TDecklinkDevice* FActiveDevice = nullptr;
    qint32 FActiveDeviceIndex = -1;
    bool FDecklinkDestegi = false;
};
