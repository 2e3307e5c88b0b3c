/*
 * Editor-side helpers over the rich-text document. They build the editor CSS from settings, reload
 * content under a new style, find element nodes by tag, repair ids, place or remove the prompter
 * cursor object and carry out the story operations. Story operations export the document as XML,
 * parse it into a libxml2 tree with DomGetir, edit that tree, and write it back with DomYaz, which
 * keeps the caret position and scroll. Heading lifting runs before a move, so story headings sit
 * directly under the container. Id repair, prompter cursor changes and single-element edits each
 * wrap their changes in one edit block.
 */
#include "HtmlEditorYardimci.h"

#include "BelgeAktarim.h"
#include "BelgeBicim.h"
#include "HtmlDom.h"
#include "HtmlYardimci.h"

#include <shared/core/Hata.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <libxml/tree.h>

namespace {

// Line break placed after each generated CSS rule.
const QString kCrLf = QStringLiteral("\r\n");

QString Renk(quint32 argb)
{
    return HtmlYardimci::AlphaColorHtmlRenk(argb);
}

QString YeniId(const QStringList& gorulen)
{
    // Re-drawn while it collides with an id already met.
    for (;;) {
        const QString id = RastgeleMetin(12, true, false, true, false);
        // var accumulates over every id already seen, compared with AsciiEsit; any collision sends
        // the loop round for a new candidate.
        bool var = false;
        for (const QString& g : gorulen)
            var = var || AsciiEsit(g, id);
        if (!var)
            return id;
    }
}

bool Gorulmus(const QStringList& gorulen, const QString& id)
{
    for (const QString& g : gorulen)
        if (AsciiEsit(g, id))
            return true;
    return false;
}

// Gives each node a valid id; true when one was set.
bool IdVer(IBelgeEditor& editor, const std::vector<TBelgeDugum>& dugumler)
{
    QTextDocument* belge = editor.Belge();
    QStringList gorulen;
    bool degisti = false;
    QTextCursor c(belge);
    c.beginEditBlock();
    for (const TBelgeDugum& d : dugumler) {
        QString id = Kirp(BelgeDugum::Oznitelik(belge, d, QStringLiteral("id")));
        // An id is replaced when, after Kirp, it is shorter than 4 characters or repeats one kept
        // earlier in the list. For ids "abcd", "abcd" and "x", the first stays and the second and
        // third get fresh ids.
        if (id.size() < 4 || Gorulmus(gorulen, id)) {
            id = YeniId(gorulen);
            BelgeDugum::OznitelikAyarla(belge, d, QStringLiteral("id"), id);
            degisti = true;
        }
        // The kept or new id is recorded, so every later node is checked against it.
        gorulen << id;
    }
    c.endEditBlock();
    // The modified flag is set only when an id changed and the flag is still clear.
    if (degisti && !belge->isModified())
        belge->setModified(true);
    return degisti;
}

// ---- the XML DOM of the story operations

QString Ad(const xmlNode* n)
{
    return HtmlDom::Ad(n);
}

bool IcIceBaslik(const xmlNode* n)
{
    // An h1 is nested when its parent is an element other than body and its grandparent is an
    // element other than html. In html>body>div>h1 it is nested; in html>body>h1 or html>div>h1 it
    // is not.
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

// Steps in document order: first child, otherwise the next sibling of the node or of its nearest
// ancestor that has one. It returns null once the climb reaches a non-element parent, which ends a
// walk started at the root.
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

// Lifts h one level out of its parent p by splitting p. For example, div[a, h1[x], b] becomes
// div[a], h1[div[x]], div[b]. The function returns the new heading so the caller can keep lifting
// it.
xmlNode* Kaldir(xmlNode* h)
{
    xmlNode* p = h->parent;
    // A heading inside a heading is not wrapped in a copy of it: that copy would nest again for ever.
    if (Ad(p) != u"h1") {
        // Mode 2 copies the element with its attributes and namespaces but none of its children.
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
    // h is re-created as a deep copy placed right after p, ahead of the copy holding the trailing
    // siblings; the original is freed, so any pointer to h is invalid after this call.
    xmlNode* kopya = xmlCopyNode(h, 1);
    xmlAddNextSibling(p, kopya);
    xmlUnlinkNode(h);
    xmlFreeNode(h);
    // If nothing came before h, p has no children left and is removed.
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
            // The same heading is lifted again and again until it reaches the top level. The walk
            // then resumes from the returned node, since the node it started from no longer
            // exists.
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
    // XmlOku throws THata when the exported XML is not well-formed, before anything in the editor
    // has changed.
    return HtmlDom::XmlOku(TBelgeAktarim::XmlGetir(editor.Belge(), editor.Stil()));
}

void DomYaz(IBelgeEditor& editor, xmlDoc* dom)
{
    QTextDocument* belge = editor.Belge();
    // Caret and scroll are saved before the reload and restored after it. The position is clamped
    // to characterCount() - 1 because the reloaded document may be shorter.
    const int konum = editor.Imlec().position();
    const double kaydirma = editor.DikeyKaydirma();
    TBelgeAktarim::DomYukle(belge, dom, editor.Stil(), true);
    QTextCursor c(belge);
    c.setPosition(qBound(0, konum, belge->characterCount() - 1));
    editor.ImlecAyarla(c);
    editor.DikeyKaydirmaAyarla(kaydirma);
}

// Style properties that StilTemizle drops wherever they appear, and the one it drops only inside
// an h1 or its descendants.
const QStringList kHerYerdeSilinen = {QStringLiteral("aria-hidden"), QStringLiteral("data-link"),
                                      QStringLiteral("white-space")};
const QStringList kBaslikIcindeSilinen = {QStringLiteral("font-size")};

bool DomBaslikIcinde(const xmlNode* n)
{
    // True when the node or any of its element ancestors is an h1; the climb stops at the document
    // node.
    for (; n && n->type == XML_ELEMENT_NODE; n = n->parent)
        if (Ad(n) == u"h1")
            return true;
    return false;
}

// Walks element children recursively, not the node itself. A style attribute is split on ";" with
// MetinBol, and each declaration's property is the text before its first ":", matched exactly. For
// "color:red;white-space:pre" the result is "color:red". If everything is dropped, the attribute
// is removed.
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
                // Empty pieces are left out of the rebuilt value, but only matter when something
                // else was dropped, since only then is the attribute rewritten.
                if (!b.isEmpty())
                    kalan << b;
            }
            if (atildi) {
                degisti = true;
                if (kalan.isEmpty())
                    HtmlDom::OznitelikSil(c, "style");
                else
                    HtmlDom::OznitelikAyarla(c, "style", kalan.join(u';'));
            }
        }
        // The recursive call comes first in the expression, so || cannot skip it once degisti is
        // already true.
        degisti = StilTemizle(c) || degisti;
    }
    return degisti;
}

} // namespace

