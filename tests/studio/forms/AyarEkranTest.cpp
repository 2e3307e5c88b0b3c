/*
 * Tests the settings dialog page by page: which INI keys one change per page writes, how Apply
 * translates the main window and the dialog, MOS start on a taken port, and value conversions
 * between stored settings and the boxes. It also covers screen reader names, per-page rules,
 * parsing of FTP listing lines, stored values above a box's range, refusing port 0, and the hotkey
 * captions. IniOku and Farklar turn the three settings files into maps and diff two snapshots.
 * OkunanAd, AlanMi and OkunanAdlar walk a dialog's pages and sub-tabs to collect the accessible
 * name of every visible control. The fixture can move the program folder to hold language files,
 * and restores it on teardown together with the active language and the secret protector.
 */
#include <platform/secret/SirKorumaMakine.h>
#include <shared/forms/ErisimAd.h>
#include <shared/forms/ListeYardimci.h>
#include <shared/hotkeys/GlobalTuslar.h>
#include <shared/lang/Dil.h>
#include <shared/settings/Ayar.h>
#include <shared/settings/IniDosya.h>
#include <studio/prompter/PrompterYonetim.h>
#include <studio/AnaEkran.h>
#include <studio/forms/AyarAkisSec.h>
#include <studio/forms/AyarEkran.h>
#include <studio/forms/HaberDuzenleEkran.h>
#include <studio/mos/MosYonetim.h>
#include <tests/studio/StudioTestOrtam.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

namespace {

using studio::TAyarEkran;

// Written as plain text into the studio file; the first test checks that a save stores it only in
// protected form.
const QString kDuzParola = QStringLiteral("duz-parola-9");

// Every key of an INI file as section -> key -> value, sections and keys as written.
std::map<std::pair<QString, QString>, QString> IniOku(const QString& yol)
{
    std::map<std::pair<QString, QString>, QString> sonuc;
    QString bolum;
    // Splits on '\n' only; trimming each line then drops the '\r' of CRLF files and any
    // surrounding blanks.
    for (QString satir : QString::fromUtf8(DosyaOku(yol)).split(QLatin1Char('\n'))) {
        satir = satir.trimmed();
        // A bracketed line starts a section, and keys before any section go under an empty section
        // name. Any other line with '=' past its first character is a key, its value being
        // everything after the first '='. So "Pass=a=b" gives Pass -> "a=b", and a repeated key
        // keeps its last value.
        if (satir.startsWith(QLatin1Char('[')) && satir.endsWith(QLatin1Char(']')))
            bolum = satir.mid(1, satir.size() - 2);
        else if (const qsizetype e = satir.indexOf(QLatin1Char('=')); e > 0)
            sonuc[{bolum, satir.left(e)}] = satir.mid(e + 1);
    }
    return sonuc;
}

// (file, section, key) of every value that differs, appeared or went between two readings.
using TFark = std::set<std::tuple<QString, QString, QString>>;
TFark Farklar(const QString& ad, const std::map<std::pair<QString, QString>, QString>& once,
              const std::map<std::pair<QString, QString>, QString>& sonra)
{
    TFark f;
    // This pass catches keys changed or added; the next one catches keys removed. The set keeps
    // each triple once.
    for (const auto& [k, v] : sonra) {
        auto o = once.find(k);
        if (o == once.end() || o->second != v)
            f.insert({ad, k.first, k.second});
    }
    for (const auto& [k, v] : once) {
        if (!sonra.count(k))
            f.insert({ad, k.first, k.second});
    }
    return f;
}

class AyarEkranTest : public StudioTest {
protected:
    void SetUp() override
    {
        // A null FProgramDizin marks that no test has moved the program folder yet.
        StudioTest::SetUp();
        FProgramDizin = QString();
    }
    void TearDown() override
    {
        // The program folder is put back only if DilDosyasi moved it and the window was made.
        if (Ekran && !FProgramDizin.isNull())
            Ayar.DizinProgram = FProgramDizin;
        // Drops the loaded language data, so the next test starts with no translation.
        Ayar.AktifDilVeri.reset();
        StudioTest::TearDown();
        // The protector pointer is cleared only after the base teardown, so a save done while the
        // window closes there still finds it. Koruma itself lives until the fixture is destroyed.
        Ayar.SirKoruma = nullptr;
    }

