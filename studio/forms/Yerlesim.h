#pragma once

#include <functional>

struct TAyar;
class QSplitter;
class QTabWidget;
class QWidget;

// The regions of the main window that the layout shows and hides. The main window fills it once, after it
// has built its regions, in this shape:
// - AnaBolucu: a horizontal splitter whose widgets are PanelSol, PanelOrta and PanelSag in that order; its
//   handle before PanelOrta is BolucuSol, its handle before PanelSag is BolucuSag (named here).
// - SolBolucu: a vertical splitter inside PanelSol whose widgets are PanelStory and PanelAkis; its handle
//   before PanelAkis is BolucuAkis. The splitters hide a handle whose neighbour is hidden.
// - AkisSayfalar: the rundown tabs, holding the pages AkisSayfaMos and AkisSayfaInews.
// - PanelSag holds PanelKumanda and PanelSagEngine; PanelSagEngine lays out, top to bottom in a vertical box
//   layout, PanelKontrol, PanelPrompter and PanelSagAlt; PanelSagAlt holds SagSayfalar with the pages
//   SayfaEngine, SayfaMesaj, SayfaKumandalar and SayfaCC.
// - PromptGitLay holds PromptGitOnceki and PromptGitSonraki (with the other navigation buttons).
// PanelSag keeps its dynamic property "Tag": 1 while the right column is collapsed, else 0 (or unset).
// The hooks are the main window's own steps; an empty hook is skipped.
struct TYerlesimBolgeler {
    QSplitter* AnaBolucu = nullptr;
    QSplitter* SolBolucu = nullptr;
    QWidget* PanelSol = nullptr;
    QWidget* PanelStory = nullptr;
    QWidget* PanelAkis = nullptr;
    QTabWidget* AkisSayfalar = nullptr;
    QWidget* AkisSayfaMos = nullptr;
    QWidget* AkisSayfaInews = nullptr;
    QWidget* PanelOrta = nullptr;
    QWidget* PanelSag = nullptr;
    QWidget* PanelKontrol = nullptr;
    QWidget* PanelPrompter = nullptr;
    QWidget* PanelSagAlt = nullptr;
    QTabWidget* SagSayfalar = nullptr;
    QWidget* SayfaEngine = nullptr;
    QWidget* SayfaMesaj = nullptr;
    QWidget* SayfaKumandalar = nullptr;
    QWidget* SayfaCC = nullptr;
    QWidget* PromptGitLay = nullptr;
    QWidget* PromptGitOnceki = nullptr;
    QWidget* PromptGitSonraki = nullptr;

    std::function<void()> AkisSayfalarChange;      // the rundown pane follows its active tab
    std::function<void()> FormResize;              // minimum size and tool bands
    std::function<void()> KontrolButonlariDuzenle; // control buttons laid out again
    std::function<void()> PanelOrtaUstResize;      // top tool band laid out again
};

inline constexpr int kSagGenislikAcik = 500;   // a collapsed right column opens to this width
inline constexpr int kSagGenislikKapali = 230; // the right column without the prompter area
inline constexpr int kKontrolYukseklik = 140;  // the control buttons above the preview
inline constexpr int kSagEnAz = 200;           // the splitter keeps the open right column at least this wide

// Shows and hides the regions as the nine Yer_ settings say. Called at the end of the main window's
// creation and after the layout dialog's OK. Main thread.
void YerlesimUygula(const TAyar& ayar, const TYerlesimBolgeler& bolgeler);
