/*
 * Drives the editor's toolbar, menus, keys and file actions inside the real main window, and
 * checks what reaches the script, the saved files, the window caption and the engine connection.
 * The fixture builds the window through StudioTest, shows it, and caches the editor view and its
 * manager. Yukle, Html and ImlecKoy read and write the script through the main window's adaptor,
 * and K finds a named child anywhere in the window. Two parameterised suites reuse the fixture,
 * one for typed font sizes and one for page toggles. A wrapper dialog holds a question open, so a
 * test can answer it after a new script has arrived.
 */
#include "../StudioTestOrtam.h"

#include <shared/document/BelgeAktarim.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/MetinEditorAdaptor.h>
#include <shared/link/IstemciYonetim.h>
#include <shared/settings/Ayar.h>
#include <studio/RenkSecici.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/editor/EditorYonetim.h>
#include <studio/prompter/PrompterYonetim.h>

#include <QAction>
#include <QComboBox>
#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSlider>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The editor's work in the real main window, offscreen.
class EditorYonetimTest : public StudioTest {
protected:
    void SetUp() override
    {
        StudioTest::SetUp();
        EkranOlustur();
        Ekran->show();
        // The window must be exposed before the tests send it mouse and key events; the cast that
        // follows fails the test at once if the main window's editor is not the scaled view.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Ekran.get()));
        E = qobject_cast<TEditorGorunum*>(Ekran->Editor);
        ASSERT_TRUE(E);
        Y = &Ekran->EditorYonetim();
    }

    void Yukle(const QString& html)
    {
        // Replaces the script through the main window's adaptor, then focuses the editor so the
        // key clicks that follow reach it.
        EditorIcerik::EditorHtmlAyarla(Ekran->EditorAdaptor(), html);
        E->setFocus();
    }
    QString Html() { return EditorIcerik::EditorHtmlGetir(Ekran->EditorAdaptor()); }
    // Selects from capa to konum with the anchor at capa; a negative capa gives a bare caret at
    // konum. For example, ImlecKoy(7, 4) selects positions 4 to 7, with the caret at 7.
    void ImlecKoy(int konum, int capa = -1)
    {
        QTextCursor c(E->document());
        c.setPosition(capa < 0 ? konum : capa);
        c.setPosition(konum, QTextCursor::KeepAnchor);
        E->setTextCursor(c);
    }
    // Looks a child up by object name across the whole window; it returns null when no child of
    // type T carries that name.
    template <typename T> T* K(const char* ad) { return Ekran->findChild<T*>(QLatin1String(ad)); }

    TEditorGorunum* E = nullptr;
    TEditorYonetim* Y = nullptr;
};

TEST_F(EditorYonetimTest, AraclarImleciIzler)
{
    Yukle(QStringLiteral("<p>plain <span style=\"font-size:25px;font-weight:bold;color:#FF7F27\">big</span> "
                         "<span style=\"color:#123456\">odd</span></p>"));
    const QString once = Html();
    // Position 8 lies between the i and the g of "big". The caret takes the format of the
    // character before it, so the tools show the 25 px bold orange span.
    ImlecKoy(8); // inside "big"
    EXPECT_EQ(K<QComboBox>("MenuFontBoyut")->currentText(), QStringLiteral("25"));
    EXPECT_TRUE(K<QAction>("HtActionFontBold")->isChecked());
    EXPECT_TRUE(K<QGraphicsEffect>("MenuBUIBoldEfekt")->isEnabled());
    auto* renk = K<TRenkSecici>("MenuRenkYazi");
    // Colours compare as ARGB with full alpha, so #FF7F27 reads as 0xFFFF7F27.
    EXPECT_EQ(renk->Renk(), 0xFFFF7F27u);
    EXPECT_EQ(renk->Secili(), 6);

    ImlecKoy(12); // a colour the palette lacks lands in its free last entry
    EXPECT_EQ(renk->Renk(), 0xFF123456u);
    EXPECT_EQ(renk->Secili(), renk->OgeAdet() - 1);
    EXPECT_FALSE(K<QAction>("HtActionFontBold")->isChecked());
    EXPECT_FALSE(K<QGraphicsEffect>("MenuBUIBoldEfekt")->isEnabled());

    // Setting the tools from the caret applies nothing to the script.
    EXPECT_EQ(Html(), once);
    EXPECT_FALSE(E->document()->isModified());
}

