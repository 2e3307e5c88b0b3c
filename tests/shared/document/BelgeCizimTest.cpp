/*
 * Renders documents through TBellekEditor and BelgeGeometri, then checks pixels and positions. Ciz
 * applies a black page with white 60px text, loads the HTML, sets the width to 1920 and paints the
 * whole height into an image. Tests count pixels by colour to see how the engine and editor sheets
 * show a disabled story, the heading band and a bookmark flag. They also compare positions from
 * ElemanKonum, BaslikKonumlari and ImlecKonum, which report -1 when there is nothing to find. The
 * last test checks that a very tall unpaged document is laid out whole.
 */
#include "QStringYaz.h"

#include <shared/document/BelgeGeometri.h>
#include <shared/document/BellekEditor.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/EditorStil.h>
#include <shared/document/HaberIslem.h>

#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Three stories, the middle one disabled and coloured green. %1 is filled with the cursor element
// or with nothing, so two renders differ only by the cursor.
const char kBelge[] = "<h1 id=\"aaaa1111\">Bir</h1><p>acik metin</p>"
                      "<h1 id=\"bbbb2222\" disabled=\"\">Iki</h1>"
                      "<p disabled=\"\"><span style=\"color:#00FF00\">GIZLI GIZLI GIZLI</span></p>"
                      "<h1 id=\"cccc3333\">Uc</h1><p>son %1satir</p>";

QString Sayfa(bool engine)
{
    TEditorStilParametre p;
    // Black page and white text, so green pixels can only come from the disabled paragraph.
    p.SayfaZemin = 0xFF000000;
    p.SayfaYazi = 0xFFFFFFFF;
    p.FontBoyut = 60;
    p.Engine = engine;
    return EditorStil::EditorStilMetniOlustur(p);
}

QImage Ciz(TBellekEditor& e, const QString& html, bool engine)
{
    EditorStil::EditorStilUygula(e, Sayfa(engine));
    EditorIcerik::EditorHtmlAyarla(e, html);
    BelgeGeometri::GenislikAyarla(e.Belge(), 1920);
    const double h = BelgeGeometri::Yukseklik(e.Belge());
    // The height is rounded up so that a last partial row still fits in the image.
    QImage resim(1920, int(std::ceil(h)), QImage::Format_RGB32);
    QPainter ressam(&resim);
    BelgeGeometri::Ciz(ressam, e.Belge(), QRectF(0, 0, 1920, h));
    return resim;
}

// Counts near-pure green pixels: red and blue below 40, and green within [yesilMin, yesilMax],
// inclusive.
int Say(const QImage& r, int yesilMin, int yesilMax)
{
    int n = 0;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            const QColor c = r.pixelColor(x, y);
            n += c.red() < 40 && c.blue() < 40 && c.green() >= yesilMin && c.green() <= yesilMax;
        }
    return n;
}

TEST(BelgeCizimTest, EngineGizliHaberiVeImleciGostermez)
{
    TBellekEditor e;
    const QImage imlecli = Ciz(e, QString::fromUtf8(kBelge).arg(QStringLiteral("<promptercursor/>")), true);
    // Under the engine sheet no pixel reaches green 60, so the disabled story is not painted at
    // all.
    EXPECT_EQ(Say(imlecli, 60, 255), 0);
    const auto basliklar = BelgeGeometri::BaslikKonumlari(e.Belge());
    ASSERT_EQ(basliklar.size(), 3u);
    EXPECT_LT(basliklar[0].Konum, basliklar[2].Konum);
    EXPECT_EQ(basliklar[1].Konum, basliklar[2].Konum); // the hidden story takes no room
    EXPECT_EQ(basliklar[2].Kod, QStringLiteral("cccc3333"));
    const double imlec = BelgeGeometri::ImlecKonum(e.Belge());
    // The cursor element comes after the last heading, so its position is lower.
    EXPECT_GT(imlec, basliklar[2].Konum);

    TBellekEditor e2;
    const QImage imlecsiz = Ciz(e2, QString::fromUtf8(kBelge).arg(QString()), true);
    EXPECT_TRUE(imlecli == imlecsiz); // the cursor element paints nothing and takes no room
    // Without the cursor element, ImlecKonum reports -1.
    EXPECT_EQ(BelgeGeometri::ImlecKonum(e2.Belge()), -1);
}

TEST(BelgeCizimTest, EditorGizliHaberiSolukGosterir)
{
    TBellekEditor e;
    const QImage r = Ciz(e, QString::fromUtf8(kBelge).arg(QString()), false);
    EXPECT_GT(Say(r, 140, 200), 100); // green at two thirds over black
    // No pixel reaches full green, so the disabled text is never painted in its own colour.
    EXPECT_EQ(Say(r, 230, 255), 0);
    const auto basliklar = BelgeGeometri::BaslikKonumlari(e.Belge());
    ASSERT_EQ(basliklar.size(), 3u);
    // In the editor the disabled story still takes room, so the second and third headings sit at
    // different heights.
    EXPECT_LT(basliklar[1].Konum, basliklar[2].Konum);
}

