/*
 * Builds a flat node list from the element data stored in block and character format properties,
 * then reads and rewrites those nodes' attributes and text. Tumu walks blocks and fragments once,
 * turning container chains on block formats, block tags and inline chains on character formats
 * into nodes with parent indexes. The other functions take one such node and find their way back
 * into the document from its block number, position and uid, so a node only points at the right
 * place while the document is as it was when Tumu ran. Attribute changes rewrite the stored lists
 * as one undoable edit.
 */
#include "BelgeDugum.h"

#include "BelgeBicim.h"
#include "BelgeOzellik.h"

#include <shared/text/GenelYardimci.h>

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace BelgeDugum {

namespace {

// The lower-cased name of the first tag in a raw HTML snippet: the characters after the first < up
// to white space, > or /; e.g. <img src=a> gives img. Empty when there is no <.
QString HamEtiket(const QString& html)
{
    qsizetype i = html.indexOf(u'<');
    if (i < 0)
        return {};
    qsizetype j = i + 1;
    while (j < html.size() && !html[j].isSpace() && html[j] != u'>' && html[j] != u'/')
        ++j;
    return AsciiKucuk(html.mid(i + 1, j - i - 1));
}

bool ZincirdeVar(const TZincir& z, int uid)
{
    for (const TElemanKaydi& e : z)
        if (e.Uid == uid)
            return true;
    return false;
}

// Calls f for each valid fragment of the block, in order.
template <typename F> void Parcalar(const QTextBlock& b, F f)
{
    for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid())
            f(it.fragment());
}

} // namespace

std::vector<TBelgeDugum> Tumu(const QTextDocument* belge)
{
    std::vector<TBelgeDugum> liste;
    // The containers open at the current block, outermost first. Each block's chain is matched
    // against it by uid from the start: the common prefix stays open, the rest is closed, and the
    // block's further entries are pushed.
    std::vector<std::pair<int, int>> sarmal; // uid, index
    // An inline element that holds a block is inline on its lines and a container of the block: one node.
    QHash<int, int> gorulen; // uid, index
    // Adds a node and returns its index. A uid already seen is not added again and its first index
    // is returned instead, so an element met in several blocks stays one node at its first
    // position.
    const auto ekle = [&](const TBelgeDugum& d) {
        if (d.Uid > 0) {
            const auto it = gorulen.constFind(d.Uid);
            if (it != gorulen.cend())
                return *it;
            gorulen.insert(d.Uid, int(liste.size()));
        }
        liste.push_back(d);
        return int(liste.size()) - 1;
    };
    for (QTextBlock b = belge->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        const TZincir z = BelgeBicim::ZincirOku(bf.property(BelgeOzellik::Sarmallar));
        // E.g. with open uids 3, 7 and a block chain of 3, 9: the prefix length is 1, 7 is closed,
        // and 9 becomes a new node whose parent is 3's node.
        size_t ortak = 0;
        while (ortak < sarmal.size() && ortak < z.size() && sarmal[ortak].first == z[ortak].Uid)
            ++ortak;
        sarmal.resize(ortak);
        for (size_t k = ortak; k < z.size(); ++k) {
            const TBelgeDugum d{TDugumTur::Sarmal, z[k].Etiket,  z[k].Uid,
                                b.blockNumber(),   b.position(), sarmal.empty() ? -1 : sarmal.back().second};
            sarmal.emplace_back(z[k].Uid, ekle(d));
        }
        // Inline elements and objects of this block hang under the block's own node when the block
        // has a tag, else under the innermost open container.
        int blokUst = sarmal.empty() ? -1 : sarmal.back().second;
        const QString etiket = bf.stringProperty(BelgeOzellik::Etiket);
        if (!etiket.isEmpty()) {
            liste.push_back({TDugumTur::Blok, etiket, 0, b.blockNumber(), b.position(), blokUst});
            blokUst = int(liste.size()) - 1;
        }
        // The inline stack starts empty in each block; an inline element that goes on into the
        // next block is met again there and folded into its first node by ekle.
        std::vector<std::pair<int, int>> satir;
        Parcalar(b, [&](const QTextFragment& fr) {
            const QTextCharFormat f = fr.charFormat();
            const TZincir c = BelgeBicim::ZincirOku(f.property(BelgeOzellik::SatirIci));
            size_t o = 0;
            while (o < satir.size() && o < c.size() && satir[o].first == c[o].Uid)
                ++o;
            satir.resize(o);
            for (size_t k = o; k < c.size(); ++k) {
                satir.emplace_back(c[k].Uid, ekle({TDugumTur::SatirIci, c[k].Etiket, c[k].Uid, b.blockNumber(),
                                                   fr.position(), satir.empty() ? blokUst : satir.back().second}));
            }
            const int ust = satir.empty() ? blokUst : satir.back().second;
            const int tur = f.objectType();
            // Only cursor and hidden-HTML objects become nodes, one per character, because
            // adjacent objects with the same format share a fragment; a hidden one is named by the
            // first tag of its raw HTML.
            if (tur == BelgeNesne::Imlec || tur == BelgeNesne::GizliHtml) {
                const QString ad = tur == BelgeNesne::Imlec ? QStringLiteral("promptercursor")
                                                            : HamEtiket(f.stringProperty(BelgeOzellik::HamHtml));
                for (int i = 0; i < fr.length(); ++i)
                    liste.push_back({TDugumTur::Nesne, ad, 0, b.blockNumber(), fr.position() + i, ust});
            }
        });
    }
    return liste;
}

