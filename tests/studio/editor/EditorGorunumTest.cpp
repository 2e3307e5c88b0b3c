#include "EditorOrtam.h"

#include <tests/support/Bekle.h>

#include <shared/document/BelgeGeometri.h>

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

QString Senaryo()
{
    QString html = QStringLiteral("<h1 id=\"acilis00001\">Opening story of the evening</h1>");
    for (int i = 0; i < 12; ++i)
        html += QStringLiteral("<p>Paragraph %1: the minister said the bridge would open in spring, and the "
                               "crowd at the river bank cheered as the first lorries rolled across it.</p>")
                    .arg(i);
    html += QStringLiteral("<h1 id=\"ikinci00002\">Second story</h1><p>Weather: rain later.</p>");
    return html;
}

// Where each line of the document begins: block number and offset in the block.
std::vector<std::pair<int, int>> SatirBaslari(QTextDocument* belge)
{
    std::vector<std::pair<int, int>> s;
    belge->documentLayout()->documentSize(); // laid out to the end
    for (QTextBlock b = belge->begin(); b.isValid(); b = b.next())
        for (int i = 0; i < b.layout()->lineCount(); ++i)
            s.emplace_back(b.blockNumber(), b.layout()->lineAt(i).textStart());
    return s;
}

// The viewport gets exactly this width.
void GorunumGenislik(QWidget& pencere, TEditorGorunum& e, int genislik)
{
    pencere.resize(pencere.width() + genislik - e.viewport()->width(), pencere.height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.viewport()->width() == genislik; }, 5000));
}

class EditorGorunumTest : public EditorOrtamTest {
protected:
    void SetUp() override
    {
        EditorOrtamTest::SetUp();
        Yukle(Senaryo());
        Pencere.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Pencere));
    }
};

// A new layout width lays a long script out a piece at a time, as the event loop runs, and the scroll range follows
// it to the end; nothing waits for the whole.
TEST_F(EditorGorunumTest, UzunBetikParcaParcaYerlesir)
{
    QString html;
    for (int i = 0; i < 3000; ++i)
        html += QStringLiteral("<p>Paragraph %1: the minister said the bridge would open in spring.</p>").arg(i);
    Yukle(html);
    ASSERT_TRUE(DonguyleBekle([&] { return Editor->document()->lastBlock().layout()->lineCount() > 0; }));

    Editor->OlcekAyarla(0.5);
    EXPECT_EQ(Editor->document()->lastBlock().layout()->lineCount(), 0) << "laid out whole at once";
    ASSERT_TRUE(DonguyleBekle([&] { return Editor->document()->lastBlock().layout()->lineCount() > 0; }));
    QScrollBar* dikey = Editor->verticalScrollBar();
    const double yukseklik = Editor->document()->documentLayout()->documentSize().height();
    EXPECT_TRUE(DonguyleBekle([&] {
        return dikey->maximum() == int(std::ceil(yukseklik - dikey->pageStep())) ||
               dikey->maximum() == int(std::ceil(yukseklik - Editor->viewport()->height() / Editor->Olcek()));
    })) << dikey->maximum()
        << " of " << yukseklik;
}

// Opening a long document hands its layout to the event loop: the open and the first paint come back before the
// script is laid out to its end, and the rest follows a piece at a time.
TEST_F(EditorGorunumTest, UzunBelgeAcilincaParcaParcaYerlesir)
{
    QByteArray metin;
    for (int i = 1; i <= 5000; ++i)
        metin += "Line " + QByteArray::number(i) + " of the long report\n" + (i % 5 == 0 ? "\n" : "");
    const QString yol = DosyaYaz(Ortam.Yol(QStringLiteral("uzun.txt")), metin);
    ASSERT_TRUE(Dosya->EditorDosyaAc(yol));
    const auto sonaKadar = [&] { return Editor->document()->lastBlock().layout()->lineCount() > 0; };
    EXPECT_FALSE(sonaKadar()) << "the open laid the whole script out";
    Editor->viewport()->repaint();
    EXPECT_FALSE(sonaKadar()) << "the first paint laid the whole script out";
    EXPECT_TRUE(DonguyleBekle(sonaKadar));
}

TEST_F(EditorGorunumTest, YarimOlcekTamOlcegiIkiKatGenisGibiKirar)
{
    GorunumGenislik(Pencere, *Editor, 1800);
    const auto tam = SatirBaslari(Editor->document());
    EXPECT_DOUBLE_EQ(Editor->YerlesimGenislik(), 1800);

    GorunumGenislik(Pencere, *Editor, 900);
    const auto dar = SatirBaslari(Editor->document());
    EXPECT_GT(dar.size(), tam.size()); // at 100 % a narrower editor breaks more often

    Editor->OlcekAyarla(0.5);
    EXPECT_DOUBLE_EQ(Editor->YerlesimGenislik(), 1800);
    EXPECT_EQ(SatirBaslari(Editor->document()), tam);

    // The text is drawn at half its size: the caret is half as tall on screen as in the document.
    const QRectF belgeImlec = QRectF(Editor->cursorRect()).translated(0, Editor->verticalScrollBar()->value());
    EXPECT_NEAR(Editor->ImlecGorunumDikdortgen().height(), belgeImlec.height() / 2, 1);
}

