#pragma once

#include <engine/contour/JogContour.h>

class IEylemHedef;
class TEylem;

// What the engine does on a Contour device's jog steps, shuttle positions and buttons; main thread only.
class TJogContourEylem {
public:
    TJogContourEylem(TEylem& eylem, IEylemHedef& hedef) : FEylem(eylem), FHedef(hedef) {}

    // Wires the device's three events to the handlers below.
    void Bagla(TJogContour& jog);

    // ters: the engine's KontrolTersJOG setting, read at each event by Bagla's wiring.
    void JogContour_OnJogFark(int Deger, bool ters);
    void JogContour_OnJog(int Deger, bool ters);
    void JogContour_OnJogButon(int Deger, bool ters);

private:
    TEylem& FEylem;
    IEylemHedef& FHedef;
};
