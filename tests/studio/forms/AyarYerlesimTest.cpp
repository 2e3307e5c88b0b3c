/*
 * Tests the layout dialog by turning its nine checkboxes and the nine matching TAyar flags into
 * nine-character strings of '0' and '1' in one fixed order, so each case is a start string, an
 * action and an expected string. Parameterized suites check the three preset buttons and the
 * dependency rules between boxes. Single tests check the opening state, that OK writes the
 * settings before the apply callback runs, that Escape leaves them untouched, and that every
 * button has an accessible name. Dialogs opened through AyarYerlesimAc are held in QPointer
 * because they delete themselves.
 */
#include <shared/forms/ErisimAd.h>
#include <shared/settings/Ayar.h>
#include <studio/forms/AyarYerlesim.h>

#include <tests/support/Bekle.h>

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// The nine boxes as a string in the order Story Rundown RunMos RunFtp Prompter Kumanda Engine Mesaj CC.
std::string Kutular(const TAyarYerlesim& d)
{
    std::string s;
    for (const QCheckBox* k : {d.YerStory, d.YerRundown, d.YerRunMos, d.YerRunFtp, d.YerPrompter, d.YerKumanda,
                               d.YerEngine, d.YerMesaj, d.YerCC})
        s += k->isChecked() ? '1' : '0';
    return s;
}

// Reads the flags in the same order as Kutular, so the two strings compare directly; with only
// Story and Rundown set it gives "110000000".
std::string Ayarlar(const TAyar& a)
{
    std::string s;
    for (bool b : {a.Yer_Story, a.Yer_Rundown, a.Yer_RunMos, a.Yer_RunFtp, a.Yer_Prompter, a.Yer_Kumanda, a.Yer_Engine,
                   a.Yer_Mesaj, a.Yer_CC})
        s += b ? '1' : '0';
    return s;
}

// The reverse of Ayarlar: any character other than '1' clears its flag, and s.at throws
// std::out_of_range if s is shorter than nine characters.
void AyarVer(TAyar& a, const std::string& s)
{
    bool* alanlar[] = {&a.Yer_Story,   &a.Yer_Rundown, &a.Yer_RunMos, &a.Yer_RunFtp, &a.Yer_Prompter,
                       &a.Yer_Kumanda, &a.Yer_Engine,  &a.Yer_Mesaj,  &a.Yer_CC};
    for (size_t i = 0; i < 9; ++i)
        *alanlar[i] = s.at(i) == '1';
}

struct TSecimDurum {
    const char* ad;
    const char* baslangic;
    const char* secim; // object name of the preset
    const char* beklenen;
};
// Each preset's result does not depend on the start state: SecTam ticks all nine, SecAz clears
// all, and SecOrta leaves only Story, Prompter, Kumanda and Engine ticked ("100011100").
const TSecimDurum kSecimler[] = {
    {"TamHepsiBos", "000000000", "SecTam", "111111111"},    {"TamKarisik", "101010101", "SecTam", "111111111"},
    {"OrtaHepsiDolu", "111111111", "SecOrta", "100011100"}, {"OrtaHepsiBos", "000000000", "SecOrta", "100011100"},
    {"AzHepsiDolu", "111111111", "SecAz", "000000000"},     {"AzKarisik", "011100010", "SecAz", "000000000"},
};

class YerlesimSecimTest : public ::testing::TestWithParam<TSecimDurum> {};

TEST_P(YerlesimSecimTest, KutularSecimeGore)
{
    TAyar ayar;
    AyarVer(ayar, GetParam().baslangic);
    TAyarYerlesim d(ayar);
    // Presets are looked up by object name, so a renamed button fails the ASSERT_NE instead of
    // dereferencing null.
    auto* secim = d.findChild<QPushButton*>(QLatin1String(GetParam().secim));
    ASSERT_NE(secim, nullptr);
    QTest::mouseClick(secim, Qt::LeftButton);
    EXPECT_EQ(Kutular(d), GetParam().beklenen);
    // Nothing is applied until OK.
    EXPECT_EQ(Ayarlar(ayar), GetParam().baslangic);
    // The page boxes follow the prompter box.
    const bool prompter = d.YerPrompter->isChecked();
    for (const QCheckBox* k : {d.YerKumanda, d.YerEngine, d.YerMesaj, d.YerCC})
        EXPECT_EQ(k->isEnabled(), prompter) << k->objectName().toStdString();
}
INSTANTIATE_TEST_SUITE_P(, YerlesimSecimTest, ::testing::ValuesIn(kSecimler),
                         [](const auto& i) { return std::string(i.param.ad); });

// One box clicked from a starting state; the dependency rules settle the others.
struct TKuralDurum {
    const char* ad;
    const char* baslangic;
    const char* kutu;
    const char* beklenen;
};
// Traced cases: from "000011111", ticking RunFtp also ticks Rundown ("010111111"); unticking
// Rundown clears both tab boxes; ticking Rundown alone also ticks RunMos; unticking the last
// ticked tab clears Rundown; unticking Prompter leaves its page boxes ticked.
const TKuralDurum kKurallar[] = {
    {"YalnizFtpRundownuIsaretler", "000011111", "YerRunFtp", "010111111"},
    {"YalnizMosRundownuIsaretler", "000011111", "YerRunMos", "011011111"},
    {"RundownKalkincaSekmelerKalkar", "111111111", "YerRundown", "100011111"},
    {"RundownTekBasinaMosuIsaretler", "100011111", "YerRundown", "111011111"},
    {"SonSekmeKalkincaRundownKalkar", "111011111", "YerRunMos", "100011111"},
    {"BirSekmeKalirsaRundownKalir", "111111111", "YerRunMos", "110111111"},
    {"PrompterKalkincaSayfaIsaretleriKalir", "111111111", "YerPrompter", "111101111"},
};

