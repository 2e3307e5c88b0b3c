/*
 * Runs TShuttleInputControl against a named pipe standing in for a device node and checks what its
 * input callback reports. Each test's client gets its devices from a function that returns the one
 * pipe, in the given format and product. The callback appends event, state, type and number to
 * Alinan. The test opens the pipe's write end, writes recorded reports or input_event records, and
 * waits in DonguyleBekle for the results. Closing the write end plays a device going away. A last
 * test checks which sysfs entries are listed as Contour devices.
 */
#include "ContourTestDestek.h"

#include <platform/contour/ShuttleInputControl.h>
#include <shared/core/Hata.h>
#include <tests/support/GeciciOrtam.h>

#include <QFile>

#include <linux/input.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TAlinan {
    qint32 olay;
    qint16 durum, tur, numara;
    bool operator==(const TAlinan&) const = default;
};

// A device node played by a named pipe: the test writes recorded input into it.
class ShuttleInputControlTest : public GeciciOrtamTest {
protected:
    void SetUp() override
    {
        Fifo = Ortam.Yol(QStringLiteral("contour"));
        // 0600 grants owner read and write only; if a file already sits at that path, mkfifo fails
        // and the test stops.
        ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
    }
    void TearDown() override { YaziciKapat(); }

    std::unique_ptr<TShuttleInputControl> Istemci(TContourBicim bicim, quint16 urun, std::vector<quint16> tuslar = {})
    {
        const TContourKaynak kaynak{Fifo, bicim, urun, {}, std::move(tuslar)};
        // The client takes its device list from this function, which always returns the same pipe.
        auto i = std::make_unique<TShuttleInputControl>([kaynak] { return std::vector<TContourKaynak>{kaynak}; });
        i->OnInputEventCallback = [this](TShuttleInputControl*, qint32 o, qint16 d, qint16 t, qint16 n) {
            Alinan.push_back({o, d, t, n});
        };
        return i;
    }

