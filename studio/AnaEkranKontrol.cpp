// The main window's controls, as designed: created here under their own object names; the later work adds
// behaviour to them.
#include "AnaEkran.h"

#include <shared/core/Koruma.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/forms/ErisimAd.h>
#include <shared/settings/Ayar.h>
#include <studio/RenkSecici.h>
#include <studio/SarmaDuzen.h>
#include <studio/StudioGorunum.h>
#include <studio/editor/EditorDosya.h>
#include <studio/editor/EditorGorunum.h>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <array>

namespace {

// Pixel edge lengths for square buttons: kKucukDugme is used for the small buttons of the left
// panes, kDugme is Dugme's default and the height of text buttons, and kBuyukDugme is used for the
// control panel's transport buttons.
constexpr int kKucukDugme = 28;
constexpr int kDugme = 34;
constexpr int kBuyukDugme = 56;

// Sets the Qt object name and returns the same pointer with its own type, so creating, naming and
// storing a control fit in one expression. Much of this file finds controls again through
// findChild by these names, and findChild returns the first match, so each name needs to stay
// unique under the window.
template <class T> T* Adla(T* nesne, const char* ad)
{
    nesne->setObjectName(QLatin1String(ad));
    return nesne;
}

// Builds an icon-only, auto-raised button with a fixed square size and an icon 10 px smaller than
// the button. For example, kDugme 34 gives a 24x24 icon and kKucukDugme 28 gives 18x18. An empty
// ipucu is passed when the button later gets a default action, which then supplies the tooltip.
QToolButton* Dugme(QWidget* ust, const char* ad, TSimge simge, const QString& ipucu, int boyut = kDugme)
{
    auto* d = Adla(new QToolButton(ust), ad);
    d->setIcon(StudioSimge(simge));
    d->setIconSize(QSize(boyut - 10, boyut - 10));
    d->setFixedSize(boyut, boyut);
    d->setToolTip(ipucu);
    d->setAutoRaise(true);
    return d;
}

// The minimum height of kDugme keeps a text button as tall as the icon buttons beside it, while
// its width follows the text.
QToolButton* YaziDugme(QWidget* ust, const char* ad, const QString& metin, const QString& ipucu)
{
    auto* d = Adla(new QToolButton(ust), ad);
    d->setText(metin);
    d->setToolTip(ipucu);
    d->setMinimumHeight(kDugme);
    d->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return d;
}

// The dynamic property "baslik" lets style sheet selectors pick out heading labels without a
// separate class.
QLabel* BaslikYazi(QWidget* ust, const char* ad, const QString& metin)
{
    auto* e = Adla(new QLabel(metin, ust), ad);
    e->setProperty("baslik", true);
    return e;
}

// A group of a tool band: its buttons side by side.
QWidget* Grup(QWidget* ust, const char* ad, std::initializer_list<QWidget*> ogeler)
{
    // Each widget is reparented to the group, whatever parent it was built with, so callers can
    // build buttons on the outer panel and pass them in. The group keeps 2 px side margins and 2
    // px gaps.
    auto* g = Adla(new QWidget(ust), ad);
    auto* d = new QHBoxLayout(g);
    d->setContentsMargins(2, 0, 2, 0);
    d->setSpacing(2);
    for (QWidget* w : ogeler) {
        w->setParent(g);
        d->addWidget(w);
    }
    return g;
}

// The layout is built without a parent and is set on ust only when ust has no layout yet.
// Otherwise, or when ust is null, the caller must add the returned layout to another layout for it
// to take effect.
QHBoxLayout* Satir(QWidget* ust, int bosluk = 2)
{
    auto* d = new QHBoxLayout;
    d->setContentsMargins(0, 0, 0, 0);
    d->setSpacing(bosluk);
    if (ust && !ust->layout())
        ust->setLayout(d);
    return d;
}

// Built with ust as its parent, so it becomes ust's layout, which requires that ust has none yet.
// kenar is applied to all four sides.
QVBoxLayout* Sutun(QWidget* ust, int kenar = 4, int bosluk = 4)
{
    auto* d = new QVBoxLayout(ust);
    d->setContentsMargins(kenar, kenar, kenar, kenar);
    d->setSpacing(bosluk);
    return d;
}

} // namespace

// The order of steps matters. The actions come first because the middle column's buttons, the
// editor's popup menu and the menu bar all fetch actions by name and use the result directly.
// KontrolleriBagla comes last because it looks up by name controls made in every earlier step, and
// ErisimAdlariVer is called only once all of them exist.
void TAnaEkran::KontrolleriOlustur()
{
    setWindowTitle(kStudioBaslik);
    resize(1324, 864);
    // A plain QObject that carries only a name and a "title" property; this file opens no dialog.
    DosyaAcDlg = Adla(new QObject(this), "DosyaAcDlg");
    DosyaAcDlg->setProperty("title", QStringLiteral("Open File"));

    // A single-shot timer with a 1000 ms interval. It is neither started nor connected in this
    // file.
    HaberListeGuncelleSaat = Adla(new QTimer(this), "HaberListeGuncelleSaat");
    HaberListeGuncelleSaat->setInterval(1000);
    HaberListeGuncelleSaat->setSingleShot(true);

    EylemleriOlustur();

    // Stretch factors 0, 1 and 0 mean that only the middle column takes up width gained or lost
    // when the window is resized. Because children can't collapse, dragging a handle stops at each
    // column's minimum width: 200, 300 and 200.
    PanelGovde = Adla(new QSplitter(Qt::Horizontal, this), "PanelGovde");
    PanelGovde->setHandleWidth(8);
    PanelGovde->setChildrenCollapsible(false);
    PanelGovde->addWidget(SolKolonOlustur());
    PanelGovde->addWidget(OrtaKolonOlustur());
    PanelGovde->addWidget(SagKolonOlustur());
    PanelGovde->setStretchFactor(0, 0);
    PanelGovde->setStretchFactor(1, 1);
    PanelGovde->setStretchFactor(2, 0);
    // Handle 0 of a splitter sits before its first widget and isn't used. Handle 1 sits between
    // the left and middle columns, and handle 2 between the middle and right columns.
    PanelGovde->handle(1)->setObjectName(QStringLiteral("BolucuSol"));
    PanelGovde->handle(2)->setObjectName(QStringLiteral("BolucuSag"));
    // The starting widths are derived from the 1324 px window width. The left column gets 281, the
    // right gets 512, and the middle gets the rest less two 8 px handles: 1324 - 281 - 512 - 16 =
    // 515.
    PanelGovde->setSizes({281, 1324 - 281 - 512 - 16, 512});
    // The three columns were built without parents; the splitter adopted them through addWidget,
    // and the window now owns the splitter.
    setCentralWidget(PanelGovde);

    // The menu bar reuses the shared actions, so it has to be built after EylemleriOlustur.
    MenuleriOlustur();
    DurumCubuguOlustur();
    ErisimAdlariVer(this);
    KontrolleriBagla();
}

