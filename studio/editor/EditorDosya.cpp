/*
 * Opens, imports, saves, prints and exports the editor's script, and handles the editor's paste
 * and copy. Every open goes through AcmaDenetle, then IceAktarim turns the file into HTML by its
 * extension. PDF, DOCX, RTF and PPTX files are converted and cut into blocks on a worker thread,
 * which hands its result back through a call queued on FAlici; a generation number drops the
 * results of opens that were stopped or replaced. AcmaBitir loads a result only when it succeeded,
 * so a failed open keeps the editor's text. Menu actions first ask about unsaved changes through
 * EditorDosyaDegistiKontrol and KaydedipDevam, and their callbacks run later, from the dialog.
 */
#include "EditorDosya.h"

#include "EditorGorunum.h"

#include <platform/dialogs/IAcici.h>
#include <platform/dialogs/IDiyalog.h>
#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/document/BelgeAktarim.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/EditorStil.h>
#include <shared/document/HaberIslem.h>
#include <shared/document/HtmlYardimci.h>
#include <shared/document/StilModel.h>
#include <shared/forms/FormYardimci.h>
#include <shared/imports/DocxHtml.h>
#include <shared/imports/PptxBelge.h>
#include <shared/imports/RtfHtml.h>
#include <shared/imports/Studio.h>
#include <shared/lang/Dil.h>
#include <shared/log/ProYardimci.h>
#include <shared/prompter/ProYardimciPrompter.h>
#include <shared/settings/Ayar.h>
#include <shared/settings/IniDosya.h>
#include <shared/sys/WinYardimci.h>
#include <shared/text/GenelYardimci.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <cerrno>
#include <pthread.h>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The UTF-8 byte-order mark. It is written before every saved document and style file, and
// stripped when the last document is read back.
const QByteArray kBom("\xEF\xBB\xBF");
const QString kBetikUzanti = QStringLiteral("lumascrip");
const QString kKoruma = QStringLiteral("Studio Exception: ");

