/*
 * Drives the settings dialog's iNews page against a loopback iNews server laid out under the test
 * folder. It covers the search for all rundown queues, the folder picker, a refused login, an
 * empty search, and cancelling slow listings. Each test opens the FTP page through Ac, which
 * points the dialog at the server, then presses a button and waits with BitmesiniBekle for the FTP
 * worker to stop. Only then does it check the memo, the questions recorded by Diyalog and the LIST
 * commands the server logged. ListeDamla on the server slows listings so that Cancel and closing
 * can be tried while a listing still runs.
 */
#include <shared/settings/Ayar.h>
#include <studio/AnaEkran.h>
#include <studio/forms/AyarAkisSec.h>
#include <studio/forms/AyarEkran.h>
#include <studio/forms/FtpIlerleme.h>
#include <tests/studio/StudioTestOrtam.h>
#include <tests/studio/inews/INewsSunucu.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using studio::TAyarAkisSec;
using studio::TAyarEkran;
using studio::TFtpIlerleme;

// The FTP work of a dialog runs on its worker: the test waits for its end, as the operator would.
bool BitmesiniBekle(TFtpIlerleme* is)
{
    // Polls Calisiyor through DonguyleBekle for up to 60000 ms and returns whether the worker
    // stopped in time.
    return DonguyleBekle([&] { return !is->Calisiyor(); }, 60000);
}

// The settings dialog against the loopback iNews server: folders with their detailed listings for the picker,
// rundown queues for the search.
class AyarEkranFtpTest : public StudioTest {
protected:
    void SetUp() override
    {
        StudioTest::SetUp();
        // Files written under ftp/ below the environment root are what this server serves.
        Sunucu = std::make_unique<TINewsSunucu>(Ortam.Kok(), false);
        const QString ftp = Ortam.Kok() + QStringLiteral("ftp/");
        // .SPORT/.DEEP/.RUNDOWN sits one level deeper than the other queues; the search's expected
        // result names only the two upper ones.
        for (const char* d : {".NEWS/.RUNDOWN", ".NEWS/.LATE", ".SPORT/.RUNDOWN", ".SPORT/.DEEP/.RUNDOWN"})
            QDir().mkpath(ftp + QLatin1String(d));
        // A plain file at the root, which the root listing also names, checks that the picker
        // leaves files out.
        DosyaYaz(ftp + QStringLiteral("notes.txt"), "not a folder");
        // The root listing mixes an ISO-dated line and a Unix line with a time for its two
        // folders, with the file between them.
        DosyaYaz(ftp + QStringLiteral("liste.txt"), "drwxr-xr-x 1 inews inews 0 2026-12-16 10:15:02 .NEWS\n"
                                                    "-rw-r--r-- 1 inews inews 12 2026-12-16 10:15:02 notes.txt\n"
                                                    "drwxr-xr-x   2 inews    inews        4096 Dec 16 10:15 .SPORT\n");
        // Only .NEWS has a listing of its own here; .SPORT gets one only where a test writes it.
        DosyaYaz(ftp + QStringLiteral(".NEWS/liste.txt"), "drwxr-xr-x 1 inews inews 0 2026-12-16 10:15:02 .RUNDOWN\n"
                                                          "drwxr-xr-x 1 inews inews 0 2026-12-16 10:15:02 .LATE\n");
    }