void EditorStilAyarlariOku(const TAyar& ayar, TEditorStilParametre& p)
{
    // Only settings-driven fields are filled here. FontBoyut and DefaultFontSize both take
    // Editor_DefaultFontSize, and fields such as page colours, SatirAralik, Marjin, BuyukHarf and
    // Engine are left as the caller set them.
    p.Font = ayar.Editor_DefaultFont;
    p.Kalin = ayar.Editor_DefaultFontBold;
    p.FontBoyut = ayar.Editor_DefaultFontSize;
    p.BaslikOran = ayar.Editor_BaslikOran;
    p.Hiza = ayar.Editor_DefaultFontAlign;
    p.KelimeBol = ayar.Editor_KelimeBol;
    p.CCRenkli = ayar.INews_CCRenkli;
    p.BaslikRenkOto = ayar.Editor_BaslikRenkOto;
    p.BaslikRenk = ayar.Editor_BaslikRenk;
    p.BaslikRenk2 = ayar.Editor_BaslikRenk2;
    p.HaberciGoster = ayar.Mos_HaberciGoster;
    p.RtlAktif = ayar.Editor_RtlAktif;
    p.DefaultMarjin = ayar.Editor_DefaultMarjin;
    p.ParaBosluk = ayar.Editor_ParaBosluk;
    p.YorumAyiraclar = ayar.Mos_YorumAyiraclar;
    p.YorumAyiracRenkA = ayar.Mos_YorumAyiracRenkA;
    p.YorumAyiracRenkB = ayar.Mos_YorumAyiracRenkB;
    p.DefaultFontSize = ayar.Editor_DefaultFontSize;
}

