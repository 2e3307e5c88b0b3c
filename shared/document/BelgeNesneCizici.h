#pragma once

#include <QObject>
#include <QSizeF>
#include <QTextFormat>
#include <QTextObjectInterface>

class QPainter;
class QRectF;
class QTextDocument;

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
