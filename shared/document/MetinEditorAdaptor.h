#pragma once

#include "BelgeEditor.h"

#include <QObject>
#include <QPointer>

class QPropertyAnimation;
class QTextEdit;

// The studio's QTextEdit as a script editor: page colours on the viewport, heading bands painted under
// the text (unless the editor paints them itself), and one scroll animation on the vertical scroll bar.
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
    QTextEdit& FEditor;
    TStilModel FStil;
    bool FBantCiz = true;
    QPointer<QPropertyAnimation> FAnimasyon;
};
