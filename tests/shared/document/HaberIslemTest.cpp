/*
 * Exercises story operations on an in-memory editor: serialising the document to XML-style HTML,
 * moving, hiding and showing stories by heading id, the prompter cursor marker, id repair,
 * flattening nested headings, inline style removal, node lookup and element editing. Most tests
 * load HTML with EditorIcerik::EditorHtmlAyarla, apply one operation and compare
 * HaberIslem::BelgeHtmlGetir against literal strings built from three story fragments. After each
 * change, undo and redo on the editor's QTextDocument check that the operation is a single undo
 * step and sets the modified flag only when something changed. The last groups load the result
 * under the engine's style sheet to check which text and blocks stay visible.
 */
#include "QStringYaz.h"

#include <shared/core/Hata.h>
#include <shared/document/BelgeAktarim.h>
#include <shared/document/BelgeDugum.h>
#include <shared/document/BelgeOzellik.h>
#include <shared/document/BellekEditor.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/HaberIslem.h>
#include <shared/document/HtmlDom.h>

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Three stories: each is a heading with an eight-character id followed by its paragraphs, and the
// last story is a heading alone.
const char kBelge[] = "<h1 id=\"aaaa1111\">Bir</h1><p id=\"pa000001\">b1</p>"
                      "<h1 id=\"bbbb2222\">Iki</h1><p id=\"pb000001\">i1</p><p id=\"pb000002\">i2</p>"
                      "<h1 id=\"cccc3333\">Uc</h1>";

// kBir, kIki and kUc are the same three stories cut apart, so kBir + kIki + kUc equals kBelge and
// any expected order can be built by concatenation.
const QString kBir = QStringLiteral("<h1 id=\"aaaa1111\">Bir</h1><p id=\"pa000001\">b1</p>");
const QString kIki = QStringLiteral("<h1 id=\"bbbb2222\">Iki</h1><p id=\"pb000001\">i1</p><p id=\"pb000002\">i2</p>");
const QString kUc = QStringLiteral("<h1 id=\"cccc3333\">Uc</h1>");

// BelgeHtmlGetir wraps its output in a body element, so expected strings are wrapped the same way.
QString Govde(const QString& ic)
{
    return QStringLiteral("<body>") + ic + QStringLiteral("</body>");
}

class HaberIslemTest : public ::testing::Test {
protected:
    // Ilk keeps the serialised starting document, which tests compare against after an undo or a
    // call that must change nothing.
    void SetUp() override
    {
        EditorIcerik::EditorHtmlAyarla(E, QString::fromUtf8(kBelge));
        Ilk = HaberIslem::BelgeHtmlGetir(E);
    }
    TBellekEditor E;
    QString Ilk;
};

TEST_F(HaberIslemTest, SerilestirmeKurallari)
{
    EXPECT_EQ(Ilk, Govde(kBir + kIki + kUc));
    TBellekEditor e;
    // Shows the serialiser's rules: attributes are written in double quotes, a double quote inside
    // the value comes out as a single quote, & and < are escaped, and empty elements are
    // self-closed.
    EditorIcerik::EditorHtmlAyarla(e, QStringLiteral("<p title='a\"b&c<d'>x &amp; y<br><span></span></p>"));
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(e),
              QStringLiteral("<body><p title=\"a'b&amp;c&lt;d\">x &amp; y<br/><span/></p></body>"));
    // An empty editor serialises to an empty body element and reports no headings.
    TBellekEditor bos;
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(bos), QStringLiteral("<body/>"));
    EXPECT_TRUE(EditorIcerik::BaslikIdleriGetir(bos).isEmpty());
    EXPECT_TRUE(EditorIcerik::BasliklariGetir(bos).empty());
}

