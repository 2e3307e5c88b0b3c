/*
 * The studio's main window: the constructor builds the controls and wires the editor file, editor
 * manager, story list, prompter and rundown panel to each other through callbacks. FormCreate then
 * loads the settings and language, opens the local socket, builds MOS, loads the first document
 * and sets up the controllers. showEvent runs FormShow once, and closeEvent controls the close: it
 * asks about unsaved work, runs FormClose's save steps and collects their errors, shows those
 * errors before letting the window go, and calls OnKapandi. The destructor calls FormDestroy,
 * which runs once and unhooks every callback that captures the window.
 */
#include "AnaEkran.h"

#include <platform/localsocket/YerelSoketSunucu.h>
#include <shared/controllers/KumandaYonetim.h>
#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/core/ProgramKimlik.h>
#include <platform/dialogs/IDiyalog.h>
#include <shared/document/MetinEditorAdaptor.h>
#include <shared/forms/ErisimAd.h>
#include <shared/forms/FormYardimci.h>
#include <shared/hotkeys/GlobalTuslar.h>
#include <shared/hotkeys/TusEslem.h>
#include <shared/lang/Dil.h>
#include <shared/log/GunlukMetin.h>
#include <shared/log/ProYardimci.h>
#include <shared/prompter/ProYardimciPrompter.h>
#include <shared/settings/Ayar.h>
#include <studio/controllers/StudioKumanda.h>
#include <studio/RenkSecici.h>
#include <studio/forms/AyarYerlesim.h>
#include <studio/forms/HakkindaEkran.h>
#include <studio/editor/EditorDosya.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/editor/EditorYonetim.h>
#include <studio/mos/MosAkislar.h>
#include <studio/rundown/AkisPanel.h>
#include <studio/mos/MosYonetim.h>
#include <studio/prompter/PrompterYonetim.h>
#include <studio/stories/HaberListe.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsEffect>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// The title used by the dialogs and the log lines.
const QString kUrunBaslik = kStudioBaslik;

} // namespace

TAnaEkran::TAnaEkran(TBaglam baglam, QWidget* ust) : QMainWindow(ust), FBaglam(std::move(baglam))
{
    // The window does not work without the dialogs, so building it fails with THata when they are
    // missing.
    if (!FBaglam.Diyalog)
        throw THata(QStringLiteral("TAnaEkran needs the dialogs."));
    // Falls back to the process-wide hot-key object when the context gives none.
    FGlobalTuslar = FBaglam.GlobalTuslar ? FBaglam.GlobalTuslar : &GlobalTusNesne();
    FSurumSaat.setSingleShot(true);
    // A single-shot timer that FormShow starts with SurumGecikmeMs; SurumDenetleDurdur stops it.
    connect(&FSurumSaat, &QTimer::timeout, this,
            [this] { KorumaliCalistir(QStringLiteral("Studio Exception: "), [this] { SurumDenetleBaslat(); }); });
    setMinimumSize(kEnKucukGenislik, kEnKucukYukseklik);
    KontrolleriOlustur();
    // The scaled editor paints its heading bands itself.
    FEditorAdaptor = std::make_unique<TMetinEditorAdaptor>(*Editor, nullptr, false);
    TEditorDosya::TBaglam dosya;
    dosya.Editor = Editor;
    dosya.Belge = FEditorAdaptor.get();
    dosya.Diyalog = FBaglam.Diyalog;
    dosya.Sahip = this;
    dosya.Acici = FBaglam.Acici;
    FEditorDosya = std::make_unique<TEditorDosya>(std::move(dosya));
    FEditorDosya->OnOneGetir = [this] { EditorDosya_OnOneGetir(); };
    FEditorDosya->OnBaglamTemizle = [this](bool yeni) { EditorDosya_OnBaglamTemizle(yeni); };
    FEditorDosya->OnYuklendi = [this] { EditorDosya_OnYuklendi(); };
    FEditorDosya->OnDosyaDegisti = [this] { EkranBaslikYaz(); };
    FEditorDosya->OnTakipBirak = [this] { EditorDosya_OnTakipBirak(); };
    TEditorYonetim::TBaglam yonetim;
    yonetim.Belge = FEditorAdaptor.get();
    yonetim.Diyalog = FBaglam.Diyalog;
    FEditorYonetim = std::make_unique<TEditorYonetim>(*this, yonetim);
    // Every change rebuilds the story list once typing pauses.
    FEditorYonetim->OnHaberListeGuncelle = [this] { FHaberListe->HaberListeGuncelleErtele(); };
    FEditorYonetim->OnGorunenBasliklar = [this] { HaberListeGorunenBasliklariSec(); };
    FEditorYonetim->OnTakipBirak = [this] { EditorDosya_OnTakipBirak(); };
    FEditorYonetim->OnImleceGit = [this] { PrompterHabereGitClick(); };
    FEditorYonetim->OnDosyaBirak = [this](const QString& dosya) { EditorDosyaAc_Harici(dosya); };
    FEditorYonetim->OnStilGonder = [this](bool zeminDe) { EditorStilGonder(zeminDe); };
    FEditorYonetim->OnRtlDegisti = [this] { OnizleEngineIsaretciClick(); };
    FEditorYonetim->OnAkisKaynakTemizle = [this] {
        SetAkisAktifKaynakYok();
        auto* ftp = findChild<QToolButton*>(QStringLiteral("AkisListeGuncelleFtp"));
        // The FTP toggle is unchecked with its signals blocked and its handler is then called by
        // hand, so the handler runs once and sees the unchecked state.
        if (ftp && ftp->isChecked()) {
            {
                const QSignalBlocker sessiz(ftp);
                ftp->setChecked(false);
            }
            AkisListeGuncelleFtpClick();
        }
    };
    HaberListeOlustur();
    PrompterOlustur();
    AkisPanelOlustur();
    FAkisPanel->OnOtoGuncelAyarla = [this] { FPrompter->OtoGuncelAyarla(true); };
    PanelKurallariOlustur();
    FormCreate();
}

