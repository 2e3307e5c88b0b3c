#include <shared/imports/XmlYardimci.h>

#include <shared/core/Hata.h>

#include <libxml/parser.h>
#include <libxml/xpathInternals.h>

#include <mutex>

namespace {

xmlParserInputPtr DisVarlikReddet(const char*, const char*, xmlParserCtxtPtr)
{
    return nullptr;
}

} // namespace

void XmlGuvenliBaslat()
{
    static std::once_flag birKez;
    std::call_once(birKez, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(DisVarlikReddet);
    });
}

TXmlBelge XmlBelgeYukle(const QByteArray& xml)
{
    XmlGuvenliBaslat();
    if (xml.isEmpty() || xml.size() > XmlEnFazlaBayt)
        return nullptr;
    // Without NOENT, DTDLOAD and DTDATTR nothing outside the text is read or expanded.
    const int secenek = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    TXmlBelge belge(xmlReadMemory(xml.constData(), int(xml.size()), nullptr, "UTF-8", secenek));
    if (!belge)
        return nullptr;
    if (belge->intSubset || belge->extSubset || !xmlDocGetRootElement(belge.get()))
        return nullptr;
    return belge;
}

QString XmlOzellikMetin(const xmlNode* dugum, const char* ad)
{
    if (!dugum)
        return {};
    xmlChar* deger = xmlGetNoNsProp(dugum, reinterpret_cast<const xmlChar*>(ad));
    if (!deger)
        return {};
    const QString sonuc = QString::fromUtf8(reinterpret_cast<const char*>(deger));
    xmlFree(deger);
    return sonuc;
}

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
    xmlChar* deger = xmlNodeGetContent(dugum);
    const QString sonuc = deger ? QString::fromUtf8(reinterpret_cast<const char*>(deger)) : QString();
    xmlFree(deger);
    return sonuc;
}

bool XmlAdEsit(const xmlNode* dugum, const char* adAlani, const char* yerelAd)
{
    return dugum && dugum->type == XML_ELEMENT_NODE && dugum->ns &&
           xmlStrEqual(dugum->name, reinterpret_cast<const xmlChar*>(yerelAd)) &&
           xmlStrEqual(dugum->ns->href, reinterpret_cast<const xmlChar*>(adAlani));
}

TXPath::TXPath(xmlDoc* belge, std::initializer_list<std::pair<const char*, const char*>> onEkler)
{
    FBaglam = xmlXPathNewContext(belge);
    if (!FBaglam)
        throw THata(QStringLiteral("XML: the query context cannot be created."));
    for (const auto& [onEk, adAlani] : onEkler)
        if (xmlXPathRegisterNs(FBaglam, reinterpret_cast<const xmlChar*>(onEk),
                               reinterpret_cast<const xmlChar*>(adAlani)) != 0) {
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
    FBaglam->node = baglam;
    xmlXPathObject* sonuc = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(ifade), FBaglam);
    if (!sonuc)
        throw THata(QStringLiteral("XML: the query %1 failed.").arg(QLatin1String(ifade)));
    std::vector<xmlNode*> dugumler;
    if (sonuc->type == XPATH_NODESET && sonuc->nodesetval)
        for (int i = 0; i < sonuc->nodesetval->nodeNr; ++i)
            dugumler.push_back(sonuc->nodesetval->nodeTab[i]);
    xmlXPathFreeObject(sonuc);
    return dugumler;
}

xmlNode* TXPath::Dugum(xmlNode* baglam, const char* ifade)
{
    const auto dugumler = Dugumler(baglam, ifade);
    return dugumler.empty() ? nullptr : dugumler.front();
}
