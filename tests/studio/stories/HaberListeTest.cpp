// The story list in the main window, offscreen: rebuilt from the script's headings, kept in step with the editor,
// and the operator's actions on it down to the saved file.
#include <shared/core/Hata.h>
#include <shared/core/SayacSahte.h>
#include <shared/document/BelgeDugum.h>
#include <shared/document/BelgeGeometri.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/MetinEditorAdaptor.h>
#include <shared/settings/Ayar.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/forms/HaberDuzenleEkran.h>
#include <studio/stories/HaberListe.h>
#include <tests/studio/StudioTestOrtam.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds one story as HTML: an h1 carrying an optional id attribute and the extra text ek, then
// paragraf paragraphs that repeat the title. A null id leaves the attribute out, so the heading
// reaches the rebuild with no id at all. ek goes straight after the id, so it must start with a
// space. For example, Hikaye("x", "T", 1) gives <h1 id="x">T</h1> and then one <p>T, paragraph 1:
// ...</p>.
QString Hikaye(const QString& id, const QString& baslik, int paragraf = 2, const QString& ek = {})
{
    // The three-argument arg fills %1 with the id attribute, %2 with ek and %3 with the title in a
    // single pass, so a percent sign inside the title is not substituted again.
    QString h = QStringLiteral("<h1%1%2>%3</h1>")
                    .arg(id.isNull() ? QString() : QStringLiteral(" id=\"%1\"").arg(id), ek, baslik);
    // A count of zero gives a bare heading. OnIkiHikaye(0) uses this to pack many headings into
    // little height.
    for (int i = 0; i < paragraf; ++i)
        h += QStringLiteral("<p>%1, paragraph %2: the reader reads this line aloud on air.</p>").arg(baslik).arg(i + 1);
    return h;
}

// Twelve stories with ids story01..story12.
QString OnIkiHikaye(int paragraf = 2)
{
    QString html;
    // Ids are zero-padded to two digits but titles are not: story 3 is "story03" with the title
    // "Story 3". So the search text "story 1" matches Story 1 and Story 10 to Story 12.
    for (int i = 1; i <= 12; ++i)
        html += Hikaye(QStringLiteral("story%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Story %1").arg(i),
                       paragraf);
    return html;
}

// Uses the same padding as OnIkiHikaye, so Id(3) is "story03" and expected orders can be written
// as lists of Id calls.
QString Id(int i)
{
    return QStringLiteral("story%1").arg(i, 2, 10, QLatin1Char('0'));
}

// Each test gets a fresh main window that is sized and shown, so list rows, the editor viewport
// and the scroll bars have real geometry. Drags, visibility marks and jumps are all measured in
// that geometry.
class HaberListeTest : public StudioTest {
protected:
    void SetUp() override
    {
        StudioTest::SetUp();
        EkranOlustur();
        Ekran->resize(1400, 900);
        Ekran->show();
        // Runs the event loop until the editor viewport is laid out taller than 200 pixels. Before
        // that, row rectangles and scroll positions are not yet meaningful.
        ASSERT_TRUE(DonguyleBekle([&] { return Ekran->Editor->viewport()->height() > 200; }));
    }
    void TearDown() override
    {
        // The search test sets a Turkish default locale. Resetting it here, before the base
        // teardown, keeps every later test comparing case under C rules.
        QLocale::setDefault(QLocale::c());
        StudioTest::TearDown();
        // A test fails if Diyalog recorded anything in Beklenmeyen while it ran, even if the
        // test's own checks passed.
        EXPECT_TRUE(Diyalog.Beklenmeyen.isEmpty());
    }

    // Column 0 of this table holds the running number or page, and column 1 the title, as
    // Basliklar and CizimDurumlari read them.
    QTableWidget* Liste() const { return Ekran->HaberListe; }
    THaberListe& L() const { return Ekran->HaberListeYonetim(); }
    TMetinEditorAdaptor& Belge() const { return Ekran->EditorAdaptor(); }
    QTextDocument* Dokuman() const { return Belge().Belge(); }

    // Replaces the script and at once calls HaberListeGuncelle(-1), the call every test uses to
    // rebuild right away. This way no test waits for the one-second timer after a load.
    void Yukle(const QString& html)
    {
        Ekran->EditorHtmlAyarla(html);
        Ekran->HaberListeGuncelle(-1);
    }
    // What the list shows: its model's display texts.
    QStringList Basliklar() const
    {
        QStringList s;
        for (int i = 0; i < Liste()->rowCount(); ++i)
            s << Liste()->item(i, 1)->data(Qt::DisplayRole).toString();
        return s;
    }
    // Reads the ids from the list's story model, not from the document. Comparing them with
    // BelgeIdleri therefore checks that list and script agree, story by story and in order.
    QStringList Kodlar()
    {
        QStringList s;
        for (int i = 0; i < int(L().EditorAkis().Haberler.size()); ++i)
            s << L().EditorAkis().HaberGetir(i)->Kod;
        return s;
    }
    // The heading ids read straight from the document, in document order.
    QStringList BelgeIdleri() { return EditorIcerik::BaslikIdleriGetir(Belge()); }
    // The trimmed heading texts read straight from the document: what the list should show once a
    // rebuild has run.
    QStringList BelgeBasliklari()
    {
        QStringList s;
        for (const TBelgeDugum& d : EditorIcerik::BasliklariGetir(Belge()))
            s << BelgeDugum::Metin(Dokuman(), d).trimmed();
        return s;
    }
    // Types at the end of the heading of story sira (from 0), as the operator does.
    void BaslikSonunaYaz(int sira, const QString& metin)
    {
        // Moves the editor's own cursor and inserts through the editor widget, so the change takes
        // the same path as typing. That path arms the rebuild timer, which
        // DuzenlemelerBirSaniyeSonraTekGuncelleme checks.
        const auto basliklar = EditorIcerik::BasliklariGetir(Belge());
        // Blok is a block number, so the cursor lands in the heading's block and is then moved to
        // its end.
        QTextCursor c(Dokuman()->findBlockByNumber(basliklar.at(size_t(sira)).Blok));
        c.movePosition(QTextCursor::EndOfBlock);
        Ekran->Editor->setTextCursor(c);
        Ekran->Editor->insertPlainText(metin);
    }
    // Gives a point in viewport coordinates two pixels inside the top or bottom edge of row sira,
    // column 0, so the point falls in the chosen half. For example, a row spanning y 30 to 55
    // gives 32 for the top half and 53 for the bottom half.
    QPoint SatirNoktasi(int sira, bool ustYari) const
    {
        const QRect r = Liste()->visualRect(Liste()->model()->index(sira, 0));
        return {r.center().x(), ustYari ? r.top() + 2 : r.bottom() - 2};
    }
    // Calls the drag handlers directly instead of sending mouse events. The dragged row is given
    // only by selecting it. Scrolling to the top makes the row rectangles used for the target
    // point match an unscrolled list.
    void Surukle(int kaynak, int hedef, bool ustYari)
    {
        L().SatirSec(kaynak);
        Liste()->scrollToTop();
        // The drop runs only after the handler has accepted the hover point. A rejected point
        // stops the test here instead of reporting a wrong order.
        ASSERT_TRUE(L().HaberListeDragOver(SatirNoktasi(hedef, ustYari)));
        L().HaberListeDragDrop();
    }
    // Runs the find handler once and returns the title of the row selected afterwards, or a null
    // string when no row is selected. Repeated calls continue from the current selection, which is
    // how the search tests step from match to match.
    QString Ara(const QString& metin)
    {
        Ekran->StoryAra->setText(metin);
        L().StoryAraBulClick();
        const int s = L().SeciliSatir();
        return s < 0 ? QString() : Basliklar().value(s);
    }
};

