#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class IAcici;
class IDiyalog;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TInewsFtpYonetim;
class TMosYonetim;
class TRenkSecici;

// The engine has a settings dialog of the same name; the studio's lives in its own namespace.
namespace studio {

class TFtpIlerleme;

// The preview sample of the settings dialog: five white lines on black, flipped and mirrored as the check boxes say.
class TOnizleOrnek final : public QWidget {
public:
    explicit TOnizleOrnek(QWidget* ust = nullptr);
    void Ayarla(bool flip, bool mirror);
    double OlcekX() const { return FMirror ? -1 : 1; }
    double OlcekY() const { return FFlip ? -1 : 1; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool FFlip = false;
    bool FMirror = false;
};

// What Apply hands on: each area applies its own part of the settings just taken.
struct TAyarUygulama {
    QObject* Kaynak = nullptr; // the dialog (the engine link is rebuilt for it)
    bool DilSecili = false;    // a language was chosen: load and apply it, save the global settings
};

// What the dialog works with besides the settings record.
struct TAyarEkranBaglam {
    QWidget* Sahip = nullptr;   // the window it is modal to
    TMosYonetim* Mos = nullptr; // the MOS device it starts and stops; null: none
    std::function<void(const TAyarUygulama&)> Uygula;
};

// The studio's settings dialog: seven pages over the settings record, Apply pushes the values into the running
// main window, OK also saves the three settings files. It starts and stops the MOS servers and finds iNews
// rundown queues.
class TAyarEkran final : public QDialog {
public:
    enum TSayfa { sfGenel, sfEditor, sfOnizle, sfEngine, sfMos, sfFtp, sfKisayol };
    static constexpr int kParGizleSatirSinir = 20;

    // Throws THata when the context has no owner or no apply step.
    TAyarEkran(TAyarEkranBaglam baglam, IDiyalog& diyalog, IAcici* acici = nullptr);
    ~TAyarEkran() override;

    void AyarlariGoster();
    void AyarlariAl();
    // False: a value is refused (the operator is told, nothing is applied).
    bool KomutUygulaClick(QObject* sender);
    void KomutTamamClick();
    void INewsRundownListeEkle(const QString& Akis);

    void HizalaClick(QToolButton* dugme);
    void EngineSecimDegisti();
    void OnizleOrnekCiz();
    void MosBaslatClick();
    void MosDurdurClick();
    void MosDurumGuncelle();
    void MosParGizleEkleClick();
    void MosParGizleSilClick();
    void INewsCCKural();
    void INewsDizinBulClick();
    void INewsDizinSilClick();
    void INewsDizinTasi(int yon); // -1 up, +1 down
    void INewsTumRundownBulClick();
    void INewsRundownlarBulundu(bool bagli, const QString& hata, QStringList bulunan);
    void KisayolSifirlaClick();
    void DizinGoster(const QString& dizin);
    void INewsAyarBaglantiHazirla(TInewsFtpYonetim& ftp) const;

    // A plain message box of the dialog; every message goes through it.
    void Mesaj(const QString& metin, std::function<void()> bitti = {});

    // The picker the "+" button opened, while it is open (tests drive it).
    QDialog* AcikSecici() const { return FSecici; }
    // The FTP search's worker with its progress line and Cancel.
    TFtpIlerleme* FtpIlerleme() const { return FFtpIs; }
    // The iNews rundown list as the memo holds it, one folder a line.
    QStringList RundownSatirlari() const;

    QStringList Diller; // the language codes in the order of the combo's items

    QTabWidget* Sayfalar = nullptr;
    QComboBox* GenelDil = nullptr;
    QCheckBox* GenelLog = nullptr;
    QLabel* GenelDizinGosterAyar = nullptr;
    QLabel* GenelDizinGosterLog = nullptr;

    QTabWidget* EditorSayfalar = nullptr;
    QFontComboBox* EditorDefaultFont = nullptr;
    QToolButton* EditorDefaultFontBold = nullptr;
    QSpinBox* EditorDefaultFontSize = nullptr;
    QWidget* EditorHizala = nullptr; // its hint holds the alignment value
    QButtonGroup* EditorHizalaGrup = nullptr;
    QCheckBox* EditorKelimeBol = nullptr;
    QComboBox* EditorParaBosluk = nullptr;
    QComboBox* EditorBaslikOran = nullptr;
    TRenkSecici* EditorBaslikRenk = nullptr;
    TRenkSecici* EditorBaslikRenk2 = nullptr;
    QCheckBox* EditorBaslikRenkOto = nullptr;
    QSpinBox* EditorDefaultMarjin = nullptr;
    QCheckBox* EditorRtlOpsiyon = nullptr;
    QCheckBox* EditorSonBelgeYukle = nullptr;
    QCheckBox* EditorTakipSurekli = nullptr;

