/*
 * Keeps a two-column story table (number or page label, then heading text) in step with the h1
 * headings of the editor's script, and lets the operator jump to, drag, hide, edit and search
 * stories from it. Each document edit is recorded as a dirty span by BelgeDegisti.
 * HaberListeGuncelleErtele delays the rebuild on the single-shot timer, and HaberListeGuncelle
 * then tries ParcaliGuncelle on that span before falling back to TamGuncelle. Both rebuilds keep
 * FAkis, FBaslikYerleri (id and cursor per heading) and the table rows in the same order and
 * count, and they give headings unique ids inside the previous undo step. The event filter serves
 * the document, the search box, the editor viewport and the list viewport, the last for drag and
 * drop.
 */
#include "HaberListe.h"

#include <platform/dialogs/IDiyalog.h>
#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/document/BelgeDugum.h>
#include <shared/document/BelgeEditor.h>
#include <shared/document/BelgeBicim.h>
#include <shared/document/BelgeGeometri.h>
#include <shared/document/BelgeOzellik.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/HaberIslem.h>
#include <shared/lang/Dil.h>
#include <shared/log/ProYardimci.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/forms/HaberDuzenleEkran.h>
#include <studio/stories/HaberListeCizici.h>

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QDynamicPropertyChangeEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

// Prefix for the messages of exceptions that KorumaliCalistir catches in every handler of the
// list.
const QString kHata = QStringLiteral("Studio Exception: ");
// The drag's own data: a drop that does not carry it did not start in the list.
const QString kTasiBicim = QStringLiteral("application/x-lumascrip-story-row");

// The heading's text as one line: the editor's line ends, tabs, no-break spaces and runs of blanks become one blank.
QString BaslikTemizle(const QString& metin)
{
    QString s = Kirp(metin);
    // Each replacement runs over the whole string in the order listed, so line breaks, tabs and
    // no-break spaces are already blanks before the runs of blanks are shortened.
    for (const QString& ne :
         {QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\t"), QStringLiteral("\u00A0"),
          QStringLiteral("      "), QStringLiteral("   "), QStringLiteral("  ")})
        s.replace(ne, QStringLiteral(" "));
    // The cut to kBaslikEnFazla characters is made on the replaced text, so the limit counts the
    // blanks that remain after the replacements.
    return Kirp(Kirp(s).left(THaberListe::kBaslikEnFazla));
}

// The heading's text without its page label.
QString SayfasizBaslik(QTextDocument* belge, const std::vector<TBelgeDugum>& tumu, const TBelgeDugum& baslik)
{
    // Every inline pagenum node in the heading's own block has its text taken out; QString::remove
    // drops each occurrence of that text, wherever it stands in the heading.
    QString metin = BelgeDugum::Metin(belge, baslik);
    for (const TBelgeDugum& d : tumu)
        if (d.Tur == TDugumTur::SatirIci && d.Blok == baslik.Blok && d.Etiket == u"pagenum")
            metin.remove(BelgeDugum::Metin(belge, d));
    return Kirp(metin);
}

} // namespace

// The list is set up for the rest of the class: two columns, fixed row height, per-pixel
// scrolling, the drawing delegate, and a filter on its viewport for drops.
THaberListe::THaberListe(TBaglam baglam, QObject* ust) : QObject(ust), FBaglam(std::move(baglam))
{
    QTableWidget* liste = FBaglam.Liste;
    liste->setColumnCount(2);
    liste->setRowCount(0);
    liste->setColumnWidth(0, kSiraGenislik);
    // Rows are fixed at kSatirYukseklik, which GorunenSatirSayisi divides the viewport height by
    // to count visible rows.
    liste->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    liste->verticalHeader()->setMinimumSectionSize(kSatirYukseklik);
    liste->verticalHeader()->setDefaultSectionSize(kSatirYukseklik);
    liste->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    // Per-pixel scrolling makes the scroll bar value a pixel offset, which UstSatirAyarla adds to
    // rowViewportPosition.
    liste->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    liste->setWordWrap(false);
    // The delegate draws each row from Cizim, so visibility, hidden state and the engine's story
    // come from FAkis rather than from the item text alone.
    liste->setItemDelegate(new THaberListeCizici(*this, liste));
    liste->viewport()->setAcceptDrops(true);
    liste->viewport()->installEventFilter(this);

    // Wraps a handler so that an exception thrown in it is handled by KorumaliCalistir with kHata
    // instead of leaving the Qt slot.
    const auto koru = [](std::function<void()> govde) {
        return [govde = std::move(govde)] { KorumaliCalistir(kHata, govde); };
    };
    if (FBaglam.Saat) {
        // Each HaberListeGuncelleErtele restarts this single-shot timer, so the rebuild runs once
        // kGuncelleMs pass with no further change.
        FBaglam.Saat->setInterval(kGuncelleMs);
        FBaglam.Saat->setSingleShot(true);
        connect(FBaglam.Saat, &QTimer::timeout, this, koru([this] { HaberListeGuncelleSaatTimer(); }));
    }
    connect(liste, &QTableWidget::cellDoubleClicked, this,
            [this](int sira, int) { KorumaliCalistir(kHata, [&] { HaberListeCellDblClick(sira); }); });
    connect(liste, &QTableWidget::itemSelectionChanged, this, koru([this] { HaberListeSelChanged(); }));
    if (FBaglam.Menu) {
        // A menu without its two actions would leave Edit and Hide doing nothing: the start stops instead.
        const auto eylem = [this](const char* ad) {
            // Actions are found by object name among the menu's children; a missing one throws
            // THata out of the constructor.
            auto* e = FBaglam.Menu->findChild<QAction*>(QLatin1String(ad));
            if (!e)
                throw THata(QStringLiteral("The story list's menu action %1 is missing.").arg(QLatin1String(ad)));
            return e;
        };
        QAction* duzenle = eylem("PopHaberDuzenle");
        FGizle = eylem("PopHaberGizle");
        connect(FBaglam.Menu, &QMenu::aboutToShow, this, koru([this] { PopHaberPopup(); }));
        connect(duzenle, &QAction::triggered, this, koru([this] { HaberListeDuzenleClick(); }));
        connect(FGizle, &QAction::triggered, this, koru([this] { PopHaberGizleClick(); }));
    }
    if (FBaglam.Duzenle)
        connect(FBaglam.Duzenle, &QToolButton::clicked, this, koru([this] { HaberListeDuzenleClick(); }));
    // A new width or scale moves the headings without a scroll.
    if (FBaglam.Editor)
        FBaglam.Editor->viewport()->installEventFilter(this);
    // A script that replaces the whole content closes the story dialog that was open on the old one.
    if (FBaglam.Belge) {
        // The document's filter watches its BelgeOzellik::kNesil dynamic property, whose change
        // rejects the open story dialog in eventFilter.
        FBaglam.Belge->Belge()->installEventFilter(this);
        // What an edit touched, so the rebuild after it reads only that.
        connect(FBaglam.Belge->Belge(), &QTextDocument::contentsChange, this,
                [this](int konum, int silinen, int eklenen) { BelgeDegisti(konum, silinen, eklenen); });
        // An edit whose span the document did not tell (a layout refresh inside the same edit block takes it):
        // the next rebuild reads everything.
        connect(FBaglam.Belge->Belge(), &QTextDocument::contentsChanged, this, [this] {
            // contentsChange sets FAralikGeldi through BelgeDegisti; a contentsChanged with no
            // span before it marks the whole list dirty, and the flag is cleared here for the next
            // edit.
            if (!FAralikGeldi)
                FKirliTum = true;
            FAralikGeldi = false;
        });
    }
    if (FBaglam.Ara) {
        // Enter searches from the row after the selection, then selects the box's text so the next
        // typing replaces it.
        connect(FBaglam.Ara, &QLineEdit::returnPressed, this, koru([this] {
                    StoryAraBulClick();
                    FBaglam.Ara->selectAll();
                }));
        // The box's filter closes the search panel on Escape and when focus leaves for a widget
        // outside the box's parent.
        FBaglam.Ara->installEventFilter(this);
    }
    if (FBaglam.AraGoster)
        connect(FBaglam.AraGoster, &QToolButton::toggled, this, koru([this] {
                    // Checking the search button moves the focus into the box.
                    if (FBaglam.AraGoster->isChecked() && FBaglam.Ara)
                        FBaglam.Ara->setFocus();
                }));
}

