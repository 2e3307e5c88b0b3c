#include "EditorGorunum.h"

#include <shared/core/Koruma.h>
#include <shared/document/BelgeGeometri.h>
#include <shared/document/BelgeNesneCizici.h>
#include <shared/document/BelgeOzellik.h>

#include <QAbstractTextDocumentLayout>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <utility>
#include <cmath>

namespace {

// On screen, one wheel step and one arrow of the bar move as far as at 100 %.
constexpr int kAdimPx = 20;
// Up to this many characters a layout takes a few tens of milliseconds.
constexpr int kUzunKarakter = 100'000;

template <typename TGovde> void OlcekliFare(QMouseEvent* e, double olcek, TGovde&& govde)
{
    if (olcek == 1.0) {
        govde(e);
        return;
    }
    QMouseEvent m(e->type(), e->position() / olcek, e->scenePosition(), e->globalPosition(), e->button(), e->buttons(),
                  e->modifiers(), e->pointingDevice());
    govde(&m);
    e->setAccepted(m.isAccepted());
}

// Stands in while the content is replaced: lays nothing out and knows no place.
class TBosYerlesim final : public QAbstractTextDocumentLayout {
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
    void draw(QPainter*, const PaintContext&) override {}
    int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame*) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};

} // namespace

void TEditorGorunum::YerlesimsizYukle(const std::function<void()>& yukle)
{
    QTextDocument* belge = document();
    belge->setDocumentLayout(new TBosYerlesim(belge));
    struct TGeri {
        QTextDocument* Belge;
        ~TGeri()
        {
            // Without a layout the document makes its own at the next ask, which the text control makes at once.
            Belge->setDocumentLayout(nullptr);
            TBelgeNesneCizici::Kaydet(Belge);
        }
    } geri{belge};
    yukle();
}

TEditorGorunum::TEditorGorunum(QWidget* ust) : QTextEdit(ust)
{
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setTabChangesFocus(false);
    setAcceptRichText(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that comes and goes would change the layout width and so the line breaks.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    KontrolBagla();

    const int yarim = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    FYanipSonme.setInterval(yarim > 0 ? yarim : 500);
    connect(&FYanipSonme, &QTimer::timeout, this, [this] { ImlecYanipSon(); });
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { ImlecGoster(); });
    connect(this, &QTextEdit::textChanged, this, [this] { ImlecGoster(); });
    connect(document(), &QTextDocument::contentsChange, this, [this](int konum, int, int) { DegisimUst(konum); });
    YerlesimAyarla();
}

void TEditorGorunum::KontrolBagla()
{
    QObject* kontrol = nullptr;
    for (QObject* c : children())
        if (c->inherits("QWidgetTextControl")) {
            kontrol = c;
            break;
        }
    LM_ASSERT(kontrol, return );
    // The text control asks for repaints, for a rectangle to be brought into view and for new scroll ranges in
    // document pixels; QTextEdit would apply them unscaled.
    const bool a = disconnect(kontrol, SIGNAL(updateRequest(QRectF)), this, SLOT(_q_repaintContents(QRectF)));
    const bool b = disconnect(kontrol, SIGNAL(visibilityRequest(QRectF)), this, SLOT(_q_ensureVisible(QRectF)));
    const bool c = disconnect(kontrol, SIGNAL(documentSizeChanged(QSizeF)), this, SLOT(_q_adjustScrollbars()));
    LM_ASSERT(a && b && c, {});
    connect(kontrol, SIGNAL(updateRequest(QRectF)), this, SLOT(IcerikGuncelle(QRectF)));
    connect(kontrol, SIGNAL(visibilityRequest(QRectF)), this, SLOT(GorunurYap(QRectF)));
    connect(kontrol, SIGNAL(documentSizeChanged(QSizeF)), this, SLOT(BelgeBoyutDegisti(QSizeF)));
}

void TEditorGorunum::OlcekAyarla(double olcek)
{
    olcek = std::clamp(olcek, kEnKucukOlcek, kEnBuyukOlcek);
    if (olcek == FOlcek)
        return;
    // The text at the top of the view stays at the top. A view at the top stays there: a long script is still
    // being laid out, and a hit test into what is not laid out yet finds a place further down.
    QAbstractTextDocumentLayout* yer = document()->documentLayout();
    const int deger = verticalScrollBar()->value();
    const int ustKonum = deger > 0 ? yer->hitTest(QPointF(document()->documentMargin(), deger), Qt::FuzzyHit) : 0;
    FOlcek = olcek;
    YerlesimAyarla();
    if (ustKonum > 0) {
        QTextCursor c(document());
        c.setPosition(std::min(ustKonum, document()->characterCount() - 1));
        verticalScrollBar()->setValue(int(std::floor(cursorRect(c).top() + verticalScrollBar()->value())));
    }
    viewport()->update();
}

