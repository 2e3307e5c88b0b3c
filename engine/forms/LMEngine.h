#pragma once

#include <engine/output/CikisGeometri.h>
#include <engine/output/KareBesteci.h>
#include <engine/scroll/IKayanBelge.h>
#include <engine/scroll/KayanBlok.h>
#include <engine/scroll/KaydirKanal.h>
#include <shared/core/Sayac.h>

#include <QImage>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IDiyalog;
class IDlSurucu;
class IWmiSorgu;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QToolButton;
class QWheelEvent;
class TDecklinkManager;
class TBilgiPanel;
struct TBilgiDeger;
class TCCFabYonetim;
class TCCSaat;
class TEngineKomut;
class TEngineKumanda;
class TJogContour;
class TJogContourEylem;
class TKumandaYonetim;
class TGrafikKatman;
class TNdiSunucu;
class TSpotKatman;

// The engine's only window: the output frame scaled into it, the script moving under the reading pointer, and the
// source of every output picture. Creating it runs the start steps; closing it runs the close steps in their order.
class TLMEngine : public QWidget, private IKaydirHedef {
    Q_OBJECT

public:
    using TKayanBelgeFabrika = std::function<std::unique_ptr<IKayanBelge>(const TKayanBelgeOrtam&)>;
    struct TBaglam {
        IDiyalog* Diyalog = nullptr;                      // required: every question the engine asks
        const ISayac* Sayac = nullptr;                    // required: the 10 MHz counter of scrolling and captures
        TKayanBelgeFabrika KayanBelgeFabrika;             // empty: KayanBelgeOlustur
        std::function<void(const QString& satir)> Gunluk; // also sees every log line of the form, from the first
        bool KomutSunucu = false; // listen on NetPort in the start step; the program sets it, form tests do not
        IDlSurucu* DecklinkSurucu = nullptr;                // null: no card driver; must outlive the form
        IWmiSorgu* KumandaSorgu = nullptr;                  // controller device queries; null: udev's, with its notices
        std::function<void(const QString& metin)> NdiMesaj; // the runtime's own messages; empty: logged only
    };
    // How the reading pointer looks: the arrow's place and colour and the highlight bar's shading.
    struct TIsaretciGorunum {
        qint32 OkKonum = 0; // percent of the free frame height
        quint32 OkRenk = 0;
        qint32 BarKonum = 0; // percent
        qint32 BarBoyut = 0;
        qint32 BarAlfa = 0;
    };

    // One painted frame of the window: when it was painted and the block position it drew.
    struct TBoyama {
        qint64 Ns = 0; // steady clock, the paint's start
        double Y = 0;
        qint64 SureNs = 0; // the paint's own time, the window's backing store flush not included
    };
    static constexpr size_t kBoyamaKayitSiniri = 1 << 16; // about 18 minutes at 60 Hz

    static constexpr double kHizSinir = 15.0;
    static constexpr quint32 kYayinGoruntuAralikMs = 10;
    static constexpr qint64 kEkranIleriSinirMs = 200;  // a paint draws the run at most this far past its last step
    static constexpr qint64 kCikisBeslemeSureMs = 500; // an output fed this recently gets the finer steps

    explicit TLMEngine(TBaglam baglam, QWidget* ust = nullptr); // start steps; throws THata when settings fail
    ~TLMEngine() override;                                      // destroy steps

    // Closes without the question, as for SIGTERM and SIGINT.
    void SorusuzKapat();
    bool Sonlaniyor() const { return FSonlaniyor.load(); } // set at the start of closing; workers stop on it

    // Motion.
    double PrompterHiz() const { return FPrompterHiz.load(); }
    void SetPrompterHiz(double x);
    double PrompterKonum() const { return FKayanBlok.Y(); }
    void SetPrompterKonum(double x);
    double PrompterKonumOran() const;
    bool PrompterAktif() const { return FPrompterAktif.load(); }
    bool KaydirKanalVar() const { return FKaydirKanal != nullptr; }
    void PrompterBaslat();
    void PrompterDurdur();
    void SayfaBasaGit();
    void SayfaSonaGit();