TEST_F(EditorGorunumTest, OlcekSinirlarinda)
{
    Editor->OlcekAyarla(0.01);
    EXPECT_DOUBLE_EQ(Editor->Olcek(), 0.1);
    Editor->OlcekAyarla(3);
    EXPECT_DOUBLE_EQ(Editor->Olcek(), 1.0);
}

TEST_F(EditorGorunumTest, TiklamaOlcekliNoktayiBulur)
{
    GorunumGenislik(Pencere, *Editor, 900);
    Editor->OlcekAyarla(0.4);
    // The first character of the second heading, wherever it lands on screen.
    QTextCursor c(Editor->document());
    const QTextBlock ikinci = Editor->document()->findBlockByNumber(13);
    ASSERT_EQ(ikinci.text(), QStringLiteral("Second story"));
    c.setPosition(ikinci.position() + 3);
    const QRectF belge = QRectF(Editor->cursorRect(c)).translated(0, Editor->verticalScrollBar()->value());
    const QPointF ekran = Editor->GorunumDikdortgen(belge).center() + QPointF(1, 0);
    ASSERT_TRUE(Editor->viewport()->rect().contains(ekran.toPoint()))
        << ekran.x() << "," << ekran.y() << " v=" << Editor->verticalScrollBar()->value() << " belge " << belge.y();
    QTest::mouseClick(Editor->viewport(), Qt::LeftButton, {}, ekran.toPoint());
    EXPECT_EQ(Editor->textCursor().position(), ikinci.position() + 3);
}

TEST_F(EditorGorunumTest, KaydirmaBelgePikseliyle)
{
    GorunumGenislik(Pencere, *Editor, 900);
    Editor->OlcekAyarla(0.5);
    const double yukseklik = BelgeGeometri::Yukseklik(Editor->document());
    const double gorunur = Editor->viewport()->height() / 0.5;
    QScrollBar* bar = Editor->verticalScrollBar();
    ASSERT_GT(yukseklik, gorunur);
    EXPECT_EQ(bar->maximum(), int(std::ceil(yukseklik - gorunur)));
    EXPECT_EQ(bar->pageStep(), int(gorunur));

    // The caret at the end is brought into view: its document line lies in the scaled view.
    Editor->moveCursor(QTextCursor::End);
    Editor->ensureCursorVisible();
    const QRectF imlec = Editor->ImlecGorunumDikdortgen();
    EXPECT_GE(imlec.top(), 0);
    EXPECT_LE(imlec.bottom(), Editor->viewport()->height());
    EXPECT_GT(bar->value(), 0);
}

// Records the region every paint of a widget covered.
struct TBoyamaKaydi : QObject {
    QRegion Bolge;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            Bolge += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

TEST_F(EditorGorunumTest, YazinceDegisenHerYerBoyanir)
{
    GorunumGenislik(Pencere, *Editor, 900);
    Editor->OlcekAyarla(0.5);
    Editor->setFocus();
    // In the middle of a paragraph in view, so the lines below it wrap anew.
    QTextCursor c(Editor->document()->findBlockByNumber(3));
    c.movePosition(QTextCursor::NextWord, QTextCursor::MoveAnchor, 5);
    Editor->setTextCursor(c);
    QCoreApplication::processEvents();
    const auto resim = [&] {
        QImage r = Editor->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QPainter p(&r); // the caret blinks on its own
        p.fillRect(Editor->ImlecGorunumDikdortgen().adjusted(-4, -4, 4, 4), Qt::magenta);
        return r;
    };
    const QImage once = resim();
    TBoyamaKaydi kayit;
    Editor->viewport()->installEventFilter(&kayit);
    // Long enough for a line more, so the paragraphs below move down.
    QTest::keyClicks(Editor, QStringLiteral("a longer text that moves every word after it ").repeated(4));
    QTest::keyClick(Editor, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    Editor->viewport()->removeEventFilter(&kayit);
    const QImage sonra = resim();

    int degisen = 0, boyanmamis = 0;
    for (int y = 0; y < once.height(); ++y)
        for (int x = 0; x < once.width(); ++x)
            if (once.pixel(x, y) != sonra.pixel(x, y)) {
                ++degisen;
                boyanmamis += !kayit.Bolge.contains(QPoint(x, y));
            }
    EXPECT_GT(degisen, 1000);
    EXPECT_EQ(boyanmamis, 0);
    // Not everything: the lines above the change were left alone.
    EXPECT_FALSE(kayit.Bolge.contains(QPoint(450, 2)));
}

TEST_F(EditorGorunumTest, BantOlcekliBoyanir)
{
    GorunumGenislik(Pencere, *Editor, 900);
    Editor->OlcekAyarla(0.5);
    Editor->verticalScrollBar()->setValue(0);
    const QImage resim = Editor->viewport()->grab().toImage();
    resim.save(QStringLiteral("/tmp/s22-bant.png"));
    // The first heading's band: white on the black page, at half its height and over the scaled width.
    const QRectF bant = Editor->GorunumDikdortgen(
        BelgeGeometri::DugumDikdortgen(Editor->document(), EditorIcerik::BasliklariGetir(*Belge)[0]));
    ASSERT_GT(bant.height(), 10);
    EXPECT_EQ(resim.pixelColor(880, int(bant.center().y())), QColor(Qt::white));
    EXPECT_EQ(resim.pixelColor(880, int(bant.bottom()) + 3), QColor(Qt::black));
}

} // namespace
