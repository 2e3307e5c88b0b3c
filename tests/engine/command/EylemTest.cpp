/*
 * Exercises TEylem, the action layer, against the fake target TSahteHedef, checking the speed,
 * position and recorded calls that each input leaves behind. One key table drives two input paths:
 * the Qt path (QtTusCevir, then TusBasildi) and the TUS server command through TKomutIsle, so both
 * paths are held to the same expectations. Further fixtures cover paging and nudging, story
 * navigation, blanking, monitor cycling, the pointer toggle, mouse buttons and the wheel. Cases
 * that change the global Ayar put it back afterwards, so later tests start from defaults.
 */
#include <engine/actions/Eylem.h>

#include <engine/command/KomutIsle.h>
#include <shared/settings/Ayar.h>
#include <tests/engine/command/SahteHedef.h>
#include <tests/support/GeciciOrtam.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Marks an expected position as unchecked. The test tests it with std::isnan, because NaN never
// compares equal and an EXPECT_EQ against it would always fail.
constexpr double kHerhangi = std::numeric_limits<double>::quiet_NaN();
constexpr double kK = -3000; // the position every key row starts from

// Chooses the input path for a key row. Qt converts through QtTusCevir and then calls TusBasildi.
// Komut builds a "TUS code payload" line for TKomutIsle.
enum class TKaynak { Qt, Komut };

// One key press through the form's key handling (Qt) or the TUS command, and what it leaves behind.
struct TTusDurum {
    const char* ad;
    TKaynak kaynak;
    int tus; // Qt::Key or the TUS key code
    Qt::KeyboardModifiers degistirici;
    const char* metin; // Qt: the event's text; TUS: the payload
    // Passed to QtTusCevir. The CtrlShift5TaramaKodu row sends Key_Percent with "%" and scan code
    // 14, and expects the same -10 as Key_5 with Ctrl+Shift.
    quint32 taramaKodu;
    // Speed set on the target before the key is handled. SetUp also marks the target active when
    // this is nonzero.
    double hiz; // before
    // Copied into Ayar.KontrolTersTuslar. For example, YukariTers presses Up at speed 5 and
    // expects 4, where the unreversed table would give 6.
    bool tersTuslar;
    double beklenenHiz;
    double beklenenKonum;      // kHerhangi: not looked at
    // An empty string means no notable call may be recorded.
    const char* beklenenCagri; // the notable calls, joined by ","
};

