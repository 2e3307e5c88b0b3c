/*
 * Sizes and paints the script document's object characters for Qt's text layout. Only the flag
 * kind gets a size and a picture, both taken from its own format properties: the generated text,
 * optional bold, colour, background and padding. Every other kind registered here has zero size
 * and draws nothing. Kaydet hooks one shared handler object into a document's layout.
 */
#include "BelgeNesneCizici.h"

#include "BelgeOzellik.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextDocument>

// Width is the generated text's advance in the font the paint uses, plus the padding on both
// sides; height is one line of that font. Example: text 20 px wide with padding 5 gives a width of
// 30.
QSizeF TBelgeNesneCizici::intrinsicSize(QTextDocument*, int, const QTextFormat& format)
{
    if (format.objectType() != BelgeNesne::Bayrak)
        return {0, 0};
    const QTextCharFormat cf = format.toCharFormat();
    QFont f = cf.font();
    if (format.boolProperty(BelgeOzellik::SonraKalin))
        f.setBold(true);
    const QFontMetricsF fm(f);
    const double dolgu = format.doubleProperty(BelgeOzellik::SonraDolgu);
    return {fm.horizontalAdvance(format.stringProperty(BelgeOzellik::Sonra)) + 2 * dolgu, fm.height()};
}

void TBelgeNesneCizici::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                                   const QTextFormat& format)
{
    if (format.objectType() != BelgeNesne::Bayrak)
        return;
    const QTextCharFormat cf = format.toCharFormat();
    QFont f = cf.font();
    if (format.boolProperty(BelgeOzellik::SonraKalin))
        f.setBold(true);
    const QColor zemin = format.colorProperty(BelgeOzellik::SonraZemin);
    if (zemin.isValid())
        painter->fillRect(rect, zemin);
    // The background fill covers the whole object rect, and the font and pen changes are bracketed
    // by save and restore so the painter is handed back as it came.
    painter->save();
    painter->setFont(f);
    const QColor renk = format.colorProperty(BelgeOzellik::SonraRenk);
    painter->setPen(renk.isValid() ? renk : cf.foreground().color());
    painter->drawText(rect, Qt::AlignCenter, format.stringProperty(BelgeOzellik::Sonra));
    painter->restore();
}

void TBelgeNesneCizici::Kaydet(QTextDocument* belge)
{
    // One handler per document, kept as a direct child so the document owns it and a second call
    // reuses it.
    auto* cizici = belge->findChild<TBelgeNesneCizici*>(QString(), Qt::FindDirectChildrenOnly);
    if (!cizici)
        cizici = new TBelgeNesneCizici(belge);
    QAbstractTextDocumentLayout* yer = belge->documentLayout();
    // Every registration adds a connection to the layout, so a document loaded all day registers once.
    for (int tur : {int(BelgeNesne::Imlec), int(BelgeNesne::GizliHtml), int(BelgeNesne::SonBr),
                    int(BelgeNesne::BosSatirIci), int(BelgeNesne::Bayrak)}) {
        if (yer->handlerForObject(tur) != static_cast<QTextObjectInterface*>(cizici))
            yer->registerHandler(tur, cizici);
    }
}
