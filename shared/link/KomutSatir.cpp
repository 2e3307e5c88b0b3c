/*
 * Writes and splits the command lines of the studio-to-engine protocol. Guvenli tells whether
 * three words will come back unchanged, Yaz joins them with blanks and CR LF as UTF-8, Bol cuts a
 * received line at its first two blanks, and SatirsizMetin turns line breaks in free text into
 * blanks so the text fits in the third word.
 */
#include "KomutSatir.h"

namespace {

bool SatirSonuVar(const QString& s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

} // namespace

bool TKomutSatir::Guvenli(const QString& komut, const QString& param, const QString& veri)
{
    return !komut.contains(QLatin1Char(' ')) && !param.contains(QLatin1Char(' ')) && !SatirSonuVar(komut) &&
           !SatirSonuVar(param) && !SatirSonuVar(veri);
}

QByteArray TKomutSatir::Yaz(const QString& komut, const QString& param, const QString& veri)
{
    QString metin;
    // Four extra units: two blanks and the CR LF pair.
    metin.reserve(komut.size() + param.size() + veri.size() + 4);
    metin += komut;
    metin += QLatin1Char(' ');
    metin += param;
    metin += QLatin1Char(' ');
    metin += veri;
    metin += QLatin1String("\r\n");
    return metin.toUtf8();
}

TKomutSatir TKomutSatir::Bol(const QString& satir)
{
    TKomutSatir s;
    // A line with no blank at all is taken whole as the command, with Param and Veri left empty.
    const qsizetype ilk = satir.indexOf(u' ');
    if (ilk < 0) {
        s.Komut = satir;
        return s;
    }
    s.Komut = satir.left(ilk);
    const qsizetype ikinci = satir.indexOf(u' ', ilk + 1);
    if (ikinci < 0) {
        s.Param = satir.mid(ilk + 1);
        return s;
    }
    // For "GIT BAS x y", ilk is 3 and ikinci 7, so Param is mid(4, 3) = "BAS" and Veri is "x y",
    // keeping its inner blank.
    s.Param = satir.mid(ilk + 1, ikinci - ilk - 1);
    s.Veri = satir.mid(ikinci + 1);
    return s;
}

QString TKomutSatir::SatirsizMetin(QString metin)
{
    metin.replace(QLatin1Char('\r'), QLatin1Char(' '));
    metin.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return metin;
}
