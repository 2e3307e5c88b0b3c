/*
 * Turns stored element data into laid-out positions and paints the script with its heading bands.
 * Every measurement comes from the document's layout once GenislikAyarla has set the page size.
 * Node positions are derived from BelgeDugum nodes (block number, position, uid), and the band
 * paddings kept on block formats extend block tops and bottoms. Ciz paints the page colour, then
 * the bands, then the text.
 */
#include "BelgeGeometri.h"

#include "BelgeBicim.h"
#include "BelgeOzellik.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

namespace BelgeGeometri {

void GenislikAyarla(QTextDocument* belge, double genislikPx)
{
    // Not setTextWidth: without a page height Qt lays out in pages of 8 388 607 px, and a script taller than that
    // never ends its layout. One page just under the fixed-point limit holds every script.
    belge->setPageSize(QSizeF(genislikPx, kSayfaYukseklikPx));
}

double Yukseklik(QTextDocument* belge)
{
    return belge->documentLayout()->documentSize().height();
}

// Hidden blocks have no box, so the first visible block from blok onwards is used, and the band
// padding above it is subtracted so that the top includes the band. With no visible block left,
// the document's full height is returned.
double BlokUst(QTextDocument* belge, const QTextBlock& blok)
{
    QAbstractTextDocumentLayout* yer = belge->documentLayout();
    for (QTextBlock b = blok; b.isValid(); b = b.next()) {
        if (!b.isVisible())
            continue;
        return yer->blockBoundingRect(b).top() - b.blockFormat().doubleProperty(BelgeOzellik::BantUst);
    }
    return Yukseklik(belge);
}

double DugumUst(QTextDocument* belge, const TBelgeDugum& d)
{
    const QTextBlock b = belge->findBlockByNumber(d.Blok);
    // Blocks, containers and any node in a hidden block are measured by their block; inline nodes
    // and objects by the line holding Konum, with no band padding.
    if (d.Tur == TDugumTur::Blok || d.Tur == TDugumTur::Sarmal || !b.isVisible())
        return BlokUst(belge, b);
    const QRectF r = belge->documentLayout()->blockBoundingRect(b);
    const QTextLayout* yer = b.layout();
    // The line's position is relative to its block, so the block's top is added; e.g. a block at
    // 400 px whose second line sits at 24 px gives 424. Without a laid-out line, the block's top
    // is used.
    const QTextLine satir = yer ? yer->lineForTextPosition(d.Konum - b.position()) : QTextLine();
    return satir.isValid() ? r.top() + satir.y() : r.top();
}

QRectF DugumDikdortgen(QTextDocument* belge, const TBelgeDugum& d)
{
    QAbstractTextDocumentLayout* yer = belge->documentLayout();
    const QTextBlock b = belge->findBlockByNumber(d.Blok);
    const double ust = DugumUst(belge, d);
    // A block's box runs from its top, band included, to its bottom plus the band padding below; a
    // hidden block gets zero height.
    if (d.Tur == TDugumTur::Blok) {
        const QRectF r = yer->blockBoundingRect(b);
        const double alt = r.bottom() + b.blockFormat().doubleProperty(BelgeOzellik::BantAlt);
        return {r.left(), ust, r.width(), b.isVisible() ? alt - ust : 0};
    }
    if (d.Tur == TDugumTur::Sarmal) {
        // A container ends at the last block of the unbroken run, starting at its first block,
        // whose chains hold its uid.
        QTextBlock son = b;
        for (QTextBlock s = b; s.isValid(); s = s.next()) {
            bool var = false;
            for (const TElemanKaydi& e : BelgeBicim::ZincirOku(s.blockFormat().property(BelgeOzellik::Sarmallar)))
                var = var || e.Uid == d.Uid;
            if (!var)
                break;
            son = s;
        }
        const QRectF r = yer->blockBoundingRect(son);
        // The height is kept at 0 or more in case ust lies below the last block's bottom.
        return {r.left(), ust, r.width(), qMax(0.0, r.bottom() - ust)};
    }
    const QTextLayout* tl = b.layout();
    const QTextLine satir = tl ? tl->lineForTextPosition(d.Konum - b.position()) : QTextLine();
    // x and width are 0, so only the line's vertical extent is given.
    return {0, ust, 0, satir.isValid() ? satir.height() : 0};
}

double ElemanKonum(QTextDocument* belge, const QString& id)
{
    // Document order without building the node list: the engine asks this on every story jump.
    const QString ad = QStringLiteral("id");
    auto esit = [&](const QStringList& oz) {
        bool var = false;
        return BelgeBicim::OznitelikDeger(oz, ad, &var) == id && var;
    };
    TZincir onceki;
    for (QTextBlock b = belge->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        const TZincir sarmal = BelgeBicim::ZincirOku(bf.property(BelgeOzellik::Sarmallar));
        // Only the containers a block opens, those past the prefix shared with the previous
        // block's chain, are checked. Each container is therefore checked once, at its first
        // block, which is also the top that BlokUst reports.
        size_t ortak = 0;
        while (ortak < onceki.size() && ortak < sarmal.size() && onceki[ortak].Uid == sarmal[ortak].Uid)
            ++ortak;
        for (size_t k = ortak; k < sarmal.size(); ++k)
            if (esit(sarmal[k].Oznitelik))
                return BlokUst(belge, b);
        onceki = sarmal;
        const bool eleman = !bf.stringProperty(BelgeOzellik::Etiket).isEmpty();
        if (eleman && esit(BelgeBicim::OznitelikOku(bf.property(BelgeOzellik::Oznitelikler))))
            return BlokUst(belge, b);
        QVariant oncekiZincir;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (!fr.isValid())
                continue;
            const QTextCharFormat f = fr.charFormat();
            const QVariant z = f.property(BelgeOzellik::SatirIci);
            const bool nesne = f.objectType() == BelgeNesne::Imlec;
            // A fragment whose stored inline chain is the same text as the previous fragment's was
            // already checked. Fragments with no inline chain are skipped unless they are a cursor
            // object.
            if ((z == oncekiZincir || !z.isValid()) && !nesne)
                continue;
            TBelgeDugum d{TDugumTur::SatirIci, QString(), 0, b.blockNumber(), fr.position(), -1};
            for (const TElemanKaydi& e : BelgeBicim::ZincirOku(z))
                if (esit(e.Oznitelik))
                    return DugumUst(belge, d);
            // Of the objects, only the cursor is matched by its attributes; hidden-HTML objects
            // are never looked at.
            if (nesne && esit(BelgeBicim::OznitelikOku(f.property(BelgeOzellik::Oznitelikler))))
                return DugumUst(belge, d);
            oncekiZincir = z;
        }
    }
    // -1 when no element has exactly that id; the attribute name id matches in any ASCII case, but
    // the value only matches exactly.
    return -1;
}