    // With the default, the dialog opens on the page remembered from its last closing, as
    // SayfaKurallari checks.
    TAyarEkran& Ac(int sayfa = TAnaEkran::kAyarSayfaSon)
    {
        Ekran->AyarEkranAc(sayfa);
        auto* d = dynamic_cast<TAyarEkran*>(Ekran->AcikDiyalog());
        EXPECT_NE(d, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        return *d;
    }

    // A language file in a program folder of the test's own.
    void DilDosyasi(const QString& ad, const QByteArray& icerik)
    {
        // The original program folder is saved on the first call only, so a second language file
        // does not overwrite it with the test's own folder.
        if (FProgramDizin.isNull())
            FProgramDizin = Ayar.DizinProgram;
        Ayar.DizinProgram = Ortam.Yol(QStringLiteral("prog/"));
        // Language files go in the Lang folder below the moved program folder.
        DosyaYaz(Ayar.DizinProgram + QStringLiteral("Lang/") + ad, icerik);
    }

    QString FProgramDizin;
    std::unique_ptr<TSirKorumaMakine> Koruma; // outlives the window, which saves at its close
};

// A language file with a display name and a few keys in [Main], [StdMain] and [StdSettings]. It
// has no entry for the remote engine choice or the MOS ID field, which the tests use to check that
// missing keys keep their English text.
const QByteArray kTurkce = "\xEF\xBB\xBF[Language]\r\nName=T\xC3\xBCrk\xC3\xA7"
                           "e\r\n"
                           "[Main]\r\nGeneral=Genel\r\nPort=Kap\xC4\xB1\r\nSettings=Ayarlar\r\n"
                           "[StdMain]\r\nStoryList=Haber Listesi\r\n"
                           "[StdSettings]\r\nMosStopped=MOS Durdu\r\nLocalEngine=Yerel Motor\r\n";

TEST_F(AyarEkranTest, HerSayfadaBirDegisiklikUcDosyayaBeklenenFarkiVerir)
{
    // The password starts in plain text, so the test can watch the dialog store it protected.
    StudioAyarYaz("[INews]\r\nPass=" + kDuzParola.toUtf8() + "\r\nUser=eski\r\n");
    TAnaEkran& e = EkranOlustur();
    ASSERT_EQ(Ayar.INews.Parola, kDuzParola);
    // The protector is built from a machine-id file in the test folder and is set in Ayar only
    // after the window exists.
    Koruma = std::make_unique<TSirKorumaMakine>(
        QStringList{DosyaYaz(Ortam.Yol(QStringLiteral("machine-id")), "0123456789abcdef0123456789abcdef\n")});
    TSirKorumaMakine& koruma = *Koruma;
    Ayar.SirKoruma = Koruma.get();
    DilDosyasi(QStringLiteral("TR.lang"), kTurkce);

    // The files as they stand before the dialog, the password still as the user typed it in the file.
    Ayar.AyarlariKaydet();
    TIniDosya studioIni = TIniDosya::YazmakIcinAc(Ayar.AyarDosyaStudio);
    studioIni.YazMetin(QStringLiteral("INews"), QStringLiteral("Pass"), kDuzParola);
    studioIni.Kaydet(Ayar.AyarDosyaStudio);
    const auto global = IniOku(Ayar.AyarDosyaGlobal);
    const auto studio = IniOku(Ayar.AyarDosyaStudio);
    const auto kullanici = IniOku(Ayar.AyarDosyaKullanici);
    ASSERT_EQ(studio.at({"INews", "Pass"}), kDuzParola);

    TAyarEkran& d = Ac(TAyarEkran::sfGenel);
    EXPECT_EQ(d.Sayfalar->currentIndex(), TAyarEkran::sfGenel);
    // Diller holds the codes of the language files found, here TR alone; the combo shows each
    // file's Name.
    EXPECT_EQ(d.Diller, QStringList{QStringLiteral("TR")});
    EXPECT_EQ(d.GenelDil->itemText(0), QStringLiteral("Türkçe"));
    EXPECT_EQ(d.INewsParola->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d.INewsParola->text(), kDuzParola);

    // One change on each page: language, logging, font size, preview rate, remote address, MOS ID,
    // user name and the hotkey switch.
    d.GenelDil->setCurrentIndex(0);
    d.GenelLog->setChecked(false);
    d.EditorDefaultFontSize->setValue(200);
    MetinSec(*d.OnizleFps, QStringLiteral("25"));
    d.EngineUzakAdres->setText(QStringLiteral("10.1.2.3"));
    d.MosMosID->setText(QStringLiteral("PROMPTER9"));
    d.INewsKullanici->setText(QStringLiteral("yeni"));
    d.KisayolAktif->setChecked(true);
    d.KomutTamam->click();
    EXPECT_TRUE(DonguyleBekle([&] { return e.AcikDiyalog() == nullptr; }));

    TFark fark = Farklar(QStringLiteral("global"), global, IniOku(Ayar.AyarDosyaGlobal));
    fark.merge(Farklar(QStringLiteral("studio"), studio, IniOku(Ayar.AyarDosyaStudio)));
    fark.merge(Farklar(QStringLiteral("user"), kullanici, IniOku(Ayar.AyarDosyaKullanici)));
    // Each change lands in one key of one file. Pass differs too, though it was not edited,
    // because it is now stored protected.
    const TFark beklenen = {
        {"global", "Global", "Language"},
        {"studio", "Prompt", "Logging"},
        {"studio", "Editor", "DefaultFontSize"},
        {"user", "Preview", "Fps"},
        {"studio", "Engine", "RemoteAddress"},
        {"studio", "Mos", "MosID"},
        {"studio", "INews", "User"},
        {"studio", "INews", "Pass"},
        {"studio", "Hotkeys", "Active"},
    };
    EXPECT_EQ(fark, beklenen);

    const auto sonra = IniOku(Ayar.AyarDosyaStudio);
    const QString saklanan = sonra.at({"INews", "Pass"});
    // The stored value carries the protected prefix, the plain text appears nowhere in the file,
    // and Coz gives the original back.
    EXPECT_TRUE(saklanan.startsWith(QStringLiteral("enc:v1:"))) << saklanan.toStdString();
    EXPECT_FALSE(DosyaOku(Ayar.AyarDosyaStudio).contains(kDuzParola.toUtf8()));
    EXPECT_EQ(koruma.Coz(saklanan), kDuzParola);
    EXPECT_EQ(IniOku(Ayar.AyarDosyaGlobal).at({"Global", "Language"}), QStringLiteral("TR"));
    EXPECT_EQ(IniOku(Ayar.AyarDosyaKullanici).at({"Preview", "Fps"}), QStringLiteral("25"));
    EXPECT_EQ(sonra.at({"Hotkeys", "Active"}), QStringLiteral("1"));
    // The window follows at once: the capture rate, the engine shown, the hot keys.
    EXPECT_EQ(e.Prompter().EkranYakalaSaat()->interval(), 40);
    // Only the remote address was typed; the local choice stands, so the main window still shows
    // the local label.
    EXPECT_EQ(e.EngineAdres->text(), QStringLiteral("(Local Engine)"));
    EXPECT_TRUE(GlobalTusNesne().Aktif());
    // The page the dialog was on at OK is remembered.
    EXPECT_EQ(AyarDurum.AyarSayfaSira, TAyarEkran::sfGenel);
    // The global hotkeys are one process-wide object, so they are switched off again for the tests
    // that follow.
    GlobalTusNesne().SetAktif(false);
}

TEST_F(AyarEkranTest, DilUygulaIleAnaPencereVeDiyalogCevrilir)
{
    TAnaEkran& e = EkranOlustur();
    DilDosyasi(QStringLiteral("TR.lang"), kTurkce);
    // EN.lang has no Name, so its entry in the combo is its code.
    DosyaYaz(Ayar.DizinProgram + QStringLiteral("Lang/EN.lang"), "[Main]\r\nGeneral=General\r\n"); // no name: its code
    TAyarEkran& d = Ac(TAyarEkran::sfEngine);
    ASSERT_EQ(d.Diller.size(), 2);
    // TR is found by its index in Diller; with two entries, 1 - tr is the other one.
    const int tr = int(d.Diller.indexOf(QStringLiteral("TR")));
    ASSERT_GE(tr, 0);
    EXPECT_EQ(d.GenelDil->itemText(1 - tr), QStringLiteral("EN"));
    EXPECT_EQ(d.GenelDil->currentIndex(), -1); // the settings name no language
    EXPECT_EQ(d.Sayfalar->tabText(0), QStringLiteral("General"));

    d.GenelDil->setCurrentIndex(tr);
    // Apply alone, without closing, must translate both the main window and the open dialog.
    d.KomutUygula->click();
    EXPECT_EQ(Ayar.AktifDil, QStringLiteral("TR"));
    EXPECT_EQ(e.StoryBaslik->text(), QStringLiteral("Haber Listesi"));
    EXPECT_EQ(d.Sayfalar->tabText(0), QStringLiteral("Genel"));
    EXPECT_EQ(d.EngineLokalSec->text(), QStringLiteral("Yerel Motor"));
    // Both port captions get the same translation.
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("EngineLokalPortBaslik"))->text(), QStringLiteral("Kapı"));
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("INewsPortBaslik"))->text(), QStringLiteral("Kapı"));
    // Either the translated stopped text or a running MOS server satisfies the wait.
    EXPECT_TRUE(DonguyleBekle(
        [&] { return d.MosDurum->text() == QStringLiteral("MOS Durdu") || e.MosYonetim()->SunucuAktif(); }));
    // A key the language lacks keeps its text.
    EXPECT_EQ(d.EngineUzakSec->text(), QStringLiteral("Remote Engine"));
    // Apply has already written the chosen language to the global file.
    EXPECT_EQ(IniOku(Ayar.AyarDosyaGlobal).at({"Global", "Language"}), QStringLiteral("TR"));
    d.KomutVazgec->click();
}

