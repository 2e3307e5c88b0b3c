#include "GlobalTuslar.h"

#include <shared/core/Koruma.h>
#include <shared/log/ProYardimci.h>
#include <shared/hotkeys/TusEslem.h>
#include <shared/thread/Isci.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSet>
#include <QStringList>

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The whole X server's keyboard stays frozen while a grabbed press waits for its decision, so the wait is short.
constexpr auto kKararBekleme = std::chrono::milliseconds(200);
// A handler the main thread has already started gets a little longer, but the freeze stays bounded.
constexpr auto kCalisanKararBekleme = std::chrono::milliseconds(800);
constexpr int kEkranAdSiniri = 64;
constexpr int kEnBuyukSanalTus = 255;

void Gunluk(const QString& metin)
{
    KorumaHataYaz(QStringLiteral("GlobalTuslar: ") + metin);
}

template <typename T> using TXcbYanit = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> TXcbYanit<T> Sahiplen(T* p)
{
    return TXcbYanit<T>(p, &std::free);
}

} // namespace

struct TGlobalTuslar::TIc {
    TIc(TGlobalTuslar& sahip, const QByteArray& ekran);
    ~TIc();

    void Baslat(const QList<int>& tuslar); // main thread
    void Durdur();                         // main thread; joins the hook thread

    // Hook thread.
    void Calis(const QByteArray& ekran, const QList<int>& tuslar);
    bool AnaIpligeSor(int tus);
    void Yayinla(const QList<int>& tutulan);

    TGlobalTuslar& FSahip;
    const QByteArray FEkran;
    std::atomic<bool> FSolCtrl{false};
    int FUyandir = -1; // eventfd that wakes the hook thread's poll
    TIsci FIsci;

    mutable std::mutex FKilit; // guards FTutulan
    QList<int> FTutulan;
};

namespace {

// The hook thread's own X connection: grabs Ctrl+Alt+key on the root window and answers each grabbed press.
class TXKanca {
public:
    TXKanca(TGlobalTuslar::TIc& ic, const QByteArray& ekran, const QList<int>& tuslar)
        : FIc(ic), FEkran(ekran), FTuslar(tuslar)
    {
    }
    ~TXKanca()
    {
        if (FSemboller)
            xcb_key_symbols_free(FSemboller);
        if (FBag && !xcb_connection_has_error(FBag)) {
            // A round trip first: a replay still in flight must reach the server before the connection closes.
            std::free(xcb_get_input_focus_reply(FBag, xcb_get_input_focus(FBag), nullptr));
        }
        // Closing the connection releases every grab it holds.
        if (FBag)
            xcb_disconnect(FBag);
    }
    TXKanca(const TXKanca&) = delete;
    TXKanca& operator=(const TXKanca&) = delete;

    bool Bagla();
    void Dongu();

private:
    QString EkranAdi() const { return QString::fromLocal8Bit(FEkran.left(kEkranAdSiniri)); }
    void Isle(const xcb_generic_event_t* olay);
    std::vector<int> Imza();
    void Tut();
    void TusBasildi(const xcb_key_press_event_t* olay);
    quint16 DegistiriciMaske(xcb_keysym_t sembol, quint16 varsayilan);
    bool SolCtrlBasili();
    void BirKezYaz(const QString& metin, bool bilgi = false); // bilgi: a note for the log only, no warning

