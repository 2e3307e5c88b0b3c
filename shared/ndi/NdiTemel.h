#pragma once

#include <QString>

#include <functional>

class INdiKutuphane;

// Owns one initialisation of the network-video runtime; the object stays usable when it failed.
class TNdiTemel {
public:
    // Shows a plain message box on the creating thread; empty: the text is logged only.
    using TMesajGoster = std::function<void(const QString& metin)>;

    static constexpr quint8 kDurumDenenmedi = 0;
    static constexpr quint8 kDurumYuklu = 1;
    static constexpr quint8 kDurumYok = 255;

    explicit TNdiTemel(INdiKutuphane& kutuphane, const TMesajGoster& mesaj = {});
    virtual ~TNdiTemel();
    TNdiTemel(const TNdiTemel&) = delete;
    TNdiTemel& operator=(const TNdiTemel&) = delete;

    bool NdiYuklendi() const { return FNdiDurum == kDurumYuklu; }
    quint8 NdiDurum() const { return FNdiDurum; }
    QString NdiSurum() const; // empty while not loaded

protected:
    static void Gunluk(const QString& satir);

    INdiKutuphane& FKutuphane;
    quint8 FNdiDurum = kDurumDenenmedi;
};