// One move case: kod is the story to move, hedef the heading it is placed before (empty means the
// end), sira the expected story order, and degisir whether the document must become modified.
struct TTasima {
    const char* ad;
    const char* kod;
    const char* hedef;
    int sira[3]; // 0 Bir, 1 Iki, 2 Uc
    bool degisir;
};
// The last three cases expect neither change nor exception: a move onto itself (target padded with
// spaces), an empty id and an unknown id.
const TTasima kTasimalar[] = {
    {"BasaTasi", "cccc3333", "aaaa1111", {2, 0, 1}, true},
    {"SonaTasi", "aaaa1111", "", {1, 2, 0}, true},
    {"OrtayaTasi", "aaaa1111", "cccc3333", {1, 0, 2}, true},
    {"KendiUstune", "bbbb2222", " bbbb2222 ", {0, 1, 2}, false},
    {"BosKod", "", "aaaa1111", {0, 1, 2}, false},
    {"OlmayanKod", "yokyok00", "", {0, 1, 2}, false},
};
class HaberTasiTest : public HaberIslemTest, public ::testing::WithParamInterface<TTasima> {};
TEST_P(HaberTasiTest, SiraVeGeriAl)
{
    // For BasaTasi, cccc3333 goes before aaaa1111, so sira {2, 0, 1} gives kUc + kBir + kIki.
    HaberIslem::HaberTasi(E, QString::fromLatin1(GetParam().kod), QString::fromLatin1(GetParam().hedef));
    const QString parcalar[] = {kBir, kIki, kUc};
    QString beklenen;
    for (int i : GetParam().sira)
        beklenen += parcalar[i];
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(E), Govde(beklenen));
    // Moves that change nothing must leave the modified flag clear.
    EXPECT_EQ(E.Belge()->isModified(), GetParam().degisir);
    if (GetParam().degisir) {
        // One undo restores the start, so a move is a single undo step.
        E.Belge()->undo();
        EXPECT_EQ(HaberIslem::BelgeHtmlGetir(E), Ilk);
    }
}
INSTANTIATE_TEST_SUITE_P(, HaberTasiTest, ::testing::ValuesIn(kTasimalar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(HaberIslemTest, IndeksleTasima)
{
    // Source index 7 is past the three stories, so nothing moves.
    HaberIslem::HaberTasiIndeks(E, 7, 0);
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(E), Ilk);
    HaberIslem::HaberTasiIndeks(E, 0, 3); // past the list: to the end
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(E), Govde(kIki + kUc + kBir));
    // After the previous move Bir sits at index 2; moving it to index 0 restores the start.
    HaberIslem::HaberTasiIndeks(E, 2, 0);
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(E), Ilk);
}

TEST_F(HaberIslemTest, GizleGoster)
{
    // Hiding with 1 marks the heading and every paragraph up to the next heading with disabled="".
    HaberIslem::HaberGizle(E, QStringLiteral("bbbb2222"), 1);
    const QString gizli = Govde(kBir +
                                QStringLiteral("<h1 id=\"bbbb2222\" disabled=\"\">Iki</h1><p id=\"pb000001\" "
                                               "disabled=\"\">i1</p><p id=\"pb000002\" disabled=\"\">i2</p>") +
                                kUc);
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(E), gizli);
    EXPECT_TRUE(E.Belge()->isModified());
    HaberIslem::HaberGizle(E, QStringLiteral("bbbb2222"), 2); // neither 0 nor 1: nothing
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(E), gizli);
    // One undo removes the whole hide; redo brings it back, and showing with 0 then clears every
    // mark.
    E.Belge()->undo();
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(E), Ilk);
    E.Belge()->redo();
    HaberIslem::HaberGizle(E, QStringLiteral("bbbb2222"), 0);
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(E), Ilk);
    // A heading followed at once by the next one hides alone.
    HaberIslem::HaberGizle(E, QStringLiteral("cccc3333"), 1);
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(E),
              Govde(kBir + kIki + QStringLiteral("<h1 id=\"cccc3333\" disabled=\"\">Uc</h1>")));
    // An unknown id is ignored, and hidden headings are still listed among the heading ids.
    HaberIslem::HaberGizle(E, QStringLiteral("yokyok00"), 1);
    EXPECT_EQ(EditorIcerik::BaslikIdleriGetir(E), (QStringList{"aaaa1111", "bbbb2222", "cccc3333"}));
}

