#pragma once

#include <shared/imports/BicimliMetin.h>

#include <QByteArray>
#include <QList>
#include <QString>

// Turns a rich-text document into script HTML, keeping paragraphs, line breaks, headings, alignment,
// bold, italic, underline, colour and size. Pictures, objects, headers and footers are left out.
class TRtfHtml {
public:
    TRtfHtml() = delete;

    static constexpr int EnDerinGrup = 4096;

    // Throw THata when the data is no rich-text document or nests deeper than EnDerinGrup.
    static QList<TBicimliParagraf> Cozumle(const QByteArray& rtf);
    static QString HtmlGetir(const QByteArray& rtf);
    // Also throws THata when the file cannot be read.
    static QString DosyaHtmlGetir(const QString& dosya);
};