bool AtaEtiketi(const std::vector<TBelgeDugum>& liste, int indeks, const QString& etiket)
{
    // Follows Ust links starting from indeks itself; an index of -1 (the body) or one out of range
    // ends the walk with false.
    for (int i = indeks; i >= 0 && i < int(liste.size()); i = liste[size_t(i)].Ust)
        if (AsciiEsit(liste[size_t(i)].Etiket, etiket))
            return true;
    return false;
}

QStringList Oznitelikler(const QTextDocument* belge, const TBelgeDugum& d)
{
    const QTextBlock b = belge->findBlockByNumber(d.Blok);
    switch (d.Tur) {
    case TDugumTur::Blok:
        return BelgeBicim::OznitelikOku(b.blockFormat().property(BelgeOzellik::Oznitelikler));
    case TDugumTur::Sarmal:
        for (const TElemanKaydi& e : BelgeBicim::ZincirOku(b.blockFormat().property(BelgeOzellik::Sarmallar)))
            if (e.Uid == d.Uid)
                return e.Oznitelik;
        return {};
    case TDugumTur::SatirIci:
    case TDugumTur::Nesne: {
        QStringList sonuc;
        bool bulundu = false;
        Parcalar(b, [&](const QTextFragment& fr) {
            // Fragments ending at or before Konum lie before the node; once a match is found, the
            // remaining fragments are skipped. An object takes the first fragment past that point,
            // while an inline node takes the first one whose chain holds its uid.
            if (bulundu || fr.position() + fr.length() <= d.Konum)
                return;
            const QTextCharFormat f = fr.charFormat();
            if (d.Tur == TDugumTur::Nesne) {
                sonuc = BelgeBicim::OznitelikOku(f.property(BelgeOzellik::Oznitelikler));
                bulundu = true;
                return;
            }
            for (const TElemanKaydi& e : BelgeBicim::ZincirOku(f.property(BelgeOzellik::SatirIci)))
                if (e.Uid == d.Uid)
                    sonuc = e.Oznitelik, bulundu = true;
        });
        return sonuc;
    }
    }
    return {};
}

QString Oznitelik(const QTextDocument* belge, const TBelgeDugum& d, const QString& ad, bool* var)
{
    return BelgeBicim::OznitelikDeger(Oznitelikler(belge, d), ad, var);
}