// Shorthands for the modifier column. Komut rows always use kYok, because TUS carries modifiers as
// words in its payload, as in "SHIFT" or "CTRL".
const Qt::KeyboardModifiers kYok = Qt::NoModifier;
const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
const Qt::KeyboardModifiers kAlt = Qt::AltModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Up stops at 15 (YukariSinirda) and Shift jumps to ±15. Ctrl+Up and Ctrl+Down set ±1, Ctrl+5 sets
// 10 and Shift negates it, Ctrl+0 stops, and Ctrl+8 changes nothing. Space toggles between 0 and
// 1, and Ctrl+Space negates the speed (4 to -4) or starts from 0 at 1. Ctrl+PageUp and
// Ctrl+PageDown move the position by 918 and stop. Among TUS rows, 65536+38 acts as 38, and a
// lowercase "ctrl" is not a modifier, so Up from 7 gives 8.
const TTusDurum kTuslar[] = {
    {"YukariArtar", TKaynak::Qt, Qt::Key_Up, kYok, "", 0, 14, false, 15, kK, ""},
    {"YukariSinirda", TKaynak::Qt, Qt::Key_Up, kYok, "", 0, 15, false, 15, kK, ""},
    {"YukariTers", TKaynak::Qt, Qt::Key_Up, kYok, "", 0, 5, true, 4, kK, ""},
    {"AltYukariDuzTablo", TKaynak::Qt, Qt::Key_Up, kAlt, "", 0, 5, false, 6, kK, ""},
    {"ShiftYukariMaks", TKaynak::Qt, Qt::Key_Up, kShift, "", 0, 3, false, 15, kK, ""},
    {"ShiftYukariMaksTers", TKaynak::Qt, Qt::Key_Up, kShift, "", 0, 3, true, -15, kK, ""},
    {"CtrlYukariHemen", TKaynak::Qt, Qt::Key_Up, kCtrl, "", 0, 7, false, 1, kK, ""},
    {"CtrlAsagiHemen", TKaynak::Qt, Qt::Key_Down, kCtrl, "", 0, 7, false, -1, kK, ""},
    {"ShiftAsagiMaks", TKaynak::Qt, Qt::Key_Down, kShift, "", 0, 3, false, -15, kK, ""},
    {"AsagiAzalir", TKaynak::Qt, Qt::Key_Down, kYok, "", 0, 3, false, 2, kK, ""},
    {"Ctrl5", TKaynak::Qt, Qt::Key_5, kCtrl, "5", 0, 3, false, 10, kK, ""},
    {"CtrlShift5TaramaKodu", TKaynak::Qt, Qt::Key_Percent, kCtrlShift, "%", 14, 3, false, -10, kK, ""},
    {"CtrlShift5", TKaynak::Qt, Qt::Key_5, kCtrlShift, "", 0, 3, false, -10, kK, ""},
    {"Ctrl0", TKaynak::Qt, Qt::Key_0, kCtrl, "", 0, 3, false, 0, kK, ""},
    {"Ctrl8Hicbir", TKaynak::Qt, Qt::Key_8, kCtrl, "", 0, 3, false, 3, kK, ""},
    {"RakamTekBasina", TKaynak::Qt, Qt::Key_5, kYok, "5", 0, 3, false, 3, kK, ""},
    {"BoslukBaslar", TKaynak::Qt, Qt::Key_Space, kYok, " ", 0, 0, false, 1, kK, ""},
    {"BoslukDurdurur", TKaynak::Qt, Qt::Key_Space, kYok, " ", 0, 5, false, 0, kK, ""},
    {"HarfaBaslar", TKaynak::Qt, Qt::Key_A, kYok, "a", 0, 0, false, 1, kK, ""},
    {"ShiftAShiftBoslukBagsiz", TKaynak::Qt, Qt::Key_A, kShift, "A", 0, 5, false, 5, kK, ""},
    {"BuyukADurdurur", TKaynak::Qt, Qt::Key_A, kYok, "A", 0, 5, false, 0, kK, ""},
    {"ShiftbAsagiMaks", TKaynak::Qt, Qt::Key_B, kShift, "B", 0, 3, false, -15, kK, ""},
    {"HarfcYukari", TKaynak::Qt, Qt::Key_C, kYok, "c", 0, 2, false, 3, kK, ""},
    {"BaskaHarf", TKaynak::Qt, Qt::Key_Z, kYok, "z", 0, 2, false, 2, kK, ""},
    {"CtrlBoslukTers", TKaynak::Qt, Qt::Key_Space, kCtrl, "", 0, 4, false, -4, kK, ""},
    {"CtrlBoslukSifirdan", TKaynak::Qt, Qt::Key_Space, kCtrl, "", 0, 0, false, 1, kK, ""},
    {"SayfaYukariHiz", TKaynak::Qt, Qt::Key_PageUp, kYok, "", 0, 2, false, 3, kK, ""},
    {"SayfaAsagiHiz", TKaynak::Qt, Qt::Key_PageDown, kYok, "", 0, 2, false, 1, kK, ""},
    {"CtrlSayfaOnceki", TKaynak::Qt, Qt::Key_PageUp, kCtrl, "", 0, 2, false, 0, kK + 918, ""},
    {"CtrlSayfaSonraki", TKaynak::Qt, Qt::Key_PageDown, kCtrl, "", 0, 2, false, 0, kK - 918, ""},
    {"ShiftSayfaAsagiBagsiz", TKaynak::Qt, Qt::Key_PageDown, kShift, "", 0, 2, false, 2, kK, ""},
    {"EscDurdurur", TKaynak::Qt, Qt::Key_Escape, kYok, "", 0, 6, false, 0, kK, "AyarDugmesi"},
    {"HomeBas", TKaynak::Qt, Qt::Key_Home, kYok, "", 0, 6, false, 0, 0, "BasaGit"},
    {"EndSon", TKaynak::Qt, Qt::Key_End, kYok, "", 0, 6, false, 0, 80, "SonaGit"},
    {"SolOncekiHaber", TKaynak::Qt, Qt::Key_Left, kYok, "", 0, 6, false, 0, -2000, ""},
    {"SagSonrakiHaber", TKaynak::Qt, Qt::Key_Right, kYok, "", 0, 6, false, 0, -5000, ""},
    {"InsertSpot", TKaynak::Qt, Qt::Key_Insert, kYok, "", 0, 0, false, 0, kK, "Spot"},
    {"F1Ayar", TKaynak::Qt, Qt::Key_F1, kYok, "", 0, 0, false, 0, kK, "AyarAc"},
    {"F5Baslar", TKaynak::Qt, Qt::Key_F5, kYok, "", 0, 0, false, 1, kK, ""},
    {"F5Calisirken", TKaynak::Qt, Qt::Key_F5, kYok, "", 0, 3, false, 3, kK, ""},
    {"F11Monitor", TKaynak::Qt, Qt::Key_F11, kYok, "", 0, 0, false, 0, kK, "Monitor1"},
    {"PauseBos", TKaynak::Qt, Qt::Key_Pause, kYok, "", 0, 4, false, 0, kK, "BosGir"},
    {"F12AltsizHicbir", TKaynak::Qt, Qt::Key_F12, kYok, "", 0, 0, false, 0, kK, ""},
    {"AltF12Bilgi", TKaynak::Qt, Qt::Key_F12, kAlt, "", 0, 0, false, 0, kK, "Bilgi"},

    {"TusYukari", TKaynak::Komut, 38, kYok, "", 0, 14, false, 15, kK, ""},
    {"TusYukariBosluklu", TKaynak::Komut, 38, kYok, " ", 0, 14, false, 15, kK, ""},
    {"TusUst16BitAtilir", TKaynak::Komut, 65536 + 38, kYok, "", 0, 2, false, 3, kK, ""},
    {"TusShiftYukari", TKaynak::Komut, 38, kYok, "SHIFT", 0, 3, false, 15, kK, ""},
    {"TusCtrlYukari", TKaynak::Komut, 38, kYok, "CTRL", 0, 7, false, 1, kK, ""},
    {"TusCtrl5", TKaynak::Komut, 53, kYok, "CTRL", 0, 3, false, 10, kK, ""},
    {"TusCtrlSayfaSonraki", TKaynak::Komut, 34, kYok, "CTRL", 0, 2, false, 0, kK - 918, ""},
    {"TusShiftSayfaAsagiBagsiz", TKaynak::Komut, 34, kYok, "SHIFT", 0, 2, false, 2, kK, ""},
    {"TusCtrlBoslukTers", TKaynak::Komut, 32, kYok, "CTRL", 0, 4, false, -4, kK, ""},
    {"TusKucukHarfDegistiriciYok", TKaynak::Komut, 38, kYok, "ctrl", 0, 7, false, 8, kK, ""},
    {"TusHarfKoduBagsiz", TKaynak::Komut, 65, kYok, "", 0, 2, false, 2, kK, ""},
    {"TusF12AltYok", TKaynak::Komut, 123, kYok, "", 0, 0, false, 0, kK, ""},
    {"TusInsert", TKaynak::Komut, 45, kYok, "", 0, 0, false, 0, kK, "Spot"},
    {"TusPause", TKaynak::Komut, 19, kYok, "", 0, 0, false, 0, kK, "BosGir"},
};

