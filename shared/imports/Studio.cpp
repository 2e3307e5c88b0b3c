/*
 * Reads the text of every page of a PDF file through the poppler library and turns plain text into
 * editor HTML. DosyaPdfMetinGetir loads the document, refuses a damaged or protected one, and
 * walks the pages in order, checking the cancel flag before each page. It cleans each page's text,
 * brings its line ends to CR LF through SatirSonlariniDuzelt, and appends a blank line after every
 * non-empty page. MetinParagraflari splits on exactly those blank lines, so each page becomes its
 * own paragraphs. The once-flag that silences the library's diagnostics is shared process-wide.
 */
#include <shared/imports/Studio.h>

#include <shared/core/Hata.h>
#include <shared/imports/AcmaNeden.h>
#include <shared/text/GenelYardimci.h>

#include <QFile>
#include <QFileInfo>

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

// The library writes its complaints to stderr by default; a damaged file is reported through THata instead.
void PopplerSessiz(const std::string&, void*) {}

// The library's string goes through UTF-8 into QString, so characters outside the Basic
// Multilingual Plane survive.
QString UMetin(const poppler::ustring& metin)
{
    const poppler::byte_array utf8 = metin.to_utf8();
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

} // namespace

QString TStudio::DosyaPdfMetinGetir(const QString& dosya, const std::atomic<bool>* iptal)
{
    QString sonuc;
    if (!QFileInfo(dosya).isFile())
        return sonuc;
    static std::once_flag birKez;
    // call_once installs the silent handler a single time for the whole process, even when several
    // threads import at once.
    std::call_once(birKez, [] { poppler::set_debug_error_function(PopplerSessiz, nullptr); });

    // encodeName gives the path in the local file-system encoding the library's narrow-string
    // loader needs.
    std::unique_ptr<poppler::document> belge(poppler::document::load_from_file(QFile::encodeName(dosya).toStdString()));
    if (!belge)
        throw THata(
            QStringLiteral("Pdf[%1]: the file is damaged or not a PDF document.").arg(QFileInfo(dosya).fileName()),
            AcmaNeden::Bozuk(QStringLiteral(".pdf")));
    if (belge->is_locked())
        throw THata(QStringLiteral("Pdf[%1]: the document is protected.").arg(QFileInfo(dosya).fileName()),
                    AcmaNeden::Korumali());

    const int sayfaSayisi = belge->pages();
    for (int i = 0; i < sayfaSayisi; ++i) {
        // The flag is read only between pages, so a page already being read is finished first.
        if (iptal && iptal->load(std::memory_order_relaxed))
            throw THata(QStringLiteral("Pdf[%1]: stopped.").arg(QFileInfo(dosya).fileName()));
        std::unique_ptr<poppler::page> sayfa(belge->create_page(i));
        // A page that cannot be created is skipped rather than failing the whole import.
        if (!sayfa)
            continue;
        QString metin = UMetin(sayfa->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout));
        metin.remove(QChar(0xFFFE));
        // The library wraps right-to-left runs in embedding marks; they are no part of the text.
        metin.removeIf([](QChar c) { return c.unicode() >= 0x202A && c.unicode() <= 0x202E; });
        // The library closes every page with line ends and a form feed; the page separator below is ours.
        metin.remove(QLatin1Char('\f'));
        metin = SatirSonlariniDuzelt(KirpSag(metin));
        // A page with no text adds nothing, so blank pages leave no extra blank lines behind.
        if (!metin.isEmpty())
            sonuc += metin + QStringLiteral("\r\n\r\n");
    }
    return sonuc;
}

QString SatirSonlariniDuzelt(const QString& metin)
{
    QString sonuc;
    // The sixteenth of extra room is for the CR put before each lone LF; 160 characters reserve
    // 170.
    sonuc.reserve(metin.size() + metin.size() / 16);
    for (qsizetype i = 0; i < metin.size(); ++i) {
        const QChar c = metin.at(i);
        // A CR LF pair is taken as one line end by stepping over its LF: "a\r\nb" stays "a\r\nb",
        // while "a\rb" becomes "a\r\nb".
        if (c == QLatin1Char('\r')) {
            if (i + 1 < metin.size() && metin.at(i + 1) == QLatin1Char('\n'))
                ++i;
            sonuc += QStringLiteral("\r\n");
        } else if (c == QLatin1Char('\n')) {
            sonuc += QStringLiteral("\r\n");
        } else {
            sonuc += c;
        }
    }
    return sonuc;
}

QString SatirSonlariniBrYap(const QString& metin)
{
    // Escaped before the breaks go in, so the text's own "<" and "&" stay text.
    return SatirSonlariniDuzelt(metin).toHtmlEscaped().replace(QStringLiteral("\r\n"), QStringLiteral("<br>\r\n"));
}

QString MetinParagraflari(const QString& metin)
{
    // Normalising first lets a single split on two CR LF pairs find blank lines written in any of
    // the three line-end forms.
    const QString duz = SatirSonlariniDuzelt(metin);
    QString sonuc;
    sonuc.reserve(duz.size() + duz.size() / 8);
    for (const QString& paragraf : duz.split(QStringLiteral("\r\n\r\n"))) {
        if (paragraf.isEmpty())
            continue;
        const QStringList satirlar = paragraf.split(QStringLiteral("\r\n"));
        // Long paragraphs are cut into groups of kParagrafEnCokSatir lines; 250 lines give
        // paragraphs of 100, 100 and 50.
        for (qsizetype i = 0; i < satirlar.size(); i += kParagrafEnCokSatir) {
            sonuc += QStringLiteral("<p>");
            const qsizetype son = std::min(satirlar.size(), i + kParagrafEnCokSatir);
            for (qsizetype j = i; j < son; ++j) {
                if (j > i)
                    sonuc += QStringLiteral("<br>\r\n");
                sonuc += satirlar[j].toHtmlEscaped();
            }
            sonuc += QStringLiteral("</p>\r\n");
        }
    }
    return sonuc;
}
