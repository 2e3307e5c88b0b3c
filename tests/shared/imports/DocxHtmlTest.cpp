/*
 * Tests the DOCX-to-HTML conversion of TDocxHtml::DosyaHtmlGetir against packages built in the
 * temporary folder. Helpers wrap a body in a WordprocessingML document and zip it with optional
 * styles, numbering and footnote parts. Most tests compare the HTML body, with the page frame
 * removed, to one exact expected string. Parameterized suites then check the caps on output
 * paragraphs and characters. They also check the reasons raised for missing, non-ZIP, malformed,
 * oversized, too deeply nested and entity-declaring packages.
 */
#include <shared/core/Hata.h>
#include <shared/imports/DocxHtml.h>

#include "ArsivOlustur.h"

#include <tests/support/GeciciOrtam.h>

#include <gtest/gtest.h>

namespace {

// Gives the text of word/document.xml: the XML declaration, CRLF, an optional prolog such as a
// DOCTYPE, and then the body inside w:document and w:body. A w:sectPr closes the body, and the
// expected outputs show that it adds nothing to the HTML.
QByteArray Belge(const QString& govde, const QByteArray& onsoz = {})
{
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "\r\n" + onsoz +
           R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
           R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><w:body>)" +
           govde.toUtf8() + R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr></w:body></w:document>)";
}

// Balk1 is named heading 1. Balk2 gets its level only from outlineLvl 1. Ozel inherits from Balk1
// through basedOn, so it is expected to come out as h1 as well.
const QByteArray kStiller = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>
<w:style w:type="paragraph" w:styleId="Balk1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/></w:style>
<w:style w:type="paragraph" w:styleId="Balk2"><w:name w:val="heading 2"/><w:pPr><w:outlineLvl w:val="1"/></w:pPr></w:style>
<w:style w:type="paragraph" w:styleId="Ozel"><w:name w:val="My Heading"/><w:basedOn w:val="Balk1"/></w:style>
</w:styles>)";

class DocxHtmlTest : public GeciciOrtamTest {
protected:
    // Writes belge.docx with a placeholder content types entry and the document, adding kStiller
    // unless stiller is false. ZipYaz truncates, so each call replaces the previous file.
    QString Paket(const QByteArray& belge, bool stiller = true)
    {
        const QString dosya = Ortam.Yol(QStringLiteral("belge.docx"));
        QList<QPair<QString, QByteArray>> girdiler = {{QStringLiteral("[Content_Types].xml"), "<Types/>"},
                                                      {QStringLiteral("word/document.xml"), belge}};
        if (stiller)
            girdiler.append({QStringLiteral("word/styles.xml"), kStiller});
        ZipYaz(dosya, girdiler);
        return dosya;
    }
};

