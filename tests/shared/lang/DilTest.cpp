/*
 * Checks TDil, which loads Lang/<code>.lang under Ayar.DizinProgram into the global
 * Ayar.AktifDilVeri and looks strings up by "Section_Key" with a fallback default. The sections a
 * lookup may read depend on the program kind set with ProgramKimlikAyarla. A load that finds no
 * file, or fails, keeps the previous dictionary and RTL flag. The tests also cover parsing rules,
 * path-escaping codes, listing the installed languages, choosing a default language from locale
 * codes, and lookups running during reloads. The fixture resets the shared Ayar state around each
 * test, because all of this state is global.
 */
#include <shared/core/Hata.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/lang/Dil.h>
#include <shared/settings/Ayar.h>
#include <tests/support/GeciciOrtam.h>

#include <QDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Starts with a UTF-8 BOM and uses CRLF endings. Each line tests one parsing rule, and
// kStudyoAramalari lists the outcome of each.
const QByteArray kTurkce = "\xEF\xBB\xBF"
                           "[Language]\r\n"
                           "RTL=0\r\n"
                           "[Main]\r\n"
                           "About=\r\n"
                           "Close=Kapat\r\n"
                           "Bosluk= \t \r\n"
                           "Ust=Ilk\r\n"
                           "[stdmain]\r\n"
                           "  AlignCenter  =   Ortala   \r\n"
                           "ALIGNLEFT=Sola\r\n"
                           "Iki=Birinci\\nIkinci\r\n"
                           "Esit=a=b\r\n"
                           "Tekrar=Ilk\r\n"
                           "Tekrar=Son\r\n"
                           "esitsiz satir\r\n"
                           "; Yorum=yorum\r\n"
                           "#Diyez=Diyez yorum degil\r\n"
                           "[StdAbout]\r\n"
                           "AboutCheckNewVer=Yeni s\xC3\xBCr\xC3\xBCm\r\n"
                           "[EngMain]\r\n"
                           "Start=Ba\xC5\x9Flat\r\n"
                           "[Baska]\r\n"
                           "X=Y\r\n"
                           "[MAIN]\r\n"
                           "IkinciBolum=Tekrar okunur\r\n"
                           "Ust=Sonraki\r\n";

// Uses LF endings and a lower-case [language] section with rtl=1, yet the RTL flag is still read.
const QByteArray kArapca = "[language]\nrtl=1\n[Main]\nClose=Agla\n[EngSettings]\nPort=Manfaz\n";

} // namespace

class DilTest : public GeciciOrtamTest {
protected:
    // Points the program directory into the temporary environment and clears the global dictionary
    // and RTL flag. It also selects Studio, whose section rules most tests expect.
    void SetUp() override
    {
        Ayar.DizinProgram = Ortam.Yol(QStringLiteral("prog/"));
        QDir().mkpath(Ayar.DizinProgram);
        Ayar.AktifDilVeri.reset();
        Ayar.AktifDilRTL = false;
        ProgramKimlikAyarla(TProgramTur::Studio);
    }
    // Restores the global state, so the next test, even one from another suite, starts clean.
    void TearDown() override
    {
        Ayar.AktifDilVeri.reset();
        Ayar.AktifDilRTL = false;
        Ayar.DizinProgram.clear();
        ProgramKimlikAyarla(TProgramTur::Studio);
    }
    void DilDosyasi(const QString& ad, const QByteArray& icerik)
    {
        DosyaYaz(Ayar.DizinProgram + QStringLiteral("Lang/") + ad, icerik);
    }
};

TEST_F(DilTest, DosyaYokkenVarsayilan)
{
    // With no dictionary loaded, a lookup returns its default.
    EXPECT_EQ(TDil::Dil(QStringLiteral("Main_NewUsing"), QStringLiteral("You are using")),
              QStringLiteral("You are using"));
    TDil::DilYukle(QStringLiteral("TR"));
    TDil::DilYukle(QString());
    // Loading a code that has no file, or an empty code, leaves no dictionary at all.
    EXPECT_FALSE(Ayar.AktifDilVeri);
    // The default's literal \n still becomes CRLF.
    EXPECT_EQ(TDil::Dil(QStringLiteral("Main_NewUsing"), QStringLiteral("You are\\nusing")),
              QStringLiteral("You are\r\nusing"));
}