TAnaEkran::~TAnaEkran()
{
    KorumaliCalistir(QStringLiteral("Studio Exception: "), [this] { FormDestroy(); });
}

// ---- Start, show and close steps ----

void TAnaEkran::FormCreate()
{
    Gunluk(QStringLiteral("================================"));
    Gunluk(kUrunBaslik + QStringLiteral(" - Create"));
    // Ayar.Free in FormDestroy matches this call.
    Ayar.Init();
    // The rundown tabs take the user file's page; the window owns them.
    Ayar.AkisSayfaSayisi = [this] { return AkisSayfalar->count(); };
    Ayar.AkisSayfaAktif = [this] { return AkisSayfalar->currentIndex(); };
    Ayar.AkisSayfaSec = [this](int sira) { AkisSayfalar->setCurrentIndex(sira); };
    ProgramAyarlariUygula();
    // FormDestroy removes the filter again.
    qApp->installEventFilter(this); // the application's hints reach Application_OnHint
    TDil::DilYukle(Ayar.AktifDil);
    TDil::DilUygula_StudioAna(*this);
    ErisimAdlariVer(this);

    DurumSurumDenetlePanel->hide();
    OtoGuncelPanelGoster(false);
    StoryAraGosterClick();
    HaberListeEkle->hide();
    HaberListeSil->hide();
    HizBarKayan->hide();
    HaberListeTasiCizgi->hide();

    // The window procedure: what a second start and the engine send, and files dropped on the window.
    if (FBaglam.SoketDinle) {
        FSoket = std::make_unique<TYerelSoketSunucu>();
        // FormDestroy clears these callbacks before Kapat, so that no message reaches a window
        // being torn down.
        FSoket->OnBildirim = [this](quint32 w, quint32 l) { ProMesajIsle(w, l); };
        FSoket->OnAc = [this](const QString& yol) { PencereMesajIsle(TYerelMesaj::Ac(yol)); };
        FSoket->OnGoster = [this] { PencereMesajIsle(TYerelMesaj::Goster()); };
        FSoket->OnGunluk = [this](const QString& mesaj) { Gunluk(mesaj); };
        // A socket that cannot listen is only logged, and the start goes on.
        if (!FSoket->Dinle(kStudioSoketAdi, FBaglam.SoketDizin))
            Gunluk(QStringLiteral("Studio: ") + FSoket->Hata());
    }
    setAcceptDrops(true);
    auto* f1 = new QAction(this);
    f1->setObjectName(QStringLiteral("TusF1"));
    // F1 is a window shortcut that goes through TusIsle, like the other keys.
    f1->setShortcut(QKeySequence(SanalTusQtTus(kTusF1)));
    f1->setShortcutContext(Qt::WindowShortcut);
    addAction(f1);
    connect(f1, &QAction::triggered, this,
            [this] { KorumaliCalistir(QStringLiteral("Studio Exception: "), [this] { TusIsle(kTusF1); }); });

    // Designed size, centred; maximised where a window manager does it.
    if (const QScreen* ekran = screen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), ekran->availableGeometry()));
    setWindowState(windowState() | Qt::WindowMaximized);
    EditorOlcek->hide();
    Gunluk(QStringLiteral("Studio Create: Init"));

    FAkisPanel->InewsListeDoldur(Ayar.INews.RundownListe);

    EngineHazirla();

    PanelStory->show();
    PanelPrompter->show();
    MenuEditorEngineTakip->show();
    PanelAkis->show();
    DurumYerlesim->show();
    SagSayfalar->setTabVisible(SagSayfalar->indexOf(SayfaCC), false);

    EditorHtmlAyarla(QStringLiteral("<h1>Lumascrip Studio</h1> <p>") +
                     TDil::Dil(QStringLiteral("StdMain_EditorHello"), QStringLiteral("Hello")) +
                     QStringLiteral(" Lumascrip</p> "));
    Editor->document()->setModified(false);

    for (const char* ad : {"MenuBUIBold", "MenuBUIItalik", "MenuBUIAltCizgi", "MenuHizalaSol", "MenuHizalaOrta",
                           "MenuHizalaSag", "MenuHizalaGenis", "MenuBelgeBuyukHarfler", "OnizleKomutAktif",
                           "OnizleEngineIsaretci", "OnizleBosEkran", "OnizleKlavye"})
        findChild<QToolButton*>(QLatin1String(ad))->setCheckable(true);

    EditorStilAyarla();

    Gunluk(QStringLiteral("Studio Create: Editor Rundown"));
    HaberListeGuncelle(-1);
    // The modified flag is cleared again after each step that fills the editor, so the start
    // itself never counts as unsaved work when closeEvent asks.
    Editor->document()->setModified(false);

    Gunluk(QStringLiteral("Studio Create: MOS"));
    // The MOS manager is made before TMosAkislar, which takes its pointer. OnMosMesaj is hooked
    // only once FMosAkislar exists, because it forwards to it.
    FMosYonetim = std::make_unique<TMosYonetim>();
    FMosYonetim->Gunluk = [this](const QString& satir) { Gunluk(satir); };
    FMosYonetim->VeriMosID = Ayar.Mos_MosID;
    FMosYonetim->VeriNcsID = Ayar.Mos_NcsID;
    FMosYonetim->OnDurum = [this](const QString& metin) { DurumYaz(metin); };
    FMosAkislar = std::make_unique<TMosAkislar>(*AkisListeMos, FMosYonetim.get());
    FMosAkislar->Gunluk = [this](const QString& satir) { Gunluk(satir); };
    FMosAkislar->OnAktar = [this](TAkis* akis) { FAkisPanel->MosKaynakDegisti(akis); };
    FMosAkislar->OnDurum = [this](const QString& metin) { DurumYaz(metin); };
    FMosAkislar->OnKaynakBosalt = [this] { FAkisPanel->MosKaynakBitti(); };
    FMosYonetim->OnMosMesaj = [this](TMosOturum* baglam, TMosYonetim* kaynak, const TMosXml& xml) {
        FMosAkislar->MosYonetim_OnMosMesaj(baglam, kaynak, xml);
    };
    // The server is switched on only after every callback is set.
    FMosYonetim->SunucuAktifAyarla(true);
    AkisSayfalarChange();
    if (Ayar.Mos_AkislariTut)
        MosAkislariYukle();
    Gunluk(QStringLiteral("Studio Create: MOS end"));

    OnizleBilgiPanel->hide();
    OnizleFlip->setChecked(Ayar.Onizle_Flip);
    FPrompter->OnizleFlipClick();

    EkranBaslikYaz();

    Gunluk(QStringLiteral("Studio Create: Server Connection"));
    FPrompter->DurumBaglantiYaz(false);

    const QString arguman = FBaglam.Argumanlar.value(0);
    // A first argument that names an existing file is opened; otherwise the last script is loaded
    // when the setting asks for it.
    if (!arguman.isEmpty() && QFileInfo(arguman).isFile()) {
        FEditorDosya->EditorDosyaAcBaslat(arguman);
    } else if (Ayar.SonBelgeKaydet) {
        Gunluk(QStringLiteral("Studio Create: Last Script Load"));
        SonBelgeYukle();
        EditorStilAyarla();
        HaberListeGuncelle(-1);
    }

    KumandaOlustur();

    YerlesimUygula();

    Gunluk(QStringLiteral("Editor Create: Controller Devices"));
    // Controller devices are set up only for a remote engine with remote control switched on.
    if (!Ayar.Engine_Lokal && Ayar.Engine_UzakKumanda) {
        FKumandaYonetim = std::make_unique<TKumandaYonetim>();
        FKumanda->Bagla(*FKumandaYonetim);
    }

    Editor->document()->setModified(false);
    Gunluk(QStringLiteral("Studio Created"));
}