double TEditorGorunum::YerlesimGenislik() const
{
    return FGenislik;
}

QPointF TEditorGorunum::BelgeNoktasi(const QPointF& gorunum) const
{
    return {gorunum.x() / FOlcek, gorunum.y() / FOlcek + verticalScrollBar()->value()};
}

QRectF TEditorGorunum::GorunumDikdortgen(const QRectF& belge) const
{
    const double v = verticalScrollBar()->value();
    return {belge.x() * FOlcek, (belge.y() - v) * FOlcek, belge.width() * FOlcek, belge.height() * FOlcek};
}

QRectF TEditorGorunum::ImlecGorunumDikdortgen() const
{
    // cursorRect is in document pixels less the scroll offset.
    const QRectF r = QRectF(cursorRect()).translated(0, verticalScrollBar()->value());
    return GorunumDikdortgen(r);
}

void TEditorGorunum::YerlesimAyarla()
{
    if (FAyarlaniyor)
        return;
    FAyarlaniyor = true;
    FGenislik = std::max(1, int(std::lround(viewport()->width() / FOlcek)));
    SayfaAyarla();
    KaydirmaAraligiAyarla(BilinenYukseklik());
    FAyarlaniyor = false;
}

void TEditorGorunum::SayfaAyarla()
{
    // The width is set on the page here, never through QTextEdit: it would lay the document out on a page without
    // height first, and a block taller than Qt's unpaged limit never ends that layout.
    const QSizeF sayfa(FGenislik, BelgeGeometri::kSayfaYukseklikPx);
    if (document()->pageSize() != sayfa)
        document()->setPageSize(sayfa);
}

void TEditorGorunum::KaydirmaAraligiAyarla(double yukseklik)
{
    const double gorunur = viewport()->height() / FOlcek;
    if (yukseklik < 0)
        yukseklik = document()->documentLayout()->documentSize().height();
    QScrollBar* dikey = verticalScrollBar();
    dikey->setPageStep(std::max(1, int(gorunur)));
    dikey->setSingleStep(std::max(1, int(std::lround(kAdimPx / FOlcek))));
    dikey->setRange(0, std::max(0, int(std::ceil(yukseklik - gorunur))));
    horizontalScrollBar()->setRange(0, 0);
}

bool TEditorGorunum::Uzun() const
{
    return document()->characterCount() > kUzunKarakter;
}

double TEditorGorunum::BilinenYukseklik() const
{
    // A script of common length is laid out whole at once, so the range is right at once; a long one only as far
    // as the layout has come: asking for the whole would lay it all out before the window goes on.
    return Uzun() ? FYukseklik : -1;
}

void TEditorGorunum::DegisimUst(int konum)
{
    // Told before the layout moves anything: what lies above the line before the change stays where it is (a
    // change can pull a word up into that line, never further).
    const QTextBlock b = document()->findBlock(konum);
    if (!b.isValid()) {
        FDegisimUst = 0;
        return;
    }
    const double ust = document()->documentLayout()->blockBoundingRect(b).top();
    const QTextLayout* yer = b.layout();
    int satir = -1;
    if (yer && yer->lineCount() > 0) {
        const QTextLine l = yer->lineForTextPosition(konum - b.position());
        satir = l.isValid() ? l.lineNumber() : yer->lineCount() - 1; // the end of the block has no line of its own
    }
    FDegisimUst =
        satir >= 1 ? ust + yer->lineAt(satir - 1).y() : ust - b.blockFormat().doubleProperty(BelgeOzellik::BantUst);
}

void TEditorGorunum::IcerikGuncelle(const QRectF& belgeAlan)
{
    if (!belgeAlan.isValid()) {
        viewport()->update();
        return;
    }
    // After an edit the layout asks for everything; only the changed block and what follows it can differ.
    if (belgeAlan.width() >= INT_MAX / 2 && belgeAlan.top() <= 0 && FDegisimUst > 0) {
        const double ust = std::exchange(FDegisimUst, -1.0);
        IcerikGuncelle(QRectF(0, ust, INT_MAX, INT_MAX));
        return;
    }
    // The control asks for "everything" with a rectangle of INT_MAX sides: clipped first, so nothing overflows.
    const QRectF alan = GorunumDikdortgen(belgeAlan).adjusted(-2, -2, 2, 2).intersected(QRectF(viewport()->rect()));
    if (!alan.isEmpty())
        viewport()->update(alan.toAlignedRect());
}

