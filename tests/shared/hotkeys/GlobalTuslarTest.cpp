/*
 * Tests TGlobalTuslar, which grabs Ctrl+Alt key combinations on an X display from a hook thread
 * and reports each press to OnGlobalTus on the main thread. The handler's kullanildi decides
 * whether the press is swallowed or passed on to the focused window. The X tests need a display
 * named by an environment variable and are skipped without one. TXIstemci sends key sequences
 * through XTest, and its window shows which presses got through. Further tests cover a hook with
 * no usable display, the process-wide object, and the names of the F-key codes.
 */
#include "XIstemci.h"
#include <tests/support/Bekle.h>

#include <shared/core/Hata.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/hotkeys/GlobalTuslar.h>
#include <shared/settings/Ayar.h>

#include <tests/support/GeciciOrtam.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QThread>

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace {

constexpr int kBeklemeMs = 10000;

QByteArray TestEkrani()
{
    // An empty value means there is no test display, and XTest::SetUp skips on it.
    return qgetenv("LUMASCRIP_TEST_DISPLAY");
}

QString LogMetni()
{
    // Reads the log afresh on each call, so a check made after an action sees the lines that
    // action wrote.
    QString metin;
    QDir dizin(Ayar.DizinLog + QStringLiteral("Studio"));
    for (const QString& ad : dizin.entryList({QStringLiteral("*.log")}, QDir::Files))
        metin += QString::fromLocal8Bit(DosyaOku(dizin.filePath(ad)));
    return metin;
}

// Every test logs into its own folder.
class GunlukluTest : public GeciciOrtamTest {
protected:
    void SetUp() override
    {
        // Saves the global log settings and points the log at this test's temporary folder;
        // TearDown puts the old values back.
        ProgramKimlikAyarla(TProgramTur::Studio);
        FEskiLogAktif = Ayar.LogAktif;
        FEskiDizinLog = Ayar.DizinLog;
        Ayar.LogAktif = true;
        Ayar.DizinLog = Ortam.Yol(QStringLiteral("log/"));
        Ayar.GunlukAyarla();
    }
    void TearDown() override
    {
        Ayar.LogAktif = FEskiLogAktif;
        Ayar.DizinLog = FEskiDizinLog;
        Ayar.GunlukAyarla();
    }

private:
    bool FEskiLogAktif = false;
    QString FEskiDizinLog;
};

// The tests share one X server and its keyboard: each takes a lock across processes, frees the
// Ctrl+Alt+F-keys from the server and works with its own focused window.
class XTest : public GunlukluTest {
protected:
    void SetUp() override
    {
        // The log is set up before the skip check, because gtest still runs TearDown after a skip
        // and TearDown restores the saved values.
        GunlukluTest::SetUp();
        const QByteArray ekran = TestEkrani();
        if (ekran.isEmpty())
            GTEST_SKIP() << "LUMASCRIP_TEST_DISPLAY is not set";
        // Sets DISPLAY as well, so anything in this process that reads DISPLAY uses the test
        // server.
        qputenv("DISPLAY", ekran);
        // The cross-process lock and the freed keys come before the client opens, and TearDown
        // releases them after the client, so no other test process can use the keyboard in
        // between.
        FEkran = std::make_unique<TKisayolEkrani>(ekran);
        ASSERT_TRUE(FEkran->Hazirla()) << FEkran->Hata().toStdString();

        Istemci = std::make_unique<TXIstemci>(ekran);
        ASSERT_TRUE(Istemci->Ac()) << Istemci->Hata().toStdString();
    }
    void TearDown() override
    {
        // The client goes first, so its destructor releases held keys while this process still
        // holds the display lock.
        Istemci.reset();
        FEkran.reset();
        GunlukluTest::TearDown();
    }

    // Counts and records every report; kullan decides whether the key is swallowed.
    struct TKayit {
        int sayi = 0;
        int tus = 0;
        bool alt = false;
        bool basili = false;
        bool solCtrl = false;
    };
    // Kullan marks the press used, Birak leaves it unused, Yok attaches no handler and Firlat
    // throws after recording. TBasisDurum::isleyici values 0 to 3 map onto these in this order.
    enum class TIsleyici { Kullan, Birak, Yok, Firlat };
    void IsleyiciBagla(TGlobalTuslar& kanca, TIsleyici tur)
    {
        // With Yok, OnGlobalTus stays unset, so presses arrive with no handler at all.
        if (tur == TIsleyici::Yok)
            return;
        kanca.OnGlobalTus = [this, tur](TGlobalTuslar* sender, int tus, bool alt, bool basili, bool& kullanildi) {
            ++Kayit.sayi;
            Kayit.tus = tus;
            Kayit.alt = alt;
            Kayit.basili = basili;
            // Read inside the handler, so it gives the left-Ctrl state at the moment of the
            // report.
            Kayit.solCtrl = sender->SolCtrlBasili();
            if (tur == TIsleyici::Firlat)
                throw THata(QStringLiteral("handler failed"));
            // Firlat never reaches this line; for that case the table expects the press to still
            // reach the window.
            kullanildi = tur == TIsleyici::Kullan;
        };
    }
    bool TutulanBekle(TGlobalTuslar& kanca, const QList<int>& beklenen)
    {
        // Waits until the grabbed list equals the expected one. QList comparison depends on order,
        // so {116, 117} does not match {117, 116}.
        return DonguyleBekle([&] { return kanca.TutulanTuslar() == beklenen; });
    }

    std::unique_ptr<TXIstemci> Istemci;
    TKayit Kayit;

private:
    std::unique_ptr<TKisayolEkrani> FEkran;
};

struct TBasisDurum {
    const char* ad;
    std::vector<xcb_keysym_t> degistiriciler;
    xcb_keysym_t kilit;
    xcb_keysym_t tus;
    int isleyici;    // 0 uses the key, 1 leaves it, 2 no handler, 3 handler throws
    int beklenenTus; // 0: nothing reported
    // solCtrl is what SolCtrlBasili should report during the handler; pencereAlir tells whether
    // the test window should still get the press.
    bool solCtrl;
    bool pencereAlir;
};

// 116 is F5, as the name table below shows, while 'K' and '7' are the letter and digit codes. For
// example, SolCtrlAltF5Gecer uses handler 1, so F5 is reported once and also reaches the window.
// Rows with beklenenTus 0 have no Ctrl+Alt or no grabbed key, so no report is made and the press
// gets through.
const TBasisDurum kBasislar[] = {
    {"SolCtrlAltF5Yutulur", {XK_Control_L, XK_Alt_L}, 0, XK_F5, 0, 116, true, false},
    {"SolCtrlAltF5Gecer", {XK_Control_L, XK_Alt_L}, 0, XK_F5, 1, 116, true, true},
    {"SagCtrlAltF5", {XK_Control_R, XK_Alt_L}, 0, XK_F5, 0, 116, false, false},
    {"AltOnceCtrlSonra", {XK_Alt_L, XK_Control_L}, 0, XK_F5, 0, 116, true, false},
    {"NumLockAcik", {XK_Control_L, XK_Alt_L}, XK_Num_Lock, XK_F5, 0, 116, true, false},
    {"CapsLockAcik", {XK_Control_L, XK_Alt_L}, XK_Caps_Lock, XK_F5, 0, 116, true, false},
    {"HarfTusu", {XK_Control_L, XK_Alt_L}, 0, XK_k, 0, 'K', true, false},
    {"RakamTusuGecer", {XK_Control_L, XK_Alt_L}, 0, XK_7, 1, '7', true, true},
    {"IsleyiciYok", {XK_Control_L, XK_Alt_L}, 0, XK_F5, 2, 0, false, true},
    {"IsleyiciHataVerir", {XK_Control_L, XK_Alt_L}, 0, XK_F5, 3, 116, true, true},
    {"CtrlYalniz", {XK_Control_L}, 0, XK_F5, 0, 0, false, true},
    {"AltYalniz", {XK_Alt_L}, 0, XK_F5, 0, 0, false, true},
    {"TutulmayanTus", {XK_Control_L, XK_Alt_L}, 0, XK_F9, 0, 0, false, true},
};

class GlobalTusBasisTest : public XTest, public ::testing::WithParamInterface<TBasisDurum> {};

TEST_P(GlobalTusBasisTest, RaporVeYutma)
{
    const TBasisDurum& d = GetParam();
    TGlobalTuslar kanca(TestEkrani());
    IsleyiciBagla(kanca, TIsleyici(d.isleyici));
    // F9 is not in this list, which the TutulmayanTus row relies on.
    kanca.TuslariAyarla({116, 'K', '7'});
    kanca.SetAktif(true);
    ASSERT_TRUE(TutulanBekle(kanca, {116, 'K', '7'})) << LogMetni().toStdString();

    Istemci->Gonder(d.degistiriciler, d.tus, d.kilit);
    // processEvents between reads lets the main thread handle the report while the press is held.
    // Without it the press waits for the time-out that AnaIplikCevapVermezseTusGecer tests.
    ASSERT_TRUE(Istemci->SonuBekle([] { QCoreApplication::processEvents(); }));

    EXPECT_EQ(Kayit.sayi, d.beklenenTus ? 1 : 0);
    if (d.beklenenTus) {
        EXPECT_EQ(Kayit.tus, d.beklenenTus);
        // Every reported press had Alt held and is a press, not a release.
        EXPECT_TRUE(Kayit.alt);
        EXPECT_TRUE(Kayit.basili);
        EXPECT_EQ(Kayit.solCtrl, d.solCtrl);
    }
    EXPECT_EQ(Istemci->PencereBasisAldi(d.tus), d.pencereAlir);
    if (d.isleyici == 3) {
        // A throwing handler is logged under the GlobalTuslar prefix, and the press still reaches
        // the window.
        EXPECT_TRUE(LogMetni().contains(QStringLiteral("GlobalTuslar Exception: handler failed")));
    }
}

INSTANTIATE_TEST_SUITE_P(, GlobalTusBasisTest, ::testing::ValuesIn(kBasislar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(XTest, BaskaProgramTuttuguTusReddedilirDigerleriCalisir)
{
    // Another client holds Ctrl+Alt+F6 first.
    const xcb_keycode_t f6 = Istemci->Kod(XK_F6);
    // This client grabs Ctrl+Mod1+F6 on the root window first, so the server refuses the hook's
    // own grab of that key.
    const auto hata =
        xcb_request_check(Istemci->Baglanti(), xcb_grab_key_checked(Istemci->Baglanti(), 1, Istemci->Kok(),
                                                                    XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, f6,
                                                                    XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(hata, nullptr);

    TGlobalTuslar kanca(TestEkrani());
    IsleyiciBagla(kanca, TIsleyici::Kullan);
    // 117 is F6: its grab is refused while 116 succeeds, so the grabbed list becomes {116} alone.
    kanca.TuslariAyarla({116, 117});
    // The refusal is a warning: standard error has it whatever the log setting.
    ::testing::internal::CaptureStderr();
    kanca.SetAktif(true);
    const bool tutuldu = TutulanBekle(kanca, {116});
    const QString stderrMetni = QString::fromStdString(::testing::internal::GetCapturedStderr());
    ASSERT_TRUE(tutuldu) << LogMetni().toStdString();
    EXPECT_TRUE(LogMetni().contains(QStringLiteral("grab of Ctrl+Alt+F6 refused"))) << LogMetni().toStdString();
    EXPECT_TRUE(stderrMetni.contains(QStringLiteral("GlobalTuslar: grab of Ctrl+Alt+F6 refused")))
        << stderrMetni.toStdString();
    EXPECT_FALSE(stderrMetni.contains(QStringLiteral("grabbed"))) << stderrMetni.toStdString(); // a note, not a warning

    Istemci->Gonder({XK_Control_L, XK_Alt_L}, XK_F5);
    ASSERT_TRUE(Istemci->SonuBekle([] { QCoreApplication::processEvents(); }));
    EXPECT_EQ(Kayit.sayi, 1);
    EXPECT_EQ(Kayit.tus, 116);
    EXPECT_FALSE(Istemci->PencereBasisAldi(XK_F5));

    // Once the other client lets go, switching off and on grabs the key.
    xcb_ungrab_key(Istemci->Baglanti(), f6, Istemci->Kok(), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
    xcb_flush(Istemci->Baglanti());
    // Switching off drops every grab; switching on tries the whole list again, so 117 is grabbed
    // this time.
    kanca.SetAktif(false);
    EXPECT_TRUE(kanca.TutulanTuslar().isEmpty());
    kanca.SetAktif(true);
    ASSERT_TRUE(TutulanBekle(kanca, {116, 117})) << LogMetni().toStdString();

    Istemci->Gonder({XK_Control_L, XK_Alt_L}, XK_F6);
    ASSERT_TRUE(Istemci->SonuBekle([] { QCoreApplication::processEvents(); }));
    EXPECT_EQ(Kayit.sayi, 2);
    EXPECT_EQ(Kayit.tus, 117);
    EXPECT_FALSE(Istemci->PencereBasisAldi(XK_F6));
}

TEST_F(XTest, AnaIplikCevapVermezseTusGecer)
{
    TGlobalTuslar kanca(TestEkrani());
    IsleyiciBagla(kanca, TIsleyici::Kullan);
    kanca.TuslariAyarla({116});
    kanca.SetAktif(true);
    ASSERT_TRUE(TutulanBekle(kanca, {116})) << LogMetni().toStdString();

    // The main thread hands nothing out until the window has had the press, so only a time-out can bring it.
    Istemci->Gonder({XK_Control_L, XK_Alt_L}, XK_F5);
    // With no callback the event loop never runs during the wait, so the report stays queued and
    // the press passes on after the time-out.
    ASSERT_TRUE(Istemci->SonuBekle({}));
    EXPECT_TRUE(Istemci->PencereBasisAldi(XK_F5));

    // The late hand-over finds the press already passed on and does not raise the event.
    QCoreApplication::processEvents();
    EXPECT_EQ(Kayit.sayi, 0);
    EXPECT_TRUE(
        LogMetni().contains(QStringLiteral("no decision from the main thread in time; Ctrl+Alt+F5 passed on.")));

    // The next press is answered as usual.
    Istemci->Gonder({XK_Control_L, XK_Alt_L}, XK_F5);
    ASSERT_TRUE(Istemci->SonuBekle([] { QCoreApplication::processEvents(); }));
    EXPECT_EQ(Kayit.sayi, 1);
    EXPECT_FALSE(Istemci->PencereBasisAldi(XK_F5));
}

TEST_F(XTest, TusListesiDegisinceYenidenTutar)
{
    TGlobalTuslar kanca(TestEkrani());
    IsleyiciBagla(kanca, TIsleyici::Kullan);
    kanca.TuslariAyarla({116});
    kanca.SetAktif(true);
    ASSERT_TRUE(TutulanBekle(kanca, {116}));

    // 0 and the repeated 118 are dropped, so Tuslar holds {118} alone (F7) and F5 is no longer
    // grabbed.
    kanca.TuslariAyarla({118, 0, 118});
    ASSERT_TRUE(TutulanBekle(kanca, {118}));
    EXPECT_EQ(kanca.Tuslar(), QList<int>{118});

    Istemci->Gonder({XK_Control_L, XK_Alt_L}, XK_F5);
    ASSERT_TRUE(Istemci->SonuBekle([] { QCoreApplication::processEvents(); }));
    EXPECT_EQ(Kayit.sayi, 0);
    EXPECT_TRUE(Istemci->PencereBasisAldi(XK_F5));

    Istemci->Gonder({XK_Control_L, XK_Alt_L}, XK_F7);
    ASSERT_TRUE(Istemci->SonuBekle([] { QCoreApplication::processEvents(); }));
    EXPECT_EQ(Kayit.sayi, 1);
    EXPECT_EQ(Kayit.tus, 118) << LogMetni().toStdString();
    EXPECT_FALSE(Istemci->PencereBasisAldi(XK_F7));
}

TEST_F(XTest, IsleyiciKendiniKapatabilir)
{
    TGlobalTuslar kanca(TestEkrani());
    // The handler switches the hook off from inside its own report.
    kanca.OnGlobalTus = [&](TGlobalTuslar* sender, int, bool, bool, bool& kullanildi) {
        ++Kayit.sayi;
        sender->SetAktif(false);
        kullanildi = true;
    };
    kanca.TuslariAyarla({116});
    kanca.SetAktif(true);
    ASSERT_TRUE(TutulanBekle(kanca, {116}));

    // Switching off inside the handler ends the hook thread; the press it held is passed on.
    Istemci->Gonder({XK_Control_L, XK_Alt_L}, XK_F5);
    ASSERT_TRUE(Istemci->SonuBekle([] { QCoreApplication::processEvents(); }));
    EXPECT_EQ(Kayit.sayi, 1);
    EXPECT_FALSE(kanca.Aktif());
    EXPECT_TRUE(kanca.TutulanTuslar().isEmpty());
    EXPECT_TRUE(Istemci->PencereBasisAldi(XK_F5)) << LogMetni().toStdString();
}

class GlobalTusEkransizTest : public GunlukluTest {};

TEST_F(GlobalTusEkransizTest, QtPlatformuXDegilseHicbirSeyYapmaz)
{
    // The test program runs on the offscreen platform, whatever DISPLAY says.
    TGlobalTuslar kanca;
    // Fails the test if any report arrives.
    kanca.OnGlobalTus = [](TGlobalTuslar*, int, bool, bool, bool&) { FAIL() << "no report without a display"; };
    kanca.TuslariAyarla({116});
    kanca.SetAktif(true);
    // Aktif follows SetAktif even though nothing can be grabbed without the X11 platform.
    EXPECT_TRUE(kanca.Aktif());
    EXPECT_TRUE(kanca.TutulanTuslar().isEmpty());
    EXPECT_TRUE(LogMetni().contains(QStringLiteral("no X11 display (Qt platform \"offscreen\")")));
    kanca.SetAktif(false);
    EXPECT_FALSE(kanca.Aktif());
}

TEST_F(GlobalTusEkransizTest, AcilamayanEkranGunlugeYazilir)
{
    TGlobalTuslar kanca(QByteArrayLiteral("/nonexistent/socket:0"));
    kanca.TuslariAyarla({116});
    kanca.SetAktif(true);
    // The open failure only shows in the log, so the test waits for the line rather than reading
    // the log once.
    EXPECT_TRUE(DonguyleBekle([] { return LogMetni().contains(QStringLiteral("cannot open the X display")); }));
    EXPECT_TRUE(kanca.TutulanTuslar().isEmpty());
}

TEST_F(GlobalTusEkransizTest, SurecNesnesiTekVeSessiz)
{
    TGlobalTuslar& nesne = GlobalTusNesne();
    // Each call returns the same object, which starts inactive and grabs nothing on the offscreen
    // platform.
    EXPECT_EQ(&nesne, &GlobalTusNesne());
    EXPECT_FALSE(nesne.Aktif());
    nesne.TuslariAyarla({116});
    nesne.SetAktif(true);
    EXPECT_TRUE(nesne.TutulanTuslar().isEmpty());
    nesne.SetAktif(false);
}

struct TAdDurum {
    const char* ad;
    int kod;
    QString metin;
};

// F1 to F12 are codes 112 to 123. Just outside that range, 111 and 124 give an empty name, and so
// does 0.
const TAdDurum kAdlar[] = {
    {"F1", 112, QStringLiteral("F1")}, {"F5", 116, QStringLiteral("F5")}, {"F12", 123, QStringLiteral("F12")},
    {"Alti", 111, QString()},          {"F13", 124, QString()},           {"Sifir", 0, QString()},
};

class TusAdTest : public ::testing::TestWithParam<TAdDurum> {};

TEST_P(TusAdTest, AdVeKodBirbirininTersi)
{
    const TAdDurum& d = GetParam();
    EXPECT_EQ(TGlobalTuslar::TusAdGetir(quint8(d.kod)), d.metin);
    // An empty name has no code to map back to, so the reverse check runs only for named keys.
    if (!d.metin.isEmpty()) {
        EXPECT_EQ(TGlobalTuslar::TusKodGetir(d.metin), d.kod);
    }
}

INSTANTIATE_TEST_SUITE_P(, TusAdTest, ::testing::ValuesIn(kAdlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(TusKodTest, AdTamEslesmeli)
{
    // Names must match exactly: lower case, F13, a leading space and an empty string all give 0.
    EXPECT_EQ(TGlobalTuslar::TusKodGetir(QStringLiteral("f5")), 0);
    EXPECT_EQ(TGlobalTuslar::TusKodGetir(QStringLiteral("F13")), 0);
    EXPECT_EQ(TGlobalTuslar::TusKodGetir(QStringLiteral(" F5")), 0);
    EXPECT_EQ(TGlobalTuslar::TusKodGetir(QString()), 0);
}

} // namespace
