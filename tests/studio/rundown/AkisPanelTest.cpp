/*
 * Drives the studio main window's rundown pane against a loopback iNews FTP server (TINewsSunucu)
 * and a MOS peer (TMosEs) connected to the studio's own MOS port, under Google Test and Qt Test.
 * The fixture writes a settings file holding the ports, credentials and queue list, then builds
 * and shows the window. Each test loads iNews queues or opens MOS rundowns through the panel, then
 * checks the editor's HTML, the status bar, the pending-version banner, the scripted dialog record
 * and the server's command log. Parametrised suites repeat one flow over plain or TLS FTP, over
 * what happens during a stalled load, over what a saved file meets, and over a question left open
 * while rundowns change. Waits go through DonguyleBekle with a condition and, for network steps, a
 * larger limit.
 */
#include <shared/document/MetinEditorAdaptor.h>
#include <shared/forms/FormYardimci.h>
#include <shared/log/ProYardimci.h>
#include <shared/settings/Ayar.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/inews/FtpBaglanti.h>
#include <studio/inews/INewsFtpYonetim.h>
#include <studio/inews/INewsYukleyici.h>
#include <studio/mos/MosAkislar.h>
#include <studio/rundown/AkisPanel.h>
#include <tests/studio/StudioTestOrtam.h>
#include <tests/studio/inews/INewsSunucu.h>
#include <tests/studio/mos/MosEs.h>
#include <tests/support/BosPort.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A double-click as a hand makes it: the press that selects, then the second press.
void CiftTikla(QListWidget& liste, const QPoint& yer)
{
    // Both events go to the viewport, which is where QListWidget takes mouse input for its items;
    // yer is in viewport coordinates, which is what visualItemRect returns, so callers pass that
    // rectangle's center.
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, yer);
    QTest::mouseDClick(liste.viewport(), Qt::LeftButton, {}, yer);
}

// The main window with its rundown pane, MOS on ports of its own and the iNews link on a loopback server.
class AkisPanelTest : public StudioTest {
protected:
    void SetUp() override
    {
        StudioTest::SetUp();
        // Reserved once per test before Kur, so Es() can connect to the same upper port that Kur
        // writes into the settings. The lower port gets its own BosPort call inside Kur.
        PortU = BosPort();
    }
    // tls asks the loopback server for secured FTP and writes FtpSecure to match. With sunucu
    // false, Sunucu stays null, the iNews Port setting gets a fixed number with no server behind
    // it, and only MOS can be used. An empty liste writes the server's queue followed by a second
    // folder, which gives the iNews list two rows.
    void Kur(bool tls = false, bool sunucu = true, const QString& liste = QString())
    {
        // The server is created first because its port and queue name go into the settings text
        // below.
        if (sunucu)
            Sunucu = std::make_unique<TINewsSunucu>(Ortam.Kok(), tls);
        // INI text with CRLF line ends; the queue list in RundownList is separated by semicolons.
        // The multi-argument arg call fills %4 to %7 in a single pass, so a percent sign inside
        // the user, password or list would not be taken as a further placeholder.
        StudioAyarYaz(QStringLiteral("[Mos]\r\nPortLower=%1\r\nPortUpper=%2\r\nAutoLoadRundowns=0\r\nKeepRundowns=0\r\n"
                                     "[INews]\r\nAddress=127.0.0.1\r\nPort=%3\r\nUser=%4\r\nPass=%5\r\nFtpSecure=%6\r\n"
                                     "FtpPassive=1\r\nFtpBinary=1\r\nRundownList=%7\r\n")
                          .arg(BosPort())
                          .arg(PortU)
                          .arg(Sunucu ? Sunucu->Port() : 9)
                          .arg(TINewsSunucu::kKullanici, TINewsSunucu::kParola, tls ? "1" : "0",
                               liste.isEmpty() ? TINewsSunucu::kKuyruk + QStringLiteral(";/OTHER/.RUNDOWN") : liste)
                          .toUtf8());
        // The settings are written before the window is created, and the window is shown because
        // many checks use isVisible, which is false for every widget of a hidden window.
        EkranOlustur();
        Ekran->show();
    }
    // Every helper below reaches widgets through Ekran, so each one may only be called between Kur
    // and the window's reset.
    TAkisPanel& Panel() { return Ekran->AkisPanel(); }
    QToolButton* Dugme(const char* ad) { return Ekran->findChild<QToolButton*>(QLatin1String(ad)); }
    QString Html() { return Ekran->EditorHtml(); }
    // Counts the opening h1 tags in the editor HTML. Each story becomes one heading: a full queue
    // gives 10 and a load cut at the fourth story gives 3.
    int Baslik() { return int(Html().count(QStringLiteral("<h1"))); }
    QString Durum() { return Ekran->DurumPanelYazi->text(); }
    // Goes through the same slot a double-click reaches, but without mouse events. The return
    // value only says that loading ended within the wait, not that it succeeded, so callers check
    // the HTML or the dialogs afterwards.
    bool Yukle(int sira = 0)
    {
        Ekran->AkisSayfalar->setCurrentWidget(Ekran->AkisSayfaInews);
        Ekran->AkisListeInews->setCurrentRow(sira);
        Ekran->AkisListeInewsDblClick();
        // The wait is on Yukleniyor turning false, because the slot returns while the FTP work is
        // still running.
        return DonguyleBekle([&] { return !Panel().Yukleniyor(); }, 30000);
    }
    std::unique_ptr<TMosEs> Es()
    {
        // Connects to PortU, the upper MOS port written into the settings.
        auto es = std::make_unique<TMosEs>();
        // Both checks are EXPECTs, so the peer is returned even when connecting failed; the
        // caller's own waits then fail instead.
        EXPECT_TRUE(es->Baglan(PortU));
        // Waiting for a first message makes sure the link is up before a test writes rundown
        // messages to it.
        EXPECT_TRUE(DonguyleBekle([&] { return es->Mesajlar.size() >= 1; })); // the first heartbeat
        return es;
    }

    // Typed by hand at the end of the script, into the widget that has the focus.
    void Yaz(const QString& metin)
    {
        // activateWindow and setFocus may not move the focus at once, so the wait below checks the
        // application's focus widget before any key is sent.
        Ekran->activateWindow();
        Ekran->Editor->setFocus();
        ASSERT_TRUE(DonguyleBekle([&] { return QApplication::focusWidget() == Ekran->Editor; }));
        // Ctrl+End puts the caret at the end of the document, so the typed words are appended
        // after the loaded stories and leave them in place.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), metin);
        // A fatal ASSERT inside a helper only returns from the helper; the calling test goes on
        // after a failure here.
        ASSERT_TRUE(Html().contains(metin)) << Html().toStdString();
    }
    // The banner's notice that the newsroom has another version, and its button.
    QToolButton* SurumAl() { return Dugme("OtoGuncelAl"); }
    // findChild returns null when the window has no QLabel with this object name, and the callers
    // dereference the result directly.
    QLabel* Bildirim() { return Ekran->findChild<QLabel*>(QStringLiteral("OtoGuncelBildirim")); }
    QLabel* OtoYazi() { return Ekran->findChild<QLabel*>(QStringLiteral("OtoGuncelYazi")); }
    // Checks the banner's idle state: no pending kind, with neither the notice nor its button
    // shown.
    void BildirimYok()
    {
        EXPECT_EQ(Panel().KaynakBekleyen(), TAkisPanel::TKaynakBekleyen::Yok);
        EXPECT_FALSE(SurumAl()->isVisible());
        EXPECT_FALSE(Bildirim()->isVisible());
    }

    static inline const QString kYazilan = QStringLiteral("Operator words"); // fourteen characters
    // The upper MOS port, kept in the fixture so Es() and the settings agree on it.
    quint16 PortU = 0;
    // Null when Kur ran with sunucu false; any test that writes to the server or reads its
    // commands has to pass true.
    std::unique_ptr<TINewsSunucu> Sunucu;
};

// One case of the queue-load suite: ad becomes the instance name, and tls selects secured FTP both
// in the server and in the settings.
struct TKuyrukDurum {
    const char* ad;
    bool tls;
};
class AkisPanelKuyrukTest : public AkisPanelTest, public ::testing::WithParamInterface<TKuyrukDurum> {};

