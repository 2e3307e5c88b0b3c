/*
 * Works on the script held by any IBelgeEditor: loading and exporting its HTML through
 * BelgeAktarim, locating elements in the node list from BelgeDugum::Tumu, keeping heading and
 * paragraph ids unique, placing the prompter cursor object and passing scroll requests through.
 * Each whole-content load resets the modified flag and moves the caret to the start. It raises the
 * generation counter last, so anyone watching the counter sees the new content. Edits that touch
 * several places run inside one edit block so they form a single undo step.
 */
#include "EditorIcerik.h"

#include "BelgeAktarim.h"
#include "BelgeBicim.h"
#include "BelgeNesneCizici.h"
#include "BelgeOzellik.h"

#include <shared/text/GenelYardimci.h>

#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

using EditorIcerik::TIdKume;
using EditorIcerik::YeniId;

// Gives each node a valid id; true when one was set.
bool IdVer(IBelgeEditor& editor, const std::vector<TBelgeDugum>& dugumler)
{
    QTextDocument* belge = editor.Belge();
    TIdKume gorulen;
    gorulen.reserve(qsizetype(dugumler.size()));
    bool degisti = false;
    QTextCursor c(belge);
    c.beginEditBlock();
    // The seen set holds ids in ASCII lower case, so Ab12 followed by ab12 counts as a repeat, and
    // ids shorter than four characters are replaced too. Example: ids Ab12, ab12, x keep the first
    // and give the other two fresh ones.
    for (const TBelgeDugum& d : dugumler) {
        QString id = Kirp(BelgeDugum::Oznitelik(belge, d, QStringLiteral("id")));
        if (id.size() < 4 || gorulen.contains(AsciiKucuk(id))) {
            id = YeniId(gorulen);
            BelgeDugum::OznitelikAyarla(belge, d, QStringLiteral("id"), id);
            degisti = true;
        }
        gorulen.insert(AsciiKucuk(id));
    }
    c.endEditBlock();
    if (degisti && !belge->isModified())
        belge->setModified(true);
    return degisti;
}

// Removes every prompter cursor character and returns how many it removed; *onceSilinen counts
// those that stood before konum, so a caller can shift a saved position. Example: caret at 10 with
// cursors at 3 and 15 gives 2 removed, 1 of them before.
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
        // Positions are gathered first and removed from the last back, so each removal leaves the
        // positions still to go where they were.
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