TEST_F(AyarEkranTest, MosDoluPortaBaslarkenDurduYazar)
{
    TAnaEkran& e = EkranOlustur();
    TMosYonetim& mos = *e.MosYonetim();
    TAyarEkran& d = Ac(TAyarEkran::sfMos);
    // MOS is stopped first, so the port fields can be changed and the start tried afresh.
    d.MosDurdur->click();
    EXPECT_FALSE(mos.SunucuAktif());

    // Two free ports, then one of them taken.
    quint16 bos[2] = {};
    // Each server listens on port 0 to get a free port from the system, and closes when s leaves
    // scope, so both ports are free again when they are set.
    for (quint16& p : bos) {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::Any, 0));
        p = s.serverPort();
    }
    d.MosPortLower->setValue(bos[0]);
    d.MosPortUpper->setValue(bos[1]);
    d.MosBaslat->click();
    EXPECT_TRUE(mos.SunucuAktif());
    EXPECT_TRUE(DonguyleBekle([&] { return d.MosDurum->text() == QStringLiteral("MOS Started"); }));
    d.MosDurdur->click();
    EXPECT_TRUE(DonguyleBekle([&] { return d.MosDurum->text() == QStringLiteral("MOS Stopped"); }));

    // dolu keeps its port for the rest of the test, so starting MOS with it as the lower port
    // fails.
    QTcpServer dolu;
    ASSERT_TRUE(dolu.listen(QHostAddress::Any, 0));
    d.MosPortLower->setValue(dolu.serverPort());
    d.MosBaslat->click();
    EXPECT_FALSE(mos.SunucuAktif());
    // One status tick later it still says so.
    QSignalSpy tik(&d.MosDurumSaat, &QTimer::timeout);
    EXPECT_TRUE(DonguyleBekle([&] { return tik.count() > 0; }));
    EXPECT_EQ(d.MosDurum->text(), QStringLiteral("MOS Stopped"));
    // The status style still carries the colour the test expects for the failed start.
    EXPECT_TRUE(d.MosDurum->styleSheet().contains(QStringLiteral("#ff6347")));
    d.KomutVazgec->click();
}