TEST_F(HaberIslemTest, Imlec)
{
    QTextCursor c(E.Belge());
    // Block 1 is the paragraph "b1"; offset 2 is its end, and the caret is then moved back one
    // character while the anchor stays at the end.
    c.setPosition(E.Belge()->findBlockByNumber(1).position() + 2);
    c.setPosition(c.position() - 1, QTextCursor::KeepAnchor); // a selection is not replaced
    E.ImlecAyarla(c);
    // The marker goes at the caret, after "b", and the selected "1" stays.
    EditorIcerik::PrompterImlecEkle(E);
    EXPECT_EQ(
        HaberIslem::BelgeHtmlGetir(E),
        Govde(QStringLiteral("<h1 id=\"aaaa1111\">Bir</h1><p id=\"pa000001\">b<promptercursor/>1</p>") + kIki + kUc));
    // Block 3 is the paragraph "i1"; offset 2 puts the caret at its end.
    c.setPosition(E.Belge()->findBlockByNumber(3).position() + 2);
    E.ImlecAyarla(c);
    EditorIcerik::PrompterImlecEkle(E);
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(E),
              Govde(kBir +
                    QStringLiteral("<h1 id=\"bbbb2222\">Iki</h1><p id=\"pb000001\">i1<promptercursor/></p>"
                                   "<p id=\"pb000002\">i2</p>") +
                    kUc));
    // Adding the marker again leaves only one marker in the document, at the new place.
    EXPECT_EQ(EditorIcerik::EtiketDugumleriGetir(E, QStringLiteral("promptercursor")).size(), 1u);
    EditorIcerik::PrompterImlecSil(E);
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(E), Ilk);
    // Undoing the removal brings the single marker back.
    E.Belge()->undo();
    EXPECT_EQ(EditorIcerik::EtiketDugumleriGetir(E, QStringLiteral("promptercursor")).size(), 1u);
}

// Of the five headings, the ids "ABCD" and " wxyz " are kept, while "abcd", "ab" and the missing
// one are replaced by new 12-character lowercase ids, all distinct.
TEST(HaberIdTest, IdlerDuzelir)
{
    TBellekEditor e;
    EditorIcerik::EditorHtmlAyarla(
        e, QStringLiteral("<h1 id=\"ABCD\">A</h1><p>x</p><h1 id=\"abcd\">B</h1><h1 id=\"ab\">C</h1>"
                          "<h1 id=\" wxyz \">D</h1><h1>E</h1>"));
    EditorIcerik::BaslikIdleriDuzelt(e);
    const QStringList idler = EditorIcerik::BaslikIdleriGetir(e);
    ASSERT_EQ(idler.size(), 5);
    EXPECT_EQ(idler[0], QStringLiteral("ABCD"));
    EXPECT_EQ(idler[3], QStringLiteral(" wxyz "));
    const QRegularExpression yeni(QStringLiteral("^[0-9a-z]{12}$"));
    for (int i : {1, 2, 4})
        EXPECT_TRUE(yeni.match(idler[i]).hasMatch()) << idler[i].toStdString();
    EXPECT_EQ(QSet<QString>(idler.begin(), idler.end()).size(), 5);
    EXPECT_TRUE(e.Belge()->isModified());
    // BaslikIdleriDuzelt gives paragraphs no ids; IdleriDuzelt does, and leaves the heading ids as
    // they were.
    EXPECT_FALSE(HaberIslem::BelgeHtmlGetir(e).contains(QLatin1String("<p id=")));
    EditorIcerik::IdleriDuzelt(e);
    EXPECT_TRUE(HaberIslem::BelgeHtmlGetir(e).contains(QLatin1String("<p id=")));
    EXPECT_EQ(EditorIcerik::BaslikIdleriGetir(e), idler);
}