TEST_P(AkisPanelKuyrukTest, OnHikayeEditoreYuklenir)
{
    // Two rows, from the default list that Kur writes when liste is empty.
    Kur(GetParam().tls);
    ASSERT_EQ(Ekran->AkisListeInews->count(), 2);
    Ekran->AkisSayfalar->setCurrentWidget(Ekran->AkisSayfaInews);
    Ekran->AkisListeInews->setCurrentRow(0);
    // A real double-click on the first queue.
    QListWidget& liste = *Ekran->AkisListeInews;
    const QPoint yer = liste.visualItemRect(liste.item(0)).center();
    CiftTikla(liste, yer);
    // Checked right after the click returns, with no event loop turn in between, so loading has
    // already started inside the double-click handling.
    EXPECT_TRUE(Panel().Yukleniyor());
    EXPECT_FALSE(liste.isEnabled()); // while it loads
    // The longer limit covers the TLS handshake and ten downloads.
    ASSERT_TRUE(DonguyleBekle([&] { return !Panel().Yukleniyor(); }, 30000));
    EXPECT_TRUE(liste.isEnabled());
    // Beklenmeyen collects dialogs that no test answer was scripted for; the first one's text is
    // printed on failure.
    EXPECT_TRUE(Diyalog.Beklenmeyen.isEmpty()) << Diyalog.Beklenmeyen.value(0).Yazi().toStdString();

    const QString html = Html();
    EXPECT_EQ(Baslik(), 10) << html.toStdString();
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(html.contains(QStringLiteral("id=\"%1\"").arg(TINewsSunucu::Kod(i)))) << i;
    EXPECT_TRUE(html.contains(QStringLiteral("Body 10.")));
    EXPECT_FALSE(html.contains(QStringLiteral("FLOATED")));
    // The status text counts the stories fetched in this load, all ten of them.
    EXPECT_EQ(Durum(), QStringLiteral("FTP received: 10"));
    EXPECT_EQ(Panel().AkisAktifTur(), TAkisTur::atInews);
    EXPECT_EQ(Panel().AkisAktifBaslik(), TINewsSunucu::kKuyruk);
    // The loaded queue's row is drawn in the panel's highlight colour, compared as a full ARGB
    // value.
    EXPECT_EQ(liste.item(0)->foreground().color().rgba(), TAkisPanel::kVurguRenk);
    // A fresh load leaves the document unmodified, which is the state the later tests treat as
    // following the newsroom.
    EXPECT_FALSE(Ekran->Editor->document()->isModified());

    // With TLS the login follows AUTH TLS; libcurl protects the data channel right after it.
    QStringList beklenen;
    if (GetParam().tls)
        beklenen << "AUTH TLS";
    // PASS is matched without its argument, and the check further down makes sure the password
    // never appears anywhere in the recorded commands.
    beklenen << "USER " + TINewsSunucu::kKullanici << "PASS";
    if (GetParam().tls)
        beklenen << "PBSZ"
                 << "PROT P";
    beklenen << "TYPE I"
             << "CWD " + TINewsSunucu::kKuyruk << "PWD"
             << "LIST";
    for (int i = 1; i <= 10; ++i)
        beklenen << "RETR " + TINewsSunucu::Kod(i);
    const QStringList komutlar = Sunucu->Komutlar();
    EXPECT_TRUE(SiraylaVar(komutlar, beklenen)) << komutlar.join(QLatin1Char('|')).toStdString();
    // Exactly ten RETR commands, one per story, with no repeated downloads.
    EXPECT_EQ(komutlar.filter(QStringLiteral("RETR")).size(), 10);
    EXPECT_FALSE(komutlar.join(QLatin1Char('\n')).contains(TINewsSunucu::kParola));

    // The same queue again: a refresh that fetches nothing keeps the rundown on screen.
    ASSERT_TRUE(Yukle(0));
    EXPECT_EQ(Baslik(), 10);
    // Still ten RETR commands after the second load, so stories that did not change were not
    // fetched again.
    EXPECT_EQ(Sunucu->Komutlar().filter(QStringLiteral("RETR")).size(), 10);
    // The active title stays on the same queue after the refresh.
    EXPECT_EQ(Panel().AkisAktifBaslik(), TINewsSunucu::kKuyruk);
}
const TKuyrukDurum kKuyruklar[] = {{"Duz", false}, {"Tls", true}};
// The lambda turns each case's ad into the instance name, giving Duz and Tls variants.
INSTANTIATE_TEST_SUITE_P(, AkisPanelKuyrukTest, ::testing::ValuesIn(kKuyruklar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(AkisPanelTest, OtoGuncellemeDegiseniGosterirYeriKorur)
{
    Kur();
    ASSERT_TRUE(Yukle());
    // The caret inside the seventh story, the view scrolled down a little.
    QTextCursor c(Ekran->Editor->document());
    // find returns a cursor just after the match, so the saved position sits inside the seventh
    // story. A failed find gives a null cursor, which the ASSERT rejects.
    const int imlec =
        int(Html().size() > 0 ? Ekran->Editor->document()->find(QStringLiteral("Body 7.")).position() : 0);
    ASSERT_GT(imlec, 0);
    c.setPosition(imlec);
    Ekran->Editor->setTextCursor(c);
    QScrollBar* kaydirma = Ekran->Editor->verticalScrollBar();
    // Half of the scroll range, so a jump to either end during the update would show.
    const int kaydirmaDeger = kaydirma->maximum() / 2;
    kaydirma->setValue(kaydirmaDeger);

    // The button's checked state is the auto update. While it is on, the queue list and the delete
    // button are disabled and the update panel is shown.
    QToolButton* oto = Dugme("AkisListeGuncelleFtp");
    oto->click();
    ASSERT_TRUE(oto->isChecked());
    EXPECT_FALSE(Ekran->AkisListeInews->isEnabled());
    EXPECT_FALSE(Dugme("AkisListeOgeSil")->isEnabled());
    EXPECT_TRUE(Ekran->PanelOtoGuncel->isVisible());
    // The loader exists only while the auto update runs; releasing the button sets it back to
    // null.
    ASSERT_TRUE(Panel().INewsYukleyici() && Panel().INewsYukleyici()->Calisiyor());

    QElapsedTimer sure;
    sure.start();
    // Changes story 3's text on the server. ListeYaz then rewrites the queue's listing, so the
    // next polling pass sees the change.
    Sunucu->HikayeYaz(3, 2, QStringLiteral("Changed three."));
    Sunucu->ListeYaz();
    ASSERT_TRUE(DonguyleBekle([&] { return Html().contains(QStringLiteral("Changed three.")); }, 30000));
    // Observed, not asserted: a pass every 1700 ms after the last one ended.
    RecordProperty("shown_after_ms", int(sure.elapsed()));
    std::cout << "[ observed ] the change showed after " << sure.elapsed() << " ms\n";
    EXPECT_EQ(Baslik(), 10);
    // The caret and the scroll value must be exactly as set before the pass, although the document
    // was rendered again around them.
    EXPECT_EQ(Ekran->Editor->textCursor().position(), imlec);
    EXPECT_EQ(kaydirma->value(), kaydirmaDeger);
    // The status text of a polling pass counts only what that pass fetched: the one changed story,
    // not ten.
    EXPECT_TRUE(DonguyleBekle([&] { return Durum() == QStringLiteral("FTP received: 1"); }));

    oto->click(); // released
    EXPECT_FALSE(oto->isChecked());
    EXPECT_TRUE(Ekran->AkisListeInews->isEnabled());
    EXPECT_TRUE(Dugme("AkisListeOgeSil")->isEnabled());
    EXPECT_FALSE(Ekran->PanelOtoGuncel->isVisible());
    EXPECT_EQ(Panel().INewsYukleyici(), nullptr);
}

TEST_F(AkisPanelTest, OtoGuncellemeYazilaniEzmez)
{
    Kur();
    ASSERT_TRUE(Yukle());
    // The typed text makes the document modified, so a change from the newsroom may no longer
    // replace it.
    Yaz(kYazilan);
    QToolButton* oto = Dugme("AkisListeGuncelleFtp");
    oto->click();
    ASSERT_TRUE(oto->isChecked());
    Sunucu->HikayeYaz(3, 2, QStringLiteral("Changed three."));
    Sunucu->ListeYaz();
    // Waits for either outcome, so an overwrite fails the checks below instead of ending in a
    // timeout.
    ASSERT_TRUE(DonguyleBekle(
        [&] {
            return Panel().KaynakBekleyen() != TAkisPanel::TKaynakBekleyen::Yok ||
                   Html().contains(QStringLiteral("Changed three."));
        },
        30000));
    EXPECT_TRUE(Html().contains(kYazilan)) << Html().toStdString();
    EXPECT_FALSE(Html().contains(QStringLiteral("Changed three.")));
    // Degisti means the newsroom has a newer version waiting; the editor keeps the operator's
    // words until the button is used.
    EXPECT_EQ(Panel().KaynakBekleyen(), TAkisPanel::TKaynakBekleyen::Degisti);
    ASSERT_TRUE(Bildirim()->isVisible());
    // The notice names the queue that changed.
    EXPECT_TRUE(Bildirim()->text().contains(TINewsSunucu::kKuyruk)) << Bildirim()->text().toStdString();
    ASSERT_TRUE(SurumAl()->isVisible());
    // The status bar says it of the FTP queue, not of a MOS rundown.
    EXPECT_EQ(Durum().toStdString(), ("FTP: " + Bildirim()->text()).toStdString());

    // The newsroom's version after the question: No drops the typed words.
    Diyalog.Cevaplar = {TDiyalogCevap::Hayir};
    // The click raises a Yes/No/Cancel question about the unsaved words. No drops them, and the
    // waiting version replaces the editor, still with ten stories.
    QTest::mouseClick(SurumAl(), Qt::LeftButton);
    EXPECT_EQ(Diyalog.Sorulan.last().Dugmeler, TDiyalogDugme::EvetHayirIptal);
    EXPECT_FALSE(Html().contains(kYazilan));
    EXPECT_TRUE(Html().contains(QStringLiteral("Changed three.")));
    EXPECT_EQ(Baslik(), 10);
    BildirimYok();
    EXPECT_TRUE(oto->isChecked()); // the auto update goes on
    // Released so the poller stops before the fixture tears the window down.
    oto->click();
}

// The bar's button while a polling pass downloads: the window takes the version of the last finished pass at once
// instead of waiting for the download, and the pass goes on.
TEST_F(AkisPanelTest, SurumAlIndirmeyiBeklemez)
{
    Kur();
    ASSERT_TRUE(Yukle());
    QToolButton* oto = Dugme("AkisListeGuncelleFtp");
    QTest::mouseClick(oto, Qt::LeftButton);
    ASSERT_TRUE(oto->isChecked());
    Yaz(kYazilan);
    Sunucu->HikayeYaz(3, 2, QStringLiteral("Changed three."));
    Sunucu->ListeYaz();
    // Waits until a finished pass has left a newer version waiting behind the banner.
    ASSERT_TRUE(DonguyleBekle([&] { return Panel().KaynakBekleyen() == TAkisPanel::TKaynakBekleyen::Degisti; }, 30000));

    // The next pass downloads a story that drips for minutes.
    const QString bes = QStringLiteral("Five, dripped.");
    // HamYaz writes story 5's content directly; the body is padded with 300 characters so that
    // dripping it lasts long enough.
    Sunucu->HamYaz(5, 2, Hikaye(5, bes + QStringLiteral(" ") + QString(300, QLatin1Char('x'))));
    // Damla works with a marker file named after story 5 in the queue folder; removing that file
    // below ends the dripping.
    Sunucu->Damla(5);
    Sunucu->ListeYaz();
    // Two RETR commands for story 5: one from the first load and one from the pass now running, so
    // the click below lands during that download.
    ASSERT_TRUE(
        DonguyleBekle([&] { return Sunucu->Komutlar().filter("RETR " + TINewsSunucu::Kod(5)).size() == 2; }, 30000));
    Diyalog.Cevaplar = {TDiyalogCevap::Hayir};
    QTest::mouseClick(SurumAl(), Qt::LeftButton);
    // The editor takes the version of the last finished pass, with story 3 changed, while story
    // 5's new text is still arriving.
    EXPECT_TRUE(Html().contains(QStringLiteral("Changed three.")));
    EXPECT_FALSE(Html().contains(kYazilan));
    EXPECT_FALSE(Html().contains(bes)) << "the click waited for the download";
    BildirimYok();

    // The story comes whole once the server stops dripping, and the auto update follows it.
    ASSERT_TRUE(QFile::remove(Sunucu->Kuyruk() + QLatin1Char('/') + TINewsSunucu::Kod(5) + QStringLiteral(".damla")));
    // Waits for either the story or the auto update stopping, so a stopped poller fails the check
    // below with the status text printed.
    EXPECT_TRUE(DonguyleBekle([&] { return Html().contains(bes) || !oto->isChecked(); }, 60000));
    EXPECT_TRUE(Html().contains(bes));
    EXPECT_TRUE(oto->isChecked()) << Durum().toStdString();
    QTest::mouseClick(oto, Qt::LeftButton);
}

TEST_F(AkisPanelTest, EscapeDorduncudeUcHikayeBirakir)
{
    Kur();
    // Durdur(4) makes the server stall when story 4 is requested.
    Sunucu->Durdur(4);
    const QString onceki = Html();
    Ekran->AkisSayfalar->setCurrentWidget(Ekran->AkisSayfaInews);
    Ekran->AkisListeInews->setCurrentRow(0);
    Ekran->AkisListeInewsDblClick();
    // The wait is for story 4's RETR, so the load is stuck at the fourth story when Escape is
    // pressed.
    ASSERT_TRUE(DonguyleBekle([&] { return Sunucu->Komutlar().contains("RETR " + TINewsSunucu::Kod(4)); }, 30000));
    // A second request while one runs does nothing.
    Ekran->AkisListeInewsDblClick();
    // Escape is sent to the editor, which cancels the running load.
    QTest::keyClick(Ekran->Editor, Qt::Key_Escape);
    ASSERT_TRUE(DonguyleBekle([&] { return !Panel().Yukleniyor(); }, 30000));
    // The three stories fetched before the stall are shown.
    EXPECT_EQ(Baslik(), 3) << Html().toStdString();
    EXPECT_TRUE(Html().contains(QStringLiteral("Body 3.")));
    EXPECT_EQ(Durum(), QStringLiteral("FTP receiving aborted by user!"));
    // A single LIST shows that the second double-click started no second load.
    EXPECT_EQ(Sunucu->Komutlar().filter(QStringLiteral("LIST")).size(), 1);
    // The cut load still replaced the editor's previous content with what it had received.
    EXPECT_NE(Html(), onceki);
}

TEST_F(AkisPanelTest, BasarisizYuklemeEditoruBirakir)
{
    // Row 0 is a folder the server refuses; row 1 is the server's real queue.
    Kur(false, true, QStringLiteral("/NOWHERE/.RUNDOWN;") + TINewsSunucu::kKuyruk + QLatin1Char(';'));
    const QString onceki = Html();
    Diyalog.Cevaplar.clear();
    ASSERT_TRUE(Yukle());
    // The failed load leaves the editor exactly as it was and sets no active rundown.
    EXPECT_EQ(Html(), onceki);
    EXPECT_TRUE(Panel().AkisAktifBaslik().isEmpty());
    ASSERT_FALSE(Diyalog.Sorulan.isEmpty());
    // The failure is reported through an error dialog with a non-empty message.
    EXPECT_EQ(Diyalog.Sorulan.last().Simge, TDiyalogTur::Hata);
    EXPECT_FALSE(Diyalog.Sorulan.last().Metin.isEmpty());
    // Auto update needs a loaded iNews rundown.
    Dugme("AkisListeGuncelleFtp")->click();
    EXPECT_FALSE(Dugme("AkisListeGuncelleFtp")->isChecked());
    EXPECT_EQ(Panel().INewsYukleyici(), nullptr);

    // The refused folder cost the connection nothing the next load cannot mend.
    const int sorular = int(Diyalog.Sorulan.size());
    ASSERT_TRUE(Yukle(1));
    // The message of the last dialog is printed on failure, to show why a load went wrong.
    EXPECT_EQ(Baslik(), 10) << Diyalog.Sorulan.last().Metin.toStdString();
    EXPECT_EQ(Diyalog.Sorulan.size(), sorular);
}

// A story over the download limit ends the load with a message; the status bar no longer shows it as under way.
TEST_F(AkisPanelTest, SinirdanBuyukHikayeIlerlemeSatiriniBirakmaz)
{
    Kur();
    QFile buyuk(Sunucu->Kuyruk() + QLatin1Char('/') + TINewsSunucu::Kod(2));
    // Resizing writes no content, making story 2 exactly one byte over the download limit.
    ASSERT_TRUE(buyuk.open(QIODevice::WriteOnly) && buyuk.resize(TFtpBaglanti::kVeriSinirBayt + 1)); // sparse
    buyuk.close();
    const QString onceki = Html();
    QListWidget& liste = *Ekran->AkisListeInews;
    Ekran->AkisSayfalar->setCurrentWidget(Ekran->AkisSayfaInews);
    liste.setCurrentRow(0);
    CiftTikla(liste, liste.visualItemRect(liste.item(0)).center());
    // The longer limit leaves room for the transfer to reach the limit before it is cut.
    ASSERT_TRUE(DonguyleBekle([&] { return !Panel().Yukleniyor(); }, 60000));
    // The message names the story code and the limit; the status bar shows the same text after an
    // FTP receiving failed prefix.
    const QString neden = QStringLiteral("Story %1 is larger than the limit of 32 MiB.").arg(TINewsSunucu::Kod(2));
    ASSERT_FALSE(Diyalog.Sorulan.isEmpty());
    EXPECT_EQ(Diyalog.Sorulan.last().Metin.toStdString(), neden.toStdString());
    EXPECT_EQ(Durum().toStdString(), ("FTP receiving failed: " + neden).toStdString());
    // Nothing of the failed load reaches the editor.
    EXPECT_EQ(Html(), onceki);
}

TEST_F(AkisPanelTest, BostaKopanBaglantidanSonraIlkCiftTiklamaYukler)
{
    Kur();
    ASSERT_TRUE(Yukle());
    ASSERT_EQ(Baslik(), 10);
    // Kopar drops the connection on the server's side while the client is idle.
    ASSERT_TRUE(Sunucu->Kopar());
    // Story 4 changes after the drop, so the reload has to fetch it over a new connection.
    Sunucu->HikayeYaz(4, 2, QStringLiteral("Four after the drop."));
    Sunucu->ListeYaz();
    const qsizetype sorular = Diyalog.Sorulan.size();
    ASSERT_TRUE(Yukle());
    // No dialog was raised: the first load after the drop reconnected without bothering the
    // operator.
    EXPECT_EQ(Diyalog.Sorulan.size(), sorular) << Diyalog.Sorulan.last().Metin.toStdString();
    EXPECT_TRUE(Html().contains(QStringLiteral("Four after the drop.")));
    EXPECT_EQ(Baslik(), 10);
    EXPECT_EQ(Durum(), QStringLiteral("FTP received: 10")); // a full load
}

TEST_F(AkisPanelTest, BosKuyrukSoylenirYoklamaGosterileniIzler)
{
    const QString bos = QStringLiteral("/EMPTY/.RUNDOWN");
    Kur(false, true, TINewsSunucu::kKuyruk + QLatin1Char(';') + bos + QLatin1Char(';'));
    // An empty liste.txt in the queue's folder under the server's ftp directory makes the server
    // list no stories in that queue.
    QDir().mkpath(Ortam.Kok() + QStringLiteral("ftp") + bos);
    DosyaYaz(Ortam.Kok() + QStringLiteral("ftp") + bos + QStringLiteral("/liste.txt"), "");
    ASSERT_TRUE(Yukle(0));
    const QString gosterilen = Html();
    // The scripted Yes answers the dialog raised by the empty queue.
    Diyalog.Cevaplar = {TDiyalogCevap::Evet};
    ASSERT_TRUE(Yukle(1));
    ASSERT_FALSE(Diyalog.Sorulan.isEmpty());
    EXPECT_EQ(Diyalog.Sorulan.last().Simge, TDiyalogTur::Hata);
    EXPECT_EQ(Diyalog.Sorulan.last().Metin,
              QStringLiteral("The queue /EMPTY/.RUNDOWN is empty: the server lists no stories in it."));
    // The empty queue leaves the editor showing the first queue's stories.
    EXPECT_EQ(Html(), gosterilen);
    // So does a queue that is not there.
    Ekran->AkisListeInews->addItem(QStringLiteral("/NOWHERE/.RUNDOWN"));
    ASSERT_TRUE(Yukle(2));
    // The message carries the server's reply beginning with 550, whose remaining text is not
    // checked.
    EXPECT_TRUE(Diyalog.Sorulan.last().Metin.startsWith(
        QStringLiteral("The queue /NOWHERE/.RUNDOWN does not exist on the server. Server: 550 ")))
        << Diyalog.Sorulan.last().Metin.toStdString();
    EXPECT_EQ(Html(), gosterilen);
    // Auto update follows the rundown the editor still shows.
    Dugme("AkisListeGuncelleFtp")->click();
    ASSERT_TRUE(Dugme("AkisListeGuncelleFtp")->isChecked());
    // Story 2 changes on the server; the poller started above belongs to the queue still shown,
    // not to the two failed ones.
    Sunucu->HikayeYaz(2, 2, QStringLiteral("Two, polled."));
    Sunucu->ListeYaz();
    EXPECT_TRUE(DonguyleBekle([&] { return Html().contains(QStringLiteral("Two, polled.")); }, 30000));
    // Released so the poller stops before teardown.
    Dugme("AkisListeGuncelleFtp")->click();
}

TEST_F(AkisPanelTest, EditorAkisiAlirkenImlecMesgul)
{
    Kur();
    QList<qint16> imlecler;
    // Ekran is the context object, so the connection goes away with the window. Each change to the
    // document records the mouse cursor in effect at that moment.
    QObject::connect(Ekran->Editor->document(), &QTextDocument::contentsChange, Ekran.get(),
                     [&] { imlecler.append(ImlecGetir()); });
    ASSERT_TRUE(Yukle());
    ASSERT_FALSE(imlecler.isEmpty());
    // Every recorded cursor is the hourglass: the editor never changed while showing the normal
    // cursor during the load.
    EXPECT_EQ(imlecler.count(kImlecKumSaati), imlecler.size());
    // The default cursor is back once loading ends.
    EXPECT_EQ(ImlecGetir(), kImlecVarsayilan);
}

TEST_F(AkisPanelTest, SunucuGidinceYoklamaDurumlaDurur)
{
    Kur();
    ASSERT_TRUE(Yukle());
    QToolButton* oto = Dugme("AkisListeGuncelleFtp");
    oto->click();
    ASSERT_TRUE(oto->isChecked());
    // Durdur with no story stops the server entirely, so every later pass fails.
    Sunucu->Durdur();
    // The poller gives up and releases its button by itself; the limit allows for its connection
    // attempts.
    ASSERT_TRUE(DonguyleBekle([&] { return !oto->isChecked(); }, 60000));
    EXPECT_TRUE(Durum().startsWith(QStringLiteral("FTP auto update stopped: "))) << Durum().toStdString();
    EXPECT_TRUE(Ekran->AkisListeInews->isEnabled());
    // The editor keeps the last rundown received.
    EXPECT_EQ(Baslik(), 10); // the editor keeps the last rundown
}

TEST_F(AkisPanelTest, DuranAktarimdaKapanisBeklemez)
{
    Kur();
    // The load stalls at story 2, keeping a transfer open while the window closes.
    Sunucu->Durdur(2);
    Ekran->AkisSayfalar->setCurrentWidget(Ekran->AkisSayfaInews);
    Ekran->AkisListeInews->setCurrentRow(0);
    Ekran->AkisListeInewsDblClick();
    // Waits until story 2's RETR is sent, so the transfer is stalled when the window closes.
    ASSERT_TRUE(DonguyleBekle([&] { return Sunucu->Komutlar().contains("RETR " + TINewsSunucu::Kod(2)); }, 30000));
    QElapsedTimer sure;
    sure.start();
    // EkranKapat closes the window, and reset destroys it; the elapsed time covers both.
    EkranKapat();
    Ekran.reset();
    std::cout << "[ observed ] closing during a stalled transfer took " << sure.elapsed() << " ms\n";
    RecordProperty("close_ms", int(sure.elapsed()));
    // The log shows the window reached its destruction.
    EXPECT_TRUE(Gunluk.contains(QStringLiteral("Studio Destroyed")));
    // Cut by the close, not ended by the server's silence.
    EXPECT_FALSE(StudioGunlukSatirlari(Ortam).filter(QStringLiteral("INews: FTP: stopped.")).isEmpty())
        << StudioGunlukSatirlari(Ortam).join('\n').toStdString();
}

TEST_F(AkisPanelTest, FtpSilinenListeKapanistaSaklanir)
{
    // No server: only the list is edited, and one entry contains a space.
    Kur(false, false, QStringLiteral("/A/.RUNDOWN;/B B/.RUNDOWN;/C/.RUNDOWN"));
    ASSERT_EQ(Ekran->AkisListeInews->count(), 3);
    Ekran->AkisSayfalar->setCurrentWidget(Ekran->AkisSayfaInews);
    // isVisibleTo checks visibility relative to the window. The FTP page shows its own update
    // button, not the MOS one.
    EXPECT_TRUE(Dugme("AkisListeGuncelleFtp")->isVisibleTo(Ekran.get()));
    EXPECT_FALSE(Dugme("AkisListeGuncelleMos")->isVisibleTo(Ekran.get()));
    Ekran->AkisListeInews->setCurrentRow(0);
    // The two answers are taken in order by the two delete clicks.
    Diyalog.Cevaplar = {TDiyalogCevap::Hayir, TDiyalogCevap::Evet};
    Dugme("AkisListeOgeSil")->click(); // No: stays
    EXPECT_EQ(Ekran->AkisListeInews->count(), 3);
    Dugme("AkisListeOgeSil")->click();
    ASSERT_EQ(Ekran->AkisListeInews->count(), 2);
    // The question quotes the removed entry after a blank line.
    EXPECT_EQ(Diyalog.Sorulan.last().Metin, QStringLiteral("Delete selected rundown?\n\n/A/.RUNDOWN"));
    EkranKapat();
    Ekran.reset();
    const QString ini = QString::fromUtf8(DosyaOku(VeriYolu(QStringLiteral("LM Studio Settings.ini"))));
    // The saved list keeps the space, ends with a semicolon, and the line ends in CRLF as written
    // by the studio.
    EXPECT_TRUE(ini.contains(QStringLiteral("RundownList=/B B/.RUNDOWN;/C/.RUNDOWN;\r"))) << ini.toStdString();
}

// Two stories: the first has its own id and story number 12, the second has no number.
const QString kRoCreate = QStringLiteral("<roCreate><roID>RO7</roID><roSlug>Late news</roSlug>"
                                         "<story><storyID>STORY-ONE</storyID><storySlug>Opening</storySlug>"
                                         "<storyNum>12</storyNum></story>"
                                         "<story><storyID>S2</storyID><storySlug>Weather</storySlug></story>"
                                         "</roCreate>");

// A MOS rundown opened from the panel reaches the editor, is re-rendered on a story body, and is
// deleted by the newsroom.
TEST_F(AkisPanelTest, MosAkisiPaneldenEditoreGelir)
{
    Kur(false, false);
    auto es = Es();
    // NcsMesaj wraps the body with message id 1 for the peer to send.
    es->Yaz(NcsMesaj(kRoCreate, QStringLiteral("1")));
    ASSERT_TRUE(DonguyleBekle([&] { return Ekran->AkisListeMos->count() == 1; }));
    EXPECT_EQ(Ekran->AkisListeMos->item(0)->text(), QStringLiteral("Late news"));
    EXPECT_TRUE(Dugme("AkisListeGuncelleMos")->isVisibleTo(Ekran.get()));

    // The editor holds unsaved work: the question comes first; Cancel keeps it.
    Ekran->EditorHtmlAyarla(QStringLiteral("<h1 id=\"mine0001\">Mine</h1><p>My words</p>"));
    Ekran->Editor->document()->setModified(true);
    QListWidget& liste = *Ekran->AkisListeMos;
    liste.setCurrentRow(0);
    const QPoint yer = liste.visualItemRect(liste.item(0)).center();
    Diyalog.Cevaplar = {TDiyalogCevap::Iptal};
    CiftTikla(liste, yer);
    ASSERT_EQ(Diyalog.Sorulan.size(), 1);
    EXPECT_EQ(Diyalog.Sorulan[0].Dugmeler, TDiyalogDugme::EvetHayirIptal);
    EXPECT_TRUE(Html().contains(QStringLiteral("My words")));
    // Cancel sets no active source.
    EXPECT_EQ(Panel().AkisAktifKaynak(), nullptr);

    Diyalog.Cevaplar = {TDiyalogCevap::Hayir};
    CiftTikla(liste, yer);
    // No leaves the operator's words unsaved and opens the rundown.
    ASSERT_NE(Panel().AkisAktifKaynak(), nullptr);
    const QString html = Html();
    EXPECT_FALSE(html.contains(QStringLiteral("My words")));
    // The decided ids: the story's own where it is a valid heading id, else one derived from the rundown's.
    const QStringList idler = AkisBaslikKimlikleri(*Panel().AkisAktifKaynak());
    EXPECT_EQ(idler[0], QStringLiteral("STORY-ONE"));
    // The second story's id is derived: it starts with n and has 12 characters.
    EXPECT_TRUE(idler[1].startsWith(QLatin1Char('n')) && idler[1].size() == 12) << idler[1].toStdString();
    // The story number goes into the heading's name attribute and into a pagenum prefix in front
    // of the slug.
    EXPECT_TRUE(html.contains(QStringLiteral("id=\"STORY-ONE\" name=\"12\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<pagenum>[12]</pagenum>Opening")));
    EXPECT_TRUE(html.contains(QStringLiteral("id=\"%1\"").arg(idler[1])));
    EXPECT_EQ(Panel().AkisAktifTur(), TAkisTur::atMos);
    // The update panel is shown while a MOS rundown is followed.
    EXPECT_TRUE(Ekran->PanelOtoGuncel->isVisible());
    EXPECT_EQ(liste.item(0)->foreground().color().rgba(), TAkisPanel::kVurguRenk);

    // The caret in the second heading; a story body from the newsroom re-renders and keeps it there.
    const int imlec = Ekran->Editor->document()->find(QStringLiteral("Weather")).position();
    ASSERT_GT(imlec, 0);
    QTextCursor c(Ekran->Editor->document());
    c.setPosition(imlec);
    Ekran->Editor->setTextCursor(c);
    QElapsedTimer sure;
    sure.start();
    // The story body for STORY-ONE arrives as message id 2 and is rendered into the first story.
    es->Yaz(NcsMesaj(QStringLiteral("<roStorySend><roID>RO7</roID><storyID>STORY-ONE</storyID>"
                                    "<storySlug>Opening</storySlug><storyNum>12</storyNum>"
                                    "<storyBody><p>Good evening.</p></storyBody></roStorySend>"),
                     QStringLiteral("2")));
    ASSERT_TRUE(DonguyleBekle([&] { return Html().contains(QStringLiteral("Good evening.")); }, 30000));
    std::cout << "[ observed ] roStorySend shown after " << sure.elapsed() << " ms\n";
    EXPECT_EQ(Ekran->Editor->textCursor().position(), imlec); // the same place in the document
    // The story keeps its id after the re-render.
    EXPECT_TRUE(Html().contains(QStringLiteral("id=\"STORY-ONE\"")));

    // The newsroom deletes it while the script holds changes: the link ends, the operator's text stays.
    Ekran->Editor->document()->setModified(true);
    es->Yaz(NcsMesaj(QStringLiteral("<roDelete><roID>RO7</roID></roDelete>"), QStringLiteral("3")));
    ASSERT_TRUE(DonguyleBekle([&] { return Ekran->AkisListeMos->count() == 0; }));
    // The link ends: there is no active source, but the text and its modified state stay in the
    // editor.
    EXPECT_EQ(Panel().AkisAktifKaynak(), nullptr);
    EXPECT_TRUE(Html().contains(QStringLiteral("Good evening.")));
    EXPECT_TRUE(Ekran->Editor->document()->isModified());
    // Silindi means the banner reports a deleted rundown instead of a changed one.
    EXPECT_EQ(Panel().KaynakBekleyen(), TAkisPanel::TKaynakBekleyen::Silindi);
    EXPECT_TRUE(Durum().contains(QStringLiteral("Late news"))) << Durum().toStdString();
    EXPECT_EQ(Diyalog.Sorulan.size(), 2); // nobody was asked about it
}

// A rundown in the editor is no file of the operator's: a save then asks for a name instead of writing the rundown
// over the script that was open.
TEST_F(AkisPanelTest, AkisEditoreGelinceAcikDosyaBirakilir)
{
    Kur();
    // The file begins with a UTF-8 byte order mark followed by a one-heading HTML script.
    const QString betik = DosyaYaz(Ortam.Yol(QStringLiteral("home/evening.lumascrip")),
                                   "\xEF\xBB\xBF<html><body><h1 id=\"evening01\">Evening</h1></body></html>");
    ASSERT_TRUE(Ekran->EditorDosyaAc(betik));
    ASSERT_EQ(Ekran->EditorDosya(), betik);
    ASSERT_TRUE(Yukle());
    // After the iNews load the editor has no file name, so a save would ask for one.
    EXPECT_EQ(Ekran->EditorDosya(), QString());

    // Reopened to check the MOS path the same way.
    ASSERT_TRUE(Ekran->EditorDosyaAc(betik));
    ASSERT_EQ(Ekran->EditorDosya(), betik);
    auto es = Es();
    es->Yaz(NcsMesaj(kRoCreate, QStringLiteral("1")));
    ASSERT_TRUE(DonguyleBekle([&] { return Ekran->AkisListeMos->count() == 1; }));
    Ekran->AkisListeMos->setCurrentRow(0);
    // The slot is called directly, without mouse events.
    Panel().AkisListeMosDblClick();
    ASSERT_NE(Panel().AkisAktifKaynak(), nullptr);
    EXPECT_EQ(Ekran->EditorDosya(), QString());
    // The script on disk still holds its own text.
    EXPECT_TRUE(DosyaOku(betik).contains("Evening"));
}

// What the operator types or opens while a slow iNews load runs stays in the editor when the load ends.
struct TYuklemedeDurum {
    const char* ad;
    // MosAcilir opens a MOS rundown during the stalled load; AyniKuyruk loads the queue first and
    // changes story 4, so the stalled load is a refresh of what is shown; Yazilir only types.
    enum class TTur { Yazilir, MosAcilir, AyniKuyruk } tur;
};
class AkisPanelYuklemedeTest : public AkisPanelTest, public ::testing::WithParamInterface<TYuklemedeDurum> {};

TEST_P(AkisPanelYuklemedeTest, YuklemeSonundaEditorKorunur)
{
    using TTur = TYuklemedeDurum::TTur;
    const TTur tur = GetParam().tur;
    Kur();
    std::unique_ptr<TMosEs> es;
    // The expected number of RETR commands for story 4: one for a first load, two when the queue
    // was already loaded once.
    int retr = 1;
    if (tur == TTur::MosAcilir) {
        es = Es();
        es->Yaz(NcsMesaj(kRoCreate, QStringLiteral("1")));
        ASSERT_TRUE(DonguyleBekle([&] { return Ekran->AkisListeMos->count() == 1; }));
    } else if (tur == TTur::AyniKuyruk) {
        ASSERT_TRUE(Yukle());
        Sunucu->HikayeYaz(4, 2, QStringLiteral("Four, changed."));
        Sunucu->ListeYaz();
        // The earlier load already fetched story 4 once.
        ++retr;
    }
    Sunucu->Durdur(4); // the load stalls at the fourth story until Escape
    QListWidget& inews = *Ekran->AkisListeInews;
    Ekran->AkisSayfalar->setCurrentWidget(Ekran->AkisSayfaInews);
    inews.setCurrentRow(0);
    CiftTikla(inews, inews.visualItemRect(inews.item(0)).center());
    // The load must be running before anything is typed or opened.
    ASSERT_TRUE(Panel().Yukleniyor());
    ASSERT_TRUE(
        DonguyleBekle([&] { return Sunucu->Komutlar().filter("RETR " + TINewsSunucu::Kod(4)).size() == retr; }, 30000));

    if (tur == TTur::MosAcilir) {
        Ekran->AkisSayfalar->setCurrentWidget(Ekran->AkisSayfaMos);
        QListWidget& mos = *Ekran->AkisListeMos;
        mos.setCurrentRow(0);
        CiftTikla(mos, mos.visualItemRect(mos.item(0)).center());
        // The MOS rundown opens while the iNews load is still stalled.
        ASSERT_NE(Panel().AkisAktifKaynak(), nullptr);
    }
    // Typing happens in every case, which makes the document modified before Escape.
    Yaz(kYazilan);
    const QString yazilmis = Html();
    // Escape ends the stalled load; what it brought must not replace the operator's editor.
    QTest::keyClick(Ekran->Editor, Qt::Key_Escape);
    ASSERT_TRUE(DonguyleBekle([&] { return !Panel().Yukleniyor(); }, 30000));

    // Byte-for-byte the same HTML as before Escape.
    EXPECT_TRUE(Html() == yazilmis) << Html().toStdString();
    EXPECT_TRUE(Ekran->Editor->document()->isModified());
    EXPECT_TRUE(Diyalog.Beklenmeyen.isEmpty()) << Diyalog.Beklenmeyen.value(0).Yazi().toStdString();
    switch (tur) {
    case TTur::MosAcilir:
        // The rundown opened meanwhile keeps its link to the newsroom.
        EXPECT_NE(Panel().AkisAktifKaynak(), nullptr);
        EXPECT_EQ(Panel().AkisAktifTur(), TAkisTur::atMos);
        // Falls through, so the MOS case also gets the status and banner checks of the plain
        // typing case.
        [[fallthrough]];
    case TTur::Yazilir:
        // The status bar says the editor keeps its text and names the queue whose load ended.
        EXPECT_TRUE(Durum().contains(QStringLiteral("keeps its text"))) << Durum().toStdString();
        EXPECT_TRUE(Durum().contains(TINewsSunucu::kKuyruk)) << Durum().toStdString();
        BildirimYok();
        break;
    case TTur::AyniKuyruk:
        // The queue on screen, typed into during its refresh: the newer version waits behind the bar.
        EXPECT_EQ(Panel().KaynakBekleyen(), TAkisPanel::TKaynakBekleyen::Degisti);
        ASSERT_TRUE(SurumAl()->isVisible());
        Diyalog.Cevaplar = {TDiyalogCevap::Hayir};
        // No drops the typed words and takes the cut refresh's three stories.
        QTest::mouseClick(SurumAl(), Qt::LeftButton);
        EXPECT_FALSE(Html().contains(kYazilan));
        EXPECT_EQ(Baslik(), 3) << Html().toStdString(); // what the cut refresh brought
        // The update panel is hidden after the cut refresh is taken.
        EXPECT_FALSE(Ekran->PanelOtoGuncel->isVisible());
        break;
    }
}
const TYuklemedeDurum kYuklemedeDurumlar[] = {{"Yazilir", TYuklemedeDurum::TTur::Yazilir},
                                              {"MosAcilir", TYuklemedeDurum::TTur::MosAcilir},
                                              {"AyniKuyruk", TYuklemedeDurum::TTur::AyniKuyruk}};
INSTANTIATE_TEST_SUITE_P(, AkisPanelYuklemedeTest, ::testing::ValuesIn(kYuklemedeDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(AkisPanelTest, GosterilenMosAkisiSilinirkenSorulur)
{
    Kur(false, false);
    auto es = Es();
    // Two rundowns in one write: RO7 with its stories, and RO8 with none.
    es->Yaz(
        NcsMesaj(kRoCreate, QStringLiteral("1")) +
        NcsMesaj(QStringLiteral("<roCreate><roID>RO8</roID><roSlug>Second</roSlug></roCreate>"), QStringLiteral("2")));
    ASSERT_TRUE(DonguyleBekle([&] { return Ekran->AkisListeMos->count() == 2; }));
    // Starts from an unmodified editor so opening RO7 raises no question.
    Ekran->Editor->document()->setModified(false);
    Ekran->AkisListeMos->setCurrentRow(1);
    Ekran->AkisSayfalar->setCurrentWidget(Ekran->AkisSayfaMos);
    // Pressed while the editor holds no iNews rundown: stays released, starts nothing.
    Ekran->AkisListeMos->setCurrentRow(0);
    Panel().AkisListeMosDblClick();
    ASSERT_NE(Panel().AkisAktifKaynak(), nullptr);
    // Checked by hand and then the slot is called as a click would; with a MOS rundown shown the
    // slot releases the button again.
    Dugme("AkisListeGuncelleFtp")->setChecked(true);
    Panel().AkisListeGuncelleFtpClick();
    EXPECT_FALSE(Dugme("AkisListeGuncelleFtp")->isChecked());

    Ekran->Editor->document()->setModified(true);
    // Yes confirms the delete; the second question is Yes/No/Cancel about the changes in the
    // script, answered No.
    Diyalog.Cevaplar = {TDiyalogCevap::Evet, TDiyalogCevap::Hayir};
    Dugme("AkisListeOgeSil")->click();
    ASSERT_EQ(Ekran->AkisListeMos->count(), 1);
    EXPECT_EQ(Ekran->AkisListeMos->item(0)->text(), QStringLiteral("Second"));
    // The selection moves to the remaining rundown.
    EXPECT_EQ(Ekran->AkisListeMos->currentRow(), 0);
    EXPECT_EQ(Panel().AkisAktifKaynak(), nullptr);
    // Deleting the shown rundown empties the editor.
    EXPECT_EQ(Baslik(), 0);
    ASSERT_EQ(Diyalog.Sorulan.size(), 2);
    EXPECT_EQ(Diyalog.Sorulan[1].Dugmeler, TDiyalogDugme::EvetHayirIptal);
}

// The rundown on screen, followed or kept: the newsroom's changes against what the operator typed.
class AkisPanelTakipTest : public AkisPanelTest {
protected:
    // Each test starts with RO7 open from the MOS list, two headings, an unmodified document and a
    // known count of questions.
    void SetUp() override
    {
        AkisPanelTest::SetUp();
        Kur(false, false);
        Peer = Es();
        Gonder(kRoCreate);
        ASSERT_TRUE(DonguyleBekle([&] { return Ekran->AkisListeMos->count() == 1; }));
        Ekran->AkisSayfalar->setCurrentWidget(Ekran->AkisSayfaMos);
        QListWidget& liste = *Ekran->AkisListeMos;
        liste.setCurrentRow(0);
        CiftTikla(liste, liste.visualItemRect(liste.item(0)).center());
        ASSERT_NE(Panel().AkisAktifKaynak(), nullptr);
        ASSERT_EQ(Baslik(), 2);
        ASSERT_FALSE(Ekran->Editor->document()->isModified());
        // Baseline for checking that a test raised no further questions.
        Sorular = int(Diyalog.Sorulan.size());
    }
    // One message from the newsroom, handled once its roAck is back and no render is due any more.
    void Gonder(const QString& govde)
    {
        // Message ids count up from 2; each id is unique, so its roAck can be found among the
        // peer's replies.
        const QString kimlik = QString::number(++FSonKimlik);
        Peer->Yaz(NcsMesaj(govde, kimlik));
        ASSERT_TRUE(DonguyleBekle([&] { return Peer->Kimlikler(QStringLiteral("roAck")).contains(kimlik); }));
        // The render timer being inactive means any render scheduled by the message has already
        // run.
        ASSERT_TRUE(DonguyleBekle([&] { return !Ekran->MosAkislar()->MosGuncelleSaat().isActive(); }, 30000));
    }
    std::unique_ptr<TMosEs> Peer;
    int Sorular = 0;

private:
    // Starts at 1, so the first message sent by Gonder gets id 2.
    int FSonKimlik = 1;
};

const QString kHaberGonder = QStringLiteral("<roStorySend><roID>RO7</roID><storyID>STORY-ONE</storyID>"
                                            "<storySlug>Opening</storySlug><storyNum>12</storyNum>"
                                            "<storyBody><p>Good evening.</p></storyBody></roStorySend>");
const QString kRoDelete = QStringLiteral("<roDelete><roID>RO7</roID></roDelete>");

TEST_F(AkisPanelTakipTest, DegismemisMetinAkisiIzler)
{
    // With nothing typed, the body is rendered straight into the editor.
    Gonder(kHaberGonder);
    EXPECT_TRUE(Html().contains(QStringLiteral("Good evening.")));
    BildirimYok();
    // Deleted by the newsroom: the editor follows it and is emptied, nobody is asked.
    Gonder(kRoDelete);
    // The rundown leaves the list and the editor is emptied without marking the document modified.
    EXPECT_EQ(Ekran->AkisListeMos->count(), 0);
    EXPECT_EQ(Panel().AkisAktifKaynak(), nullptr);
    EXPECT_EQ(Baslik(), 0) << Html().toStdString();
    EXPECT_FALSE(Html().contains(QStringLiteral("Opening")));
    EXPECT_FALSE(Ekran->PanelOtoGuncel->isVisible());
    EXPECT_FALSE(Ekran->Editor->document()->isModified());
    // No question was raised.
    EXPECT_EQ(Diyalog.Sorulan.size(), Sorular);
    BildirimYok();
}

TEST_F(AkisPanelTakipTest, DegisenMetinGuncellemedeKorunur)
{
    // Typed before any newsroom change, so both story bodies that follow meet a modified document.
    Yaz(kYazilan);
    Gonder(kHaberGonder);
    Gonder(QStringLiteral("<roStorySend><roID>RO7</roID><storyID>S2</storyID><storySlug>Weather</storySlug>"
                          "<storyBody><p>Rain later.</p></storyBody></roStorySend>"));
    // Nothing typed is lost, nobody is asked, and the banner says what the newsroom did.
    EXPECT_TRUE(Html().contains(kYazilan)) << Html().toStdString();
    // Neither body reached the editor while the operator's words were there.
    EXPECT_FALSE(Html().contains(QStringLiteral("Good evening.")));
    EXPECT_TRUE(Ekran->Editor->document()->isModified());
    EXPECT_EQ(Diyalog.Sorulan.size(), Sorular);
    EXPECT_NE(Panel().AkisAktifKaynak(), nullptr);
    EXPECT_EQ(Panel().KaynakBekleyen(), TAkisPanel::TKaynakBekleyen::Degisti);
    EXPECT_TRUE(Ekran->PanelOtoGuncel->isVisible());
    // The auto-update text is hidden while the notice shows; it is visible again once the version
    // is taken.
    EXPECT_FALSE(OtoYazi()->isVisible());
    ASSERT_TRUE(Bildirim()->isVisible());
    EXPECT_TRUE(Bildirim()->text().contains(QStringLiteral("changed"))) << Bildirim()->text().toStdString();
    EXPECT_TRUE(Bildirim()->text().contains(QStringLiteral("Late news")));
    ASSERT_TRUE(SurumAl()->isVisible());
    EXPECT_EQ(SurumAl()->text(), QStringLiteral("Take the newsroom's version"));
    // In the editor's narrow column both are shown whole: the button at its full width, the notice wrapped.
    ASSERT_TRUE(DonguyleBekle([&] {
        return SurumAl()->width() >= SurumAl()->sizeHint().width() &&
               Bildirim()->height() >= Bildirim()->heightForWidth(Bildirim()->width()) &&
               Bildirim()->geometry().right() < SurumAl()->geometry().left();
    })) << SurumAl()->width()
        << " of " << SurumAl()->sizeHint().width() << "; notice " << Bildirim()->width() << "x" << Bildirim()->height();

    // Taking the newsroom's version asks about the changes first; Cancel keeps them.
    Diyalog.Cevaplar = {TDiyalogCevap::Iptal};
    QTest::mouseClick(SurumAl(), Qt::LeftButton);
    // Exactly one question, with Yes/No/Cancel buttons.
    ASSERT_EQ(Diyalog.Sorulan.size(), Sorular + 1);
    EXPECT_EQ(Diyalog.Sorulan.last().Dugmeler, TDiyalogDugme::EvetHayirIptal);
    EXPECT_TRUE(Html().contains(kYazilan));
    EXPECT_EQ(Panel().KaynakBekleyen(), TAkisPanel::TKaynakBekleyen::Degisti);

    Diyalog.Cevaplar = {TDiyalogCevap::Hayir};
    // No takes both waiting story bodies and leaves the document unmodified.
    QTest::mouseClick(SurumAl(), Qt::LeftButton);
    EXPECT_FALSE(Html().contains(kYazilan));
    EXPECT_TRUE(Html().contains(QStringLiteral("Good evening.")));
    EXPECT_TRUE(Html().contains(QStringLiteral("Rain later.")));
    EXPECT_FALSE(Ekran->Editor->document()->isModified());
    EXPECT_TRUE(Ekran->PanelOtoGuncel->isVisible());
    EXPECT_TRUE(OtoYazi()->isVisible());
    BildirimYok();
    // Unchanged again, so the next change is followed.
    Gonder(QStringLiteral("<roStorySend><roID>RO7</roID><storyID>S2</storyID><storySlug>Weather</storySlug>"
                          "<storyBody><p>Sun tomorrow.</p></storyBody></roStorySend>"));
    // With the editor unchanged again, the next story body is rendered straight in.
    EXPECT_TRUE(Html().contains(QStringLiteral("Sun tomorrow.")));
}

TEST_F(AkisPanelTakipTest, DegisenMetinSilinenAkistaKalir)
{
    Yaz(kYazilan);
    Gonder(kRoDelete);
    EXPECT_EQ(Ekran->AkisListeMos->count(), 0);
    EXPECT_EQ(Panel().AkisAktifKaynak(), nullptr);
    EXPECT_TRUE(Html().contains(kYazilan));
    // The operator's two headings stay after the delete, with no question raised.
    EXPECT_EQ(Baslik(), 2);
    EXPECT_EQ(Diyalog.Sorulan.size(), Sorular);
    EXPECT_EQ(Panel().KaynakBekleyen(), TAkisPanel::TKaynakBekleyen::Silindi);
    ASSERT_TRUE(Bildirim()->isVisible());
    EXPECT_TRUE(Bildirim()->text().contains(QStringLiteral("deleted"))) << Bildirim()->text().toStdString();
    ASSERT_TRUE(SurumAl()->isVisible());
    // For a deleted rundown the button empties the editor instead of taking a version.
    EXPECT_EQ(SurumAl()->text(), QStringLiteral("Empty the editor"));

    // Yes saves the operator's text first (a name is asked), then the editor follows the newsroom.
    const QString kayit = Ortam.Yol(QStringLiteral("home/kept.lumascrip"));
    Diyalog.Cevaplar = {TDiyalogCevap::Evet};
    // KaydetDosyalar supplies the file name that the save dialog returns.
    Diyalog.KaydetDosyalar = {kayit};
    QTest::mouseClick(SurumAl(), Qt::LeftButton);
    // The operator's words were saved to that file before the editor was emptied.
    EXPECT_TRUE(DosyaOku(kayit).contains(kYazilan.toUtf8()));
    EXPECT_EQ(Baslik(), 0) << Html().toStdString();
    EXPECT_FALSE(Html().contains(kYazilan));
    EXPECT_FALSE(Ekran->PanelOtoGuncel->isVisible());
    BildirimYok();
    EXPECT_TRUE(Diyalog.Beklenmeyen.isEmpty());
}

// Once the operator's text is saved to a file of theirs, no newsroom change replaces or empties it, and no Ctrl+S
// afterwards writes the newsroom's text or an empty page over that file.
struct TKayitDurum {
    const char* ad;
    // HaberGonder and Silme work against a MOS rundown, INews against a polled iNews queue.
    enum class TTur { HaberGonder, Silme, INews } tur;
};
class AkisPanelKayitTest : public AkisPanelTest, public ::testing::WithParamInterface<TKayitDurum> {
protected:
    using TTur = TKayitDurum::TTur;
    // True for both MOS kinds; only INews works through the FTP server.
    bool Mos() const { return GetParam().tur != TTur::INews; }
    // One message from the newsroom, handled once its roAck is back and no render is due any more.
    void Gonder(const QString& govde)
    {
        const QString kimlik = QString::number(++FSonKimlik);
        Peer->Yaz(NcsMesaj(govde, kimlik));
        ASSERT_TRUE(DonguyleBekle([&] { return Peer->Kimlikler(QStringLiteral("roAck")).contains(kimlik); }));
        ASSERT_TRUE(DonguyleBekle([&] { return !Ekran->MosAkislar()->MosGuncelleSaat().isActive(); }, 30000));
    }
    // Ctrl+S goes to whatever widget has the focus, as the operator's keys would.
    void KaydetBas() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); }
    std::unique_ptr<TMosEs> Peer;

private:
    int FSonKimlik = 1;
};

TEST_P(AkisPanelKayitTest, KaydedilenDosyayaHaberMerkezininMetniYazilmaz)
{
    // The text the newsroom sends after the save. For Silme nothing brings it, so the final check
    // expects it to be absent in that case.
    const QString yeni = Mos() ? QStringLiteral("Rain later.") : QStringLiteral("Changed three.");
    if (Mos()) {
        Kur(false, false);
        Peer = Es();
        Gonder(kRoCreate);
        Ekran->AkisSayfalar->setCurrentWidget(Ekran->AkisSayfaMos);
        QListWidget& liste = *Ekran->AkisListeMos;
        liste.setCurrentRow(0);
        CiftTikla(liste, liste.visualItemRect(liste.item(0)).center());
        ASSERT_NE(Panel().AkisAktifKaynak(), nullptr);
    } else {
        Kur();
        ASSERT_TRUE(Yukle());
        // The auto update runs before typing, so the later change arrives through polling.
        QTest::mouseClick(Dugme("AkisListeGuncelleFtp"), Qt::LeftButton);
        ASSERT_TRUE(Dugme("AkisListeGuncelleFtp")->isChecked());
    }
    Yaz(kYazilan);
    // The bar already shows the newsroom's first change when the operator saves.
    if (Mos()) {
        Gonder(kHaberGonder);
        ASSERT_EQ(Panel().KaynakBekleyen(), TAkisPanel::TKaynakBekleyen::Degisti);
    }
    const QString kayit = Ortam.Yol(QStringLiteral("home/mine.lumascrip"));
    Diyalog.KaydetDosyalar = {kayit};
    // The editor has no file yet, so the save dialog is asked and its scripted name is used.
    KaydetBas();
    ASSERT_EQ(Ekran->EditorDosya(), kayit);
    const QByteArray kaydedilen = DosyaOku(kayit);
    ASSERT_TRUE(kaydedilen.contains(kYazilan.toUtf8()));
    // The save leaves the document unmodified.
    ASSERT_FALSE(Ekran->Editor->document()->isModified());
    // Baseline: no further question may arise until the next save.
    const qsizetype sorular = Diyalog.Sorulan.size();

    switch (GetParam().tur) {
    case TTur::HaberGonder:
        Gonder(QStringLiteral("<roStorySend><roID>RO7</roID><storyID>S2</storyID><storySlug>Weather</storySlug>"
                              "<storyBody><p>Rain later.</p></storyBody></roStorySend>"));
        break;
    case TTur::Silme:
        Gonder(kRoDelete);
        break;
    case TTur::INews:
        Sunucu->HikayeYaz(3, 2, yeni);
        Sunucu->ListeYaz();
        // Waits for either outcome, so an overwrite fails the checks below instead of timing out.
        ASSERT_TRUE(DonguyleBekle(
            [&] { return Panel().KaynakBekleyen() != TAkisPanel::TKaynakBekleyen::Yok || Html().contains(yeni); },
            30000));
        break;
    }
    // The editor keeps the saved text under its name, and the bar says what the newsroom did.
    EXPECT_TRUE(Html().contains(kYazilan)) << Html().toStdString();
    EXPECT_FALSE(Html().contains(yeni));
    EXPECT_EQ(Ekran->EditorDosya().toStdString(), kayit.toStdString());
    EXPECT_EQ(Panel().KaynakBekleyen(), GetParam().tur == TTur::Silme ? TAkisPanel::TKaynakBekleyen::Silindi
                                                                      : TAkisPanel::TKaynakBekleyen::Degisti);
    EXPECT_EQ(Diyalog.Sorulan.size(), sorular);
    // The file on disk must be unchanged after this save, byte for byte.
    KaydetBas();
    EXPECT_EQ(DosyaOku(kayit).toStdString(), kaydedilen.toStdString());
    ASSERT_TRUE(SurumAl()->isVisible());

    // The bar's button puts the newsroom's version in without a question (nothing is unsaved), and the file name
    // goes with the operator's text: the next Ctrl+S asks for a name.
    QTest::mouseClick(SurumAl(), Qt::LeftButton);
    EXPECT_FALSE(Html().contains(kYazilan)) << Html().toStdString();
    EXPECT_EQ(Html().contains(yeni), GetParam().tur != TTur::Silme) << Html().toStdString();
    // The file name goes with the operator's text, so the editor has none afterwards.
    EXPECT_EQ(Ekran->EditorDosya(), QString());
    BildirimYok();
    const QString baska = Ortam.Yol(QStringLiteral("home/newsroom.lumascrip"));
    Diyalog.KaydetDosyalar = {baska};
    KaydetBas();
    // Exactly one more question, and it is the save dialog, since the editor no longer has a file
    // name.
    ASSERT_EQ(Diyalog.Sorulan.size(), sorular + 1);
    EXPECT_EQ(Diyalog.Sorulan.last().Tur, TDiyalogSahte::TTur::DosyaKaydet);
    // The operator's file still holds what was saved.
    EXPECT_EQ(DosyaOku(kayit), kaydedilen);
    EXPECT_TRUE(Diyalog.Beklenmeyen.isEmpty()) << Diyalog.Beklenmeyen.value(0).Yazi().toStdString();
    // Releases the poller in the iNews case before teardown.
    if (!Mos())
        QTest::mouseClick(Dugme("AkisListeGuncelleFtp"), Qt::LeftButton);
}
const TKayitDurum kKayitDurumlar[] = {{"HaberGonder", TKayitDurum::TTur::HaberGonder},
                                      {"Silme", TKayitDurum::TTur::Silme},
                                      {"INews", TKayitDurum::TTur::INews}};
INSTANTIATE_TEST_SUITE_P(, AkisPanelKayitTest, ::testing::ValuesIn(kKayitDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// A studio fed all day: re-rendering the rundown on screen keeps nothing of the renders before it.
TEST_F(AkisPanelTakipTest, YenidenCizimBirikmez)
{
    QTextDocument& belge = *Ekran->Editor->document();
    // -1 marks that the first render's count of formats has not been taken yet.
    qsizetype bicimler = -1;
    for (int i = 0; i < 6; ++i) {
        const QString govde = QStringLiteral("<p>Render %1.</p>").arg(i);
        Gonder(QStringLiteral("<roStorySend><roID>RO7</roID><storyID>S2</storyID><storySlug>Weather</storySlug>"
                              "<storyBody>%1</storyBody></roStorySend>")
                   .arg(govde));
        ASSERT_TRUE(Html().contains(govde)) << Html().toStdString();
        // A render leaves no undo steps, so renders do not pile up on the undo stack.
        EXPECT_EQ(belge.availableUndoSteps(), 0);
        // The same kinds of text each time: the formats of the first render are all the later ones need.
        if (bicimler < 0)
            bicimler = belge.allFormats().size();
        // The format count stays at the first render's value across all six renders.
        EXPECT_EQ(belge.allFormats().size(), bicimler) << "render " << i;
    }
}

// While a question is open the newsroom deletes the rundown and makes another: the answer acts on the rundown
// that was chosen, never on the one made meanwhile.
struct TYenidenDurum {
    const char* ad;
    bool sil; // the delete button, else a double-click with changes in the script
};
class AkisPanelYenidenTest : public AkisPanelTest, public ::testing::WithParamInterface<TYenidenDurum> {};

TEST_P(AkisPanelYenidenTest, AcikSorudaYapilanAkisEtkilenmez)
{
    Kur(false, false);
    auto es = Es();
    es->Yaz(
        NcsMesaj(kRoCreate, QStringLiteral("1")) +
        NcsMesaj(QStringLiteral("<roCreate><roID>RO8</roID><roSlug>Second</roSlug></roCreate>"), QStringLiteral("2")));
    ASSERT_TRUE(DonguyleBekle([&] { return Ekran->AkisListeMos->count() == 2; }));
    Ekran->AkisSayfalar->setCurrentWidget(Ekran->AkisSayfaMos);
    QListWidget& liste = *Ekran->AkisListeMos;
    liste.setCurrentRow(0);
    // The operator's own unsaved content, so both the delete path and the double-click path raise
    // a question.
    Ekran->EditorHtmlAyarla(QStringLiteral("<h1 id=\"mine0001\">Mine</h1><p>My words</p>"));
    Ekran->Editor->document()->setModified(true);

    // The newsroom deletes the chosen rundown and makes new ones until one of them takes its place in memory (or
    // enough were made), so an answer that found the rundown by its address would act on the new one.
    const TAkis* secilen = Ekran->MosAkislar()->Akis(0);
    int yeniAdet = 0;
    bool yapildi = false;
    // Sorulurken runs while a dialog is being asked; std::exchange lets only the first call act.
    Diyalog.Sorulurken = [&](const TDiyalogSahte::TKayit&) {
        if (std::exchange(yapildi, true))
            return;
        // Sent with the first new ones: the delete's memory is free when they are made.
        QString yeni = NcsMesaj(QStringLiteral("<roDelete><roID>RO7</roID></roDelete>"), QStringLiteral("3"));
        bool yerinde = false;
        // Up to ten rounds of twenty new rundowns, at most 200 in all, stopping early once a new
        // rundown sits at the chosen one's address.
        for (int tur = 0; tur < 10 && !yerinde; ++tur) {
            for (int k = 0; k < 20; ++k, ++yeniAdet)
                yeni += NcsMesaj(QStringLiteral("<roCreate><roID>N%1</roID><roSlug>New %1</roSlug>"
                                                "<story><storyID>T1</storyID><storySlug>Other</storySlug></story>"
                                                "</roCreate>")
                                     .arg(yeniAdet),
                                 QString::number(4 + yeniAdet));
            // std::exchange sends the collected messages and leaves yeni empty for the next round.
            es->Yaz(std::exchange(yeni, QString()));
            // The list holds Second plus every new rundown once a round's messages are handled.
            ASSERT_TRUE(DonguyleBekle([&] { return liste.count() == 1 + yeniAdet; }));
            for (int k = 0; k < liste.count(); ++k)
                yerinde = yerinde || Ekran->MosAkislar()->Akis(k) == secilen;
        }
        std::cout << "[ observed ] a new rundown took the deleted one's place: " << (yerinde ? "yes" : "no") << "\n";
    };
    // The delete path answers Yes to its confirmation; the double-click path answers No to the
    // question about the unsaved script.
    if (GetParam().sil) {
        Diyalog.Cevaplar = {TDiyalogCevap::Evet};
        QTest::mouseClick(Dugme("AkisListeOgeSil"), Qt::LeftButton);
    } else {
        Diyalog.Cevaplar = {TDiyalogCevap::Hayir};
        CiftTikla(liste, liste.visualItemRect(liste.item(0)).center());
    }
    ASSERT_TRUE(yapildi);
    // Expected afterwards: Second, then every new rundown in creation order; none was removed or
    // opened by the answer.
    QStringList kalan, beklenen{QStringLiteral("Second")};
    for (int i = 0; i < liste.count(); ++i)
        kalan << liste.item(i)->text();
    for (int i = 0; i < yeniAdet; ++i)
        beklenen << QStringLiteral("New %1").arg(i);
    EXPECT_EQ(kalan.join(QStringLiteral(", ")).toStdString(), beklenen.join(QStringLiteral(", ")).toStdString());
    // No rundown became active, the operator's words stayed, and no new rundown's story reached
    // the editor.
    EXPECT_EQ(Panel().AkisAktifKaynak(), nullptr);
    EXPECT_TRUE(Html().contains(QStringLiteral("My words"))) << Html().toStdString();
    EXPECT_FALSE(Html().contains(QStringLiteral("Other")));
    EXPECT_TRUE(Diyalog.Beklenmeyen.isEmpty());
}
const TYenidenDurum kYenidenDurumlar[] = {{"Sil", true}, {"CiftTik", false}};
INSTANTIATE_TEST_SUITE_P(, AkisPanelYenidenTest, ::testing::ValuesIn(kYenidenDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// A line break in the newsroom's ids and titles never starts a line of its own in the studio's log.
TEST_F(AkisPanelTakipTest, NewsroomMetniGunlukSatiriUyduramaz)
{
    // A carriage return and a line feed, then text shaped like the start of a log line with a tab
    // before FORGED.
    const QString sahte = QStringLiteral("\r\n2026-01-01 00:00:00.000\tFORGED ");
    // The forged text goes into both the rundown id and the title.
    Gonder(QStringLiteral("<roCreate><roID>RO9%1id</roID><roSlug>Title%1title</roSlug>"
                          "<story><storyID>T1</storyID><storySlug>Other</storySlug></story></roCreate>")
               .arg(sahte));
    // The new rundown sits next to RO7 from the fixture.
    ASSERT_EQ(Ekran->AkisListeMos->count(), 2);
    // The operation attribute carries it as well, so the action is logged with the forged text.
    Gonder(QStringLiteral("<roElementAction operation=\"MOVE%1operation\"><roID>RO9%1id</roID>"
                          "<element_target><storyID>T1</storyID><itemID>I1</itemID></element_target>"
                          "<element_source><itemID>I2</itemID></element_source></roElementAction>")
               .arg(sahte));
    // Shown, then deleted by the newsroom: the title goes to the log.
    QListWidget& liste = *Ekran->AkisListeMos;
    // Row 1 is the new rundown; showing it means its title is logged when the newsroom deletes it.
    liste.setCurrentRow(1);
    CiftTikla(liste, liste.visualItemRect(liste.item(1)).center());
    ASSERT_TRUE(Html().contains(QStringLiteral("Other")));
    Gonder(QStringLiteral("<roDelete><roID>RO9%1id</roID></roDelete>").arg(sahte));
    ASSERT_EQ(Ekran->AkisListeMos->count(), 1);

    QString gunluk;
    // Every studio log file in the test environment's cache is read and joined.
    QDir dizin(Ortam.Yol(QStringLiteral("cache/Lumascrip Studio/Logs/Studio")));
    for (const QString& ad : dizin.entryList({QStringLiteral("*.log")}, QDir::Files))
        gunluk += QString::fromUtf8(DosyaOku(dizin.filePath(ad)));
    // FORGED never follows a line break or a tab in the raw log files.
    EXPECT_FALSE(gunluk.contains(QStringLiteral("\nFORGED"))) << gunluk.toStdString();
    EXPECT_FALSE(gunluk.contains(QStringLiteral("\tFORGED"))) << gunluk.toStdString();
    const QStringList satirlar = StudioGunlukSatirlari(Ortam);
    // The text stays inside its own log lines: the operation value appears in an operation
    // message, and the title's carriage return and line feed appear as two question marks.
    for (const char* parca : {"FORGED operation on items of RO9", "rundown Title??2026"}) {
        EXPECT_FALSE(satirlar.filter(QLatin1String(parca)).isEmpty()) << parca << "\n"
                                                                      << satirlar.join('\n').toStdString();
    }
}

} // namespace
