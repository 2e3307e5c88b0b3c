#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class IDiyalog;
class IPencereYakalayici;
class QAbstractButton;
class QComboBox;
class QGraphicsEffect;
class QLabel;
class QPlainTextEdit;
class QLineEdit;
class QSlider;
class QTableWidget;
class QTextEdit;
class QTimer;
class QToolButton;
class TIstemciYonetim;
class TMetinEditorAdaptor;

// Drives the engine and follows it: the one sender, the link, the updates, transport and speed, the frames
// that come back (status, speed, password, script), editor following, the preview and the spot messages.
// Lives on the main thread; the window hands it the controls and the few steps of its own it needs, and the
// area owns its timers, the pending prompt and live update.
class TPrompterYonetim : public QObject {
public:
    struct TBaglam {
        IDiyalog* Diyalog = nullptr;                // required
        QWidget* Pencere = nullptr;                 // required: owner of the questions; holds the named buttons
        IPencereYakalayici* Yakalayici = nullptr;   // null: the display's
        std::function<void(const QString&)> Gunluk; // the window's log
        std::function<void()> EngineAc;             // null: the local engine of the program folder
        std::function<bool()> EngineAcik;           // null: its instance lock is held

        QToolButton* EngineBaglan = nullptr;
        QLabel* EngineAdres = nullptr;
        QToolButton* Guncelle = nullptr;          // the update button
        QGraphicsEffect* GuncelleEfekt = nullptr; // its glow: how live update shows
        QSlider* HizBar = nullptr;
        QWidget* HizBarKayan = nullptr;
        QLabel* HizBarKayanBelgeOran = nullptr;
        QToolButton* OnizleKomutAktif = nullptr;
        QToolButton* OnizleEngineIsaretci = nullptr;
        QToolButton* OnizleFlip = nullptr;
        QToolButton* OnizleBosEkran = nullptr;
        QToolButton* OnizleKlavye = nullptr;
        QWidget* OnizleCerceve = nullptr;
        QLabel* Onizle = nullptr;
        QWidget* OnizleBilgiPanel = nullptr;
        QToolButton* MenuEditorEngineTakip = nullptr;
        QToolButton* MenuBelgeMarjin = nullptr;
        QToolButton* MenuBelgeRtl = nullptr;
        QComboBox* SpotYazi = nullptr;
        QLineEdit* SpotSayacYazi = nullptr;
        QTableWidget* CihazListe = nullptr;
        QLabel* DurumBaglantiAdres = nullptr;
        QWidget* DurumSunucuPanel = nullptr;
        QTextEdit* Editor = nullptr;
        TMetinEditorAdaptor* EditorAdaptor = nullptr;

        std::function<QString()> EditorHtml;        // the document as the engine takes it
        std::function<QString()> EngineStil;        // the style sheet built for the engine
        std::function<void()> EditorStilAyarla;     // the editor takes its style sheet again
        std::function<quint32()> ZeminRenk;         // the page background colour
        std::function<void()> HaberListeTakipEt;    // the story in view changed
        std::function<void()> HaberListeCiz;        // the story list marks the story in view
        std::function<void(int sayfa)> AyarEkranAc; // the settings dialog on that page
        // The engine's script for the editor: the window asks its unsaved-changes question first.
        std::function<void(const QString& html)> BetikAl;
    };

    static constexpr int kEngineBeklemeTur = 20;
    static constexpr int kEngineBeklemeMs = 200;
    static constexpr int kSpotGecmisSinir = 20; // the empty entry and 19 messages
    static constexpr int kSpotYaziSinir = 50;
    static constexpr int kCihazSatirSinir = 256; // device rows shown; the rest are counted in one more

    explicit TPrompterYonetim(TBaglam baglam);
    ~TPrompterYonetim() override;

    // ---- Driving ----
    // Line breaks in any part become blanks, so typed or pasted text cannot add a command.
    bool IstemciKomutGonder(const QString& komut, const QString& param, const QString& veri);
    // Starts the link and returns; the attempt ends from the event loop. A connect under way is not started again.
    void EngineBaglanClick(QObject* sender);
    // Releases the connect button and closes the link (or the attempt) without asking.
    void EngineBaglantiBirak(QObject* sender);
    // The full update; sonra runs after its lines, once the link is made or could not be.
    void PromptGuncelleClick(QObject* sender, std::function<void()> sonra = {});
    // A local engine is being waited for or a connect is under way.
    bool BaglantiSuruyor() const;
    void YayinGuncelle(bool yazi, bool stil);
    void YayinStilGuncelle();
    void ZeminRenkGonder(); // the editor's page colour, for the engine's background
    void OtoGuncelAyarla(bool acik);
    bool OtoGuncel() const;
    void PromptVerClick();
    void SunucuDinliyor(); // the engine's notice "command server listening"
    void PromptBaslatClick();
    void PromptDurdurClick();
    void PromptGit(const QString& nereye); // BAS, ONCEKI, SONRAKI, SON
    void PrompterHabereGitClick();
    void HizBarValueChanged();
    void HizYukariClick();
    void HizAsagiClick();
    void HizTekerlek(int delta);
    static QString HizMetin(double deger); // halves to the even neighbour
    void OnizleEngineIsaretciClick();
    void OnizleBosEkranClick();
    void EngineMonitorUygulaClick();
    void EngineIcerikGetirClick();
    // A key on the keyboard button: false when it is not one the engine takes.
    bool OnizleKlavyeTus(int sanalTus, Qt::KeyboardModifiers degistirici);
    void OnizleKlavyeClick();