// Only a regular file is read, and never more than sinir bytes, whatever it says its size is (a link to a device
// says 0). Opened without waiting, so a FIFO at the path cannot hold the window. Throws THata; buyuk tells the
// caller that the limit was the reason.
QByteArray DosyaOku(const QString& yol, qint64 sinir = TEditorDosya::kEnBuyukBoyut, bool* buyuk = nullptr)
{
    if (buyuk)
        *buyuk = false;
    // O_CLOEXEC keeps the descriptor out of any child process the program starts.
    const int fd = ::open(QFile::encodeName(yol).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw THata(QStringLiteral("Cannot read %1: %2").arg(yol, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat bilgi {};
    // The type is checked on the opened descriptor rather than on the path, so the path cannot be
    // swapped between the check and the read.
    if (::fstat(fd, &bilgi) != 0 || !S_ISREG(bilgi.st_mode)) {
        ::close(fd);
        throw THata(QStringLiteral("%1 is not a regular file.").arg(yol));
    }
    QFile f;
    // Once this open succeeds, AutoCloseHandle makes f close the descriptor when f is destroyed.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw THata(QStringLiteral("Cannot read %1: %2").arg(yol, f.errorString()));
    }
    QByteArray veri;
    // One byte past the limit is asked for, so a file that holds more than its stated size shows
    // up. With sinir 10 and st_size 8, a read that returns 11 bytes throws below.
    if (bilgi.st_size <= sinir)
        veri = f.read(sinir + 1);
    // Throws when the stated size or the bytes actually read pass the limit; a stated size over
    // the limit is not read at all.
    if (bilgi.st_size > sinir || veri.size() > sinir) {
        if (buyuk)
            *buyuk = true;
        throw THata(QStringLiteral("%1 is larger than %2 bytes.").arg(yol).arg(sinir));
    }
    if (f.error() != QFileDevice::NoError)
        throw THata(QStringLiteral("Cannot read %1: %2").arg(yol, f.errorString()));
    return veri;
}

void DosyaYaz(const QString& yol, const QByteArray& veri)
{
    // QSaveFile writes to a temporary file, and commit replaces the target only when every byte
    // was written, so a failed save leaves the old file as it was.
    QSaveFile f(yol);
    if (!f.open(QIODevice::WriteOnly) || f.write(veri) != veri.size() || !f.commit())
        throw THata(QStringLiteral("Cannot write %1: %2").arg(yol, f.errorString()));
}

// The 8-bit code page of a file that is not UTF-8: Turkish for a Turkish or Azerbaijani user, else Western.
QLocale::Language TekBaytDil()
{
    // The code is upper-cased before the comparison, so "tr" and "Tr" count as Turkish too.
    const QString dil = AsciiBuyuk(Ayar.SistemDil);
    return dil == u"TR" || dil == u"AZ" ? QLocale::Turkish : QLocale::English;
}

// A declared charset in the page's head (as the HTML decoder looks for it).
bool KarakterSetiVar(const QByteArray& bayt)
{
    // Only the first 4096 bytes are searched, lower-cased. The two words need not be in the same
    // tag.
    const QByteArray bas = bayt.left(4096).toLower();
    return bas.contains("<meta") && bas.contains("charset");
}

// A page's bytes: a byte-order mark wins, then its declared charset, then UTF-8 when valid, else the code page.
QString HtmlCoz(const QByteArray& bayt)
{
    // encodingForData finds only a byte-order mark. With a mark, with no declared charset, or with
    // an unusable declared one, TIniDosya::Coz decodes the bytes.
    if (!QStringConverter::encodingForData(bayt) && KarakterSetiVar(bayt)) {
        QStringDecoder cozucu = QStringDecoder::decoderForHtml(bayt);
        if (cozucu.isValid())
            return cozucu.decode(bayt);
    }
    return TIniDosya::Coz(bayt, TekBaytDil());
}

// A text file's bytes: a byte-order mark wins, then UTF-8 when valid, else the code page.
QString MetinCoz(const QByteArray& bayt)
{
    return TIniDosya::Coz(bayt, TekBaytDil());
}

// Text meant as text: escaped, its line ends made one kind, and each a line break.
QString MetinHtml(const QString& metin)
{
    return SatirSonlariniBrYap(metin);
}

// A text document: the same, a paragraph per blank-line paragraph.
QString MetinBelgeHtml(const QString& metin)
{
    return MetinParagraflari(metin);
}

} // namespace

// FAlici is a plain object made on this thread. Open results from the worker are queued to it, and
// destroying it drops any that are still waiting.
TEditorDosya::TEditorDosya(TBaglam baglam) : FBaglam(std::move(baglam)), FAlici(std::make_unique<QObject>())
{
    FBaglam.Editor->OnYapistir = [this](const QMimeData* kaynak) { return Yapistir(kaynak); };
    FBaglam.Editor->OnKopyala = [this] { return Kopyala(); };
}

TEditorDosya::~TEditorDosya()
{
    // The worker is stopped and joined first, so it no longer touches FIptal or this object once
    // the editor hooks are cleared.
    AcmayiDurdur();
    FBaglam.Editor->OnYapistir = nullptr;
    FBaglam.Editor->OnKopyala = nullptr;
}

QStringList TEditorDosya::AcFiltreler()
{
    return {QStringLiteral("Lumascrip Script (*.lumascrip)"),
            QStringLiteral("Text (*.txt)"),
            QStringLiteral("HTML (*.htm *.html)"),
            QStringLiteral("MS Word (*.docx)"),
            QStringLiteral("MS Powerpoint (*.pptx)"),
            QStringLiteral("Rich Text (*.rtf)"),
            QStringLiteral("PDF (*.pdf)"),
            QStringLiteral("All files (*)")};
}

QStringList TEditorDosya::KaydetFiltreler()
{
    return {QStringLiteral("Lumascrip script (*.lumascrip)"), QStringLiteral("All files (*)")};
}

QStringList TEditorDosya::PdfFiltreler()
{
    return {QStringLiteral("PDF (*.pdf)"), QStringLiteral("All files (*)")};
}

QByteArray TEditorDosya::BelgeBaytlari(const QString& html)
{
    QString metin = html;
    // Wraps a fragment in html tags unless it already has one; the check ignores case.
    if (!metin.contains(QLatin1String("<html"), Qt::CaseInsensitive))
        metin = QStringLiteral("<html>") + metin + QStringLiteral("</html>");
    return kBom + metin.toUtf8();
}

bool TEditorDosya::Degisti() const
{
    return FBaglam.Editor->document()->isModified();
}

QString TEditorDosya::Baslik() const
{
    return kStudioBaslik;
}

void TEditorDosya::Mesaj(const QString& metin)
{
    FBaglam.Diyalog->Mesaj(FBaglam.Sahip, TDiyalogTur::Duz, Baslik(), metin, {});
}

void TEditorDosya::EditorDosyaDegistiKontrol(std::function<void(TCevap)> sonuc)
{
    // When nothing changed, the answer Yok is given at once, without a dialog.
    if (!Degisti()) {
        sonuc(TCevap::Yok);
        return;
    }
    TDiyalogSoru soru;
    soru.Tur = TDiyalogTur::Bilgi;
    soru.Dugmeler = TDiyalogDugme::EvetHayirIptal;
    soru.Baslik = Baslik();
    soru.Metin = TDil::Dil(QStringLiteral("StdMain_EditorSaveChanges"), QStringLiteral("Save changes?"));
    FBaglam.Diyalog->Sor(FBaglam.Sahip, soru, [sonuc = std::move(sonuc)](TDiyalogCevap cevap) {
        KorumaliCalistir(kKoruma, [&] {
            switch (cevap) {
            case TDiyalogCevap::Evet:
                sonuc(TCevap::Evet);
                return;
            case TDiyalogCevap::Hayir:
                sonuc(TCevap::Hayir);
                return;
            // Tamam is treated the same as a cancel.
            case TDiyalogCevap::Tamam:
            case TDiyalogCevap::Iptal:
                sonuc(TCevap::Iptal);
                return;
            }
        });
    });
}

void TEditorDosya::KaydedipDevam(TCevap cevap, std::function<void()> devam)
{
    // Every answer but Evet goes on at once without saving; the callers have already returned on
    // Iptal.
    if (cevap != TCevap::Evet) {
        devam();
        return;
    }
    // With Evet, the continuation runs only after a successful save. A failed or cancelled save
    // drops it.
    MenuDosyaKaydetClick([devam = std::move(devam)](bool kaydedildi) {
        if (kaydedildi)
            devam();
    });
}

QString TEditorDosya::IceAktar(const QString& dosya, bool& betik, bool& buyuk, const std::atomic<bool>* iptal)
{
    const QString uzanti = AsciiKucuk(QFileInfo(dosya).suffix());
    // The extension is compared lower-cased, so .LUMASCRIP counts as a script. Only a script later
    // becomes the editor's own file.
    betik = uzanti == kBetikUzanti;
    if (betik)
        return HtmlCoz(DosyaOku(dosya, kEnBuyukBoyut, &buyuk));
    if (uzanti == u"txt")
        return MetinBelgeHtml(MetinCoz(DosyaOku(dosya, kEnBuyukBoyut, &buyuk)));
    // RTF and DOCX are read by their converters straight from the path, not through DosyaOku's
    // size limit; AcmaDenetle checked the size beforehand.
    if (uzanti == u"rtf")
        return TProYardimci::EditorHtmlDuzelt(TRtfHtml::DosyaHtmlGetir(dosya));
    if (uzanti == u"docx")
        return TProYardimci::EditorHtmlDuzelt(TDocxHtml::DosyaHtmlGetir(dosya));
    if (uzanti == u"pptx") {
        TPptxBelge belge;
        if (!belge.DosyaYukle(dosya))
            throw THata(QStringLiteral("%1 is no presentation package.").arg(dosya), belge.Neden);
        return belge.MetinGetir();
    }
    if (uzanti == u"pdf") {
        // Checked here because the PDF reader is given the path, not bytes read here.
        if (!QFileInfo(dosya).isFile())
            throw THata(QStringLiteral("%1 does not exist.").arg(dosya));
        const QString metin = TStudio::DosyaPdfMetinGetir(dosya, iptal);
        // Empty text is taken to mean a scanned PDF, and a reason for the user goes with the
        // error.
        if (metin.isEmpty())
            throw THata(QStringLiteral("%1 has no text layer.").arg(dosya),
                        QStringLiteral("The PDF has no text layer; it may be a scanned document."));
        return MetinBelgeHtml(metin);
    }
    // .htm, .html and every other extension: a page, tidied.
    return TProYardimci::EditorHtmlDuzelt(HtmlCoz(DosyaOku(dosya, kEnBuyukBoyut, &buyuk)));
}

TEditorDosya::TIceAktarim TEditorDosya::IceAktarim(const QString& dosya, const std::atomic<bool>* iptal)
{
    TIceAktarim sonuc;
    // Every error becomes a field of the result, so nothing is thrown out of the worker thread;
    // Tamam stays false on any failure.
    try {
        sonuc.Html = IceAktar(dosya, sonuc.Betik, sonuc.Buyuk, iptal);
        sonuc.Tamam = true;
    } catch (const THata& h) {
        sonuc.Hata = h.Mesaj();
        sonuc.Neden = h.Neden();
    } catch (const std::exception& e) {
        sonuc.Hata = QString::fromLocal8Bit(e.what());
    }
    return sonuc;
}

bool TEditorDosya::AcmaDenetle(const QString& dosya)
{
    TProYardimci::GunlukYaz(QStringLiteral("Studio Open: ") + dosya);
    // A device, a FIFO or a folder (also behind a link) is no document: its size says nothing of what it holds.
    if (const QFileInfo bilgi(dosya); bilgi.exists() && !bilgi.isFile()) {
        TProYardimci::GunlukYaz(QStringLiteral("Studio Open: not a regular file: ") + dosya);
        Acilamadi(QStringLiteral("%1 is not a regular file.").arg(bilgi.fileName()));
        return false;
    }
    // Files over kEnBuyukBoyut are refused before any read. A file that grows after this check is
    // caught by the read's own limit.
    if (DosyaBoyutGetir(dosya) > kEnBuyukBoyut) {
        CokBuyuk();
        return false;
    }
    return true;
}

bool TEditorDosya::EditorDosyaAc(const QString& dosya)
{
    if (!AcmaDenetle(dosya))
        return false;
    // What an open costs is known only once it is done (a small package can inflate to megabytes, a short PDF
    // hold thousands of lines): the hour-glass is up for every one, so the window is seen busy, not frozen.
    ImlecAyarla(kImlecKumSaati);
    // The destructor puts the arrow back on every way out, a throw included.
    struct TImlecGeri {
        ~TImlecGeri() { ImlecAyarla(kImlecVarsayilan); }
    } imlecGeri;
    return AcmaBitir(dosya, IceAktarim(dosya, nullptr));
}

void TEditorDosya::EditorDosyaAcBaslat(const QString& dosya)
{
    // A running worker is told to stop and is joined before a new open starts.
    AcmayiDurdur(); // one open at a time: the later one is what the operator wants
    static const QStringList kDonusturulen = {QStringLiteral("pdf"), QStringLiteral("docx"), QStringLiteral("rtf"),
                                              QStringLiteral("pptx")};
    // The other formats are opened on the main thread, without a worker.
    if (!kDonusturulen.contains(AsciiKucuk(QFileInfo(dosya).suffix()))) {
        EditorDosyaAc(dosya);
        return;
    }
    if (!AcmaDenetle(dosya))
        return;
    ImlecAyarla(kImlecKumSaati);
    FIptal.store(false);
    // Each start gets a new generation. AcmaSonu drops any result whose generation is no longer
    // the current one.
    const quint64 nesil = ++FAcmaNesil;
    QObject* alici = FAlici.get();
    // The style model is captured by value when the open starts, so the worker uses the sheet as
    // it was at that moment.
    FAcici = std::thread([this, alici, nesil, dosya, model = FBaglam.Belge->Stil()] {
        pthread_setname_np(pthread_self(), "belge-ac");
        TIceAktarim sonuc = IceAktarim(dosya, &FIptal);
        // Parsed and cut into blocks here too, so the main thread only writes them.
        if (sonuc.Tamam && !FIptal.load()) {
            try {
                // When the open is stopped through FIptal or parsing throws, Hazir is left empty
                // and AcmaBitir loads from the Html instead.
                sonuc.Hazir = BelgeAktarim::Hazirla(sonuc.Html, model, &FIptal);
            } catch (const std::exception&) {
                sonuc.Hazir.reset(); // stopped, or loaded from the text as a plain open does
            }
        }
        // The receiver lives on the main thread; a call queued for it goes when it does.
        QMetaObject::invokeMethod(
            alici,
            [this, nesil, dosya, sonuc = std::move(sonuc)] {
                KorumaliCalistir(kKoruma, [&] { AcmaSonu(nesil, dosya, sonuc); });
            },
            Qt::QueuedConnection);
    });
}

void TEditorDosya::AcmaSonu(quint64 nesil, const QString& dosya, const TIceAktarim& sonuc)
{
    // A stopped open has already been joined by AcmayiDurdur and its generation moved on, so its
    // result is ignored here.
    if (nesil != FAcmaNesil || !FAcici.joinable())
        return; // stopped, or a later open took its place
    // Posting this call is the worker's last step, so the join waits at most for the thread to
    // finish.
    FAcici.join();
    ImlecAyarla(kImlecVarsayilan);
    AcmaBitir(dosya, sonuc);
}

void TEditorDosya::AcmayiDurdur()
{
    if (!FAcici.joinable())
        return;
    // The converters that were given &FIptal see the flag. Raising the generation makes any result
    // still queued be dropped.
    FIptal.store(true);
    ++FAcmaNesil;
    FAcici.join();
    ImlecAyarla(kImlecVarsayilan);
}

void TEditorDosya::CokBuyuk()
{
    // The translated text holds %d, which is replaced with 1024.
    Mesaj(TDil::Dil(QStringLiteral("StdMain_FileTooBig"), QStringLiteral("File too big!")) + QStringLiteral("\n\n") +
          TDil::Dil(QStringLiteral("StdMain_FileLessThan"), QStringLiteral("File size must be less than %d MB."))
              .replace(QLatin1String("%d"), QStringLiteral("1024")));
}

void TEditorDosya::Acilamadi(const QString& neden)
{
    Mesaj(TDil::Dil(QStringLiteral("StdMain_FileCannotOpen"), QStringLiteral("The file could not be opened!")) +
          (neden.isEmpty() ? QString() : QStringLiteral("\n\n") + neden));
}

bool TEditorDosya::AcmaBitir(const QString& dosya, const TIceAktarim& sonuc)
{
    // Read and converted before anything is cleared: a file that fails leaves the script in the editor.
    if (!sonuc.Tamam) {
        TProYardimci::GunlukYaz(QStringLiteral("Studio Open: ") + sonuc.Hata);
        if (sonuc.Buyuk)
            CokBuyuk();
        else
            Acilamadi(sonuc.Neden);
        return false;
    }
    const QString uzanti = AsciiKucuk(QFileInfo(dosya).suffix());
    // TXT and PDF are loaded as plain paragraphs, so the inline style cleanup is skipped for them.
    const bool duzMetin = uzanti == u"txt" || uzanti == u"pdf";
    // The context is cleared only after a successful read.
    DoBaglamTemizle(false);
    FBaglam.Editor->YerlesimsizYukle([&] {
        // A draft made for another sheet than the editor's now does not fit; the text is loaded then.
        if (!sonuc.Hazir || !EditorIcerik::EditorHazirAyarla(*FBaglam.Belge, *sonuc.Hazir))
            EditorIcerik::EditorHtmlAyarla(*FBaglam.Belge, sonuc.Html);
        // Plain text brings no inline styles, and reading a long one back whole to look for them takes seconds.
        if (!duzMetin)
            HaberIslem::SatirIciStilTemizle(*FBaglam.Belge);
    });
    // Only a script becomes the editor's file. An import is marked modified, so closing it asks to
    // save.
    FDosya = sonuc.Betik ? dosya : QString();
    FBaglam.Editor->document()->setModified(!sonuc.Betik);
    DoYuklendi();
    DoDosyaDegisti();
    return true;
}

void TEditorDosya::EditorDosyaAc_Harici(const QString& dosya)
{
    DoOneGetir();
    EditorDosyaDegistiKontrol([this, dosya](TCevap cevap) {
        // The file is checked again once the answer comes, since it may be gone by then.
        if (cevap == TCevap::Iptal || !QFileInfo(dosya).isFile())
            return;
        KaydedipDevam(cevap, [this, dosya] { EditorDosyaAcBaslat(dosya); });
    });
}

void TEditorDosya::DosyaBirak()
{
    if (FDosya.isEmpty())
        return;
    FDosya.clear();
    DoDosyaDegisti();
}

void TEditorDosya::EditorDosyaYeni()
{
    DoTakipBirak();
    DoBaglamTemizle(true);
    EditorIcerik::EditorHtmlAyarla(*FBaglam.Belge, QString());
    FDosya.clear();
    FBaglam.Editor->document()->setModified(false);
    DoDosyaDegisti();
}

void TEditorDosya::MenuDosyaAcClick()
{
    EditorDosyaDegistiKontrol([this](TCevap cevap) {
        if (cevap == TCevap::Iptal)
            return;
        // The dialog starts in the current file's folder, or in the home folder when there is no
        // file.
        const QString yol = FDosya.isEmpty() ? QDir::homePath() : QFileInfo(FDosya).absolutePath();
        FBaglam.Diyalog->DosyaAcSor(FBaglam.Sahip,
                                    TDil::Dil(QStringLiteral("StdMain_FileOpen"), QStringLiteral("Open")), yol,
                                    AcFiltreler(), kBetikUzanti, [this, cevap](const QString& dosya) {
                                        KorumaliCalistir(kKoruma, [&] {
                                            if (dosya.isEmpty())
                                                return;
                                            DoTakipBirak();
                                            KaydedipDevam(cevap, [this, dosya] { EditorDosyaAcBaslat(dosya); });
                                        });
                                    });
    });
}

void TEditorDosya::MenuDosyaYeniClick()
{
    EditorDosyaDegistiKontrol([this](TCevap cevap) {
        if (cevap == TCevap::Iptal)
            return;
        KaydedipDevam(cevap, [this] { EditorDosyaYeni(); });
    });
}

void TEditorDosya::MenuDosyaKaydetClick(std::function<void(bool)> sonuc)
{
    // Saves in place when there is a file name and its folder still exists; otherwise it falls
    // back to Save as.
    if (!FDosya.isEmpty() && QFileInfo(FDosya).absoluteDir().exists()) {
        bool kaydedildi = false;
        try {
            BelgeYaz(FDosya);
            kaydedildi = true;
        } catch (const THata& h) {
            Mesaj(h.Mesaj());
        }
        if (sonuc)
            sonuc(kaydedildi);
        return;
    }
    MenuDosyaYeniAdlaKaydetClick(std::move(sonuc));
}

void TEditorDosya::MenuDosyaYeniAdlaKaydetClick(std::function<void(bool)> sonuc)
{
    const QString yol = FDosya.isEmpty() ? QDir::homePath() : FDosya;
    FBaglam.Diyalog->DosyaKaydetSor(
        FBaglam.Sahip, TDil::Dil(QStringLiteral("StdMain_FileSaveAs"), QStringLiteral("Save as")), yol,
        KaydetFiltreler(), kBetikUzanti, [this, sonuc = std::move(sonuc)](const QString& dosya) {
            bool kaydedildi = false;
            KorumaliCalistir(kKoruma, [&] {
                if (dosya.isEmpty())
                    return;
                static const QStringList kYalnizAlinan = {QStringLiteral("doc"), QStringLiteral("docx"),
                                                          QStringLiteral("ppt"), QStringLiteral("pptx"),
                                                          QStringLiteral("rtf"), QStringLiteral("pdf")};
                // These import-only extensions are refused, since the save writes HTML whatever
                // the file is called.
                if (kYalnizAlinan.contains(AsciiKucuk(QFileInfo(dosya).suffix()))) {
                    Mesaj(QStringLiteral("Invalid file extension!"));
                    return;
                }
                try {
                    BelgeYaz(dosya);
                } catch (const THata& h) {
                    Mesaj(h.Mesaj());
                    return;
                }
                FDosya = dosya;
                kaydedildi = true;
                DoDosyaDegisti();
            });
            // sonuc is told false on a cancel, a refused extension or an error, and true only
            // after the write.
            if (sonuc)
                sonuc(kaydedildi);
        });
}

void TEditorDosya::BelgeYaz(const QString& yol)
{
    DosyaYaz(yol, BelgeBaytlari(EditorIcerik::EditorHtmlGetir(*FBaglam.Belge)));
    // Marked unmodified only after the write succeeds; a throw leaves the document modified.
    FBaglam.Editor->document()->setModified(false);
}

void TEditorDosya::BelgeYazdir(QPagedPaintDevice& cihaz)
{
    // Printed and exported without the studio's sheet: the page's own HTML, font sizes left out.
    const QString html = HtmlYardimci::HtmlFontBoyutTemizle(EditorIcerik::EditorHtmlGetir(*FBaglam.Belge));
    QTextDocument belge;
    // Loaded with a default style model, so the studio's sheet does not apply to the print.
    BelgeAktarim::Yukle(&belge, html, TStilModel());
    belge.print(&cihaz);
}

void TEditorDosya::PdfYaz(const QString& dosya)
{
    QPdfWriter yazici(dosya);
    yazici.setCreator(kStudioBaslik);
    yazici.setTitle(QFileInfo(dosya).completeBaseName());
    BelgeYazdir(yazici);
}

void TEditorDosya::MenuDosyaYazdirClick()
{
    // Each print request replaces FYazici. The callback prints only if its printer is still the
    // current one, so a dialog answered after a later request does nothing.
    FYazici = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter* yazici = FYazici.get();
    const auto yazdir = [this, yazici](bool tamam) {
        KorumaliCalistir(kKoruma, [&] {
            if (tamam && FYazici.get() == yazici)
                BelgeYazdir(*yazici);
        });
    };
    // When the context supplies YaziciSor, it does the asking; otherwise a Qt print dialog is
    // shown and deleted on close.
    if (FBaglam.YaziciSor) {
        FBaglam.YaziciSor(*yazici, yazdir);
        return;
    }
    auto* pencere = new QPrintDialog(yazici, FBaglam.Sahip);
    pencere->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(pencere, &QDialog::finished, pencere, [yazdir](int sonuc) { yazdir(sonuc == QDialog::Accepted); });
    pencere->open();
}

void TEditorDosya::PopMenuPrintPdfClick()
{
    const QString yol = FDosya.isEmpty() ? QDir::homePath() : QFileInfo(FDosya).absolutePath();
    FBaglam.Diyalog->DosyaKaydetSor(FBaglam.Sahip,
                                    TDil::Dil(QStringLiteral("StdMain_ExportPdf"), QStringLiteral("Export to PDF")),
                                    yol, PdfFiltreler(), QStringLiteral("pdf"), [this](const QString& dosya) {
                                        KorumaliCalistir(kKoruma, [&] {
                                            if (dosya.isEmpty())
                                                return;
                                            // The export's folder is then shown, through the
                                            // supplied opener when there is one.
                                            PdfYaz(dosya);
                                            if (FBaglam.Acici)
                                                DosyaKonumAc(*FBaglam.Acici, dosya);
                                            else
                                                DosyaKonumAc(dosya);
                                        });
                                    });
}

void TEditorDosya::PopMenuYapistirTemizClick()
{
    // The setting holds for one paste only: EditorPrepareClipboardText sets it back to Normal
    // afterwards.
    AyarDurum.YapistirBicim = TYapistirBicim::Temiz;
    FBaglam.Editor->paste();
}

QString TEditorDosya::EditorPrepareClipboardText(const QString& clipboardHtml)
{
    QString html;
    // A clean paste keeps only the plain text: it is escaped, its line ends are made CR LF, and
    // each becomes a <br>.
    if (AyarDurum.YapistirBicim == TYapistirBicim::Temiz) {
        QString metin = HtmlKarakterKodla(HtmlYardimci::HtmlDuzMetinGetir(clipboardHtml));
        html = SatirSonlariniDuzelt(metin).replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    } else {
        html = TProYardimci::EditorHtmlDuzelt(clipboardHtml);
    }
    AyarDurum.YapistirBicim = TYapistirBicim::Normal;
    return html;
}

bool TEditorDosya::Yapistir(const QMimeData* kaynak)
{
    // Every path returns true, including those that paste nothing.
    if (!kaynak)
        return true;
    QString html;
    if (kaynak->hasHtml())
        html = kaynak->html();
    else if (kaynak->hasText())
        html = MetinHtml(kaynak->text());
    else
        return true;
    html = EditorPrepareClipboardText(html);
    if (html.isEmpty())
        return true;
    // The HTML reader puts a fragment that starts with text into a paragraph of its own; inside a body it stays
    // inline and joins the paragraph at the caret.
    if (!html.contains(QLatin1String("<body"), Qt::CaseInsensitive))
        html = QStringLiteral("<body>") + html + QStringLiteral("</body>");
    EditorIcerik::EditorHtmlEkle(*FBaglam.Belge, html);
    return true;
}

QMimeData* TEditorDosya::Kopyala() const
{
    const QTextCursor secim = FBaglam.Editor->textCursor();
    // Without a selection there is nothing to copy, and nullptr is returned.
    if (!secim.hasSelection())
        return nullptr;
    // The selection as the script layer writes it, so ids, custom elements and the look survive a paste.
    QTextDocument parca;
    QTextCursor c(&parca);
    // The selection is copied into a document of its own so it is written out whole, apart from
    // the editor.
    c.insertFragment(secim.selection());
    auto* veri = new QMimeData;
    veri->setHtml(BelgeAktarim::HtmlGetir(&parca, FBaglam.Belge->Stil()));
    veri->setText(BelgeAktarim::DuzMetin(&parca));
    return veri;
}

void TEditorDosya::SonBelgeYaz(const QString& stilMetni)
{
    // The folder is made when it is missing; if it still does not exist, nothing is written.
    const QString dizin = QFileInfo(Ayar.SonBelgeYazi).absolutePath();
    if (!QDir(dizin).exists())
        QDir().mkpath(dizin);
    if (!QDir(dizin).exists())
        return;
    // If this write throws, the style file below is not touched.
    DosyaYaz(Ayar.SonBelgeYazi, BelgeBaytlari(EditorIcerik::EditorHtmlGetir(*FBaglam.Belge)));
    // One line per entry of the style list, each ended by CR LF.
    QString stil = SatirSonlariniDuzelt(stilMetni);
    if (!stil.isEmpty() && !stil.endsWith(QLatin1String("\r\n")))
        stil += QLatin1String("\r\n");
    DosyaYaz(Ayar.SonBelgeStil, kBom + stil.toUtf8());
}

bool TEditorDosya::SonBelgeOku()
{
    // Returns false, loading nothing, when a last-document file is set and exists.
    if (!Ayar.SonBelgeDosya.isEmpty() && QFileInfo(Ayar.SonBelgeDosya).isFile())
        return false;
    if (!QFileInfo(Ayar.SonBelgeYazi).isFile() || !QFileInfo(Ayar.SonBelgeStil).isFile())
        return false;
    QByteArray bayt = DosyaOku(Ayar.SonBelgeYazi);
    // The mark is stripped and the bytes are read as UTF-8, which is how SonBelgeYaz writes them.
    if (bayt.startsWith(kBom))
        bayt.remove(0, kBom.size());
    // The sheet is built again from the settings and the tool bands; the saved one is not read back into them.
    FBaglam.Editor->YerlesimsizYukle([&] { EditorIcerik::EditorHtmlAyarla(*FBaglam.Belge, QString::fromUtf8(bayt)); });
    // The restored text is tied to no file, so a save asks for a name.
    FDosya.clear();
    return true;
}

void TEditorDosya::DoBaglamTemizle(bool yeni)
{
    // Each Do method raises its event only when a handler is set.
    if (OnBaglamTemizle)
        OnBaglamTemizle(yeni);
}

void TEditorDosya::DoYuklendi()
{
    if (OnYuklendi)
        OnYuklendi();
}

void TEditorDosya::DoDosyaDegisti()
{
    if (OnDosyaDegisti)
        OnDosyaDegisti();
}

void TEditorDosya::DoTakipBirak()
{
    if (OnTakipBirak)
        OnTakipBirak();
}

void TEditorDosya::DoOneGetir()
{
    if (OnOneGetir)
        OnOneGetir();
}
