#pragma once

#include <QObject>
#include <QString>
#include <QTextCursor>

#include <functional>
#include <optional>

class IBelgeEditor;
class IDiyalog;
class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QTextCharFormat;
class QSlider;
class QToolButton;
class QWidget;
class TEditorGorunum;
class TRenkSecici;

// The editor's work in the main window: the style sheet it builds and applies, the tool bands that follow the
// caret and format the text and the page, the editor's events and keys, zoom, the heading and clear-format
// buttons, document information and the auto-update banner. It finds its controls in the window by their names.
class TEditorYonetim final : public QObject {
    Q_OBJECT

public:
    static constexpr int kEnKucukFontBoyut = 10;
    static constexpr int kEnBuyukFontBoyut = 300;

    struct TBaglam {
        IBelgeEditor* Belge = nullptr; // required: the script layer on the window's editor
        IDiyalog* Diyalog = nullptr;   // required
    };

    TEditorYonetim(QWidget& pencere, TBaglam baglam);

    // The sheet for the editor or for the engine, from the settings and the tool bands.
    QString EditorStilOlustur(bool engine) const;
    void EditorStilAyarla();
    void EditorStilDurumGuncelle();
    // The right-to-left switch after the settings changed: shown only where allowed, and off (the sheet sent
    // again) where not.
    void RtlAyarUygula();
    // The settings' new look: the sheet, the style state and the story list.
    void AyarStilUygula();
    static void RenkSeciciAyarla(TRenkSecici& secici, quint32 renk);
    void OtoGuncelPanelGoster(bool goster);
    bool OtoGuncelPanelGorunur() const;
    void EkranBaslikYaz(const QString& dosya);

    // Zoom: the bar's value (10 .. 100, step 5) is the editor's content scale.
    void EditorOlcekChange();
    void OlcekAdim(int yon);                 // one step up (+1) or down (-1), kept inside the bar
    static int BaslangicOlcek(int genislik); // the value at show time for an editor that wide

    void MenuDigerBicimBaslikClick();
    void MenuDigerBicimTemizleClick();
    void BelgeBilgiGoster();
    static QString BelgeBilgiMetni(const QString& metin);
    // Clears the selection's character formatting (every text with an empty selection), keeping the script's
    // own elements, ids, page numbers and the cursor; renkYalniz: only the text colour.
    void BicimTemizle(bool renkYalniz);

    // The window's steps the editor's work asks for.
    std::function<void()> OnHaberListeGuncelle;       // a change: the story list is rebuilt after its delay
    std::function<void()> OnGorunenBasliklar;         // the view moved: the stories in view are marked
    std::function<void()> OnTakipBirak;               // a click into the editor stops following the engine
    std::function<void()> OnImleceGit;                // the jump-to-cursor key
    std::function<void(const QString&)> OnDosyaBirak; // a file dropped on the editor, its extension accepted
    std::function<void(bool zeminDe)> OnStilGonder;   // a page look changed; zeminDe: the background colour
    std::function<void()> OnRtlDegisti;               // the pointer lines depend on right-to-left
    std::function<void()> OnAkisKaynakTemizle;        // hiding the banner clears the rundown source

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    template <typename T> T* Kontrol(const char* ad) const;
    void Bagla();
    void Degisti();
    void ImlecDegisti();
    bool TusIsle(QKeyEvent* e);
    void BicimUygula(const QTextCharFormat& bicim);
    void GirintiArtir(); // one step on each element block of the selection, as one undo step
    void FontBoyutUygula();
    bool FontListeTus(int tus); // the picker's moving keys; true when taken
    void SayfaRengi(bool yazi, std::optional<quint32> renk);
    void Calistir(const std::function<void()>& govde) const;

    void DoHaberListeGuncelle();
    void DoGorunenBasliklar();
    void DoTakipBirak();
    void DoImleceGit();
    void DoDosyaBirak(const QString& dosya);
    void DoStilGonder(bool zeminDe);
    void DoRtlDegisti();
    void DoAkisKaynakTemizle();

    QWidget& FPencere;
    TBaglam FBaglam;
    bool FStilGuncelleniyor = false;
    int FSonImlec = -1;
    int FSonCapa = -1;

    TEditorGorunum* FEditor = nullptr;
    QComboBox* FFontListe = nullptr;
    QComboBox* FFontBoyut = nullptr;
    QComboBox* FAralik = nullptr;
    QAction* FKalin = nullptr;
    QAction* FItalik = nullptr;
    QAction* FAltCizgi = nullptr;
    QToolButton* FHizala = nullptr;
    TRenkSecici* FRenkYazi = nullptr;
    TRenkSecici* FRenkFirca = nullptr;
    TRenkSecici* FSayfaYazi = nullptr;
    TRenkSecici* FSayfaZemin = nullptr;
    QToolButton* FBuyukHarf = nullptr;
    QToolButton* FMarjin = nullptr;
    QToolButton* FRtl = nullptr;
    QSlider* FOlcek = nullptr;
    QLabel* FOlcekYuzde = nullptr;
    QWidget* FOtoGuncel = nullptr;
};
