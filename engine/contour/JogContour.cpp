/*
 * Connects a shuttle input client to jog callbacks. The constructor takes a given control or makes
 * one, routes its input callback to Shuttle_OnInputEventCallback, connects, and registers six type
 * and number pairs. Each event with status 1 is mapped by its code to a wheel step, a shuttle
 * position or a button, and passed to the matching On handler when one is set. The destructor
 * unregisters (1, 1) and disconnects.
 */
#include "JogContour.h"

#include <platform/contour/JogContourYardimci.h>
#include <platform/contour/ShuttleInputControl.h>
#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>

#include <exception>

TJogContour::TJogContour(std::unique_ptr<TShuttleInputControl> shuttle) : FShuttle(std::move(shuttle))
{
    if (!FShuttle)
        FShuttle = std::make_unique<TShuttleInputControl>();
    FShuttle->OnInputEventCallback = [this](TShuttleInputControl* s, qint32 olay, qint16 durum, qint16 tur,
                                            qint16 numara) {
        Shuttle_OnInputEventCallback(s, olay, durum, tur, numara);
    };
    FShuttle->SetAutoConnect(true);
    FShuttle->Connect();
    // The first refused registration ends the block; the devices registered so far stay.
    try {
        for (const auto& [tur, numara] : {std::pair<qint16, qint16>{3, 1}, {3, 2}, {1, 1}, {1, 2}, {2, 1}, {2, 2}})
            FShuttle->RegisterGlobal(tur, numara);
    } catch (const std::exception& e) {
        // The error is logged, not thrown, so the object is still built with the registrations
        // made so far.
        KorumaHataYaz(QStringLiteral("JogContour: ") + QString::fromLocal8Bit(e.what()));
    }
}

TJogContour::~TJogContour()
{
    try {
        // An unregister failure is logged so that Disconnect still runs.
        FShuttle->Unregister(1, 1);
    } catch (const std::exception& e) {
        KorumaHataYaz(QStringLiteral("JogContour: ") + QString::fromLocal8Bit(e.what()));
    }
    FShuttle->Disconnect();
}

std::unique_ptr<TJogContour> TJogContour::Olustur(const std::function<void(const QString&)>& gunluk)
{
    // Without support, nothing is created or logged.
    if (!ContourDestekVar())
        return nullptr;
    gunluk(QStringLiteral("Engine Create: Jog Contour Device"));
    try {
        // Only THata is caught here; other exceptions propagate to the caller.
        return std::make_unique<TJogContour>();
    } catch (const THata& h) {
        gunluk(QStringLiteral("JogContour: ") + h.Mesaj());
        return nullptr;
    }
}

void TJogContour::Shuttle_OnInputEventCallback(TShuttleInputControl*, qint32 lEvent, qint16 nStatus, qint16 nType,
                                               qint16)
{
    // The mapping and the On handlers run inside KorumaliCalistir with this prefix.
    KorumaliCalistir(QStringLiteral("JogContour Exception: "), [&] {
        // Events whose status is not 1 are ignored.
        if (nStatus != 1)
            return;
        // The low byte of nType is taken as the device kind.
        const auto cihaz = static_cast<TJogContourCihaz>(quint8(nType & 0xFF));
        // Codes 0 and 1 become -1 and +1. Codes 5 to 19 are shifted by 12, so 5 gives -7, 12 gives
        // 0 and 19 gives 7. Any other code goes out unchanged as a button.
        if (lEvent == 0)
            DoJogFark(-1, cihaz);
        else if (lEvent == 1)
            DoJogFark(1, cihaz);
        else if (lEvent >= 5 && lEvent <= 19)
            DoJog(lEvent - 12, cihaz);
        else
            DoJogButon(lEvent, cihaz);
    });
}

void TJogContour::DoJogFark(int deger, TJogContourCihaz cihaz)
{
    if (OnJogFark)
        OnJogFark(this, deger, cihaz);
}

void TJogContour::DoJog(int deger, TJogContourCihaz cihaz)
{
    if (OnJog)
        OnJog(this, deger, cihaz);
}

void TJogContour::DoJogButon(int deger, TJogContourCihaz cihaz)
{
    if (OnJogButon)
        OnJogButon(this, deger, cihaz);
}
