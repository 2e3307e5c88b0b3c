// One decoding of controller frames for both programs: a sequence of frames and the requests each asks for.
#include <shared/controllers/KumandaCozucu.h>

#include <gtest/gtest.h>

namespace {

using E = TKumandaEylem;

// Builds a jog frame with the given speed step and pot-key state. VeriTur is set to something
// other than Bilgi, so the frame is decoded as ordinary data.
TKumandaMesaj Jog(qint32 fark, bool pot = false)
{
    TKumandaMesaj m;
    m.VeriTur = QStringLiteral("A");
    m.CihazTur = ktJog;
    m.HizFark = fark;
    m.TusPot = pot;
    return m;
}

TEST(KumandaCozucu, CerceveSirasi)
{
    TKumandaMesaj bilgi = Jog(0, true);
    bilgi.VeriTur = QStringLiteral("Bilgi");
    TKumandaMesaj tuslar = Jog(5);
    tuslar.TusAsagi = tuslar.TusSola = tuslar.TusSaga = true;
    TKumandaMesaj rf;
    rf.CihazTur = ktRfAlici;
    rf.Elcik.Tur = ktRfElcik;
    TKumandaMesaj rfHiz = rf;
    rfHiz.HizVeriMevcut = true;
    rfHiz.Hiz = -7;
    TKumandaMesaj rfJog = Jog(1);
    rfJog.CihazTur = ktRfAlici;
    rfJog.Elcik.Tur = ktJog;

    // The steps run on one decoder in order, because pot state carries over. Jog(-3, true)
    // switches pot on and gives BaslaDur instead of a speed change; then steps of ±1 turn pages. A
    // Bilgi frame leaves pot unchanged, and the first frame without pot switches it off and gives
    // nothing. The three keys give their requests in a fixed order, with no speed request. An RF
    // receiver with speed data gives HizAyarla -7, and a receiver whose handset is a jog decodes
    // like a jog.
    const struct {
        const char* ad;
        TKumandaMesaj m;
        QList<TKumandaIstek> istekler;
        bool pot;
    } adimlar[] = {
        {"bilgi", bilgi, {}, false},
        {"durgun", Jog(0), {}, false},
        {"hizYukari", Jog(-2), {{E::HizYukari}}, false},
        {"hizAsagi", Jog(3), {{E::HizAsagi}}, false},
        {"potaGecisDonmez", Jog(-3, true), {{E::BaslaDur}}, true},
        {"potYukari", Jog(-1, true), {{E::SayfaYukari}}, true},
        {"potAsagi", Jog(1, true), {{E::SayfaAsagi}}, true},
        {"potDurgun", Jog(0, true), {{E::BaslaDur}}, true},
        {"bilgiPotaDokunmaz", bilgi, {}, true},
        {"hizaGecisDonmez", Jog(4), {}, false},
        {"tuslarSirayla", tuslar, {{E::BaslaDur}, {E::HaberOnceki}, {E::HaberSonraki}}, false},
        {"rfHizsiz", rf, {}, false},
        {"rfHiz", rfHiz, {{E::HizAyarla, -7}}, false},
        {"rfArkasindaJog", rfJog, {{E::HizAsagi}}, false},
    };
    TKumandaCozucu c;
    for (const auto& a : adimlar) {
        EXPECT_EQ(c.Coz(a.m), a.istekler) << a.ad;
        EXPECT_EQ(c.SonPot(), a.pot) << a.ad;
    }
}

TEST(KumandaCozucu, UzunBasma)
{
    // Only the left and right keys have a long-press action; no key gives nullopt.
    EXPECT_EQ(TKumandaCozucu::UzunBasma(tusSol), E::BelgeBas);
    EXPECT_EQ(TKumandaCozucu::UzunBasma(tusSag), E::BelgeSon);
    EXPECT_EQ(TKumandaCozucu::UzunBasma(tusYok), std::nullopt);
}

} // namespace
