#pragma once

#include <QByteArray>
#include <QString>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <functional>
#include <set>
#include <vector>

// A plain X client for the tests: one focused window that records the key presses it gets, and XTest input.
class TXIstemci {
public:
    explicit TXIstemci(const QByteArray& ekran);
    ~TXIstemci(); // lets go of every key it still holds down
    TXIstemci(const TXIstemci&) = delete;
    TXIstemci& operator=(const TXIstemci&) = delete;

    // Connects, checks XTest, maps a window and gives it the input focus; false + Hata() otherwise.
    bool Ac();
    QString Hata() const { return FHata; }

    xcb_connection_t* Baglanti() const { return FBag; }
    xcb_window_t Kok() const { return FKok; }
    xcb_keycode_t Kod(xcb_keysym_t sembol) const;

    // Presses the modifiers, then the key, releases all in reverse, then a closing marker key; a lock key
    // (Num_Lock, Caps_Lock) is switched on before and off after.
    void Gonder(const std::vector<xcb_keysym_t>& degistiriciler, xcb_keysym_t tus, xcb_keysym_t kilit = 0);

    // Reads the window's events until the closing marker's release arrived; arada runs between reads.
    bool SonuBekle(const std::function<void()>& arada);
    bool PencereBasisAldi(xcb_keysym_t sembol) const;

private:
    void Bas(xcb_keysym_t sembol);
    void Birak(xcb_keysym_t sembol);
    void Sahte(quint8 tur, xcb_keycode_t kod);

    QByteArray FEkran;
    QString FHata;
    xcb_connection_t* FBag = nullptr;
    xcb_key_symbols_t* FSemboller = nullptr;
    xcb_window_t FKok = XCB_NONE;
    xcb_window_t FPencere = XCB_NONE;
    std::set<xcb_keycode_t> FBasili;
    std::vector<xcb_keycode_t> FAlinanBasislar;
};

// The test display made ready for hot-key tests: a lock across processes (the tests share one X server and its
// keyboard), Ctrl+Alt+F-keys freed from the server (setxkbmap), and a client kept connected so the server does
// not reset its keyboard map when the last other client leaves. Held until destroyed.
class TKisayolEkrani {
public:
    explicit TKisayolEkrani(const QByteArray& ekran);
    ~TKisayolEkrani();
    TKisayolEkrani(const TKisayolEkrani&) = delete;
    TKisayolEkrani& operator=(const TKisayolEkrani&) = delete;

    bool Hazirla(); // false + Hata()
    QString Hata() const { return FHata; }

private:
    QByteArray FEkran;
    QString FHata;
    int FKilit = -1;
    xcb_connection_t* FTutucu = nullptr;
};