TEST_F(EditorYonetimTest, HizaVeAileImleciIzler)
{
    Yukle(QStringLiteral("<p>left</p><p style=\"text-align:center\">middle</p>"
                         "<p style=\"text-align:right\"><span style=\"font-family:'DejaVu Sans'\">right</span></p>"));
    auto* hizala = K<QToolButton>("MenuHizalaButon");
    auto* aile = K<QComboBox>("MenuFontListe");
    // Each paragraph break takes one position: "left" spans 0–4, "middle" 5–11 and "right" starts
    // at 12. Positions 2, 8 and 15 therefore land in the three paragraphs in turn.
    ImlecKoy(2);
    EXPECT_EQ(hizala->property("hiza").toString(), QStringLiteral("MenuHizalaSol"));
    EXPECT_EQ(aile->currentIndex(), 0); // the sheet's own family
    ImlecKoy(8);
    EXPECT_EQ(hizala->property("hiza").toString(), QStringLiteral("MenuHizalaOrta"));
    ImlecKoy(15);
    EXPECT_EQ(hizala->property("hiza").toString(), QStringLiteral("MenuHizalaSag"));
    EXPECT_EQ(aile->currentText(), QStringLiteral("DejaVu Sans"));

    // The alignment pop-up's button aligns the caret's paragraph.
    ImlecKoy(2);
    K<QToolButton>("MenuHizalaGenis")->click();
    EXPECT_EQ(hizala->property("hiza").toString(), QStringLiteral("MenuHizalaGenis"));
    EXPECT_TRUE(Html().contains(QLatin1String("<p style=\"text-align:justify\">left</p>"))) << Html().toStdString();
}

TEST_F(EditorYonetimTest, FontListesiTuslarlaUygular)
{
    Yukle(QStringLiteral("<p>word</p>"));
    // The whole word is selected, so each family change is applied to it.
    ImlecKoy(4, 0);
    auto* aile = K<QComboBox>("MenuFontListe");
    ASSERT_GT(aile->count(), 2);
    aile->setFocus();
    QTest::keyClick(aile, Qt::Key_End);
    EXPECT_EQ(aile->currentIndex(), aile->count() - 1);
    QTest::keyClick(aile, Qt::Key_Down); // never after the last
    EXPECT_EQ(aile->currentIndex(), aile->count() - 1);
    QTest::keyClick(aile, Qt::Key_Home);
    QTest::keyClick(aile, Qt::Key_Up); // nor before the first
    EXPECT_EQ(aile->currentIndex(), 0);
    // From the first entry, PageDown moves ten entries, or stops at the last entry when the list
    // is shorter.
    QTest::keyClick(aile, Qt::Key_PageDown);
    EXPECT_EQ(aile->currentIndex(), std::min(10, aile->count() - 1));
    QTest::keyClick(aile, Qt::Key_Up);
    // Each key move applies the family at once: after the last move, the selected word already
    // carries the entry now shown.
    const QString secilen = aile->currentText();
    QTextCursor c(E->document());
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), secilen);
}

TEST_F(EditorYonetimTest, KalinVe25PxAraclarlaKaydedilipAcilir)
{
    Yukle(QStringLiteral("<p>one two three</p>"));
    // Positions 4 to 7 select "two", between the two spaces.
    ImlecKoy(7, 4);
    K<QAction>("HtActionFontBold")->trigger();
    auto* boyut = K<QComboBox>("MenuFontBoyut");
    boyut->setEditText(QStringLiteral("25"));
    // The size is typed into the combo's line edit and takes effect on Return, as a user would
    // enter it.
    QTest::keyClick(boyut->lineEdit(), Qt::Key_Return);
    const QString a = Ortam.Yol(QStringLiteral("a.lumascrip"));
    // Queues the path that the fake save dialog returns to the next Save As.
    Diyalog.KaydetDosyalar << a;
    Ekran->Dosyalar().MenuDosyaYeniAdlaKaydetClick();
    const QByteArray ilk = DosyaOku(a);
    EXPECT_TRUE(ilk.contains("<span style=\"font-size:25px;font-weight:bold\">two</span>")) << ilk.toStdString();
    // Reopening the saved file and saving it under a new name must give identical bytes, so the
    // bold and the 25 px survive the round trip.
    ASSERT_TRUE(Ekran->EditorDosyaAc(a));
    const QString b = Ortam.Yol(QStringLiteral("b.lumascrip"));
    Diyalog.KaydetDosyalar << b;
    Ekran->Dosyalar().MenuDosyaYeniAdlaKaydetClick();
    EXPECT_EQ(DosyaOku(b), ilk);

    // Restyling with a new default moves text that has no size of its own to 44 px, while the
    // span's explicit 25 px stays.
    Ayar.Editor_DefaultFontSize = 44;
    Y->EditorStilAyarla();
    QTextCursor bir(E->document());
    bir.setPosition(1);
    QTextCursor iki(E->document());
    iki.setPosition(5);
    EXPECT_EQ(bir.charFormat().font().pixelSize(), 44);
    EXPECT_EQ(iki.charFormat().font().pixelSize(), 25);
}

