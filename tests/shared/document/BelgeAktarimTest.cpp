/*
 * Tests conversion between HTML and QTextDocument in BelgeAktarim. Yukle and BaytYukle read HTML
 * text or raw bytes into a document under a TStilModel, and HtmlGetir writes the document back.
 * Hazirla and HazirYukle split loading into a step run on another thread and a step that fills the
 * document. Most tests compare a first write-out with a second pass over it, and compare the
 * sorted element lists of input and output built with HtmlDom. Further cases cover character-set
 * detection, edits saved as inline styles, a stop flag, very deep nesting, preformatted
 * whitespace, and inline elements that contain blocks, the last edited through TBellekEditor and
 * HaberIslem.
 */
#include "QStringYaz.h"

#include <shared/core/Hata.h>
#include <shared/document/BelgeAktarim.h>
#include <shared/document/BelgeDugum.h>
#include <shared/document/EditorStil.h>
#include <shared/document/HtmlDom.h>
#include <shared/document/StilModel.h>

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include <libxml/tree.h>

namespace {

// Every element below the page root with its attributes, sorted: what must survive a round trip.
void Topla(const xmlNode* n, QStringList& liste)
{
    // Walks depth-first over element children only. Text and comment nodes are skipped, so only
    // element names and attributes are compared.
    for (const xmlNode* c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        QString s = HtmlDom::Ad(c);
        const QStringList oz = HtmlDom::Oznitelikler(c);
        // Oznitelikler returns names and values alternately, and i + 1 < size stops before any
        // unpaired trailing entry. For example, an element named p with title=x gives the entry
        // p|title=x.
        for (int i = 0; i + 1 < oz.size(); i += 2)
            s += u'|' + oz[i] + u'=' + oz[i + 1];
        liste << s;
        // Recursing after appending puts a parent before its children, but the order stops
        // mattering once Elemanlar sorts the list.
        Topla(c, liste);
    }
}

// Sorting means moved or reordered elements still compare equal, while a dropped, duplicated or
// altered element does not. The page root itself is never in the list, because Topla starts from
// its children.
QStringList Elemanlar(const QString& html)
{
    const HtmlDom::TDoc d = HtmlDom::HtmlOku(html);
    QStringList liste;
    Topla(xmlDocGetRootElement(d.get()), liste);
    liste.sort();
    return liste;
}

// One round trip: load into a fresh document, then write it out under the same model. The default
// is an empty TStilModel, meaning no sheet.
QString Gidis(const QString& html, const TStilModel& model = TStilModel())
{
    QTextDocument belge;
    BelgeAktarim::Yukle(&belge, html, model);
    return BelgeAktarim::HtmlGetir(&belge, model);
}

struct TOrnek {
    const char* ad;
    const char* html;
};

// Inputs that stress the import: headings nested in paragraphs and containers, duplicate and short
// ids, disabled stories, elements with non-HTML names, the cursor element, inline styles,
// right-to-left text, escaped attributes, line breaks, empty inline elements, nested containers
// and lists, entities, and a full page with a head.
const TOrnek kOrnekler[] = {
    {"BaslikParagrafIcinde", "<p>once<h1 id=\"ab12cd34ef56\">Baslik</h1>sonra</p>"},
    {"BaslikKapIcinde", "<div class=\"k\">once<h1 id=\"h1id0001\">Baslik</h1>sonra</div>"},
    {"CiftVeKisaId", "<h1 id=\"ABCD\">A</h1><p>a</p><h1 id=\"abcd\">B</h1><h1 id=\"ab\">C</h1>"},
    {"GizliHaber", "<h1 id=\"s1aaaa\" disabled=\"\">Gizli</h1><p disabled=\"\">metin</p><h1 id=\"s2aaaa\">Acik</h1>"},
    {"OzelElemanlar",
     "<h1 id=\"s1aaaa\" name=\"12\"><pagenum>[12]</pagenum>Haber</h1><storyPresenter>Ali</storyPresenter>"
     "<p><storyItem>klip</storyItem> <pi>yon</pi> <comment>not</comment> <cc>alt yazi</cc> "
     "<bookmark></bookmark> <hidden>sakli <b>kalin</b></hidden> <span class=\"hidden\">gizli</span></p>"
     "<p type=\"comment\">yorum</p>"},
    {"ImlecParagrafta", "<p>bir <promptercursor/>iki</p>"},
    {"ImlecSonda", "<p>son</p><promptercursor/>"},
    {"SatirIciStil",
     "<p style=\"text-align:center\"><span style=\"color:#FF0000;background-color:#00FF00;font-family:Courier;"
     "font-size:20px;font-weight:bold;font-style:italic;text-decoration:underline\">x</span> "
     "<font color=\"blue\" size=\"5\" face=\"Arial\">y</font></p>"},
    {"Rtl", "<p dir=\"rtl\">\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645</p>"},
    {"AmpersandOznitelik", "<p title=\"a &amp; b &lt; c &quot;d&quot;\">x</p><h1 id=\"s&amp;1aaa\">H</h1>"},
    {"SatirSonlari", "<p>a<br>b<br></p><h1 id=\"brbrbr\">x</h1><br><p>c<br class=\"z\">d</p>"},
    {"AyniEtiketYanYana", "<p><b>a</b><b>b</b> <i><b>c</b></i></p>"},
    {"BosSatirIci", "<p><span id=\"bos\"></span>metin<a name=\"capa\"></a></p><p></p>"},
    {"Kaplar",
     "<div class=\"a\"><p>1</p><p>2</p></div><div class=\"a\"><p>3</p></div><ul><li>x<ul><li>y</li></ul></li></ul>"},
    {"Varliklar", "<p>&nbsp;&copy;&eacute; &amp; &lt;tag&gt; \"q\"</p>"},
    {"SayfaBasi",
     "<html lang=\"tr\"><head><meta charset=\"utf-8\"><title>T</title></head><body class=\"g\"><p>x</p></body></html>"},
};

class GidisDonusTest : public ::testing::TestWithParam<TOrnek> {};

TEST_P(GidisDonusTest, ElemanlarKalirIkinciGecisAyni)
{
    const QString kaynak = QString::fromUtf8(GetParam().html);
    // No sheet, the editor's sheet and the engine's: what the look hides is kept all the same.
    for (int tur : {0, 1, 2}) {
        TEditorStilParametre p;
        // Sheet 2 is the engine variant. Sheets 1 and 2 both turn on comment separators and
        // coloured cc, so the rules those options add are covered too.
        p.Engine = tur == 2;
        p.YorumAyiraclar = true;
        p.CCRenkli = true;
        const TStilModel model(tur == 0 ? QString() : EditorStil::EditorStilMetniOlustur(p));
        const QString bir = Gidis(kaynak, model);
        // The first output is compared with a second pass over it, not with the source. This lets
        // the first pass normalise the HTML but requires that normalisation to be stable.
        const QString iki = Gidis(bir, model);
        EXPECT_EQ(bir, iki) << "sheet " << tur;
        // The element check is against the source, so no element may be dropped, duplicated or
        // lose an attribute, even where the output's text layout differs.
        EXPECT_EQ(Elemanlar(bir), Elemanlar(kaynak)) << "sheet " << tur;
    }
}

INSTANTIATE_TEST_SUITE_P(, GidisDonusTest, ::testing::ValuesIn(kOrnekler),
                         [](const auto& i) { return std::string(i.param.ad); });

// Made on a worker and written on this thread, the script is the document Yukle makes.
class HazirYukleTest : public ::testing::TestWithParam<TOrnek> {};

TEST_P(HazirYukleTest, YukleIleAyniBelge)
{
    const QString kaynak = QString::fromUtf8(GetParam().html);
    // Only two sheets here: no sheet, and the editor sheet built from default parameters.
    for (int tur : {0, 1}) {
        TEditorStilParametre p;
        const TStilModel model(tur == 0 ? QString() : EditorStil::EditorStilMetniOlustur(p));
        QTextDocument yuklenen;
        BelgeAktarim::Yukle(&yuklenen, kaynak, model);
        std::shared_ptr<const BelgeAktarim::THazir> hazir;
        // Hazirla runs on a separate thread and is joined before hazir is used. The lambda
        // captures by reference, and the join makes the assignment visible here.
        std::thread([&] { hazir = BelgeAktarim::Hazirla(kaynak, model); }).join();
        QTextDocument yazilan;
        // HazirYukle returns whether it wrote the document. A false result here would stop the
        // test, because the comparisons below would then be meaningless.
        ASSERT_TRUE(BelgeAktarim::HazirYukle(&yazilan, *hazir, model));
        // Besides equal HTML, each block's visibility and block format and the default font must
        // match. Writing must also leave no undo step.
        EXPECT_EQ(BelgeAktarim::HtmlGetir(&yazilan, model), BelgeAktarim::HtmlGetir(&yuklenen, model))
            << "sheet " << tur;
        ASSERT_EQ(yazilan.blockCount(), yuklenen.blockCount());
        for (QTextBlock a = yazilan.begin(), b = yuklenen.begin(); a.isValid(); a = a.next(), b = b.next()) {
            EXPECT_EQ(a.isVisible(), b.isVisible()) << a.blockNumber();
            EXPECT_EQ(a.blockFormat(), b.blockFormat()) << a.blockNumber();
        }
        EXPECT_EQ(yazilan.defaultFont(), yuklenen.defaultFont());
        EXPECT_FALSE(yazilan.isUndoAvailable());
    }
}

INSTANTIATE_TEST_SUITE_P(, HazirYukleTest, ::testing::ValuesIn(kOrnekler),
                         [](const auto& i) { return std::string(i.param.ad); });

// The script was prepared with an empty model but is written under the editor sheet. HazirYukle
// refuses, and the document's HTML stays exactly as it was.
TEST(HazirYukleBaskaSayfa, BelgeyeDokunmaz)
{
    TEditorStilParametre p;
    const TStilModel editor(EditorStil::EditorStilMetniOlustur(p));
    const auto hazir = BelgeAktarim::Hazirla(QStringLiteral("<p>yeni</p>"), TStilModel());
    QTextDocument belge;
    BelgeAktarim::Yukle(&belge, QStringLiteral("<p>eski</p>"), editor);
    const QString once = BelgeAktarim::HtmlGetir(&belge, editor);
    EXPECT_FALSE(BelgeAktarim::HazirYukle(&belge, *hazir, editor));
    EXPECT_EQ(BelgeAktarim::HtmlGetir(&belge, editor), once);
}

} // namespace

