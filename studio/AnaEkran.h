#pragma once

#include <platform/localsocket/YerelSoket.h>
#include <studio/editor/EditorDosya.h>
#include <studio/forms/Yerlesim.h>
#include <shared/imports/SurumDenetim.h>

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class IAcici;
class IDiyalog;
class IPencereYakalayici;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QSlider;
class QSplitter;
class QTabWidget;
class QTableWidget;
class TEditorGorunum;
class TEditorYonetim;
class QToolButton;
class TGlobalTuslar;
class TIstemciYonetim;
class TKumandaYonetim;
class TStudioKumanda;
class TMetinEditorAdaptor;
class TAkis;
class TAkisPanel;
class TMosAkislar;
class TMosYonetim;
class THaberListe;
class TPrompterYonetim;
class TRenkSecici;
class TYerelSoketSunucu;
namespace studio {
struct TAyarUygulama;
}

// The studio's main window: every control of the operator's work under its own object name, the start, show and
// close steps in their order, the settings it copies to and from its controls, and what reaches it from outside
// (a second start, engine notices, dropped files, F1). Each area of the work has its handlers behind these hooks.
class TAnaEkran : public QMainWindow {
    Q_OBJECT

public:
    struct TBaglam {
        IDiyalog* Diyalog = nullptr;                      // required: every question goes through it
        QStringList Argumanlar;                           // the command line after the program, paths made absolute
        std::function<void(const QString& satir)> Gunluk; // also sees every log line of the window, from the first
        bool SoketDinle = true;                           // listen on the studio's local socket in the start step
        QString SoketDizin;                               // empty: the runtime folder
        TSurumDenetimAyar SurumAyar;                      // the silent check after show
        int SurumGecikmeMs = 6600;
        TGlobalTuslar* GlobalTuslar = nullptr;    // null: the process-wide hot-key object
        IAcici* Acici = nullptr;                  // null: the desktop opens pages
        IPencereYakalayici* Yakalayici = nullptr; // null: the preview captures from the display
    };

    static constexpr int kEnKucukGenislik = 600;
    static constexpr int kEnKucukYukseklik = 600;
    static constexpr int kAyarSayfaSon = 255; // the settings page shown last
    static constexpr int kTusF1 = 0x70;       // virtual-key code

    explicit TAnaEkran(TBaglam baglam, QWidget* ust = nullptr); // start steps; throws THata when they fail
    ~TAnaEkran() override;                                      // destroy steps

    // Closes without the question, as for SIGTERM and SIGINT.
    void SorusuzKapat();
    bool Kapandi() const { return FKapandi; }

    // Window procedure: one frame from the local socket (a second start or the engine).
    void PencereMesajIsle(const TYerelMesaj& mesaj);
    void ProMesajIsle(quint32 wParam, quint32 lParam); // an engine notice
    // The first of the dropped files, trimmed, when its extension is accepted.
    void DosyaBirakIsle(const QStringList& dosyalar);
    // F1 opens the settings dialog; true when the key was one of the window's.
    bool TusIsle(int tus);
    void OneGetir(); // brings the window forward without changing a minimised state

    // Settings <-> controls.
    void ProgramAyarlariUygula();
    void ProgramAyarlariKaydet();
    void PopComboRemoveClick();

    // Script files: the question and the steps that depend on it; every action that replaces the editor's
    // content asks first. The answer comes later on the main thread.
    using TCevap = TEditorDosya::TCevap;
    void EditorDosyaDegistiKontrol(std::function<void(TCevap)> sonuc);
    // After the answer: Cancel stops, Yes saves and goes on only when the save happened, No goes on.
    void KaydetSonra(TCevap cevap, std::function<void()> devam);
    bool EditorDosyaAc(const QString& dosya);
    void EditorDosyaAc_Harici(const QString& dosya);
    void MenuDosyaKaydetClick(std::function<void(bool kaydedildi)> sonuc = {});
    QString EditorDosya() const;
    bool EditorDegisti() const;
    TEditorDosya& Dosyalar() const { return *FEditorDosya; }
    QString EditorHtml();
    void EditorHtmlAyarla(const QString& html);

    void EkranBaslikYaz();
    void EngineHazirla();
    void EditorStilAyarla();
    QString EditorStilOlustur(bool engine);
    void YerlesimUygula();
    void FormResize();
    TYerlesimBolgeler Bolgeler(); // the regions the layout shows and hides, with the window's own steps

    // AnaEkranKumanda.cpp: what the settings dialog applies, controllers and hot keys.
    // Apply in the settings: each area takes its own part, in the dialog's order.
    void AyarlariUygula(const studio::TAyarUygulama& u);
    void KumandaOlustur();

