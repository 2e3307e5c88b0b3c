/*
 * Tests EditorStil, which builds a CSS sheet from TEditorStilParametre, and TStilModel, which
 * reads a sheet into computed styles. Two parameter sets are compared with golden sheets character
 * for character. Boundary cases of heading ratio, font size and line spacing then check single
 * lines of the result. Other tests read a foreign sheet, apply a sheet to a TBellekEditor document
 * and check its formats, content and undo history, and read the parameters from a TAyar.
 */
#include "QStringYaz.h"

#include <shared/document/BelgeAktarim.h>
#include <shared/document/BelgeOzellik.h>
#include <shared/document/BellekEditor.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/EditorStil.h>

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Editor parameters: black page and white text. FontBoyut 0 leaves DefaultFontSize 60 in effect,
// and a heading ratio of 39 falls outside the accepted range, so h1 comes out at 100%.
TEditorStilParametre EditorParametre()
{
    TEditorStilParametre p;
    p.SayfaZemin = 0xFF000000;
    p.SayfaYazi = 0xFFFFFFFF;
    p.Font = QString();
    p.FontBoyut = 0;
    p.DefaultFontSize = 60;
    p.BaslikOran = 39;
    p.SatirAralik = QStringLiteral("1.0");
    p.BaslikRenkOto = true;
    p.ParaBosluk = QStringLiteral("0.1");
    return p;
}

// Engine parameters with many options on: RTL, margins, uppercase, bold, centred text, word
// breaking, fixed heading colours, the presenter and comment separators.
TEditorStilParametre EngineParametre()
{
    TEditorStilParametre p;
    p.SayfaZemin = 0x80FFFFFF; // alpha is dropped
    p.SayfaYazi = 0xFF000000;
    p.Font = QStringLiteral("Liberation Sans");
    p.Kalin = true;
    p.FontBoyut = 72;
    p.BaslikOran = 120;
    p.Hiza = QStringLiteral("center");
    p.SatirAralik = QStringLiteral("1.5");
    p.BuyukHarf = true;
    p.Marjin = true;
    p.DefaultMarjin = 40;
    p.KelimeBol = true;
    p.CCRenkli = true;
    p.BaslikRenkOto = false;
    p.BaslikRenk = 0xFF112233;
    p.BaslikRenk2 = 0xFFAABBCC;
    p.HaberciGoster = true;
    p.Engine = true;
    p.RtlAktif = true;
    p.ParaBosluk = QStringLiteral("0.25");
    p.YorumAyiraclar = true;
    p.YorumAyiracRenkA = 0xFF102030;
    p.YorumAyiracRenkB = 0xFFFFEE00;
    return p;
}

// The exact sheet for EditorParametre, CR LF line ends included. Any change in spacing or rule
// order fails AltinMetinler.
const char kEditorSayfa[] =
    "html {  background: #000000;} \r\n"
    "body {  background: #000000;  background-color: #000000;  color: #FFFFFF;margin-left:8px; margin-right:8px;"
    "  font-size: 60px;  font-family: Arial, Helvetica, Sans-serif; } \r\n"
    "td, th {  resize: horizontal;} \r\n"
    "hr {  border: none;  height: 50px;  color: gray;  background-color: gray; } \r\n"
    "h1 {   font-size: 100%;  background-color: #FFFFFF;   color: #000000;   padding: 20px 10px;}\r\n"
    "storyPresenter {  display: none;   background-color: red;   color: white;   padding: 20px 10px;}\r\n"
    "p { margin-top: 0.1em; margin-bottom: 0.1em;}\r\n"
    "span { display: inline-block; vertical-align: baseline; }\r\n"
    "br { display: block; margin-top: 0.1em; margin-bottom: 0.1em;}\r\n"
    "storyItem {  color: DodgerBlue; }\r\n"
    "[disabled]{ opacity:0.66; color:#808080; }\r\n"
    "hidden, .hidden {  display: none; }\r\n"
    "bookmark:after {  content:\"\\2690\";   font-weight: bold;   color: red;   background-color: black;"
    "   padding: 5px; }\r\n"
    "pagenum {   color: #666666; }\r\n";

