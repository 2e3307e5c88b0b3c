/*
 * Parses XML held in memory with libxml2 under fixed options, either as a whole tree
 * (XmlBelgeYukle) or streamed element by element (XmlAkisOku). Both refuse empty input, input over
 * XmlEnFazlaBayt and document type declarations. Both first call XmlGuvenliBaslat, which once per
 * process initialises the parser and installs a loader that answers every external entity request
 * with nothing. Failures come back as TXmlSonuc: HataSonuc reads libxml2's last error, so each
 * parse clears that error first. Small helpers read attributes and text of nodes, and TXPath keeps
 * one XPath context with registered prefixes for queries over a loaded document.
 */
#include <shared/imports/XmlYardimci.h>

#include <shared/core/Hata.h>

#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <libxml/xpathInternals.h>

#include <mutex>

namespace {

// Without NOENT, DTDLOAD and DTDATTR nothing outside the text is read or expanded.
constexpr int kSecenek = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Every external resource request gets no input, so any load the parser attempts fails instead of
// reading a file or URL.
xmlParserInputPtr DisVarlikReddet(const char*, const char*, xmlParserCtxtPtr)
{
    return nullptr;
}

// The parser tells its depth limit only in the words of its last error.
TXmlSonuc HataSonuc()
{
    // The last error persists across parses, which is why both parse functions call
    // xmlResetLastError before parsing; otherwise an earlier depth error could be reported for an
    // unrelated failure.
    const xmlError* hata = xmlGetLastError();
    if (hata && hata->domain == XML_FROM_PARSER && hata->message &&
        QByteArray(hata->message).startsWith("Excessive depth"))
        return TXmlSonuc::CokDerin;
    return TXmlSonuc::Bozuk;
}

// The reader is freed on every return path, including exceptions thrown by the karar or al
// callbacks.
struct TOkuyucuSil {
    void operator()(xmlTextReader* okuyucu) const { xmlFreeTextReader(okuyucu); }
};

} // namespace

void XmlGuvenliBaslat()
{
    static std::once_flag birKez;
    // call_once keeps concurrent first callers from initialising twice; the entity loader it
    // installs is global to the process.
    std::call_once(birKez, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(DisVarlikReddet);
    });
}

TXmlBelge XmlBelgeYukle(const QByteArray& xml, TXmlSonuc* sonuc)
{
    XmlGuvenliBaslat();
    TXmlSonuc bos;
    // A null sonuc is allowed: results then go to a local that nobody reads.
    TXmlSonuc& s = sonuc ? *sonuc : bos;
    // Bozuk is set up front so every early return reports failure without assigning again.
    s = TXmlSonuc::Bozuk;
    // The cap is below INT_MAX, so the int conversion in the read call below cannot overflow.
    if (xml.isEmpty() || xml.size() > XmlEnFazlaBayt)
        return nullptr;
    xmlResetLastError();
    TXmlBelge belge(xmlReadMemory(xml.constData(), int(xml.size()), nullptr, "UTF-8", kSecenek));
    if (!belge) {
        s = HataSonuc();
        return nullptr;
    }
    // A subset on a well-formed document means it carried a document type declaration; the result
    // stays Bozuk and the unique_ptr frees the tree on return.
    if (belge->intSubset || belge->extSubset || !xmlDocGetRootElement(belge.get()))
        return nullptr;
    s = TXmlSonuc::Tamam;
    return belge;
}

TXmlSonuc XmlAkisOku(const QByteArray& xml, const std::function<TXmlAdim(const xmlNode*, int)>& karar,
                     const std::function<void(xmlNode*)>& al)
{
    XmlGuvenliBaslat();
    if (xml.isEmpty() || xml.size() > XmlEnFazlaBayt)
        return TXmlSonuc::Bozuk;
    xmlResetLastError();
    std::unique_ptr<xmlTextReader, TOkuyucuSil> okuyucu(
        xmlReaderForMemory(xml.constData(), int(xml.size()), nullptr, "UTF-8", kSecenek));
    if (!okuyucu)
        return TXmlSonuc::Bozuk;
    xmlTextReader* o = okuyucu.get();
    bool kokVar = false;
    // xmlTextReaderRead returns 1 while a node was read, 0 at the end of input and -1 on a parse
    // error.
    int r = xmlTextReaderRead(o);
    while (r == 1) {
        const int tur = xmlTextReaderNodeType(o);
        // Refused for the same reason XmlBelgeYukle refuses a subset.
        if (tur == XML_READER_TYPE_DOCUMENT_TYPE)
            return TXmlSonuc::Bozuk;
        if (tur != XML_READER_TYPE_ELEMENT) {
            r = xmlTextReaderRead(o);
            continue;
        }
        // Set on the first element; a text without any element ends as Bozuk below.
        kokVar = true;
        // The root has depth 0. The limit is tested before karar runs, so with XmlEnDerin 256 the
        // deepest element a callback ever sees has depth 255.
        const int derinlik = xmlTextReaderDepth(o);
        if (derinlik >= XmlEnDerin)
            return TXmlSonuc::CokDerin;
        switch (karar(xmlTextReaderCurrentNode(o), derinlik)) {
        case TXmlAdim::Gir:
            r = xmlTextReaderRead(o);
            break;
        case TXmlAdim::Atla:
            // xmlTextReaderNext moves to the next sibling without reporting the skipped children.
            r = xmlTextReaderNext(o);
            break;
        case TXmlAdim::Al:
            // Expand reads the element's whole subtree into memory; a null result is treated as a
            // read error and goes through HataSonuc.
            if (xmlNode* eleman = xmlTextReaderExpand(o)) {
                al(eleman);
                r = xmlTextReaderNext(o);
            } else {
                r = -1;
            }
            break;
        }
    }
    // A negative result is a parse error, classified as CokDerin or Bozuk by the last error's
    // message.
    if (r < 0)
        return HataSonuc();
    return kokVar ? TXmlSonuc::Tamam : TXmlSonuc::Bozuk;
}

