/*
 * Checks TAyar, the record of program settings, against the global, studio and user INI files it
 * keeps in the user's data folder. The AyarTest fixture gives each test a machine-id file, a
 * TSirKorumaMakine built on it and a record A that has run Init. Yeni makes a second record on the
 * same folders, so a test can save with A and read back as the next start would. Most tests write
 * raw bytes with DosyaYaz, call an AyarlariGetir or AyarlariKaydet member, then check fields or
 * saved bytes. Covered are defaults and clamps, dependent fields, the protected password, unknown
 * keys, encodings, file modes, page selection and the engine's narrower read.
 */
#include <shared/core/Hata.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/lang/Dil.h>
#include <shared/settings/Ayar.h>
#include <shared/settings/AyarTablo.h>
#include <shared/settings/IniDosya.h>
#include <platform/secret/SirKorumaMakine.h>
#include <tests/shared/settings/AyarTabloDeger.h>
#include <tests/support/GeciciOrtam.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <memory>
#include <variant>

#include <sys/stat.h>

namespace {

// Every test gets fresh XDG folders, its own machine id and a record that has run Init.
class AyarTest : public GeciciOrtamTest {
protected:
    // Each test writes its own machine-id file and passes its path to TSirKorumaMakine; A gets
    // that protector before Init, the order every record in this file follows.
    void SetUp() override
    {
        FMakine = DosyaYaz(Ortam.Yol("machine-id"), "0f1e2d3c4b5a69788796a5b4c3d2e1f0\n");
        FKoruma = std::make_unique<TSirKorumaMakine>(QStringList{FMakine});
        A.SirKoruma = FKoruma.get();
        // Init sets the folder and file paths and creates the data folder, as FolderAndFileNames
        // checks; it reads no settings file.
        A.Init();
    }

    // A fresh record on the same folders and key, as the next program start sees it.
    TAyar Yeni(ISirKoruma* koruma = nullptr)
    {
        TAyar b;
        // koruma lets a test read as another machine, or as one whose id file is missing; without
        // it the fixture's protector is used.
        b.SirKoruma = koruma ? koruma : FKoruma.get();
        b.Init();
        return b;
    }

    // The expected data folder, built from the environment apart from TAyar, so a wrong path in
    // TAyar fails the checks.
    QString Veri() const { return qEnvironmentVariable("XDG_DATA_HOME") + "/Lumascrip Studio/"; }