    // Output layers.
    void YayinCikisHazirla();
    void IsaretciAyarla();
    // The settings form's live preview: moves the arrow, colours it or shades the bar and repaints, leaving the
    // stored settings, the layout and the page pictures as they are.
    void IsaretciOnizle(const TIsaretciGorunum& gorunum);
    void BosEkranYukle();
    void EkranBosGir();
    void EkranBosCik();
    bool BosEkranGorunur() const { return FBosEkranGorunur; }
    const QImage& BosEkranResim() const { return FBosEkranResim; }
    void SetZeminRenk(quint32 renk);
    bool CerceveGorunur() const { return FCerceveGorunur; } // the output frame on the engine's own screen
    void SetCerceveGorunur(bool gorunur);
    void CikislariVer();
    void KatmanYenile();                  // repaint; during a run no more often than the display refreshes
    void KatmanYenilemeVer(qint64 simdi); // the paint due at this moment of the run
    bool NDIVer_Kontrol() const;
    void NDIVer();
    bool DecklinkVer_Kontrol() const;
    void DecklinkVer();
    void YayinGoruntuAl();
    const QImage& YayinGoruntu() const { return FYayinGoruntu; }
    quint32 YayinGoruntuZaman() const { return FYayinGoruntuZaman; }
    void NdiBaslat();
    void NdiDurdur();
    void NdiSunucu_OnBitmapEvent() { FNDIGoruntuBekleniyor.store(true); } // the sender's watch thread
    bool NdiKullanilabilir() const { return FNdiKullanilabilir; }
    TNdiSunucu* NdiSunucu() const { return FNdiSunucu.get(); } // null until the window was first shown
    TDecklinkManager* Decklink();                              // after the card thread's work in progress
    void CikisBekle(); // until the stream's and the card's threads have done what they were given
    IDiyalog& Diyalog() const { return *FBaglam.Diyalog; }
    // The overlays and input devices; made in the start steps, null before and after.
    TSpotKatman* Spot() const { return FSpot.get(); }
    TBilgiPanel* BilgiPanel() const { return FBilgi.get(); }
    TKumandaYonetim* KumandaYonetim() const { return FKumandaYonetim.get(); }
    TJogContour* JogContour() const { return FJogContour.get(); }
    TCCSaat* CCSaat() const { return FCCSaat.get(); }
    TCCFabYonetim* CCFab() const { return FCCFab.get(); } // made last in the start steps, kept to the end
    void ProsesOncelikAyarla();

    // Window.
    bool GetTamEkran() const;
    void SetTamEkran(bool deger);
    void OneGetir(); // a second start: the window comes forward in the state it has
    int GetAktifMonitor() const;
    void SetAktifMonitor(int deger);
    void FormEkranaYerlestir(int ekran);
    void FormResize();
    void MenuBtnClick();

    // The command server calls this once its socket is bound.
    void SunucuAfterBind();
    // The command server, its dispatcher and the action set; made in the start step "Server Socket".
    TEngineKomut* Komut() const { return FKomut.get(); }

    // Layout as it stands, in window and frame co-ordinates.
    QSize CerceveBoyut() const { return FCerceve; }
    QRectF OlcekCerceve() const { return FOlcekCerceve; }
    TGolgeBantlar GolgeBantlar() const { return FBantlar; }
    double BantOpaklik() const { return FBantOpaklik; }
    const TIsaretciYerlesim& Isaretci() const { return FIsaretci; }
    const std::array<TGradyanDurak, 6>& BarGradyan() const { return FBarGradyan; }
    TKayanBlok& KayanBlok() { return FKayanBlok; }
    IKayanBelge& KayanBelgeYonetim() { return *FKayanBelge; }
    QWidget* GrafikKatman() const;
    QToolButton* MenuBtn() const { return FMenuBtn; }
    bool FareGizli() const;