QString EditorStilMetniOlustur(const TEditorStilParametre& p)
{
    const QString bg = Renk(p.SayfaZemin);
    const QString fg = Renk(p.SayfaYazi);
    // Optional pieces become empty strings when switched off, so their declaration or whole rule
    // disappears from the output.
    const QString rtl = p.RtlAktif ? QStringLiteral("  direction: rtl; ") : QString();
    const QString lh = !p.SatirAralik.isEmpty() && p.SatirAralik != u"1.0"
                           ? QStringLiteral("  line-height: ") + p.SatirAralik + u';'
                           : QString();
    const QString marjin =
        p.Marjin ? QStringLiteral("margin-left:%1px; margin-right:%1px;").arg(p.DefaultMarjin)
                 : QStringLiteral("margin-left:8px; margin-right:8px;");
    const QString buyuk = p.BuyukHarf ? QStringLiteral("text-transform: uppercase;") : QString();
    // A size of zero or less falls back to DefaultFontSize.
    const QString boyut = QString::number(p.FontBoyut <= 0 ? p.DefaultFontSize : p.FontBoyut);
    const QString font = p.Font.isEmpty() ? QStringLiteral("Arial, Helvetica, Sans-serif") : p.Font;
    const QString hiza = p.Hiza.isEmpty() ? QString() : QStringLiteral("text-align:") + p.Hiza + u';';
    const QString kalin = p.Kalin ? QStringLiteral("font-weight: bold;") : QString();
    const QString kelime = p.KelimeBol ? QStringLiteral(" word-wrap: break-word;") : QString();
    // BaslikOran is a heading size percentage kept within 40 to 120; outside that range 100 is
    // used, so 150 gives "font-size: 100%".
    const QString olcek = QString::number(p.BaslikOran < 40 || p.BaslikOran > 120 ? 100 : p.BaslikOran);
    // With automatic heading colours, the page colours are swapped: the heading background takes
    // the text colour and the heading text takes the page background.
    const QString h1bg = p.BaslikRenkOto ? fg : Renk(p.BaslikRenk2);
    const QString h1fg = p.BaslikRenkOto ? bg : Renk(p.BaslikRenk);
    const QString haberci = p.HaberciGoster ? QString() : QStringLiteral("  display: none; ");
    const QString yorum =
        p.YorumAyiraclar ? QStringLiteral("p[type=\"comment\"], comment, pi{  color: ") + Renk(p.YorumAyiracRenkA) +
                               QStringLiteral("; ") + QStringLiteral("  background-color: ") +
                               Renk(p.YorumAyiracRenkB) + QStringLiteral("; ") + u'}' + kCrLf
                         : QString();
    const QString gap = p.ParaBosluk;
    // Elements marked disabled are hidden completely when Engine is set, and otherwise drawn faded
    // and grey.
    const QString dis =
        p.Engine ? QStringLiteral("{display: none;}") : QStringLiteral("{ opacity:0.66; color:#808080; }");
    const QString cc = p.CCRenkli ? QStringLiteral("cc {  color: cadetblue;}") + kCrLf : QString();
    // Mixes one 8-bit channel at shift kaydir as 60 percent page background plus 40 percent text,
    // passed through YuvarlaCift and clamped to 0 to 255. A background of 255 and text of 0 give
    // 153.
    auto karisim = [&](int kaydir) {
        const double z = (p.SayfaZemin >> kaydir) & 0xFF, y = (p.SayfaYazi >> kaydir) & 0xFF;
        return qint32(qBound<qint64>(0, YuvarlaCift(0.6 * z + 0.4 * y), qint64(255)));
    };
    // Channels are read at shifts 16, 8 and 0 and packed at 0, 8 and 16, which reverses their byte
    // order for TColorHtmlRenk.
    const QString mix = HtmlYardimci::TColorHtmlRenk(karisim(16) | (karisim(8) << 8) | (karisim(0) << 16));

    QString s;
    s += QStringLiteral("html {  background: ") + bg + u';' + rtl + QStringLiteral("} ") + kCrLf;
    s += QStringLiteral("body {") + rtl + QStringLiteral("  background: ") + bg + u';' +
         QStringLiteral("  background-color: ") + bg + u';' + QStringLiteral("  color: ") + fg + u';' + lh + marjin +
         buyuk + QStringLiteral("  font-size: ") + boyut + QStringLiteral("px;") + QStringLiteral("  font-family: ") +
         font + QStringLiteral("; ") + hiza + kalin + kelime + QStringLiteral("} ") + kCrLf;
    s += QStringLiteral("td, th {") + QStringLiteral("  resize: horizontal;") + QStringLiteral("} ") + kCrLf;
    s += QStringLiteral("hr {") + QStringLiteral("  border: none;") + QStringLiteral("  height: 50px;") +
         QStringLiteral("  color: gray;") + QStringLiteral("  background-color: gray; ") + QStringLiteral("} ") + kCrLf;
    s += QStringLiteral("h1 { ") + QStringLiteral("  font-size: ") + olcek + QStringLiteral("%;") +
         QStringLiteral("  background-color: ") + h1bg + QStringLiteral("; ") + QStringLiteral("  color: ") + h1fg +
         QStringLiteral("; ") + QStringLiteral("  padding: 20px 10px;") + u'}' + kCrLf;
    s += QStringLiteral("storyPresenter {") + haberci + QStringLiteral("  background-color: red; ") +
         QStringLiteral("  color: white; ") + QStringLiteral("  padding: 20px 10px;") + u'}' + kCrLf;
    s += yorum;
    s += QStringLiteral("p {") + QStringLiteral(" margin-top: ") + gap + QStringLiteral("em;") +
         QStringLiteral(" margin-bottom: ") + gap + QStringLiteral("em;") + lh + u'}' + kCrLf;
    s += QStringLiteral("span {") + QStringLiteral(" display: inline-block;") + lh +
         QStringLiteral(" vertical-align: baseline; ") + u'}' + kCrLf;
    s += QStringLiteral("br {") + QStringLiteral(" display: block;") + QStringLiteral(" margin-top: ") + gap +
         QStringLiteral("em;") + QStringLiteral(" margin-bottom: ") + gap + QStringLiteral("em;") + u'}' + kCrLf;
    s += QStringLiteral("storyItem {") + QStringLiteral("  color: DodgerBlue; ") + u'}' + kCrLf;
    s += u'[' + QStringLiteral("disabled") + u']' + dis + kCrLf;
    s += QStringLiteral("hidden, .hidden {") + QStringLiteral("  display: none; ") + u'}' + kCrLf;
    s += cc;
    s += QStringLiteral("bookmark:after {") + QStringLiteral("  content:\"\\2690\"; ") +
         QStringLiteral("  font-weight: bold; ") + QStringLiteral("  color: red; ") +
         QStringLiteral("  background-color: black; ") + QStringLiteral("  padding: 5px; ") + u'}' + kCrLf;
    s += QStringLiteral("pagenum { ") + QStringLiteral("  color: ") + mix + QStringLiteral("; ") + u'}' + kCrLf;
    return s;
}

