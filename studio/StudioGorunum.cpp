/*
 * Sets the application's look and draws its button glyphs in code. StudioGorunumUygula installs
 * the Fusion style, a palette and a style sheet on the application. StudioSimge paints one glyph
 * on a transparent 64-pixel square in the given colour and wraps it in an icon. Most glyphs are
 * triangles collected in one path, or rectangles drawn directly with the fill brush. Outline
 * glyphs use a round-capped pen, and letter glyphs are set as centred text through a shared
 * helper.
 */
#include "StudioGorunum.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QStyleFactory>

#include <cmath>

namespace {

// Every glyph coordinate below lies in this 64 by 64 space.
constexpr int kSimgeBoyut = 64; // drawn once at this size; Qt scales it down

// Adds a closed triangle to the path without drawing it, so several triangles can collect in one
// path and be filled by a single call.
void Ucgen(QPainterPath& yol, QPointF a, QPointF b, QPointF c)
{
    yol.moveTo(a);
    yol.lineTo(b);
    yol.lineTo(c);
    yol.closeSubpath();
}

// Draws the text centred in the whole square with the painter's current pen. StudioSimge sets no
// pen at its start, so each caller sets the pen to the glyph colour first; without that, the text
// would not show.
void Yazi(QPainter& p, const QString& metin, int boyut, bool kalin, bool italik, bool altCizgi)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(boyut);
    f.setBold(kalin);
    f.setItalic(italik);
    f.setUnderline(altCizgi);
    p.setFont(f);
    p.drawText(QRectF(0, 0, kSimgeBoyut, kSimgeBoyut), Qt::AlignCenter, metin);
}

// Draws four bars, each 5 pixels high, placed 11 pixels apart starting at y 12, as lines of text
// under the given alignment. Left-aligned bars start at x 8. Centred bars start at (64 - width) /
// 2, so a 32-wide bar starts at 16. Right-aligned bars end 8 pixels before the edge, so the same
// bar starts at 24. Justified bars are all 48 wide.
void Satirlar(QPainter& p, Qt::Alignment hiza)
{
    const double genis[] = {48, 32, 48, 36};
    for (int i = 0; i < 4; ++i) {
        double g = hiza == Qt::AlignJustify ? 48 : genis[i];
        double x = 8;
        if (hiza == Qt::AlignHCenter)
            x = (kSimgeBoyut - g) / 2;
        else if (hiza == Qt::AlignRight)
            x = kSimgeBoyut - 8 - g;
        p.drawRect(QRectF(x, 12 + i * 11, g, 5));
    }
}

// Draws an open ring with an arrowhead. Qt counts arc angles in sixteenths of a degree,
// counter-clockwise from three o'clock. The arc therefore runs from 60 to 340 degrees and leaves
// an 80-degree gap on the upper right, where the filled triangle sits.
void DaireOk(QPainter& p, const QPen& kalem)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(kalem);
    p.drawArc(QRectF(14, 14, 36, 36), 60 * 16, 280 * 16);
    // The pen colour doubles as the fill so the ring and its head match; the brush is set only
    // after the arc so the ring stays unfilled.
    p.setPen(Qt::NoPen);
    p.setBrush(kalem.color());
    QPainterPath ok;
    Ucgen(ok, {36, 6}, {50, 16}, {34, 24});
    p.drawPath(ok);
}

} // namespace

// Applies the style first, then the palette, then the style sheet. Only the palette's disabled
// group gets its own grey for text, button text and window text; every other role is set for all
// groups at once.
void StudioGorunumUygula(QApplication& uygulama)
{
    uygulama.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette r;
    const QColor zemin(0x2B, 0x2E, 0x33);
    const QColor taban(0x1E, 0x20, 0x24);
    const QColor yazi(0xE6, 0xE6, 0xE6);
    r.setColor(QPalette::Window, zemin);
    r.setColor(QPalette::WindowText, yazi);
    r.setColor(QPalette::Base, taban);
    r.setColor(QPalette::AlternateBase, zemin.lighter(110));
    r.setColor(QPalette::ToolTipBase, QColor(0xF0, 0xF8, 0xFF));
    r.setColor(QPalette::ToolTipText, Qt::black);
    r.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    r.setColor(QPalette::Text, yazi);
    r.setColor(QPalette::Button, QColor(0x38, 0x3C, 0x42));
    r.setColor(QPalette::ButtonText, yazi);
    r.setColor(QPalette::BrightText, QColor(0xFF, 0x63, 0x47));
    r.setColor(QPalette::Highlight, QColor(0x2F, 0x6F, 0x8F));
    r.setColor(QPalette::HighlightedText, Qt::white);
    r.setColor(QPalette::Link, QColor(0x7F, 0xFF, 0xD4));
    r.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x70, 0x70));
    r.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x70, 0x70, 0x70));
    r.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x70, 0x70, 0x70));
    uygulama.setPalette(r);
    // The rules restyle tool buttons by hover, checked and pressed state, labels whose baslik
    // property is "true", the widgets named PanelOtoGuncel and OnizleCerceve, and the status bar,
    // splitter handles and tabs.
    uygulama.setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid transparent; border-radius: 4px; padding: 2px; }"
                       "QToolButton:hover { border-color: #5a6068; background: #3a3f46; }"
                       "QToolButton:checked { border-color: #7fffd4; background: #2f4f4f; }"
                       "QToolButton:pressed { background: #2f4f4f; }"
                       "QLabel[baslik=\"true\"] { font-weight: bold; color: #dcdcdc; padding: 2px 4px; }"
                       "QWidget#PanelOtoGuncel { background: #ffe4c4; }"
                       "QWidget#PanelOtoGuncel QLabel { color: black; }"
                       "QWidget#OnizleCerceve { background: #101214; border-radius: 4px; }"
                       "QStatusBar { background: #1e2024; }"
                       "QStatusBar QLabel { padding: 0 6px; }"
                       "QSplitter::handle { background: #23262a; }"
                       "QSplitter::handle:hover { background: #3a6f6f; }"
                       "QTabWidget::pane { border: 1px solid #3a3f46; }"
                       "QTabBar::tab { padding: 4px 10px; }"
                       "QTabBar::tab:selected { color: #7fffd4; }"));
}

