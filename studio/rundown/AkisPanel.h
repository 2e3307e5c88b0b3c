#pragma once

#include <shared/document/BelgeAktarim.h>
#include <shared/settings/Ayar.h>
#include <shared/thread/Isci.h>
#include <studio/editor/EditorDosya.h>
#include <studio/akis/Akis.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class IBelgeEditor;
class IDiyalog;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QWidget;
class TEditorGorunum;
class THaberListe;
class TInewsFtpYonetim;
class TInewsYukleyici;
class TMosAkislar;
class TMosYonetim;

// The rundown pane: the MOS and FTP rundown lists, putting a rundown into the editor (keeping the caret and the
// scroll when the same rundown comes again), FTP loads on a worker thread that Escape cuts, the FTP auto update,
// deleting rundowns and asking the newsroom for all running orders. Main thread only; it owns the iNews manager.
class TAkisPanel final : public QObject {
public:
    static constexpr quint32 kVurguRenk = 0xFF7FFFD4; // aquamarine
    static constexpr quint32 kBeyaz = 0xFFFFFFFF;

    // What the window hands the pane: its controls and the window's steps it calls, named as the window's.
    struct TBaglam {
        QWidget* Pencere = nullptr;            // required: owner of the questions; holds the pane's named buttons
        QListWidget* AkisListeMos = nullptr;   // required
        QListWidget* AkisListeInews = nullptr; // required
        QTabWidget* AkisSayfalar = nullptr;
        QWidget* AkisSayfaMos = nullptr;
        QWidget* AkisSayfaInews = nullptr;
        TEditorGorunum* Editor = nullptr;
        QTableWidget* HaberListe = nullptr;
        QToolButton* MenuEditorEngineTakip = nullptr;
        std::function<IDiyalog&()> Diyalog;
        std::function<IBelgeEditor&()> EditorAdaptor;
        std::function<TEditorDosya&()> Dosyalar;
        std::function<THaberListe&()> HaberListeYonetim;
        std::function<TMosAkislar*()> MosAkislar;
        std::function<TMosYonetim*()> MosYonetim;
        std::function<void(const QString&)> DurumYaz;
        std::function<void(bool)> OtoGuncelPanelGoster;
        std::function<void(int ustteki)> HaberListeGuncelle;
        std::function<void(const QString&)> EditorHtmlAyarla;
        std::function<void(std::function<void(TEditorDosya::TCevap)>)> EditorDosyaDegistiKontrol;
        std::function<void(std::function<void(bool)>)> MenuDosyaKaydetClick;
        std::function<void()> MenuEditorEngineTakipClick;
    };

    explicit TAkisPanel(TBaglam baglam);
    ~TAkisPanel() override; // Kapat

    // Shut-down: cuts the transfer under way, stops the polling and the load and joins them; nothing is shown.
    void Kapat();

    // The list of iNews rundown queues from the stored setting (INewsKuyruklar), at start and after Apply alike.
    void InewsListeDoldur(const QString& liste);

    // Renders a MOS rundown into the editor and makes it the active source; null lets the source go.
    void AkisEditoreAktar(TAkis* akis);
    void SetAkisAktifKaynak(TAkis* akis);
    TAkis* AkisAktifKaynak() const;
    TAkisTur AkisAktifTur() const { return FAkisAktifTur; }
    QString AkisAktifBaslik() const { return FAkisAktifBaslik; }
    // The editor got other content (a file, a new script).
    void EditorIcerikDegisti(TAkisTur tur);
    void AkisListeVurgula(QListWidgetItem* oge);

    void AkisSayfalarChange();
    void AkisListeMosDblClick(QListWidgetItem* oge = nullptr); // the item double-clicked, else the current one
    void AkisListeInewsDblClick();                             // also the FTP-update hot key
    void AkisListeGuncelleFtpClick();
    void AkisListeGuncelleMosClick();
    void AkisListeOgeSilClick();

    // What the newsroom did to the rundown on screen (MOS, or the iNews queue under auto update) that the
    // operator's edits keep off the screen.
    enum class TKaynakBekleyen { Yok, Degisti, Silindi };
    TKaynakBekleyen KaynakBekleyen() const { return FKaynakBekleyen; }
    // The newsroom changed the rundown on screen: rendered again while the editor holds it unchanged; with the
    // operator's edits in it nothing is overwritten and the banner says that the newsroom has another version.
    void MosKaynakDegisti(TAkis* akis);
    // The newsroom deleted the rundown on screen: the editor is emptied while unchanged; with the operator's
    // edits it keeps them, and the banner says that the rundown was withdrawn.
    void MosKaynakBitti();
    // The banner's button: after the unsaved-changes question, the newsroom's version (the rundown or the queue as
    // it is now, or an empty editor when the rundown was withdrawn) replaces the editor's text.
    void SurumAlClick();

