#pragma once

#include <QStyledItemDelegate>

class QPainter;

// Draws the device grid's cells: texts, the status lamp, and a hand-set's distance bars and battery.
class TCihazListeCizici : public QStyledItemDelegate {
public:
    enum TSutun { Tip, Model, Durum, Mesafe, Pil };

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& secenek, const QModelIndex& indeks) const override;

    // One cell; pil is the row's battery text (empty for all but hand-sets). sonRenk is the status lamp's colour
    // kept from the last lamp drawn: an unknown status keeps it.
    static void HucreCiz(QPainter& p, const QRect& alan, int sutun, const QString& deger, const QString& pil,
                         quint32& sonRenk);

private:
    mutable quint32 FSonRenk = 0xFFC0C0C0;
};
