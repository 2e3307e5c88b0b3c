#pragma once

#include <shared/imports/ArsivSinir.h>
#include <shared/imports/BicimliMetin.h>

#include <QList>
#include <QString>

// Turns a word-processor package into script HTML from its main document part (and its styles for headings),
// keeping paragraphs, line breaks, headings, alignment, bold, italic, underline, colour and size.
class TDocxHtml {
public:
    TDocxHtml() = delete;

    // Throw THata for a missing file, a file that is no package, a package without a readable main part,
    // or one over the caps.
    static QList<TBicimliParagraf> Cozumle(const QString& dosya, const TArsivSinir& sinir = {});
    static QString DosyaHtmlGetir(const QString& dosya, const TArsivSinir& sinir = {});
};
