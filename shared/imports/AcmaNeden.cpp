/*
 * Builds the reasons an import gives the operator when it refuses a file. Each function passes a
 * fixed key and English text to TDil::Dil, and QString::arg then puts a file kind, size or count
 * into %1. The functions share no state and can be called in any order.
 */
#include <shared/imports/AcmaNeden.h>

#include <shared/lang/Dil.h>

namespace AcmaNeden {

QString Korumali()
{
    return TDil::Dil(QStringLiteral("StdMain_FileProtected"),
                     QStringLiteral("The file is protected by a password. Save an unprotected copy and open that."));
}

// uzanti is inserted as given, so callers pass the extension with its dot, as in ".docx", and the
// text reads "an unprotected .docx copy".
QString KorumaliVeyaEski(const QString& uzanti)
{
    return TDil::Dil(QStringLiteral("StdMain_FileProtectedOrOld"),
                     QStringLiteral("The file is protected by a password or saved in the older binary format. Save "
                                    "an unprotected %1 copy and open that."))
        .arg(uzanti);
}

QString Bozuk(const QString& uzanti)
{
    return TDil::Dil(QStringLiteral("StdMain_FileDamaged"),
                     QStringLiteral("The file is damaged or cut short, or it is not a %1 file."))
        .arg(uzanti);
}

QString CokBuyukMb(qint64 mb)
{
    return TDil::Dil(QStringLiteral("StdMain_FileUnpacksTooLarge"),
                     QStringLiteral("The file is too large: it unpacks to more than %1 MB."))
        .arg(mb);
}

QString CokBuyukParca(qint64 adet)
{
    return TDil::Dil(QStringLiteral("StdMain_FileTooManyParts"),
                     QStringLiteral("The file is too large: it holds more than %1 parts."))
        .arg(adet);
}

// The number quoted is the cap that was passed in, not the file's own count: TCiktiSayac passes
// ParagrafEnFazla here and KarakterEnFazla to CokKarakter.
QString CokParagraf(qint64 adet)
{
    return TDil::Dil(QStringLiteral("StdMain_FileTooManyParagraphs"),
                     QStringLiteral("The document is too large for a script: it has more than %1 paragraphs."))
        .arg(adet);
}

QString CokKarakter(qint64 adet)
{
    return TDil::Dil(QStringLiteral("StdMain_FileTooManyCharacters"),
                     QStringLiteral("The document is too large for a script: it has more than %1 characters."))
        .arg(adet);
}

QString CokDerin(int duzey)
{
    return TDil::Dil(QStringLiteral("StdMain_FileNestedTooDeep"),
                     QStringLiteral("The document is nested too deep: it has more than %1 levels."))
        .arg(duzey);
}

} // namespace AcmaNeden