// Only the two viewport filters are taken off, each after checking that its widget and viewport
// still exist.
THaberListe::~THaberListe()
{
    if (FBaglam.Liste && FBaglam.Liste->viewport())
        FBaglam.Liste->viewport()->removeEventFilter(this);
    if (FBaglam.Editor && FBaglam.Editor->viewport())
        FBaglam.Editor->viewport()->removeEventFilter(this);
}

// ---- Rebuild ----

void THaberListe::HaberListeGuncelleErtele()
{
    // Time of the latest change, read from FBaglam.Sayac when one is given, else from SistemSayac;
    // the timer handler measures from it.
    FSonDegisimMs = (FBaglam.Sayac ? *FBaglam.Sayac : SistemSayac()).Ms();
    FDegisimVar = true;
    // Restarting pushes the rebuild kGuncelleMs past this change.
    if (FBaglam.Saat)
        FBaglam.Saat->start(kGuncelleMs);
}

void THaberListe::HaberListeGuncelleSaatTimer()
{
    // A restart that reached only the timer is measured by the timer; one that came here by the clock too.
    if (FDegisimVar) {
        // Unsigned 32-bit subtraction gives the right difference even when the counter wrapped
        // between the two readings. For a delay D, with 120 ms gone, the timer restarts for D −
        // 120 ms and the rebuild waits.
        const quint32 gecen = (FBaglam.Sayac ? *FBaglam.Sayac : SistemSayac()).Ms() - FSonDegisimMs;
        if (gecen < quint32(kGuncelleMs)) {
            if (FBaglam.Saat)
                FBaglam.Saat->start(int(kGuncelleMs - gecen));
            return;
        }
    }
    // -1 leaves the list's top row where it is.
    HaberListeGuncelle(-1);
}

// Clears the rows, the stories and the heading places, and sets FKirliTum so the next rebuild
// reads the whole script.
void THaberListe::HaberListeTemizle()
{
    if (FBaglam.Saat)
        FBaglam.Saat->stop();
    FDegisimVar = false;
    FBaglam.Liste->setRowCount(0);
    FAkis.HaberleriSil();
    FBaslikYerleri.clear();
    FKirliTum = true;
}

// Of two headings with one id the one that carried it at the last rebuild keeps it (the other is a copy, pasted or
// split off); the id pass then gives the others new ids. With paragraphs, a paragraph never takes a heading's id.
void THaberListe::BasliklariKoru()
{
    // Without an editor there is no document to check.
    if (!FBaglam.Belge)
        return;
    QTextDocument* belge = FBaglam.Belge->Belge();
    const auto tumu = BelgeDugum::Tumu(belge);
    QHash<QString, std::vector<size_t>> gruplar;
    QHash<QString, bool> basliklar;
    for (size_t i = 0; i < tumu.size(); ++i)
        if (tumu[i].Etiket == u"h1" && tumu[i].Tur != TDugumTur::Nesne) {
            const QString id = AsciiKucuk(Kirp(BelgeDugum::Oznitelik(belge, tumu[i], QStringLiteral("id"))));
            // Ids shorter than four characters are not grouped, the same length that
            // ParcaliGuncelle takes as the smallest valid id.
            if (id.size() >= 4)
                gruplar[id].push_back(i);
        }
    // One edit block makes the removals a single undo step; callers that already opened one nest
    // it inside theirs.
    QTextCursor grup(belge);
    grup.beginEditBlock();
    for (auto it = gruplar.cbegin(); it != gruplar.cend(); ++it) {
        // Every heading id is recorded here, single ones too, so that paragraphs carrying any of
        // them lose it below.
        basliklar.insert(it.key(), true);
        const std::vector<size_t>& g = it.value();
        if (g.size() < 2)
            continue;
        // With no saved place matching, the first heading in document order keeps the id.
        size_t sahip = g.front();
        // A saved cursor for this id (compared after AsciiKucuk and Kirp) that sits exactly at one
        // of the group's headings makes that heading the owner; the last match wins.
        for (const auto& [kod, yer] : FBaslikYerleri)
            if (AsciiKucuk(Kirp(kod)) == it.key())
                for (size_t i : g)
                    if (tumu[i].Konum == yer.position())
                        sahip = i;
        // The first in document order already owns the id, so nothing is removed and the later
        // copies are left to the callers' id pass.
        if (sahip == g.front())
            continue;
        for (size_t i : g)
            if (i != sahip)
                BelgeDugum::OznitelikSil(belge, tumu[i], QStringLiteral("id"));
    }
    // Object nodes are skipped, as they are for headings above.
    for (const TBelgeDugum& d : tumu)
        if (d.Etiket == u"p" && d.Tur != TDugumTur::Nesne &&
            basliklar.contains(AsciiKucuk(Kirp(BelgeDugum::Oznitelik(belge, d, QStringLiteral("id"))))))
            BelgeDugum::OznitelikSil(belge, d, QStringLiteral("id"));
    grup.endEditBlock();
}