// Each instance loads one key row into the fake target and the settings before TEylem sees the
// key.
class TusTablosuTest : public GeciciOrtamTest, public ::testing::WithParamInterface<TTusDurum> {
protected:
    void SetUp() override
    {
        // Must be in place before the key is handled. TearDown clears it so that the global
        // setting does not leak into the next row.
        Ayar.KontrolTersTuslar = GetParam().tersTuslar;
        Hedef.BlokYuk = 1000;
        // With headings at 500, 2000 and 5000 and position -3000, Left expects -2000 and Right
        // expects -5000.
        Hedef.Basliklar = {500, 2000, 5000};
        Hedef.Konum = kK;
        Hedef.Monitorler = 2;
        Hedef.Hiz = GetParam().hiz;
        // Aktif follows the speed, so a row with speed 0 starts stopped. BoslukBaslar and F5Baslar
        // rely on this to see a start.
        Hedef.Aktif = Hedef.Hiz != 0;
    }
    void TearDown() override { Ayar.KontrolTersTuslar = false; }

    TSahteHedef Hedef;
    // Declared after Hedef because members initialise in declaration order, so TEylem receives a
    // target that is already constructed.
    TEylem Eylem{Hedef};
};

TEST_P(TusTablosuTest, Etki)
{
    const TTusDurum& d = GetParam();
    if (d.kaynak == TKaynak::Qt) {
        const auto tus = TEylem::QtTusCevir(d.tus, d.degistirici, QString::fromUtf8(d.metin), d.taramaKodu);
        // If the conversion yields nothing, TusBasildi is skipped, and such rows must expect the
        // state SetUp left behind.
        if (tus)
            Eylem.TusBasildi(*tus);
    } else {
        TSahteCikis cikis;
        // The TUS path runs through the dispatcher with a throwaway output and a null connection.
        TKomutIsle isle(Hedef, Eylem, cikis);
        // Gives, for example, "TUS 38 CTRL". With an empty payload the line ends in a space, and
        // TusYukari expects that to be harmless, just as the explicit space in TusYukariBosluklu
        // is.
        isle.SunucuMesajIsle(QStringLiteral("TUS %1 %2").arg(d.tus).arg(QString::fromUtf8(d.metin)), nullptr);
    }
    // Compared exactly, which holds because every expected speed is a small whole number.
    EXPECT_EQ(Hedef.Hiz, d.beklenenHiz);
    if (!std::isnan(d.beklenenKonum)) {
        EXPECT_EQ(Hedef.Konum, d.beklenenKonum);
    }
    // Joins the recorded calls with commas so they can be compared with the row's string.
    EXPECT_EQ(Hedef.Cagrilar.join(u','), QString::fromUtf8(d.beklenenCagri));
}