// Every action is added to the window with a window-wide shortcut context, so its key works
// anywhere in the window, including for actions that no menu or button in this file shows.
void TAnaEkran::EylemleriOlustur()
{
    struct TEylem {
        const char* Ad;
        const char* Metin;
        const char* Ipucu;
        QKeySequence Kisayol;
    };
    // The table's order doesn't matter because every later use finds an action by its Ad. An empty
    // {} shortcut leaves the action without a key.
    const TEylem eylemler[] = {
        {"HtActionAlignCenter", "Center", "Center", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"HtActionAlignFull", "Justify", "Justify", {}},
        {"HtActionAlignLeft", "Align Left", "Align Left", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {"HtActionAlignRight", "Align Right", "Align Right", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"HtActionAddChar", "Add Character", "Add Character", {}},
        {"HtActionSetHeader", "Set Header", "Set Header", {}},
        {"HtActionFontBold", "Bold", "Bold (Ctrl+B)", QKeySequence(Qt::CTRL | Qt::Key_B)},
        {"HtActionCopy", "&Copy", "Copy (Ctrl+C)", {}},
        {"HtActionCut", "Cu&t", "Cut (Ctrl+X)", {}},
        {"HtActionFontItalic", "Italic", "Italic (Ctrl+I)", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"HtActionPaste", "&Paste", "Paste (Ctrl+V)", {}},
        {"HtActionFontUnderline", "Underline", "Underline (Ctrl+U)", QKeySequence(Qt::CTRL | Qt::Key_U)},
        {"HtActionUndo", "&Undo", "Undo (Ctrl+Z)", {}},
        {"HtActionRedo", "&Redo", "Redo (Ctrl+Y)", {}},
        {"HtActionIndent", "Increase Indent", "Increase Indent (Ctrl+M)", QKeySequence(Qt::CTRL | Qt::Key_M)},
        {"HtActionNew", "&New", "New", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"HtFileOpen", "&Open...", "Open", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"HtFileSave", "&Save", "Save (Ctrl+S)", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"HtFileSaveAs", "Save &as...", "Save as", {}},
        {"HtActionMarkdownHighlight", "Markdown Highlight", "Markdown Highlight", {}},
    };
    for (const TEylem& e : eylemler) {
        // The action is parented to the window, so it lives as long as the window, and findChild
        // can reach it from there.
        auto* eylem = Adla(new QAction(QLatin1String(e.Metin), this), e.Ad);
        eylem->setToolTip(QLatin1String(e.Ipucu));
        // An entry without a shortcut leaves the action with no key at all. Some tooltips name
        // keys, such as Copy (Ctrl+C), even though the table gives those actions no shortcut.
        if (!e.Kisayol.isEmpty()) {
            eylem->setShortcut(e.Kisayol);
            eylem->setShortcutContext(Qt::WindowShortcut);
        }
        // Without addAction on the window, the shortcut of an action that sits on no visible menu
        // or button, such as Justify or Markdown Highlight, would never fire.
        addAction(eylem);
    }
    // Making these three actions checkable lets the toolbar buttons bound to them show a pressed
    // state. findChild returns null for a misspelled name, so these names have to match the table
    // exactly.
    for (const char* ad : {"HtActionFontBold", "HtActionFontItalic", "HtActionFontUnderline"})
        findChild<QAction*>(QLatin1String(ad))->setCheckable(true);
}

// A vertical splitter with the story list on top and the rundown pane below. It is built without a
// parent; PanelGovde adopts it when the column is added.
QWidget* TAnaEkran::SolKolonOlustur()
{
    PanelSol = Adla(new QSplitter(Qt::Vertical), "PanelSol");
    PanelSol->setHandleWidth(8);
    PanelSol->setChildrenCollapsible(false);
    PanelSol->setMinimumWidth(200);

    // Story list.
    PanelStory = Adla(new QWidget(PanelSol), "PanelStory");
    // The pane stacks three things: a heading row with search, the story table with stretch 1, and
    // a bottom row of buttons.
    QVBoxLayout* story = Sutun(PanelStory);
    auto* baslikSatir = new QHBoxLayout;
    baslikSatir->setSpacing(2);
    StoryBaslik = BaslikYazi(PanelStory, "StoryBaslik", QStringLiteral("Story List"));
    StoryBaslik->setToolTip(QStringLiteral("Stories / Bookmarks"));
    // The search field and its Go button share one panel, so that panel can be handled as a unit
    // in the heading row next to the title and the search toggle.
    StoryAraPanel = Adla(new QWidget(PanelStory), "StoryAraPanel");
    QHBoxLayout* ara = Satir(StoryAraPanel);
    StoryAra = Adla(new QLineEdit(StoryAraPanel), "StoryAra");
    StoryAra->setPlaceholderText(QStringLiteral("Search"));
    StoryAra->setToolTip(QStringLiteral("Search"));
    StoryAra->setClearButtonEnabled(true);
    ara->addWidget(StoryAra, 1);
    // The Go button is kept in no member and has no connection here; it can be reached only by its
    // name StoryAraBul.
    ara->addWidget(Dugme(StoryAraPanel, "StoryAraBul", TSimge::Git, QStringLiteral("Go"), kKucukDugme));
    StoryAraGoster = Dugme(PanelStory, "StoryAraGoster", TSimge::Ara, QStringLiteral("Search"), kKucukDugme);
    // The toggle is connected through toggled in KontrolleriBagla, so a state set from code also
    // runs StoryAraGosterClick.
    StoryAraGoster->setCheckable(true);
    baslikSatir->addWidget(StoryBaslik, 1);
    baslikSatir->addWidget(StoryAraPanel, 1);
    baslikSatir->addWidget(StoryAraGoster);
    story->addLayout(baslikSatir);

    // A table with no rows and two columns, both headers hidden, and read-only single-row
    // selection. Column 0 is 48 px wide, and because the last section stretches, column 1 (set to
    // 223) fills whatever width the table has.
    HaberListe = Adla(new QTableWidget(0, 2, PanelStory), "HaberListe");
    HaberListe->horizontalHeader()->hide();
    HaberListe->verticalHeader()->hide();
    HaberListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    HaberListe->setSelectionMode(QAbstractItemView::SingleSelection);
    HaberListe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HaberListe->setShowGrid(false);
    HaberListe->setColumnWidth(0, 48);
    HaberListe->setColumnWidth(1, 223);
    HaberListe->horizontalHeader()->setStretchLastSection(true);
    // With a custom context-menu policy, a right click only emits customContextMenuRequested,
    // which KontrolleriBagla turns into the PopHaber popup.
    HaberListe->setContextMenuPolicy(Qt::CustomContextMenu);
    HaberListe->setAccessibleName(QStringLiteral("Story List"));
    story->addWidget(HaberListe, 1);
    // A 2 px strip parented to the viewport, so its position is measured in viewport coordinates
    // and clipped to the visible rows. It starts hidden, and nothing in this file shows or moves
    // it.
    HaberListeTasiCizgi = Adla(new QWidget(HaberListe->viewport()), "HaberListeTasiCizgi");
    HaberListeTasiCizgi->setFixedHeight(2);
    HaberListeTasiCizgi->setStyleSheet(QStringLiteral("background: #7fffd4;"));
    HaberListeTasiCizgi->hide();

    // Only "Edit..." and "Disable Story" are visible; every other item and both separators start
    // hidden, so the menu shows no stray separator lines. Each item is named, so it can be found
    // and shown later.
    auto* popHaber = Adla(new QMenu(HaberListe), "PopHaber");
    Adla(popHaber->addAction(QStringLiteral("New Story")), "PopHaberYeni")->setVisible(false);
    Adla(popHaber->addAction(QStringLiteral("Edit...")), "PopHaberDuzenle");
    auto* gizle = Adla(popHaber->addAction(QStringLiteral("Disable Story")), "PopHaberGizle");
    gizle->setCheckable(true);
    popHaber->addSeparator()->setVisible(false);
    Adla(popHaber->addAction(QStringLiteral("Delete...")), "PopHaberSil")->setVisible(false);
    Adla(popHaber->addAction(QStringLiteral("Move Up")), "PopHaberYukari")->setVisible(false);
    Adla(popHaber->addAction(QStringLiteral("Move Down")), "PopHaberAsagi")->setVisible(false);
    popHaber->addSeparator()->setVisible(false);
    Adla(popHaber->addAction(QStringLiteral("Copy Headers")), "PopHaberBasliklar")->setVisible(false);

    // The stretch pushes Edit and Jump to the right, leaving Add and Remove on the left. Edit
    // starts disabled, and nothing here enables it.
    auto* altSatir = new QHBoxLayout;
    altSatir->setSpacing(2);
    HaberListeEkle = Dugme(PanelStory, "HaberListeEkle", TSimge::Ekle, QStringLiteral("Add Story"), kKucukDugme);
    HaberListeSil = Dugme(PanelStory, "HaberListeSil", TSimge::Sil, QStringLiteral("Remove Story"), kKucukDugme);
    HaberListeDuzenle =
        Dugme(PanelStory, "HaberListeDuzenle", TSimge::Duzenle, QStringLiteral("Edit Story"), kKucukDugme);
    HaberListeDuzenle->setEnabled(false);
    altSatir->addWidget(HaberListeEkle);
    altSatir->addWidget(HaberListeSil);
    altSatir->addStretch(1);
    altSatir->addWidget(HaberListeDuzenle);
    altSatir->addWidget(
        Dugme(PanelStory, "HaberListeHabereGit", TSimge::HabereGit, QStringLiteral("Jump To Story"), kKucukDugme));
    story->addLayout(altSatir);

    // Rundown pane.
    PanelAkis = Adla(new QWidget(PanelSol), "PanelAkis");
    // The rundown pane holds a heading row with the Fold button, two list tabs with stretch 1, and
    // a bottom row of buttons.
    QVBoxLayout* akis = Sutun(PanelAkis);
    auto* akisBaslik = new QHBoxLayout;
    akisBaslik->addWidget(BaslikYazi(PanelAkis, "RundownBaslik", QStringLiteral("Rundown List")), 1);
    akisBaslik->addWidget(Dugme(PanelAkis, "AkisKatla", TSimge::Katla, QStringLiteral("Fold"), kKucukDugme));
    akis->addLayout(akisBaslik);
    AkisSayfalar = Adla(new QTabWidget(PanelAkis), "AkisSayfalar");
    // The tab pages are built without parents; addTab below reparents them into the tab widget.
    AkisSayfaMos = Adla(new QWidget, "AkisSayfaMos");
    AkisListeMos = Adla(new QListWidget(AkisSayfaMos), "AkisListeMos");
    // A newsroom may list tens of thousands of running orders: rows of one height are laid out without measuring
    // each, so every change lays the whole list out again in milliseconds and in one go (a layout spread over
    // event-loop turns moves the view back and loses the clicks made meanwhile).
    AkisListeMos->setUniformItemSizes(true);
    // InternalMove lets rows be reordered by dragging only within this list. The FTP list gets no
    // drag mode.
    AkisListeMos->setDragDropMode(QAbstractItemView::InternalMove);
    AkisListeMos->setAccessibleName(QStringLiteral("MOS"));
    // A margin of 0 makes each list fill its tab page edge to edge.
    Sutun(AkisSayfaMos, 0)->addWidget(AkisListeMos);
    AkisSayfaInews = Adla(new QWidget, "AkisSayfaInews");
    AkisListeInews = Adla(new QListWidget(AkisSayfaInews), "AkisListeInews");
    AkisListeInews->setAccessibleName(QStringLiteral("FTP"));
    Sutun(AkisSayfaInews, 0)->addWidget(AkisListeInews);
    AkisSayfalar->addTab(AkisSayfaMos, QStringLiteral("MOS"));
    AkisSayfalar->addTab(AkisSayfaInews, QStringLiteral("FTP"));
    akis->addWidget(AkisSayfalar, 1);
    auto* akisAlt = new QHBoxLayout;
    akisAlt->setSpacing(2);
    akisAlt->addWidget(
        Dugme(PanelAkis, "AkisListeOgeSil", TSimge::Kaldir, QStringLiteral("Remove rundown"), kKucukDugme));
    akisAlt->addStretch(1);
    akisAlt->addWidget(
        Dugme(PanelAkis, "AkisListeGuncelleMos", TSimge::MosGuncel, QStringLiteral("MOS update"), kKucukDugme));
    // Only the FTP button is a toggle; MOS update and Remove are plain buttons, and none of the
    // three is connected in this file.
    auto* ftp =
        Dugme(PanelAkis, "AkisListeGuncelleFtp", TSimge::OtoGuncel, QStringLiteral("FTP auto update"), kKucukDugme);
    ftp->setCheckable(true);
    akisAlt->addWidget(ftp);
    akis->addLayout(akisAlt);

    // The order of addWidget sets the splitter index, with stories at 0 and the rundown at 1,
    // which is what the stretch factors and handle(1) below refer to.
    PanelSol->addWidget(PanelStory);
    PanelSol->addWidget(PanelAkis);
    PanelSol->handle(1)->setObjectName(QStringLiteral("BolucuAkis"));
    PanelSol->setStretchFactor(0, 1);
    PanelSol->setStretchFactor(1, 0);
    // The starting heights are derived from the 864 px window height: 330 for the rundown and 864
    // - 330 = 534 for the stories. Stretch factors 1 and 0 give any later height change to the
    // story list.
    PanelSol->setSizes({864 - 330, 330});
    return PanelSol;
}

// Top to bottom the column holds the tool band, the editor (the only item with stretch), the
// auto-update bar and the bottom band, all with zero margins and spacing.
QWidget* TAnaEkran::OrtaKolonOlustur()
{
    PanelOrta = Adla(new QWidget, "PanelOrta");
    PanelOrta->setMinimumWidth(300);
    QVBoxLayout* orta = Sutun(PanelOrta, 0, 0);

    // Top tool band.
    PanelOrtaUst = Adla(new QWidget(PanelOrta), "PanelOrtaUst");
    // The band's layout is a TSarmaDuzen. Each group is added to it as one widget, so a group's
    // buttons stay together.
    auto* ust = new TSarmaDuzen(PanelOrtaUst);
    ust->setContentsMargins(4, 4, 4, 4);
    // The lambda fetches the action by name and uses it directly, so it works only after
    // EylemleriOlustur. The icon is turned off in menus because the same action also sits in the
    // File and Edit menus, where it shows as text. The button gets an empty tooltip because
    // setDefaultAction copies the action's own tooltip.
    auto eylemDugme = [this](QWidget* sahip, const char* ad, const char* eylem, TSimge simge) {
        auto* d = Dugme(sahip, ad, simge, QString());
        // The picture lives on the action: a button takes its action's picture again whenever the action changes
        // (a style button's pressed state follows the caret).
        QAction* a = findChild<QAction*>(QLatin1String(eylem));
        a->setIcon(StudioSimge(simge));
        a->setIconVisibleInMenu(false);
        d->setDefaultAction(a);
        return d;
    };
    ust->addWidget(Grup(PanelOrtaUst, "MenuBarDosya",
                        {eylemDugme(PanelOrtaUst, "MenuDosyaYeni", "HtActionNew", TSimge::Yeni),
                         eylemDugme(PanelOrtaUst, "MenuDosyaAc", "HtFileOpen", TSimge::Ac),
                         eylemDugme(PanelOrtaUst, "MenuDosyaKaydet", "HtFileSave", TSimge::Kaydet)}));

    // "Default" sits at index 0 ahead of the installed families, so a family's combo index is one
    // more than its place in QFontDatabase::families().
    MenuFontListe = Adla(new QComboBox(PanelOrtaUst), "MenuFontListe");
    MenuFontListe->addItem(QStringLiteral("Default"));
    MenuFontListe->addItems(QFontDatabase::families());
    MenuFontListe->setMinimumWidth(170);
    MenuFontListe->setMaxVisibleItems(20);
    MenuFontListe->setToolTip(QStringLiteral("Font"));
    // The size box is editable, but with NoInsert a typed value is not added to the list. The
    // starting value "60" is one of the listed sizes.
    MenuFontBoyut = Adla(new QComboBox(PanelOrtaUst), "MenuFontBoyut");
    MenuFontBoyut->setEditable(true);
    for (int boyut :
         {10, 12, 15, 20, 25, 30, 35, 40, 45, 50, 60, 70, 80, 90, 100, 120, 140, 160, 180, 200, 220, 250, 300})
        MenuFontBoyut->addItem(QString::number(boyut));
    MenuFontBoyut->setCurrentText(QStringLiteral("60"));
    MenuFontBoyut->setFixedWidth(70);
    MenuFontBoyut->setToolTip(QStringLiteral("Font Size"));
    MenuFontBoyut->setInsertPolicy(QComboBox::NoInsert);
    ust->addWidget(Grup(PanelOrtaUst, "MenuBarFont", {MenuFontListe, MenuFontBoyut}));

    // InstantPopup opens the menu on any click instead of needing the arrow. The menu holds a
    // single QWidgetAction whose widget is a row of four alignment buttons. These buttons are not
    // bound to the HtActionAlign* actions and have no connection in this file.
    auto* hizala = Dugme(PanelOrtaUst, "MenuHizalaButon", TSimge::Hizala, QStringLiteral("Alignment"));
    hizala->setPopupMode(QToolButton::InstantPopup);
    auto* hizalaMenu = Adla(new QMenu(hizala), "MenuHizalaMenu");
    auto* hizalaEylem = new QWidgetAction(hizalaMenu);
    auto* hizalaPanel = new QWidget(hizalaMenu);
    QHBoxLayout* hizalaSatir = Satir(hizalaPanel);
    hizalaSatir->setContentsMargins(4, 4, 4, 4);
    const struct {
        const char* Ad;
        TSimge Simge;
        const char* Ipucu;
    } hizalar[] = {{"MenuHizalaGenis", TSimge::HizalaGenis, "Justify"},
                   {"MenuHizalaOrta", TSimge::HizalaOrta, "Center"},
                   {"MenuHizalaSag", TSimge::HizalaSag, "Align Right"},
                   {"MenuHizalaSol", TSimge::HizalaSol, "Align Left"}};
    // The table order gives the buttons' left-to-right order: Justify, Center, Right, Left.
    for (const auto& h : hizalar)
        hizalaSatir->addWidget(Dugme(hizalaPanel, h.Ad, h.Simge, QLatin1String(h.Ipucu)));
    hizalaEylem->setDefaultWidget(hizalaPanel);
    hizalaMenu->addAction(hizalaEylem);
    hizala->setMenu(hizalaMenu);
    ust->addWidget(
        Grup(PanelOrtaUst, "MenuBarBUI",
             {eylemDugme(PanelOrtaUst, "MenuBUIBold", "HtActionFontBold", TSimge::Kalin),
              eylemDugme(PanelOrtaUst, "MenuBUIItalik", "HtActionFontItalic", TSimge::Italik),
              eylemDugme(PanelOrtaUst, "MenuBUIAltCizgi", "HtActionFontUnderline", TSimge::AltCizgi), hizala}));

    // Both pickers share the YaziRenkleri palette; only their names and tooltips tell them apart.
    MenuRenkYazi = Adla(new TRenkSecici(TRenkSecici::YaziRenkleri(), PanelOrtaUst), "MenuRenkYazi");
    MenuRenkYazi->setToolTip(QStringLiteral("Text Color"));
    MenuRenkFirca = Adla(new TRenkSecici(TRenkSecici::YaziRenkleri(), PanelOrtaUst), "MenuRenkFirca");
    MenuRenkFirca->setToolTip(QStringLiteral("Text Background"));
    // Each picker is fixed at kDugme + 12 = 46 px wide by 34 px high.
    for (TRenkSecici* r : {MenuRenkYazi, MenuRenkFirca})
        r->setFixedSize(kDugme + 12, kDugme);
    ust->addWidget(Grup(PanelOrtaUst, "MenuBarRenk", {MenuRenkYazi, MenuRenkFirca}));

    // Cut, Copy and Paste reach the editor through their actions. Select All is a plain button,
    // wired to the same handler as the menu's Select All in KontrolleriBagla.
    ust->addWidget(Grup(PanelOrtaUst, "MenuBarDuzen",
                        {eylemDugme(PanelOrtaUst, "MenuDuzenKes", "HtActionCut", TSimge::Kes),
                         eylemDugme(PanelOrtaUst, "MenuDuzenKopyala", "HtActionCopy", TSimge::Kopyala),
                         eylemDugme(PanelOrtaUst, "MenuDuzenYapistir", "HtActionPaste", TSimge::Yapistir),
                         Dugme(PanelOrtaUst, "MenuDuzenTumunuSec", TSimge::TumunuSec, QStringLiteral("Select All"))}));

    // Scroll tracking is the only button in this group kept in a member and made checkable. The
    // heading and clear-format buttons can be reached only by name.
    MenuEditorEngineTakip =
        Dugme(PanelOrtaUst, "MenuEditorEngineTakip", TSimge::Takip, QStringLiteral("Scroll Tracking"));
    MenuEditorEngineTakip->setCheckable(true);
    ust->addWidget(Grup(
        PanelOrtaUst, "MenuBarDiger",
        {Dugme(PanelOrtaUst, "MenuDigerBicimBaslik", TSimge::Baslik, QStringLiteral("Add/remove header (or bookmark)")),
         Dugme(PanelOrtaUst, "MenuDigerBicimTemizle", TSimge::BicimTemizle, QStringLiteral("Clear formatting")),
         MenuEditorEngineTakip}));
    orta->addWidget(PanelOrtaUst);

    // The script editor.
    Editor = Adla(new TEditorGorunum(PanelOrta), "Editor");
    // The editor takes stretch 1 in the column, so it absorbs all the height that the bands and
    // the bar leave free.
    Editor->setFrameShape(QFrame::NoFrame);
    Editor->setAccessibleName(QStringLiteral("Editor"));
    // Right clicks only emit customContextMenuRequested; KontrolleriBagla pops up PopMenu at that
    // point.
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    orta->addWidget(Editor, 1);
    // The first three entries are the same QAction objects as in the Edit menu and on the toolbar,
    // so a change to one action's enabled or checked state shows in all three places.
    auto* popMenu = Adla(new QMenu(Editor), "PopMenu");
    for (const char* ad : {"HtActionCut", "HtActionCopy", "HtActionPaste"})
        popMenu->addAction(findChild<QAction*>(QLatin1String(ad)));
    // This item runs the same handler as the Paste action, which sets the Normal paste format
    // before pasting.
    Adla(popMenu->addAction(QStringLiteral("Paste (source format)")), "PopMenuYapistir");
    Adla(popMenu->addAction(QStringLiteral("Paste as Plain Text")), "PopMenuYapistirTemiz");
    popMenu->addSeparator();
    Adla(popMenu->addAction(QStringLiteral("Print...")), "PopMenuPrint");
    Adla(popMenu->addAction(QStringLiteral("Export to PDF...")), "PopMenuPrintPdf");

    // WA_StyledBackground makes a plain QWidget paint a style-sheet background. The bar starts
    // with only the "active" text visible; the notice and the button are hidden.
    PanelOtoGuncel = Adla(new QWidget(PanelOrta), "PanelOtoGuncel");
    PanelOtoGuncel->setAttribute(Qt::WA_StyledBackground);
    QHBoxLayout* oto = Satir(PanelOtoGuncel);
    oto->setContentsMargins(8, 3, 8, 3);
    auto* otoYazi = Adla(new QLabel(QStringLiteral("Editor auto update is active!"), PanelOtoGuncel), "OtoGuncelYazi");
    otoYazi->setToolTip(QStringLiteral("The editor follows the rundown while you have not changed it; your changes "
                                       "are never replaced without asking."));
    oto->addWidget(otoYazi, 1);
    // Shown instead while the newsroom has a version of the rundown that the operator's edits keep off the screen.
    auto* otoBildirim = Adla(new QLabel(PanelOtoGuncel), "OtoGuncelBildirim");
    // The text format is fixed to plain, so the notice's text is never read as rich text.
    otoBildirim->setTextFormat(Qt::PlainText);
    // The notice names the rundown and can be long: it wraps, so the column never squeezes the button.
    otoBildirim->setWordWrap(true);
    otoBildirim->hide();
    oto->addWidget(otoBildirim, 1);
    auto* otoAl = YaziDugme(PanelOtoGuncel, "OtoGuncelAl", QStringLiteral("Take the newsroom's version"),
                            QStringLiteral("Replaces the editor's text with the newsroom's (asks about your changes)"));
    // Dropping YaziDugme's kDugme minimum height lets the button fit the thin bar, whose margins
    // are only 3 px top and bottom.
    otoAl->setMinimumHeight(0);
    otoAl->hide();
    oto->addWidget(otoAl);
    orta->addWidget(PanelOtoGuncel);

    // Bottom tool band.
    PanelOrtaAlt = Adla(new QWidget(PanelOrta), "PanelOrtaAlt");
    // A wider 6 px gap separates the wrapping group area, the zoom slider and the percent label.
    QHBoxLayout* alt = Satir(PanelOrtaAlt, 6);
    alt->setContentsMargins(4, 4, 4, 4);
    // The group container takes stretch 1, so the fixed-width slider and label stay at the right
    // end of the band.
    auto* altGruplar = new QWidget(PanelOrtaAlt);
    auto* sarma = new TSarmaDuzen(altGruplar);
    sarma->setContentsMargins(0, 0, 0, 0);
    // The page colour pickers use the SayfaRenkleri palette, and RenkGoster seeds each with a
    // starting colour.
    MenuSayfaRenkYazi = Adla(new TRenkSecici(TRenkSecici::SayfaRenkleri(), altGruplar), "MenuSayfaRenkYazi");
    MenuSayfaRenkYazi->setToolTip(QStringLiteral("Page Text Color"));
    MenuSayfaRenkYazi->RenkGoster(0xFFFFFFFF);
    MenuSayfaRenkZemin = Adla(new TRenkSecici(TRenkSecici::SayfaRenkleri(), altGruplar), "MenuSayfaRenkZemin");
    MenuSayfaRenkZemin->setToolTip(QStringLiteral("Page Background Color"));
    MenuSayfaRenkZemin->RenkGoster(0xFF000000);
    for (TRenkSecici* r : {MenuSayfaRenkYazi, MenuSayfaRenkZemin})
        r->setFixedSize(kDugme + 12, kDugme);
    sarma->addWidget(Grup(altGruplar, "MenuSayfaRenk", {MenuSayfaRenkYazi, MenuSayfaRenkZemin}));
    MenuDigerAralik = Adla(new QComboBox(altGruplar), "MenuDigerAralik");
    MenuDigerAralik->addItems({QStringLiteral("0.8"), QStringLiteral("1.0"), QStringLiteral("1.2"),
                               QStringLiteral("1.5"), QStringLiteral("2.0"), QStringLiteral("2.5"),
                               QStringLiteral("3.0")});
    // Index 1 is "1.0", so the line height starts at 1.0.
    MenuDigerAralik->setCurrentIndex(1);
    MenuDigerAralik->setToolTip(QStringLiteral("Line Height"));
    sarma->addWidget(Grup(altGruplar, "MenuSayfaAralik", {MenuDigerAralik}));
    // The three document toggles are kept in members and grouped together; the group itself is
    // kept as MenuSayfaAraclar.
    MenuBelgeBuyukHarfler = Dugme(altGruplar, "MenuBelgeBuyukHarfler", TSimge::BuyukHarf, QStringLiteral("Capitalize"));
    MenuBelgeMarjin = Dugme(altGruplar, "MenuBelgeMarjin", TSimge::Marjin, QStringLiteral("Safe margins"));
    MenuBelgeRtl = Dugme(altGruplar, "MenuBelgeRtl", TSimge::Rtl, QStringLiteral("Right-to-Left direction"));
    for (QToolButton* d : {MenuBelgeBuyukHarfler, MenuBelgeMarjin, MenuBelgeRtl})
        d->setCheckable(true);
    MenuSayfaAraclar = Grup(altGruplar, "MenuSayfaAraclar", {MenuBelgeBuyukHarfler, MenuBelgeMarjin, MenuBelgeRtl});
    sarma->addWidget(MenuSayfaAraclar);
    alt->addWidget(altGruplar, 1);
    EditorOlcek = Adla(new QSlider(Qt::Horizontal, PanelOrtaAlt), "EditorOlcek");
    // The zoom slider runs from 10 to 100 in steps of 5 and starts at 100, which matches the
    // label's starting "100%". Nothing in this file updates the label when the slider moves.
    EditorOlcek->setRange(10, 100);
    EditorOlcek->setSingleStep(5);
    EditorOlcek->setPageStep(5);
    EditorOlcek->setValue(100);
    EditorOlcek->setFixedWidth(160);
    EditorOlcek->setToolTip(QStringLiteral("Zoom"));
    alt->addWidget(EditorOlcek);
    EditorOlcekYuzde = Adla(new QLabel(QStringLiteral("100%"), PanelOrtaAlt), "EditorOlcekYuzde");
    EditorOlcekYuzde->setToolTip(QStringLiteral("Zoom"));
    // A 48 px minimum width and right alignment keep the slider from shifting as the text changes
    // length, for example from "10%" to "100%".
    EditorOlcekYuzde->setMinimumWidth(48);
    EditorOlcekYuzde->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    alt->addWidget(EditorOlcekYuzde);
    orta->addWidget(PanelOrtaAlt);
    return PanelOrta;
}

// The column is a row: the engine area takes stretch 1 and the speed column keeps a fixed 90 px.
QWidget* TAnaEkran::SagKolonOlustur()
{
    PanelSag = Adla(new QWidget, "PanelSag");
    PanelSag->setMinimumWidth(200);
    QHBoxLayout* sag = Satir(PanelSag, 4);

    PanelSagEngine = Adla(new QWidget(PanelSag), "PanelSagEngine");
    // The engine area stacks the control panel (fixed 140 px), the prompter (stretch 1) and the
    // bottom pages (fixed 173 px), so height changes reach only the prompter.
    QVBoxLayout* engine = Sutun(PanelSagEngine, 0, 4);

    // Control panel: the five transport buttons.
    PanelKontrol = Adla(new QWidget(PanelSagEngine), "PanelKontrol");
    PanelKontrol->setFixedHeight(140);
    QVBoxLayout* kontrol = Sutun(PanelKontrol, 4, 2);
    kontrol->addWidget(BaslikYazi(PanelKontrol, "KontrolBaslik", QStringLiteral("Control Panel")));
    // A row, or a column without the prompter area, scaled to the panel (KontrolButonlariDuzenle).
    PanelKontrolButonlar = Adla(new QWidget(PanelKontrol), "PanelKontrolButonlar");
    // The five transport buttons are not put into any layout, and none is kept in a member; other
    // code reaches them by name.
    Dugme(PanelKontrolButonlar, "PromptVer", TSimge::Prompt, QStringLiteral("Prompt"), kBuyukDugme);
    Dugme(PanelKontrolButonlar, "PromptBaslat", TSimge::Baslat, QStringLiteral("Start"), kBuyukDugme);
    Dugme(PanelKontrolButonlar, "PromptDurdur", TSimge::Durdur, QStringLiteral("Stop"), kBuyukDugme);
    Dugme(PanelKontrolButonlar, "PrompterHabereGit", TSimge::ImleceGit, QStringLiteral("Jump to cursor"), kBuyukDugme);
    auto* guncelle =
        Dugme(PanelKontrolButonlar, "PromptGuncelle", TSimge::Guncelle, QStringLiteral("Update"), kBuyukDugme);
    // A drop shadow with zero offset and an 18 px blur draws a glow around the Update button. The
    // effect starts disabled and is named so it can be found and switched on later.
    auto* efekt = Adla(new QGraphicsDropShadowEffect(guncelle), "PromptGuncelleEfekt");
    efekt->setColor(QColor::fromRgba(kRenkAktif));
    efekt->setBlurRadius(18);
    efekt->setOffset(0, 0);
    efekt->setEnabled(false);
    guncelle->setGraphicsEffect(efekt);
    // Placed by hand, so the buttons' size never holds the panel from shrinking.
    kontrol->addStretch(1);
    // With this event filter, the panel's events reach this window's eventFilter.
    PanelKontrol->installEventFilter(this);
    engine->addWidget(PanelKontrol);

    // Prompter area: the engine's picture.
    PanelPrompter = Adla(new QWidget(PanelSagEngine), "PanelPrompter");
    QVBoxLayout* prompter = Sutun(PanelPrompter, 4, 2);
    auto* onizleBaslik = new QHBoxLayout;
    onizleBaslik->setSpacing(2);
    onizleBaslik->addWidget(BaslikYazi(PanelPrompter, "OnizleBaslik", QStringLiteral("Prompter")), 1);
    OnizleKomutAktif = Dugme(PanelPrompter, "OnizleKomutAktif", TSimge::Onizle, QStringLiteral("Preview"));
    OnizleEngineIsaretci =
        Dugme(PanelPrompter, "OnizleEngineIsaretci", TSimge::Isaretci, QStringLiteral("Reading Marker"));
    // Flip is made checkable on its own, outside the loop below. KontrolleriBagla connects it
    // through clicked.
    OnizleFlip = Dugme(PanelPrompter, "OnizleFlip", TSimge::Flip, QStringLiteral("Flip"));
    OnizleFlip->setCheckable(true);
    OnizleBosEkran = Dugme(PanelPrompter, "OnizleBosEkran", TSimge::BosEkran, QStringLiteral("Blank Screen"));
    OnizleKlavye = Dugme(PanelPrompter, "OnizleKlavye", TSimge::Klavye, QStringLiteral("Keyboard to Prompter"));
    // Toggles by design: the settings set their pressed state before the start step makes them toggles again.
    for (QToolButton* d : {OnizleKomutAktif, OnizleEngineIsaretci, OnizleBosEkran, OnizleKlavye})
        d->setCheckable(true);
    // The list order gives the header's left-to-right order after the title.
    for (QWidget* w : {static_cast<QWidget*>(OnizleKomutAktif), static_cast<QWidget*>(OnizleEngineIsaretci),
                       static_cast<QWidget*>(OnizleFlip), static_cast<QWidget*>(OnizleBosEkran),
                       static_cast<QWidget*>(OnizleKlavye)})
        onizleBaslik->addWidget(w);
    prompter->addLayout(onizleBaslik);
    OnizleCerceve = Adla(new QWidget(PanelPrompter), "OnizleCerceve");
    OnizleCerceve->setAttribute(Qt::WA_StyledBackground);
    // A 16 px margin on all sides surrounds the preview label inside the styled frame.
    QVBoxLayout* cerceve = Sutun(OnizleCerceve, 16, 0);
    Onizle = Adla(new QLabel(OnizleCerceve), "Onizle");
    Onizle->setAlignment(Qt::AlignCenter);
    Onizle->setMinimumSize(64, 36);
    // Ignored size policies keep the label's text or picture from setting its size, so large
    // content can't widen the column. Only the 64x36 minimum holds.
    Onizle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Onizle->setStyleSheet(QStringLiteral("background: black; color: #585858;"));
    Onizle->setText(QStringLiteral("Lumascrip Engine"));
    Onizle->setAccessibleName(QStringLiteral("Preview"));
    cerceve->addWidget(Onizle);
    // The info panel is a child of the frame but sits in no layout, so it floats over the preview
    // at (20, 20) at 0.4 opacity. Its two labels start empty.
    OnizleBilgiPanel = Adla(new QWidget(OnizleCerceve), "OnizleBilgiPanel");
    auto* bilgiSaydam = new QGraphicsOpacityEffect(OnizleBilgiPanel);
    bilgiSaydam->setOpacity(0.4);
    OnizleBilgiPanel->setGraphicsEffect(bilgiSaydam);
    OnizleBilgiPanel->setStyleSheet(QStringLiteral("background: black; color: white;"));
    QVBoxLayout* bilgi = Sutun(OnizleBilgiPanel, 4, 0);
    bilgi->addWidget(Adla(new QLabel(OnizleBilgiPanel), "OnizleBilgiKanal"));
    bilgi->addWidget(Adla(new QLabel(OnizleBilgiPanel), "OnizleBilgiFps"));
    OnizleBilgiPanel->move(20, 20);
    prompter->addWidget(OnizleCerceve, 1);
    engine->addWidget(PanelPrompter, 1);

    // Bottom pages.
    PanelSagAlt = Adla(new QWidget(PanelSagEngine), "PanelSagAlt");
    PanelSagAlt->setFixedHeight(173);
    QVBoxLayout* sagAlt = Sutun(PanelSagAlt, 0, 0);
    SagSayfalar = Adla(new QTabWidget(PanelSagAlt), "SagSayfalar");
    sagAlt->addWidget(SagSayfalar);

    SayfaEngine = Adla(new QWidget, "SayfaEngine");
    // The address spans all three columns of row 0, and row 1 holds Connect, Monitor and Get.
    // Column 0 stretches so Connect takes the spare width, and the stretching empty row 2 keeps
    // both rows at the top.
    auto* engineIzgara = new QGridLayout(SayfaEngine);
    engineIzgara->setContentsMargins(8, 8, 8, 8);
    EngineAdres = Adla(new QLabel(SayfaEngine), "EngineAdres");
    // The address label shows only plain text.
    EngineAdres->setTextFormat(Qt::PlainText);
    EngineAdres->setStyleSheet(QStringLiteral("color: #dcdcdc; font-size: 15px;"));
    EngineBaglan = Adla(new QToolButton(SayfaEngine), "EngineBaglan");
    EngineBaglan->setText(QStringLiteral("Connect"));
    EngineBaglan->setToolTip(QStringLiteral("Connect"));
    EngineBaglan->setIcon(StudioSimge(TSimge::Baglan));
    EngineBaglan->setIconSize(QSize(24, 24));
    EngineBaglan->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    EngineBaglan->setCheckable(true);
    EngineBaglan->setMinimumHeight(40);
    EngineBaglan->setStyleSheet(QStringLiteral("QToolButton { color: #dcdcdc; }"));
    // The "1" label is a child of the monitor button covering its top 24 px. Being transparent to
    // the mouse, it lets clicks pass through to the button.
    auto* monitor = Dugme(SayfaEngine, "EngineMonitorUygula", TSimge::Monitor, QStringLiteral("Set Monitor"), 40);
    auto* monitorNo = Adla(new QLabel(QStringLiteral("1"), monitor), "EngineMonitorNo");
    monitorNo->setAlignment(Qt::AlignCenter);
    monitorNo->setGeometry(0, 4, 40, 24);
    monitorNo->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* getir = Dugme(SayfaEngine, "EngineIcerikGetir", TSimge::IcerikGetir, QStringLiteral("Get Prompter Text"), 40);
    engineIzgara->addWidget(EngineAdres, 0, 0, 1, 3);
    engineIzgara->addWidget(EngineBaglan, 1, 0);
    engineIzgara->addWidget(monitor, 1, 1);
    engineIzgara->addWidget(getir, 1, 2);
    engineIzgara->setColumnStretch(0, 1);
    engineIzgara->setRowStretch(2, 1);
    SagSayfalar->addTab(SayfaEngine, QStringLiteral("Engine"));

    SayfaMesaj = Adla(new QWidget, "SayfaMesaj");
    auto* mesajIzgara = new QGridLayout(SayfaMesaj);
    mesajIzgara->setContentsMargins(8, 8, 8, 8);
    mesajIzgara->setHorizontalSpacing(4);
    // Copying the window's font and setting only its pixel size to 18 gives the message fields
    // larger text of the same family.
    QFont buyuk = font();
    buyuk.setPixelSize(18);
    SpotYazi = Adla(new QComboBox(SayfaMesaj), "SpotYazi");
    SpotYazi->setEditable(true);
    SpotYazi->setFont(buyuk);
    SpotYazi->setMaxVisibleItems(12);
    // The history holds at most 20 entries, and NoInsert keeps Enter from adding to it, so any
    // entries must be added by other code.
    SpotYazi->setMaxCount(20);
    SpotYazi->setInsertPolicy(QComboBox::NoInsert);
    SpotYazi->setToolTip(QStringLiteral("Message text"));
    SpotYazi->lineEdit()->setPlaceholderText(QStringLiteral("Message text"));
    // Both the combo and its line edit use custom menus, but only the line edit's signal is
    // connected, in KontrolleriBagla, to PopCombo.
    SpotYazi->setContextMenuPolicy(Qt::CustomContextMenu);
    SpotYazi->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    PopCombo = Adla(new QMenu(SpotYazi), "PopCombo");
    Adla(PopCombo->addAction(QStringLiteral("Remove")), "PopComboRemove");
    SpotSayacYazi = Adla(new QLineEdit(SayfaMesaj), "SpotSayacYazi");
    SpotSayacYazi->setFont(buyuk);
    SpotSayacYazi->setAlignment(Qt::AlignCenter);
    SpotSayacYazi->setMaxLength(10);
    // The validator allows only digits and colons, up to 10 characters. It doesn't enforce the
    // hh:mm:ss shape: "1:2:3:4" passes as well.
    SpotSayacYazi->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9:]*")), SpotSayacYazi));
    SpotSayacYazi->setPlaceholderText(QStringLiteral("hh:mm:ss"));
    SpotSayacYazi->setToolTip(QStringLiteral("Countdown"));
    mesajIzgara->addWidget(SpotYazi, 0, 0, 1, 2);
    mesajIzgara->addWidget(Dugme(SayfaMesaj, "SpotYaziGonder", TSimge::Gonder, QStringLiteral("Send message")), 0, 2);
    mesajIzgara->addWidget(Dugme(SayfaMesaj, "SpotAl", TSimge::Gizle, QStringLiteral("Hide message")), 0, 3);
    mesajIzgara->addWidget(SpotSayacYazi, 1, 0);
    mesajIzgara->addWidget(Dugme(SayfaMesaj, "SpotSayacVer", TSimge::Sayac, QStringLiteral("Send countdown")), 1, 1);
    mesajIzgara->addWidget(YaziDugme(SayfaMesaj, "SpotSaatVer", QStringLiteral("TIME"), QStringLiteral("Send time")), 1,
                           2);
    mesajIzgara->addWidget(YaziDugme(SayfaMesaj, "SpotTarihVer", QStringLiteral("DATE"), QStringLiteral("Send date")),
                           1, 3);
    mesajIzgara->setColumnStretch(0, 1);
    mesajIzgara->setRowStretch(2, 1);
    // Each lookup uses a name created just above; the text buttons from YaziDugme are QToolButtons
    // too, so the cast matches for all five.
    for (const char* ad : {"SpotYaziGonder", "SpotAl", "SpotSayacVer", "SpotSaatVer", "SpotTarihVer"})
        SayfaMesaj->findChild<QToolButton*>(QLatin1String(ad))
            ->setStyleSheet(QStringLiteral("QToolButton { color: #dcdcdc; }"));
    SagSayfalar->addTab(SayfaMesaj, QStringLiteral("Message"));

    SayfaKumandalar = Adla(new QWidget, "SayfaKumandalar");
    // A five-column table whose last two columns have no header text. The table starts disabled,
    // and nothing here enables it.
    CihazListe = Adla(new QTableWidget(0, 5, SayfaKumandalar), "CihazListe");
    CihazListe->setHorizontalHeaderLabels(
        {QStringLiteral("Type"), QStringLiteral("Model"), QStringLiteral("Status"), QString(), QString()});
    CihazListe->verticalHeader()->hide();
    CihazListe->verticalHeader()->setDefaultSectionSize(24);
    CihazListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    CihazListe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < 5; ++i)
        CihazListe->setColumnWidth(i, std::array{65, 120, 48, 24, 24}[i]);
    CihazListe->setEnabled(false);
    CihazListe->setAccessibleName(QStringLiteral("Controllers"));
    Sutun(SayfaKumandalar, 2)->addWidget(CihazListe);
    SagSayfalar->addTab(SayfaKumandalar, QStringLiteral("Controllers"));

    SayfaCC = Adla(new QWidget, "SayfaCC");
    // The caption box is read-only and kept in no member; it can be reached as CCMetinKutu.
    auto* cc = Adla(new QPlainTextEdit(SayfaCC), "CCMetinKutu");
    cc->setReadOnly(true);
    cc->setAccessibleName(QStringLiteral("Closed Caption"));
    Sutun(SayfaCC, 2)->addWidget(cc);
    SagSayfalar->addTab(SayfaCC, QStringLiteral("Closed Caption"));
    // The bottom pages are added after the prompter, which fixes the stack order: control panel,
    // prompter, pages.
    engine->addWidget(PanelSagAlt);
    sag->addWidget(PanelSagEngine, 1);

    // Speed column.
    PanelKumanda = Adla(new QWidget(PanelSag), "PanelKumanda");
    // The speed column's fixed 90 px width doesn't change when the splitter is dragged; only the
    // engine area beside it does.
    PanelKumanda->setFixedWidth(90);
    QVBoxLayout* kumanda = Sutun(PanelKumanda, 4, 4);
    auto* hizBaslik = BaslikYazi(PanelKumanda, "HizBaslik", QStringLiteral("Speed"));
    hizBaslik->setAlignment(Qt::AlignCenter);
    kumanda->addWidget(hizBaslik);
    kumanda->addWidget(Dugme(PanelKumanda, "HizYukari", TSimge::HizYukari, QStringLiteral("Speed Up"), 44), 0,
                       Qt::AlignHCenter);
    HizBar = Adla(new QSlider(Qt::Vertical, PanelKumanda), "HizBar");
    // The range is symmetric, from -15 to 15 with 0 at rest. Ticks every 5 give seven marks from
    // -15 to 15. Both steps are 1, so a page click also moves one unit.
    HizBar->setRange(-15, 15);
    HizBar->setSingleStep(1);
    HizBar->setPageStep(1);
    HizBar->setTickPosition(QSlider::TicksBothSides);
    HizBar->setTickInterval(5);
    HizBar->setValue(0);
    HizBar->setToolTip(QStringLiteral("Speed"));
    HizBar->setMinimumHeight(120);
    kumanda->addWidget(HizBar, 1, Qt::AlignHCenter);
    // A 51x8 strip laid over the slider at (1, 0). Being transparent to the mouse, it doesn't
    // block dragging the handle. It isn't moved in this file.
    HizBarKayan = Adla(new QWidget(HizBar), "HizBarKayan");
    HizBarKayan->setStyleSheet(QStringLiteral("background: rgba(255, 127, 80, 43);"));
    HizBarKayan->setGeometry(1, 0, 51, 8);
    HizBarKayan->setAttribute(Qt::WA_TransparentForMouseEvents);
    kumanda->addWidget(Dugme(PanelKumanda, "HizAsagi", TSimge::HizAsagi, QStringLiteral("Speed Down"), 44), 0,
                       Qt::AlignHCenter);
    HizBarKayanBelgeOran = Adla(new QLabel(QStringLiteral("0%"), PanelKumanda), "HizBarKayanBelgeOran");
    HizBarKayanBelgeOran->setAlignment(Qt::AlignCenter);
    HizBarKayanBelgeOran->setToolTip(QStringLiteral("Document Position"));
    kumanda->addWidget(HizBarKayanBelgeOran);
    // A 2x2 grid: Top and Previous on row 0, Bottom and Next on row 1.
    PromptGitLay = Adla(new QWidget(PanelKumanda), "PromptGitLay");
    auto* git = new QGridLayout(PromptGitLay);
    git->setContentsMargins(0, 0, 0, 0);
    git->setSpacing(2);
    git->addWidget(Dugme(PromptGitLay, "PromptGitBas", TSimge::GitBas, QStringLiteral("Go to Top")), 0, 0);
    git->addWidget(Dugme(PromptGitLay, "PromptGitOnceki", TSimge::GitOnceki, QStringLiteral("Previous Story")), 0, 1);
    git->addWidget(Dugme(PromptGitLay, "PromptGitSon", TSimge::GitSon, QStringLiteral("Go to Bottom")), 1, 0);
    git->addWidget(Dugme(PromptGitLay, "PromptGitSonraki", TSimge::GitSonraki, QStringLiteral("Next Story")), 1, 1);
    kumanda->addWidget(PromptGitLay);
    sag->addWidget(PanelKumanda);
    return PanelSag;
}