void OznitelikleriYaz(QTextDocument* belge, const TBelgeDugum& d, const QStringList& oz)
{
    QTextCursor c(belge);
    // Everything up to endEditBlock becomes one undo step.
    c.beginEditBlock();
    auto zincirYaz = [&](TZincir z) {
        for (TElemanKaydi& e : z)
            if (e.Uid == d.Uid)
                e.Oznitelik = oz;
        return BelgeBicim::ZincirVariant(z);
    };
    switch (d.Tur) {
    case TDugumTur::Blok: {
        const QTextBlock b = belge->findBlockByNumber(d.Blok);
        QTextBlockFormat bf = b.blockFormat();
        // An empty list clears the property instead of storing empty text, so the format stays
        // equal to one that never had attributes.
        if (oz.isEmpty())
            bf.clearProperty(BelgeOzellik::Oznitelikler);
        else
            bf.setProperty(BelgeOzellik::Oznitelikler, BelgeBicim::OznitelikVariant(oz));
        c.setPosition(b.position());
        c.setBlockFormat(bf);
        break;
    }
    case TDugumTur::Sarmal:
    case TDugumTur::SatirIci:
    case TDugumTur::Nesne: {
        // An element's parts: the blocks it encloses and the runs inside it, up to the first block it has
        // no part in.
        struct TAralik {
            int bas, uzunluk;
            QTextCharFormat f;
        };
        std::vector<TAralik> araliklar;
        std::vector<std::pair<int, QTextBlockFormat>> bloklar;
        // Changes are gathered first and written only after the walk, so the blocks and fragments
        // being walked are not reformatted while the walk is still reading them.
        for (QTextBlock b = belge->findBlockByNumber(d.Blok); b.isValid(); b = b.next()) {
            bool var = false;
            if (d.Tur != TDugumTur::Nesne) {
                QTextBlockFormat bf = b.blockFormat();
                const TZincir z = BelgeBicim::ZincirOku(bf.property(BelgeOzellik::Sarmallar));
                if (ZincirdeVar(z, d.Uid)) {
                    var = true;
                    bf.setProperty(BelgeOzellik::Sarmallar, zincirYaz(z));
                    bloklar.emplace_back(b.position(), bf);
                }
            }
            Parcalar(b, [&](const QTextFragment& fr) {
                if (fr.position() + fr.length() <= d.Konum)
                    return;
                QTextCharFormat f = fr.charFormat();
                if (d.Tur == TDugumTur::Nesne) {
                    // Only the object's own character is rewritten, a range of one at Konum, even
                    // when its fragment holds several objects with the same format.
                    if (fr.position() <= d.Konum && araliklar.empty()) {
                        f.setProperty(BelgeOzellik::Oznitelikler, BelgeBicim::OznitelikVariant(oz));
                        araliklar.push_back({d.Konum, 1, f});
                    }
                    return;
                }
                const TZincir z = BelgeBicim::ZincirOku(f.property(BelgeOzellik::SatirIci));
                if (ZincirdeVar(z, d.Uid)) {
                    var = true;
                    f.setProperty(BelgeOzellik::SatirIci, zincirYaz(z));
                    araliklar.push_back({fr.position(), fr.length(), f});
                }
            });
            // An object lies in one block, so its walk ends after the first block; for the others
            // the walk ends at the first block that holds no part of the element.
            if (!var || d.Tur == TDugumTur::Nesne)
                break;
        }
        for (const auto& [konum, bf] : bloklar) {
            c.setPosition(konum);
            c.setBlockFormat(bf);
        }
        for (const TAralik& a : araliklar) {
            c.setPosition(a.bas);
            c.setPosition(a.bas + a.uzunluk, QTextCursor::KeepAnchor);
            c.setCharFormat(a.f);
        }
        break;
    }
    }
    c.endEditBlock();
}

void OznitelikAyarla(QTextDocument* belge, const TBelgeDugum& d, const QString& ad, const QString& deger)
{
    QStringList oz = Oznitelikler(belge, d);
    bool var = false;
    // Nothing is written when the attribute already has that value. An absent attribute with an
    // empty deger still counts as a change, because var is false, and is appended.
    if (BelgeBicim::OznitelikDeger(oz, ad, &var) == deger && var)
        return;
    BelgeBicim::OznitelikYaz(oz, ad, deger);
    OznitelikleriYaz(belge, d, oz);
}

bool OznitelikSil(QTextDocument* belge, const TBelgeDugum& d, const QString& ad)
{
    QStringList oz = Oznitelikler(belge, d);
    // An absent name leaves the document without any edit.
    if (!BelgeBicim::OznitelikKaldir(oz, ad))
        return false;
    OznitelikleriYaz(belge, d, oz);
    return true;
}

QString Metin(const QTextDocument* belge, const TBelgeDugum& d)
{
    QString s;
    auto parca = [&](const QTextFragment& fr) {
        // Objects stand for no text and are skipped.
        if (fr.charFormat().objectType() == QTextFormat::NoObject)
            s += fr.text();
    };
    switch (d.Tur) {
    case TDugumTur::Nesne:
        return {};
    case TDugumTur::Blok:
        Parcalar(belge->findBlockByNumber(d.Blok), parca);
        break;
    case TDugumTur::Sarmal:
    case TDugumTur::SatirIci:
        // Whole blocks it encloses, its runs in the others, up to the first block it has no part in.
        for (QTextBlock b = belge->findBlockByNumber(d.Blok); b.isValid(); b = b.next()) {
            // kap makes every fragment of the block count; otherwise each fragment counts by its
            // own inline chain, and var records whether the block had any part at all.
            const bool kap =
                ZincirdeVar(BelgeBicim::ZincirOku(b.blockFormat().property(BelgeOzellik::Sarmallar)), d.Uid);
            QString blokMetni;
            bool var = kap;
            Parcalar(b, [&](const QTextFragment& fr) {
                if (kap ||
                    ZincirdeVar(BelgeBicim::ZincirOku(fr.charFormat().property(BelgeOzellik::SatirIci)), d.Uid)) {
                    var = true;
                    if (fr.charFormat().objectType() == QTextFormat::NoObject)
                        blokMetni += fr.text();
                }
            });
            if (!var)
                break;
            // Blocks after the first are joined by LF; e.g. a container over blocks 4 and 5 with
            // texts Ab and Cd gives Ab, LF, Cd.
            if (b.blockNumber() != d.Blok)
                s += u'\n';
            s += blokMetni;
        }
        break;
    }
    // Qt holds line breaks inside a block as U+2028; they become LF here.
    s.replace(QChar::LineSeparator, u'\n');
    return s;
}

} // namespace BelgeDugum
