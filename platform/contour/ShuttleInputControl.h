#pragma once

#include <platform/contour/ContourAygit.h>

#include <QObject>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class QSocketNotifier;
class QTimer;

// The suite's Contour client: reads the jog/shuttle devices' Linux input on the main thread and raises one input
// event per jog step, shuttle position and button change, for the (type, device number) pairs registered.
class TShuttleInputControl {
public:
    using TKaynakBul = std::function<std::vector<TContourKaynak>()>;
    using TGirisOlay = std::function<void(TShuttleInputControl* ASender, qint32 lEvent, qint16 nStatus, qint16 nType,
                                          qint16 nDeviceNumber)>;
    static constexpr int kYoklamaMs = 1000;       // how often a missing device is looked for
    static constexpr qsizetype kOkumaBayt = 4096; // one read; a partial record is all that is kept

    explicit TShuttleInputControl(TKaynakBul bul = {}); // empty: the devices that sysfs lists
    ~TShuttleInputControl();
    TShuttleInputControl(const TShuttleInputControl&) = delete;
    TShuttleInputControl& operator=(const TShuttleInputControl&) = delete;

    // With AutoConnect the client opens devices as they come and re-opens one that went away.
    bool AutoConnect() const { return FAutoConnect; }
    void SetAutoConnect(bool deger);

    // Opens the devices there are. Without AutoConnect, no device to open throws THata.
    void Connect();
    void Disconnect();
    bool Bagli() const { return FBagli; }
    int AcikAygitSayisi() const { return int(FAcik.size()); }

    void RegisterGlobal(qint16 nType, qint16 nDeviceNumber);
    void Unregister(qint16 nType, qint16 nDeviceNumber);

    TGirisOlay OnInputEventCallback;

private:
    struct TAcik;

    void Yokla();
    bool Ac(const TContourKaynak& kaynak);
    void Oku(quint64 kimlik);
    void Kapat(quint64 kimlik);
    TAcik* AcikBul(quint64 kimlik);

    TKaynakBul FBul;
    bool FAutoConnect = false;
    bool FBagli = false;
    std::set<std::pair<qint16, qint16>> FKayitli;
    std::vector<std::unique_ptr<TAcik>> FAcik;
    quint64 FSonKimlik = 0;
    std::unique_ptr<QObject> FBaglam; // owns the notifiers and the poll timer
    QTimer* FYokla = nullptr;
};
