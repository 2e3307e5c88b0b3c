/*
 * Builds the process's card driver from the simulator file named by an environment variable,
 * putting in durum either the device count or why no driver exists.
 */
#include "DecklinkSurucu.h"

#include <platform/decklink/DecklinkSim.h>
#include <shared/core/Hata.h>

std::unique_ptr<IDlSurucu> DecklinkSurucuOlustur(QString& durum)
{
    const QString yol = qEnvironmentVariable("LUMASCRIP_DECKLINK_SIM");
    if (yol.isEmpty()) {
        durum = QStringLiteral("No DeckLink driver on this system.");
        return nullptr;
    }
    try {
        auto sim = TDecklinkSim::DosyadanOku(yol, std::make_shared<TDlSimGercekSaat>());
        durum = QStringLiteral("DeckLink simulator from %1 with %2 device(s).").arg(yol).arg(sim->KartSayisi());
        return sim;
    } catch (const THata& h) {
        durum = h.Mesaj();
        return nullptr;
    }
}