    TGlobalTuslar::TIc& FIc;
    const QByteArray FEkran;
    const QList<int> FTuslar;
    xcb_connection_t* FBag = nullptr;
    xcb_window_t FKok = XCB_NONE;
    xcb_key_symbols_t* FSemboller = nullptr;
    std::map<xcb_keycode_t, int> FKodTus;
    quint16 FCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    std::vector<int> FImza;    // modifier bits and key codes the grabs were made with
    QSet<QString> FYazilanlar; // a keyboard mapping change grabs again; say each finding once
};

bool TXKanca::Bagla()
{
    int ekranNo = 0;
    FBag = xcb_connect(FEkran.constData(), &ekranNo);
    if (xcb_connection_has_error(FBag)) {
        Gunluk(QStringLiteral("cannot open the X display %1; system-wide hot keys are off.").arg(EkranAdi()));
        return false;
    }
    xcb_screen_iterator_t ekranlar = xcb_setup_roots_iterator(xcb_get_setup(FBag));
    for (int i = 0; i < ekranNo && ekranlar.rem > 0; ++i)
        xcb_screen_next(&ekranlar);
    if (ekranlar.rem <= 0) {
        Gunluk(QStringLiteral("the X display %1 has no screen %2; system-wide hot keys are off.")
                   .arg(EkranAdi())
                   .arg(ekranNo));
        return false;
    }
    FKok = ekranlar.data->root;
    FSemboller = xcb_key_symbols_alloc(FBag);
    if (!FSemboller) {
        Gunluk(QStringLiteral("cannot read the keyboard mapping of %1; system-wide hot keys are off.").arg(EkranAdi()));
        return false;
    }
    Tut();
    return true;
}

void TXKanca::BirKezYaz(const QString& metin, bool bilgi)
{
    if (FYazilanlar.contains(metin))
        return;
    // Marked only once it was written somewhere: a note the log was off for is said again later.
    if (!bilgi) {
        Gunluk(metin);
        FYazilanlar.insert(metin);
        return;
    }
    KorumaliCalistir(QStringLiteral("GlobalTuslar: "), [&] {
        if (TProYardimci::GunlukYaz(QStringLiteral("GlobalTuslar: ") + metin))
            FYazilanlar.insert(metin);
    });
}

// The modifier bit that carries a key (Alt, NumLock) on this server; Shift, Lock and Control are never it.
quint16 TXKanca::DegistiriciMaske(xcb_keysym_t sembol, quint16 varsayilan)
{
    const auto kodlar = Sahiplen(xcb_key_symbols_get_keycode(FSemboller, sembol));
    if (!kodlar)
        return varsayilan;
    const auto yanit = Sahiplen(xcb_get_modifier_mapping_reply(FBag, xcb_get_modifier_mapping(FBag), nullptr));
    if (!yanit)
        return varsayilan;
    const xcb_keycode_t* tablo = xcb_get_modifier_mapping_keycodes(yanit.get());
    const int genislik = yanit->keycodes_per_modifier;
    for (int m = 3; m < 8; ++m) {
        for (int j = 0; j < genislik; ++j) {
            const xcb_keycode_t kod = tablo[m * genislik + j];
            if (kod == 0)
                continue;
            for (const xcb_keycode_t* k = kodlar.get(); *k != XCB_NO_SYMBOL; ++k) {
                if (*k == kod)
                    return quint16(1u << m);
            }
        }
    }
    return varsayilan;
}

std::vector<int> TXKanca::Imza()
{
    std::vector<int> imza{DegistiriciMaske(XK_Alt_L, XCB_MOD_MASK_1), DegistiriciMaske(XK_Num_Lock, XCB_MOD_MASK_2)};
    for (int tus : FTuslar) {
        imza.push_back(-1);
        const xcb_keysym_t sembol = SanalTusSembol(tus);
        if (sembol == 0)
            continue;
        const auto kodlar = Sahiplen(xcb_key_symbols_get_keycode(FSemboller, sembol));
        for (const xcb_keycode_t* k = kodlar.get(); k && *k != XCB_NO_SYMBOL; ++k)
            imza.push_back(*k);
    }
    return imza;
}

void TXKanca::Tut()
{
    FImza = Imza();
    xcb_ungrab_key(FBag, XCB_GRAB_ANY, FKok, XCB_MOD_MASK_ANY);
    FKodTus.clear();
    const quint16 alt = DegistiriciMaske(XK_Alt_L, XCB_MOD_MASK_1);
    const quint16 numLock = DegistiriciMaske(XK_Num_Lock, XCB_MOD_MASK_2);
    FCtrlAlt = quint16(XCB_MOD_MASK_CONTROL | alt);
    // A grab matches its modifiers exactly, so Caps Lock and NumLock each need their own grab.
    const quint16 ekler[4] = {0, XCB_MOD_MASK_LOCK, numLock, quint16(XCB_MOD_MASK_LOCK | numLock)};

    QList<int> tutulan;
    QStringList tutulanAdlar;
    for (int tus : FTuslar) {
        const QString tanim = QStringLiteral("Ctrl+Alt+") + SanalTusTanim(tus);
        const xcb_keysym_t sembol = SanalTusSembol(tus);
        if (sembol == 0) {
            BirKezYaz(tanim + QStringLiteral(" has no X key; not grabbed."));
            continue;
        }
        const auto kodlar = Sahiplen(xcb_key_symbols_get_keycode(FSemboller, sembol));
        bool tuttu = false;
        bool paylasiyor = false;
        bool reddedildi = false;
        int baskaHata = 0;
        for (const xcb_keycode_t* k = kodlar.get(); k && *k != XCB_NO_SYMBOL; ++k) {
            if (FKodTus.count(*k)) {
                paylasiyor = true;
                continue;
            }
            xcb_void_cookie_t cerezler[4];
            for (int i = 0; i < 4; ++i) {
                cerezler[i] = xcb_grab_key_checked(FBag, 0, FKok, quint16(FCtrlAlt | ekler[i]), *k, XCB_GRAB_MODE_ASYNC,
                                                   XCB_GRAB_MODE_SYNC);
            }
            bool alindi[4];
            bool hepsi = true;
            for (int i = 0; i < 4; ++i) {
                const auto hata = Sahiplen(xcb_request_check(FBag, cerezler[i]));
                alindi[i] = !hata;
                if (hata) {
                    hepsi = false;
                    if (hata->error_code == XCB_ACCESS)
                        reddedildi = true;
                    else
                        baskaHata = hata->error_code;
                }
            }
            if (!hepsi) {
                // Half a grab would let the key work only with some lock states: give back what we got.
                for (int i = 0; i < 4; ++i) {
                    if (alindi[i])
                        xcb_ungrab_key(FBag, *k, FKok, quint16(FCtrlAlt | ekler[i]));
                }
                continue;
            }
            FKodTus[*k] = tus;
            tuttu = true;
        }
        if (tuttu) {
            tutulan.append(tus);
            tutulanAdlar.append(tanim);
        } else if (reddedildi) {
            BirKezYaz(QStringLiteral("grab of %1 refused (BadAccess: another program holds it); the other keys work.")
                          .arg(tanim));
        } else if (baskaHata != 0) {
            BirKezYaz(QStringLiteral("grab of %1 refused (X error %2).").arg(tanim).arg(baskaHata));
        } else if (paylasiyor) {
            BirKezYaz(tanim + QStringLiteral(" shares its key with another hot key; grabbed once."));
        } else {
            BirKezYaz(tanim + QStringLiteral(" is not on this keyboard; not grabbed."));
        }
    }
    xcb_flush(FBag);
    if (!tutulanAdlar.isEmpty())
        BirKezYaz(QStringLiteral("grabbed %1 on display %2.").arg(tutulanAdlar.join(QStringLiteral(", ")), EkranAdi()),
                  true);
    FIc.Yayinla(tutulan);
}

bool TXKanca::SolCtrlBasili()
{
    const auto kodlar = Sahiplen(xcb_key_symbols_get_keycode(FSemboller, XK_Control_L));
    if (!kodlar)
        return false;
    const auto yanit = Sahiplen(xcb_query_keymap_reply(FBag, xcb_query_keymap(FBag), nullptr));
    if (!yanit)
        return false;
    for (const xcb_keycode_t* k = kodlar.get(); *k != XCB_NO_SYMBOL; ++k) {
        if (yanit->keys[*k / 8] & (1u << (*k % 8)))
            return true;
    }
    return false;
}

void TXKanca::TusBasildi(const xcb_key_press_event_t* olay)
{
    bool kullanildi = false;
    const auto bul = FKodTus.find(olay->detail);
    if (bul != FKodTus.end() && (olay->state & FCtrlAlt) == FCtrlAlt) {
        FIc.FSolCtrl = SolCtrlBasili();
        kullanildi = FIc.AnaIpligeSor(bul->second);
    }
    if (kullanildi) {
        xcb_allow_events(FBag, XCB_ALLOW_ASYNC_KEYBOARD, olay->time);
        // Let go of the keyboard at once: the key's release and further presses reach programs as usual.
        xcb_ungrab_keyboard(FBag, XCB_CURRENT_TIME);
    } else {
        xcb_allow_events(FBag, XCB_ALLOW_REPLAY_KEYBOARD, olay->time);
    }
    xcb_flush(FBag);
}

void TXKanca::Isle(const xcb_generic_event_t* olay)
{
    switch (olay->response_type & ~0x80) {
    case 0: {
        const auto* hata = reinterpret_cast<const xcb_generic_error_t*>(olay);
        BirKezYaz(QStringLiteral("X error %1 on request %2.").arg(hata->error_code).arg(hata->major_code));
        break;
    }
    case XCB_KEY_PRESS:
        TusBasildi(reinterpret_cast<const xcb_key_press_event_t*>(olay));
        break;
    case XCB_MAPPING_NOTIFY: {
        // The refresh call takes a non-const event but only reads it.
        auto* degisim =
            const_cast<xcb_mapping_notify_event_t*>(reinterpret_cast<const xcb_mapping_notify_event_t*>(olay));
        if (degisim->request != XCB_MAPPING_POINTER) {
            // The server also sends this whenever input moves to a keyboard device with another map; grabbing
            // again leaves a moment without grabs, so only a change that moves our keys or modifiers does it.
            xcb_refresh_keyboard_mapping(FSemboller, degisim);
            if (Imza() != FImza)
                Tut();
        }
        break;
    }
    default:
        break;
    }
}

void TXKanca::Dongu()
{
    const int xFd = xcb_get_file_descriptor(FBag);
    while (!FIc.FIsci.DurMu()) {
        xcb_generic_event_t* ham = xcb_poll_for_event(FBag);
        if (!ham) {
            xcb_flush(FBag);
            ham = xcb_poll_for_queued_event(FBag);
        }
        if (ham) {
            const auto olay = Sahiplen(ham);
            Isle(olay.get());
            continue;
        }
        if (xcb_connection_has_error(FBag)) {
            Gunluk(QStringLiteral("lost the X display %1; system-wide hot keys are off.").arg(EkranAdi()));
            return;
        }
        pollfd bekle[2] = {{xFd, POLLIN, 0}, {FIc.FUyandir, POLLIN, 0}};
        if (poll(bekle, 2, -1) < 0 && errno != EINTR) {
            Gunluk(QStringLiteral("waiting for X events failed (errno %1); system-wide hot keys are off.").arg(errno));
            return;
        }
    }
}

} // namespace

TGlobalTuslar::TIc::TIc(TGlobalTuslar& sahip, const QByteArray& ekran)
    : FSahip(sahip), FEkran(ekran), FUyandir(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      FIsci(QByteArrayLiteral("global-tus"), [this] {
          const quint64 bir = 1;
          [[maybe_unused]] const ssize_t yazilan = write(FUyandir, &bir, sizeof bir);
      })
{
}

TGlobalTuslar::TIc::~TIc()
{
    Durdur();
    if (FUyandir >= 0)
        close(FUyandir);
}

void TGlobalTuslar::TIc::Baslat(const QList<int>& tuslar)
{
    if (FIsci.Calisiyor())
        return;
    if (!QCoreApplication::instance()) {
        Gunluk(QStringLiteral("no application object; system-wide hot keys are off."));
        return;
    }
    QByteArray ekran = FEkran;
    if (ekran.isEmpty()) {
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("xcb")) {
            Gunluk(QStringLiteral("no X11 display (Qt platform \"%1\"); system-wide hot keys are off.").arg(platform));
            return;
        }
        ekran = qgetenv("DISPLAY");
        if (ekran.isEmpty()) {
            Gunluk(QStringLiteral("DISPLAY is not set; system-wide hot keys are off."));
            return;
        }
    }
    if (tuslar.isEmpty()) {
        Gunluk(QStringLiteral("no hot keys configured; nothing grabbed."));
        return;
    }
    if (FUyandir < 0) {
        Gunluk(QStringLiteral("cannot create the wake-up descriptor; system-wide hot keys are off."));
        return;
    }
    quint64 sayac = 0;
    while (read(FUyandir, &sayac, sizeof sayac) > 0) {
    }
    FIsci.Baslat([this, ekran, tuslar] { Calis(ekran, tuslar); });
}

void TGlobalTuslar::TIc::Durdur()
{
    if (!FIsci.Calisiyor())
        return;
    // The cancel lets a press waiting for its decision go even while its handler runs (the handler may
    // be the one switching the keys off), so the join cannot hang.
    FIsci.Durdur();
    std::lock_guard kilit(FKilit);
    FTutulan.clear();
}

void TGlobalTuslar::TIc::Calis(const QByteArray& ekran, const QList<int>& tuslar)
{
    KorumaliCalistir(QStringLiteral("GlobalTuslar Exception: "), [&] {
        TXKanca kanca(*this, ekran, tuslar);
        if (kanca.Bagla())
            kanca.Dongu();
    });
    std::lock_guard kilit(FKilit);
    FTutulan.clear();
}

void TGlobalTuslar::TIc::Yayinla(const QList<int>& tutulan)
{
    std::lock_guard kilit(FKilit);
    FTutulan = tutulan;
}

bool TGlobalTuslar::TIc::AnaIpligeSor(int tus)
{
    if (!QCoreApplication::instance())
        return false;
    // Owned by the step, which may outlive this wait.
    auto kullanildi = std::make_shared<std::atomic<bool>>(false);
    TGlobalTuslar* sahip = &FSahip;
    const bool yanitli = FIsci.Devri().Calistir(
        FIsci.Sahip(),
        [kullanildi, sahip, tus] {
            bool k = false;
            KorumaliCalistir(QStringLiteral("GlobalTuslar Exception: "),
                             [&] { sahip->DoGlobalTus(tus, true, true, k); });
            *kullanildi = k;
        },
        kKararBekleme, kKararBekleme + kCalisanKararBekleme);
    if (!yanitli && !FIsci.DurMu()) {
        Gunluk(
            QStringLiteral("no decision from the main thread in time; Ctrl+Alt+%1 passed on.").arg(SanalTusTanim(tus)));
    }
    return yanitli && *kullanildi;
}

TGlobalTuslar::TGlobalTuslar(const QByteArray& ekran) : FIc(std::make_unique<TIc>(*this, ekran)) {}

TGlobalTuslar::~TGlobalTuslar()
{
    FIc->Durdur();
}

void TGlobalTuslar::SetAktif(bool deger)
{
    if (deger == FAktif)
        return;
    FAktif = deger;
    if (deger)
        FIc->Baslat(FTuslar);
    else
        FIc->Durdur();
}

void TGlobalTuslar::TuslariAyarla(const QList<int>& tuslar)
{
    QList<int> yeni;
    for (int tus : tuslar) {
        if (tus > 0 && tus <= kEnBuyukSanalTus && !yeni.contains(tus))
            yeni.append(tus);
    }
    if (yeni == FTuslar)
        return;
    FTuslar = yeni;
    if (FAktif) {
        FIc->Durdur();
        FIc->Baslat(FTuslar);
    }
}

QList<int> TGlobalTuslar::TutulanTuslar() const
{
    std::lock_guard kilit(FIc->FKilit);
    return FIc->FTutulan;
}

bool TGlobalTuslar::SolCtrlBasili() const
{
    return FIc->FSolCtrl;
}

void TGlobalTuslar::DoGlobalTus(int tus, bool alt, bool basili, bool& kullanildi)
{
    // A copy, so a handler that replaces itself or frees this object is not cut off mid-call.
    const TGlobalTusOlay olay = OnGlobalTus;
    if (alt && olay)
        olay(this, tus, alt, basili, kullanildi);
}

QString TGlobalTuslar::TusAdGetir(quint8 tus)
{
    if (tus >= 112 && tus <= 123)
        return QStringLiteral("F%1").arg(tus - 111);
    return {};
}

quint8 TGlobalTuslar::TusKodGetir(const QString& ad)
{
    for (int tus = 112; tus <= 123; ++tus) {
        if (ad == TusAdGetir(quint8(tus)))
            return quint8(tus);
    }
    return 0;
}

TGlobalTuslar& GlobalTusNesne()
{
    static TGlobalTuslar nesne;
    [[maybe_unused]] static const bool kayitli = [] {
        // The hook thread hands presses to the application object: stop it while that object still exists.
        qAddPostRoutine([] { GlobalTusNesne().SetAktif(false); });
        return true;
    }();
    return nesne;
}