// ---- Rebuild ----

struct TBaslikDurum {
    // Used as the suffix of the generated test name.
    const char* ad;
    // The inner markup of the second heading.
    QString html;
    // The title expected both in the list and in the story model.
    QString beklenen;
};

class HaberListeBaslikTest : public HaberListeTest, public ::testing::WithParamInterface<TBaslikDurum> {};

TEST_P(HaberListeBaslikTest, TemizBaslik)
{
    // A plain story comes first, so the list has two rows and the case under test is row 1.
    Yukle(Hikaye(QStringLiteral("aaaa1"), QStringLiteral("Before")) +
          QStringLiteral("<h1 id=\"bbbb2\">%1</h1>").arg(GetParam().html));
    ASSERT_EQ(Liste()->rowCount(), 2);
    EXPECT_EQ(Basliklar().at(1), GetParam().beklenen);
    // Checks both the shown text and the model's Baslik, so the two must be cleaned the same way.
    EXPECT_EQ(L().EditorAkis().HaberGetir(1)->Baslik, GetParam().beklenen);
}

// Runs of spaces, tabs, line breaks and non-breaking spaces become single spaces and are trimmed,
// and titles are cut to 100 characters. In KesiktenSonraKirpilir, 99 y, a space and z make 101
// characters; the cut at 100 leaves a trailing space, which is then trimmed, so the cut comes
// before the trim. The text of a page tag stays in the title.
const TBaslikDurum kBasliklar[] = {
    {"BosluklarSekmeSatirSonu", QStringLiteral("   Two\twords<br/>"), QStringLiteral("Two words")},
    {"UzunBosluklar", QStringLiteral("A          B&nbsp;C"), QStringLiteral("A B C")},
    {"Uzun150", QString(150, QLatin1Char('x')), QString(100, QLatin1Char('x'))},
    {"KesiktenSonraKirpilir", QString(99, QLatin1Char('y')) + QStringLiteral(" z"), QString(99, QLatin1Char('y'))},
    {"SayfaEtiketiBaslikta", QStringLiteral("<pagenum>[7]</pagenum>Weather"), QStringLiteral("[7]Weather")},
};
// The empty prefix and the name lambda give each case its ad as the test name.
INSTANTIATE_TEST_SUITE_P(, HaberListeBaslikTest, ::testing::ValuesIn(kBasliklar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(HaberListeTest, SatirlarBasliklardanKurulur)
{
    // Five headings: a valid id, an id with spaces that also carries name and disabled attributes,
    // no id, a three-letter id, and "KEEP1", which repeats the first id in another case. Because
    // KEEP1 is replaced, repeats are detected without regard to case, while HaberListeKodBul below
    // matches case exactly.
    Yukle(Hikaye(QStringLiteral("keep1"), QStringLiteral("One")) +
          Hikaye(QStringLiteral(" pad2 "), QStringLiteral("Two"), 1, QStringLiteral(" name=\"B7\" disabled=\"\"")) +
          Hikaye(QString(), QStringLiteral("Three")) + Hikaye(QStringLiteral("abc"), QStringLiteral("Four")) +
          Hikaye(QStringLiteral("KEEP1"), QStringLiteral("Five")));
    EXPECT_EQ(Basliklar(), (QStringList{"One", "Two", "Three", "Four", "Five"}));
    const QStringList idler = BelgeIdleri();
    EXPECT_EQ(Kodlar(), idler);
    // Valid ids stay as written, blanks and all; missing, short and repeated ones get new ones.
    EXPECT_EQ(idler[0], QStringLiteral("keep1"));
    EXPECT_EQ(idler[1], QStringLiteral(" pad2 "));
    // Every id drawn anew is 12 characters long.
    for (int i : {2, 3, 4})
        EXPECT_EQ(idler[i].size(), 12) << idler[i].toStdString();
    EXPECT_EQ(QSet<QString>(idler.begin(), idler.end()).size(), 5);
    const TAkisHaber* iki = L().EditorAkis().HaberGetir(1);
    // The name attribute becomes the story's Sayfa, and the disabled attribute marks it Gizli.
    EXPECT_EQ(iki->Sayfa, QStringLiteral("B7"));
    EXPECT_TRUE(iki->Gizli);
    EXPECT_FALSE(L().EditorAkis().HaberGetir(0)->Gizli);

    // Rebuilding again draws no id anew.
    Ekran->HaberListeGuncelle(-1);
    EXPECT_EQ(BelgeIdleri(), idler);

    // A script with no heading empties both the table and the model.
    Yukle(QStringLiteral("<p>No heading at all</p>"));
    EXPECT_EQ(Liste()->rowCount(), 0);
    EXPECT_EQ(int(L().EditorAkis().Haberler.size()), 0);
}

// A copy of a heading pasted above it, id and all: the story that was there keeps its id, the copy gets a new one.
TEST_F(HaberListeTest, KopyaBaslikEskininIdsiniAlmaz)
{
    Yukle(OnIkiHikaye(1));
    const auto dugumler = EditorIcerik::BasliklariGetir(Belge());
    QTextCursor c(Dokuman());
    // Puts the cursor at the start of the fifth heading, so the pasted copy, which carries the
    // same id, lands just above Story 5.
    c.setPosition(dugumler.at(4).Konum);
    Belge().ImlecAyarla(c);
    EditorIcerik::EditorHtmlEkle(Belge(), QStringLiteral("<h1 id=\"story05\">Pasted copy</h1><p>copy</p>"));
    Ekran->HaberListeGuncelle(-1);
    const QStringList idler = BelgeIdleri();
    const QStringList basliklar = BelgeBasliklari();
    const int eski = int(basliklar.indexOf(QStringLiteral("Story 5")));
    const int kopya = int(basliklar.indexOf(QStringLiteral("Pasted copy")));
    ASSERT_GE(kopya, 0);
    // Proves the copy really landed above the original. Keeping the first id in document order
    // would then have been wrong: the story that already had the id keeps it.
    ASSERT_GT(eski, kopya);
    EXPECT_EQ(idler[eski], Id(5));
    EXPECT_NE(idler[kopya], Id(5));
    EXPECT_EQ(idler[kopya].size(), 12);
    EXPECT_EQ(Kodlar(), idler);
}

// Several edits within a second make one rebuild, a second after the last; the clock is stepped, not slept.
TEST_F(HaberListeTest, DuzenlemelerBirSaniyeSonraTekGuncelleme)
{
    Yukle(OnIkiHikaye());
    TSayacSahte saat;
    // Injects a fake clock into THaberListe. The timer handler is then called by hand, so the test
    // controls time exactly.
    L().SayacAyarla(&saat);
    // Guncellemeler counts rebuilds, so comparing it before and after counts exactly how many ran.
    const int once = L().Guncellemeler();
    BaslikSonunaYaz(0, QStringLiteral(" a"));
    // Edits come at t = 0, 400 and 800 ms on the fake clock.
    saat.IlerleMs(400);
    BaslikSonunaYaz(0, QStringLiteral("b"));
    saat.IlerleMs(400);
    BaslikSonunaYaz(3, QStringLiteral(" c"));
    EXPECT_TRUE(Ekran->HaberListeGuncelleSaat->isActive());
    EXPECT_EQ(L().Guncellemeler(), once);
    EXPECT_EQ(Basliklar().at(0), QStringLiteral("Story 1"));

    saat.IlerleMs(200); // one second after the first edit, not after the last
    // At t = 1000 only 200 ms have passed since the last edit, so the handler does not rebuild. It
    // re-arms the timer with the 800 ms still needed.
    L().HaberListeGuncelleSaatTimer();
    EXPECT_EQ(L().Guncellemeler(), once);
    EXPECT_TRUE(Ekran->HaberListeGuncelleSaat->isActive());
    EXPECT_EQ(Ekran->HaberListeGuncelleSaat->interval(), 800); // what is left of the second

    // At t = 1800 a full second has passed since the last edit, and a single rebuild picks up all
    // three edits.
    saat.IlerleMs(800);
    L().HaberListeGuncelleSaatTimer();
    EXPECT_EQ(L().Guncellemeler(), once + 1);
    EXPECT_FALSE(Ekran->HaberListeGuncelleSaat->isActive());
    // Both edits to the first heading show together, so one rebuild covered them.
    EXPECT_EQ(Basliklar().at(0), QStringLiteral("Story 1 ab"));
    EXPECT_EQ(Basliklar().at(3), QStringLiteral("Story 4 c"));
}

// On the real clock: the list is not rebuilt by the edit itself, and matches the headings once the timer has run.
TEST_F(HaberListeTest, DuzenlemedenSonraListeBasliklariTutar)
{
    Yukle(OnIkiHikaye());
    const int once = L().Guncellemeler();
    BaslikSonunaYaz(6, QStringLiteral(" (updated)"));
    // Adds a fourteenth heading at the cursor. Neither this edit nor the title change rebuilds the
    // list by itself.
    EditorIcerik::EditorHtmlEkle(Belge(), QStringLiteral("<h1>Story 13</h1>"));
    EXPECT_EQ(L().Guncellemeler(), once);
    EXPECT_NE(Basliklar(), BelgeBasliklari());
    ASSERT_TRUE(DonguyleBekle([&] { return Basliklar() == BelgeBasliklari(); }));
    EXPECT_EQ(Basliklar().at(6), QStringLiteral("Story 7 (updated)"));
    // Waiting on the real timer gives exactly one rebuild for both edits.
    EXPECT_EQ(L().Guncellemeler(), once + 1);
    EXPECT_EQ(Kodlar(), BelgeIdleri());
}

// ---- The operator's round trip ----

TEST_F(HaberListeTest, TasiGizleSayfaKaydetAc)
{
    const QString dosya = Ortam.Yol(QStringLiteral("twelve.lumascrip"));
    // The file is written as bytes and opened through the window's own open path, as a file on
    // disk would be.
    DosyaYaz(dosya, TEditorDosya::BelgeBaytlari(OnIkiHikaye()));
    ASSERT_TRUE(Ekran->EditorDosyaAc(dosya));
    ASSERT_EQ(Kodlar().size(), 12);

    // Drops story 3 on the top half of row 0. The order becomes 3, 1, 2 and then 4 to 12, and the
    // selection follows the moved story to row 0.
    Surukle(2, 0, true); // story 3 before story 1
    QStringList sira{Id(3), Id(1), Id(2)};
    for (int i = 4; i <= 12; ++i)
        sira << Id(i);
    EXPECT_EQ(Kodlar(), sira);
    EXPECT_EQ(L().SeciliSatir(), 0);

    // Row 2 now holds story 2, because of the move above.
    L().HaberListeHaberGizle(2, true); // story 2
    EXPECT_TRUE(L().EditorAkis().HaberGetir(2)->Gizli);

    L().SatirSec(1); // story 1
    // The handler returns the open dialog, so the test fills in its fields and clicks OK itself.
    THaberDuzenleEkran* dlg = L().HaberListeDuzenleClick();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->HaberBaslik->text(), QStringLiteral("Story 1"));
    dlg->HaberSayfa->setText(QStringLiteral("12"));
    dlg->KomutTamam->click();
    EXPECT_EQ(L().EditorAkis().HaberGetir(1)->Sayfa, QStringLiteral("12"));

    bool kaydedildi = false;
    // Saving reports success through the callback, and the test goes on only if it was called with
    // true.
    Ekran->MenuDosyaKaydetClick([&](bool k) { kaydedildi = k; });
    ASSERT_TRUE(kaydedildi);
    const QString yazilan = QString::fromUtf8(DosyaOku(dosya));
    // The page is saved as a pagenum tag with the text [12] in front of the title.
    EXPECT_TRUE(yazilan.contains(QStringLiteral("<pagenum>[12]</pagenum>Story 1"))) << yazilan.toStdString();

    // Loading unrelated content first proves that everything checked after the reopen comes from
    // the file.
    Yukle(QStringLiteral("<h1>Something else</h1>"));
    ASSERT_TRUE(Ekran->EditorDosyaAc(dosya));
    EXPECT_EQ(Kodlar(), sira);
    EXPECT_EQ(BelgeIdleri(), sira);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(L().EditorAkis().HaberGetir(i)->Gizli, i == 2) << i;
    EXPECT_EQ(L().EditorAkis().HaberGetir(1)->Sayfa, QStringLiteral("12"));
    const QString html = Ekran->EditorHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("<pagenum>[12]</pagenum>"))) << html.toStdString();
    // The list title includes the page tag's text, because that text is part of the heading.
    EXPECT_EQ(Basliklar().at(1), QStringLiteral("[12]Story 1"));
}

