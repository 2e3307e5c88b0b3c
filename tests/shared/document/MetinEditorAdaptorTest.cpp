/*
 * Drives TMetinEditorAdaptor with a real QTextEdit that is shown on screen: painting of the
 * heading band, animated and direct vertical scrolling, and typing, Enter and Shift+Enter through
 * the widget. The document is then checked through EditorIcerik and HaberIslem. Split tests also
 * load the resulting HTML into a second editor and require the same block margins, band mark and
 * font size, and that a split followed by typing undoes in two steps.
 */
#include "QStringYaz.h"

#include <shared/document/BelgeGeometri.h>
#include <shared/document/BelgeOzellik.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/EditorStil.h>
#include <shared/document/HaberIslem.h>
#include <shared/document/MetinEditorAdaptor.h>

#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

TEST(MetinEditorAdaptorTest, BantBoyanirKaydirmaCanlanir)
{
    QTextEdit edit;
    edit.resize(800, 600);
    TMetinEditorAdaptor a(edit);
    TEditorStilParametre p;
    p.FontBoyut = 40;
    EditorStil::EditorStilUygula(a, EditorStil::EditorStilMetniOlustur(p));
    QString html = QStringLiteral("<h1 id=\"aaaa1111\">Baslik</h1>");
    // Sixty paragraphs at font size 40 make the view scroll by more than 400 pixels, so scrolling
    // to 300 stays in range.
    for (int i = 0; i < 60; ++i)
        html += QStringLiteral("<p>satir %1</p>").arg(i);
    EditorIcerik::EditorHtmlAyarla(a, html);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    ASSERT_GT(edit.verticalScrollBar()->maximum(), 400);

    // The viewport is grabbed after it is exposed, so the pixels come from the real paint.
    const QImage resim = edit.viewport()->grab().toImage();
    const double ust = BelgeGeometri::ElemanKonum(edit.document(), QStringLiteral("aaaa1111"));
    EXPECT_EQ(resim.pixelColor(400, int(ust) + 3), QColor(Qt::white)); // band over the padding
    // Three pixels above the heading's top is still the black background.
    EXPECT_EQ(resim.pixelColor(400, int(ust) - 3), QColor(Qt::black));

    EditorIcerik::DikeyKaydirmaAnimasyon(a, 300, 0.05);
    // Each animation is awaited for up to five seconds until the scroll value is exactly its
    // target.
    EXPECT_TRUE(QTest::qWaitFor([&] { return EditorIcerik::DikeyKaydirmaGetir(a) == 300; }, 5000));
    EditorIcerik::DikeyKaydirmaAnimasyon(a, 100, 0.05); // the same animation again, from where it is
    EXPECT_TRUE(QTest::qWaitFor([&] { return EditorIcerik::DikeyKaydirmaGetir(a) == 100; }, 5000));
    // Setting the scroll directly takes effect at once, with no waiting.
    EditorIcerik::DikeyKaydirmaAyarla(a, 20);
    EXPECT_EQ(EditorIcerik::DikeyKaydirmaGetir(a), 20);

    // Typing through the widget stays inside the heading's element.
    QTextCursor c(edit.document());
    // Position 3 falls inside "Baslik", right after "Bas".
    c.setPosition(3);
    edit.setTextCursor(c);
    QTest::keyClicks(edit.viewport(), QStringLiteral("XY"));
    EXPECT_TRUE(EditorIcerik::EditorHtmlGetir(a).contains(QLatin1String("<h1 id=\"aaaa1111\">BasXYlik</h1>")));
    // The marker is placed at the caret, which is after the typed "XY".
    EditorIcerik::PrompterImlecEkle(a);
    EXPECT_TRUE(
        HaberIslem::BelgeHtmlGetir(a).contains(QLatin1String("<h1 id=\"aaaa1111\">BasXY<promptercursor/>lik</h1>")));
}

} // namespace

#include <QTextBlock>
#include <QTextFrame>

