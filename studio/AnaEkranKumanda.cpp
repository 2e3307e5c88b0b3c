// What the settings dialog applies to the window, and the controllers' area on the window's controls.
#include "AnaEkran.h"

#include <shared/link/KomutSozluk.h>
#include <shared/core/Koruma.h>
#include <shared/hotkeys/GlobalTuslar.h>
#include <shared/lang/Dil.h>
#include <shared/link/IstemciYonetim.h>
#include <shared/settings/Ayar.h>
#include <studio/controllers/StudioKumanda.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/editor/EditorYonetim.h>
#include <studio/forms/AyarEkran.h>
#include <studio/prompter/PrompterYonetim.h>
#include <studio/rundown/AkisPanel.h>

#include <QLayout>
#include <QListWidget>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

// Opens the settings dialog at the given page and keeps its handle in FAcikDiyalog. Applying
// routes to AyarlariUygula. The closing callback holds the window only through a QPointer, so it
// does nothing if the window is gone. Otherwise it restyles the editor, and only when the dialog
// ended accepted.
void TAnaEkran::AyarEkranAc(int sayfa)
{
    QPointer<TAnaEkran> ekran(this);
    studio::TAyarEkranBaglam baglam;
    baglam.Sahip = this;
    baglam.Mos = FMosYonetim.get();
    baglam.Uygula = [this](const studio::TAyarUygulama& u) { AyarlariUygula(u); };
    FAcikDiyalog = studio::AyarEkranAc(std::move(baglam), *FBaglam.Diyalog, FBaglam.Acici, sayfa, [ekran](bool tamam) {
        if (ekran && tamam)
            ekran->EditorStilAyarla();
    });
}

// Pushes the stored settings out to each part of the window. The language is reloaded, applied to
// the main window and saved globally only when the dialog says a language was chosen. The engine
// is prepared before the prompter is given its engine settings with the dialog's source.
void TAnaEkran::AyarlariUygula(const studio::TAyarUygulama& u)
{
    FPrompter->OnizleAyarUygula();
    FEditorYonetim->RtlAyarUygula();
    FAkisPanel->INewsAyarlarDegisti();
    FAkisPanel->InewsListeDoldur(Ayar.INews.RundownListe);
    if (u.DilSecili) {
        TDil::DilYukle(Ayar.AktifDil);
        TDil::DilUygula_StudioAna(*this);
        Ayar.AyarlariKaydet_Global();
    }
    EngineHazirla();
    FPrompter->EngineAyarUygula(u.Kaynak);
    FPrompter->OnizleFlipAyarla();
    FKumanda->GlobalTuslarAyarla();
    FEditorYonetim->AyarStilUygula();
}

// ---- Controllers and hot keys ----

void TAnaEkran::KumandaOlustur()
{
    // The controllers get widgets plus callbacks. Each callback dereferences FPrompter only when
    // it runs, so FPrompter must exist by the time a controller acts, not when this runs.
    TStudioKumanda::TBaglam b;
    b.GlobalTuslar = FGlobalTuslar;
    b.HizBar = HizBar;
    b.BosEkran = OnizleBosEkran;
    b.Gonder = [this](const QString& komut, const QString& param) {
        return FPrompter->IstemciKomutGonder(komut, param, QString());
    };
    b.HizYukari = [this] { FPrompter->HizYukariClick(); };
    b.HizAsagi = [this] { FPrompter->HizAsagiClick(); };
    b.HaberGit = [this](const QString& nereye) { FPrompter->PromptGit(nereye); };
    // The controllers' update request is routed to the same handler as a double click on the news
    // rundown list.
    b.FtpGuncelle = [this] { AkisListeInewsDblClick(); };
    FKumanda = std::make_unique<TStudioKumanda>(std::move(b));
    FKumanda->GlobalTuslarAyarla();
}

// The five transport buttons: a row over the prompter area, else a column, each 72 x 72 on an 80 px pitch, the
// whole scaled to fill 90 % of the panel in its tighter direction.
void TAnaEkran::KontrolButonlariDuzenle()
{
    static const char* const kSira[] = {"PromptVer", "PromptBaslat", "PromptDurdur", "PromptGuncelle",
                                        "PrompterHabereGit"};
    constexpr double kKenar = 72;
    constexpr double kAdim = 80;
    // The row layout is used while the prompter panel is shown, the column layout while it is
    // hidden. The span is 4 pitches plus one button: 4 * 80 + 72 = 392 by 72 for a row.
    const bool satir = !PanelPrompter->isHidden();
    const double genislik = satir ? kAdim * 4 + kKenar : kKenar;
    const double yukseklik = satir ? kKenar : kAdim * 4 + kKenar;
    // The panel's room below its title.
    QRect alan = PanelKontrol->contentsRect();
    if (QLayout* l = PanelKontrol->layout()) {
        alan = alan.marginsRemoved(l->contentsMargins());
        if (QWidget* baslik = PanelKontrol->findChild<QWidget*>(QStringLiteral("KontrolBaslik"));
            baslik && !baslik->isHidden())
            alan.setTop(alan.top() + baslik->sizeHint().height() + l->spacing());
    }
    // Example: a row in an area of 784 x 200. The ratios are 392/784 = 0.5 and 72/200 = 0.36, so
    // the scale is 0.9/0.5 = 1.8. A zero-sized area keeps the scale at 1 and avoids a division by
    // zero.
    double olcek = 1;
    if (alan.width() > 0 && alan.height() > 0)
        olcek = 0.9 / std::max(genislik / alan.width(), yukseklik / alan.height());
    PanelKontrolButonlar->setProperty("Olcek", olcek);
    // At scale 1.8 the side is lround(129.6) = 130, and the buttons start at 0, 144, 288, 432 and
    // 576.
    const int kenar = int(std::lround(kKenar * olcek));
    for (int i = 0; i < 5; ++i) {
        auto* d = PanelKontrolButonlar->findChild<QToolButton*>(QLatin1String(kSira[i]));
        // A button that cannot be found is skipped, and its slot is left empty.
        if (!d)
            continue;
        // The icon-to-button ratio is recorded once, from the first layout, so repeated resizes
        // scale from that base instead of compounding. Example: a 48 px icon on a 72 px button
        // gives 0.667, so a 130 px button gets an 87 px icon.
        if (!d->property("TabanIkon").isValid())
            d->setProperty("TabanIkon", double(d->iconSize().width()) / d->width());
        const int yer = int(std::lround(kAdim * i * olcek));
        d->setFixedSize(kenar, kenar);
        const int ikon = int(std::lround(kenar * d->property("TabanIkon").toDouble()));
        d->setIconSize(QSize(ikon, ikon));
        // A row moves the buttons along x, a column along y.
        d->move(satir ? yer : 0, satir ? 0 : yer);
    }
    // The group is centred in the area. Example: 392 * 1.8 = 706 wide in 784, so it sits 39 px in
    // from the left.
    const QSize boyut(int(std::lround(genislik * olcek)), int(std::lround(yukseklik * olcek)));
    PanelKontrolButonlar->setGeometry(alan.x() + (alan.width() - boyut.width()) / 2,
                                      alan.y() + (alan.height() - boyut.height()) / 2, boyut.width(), boyut.height());
}