TEST_F(EditorYonetimTest, GirintiKaydedilipAcilincaKalir)
{
    Yukle(QStringLiteral("<h1 id=\"STORY0000001\">One</h1><p>first line</p><p>second line</p>"));
    const QString once = Html();
    // The heading "One" takes 0–3, so position 5 lies in "first line", which runs from 4 to 14.
    ImlecKoy(5);
    const double x = E->cursorRect().x();
    // Ctrl+M indents the caret's paragraph, and the caret moves right by the new margin.
    QTest::keyClick(E, Qt::Key_M, Qt::ControlModifier);
    EXPECT_GT(E->cursorRect().x(), x);
    const QString a = Ortam.Yol(QStringLiteral("a.lumascrip"));
    Diyalog.KaydetDosyalar << a;
    Ekran->Dosyalar().MenuDosyaYeniAdlaKaydetClick();
    const QByteArray ilk = DosyaOku(a);
    EXPECT_TRUE(ilk.contains("<p style=\"margin-left:40px\">first line</p>")) << ilk.toStdString();
    EXPECT_TRUE(ilk.contains("<p>second line</p>")) << ilk.toStdString();
    EXPECT_TRUE(ilk.contains("id=\"STORY0000001\"")) << ilk.toStdString();

    // Reopened, the margin is the paragraph's own; saved again it is the same; a second step adds to it.
    ASSERT_TRUE(Ekran->EditorDosyaAc(a));
    const QString b = Ortam.Yol(QStringLiteral("b.lumascrip"));
    Diyalog.KaydetDosyalar << b;
    Ekran->Dosyalar().MenuDosyaYeniAdlaKaydetClick();
    EXPECT_EQ(DosyaOku(b), ilk);
    // The selection runs from 17, inside "second line", back to 5, inside "first line". The indent
    // therefore covers both paragraphs: 40 px becomes 80, and none becomes 40.
    ImlecKoy(5, 17);
    K<QAction>("HtActionIndent")->trigger();
    const QString iki = Html();
    EXPECT_TRUE(iki.contains(QStringLiteral("<p style=\"margin-left:80px\">first line</p>"))) << iki.toStdString();
    EXPECT_TRUE(iki.contains(QStringLiteral("<p style=\"margin-left:40px\">second line</p>"))) << iki.toStdString();

    // One undo step takes both back.
    E->undo();
    // The export may or may not put a newline between paragraphs, so both forms are accepted.
    EXPECT_TRUE(Html().contains(QStringLiteral("<p style=\"margin-left:40px\">first line</p><p>second line</p>")) ||
                Html().contains(QStringLiteral("<p style=\"margin-left:40px\">first line</p>\n<p>second line</p>")))
        << Html().toStdString();
    // The original had no margin at all, so the undo must stop at the first indent instead of
    // going back to the start.
    EXPECT_NE(Html(), once);
}

// One typed size text and the size that both the combo and the selected text must end up with; ad
// names the test instance.
struct TBoyutDurum {
    const char* ad;
    const char* yazilan;
    int boyut;
};
// Text that is no number gives 10, 500 is held to 300, and the spaces around a number are dropped.
const TBoyutDurum kBoyutlar[] = {{"SayiDegil", "abc", 10}, {"CokBuyuk", "500", 300}, {"Bosluklu", " 45 ", 45}};
class EditorBoyutTest : public EditorYonetimTest, public ::testing::WithParamInterface<TBoyutDurum> {};