    // New iNews settings: the next load connects with them (the connection in use is dropped by that load, on
    // its worker thread, so the window never waits on the server).
    void INewsAyarlarDegisti() { FBaglantiYenile = true; }

    bool Yukleniyor() const { return FYukleniyor; }
    TInewsFtpYonetim* INewsYonetim() const { return FINewsYonetim.get(); }
    TInewsYukleyici* INewsYukleyici() const { return FINewsYukleyici.get(); }

    // Live update of the engine when a MOS rundown is opened with the setting on (the engine area binds it).
    std::function<void()> OnOtoGuncelAyarla;

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    struct TYukSonuc {
        bool Tamam = false;
        QString Hata;
        QString Html;
        std::shared_ptr<const BelgeAktarim::THazir> Hazir; // Html drafted for the editor on the worker
    };
    void Bagla();
    void Calistir(const QString& ad, const std::function<void()>& govde);
    // The unsaved-changes question first when sor; devam after No or a done save, vazgec otherwise.
    void SorupYap(bool sor, std::function<void()> devam, std::function<void()> vazgec = {});
    TAkis* MosAkisGetir(const QString& roID) const; // the rundown with that id now, or null
    void MosAc(TAkis* akis);
    void MosEditorBosalt(); // what roDelete does to the editor showing its rundown
    void KaynakBekleyenAyarla(TKaynakBekleyen bekleyen, const QString& baslik);
    void INewsYukleBaslat(const QString& kuyruk);
    // Worker thread; yenile: drop the connection first.
    TYukSonuc INewsRundownYukle(const QString& kuyruk, const TAyar::TINewsAdres& adres, bool yenile);
    void INewsYuklemeBitti(const QString& kuyruk, const TYukSonuc& sonuc);
    // The operator changed the editor, chose other content for it or saved it since the load started.
    bool EditorYuklemedeDegisti() const;
    // The loaded queue does not replace what the editor holds; the bar or the status bar says so.
    void YuklenenBekler(const QString& kuyruk, bool ayni);
    void INewsYukleyiciBaslat();
    void INewsYukleyiciBitir();
    void INewsYukleyici_OnGuncellendi(const std::shared_ptr<const BelgeAktarim::THazir>& hazir);
    // The queue as the manager holds it, the caret and the scroll kept; hazir: its draft, when one was made.
    void INewsGoster(std::shared_ptr<const BelgeAktarim::THazir> hazir = {});
    void INewsYukleyici_OnDurdu(const QString& metin);
    void FtpDugmeBirak(); // releases the auto-update button as its click does
    void INews_OnDurum(const QString& durum);
    // What the editor holds is the operator's: edited, or saved to a file of theirs.
    bool OperatorunMetni() const;
    // Puts the newsroom's text (or an empty page) into the editor; the file name goes with what was there.
    // hazir: html drafted on a worker, written when it still fits the editor's sheet.
    void KaynakMetniAyarla(const QString& html, bool yerKoru,
                           const std::shared_ptr<const BelgeAktarim::THazir>& hazir = {});
    // The caret and the scroll stay where they were.
    void EditorYerKoruyarakAyarla(const QString& html, const std::shared_ptr<const BelgeAktarim::THazir>& hazir = {});
    void DurumYaz(const QString& metin);
    void Yaz(const QString& satir);

    TBaglam FBaglam;
    QListWidget& FListeMos;
    QListWidget& FListeInews;
    QToolButton* FOgeSil;
    QToolButton* FGuncelleFtp;
    QToolButton* FGuncelleMos;
    QToolButton* FSurumAl;
    QLabel* FOtoYazi;
    QLabel* FOtoBildirim;
    TAkisTur FAkisAktifTur = TAkisTur::atYok;
    QString FAkisAktifBaslik;
    bool FYukleniyor = false;
    bool FKapandi = false;
    bool FBaglantiYenile = false;
    TKaynakBekleyen FKaynakBekleyen = TKaynakBekleyen::Yok;
    quint64 FEditorSecim = 0; // counts the operator's choices of what the editor shows
    struct TYukBaslangic {
        quint64 Secim = 0;
        int Revizyon = 0;
        QString Dosya;
    } FYukBaslangic; // the editor as it was when the running load started
    std::unique_ptr<TInewsFtpYonetim> FINewsYonetim;
    std::unique_ptr<TInewsYukleyici> FINewsYukleyici;
    std::vector<std::unique_ptr<TInewsYukleyici>> FBitenYukleyiciler; // asked to stop, joined once ended
    TIsci FYukleIsci;
};