namespace {

struct TBolmeDurum {
    const char* ad;
    const char* html;
    int blok;          // block the caret is put in
    int konum;         // position in it; -1: its end
    const char* yazi;  // typed after Enter
    const char* sonuc; // the XML form afterwards
};
// A new block made by Enter never carries the id or name of the one it came from; a heading split at its
// end goes on with a paragraph in a paragraph's look.
const TBolmeDurum kBolmeler[] = {
    {"BaslikSonu", "<h1 id=\"aaaa1111\" name=\"5\">Haber</h1><p>metin</p>", 0, -1, "x",
     "<body><h1 id=\"aaaa1111\" name=\"5\">Haber</h1><p>x</p><p>metin</p></body>"},
    {"BaslikOrtasi", "<h1 id=\"aaaa1111\" name=\"5\">Haber</h1>", 0, 3, "",
     "<body><h1 id=\"aaaa1111\" name=\"5\">Hab</h1><h1>er</h1></body>"},
    {"BaslikBasi", "<p>once</p><h1 id=\"aaaa1111\">Haber</h1>", 1, 0, "",
     "<body><p>once</p><p/><h1 id=\"aaaa1111\">Haber</h1></body>"},
    {"GizliHaberBasligi", "<h1 id=\"aaaa1111\" disabled=\"\" class=\"k\">H</h1>", 0, -1, "x",
     "<body><h1 id=\"aaaa1111\" disabled=\"\" class=\"k\">H</h1><p disabled=\"\">x</p></body>"},
    {"ParagrafOrtasi", "<p id=\"pa000001\" class=\"k\">ab</p>", 0, 1, "",
     "<body><p id=\"pa000001\" class=\"k\">a</p><p class=\"k\">b</p></body>"},
    {"ParagrafSonu", "<p id=\"pa000001\" name=\"n\" class=\"k\">ab</p>", 0, -1, "x",
     "<body><p id=\"pa000001\" name=\"n\" class=\"k\">ab</p><p class=\"k\">x</p></body>"},
};
class MetinEditorBolmeTest : public ::testing::TestWithParam<TBolmeDurum> {};

TEST_P(MetinEditorBolmeTest, YeniBlokKimlikAlmaz)
{
    QTextEdit edit;
    edit.resize(800, 600);
    TMetinEditorAdaptor a(edit);
    TEditorStilParametre p;
    p.FontBoyut = 40;
    EditorStil::EditorStilUygula(a, EditorStil::EditorStilMetniOlustur(p));
    EditorIcerik::EditorHtmlAyarla(a, QString::fromUtf8(GetParam().html));
    const QString ilk = EditorIcerik::EditorHtmlGetir(a);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    const QTextBlock b = edit.document()->findBlockByNumber(GetParam().blok);
    QTextCursor c(b);
    // With -1 the caret goes to the end of the block; length includes the block separator, so one
    // is subtracted.
    c.setPosition(GetParam().konum < 0 ? b.position() + b.length() - 1 : b.position() + GetParam().konum);
    edit.setTextCursor(c);
    QTest::keyClick(edit.viewport(), Qt::Key_Return);
    QTest::keyClicks(edit.viewport(), QString::fromUtf8(GetParam().yazi));
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(a), QString::fromUtf8(GetParam().sonuc));
    // The new block looks like what it is: as a fresh load of the same text makes it.
    TMetinEditorAdaptor yeniden(*new QTextEdit(&edit));
    yeniden.StilAyarla(a.Stil());
    EditorIcerik::EditorHtmlAyarla(yeniden, EditorIcerik::EditorHtmlGetir(a));
    // The blocks are compared in order until either document runs out.
    for (QTextBlock x = edit.document()->begin(), y = yeniden.Belge()->begin(); x.isValid() && y.isValid();
         x = x.next(), y = y.next()) {
        EXPECT_EQ(x.blockFormat().topMargin(), y.blockFormat().topMargin()) << "block " << x.blockNumber();
        EXPECT_EQ(x.blockFormat().bottomMargin(), y.blockFormat().bottomMargin()) << "block " << x.blockNumber();
        EXPECT_EQ(x.blockFormat().hasProperty(BelgeOzellik::BantRenk),
                  y.blockFormat().hasProperty(BelgeOzellik::BantRenk))
            << "block " << x.blockNumber();
        EXPECT_EQ(x.charFormat().intProperty(QTextFormat::FontPixelSize),
                  y.charFormat().intProperty(QTextFormat::FontPixelSize))
            << "block " << x.blockNumber();
    }
    // The root frame's margins must also match those of a fresh load.
    EXPECT_EQ(edit.document()->rootFrame()->frameFormat().topMargin(),
              yeniden.Belge()->rootFrame()->frameFormat().topMargin());
    EXPECT_EQ(edit.document()->rootFrame()->frameFormat().bottomMargin(),
              yeniden.Belge()->rootFrame()->frameFormat().bottomMargin());
    // One undo takes the typing back, the next one the split.
    if (GetParam().yazi[0] != '\0')
        edit.document()->undo();
    edit.document()->undo();
    EXPECT_EQ(EditorIcerik::EditorHtmlGetir(a), ilk);
}
INSTANTIATE_TEST_SUITE_P(, MetinEditorBolmeTest, ::testing::ValuesIn(kBolmeler),
                         [](const auto& i) { return std::string(i.param.ad); });

// Shift+Enter is a line break inside the block: nothing to put right.
TEST(MetinEditorYumusakTest, SatirSonuBolmez)
{
    QTextEdit edit;
    TMetinEditorAdaptor a(edit);
    EditorIcerik::EditorHtmlAyarla(a, QStringLiteral("<h1 id=\"aaaa1111\">Haber</h1>"));
    QTextCursor c(edit.document());
    c.setPosition(3);
    edit.setTextCursor(c);
    // Shift+Enter adds a br inside the same heading, which keeps its id.
    QTest::keyClick(edit.viewport(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(a), QStringLiteral("<body><h1 id=\"aaaa1111\">Hab<br/>er</h1></body>"));
}

} // namespace
