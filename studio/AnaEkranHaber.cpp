// The story list's place in the window: its object made on the window's controls, and the window's own story-list
// routines, which hand over to it.
#include "AnaEkran.h"

#include <shared/core/Koruma.h>
#include <shared/document/MetinEditorAdaptor.h>
#include <shared/link/IstemciYonetim.h>
#include <studio/prompter/PrompterYonetim.h>
#include <shared/settings/Ayar.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/editor/EditorYonetim.h>
#include <studio/stories/HaberListe.h>

#include <QGraphicsEffect>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>

// Builds the story-list object from the window's controls and callbacks, so those controls and the
// editor adaptor must already exist.
void TAnaEkran::HaberListeOlustur()
{
    THaberListe::TBaglam b;
    b.Liste = HaberListe;
    b.Editor = Editor;
    b.Belge = FEditorAdaptor.get();
    b.Diyalog = FBaglam.Diyalog;
    b.Sahip = this;
    b.Saat = HaberListeGuncelleSaat;
    b.TasiCizgi = HaberListeTasiCizgi;
    b.Duzenle = HaberListeDuzenle;
    b.EngineTakip = MenuEditorEngineTakip;
    b.AraGoster = StoryAraGoster;
    b.Ara = StoryAra;
    b.Menu = findChild<QMenu*>(QStringLiteral("PopHaber"));
    // The only callback that checks FPrompter for null, so live-update may be asked before the
    // engine area is made; the other engine callbacks dereference it directly.
    b.CanliGuncelle = [this] { return FPrompter && FPrompter->OtoGuncel(); };
    b.PromptGuncelle = [this] { FPrompter->PromptGuncelleClick(this); };
    b.EngineBagli = [this] { return FPrompter->Bagli(); };
    b.TakipBirakildi = [this] { FPrompter->MenuEditorEngineTakipClick(); };
    b.EngineHabereGit = [this] { PrompterHabereGitClick(); };
    b.AraGosterDegisti = [this] { StoryAraGosterClick(); };
    b.EditorStilDurum = [this] { FEditorYonetim->EditorStilDurumGuncelle(); };
    FHaberListe = std::make_unique<THaberListe>(std::move(b));

    // Each handler runs through KorumaliCalistir with the "Studio Exception: " prefix; the window
    // as context object drops the connection when it is destroyed.
    const auto bagla = [this](auto* gonderen, auto sinyal, std::function<void()> govde) {
        connect(gonderen, sinyal, this,
                [govde = std::move(govde)] { KorumaliCalistir(QStringLiteral("Studio Exception: "), govde); });
    };
    // The buttons are found by object name; findChild gives null when no child has that name.
    bagla(findChild<QToolButton*>(QStringLiteral("HaberListeHabereGit")), &QToolButton::clicked,
          [this] { FHaberListe->HaberListeHabereGitClick(); });
    bagla(findChild<QToolButton*>(QStringLiteral("StoryAraBul")), &QToolButton::clicked,
          [this] { FHaberListe->StoryAraBulClick(); });
    // After the editor's own handler has applied the new scale: the view covers more or less of the script.
    bagla(EditorOlcek, &QSlider::valueChanged, [this] { HaberListeGorunenBasliklariSec(); });
}

// The index passes straight through; after a file loads, EditorDosya_OnYuklendi passes -1.
void TAnaEkran::HaberListeGuncelle(int ustteki)
{
    FHaberListe->HaberListeGuncelle(ustteki);
}

void TAnaEkran::HaberListeGorunenBasliklariSec()
{
    FHaberListe->HaberListeGorunenBasliklariSec();
}

// Hands the story the engine last reported as active to the list, which follows it.
void TAnaEkran::HaberListeTakipEt()
{
    FHaberListe->HaberListeTakipEt(EngineDurum.PrompterAktifHaber);
}