TEST_F(DocxHtmlTest, YapiVeBicimKorunur)
{
    // Covers headings with alignment, run formatting, escaped text, an empty paragraph, a table
    // cell with a hyperlink, tracked changes, hidden text, a field code and explicit plain
    // settings.
    const QString govde = QStringLiteral(
        R"(<w:p><w:pPr><w:pStyle w:val="Balk1"/><w:jc w:val="center"/></w:pPr><w:r><w:t>Açılış Haberi</w:t></w:r></w:p>)"
        R"(<w:p><w:pPr><w:pStyle w:val="Balk2"/></w:pPr><w:r><w:t>Alt</w:t></w:r></w:p>)"
        R"(<w:p><w:pPr><w:pStyle w:val="Ozel"/></w:pPr><w:r><w:t>Miras</w:t></w:r></w:p>)"
        R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>kalın</w:t></w:r><w:r><w:t xml:space="preserve"> ve </w:t></w:r>)"
        R"(<w:r><w:rPr><w:i w:val="1"/><w:b w:val="false"/></w:rPr><w:t>eğik</w:t></w:r><w:r><w:t xml:space="preserve"> </w:t></w:r>)"
        R"(<w:r><w:rPr><w:u w:val="single"/><w:color w:val="FF0000"/><w:sz w:val="28"/></w:rPr><w:t>şğü</w:t></w:r>)"
        R"(<w:r><w:br/><w:t>R&amp;D &lt;x&gt;</w:t><w:tab/><w:t>son</w:t></w:r></w:p>)"
        R"(<w:p/>)"
        R"(<w:tbl><w:tr><w:tc><w:p><w:pPr><w:jc w:val="right"/></w:pPr><w:hyperlink r:id="rId1"><w:r><w:t>hücre</w:t></w:r></w:hyperlink></w:p></w:tc></w:tr></w:tbl>)"
        R"(<w:p><w:r><w:t>a</w:t></w:r><w:del><w:r><w:delText>silinen</w:delText></w:r></w:del><w:ins><w:r><w:t>b</w:t></w:r></w:ins>)"
        R"(<w:r><w:rPr><w:vanish/></w:rPr><w:t>gizli</w:t></w:r><w:r><w:fldChar w:fldCharType="begin"/></w:r>)"
        R"(<w:r><w:instrText>PAGE</w:instrText></w:r><w:r><w:t>c</w:t></w:r></w:p>)"
        R"(<w:p><w:r><w:rPr><w:color w:val="auto"/><w:u w:val="none"/></w:rPr><w:t>düz</w:t></w:r></w:p>)");
    // w:b val false cancels bold, so eğik is only italic. w:sz counts half-points, so 28 is 14pt,
    // expected as font-size 19px. w:tab becomes a space. The empty paragraph becomes <p><br></p>.
    // The hyperlink keeps only its text. Deleted text, vanished text and the field instruction are
    // dropped while inserted text stays, giving abc. Color auto and u none give plain düz.
    EXPECT_EQ(
        HtmlGovde(TDocxHtml::DosyaHtmlGetir(Paket(Belge(govde)))),
        QStringLiteral("<h1 style=\"text-align:center;\">Açılış Haberi</h1>\r\n"
                       "<h2>Alt</h2>\r\n"
                       "<h1>Miras</h1>\r\n"
                       "<p><b>kalın</b> ve <i>eğik</i> <span style=\"color:#ff0000; font-size:19px;\"><u>şğü</u></span>"
                       "<br>R&amp;D &lt;x&gt; son</p>\r\n"
                       "<p><br></p>\r\n"
                       "<p style=\"text-align:right;\">hücre</p>\r\n"
                       "<p>abc</p>\r\n"
                       "<p>düz</p>\r\n"));
}

// Without a styles part, the style ids Heading1 and Title are still expected as h1. An outlineLvl
// of 2 set directly on the paragraph gives h3, since levels count from zero.
TEST_F(DocxHtmlTest, StilParcasiOlmadanYerlesikAdlar)
{
    const QString govde =
        QStringLiteral(R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr><w:r><w:t>Bir</w:t></w:r></w:p>)"
                       R"(<w:p><w:pPr><w:pStyle w:val="Title"/></w:pPr><w:r><w:t>Iki</w:t></w:r></w:p>)"
                       R"(<w:p><w:pPr><w:outlineLvl w:val="2"/></w:pPr><w:r><w:t>Uc</w:t></w:r></w:p>)");
    EXPECT_EQ(HtmlGovde(TDocxHtml::DosyaHtmlGetir(Paket(Belge(govde), false))),
              QStringLiteral("<h1>Bir</h1>\r\n<h1>Iki</h1>\r\n<h3>Uc</h3>\r\n"));
}

// Uses the Strict namespace and no XML declaration; w:b must still be recognised as bold.
TEST_F(DocxHtmlTest, KatiAdAlani)
{
    const QByteArray belge = R"(<w:document xmlns:w="http://purl.oclc.org/ooxml/wordprocessingml/main"><w:body>)"
                             R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>k</w:t></w:r></w:p></w:body></w:document>)";
    EXPECT_EQ(HtmlGovde(TDocxHtml::DosyaHtmlGetir(Paket(belge, false))), QStringLiteral("<p><b>k</b></p>\r\n"));
}