    // What Apply in the settings hands this area, in the dialog's order: the capture rate (the capture runs
    // exactly while the preview toggle is down); the link, closed without asking (kaynak: the dialog) when its
    // host no longer matches the settings (ports are not compared); the preview flip.
    void OnizleAyarUygula();
    void EngineAyarUygula(QObject* kaynak);
    void OnizleFlipAyarla();

    // ---- Following ----
    void IstemciYonetim_OnMesajGeldi(const QString& komut, const QString& param, const QString& mesaj);
    void IstemciYonetim_OnBaglandi();
    void IstemciYonetim_OnBaglantiKesildi();
    void DurumBaglantiYaz(bool bagli);
    void DurumSaatTimer();
    void DurumIsle(const QString& rapor);
    void HizIsle(const QString& mesaj);
    void ParolaIsle(const QString& mesaj);
    void IcerikYaziIsle(const QString& mesaj);
    void HizBarResize();
    void EditorEngineTakipEt();
    void EditorEngineTakipSaatTimer();
    void MenuEditorEngineTakipClick();
    void OnizleKomutAktifClick();
    void EkranYakalaSaatTimer();
    void OnizleCerceveResize();
    void OnizleFlipClick();
    void OnizleCerceveClick();

    // ---- Spot messages ----
    void SpotYaziGonderClick();
    void SpotAlClick();
    void SpotSayacVerClick();
    void SpotSaatVerClick();
    void SpotTarihVerClick();

    // How a local engine is started and probed (tests give their own).
    void EngineBaslaticiAyarla(std::function<void()> ac, std::function<bool()> acik)
    {
        FBaglam.EngineAc = std::move(ac);
        FBaglam.EngineAcik = std::move(acik);
    }

    // What tests and the benchmark look at.
    QTimer* DurumSaat() const { return FDurumSaat; }                         // the status poll, 500 ms
    QTimer* EkranYakalaSaat() const { return FEkranYakalaSaat; }             // the preview capture
    QTimer* EditorEngineTakipSaat() const { return FEditorEngineTakipSaat; } // editor following
    bool SunucuBaslatGonderilecek = false; // a prompt waits for the engine's command server

    const QImage& OnizleResim() const { return FOnizleResim; } // the last capture, as shown (flipped, mirrored)
    int Yakalamalar() const { return FYakalamalar; }
    bool ParolaSoruldu() const { return FParolaSoruldu; }
    bool IcerikBekleniyor() const { return FIcerikIstendi; }

    // The engine link, which the area owns and whose events it takes; null once closed: nothing is sent.
    TIstemciYonetim* Istemci() const { return FIstemci.get(); }
    // Closes the link for good (the window's destruction, in its order).
    void IstemciKapat();
    bool Bagli() const;

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    void KontrolleriBagla();
    void EngineBekleAdim();
    void BaglantiKur(QObject* sender);
    void BaglantiSonuc(bool bagli, const QString& neden, QObject* sender);
    void BaglantiSonrasiCalistir();
    void GuncellemeAdimlari();
    void SifirlaGonder();
    // Sets a toggle without running its action (the actions follow the operator's toggles only).
    void Isaretle(QAbstractButton* dugme, bool basili);
    void SpotIsaretle(const char* aktif);
    void SpotGecmiseEkle(const QString& metin);
    void OnizleGoster();
    // The window's control of that name; throws THata when it has none, so a renamed control stops the start.
    template <typename T> T* Kontrol(const char* ad) const;
    QToolButton* Dugme(const char* ad) const;
    void Gunluk(const QString& satir) const;

    TBaglam FBaglam;
    QTimer* FDurumSaat;
    QTimer* FEkranYakalaSaat;
    QTimer* FEditorEngineTakipSaat;
    bool FOtoGuncel = false; // live update
    QImage FYakalanan;       // the engine window as captured
    QImage FOnizleResim;     // as shown
    int FYakalamalar = 0;
    quint32 FOnizlePencere = 0; // the engine window found last
    QToolButton* FGuncelle = nullptr;
    std::unique_ptr<TIstemciYonetim> FIstemci;
    QLabel* FDurumBaglanti = nullptr;
    QPlainTextEdit* FCCMetinKutu = nullptr;
    QLabel* FMonitorNo = nullptr;
    QLabel* FBilgiKanal = nullptr;
    QLabel* FBilgiFps = nullptr;
    bool FParolaSoruldu = false;
    bool FIcerikIstendi = false; // get text was sent and its answer has not come
    bool FHizAyarlaniyor = false;
    bool FBaglantiHatasiGosterildi = false; // "Can not connected!" shown since the last link
    int FKendiIsaretliyor = 0;
    QTimer* FEngineBekleSaat = nullptr;
    int FEngineBekleTur = -1; // -1: no local engine is being waited for
    QPointer<QObject> FEngineBekleGonderen;
    std::vector<std::function<void()>> FBaglantiSonrasi; // run once the attempt under way has ended
    bool FGuncellemeKuyrukta = false;                    // an update's lines are among them
    bool FBaglantiIptal = false;                         // the attempt was called off, not refused
};

// Sets a control's text colour (ARGB) and keeps it as the property "yaziRenk" for those who read it back.
void YaziRenkAyarla(QWidget* kontrol, quint32 renk);
quint32 YaziRenk(const QWidget* kontrol);