struct TBirakDurum {
    const char* ad;
    // Row indexes, counted from 0, of the dragged row and of the row under the drop point.
    int kaynak, hedef;
    // Whether the drop point lies in the top half of the target row.
    bool ustYari;
    int beklenenIlk; // the first story after the drop, as its number
    int beklenenSon; // the last one
};

class HaberListeBirakTest : public HaberListeTest, public ::testing::WithParamInterface<TBirakDurum> {};

TEST_P(HaberListeBirakTest, Sira)
{
    Yukle(OnIkiHikaye(1));
    // Makes the table thirteen rows high so all twelve rows are in view and every drop point lands
    // inside the viewport.
    Liste()->resize(Liste()->width(), 13 * THaberListe::kSatirYukseklik + 10);
    const TBirakDurum& d = GetParam();
    Surukle(d.kaynak, d.hedef, d.ustYari);
    EXPECT_EQ(Kodlar().front(), Id(d.beklenenIlk));
    EXPECT_EQ(Kodlar().back(), Id(d.beklenenSon));
    // The insertion line is hidden once the drop is done.
    EXPECT_FALSE(Ekran->HaberListeTasiCizgi->isVisible());
}

// The top half of a row means before it, and the bottom half means after it. Dropping row 0 before
// row 1 or after itself leaves it where it is. After row 11 it goes to the end, and before row 0
// row 11 goes to the top.
const TBirakDurum kBirakmalar[] = {
    {"AlttakininUstYarisi", 0, 1, true, 1, 12}, // changes nothing
    {"KendiAltYarisi", 0, 0, false, 1, 12},     // changes nothing
    {"SonunAltYarisi", 0, 11, false, 2, 1},     // to the end
    {"IlkinUstYarisi", 11, 0, true, 12, 11},    // to the top
    {"IkinciAltYarisiIlk", 0, 1, false, 2, 12}, // after story 2
};
INSTANTIATE_TEST_SUITE_P(, HaberListeBirakTest, ::testing::ValuesIn(kBirakmalar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(HaberListeTest, SurukleCizgiVeYabanciBirakma)
{
    Yukle(OnIkiHikaye(1));
    L().SatirSec(4);
    // Hovering over the bottom half of row 2 means inserting after it, so the insertion index is
    // 3. The line is drawn at row 2's lower edge, within two pixels.
    ASSERT_TRUE(L().HaberListeDragOver(SatirNoktasi(2, false)));
    EXPECT_EQ(L().HaberListeDragSira(), 3);
    EXPECT_TRUE(Ekran->HaberListeTasiCizgi->isVisible());
    const QRect r = Liste()->visualRect(Liste()->model()->index(2, 0));
    EXPECT_NEAR(Ekran->HaberListeTasiCizgi->geometry().center().y(), r.bottom() + 1, 2);
    L().HaberListeDragEnd();
    EXPECT_FALSE(Ekran->HaberListeTasiCizgi->isVisible());
    // Evaluates the hover call first. The check holds when a row covers the viewport's bottom
    // pixel; when only empty space is there, the hover must be refused.
    EXPECT_FALSE(L().HaberListeDragOver(QPoint(5, Liste()->viewport()->height() - 1)) &&
                 Liste()->rowAt(Liste()->viewport()->height() - 1) < 0);

    // A drop that did not start in the list moves nothing.
    const QStringList once = Kodlar();
    // The drop event is sent after DragEnd, so no drag from the list is under way. It carries
    // plain text, as a drop from outside would.
    QMimeData veri;
    veri.setText(QStringLiteral("text"));
    QDropEvent birak(QPointF(SatirNoktasi(0, true)), Qt::MoveAction, &veri, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Liste()->viewport(), &birak);
    EXPECT_FALSE(birak.isAccepted());
    EXPECT_EQ(Kodlar(), once);
}

// ---- One undo step ----

TEST_F(HaberListeTest, GizleVeTasiBirerGeriAlmaAdimi)
{
    Yukle(Hikaye(QStringLiteral("aaaa1"), QStringLiteral("One")) + Hikaye(QString(), QStringLiteral("Two")) +
          QStringLiteral("<p>loose paragraph</p>") + Hikaye(QStringLiteral("cccc3"), QStringLiteral("Three")));
    // Clears the undo stack after the load, so only the undo steps of the actions below are
    // counted.
    Dokuman()->clearUndoRedoStacks();
    const QString once = Ekran->EditorHtml();
    const QStringList idler = BelgeIdleri();

    // Hiding must make exactly one undo step: one undo restores the HTML, and nothing is left to
    // undo after it.
    L().HaberListeHaberGizle(1, true);
    EXPECT_TRUE(Ekran->EditorHtml().contains(QStringLiteral("disabled")));
    Dokuman()->undo();
    EXPECT_EQ(Ekran->EditorHtml(), once);
    EXPECT_FALSE(Dokuman()->isUndoAvailable());

    // Rebuilds after the undo so the model again matches the restored script before the move.
    Ekran->HaberListeGuncelle(-1);
    Dokuman()->clearUndoRedoStacks();
    // Moves the third story to the top. The move must carry its blocks as one undo step, and the
    // loose paragraph stays with the story above it.
    Surukle(2, 0, true);
    EXPECT_EQ(BelgeIdleri(), (QStringList{idler[2], idler[0], idler[1]}));
    Dokuman()->undo();
    EXPECT_EQ(BelgeIdleri(), idler);
    EXPECT_FALSE(Dokuman()->isUndoAvailable());
}

// The id a rebuild gives a new heading is part of making the heading: one Ctrl+Z after the rebuild takes the
// heading back, and it stays gone.
TEST_F(HaberListeTest, YeniBaslikTekGeriAlmaylaGider)
{
    Yukle(Hikaye(QStringLiteral("aaaa1"), QStringLiteral("One"), 1) + QStringLiteral("<p>Mayor speaks today</p>"));
    Dokuman()->clearUndoRedoStacks();
    const QString once = Ekran->EditorHtml();
    const QTextBlock son = Dokuman()->lastBlock();
    QTextCursor c(son);
    // Selects the first five characters of the last paragraph, "Mayor", so the heading button
    // below makes only that text a heading.
    c.setPosition(son.position() + 5, QTextCursor::KeepAnchor); // "Mayor"
    Ekran->Editor->setTextCursor(c);
    Ekran->Editor->setFocus();
    QTest::mouseClick(Ekran->findChild<QToolButton*>(QStringLiteral("MenuDigerBicimBaslik")), Qt::LeftButton);
    ASSERT_EQ(BelgeBasliklari(), (QStringList{"One", "Mayor"}));
    const int guncellemeler = L().Guncellemeler();
    // Waits for the timer-driven rebuild that gives the new heading its id.
    ASSERT_TRUE(DonguyleBekle([&] { return L().Guncellemeler() > guncellemeler; }));
    ASSERT_EQ(Kodlar().size(), 2);
    EXPECT_FALSE(Kodlar().at(1).isEmpty());

    Ekran->Editor->setFocus();
    // One Ctrl+Z removes both the heading and the id the rebuild gave it, so the id write must be
    // part of the heading's own undo step.
    QTest::keyClick(Ekran->Editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(BelgeBasliklari(), (QStringList{"One"}));
    EXPECT_EQ(Ekran->EditorHtml(), once);
    // A rebuild after the undo must not bring the heading back.
    Ekran->HaberListeGuncelle(-1);
    EXPECT_EQ(BelgeBasliklari(), (QStringList{"One"}));
    EXPECT_EQ(Basliklar(), (QStringList{"One"}));
}

// The rebuild after an edit reads only what the edit touched: whatever the edit, the list then shows what a rebuild
// of the whole script shows.
struct TParcaDurum {
    const char* ad;
    // Changes the document loaded with two paragraphs per story. Story k, counted from 0, then has
    // its heading at block 3k and its paragraphs at 3k+1 and 3k+2.
    std::function<void(QTextDocument* belge, QTextEdit* editor)> duzenle;
};

const TParcaDurum kParcalar[] = {
    {"BaslikYazilir",
     [](QTextDocument* belge, QTextEdit*) {
         QTextCursor c(belge->findBlockByNumber(6)); // story 3's heading
         c.movePosition(QTextCursor::EndOfBlock);
         c.insertText(QStringLiteral(" (late)"));
     }},
    {"OrtayaBaslikEklenir",
     [](QTextDocument* belge, QTextEdit*) {
         // Block 7 is story 3's first paragraph, so the new heading arrives in the middle of story
         // 3.
         QTextCursor c(belge->findBlockByNumber(7));
         c.movePosition(QTextCursor::EndOfBlock);
         c.insertHtml(QStringLiteral("<h1>Breaking</h1><p>news</p>"));
     }},
    {"BaslikSilinir",
     [](QTextDocument* belge, QTextEdit*) {
         // Deletes from block 5, story 2's second paragraph, up to block 9, story 4's heading.
         // Story 3's heading goes with it.
         QTextCursor c(belge->findBlockByNumber(5));
         c.setPosition(belge->findBlockByNumber(9).position(), QTextCursor::KeepAnchor);
         c.removeSelectedText();
     }},
    {"BaslikKopyalanir",
     [](QTextDocument* belge, QTextEdit* editor) {
         // Copies blocks 3 to 5, all of story 2 with its heading and its id story02.
         QTextCursor c(belge->findBlockByNumber(3));
         c.setPosition(belge->findBlockByNumber(6).position(), QTextCursor::KeepAnchor);
         editor->setTextCursor(c);
         editor->copy();
         // Pastes at block 20, story 7's second paragraph, so story02 appears twice and the
         // rebuild must make the copy's id unique.
         QTextCursor son(belge->findBlockByNumber(20));
         editor->setTextCursor(son);
         editor->paste();
     }},
    {"BaslikParagrafOlur",
     [](QTextDocument* belge, QTextEdit*) {
         // Block 9 is story 4's heading. Deleting the character before it merges it into block 8,
         // story 3's second paragraph.
         QTextCursor c(belge->findBlockByNumber(9));
         c.movePosition(QTextCursor::StartOfBlock);
         c.deletePreviousChar(); // story 4's heading joins the paragraph above
     }},
};

class HaberListeParcaTest : public HaberListeTest, public ::testing::WithParamInterface<TParcaDurum> {};

TEST_P(HaberListeParcaTest, ParcaliGuncellemeTumuyleAyni)
{
    // Two paragraphs per story, so the block numbers in kParcalar point where their comments say.
    Yukle(OnIkiHikaye(2));
    GetParam().duzenle(Dokuman(), Ekran->Editor);
    // The rebuild right after the edit; as the comment on TParcaDurum says, it reads only what the
    // edit touched.
    Ekran->HaberListeGuncelle(-1);
    const QStringList basliklar = Basliklar(), kodlar = Kodlar();
    QStringList numaralar;
    for (int i = 0; i < Liste()->rowCount(); ++i)
        numaralar << Liste()->item(i, 0)->text();
    EXPECT_EQ(kodlar, BelgeIdleri());
    EXPECT_EQ(QSet<QString>(kodlar.cbegin(), kodlar.cend()).size(), kodlar.size()) << "ids stay unique";

    const QString html = Ekran->EditorHtml();
    // Clears the list's state, so the next rebuild covers the whole script. That result is the
    // reference the partial rebuild must match.
    L().HaberListeTemizle();
    Ekran->HaberListeGuncelle(-1);
    // An unchanged HTML shows that the partial rebuild had already given every id the whole
    // rebuild would.
    EXPECT_EQ(Ekran->EditorHtml(), html) << "the whole rebuild finds nothing to mend";
    EXPECT_EQ(Basliklar(), basliklar);
    EXPECT_EQ(Kodlar(), kodlar);
    for (int i = 0; i < Liste()->rowCount(); ++i)
        EXPECT_EQ(Liste()->item(i, 0)->text(), numaralar.value(i)) << i;
}
INSTANTIATE_TEST_SUITE_P(, HaberListeParcaTest, ::testing::ValuesIn(kParcalar),
                         [](const auto& i) { return std::string(i.param.ad); });

// A rebuild that finds every id valid leaves the script, its undo history and its modified flag alone.
TEST_F(HaberListeTest, GecerliIdlerleGuncellemeBelgeyeDokunmaz)
{
    // All twelve ids are valid, so a rebuild has nothing to write.
    Yukle(OnIkiHikaye(1));
    Dokuman()->clearUndoRedoStacks();
    Dokuman()->setModified(false);
    const QString once = Ekran->EditorHtml();
    Ekran->HaberListeGuncelle(-1);
    Ekran->HaberListeGuncelle(-1);
    EXPECT_EQ(Ekran->EditorHtml(), once);
    EXPECT_FALSE(Dokuman()->isUndoAvailable());
    EXPECT_FALSE(Dokuman()->isModified());
    EXPECT_FALSE(Ekran->HaberListeGuncelleSaat->isActive());

    // The ids a rebuild gives are no edit to wait for: no second rebuild a second later.
    Yukle(Hikaye(QString(), QStringLiteral("One")) + Hikaye(QString(), QStringLiteral("Two")));
    EXPECT_EQ(Kodlar(), BelgeIdleri());
    EXPECT_FALSE(Ekran->HaberListeGuncelleSaat->isActive());
}

// A paragraph that carries a heading's id does not take it from the heading when a story is hidden.
TEST_F(HaberListeTest, GizlerkenParagrafBaslikIdsiniAlmaz)
{
    // The paragraph carries bbbb2 before the heading that owns it. Hiding story 2 must find the
    // heading, not the paragraph.
    Yukle(QStringLiteral("<h1 id=\"aaaa1\">One</h1><p id=\"bbbb2\">copied</p><h1 id=\"bbbb2\">Two</h1><p>x</p>"));
    L().HaberListeHaberGizle(1, true);
    EXPECT_EQ(BelgeIdleri(), (QStringList{"aaaa1", "bbbb2"}));
    Ekran->HaberListeGuncelle(-1);
    EXPECT_TRUE(L().EditorAkis().HaberGetir(1)->Gizli);
    EXPECT_FALSE(L().EditorAkis().HaberGetir(0)->Gizli);
}

// ---- Edit ----

TEST_F(HaberListeTest, DuzenleSayfaTemizleIptal)
{
    Yukle(Hikaye(QStringLiteral("aaaa1"), QStringLiteral("One")) +
          Hikaye(QStringLiteral("bbbb2"), QStringLiteral("Two")));
    L().SatirSec(1);
    THaberDuzenleEkran* dlg = L().HaberListeDuzenleClick();
    ASSERT_NE(dlg, nullptr);
    dlg->HaberSayfa->setText(QStringLiteral("12"));
    dlg->HaberBaslik->setText(QStringLiteral("Tom & Jerry"));
    dlg->KomutTamam->click();
    QString html = Ekran->EditorHtml();
    // A page is written both as a name attribute and as a pagenum tag in front of the title. The
    // ampersand is escaped in the HTML.
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"12\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<pagenum>[12]</pagenum>Tom &amp; Jerry"))) << html.toStdString();
    EXPECT_EQ(L().SeciliSatir(), 1);

    // Reopening the dialog shows the title without the tag and the page without brackets, as the
    // operator typed them.
    dlg = L().HaberListeDuzenleClick();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->HaberBaslik->text(), QStringLiteral("Tom & Jerry"));
    EXPECT_EQ(dlg->HaberSayfa->text(), QStringLiteral("12"));
    const QString onceki = Ekran->EditorHtml();
    dlg->KomutVazgec->click();
    EXPECT_EQ(Ekran->EditorHtml(), onceki);

    dlg = L().HaberListeDuzenleClick();
    // An empty page removes the tag, and the checked box hides the story, while the title stays.
    dlg->HaberSayfa->clear();
    dlg->HaberGizli->setChecked(true);
    dlg->KomutTamam->click();
    html = Ekran->EditorHtml();
    EXPECT_FALSE(html.contains(QStringLiteral("pagenum"))) << html.toStdString();
    EXPECT_TRUE(L().EditorAkis().HaberGetir(1)->Gizli);
    EXPECT_EQ(Basliklar().at(1), QStringLiteral("Tom & Jerry"));
}