    // Hooks: each hands over to the area that owns it.
    void Application_OnHint(const QString& ipucu);
    void AyarEkranAc(int sayfa); // a page index, or kAyarSayfaSon
    void HakkindaEkranAc();
    void AyarYerlesimAc();
    void OtoGuncelPanelGoster(bool goster);
    void StoryAraGosterClick();
    void HaberListeGuncelle(int ustteki);
    void HaberListeGorunenBasliklariSec();
    void HaberListeTakipEt(); // after each status report of the engine
    void AkisSayfalarChange();
    void PrompterHabereGitClick();
    void OnizleEngineIsaretciClick();
    void SetAkisAktifKaynakYok();
    void AkisListeGuncelleFtpClick();
    void AkisListeInewsDblClick(); // loads the selected iNews rundown; also the FTP-update hot key
    // While live update is on, the engine gets the sheet at once (and the page colour when zeminDe).
    void EditorStilGonder(bool zeminDe);
    void MosAkislariYukle();
    void MosAkislariKaydet();
    void MosAkislariSil();
    void DurumYaz(const QString& metin);
    void OnizleFlipClick();
    void DurumBaglantiYaz(bool bagli);
    void PromptGuncelleClick(QObject* sender);
    void PanelOrtaUstResize();
    void PanelOrtaAltResize();
    void EditorOlcekChange();
    void KontrolButonlariDuzenle();
    void SurumDenetleClick();
    void MenuEditorEngineTakipClick();
    void EditorDosya_OnOneGetir();
    void EditorDosya_OnBaglamTemizle(bool yeni);
    void EditorDosya_OnYuklendi();
    void EditorDosya_OnTakipBirak();

    // Owned objects; null where the step has not made them.
    // Dialogs open modal to the window and return at once; the last one opened, for those who drive it (tests).
    QDialog* AcikDiyalog() const { return FAcikDiyalog; }

    TKumandaYonetim* KumandaYonetim() const { return FKumandaYonetim.get(); }
    TStudioKumanda& Kumanda() const { return *FKumanda; }
    TMosYonetim* MosYonetim() const { return FMosYonetim.get(); }
    TMosAkislar* MosAkislar() const { return FMosAkislar.get(); }
    TYerelSoketSunucu* Soket() const { return FSoket.get(); }
    TSurumDenetim* SurumDenetim() const { return FSurumDenetim.get(); }
    bool SurumBekliyor() const { return FSurumSaat.isActive(); }
    TMetinEditorAdaptor& EditorAdaptor() const { return *FEditorAdaptor; }
    TEditorYonetim& EditorYonetim() const { return *FEditorYonetim; }
    THaberListe& HaberListeYonetim() const { return *FHaberListe; }
    TPrompterYonetim& Prompter() const { return *FPrompter; }
    TAkisPanel& AkisPanel() const { return *FAkisPanel; }
    IDiyalog& Diyalog() const { return *FBaglam.Diyalog; }

    std::function<void()> OnKapandi; // after the close steps

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    // AnaEkranKontrol.cpp: the controls, as designed.
    void KontrolleriOlustur();
    QWidget* SolKolonOlustur();
    QWidget* OrtaKolonOlustur();
    QWidget* SagKolonOlustur();
    void MenuleriOlustur();
    void DurumCubuguOlustur();
    void EylemleriOlustur();
    void KontrolleriBagla();

    // AnaEkran.cpp: the steps.
    void FormCreate();
    void FormShow();
    void BaslangicOlcekUygula(); // the start-up zoom from the editor's width
    void FormClose();
    void FormDestroy();
    void Gunluk(const QString& satir);
    void KapanisSor();
    void SurumDenetleBaslat();
    void SurumDenetleSonuc(const TSurumBilgi& bilgi);
    void SurumDenetleDurdur();
    void SonBelgeYukle();
    void SonBelgeKaydet();

    // AnaEkranHaber.cpp: the story list on its controls.
    void HaberListeOlustur();
    // AnaEkranPrompter.cpp: the engine area on its controls; it owns the engine timers.
    void PrompterOlustur();
    // AnaEkranPanel.cpp: the rundown pane on its controls.
    void AkisPanelOlustur();
    // AnaEkranPanel.cpp: the column limits and the rundown pane's fold.
    void PanelKurallariOlustur();
    void KolonlariSinirla();

public:
    void AkisKatlaClick();

private:
    TBaglam FBaglam;
    std::unique_ptr<TYerelSoketSunucu> FSoket;
    std::unique_ptr<TKumandaYonetim> FKumandaYonetim;
    std::unique_ptr<TStudioKumanda> FKumanda;
    std::unique_ptr<TMosYonetim> FMosYonetim;
    std::unique_ptr<TMosAkislar> FMosAkislar;
    std::unique_ptr<TSurumDenetim> FSurumDenetim;
    std::unique_ptr<TMetinEditorAdaptor> FEditorAdaptor;
    std::unique_ptr<TEditorDosya> FEditorDosya;
    std::unique_ptr<TEditorYonetim> FEditorYonetim;
    std::unique_ptr<THaberListe> FHaberListe;
    std::unique_ptr<TPrompterYonetim> FPrompter;
    std::unique_ptr<TAkisPanel> FAkisPanel;
    QTimer FSurumSaat;        // the delay before the silent version check
    bool FSurumImlec = false; // the check with messages shows the hour-glass
    TGlobalTuslar* FGlobalTuslar = nullptr;
    QPointer<QDialog> FAcikDiyalog;

