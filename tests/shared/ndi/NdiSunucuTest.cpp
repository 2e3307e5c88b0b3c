/*
 * Drives TNdiSunucu with a TNdiKutuphaneSahte standing in for the runtime, then reads back what
 * that object recorded: the sender it was asked to create, each video frame sent, the connection
 * metadata list and how often connections were queried. The fixture tests share one K and one
 * Sayac. Each parameterised suite builds its own library object per case and keeps a TGeciciOrtam
 * alive for the test. Tests that start the send loop poll with DonguyleBekle until a condition
 * holds or the wait times out. Servers built with Sayac see time move only when IlerleMs is
 * called, so frame-rate results are exact.
 */
#include <shared/core/SayacSahte.h>
#include <shared/ndi/NdiSunucu.h>
#include <platform/ndi/NdiKutuphaneSahte.h>

#include "../../support/GeciciOrtam.h"
#include "NdiTestYardim.h"

#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace ndi_test;

namespace {

// Shared fixture; each TEST_F gets fresh K and Sayac objects, so flags set in one test never leak
// into another.
class NdiSunucuTest : public GeciciOrtamTest {
protected:
    // Switches on K such as GondericiVerir, Yuklenebilir or KaynakAd must be set before the
    // TNdiSunucu is constructed, because the constructor is where the sender is created.
    TNdiKutuphaneSahte K;
    // Only a server given Sayac in its constructor reads this clock; other servers in these tests
    // do not use it.
    TSayacSahte Sayac;
};

// The constructor must create a sender named after the channel text, with a group present but
// empty and with video clocking on.
TEST_F(NdiSunucuTest, GondericiAdiVeAyarlari)
{
    TNdiSunucu s(K, QStringLiteral("Stüdyo 1"));
    EXPECT_TRUE(s.GondericiVar());
    EXPECT_EQ(K.OlusturAd, "Stüdyo 1");
    EXPECT_TRUE(K.OlusturGrupVar);
    EXPECT_EQ(K.OlusturGrup, "");
    EXPECT_TRUE(K.OlusturSaatVideo);
    // The published name differs from the channel text passed in, so it comes from the source name
    // K reports (see KaynakAd in the escaping test).
    EXPECT_EQ(s.YayinAdi(), QStringLiteral("MAKINE (Lumascrip Studio)"));
}

TEST_F(NdiSunucuTest, GondericiYoksaHicbirSeyGonderilmez)
{
    // With sender creation failing, building a frame and loading a picture must send nothing, and
    // going live must be refused.
    K.GondericiVerir = false;
    TNdiSunucu s(K, QStringLiteral("A"));
    EXPECT_TRUE(s.YayinAdi().isEmpty());
    s.FrameOlustur(4, 4, false, 60000, 1000);
    s.NdiBitmapFmxYukle(IkiRenk(4, 4, 0xFFFF0000, 0xFF0000FF), false);
    EXPECT_EQ(K.GonderilenSayisi(), 0u);
    s.SetYayinAktif(true);
    EXPECT_FALSE(s.YayinAktif());
}

TEST_F(NdiSunucuTest, RuntimeYokkenYayinKapaliKalir)
{
    // When the runtime cannot load, DurumXml still renders every attribute, with zero or empty
    // values.
    K.Yuklenebilir = false;
    TNdiSunucu s(K, QStringLiteral("A"));
    EXPECT_FALSE(s.NdiYuklendi());
    s.SetYayinAktif(true);
    EXPECT_FALSE(s.YayinAktif());
    EXPECT_EQ(s.DurumXml(), QStringLiteral("<NDI Aktif=\"0\" Kanal=\"\" Fps=\"0\" YayinAdi=\"\" YayinAdres=\"\" />"));
}

TEST_F(NdiSunucuTest, UrunMetaBaytBaytVeSifirlanir)
{
    // The product metadata must match kUrunMeta byte for byte, including its spacing.
    EXPECT_EQ(TNdiSunucu::UrunMetaMetni(), QByteArray(kUrunMeta));
    TNdiSunucu s(K, QStringLiteral("A"));
    // Each YayinHazirlan adds one more entry and duplicates are not merged, so two calls leave two
    // entries.
    s.YayinHazirlan();
    s.YayinHazirlan();
    auto meta = K.BaglantiMeta();
    ASSERT_EQ(meta.size(), 2u); // accumulates until cleared
    EXPECT_EQ(meta[0].Metin, kUrunMeta);
    // The text is passed with length 0 and timecode 0.
    EXPECT_EQ(meta[0].Uzunluk, 0);
    EXPECT_EQ(meta[0].Zaman, 0);
    s.YayinSifirla();
    EXPECT_TRUE(K.BaglantiMeta().empty());
}

// One FrameOlustur case: size, interlace flag, rate numerator and denominator, the expected
// frame_format_type and whether a pixel buffer must exist.
struct TKareDurum {
    const char* ad;
    int w, h;
    bool interlace;
    int n, d;
    int bicim;
    bool tampon;
};
// HizSifir shows that a zero rate numerator is stored unchanged; BoyutGecersiz, with width 0, must
// leave p_data null.
const TKareDurum kKareDurumlar[] = {
    {"Progresif", 1920, 1080, false, 60000, 1000, 1, true},
    {"Interlace", 1280, 720, true, 30000, 1001, 0, true},
    {"HizSifir", 10, 10, false, 0, 1000, 1, true},
    {"BoyutGecersiz", 0, 1080, false, 60000, 1000, 1, false},
};
class NdiSunucuKareTest : public ::testing::TestWithParam<TKareDurum> {
protected:
    TGeciciOrtam Ortam;
};

TEST_P(NdiSunucuKareTest, KareTanimi)
{
    const TKareDurum& d = GetParam();
    TNdiKutuphaneSahte k;
    TNdiSunucu s(k, QStringLiteral("A"));
    s.FrameOlustur(d.w, d.h, d.interlace, d.n, d.d);
    const NDIlib_video_frame_v2_t& f = s.VideoFrame();
    EXPECT_EQ(f.xres, d.w);
    EXPECT_EQ(f.yres, d.h);
    EXPECT_EQ(f.FourCC, NDIlib_FourCC_video_type_BGRA);
    EXPECT_EQ(f.frame_rate_N, d.n);
    EXPECT_EQ(f.frame_rate_D, d.d);
    EXPECT_EQ(f.picture_aspect_ratio, 0.0f);
    // In the NDI enum, 1 is progressive and 0 is interleaved, which is what the interlace flag
    // selects.
    EXPECT_EQ(int(f.frame_format_type), d.bicim);
    EXPECT_EQ(f.timecode, 0);
    // The stride is 4 bytes per BGRA pixel, so a width of 0 gives a stride of 0 even though no
    // buffer is made.
    EXPECT_EQ(f.line_stride_in_bytes, 4 * d.w);
    ASSERT_EQ(f.p_data != nullptr, d.tampon);
    if (d.tampon) {
        const QByteArray sifir(4 * d.w * d.h, '\0');
        // fromRawData wraps the frame's buffer without copying it; a 1920x1080 frame must hold
        // 8294400 zero bytes.
        EXPECT_EQ(QByteArray::fromRawData(reinterpret_cast<const char*>(f.p_data), sifir.size()), sifir);
    }
}

// The empty prefix leaves each case named only by its ad field.
INSTANTIATE_TEST_SUITE_P(, NdiSunucuKareTest, ::testing::ValuesIn(kKareDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// ters asks for rows in reverse order; the two colours are the expected top-left and bottom-right
// pixels.
struct TFlipDurum {
    const char* ad;
    bool ters;
    QRgb ilkSatir, sonSatir;
};
const TFlipDurum kFlipDurumlar[] = {
    {"Duz", false, 0xFFFF0000, 0xFF0000FF},
    {"Ters", true, 0xFF0000FF, 0xFFFF0000},
};
class NdiSunucuFlipTest : public ::testing::TestWithParam<TFlipDurum> {
protected:
    TGeciciOrtam Ortam;
};

TEST_P(NdiSunucuFlipTest, SatirSirasi)
{
    TNdiKutuphaneSahte k;
    TNdiSunucu s(k, QStringLiteral("A"));
    s.FrameOlustur(8, 6, false, 60000, 1000);
    s.NdiBitmapFmxYukle(IkiRenk(8, 6, 0xFFFF0000, 0xFF0000FF), GetParam().ters); // red on top, blue below
    const auto kareler = k.Gonderilen();
    ASSERT_EQ(kareler.size(), 1u);
    // The stride of 32 is 8 pixels times 4 bytes; (0,0) is the top-left pixel and (7,5) the
    // bottom-right, so reversing the rows swaps the two colours.
    EXPECT_EQ(Piksel(kareler[0].Veri, 32, 0, 0), GetParam().ilkSatir);
    EXPECT_EQ(Piksel(kareler[0].Veri, 32, 7, 5), GetParam().sonSatir);
}

INSTANTIATE_TEST_SUITE_P(, NdiSunucuFlipTest, ::testing::ValuesIn(kFlipDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// A premultiplied pixel must go out in straight alpha: red 128 at alpha 128 unpremultiplies to
// about 255, and the test allows 254 for rounding.
TEST_F(NdiSunucuTest, OnCarpimliResimDuzAlfaGider)
{
    TNdiSunucu s(K, QStringLiteral("A"));
    s.FrameOlustur(2, 2, false, 60000, 1000);
    QImage r(2, 2, QImage::Format_ARGB32_Premultiplied);
    r.fill(qRgba(128, 0, 0, 128)); // half-transparent full red, premultiplied
    s.NdiBitmapFmxYukle(r, false);
    const auto kareler = K.Gonderilen();
    ASSERT_EQ(kareler.size(), 1u);
    const QRgb p = Piksel(kareler[0].Veri, 8, 1, 1);
    EXPECT_EQ(qAlpha(p), 128);
    EXPECT_GE(qRed(p), 254);
}

// The first frame opens a 1000 ms window. Frames after it are counted, and the rate is published
// only when the window closes.
TEST_F(NdiSunucuTest, KareHiziPencereyleOlculur)
{
    TNdiSunucu s(K, QStringLiteral("A"), {}, Sayac);
    s.FrameOlustur(4, 4, false, 25000, 1000);
    const QImage r = IkiRenk(4, 4, 0xFF000000, 0xFFFFFFFF);
    s.NdiBitmapFmxYukle(r, false); // opens the window, not counted
    // 24 steps of 40 ms reach 960 ms, so the window is still open and the rate stays 0.
    for (int i = 1; i <= 24; ++i) {
        Sayac.IlerleMs(40);
        s.NdiBitmapFmxYukle(r, false);
        EXPECT_EQ(s.YayinFPS(), 0.0);
    }
    Sayac.IlerleMs(40); // 1000 ms after the opening frame
    s.NdiBitmapFmxYukle(r, false);
    // 25 frames counted over 1000 ms give 25.0.
    EXPECT_DOUBLE_EQ(s.YayinFPS(), 25.0);
    Sayac.IlerleMs(40); // opens the next window; the last value stands
    s.NdiBitmapFmxYukle(r, false);
    EXPECT_DOUBLE_EQ(s.YayinFPS(), 25.0);
    s.YayinSifirla(); // stopping resets the rate
    EXPECT_EQ(s.YayinFPS(), 0.0);
}

// The thread count is taken before construction, so threads with the same name that already exist
// do not change the result.
TEST_F(NdiSunucuTest, IkiKezBaslatTekDongu)
{
    const int once = IplikSayisi("NDI Kanal");
    {
        TNdiSunucu s(K, QStringLiteral("A"));
        s.SetYayinAktif(true);
        s.SetYayinAktif(true);
        EXPECT_TRUE(s.YayinAktif());
        ASSERT_TRUE(DonguyleBekle([&] { return K.BaglantiSorgu() > 0; }));
        EXPECT_EQ(IplikSayisi("NDI Kanal"), once + 1);
        EXPECT_EQ(K.BaglantiMeta().size(), 1u); // the start adds the product metadata
    }
    EXPECT_EQ(IplikSayisi("NDI Kanal"), once); // destruction joins the loop
}

// Without a receiver the loop keeps querying connections but never raises OnBitmapEvent.
TEST_F(NdiSunucuTest, AliciYokkenKareIstenmez)
{
    TNdiSunucu s(K, QStringLiteral("A"));
    std::atomic<int> istek{0};
    s.OnBitmapEvent = [&](TNdiSunucu*) { istek.fetch_add(1); };
    s.SetYayinAktif(true);
    ASSERT_TRUE(DonguyleBekle([&] { return K.BaglantiSorgu() >= 2; })); // two full queries without a receiver
    EXPECT_EQ(istek.load(), 0);
    // The loop fills these info fields even while nobody is connected.
    EXPECT_EQ(s.BilgiYayinAdi(), QStringLiteral("MAKINE (Lumascrip Studio)"));
    EXPECT_EQ(s.BilgiYayinAdres(), QStringLiteral("127.0.0.1:5961"));
}

// A receiver appears once K reports one connection. OnAliciGeldi must then run once, on the main
// thread, and incoming tally metadata must be taken.
TEST_F(NdiSunucuTest, AliciGelinceBirKareIsterVeBekler)
{
    TNdiSunucu s(K, QStringLiteral("A"));
    s.FrameOlustur(4, 4, false, 60000, 1000);
    std::atomic<int> istek{0};
    int gelen = 0;
    bool anaIplikte = false;
    s.OnBitmapEvent = [&](TNdiSunucu* g) {
        EXPECT_EQ(g, &s);
        istek.fetch_add(1);
    };
    s.OnAliciGeldi = [&](TNdiSunucu* g) {
        ++gelen;
        anaIplikte = QThread::currentThread() == QCoreApplication::instance()->thread();
        g->NdiBitmapFmxYukle(IkiRenk(4, 4, 0xFF00FF00, 0xFF00FF00), false); // the one feed for a still picture
    };
    s.SetYayinAktif(true);
    K.GelenMetaEkle("<ndi_tally on_program=\"true\"/>");
    K.BaglantiAyarla(1);
    ASSERT_TRUE(DonguyleBekle([&] { return gelen == 1 && K.GonderilenSayisi() == 1; }));
    EXPECT_TRUE(anaIplikte);
    EXPECT_TRUE(DonguyleBekle([&] { return K.MetaBirakilan() == 1; })); // receiver metadata taken and freed
    // Without further frames the loop waits instead of spinning on the connection query.
    const int sorgu = K.BaglantiSorgu();
    DonguyleBekle([] { return false; }, 300);
    // Fewer than 20 queries in 300 ms means the loop queries no more often than about once per 15
    // ms on average.
    EXPECT_LT(K.BaglantiSorgu() - sorgu, 20);
    // Each frame sent lets the loop ask again.
    const int onceki = istek.load();
    s.NdiBitmapFmxYukle(IkiRenk(4, 4, 0xFF00FF00, 0xFF00FF00), false);
    EXPECT_TRUE(DonguyleBekle([&] { return istek.load() > onceki; }));
    EXPECT_EQ(gelen, 1); // the same receiver does not bring another feed
}

// Stop, reset, prepare and start are called back to back while the old loop may still be running;
// the final start must cancel the pending stop.
TEST_F(NdiSunucuTest, DurdurmaBeklerkenBaslatDurdurmayiGeriAlir)
{
    TNdiSunucu s(K, QStringLiteral("A"));
    s.SetYayinAktif(true);
    ASSERT_TRUE(DonguyleBekle([&] { return K.BaglantiSorgu() > 0; }));
    s.SetYayinAktif(false);
    s.YayinSifirla();
    s.YayinHazirlan();
    s.SetYayinAktif(true);
    const int sorgu = K.BaglantiSorgu();
    // More than one further query proves the loop is still iterating, not just finishing its last
    // pass.
    ASSERT_TRUE(DonguyleBekle([&] { return K.BaglantiSorgu() > sorgu + 1; }));
    EXPECT_TRUE(s.YayinAktif()); // still running: the start was not lost
}

// After a stop, YayinAktif drops once the loop ends; a later start must create a working loop
// again.
TEST_F(NdiSunucuTest, DurdurunceDonguBiterBayrakIner)
{
    TNdiSunucu s(K, QStringLiteral("A"));
    s.SetYayinAktif(true);
    ASSERT_TRUE(DonguyleBekle([&] { return K.BaglantiSorgu() > 0; }));
    s.SetYayinAktif(false);
    EXPECT_TRUE(DonguyleBekle([&] { return !s.YayinAktif(); }));
    s.SetYayinAktif(true); // a new loop after the old one has ended
    EXPECT_TRUE(s.YayinAktif());
    const int sorgu = K.BaglantiSorgu();
    EXPECT_TRUE(DonguyleBekle([&] { return K.BaglantiSorgu() > sorgu; }));
}

// Both & and " in the source name must be escaped in the Kanal and YayinAdi attributes.
TEST_F(NdiSunucuTest, DurumXmlDegerleriKacisli)
{
    K.KaynakAd = "M (A&B \"1\")";
    TNdiSunucu s(K, QStringLiteral("A"), {}, Sayac);
    s.FrameOlustur(2, 2, false, 60000, 1000);
    s.SetYayinAktif(true);
    // The address is filled by the loop, so DurumXml is read only after it appears.
    ASSERT_TRUE(DonguyleBekle([&] { return !s.BilgiYayinAdres().isEmpty(); }));
    const QImage r = IkiRenk(2, 2, 0xFF000000, 0xFF000000);
    s.NdiBitmapFmxYukle(r, false);
    // The opening frame is not counted; 59 counted frames at 16 ms steps reach 944 ms, so the last
    // step of 56 ms lands on 1000 ms with 60 counted.
    for (int i = 0; i < 59; ++i) {
        Sayac.IlerleMs(16);
        s.NdiBitmapFmxYukle(r, false);
    }
    Sayac.IlerleMs(56); // 60 frames counted in 1000 ms
    s.NdiBitmapFmxYukle(r, false);
    EXPECT_EQ(s.DurumXml(), QStringLiteral("<NDI Aktif=\"1\" Kanal=\"M (A&amp;B &quot;1&quot;)\" Fps=\"60\" "
                                           "YayinAdi=\"M (A&amp;B &quot;1&quot;)\" YayinAdres=\"127.0.0.1:5961\" />"));
}

} // namespace

// A picture handed to the send thread goes out there, flipped and mirrored as asked, in straight alpha; the
// caller never waits for it.
struct TBirakDurum {
    // ters reverses the rows and ayna mirrors the columns; the three colours are the expected
    // top-left, top-right and bottom-left pixels.
    const char* ad;
    bool ters, ayna;
    QRgb solUst, sagUst, solAlt;
};
// The 0x80FFFFFF source pixel at (1,1) is half transparent, so wherever it lands only its alpha
// can be compared exactly.
const TBirakDurum kBirakDurumlar[] = {
    {"Duz", false, false, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF},
    {"Ters", true, false, 0xFF0000FF, 0x80FFFFFF, 0xFFFF0000},
    {"Ayna", false, true, 0xFF00FF00, 0xFFFF0000, 0x80FFFFFF},
    {"TersAyna", true, true, 0x80FFFFFF, 0xFF0000FF, 0xFF00FF00},
};
class NdiSunucuBirakTest : public ::testing::TestWithParam<TBirakDurum> {
protected:
    TGeciciOrtam Ortam;
};

TEST_P(NdiSunucuBirakTest, GonderIpligindeCevrilipGider)
{
    TNdiKutuphaneSahte k;
    TNdiSunucu s(k, QStringLiteral("A"));
    s.FrameOlustur(2, 2, false, 60000, 1000);
    QImage r(2, 2, QImage::Format_ARGB32);
    r.setPixel(0, 0, 0xFFFF0000);
    r.setPixel(1, 0, 0xFF00FF00);
    r.setPixel(0, 1, 0xFF0000FF);
    r.setPixel(1, 1, 0x80FFFFFF);
    // The picture is handed over already premultiplied, and the call returns without waiting for
    // the send.
    s.KareBirak(r.convertToFormat(QImage::Format_ARGB32_Premultiplied), GetParam().ters, GetParam().ayna);
    // Polls for up to 1000 times 10 ms until a frame has gone out and nothing is pending.
    for (int i = 0; i < 1000 && (k.GonderilenSayisi() == 0 || s.GonderimBekliyor()); ++i)
        QThread::msleep(10);
    ASSERT_EQ(k.GonderilenSayisi(), 1u);
    EXPECT_FALSE(s.GonderimBekliyor());
    EXPECT_EQ(s.GonderilenKare(), 1u);
    const auto kareler = k.Gonderilen();
    EXPECT_EQ(Piksel(kareler[0].Veri, 8, 0, 0), GetParam().solUst);
    // Unpremultiplying a half-covered pixel can round its colour channels, so these lines compare
    // only the alpha byte; the full colour is checked below only for opaque pixels.
    EXPECT_EQ(Piksel(kareler[0].Veri, 8, 1, 0) & 0xFF000000u, GetParam().sagUst & 0xFF000000u);
    EXPECT_EQ(Piksel(kareler[0].Veri, 8, 0, 1) & 0xFF000000u, GetParam().solAlt & 0xFF000000u);
    if (qAlpha(GetParam().sagUst) == 255) {
        EXPECT_EQ(Piksel(kareler[0].Veri, 8, 1, 0), GetParam().sagUst);
    }
    if (qAlpha(GetParam().solAlt) == 255) {
        EXPECT_EQ(Piksel(kareler[0].Veri, 8, 0, 1), GetParam().solAlt);
    }
}

INSTANTIATE_TEST_SUITE_P(, NdiSunucuBirakTest, ::testing::ValuesIn(kBirakDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// A row wider than a step of the conversion, with opaque, transparent and half-covered pixels at every place of a
// step: each pixel comes out as dividing it one by one gives, read forwards or mirrored.
TEST_P(NdiSunucuBirakTest, GenisSatirTekTekBolunmusGibi)
{
    // 37 is prime, so it is not a multiple of any step size from 2 to 36 and a remainder is always
    // left over.
    constexpr int kGen = 37;
    TNdiKutuphaneSahte k;
    TNdiSunucu s(k, QStringLiteral("A"));
    s.FrameOlustur(kGen, 2, false, 60000, 1000);
    QImage r(kGen, 2, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < kGen; ++x) {
            // Mixes three alpha kinds: 0 where (7x+3y)%5 is 0, 255 where (x+y)%3 is 0, and 40 to
            // 239 otherwise; for example x=1, y=0 gives 40+11=51.
            const int a = (x * 7 + y * 3) % 5 == 0 ? 0 : (x + y) % 3 == 0 ? 255 : 40 + (x * 11) % 200;
            // qPremultiply keeps each stored pixel valid in the premultiplied format.
            reinterpret_cast<QRgb*>(r.scanLine(y))[x] = qPremultiply(qRgba((x * 37) % 256, (x * 91 + y) % 256, 200, a));
        }
    s.KareBirak(r, GetParam().ters, GetParam().ayna);
    for (int i = 0; i < 1000 && (k.GonderilenSayisi() == 0 || s.GonderimBekliyor()); ++i)
        QThread::msleep(10);
    ASSERT_EQ(k.GonderilenSayisi(), 1u);
    const auto kareler = k.Gonderilen();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < kGen; ++x) {
            // Maps the output position back to its source pixel: row 1-y when reversed, column
            // kGen-1-x when mirrored.
            const QRgb p = reinterpret_cast<const QRgb*>(
                r.constScanLine(GetParam().ters ? 1 - y : y))[GetParam().ayna ? kGen - 1 - x : x];
            // A fully transparent pixel is expected as all zero; every other pixel as
            // qUnpremultiply gives it.
            const QRgb beklenen = qAlpha(p) == 0 ? 0u : qUnpremultiply(p);
            EXPECT_EQ(Piksel(kareler[0].Veri, kGen * 4, x, y), beklenen) << x << "," << y;
        }
}

TEST_F(NdiSunucuTest, BekleyenResimleYokEdilir)
{
    auto s = std::make_unique<TNdiSunucu>(K, QStringLiteral("A"));
    s->FrameOlustur(64, 64, false, 60000, 1000);
    // Because KareBirak does not wait, how many of these 20 go out before destruction depends on
    // the send thread's timing, so only an upper bound can be checked.
    for (int i = 0; i < 20; ++i)
        s->KareBirak(IkiRenk(64, 64, 0xFFFF0000, 0xFF0000FF), false, false);
    s.reset(); // joins the send thread; a picture still waiting is dropped, none sent after
    EXPECT_LE(K.GonderilenSayisi(), 20u);
}
