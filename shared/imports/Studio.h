#pragma once

#include <QString>

// The studio's PDF import: the text of every page in reading order.
class TStudio {
public:
    TStudio() = delete;

    // Page texts, each followed by two CR LF pairs (empty pages leave nothing); line ends come out as CR LF.
    // Empty when the file does not exist. Throws THata when the file is damaged or protected.
    static QString DosyaPdfMetinGetir(const QString& dosya);
};

// CR LF, lone CR and lone LF all become CR LF.
QString SatirSonlariniDuzelt(const QString& metin);
// Plain text for the editor: HTML-escaped, then every line end becomes "<br>" CR LF.
QString SatirSonlariniBrYap(const QString& metin);
