/*
 * Checks how TMosXml splits a <mos> message into its top-level elements, picks the message type
 * and ids, decodes entities and cleans story text with VeriDuzelt. Table cases pin single rules.
 * Two random tests hold the fast parser and the fast cleanup against DuzOgeler and DuzDuzelt, slow
 * references that apply each rule literally to the text left by the step before. The last test
 * fills a message with more than TMosXml::kEnFazlaOge elements and checks that the ids and type
 * are still found.
 */
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>
#include <studio/mos/MosXml.h>

#include <gtest/gtest.h>

#include <random>

TEST(MosXmlTest, UstOgelerTurVeKimlikler)
{
    TMosXml x;
    ASSERT_TRUE(x.XmlYukle(QStringLiteral("<mos><mosID>studio</mosID><ncsID>ncs</ncsID><messageID>12</messageID>"
                                          "<roElementAction operation=\"MOVE\"><roID> RO 1 </roID>"
                                          "<element_target><storyID>T</storyID></element_target>"
                                          "<element_source><storyID>A</storyID><storyID>B</storyID>"
                                          "</element_source></roElementAction></mos>")));
    // Only the four children of <mos> count; the storyIDs nested in roElementAction are not
    // elements of their own.
    EXPECT_EQ(x.Ogeler.size(), 4);
    EXPECT_EQ(x.VeriMosID, QStringLiteral("studio"));
    EXPECT_EQ(x.VeriNcsID, QStringLiteral("ncs"));
    EXPECT_EQ(x.VeriMsgID, QStringLiteral("12"));
    EXPECT_EQ(x.VeriTur, QStringLiteral("roElementAction"));
    // The raw field keeps the spaces, while TurAltOgeDeger below gives the same roID trimmed.
    EXPECT_EQ(x.VeriRoID, QStringLiteral(" RO 1 ")); // not trimmed
    EXPECT_EQ(x.TurOgeGetir().Parametre, QStringLiteral("operation=\"MOVE\""));
    EXPECT_EQ(x.TurAltOgeDeger(QStringLiteral("roID")), QStringLiteral("RO 1"));
    // With true the values of every storyID inside the type element come in document order, target
    // before sources; with false the whole element comes back, tags included.
    EXPECT_EQ(x.TurAltOgelerDizi(QStringLiteral("storyID"), true), (QStringList{"T", "A", "B"}));
    EXPECT_EQ(x.TurAltOgelerDizi(QStringLiteral("element_target"), false),
              QStringList{QStringLiteral("<element_target><storyID>T</storyID></element_target>")});
    // mosID is element 0, so a search from 1 on finds none.
    EXPECT_EQ(x.OgeBul(QStringLiteral("mosID"), 1), -1);
    EXPECT_TRUE(x.OgeVarmi(QStringLiteral("ncsID")));
}

