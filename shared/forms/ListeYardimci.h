#pragma once

#include <shared/text/GenelYardimci.h>

#include <QString>
#include <QStringList>

class QComboBox;
class QTableWidget;

// Combo-box, grid and string-list helpers of the settings forms and the spot messages. Main thread only.

QString SeciliMetinGetir(const QComboBox& kutu); // empty when no item is selected
// Index of the first item equal to metin (ASCII letters without case), or -1; the selection follows it only
// when it differs from the current one.
int MetinSec(QComboBox& kutu, const QString& metin);
// Gives that item its own text colour, which the style cannot override.
void ComboOgeRenkAyarla(QComboBox& kutu, int sira, quint32 renk);

// A row is filled when one of the listed columns (all when the list is empty) holds text after trimming.
bool GridSatirDolu(const QTableWidget& grid, int satir, const TBaytDizi& sutunlar);
void GridSatirKopyala(QTableWidget& grid, int kaynak, int hedef); // the cell texts of every column
// Moves the filled rows up in their order and drops the rest.
void GridBosSatirlariSil(QTableWidget& grid, const TBaytDizi& sutunlar);
// Deletes one row (-1: the current row); a row outside the grid is ignored.
void GridSatirSil(QTableWidget& grid, int satir = -1);

// icerir: the first item containing metin (case-sensitive); otherwise the first item equal to it with ASCII
// letters compared without case. -1 when none.
int ListeIndeksBul(const QStringList& liste, const QString& metin, bool icerir);
