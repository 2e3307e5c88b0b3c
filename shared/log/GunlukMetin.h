#pragma once

#include <QString>

// Outside text made fit for one log line: control, format and line-separator characters become "?", and a text
// longer than sinir UTF-16 units is cut (never inside a surrogate pair) and ends with "...".
QString GunlukMetin(const QString& metin, qsizetype sinir = 80);