TEST(BelgeCizimTest, BaslikBandiDolguylaBoyanir)
{
    TBellekEditor e;
    const QImage r = Ciz(e, QStringLiteral("<p>once</p><h1 id=\"aaaa1111\">Bant</h1><p>sonra</p>"), false);
    const double ust = BelgeGeometri::ElemanKonum(e.Belge(), QStringLiteral("aaaa1111"));
    ASSERT_GT(ust, 0);
    const int y = int(std::ceil(ust)) + 2; // inside the top padding, above the letters
    // The band is white at mid-width and at x=12, just inside the body margin.
    EXPECT_EQ(r.pixelColor(960, y), QColor(Qt::white));
    EXPECT_EQ(r.pixelColor(12, y), QColor(Qt::white));
    EXPECT_EQ(r.pixelColor(4, y), QColor(Qt::black)); // the body margin stays page-coloured
    // Two pixels above the band's top the page is black again.
    EXPECT_EQ(r.pixelColor(960, int(ust) - 2), QColor(Qt::black));
    // liste[1] is the h1 in document order, and its rectangle gives the bottom edge of the band.
    const auto liste = BelgeDugum::Tumu(e.Belge());
    const QRectF bant = BelgeGeometri::DugumDikdortgen(e.Belge(), liste[1]);
    EXPECT_EQ(liste[1].Etiket, QStringLiteral("h1"));
    EXPECT_EQ(r.pixelColor(960, int(bant.bottom()) - 2), QColor(Qt::white));
    EXPECT_EQ(r.pixelColor(960, int(bant.bottom()) + 2), QColor(Qt::black));
    EXPECT_GT(bant.height(), 60 + 40 - 1); // letters and both paddings
    // An id that is not in the document gives -1.
    EXPECT_EQ(BelgeGeometri::ElemanKonum(e.Belge(), QStringLiteral("yok")), -1);
}

} // namespace

namespace {

// The bookmark's flag paints more than ten strongly red pixels but adds no text. Written out, it
// is still an empty bookmark element.
TEST(BelgeCizimTest, YerImiBayragiBoyanirYazilmaz)
{
    TBellekEditor e;
    const QString html = QStringLiteral("<p>a<bookmark></bookmark></p>");
    const QImage r = Ciz(e, html, false);
    int kirmizi = 0;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            const QColor c = r.pixelColor(x, y);
            kirmizi += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    EXPECT_GT(kirmizi, 10);
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(e), QStringLiteral("<body><p>a<bookmark/></p></body>"));
}

} // namespace

namespace {

// With a duplicated id, the first element in document order is the one found. An inline element
// reports the top of the line it starts on.
TEST(BelgeCizimTest, KimlikleKonumBelgeSirasinda)
{
    TBellekEditor e;
    Ciz(e,
        QStringLiteral("<div id=\"kap1\"><p>a</p><p>b</p></div><p id=\"ayni\">x <span id=\"sp1\">y<br>z "
                       "<b id=\"b1\">w</b></span></p><h1 id=\"ayni\">H</h1>"),
        false);
    QTextDocument* d = e.Belge();
    const double kap = BelgeGeometri::ElemanKonum(d, QStringLiteral("kap1"));
    const double p = BelgeGeometri::ElemanKonum(d, QStringLiteral("ayni")); // the paragraph comes first
    const double sp = BelgeGeometri::ElemanKonum(d, QStringLiteral("sp1"));
    const double b = BelgeGeometri::ElemanKonum(d, QStringLiteral("b1"));
    EXPECT_GE(kap, 0);
    EXPECT_LT(kap, p);
    EXPECT_EQ(sp, p); // the span starts on the paragraph's first line
    EXPECT_GT(b, sp); // after the line break
    EXPECT_EQ(BelgeGeometri::ElemanKonum(d, QStringLiteral("AYNI")), -1); // exact match only
    const auto basliklar = BelgeGeometri::BaslikKonumlari(d);
    ASSERT_EQ(basliklar.size(), 1u);
    // The single h1 lies below the paragraph's second line, after the br.
    EXPECT_GT(basliklar[0].Konum, b);
}

} // namespace

namespace {

TEST(BelgeCizimTest, GorunmeyenSatirIciYerKaplamaz)
{
    TBellekEditor e1, e2;
    // Hidden text, the cursor and an empty anchor between two paragraphs add no height under the
    // engine sheet. All three are still written out, in their original order.
    Ciz(e1, QStringLiteral("<p>a</p><hidden>x</hidden><promptercursor/><a name=\"c\"></a><p id=\"pb\">b</p>"), true);
    Ciz(e2, QStringLiteral("<p>a</p><p id=\"pb\">b</p>"), true);
    EXPECT_EQ(BelgeGeometri::ElemanKonum(e1.Belge(), QStringLiteral("pb")),
              BelgeGeometri::ElemanKonum(e2.Belge(), QStringLiteral("pb")));
    // The cursor reports the top of the paragraph that follows it.
    EXPECT_EQ(BelgeGeometri::ImlecKonum(e1.Belge()), BelgeGeometri::ElemanKonum(e1.Belge(), QStringLiteral("pb")));
    EXPECT_EQ(
        EditorIcerik::EditorHtmlGetir(e1).count(QLatin1String("<hidden>x</hidden><promptercursor/><a name=\"c\"></a>")),
        1);
}

} // namespace

namespace {

// A script taller than the height Qt pages an unpaged document at (8 388 607 px) is laid out whole: at prompter
// sizes a long bulletin is that tall, and such a layout never ended.
TEST(BelgeGeometriTest, SayfaSinirindanUzunBetikYerlesir)
{
    QTextDocument belge;
    BelgeGeometri::GenislikAyarla(&belge, 1000);
    QString html = QStringLiteral("<body style=\"font-size: 1000px\">");
    for (int i = 0; i < 9000; ++i)
        html += QStringLiteral("<p>x</p>");
    // setHtml is used directly, with a 1000px body, so that 9000 paragraphs go past the page
    // limit.
    belge.setHtml(html);
    // At about 1000px per line, 9000 lines come to roughly 9e6 px. A height above 8.5e6 therefore
    // shows the layout went past the 8 388 607 px limit.
    EXPECT_GT(BelgeGeometri::Yukseklik(&belge), 8.5e6);
    // The width set before loading is still in place after setHtml.
    EXPECT_EQ(belge.pageSize().width(), 1000);
}

} // namespace