// Each call paints a fresh pixmap and nothing is kept between calls, so the same glyph can be
// asked for in different colours.
QIcon StudioSimge(TSimge simge, const QColor& renk)
{
    QPixmap resim(kSimgeBoyut, kSimgeBoyut);
    resim.fill(Qt::transparent);
    QPainter p(&resim);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The outline pen is 5 pixels wide with round ends and joins. It is used by the ring and by
    // most outlined glyphs.
    const QPen kalem(renk, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // By default, shapes are filled with no outline. Cases that stroke set the pen themselves, and
    // the block after the switch resets it before filling the path.
    p.setPen(Qt::NoPen);
    p.setBrush(renk);
    // Triangles and other path pieces collect here, and the block after the switch fills them in
    // the glyph colour.
    QPainterPath yol;
    switch (simge) {
    case TSimge::Prompt:
        p.drawRect(QRectF(10, 12, 6, 40));
        Ucgen(yol, {22, 12}, {54, 32}, {22, 52});
        break;
    case TSimge::Baslat:
        Ucgen(yol, {18, 10}, {54, 32}, {18, 54});
        break;
    case TSimge::Durdur:
        p.drawRoundedRect(QRectF(14, 14, 36, 36), 3, 3);
        break;
    case TSimge::ImleceGit:
        // A vertical bar between two triangles that point inward to it.
        p.drawRect(QRectF(30, 6, 4, 52));
        Ucgen(yol, {8, 18}, {26, 32}, {8, 46});
        Ucgen(yol, {56, 18}, {38, 32}, {56, 46});
        break;
    // These two values share one glyph; OtoGuncel adds a dot at the centre of the same ring.
    case TSimge::Guncelle:
    case TSimge::MosGuncel:
        DaireOk(p, kalem);
        break;
    case TSimge::OtoGuncel:
        DaireOk(p, kalem);
        p.setPen(Qt::NoPen);
        p.setBrush(renk);
        p.drawEllipse(QPointF(32, 32), 6, 6);
        break;
    case TSimge::GitBas:
        p.drawRect(QRectF(12, 8, 40, 6));
        Ucgen(yol, {32, 18}, {54, 50}, {10, 50});
        break;
    case TSimge::GitSon:
        p.drawRect(QRectF(12, 50, 40, 6));
        Ucgen(yol, {10, 14}, {54, 14}, {32, 46});
        break;
    // Pairs of values share the same upward and downward triangles.
    case TSimge::GitOnceki:
    case TSimge::HizYukari:
        Ucgen(yol, {32, 12}, {56, 48}, {8, 48});
        break;
    case TSimge::GitSonraki:
    case TSimge::HizAsagi:
        Ucgen(yol, {8, 16}, {56, 16}, {32, 52});
        break;
    case TSimge::Katla:
        Ucgen(yol, {14, 24}, {50, 24}, {32, 44});
        break;
    case TSimge::Katli:
        Ucgen(yol, {42, 14}, {42, 50}, {22, 32});
        break;
    // Two triangles, one pointing up on the left and one pointing down on the right, each sitting
    // on its own shaft.
    case TSimge::Flip:
        Ucgen(yol, {20, 4}, {34, 22}, {6, 22});
        Ucgen(yol, {30, 42}, {58, 42}, {44, 60});
        p.drawRect(QRectF(17, 20, 6, 28));
        p.drawRect(QRectF(41, 16, 6, 28));
        break;
    case TSimge::BosEkran:
        p.setPen(kalem);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(8, 14, 48, 32), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(renk);
        p.drawRect(QRectF(26, 48, 12, 8));
        break;
    // The braces open a scope for the local path, which a case label may not jump over.
    case TSimge::Onizle: {
        p.setPen(kalem);
        p.setBrush(Qt::NoBrush);
        QPainterPath goz;
        // Two quadratic curves that meet at x 6 and x 58 form an eye shape around the filled
        // pupil.
        goz.moveTo(6, 32);
        goz.quadTo(32, 6, 58, 32);
        goz.quadTo(32, 58, 6, 32);
        p.drawPath(goz);
        p.setPen(Qt::NoPen);
        p.setBrush(renk);
        p.drawEllipse(QPointF(32, 32), 8, 8);
        break;
    }
    case TSimge::Isaretci:
        Ucgen(yol, {6, 18}, {26, 32}, {6, 46});
        p.drawRect(QRectF(30, 29, 28, 6));
        break;
    case TSimge::Klavye:
        p.setPen(kalem);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(6, 16, 52, 32), 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(renk);
        // Two rows of five 5-pixel keys, spaced 9 pixels apart from x 12, with a wider bar below
        // them.
        for (int i = 0; i < 5; ++i) {
            p.drawRect(QRectF(12 + i * 9, 23, 5, 5));
            p.drawRect(QRectF(12 + i * 9, 31, 5, 5));
        }
        p.drawRect(QRectF(18, 39, 28, 4));
        break;
    case TSimge::Baglan:
        p.drawRect(QRectF(22, 6, 5, 14));
        p.drawRect(QRectF(37, 6, 5, 14));
        p.drawRoundedRect(QRectF(14, 18, 36, 20), 4, 4);
        p.drawRect(QRectF(29, 38, 6, 20));
        break;
    case TSimge::Monitor:
        p.setPen(kalem);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(6, 8, 52, 36), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(renk);
        p.drawRect(QRectF(28, 44, 8, 8));
        p.drawRect(QRectF(18, 52, 28, 5));
        break;
    case TSimge::IcerikGetir:
        p.drawRect(QRectF(28, 6, 8, 26));
        Ucgen(yol, {14, 28}, {50, 28}, {32, 46});
        p.drawRect(QRectF(10, 52, 44, 6));
        break;
    case TSimge::Ara:
        p.setPen(kalem);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(26, 26), 16, 16);
        p.drawLine(QPointF(38, 38), QPointF(56, 56));
        break;
    case TSimge::Git:
    case TSimge::HabereGit:
    case TSimge::Gonder:
        p.drawRect(QRectF(8, 28, 30, 8));
        Ucgen(yol, {34, 12}, {58, 32}, {34, 52});
        break;
    // The pencil is drawn in a translated, rotated frame, and its tip triangle is filled there.
    // The case returns early because the shared fill after the switch would draw the path a second
    // time, unrotated.
    case TSimge::Duzenle:
        p.save();
        p.translate(32, 32);
        p.rotate(45);
        p.drawRect(QRectF(-6, -26, 12, 40));
        Ucgen(yol, {-6, 16}, {6, 16}, {0, 28});
        p.drawPath(yol);
        p.restore();
        return QIcon(resim);
    case TSimge::Ekle:
        p.drawRect(QRectF(28, 10, 8, 44));
        p.drawRect(QRectF(10, 28, 44, 8));
        break;
    case TSimge::Sil:
        p.drawRect(QRectF(10, 28, 44, 8));
        break;
    case TSimge::Kaldir:
    case TSimge::Gizle:
        p.setPen(kalem);
        p.drawLine(QPointF(16, 16), QPointF(48, 48));
        p.drawLine(QPointF(48, 16), QPointF(16, 48));
        break;
    // The page outline is built in the shared path but stroked, not filled. Returning here keeps
    // the block after the switch from filling it.
    case TSimge::Yeni:
        p.setPen(kalem);
        p.setBrush(Qt::NoBrush);
        yol.moveTo(14, 6);
        yol.lineTo(38, 6);
        yol.lineTo(50, 18);
        yol.lineTo(50, 58);
        yol.lineTo(14, 58);
        yol.closeSubpath();
        p.drawPath(yol);
        return QIcon(resim);
    // As with Yeni, the folder outline must not reach the shared fill.
    case TSimge::Ac:
        p.setPen(kalem);
        p.setBrush(Qt::NoBrush);
        yol.moveTo(6, 14);
        yol.lineTo(24, 14);
        yol.lineTo(30, 20);
        yol.lineTo(56, 20);
        yol.lineTo(56, 52);
        yol.lineTo(6, 52);
        yol.closeSubpath();
        p.drawPath(yol);
        return QIcon(resim);
    case TSimge::Kaydet:
        p.setPen(kalem);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(8, 8, 48, 48), 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(renk);
        p.drawRect(QRectF(18, 8, 26, 16));
        p.drawRect(QRectF(18, 36, 28, 20));
        break;
    case TSimge::Kes:
        p.setPen(kalem);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(18, 48), 8, 8);
        p.drawEllipse(QPointF(46, 48), 8, 8);
        p.drawLine(QPointF(23, 42), QPointF(46, 6));
        p.drawLine(QPointF(41, 42), QPointF(18, 6));
        break;
    case TSimge::Kopyala:
        p.setPen(kalem);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(8, 8, 32, 36));
        p.drawRect(QRectF(24, 22, 32, 36));
        break;
    case TSimge::Yapistir:
        p.setPen(kalem);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(10, 10, 44, 48), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(renk);
        p.drawRect(QRectF(22, 4, 20, 12));
        break;
    case TSimge::TumunuSec:
        // A dashed 4-pixel pen replaces the round-capped one to draw a selection frame.
        p.setPen(QPen(renk, 4, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(8, 8, 48, 48));
        break;
    // Text glyphs return at once; their shared path is still empty.
    case TSimge::Baslik:
        p.setPen(renk);
        Yazi(p, QStringLiteral("H1"), 30, true, false, false);
        return QIcon(resim);
    case TSimge::BicimTemizle:
        p.setPen(renk);
        Yazi(p, QStringLiteral("T\u2093"), 34, true, false, false);
        return QIcon(resim);
    case TSimge::Takip:
        p.drawRect(QRectF(8, 10, 30, 5));
        p.drawRect(QRectF(8, 22, 30, 5));
        p.drawRect(QRectF(8, 34, 30, 5));
        Ucgen(yol, {42, 30}, {58, 30}, {50, 54});
        p.drawRect(QRectF(47, 10, 6, 22));
        break;
    case TSimge::BuyukHarf:
        p.setPen(renk);
        Yazi(p, QStringLiteral("AB"), 28, true, false, false);
        return QIcon(resim);
    case TSimge::Marjin:
        p.setPen(kalem);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(6, 8, 52, 48));
        p.setPen(Qt::NoPen);
        p.setBrush(renk);
        p.drawRect(QRectF(18, 18, 28, 4));
        p.drawRect(QRectF(18, 28, 28, 4));
        p.drawRect(QRectF(18, 38, 28, 4));
        break;
    case TSimge::Rtl:
        p.drawRect(QRectF(20, 12, 36, 5));
        p.drawRect(QRectF(30, 24, 26, 5));
        p.drawRect(QRectF(20, 36, 36, 5));
        Ucgen(yol, {4, 48}, {18, 40}, {18, 56});
        p.drawRect(QRectF(16, 46, 36, 5));
        break;
    case TSimge::Yerlesim:
        p.drawRect(QRectF(6, 8, 14, 48));
        p.drawRect(QRectF(24, 8, 16, 48));
        p.drawRect(QRectF(44, 8, 14, 22));
        p.drawRect(QRectF(44, 34, 14, 22));
        break;
    case TSimge::Baglanti:
        p.drawEllipse(QPointF(32, 32), 14, 14);
        break;
    case TSimge::Sayac:
        p.setPen(kalem);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(32, 36), 22, 22);
        p.drawLine(QPointF(32, 36), QPointF(32, 22));
        p.drawLine(QPointF(32, 36), QPointF(42, 42));
        p.drawLine(QPointF(26, 6), QPointF(38, 6));
        break;
    // Hizala and HizalaSol draw the same left-aligned bars.
    case TSimge::Hizala:
    case TSimge::HizalaSol:
        Satirlar(p, Qt::AlignLeft);
        break;
    case TSimge::HizalaOrta:
        Satirlar(p, Qt::AlignHCenter);
        break;
    case TSimge::HizalaSag:
        Satirlar(p, Qt::AlignRight);
        break;
    case TSimge::HizalaGenis:
        Satirlar(p, Qt::AlignJustify);
        break;
    case TSimge::Kalin:
        p.setPen(renk);
        Yazi(p, QStringLiteral("B"), 40, true, false, false);
        return QIcon(resim);
    case TSimge::Italik:
        p.setPen(renk);
        Yazi(p, QStringLiteral("I"), 40, false, true, false);
        return QIcon(resim);
    case TSimge::AltCizgi:
        p.setPen(renk);
        Yazi(p, QStringLiteral("U"), 40, false, false, true);
        return QIcon(resim);
    }
    // Every case that breaks reaches this point: any stroke pen is dropped and the collected path
    // is filled. For cases that drew everything themselves the path is empty, so nothing more is
    // drawn.
    p.setPen(Qt::NoPen);
    p.setBrush(renk);
    p.drawPath(yol);
    return QIcon(resim);
}
