/*
 * Packs string lists and element chains into single texts for format properties, reads them back,
 * and looks up, sets and removes attributes in flat name/value lists. ListeKodla and ListeCoz are
 * the only encoding, and the chain and attribute-list functions go through them, so any stored
 * text is either empty or starts with L. A chain is flattened as uid, tag, attribute count, then
 * the attributes, and read back group by group.
 */
#include "BelgeBicim.h"

#include <shared/text/GenelYardimci.h>

namespace {

// The separator between items; inside an item it is written as backslash s, so splitting on it
// never cuts an item.
constexpr QChar kAyirac = QChar(0x1F);

// Items joined by U+001F; a backslash and U+001F inside an item are escaped. "L" marks a list.
QString ListeKodla(const QStringList& liste)
{
    // An empty list is stored as the empty text, while a list with one empty item is stored as
    // just L; the marker keeps those two apart.
    if (liste.isEmpty())
        return {};
    QString s = QStringLiteral("L");
    for (qsizetype i = 0; i < liste.size(); ++i) {
        if (i > 0)
            s += kAyirac;
        for (const QChar c : liste[i]) {
            if (c == u'\\')
                s += QLatin1String("\\\\");
            else if (c == kAyirac)
                s += QLatin1String("\\s");
            else
                s += c;
        }
    }
    return s;
}

// Reverses ListeKodla: any text not starting with L gives an empty list. A backslash at the very
// end has nothing to escape and is kept as it is.
QStringList ListeCoz(const QString& s)
{
    QStringList liste;
    if (!s.startsWith(u'L'))
        return liste;
    QString parca;
    for (qsizetype i = 1; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == kAyirac) {
            liste << parca;
            parca.clear();
        } else if (c == u'\\' && i + 1 < s.size()) {
            // Backslash s gives the separator, and a backslash before any other character gives
            // that character, so two backslashes give one.
            parca += s[++i] == u's' ? kAyirac : s[i];
        } else {
            parca += c;
        }
    }
    liste << parca;
    return liste;
}

} // namespace

namespace BelgeBicim {

// Reads groups of uid, tag, count and that many attributes; e.g. items 5, div, 2, id, a give one
// element with uid 5, tag div and id=a. It stops when fewer than three items are left, and mid
// clips a count that runs past the end.
TZincir ZincirOku(const QVariant& v)
{
    TZincir z;
    const QStringList l = ListeCoz(v.toString());
    for (qsizetype i = 0; i + 2 < l.size();) {
        TElemanKaydi k;
        k.Uid = l[i].toInt();
        k.Etiket = l[i + 1];
        const qsizetype n = l[i + 2].toInt();
        k.Oznitelik = l.mid(i + 3, n);
        i += 3 + n;
        z.push_back(std::move(k));
    }
    return z;
}

QVariant ZincirVariant(const TZincir& z)
{
    QStringList l;
    for (const TElemanKaydi& e : z)
        l << QString::number(e.Uid) << e.Etiket << QString::number(e.Oznitelik.size()) << e.Oznitelik;
    return ListeKodla(l);
}

QStringList OznitelikOku(const QVariant& v)
{
    return ListeCoz(v.toString());
}

QVariant OznitelikVariant(const QStringList& oz)
{
    return ListeKodla(oz);
}

// Names sit at even indexes with their values after them; a trailing name with no value is never
// matched.
QString OznitelikDeger(const QStringList& oz, const QString& ad, bool* var)
{
    for (int i = 0; i + 1 < oz.size(); i += 2) {
        if (AsciiEsit(oz[i], ad)) {
            if (var)
                *var = true;
            return oz[i + 1];
        }
    }
    if (var)
        *var = false;
    return {};
}

void OznitelikYaz(QStringList& oz, const QString& ad, const QString& deger)
{
    for (int i = 0; i + 1 < oz.size(); i += 2) {
        if (AsciiEsit(oz[i], ad)) {
            oz[i + 1] = deger;
            return;
        }
    }
    oz << ad << deger;
}

bool OznitelikKaldir(QStringList& oz, const QString& ad)
{
    for (int i = 0; i + 1 < oz.size(); i += 2) {
        if (AsciiEsit(oz[i], ad)) {
            oz.remove(i, 2);
            return true;
        }
    }
    return false;
}

} // namespace BelgeBicim