    QString FMakine;
    std::unique_ptr<TSirKorumaMakine> FKoruma;
    TAyar A;
};

TEST_F(AyarTest, FolderAndFileNames)
{
    EXPECT_EQ(A.DizinProgram, QCoreApplication::applicationDirPath() + "/");
    EXPECT_EQ(A.DizinCalismaKokGetir(), qEnvironmentVariable("XDG_DATA_HOME") + "/");
    EXPECT_EQ(A.DizinCalisma, Veri());
    EXPECT_TRUE(QFileInfo(A.DizinCalisma).isDir());
    EXPECT_EQ(A.DizinLog, qEnvironmentVariable("XDG_CACHE_HOME") + "/Lumascrip Studio/Logs/");
    // Init only names the log folder; it does not create it.
    EXPECT_FALSE(QFileInfo::exists(A.DizinLog));
    EXPECT_EQ(A.AyarDosyaStudio, Veri() + "LM Studio Settings.ini");
    EXPECT_EQ(A.AyarDosyaKullanici, Veri() + "LM User Settings.ini");
    EXPECT_EQ(A.SonBelgeYazi, Veri() + "Editor/LastText.dat");
    EXPECT_EQ(A.SonBelgeStil, Veri() + "Editor/LastStyle.dat");
    EXPECT_EQ(A.Mos_MosID, "Lumascrip"); // start value, until a file is read
    // Onizle_NDI starts true but reads false when no user file exists (see
    // FirstStartWithoutFiles), so start values and file defaults are separate things.
    EXPECT_TRUE(A.Onizle_NDI);
}

TEST_F(AyarTest, FirstStartWithoutFiles)
{
    // No settings file exists yet, so every field takes its first-start default.
    A.AyarlariGetir();
    EXPECT_EQ(A.Editor_DefaultFontSize, 170);
    EXPECT_EQ(A.Editor_DefaultMarjin, 80);
    EXPECT_EQ(A.Editor_ParaBosluk, "0.1");
    EXPECT_EQ(A.Engine_LokalPort, 6710);
    EXPECT_EQ(A.Engine_UzakPort, 6710);
    EXPECT_TRUE(A.Engine_Lokal);
    EXPECT_EQ(A.Mos_PortLower, 10540);
    EXPECT_EQ(A.Mos_PortUpper, 10541);
    EXPECT_EQ(A.INews.Port, 21);
    EXPECT_TRUE(A.INews.FtpPassive);
    EXPECT_TRUE(A.INews.Parola.isEmpty());
    EXPECT_EQ(A.Onizle_Fps, 50);
    EXPECT_EQ(A.Onizle_Olcek, 100);
    EXPECT_FALSE(A.Onizle_NDI);
    EXPECT_TRUE(A.Editor_BaslikRenkOto);
    EXPECT_EQ(A.Editor_BaslikRenk, 0xFF000000u);
    EXPECT_EQ(A.Editor_BaslikRenk2, 0xFFFFFFFFu);
    EXPECT_EQ(A.Mos_YorumAyiracA, "[[");
    EXPECT_EQ(A.Mos_YorumAyiracRenkA, 0xFFEC1C24u);
    for (bool yer : {A.Yer_Story, A.Yer_Rundown, A.Yer_RunMos, A.Yer_RunFtp, A.Yer_Prompter, A.Yer_Kumanda,
                     A.Yer_Engine, A.Yer_Mesaj, A.Yer_CC})
        EXPECT_TRUE(yer);
    EXPECT_FALSE(A.Kisayol_Aktif);
    EXPECT_EQ(A.Kisayol_BaslatDurdur, 116);
    EXPECT_EQ(A.Kisayol_HizYukari, 117);
    EXPECT_EQ(A.Kisayol_HizAsagi, 118);
    EXPECT_EQ(A.Kisayol_BosEkran, 119);
    EXPECT_EQ(A.Kisayol_FtpGuncelle, 120);
    EXPECT_EQ(A.Kisayol_ImleceGit, 123);
    EXPECT_TRUE(A.Mos_MosID.isEmpty());
    EXPECT_TRUE(A.Mos_Liste.isEmpty());
    // With no user file there is no stored Version, and IlkKullanim is true.
    EXPECT_TRUE(A.IlkKullanim);
    EXPECT_EQ(A.AktifDil, TDil::DilVarsayilanGetir());
    EXPECT_TRUE(A.AyarSurum.isEmpty());
    // Reading never writes.
    EXPECT_TRUE(QDir(A.DizinCalisma).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// Which of the two files a case writes.
enum class TDosya { Studio, Kullanici };

// One read case: the file and text to write, an accessor giving the field as qint32, and the value
// expected after AyarlariGetir.
struct TOkumaDurum {
    const char* ad;
    TDosya dosya;
    const char* icerik;
    qint32 (*alan)(const TAyar&);
    qint32 beklenen;
};

// Accessors for the tables below; list sizes are narrowed to qint32 so they compare with beklenen.
qint32 FontBoyut(const TAyar& a)
{
    return a.Editor_DefaultFontSize;
}
qint32 Marjin(const TAyar& a)
{
    return a.Editor_DefaultMarjin;
}
qint32 Fps(const TAyar& a)
{
    return a.Onizle_Fps;
}
qint32 Olcek(const TAyar& a)
{
    return a.Onizle_Olcek;
}
qint32 PortAlt(const TAyar& a)
{
    return a.Mos_PortLower;
}
qint32 PortUst(const TAyar& a)
{
    return a.Mos_PortUpper;
}
qint32 LokalPort(const TAyar& a)
{
    return a.Engine_LokalPort;
}
qint32 BaslikOran(const TAyar& a)
{
    return a.Editor_BaslikOran;
}
qint32 GizleAdet(const TAyar& a)
{
    return a.Mos_ParGizleMetinAdet;
}
qint32 GizleDiziBoyu(const TAyar& a)
{
    return qint32(a.Mos_ParGizleMetinDizi.size());
}
qint32 ListeBoyu(const TAyar& a)
{
    return qint32(a.Mos_Liste.size());
}
qint32 BaslatDurdur(const TAyar& a)
{
    return a.Kisayol_BaslatDurdur;
}
qint32 HizAsagi(const TAyar& a)
{
    return a.Kisayol_HizAsagi;
}
qint32 INewsPort(const TAyar& a)
{
    return a.INews.Port;
}

// Font size keeps 10..500 (5 gives 10, 900 gives 500) and margin likewise (0 gives 10, 501 gives
// 500). HideCharsCount and ListCount stop at 100, the pair array following the count, and Fps
// keeps 15..60. A port of 0 or below falls back to 10540 while 70000 is kept, and the NotClamped
// rows are taken as written. PlayStop 372 reads 116, which is both its default and its low byte
// (372 − 256); SpeedDown -1 reads 255.
const TOkumaDurum kOkumalar[] = {
    {"FontSize5", TDosya::Studio, "[Editor]\nDefaultFontSize=5\n", FontBoyut, 10},
    {"FontSize900", TDosya::Studio, "[Editor]\nDefaultFontSize=900\n", FontBoyut, 500},
    {"FontSizeNotANumber", TDosya::Studio, "[Editor]\nDefaultFontSize=big\n", FontBoyut, 170},
    {"FontSizeKeyCase", TDosya::Studio, "[EDITOR]\ndefaultfontsize=42\n", FontBoyut, 42},
    {"Margin0", TDosya::Studio, "[Editor]\nDefaultMargin=0\n", Marjin, 10},
    {"Margin501", TDosya::Studio, "[Editor]\nDefaultMargin=501\n", Marjin, 500},
    {"HeaderScaleNotClamped", TDosya::Studio, "[Editor]\nHeaderScale=900\n", BaslikOran, 900},
    {"LocalPortNotClamped", TDosya::Studio, "[Engine]\nLocalPort=0\n", LokalPort, 0},
    {"PortLower0", TDosya::Studio, "[Mos]\nPortLower=0\n", PortAlt, 10540},
    {"PortLowerMinus3", TDosya::Studio, "[Mos]\nPortLower=-3\n", PortAlt, 10540},
    {"PortLowerAboveRangeAsWritten", TDosya::Studio, "[Mos]\nPortLower=70000\n", PortAlt, 70000},
    {"PortUpper0", TDosya::Studio, "[Mos]\nPortUpper=0\n", PortUst, 10541},
    {"PortUpper1", TDosya::Studio, "[Mos]\nPortUpper=1\n", PortUst, 1},
    {"INewsPortNotClamped", TDosya::Studio, "[INews]\nPort=-1\n", INewsPort, -1},
    {"HideCharsCount250", TDosya::Studio, "[Mos]\nHideCharsCount=250\n", GizleAdet, 100},
    {"HideCharsCount250Pairs", TDosya::Studio, "[Mos]\nHideCharsCount=250\n", GizleDiziBoyu, 100},
    {"HideCharsCountMinus", TDosya::Studio, "[Mos]\nHideCharsCount=-4\n", GizleDiziBoyu, 0},
    {"ListCount250", TDosya::Studio, "[Mos]\nListCount=250\n", ListeBoyu, 100},
    {"PlayStop372", TDosya::Studio, "[Hotkeys]\nPlayStop=372\n", BaslatDurdur, 116},
    {"SpeedDownNegative", TDosya::Studio, "[Hotkeys]\nSpeedDown=-1\n", HizAsagi, 255},
    {"Fps120", TDosya::Kullanici, "[Preview]\nFps=120\n", Fps, 60},
    {"Fps0", TDosya::Kullanici, "[Preview]\nFps=0\n", Fps, 15},
    {"DpiScaleNotClamped", TDosya::Kullanici, "[Preview]\nDpiScale=300\n", Olcek, 300},
};

class AyarOkumaTest : public AyarTest, public ::testing::WithParamInterface<TOkumaDurum> {};

TEST_P(AyarOkumaTest, Deger)
{
    const TOkumaDurum& d = GetParam();
    // Only the case's file is written; the other stays missing, so its fields keep their defaults.
    DosyaYaz(d.dosya == TDosya::Studio ? A.AyarDosyaStudio : A.AyarDosyaKullanici, d.icerik);
    A.AyarlariGetir();
    EXPECT_EQ(d.alan(A), d.beklenen);
}

INSTANTIATE_TEST_SUITE_P(, AyarOkumaTest, ::testing::ValuesIn(kOkumalar),
                         [](const auto& i) { return std::string(i.param.ad); });

// A field that depends on another key of the same file, with the value it must read.
struct TBagliDurum {
    const char* ad;
    const char* icerik;
    bool (*alan)(const TAyar&);
    bool beklenen;
};

bool RtlAktif(const TAyar& a)
{
    return a.Editor_RtlAktif;
}
bool ParGizle(const TAyar& a)
{
    return a.Mos_ParGizle;
}

// RtlActive counts only when RtlOption is on, and HideChars only with a count above zero; any
// nonzero HideChars, even -7, is on.
const TBagliDurum kBagli[] = {
    {"RtlActiveWithoutOption", "[Editor]\nRtlOption=0\nRtlActive=1\n", RtlAktif, false},
    {"RtlActiveWithOption", "[Editor]\nRtlOption=1\nRtlActive=1\n", RtlAktif, true},
    {"HideCharsWithCount0", "[Mos]\nHideChars=1\nHideCharsCount=0\n", ParGizle, false},
    {"HideCharsWithCount1", "[Mos]\nHideChars=1\nHideCharsCount=1\n", ParGizle, true},
    {"HideCharsAnyNonZero", "[Mos]\nHideChars=-7\nHideCharsCount=1\n", ParGizle, true},
};

class AyarBagliTest : public AyarTest, public ::testing::WithParamInterface<TBagliDurum> {};

TEST_P(AyarBagliTest, Deger)
{
    DosyaYaz(A.AyarDosyaStudio, GetParam().icerik);
    // Only the studio file is read, so these cases need no user file.
    A.AyarlariGetir_Studio();
    EXPECT_EQ(GetParam().alan(A), GetParam().beklenen);
}

INSTANTIATE_TEST_SUITE_P(, AyarBagliTest, ::testing::ValuesIn(kBagli),
                         [](const auto& i) { return std::string(i.param.ad); });

// A HideCharsText value and the opening and closing marks it must split into.
struct TCiftDurum {
    const char* ad;
    QByteArray deger;
    const char* acilis;
    const char* kapanis;
};

// The value is trimmed first and then split at tabs, so "  [*\t*]  " gives "[*" and "*]", and text
// after a second tab is ignored. "\t*]" loses its tab to the trim, so "*]" becomes the opening
// mark and the closing one is empty; an empty value gives two empty marks.
const TCiftDurum kCiftler[] = {
    {"TrimmedPair", "  [*\t*]  ", "[*", "*]"},
    {"OpeningOnly", "[*", "[*", ""},
    {"ThirdPartIgnored", "<<\t>>\tmore", "<<", ">>"},
    {"LeadingTabTrimmedAway", "\t*]", "*]", ""},
    {"Missing", "", "", ""},
};

class AyarCiftTest : public AyarTest, public ::testing::WithParamInterface<TCiftDurum> {};

TEST_P(AyarCiftTest, Isaretler)
{
    DosyaYaz(A.AyarDosyaStudio, "[Mos]\nHideCharsCount=1\nHideCharsText1=" + GetParam().deger + "\n");
    A.AyarlariGetir_Studio();
    // HideCharsCount=1 sizes the pair array to one entry, even when the text is empty.
    ASSERT_EQ(A.Mos_ParGizleMetinDizi.size(), 1);
    EXPECT_EQ(A.Mos_ParGizleMetinDizi[0][0], QString::fromUtf8(GetParam().acilis));
    EXPECT_EQ(A.Mos_ParGizleMetinDizi[0][1], QString::fromUtf8(GetParam().kapanis));
}

INSTANTIATE_TEST_SUITE_P(, AyarCiftTest, ::testing::ValuesIn(kCiftler),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(AyarTest, HideCharsPairsWrittenWithTab)
{
    A.Mos_ParGizleMetinAdet = 2;
    A.Mos_ParGizleMetinDizi = {{"[*", "*]"}, {"((", ""}};
    A.AyarlariKaydet_Studio();
    const TIniDosya ini(A.AyarDosyaStudio);
    EXPECT_EQ(ini.OkuTamsayi("Mos", "HideCharsCount", -1), 2);
    // A pair is written as its two marks joined by one tab.
    EXPECT_EQ(ini.OkuMetin("Mos", "HideCharsText1"), "[*\t*]");
    TAyar b = Yeni();
    b.AyarlariGetir_Studio();
    // The second pair, whose closing mark is empty, comes back as written.
    EXPECT_EQ(b.Mos_ParGizleMetinDizi, A.Mos_ParGizleMetinDizi);
}

TEST_F(AyarTest, ListCountLongerThanSections)
{
    DosyaYaz(A.AyarDosyaStudio, "[Mos]\nListCount=2\n[Mos_1]\nNCS=ENPS\nAddress=10.0.0.5\n");
    A.AyarlariGetir_Studio();
    // ListCount decides the list length, so the missing [Mos_2] gives an empty second entry.
    ASSERT_EQ(A.Mos_Liste.size(), 2);
    EXPECT_EQ(A.Mos_Liste[0].NCS, "ENPS");
    EXPECT_EQ(A.Mos_Liste[0].Adres, "10.0.0.5");
    EXPECT_TRUE(A.Mos_Liste[1].NCS.isEmpty());
    EXPECT_TRUE(A.Mos_Liste[1].Adres.isEmpty());
}

TEST_F(AyarTest, VersionAcrossSave)
{
    // A global file from version 3.7 gives the language and AyarSurum, but with no user file the
    // read still counts as first use.
    DosyaYaz(A.DizinCalisma + "LM Global Settings.ini", "[Global]\nLanguage=TR\nVersion=3.7\n");
    A.AyarlariGetir();
    EXPECT_EQ(A.AyarSurum, "3.7");
    EXPECT_EQ(A.AktifDil, "TR");
    EXPECT_TRUE(A.IlkKullanim);
    A.AyarlariKaydet();

    // The save stamps 3.8 into both the global and the user file and keeps the language it read.
    EXPECT_EQ(TIniDosya(A.AyarDosyaGlobal).OkuMetin("Global", "Version"), "3.8");
    EXPECT_EQ(TIniDosya(A.AyarDosyaGlobal).OkuMetin("Global", "Language"), "TR");
    EXPECT_EQ(TIniDosya(A.AyarDosyaKullanici).OkuMetin("Main", "Version"), "3.8");
    TAyar b = Yeni();
    b.AyarlariGetir();
    // A fresh record that finds Version 3.8 in the user file is past first use.
    EXPECT_FALSE(b.IlkKullanim);
    EXPECT_EQ(b.AyarSurum, "3.8");

    // A user file with another Version, here 3.9, makes the next read count as first use again.
    DosyaYaz(A.AyarDosyaKullanici, "[Main]\nVersion=3.9\n");
    b.AyarlariGetir_Kullanici();
    EXPECT_TRUE(b.IlkKullanim);
}

TEST_F(AyarTest, ColourAsNegativeDecimal)
{
    A.AyarlariGetir();
    A.Editor_BaslikRenk = 0xFF000000;
    A.Mos_YorumAyiracRenkB = 0x00FF00FF;
    A.AyarlariKaydet_Studio();
    const TIniDosya ini(A.AyarDosyaStudio);
    // 0xFF000000 has its top bit set and is written as the signed -16777216; 0x00FF00FF stays the
    // positive 16711935.
    EXPECT_EQ(ini.OkuMetin("Editor", "HeaderColor"), "-16777216");
    EXPECT_EQ(ini.OkuMetin("Mos", "CommentBracketColorB"), "16711935");
    TAyar b = Yeni();
    b.AyarlariGetir_Studio();
    EXPECT_EQ(b.Editor_BaslikRenk, 0xFF000000u);
    EXPECT_EQ(b.Mos_YorumAyiracRenkB, 0x00FF00FFu);
}

// Every field-backed key written with a value other than its default comes back unchanged.
TEST_F(AyarTest, TablesRoundTrip)
{
    // One settings table, with the members that save and read its file.
    struct TTablo {
        std::span<const TAyarAnahtar> satirlar;
        void (TAyar::*kaydet)();
        void (TAyar::*getir)();
    };
    const TTablo tablolar[] = {
        {AyarTabloGlobal(), &TAyar::AyarlariKaydet_Global, &TAyar::AyarlariGetir_Global},
        {AyarTabloStudio(), &TAyar::AyarlariKaydet_Studio, &TAyar::AyarlariGetir_Studio},
        {AyarTabloKullanici(), &TAyar::AyarlariKaydet_Kullanici, &TAyar::AyarlariGetir_Kullanici},
    };
    // Each table's rows get distinct values numbered from 1 and are saved with that table's own
    // member. A fresh record then reads them back through the matching member.
    for (const TTablo& t : tablolar) {
        int sira = 0;
        for (const TAyarAnahtar& s : t.satirlar)
            FarkliDegerVer(A, s, ++sira);
        // Keep the pairs in step with their count and the options with each other.
        A.Mos_ParGizleMetinDizi.resize(A.Mos_ParGizleMetinAdet);
        // RtlAktif survives a read only while RtlOpsiyon is on (see the RtlActive cases), so the
        // option is forced on.
        A.Editor_RtlOpsiyon = true;
        (A.*t.kaydet)();
        TAyar b = Yeni();
        (b.*t.getir)();
        for (const TAyarAnahtar& s : t.satirlar)
            AyniDegerBekle(A, b, s);
    }
}

TEST_F(AyarTest, PlainPasswordReadAndProtectedAtSave)
{
    // A plain password typed into the file by hand is read as it stands.
    DosyaYaz(A.AyarDosyaStudio, "[INews]\nAddress=inews.local\nUser=prompter\nPass=Gizli-Parola 1\n");
    A.AyarlariGetir_Studio();
    EXPECT_EQ(A.INews.Parola, "Gizli-Parola 1");
    A.AyarlariKaydet_Studio();

    const QByteArray dosya = DosyaOku(A.AyarDosyaStudio);
    // After the save the plain text is gone from the file, and Pass holds a value with the enc:v1:
    // prefix.
    EXPECT_FALSE(dosya.contains("Gizli-Parola"));
    EXPECT_TRUE(TIniDosya(A.AyarDosyaStudio).OkuMetin("INews", "Pass").startsWith("enc:v1:"));
    TAyar b = Yeni();
    b.AyarlariGetir_Studio();
    // A fresh record on the same machine id turns the stored value back into the plain password.
    EXPECT_EQ(b.INews.Parola, "Gizli-Parola 1");
    EXPECT_EQ(b.INews.Kullanici, "prompter");
}

TEST_F(AyarTest, PasswordFromAnotherMachineReadsEmpty)
{
    A.INews.Parola = QStringLiteral("şifre");
    A.AyarlariKaydet_Studio();
    // A protector on another machine-id file cannot read what this machine stored.
    const QString baska = DosyaYaz(Ortam.Yol("other-machine-id"), "ffffffffffffffffffffffffffffffff\n");
    TSirKorumaMakine baskaKoruma({baska});
    TAyar b = Yeni(&baskaKoruma);
    b.AyarlariGetir_Studio();
    // A stored password that does not decode reads as empty, not as the stored text.
    EXPECT_TRUE(b.INews.Parola.isEmpty());
    TAyar c = Yeni();
    c.AyarlariGetir_Studio();
    EXPECT_EQ(c.INews.Parola, QStringLiteral("şifre"));
    // A key that reads but does not fit: the value is no use to this machine, and the save drops it.
    b.AyarlariKaydet_Studio();
    // The default "x" is not returned, so Pass is still present but holds an empty value.
    EXPECT_TRUE(TIniDosya(A.AyarDosyaStudio).OkuMetin("INews", "Pass", "x").isEmpty());
}

// Without the machine id the stored value cannot be turned back, but it is not lost: the next save keeps it
// as stored and says why, and the machine reads it again once the id is back.
TEST_F(AyarTest, PasswordKeptWhileMachineIdMissing)
{
    A.INews.Parola = QStringLiteral("şifre 1");
    A.AyarlariKaydet_Studio();
    const QString saklanan = TIniDosya(A.AyarDosyaStudio).OkuMetin("INews", "Pass");
    ASSERT_TRUE(saklanan.startsWith("enc:v1:"));

    // Logging is turned on into a test folder so that the warning written during the save can be
    // read back; it is turned off right after the save.
    const QString logDizin = Ortam.Yol("logs/");
    Ayar.DizinLog = logDizin;
    Ayar.LogAktif = true;
    Ayar.GunlukAyarla();
    // The listed machine-id file does not exist, so this protector can neither decode nor protect.
    TSirKorumaMakine kimliksiz({Ortam.Yol("no-such-machine-id")});
    TAyar b = Yeni(&kimliksiz);
    b.AyarlariGetir_Studio();
    EXPECT_TRUE(b.INews.Parola.isEmpty());
    b.Editor_DefaultFontSize = 222;
    b.AyarlariKaydet_Studio();
    Ayar.LogAktif = false;
    Ayar.DizinLog.clear();
    Ayar.GunlukAyarla();
    // The stored value is kept byte for byte, while the other change, 222, is saved along with it.
    EXPECT_EQ(TIniDosya(A.AyarDosyaStudio).OkuMetin("INews", "Pass"), saklanan);
    EXPECT_EQ(TIniDosya(A.AyarDosyaStudio).OkuTamsayi("Editor", "DefaultFontSize", 0), 222);
    QString log;
    // The studio program's log files sit in a Studio subfolder of the log folder.
    for (const QFileInfo& f : QDir(logDizin + "Studio").entryInfoList(QDir::Files))
        log += QString::fromLocal8Bit(DosyaOku(f.filePath()));
    EXPECT_TRUE(log.contains("FTP password")) << log.toStdString();
    EXPECT_TRUE(log.contains("no-such-machine-id")) << log.toStdString();

    TAyar c = Yeni();
    c.AyarlariGetir_Studio();
    // Once the id is back, the kept value reads as the original password.
    EXPECT_EQ(c.INews.Parola, QStringLiteral("şifre 1"));

    // A password typed in meanwhile replaces the kept one once it can be protected.
    b.INews.Parola = QStringLiteral("yeni");
    // Without the id the new password cannot be protected, so the save throws and the file still
    // holds the old stored value.
    EXPECT_THROW(b.AyarlariKaydet_Studio(), THata);
    EXPECT_EQ(TIniDosya(A.AyarDosyaStudio).OkuMetin("INews", "Pass"), saklanan);
    // With the id back, the same record saves and the new password replaces the kept one.
    b.SirKoruma = FKoruma.get();
    b.AyarlariKaydet_Studio();
    TAyar d = Yeni();
    d.AyarlariGetir_Studio();
    EXPECT_EQ(d.INews.Parola, QStringLiteral("yeni"));
}

TEST_F(AyarTest, NoMachineIdRefusesToStorePassword)
{
    TSirKorumaMakine kimliksiz({Ortam.Yol("no-such-machine-id")});
    A.SirKoruma = &kimliksiz;
    A.INews.Parola = QStringLiteral("plain");
    // Without a machine id a non-empty password cannot be protected: the save throws and the plain
    // text never reaches the file.
    EXPECT_THROW(A.AyarlariKaydet_Studio(), THata);
    EXPECT_FALSE(DosyaOku(A.AyarDosyaStudio).contains("plain"));

    A.INews.Parola.clear();
    // With the password cleared there is nothing to protect, so the save goes through and Pass is
    // written empty.
    A.AyarlariKaydet_Studio();
    EXPECT_TRUE(QFileInfo::exists(A.AyarDosyaStudio));
    EXPECT_TRUE(TIniDosya(A.AyarDosyaStudio).OkuMetin("INews", "Pass", "x").isEmpty());
}

struct TSirDurum {
    const char* ad;
    const char* saklanan;
};

// Values that carry the right prefix yet must still decode to empty: not base64, too short,
// nothing after the prefix, and one that decodes but fails the check.
const TSirDurum kBozukSirlar[] = {
    {"NotBase64", "enc:v1:!!!"},
    {"TooShort", "enc:v1:AAAA"},
    {"Empty", "enc:v1:"},
    {"WrongTag", "enc:v1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=="},
};

class SirKorumaTest : public AyarTest, public ::testing::WithParamInterface<TSirDurum> {};

TEST_P(SirKorumaTest, BozukDegerBos)
{
    // fromLatin1 is enough, since every case is plain ASCII.
    EXPECT_TRUE(FKoruma->Coz(QString::fromLatin1(GetParam().saklanan)).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(, SirKorumaTest, ::testing::ValuesIn(kBozukSirlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(AyarTest, ProtectionUsesFreshNonce)
{
    const QString a = FKoruma->Koru("aynı");
    const QString b = FKoruma->Koru("aynı");
    // Two protections of the same text differ, so no two stored values of one password match, yet
    // both decode.
    EXPECT_NE(a, b);
    EXPECT_EQ(FKoruma->Coz(a), "aynı");
    EXPECT_EQ(FKoruma->Coz(b), "aynı");
    // An empty password protects to an empty string.
    EXPECT_TRUE(FKoruma->Koru("").isEmpty());
    QString bozuk = a;
    // One character near the end is swapped ('A' becomes 'B', anything else becomes 'A'), and Coz
    // must then return empty rather than altered text.
    bozuk[bozuk.size() - 6] = bozuk[bozuk.size() - 6] == u'A' ? u'B' : u'A';
    EXPECT_TRUE(FKoruma->Coz(bozuk).isEmpty());
    // The first readable machine-id file is used.
    TSirKorumaMakine yedekli({Ortam.Yol("missing"), FMakine});
    // The missing first file is skipped and the fixture's id file is used, so the value a still
    // decodes.
    EXPECT_EQ(yedekli.Coz(a), "aynı");
}

// A byte-order mark and the encoding the rest of the file is written in.
struct TKodlamaDurum {
    const char* ad;
    QByteArray bom;
    QStringConverter::Encoding kodlama;
};

const TKodlamaDurum kKodlamalar[] = {
    {"Utf8Bom", "\xEF\xBB\xBF", QStringConverter::Utf8},
    {"Utf16Le", "\xFF\xFE", QStringConverter::Utf16LE},
    {"Utf16Be", "\xFE\xFF", QStringConverter::Utf16BE},
};

class AyarKodlamaTest : public AyarTest, public ::testing::WithParamInterface<TKodlamaDurum> {};

// A file another editor saved with a byte-order mark is read in its encoding and written back as UTF-8
// with every key, the unknown ones too.
TEST_P(AyarKodlamaTest, OkunurVeUtf8Yazilir)
{
    const QString metin = QStringLiteral("[Editor]\r\nDefaultFontSize=222\r\nDefaultFont=Çizgi Şans\r\n"
                                         "FutureKey=ğ €\r\n[Mos]\r\nMosID=Stüdyo 1\r\n");
    QStringEncoder kodla(GetParam().kodlama);
    // The file is the mark followed by the text encoded to match it.
    DosyaYaz(A.AyarDosyaStudio, GetParam().bom + QByteArray(kodla.encode(metin)));
    A.AyarlariGetir_Studio();
    EXPECT_EQ(A.Editor_DefaultFontSize, 222);
    EXPECT_EQ(A.Editor_DefaultFont, QStringLiteral("Çizgi Şans"));
    EXPECT_EQ(A.Mos_MosID, QStringLiteral("Stüdyo 1"));
    A.AyarlariKaydet_Studio();

    const QByteArray yazilan = DosyaOku(A.AyarDosyaStudio);
    EXPECT_FALSE(yazilan.startsWith("\xEF\xBB\xBF"));
    // A UTF-16 file has a zero byte in every ASCII character, so no zero byte shows the save wrote
    // UTF-8.
    EXPECT_FALSE(yazilan.contains('\0'));
    EXPECT_TRUE(yazilan.startsWith("[Editor]\r\nDefaultFontSize=222\r\n"));
    // FutureKey is no setting of the program, yet its non-ASCII value is written back intact.
    EXPECT_TRUE(yazilan.contains(QStringLiteral("\r\nFutureKey=ğ €\r\n").toUtf8()));
    EXPECT_TRUE(yazilan.contains(QStringLiteral("\r\nMosID=Stüdyo 1\r\n").toUtf8()));
    TAyar b = Yeni();
    b.AyarlariGetir_Studio();
    EXPECT_EQ(b.Editor_DefaultFont, QStringLiteral("Çizgi Şans"));
    EXPECT_EQ(b.Editor_DefaultFontSize, 222);
}

INSTANTIATE_TEST_SUITE_P(, AyarKodlamaTest, ::testing::ValuesIn(kKodlamalar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(AyarTest, UnknownKeysSurviveSave)
{
    DosyaYaz(A.AyarDosyaStudio, "; studio notes\n[Editor]\nDefaultFontSize=200\nFutureKey=keep me\n"
                                "[Mos]\nListCount=3\n[Mos_1]\nNCS=A\n[Mos_2]\nNCS=B\n[Mos_3]\nNCS=C\n"
                                "[Extra]\nFoo=bar\n");
    A.AyarlariGetir_Studio();
    A.Mos_Liste.removeLast();
    A.AyarlariKaydet_Studio();
    const TIniDosya ini(A.AyarDosyaStudio);
    EXPECT_EQ(ini.OkuMetin("Editor", "FutureKey"), "keep me");
    EXPECT_EQ(ini.OkuMetin("Extra", "Foo"), "bar");
    EXPECT_EQ(ini.OkuTamsayi("Mos", "ListCount", -1), 2);
    EXPECT_EQ(ini.OkuMetin("Mos_3", "NCS"), "C"); // beyond the list, left as it was
    EXPECT_TRUE(DosyaOku(A.AyarDosyaStudio).contains("; studio notes"));
    EXPECT_EQ(ini.OkuTamsayi("Editor", "DefaultFontSize", -1), 200);
}

TEST_F(AyarTest, EngineStudioReadsOnlyTwoKeys)
{
    // EngineStudio reads only Engine/RemoteController and Engine/Local, into the Editor_Engine_
    // fields. The logging flag, the font size, Engine_LokalPort and Engine_UzakKumanda stay at
    // their defaults.
    DosyaYaz(A.AyarDosyaStudio, "[Prompt]\nLogging=1\n[Editor]\nDefaultFontSize=300\n"
                                "[Engine]\nRemoteController=1\nLocal=0\nLocalPort=7000\n");
    TAyar b = Yeni();
    // The path is cleared so the test shows that the call sets the studio path itself.
    b.AyarDosyaStudio.clear();
    b.AyarlariGetir_EngineStudio();
    EXPECT_EQ(b.AyarDosyaStudio, A.AyarDosyaStudio);
    EXPECT_TRUE(b.Editor_Engine_UzakKumanda);
    EXPECT_FALSE(b.Editor_Engine_Lokal);
    EXPECT_FALSE(b.LogAktif);
    EXPECT_NE(b.Editor_DefaultFontSize, 300); // the engine takes nothing else of the studio file
    EXPECT_EQ(b.Engine_LokalPort, 6710);
    EXPECT_FALSE(b.Engine_UzakKumanda);

    // With the file gone, the two fields return to their defaults: off and on.
    QFile::remove(A.AyarDosyaStudio);
    b.AyarlariGetir_EngineStudio();
    EXPECT_FALSE(b.Editor_Engine_UzakKumanda);
    EXPECT_TRUE(b.Editor_Engine_Lokal);
}

// Runs a block as the engine and gives the identity back even when an assertion leaves early.
struct TEngineOlarak {
    // Sets the program identity to the engine, and the destructor sets it back to the studio, so a
    // failed assertion inside the block still leaves later tests running as the studio.
    TEngineOlarak() { ProgramKimlikAyarla(TProgramTur::Engine); }
    ~TEngineOlarak() { ProgramKimlikAyarla(TProgramTur::Studio); }
};

TEST_F(AyarTest, EngineWritesNoStudioFiles)
{
    DosyaYaz(A.AyarDosyaStudio, "[Engine]\nRemoteController=1\n[Editor]\nDefaultFontSize=300\n");
    TAyar b;
    b.SirKoruma = FKoruma.get();
    {
        TEngineOlarak engine;
        // Init, the read and the save all run as the engine.
        b.Init();
        b.AyarlariGetir();
        b.AyarlariKaydet();
    }
    EXPECT_TRUE(b.Editor_Engine_UzakKumanda);
    EXPECT_NE(b.Editor_DefaultFontSize, 300); // the engine takes nothing else of the studio file
    // The engine saves neither the global nor the user file.
    EXPECT_FALSE(QFileInfo::exists(b.AyarDosyaGlobal));
    EXPECT_FALSE(QFileInfo::exists(b.AyarDosyaKullanici));
    // The studio file still has its LF line ends, which a save would turn into CR LF, so it was
    // not written.
    EXPECT_EQ(DosyaOku(A.AyarDosyaStudio), "[Engine]\nRemoteController=1\n[Editor]\nDefaultFontSize=300\n");
}

// One page case: the stored RundownListPage text, the number of tabs, and the index the read must
// select.
struct TSayfaDurum {
    const char* ad;
    const char* saklanan;
    int adet;
    int secilen; // -1: nothing selected
};

// Stored 1 selects tab 1, and 5 is past the last of two tabs so it also selects 1. -1 and an empty
// value select 0, and with no tabs nothing is selected.
const TSayfaDurum kSayfalar[] = {
    {"Stored1", "1", 2, 1}, {"AboveLast", "5", 2, 1}, {"Negative", "-1", 2, 0},
    {"Missing", "", 2, 0},  {"NoTabs", "1", 0, -1},
};

class AyarSayfaTest : public AyarTest, public ::testing::WithParamInterface<TSayfaDurum> {};

TEST_P(AyarSayfaTest, Secim)
{
    DosyaYaz(A.AyarDosyaKullanici, QByteArray("[Main]\nRundownListPage=") + GetParam().saklanan + "\n");
    int secilen = -1;
    // The callbacks report the tab count and record the index the read selects.
    A.AkisSayfaSayisi = [&] { return GetParam().adet; };
    A.AkisSayfaSec = [&](int i) { secilen = i; };
    A.AyarlariGetir_Kullanici();
    EXPECT_EQ(secilen, GetParam().secilen);
}

INSTANTIATE_TEST_SUITE_P(, AyarSayfaTest, ::testing::ValuesIn(kSayfalar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(AyarTest, RundownPageWrittenAsActiveTab)
{
    // Active tab 1 is written as 1, and -1 (no active tab) as 0.
    for (const auto& [aktif, yazilan] : {std::pair{1, 1}, std::pair{-1, 0}}) {
        A.AkisSayfaAktif = [aktif = aktif] { return aktif; };
        A.AyarlariKaydet_Kullanici();
        EXPECT_EQ(TIniDosya(A.AyarDosyaKullanici).OkuTamsayi("Main", "RundownListPage", -9), yazilan);
    }
    // With no callback set, the page is written as 0.
    A.AkisSayfaAktif = nullptr;
    A.AyarlariKaydet_Kullanici();
    EXPECT_EQ(TIniDosya(A.AyarDosyaKullanici).OkuTamsayi("Main", "RundownListPage", -9), 0);
}

TEST_F(AyarTest, SaveCreatesMissingDataFolder)
{
    ASSERT_TRUE(QDir(A.DizinCalisma).removeRecursively());
    // The save recreates the removed data folder and writes all three files.
    A.AyarlariKaydet();
    EXPECT_TRUE(QFileInfo::exists(A.AyarDosyaGlobal));
    EXPECT_TRUE(QFileInfo::exists(A.AyarDosyaStudio));
    EXPECT_TRUE(QFileInfo::exists(A.AyarDosyaKullanici));
}

// Returns a path's permission bits with the file type masked away; a failed stat is reported and
// gives 0 from the zeroed struct.
int Kip(const QString& yol)
{
    struct stat bilgi {};
    EXPECT_EQ(::stat(QFile::encodeName(yol).constData(), &bilgi), 0) << yol.toStdString();
    return int(bilgi.st_mode & 0777);
}

// The files may hold the protected FTP password: no other local user reads them.
TEST_F(AyarTest, DataFolderAndFilesAreTheUsersAlone)
{
    ASSERT_TRUE(QDir(A.DizinCalisma).removeRecursively());
    // Under umask 022 new files would usually get 0644 and folders 0755, so 0600 and 0700 show
    // that the modes are set explicitly.
    const mode_t eski = ::umask(022);
    A.AyarlariKaydet();
    EXPECT_EQ(Kip(A.DizinCalisma), 0700);
    for (const QString& dosya : {A.AyarDosyaGlobal, A.AyarDosyaStudio, A.AyarDosyaKullanici})
        EXPECT_EQ(Kip(dosya), 0600) << dosya.toStdString();

    // Found looser (an older build wrote them so): the next start closes the folder, the next save the files.
    ASSERT_EQ(::chmod(QFile::encodeName(A.DizinCalisma).constData(), 0755), 0);
    for (const QString& dosya : {A.AyarDosyaGlobal, A.AyarDosyaStudio, A.AyarDosyaKullanici})
        ASSERT_EQ(::chmod(QFile::encodeName(dosya).constData(), 0644), 0);
    // Init on the next record closes the folder to 0700 before any read or save.
    TAyar b = Yeni();
    EXPECT_EQ(Kip(b.DizinCalisma), 0700);
    b.AyarlariGetir();
    // The save brings the loosened files back to 0600.
    b.AyarlariKaydet();
    for (const QString& dosya : {b.AyarDosyaGlobal, b.AyarDosyaStudio, b.AyarDosyaKullanici})
        EXPECT_EQ(Kip(dosya), 0600) << dosya.toStdString();
    ::umask(eski);
}

TEST_F(AyarTest, OneFileThatCannotBeWrittenKeepsNoOtherFromSaving)
{
    ASSERT_TRUE(QDir(A.DizinCalisma).removeRecursively());
    // A folder where the global file belongs makes that file's save fail.
    QDir().mkpath(A.AyarDosyaGlobal); // a folder in the file's place
    try {
        A.AyarlariKaydet();
        ADD_FAILURE() << "no error";
    } catch (const THata& h) {
        // The error names the global file.
        EXPECT_TRUE(h.Mesaj().contains(A.AyarDosyaGlobal)) << h.Mesaj().toStdString();
    }
    // The studio and user files are still saved after the global one fails.
    EXPECT_TRUE(QFileInfo(A.AyarDosyaStudio).isFile());
    EXPECT_TRUE(QFileInfo(A.AyarDosyaKullanici).isFile());
}

TEST_F(AyarTest, FolderThatCannotBeCreatedThrows)
{
    ASSERT_TRUE(QDir(A.DizinCalisma).removeRecursively());
    // cleanPath drops the trailing '/', so the file takes the folder's exact name.
    DosyaYaz(QDir::cleanPath(A.DizinCalisma), "a file where the folder belongs");
    EXPECT_THROW(A.AyarlariKaydet(), THata);
    TAyar b;
    // Init on a new record throws too, because it creates the data folder.
    EXPECT_THROW(b.Init(), THata);
}

TEST_F(AyarTest, RefusedWriteThrows)
{
    // A folder in the file's place makes the write fail whatever the account's rights.
    QDir().mkpath(A.AyarDosyaKullanici);
    EXPECT_THROW(A.AyarlariKaydet_Kullanici(), THata);
}

struct TPortDurum {
    const char* ad;
    qint32 deger;
    quint16 beklenen;
};

// PortGecerli keeps 1..65535 and otherwise gives the fallback, here 10540: 0, -3 and 70000 all
// fall back, while 1 and 65535 are kept.
const TPortDurum kPortlar[] = {
    {"InRange", 6710, 6710}, {"Highest", 65535, 65535}, {"Lowest", 1, 1},
    {"Zero", 0, 10540},      {"Negative", -3, 10540},   {"AboveRange", 70000, 10540},
};

class PortGecerliTest : public ::testing::TestWithParam<TPortDurum> {};

TEST_P(PortGecerliTest, Deger)
{
    EXPECT_EQ(PortGecerli(GetParam().deger, 10540, QStringLiteral("Mos/PortLower")), GetParam().beklenen);
}

INSTANTIATE_TEST_SUITE_P(, PortGecerliTest, ::testing::ValuesIn(kPortlar),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace

namespace {

// The nine layout fields in the order of the Layout section of the user file.
QByteArray YerlesimMetin(const TAyar& a)
{
    QByteArray s;
    // One character per field, in the order the Layout section lists them, so "010101010" reads
    // Prompter=0, Story=1 and so on.
    for (bool b : {a.Yer_Prompter, a.Yer_Story, a.Yer_Kumanda, a.Yer_Mesaj, a.Yer_Engine, a.Yer_CC, a.Yer_Rundown,
                   a.Yer_RunMos, a.Yer_RunFtp})
        s += b ? '1' : '0';
    return s;
}

} // namespace

TEST_F(AyarTest, LayoutKeysReadFromUserFile)
{
    DosyaYaz(A.AyarDosyaKullanici, "[Layout]\nPrompter=0\nStory=1\nControl=0\nMessage=1\nEngine=0\nCC=1\n"
                                   "Rundown=0\nRunMos=1\nRunFtp=0\n");
    A.AyarlariGetir_Kullanici();
    EXPECT_EQ(YerlesimMetin(A), "010101010");
    // The studio file does not carry them.
    TAyar b = Yeni();
    // The user file exists but is empty, so the Layout keys in the studio file are ignored and
    // every field stays at its default, all 1.
    DosyaYaz(b.AyarDosyaKullanici, "");
    DosyaYaz(b.AyarDosyaStudio, "[Layout]\nStory=0\nPrompter=0\n");
    b.AyarlariGetir();
    EXPECT_EQ(YerlesimMetin(b), "111111111");
}

TEST_F(AyarTest, LayoutKeysWrittenToUserFile)
{
    A.AyarlariGetir();
    A.Yer_Story = false;
    A.Yer_RunFtp = false;
    A.Yer_Mesaj = false;
    A.AyarlariKaydet_Kullanici();
    const QByteArray dosya = DosyaOku(A.AyarDosyaKullanici);
    const qsizetype bolum = dosya.indexOf("[Layout]");
    ASSERT_GE(bolum, 0) << dosya.toStdString();
    QByteArray yerlesim = dosya.mid(bolum);
    // The section is cut at the next header, if any, and line ends become LF so the text compares
    // with the literal.
    const qsizetype sonraki = yerlesim.indexOf("\n[", 1);
    if (sonraki >= 0)
        yerlesim.truncate(sonraki + 1);
    yerlesim.replace("\r\n", "\n");
    EXPECT_EQ(yerlesim, "[Layout]\nPrompter=1\nStory=0\nControl=1\nMessage=0\nEngine=1\nCC=1\nRundown=1\nRunMos=1\n"
                        "RunFtp=0\n");
    TAyar b = Yeni();
    b.AyarlariGetir();
    // Story, Message and RunFtp are off, so places 2, 4 and 9 of "101011110" are 0.
    EXPECT_EQ(YerlesimMetin(b), "101011110");
}

namespace {

// The fields as the file writes them, so a table row can name its field's value in INI text.
QString IniMetin(bool b)
{
    // Each overload writes a value the way the settings file holds it.
    return b ? QStringLiteral("1") : QStringLiteral("0");
}
QString IniMetin(qint32 i)
{
    return QString::number(i);
}
QString IniMetin(quint32 renk)
{
    // Colours become signed decimals, as in the file: 0xFFEC1C24 gives "-1303516".
    return QString::number(qint32(renk));
}
// quint8 has its own overload so that a key code prints as a number.
QString IniMetin(quint8 tus)
{
    return QString::number(tus);
}
QString IniMetin(const QString& s)
{
    return s;
}

// Every key of every studio file with its first-start value and another value, written out literally here
// (not taken from the code's table), so a misspelt key, a wrong default or a key read into the wrong field fails.
struct TLiteralDurum {
    TDosya dosya;
    const char* bolum;
    const char* anahtar;
    const char* varsayilan; // as the first save writes it
    // A null baska marks Version and RundownListPage, which come from other state and have no
    // alan, so only their written value is checked.
    const char* baska;      // another value; nullptr: the key is not a plain field
    QString (*alan)(const TAyar&);
    // Lines placed before the key, for keys that count only with another set (RtlActive needs
    // RtlOption=1, HideChars needs HideCharsCount=1).
    const char* ek = ""; // further lines of the section that the other value needs
};

// The unary '+' turns the captureless lambda into a plain function pointer for alan.
#define LM_LITERAL(alan) +[](const TAyar& a) { return IniMetin(a.alan); }

// The colour defaults are the signed forms of the values FirstStartWithoutFiles checks: 0xFF000000
// is -16777216, 0xFFFFFFFF is -1 and 0xFFEC1C24 is -1303516.
const TLiteralDurum kLiteraller[] = {
    {TDosya::Studio, "Prompt", "Logging", "0", "1", LM_LITERAL(LogAktif)},
    {TDosya::Studio, "Editor", "DefaultFont", "", "Liberation Serif", LM_LITERAL(Editor_DefaultFont)},
    {TDosya::Studio, "Editor", "DefaultFontBold", "0", "1", LM_LITERAL(Editor_DefaultFontBold)},
    {TDosya::Studio, "Editor", "DefaultFontSize", "170", "171", LM_LITERAL(Editor_DefaultFontSize)},
    {TDosya::Studio, "Editor", "DefaultFontAlign", "", "center", LM_LITERAL(Editor_DefaultFontAlign)},
    {TDosya::Studio, "Editor", "ParagraphGap", "0.1", "0.5", LM_LITERAL(Editor_ParaBosluk)},
    {TDosya::Studio, "Editor", "DefaultMargin", "80", "81", LM_LITERAL(Editor_DefaultMarjin)},
    {TDosya::Studio, "Editor", "MarginEnabled", "0", "1", LM_LITERAL(Editor_MarjinAktif)},
    {TDosya::Studio, "Editor", "RtlOption", "0", "1", LM_LITERAL(Editor_RtlOpsiyon)},
    {TDosya::Studio, "Editor", "RtlActive", "0", "1", LM_LITERAL(Editor_RtlAktif), "RtlOption=1\n"},
    {TDosya::Studio, "Editor", "WordBreak", "0", "1", LM_LITERAL(Editor_KelimeBol)},
    {TDosya::Studio, "Editor", "HeaderScale", "100", "150", LM_LITERAL(Editor_BaslikOran)},
    {TDosya::Studio, "Editor", "HeaderColorAuto", "1", "0", LM_LITERAL(Editor_BaslikRenkOto)},
    {TDosya::Studio, "Editor", "HeaderColor", "-16777216", "-65536", LM_LITERAL(Editor_BaslikRenk)},
    {TDosya::Studio, "Editor", "HeaderColor2", "-1", "-256", LM_LITERAL(Editor_BaslikRenk2)},
    {TDosya::Studio, "Editor", "FollowPrompterContinuous", "0", "1", LM_LITERAL(Editor_TakipSurekli)},
    {TDosya::Studio, "Editor", "ReadingMarker", "0", "1", LM_LITERAL(Screen_Isaretci)},
    {TDosya::Studio, "Editor", "PreviewFlip", "0", "1", LM_LITERAL(Screen_Flip)},
    {TDosya::Studio, "Editor", "AutoLoadLastScript", "1", "0", LM_LITERAL(SonBelgeKaydet)},
    {TDosya::Studio, "Editor", "AutoLoadLastScriptFile", "", "/tmp/son.lms", LM_LITERAL(SonBelgeDosya)},
    {TDosya::Studio, "Engine", "RemoteController", "0", "1", LM_LITERAL(Engine_UzakKumanda)},
    {TDosya::Studio, "Engine", "Local", "1", "0", LM_LITERAL(Engine_Lokal)},
    {TDosya::Studio, "Engine", "LocalPort", "6710", "6711", LM_LITERAL(Engine_LokalPort)},
    {TDosya::Studio, "Engine", "RemoteAddress", "", "10.1.2.3", LM_LITERAL(Engine_UzakAdres)},
    {TDosya::Studio, "Engine", "RemotePort", "6710", "6712", LM_LITERAL(Engine_UzakPort)},
    {TDosya::Studio, "Mos", "PortLower", "10540", "10600", LM_LITERAL(Mos_PortLower)},
    {TDosya::Studio, "Mos", "PortUpper", "10541", "10601", LM_LITERAL(Mos_PortUpper)},
    {TDosya::Studio, "Mos", "NcsAddress", "", "ncs.local", LM_LITERAL(Mos_NcsAdres)},
    {TDosya::Studio, "Mos", "NcsID", "", "NCS1", LM_LITERAL(Mos_NcsID)},
    {TDosya::Studio, "Mos", "MosID", "", "prompt.mos", LM_LITERAL(Mos_MosID)},
    {TDosya::Studio, "Mos", "Logging", "0", "1", LM_LITERAL(Mos_Logging)},
    {TDosya::Studio, "Mos", "HideCharsCount", "0", "1", LM_LITERAL(Mos_ParGizleMetinAdet)},
    {TDosya::Studio, "Mos", "HideChars", "0", "1", LM_LITERAL(Mos_ParGizle), "HideCharsCount=1\n"},
    {TDosya::Studio, "Mos", "HeaderWithPageNumber", "1", "0", LM_LITERAL(Mos_BasliktaSayfaGoster)},
    {TDosya::Studio, "Mos", "HeaderWithPageID", "1", "0", LM_LITERAL(Mos_BaslikNodaSayfaGoster)},
    {TDosya::Studio, "Mos", "AdditionalTexts", "0", "1", LM_LITERAL(Mos_EkMetinler)},
    {TDosya::Studio, "Mos", "ShowPresenterName", "1", "0", LM_LITERAL(Mos_HaberciGoster)},
    {TDosya::Studio, "Mos", "ListCount", "0", "1",
     +[](const TAyar& a) { return IniMetin(qint32(a.Mos_Liste.size())); }},
    {TDosya::Studio, "Mos", "AutoSelectAutoUpdate", "0", "1", LM_LITERAL(Mos_OtoGuncelOtoSec)},
    {TDosya::Studio, "Mos", "KeepRundowns", "1", "0", LM_LITERAL(Mos_AkislariTut)},
    {TDosya::Studio, "Mos", "AutoLoadRundowns", "1", "0", LM_LITERAL(Mos_AkislariBastaYukle)},
    {TDosya::Studio, "Mos", "CommentBrackets", "0", "1", LM_LITERAL(Mos_YorumAyiraclar)},
    {TDosya::Studio, "Mos", "CommentBracketA", "[[", "((", LM_LITERAL(Mos_YorumAyiracA)},
    {TDosya::Studio, "Mos", "CommentBracketB", "]]", "))", LM_LITERAL(Mos_YorumAyiracB)},
    {TDosya::Studio, "Mos", "CommentBracketColorA", "-1303516", "-2", LM_LITERAL(Mos_YorumAyiracRenkA)},
    {TDosya::Studio, "Mos", "CommentBracketColorB", "-3947581", "-3", LM_LITERAL(Mos_YorumAyiracRenkB)},
    {TDosya::Studio, "INews", "Logging", "0", "1", LM_LITERAL(INews_Logging)},
    {TDosya::Studio, "INews", "CCHide", "0", "1", LM_LITERAL(INews_CCGizle)},
    {TDosya::Studio, "INews", "CCColored", "1", "0", LM_LITERAL(INews_CCRenkli)},
    {TDosya::Studio, "INews", "TransferTimeout", "120", "30", LM_LITERAL(INews_AktarimSinirSn)},
    {TDosya::Studio, "Hotkeys", "Active", "0", "1", LM_LITERAL(Kisayol_Aktif)},
    {TDosya::Studio, "Hotkeys", "PlayStop", "116", "65", LM_LITERAL(Kisayol_BaslatDurdur)},
    {TDosya::Studio, "Hotkeys", "SpeedUp", "117", "66", LM_LITERAL(Kisayol_HizYukari)},
    {TDosya::Studio, "Hotkeys", "SpeedDown", "118", "67", LM_LITERAL(Kisayol_HizAsagi)},
    {TDosya::Studio, "Hotkeys", "BlankScreen", "119", "68", LM_LITERAL(Kisayol_BosEkran)},
    {TDosya::Studio, "Hotkeys", "FtpUpdate", "120", "69", LM_LITERAL(Kisayol_FtpGuncelle)},
    {TDosya::Studio, "Hotkeys", "JumpToCursor", "123", "70", LM_LITERAL(Kisayol_ImleceGit)},
    {TDosya::Studio, "INews", "Address", "", "inews.local", LM_LITERAL(INews.Adres)},
    {TDosya::Studio, "INews", "Port", "21", "990", LM_LITERAL(INews.Port)},
    {TDosya::Studio, "INews", "User", "", "prompter", LM_LITERAL(INews.Kullanici)},
    {TDosya::Studio, "INews", "Pass", "", "plain", LM_LITERAL(INews.Parola)},
    {TDosya::Studio, "INews", "FtpSecure", "0", "1", LM_LITERAL(INews.FtpSecure)},
    {TDosya::Studio, "INews", "FtpPassive", "1", "0", LM_LITERAL(INews.FtpPassive)},
    {TDosya::Studio, "INews", "FtpBinary", "1", "0", LM_LITERAL(INews.FtpBinary)},
    {TDosya::Studio, "INews", "RundownList", "", "SHOW.RUNDOWNS", LM_LITERAL(INews.RundownListe)},
    {TDosya::Studio, "INews", "InitialDir", "", "SYSTEM", LM_LITERAL(INews.AnaDizin)},
    {TDosya::Kullanici, "Main", "Version", "3.8", nullptr, nullptr},
    {TDosya::Kullanici, "Main", "RundownListPage", "0", nullptr, nullptr},
    {TDosya::Kullanici, "Main", "LastOpened", "", "rundown 1", LM_LITERAL(Main_LastOpened)},
    {TDosya::Kullanici, "Preview", "NDIPreview", "0", "1", LM_LITERAL(Onizle_NDI)},
    {TDosya::Kullanici, "Preview", "PreviewFlip", "0", "1", LM_LITERAL(Onizle_Flip)},
    {TDosya::Kullanici, "Preview", "PreviewMirror", "0", "1", LM_LITERAL(Onizle_Mirror)},
    {TDosya::Kullanici, "Preview", "Fps", "50", "25", LM_LITERAL(Onizle_Fps)},
    {TDosya::Kullanici, "Preview", "DpiScale", "100", "150", LM_LITERAL(Onizle_Olcek)},
    {TDosya::Kullanici, "Preview", "Enabled", "1", "0", LM_LITERAL(Onizle_Enabled)},
    {TDosya::Kullanici, "Spot", "TimerText", "", "10:00", LM_LITERAL(Spot_TimerText)},
    {TDosya::Kullanici, "Spot", "Text1", "", "s1", LM_LITERAL(Spot_Text[0])},
    {TDosya::Kullanici, "Spot", "Text2", "", "s2", LM_LITERAL(Spot_Text[1])},
    {TDosya::Kullanici, "Spot", "Text3", "", "s3", LM_LITERAL(Spot_Text[2])},
    {TDosya::Kullanici, "Spot", "Text4", "", "s4", LM_LITERAL(Spot_Text[3])},
    {TDosya::Kullanici, "Spot", "Text5", "", "s5", LM_LITERAL(Spot_Text[4])},
    {TDosya::Kullanici, "Spot", "Text6", "", "s6", LM_LITERAL(Spot_Text[5])},
    {TDosya::Kullanici, "Spot", "Text7", "", "s7", LM_LITERAL(Spot_Text[6])},
    {TDosya::Kullanici, "Spot", "Text8", "", "s8", LM_LITERAL(Spot_Text[7])},
    {TDosya::Kullanici, "Spot", "Text9", "", "s9", LM_LITERAL(Spot_Text[8])},
    {TDosya::Kullanici, "Spot", "Text10", "", "s10", LM_LITERAL(Spot_Text[9])},
    {TDosya::Kullanici, "Layout", "Prompter", "1", "0", LM_LITERAL(Yer_Prompter)},
    {TDosya::Kullanici, "Layout", "Story", "1", "0", LM_LITERAL(Yer_Story)},
    {TDosya::Kullanici, "Layout", "Control", "1", "0", LM_LITERAL(Yer_Kumanda)},
    {TDosya::Kullanici, "Layout", "Message", "1", "0", LM_LITERAL(Yer_Mesaj)},
    {TDosya::Kullanici, "Layout", "Engine", "1", "0", LM_LITERAL(Yer_Engine)},
    {TDosya::Kullanici, "Layout", "CC", "1", "0", LM_LITERAL(Yer_CC)},
    {TDosya::Kullanici, "Layout", "Rundown", "1", "0", LM_LITERAL(Yer_Rundown)},
    {TDosya::Kullanici, "Layout", "RunMos", "1", "0", LM_LITERAL(Yer_RunMos)},
    {TDosya::Kullanici, "Layout", "RunFtp", "1", "0", LM_LITERAL(Yer_RunFtp)},
};

#undef LM_LITERAL

void PrintTo(const TLiteralDurum& d, std::ostream* os)
{
    *os << d.bolum << "/" << d.anahtar;
}

// Section/key (spelt as written) to value, straight from the file's bytes.
QHash<QString, QString> DosyaAnahtarlari(const QString& yol)
{
    QHash<QString, QString> sonuc;
    QString bolum;
    // Splits on CR LF only, so a file written with bare LF would give one long line and almost no
    // keys.
    for (const QString& satir : QString::fromUtf8(DosyaOku(yol)).split(QStringLiteral("\r\n"))) {
        // A header is a line bracketed at both ends, with nothing trimmed.
        if (satir.startsWith(u'[') && satir.endsWith(u']')) {
            bolum = satir.mid(1, satir.size() - 2);
            continue;
        }
        const qsizetype esit = satir.indexOf(u'=');
        // esit > 0 skips lines with no '=' or a leading one, and the first occurrence of a
        // section/key is kept, as TIniDosya reads it.
        if (esit > 0 && !sonuc.contains(bolum + u'/' + satir.left(esit)))
            sonuc.insert(bolum + u'/' + satir.left(esit), satir.mid(esit + 1));
    }
    return sonuc;
}

class AyarLiteralTest : public AyarTest, public ::testing::WithParamInterface<TLiteralDurum> {
protected:
    QString Dosya(const TAyar& a) const
    {
        // Picks the row's file from the record given, so it works for A and for a fresh record
        // alike.
        return GetParam().dosya == TDosya::Studio ? a.AyarDosyaStudio : a.AyarDosyaKullanici;
    }
};

TEST_P(AyarLiteralTest, IlkBaslangicVarsayilani)
{
    const TLiteralDurum& d = GetParam();
    A.AyarlariGetir();
    // Rows without alan are checked only in the written file.
    if (d.alan) {
        EXPECT_EQ(d.alan(A), QString::fromUtf8(d.varsayilan));
    }
    A.AyarlariKaydet();
    const QHash<QString, QString> yazilan = DosyaAnahtarlari(Dosya(A));
    const QString anahtar = QString::fromLatin1(d.bolum) + u'/' + QString::fromLatin1(d.anahtar);
    // On failure every written key is printed, to show which one went missing or was misspelt.
    ASSERT_TRUE(yazilan.contains(anahtar)) << QStringList(yazilan.keys()).join(u' ').toStdString();
    EXPECT_EQ(yazilan.value(anahtar), QString::fromUtf8(d.varsayilan));
}

TEST_P(AyarLiteralTest, AnahtarAlaniniOkur)
{
    const TLiteralDurum& d = GetParam();
    if (!d.baska)
        GTEST_SKIP() << "not a plain field";
    // Only the row's section, its ek lines and the key are written, so a key read into the wrong
    // field leaves this field at its default and fails.
    DosyaYaz(Dosya(A), QByteArray("[") + d.bolum + "]\n" + d.ek + d.anahtar + "=" + d.baska + "\n");
    A.AyarlariGetir();
    EXPECT_EQ(d.alan(A), QString::fromUtf8(d.baska));
}

INSTANTIATE_TEST_SUITE_P(, AyarLiteralTest, ::testing::ValuesIn(kLiteraller), [](const auto& i) {
    // The name joins file, section and key, for example Studio_Editor_DefaultFontSize.
    return std::string(i.param.dosya == TDosya::Studio ? "Studio_" : "User_") + i.param.bolum + "_" + i.param.anahtar;
});

} // namespace

TEST_F(AyarTest, GlobalFileLiteralKeys)
{
    A.AyarlariGetir();
    A.AyarlariKaydet();
    const QHash<QString, QString> yazilan = DosyaAnahtarlari(A.AyarDosyaGlobal);
    EXPECT_EQ(yazilan.value(QStringLiteral("Global/Version")), QStringLiteral("3.8"));
    // The fallback "missing" keeps an absent Language key from passing by matching an empty
    // default.
    EXPECT_EQ(yazilan.value(QStringLiteral("Global/Language"), QStringLiteral("missing")), TDil::DilVarsayilanGetir());
    DosyaYaz(A.AyarDosyaGlobal, "[Global]\nLanguage=XX\nVersion=3.1\n");
    TAyar b = Yeni();
    b.AyarlariGetir_Global();
    // An unknown language code such as XX is read as written.
    EXPECT_EQ(b.AktifDil, QStringLiteral("XX"));
    EXPECT_EQ(b.AyarSurum, QStringLiteral("3.1"));
}
