#pragma once

#include <shared/settings/AyarEngine.h>

#include <QDialog>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class TDecklinkManager;
class TLMEngine;
class TAyarOnizleme;
class TAbcOnizleme;

// The engine's settings window: moves values between its controls and a copy of the settings, which Apply hands back
// to the running engine; OK also saves the engine file, Cancel puts the live pointer back.
class TAyarEkran final : public QDialog {
public:
    static constexpr int kAdresSinir = 50;
    static constexpr int kPortMin = 1000;
    static constexpr int kPortMax = 65535;

    explicit TAyarEkran(TLMEngine& engine);

    // The texts of the two resolution lists, separators empty.
    static QStringList EkranCozunurlukler();
    static QStringList NdiCozunurlukler();
    // Position of the first item containing metin (case-sensitive), -1 when none.
    static int ListedeIcerenBul(const QStringList& liste, const QString& metin);

    void KomutUygulaClick();
    void KomutTamamClick();
    void KomutVazgecClick();
    void NetAktifListeDoldur();
    void NetAdresEkleClick();
    void NetAdresSilClick();
    void NdiPreset1Click(int tag);
    void PointerSifirlaClick();

    // Controls, named as the settings they edit.
    QTabWidget* Sayfalar = nullptr;
    QCheckBox* PromptPerformansYuksek = nullptr;
    QComboBox* PromptBosEkran = nullptr;
    QCheckBox* PromptFareGizle = nullptr;
    QCheckBox* PromptLog = nullptr;
    QCheckBox* PromptLoop = nullptr;
    QCheckBox* PromptInfoPanel = nullptr;
    QComboBox* PointerTipCmb = nullptr;
    QStackedWidget* PointerSayfalar = nullptr;
    QToolButton* PointerGoster = nullptr;
    QSlider* PointerOkKonum = nullptr;
    QToolButton* PointerOkYerSol = nullptr;
    QToolButton* PointerOkYerSag = nullptr;
    QList<QToolButton*> PointerOkRenk; // the palette, first colour the default
    QSlider* PointerBarKonum = nullptr;
    QSlider* PointerBarBoyut = nullptr;
    QSlider* PointerBarAlfa = nullptr;
    QPushButton* PointerSifirla = nullptr;
    TAyarOnizleme* PointerOnizleme = nullptr;
    QCheckBox* KontrolTersTuslar = nullptr;
    QCheckBox* KontrolTersFare = nullptr;
    QCheckBox* KontrolTersJOG = nullptr;
    QCheckBox* KontrolTersRF = nullptr;
    QComboBox* PromptHizFaktor = nullptr;
    QCheckBox* PromptHizMakArtir = nullptr;
    QLabel* PromptKontrolBasSonGitBaslik = nullptr; // hidden with its combo
    QComboBox* PromptKontrolBasSonGit = nullptr;
    QComboBox* PromptEkranSira = nullptr;
    QComboBox* PromptCozunurluk = nullptr;
    QCheckBox* OutputEkranFlip = nullptr;
    QCheckBox* OutputEkranMirror = nullptr;
    QCheckBox* OutputEkranGizle = nullptr;
    QComboBox* OutputDecklink = nullptr;
    QComboBox* OutputDecklinkMod = nullptr;
    QLabel* OutputDecklinkModBilgi = nullptr;
    QCheckBox* OutputCihazFlip = nullptr;
    QCheckBox* OutputCihazMirror = nullptr;
    QCheckBox* NdiAktif = nullptr;
    QWidget* NdiAyarPanel = nullptr;
    QLineEdit* NdiYayinAdi = nullptr;
    QComboBox* NdiCozunurluk = nullptr;
    QComboBox* NdiFps = nullptr;
    QCheckBox* NdiInterlace = nullptr;
    QCheckBox* NdiFlip = nullptr;
    QCheckBox* NdiMirror = nullptr;
    QPushButton* NdiPreset[3] = {};
    QCheckBox* NetAktif = nullptr;
    QWidget* NetGrup = nullptr;
    QSpinBox* NetPort = nullptr;
    QWidget* NetParolaLay = nullptr; // hidden
    QRadioButton* NetAdresTumu = nullptr;
    QRadioButton* NetAdresKisitla = nullptr;
    QWidget* NetAdresGrup = nullptr;
    QLineEdit* NetAdresGir = nullptr;
    QToolButton* NetAdresEkle = nullptr;
    QToolButton* NetAdresSil = nullptr;
    QListWidget* NetAdresListe = nullptr;
    QLabel* NetIP = nullptr;
    QListWidget* NetAktifListe = nullptr;
    QCheckBox* CCAktif = nullptr;
    QTabWidget* CCSayfalar = nullptr;
    QSpinBox* CCGenel_SatirAdet = nullptr;
    QSpinBox* CCGenel_SureSiyah = nullptr;
    QListWidget* CCGenel_CikisListe = nullptr;
    QLineEdit* CCFab_IP = nullptr;
    QSpinBox* CCFab_Port = nullptr;
    QLineEdit* CCFab_RestUrl = nullptr;
    QLineEdit* CCFab_RestSayfa = nullptr;
    QLineEdit* CCDosya_Konum = nullptr;
    QPushButton* KomutTamam = nullptr;
    QPushButton* KomutVazgec = nullptr;
    QPushButton* KomutUygula = nullptr;

    int SayfaCc() const { return FSayfaCc; }
    quint32 OnizlemeOkRenk() const { return FOkRenk; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void reject() override;

private:
    // What the form edits: the engine's settings and the common head's logging switch.
    struct TDeger {
        TAyarEngine Engine;
        bool LogAktif = false;
    };
    static TDeger AyarKopyala(); // of the settings record as it stands
    void FormdanAl(TDeger& deger) const;
    void Uygula(const TDeger& deger);
    template <typename TGonderen, typename TSinyal, typename TIsleyici>
    void Bagla(TGonderen* gonderen, TSinyal sinyal, TIsleyici isleyici);

    void FormCreate();
    void FormShow();
    void FormClose();
    void DilUygula_EngineAyarlar();
    void SayfalarChange();
    void PointerTipCmbChange();
    void PointerOkKonumChange();
    void PointerOkRenkItemClick(quint32 renk);
    void PointerOkYerSolClick();
    void PointerBarKonumChange();
    void BarOnizle(bool engineDahil);
    void CanliIsaretci();
    void NdiAktifChange();
    void NdiFlipChange();
    void NetAktifChange();
    void NetAdresKisitlaChange();
    void OutputDecklinkChange();
    void OutputDecklinkModChange();
    void PromptCozunurlukChange();
    void NdiCozunurlukChange();
    void CCFab_DefClick();
    void CCFab_IPTyping();
    void CCGenel_CikisListeChangeCheck();
    bool DecklinkVar() const;
    TDecklinkManager* Dl() const;     // the engine's, asked each time: it goes before this form at close
    void Mesaj(const QString& metin); // through the engine's dialog service, window-modal to this form

    TLMEngine& FEngine;
    int FSonSayfa = 0; // the page shown when the form last closed
    int FSayfaCc = -1; // index of the hidden caption page
    quint32 FOkRenk = 0;
    bool FYukleniyor = false;
    TAbcOnizleme* FEkranOnizleme = nullptr;
    TAbcOnizleme* FCihazOnizleme = nullptr;
    TAbcOnizleme* FNdiOnizleme = nullptr;
};

// The engine's settings action: makes the form on first use (a child of the engine window) and shows it without
// blocking; later calls show the same form.
TAyarEkran* AyarEkraniGoster(TLMEngine& engine);