void TEditorGorunum::GorunurYap(const QRectF& belgeAlan)
{
    const double gorunur = viewport()->height() / FOlcek;
    QScrollBar* dikey = verticalScrollBar();
    if (dikey->maximum() < belgeAlan.bottom() - gorunur)
        KaydirmaAraligiAyarla(Uzun() ? std::max(FYukseklik, belgeAlan.bottom()) : -1);
    const double v = dikey->value();
    if (belgeAlan.top() < v)
        dikey->setValue(int(std::floor(belgeAlan.top())));
    else if (belgeAlan.bottom() > v + gorunur)
        dikey->setValue(int(std::ceil(belgeAlan.bottom() - gorunur)));
}

void TEditorGorunum::BelgeBoyutDegisti(const QSizeF& boyut)
{
    // The size the layout has reached so far: asking for the whole would lay a long script out at every step.
    FYukseklik = boyut.height();
    KaydirmaAraligiAyarla(FYukseklik);
}

void TEditorGorunum::ImlecYanipSon()
{
    FImlecAcik = !FImlecAcik;
    IcerikGuncelle(QRectF(cursorRect()).translated(0, verticalScrollBar()->value()));
}

void TEditorGorunum::ImlecGoster()
{
    FImlecAcik = true;
    if (hasFocus())
        FYanipSonme.start();
    IcerikGuncelle(QRectF(cursorRect()).translated(0, verticalScrollBar()->value()));
}

void TEditorGorunum::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & Qt::AltModifier)) {
        // The text control's own soft break is Shift+Enter.
        QKeyEvent yumusak(e->type(), e->key(), (e->modifiers() & ~Qt::ControlModifier) | Qt::ShiftModifier, e->text(),
                          e->isAutoRepeat(), ushort(e->count()));
        QTextEdit::keyPressEvent(&yumusak);
        e->setAccepted(yumusak.isAccepted());
        return;
    }
    QTextEdit::keyPressEvent(e);
}

void TEditorGorunum::paintEvent(QPaintEvent* e)
{
    QPainter ressam(viewport());
    const double v = verticalScrollBar()->value();
    const QRect r = e->rect();
    const QRectF alan(r.x() / FOlcek, r.y() / FOlcek + v, r.width() / FOlcek, r.height() / FOlcek);
    ressam.scale(FOlcek, FOlcek);
    ressam.translate(0, -v);
    ressam.setClipRect(alan);
    BelgeGeometri::BantlariCiz(ressam, document(), alan);

    QAbstractTextDocumentLayout* yer = document()->documentLayout();
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = alan;
    ctx.palette = viewport()->palette();
    const QTextCursor imlec = textCursor();
    if (imlec.hasSelection()) {
        const QPalette::ColorGroup grup = hasFocus() ? QPalette::Active : QPalette::Inactive;
        QAbstractTextDocumentLayout::Selection secim;
        secim.cursor = imlec;
        secim.format.setBackground(palette().brush(grup, QPalette::Highlight));
        secim.format.setForeground(palette().brush(grup, QPalette::HighlightedText));
        ctx.selections.append(secim);
    }
    for (const QTextEdit::ExtraSelection& ek : extraSelections())
        ctx.selections.append({ek.cursor, ek.format});
    yer->draw(&ressam, ctx);

    // The caret is drawn here, one screen pixel wide or more: the layout's own would fade at small scales.
    const bool yazilir = textInteractionFlags() & Qt::TextEditable;
    if (hasFocus() && yazilir && FImlecAcik) {
        const QRectF r = QRectF(cursorRect(imlec)).translated(0, v);
        ressam.fillRect(QRectF(r.x(), r.y(), std::max(1.0, 1.0 / FOlcek), r.height()),
                        viewport()->palette().color(QPalette::Text));
    }
}

void TEditorGorunum::resizeEvent(QResizeEvent* e)
{
    // QTextEdit's own handler lays the document out at the old width first.
    QAbstractScrollArea::resizeEvent(e);
    YerlesimAyarla();
}

