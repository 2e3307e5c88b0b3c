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

namespace {

// Every test gets fresh XDG folders, its own machine id and a record that has run Init.
class AyarTest : public GeciciOrtamTest {
protected:
    void SetUp() override
    {
        FMakine = DosyaYaz(Ortam.Yol("machine-id"), "0f1e2d3c4b5a69788796a5b4c3d2e1f0\n");
        FKoruma = std::make_unique<TSirKorumaMakine>(QStringList{FMakine});
        A.SirKoruma = FKoruma.get();
        A.Init();
    }

    // A fresh record on the same folders and key, as the next program start sees it.
    TAyar Yeni(ISirKoruma* koruma = nullptr)
    {
        TAyar b;
        b.SirKoruma = koruma ? koruma : FKoruma.get();
        b.Init();
        return b;
    }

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
    EXPECT_FALSE(QFileInfo::exists(A.DizinLog));
    EXPECT_EQ(A.AyarDosyaStudio, Veri() + "LM Studio Settings.ini");
    EXPECT_EQ(A.AyarDosyaKullanici, Veri() + "LM User Settings.ini");
    EXPECT_EQ(A.SonBelgeYazi, Veri() + "Editor/LastText.dat");
    EXPECT_EQ(A.SonBelgeStil, Veri() + "Editor/LastStyle.dat");
    EXPECT_EQ(A.Mos_MosID, "Lumascrip"); // start value, until a file is read
    EXPECT_TRUE(A.Onizle_NDI);
}

TEST_F(AyarTest, FirstStartWithoutFiles)
{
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
    EXPECT_TRUE(A.IlkKullanim);
    EXPECT_EQ(A.AktifDil, TDil::DilVarsayilanGetir());
    EXPECT_TRUE(A.AyarSurum.isEmpty());
    // Reading never writes.
    EXPECT_TRUE(QDir(A.DizinCalisma).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

enum class TDosya { Studio, Kullanici };

struct TOkumaDurum {
    const char* ad;
    TDosya dosya;
    const char* icerik;
    qint32 (*alan)(const TAyar&);
    qint32 beklenen;
};

qint32 FontBoyut(const TAyar& a) { return a.Editor_DefaultFontSize; }
qint32 Marjin(const TAyar& a) { return a.Editor_DefaultMarjin; }
qint32 Fps(const TAyar& a) { return a.Onizle_Fps; }
qint32 Olcek(const TAyar& a) { return a.Onizle_Olcek; }
qint32 PortAlt(const TAyar& a) { return a.Mos_PortLower; }
qint32 PortUst(const TAyar& a) { return a.Mos_PortUpper; }
qint32 LokalPort(const TAyar& a) { return a.Engine_LokalPort; }
qint32 BaslikOran(const TAyar& a) { return a.Editor_BaslikOran; }
qint32 GizleAdet(const TAyar& a) { return a.Mos_ParGizleMetinAdet; }
qint32 GizleDiziBoyu(const TAyar& a) { return qint32(a.Mos_ParGizleMetinDizi.size()); }
qint32 ListeBoyu(const TAyar& a) { return qint32(a.Mos_Liste.size()); }
qint32 BaslatDurdur(const TAyar& a) { return a.Kisayol_BaslatDurdur; }
qint32 HizAsagi(const TAyar& a) { return a.Kisayol_HizAsagi; }
qint32 INewsPort(const TAyar& a) { return a.INews.Port; }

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
    DosyaYaz(d.dosya == TDosya::Studio ? A.AyarDosyaStudio : A.AyarDosyaKullanici, d.icerik);
    A.AyarlariGetir();
    EXPECT_EQ(d.alan(A), d.beklenen);
}

INSTANTIATE_TEST_SUITE_P(, AyarOkumaTest, ::testing::ValuesIn(kOkumalar),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TBagliDurum {
    const char* ad;
    const char* icerik;
    bool (*alan)(const TAyar&);
    bool beklenen;
};

bool RtlAktif(const TAyar& a) { return a.Editor_RtlAktif; }
bool ParGizle(const TAyar& a) { return a.Mos_ParGizle; }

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
    A.AyarlariGetir_Studio();
    EXPECT_EQ(GetParam().alan(A), GetParam().beklenen);
}

INSTANTIATE_TEST_SUITE_P(, AyarBagliTest, ::testing::ValuesIn(kBagli),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TCiftDurum {
    const char* ad;
    QByteArray deger;
    const char* acilis;
    const char* kapanis;
};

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
    EXPECT_EQ(ini.OkuMetin("Mos", "HideCharsText1"), "[*\t*]");
    TAyar b = Yeni();
    b.AyarlariGetir_Studio();
    EXPECT_EQ(b.Mos_ParGizleMetinDizi, A.Mos_ParGizleMetinDizi);
}

TEST_F(AyarTest, ListCountLongerThanSections)
{
    DosyaYaz(A.AyarDosyaStudio, "[Mos]\nListCount=2\n[Mos_1]\nNCS=ENPS\nAddress=10.0.0.5\n");
    A.AyarlariGetir_Studio();
    ASSERT_EQ(A.Mos_Liste.size(), 2);
    EXPECT_EQ(A.Mos_Liste[0].NCS, "ENPS");
    EXPECT_EQ(A.Mos_Liste[0].Adres, "10.0.0.5");
    EXPECT_TRUE(A.Mos_Liste[1].NCS.isEmpty());
    EXPECT_TRUE(A.Mos_Liste[1].Adres.isEmpty());
}

TEST_F(AyarTest, VersionAcrossSave)
{
    DosyaYaz(A.DizinCalisma + "LM Global Settings.ini", "[Global]\nLanguage=TR\nVersion=3.7\n");
    A.AyarlariGetir();
    EXPECT_EQ(A.AyarSurum, "3.7");
    EXPECT_EQ(A.AktifDil, "TR");
    EXPECT_TRUE(A.IlkKullanim);
    A.AyarlariKaydet();

    EXPECT_EQ(TIniDosya(A.AyarDosyaGlobal).OkuMetin("Global", "Version"), "3.8");
    EXPECT_EQ(TIniDosya(A.AyarDosyaGlobal).OkuMetin("Global", "Language"), "TR");
    EXPECT_EQ(TIniDosya(A.AyarDosyaKullanici).OkuMetin("Main", "Version"), "3.8");
    TAyar b = Yeni();
    b.AyarlariGetir();
    EXPECT_FALSE(b.IlkKullanim);
    EXPECT_EQ(b.AyarSurum, "3.8");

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
    for (const TTablo& t : tablolar) {
        int sira = 0;
        for (const TAyarAnahtar& s : t.satirlar)
            FarkliDegerVer(A, s, ++sira);
        // Keep the pairs in step with their count and the options with each other.
        A.Mos_ParGizleMetinDizi.resize(A.Mos_ParGizleMetinAdet);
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
    DosyaYaz(A.AyarDosyaStudio, "[INews]\nAddress=inews.local\nUser=prompter\nPass=Gizli-Parola 1\n");
    A.AyarlariGetir_Studio();
    EXPECT_EQ(A.INews.Parola, "Gizli-Parola 1");
    A.AyarlariKaydet_Studio();

    const QByteArray dosya = DosyaOku(A.AyarDosyaStudio);
    EXPECT_FALSE(dosya.contains("Gizli-Parola"));
    EXPECT_TRUE(TIniDosya(A.AyarDosyaStudio).OkuMetin("INews", "Pass").startsWith("enc:v1:"));
    TAyar b = Yeni();
    b.AyarlariGetir_Studio();
    EXPECT_EQ(b.INews.Parola, "Gizli-Parola 1");
    EXPECT_EQ(b.INews.Kullanici, "prompter");
}

TEST_F(AyarTest, PasswordFromAnotherMachineReadsEmpty)
{
    A.INews.Parola = QStringLiteral("şifre");
    A.AyarlariKaydet_Studio();
    const QString baska = DosyaYaz(Ortam.Yol("other-machine-id"), "ffffffffffffffffffffffffffffffff\n");
    TSirKorumaMakine baskaKoruma({baska});
    TAyar b = Yeni(&baskaKoruma);
    b.AyarlariGetir_Studio();
    EXPECT_TRUE(b.INews.Parola.isEmpty());
    TAyar c = Yeni();
    c.AyarlariGetir_Studio();
    EXPECT_EQ(c.INews.Parola, QStringLiteral("şifre"));
}

TEST_F(AyarTest, NoMachineIdRefusesToStorePassword)
{
    TSirKorumaMakine kimliksiz({Ortam.Yol("no-such-machine-id")});
    A.SirKoruma = &kimliksiz;
    A.INews.Parola = QStringLiteral("plain");
    EXPECT_THROW(A.AyarlariKaydet_Studio(), THata);
    EXPECT_FALSE(DosyaOku(A.AyarDosyaStudio).contains("plain"));

    A.INews.Parola.clear();
    A.AyarlariKaydet_Studio();
    EXPECT_TRUE(QFileInfo::exists(A.AyarDosyaStudio));
    EXPECT_TRUE(TIniDosya(A.AyarDosyaStudio).OkuMetin("INews", "Pass", "x").isEmpty());
}

struct TSirDurum {
    const char* ad;
    const char* saklanan;
};

const TSirDurum kBozukSirlar[] = {
    {"NotBase64", "enc:v1:!!!"},
    {"TooShort", "enc:v1:AAAA"},
    {"Empty", "enc:v1:"},
    {"WrongTag", "enc:v1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=="},
};

class SirKorumaTest : public AyarTest, public ::testing::WithParamInterface<TSirDurum> {};

TEST_P(SirKorumaTest, BozukDegerBos)
{
    EXPECT_TRUE(FKoruma->Coz(QString::fromLatin1(GetParam().saklanan)).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(, SirKorumaTest, ::testing::ValuesIn(kBozukSirlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(AyarTest, ProtectionUsesFreshNonce)
{
    const QString a = FKoruma->Koru("aynı");
    const QString b = FKoruma->Koru("aynı");
    EXPECT_NE(a, b);
    EXPECT_EQ(FKoruma->Coz(a), "aynı");
    EXPECT_EQ(FKoruma->Coz(b), "aynı");
    EXPECT_TRUE(FKoruma->Koru("").isEmpty());
    QString bozuk = a;
    bozuk[bozuk.size() - 6] = bozuk[bozuk.size() - 6] == u'A' ? u'B' : u'A';
    EXPECT_TRUE(FKoruma->Coz(bozuk).isEmpty());
    // The first readable machine-id file is used.
    TSirKorumaMakine yedekli({Ortam.Yol("missing"), FMakine});
    EXPECT_EQ(yedekli.Coz(a), "aynı");
}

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
    DosyaYaz(A.AyarDosyaStudio, GetParam().bom + QByteArray(kodla.encode(metin)));
    A.AyarlariGetir_Studio();
    EXPECT_EQ(A.Editor_DefaultFontSize, 222);
    EXPECT_EQ(A.Editor_DefaultFont, QStringLiteral("Çizgi Şans"));
    EXPECT_EQ(A.Mos_MosID, QStringLiteral("Stüdyo 1"));
    A.AyarlariKaydet_Studio();

    const QByteArray yazilan = DosyaOku(A.AyarDosyaStudio);
    EXPECT_FALSE(yazilan.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(yazilan.contains('\0'));
    EXPECT_TRUE(yazilan.startsWith("[Editor]\r\nDefaultFontSize=222\r\n"));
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
    DosyaYaz(A.AyarDosyaStudio, "[Prompt]\nLogging=1\n[Editor]\nDefaultFontSize=300\n"
                                "[Engine]\nRemoteController=1\nLocal=0\nLocalPort=7000\n");
    TAyar b = Yeni();
    b.AyarDosyaStudio.clear();
    b.AyarlariGetir_EngineStudio();
    EXPECT_EQ(b.AyarDosyaStudio, A.AyarDosyaStudio);
    EXPECT_TRUE(b.Editor_Engine_UzakKumanda);
    EXPECT_FALSE(b.Editor_Engine_Lokal);
    EXPECT_FALSE(b.LogAktif);
    EXPECT_NE(b.Editor_DefaultFontSize, 300); // the engine takes nothing else of the studio file
    EXPECT_EQ(b.Engine_LokalPort, 6710);
    EXPECT_FALSE(b.Engine_UzakKumanda);

    QFile::remove(A.AyarDosyaStudio);
    b.AyarlariGetir_EngineStudio();
    EXPECT_FALSE(b.Editor_Engine_UzakKumanda);
    EXPECT_TRUE(b.Editor_Engine_Lokal);
}

// Runs a block as the engine and gives the identity back even when an assertion leaves early.
struct TEngineOlarak {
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
        b.Init();
        b.AyarlariGetir();
        b.AyarlariKaydet();
    }
    EXPECT_TRUE(b.Editor_Engine_UzakKumanda);
    EXPECT_NE(b.Editor_DefaultFontSize, 300); // the engine takes nothing else of the studio file
    EXPECT_FALSE(QFileInfo::exists(b.AyarDosyaGlobal));
    EXPECT_FALSE(QFileInfo::exists(b.AyarDosyaKullanici));
    EXPECT_EQ(DosyaOku(A.AyarDosyaStudio), "[Engine]\nRemoteController=1\n[Editor]\nDefaultFontSize=300\n");
}

struct TSayfaDurum {
    const char* ad;
    const char* saklanan;
    int adet;
    int secilen; // -1: nothing selected
};

const TSayfaDurum kSayfalar[] = {
    {"Stored1", "1", 2, 1},
    {"AboveLast", "5", 2, 1},
    {"Negative", "-1", 2, 0},
    {"Missing", "", 2, 0},
    {"NoTabs", "1", 0, -1},
};

class AyarSayfaTest : public AyarTest, public ::testing::WithParamInterface<TSayfaDurum> {};

TEST_P(AyarSayfaTest, Secim)
{
    DosyaYaz(A.AyarDosyaKullanici, QByteArray("[Main]\nRundownListPage=") + GetParam().saklanan + "\n");
    int secilen = -1;
    A.AkisSayfaSayisi = [&] { return GetParam().adet; };
    A.AkisSayfaSec = [&](int i) { secilen = i; };
    A.AyarlariGetir_Kullanici();
    EXPECT_EQ(secilen, GetParam().secilen);
}

INSTANTIATE_TEST_SUITE_P(, AyarSayfaTest, ::testing::ValuesIn(kSayfalar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(AyarTest, RundownPageWrittenAsActiveTab)
{
    for (const auto& [aktif, yazilan] : {std::pair{1, 1}, std::pair{-1, 0}}) {
        A.AkisSayfaAktif = [aktif = aktif] { return aktif; };
        A.AyarlariKaydet_Kullanici();
        EXPECT_EQ(TIniDosya(A.AyarDosyaKullanici).OkuTamsayi("Main", "RundownListPage", -9), yazilan);
    }
    A.AkisSayfaAktif = nullptr;
    A.AyarlariKaydet_Kullanici();
    EXPECT_EQ(TIniDosya(A.AyarDosyaKullanici).OkuTamsayi("Main", "RundownListPage", -9), 0);
}

TEST_F(AyarTest, SaveCreatesMissingDataFolder)
{
    ASSERT_TRUE(QDir(A.DizinCalisma).removeRecursively());
    A.AyarlariKaydet();
    EXPECT_TRUE(QFileInfo::exists(A.AyarDosyaGlobal));
    EXPECT_TRUE(QFileInfo::exists(A.AyarDosyaStudio));
    EXPECT_TRUE(QFileInfo::exists(A.AyarDosyaKullanici));
}

TEST_F(AyarTest, FolderThatCannotBeCreatedThrows)
{
    ASSERT_TRUE(QDir(A.DizinCalisma).removeRecursively());
    DosyaYaz(QDir::cleanPath(A.DizinCalisma), "a file where the folder belongs");
    EXPECT_THROW(A.AyarlariKaydet(), THata);
    TAyar b;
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
    const qsizetype sonraki = yerlesim.indexOf("\n[", 1);
    if (sonraki >= 0)
        yerlesim.truncate(sonraki + 1);
    yerlesim.replace("\r\n", "\n");
    EXPECT_EQ(yerlesim, "[Layout]\nPrompter=1\nStory=0\nControl=1\nMessage=0\nEngine=1\nCC=1\nRundown=1\nRunMos=1\n"
                        "RunFtp=0\n");
    TAyar b = Yeni();
    b.AyarlariGetir();
    EXPECT_EQ(YerlesimMetin(b), "101011110");
}