    // The reader must hold the pipe open first; a writer that finds none waits for the client's next poll.
    bool YaziciAc()
    {
        return DonguyleBekle([this] {
            if (Yazici < 0)
                Yazici = ::open(QFile::encodeName(Fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            return Yazici >= 0;
        });
    }
    void Yaz(const QByteArray& veri) { ASSERT_EQ(::write(Yazici, veri.constData(), veri.size()), veri.size()); }
    void YaziciKapat()
    {
        if (Yazici >= 0)
            ::close(Yazici);
        Yazici = -1;
    }

    QString Fifo;
    int Yazici = -1;
    std::vector<TAlinan> Alinan;
};

TEST_F(ShuttleInputControlTest, EvdevOlaylariAnaIplikteGelir)
{
    auto istemci = Istemci(TContourBicim::Evdev, 0x0030);
    istemci->SetAutoConnect(true);
    istemci->Connect();
    // Type 3 is the type ContourAygitTur gives product 0x0030.
    istemci->RegisterGlobal(3, 1);
    ASSERT_TRUE(YaziciAc());
    Yaz(Giris(EV_REL, REL_WHEEL, -2) + Giris(EV_REL, REL_DIAL, 100) + Syn());
    Yaz(Giris(EV_REL, REL_DIAL, 102) + Syn()); // shuttle let go, two steps forward
    Yaz(Giris(EV_KEY, BTN_0 + 2, 1) + Giris(EV_REL, REL_DIAL, 102) + Syn());
    // Frame one gives shuttle -2 as 10 and sets the jog start at 100. Frame two gives two jog
    // steps, then the centre event. In frame three the dial is unchanged, so only key BTN_0 + 2
    // reports, as 62.
    const std::vector<TAlinan> beklenen{{10, 1, 3, 1}, {1, 1, 3, 1}, {1, 1, 3, 1}, {12, 1, 3, 1}, {62, 1, 3, 1}};
    EXPECT_TRUE(DonguyleBekle([&] { return Alinan.size() >= beklenen.size(); }));
    EXPECT_EQ(Alinan, beklenen);
}

TEST_F(ShuttleInputControlTest, KayitsizAygitSusar)
{
    auto istemci = Istemci(TContourBicim::Hidraw, 0x0020);
    istemci->SetAutoConnect(true);
    istemci->Connect();
    istemci->RegisterGlobal(3, 1); // a five-button device is type 1
    ASSERT_TRUE(YaziciAc());
    // The shuttle moves to 4, which would be reported if the device type matched the registration.
    Yaz(Rapor(0, 0) + Rapor(4, 0));
    YaziciKapat(); // the end of the stream shows that everything written has been read
    EXPECT_TRUE(DonguyleBekle([&] { return istemci->AcikAygitSayisi() == 0; }));
    EXPECT_TRUE(Alinan.empty());
}

// The device goes away (the writer closes) and comes back: the client opens it again by itself.
TEST_F(ShuttleInputControlTest, AygitGeriGelinceYenidenBaglanir)
{
    auto istemci = Istemci(TContourBicim::Hidraw, 0x0030);
    istemci->SetAutoConnect(true);
    istemci->Connect();
    istemci->RegisterGlobal(3, 1);
    ASSERT_TRUE(YaziciAc());
    Yaz(Rapor(0, 7) + Rapor(1, 7));
    // Shuttle +1 gives one event, 13. Alinan keeps it, so it heads the list checked at the end.
    ASSERT_TRUE(DonguyleBekle([&] { return Alinan.size() == 1; }));
    YaziciKapat();
    ASSERT_TRUE(DonguyleBekle([&] { return istemci->AcikAygitSayisi() == 0; }));
    // The count drops to 0, then the client reopens the pipe by itself, without any call from the
    // test.
    ASSERT_TRUE(DonguyleBekle([&] { return istemci->AcikAygitSayisi() == 1; }));
    ASSERT_TRUE(YaziciAc());
    Yaz(Rapor(0, 7) + Rapor(0, 8) + Rapor(0, 8, 0x0002));
    // A fresh open knows no jog counter yet, and the shuttle was last seen at +1.
    const std::vector<TAlinan> beklenen{{13, 1, 3, 1}, {1, 1, 3, 1}, {61, 1, 3, 1}};
    EXPECT_TRUE(DonguyleBekle([&] { return Alinan.size() >= beklenen.size(); }));
    EXPECT_EQ(Alinan, beklenen);
}

TEST_F(ShuttleInputControlTest, AygitsizBaglanmaHataVerir)
{
    TShuttleInputControl istemci([] { return std::vector<TContourKaynak>{}; });
    // Without auto-connect, finding no device is an error and the client stays unconnected.
    EXPECT_THROW(istemci.Connect(), THata);
    EXPECT_FALSE(istemci.Bagli());
    istemci.SetAutoConnect(true);
    EXPECT_NO_THROW(istemci.Connect()); // waits for a device to come
    // With auto-connect, the client counts as connected even with no device open.
    EXPECT_TRUE(istemci.Bagli());
}

TEST(ContourAygitTest, SysfsListesi)
{
    TGeciciOrtam ortam;
    const QString sys = ortam.Yol(QStringLiteral("sys"));
    DosyaYaz(sys + QStringLiteral("/class/hidraw/hidraw0/device/uevent"),
             "DRIVER=hid-generic\nHID_ID=0003:00000B33:00000030\nHID_NAME=Contour\n");
    DosyaYaz(sys + QStringLiteral("/class/hidraw/hidraw1/device/uevent"), "HID_ID=0003:0000046D:0000C52B\n");
    DosyaYaz(sys + QStringLiteral("/class/input/event4/device/id/vendor"), "0b33\n");
    DosyaYaz(sys + QStringLiteral("/class/input/event4/device/id/product"), "0020\n");
    // event5 has another vendor and no product file, so it is not listed.
    DosyaYaz(sys + QStringLiteral("/class/input/event5/device/id/vendor"), "046d\n");

    // Device paths are built under the /dev argument: hidraw nodes directly, input nodes under
    // input/.
    const auto liste = ContourAygitlariBul(sys, QStringLiteral("/dev"));
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0].Yol, QStringLiteral("/dev/hidraw0"));
    EXPECT_EQ(liste[0].Bicim, TContourBicim::Hidraw);
    EXPECT_EQ(liste[0].UrunKod, 0x0030);
    EXPECT_EQ(liste[1].Yol, QStringLiteral("/dev/input/event4"));
    EXPECT_EQ(liste[1].Bicim, TContourBicim::Evdev);
    EXPECT_EQ(liste[1].UrunKod, 0x0020);
}

} // namespace
