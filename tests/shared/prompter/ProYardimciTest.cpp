/*
 * Runs table-driven tests against the prompter helper's static functions: HTML tidying of editor
 * text, accepted file suffixes, which addresses reach the opener, PNG/base64 coding of pictures at
 * a ratio, copying an engine window's picture into a target image, and probing or starting the
 * engine process. Each parameter struct pairs a case name with inputs and expected results, and
 * the name becomes the gtest instance name. Capture tests use the fake window grabber, seeded in
 * SetUp with windows 7 and 8. Probe tests point the program folder at a scratch shell script that
 * leaves a marker file, so a start shows up as that file appearing.
 */
#include <shared/core/Hata.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/prompter/ProYardimciPrompter.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>
#include <platform/capture/PencereYakalayiciSahte.h>
#include <platform/dialogs/AciciSahte.h>
#include <tests/support/GeciciOrtam.h>

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Upper bound in milliseconds for every wait on a child process or marker file, so a stuck child
// fails the test instead of hanging it.
constexpr int kBeklemeMs = 10000;

// ---- HTML tidying ----

struct THtmlDurum {
    // Case name, also used as the generated test name, so it must be a valid identifier and unique
    // within its table.
    const char* ad;
    const char* girdi;
    const char* beklenen;
};
// Per the cases, div and textarea become none tags, and runs of spaces, tabs and &nbsp; collapse
// to one space. Script, style, iframe and picture go with their content, while tags such as link,
// meta, font, a, img, svg and input are dropped but keep the text between them. An unclosed tag
// stays verbatim, blanks around CRLF go, and three or four line breaks shrink to two.
const THtmlDurum kHtmlDurumlar[] = {
    {"DivSinifBosluk", "<div class=\"kutu\">metin</div>", "<none>metin</none>"},
    {"DivOzellik", "<div id=\"a\" dir=\"rtl\">x</DIV>", "<none>x</none>"},
    {"YediBosluk", "a       b", "a b"},
    {"Nbsp", "a&nbsp;b", "a b"},
    {"Sekme", "a\tb", "a b"},
    {"Betik", "x<script>alert(1)</script>y<script type=\"m\">z</script>w", "xyw"},
    {"StilVeBaglanti", "<style>p{}</style><link rel=\"s\" href=\"h\">p", "p"},
    {"YazitipiBuyukKucuk", "<font color=\"red\">k</FONT>", "k"},
    {"Baglanti", "<a href=\"http://x\">git</A>", "git"},
    {"ResimVeCerceve", "<img src=\"r.png\">a<iframe src=\"u\">i</iframe>b<picture><source></picture>c", "abc"},
    {"Html5Meta", "<meta charset=\"utf-8\"><p>a</p><br/>", "<p>a</p><br/>"},
    {"MetaKapali", "<meta name=\"a\" />b", "b"},
    {"SvgIcerikKalir", "<svg width=\"1\"><text>T</text></svg>", "<text>T</text>"},
    {"GirdiIcerikKalir", "<input type=\"t\">v</input>", "v"},
    {"MetinAlani", "<textarea rows=\"2\">t</textarea>", "<none>t</none>"},
    {"BitisYok", "a<style b", "a<style b"},
    {"SatirSonuBosluk", "a \r\n b", "a\r\nb"},
    {"DortSatir", "a\r\n\r\n\r\n\r\nb", "a\r\n\r\nb"},
    {"UcSatir", "a\r\n\r\n\r\nb", "a\r\n\r\nb"},
};
class EditorHtmlDuzeltTest : public ::testing::TestWithParam<THtmlDurum> {};
TEST_P(EditorHtmlDuzeltTest, Sonuc)
{
    // Compared as std::string so a failure prints both texts in readable form.
    EXPECT_EQ(TProYardimci::EditorHtmlDuzelt(QString::fromUtf8(GetParam().girdi)).toStdString(), GetParam().beklenen);
}
// The empty prefix and the name lambda give instance names such as
// EditorHtmlDuzeltTest.Sonuc/Betik.
INSTANTIATE_TEST_SUITE_P(, EditorHtmlDuzeltTest, ::testing::ValuesIn(kHtmlDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// ---- File kinds ----

struct TUzantiDurum {
    const char* ad;
    const char* uzanti;
    bool kabul;
};
// Per the cases, a suffix is accepted only with its leading dot and regardless of case, with no
// trimming, so '.htm ' with a trailing blank is refused, as are '.doc' and the empty string.
const TUzantiDurum kUzantiDurumlar[] = {
    {"PdfBuyuk", ".PDF", true},
    {"Lumascrip", ".Lumascrip", true},
    {"NoktasizPdf", "pdf", false},
    {"HtmBosluk", ".htm ", false},
    {"Docx", ".docx", true},
    {"Doc", ".doc", false},
    {"Bos", "", false},
    {"Html", ".HTML", true},
    {"Pptx", ".pptx", true},
};
class DosyaUzantiKontrolTest : public ::testing::TestWithParam<TUzantiDurum> {};
TEST_P(DosyaUzantiKontrolTest, Sonuc)
{
    EXPECT_EQ(TProYardimci::DosyaUzantiKontrol(QString::fromUtf8(GetParam().uzanti)), GetParam().kabul);
}
INSTANTIATE_TEST_SUITE_P(, DosyaUzantiKontrolTest, ::testing::ValuesIn(kUzantiDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// ---- Opening addresses ----

struct TAdresDurum {
    const char* ad;
    const char* adres;
    bool acilir;
};
// Only http and https addresses with a host are opened. The expected URL is the trimmed text, so
// surrounding blanks are stripped first. file, javascript, ftp, a bare path, a host-less http URL
// and the empty string open nothing.
const TAdresDurum kAdresDurumlar[] = {
    {"Https", "https://example.org/lumascrip", true},
    {"HttpBosluklu", "  http://example.org/  ", true},
    {"Dosya", "file:///etc/passwd", false},
    {"Betik", "javascript:alert(1)", false},
    {"Program", "/usr/bin/xterm", false},
    {"Ftp", "ftp://example.org/", false},
    {"SunucuYok", "http:///yol", false},
    {"Bos", "", false},
};
class AdreseGitTest : public ::testing::TestWithParam<TAdresDurum> {};
TEST_P(AdreseGitTest, YalnizWebSayfasi)
{
    TGeciciOrtam ortam;
    TAciciSahte acici;
    // The program and argument strings are passed along, but the assertions inspect only the URLs
    // the fake opener recorded.
    TProYardimci::AdreseGit(acici, QString::fromUtf8(GetParam().adres), QStringLiteral("open"),
                            QStringLiteral("--arg"));
    // ASSERT rather than EXPECT so a wrong count stops before Acilan[0] is indexed.
    ASSERT_EQ(acici.Acilan.size(), GetParam().acilir ? 1 : 0);
    if (GetParam().acilir) {
        EXPECT_EQ(acici.Acilan[0].toString(), Kirp(QString::fromUtf8(GetParam().adres)));
    }
}
INSTANTIATE_TEST_SUITE_P(, AdreseGitTest, ::testing::ValuesIn(kAdresDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// ---- Picture coding ----

// Four coloured quadrants and a one-pixel diagonal, so scaling and cropping show.
QImage DeneResim(int gen, int yuk)
{
    // Premultiplied ARGB so that the half-transparent bottom-right quadrant exercises alpha
    // handling when the picture is coded.
    QImage r(gen, yuk, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&r);
    p.fillRect(0, 0, gen / 2, yuk / 2, QColor(255, 0, 0));
    // gen - gen / 2 covers odd sizes; for example, a width of 203 gives a 101-pixel left half and
    // a 102-pixel right half, so no column is left unpainted.
    p.fillRect(gen / 2, 0, gen - gen / 2, yuk / 2, QColor(0, 255, 0));
    p.fillRect(0, yuk / 2, gen / 2, yuk - yuk / 2, QColor(0, 0, 255));
    p.fillRect(gen / 2, yuk / 2, gen - gen / 2, yuk - yuk / 2, QColor(250, 250, 10, 128));
    // Stops at the shorter side so setPixel stays in range; a 202 x 102 picture gets 102 diagonal
    // pixels.
    for (int i = 0; i < std::min(gen, yuk); ++i)
        r.setPixel(i, i, qRgba(1, 2, 3, 255));
    return r;
}

QImage Coz(const QByteArray& metin)
{
    QImage r;
    // With AbortOnBase64DecodingErrors, bad base64 decodes to an empty array, loadFromData fails
    // and the returned image is null, which callers assert against.
    r.loadFromData(QByteArray::fromBase64(metin, QByteArray::AbortOnBase64DecodingErrors), "PNG");
    return r;
}

struct TOranDurum {
    const char* ad;
    double oran;
    int gen, yuk; // of a 202 x 102 picture
};
// For a 202 x 102 picture the cases expect the ratio to be held between 0.1 and 1, so 0, 0.05 and
// negatives give 20 x 10, while 1, 2.5 and infinity keep full size. Halves round to even: 0.25 x
// 202 = 50.5 becomes 50, but 0.25 x 102 = 25.5 becomes 26.
const TOranDurum kOranDurumlar[] = {
    {"Sifir", 0, 20, 10},    {"OndaBirAlti", 0.05, 20, 10},
    {"Yarim", 0.5, 101, 51}, {"CeyrekCifteYuvarla", 0.25, 50, 26},
    {"Tam", 1, 202, 102},    {"Fazla", 2.5, 202, 102},
    {"Eksi", -3, 20, 10},    {"Sonsuz", std::numeric_limits<double>::infinity(), 202, 102},
};
class GoruntuKodlaTest : public ::testing::TestWithParam<TOranDurum> {};
TEST_P(GoruntuKodlaTest, Boyut)
{
    const QImage resim = DeneResim(202, 102);
    // The cache key changes if the image data is written, so comparing it afterwards shows the
    // caller's image was not modified.
    const qint64 anahtar = resim.cacheKey();
    const QByteArray metin = TProYardimci::GoruntuKodla(resim, GetParam().oran, true);
    // Every output byte must come from the standard base64 alphabet, with no line breaks or
    // URL-safe characters.
    for (const char c : metin)
        ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=') << c;
    const QImage cozulen = Coz(metin);
    ASSERT_FALSE(cozulen.isNull());
    EXPECT_EQ(cozulen.size(), QSize(GetParam().gen, GetParam().yuk));
    EXPECT_EQ(resim.cacheKey(), anahtar); // the owner's picture is untouched
}
INSTANTIATE_TEST_SUITE_P(, GoruntuKodlaTest, ::testing::ValuesIn(kOranDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(GoruntuKodla, AyniPikseller)
{
    const QImage resim = DeneResim(64, 48);
    // Ratio 1 with false must be lossless: after both images are converted to plain ARGB32, every
    // pixel matches, including those in the half-alpha quadrant.
    const QImage cozulen = Coz(TProYardimci::GoruntuKodla(resim, 1, false));
    ASSERT_EQ(cozulen.size(), resim.size());
    EXPECT_EQ(cozulen.convertToFormat(QImage::Format_ARGB32), resim.convertToFormat(QImage::Format_ARGB32));
}

TEST(GoruntuKodla, ResimYoksaHata)
{
    // An empty image is reported by throwing THata, not by returning empty text.
    EXPECT_THROW(TProYardimci::GoruntuKodla(QImage(), 1, false), THata);
}

// ---- Window capture over the seam ----

class EngineEkranYakalaTest : public GeciciOrtamTest {
protected:
    void SetUp() override
    {
        // Window 7 carries the engine's class and caption and a full-HD picture. Window 8 shares
        // the class but has another caption and no picture, and the failure cases aim at it by id.
        Pencere.Pencereler.insert(
            7, {kEngineSinif, kEngineBaslik, DeneResim(1920, 1080).convertToFormat(QImage::Format_RGB32)});
        Pencere.Pencereler.insert(8, {kEngineSinif, QStringLiteral("Other"), QImage()});
        // Hedef starts as a copy of a red 3 x 3 image, so failure tests can check that the target
        // is left exactly as it was.
        Onceki = QImage(3, 3, QImage::Format_ARGB32_Premultiplied);
        Onceki.fill(Qt::red);
        Hedef = Onceki;
    }
    TPencereYakalayiciSahte Pencere;
    QImage Onceki;
    QImage Hedef;
};

TEST_F(EngineEkranYakalaTest, OlcekSolUstParcayiKeser)
{
    // Scale 1.5 gives a 1280 x 720 target (1920 / 1.5 by 1080 / 1.5). The sampled points equal the
    // source at the same coordinates, so the target is the top-left crop, not a scaled copy.
    ASSERT_TRUE(TProYardimci::EngineEkranYakala(Pencere, Hedef, 1.5));
    ASSERT_EQ(Hedef.size(), QSize(1280, 720));
    const QImage kaynak = Pencere.Pencereler[7].Resim;
    // The points cover the crop's corners, the quadrant boundary at 959,539 and the diagonal at
    // 700,700.
    for (const QPoint n :
         {QPoint(0, 0), QPoint(959, 539), QPoint(1279, 0), QPoint(0, 719), QPoint(1279, 719), QPoint(700, 700)})
        EXPECT_EQ(Hedef.pixel(n), kaynak.pixel(n)) << n.x() << "," << n.y();
}

TEST_F(EngineEkranYakalaTest, OlcekBirAyniBoyut)
{
    ASSERT_TRUE(TProYardimci::EngineEkranYakala(Pencere, Hedef, 1));
    // Compared after RGB32 conversion because the source was stored as RGB32 and the call does not
    // fix the target's format.
    EXPECT_EQ(Hedef.convertToFormat(QImage::Format_RGB32), Pencere.Pencereler[7].Resim);
}

TEST_F(EngineEkranYakalaTest, KucukOlcekGenisletir)
{
    // Scale 0.8 gives 1920 / 0.8 = 2400 by 1080 / 0.8 = 1350, larger than the window, so only the
    // top-left 1920 x 1080 area comes from the source.
    ASSERT_TRUE(TProYardimci::EngineEkranYakala(Pencere, Hedef, 0.8));
    ASSERT_EQ(Hedef.size(), QSize(2400, 1350));
    EXPECT_EQ(Hedef.pixel(10, 10), Pencere.Pencereler[7].Resim.pixel(10, 10));
    EXPECT_EQ(qRed(Hedef.pixel(2300, 1300)), 0); // outside the window: nothing copied
}

struct TYakalaHata {
    const char* ad;
    double olcek;
    quint32 pencere;
};
// Zero, negative, NaN and infinite scales fail, and so does 1e-9, which would need a target about
// 1.9e12 pixels wide. Window id 0, an id the fake does not know, and window 8, whose capture
// yields no picture, fail too.
const TYakalaHata kYakalaHatalar[] = {
    {"OlcekSifir", 0, 7},
    {"OlcekEksi", -1.5, 7},
    {"OlcekNaN", std::numeric_limits<double>::quiet_NaN(), 7},
    {"OlcekSonsuz", std::numeric_limits<double>::infinity(), 7},
    {"OlcekCokKucuk", 1e-9, 7},
    {"PencereYok", 1, 0},
    {"BilinmeyenPencere", 1, 99},
    {"KopyaOlmadi", 1, 8},
};
// Reuses the fixture's seeded windows. This overload takes an explicit window id rather than
// looking the window up by class and caption.
class EngineEkranYakalaHataTest : public EngineEkranYakalaTest, public ::testing::WithParamInterface<TYakalaHata> {};
TEST_P(EngineEkranYakalaHataTest, FalseVeHedefAyni)
{
    EXPECT_FALSE(TProYardimci::EngineEkranYakala(Pencere, GetParam().pencere, Hedef, GetParam().olcek));
    // Failure must leave the target equal to the red 3 x 3 original, neither cleared nor resized.
    EXPECT_EQ(Hedef, Onceki);
}
INSTANTIATE_TEST_SUITE_P(, EngineEkranYakalaHataTest, ::testing::ValuesIn(kYakalaHatalar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(EngineEkranYakalaTest, SinifVeBaslikIkisiBirden)
{
    Pencere.Pencereler.remove(7);
    // Only a window of the class with another caption is left: it is not the engine's.
    EXPECT_FALSE(TProYardimci::EngineEkranYakala(Pencere, Hedef, 1));
    // A capture count of zero shows the window was rejected by its caption before any capture was
    // tried.
    EXPECT_EQ(Pencere.YakalamaSayisi, 0);
    EXPECT_EQ(Hedef, Onceki);
}

// ---- Engine start and probe ----

class EngineProbeTest : public GeciciOrtamTest {
protected:
    void SetUp() override
    {
        // The process-wide settings' program folder is moved to a scratch folder and restored in
        // TearDown, so later tests see the original.
        FEskiDizin = Ayar.DizinProgram;
        Ayar.DizinProgram = Ortam.Yol(QStringLiteral("program/"));
        // The script writes a marker into its working directory, and the test expects it under the
        // program folder, so the marker appearing shows the engine was started from there.
        const QString program = DosyaYaz(Ayar.DizinProgram + QStringLiteral("LumascripEngine"),
                                         "#!/bin/sh\necho started > \"$PWD/basladi\"\n");
        // Owner execute permission is needed for the script to run as the engine binary.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Isaret = Ayar.DizinProgram + QStringLiteral("basladi");
    }
    void TearDown() override
    {
        // Kills a fake engine that a failed test left running, so its lock and process do not
        // carry into the next test.
        if (FSahte.state() != QProcess::NotRunning) {
            FSahte.kill();
            FSahte.waitForFinished(kBeklemeMs);
        }
        Ayar.DizinProgram = FEskiDizin;
    }
    // Starts the separate fake-engine executable and returns only once it prints HAZIR, which it
    // does after taking the instance lock, so the lock is held from here on.
    void SahteEngineBaslat()
    {
        FSahte.start(QStringLiteral(LUMASCRIP_SAHTE_ENGINE), {});
        ASSERT_TRUE(FSahte.waitForStarted(kBeklemeMs));
        QDeadlineTimer son(kBeklemeMs);
        // Polls in 100 ms slices until a whole line arrives, the deadline passes or the child
        // exits, so a child that dies early fails the next assertion at once.
        while (!FSahte.canReadLine() && !son.hasExpired() && FSahte.state() == QProcess::Running)
            FSahte.waitForReadyRead(100);
        ASSERT_EQ(FSahte.readLine().trimmed(), QByteArray("HAZIR"));
    }
    QString Isaret;
    QProcess FSahte;

private:
    QString FEskiDizin;
};

TEST_F(EngineProbeTest, CalismiyorVeAcmaIstenmedi)
{
    // With no engine running and no request to open one, the probe reports false and starts
    // nothing.
    EXPECT_FALSE(TProYardimci::EngineAcikKontrol(false));
    EXPECT_FALSE(QFileInfo::exists(Isaret));
}

TEST_F(EngineProbeTest, CalismiyorVeAcmaIstendi)
{
    // Asking to open still returns false, since no engine was running at probe time, but it
    // launches the script in the background.
    EXPECT_FALSE(TProYardimci::EngineAcikKontrol(true));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(Isaret); }, kBeklemeMs));
}

TEST_F(EngineProbeTest, EngineAcCalistirir)
{
    TProYardimci::EngineAc();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(Isaret); }, kBeklemeMs));
}

TEST_F(EngineProbeTest, KilitTutulurkenVeBittiktenSonra)
{
    SahteEngineBaslat();
    // While the fake holds the lock, both probe forms report true, and EngineAc starts nothing.
    EXPECT_TRUE(TProYardimci::EngineAcikKontrol(false));
    EXPECT_TRUE(TProYardimci::EngineAcikKontrol(true));
    TProYardimci::EngineAc(); // runs: nothing is started
    EXPECT_FALSE(QFileInfo::exists(Isaret));

    // Closing its standard input ends the fake's read loop, so it exits with code 0 and its lock
    // goes with it.
    FSahte.closeWriteChannel();
    ASSERT_TRUE(FSahte.waitForFinished(kBeklemeMs));
    EXPECT_EQ(FSahte.exitCode(), 0);
    EXPECT_FALSE(TProYardimci::EngineAcikKontrol(false)); // the kernel dropped the lock with the process
}

} // namespace
