#include "QStringYaz.h"

#include <shared/document/BelgeGeometri.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/EditorStil.h>
#include <shared/document/HaberIslem.h>
#include <shared/document/MetinEditorAdaptor.h>

#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

TEST(MetinEditorAdaptorTest, BantBoyanirKaydirmaCanlanir)
{
    QTextEdit edit;
    edit.resize(800, 600);
    TMetinEditorAdaptor a(edit);
    TEditorStilParametre p;
    p.FontBoyut = 40;
    EditorStil::EditorStilUygula(a, EditorStil::EditorStilMetniOlustur(p));
    QString html = QStringLiteral("<h1 id=\"aaaa1111\">Baslik</h1>");
    for (int i = 0; i < 60; ++i)
        html += QStringLiteral("<p>satir %1</p>").arg(i);
    EditorIcerik::EditorHtmlAyarla(a, html);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    ASSERT_GT(edit.verticalScrollBar()->maximum(), 400);

    const QImage resim = edit.viewport()->grab().toImage();
    const double ust = BelgeGeometri::ElemanKonum(edit.document(), QStringLiteral("aaaa1111"));
    EXPECT_EQ(resim.pixelColor(400, int(ust) + 3), QColor(Qt::white)); // band over the padding
    EXPECT_EQ(resim.pixelColor(400, int(ust) - 3), QColor(Qt::black));

    EditorIcerik::DikeyKaydirmaAnimasyon(a, 300, 0.05);
    EXPECT_TRUE(QTest::qWaitFor([&] { return EditorIcerik::DikeyKaydirmaGetir(a) == 300; }, 5000));
    EditorIcerik::DikeyKaydirmaAnimasyon(a, 100, 0.05); // the same animation again, from where it is
    EXPECT_TRUE(QTest::qWaitFor([&] { return EditorIcerik::DikeyKaydirmaGetir(a) == 100; }, 5000));
    EditorIcerik::DikeyKaydirmaAyarla(a, 20);
    EXPECT_EQ(EditorIcerik::DikeyKaydirmaGetir(a), 20);

    // Typing through the widget stays inside the heading's element.
    QTextCursor c(edit.document());
    c.setPosition(3);
    edit.setTextCursor(c);
    QTest::keyClicks(edit.viewport(), QStringLiteral("XY"));
    EXPECT_TRUE(EditorIcerik::EditorHtmlGetir(a).contains(QLatin1String("<h1 id=\"aaaa1111\">BasXYlik</h1>")));
    EditorIcerik::PrompterImlecEkle(a);
    EXPECT_TRUE(
        HaberIslem::BelgeHtmlGetir(a).contains(QLatin1String("<h1 id=\"aaaa1111\">BasXY<promptercursor/>lik</h1>")));
}

} // namespace
