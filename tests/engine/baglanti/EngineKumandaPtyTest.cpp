// A controller on a pseudo-terminal steers the real engine form, and the status report lists the controllers.
#include <engine/command/EngineKomut.h>
#include <engine/forms/LMEngine.h>
#include <platform/udev/WmiSorguSahte.h>
#include <shared/controllers/KumandaYonetim.h>
#include <shared/settings/Ayar.h>
#include <tests/engine/EngineTestOrtam.h>
#include <tests/shared/controllers/PtyCifti.h>

#include <QRegularExpression>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// Wraps a body of CRLF-separated Key=Value lines between [lmp] and [/lmp] lines, the framing
// written to the pty in these tests.
QByteArray Cerceve(const QByteArray& govde)
{
    return "[lmp]\r\n" + govde + "\r\n[/lmp]\r\n";
}

class EngineKumandaPtyTest : public EngineTest {
protected:
    // LUMASCRIP_SERIAL_PORTS is set to the pty's far side before any form is made, and the tests
    // then expect one controller on it. A fatal failure here keeps the test body from running.
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(Pty.Acik());
        qputenv("LUMASCRIP_SERIAL_PORTS", Pty.YanYol().toLocal8Bit());
    }
    void TearDown() override
    {
        // The variable is cleared so that later tests in the process do not inherit the pty path.
        EngineTest::TearDown();
        qunsetenv("LUMASCRIP_SERIAL_PORTS");
    }
    // Sends DURUM and gathers bytes until the closing </LUMASCRIP> tag. Anything left unread
    // earlier is included, and on timeout it returns whatever arrived.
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
    // Local engine with remote control off is the state in which controller frames steer this
    // form. Peer then connects to whatever port the started command server reports.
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
    // The controller appears only once the manager has opened the pty, so the test waits for it
    // before writing frames.
    ASSERT_TRUE(DonguyleBekle([&] { return form.KumandaYonetim()->ListeKumandalar().size() == 1; }));

    // A radio hand-set at speed step 11 of 0..32: speed 16 - 11 = 5.
    Pty.Yaz(Cerceve("Veri=A\r\nATur=LM RFR\r\nASeri=R1\r\nKTur=LM RFC\r\nKSeri=H7\r\nKomHiz=11"));
    // Each frame is handled from the event loop, so the speed is polled rather than read right
    // after the write.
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
    // With the studio owning the controllers, the frame below must change nothing. The settings
    // are put back at the end because Ayar is global.
    Ayar.Editor_Engine_Lokal = false;
    Ayar.Editor_Engine_UzakKumanda = true;
    const quint64 once = kumanda->AlinanBaytSayisi();
    Pty.Yaz(Cerceve("Veri=A\r\nATur=LM RFR\r\nKTur=LM RFC\r\nKomHiz=11"));
    // The byte count rising proves the frame reached the controller, so a speed still at 0 means
    // it was ignored, not lost.
    ASSERT_TRUE(DonguyleBekle([&] { return kumanda->AlinanBaytSayisi() > once; }));
    EXPECT_EQ(form.PrompterHiz(), 0);
    Ayar.Editor_Engine_Lokal = true;
    Ayar.Editor_Engine_UzakKumanda = false;
}

// The engine's controller manager on a given device query: one controller port on the pty, one that is gone,
// and USB devices of which the recognised ones are published.
class EngineKumandaSorguTest : public EngineKumandaPtyTest {
protected:
    // A subclass that drives the controller manager from a fake device query instead of the
    // environment variable.
    void SetUp() override
    {
        EngineKumandaPtyTest::SetUp();
        // Without this the pty would also come in through the variable, and the port count would
        // not be the query's alone.
        qunsetenv("LUMASCRIP_SERIAL_PORTS"); // only what the query lists
        // Builds one Win32_SerialPort row. The pty's far side is one port; the other is a path
        // under yok/ that does not exist.
        const auto seri = [](const QString& dugum, const QString& pnp) {
            return TWmiNesne{{"DeviceID", dugum}, {"Caption", dugum}, {"PNPDeviceID", pnp}, {"Status", "OK"}};
        };
        // Builds one Win32_PnPEntity row. Three devices are listed, and only two of them are
        // expected back in the report.
        const auto pnp = [](const QString& id, const QString& sinif) {
            return TWmiNesne{{"DeviceID", id}, {"PNPDeviceID", id}, {"ClassGuid", sinif}, {"Status", "OK"}};
        };
        const QString hid = QStringLiteral("{745a17a0-74d3-11d0-b6fe-00a0c90f57da}");
        const QString portlar = QStringLiteral("{4d36e978-e325-11ce-bfc1-08002be10318}");
        // The first list gives the class's column names and the second its rows.
        Sorgu.Siniflar.insert("Win32_SerialPort", {{"DeviceID", "Caption", "PNPDeviceID", "Status"},
                                                   {seri(Pty.YanYol(), "USB\\VID_0483&PID_A398\\LM0001"),
                                                    seri(Ortam.Yol("yok/ttyACM3"), "USB\\VID_0483&PID_A398\\LM0002")}});
        Sorgu.Siniflar.insert("Win32_PnPEntity",
                              {{"DeviceID", "PNPDeviceID", "ClassGuid", "Status"},
                               {pnp("HID\\VID_0B33&PID_0030\\7&AA&0&0000", hid), pnp("USB\\VID_1234&PID_0001\\X1", hid),
                                pnp("USB\\VID_2341&PID_8036&MI_00\\6&1&0&0000", portlar)}});
        // Set before Baslat makes the form, so the manager sees this query from the start.
        KumandaSorgu = &Sorgu;
    }
    // The pattern needs a space after the name, so "KUMANDA" does not also match the KUMANDAUSB or
    // KUMANDAELCIK tags.
    static QStringList Ogeler(const QByteArray& rapor, const char* ad)
    {
        QStringList sonuc;
        const QRegularExpression ifade(QStringLiteral("<%1 [^>]*>").arg(QLatin1String(ad)));
        for (auto it = ifade.globalMatch(QString::fromUtf8(rapor)); it.hasNext();)
            sonuc << it.next().captured();
        return sonuc;
    }

    TWmiSorguSahte Sorgu;
};

TEST_F(EngineKumandaSorguTest, RaporSorgudakiKumandalariListeler)
{
    TLMEngine& form = Baslat();
    // Both query ports are listed, but only the pty one gets a controller.
    ASSERT_EQ(form.KumandaYonetim()->ListePortlar().size(), 2);
    ASSERT_EQ(form.KumandaYonetim()->ListeKumandalar().size(), 1);
    // By the 16 minus step rule above, step 16 gives speed 0, so this frame only makes the report
    // carry serial R1.
    Pty.Yaz(Cerceve("Veri=A\r\nATur=LM RFR\r\nASeri=R1\r\nKomHiz=16"));
    // Waits until the frame is parsed, so the report below already shows R1.
    ASSERT_TRUE(DonguyleBekle(
        [&] { return form.KumandaYonetim()->ListeKumandalar().first()->KumandaMesaj.CihazSeri == "R1"; }));

    const QByteArray rapor = Durum();
    const QStringList kumandalar = Ogeler(rapor, "KUMANDA");
    ASSERT_EQ(kumandalar.size(), 1) << rapor.constData(); // the port that is gone has no controller
    EXPECT_TRUE(kumandalar[0].contains(QStringLiteral(" TurAd=\"LM RFR\" "))) << kumandalar[0].toStdString();
    EXPECT_TRUE(kumandalar[0].contains(QStringLiteral(" Seri=\"R1\" "))) << kumandalar[0].toStdString();
    // The device table's order, not the query's; the unknown device is left out; ids are attribute-escaped.
    EXPECT_EQ(Ogeler(rapor, "KUMANDAUSB"),
              QStringList({QStringLiteral("<KUMANDAUSB Tip=\"Jog\" TurAd=\"Jog\" Model=\"Mirandel RX-7\" "
                                          "Seri=\"USB\\VID_2341&amp;PID_8036&amp;MI_00\\6&amp;1&amp;0&amp;0000\"/>"),
                           QStringLiteral("<KUMANDAUSB Tip=\"Jog\" TurAd=\"Jog\" Model=\"Shuttle Pro 2\" "
                                          "Seri=\"HID\\VID_0B33&amp;PID_0030\\7&amp;AA&amp;0&amp;0000\"/>")}))
        << rapor.constData();
}

} // namespace