void TAnaEkran::MenuleriOlustur()
{
    // The lambda returns null when no action has that name, so every name used below must match
    // one from EylemleriOlustur.
    auto eylem = [this](const char* ad) { return findChild<QAction*>(QLatin1String(ad)); };
    // menuBar() creates the bar on first use. Naming it MenuAna makes it reachable by name like
    // the other controls.
    QMenuBar* cubuk = menuBar();
    cubuk->setObjectName(QStringLiteral("MenuAna"));

    // Each menu and each new item is named so KontrolleriBagla can find it; the shared actions
    // keep the names they got in EylemleriOlustur.
    QMenu* dosya = Adla(cubuk->addMenu(QStringLiteral("&File")), "BarDosya");
    dosya->addAction(eylem("HtActionNew"));
    dosya->addAction(eylem("HtFileOpen"));
    dosya->addAction(eylem("HtFileSave"));
    dosya->addAction(eylem("HtFileSaveAs"));
    dosya->addSeparator();
    Adla(dosya->addAction(QStringLiteral("&Print...")), "BarDosya_Yazdir");
    Adla(dosya->addAction(QStringLiteral("&Export to PDF...")), "BarDosya_PdfKaydet");
    dosya->addSeparator();
    Adla(dosya->addAction(QStringLiteral("Se&ttings...")), "BarDosya_Ayar");
    dosya->addSeparator();
    Adla(dosya->addAction(QStringLiteral("E&xit")), "BarDosya_Cikis");

    QMenu* duzen = Adla(cubuk->addMenu(QStringLiteral("&Edit")), "BarDuzen");
    duzen->addAction(eylem("HtActionUndo"));
    duzen->addAction(eylem("HtActionRedo"));
    duzen->addSeparator();
    duzen->addAction(eylem("HtActionCut"));
    duzen->addAction(eylem("HtActionCopy"));
    duzen->addAction(eylem("HtActionPaste"));
    // This item and the editor popup's "Paste as Plain Text" are connected to the same handler.
    Adla(duzen->addAction(QStringLiteral("Paste as P&lain Text")), "BarDuzen_DuzKopyala");
    duzen->addSeparator();
    Adla(duzen->addAction(QStringLiteral("Select &All")), "BarDuzen_TumunuSec");
    duzen->addSeparator();
    Adla(duzen->addAction(QStringLiteral("&Document Info...")), "BarDuzen_BelgeInfo");

    QMenu* yardim = Adla(cubuk->addMenu(QStringLiteral("&Help")), "BarYardim");
    Adla(yardim->addAction(QStringLiteral("&About")), "BarYardim_Hakkinda");
}

