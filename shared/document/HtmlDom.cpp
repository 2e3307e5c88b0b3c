/*
 * Wraps libxml2 for the script document: it reads text or raw bytes into a tree as tolerant HTML
 * or strict XML, reads and changes element names and attributes, and writes a subtree back as HTML
 * or XML text. Every reader first runs the one-time setup, so the parser is initialised and
 * external entities resolve to nothing. Readers return an owning TDoc. The HTML readers fall back
 * to an empty html/body document instead of failing, while the XML reader throws THata.
 * Serialisation walks the tree recursively with a depth counter and, past kEnDerin, writes only
 * the text of the deeper subtree.
 */
#include "HtmlDom.h"

#include <shared/core/Hata.h>
#include <shared/text/GenelYardimci.h>

#include <QHash>
#include <QSet>

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <mutex>

namespace HtmlDom {

namespace {

// Registered as libxml2's external entity loader; returning no input makes every request for an
// outside entity or DTD fail instead of being loaded.
xmlParserInputPtr DisVarlikReddet(const char*, const char*, xmlParserCtxtPtr)
{
    return nullptr; // scripts never pull anything from outside
}

void Hazirla()
{
    // std::call_once runs initialisation and loader registration exactly once, even when several
    // threads read at the same moment; every reader calls Hazirla before parsing.
    static std::once_flag birKez;
    std::call_once(birKez, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(DisVarlikReddet);
    });
}

// Huge: no 256-level or 10 MB text cap that would silently cut a long script; our readers cap the depth.
constexpr int kHtmlSecenek = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | XML_PARSE_HUGE;

// Returned for empty input or when the HTML reader gives back no document, so callers of the HTML
// readers always get a tree with a root element.
TDoc BosBelge()
{
    static const char bos[] = "<html><body></body></html>";
    // sizeof counts the terminating NUL, hence the minus one.
    return TDoc(htmlReadMemory(bos, int(sizeof(bos) - 1), nullptr, "UTF-8", kHtmlSecenek | HTML_PARSE_IGNORE_ENC));
}

QString Qs(const xmlChar* s)
{
    // A null libxml string maps to a null QString, so fromUtf8 is never handed a null pointer.
    return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
}

bool HamMetinEleman(const QString& ad)
{
    // Text under these elements is written unescaped in HTML output, because entity escaping would
    // alter the script or style source.
    return ad == u"script" || ad == u"style";
}

} // namespace

TDoc HtmlOku(const QString& html)
{
    Hazirla();
    const QByteArray bayt = html.toUtf8();
    // An empty byte array is never handed to the parser; the empty html/body document is returned
    // instead.
    if (bayt.isEmpty())
        return BosBelge();
    // The text was converted to UTF-8 just above, so the encoding is forced, and
    // HTML_PARSE_IGNORE_ENC stops a meta charset inside the content from overriding it.
    TDoc d(htmlReadMemory(bayt.constData(), int(bayt.size()), nullptr, "UTF-8", kHtmlSecenek | HTML_PARSE_IGNORE_ENC));
    return d ? std::move(d) : BosBelge();
}

TDoc HtmlBaytOku(const QByteArray& bayt)
{
    Hazirla();
    // A UTF-8 byte-order mark is stripped, and the rest is decoded as UTF-8 text.
    if (bayt.startsWith("\xEF\xBB\xBF"))
        return HtmlOku(QString::fromUtf8(bayt.mid(3)));
    if (bayt.startsWith("\xFF\xFE") || bayt.startsWith("\xFE\xFF")) {
        const bool kucukSonlu = bayt.startsWith("\xFF\xFE");
        QString metin;
        // UTF-16 with a mark: the byte pairs after the two mark bytes are assembled into code
        // units by hand, low byte first for FF FE and high byte first for FE FF. A trailing odd
        // byte is dropped by the i + 1 bound. For example, FF FE 41 00 gives the single unit
        // 0x0041.
        for (qsizetype i = 2; i + 1 < bayt.size(); i += 2) {
            const auto a = quint8(bayt[i]), b = quint8(bayt[i + 1]);
            metin.append(QChar(kucukSonlu ? ushort(a | (b << 8)) : ushort((a << 8) | b)));
        }
        return HtmlOku(metin);
    }
    if (bayt.isEmpty())
        return BosBelge();
    // No mark: libxml2 follows a <meta charset> and otherwise reads UTF-8.
    TDoc d(htmlReadMemory(bayt.constData(), int(bayt.size()), nullptr, nullptr, kHtmlSecenek));
    return d ? std::move(d) : BosBelge();
}

