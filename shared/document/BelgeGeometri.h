#pragma once

#include "BelgeDugum.h"

#include <QRectF>
#include <QString>

#include <vector>

class QPainter;
class QTextBlock;
class QTextDocument;

struct TBaslikKonum {
    QString Kod;  // the heading's id
    double Konum; // top of its band, document pixels
};

// Positions in the laid-out script (0 at the top, growing downwards) and painting it.
namespace BelgeGeometri {

// The height of the one page a script is laid out on: just under Qt's fixed-point limit of 33 554 431 px.
inline constexpr double kSayfaYukseklikPx = 33'000'000;

void GenislikAyarla(QTextDocument* belge, double genislikPx); // lays the document out at that width
double Yukseklik(QTextDocument* belge);                       // the laid-out height, px

// Top of a block's box, band padding included; a hidden block reports where the next shown one starts.
double BlokUst(QTextDocument* belge, const QTextBlock& blok);
// Top of a node: its block's for blocks and containers, else its line's.
double DugumUst(QTextDocument* belge, const TBelgeDugum& d);
// The node's box from DugumUst down: blocks with the band below, containers to their last block; an
// inline node or object gets its line's height and no width.
QRectF DugumDikdortgen(QTextDocument* belge, const TBelgeDugum& d);

double ElemanKonum(QTextDocument* belge, const QString& id);     // first element with that id (exact); -1 none
double ImlecKonum(QTextDocument* belge);                         // the first cursor element; -1 none
std::vector<TBaslikKonum> BaslikKonumlari(QTextDocument* belge); // every h1 not inside another, in order

// Page colour, heading bands, then the text, inside alan (document co-ordinates).
void Ciz(QPainter& ressam, QTextDocument* belge, const QRectF& alan);
void BantlariCiz(QPainter& ressam, QTextDocument* belge, const QRectF& alan);

} // namespace BelgeGeometri
