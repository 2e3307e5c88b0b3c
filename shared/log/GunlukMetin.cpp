/*
 * Makes outside text fit in one log line. The text is cut to the limit without splitting a
 * surrogate pair, and each character that Gorunur rejects becomes "?". A cut text ends with "...".
 */
#include "GunlukMetin.h"

#include <algorithm>

namespace {

// Characters that break a log line or change how the rest of it reads (bidi overrides are format characters).
bool Gorunur(char32_t kod)
{
    switch (QChar::category(kod)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return true;
    }
}

} // namespace

QString GunlukMetin(const QString& metin, qsizetype sinir)
{
    qsizetype uzunluk = std::clamp<qsizetype>(sinir, 0, metin.size());
    // Cutting between a high and a low surrogate would keep half a pair. With sinir 5 and a pair
    // at units 4 and 5, only the first 4 units are kept.
    if (uzunluk > 0 && uzunluk < metin.size() && metin.at(uzunluk - 1).isHighSurrogate() &&
        metin.at(uzunluk).isLowSurrogate())
        --uzunluk;
    QString sonuc;
    sonuc.reserve(uzunluk + 3);
    for (qsizetype i = 0; i < uzunluk; ++i) {
        const QChar c = metin.at(i);
        // A whole pair is judged by its code point and, when rejected, becomes a single "?". A
        // lone surrogate reaches the check below and is rejected as Other_Surrogate.
        if (c.isHighSurrogate() && i + 1 < uzunluk && metin.at(i + 1).isLowSurrogate()) {
            const QChar d = metin.at(i + 1);
            if (Gorunur(QChar::surrogateToUcs4(c, d))) {
                sonuc += c;
                sonuc += d;
            } else {
                sonuc += QChar(u'?');
            }
            ++i;
            continue;
        }
        sonuc += Gorunur(c.unicode()) ? c : QChar(u'?');
    }
    if (uzunluk < metin.size())
        sonuc += QLatin1String("...");
    return sonuc;
}
