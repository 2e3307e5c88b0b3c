/*
 * Checks TRtfHtml, which turns RTF bytes or an RTF file into HTML; HtmlGovde reduces that HTML to
 * its body for exact comparison. The tests cover the whole-document structure and formatting,
 * where footnotes are placed and how they are numbered, and the output limits in TCiktiSinir. They
 * also cover small control-word cases and how font sizes become px and survive BelgeAktarim
 * loading. Finally they check that bad, truncated or unclosed input is refused with THata or
 * tolerated, and never crashes.
 */
#include <shared/core/Hata.h>
#include <shared/document/BelgeAktarim.h>
#include <shared/document/HtmlYardimci.h>
#include <shared/document/StilModel.h>
#include <shared/imports/RtfHtml.h>

#include "ArsivOlustur.h"

#include <tests/support/GeciciOrtam.h>

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// The fixture provides Ortam, a temporary directory, so DosyaHtmlGetir can read a real file.
class RtfHtmlTest : public GeciciOrtamTest {};

TEST_F(RtfHtmlTest, YapiVeBicimKorunur)
{
    // Style s1 with outlinelevel0 becomes h1 and the style named heading 2 becomes h2. The
    // generator, info and pict groups leave no text. The f1 font's charset 204 decodes its hex
    // bytes as Cyrillic. The signed pair -10179 and -8704 becomes 55357 and 56832 once 65536 is
    // added, a surrogate pair that gives one emoji.
    const QByteArray rtf =
        R"({\rtf1\ansi\ansicpg1254\deff0{\fonttbl{\f0\fswiss\fcharset162 Arial;}{\f1\fcharset204 Arial Cyr;}}
{\colortbl;\red255\green0\blue0;\red0\green128\blue0;}
{\stylesheet{\ql Normal;}{\s1\ql\outlinelevel0 heading 1;}{\s2 heading 2;}{\*\cs10 Default Paragraph Font;}}
{\*\generator Yazici 1.0;}{\info{\title Gizli Baslik}{\author X}}
\pard\plain\s1\outlinelevel0\qc\b Ba\'fel\'fdk\par
\pard\plain\s2 Alt\par
\pard\plain {\b kal\'fdn} ve {\i e\'f0ik} ve {\ul alt} {\cf1 k\'fdrm\'fdz\u305?} {\fs36 b\'fcy\'fck}\line ikinci satir R&D <x>\par
\pard\plain\qr {\f1 \'c0\'c1}{\pict\pngblip 89504e47}\par
\pard\plain\par
\pard\plain \u-10179?\u-8704?\par
})";
    const QString dosya = DosyaYaz(Ortam.Yol(QStringLiteral("senaryo.rtf")), rtf);
    // Every block ends with CRLF, and an empty paragraph becomes <p><br></p>. The text's & and <
    // are escaped, and fs36 (18 pt) gives 18*96/72 = 24px.
    EXPECT_EQ(
        HtmlGovde(TRtfHtml::DosyaHtmlGetir(dosya)),
        QStringLiteral("<h1 style=\"text-align:center;\"><b>Başlık</b></h1>\r\n"
                       "<h2>Alt</h2>\r\n"
                       "<p><b>kalın</b> ve <i>eğik</i> ve <u>alt</u> <span style=\"color:#ff0000;\">kırmızı</span> "
                       "<span style=\"font-size:24px;\">büyük</span><br>ikinci satir R&amp;D &lt;x&gt;</p>\r\n"
                       "<p style=\"text-align:right;\">АБ</p>\r\n"
                       "<p><br></p>\r\n"
                       "<p>\U0001F600</p>\r\n"));
}

