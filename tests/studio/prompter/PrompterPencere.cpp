/*
 * Builds a window of its own holding every control the prompter area looks up, and fills the
 * area's context with pointers to those controls. The shared fixture then points settings at a
 * scripted engine on loopback, wires the context's callbacks to lists that record each call, and
 * constructs the area from the filled context. SetUp must configure settings and the engine
 * address first, then build the window, then the area. TearDown destroys them in reverse, with the
 * area going before the window whose controls it points to. The other helpers act as the operator
 * would, clicking a control's centre and sending keys to the focused widget, and read back what
 * the engine and the logs received.
 */
#include "PrompterPencere.h"

#include <shared/core/Gunluk.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/document/EditorIcerik.h>
#include <shared/settings/Ayar.h>
#include <tests/support/Bekle.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Built once on first call and shared by every test; its order is also the order in which the
// buttons fill the grid.
const QStringList& TPrompterPencere::DugmeAdlari()
{
    static const QStringList adlar = {
        QStringLiteral("PromptGuncelle"),    QStringLiteral("PromptVer"),         QStringLiteral("PromptBaslat"),
        QStringLiteral("PromptDurdur"),      QStringLiteral("PrompterHabereGit"), QStringLiteral("PromptGitBas"),
        QStringLiteral("PromptGitOnceki"),   QStringLiteral("PromptGitSonraki"),  QStringLiteral("PromptGitSon"),
        QStringLiteral("HizYukari"),         QStringLiteral("HizAsagi"),          QStringLiteral("EngineMonitorUygula"),
        QStringLiteral("EngineIcerikGetir"), QStringLiteral("SpotYaziGonder"),    QStringLiteral("SpotAl"),
        QStringLiteral("SpotSayacVer"),      QStringLiteral("SpotSaatVer"),       QStringLiteral("SpotTarihVer")};
    return adlar;
}

const QStringList& TPrompterPencere::KontrolAdlari()
{
    // Appends the named labels and the text box to the button names, so a test can choose any one
    // of these to leave out.
    static const QStringList adlar =
        DugmeAdlari() + QStringList{QStringLiteral("DurumBaglanti"), QStringLiteral("EngineMonitorNo"),
                                    QStringLiteral("OnizleBilgiKanal"), QStringLiteral("OnizleBilgiFps"),
                                    QStringLiteral("CCMetinKutu")};
    return adlar;
}

