#pragma once

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextFormat>
#include <QTextObjectInterface>
#include <QVariantList>

class QTextDocument;
class QTextBlock;

// Where the script's HTML lives inside a QTextDocument.
namespace BelgeOzellik {
enum : int {
    Etiket = QTextFormat::UserProperty + 0x4C00, // block: lower-case tag; empty for inline content under a container
    Oznitelikler,                                // block, object, <br>: name, value, ... in source order
    Sarmallar,                                   // block: enclosing elements, outermost first
    SatirIci,                                    // char: enclosing inline elements, outermost first
    HamHtml,                                     // hidden object: the element's HTML as it came
    BantRenk,                                    // block: background band colour
    BantUst,                                     // block: band padding above and below the text, px
    BantAlt,
    Gizli,                                       // block: kept but not shown
    Sonra,                                       // flag object: the generated text it paints
    SonraRenk,
    SonraZemin,
    SonraKalin,
    SonraDolgu,
};
}

// Object characters of the script document.
namespace BelgeNesne {
enum : int {
    Imlec = QTextFormat::UserObject + 0x4C0, // <promptercursor/>: zero size, paints nothing
    GizliHtml,                                // content the look hides, kept verbatim: zero size
    SonBr,                                    // a <br> that ends its block: zero size
    BosSatirIci,                              // stands in for an empty inline element: zero size
    Bayrak,                                   // generated content after an element (bookmark flag); never exported
};
}

// One element of an enclosing chain; uid tells two equal-looking siblings apart.
struct TElemanKaydi {
    int Uid = 0;
    QString Etiket;
    QStringList Oznitelik;

};
using TZincir = std::vector<TElemanKaydi>;
// Lists are stored as one text: the format collection hashes texts, not lists, and a script has
// thousands of distinct formats.
TZincir ZincirOku(const QVariant& v);
QVariant ZincirVariant(const TZincir& z);
QStringList OznitelikOku(const QVariant& v);
QVariant OznitelikVariant(const QStringList& oz);

QString OznitelikDeger(const QStringList& oz, const QString& ad, bool* var = nullptr);
void OznitelikYaz(QStringList& oz, const QString& ad, const QString& deger); // replaces in place or appends
bool OznitelikKaldir(QStringList& oz, const QString& ad);

int YeniUid(QTextDocument* belge); // unique within the document

// Sizes and paints the document's object characters.
class TBelgeNesneCizici : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int posInDocument,
                    const QTextFormat& format) override;
    // Registers the handlers with the document's layout (again after the layout changed).
    static void Kaydet(QTextDocument* belge);
};