// numId 1 is decimal with a lowerLetter second level using the pattern %1.%2). numId 2 is bullets,
// and its second level has suff nothing. numId 3 is upper Roman starting at 3.
const QByteArray kNumaralar = R"xml(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:abstractNum w:abstractNumId="0">
<w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/></w:lvl>
<w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="lowerLetter"/><w:lvlText w:val="%1.%2)"/></w:lvl>
</w:abstractNum>
<w:abstractNum w:abstractNumId="1">
<w:lvl w:ilvl="0"><w:numFmt w:val="bullet"/><w:lvlText w:val="&#xF0B7;"/></w:lvl>
<w:lvl w:ilvl="1"><w:numFmt w:val="bullet"/><w:lvlText w:val="o"/><w:suff w:val="nothing"/></w:lvl>
</w:abstractNum>
<w:abstractNum w:abstractNumId="2">
<w:lvl w:ilvl="0"><w:start w:val="3"/><w:numFmt w:val="upperRoman"/><w:lvlText w:val="%1."/></w:lvl>
</w:abstractNum>
<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>
<w:num w:numId="2"><w:abstractNumId w:val="1"/></w:num>
<w:num w:numId="3"><w:abstractNumId w:val="2"/></w:num>
</w:numbering>)xml";

// Ids -1 and 0 are separator notes that no reference uses. Note 1 has two paragraphs and a heading
// style, which is expected not to make it a heading. Note 3 is referenced with a custom mark.
const QByteArray kDipnotlar = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:footnotes xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:footnote w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>
<w:footnote w:type="continuationSeparator" w:id="0"><w:p><w:r><w:continuationSeparator/></w:r></w:p></w:footnote>
<w:footnote w:id="1"><w:p><w:pPr><w:pStyle w:val="Balk1"/></w:pPr><w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr><w:footnoteRef/></w:r>
<w:r><w:t xml:space="preserve"> Source: the council.</w:t></w:r></w:p>
<w:p><w:r><w:t>Second line of the note.</w:t></w:r></w:p></w:footnote>
<w:footnote w:id="2"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t xml:space="preserve"> Figures from May.</w:t></w:r></w:p></w:footnote>
<w:footnote w:id="3"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t xml:space="preserve"> Own mark.</w:t></w:r></w:p></w:footnote>
</w:footnotes>)";

// arg fills %1 with the level, %2 with numId and %3 with the text, so the order of the arg calls
// must match the placeholders.
QString Liste(int numId, int duzey, const QString& metin)
{
    return QStringLiteral(R"(<w:p><w:pPr><w:numPr><w:ilvl w:val="%1"/><w:numId w:val="%2"/></w:numPr></w:pPr>)"
                          R"(<w:r><w:t>%3</w:t></w:r></w:p>)")
        .arg(duzey)
        .arg(numId)
        .arg(metin);
}

// A run holding only a footnote reference with the given id, styled like the references that real
// documents carry.
QString Dipnot(int id)
{
    return QStringLiteral(R"(<w:r><w:rPr><w:rStyle w:val="FootnoteReference"/></w:rPr>)"
                          R"(<w:footnoteReference w:id="%1"/></w:r>)")
        .arg(id);
}