namespace {

struct TBayt {
    const char* ad;
    QByteArray bayt;
    const char* metin;
};
// Byte inputs: a single-byte character set named by a meta charset, the same set named through
// http-equiv, UTF-8 with a byte order mark, and UTF-8 without one. metin is the expected plain
// text, given in UTF-8.
const TBayt kBaytlar[] = {
    {"MetaCharset",
     QByteArray("<html><head><meta charset=\"windows-1254\"><title>t</title></head>"
                "<body><p>\xF0\xFC\xFE\xDD</p></body></html>"),
     "\xC4\x9F\xC3\xBC\xC5\x9F\xC4\xB0"},
    {"MetaHttpEquiv",
     QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1254\"></head>"
                "<body><p>\xF0</p></body></html>"),
     "\xC4\x9F"},
    {"Bom", QByteArray("\xEF\xBB\xBF<p>\xC5\x9F</p>"), "\xC5\x9F"},
    {"IsaretsizUtf8", QByteArray("<p>\xC5\x9F &amp; &eacute;</p>"), "\xC5\x9F & \xC3\xA9"},
};
class BaytYukleTest : public ::testing::TestWithParam<TBayt> {};
TEST_P(BaytYukleTest, DogruCozulur)
{
    QTextDocument belge;
    const TStilModel model;
    // BaytYukle gets only bytes, so the expected text comes out only if it uses the declared or
    // detected encoding.
    BelgeAktarim::BaytYukle(&belge, GetParam().bayt, model);
    EXPECT_EQ(BelgeAktarim::DuzMetin(&belge), QString::fromUtf8(GetParam().metin));
    const QString bir = BelgeAktarim::HtmlGetir(&belge, model);
    // Once decoded, the written HTML must be stable under another round trip with no sheet.
    EXPECT_EQ(Gidis(bir), bir);
    // Read back as the UTF-8 file it becomes, the text stays the same.
    QTextDocument ikinci;
    // The prefix is the UTF-8 byte order mark, so the second read goes through the same path as
    // the Bom case.
    BelgeAktarim::BaytYukle(&ikinci, QByteArray("\xEF\xBB\xBF") + bir.toUtf8(), model);
    EXPECT_EQ(BelgeAktarim::DuzMetin(&ikinci), QString::fromUtf8(GetParam().metin));
}
INSTANTIATE_TEST_SUITE_P(, BaytYukleTest, ::testing::ValuesIn(kBaytlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// Under a sheet giving white 40px body text, an edit is written as inline style only where it
// differs from the sheet. Here the first four characters of the paragraph become red and bold and
// the block is centred, while the unedited heading keeps just its id.
TEST(BelgeAktarimTest, DuzenlemeFarkiStilOlarakYazilir)
{
    const TStilModel model(QStringLiteral("body { font-size: 40px; color: #FFFFFF; } h1 { font-size: 100%; }"));
    QTextDocument belge;
    BelgeAktarim::Yukle(&belge, QStringLiteral("<h1 id=\"aaaa1111\">baslik</h1><p>bir iki</p>"), model);
    // Block 1 is the paragraph after the heading. Moving four positions with KeepAnchor selects
    // "bir" and the blank after it.
    QTextCursor c(belge.findBlockByNumber(1));
    c.setPosition(c.position() + 4, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setForeground(QColor(255, 0, 0));
    // A weight of 700 is written out as font-weight:bold.
    f.setFontWeight(700);
    c.mergeCharFormat(f);
    QTextBlockFormat hiza;
    hiza.setAlignment(Qt::AlignHCenter);
    c.mergeBlockFormat(hiza);
    const QString bir = BelgeAktarim::HtmlGetir(&belge, model);
    EXPECT_TRUE(bir.contains(QLatin1String("<p style=\"text-align:center\"><span style=\"color:#FF0000;"
                                           "font-weight:bold\">bir </span>iki</p>")))
        << bir.toStdString();
    EXPECT_TRUE(bir.contains(QLatin1String("<h1 id=\"aaaa1111\">baslik</h1>")));
    QTextDocument ikinci;
    BelgeAktarim::Yukle(&ikinci, bir, model);
    // Reading the output again under the same sheet gives the same HTML, so the inline styles
    // survive a load.
    EXPECT_EQ(BelgeAktarim::HtmlGetir(&ikinci, model), bir);
}

} // namespace

namespace {

// An import told to stop (the engine's close) throws and leaves a document that can still be used or freed.
TEST(BelgeAktarimTest, DurdurulanYuklemeBelgeyiKullanilirBirakir)
{
    const TStilModel model;
    QTextDocument belge;
    // The flag is already set when Yukle starts, so the import is told to stop before it can
    // finish.
    const std::atomic<bool> dur{true};
    EXPECT_THROW(BelgeAktarim::Yukle(&belge, QStringLiteral("<p>bir</p><p>iki</p>"), model, false, &dur), THata);
    // The same document is loaded again after the throw and must hold only the new text.
    BelgeAktarim::Yukle(&belge, QStringLiteral("<p>uc</p>"), model);
    EXPECT_EQ(BelgeAktarim::DuzMetin(&belge), QStringLiteral("uc"));
}

TEST(BelgeAktarimTest, CokDerinGirdiDuzlenir)
{
    // Three thousand nested divs: the import must still produce the text with its bold run, and
    // the HTML it writes must be stable under another pass.
    const QString html = QStringLiteral("<div>").repeated(3000) + QStringLiteral("derin <b>metin</b>") +
                         QStringLiteral("</div>").repeated(3000);
    QTextDocument belge;
    const TStilModel model;
    BelgeAktarim::Yukle(&belge, html, model);
    EXPECT_EQ(BelgeAktarim::DuzMetin(&belge), QStringLiteral("derin metin"));
    const QString bir = BelgeAktarim::HtmlGetir(&belge, model);
    EXPECT_EQ(Gidis(bir), bir);
}

} // namespace

namespace {

struct TOnBicimDurum {
    const char* ad;
    const char* html;
    const char* gorunen; // what the reader sees, lines joined by CR LF
};
// Preformatted text keeps its blanks and line breaks; everywhere else blanks collapse as before.
const TOnBicimDurum kOnBicimler[] = {
    {"Bosluklar", "<pre>a  b\n  c\td</pre>", "a  b\r\n  c\td"},
    {"BosSatirlar", "<pre>a\n\n\nb</pre>", "a\r\n\r\n\r\nb"},
    {"CrLfVeCr", "<pre>a\r\nb\rc</pre>", "a\r\nb\r\nc"},
    {"IlkSatirSonuAtlanir", "<pre>\nx  y</pre>", "x  y"},
    {"SondakiBosluklar", "<pre>x   </pre>", "x   "},
    {"BrIle", "<pre>x<br>y</pre>", "x\r\ny"},
    {"SatirIciStil", "<p>a   b <span style=\"white-space:pre\">c   d\ne</span>  f</p>", "a b c   d\r\ne f"},
    {"IcIceEleman", "<pre><b>k  l</b>\n<i> m</i></pre>", "k  l\r\n m"},
    {"DuzParagrafDaralir", "<p>a  b\n  c</p>", "a b c"},
};
class OnBicimTest : public ::testing::TestWithParam<TOnBicimDurum> {};

TEST_P(OnBicimTest, BosluklarVeSatirlarKalir)
{
    const QString html = QString::fromUtf8(GetParam().html);
    // The editor sheet from default parameters is used, so the whitespace rules are checked under
    // a real sheet.
    const TStilModel model(EditorStil::EditorStilMetniOlustur(TEditorStilParametre()));
    QTextDocument belge;
    BelgeAktarim::Yukle(&belge, html, model);
    // DuzMetin joins blocks with CR LF. In CrLfVeCr, both the CR LF and the lone CR become one
    // line break, giving a, b and c on three lines. In IlkSatirSonuAtlanir, the newline right
    // after the pre tag is dropped, as HTML parsing does.
    EXPECT_EQ(BelgeAktarim::DuzMetin(&belge), QString::fromUtf8(GetParam().gorunen));
    // Written out and read again, it still reads the same, and the second pass changes nothing.
    const QString bir = BelgeAktarim::HtmlGetir(&belge, model);
    QTextDocument ikinci;
    BelgeAktarim::Yukle(&ikinci, bir, model);
    EXPECT_EQ(BelgeAktarim::DuzMetin(&ikinci), QString::fromUtf8(GetParam().gorunen)) << bir.toStdString();
    EXPECT_EQ(BelgeAktarim::HtmlGetir(&ikinci, model), bir);
    // The XML form the story operations work on keeps them too.
    QTextDocument ucuncu;
    // XmlGetir writes the document as XML, XmlOku parses it into a libxml tree, and DomYukle loads
    // that tree into a third document. The whitespace must survive this route as well.
    const HtmlDom::TDoc xml = HtmlDom::XmlOku(BelgeAktarim::XmlGetir(&belge, model));
    BelgeAktarim::DomYukle(&ucuncu, xml.get(), model, false);
    EXPECT_EQ(BelgeAktarim::DuzMetin(&ucuncu), QString::fromUtf8(GetParam().gorunen));
}

INSTANTIATE_TEST_SUITE_P(, OnBicimTest, ::testing::ValuesIn(kOnBicimler),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(OnBicimYazimTest, SatirSonlariMetinOlarakYazilir)
{
    // Inside pre, the line break is written as a newline character in the text rather than as a br
    // element.
    const QString bir = Gidis(QStringLiteral("<pre>a  b\n c</pre><p>d</p>"));
    EXPECT_TRUE(bir.contains(QLatin1String("<pre>a  b\n c</pre>"))) << bir.toStdString();
}

} // namespace

#include <shared/document/BellekEditor.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/HaberIslem.h>

namespace {

struct TSatirIciBlokDurum {
    const char* ad;
    const char* html;
    const char* gorunen; // lines as a browser shows them, joined by CR LF
};
// An inline element that holds a block: the block breaks the line, the text around it stays on the lines
// before and after it, with its blanks.
const TSatirIciBlokDurum kSatirIciBloklar[] = {
    {"SpanIcindeBaslik", "<p>t<span>in span <h1 id=\"hhhh0001\">H</h1> tail</span> after</p>",
     "tin span\r\nH\r\ntail after"},
    {"SpanIcindeDiv", "<div><span>a<div>b</div>c</span> d</div>", "a\r\nb\r\nc d"},
    {"IcIceSatirIci", "<p>x <b>y <i>z<div>w</div>v</i> u</b> s</p>", "x y z\r\nw\r\nv u s"},
    {"BlokIleBaslar", "<p><span><div>b</div>c</span> d</p>", "b\r\nc d"},
    {"BlokIleBiter", "<p>a <span>b<div>c</div></span> d</p>", "a b\r\nc\r\nd"},
    {"IkiBlok", "<div><b>a<p>b</p>c<p>d</p>e</b> f</div>", "a\r\nb\r\nc\r\nd\r\ne f"},
};
class SatirIciBlokTest : public ::testing::TestWithParam<TSatirIciBlokDurum> {};

TEST_P(SatirIciBlokTest, SatirlarVeBosluklarKalir)
{
    const QString html = QString::fromUtf8(GetParam().html);
    const QString gorunen = QString::fromUtf8(GetParam().gorunen);
    // The HTML goes in through EditorHtmlAyarla on an in-memory editor, not through
    // BelgeAktarim::Yukle directly.
    TBellekEditor e;
    EditorIcerik::EditorHtmlAyarla(e, html);
    // In SpanIcindeDiv, for example, the div inside the span breaks the line, giving a, then b,
    // then "c d".
    EXPECT_EQ(BelgeAktarim::DuzMetin(e.Belge()), gorunen);
    // Each element once, and a second pass changes nothing.
    const QString bir = EditorIcerik::EditorHtmlGetir(e);
    EXPECT_EQ(Elemanlar(bir), Elemanlar(html)) << bir.toStdString();
    // The editor's output must also be stable under a plain round trip with no sheet.
    EXPECT_EQ(Gidis(bir), bir);
    // The restructuring that every hide and move runs keeps the text as it reads.
    HaberIslem::HaberYapisiDuzelt(e);
    EXPECT_EQ(BelgeAktarim::DuzMetin(e.Belge()), gorunen) << HaberIslem::BelgeHtmlGetir(e).toStdString();
}

INSTANTIATE_TEST_SUITE_P(, SatirIciBlokTest, ::testing::ValuesIn(kSatirIciBloklar),
                         [](const auto& i) { return std::string(i.param.ad); });

// The element is one node of the document: found once, its attribute set in one place for all its parts.
TEST(SatirIciBlokDugumTest, TekDugum)
{
    TBellekEditor e;
    EditorIcerik::EditorHtmlAyarla(e, QStringLiteral("<div><span>a<div>b</div>c</span> d</div>"));
    // The span's text runs over three blocks, yet it is found as a single node.
    const std::vector<TBelgeDugum> spanlar = EditorIcerik::EtiketDugumleriGetir(e, QStringLiteral("span"));
    ASSERT_EQ(spanlar.size(), 1u);
    // Metin joins the node's blocks with a bare newline, unlike the CR LF that DuzMetin uses.
    EXPECT_EQ(BelgeDugum::Metin(e.Belge(), spanlar[0]), QStringLiteral("a\nb\nc"));
    // One attribute set on the node must show up on the one span that is written, before its first
    // text.
    BelgeDugum::OznitelikAyarla(e.Belge(), spanlar[0], QStringLiteral("class"), QStringLiteral("k"));
    const QString html = EditorIcerik::EditorHtmlGetir(e);
    EXPECT_EQ(html.count(QLatin1String("<span")), 1) << html.toStdString();
    EXPECT_TRUE(html.contains(QLatin1String("<span class=\"k\">a"))) << html.toStdString();
    // BelgeHtmlGetir wraps the result in body and carries the same class, with the inner div still
    // inside the span.
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(e),
              QStringLiteral("<body><div><span class=\"k\">a<div>b</div>c</span> d</div></body>"));
}

} // namespace
