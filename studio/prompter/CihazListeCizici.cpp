/*
 * Paints each cell of the device grid. paint lets the style draw the item's selection and
 * background with the text removed, then HucreCiz draws the column's own content. Type and model
 * are plain text, and the status becomes a filled circle coloured by DurumRenk. Hand-set rows,
 * which carry a battery text, also get three distance bars and a battery gauge. The last lamp
 * colour lives in the delegate's single FSonRenk, shared by every row, so a status outside -1..2
 * repeats whatever lamp was painted just before it.
 */
#include "CihazListeCizici.h"

#include <shared/text/GenelYardimci.h>

#include <QPainter>
#include <QStyle>
#include <QWidget>

namespace {

constexpr quint32 kAcikMavi = 0xFF87CEFA; // light sky blue
constexpr double kSoluk = 0.2;

// Each of the four known status values gets a fixed colour; any other value returns onceki
// unchanged, which is how an unknown status keeps the previous lamp.
quint32 DurumRenk(qint32 durum, quint32 onceki)
{
    switch (durum) {
    case -1:
        return 0xFF808080;
    case 0:
        return 0xFFC0C0C0;
    case 1:
        return 0xFFFFD700;
    case 2:
        return 0xFF7FFFD4;
    default:
        return onceki;
    }
}

qint32 Sayi(const QString& metin)
{
    qint32 deger = 0;
    // A text that TamSayiOkuKati rejects after trimming gives 0, so such a status draws the lamp
    // of status 0 rather than keeping the last colour.
    return TamSayiOkuKati(Kirp(metin), deger) ? deger : 0;
}

void Dolgu(QPainter& p, const QRectF& alan, quint32 renk, double saydamlik)
{
    // Opacity is put back to 1 afterwards, so later drawing on the same painter is not faded.
    p.setOpacity(saydamlik);
    p.fillRect(alan, QColor::fromRgba(renk));
    p.setOpacity(1);
}

} // namespace

void TCihazListeCizici::paint(QPainter* p, const QStyleOptionViewItem& secenek, const QModelIndex& indeks) const
{
    QStyleOptionViewItem s = secenek;
    initStyleOption(&s, indeks);
    // With the text cleared, the style draws no value of its own; HucreCiz draws it instead.
    s.text.clear();
    // The selection and the background as the style draws them; the content is ours.
    s.widget ? s.widget->style()->drawControl(QStyle::CE_ItemViewItem, &s, p, s.widget)
             : QStyledItemDelegate::paint(p, s, {});
    // The same row's battery text decides whether distance and battery are drawn, since it is
    // empty for every row but a hand-set's.
    const QString pil = indeks.siblingAtColumn(Pil).data().toString();
    // save and restore undo the pen, brush and antialiasing that HucreCiz sets, so the next cell
    // starts from the painter as it was.
    p->save();
    p->setPen(secenek.palette.color(QPalette::Text));
    HucreCiz(*p, secenek.rect, indeks.column(), indeks.data().toString(), pil, FSonRenk);
    p->restore();
}

void TCihazListeCizici::HucreCiz(QPainter& p, const QRect& alan, int sutun, const QString& deger, const QString& pil,
                                 quint32& sonRenk)
{
    // taban is the cell's vertical middle; the bars and the battery body share taban + 8 as their
    // bottom line.
    const int taban = alan.top() + alan.height() / 2;
    switch (sutun) {
    case Tip:
    case Model:
        p.drawText(alan.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, deger);
        return;
    case Durum: {
        // A lamp where the symbol font would have drawn its glyph.
        sonRenk = DurumRenk(Sayi(deger), sonRenk);
        const QRect lamba = alan.adjusted(2, 0, 0, 0);
        // The radius is a quarter of the shorter side, so the lamp's diameter is half of it: a
        // 20-pixel-high cell gives r = 5.
        const int r = std::min(lamba.width(), lamba.height()) / 4;
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(sonRenk));
        p.drawEllipse(lamba.center(), r, r);
        return;
    }
    case Mesafe: {
        if (pil.isEmpty())
            return;
        const qint32 mesafe = Sayi(deger);
        const int x = alan.left() + 2;
        const int yukseklik[] = {6, 9, 12};
        // Bar n (heights 6, 9 and 12, 5 pixels apart, 4 wide) is solid when the distance is at
        // least n and faint otherwise: distance 2 lights the first two, 0 or less lights none, and
        // anything above 3 lights all three.
        for (int n = 1; n <= 3; ++n) {
            const int h = yukseklik[n - 1];
            Dolgu(p, QRectF(x + (n - 1) * 5, taban + 8 - h, 4, h), kAcikMavi, mesafe >= n ? 1.0 : kSoluk);
        }
        return;
    }
    case Pil: {
        if (pil.isEmpty())
            return;
        qint32 dolu = Sayi(deger);
        // An out-of-range percentage draws as empty rather than spilling past the 12-pixel body.
        if (dolu < 0 || dolu > 100)
            dolu = 0;
        const int x = alan.left() + 4;
        Dolgu(p, QRectF(x, taban + 8 - 12, 7, 12), kAcikMavi, kSoluk);
        // The fill grows up from the bottom over 11 of the body's 12 pixels: 50% gives 5.5 pixels.
        const double yuk = dolu * 11 / 100.0;
        Dolgu(p, QRectF(x, taban + 8 - yuk, 7, yuk), kAcikMavi, 1.0);
        // The small tip just above the body is near solid only at exactly 100.
        Dolgu(p, QRectF(alan.left() + 6, taban - 3 - 2, 3, 2), kAcikMavi, dolu == 100 ? 0.9 : kSoluk);
        return;
    }
    default:
        return;
    }
}