TEST_F(AyarEkranTest, DegerDonusumleri)
{
    // HeaderScale 100 shows as the default choice, and one bracket pair is stored.
    StudioAyarYaz("[Editor]\r\nHeaderScale=100\r\nRtlOption=1\r\nRtlActive=1\r\n"
                  "[Mos]\r\nHideChars=1\r\nHideCharsCount=1\r\nHideCharsText1=(\t)\r\n");
    // A preview rate of 20, which the rate box does not offer.
    DosyaYaz(VeriYolu(QStringLiteral("LM User Settings.ini")), "[Preview]\r\nFps=20\r\n");
    TAnaEkran& e = EkranOlustur();
    ASSERT_EQ(Ayar.Onizle_Fps, 20);
    ASSERT_TRUE(e.MenuBelgeRtl->isChecked());
    TAyarEkran& d = Ac(TAyarEkran::sfEditor);
    EXPECT_EQ(d.EditorBaslikOran->currentIndex(), 0);
    EXPECT_EQ(d.EditorBaslikOran->currentText(), QStringLiteral("(Default)"));
    EXPECT_EQ(d.OnizleFps->currentIndex(), -1); // not offered
    EXPECT_EQ(d.EditorParaBosluk->currentText(), QStringLiteral("0.1"));
    ASSERT_EQ(d.MosParGizleGrid->rowCount(), 1);

    // Blanks around names and blank lines: Apply keeps /A and /B, stores them as "/A;/B;", and
    // rewrites the memo as "/A\n/B".
    d.INewsRundownListe->setPlainText(QStringLiteral("  /A \n\n/B\n   \n"));
    d.MosParGizleGrid->setCurrentCell(0, 0);
    // Deleting the only pair leaves none, and after Apply the hide switch is off as well.
    d.findChild<QToolButton*>(QStringLiteral("MosParGizleSil"))->click();
    d.EditorRtlOpsiyon->setChecked(false);
    MetinSec(*d.EditorBaslikOran, QStringLiteral("80%"));
    d.KomutUygula->click();

    // With no rate chosen in the box, Apply stores 15.
    EXPECT_EQ(Ayar.Onizle_Fps, 15);
    EXPECT_EQ(Ayar.Editor_BaslikOran, 80);
    EXPECT_EQ(Ayar.INews.RundownListe, QStringLiteral("/A;/B;"));
    EXPECT_EQ(d.INewsRundownListe->toPlainText(), QStringLiteral("/A\n/B"));
    EXPECT_EQ(e.AkisListeInews->count(), 2);
    EXPECT_EQ(Ayar.Mos_ParGizleMetinAdet, 0);
    EXPECT_FALSE(Ayar.Mos_ParGizle);
    // With the option off, the main window's right-to-left menu item is hidden.
    EXPECT_FALSE(e.MenuBelgeRtl->isVisible());
    EXPECT_FALSE(e.MenuBelgeRtl->isChecked()); // right-to-left editing went off with the option

    // The first pair and the switch in one go keep the switch on.
    d.findChild<QToolButton*>(QStringLiteral("MosParGizleEkle"))->click();
    d.MosParGizleGrid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("[")));
    d.MosParGizle->setChecked(true);
    // (Default) is stored as 100, the same value that shows as (Default) on opening.
    MetinSec(*d.EditorBaslikOran, QStringLiteral("(Default)"));
    d.KomutUygula->click();
    EXPECT_TRUE(Ayar.Mos_ParGizle);
    ASSERT_EQ(Ayar.Mos_ParGizleMetinDizi.size(), 1);
    EXPECT_EQ(Ayar.Mos_ParGizleMetinDizi[0][0], QStringLiteral("["));
    EXPECT_EQ(Ayar.Editor_BaslikOran, 100);
    d.KomutVazgec->click();
}

// A stored queue name with blanks around it: the rundown pane lists it the same at start and after an Apply.
TEST_F(AyarEkranTest, InewsKuyrukListesiUygulamadanSonraAyni)
{
    // Blanks and tabs around each entry; the pane must show them trimmed both at start and after
    // Apply.
    StudioAyarYaz("[INews]\r\nRundownList= /.QUEUE ;\t/B/.RUNDOWN\t;\r\n");
    TAnaEkran& e = EkranOlustur();
    const auto liste = [&] {
        QStringList l;
        for (int i = 0; i < e.AkisListeInews->count(); ++i)
            l << QLatin1Char('[') + e.AkisListeInews->item(i)->text() + QLatin1Char(']');
        return l.join(QLatin1Char(' ')).toStdString();
    };
    const std::string beklenen = "[/.QUEUE] [/B/.RUNDOWN]";
    EXPECT_EQ(liste(), beklenen);
    TAyarEkran& d = Ac(TAyarEkran::sfFtp);
    EXPECT_EQ(d.INewsRundownListe->toPlainText().toStdString(), "/.QUEUE\n/B/.RUNDOWN");
    QTest::mouseClick(d.KomutUygula, Qt::LeftButton);
    EXPECT_EQ(liste(), beklenen);
    // Apply writes the trimmed names back, each followed by ';'.
    EXPECT_EQ(Ayar.INews.RundownListe, QStringLiteral("/.QUEUE;/B/.RUNDOWN;"));
    QTest::mouseClick(d.KomutVazgec, Qt::LeftButton);
}

// What a screen reader says a control is: a combo box by the label that names it (its own name is its value), any
// other control by its name, else by its label.
QString OkunanAd(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    // A widget with no accessible interface reads as no name.
    if (!a)
        return {};
    const auto etiketler = a->relations(QAccessible::Label);
    // Only the first label relation is used.
    const QString etiket = etiketler.isEmpty() ? QString() : etiketler.first().first->text(QAccessible::Name);
    // A combo box's accessible name is its current value, so its label is what names it.
    if (qobject_cast<QComboBox*>(w))
        return etiket;
    const QString ad = a->text(QAccessible::Name);
    // A name of blanks only counts as none, and the label is used instead.
    return ad.trimmed().isEmpty() ? etiket : ad;
}

