#pragma once

#include <shared/imports/BicimliMetin.h>

#include <QByteArray>
#include <QList>
#include <QString>

// Turns a rich-text document into script HTML, keeping paragraphs, line breaks, headings, alignment,
// bold, italic, underline, colour and size, the lists' marks, and footnotes at the end of each story.
// Pictures, objects, headers and footers are left out.
class TRtfHtml {
public:
    TRtfHtml() = delete;

    static constexpr int EnDerinGrup = 4096;

    // Throw THata, with the reason in the operator's words, when the data is no rich-text document, nests deeper
    // than EnDerinGrup or gives more than the caps.
    static QList<TBicimliParagraf> Cozumle(const QByteArray& rtf, const TCiktiSinir& cikti = {});
    static QString HtmlGetir(const QByteArray& rtf, const TCiktiSinir& cikti = {});
    // Also throws THata when the file cannot be read.
    static QString DosyaHtmlGetir(const QString& dosya, const TCiktiSinir& cikti = {});
};
