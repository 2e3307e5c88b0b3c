// A controller on a pseudo-terminal steers the real engine form, and the status report lists it.
#include <engine/command/EngineKomut.h>
#include <engine/forms/LMEngine.h>
#include <shared/controllers/KumandaYonetim.h>
#include <shared/settings/Ayar.h>
#include <tests/engine/EngineTestOrtam.h>
#include <tests/shared/controllers/PtyCifti.h>

#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

QByteArray Cerceve(const QByteArray& govde)
{
    return "[lmp]\r\n" + govde + "\r\n[/lmp]\r\n";
}

class EngineKumandaPtyTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(Pty.Acik());
        qputenv("LUMASCRIP_SERIAL_PORTS", Pty.YanYol().toLocal8Bit());
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        qunsetenv("LUMASCRIP_SERIAL_PORTS");
    }
    QByteArray Durum()
    {
        Peer.write("DURUM\r\n");
        QByteArray alinan;
        DonguyleBekle([&] {
            alinan += Peer.readAll();
            return alinan.contains("</LUMASCRIP>");
        });
        return alinan;
    }
    TLMEngine& Baslat()
    {
        TLMEngine& form = FormOlustur(20000);
        Ayar.Editor_Engine_Lokal = true;
        Ayar.Editor_Engine_UzakKumanda = false;
        form.show();
        EXPECT_TRUE(form.Komut() && form.Komut()->Baslat(0));
        Peer.connectToHost(QHostAddress::LocalHost, form.Komut()->Sunucu().Port());
        EXPECT_TRUE(DonguyleBekle([this] { return Peer.state() == QAbstractSocket::ConnectedState; }));
        return form;
    }

    TPtyCifti Pty;
    QTcpSocket Peer;
};

TEST_F(EngineKumandaPtyTest, HizCercevesiHiziDegistirirRaporKumandayiListeler)
{
    TLMEngine& form = Baslat();
    ASSERT_NE(form.KumandaYonetim(), nullptr);
    ASSERT_TRUE(DonguyleBekle([&] { return form.KumandaYonetim()->ListeKumandalar().size() == 1; }));

    // A radio hand-set at speed step 11 of 0..32: speed 16 - 11 = 5.
    Pty.Yaz(Cerceve("Veri=A\r\nATur=LM RFR\r\nASeri=R1\r\nKTur=LM RFC\r\nKSeri=H7\r\nKomHiz=11"));
    ASSERT_TRUE(DonguyleBekle([&] { return form.PrompterHiz() == 5; }));
    QByteArray rapor = Durum();
    EXPECT_TRUE(rapor.contains("<DURUM PrompterHiz=\"5\" ")) << rapor.constData();
    EXPECT_TRUE(rapor.contains("<KUMANDA Tip=\"")) << rapor.constData();
    EXPECT_TRUE(rapor.contains("TurAd=\"LM RFR\"")) << rapor.constData();
    EXPECT_TRUE(rapor.contains("Seri=\"R1\" Durum=\"2\" />\r")) << rapor.constData();
    EXPECT_TRUE(rapor.contains("<KUMANDAELCIK ")) << rapor.constData();
    EXPECT_TRUE(rapor.contains("Seri=\"H7\"")) << rapor.constData();

    // A jog turned one step back speeds up by one.
    Pty.Yaz(Cerceve("Veri=A\r\nATur=LM JOG\r\nKomHizF=1"));
    ASSERT_TRUE(DonguyleBekle([&] { return form.PrompterHiz() == 6; }));
    rapor = Durum();
    EXPECT_TRUE(rapor.contains("<DURUM PrompterHiz=\"6\" ")) << rapor.constData();
}

TEST_F(EngineKumandaPtyTest, StudyoSahipkenCerceveYoksayilir)
{
    TLMEngine& form = Baslat();
    ASSERT_TRUE(DonguyleBekle([&] { return form.KumandaYonetim()->ListeKumandalar().size() == 1; }));
    TKumanda* kumanda = form.KumandaYonetim()->ListeKumandalar().first();
    Ayar.Editor_Engine_Lokal = false;
    Ayar.Editor_Engine_UzakKumanda = true;
    const quint64 once = kumanda->AlinanBaytSayisi();
    Pty.Yaz(Cerceve("Veri=A\r\nATur=LM RFR\r\nKTur=LM RFC\r\nKomHiz=11"));
    ASSERT_TRUE(DonguyleBekle([&] { return kumanda->AlinanBaytSayisi() > once; }));
    EXPECT_EQ(form.PrompterHiz(), 0);
    Ayar.Editor_Engine_Lokal = true;
    Ayar.Editor_Engine_UzakKumanda = false;
}

} // namespace