// A heading inside a div is lifted out: the div splits into a part before and a part after, and
// the heading's text is wrapped in a copy of the div with the same class.
TEST(HaberYapiTest, IcIceBasliklarKalkar)
{
    TBellekEditor e;
    EditorIcerik::EditorHtmlAyarla(e, QStringLiteral("<div class=\"k\">once<h1 id=\"hhhh1111\">Baslik</h1>sonra</div>"
                                                     "<div><h1 id=\"tek11111\">Tek</h1></div>"));
    HaberIslem::HaberYapisiDuzelt(e);
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(e),
              QStringLiteral("<body><div class=\"k\">once</div><h1 id=\"hhhh1111\"><div class=\"k\">"
                             "Baslik</div></h1><div class=\"k\">sonra</div>"
                             "<h1 id=\"tek11111\"><div>Tek</div></h1></body>"));
    EXPECT_EQ(EditorIcerik::BaslikIdleriGetir(e), (QStringList{"hhhh1111", "tek11111"}));
    const QString duz = HaberIslem::BelgeHtmlGetir(e);
    // Clearing the flag lets the next check show that a second pass, with nothing left to flatten,
    // does not touch the document.
    e.Belge()->setModified(false);
    HaberIslem::HaberYapisiDuzelt(e); // nothing nested any more: the document is not touched
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(e), duz);
    EXPECT_FALSE(e.Belge()->isModified());
    // Undoing the first pass brings back the heading nested in the div.
    e.Belge()->undo();
    EXPECT_TRUE(HaberIslem::BelgeHtmlGetir(e).startsWith(QLatin1String("<body><div class=\"k\">once<h1")));
}

TEST(HaberYapiTest, BaslikIcindeBaslikBiter)
{
    TBellekEditor e;
    // The nested heading is built as a DOM and loaded directly, then flattened: the inner heading
    // comes first and the outer one keeps only the trailing "y".
    const HtmlDom::TDoc d =
        HtmlDom::XmlOku(QStringLiteral("<body><h1 id=\"dis11111\"><h1 id=\"ic111111\">x</h1>y</h1></body>"));
    BelgeAktarim::DomYukle(e.Belge(), d.get(), e.Stil(), false);
    HaberIslem::HaberYapisiDuzelt(e);
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(e),
              QStringLiteral("<body><h1 id=\"ic111111\">x</h1><h1 id=\"dis11111\">y</h1></body>"));
}

TEST(HaberYapiTest, ReddedilenBelgeDegismez)
{
    TBellekEditor e;
    // With the attributes ".a" and "_.a" on a heading, moving and hiding both throw THata and
    // leave the editor's HTML exactly as it was.
    EditorIcerik::EditorHtmlAyarla(
        e, QStringLiteral("<h1 id=\"aaaa1111\" .a=\"x\" _.a=\"y\">A</h1><h1 id=\"bbbb2222\">B</h1>"));
    const QString once = EditorIcerik::EditorHtmlGetir(e);
    EXPECT_THROW(HaberIslem::HaberTasi(e, QStringLiteral("bbbb2222"), QStringLiteral("aaaa1111")), THata);
    EXPECT_THROW(HaberIslem::HaberGizle(e, QStringLiteral("aaaa1111"), 1), THata);
    EXPECT_EQ(EditorIcerik::EditorHtmlGetir(e), once);
}

