#pragma once

#include <shared/controllers/Kumanda.h>

#include <QList>

#include <optional>

// What a controller frame or a long press asks for, in both programs' words: the engine does it itself, the studio
// sends it to the engine it drives.
enum class TKumandaEylem : quint8 {
    BaslaDur,     // start or stop scrolling
    HizYukari,    // one speed step (the jog turned one way)
    HizAsagi,     // one speed step the other way
    SayfaYukari,  // the pot held and turned: a page
    SayfaAsagi,   //
    HaberOnceki,  // the previous story
    HaberSonraki, // the next story
    BelgeBas,     // the top of the script
    BelgeSon,     // its end
    HizAyarla,    // a hand-set's absolute speed (Deger)
};

struct TKumandaIstek {
    TKumandaEylem Eylem;
    qint32 Deger = 0;
    bool operator==(const TKumandaIstek&) const = default;
};

// Turns controller frames into requests. Keeps the pot's last state: the first frame after the pot button
// changed counts as no turn.
class TKumandaCozucu {
public:
    // An information frame asks for nothing and leaves the pot's state alone.
    static bool BilgiCercevesi(const TKumandaMesaj& m);
    // The requests of one frame, in the order they are to be done.
    QList<TKumandaIstek> Coz(const TKumandaMesaj& m);
    // A key held for a long press: left goes to the top, right to the end.
    static std::optional<TKumandaEylem> UzunBasma(TKumandaTus tus);
    bool SonPot() const { return FSonPot; }

private:
    bool FSonPot = false;
};
