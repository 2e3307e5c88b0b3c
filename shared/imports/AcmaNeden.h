#pragma once

#include <QString>

// Why an import refused a file, in the operator's words: the reason that follows "The file could not be opened!".
namespace AcmaNeden {

QString Korumali();                              // a password or encryption keeps the text out
QString KorumaliVeyaEski(const QString& uzanti); // a compound file where a package should be: encrypted, or old
QString Bozuk(const QString& uzanti);            // damaged, cut short, or not that kind of file (".docx")
QString CokBuyukMb(qint64 mb);                   // a part unpacks to more than mb MB
QString CokBuyukParca(qint64 adet);              // more parts than the archive cap
QString CokParagraf(qint64 adet);                // more paragraphs than a script takes
QString CokKarakter(qint64 adet);                // more characters than a script takes
QString CokDerin(int duzey);                     // nested deeper than duzey levels

} // namespace AcmaNeden