// In the heading the font size is dropped from the style; in the paragraph both orders of
// font-size and colour are kept, while the white-space and aria-hidden style is removed together
// with the attribute.
TEST(SatirIciStilTest, ListelenenlerSilinir)
{
    TBellekEditor e;
    EditorIcerik::EditorHtmlAyarla(
        e, QStringLiteral("<h1 id=\"aaaa1111\"><span style=\"font-size:20px;color:red\">a</span></h1>"
                          "<p><span style=\"font-size:20px;color:red\">b</span>"
                          "<span style=\"color:red; font-size:20px\">c</span>"
                          "<span style=\"white-space:pre;aria-hidden:x;\">d</span></p>"));
    HaberIslem::SatirIciStilTemizle(e);
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(e),
              QStringLiteral("<body><h1 id=\"aaaa1111\"><span style=\"color:red\">a</span></h1>"
                             "<p><span style=\"font-size:20px;color:red\">b</span>"
                             "<span style=\"color:red; font-size:20px\">c</span><span>d</span></p></body>"));
}

TEST(DugumTest, AramaVeAtalar)
{
    TBellekEditor e;
    EditorIcerik::EditorHtmlAyarla(
        e, QStringLiteral("<h1 id=\"aaaa1111\">ba<b>sl<i>ik</i></b></h1><p><b>a<b>b</b></b></p><b>c</b>"));
    // Three matches: the heading's b, the paragraph's outer b and the loose b.
    const auto b = EditorIcerik::EtiketDugumleriGetir(e, QStringLiteral("b"));
    ASSERT_EQ(b.size(), 3u); // the inner b of the paragraph is below a match
    EXPECT_TRUE(EditorIcerik::BaslikIcindeMi(e, b[0]));
    EXPECT_FALSE(EditorIcerik::BaslikIcindeMi(e, b[1]));
    // The outer b's text includes the inner b, giving "ab".
    EXPECT_EQ(BelgeDugum::Metin(e.Belge(), b[1]), QStringLiteral("ab"));
    QTextCursor c(e.Belge());
    // The heading text is "baslik", and position 5 falls between the i and the k, inside the i
    // element.
    c.setPosition(5); // inside "ik"
    e.ImlecAyarla(c);
    ASSERT_TRUE(EditorIcerik::UstEtiketBul(e, QStringLiteral("h1")).has_value());
    EXPECT_EQ(EditorIcerik::UstEtiketBul(e, QStringLiteral("i"))->Etiket, QStringLiteral("i"));
    EXPECT_FALSE(EditorIcerik::UstEtiketBul(e, QStringLiteral("p")).has_value());
    // One character into the paragraph, the nearest p is found and no h1 is.
    c.setPosition(e.Belge()->findBlockByNumber(1).position() + 1);
    e.ImlecAyarla(c);
    EXPECT_FALSE(EditorIcerik::UstEtiketBul(e, QStringLiteral("h1")).has_value());
    EXPECT_TRUE(EditorIcerik::UstEtiketBul(e, QStringLiteral("p")).has_value());
}

TEST(DugumTest, ParcaEklemeBaslikAyirir)
{
    TBellekEditor e;
    EditorIcerik::EditorHtmlAyarla(e, QStringLiteral("<p id=\"pppp1111\">oncesonra</p>"));
    QTextCursor c(e.Belge());
    c.setPosition(4);
    e.ImlecAyarla(c);
    // Inserting a heading at offset 4 splits the paragraph: both halves keep the id pppp1111, the
    // heading's leading space is dropped and the br starts the second half.
    EditorIcerik::EditorHtmlEkle(e, QStringLiteral("<h1> yeni</h1><br>"));
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(e), QStringLiteral("<body><p id=\"pppp1111\">once</p><h1>yeni</h1>"
                                                            "<p id=\"pppp1111\"><br/>sonra</p></body>"));
    // The whole insertion is one undo step.
    e.Belge()->undo();
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(e), QStringLiteral("<body><p id=\"pppp1111\">oncesonra</p></body>"));
}

} // namespace

