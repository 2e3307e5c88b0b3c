#pragma once

#include <shared/core/Sayac.h>
#include <studio/akis/Akis.h>

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTextCursor>

#include <functional>
#include <memory>
#include <vector>

class IBelgeEditor;
class IDiyalog;
class QLineEdit;
class QAction;
class QMenu;
class QPropertyAnimation;
class QTableWidget;
class QTimer;
class QToolButton;
class TEditorGorunum;
class THaberDuzenleEkran;
struct TBelgeDugum;

// The story list beside the editor: rebuilt from the script's headings a second after the last edit, it marks the
// stories in view, shows the engine's story, jumps the editor (and the engine) to a story, moves stories by drag and
// drop, hides, shows and edits them, and searches their titles. The grid's model holds each row's number and title as
// display texts; a delegate draws them.
class THaberListe final : public QObject {
    Q_OBJECT

public:
    static constexpr int kSatirYukseklik = 26;
    static constexpr int kSiraGenislik = 48;
    static constexpr int kBaslikEnFazla = 100;
    static constexpr int kGuncelleMs = 1000;
    static constexpr int kKaydirmaKenarPx = 20; // the pointer this close to an edge scrolls the list while dragging
    static constexpr int kKaydirmaAdimPx = 16;

    struct TBaglam {
        QTableWidget* Liste = nullptr; // required
        TEditorGorunum* Editor = nullptr;
        IBelgeEditor* Belge = nullptr; // the script layer on Editor
        IDiyalog* Diyalog = nullptr;
        QWidget* Sahip = nullptr;              // owner of the questions and the story dialog
        QTimer* Saat = nullptr;                // the debounce timer: 1000 ms, single shot
        QWidget* TasiCizgi = nullptr;          // the drop line, on the grid's viewport
        QToolButton* Duzenle = nullptr;        // enabled exactly while a row is selected
        QToolButton* EngineTakip = nullptr;    // the engine-following toggle
        QToolButton* AraGoster = nullptr;      // the search toggle
        QLineEdit* Ara = nullptr;              // the search text
        QMenu* Menu = nullptr;                 // the grid's popup menu
        const ISayac* Sayac = nullptr;         // null: the system's
        std::function<bool()> CanliGuncelle;   // live update is on
        std::function<void()> PromptGuncelle;  // sends the script to the engine
        std::function<bool()> EngineBagli;     // the engine link is up
        std::function<void()> TakipBirakildi;  // the following toggle was released here
        std::function<void()> EngineHabereGit; // the engine is sent to the caret
        std::function<void()> AraGosterDegisti;
        std::function<void()> EditorStilDurum; // the toolbar follows the caret style
    };

    explicit THaberListe(TBaglam baglam, QObject* ust = nullptr);
    ~THaberListe() override;

    TAkis& EditorAkis() { return FAkis; } // one story per row: id, title, page label, in view, hidden
    void SayacAyarla(const ISayac* sayac) { FBaglam.Sayac = sayac; } // null: the system's clock
    int Guncellemeler() const { return FGuncellemeler; }             // rebuilds so far

    // ustteki: the row to show at the top, or -1.
    void HaberListeGuncelle(int ustteki);
    // Every change of the script restarts the wait; the rebuild runs once the edits have paused a second.
    void HaberListeGuncelleErtele();
    void HaberListeGuncelleSaatTimer();
    void HaberListeTemizle(); // no rows, no stories: a new script is coming
    void HaberListeGorunenBasliklariSec();
    int HaberListeKodBul(const QString& kod) const;
    void HaberListeTakipEt(const QString& engineHaber);

    void HaberListeCellDblClick(int sira);
    void HaberListeHabereGitClick();
    // Drag and drop: the row before which the story would go, from a grid position; the drop itself.
    bool HaberListeDragOver(const QPoint& konum); // false: no row there, not accepted
    void HaberListeDragDrop();
    void HaberListeDragEnd();
    int HaberListeDragSira() const { return FDragSira; }
    void HaberListeHaberGizle(int sira, bool gizli);
    THaberDuzenleEkran* HaberListeDuzenleClick(); // the dialog opened, or null
    void PopHaberPopup();
    void PopHaberGizleClick();
    void HaberListeSelChanged();
    void StoryAraBulClick();
    void StoryAraGizle();

    int SeciliSatir() const;
    void SatirSec(int sira); // selects and scrolls it into view
    int UstSatir() const;
    void UstSatirAyarla(int sira);
    int GorunenSatirSayisi() const;

    // What the delegate draws for a row: false when the row has no story.
    struct TCizim {
        QString Sira; // the page label or the row number
        bool SayfaEtiketi = false;
        QString Baslik;
        bool Gorunuyor = false;
        bool Gizli = false;
        bool EngineHaberi = false; // the engine reports this story in view
    };
    bool Cizim(int sira, TCizim& cizim) const;

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    // One row as its heading says.
    struct TSatir {
        QString Kod, Baslik, Sayfa;
        bool Gizli = false;
    };
    TSatir SatirOku(const TBelgeDugum& d) const;
    void SatirYaz(int sira, const TSatir& satir);
    static std::unique_ptr<TAkisHaber> HaberYap(const TSatir& satir);
    void TamGuncelle();
    bool ParcaliGuncelle();
    void BelgeDegisti(int konum, int silinen, int eklenen);
    void SurukleBaslat(int sira);
    void Kaydir(int px);
    bool Canli() const { return FBaglam.CanliGuncelle && FBaglam.CanliGuncelle(); }
    void BasliklariKoru();
    bool BaslikBul(const QString& kod, TBelgeDugum& dugum) const;
    void Boya();

    TBaglam FBaglam;
    TAkis FAkis;
    int FDragSira = -1;
    int FGuncellemeler = 0;
    quint32 FSonDegisimMs = 0;
    bool FDegisimVar = false;
    QPoint FBasilan; // where a drag could start, grid viewport co-ordinates
    int FBasilanSatir = -1;
    QPointer<QPropertyAnimation> FKaydirma;
    QPointer<THaberDuzenleEkran> FDuzenleEkran; // the story dialog while it is open
    // Where each story's heading was at the last rebuild, moving with the edits: of two headings with one id,
    // the one that carried it keeps it.
    std::vector<std::pair<QString, QTextCursor>> FBaslikYerleri;
    QHash<QString, int> FIdSayac; // the rows' ids in ASCII lower case, with how many rows carry each
    bool FBlokBasliklar = false;  // every heading is a block of its own (the rebuild may read a part)
    bool FSayfaGoster = false;    // the number column showed page labels at the last rebuild
    int FNesil = -1;              // the content the list was built from
    // What changed since the last rebuild: a span of the document, or everything.
    bool FKirli = false;
    bool FKirliTum = true;
    bool FAralikGeldi = false; // the document told the span of the edit now ending
    int FKirliBas = 0;
    int FKirliSon = 0;
    QAction* FGizle = nullptr; // the menu's Hide toggle
};