    // The paint record: kept only when LUMASCRIP_PAINT_RECORD is set at start, so the cost stays one test.
    bool BoyamaKaydiAcik() const { return !FBoyamalar.empty(); }
    std::vector<TBoyama> BoyamalariAl(); // oldest first; the record starts again empty

    // Paints the output frame's picture into a painter set to frame co-ordinates, the block at y.
    void CerceveCiz(QPainter& p, bool ekranIcin, bool zeminDahil);
    void CerceveCiz(QPainter& p, bool ekranIcin, bool zeminDahil, double y);
    // What that picture shows, for painting it on another thread.
    TKareDurum KareDurumAl(bool ekranIcin, double y) const;

    std::function<void()> OnKapandi; // after the close steps
    std::function<void()> OnAyarAc;  // the settings button
    std::function<void(const QString& komut, const QString& param, const QString& veri)> OnTumIstemcilereGonder;
    std::function<void(const QImage& kare, bool flip)> OnNdiKare; // sees each NDI capture, unmirrored
    // The picture layer's mouse, for the action set.
    std::function<void(QMouseEvent* e)> OnGrafikKatmanMouseDown;
    std::function<void(QWheelEvent* e)> OnGrafikKatmanMouseWheel;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void YenilemeAraligiAyarla(); // from the refresh rate of the window's screen
    // The page pictures' resolution for the window as laid out now: its scale when it shows the frame at nearly
    // the frame's own size (so a paint copies them unscaled), none otherwise (1:1, and the paint scales them).
    std::optional<TSayfaOlcek> PencereSayfaOlcekHesapla() const;
    void SayfaOlcekAyarla(bool yenidenCiz);
    void SpotCikislariVer(); // the spot's change: the outputs, and between runs the spot's box repainted
    QRect PencereAlan(const QRectF& cerceveAlan) const; // a frame rectangle in the window, whole pixels
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormDestroy();
    void AyarlariYukle();
    void AyarlariKaydet();
    void Gunluk(const QString& satir);
    void AyarYayinla();
    void IsaretciGorunumAyarla(const TIsaretciGorunum& gorunum);
    void FareGizle(bool gizle);
    void BoyamaKaydet(double y, qint64 basNs); // one painted frame into the paint record
    // Where the block stands at this moment of a run: the last step's position moved on by the time since it.
    double EkranKonum() const;
    void KanallariBitir();
    void BitenKanallariTopla();
    void KapanisSor();
    QString YayinGoruntuKodlaMetin(int yuzde); // YAYIN GORUNTU: capture, then code it
    TBilgiDeger BilgiDegerGetir() const;

    // IKaydirHedef
    bool Kaydir_Sonlaniyor() const override { return FSonlaniyor.load(); }
    bool Kaydir_Aktif() const override { return FPrompterAktif.load(); }
    double Kaydir_Hiz() const override { return FPrompterHiz.load(); }
    TKaydirAyar Kaydir_Ayar() const override;
    double Kaydir_BlokY() const override { return FKayanBlok.Y(); }
    double Kaydir_BlokYukseklik() const override { return FKayanBlok.Yukseklik(); }
    double Kaydir_CerceveYukseklik() const override { return FCerceveYukseklik.load(); }
    void Kaydir_Basladi() override;
    void Kaydir_Adim(double konum) override;
    void Kaydir_Sar(double konum) override;
    void Kaydir_Durdu() override;
    void Kaydir_Bitti(TKaydirKanal* kanal) override;

    TBaglam FBaglam;
    TKayanBlok FKayanBlok;
    std::unique_ptr<IKayanBelge> FKayanBelge;
    TGrafikKatman* FKatman = nullptr;
    QToolButton* FMenuBtn = nullptr;
    std::unique_ptr<TEngineKomut> FKomut;

