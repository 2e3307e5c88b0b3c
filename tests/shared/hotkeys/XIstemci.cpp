/*
 * Implements the X test helpers. TXIstemci connects its own client, maps and focuses a window,
 * feeds key events through XTest and reads back which presses the window received. TKisayolEkrani
 * takes a file lock per user and display, keeps one connection open, and clears the server's
 * Ctrl+Alt+F-key actions with setxkbmap. The tests prepare TKisayolEkrani before opening TXIstemci
 * and destroy them in the reverse order. Gonder always ends with a right Shift press and release,
 * and SonuBekle waits for that release as the sign that everything before it has been delivered or
 * withheld.
 */
#include "XIstemci.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <X11/keysym.h>
#include <xcb/xtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kBeklemeMs = 10000;

// xcb replies are allocated with malloc, so this hands them to std::free on every return path.
template <typename T> std::unique_ptr<T, decltype(&std::free)> Sahiplen(T* p)
{
    return {p, &std::free};
}

} // namespace

TXIstemci::TXIstemci(const QByteArray& ekran) : FEkran(ekran) {}

TXIstemci::~TXIstemci()
{
    // Keys left down by a failed test would stay down on the shared server, so each one still held
    // is released.
    if (FBag && !xcb_connection_has_error(FBag)) {
        for (xcb_keycode_t kod : FBasili)
            Sahte(XCB_KEY_RELEASE, kod);
        // A round trip, so the releases are processed before the connection closes.
        Sahiplen(xcb_get_input_focus_reply(FBag, xcb_get_input_focus(FBag), nullptr));
    }
    if (FSemboller)
        xcb_key_symbols_free(FSemboller);
    if (FBag)
        xcb_disconnect(FBag);
}

