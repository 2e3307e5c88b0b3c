/*
 * Tests TPptxBelge, which loads the slide parts of a PPTX package into Slaytlar, indexed by slide
 * number, and renders them as HTML through MetinGetir. Packages come from ZipYaz with the slide
 * builders SlaytXml and Sekil, or single slides are fed in through SlaytYukle. Suites cover slide
 * order and numbering, run and bullet formatting, and skipped groups, bad slides and entity
 * declarations. They also cover the limits on parts, bytes, paragraphs and characters that make
 * DosyaYukle return false with a reason in Neden.
 */
#include <shared/imports/PptxBelge.h>

#include "ArsivOlustur.h"
#include "PptxOrnek.h"

#include <tests/support/GeciciOrtam.h>

#include <gtest/gtest.h>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

class PptxBelgeTest : public GeciciOrtamTest {};

TEST_F(PptxBelgeTest, SlaytlarSiraylaBaslikAltBaslikMaddeVeKacisla)
{
    const QString baslik1 = Sekil(QStringLiteral("ctrTitle"),
                                  QStringLiteral("<a:p><a:r><a:rPr sz=\"2400\" b=\"1\"/><a:t>Açılış</a:t></a:r>"
                                                 "<a:r><a:rPr b=\"true\" u=\"dbl\"/><a:t> haberi</a:t></a:r></a:p>"));
    const QString altBaslik =
        Sekil(QStringLiteral("subTitle"),
              QStringLiteral("<a:p><a:r><a:rPr lang=\"tr-TR\"/><a:t>Alt başlık</a:t></a:r></a:p>"));
    const QString madde =
        Sekil(QString(),
              QStringLiteral(
                  "<a:p><a:pPr><a:buFont typeface=\"Arial\"/><a:buChar char=\"•\"/></a:pPr>"
                  "<a:r><a:rPr lang=\"en-US\" sz=\"1850\" i=\"1\" u=\"sng\"><a:solidFill><a:srgbClr val=\"FF0000\"/>"
                  "</a:solidFill><a:latin typeface=\"Liberation Sans\"/></a:rPr><a:t>R&amp;D &lt;x&gt;</a:t></a:r>"
                  "<a:br/><a:r><a:t>ikinci</a:t></a:r><a:endParaRPr/></a:p>"));
    const QString metinsiz = Sekil(QStringLiteral("body"), QStringLiteral("<a:p><a:endParaRPr/></a:p>"));
    const QString onuncu = Sekil(QStringLiteral("title"), QStringLiteral("<a:p><a:r><a:t>Onuncu</a:t></a:r></a:p>"));

    const QString dosya = Ortam.Yol(QStringLiteral("sunum.pptx"));
    // Entries are in mixed order and include a rels file and a layout, neither of which is
    // expected to become a slide.
    ZipYaz(dosya,
           {{QStringLiteral("[Content_Types].xml"), "<Types/>"},
            {QStringLiteral("ppt/slides/slide10.xml"), SlaytXml(onuncu)},
            {QStringLiteral("ppt/slides/_rels/slide1.xml.rels"), "<Relationships/>"},
            {QStringLiteral("ppt/slides/slide2.xml"), SlaytXml(altBaslik + madde + metinsiz)},
            {QStringLiteral("ppt/slideLayouts/slideLayout1.xml"),
             SlaytXml(Sekil(QStringLiteral("title"), QStringLiteral("<a:p><a:r><a:t>Yerleşim</a:t></a:r></a:p>")))},
            {QStringLiteral("ppt/slides/slide1.xml"), SlaytXml(baslik1)}});

    TPptxBelge belge;
    ASSERT_TRUE(belge.DosyaYukle(dosya));
    // Slaytlar has one slot for each number from 0 to the highest, 10, so the three slides give 11
    // entries with empty gaps.
    ASSERT_EQ(belge.Slaytlar.size(), 11);
    EXPECT_EQ(belge.Slaytlar[10].Sayfa, 10);
    // No slide3.xml exists, so its slot is present but has no sections.
    EXPECT_TRUE(belge.Slaytlar[3].SlaytBolumler.isEmpty());
    // The shape whose only paragraph is empty still counts, so slide 2 has 3 sections.
    EXPECT_EQ(belge.Slaytlar[2].SlaytBolumler.size(), 3);

    // ctrTitle gives h1 and subTitle gives h2. sz 2400 gives 24px. b=1 is bold, while b=true and
    // u=dbl add nothing. Each paragraph ends with <br> and CRLF, and each section with two CRLFs
    // and <p/>.
    const QString slayt1 = QStringLiteral("<h1><span style=\" font-size:24px; font-weight:bold;\">Açılış</span>"
                                          "<span> haberi</span><br>\r\n</h1>\r\n\r\n<p/>");
    const QString slayt2 =
        QStringLiteral("<h2><span lang=\"tr-TR\">Alt başlık</span><br>\r\n</h2>\r\n\r\n<p/>"
                       "<p><span style=\"font-family:Arial\">•</span>&nbsp;&nbsp;&nbsp;<span lang=\"en-US\" style=\""
                       " font-family:Liberation Sans; font-size:18px; font-style:italic; text-decoration: underline;"
                       " color:#FF0000;\">R&amp;D &lt;x&gt;</span><br><span>ikinci</span><br>\r\n</p>\r\n\r\n<p/>");
    const QString slayt10 = QStringLiteral("<h1><span>Onuncu</span><br>\r\n</h1>\r\n\r\n<p/>");
    // Slides are joined by CRLF <p/> CRLF, and the empty slots between them add nothing.
    const QString ara = kCrLf + QStringLiteral("<p/>") + kCrLf;
    EXPECT_EQ(HtmlGovde(belge.MetinGetir()), slayt1 + ara + slayt2 + ara + slayt10 + ara);
    EXPECT_EQ(
        belge.MetinGetir(),
        QStringLiteral("<html>\r\n<head>\r\n  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"
                       "\r\n</head>\r\n<body>\r\n\r\n") +
            slayt1 + ara + slayt2 + ara + slayt10 + ara + QStringLiteral("\r\n</body>\r\n</html>\r\n"));
}

