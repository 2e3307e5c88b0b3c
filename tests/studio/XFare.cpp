/*
 * Drives the test display's real pointer through the XTest extension. The constructor opens an XCB
 * connection and finds the root window of the screen that the display name selects. Each public
 * gesture sends fake motion and button events through Sahte, then calls Esitle, which blocks on a
 * round trip so the server has processed them before the call returns. Hazir reports whether the
 * connection and root were obtained, and the gestures rely on that being true.
 */
#include "XFare.h"

#include <xcb/xtest.h>

#include <cstdlib>

TXFare::TXFare(const QByteArray& ekran)
{
    // xcb_connect fills this with the screen number parsed from the display name, so ":1.2" gives
    // 2 and ":1" gives 0.
    int ekranNo = 0;
    FBag = xcb_connect(ekran.constData(), &ekranNo);
    // On failure FKok stays XCB_NONE, so Hazir returns false; FBag still holds the errored
    // connection, which the destructor disconnects.
    if (xcb_connection_has_error(FBag))
        return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(FBag));
    // Steps the roots iterator forward to the chosen screen; screen 0 needs no step.
    for (int i = 0; i < ekranNo; ++i)
        xcb_screen_next(&it);
    FKok = it.data->root;
}

TXFare::~TXFare()
{
    xcb_disconnect(FBag);
}

bool TXFare::Hazir() const
{
    return FBag && !xcb_connection_has_error(FBag) && FKok != XCB_NONE;
}

void TXFare::Sahte(quint8 tur, quint8 dugme, QPoint yer)
{
    // Only motion events name the root window, so x and y are taken as absolute root coordinates;
    // button events pass XCB_NONE and act wherever the pointer already is. Coordinates are
    // narrowed to 16 bits.
    xcb_test_fake_input(FBag, tur, dugme, XCB_CURRENT_TIME, tur == XCB_MOTION_NOTIFY ? FKok : XCB_NONE, qint16(yer.x()),
                        qint16(yer.y()), 0);
}

void TXFare::Esitle()
{
    // A round trip: the server has handled every request sent before it.
    std::free(xcb_get_input_focus_reply(FBag, xcb_get_input_focus(FBag), nullptr));
}

void TXFare::Git(QPoint yer)
{
    Sahte(XCB_MOTION_NOTIFY, 0, yer);
    Esitle();
}

void TXFare::Tikla(QPoint yer)
{
    Sahte(XCB_MOTION_NOTIFY, 0, yer);
    Sahte(XCB_BUTTON_PRESS, 1);
    Sahte(XCB_BUTTON_RELEASE, 1);
    Esitle();
}

void TXFare::CiftTikla(QPoint yer)
{
    Sahte(XCB_MOTION_NOTIFY, 0, yer);
    // Both press and release pairs are sent back to back with no round trip between them, and only
    // one Esitle follows.
    for (int i = 0; i < 2; ++i) {
        Sahte(XCB_BUTTON_PRESS, 1);
        Sahte(XCB_BUTTON_RELEASE, 1);
    }
    Esitle();
}

void TXFare::Tekerlek(QPoint yer, int adim)
{
    Sahte(XCB_MOTION_NOTIFY, 0, yer);
    // X reports the wheel as buttons 4 and 5. A positive adim maps to 5 and a negative one to 4,
    // so -3 sends three clicks of button 4; 0 sends only the motion.
    const quint8 dugme = adim > 0 ? 5 : 4;
    for (int i = 0; i < std::abs(adim); ++i) {
        Sahte(XCB_BUTTON_PRESS, dugme);
        Sahte(XCB_BUTTON_RELEASE, dugme);
    }
    Esitle();
}
