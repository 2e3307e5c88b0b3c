/*
 * Checks TIniDosya, the INI document the settings are kept in. It covers loading from text or a
 * file, lookup that ignores ASCII case, typed reads that fall back to a given default, and edits
 * that leave every other line as it was. For LF, byte-order-mark and single-byte input alike, the
 * tests expect the save to write CR LF line ends and UTF-8 without a byte-order mark. They compare
 * exact bytes, so any formatting change shows. File tests run in the GeciciOrtamTest fixture,
 * whose Ortam.Yol, DosyaYaz and DosyaOku give paths and raw bytes.
 */
#include <shared/core/Hata.h>
#include <shared/settings/IniDosya.h>

#include <tests/support/GeciciOrtam.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <ostream>

#include <sys/stat.h>

namespace {
// Reads a narrow literal as UTF-8, so non-ASCII keys and values such as "İLK" and "Türkçe" compare
// as the characters written.
QString M(const char* s)
{
    return QString::fromUtf8(s);
}

// Holds one line of each kind the parser must keep: a ';' comment before any header, a value
// padded with spaces, the key Boyut twice (12, then 99), a '#' line, a value that itself contains
// '=', a line without '=', a blank line, and colours written as a negative, an unsigned and a
// non-numeric decimal.
const QByteArray kOrnek = "; global settings\r\n"
                          "[Genel]\r\n"
                          "Dil = TR \r\n"
                          "Boyut=12\r\n"
                          "# hash comment\r\n"
                          "Bilinmeyen=x=y\r\n"
                          "satir olmadan esittir\r\n"
                          "Boyut=99\r\n"
                          "\r\n"
                          "[Renkler]\r\n"
                          "Arka=-16777216\r\n"
                          "Yazi=4294967295\r\n"
                          "Bozuk=abc\r\n";

} // namespace

class IniDosyaTest : public GeciciOrtamTest {};

TEST_F(IniDosyaTest, BuyukKucukHarfeBakmadanBulur)
{
    TIniDosya ini;
    ini.MetindenYukle(QString::fromUtf8(kOrnek));
    EXPECT_TRUE(ini.BolumVar(M("GENEL")));
    EXPECT_TRUE(ini.BolumVar(M("renkler")));
    EXPECT_FALSE(ini.BolumVar(M("Yok")));
    // Bolumler gives the names as spelt in their headers, in file order, not as they were asked
    // for.
    EXPECT_EQ(ini.Bolumler(), (QStringList{M("Genel"), M("Renkler")}));
    EXPECT_EQ(ini.OkuMetin(M("genel"), M("DIL")), M("TR"));   // value trimmed
    EXPECT_EQ(ini.OkuTamsayi(M("GeNeL"), M("boyut"), 0), 12); // the first occurrence wins
    EXPECT_EQ(ini.OkuMetin(M("Genel"), M("Bilinmeyen")), M("x=y"));
    EXPECT_EQ(ini.OkuMetin(M("Genel"), M("Yok"), M("vars")), M("vars"));
    EXPECT_EQ(ini.OkuMetin(M("Yok"), M("Dil"), M("vars")), M("vars"));
    EXPECT_FALSE(ini.AnahtarVar(M("Genel"), M("# hash comment"))); // no "=": a key without a value
    EXPECT_FALSE(ini.AnahtarVar(M("Genel"), M("satir olmadan esittir")));
    EXPECT_TRUE(ini.AnahtarVar(M("GENEL"), M("dil")));
    // Only ASCII letters fold: a Turkish dotted capital I is another key.
    ini.YazMetin(M("Genel"), M("ilk"), M("1"));
    EXPECT_FALSE(ini.AnahtarVar(M("Genel"), M("İLK")));
    EXPECT_TRUE(ini.AnahtarVar(M("Genel"), M("ILK")));
}