// Rebuilds the rows and keeps what the operator sees: the selected row, the scroll position and,
// when ustteki is 0 or more, the top row.
void THaberListe::HaberListeGuncelle(int ustteki)
{
    if (FBaglam.Saat)
        FBaglam.Saat->stop();
    FDegisimVar = false;
    if (!FBaglam.Belge)
        return;
    ++FGuncellemeler;
    QTableWidget* liste = FBaglam.Liste;
    // Selection and scroll are read before the rows change, so they can be put back afterwards.
    const int secili = SeciliSatir();
    const int kaydirma = liste->verticalScrollBar()->value();
    liste->setUpdatesEnabled(false);
    {
        // Signals are blocked, so selection changes made while rows are replaced reach no handler;
        // HaberListeSelChanged runs once at the end instead.
        const QSignalBlocker sessiz(liste);
        if (!ParcaliGuncelle())
            TamGuncelle();
        FKirli = false;
        FKirliTum = false;
        // ParcaliGuncelle compares this generation next time; a script with another generation
        // forces the full rebuild.
        FNesil = EditorIcerik::BelgeNesil(FBaglam.Belge->Belge());
    }
    // A selection past the new end falls on the last row: row 7 selected and 5 rows left selects
    // row 4.
    if (secili >= 0 && liste->rowCount() > 0)
        liste->selectRow(std::min(secili, liste->rowCount() - 1));
    // The scroll is restored by pixel value, not by row.
    liste->verticalScrollBar()->setValue(kaydirma);
    HaberListeGorunenBasliklariSec();
    liste->setUpdatesEnabled(true);
    // An empty list returns before the top-row scroll, the second timer stop and the prompt
    // update.
    if (liste->rowCount() == 0)
        return;
    if (ustteki >= 0 && ustteki != UstSatir())
        UstSatirAyarla(ustteki);
    // The id pass may have touched the script: that is no edit to wait for.
    if (FBaglam.Saat)
        FBaglam.Saat->stop();
    FDegisimVar = false;
    // Called by hand because the blocked signals kept the list's own selection signal from running
    // it.
    HaberListeSelChanged();
    // The prompt is refreshed only while Canli holds and a PromptGuncelle step is given.
    if (Canli() && FBaglam.PromptGuncelle)
        FBaglam.PromptGuncelle();
}

// Keeps one dirty span [FKirliBas, FKirliSon) in the document's current positions, grown by each
// edit until the next rebuild clears FKirli.
void THaberListe::BelgeDegisti(int konum, int silinen, int eklenen)
{
    FAralikGeldi = true;
    // A whole rebuild is already due, so no span is kept.
    if (FKirliTum)
        return;
    if (!FKirli) {
        FKirli = true;
        FKirliBas = konum;
        FKirliSon = konum + eklenen;
        return;
    }
    // The span so far, moved by this change, joined with what this change touched.
    int son = FKirliSon;
    // Span 100..120 with 10 characters inserted at 50 moves its end to 130, giving 50..130. Span
    // 100..120 with 20 characters deleted at 110 cuts its end to 110, giving 100..110.
    if (son >= konum + silinen)
        son += eklenen - silinen;
    else if (son > konum)
        son = konum + eklenen;
    FKirliBas = std::min(FKirliBas, konum);
    FKirliSon = std::max(son, konum + eklenen);
}

THaberListe::TSatir THaberListe::SatirOku(const TBelgeDugum& d) const
{
    QTextDocument* belge = FBaglam.Belge->Belge();
    TSatir satir;
    const QStringList oz = BelgeDugum::Oznitelikler(belge, d);
    // Attributes come as name, value pairs; the first id and the first name win, and a disabled
    // attribute anywhere hides the story.
    for (int k = 0; k + 1 < oz.size(); k += 2) {
        if (AsciiEsit(oz[k], QLatin1String("id")) && satir.Kod.isNull())
            satir.Kod = oz[k + 1];
        else if (AsciiEsit(oz[k], QLatin1String("name")) && satir.Sayfa.isNull())
            satir.Sayfa = oz[k + 1];
        else if (AsciiEsit(oz[k], QLatin1String("disabled")))
            satir.Gizli = true;
    }
    // A missing id or name becomes an empty, non-null string.
    if (satir.Kod.isNull())
        satir.Kod = QStringLiteral("");
    if (satir.Sayfa.isNull())
        satir.Sayfa = QStringLiteral("");
    satir.Baslik = BaslikTemizle(BelgeDugum::Metin(belge, d));
    return satir;
}

void THaberListe::SatirYaz(int sira, const TSatir& satir)
{
    QTableWidget* liste = FBaglam.Liste;
    auto* no = liste->item(sira, 0);
    if (!no) {
        no = new QTableWidgetItem;
        no->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        liste->setItem(sira, 0, no);
    }
    // The number column shows the page label when the setting is on and the story has one, else
    // the 1-based row number.
    no->setText(Ayar.Mos_BaslikNodaSayfaGoster && !satir.Sayfa.isEmpty() ? satir.Sayfa : QString::number(sira + 1));
    auto* baslik = liste->item(sira, 1);
    if (!baslik) {
        baslik = new QTableWidgetItem;
        baslik->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        liste->setItem(sira, 1, baslik);
    }
    baslik->setText(satir.Baslik);
}

std::unique_ptr<TAkisHaber> THaberListe::HaberYap(const TSatir& satir)
{
    // A new story starts out of view; HaberListeGorunenBasliklariSec sets NesneGorunuyor after the
    // rebuild.
    auto haber = TAkisHaber::Yeni(QString(), satir.Baslik);
    haber->Kod = satir.Kod;
    haber->Sayfa = satir.Sayfa;
    haber->NesneGorunuyor = false;
    haber->Gizli = satir.Gizli;
    return haber;
}

void THaberListe::TamGuncelle()
{
    QTableWidget* liste = FBaglam.Liste;
    QTextDocument* belge = FBaglam.Belge->Belge();
    // FIdSayac is rebuilt below as a count per normalized id, which ParcaliGuncelle later
    // decrements and refills.
    FIdSayac.clear();
    std::vector<TBelgeDugum> basliklar = EditorIcerik::BasliklariGetir(*FBaglam.Belge);
    if (basliklar.empty()) {
        liste->setRowCount(0);
        FAkis.HaberleriSil();
        FBaslikYerleri.clear();
        return;
    }
    {
        // The ids belong to the edit that made the headings need them (a new heading, a pasted copy): they join
        // its undo step, so one Ctrl+Z takes back what the operator did and not just the id.
        QTextCursor grup(belge);
        // Joining the previous edit block makes the id changes part of the operator's last undo
        // step.
        grup.joinPreviousEditBlock();
        BasliklariKoru();
        // Headings are read again after BasliklariKoru, since it may have removed ids.
        basliklar = EditorIcerik::BasliklariGetir(*FBaglam.Belge);
        EditorIcerik::BaslikIdleriDuzelt(*FBaglam.Belge, &basliklar);
        grup.endEditBlock();
    }
    FAkis.HaberleriSil();
    FBaslikYerleri.clear();
    // Stays true only while every heading is a block of its own; ParcaliGuncelle refuses to run
    // otherwise.
    FBlokBasliklar = true;
    // The page-label setting in force now; a later change of it makes ParcaliGuncelle fall back to
    // a full rebuild.
    FSayfaGoster = Ayar.Mos_BaslikNodaSayfaGoster;
    liste->setRowCount(int(basliklar.size()));
    for (size_t i = 0; i < basliklar.size(); ++i) {
        const TBelgeDugum& d = basliklar[i];
        FBlokBasliklar = FBlokBasliklar && d.Tur == TDugumTur::Blok;
        const TSatir satir = SatirOku(d);
        FAkis.HaberEkle(HaberYap(satir));
        QTextCursor yer(belge);
        // A cursor moves with the text as it is edited, so it tracks the heading's place for later
        // partial rebuilds and for BasliklariKoru.
        yer.setPosition(d.Konum);
        FBaslikYerleri.emplace_back(satir.Kod, yer);
        ++FIdSayac[AsciiKucuk(Kirp(satir.Kod))];
        SatirYaz(int(i), satir);
    }
}