bool AlanMi(const QWidget* w)
{
    // The kinds of widget treated as operator controls; any class derived from them counts too.
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

// Every control an operator works in the dialog, on every page and sub-page as each is shown, with what a screen
// reader reads for it; the inner parts of a control (a spin box's edit, a tab bar's arrows) are left out.
std::map<QString, QString> OkunanAdlar(QDialog& d, QTabWidget* sayfalar)
{
    std::map<QString, QString> adlar;
    // topla reads only what is visible now, so it runs once for each page and sub-tab shown.
    const auto topla = [&] {
        for (QWidget* w : d.findChildren<QWidget*>()) {
            if (!AlanMi(w) || !w->isVisible())
                continue;
            bool ic = false;
            // A control inside another control or inside a tab bar is an inner part and is
            // skipped; the walk up stops at the dialog.
            for (QWidget* u = w->parentWidget(); u && u != &d; u = u->parentWidget())
                ic = ic || AlanMi(u) || qobject_cast<QTabBar*>(u);
            // Also skips controls whose parent is a tab bar, such as its scroll arrows. Unnamed
            // controls are keyed by class name, so two of one class share one entry and the last
            // read wins. Revisiting a control writes the same key again.
            if (!ic && !qobject_cast<QTabBar*>(w->parentWidget()))
                adlar[w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName()] =
                    OkunanAd(w);
        }
    };
    // With no tab widget the loop runs once, over the dialog as it stands.
    for (int i = 0; i < (sayfalar ? sayfalar->count() : 1); ++i) {
        if (sayfalar)
            sayfalar->setCurrentIndex(i);
        // A page with sub-tabs is read once per sub-tab. The page's own controls outside them are
        // visible each time and land under the same keys.
        const QList<QTabWidget*> altlar =
            sayfalar ? sayfalar->widget(i)->findChildren<QTabWidget*>() : QList<QTabWidget*>();
        if (altlar.isEmpty())
            topla();
        for (QTabWidget* alt : altlar) {
            for (int j = 0; j < alt->count(); ++j) {
                alt->setCurrentIndex(j);
                topla();
            }
        }
    }
    return adlar;
}

// One expected pair: a control's object name and the name a screen reader should read for it.
struct TErisimDurum {
    const char* alan;
    const char* ad;
};
// The fields whose name is not the text they show, and a few that are.
const TErisimDurum kAyarAdlari[] = {
    {"GenelDil", "Language"},
    {"GenelLog", "Logging"},
    {"EditorDefaultFont", "Default Font Name"},
    {"EditorDefaultFontBold", "Default Bold Style"},
    {"EditorDefaultFontSize", "Default Font Size"},
    {"EditorHizalaSol", "Left"},
    {"EditorHizalaGenis", "Justify"},
    {"EditorKelimeBol", "Word Break"},
    {"EditorParaBosluk", "Paragraph Gap"},
    {"EditorBaslikOran", "Header Scale"},
    {"EditorBaslikRenk", "Header Color"},
    {"EditorBaslikRenk2", "Header Text Color"},
    {"EditorBaslikRenkOto", "Auto"},
    {"EditorDefaultMarjin", "Margin"},
    {"EditorRtlOpsiyon", "Right-to-Left Option"},
    {"OnizleFps", "FPS"},
    {"OnizleOlcek", "DPI Scale"},
    {"OnizleMirror", "Mirror (Horizontal)"},
    {"EngineLokalPort", "Port"},
    {"EngineUzakAdres", "Address"},
    {"EngineUzakPort", "Port"},
    {"EngineUzakKumanda",
     "Activate control of local controllers and send commands to the remote engine. (Restart required)"},
    {"MosMosID", "Teleprompter MOS ID"},
    {"MosPortLower", "Lower port"},
    {"MosPortUpper", "Upper port"},
    {"MosNcsAdres", "Remote NCS Address"},
    {"MosNcsID", "Remote NCS ID"},
    {"MosParGizleGrid", "Bracket pairs to remove"},
    {"MosParGizleEkle", "Add a bracket pair"},
    {"MosParGizleSil", "Delete the bracket pair"},
    {"MosYorumAyiracA", "Opening comment bracket"},
    {"MosYorumAyiracB", "Closing comment bracket"},
    {"MosYorumAyiracRenkA", "Opening comment bracket color"},
    {"MosYorumAyiracRenkB", "Closing comment bracket color"},
    {"INewsAdres", "Address"},
    {"INewsPort", "Port"},
    {"INewsKullanici", "Username"},
    {"INewsParola", "Password"},
    {"INewsDizin", "Initial Dir"},
    {"INewsRundownListe", "Rundown List:"},
    {"INewsDizinBul", "Add rundowns from the server"},
    {"INewsDizinSil", "Remove the rundown"},
    {"INewsDizinYukari", "Move the rundown up"},
    {"INewsDizinAsagi", "Move the rundown down"},
    {"INewsCCGizle", "CC Hide"},
    {"INewsCCRenkli", "CC Alternate Color"},
    {"KisayolAktif", "Enable Global Hotkeys"},
    {"Kisayol_HizYukari", "Speed Up"},
    {"Kisayol_ImleceGit", "Jump to Cursor"},
};

// Read as a screen reader reads it, every field of every page has a name, and it says what the field is.
TEST_F(AyarEkranTest, HerAlanOkunurAdliDir)
{
    EkranOlustur();
    TAyarEkran& d = Ac(TAyarEkran::sfGenel);
    const std::map<QString, QString> adlar = OkunanAdlar(d, d.Sayfalar);
    for (const auto& [alan, ad] : adlar)
        EXPECT_FALSE(ad.trimmed().isEmpty()) << alan.toStdString() << " has no name";
    for (const TErisimDurum& e : kAyarAdlari) {
        const auto it = adlar.find(QLatin1String(e.alan));
        // A field missing from the map was not visible on any page or sub-tab.
        ASSERT_NE(it, adlar.end()) << e.alan << " is not on any page";
        EXPECT_EQ(it->second.toStdString(), e.ad) << e.alan;
    }
    // The fields the labels name are their buddies, so a label's mnemonic and a screen reader find them.
    for (QLabel* etiket : d.findChildren<QLabel*>()) {
        // Only labels whose object name ends in Baslik are required to have a buddy.
        if (etiket->objectName().endsWith(QLatin1String("Baslik"))) {
            EXPECT_NE(etiket->buddy(), nullptr) << etiket->objectName().toStdString();
        }
    }

    // The names follow a translation: the one beside its field and the one a row away.
    DilDosyasi(QStringLiteral("TR.lang"), kTurkce);
    // The language file is written first and the dialog reopened, so the new dialog lists TR.
    d.KomutVazgec->click();
    ASSERT_TRUE(DonguyleBekle([&] { return Ekran->AcikDiyalog() == nullptr; }));
    TAyarEkran& tr = Ac(TAyarEkran::sfGenel);
    tr.GenelDil->setCurrentIndex(int(tr.Diller.indexOf(QStringLiteral("TR"))));
    tr.KomutUygula->click();
    ASSERT_EQ(Ayar.AktifDil, QStringLiteral("TR"));
    EXPECT_EQ(OkunanAd(tr.EngineLokalPort).toStdString(), "Kapı");
    EXPECT_EQ(OkunanAd(tr.INewsPort).toStdString(), "Kapı");
    EXPECT_EQ(OkunanAd(tr.MosMosID).toStdString(), "Teleprompter MOS ID"); // a key the language lacks

    // The rundown picker, opened with its button (it finds no server here).
    Diyalog.Cevaplar.append(TDiyalogCevap::Tamam);
    tr.Sayfalar->setCurrentIndex(TAyarEkran::sfFtp);
    tr.INewsAdres->setText(QStringLiteral("127.0.0.1"));
    tr.INewsPort->setValue(9);
    tr.INewsDizin->setText(QStringLiteral("/"));
    tr.findChild<QToolButton*>(QStringLiteral("INewsDizinBul"))->click();
    ASSERT_NE(tr.AcikSecici(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tr.AcikSecici()));
    // The picker has no tab widget, so nullptr makes OkunanAdlar read it in one pass.
    const std::map<QString, QString> secici = OkunanAdlar(*tr.AcikSecici(), nullptr);
    for (const auto& [alan, ad] : secici)
        EXPECT_FALSE(ad.trimmed().isEmpty()) << alan.toStdString() << " has no name";
    ASSERT_TRUE(secici.count(QStringLiteral("Agac")));
    EXPECT_EQ(secici.at(QStringLiteral("Agac")).toStdString(), "Folders and rundowns on the server");
    EXPECT_EQ(secici.at(QStringLiteral("EkleBtn")).toStdString(), "Add");
    tr.AcikSecici()->close();
}

// The story edit dialog read the same way.
TEST_F(AyarEkranTest, HaberDuzenleAlanlariOkunurAdlidir)
{
    // The dialog is held through QPointer, which turns null if the dialog is deleted.
    QPointer<THaberDuzenleEkran> e =
        HaberDuzenleEkranAc(nullptr, {QStringLiteral("Opening"), QStringLiteral("A1"), false}, {});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.data()));
    const std::map<QString, QString> adlar = OkunanAdlar(*e, nullptr);
    const std::map<QString, QString> beklenen = {{"HaberBaslik", "Header"},
                                                 {"HaberSayfa", "Page"},
                                                 {"HaberGizli", "Disabled"},
                                                 {"KomutTamam", "OK"},
                                                 {"KomutVazgec", "Cancel"}};
    // Exact equality: the dialog shows no other visible control than these five.
    EXPECT_EQ(adlar, beklenen);
    e->close();
}