void TAnaEkran::BaslangicOlcekUygula()
{
    // The starting zoom comes from the editor's current width.
    EditorOlcek->setValue(TEditorYonetim::BaslangicOlcek(Editor->width()));
    EditorOlcekChange();
}

void TAnaEkran::FormShow()
{
    // A window manager maximises the window only after it is mapped: the zoom is worked out again at the first
    // resize that brings the maximised size (FOlcekBekliyor); without one the window already has its size.
    BaslangicOlcekUygula();
    FOlcekBekliyor = isMaximized();

    FormResize();
    PanelOrtaAltResize();

    // A negative delay turns the automatic version check off.
    if (FBaglam.SurumGecikmeMs >= 0)
        FSurumSaat.start(FBaglam.SurumGecikmeMs);

    if (FKumandaYonetim)
        FKumandaYonetim->Guncelle();
    Gunluk(QStringLiteral("Studio Show"));
}

void TAnaEkran::FormResize()
{
    // Maximised and full-screen sizes are left to the window manager. Otherwise each side grows to
    // its minimum: a window 50 pixels narrower than kEnKucukGenislik is widened to it, and its
    // height is kept if already large enough.
    if (isMaximized() || isFullScreen())
        return;
    const QSize simdi = size();
    const QSize yeni(std::max(simdi.width(), kEnKucukGenislik), std::max(simdi.height(), kEnKucukYukseklik));
    if (yeni != simdi)
        resize(yeni);
    PanelOrtaUstResize();
    PanelOrtaAltResize();
}

