/*
 * Finds one process's engine window by walking the X window tree over xcb. Ozellik reads a window
 * property as raw bytes and Atom looks up an atom by name. MotorPenceresi tests every child of a
 * window for the engine class, the engine caption and a matching _NET_WM_PID, then searches each
 * child's subtree one level less deep. Every xcb reply is held in a TXcbCevap, which releases it
 * with std::free.
 */
#pragma once

#include <shared/core/ProgramKimlik.h>

#include <QByteArray>
#include <QList>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

// Finding the engine window of one process on a display that other tests share.
namespace motor_pencere {

// xcb hands each reply back as a malloc'd block that the caller owns, so it is released with
// std::free and not with delete.
struct TXcbSil {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using TXcbCevap = std::unique_ptr<T, TXcbSil>;

// Asks for at most 1024 32-bit units, so a value is cut off at 4096 bytes. The property is kept
// (delete is 0) and any type is accepted. An empty array can mean a failed request or a property
// of zero length.
inline QByteArray Ozellik(xcb_connection_t* c, xcb_window_t w, xcb_atom_t ozellik)
{
    TXcbCevap<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, ozellik, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    // A failed request gives a null reply, which becomes an empty array.
    if (!r)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(r.get())),
                      xcb_get_property_value_length(r.get()));
}

// only_if_exists is 0, so a missing name is created rather than failing. XCB_ATOM_NONE comes back
// only when no reply arrives.
inline xcb_atom_t Atom(xcb_connection_t* c, const char* ad)
{
    TXcbCevap<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(ad)), ad), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The engine window (class and caption) whose _NET_WM_PID is pid, searched derinlik levels down from ust.
inline xcb_window_t MotorPenceresi(xcb_connection_t* c, xcb_window_t ust, quint32 pid, int derinlik)
{
    // A depth of 1 tests only the direct children of ust, and 0 or less tests nothing.
    if (derinlik <= 0)
        return XCB_WINDOW_NONE;
    // Looked up again on each call, so every level of the search costs one more round trip.
    const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID");
    TXcbCevap<xcb_query_tree_reply_t> agac(xcb_query_tree_reply(c, xcb_query_tree(c, ust), nullptr));
    if (!agac)
        return XCB_WINDOW_NONE;
    const xcb_window_t* cocuk = xcb_query_tree_children(agac.get());
    const int adet = xcb_query_tree_children_length(agac.get());
    for (int i = 0; i < adet; ++i) {
        // WM_CLASS holds NUL-separated instance and class strings. For example, "inst\0Cls\0"
        // splits to ["inst", "Cls", ""], so index 1 is the class.
        const QList<QByteArray> sinif = Ozellik(c, cocuk[i], XCB_ATOM_WM_CLASS).split('\0');
        const QByteArray pidBayt = Ozellik(c, cocuk[i], pidAtom);
        quint32 pencerePid = 0;
        // _NET_WM_PID is one 32-bit value. Any other length leaves pencerePid at 0, so such a
        // window can match only when pid is 0.
        if (pidBayt.size() == 4)
            std::memcpy(&pencerePid, pidBayt.constData(), 4);
        if (sinif.size() >= 2 && sinif[1] == kEngineSinif.latin1() &&
            Ozellik(c, cocuk[i], XCB_ATOM_WM_NAME) == kEngineBaslik.latin1() && pencerePid == pid)
            return cocuk[i];
    }
    // Every child is tested before any subtree is entered. Subtrees are then searched in the order
    // the tree query returned them, and the first hit ends the search.
    for (int i = 0; i < adet; ++i)
        if (const xcb_window_t w = MotorPenceresi(c, cocuk[i], pid, derinlik - 1))
            return w;
    return XCB_WINDOW_NONE;
}

} // namespace motor_pencere