// The exact sheet for EngineParametre. The 0x80FFFFFF page appears as #FFFFFF, the h1 text and
// band take BaslikRenk and BaslikRenk2, and [disabled] is display:none instead of faded.
const char kEngineSayfa[] =
    "html {  background: #FFFFFF;  direction: rtl; } \r\n"
    "body {  direction: rtl;   background: #FFFFFF;  background-color: #FFFFFF;  color: #000000;  line-height: 1.5;"
    "margin-left:40px; margin-right:40px;text-transform: uppercase;  font-size: 72px;  font-family: Liberation Sans; "
    "text-align:center;font-weight: bold; word-wrap: break-word;} \r\n"
    "td, th {  resize: horizontal;} \r\n"
    "hr {  border: none;  height: 50px;  color: gray;  background-color: gray; } \r\n"
    "h1 {   font-size: 120%;  background-color: #AABBCC;   color: #112233;   padding: 20px 10px;}\r\n"
    "storyPresenter {  background-color: red;   color: white;   padding: 20px 10px;}\r\n"
    "p[type=\"comment\"], comment, pi{  color: #102030;   background-color: #FFEE00; }\r\n"
    "p { margin-top: 0.25em; margin-bottom: 0.25em;  line-height: 1.5;}\r\n"
    "span { display: inline-block;  line-height: 1.5; vertical-align: baseline; }\r\n"
    "br { display: block; margin-top: 0.25em; margin-bottom: 0.25em;}\r\n"
    "storyItem {  color: DodgerBlue; }\r\n"
    "[disabled]{display: none;}\r\n"
    "hidden, .hidden {  display: none; }\r\n"
    "cc {  color: cadetblue;}\r\n"
    "bookmark:after {  content:\"\\2690\";   font-weight: bold;   color: red;   background-color: black;"
    "   padding: 5px; }\r\n"
    "pagenum {   color: #999999; }\r\n";

TEST(EditorStilMetniTest, AltinMetinler)
{
    // Both sides are compared as std::string, so a failure prints the two sheets in full.
    EXPECT_EQ(EditorStil::EditorStilMetniOlustur(EditorParametre()).toStdString(), std::string(kEditorSayfa));
    EXPECT_EQ(EditorStil::EditorStilMetniOlustur(EngineParametre()).toStdString(), std::string(kEngineSayfa));
}