    bool FIlkGosterim = true;
    bool FOlcekBekliyor = false; // the start-up zoom waits for the maximised size
    QString FGosterilenIpucu;    // the hint the status bar shows, while it shows one
    bool FSorusuz = false;
    bool FSoruAcik = false;
    bool FKapanisOnaylandi = false;
    bool FKapandi = false;
    bool FKapanisErtelendi = false; // closed, the window waits for the operator to read FKapanisHatalari
    QStringList FKapanisHatalari;   // what the close could not write
    bool FYokEdildi = false;
    bool FSonBelgeOkunamadi = false; // left as it is at close

public:
    // Controls the steps touch by type; every control is also found by its object name.
    QSplitter* PanelGovde = nullptr; // left column | centre | right column
    QSplitter* PanelSol = nullptr;   // story list over rundown pane
    QWidget* PanelStory = nullptr;
    QWidget* PanelAkis = nullptr;
    QWidget* PanelOrta = nullptr;
    QWidget* PanelOrtaUst = nullptr;
    QWidget* PanelOrtaAlt = nullptr;
    QWidget* PanelOtoGuncel = nullptr;
    QWidget* PanelSag = nullptr;
    QWidget* PanelKumanda = nullptr;
    QWidget* PanelSagEngine = nullptr;
    QWidget* PanelKontrol = nullptr;
    QWidget* PanelKontrolButonlar = nullptr;
    QWidget* PanelPrompter = nullptr;
    QWidget* PanelSagAlt = nullptr;
    QWidget* PromptGitLay = nullptr;
    QTabWidget* AkisSayfalar = nullptr;
    QWidget* AkisSayfaMos = nullptr;
    QWidget* AkisSayfaInews = nullptr;
    QTabWidget* SagSayfalar = nullptr;
    QWidget* SayfaEngine = nullptr;
    QWidget* SayfaMesaj = nullptr;
    QWidget* SayfaKumandalar = nullptr;
    QWidget* SayfaCC = nullptr;

    TEditorGorunum* Editor = nullptr;
    QObject* DosyaAcDlg = nullptr; // carries the open dialog's translated title
    QComboBox* MenuFontListe = nullptr;
    QComboBox* MenuFontBoyut = nullptr;
    QComboBox* MenuDigerAralik = nullptr;
    TRenkSecici* MenuRenkYazi = nullptr;
    TRenkSecici* MenuRenkFirca = nullptr;
    TRenkSecici* MenuSayfaRenkYazi = nullptr;
    TRenkSecici* MenuSayfaRenkZemin = nullptr;
    QToolButton* MenuBelgeMarjin = nullptr;
    QToolButton* MenuBelgeRtl = nullptr;
    QToolButton* MenuBelgeBuyukHarfler = nullptr;
    QWidget* MenuSayfaAraclar = nullptr;
    QToolButton* MenuEditorEngineTakip = nullptr;
    QLabel* EditorOlcekYuzde = nullptr;
    QSlider* EditorOlcek = nullptr;

    QLabel* StoryBaslik = nullptr;
    QToolButton* StoryAraGoster = nullptr;
    QWidget* StoryAraPanel = nullptr;
    QLineEdit* StoryAra = nullptr;
    QTableWidget* HaberListe = nullptr;
    QWidget* HaberListeTasiCizgi = nullptr;
    QToolButton* HaberListeEkle = nullptr;
    QToolButton* HaberListeSil = nullptr;
    QToolButton* HaberListeDuzenle = nullptr;
    QListWidget* AkisListeMos = nullptr;
    QListWidget* AkisListeInews = nullptr;

    QToolButton* OnizleKomutAktif = nullptr;
    QToolButton* OnizleEngineIsaretci = nullptr;
    QToolButton* OnizleFlip = nullptr;
    QToolButton* OnizleBosEkran = nullptr;
    QToolButton* OnizleKlavye = nullptr;
    QWidget* OnizleCerceve = nullptr;
    QLabel* Onizle = nullptr;
    QWidget* OnizleBilgiPanel = nullptr;

    QLabel* EngineAdres = nullptr;
    QToolButton* EngineBaglan = nullptr;
    QComboBox* SpotYazi = nullptr;
    QLineEdit* SpotSayacYazi = nullptr;
    QMenu* PopCombo = nullptr;
    QTableWidget* CihazListe = nullptr;

    QSlider* HizBar = nullptr;
    QWidget* HizBarKayan = nullptr;
    QLabel* HizBarKayanBelgeOran = nullptr;

    QLabel* DurumPanelYazi = nullptr;
    QWidget* DurumSunucuPanel = nullptr;
    QLabel* DurumBaglantiAdres = nullptr;
    QWidget* DurumSurumDenetlePanel = nullptr;
    QLabel* DurumSurumDenetle = nullptr;
    QToolButton* DurumYerlesim = nullptr;

    QTimer* HaberListeGuncelleSaat = nullptr;
};