// One case of type detection: its name, the message, the type expected and the number of top-level
// elements expected.
struct TTurDurum {
    const char* ad;
    const char* xml;
    const char* tur;
    int ogeAdet;
};
// In these cases the last element is the type, even messageID, except that roReqAll is chosen over
// a heartbeat after it. An element with no closing tag takes no value and the text after it is
// read as siblings, so ncsID still follows an empty mosID. A closing tag at top level ends the
// list, so ncsID after </x> is never read.
const TTurDurum kTurler[] = {
    {"Heartbeat",
     "<mos><mosID>a</mosID><ncsID>b</ncsID><messageID>1</messageID><heartbeat><time>x</time></heartbeat></mos>",
     "heartbeat", 4},
    {"KendindenKapali", "<mos><mosID>a</mosID><heartbeat/></mos>", "heartbeat", 2},
    {"SonOgeTurOlur", "<mos><mosAck><status>ACK</status></mosAck><messageID>3</messageID></mos>", "messageID", 2},
    {"AkisMesajiOnceGelir", "<mos><roReqAll/><heartbeat></heartbeat></mos>", "roReqAll", 2},
    {"KapanmayanOgeBosDeger", "<mos><mosID>a<ncsID>b</ncsID></mos>", "ncsID", 2},
    {"UstteBitisEtiketiDurdurur", "<mos><mosID>a</mosID></x><ncsID>b</ncsID></mos>", "mosID", 1},
    {"Bos", "<mos></mos>", "", 0},
};
class MosXmlTurTest : public ::testing::TestWithParam<TTurDurum> {};
TEST_P(MosXmlTurTest, Tur)
{
    TMosXml x;
    x.XmlYukle(QString::fromUtf8(GetParam().xml));
    EXPECT_EQ(x.VeriTur, QString::fromUtf8(GetParam().tur));
    EXPECT_EQ(x.Ogeler.size(), GetParam().ogeAdet);
}
INSTANTIATE_TEST_SUITE_P(, MosXmlTurTest, ::testing::ValuesIn(kTurler),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(MosXmlTest, VarliklarBirKezCozulur)
{
    // Each reference is decoded once: &amp;amp; becomes &amp;, and an unknown name or a lone & or
    // ; stays as written.
    EXPECT_EQ(MosVarlikCoz(QStringLiteral("A &amp; B &lt;x&gt; &quot;&apos; &#65;&#x42; &amp;amp; &bogus; & ;")),
              QStringLiteral("A & B <x> \"' AB &amp; &bogus; & ;"));
    // A hex reference above U+FFFF becomes a surrogate pair.
    EXPECT_EQ(MosVarlikCoz(QStringLiteral("&#x1F600;")), QString::fromUcs4(U"\U0001F600", 1));
    // A lone surrogate and zero are not characters, so they stay as written.
    EXPECT_EQ(MosVarlikCoz(QStringLiteral("&#xD800;&#0;")), QStringLiteral("&#xD800;&#0;"));
}

namespace {

// One cleanup case; when left out, comments and story items are off and the comment delimiters are
// [[ and ]].
struct TDuzeltDurum {
    const char* ad;
    const char* girdi;
    const char* cikti;
    bool ekMetin = false;
    bool yorum = false;
    const char* yorumA = "[[";
    const char* yorumB = "]]";
    bool gizle = false;
};
// Colour and presenter tags go with what they hold. Hidden pairs go with their content, but a {{
// with no closing one stays. With < and > as delimiters each tag of <p>a</p> becomes a comment,
// and the <pi> put in is not searched again. A delimiter that is blank once trimmed turns comments
// off. A storyItem with an abstract becomes the marker and the abstract; one without, or any when
// story items are off, is removed.
const TDuzeltDurum kDuzeltmeler[] = {
    {"Renkler", "<p>a<colf>1</colf>b<colb>2</colb><storyPresenterRR>P</storyPresenterRR>c</p>", "<p>abc</p>"},
    {"Koseliler", "&#0091;x&#0093;", "[x]"},
    {"GizliIsaretler", "a{{gone}}b((also))c{{open", "abc{{open", false, false, "[[", "]]", true},
    {"Yorum", "<p>say [[note]] this</p>", "<p>say <pi>note</pi> this</p>", false, true},
    {"YorumParagrafAsar", "<p>a [[x</p><p>y]] b</p>", "<p>a <pi>x</pi></p><p><pi>y</pi> b</p>", false, true},
    {"YorumKapaliyken", "<p>[[x]]</p>", "<p>[[x]]</p>"},
    {"YorumIsaretiYeniMetinde", "<p>a</p>", "<pi>p</pi>a<pi>/p</pi>", false, true, "<", ">"},
    {"BosIsaretYorumYok", "a > b", "a > b", false, true, " ", ">"},
    {"OgeOzetli", "<storyItem><mosAbstract>Clip 1</mosAbstract><x/></storyItem>",
     "<storyItem>&#x25B6;&#xFE0F;Clip 1</storyItem>", true},
    {"OgeOzetsizIkisiSilinir", "a<storyItem><x/></storyItem><storyItem></storyItem>b", "ab", true},
    {"OgelerKapaliyken", "a<storyItem><mosAbstract>C</mosAbstract></storyItem>b", "ab"},
};
class VeriDuzeltTest : public ::testing::TestWithParam<TDuzeltDurum> {};

} // namespace

TEST_P(VeriDuzeltTest, Sonuc)
{
    const TDuzeltDurum& d = GetParam();
    TAyar ayar;
    ayar.Mos_EkMetinler = d.ekMetin;
    ayar.Mos_YorumAyiraclar = d.yorum;
    ayar.Mos_YorumAyiracA = QString::fromUtf8(d.yorumA);
    ayar.Mos_YorumAyiracB = QString::fromUtf8(d.yorumB);
    ayar.Mos_ParGizle = d.gizle;
    // The middle pair has an empty start and must be skipped, as DuzDuzelt does.
    ayar.Mos_ParGizleMetinDizi = {{QStringLiteral("{{"), QStringLiteral("}}")},
                                  {QString(), QStringLiteral("x")},
                                  {QStringLiteral("(("), QStringLiteral("))")}};
    ayar.Mos_ParGizleMetinAdet = int(ayar.Mos_ParGizleMetinDizi.size());
    EXPECT_EQ(TMosXml::VeriDuzelt(QString::fromUtf8(d.girdi), ayar), QString::fromUtf8(d.cikti));
}
INSTANTIATE_TEST_SUITE_P(, VeriDuzeltTest, ::testing::ValuesIn(kDuzeltmeler),
                         [](const auto& i) { return std::string(i.param.ad); });

namespace {

// The rules word for word, each step on the text as it is left by the one before: slow, and the measure the quick
// forms are held against.
TXmlOgeDizi DuzOgeler(const QString& metin)
{
    TXmlOgeDizi ogeler;
    QString w;
    // Only the text between the first <mos> and the last </mos> is read; a </mos> before the <mos>
    // leaves nothing to read.
    const qsizetype bas = metin.indexOf(QLatin1String("<mos>"));
    const qsizetype son = metin.lastIndexOf(QLatin1String("</mos>"));
    if (bas >= 0 && son >= bas + 5)
        w = metin.mid(bas + 5, son - bas - 5);
    for (;;) {
        const qsizetype a = w.indexOf(QLatin1Char('<'));
        // Parsing ends when no < with a > after it is left.
        const qsizetype b = a < 0 ? -1 : w.indexOf(QLatin1Char('>'), a + 1);
        if (b < 0)
            break;
        QString etiket = w.mid(a + 1, b - a - 1);
        // A closing tag where an element should start ends the list, as in
        // UstteBitisEtiketiDurdurur.
        if (etiket.startsWith(QLatin1Char('/')))
            break;
        const bool kendindenKapali = etiket.endsWith(QLatin1Char('/'));
        // A self-closing tag loses its slash and the spaces before it and takes no value.
        if (kendindenKapali)
            etiket = KirpSag(etiket.chopped(1));
        TXmlOge oge;
        // The name runs to the first space; the rest of the tag is the Parametre.
        const qsizetype bosluk = etiket.indexOf(QLatin1Char(' '));
        oge.Etiket = bosluk < 0 ? etiket : etiket.left(bosluk);
        if (bosluk >= 0)
            oge.Parametre = etiket.mid(bosluk + 1);
        const QString kapanis = QStringLiteral("</") + oge.Etiket + QLatin1Char('>');
        // The value runs to the first matching close tag, nesting ignored: for <a><a>x</a></a> it
        // is <a>x, and the </a> left over then ends the list.
        const qsizetype k = kendindenKapali ? -1 : w.indexOf(kapanis, b + 1);
        if (k >= 0) {
            oge.Deger = w.mid(b + 1, k - b - 1);
            w.remove(0, k + kapanis.size());
        } else {
            // With no close tag only the opening tag is consumed and the value stays empty.
            w.remove(0, b + 1);
        }
        ogeler.append(oge);
    }
    return ogeler;
}

// Removes each span from a to the next b, both included, leftmost first; an a with no b after it
// stops all removal. Resuming at i lets text joined by a removal start a new span.
void DuzSil(QString& m, const QString& a, const QString& b)
{
    qsizetype konum = 0;
    for (;;) {
        const qsizetype i = m.indexOf(a, konum);
        const qsizetype j = i < 0 ? -1 : m.indexOf(b, i + a.size());
        if (j < 0)
            return;
        m.remove(i, j + b.size() - i);
        konum = i;
    }
}

QString DuzDuzelt(QString m, const TAyar& ayar)
{
    DuzSil(m, QStringLiteral("<storyPresenterRR>"), QStringLiteral("</storyPresenterRR>"));
    DuzSil(m, QStringLiteral("<colf>"), QStringLiteral("</colf>"));
    DuzSil(m, QStringLiteral("<colb>"), QStringLiteral("</colb>"));
    // Brackets are decoded before the comment search, so encoded ones can form [[ or ]].
    m.replace(QLatin1String("&#0091;"), QLatin1String("["));
    m.replace(QLatin1String("&#0093;"), QLatin1String("]"));
    // Pairs with an empty side are skipped.
    if (ayar.Mos_ParGizle && ayar.Mos_ParGizleMetinAdet > 0 && !m.isEmpty()) {
        for (const TAyar::TParGizleCift& cift : ayar.Mos_ParGizleMetinDizi) {
            if (!cift[0].isEmpty() && !cift[1].isEmpty())
                DuzSil(m, cift[0], cift[1]);
        }
    }
    const QString& a = ayar.Mos_YorumAyiracA;
    const QString& b = ayar.Mos_YorumAyiracB;
    // Comments need both delimiters to be non-blank once trimmed.
    if (ayar.Mos_YorumAyiraclar && !Kirp(a).isEmpty() && !Kirp(b).isEmpty()) {
        qsizetype konum = 0;
        for (;;) {
            const qsizetype i = m.indexOf(a, konum);
            const qsizetype j = i < 0 ? -1 : m.indexOf(b, i + a.size());
            if (j < 0)
                break;
            QString ic = m.mid(i + a.size(), j - i - a.size());
            // Paragraph tags inside a comment close and reopen <pi>, so no <pi> spans two
            // paragraphs: [[x</p><p>y]] gives <pi>x</pi></p><p><pi>y</pi>.
            ic.replace(QLatin1String("<p>"), QLatin1String("<p><pi>"));
            ic.replace(QLatin1String("</p>"), QLatin1String("</pi></p>"));
            const QString yeni = QStringLiteral("<pi>") + ic + QStringLiteral("</pi>");
            m.replace(i, j + b.size() - i, yeni);
            // The search goes on after the inserted text, so its own <pi> tags are never taken for
            // delimiters.
            konum = i + yeni.size();
        }
    }
    const QString kA = QStringLiteral("<storyItem>");
    const QString kB = QStringLiteral("</storyItem>");
    if (!ayar.Mos_EkMetinler) {
        // With story items off each one goes whole, abstract included.
        DuzSil(m, kA, kB);
        return m;
    }
    qsizetype konum = 0;
    for (;;) {
        const qsizetype i = m.indexOf(kA, konum);
        const qsizetype j = i < 0 ? -1 : m.indexOf(kB, i + kA.size());
        if (j < 0)
            break;
        const qsizetype uzunluk = j + kB.size() - i;
        // An empty abstract removes the item and the search restarts at i; otherwise the item is
        // rebuilt as marker and abstract, and the search goes on past its opening tag.
        const QString ozet = EtiketIcMetin(m.mid(i, uzunluk), QStringLiteral("mosAbstract"));
        if (ozet.isEmpty()) {
            m.remove(i, uzunluk);
            konum = i;
        } else {
            m.replace(i, uzunluk, QStringLiteral("<storyItem>&#x25B6;&#xFE0F;") + ozet + kB);
            konum = i + kA.size();
        }
    }
    return m;
}

// Texts made of the pieces that the rules look for, in every order and overlap.
QString RastgeleMetin(std::mt19937& rastgele, const QStringList& parcalar, int adet)
{
    QString metin;
    // parcalar must hold at least one piece, or the range of the distribution is inverted.
    std::uniform_int_distribution<qsizetype> secim(0, parcalar.size() - 1);
    for (int i = 0; i < adet; ++i)
        metin += parcalar[secim(rastgele)];
    return metin;
}

} // namespace

TEST(MosXmlTest, HizliAyristirmaKurallarlaAyni)
{
    const QStringList parcalar = {"<",      ">",     "/",      "a",      "b",   " ",   "<a>",         "</a>",
                                  "<b>",    "</b>",  "<a/>",   "<a x>",  "</",  "<>",  "</>",         "<mos>",
                                  "</mos>", "<a<b>", "</a<b>", "<b /> ", "x y", "</b", "<messageID>", "</messageID>"};
    // A fixed seed makes a failing text come back on every run; the failure message prints it.
    std::mt19937 rastgele(20261217);
    for (int tur = 0; tur < 20000; ++tur) {
        // Lengths run from 1 to 40 pieces, cycling with tur % 40.
        const QString metin =
            QStringLiteral("<mos>") + RastgeleMetin(rastgele, parcalar, 1 + tur % 40) + QStringLiteral("</mos>");
        TMosXml x;
        x.XmlYukle(metin);
        const TXmlOgeDizi beklenen = DuzOgeler(metin);
        // The count, then the tag, value and parameter of each element must match the reference.
        ASSERT_EQ(x.Ogeler.size(), beklenen.size()) << metin.toStdString();
        for (qsizetype i = 0; i < beklenen.size(); ++i) {
            ASSERT_EQ(x.Ogeler[i].Etiket, beklenen[i].Etiket) << metin.toStdString();
            ASSERT_EQ(x.Ogeler[i].Deger, beklenen[i].Deger) << metin.toStdString();
            ASSERT_EQ(x.Ogeler[i].Parametre, beklenen[i].Parametre) << metin.toStdString();
        }
    }
}

TEST(MosXmlTest, HizliDuzeltmeKurallarlaAyni)
{
    const QStringList parcalar = {"<storyItem>",
                                  "</storyItem>",
                                  "<mosAbstract>",
                                  "</mosAbstract>",
                                  "<colf>",
                                  "</colf>",
                                  "<colb>",
                                  "</colb>",
                                  "[[",
                                  "]]",
                                  "<p>",
                                  "</p>",
                                  "{{",
                                  "}}",
                                  "x",
                                  "&#0091;",
                                  "<",
                                  ">",
                                  "<storyPresenterRR>",
                                  "</storyPresenterRR>"};
    std::mt19937 rastgele(17122026);
    for (int tur = 0; tur < 20000; ++tur) {
        TAyar ayar;
        // The settings cycle with tur: story items on for odd tur, comments off when tur % 3 is 0,
        // < and > as delimiters when tur % 5 is 0, hiding on when tur % 4 is 0. Hiding is thus
        // only tried with story items off, since tur % 4 == 0 makes tur even.
        ayar.Mos_EkMetinler = tur % 2;
        ayar.Mos_YorumAyiraclar = tur % 3 != 0;
        ayar.Mos_YorumAyiracA = tur % 5 == 0 ? QStringLiteral("<") : QStringLiteral("[[");
        ayar.Mos_YorumAyiracB = tur % 5 == 0 ? QStringLiteral(">") : QStringLiteral("]]");
        ayar.Mos_ParGizle = tur % 4 == 0;
        ayar.Mos_ParGizleMetinDizi = {{QStringLiteral("{{"), QStringLiteral("}}")}};
        ayar.Mos_ParGizleMetinAdet = 1;
        const QString metin = RastgeleMetin(rastgele, parcalar, 1 + tur % 30);
        ASSERT_EQ(TMosXml::VeriDuzelt(metin, ayar), DuzDuzelt(metin, ayar)) << metin.toStdString();
    }
}

TEST(MosXmlTest, CokOgeliMesajKimlikVeTurunuKorur)
{
    // Each <a> has no close tag, so each is one element with an empty value: 2 × (kEnFazlaOge +
    // 10) of them in the message, plus four more.
    const QString fazla = QStringLiteral("<a>").repeated(TMosXml::kEnFazlaOge + 10);
    TMosXml x;
    x.XmlYukle(QStringLiteral("<mos>") + fazla + QStringLiteral("<mosID>m</mosID><roCreate><roID>R</roID></roCreate>") +
               fazla + QStringLiteral("<messageID>7</messageID><last/></mos>"));
    // mosID lies past kEnFazlaOge elements, yet it, the messageID, the type and the roID are still
    // found.
    EXPECT_EQ(x.VeriMosID, QStringLiteral("m"));
    EXPECT_EQ(x.VeriMsgID, QStringLiteral("7"));
    EXPECT_EQ(x.VeriTur, QStringLiteral("roCreate"));
    EXPECT_EQ(x.VeriRoID, QStringLiteral("R"));
    EXPECT_EQ(x.TurDegerGetir(), QStringLiteral("<roID>R</roID>"));
    // The element list itself stops at kEnFazlaOge + 4 entries.
    EXPECT_EQ(x.Ogeler.size(), TMosXml::kEnFazlaOge + 4);
    // A type element that comes only after the cap is still the type.
    x.XmlYukle(QStringLiteral("<mos>") + fazla + QStringLiteral("<heartbeat/></mos>"));
    EXPECT_EQ(x.VeriTur, QStringLiteral("heartbeat"));
}