// The blocks an edit touched, and only those: their headings replace the rows that stood for them, the rows after
// them move (their numbers change), the rest of the list stays. False when the list has to be built whole (a new
// script, headings that are not blocks of their own, nothing known of the edit).
bool THaberListe::ParcaliGuncelle()
{
    QTableWidget* liste = FBaglam.Liste;
    QTextDocument* belge = FBaglam.Belge->Belge();
    const int n = int(FBaslikYerleri.size());
    // Falls back when a full read is due, a heading is not a block, there are no rows, the
    // script's generation changed, the counts of stories, places and rows differ, or the
    // page-label setting changed.
    if (FKirliTum || !FBlokBasliklar || n == 0 || FNesil != EditorIcerik::BelgeNesil(belge) ||
        int(FAkis.Haberler.size()) != n || liste->rowCount() != n || FSayfaGoster != Ayar.Mos_BaslikNodaSayfaGoster)
        return false;
    if (!FKirli)
        return true; // nothing changed since the last rebuild
    // characterCount − 1 is the last valid position; the clamp keeps span ends that deletions
    // pushed past the end inside the document.
    const int enSon = belge->characterCount() - 1;
    const QTextBlock ilk = belge->findBlock(std::clamp(FKirliBas, 0, enSon));
    const QTextBlock son = belge->findBlock(std::clamp(FKirliSon, 0, enSon));
    if (!ilk.isValid() || !son.isValid())
        return false;
    const int bas = ilk.position();
    // [bas, bitis) covers every block the span touches, whole.
    const int bitis = son.position() + son.length(); // one past the span

    // The headings in the span; a heading inside a container or inline needs the whole walk.
    std::vector<TBelgeDugum> yeniler;
    std::vector<TBelgeDugum> paragraflar;
    for (QTextBlock b = ilk; b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        // An h1 in a block's wrapper chain, or in a fragment's inline chain, is a heading that is
        // not a block of its own, so only the whole walk can place it.
        for (const TElemanKaydi& e : BelgeBicim::ZincirOku(bf.property(BelgeOzellik::Sarmallar)))
            if (e.Etiket == u"h1")
                return false;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            for (const TElemanKaydi& e :
                 BelgeBicim::ZincirOku(it.fragment().charFormat().property(BelgeOzellik::SatirIci)))
                if (e.Etiket == u"h1")
                    return false;
        const QString etiket = bf.stringProperty(BelgeOzellik::Etiket);
        // Block nodes are built by hand for the span's blocks, in the same form that the
        // visibility search uses.
        const TBelgeDugum d{TDugumTur::Blok, etiket, 0, b.blockNumber(), b.position(), -1};
        if (etiket == u"h1")
            yeniler.push_back(d);
        else if (etiket == u"p")
            paragraflar.push_back(d);
        if (b == son)
            break;
    }

    // The rows that stood for the span: their headings' places lie in it (a removed heading's place too).
    const auto yerKonum = [](const std::pair<QString, QTextCursor>& y) { return y.second.position(); };
    int i0 = 0;
    // Saved places stay in document order, so rows i0..i1 are the ones whose place lies in the
    // span: places 0, 40 and 90 with a span 35..95 give i0 = 1 and i1 = 3.
    while (i0 < n && yerKonum(FBaslikYerleri[size_t(i0)]) < bas)
        ++i0;
    int i1 = i0;
    while (i1 < n && yerKonum(FBaslikYerleri[size_t(i1)]) < bitis)
        ++i1;

    // Ids: every heading outside the span keeps its own; in the span the heading that carried an id at the last
    // rebuild keeps it, a copy or a heading without a valid id gets a new one.
    QHash<QString, int> eski; // place -> row, of the rows in the span
    // The span's old ids leave FIdSayac, so only ids outside the span count as taken; eski keys
    // each old row by position, a newline, and its id.
    for (int i = i0; i < i1; ++i) {
        const auto& [kod, yer] = FBaslikYerleri[size_t(i)];
        if (--FIdSayac[AsciiKucuk(Kirp(kod))] <= 0)
            FIdSayac.remove(AsciiKucuk(Kirp(kod)));
        eski.insert(QString::number(yer.position()) + u'\n' + kod, i);
    }
    std::vector<TSatir> satirlar;
    satirlar.reserve(yeniler.size());
    for (const TBelgeDugum& d : yeniler)
        satirlar.push_back(SatirOku(d));
    std::vector<bool> sahip(yeniler.size(), false);
    for (size_t k = 0; k < yeniler.size(); ++k) {
        const QString id = AsciiKucuk(Kirp(satirlar[k].Kod));
        // A heading keeps its id only if it is valid, free outside the span and not yet taken in
        // the span, and a heading with that same id stood at this same position before.
        if (id.size() >= 4 && !FIdSayac.contains(id) &&
            eski.contains(QString::number(yeniler[k].Konum) + u'\n' + satirlar[k].Kod)) {
            sahip[k] = true;
            FIdSayac.insert(id, 1);
        }
    }
    QTextCursor grup(belge);
    grup.joinPreviousEditBlock();
    bool degisti = false;
    for (size_t k = 0; k < yeniler.size(); ++k) {
        if (sahip[k])
            continue;
        const QString kod = Kirp(satirlar[k].Kod);
        // Other headings keep a valid id that is still free, the first in document order getting
        // it; a taken or short id is replaced by YeniId, chosen against every id now counted.
        if (kod.size() >= 4 && !FIdSayac.contains(AsciiKucuk(kod))) {
            FIdSayac.insert(AsciiKucuk(kod), 1);
            continue;
        }
        EditorIcerik::TIdKume kume;
        kume.reserve(FIdSayac.size());
        for (auto it = FIdSayac.cbegin(); it != FIdSayac.cend(); ++it)
            kume.insert(it.key());
        const QString yeni = EditorIcerik::YeniId(kume);
        BelgeDugum::OznitelikAyarla(belge, yeniler[k], QStringLiteral("id"), yeni);
        satirlar[k].Kod = yeni;
        FIdSayac.insert(AsciiKucuk(yeni), 1);
        degisti = true;
    }
    // A paragraph in the span never carries a heading's id.
    for (const TBelgeDugum& d : paragraflar) {
        bool var = false;
        const QString id = BelgeDugum::Oznitelik(belge, d, QStringLiteral("id"), &var);
        if (var && FIdSayac.contains(AsciiKucuk(Kirp(id))))
            degisti = BelgeDugum::OznitelikSil(belge, d, QStringLiteral("id")) || degisti;
    }
    grup.endEditBlock();
    // The id attributes changed the script, so the document is marked modified if it was not
    // already.
    if (degisti && !belge->isModified())
        belge->setModified(true);

    // The rows: the span's rows replaced, the rows after it renumbered.
    const int yeniAdet = int(yeniler.size());
    // The table gains or loses the difference at i0: 2 old rows and 3 new headings insert 1 row,
    // then rows i0 to i0+2 are written.
    const int fark = yeniAdet - (i1 - i0);
    // Stories are removed from the back so that the indexes still to be removed stay valid.
    for (int i = i1 - 1; i >= i0; --i)
        FAkis.HaberSil(i);
    FBaslikYerleri.erase(FBaslikYerleri.begin() + i0, FBaslikYerleri.begin() + i1);
    if (fark > 0)
        for (int k = 0; k < fark; ++k)
            liste->insertRow(i0);
    else
        for (int k = 0; k < -fark; ++k)
            liste->removeRow(i0);
    for (int k = 0; k < yeniAdet; ++k) {
        FAkis.HaberEkle(HaberYap(satirlar[size_t(k)]), i0 + k);
        QTextCursor yer(belge);
        yer.setPosition(yeniler[size_t(k)].Konum);
        FBaslikYerleri.insert(FBaslikYerleri.begin() + i0 + k, {satirlar[size_t(k)].Kod, yer});
        SatirYaz(i0 + k, satirlar[size_t(k)]);
    }
    if (fark != 0) {
        // Rows after the span get new numbers; a row showing its page label keeps it, and rows
        // before the span stay as they were.
        for (int i = i0 + yeniAdet; i < liste->rowCount(); ++i) {
            auto* no = liste->item(i, 0);
            const TAkisHaber* haber = FAkis.HaberGetir(i);
            if (no && !(FSayfaGoster && !haber->Sayfa.isEmpty()))
                no->setText(QString::number(i + 1));
        }
    }
    return true;
}

