/*
 * Checks how the engine's settings record reads, clamps and writes its own INI file, and what it
 * reads from the studio and global files without ever writing them, all inside a fresh scratch
 * data folder. The fixture switches the process identity to engine before Init and back to studio
 * afterwards. DosyaIle writes given text as the engine file and loads it into a fresh record, so
 * each parameter table maps raw INI text to the values it must produce. Several tables also save
 * and read the key back from disk, checking what is kept as written versus what is used.
 */
#include <shared/core/Hata.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/lang/Dil.h>
#include <shared/settings/Ayar.h>
#include <shared/settings/AyarEngine.h>
#include <shared/settings/AyarTablo.h>
#include <shared/settings/IniDosya.h>
#include <shared/text/GenelYardimci.h>
#include <tests/shared/settings/AyarTabloDeger.h>
#include <tests/support/GeciciOrtam.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

using E = TAyarAnahtar;

// Every test runs as the engine on fresh folders, with a record that has run Init.
class AyarEngineTest : public GeciciOrtamTest {
protected:
    void SetUp() override
    {
        // Set before Init so A is initialised as the engine's record; TearDown restores the studio
        // identity for other suites.
        ProgramKimlikAyarla(TProgramTur::Engine);
        A.Init();
    }
    void TearDown() override { ProgramKimlikAyarla(TProgramTur::Studio); }

    // A fresh record on the same folders, as the next engine start sees it.
    static TAyar Yeni()
    {
        // Init alone fills start values only; nothing is read from disk until the caller runs
        // AyarlariGetir.
        TAyar b;
        b.Init();
        return b;
    }

    // The next engine start with this engine file.
    TAyar DosyaIle(const QByteArray& icerik) const
    {
        // Overwrites the engine file A points at, then reads it into a new record, so no value
        // held in A leaks into the result.
        DosyaYaz(A.AyarDosyaEngine, icerik);
        TAyar b = Yeni();
        b.AyarlariGetir();
        return b;
    }

    QString Kayitli(const char* bolum, const char* anahtar) const
    {
        return TIniDosya(A.AyarDosyaEngine)
            .OkuMetin(QString::fromLatin1(bolum), QString::fromLatin1(anahtar), "<none>");
    }

    // The expected data folder is XDG_DATA_HOME plus the fixed program folder name, ending with
    // '/'.
    QString Veri() const { return qEnvironmentVariable("XDG_DATA_HOME") + "/Lumascrip Studio/"; }

    TAyar A;
};

TEST_F(AyarEngineTest, InitStartValues)
{
    EXPECT_EQ(A.AyarDosyaEngine, Veri() + "LM Engine Settings.ini");
    EXPECT_EQ(A.DizinCalisma, Veri());
    EXPECT_DOUBLE_EQ(A.PromptHizCarpan, 1.0);
    EXPECT_EQ(A.PromptBosEkran, "Black");
    EXPECT_EQ(A.YayinCerceveGenislik, 1920);
    EXPECT_EQ(A.YayinCerceveYukseklik, 1080);
    EXPECT_EQ(A.IsaretciMarjin, 0);
    EXPECT_TRUE(A.NetAdresListe.isEmpty());
}

