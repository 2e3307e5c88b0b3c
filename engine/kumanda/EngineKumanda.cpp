/*
 * Turns hand-controller frames and long presses into engine actions. Bagla must run first to route
 * the manager's two events into the handlers, each wrapped in KorumaliCalistir. A frame is dropped
 * when the controllers belong to the studio or when it is only an information frame. Otherwise
 * EkranBosCik is called on the target, and each request decoded from the frame goes through
 * Uygula, which maps it onto a TEylem call or a speed change.
 */
#include "EngineKumanda.h"

#include <engine/actions/Eylem.h>
#include <engine/actions/IEylemHedef.h>
#include <shared/controllers/KumandaYonetim.h>
#include <shared/core/Koruma.h>
#include <shared/settings/Ayar.h>

void TEngineKumanda::Bagla(TKumandaYonetim& yonetim)
{
    // The lambdas capture this, so this object must outlive the manager's use of these events.
    yonetim.OnKumandaOkundu = [this](TKumanda* sender) {
        KorumaliCalistir(QStringLiteral("Controller Exception: "), [&] { KumandaYonetim_OnKumandaOkundu(sender); });
    };
    yonetim.OnTusUzunBasildi = [this](TKumanda* sender, TKumandaTus tus) {
        KorumaliCalistir(QStringLiteral("Controller Exception: "),
                         [&] { KumandaYonetim_OnTusUzunBasildi(sender, tus); });
    };
}

void TEngineKumanda::KumandaYonetim_OnKumandaOkundu(TKumanda* sender)
{
    if (sender)
        MesajIsle(sender->KumandaMesaj, Ayar.KontrolTersJOG);
}

void TEngineKumanda::KumandaYonetim_OnTusUzunBasildi(TKumanda*, TKumandaTus tus)
{
    UzunBasmaIsle(tus);
}

void TEngineKumanda::MesajIsle(const TKumandaMesaj& m, bool ters)
{
    // The studio steers a remote engine with these controllers itself.
    if (TKumanda::KumandalarStudyoda())
        return;
    // Information frames return before EkranBosCik, so they leave the target's screen state as it
    // is.
    if (TKumandaCozucu::BilgiCercevesi(m))
        return;
    FHedef.EkranBosCik();
    for (const TKumandaIstek& istek : FCozucu.Coz(m))
        Uygula(istek, ters);
}

void TEngineKumanda::UzunBasmaIsle(TKumandaTus tus)
{
    if (TKumanda::KumandalarStudyoda())
        return;
    // Keys that UzunBasma maps to no action are ignored. The request is built from the action
    // alone, so Deger keeps its default value.
    if (const auto eylem = TKumandaCozucu::UzunBasma(tus))
        Uygula({*eylem}, Ayar.KontrolTersJOG);
}

void TEngineKumanda::Uygula(const TKumandaIstek& istek, bool ters)
{
    switch (istek.Eylem) {
    case TKumandaEylem::BaslaDur:
        FEylem.HareketBaslaDur();
        break;
    case TKumandaEylem::HizYukari:
        FEylem.HareketYukari(ters);
        break;
    case TKumandaEylem::HizAsagi:
        FEylem.HareketAsagi(ters);
        break;
    case TKumandaEylem::SayfaYukari:
        FEylem.SayfaYukariTasi(ters);
        break;
    case TKumandaEylem::SayfaAsagi:
        FEylem.SayfaAsagiTasi(ters);
        break;
    case TKumandaEylem::HaberOnceki:
        FEylem.HaberOnceki();
        break;
    case TKumandaEylem::HaberSonraki:
        FEylem.HaberSonraki();
        break;
    case TKumandaEylem::BelgeBas:
        FEylem.BelgeBas();
        break;
    case TKumandaEylem::BelgeSon:
        FEylem.BelgeSon();
        break;
    case TKumandaEylem::HizAyarla:
        // The speed is set only when it changes, so a controller that repeats the same value every
        // frame makes no set call.
        if (istek.Deger != FHedef.PrompterHiz())
            FHedef.SetPrompterHiz(istek.Deger);
        break;
    }
}
