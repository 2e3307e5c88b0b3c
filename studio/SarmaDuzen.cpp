/*
 * Arranges the layout's items in rows that wrap at the available width. One routine, Yerlestir,
 * both measures the height for heightForWidth and, when called from setGeometry, places each
 * visible item at its size hint. The layout owns the items added to it and deletes them when it is
 * destroyed.
 */
#include "SarmaDuzen.h"

#include <QWidget>

#include <algorithm>

TSarmaDuzen::TSarmaDuzen(QWidget* ust, int yatayAra, int dikeyAra)
    : QLayout(ust), FYatayAra(yatayAra), FDikeyAra(dikeyAra)
{
}

TSarmaDuzen::~TSarmaDuzen()
{
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* oge = takeAt(0))
        delete oge;
}

void TSarmaDuzen::addItem(QLayoutItem* oge)
{
    FOgeler.append(oge);
}

QLayoutItem* TSarmaDuzen::takeAt(int sira)
{
    if (sira < 0 || sira >= FOgeler.size())
        return nullptr;
    return FOgeler.takeAt(sira);
}

int TSarmaDuzen::heightForWidth(int genislik) const
{
    return Yerlestir(QRect(0, 0, genislik, 0), false);
}

QSize TSarmaDuzen::minimumSize() const
{
    QSize boyut;
    for (const QLayoutItem* oge : FOgeler)
        boyut = boyut.expandedTo(oge->minimumSize());
    const QMargins m = contentsMargins();
    return boyut + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TSarmaDuzen::sizeHint() const
{
    return minimumSize();
}

void TSarmaDuzen::setGeometry(const QRect& alan)
{
    QLayout::setGeometry(alan);
    Yerlestir(alan, true);
}

int TSarmaDuzen::Yerlestir(const QRect& alan, bool uygula) const
{
    const QMargins m = contentsMargins();
    const QRect ic = alan.marginsRemoved(m);
    int y = ic.y();
    QList<QLayoutItem*> satir;
    int satirGenislik = 0;
    int satirYukseklik = 0;
    const auto satirYerlestir = [&] {
        // When centring, the free width is split evenly. A 106-wide row in 120 pixels starts 7
        // pixels in, and a row wider than the area starts at the left edge.
        int x = ic.x() + (FOrtala ? std::max(0, (ic.width() - satirGenislik) / 2) : 0);
        for (QLayoutItem* oge : satir) {
            const QSize boyut = oge->sizeHint();
            if (uygula)
                oge->setGeometry(QRect(QPoint(x, y + (satirYukseklik - boyut.height()) / 2), boyut));
            x += boyut.width() + FYatayAra;
        }
    };
    for (QLayoutItem* oge : FOgeler) {
        if (oge->widget() && oge->widget()->isHidden())
            continue;
        const QSize boyut = oge->sizeHint();
        // A row breaks only when it already holds an item, so an item wider than the area still
        // gets a row of its own. Example: take widths 50, 50 and 50, heights 20, gaps 6 and 4, a
        // width of 120 and no margins. The first row grows to 106; the third item would make it
        // 162, so it starts a second row at y 24, and the result is 44.
        if (!satir.isEmpty() && satirGenislik + FYatayAra + boyut.width() > ic.width()) {
            satirYerlestir();
            y += satirYukseklik + FDikeyAra;
            satir.clear();
            satirGenislik = 0;
            satirYukseklik = 0;
        }
        satirGenislik += (satir.isEmpty() ? 0 : FYatayAra) + boyut.width();
        satirYukseklik = std::max(satirYukseklik, boyut.height());
        satir.append(oge);
    }
    satirYerlestir();
    // With no visible item, the result is just the top margin plus the bottom margin.
    return y + satirYukseklik - alan.y() + m.bottom();
}
