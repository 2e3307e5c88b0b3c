#pragma once

#include <QStyledItemDelegate>

class THaberListe;

// Draws the story list's cells: the number or page label on its dark band, the title in the colour of its state,
// and the engine's story in view as one red band over the row.
class THaberListeCizici final : public QStyledItemDelegate {
public:
    static constexpr quint32 kSiraZemin = 0xFF2F4F4F; // dark slate grey
    static constexpr double kSiraZeminOpaklik = 0.33;
    static constexpr quint32 kEngineHaber = 0xFFFF6347; // tomato
    static constexpr quint32 kSayfaYazi = 0xFFFFFFFF;
    static constexpr quint32 kSiraYazi = 0xFFA9A9A9;    // dark grey
    static constexpr quint32 kGorunenYazi = 0xFF7FFFD4; // aquamarine
    static constexpr quint32 kBaslikYazi = 0xFFFFFFFF;
    static constexpr double kGizliOpaklik = 0.5;

    THaberListeCizici(const THaberListe& liste, QObject* ust);

    void paint(QPainter* ressam, const QStyleOptionViewItem& secenek, const QModelIndex& indeks) const override;
    QSize sizeHint(const QStyleOptionViewItem& secenek, const QModelIndex& indeks) const override;

private:
    const THaberListe& FListe;
};