struct TAramaDurum {
    const char* ad;
    const char* tanim;
    const char* varsayilan;
    const char* beklenen;
};
// Studio reads Main, StdMain and StdAbout but not EngMain or unknown sections. Keys and values are
// trimmed, and an empty or blank value falls back to the default. Keys are case-sensitive; the
// value starts after the first '=', and a repeated key keeps its last value. Lines starting with
// ';' are comments, but '#' lines are not. [MAIN] is read as Main, yet a lookup spelled main_
// finds nothing.
const TAramaDurum kStudyoAramalari[] = {
    {"KirpilmisDeger", "StdMain_AlignCenter", "Center", "Ortala"},
    {"BosDegerVarsayilan", "Main_About", "About", "About"},
    {"BoslukDegerVarsayilan", "Main_Bosluk", "Blank", "Blank"},
    {"BuyukHarfAnahtarBulunmaz", "StdMain_AlignLeft", "Left", "Left"},
    {"AnahtarYazildigiGibi", "StdMain_ALIGNLEFT", "Left", "Sola"},
    {"SatirSonuCrLf", "StdMain_Iki", "Two", "Birinci\r\nIkinci"},
    {"IlkEsittirdenSonrasi", "StdMain_Esit", "", "a=b"},
    {"SonSatirKazanir", "StdMain_Tekrar", "", "Son"},
    {"EsittirsizSatirBos", "StdMain_", "Bare", "Bare"},
    {"YorumOkunmaz", "StdMain_; Yorum", "Comment", "Comment"},
    {"DiyezYorumDegil", "StdMain_#Diyez", "Hash", "Diyez yorum degil"},
    {"TekrarBolumOkunur", "Main_IkinciBolum", "Again", "Tekrar okunur"},
    {"TekrarBolumSonrakiKazanir", "Main_Ust", "", "Sonraki"},
    {"Utf8", "StdAbout_AboutCheckNewVer", "Check", "Yeni s\xC3\xBCr\xC3\xBCm"},
    {"AnahtarBuyukKucukDuyarli", "main_Close", "Close", "Close"},
    {"StudyoMotorBolumunuOkumaz", "EngMain_Start", "Start", "Start"},
    {"BilinmeyenBolum", "Baska_X", "X", "X"},
    {"VarsayilanSatirSonu", "Main_Yok", "One\\nTwo", "One\r\nTwo"},
    {"Bulunan", "Main_Close", "Close", "Kapat"},
};
class DilAramaTest : public DilTest, public ::testing::WithParamInterface<TAramaDurum> {};

TEST_P(DilAramaTest, Arama)
{
    DilDosyasi(QStringLiteral("tr.lang"), kTurkce); // lower-case file name serves code TR
    TDil::DilYukle(QStringLiteral("TR"));
    ASSERT_TRUE(Ayar.AktifDilVeri);
    // Values are compared as std::string, so a mismatch prints readably in the failure message.
    EXPECT_EQ(TDil::Dil(QString::fromUtf8(GetParam().tanim), QString::fromUtf8(GetParam().varsayilan)).toStdString(),
              GetParam().beklenen);
}
INSTANTIATE_TEST_SUITE_P(, DilAramaTest, ::testing::ValuesIn(kStudyoAramalari),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(DilTest, MotorKendiBolumleriniOkur)
{
    // The Engine kind reads EngMain and Main but neither StdMain nor StdAbout.
    ProgramKimlikAyarla(TProgramTur::Engine);
    DilDosyasi(QStringLiteral("TR.lang"), kTurkce);
    // A lower-case code still finds the upper-case file name TR.lang.
    TDil::DilYukle(QStringLiteral("tr"));
    EXPECT_EQ(TDil::Dil(QStringLiteral("EngMain_Start"), QStringLiteral("Start")), QStringLiteral("Ba\u015Flat"));
    EXPECT_EQ(TDil::Dil(QStringLiteral("Main_Close"), QStringLiteral("Close")), QStringLiteral("Kapat"));
    EXPECT_EQ(TDil::Dil(QStringLiteral("StdMain_AlignCenter"), QStringLiteral("Center")), QStringLiteral("Center"));
    EXPECT_EQ(TDil::Dil(QStringLiteral("StdAbout_AboutCheckNewVer"), QStringLiteral("Check")), QStringLiteral("Check"));
}

TEST_F(DilTest, RtlVeEksikDosyaOncekiniKorur)
{
    DilDosyasi(QStringLiteral("tr.lang"), kTurkce);
    DilDosyasi(QStringLiteral("AR.LANG"), kArapca);
    // The file name AR.LANG is found for code AR, and its rtl=1 sets the RTL flag.
    TDil::DilYukle(QStringLiteral("AR"));
    EXPECT_TRUE(Ayar.AktifDilRTL);
    EXPECT_EQ(TDil::Dil(QStringLiteral("Main_Close"), QStringLiteral("Close")), QStringLiteral("Agla"));

    // A code without a file changes nothing.
    TDil::DilYukle(QStringLiteral("FR"));
    TDil::DilYukle(QString());
    EXPECT_TRUE(Ayar.AktifDilRTL);
    EXPECT_EQ(TDil::Dil(QStringLiteral("Main_Close"), QStringLiteral("Close")), QStringLiteral("Agla"));

    // A successful load replaces the whole dictionary.
    TDil::DilYukle(QStringLiteral("TR"));
    // Loading TR sets the flag back from its own RTL=0.
    EXPECT_FALSE(Ayar.AktifDilRTL);
    EXPECT_EQ(TDil::Dil(QStringLiteral("Main_Close"), QStringLiteral("Close")), QStringLiteral("Kapat"));
    EXPECT_EQ(TDil::Dil(QStringLiteral("EngSettings_Port"), QStringLiteral("Port")), QStringLiteral("Port"));
}

TEST_F(DilTest, OkunamayanDosyaHataVerirVeOncekiKalir)
{
    DilDosyasi(QStringLiteral("tr.lang"), kTurkce);
    DilDosyasi(QStringLiteral("xx.lang"), "[Main]\nClose=\xFF\xFE bozuk\n");
    TDil::DilYukle(QStringLiteral("TR"));
    // Bytes that are not valid UTF-8 make the load throw THata, and the dictionary loaded earlier
    // stays in use.
    EXPECT_THROW(TDil::DilYukle(QStringLiteral("XX")), THata);
    EXPECT_EQ(TDil::Dil(QStringLiteral("Main_Close"), QStringLiteral("Close")), QStringLiteral("Kapat"));
}

TEST_F(DilTest, KodKlasorDisinaCikamaz)
{
    DosyaYaz(Ayar.DizinProgram + QStringLiteral("disari.lang"), "[Main]\nClose=Disari\n");
    DilDosyasi(QStringLiteral("tr.lang"), kTurkce);
    // A code with path parts is refused even when it would lead to a real file inside Lang, so
    // neither load produces a dictionary.
    TDil::DilYukle(QStringLiteral("../disari"));
    TDil::DilYukle(QStringLiteral("../Lang/tr"));
    EXPECT_FALSE(Ayar.AktifDilVeri);
}

TEST_F(DilTest, DilDosyalari)
{
    DilDosyasi(QStringLiteral("tr.lang"), kTurkce);
    DilDosyasi(QStringLiteral("EN.LANG"), "[Main]\n");
    DilDosyasi(QStringLiteral("de.Lang"), "[Main]\n");
    DilDosyasi(QStringLiteral("notlar.txt"), "x");
    DilDosyasi(QStringLiteral("tr.lang.bak"), "x");
    DilDosyasi(QStringLiteral(".lang"), "x");
    QDir().mkpath(Ayar.DizinProgram + QStringLiteral("Lang/klasor.lang"));
    // The list holds upper-cased codes in sorted order. Only entries ending in .lang in any case,
    // with a non-empty name and that are not folders, count.
    EXPECT_EQ(TDil::DilDosyalarGetir(),
              (QStringList{QStringLiteral("DE"), QStringLiteral("EN"), QStringLiteral("TR")}));

    Ayar.DizinProgram = Ortam.Yol(QStringLiteral("bos/"));
    // When the Lang folder is missing, the list is empty.
    EXPECT_TRUE(TDil::DilDosyalarGetir().isEmpty());
}

struct TVarsayilanDurum {
    const char* ad;
    const char* dosya; // an extra installed language file, or empty
    const char* dil;
    const char* ulke;
    const char* beklenen;
};
// An installed language wins, and its code is upper-cased. Without a file, AZ and KY map to TR,
// Indian locales and EN in IN map to HI, and EN in TR maps to TR. Any other locale gives an empty
// code. Only tr.lang is installed, so HI is chosen even though no hi.lang file exists.
const TVarsayilanDurum kVarsayilanDurumlar[] = {
    {"DosyasiOlanDil", "", "TR", "DE", "TR"},
    {"KucukHarfKod", "", "tr", "", "TR"},
    {"AzericeDosyasiz", "", "AZ", "AZ", "TR"},
    {"AzericeDosyali", "az.lang", "AZ", "AZ", "AZ"},
    {"Kirgizca", "", "KY", "KG", "TR"},
    {"Tamilce", "", "TA", "IN", "HI"},
    {"Konkani", "", "KOK", "IN", "HI"},
    {"IngilizceHindistan", "", "EN", "IN", "HI"},
    {"IngilizceTurkiye", "", "EN", "TR", "TR"},
    {"IngilizceAlmanya", "", "EN", "DE", ""},
    {"IngilizceDosyali", "en.lang", "EN", "IN", "EN"},
    {"Fransizca", "", "FR", "FR", ""},
    {"CYereli", "", "", "", ""},
};
class DilVarsayilanTest : public DilTest, public ::testing::WithParamInterface<TVarsayilanDurum> {};

TEST_P(DilVarsayilanTest, YerelKurallari)
{
    DilDosyasi(QStringLiteral("tr.lang"), kTurkce);
    // A non-empty dosya names an extra file, installed before the locale is judged.
    if (*GetParam().dosya)
        DilDosyasi(QString::fromUtf8(GetParam().dosya), "[Main]\n");
    EXPECT_EQ(
        TDil::DilVarsayilanGetir(QString::fromUtf8(GetParam().dil), QString::fromUtf8(GetParam().ulke)).toStdString(),
        GetParam().beklenen);
}
INSTANTIATE_TEST_SUITE_P(, DilVarsayilanTest, ::testing::ValuesIn(kVarsayilanDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(DilTest, YuklemeSirasindaAramaYarimSozlukGormez)
{
    // Both files have 200 keys, and K199 is the last one. A reader that saw a dictionary only
    // partly built would miss K199 and get the default "yok".
    QByteArray bir = "[Main]\n", iki = "[Main]\n";
    for (int i = 0; i < 200; ++i) {
        bir += QByteArray("K") + QByteArray::number(i) + "=bir\n";
        iki += QByteArray("K") + QByteArray::number(i) + "=iki\n";
    }
    DilDosyasi(QStringLiteral("bir.lang"), bir);
    DilDosyasi(QStringLiteral("iki.lang"), iki);
    TDil::DilYukle(QStringLiteral("BIR"));

    std::atomic<bool> dur{false};
    std::atomic<int> yanlis{0};
    // This thread looks up K199 without pause while the main thread alternates loads 100 times.
    // Every answer must be a whole "bir" or "iki", never the default "yok".
    std::thread okuyucu([&] {
        while (!dur.load()) {
            const QString d = TDil::Dil(QStringLiteral("Main_K199"), QStringLiteral("yok"));
            if (d != QLatin1String("bir") && d != QLatin1String("iki"))
                ++yanlis;
        }
    });
    for (int i = 0; i < 100; ++i)
        TDil::DilYukle(i % 2 ? QStringLiteral("BIR") : QStringLiteral("IKI"));
    // The stop flag is set only after the last load, so the reader overlaps every one of them.
    dur = true;
    okuyucu.join();
    EXPECT_EQ(yanlis.load(), 0);
}
