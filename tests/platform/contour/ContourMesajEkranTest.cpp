// The registration outcome under a display: the program shows its box, waits for it, and ends with code 0 once the
// box is closed.
#include <shared/core/ProgramKimlik.h>
#include <tests/support/Bekle.h>
#include <tests/support/GeciciOrtam.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#ifndef LUMASCRIP_JOGLINKSETUP
#error "the build gives the program paths"
#endif

namespace {

// Starts a program with an empty registry root and rule folder, finds its message box on a real X
// display and closes it the way a window manager would. The display comes from
// LUMASCRIP_TEST_DISPLAY, and the test is skipped without it. KutuBul scans the first screen's
// root children for a viewable window whose _NET_WM_PID and WM_NAME match the process and caption,
// retrying until it appears or the process ends. KapatIste then sends WM_DELETE_WINDOW, and the
// program must exit normally with code 0. xcb hands replies to the caller to release, so they are
// held in unique_ptr with a free deleter.
struct TXcbSil {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using TXcbCevap = std::unique_ptr<T, TXcbSil>;

// Reads from offset 0, at most 1024 four-byte units. A failed request gives an empty array, and so
// does a property the window lacks.
QByteArray Ozellik(xcb_connection_t* c, xcb_window_t w, xcb_atom_t ozellik)
{
    TXcbCevap<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, ozellik, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    if (!r)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(r.get())),
                      xcb_get_property_value_length(r.get()));
}

xcb_atom_t Atom(xcb_connection_t* c, const char* ad)
{
    // only_if_exists is 0, so the server creates the atom if it does not know it yet;
    // XCB_ATOM_NONE is returned only when the request fails.
    TXcbCevap<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(ad)), ad), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A shown top-level window of the process with that caption.
xcb_window_t KutuBul(xcb_connection_t* c, quint32 pid, const QByteArray& baslik)
{
    const xcb_window_t kok = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID");
    // Only direct children of the root are searched, not windows nested deeper.
    TXcbCevap<xcb_query_tree_reply_t> agac(xcb_query_tree_reply(c, xcb_query_tree(c, kok), nullptr));
    if (!agac)
        return XCB_WINDOW_NONE;
    const xcb_window_t* cocuk = xcb_query_tree_children(agac.get());
    for (int i = 0; i < xcb_query_tree_children_length(agac.get()); ++i) {
        const QByteArray pidBayt = Ozellik(c, cocuk[i], pidAtom);
        quint32 pencerePid = 0;
        // _NET_WM_PID holds one 32-bit value. Any other size leaves 0, which no started process
        // has, so that window never matches.
        if (pidBayt.size() == 4)
            std::memcpy(&pencerePid, pidBayt.constData(), 4);
        TXcbCevap<xcb_get_window_attributes_reply_t> oz(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, cocuk[i]), nullptr));
        if (pencerePid == pid && oz && oz->map_state == XCB_MAP_STATE_VIEWABLE &&
            Ozellik(c, cocuk[i], XCB_ATOM_WM_NAME) == baslik)
            return cocuk[i];
    }
    return XCB_WINDOW_NONE;
}

// What the window manager sends when the user closes a window.
void KapatIste(xcb_connection_t* c, xcb_window_t w)
{
    xcb_client_message_event_t olay{};
    olay.response_type = XCB_CLIENT_MESSAGE;
    // Format 32 makes the receiver read data32, the layout WM_PROTOCOLS messages use.
    olay.format = 32;
    olay.window = w;
    olay.type = Atom(c, "WM_PROTOCOLS");
    olay.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
    olay.data.data32[1] = XCB_CURRENT_TIME;
    // With no propagation and an empty event mask, the server delivers the event to the client
    // that created the window.
    xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&olay));
    // xcb buffers requests, so without the flush the close request might never leave this process.
    xcb_flush(c);
}

struct TProgramDurum {
    const char* ad;
    const char* program;
    QStringList argumanlar;
    QByteArray baslik;
};

const TProgramDurum kProgramlar[] = {
    {"JogLinkSetup", LUMASCRIP_JOGLINKSETUP, {}, "Mirandel Jog Link Support Installer"},
    {"EngineRegcontour", LUMASCRIP_ENGINE, {QStringLiteral("-regcontour")}, QByteArray(kEngineBaslik.latin1())},
};

class ContourMesajEkranTest : public ::testing::TestWithParam<TProgramDurum> {
protected:
    TGeciciOrtam Ortam;
};

TEST_P(ContourMesajEkranTest, KutuKapanincaBiter)
{
    const QByteArray ekran = qgetenv("LUMASCRIP_TEST_DISPLAY");
    if (ekran.isEmpty())
        GTEST_SKIP() << "LUMASCRIP_TEST_DISPLAY is not set";
    xcb_connection_t* c = xcb_connect(ekran.constData(), nullptr);
    // Disconnects on every way out of the test, including failed assertions.
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> baglanti(c, xcb_disconnect);
    // xcb_connect returns a connection object even when it fails, so the error has to be read from
    // that object.
    ASSERT_EQ(xcb_connection_has_error(c), 0);

    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    ortam.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(ekran));
    ortam.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Nothing installed: the failure text, which the box shows instead of standard error.
    ortam.insert(QStringLiteral("LUMASCRIP_REGISTRY_ROOT"), Ortam.Yol(QStringLiteral("reg")));
    ortam.insert(QStringLiteral("LUMASCRIP_UDEV_RULES_DIR"), Ortam.Yol(QStringLiteral("rules")));
    QProcess p;
    p.setProcessEnvironment(ortam);
    p.start(QString::fromLocal8Bit(GetParam().program), GetParam().argumanlar);
    ASSERT_TRUE(p.waitForStarted(kUzunBeklemeMs));

    xcb_window_t kutu = XCB_WINDOW_NONE;
    // The wait also ends when the process exits first, so a crash is reported at once rather than
    // after the timeout.
    const bool goruldu = DonguyleBekle(
        [&] {
            kutu = KutuBul(c, quint32(p.processId()), GetParam().baslik);
            return kutu != XCB_WINDOW_NONE || p.state() == QProcess::NotRunning;
        },
        30000);
    // A still-running program is killed so it does not outlive the test; its standard error then
    // goes into the failure message.
    if (!goruldu || kutu == XCB_WINDOW_NONE) {
        p.kill();
        p.waitForFinished(kUzunBeklemeMs);
        FAIL() << "no box; standard error: " << p.readAllStandardError().constData();
    }
    EXPECT_EQ(p.state(), QProcess::Running); // the box holds the program

    KapatIste(c, kutu);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    // Nothing of the form caption plus ': ' may reach standard error.
    EXPECT_FALSE(p.readAllStandardError().contains(GetParam().baslik + ": "));
}

INSTANTIATE_TEST_SUITE_P(, ContourMesajEkranTest, ::testing::ValuesIn(kProgramlar),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace
