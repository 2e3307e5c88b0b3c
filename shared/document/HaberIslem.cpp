/*
 * Carries out story operations on a libxml2 tree: the document is exported to XML and parsed, the
 * tree is changed, and DomYaz loads it back while keeping the caret position and the scroll. A
 * story is an h1 heading plus the sibling nodes after it, up to the next h1 at the same level.
 * BasliklariKaldir first lifts headings nested inside other elements, so stories start at the top
 * level. TTekAdim and ElemanDuzenle group each operation into one undo step and undo it when it
 * throws. Hiding sets the disabled attribute, which the editor sheet greys and the engine sheet
 * hides.
 */
#include "HaberIslem.h"

#include "BelgeAktarim.h"
#include "BelgeDugum.h"
#include "EditorIcerik.h"
#include "HtmlDom.h"

#include <shared/text/GenelYardimci.h>

#include <QTextCursor>
#include <QTextDocument>

#include <libxml/tree.h>

namespace {

QString Ad(const xmlNode* n)
{
    return HtmlDom::Ad(n);
}

// True for an h1 two element levels below something other than the body or html: html>body>div>h1
// qualifies, html>body>h1 does not.
bool IcIceBaslik(const xmlNode* n)
{
    if (!n || n->type != XML_ELEMENT_NODE || Ad(n) != u"h1")
        return false;
    const xmlNode* p = n->parent;
    if (!p || p->type != XML_ELEMENT_NODE)
        return false;
    const xmlNode* g = p->parent;
    if (!g || g->type != XML_ELEMENT_NODE)
        return false; // a heading under the root cannot be lifted further
    return Ad(p) != u"body" && Ad(g) != u"html";
}

// Next node in document order, children first; the climb stops at the root element, whose parent
// is the document, so the walk never leaves it.
xmlNode* Sonraki(xmlNode* n)
{
    if (n->children)
        return n->children;
    for (; n; n = n->parent) {
        if (n->next)
            return n->next;
        if (n->parent && n->parent->type != XML_ELEMENT_NODE)
            return nullptr;
    }
    return nullptr;
}

// Moves heading h out to follow its parent and returns the moved copy. Example: <div
// class=a>x<h1>T</h1>y</div> becomes <div class=a>x</div><h1><div class=a>T</div></h1><div
// class=a>y</div>, and a parent left empty is dropped.
xmlNode* Kaldir(xmlNode* h)
{
    xmlNode* p = h->parent;
    // A heading inside a heading is not wrapped in a copy of it: that copy would nest again for ever.
    if (Ad(p) != u"h1") {
        // Mode 2 copies the element with its attributes but without children, so the heading's
        // content keeps the parent's styling.
        xmlNode* c = xmlCopyNode(p, 2);
        for (xmlNode* k = h->children; k; k = k->next)
            xmlAddChild(c, xmlCopyNode(k, 1));
        while (h->children) {
            xmlNode* k = h->children;
            xmlUnlinkNode(k);
            xmlFreeNode(k);
        }
        xmlAddChild(h, c);
    }
    // Whatever followed the heading inside the parent moves into a second shell placed after the
    // parent, keeping the text in order.
    if (h->next) {
        xmlNode* c2 = xmlCopyNode(p, 2);
        xmlAddNextSibling(p, c2);
        while (h->next) {
            xmlNode* k = h->next;
            xmlAddChild(c2, xmlCopyNode(k, 1));
            xmlUnlinkNode(k);
            xmlFreeNode(k);
        }
    }
    // The deep copy goes straight after the parent, ahead of that second shell, and the original
    // is freed.
    xmlNode* kopya = xmlCopyNode(h, 1);
    xmlAddNextSibling(p, kopya);
    xmlUnlinkNode(h);
    xmlFreeNode(h);
    if (!p->children) {
        xmlUnlinkNode(p);
        xmlFreeNode(p);
    }
    return kopya;
}

// Lifts every nested heading; true when one moved.
bool BasliklariKaldir(xmlDoc* dom)
{
    bool degisti = false;
    xmlNode* n = xmlDocGetRootElement(dom);
    while (n) {
        if (IcIceBaslik(n)) {
            xmlNode* h = n;
            // A deeply nested heading is lifted one level per call until IcIceBaslik no longer
            // holds; the walk then goes on from its final copy, since the original node is freed.
            while (IcIceBaslik(h))
                h = Kaldir(h);
            degisti = true;
            n = Sonraki(h);
            continue;
        }
        n = Sonraki(n);
    }
    return degisti;
}

HtmlDom::TDoc DomGetir(IBelgeEditor& editor)
{
    return HtmlDom::XmlOku(BelgeAktarim::XmlGetir(editor.Belge(), editor.Stil()));
}

// The caret and scroll are read before the reload and restored after it, the caret clamped to the
// new length.
void DomYaz(IBelgeEditor& editor, xmlDoc* dom)
{
    QTextDocument* belge = editor.Belge();
    const int konum = editor.Imlec().position();
    const double kaydirma = editor.DikeyKaydirma();
    BelgeAktarim::DomYukle(belge, dom, editor.Stil(), true);
    QTextCursor c(belge);
    c.setPosition(qBound(0, konum, belge->characterCount() - 1));
    editor.ImlecAyarla(c);
    editor.DikeyKaydirmaAyarla(kaydirma);
}

const QStringList kHerYerdeSilinen = {QStringLiteral("aria-hidden"), QStringLiteral("data-link"),
                                      QStringLiteral("white-space")};
const QStringList kBaslikIcindeSilinen = {QStringLiteral("font-size")};

// Checks the node itself and then its element ancestors.
bool DomBaslikIcinde(const xmlNode* n)
{
    for (; n && n->type == XML_ELEMENT_NODE; n = n->parent)
        if (Ad(n) == u"h1")
            return true;
    return false;
}

// Recurses through element children and returns whether any style changed; a declaration's name is
// the text before its first colon. Example: font-size:20px;color:red becomes color:red inside an
// h1 and stays as it is outside; white-space:pre on its own removes the attribute.
bool StilTemizle(xmlNode* n)
{
    bool degisti = false;
    for (xmlNode* c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        bool var = false;
        const QString stil = HtmlDom::Oznitelik(c, "style", &var);
        if (var) {
            TMetinDizi dizi;
            MetinBol(stil, QStringLiteral(";"), dizi);
            const bool baslik = DomBaslikIcinde(c);
            QStringList kalan;
            bool atildi = false;
            for (const QString& b : dizi) {
                const int k = int(b.indexOf(u':'));
                const QString ad = k < 0 ? b : b.left(k);
                if (kHerYerdeSilinen.contains(ad) || (baslik && kBaslikIcindeSilinen.contains(ad))) {
                    atildi = true;
                    continue;
                }
                if (!b.isEmpty())
                    kalan << b;
            }
            // The attribute is rewritten only when something was dropped, and only then are empty
            // pieces left out.
            if (atildi) {
                degisti = true;
                if (kalan.isEmpty())
                    HtmlDom::OznitelikSil(c, "style");
                else
                    HtmlDom::OznitelikAyarla(c, "style", kalan.join(u';'));
            }
        }
        // Children are cleaned whether or not this element changed.
        degisti = StilTemizle(c) || degisti;
    }
    return degisti;
}

// The edits of one story operation as one undo step. Left without Bitir (the operation threw), what it
// did so far is undone, so the document is as it was.
class TTekAdim {
public:
    // Notes the undo count first, so the destructor can tell whether the group produced a step to
    // take back.
    explicit TTekAdim(QTextDocument* belge) : FBelge(belge), FGrup(belge), FOnceki(belge->availableUndoSteps())
    {
        FGrup.beginEditBlock();
    }
    ~TTekAdim()
    {
        if (FBitti)
            return;
        FGrup.endEditBlock();
        // An edit block that changed nothing adds no undo step; the count check keeps the
        // destructor from undoing an earlier, unrelated step.
        if (FBelge->availableUndoSteps() > FOnceki)
            FBelge->undo();
    }
    void Bitir()
    {
        FBitti = true;
        FGrup.endEditBlock();
    }
    TTekAdim(const TTekAdim&) = delete;
    TTekAdim& operator=(const TTekAdim&) = delete;

private:
    QTextDocument* FBelge;
    QTextCursor FGrup;
    int FOnceki;
    bool FBitti = false;
};

const char kIsaret[] = "data-lumascrip-hedef";

// Finds the element in the XML form through a marker attribute that changes nothing of the look;
// islem edits the tree, which is then loaded back, all in one undo step.
template <typename F> void ElemanDuzenle(IBelgeEditor& editor, const TBelgeDugum& dugum, F islem)
{
    // Object characters have no element to find in the tree.
    if (dugum.Tur == TDugumTur::Nesne)
        return;
    QTextDocument* belge = editor.Belge();
    QTextCursor grup(belge);
    grup.beginEditBlock();
    // The marker is set inside the group, so the marker and the reload form one step.
    BelgeDugum::OznitelikAyarla(belge, dugum, QString::fromLatin1(kIsaret), QStringLiteral("1"));
    try {
        HtmlDom::TDoc dom = DomGetir(editor);
        xmlNode* hedef = nullptr;
        // Only the first marked element is used, and its marker is removed from the tree before
        // islem runs, so the loaded result carries none.
        for (xmlNode* n = xmlDocGetRootElement(dom.get()); n && !hedef; n = Sonraki(n))
            if (n->type == XML_ELEMENT_NODE && HtmlDom::OzniteliVar(n, kIsaret))
                hedef = n;
        if (hedef) {
            HtmlDom::OznitelikSil(hedef, kIsaret);
            islem(dom.get(), hedef);
            DomYaz(editor, dom.get());
        } else {
            // When no element is found, the marker is taken off again in the document.
            BelgeDugum::OznitelikSil(belge, dugum, QString::fromLatin1(kIsaret));
        }
    } catch (...) {
        // On a throw the group is closed and undone, taking back the marker and any partial
        // reload, and the exception goes on.
        grup.endEditBlock();
        belge->undo();
        throw;
    }
    grup.endEditBlock();
    belge->setModified(true);
    editor.Yenile();
}

} // namespace

