#pragma once

#include <QByteArray>
#include <QString>

// The engine's frame envelope, written as TCerceveKesici cuts it:
// <lumascrip komut="K" param="P">payload</lumascrip> and CR LF, in UTF-8.
struct TCerceveYazici {
    static QByteArray Yaz(const QString& komut, const QString& param, const QString& veri);
};