class YerlesimKuralTest : public ::testing::TestWithParam<TKuralDurum> {};

TEST_P(YerlesimKuralTest, BagimlilikKurallari)
{
    TAyar ayar;
    AyarVer(ayar, GetParam().baslangic);
    TAyarYerlesim d(ayar);
    // Shown so the box has its real height before the click point is worked out from it.
    d.show();
    ASSERT_EQ(Kutular(d), GetParam().baslangic);
    auto* kutu = d.findChild<QCheckBox*>(QLatin1String(GetParam().kutu));
    ASSERT_NE(kutu, nullptr);
    // On the indicator: a wide box takes clicks on its indicator and text only.
    QTest::mouseClick(kutu, Qt::LeftButton, {}, QPoint(6, kutu->height() / 2));
    EXPECT_EQ(Kutular(d), GetParam().beklenen);
}
INSTANTIATE_TEST_SUITE_P(, YerlesimKuralTest, ::testing::ValuesIn(kKurallar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(AyarYerlesimTest, AcilisAyarlariGosterir)
{
    TAyar ayar;
    // Prompter is '0' here while Kumanda is '1', which sets up the disabled-but-ticked check
    // below.
    AyarVer(ayar, "110101011");
    TAyarYerlesim d(ayar);
    EXPECT_EQ(Kutular(d), "110101011");
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Layout"));
    EXPECT_EQ(d.size(), QSize(456, 320));
    // YerCC is hidden, yet it is still read into every string.
    EXPECT_TRUE(d.YerCC->isHidden());
    EXPECT_FALSE(d.PanelSolNews->isHidden());
    // Prompter off: its pages keep their ticks but cannot be changed.
    EXPECT_FALSE(d.YerKumanda->isEnabled());
    EXPECT_TRUE(d.YerKumanda->isChecked());
    EXPECT_TRUE(d.KomutTamam->isDefault());
    // The presets carry Tag values 1, 0 and -1.
    EXPECT_EQ(d.SecTam->property("Tag").toInt(), 1);
    EXPECT_EQ(d.SecOrta->property("Tag").toInt(), 0);
    EXPECT_EQ(d.SecAz->property("Tag").toInt(), -1);
}

TEST(AyarYerlesimTest, TamamAyarlariYazarVeUygular)
{
    TAyar ayar;
    AyarVer(ayar, "111111111");
    int uygulanan = 0;
    std::string uygulanirken;
    // The callback snapshots ayar through its reference, which is how the message on the later
    // check proves that the settings are written before the apply step.
    QPointer<TAyarYerlesim> d = AyarYerlesimAc(nullptr, ayar, [&] {
        ++uygulanan;
        uygulanirken = Ayarlar(ayar);
    });
    ASSERT_TRUE(d);
    // Clicks start only once DonguyleBekle confirms the dialog is visible.
    ASSERT_TRUE(DonguyleBekle([&] { return d->isVisible(); }));
    QTest::mouseClick(d->SecOrta, Qt::LeftButton);
    QTest::mouseClick(d->KomutTamam, Qt::LeftButton);
    EXPECT_EQ(uygulanan, 1);
    EXPECT_EQ(uygulanirken, "100011100") << "the settings are written before the window applies them";
    EXPECT_EQ(Ayarlar(ayar), "100011100");
    EXPECT_TRUE(DonguyleBekle([&] { return d.isNull(); })) << "the dialog frees itself";
}

TEST(AyarYerlesimTest, VazgecHicbirSeyDegistirmez)
{
    TAyar ayar;
    AyarVer(ayar, "111111111");
    bool uygulandi = false;
    QPointer<TAyarYerlesim> d = AyarYerlesimAc(nullptr, ayar, [&] { uygulandi = true; });
    ASSERT_TRUE(DonguyleBekle([&] { return d->isVisible(); }));
    QTest::mouseClick(d->SecAz, Qt::LeftButton);
    // SecAz has cleared every box, yet Escape must leave the settings at "111111111" and must not
    // run the callback.
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_TRUE(DonguyleBekle([&] { return d.isNull(); }));
    EXPECT_FALSE(uygulandi);
    EXPECT_EQ(Ayarlar(ayar), "111111111");
}

TEST(AyarYerlesimTest, HerKontrolunErisilebilirAdiVar)
{
    TAyar ayar;
    TAyarYerlesim d(ayar);
    // QCheckBox and QPushButton both derive from QAbstractButton, so this covers the presets, OK
    // and every box, the hidden YerCC included.
    for (QWidget* w : d.findChildren<QAbstractButton*>())
        EXPECT_FALSE(ErisimAdi(w).isEmpty()) << w->objectName().toStdString();
    EXPECT_EQ(ErisimAdi(d.YerRunFtp), QStringLiteral("FTP"));
    EXPECT_EQ(ErisimAdi(d.SecOrta), QStringLiteral("Moderate"));
}

} // namespace