// A control whose name equals eksik is still created but left unnamed, so only its lookup by name
// fails; with the default empty name every control gets its name.
TPrompterPencere::TPrompterPencere(const QString& eksik)
{
    auto* izgara = new QGridLayout(&Pencere);
    int sira = 0;
    // Places widgets eight to a row, so the tenth widget (sira 9) lands at row 1, column 1.
    const auto yerlestir = [&](QWidget* w) {
        izgara->addWidget(w, sira / 8, sira % 8);
        ++sira;
    };
    const auto ad = [&](QObject* o, const QString& n) {
        if (n != eksik)
            o->setObjectName(n);
    };
    // Sets only the text, not the object name: the checkable buttons made later for the context
    // cannot be found by name.
    const auto dugme = [&](const QString& n, bool secimli) {
        auto* d = new QToolButton(&Pencere);
        d->setText(n);
        d->setCheckable(secimli);
        yerlestir(d);
        return d;
    };
    for (const QString& n : DugmeAdlari())
        ad(dugme(n, false), n);
    for (const char* n : {"DurumBaglanti", "EngineMonitorNo"}) {
        auto* e = new QLabel(&Pencere);
        ad(e, QLatin1String(n));
        yerlestir(e);
    }
    auto* cc = new QPlainTextEdit(&Pencere);
    ad(cc, QStringLiteral("CCMetinKutu"));
    yerlestir(cc);

    B.Diyalog = &Diyalog;
    B.Pencere = &Pencere;
    B.EngineBaglan = dugme(QStringLiteral("EngineBaglan"), true);
    B.EngineAdres = new QLabel(QStringLiteral("Engine"), &Pencere);
    yerlestir(B.EngineAdres);
    // If PromptGuncelle is the name left out, the lookup returns null and an unnamed button takes
    // its place in the context.
    B.Guncelle = Pencere.findChild<QToolButton*>(QStringLiteral("PromptGuncelle"));
    if (!B.Guncelle)
        B.Guncelle = dugme(QStringLiteral("Guncelle"), false);
    // The shadow is parented to the button and starts disabled, so the area decides when it shows.
    auto* efekt = new QGraphicsDropShadowEffect(B.Guncelle);
    efekt->setEnabled(false);
    B.Guncelle->setGraphicsEffect(efekt);
    B.GuncelleEfekt = efekt;
    // The speed bar's range and its position mark laid over it, as the window has them.
    B.HizBar = new QSlider(Qt::Vertical, &Pencere);
    // Column 8 keeps the bar beside the eight-wide button grid, spanning six rows.
    B.HizBar->setRange(-15, 15);
    B.HizBar->setPageStep(1);
    B.HizBar->setMinimumHeight(120);
    izgara->addWidget(B.HizBar, 0, 8, 6, 1);
    // As a child of the bar, the mark's geometry is in the bar's coordinates; it stays hidden
    // until the area shows it once linked.
    B.HizBarKayan = new QWidget(B.HizBar);
    B.HizBarKayan->hide();
    B.HizBarKayanBelgeOran = new QLabel(QStringLiteral("0%"), &Pencere);
    yerlestir(B.HizBarKayanBelgeOran);
    B.OnizleKomutAktif = dugme(QStringLiteral("OnizleKomutAktif"), true);
    B.OnizleEngineIsaretci = dugme(QStringLiteral("OnizleEngineIsaretci"), true);
    B.OnizleFlip = dugme(QStringLiteral("OnizleFlip"), true);
    B.OnizleBosEkran = dugme(QStringLiteral("OnizleBosEkran"), true);
    B.OnizleKlavye = dugme(QStringLiteral("OnizleKlavye"), true);
    B.MenuEditorEngineTakip = dugme(QStringLiteral("MenuEditorEngineTakip"), true);
    B.MenuBelgeMarjin = dugme(QStringLiteral("MenuBelgeMarjin"), true);
    B.MenuBelgeRtl = dugme(QStringLiteral("MenuBelgeRtl"), true);
    // The preview: the picture in a frame with a layout, the info panel over it.
    B.OnizleCerceve = new QWidget(&Pencere);
    B.OnizleCerceve->setObjectName(QStringLiteral("OnizleCerceve"));
    B.OnizleCerceve->setMinimumSize(320, 200);
    auto* cerceve = new QVBoxLayout(B.OnizleCerceve);
    B.Onizle = new QLabel(B.OnizleCerceve);
    B.Onizle->setMinimumSize(160, 90);
    // The picture stays hidden until the preview is switched on.
    B.Onizle->hide();
    cerceve->addWidget(B.Onizle);
    // The panel is a child of the frame but not in its layout, placed by hand at (20, 20) so it
    // lies over the picture; the opacity effect is what the area dims.
    B.OnizleBilgiPanel = new QWidget(B.OnizleCerceve);
    B.OnizleBilgiPanel->setGraphicsEffect(new QGraphicsOpacityEffect(B.OnizleBilgiPanel));
    auto* bilgi = new QVBoxLayout(B.OnizleBilgiPanel);
    for (const char* n : {"OnizleBilgiKanal", "OnizleBilgiFps"}) {
        auto* e = new QLabel(B.OnizleBilgiPanel);
        ad(e, QLatin1String(n));
        bilgi->addWidget(e);
    }
    B.OnizleBilgiPanel->move(20, 20);
    B.OnizleBilgiPanel->hide();
    izgara->addWidget(B.OnizleCerceve, 6, 0, 2, 4);
    // Editable and capped at 20 items; NoInsert stops Qt from adding typed text itself, so the
    // history holds only what the area puts there.
    B.SpotYazi = new QComboBox(&Pencere);
    B.SpotYazi->setEditable(true);
    B.SpotYazi->setMaxCount(20);
    B.SpotYazi->setInsertPolicy(QComboBox::NoInsert);
    B.SpotYazi->setMinimumWidth(200);
    izgara->addWidget(B.SpotYazi, 8, 0, 1, 2);
    B.SpotSayacYazi = new QLineEdit(&Pencere);
    izgara->addWidget(B.SpotSayacYazi, 8, 2);
    // Five columns, disabled until a link is up.
    B.CihazListe = new QTableWidget(0, 5, &Pencere);
    B.CihazListe->setEnabled(false);
    izgara->addWidget(B.CihazListe, 6, 4, 2, 4);
    B.DurumSunucuPanel = new QWidget(&Pencere);
    B.DurumBaglantiAdres = new QLabel(QStringLiteral("Prompter"), B.DurumSunucuPanel);
    izgara->addWidget(B.DurumSunucuPanel, 8, 3);
    B.Editor = new QTextEdit(&Pencere);
    B.Editor->setMinimumSize(500, 300);
    izgara->addWidget(B.Editor, 0, 9, 9, 1);
    // The adaptor is owned here and the context gets a raw pointer; members are destroyed in
    // reverse order, so it goes before the window that deletes the editor it wraps.
    Adaptor = std::make_unique<TMetinEditorAdaptor>(*B.Editor);
    B.EditorAdaptor = Adaptor.get();
}