TEST_F(AyarEkranTest, SayfaKurallari)
{
    TAnaEkran& e = EkranOlustur();
    TAyarEkran& d = Ac(TAyarEkran::sfKisayol);
    // Reset keeps the enable switch.
    for (QComboBox* c : {d.Kisayol_BaslatDurdur, d.Kisayol_HizYukari, d.Kisayol_HizAsagi, d.Kisayol_BosEkran,
                         d.Kisayol_FtpGuncelle, d.Kisayol_ImleceGit})
        c->setCurrentIndex(0);
    // Whatever state the switch had before Reset must come through unchanged, and the main panel's
    // enabled state follows it.
    const bool aktif = d.KisayolAktif->isChecked();
    d.findChild<QPushButton*>(QStringLiteral("KisayolSifirla"))->click();
    EXPECT_EQ(d.Kisayol_BaslatDurdur->currentText(), QStringLiteral("F5"));
    EXPECT_EQ(d.Kisayol_FtpGuncelle->currentText(), QStringLiteral("F9"));
    EXPECT_EQ(d.Kisayol_ImleceGit->currentText(), QStringLiteral("F12"));
    EXPECT_EQ(d.KisayolAktif->isChecked(), aktif);
    EXPECT_EQ(d.KisayolAnaPanel->isEnabled(), aktif);
    // The switch is read by its label, not by the group around it.
    EXPECT_EQ(ErisimAdi(d.KisayolAktif), QStringLiteral("Enable Global Hotkeys"));
    // The speed-up box has exactly one label relation, its caption.
    const auto etiketler = QAccessible::queryAccessibleInterface(d.Kisayol_HizYukari)->relations(QAccessible::Label);
    ASSERT_EQ(etiketler.size(), 1);
    EXPECT_EQ(etiketler.first().first->text(QAccessible::Name), QStringLiteral("Speed Up"));
    d.Kisayol_HizAsagi->setCurrentIndex(0); // "(None)"
    d.KomutUygula->click();
    // (None) is stored as 0.
    EXPECT_EQ(Ayar.Kisayol_HizAsagi, 0);
    EXPECT_EQ(Ayar.Kisayol_BaslatDurdur, 116);

    // The "CC" rule: hiding the captions unticks and locks the alternate colour.
    d.INewsCCRenkli->setChecked(true);
    d.INewsCCGizle->setChecked(true);
    EXPECT_FALSE(d.INewsCCRenkli->isChecked());
    EXPECT_FALSE(d.INewsCCRenkli->isEnabled());

    // Alignment: the value lives in the group's hint, the marker on its button.
    d.findChild<QToolButton*>(QStringLiteral("EditorHizalaSag"))->click();
    // The chosen alignment is read back from the group's tooltip, and Apply stores the same word.
    EXPECT_EQ(d.EditorHizala->toolTip(), QStringLiteral("Right"));
    d.KomutUygula->click();
    EXPECT_EQ(Ayar.Editor_DefaultFontAlign, QStringLiteral("Right"));

    // Preview sample and the engine choice.
    d.OnizleFlip->setChecked(true);
    // Flip mirrors the sample vertically: a Y scale of -1, with X left at 1.
    EXPECT_EQ(d.OnizleOrnek->OlcekY(), -1);
    EXPECT_EQ(d.OnizleOrnek->OlcekX(), 1);
    d.EngineUzakSec->setChecked(true);
    EXPECT_TRUE(d.EngineUzakSec->font().bold());
    EXPECT_FALSE(d.EngineLokalSec->font().bold());
    EXPECT_EQ(d.EngineSecimZemin->height(), 165);

    // The grid works only while its box is ticked; its rows stop at twenty.
    EXPECT_FALSE(d.MosParGizlePanel->isEnabled());
    d.MosParGizle->setChecked(true);
    EXPECT_TRUE(d.MosParGizlePanel->isEnabled());
    // The grid is filled to the limit directly, then Add must refuse a further row with a message.
    d.MosParGizleGrid->setRowCount(TAyarEkran::kParGizleSatirSinir);
    d.findChild<QToolButton*>(QStringLiteral("MosParGizleEkle"))->click();
    EXPECT_EQ(d.MosParGizleGrid->rowCount(), TAyarEkran::kParGizleSatirSinir);
    ASSERT_FALSE(Diyalog.Sorulan.isEmpty());
    EXPECT_EQ(Diyalog.Sorulan.last().Metin, QStringLiteral("Max 20 items only!"));

    // An empty initial folder asks for it before the picker opens.
    d.INewsDizin->setText(QStringLiteral("  "));
    // A folder of blanks counts as empty: a message comes, and no picker opens.
    d.findChild<QToolButton*>(QStringLiteral("INewsDizinBul"))->click();
    EXPECT_EQ(Diyalog.Sorulan.last().Metin, QStringLiteral("Please fill required field!"));
    EXPECT_EQ(d.AcikSecici(), nullptr);

    // The memo's own buttons.
    d.INewsRundownListe->setPlainText(QStringLiteral("/A\n/B\n/C"));
    QTextCursor c(d.INewsRundownListe->document()->findBlockByNumber(0));
    d.INewsRundownListe->setTextCursor(c);
    d.findChild<QToolButton*>(QStringLiteral("INewsDizinAsagi"))->click();
    EXPECT_EQ(d.INewsRundownListe->toPlainText(), QStringLiteral("/B\n/A\n/C"));
    EXPECT_EQ(d.INewsRundownListe->textCursor().blockNumber(), 1);
    // Delete removes the line the cursor is in, /A.
    d.findChild<QToolButton*>(QStringLiteral("INewsDizinSil"))->click();
    EXPECT_EQ(d.INewsRundownListe->toPlainText(), QStringLiteral("/B\n/C"));
    // The duplicate check ignores case: /b matches the existing /B.
    d.INewsRundownListeEkle(QStringLiteral("/b"));
    EXPECT_EQ(Diyalog.Sorulan.last().Metin, QStringLiteral("'/b' rundown already exists!"));
    d.INewsRundownListeEkle(QStringLiteral("/D"));
    EXPECT_EQ(d.INewsRundownListe->toPlainText(), QStringLiteral("/B\n/C\n/D"));

    // Cancel keeps what Apply took; the page is remembered for the next opening.
    d.Sayfalar->setCurrentIndex(TAyarEkran::sfFtp);
    d.KomutVazgec->click();
    EXPECT_TRUE(DonguyleBekle([&] { return e.AcikDiyalog() == nullptr; }));
    // Cancel does not undo what an earlier Apply took.
    EXPECT_EQ(Ayar.Editor_DefaultFontAlign, QStringLiteral("Right"));
    EXPECT_EQ(AyarDurum.AyarSayfaSira, TAyarEkran::sfFtp);
    TAyarEkran& d2 = Ac();
    EXPECT_EQ(d2.Sayfalar->currentIndex(), TAyarEkran::sfFtp);
    d2.KomutVazgec->click();
}