// A title is text: markup typed into it shows as typed and makes no heading inside the heading.
TEST_F(HaberListeTest, DuzenleBaslikVeSayfaMetindir)
{
    Yukle(Hikaye(QStringLiteral("aaaa1"), QStringLiteral("One")) +
          Hikaye(QStringLiteral("bbbb2"), QStringLiteral("Two")));
    L().SatirSec(1);
    THaberDuzenleEkran* dlg = L().HaberListeDuzenleClick();
    ASSERT_NE(dlg, nullptr);
    dlg->HaberBaslik->setText(QStringLiteral("<h1 id=\"aaaa1\">x</h1><b>y</b>"));
    dlg->HaberSayfa->setText(QStringLiteral("<i>3</i>"));
    dlg->KomutTamam->click();
    EXPECT_EQ(BelgeIdleri(), (QStringList{"aaaa1", "bbbb2"}));
    // The list shows the typed markup as literal text, and the page text gets the same brackets as
    // a plain page.
    EXPECT_EQ(Basliklar().at(1), QStringLiteral("[<i>3</i>]<h1 id=\"aaaa1\">x</h1><b>y</b>"));
    // No bold element is created from the typed markup.
    EXPECT_FALSE(Ekran->EditorHtml().contains(QLatin1String("<b>"))) << Ekran->EditorHtml().toStdString();
}