// Searches all descendants by object name; an unnamed or left-out control gives null.
QToolButton* TPrompterPencere::Dugme(const char* ad) const
{
    return Pencere.findChild<QToolButton*>(QLatin1String(ad));
}

QLabel* TPrompterPencere::Etiket(const char* ad) const
{
    return Pencere.findChild<QLabel*>(QLatin1String(ad));
}

void PrompterAlanTest::SetUp()
{
    ProgramKimlikAyarla(TProgramTur::Studio);
    Ayar.Init();
    Ayar.AyarlariGetir(); // the defaults of the settings tables
    Ayar.LogAktif = true;
    Ayar.GunlukAyarla();
    TGunluk::DurumBilindi();
    // The scripted engine must be listening before its port can be written into the remote
    // address; with the local engine off, linking uses that address.
    ASSERT_TRUE(Engine.Dinle());
    Ayar.Engine_Lokal = false;
    Ayar.Engine_UzakAdres = QStringLiteral("127.0.0.1");
    Ayar.Engine_UzakPort = Engine.Port();
    // These status objects are not fixture members, so they would carry values into the next test
    // unless reset.
    AyarDurum = TAyarDurum{};
    EngineDurum = TEngineDurum{};

    P = std::make_unique<TPrompterPencere>();
    // The callbacks are set through a reference into the window's context before the area is built
    // from it; each records into the fixture's lists instead of acting.
    TPrompterYonetim::TBaglam& b = P->B;
    b.Yakalayici = &Yakalayici;
    b.Gunluk = [this](const QString& satir) { Gunluk.append(satir); };
    b.EngineAc = [this] { Olaylar.append(QStringLiteral("engine")); }; // never a real engine here
    b.EngineAcik = [] { return false; };
    b.EditorHtml = [this] { return EditorHtml(); };
    b.EngineStil = [this] { return EngineStil; };
    b.EditorStilAyarla = [this] { Olaylar.append(QStringLiteral("stil")); };
    b.ZeminRenk = [this] { return Zemin; };
    b.HaberListeTakipEt = [this] { Olaylar.append(QStringLiteral("takip")); };
    b.HaberListeCiz = [this] { Olaylar.append(QStringLiteral("ciz")); };
    b.AyarEkranAc = [this](int sayfa) { Olaylar.append(QStringLiteral("ayar %1").arg(sayfa)); };
    b.BetikAl = [this](const QString& html) { Betikler.append(html); };
    // The two-story script is in the editor before the area exists, so the area starts with
    // content.
    EditorIcerik::EditorHtmlAyarla(*P->Adaptor, kPrompterBetik);
    Alan = std::make_unique<TPrompterYonetim>(b);

    P->Pencere.resize(1400, 900);
    // The window must be shown and active because keys go to the focused widget, and an inactive
    // window has no focus.
    P->Pencere.show();
    P->Pencere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&P->Pencere));
}

void PrompterAlanTest::TearDown()
{
    // Any question the dialog stub had no scripted answer for fails the test.
    EXPECT_TRUE(Diyalog().Beklenmeyen.isEmpty()) << "a question the test did not script";
    // The area goes first because it holds pointers to the window's controls.
    Alan.reset();
    P.reset();
    // The log folder goes with this test's folders.
    Ayar.LogAktif = false;
    Ayar.GunlukAyarla();
}

