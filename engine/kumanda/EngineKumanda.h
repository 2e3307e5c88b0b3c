#pragma once

#include <shared/controllers/Kumanda.h>
#include <shared/controllers/KumandaCozucu.h>

class IEylemHedef;
class TEylem;
class TKumandaYonetim;

// What the engine does with the hand controllers' frames and long presses; main thread only.
class TEngineKumanda {
public:
    TEngineKumanda(TEylem& eylem, IEylemHedef& hedef) : FEylem(eylem), FHedef(hedef) {}

    // Wires the manager's two events to the handlers below.
    void Bagla(TKumandaYonetim& yonetim);

    void KumandaYonetim_OnKumandaOkundu(TKumanda* sender);
    void KumandaYonetim_OnTusUzunBasildi(TKumanda* sender, TKumandaTus tus);

    // One frame's message; ters is the engine's KontrolTersJOG setting.
    void MesajIsle(const TKumandaMesaj& m, bool ters);
    void UzunBasmaIsle(TKumandaTus tus);

    bool SonPotDurum() const { return FCozucu.SonPot(); }

private:
    void Uygula(const TKumandaIstek& istek, bool ters);

    TEylem& FEylem;
    IEylemHedef& FHedef;
    TKumandaCozucu FCozucu;
};
