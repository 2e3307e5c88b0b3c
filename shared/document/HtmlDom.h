#pragma once

#include <QByteArray>
#include <QString>

#include <libxml/tree.h>

#include <memory>

// Thin libxml2 layer of the script document: tolerant HTML and strict XML reading, names and escaping.
namespace HtmlDom {

struct TDocSil {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using TDoc = std::unique_ptr<xmlDoc, TDocSil>;

// Tolerant HTML reading of a decoded text: no network, no entity or DTD loading, the text's own
// charset declaration ignored (it is already decoded). Never fails for any text.
TDoc HtmlOku(const QString& html);
// Bytes as a file holds them: a byte-order mark wins, then the page's declared charset, else UTF-8.
TDoc HtmlBaytOku(const QByteArray& bayt);
// Well-formed XML only; throws THata with the parser's message otherwise.
TDoc XmlOku(const QString& xml);

QString Ad(const xmlNode* d);     // lower-cased element name, empty for non-elements
QString HamAd(const xmlNode* d);  // the name as stored
QString Icerik(const xmlNode* d); // text content of a text node
// Attributes are matched by name ASCII case-insensitively.
QString Oznitelik(const xmlNode* d, const char* ad, bool* var = nullptr); // empty and *var false when absent
bool OzniteliVar(const xmlNode* d, const char* ad);
void OznitelikAyarla(xmlNode* d, const char* ad, const QString& deger); // replaces the value or adds it
void OznitelikSil(xmlNode* d, const char* ad);
QStringList Oznitelikler(const xmlNode* d);          // name, value, name, value, ... in source order
xmlNode* IlkCocukEleman(xmlNode* d, const char* ad); // first child element of that (lower-cased) name

// Canonical spelling of an element name on output (the HTML reader lower-cases everything).
QString KanonikAd(const QString& kucukAd);
bool BosEleman(const QString& kucukAd); // void elements of HTML
// A name that XML accepts at its start: a leading character that is no letter or "_" gets "_".
QString XmlAdi(const QString& ad);

// Deeper element nesting than this is flattened to its text by the readers of the tree.
constexpr int kEnDerin = 512;

enum class TKip { Html, Xml };
// Attribute value between double quotes. Html: &, <, " escaped; Xml: " becomes ' (kept for the
// story operations) and &, < escaped. Control characters are escaped (TAB, LF, CR) or dropped.
QString OznitelikKodla(const QString& deger, TKip kip);
QString MetinKodla(const QString& metin); // &, <, > escaped; control characters other than TAB dropped

// Serialises a node and its subtree.
void DugumYaz(const xmlNode* d, TKip kip, QString& cikti);
QString DugumMetni(const xmlNode* d, TKip kip);

} // namespace HtmlDom
