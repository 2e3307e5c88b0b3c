// The engine area on the window's controls: what it is handed, and the window's steps it may call.
#include "AnaEkran.h"

#include <shared/core/Koruma.h>
#include <shared/document/MetinEditorAdaptor.h>
#include <studio/RenkSecici.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/prompter/PrompterYonetim.h>

#include <QGraphicsEffect>
#include <QPointer>
#include <QTableWidget>
#include <QToolButton>

// Hands the prompter controller the window's widgets, the editor adaptor by raw pointer, and
// callbacks into the window. The callbacks run only when the controller calls them.
void TAnaEkran::PrompterOlustur()
{
    TPrompterYonetim::TBaglam b;
    b.Diyalog = FBaglam.Diyalog;
    b.Pencere = this;
    b.Yakalayici = FBaglam.Yakalayici;
    b.Gunluk = [this](const QString& satir) { Gunluk(satir); };
    b.EngineBaglan = EngineBaglan;
    b.EngineAdres = EngineAdres;
    b.Guncelle = findChild<QToolButton*>(QStringLiteral("PromptGuncelle"));
    b.GuncelleEfekt = findChild<QGraphicsEffect*>(QStringLiteral("PromptGuncelleEfekt"));
    b.HizBar = HizBar;
    b.HizBarKayan = HizBarKayan;
    b.HizBarKayanBelgeOran = HizBarKayanBelgeOran;
    b.OnizleKomutAktif = OnizleKomutAktif;
    b.OnizleEngineIsaretci = OnizleEngineIsaretci;
    b.OnizleFlip = OnizleFlip;
    b.OnizleBosEkran = OnizleBosEkran;
    b.OnizleKlavye = OnizleKlavye;
    b.OnizleCerceve = OnizleCerceve;
    b.Onizle = Onizle;
    b.OnizleBilgiPanel = OnizleBilgiPanel;
    b.MenuEditorEngineTakip = MenuEditorEngineTakip;
    b.MenuBelgeMarjin = MenuBelgeMarjin;
    b.MenuBelgeRtl = MenuBelgeRtl;
    b.SpotYazi = SpotYazi;
    b.SpotSayacYazi = SpotSayacYazi;
    b.CihazListe = CihazListe;
    b.DurumBaglantiAdres = DurumBaglantiAdres;
    b.DurumSunucuPanel = DurumSunucuPanel;
    b.Editor = Editor;
    b.EditorAdaptor = FEditorAdaptor.get();
    b.EditorHtml = [this] { return EditorHtml(); };
    b.EngineStil = [this] { return EditorStilOlustur(true); };
    b.EditorStilAyarla = [this] { EditorStilAyarla(); };
    // When the page colour picker shows its empty free entry, opaque black 0xFF000000 is used.
    b.ZeminRenk = [this] { return MenuSayfaRenkZemin->Renk().value_or(0xFF000000); };
    b.HaberListeTakipEt = [this] { HaberListeTakipEt(); };
    b.HaberListeCiz = [this] { HaberListe->viewport()->update(); };
    b.AyarEkranAc = [this](int sayfa) { AyarEkranAc(sayfa); };
    // Replacing the script runs in steps. First the check for unsaved changes gives an answer,
    // then KaydetSonra acts on it and runs the continuation. The continuation sets up a new
    // unnamed script from the html, marks it modified once the text is set, rewrites the title and
    // rebuilds the story list with -1.
    b.BetikAl = [this](const QString& html) {
        // The window may close while the check's dialog is open, so the QPointer is tested again
        // at each asynchronous step.
        QPointer<TAnaEkran> ekran(this);
        EditorDosyaDegistiKontrol([ekran, html](TCevap cevap) {
            if (!ekran)
                return;
            KorumaliCalistir(QStringLiteral("Studio Exception: "), [&] {
                ekran->KaydetSonra(cevap, [ekran, html] {
                    if (!ekran)
                        return;
                    ekran->SetAkisAktifKaynakYok();
                    ekran->Dosyalar().EditorDosyaYeni(); // a new, unnamed script: no file, no stories, no banner
                    ekran->EditorHtmlAyarla(html);
                    ekran->Editor->document()->setModified(true);
                    ekran->EkranBaslikYaz();
                    ekran->HaberListeGuncelle(-1);
                });
            });
        });
    };
    FPrompter = std::make_unique<TPrompterYonetim>(std::move(b));
}