// ---- Stories in view ----

void THaberListe::HaberListeGorunenBasliklariSec()
{
    // With fewer than two stories the flags are left as they are, and nothing is marked.
    if (int(FAkis.Haberler.size()) < 2 || !FBaglam.Belge || !FBaglam.Editor)
        return;
    QTextDocument* belge = FBaglam.Belge->Belge();
    // Scroll values are document pixels already; the viewport's height is not.
    const double olcek = FBaglam.Editor->Olcek();
    // The view's range in document pixels: the scroll is already in them, and the viewport height
    // is divided by the scale, so 600 px at scale 1.5 gives 400.
    const qint64 ust = std::llround(FBaglam.Belge->DikeyKaydirma());
    const qint64 alt = ust + std::llround(FBaglam.Editor->viewport()->height() / olcek);
    const int n = int(FAkis.Haberler.size());
    for (int i = 0; i < n; ++i)
        FAkis.HaberGetir(i)->NesneGorunuyor = false;

    // Headings that are blocks lie in document order from top to bottom: a search finds the first one reaching the
    // view, and only the few in it are measured.
    if (FBlokBasliklar && int(FBaslikYerleri.size()) == n) {
        const auto kutu = [&](int i) {
            const QTextBlock b = belge->findBlock(FBaslikYerleri[size_t(i)].second.position());
            return BelgeGeometri::DugumDikdortgen(
                belge, TBelgeDugum{TDugumTur::Blok, QStringLiteral("h1"), 0, b.blockNumber(), b.position(), -1});
        };
        // Binary search for the first heading whose box does not end above the view's top; this
        // holds because block headings lie in order down the page.
        int a = 0, z = n; // the first heading whose box reaches the view's top
        while (a < z) {
            const int m = (a + z) / 2;
            const QRectF r = kutu(m);
            if (std::llround(r.top()) + r.height() < ust)
                a = m + 1;
            else
                z = m;
        }
        bool bulundu = false;
        // The heading before the first one reaching the view is the fallback mark.
        int aday = std::max(0, a - 1);
        for (int i = a; i < n; ++i) {
            const QRectF r = kutu(i);
            const qint64 y = std::llround(r.top());
            const double h = r.height();
            if (y > alt)
                break;
            TAkisHaber* haber = FAkis.HaberGetir(i);
            // A heading counts as visible when its top lies from its height above the view's top
            // down to half its height above the bottom: with h = 20, ust = 1000 and alt = 1400, y
            // runs from 980 to 1390.
            haber->NesneGorunuyor = y >= ust - h && y <= alt - h / 2;
            bulundu = bulundu || haber->NesneGorunuyor;
            // Until a visible heading is found, the latest one above the top becomes the fallback.
            if (!bulundu && y < ust)
                aday = i;
        }
        // With nothing visible, the heading above the view is marked, so one row is always
        // highlighted.
        if (!bulundu)
            FAkis.HaberGetir(aday)->NesneGorunuyor = true;
        Boya();
        return;
    }

    // The fallback path maps each id to the first non-object node carrying it, in any node of the
    // script.
    QHash<QString, size_t> ilk;
    const auto tumu = BelgeDugum::Tumu(belge);
    for (size_t i = 0; i < tumu.size(); ++i) {
        if (tumu[i].Tur == TDugumTur::Nesne)
            continue;
        bool var = false;
        const QString id = BelgeDugum::Oznitelik(belge, tumu[i], QStringLiteral("id"), &var);
        if (var && !ilk.contains(id))
            ilk.insert(id, i);
    }
    bool bulundu = false;
    int aday = 0;
    for (int i = 0; i < n; ++i) {
        TAkisHaber* haber = FAkis.HaberGetir(i);
        const auto it = ilk.constFind(haber->Kod);
        if (it == ilk.cend())
            continue;
        try {
            // A box that cannot be measured is logged, and that story is skipped.
            const QRectF r = BelgeGeometri::DugumDikdortgen(belge, tumu[it.value()]);
            const qint64 y = std::llround(r.top());
            const double h = r.height();
            haber->NesneGorunuyor = y >= ust - h && y <= alt - h / 2;
            bulundu = bulundu || haber->NesneGorunuyor;
            if (!bulundu && y < ust)
                aday = i;
        } catch (const std::exception& e) {
            TProYardimci::GunlukYaz(QStringLiteral("Story List: ") + QString::fromUtf8(e.what()));
        }
    }
    if (!bulundu)
        FAkis.HaberGetir(aday)->NesneGorunuyor = true;
    Boya();
}

void THaberListe::Boya()
{
    FBaglam.Liste->viewport()->update();
}

int THaberListe::HaberListeKodBul(const QString& kod) const
{
    // An empty id, or fewer than two rows, finds nothing; a single story is never followed.
    if (kod.isEmpty() || FBaglam.Liste->rowCount() < 2)
        return -1;
    const int sira = FAkis.HaberBul(kod);
    return sira < FBaglam.Liste->rowCount() ? sira : -1;
}

void THaberListe::HaberListeTakipEt(const QString& engineHaber)
{
    // Following runs only while the engine-follow button is checked.
    if (FBaglam.Liste->rowCount() == 0 || !FBaglam.EngineTakip || !FBaglam.EngineTakip->isChecked())
        return;
    const int sira = HaberListeKodBul(engineHaber);
    if (sira >= 0) {
        const int ust = UstSatir();
        const int gorunen = GorunenSatirSayisi();
        // A row above the view becomes the top row; one below it is brought in as the
        // second-to-last visible row: 10 visible rows, top 0 and row 15 give top 7.
        if (sira < ust)
            UstSatirAyarla(sira);
        else if (sira > ust + gorunen - 1)
            UstSatirAyarla(sira - gorunen + 2);
    }
    Boya();
}