void EditorStilUygula(IBelgeEditor& editor, const QString& sayfa)
{
    // Nothing is reloaded when the new stylesheet text equals the current one.
    if (editor.Stil().Sayfa() == sayfa)
        return;
    QTextDocument* belge = editor.Belge();
    // The look comes from the model, so the content is read back and loaded again under the new one.
    const QString html = TBelgeAktarim::HtmlGetir(belge, editor.Stil());
    // The modified flag is saved and put back after the reload, so a restyle alone does not mark
    // the document as changed.
    const bool degisik = belge->isModified();
    const int konum = editor.Imlec().position();
    const double kaydirma = editor.DikeyKaydirma();
    editor.StilAyarla(TStilModel(sayfa));
    TBelgeAktarim::Yukle(belge, html, editor.Stil(), false);
    belge->setModified(degisik);
    QTextCursor c(belge);
    c.setPosition(qBound(0, konum, belge->characterCount() - 1));
    editor.ImlecAyarla(c);
    editor.DikeyKaydirmaAyarla(kaydirma);
    editor.Yenile();
}

void EditorHtmlAyarla(IBelgeEditor& editor, const QString& html)
{
    // The content is replaced, the document is marked unmodified, and the caret goes to the start.
    TBelgeAktarim::Yukle(editor.Belge(), html, editor.Stil(), false);
    editor.Belge()->setModified(false);
    editor.ImlecAyarla(QTextCursor(editor.Belge()));
}

