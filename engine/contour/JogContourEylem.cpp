/*
 * Turns a jog device's events into engine actions. Bagla installs three callbacks that read the
 * KontrolTersJOG setting at each event and pass it on. Jog steps nudge the prompter speed, shuttle
 * positions set it outright, and button codes pick an action on FEylem.
 */
#include "JogContourEylem.h"

#include <engine/actions/Eylem.h>
#include <engine/actions/IEylemHedef.h>
#include <shared/settings/Ayar.h>

void TJogContourEylem::Bagla(TJogContour& jog)
{
    jog.OnJogFark = [this](TJogContour*, int deger, TJogContourCihaz) {
        JogContour_OnJogFark(deger, Ayar.KontrolTersJOG);
    };
    jog.OnJog = [this](TJogContour*, int deger, TJogContourCihaz) { JogContour_OnJog(deger, Ayar.KontrolTersJOG); };
    jog.OnJogButon = [this](TJogContour*, int deger, TJogContourCihaz) {
        JogContour_OnJogButon(deger, Ayar.KontrolTersJOG);
    };
}

void TJogContourEylem::JogContour_OnJogFark(int Deger, bool ters)
{
    // Each step adds its signed value to the current speed, and ters flips the sign: a step of 3
    // raises the speed by 3, or lowers it by 3 with ters.
    FHedef.SetPrompterHiz(FHedef.PrompterHiz() + (ters ? -Deger : Deger));
}

// The shuttle position sets the speed at twice its value: position 4 gives 8, or -8 with ters.
void TJogContourEylem::JogContour_OnJog(int Deger, bool ters)
{
    // The centre gives speed 0, which ends the scrolling run.
    FHedef.SetPrompterHiz(ters ? -2.0 * Deger : 2.0 * Deger);
}

void TJogContourEylem::JogContour_OnJogButon(int Deger, bool ters)
{
    // Two pairs of codes share an action, and any code not listed falls to default and does
    // nothing.
    switch (Deger) {
    case 60:
        FEylem.HareketYukariMaks(ters);
        break;
    case 61:
        FEylem.HareketYukari(ters);
        break;
    case 62:
        FEylem.HareketAsagi(ters);
        break;
    case 63:
        FEylem.HareketAsagiMaks(ters);
        break;
    case 64:
    case 73:
        FEylem.HaberOnceki();
        break;
    case 65:
        FEylem.BelgeBas();
        break;
    case 66:
        FEylem.HareketBaslaDur();
        break;
    case 67:
        FEylem.BelgeSon();
        break;
    case 68:
    case 74:
        FEylem.HaberSonraki();
        break;
    case 69:
        FEylem.SayfaOnceki();
        break;
    case 70:
        FEylem.GorunumSpot();
        break;
    case 71:
        FEylem.SayfaSonraki();
        break;
    case 72:
        FEylem.HareketTers();
        break;
    default:
        break;
    }
}