// One listing line for ListeGirdiCoz: ad names the case, satir is the line, and girdi says whether
// it is an entry at all. isim and dizin are the expected name and folder flag.
struct TGirdiDurum {
    const char* ad;
    const char* satir;
    bool girdi;
    const char* isim;
    bool dizin;
};
// Unix lines with a time, with a year and without a group column; an ISO-dated line; names
// containing colons and spaces, kept whole; DOS lines for a folder and a file. Last come two lines
// that are not entries: the total line and "..".
const TGirdiDurum kGirdiler[] = {
    {"UnixSaat", "drwxr-xr-x   2 inews    inews        4096 Dec 16 10:15 .NEWS", true, ".NEWS", true},
    {"UnixYil", "drwxr-xr-x 2 inews inews 4096 Dec 16  2025 .OLD", true, ".OLD", true},
    {"GrupYok", "drwxr-xr-x 2 inews 4096 Dec 16 10:15 .NOGROUP", true, ".NOGROUP", true},
    {"IsoTarih", "drwxr-xr-x 1 inews inews 0 2026-12-16 10:15:02 .RUNDOWN", true, ".RUNDOWN", true},
    {"Dosya", "-rw-r--r-- 1 inews inews 300 2026-12-16 10:15:02 0000A001:00000001:675FF00E STORY 1", true,
     "0000A001:00000001:675FF00E STORY 1", false},
    {"BoslukluAd", "drwxr-xr-x 2 a b 0 Dec 16 10:15 LATE SHOW", true, "LATE SHOW", true},
    {"Dos", "12-16-26  10:15AM       <DIR>          .SPORT", true, ".SPORT", true},
    {"DosDosya", "12-16-26  10:15AM                12 notes.txt", true, "notes.txt", false},
    {"Toplam", "total 12", false, "", false},
    {"Nokta", "drwxr-xr-x 2 a b 0 Dec 16 10:15 ..", false, "", false},
};
class ListeGirdiTest : public ::testing::TestWithParam<TGirdiDurum> {};
TEST_P(ListeGirdiTest, AdVeTur)
{
    const TGirdiDurum& g = GetParam();
    QString ad;
    bool dizin = false;
    // The name and folder flag are checked only for lines taken as entries.
    EXPECT_EQ(studio::TAyarAkisSec::ListeGirdiCoz(QString::fromUtf8(g.satir), ad, dizin), g.girdi);
    if (g.girdi) {
        EXPECT_EQ(ad, QString::fromUtf8(g.isim));
        EXPECT_EQ(dizin, g.dizin);
    }
}
// Each case is named in the test output by its ad field.
INSTANTIATE_TEST_SUITE_P(, ListeGirdiTest, ::testing::ValuesIn(kGirdiler),
                         [](const auto& i) { return std::string(i.param.ad); });