TEST_F(RtfHtmlTest, DipnotlarHaberSonundaListeIsaretleriKalir)
{
    // Each chftn becomes <sup>n</sup>, numbered 1, 2 across the whole document. The footnote
    // bodies are held back and written just before the next heading, or at the end of the
    // document. Each listtext group keeps its marker, and its tab becomes a space.
    const QByteArray rtf =
        R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0 Times;}{\f3\froman\fcharset2 Symbol;}})"
        R"({\stylesheet{\s1\outlinelevel0 heading 1;}{\s16 footnote text;}})"
        R"(\pard\plain\s1\outlinelevel0 Bridge\par)"
        R"(\pard\plain The council met{\cs15\super\chftn}{\footnote \pard\plain \s16 {\cs15\super\chftn} Source: )"
        R"(the council.\par Second line.} on Tuesday.\par)"
        R"({\listtext\pard\plain\f3 \'b7\tab}\pard\plain\ls1 North bank\par)"
        R"({\listtext\pard\plain 1.\tab}\pard\plain\ls2 Costs\par)"
        R"(\pard\plain\s1\outlinelevel0 Weather\par)"
        R"(\pard\plain Rain{\super\chftn}{\footnote {\super\chftn} Figures.}\par})";
    EXPECT_EQ(HtmlGovde(TRtfHtml::HtmlGetir(rtf)), QStringLiteral("<h1>Bridge</h1>\r\n"
                                                                  "<p>The council met<sup>1</sup> on Tuesday.</p>\r\n"
                                                                  "<p>\u2022 North bank</p>\r\n"
                                                                  "<p>1. Costs</p>\r\n"
                                                                  "<p><sup>1</sup> Source: the council.</p>\r\n"
                                                                  "<p>Second line.</p>\r\n"
                                                                  "<h1>Weather</h1>\r\n"
                                                                  "<p>Rain<sup>2</sup></p>\r\n"
                                                                  "<p><sup>2</sup> Figures.</p>\r\n"));
}

// What a conversion may give is capped whatever the file's size.
struct TCiktiDurum {
    const char* ad;
    QByteArray rtf;
    const char* neden; // empty: converts
};
// Ten "a\par" reach the paragraph cap exactly, and eleven exceed it. The footnote case has only 4
// body paragraphs, but each footnote adds 2 more ("n" and "m"), so the total is 4 + 8 = 12 > 10.
// This shows that footnote paragraphs count toward the cap. In the same way, 100 x's are allowed
// and 101 are not.
const TCiktiDurum kCiktiDurumlar[] = {
    {"ParagrafSinirda", "{\\rtf1 " + QByteArray("a\\par ").repeated(10) + "}", ""},
    {"ParagrafFazla", "{\\rtf1 " + QByteArray("a\\par ").repeated(11) + "}", "more than 10 paragraphs"},
    {"DipnotParagraflariSayilir", "{\\rtf1 " + QByteArray("a{\\footnote n\\par m}\\par ").repeated(4) + "}",
     "more than 10 paragraphs"},
    {"KarakterSinirda", "{\\rtf1 " + QByteArray(100, 'x') + "}", ""},
    {"KarakterFazla", "{\\rtf1 " + QByteArray(101, 'x') + "}", "more than 100 characters"},
};
class RtfCiktiTest : public ::testing::TestWithParam<TCiktiDurum> {};

