#pragma once

#include <QList>
#include <QToolButton>

#include <functional>
#include <optional>

class QGridLayout;
class QMenu;

// A colour button with a palette of 6 x 3 entries: 17 fixed colours and a free last entry that takes any colour
// shown but not in the list (it holds no colour at first).
class TRenkSecici final : public QToolButton {
    Q_OBJECT

public:
    static constexpr int kSutun = 6;
    static constexpr int kSabitAdet = 17;

    // The fixed palettes: text colours start white, black; page colours black, white.
    static QList<quint32> YaziRenkleri();
    static QList<quint32> SayfaRenkleri();

    explicit TRenkSecici(const QList<quint32>& sabitRenkler, QWidget* ust = nullptr);

    int Secili() const { return FSecili; }               // -1: none
    std::optional<quint32> Renk() const;                 // the selected entry's colour; none for the empty free entry
    std::optional<quint32> Oge(int sira) const;          // an entry's colour
    int OgeAdet() const { return int(FRenkler.size()); } // 18
    void SetSecili(int sira);                            // shows that entry; raises nothing
    // Selects the entry holding the colour, else puts it into the free entry; raises nothing.
    void RenkGoster(quint32 renk);

    std::function<void(std::optional<quint32> renk)> OnRenkSecildi; // the operator chose an entry

private:
    void OgeTiklandi(int sira);
    void Yenile();
    void DoRenkSecildi();

    QList<std::optional<quint32>> FRenkler;
    QList<QToolButton*> FOgeDugmeler;
    QMenu* FMenu = nullptr;
    int FSecili = -1;
};
