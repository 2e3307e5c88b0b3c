#include "Yerlesim.h"

#include <shared/core/Koruma.h>
#include <shared/settings/Ayar.h>

#include <QBoxLayout>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabWidget>
#include <QVariant>

namespace {

const char kTag[] = "Tag";

void Cagir(const std::function<void()>& adim)
{
    if (adim)
        adim();
}

void SekmeGoster(QTabWidget* sekmeler, QWidget* sayfa, bool goster)
{
    const int sira = sekmeler->indexOf(sayfa);
    if (sira >= 0)
        sekmeler->setTabVisible(sira, goster);
}

// A tab control whose active tab was hidden (onceki, taken before the tabs changed) or that has none makes
// its first visible tab active; the tab bar on its own would pick the neighbour.
void EtkinSekmeVer(QTabWidget* sekmeler, QWidget* onceki)
{
    const int etkin = sekmeler->indexOf(onceki);
    if (etkin >= 0 && sekmeler->isTabVisible(etkin)) {
        sekmeler->setCurrentIndex(etkin);
        return;
    }
    for (int i = 0; i < sekmeler->count(); ++i) {
        if (sekmeler->isTabVisible(i)) {
            sekmeler->setCurrentIndex(i);
            return;
        }
    }
}

QSplitterHandle* Tutamac(QSplitter* bolucu, QWidget* sonraki, const char* ad)
{
    const int sira = bolucu->indexOf(sonraki);
    QSplitterHandle* tutamac = sira > 0 ? bolucu->handle(sira) : nullptr;
    if (tutamac)
        tutamac->setObjectName(QLatin1String(ad));
    return tutamac;
}

// The splitter gives the right column this width and takes the difference from the centre.
void SagGenislikVer(const TYerlesimBolgeler& b, int genislik)
{
    QList<int> boylar = b.AnaBolucu->sizes();
    const int sag = b.AnaBolucu->indexOf(b.PanelSag);
    const int orta = b.AnaBolucu->indexOf(b.PanelOrta);
    if (sag < 0 || orta < 0 || sag >= boylar.size() || orta >= boylar.size())
        return;
    const int fark = genislik - boylar[sag];
    boylar[sag] = genislik;
    boylar[orta] = qMax(0, boylar[orta] - fark);
    b.AnaBolucu->setSizes(boylar);
}

void KontrolYerlesimVer(const TYerlesimBolgeler& b, bool doldur)
{
    QWidget* kontrol = b.PanelKontrol;
    if (doldur) {
        kontrol->setMinimumHeight(0);
        kontrol->setMaximumHeight(QWIDGETSIZE_MAX);
        kontrol->setSizePolicy(kontrol->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    } else {
        kontrol->setFixedHeight(kKontrolYukseklik);
        kontrol->setSizePolicy(kontrol->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    }
    if (auto* kutu = qobject_cast<QBoxLayout*>(kontrol->parentWidget() ? kontrol->parentWidget()->layout() : nullptr))
        kutu->setStretchFactor(kontrol, doldur ? 1 : 0);
}

} // namespace

void YerlesimUygula(const TAyar& a, const TYerlesimBolgeler& b)
{
    LM_ASSERT(b.AnaBolucu && b.SolBolucu && b.PanelSol && b.PanelStory && b.PanelAkis && b.AkisSayfalar &&
                  b.AkisSayfaMos && b.AkisSayfaInews && b.PanelOrta && b.PanelSag && b.PanelKontrol &&
                  b.PanelPrompter && b.PanelSagAlt && b.SagSayfalar && b.SayfaEngine && b.SayfaMesaj &&
                  b.SayfaKumandalar && b.SayfaCC && b.PromptGitLay && b.PromptGitOnceki && b.PromptGitSonraki,
              return );

    // Left column. The splitters show a handle only between two visible neighbours, which is the rule
    // for both the rundown splitter and the left splitter.
    b.PanelStory->setVisible(a.Yer_Story);
    b.PanelAkis->setVisible(a.Yer_Rundown);
    b.PanelSol->setVisible(a.Yer_Story || a.Yer_Rundown);
    Tutamac(b.SolBolucu, b.PanelAkis, "BolucuAkis");
    Tutamac(b.AnaBolucu, b.PanelOrta, "BolucuSol");

    // Rundown tabs.
    QWidget* akisEtkin = b.AkisSayfalar->currentWidget();
    SekmeGoster(b.AkisSayfalar, b.AkisSayfaMos, a.Yer_Rundown && a.Yer_RunMos);
    SekmeGoster(b.AkisSayfalar, b.AkisSayfaInews, a.Yer_Rundown && a.Yer_RunFtp);
    EtkinSekmeVer(b.AkisSayfalar, akisEtkin);
    Cagir(b.AkisSayfalarChange);

    // Right column pages.
    const bool prompter = a.Yer_Prompter;
    QWidget* sagEtkin = b.SagSayfalar->currentWidget();
    SekmeGoster(b.SagSayfalar, b.SayfaKumandalar, a.Yer_Kumanda);
    b.PanelPrompter->setVisible(prompter);
    SekmeGoster(b.SagSayfalar, b.SayfaMesaj, prompter && a.Yer_Mesaj);
    SekmeGoster(b.SagSayfalar, b.SayfaEngine, prompter && a.Yer_Engine);
    SekmeGoster(b.SagSayfalar, b.SayfaCC, false);
    const bool altAlan = prompter && (a.Yer_Mesaj || a.Yer_Engine || a.Yer_Kumanda || a.Yer_CC);
    b.PanelSagAlt->setVisible(altAlan);
    if (altAlan)
        EtkinSekmeVer(b.SagSayfalar, sagEtkin);

    Cagir(b.FormResize);

    QSplitterHandle* bolucuSag = Tutamac(b.AnaBolucu, b.PanelSag, "BolucuSag");
    if (prompter) {
        // A disabled handle gets no mouse events: it neither drags nor shows the resize cursor.
        if (bolucuSag)
            bolucuSag->setEnabled(true);
        b.PanelSag->setMinimumWidth(kSagEnAz);
        b.PanelSag->setMaximumWidth(QWIDGETSIZE_MAX);
        KontrolYerlesimVer(b, false);
        // Only a collapsed column opens again; a width the operator gave it is kept.
        if (b.PanelSag->property(kTag).toInt() == 1)
            SagGenislikVer(b, kSagGenislikAcik);
        b.PanelSag->setProperty(kTag, 0);
    } else {
        if (bolucuSag)
            bolucuSag->setEnabled(false);
        KontrolYerlesimVer(b, true);
        b.PanelSag->setFixedWidth(kSagGenislikKapali);
        SagGenislikVer(b, kSagGenislikKapali);
        b.PanelSag->setProperty(kTag, 1);
    }

    Cagir(b.KontrolButonlariDuzenle);
    Cagir(b.PanelOrtaUstResize);

    b.PromptGitOnceki->show();
    b.PromptGitSonraki->show();
    // A group without a layout of its own is sized by hand to reach its last button.
    if (!b.PromptGitLay->layout())
        b.PromptGitLay->setFixedHeight(b.PromptGitSonraki->geometry().bottom() + 1);
}