// The story dialog belongs to the script it was opened on: a script handed over from outside closes it, and the
// new script keeps its stories as they came.
TEST_F(HaberListeTest, DuzenlemePenceresiYeniBetikGelinceKapanir)
{
    Yukle(Hikaye(QStringLiteral("aaaa1"), QStringLiteral("One")) +
          Hikaye(QStringLiteral("bbbb2"), QStringLiteral("Two")));
    // The new script is written as bytes holding two stories with their own ids.
    const QString yeni = DosyaYaz(Ortam.Yol(QStringLiteral("yeni.lumascrip")),
                                  "\xEF\xBB\xBF<html><body>" +
                                      (Hikaye(QStringLiteral("cccc1"), QStringLiteral("Uno")) +
                                       Hikaye(QStringLiteral("dddd2"), QStringLiteral("Dos")))
                                          .toUtf8() +
                                      "</body></html>");
    L().SatirSec(1);
    // The click returns while the dialog is open, so the dialog is found as a child and waited for
    // until it is visible.
    QTest::mouseClick(Ekran->HaberListeDuzenle, Qt::LeftButton);
    QPointer<THaberDuzenleEkran> dlg = Ekran->findChild<THaberDuzenleEkran*>();
    ASSERT_TRUE(dlg);
    ASSERT_TRUE(DonguyleBekle([&] { return dlg->isVisible(); }));
    dlg->HaberBaslik->selectAll();
    QTest::keyClicks(dlg->HaberBaslik, QStringLiteral("Typed"));
    // Both the title and the hidden box are changed in the dialog but not yet applied.
    QTest::mouseClick(dlg->HaberGizli, Qt::LeftButton);

    Ekran->EditorDosyaAc_Harici(yeni);
    ASSERT_EQ(Ekran->EditorDosya(), yeni);
    // QPointer becomes null if the dialog is deleted, so both a deleted and a hidden dialog count
    // as closed.
    EXPECT_TRUE(DonguyleBekle([&] { return !dlg || !dlg->isVisible(); }));
    // If the dialog is still showing, clicking OK checks that its changes still do not reach the
    // new script.
    if (dlg && dlg->isVisible())
        QTest::mouseClick(dlg->KomutTamam, Qt::LeftButton);
    EXPECT_EQ(BelgeBasliklari(), (QStringList{"Uno", "Dos"}));
    EXPECT_FALSE(Ekran->EditorHtml().contains(QLatin1String("disabled"))) << Ekran->EditorHtml().toStdString();
    // Opening from outside leaves the new script unmodified.
    EXPECT_FALSE(Ekran->EditorDegisti());
}