void TAnaEkran::FormClose()
{
    Gunluk(QStringLiteral("Studio Close"));
    // Closing never waits for the version check's delay or its request, nor for a document's conversion: the
    // editor keeps the script it holds.
    SurumDenetleDurdur();
    FEditorDosya->AcmayiDurdur();
    FPrompter->DurumSaat()->stop();
    FPrompter->EkranYakalaSaat()->stop();

    // Each step runs whatever the one before it met, so one file that cannot be written loses no other.
    FKapanisHatalari.clear();
    // Only THata and std::exception are collected; any other exception leaves FormClose through
    // closeEvent's KorumaliCalistir.
    const auto adim = [this](const std::function<void()>& govde) {
        try {
            govde();
        } catch (const THata& h) {
            FKapanisHatalari << h.Mesaj();
        } catch (const std::exception& e) {
            FKapanisHatalari << QString::fromLocal8Bit(e.what());
        }
    };
    adim([this] {
        Gunluk(QStringLiteral("Studio Close: Save"));
        ProgramAyarlariKaydet();
    });
    adim([this] {
        Gunluk(QStringLiteral("Studio Close: MOS Rundowns Delete"));
        MosAkislariSil();
    });
    if (Ayar.SonBelgeKaydet) {
        adim([this] {
            Gunluk(QStringLiteral("Studio Close: Last Script Save"));
            SonBelgeKaydet();
            Gunluk(QStringLiteral("Studio Close: Last Script Saved"));
        });
    }
    // Each error is logged cut to 1000 characters and also sent in full to qWarning.
    for (const QString& hata : std::as_const(FKapanisHatalari)) {
        Gunluk(QStringLiteral("Studio Close: not saved: ") + GunlukMetin(hata, 1000));
        qWarning().noquote() << "Studio Close:" << hata;
    }
    Gunluk(QStringLiteral("Studio Closed"));
}