// A size and a margin above what the boxes show (the settings allow 500) survive an OK the operator made
// without touching them; a value typed into the box is taken as typed.
TEST_F(AyarEkranTest, KutununUstundekiSaklananDegerDokunulmadanKalir)
{
    // Both values are written before the window is made, so it loads them.
    StudioAyarYaz("[Editor]\r\nDefaultFontSize=500\r\nDefaultMargin=400\r\n");
    TAnaEkran& e = EkranOlustur();
    e.show();
    ASSERT_EQ(Ayar.Editor_DefaultFontSize, 500);
    TAyarEkran& d = Ac(TAyarEkran::sfEditor);
    // OK without touching anything must not pull the stored size or margin down to what the boxes
    // show.
    QTest::mouseClick(d.KomutTamam, Qt::LeftButton);
    EXPECT_EQ(Ayar.Editor_DefaultFontSize, 500);
    EXPECT_EQ(Ayar.Editor_DefaultMarjin, 400);
    EXPECT_TRUE(DosyaOku(VeriYolu(QStringLiteral("LM Studio Settings.ini"))).contains("DefaultFontSize=500"));

    TAyarEkran& d2 = Ac(TAyarEkran::sfEditor);
    // A real click gives focus to the spin box's inner edit; Ctrl+A then selects its text, so
    // typing replaces it.
    QTest::mouseClick(d2.EditorDefaultFontSize, Qt::LeftButton);
    QWidget* odak = QApplication::focusWidget();
    ASSERT_NE(odak, nullptr);
    QTest::keyClick(odak, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(odak, QStringLiteral("120"));
    QTest::mouseClick(d2.KomutTamam, Qt::LeftButton);
    EXPECT_EQ(Ayar.Editor_DefaultFontSize, 120);
    // The margin, not touched in this dialog, stays at 400.
    EXPECT_EQ(Ayar.Editor_DefaultMarjin, 400);
}

// Port 0 is refused with a message on Apply and on OK, and nothing is taken.
TEST_F(AyarEkranTest, SifirPortReddedilir)
{
    TAnaEkran& e = EkranOlustur();
    e.show();
    // Runs once with Apply and once with OK; both must refuse port 0 the same way.
    for (const bool tamam : {false, true}) {
        TAyarEkran& d = Ac(TAyarEkran::sfEngine);
        QTest::mouseClick(d.EngineLokalPort, Qt::LeftButton);
        QWidget* odak = QApplication::focusWidget();
        ASSERT_NE(odak, nullptr);
        QTest::keyClick(odak, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(odak, QStringLiteral("0"));
        // Flips a box Apply would otherwise take, so the test can see that nothing at all was
        // taken.
        d.OnizleFlip->setChecked(!Ayar.Onizle_Flip); // something Apply would take
        const bool flip = Ayar.Onizle_Flip;
        const qsizetype once = Diyalog.Sorulan.size();
        QTest::mouseClick(tamam ? d.KomutTamam : d.KomutUygula, Qt::LeftButton);
        // Exactly one message per attempt.
        ASSERT_EQ(Diyalog.Sorulan.size(), once + 1) << tamam;
        EXPECT_EQ(Diyalog.Sorulan.last().Metin, QStringLiteral("The port must be a number from 1 to 65535."));
        // The local port keeps its earlier value.
        EXPECT_EQ(Ayar.Engine_LokalPort, 6710);
        EXPECT_EQ(Ayar.Onizle_Flip, flip);
        EXPECT_TRUE(d.isVisible()); // OK did not close it either
        d.KomutVazgec->click();
    }
}

// The editor's jump key works without Ctrl+Alt, and its row says so; the global rows keep their prefix.
TEST_F(AyarEkranTest, ImleceGitSatirindaCtrlAltYok)
{
    EkranOlustur().show();
    TAyarEkran& d = Ac(TAyarEkran::sfKisayol);
    // Counts the labels in one named group whose text contains Ctrl+Alt.
    const auto onekler = [&](const char* grup) {
        int adet = 0;
        for (const QLabel* l : d.findChild<QWidget*>(QLatin1String(grup))->findChildren<QLabel*>())
            adet += l->text().contains(QStringLiteral("Ctrl+Alt"));
        return adet;
    };
    // None in the editor group, and five in the global group.
    EXPECT_EQ(onekler("KisayolEditorBaslik"), 0);
    EXPECT_EQ(onekler("KisayolAnaBaslik"), 5);
    d.KomutVazgec->click();
}

} // namespace