TEST_F(HaberListeTest, DuzenleDugmesiSecimleAcik)
{
    Yukle(OnIkiHikaye(1));
    Liste()->clearSelection();
    EXPECT_FALSE(Ekran->HaberListeDuzenle->isEnabled());
    L().SatirSec(3);
    EXPECT_TRUE(Ekran->HaberListeDuzenle->isEnabled());
    auto* menu = Ekran->findChild<QMenu*>(QStringLiteral("PopHaber"));
    auto* gizle = menu->findChild<QAction*>(QStringLiteral("PopHaberGizle"));
    // Called before each look at the check mark, so the mark is read after the popup has been
    // prepared for the selected story.
    L().PopHaberPopup();
    EXPECT_FALSE(gizle->isChecked());
    gizle->trigger(); // toggles its mark and hides the story
    EXPECT_TRUE(L().EditorAkis().HaberGetir(3)->Gizli);
    L().PopHaberPopup();
    EXPECT_TRUE(gizle->isChecked());
}

// ---- Stories in view ----

TEST_F(HaberListeTest, GorunenHaberlerKaydirmayiIzler)
{
    // Story 6 is long: scrolled into its middle no heading is in view, and it is the one that fills the view.
    QString html;
    // Story 6 has 60 paragraphs and the others 3, so scrolling into story 6 can leave no heading
    // in view.
    for (int i = 1; i <= 12; ++i)
        html += Hikaye(Id(i), QStringLiteral("Story %1").arg(i), i == 6 ? 60 : 3);
    Yukle(html);
    for (double olcek : {1.0, 0.5}) {
        SCOPED_TRACE(olcek);
        Ekran->Editor->OlcekAyarla(olcek);
        const auto konumlar = BelgeGeometri::BaslikKonumlari(Dokuman());
        // Heading positions are in document pixels, so the viewport height is divided by the
        // scale. For example, 700 viewport pixels at scale 0.5 cover 1400 document pixels.
        const double gorunur = Ekran->Editor->viewport()->height() / olcek; // document pixels
        QScrollBar* cubuk = Ekran->Editor->verticalScrollBar();
        for (int k : {0, 3, 8}) {
            SCOPED_TRACE(k);
            cubuk->setValue(int(konumlar[size_t(k)].Konum));
            const double ust = cubuk->value();
            for (int i = 0; i < 12; ++i) {
                const double y = konumlar[size_t(i)].Konum;
                const bool gorunuyor = L().EditorAkis().HaberGetir(i)->NesneGorunuyor;
                // A heading within the view, with 150 pixels of its story below it, must be
                // marked. One below the view, or more than 300 pixels above it, must not be. Cases
                // between the two are not checked.
                if (y >= ust - 1 && y + 150 <= ust + gorunur) {
                    EXPECT_TRUE(gorunuyor) << i;
                } else if (y > ust + gorunur || y < ust - 300) {
                    EXPECT_FALSE(gorunuyor) << i;
                }
            }
        }
        // Centres the view on the middle of story 6's body. No heading is in view then, and only
        // story 6 may be marked.
        cubuk->setValue(int((konumlar[5].Konum + konumlar[6].Konum) / 2 - gorunur / 2));
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(L().EditorAkis().HaberGetir(i)->NesneGorunuyor, i == 5) << i;
    }
}

// A new scale or editor size moves the headings without a scroll: the marks follow.
TEST_F(HaberListeTest, OlcekVeBoyutGorunenleriYeniler)
{
    // Twenty-four bare headings. The second twelve have ids later01 to later12, so the ids stay
    // unique.
    Yukle(OnIkiHikaye(0) + OnIkiHikaye(0).replace(QStringLiteral("story"), QStringLiteral("later")));
    const auto gorunen = [&] {
        int n = 0;
        for (int i = 0; i < int(L().EditorAkis().Haberler.size()); ++i)
            n += L().EditorAkis().HaberGetir(i)->NesneGorunuyor ? 1 : 0;
        return n;
    };
    // The scale control is in percent: 100 gives scale 1.0 and 50 gives 0.5, as the check below
    // confirms.
    Ekran->EditorOlcek->setValue(100);
    Ekran->Editor->verticalScrollBar()->setValue(0);
    L().HaberListeGorunenBasliklariSec();
    const int tam = gorunen();
    Ekran->EditorOlcek->setValue(50);
    EXPECT_EQ(Ekran->Editor->Olcek(), 0.5);
    const int yarim = gorunen();
    EXPECT_GT(yarim, tam);
    Ekran->EditorOlcek->setValue(100);
    EXPECT_EQ(gorunen(), tam);
    Ekran->EditorOlcek->setValue(50);
    // A taller window shows more headings. The resize is handled through the event loop, so the
    // test waits for it.
    Ekran->resize(1400, 2000);
    EXPECT_TRUE(DonguyleBekle([&] { return gorunen() > yarim; }));
}