namespace HaberIslem {

QString BelgeHtmlGetir(IBelgeEditor& editor)
{
    return BelgeAktarim::XmlGetir(editor.Belge(), editor.Stil());
}

void HaberYapisiDuzelt(IBelgeEditor& editor)
{
    HtmlDom::TDoc dom = DomGetir(editor);
    if (BasliklariKaldir(dom.get()))
        DomYaz(editor, dom.get());
}

void HaberTasiIndeks(IBelgeEditor& editor, int tasinan, int onune)
{
    const QStringList idler = EditorIcerik::BaslikIdleriGetir(editor);
    if (tasinan < 0 || tasinan >= idler.size())
        return;
    // An index outside the list means no target, so the story goes to the end. Example: with three
    // stories, (2, 0) moves the third before the first, and (0, 5) moves the first to the end.
    const QString hedef = onune >= 0 && onune < idler.size() ? idler[onune] : QString();
    HaberTasi(editor, idler[tasinan], hedef);
}

void HaberTasi(IBelgeEditor& editor, const QString& kod0, const QString& hedefKod0)
{
    const QString kod = Kirp(kod0), hedefKod = Kirp(hedefKod0);
    // Ids are compared trimmed; an empty id, or a story moved before itself, changes nothing.
    if (kod.isEmpty() || kod == hedefKod)
        return;
    TTekAdim adim(editor.Belge());
    HtmlDom::TDoc dom = DomGetir(editor);
    // Lifting first brings headings up to the container's top level, where the scan below looks.
    BasliklariKaldir(dom.get());
    xmlNode* kok = xmlDocGetRootElement(dom.get());
    xmlNode* kap = nullptr;
    // The container is the root when the root is body, otherwise the first child of html.
    if (Ad(kok) == u"body")
        kap = kok;
    else if (Ad(kok) == u"html" && kok->children)
        kap = kok->children;
    if (!kap)
        return;
    xmlNode* kaynak = nullptr;
    xmlNode* hedef = nullptr;
    int eslesme = 0;
    // Only top-level headings count; the first match for each id is used, and the scan stops once
    // both are found.
    for (xmlNode* n = kap->children; n && eslesme < 2; n = n->next) {
        if (n->type != XML_ELEMENT_NODE || Ad(n) != u"h1")
            continue;
        const QString id = HtmlDom::Oznitelik(n, "id");
        if (!kaynak && id == kod) {
            kaynak = n;
            ++eslesme;
        } else if (!hedef && !hedefKod.isEmpty() && id == hedefKod) {
            hedef = n;
            ++eslesme;
        }
    }
    // When the story is not found the step ends unchanged, and the tree edits are discarded with
    // dom.
    if (!kaynak) {
        adim.Bitir();
        return;
    }
    // Each node of the story is copied before the target heading, or to the container's end, and
    // then the original is freed. When the last story goes to the end, the loop stops at its own
    // copied heading.
    xmlNode* n = kaynak;
    do {
        xmlNode* kopya = xmlCopyNode(n, 1);
        if (hedef)
            xmlAddPrevSibling(hedef, kopya);
        else
            xmlAddChild(kap, kopya);
        xmlNode* sonraki = n->next;
        xmlUnlinkNode(n);
        xmlFreeNode(n);
        n = sonraki;
    } while (n && !(n->type == XML_ELEMENT_NODE && Ad(n) == u"h1"));
    DomYaz(editor, dom.get());
    editor.Belge()->setModified(true);
    editor.Yenile();
    adim.Bitir();
}

void HaberGizle(IBelgeEditor& editor, const QString& kod, int gizli)
{
    TTekAdim adim(editor.Belge());
    // Lifting headings and fixing ids first puts the heading among its story's siblings with an
    // id; all of it is one step together with the change below.
    HaberYapisiDuzelt(editor);
    EditorIcerik::IdleriDuzelt(editor);
    HtmlDom::TDoc dom = DomGetir(editor);
    xmlNode* baslik = nullptr;
    for (xmlNode* n = xmlDocGetRootElement(dom.get()); n && !baslik; n = Sonraki(n))
        if (n->type == XML_ELEMENT_NODE && Ad(n) == u"h1" && HtmlDom::Oznitelik(n, "id") == kod)
            baslik = n;
    if (!baslik) {
        adim.Bitir();
        return;
    }
    bool degisti = false;
    // gizli 1 sets an empty disabled attribute on each element of the story and 0 removes it; any
    // other value changes nothing.
    for (xmlNode* n = baslik; n; n = n->next) {
        if (n != baslik && n->type == XML_ELEMENT_NODE && Ad(n) == u"h1")
            break;
        if (n->type == XML_TEXT_NODE && gizli == 1 && !Kirp(HtmlDom::Icerik(n)).isEmpty()) {
            // Loose text of the story has no element to carry the mark: it gets one, or it would stay on air.
            xmlNode* kap = xmlNewDocNode(n->doc, nullptr, reinterpret_cast<const xmlChar*>("span"), nullptr);
            xmlAddPrevSibling(n, kap);
            xmlUnlinkNode(n);
            xmlAddChild(kap, n);
            // The loop goes on from the new span, whose next sibling is the node that followed the
            // text.
            n = kap;
        }
        if (n->type != XML_ELEMENT_NODE)
            continue;
        const bool var = HtmlDom::OzniteliVar(n, "disabled");
        if (gizli == 0 && var) {
            HtmlDom::OznitelikSil(n, "disabled");
            degisti = true;
        } else if (gizli == 1 && !var) {
            HtmlDom::OznitelikAyarla(n, "disabled", QString());
            degisti = true;
        }
    }
    if (degisti) {
        DomYaz(editor, dom.get());
        editor.Belge()->setModified(true);
        editor.Yenile();
    }
    adim.Bitir();
}

void SatirIciStilTemizle(IBelgeEditor& editor)
{
    // Goes through the HTML form and parser, whereas the other operations use the XML form.
    HtmlDom::TDoc dom = HtmlDom::HtmlOku(BelgeAktarim::HtmlGetir(editor.Belge(), editor.Stil()));
    xmlNode* kok = xmlDocGetRootElement(dom.get());
    // Loaded back only when a style changed.
    if (kok && StilTemizle(kok))
        DomYaz(editor, dom.get());
}

void ElemanCoz(IBelgeEditor& editor, const TBelgeDugum& dugum)
{
    // Unwraps the element: its children move, in order, to just before it, and the empty element
    // is freed; an element whose parent is the document is left alone.
    ElemanDuzenle(editor, dugum, [](xmlDoc*, xmlNode* hedef) {
        if (!hedef->parent || hedef->parent->type != XML_ELEMENT_NODE)
            return; // the body stays
        while (hedef->children) {
            xmlNode* c = hedef->children;
            xmlUnlinkNode(c);
            xmlAddPrevSibling(hedef, c);
        }
        xmlUnlinkNode(hedef);
        xmlFreeNode(hedef);
    });
}

void ElemanIcerikAyarla(IBelgeEditor& editor, const TBelgeDugum& dugum, const QString& html)
{
    ElemanDuzenle(editor, dugum, [&html](xmlDoc* dom, xmlNode* hedef) {
        while (hedef->children) {
            xmlNode* c = hedef->children;
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        }
        // The new HTML is parsed as a whole page, and only its body's children are copied into the
        // target's document; HTML without a body leaves the element empty.
        const HtmlDom::TDoc parca = HtmlDom::HtmlOku(html);
        xmlNode* kok = xmlDocGetRootElement(parca.get());
        xmlNode* govde = kok ? HtmlDom::IlkCocukEleman(kok, "body") : nullptr;
        for (xmlNode* c = govde ? govde->children : nullptr; c; c = c->next)
            xmlAddChild(hedef, xmlDocCopyNode(c, dom, 1));
    });
}

} // namespace HaberIslem
