/*
 * Paints each cell of the story list from the drawing data THaberListe::Cizim gives for its row,
 * and fixes every row's height. Column 0 is the number column; any other column is drawn as the
 * title.
 */
#include "HaberListeCizici.h"

#include <studio/stories/HaberListe.h>

#include <QPainter>

THaberListeCizici::THaberListeCizici(const THaberListe& liste, QObject* ust) : QStyledItemDelegate(ust), FListe(liste)
{
}

void THaberListeCizici::paint(QPainter* ressam, const QStyleOptionViewItem& secenek, const QModelIndex& indeks) const
{
    THaberListe::TCizim cizim;
    // A row with no story gets nothing painted, not even the default cell.
    if (!FListe.Cizim(indeks.row(), cizim))
        return;
    const bool sira = indeks.column() == 0;
    const QRect r = secenek.rect;
    // Opacity, clipping, pen and font all change below, and restore hands the painter back
    // unchanged.
    ressam->save();
    if (secenek.state & QStyle::State_Selected) {
        QColor secim = secenek.palette.color(QPalette::Highlight);
        // The selection is laid at 45% alpha, so the bands and text drawn over it stay readable.
        secim.setAlphaF(0.45f);
        ressam->fillRect(r, secim);
    }
    if (sira) {
        ressam->setOpacity(kSiraZeminOpaklik);
        ressam->fillRect(r, QColor::fromRgba(kSiraZemin));
        ressam->setOpacity(1);
    }
    if (cizim.EngineHaberi) {
        // Grown past the cell so the band runs unbroken over the row.
        ressam->setClipping(false);
        ressam->fillRect(r.adjusted(-3, -3, 3, 3), QColor::fromRgba(kEngineHaber));
    }
    ressam->setFont(secenek.font);
    if (sira) {
        ressam->setPen(QColor::fromRgba(cizim.SayfaEtiketi ? kSayfaYazi : kSiraYazi));
        ressam->drawText(r, Qt::AlignCenter | Qt::TextSingleLine, cizim.Sira);
    } else {
        ressam->setOpacity(cizim.Gizli ? kGizliOpaklik : 1.0);
        ressam->setPen(QColor::fromRgba(cizim.Gorunuyor ? kGorunenYazi : kBaslikYazi));
        // The title is inset 6 px on the left and 4 px on the right, then cut with an ellipsis to
        // fit that width.
        const QRect alan = r.adjusted(6, 0, -4, 0);
        const QString metin = secenek.fontMetrics.elidedText(cizim.Baslik, Qt::ElideRight, alan.width());
        ressam->drawText(alan, Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, metin);
    }
    ressam->restore();
}

QSize THaberListeCizici::sizeHint(const QStyleOptionViewItem& secenek, const QModelIndex& indeks) const
{
    // Only the height is fixed, to the list's row height; the width stays the base delegate's.
    return {QStyledItemDelegate::sizeHint(secenek, indeks).width(), THaberListe::kSatirYukseklik};
}