TEST_F(AyarEngineTest, FirstStartWithoutFiles)
{
    A.AyarlariGetir();
    EXPECT_EQ(A.YayinCerceveGenislik, 1920);
    EXPECT_EQ(A.YayinCerceveYukseklik, 1080);
    // With nothing read, both the stored port and the port actually used are 6710.
    EXPECT_EQ(A.NetPort, 6710);
    EXPECT_EQ(A.NetPortGecerli(), 6710);
    EXPECT_TRUE(A.NdiAktif);
    EXPECT_EQ(A.NdiYayinAdi, "Lumascrip Studio");
    EXPECT_EQ(A.NdiCozunurluk, "1920x1080  (16:9)");
    EXPECT_EQ(A.Ndi_EkranGen, 1920);
    EXPECT_EQ(A.Ndi_EkranYuk, 1080);
    EXPECT_EQ(A.NdiFps, "60");
    // 60 fps is stored as the rational 60000/1000.
    EXPECT_EQ(A.Ndi_OranN, 60000);
    EXPECT_EQ(A.Ndi_OranD, 1000);
    EXPECT_DOUBLE_EQ(A.PromptHizCarpan, 1.0);
    EXPECT_EQ(A.HizCarpanMetinGetir(), "1x");
    EXPECT_EQ(A.PromptBosEkran, "Black");
    EXPECT_TRUE(A.PromptPerformansYuksek);
    EXPECT_FALSE(A.NetAktif); // remote peers are refused until the operator turns them on
    EXPECT_FALSE(A.NetAdresKisitla);
    EXPECT_TRUE(A.NetAdresListe.isEmpty());
    EXPECT_EQ(A.IsaretciOkRenk, 0xFF778899u);
    EXPECT_EQ(A.CC.Genel_SatirAdet, 2);
    EXPECT_EQ(A.CC.Genel_SureSiyah, 5);
    EXPECT_EQ(A.CC.Fab_Port, 8080);
    EXPECT_TRUE(A.Editor_Engine_Lokal);
    EXPECT_FALSE(A.Editor_Engine_UzakKumanda);
    EXPECT_EQ(A.AktifDil, TDil::DilVarsayilanGetir());
    // Reading writes nothing.
    EXPECT_TRUE(QDir(A.DizinCalisma).entryList(QDir::Files).isEmpty());
}

TEST_F(AyarEngineTest, ArrowColourStoredSigned)
{
    A.AyarlariGetir();
    // The default colour 0xFF778899 is saved as the signed 32-bit number -8943463 (4286023833 -
    // 2^32). Reading -16776961 gives 0xFF0000FF, so colours round-trip through their
    // two's-complement form.
    A.AyarlariKaydet();
    EXPECT_EQ(Kayitli("Prompt", "PointerArrowColor"), "-8943463");
    TAyar b = DosyaIle("[Prompt]\nPointerArrowColor=-16776961\n");
    EXPECT_EQ(b.IsaretciOkRenk, 0xFF0000FFu);
}

struct TCerceveDurum {
    const char* ad;
    const char* metin;
    qint32 genislik;
    qint32 yukseklik;
};

// DisplayRes needs a lowercase x between width and height, and 4000 x 400 shows both range ends
// are accepted. Text after the height is allowed, as WithAspect shows. Below or above range, a
// missing part, a capital X or empty text all keep 1920 x 1080, while YayinCozunurluk still holds
// the text as written.
const TCerceveDurum kCerceveler[] = {
    {"WithAspect", "1280x720  (16:9)", 1280, 720},
    {"WidthBelowRange", "300x200", 1920, 1080},
    {"CapitalX", "1280X720", 1920, 1080},
    {"RangeEdges", "4000x400", 4000, 400},
    {"HeightAboveRange", "1920x4001", 1920, 1080},
    {"NoHeight", "1280", 1920, 1080},
    {"Empty", "", 1920, 1080},
};

class CerceveTest : public AyarEngineTest, public ::testing::WithParamInterface<TCerceveDurum> {};

TEST_P(CerceveTest, DisplayRes)
{
    const TAyar b = DosyaIle(QByteArray("[Prompt]\nDisplayRes=") + GetParam().metin + "\n");
    EXPECT_EQ(b.YayinCozunurluk, GetParam().metin);
    EXPECT_EQ(b.YayinCerceveGenislik, GetParam().genislik);
    EXPECT_EQ(b.YayinCerceveYukseklik, GetParam().yukseklik);
}