void EditorHtmlBaytAyarla(IBelgeEditor& editor, const QByteArray& bayt)
{
    // Same as EditorHtmlAyarla, but from raw file bytes through BaytYukle.
    TBelgeAktarim::BaytYukle(editor.Belge(), bayt, editor.Stil());
    editor.Belge()->setModified(false);
    editor.ImlecAyarla(QTextCursor(editor.Belge()));
}

QString EditorHtmlGetir(IBelgeEditor& editor)
{
    return TBelgeAktarim::HtmlGetir(editor.Belge(), editor.Stil());
}

void EditorHtmlEkle(IBelgeEditor& editor, const QString& html)
{
    QTextCursor c = editor.Imlec();
    TBelgeAktarim::HtmlEkle(c, html, editor.Stil());
    // The editor caret is set to wherever HtmlEkle left c.
    editor.ImlecAyarla(c);
}

std::optional<TBelgeDugum> UstEtiketBul(IBelgeEditor& editor, const QString& etiket)
{
    QTextDocument* belge = editor.Belge();
    const int konum = editor.Imlec().position();
    const auto liste = BelgeDugum::Tumu(belge);
    // The innermost node that starts at or before the caret and whose block holds the caret.
    const int blok = belge->findBlock(konum).blockNumber();
    const QTextCharFormat f = editor.Imlec().charFormat();
    const TZincir zincir = ZincirOku(f.property(BelgeOzellik::SatirIci));
    // enIc holds the last qualifying index, which the climb below starts from.
    int enIc = -1;
    for (int i = 0; i < int(liste.size()); ++i) {
        const TBelgeDugum& d = liste[size_t(i)];
        if (d.Blok > blok)
            break;
        if (d.Tur == TDugumTur::Sarmal || d.Tur == TDugumTur::Blok) {
            if (d.Blok == blok || d.Tur == TDugumTur::Sarmal)
                enIc = i;
        } else if (d.Tur == TDugumTur::SatirIci && d.Blok == blok) {
            for (const TElemanKaydi& e : zincir)
                if (e.Uid == d.Uid)
                    enIc = i;
        }
    }
    // A container seen earlier counts only when it still encloses the caret's block.
    const TZincir sarmal = ZincirOku(belge->findBlockByNumber(blok).blockFormat().property(BelgeOzellik::Sarmallar));
    // Climbs parents through Ust until -1. A container is passed over, though not the climb
    // through it, unless its Uid appears in the caret block's Sarmallar chain.
    for (int i = enIc; i >= 0; i = liste[size_t(i)].Ust) {
        const TBelgeDugum& d = liste[size_t(i)];
        if (d.Tur == TDugumTur::Sarmal) {
            bool icinde = false;
            for (const TElemanKaydi& e : sarmal)
                icinde = icinde || e.Uid == d.Uid;
            if (!icinde)
                continue;
        }
        if (AsciiEsit(d.Etiket, etiket))
            return d;
    }
    return std::nullopt;
}

std::vector<TBelgeDugum> EtiketDugumleriGetir(IBelgeEditor& editor, const QString& etiket)
{
    const auto liste = BelgeDugum::Tumu(editor.Belge());
    std::vector<TBelgeDugum> sonuc;
    // Only outermost matches are returned: a node is skipped when any ancestor has already
    // matched, so an h1 inside an h1 yields only the outer one. eslesti is read for ancestors, so
    // an ancestor counts only if it comes earlier in the list.
    std::vector<bool> eslesti(liste.size(), false);
    for (size_t i = 0; i < liste.size(); ++i) {
        const TBelgeDugum& d = liste[i];
        bool altinda = false;
        for (int u = d.Ust; u >= 0 && !altinda; u = liste[size_t(u)].Ust)
            altinda = eslesti[size_t(u)];
        if (altinda)
            continue;
        if (AsciiEsit(d.Etiket, etiket)) {
            eslesti[i] = true;
            sonuc.push_back(d);
        }
    }
    return sonuc;
}

std::vector<TBelgeDugum> BasliklariGetir(IBelgeEditor& editor)
{
    return EtiketDugumleriGetir(editor, QStringLiteral("h1"));
}

QStringList BaslikIdleriGetir(IBelgeEditor& editor)
{
    QStringList idler;
    // Ids are returned in heading order as BelgeDugum::Oznitelik gives them, without Kirp.
    for (const TBelgeDugum& d : BasliklariGetir(editor))
        idler << BelgeDugum::Oznitelik(editor.Belge(), d, QStringLiteral("id"));
    return idler;
}