TEST_P(RtfCiktiTest, SinirAsilincaReddedilir)
{
    // Small caps keep the inputs short; the same checks apply whatever the size of the source.
    TCiktiSinir sinir;
    sinir.ParagrafEnFazla = 10;
    sinir.KarakterEnFazla = 100;
    // An empty neden marks a case that must convert; any other value must appear in the thrown
    // reason.
    if (QByteArray(GetParam().neden).isEmpty()) {
        EXPECT_NO_THROW(TRtfHtml::HtmlGetir(GetParam().rtf, sinir));
        return;
    }
    try {
        TRtfHtml::HtmlGetir(GetParam().rtf, sinir);
        ADD_FAILURE() << "converted";
    } catch (const THata& h) {
        // The reason is matched by substring, so the surrounding wording of the message may
        // change.
        EXPECT_TRUE(h.Neden().contains(QLatin1String(GetParam().neden))) << h.Neden().toStdString();
    }
}
// Each case is named by its ad field, so a failure names the case.
INSTANTIATE_TEST_SUITE_P(, RtfCiktiTest, ::testing::ValuesIn(kCiktiDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TParcaDurum {
    const char* ad;
    const char* rtf;
    const char* govde;
};
const TParcaDurum kParcaDurumlar[] = {
    {"UnicodeSonrasiAtlama", R"({\rtf1\uc2\u351??x})", "<p>şx</p>\r\n"},
    {"OnaltiliBaytBirSayilir", R"({\rtf1\u351\'3fy})", "<p>şy</p>\r\n"},
    {"GrupSonuAtlamayiBitirir", R"({\rtf1\uc2 {\u351?}z})", "<p>şz</p>\r\n"},
    {"KontrolSembolleri", R"({\rtf1 a\~b\{c\}\\d})", "<p>a\u00A0b{c}\\d</p>\r\n"},
    {"IkiYanaHizali", R"({\rtf1\qj x\par})", "<p style=\"text-align:justify;\">x</p>\r\n"},
    {"AnahatDuzeyiIki", R"({\rtf1\outlinelevel1 x\par})", "<h2>x</h2>\r\n"},
    {"StilAdiTitle", R"({\rtf1{\stylesheet{\s3 Title;}}\s3 x\par})", "<h1>x</h1>\r\n"},
    {"PardBaslikSifirlar", R"({\rtf1\outlinelevel0 a\par\pard b\par})", "<h1>a</h1>\r\n<p>b</p>\r\n"},
    {"BinAtlanir", "{\\rtf1 a\\bin3 {}\\b}", "<p>ab</p>\r\n"},
    {"GizliMetin", R"({\rtf1 a{\v gizli}b})", "<p>ab</p>\r\n"},
    {"AyniBicimBirlesir", R"({\rtf1 {\b a}{\b b}})", "<p><b>ab</b></p>\r\n"},
    {"MacKodSayfasi", R"({\rtf1\mac \'8a})", "<p>ä</p>\r\n"},
    {"AlanSonucuKalir", R"({\rtf1 {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt bag}}})", "<p>bag</p>\r\n"},
    {"RenkVeBoyutBirArada", R"({\rtf1{\colortbl;\red0\green0\blue255;}\cf1\fs25 m})",
     "<p><span style=\"color:#0000ff; font-size:17px;\">m</span></p>\r\n"},
    // A character set is a byte: any other number leaves the document's code page (1254: 0xFD is dotless i).
    {"KarakterKumesiEnKucuk", R"({\rtf1\ansicpg1254{\fonttbl{\f0\fcharset-2147483648 A;}}\f0 \'fd})",
     "<p>\u0131</p>\r\n"},
    {"KarakterKumesiEnBuyuk", R"({\rtf1\ansicpg1254{\fonttbl{\f0\fcharset2147483647 A;}}\f0 \'fd})",
     "<p>\u0131</p>\r\n"},
    {"KarakterKumesiBaytDisi", R"({\rtf1\ansicpg1254{\fonttbl{\f0\fcharset256 A;}}\f0 \'fd})", "<p>\u0131</p>\r\n"},
    {"TabloHucreleri", R"({\rtf1\intbl a\cell b\cell\row c\par})", "<p>a</p>\r\n<p>b</p>\r\n<p>c</p>\r\n"},
};
// A field keeps only its fldrslt text. Hidden \v text is dropped, and adjacent runs with the same
// format merge into one b element. fs25 is 12.5 pt, which is 16.67px and rounds to 17. Table cells
// and rows each become their own paragraph.
class RtfParcaTest : public ::testing::TestWithParam<TParcaDurum> {};

TEST_P(RtfParcaTest, Govde)
{
    // Only the body is compared, so anything outside the body cannot affect these cases.
    EXPECT_EQ(HtmlGovde(TRtfHtml::HtmlGetir(QByteArray(GetParam().rtf))), QString::fromUtf8(GetParam().govde));
}
INSTANTIATE_TEST_SUITE_P(, RtfParcaTest, ::testing::ValuesIn(kParcaDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TBoyutDurum {
    const char* ad;
    const char* rtf;
    int px;
};
// Sizes come in half points and go into the script as whole px (96 per inch), so the print clean-up
// removes them and the script's look treats them like any other size.
const TBoyutDurum kBoyutDurumlar[] = {
    {"OnIkiPunto", R"({\rtf1\fs24 m})", 16},      {"OnBucukPunto", R"({\rtf1\fs21 m})", 14},
    {"OnIkiBucukPunto", R"({\rtf1\fs25 m})", 17}, {"KucukPunto", R"({\rtf1\fs9 m})", 6},
    {"BuyukPunto", R"({\rtf1\fs144 m})", 96},
};
// fs values are half points, so px = fs/2*96/72. For example, fs21 is 10.5 pt, which gives exactly
// 14, and fs9 gives 6. fs144 is 72 pt, a full inch, which gives 96.
class RtfBoyutTest : public ::testing::TestWithParam<TBoyutDurum> {};

TEST_P(RtfBoyutTest, PikselOlur)
{
    const QString html = TRtfHtml::HtmlGetir(QByteArray(GetParam().rtf));
    // The size must appear as a whole px value; after that, HtmlFontBoyutTemizle must be able to
    // remove every font-size from the same HTML.
    EXPECT_TRUE(html.contains(QStringLiteral("font-size:%1px;").arg(GetParam().px))) << html.toStdString();
    EXPECT_FALSE(HtmlYardimci::HtmlFontBoyutTemizle(html).contains(QLatin1String("font-size"))) << html.toStdString();
    QTextDocument belge;
    BelgeAktarim::Yukle(&belge, html, TStilModel());
    // belge.begin() is the first block, and its first fragment must be the single "m" run that
    // carries the size.
    const QTextFragment parca = belge.begin().begin().fragment();
    ASSERT_EQ(parca.text(), QStringLiteral("m"));
    // The size must reach the loaded document as a pixel size equal to the px value in the HTML.
    EXPECT_EQ(parca.charFormat().intProperty(QTextFormat::FontPixelSize), GetParam().px);
}
INSTANTIATE_TEST_SUITE_P(, RtfBoyutTest, ::testing::ValuesIn(kBoyutDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(RtfHtmlTest, BasarisizlikBildirilir)
{
    // Input that is not RTF and empty input are both refused with THata instead of producing empty
    // HTML.
    EXPECT_THROW(TRtfHtml::HtmlGetir("plain text, no rich text"), THata);
    EXPECT_THROW(TRtfHtml::HtmlGetir(QByteArray()), THata);
    // Opening ten more groups than EnDerinGrup allows must be refused, not followed.
    EXPECT_THROW(TRtfHtml::HtmlGetir("{\\rtf1 " + QByteArray(TRtfHtml::EnDerinGrup + 10, '{')), THata);
    // A missing file is reported as THata by DosyaHtmlGetir.
    EXPECT_THROW(TRtfHtml::DosyaHtmlGetir(Ortam.Yol(QStringLiteral("yok.rtf"))), THata);
}

// A cut-off file must never crash or hang the reader: every prefix converts or is refused.
TEST_F(RtfHtmlTest, KesikDosyaGuvenli)
{
    const QByteArray rtf =
        R"({\rtf1\ansi\ansicpg1254{\fonttbl{\f0\fcharset162 A;}}{\colortbl;\red1\green2\blue3;})"
        R"({\stylesheet{\s1 heading 1;}}\s1 Ba\'fe\par\uc2\u351??{\cf1\fs30 x\bin4 ab}{\*\x y}\line z\par})";
    // Every prefix is tried, from the empty one to the whole input. THata is the only outcome
    // accepted besides success, so any other exception, crash or hang fails the test.
    for (qsizetype n = 0; n <= rtf.size(); ++n) {
        try {
            TRtfHtml::HtmlGetir(rtf.left(n));
        } catch (const THata&) {
        }
    }
    // The untruncated input must still convert, with the s1 heading first; this proves that the
    // prefixes above were not all refused for some unrelated reason.
    EXPECT_TRUE(HtmlGovde(TRtfHtml::HtmlGetir(rtf)).startsWith(QStringLiteral("<h1>Baş</h1>\r\n")));
}

TEST_F(RtfHtmlTest, KapanmayanGrupTolereEdilir)
{
    // A group that never closes still keeps its text and its bold, because the end of input closes
    // every open group.
    EXPECT_EQ(HtmlGovde(TRtfHtml::HtmlGetir("{\\rtf1 {\\b yarim")), QStringLiteral("<p><b>yarim</b></p>\r\n"));
}

} // namespace
