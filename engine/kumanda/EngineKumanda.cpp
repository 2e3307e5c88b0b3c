#include "EngineKumanda.h"

#include <engine/actions/Eylem.h>
#include <engine/actions/IEylemHedef.h>
#include <shared/controllers/KumandaYonetim.h>
#include <shared/core/Koruma.h>
#include <shared/settings/Ayar.h>

void TEngineKumanda::Bagla(TKumandaYonetim& yonetim)
{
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
    if (m.VeriTur == QLatin1String("Bilgi"))
        return;

    FHedef.EkranBosCik();

    if (m.TusAsagi)
        FEylem.HareketBaslaDur();
    if (m.TusSola)
        FEylem.HaberOnceki();
    if (m.TusSaga)
        FEylem.HaberSonraki();
    if (m.TusAsagi || m.TusSola || m.TusSaga)
        return;

    if (m.CihazTur == ktRfAlici && m.Elcik.Tur == ktRfElcik) {
        if (m.HizVeriMevcut && m.Hiz != FHedef.PrompterHiz())
            FHedef.SetPrompterHiz(m.Hiz);
        return;
    }

    if (m.CihazTur == ktJog || (m.CihazTur == ktRfAlici && m.Elcik.Tur == ktJog)) {
        qint32 fark = m.HizFark;
        // Pressing or releasing the pot button does not also turn.
        if (m.TusPot != FSonPotDurum)
            fark = 0;
        if (m.TusPot) {
            if (fark == 0)
                FEylem.HareketBaslaDur();
            else if (fark < 0)
                FEylem.SayfaYukariTasi(ters);
            else
                FEylem.SayfaAsagiTasi(ters);
        } else if (fark < 0) {
            FEylem.HareketYukari(ters);
        } else if (fark > 0) {
            FEylem.HareketAsagi(ters);
        }
        FSonPotDurum = m.TusPot;
    }
}

void TEngineKumanda::UzunBasmaIsle(TKumandaTus tus)
{
    if (TKumanda::KumandalarStudyoda())
        return;
    if (tus == tusSol)
        FEylem.BelgeBas();
    else if (tus == tusSag)
        FEylem.BelgeSon();
}