void BaslikIdleriDuzelt(IBelgeEditor& editor, const std::vector<TBelgeDugum>* basliklar)
{
    // The given headings are used when the pointer is non-null; otherwise they are collected
    // afresh.
    IdVer(editor, basliklar ? *basliklar : BasliklariGetir(editor));
}

void IdleriDuzelt(IBelgeEditor& editor)
{
    // h1 and p nodes share one pool of ids, so a p cannot keep an id already taken by an earlier
    // h1; Nesne nodes are left out.
    std::vector<TBelgeDugum> secilen;
    for (const TBelgeDugum& d : BelgeDugum::Tumu(editor.Belge()))
        if (d.Tur != TDugumTur::Nesne && (d.Etiket == u"h1" || d.Etiket == u"p"))
            secilen.push_back(d);
    IdVer(editor, secilen);
}

bool BaslikIcindeMi(IBelgeEditor& editor, const TBelgeDugum& dugum)
{
    const auto liste = BelgeDugum::Tumu(editor.Belge());
    // The node is located in a fresh list by matching all of its identifying fields, and
    // AtaEtiketi then decides h1 ancestry. When no match is found, only the node's own tag
    // decides.
    for (size_t i = 0; i < liste.size(); ++i) {
        const TBelgeDugum& d = liste[i];
        if (d.Tur == dugum.Tur && d.Blok == dugum.Blok && d.Konum == dugum.Konum && d.Uid == dugum.Uid &&
            d.Etiket == dugum.Etiket)
            return BelgeDugum::AtaEtiketi(liste, int(i), QStringLiteral("h1"));
    }
    return AsciiEsit(dugum.Etiket, QStringLiteral("h1"));
}

namespace {
// Removes every character whose format has the Imlec object type and returns how many were
// removed. Through onceSilinen it also reports how many lay before konum, which the caller
// subtracts from the caret.
int ImlecleriSil(QTextDocument* belge, int konum, int* onceSilinen)
{
    int adet = 0;
    *onceSilinen = 0;
    QTextCursor c(belge);
    for (QTextBlock b = belge->begin(); b.isValid(); b = b.next()) {
        std::vector<int> yerler;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (fr.isValid() && fr.charFormat().objectType() == BelgeNesne::Imlec)
                for (int i = 0; i < fr.length(); ++i)
                    yerler.push_back(fr.position() + i);
        }
        // Within a block, deletion runs from the last position backwards, so the positions still
        // waiting in yerler stay valid.
        for (auto y = yerler.rbegin(); y != yerler.rend(); ++y) {
            c.setPosition(*y);
            c.setPosition(*y + 1, QTextCursor::KeepAnchor);
            c.removeSelectedText();
            ++adet;
            if (*y < konum)
                ++*onceSilinen;
        }
    }
    return adet;
}
} // namespace

// Keeps a single prompter cursor: old ones are removed first, then one object character is
// inserted where the caret was, shifted left by the cursors removed before it. For a caret at 10
// with one cursor at 4, the new one goes at 9. Everything happens inside one edit block.
void PrompterImlecEkle(IBelgeEditor& editor)
{
    QTextDocument* belge = editor.Belge();
    QTextCursor imlec = editor.Imlec();
    imlec.clearSelection();
    QTextCursor c(belge);
    c.beginEditBlock();
    int once = 0;
    const int konum = imlec.position();
    ImlecleriSil(belge, konum, &once);
    QTextCursor yeni(belge);
    yeni.setPosition(qBound(0, konum - once, belge->characterCount() - 1));
    QTextCharFormat f = yeni.charFormat();
    f.setObjectType(BelgeNesne::Imlec);
    // The Oznitelikler property is cleared, so the object does not carry the attributes of the
    // text whose format it took.
    f.clearProperty(BelgeOzellik::Oznitelikler);
    yeni.insertText(QString(QChar::ObjectReplacementCharacter), f);
    c.endEditBlock();
    TBelgeNesneCizici::Kaydet(belge);
    editor.ImlecAyarla(yeni);
}

void PrompterImlecSil(IBelgeEditor& editor)
{
    int once = 0;
    QTextCursor c(editor.Belge());
    c.beginEditBlock();
    // Removes every prompter cursor in one edit block; the before-count is not needed here, so
    // konum is 0.
    ImlecleriSil(editor.Belge(), 0, &once);
    c.endEditBlock();
}

