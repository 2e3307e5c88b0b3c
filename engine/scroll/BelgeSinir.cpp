/*
 * Checks a script against TBelgeSinir's bounds in one scan of its characters and returns the first
 * bound broken as a short reason. Start tags are read name first, then attributes, each of which
 * is counted. End tags unwind a stack of open element names held as views into the script, so the
 * text must stay unchanged during the call. Comments, declarations and the contents of script and
 * style are skipped, and void, self-closed and implicitly closed elements never deepen the stack.
 */
#include "BelgeSinir.h"

#include <QStringView>

#include <vector>

namespace {

bool Bosluk(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool AdKarakteri(QChar c)
{
    // A name ends at whitespace or at any of > / = <.
    return !Bosluk(c) && c != u'>' && c != u'/' && c != u'=' && c != u'<';
}

bool Birinde(QStringView ad, std::initializer_list<const char16_t*> liste)
{
    for (const char16_t* s : liste)
        if (ad.compare(QStringView(s), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool Bos(QStringView ad)
{
    // These elements take no end tag; pushed onto the stack, they would never leave it.
    return Birinde(ad, {u"area", u"base", u"br", u"col", u"embed", u"hr", u"img", u"input", u"link", u"meta", u"param",
                        u"source", u"track", u"wbr", u"promptercursor"});
}

// Elements the HTML parser closes by itself when the next one of their kind (or a block, for p) opens: counted
// as open, a script of unclosed paragraphs would look deep.
bool KendiniKapatir(QStringView acik, QStringView yeni)
{
    if (acik.compare(yeni, Qt::CaseInsensitive) == 0)
        return Birinde(acik, {u"p", u"li", u"dt", u"dd", u"tr", u"td", u"th", u"option"});
    return acik.compare(u"p", Qt::CaseInsensitive) == 0 &&
           Birinde(yeni, {u"p", u"div", u"h1", u"h2", u"h3", u"h4", u"h5", u"h6", u"ul", u"ol", u"table", u"pre",
                          u"blockquote", u"hr"});
}

} // namespace

QString TBelgeSinir::Asim(const QString& html)
{
    if (html.size() > kEnFazlaKarakter)
        return QStringLiteral("%1 characters, more than %2").arg(html.size()).arg(kEnFazlaKarakter);
    const QChar* const bas = html.constData();
    const qsizetype n = html.size();
    std::vector<QStringView> acik;
    qsizetype i = 0;
    while (i < n) {
        if (bas[i] != u'<') {
            ++i;
            continue;
        }
        ++i;
        if (i >= n)
            break;
        if (bas[i] == u'!' || bas[i] == u'?') {
            const bool yorum = html.mid(i, 3) == QLatin1String("!--");
            // Comments run to "-->", and other "<!" and "<?" constructs run to the next ">"; if
            // one is unterminated, the scan ends.
            const qsizetype son = yorum ? html.indexOf(QLatin1String("-->"), i + 3) : html.indexOf(u'>', i);
            i = son < 0 ? n : son + (yorum ? 3 : 1);
            continue;
        }
        const bool kapanis = bas[i] == u'/';
        if (kapanis)
            ++i;
        const qsizetype adBas = i;
        while (i < n && AdKarakteri(bas[i]))
            ++i;
        const QStringView ad(bas + adBas, i - adBas);
        // For "< 3" the name is empty; i has already passed the "<", so the scan goes on.
        if (ad.isEmpty())
            continue; // a "<" of text
        if (kapanis) {
            // Drops the newest matching open element and everything opened after it: with div, b,
            // i open, "</b>" leaves only div. An unmatched end tag changes nothing.
            for (auto k = acik.rbegin(); k != acik.rend(); ++k) {
                if (k->compare(ad, Qt::CaseInsensitive) == 0) {
                    acik.erase(std::next(k).base(), acik.end());
                    break;
                }
            }
            const qsizetype son = html.indexOf(u'>', i);
            i = son < 0 ? n : son + 1;
            continue;
        }
        int oznitelik = 0;
        bool kendindenKapali = false;
        while (i < n) {
            while (i < n && Bosluk(bas[i]))
                ++i;
            if (i >= n)
                break;
            if (bas[i] == u'>') {
                ++i;
                break;
            }
            if (bas[i] == u'/') {
                ++i;
                // A slash counts as self-closing only right before ">".
                kendindenKapali = i < n && bas[i] == u'>';
                continue;
            }
            const qsizetype oBas = i;
            while (i < n && AdKarakteri(bas[i]))
                ++i;
            // Stepping past the character keeps the loop moving.
            if (i == oBas)
                ++i; // a stray "=" or "<"
            if (++oznitelik > kEnFazlaOznitelik)
                return QStringLiteral("an element (%1) with more than %2 attributes")
                    .arg(ad.left(32).toString())
                    .arg(kEnFazlaOznitelik);
            while (i < n && Bosluk(bas[i]))
                ++i;
            if (i < n && bas[i] == u'=') {
                ++i;
                while (i < n && Bosluk(bas[i]))
                    ++i;
                // A quoted value runs to its matching quote, so a ">" inside it does not end the
                // tag.
                if (i < n && (bas[i] == u'"' || bas[i] == u'\'')) {
                    const qsizetype son = html.indexOf(bas[i], i + 1);
                    i = son < 0 ? n : son + 1;
                } else {
                    while (i < n && !Bosluk(bas[i]) && bas[i] != u'>')
                        ++i;
                }
            }
        }
        // Their content is text up to their own end tag.
        if (Birinde(ad, {u"script", u"style"})) {
            const qsizetype son = html.indexOf(QStringLiteral("</") + ad.toString(), i, Qt::CaseInsensitive);
            // Stopping at "</" lets the next turn read the end tag.
            i = son < 0 ? n : son;
            continue;
        }
        if (kendindenKapali || Bos(ad))
            continue;
        // With div and p open, a new p replaces the old one, so the depth stays at two.
        if (!acik.empty() && KendiniKapatir(acik.back(), ad))
            acik.pop_back();
        acik.push_back(ad);
        // The 129th element open at once is refused.
        if (int(acik.size()) > kEnFazlaDerinlik)
            return QStringLiteral("elements nested more than %1 deep").arg(kEnFazlaDerinlik);
    }
    return {};
}

QString TBelgeSinir::StilAsim(const QString& stil)
{
    // Only the length is checked.
    if (stil.size() > kEnFazlaStilKarakter)
        return QStringLiteral("a style sheet of %1 characters, more than %2")
            .arg(stil.size())
            .arg(kEnFazlaStilKarakter);
    return {};
}
