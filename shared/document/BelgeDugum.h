#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class QTextDocument;

// One element of the script as the document holds it: an enclosing container, a block, an inline
// element or an object (the cursor, hidden content).
enum class TDugumTur { Sarmal, Blok, SatirIci, Nesne };

struct TBelgeDugum {
    TDugumTur Tur = TDugumTur::Blok;
    QString Etiket; // lower case
    int Uid = 0;    // containers and inline elements
    int Blok = 0;   // number of the (first) block
    int Konum = 0;  // document position of its first character
    int Ust = -1;   // index of the parent in the list it came from; -1 under the body
};

namespace BelgeDugum {

// Every element in document order, parents before children.
std::vector<TBelgeDugum> Tumu(const QTextDocument* belge);
// The node's index in liste and its ancestors' up to the body: true when any has that tag.
bool AtaEtiketi(const std::vector<TBelgeDugum>& liste, int indeks, const QString& etiket);

// The node's attributes: name, value, ... in source order.
QStringList Oznitelikler(const QTextDocument* belge, const TBelgeDugum& d);
// The value of attribute ad (ASCII case-insensitive); *var tells whether the node has it.
QString Oznitelik(const QTextDocument* belge, const TBelgeDugum& d, const QString& ad, bool* var = nullptr);
// Changes are undoable edits of the document: all attributes replaced, one set (replaced in place or
// appended), one removed (true when it was there).
void OznitelikleriYaz(QTextDocument* belge, const TBelgeDugum& d, const QStringList& oz);
void OznitelikAyarla(QTextDocument* belge, const TBelgeDugum& d, const QString& ad, const QString& deger);
bool OznitelikSil(QTextDocument* belge, const TBelgeDugum& d, const QString& ad);

QString Metin(const QTextDocument* belge, const TBelgeDugum& d); // inner text; line breaks as LF

} // namespace BelgeDugum