double ImlecKonum(QTextDocument* belge)
{
    // Builds the whole node list on each call; the first cursor object in document order wins.
    for (const TBelgeDugum& d : BelgeDugum::Tumu(belge))
        if (d.Tur == TDugumTur::Nesne && d.Etiket == u"promptercursor")
            return DugumUst(belge, d);
    return -1;
}

std::vector<TBaslikKonum> BaslikKonumlari(QTextDocument* belge)
{
    std::vector<TBaslikKonum> sonuc;
    const auto liste = BelgeDugum::Tumu(belge);
    for (size_t i = 0; i < liste.size(); ++i) {
        const TBelgeDugum& d = liste[i];
        // AtaEtiketi starts at the parent, so an h1 is dropped only when an ancestor is an h1. A
        // heading with no id gets an empty Kod.
        if (d.Etiket != u"h1" || BelgeDugum::AtaEtiketi(liste, d.Ust, QStringLiteral("h1")))
            continue;
        sonuc.push_back({BelgeDugum::Oznitelik(belge, d, QStringLiteral("id")), DugumUst(belge, d)});
    }
    return sonuc;
}

void BantlariCiz(QPainter& ressam, QTextDocument* belge, const QRectF& alan)
{
    QAbstractTextDocumentLayout* yer = belge->documentLayout();
    const QTextFrameFormat ff = belge->rootFrame()->frameFormat();
    const double sol = ff.leftMargin();
    // The page's width and the blocks down to the area: asking for more would lay a long script out whole at its
    // first paint.
    const double genislik = belge->pageSize().width() > 0 ? belge->pageSize().width() : yer->documentSize().width();
    const double sag = genislik - ff.rightMargin();
    for (QTextBlock b = belge->begin(); b.isValid(); b = b.next()) {
        if (!b.isVisible())
            continue;
        const QTextBlockFormat bf = b.blockFormat();
        const QRectF r = yer->blockBoundingRect(b);
        // Blocks come in top-down order, so the first block whose band top lies below the area
        // ends the loop and later blocks are not measured.
        if (r.top() - bf.doubleProperty(BelgeOzellik::BantUst) > alan.bottom())
            break;
        // Only blocks with a band colour get a band, and its rectangle includes the paddings above
        // and below the block.
        if (!bf.hasProperty(BelgeOzellik::BantRenk))
            continue;
        const QRectF bant(QPointF(sol, r.top() - bf.doubleProperty(BelgeOzellik::BantUst)),
                          QPointF(sag, r.bottom() + bf.doubleProperty(BelgeOzellik::BantAlt)));
        if (bant.intersects(alan))
            ressam.fillRect(bant, bf.colorProperty(BelgeOzellik::BantRenk));
    }
}

void Ciz(QPainter& ressam, QTextDocument* belge, const QRectF& alan)
{
    // A sheet that gives no page colour leaves the page as it is: transparent under the engine's script.
    const QColor zemin = belge->property(BelgeOzellik::kSayfaZemin).value<QColor>();
    if (zemin.isValid())
        ressam.fillRect(alan, zemin);
    BantlariCiz(ressam, belge, alan);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = alan;
    const QColor renk = belge->property(BelgeOzellik::kSayfaRenk).value<QColor>();
    // Text with no colour of its own is painted in the document's text-colour property, else in
    // black.
    ctx.palette.setColor(QPalette::Text, renk.isValid() ? renk : QColor(Qt::black));
    // The clip is set between save and restore so that it does not stay on the caller's painter.
    ressam.save();
    ressam.setClipRect(alan);
    belge->documentLayout()->draw(&ressam, ctx);
    ressam.restore();
}

} // namespace BelgeGeometri