QString PrompterAlanTest::EditorHtml() const
{
    return EditorIcerik::EditorHtmlGetir(*P->Adaptor);
}

void PrompterAlanTest::Tikla(QWidget* w)
{
    // An ASSERT in a helper only returns from the helper; the calling test keeps running with the
    // failure recorded.
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

void PrompterAlanTest::SagTikla(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::RightButton, {}, w->rect().center());
}

// Asks the style where the handle is drawn, using an option copied from the bar, and clicks its
// centre; a click on the groove would page the value by one step.
void PrompterAlanTest::TutamacTikla(QSlider* bar)
{
    QStyleOptionSlider o;
    o.initFrom(bar);
    o.orientation = bar->orientation();
    o.minimum = bar->minimum();
    o.maximum = bar->maximum();
    o.sliderPosition = bar->sliderPosition();
    o.sliderValue = bar->value();
    o.singleStep = bar->singleStep();
    o.pageStep = bar->pageStep();
    o.tickPosition = bar->tickPosition();
    o.tickInterval = bar->tickInterval();
    // Qt draws a vertical slider with its minimum at the bottom, so for vertical bars upsideDown
    // is the inverse of invertedAppearance.
    o.upsideDown = bar->orientation() == Qt::Vertical ? !bar->invertedAppearance() : bar->invertedAppearance();
    o.subControls = QStyle::SC_All;
    const QRect tutamac = bar->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, bar);
    QTest::mouseClick(bar, Qt::LeftButton, {}, tutamac.center());
}

void PrompterAlanTest::Tus(Qt::Key tus, Qt::KeyboardModifiers mod)
{
    QWidget* odak = QApplication::focusWidget();
    ASSERT_NE(odak, nullptr);
    QTest::keyClick(odak, tus, mod);
}

void PrompterAlanTest::Yaz(const QString& metin)
{
    QWidget* odak = QApplication::focusWidget();
    ASSERT_NE(odak, nullptr);
    QTest::keyClicks(odak, metin);
}

void PrompterAlanTest::UstuneYaz(QWidget* kutu, const QString& metin)
{
    Tikla(kutu);
    // Ctrl+A selects everything so typing replaces it; for empty text, Backspace deletes the
    // selection instead.
    Tus(Qt::Key_A, Qt::ControlModifier);
    if (metin.isEmpty())
        Tus(Qt::Key_Backspace);
    else
        Yaz(metin);
}

void PrompterAlanTest::Baglan()
{
    Tikla(B().EngineBaglan);
    // Waits on both sides: the area reporting a link and the engine accepting the connection.
    ASSERT_TRUE(DonguyleBekle([&] { return A().Bagli(); }));
    ASSERT_TRUE(Engine.BaglantiBekle());
}

QStringList PrompterAlanTest::Satirlar(int bas) const
{
    // bas indexes all received lines, because polls are removed only after slicing, so a mark
    // taken from Engine.Satirlar().size() lines up.
    QStringList s = Engine.Satirlar().mid(bas);
    s.removeIf([](const QString& x) { return x == QStringLiteral("DURUM BILGI "); });
    return s;
}

void PrompterAlanTest::Sinir()
{
    // Counts stop lines before clicking and waits for one more, say from 1 to 2, so an older stop
    // line cannot end the wait.
    const auto adet = [&] { return Satirlar().count(QStringLiteral("PROMPTER DURDUR ")); };
    const qsizetype once = adet();
    Tikla(Dugme("PromptDurdur"));
    ASSERT_TRUE(DonguyleBekle([&] { return adet() > once; }));
}

QStringList PrompterAlanTest::GunlukSatirlari() const
{
    QStringList satirlar = Gunluk;
    // Reads each log file in the Studio subfolder in name order, splits it on CRLF, and keeps each
    // line from its first tab on, dropping the field before it.
    const QDir dizin(TGunluk::Dizin() + QStringLiteral("Studio"));
    for (const QString& ad : dizin.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        const QString metin = QString::fromLocal8Bit(DosyaOku(dizin.filePath(ad)));
        for (const QString& satir : metin.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            satirlar.append(satir.section(QLatin1Char('\t'), 1));
    }
    return satirlar;
}