TEST_F(IniDosyaTest, BolumSatirlari)
{
    TIniDosya ini;
    ini.MetindenYukle(QString::fromUtf8(kOrnek));
    // Six entries, from Dil through the second Boyut: BolumSatirlari returns the section's raw
    // lines with untrimmed values, repeated keys and '='-less lines, but not the blank line before
    // [Renkler].
    const QList<TIniDosya::TSatir> satirlar = ini.BolumSatirlari(M("genel"));
    ASSERT_EQ(satirlar.size(), 6);
    EXPECT_EQ(satirlar[0].Anahtar, M("Dil"));
    EXPECT_EQ(satirlar[0].Deger, M(" TR ")); // as written
    EXPECT_TRUE(satirlar[0].Esittir);
    EXPECT_EQ(satirlar[2].Anahtar, M("# hash comment")); // only ";" starts a comment
    EXPECT_FALSE(satirlar[2].Esittir);
    EXPECT_EQ(satirlar[3].Anahtar, M("Bilinmeyen"));
    EXPECT_EQ(satirlar[3].Deger, M("x=y"));
    EXPECT_EQ(satirlar[4].Anahtar, M("satir olmadan esittir"));
    EXPECT_FALSE(satirlar[4].Esittir);
    EXPECT_EQ(satirlar[5].Deger, M("99"));
    EXPECT_TRUE(ini.BolumSatirlari(M("Yok")).isEmpty());
}

// A header that comes again continues its section: its keys are read, the first occurrence of a key wins,
// a changed key is written where it stands and a new one goes to the section's first occurrence.
TEST_F(IniDosyaTest, TekrarlananBolum)
{
    TIniDosya ini;
    // Every copy of a section is read, the later value wins, and one section is written back.
    ini.MetindenYukle(M("[A]\nk=1\nj=1\nj=2\n[B]\nx=2\n[a]\nk=9\nm=3\n#d=4\n"));
    EXPECT_EQ(ini.Bolumler(), (QStringList{M("A"), M("B")}));
    EXPECT_EQ(ini.OkuMetin(M("A"), M("m")), M("3"));
    EXPECT_EQ(ini.OkuMetin(M("A"), M("k")), M("9"));
    EXPECT_EQ(ini.OkuMetin(M("A"), M("j")), M("1")); // within one copy the first line counts
    // Since only ';' starts a comment, "#d" is an ordinary key here.
    EXPECT_EQ(ini.OkuMetin(M("A"), M("#d")), M("4"));
    EXPECT_TRUE(ini.AnahtarVar(M("A"), M("m")));
    QStringList anahtarlar;
    for (const TIniDosya::TSatir& s : ini.BolumSatirlari(M("a")))
        anahtarlar.append(s.Anahtar + u'=' + s.Deger);
    // In the merged listing the first copy's k=1 is gone, its j lines stay first, and the later
    // copy's k, m and #d follow.
    EXPECT_EQ(anahtarlar, (QStringList{M("j=1"), M("j=2"), M("k=9"), M("m=3"), M("#d=4")}));
    ini.YazMetin(M("A"), M("m"), M("5"));
    ini.YazMetin(M("A"), M("yeni"), M("6"));
    // The save writes the merged section once, under the first header's spelling: m is changed
    // where it stands, yeni goes after the last entry, and neither k=1 nor the [a] header comes
    // back.
    EXPECT_EQ(ini.Metin(), M("[A]\r\nj=1\r\nj=2\r\nk=9\r\nm=5\r\n#d=4\r\nyeni=6\r\n[B]\r\nx=2\r\n"));
}

TEST_F(IniDosyaTest, SayiMantikRenkOkur)
{
    TIniDosya ini;
    // Integers are trimmed before parsing and a '$' prefix reads hex, so $10 is 16; trailing text,
    // as in 12x, gives the default. A colour may be signed or unsigned 32-bit: -16777216 and
    // 4294967295 both read, 4294967296 needs 33 bits and gives the default 1, and $FF00FF00 is
    // hex.
    ini.MetindenYukle(M("[A]\nS= 42 \nH=$10\nK=12x\nB1=1\nB0=0\nB5=-5\nBx=evet\n"
                        "[R]\nN=-16777216\nU=4294967295\nT=4294967296\nX=abc\nH=$FF00FF00\n"));
    EXPECT_EQ(ini.OkuTamsayi(M("A"), M("S"), -1), 42);
    EXPECT_EQ(ini.OkuTamsayi(M("A"), M("H"), -1), 16);
    EXPECT_EQ(ini.OkuTamsayi(M("A"), M("K"), -1), -1);
    EXPECT_EQ(ini.OkuTamsayi(M("A"), M("Yok"), -1), -1);
    EXPECT_TRUE(ini.OkuMantiksal(M("A"), M("B1"), false));
    EXPECT_FALSE(ini.OkuMantiksal(M("A"), M("B0"), true));
    // Any nonzero number is true, so -5 reads as true; a word such as evet is no number and
    // returns whichever default is passed.
    EXPECT_TRUE(ini.OkuMantiksal(M("A"), M("B5"), false));
    EXPECT_TRUE(ini.OkuMantiksal(M("A"), M("Bx"), true));
    EXPECT_FALSE(ini.OkuMantiksal(M("A"), M("Bx"), false));
    EXPECT_FALSE(ini.OkuMantiksal(M("A"), M("Yok"), false));
    EXPECT_EQ(ini.OkuRenk(M("R"), M("N"), 1), 0xFF000000u);
    EXPECT_EQ(ini.OkuRenk(M("R"), M("U"), 1), 0xFFFFFFFFu);
    EXPECT_EQ(ini.OkuRenk(M("R"), M("T"), 1), 1u);
    EXPECT_EQ(ini.OkuRenk(M("R"), M("X"), 7), 7u);
    EXPECT_EQ(ini.OkuRenk(M("R"), M("H"), 7), 0xFF00FF00u);
    EXPECT_EQ(ini.OkuRenk(M("R"), M("Yok"), 7), 7u);
}