bool THaberListe::Cizim(int sira, TCizim& cizim) const
{
    // False for a row that has no story yet, so the delegate has nothing to draw.
    if (sira < 0 || sira >= int(FAkis.Haberler.size()) || sira >= FBaglam.Liste->rowCount())
        return false;
    const TAkisHaber* haber = FAkis.HaberGetir(sira);
    cizim.SayfaEtiketi = Ayar.Mos_BaslikNodaSayfaGoster && !haber->Sayfa.isEmpty();
    cizim.Sira = cizim.SayfaEtiketi ? haber->Sayfa : QString::number(sira + 1);
    cizim.Baslik = haber->Baslik;
    cizim.Gorunuyor = haber->NesneGorunuyor;
    cizim.Gizli = haber->Gizli;
    // A lone story is never the engine's story in view, as it is never the one in view in the editor.
    cizim.EngineHaberi = int(FAkis.Haberler.size()) > 1 && FBaglam.EngineBagli && FBaglam.EngineBagli() &&
                         !haber->Kod.isEmpty() && haber->Kod == EngineDurum.PrompterAktifHaber;
    return true;
}

// ---- Rows, scrolling, selection ----

int THaberListe::SeciliSatir() const
{
    const auto secili = FBaglam.Liste->selectionModel()->selectedRows();
    return secili.isEmpty() ? -1 : secili.front().row();
}

void THaberListe::SatirSec(int sira)
{
    if (sira < 0 || sira >= FBaglam.Liste->rowCount())
        return;
    FBaglam.Liste->selectRow(sira);
    FBaglam.Liste->scrollToItem(FBaglam.Liste->item(sira, 0));
}

int THaberListe::UstSatir() const
{
    // rowAt returns −1 on an empty list, which is read as row 0.
    const int sira = FBaglam.Liste->rowAt(0);
    return sira < 0 ? 0 : sira;
}

void THaberListe::UstSatirAyarla(int sira)
{
    QTableWidget* liste = FBaglam.Liste;
    if (liste->rowCount() == 0)
        return;
    sira = std::clamp(sira, 0, liste->rowCount() - 1);
    // rowViewportPosition is relative to the current scroll, so adding the scroll value gives the
    // row's absolute offset.
    liste->verticalScrollBar()->setValue(liste->rowViewportPosition(sira) + liste->verticalScrollBar()->value());
}

int THaberListe::GorunenSatirSayisi() const
{
    // At least one row, even in a viewport shorter than a row.
    return std::max(1, FBaglam.Liste->viewport()->height() / kSatirYukseklik);
}

void THaberListe::HaberListeSelChanged()
{
    if (FBaglam.Duzenle)
        FBaglam.Duzenle->setEnabled(SeciliSatir() >= 0);
}

// ---- Jumps ----

bool THaberListe::BaslikBul(const QString& kod, TBelgeDugum& dugum) const
{
    if (!FBaglam.Belge || kod.isEmpty())
        return false;
    // Linear search over the current headings, with an exact match on the id as stored.
    for (const TBelgeDugum& d : EditorIcerik::BasliklariGetir(*FBaglam.Belge))
        if (BelgeDugum::Oznitelik(FBaglam.Belge->Belge(), d, QStringLiteral("id")) == kod) {
            dugum = d;
            return true;
        }
    return false;
}

void THaberListe::HaberListeCellDblClick(int sira)
{
    if (sira < 0 || sira >= int(FAkis.Haberler.size()))
        return;
    TBelgeDugum baslik;
    if (!BaslikBul(FAkis.HaberGetir(sira)->Kod, baslik))
        return;
    // A jump by hand stops the engine follow, so the next engine story does not scroll the list
    // away from it.
    if (FBaglam.EngineTakip)
        FBaglam.EngineTakip->setChecked(false);
    if (FBaglam.TakipBirakildi)
        FBaglam.TakipBirakildi();
    QTextCursor imlec(FBaglam.Belge->Belge());
    imlec.setPosition(baslik.Konum);
    FBaglam.Belge->ImlecAyarla(imlec);
    // The script is scrolled so the heading's top stands at the view's top, then the visible
    // headings are marked again.
    FBaglam.Belge->DikeyKaydirmaAyarla(BelgeGeometri::DugumUst(FBaglam.Belge->Belge(), baslik));
    HaberListeGorunenBasliklariSec();
}

void THaberListe::HaberListeHabereGitClick()
{
    const int sira = SeciliSatir();
    if (sira < 0)
        return;
    HaberListeCellDblClick(sira);
    if (!FBaglam.Diyalog)
        return;
    TDiyalogSoru soru;
    soru.Tur = TDiyalogTur::Soru;
    soru.Dugmeler = TDiyalogDugme::EvetHayir;
    soru.Baslik = kStudioBaslik;
    soru.Metin = TDil::Dil(QStringLiteral("StdMain_JumpStoryMsg"), QStringLiteral("Jump to this story in engine?"));
    QPointer<THaberListe> ben(this);
    // The answer comes later; the generation taken now lets the callback skip a script that has
    // replaced this one.
    const int nesil = EditorIcerik::BelgeNesil(FBaglam.Belge->Belge());
    FBaglam.Diyalog->Sor(FBaglam.Sahip, soru, [ben, nesil](TDiyalogCevap cevap) {
        // The answer is about the script the question was asked on.
        if (ben && cevap == TDiyalogCevap::Evet && ben->FBaglam.EngineHabereGit &&
            EditorIcerik::BelgeNesil(ben->FBaglam.Belge->Belge()) == nesil)
            KorumaliCalistir(kHata, [&] { ben->FBaglam.EngineHabereGit(); });
    });
}

// ---- Drag and drop ----

void THaberListe::SurukleBaslat(int sira)
{
    QTableWidget* liste = FBaglam.Liste;
    // No drop target is kept until the first drag move sets one.
    FDragSira = -1;
    const QRect r =
        liste->visualRect(liste->model()->index(sira, 0)).united(liste->visualRect(liste->model()->index(sira, 1)));
    if (FBaglam.TasiCizgi)
        FBaglam.TasiCizgi->setGeometry(r.left(), r.top(), r.width(), FBaglam.TasiCizgi->height());
    auto* veri = new QMimeData;
    // The payload is the row number; a drop without this format is refused in eventFilter.
    veri->setData(kTasiBicim, QByteArray::number(sira));
    auto* tasima = new QDrag(liste);
    tasima->setMimeData(veri);
    // The row itself goes with the pointer: an empty picture shows as a black bar where windows are not composited.
    tasima->setPixmap(liste->viewport()->grab(r));
    // The hot spot is the press point within the row's rectangle, so the picture stays under the
    // pointer where it was grabbed.
    tasima->setHotSpot(FBasilan - r.topLeft());
    // exec blocks until the drag ends, after which the line is hidden whether or not a drop
    // happened.
    tasima->exec(Qt::MoveAction);
    HaberListeDragEnd();
}

