/*
 * Keeps the window's splitters within limits and folds the rundown pane. A shared resize watcher
 * on the left and right panels, plus the main splitter's move signal, both run KolonlariSinirla,
 * which corrects the three column widths of PanelGovde. The fold button hides or shows the rundown
 * pane's children and resizes the left splitter around them. AkisPanelOlustur hands the rundown
 * controller the window's widgets and callbacks that reach back into the window.
 */
#include "AnaEkran.h"

#include "StudioGorunum.h"

#include <shared/core/Koruma.h>
#include <shared/document/MetinEditorAdaptor.h>
#include <studio/prompter/PrompterYonetim.h>
#include <studio/rundown/AkisPanel.h>

#include <QEvent>
#include <QLayout>
#include <QListWidget>
#include <QSplitter>
#include <QToolButton>

#include <algorithm>

namespace {

// The right column's minimum width, the left column's maximum width, and the rundown pane's height
// when unfolded.
constexpr int kSagKolonEnAz = 320;
constexpr int kSolKolonEnCok = 600;
constexpr int kAkisAcikYukseklik = 130;

// Runs a step whenever one of the watched widgets changes size.
class TBoyutIzleyici : public QObject {
public:
    TBoyutIzleyici(QObject* sahip, std::function<void()> adim) : QObject(sahip), FAdim(std::move(adim)) {}

protected:
    // Only Resize runs the step, with any exception caught under the given prefix. The event is
    // always passed on, never consumed.
    bool eventFilter(QObject* nesne, QEvent* olay) override
    {
        if (olay->type() == QEvent::Resize)
            KorumaliCalistir(QStringLiteral("Studio Exception: "), FAdim);
        return QObject::eventFilter(nesne, olay);
    }

private:
    std::function<void()> FAdim;
};

} // namespace

void TAnaEkran::PanelKurallariOlustur()
{
    // One watcher, owned by the window, serves both panels.
    auto* izleyici = new TBoyutIzleyici(this, [this] { KolonlariSinirla(); });
    PanelSol->installEventFilter(izleyici);
    PanelSag->installEventFilter(izleyici);
    // The limits are also checked after a drag of the main splitter's handle.
    connect(PanelGovde, &QSplitter::splitterMoved, this,
            [this] { KorumaliCalistir(QStringLiteral("Studio Exception: "), [this] { KolonlariSinirla(); }); });
    // Unfolded, the pane is 130 px: its lists give up height before that.
    AkisListeMos->setMinimumHeight(24);
    AkisListeInews->setMinimumHeight(24);
    auto* katla = findChild<QToolButton*>(QStringLiteral("AkisKatla"));
    connect(katla, &QToolButton::clicked, this,
            [this] { KorumaliCalistir(QStringLiteral("Studio Exception: "), [this] { AkisKatlaClick(); }); });
}

void TAnaEkran::KolonlariSinirla()
{
    // Anything other than exactly three panes is left alone.
    QList<int> boy = PanelGovde->sizes();
    if (boy.size() != 3)
        return;
    bool degisti = false;
    // The prompter panel needs its width; the story list never takes more than it can use.
    if (PanelSag->isVisibleTo(this) && PanelPrompter->isVisibleTo(this) && boy[2] > 0 && boy[2] < kSagKolonEnAz) {
        // Example: sizes [300, 500, 200]. The right column is 120 short, so the result is [300,
        // 380, 320]. The middle is floored at 0, so the right column can still reach its minimum
        // when the middle is too small to pay for it.
        boy[1] = std::max(0, boy[1] - (kSagKolonEnAz - boy[2]));
        boy[2] = kSagKolonEnAz;
        degisti = true;
    }
    if (boy[0] > kSolKolonEnCok) {
        // Example: [700, 400, 320] becomes [600, 500, 320]. The left column's surplus goes to the
        // middle.
        boy[1] += boy[0] - kSolKolonEnCok;
        boy[0] = kSolKolonEnCok;
        degisti = true;
    }
    // Sizes are set only on a change. The resulting panel resizes rerun this method, which then
    // finds the widths within limits and stops.
    if (degisti)
        PanelGovde->setSizes(boy);
}

void TAnaEkran::AkisKatlaClick()
{
    auto* katla = findChild<QToolButton*>(QStringLiteral("AkisKatla"));
    // The folded height is the button's height plus 10, e.g. 24 + 10 = 34. A pane taller than that
    // counts as unfolded, so the click folds it.
    const int katli = katla->height() + 10;
    const bool katlanacak = PanelAkis->height() > katli;
    // Folded, the pane keeps only its title bar: the rest would hold the splitter above the fold.
    for (QWidget* w : PanelAkis->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Only the fold button and the widget named RundownBaslik stay visible.
        if (w != katla && w->objectName() != QLatin1String("RundownBaslik"))
            w->setVisible(!katlanacak);
    }
    katla->setIcon(StudioSimge(katlanacak ? TSimge::Katli : TSimge::Katla));
    // The splitter keeps the pane at its minimum: let the layout say the new one before the sizes change.
    if (PanelAkis->layout())
        PanelAkis->layout()->activate();
    QList<int> boy = PanelSol->sizes();
    if (boy.size() != 2)
        return;
    // The left splitter's total is kept. Example: [500, 130] has a total of 630, which folds to
    // [596, 34] and unfolds back to [500, 130].
    const int toplam = boy[0] + boy[1];
    boy[1] = katlanacak ? katli : kAkisAcikYukseklik;
    boy[0] = std::max(0, toplam - boy[1]);
    PanelSol->setSizes(boy);
}

// Builds the rundown controller's context. The accessor lambdas call the window when they are
// used, not now, and the asynchronous steps pass their results on as callbacks.
void TAnaEkran::AkisPanelOlustur()
{
    TAkisPanel::TBaglam b;
    b.Pencere = this;
    b.AkisListeMos = AkisListeMos;
    b.AkisListeInews = AkisListeInews;
    b.AkisSayfalar = AkisSayfalar;
    b.AkisSayfaMos = AkisSayfaMos;
    b.AkisSayfaInews = AkisSayfaInews;
    b.Editor = Editor;
    b.HaberListe = HaberListe;
    b.MenuEditorEngineTakip = MenuEditorEngineTakip;
    b.Diyalog = [this]() -> IDiyalog& { return Diyalog(); };
    b.EditorAdaptor = [this]() -> IBelgeEditor& { return EditorAdaptor(); };
    b.Dosyalar = [this]() -> TEditorDosya& { return Dosyalar(); };
    b.HaberListeYonetim = [this]() -> THaberListe& { return HaberListeYonetim(); };
    b.MosAkislar = [this] { return MosAkislar(); };
    b.MosYonetim = [this] { return MosYonetim(); };
    b.DurumYaz = [this](const QString& metin) { DurumYaz(metin); };
    b.OtoGuncelPanelGoster = [this](bool goster) { OtoGuncelPanelGoster(goster); };
    b.HaberListeGuncelle = [this](int ustteki) { HaberListeGuncelle(ustteki); };
    b.EditorHtmlAyarla = [this](const QString& html) { EditorHtmlAyarla(html); };
    b.EditorDosyaDegistiKontrol = [this](std::function<void(TCevap)> sonuc) {
        EditorDosyaDegistiKontrol(std::move(sonuc));
    };
    b.MenuDosyaKaydetClick = [this](std::function<void(bool)> sonuc) { MenuDosyaKaydetClick(std::move(sonuc)); };
    b.MenuEditorEngineTakipClick = [this] { FPrompter->MenuEditorEngineTakipClick(); };
    FAkisPanel = std::make_unique<TAkisPanel>(std::move(b));
}