namespace {

TEST(ElemanDuzenleTest, BaslikCozulurIcerikDegisir)
{
    TBellekEditor e;
    EditorIcerik::EditorHtmlAyarla(
        e, QStringLiteral("<h1 id=\"aaaa1111\" name=\"3\"><pagenum>[3]</pagenum>Bas<b>lik</b></h1>"
                          "<p>metin</p>"));
    const QString ilk = HaberIslem::BelgeHtmlGetir(e);
    // Only the heading's inner content is replaced; its id and name attributes stay, and the
    // entity stays escaped.
    HaberIslem::ElemanIcerikAyarla(e, EditorIcerik::BasliklariGetir(e).at(0),
                                   QStringLiteral("<pagenum>[12]</pagenum>Yeni &amp; baslik"));
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(e),
              QStringLiteral("<body><h1 id=\"aaaa1111\" name=\"3\"><pagenum>[12]</pagenum>"
                             "Yeni &amp; baslik</h1><p>metin</p></body>"));
    EXPECT_TRUE(e.Belge()->isModified());
    e.Belge()->undo();
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(e), ilk);

    // Unwrapping removes the heading element and leaves its content loose in the body.
    HaberIslem::ElemanCoz(e, EditorIcerik::BasliklariGetir(e).at(0));
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(e),
              QStringLiteral("<body><pagenum>[3]</pagenum>Bas<b>lik</b><p>metin</p></body>"));
    EXPECT_TRUE(EditorIcerik::BasliklariGetir(e).empty());
    // The former heading's text now has the body's look, not the heading's.
    EXPECT_EQ(EditorIcerik::EditorHtmlGetir(e).count(QLatin1String("style=")), 0);
    e.Belge()->undo();
    EXPECT_EQ(HaberIslem::BelgeHtmlGetir(e), ilk);
}

} // namespace

#include <shared/document/EditorStil.h>

