#pragma once

#include <shared/document/BelgeAktarim.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class IAcici;
class IBelgeEditor;
class IDiyalog;
class QMimeData;
class QPagedPaintDevice;
class QPrinter;
class TEditorGorunum;
class QWidget;

// The script files around the editor: the script format, opening by extension through the imports, new, save and
// save as, the unsaved-changes question, the last-script pair, the two paste formats, printing and PDF export.
// Every question goes through the dialogs interface; the window's own steps hang on the events.
class TEditorDosya final {
public:
    // The answer of the unsaved-changes question; Yok when nothing was modified (callers go on as for No).
    enum class TCevap { Yok = 0, Evet = 6, Hayir = 7, Iptal = 2 };
    static constexpr qint64 kEnBuyukBoyut = 1073741824; // 1024 MiB may be opened, one byte more not

    struct TBaglam {
        TEditorGorunum* Editor = nullptr; // required: its paste and copy go through this class
        IBelgeEditor* Belge = nullptr;    // required: the script layer on Editor
        IDiyalog* Diyalog = nullptr;      // required
        QWidget* Sahip = nullptr;         // the boxes' owner
        IAcici* Acici = nullptr;          // null: the desktop shows the exported file
        // The print dialog on a printer; sonuc(true) prints. Null: the system's print dialog, window-modal.
        std::function<void(QPrinter& yazici, std::function<void(bool tamam)> sonuc)> YaziciSor{};
    };

    explicit TEditorDosya(TBaglam baglam);
    ~TEditorDosya();

    // The extensions a file handed over from outside may have, and the file dialogs' filters.
    static QStringList AcFiltreler();
    static QStringList KaydetFiltreler();
    static QStringList PdfFiltreler();
    // The script file format: the page's HTML after the UTF-8 byte-order mark, inside one html element.
    static QByteArray BelgeBaytlari(const QString& html);

    QString Dosya() const { return FDosya; } // the current file; empty for a new, imported or received script
    // The editor now holds text received from elsewhere (a rundown): the next save asks for a name, so it cannot
    // write over the file that was open before.
    void DosyaBirak();
    bool Degisti() const;

    void EditorDosyaDegistiKontrol(std::function<void(TCevap)> sonuc);
    // Opens or imports by extension; false when the file is too big or could not be read or converted, and
    // then the editor is as it was and the message has been shown.
    bool EditorDosyaAc(const QString& dosya);
    // The same for the operator's opens: a document that needs converting (PDF, word-processor, presentation) is
    // converted on a worker while the window goes on under the hour-glass, and then loaded as above.
    void EditorDosyaAcBaslat(const QString& dosya);
    bool Aciliyor() const { return FAcici.joinable(); } // a conversion is under way
    // Stops a conversion under way; the editor keeps what it holds. The close calls it first.
    void AcmayiDurdur();
    void EditorDosyaAc_Harici(const QString& dosya);
    void EditorDosyaYeni();
    void MenuDosyaAcClick();
    void MenuDosyaYeniClick();
    // sonuc (may be empty) tells whether the script was written.
    void MenuDosyaKaydetClick(std::function<void(bool kaydedildi)> sonuc = {});
    void MenuDosyaYeniAdlaKaydetClick(std::function<void(bool kaydedildi)> sonuc = {});
    void MenuDosyaYazdirClick();
    void PopMenuPrintPdfClick();
    void PopMenuYapistirTemizClick();
    // The HTML a paste inserts, from the clipboard's HTML, in the paste format of the moment (then Normal again).
    QString EditorPrepareClipboardText(const QString& clipboardHtml);
    bool Yapistir(const QMimeData* kaynak); // the editor's paste
    QMimeData* Kopyala() const;             // the selection as HTML and text

    // The page as printed and exported: font sizes left to the printer's default look.
    void BelgeYazdir(QPagedPaintDevice& cihaz);
    void PdfYaz(const QString& dosya);

    // The last-script pair: written at close, read at start (when the last file names no existing file).
    void SonBelgeYaz(const QString& stilMetni);
    bool SonBelgeOku();

    // The window's steps around a change of content.
    std::function<void(bool yeni)> OnBaglamTemizle; // what the editor holds changes: a file, or a new script
    std::function<void()> OnYuklendi;               // content loaded: style sheet, story list, caption
    std::function<void()> OnDosyaDegisti;           // the current file changed: caption
    std::function<void()> OnTakipBirak;             // stop following the engine
    std::function<void()> OnOneGetir;               // a file handed over brings the window forward

private:
    void DoBaglamTemizle(bool yeni);
    void DoYuklendi();
    void DoDosyaDegisti();
    void DoTakipBirak();
    void DoOneGetir();

    // The file as editor HTML; throws THata (buyuk: the file holds more than the limit). Any thread: no widget and
    // no log; iptal stops a PDF between pages.
    static QString IceAktar(const QString& dosya, bool& betik, bool& buyuk, const std::atomic<bool>* iptal = nullptr);
    struct TIceAktarim {
        QString Html, Hata, Neden;
        bool Tamam = false, Betik = false, Buyuk = false;
        std::shared_ptr<const BelgeAktarim::THazir> Hazir; // made on the worker; null: loaded from Html
    };
    static TIceAktarim IceAktarim(const QString& dosya, const std::atomic<bool>* iptal);
    bool AcmaDenetle(const QString& dosya); // the checks before anything is read; false: refused and said
    bool AcmaBitir(const QString& dosya, const TIceAktarim& sonuc); // the message, or the new content
    void AcmaSonu(quint64 nesil, const QString& dosya, const TIceAktarim& sonuc);
    void BelgeYaz(const QString& yol);
    void Mesaj(const QString& metin);
    void CokBuyuk();
    void Acilamadi(const QString& neden);
    QString Baslik() const;
    // Yes first saves; a save that does not happen keeps the script and goes no further.
    void KaydedipDevam(TCevap cevap, std::function<void()> devam);

    TBaglam FBaglam;
    QString FDosya;
    std::thread FAcici;              // the conversion under way ("belge-ac")
    std::atomic<bool> FIptal{false}; // tells it to stop
    quint64 FAcmaNesil = 0;          // the open whose end is awaited; a stopped one's end is dropped
    std::unique_ptr<QObject> FAlici; // takes the conversion's end on the main thread; gone with this object
    std::unique_ptr<QPrinter> FYazici;
};
