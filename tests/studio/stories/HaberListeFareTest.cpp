// The story list in the main window on the test display, double-clicked with the real pointer.
#include <shared/document/BelgeGeometri.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/MetinEditorAdaptor.h>
#include <studio/akis/Akis.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/stories/HaberListe.h>
#include <tests/studio/StudioTestOrtam.h>
#include <tests/studio/XFare.h>

#include <QGuiApplication>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Runs only on a real X display, because the double-click goes through the system pointer rather
// than synthesized Qt events.
class HaberListeFareTest : public StudioTest {
protected:
    void SetUp() override
    {
        StudioTest::SetUp();
        const QByteArray ekran = qgetenv("LUMASCRIP_TEST_DISPLAY");
        if (ekran.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "LUMASCRIP_TEST_DISPLAY is not set";
        Fare = std::make_unique<TXFare>(ekran);
        ASSERT_TRUE(Fare->Hazir());
        EkranOlustur();
        Ekran->move(0, 0);
        Ekran->resize(1400, 900);
        Ekran->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Ekran.get()));
        // Heading positions and scroll values only mean something once the editor viewport has its
        // real height.
        ASSERT_TRUE(DonguyleBekle([&] { return Ekran->Editor->viewport()->height() > 200; }));
    }

    std::unique_ptr<TXFare> Fare;
};

TEST_F(HaberListeFareTest, CiftTiklamaEditoruBasligaGoturur)
{
    TAnaEkran& e = *Ekran;
    QString html;
    for (int i = 1; i <= 12; ++i) {
        // Heading ids are zero-padded, story01 to story12, while the visible titles are not.
        html += QStringLiteral("<h1 id=\"story%1\">Story %2</h1>").arg(i, 2, 10, QLatin1Char('0')).arg(i);
        for (int p = 1; p <= 6; ++p)
            html +=
                QStringLiteral("<p>Story %1, paragraph %2: the reader reads this line aloud on air.</p>").arg(i).arg(p);
    }
    e.EditorHtmlAyarla(html);
    e.HaberListeGuncelle(-1);
    e.MenuEditorEngineTakip->setCheckable(true);
    // Following is switched on so the test can check that the double-click turns it off.
    e.MenuEditorEngineTakip->setChecked(true);
    QTableWidget* liste = e.HaberListe;
    ASSERT_GE(liste->rowCount(), 5);
    TMetinEditorAdaptor& belge = e.EditorAdaptor();
    const auto basliklar = EditorIcerik::BasliklariGetir(belge);
    // If the cursor already sat on the fifth heading, the wait below would pass without any click.
    ASSERT_NE(belge.Imlec().position(), basliklar.at(4).Konum);

    const QPoint yer = liste->visualItemRect(liste->item(4, 1)).center();
    // mapToGlobal gives screen coordinates, which the real pointer needs.
    Fare->CiftTikla(liste->viewport()->mapToGlobal(yer));
    ASSERT_TRUE(DonguyleBekle([&] { return belge.Imlec().position() == basliklar.at(4).Konum; }))
        << "the double-click did not take the editor to the story";
    // The scroll value must equal the heading's rounded top, so the story starts at the top edge
    // of the viewport.
    EXPECT_EQ(e.Editor->verticalScrollBar()->value(),
              int(std::lround(BelgeGeometri::DugumUst(belge.Belge(), basliklar.at(4)))));
    EXPECT_FALSE(e.MenuEditorEngineTakip->isChecked());
    EXPECT_TRUE(e.HaberListeYonetim().EditorAkis().HaberGetir(4)->NesneGorunuyor);
}

} // namespace
