// The rundown picker of the settings dialog on the test display, against the loopback iNews server, its tree
// double-clicked with the real pointer.
#include <studio/AnaEkran.h>
#include <studio/forms/AyarAkisSec.h>
#include <studio/forms/AyarEkran.h>
#include <studio/forms/FtpIlerleme.h>
#include <tests/studio/StudioTestOrtam.h>
#include <tests/studio/XFare.h>
#include <tests/studio/inews/INewsSunucu.h>

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using studio::TAyarAkisSec;
using studio::TAyarEkran;

// Needs an X display named in LUMASCRIP_TEST_DISPLAY. Each test drives the real pointer through
// Fare and talks to a loopback iNews server whose ftp/ tree is laid out in SetUp.
class AyarAkisSecFareTest : public StudioTest {
protected:
    void SetUp() override
    {
        StudioTest::SetUp();
        const QByteArray ekran = qgetenv("LUMASCRIP_TEST_DISPLAY");
        // The test is skipped rather than failed unless the variable is set and the platform is
        // xcb, since the pointer clicks land on real screen coordinates.
        if (ekran.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "LUMASCRIP_TEST_DISPLAY is not set";
        Fare = std::make_unique<TXFare>(ekran);
        ASSERT_TRUE(Fare->Hazir());
        // The server is rooted at the test environment's folder, and the tree made below it under
        // ftp/ is what it lists.
        Sunucu = std::make_unique<TINewsSunucu>(Ortam.Kok(), false);
        const QString ftp = Ortam.Kok() + QStringLiteral("ftp/");
        for (const char* d : {".NEWS/.RUNDOWN", ".NEWS/.LATE", ".SPORT/.RUNDOWN"})
            QDir().mkpath(ftp + QLatin1String(d));
        // The root's listing names only .NEWS and .SPORT, and .NEWS gets a listing of its own two
        // queues. So the first level has two folders, and .NEWS has two children once fetched.
        DosyaYaz(ftp + QStringLiteral("liste.txt"), "drwxr-xr-x 1 inews inews 0 2026-12-16 10:15:02 .NEWS\n"
                                                    "drwxr-xr-x 1 inews inews 0 2026-12-16 10:15:02 .SPORT\n");
        DosyaYaz(ftp + QStringLiteral(".NEWS/liste.txt"), "drwxr-xr-x 1 inews inews 0 2026-12-16 10:15:02 .RUNDOWN\n"
                                                          "drwxr-xr-x 1 inews inews 0 2026-12-16 10:15:02 .LATE\n");
    }
    // Counts the LIST commands the server has received so far. Tests compare it before and after a
    // step to prove how many listings that step asked for.
    int ListeAdet() const { return int(Sunucu->Komutlar().filter(QRegularExpression(QStringLiteral("^LIST"))).size()); }

    std::unique_ptr<TXFare> Fare;
    std::unique_ptr<TINewsSunucu> Sunucu;
};

// The first double-click on a folder fetches its level and opens it; later ones fold and unfold it without asking
// the server, once each.
TEST_F(AyarAkisSecFareTest, CiftTiklamaKlasoruBirKezAlirSonraKatlar)
{
    EkranOlustur();
    Ekran->AyarEkranAc(TAyarEkran::sfFtp);
    auto* d = dynamic_cast<TAyarEkran*>(Ekran->AcikDiyalog());
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    d->INewsAdres->setText(QStringLiteral("127.0.0.1"));
    d->INewsPort->setValue(Sunucu->Port());
    d->INewsKullanici->setText(TINewsSunucu::kKullanici);
    d->INewsParola->setText(TINewsSunucu::kParola);
    d->INewsDizin->setText(QStringLiteral("/"));
    auto* bul = d->findChild<QToolButton*>(QStringLiteral("INewsDizinBul"));
    // The find button is pressed with the real pointer at its centre, mapped to screen
    // coordinates.
    Fare->Tikla(bul->mapToGlobal(bul->rect().center()));
    ASSERT_TRUE(DonguyleBekle([&] { return d->AcikSecici() != nullptr; }));
    auto* secici = dynamic_cast<TAyarAkisSec*>(d->AcikSecici());
    ASSERT_NE(secici, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(secici));
    // Waits up to 60 seconds for the worker to finish and the root to hold the two folders of the
    // root listing.
    ASSERT_TRUE(
        DonguyleBekle([&] { return !secici->Ilerleme->Calisiyor() && secici->AgacKokOge->childCount() == 2; }, 60000));
    QTreeWidgetItem* news = secici->AgacKokOge->child(0);
    ASSERT_EQ(news->text(0), QStringLiteral(".NEWS"));
    // Baseline of LIST commands taken after the first level, so later counts measure only the
    // double-clicks.
    const int listeler = ListeAdet();
    const auto ciftTikla = [&] {
        // visualItemRect is in viewport coordinates, hence the viewport's mapToGlobal rather than
        // the tree's.
        const QPoint yer = secici->Agac->visualItemRect(news).center();
        Fare->CiftTikla(secici->Agac->viewport()->mapToGlobal(yer));
    };

    ciftTikla();
    // The first double-click must both fill .NEWS with its two queues and open it.
    ASSERT_TRUE(DonguyleBekle([&] { return !secici->Ilerleme->Calisiyor() && news->childCount() == 2; }, 60000));
    ASSERT_TRUE(DonguyleBekle([&] { return news->isExpanded(); })) << "the fetched folder is not open";
    // Exactly one more LIST, the fetch of .NEWS.
    EXPECT_EQ(ListeAdet(), listeler + 1);
    // Two more double-clicks: the first folds the open folder (false), the second opens it again
    // (true).
    for (const bool acik : {false, true}) {
        ciftTikla();
        ASSERT_TRUE(DonguyleBekle([&] { return news->isExpanded() == acik; })) << "open: " << acik;
    }
    // Still one more than the baseline, so folding and unfolding sent no listing.
    EXPECT_EQ(ListeAdet(), listeler + 1);
    secici->close();
}

} // namespace
