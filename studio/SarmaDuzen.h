#pragma once

#include <QLayout>
#include <QList>

// Lays its items out left to right and wraps them onto further rows, so a tool band grows in height
// as the window narrows and every group stays visible.
class TSarmaDuzen final : public QLayout {
public:
    explicit TSarmaDuzen(QWidget* ust = nullptr, int yatayAra = 6, int dikeyAra = 4);

    void SetOrtala(bool ortala) { FOrtala = ortala; } // each row centred instead of left-aligned
    ~TSarmaDuzen() override;

    void addItem(QLayoutItem* oge) override;
    int count() const override { return int(FOgeler.size()); }
    QLayoutItem* itemAt(int sira) const override { return FOgeler.value(sira); }
    QLayoutItem* takeAt(int sira) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int genislik) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& alan) override;

private:
    int Yerlestir(const QRect& alan, bool uygula) const; // the height used

    QList<QLayoutItem*> FOgeler;
    int FYatayAra;
    int FDikeyAra;
    bool FOrtala = false;
};