    // Opens the dialog on its FTP page and fills the connection fields for the loopback server:
    // plain FTP, passive mode, starting from the root folder. EXPECT is used because gtest's
    // ASSERT macros return void and cannot sit in a function returning a reference.
    TAyarEkran& Ac()
    {
        Ekran->AyarEkranAc(TAyarEkran::sfFtp);
        auto* d = dynamic_cast<TAyarEkran*>(Ekran->AcikDiyalog());
        EXPECT_NE(d, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        d->INewsAdres->setText(QStringLiteral("127.0.0.1"));
        d->INewsPort->setValue(Sunucu->Port());
        d->INewsKullanici->setText(kKullanici);
        d->INewsParola->setText(kParola);
        d->INewsFtpSecure->setChecked(false);
        d->INewsFtpPassive->setChecked(true);
        d->INewsDizin->setText(QStringLiteral("/"));
        return *d;
    }

    // Counts log entries that start with LIST. The search's NLST entries do not start with LIST,
    // so they are not counted.
    int ListeAdet() const { return int(Sunucu->Komutlar().filter(QRegularExpression(QStringLiteral("^LIST"))).size()); }

    std::unique_ptr<TINewsSunucu> Sunucu;
};

TEST_F(AyarEkranFtpTest, TumunuBulVeSeciciKuyruklariBirKezEkler)
{
    TAnaEkran& e = EkranOlustur();
    TAyarEkran& d = Ac();
    d.INewsRundownListe->setPlainText(QStringLiteral("/OLD"));

    // One Tamam is queued as the answer to the replace question, so the found queues take the
    // place of /OLD.
    Diyalog.Cevaplar.append(TDiyalogCevap::Tamam);
    d.findChild<QPushButton*>(QStringLiteral("INewsTumRundownBul"))->click();
    ASSERT_TRUE(BitmesiniBekle(d.FtpIlerleme()));
    ASSERT_FALSE(Diyalog.Sorulan.isEmpty());
    const TDiyalogSahte::TKayit soru = Diyalog.Sorulan.last();
    EXPECT_EQ(soru.Tur, TDiyalogSahte::TTur::Soru);
    EXPECT_EQ(soru.Dugmeler, TDiyalogDugme::TamamIptal);
    EXPECT_EQ(soru.Metin,
              QStringLiteral("2 rundowns found. Replace the Rundown List?\n\n/.NEWS.RUNDOWN\n/.SPORT.RUNDOWN"));
    // /OLD is gone, because the answer replaced the list rather than adding to it.
    EXPECT_EQ(d.RundownSatirlari(), (QStringList{"/.NEWS.RUNDOWN", "/.SPORT.RUNDOWN"}));

    // The picker: the first level at once, a folder's own level on its first double-click only.
    d.findChild<QToolButton*>(QStringLiteral("INewsDizinBul"))->click();
    auto* secici = dynamic_cast<TAyarAkisSec*>(d.AcikSecici());
    ASSERT_NE(secici, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(secici));
    // The picker lists the root level as soon as it opens, so its worker is awaited before the
    // tree is read.
    ASSERT_TRUE(BitmesiniBekle(secici->Ilerleme));
    QTreeWidgetItem* kok = secici->AgacKokOge;
    EXPECT_EQ(kok->text(0), QStringLiteral("/"));
    ASSERT_EQ(kok->childCount(), 2); // the file is left out
    EXPECT_EQ(kok->child(0)->text(0), QStringLiteral(".NEWS"));
    EXPECT_EQ(kok->child(1)->text(0), QStringLiteral(".SPORT"));
    EXPECT_TRUE(kok->isExpanded());
    // Baseline of LIST commands after the first level.
    const int listeler = ListeAdet();

    QTreeWidgetItem* news = kok->child(0);
    // Called directly rather than through the pointer; the first call on an unread folder lists it
    // on the worker.
    secici->AgacKokOgeDblClick(news);
    ASSERT_TRUE(BitmesiniBekle(secici->Ilerleme));
    ASSERT_EQ(news->childCount(), 2);
    // OgeYol builds the path from the root down: "/" then .NEWS then .LATE gives /.NEWS.LATE.
    EXPECT_EQ(TAyarAkisSec::OgeYol(news->child(1)), QStringLiteral("/.NEWS.LATE"));
    // One more LIST, for .NEWS.
    EXPECT_EQ(ListeAdet(), listeler + 1);
    secici->AgacKokOgeDblClick(news); // folds without asking the server
    EXPECT_FALSE(news->isExpanded());
    secici->AgacKokOgeDblClick(news);
    EXPECT_TRUE(news->isExpanded());
    EXPECT_EQ(ListeAdet(), listeler + 1);

    // A folder that has children is refused, with a message asking for the lowest level.
    secici->Agac->setCurrentItem(news);
    secici->EkleBtn->click();
    EXPECT_EQ(Diyalog.Sorulan.last().Metin, QStringLiteral("Please select from the lowest rundown level!"));
    // child(0) is .RUNDOWN, already in the memo from the search above.
    secici->Agac->setCurrentItem(news->child(0));
    secici->EkleBtn->click();
    EXPECT_EQ(Diyalog.Sorulan.last().Metin, QStringLiteral("'/.NEWS.RUNDOWN' rundown already exists!"));
    secici->Agac->setCurrentItem(news->child(1));
    // .LATE is new, so it is appended after the search's two queues.
    secici->EkleBtn->click();
    // A folder never opened has no items and is added as it is.
    secici->Agac->setCurrentItem(kok->child(1));
    secici->EkleBtn->click();
    // The memo keeps the order of adding: the search's two, then .LATE, then .SPORT.
    EXPECT_EQ(d.RundownSatirlari(), (QStringList{"/.NEWS.RUNDOWN", "/.SPORT.RUNDOWN", "/.NEWS.LATE", "/.SPORT"}));
    secici->KapatBtn->click();
    EXPECT_TRUE(DonguyleBekle([&] { return d.AcikSecici() == nullptr; }));

    d.KomutTamam->click();
    EXPECT_TRUE(DonguyleBekle([&] { return e.AcikDiyalog() == nullptr; }));
    // OK stores the memo as one string, each path followed by ';'.
    EXPECT_EQ(Ayar.INews.RundownListe, QStringLiteral("/.NEWS.RUNDOWN;/.SPORT.RUNDOWN;/.NEWS.LATE;/.SPORT;"));
    QStringList bolme;
    // The main window's rundown pane is read back item by item; it must show the same four paths.
    for (int i = 0; i < e.AkisListeInews->count(); ++i)
        bolme << e.AkisListeInews->item(i)->text();
    EXPECT_EQ(bolme, (QStringList{"/.NEWS.RUNDOWN", "/.SPORT.RUNDOWN", "/.NEWS.LATE", "/.SPORT"}));
    // No dialog appeared that the test did not queue an answer for.
    EXPECT_TRUE(Diyalog.Beklenmeyen.isEmpty());
}

TEST_F(AyarEkranFtpTest, BaglantiOlmazsaListeDegismez)
{
    EkranOlustur();
    TAyarEkran& d = Ac();
    // Only the password is wrong, so the server answers but refuses the login.
    d.INewsParola->setText(QStringLiteral("wrong"));
    d.INewsRundownListe->setPlainText(QStringLiteral("/KEEP"));
    d.findChild<QPushButton*>(QStringLiteral("INewsTumRundownBul"))->click();
    ASSERT_TRUE(BitmesiniBekle(d.FtpIlerleme()));
    ASSERT_FALSE(Diyalog.Sorulan.isEmpty());
    // The error shown is the link's own text, checked by its start only.
    EXPECT_EQ(Diyalog.Sorulan.last().Simge, TDiyalogTur::Hata); // the link's own message
    EXPECT_TRUE(
        Diyalog.Sorulan.last().Metin.startsWith(QStringLiteral("The server refused the user name or password.")))
        << Diyalog.Sorulan.last().Metin.toStdString();
    // The memo keeps /KEEP after the failed search.
    EXPECT_EQ(d.RundownSatirlari(), QStringList{QStringLiteral("/KEEP")});

    // The picker shows the root alone and adds nothing.
    d.findChild<QToolButton*>(QStringLiteral("INewsDizinBul"))->click();
    auto* secici = dynamic_cast<TAyarAkisSec*>(d.AcikSecici());
    ASSERT_NE(secici, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(secici));
    ASSERT_TRUE(BitmesiniBekle(secici->Ilerleme));
    // With the login refused, the root gets no children.
    EXPECT_EQ(secici->AgacKokOge->childCount(), 0);
    const qsizetype sorular = Diyalog.Sorulan.size();
    secici->Agac->setCurrentItem(secici->AgacKokOge);
    // Adding the bare root asks nothing and changes nothing.
    secici->EkleBtn->click();
    EXPECT_EQ(Diyalog.Sorulan.size(), sorular);
    EXPECT_EQ(d.RundownSatirlari(), QStringList{QStringLiteral("/KEEP")});
    secici->KapatBtn->click();
    d.KomutVazgec->click();
}

TEST_F(AyarEkranFtpTest, KuyrukBulunmazsaSoyler)
{
    EkranOlustur();
    TAyarEkran& d = Ac();
    // This folder does not exist in the server's tree, so the search ends with no queues and says
    // so.
    d.INewsDizin->setText(QStringLiteral("/SHOW/.RUNDOWN"));
    d.findChild<QPushButton*>(QStringLiteral("INewsTumRundownBul"))->click();
    ASSERT_TRUE(BitmesiniBekle(d.FtpIlerleme()));
    ASSERT_FALSE(Diyalog.Sorulan.isEmpty());
    EXPECT_EQ(Diyalog.Sorulan.last().Metin, QStringLiteral("No rundowns found!"));
    d.KomutVazgec->click();
}

// A listing that drips keeps neither the window nor the search: the progress line shows where it is, the
// window answers, and Cancel ends it with nothing changed.
TEST_F(AyarEkranFtpTest, TumunuBulIsciydeSurerIptalEdilir)
{
    EkranOlustur();
    TAyarEkran& d = Ac();
    d.INewsRundownListe->setPlainText(QStringLiteral("/KEEP"));
    // Listings are slowed from here on, with an empty path passed as it stands; the later call
    // with false ends the slowing.
    Sunucu->ListeDamla(QString());
    const qsizetype sorular = Diyalog.Sorulan.size();
    // A real mouse click through QTest; the worker must already be running when the click returns.
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("INewsTumRundownBul")), Qt::LeftButton);
    TFtpIlerleme* is = d.FtpIlerleme();
    ASSERT_TRUE(is->Calisiyor());
    // Waits until the server has seen NLST, so the search has reached the server before its status
    // is read.
    ASSERT_TRUE(DonguyleBekle([&] { return Sunucu->Komutlar().contains(QStringLiteral("NLST")); }, 30000));
    EXPECT_TRUE(
        DonguyleBekle([&] { return is->Durum->text() == QStringLiteral("Looking for rundowns in / (0 found)"); }));
    EXPECT_TRUE(is->isVisible());
    // The window is live meanwhile: typing reaches the memo.
    d.INewsRundownListe->setFocus();
    // Typing while the search runs shows the dialog still handles input during the listing.
    QTest::keyClicks(d.INewsRundownListe, QStringLiteral("X"));
    const QStringList yazilan = d.RundownSatirlari();
    EXPECT_TRUE(yazilan.join(QString()).contains(QLatin1Char('X')));
    EXPECT_TRUE(is->Calisiyor());
    QTest::mouseClick(is->IptalBtn, Qt::LeftButton);
    ASSERT_TRUE(BitmesiniBekle(is));
    EXPECT_FALSE(is->isVisible());
    // Cancel asks nothing and shows nothing, and the memo keeps what was typed, X included.
    EXPECT_EQ(Diyalog.Sorulan.size(), sorular); // no question, no message
    EXPECT_EQ(d.RundownSatirlari(), yazilan);

    // Once the server is quick again, the same button finds the queues.
    Sunucu->ListeDamla(QString(), false);
    // This time the replace question is answered Cancel; the test checks only that exactly one
    // question came and that it reports two queues.
    Diyalog.Cevaplar.append(TDiyalogCevap::Iptal);
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("INewsTumRundownBul")), Qt::LeftButton);
    ASSERT_TRUE(BitmesiniBekle(is));
    ASSERT_EQ(Diyalog.Sorulan.size(), sorular + 1);
    EXPECT_TRUE(Diyalog.Sorulan.last().Metin.startsWith(QStringLiteral("2 rundowns found.")));
    d.KomutVazgec->click();
}

