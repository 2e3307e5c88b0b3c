#pragma once

#include "BelgeEditor.h"

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QPropertyAnimation;
class QTextEdit;

// The studio's QTextEdit as a script editor: page colours on the viewport, heading bands painted under
// the text (unless the editor paints them itself), one scroll animation on the vertical scroll bar, and
// blocks split by Enter put right (a new block has no id or name of the old one; after a heading comes a
// paragraph).
class TMetinEditorAdaptor final : public QObject, public IBelgeEditor {
    Q_OBJECT
public:
    // bantCiz false: the editor paints the heading bands itself (a scaled view).
    explicit TMetinEditorAdaptor(QTextEdit& editor, QObject* ust = nullptr, bool bantCiz = true);

    QTextDocument* Belge() override;
    QTextCursor Imlec() const override;
    void ImlecAyarla(const QTextCursor& imlec) override;
    const TStilModel& Stil() const override { return FStil; }
    void StilAyarla(const TStilModel& model) override;
    double DikeyKaydirma() const override;
    void DikeyKaydirmaAyarla(double deger) override;
    void DikeyKaydirmaAnimasyon(int hedef, double sureSn) override;
    void Yenile() override;

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    bool Bol(QKeyEvent* olay);

    QTextEdit& FEditor;
    TStilModel FStil;
    bool FBantCiz = true;
    QPointer<QPropertyAnimation> FAnimasyon;
    bool FBolmede = false; // the editor is handling Enter itself
};