bool THaberListe::HaberListeDragOver(const QPoint& konum)
{
    QTableWidget* liste = FBaglam.Liste;
    // Outside any row the line is hidden, and the move is refused.
    const int sira = liste->rowAt(konum.y());
    if (sira < 0) {
        if (FBaglam.TasiCizgi)
            FBaglam.TasiCizgi->hide();
        return false;
    }
    const QRect r = liste->visualRect(liste->model()->index(sira, 0));
    const int orta = (r.top() + r.bottom() + 1) / 2;
    int kenar;
    // The upper half of a row puts the drop before it, the lower half after it: a row with top 60
    // and height 20 gives 3 at y 65 and 4 at y 75.
    if (konum.y() < orta) {
        FDragSira = sira;
        kenar = r.top();
    } else {
        FDragSira = sira + 1;
        kenar = r.bottom() + 1;
    }
    if (FBaglam.TasiCizgi) {
        QWidget* cizgi = FBaglam.TasiCizgi;
        cizgi->setGeometry(0, std::max(0, kenar - cizgi->height() / 2), liste->viewport()->width(), cizgi->height());
        cizgi->show();
        cizgi->raise();
    }
    // Near the viewport's top or bottom edge the list scrolls by kKaydirmaAdimPx toward that edge.
    if (konum.y() < kKaydirmaKenarPx)
        Kaydir(-kKaydirmaAdimPx);
    else if (konum.y() > liste->viewport()->height() - kKaydirmaKenarPx)
        Kaydir(kKaydirmaAdimPx);
    return true;
}

void THaberListe::Kaydir(int px)
{
    QScrollBar* cubuk = FBaglam.Liste->verticalScrollBar();
    // One step at a time: a move during a running animation adds nothing.
    if (FKaydirma && FKaydirma->state() == QAbstractAnimation::Running)
        return;
    if (!FKaydirma) {
        FKaydirma = new QPropertyAnimation(cubuk, "value", cubuk);
        FKaydirma->setDuration(120);
    }
    FKaydirma->setStartValue(cubuk->value());
    // The end is clamped to the scroll bar's range.
    FKaydirma->setEndValue(std::clamp(cubuk->value() + px, cubuk->minimum(), cubuk->maximum()));
    FKaydirma->start();
}

void THaberListe::HaberListeDragDrop()
{
    if (FBaglam.TasiCizgi)
        FBaglam.TasiCizgi->hide();
    const int kaynak = SeciliSatir();
    const int hedef = FDragSira;
    FDragSira = -1;
    // FDragSira is an insertion index counted before the source leaves, so kaynak and kaynak + 1
    // both put the row back where it was.
    if (kaynak < 0 || hedef < 0 || hedef == kaynak || hedef == kaynak + 1 || !FBaglam.Belge)
        return;
    {
        // Ids and the move are one step of the undo history.
        QTextCursor grup(FBaglam.Belge->Belge());
        // Id checks and the move share one undo step.
        grup.beginEditBlock();
        BasliklariKoru();
        EditorIcerik::BaslikIdleriDuzelt(*FBaglam.Belge);
        HaberIslem::HaberTasiIndeks(*FBaglam.Belge, kaynak, hedef);
        grup.endEditBlock();
    }
    HaberListeGuncelle(-1);
    // The moved row's new index: dragging row 2 to index 5 lands it at 4, since the rows below it
    // shift up.
    SatirSec(hedef > kaynak ? hedef - 1 : hedef);
}

void THaberListe::HaberListeDragEnd()
{
    if (FBaglam.TasiCizgi)
        FBaglam.TasiCizgi->hide();
}

