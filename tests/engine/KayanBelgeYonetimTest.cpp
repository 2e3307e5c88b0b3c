/*
 * Tests the scroll document manager. It lays a script out in fixed-height pages and keeps pictures
 * only for pages near the view. It finds stories by heading id and holds the reading place
 * relative to a story across script changes. A fake block records the size, place and picture
 * changes the manager reports, and whether a change came off the main thread. Loading goes style,
 * text, frame width, then DoBelgeDegisti. A second manager with background drawing must produce
 * the same pictures the main thread makes alone.
 */
#include <engine/scroll/KayanBelgeYonetim.h>

#include <shared/thread/Devir.h>
#include <tests/support/GeciciOrtam.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

namespace {

using TBaslik = TKayanBelgeYonetim::TBaslik;
// Page height in pixels; the tables place page boundaries with it, so kSayfa + 1 needs a second
// page.
constexpr int kSayfa = TKayanBelgeYonetim::kSayfaYukseklik;
// Frame width every load prepares, and so the width of every page picture.
constexpr int kGenislik = 200;

// Margins off, so a fixed-height block and the end rule make up the whole script.
const QString kStil =
    QStringLiteral("html { background: #ffffff; }\r\n"
                   "body { margin: 0; padding: 0; font-size: 20px; font-family: Liberation Sans; color: #000000; "
                   "background-color: #ffffff; }\r\n"
                   "div { margin: 0; } p { margin: 0; }\r\n"
                   "hr { border: none; height: 50px; margin: 0; color: gray; background-color: #808080; }\r\n"
                   "h1 { margin: 0; padding: 20px 10px; background-color: #00ff00; color: #000000; }\r\n"
                   "[disabled]{ opacity:0.66; color:#808080; }\r\n");

// Stands in for the scrolling block: the manager writes its place, size and pictures here. Y is
// the negated reading place, so a test sets Blok.Y = -2000 to read 2000 px down.
class TSahteBlok final : public IKayanBlok {
public:
    double BlokY() const override { return Y; }
    void BlokYAyarla(double y) override { Y = y; }
    void BlokBoyutAyarla(double genislik, double yukseklik) override
    {
        Genislik = genislik;
        Yukseklik = yukseklik;
    }
    // Visible area height, the same 1080 the range tables use as y2 - y1.
    double AlanYukseklik() const override { return Alan; }
    std::vector<QImage>& Resimler() override { return Sayfalar; }
    // Counts every picture change; atomic because the hand-over test runs manager calls from a
    // worker thread.
    void ResimlerDegisti() override
    {
        ++Degisim;
        // Records any change reported off the main thread, which the hand-over test expects never
        // happens.
        if (!Devir().AnaIplikte())
            DisIplikte = true;
    }

    double Y = 0;
    double Genislik = 0;
    double Yukseklik = 0;
    double Alan = 1080;
    std::vector<QImage> Sayfalar;
    std::atomic<int> Degisim{0};
    std::atomic<bool> DisIplikte{false};
};

// An empty div of exactly that height; four decimals keep the fractional corrections
// YukseklikteYukle passes.
QString Blokla(double yukseklikPx)
{
    return QStringLiteral("<div style=\"height: %1px\"></div>").arg(yukseklikPx, 0, 'f', 4);
}

// Indexes of the pages now holding a picture; a null image is a page released or not yet made.
std::set<int> ResimliSayfalar(const TKayanBelgeYonetim& y)
{
    std::set<int> s;
    for (size_t i = 0; i < y.Resimler().size(); ++i)
        if (!y.Resimler()[i].isNull())
            s.insert(int(i));
    return s;
}

// Inclusive on both ends, so Aralik(0, 2) is {0, 1, 2}; empty when son < bas.
std::set<int> Aralik(int bas, int son)
{
    std::set<int> s;
    for (int i = bas; i <= son; ++i)
        s.insert(i);
    return s;
}

// Pixels close to that colour in the picture.
int RenkSay(const QImage& resim, QRgb renk)
{
    int n = 0;
    for (int y = 0; y < resim.height(); ++y) {
        const QRgb* satir = reinterpret_cast<const QRgb*>(resim.constScanLine(y));
        for (int x = 0; x < resim.width(); ++x) {
            const QRgb p = satir[x];
            // Only fully opaque pixels count, each channel within 39 of the target. Anti-aliased
            // or transparent pixels are left out, so a zero count means the colour is truly
            // absent.
            if (qAlpha(p) == 255 && std::abs(qRed(p) - qRed(renk)) < 40 && std::abs(qGreen(p) - qGreen(renk)) < 40 &&
                std::abs(qBlue(p) - qBlue(renk)) < 40)
                ++n;
        }
    }
    return n;
}

class KayanBelgeYonetimTest : public GeciciOrtamTest {
protected:
    // Only DoBelgeDegisti lays the text out and remakes pages; the earlier steps just store their
    // inputs, as YuklemeTekBasinaDizimiDegistirmez checks.
    void Yukle(const QString& html)
    {
        Yonetim.BelgeStilUygula(kStil);
        Yonetim.BelgeMetinUygula(html);
        Yonetim.CerceveHazirla(kGenislik);
        Yonetim.DoBelgeDegisti();
    }