TEST_F(DocxHtmlTest, DipnotlarHaberSonundaListeIsaretleriKalir)
{
    // Numbering traced: Costs is 1., Steel and Labour continue level 1 as 1.a) and 1.b), and Dates
    // returns to level 0 as 2. numId 2 puts a space after its bullet, but Path follows o directly
    // because of suff nothing. numId 3 starts at 3, shown as III.
    const QString govde =
        QStringLiteral(R"(<w:p><w:pPr><w:pStyle w:val="Balk1"/></w:pPr><w:r><w:t>Bridge</w:t></w:r></w:p>)"
                       R"(<w:p><w:r><w:t>The council met</w:t></w:r>)") +
        Dipnot(1) + QStringLiteral(R"(<w:r><w:t xml:space="preserve"> on Tuesday.</w:t></w:r></w:p>)") +
        Liste(1, 0, QStringLiteral("Costs")) + Liste(1, 1, QStringLiteral("Steel")) +
        Liste(1, 1, QStringLiteral("Labour")) + Liste(1, 0, QStringLiteral("Dates")) +
        Liste(2, 0, QStringLiteral("North bank")) + Liste(2, 1, QStringLiteral("Path")) +
        Liste(3, 0, QStringLiteral("Third")) +
        QStringLiteral(R"(<w:p><w:pPr><w:pStyle w:val="Balk1"/></w:pPr><w:r><w:t>Weather</w:t></w:r></w:p>)"
                       R"(<w:p><w:r><w:t>Rain</w:t></w:r>)") +
        Dipnot(2) +
        QStringLiteral(R"(<w:r><w:footnoteReference w:customMarkFollows="1" w:id="3"/><w:t>*</w:t></w:r></w:p>)");
    // All four parts are written so that styles, numbering and footnotes can all be resolved.
    const QString dosya = Ortam.Yol(QStringLiteral("bulten.docx"));
    ZipYaz(dosya, {{QStringLiteral("word/document.xml"), Belge(govde)},
                   {QStringLiteral("word/styles.xml"), kStiller},
                   {QStringLiteral("word/numbering.xml"), kNumaralar},
                   {QStringLiteral("word/footnotes.xml"), kDipnotlar}});
    // Each footnote's paragraphs are expected after the referencing text and before the next h1,
    // so note 1 comes before Weather and note 2 comes at the end. Note 3, with customMarkFollows,
    // keeps the document's own * in the text and has no number before its note text.
    EXPECT_EQ(HtmlGovde(TDocxHtml::DosyaHtmlGetir(dosya)),
              QStringLiteral("<h1>Bridge</h1>\r\n"
                             "<p>The council met<sup>1</sup> on Tuesday.</p>\r\n"
                             "<p>1. Costs</p>\r\n"
                             "<p>1.a) Steel</p>\r\n"
                             "<p>1.b) Labour</p>\r\n"
                             "<p>2. Dates</p>\r\n"
                             "<p>\u2022 North bank</p>\r\n"
                             "<p>oPath</p>\r\n"
                             "<p>III. Third</p>\r\n"
                             "<p><sup>1</sup> Source: the council.</p>\r\n"
                             "<p>Second line of the note.</p>\r\n"
                             "<h1>Weather</h1>\r\n"
                             "<p>Rain<sup>2</sup>*</p>\r\n"
                             "<p><sup>2</sup> Figures from May.</p>\r\n"
                             "<p> Own mark.</p>\r\n"));
}

// bidi set on the paragraph or inherited from its style gives dir=rtl, and bidi val 0 turns it off
// again.
TEST_F(DocxHtmlTest, SagdanSolaParagraflar)
{
    const QByteArray stiller = R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
                               R"(<w:style w:type="paragraph" w:styleId="Arapca"><w:pPr><w:bidi/></w:pPr></w:style>)"
                               R"(</w:styles>)";
    const QString govde = QStringLiteral(
        R"(<w:p><w:pPr><w:bidi/></w:pPr><w:r><w:t>שלום</w:t></w:r></w:p>)"
        R"(<w:p><w:pPr><w:pStyle w:val="Arapca"/></w:pPr><w:r><w:t>مرحبا</w:t></w:r></w:p>)"
        R"(<w:p><w:pPr><w:pStyle w:val="Arapca"/><w:bidi w:val="0"/></w:pPr><w:r><w:t>ltr</w:t></w:r></w:p>)"
        R"(<w:p><w:pPr><w:bidi/><w:jc w:val="left"/></w:pPr><w:r><w:t>بداية</w:t></w:r></w:p>)"
        R"(<w:p><w:pPr><w:bidi/><w:jc w:val="end"/></w:pPr><w:r><w:t>نهاية</w:t></w:r></w:p>)"
        R"(<w:p><w:pPr><w:bidi/><w:jc w:val="center"/></w:pPr><w:r><w:t>وسط</w:t></w:r></w:p>)");
    const QString dosya = Ortam.Yol(QStringLiteral("rtl.docx"));
    ZipYaz(dosya, {{QStringLiteral("word/document.xml"), Belge(govde)}, {QStringLiteral("word/styles.xml"), stiller}});
    // In an rtl paragraph jc left is expected as text-align:right and jc end as text-align:left,
    // while center stays center.
    EXPECT_EQ(HtmlGovde(TDocxHtml::DosyaHtmlGetir(dosya)),
              QStringLiteral("<p dir=\"rtl\">שלום</p>\r\n"
                             "<p dir=\"rtl\">مرحبا</p>\r\n"
                             "<p>ltr</p>\r\n"
                             "<p dir=\"rtl\" style=\"text-align:right;\">بداية</p>\r\n"
                             "<p dir=\"rtl\" style=\"text-align:left;\">نهاية</p>\r\n"
                             "<p dir=\"rtl\" style=\"text-align:center;\">وسط</p>\r\n"));
}