TEST_P(EditorBoyutTest, SinirlarIcinde)
{
    Yukle(QStringLiteral("<p>word</p>"));
    ImlecKoy(4, 0);
    auto* boyut = K<QComboBox>("MenuFontBoyut");
    boyut->setEditText(QLatin1String(GetParam().yazilan));
    QTest::keyClick(boyut->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(boyut->currentText(), QString::number(GetParam().boyut));
    QTextCursor c(E->document());
    c.setPosition(2);
    // The size is read from the character format itself, so it must have been applied to the text,
    // not only shown in the combo.
    EXPECT_EQ(c.charFormat().intProperty(QTextFormat::FontPixelSize), GetParam().boyut);
}
INSTANTIATE_TEST_SUITE_P(, EditorBoyutTest, ::testing::ValuesIn(kBoyutlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(EditorYonetimTest, SayfaRenkleriAyniOlamaz)
{
    auto* yazi = K<TRenkSecici>("MenuSayfaRenkYazi");
    auto* zemin = K<TRenkSecici>("MenuSayfaRenkZemin");
    // White text on a white page: the page turns black.
    zemin->RenkGoster(0xFFFFFFFF);
    yazi->RenkGoster(0xFFFFFFFF);
    // Both pickers are given the colour first; the pick is then reported through OnRenkSecildi,
    // the step after which the clash is resolved.
    yazi->OnRenkSecildi(0xFFFFFFFF);
    EXPECT_EQ(zemin->Renk(), 0xFF000000u);
    // Dark grey (grey value 88) on dark grey: the text turns white.
    yazi->RenkGoster(0xFF585858);
    zemin->RenkGoster(0xFF585858);
    zemin->OnRenkSecildi(0xFF585858);
    EXPECT_EQ(yazi->Renk(), 0xFFFFFFFFu);
    // The adjusted page colour reaches the sheet as its background.
    EXPECT_TRUE(Y->EditorStilOlustur(false).contains(QLatin1String("background: #585858;")));
}

// Each page toggle and the line height rebuild the sheet and offer it to the engine.
struct TSayfaDurum {
    const char* ad;
    const char* kontrol;
    // A function rather than a string, so the margin case reads Ayar.Editor_DefaultMarjin when the
    // test runs, after it has been set to 120.
    std::function<QString()> beklenen; // what the sheet then holds
};
const TSayfaDurum kSayfalar[] = {
    {"BuyukHarf", "MenuBelgeBuyukHarfler", [] { return QStringLiteral("text-transform: uppercase;"); }},
    {"Marjin", "MenuBelgeMarjin",
     [] { return QStringLiteral("margin-left:%1px; margin-right:%1px;").arg(Ayar.Editor_DefaultMarjin); }},
    {"Rtl", "MenuBelgeRtl", [] { return QStringLiteral("direction: rtl;"); }},
    {"SatirAralik", "MenuDigerAralik", [] { return QStringLiteral("line-height: 1.5;"); }},
};
class EditorSayfaTest : public EditorYonetimTest, public ::testing::WithParamInterface<TSayfaDurum> {};

TEST_P(EditorSayfaTest, StiliYenidenKurar)
{
    // Fixed starting values: the margin case expects 120 px, and RTL starts off so that only the
    // RTL toggle turns it on.
    Ayar.Editor_DefaultMarjin = 120;
    Ayar.Editor_RtlAktif = false;
    int gonderilen = 0, rtl = 0;
    // Counts each time the sheet is offered to the engine; a page toggle never sends the
    // background along with it.
    Y->OnStilGonder = [&](bool zeminDe) {
        EXPECT_FALSE(zeminDe);
        ++gonderilen;
    };
    Y->OnRtlDegisti = [&] { ++rtl; };
    // The expected text must be absent before the change, so the later check proves that the
    // change put it there.
    EXPECT_FALSE(Y->EditorStilOlustur(false).contains(GetParam().beklenen()));
    // The line-height control is a combo box and is driven by its text. Every other case is a
    // checkable tool button, and its effect, named after it with "Efekt" added, turns on.
    if (auto* aralik = qobject_cast<QComboBox*>(Ekran->findChild<QWidget*>(QLatin1String(GetParam().kontrol)))) {
        aralik->setCurrentText(QStringLiteral("1.5"));
    } else {
        auto* dugme = K<QToolButton>(GetParam().kontrol);
        dugme->click();
        EXPECT_TRUE(dugme->isChecked());
        EXPECT_TRUE(K<QGraphicsEffect>((std::string(GetParam().kontrol) + "Efekt").c_str())->isEnabled());
    }
    EXPECT_TRUE(Y->EditorStilOlustur(false).contains(GetParam().beklenen()))
        << Y->EditorStilOlustur(false).toStdString();
    // Exactly one send per change.
    EXPECT_EQ(gonderilen, 1);
    EXPECT_EQ(rtl, GetParam().ad == std::string("Rtl") ? 1 : 0);
    EXPECT_EQ(Ayar.Editor_RtlAktif, GetParam().ad == std::string("Rtl"));
    // Ayar is shared at file scope beyond this test, so RTL is turned off again.
    Ayar.Editor_RtlAktif = false;
}
INSTANTIATE_TEST_SUITE_P(, EditorSayfaTest, ::testing::ValuesIn(kSayfalar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(EditorYonetimTest, PencereninAdimlari)
{
    // A click into the editor stops following the engine.
    auto* takip = K<QToolButton>("MenuEditorEngineTakip");
    takip->setChecked(true);
    QTest::mouseClick(E->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_FALSE(takip->isChecked());

    // Hiding the banner releases the FTP auto update.
    auto* ftp = K<QToolButton>("AkisListeGuncelleFtp");
    {
        // Pressed as while an iNews rundown updates itself (without one, pressing it springs back).
        const QSignalBlocker sessiz(ftp);
        ftp->setChecked(true);
    }
    // Showing the banner leaves the button pressed; only hiding it releases the button.
    Ekran->OtoGuncelPanelGoster(true);
    EXPECT_TRUE(Y->OtoGuncelPanelGorunur());
    EXPECT_TRUE(ftp->isChecked());
    Ekran->OtoGuncelPanelGoster(false);
    EXPECT_FALSE(Y->OtoGuncelPanelGorunur());
    EXPECT_FALSE(ftp->isChecked());

    // The caption names the file opened.
    const QString yol = Ortam.Yol(QStringLiteral("gece.lumascrip"));
    DosyaYaz(yol, "\xEF\xBB\xBF<html><body><h1>Night</h1></body></html>");
    ASSERT_TRUE(Ekran->EditorDosyaAc(yol));
    EXPECT_EQ(Ekran->windowTitle(), QStringLiteral("Lumascrip Studio - gece.lumascrip"));

    // A change restarts the story list's delay.
    auto* saat = Ekran->HaberListeGuncelleSaat;
    // The timer is stopped first, so an active timer afterwards can only come from the keystroke.
    saat->stop();
    E->setFocus();
    QTest::keyClicks(E, QStringLiteral("x"));
    EXPECT_TRUE(saat->isActive());
}

// With live update on, a page look that changes goes to the engine at once; with it off, nothing does.
TEST_F(EditorYonetimTest, CanliGuncellemeSayfaGorunumunuMotoraGonderir)
{
    QTcpServer sunucu;
    // Port 0 lets the system pick a free port, which is read back through serverPort.
    ASSERT_TRUE(sunucu.listen(QHostAddress::LocalHost, 0));
    Ekran->Prompter().Istemci()->Baglan(QStringLiteral("127.0.0.1"), sunucu.serverPort());
    ASSERT_TRUE(DonguyleBekle([&] { return sunucu.hasPendingConnections(); }));
    QTcpSocket* motor = sunucu.nextPendingConnection();
    QByteArray gelen;
    // Counts the CRLF-ended lines received so far. Readings accumulate in gelen because each
    // readAll drains the socket.
    const auto satir = [&] {
        gelen += motor->readAll();
        return gelen.count("\r\n");
    };

    // Clicked while live update is still off, so this sheet change is not among the lines checked
    // later.
    K<QToolButton>("MenuBelgeMarjin")->click(); // live update off
    // Live update on sends the full update at once: six lines before what the test looks at.
    Ekran->Prompter().OtoGuncelAyarla(true);
    ASSERT_TRUE(DonguyleBekle([&] { return satir() >= 6; })) << gelen.toStdString();
    // Drops the full update, so only the lines from the two changes below are compared.
    gelen.clear();
    K<QToolButton>("MenuBelgeBuyukHarfler")->click();
    // Each expected sheet is built right after its change, with true as the argument, and
    // base64-encoded as it is sent.
    const QByteArray stil = Y->EditorStilOlustur(true).toUtf8().toBase64();
    auto* zemin = K<TRenkSecici>("MenuSayfaRenkZemin");
    zemin->RenkGoster(0xFF3F48CC);
    zemin->OnRenkSecildi(0xFF3F48CC);
    const QByteArray zeminStil = Y->EditorStilOlustur(true).toUtf8().toBase64();
    // Five lines: a STIL and UYGULA pair for each change, then the background colour on its own
    // line.
    ASSERT_TRUE(DonguyleBekle([&] { return satir() >= 5; })) << gelen.toStdString();
    // UYGULA carries an empty payload.
    EXPECT_EQ(gelen, "ICERIK STIL " + stil + "\r\nICERIK UYGULA \r\nICERIK STIL " + zeminStil +
                         "\r\nICERIK UYGULA \r\nGORUNUM ZEMINRENK 4282337484\r\n");
    EXPECT_TRUE(QString::fromUtf8(QByteArray::fromBase64(stil)).contains(QLatin1String("text-transform: uppercase;")));
    Ekran->Prompter().Istemci()->BaglantiKes();
}

TEST_F(EditorYonetimTest, OlcekTuslarVeBaslangic)
{
    auto* bar = K<QSlider>("EditorOlcek");
    bar->setValue(100);
    // At 100 the zoom is at its top, so Ctrl with keypad plus leaves the slider there; minus steps
    // it down by 5.
    QTest::keyClick(E, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(bar->value(), 100);
    QTest::keyClick(E, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(bar->value(), 95);
    EXPECT_DOUBLE_EQ(E->Olcek(), 0.95);
    EXPECT_EQ(K<QLabel>("EditorOlcekYuzde")->text(), QStringLiteral("95%"));
    // 10 is the floor, and minus leaves it there.
    bar->setValue(10);
    QTest::keyClick(E, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(bar->value(), 10);
    // The starting zoom is held between 10 and 100: 950 gives 50, 2000 is capped at 100, and 100
    // is raised to 10.
    EXPECT_EQ(TEditorYonetim::BaslangicOlcek(950), 50);
    EXPECT_EQ(TEditorYonetim::BaslangicOlcek(2000), 100);
    EXPECT_EQ(TEditorYonetim::BaslangicOlcek(100), 10);

    // Ctrl with the wheel over the editor steps the zoom and does not scroll.
    bar->setValue(50);
    const int kaydirma = E->verticalScrollBar()->value();
    // One wheel notch is 120 units of angle delta; with Ctrl it raises the zoom by one step of 5,
    // from 50 to 55.
    QWheelEvent teker(QPointF(40, 40), E->viewport()->mapToGlobal(QPointF(40, 40)), {}, QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(E->viewport(), &teker);
    EXPECT_EQ(bar->value(), 55);
    EXPECT_EQ(E->verticalScrollBar()->value(), kaydirma);
}

TEST_F(EditorYonetimTest, ImleceGitTusuVeYineleme)
{
    Yukle(QStringLiteral("<p>text</p>"));
    int gitti = 0;
    Y->OnImleceGit = [&] { ++gitti; };
    // With the shortcut set to 0, F12 does not call OnImleceGit.
    Ayar.Kisayol_ImleceGit = 0;
    QTest::keyClicks(E, QStringLiteral("ab"));
    QTest::keyClick(E, Qt::Key_F12);
    EXPECT_EQ(gitti, 0);
    Ayar.Kisayol_ImleceGit = 0x7B; // F12
    const QString once = Html();
    QTest::keyClick(E, Qt::Key_F12);
    EXPECT_EQ(gitti, 1);
    // When set, the shortcut is consumed: it calls OnImleceGit once and leaves the script
    // unchanged.
    EXPECT_EQ(Html(), once);

    // Ctrl+Y with nothing to redo is taken and changes nothing.
    while (E->document()->isRedoAvailable())
        E->redo();
    QTest::keyClick(E, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Html(), once);
    Ayar.Kisayol_ImleceGit = 0;

    // Ctrl+A selects the whole script.
    QTest::keyClick(E, Qt::Key_A, Qt::ControlModifier);
    // The typing went in at the start after the load, so the whole script reads "abtext".
    EXPECT_EQ(E->textCursor().selectedText(), QStringLiteral("abtext"));
}

TEST_F(EditorYonetimTest, SagdanSoldaOklarGosterdikleriYone)
{
    Ayar.Editor_RtlAktif = true;
    Y->EditorStilAyarla();
    // Left and Right must move the caret the way they point on screen, even though this paragraph
    // runs right to left.
    Yukle(QStringLiteral("<p dir=\"rtl\">\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD</p>"));
    ImlecKoy(3);
    const double x = E->ImlecGorunumDikdortgen().x();
    QTest::keyClick(E, Qt::Key_Left);
    EXPECT_LT(E->ImlecGorunumDikdortgen().x(), x);
    const double x2 = E->ImlecGorunumDikdortgen().x();
    QTest::keyClick(E, Qt::Key_Right);
    QTest::keyClick(E, Qt::Key_Right);
    EXPECT_GT(E->ImlecGorunumDikdortgen().x(), x2);
    // Ayar is shared beyond this test, so RTL is turned off again.
    Ayar.Editor_RtlAktif = false;
}

TEST_F(EditorYonetimTest, BaslikDugmesi)
{
    Yukle(QStringLiteral("<p>before a&lt;b after</p>"));
    ImlecKoy(10, 7); // "a<b"
    K<QToolButton>("MenuDigerBicimBaslik")->click();
    EXPECT_TRUE(Html().contains(QLatin1String("<h1>a&lt;b</h1>"))) << Html().toStdString();

    // Inside the heading the button asks; No keeps it, Yes lets its text join the page.
    ImlecKoy(9);
    // The scripted answers are used in order: No for the first click, Yes for the second.
    Diyalog.Cevaplar << TDiyalogCevap::Hayir << TDiyalogCevap::Evet;
    K<QToolButton>("MenuDigerBicimBaslik")->click();
    EXPECT_TRUE(Html().contains(QLatin1String("<h1>")));
    EXPECT_EQ(Diyalog.Sorulan.last().Metin, QStringLiteral("Clear header?"));
    // The question offers No as its default answer.
    EXPECT_EQ(Diyalog.Sorulan.last().Varsayilan, TDiyalogCevap::Hayir);
    K<QToolButton>("MenuDigerBicimBaslik")->click();
    EXPECT_FALSE(Html().contains(QLatin1String("<h1")));
    // The escaped < comes back as a literal character in the plain text.
    EXPECT_TRUE(BelgeAktarim::DuzMetin(E->document()).contains(QLatin1String("a<b")));

    // A word at the start of a line becomes a heading with no empty line above it; one undo takes it back.
    Yukle(QStringLiteral("<h1 id=\"haber000001\">One</h1><p>Mayor speaks today</p>"));
    ImlecKoy(9, 4); // "Mayor"
    K<QToolButton>("MenuDigerBicimBaslik")->click();
    // The heading takes the selected word, and the rest of the line stays in a paragraph that
    // begins with a line break.
    EXPECT_TRUE(
        Html().contains(QLatin1String("<h1 id=\"haber000001\">One</h1>\n<h1>Mayor</h1>\n<p><br> speaks today</p>")))
        << Html().toStdString();
    E->undo();
    EXPECT_TRUE(Html().contains(QLatin1String("<h1 id=\"haber000001\">One</h1>\n<p>Mayor speaks today</p>")))
        << Html().toStdString();

    // Nothing selected in plain text: an empty heading (its blank collapses like any leading blank), then a
    // line break.
    Yukle(QStringLiteral("<p>x</p>"));
    ImlecKoy(1);
    K<QToolButton>("MenuDigerBicimBaslik")->click();
    // With a bare caret at the end of "x", an empty heading is added after the paragraph, followed
    // by a paragraph holding only a break.
    EXPECT_TRUE(Html().contains(QLatin1String("<p>x</p>\n<h1></h1>\n<p><br></p>"))) << Html().toStdString();
}

// Questions stay open until the test answers them, as a box on screen does; everything else goes to the fake.
class TBekleyenDiyalog final : public IDiyalog {
public:
    explicit TBekleyenDiyalog(IDiyalog& ic) : FIc(ic) {}
    void Mesaj(QWidget* sahip, TDiyalogTur tur, const QString& baslik, const QString& metin,
               std::function<void()> bitti) override
    {
        // Messages, text prompts and file prompts go straight to the wrapped fake; only Sor is
        // held back.
        FIc.Mesaj(sahip, tur, baslik, metin, std::move(bitti));
    }
    void Sor(QWidget*, const TDiyalogSoru& soru, std::function<void(TDiyalogCevap)> sonuc) override
    {
        // Records the question and keeps its callback instead of answering it. A second question
        // replaces the first one's pending callback.
        Sorular << soru.Metin;
        Bekleyen = std::move(sonuc);
    }
    void MetinSor(QWidget* sahip, const QString& baslik, const QString& etiket, const QString& metin, bool gizli,
                  std::function<void(std::optional<QString>)> sonuc) override
    {
        FIc.MetinSor(sahip, baslik, etiket, metin, gizli, std::move(sonuc));
    }
    void DosyaAcSor(QWidget* sahip, const QString& baslik, const QString& yol, const QStringList& filtreler,
                    const QString& uzanti, std::function<void(const QString&)> sonuc) override
    {
        FIc.DosyaAcSor(sahip, baslik, yol, filtreler, uzanti, std::move(sonuc));
    }
    void DosyaKaydetSor(QWidget* sahip, const QString& baslik, const QString& yol, const QStringList& filtreler,
                        const QString& uzanti, std::function<void(const QString&)> sonuc) override
    {
        FIc.DosyaKaydetSor(sahip, baslik, yol, filtreler, uzanti, std::move(sonuc));
    }
    void Cevapla(TDiyalogCevap cevap)
    {
        // Takes the callback out before calling it, and clears the member explicitly because a
        // moved-from std::function is left unspecified. The test fails if nothing is pending.
        auto sonuc = std::move(Bekleyen);
        Bekleyen = nullptr;
        ASSERT_TRUE(sonuc);
        sonuc(cevap);
    }

    QStringList Sorular;
    std::function<void(TDiyalogCevap)> Bekleyen;

private:
    IDiyalog& FIc;
};

class EditorBekleyenSoruTest : public StudioTest {};

// A question answered after another script has come in (a file handed over) is about the script it was asked
// on: the new script is not touched.
TEST_F(EditorBekleyenSoruTest, YeniBetikGelinceEskiSoruDokunmaz)
{
    // The window is built here rather than through the fixture's helper, so its dialogs go through
    // the holding wrapper.
    TBekleyenDiyalog bekleyen(Diyalog);
    TAnaEkran::TBaglam b = Baglam;
    b.Diyalog = &bekleyen;
    b.Gunluk = [this](const QString& satir) { Gunluk.append(satir); };
    Ekran = std::make_unique<TAnaEkran>(std::move(b));
    Ekran->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Ekran.get()));
    auto* baslik = Ekran->findChild<QToolButton*>(QStringLiteral("MenuDigerBicimBaslik"));
    auto* temizle = Ekran->findChild<QToolButton*>(QStringLiteral("MenuDigerBicimTemizle"));
    const QString yeni = DosyaYaz(Ortam.Yol(QStringLiteral("yeni.lumascrip")),
                                  "\xEF\xBB\xBF<html><body><h1 id=\"bbbb1\">New</h1><p><b>bold</b> y</p>"
                                  "<h1 id=\"bbbb2\">Next</h1><p>z</p></body></html>");
    const struct {
        QToolButton* dugme;
        const char* soru;
    } durumlar[] = {{baslik, "Clear header?"}, {temizle, "Clear all formatting?"}};
    for (const auto& d : durumlar) {
        EditorIcerik::EditorHtmlAyarla(Ekran->EditorAdaptor(),
                                       QStringLiteral("<h1 id=\"aaaa1\">Old</h1><p><i>x</i></p>"));
        QTextCursor c(Ekran->Editor->document());
        c.setPosition(1);
        Ekran->Editor->setTextCursor(c);
        // The click raises the question and returns with it still unanswered.
        QTest::mouseClick(d.dugme, Qt::LeftButton);
        ASSERT_EQ(bekleyen.Sorular.value(bekleyen.Sorular.size() - 1), QLatin1String(d.soru));
        // A new file is handed over while the question is still open.
        Ekran->EditorDosyaAc_Harici(yeni);
        ASSERT_EQ(Ekran->EditorDosya(), yeni);
        const QString once = Ekran->EditorHtml();
        // Yes would clear the heading or the formatting, but the script it was asked about is
        // gone; the new script must stay unchanged and unmodified.
        bekleyen.Cevapla(TDiyalogCevap::Evet);
        EXPECT_EQ(Ekran->EditorHtml(), once) << d.soru;
        EXPECT_FALSE(Ekran->EditorDegisti()) << d.soru;
    }
}

TEST_F(EditorYonetimTest, BicimTemizlemeBetigeAitOlaniKorur)
{
    Yukle(QStringLiteral("<h1 id=\"haber000001\">Story <pagenum>[3]</pagenum></h1>"
                         "<p><b>bold</b> <span style=\"color:#FF0000;font-size:30px\">red</span><promptercursor/>"
                         "<storyItem>item</storyItem></p>"));
    const QString once = Html();
    Diyalog.Cevaplar << TDiyalogCevap::Evet;
    ImlecKoy(2);
    // The caret ends as a bare caret at the start, yet the bold and the colour later in the script
    // are removed, so clearing covers the whole script.
    E->setTextCursor(QTextCursor(E->document()));
    K<QToolButton>("MenuDigerBicimTemizle")->click();
    const QString html = Html();
    EXPECT_EQ(Diyalog.Sorulan.last().Metin, QStringLiteral("Clear all formatting?"));
    EXPECT_FALSE(html.contains(QLatin1String("<b>"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QLatin1String("color:#FF0000"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QLatin1String("font-size:30px")));
    // The heading id and the pagenum, promptercursor and storyItem tags must all survive the
    // clearing.
    for (const char* kalan :
         {"id=\"haber000001\"", "<pagenum>[3]</pagenum>", "<promptercursor/>", "<storyItem>item</storyItem>"})
        EXPECT_TRUE(html.contains(QLatin1String(kalan))) << kalan << " in " << html.toStdString();
    EXPECT_TRUE(E->document()->isModified());

    // One action, one undo step: Ctrl+Z brings back the script as it was, with nothing left to undo.
    E->setFocus();
    QTest::keyClick(E, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Html(), once);
    EXPECT_FALSE(E->document()->isUndoAvailable());
}

TEST_F(EditorYonetimTest, RenkKaldirmaYalnizRengi)
{
    Yukle(QStringLiteral("<p><span style=\"color:#FF0000;font-size:30px\">red</span> rest</p>"));
    ImlecKoy(3, 0);
    auto* renk = K<TRenkSecici>("MenuRenkYazi");
    renk->SetSecili(renk->OgeAdet() - 1); // the empty free entry stands for no colour
    renk->RenkGoster(0xFFFFFFFF);
    // nullopt reports the pick as no colour: only the colour property goes, and the 30 px size
    // stays.
    renk->OnRenkSecildi(std::nullopt);
    EXPECT_FALSE(Html().contains(QLatin1String("color:")));
    EXPECT_TRUE(Html().contains(QLatin1String("font-size:30px"))) << Html().toStdString();
}

TEST_F(EditorYonetimTest, BelgeBilgisi)
{
    // The four letters are A, b, 1 and c, with the comma and spaces left out, and there are three
    // words; "one two" likewise gives 6 letters.
    EXPECT_EQ(TEditorYonetim::BelgeBilgiMetni(QStringLiteral("Ab 1, c")),
              QStringLiteral("Text info:\n\n    4\t letters\n    3\t words\n"));
    Yukle(QStringLiteral("<p>one two</p>"));
    K<QAction>("BarDuzen_BelgeInfo")->trigger();
    EXPECT_TRUE(Diyalog.Sorulan.last().Metin.contains(QLatin1String("6\t letters")));
}

TEST_F(EditorYonetimTest, DegisiklikHaberListesiniBekletir)
{
    int haber = 0;
    Y->OnHaberListeGuncelle = [&] { ++haber; };
    Yukle(QStringLiteral("<p>x</p>"));
    const int once = haber;
    QTest::keyClicks(E, QStringLiteral("ab"));
    // Each keystroke calls OnHaberListeGuncelle once: two keys make two calls, on top of any the
    // load made.
    EXPECT_EQ(haber, once + 2);
}

TEST_F(EditorYonetimTest, BirakilanIlkDosyaUzantisiylaAcilir)
{
    QStringList acilan;
    Y->OnDosyaBirak = [&](const QString& d) { acilan << d; };
    const auto birak = [&](const QStringList& dosyalar) {
        QMimeData veri;
        QList<QUrl> adresler;
        for (const QString& d : dosyalar)
            adresler << QUrl::fromLocalFile(d);
        veri.setUrls(adresler);
        QDropEvent e(QPointF(20, 20), Qt::CopyAction, &veri, Qt::LeftButton, {});
        // The drop goes where the drag entered.
        QDragEnterEvent giris(QPoint(20, 20), Qt::CopyAction, &veri, Qt::LeftButton, {});
        QCoreApplication::sendEvent(E->viewport(), &giris);
        QCoreApplication::sendEvent(E->viewport(), &e);
    };
    // Only the first dropped file decides: a.xyz leads, so nothing opens even though b.txt
    // follows.
    birak({Ortam.Yol(QStringLiteral("a.xyz")), Ortam.Yol(QStringLiteral("b.txt"))});
    EXPECT_TRUE(acilan.isEmpty());
    // The extension match ignores case, and only the first file of the drop is handed on.
    birak({Ortam.Yol(QStringLiteral("b.TXT")), Ortam.Yol(QStringLiteral("c.txt"))});
    EXPECT_EQ(acilan, QStringList{Ortam.Yol(QStringLiteral("b.TXT"))});
}

TEST_F(EditorYonetimTest, BaslikVeOtoGuncelSeridi)
{
    Y->EkranBaslikYaz(QStringLiteral("/a/b/haber.lumascrip"));
    EXPECT_EQ(Ekran->windowTitle(), QStringLiteral("Lumascrip Studio - haber.lumascrip"));
    // An empty path leaves the product name alone in the caption.
    Y->EkranBaslikYaz(QString());
    EXPECT_EQ(Ekran->windowTitle(), QStringLiteral("Lumascrip Studio"));
    int temiz = 0;
    Y->OnAkisKaynakTemizle = [&] { ++temiz; };
    Y->OtoGuncelPanelGoster(true);
    EXPECT_TRUE(Y->OtoGuncelPanelGorunur());
    Y->OtoGuncelPanelGoster(false);
    EXPECT_FALSE(Y->OtoGuncelPanelGorunur());
    // Hiding the panel calls OnAkisKaynakTemizle once; showing it does not.
    EXPECT_EQ(temiz, 1);
}

} // namespace