QString XmlOzellikMetin(const xmlNode* dugum, const char* ad)
{
    if (!dugum)
        return {};
    // xmlGetNoNsProp matches only attributes without a namespace; the returned copy belongs to the
    // caller and is freed once converted.
    xmlChar* deger = xmlGetNoNsProp(dugum, reinterpret_cast<const xmlChar*>(ad));
    if (!deger)
        return {};
    const QString sonuc = QString::fromUtf8(reinterpret_cast<const char*>(deger));
    xmlFree(deger);
    return sonuc;
}

// Matches by local name alone, whatever the namespace, and returns the first such attribute in
// document order.
static const xmlAttr* OzellikYerelBul(const xmlNode* dugum, const char* ad)
{
    if (!dugum || dugum->type != XML_ELEMENT_NODE)
        return nullptr;
    for (const xmlAttr* o = dugum->properties; o; o = o->next)
        if (xmlStrEqual(o->name, reinterpret_cast<const xmlChar*>(ad)))
            return o;
    return nullptr;
}

QString XmlOzellikYerel(const xmlNode* dugum, const char* ad)
{
    const xmlAttr* o = OzellikYerelBul(dugum, ad);
    if (!o)
        return {};
    // The attribute's children are joined into one string; a null result gives an empty QString.
    xmlChar* deger = xmlNodeListGetString(dugum->doc, o->children, 1);
    const QString sonuc = deger ? QString::fromUtf8(reinterpret_cast<const char*>(deger)) : QString();
    xmlFree(deger);
    return sonuc;
}

bool XmlOzellikVar(const xmlNode* dugum, const char* ad)
{
    return OzellikYerelBul(dugum, ad) != nullptr;
}

QString XmlDugumMetin(const xmlNode* dugum)
{
    if (!dugum)
        return {};
    // xmlNodeGetContent returns a newly allocated concatenation of the node's descendant text,
    // freed after conversion.
    xmlChar* deger = xmlNodeGetContent(dugum);
    const QString sonuc = deger ? QString::fromUtf8(reinterpret_cast<const char*>(deger)) : QString();
    xmlFree(deger);
    return sonuc;
}

bool XmlAdEsit(const xmlNode* dugum, const char* adAlani, const char* yerelAd)
{
    // Compares the namespace URI, not the prefix, so an element without a namespace never matches.
    return dugum && dugum->type == XML_ELEMENT_NODE && dugum->ns &&
           xmlStrEqual(dugum->name, reinterpret_cast<const xmlChar*>(yerelAd)) &&
           xmlStrEqual(dugum->ns->href, reinterpret_cast<const xmlChar*>(adAlani));
}

TXPath::TXPath(xmlDoc* belge, std::initializer_list<std::pair<const char*, const char*>> onEkler)
{
    // The context is bound to one document; the context node is set per query in Dugumler.
    FBaglam = xmlXPathNewContext(belge);
    if (!FBaglam)
        throw THata(QStringLiteral("XML: the query context cannot be created."));
    for (const auto& [onEk, adAlani] : onEkler)
        if (xmlXPathRegisterNs(FBaglam, reinterpret_cast<const xmlChar*>(onEk),
                               reinterpret_cast<const xmlChar*>(adAlani)) != 0) {
            // The destructor does not run when a constructor throws, so the context is freed here
            // before throwing.
            xmlXPathFreeContext(FBaglam);
            throw THata(QStringLiteral("XML: the prefix %1 cannot be registered.").arg(QLatin1String(onEk)));
        }
}

TXPath::~TXPath()
{
    xmlXPathFreeContext(FBaglam);
}

std::vector<xmlNode*> TXPath::Dugumler(xmlNode* baglam, const char* ifade)
{
    // The one shared context is reused for every query, so the node set here is the base for
    // relative expressions of this call only.
    FBaglam->node = baglam;
    xmlXPathObject* sonuc = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(ifade), FBaglam);
    if (!sonuc)
        throw THata(QStringLiteral("XML: the query %1 failed.").arg(QLatin1String(ifade)));
    std::vector<xmlNode*> dugumler;
    // A query that yields a number, string or boolean gives an empty vector. The returned nodes
    // belong to the document, not to the freed XPath object.
    if (sonuc->type == XPATH_NODESET && sonuc->nodesetval)
        for (int i = 0; i < sonuc->nodesetval->nodeNr; ++i)
            dugumler.push_back(sonuc->nodesetval->nodeTab[i]);
    xmlXPathFreeObject(sonuc);
    return dugumler;
}

xmlNode* TXPath::Dugum(xmlNode* baglam, const char* ifade)
{
    const auto dugumler = Dugumler(baglam, ifade);
    // The whole node set is evaluated even though only its first node is returned.
    return dugumler.empty() ? nullptr : dugumler.front();
}