bool THaberListe::eventFilter(QObject* nesne, QEvent* olay)
{
    bool sonuc = false;
    KorumaliCalistir(kHata, [&] {
        if (FBaglam.Belge && nesne == FBaglam.Belge->Belge()) {
            // A change of the document's kNesil property rejects the story dialog opened on the
            // old script.
            if (olay->type() == QEvent::DynamicPropertyChange &&
                static_cast<QDynamicPropertyChangeEvent*>(olay)->propertyName() == BelgeOzellik::kNesil &&
                FDuzenleEkran)
                FDuzenleEkran->reject();
            return;
        }
        if (FBaglam.Ara && nesne == FBaglam.Ara) {
            if (olay->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(olay)->key() == Qt::Key_Escape) {
                StoryAraGizle();
                sonuc = true;
            } else if (olay->type() == QEvent::FocusOut && FBaglam.AraGoster && FBaglam.AraGoster->isChecked()) {
                // Going to the search button itself is no leaving: its click toggles the panel.
                QWidget* yeni = QApplication::focusWidget();
                // Focus moving to the search button or to a sibling of the box keeps the panel
                // open.
                if (yeni != FBaglam.AraGoster && (!yeni || yeni->parentWidget() != FBaglam.Ara->parentWidget()))
                    StoryAraGizle();
            }
            return;
        }
        if (FBaglam.Editor && nesne == FBaglam.Editor->viewport()) {
            // The filter runs before the editor has laid the script out at its new width.
            if (olay->type() == QEvent::Resize)
                QTimer::singleShot(0, this,
                                   [this] { KorumaliCalistir(kHata, [this] { HaberListeGorunenBasliklariSec(); }); });
            return;
        }
        QTableWidget* liste = FBaglam.Liste;
        if (nesne != liste->viewport())
            return;
        switch (olay->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(olay);
            FDragSira = -1;
            FBasilanSatir = -1;
            const int sira = liste->rowAt(e->position().toPoint().y());
            // Only a left press on the number column arms a drag; a press anywhere resets both the
            // drag target and the armed row.
            if (e->button() == Qt::LeftButton && sira >= 0 && liste->columnAt(e->position().toPoint().x()) == 0) {
                FBasilanSatir = sira;
                FBasilan = e->position().toPoint();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(olay);
            // The drag starts once the pointer has moved the platform's startDragDistance
            // (Manhattan length) from the press point.
            if (FBasilanSatir >= 0 && (e->buttons() & Qt::LeftButton) &&
                (e->position().toPoint() - FBasilan).manhattanLength() >= QApplication::startDragDistance()) {
                const int sira = FBasilanSatir;
                FBasilanSatir = -1;
                liste->selectRow(sira);
                SurukleBaslat(sira);
                sonuc = true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            FBasilanSatir = -1;
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(olay);
            // Only drags that started in this list and carry kTasiBicim are accepted.
            if (e->source() == liste && e->mimeData()->hasFormat(kTasiBicim) &&
                HaberListeDragOver(e->position().toPoint()))
                e->acceptProposedAction();
            else
                e->ignore();
            sonuc = true;
            break;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(olay);
            HaberListeDragEnd();
            if (e->source() == liste && e->mimeData()->hasFormat(kTasiBicim)) {
                e->acceptProposedAction();
                HaberListeDragDrop();
            } else {
                e->ignore();
            }
            sonuc = true;
            break;
        }
        case QEvent::DragLeave:
            HaberListeDragEnd();
            sonuc = true;
            break;
        default:
            break;
        }
    });
    // Events the filter handled are consumed; all others go on to their object.
    return sonuc || QObject::eventFilter(nesne, olay);
}

// ---- Hide, show, edit ----

void THaberListe::HaberListeHaberGizle(int sira, bool gizli)
{
    // Rows without a story, or a list without an editor, are left alone.
    if (sira < 0 || sira >= FBaglam.Liste->rowCount() || sira >= int(FAkis.Haberler.size()) || !FBaglam.Belge)
        return;
    TAkisHaber* haber = FAkis.HaberGetir(sira);
    const QString kod = haber->Kod;
    QTextCursor grup(FBaglam.Belge->Belge());
    grup.beginEditBlock();
    // On an exception the edit block is closed before rethrowing, so the document is not left
    // inside an open block.
    try {
        BasliklariKoru();
        EditorIcerik::IdleriDuzelt(*FBaglam.Belge);
        // The flag and the repaint come before the document change, so the row already shows the
        // new state.
        haber->Gizli = gizli;
        Boya();
        HaberIslem::HaberGizle(*FBaglam.Belge, kod, gizli ? 1 : 0);
    } catch (...) {
        grup.endEditBlock();
        throw;
    }
    grup.endEditBlock();
    if (Canli() && FBaglam.PromptGuncelle)
        FBaglam.PromptGuncelle();
}

void THaberListe::PopHaberPopup()
{
    const int sira = SeciliSatir();
    // The action's check mark is set from the selected story before the menu shows.
    if (FGizle && sira >= 0 && sira < int(FAkis.Haberler.size()))
        FGizle->setChecked(FAkis.HaberGetir(sira)->Gizli);
}

void THaberListe::PopHaberGizleClick()
{
    // The action has toggled its own mark.
    if (FGizle)
        HaberListeHaberGizle(SeciliSatir(), FGizle->isChecked());
}

THaberDuzenleEkran* THaberListe::HaberListeDuzenleClick()
{
    const int sira = SeciliSatir();
    if (sira < 0 || sira >= int(FAkis.Haberler.size()) || !FBaglam.Belge)
        return nullptr;
    const TAkisHaber* haber = FAkis.HaberGetir(sira);
    TBelgeDugum baslik;
    if (!BaslikBul(haber->Kod, baslik))
        return nullptr;
    QTextDocument* belge = FBaglam.Belge->Belge();
    THaberDuzenleDeger deger;
    deger.Baslik = SayfasizBaslik(belge, BelgeDugum::Tumu(belge), baslik);
    deger.Sayfa = BelgeDugum::Oznitelik(belge, baslik, QStringLiteral("name"));
    deger.Gizli = haber->Gizli;
    const QString kod = haber->Kod;
    const bool eskiGizli = haber->Gizli;
    // The script's generation and the story's id are captured, and the dialog's answer is applied
    // only to the same script and to the heading that still carries that id.
    const int nesil = EditorIcerik::BelgeNesil(belge);
    QPointer<THaberListe> ben(this);
    FDuzenleEkran =
        HaberDuzenleEkranAc(FBaglam.Sahip, deger, [ben, kod, eskiGizli, nesil](const THaberDuzenleDeger& yeni) {
            if (!ben)
                return;
            KorumaliCalistir(kHata, [&] {
                THaberListe& l = *ben;
                IBelgeEditor& editor = *l.FBaglam.Belge;
                // The dialog was for a story of the script it was opened on, found by its id: a script that came in
                // its place since then is not touched.
                if (EditorIcerik::BelgeNesil(editor.Belge()) != nesil)
                    return;
                TBelgeDugum b;
                if (!l.BaslikBul(kod, b))
                    return;
                const int sira = l.FAkis.HaberBul(kod);
                QTextCursor grup(editor.Belge());
                grup.beginEditBlock();
                // Hiding is applied only if the dialog changed it; the rest of the change joins
                // the same edit block.
                if (yeni.Gizli != eskiGizli && sira >= 0)
                    l.HaberListeHaberGizle(sira, yeni.Gizli);
                if (l.BaslikBul(kod, b)) {
                    BelgeDugum::OznitelikAyarla(editor.Belge(), b, QStringLiteral("name"), yeni.Sayfa);
                    // Title and page label are text, whatever they look like.
                    const QString baslik = HtmlKarakterKodla(yeni.Baslik);
                    // The page label goes in as a pagenum element before the title, both escaped:
                    // page 3 and title "Fire" give <pagenum>[3]</pagenum>Fire.
                    const QString icerik = yeni.Sayfa.isEmpty()
                                               ? baslik
                                               : QStringLiteral("<pagenum>[") + HtmlKarakterKodla(yeni.Sayfa) +
                                                     QStringLiteral("]</pagenum>") + baslik;
                    HaberIslem::ElemanIcerikAyarla(editor, b, icerik);
                }
                grup.endEditBlock();
                editor.Belge()->setModified(true);
                // The list is rebuilt and the edited story selected again by its id, since its row
                // may have moved.
                l.HaberListeGuncelle(-1);
                if (l.FBaglam.EditorStilDurum)
                    l.FBaglam.EditorStilDurum();
                const int yeniSira = l.FAkis.HaberBul(kod);
                if (yeniSira >= 0 && l.SeciliSatir() != yeniSira)
                    l.SatirSec(yeniSira);
                editor.Yenile();
            });
        });
    return FDuzenleEkran;
}

// ---- Search ----

void THaberListe::StoryAraBulClick()
{
    QTableWidget* liste = FBaglam.Liste;
    // Fewer than two rows, or an empty search, does nothing.
    const QString aranan = FBaglam.Ara ? Kirp(FBaglam.Ara->text()) : QString();
    if (liste->rowCount() < 2 || aranan.isEmpty())
        return;
    // The user's locale folds the case: a Turkish one pairs dotted and dotless i as Turkish does.
    const QLocale yerel;
    const QString kucuk = yerel.toLower(aranan);
    // Only rows that also have a story are searched.
    const int n = std::min(liste->rowCount(), int(FAkis.Haberler.size()));
    const int secili = SeciliSatir();
    auto bul = [&](int bas, int son) {
        for (int i = bas; i <= son; ++i)
            if (yerel.toLower(FAkis.HaberGetir(i)->Baslik).contains(kucuk))
                return i;
        return -1;
    };
    // The search runs from the row after the selection to the end, then wraps from the top through
    // the selection itself; with no selection it starts at row 0.
    int sira = bul(secili + 1, n - 1);
    if (sira < 0 && secili >= 0)
        sira = bul(0, secili);
    if (sira >= 0)
        SatirSec(sira);
}

void THaberListe::StoryAraGizle()
{
    // Closes the panel only when it is shown, and tells the window through AraGosterDegisti.
    if (!FBaglam.AraGoster || !FBaglam.AraGoster->isChecked())
        return;
    FBaglam.AraGoster->setChecked(false);
    if (FBaglam.AraGosterDegisti)
        FBaglam.AraGosterDegisti();
}
