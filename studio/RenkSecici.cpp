/*
 * A colour button with a popup menu holding a grid of entry buttons. FRenkler holds up to 17 fixed
 * colours, padded with empty entries, then one free last entry that stays empty until RenkGoster
 * fills it. FSecili indexes FRenkler, and Yenile redraws every icon after each change. A click
 * closes the menu, selects the entry and raises OnRenkSecildi, whereas SetSecili and RenkGoster
 * change the state without raising it.
 */
#include "RenkSecici.h"

#include <shared/core/Koruma.h>

#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

namespace {

constexpr int kOgeBoyut = 22;

// Draws a filled rounded square for a colour, or a grey crossed box when there is none. The
// selected entry gets a 2 px outline. The 1.5 px inset keeps that outline inside the pixmap: at 22
// px the box spans 1.5 to 20.5.
QIcon RenkSimge(const std::optional<quint32>& renk, bool secili, int boyut)
{
    QPixmap resim(boyut, boyut);
    resim.fill(Qt::transparent);
    QPainter p(&resim);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF alan(1.5, 1.5, boyut - 3, boyut - 3);
    if (renk) {
        p.setBrush(QColor::fromRgba(*renk));
    } else {
        // The empty free entry: a crossed box.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
        p.drawLine(alan.topLeft(), alan.bottomRight());
    }
    p.setPen(QPen(secili ? QColor(0x7F, 0xFF, 0xD4) : QColor(0x80, 0x80, 0x80), secili ? 2 : 1));
    p.drawRoundedRect(alan, 3, 3);
    return QIcon(resim);
}

} // namespace

QList<quint32> TRenkSecici::YaziRenkleri()
{
    // 17 entries, matching kSabitAdet.
    return {0xFFFFFFFF, 0xFF000000, 0xFFC3C3C3, 0xFF585858, 0xFF88001B, 0xFFEC1C24, 0xFFFF7F27, 0xFFFFCA18, 0xFFFDECA6,
            0xFFFFF200, 0xFFC4FF0E, 0xFF0ED145, 0xFF8CFFFB, 0xFF00A8F3, 0xFF3F48CC, 0xFFB83DBA, 0xFFFFAEC8};
}

QList<quint32> TRenkSecici::SayfaRenkleri()
{
    QList<quint32> renkler = YaziRenkleri();
    // Swapping the first two entries makes the page palette start with black, then white.
    renkler.swapItemsAt(0, 1);
    return renkler;
}

TRenkSecici::TRenkSecici(const QList<quint32>& sabitRenkler, QWidget* ust) : QToolButton(ust)
{
    // Colours beyond the 17th are ignored. A shorter list is padded with empty entries up to 18 in
    // total, so 15 colours give 15 entries plus 3 empty ones, the last being the free entry.
    for (quint32 renk : sabitRenkler.mid(0, kSabitAdet))
        FRenkler.append(renk);
    while (FRenkler.size() < kSabitAdet + 1)
        FRenkler.append(std::nullopt);
    // The empty free entry starts selected, so Renk() starts out empty.
    FSecili = int(FRenkler.size()) - 1;

    FMenu = new QMenu(this);
    auto* eylem = new QWidgetAction(FMenu);
    auto* tablo = new QWidget(FMenu);
    auto* izgara = new QGridLayout(tablo);
    izgara->setContentsMargins(4, 4, 4, 4);
    izgara->setSpacing(3);
    for (int i = 0; i < FRenkler.size(); ++i) {
        auto* d = new QToolButton(tablo);
        d->setAutoRaise(true);
        d->setIconSize(QSize(kOgeBoyut, kOgeBoyut));
        d->setAccessibleName(FRenkler[i] ? QColor::fromRgba(*FRenkler[i]).name() : QStringLiteral("Free colour"));
        connect(d, &QToolButton::clicked, this,
                [this, i] { KorumaliCalistir(QStringLiteral("Studio Exception: "), [&] { OgeTiklandi(i); }); });
        // Entries fill rows of 6. Entry 7 goes to row 1, column 1, and the 18 entries make 3 rows.
        izgara->addWidget(d, i / kSutun, i % kSutun);
        FOgeDugmeler.append(d);
    }
    eylem->setDefaultWidget(tablo);
    FMenu->addAction(eylem);
    setMenu(FMenu);
    setPopupMode(QToolButton::InstantPopup);
    setIconSize(QSize(20, 20));
    Yenile();
}

std::optional<quint32> TRenkSecici::Renk() const
{
    return Oge(FSecili);
}

std::optional<quint32> TRenkSecici::Oge(int sira) const
{
    if (sira < 0 || sira >= FRenkler.size())
        return std::nullopt;
    return FRenkler[sira];
}

void TRenkSecici::SetSecili(int sira)
{
    // Any index outside the list becomes -1, and Renk() then returns none.
    FSecili = (sira >= 0 && sira < FRenkler.size()) ? sira : -1;
    Yenile();
}

void TRenkSecici::RenkGoster(quint32 renk)
{
    // A colour that is already selected changes nothing.
    if (Renk() == renk)
        return;
    // indexOf takes the first match, which may be the free entry if it already holds this colour.
    const int bulunan = int(FRenkler.indexOf(std::optional<quint32>(renk)));
    if (bulunan >= 0) {
        SetSecili(bulunan);
        return;
    }
    // The free entry is overwritten, and any colour it held before is lost.
    FRenkler.back() = renk;
    SetSecili(int(FRenkler.size()) - 1);
}

void TRenkSecici::OgeTiklandi(int sira)
{
    FMenu->hide();
    SetSecili(sira);
    DoRenkSecildi();
}

void TRenkSecici::Yenile()
{
    for (int i = 0; i < FOgeDugmeler.size(); ++i)
        FOgeDugmeler[i]->setIcon(RenkSimge(FRenkler[i], i == FSecili, kOgeBoyut));
    // The main button's icon never shows the selected outline.
    setIcon(RenkSimge(Renk(), false, 20));
}

void TRenkSecici::DoRenkSecildi()
{
    // Nothing happens when no handler is set.
    if (OnRenkSecildi)
        OnRenkSecildi(Renk());
}