TEST_F(AyarEkranFtpTest, SeciciIsciydeListelerIptalEdilir)
{
    EkranOlustur();
    TAyarEkran& d = Ac();
    d.findChild<QToolButton*>(QStringLiteral("INewsDizinBul"))->click();
    auto* secici = dynamic_cast<TAyarAkisSec*>(d.AcikSecici());
    ASSERT_NE(secici, nullptr);
    ASSERT_TRUE(BitmesiniBekle(secici->Ilerleme));
    QTreeWidgetItem* news = secici->AgacKokOge->child(0);
    ASSERT_NE(news, nullptr);
    // Listings of /.NEWS are slowed from here on.
    Sunucu->ListeDamla(QStringLiteral("/.NEWS"));
    const int listeler = ListeAdet();
    secici->AgacKokOgeDblClick(news);
    ASSERT_TRUE(secici->Ilerleme->Calisiyor());
    // The LIST for /.NEWS has reached the server once the count grows by one.
    ASSERT_TRUE(DonguyleBekle([&] { return ListeAdet() == listeler + 1; }, 30000));
    EXPECT_TRUE(secici->Ilerleme->isVisible());
    EXPECT_TRUE(DonguyleBekle([&] { return secici->Ilerleme->Durum->text() == QStringLiteral("Listing /.NEWS"); }));
    // Adding is still possible while the listing runs.
    secici->Agac->setCurrentItem(secici->AgacKokOge->child(1));
    QTest::mouseClick(secici->EkleBtn, Qt::LeftButton);
    // The memo was empty from the start, so .SPORT, added while .NEWS is still listing, stands
    // alone in it.
    EXPECT_EQ(d.RundownSatirlari(), QStringList{QStringLiteral("/.SPORT")});
    QTest::mouseClick(secici->Ilerleme->IptalBtn, Qt::LeftButton);
    ASSERT_TRUE(BitmesiniBekle(secici->Ilerleme));
    EXPECT_EQ(news->childCount(), 0); // still unloaded: the next double-click asks again
    // With the slowing off, the next double-click on .NEWS lists it in full.
    Sunucu->ListeDamla(QStringLiteral("/.NEWS"), false);
    secici->AgacKokOgeDblClick(news);
    ASSERT_TRUE(BitmesiniBekle(secici->Ilerleme));
    EXPECT_EQ(news->childCount(), 2);

    // Closing during a listing cuts it; the picker goes at once.
    DosyaYaz(Ortam.Kok() + QStringLiteral("ftp/.SPORT/liste.txt"),
             "drwxr-xr-x 1 inews inews 0 2026-12-16 10:15:02 .RUNDOWN\n");
    Sunucu->ListeDamla(QStringLiteral("/.SPORT"));
    secici->AgacKokOgeDblClick(secici->AgacKokOge->child(1));
    ASSERT_TRUE(secici->Ilerleme->Calisiyor());
    // Closing the picker while its worker runs must not wait for the slowed listing.
    QTest::mouseClick(secici->KapatBtn, Qt::LeftButton);
    EXPECT_TRUE(DonguyleBekle([&] { return d.AcikSecici() == nullptr; }));
    d.KomutVazgec->click();
}

} // namespace