namespace {

// What the engine shows of a script: loaded under the engine's sheet, visible blocks only.
QString MotordaGorunen(IBelgeEditor& editor)
{
    // Engine is set so the style text is the engine's sheet, and the HTML is loaded into a
    // separate document.
    TEditorStilParametre p;
    p.Engine = true;
    const TStilModel motor(EditorStil::EditorStilMetniOlustur(p));
    QTextDocument belge;
    BelgeAktarim::Yukle(&belge, EditorIcerik::EditorHtmlGetir(editor), motor);
    return BelgeAktarim::DuzMetin(&belge);
}

struct TGizleDurum {
    const char* ad;
    const char* html;  // the story to hide has the id gggg0001
    const char* kalan; // what the engine still shows once it is hidden
};
// The remaining text shows that hiding reaches text after a heading inside a paragraph or a div,
// loose text, inline elements and loose text between paragraphs, stopping at the next heading;
// lines are joined by CR LF.
const TGizleDurum kGizlemeler[] = {
    {"YapistirilmisParagraf", "<p>before<h1 id=\"gggg0001\">H</h1>after</p>", "before"},
    {"GevsekMetinVeSatirIci", "<h1 id=\"gggg0001\">H</h1>loose <b>bold</b> tail<h1 id=\"nnnn0002\">N</h1>next",
     "N\r\nnext"},
    {"ParagrafArasindaGevsek", "<h1 id=\"gggg0001\">H</h1><p>p1</p>loose<p>p2</p><h1 id=\"nnnn0002\">N</h1>", "N"},
    {"IcIceVeIdsiz", "<div>once<h1 id=\"gggg0001\">H</h1>sonra</div><p>x</p>", "once"},
};
class HaberGizleTest : public ::testing::TestWithParam<TGizleDurum> {};

// Hiding covers every piece of the story, loose text too; a hide or a show is one undo step.
TEST_P(HaberGizleTest, TumIcerikGizlenirTekAdimGeriAlinir)
{
    TBellekEditor e;
    EditorIcerik::EditorHtmlAyarla(e, QString::fromUtf8(GetParam().html));
    const QString ilk = EditorIcerik::EditorHtmlGetir(e);
    // The engine view before hiding is kept so that showing the story again can be checked against
    // it.
    const QString ilkGorunen = MotordaGorunen(e);
    HaberIslem::HaberGizle(e, QStringLiteral("gggg0001"), 1);
    EXPECT_EQ(MotordaGorunen(e), QString::fromUtf8(GetParam().kalan));
    const QString gizli = EditorIcerik::EditorHtmlGetir(e);

    // A single undo must give back the exact HTML from before the hide.
    e.Belge()->undo();
    EXPECT_EQ(EditorIcerik::EditorHtmlGetir(e), ilk);
    e.Belge()->redo();
    EXPECT_EQ(EditorIcerik::EditorHtmlGetir(e), gizli);

    // Showing brings back exactly the view from before the hide, and one undo returns to the
    // hidden HTML.
    HaberIslem::HaberGizle(e, QStringLiteral("gggg0001"), 0);
    EXPECT_EQ(MotordaGorunen(e), ilkGorunen);
    e.Belge()->undo();
    EXPECT_EQ(EditorIcerik::EditorHtmlGetir(e), gizli);
}
INSTANTIATE_TEST_SUITE_P(, HaberGizleTest, ::testing::ValuesIn(kGizlemeler),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(HaberTasiGeriAlTest, TekAdim)
{
    TBellekEditor e;
    // The target heading A sits inside a div, so the move also splits the div.
    EditorIcerik::EditorHtmlAyarla(e, QStringLiteral("<div>once<h1 id=\"aaaa1111\">A</h1>sonra</div>"
                                                     "<h1 id=\"bbbb2222\">B</h1><p>b</p>"));
    const QString ilk = EditorIcerik::EditorHtmlGetir(e);
    HaberIslem::HaberTasi(e, QStringLiteral("bbbb2222"), QStringLiteral("aaaa1111"));
    // The div is closed after "once", and story B is placed right after it.
    EXPECT_TRUE(HaberIslem::BelgeHtmlGetir(e).startsWith(QLatin1String("<body><div>once</div><h1 id=\"bbbb2222\">")));
    e.Belge()->undo();
    EXPECT_EQ(EditorIcerik::EditorHtmlGetir(e), ilk);
}

} // namespace

namespace {

// Every block shown or not as its own mark says.
void GorunurlukTutarli(const QTextDocument* belge, const char* an)
{
    // Walks every block in the document and reports the ones whose visibility does not match their
    // Gizli mark.
    for (QTextBlock b = belge->begin(); b.isValid(); b = b.next())
        EXPECT_EQ(b.isVisible(), !b.blockFormat().boolProperty(BelgeOzellik::Gizli))
            << an << ": block " << b.blockNumber() << " " << b.text().toStdString();
}

// Under the engine's sheet a hidden story's blocks are not shown; undo and redo keep that true.
TEST(HaberGizleGorunurlukTest, GeriAlVeYinele)
{
    // The engine sheet is set before loading so that hidden blocks are also made invisible in the
    // editor's own document.
    TBellekEditor e;
    TEditorStilParametre p;
    p.Engine = true;
    e.StilAyarla(TStilModel(EditorStil::EditorStilMetniOlustur(p)));
    EditorIcerik::EditorHtmlAyarla(e, QString::fromUtf8(kBelge));
    HaberIslem::HaberGizle(e, QStringLiteral("bbbb2222"), 1);
    // Block 2 is the heading Iki.
    EXPECT_FALSE(e.Belge()->findBlockByNumber(2).isVisible());
    GorunurlukTutarli(e.Belge(), "hidden");
    e.Belge()->undo();
    EXPECT_TRUE(e.Belge()->findBlockByNumber(2).isVisible());
    GorunurlukTutarli(e.Belge(), "undone");
    e.Belge()->redo();
    EXPECT_FALSE(e.Belge()->findBlockByNumber(2).isVisible());
    GorunurlukTutarli(e.Belge(), "redone");
    HaberIslem::HaberGizle(e, QStringLiteral("bbbb2222"), 0);
    // Undoing a show must hide the blocks again, consistent with their marks.
    e.Belge()->undo();
    GorunurlukTutarli(e.Belge(), "show undone");
}

} // namespace
