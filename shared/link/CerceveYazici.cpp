/*
 * Builds one frame as UTF-8: the start tag with komut and param put in unchanged, then the
 * payload, the end tag, and CR LF.
 */
#include "CerceveYazici.h"

QByteArray TCerceveYazici::Yaz(const QString& komut, const QString& param, const QString& veri)
{
    QString cerceve;
    // The fixed text of the envelope comes to 43 characters, so the extra 48 covers it.
    cerceve.reserve(veri.size() + komut.size() + param.size() + 48);
    cerceve += QStringLiteral("<lumascrip komut=\"");
    cerceve += komut;
    cerceve += QStringLiteral("\" param=\"");
    cerceve += param;
    cerceve += QStringLiteral("\">");
    cerceve += veri;
    cerceve += QStringLiteral("</lumascrip>\r\n");
    return cerceve.toUtf8();
}
