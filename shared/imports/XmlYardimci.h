#pragma once

#include <QByteArray>
#include <QString>

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// Parses untrusted XML with libxml2 and queries it by XPath: no network, no entity loading, no DTD.

struct TXmlBelgeSil {
    void operator()(xmlDoc* belge) const { xmlFreeDoc(belge); }
};
using TXmlBelge = std::unique_ptr<xmlDoc, TXmlBelgeSil>;

// Once per process, from the main thread first: initialises the parser and installs an entity loader
// that refuses every external resource (it also protects every other libxml2 user in the process).
void XmlGuvenliBaslat();

// Why a part was refused: not well-formed (also a document type declaration or over XmlEnFazlaBayt), or elements
// nested deeper than the parser goes (XmlEnDerin).
enum class TXmlSonuc { Tamam, Bozuk, CokDerin };
inline constexpr int XmlEnDerin = 256;

// A well-formed document, or null: malformed text, a document type declaration (package parts never
// carry one; refusing it keeps entity tricks out) or more than XmlEnFazlaBayt bytes. Text is read as UTF-8.
inline constexpr qint64 XmlEnFazlaBayt = 256LL * 1024 * 1024;
TXmlBelge XmlBelgeYukle(const QByteArray& xml, TXmlSonuc* sonuc = nullptr);

// Reads a part element by element without building its whole tree, so memory follows the largest element taken,
// not the part. At each element's start (its children not read yet) karar says what to do with it: go into it,
// skip it, or read it whole and hand it to al (valid during the call only). The same refusals as XmlBelgeYukle;
// what the callbacks throw passes through.
enum class TXmlAdim { Gir, Atla, Al };
TXmlSonuc XmlAkisOku(const QByteArray& xml, const std::function<TXmlAdim(const xmlNode* eleman, int derinlik)>& karar,
                     const std::function<void(xmlNode* eleman)>& al);

// Attribute without a namespace (as package parts write most of theirs); empty when the node or attribute is missing.
QString XmlOzellikMetin(const xmlNode* dugum, const char* ad);
// Attribute by local name whatever its prefix (WordprocessingML qualifies its attributes).
QString XmlOzellikYerel(const xmlNode* dugum, const char* ad);
bool XmlOzellikVar(const xmlNode* dugum, const char* ad);
QString XmlDugumMetin(const xmlNode* dugum); // text content of the node and its descendants
bool XmlAdEsit(const xmlNode* dugum, const char* adAlani, const char* yerelAd);

// XPath queries with fixed prefixes. Throws THata when the context cannot be built or a query is not valid.
class TXPath {
public:
    TXPath(xmlDoc* belge, std::initializer_list<std::pair<const char*, const char*>> onEkler);
    ~TXPath();
    TXPath(const TXPath&) = delete;
    TXPath& operator=(const TXPath&) = delete;

    std::vector<xmlNode*> Dugumler(xmlNode* baglam, const char* ifade);
    xmlNode* Dugum(xmlNode* baglam, const char* ifade); // first match or null

private:
    xmlXPathContext* FBaglam = nullptr;
};
