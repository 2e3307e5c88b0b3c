/*
 * Google Test cases for the studio main window TAnaEkran, built on the StudioTest fixture. Each
 * test writes settings or script files into a temporary data folder, creates the window with
 * EkranOlustur, then drives it through QTest, direct member calls and local-socket messages.
 * Results are read back from widgets, from the settings files written at close, from the log
 * Gunluk and from the Diyalog recorder, whose answers and save paths are queued before the window
 * asks. A test that needs a second window first calls EkranKapat and Ekran.reset, so the first
 * window's settings are on disk before the next one reads them. Parameterised suites cover
 * settings-to-control mapping, unreadable last scripts and the save question at close, and a small
 * local TCP server answers the update check.
 */
#include "StudioTestOrtam.h"

#include <shared/forms/ErisimAd.h>
#include <platform/localsocket/YerelSoketSunucu.h>
#include <shared/lang/Dil.h>
#include <shared/settings/Ayar.h>
#include <studio/AnaEkran.h>
#include <studio/editor/EditorDosya.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/forms/AyarEkran.h>
#include <studio/forms/AyarYerlesim.h>
#include <studio/prompter/PrompterYonetim.h>

#include <QScrollBar>
#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <unistd.h>

namespace {

// Controls the later work hangs its behaviour on; the translated ones come from the key list as well.
const char* const kKontroller[] = {
    "PanelSol",
    "PanelStory",
    "PanelAkis",
    "PanelOrta",
    "PanelOrtaUst",
    "PanelOrtaAlt",
    "PanelOtoGuncel",
    "PanelSag",
    "PanelKumanda",
    "PanelSagEngine",
    "PanelKontrol",
    "PanelKontrolButonlar",
    "PanelPrompter",
    "PanelSagAlt",
    "PromptGitLay",
    "BolucuSol",
    "BolucuSag",
    "BolucuAkis",
    "AkisSayfalar",
    "AkisSayfaMos",
    "AkisSayfaInews",
    "SagSayfalar",
    "SayfaEngine",
    "SayfaMesaj",
    "SayfaKumandalar",
    "SayfaCC",
    "StoryAraPanel",
    "HaberListe",
    "HaberListeTasiCizgi",
    "HaberListeEkle",
    "HaberListeSil",
    "PopHaber",
    "AkisListeMos",
    "AkisListeInews",
    "MenuDosyaYeni",
    "MenuDosyaKaydet",
    "MenuBUIBold",
    "MenuBUIItalik",
    "MenuBUIAltCizgi",
    "MenuHizalaSol",
    "MenuHizalaOrta",
    "MenuHizalaSag",
    "MenuRenkYazi",
    "MenuRenkFirca",
    "MenuBarDiger",
    "Editor",
    "PanelOtoGuncel",
    "MenuSayfaRenkYazi",
    "MenuSayfaRenkZemin",
    "MenuSayfaAraclar",
    "EditorOlcek",
    "PromptGuncelleEfekt",
    "OnizleCerceve",
    "Onizle",
    "OnizleBilgiPanel",
    "OnizleBilgiKanal",
    "OnizleBilgiFps",
    "EngineAdres",
    "EngineMonitorNo",
    "PopCombo",
    "CCMetinKutu",
    "HizBar",
    "HizBarKayan",
    "DurumPanelYazi",
    "DurumSunucuPanel",
    "DurumBaglanti",
    "DurumSurumDenetlePanel",
    "DurumSaat",
    "EkranYakalaSaat",
    "EditorEngineTakipSaat",
    "HaberListeGuncelleSaat",
};

// Adds nothing to StudioTest. Every TEST_F below gets its window, temporary folder (Ortam), dialog
// recorder (Diyalog) and log (Gunluk) from there.
class AnaEkranTest : public StudioTest {};

// Every name in kKontroller must resolve with findChild. A name listed twice, such as
// PanelOtoGuncel, is simply looked up twice.
TEST_F(AnaEkranTest, HerKontrolAdiylaVar)
{
    TAnaEkran& e = EkranOlustur();
    for (const char* ad : kKontroller)
        EXPECT_NE(e.findChild<QObject*>(QLatin1String(ad)), nullptr) << ad;
    // Each translation entry must name an object that exists and a property readable at its index.
    // The ASSERT stops the loop, because OzellikOku below dereferences the object.
    for (const TDil::TGirdi& g : TDil::StudioAnaGirdiler()) {
        QObject* nesne = TDil::GirdiNesne(e, g);
        ASSERT_NE(nesne, nullptr) << g.Nesne;
        EXPECT_TRUE(TDil::OzellikOku(*nesne, g.Ozellik, g.Sira).has_value()) << g.Anahtar << " " << g.Nesne;
    }
}

// Only interactive widget kinds are checked: buttons, combo boxes, line edits and sliders. Unnamed
// ones and the internal children Qt itself names with a "qt_" prefix are skipped, so only controls
// created by the window must carry an accessible name.
TEST_F(AnaEkranTest, IslecKontrolleriErisilebilirAdli)
{
    TAnaEkran& e = EkranOlustur();
    for (QWidget* w : e.findChildren<QWidget*>()) {
        const bool kontrol = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSlider*>(w);
        if (kontrol && !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
            EXPECT_FALSE(ErisimAdi(w).isEmpty()) << w->objectName().toStdString();
        }
    }
}

TEST_F(AnaEkranTest, KarsilamaBelgesiDegismemisOlarakGelir)
{
    TAnaEkran& e = EkranOlustur();
    EXPECT_FALSE(e.EditorDegisti());
    // simplified() folds the welcome document's paragraphs and line breaks into single spaces, so
    // only the words and their order are compared.
    EXPECT_EQ(e.Editor->document()->toPlainText().simplified(), QStringLiteral("Lumascrip Studio Hello Lumascrip"));
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Lumascrip Studio"));
    // The && keeps a null Soket() from being dereferenced; the test then fails instead of
    // crashing.
    EXPECT_TRUE(e.Soket() && e.Soket()->Dinliyor());
    // SagSayfalar keeps the CC page as a tab but hides it. isTabVisible is checked, not the page
    // widget itself.
    EXPECT_FALSE(e.SagSayfalar->isTabVisible(e.SagSayfalar->indexOf(e.SayfaCC)));
    EXPECT_TRUE(e.DurumSurumDenetlePanel->isHidden());
    EXPECT_TRUE(e.EditorOlcek->isHidden());
    // The default configuration uses a local engine, so no controller management object is
    // created.
    EXPECT_EQ(e.KumandaYonetim(), nullptr); // a local engine owns the controllers
    EXPECT_EQ(e.EngineAdres->text(), QStringLiteral("(Local Engine)"));
}

// A long text given at the start shows from its top once the window is shown, whatever of it is laid out yet.
TEST_F(AnaEkranTest, UzunBetikBastanGorunur)
{
    // 3000 lines, with an extra blank line after every seventh one (i = 6, 13, 20, ...). The
    // document is long enough that layout continues after the text has arrived.
    QByteArray metin;
    for (int i = 0; i < 3000; ++i)
        metin += QByteArray("Line ") + QByteArray::number(i) + " of the bulletin, the reporter reads it on air.\n" +
                 (i % 7 == 6 ? "\n" : "");
    const QString yol = Ortam.Yol(QStringLiteral("bulten.txt"));
    DosyaYaz(yol, metin);
    TAnaEkran& e = EkranOlustur({yol});
    e.show();
    // DonguyleBekle keeps the event loop running until the condition holds and reports whether it
    // did in time. Here it waits for the last line to be present.
    ASSERT_TRUE(
        DonguyleBekle([&] { return e.Editor->document()->toPlainText().contains(QLatin1String("Line 2999")); }));
    // The extra 200 ms lets pending layout and scroll events run, so a late jump away from the top
    // would be caught by the checks below.
    QTest::qWait(200);
    EXPECT_EQ(e.Editor->textCursor().position(), 0);
    EXPECT_EQ(e.Editor->verticalScrollBar()->value(), 0);
}

TEST_F(AnaEkranTest, UzakMotoruKumandalarlaSurerkenKumandaYonetimiVar)
{
    // The remote engine is driven through remote controllers, which is the case that creates
    // KumandaYonetim. The configured address is shown instead of the local label.
    StudioAyarYaz("[Engine]\r\nLocal=0\r\nRemoteController=1\r\nRemoteAddress=10.1.2.3\r\n");
    TAnaEkran& e = EkranOlustur();
    EXPECT_NE(e.KumandaYonetim(), nullptr);
    EXPECT_EQ(e.EngineAdres->text(), QStringLiteral("10.1.2.3"));
}

// ---- Settings <-> controls ----

struct TAyarDurumu {
    // Names the case. It becomes the test-name suffix through the generator at
    // INSTANTIATE_TEST_SUITE_P.
    const char* ad;
    // Lets Google Test print the case as its name instead of dumping the struct's bytes.
    friend void PrintTo(const TAyarDurumu& d, std::ostream* os) { *os << d.ad; }
    // studio is the text for the studio settings file and kullanici the text for "LM User
    // Settings.ini". Both are written before the window is built; an empty text leaves every key
    // at its default.
    QByteArray studio;
    QByteArray kullanici;
    // Expected control states after loading: margin menu checked, RTL menu shown and checked,
    // preview enabled, reading marker checked.
    bool marjin, rtlGorunur, rtlBasili, onizle, isaretci;
    // Expected screen-capture timer interval in ms. The cases show 30 fps giving 33 ms, while the
    // out-of-range rates 99 and 1 give 16 and 66 ms, not 1000/fps.
    int aralikMs;
};

class AnaEkranAyarTest : public StudioTest, public ::testing::WithParamInterface<TAyarDurumu> {};

// Settings are read into the controls at construction. Two controls are then flipped, and both
// settings files must carry the flipped values after close.
TEST_P(AnaEkranAyarTest, KontrollereGecerVeGeriYazilir)
{
    const TAyarDurumu& d = GetParam();
    StudioAyarYaz(d.studio);
    DosyaYaz(VeriYolu(QStringLiteral("LM User Settings.ini")), d.kullanici);
    TAnaEkran& e = EkranOlustur();
    EXPECT_EQ(e.MenuBelgeMarjin->isChecked(), d.marjin);
    EXPECT_EQ(!e.MenuBelgeRtl->isHidden(), d.rtlGorunur);
    EXPECT_EQ(e.MenuBelgeRtl->isChecked(), d.rtlBasili);
    EXPECT_EQ(e.OnizleKomutAktif->isChecked(), d.onizle);
    EXPECT_EQ(e.OnizleEngineIsaretci->isChecked(), d.isaretci);
    EXPECT_EQ(e.Prompter().EkranYakalaSaat()->interval(), d.aralikMs);

    // Only the margin and preview controls are flipped. Their keys are the ones searched for in
    // the files below.
    e.MenuBelgeMarjin->setChecked(!d.marjin);
    e.OnizleKomutAktif->setChecked(!d.onizle);
    // The window is closed and destroyed before the files are read, so everything written on
    // either step is already on disk.
    EkranKapat();
    Ekran.reset();
    const QByteArray studio = DosyaOku(VeriYolu(QStringLiteral("LM Studio Settings.ini")));
    const QByteArray kullanici = DosyaOku(VeriYolu(QStringLiteral("LM User Settings.ini")));
    // Checks the inverse of the loaded value. For the "Acik" case, marjin is true, so
    // "MarginEnabled=0" must appear.
    EXPECT_TRUE(studio.contains(QByteArray("MarginEnabled=") + (d.marjin ? "0" : "1"))) << studio.toStdString();
    EXPECT_TRUE(kullanici.contains(QByteArray("Enabled=") + (d.onizle ? "0" : "1"))) << kullanici.toStdString();
}

// RtlSecenekYokken shows that RtlActive=1 is ignored while RtlOption=0: the menu stays hidden and
// unchecked. In Acik, Preview Enabled=0 turns the preview command off.
const TAyarDurumu kAyarlar[] = {
    {"Varsayilan", "", "", false, false, false, true, false, 20},
    {"Acik", "[Editor]\r\nMarginEnabled=1\r\nRtlOption=1\r\nRtlActive=1\r\nReadingMarker=1\r\n",
     "[Preview]\r\nEnabled=0\r\nFps=30\r\n", true, true, true, false, true, 33},
    {"RtlSecenekYokken", "[Editor]\r\nRtlOption=0\r\nRtlActive=1\r\n", "[Preview]\r\nFps=99\r\n", false, false, false,
     true, false, 16},
    {"EnAzKare", "", "[Preview]\r\nFps=1\r\n", false, false, false, true, false, 66},
};
// The empty prefix gives names like AnaEkranAyarTest.KontrollereGecerVeGeriYazilir/Acik. Every ad
// must therefore be a valid identifier.
INSTANTIATE_TEST_SUITE_P(, AnaEkranAyarTest, ::testing::ValuesIn(kAyarlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(AnaEkranTest, MesajGecmisiIlkOnMetneYazilirVeGeriGelir)
{
    // Gaps in the numbering (Text2, Text4..Text9 missing) are skipped. The three texts load as
    // items 1 to 3, after an empty item 0.
    DosyaYaz(VeriYolu(QStringLiteral("LM User Settings.ini")),
             "[Spot]\r\nTimerText=00:05:00\r\nText1=Bir\r\nText3=Iki\r\nText10=Uc\r\n");
    TAnaEkran& e = EkranOlustur();
    ASSERT_EQ(e.SpotYazi->count(), 4);
    EXPECT_EQ(e.SpotYazi->itemText(0), QString());
    EXPECT_EQ(e.SpotYazi->itemText(3), QStringLiteral("Uc"));
    EXPECT_EQ(e.SpotSayacYazi->text(), QStringLiteral("00:05:00"));
    // Adds M4 to M11, giving 12 items in all. Only items 1 to 10 map to Text1..Text10 when saved,
    // so M11 is dropped.
    for (int i = 4; i <= 11; ++i)
        e.SpotYazi->addItem(QStringLiteral("M%1").arg(i));
    EkranKapat();
    Ekran.reset();
    const QByteArray kullanici = DosyaOku(VeriYolu(QStringLiteral("LM User Settings.ini")));
    // Saved positions follow list order, not the file's old numbering: Iki moves from Text3 to
    // Text2, and Uc from Text10 to Text3.
    for (const char* satir : {"Text1=Bir\r\n", "Text2=Iki\r\n", "Text3=Uc\r\n", "Text4=M4\r\n", "Text10=M10\r\n"})
        EXPECT_TRUE(kullanici.contains(satir)) << satir;
    EXPECT_FALSE(kullanici.contains("M11"));

    // Three entries fill the first three texts; the other seven are empty and the list comes back as it was.
    TAnaEkran& ikinci = EkranOlustur();
    // The ten saved texts plus the empty first item come back as 11 items.
    ASSERT_EQ(ikinci.SpotYazi->count(), 11);
    // removeItem(4) shifts the later items down, so this removes everything after "Uc".
    while (ikinci.SpotYazi->count() > 4)
        ikinci.SpotYazi->removeItem(4);
    EkranKapat();
    Ekran.reset();
    TAnaEkran& ucuncu = EkranOlustur();
    QStringList liste;
    for (int i = 0; i < ucuncu.SpotYazi->count(); ++i)
        liste.append(ucuncu.SpotYazi->itemText(i));
    EXPECT_EQ(liste, (QStringList{QString(), QStringLiteral("Bir"), QStringLiteral("Iki"), QStringLiteral("Uc")}));
    // A slot without a text is still written, as an empty value. That overwrites the M4 saved by
    // the first window.
    EXPECT_TRUE(DosyaOku(VeriYolu(QStringLiteral("LM User Settings.ini"))).contains("Text4=\r\n"));
}

// Removing from the history acts only on an edit text that matches an item. "Baska" leaves the
// three items and the edit text alone, while "Bir" removes its item and clears the edit text.
TEST_F(AnaEkranTest, GecmistenSilmeYalnizListedekiMetni)
{
    DosyaYaz(VeriYolu(QStringLiteral("LM User Settings.ini")), "[Spot]\r\nText1=Bir\r\nText2=Iki\r\n");
    TAnaEkran& e = EkranOlustur();
    e.SpotYazi->setEditText(QStringLiteral("Baska"));
    e.PopComboRemoveClick();
    EXPECT_EQ(e.SpotYazi->count(), 3);
    EXPECT_EQ(e.SpotYazi->currentText(), QStringLiteral("Baska"));
    e.SpotYazi->setEditText(QStringLiteral("Bir"));
    e.PopComboRemoveClick();
    EXPECT_EQ(e.SpotYazi->count(), 2);
    EXPECT_EQ(e.SpotYazi->itemText(1), QStringLiteral("Iki"));
    EXPECT_EQ(e.SpotYazi->currentText(), QString());
}

// ---- Window ----

TEST_F(AnaEkranTest, KucultulenPencere600e600eDoner)
{
    // showNormal makes sure a resize is not swallowed by a maximised or full-screen state.
    TAnaEkran& e = EkranOlustur();
    e.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    // Each size is below 600 in at least one direction. Only that direction is raised to 600, so
    // 800x300 ends as 800x600, and 200x900 as 600x900.
    for (const QSize boyut : {QSize(500, 400), QSize(800, 300), QSize(200, 900)}) {
        e.resize(boyut);
        // The window is enforcing a minimum, so the test waits until both sides reach it before
        // comparing exact sizes.
        ASSERT_TRUE(DonguyleBekle([&] { return e.width() >= 600 && e.height() >= 600; }));
        EXPECT_EQ(e.width(), std::max(600, boyut.width()));
        EXPECT_EQ(e.height(), std::max(600, boyut.height()));
    }
}

// PanelGovde is a three-column splitter. The left column is capped at 600 px and the right column
// kept at 320 px or more. The fold button collapses the flow panel to the button plus 10 px and
// restores it to 130 px.
TEST_F(AnaEkranTest, KolonSinirlariVeAkisKatlamasi)
{
    TAnaEkran& e = EkranOlustur();
    e.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    e.resize(1600, 900);
    // The splitter's sizes are only meaningful once the window really has the requested width.
    ASSERT_TRUE(DonguyleBekle([&] { return e.width() == 1600; })) << e.width();
    const QList<int> ilk = e.PanelGovde->sizes();
    // The three splitter sizes' sum is kept in each setSizes call, so only the split changes, not
    // the total.
    const int toplam = ilk[0] + ilk[1] + ilk[2];
    // A left column dragged past 600 px and a right column below 320 px come back to their limits.
    e.PanelGovde->setSizes({650, toplam - 650 - 100, 100});
    ASSERT_TRUE(DonguyleBekle([&] { return e.PanelGovde->sizes()[0] == 600; }))
        << e.PanelGovde->sizes()[0] << " of " << toplam;
    e.PanelGovde->setSizes({200, toplam - 200 - 150, 150});
    ASSERT_TRUE(DonguyleBekle([&] { return e.PanelGovde->sizes()[2] == 320; })) << e.PanelGovde->sizes()[2];

    auto* katla = e.findChild<QToolButton*>(QStringLiteral("AkisKatla"));
    katla->click();
    // When folded, only the fold button's row remains, plus 10 px, and the rundown pages are
    // hidden.
    ASSERT_TRUE(DonguyleBekle([&] { return e.PanelAkis->height() == katla->height() + 10; })) << e.PanelAkis->height();
    EXPECT_FALSE(e.AkisSayfalar->isVisible());
    katla->click();
    ASSERT_TRUE(DonguyleBekle([&] { return e.PanelAkis->height() == 130; })) << e.PanelAkis->height();
    EXPECT_TRUE(e.AkisSayfalar->isVisible());
}

TEST_F(AnaEkranTest, F1AyarEkraniniIster)
{
    TAnaEkran& e = EkranOlustur();
    e.show();
    e.activateWindow();
    // keyClick only reaches the editor once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    QTest::keyClick(e.Editor, Qt::Key_F1);
    // AcikDiyalog gives the dialog the window currently has open. dynamic_cast yields null if none
    // is open or it is of another kind.
    auto* ayar = dynamic_cast<studio::TAyarEkran*>(e.AcikDiyalog());
    ASSERT_NE(ayar, nullptr);
    EXPECT_TRUE(ayar->isModal());
    // The settings dialog opens on the page stored in AyarDurum.AyarSayfaSira.
    EXPECT_EQ(ayar->Sayfalar->currentIndex(), AyarDurum.AyarSayfaSira);
    ayar->reject();
    // Once the dialog is rejected, TusIsle reports this key code as not handled.
    EXPECT_FALSE(e.TusIsle(0x71));
}

TEST_F(AnaEkranTest, BildirimlerIsleyicideYazilirIstemYokkenHicbirSeyGonderilmez)
{
    // A local engine on a port nobody listens on, started by nothing.
    QTcpServer bos;
    // Port 0 gets a free port from the system. Closing the server right away leaves that port with
    // no listener.
    ASSERT_TRUE(bos.listen(QHostAddress::LocalHost, 0));
    const QByteArray port = QByteArray::number(bos.serverPort());
    bos.close();
    StudioAyarYaz("[Engine]\r\nLocal=1\r\nLocalPort=" + port + "\r\n");
    TAnaEkran& e = EkranOlustur();
    // Both engine-launcher callbacks do nothing and report success, so the window's start attempts
    // go no further than connecting.
    e.Prompter().EngineBaslaticiAyarla([] {}, [] { return true; });
    // Marks the start prompt as still to be sent, so the check below can see it was never
    // delivered.
    e.Prompter().SunucuBaslatGonderilecek = true;
    // Four notices, one of them repeated. Each one is logged, whatever it causes.
    for (quint32 kod : {10u, 11u, 20u, 20u})
        e.PencereMesajIsle(TYerelMesaj::Bildirim(kod, 0));
    EXPECT_EQ(Gunluk.filter(QStringLiteral("Studio Notice:")).size(), 4);
    // The connection attempts to the unused port fail on their own; until they do, the state below
    // is not final.
    ASSERT_TRUE(DonguyleBekle([&] { return !e.Prompter().BaglantiSuruyor(); })); // the connects end by themselves
    EXPECT_FALSE(e.Prompter().IstemciKomutGonder(QStringLiteral("PROMPTER"), QStringLiteral("SIFIRLA"), QString()));
    // The flag is cleared only after the prompt reaches an engine, so it stays set after every
    // connect has failed.
    EXPECT_TRUE(e.Prompter().SunucuBaslatGonderilecek); // the prompt has not reached an engine yet
    // Each "listening" notice tried to connect; the failure is told once.
    ASSERT_EQ(Diyalog.Sorulan.size(), 1);
    EXPECT_EQ(Diyalog.Sorulan[0].Metin, QStringLiteral("Can not connected!"));
}

// ---- Files from outside and the save question ----

QString BetikYaz(const TGeciciOrtam& ortam, const QString& ad, const QByteArray& govde)
{
    // Writes a UTF-8 byte order mark and a minimal HTML wrapper under home/. Returns the path
    // DosyaYaz reports, which the tests compare with EditorDosya.
    return DosyaYaz(ortam.Yol(QStringLiteral("home/") + ad), "\xEF\xBB\xBF<html><body>" + govde + "</body></html>");
}

TEST_F(AnaEkranTest, BirakilanDosyalardanYalnizIlkiKabulEdilenUzantiylaKirpilarak)
{
    const QString x = BetikYaz(Ortam, QStringLiteral("x.lumascrip"), "<h1>X</h1>");
    const QString y = BetikYaz(Ortam, QStringLiteral("y.lumascrip"), "<h1>Y</h1>");
    TAnaEkran& e = EkranOlustur();
    // The program path leads this drop and does not have the script extension.
    e.DosyaBirakIsle({QStringLiteral("/usr/bin/prog"), x});
    // The first entry is x, padded with spaces, a newline and a tab. It is trimmed before use, and
    // y after it is never opened.
    e.DosyaBirakIsle({QStringLiteral("  ") + x + QStringLiteral("\n\t"), y});
    EXPECT_EQ(e.EditorDosya(), x);
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Lumascrip Studio - x.lumascrip"));
    EXPECT_EQ(e.Editor->document()->toPlainText().trimmed(), QStringLiteral("X"));
    // The document was never modified, so opening a file must not ask about saving.
    EXPECT_TRUE(Diyalog.Sorulan.isEmpty()); // nothing was modified
}

TEST_F(AnaEkranTest, BelgeArgumaniSonBelgeyeUstunGelir)
{
    // The last-document files hold different text ("Son"), so the test can tell which source was
    // loaded.
    DosyaYaz(VeriYolu(QStringLiteral("Editor/LastText.dat")), "\xEF\xBB\xBF<html><h1>Son</h1></html>");
    DosyaYaz(VeriYolu(QStringLiteral("Editor/LastStyle.dat")), "\xEF\xBB\xBF");
    const QString x = BetikYaz(Ortam, QStringLiteral("x.lumascrip"), "<h1>X</h1>");
    {
        // The argument x wins over LastText.dat, and the window remembers x as its file at close.
        TAnaEkran& e = EkranOlustur({x});
        EXPECT_EQ(e.Editor->document()->toPlainText().trimmed(), QStringLiteral("X"));
        EkranKapat();
        Ekran.reset();
    }
    // No argument: the last file is opened, since the document had one.
    TAnaEkran& e = EkranOlustur({Ortam.Yol(QStringLiteral("home/yok.lumascrip"))});
    EXPECT_EQ(e.EditorDosya(), x);
}

TEST_F(AnaEkranTest, AdsizBelgeKapanistaSonBelgeOlarakKalirVeGeriYuklenir)
{
    {
        TAnaEkran& e = EkranOlustur();
        // The draft has no file, so at close it can only be kept as the last document.
        e.EditorHtmlAyarla(QStringLiteral("<h1>Taslak</h1><p>metin</p>"));
        e.Editor->document()->setModified(true);
        // Queued before close: the save question gets "no", and the window still closes.
        Diyalog.Cevaplar.append(TDiyalogCevap::Hayir);
        e.close();
        ASSERT_TRUE(DonguyleBekle([&] { return e.Kapandi(); }));
        Ekran.reset();
    }
    // The last document is stored as HTML after a UTF-8 byte order mark. The style file is written
    // with the mark too.
    EXPECT_TRUE(DosyaOku(VeriYolu(QStringLiteral("Editor/LastText.dat"))).startsWith("\xEF\xBB\xBF<html"));
    EXPECT_TRUE(DosyaOku(VeriYolu(QStringLiteral("Editor/LastStyle.dat"))).startsWith("\xEF\xBB\xBF"));
    TAnaEkran& e = EkranOlustur();
    EXPECT_EQ(e.Editor->document()->toPlainText().simplified(), QStringLiteral("Taslak metin"));
    // A restored draft counts as unmodified, although it was modified when the previous window
    // closed.
    EXPECT_FALSE(e.EditorDegisti());
}

// The hint of the control under the mouse shows in the status bar; leaving it takes the hint away, but not a
// status text that came since.
TEST_F(AnaEkranTest, IpucuDurumCubugunda)
{
    TAnaEkran& e = EkranOlustur();
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    // HaberListeDuzenle has no text of its own; its hint "Edit Story" is what reaches the status
    // bar.
    QTest::mouseMove(e.HaberListeDuzenle);
    EXPECT_TRUE(DonguyleBekle([&] { return e.DurumPanelYazi->text() == QLatin1String("Edit Story"); }))
        << e.DurumPanelYazi->text().toStdString();
    auto* yerlesim = e.DurumYerlesim;
    QTest::mouseMove(yerlesim);
    EXPECT_TRUE(DonguyleBekle([&] { return e.DurumPanelYazi->text() == QLatin1String("Layout"); }))
        << e.DurumPanelYazi->text().toStdString();
    // The editor viewport has no hint, so moving there clears the hint text.
    QTest::mouseMove(e.Editor->viewport());
    EXPECT_TRUE(DonguyleBekle([&] { return e.DurumPanelYazi->text().isEmpty(); }))
        << e.DurumPanelYazi->text().toStdString();

    QTest::mouseMove(yerlesim);
    ASSERT_TRUE(DonguyleBekle([&] { return e.DurumPanelYazi->text() == QLatin1String("Layout"); }));
    // A status message written while a hint shows replaces it. Leaving the control then must not
    // clear the new message.
    e.DurumYaz(QStringLiteral("MOS: rundown received"));
    QTest::mouseMove(e.Editor->viewport());
    // One round of events lets any hint-clearing handler run before the text is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(e.DurumPanelYazi->text(), QStringLiteral("MOS: rundown received"));
    QTest::mouseMove(e.HaberListeDuzenle);
    ASSERT_TRUE(DonguyleBekle([&] { return e.DurumPanelYazi->text() == QLatin1String("Edit Story"); }));
    QTest::mouseMove(e.Editor->viewport());
    EXPECT_TRUE(DonguyleBekle([&] { return e.DurumPanelYazi->text().isEmpty(); }));
}

// What assistive technology reads is what the window shows, also after the texts change; toggle buttons work
// through its toggle action as through a click.
TEST_F(AnaEkranTest, ErisimAdlariGosterilenMetniIzlerDugmelerAcilirKapanir)
{
    TAnaEkran& e = EkranOlustur();
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    // The percentage label follows the scale slider, and its accessible name follows the label.
    e.EditorOlcek->setValue(25);
    EXPECT_EQ(ErisimAdi(e.EditorOlcekYuzde), QStringLiteral("25%"));
    e.HizBarKayanBelgeOran->setText(QStringLiteral("37%"));
    EXPECT_EQ(ErisimAdi(e.HizBarKayanBelgeOran), QStringLiteral("37%"));
    e.DurumBaglantiAdres->setText(QStringLiteral("127.0.0.1:6710"));
    EXPECT_EQ(ErisimAdi(e.DurumBaglantiAdres), QStringLiteral("127.0.0.1:6710"));
    // A button without a text of its own is read by its hint, and follows it.
    EXPECT_EQ(ErisimAdi(e.HaberListeDuzenle), QStringLiteral("Edit Story"));
    e.HaberListeDuzenle->setToolTip(QStringLiteral("Haberi Duzenle"));
    EXPECT_EQ(ErisimAdi(e.HaberListeDuzenle), QStringLiteral("Haberi Duzenle"));

    // The program folder is redirected only while the language is loaded, then restored.
    // AktifDilVeri is reset, so later code in this run sees no language.
    const QString programDizini = Ayar.DizinProgram;
    Ayar.DizinProgram = Ortam.Yol(QStringLiteral("prog/"));
    DosyaYaz(Ayar.DizinProgram + QStringLiteral("Lang/tr.lang"), "[StdMain]\r\nStoryList=Haber Listesi\r\n");
    TDil::DilYukle(QStringLiteral("TR"));
    TDil::DilUygula_StudioAna(e);
    Ayar.DizinProgram = programDizini;
    Ayar.AktifDilVeri.reset();
    EXPECT_EQ(ErisimAdi(e.StoryBaslik), QStringLiteral("Haber Listesi"));

    // Drives a control through its accessibility interface, the same way assistive tools do.
    // ASSERT inside the lambda only leaves the lambda, not the test.
    const auto degistir = [](QWidget* w) {
        QAccessibleInterface* arayuz = QAccessible::queryAccessibleInterface(w);
        ASSERT_TRUE(arayuz && arayuz->actionInterface());
        ASSERT_TRUE(arayuz->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        arayuz->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    degistir(e.StoryAraGoster);
    EXPECT_TRUE(e.StoryAraGoster->isChecked());
    EXPECT_TRUE(e.StoryAraPanel->isVisible());
    // The search panel takes the title's place while it is open.
    EXPECT_FALSE(e.StoryBaslik->isVisible());
    degistir(e.StoryAraGoster);
    EXPECT_FALSE(e.StoryAraPanel->isVisible());
    // Auto update follows a loaded iNews rundown only: without one the button springs back, as after a click.
    auto* ftp = e.findChild<QToolButton*>(QStringLiteral("AkisListeGuncelleFtp"));
    ASSERT_NE(ftp, nullptr);
    // Without a loaded iNews rundown, auto update refuses the toggle and the button stays
    // unchecked.
    degistir(ftp);
    EXPECT_FALSE(ftp->isChecked());
}

// A last script that cannot be read: each way of making one.
struct TOkunamazDurum {
    // Case name, used in test names.
    const char* ad;
    // Prepares the file at the given path.
    std::function<bool(const QString& yol)> yap; // false: not possible for this user
};

// The link's target is resolved at each open. The test later compares isSymLink to show the link
// itself was not replaced by a written file.
const TOkunamazDurum kOkunamazlar[] = {
    // A regular file whose every read fails.
    {"OkumaHatasi", [](const QString& yol) { return QFile::link(QStringLiteral("/proc/self/mem"), yol); }},
    {"IzinYok",
     [](const QString& yol) {
         // The content is readable HTML, so any failure comes from permissions alone.
         DosyaYaz(yol, "\xEF\xBB\xBF<html><h1>Gizli</h1></html>");
         // The effective root user reads regardless of permission bits, so the case is skipped
         // there. Owner write-only leaves the file present but unreadable.
         return ::geteuid() != 0 && QFile::setPermissions(yol, QFileDevice::WriteOwner);
     }},
    // Larger than any script may be; sparse, so it costs nothing.
    {"SinirdanBuyuk",
     [](const QString& yol) {
         QFile f(yol);
         // One byte over the limit is the smallest size that must be refused.
         return f.open(QIODevice::WriteOnly) && f.resize(TEditorDosya::kEnBuyukBoyut + 1);
     }},
};

// Each case of kOkunamazlar runs the same test under its own name.
class AnaEkranSonBelgeTest : public StudioTest, public ::testing::WithParamInterface<TOkunamazDurum> {};

TEST_P(AnaEkranSonBelgeTest, OkunamayanSonBelgeKarsilamaBelgesiyleBaslarVeDokunulmaz)
{
    const QString yazi = VeriYolu(QStringLiteral("Editor/LastText.dat"));
    // The style file is valid, so only the text file is unreadable.
    DosyaYaz(VeriYolu(QStringLiteral("Editor/LastStyle.dat")), "\xEF\xBB\xBF");
    // The link and resize cases do not create folders themselves, so Editor/ is made here.
    QDir().mkpath(QFileInfo(yazi).absolutePath());
    if (!GetParam().yap(yazi))
        GTEST_SKIP() << "this user can read every file";
    // Size, modification time and link state are captured before the window runs, for comparison
    // after close.
    const QFileInfo once(yazi);
    {
        TAnaEkran& e = EkranOlustur();
        EXPECT_EQ(e.Editor->document()->toPlainText().simplified(), QStringLiteral("Lumascrip Studio Hello Lumascrip"));
        // The failure must reach both the status bar and the log, and the welcome document is
        // shown instead.
        EXPECT_TRUE(e.DurumPanelYazi->text().contains(QLatin1String("last script cannot be read")))
            << e.DurumPanelYazi->text().toStdString();
        EXPECT_TRUE(std::any_of(Gunluk.cbegin(), Gunluk.cend(), [](const QString& s) {
            return s.contains(QLatin1String("last script cannot be read"));
        })) << Gunluk.join(u'\n').toStdString();
        // New content means close has something to store. The file must still be left as it was.
        e.EditorHtmlAyarla(QStringLiteral("<h1>Yeni</h1>"));
        EkranKapat();
        Ekran.reset();
    }
    const QFileInfo sonra(yazi);
    EXPECT_EQ(sonra.isSymLink(), once.isSymLink());
    EXPECT_EQ(sonra.size(), once.size());
    EXPECT_EQ(sonra.lastModified(), once.lastModified());
}
INSTANTIATE_TEST_SUITE_P(, AnaEkranSonBelgeTest, ::testing::ValuesIn(kOkunamazlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// One case of the save question at close: the queued answers and save paths, whether the script
// starts with its own file, and the expected outcome.
struct TKapanisDurum {
    const char* ad;
    friend void PrintTo(const TKapanisDurum& d, std::ostream* os) { *os << d.ad; }
    // Answers to the save question, consumed in order.
    QList<TDiyalogCevap> cevaplar;
    // In the test, any non-empty entry becomes home/yeni.lumascrip, so "%HOME%" is never expanded
    // as text.
    QStringList kaydetDosyalar; // "%HOME%" stands for the test's home folder; empty: the dialog is cancelled
    bool dosyaVar;              // the document already has a file of its own
    // Expected: the window really closed.
    bool kapanir;
    // Expected: the target file holds the new text.
    bool yazilir;
};

class AnaEkranKapanisTest : public StudioTest, public ::testing::WithParamInterface<TKapanisDurum> {};

TEST_P(AnaEkranKapanisTest, KaydetSorusu)
{
    const TKapanisDurum& d = GetParam();
    const QString dosya = BetikYaz(Ortam, QStringLiteral("kendi.lumascrip"), "<h1>Eski</h1>");
    // With dosyaVar, the script starts from its own file, so "Yes" saves there without asking for
    // a name.
    TAnaEkran& e = EkranOlustur(d.dosyaVar ? QStringList{dosya} : QStringList{});
    e.EditorHtmlAyarla(QStringLiteral("<h1>Yeni</h1>"));
    e.Editor->document()->setModified(true);
    for (TDiyalogCevap c : d.cevaplar)
        Diyalog.Cevaplar.append(c);
    const QString yeni = Ortam.Yol(QStringLiteral("home/yeni.lumascrip"));
    for (const QString& k : d.kaydetDosyalar)
        Diyalog.KaydetDosyalar.append(k.isEmpty() ? QString() : yeni);

    e.close();
    // A close is waited for fully only when one is expected; otherwise 200 ms gives a wrong close
    // time to show up.
    DonguyleBekle([&] { return e.Kapandi(); }, d.kapanir ? kUzunBeklemeMs : 200);
    EXPECT_EQ(e.Kapandi(), d.kapanir);
    ASSERT_FALSE(Diyalog.Sorulan.isEmpty());
    EXPECT_EQ(Diyalog.Sorulan.first().Metin, QStringLiteral("Save changes?"));
    EXPECT_EQ(Diyalog.Sorulan.first().Dugmeler, TDiyalogDugme::EvetHayirIptal);
    // The new text lands in the script's own file if it had one, else in the path given to the
    // save dialog.
    const QString hedef = d.dosyaVar ? dosya : yeni;
    EXPECT_EQ(DosyaOku(hedef).contains("Yeni"), d.yazilir);
    // A successful save clears the modified flag. Cancel, "No" or a cancelled save dialog leave it
    // set.
    EXPECT_EQ(e.EditorDegisti(), !d.yazilir);
    // "Studio Closed" is logged only when the close goes through.
    EXPECT_EQ(Gunluk.contains(QStringLiteral("Studio Closed")), d.kapanir);
}

// A cancelled save dialog after "Yes" keeps the window open, the same as answering Cancel.
const TKapanisDurum kKapanislar[] = {
    {"Iptal", {TDiyalogCevap::Iptal}, {}, false, false, false},
    {"Hayir", {TDiyalogCevap::Hayir}, {}, false, true, false},
    {"EvetAdsizKaydeder", {TDiyalogCevap::Evet}, {"%HOME%"}, false, true, true},
    {"EvetKaydetmeIptalEdilince", {TDiyalogCevap::Evet}, {""}, false, false, false},
    {"EvetDosyasinaKaydeder", {TDiyalogCevap::Evet}, {}, true, true, true},
};
INSTANTIATE_TEST_SUITE_P(, AnaEkranKapanisTest, ::testing::ValuesIn(kKapanislar),
                         [](const auto& i) { return std::string(i.param.ad); });

// Opening a file sent from another process goes through the same save question. The outside file
// is opened only when the current document is saved or discarded.
TEST_F(AnaEkranTest, DisaridanAcmaKaydetIptalEdilinceAcmaz)
{
    const QString x = BetikYaz(Ortam, QStringLiteral("x.lumascrip"), "<h1>X</h1>");
    TAnaEkran& e = EkranOlustur();
    e.Editor->document()->setModified(true);
    Diyalog.Cevaplar.append(TDiyalogCevap::Evet);
    // An empty path cancels the save dialog that follows the "Yes".
    Diyalog.KaydetDosyalar.append(QString());
    e.PencereMesajIsle(TYerelMesaj::Ac(x));
    EXPECT_TRUE(e.EditorDegisti());
    EXPECT_TRUE(e.EditorDosya().isEmpty());

    // The document is still modified, so the question is asked again.
    Diyalog.Cevaplar.append(TDiyalogCevap::Iptal);
    e.PencereMesajIsle(TYerelMesaj::Ac(x));
    EXPECT_TRUE(e.EditorDosya().isEmpty());

    Diyalog.Cevaplar.append(TDiyalogCevap::Hayir);
    e.PencereMesajIsle(TYerelMesaj::Ac(x));
    EXPECT_EQ(e.EditorDosya(), x);
    // Beklenmeyen stays empty only if every dialog asked had an answer queued.
    EXPECT_TRUE(Diyalog.Beklenmeyen.isEmpty());
}

// ---- The update check after show ----

// Answers each request once with a fixed body, or takes it and never answers.
class TSurumSunucu : public QTcpServer {
public:
    // The server answers only after "fv=" has arrived, then writes a complete HTTP 200 text/xml
    // reply with the body and closes. In silent mode, connections are accepted and counted but
    // never read.
    explicit TSurumSunucu(QByteArray govde, bool sessiz = false) : FGovde(std::move(govde)), FSessiz(sessiz)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may cover several waiting sockets, so all pending ones are
            // taken.
            while (QTcpSocket* s = nextPendingConnection()) {
                // Counted before the silent check, so a server that never answers still shows that
                // the request arrived.
                ++Istek;
                if (FSessiz)
                    continue;
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // A request may arrive over several reads, so bytes collect per socket until
                    // the marker shows up.
                    FTampon[s] += s->readAll();
                    if (!FTampon[s].contains("fv="))
                        return;
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: " +
                             QByteArray::number(FGovde.size()) + "\r\n\r\n" + FGovde);
                    s->disconnectFromHost();
                });
            }
        });
    }
    // Uses the bound port, so it is valid only after listen.
    QString Adres() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    int Istek = 0;

private:
    QByteArray FGovde;
    bool FSessiz;
    // Bytes received so far, per socket.
    QHash<QTcpSocket*, QByteArray> FTampon;
};

TEST_F(AnaEkranTest, YeniSurumGosterildiktenSonraBildirilir)
{
    TSurumSunucu sunucu(
        R"(<Release Version="3.9" Date="2025-07-01"><HomePage>https://example.org/</HomePage></Release>)");
    ASSERT_TRUE(sunucu.listen(QHostAddress::LocalHost, 0));
    Baglam.SurumAyar.SunucuAdres = sunucu.Adres();
    // No delay after show, so the check starts at once.
    Baglam.SurumGecikmeMs = 0;
    TAnaEkran& e = EkranOlustur();
    // The check runs only after the window is shown, so the panel is still hidden before show.
    EXPECT_TRUE(e.DurumSurumDenetlePanel->isHidden());
    e.show();
    ASSERT_TRUE(DonguyleBekle([&] { return !e.DurumSurumDenetlePanel->isHidden(); }));
    // Exactly one request is sent for one show.
    EXPECT_EQ(sunucu.Istek, 1);
}

TEST_F(AnaEkranTest, AyniSurumHicbirSeyGostermez)
{
    // Unlike 3.9 in the previous test, 3.8 does not count as newer.
    TSurumSunucu sunucu(R"(<Release Version="3.8" Date="2025-07-01"></Release>)");
    ASSERT_TRUE(sunucu.listen(QHostAddress::LocalHost, 0));
    Baglam.SurumAyar.SunucuAdres = sunucu.Adres();
    Baglam.SurumGecikmeMs = 0;
    TAnaEkran& e = EkranOlustur();
    e.show();
    // The test waits until the check has finished, so the hidden panel is its result and not a
    // check still running.
    ASSERT_TRUE(DonguyleBekle([&] { return e.SurumDenetim() && !e.SurumDenetim()->Calisiyor(); }));
    EXPECT_TRUE(e.DurumSurumDenetlePanel->isHidden());
}

TEST_F(AnaEkranTest, KapanisSurumDenetiminiBeklemez)
{
    // An empty body with sessiz set: the request is taken and never answered.
    TSurumSunucu sunucu({}, true);
    ASSERT_TRUE(sunucu.listen(QHostAddress::LocalHost, 0));
    Baglam.SurumAyar.SunucuAdres = sunucu.Adres();
    // The 600000 ms timeout is far beyond any wait here, so only the close can end the request.
    Baglam.SurumAyar.ToplamZamanAsimiMs = 600000;
    Baglam.SurumGecikmeMs = 0;
    TAnaEkran& e = EkranOlustur();
    e.show();
    // The request must be in flight before the close is tested.
    ASSERT_TRUE(DonguyleBekle([&] { return sunucu.Istek == 1; }));
    e.SorusuzKapat(); // aborts the request in flight; its answer never reaches the window
    EXPECT_TRUE(e.Kapandi());
    // The check object is gone right after the close returns.
    EXPECT_EQ(e.SurumDenetim(), nullptr);

    // Closed while the delay still runs: the check never starts.
    Ekran.reset();
    // A long delay keeps the check waiting to start while the second window closes.
    Baglam.SurumGecikmeMs = 600000;
    TAnaEkran& ikinci = EkranOlustur();
    ikinci.show();
    ASSERT_TRUE(DonguyleBekle([&] { return ikinci.SurumBekliyor(); }));
    ikinci.SorusuzKapat();
    EXPECT_FALSE(ikinci.SurumBekliyor());
    // Still one request, from the first window: the delayed check was dropped, not started.
    EXPECT_EQ(sunucu.Istek, 1);
}

// ---- Layout ----

// The regions as the operator sees them: shown, and where they lie.
struct TBolgeler {
    // Visibility of the left column, story list, rundown area, prompter, lower right pages, and
    // the Engine, Message and Controllers tabs.
    bool sol, story, akis, prompter, altSayfalar, engine, mesaj, kumandalar;
};

// isVisible needs every ancestor shown, so the result is meaningful only after the window is
// shown.
TBolgeler BolgeleriOku(TAnaEkran& e)
{
    // Tabs are hidden, not removed, so their visibility is read through the tab bar.
    const auto sekme = [&](QWidget* sayfa) { return e.SagSayfalar->isTabVisible(e.SagSayfalar->indexOf(sayfa)); };
    return {e.PanelSol->isVisible(),      e.PanelStory->isVisible(),  e.PanelAkis->isVisible(),
            e.PanelPrompter->isVisible(), e.PanelSagAlt->isVisible(), sekme(e.SayfaEngine),
            sekme(e.SayfaMesaj),          sekme(e.SayfaKumandalar)};
}

// Opens the layout dialog and confirms one preset: tag 1 is full, 0 is moderate, any other value
// is simple. qWait(0) runs the events posted by the confirm. A failed cast only returns from this
// helper.
void OnAyarUygula(TAnaEkran& e, int tag)
{
    e.AyarYerlesimAc();
    auto* d = dynamic_cast<TAyarYerlesim*>(e.AcikDiyalog());
    ASSERT_NE(d, nullptr);
    (tag == 1 ? d->SecTam : tag == 0 ? d->SecOrta : d->SecAz)->click();
    d->KomutTamam->click();
    QTest::qWait(0);
}

TEST_F(AnaEkranTest, YerlesimOnAyarlariBolgeleriGizlerVeGosterir)
{
    TAnaEkran& e = EkranOlustur();
    e.showNormal();
    e.resize(1324, 864);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    // Splitter handles are found by name; they have no member in the window.
    const auto bolucu = [&](const char* ad) { return e.findChild<QWidget*>(QLatin1String(ad)); };

    // Moderate: the story list fills the left column; the message page goes, the engine and controllers stay.
    OnAyarUygula(e, 0);
    ASSERT_TRUE(DonguyleBekle([&] { return !e.PanelAkis->isVisible(); }));
    TBolgeler b = BolgeleriOku(e);
    EXPECT_TRUE(b.sol && b.story && !b.akis && b.prompter && b.altSayfalar && b.engine && !b.mesaj && b.kumandalar);
    EXPECT_FALSE(bolucu("BolucuAkis")->isVisible());
    // With the rundown gone, the story list takes the whole left column's height.
    ASSERT_TRUE(DonguyleBekle([&] { return e.PanelStory->height() == e.PanelSol->height(); }));

    // Simple: no left column, a narrow right column of control buttons only.
    OnAyarUygula(e, -1);
    ASSERT_TRUE(DonguyleBekle([&] { return !e.PanelSol->isVisible() && e.PanelSag->width() == 230; }));
    b = BolgeleriOku(e);
    EXPECT_TRUE(!b.story && !b.prompter && !b.altSayfalar);
    EXPECT_FALSE(bolucu("BolucuSol")->isVisible());
    // With no left column, the centre starts at the window's left edge.
    EXPECT_EQ(e.PanelOrta->geometry().left(), 0);
    // With the prompter area gone, the control panel grows past its normal 140 px.
    EXPECT_GT(e.PanelKontrol->height(), 140);

    // Full: everything again, the right column opened to 500 px.
    OnAyarUygula(e, 1);
    ASSERT_TRUE(DonguyleBekle([&] { return e.PanelSol->isVisible() && e.PanelSag->width() == 500; }));
    b = BolgeleriOku(e);
    EXPECT_TRUE(b.sol && b.story && b.akis && b.prompter && b.altSayfalar && b.engine && b.mesaj && b.kumandalar);
    EXPECT_TRUE(bolucu("BolucuAkis")->isVisible() && bolucu("BolucuSol")->isVisible());
    EXPECT_EQ(e.PanelKontrol->height(), 140);
    // The rundown area shares the left column again, so the story list is shorter than the column.
    EXPECT_LT(e.PanelStory->height(), e.PanelSol->height());

    // The choice is stored at close.
    OnAyarUygula(e, 0);
    // Settings are written at close, so the file is read right after it.
    EkranKapat();
    const QByteArray kullanici = DosyaOku(VeriYolu(QStringLiteral("LM User Settings.ini")));
    for (const char* satir :
         {"Prompter=1", "Story=1", "Control=1", "Message=0", "Engine=1", "CC=0", "Rundown=0", "RunMos=0", "RunFtp=0"})
        EXPECT_TRUE(kullanici.contains(QByteArray("\r\n") + satir + "\r\n")) << satir;
}

TEST_F(AnaEkranTest, KayitliYerlesimBaslangictaUygulanir)
{
    DosyaYaz(VeriYolu(QStringLiteral("LM User Settings.ini")),
             "[Layout]\r\nStory=0\r\nRundown=1\r\nRunMos=0\r\nRunFtp=1\r\nPrompter=0\r\n");
    TAnaEkran& e = EkranOlustur();
    e.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    const TBolgeler b = BolgeleriOku(e);
    EXPECT_TRUE(b.sol && !b.story && b.akis && !b.prompter && !b.altSayfalar);
    // The MOS tab is hidden and the iNews page is current.
    EXPECT_FALSE(e.AkisSayfalar->isTabVisible(e.AkisSayfalar->indexOf(e.AkisSayfaMos)));
    EXPECT_EQ(e.AkisSayfalar->currentWidget(), e.AkisSayfaInews);
    // Without the prompter, the right column takes the 230 px width the simple preset also uses.
    EXPECT_EQ(e.PanelSag->width(), 230);
}

// ---- Translation ----

TEST_F(AnaEkranTest, DilDosyasiAnaPencereyiCevirir)
{
    // The language keys are read from [Main] and [StdMain]. The window keeps any text whose key
    // the file lacks.
    TAnaEkran& e = EkranOlustur();
    const QString programDizini = Ayar.DizinProgram;
    Ayar.DizinProgram = Ortam.Yol(QStringLiteral("prog/"));
    DosyaYaz(Ayar.DizinProgram + QStringLiteral("Lang/tr.lang"),
             "[Main]\r\nFile=&Dosya\r\nSearch=Ara\r\nType=Tur\r\nEngine=Motor\r\n"
             "[StdMain]\r\nStoryList= Haber Listesi \r\nAlignCenter=Ortala\r\nSpeedUp=Hizlan\r\n");
    TDil::DilYukle(QStringLiteral("TR"));
    TDil::DilUygula_StudioAna(e);
    Ayar.DizinProgram = programDizini;

    // Dereferences the optional directly, so each property read here must exist.
    const auto metin = [&](const char* ad, TDil::TOzellik o, int sira = 0) {
        return *TDil::OzellikOku(*e.findChild<QObject*>(QLatin1String(ad)), o, sira);
    };
    EXPECT_EQ(metin("BarDosya", TDil::TOzellik::Metin), QStringLiteral("&Dosya"));
    EXPECT_EQ(metin("StoryBaslik", TDil::TOzellik::Metin), QStringLiteral("Haber Listesi"));
    EXPECT_EQ(metin("HtActionAlignCenter", TDil::TOzellik::Metin), QStringLiteral("Ortala"));
    EXPECT_EQ(metin("HtActionAlignCenter", TDil::TOzellik::Ipucu), QStringLiteral("Ortala"));
    EXPECT_EQ(metin("HizYukari", TDil::TOzellik::Ipucu), QStringLiteral("Hizlan"));
    // A placeholder gets an ellipsis added to the translated word: "Ara" shows as "Ara…".
    EXPECT_EQ(metin("StoryAra", TDil::TOzellik::Istem), QStringLiteral("Ara\u2026"));
    EXPECT_EQ(metin("CihazListe", TDil::TOzellik::SutunBaslik, 0), QStringLiteral("Tur"));
    EXPECT_EQ(e.SagSayfalar->tabText(e.SagSayfalar->indexOf(e.SayfaEngine)), QStringLiteral("Motor"));
    // A key the language lacks keeps the text the control had.
    EXPECT_EQ(metin("BarDuzen", TDil::TOzellik::Metin), QStringLiteral("&Edit"));
    EXPECT_EQ(e.SagSayfalar->tabText(e.SagSayfalar->indexOf(e.SayfaMesaj)), QStringLiteral("Message"));
    // Drops the loaded language, so later tests start without one.
    Ayar.AktifDilVeri.reset();
}

TEST_F(AnaEkranTest, DilYokkenTasarimMetinleriKalir)
{
    TAnaEkran& e = EkranOlustur();
    // The designer texts stay untouched when no language is loaded; the placeholder then has no
    // ellipsis.
    EXPECT_EQ(e.StoryBaslik->text(), QStringLiteral("Story List"));
    EXPECT_EQ(e.StoryAra->placeholderText(), QStringLiteral("Search"));
}

// ---- Control panel ----

TEST_F(AnaEkranTest, KontrolButonlariPanelinDarYonununYuzdeDoksaniniDoldurur)
{
    TAnaEkran& e = EkranOlustur();
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    // Hiding the title gives the button group the panel's whole inner area.
    e.findChild<QWidget*>(QStringLiteral("KontrolBaslik"))->hide();
    // 800 x 100 inside the panel's 4 px margins.
    e.PanelKontrol->setFixedSize(808, 108);
    ASSERT_TRUE(DonguyleBekle([&] { return e.PanelKontrol->size() == QSize(808, 108); }));
    e.KontrolButonlariDuzenle();
    // The row's unscaled size is 392x72. The scale is 0.9 divided by the larger fill ratio:
    // max(392/800, 72/100) = 0.72, so 0.9/0.72 = 1.25.
    EXPECT_DOUBLE_EQ(e.PanelKontrolButonlar->property("Olcek").toDouble(), 1.25); // 0.9 / max(392/800, 72/100)
    const auto dugme = [&](const char* ad) { return e.findChild<QToolButton*>(QLatin1String(ad))->geometry(); };
    // A 72 px button at scale 1.25 is 90 px. Unscaled left edges 240 and 320 become 300 and 400.
    EXPECT_EQ(dugme("PromptVer"), QRect(0, 0, 90, 90));
    EXPECT_EQ(dugme("PromptGuncelle"), QRect(300, 0, 90, 90));
    EXPECT_EQ(dugme("PrompterHabereGit"), QRect(400, 0, 90, 90));
    // The row is 392*1.25 = 490 by 90. It is centred in 800x100: (800-490)/2 = 155 and (100-90)/2
    // = 5, plus the 4 px margin.
    EXPECT_EQ(e.PanelKontrolButonlar->geometry(), QRect(4 + 155, 4 + 5, 490, 90)); // centred

    // Without the prompter area the buttons stand in a column.
    e.PanelPrompter->hide();
    e.PanelKontrol->setFixedSize(208, 508);
    ASSERT_TRUE(DonguyleBekle([&] { return e.PanelKontrol->size() == QSize(208, 508); }));
    e.KontrolButonlariDuzenle();
    // Inner area 200x500: max(0.36, 0.784) = 0.784, so the scale is about 1.148.
    const double olcek = 0.9 / std::max(72.0 / 200, 392.0 / 500);
    EXPECT_DOUBLE_EQ(e.PanelKontrolButonlar->property("Olcek").toDouble(), olcek);
    // The second button's unscaled top is 80, so 80*1.148 ≈ 91.8 rounds to 92. Its width, 72*1.148
    // ≈ 82.7, rounds to 83.
    EXPECT_EQ(dugme("PromptBaslat").topLeft(), QPoint(0, int(std::lround(80 * olcek))));
    EXPECT_EQ(dugme("PromptBaslat").width(), int(std::lround(72 * olcek)));
}

} // namespace