    std::atomic<double> FPrompterHiz{0};
    double FPrompterSonHiz = 0;
    std::atomic<bool> FPrompterAktif{false};
    TKaydirKanal* FKaydirKanal = nullptr; // the run in progress
    bool FDurusIleBitiyor = false;        // the ending run saw a stop or speed 0, not the end of the script
    QTimer FYenileZamanlayici;            // the repaint a run's paced step put off
    qint64 FSonrakiYenilemeTik = 0;       // the next paint's moment on the form's counter
    bool FBoyamaBekliyor = false;         // a run's paint was asked for and has not begun
    qint64 FAdimTik = 0;                  // when the run's last step was applied; 0: none yet
    TKaydirAyar FAdimAyar;                // the settings that step was computed with
    qint64 FYenilemeAralikTik = 16 * ISayac::kMilisaniyeTik;
    std::vector<std::unique_ptr<TKaydirKanal>> FKanallar; // runs not joined yet
    std::atomic<bool> FSonlaniyor{false};
    std::atomic<bool> FPerformansYuksek{true};
    std::atomic<double> FCerceveYukseklik{1080};
    std::atomic<qint64> FSonCikisTik{0}; // the last picture handed to the stream or the card, on the counter

    QSize FCerceve{1920, 1080};
    bool FEkranFlip = false;
    bool FEkranMirror = false;
    bool FCerceveGorunur = true;
    quint32 FZeminRenk = 0xFF000000;
    QRectF FOlcekCerceve;
    std::optional<TSayfaOlcek> FPencereSayfaOlcek; // what PencereSayfaOlcekHesapla gave at the last layout
    TGolgeBantlar FBantlar;
    TIsaretciYerlesim FIsaretci;
    std::array<TGradyanDurak, 6> FBarGradyan{};
    double FBantOpaklik = 1;
    quint32 FOkRenk = kOkVarsayilanRenk;
    QImage FBosEkranResim;
    bool FBosEkranGorunur = false;

    std::atomic<bool> FNDIGoruntuBekleniyor{false};
    bool FNdiKullanilabilir = false;
    QImage FYayinGoruntu;
    bool FYayinGoruntuVar = false;
    quint32 FYayinGoruntuZaman = 0;
    bool FKartGoruntuVar = false; // the card's own captures, painted on its thread
    quint32 FKartGoruntuZaman = 0;

    std::vector<TBoyama> FBoyamalar; // a ring; empty when the record is off
    size_t FBoyamaSayisi = 0;        // paints recorded since the last BoyamalariAl

    bool FIlkGosterim = true;
    bool FSorusuz = false;
    bool FSoruAcik = false;
    bool FKapanisOnaylandi = false;
    bool FKapandi = false;
    bool FOncelikUyarildi = false;

    std::unique_ptr<TKumandaYonetim> FKumandaYonetim;
    std::unique_ptr<TEngineKumanda> FEngineKumanda;
    std::unique_ptr<TJogContour> FJogContour;
    std::unique_ptr<TJogContourEylem> FJogEylem;
    // Their timer threads hand steps to the form: the destroy steps stop them before anything else goes.
    std::unique_ptr<TCCSaat> FCCSaat;
    std::unique_ptr<TCCFabYonetim> FCCFab;
    std::unique_ptr<TSpotKatman> FSpot;
    std::unique_ptr<TBilgiPanel> FBilgi;
    std::unique_ptr<TDecklinkManager> FDecklink;
    // Last, so it goes first: its watch thread still raises the frame-wanted mark until it has joined.
    std::unique_ptr<TNdiSunucu> FNdiSunucu;
    // Paints the stream's pictures and hands them to the sender: goes before the sender.
    std::unique_ptr<TKareIsci> FNdiIsci;
    // Paints, copies and schedules the card's frames; goes before the card.
    std::unique_ptr<TKareIsci> FKartIsci;
    QImage FKartResim;    // the card thread's last picture, sent again while no new one is captured
    TKareHavuz FNdiHavuz; // the stream's and the card's pictures, each used on its own thread only
    TKareHavuz FKartHavuz;

    friend class TGrafikKatman;
};