// One boundary case: heading ratio, font size and line spacing go in. Out come the fragments
// expected in the h1 and body lines, and whether line-height appears.
struct TSinir {
    const char* ad;
    int oran, boyut;
    const char* satir;
    const char* h1Parca;
    const char* govdeParca;
    bool satirVar;
};
const TSinir kSinirlar[] = {
    {"Oran39", 39, 50, "", "font-size: 100%;", "font-size: 50px;", false},
    {"Oran40", 40, 50, "1.0", "font-size: 40%;", "font-size: 50px;", false},
    {"Oran120", 120, 50, "0.8", "font-size: 120%;", "font-size: 50px;", true},
    {"Oran121", 121, -3, "2.0", "font-size: 100%;", "font-size: 60px;", true},
};
class EditorStilSinirTest : public ::testing::TestWithParam<TSinir> {};
TEST_P(EditorStilSinirTest, Parcalar)
{
    // Ratios from 40 to 120 appear as given, while 39 and 121 fall back to 100%. A size of -3
    // falls back to DefaultFontSize 60. Line spacing that is empty or 1.0 writes no line-height;
    // any other value appears three times, in body, p and span.
    TEditorStilParametre p = EditorParametre();
    p.BaslikOran = GetParam().oran;
    p.FontBoyut = GetParam().boyut;
    p.SatirAralik = QString::fromLatin1(GetParam().satir);
    const QString s = EditorStil::EditorStilMetniOlustur(p);
    // Splitting on CR LF puts body at index 1 and h1 at index 4, as in the golden sheet.
    const QStringList satirlar = s.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(satirlar[4].contains(QLatin1String(GetParam().h1Parca))) << satirlar[4].toStdString();
    EXPECT_TRUE(satirlar[1].contains(QLatin1String(GetParam().govdeParca)));
    EXPECT_EQ(s.count(QStringLiteral("line-height")), GetParam().satirVar ? 3 : 0);
}
INSTANTIATE_TEST_SUITE_P(, EditorStilSinirTest, ::testing::ValuesIn(kSinirlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// On a white page with black text the pagenum colour is #999999, against #666666 on the black page
// of the golden editor sheet.
TEST(EditorStilMetniTest, SayfaNumarasiKarisimRengi)
{
    TEditorStilParametre p = EditorParametre();
    p.SayfaZemin = 0xFFFFFFFF;
    p.SayfaYazi = 0xFF000000;
    EXPECT_TRUE(EditorStil::EditorStilMetniOlustur(p).contains(QLatin1String("pagenum {   color: #999999; }")));
}

TEST(StilModelTest, YabanciSayfaninOrtakOzellikleri)
{
    // A sheet not made by EditorStil, with a comment, a @media block, quoted and rgb() values, and
    // a margin without units.
    const TStilModel m(QStringLiteral("/* x */ body { margin:8 8; font-size:40px; font-family: 'DejaVu Sans', serif;"
                                      " color: rgb(1,2,3); background-color:#654321; line-height: 2; text-align: right}"
                                      " @media print { p { color: red } } p {margin-top: 10px} h1 {color: red}"));
    EXPECT_EQ(m.Govde().BoyutPx, 40);
    EXPECT_EQ(m.Govde().Aile, (QStringList{"DejaVu Sans", "serif"}));
    EXPECT_EQ(m.Govde().Renk, QColor(1, 2, 3));
    EXPECT_EQ(m.SayfaZemin(), QColor(0x65, 0x43, 0x21));
    EXPECT_EQ(m.Govde().MarjinSol, 8);
    EXPECT_EQ(m.Govde().SatirOran, 2);
    // text-align right is stored as AlignRight combined with AlignAbsolute.
    EXPECT_EQ(m.Govde().Hiza, int(Qt::AlignRight | Qt::AlignAbsolute));
    // Hesapla derives p from the body style: margin-top comes from the sheet, and the colour is
    // inherited from body.
    const TStil p = m.Hesapla(m.Govde(), QStringLiteral("p"), {}, true);
    EXPECT_EQ(p.MarjinUst, 10);
    EXPECT_EQ(p.MarjinAlt, 40); // the browser's 1em stays where the sheet says nothing
    EXPECT_EQ(p.Renk, QColor(1, 2, 3));
    // h1 takes its own colour rule over the inherited one.
    EXPECT_EQ(m.Hesapla(m.Govde(), QStringLiteral("h1"), {}, true).Renk, QColor(Qt::red));
}

TEST(EditorStilUygulaTest, GorunumDegisirIcerikKalir)
{
    TBellekEditor e;
    EditorIcerik::EditorHtmlAyarla(e, QStringLiteral("<h1 id=\"aaaa1111\">Haber</h1><p>metin <b>kalin</b></p>"
                                                     "<storyItem>klip</storyItem>"));
    // The output is taken before the sheet is applied, so the comparison below shows the sheet
    // changes looks only.
    const QString once = EditorIcerik::EditorHtmlGetir(e);
    const QString sayfa = EditorStil::EditorStilMetniOlustur(EditorParametre());
    EditorStil::EditorStilUygula(e, sayfa);
    EXPECT_EQ(EditorIcerik::EditorHtmlGetir(e), once);
    const QTextBlock baslik = e.Belge()->begin();
    // BantRenk and BantUst hold the h1 background and its 20px top padding. The 10px side padding
    // becomes the left margin.
    EXPECT_EQ(baslik.blockFormat().colorProperty(BelgeOzellik::BantRenk), QColor(Qt::white));
    EXPECT_EQ(baslik.blockFormat().doubleProperty(BelgeOzellik::BantUst), 20);
    EXPECT_EQ(baslik.blockFormat().leftMargin(), 10);
    // h1 at 100% of the 60px body.
    EXPECT_EQ(baslik.charFormat().intProperty(QTextFormat::FontPixelSize), 60);
    EXPECT_EQ(baslik.charFormat().foreground().color(), QColor(Qt::black));
    EXPECT_EQ(baslik.charFormat().fontWeight(), 700);
    const QTextBlock oge = baslik.next().next();
    // The third block is the storyItem, in DodgerBlue, which is #1E90FF.
    EXPECT_EQ(oge.begin().fragment().charFormat().foreground().color(), QColor(0x1E, 0x90, 0xFF));

    // The same sheet again leaves the document alone: the edit stays undoable.
    QTextCursor c(e.Belge());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("x"));
    EditorStil::EditorStilUygula(e, sayfa);
    // The undo step for the typed x is still there, which shows the second apply did not reload
    // the document.
    EXPECT_TRUE(e.Belge()->isUndoAvailable());
}

// A style change keeps the history: it is one step of it, and undoing across it brings the earlier look back
// with its sheet, so what is written out never carries a look of the other sheet.
TEST(EditorStilUygulaTest, GecmisKalir)
{
    TBellekEditor e;
    const QString a = EditorStil::EditorStilMetniOlustur(EditorParametre());
    TEditorStilParametre pb = EditorParametre();
    pb.FontBoyut = 90;
    pb.SayfaZemin = 0xFFFFFFFF;
    pb.SayfaYazi = 0xFF000000;
    const QString b = EditorStil::EditorStilMetniOlustur(pb);
    // StilAyarla sets sheet a before the content is loaded, so the text carries sheet a's look
    // from the start.
    e.StilAyarla(TStilModel(a));
    EditorIcerik::EditorHtmlAyarla(e, QStringLiteral("<h1 id=\"aaaa1111\">Haber</h1><p>metin</p>"));
    QTextCursor c(e.Belge());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral(" ek"));
    const QString yazili = EditorIcerik::EditorHtmlGetir(e);
    c.movePosition(QTextCursor::Start);
    c.movePosition(QTextCursor::EndOfBlock);
    // Deletes the last character of the heading.
    c.deletePreviousChar();
    const QString silinmis = EditorIcerik::EditorHtmlGetir(e);
    EditorStil::EditorStilUygula(e, b);
    EXPECT_EQ(e.Stil().Sayfa(), b);
    EXPECT_EQ(EditorIcerik::EditorHtmlGetir(e), silinmis);
    // The paragraph's first fragment now has sheet b's size of 90px.
    EXPECT_EQ(e.Belge()->begin().next().begin().fragment().charFormat().intProperty(QTextFormat::FontPixelSize), 90);
    ASSERT_TRUE(e.Belge()->isUndoAvailable());

    e.Belge()->undo(); // the style change
    EXPECT_EQ(e.Stil().Sayfa(), a);
    EXPECT_EQ(EditorIcerik::EditorHtmlGetir(e), silinmis);
    // Back at sheet a's size of 60px.
    EXPECT_EQ(e.Belge()->begin().next().begin().fragment().charFormat().intProperty(QTextFormat::FontPixelSize), 60);
    e.Belge()->undo(); // the deleted letter comes back in the look of its sheet
    EXPECT_EQ(EditorIcerik::EditorHtmlGetir(e), yazili);
    // The third undo removes the inserted " ek".
    e.Belge()->undo();
    EXPECT_FALSE(EditorIcerik::EditorHtmlGetir(e).contains(QLatin1String(" ek")));
    // Three redos restore the insert, then the deletion, then sheet b, after which no redo is
    // left.
    e.Belge()->redo();
    e.Belge()->redo();
    e.Belge()->redo();
    EXPECT_EQ(e.Stil().Sayfa(), b);
    EXPECT_EQ(EditorIcerik::EditorHtmlGetir(e), silinmis);
    EXPECT_FALSE(e.Belge()->isRedoAvailable());
}

} // namespace