void TAnaEkran::FormDestroy()
{
    // The guard makes the teardown run at most once.
    if (FYokEdildi)
        return;
    FYokEdildi = true;
    Gunluk(QStringLiteral("Studio Destroy"));
    qApp->removeEventFilter(this);
    setAcceptDrops(false);
    if (FSoket) {
        FSoket->OnBildirim = nullptr;
        FSoket->OnAc = nullptr;
        FSoket->OnGoster = nullptr;
        FSoket->Kapat();
    }
    SurumDenetleDurdur();
    FPrompter->IstemciKapat();
    Gunluk(QStringLiteral("Studio Destroy.1"));
    // The MOS manager goes first, then the rundown panel, then the MOS rundowns.
    FMosYonetim.reset();
    FAkisPanel.reset(); // the iNews manager: its threads joined first
    FMosAkislar.reset();
    Gunluk(QStringLiteral("Studio Destroy.2"));
    FKumandaYonetim.reset();
    // The hot-key object outlives the window: it must not call into it any more.
    FKumanda.reset();
    // These callbacks capture the window and must not outlive it.
    Ayar.AkisSayfaSayisi = nullptr;
    Ayar.AkisSayfaAktif = nullptr;
    Ayar.AkisSayfaSec = nullptr;
    Ayar.Free();
    Gunluk(QStringLiteral("Studio Destroyed"));
}

void TAnaEkran::Gunluk(const QString& satir)
{
    // The context's log comes first; a failing file log is only written to qWarning.
    if (FBaglam.Gunluk)
        FBaglam.Gunluk(satir);
    try {
        TProYardimci::GunlukYaz(satir);
    } catch (const std::exception& e) {
        qWarning().noquote() << satir << "(log failed:" << e.what() << ")";
    }
}

// ---- Window events ----

void TAnaEkran::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // FormShow runs on the first show only.
    if (!FIlkGosterim)
        return;
    FIlkGosterim = false;
    KorumaliCalistir(QStringLiteral("Studio Exception: "), [this] { FormShow(); });
}

void TAnaEkran::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    KorumaliCalistir(QStringLiteral("Studio Exception: "), [this] {
        FormResize();
        // Happens once: at the first resize that brings the maximised size after FormShow has set
        // FOlcekBekliyor.
        if (FOlcekBekliyor && isMaximized()) {
            FOlcekBekliyor = false;
            // The columns take the new width once the layout has run.
            QTimer::singleShot(0, this, [this] {
                KorumaliCalistir(QStringLiteral("Studio Exception: "), [this] { BaslangicOlcekUygula(); });
            });
        }
    });
}

void TAnaEkran::closeEvent(QCloseEvent* e)
{
    // A close that comes after FormClose is accepted. OnKapandi runs here only when the first
    // close was held back for the error dialog, and std::exchange makes sure that happens once.
    if (FKapandi) {
        e->accept();
        if (std::exchange(FKapanisErtelendi, false) && OnKapandi)
            OnKapandi();
        return;
    }
    // Unsaved work asks first unless SorusuzKapat was used or the close is already confirmed; the
    // window stays open while the question is shown.
    if (!FSorusuz && !FKapanisOnaylandi && EditorDegisti()) {
        e->ignore();
        KorumaliCalistir(QStringLiteral("Studio Exception: "), [this] { KapanisSor(); });
        return;
    }
    // Set before FormClose, so every later close takes the first branch and version-check results
    // are ignored.
    FKapandi = true;
    KorumaliCalistir(QStringLiteral("Studio Exception: "), [this] { FormClose(); });
    // When saving failed, the close is held back; once the dialog is dismissed, a zero-delay timer
    // closes the window again if it still exists.
    if (!FKapanisHatalari.isEmpty() && !FSorusuz && FBaglam.Diyalog) {
        // The window goes only once the operator has read what was not kept.
        e->ignore();
        FKapanisErtelendi = true;
        QPointer<TAnaEkran> ekran(this);
        FBaglam.Diyalog->Mesaj(
            this, TDiyalogTur::Hata, kUrunBaslik,
            QStringLiteral("Not everything could be saved:\n\n") + FKapanisHatalari.join(QLatin1Char('\n')), [ekran] {
                QTimer::singleShot(0, ekran, [ekran] {
                    if (ekran)
                        ekran->close();
                });
            });
        return;
    }
    e->accept();
    if (OnKapandi)
        OnKapandi();
}

