#pragma once

#include <QTextEdit>
#include <QTimer>

#include <functional>

// The script editor's widget: a QTextEdit whose content scale (0.1 .. 1) scales the laid-out page. The document
// is laid out at the viewport width divided by the scale and drawn scaled, so the line breaks at 50 % are those of
// an editor twice as wide at 100 %. Scroll values, caret and node rectangles stay in document pixels.
// Enter types a soft line break (a new block would copy the heading it ends, id and all); Tab is typed as text.
class TEditorGorunum : public QTextEdit {
    Q_OBJECT

public:
    static constexpr double kEnKucukOlcek = 0.1;
    static constexpr double kEnBuyukOlcek = 1.0;

    explicit TEditorGorunum(QWidget* ust = nullptr);

    double Olcek() const { return FOlcek; }
    void OlcekAyarla(double olcek);  // clamped to 0.1 .. 1
    double YerlesimGenislik() const; // the width the document is laid out at, px

    // Document and viewport co-ordinates.
    QPointF BelgeNoktasi(const QPointF& gorunum) const;
    QRectF GorunumDikdortgen(const QRectF& belge) const;
    QRectF ImlecGorunumDikdortgen() const; // the caret on the viewport

    // Replaces the content through yukle with no layout meanwhile, then lays the new content out a piece at a time
    // as the event loop runs. The text control repaints where its caret was, and after a load that is the end of
    // the new text: with the layout there it would lay the whole script out at once.
    void YerlesimsizYukle(const std::function<void()>& yukle);

    // Paste and copy through the script layer; without a handler the QTextEdit's own are used.
    std::function<bool(const QMimeData* kaynak)> OnYapistir; // true: inserted
    std::function<QMimeData*()> OnKopyala;                   // the selection as clipboard data

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery sorgu) const override;
    void insertFromMimeData(const QMimeData* kaynak) override;
    QMimeData* createMimeDataFromSelection() const override;

private Q_SLOTS:
    // In place of the QTextEdit's own handlers of its text control's requests, which know no scale.
    void IcerikGuncelle(const QRectF& belgeAlan);
    void GorunurYap(const QRectF& belgeAlan);
    void BelgeBoyutDegisti(const QSizeF& boyut);

private:
    void KontrolBagla();
    void YerlesimAyarla(); // layout width and scroll range after a size or scale change
    void SayfaAyarla();
    void DegisimUst(int konum);
    void KaydirmaAraligiAyarla(double yukseklik = -1); // -1: the laid-out height, asked for
    bool Uzun() const;                                 // laid out a piece at a time
    double BilinenYukseklik() const;                   // for KaydirmaAraligiAyarla
    void ImlecYanipSon();
    void ImlecGoster();
    template <typename TOlay> void Olcekle(TOlay* e, void (QTextEdit::*isle)(TOlay*));

    double FOlcek = 1.0;
    int FGenislik = 1;     // the layout width, document pixels
    double FYukseklik = 0; // the height laid out so far, document pixels
    bool FAyarlaniyor = false;
    bool FImlecAcik = true;
    double FDegisimUst = -1; // top of the block the last edit began in, document pixels
    QTimer FYanipSonme;
};