TEST_F(HaberListeTest, TekHaberHicGorunurIsaretlenmez)
{
    // With a single story there is no mark, no lookup by id and no search hit, even for that
    // story's own id or title.
    Yukle(Hikaye(QStringLiteral("aaaa1"), QStringLiteral("Only")));
    L().HaberListeGorunenBasliklariSec();
    EXPECT_FALSE(L().EditorAkis().HaberGetir(0)->NesneGorunuyor);
    EXPECT_EQ(L().HaberListeKodBul(QStringLiteral("aaaa1")), -1);
    EXPECT_EQ(Ara(QStringLiteral("only")), QString());
    Yukle(Hikaye(QStringLiteral("aaaa1"), QStringLiteral("Only")) +
          Hikaye(QStringLiteral("bbbb2"), QStringLiteral("Two")));
    EXPECT_TRUE(L().EditorAkis().HaberGetir(0)->NesneGorunuyor);
    EXPECT_EQ(L().HaberListeKodBul(QStringLiteral("bbbb2")), 1);
    // Lookup by id matches case exactly.
    EXPECT_EQ(L().HaberListeKodBul(QStringLiteral("BBBB2")), -1);
    EXPECT_EQ(Ara(QStringLiteral("only")), QStringLiteral("Only"));
}

// ---- Jumps and following ----

TEST_F(HaberListeTest, CiftTiklamaIsleyicisiEditoruBasligaGoturur)
{
    Yukle(OnIkiHikaye(6));
    // Following the engine is switched on first, so the test can check that a double click
    // switches it off.
    Ekran->MenuEditorEngineTakip->setCheckable(true);
    Ekran->MenuEditorEngineTakip->setChecked(true);
    L().HaberListeCellDblClick(4);
    const auto basliklar = EditorIcerik::BasliklariGetir(Belge());
    // The cursor goes to the start of the heading, and the scroll bar to the heading's top,
    // rounded to a whole pixel.
    EXPECT_EQ(Belge().Imlec().position(), basliklar.at(4).Konum);
    EXPECT_EQ(Ekran->Editor->verticalScrollBar()->value(),
              int(std::lround(BelgeGeometri::DugumUst(Dokuman(), basliklar.at(4)))));
    EXPECT_FALSE(Ekran->MenuEditorEngineTakip->isChecked());
    EXPECT_TRUE(L().EditorAkis().HaberGetir(4)->NesneGorunuyor);

    // The button asks before the engine is sent; No leaves it at the editor's jump.
    L().SatirSec(7);
    // Queues the answer No for the question the button asks. The editor still moves to the story.
    Diyalog.Cevaplar << TDiyalogCevap::Hayir;
    L().HaberListeHabereGitClick();
    ASSERT_EQ(Diyalog.Sorulan.size(), 1);
    EXPECT_EQ(Diyalog.Sorulan[0].Metin, QStringLiteral("Jump to this story in engine?"));
    EXPECT_EQ(Diyalog.Sorulan[0].Dugmeler, TDiyalogDugme::EvetHayir);
    EXPECT_EQ(Belge().Imlec().position(), basliklar.at(7).Konum);
}

TEST_F(HaberListeTest, EngineHaberiniTakipEder)
{
    Yukle(OnIkiHikaye(1) + OnIkiHikaye(1).replace(QStringLiteral("story"), QStringLiteral("later")));
    // Six rows high, so following the engine has to scroll.
    Liste()->resize(Liste()->width(), 6 * THaberListe::kSatirYukseklik);
    Ekran->MenuEditorEngineTakip->setCheckable(true);
    Ekran->MenuEditorEngineTakip->setChecked(false);
    // later10 is the tenth of the second twelve, so it sits at row 12 + 9 = 21.
    EngineDurum.PrompterAktifHaber = QStringLiteral("later10");
    Ekran->HaberListeTakipEt();
    EXPECT_EQ(L().UstSatir(), 0); // released: nothing moves
    Ekran->MenuEditorEngineTakip->setChecked(true);
    Ekran->HaberListeTakipEt();
    const int sira = 12 + 9;
    // For example, with six rows in view the top row becomes 21 - 6 + 2 = 17. That shows rows 17
    // to 22, with row 21 one above the last.
    EXPECT_EQ(L().UstSatir(), sira - L().GorunenSatirSayisi() + 2);
    // story02 sits at row 1, and following it scrolls the list up so that row 1 is the top row.
    EngineDurum.PrompterAktifHaber = Id(2);
    Ekran->HaberListeTakipEt();
    EXPECT_EQ(L().UstSatir(), 1);
    // Clears the shared engine state, so other tests start without an active engine story.
    EngineDurum.PrompterAktifHaber.clear();
}

// ---- Search ----

TEST_F(HaberListeTest, AramaTurkceHarflerVeBasaDonus)
{
    // Turkish rules decide how dotted and dotless i, and Ç, match in the search below.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    Yukle(Hikaye(QStringLiteral("aaaa1"), QStringLiteral("Rize'de çay hasadı")) +
          Hikaye(QStringLiteral("bbbb2"), QStringLiteral("Isparta gülleri")) +
          Hikaye(QStringLiteral("cccc3"), QStringLiteral("Çaykur açıklaması")) +
          Hikaye(QStringLiteral("dddd4"), QStringLiteral("İstanbul trafiği")));
    // With no selection, the search starts from the top of the list.
    Liste()->clearSelection();
    EXPECT_EQ(Ara(QStringLiteral("ÇAY")), QStringLiteral("Rize'de çay hasadı"));
    EXPECT_EQ(Ara(QStringLiteral("ÇAY")), QStringLiteral("Çaykur açıklaması"));
    // Two titles contain "çay". The third search goes past the last match and back to the first.
    EXPECT_EQ(Ara(QStringLiteral("ÇAY")), QStringLiteral("Rize'de çay hasadı")); // wrapped round
    EXPECT_EQ(Ara(QStringLiteral("İSTANBUL")), QStringLiteral("İstanbul trafiği"));
    EXPECT_EQ(Ara(QStringLiteral("ISPARTA")), QStringLiteral("Isparta gülleri"));
    EXPECT_EQ(Ara(QStringLiteral("ISPARTA")), QStringLiteral("Isparta gülleri")); // one match: stays
    // Turkish has no capital of a dotted i without the dot: no hit, and nothing changes.
    EXPECT_EQ(Ara(QStringLiteral("isparta")), QStringLiteral("Isparta gülleri"));
    L().SatirSec(0);
    // The search starts from the selected row 0, finds nothing, and row 0 stays selected.
    EXPECT_EQ(Ara(QStringLiteral("isparta")), QStringLiteral("Rize'de çay hasadı"));
    // A search of only spaces changes nothing.
    EXPECT_EQ(Ara(QStringLiteral("   ")), QStringLiteral("Rize'de çay hasadı"));
}