// The save question before closing. Yes saves first; a save that does not happen (its dialog cancelled) keeps the
// window open with the work.
void TAnaEkran::KapanisSor()
{
    // Only one close question is open at a time.
    if (FSoruAcik)
        return;
    FSoruAcik = true;
    QPointer<TAnaEkran> ekran(this);
    const auto kapat = [ekran] {
        if (!ekran)
            return;
        ekran->FKapanisOnaylandi = true;
        // Not inside the close event that asked.
        QTimer::singleShot(0, ekran, [ekran] {
            if (ekran)
                ekran->close();
        });
    };
    // The answer clears FSoruAcik and, unless the window has closed in the meantime, hands the
    // answer and kapat to KaydetSonra; kapat confirms the close and closes on a later event-loop
    // turn.
    EditorDosyaDegistiKontrol([ekran, kapat](TCevap cevap) {
        if (!ekran)
            return;
        ekran->FSoruAcik = false;
        if (!ekran->FKapandi)
            ekran->KaydetSonra(cevap, kapat);
    });
}

void TAnaEkran::SorusuzKapat()
{
    FSorusuz = true;
    close();
}

void TAnaEkran::OneGetir()
{
    // A minimised window is left as it is.
    if (isMinimized())
        return;
    show();
    raise();
    activateWindow();
}

// ---- Version check ----

void TAnaEkran::SurumDenetleBaslat()
{
    // Nothing starts once the close has begun.
    if (FKapandi)
        return;
    FSurumDenetim = std::make_unique<TSurumDenetim>(FBaglam.SurumAyar);
    // The result goes through KorumaliCalistir so that an exception stays in the handler.
    FSurumDenetim->OnSonuc = [this](const TSurumBilgi& bilgi) {
        KorumaliCalistir(QStringLiteral("Studio Exception: "), [&] { SurumDenetleSonuc(bilgi); });
    };
    FSurumDenetim->SonSurumDenetle(true);
}

void TAnaEkran::SurumDenetleSonuc(const TSurumBilgi& bilgi)
{
    if (FKapandi || !bilgi.Yeni)
        return;
    DurumSurumDenetlePanel->setFixedWidth(DurumSurumDenetle->sizeHint().width() + 32);
    DurumSurumDenetlePanel->show();
}

// The notice in the status bar: the check again, now with its messages and the question about the product page.
void TAnaEkran::SurumDenetleClick()
{
    if (FKapandi)
        return;
    // Reuses the checker from the automatic check if one exists; its callbacks are set again on
    // each click.
    if (!FSurumDenetim)
        FSurumDenetim = std::make_unique<TSurumDenetim>(FBaglam.SurumAyar);
    FSurumDenetim->OnImlec = [this](bool mesgul) {
        // FSurumImlec records the busy cursor so that SurumDenetleDurdur can restore it.
        FSurumImlec = mesgul;
        ImlecAyarla(mesgul ? kImlecKumSaati : kImlecVarsayilan);
    };
    FSurumDenetim->OnMesaj = [this](const QString& metin) {
        FBaglam.Diyalog->Mesaj(this, TDiyalogTur::Duz, kUrunBaslik, metin, {});
    };
    FSurumDenetim->OnSoru = [this](const QString& metin, std::function<void(bool)> cevap) {
        TDiyalogSoru soru;
        soru.Tur = TDiyalogTur::Bilgi;
        soru.Dugmeler = TDiyalogDugme::EvetHayir;
        soru.Baslik = kUrunBaslik;
        soru.Metin = metin;
        FBaglam.Diyalog->Sor(this, soru,
                             [cevap = std::move(cevap)](TDiyalogCevap c) { cevap(c == TDiyalogCevap::Evet); });
    };
    FSurumDenetim->OnAdresAc = [this](const QString& adres) {
        // The context's opener is used when one is given; otherwise the plain form of AdreseGit.
        if (FBaglam.Acici)
            TProYardimci::AdreseGit(*FBaglam.Acici, adres, QStringLiteral("open"), QString());
        else
            TProYardimci::AdreseGit(adres, QStringLiteral("open"), QString());
    };
    FSurumDenetim->SonSurumDenetle(false);
}

