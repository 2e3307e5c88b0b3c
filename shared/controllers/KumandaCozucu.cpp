/*
 * Maps one parsed controller frame to an ordered list of requests. Information frames give none.
 * Down, left and right keys give start/stop, previous story and next story, in that order, and end
 * the frame. An RF receiver speaking for an RF hand-set gives its absolute speed. A jog, direct or
 * behind a receiver, turns its speed step into a speed or page request. FSonPot carries the pot
 * state from one Coz call to the next.
 */
#include "KumandaCozucu.h"

bool TKumandaCozucu::BilgiCercevesi(const TKumandaMesaj& m)
{
    return m.VeriTur == QLatin1String("Bilgi");
}

QList<TKumandaIstek> TKumandaCozucu::Coz(const TKumandaMesaj& m)
{
    QList<TKumandaIstek> istekler;
    if (BilgiCercevesi(m))
        return istekler;
    if (m.TusAsagi || m.TusSola || m.TusSaga) {
        if (m.TusAsagi)
            istekler.append({TKumandaEylem::BaslaDur});
        if (m.TusSola)
            istekler.append({TKumandaEylem::HaberOnceki});
        if (m.TusSaga)
            istekler.append({TKumandaEylem::HaberSonraki});
        return istekler;
    }
    if (m.CihazTur == ktRfAlici && m.Elcik.Tur == ktRfElcik) {
        if (m.HizVeriMevcut)
            istekler.append({TKumandaEylem::HizAyarla, m.Hiz});
        return istekler;
    }
    if (m.CihazTur == ktJog || (m.CihazTur == ktRfAlici && m.Elcik.Tur == ktJog)) {
        // Pressing or releasing the pot button does not also turn.
        const qint32 fark = m.TusPot != FSonPot ? 0 : m.HizFark;
        // Example: FSonPot is false and a frame arrives with the pot pressed and HizFark 3, so
        // fark is 0 and the request is BaslaDur. The next frame with the pot still pressed and
        // HizFark -1 gives SayfaYukari.
        if (m.TusPot) {
            istekler.append({fark == 0  ? TKumandaEylem::BaslaDur
                             : fark < 0 ? TKumandaEylem::SayfaYukari
                                        : TKumandaEylem::SayfaAsagi});
        } else if (fark < 0) {
            istekler.append({TKumandaEylem::HizYukari});
        } else if (fark > 0) {
            istekler.append({TKumandaEylem::HizAsagi});
        }
        // Only jog frames update FSonPot; key and hand-set frames return earlier and leave the pot
        // state alone.
        FSonPot = m.TusPot;
    }
    return istekler;
}

std::optional<TKumandaEylem> TKumandaCozucu::UzunBasma(TKumandaTus tus)
{
    if (tus == tusSol)
        return TKumandaEylem::BelgeBas;
    if (tus == tusSag)
        return TKumandaEylem::BelgeSon;
    return std::nullopt;
}