struct TNoDurum {
    const char* ad;
    const char* girdi;
    int sira;
};
// The number between slide and .xml sets the slot. A missing, non-numeric or negative number gives
// 0. Spaces are trimmed, and 20000 is clamped to 10000.
const TNoDurum kNoDurumlar[] = {
    {"NumarasizSifir", "ppt/slides/slide.xml", 0},       {"SayiDegilSifir", "ppt/slides/slideabc.xml", 0},
    {"BosluklarKirpilir", "ppt/slides/slide 7 .xml", 7}, {"UstSinir", "ppt/slides/slide20000.xml", 10000},
    {"EksiSifir", "ppt/slides/slide-3.xml", 0},
};
class PptxSlaytNoTest : public ::testing::TestWithParam<TNoDurum> {
protected:
    TGeciciOrtam Ortam;
};

TEST_P(PptxSlaytNoTest, Sira)
{
    const QString dosya = Ortam.Yol(QStringLiteral("no.pptx"));
    ZipYaz(dosya, {{QString::fromUtf8(GetParam().girdi),
                    SlaytXml(Sekil(QStringLiteral("title"), QStringLiteral("<a:p><a:r><a:t>T</a:t></a:r></a:p>")))}});
    TPptxBelge belge;
    ASSERT_TRUE(belge.DosyaYukle(dosya));
    // Slide N fills the last of N+1 slots.
    ASSERT_EQ(belge.Slaytlar.size(), GetParam().sira + 1);
    EXPECT_EQ(belge.Slaytlar.last().Sayfa, GetParam().sira);
    EXPECT_EQ(belge.Slaytlar.last().SlaytBolumler.size(), 1);
}
INSTANTIATE_TEST_SUITE_P(, PptxSlaytNoTest, ::testing::ValuesIn(kNoDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TRunDurum {
    const char* ad;
    const char* run;  // the a:r element
    const char* html; // what the run writes
};
// sz is in hundredths of a point and truncated, so 1850 gives 18px. b=true is not taken as bold,
// while b=1 is. u=dbl is dropped. lvl 2 is expected as margin-left 10px. A colour that is not six
// hex digits is dropped. Quotes and semicolons are removed from the font name, while lang is
// escaped. A run without text writes nothing.
const TRunDurum kRunDurumlar[] = {
    {"Boyut2400", R"(<a:r><a:rPr sz="2400"/><a:t>t</a:t></a:r>)", R"(<span style=" font-size:24px;">t</span>)"},
    {"Boyut1850Kesilir", R"(<a:r><a:rPr sz="1850"/><a:t>t</a:t></a:r>)", R"(<span style=" font-size:18px;">t</span>)"},
    {"BoyutKirpilir", R"(<a:r><a:rPr sz=" 1200 "/><a:t>t</a:t></a:r>)", R"(<span style=" font-size:12px;">t</span>)"},
    {"BoyutSayiDegil", R"(<a:r><a:rPr sz="x"/><a:t>t</a:t></a:r>)", "<span>t</span>"},
    {"BoldTrueSayilmaz", R"(<a:r><a:rPr b="true"/><a:t>t</a:t></a:r>)", "<span>t</span>"},
    {"Bold1", R"(<a:r><a:rPr b="1"/><a:t>t</a:t></a:r>)", R"(<span style=" font-weight:bold;">t</span>)"},
    {"AltCizgiSngDisi", R"(<a:r><a:rPr u="dbl"/><a:t>t</a:t></a:r>)", "<span>t</span>"},
    {"Girinti", R"(<a:r><a:rPr lvl="2"/><a:t>t</a:t></a:r>)", R"(<span style=" margin-left:10px;">t</span>)"},
    {"RenkAltiHaneDegil",
     R"(<a:r><a:rPr><a:solidFill><a:srgbClr val="red;x"/></a:solidFill></a:rPr><a:t>t</a:t></a:r>)", "<span>t</span>"},
    {"FontStildenKacamaz", R"(<a:r><a:rPr><a:latin typeface="A&quot;B;C"/></a:rPr><a:t>t</a:t></a:r>)",
     R"(<span style=" font-family:ABC;">t</span>)"},
    {"LangKacar", R"(<a:r><a:rPr lang="x&quot;&lt;y"/><a:t>t</a:t></a:r>)", R"(<span lang="x&quot;&lt;y">t</span>)"},
    {"MetinsizRun", R"(<a:r><a:rPr b="1"/></a:r>)", ""},
    {"SatirSonu", "<a:br/>", "<br>"},
};
class PptxRunTest : public ::testing::TestWithParam<TRunDurum> {};

TEST_P(PptxRunTest, Html)
{
    TPptxBelge belge;
    // Loaded as slide 1, so the slide sits at index 1 and index 0 stays empty.
    SlaytYukle(belge, 1,
               QString::fromUtf8(
                   SlaytXml(Sekil(QString(), QStringLiteral("<a:p>%1</a:p>").arg(QString::fromUtf8(GetParam().run))))));
    ASSERT_EQ(belge.Slaytlar.size(), 2);
    // value(0) gives an empty object when a list is empty, so a missing section or paragraph fails
    // the size check below instead of reading out of range.
    const auto& parcalar = belge.Slaytlar[1].SlaytBolumler.value(0).Paragraflar.value(0).MetinParcalar;
    ASSERT_EQ(parcalar.size(), 1);
    EXPECT_EQ(parcalar[0].MetinGetir(), QString::fromUtf8(GetParam().html));
}
INSTANTIATE_TEST_SUITE_P(, PptxRunTest, ::testing::ValuesIn(kRunDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TMaddeDurum {
    const char* ad;
    const char* pPr;
    const char* runlar;
    const char* html; // the paragraph
};
// A bullet is written as its character, inside a font span when buFont is set, followed by three
// no-break spaces. A paragraph without runs prints neither bullet nor text. The text of an a:fld
// field is not taken.
const TMaddeDurum kMaddeDurumlar[] = {
    {"FontsuzMadde", R"(<a:pPr><a:buChar char="-"/></a:pPr>)", "<a:r><a:t>x</a:t></a:r>",
     "<span>-</span>&nbsp;&nbsp;&nbsp;<span>x</span><br>\r\n"},
    {"MaddeKacar", R"(<a:pPr><a:buFont typeface="Sym&quot;bol"/><a:buChar char="&lt;"/></a:pPr>)",
     "<a:r><a:t>x</a:t></a:r>",
     "<span style=\"font-family:Symbol\">&lt;</span>&nbsp;&nbsp;&nbsp;<span>x</span><br>\r\n"},
    {"BosParagrafMaddesiz", R"(<a:pPr><a:buChar char="•"/></a:pPr>)", "<a:endParaRPr/>", ""},
    {"MaddesizParagraf", "", "<a:r><a:t>x</a:t></a:r><a:fld id=\"1\"><a:t>9</a:t></a:fld>", "<span>x</span><br>\r\n"},
};
class PptxMaddeTest : public ::testing::TestWithParam<TMaddeDurum> {};

TEST_P(PptxMaddeTest, Html)
{
    TPptxBelge belge;
    SlaytYukle(belge, 0,
               QString::fromUtf8(SlaytXml(Sekil(
                   QString(), QStringLiteral("<a:p>%1%2</a:p>")
                                  .arg(QString::fromUtf8(GetParam().pPr), QString::fromUtf8(GetParam().runlar))))));
    ASSERT_EQ(belge.Slaytlar.size(), 1);
    EXPECT_EQ(belge.Slaytlar[0].SlaytBolumler.value(0).Paragraflar.value(0).MetinGetir(),
              QString::fromUtf8(GetParam().html));
}
INSTANTIATE_TEST_SUITE_P(, PptxMaddeTest, ::testing::ValuesIn(kMaddeDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// Shapes inside a p:grpSp are not read, so the slide gets a slot but no sections, and the body is
// empty.
TEST_F(PptxBelgeTest, GrupIcindekiSekillerAlinmaz)
{
    TPptxBelge belge;
    SlaytYukle(belge, 1,
               QString::fromUtf8(SlaytXml(QStringLiteral("<p:grpSp><p:nvGrpSpPr/><p:grpSpPr/>") +
                                          Sekil(QString(), QStringLiteral("<a:p><a:r><a:t>ic</a:t></a:r></a:p>")) +
                                          QStringLiteral("</p:grpSp>"))));
    ASSERT_EQ(belge.Slaytlar.size(), 2);
    EXPECT_TRUE(belge.Slaytlar[1].SlaytBolumler.isEmpty());
    EXPECT_EQ(HtmlGovde(belge.MetinGetir()), QString());
}

// slide2 is not well-formed. The load still succeeds and slide 1 is kept, but nothing is stored
// for slide 2, so the size stays 2.
TEST_F(PptxBelgeTest, BozukSlaytAtlanirDigerleriYuklenir)
{
    const QString dosya = Ortam.Yol(QStringLiteral("bozuk.pptx"));
    ZipYaz(dosya, {{QStringLiteral("ppt/slides/slide1.xml"),
                    SlaytXml(Sekil(QStringLiteral("title"), QStringLiteral("<a:p><a:r><a:t>Bir</a:t></a:r></a:p>")))},
                   {QStringLiteral("ppt/slides/slide2.xml"), "<p:sld><unclosed>"}});
    TPptxBelge belge;
    ASSERT_TRUE(belge.DosyaYukle(dosya));
    EXPECT_EQ(belge.Slaytlar.size(), 2) << "nothing is stored for a bad part";
    EXPECT_TRUE(belge.MetinGetir().contains(QStringLiteral("<span>Bir</span>")));
}

// slide5 declares an entity that names a local file. The whole part is skipped, so the size stays
// 2 and none of the file's text appears.
TEST_F(PptxBelgeTest, DisVarlikliSlaytAtlanirHicbirSeyOkunmaz)
{
    const QString gizli = DosyaYaz(Ortam.Yol(QStringLiteral("gizli.txt")), "GIZLI-ICERIK");
    const QByteArray dtd = "<!DOCTYPE p:sld [<!ENTITY sir SYSTEM \"file://" + gizli.toUtf8() + "\">]>\r\n";
    const QString dosya = Ortam.Yol(QStringLiteral("xxe.pptx"));
    ZipYaz(dosya, {{QStringLiteral("ppt/slides/slide1.xml"),
                    SlaytXml(Sekil(QStringLiteral("title"), QStringLiteral("<a:p><a:r><a:t>Bir</a:t></a:r></a:p>")))},
                   {QStringLiteral("ppt/slides/slide5.xml"),
                    SlaytXml(Sekil(QString(), QStringLiteral("<a:p><a:r><a:t>&sir;</a:t></a:r></a:p>")), dtd)}});
    TPptxBelge belge;
    ASSERT_TRUE(belge.DosyaYukle(dosya));
    EXPECT_EQ(belge.Slaytlar.size(), 2) << "the part with a document type is skipped";
    EXPECT_FALSE(belge.MetinGetir().contains(QStringLiteral("GIZLI")));
    EXPECT_TRUE(belge.MetinGetir().contains(QStringLiteral("<span>Bir</span>")));
}

struct TRetDurum {
    const char* ad;
    qint64 girdiSinir;
    qint64 toplamSinir;
    qint64 adetSinir;
    int hazirlik; // 0 missing file, 1 not a ZIP, 2 two slides of ~3 KB
    const char* neden;
    // The output caps keep TCiktiSinir's defaults unless a case sets them; only the last two cases
    // do.
    qint64 paragrafSinir = TCiktiSinir().ParagrafEnFazla;
    qint64 karakterSinir = TCiktiSinir().KarakterEnFazla;
};
// 64 << 20 is 64 MiB and 512 << 20 is 512 MiB. The two slides of about 3 KB each exceed a
// 2048-byte cap per entry and a 5000-byte total cap. One allowed entry is fewer than two slides,
// and one allowed paragraph is fewer than two. 3000 plus 3000 x characters exceed 5000.
const TRetDurum kRetDurumlar[] = {
    {"DosyaYok", 64 << 20, 512 << 20, 100, 0, "damaged"},
    {"ZipDegil", 64 << 20, 512 << 20, 100, 1, "damaged"},
    {"GirdiSiniriAsar", 2048, 512 << 20, 100, 2, "too large"},
    {"ToplamSiniriAsar", 64 << 20, 5000, 100, 2, "too large"},
    {"GirdiAdediAsar", 64 << 20, 512 << 20, 1, 2, "more than 1 parts"},
    {"ParagrafSiniriAsar", 64 << 20, 512 << 20, 100, 2, "more than 1 paragraphs", 1},
    {"KarakterSiniriAsar", 64 << 20, 512 << 20, 100, 2, "more than 5000 characters", 100, 5000},
};
class PptxRetTest : public ::testing::TestWithParam<TRetDurum> {
protected:
    TGeciciOrtam Ortam;
};

TEST_P(PptxRetTest, TemizBasarisizlik)
{
    const QString dosya = Ortam.Yol(QStringLiteral("ret.pptx"));
    // Case 0 writes nothing, so the file does not exist.
    if (GetParam().hazirlik == 1)
        DosyaYaz(dosya, "this is plain text, not a package");
    if (GetParam().hazirlik == 2) {
        const QString uzun = QStringLiteral("<a:p><a:r><a:t>%1</a:t></a:r></a:p>").arg(QString(3000, QLatin1Char('x')));
        ZipYaz(dosya, {{QStringLiteral("ppt/slides/slide1.xml"), SlaytXml(Sekil(QString(), uzun))},
                       {QStringLiteral("ppt/slides/slide2.xml"), SlaytXml(Sekil(QString(), uzun))}});
    }
    TPptxBelge belge;
    belge.Sinir.GirdiEnFazlaBayt = GetParam().girdiSinir;
    belge.Sinir.ToplamEnFazlaBayt = GetParam().toplamSinir;
    belge.Sinir.GirdiEnFazlaAdet = GetParam().adetSinir;
    belge.Cikti.ParagrafEnFazla = GetParam().paragrafSinir;
    belge.Cikti.KarakterEnFazla = GetParam().karakterSinir;
    EXPECT_FALSE(belge.DosyaYukle(dosya));
    // A failed load must leave Slaytlar empty, not partly filled.
    EXPECT_TRUE(belge.Slaytlar.isEmpty());
    EXPECT_TRUE(belge.Neden.contains(QLatin1String(GetParam().neden))) << belge.Neden.toStdString();
}
INSTANTIATE_TEST_SUITE_P(, PptxRetTest, ::testing::ValuesIn(kRetDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// A package with no slide parts still loads, with no slots and an empty body.
TEST_F(PptxBelgeTest, SlaytsizPaketGecerli)
{
    const QString dosya = Ortam.Yol(QStringLiteral("bos.pptx"));
    ZipYaz(dosya, {{QStringLiteral("[Content_Types].xml"), "<Types/>"}});
    TPptxBelge belge;
    ASSERT_TRUE(belge.DosyaYukle(dosya));
    EXPECT_TRUE(belge.Slaytlar.isEmpty());
    EXPECT_EQ(HtmlGovde(belge.MetinGetir()), QString());
}

} // namespace
