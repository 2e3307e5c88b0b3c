/*
 * Drives the story edit dialog with real key and mouse events and checks what reaches its
 * completion callback. A small holder opens the dialog, keeps a guarded pointer to it and records
 * any value the callback passes back. Each test can then wait for the dialog to go away and see
 * whether a value arrived. The tests cover the prefilled fields, the length limits of the two text
 * fields, closing by Escape or the cancel button without a result, and the label buddies and
 * accessible names.
 */
#include <shared/forms/ErisimAd.h>
#include <studio/forms/HaberDuzenleEkran.h>

#include <tests/support/Bekle.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Holds one open dialog for a test; Sonuc stays empty unless the dialog reports a value.
struct TAcik {
    std::optional<THaberDuzenleDeger> Sonuc;
    // QPointer turns null once the dialog is deleted, which is how the tests know it has closed.
    QPointer<THaberDuzenleEkran> Ekran;

    explicit TAcik(const THaberDuzenleDeger& haber)
    {
        // The callback captures this, so the holder has to outlive the dialog; each test keeps it
        // on its own stack until the test ends.
        Ekran = HaberDuzenleEkranAc(nullptr, haber, [this](const THaberDuzenleDeger& d) { Sonuc = d; });
        EXPECT_TRUE(DonguyleBekle([&] { return Ekran && Ekran->isVisible(); }));
    }
};

TEST(HaberDuzenleEkranTest, DegerlerGelirTamamlaGider)
{
    TAcik acik({QStringLiteral("Açılış haberi"), QStringLiteral("A12"), true});
    THaberDuzenleEkran* e = acik.Ekran;
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Edit Story"));
    EXPECT_EQ(e->HaberBaslik->text(), QStringLiteral("Açılış haberi"));
    EXPECT_EQ(e->HaberSayfa->text(), QStringLiteral("A12"));
    EXPECT_TRUE(e->HaberGizli->isChecked());

    e->HaberBaslik->clear();
    // keyClicks and then insert at the cursor give "  Yeni başlık ", with its outer blanks kept,
    // so the test can show the value is not trimmed.
    QTest::keyClicks(e->HaberBaslik, QStringLiteral("  Yeni "));
    e->HaberBaslik->insert(QStringLiteral("başlık "));
    e->HaberSayfa->clear();
    // A click at x=6 and half the height lands on the box itself and toggles the check box from
    // checked to unchecked.
    QTest::mouseClick(e->HaberGizli, Qt::LeftButton, {}, QPoint(6, e->HaberGizli->height() / 2));
    QTest::keyClick(e->HaberSayfa, Qt::Key_Return); // the default button
    ASSERT_TRUE(DonguyleBekle([&] { return acik.Ekran.isNull(); }));
    ASSERT_TRUE(acik.Sonuc.has_value());
    EXPECT_EQ(acik.Sonuc->Baslik, QStringLiteral("  Yeni başlık ")) << "taken as typed";
    EXPECT_EQ(acik.Sonuc->Sayfa, QString()) << "an empty page label is accepted";
    EXPECT_FALSE(acik.Sonuc->Gizli);
}

TEST(HaberDuzenleEkranTest, UzunlukSinirlari)
{
    // Starts from empty fields, so every typed key counts toward the limit.
    TAcik acik({QString(), QString(), false});
    THaberDuzenleEkran* e = acik.Ekran;
    QTest::keyClicks(e->HaberBaslik, QString(101, QLatin1Char('x')));
    EXPECT_EQ(e->HaberBaslik->text().size(), 100) << "the 101st character is refused";
    // Eleven digits are typed into the page field and only the first ten stay.
    QTest::keyClicks(e->HaberSayfa, QStringLiteral("12345678901"));
    EXPECT_EQ(e->HaberSayfa->text(), QStringLiteral("1234567890"));
    e->close();
}

TEST(HaberDuzenleEkranTest, EscapeDegistirmedenKapatir)
{
    TAcik acik({QStringLiteral("Başlık"), QStringLiteral("3"), false});
    QTest::keyClicks(acik.Ekran->HaberBaslik, QStringLiteral(" yeni"));
    // The title was edited first, so a callback value would show; Escape must close without one.
    QTest::keyClick(acik.Ekran->HaberBaslik, Qt::Key_Escape);
    ASSERT_TRUE(DonguyleBekle([&] { return acik.Ekran.isNull(); }));
    EXPECT_FALSE(acik.Sonuc.has_value());
}

TEST(HaberDuzenleEkranTest, VazgecDegistirmedenKapatir)
{
    TAcik acik({QStringLiteral("Başlık"), QStringLiteral("3"), false});
    // setText changes the field without typing, and cancelling must still discard it.
    acik.Ekran->HaberSayfa->setText(QStringLiteral("9"));
    QTest::mouseClick(acik.Ekran->KomutVazgec, Qt::LeftButton);
    ASSERT_TRUE(DonguyleBekle([&] { return acik.Ekran.isNull(); }));
    EXPECT_FALSE(acik.Sonuc.has_value());
}

TEST(HaberDuzenleEkranTest, EtiketlerAlanlarinArkadasi)
{
    // Built directly and never shown, since only its children and names are read.
    THaberDuzenleEkran e;
    QStringList adlar;
    // Collects the object names of each label's buddy; sorting makes the comparison independent of
    // child order.
    for (const QLabel* etiket : e.findChildren<QLabel*>()) {
        if (etiket->buddy())
            adlar << etiket->buddy()->objectName();
    }
    adlar.sort();
    EXPECT_EQ(adlar, (QStringList{QStringLiteral("HaberBaslik"), QStringLiteral("HaberSayfa")}));
    EXPECT_EQ(ErisimAdi(e.HaberBaslik), QStringLiteral("Header"));
    EXPECT_EQ(ErisimAdi(e.HaberSayfa), QStringLiteral("Page"));
    EXPECT_EQ(ErisimAdi(e.HaberGizli), QStringLiteral("Disabled"));
    EXPECT_EQ(ErisimAdi(e.KomutTamam), QStringLiteral("OK"));
    EXPECT_EQ(ErisimAdi(e.KomutVazgec), QStringLiteral("Cancel"));
}

} // namespace