TDoc XmlOku(const QString& xml)
{
    Hazirla();
    const QByteArray bayt = xml.toUtf8();
    // A parser context of its own is used so that the last error can be read from it after a
    // failed parse.
    xmlParserCtxtPtr ctx = xmlNewParserCtxt();
    if (!ctx)
        throw THata(QStringLiteral("XML parser could not be created."));
    TDoc d(xmlCtxtReadMemory(ctx, bayt.constData(), int(bayt.size()), nullptr, "UTF-8",
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE));
    QString hata;
    // A document without a root element counts as a failure too. The message is passed through
    // Kirp and, when an error record exists, gets its line number appended; when there is no
    // message, "not well-formed" is used.
    if (!d || !xmlDocGetRootElement(d.get())) {
        const xmlError* e = xmlCtxtGetLastError(ctx);
        hata = e && e->message ? Kirp(QString::fromUtf8(e->message)) : QStringLiteral("not well-formed");
        if (e)
            hata += QStringLiteral(" (line %1)").arg(e->line);
    }
    // The context is freed before the throw. The document is owned by d, so it is released as the
    // exception unwinds.
    xmlFreeParserCtxt(ctx);
    if (!hata.isEmpty())
        throw THata(QStringLiteral("XML error: ") + hata);
    return d;
}

QString HamAd(const xmlNode* d)
{
    if (!d || d->type != XML_ELEMENT_NODE)
        return {};
    QString ad = Qs(d->name);
    // A namespace prefix is kept in front, so an element p with prefix w comes back as "w:p".
    if (d->ns && d->ns->prefix)
        ad = Qs(d->ns->prefix) + u':' + ad;
    return ad;
}

QString Ad(const xmlNode* d)
{
    return AsciiKucuk(HamAd(d));
}

QString Icerik(const xmlNode* d)
{
    return d ? Qs(d->content) : QString();
}

QString Oznitelik(const xmlNode* d, const char* ad, bool* var)
{
    if (var)
        *var = false;
    if (!d || d->type != XML_ELEMENT_NODE)
        return {};
    for (const xmlAttr* a = d->properties; a; a = a->next) {
        // Matching is ASCII case-insensitive and the first match wins, so with duplicate names
        // only the first value is read.
        if (xmlStrcasecmp(a->name, reinterpret_cast<const xmlChar*>(ad)) == 0) {
            if (var)
                *var = true;
            // xmlNodeListGetString joins the attribute's child nodes into one string that the
            // caller owns, hence the xmlFree after copying it.
            xmlChar* v = xmlNodeListGetString(d->doc, a->children, 1);
            const QString s = Qs(v);
            xmlFree(v);
            return s;
        }
    }
    return {};
}

bool OzniteliVar(const xmlNode* d, const char* ad)
{
    bool var = false;
    Oznitelik(d, ad, &var);
    return var;
}

void OznitelikAyarla(xmlNode* d, const char* ad, const QString& deger)
{
    for (xmlAttr* a = d->properties; a; a = a->next) {
        // An existing attribute keeps its stored spelling (a->name), so setting "ID" on an element
        // that has "id" changes the value without adding a second attribute.
        if (xmlStrcasecmp(a->name, reinterpret_cast<const xmlChar*>(ad)) == 0) {
            xmlSetProp(d, a->name, reinterpret_cast<const xmlChar*>(deger.toUtf8().constData()));
            return;
        }
    }
    // Not found: the attribute is added under the name exactly as given.
    xmlSetProp(d, reinterpret_cast<const xmlChar*>(ad), reinterpret_cast<const xmlChar*>(deger.toUtf8().constData()));
}

void OznitelikSil(xmlNode* d, const char* ad)
{
    for (xmlAttr* a = d->properties; a; a = a->next) {
        // Only the first case-insensitive match is removed; a second attribute of the same name in
        // another case stays.
        if (xmlStrcasecmp(a->name, reinterpret_cast<const xmlChar*>(ad)) == 0) {
            xmlRemoveProp(a);
            return;
        }
    }
}

QStringList Oznitelikler(const xmlNode* d)
{
    QStringList liste;
    if (!d || d->type != XML_ELEMENT_NODE)
        return liste;
    for (const xmlAttr* a = d->properties; a; a = a->next) {
        QString ad = Qs(a->name);
        // Names keep their stored case and prefix here; DugumYaz decides how they are written.
        if (a->ns && a->ns->prefix)
            ad = Qs(a->ns->prefix) + u':' + ad;
        xmlChar* v = xmlNodeListGetString(d->doc, a->children, 1);
        liste << ad << Qs(v);
        xmlFree(v);
    }
    return liste;
}

xmlNode* IlkCocukEleman(xmlNode* d, const char* ad)
{
    // Only direct children are searched, against the lower-cased name, so ad has to be given in
    // lower case to match.
    for (xmlNode* c = d ? d->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && Ad(c) == QLatin1String(ad))
            return c;
    return nullptr;
}

QString KanonikAd(const QString& kucukAd)
{
    // The HTML reader lower-cases tag names, so these two elements are given back their camel-case
    // spelling on output; every other name passes through unchanged.
    static const QHash<QString, QString> tablo = {
        {QStringLiteral("storyitem"), QStringLiteral("storyItem")},
        {QStringLiteral("storypresenter"), QStringLiteral("storyPresenter")},
    };
    return tablo.value(kucukAd, kucukAd);
}

bool BosEleman(const QString& kucukAd)
{
    static const QSet<QString> bos = {"area", "base",  "br",     "col",   "embed", "hr",       "img",   "input", "link",
                                      "meta", "param", "source", "track", "wbr",   "basefont", "frame", "keygen"};
    return bos.contains(kucukAd);
}

QString XmlAdi(const QString& ad)
{
    if (ad.isEmpty())
        return QStringLiteral("_");
    const QChar c = ad.at(0);
    // Only the first character is checked: "1x" becomes "_1x", "" becomes "_", and "a1" stays as
    // it is.
    const bool harf = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    return harf ? ad : u'_' + ad;
}

QString OznitelikKodla(const QString& deger, TKip kip)
{
    QString s;
    s.reserve(deger.size() + 8);
    for (const QChar c : deger) {
        switch (c.unicode()) {
        case '&':
            s += QLatin1String("&amp;");
            break;
        case '<':
            s += QLatin1String("&lt;");
            break;
        case '"':
            // In XML mode a double quote becomes a single quote, which changes the value; in HTML
            // mode it is escaped as &quot;.
            s += kip == TKip::Xml ? QStringLiteral("'") : QStringLiteral("&quot;");
            break;
        // TAB, LF and CR go out as character references, so attribute-value normalisation in a
        // later reader does not turn them into spaces.
        case '\t':
            s += QLatin1String("&#9;");
            break;
        case '\n':
            s += QLatin1String("&#10;");
            break;
        case '\r':
            s += QLatin1String("&#13;");
            break;
        default:
            // Any other character below 0x20 is dropped.
            if (c.unicode() >= 0x20)
                s += c;
        }
    }
    return s;
}

QString MetinKodla(const QString& metin)
{
    QString s = HtmlKarakterKodla(metin);
    // After HtmlKarakterKodla, characters below 0x20 are removed, except TAB, LF and CR.
    s.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; });
    return s;
}

namespace {
// Declares the depth-counting worker so the public overload above can call it; being in the
// unnamed namespace, it is visible only in this file.
void DugumYaz(const xmlNode* d, TKip kip, QString& cikti, int derinlik);
}

void DugumYaz(const xmlNode* d, TKip kip, QString& cikti)
{
    DugumYaz(d, kip, cikti, 0);
}

namespace {
void DugumYaz(const xmlNode* d, TKip kip, QString& cikti, int derinlik)
{
    if (derinlik > kEnDerin) {
        // Pathologically deep input: only its text goes on.
        xmlChar* metin = xmlNodeGetContent(d);
        cikti += MetinKodla(Qs(metin));
        xmlFree(metin);
        return;
    }
    switch (d->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE: {
        const xmlNode* ust = d->parent;
        // Text directly under script or style is written raw in HTML mode; everywhere else, and
        // always in XML mode, it is escaped.
        if (kip == TKip::Html && ust && HamMetinEleman(Ad(ust)))
            cikti += Icerik(d);
        else
            cikti += MetinKodla(Icerik(d));
        return;
    }
    case XML_COMMENT_NODE:
        // Comments are kept only in HTML mode, where each "--" inside is split to "- -" so the
        // comment cannot end early. XML mode drops comments, and the default branch drops every
        // other non-element node.
        if (kip == TKip::Html)
            cikti += QLatin1String("<!--") + Icerik(d).replace(QLatin1String("--"), QLatin1String("- -")) +
                     QLatin1String("-->");
        return;
    case XML_ELEMENT_NODE:
        break;
    default:
        return;
    }
    // The lower-cased name decides the empty-element rules, while the written name is
    // canonicalised and, for XML, given a valid first character.
    const QString kucuk = Ad(d);
    QString ad = KanonikAd(kucuk);
    if (kip == TKip::Xml)
        ad = XmlAdi(ad);
    cikti += u'<' + ad;
    const QStringList oz = Oznitelikler(d);
    // oz holds name/value pairs, and the i + 1 bound skips a dangling name. HTML writes attribute
    // names lower-cased; XML writes them as stored, with XmlAdi applied.
    for (int i = 0; i + 1 < oz.size(); i += 2) {
        const QString oad = kip == TKip::Xml ? XmlAdi(oz[i]) : AsciiKucuk(oz[i]);
        cikti += u' ' + oad + QLatin1String("=\"") + OznitelikKodla(oz[i + 1], kip) + u'"';
    }
    if (!d->children) {
        // Childless elements: XML always self-closes, and promptercursor self-closes in HTML too.
        // HTML void elements such as br get only ">", and any other empty element gets an explicit
        // end tag, as in "<p></p>".
        if (kip == TKip::Xml || kucuk == u"promptercursor")
            cikti += QLatin1String("/>");
        else if (BosEleman(kucuk))
            cikti += u'>';
        else
            cikti += QLatin1String("></") + ad + u'>';
        return;
    }
    cikti += u'>';
    for (const xmlNode* c = d->children; c; c = c->next)
        DugumYaz(c, kip, cikti, derinlik + 1);
    cikti += QLatin1String("</") + ad + u'>';
}
} // namespace

QString DugumMetni(const xmlNode* d, TKip kip)
{
    // Serialises into a fresh string, starting at depth 0.
    QString s;
    DugumYaz(d, kip, s);
    return s;
}

} // namespace HtmlDom
