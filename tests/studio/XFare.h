#pragma once

#include <QByteArray>
#include <QPoint>

#include <xcb/xcb.h>

// The real pointer of a test display, moved, pressed and wheeled through XTest, as a hand does it; each call
// returns once the X server has taken its events.
class TXFare {
public:
    explicit TXFare(const QByteArray& ekran);
    ~TXFare();
    TXFare(const TXFare&) = delete;
    TXFare& operator=(const TXFare&) = delete;
    bool Hazir() const;

    void Git(QPoint yer); // screen co-ordinates
    void Tikla(QPoint yer);
    void CiftTikla(QPoint yer);
    void Tekerlek(QPoint yer, int adim); // adim > 0: towards the user (down), < 0: away

private:
    void Sahte(quint8 tur, quint8 dugme, QPoint yer = {});
    void Esitle();

    xcb_connection_t* FBag = nullptr;
    xcb_window_t FKok = XCB_NONE;
};
