/*
 * Wraps a QTextEdit behind IBelgeEditor. Cursor, scroll and palette calls go straight to the
 * widget. An event filter on the editor, and on its viewport when bands are drawn here, intercepts
 * Enter and paint events. Enter is delivered to the editor inside one edit block, and a plain
 * split is then put right by BelgeAktarim::BolmeDuzelt using the stored style model. Paint events
 * draw the heading bands before the editor paints its text. FStil feeds both the palette and that
 * split fix.
 */
#include "MetinEditorAdaptor.h"

#include "BelgeAktarim.h"
#include "BelgeGeometri.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>

TMetinEditorAdaptor::TMetinEditorAdaptor(QTextEdit& editor, QObject* ust, bool bantCiz)
    : QObject(ust), FEditor(editor), FBantCiz(bantCiz)
{
    // Without this filter the viewport's paint events never reach eventFilter, so no bands are
    // drawn here.
    if (FBantCiz)
        FEditor.viewport()->installEventFilter(this);
    FEditor.installEventFilter(this);
    // Applies the default model's colours so the palette matches FStil from the start.
    StilAyarla(FStil);
}

QTextDocument* TMetinEditorAdaptor::Belge()
{
    return FEditor.document();
}

QTextCursor TMetinEditorAdaptor::Imlec() const
{
    return FEditor.textCursor();
}

void TMetinEditorAdaptor::ImlecAyarla(const QTextCursor& imlec)
{
    FEditor.setTextCursor(imlec);
}

void TMetinEditorAdaptor::StilAyarla(const TStilModel& model)
{
    FStil = model;
    QPalette p = FEditor.viewport()->palette();
    p.setColor(QPalette::Base, model.SayfaZemin());
    p.setColor(QPalette::Text, model.Govde().Renk);
    FEditor.viewport()->setPalette(p);
    FEditor.setPalette(p);
}

double TMetinEditorAdaptor::DikeyKaydirma() const
{
    return FEditor.verticalScrollBar()->value();
}

void TMetinEditorAdaptor::DikeyKaydirmaAyarla(double deger)
{
    FEditor.verticalScrollBar()->setValue(int(std::lround(deger)));
}

void TMetinEditorAdaptor::DikeyKaydirmaAnimasyon(int hedef, double sureSn)
{
    QScrollBar* cubuk = FEditor.verticalScrollBar();
    // The QPointer becomes null if the scroll bar that owns the animation is destroyed, and a new
    // animation is then made.
    if (!FAnimasyon) {
        // One animation for the editor's life, parented to the bar it moves.
        FAnimasyon = new QPropertyAnimation(cubuk, "value", cubuk);
    } else {
        // Stopped before reuse so the new run starts from the bar's current value.
        FAnimasyon->stop();
    }
    FAnimasyon->setStartValue(cubuk->value());
    FAnimasyon->setEndValue(hedef);
    // Seconds become milliseconds, so 0.25 gives 250; negative durations are clamped to 0.
    FAnimasyon->setDuration(qMax(0, int(std::lround(sureSn * 1000))));
    FAnimasyon->start();
}

void TMetinEditorAdaptor::Yenile()
{
    FEditor.viewport()->update();
}

bool TMetinEditorAdaptor::Bol(QKeyEvent* olay)
{
    QTextDocument* belge = FEditor.document();
    const QTextCursor once = FEditor.textCursor();
    const int ilk = belge->findBlock(once.selectionStart()).blockNumber();
    // The expected block count after a plain split: the selected blocks merge into one, then one
    // block is added. With 10 blocks and a selection over blocks 3..5 this is 10 - 2 + 1 = 9.
    const int beklenen = belge->blockCount() - (belge->findBlock(once.selectionEnd()).blockNumber() - ilk) + 1;
    // The key and the fix of its new block are one undo step.
    QTextCursor grup(belge);
    grup.beginEditBlock();
    // Stops eventFilter from catching this same key again while the editor handles it.
    FBolmede = true;
    // The editor's own handling, with whatever a subclass makes of the key.
    static_cast<QObject&>(FEditor).event(olay);
    FBolmede = false;
    const QTextCursor sonra = FEditor.textCursor();
    // The split is fixed only when the key did one plain split, with the caret at the start of the
    // block after the first selected one. Any other result of the key is left untouched.
    if (belge->blockCount() == beklenen && sonra.blockNumber() == ilk + 1 && sonra.atBlockStart()) {
        const QTextCharFormat yazi = BelgeAktarim::BolmeDuzelt(belge, FStil, ilk);
        // A length of 1 is only the block separator, so an empty new block gets the returned
        // character format and typed text uses it.
        if (FEditor.textCursor().block().length() <= 1)
            FEditor.setCurrentCharFormat(yazi);
    }
    grup.endEditBlock();
    // The key counts as consumed, so the editor does not receive it a second time.
    return true;
}

bool TMetinEditorAdaptor::eventFilter(QObject* nesne, QEvent* olay)
{
    if (nesne == &FEditor && olay->type() == QEvent::KeyPress && !FBolmede) {
        auto* tus = static_cast<QKeyEvent*>(olay);
        // Splitting copies the block's format, its id and name with it; the new block is put right after.
        if (tus->key() == Qt::Key_Return || tus->key() == Qt::Key_Enter)
            return Bol(tus);
    }
    if (nesne == FEditor.viewport() && olay->type() == QEvent::Paint) {
        // Bands first; the editor then paints its text over them.
        QPainter ressam(FEditor.viewport());
        // Translating by the scroll offsets puts the painter in document coordinates, and alan is
        // the visible part of the document.
        const QPointF kayma(FEditor.horizontalScrollBar()->value(), FEditor.verticalScrollBar()->value());
        ressam.translate(-kayma);
        const QRectF alan(kayma, QSizeF(FEditor.viewport()->size()));
        BelgeGeometri::BantlariCiz(ressam, FEditor.document(), alan);
    }
    // The base filter returns false, so the paint event still reaches the viewport and the text is
    // drawn over the bands.
    return QObject::eventFilter(nesne, olay);
}
