// The studio's global hot keys on the test display, against the scripted engine as a remote engine.
#include "StudioTestOrtam.h"

#include <shared/hotkeys/GlobalTuslar.h>
#include <shared/link/IstemciYonetim.h>
#include <shared/settings/Ayar.h>
#include <studio/controllers/StudioKumanda.h>
#include <studio/prompter/PrompterYonetim.h>
#include <tests/shared/hotkeys/XIstemci.h>
#include <tests/support/SahteEngine.h>

#include <QDeadlineTimer>
#include <QTest>
#include <QToolButton>

#include <X11/keysym.h>

#include <gtest/gtest.h>

namespace {

// The studio window offscreen, its hot-key hook and a focused client on the test display.
class KisayolTest : public StudioTest {
protected:
    void SetUp() override
    {
        StudioTest::SetUp();
        FEkran = qgetenv("LUMASCRIP_TEST_DISPLAY");
        if (FEkran.isEmpty())
            GTEST_SKIP() << "LUMASCRIP_TEST_DISPLAY is not set";
        Hazirlik = std::make_unique<TKisayolEkrani>(FEkran);
        ASSERT_TRUE(Hazirlik->Hazirla()) << Hazirlik->Hata().toStdString();
        Istemci = std::make_unique<TXIstemci>(FEkran);
        ASSERT_TRUE(Istemci->Ac()) << Istemci->Hata().toStdString();
        ASSERT_TRUE(Engine.Dinle());
    }
    void TearDown() override
    {
        StudioTest::TearDown(); // the window first: it lets go of the hook
        Kanca.reset();
        Istemci.reset();
        Hazirlik.reset();
    }

    TAnaEkran& Ac(const QByteArray& kisayol)
    {
        StudioAyarYaz("[Hotkeys]\r\n" + kisayol + "[Engine]\r\nLocal=0\r\nRemoteAddress=127.0.0.1\r\nRemotePort=" +
                      QByteArray::number(Engine.Port()) + "\r\n");
        DosyaYaz(VeriYolu(QStringLiteral("LM User Settings.ini")), "[Preview]\r\nEnabled=0\r\n");
        Kanca = std::make_unique<TGlobalTuslar>(FEkran);
        Baglam.GlobalTuslar = Kanca.get();
        TAnaEkran& e = EkranOlustur();
        e.EngineBaglan->click();
        EXPECT_TRUE(Engine.BaglantiBekle());
        EXPECT_TRUE(DonguyleBekle([&] { return e.Prompter().Istemci()->Bagli(); }));
        OlaylariIsle(200);
        Engine.Temizle();
        return e;
    }

    // Ctrl+Alt+key from the test's client; the lines the engine got once the client saw its closing marker.
    QStringList Bas(xcb_keysym_t ctrl, xcb_keysym_t tus, int satir)
    {
        Engine.Temizle();
        Istemci->Gonder({ctrl, XK_Alt_L}, tus);
        EXPECT_TRUE(Istemci->SonuBekle([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }));
        if (satir > 0) {
            EXPECT_TRUE(DonguyleBekle([&] { return Komutlar().size() >= satir; }));
        }
        OlaylariIsle(200); // an action that should not come has had its chance
        return Komutlar();
    }

    static void OlaylariIsle(int ms)
    {
        QDeadlineTimer son(ms);
        while (!son.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    QByteArray FEkran;
    std::unique_ptr<TKisayolEkrani> Hazirlik;
    std::unique_ptr<TXIstemci> Istemci;
    std::unique_ptr<TGlobalTuslar> Kanca;
    // What the engine got apart from the status polls, which run on their own clock.
    QStringList Komutlar() const
    {
        QStringList l = Engine.Satirlar();
        l.removeAll(QStringLiteral("DURUM BILGI "));
        return l;
    }

    TSahteEngine Engine;
};

TEST_F(KisayolTest, SolCtrlAltF5BaslatirSagCtrlGecer)
{
    TAnaEkran& e = Ac("Active=1\r\n");
    ASSERT_TRUE(DonguyleBekle([&] { return Kanca->TutulanTuslar().contains(116); }));
    EXPECT_EQ(Kanca->Tuslar(), (QList<int>{116, 117, 118, 119, 120}));

    EXPECT_EQ(Bas(XK_Control_L, XK_F5, 1), QStringList{"PROMPTER BASLADUR "});
    EXPECT_FALSE(Istemci->PencereBasisAldi(XK_F5)); // swallowed

    EXPECT_EQ(Bas(XK_Control_R, XK_F5, 0), QStringList{});
    EXPECT_TRUE(Istemci->PencereBasisAldi(XK_F5)); // the focused window got it

    // The blank-screen key flips the button and sends its state.
    ASSERT_FALSE(e.OnizleBosEkran->isChecked());
    EXPECT_EQ(Bas(XK_Control_L, XK_F8, 1), QStringList{"YAYIN EKRANBOS 1"});
    EXPECT_TRUE(e.OnizleBosEkran->isChecked());
    EXPECT_EQ(Bas(XK_Control_L, XK_F8, 1), QStringList{"YAYIN EKRANBOS 0"});
    EXPECT_FALSE(e.OnizleBosEkran->isChecked());
    EXPECT_EQ(Bas(XK_Control_L, XK_F6, 1), QStringList{"PROMPTER HIZ 1"});
}

TEST_F(KisayolTest, AyniTusIlkAyaraGiderUygulaTuslariYeniler)
{
    TAnaEkran& e = Ac("Active=1\r\nPlayStop=117\r\nSpeedUp=117\r\nBlankScreen=0\r\n");
    ASSERT_TRUE(DonguyleBekle([&] { return Kanca->TutulanTuslar().contains(117); }));
    EXPECT_EQ(Kanca->Tuslar(), (QList<int>{117, 118, 120}));
    EXPECT_EQ(Bas(XK_Control_L, XK_F6, 1), QStringList{"PROMPTER BASLADUR "});

    // Hot keys off: no key acts, even with the hook still holding it.
    Ayar.Kisayol_Aktif = false;
    EXPECT_EQ(Bas(XK_Control_L, XK_F6, 0), QStringList{});
    EXPECT_TRUE(Istemci->PencereBasisAldi(XK_F6));
    Ayar.Kisayol_Aktif = true;

    // A changed key reaches the hook with the next apply of the settings.
    Ayar.Kisayol_BosEkran = 121; // F10
    e.Kumanda().GlobalTuslarAyarla();
    ASSERT_TRUE(DonguyleBekle([&] { return Kanca->TutulanTuslar().contains(121); }));
    EXPECT_EQ(Bas(XK_Control_L, XK_F10, 1), QStringList{"YAYIN EKRANBOS 1"});
}

} // namespace