QString BelgeHtmlGetir(IBelgeEditor& editor)
{
    // The well-formed XML export that the story operations parse.
    return TBelgeAktarim::XmlGetir(editor.Belge(), editor.Stil());
}

void HaberYapisiDuzelt(IBelgeEditor& editor)
{
    HtmlDom::TDoc dom = DomGetir(editor);
    // The editor is rewritten only when a heading was actually lifted; an already flat document is
    // left untouched.
    if (BasliklariKaldir(dom.get()))
        DomYaz(editor, dom.get());
}

void HaberTasiIndeks(IBelgeEditor& editor, int tasinan, int onune)
{
    // Indexes refer to the h1 list from BaslikIdleriGetir. An out-of-range onune gives an empty
    // target, which HaberTasi treats as a move to the end, so with three stories (0, 5) moves the
    // first one last.
    const QStringList idler = BaslikIdleriGetir(editor);
    if (tasinan < 0 || tasinan >= idler.size())
        return;
    const QString hedef = onune >= 0 && onune < idler.size() ? idler[onune] : QString();
    HaberTasi(editor, idler[tasinan], hedef);
}

void HaberTasi(IBelgeEditor& editor, const QString& kod0, const QString& hedefKod0)
{
    const QString kod = Kirp(kod0), hedefKod = Kirp(hedefKod0);
    // An empty id, or a move in front of itself, does nothing.
    if (kod.isEmpty() || kod == hedefKod)
        return;
    HtmlDom::TDoc dom = DomGetir(editor);
    BasliklariKaldir(dom.get());
    xmlNode* kok = xmlDocGetRootElement(dom.get());
    xmlNode* kap = nullptr;
    // Stories are looked for only among the direct children of the container: the root itself when
    // it is body, otherwise the root's first child when the root is html.
    if (Ad(kok) == u"body")
        kap = kok;
    else if (Ad(kok) == u"html" && kok->children)
        kap = kok->children;
    if (!kap)
        return;
    xmlNode* kaynak = nullptr;
    xmlNode* hedef = nullptr;
    int eslesme = 0;
    // The scan stops once both source and target are found; the first h1 with each id wins.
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
    if (!kaynak)
        return;
    // Moves the nodes from the source h1 up to the next h1 at this level, or to the end, one at a
    // time. Each node is deep-copied before the target or appended to the container, then the
    // original is freed. body[h1#a, p1, h1#b, p2] moved to the end becomes [h1#b, p2, h1#a, p1].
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
    // The write-back reloads the whole document, so it is marked modified and the view is
    // refreshed.
    DomYaz(editor, dom.get());
    editor.Belge()->setModified(true);
    editor.Yenile();
}

void HaberGizle(IBelgeEditor& editor, const QString& kod, int gizli)
{
    // Headings are flattened and ids repaired first, each as its own document change, so the
    // lookup below finds a single heading with the id kod.
    HaberYapisiDuzelt(editor);
    IdleriDuzelt(editor);
    HtmlDom::TDoc dom = DomGetir(editor);
    xmlNode* baslik = nullptr;
    // The first h1 anywhere in document order whose id equals kod exactly is used.
    for (xmlNode* n = xmlDocGetRootElement(dom.get()); n && !baslik; n = Sonraki(n))
        if (n->type == XML_ELEMENT_NODE && Ad(n) == u"h1" && HtmlDom::Oznitelik(n, "id") == kod)
            baslik = n;
    if (!baslik)
        return;
    bool degisti = false;
    // The heading and its following siblings up to the next h1 are switched; non-element siblings
    // are skipped. Values of gizli other than 0 and 1 change nothing.
    for (xmlNode* n = baslik; n; n = n->next) {
        if (n != baslik && n->type == XML_ELEMENT_NODE && Ad(n) == u"h1")
            break;
        if (n->type != XML_ELEMENT_NODE)
            continue;
        const bool var = HtmlDom::OzniteliVar(n, "disabled");
        if (gizli == 0 && var) {
            HtmlDom::OznitelikSil(n, "disabled");
            degisti = true;
        } else if (gizli == 1 && !var) {
            // disabled is added with an empty value.
            HtmlDom::OznitelikAyarla(n, "disabled", QString());
            degisti = true;
        }
    }
    // Nothing is reloaded when every element already had the requested state.
    if (!degisti)
        return;
    DomYaz(editor, dom.get());
    editor.Belge()->setModified(true);
    editor.Yenile();
}