INSTANTIATE_TEST_SUITE_P(, CerceveTest, ::testing::ValuesIn(kCerceveler),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TNdiDurum {
    const char* ad;
    const char* cozunurluk;
    const char* fps;
    qint32 genislik;
    qint32 yukseklik;
    qint32 oranN;
    qint32 oranD;
    const char* fpsSonra; // NdiFps after the read
};

// The size is clamped per part rather than rejected: 5000x5 becomes 2000 x 10, and unreadable text
// gives 10 x 10. Rates map to ratios such as 50 -> 60000/1200, 25 -> 30000/1200 and 59.94 ->
// 60000/1001. Not-a-number, zero, negative and too-high rates fall back to 60000/1000 while NdiFps
// keeps the text, but an empty rate is replaced by "60".
const TNdiDurum kNdiler[] = {
    {"SizeClamped", "5000x5", "60", 2000, 10, 60000, 1000, "60"},
    {"SizeUnreadable", "big", "60", 10, 10, 60000, 1000, "60"},
    {"Rate50", "1920x1080  (16:9)", "50", 1920, 1080, 60000, 1200, "50"},
    {"Rate25", "1920x1080  (16:9)", "25", 1920, 1080, 30000, 1200, "25"},
    {"Rate5994", "1920x1080  (16:9)", "59.94", 1920, 1080, 60000, 1001, "59.94"},
    {"Rate2997", "1280x720", "29.97", 1280, 720, 30000, 1001, "29.97"},
    {"Rate30", "1280x720", "30", 1280, 720, 30000, 1000, "30"},
    {"RateNotANumber", "1280x720", "abc", 1280, 720, 60000, 1000, "abc"},
    {"RateZero", "1280x720", "0", 1280, 720, 60000, 1000, "0"},
    {"RateNegative", "1280x720", "-30", 1280, 720, 60000, 1000, "-30"},
    {"RateDottedNotANumber", "1280x720", "a.b", 1280, 720, 60000, 1000, "a.b"},
    {"RateTooHigh", "1280x720", "5000000", 1280, 720, 60000, 1000, "5000000"},
    {"RateEmpty", "1280x720", "", 1280, 720, 60000, 1000, "60"},
};

class NdiTest : public AyarEngineTest, public ::testing::WithParamInterface<TNdiDurum> {};

TEST_P(NdiTest, ResolutionAndFrameRate)
{
    const TNdiDurum& d = GetParam();
    const TAyar b = DosyaIle(QByteArray("[NDI]\nResolution=") + d.cozunurluk + "\nFrameRate=" + d.fps + "\n");
    EXPECT_EQ(b.Ndi_EkranGen, d.genislik);
    EXPECT_EQ(b.Ndi_EkranYuk, d.yukseklik);
    EXPECT_EQ(b.Ndi_OranN, d.oranN);
    EXPECT_EQ(b.Ndi_OranD, d.oranD);
    EXPECT_EQ(b.NdiFps, d.fpsSonra);
}

INSTANTIATE_TEST_SUITE_P(, NdiTest, ::testing::ValuesIn(kNdiler),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(AyarEngineTest, BlankStreamNameTakesDefault)
{
    // A name made only of blanks counts as empty and takes the default; blanks inside a real name
    // are kept.
    EXPECT_EQ(DosyaIle("[NDI]\nStreamName=   \n").NdiYayinAdi, "Lumascrip Studio");
    EXPECT_EQ(DosyaIle("[NDI]\nStreamName=Studio B\n").NdiYayinAdi, "Studio B");
}

struct THizDurum {
    const char* ad;
    const char* metin;
    double carpan;
    const char* yazilan;
};

// Blanks anywhere are ignored, so ' 1/ 2 x' reads as 1/2x. The cases accept 1/4x to 4x, and 8x,
// 1/8x, empty text or words fall to 1 and are saved as 1x, replacing the bad text in the file.
const THizDurum kHizlar[] = {
    {"Quarter", "1/4x", 0.25, "1/4x"},  {"Half", "1/2x", 0.5, "1/2x"}, {"Double", "2x", 2.0, "2x"},
    {"Four", "4x", 4.0, "4x"},          {"TooFast", "8x", 1.0, "1x"},  {"TooSlow", "1/8x", 1.0, "1x"},
    {"Blanks", " 1/ 2 x", 0.5, "1/2x"}, {"Empty", "", 1.0, "1x"},      {"Text", "fast", 1.0, "1x"},
};

class HizTest : public AyarEngineTest, public ::testing::WithParamInterface<THizDurum> {};

TEST_P(HizTest, SpeedFactorReadAndWrittenBack)
{
    TAyar b = DosyaIle(QByteArray("[Prompt]\nSpeedFactor=") + GetParam().metin + "\n");
    EXPECT_DOUBLE_EQ(b.PromptHizCarpan, GetParam().carpan);
    EXPECT_EQ(b.HizCarpanMetinGetir(), GetParam().yazilan);
    b.AyarlariKaydet();
    EXPECT_EQ(Kayitli("Prompt", "SpeedFactor"), GetParam().yazilan);
}

INSTANTIATE_TEST_SUITE_P(, HizTest, ::testing::ValuesIn(kHizlar),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TAdresDurum {
    const char* ad;
    const char* liste;
    const char* sonuc; // the items, each followed by ";", as written back
};

// Per the cases, each entry must be a four-part IPv4 address with parts up to 255. Leading zeros,
// a trailing dot and surrounding blanks are removed, while host names, out-of-range parts,
// three-part addresses and empty items are dropped. The list is saved in this cleaned form, each
// item ending with ';'.
const TAdresDurum kAdresler[] = {
    {"TwoAddresses", "10.0.0.1;192.168.5.20;", "10.0.0.1;192.168.5.20;"},
    {"LeadingZero", "010.0.0.1;", "10.0.0.1;"},
    {"TrailingDot", "10.0.0.1.;", "10.0.0.1;"},
    {"BlanksAndNoFinalSeparator", " 10.0.0.2 ;10.0.0.3", "10.0.0.2;10.0.0.3;"},
    {"InvalidDropped", "host.local;300.1.1.1;1.2.3;;10.0.0.9;", "10.0.0.9;"},
    {"Empty", "", ""},
};

class AdresTest : public AyarEngineTest, public ::testing::WithParamInterface<TAdresDurum> {};

TEST_P(AdresTest, NetIPList)
{
    TAyar b = DosyaIle(QByteArray("[Network]\nNetIPList=") + GetParam().liste + "\n");
    EXPECT_EQ(DiziBirlestir(b.NetAdresListe, ";"), GetParam().sonuc);
    b.AyarlariKaydet();
    EXPECT_EQ(Kayitli("Network", "NetIPList"), GetParam().sonuc);
}

INSTANTIATE_TEST_SUITE_P(, AdresTest, ::testing::ValuesIn(kAdresler),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(AyarEngineTest, AtMostFiftyAllowedAddresses)
{
    QByteArray liste;
    // Sixty distinct addresses; only the first kNetAdresSiniri are kept, in file order, so the
    // last one kept is 10.0.1.50.
    for (int i = 1; i <= 60; ++i)
        liste += "10.0.1." + QByteArray::number(i) + ";";
    const TAyar b = DosyaIle("[Network]\nNetIPList=" + liste + "\n");
    ASSERT_EQ(b.NetAdresListe.size(), TAyarEngine::kNetAdresSiniri);
    EXPECT_EQ(b.NetAdresListe.first(), "10.0.1.1");
    EXPECT_EQ(b.NetAdresListe.last(), "10.0.1.50");
}

// The log follows the process-wide record, as in the running engine.
TEST_F(AyarEngineTest, DroppedAddressesAndBadPortsAreLogged)
{
    // Logging=1 in the engine file turns the log on, so the dropped entry and the bad port get
    // recorded. The control byte inside the host entry is expected to appear as '?' in the log.
    DosyaYaz(A.AyarDosyaEngine, "[Prompt]\nLogging=1\n[Network]\nNetPort=99999\nNetIPList=bad\x01host;10.0.0.1;\n");
    // The process-wide Ayar is used because the log follows that record.
    Ayar.Init();
    Ayar.AyarlariGetir();
    EXPECT_EQ(Ayar.NetAdresListe, QStringList{"10.0.0.1"});
    // 99999 is kept as read, but the port in use falls back to 6710.
    EXPECT_EQ(Ayar.NetPortGecerli(), 6710);

    QByteArray log;
    // Log files are gathered from every subfolder, since the test does not fix their names.
    QDirIterator it(Ayar.DizinLog, {"*.log"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        log += DosyaOku(it.next());
    // Resetting Ayar and rerunning its log setup leaves a default record for the tests that
    // follow.
    Ayar = TAyar();
    Ayar.GunlukAyarla();
    EXPECT_TRUE(log.contains("NetIPList entry \"bad?host\"")) << log.toStdString();
    EXPECT_TRUE(log.contains("99999")) << log.toStdString();
}

struct TPortDurum {
    const char* ad;
    const char* deger;
    qint32 okunan;
    quint16 kullanilan;
    const char* yazilan;
};

// NetPort keeps whatever number it read, even 70000 or 0, and writes it back unchanged; only
// NetPortGecerli refuses it, using 6710. Unreadable text takes the default at read time, so 6710
// is what gets saved.
const TPortDurum kPortlar[] = {
    {"Valid", "6800", 6800, 6800, "6800"},
    {"AboveRange", "70000", 70000, 6710, "70000"},
    {"Zero", "0", 0, 6710, "0"},
    {"Unreadable", "abc", 6710, 6710, "6710"},
};

class PortTest : public AyarEngineTest, public ::testing::WithParamInterface<TPortDurum> {};

TEST_P(PortTest, KeptAsWrittenCheckedAtUse)
{
    TAyar b =
        DosyaIle(QByteArray("[Network]\nNetPort=") + GetParam().deger + "\n[CC]\nFab_Port=" + GetParam().deger + "\n");
    EXPECT_EQ(b.NetPort, GetParam().okunan);
    EXPECT_EQ(b.NetPortGecerli(), GetParam().kullanilan);
    // The same text is fed to the CC port, whose default is 8080, so each expected 6710 becomes
    // 8080 for it.
    EXPECT_EQ(b.CC.Fab_Port, GetParam().okunan == 6710 ? 8080 : GetParam().okunan);
    EXPECT_EQ(b.CC.FabPortGecerli(), GetParam().kullanilan == 6710 ? 8080 : GetParam().kullanilan);
    b.AyarlariKaydet();
    EXPECT_EQ(Kayitli("Network", "NetPort"), GetParam().yazilan);
}

INSTANTIATE_TEST_SUITE_P(, PortTest, ::testing::ValuesIn(kPortlar),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TSinirDurum {
    const char* ad;
    const char* anahtar;
    const char* deger;
    // Pointer to the qint32 member the key fills, so one test body can check any clamped field.
    qint32 TAyarEngine::*alan;
    qint32 beklenen;
};

// Out-of-range values clamp to the nearer end, in-range values pass through, and unreadable text
// gives 0 for PointerBarAlpha.
const TSinirDurum kSinirlar[] = {
    {"PromptDisplayAbove", "PromptDisplay", "99", &TAyarEngine::PromptEkranSira, 32},
    {"PointerArrowPosBelow", "PointerArrowPos", "-5", &TAyarEngine::IsaretciOkKonum, 0},
    {"PointerTypeAbove", "PointerType", "2", &TAyarEngine::IsaretciTurSira, 1},
    {"PointerBarAlphaUnreadable", "PointerBarAlpha", "half", &TAyarEngine::IsaretciBarAlfa, 0},
    {"PointerBarPosInRange", "PointerBarPos", "40", &TAyarEngine::IsaretciBarKonum, 40},
};

class SinirTest : public AyarEngineTest, public ::testing::WithParamInterface<TSinirDurum> {};

TEST_P(SinirTest, Clamped)
{
    const TAyar b = DosyaIle(QByteArray("[Prompt]\n") + GetParam().anahtar + "=" + GetParam().deger + "\n");
    EXPECT_EQ(b.*GetParam().alan, GetParam().beklenen);
}

INSTANTIATE_TEST_SUITE_P(, SinirTest, ::testing::ValuesIn(kSinirlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// Every clamped key of the table, just outside each end.
TEST_F(AyarEngineTest, EveryClampedKeyHoldsItsRange)
{
    for (const E& e : AyarTabloEngine()) {
        if (e.Kural != TAyarKural::Aralik)
            continue;
        SCOPED_TRACE(std::string(e.Bolum) + "/" + e.Anahtar);
        // Range keys are expected to hold a TAlanTamsayi, called with a record to get a pointer to
        // its field; std::get throws bad_variant_access if one holds another kind.
        const auto alan = std::get<TAlanTamsayi>(e.Alan);
        const auto oku = [&](qint64 deger) {
            TAyar b = DosyaIle(QByteArray("[") + e.Bolum + "]\n" + e.Anahtar + "=" + QByteArray::number(deger) + "\n");
            return *alan(b);
        };
        // qint64 keeps Min - 1 and Max + 1 from overflowing when an end sits at the qint32 limit.
        EXPECT_EQ(oku(qint64(e.Min) - 1), e.Min);
        EXPECT_EQ(oku(qint64(e.Max) + 1), e.Max);
    }
}

struct TStudioDurum {
    const char* ad;
    const char* studio;
    bool lokal;
    bool uzakKumanda;
};

// The engine takes Local and RemoteController from the studio file's Engine section. SectionCase
// shows section and key names match regardless of case, since [engine] local=0 still turns Local
// off. Other sections of that file are ignored.
const TStudioDurum kStudiolar[] = {
    {"NoFile", nullptr, true, false},
    {"RemoteWithControllers", "[Engine]\nLocal=0\nRemoteController=1\n", false, true},
    {"SectionCase", "[engine]\nlocal=0\n", false, false},
    {"OtherSectionsIgnored", "[Prompt]\nLogging=1\n[Editor]\nDefaultFontSize=20\n", true, false},
};

class StudioTest : public AyarEngineTest, public ::testing::WithParamInterface<TStudioDurum> {};

TEST_P(StudioTest, EngineKeysOfTheStudioFile)
{
    if (GetParam().studio)
        DosyaYaz(A.DizinCalisma + "LM Studio Settings.ini", GetParam().studio);
    A.AyarlariGetir();
    EXPECT_EQ(A.Editor_Engine_Lokal, GetParam().lokal);
    EXPECT_EQ(A.Editor_Engine_UzakKumanda, GetParam().uzakKumanda);
    EXPECT_FALSE(A.LogAktif); // the engine's logging switch is its own file's
    // Staying 0 shows the engine reads no editor keys from the studio file.
    EXPECT_EQ(A.Editor_DefaultFontSize, 0);
}

INSTANTIATE_TEST_SUITE_P(, StudioTest, ::testing::ValuesIn(kStudiolar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(AyarEngineTest, GlobalLanguageRead)
{
    DosyaYaz(A.DizinCalisma + "LM Global Settings.ini", "[Global]\nLanguage=TR\nVersion=3.7\n");
    A.AyarlariGetir();
    EXPECT_EQ(A.AktifDil, "TR");
    EXPECT_EQ(A.AyarSurum, "3.7");
}

TEST_F(AyarEngineTest, NeverWritesStudioOrGlobalFile)
{
    const QByteArray studio = "[Engine]\r\nLocal=0\r\n[Editor]\r\nDefaultFontSize=900\r\n";
    const QByteArray global = "[Global]\r\nLanguage=EN\r\nVersion=3.1\r\n";
    const QString studioYol = DosyaYaz(A.DizinCalisma + "LM Studio Settings.ini", studio);
    const QString globalYol = DosyaYaz(A.DizinCalisma + "LM Global Settings.ini", global);
    A.AyarlariGetir();
    // The language is changed in memory to differ from the global file. Saving must still leave
    // both files byte for byte unchanged and create no user file, while the engine file takes the
    // NetActive change.
    A.AktifDil = "TR";
    A.NetAktif = true;
    A.AyarlariKaydet();

    EXPECT_EQ(DosyaOku(studioYol), studio);
    EXPECT_EQ(DosyaOku(globalYol), global);
    EXPECT_FALSE(QFileInfo::exists(A.DizinCalisma + "LM User Settings.ini"));
    EXPECT_EQ(Kayitli("Network", "NetActive"), "1");
}

TEST_F(AyarEngineTest, UnknownKeysSurviveSave)
{
    // Comments, unknown keys and unknown sections already in the file must survive a save that
    // also changes a known key.
    DosyaYaz(A.AyarDosyaEngine, "; kept comment\r\n[Prompt]\r\nLegacyKey=abc\r\nPromptLoop=0\r\n"
                                "[Studio B]\r\nNote=on air 18:00\r\n");
    A.AyarlariGetir();
    A.PromptDongu = true;
    A.AyarlariKaydet();

    const QByteArray dosya = DosyaOku(A.AyarDosyaEngine);
    EXPECT_TRUE(dosya.contains("; kept comment"));
    EXPECT_EQ(Kayitli("Prompt", "LegacyKey"), "abc");
    EXPECT_EQ(Kayitli("Studio B", "Note"), "on air 18:00");
    EXPECT_EQ(Kayitli("Prompt", "PromptLoop"), "1");
}

// Every key written with a value other than its default comes back unchanged, and a new file lists
// each section's keys in the table's order.
TEST_F(AyarEngineTest, TableRoundTrip)
{
    A.AyarlariGetir();
    // Each key gets its own running number, passed to FarkliDegerVer, so the values set can differ
    // from key to key.
    int sira = 0;
    for (const E& e : AyarTabloEngine())
        FarkliDegerVer(A, e, ++sira);
    A.AyarlariKaydet();

    // A new record reads the saved file, so every value compared comes from disk rather than from
    // A's memory.
    TAyar b = Yeni();
    b.AyarlariGetir();
    for (const E& e : AyarTabloEngine())
        AyniDegerBekle(A, b, e);

    const TIniDosya ini(A.AyarDosyaEngine);
    // Within each saved section, the keys must appear in exactly the table's order with none
    // extra. The sections themselves must be Prompt, Network, NDI and CC, in that order.
    for (const QString& bolum : ini.Bolumler()) {
        QStringList tabloda;
        for (const E& e : AyarTabloEngine()) {
            if (bolum == QLatin1String(e.Bolum))
                tabloda << QString::fromLatin1(e.Anahtar);
        }
        QStringList dosyada;
        for (const TIniDosya::TSatir& s : ini.BolumSatirlari(bolum))
            dosyada << s.Anahtar;
        EXPECT_EQ(dosyada, tabloda) << bolum.toStdString();
    }
    EXPECT_EQ(ini.Bolumler(), (QStringList{"Prompt", "Network", "NDI", "CC"}));
}

struct TKayitHataDurum {
    const char* ad;
    bool veriDiziniDosya; // a plain file stands where the data folder should be
};

const TKayitHataDurum kKayitHatalari[] = {
    {"DataFolderCannotBeCreated", true},
    {"FileCannotBeWritten", false},
};

class KayitHataTest : public AyarEngineTest, public ::testing::WithParamInterface<TKayitHataDurum> {};

TEST_P(KayitHataTest, SaveFailureThrows)
{
    // Each case makes the save impossible: either a plain file stands at the data folder's path,
    // so the folder cannot be created, or a folder stands at the settings file's path.
    if (GetParam().veriDiziniDosya) {
        ASSERT_TRUE(QDir(A.DizinCalisma).removeRecursively());
        // chopped(1) drops the trailing '/' so the plain file takes the folder's own name.
        DosyaYaz(A.DizinCalisma.chopped(1), "not a folder");
    } else {
        ASSERT_TRUE(QDir().mkpath(A.AyarDosyaEngine)); // a folder in place of the file
    }
    // Reading still succeeds with defaults; only the save reports the failure, by throwing THata.
    A.AyarlariGetir();
    EXPECT_THROW(A.AyarlariKaydet(), THata);
}

INSTANTIATE_TEST_SUITE_P(, KayitHataTest, ::testing::ValuesIn(kKayitHatalari),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace
