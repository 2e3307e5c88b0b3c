/*
 * Tests the NDI receiver TNdiIstemci and its channel TNdiIstemciKanal against the fake library
 * TNdiKutuphaneSahte, which queues frames, counts captures and records the connection. Baslat runs
 * the receive loop on the calling thread until Durdur is called. OnGoruntuGeldi is called from
 * inside that loop, and it is where a received frame is copied out; once the handler has finished,
 * no frame can be copied.
 */
#include <shared/ndi/NdiIstemci.h>
#include <shared/ndi/NdiIstemciKanal.h>
#include <platform/ndi/NdiKutuphaneSahte.h>

#include "../../support/GeciciOrtam.h"
#include "NdiTestYardim.h"

#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ndi_test;

namespace {

// A BGRA frame whose every row holds its own row number in the blue byte.
TNdiKutuphaneSahte::TKare SiraliKare(int w, int h)
{
    // Row y is stored with blue as the low byte and green as the high byte, so 1080 rows fit: row
    // 1079 is 0x437, giving blue 0x37 and green 4. The stride is exactly four bytes per pixel.
    TNdiKutuphaneSahte::TKare k;
    k.Tanim.xres = w;
    k.Tanim.yres = h;
    k.Tanim.FourCC = NDIlib_FourCC_video_type_BGRA;
    k.Tanim.line_stride_in_bytes = w * 4;
    k.Veri = QByteArray(w * h * 4, '\0');
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uchar* p = reinterpret_cast<uchar*>(k.Veri.data()) + y * w * 4 + x * 4;
            p[0] = uchar(y & 0xFF);
            p[1] = uchar(y >> 8);
            p[3] = 0xFF;
        }
    return k;
}

int SatirNo(const QImage& r, int y)
{
    // Reads the row number back from column 0, joining the two bytes SiraliKare split.
    const QRgb p = r.pixel(0, y);
    return qBlue(p) | (qGreen(p) << 8);
}

class NdiIstemciTest : public GeciciOrtamTest {};

TEST_F(NdiIstemciTest, RuntimeYokkenBaslatHemenDoner)
{
    TNdiKutuphaneSahte k;
    k.Yuklenebilir = false;
    // With a library that cannot load there is no receiver, and Baslat must return without a
    // single capture.
    TNdiIstemci i(k);
    EXPECT_FALSE(i.AliciVar());
    i.Baslat(QByteArray("X"), QByteArray()); // returns, does not loop
    EXPECT_EQ(k.YakalamaSayisi(), 0);
}

TEST_F(NdiIstemciTest, AliciBgraIsterKaynagaBaglanir)
{
    TNdiKutuphaneSahte k;
    TNdiIstemci i(k);
    ASSERT_TRUE(i.AliciVar());
    EXPECT_EQ(k.AliciRenk, NDIlib_recv_color_format_BGRX_BGRA);
    // Durdur before Baslat must still end the loop, so an early stop request is not lost.
    i.Durdur(); // asked before the loop: the loop still ends
    i.Baslat(QByteArray("MAKINE (Lumascrip Studio)"), QByteArray("127.0.0.1:5961"));
    EXPECT_EQ(k.BaglananAd, ""); // disconnected on leaving
}

struct TCevirDurum {
    const char* ad;
    bool ters;
};
const TCevirDurum kCevirDurumlar[] = {{"Duz", false}, {"Ters", true}};
class NdiIstemciCevirTest : public ::testing::TestWithParam<TCevirDurum> {
protected:
    TGeciciOrtam Ortam;
};

TEST_P(NdiIstemciCevirTest, KareBitmapeKopyalanir)
{
    TNdiKutuphaneSahte k;
    TNdiIstemci i(k);
    k.AliciKareEkle(SiraliKare(1920, 1080));
    QImage hedef;
    bool kopyalandi = false;
    i.OnGoruntuGeldi = [&](TNdiIstemci* s) {
        // Copies the frame while it is held, then asks the loop to stop so Baslat returns.
        kopyalandi = s->NdiBitmapFmxGetir(hedef, GetParam().ters);
        s->Durdur();
    };
    i.Baslat(QByteArray("A"), QByteArray());
    ASSERT_TRUE(kopyalandi);
    ASSERT_EQ(hedef.size(), QSize(1920, 1080));
    // With flipping, the bottom row, 1079, lands on top.
    EXPECT_EQ(SatirNo(hedef, 0), GetParam().ters ? 1079 : 0);
    EXPECT_EQ(SatirNo(hedef, 1079), GetParam().ters ? 0 : 1079);
    EXPECT_EQ(k.AliciBirakilan(), 1);                // the frame went back to the runtime
    EXPECT_FALSE(i.NdiBitmapFmxGetir(hedef, false)); // outside the handler there is no frame
}

INSTANTIATE_TEST_SUITE_P(, NdiIstemciCevirTest, ::testing::ValuesIn(kCevirDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(NdiIstemciTest, DurdurCalisanDonguyuBitirir)
{
    TNdiKutuphaneSahte k;
    TNdiIstemci i(k);
    std::atomic<bool> bitti{false};
    std::thread t([&] {
        i.Baslat(QByteArray("A"), QByteArray());
        bitti.store(true);
    });
    // Waits until the loop in the other thread is capturing, so Durdur is tested on a running
    // loop.
    ASSERT_TRUE(DonguyleBekle([&] { return k.YakalamaSayisi() > 0; }));
    i.Durdur();
    EXPECT_TRUE(DonguyleBekle([&] { return bitti.load(); }));
    t.join();
}

TEST_F(NdiIstemciTest, KanalKareyiKendiAdinaBildirir)
{
    TNdiKutuphaneSahte k;
    TNdiIstemciKanal kanal(k);
    std::atomic<int> gelen{0};
    std::atomic<TNdiIstemciKanal*> gonderen{nullptr};
    QImage kopya;
    kanal.OnGoruntuGeldi = [&](TNdiIstemciKanal* s) {
        gonderen.store(s);
        s->GoruntuAl(kopya, true, true);
        gelen.fetch_add(1);
    };
    // Preparing the same source twice in a row must not break the channel.
    kanal.YayinHazirla(QStringLiteral("MAKINE (Lumascrip Studio)"), QStringLiteral("127.0.0.1:5961"));
    kanal.YayinHazirla(QStringLiteral("MAKINE (Lumascrip Studio)"), QStringLiteral("127.0.0.1:5961"));
    kanal.Baslat();
    k.AliciKareEkle(SiraliKare(16, 8));
    ASSERT_TRUE(DonguyleBekle([&] { return gelen.load() == 1; }));
    kanal.Durdur();
    EXPECT_EQ(gonderen.load(), &kanal);
    EXPECT_EQ(k.BaglananAdres, "");  // the loop ended and let go of the source
    EXPECT_EQ(SatirNo(kopya, 0), 7); // flipped; the mirror flag has no effect
}

} // namespace