void TAnaEkran::DurumCubuguOlustur()
{
    // The message label stretches across the left side, and the permanent widgets line up on the
    // right in the order they are added: version notice, server, layout button.
    QStatusBar* durum = statusBar();
    durum->setObjectName(QStringLiteral("DurumCubuk"));
    durum->setSizeGripEnabled(false);
    DurumPanelYazi = Adla(new QLabel(durum), "DurumPanelYazi");
    // It shows newsroom titles, server replies and file names: never markup, which would make Qt load files.
    DurumPanelYazi->setTextFormat(Qt::PlainText);
    durum->addWidget(DurumPanelYazi, 1);

    // The notice is not hidden here, so it shows until other code hides it. Its event filter
    // routes the label's events to this window's eventFilter, and the pointing cursor marks it as
    // clickable.
    DurumSurumDenetlePanel = Adla(new QWidget(durum), "DurumSurumDenetlePanel");
    QHBoxLayout* surum = Satir(DurumSurumDenetlePanel);
    DurumSurumDenetle =
        Adla(new QLabel(QStringLiteral("New version released!"), DurumSurumDenetlePanel), "DurumSurumDenetle");
    DurumSurumDenetle->setStyleSheet(QStringLiteral("color: #7fffd4; text-decoration: underline;"));
    DurumSurumDenetle->setCursor(Qt::PointingHandCursor);
    DurumSurumDenetle->installEventFilter(this);
    surum->addWidget(DurumSurumDenetle);
    durum->addPermanentWidget(DurumSurumDenetlePanel);

    DurumSunucuPanel = Adla(new QWidget(durum), "DurumSunucuPanel");
    QHBoxLayout* sunucu = Satir(DurumSunucuPanel, 4);
    auto* baglanti = Adla(new QLabel(DurumSunucuPanel), "DurumBaglanti");
    // The connection icon is drawn with a grey colour argument and fixed as a 12x12 pixmap.
    baglanti->setPixmap(StudioSimge(TSimge::Baglanti, QColor(0x80, 0x80, 0x80)).pixmap(12, 12));
    sunucu->addWidget(baglanti);
    DurumBaglantiAdres = Adla(new QLabel(QStringLiteral("Prompter"), DurumSunucuPanel), "DurumBaglantiAdres");
    DurumBaglantiAdres->setTextFormat(Qt::PlainText);
    sunucu->addWidget(DurumBaglantiAdres);
    durum->addPermanentWidget(DurumSunucuPanel);

    // At 24 px, Dugme gives this button a 14 px icon.
    DurumYerlesim = Dugme(durum, "DurumYerlesim", TSimge::Yerlesim, QStringLiteral("Layout"), 24);
    durum->addPermanentWidget(DurumYerlesim);
}