    QComboBox* OnizleFps = nullptr;
    QComboBox* OnizleOlcek = nullptr;
    QCheckBox* OnizleFlip = nullptr;
    QCheckBox* OnizleMirror = nullptr;
    TOnizleOrnek* OnizleOrnek = nullptr;

    QRadioButton* EngineLokalSec = nullptr;
    QRadioButton* EngineUzakSec = nullptr;
    QSpinBox* EngineLokalPort = nullptr;
    QLineEdit* EngineUzakAdres = nullptr;
    QSpinBox* EngineUzakPort = nullptr;
    QCheckBox* EngineUzakKumanda = nullptr;
    QWidget* EngineSecimZemin = nullptr;

    QTabWidget* MosSayfalar = nullptr;
    QPushButton* MosBaslat = nullptr;
    QPushButton* MosDurdur = nullptr;
    QLabel* MosDurum = nullptr;
    QLineEdit* MosMosID = nullptr;
    QSpinBox* MosPortLower = nullptr;
    QSpinBox* MosPortUpper = nullptr;
    QLineEdit* MosNcsAdres = nullptr;
    QLineEdit* MosNcsID = nullptr;
    QCheckBox* MosLog = nullptr;
    QCheckBox* MosAkislariTut = nullptr;
    QCheckBox* MosBaslikNodaSayfaGoster = nullptr;
    QCheckBox* MosBasliktaSayfaGoster = nullptr;
    QCheckBox* MosEkMetinler = nullptr;
    QCheckBox* MosHaberciGoster = nullptr;
    QCheckBox* MosOtoGuncelOtoSec = nullptr;
    QCheckBox* MosParGizle = nullptr;
    QWidget* MosParGizlePanel = nullptr;
    QTableWidget* MosParGizleGrid = nullptr;
    QCheckBox* MosYorumAyiraclar = nullptr;
    QWidget* MosYorumPanel = nullptr;
    QLineEdit* MosYorumAyiracA = nullptr;
    QLineEdit* MosYorumAyiracB = nullptr;
    TRenkSecici* MosYorumAyiracRenkA = nullptr;
    TRenkSecici* MosYorumAyiracRenkB = nullptr;
    QCheckBox* MosAkislariBastaYukle = nullptr;
    QTimer MosDurumSaat;

    QLineEdit* INewsAdres = nullptr;
    QSpinBox* INewsPort = nullptr;
    QCheckBox* INewsFtpSecure = nullptr;
    QCheckBox* INewsFtpPassive = nullptr;
    QCheckBox* INewsFtpBinary = nullptr;
    QLineEdit* INewsKullanici = nullptr;
    QLineEdit* INewsParola = nullptr;
    QLineEdit* INewsDizin = nullptr;
    QPlainTextEdit* INewsRundownListe = nullptr;
    QCheckBox* INewsEnabled = nullptr;
    QCheckBox* INewsLogging = nullptr;
    QCheckBox* INewsCCGizle = nullptr;
    QCheckBox* INewsCCRenkli = nullptr;
    QLabel* INewsCCRenkliBaslik = nullptr;

    QCheckBox* KisayolAktif = nullptr;
    QWidget* KisayolAnaPanel = nullptr;
    QComboBox* Kisayol_BaslatDurdur = nullptr;
    QComboBox* Kisayol_HizYukari = nullptr;
    QComboBox* Kisayol_HizAsagi = nullptr;
    QComboBox* Kisayol_BosEkran = nullptr;
    QComboBox* Kisayol_FtpGuncelle = nullptr;
    QComboBox* Kisayol_ImleceGit = nullptr;

    QPushButton* KomutTamam = nullptr;
    QPushButton* KomutVazgec = nullptr;
    QPushButton* KomutUygula = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int sonuc) override;
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    void FormCreate();
    void FormShow();
    QWidget* GenelSayfa();
    QWidget* EditorSayfa();
    QWidget* OnizleSayfa();
    QWidget* EngineSayfa();
    QWidget* MosSayfa();
    QWidget* FtpSayfa();
    QWidget* KisayolSayfa();
    void Bagla();
    void HizalaIsaretle();
    void ErisimAdlari(); // again after every translation

    TAyarEkranBaglam FBaglam;
    IDiyalog& FDiyalog;
    IAcici* FAcici;
    bool FIlkGosterim = true;
    QPointer<QDialog> FSecici; // cleared by Qt when the picker goes, also while this window is destroyed
    TFtpIlerleme* FFtpIs = nullptr;
};

// Opens the dialog modal to the main window on that page (TAnaEkran::kAyarSayfaSon: the page shown last) and
// frees it when it closes; returns at once. kapandi gets true when it closed with OK.
TAyarEkran* AyarEkranAc(TAyarEkranBaglam baglam, IDiyalog& diyalog, IAcici* acici, int sayfa,
                        std::function<void(bool tamam)> kapandi);

} // namespace studio