void SatirIciStilTemizle(IBelgeEditor& editor)
{
    // The HTML form goes through the tolerant reader, so parsing cannot fail here; the editor is
    // rewritten only when some style changed.
    HtmlDom::TDoc dom = HtmlDom::HtmlOku(TBelgeAktarim::HtmlGetir(editor.Belge(), editor.Stil()));
    xmlNode* kok = xmlDocGetRootElement(dom.get());
    if (kok && StilTemizle(kok))
        DomYaz(editor, dom.get());
}

namespace {

const char kIsaret[] = "data-lumascrip-hedef";

// Finds the element in the XML form through a marker attribute that changes nothing of the look;
// islem edits the tree, which is then loaded back, all in one undo step.
template <typename F> void ElemanDuzenle(IBelgeEditor& editor, const TBelgeDugum& dugum, F islem)
{
    // Object nodes are not edited.
    if (dugum.Tur == TDugumTur::Nesne)
        return;
    QTextDocument* belge = editor.Belge();
    QTextCursor grup(belge);
    // The block groups setting the marker, the reload and the marker's removal into one undo step.
    grup.beginEditBlock();
    // The marker is set on the node in the rich-text document, so the export carries it on the
    // matching XML element.
    BelgeDugum::OznitelikAyarla(belge, dugum, QString::fromLatin1(kIsaret), QStringLiteral("1"));
    try {
        HtmlDom::TDoc dom = DomGetir(editor);
        xmlNode* hedef = nullptr;
        for (xmlNode* n = xmlDocGetRootElement(dom.get()); n && !hedef; n = Sonraki(n))
            if (n->type == XML_ELEMENT_NODE && HtmlDom::OzniteliVar(n, kIsaret))
                hedef = n;
        if (hedef) {
            HtmlDom::OznitelikSil(hedef, kIsaret);
            islem(dom.get(), hedef);
            DomYaz(editor, dom.get());
        } else {
            BelgeDugum::OznitelikSil(belge, dugum, QString::fromLatin1(kIsaret));
        }
    } catch (...) {
        // On any exception the open block is closed and undone, which takes the marker off again;
        // the exception then reaches the caller.
        grup.endEditBlock();
        belge->undo();
        throw;
    }
    grup.endEditBlock();
    belge->setModified(true);
    editor.Yenile();
}

} // namespace

void ElemanCoz(IBelgeEditor& editor, const TBelgeDugum& dugum)
{
    ElemanDuzenle(editor, dugum, [](xmlDoc*, xmlNode* hedef) {
        // An element whose parent is not an element, such as the root, is left as it is.
        if (!hedef->parent || hedef->parent->type != XML_ELEMENT_NODE)
            return; // the body stays
        // Children are moved one by one in front of the element, which keeps their order; the now
        // empty element is then freed.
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
        // The old content is freed first, so an empty or markup-free fragment leaves the element
        // empty or holding only the fragment's text.
        while (hedef->children) {
            xmlNode* c = hedef->children;
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        }
        const HtmlDom::TDoc parca = HtmlDom::HtmlOku(html);
        xmlNode* kok = xmlDocGetRootElement(parca.get());
        xmlNode* govde = kok ? HtmlDom::IlkCocukEleman(kok, "body") : nullptr;
        // The children of the fragment's body are deep-copied into dom with xmlDocCopyNode,
        // because parca and its nodes are freed when the lambda returns.
        for (xmlNode* c = govde ? govde->children : nullptr; c; c = c->next)
            xmlAddChild(hedef, xmlDocCopyNode(c, dom, 1));
    });
}

// This and the next two functions forward straight to the editor's vertical scroll methods,
// passing their values as given.
double DikeyKaydirmaGetir(IBelgeEditor& editor)
{
    return editor.DikeyKaydirma();
}

void DikeyKaydirmaAyarla(IBelgeEditor& editor, double deger)
{
    editor.DikeyKaydirmaAyarla(deger);
}

void DikeyKaydirmaAnimasyon(IBelgeEditor& editor, int hedef, double sureSn)
{
    editor.DikeyKaydirmaAnimasyon(hedef, sureSn);
}