namespace EditorIcerik {

QString YeniId(const TIdKume& gorulen)
{
    // Re-drawn while it collides with an id already met.
    for (;;) {
        // Twelve random characters, looked up in lower case like the stored ids.
        const QString id = RastgeleMetin(12, true, false, true, false);
        if (!gorulen.contains(AsciiKucuk(id)))
            return id;
    }
}

// A document whose generation was never raised has no such property and reads as 0.
int BelgeNesil(const QTextDocument* belge)
{
    return belge->property(BelgeOzellik::kNesil).toInt();
}

void EditorHtmlAyarla(IBelgeEditor& editor, const QString& html)
{
    BelgeAktarim::Yukle(editor.Belge(), html, editor.Stil(), false);
    editor.Belge()->setModified(false);
    editor.ImlecAyarla(QTextCursor(editor.Belge()));
    editor.Belge()->setProperty(BelgeOzellik::kNesil, BelgeNesil(editor.Belge()) + 1);
}

bool EditorHazirAyarla(IBelgeEditor& editor, const BelgeAktarim::THazir& hazir)
{
    // A draft that does not fit also leaves the flag, the caret and the generation untouched.
    if (!BelgeAktarim::HazirYukle(editor.Belge(), hazir, editor.Stil()))
        return false;
    editor.Belge()->setModified(false);
    editor.ImlecAyarla(QTextCursor(editor.Belge()));
    editor.Belge()->setProperty(BelgeOzellik::kNesil, BelgeNesil(editor.Belge()) + 1);
    return true;
}

void EditorHtmlBaytAyarla(IBelgeEditor& editor, const QByteArray& bayt)
{
    BelgeAktarim::BaytYukle(editor.Belge(), bayt, editor.Stil());
    editor.Belge()->setModified(false);
    editor.ImlecAyarla(QTextCursor(editor.Belge()));
    editor.Belge()->setProperty(BelgeOzellik::kNesil, BelgeNesil(editor.Belge()) + 1);
}

QString EditorHtmlGetir(IBelgeEditor& editor)
{
    return BelgeAktarim::HtmlGetir(editor.Belge(), editor.Stil());
}

void EditorHtmlEkle(IBelgeEditor& editor, const QString& html)
{
    // Works on a copy of the caret and hands it back, so the caret ends where the insertion left
    // it.
    QTextCursor c = editor.Imlec();
    BelgeAktarim::HtmlEkle(c, html, editor.Stil());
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
    const TZincir zincir = BelgeBicim::ZincirOku(f.property(BelgeOzellik::SatirIci));
    // enIc ends at the last candidate in list order: containers met at or before the caret's
    // block, block elements of that block, and inline elements of that block whose uid is in the
    // caret's inline chain.
    int enIc = -1;
    for (int i = 0; i < int(liste.size()); ++i) {
        const TBelgeDugum& d = liste[size_t(i)];
        // The list runs in block order, so the first node past the caret's block ends the scan.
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
    const TZincir sarmal =
        BelgeBicim::ZincirOku(belge->findBlockByNumber(blok).blockFormat().property(BelgeOzellik::Sarmallar));
    // Climbs through parent indices (Ust, negative above the top); a container passed over still
    // lets its own parents be tried, and the first tag match wins.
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
    std::vector<bool> eslesti(liste.size(), false);
    // A node is skipped when any ancestor already matched, which needs each parent to come earlier
    // in the list. Example: an h1 inside an h1 yields only the outer one.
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
    for (const TBelgeDugum& d : BasliklariGetir(editor))
        idler << BelgeDugum::Oznitelik(editor.Belge(), d, QStringLiteral("id"));
    return idler;
}

void BaslikIdleriDuzelt(IBelgeEditor& editor, const std::vector<TBelgeDugum>* basliklar)
{
    // Without a list, the document's current headings are used.
    IdVer(editor, basliklar ? *basliklar : BasliklariGetir(editor));
}

void IdleriDuzelt(IBelgeEditor& editor)
{
    std::vector<TBelgeDugum> secilen;
    // Headings and paragraphs share one seen set, so no paragraph repeats a heading's id; tags
    // compare exactly, as stored in lower case.
    for (const TBelgeDugum& d : BelgeDugum::Tumu(editor.Belge()))
        if (d.Tur != TDugumTur::Nesne && (d.Etiket == u"h1" || d.Etiket == u"p"))
            secilen.push_back(d);
    IdVer(editor, secilen);
}

bool BaslikIcindeMi(IBelgeEditor& editor, const TBelgeDugum& dugum)
{
    const auto liste = BelgeDugum::Tumu(editor.Belge());
    for (size_t i = 0; i < liste.size(); ++i) {
        // The node is found again in a fresh list by its fields because AtaEtiketi needs its
        // index; a node no longer in the list is judged by its own tag.
        const TBelgeDugum& d = liste[i];
        if (d.Tur == dugum.Tur && d.Blok == dugum.Blok && d.Konum == dugum.Konum && d.Uid == dugum.Uid &&
            d.Etiket == dugum.Etiket)
            return BelgeDugum::AtaEtiketi(liste, int(i), QStringLiteral("h1"));
    }
    return AsciiEsit(dugum.Etiket, QStringLiteral("h1"));
}

void PrompterImlecEkle(IBelgeEditor& editor)
{
    QTextDocument* belge = editor.Belge();
    QTextCursor imlec = editor.Imlec();
    // The copy's selection is dropped so its position is the caret itself.
    imlec.clearSelection();
    QTextCursor c(belge);
    c.beginEditBlock();
    int once = 0;
    const int konum = imlec.position();
    // Removals before the caret shift it: caret 10 with an old cursor at 3 puts the new one at 9.
    ImlecleriSil(belge, konum, &once);
    QTextCursor yeni(belge);
    // Clamped to characterCount() - 1, the last position a cursor may take.
    yeni.setPosition(qBound(0, konum - once, belge->characterCount() - 1));
    // The object takes the formatting where it lands, minus any element attributes.
    QTextCharFormat f = yeni.charFormat();
    f.setObjectType(BelgeNesne::Imlec);
    f.clearProperty(BelgeOzellik::Oznitelikler);
    yeni.insertText(QString(QChar::ObjectReplacementCharacter), f);
    c.endEditBlock();
    // Registered after the edit so the layout has a handler for the new object; kinds already
    // bound are skipped.
    TBelgeNesneCizici::Kaydet(belge);
    editor.ImlecAyarla(yeni);
}

void PrompterImlecSil(IBelgeEditor& editor)
{
    int once = 0;
    QTextCursor c(editor.Belge());
    c.beginEditBlock();
    // With position 0 no removal counts as before it, and only the removal itself matters here.
    ImlecleriSil(editor.Belge(), 0, &once);
    c.endEditBlock();
}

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

} // namespace EditorIcerik