// What a conversion may give is capped whatever the package's size: paragraphs of the body and of its
// footnotes, and characters.
struct TCiktiDurum {
    const char* ad;
    int paragraf;      // short body paragraphs
    int uzunluk;       // characters of one more paragraph
    bool dipnot;       // each short paragraph also has a footnote of one paragraph
    const char* neden; // empty: opens
};
// With caps of 100 paragraphs and 1000 characters, 100 paragraphs open and 101 fail. 60 paragraphs
// that each have a one-paragraph footnote count as 120 and fail. One paragraph of exactly 1000 x
// opens, while 1001 fails.
const TCiktiDurum kCiktiDurumlar[] = {
    {"SinirdaAcilir", 100, 0, false, ""},
    {"ParagrafFazla", 101, 0, false, "more than 100 paragraphs"},
    {"DipnotlarSayilir", 60, 0, true, "more than 100 paragraphs"},
    {"KarakterSinirda", 0, 1000, false, ""},
    {"KarakterFazla", 0, 1001, false, "more than 1000 characters"},
};
class DocxCiktiTest : public ::testing::TestWithParam<TCiktiDurum> {
protected:
    TGeciciOrtam Ortam;
};

TEST_P(DocxCiktiTest, SinirAsilincaReddedilir)
{
    const TCiktiDurum& d = GetParam();
    QString govde;
    // Footnote i is built next to paragraph i so that it matches the reference in that paragraph;
    // the part is added to the package only when dipnot is set.
    QByteArray dipnotlar = R"(<w:footnotes xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)";
    for (int i = 1; i <= d.paragraf; ++i) {
        govde += QStringLiteral("<w:p><w:r><w:t>a</w:t></w:r>") + (d.dipnot ? Dipnot(i) : QString()) +
                 QStringLiteral("</w:p>");
        dipnotlar +=
            QStringLiteral(R"(<w:footnote w:id="%1"><w:p><w:r><w:t>n</w:t></w:r></w:p></w:footnote>)").arg(i).toUtf8();
    }
    dipnotlar += "</w:footnotes>";
    if (d.uzunluk > 0)
        govde += QStringLiteral("<w:p><w:r><w:t>%1</w:t></w:r></w:p>").arg(QString(d.uzunluk, QLatin1Char('x')));
    const QString dosya = Ortam.Yol(QStringLiteral("cikti.docx"));
    QList<QPair<QString, QByteArray>> girdiler = {{QStringLiteral("word/document.xml"), Belge(govde)}};
    if (d.dipnot)
        girdiler.append({QStringLiteral("word/footnotes.xml"), dipnotlar});
    ZipYaz(dosya, girdiler);
    // The caps are set to 100 and 1000 so that the table's counts sit right at the limits.
    TCiktiSinir sinir;
    sinir.ParagrafEnFazla = 100;
    sinir.KarakterEnFazla = 1000;
    // An empty reason means the package must convert; otherwise the thrown reason must contain the
    // table's text.
    if (QByteArray(d.neden).isEmpty()) {
        EXPECT_NO_THROW(TDocxHtml::DosyaHtmlGetir(dosya, {}, sinir));
        return;
    }
    // Another exception type escapes the catch and fails the test, while no exception at all is
    // reported as opened.
    try {
        TDocxHtml::DosyaHtmlGetir(dosya, {}, sinir);
        ADD_FAILURE() << "opened";
    } catch (const THata& h) {
        EXPECT_TRUE(h.Neden().contains(QLatin1String(d.neden))) << h.Neden().toStdString();
    }
}
INSTANTIATE_TEST_SUITE_P(, DocxCiktiTest, ::testing::ValuesIn(kCiktiDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TRetDurum {
    const char* ad;
    int hazirlik; // 0 missing, 1 not a ZIP, 2 no main part, 3 malformed, 4 document type declaration, 5 over the cap,
                  // 6 nested deeper than the parser goes, 7 a malformed footnote part
    const char* neden;
};
// Every reason except the size and depth cases is reported as damaged, including the part that
// declares a document type.
const TRetDurum kRetDurumlar[] = {
    {"DosyaYok", 0, "damaged"},         {"ZipDegil", 1, "damaged"},       {"AnaParcaYok", 2, "damaged"},
    {"BozukXml", 3, "damaged"},         {"DisVarlik", 4, "damaged"},      {"SiniriAsar", 5, "too large"},
    {"CokDerin", 6, "nested too deep"}, {"BozukDipnotlar", 7, "damaged"},
};
class DocxRetTest : public ::testing::TestWithParam<TRetDurum> {
protected:
    TGeciciOrtam Ortam;
};

TEST_P(DocxRetTest, HataBildirir)
{
    const QString dosya = Ortam.Yol(QStringLiteral("ret.docx"));
    const QString paragraf = QStringLiteral("<w:p><w:r><w:t>&sir;</w:t></w:r></w:p>");
    // Gives case 4 a real local file for its entity to name.
    const QString gizli = DosyaYaz(Ortam.Yol(QStringLiteral("gizli.txt")), "GIZLI");
    TArsivSinir sinir;
    switch (GetParam().hazirlik) {
    case 1:
        DosyaYaz(dosya, "PK but not really");
        break;
    case 2:
        ZipYaz(dosya, {{QStringLiteral("word/styles.xml"), kStiller}});
        break;
    case 3:
        // The document has unclosed elements, so it is not well-formed.
        ZipYaz(dosya, {{QStringLiteral("word/document.xml"), "<w:document><w:body>"}});
        break;
    case 4:
        ZipYaz(dosya,
               {{QStringLiteral("word/document.xml"),
                 Belge(paragraf, "<!DOCTYPE w:document [<!ENTITY sir SYSTEM \"file://" + gizli.toUtf8() + "\">]>")}});
        break;
    case 5:
        // 5000 spaces put the document part well past the 1000-byte cap set below.
        ZipYaz(dosya, {{QStringLiteral("word/document.xml"), Belge(QString(5000, QLatin1Char(' ')))}});
        sinir.GirdiEnFazlaBayt = 1000;
        break;
    case 6:
        // 300 nested empty tables go deeper than the parser allows.
        ZipYaz(dosya, {{QStringLiteral("word/document.xml"),
                        Belge(QStringLiteral("<w:tbl>").repeated(300) + QStringLiteral("</w:tbl>").repeated(300))}});
        break;
    case 7:
        // The footnote part has unclosed elements.
        ZipYaz(dosya, {{QStringLiteral("word/document.xml"), Belge(paragraf)},
                       {QStringLiteral("word/footnotes.xml"), "<w:footnotes><w:footnote>"}});
        break;
    // Case 0 lands here and writes nothing, so ret.docx does not exist.
    default:
        break;
    }
    try {
        // Archive limits are the second argument, so only case 5 changes them; the other cases use
        // TArsivSinir's defaults.
        TDocxHtml::DosyaHtmlGetir(dosya, sinir);
        ADD_FAILURE() << "opened";
    } catch (const THata& h) {
        EXPECT_TRUE(h.Neden().contains(QLatin1String(GetParam().neden))) << h.Neden().toStdString();
        // For the depth case the message must come from the nesting check, not from a generic XML
        // parse error.
        if (GetParam().hazirlik == 6) {
            EXPECT_FALSE(h.Mesaj().contains(QLatin1String("well-formed"))) << h.Mesaj().toStdString();
        }
    }
}
INSTANTIATE_TEST_SUITE_P(, DocxRetTest, ::testing::ValuesIn(kRetDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace
