#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <ostream>

// Writes a ZIP archive whose directory lists the entries in the given order.
void ZipYaz(const QString& yol, const QList<QPair<QString, QByteArray>>& girdiler);

// A PDF with one text per page, lines separated by LF; an empty text leaves the page blank.
void PdfYaz(const QString& yol, const QStringList& sayfalar);

// The body of an import's HTML page, without the page frame.
QString HtmlGovde(const QString& html);

// Readable failure messages for texts.
inline void PrintTo(const QString& metin, std::ostream* os)
{
    QString gorunur = metin;
    gorunur.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    gorunur.replace(QLatin1Char('\f'), QLatin1String("\\f"));
    *os << '"' << gorunur.toStdString() << '"';
}