void TAnaEkran::KontrolleriBagla()
{
    // Each handler is moved into the slot lambda, so it outlives this call. The slot runs it
    // through KorumaliCalistir with a common message prefix. The window is the receiver, so the
    // connections end when the window is destroyed.
    const auto bagla = [this](auto* gonderen, auto sinyal, std::function<void()> govde) {
        connect(gonderen, sinyal, this,
                [govde = std::move(govde)] { KorumaliCalistir(QStringLiteral("Studio Exception: "), govde); });
    };
    // Both lookups return null for an unknown name, so every name here must match one created in
    // the earlier steps.
    const auto eylem = [this](const char* ad) { return findChild<QAction*>(QLatin1String(ad)); };
    const auto dugme = [this](const char* ad) { return findChild<QToolButton*>(QLatin1String(ad)); };

    bagla(eylem("BarDosya_Cikis"), &QAction::triggered, [this] { close(); });
    // Settings open on the page given by kAyarSayfaSon.
    bagla(eylem("BarDosya_Ayar"), &QAction::triggered, [this] { AyarEkranAc(kAyarSayfaSon); });
    bagla(eylem("BarYardim_Hakkinda"), &QAction::triggered, [this] { HakkindaEkranAc(); });
    // Script files.
    bagla(eylem("HtActionNew"), &QAction::triggered, [this] { FEditorDosya->MenuDosyaYeniClick(); });
    // These handlers dereference FEditorDosya when triggered, so it must be set before any file
    // action can fire.
    bagla(eylem("HtFileOpen"), &QAction::triggered, [this] { FEditorDosya->MenuDosyaAcClick(); });
    bagla(eylem("HtFileSave"), &QAction::triggered, [this] { FEditorDosya->MenuDosyaKaydetClick(); });
    bagla(eylem("HtFileSaveAs"), &QAction::triggered, [this] { FEditorDosya->MenuDosyaYeniAdlaKaydetClick(); });
    // The menu item and the editor popup item share one handler; the same pattern holds for PDF
    // export and plain-text paste below.
    for (const char* ad : {"BarDosya_Yazdir", "PopMenuPrint"})
        bagla(eylem(ad), &QAction::triggered, [this] { FEditorDosya->MenuDosyaYazdirClick(); });
    for (const char* ad : {"BarDosya_PdfKaydet", "PopMenuPrintPdf"})
        bagla(eylem(ad), &QAction::triggered, [this] { FEditorDosya->PopMenuPrintPdfClick(); });
    for (const char* ad : {"BarDuzen_DuzKopyala", "PopMenuYapistirTemiz"})
        bagla(eylem(ad), &QAction::triggered, [this] { FEditorDosya->PopMenuYapistirTemizClick(); });
    // The editor's own actions.
    bagla(eylem("HtActionUndo"), &QAction::triggered, [this] { Editor->undo(); });
    bagla(eylem("HtActionRedo"), &QAction::triggered, [this] { Editor->redo(); });
    bagla(eylem("HtActionCut"), &QAction::triggered, [this] { Editor->cut(); });
    bagla(eylem("HtActionCopy"), &QAction::triggered, [this] { Editor->copy(); });
    // The paste format is reset to Normal before paste() is called, so both Paste and "Paste
    // (source format)" paste with that setting in effect.
    const auto yapistir = [this] {
        AyarDurum.YapistirBicim = TYapistirBicim::Normal;
        Editor->paste();
    };
    bagla(eylem("HtActionPaste"), &QAction::triggered, yapistir);
    bagla(eylem("PopMenuYapistir"), &QAction::triggered, yapistir);
    // Focus moves to the editor before selecting, so selecting from the toolbar button or the menu
    // leaves the keyboard in the editor with its selection active.
    const auto tumunuSec = [this] {
        Editor->setFocus();
        Editor->selectAll();
    };
    bagla(eylem("BarDuzen_TumunuSec"), &QAction::triggered, tumunuSec);
    bagla(dugme("MenuDuzenTumunuSec"), &QToolButton::clicked, tumunuSec);

    bagla(DurumYerlesim, &QToolButton::clicked, [this] { AyarYerlesimAc(); });
    // toggled is used instead of clicked, so a checked state set from code also runs the handler.
    bagla(StoryAraGoster, &QToolButton::toggled, [this] { StoryAraGosterClick(); });
    bagla(OnizleFlip, &QToolButton::clicked, [this] { OnizleFlipClick(); });
    bagla(eylem("PopComboRemove"), &QAction::triggered, [this] { PopComboRemoveClick(); });
    // currentChanged carries the new index, but the handler takes no argument and reads the state
    // itself.
    bagla(AkisSayfalar, &QTabWidget::currentChanged, [this] { AkisSayfalarChange(); });
    // These three connections call connect directly because they need the click position, which is
    // then mapped to global coordinates through the line edit.
    connect(SpotYazi->lineEdit(), &QWidget::customContextMenuRequested, this, [this](const QPoint& yer) {
        KorumaliCalistir(QStringLiteral("Studio Exception: "),
                         [&] { PopCombo->popup(SpotYazi->lineEdit()->mapToGlobal(yer)); });
    });
    // The position is mapped through the editor's viewport before the popup, and the menu is
    // looked up by name each time.
    connect(Editor, &QWidget::customContextMenuRequested, this, [this](const QPoint& yer) {
        KorumaliCalistir(QStringLiteral("Studio Exception: "), [&] {
            findChild<QMenu*>(QStringLiteral("PopMenu"))->popup(Editor->viewport()->mapToGlobal(yer));
        });
    });
    // The table's position is given relative to its viewport, the scroll area's content widget, so
    // it is mapped through the viewport to place PopHaber under the cursor.
    connect(HaberListe, &QWidget::customContextMenuRequested, this, [this](const QPoint& yer) {
        KorumaliCalistir(QStringLiteral("Studio Exception: "), [&] {
            findChild<QMenu*>(QStringLiteral("PopHaber"))->popup(HaberListe->viewport()->mapToGlobal(yer));
        });
    });
}
