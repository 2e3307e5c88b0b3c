// Controller frames and long presses as the engine's actions see them.
#include <engine/actions/Eylem.h>
#include <engine/kumanda/EngineKumanda.h>
#include <shared/settings/Ayar.h>
#include <tests/engine/command/SahteHedef.h>

#include <gtest/gtest.h>

namespace {

// One controller frame case: frame fields, the starting speed and idle state of the fake target,
// and the expected speed, position, idle state and calls afterwards.
struct TMesajDurum {
    const char* ad;
    const char* veriTur;
    TKumandaTur cihaz;
    TKumandaTur elcik;
    bool hizVeri;
    qint32 hiz;
    qint32 fark;
    bool asagi, sola, saga, pot;
    // When set, a pot-held frame is processed first, so the case starts with SonPotDurum true.
    bool oncekiPot; // the previous jog frame held the pot button
    bool ters;
    bool studyoda; // the studio steers a remote engine with the controllers
    double baslangicHiz;
    bool bos;
    double beklenenHiz;
    double beklenenKonum;
    bool beklenenBos;
    QStringList cagrilar;
};

// Every case starts at this position, and expected positions are offsets from it. For example,
// PotBasiliGeriTasir expects kKonum - 30 = -1030.
constexpr double kKonum = -1000;

// clang-format off
const TMesajDurum kMesajlar[] = {
    {"KimlikYoksayilir", "Bilgi", ktJog, ktYok, false, 0, -1, true, false, false, false, false, false, false, 3, true, 3, kKonum, true, {}},
    {"StudyoSahipYoksayilir", "Veri", ktJog, ktYok, false, 0, -1, true, false, false, false, false, false, true, 3, true, 3, kKonum, true, {}},
    {"HerCerceveBosEkrandanCikar", "Veri", ktAyakPedal, ktYok, false, 0, -1, false, false, false, false, false, false, false, 3, true, 3, kKonum, false, {"BosCik"}},
    {"TusAsagiBaslatir", "Veri", ktJog, ktYok, false, 0, 0, true, false, false, false, false, false, false, 0, false, 1, kKonum, false, {"BosCik"}},
    {"TusAsagiDurdurur", "Veri", ktJog, ktYok, false, 0, -1, true, false, false, false, false, false, false, 4, false, 0, kKonum, false, {"BosCik"}},
    {"TusSolaOncekiHaber", "Veri", ktJog, ktYok, false, 0, 0, false, true, false, false, false, false, false, 0, false, 0, 0, false, {"BosCik", "BasaGit"}},
    {"TusSagaSonrakiHaberVeBiter", "Veri", ktJog, ktYok, false, 0, -1, false, false, true, false, false, false, false, 0, false, 0, 1080 - 10000, false, {"BosCik", "SonaGit"}},
    {"RfHiz", "Veri", ktRfAlici, ktRfElcik, true, 7, 0, false, false, false, false, false, false, false, 2, false, 7, kKonum, false, {"BosCik"}},
    {"RfHizSinir", "Veri", ktRfAlici, ktRfElcik, true, -16, 0, false, false, false, false, false, false, false, 2, false, -15, kKonum, false, {"BosCik"}},
    {"RfHizVeriYok", "Veri", ktRfAlici, ktRfElcik, false, 7, -1, false, false, false, false, false, false, false, 2, false, 2, kKonum, false, {"BosCik"}},
    {"RfTersHizaDokunmaz", "Veri", ktRfAlici, ktRfElcik, true, 5, 0, false, false, false, false, false, true, false, 2, false, 5, kKonum, false, {"BosCik"}},
    {"JogGeriCevirHizlanir", "Veri", ktJog, ktYok, false, 0, -1, false, false, false, false, false, false, false, 3, false, 4, kKonum, false, {"BosCik"}},
    {"JogIleriCevirYavaslar", "Veri", ktJog, ktYok, false, 0, 2, false, false, false, false, false, false, false, 3, false, 2, kKonum, false, {"BosCik"}},
    {"JogTers", "Veri", ktJog, ktYok, false, 0, -1, false, false, false, false, false, true, false, 3, false, 2, kKonum, false, {"BosCik"}},
    {"RfAliciUzerindenJog", "Veri", ktRfAlici, ktJog, false, 9, -1, false, false, false, false, false, false, false, 3, false, 4, kKonum, false, {"BosCik"}},
    {"PotYeniBasildiBirKezBaslatir", "Veri", ktJog, ktYok, false, 0, -3, false, false, false, true, false, false, false, 0, false, 1, kKonum, false, {"BosCik"}},
    {"PotBasiliGeriTasir", "Veri", ktJog, ktYok, false, 0, -1, false, false, false, true, true, false, false, 0, false, 0, kKonum - 30, false, {"BosCik"}},
    {"PotBasiliIleriTasir", "Veri", ktJog, ktYok, false, 0, 1, false, false, false, true, true, false, false, 0, false, 0, kKonum + 30, false, {"BosCik"}},
    {"PotBasiliTersTasir", "Veri", ktJog, ktYok, false, 0, 1, false, false, false, true, true, true, false, 0, false, 0, kKonum - 30, false, {"BosCik"}},
    {"PotBirakildiCevirmez", "Veri", ktJog, ktYok, false, 0, -1, false, false, false, false, true, false, false, 3, false, 3, kKonum, false, {"BosCik"}},
    {"BaskaTurHizaDokunmaz", "Veri", ktPen, ktYok, true, 9, -1, false, false, false, false, false, false, false, 3, false, 3, kKonum, false, {"BosCik"}},
};
// clang-format on

void AyarKur(bool studyoda)
{
    // The studio mode (remote control on, local off) is the state in which frames and long presses
    // are ignored.
    Ayar.Editor_Engine_Lokal = !studyoda;
    Ayar.Editor_Engine_UzakKumanda = studyoda;
}

// The target counts as active exactly when its speed is non-zero. Clearing Cagrilar leaves only
// the calls made by the frame under test.
void HedefKur(TSahteHedef& h, double hiz, bool bos)
{
    h.Hiz = hiz;
    h.Aktif = hiz != 0;
    h.Konum = kKonum;
    h.Bos = bos;
    h.Cagrilar.clear();
}

class EngineKumandaMesajTest : public ::testing::TestWithParam<TMesajDurum> {
protected:
    // Ayar is global, so local mode is restored even when an assertion ends the test early.
    void TearDown() override { AyarKur(false); }
};

TEST_P(EngineKumandaMesajTest, Etki)
{
    const TMesajDurum& d = GetParam();
    TSahteHedef hedef;
    TEylem eylem(hedef);
    TEngineKumanda kumanda(eylem, hedef);
    // Local mode while the earlier pot frame runs, so that frame is always processed.
    AyarKur(false);

    TKumandaMesaj m;
    m.VeriTur = QString::fromLatin1(d.veriTur);
    m.CihazTur = d.cihaz;
    m.Elcik.Tur = d.elcik;
    // The pot frame is a copy of m, so it has the same device and controller types.
    if (d.oncekiPot) {
        TKumandaMesaj pot = m;
        pot.VeriTur = QStringLiteral("Veri");
        pot.TusPot = true;
        kumanda.MesajIsle(pot, false);
        ASSERT_TRUE(kumanda.SonPotDurum());
    }
    // Runs after the pot frame, so whatever that frame did to the target is wiped and only the
    // controller's remembered pot state carries over.
    HedefKur(hedef, d.baslangicHiz, d.bos);
    // Studio mode is set only now, so it affects just the frame under test.
    AyarKur(d.studyoda);

    m.HizVeriMevcut = d.hizVeri;
    m.Hiz = d.hiz;
    m.HizFark = d.fark;
    m.TusAsagi = d.asagi;
    m.TusSola = d.sola;
    m.TusSaga = d.saga;
    m.TusPot = d.pot;
    kumanda.MesajIsle(m, d.ters);

    // Exact comparison works because every expected value is a whole number or a sum of whole
    // numbers.
    EXPECT_EQ(hedef.Hiz, d.beklenenHiz);
    EXPECT_EQ(hedef.Konum, d.beklenenKonum);
    EXPECT_EQ(hedef.Bos, d.beklenenBos);
    EXPECT_EQ(hedef.Cagrilar, d.cagrilar);
}

INSTANTIATE_TEST_SUITE_P(, EngineKumandaMesajTest, ::testing::ValuesIn(kMesajlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// A press and release of the pot button toggle once; turning while it is held moves by a nudge each frame.
TEST(EngineKumandaTest, PotDizisi)
{
    // Traced below: the press with no turn starts 0 to 1; two held frames at -1 stop and move 2 ×
    // 30 back; the first release frame ignores its turn; the second acts as an ordinary jog turn
    // back, 0 to 1.
    AyarKur(false);
    TSahteHedef hedef;
    TEylem eylem(hedef);
    TEngineKumanda kumanda(eylem, hedef);
    HedefKur(hedef, 0, false);
    TKumandaMesaj m;
    m.VeriTur = QStringLiteral("Veri");
    m.CihazTur = ktJog;
    m.TusPot = true;
    m.HizFark = 0;
    kumanda.MesajIsle(m, false);
    // A fresh press with no turn toggles once from stopped to speed 1.
    EXPECT_EQ(hedef.Hiz, 1);
    m.HizFark = -1;
    kumanda.MesajIsle(m, false);
    kumanda.MesajIsle(m, false);
    EXPECT_EQ(hedef.Hiz, 0);
    // Each held frame at -1 moves back 30, so two frames give kKonum - 60.
    EXPECT_EQ(hedef.Konum, kKonum - 60);
    m.TusPot = false;
    kumanda.MesajIsle(m, false);
    // The frame in which the pot is released does not act on its turn, as in PotBirakildiCevirmez.
    EXPECT_EQ(hedef.Hiz, 0);
    kumanda.MesajIsle(m, false);
    // The button is now up in both frames, so the -1 turn speeds up by one, as in
    // JogGeriCevirHizlanir.
    EXPECT_EQ(hedef.Hiz, 1);
    EXPECT_FALSE(kumanda.SonPotDurum());
}

struct TUzunDurum {
    const char* ad;
    TKumandaTus tus;
    bool studyoda;
    QStringList cagrilar;
};

// A long left press goes to the document's start and a long right press to its end. No key, or
// studio mode, makes no call.
const TUzunDurum kUzunlar[] = {
    {"SolBelgeBasi", tusSol, false, {"BasaGit"}},
    {"SagBelgeSonu", tusSag, false, {"SonaGit"}},
    {"YokHicbirSey", tusYok, false, {}},
    {"StudyoSahipYoksayilir", tusSol, true, {}},
};

class EngineKumandaUzunTest : public ::testing::TestWithParam<TUzunDurum> {
protected:
    void TearDown() override { AyarKur(false); }
};

TEST_P(EngineKumandaUzunTest, Etki)
{
    const TUzunDurum& d = GetParam();
    TSahteHedef hedef;
    TEylem eylem(hedef);
    TEngineKumanda kumanda(eylem, hedef);
    // Speed 3 and not idle, the same starting state for every long-press case.
    HedefKur(hedef, 3, false);
    AyarKur(d.studyoda);
    kumanda.UzunBasmaIsle(d.tus);
    EXPECT_EQ(hedef.Cagrilar, d.cagrilar);
}

INSTANTIATE_TEST_SUITE_P(, EngineKumandaUzunTest, ::testing::ValuesIn(kUzunlar),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace
