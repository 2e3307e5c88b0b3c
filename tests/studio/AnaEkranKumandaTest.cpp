// The studio's controllers: a pty named in LUMASCRIP_SERIAL_PORTS is the controller, the scripted engine on
// loopback is the remote engine.
#include "StudioTestOrtam.h"

#include <shared/controllers/Kumanda.h>
#include <shared/controllers/KumandaYonetim.h>
#include <shared/link/IstemciYonetim.h>
#include <shared/settings/Ayar.h>
#include <studio/controllers/StudioKumanda.h>
#include <studio/prompter/PrompterYonetim.h>
#include <tests/shared/controllers/PtyCifti.h>
#include <tests/support/SahteEngine.h>

#include <QDir>
#include <QFileInfo>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// How many of this process's descriptors are open on the file.
int AcikTanimlayici(const QString& yol)
{
    const QString hedef = QFileInfo(yol).canonicalFilePath();
    int n = 0;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
        if (fd.symLinkTarget() == hedef)
            ++n;
    }
    return n;
}

class KumandaTest : public StudioTest {
protected:
    void SetUp() override
    {
        StudioTest::SetUp();
        ASSERT_TRUE(Pty.Acik());
        ASSERT_TRUE(Engine.Dinle());
        qputenv("LUMASCRIP_SERIAL_PORTS", Pty.YanYol().toLocal8Bit());
    }
    void TearDown() override
    {
        StudioTest::TearDown();
        qunsetenv("LUMASCRIP_SERIAL_PORTS");
    }

    TAnaEkran& Ac(bool lokal)
    {
        StudioAyarYaz(QByteArray("[Engine]\r\nRemoteController=1\r\nLocal=") + (lokal ? "1" : "0") +
                      "\r\nRemoteAddress=127.0.0.1\r\nRemotePort=" + QByteArray::number(Engine.Port()) + "\r\n");
        DosyaYaz(VeriYolu(QStringLiteral("LM User Settings.ini")), "[Preview]\r\nEnabled=0\r\n");
        TAnaEkran& e = EkranOlustur();
        e.show(); // the controller scan runs when the window shows
        return e;
    }

    // One frame through the pty; the lines the engine got for it, once n have come (or the frame was read).
    QStringList Gonder(TAnaEkran& e, const QByteArray& govde, int n)
    {
        Engine.Temizle();
        const int once = FOkunan;
        Pty.Yaz("[lmp]\r\n" + govde + "\r\n[/lmp]\r\n");
        EXPECT_TRUE(DonguyleBekle([&] { return FOkunan > once; })) << govde.constData();
        if (n > 0) {
            EXPECT_TRUE(DonguyleBekle([&] { return Komutlar().size() >= n; })) << govde.constData();
        }
        OlaylariIsle(50);
        (void)e;
        return Komutlar();
    }

    TPtyCifti Pty;
    // What the engine got apart from the status polls, which run on their own clock.
    QStringList Komutlar() const
    {
        QStringList l = Engine.Satirlar();
        l.removeAll(QStringLiteral("DURUM BILGI "));
        return l;
    }

    TSahteEngine Engine;
    int FOkunan = 0;
};

TEST_F(KumandaTest, UzakEngineIcinKumandaKomutGonderir)
{
    TAnaEkran& e = Ac(false);
    ASSERT_NE(e.KumandaYonetim(), nullptr);
    ASSERT_TRUE(DonguyleBekle([&] { return AcikTanimlayici(Pty.YanYol()) == 2; }));
    e.EngineBaglan->click();
    ASSERT_TRUE(Engine.BaglantiBekle());
    ASSERT_TRUE(DonguyleBekle([&] { return e.Prompter().Istemci()->Bagli(); }));
    // Count the frames the window saw, after its own handler.
    TKumandaYonetim& y = *e.KumandaYonetim();
    const auto asil = y.OnKumandaOkundu;
    y.OnKumandaOkundu = [&, asil](TKumanda* k) {
        asil(k);
        ++FOkunan;
    };
    for (TKumanda* k : y.ListeKumandalar())
        k->UzunBasmaMs = 60000; // no long press while a key is held here
    OlaylariIsle(200);
    Engine.Temizle();

    EXPECT_EQ(Gonder(e, "Veri=Bilgi\r\nATur=LM JOG\r\nKomBtn=4", 0), QStringList{});
    EXPECT_EQ(Gonder(e, "Veri=A\r\nATur=LM JOG\r\nKomBtn=4", 1), QStringList{"PROMPTER BASLADUR "});
    EXPECT_EQ(Gonder(e, "Veri=A\r\nATur=LM JOG\r\nKomBtn=0", 0), QStringList{});
    // Into pot mode: the step of the switching frame is dropped, the next one moves.
    EXPECT_EQ(Gonder(e, "Veri=A\r\nATur=LM JOG\r\nKomBtn=16\r\nKomHizF=-3", 1), QStringList{"PROMPTER BASLADUR "});
    EXPECT_EQ(Gonder(e, "Veri=A\r\nATur=LM JOG\r\nKomBtn=16\r\nKomHizF=2", 1), QStringList{"GIT TASIYUKARI "});
    EXPECT_EQ(Gonder(e, "Veri=A\r\nATur=LM JOG\r\nKomBtn=16\r\nKomHizF=-2", 1), QStringList{"GIT TASIASAGI "});
    // Back in speed mode.
    EXPECT_EQ(Gonder(e, "Veri=A\r\nATur=LM JOG\r\nKomHizF=-1", 0), QStringList{});
    EXPECT_EQ(Gonder(e, "Veri=A\r\nATur=LM JOG\r\nKomHizF=1", 1), QStringList{"PROMPTER HIZ 1"});
    EXPECT_EQ(Gonder(e, "Veri=A\r\nATur=LM JOG\r\nKomHizF=-1", 1), QStringList{"PROMPTER HIZ 0"});
    EXPECT_EQ(Gonder(e, "Veri=A\r\nATur=LM JOG\r\nKomHizF=0", 0), QStringList{});
    EXPECT_EQ(Gonder(e, "Veri=A\r\nATur=LM JOG\r\nKomBtn=1", 2), (QStringList{"PROMPTER DURDUR ", "GIT ONCEKI "}));
    EXPECT_EQ(Gonder(e, "Veri=A\r\nATur=LM JOG\r\nKomBtn=2", 2), (QStringList{"PROMPTER DURDUR ", "GIT SONRAKI "}));
    EXPECT_EQ(Gonder(e, "Veri=A\r\nATur=LM JOG\r\nKomBtn=0", 0), QStringList{});
    // An RF hand-set: an absolute speed moves the bar, a frame without one moves nothing.
    EXPECT_EQ(Gonder(e, "Veri=A\r\nATur=LM RFR\r\nKTur=LM RFC", 0), QStringList{});
    EXPECT_EQ(Gonder(e, "Veri=A\r\nATur=LM RFR\r\nKTur=LM RFC\r\nKomHiz=8", 1), QStringList{"PROMPTER HIZ 8"});
    EXPECT_EQ(e.HizBar->value(), 8);
    // A jog behind the RF receiver steps the speed like a wired one.
    EXPECT_EQ(Gonder(e, "Veri=A\r\nATur=LM RFR\r\nKTur=LM JOG\r\nKomHizF=-1", 1), QStringList{"PROMPTER HIZ 7"});

    // A held key is a long press: to the start and to the end.
    Engine.Temizle();
    e.Kumanda().TusUzunBasildi(tusSol);
    e.Kumanda().TusUzunBasildi(tusSag);
    ASSERT_TRUE(DonguyleBekle([&] { return Komutlar().size() >= 4; }));
    EXPECT_EQ(Komutlar(), (QStringList{"PROMPTER DURDUR ", "GIT BAS ", "PROMPTER DURDUR ", "GIT SON "}));
}

TEST_F(KumandaTest, YerelEngineIleKumandaAcilmaz)
{
    TAnaEkran& e = Ac(true);
    EXPECT_EQ(e.KumandaYonetim(), nullptr);
    OlaylariIsle(300);
    EXPECT_EQ(AcikTanimlayici(Pty.YanYol()), 1); // the test's own end only
    EXPECT_FALSE(TStudioKumanda::KumandaSahibi());
}

} // namespace