#include <shared/settings/Ayar.h>

namespace {

TEST(EditorStilMetniTest, AyarlarKaydindanOkunur)
{
    TAyar ayar;
    ayar.Editor_RtlAktif = true;
    ayar.Editor_DefaultMarjin = 33;
    ayar.Editor_ParaBosluk = QStringLiteral("0.3");
    ayar.Editor_DefaultFontSize = 48;
    ayar.Mos_YorumAyiraclar = true;
    ayar.Mos_YorumAyiracRenkA = 0xFF010203;
    ayar.Mos_YorumAyiracRenkB = 0xFF040506;
    ayar.Editor_BaslikOran = 90;
    TEditorStilParametre p;
    // EditorStilAyarlariOku copies the Editor_ and Mos_ settings into the parameters. Marjin is
    // set by hand, so the sheet uses DefaultMarjin 33 as its margin.
    EditorStil::EditorStilAyarlariOku(ayar, p);
    p.Marjin = true;
    const QString s = EditorStil::EditorStilMetniOlustur(p);
    // Each fragment ties one setting to its place in the sheet. For example, ParaBosluk 0.3
    // becomes margin-top: 0.3em, and BaslikOran 90 becomes the h1 font-size: 90%.
    for (const char* parca :
         {"body {  direction: rtl; ", "margin-left:33px; margin-right:33px;", "font-size: 48px;", " margin-top: 0.3em;",
          "pi{  color: #010203;   background-color: #040506; }", "font-size: 90%;"})
        EXPECT_TRUE(s.contains(QLatin1String(parca))) << parca;
}

} // namespace