TEST_F(IniDosyaTest, RenkIsaretliOndalikGidipGelir)
{
    TIniDosya ini;
    ini.YazRenk(M("Renk"), M("Siyah"), 0xFF000000u);
    ini.YazRenk(M("Renk"), M("Beyaz"), 0xFFFFFFFFu);
    ini.YazRenk(M("Renk"), M("Saydam"), 0x00FFFFFFu);
    ini.YazMantiksal(M("Renk"), M("Acik"), true);
    ini.YazMantiksal(M("Renk"), M("Kapali"), false);
    ini.YazTamsayi(M("Renk"), M("Sayi"), -7);
    const QString yol = Ortam.Yol(QStringLiteral("renk.ini"));
    ini.Kaydet(yol);
    // Colours are written as signed 32-bit decimals: 0xFF000000 becomes -16777216 and 0xFFFFFFFF
    // becomes -1, while 0x00FFFFFF has its top bit clear and stays 16777215. Booleans become 1 and
    // 0.
    EXPECT_EQ(DosyaOku(yol), QByteArray("[Renk]\r\nSiyah=-16777216\r\nBeyaz=-1\r\nSaydam=16777215\r\n"
                                        "Acik=1\r\nKapali=0\r\nSayi=-7\r\n"));
    // The path constructor loads at once, and the lowercase lookup shows that case is still
    // ignored after a reload.
    TIniDosya geri(yol);
    EXPECT_EQ(geri.OkuRenk(M("renk"), M("siyah"), 0), 0xFF000000u);
    EXPECT_EQ(geri.OkuRenk(M("Renk"), M("Beyaz"), 0), 0xFFFFFFFFu);
    EXPECT_EQ(geri.OkuRenk(M("Renk"), M("Saydam"), 0), 0x00FFFFFFu);
    EXPECT_TRUE(geri.OkuMantiksal(M("Renk"), M("Acik"), false));
    EXPECT_EQ(geri.OkuTamsayi(M("Renk"), M("Sayi"), 0), -7);
}

TEST_F(IniDosyaTest, KayittaBilinmeyenlerYerindeKalir)
{
    const QString yol = DosyaYaz(Ortam.Yol(QStringLiteral("ayar.ini")), kOrnek);
    TIniDosya ini(yol);
    EXPECT_EQ(ini.Yol(), yol);
    ini.YazMetin(M("GENEL"), M("boyut"), M("14"));     // existing key: changed in place, spelling kept
    ini.YazMetin(M("Genel"), M("Yeni"), M("deger"));   // new key: after the section's last entry
    ini.YazMetin(M("Ekstra"), M("A"), M("  b  "));     // new section: at the end of the file
    ini.YazMetin(M("Renkler"), M("Cok"), M("a\r\nb")); // a line break cannot split the entry
    ini.Kaydet();
    // Only the changed and added lines differ from kOrnek: Boyut=14 replaces the first Boyut, Yeni
    // lands before the blank line that ends [Genel], Cok follows Bozuk, and [Ekstra] is appended.
    const QByteArray beklenen = "; global settings\r\n"
                                "[Genel]\r\n"
                                "Dil = TR \r\n"
                                "Boyut=14\r\n"
                                "# hash comment\r\n"
                                "Bilinmeyen=x=y\r\n"
                                "satir olmadan esittir\r\n"
                                "Boyut=99\r\n"
                                "Yeni=deger\r\n"
                                "\r\n"
                                "[Renkler]\r\n"
                                "Arka=-16777216\r\n"
                                "Yazi=4294967295\r\n"
                                "Bozuk=abc\r\n"
                                "Cok=a b\r\n"
                                "[Ekstra]\r\n"
                                "A=  b  \r\n";
    EXPECT_EQ(DosyaOku(yol), beklenen);
    EXPECT_EQ(ini.Metin().toUtf8(), beklenen);

    TIniDosya geri(yol);
    // OkuMetin trims, so the "  b  " kept in the file reads back as "b".
    EXPECT_EQ(geri.OkuMetin(M("ekstra"), M("a")), M("b"));
    EXPECT_EQ(geri.OkuTamsayi(M("Genel"), M("Boyut"), 0), 14);
    // Unchanged, the document is written back byte for byte (LF files become CR LF).
    geri.Kaydet();
    EXPECT_EQ(DosyaOku(yol), beklenen);
}

TEST_F(IniDosyaTest, SatirSonlariVeOnsoz)
{
    TIniDosya ini;
    // The text has a key before any header, a header with spaces inside its brackets and words
    // after them, and no final line break.
    ini.MetindenYukle(M("onsoz=1\n[A]\nk=v\n  [ B ] yorum\nx=1"));
    // " [ B ] yorum" counts as section B: the name is trimmed and the text after ']' is dropped.
    EXPECT_EQ(ini.Bolumler(), (QStringList{M("A"), M("B")}));
    EXPECT_EQ(ini.OkuMetin(M("b"), M("x")), M("1"));
    EXPECT_EQ(ini.OkuMetin(QString(), M("onsoz"), M("yok")), M("yok")); // keys before any header are unreachable
    // Metin keeps every line as written, the orphan key and the odd header included, and ends the
    // last line with CR LF.
    EXPECT_EQ(ini.Metin(), M("onsoz=1\r\n[A]\r\nk=v\r\n  [ B ] yorum\r\nx=1\r\n"));

    TIniDosya bos;
    // An empty document has empty text, not a blank line, and the first write adds both the header
    // and the key.
    EXPECT_EQ(bos.Metin(), QString());
    bos.YazMetin(M("S"), M("k"), M("v"));
    EXPECT_EQ(bos.Metin(), M("[S]\r\nk=v\r\n"));
}

TEST_F(IniDosyaTest, BomAtlanirVeYazilmaz)
{
    const QString yol =
        DosyaYaz(Ortam.Yol(QStringLiteral("bom.ini")), "\xEF\xBB\xBF[Dil]\r\nAd=T\xC3\xBCrk\xC3\xA7\x65\r\n");
    TIniDosya ini(yol);
    EXPECT_EQ(ini.Bolumler(), QStringList{M("Dil")}); // the BOM is not part of the first header
    EXPECT_EQ(ini.OkuMetin(M("Dil"), M("Ad")), M("Türkçe"));
    ini.Kaydet();
    const QByteArray veri = DosyaOku(yol);
    EXPECT_FALSE(veri.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(veri, QByteArray("[Dil]\r\nAd=T\xC3\xBCrk\xC3\xA7\x65\r\n"));
    // A buffer holding only the UTF-8 byte-order mark decodes to empty text.
    EXPECT_EQ(TIniDosya::Coz("\xEF\xBB\xBF"), QString());
}

// One decoding case: a name for the test, the locale language that picks the single-byte fallback,
// the raw bytes and the expected text.
struct TCozum {
    const char* ad;
    QLocale::Language dil;
    QByteArray veri;
    const char* metin;
};
class IniCozTest : public ::testing::TestWithParam<TCozum> {};
TEST_P(IniCozTest, Metin)
{
    // Going by the cases, valid UTF-8 is taken as UTF-8 in any locale. Other bytes fall back to
    // windows-1254 for Turkish and Azerbaijani and to windows-1252 otherwise. A byte-order mark
    // overrides both.
    EXPECT_EQ(TIniDosya::Coz(GetParam().veri, GetParam().dil), M(GetParam().metin));
}
INSTANTIATE_TEST_SUITE_P(
    , IniCozTest,
    ::testing::Values(
        TCozum{"Utf8", QLocale::English, "caf\xC3\xA9", "café"},
        TCozum{"Utf8TurkceYerel", QLocale::Turkish, "\xC5\x9Fi\xC5\x9F", "şiş"},
        // 0xE9 alone is no UTF-8: windows-1252 gives é; 0x80 is the euro sign (not Latin-1's control code).
        TCozum{"Windows1252", QLocale::English, "caf\xE9 \x80", "café €"},
        TCozum{"Windows1252Almanca", QLocale::German, "Gr\xFC\xDF", "Grüß"},
        TCozum{"Windows1254", QLocale::Turkish, "\xFE\xF0\xFD\xDD", "şğıİ"},
        TCozum{"Windows1254Azerice", QLocale::Azerbaijani, "\xFE\xE7", "şç"},
        // A byte-order mark selects the encoding whatever the locale.
        TCozum{"Utf16LeBom", QLocale::English, QByteArray("\xFF\xFE[\0A\0]\0\n\0\x5F\x01=\0\xAC\x20", 16), "[A]\nş=€"},
        TCozum{"Utf16BeBom", QLocale::Turkish, QByteArray("\xFE\xFF\0[\0A\0]\0\n\x01\x5F\0=\x20\xAC", 16), "[A]\nş=€"},
        TCozum{"Utf16LeBomYalniz", QLocale::English, "\xFF\xFE", ""},
        TCozum{"Utf8BomTurkceYerel", QLocale::Turkish, "\xEF\xBB\xBF\xC5\x9F", "ş"}),
    [](const auto& i) { return std::string(i.param.ad); });

TEST_F(IniDosyaTest, Windows1252DosyaOkunur)
{
    const QLocale::Language dil = QLocale::system().language();
    // The file is decoded with the machine's own locale, so the windows-1252 expectation holds
    // only outside the two locales that fall back to windows-1254.
    if (dil == QLocale::Turkish || dil == QLocale::Azerbaijani)
        GTEST_SKIP() << "the system locale reads single-byte files as windows-1254";
    const QString yol = DosyaYaz(Ortam.Yol(QStringLiteral("eski.ini")), "[Studio]\r\nBaslik=Caf\xE9\r\n");
    TIniDosya ini(yol);
    EXPECT_EQ(ini.OkuMetin(M("studio"), M("baslik")), M("Café"));
    ini.Kaydet(); // written back as UTF-8
    EXPECT_EQ(DosyaOku(yol), QByteArray("[Studio]\r\nBaslik=Caf\xC3\xA9\r\n"));
}

TEST_F(IniDosyaTest, YukleEksikVeOkunamayan)
{
    TIniDosya ini;
    // A missing file is no error: Yukle returns true and the document stays empty, as on a first
    // start.
    EXPECT_TRUE(ini.Yukle(Ortam.Yol(QStringLiteral("yok.ini"))));
    EXPECT_TRUE(ini.Bolumler().isEmpty());
    QDir().mkpath(Ortam.Yol(QStringLiteral("klasor.ini")));
    // A folder at the path cannot be read, so Yukle returns false and leaves the document empty.
    EXPECT_FALSE(ini.Yukle(Ortam.Yol(QStringLiteral("klasor.ini"))));
    EXPECT_TRUE(ini.Bolumler().isEmpty());
}

// A path kind the reader must turn down; hazirla creates it at the given path.
struct TDosyaTurDurum {
    const char* ad;
    void (*hazirla)(const QString& yol);
};
// Lets gtest print a case by its name instead of the bytes of its function pointer.
void PrintTo(const TDosyaTurDurum& d, std::ostream* os)
{
    *os << d.ad;
}
// Four paths that are no regular file of sane size. A FIFO, whose open for reading would wait for
// a writer. A link to /dev/zero, which never ends. A folder. And a file nine bytes over
// kBoyutSiniri: the header, "k=" and the two line ends around the run of x.
const TDosyaTurDurum kDosyaTurleri[] = {
    {"Fifo", [](const QString& yol) { ASSERT_EQ(::mkfifo(QFile::encodeName(yol).constData(), 0600), 0); }},
    {"SifirAygitinaBag", [](const QString& yol) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), yol)); }},
    {"Klasor", [](const QString& yol) { ASSERT_TRUE(QDir().mkpath(yol)); }},
    {"CokBuyuk",
     [](const QString& yol) { DosyaYaz(yol, "[A]\r\nk=" + QByteArray(TIniDosya::kBoyutSiniri, 'x') + "\r\n"); }},
};
class IniDosyaTurTest : public IniDosyaTest, public ::testing::WithParamInterface<TDosyaTurDurum> {};

// Only a regular file of sane size is read; anything else gives the defaults at once and is never saved over.
TEST_P(IniDosyaTurTest, OkunmazVeUzerineYazilmaz)
{
    const QString yol = Ortam.Yol(QStringLiteral("ayar.ini"));
    GetParam().hazirla(yol);
    // Taken before the calls, so the test can show afterwards that the path is the same kind and
    // size, with no link replaced by a file.
    const QFileInfo once(yol);
    TIniDosya ini;
    EXPECT_FALSE(ini.Yukle(yol));
    EXPECT_TRUE(ini.Bolumler().isEmpty());
    EXPECT_FALSE(ini.Hata().isEmpty());
    // OkumakIcinAc gives an empty document instead of failing, while YazmakIcinAc throws THata
    // rather than take the path over.
    EXPECT_TRUE(TIniDosya::OkumakIcinAc(yol).Bolumler().isEmpty());
    EXPECT_THROW(TIniDosya::YazmakIcinAc(yol), THata);
    const QFileInfo sonra(yol);
    EXPECT_EQ(sonra.isSymLink(), once.isSymLink());
    EXPECT_EQ(sonra.isFile(), once.isFile());
    EXPECT_EQ(sonra.size(), once.size());
}
INSTANTIATE_TEST_SUITE_P(, IniDosyaTurTest, ::testing::ValuesIn(kDosyaTurleri),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(IniDosyaTest, KayitReddedilinceHataAtar)
{
    TIniDosya ini;
    ini.YazMetin(M("A"), M("k"), M("v"));

    // Creating missing folders is the caller's job.
    EXPECT_THROW(ini.Kaydet(Ortam.Yol(QStringLiteral("yok/klasor/a.ini"))), THata);
    // A refused save creates none of the missing folders.
    EXPECT_FALSE(QDir(Ortam.Yol(QStringLiteral("yok"))).exists());

    // A folder in the way of the file.
    QDir().mkpath(Ortam.Yol(QStringLiteral("engel.ini")));
    EXPECT_THROW(ini.Kaydet(Ortam.Yol(QStringLiteral("engel.ini"))), THata);

    TIniDosya yolsuz;
    // A document never loaded from or saved to a path has nowhere to save.
    EXPECT_THROW(yolsuz.Kaydet(), THata);

    try {
        ini.Kaydet(Ortam.Yol(QStringLiteral("yok/a.ini")));
        ADD_FAILURE() << "no exception";
    } catch (const THata& h) {
        // The message names the path, so the user can tell which file failed.
        EXPECT_TRUE(h.Mesaj().contains(Ortam.Yol(QStringLiteral("yok/a.ini")))) << h.what();
    }
}

// A regular file where the folder should be refuses the save for every account, root too.
TEST_F(IniDosyaTest, YazilamayanKlasordeKayitAtomik)
{
    const QString yol = DosyaYaz(Ortam.Yol(QStringLiteral("eski/a.ini")), "[A]\r\nk=eski\r\n");
    const QString engel = DosyaYaz(Ortam.Yol(QStringLiteral("salt")), "not a folder");
    TIniDosya ini(yol);
    ini.YazMetin(M("A"), M("k"), M("yeni"));
    // salt is a regular file, so salt/a.ini cannot be created whatever the account's rights.
    EXPECT_THROW(ini.Kaydet(engel + QStringLiteral("/a.ini")), THata);
    EXPECT_EQ(ini.Yol(), yol); // a refused save does not move the document
    EXPECT_EQ(DosyaOku(engel), QByteArray("not a folder"));
    EXPECT_EQ(DosyaOku(yol), QByteArray("[A]\r\nk=eski\r\n"));
    // QDir::Files lists no folders, so eski is not counted; salt alone remains, which shows that
    // the save left no temporary file behind.
    EXPECT_EQ(QDir(Ortam.Kok()).entryList(QDir::Files | QDir::Hidden), QStringList{M("salt")}); // no temporary file
    ini.Kaydet();
    // The refused path was not adopted, so Kaydet() writes to the file the document was loaded
    // from.
    EXPECT_EQ(DosyaOku(yol), QByteArray("[A]\r\nk=yeni\r\n"));
}
