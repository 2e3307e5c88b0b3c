#pragma once

#include <QString>

#include <atomic>

// The studio's PDF import: the text of every page in reading order.
class TStudio {
public:
    TStudio() = delete;

    // Page texts, each followed by two CR LF pairs (empty pages leave nothing); line ends come out as CR LF.
    // Empty when the file does not exist, and when no page has text (a scan without a text layer). Throws THata
    // when the file is damaged or protected; iptal (may be null) stops it between pages with THata.
    static QString DosyaPdfMetinGetir(const QString& dosya, const std::atomic<bool>* iptal = nullptr);
};

// CR LF, lone CR and lone LF all become CR LF.
QString SatirSonlariniDuzelt(const QString& metin);
// Plain text for the editor: HTML-escaped, then every line end becomes "<br>" CR LF.
QString SatirSonlariniBrYap(const QString& metin);
// A plain-text document for the editor: a paragraph per blank-line paragraph (so per page of a PDF), its lines
// joined by line breaks. The layout takes a paragraph whole at every change of it, so one of more than
// kParagrafEnCokSatir lines goes on in the next.
constexpr int kParagrafEnCokSatir = 100;
QString MetinParagraflari(const QString& metin);
