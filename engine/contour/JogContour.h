#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class TShuttleInputControl;

// The Contour device kind; carries the client's device type number.
enum class TJogContourCihaz : quint8 { ContourYok = 0, ContourExpress = 1, ContourPro = 2, ContourPro2 = 3 };

class TJogContour;
using TJogEvent = std::function<void(TJogContour* Sender, int Deger, TJogContourCihaz Cihaz)>;

// Connects to the Contour client and turns its input events into jog steps, shuttle positions and buttons.
class TJogContour {
public:
    // Connects and registers for the devices; shuttle empty: the client over the machine's devices.
    // Throws THata when the client cannot connect.
    explicit TJogContour(std::unique_ptr<TShuttleInputControl> shuttle = {});
    ~TJogContour(); // unregisters and disconnects
    TJogContour(const TJogContour&) = delete;
    TJogContour& operator=(const TJogContour&) = delete;

    // The engine's start step: a device only when the client is registered; a client that cannot connect is
    // logged and the engine runs without Contour support.
    static std::unique_ptr<TJogContour> Olustur(const std::function<void(const QString&)>& gunluk);

    TShuttleInputControl& Shuttle() { return *FShuttle; }

    // The client's input event.
    void Shuttle_OnInputEventCallback(TShuttleInputControl* ASender, qint32 lEvent, qint16 nStatus, qint16 nType,
                                      qint16 nDeviceNumber);

    TJogEvent OnJogFark;  // jog wheel: -1 one step back, +1 one step forward
    TJogEvent OnJog;      // shuttle ring: -7..7
    TJogEvent OnJogButon; // a button code

private:
    void DoJogFark(int deger, TJogContourCihaz cihaz);
    void DoJog(int deger, TJogContourCihaz cihaz);
    void DoJogButon(int deger, TJogContourCihaz cihaz);

    std::unique_ptr<TShuttleInputControl> FShuttle;
};