// Test names come from the ad column, so each ad must be unique and a valid gtest name.
INSTANTIATE_TEST_SUITE_P(, TusTablosuTest, ::testing::ValuesIn(kTuslar),
                         [](const auto& i) { return std::string(i.param.ad); });

// A fresh fake target and TEylem for each single-scenario test.
class EylemTest : public GeciciOrtamTest {
protected:
    TSahteHedef Hedef;
    TEylem Eylem{Hedef};
};

TEST_F(EylemTest, SayfaVeTasi)
{
    Hedef.Konum = -2000;
    Hedef.Hiz = 4;
    Hedef.Aktif = true;
    // From -2000 while running, SayfaOnceki lands at -1082 and drops the speed to 0.
    Eylem.SayfaOnceki();
    EXPECT_EQ(Hedef.Konum, -2000 + 918);
    EXPECT_EQ(Hedef.Hiz, 0);

    Hedef.Konum = -2000;
    // SetPrompterHiz(3) makes the target run, so the nudge below has to stop it as well as move
    // it.
    Hedef.SetPrompterHiz(3);
    Eylem.SayfaYukariTasi(false);
    EXPECT_EQ(Hedef.Konum, -2030); // forward: the script moves up by a 36th of the frame
    EXPECT_EQ(Hedef.Hiz, 0);
    EXPECT_FALSE(Hedef.Aktif);
    Eylem.SayfaYukariTasi(true);
    // Nudging in the opposite direction moves 30 the other way, back to -2000.
    EXPECT_EQ(Hedef.Konum, -2000);
    Eylem.SayfaAsagiTasi(false);
    EXPECT_EQ(Hedef.Konum, -1970);
    EXPECT_EQ(Hedef.YenilemeSayisi, 3);
}

TEST_F(EylemTest, HaberSinirlari)
{
    // With headings at 500 and 2000 and position -2500, no heading lies past 2500. HaberSonraki
    // therefore calls SonaGit and expects 1080 - 3000 = -1920.
    Hedef.Basliklar = {500, 2000};
    Hedef.BlokYuk = 3000;
    Hedef.Konum = -2500;
    Eylem.HaberSonraki(); // past the last story: the script's end
    EXPECT_EQ(Hedef.Cagrilar, QStringList{QStringLiteral("SonaGit")});
    EXPECT_EQ(Hedef.Konum, 1080 - 3000);

    Hedef.Cagrilar.clear();
    Hedef.Konum = -300;
    Eylem.HaberOnceki(); // before the first story: position 0
    EXPECT_EQ(Hedef.Cagrilar, QStringList{QStringLiteral("BasaGit")});
    EXPECT_EQ(Hedef.Konum, 0);

    // The previous heading before 2500 is 2000, so the position becomes -2000 and the running
    // speed 5 drops to 0.
    Hedef.Konum = -2500;
    Hedef.SetPrompterHiz(5);
    Eylem.HaberOnceki();
    EXPECT_EQ(Hedef.Konum, -2000);
    EXPECT_EQ(Hedef.Hiz, 0);
}

TEST_F(EylemTest, HareketTersSifirdanBaslatir)
{
    // The fresh target has speed 0, so reversing starts at 1 and activates, instead of negating
    // zero.
    Eylem.HareketTers();
    EXPECT_EQ(Hedef.Hiz, 1);
    EXPECT_TRUE(Hedef.Aktif);
}

TEST_F(EylemTest, BosEkran)
{
    Eylem.EkranBosCik(); // hidden: nothing, not even the outputs
    EXPECT_TRUE(Hedef.Cagrilar.isEmpty());
    // Blanking stops the scroll, taking speed 4 to 0.
    Hedef.SetPrompterHiz(4);
    Eylem.EkranBosGirCik();
    EXPECT_TRUE(Hedef.Bos);
    EXPECT_EQ(Hedef.Hiz, 0);
    Eylem.EkranBosGirCik();
    EXPECT_FALSE(Hedef.Bos);
    // The first EkranBosCik records nothing because the screen was not blank, so only this one
    // pair appears.
    EXPECT_EQ(Hedef.Cagrilar, (QStringList{QStringLiteral("BosGir"), QStringLiteral("BosCik")}));
}

