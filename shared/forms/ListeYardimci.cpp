/*
 * Thin helpers over QComboBox, QTableWidget and QStringList for the settings forms. Grid rows move
 * by copying cell texts column by column through Hucre and HucreYaz, so deleting or compacting
 * rows shifts texts upward and then shortens the row count. Any other item settings stay with
 * their row position.
 */
#include "ListeYardimci.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QTableWidget>

namespace {

// A cell without an item reads as empty, so unset cells count toward a blank row.
QString Hucre(const QTableWidget& grid, int satir, int sutun)
{
    const QTableWidgetItem* oge = grid.item(satir, sutun);
    return oge ? oge->text() : QString();
}

void HucreYaz(QTableWidget& grid, int satir, int sutun, const QString& metin)
{
    // An existing item is reused, so its other settings stay. Only a missing cell gets a new item,
    // which the grid then owns.
    if (QTableWidgetItem* oge = grid.item(satir, sutun))
        oge->setText(metin);
    else
        grid.setItem(satir, sutun, new QTableWidgetItem(metin));
}

} // namespace

QString SeciliMetinGetir(const QComboBox& kutu)
{
    return kutu.currentIndex() < 0 ? QString() : kutu.itemText(kutu.currentIndex());
}

int MetinSec(QComboBox& kutu, const QString& metin)
{
    int sira = -1;
    for (int i = 0; i < kutu.count(); ++i)
        if (AsciiEsit(kutu.itemText(i), metin)) {
            sira = i;
            break;
        }
    // With no match sira stays -1, and setting it clears the selection.
    if (sira != kutu.currentIndex())
        kutu.setCurrentIndex(sira);
    return sira;
}

void ComboOgeRenkAyarla(QComboBox& kutu, int sira, quint32 renk)
{
    if (sira < 0 || sira >= kutu.count())
        return;
    kutu.setItemData(sira, QBrush(QColor::fromRgba(renk)), Qt::ForegroundRole);
}

bool GridSatirDolu(const QTableWidget& grid, int satir, const TBaytDizi& sutunlar)
{
    if (sutunlar.empty()) {
        for (int s = 0; s < grid.columnCount(); ++s)
            if (!Kirp(Hucre(grid, satir, s)).isEmpty())
                return true;
        return false;
    }
    // Listed columns past the grid's width are skipped, not read.
    for (const quint8 s : sutunlar)
        if (s < grid.columnCount() && !Kirp(Hucre(grid, satir, s)).isEmpty())
            return true;
    return false;
}

void GridSatirKopyala(QTableWidget& grid, int kaynak, int hedef)
{
    for (int s = 0; s < grid.columnCount(); ++s)
        HucreYaz(grid, hedef, s, Hucre(grid, kaynak, s));
}

void GridBosSatirlariSil(QTableWidget& grid, const TBaytDizi& sutunlar)
{
    int bos = 0;
    // bos is the next write position and never passes satir, so a copy only lands on a row already
    // read. Example: filled, empty, filled copies row 2 to row 1 and leaves 2 rows.
    for (int satir = 0; satir < grid.rowCount(); ++satir) {
        if (!GridSatirDolu(grid, satir, sutunlar))
            continue;
        if (satir != bos)
            GridSatirKopyala(grid, satir, bos);
        ++bos;
    }
    grid.setRowCount(bos);
}

void GridSatirSil(QTableWidget& grid, int satir)
{
    if (satir == -1)
        satir = grid.currentRow();
    if (satir < 0 || satir >= grid.rowCount())
        return;
    // Each later row's texts move up by one, then the duplicated last row is dropped.
    for (int i = satir; i < grid.rowCount() - 1; ++i)
        GridSatirKopyala(grid, i + 1, i);
    grid.setRowCount(grid.rowCount() - 1);
}

int ListeIndeksBul(const QStringList& liste, const QString& metin, bool icerir)
{
    for (int i = 0; i < liste.size(); ++i)
        if (icerir ? liste[i].contains(metin, Qt::CaseSensitive) : AsciiEsit(liste[i], metin))
            return i;
    return -1;
}