void TAnaEkran::SurumDenetleDurdur()
{
    FSurumSaat.stop();
    // Aborts a running request and joins its thread; its result is not delivered.
    if (FSurumImlec)
        ImlecAyarla(kImlecVarsayilan);
    FSurumImlec = false;
    FSurumDenetim.reset();
}

// ---- Small steps of other work that the start needs ----

void TAnaEkran::EkranBaslikYaz()
{
    FEditorYonetim->EkranBaslikYaz(EditorDosya());
}

void TAnaEkran::EngineHazirla()
{
    // A local engine shows the translated label in parentheses; a remote one shows its address.
    if (Ayar.Engine_Lokal)
        EngineAdres->setText(QLatin1Char('(') +
                             TDil::Dil(QStringLiteral("Main_LocalEngine"), QStringLiteral("Local Engine")) +
                             QLatin1Char(')'));
    else
        EngineAdres->setText(Ayar.Engine_UzakAdres);
}

void TAnaEkran::YerlesimUygula()
{
    ::YerlesimUygula(Ayar, Bolgeler());
}

TYerlesimBolgeler TAnaEkran::Bolgeler()
{
    TYerlesimBolgeler b;
    b.AnaBolucu = PanelGovde;
    b.SolBolucu = PanelSol; // the left column is itself the splitter of its two panels
    b.PanelSol = PanelSol;
    b.PanelStory = PanelStory;
    b.PanelAkis = PanelAkis;
    b.AkisSayfalar = AkisSayfalar;
    b.AkisSayfaMos = AkisSayfaMos;
    b.AkisSayfaInews = AkisSayfaInews;
    b.PanelOrta = PanelOrta;
    b.PanelSag = PanelSag;
    b.PanelKontrol = PanelKontrol;
    b.PanelPrompter = PanelPrompter;
    b.PanelSagAlt = PanelSagAlt;
    b.SagSayfalar = SagSayfalar;
    b.SayfaEngine = SayfaEngine;
    b.SayfaMesaj = SayfaMesaj;
    b.SayfaKumandalar = SayfaKumandalar;
    b.SayfaCC = SayfaCC;
    b.PromptGitLay = PromptGitLay;
    // The previous and next buttons are found by object name under PromptGitLay, and are null when
    // absent.
    b.PromptGitOnceki = PromptGitLay->findChild<QWidget*>(QStringLiteral("PromptGitOnceki"));
    b.PromptGitSonraki = PromptGitLay->findChild<QWidget*>(QStringLiteral("PromptGitSonraki"));
    // The layout code calls back into the window through these callbacks.
    b.AkisSayfalarChange = [this] { AkisSayfalarChange(); };
    b.FormResize = [this] { FormResize(); };
    b.KontrolButonlariDuzenle = [this] { KontrolButonlariDuzenle(); };
    b.PanelOrtaUstResize = [this] { PanelOrtaUstResize(); };
    return b;
}

void TAnaEkran::AyarYerlesimAc()
{
    // The open dialog is kept in FAcikDiyalog; its apply callback lays the window out again.
    FAcikDiyalog = ::AyarYerlesimAc(
        this, Ayar, [this] { KorumaliCalistir(QStringLiteral("Studio Exception: "), [this] { YerlesimUygula(); }); });
}