void TEditorGorunum::showEvent(QShowEvent* e)
{
    QTextEdit::showEvent(e);
    YerlesimAyarla();
}

void TEditorGorunum::changeEvent(QEvent* e)
{
    QTextEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange ||
        e->type() == QEvent::LayoutDirectionChange) {
        SayfaAyarla();
        KaydirmaAraligiAyarla(BilinenYukseklik());
    }
}

void TEditorGorunum::scrollContentsBy(int dx, int dy)
{
    if (FOlcek == 1.0) {
        QTextEdit::scrollContentsBy(dx, dy);
        return;
    }
    viewport()->update();
    updateMicroFocus();
}

void TEditorGorunum::focusInEvent(QFocusEvent* e)
{
    QTextEdit::focusInEvent(e);
    ImlecGoster();
}

void TEditorGorunum::focusOutEvent(QFocusEvent* e)
{
    QTextEdit::focusOutEvent(e);
    FYanipSonme.stop();
    FImlecAcik = false;
    viewport()->update();
}

void TEditorGorunum::mousePressEvent(QMouseEvent* e)
{
    OlcekliFare(e, FOlcek, [this](QMouseEvent* m) { QTextEdit::mousePressEvent(m); });
}

void TEditorGorunum::mouseMoveEvent(QMouseEvent* e)
{
    OlcekliFare(e, FOlcek, [this](QMouseEvent* m) { QTextEdit::mouseMoveEvent(m); });
}

void TEditorGorunum::mouseReleaseEvent(QMouseEvent* e)
{
    OlcekliFare(e, FOlcek, [this](QMouseEvent* m) { QTextEdit::mouseReleaseEvent(m); });
}

void TEditorGorunum::mouseDoubleClickEvent(QMouseEvent* e)
{
    OlcekliFare(e, FOlcek, [this](QMouseEvent* m) { QTextEdit::mouseDoubleClickEvent(m); });
}

void TEditorGorunum::dragMoveEvent(QDragMoveEvent* e)
{
    if (FOlcek == 1.0) {
        QTextEdit::dragMoveEvent(e);
        return;
    }
    QDragMoveEvent m((e->position() / FOlcek).toPoint(), e->possibleActions(), e->mimeData(), e->buttons(),
                     e->modifiers());
    QTextEdit::dragMoveEvent(&m);
    e->setDropAction(m.dropAction());
    e->setAccepted(m.isAccepted());
}

void TEditorGorunum::dropEvent(QDropEvent* e)
{
    if (FOlcek == 1.0) {
        QTextEdit::dropEvent(e);
        return;
    }
    QDropEvent m(e->position() / FOlcek, e->possibleActions(), e->mimeData(), e->buttons(), e->modifiers());
    QTextEdit::dropEvent(&m);
    e->setDropAction(m.dropAction());
    e->setAccepted(m.isAccepted());
}

QVariant TEditorGorunum::inputMethodQuery(Qt::InputMethodQuery sorgu) const
{
    QVariant v = QTextEdit::inputMethodQuery(sorgu);
    if (FOlcek == 1.0)
        return v;
    // Viewport co-ordinates of the unscaled page become those of the scaled one.
    if (v.userType() == QMetaType::QRectF) {
        const QRectF r = v.toRectF();
        return QRectF(r.topLeft() * FOlcek, r.size() * FOlcek);
    }
    if (v.userType() == QMetaType::QRect) {
        const QRectF r = v.toRect();
        return QRectF(r.topLeft() * FOlcek, r.size() * FOlcek).toAlignedRect();
    }
    if (v.userType() == QMetaType::QPointF)
        return v.toPointF() * FOlcek;
    return v;
}

void TEditorGorunum::insertFromMimeData(const QMimeData* kaynak)
{
    bool eklendi = false;
    if (OnYapistir)
        KorumaliCalistir(QStringLiteral("Editor Exception: "), [&] { eklendi = OnYapistir(kaynak); });
    if (!OnYapistir)
        QTextEdit::insertFromMimeData(kaynak);
    if (eklendi)
        ensureCursorVisible();
}

QMimeData* TEditorGorunum::createMimeDataFromSelection() const
{
    QMimeData* veri = nullptr;
    if (OnKopyala)
        KorumaliCalistir(QStringLiteral("Editor Exception: "), [&] { veri = OnKopyala(); });
    return veri ? veri : QTextEdit::createMimeDataFromSelection();
}