TEST_F(HaberListeTest, AramaPaneliEnterEscape)
{
    Yukle(OnIkiHikaye(1));
    // The toggle shows the search panel in place of the title.
    Ekran->StoryAraGoster->click();
    EXPECT_TRUE(Ekran->StoryAraPanel->isVisible());
    EXPECT_FALSE(Ekran->StoryBaslik->isVisible());
    Ekran->StoryAra->setText(QStringLiteral("story 1"));
    // Return runs the search, case-insensitively, and leaves the text selected so the next typing
    // replaces it.
    QTest::keyClick(Ekran->StoryAra, Qt::Key_Return);
    EXPECT_EQ(L().SeciliSatir(), 0);
    EXPECT_EQ(Ekran->StoryAra->selectedText(), QStringLiteral("story 1"));
    QTest::keyClick(Ekran->StoryAra, Qt::Key_Return);
    EXPECT_EQ(L().SeciliSatir(), 9); // "Story 10"
    // Escape unchecks the toggle, hides the panel and brings the title back.
    QTest::keyClick(Ekran->StoryAra, Qt::Key_Escape);
    EXPECT_FALSE(Ekran->StoryAraGoster->isChecked());
    EXPECT_FALSE(Ekran->StoryAraPanel->isVisible());
    EXPECT_TRUE(Ekran->StoryBaslik->isVisible());
}

// ---- Drawing ----

TEST_F(HaberListeTest, CizimDurumlari)
{
    // With this setting on, a story that has a page shows the page instead of its running number.
    Ayar.Mos_BaslikNodaSayfaGoster = true;
    Yukle(Hikaye(QStringLiteral("aaaa1"), QStringLiteral("One"), 1, QStringLiteral(" name=\"A1\"")) +
          Hikaye(QStringLiteral("bbbb2"), QStringLiteral("Two"), 1, QStringLiteral(" disabled=\"\"")) +
          Hikaye(QStringLiteral("cccc3"), QStringLiteral("Three")));
    // Cizim fills a TCizim with the drawing state of one row and returns false for a row past the
    // end; the list has three rows.
    THaberListe::TCizim c;
    ASSERT_TRUE(L().Cizim(0, c));
    EXPECT_EQ(c.Sira, QStringLiteral("A1"));
    EXPECT_TRUE(c.SayfaEtiketi);
    EXPECT_TRUE(c.Gorunuyor);
    EXPECT_FALSE(c.EngineHaberi); // no engine link
    ASSERT_TRUE(L().Cizim(1, c));
    // A story without a page shows its running number, counted from 1.
    EXPECT_EQ(c.Sira, QStringLiteral("2"));
    EXPECT_TRUE(c.Gizli);
    EXPECT_FALSE(L().Cizim(3, c));
    EXPECT_EQ(Liste()->item(0, 0)->text(), QStringLiteral("A1"));
    // The setting is read at rebuild time, so column 0 changes only after the next rebuild.
    Ayar.Mos_BaslikNodaSayfaGoster = false;
    Ekran->HaberListeGuncelle(-1);
    EXPECT_EQ(Liste()->item(0, 0)->text(), QStringLiteral("1"));
    for (int i = 0; i < Liste()->rowCount(); ++i)
        EXPECT_EQ(Liste()->rowHeight(i), THaberListe::kSatirYukseklik);

    // Hiding draws the title at half opacity at once, before the next rebuild.
    L().HaberListeHaberGizle(2, true);
    ASSERT_TRUE(L().Cizim(2, c));
    EXPECT_TRUE(c.Gizli);
}

} // namespace

namespace {

// The list on its own, with an engine link that is up: the engine's story in view is one red band over its row.
TEST(HaberListeCizimTest, EngineHaberiKirmiziBant)
{
    // Builds THaberListe from a TBaglam alone, with no main window. EngineBagli returning true
    // means an engine link is up.
    Ayar.Init();
    QWidget pencere;
    auto* liste = new QTableWidget(&pencere);
    liste->setGeometry(0, 0, 300, 200);
    auto* editor = new TEditorGorunum(&pencere);
    editor->setGeometry(300, 0, 600, 400);
    TMetinEditorAdaptor belge(*editor, nullptr, false);
    THaberListe::TBaglam b;
    b.Liste = liste;
    b.Editor = editor;
    b.Belge = &belge;
    b.EngineBagli = [] { return true; };
    THaberListe l(b);
    pencere.resize(900, 400);
    pencere.show();
    // Reads the pixel ten pixels inside the right edge of the title cell, at its middle, and
    // forces alpha to full so the comparison looks only at colour.
    const auto renk = [&](int sira) {
        const QImage resim = liste->viewport()->grab().toImage();
        const QRect r = liste->visualRect(liste->model()->index(sira, 1));
        return QColor(resim.pixel(r.right() - 10, r.center().y())).rgb() | 0xFF000000;
    };
    // The band's colour as an opaque value.
    const quint32 domates = 0xFFFF6347;
    EngineDurum.PrompterAktifHaber = QStringLiteral("bbbb2");
    EditorIcerik::EditorHtmlAyarla(belge, QStringLiteral("<h1 id=\"aaaa1\">One</h1><h1 id=\"bbbb2\">Two</h1>"));
    l.HaberListeGuncelle(-1);
    // Only the engine's story, row 1, has the band.
    EXPECT_EQ(renk(1), domates);
    EXPECT_NE(renk(0), domates);
    // A lone story is never drawn as the engine's.
    EngineDurum.PrompterAktifHaber = QStringLiteral("aaaa1");
    EditorIcerik::EditorHtmlAyarla(belge, QStringLiteral("<h1 id=\"aaaa1\">One</h1>"));
    l.HaberListeGuncelle(-1);
    EXPECT_NE(renk(0), domates);
    EngineDurum.PrompterAktifHaber.clear();
}

} // namespace

namespace {

// A popup menu without one of its two actions stops the start with the action's name.
TEST(HaberListeBaglamTest, EksikMenuEylemiBaslangiciDurdurur)
{
    Ayar.Init();
    // Runs once with nothing missing, given as the empty name, and once for each action left out
    // of the menu.
    for (const char* eksik : {"", "PopHaberDuzenle", "PopHaberGizle"}) {
        QWidget pencere;
        auto* liste = new QTableWidget(&pencere);
        auto* editor = new TEditorGorunum(&pencere);
        TMetinEditorAdaptor belge(*editor, nullptr, false);
        QMenu menu;
        for (const char* ad : {"PopHaberDuzenle", "PopHaberGizle"}) {
            if (qstrcmp(ad, eksik) != 0)
                menu.addAction(QString())->setObjectName(QLatin1String(ad));
        }
        THaberListe::TBaglam b;
        b.Liste = liste;
        b.Editor = editor;
        b.Belge = &belge;
        b.Menu = &menu;
        QString hata;
        // The list is destroyed at once; only the constructor's check matters here.
        try {
            THaberListe l(b);
        } catch (const THata& h) {
            hata = h.Mesaj();
        }
        // The empty name means both actions are present, so construction must not throw.
        if (*eksik) {
            EXPECT_TRUE(hata.contains(QLatin1String(eksik))) << eksik << ": " << hata.toStdString();
        } else {
            EXPECT_TRUE(hata.isEmpty()) << hata.toStdString();
        }
    }
}

} // namespace
