/*
 * Tests the form helpers one behaviour at a time: grey conversion, the wait-cursor override,
 * copying image rows into a byte buffer, grabbing and converting widget images, table row removal,
 * combo and list lookup, and the start-up working-directory rule. Most groups are parameterised
 * tables, where each case names itself through its ad field. The widget tests build real Qt
 * widgets, so they need the application object the test runner provides. The last test changes the
 * process working directory and puts it back before any assertion can end it early.
 */
#include <shared/core/Hata.h>
#include <shared/forms/FormYardimci.h>
#include <shared/forms/ListeYardimci.h>
#include <tests/support/GeciciOrtam.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QHostAddress>
#include <QTableWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// ---- Grey value ----

struct TGriDurum {
    const char* ad;
    quint32 renk;
    quint32 gri;
};
// The figures in the comments are 0.3, 0.59 and 0.11 of 255; 76.5 ending as 76 shows a half is not
// rounded up. The top byte of each result is 0 whatever the input alpha.
const TGriDurum kGriDurumlar[] = {
    {"Beyaz", 0xFFFFFFFF, 0x00FFFFFF}, {"KirmiziCifteYuvarlar", 0xFFFF0000, 0x004C4C4C}, // 76.5 -> 76
    {"Yesil", 0x0000FF00, 0x00969696},                                                   // 150.45 -> 150
    {"Mavi", 0x000000FF, 0x001C1C1C},                                                    // 28.05 -> 28
    {"Siyah", 0xFF000000, 0x00000000},
};
class GriTonGetirTest : public ::testing::TestWithParam<TGriDurum> {};
TEST_P(GriTonGetirTest, Deger)
{
    EXPECT_EQ(GriTonGetir(GetParam().renk), GetParam().gri);
}
INSTANTIATE_TEST_SUITE_P(, GriTonGetirTest, ::testing::ValuesIn(kGriDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// ---- Cursor override ----

TEST(ImlecAyarla, KumSaatiKontrolunImleciniEzer)
{
    // The widget's own cursor must show again once the override ends.
    QWidget w;
    w.setCursor(Qt::PointingHandCursor);
    ImlecAyarla(kImlecKumSaati);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(ImlecGetir(), kImlecKumSaati);
    // A second long operation shares the one value; its end ends both.
    ImlecAyarla(kImlecKumSaati);
    // One call with the default value removes the override even after two sets, so the sets do not
    // stack.
    ImlecAyarla(kImlecVarsayilan);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(w.cursor().shape(), Qt::PointingHandCursor);
    ImlecAyarla(kImlecVarsayilan); // nothing left to end
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// ---- Pixels ----

QImage Satirli(int gen, int yuk)
{
    // Red holds x and green holds y, so every copied byte shows which source row it came from.
    QImage r(gen, yuk, QImage::Format_ARGB32);
    for (int y = 0; y < yuk; ++y)
        for (int x = 0; x < gen; ++x)
            r.setPixel(x, y, qRgba(x, y, 7, 255));
    return r;
}

struct TPikselDurum {
    const char* ad;
    bool ters;
    // satirBayt 0 means the image's own 16-byte rows; 8 keeps only the first 8 bytes of each row,
    // and 24 adds 8 bytes of padding.
    int satirBayt;
};
const TPikselDurum kPikselDurumlar[] = {
    {"Duz", false, 0},
    {"Ters", true, 0},
    {"KisaSatir", false, 8},
    {"UzunSatirSifirla", true, 24},
};
class BitmapPikselKopyalaTest : public ::testing::TestWithParam<TPikselDurum> {};
TEST_P(BitmapPikselKopyalaTest, Satirlar)
{
    const QImage r = Satirli(4, 3); // 16 bytes a row
    const int satir = GetParam().satirBayt > 0 ? GetParam().satirBayt : 16;
    // The buffer is prefilled with 0xAA so any byte the copy does not write shows up.
    std::vector<uchar> hedef(size_t(satir * 3), 0xAA);
    BitmapPikselKopyala(r, hedef, GetParam().ters, GetParam().satirBayt);
    for (int y = 0; y < 3; ++y) {
        const uchar* kaynak = r.constScanLine(GetParam().ters ? 2 - y : y);
        for (int b = 0; b < satir; ++b)
            ASSERT_EQ(hedef[size_t(y * satir + b)], b < 16 ? kaynak[b] : 0) << y << "/" << b;
    }
}
INSTANTIATE_TEST_SUITE_P(, BitmapPikselKopyalaTest, ::testing::ValuesIn(kPikselDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(BitmapPikselKopyala, KucukHedefHata)
{
    // 4×4×3 needs 48 bytes, so 47 is one too few and must throw.
    std::vector<uchar> hedef(47);
    EXPECT_THROW(BitmapPikselKopyala(Satirli(4, 3), hedef, false, 0), THata);
}

TEST(KontrolGoruntuAl, IstenenBoyuttaBoyar)
{
    QWidget w;
    w.resize(50, 20);
    QPalette renk = w.palette();
    renk.setColor(QPalette::Window, QColor(10, 200, 30));
    w.setPalette(renk);
    w.setAutoFillBackground(true);
    QImage hedef;
    // The widget is scaled to the requested size; a height of 40.4 ends as 40 rows, and the far
    // corner still has the window colour.
    ASSERT_TRUE(KontrolGoruntuAl(hedef, w, 100, 40.4));
    ASSERT_EQ(hedef.size(), QSize(100, 40));
    EXPECT_EQ(QColor(hedef.pixel(99, 39)), QColor(10, 200, 30));
    // Zero width fails and leaves the target null rather than holding the previous grab.
    EXPECT_FALSE(KontrolGoruntuAl(hedef, w, 0, 10));
    EXPECT_TRUE(hedef.isNull());
}

TEST(BitmapCevir, OnceklenmisArgb)
{
    QImage r(2, 2, QImage::Format_RGB32);
    r.fill(QColor(1, 2, 3));
    const QImage c = BitmapCevir(r);
    EXPECT_EQ(c.format(), QImage::Format_ARGB32_Premultiplied);
    // An opaque pixel reads the same before and after conversion to premultiplied.
    EXPECT_EQ(c.pixel(1, 1), r.pixel(1, 1));
    EXPECT_TRUE(BitmapCevir(QImage()).isNull());
}

TEST(EkranOlcekGetir, Pozitif)
{
    EXPECT_GT(EkranOlcekGetir(), 0);
}

TEST(YerelIpGetir, IPv4)
{
    QHostAddress adres;
    ASSERT_TRUE(adres.setAddress(YerelIpGetir()));
    EXPECT_EQ(adres.protocol(), QAbstractSocket::IPv4Protocol);
}

// ---- Grids, combo boxes and lists ----

QStringList Sutun(const QTableWidget& g, int s)
{
    // A missing item reads as an empty string, so removed or blank rows still line up.
    QStringList r;
    for (int i = 0; i < g.rowCount(); ++i)
        r.append(g.item(i, s) ? g.item(i, s)->text() : QString());
    return r;
}

struct TGridDurum {
    const char* ad;
    QStringList satirlar;
    // Columns that decide emptiness; an empty list checks every column, so in TumSutunlar the
    // filled d column keeps all rows.
    TBaytDizi sutunlar;
    QStringList kalan0;
    QStringList kalan1;
};
// A row goes only when every checked column is blank, and whitespace counts as blank: in
// BosSatirCikar the " " row is removed along with its d1.
const TGridDurum kGridDurumlar[] = {
    {"BosSatirCikar", {"a", " ", "b"}, {0}, {"a", "b"}, {"d0", "d2"}},
    {"HicDoluYok", {"", "\t"}, {0}, {}, {}},
    {"TumSutunlar", {"a", " ", "b"}, {}, {"a", " ", "b"}, {"d0", "d1", "d2"}},
    {"BastakiBos", {" ", "", "c"}, {0}, {"c"}, {"d2"}},
};
class GridBosSatirlariSilTest : public ::testing::TestWithParam<TGridDurum> {};
TEST_P(GridBosSatirlariSilTest, Kalanlar)
{
    QTableWidget g(int(GetParam().satirlar.size()), 2);
    for (int i = 0; i < GetParam().satirlar.size(); ++i) {
        g.setItem(i, 0, new QTableWidgetItem(GetParam().satirlar[i]));
        g.setItem(i, 1, new QTableWidgetItem(QStringLiteral("d%1").arg(i)));
    }
    GridBosSatirlariSil(g, GetParam().sutunlar);
    EXPECT_EQ(Sutun(g, 0), GetParam().kalan0);
    EXPECT_EQ(Sutun(g, 1), GetParam().kalan1);
}
INSTANTIATE_TEST_SUITE_P(, GridBosSatirlariSilTest, ::testing::ValuesIn(kGridDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(GridSatirSil, SatirVeGecerliSatir)
{
    QTableWidget g(3, 1);
    for (int i = 0; i < 3; ++i)
        g.setItem(i, 0, new QTableWidgetItem(QString::number(i)));
    // With no current row and an out-of-range index, nothing is removed; after removing row 0,
    // current row 1 holds "2".
    g.setCurrentCell(-1, -1);
    GridSatirSil(g); // no current row: nothing
    EXPECT_EQ(g.rowCount(), 3);
    GridSatirSil(g, 3); // outside
    EXPECT_EQ(g.rowCount(), 3);
    GridSatirSil(g, 0);
    EXPECT_EQ(Sutun(g, 0), (QStringList{"1", "2"}));
    g.setCurrentCell(1, 0);
    GridSatirSil(g);
    EXPECT_EQ(Sutun(g, 0), (QStringList{"1"}));
}

TEST(MetinSec, BulunanVeBulunmayan)
{
    QComboBox k;
    k.addItems({QStringLiteral("1920x1080"), QStringLiteral("Black"), QStringLiteral("black")});
    // Matching ignores case and the first hit wins, so "BLACK" selects index 1, not 2.
    EXPECT_EQ(MetinSec(k, QStringLiteral("BLACK")), 1);
    EXPECT_EQ(SeciliMetinGetir(k), QStringLiteral("Black"));
    EXPECT_EQ(MetinSec(k, QStringLiteral("yok")), -1);
    // A failed match clears the selection instead of keeping the previous one.
    EXPECT_EQ(k.currentIndex(), -1);
    EXPECT_EQ(SeciliMetinGetir(k), QString());
    ComboOgeRenkAyarla(k, 0, 0xFFFF0000);
    EXPECT_EQ(k.itemData(0, Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
}

struct TListeDurum {
    const char* ad;
    const char* metin;
    bool icerir;
    int sira;
};
// Without icerir the whole text must match, ignoring case; with icerir a substring is enough and
// case counts, so "aat" matches only "saat" at index 2.
const TListeDurum kListeDurumlar[] = {
    {"EsitBuyukKucuk", "SAAT", false, 1},        {"EsitYok", "SAA", false, -1}, {"Icerir", "AA", true, 1},
    {"IcerirBuyukKucukDuyarli", "aat", true, 2}, {"IcerirYok", "x", true, -1},
};
class ListeIndeksBulTest : public ::testing::TestWithParam<TListeDurum> {};
TEST_P(ListeIndeksBulTest, Sira)
{
    const QStringList liste{QStringLiteral("Spot"), QStringLiteral("Saat"), QStringLiteral("Baat")};
    const QStringList buyuk{QStringLiteral("Spot"), QStringLiteral("SAAT"), QStringLiteral("saat")};
    EXPECT_EQ(ListeIndeksBul(GetParam().icerir ? buyuk : liste, QString::fromUtf8(GetParam().metin), GetParam().icerir),
              GetParam().sira);
}
INSTANTIATE_TEST_SUITE_P(, ListeIndeksBulTest, ::testing::ValuesIn(kListeDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// ---- Start rule ----

TEST_F(GeciciOrtamTest, CalismaDiziniProgramaGecer)
{
    // The working directory is saved so it can be restored after the call moves it.
    const QString eski = QDir::currentPath();
    DosyaYaz(Ortam.Yol(QStringLiteral("is/senaryo.lumascrip")), "x");
    QDir::setCurrent(Ortam.Yol(QStringLiteral("is")));
    // The relative script name is resolved against the old directory; other arguments and the
    // empty one pass through unchanged.
    const QStringList sonuc =
        CalismaDiziniAyarla({QStringLiteral("senaryo.lumascrip"), QStringLiteral("regcontour"), QString()});
    EXPECT_EQ(QDir::currentPath(), QDir(QCoreApplication::applicationDirPath()).canonicalPath());
    // Restored before the ASSERT so an early return cannot leave later tests in the wrong
    // directory.
    QDir::setCurrent(eski);
    ASSERT_EQ(sonuc.size(), 3);
    EXPECT_EQ(QDir(sonuc[0]).canonicalPath(), QDir(Ortam.Yol(QStringLiteral("is/senaryo.lumascrip"))).canonicalPath());
    EXPECT_EQ(sonuc[1], QStringLiteral("regcontour"));
    EXPECT_EQ(sonuc[2], QString());
}

} // namespace
