/*
 * Runs the NDI sender TNdiSunucu, the receiving channel and the library wrapper TNdiKutuphaneDl
 * against a loopback library loaded from NDI_LOOPBACK_YOL. That library carries frames and
 * metadata over local TCP. The fixture loads the library for each test and stops the test at once
 * if loading fails. Receivers, test images and polling waits come from the ndi_test helpers.
 */
#include <shared/ndi/NdiIstemciKanal.h>
#include <shared/ndi/NdiSunucu.h>
#include <platform/ndi/NdiKutuphaneDl.h>

#include "../../support/GeciciOrtam.h"
#include "NdiTestYardim.h"

#include <QImage>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <memory>
#include <string>

using namespace ndi_test;

namespace {

class NdiLoopbackTest : public GeciciOrtamTest {
protected:
    void SetUp() override { ASSERT_TRUE(K.Yukle()) << K.Hata().toStdString(); }
    TNdiKutuphaneDl K{QStringLiteral(NDI_LOOPBACK_YOL)};
};

TEST_F(NdiLoopbackTest, AliciOnceUrunMetasiniSonraKareleriAlir)
{
    // The sender's public name ends with the program name in parentheses.
    TNdiSunucu s(K, QStringLiteral("Lumascrip Studio"));
    ASSERT_TRUE(s.NdiYuklendi());
    EXPECT_TRUE(s.YayinAdi().endsWith(QStringLiteral(" (Lumascrip Studio)"))) << s.YayinAdi().toStdString();
    std::atomic<int> istek{0};
    int gelen = 0;
    // OnBitmapEvent counts frame requests; OnAliciGeldi answers each new receiver by loading a
    // two-colour image, flipped.
    s.OnBitmapEvent = [&](TNdiSunucu*) { istek.fetch_add(1); };
    s.OnAliciGeldi = [&](TNdiSunucu* g) {
        ++gelen;
        g->NdiBitmapFmxYukle(IkiRenk(64, 36, 0xFFFF0000, 0xFF0000FF), true);
    };
    // The engine's start: stop, product metadata, frame, then the flag.
    s.SetYayinAktif(false);
    s.YayinSifirla();
    s.YayinHazirlan();
    s.FrameOlustur(64, 36, false, 60000, 1000);
    s.SetYayinAktif(true);
    // The address appears only once activation has taken hold, so it is polled.
    ASSERT_TRUE(DonguyleBekle([&] { return !s.BilgiYayinAdres().isEmpty(); }));
    EXPECT_TRUE(s.BilgiYayinAdres().startsWith(QStringLiteral("127.0.0.1:")));
    EXPECT_EQ(s.BilgiYayinAdi(), s.YayinAdi());
    // A condition that never holds turns the wait into a plain 600 ms pause.
    DonguyleBekle([] { return false; }, 600); // longer than one connection query
    EXPECT_EQ(istek.load(), 0);               // no frame is wanted while nobody receives

    TAlici alici(K, s.BilgiYayinAdres());
    // The new receiver brings one feed on the main thread, though the picture stands still.
    ASSERT_TRUE(DonguyleBekle([&] { return gelen == 1; }));
    // A new receiver gets the product metadata first; a second metadata copy from the start
    // sequence may come before the video frame.
    const TMesaj ilk = alici.Al();
    ASSERT_EQ(ilk.Tur, NDIlib_frame_type_metadata);
    EXPECT_EQ(ilk.Meta, kUrunMeta);
    TMesaj m = alici.Al();
    if (m.Tur == NDIlib_frame_type_metadata) // the start's own copy
        m = alici.Al();
    ASSERT_EQ(m.Tur, NDIlib_frame_type_video);
    EXPECT_EQ(m.W, 64);
    EXPECT_EQ(m.H, 36);
    // 64 pixels of 4 bytes give a stride of 256; N and D carry the 60000/1000 frame rate given to
    // FrameOlustur.
    EXPECT_EQ(m.Stride, 256);
    EXPECT_EQ(m.N, 60000);
    EXPECT_EQ(m.D, 1000);
    EXPECT_EQ(m.Bicim, int(NDIlib_frame_format_type_progressive));
    // Piksel reads (x, y) with that stride; the image was loaded with flipping, so its bottom
    // colour is on top.
    EXPECT_EQ(Piksel(m.Veri, 256, 0, 0), 0xFF0000FFu); // flipped: blue on top
    EXPECT_EQ(Piksel(m.Veri, 256, 63, 35), 0xFFFF0000u);
    EXPECT_GT(istek.load(), 0);
    EXPECT_EQ(s.DurumXml(),
              QStringLiteral("<NDI Aktif=\"1\" Kanal=\"%1\" Fps=\"0\" YayinAdi=\"%1\" YayinAdres=\"%2\" />")
                  .arg(s.YayinAdi(), s.BilgiYayinAdres()));
}

using TAliciBagliF = int (*)(NDIlib_recv_instance_t);

// The loopback's own check that a receiver's socket is up.
TAliciBagliF AliciBagliGetir()
{
    // RTLD_NOLOAD only finds the library already loaded by the fixture; the result is nullptr if
    // the library is not loaded or lacks the symbol.
    void* t = dlopen(NDI_LOOPBACK_YOL, RTLD_NOW | RTLD_NOLOAD);
    return t ? reinterpret_cast<TAliciBagliF>(dlsym(t, "NDIlib_recv_get_no_connections")) : nullptr;
}

TEST_F(NdiLoopbackTest, SifirlamadanSonraYeniAliciMetaAlmaz)
{
    TNdiSunucu s(K, QStringLiteral("Sifir"));
    s.YayinHazirlan();
    s.FrameOlustur(8, 8, false, 60000, 1000);
    s.SetYayinAktif(true);
    ASSERT_TRUE(DonguyleBekle([&] { return !s.BilgiYayinAdres().isEmpty(); }));
    const QString adres = s.BilgiYayinAdres();
    // Stopping and resetting before a receiver connects means the receiver gets no product
    // metadata, so the first message to arrive must be video.
    s.SetYayinAktif(false);
    s.YayinSifirla();
    TAlici alici(K, adres);
    const TAliciBagliF bagli = AliciBagliGetir();
    ASSERT_TRUE(bagli);
    ASSERT_TRUE(DonguyleBekle([&] { return bagli(alici.Ham()) == 1; }));
    // Until the sender has counted the receiver a frame may miss it, so send until one arrives.
    TMesaj m;
    // Up to 100 tries of 100 ms each.
    for (int i = 0; i < 100 && m.Tur == NDIlib_frame_type_none; ++i) {
        s.NdiBitmapFmxYukle(IkiRenk(8, 8, 0xFF00FF00, 0xFF00FF00), false);
        m = alici.Al(100);
    }
    EXPECT_EQ(m.Tur, NDIlib_frame_type_video);
}

TEST_F(NdiLoopbackTest, AlicilarBaglantiSayilir)
{
    NDIlib_send_create_t ayar{};
    ayar.p_ndi_name = "Sayim";
    NDIlib_send_instance_t g = K.GondericiOlustur(ayar);
    ASSERT_TRUE(g);
    const NDIlib_source_t* kaynak = K.KaynakGetir(g);
    ASSERT_TRUE(kaynak);
    const QString adres = QString::fromUtf8(kaynak->p_url_address);
    // A zero timeout asks for the count without waiting. The count follows each receiver's
    // lifetime: 2 while both live, 1 after b is gone, 0 after a.
    EXPECT_EQ(K.BaglantiSayisi(g, 0), 0);
    {
        TAlici a(K, adres);
        {
            TAlici b(K, adres);
            EXPECT_TRUE(DonguyleBekle([&] { return K.BaglantiSayisi(g, 50) == 2; }));
        }
        EXPECT_TRUE(DonguyleBekle([&] { return K.BaglantiSayisi(g, 0) == 1; }));
    }
    EXPECT_TRUE(DonguyleBekle([&] { return K.BaglantiSayisi(g, 0) == 0; }));
    K.GondericiYokEt(g);
}

TEST_F(NdiLoopbackTest, YalnizYerelAdreseBaglanir)
{
    NDIlib_send_create_t ayar{};
    ayar.p_ndi_name = "Yerel";
    NDIlib_send_instance_t g = K.GondericiOlustur(ayar);
    ASSERT_TRUE(g);
    const QString port = QString::fromUtf8(K.KaynakGetir(g)->p_url_address).section(QLatin1Char(':'), 1);
    // An address that is not this machine but carries the sender's port; after 300 ms the receiver
    // has no socket and the sender counts no connection.
    TAlici uzak(K, QStringLiteral("192.0.2.1:") + port);
    const TAliciBagliF bagli = AliciBagliGetir();
    ASSERT_TRUE(bagli);
    DonguyleBekle([] { return false; }, 300);
    EXPECT_EQ(bagli(uzak.Ham()), 0);
    EXPECT_EQ(K.BaglantiSayisi(g, 0), 0);
    K.GondericiYokEt(g);
}

struct TKotuDurum {
    const char* ad;
    QByteArray baslik; // type, then length, both 32-bit little-endian
};
// Each header is sent raw over a plain TCP connection; the sender must close that connection and
// drop its count back to zero.
const TKotuDurum kKotuDurumlar[] = {
    {"GoruntuGonderen", QByteArray::fromHex("0100000010000000")},
    {"MetaSinirAsan", QByteArray::fromHex("0300000001000100")},
};
class NdiLoopbackKotuAliciTest : public ::testing::TestWithParam<TKotuDurum> {
protected:
    TGeciciOrtam Ortam;
};

TEST_P(NdiLoopbackKotuAliciTest, BaglantiKesilir)
{
    TNdiKutuphaneDl k{QStringLiteral(NDI_LOOPBACK_YOL)};
    ASSERT_TRUE(k.Yukle());
    NDIlib_send_create_t ayar{};
    ayar.p_ndi_name = "Kotu";
    NDIlib_send_instance_t g = k.GondericiOlustur(ayar);
    ASSERT_TRUE(g);
    // The port is the part after ':' in the sender's URL address.
    const quint16 port = QString::fromUtf8(k.KaynakGetir(g)->p_url_address).section(QLatin1Char(':'), 1).toUShort();
    QTcpSocket soket;
    soket.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(soket.waitForConnected(5000));
    // Waits until the raw socket counts as a receiver before sending, so the later drop to zero
    // follows the header.
    ASSERT_TRUE(DonguyleBekle([&] { return k.BaglantiSayisi(g, 0) == 1; }));
    soket.write(GetParam().baslik);
    soket.flush();
    EXPECT_TRUE(DonguyleBekle([&] { return soket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(DonguyleBekle([&] { return k.BaglantiSayisi(g, 0) == 0; }));
    k.GondericiYokEt(g);
}

INSTANTIATE_TEST_SUITE_P(, NdiLoopbackKotuAliciTest, ::testing::ValuesIn(kKotuDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(NdiLoopbackTest, IstemciKanalYayiniAlir)
{
    TNdiSunucu s(K, QStringLiteral("Kanal"));
    // A frame rate numerator of 0 is accepted, and the sender exists as soon as a frame is
    // created, without YayinHazirlan.
    s.FrameOlustur(32, 16, false, 0, 1000);
    ASSERT_TRUE(s.GondericiVar());
    s.SetYayinAktif(true);
    ASSERT_TRUE(DonguyleBekle([&] { return !s.BilgiYayinAdres().isEmpty(); }));
    TNdiIstemciKanal kanal(K);
    std::atomic<int> gelen{0};
    QImage kopya;
    // Only the first frame is copied, with no flip or mirror, so its corner pixels must match the
    // image exactly.
    kanal.OnGoruntuGeldi = [&](TNdiIstemciKanal* k) {
        if (gelen.load() == 0)
            k->GoruntuAl(kopya, false, false);
        gelen.fetch_add(1);
    };
    kanal.YayinHazirla(s.BilgiYayinAdi(), s.BilgiYayinAdres());
    kanal.Baslat();
    const QImage resim = IkiRenk(32, 16, 0xFF102030, 0xFF405060);
    // A frame is pushed on every poll until the channel reports one, since the channel may connect
    // only after the first pushes.
    ASSERT_TRUE(DonguyleBekle([&] {
        s.NdiBitmapFmxYukle(resim, false);
        return gelen.load() > 0;
    }));
    kanal.Durdur();
    ASSERT_EQ(kopya.size(), QSize(32, 16));
    EXPECT_EQ(kopya.pixel(0, 0), 0xFF102030u);
    EXPECT_EQ(kopya.pixel(31, 15), 0xFF405060u);
}

} // namespace