bool TXIstemci::Ac()
{
    int ekranNo = 0;
    // ekranNo receives the screen number from the display name, and the roots iterator is stepped
    // to it below.
    FBag = xcb_connect(FEkran.constData(), &ekranNo);
    if (xcb_connection_has_error(FBag)) {
        FHata = QStringLiteral("cannot connect to %1").arg(QString::fromLocal8Bit(FEkran));
        return false;
    }
    // Asking for the XTest version doubles as a presence check: a null reply means the extension
    // is missing.
    const auto xtest = Sahiplen(xcb_test_get_version_reply(FBag, xcb_test_get_version(FBag, 2, 2), nullptr));
    if (!xtest) {
        FHata = QStringLiteral("the display has no XTest extension");
        return false;
    }
    xcb_screen_iterator_t ekranlar = xcb_setup_roots_iterator(xcb_get_setup(FBag));
    for (int i = 0; i < ekranNo && ekranlar.rem > 0; ++i)
        xcb_screen_next(&ekranlar);
    xcb_screen_t* ekran = ekranlar.data;
    FKok = ekran->root;
    FSemboller = xcb_key_symbols_alloc(FBag);

    // Held keys would repeat while the hook keeps the keyboard frozen, and add presses of their own.
    const quint32 tekrar[] = {XCB_AUTO_REPEAT_MODE_OFF};
    xcb_change_keyboard_control(FBag, XCB_KB_AUTO_REPEAT_MODE, tekrar);

    FPencere = xcb_generate_id(FBag);
    // White background, key press and release events to record what arrives, and structure events
    // for the map notification awaited below.
    const quint32 degerler[] = {ekran->white_pixel, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                                        XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(FBag, XCB_COPY_FROM_PARENT, FPencere, FKok, 0, 0, 200, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      ekran->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, degerler);
    xcb_map_window(FBag, FPencere);
    xcb_flush(FBag);
    QDeadlineTimer son(kBeklemeMs);
    bool gorundu = false;
    while (!gorundu && !son.hasExpired()) {
        const auto olay = Sahiplen(xcb_poll_for_event(FBag));
        if (!olay) {
            QThread::msleep(5);
            continue;
        }
        // The top bit of response_type marks events sent with SendEvent, so it is masked off
        // before comparing the type.
        gorundu = (olay->response_type & ~0x80) == XCB_MAP_NOTIFY;
    }
    if (!gorundu) {
        FHata = QStringLiteral("the test window was not mapped");
        return false;
    }
    // XTest key events go to the focused window, so focus is confirmed with a round trip before
    // returning.
    xcb_set_input_focus(FBag, XCB_INPUT_FOCUS_PARENT, FPencere, XCB_CURRENT_TIME);
    const auto odak = Sahiplen(xcb_get_input_focus_reply(FBag, xcb_get_input_focus(FBag), nullptr));
    if (!odak || odak->focus != FPencere) {
        FHata = QStringLiteral("the test window did not get the input focus");
        return false;
    }
    return true;
}

xcb_keycode_t TXIstemci::Kod(xcb_keysym_t sembol) const
{
    const auto kodlar = Sahiplen(xcb_key_symbols_get_keycode(FSemboller, sembol));
    // A keysym can map to several codes: the first one is used, and 0 when there is none.
    return kodlar ? kodlar.get()[0] : 0;
}

void TXIstemci::Sahte(quint8 tur, xcb_keycode_t kod)
{
    // The root window is the target, with zero coordinates and device, and CurrentTime lets the
    // server stamp the event.
    xcb_test_fake_input(FBag, tur, kod, XCB_CURRENT_TIME, FKok, 0, 0, 0);
}

void TXIstemci::Bas(xcb_keysym_t sembol)
{
    const xcb_keycode_t kod = Kod(sembol);
    Sahte(XCB_KEY_PRESS, kod);
    // FBasili tracks the held codes so the destructor can release them.
    FBasili.insert(kod);
}

void TXIstemci::Birak(xcb_keysym_t sembol)
{
    const xcb_keycode_t kod = Kod(sembol);
    Sahte(XCB_KEY_RELEASE, kod);
    FBasili.erase(kod);
}

void TXIstemci::Gonder(const std::vector<xcb_keysym_t>& degistiriciler, xcb_keysym_t tus, xcb_keysym_t kilit)
{
    // Only this sequence's presses are kept, so PencereBasisAldi answers about the latest Gonder.
    FAlinanBasislar.clear();
    if (kilit) {
        // Pressing a lock key toggles it: once before the chord, and again after to switch it
        // back.
        Bas(kilit);
        Birak(kilit);
    }
    for (xcb_keysym_t d : degistiriciler)
        Bas(d);
    Bas(tus);
    Birak(tus);
    // Modifiers are released in the reverse of the order they were pressed.
    for (auto d = degistiriciler.rbegin(); d != degistiriciler.rend(); ++d)
        Birak(*d);
    if (kilit) {
        Bas(kilit);
        Birak(kilit);
    }
    // Right Shift is the closing marker; once its release reaches the window, every event sent
    // before it has been handled.
    Bas(XK_Shift_R);
    Birak(XK_Shift_R);
    xcb_flush(FBag);
}

bool TXIstemci::SonuBekle(const std::function<void()>& arada)
{
    const xcb_keycode_t isaret = Kod(XK_Shift_R);
    QDeadlineTimer son(kBeklemeMs);
    while (!son.hasExpired()) {
        // arada lets the caller run the Qt event loop between reads; an empty function skips it.
        if (arada)
            arada();
        const auto olay = Sahiplen(xcb_poll_for_event(FBag));
        if (!olay) {
            // A broken connection ends the wait at once rather than running on to the deadline.
            if (xcb_connection_has_error(FBag))
                return false;
            QThread::msleep(2);
            continue;
        }
        const int tur = olay->response_type & ~0x80;
        const auto* tusOlay = reinterpret_cast<const xcb_key_press_event_t*>(olay.get());
        // Press and release events share the xcb_key_press_event_t layout, so detail is the key
        // code for both; releases other than the marker are ignored.
        if (tur == XCB_KEY_PRESS)
            FAlinanBasislar.push_back(tusOlay->detail);
        else if (tur == XCB_KEY_RELEASE && tusOlay->detail == isaret)
            return true;
    }
    return false;
}

bool TXIstemci::PencereBasisAldi(xcb_keysym_t sembol) const
{
    const xcb_keycode_t kod = Kod(sembol);
    for (xcb_keycode_t k : FAlinanBasislar) {
        if (k == kod)
            return true;
    }
    return false;
}

TKisayolEkrani::TKisayolEkrani(const QByteArray& ekran) : FEkran(ekran) {}

TKisayolEkrani::~TKisayolEkrani()
{
    if (FTutucu)
        xcb_disconnect(FTutucu);
    if (FKilit >= 0)
        close(FKilit);
}

bool TKisayolEkrani::Hazirla()
{
    // The lock file is named after the user id and the display name with its slashes removed, so
    // all test processes on one display wait on the same file.
    const QString kilitYolu = QDir::tempPath() + QStringLiteral("/lumascrip-kisayol-%1-%2.lock")
                                                     .arg(getuid())
                                                     .arg(QString::fromLocal8Bit(FEkran).remove(QLatin1Char('/')));
    FKilit = open(QFile::encodeName(kilitYolu).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // flock blocks until another process frees the lock; the descriptor stays open, and the lock
    // held, until the destructor closes it.
    if (FKilit < 0 || flock(FKilit, LOCK_EX) != 0) {
        FHata = QStringLiteral("cannot lock %1").arg(kilitYolu);
        return false;
    }
    // The server may still be resetting after the previous test's clients left: try again for a while.
    QDeadlineTimer son(kBeklemeMs);
    for (;;) {
        FTutucu = xcb_connect(FEkran.constData(), nullptr);
        // Retries every 50 ms until a connection works or the deadline passes; the last attempt is
        // kept either way, so the check below can report it.
        if (!xcb_connection_has_error(FTutucu) || son.hasExpired())
            break;
        xcb_disconnect(FTutucu);
        FTutucu = nullptr;
        QThread::msleep(50);
    }
    if (!FTutucu || xcb_connection_has_error(FTutucu)) {
        FHata = QStringLiteral("cannot connect to %1").arg(QString::fromLocal8Bit(FEkran));
        return false;
    }
    QProcess xkb;
    // srvrkeys:none removes the server's own actions on Ctrl+Alt+F-keys, so they reach clients as
    // ordinary keys.
    xkb.start(QStringLiteral("setxkbmap"), {QStringLiteral("-display"), QString::fromLocal8Bit(FEkran),
                                            QStringLiteral("-option"), QStringLiteral("srvrkeys:none")});
    // Fails here when the process cannot start or does not finish in time.
    if (!xkb.waitForFinished(kBeklemeMs)) {
        FHata = QStringLiteral("setxkbmap (x11-xkb-utils) did not run");
        return false;
    }
    if (xkb.exitCode() != 0) {
        FHata = QStringLiteral("setxkbmap: ") + QString::fromLocal8Bit(xkb.readAllStandardError());
        return false;
    }
    return true;
}