void TAnaEkran::HakkindaEkranAc()
{
    THakkindaEkran::TBaglam baglam;
    QPointer<TAnaEkran> ekran(this);
    // Once the window is gone these callbacks still answer, calling bitti or answering false, so
    // the about dialog is never left waiting.
    baglam.Mesaj = [ekran](const QString& metin, std::function<void()> bitti) {
        if (!ekran) {
            bitti();
            return;
        }
        ekran->FBaglam.Diyalog->Mesaj(ekran, TDiyalogTur::Duz, kUrunBaslik, metin, std::move(bitti));
    };
    baglam.EvetHayirSor = [ekran](const QString& metin, std::function<void(bool)> cevap) {
        if (!ekran) {
            cevap(false);
            return;
        }
        TDiyalogSoru soru;
        soru.Tur = TDiyalogTur::Bilgi;
        soru.Dugmeler = TDiyalogDugme::EvetHayir;
        soru.Baslik = kUrunBaslik;
        soru.Metin = metin;
        ekran->FBaglam.Diyalog->Sor(ekran, soru,
                                    [cevap = std::move(cevap)](TDiyalogCevap c) { cevap(c == TDiyalogCevap::Evet); });
    };
    baglam.Acici = FBaglam.Acici;
    baglam.SurumAyar = FBaglam.SurumAyar;
    FAcikDiyalog = ::HakkindaEkranAc(this, std::move(baglam));
}

void TAnaEkran::StoryAraGosterClick()
{
    // The search panel and the heading take turns in the same place.
    const bool ara = StoryAraGoster->isChecked();
    StoryAraPanel->setVisible(ara);
    StoryBaslik->setVisible(!ara);
}

void TAnaEkran::OtoGuncelPanelGoster(bool goster)
{
    FEditorYonetim->OtoGuncelPanelGoster(goster);
}

void TAnaEkran::EditorOlcekChange()
{
    FEditorYonetim->EditorOlcekChange();
}

void TAnaEkran::EditorStilGonder(bool zeminDe)
{
    // Styles go to the prompter only while automatic update is on; the background colour is sent
    // only when asked.
    if (!FPrompter->OtoGuncel())
        return;
    FPrompter->YayinStilGuncelle();
    if (zeminDe)
        FPrompter->ZeminRenkGonder();
}

// ---- Hooks, handed over to their areas ----

// The hint shows in the status bar while the mouse is over its control; leaving it takes away only a hint, not a
// status text written since.
void TAnaEkran::Application_OnHint(const QString& ipucu)
{
    if (!ipucu.isEmpty()) {
        DurumYaz(ipucu);
        FGosterilenIpucu = DurumPanelYazi->text();
        return;
    }
    // The text is cleared only if the status bar still shows the hint written here. If DurumYaz
    // wrote "Saved" after the hint, leaving the control keeps "Saved".
    if (!FGosterilenIpucu.isEmpty() && DurumPanelYazi->text() == FGosterilenIpucu)
        DurumYaz(QString());
    FGosterilenIpucu.clear();
}
void TAnaEkran::AkisSayfalarChange()
{
    // Null-checked because the rundown panel may not exist yet or any more when these are called.
    if (FAkisPanel)
        FAkisPanel->AkisSayfalarChange();
}
void TAnaEkran::PrompterHabereGitClick()
{
    FPrompter->PrompterHabereGitClick();
}
void TAnaEkran::OnizleEngineIsaretciClick()
{
    FPrompter->OnizleEngineIsaretciClick();
}
void TAnaEkran::SetAkisAktifKaynakYok()
{
    if (FAkisPanel)
        FAkisPanel->SetAkisAktifKaynak(nullptr);
}
void TAnaEkran::AkisListeGuncelleFtpClick()
{
    if (FAkisPanel)
        FAkisPanel->AkisListeGuncelleFtpClick();
}
void TAnaEkran::AkisListeInewsDblClick()
{
    if (FAkisPanel)
        FAkisPanel->AkisListeInewsDblClick();
}
void TAnaEkran::MosAkislariYukle()
{
    if (FMosAkislar)
        FMosAkislar->MosAkislariYukle();
}
void TAnaEkran::MosAkislariKaydet()
{
    if (FMosAkislar)
        FMosAkislar->MosAkislariKaydet();
}
void TAnaEkran::MosAkislariSil()
{
    if (FMosAkislar)
        FMosAkislar->MosAkislariSil();
}
void TAnaEkran::DurumYaz(const QString& metin)
{
    DurumPanelYazi->setText(metin);
}
// The two panel resize hooks do nothing in this window.
void TAnaEkran::PanelOrtaUstResize() {}
void TAnaEkran::PanelOrtaAltResize() {}