    // A script of exactly that height: one fixed-height block, corrected once by what the layout reports.
    void YukseklikteYukle(int hedef)
    {
        // The first layout reports the block plus whatever else the script adds, such as the end
        // rule.
        Yukle(Blokla(hedef));
        // Subtracts that excess once. With target 1000 and a first report of 1050, the second
        // block is 2*1000 - 1050 = 950 px, which lays out at 1000 if the excess stays 50.
        Yukle(Blokla(2.0 * hedef - Yonetim.BelgeYukseklik()));
        ASSERT_EQ(Yonetim.BelgeYukseklik(), hedef);
    }

    TSahteBlok Blok;
    std::atomic<bool> Sonlaniyor{false};
    // The manager's stop check reads Sonlaniyor, so a test can make it see shutdown.
    TKayanBelgeYonetim Yonetim{Blok, [this] { return Sonlaniyor.load(); }};
};

struct TSayfaDurum {
    const char* ad;
    int yukseklik;
    int sayfalar;
};
// Page counts round up: exactly one page height is one page, one pixel more is two.
const TSayfaDurum kSayfaDurumlar[] = {
    {"Kisa", 100, 1}, {"TamBirSayfa", kSayfa, 1}, {"BirPikselFazla", kSayfa + 1, 2}, {"TamIkiSayfa", 2 * kSayfa, 2}};

class SayfaSayisiTest : public KayanBelgeYonetimTest, public ::testing::WithParamInterface<TSayfaDurum> {};

TEST_P(SayfaSayisiTest, YenidenDizim)
{
    ASSERT_NO_FATAL_FAILURE(YukseklikteYukle(GetParam().yukseklik));
    EXPECT_EQ(Yonetim.ToplamSayfalar(), GetParam().sayfalar);
    EXPECT_EQ(Yonetim.Resimler().size(), size_t(GetParam().sayfalar));
    // The block is sized to the whole script's layout height and the frame width.
    EXPECT_EQ(Blok.Yukseklik, GetParam().yukseklik);
    EXPECT_EQ(Blok.Genislik, kGenislik);
    // Before any visible range the active range is page 0 alone.
    EXPECT_EQ(ResimliSayfalar(Yonetim), std::set<int>{0});
    EXPECT_EQ(Yonetim.Resimler()[0].size(), QSize(kGenislik, kSayfa));
    EXPECT_EQ(Yonetim.Resimler()[0].format(), QImage::Format_ARGB32_Premultiplied);
}

INSTANTIATE_TEST_SUITE_P(, SayfaSayisiTest, ::testing::ValuesIn(kSayfaDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TAlanDurum {
    const char* ad;
    double y1, y2;
    // Expected visible pages and active pages. Active spans one page beyond the visible ones on
    // each side, clamped to pages 0..9. OrtaSayfa's visible 3 gives active 2..4, and SonundanOte's
    // visible 10 clamps to 9..9.
    int gorunenBas, gorunenSon, aktifBas, aktifSon;
};
// A script of 80000 px: ten pages, the last one partly filled.
const TAlanDurum kAlanDurumlar[] = {
    {"UstKenar100", 100, 1180, 1, 1, 0, 2},        {"UstKenarSayfaSinirinda", kSayfa, kSayfa + 1080, 1, 2, 0, 3},
    {"OrtaSayfa", 20000, 21080, 3, 3, 2, 4},       {"BelgeninUstunde", -500, 580, 0, 1, 0, 2},
    {"SonundanOte", 200000, 201080, 10, 10, 9, 9},
};

class AktifAralikTest : public KayanBelgeYonetimTest, public ::testing::WithParamInterface<TAlanDurum> {};

TEST_P(AktifAralikTest, YalnizAktifSayfalarinResmiVar)
{
    const TAlanDurum& d = GetParam();
    ASSERT_NO_FATAL_FAILURE(YukseklikteYukle(80000));
    ASSERT_EQ(Yonetim.ToplamSayfalar(), 10);

    bool degisti = false;
    Yonetim.SetGorunenAlan(d.y1, d.y2, degisti);
    // The first visible range after a load always reports a change.
    EXPECT_TRUE(degisti);
    EXPECT_EQ(Yonetim.GorunenSayfaBas(), d.gorunenBas);
    EXPECT_EQ(Yonetim.GorunenSayfaSon(), d.gorunenSon);
    EXPECT_EQ(Yonetim.AktifSayfaBas(), d.aktifBas);
    EXPECT_EQ(Yonetim.AktifSayfaSon(), d.aktifSon);
    // Pictures outside the active range are dropped only by this call, so the set is compared
    // after it.
    Yonetim.AktifOlmayanResimleriSil();
    EXPECT_EQ(ResimliSayfalar(Yonetim), Aralik(d.aktifBas, d.aktifSon));

    const int degisim = Blok.Degisim;
    // One pixel up keeps the same pages, so no change is reported and the block gets no picture
    // notice.
    Yonetim.SetGorunenAlan(d.y1 - 1, d.y2 - 1, degisti);
    EXPECT_FALSE(degisti);
    EXPECT_EQ(Blok.Degisim, degisim);
}

INSTANTIATE_TEST_SUITE_P(, AktifAralikTest, ::testing::ValuesIn(kAlanDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TGorunenDurum {
    const char* ad;
    std::vector<int> konumlar;
    // Top of a window 1000 px tall, the height the test passes to GorunenBaslik.
    double ust;
    int beklenen; // -1: none
};
// Expected rule: the last heading at or above the window's bottom edge, else the first heading,
// else none. PencereIcinde's window ends at 2500, so 2000 is chosen; AltKenarda's heading at
// exactly 2000 counts.
const TGorunenDurum kGorunenDurumlar[] = {
    {"PencereIcinde", {0, 2000, 5000}, 1500, 2000}, {"AlttakindenOnceki", {0, 2000, 5000}, 2100, 2000},
    {"HepsiUstte", {0, 2000, 5000}, 6000, 5000},    {"IlkBaslikAltta", {3000, 5000}, 0, 3000},
    {"AltKenarda", {0, 2000}, 1000, 2000},          {"BaslikYok", {}, 0, -1},
};

class GorunenBaslikTest : public ::testing::TestWithParam<TGorunenDurum> {};

TEST_P(GorunenBaslikTest, PencereyeGore)
{
    std::vector<TBaslik> basliklar;
    for (int k : GetParam().konumlar)
        basliklar.push_back({QStringLiteral("H%1").arg(k), k});
    const TBaslik b = TKayanBelgeYonetim::GorunenBaslik(basliklar, GetParam().ust, 1000);
    EXPECT_EQ(b.Konum, GetParam().beklenen);
    // An empty result carries an empty id as well as position -1.
    EXPECT_EQ(b.Kod, GetParam().beklenen < 0 ? QString() : QStringLiteral("H%1").arg(GetParam().beklenen));
}

INSTANTIATE_TEST_SUITE_P(, GorunenBaslikTest, ::testing::ValuesIn(kGorunenDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TKomsuDurum {
    const char* ad;
    double konum;
    double onceki, sonraki;
};
// Neighbours are strict: a heading at the position itself is neither previous nor next. Missing
// ones give -1, so at 0 the previous is -1 and the next is 2000.
const TKomsuDurum kKomsuDurumlar[] = {
    {"TamBaslikta", 2000, 0, 5000},   {"IlkBaslikta", 0, -1, 2000}, {"SonBaslikta", 5000, 2000, -1},
    {"ArayaDusen", 2001, 2000, 5000}, {"BelgeUstunde", -10, -1, 0},
};

class KomsuBaslikTest : public ::testing::TestWithParam<TKomsuDurum> {};

TEST_P(KomsuBaslikTest, EsitlikSayilmaz)
{
    const std::vector<TBaslik> basliklar = {{"A", 0}, {"B", 2000}, {"C", 5000}};
    EXPECT_EQ(TKayanBelgeYonetim::OncekiBaslik(basliklar, GetParam().konum), GetParam().onceki);
    EXPECT_EQ(TKayanBelgeYonetim::SonrakiBaslik(basliklar, GetParam().konum), GetParam().sonraki);
}

INSTANTIATE_TEST_SUITE_P(, KomsuBaslikTest, ::testing::ValuesIn(kKomsuDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// Three headings with 3000 px blocks between them, and a paragraph after the last heading.
const QString kUcHaber = QStringLiteral("<h1 id=\"AAAA11112222\">Bir</h1>") + Blokla(3000) +
                         QStringLiteral("<h1 id=\"BBBB11112222\">Iki</h1>") + Blokla(3000) +
                         QStringLiteral("<h1 id=\"CCCC11112222\">Uc</h1><p>Son</p>");

TEST_F(KayanBelgeYonetimTest, BasliklarBelgeSirasindaVeAramalarlaUyumlu)
{
    Yukle(kUcHaber);
    const auto& b = Yonetim.Basliklar();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].Kod, QStringLiteral("AAAA11112222"));
    EXPECT_EQ(b[1].Kod, QStringLiteral("BBBB11112222"));
    EXPECT_EQ(b[2].Kod, QStringLiteral("CCCC11112222"));
    EXPECT_GE(b[1].Konum - b[0].Konum, 3000);
    EXPECT_GE(b[2].Konum - b[1].Konum, 3000);
    for (const TBaslik& h : b) {
        // BaslikBul and BaslikKonumBul agree with the heading list for every id.
        EXPECT_EQ(Yonetim.BaslikBul(h.Kod), h);
        EXPECT_EQ(Yonetim.BaslikKonumBul(h.Kod), h.Konum);
    }
    EXPECT_EQ(Yonetim.KonumOncekiBaslik(b[1].Konum), b[0].Konum);
    EXPECT_EQ(Yonetim.KonumSonrakiBaslik(b[1].Konum), b[2].Konum);
    // Ids match case-sensitively, and unknown or empty ids give an empty heading or -1.
    EXPECT_EQ(Yonetim.BaslikBul(QStringLiteral("aaaa11112222")), TBaslik());
    EXPECT_EQ(Yonetim.BaslikKonumBul(QStringLiteral("YOK")), -1);
    EXPECT_EQ(Yonetim.BaslikBul(QString()), TBaslik());

    // 10 px below heading B's top makes B the visible heading.
    Blok.Y = -(b[1].Konum + 10.0);
    EXPECT_EQ(Yonetim.KonumGorunenBaslikGetir(), b[1]);
}

TEST_F(KayanBelgeYonetimTest, BaslikBulIlkElemanBaslikDegilse)
{
    Yukle(QStringLiteral("<p>Giris</p><p id=\"ORTAK1234567\">Paragraf</p><h1 id=\"ORTAK1234567\">Haber</h1>"
                         "<h1 id=\"TEK123456789\">Diger</h1>"));
    // The id first belongs to a paragraph, so BaslikBul gives no heading even though a heading has
    // it too. BaslikKonumBul still returns the paragraph's position, which lies above TEK's.
    EXPECT_EQ(Yonetim.BaslikBul(QStringLiteral("ORTAK1234567")), TBaslik());
    EXPECT_GT(Yonetim.BaslikKonumBul(QStringLiteral("ORTAK1234567")), 0);
    EXPECT_LT(Yonetim.BaslikKonumBul(QStringLiteral("ORTAK1234567")),
              Yonetim.BaslikKonumBul(QStringLiteral("TEK123456789")));
    EXPECT_EQ(Yonetim.BaslikBul(QStringLiteral("TEK123456789")).Kod, QStringLiteral("TEK123456789"));
}

TEST_F(KayanBelgeYonetimTest, BaslikGoreceliGidisDonus)
{
    Yukle(kUcHaber);
    const TBaslik eski = Yonetim.BaslikBul(QStringLiteral("BBBB11112222"));
    Blok.Y = -(eski.Konum + 300.0);
    // The relative place is the heading id plus 300 px from the heading's top.
    const TBaslik goreceli = Yonetim.KonumBaslikGoreceliGetir();
    EXPECT_EQ(goreceli, (TBaslik{QStringLiteral("BBBB11112222"), 300}));

    // The next script moves that story further down; the reading place follows it.
    Yonetim.BelgeMetinUygula(QStringLiteral("<h1 id=\"XXXX11112222\">Yeni</h1>") + Blokla(5000) + kUcHaber);
    // Asked before the new layout; the block is checked only after DoBelgeDegisti has laid the new
    // script out.
    Yonetim.KonumBaslikGoreceliGit(goreceli);
    Yonetim.CerceveHazirla(kGenislik);
    Yonetim.DoBelgeDegisti();
    const TBaslik yeni = Yonetim.BaslikBul(QStringLiteral("BBBB11112222"));
    EXPECT_GE(yeni.Konum, eski.Konum + 5000);
    // The 300 px offset is kept exactly, measured from B's new position.
    EXPECT_EQ(-Blok.Y - yeni.Konum, 300);
    EXPECT_EQ(Yonetim.KonumGorunenBaslikGetir().Kod, QStringLiteral("BBBB11112222"));

    // A script without that story leaves the block where it was.
    const double once = Blok.Y;
    Yonetim.BelgeMetinUygula(QStringLiteral("<h1 id=\"ZZZZ11112222\">Baska</h1><p>Metin</p>"));
    // A story id the new script lacks must leave Y untouched.
    Yonetim.KonumBaslikGoreceliGit(Yonetim.KonumBaslikGoreceliGetir());
    EXPECT_EQ(Blok.Y, once);
}

TEST_F(KayanBelgeYonetimTest, GoreceliKonumBaslikYokken)
{
    Yukle(QStringLiteral("<p>Baslik yok</p>"));
    EXPECT_EQ(Yonetim.KonumGorunenBaslikGetir(), TBaslik());
    EXPECT_EQ(Yonetim.KonumBaslikGoreceliGetir(), TBaslik());
    Blok.Y = -50;
    // An empty relative place is ignored, so the block stays at -50.
    Yonetim.KonumBaslikGoreceliGit(TBaslik());
    EXPECT_EQ(Blok.Y, -50);
}

TEST_F(KayanBelgeYonetimTest, ImlecKonumu)
{
    Yukle(QStringLiteral("<p>Bir</p>") + Blokla(500) + QStringLiteral("<p>Iki</p>"));
    // Without a promptercursor element the cursor position is -1.
    EXPECT_EQ(Yonetim.KonumImlec(), -1);
    Yukle(QStringLiteral("<p>Bir</p>") + Blokla(500) + QStringLiteral("<p>Iki<promptercursor></promptercursor>Uc</p>"));
    // The cursor sits after the 500 px block, so its position is at least 500 and inside the
    // script.
    EXPECT_GE(Yonetim.KonumImlec(), 500);
    EXPECT_LT(Yonetim.KonumImlec(), Yonetim.BelgeYukseklik());
}

TEST_F(KayanBelgeYonetimTest, GizliHaberResimdeYok)
{
    const QString haber = QStringLiteral("<p>Okunan</p>"
                                         "<h1 id=\"GIZLI1234567\"%1>Gizli haber</h1>"
                                         "<p%1><span style=\"color: #ff0000\">KIRMIZI METIN KIRMIZI</span></p>"
                                         "<p>Sonra</p>");
    // The sheet only dims disabled elements; on air they are removed all the same.
    Yukle(haber.arg(QString()));
    // Enabled, both the red text and the heading's green background reach the picture.
    ASSERT_GT(RenkSay(Yonetim.Resimler()[0], qRgb(255, 0, 0)), 0);
    ASSERT_GT(RenkSay(Yonetim.Resimler()[0], qRgb(0, 255, 0)), 0);

    Yukle(haber.arg(QStringLiteral(" disabled=\"\"")));
    ASSERT_FALSE(Yonetim.Resimler()[0].isNull());
    // Disabled, neither colour is painted, though the black text of the other paragraphs still is.
    EXPECT_EQ(RenkSay(Yonetim.Resimler()[0], qRgb(255, 0, 0)), 0);
    EXPECT_EQ(RenkSay(Yonetim.Resimler()[0], qRgb(0, 255, 0)), 0);
    EXPECT_GT(RenkSay(Yonetim.Resimler()[0], qRgb(0, 0, 0)), 0);
}

TEST_F(KayanBelgeYonetimTest, BelgeSonCizgiyleBiterVeAltiSaydam)
{
    // An empty script still has one page: the 50 px grey end rule.
    Yukle(QString());
    EXPECT_EQ(Yonetim.BelgeMetin(), QString());
    EXPECT_EQ(Yonetim.BelgeBoyut(), 0);
    ASSERT_EQ(Yonetim.ToplamSayfalar(), 1);
    EXPECT_GE(Yonetim.BelgeYukseklik(), 50);
    const QImage& resim = Yonetim.Resimler()[0];
    ASSERT_FALSE(resim.isNull());
    EXPECT_EQ(resim.pixel(kGenislik / 2, 5), qRgb(0x80, 0x80, 0x80));
    // Two pixels below the layout height, and at the page's last row, the picture is transparent.
    EXPECT_EQ(qAlpha(resim.pixel(kGenislik / 2, int(Yonetim.BelgeYukseklik()) + 2)), 0);
    EXPECT_EQ(qAlpha(resim.pixel(kGenislik / 2, kSayfa - 1)), 0);
}

TEST_F(KayanBelgeYonetimTest, YuklemeTekBasinaDizimiDegistirmez)
{
    ASSERT_NO_FATAL_FAILURE(YukseklikteYukle(kSayfa + 1));
    ASSERT_EQ(Yonetim.ToplamSayfalar(), 2);
    const QString metin = QStringLiteral("<p>K\u0131sa</p>");
    Yonetim.BelgeMetinUygula(metin);
    Yonetim.BelgeStilUygula(kStil);
    // Text, style and width are stored at once, yet the page count and pictures stay those of the
    // last layout.
    Yonetim.CerceveHazirla(kGenislik + 100);
    EXPECT_EQ(Yonetim.ToplamSayfalar(), 2);
    EXPECT_FALSE(Yonetim.Resimler()[0].isNull());
    EXPECT_EQ(Yonetim.BelgeMetin(), metin);
    EXPECT_EQ(Yonetim.BelgeStil(), kStil);
    EXPECT_EQ(Yonetim.BelgeBoyut(), metin.size());

    Yonetim.DoBelgeDegisti();
    // Only now is the short text laid out: one page, with pictures at the new width of 300.
    EXPECT_EQ(Yonetim.ToplamSayfalar(), 1);
    EXPECT_EQ(Yonetim.Resimler()[0].width(), kGenislik + 100);
    EXPECT_EQ(Yonetim.CCAktifSatirlar(), QString());
    EXPECT_EQ(Yonetim.CCAktifSatirlariGetir(), QString());
}

TEST_F(KayanBelgeYonetimTest, KapanirkenResimYapilmaz)
{
    Sonlaniyor = true;
    Yukle(Blokla(kSayfa * 2));
    // Two page heights of block plus the end rule pass two pages, so there are three pages but no
    // pictures.
    ASSERT_EQ(Yonetim.ToplamSayfalar(), 3);
    EXPECT_TRUE(ResimliSayfalar(Yonetim).empty());
    EXPECT_EQ(Yonetim.SayfaResimOlustur(0), nullptr);
    bool degisti = false;
    // Even a visible range makes no pictures while shutting down.
    Yonetim.SetGorunenAlan(100, 1180, degisti);
    EXPECT_TRUE(ResimliSayfalar(Yonetim).empty());
}

TEST_F(KayanBelgeYonetimTest, SayfaDisiIstekler)
{
    Yukle(Blokla(100));
    // Only page 0 exists, so -1 and 1 give null.
    EXPECT_EQ(Yonetim.SayfaResimOlustur(-1), nullptr);
    EXPECT_EQ(Yonetim.SayfaResimOlustur(1), nullptr);
    // Deleting pages out of range is ignored and leaves page 0's picture.
    Yonetim.SayfaResimSil(5);
    Yonetim.SayfaResimSil(-1);
    EXPECT_EQ(ResimliSayfalar(Yonetim), std::set<int>{0});
    Yonetim.SayfaResimlerTumunuSil();
    // Deleting all empties the list rather than nulling its entries.
    EXPECT_TRUE(Yonetim.Resimler().empty());
}

TEST_F(KayanBelgeYonetimTest, KaydirmaIpligindenDevirle)
{
    ASSERT_NO_FATAL_FAILURE(YukseklikteYukle(80000));
    bool degisti = false;
    Yonetim.SetGorunenAlan(100, 1180, degisti);
    // View near the top: pages 0..2 are active and drawn.
    ASSERT_EQ(ResimliSayfalar(Yonetim), Aralik(0, 2));

    std::atomic<bool> bitti{false};
    std::thread isci([&] {
        pthread_setname_np(pthread_self(), "kayan-test");
        // Called off the main thread, each request is handed over and must run in this order on
        // the main thread. Pages 1 and 2 are dropped, redrawn as active, then page 0 is dropped,
        // leaving 1..2.
        Yonetim.SayfaResimSil(1);
        Yonetim.SayfaResimSil(2);
        Yonetim.AktifResimleriOlustur(false);
        Yonetim.SayfaResimSil(0);
        bitti = true;
    });
    QDeadlineTimer sinir(10000);
    while (!bitti && !sinir.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Taken before draining, so a worker that finished only during the drain still fails the test.
    const bool zamanindaBitti = bitti;
    // Never leave the worker blocked in a hand-over: drain what it still waits for, then join.
    Devir().BekleyerekBosalt([&] { return bitti.load(); });
    isci.join();
    ASSERT_TRUE(zamanindaBitti);
    EXPECT_EQ(ResimliSayfalar(Yonetim), Aralik(1, 2));
    // Every picture notice reached the block on the main thread.
    EXPECT_FALSE(Blok.DisIplikte);
}

// ---- pictures made ahead on the worker ----

// Stories with text spread over ten pages, so every page picture differs from the others.
QString OnPlanliSenaryo(const QString& renk)
{
    QString html;
    // 26 stories with 3000 px blocks give over 78000 px, the ten pages the tests assert.
    for (int i = 0; i < 26; ++i)
        html += QStringLiteral("<h1 id=\"S%1\" style=\"background-color: %2\">Story %1</h1><p>Text of story %1</p>%3")
                    .arg(i)
                    .arg(renk, Blokla(3000));
    return html;
}

// Yonetim draws on the main thread only and Arka draws in the background; both load the same
// script so their pictures can be compared pixel for pixel.
class ArkaPlanCizimTest : public KayanBelgeYonetimTest {
protected:
    void SetUp() override
    {
        KayanBelgeYonetimTest::SetUp();
        Arka.ArkaPlanCizimAc(true);
    }

    void IkisineYukle(const QString& html)
    {
        Yukle(html);
        // Yukle already loaded Yonetim, so only Arka needs the load here.
        for (TKayanBelgeYonetim* y : {&Arka}) {
            y->BelgeStilUygula(kStil);
            y->BelgeMetinUygula(html);
            y->CerceveHazirla(kGenislik);
            y->DoBelgeDegisti();
        }
    }

    // What the main thread alone makes for those pages.
    void AyniResimler(const std::set<int>& sayfalar)
    {
        for (int s : sayfalar) {
            // Made on the main thread on demand as the reference picture.
            const QImage* beklenen = Yonetim.SayfaResimOlustur(s);
            ASSERT_TRUE(beklenen);
            ASSERT_LT(size_t(s), Arka.Resimler().size());
            EXPECT_TRUE(Arka.Resimler()[size_t(s)] == *beklenen) << "page " << s;
        }
    }

    TSahteBlok ArkaBlok;
    TKayanBelgeYonetim Arka{ArkaBlok, [] { return false; }};
};

TEST_F(ArkaPlanCizimTest, GorunenHemenDigerleriIscidenAyniResimlerle)
{
    IkisineYukle(OnPlanliSenaryo(QStringLiteral("#00ff00")));
    ASSERT_EQ(Arka.ToplamSayfalar(), 10);
    bool degisti = false;
    Arka.SetGorunenAlan(20000, 21080, degisti);
    ASSERT_TRUE(degisti);
    // Page 2 is in view: made at once. Pages 3 and 4 come from the worker.
    EXPECT_FALSE(Arka.Resimler()[2].isNull());
    // Counts pictures made on the main thread; an unchanged count after waiting means the worker
    // made pages 3 and 4.
    const int anaCizim = Arka.AnaIpliktekiCizimler();
    // True once the worker has finished what it was asked.
    ASSERT_TRUE(Arka.CizimBekle());
    Arka.AktifOlmayanResimleriSil();
    EXPECT_EQ(ResimliSayfalar(Arka), Aralik(2, 4));
    EXPECT_EQ(Arka.AnaIpliktekiCizimler(), anaCizim);
    AyniResimler({2, 3, 4});

    // Drawing again what is already of this script changes nothing.
    const qint64 anahtar = Arka.Resimler()[3].cacheKey();
    Arka.AktifResimleriOlustur(true);
    ASSERT_TRUE(Arka.CizimBekle());
    EXPECT_EQ(Arka.Resimler()[3].cacheKey(), anahtar);
    EXPECT_EQ(Arka.AnaIpliktekiCizimler(), anaCizim);
}

TEST_F(ArkaPlanCizimTest, EskiBelgeninResmiYerlesmez)
{
    IkisineYukle(OnPlanliSenaryo(QStringLiteral("#ff0000")));
    bool degisti = false;
    Arka.SetGorunenAlan(100, 1180, degisti);
    // A new script arrives while the worker may still be making the old one's pages.
    IkisineYukle(OnPlanliSenaryo(QStringLiteral("#0000ff")));
    // The second script's pages 0..3 must come only from it; any red pixel would be the first
    // script's leftovers.
    Arka.SetGorunenAlan(8000, 9080, degisti);
    ASSERT_TRUE(Arka.CizimBekle());
    Arka.AktifOlmayanResimleriSil();
    EXPECT_EQ(ResimliSayfalar(Arka), Aralik(0, 3));
    for (int s = 0; s <= 3; ++s)
        EXPECT_EQ(RenkSay(Arka.Resimler()[size_t(s)], qRgb(255, 0, 0)), 0) << "page " << s;
    AyniResimler({0, 1, 2, 3});
}

// A new script laid out on the loader: the old one stays in place and answers until it is placed; the page in view
// comes painted from the loader, where the reading place puts it.
TEST_F(ArkaPlanCizimTest, YeniBetikYukleyicideHazirlanir)
{
    IkisineYukle(OnPlanliSenaryo(QStringLiteral("#ff0000")));
    ArkaBlok.Y = -20000;
    bool degisti = false;
    Arka.SetGorunenAlan(20000, 21080, degisti);
    ASSERT_TRUE(Arka.CizimBekle());
    const std::vector<TBaslik> eskiBasliklar = Arka.Basliklar();
    const QString yeni = OnPlanliSenaryo(QStringLiteral("#0000ff"));
    Yukle(yeni);
    // Text stored without layout, so the loader can lay it out.
    ASSERT_TRUE(Arka.BelgeMetinUygula(yeni));
    int bitti = 0;
    ASSERT_TRUE(Arka.ArkaPlanYukle([&] { ++bitti; }));
    // A second load is refused while the first runs, and its callback never fires.
    EXPECT_FALSE(Arka.ArkaPlanYukle([&] { ++bitti; })); // one at a time
    // Until it is placed, the pages made are the old script's.
    Arka.DoBelgeDegisti();
    // Until placed, headings and pictures are still the red script's.
    EXPECT_EQ(Arka.Basliklar(), eskiBasliklar);
    EXPECT_GT(RenkSay(Arka.Resimler()[2], qRgb(255, 0, 0)), 0);

    ASSERT_TRUE(Arka.YuklemeBekle());
    // The completion callback runs exactly once.
    EXPECT_EQ(bitti, 1);
    EXPECT_FALSE(Arka.Yukleniyor());
    const int anaCizim = Arka.AnaIpliktekiCizimler();
    Arka.DoBelgeDegisti();
    // Placing the loaded layout draws nothing on the main thread; page 2 arrives painted from the
    // loader, in blue.
    EXPECT_EQ(Arka.AnaIpliktekiCizimler(), anaCizim);
    EXPECT_EQ(RenkSay(Arka.Resimler()[2], qRgb(255, 0, 0)), 0);
    AyniResimler({2});
    // The loaded text is already in place, so there is nothing to load.
    EXPECT_FALSE(Arka.ArkaPlanYukle([&] { ++bitti; })); // nothing new to load
}

// The loader's layout leaves a size notice on a timer of the loader's thread. A document handed over with it would
// be laid out again or freed here before the timer is registered on this thread: Qt then warns "QBasicTimer::stop:
// Failed" and the notice's memory is lost.
QStringList gUyarilar;
// The handler is a capture-less lambda so it converts to a function pointer, which is why it
// writes to the file-level gUyarilar.
TEST_F(ArkaPlanCizimTest, YuklenenBelgeZamanlayiciTasimaz)
{
    IkisineYukle(OnPlanliSenaryo(QStringLiteral("#ff0000")));
    QString uzun;
    // 20000 paragraphs make the loader lay out a long script.
    for (int i = 0; i < 20000; ++i)
        uzun += QStringLiteral("<p>Paragraph %1 of a long script.</p>").arg(i);
    ASSERT_TRUE(Arka.BelgeMetinUygula(uzun));
    gUyarilar.clear();
    const QtMessageHandler onceki =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { gUyarilar << m; });
    ASSERT_TRUE(Arka.ArkaPlanYukle([] {}));
    const bool yerlesti = Arka.YuklemeBekle(); // placed without a turn of the event loop
    Arka.CerceveHazirla(kGenislik / 2);        // and laid out again at once
    // Restored before the asserts, since a failing ASSERT returns at once and would leave the
    // handler installed.
    qInstallMessageHandler(onceki);
    ASSERT_TRUE(yerlesti);
    EXPECT_TRUE(gUyarilar.filter(QStringLiteral("QBasicTimer")).isEmpty()) << gUyarilar.join(u'\n').toStdString();
}

TEST_F(ArkaPlanCizimTest, YukariGiderkenUstSayfaHazirBekler)
{
    IkisineYukle(OnPlanliSenaryo(QStringLiteral("#00ff00")));
    bool degisti = false;
    Arka.SetGorunenAlan(9000, 10080, degisti);
    ASSERT_TRUE(Arka.CizimBekle());
    Arka.AktifOlmayanResimleriSil();
    ASSERT_EQ(ResimliSayfalar(Arka), Aralik(1, 3));
    // Moving up inside page 1: the page above is made ahead but not placed.
    Arka.SetGorunenAlan(8900, 9980, degisti);
    ASSERT_TRUE(Arka.CizimBekle());
    EXPECT_EQ(ResimliSayfalar(Arka), Aralik(1, 3));
    const int anaCizim = Arka.AnaIpliktekiCizimler();
    // Its top edge enters page 0: the picture is there without the main thread making it.
    Arka.SetGorunenAlan(8000, 9080, degisti);
    EXPECT_FALSE(Arka.Resimler()[0].isNull());
    EXPECT_EQ(Arka.AnaIpliktekiCizimler(), anaCizim);
    AyniResimler({0});
}

TEST_F(ArkaPlanCizimTest, IsciYetismeyenAtlamalardaBellekSinirli)
{
    IkisineYukle(OnPlanliSenaryo(QStringLiteral("#00ff00")));
    // Jumps with no event loop to place the worker's results in between; the pause lets the worker finish
    // what it was asked, so its results would pile up if nothing took them.
    int enFazla = 0;
    bool degisti = false;
    // Steps of 700 px, shorter than the 1080 px window, so each window overlaps the one before.
    for (double y = 0; y < Arka.BelgeYukseklik(); y += 700) {
        Arka.SetGorunenAlan(y, y + 1080, degisti);
        if (degisti) {
            Arka.AktifOlmayanResimleriSil();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        // Measured at every step, so the bound catches any momentary pile-up of worker results.
        enFazla = std::max(enFazla, Arka.TamponSayisi());
    }
    EXPECT_LE(enFazla, 6);
    ASSERT_TRUE(Arka.CizimBekle());
    Arka.AktifOlmayanResimleriSil();
    EXPECT_EQ(ResimliSayfalar(Arka), Aralik(Arka.AktifSayfaBas(), Arka.AktifSayfaSon()));
    // After all drawing has finished and unused pictures are dropped, at most five buffers remain.
    EXPECT_LE(Arka.TamponSayisi(), 5);
}

} // namespace
