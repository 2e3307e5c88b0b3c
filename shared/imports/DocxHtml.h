#pragma once

#include <shared/imports/ArsivSinir.h>
#include <shared/imports/BicimliMetin.h>

#include <QList>
#include <QString>

// Turns a word-processor package into script HTML from its main document part (with its styles for headings,
// its lists' numbers and bullets, and its footnotes at the end of each story), keeping paragraphs, line breaks,
// headings, alignment, direction, bold, italic, underline, colour and size.
class TDocxHtml {
public:
    TDocxHtml() = delete;

    // Throw THata, with the reason in the operator's words, for a missing file, a file that is no package, a
    // package without a readable main part, or one over the caps.
    static QList<TBicimliParagraf> Cozumle(const QString& dosya, const TArsivSinir& sinir = {},
                                           const TCiktiSinir& cikti = {});
    static QString DosyaHtmlGetir(const QString& dosya, const TArsivSinir& sinir = {}, const TCiktiSinir& cikti = {});
};