TEST_F(EylemTest, MonitorDonerVeTamEkran)
{
    Hedef.Monitorler = 3;
    Hedef.Monitor = 2;
    // With 3 monitors and monitor 2 selected, moving wraps round to 0 and also switches to full
    // screen.
    Eylem.EkranMonitorTasi();
    EXPECT_EQ(Hedef.Monitor, 0);
    EXPECT_TRUE(Hedef.TamEkran);
}

TEST_F(EylemTest, Isaretci)
{
    Ayar.IsaretciGoster = false;
    // Flips the global pointer setting and re-lays the pointer once.
    Eylem.GorunumIsaretci();
    EXPECT_TRUE(Ayar.IsaretciGoster);
    EXPECT_EQ(Hedef.IsaretciAyarSayisi, 1);
    // Restores the global setting for later tests.
    Ayar.IsaretciGoster = false;
}

struct TFareDurum {
    const char* ad;
    Qt::MouseButton dugme;
    double hiz;
    const char* cagri;
    double beklenenHiz;
};
// Left while running records AyarDugmesi (the stop) before Surukle. Left while stopped starts at
// speed 1. Middle records FareVarsayilan and keeps the speed. Right records nothing.
const TFareDurum kFareler[] = {
    {"SolCalisirkenDurdurur", Qt::LeftButton, 5, "AyarDugmesi,Surukle", 0},
    {"SolDururkenBaslatir", Qt::LeftButton, 0, "Surukle", 1},
    {"OrtaFareGeriGelir", Qt::MiddleButton, 5, "FareVarsayilan", 5},
    {"SagHicbir", Qt::RightButton, 5, "", 5},
};
class FareTest : public GeciciOrtamTest, public ::testing::WithParamInterface<TFareDurum> {};
TEST_P(FareTest, Dugme)
{
    // Built locally for each case instead of in a fixture.
    TSahteHedef hedef;
    TEylem eylem(hedef);
    hedef.Hiz = GetParam().hiz;
    hedef.Aktif = hedef.Hiz != 0;
    eylem.FareBasildi(GetParam().dugme);
    EXPECT_EQ(hedef.Cagrilar.join(u','), QString::fromUtf8(GetParam().cagri));
    EXPECT_EQ(hedef.Hiz, GetParam().beklenenHiz);
}
INSTANTIATE_TEST_SUITE_P(, FareTest, ::testing::ValuesIn(kFareler),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TTekerDurum {
    const char* ad;
    int delta;
    bool sagBasili;
    bool tersFare;
    double beklenenHiz;
    double beklenenKonum;
};
// All rows start at speed 3 and position -3000. A wheel delta of +120 gives 4 and -120 gives 2,
// and KontrolTersFare swaps them. With the right button held, the wheel navigates stories instead:
// delta 120 goes to the previous story (-2000), delta -120 or 0 goes to the next (-5000), and the
// speed drops to 0.
const TTekerDurum kTekerler[] = {
    {"Ileri", 120, false, false, 4, -3000},
    {"Geri", -120, false, false, 2, -3000},
    {"IleriTers", 120, false, true, 2, -3000},
    {"SagBasiliSonrakiHaber", -120, true, false, 0, -5000},
    {"SagBasiliSifirSonrakiHaber", 0, true, false, 0, -5000},
    {"SagBasiliOncekiHaber", 120, true, false, 0, -2000},
};
class TekerTest : public GeciciOrtamTest, public ::testing::WithParamInterface<TTekerDurum> {};
TEST_P(TekerTest, Hiz)
{
    // Set before TEylem is built. The reset at the end still runs, because a failed EXPECT does
    // not abort the test.
    Ayar.KontrolTersFare = GetParam().tersFare;
    TSahteHedef hedef;
    TEylem eylem(hedef);
    hedef.Basliklar = {500, 2000, 5000};
    hedef.Konum = -3000;
    hedef.SetPrompterHiz(3);
    eylem.FareTekerlek(GetParam().delta, GetParam().sagBasili);
    EXPECT_EQ(hedef.Hiz, GetParam().beklenenHiz);
    EXPECT_EQ(hedef.Konum, GetParam().beklenenKonum);
    Ayar.KontrolTersFare = false;
}
INSTANTIATE_TEST_SUITE_P(, TekerTest, ::testing::ValuesIn(kTekerler),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace
