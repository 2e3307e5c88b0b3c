/*
 * Tests how TMosAkislar handles MOS messages. Each test wraps a body in a mos envelope, parses it
 * with TMosXml and passes it to MosYonetim_OnMosMesaj, then checks the rundowns, their story
 * order, the list widget, and what the fixture records from OnAktar, OnDurum and OnKaynakBosalt.
 * The fixture also hands in a fake counter, so time can be moved forward for the render throttling
 * test. The last group turns on keeping rundowns and checks that changes reach the state folder by
 * themselves, including on a full disk.
 */
#include <shared/core/SayacSahte.h>
#include <shared/settings/Ayar.h>
#include <studio/mos/MosAkislar.h>
#include <tests/support/Bekle.h>
#include <tests/support/DosyaBoyutSiniri.h>
#include <tests/support/GeciciOrtam.h>

#include <QFileInfo>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

// The envelope always names mosID "studio" and ncsID "ncs". The first test expects a created
// rundown's Hedef and Kaynak to match these.
QString Mos(const QString& govde)
{
    return QStringLiteral("<mos><mosID>studio</mosID><ncsID>ncs</ncsID><messageID>9</messageID>") + govde +
           QStringLiteral("</mos>");
}

// An empty slug or number still writes the element, just with nothing in it.
QString Hikaye(const QString& id, const QString& slug = {}, const QString& num = {})
{
    return QStringLiteral("<story><storyID>%1</storyID><storySlug>%2</storySlug><storyNum>%3</storyNum></story>")
        .arg(id, slug, num);
}

class MosAkislarTest : public ::testing::Test {
protected:
    // Ayar is shared by all tests, so the message options are reset here to keep one test's
    // settings from reaching another.
    void SetUp() override
    {
        Ayar.Mos_EkMetinler = false;
        Ayar.Mos_YorumAyiraclar = false;
        Ayar.Mos_ParGizle = false;
        // Each render, status line and source clear is recorded, in order, for the assertions.
        Akislar.OnAktar = [this](TAkis* a) { Aktarilan.append(a); };
        Akislar.OnDurum = [this](const QString& s) { Durumlar.append(s); };
        Akislar.OnKaynakBosalt = [this] { ++Bosaltma; };
    }
    void Gonder(const QString& govde)
    {
        TMosXml x;
        x.XmlYukle(Mos(govde));
        Akislar.MosYonetim_OnMosMesaj(nullptr, nullptr, x);
    }
    // Each story is titled "Title " plus its id, and the rundown is titled with slug.
    void Olustur(const QString& ro, const QStringList& idler, const QString& slug = QStringLiteral("Show"))
    {
        QString s;
        for (const QString& id : idler)
            s += Hikaye(id, QStringLiteral("Title ") + id);
        Gonder(QStringLiteral("<roCreate><roID>%1</roID><roSlug>%2</roSlug>%3</roCreate>").arg(ro, slug, s));
    }
    QStringList Kodlar(int sira = 0) const
    {
        QStringList k;
        for (const PAkisHaber h : Akislar.Akis(sira)->Haberler)
            k.append(h->Kod);
        return k;
    }

    // A fake counter handed to the collection; tests move it forward with IlerleMs.
    TSayacSahte Sayac;
    QListWidget Liste;
    // Declared after Sayac and Liste, since members are built in order and Akislar is given both.
    TMosAkislar Akislar{Liste, nullptr, &Sayac};
    QList<TAkis*> Aktarilan;
    QStringList Durumlar;
    // Counts calls to OnKaynakBosalt.
    int Bosaltma = 0;
};

} // namespace

// roCreate trims the rundown slug, story ids, slugs and numbers, and decodes entities once. "Tom
// &amp; Jerry &lt;3" becomes "Tom & Jerry <3".
TEST_F(MosAkislarTest, RoCreateBasliklarKirpilirKimliklerDe)
{
    Gonder(QStringLiteral("<roCreate><roID>RO1</roID><roSlug>  Evening &amp; News </roSlug>"
                          "<story><storyID> S1 </storyID><storySlug> First </storySlug><storyNum> 1A </storyNum>"
                          "</story>%1</roCreate>")
               .arg(Hikaye(QStringLiteral("S2"), QStringLiteral("Tom &amp; Jerry &lt;3"))));
    ASSERT_EQ(Akislar.Adet(), 1);
    TAkis* a = Akislar.Akis(0);
    EXPECT_EQ(a->AkisBaslik, QStringLiteral("Evening & News"));
    EXPECT_EQ(Liste.item(0)->text(), QStringLiteral("Evening & News"));
    EXPECT_EQ(a->Tur, TAkisTur::atMos);
    EXPECT_EQ(a->Kaynak, QStringLiteral("ncs"));
    EXPECT_EQ(a->Hedef, QStringLiteral("studio"));
    EXPECT_EQ(Kodlar(), (QStringList{"S1", "S2"}));
    EXPECT_EQ(a->Haberler[0]->Baslik, QStringLiteral("First"));
    EXPECT_EQ(a->Haberler[0]->Sayfa, QStringLiteral("1A"));
    EXPECT_EQ(a->Haberler[1]->Baslik, QStringLiteral("Tom & Jerry <3"));
    // On creation, the status gets "MOS* " followed by the title.
    EXPECT_EQ(Durumlar, QStringList{QStringLiteral("MOS* Evening & News")});

    // A padded id in a later message still finds its story.
    Gonder(QStringLiteral("<roStorySend><roID>RO1</roID><storyID>  S1\t</storyID><storySlug>New</storySlug>"
                          "<storyBody><p>Hello &amp; welcome</p></storyBody></roStorySend>"));
    // roStorySend marks the body as received and takes the new slug.
    EXPECT_TRUE(a->Haberler[0]->MetinAlindi);
    EXPECT_EQ(a->Haberler[0]->Baslik, QStringLiteral("New"));
    // No storyNum was sent, so the page is emptied.
    EXPECT_EQ(a->Haberler[0]->Sayfa, QString());
    // The body is kept as markup, with its entity still encoded.
    EXPECT_EQ(a->Haberler[0]->Metin, QStringLiteral("<p>Hello &amp; welcome</p>"));
    EXPECT_EQ(Durumlar.last(), QStringLiteral("MOS: New"));
}

// roReplace takes the new order and slug, but keeps A's body, the ready flag and the old list text
// "Old".
TEST_F(MosAkislarTest, TekrarGelenAkisGovdeleriVeListeYazisiniKorur)
{
    Olustur(QStringLiteral("RO"), {QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("Old"));
    Gonder(QStringLiteral("<roReadyToAir><roID>RO</roID><roAir>READY</roAir></roReadyToAir>"));
    Gonder(QStringLiteral("<roStorySend><roID>RO</roID><storyID>A</storyID><storyBody>body</storyBody></roStorySend>"));
    Gonder(QStringLiteral("<roReplace><roID>RO</roID><roSlug>New</roSlug>%1%2%3</roReplace>")
               .arg(Hikaye(QStringLiteral("B")), Hikaye(QStringLiteral("A")), Hikaye(QStringLiteral("C"))));
    ASSERT_EQ(Akislar.Adet(), 1);
    EXPECT_EQ(Kodlar(), (QStringList{"B", "A", "C"}));
    EXPECT_EQ(Akislar.Akis(0)->Haberler[1]->Metin, QStringLiteral("body"));
    EXPECT_EQ(Akislar.Akis(0)->AkisBaslik, QStringLiteral("New"));
    EXPECT_EQ(Liste.item(0)->text(), QStringLiteral("Old"));
    EXPECT_TRUE(Akislar.Akis(0)->YayinaHazir);
    EXPECT_TRUE(Liste.item(0)->font().bold());
    // Only "READY" sets the flag. The lowercase "ready" clears it, and the row's bold with it.
    Gonder(QStringLiteral("<roReadyToAir><roID>RO</roID><roAir>ready</roAir></roReadyToAir>"));
    EXPECT_FALSE(Liste.item(0)->font().bold());
}

// roListAll takes slugs untrimmed, adds an unknown rundown with no stories, and renders nothing.
TEST_F(MosAkislarTest, RoListAllBasliklariKirpmaz)
{
    Olustur(QStringLiteral("R1"), {QStringLiteral("A")});
    Gonder(QStringLiteral("<roListAll><ro><roID>R1</roID><roSlug> One </roSlug></ro>"
                          "<ro><roID>R2</roID><roSlug>Two</roSlug></ro></roListAll>"));
    ASSERT_EQ(Akislar.Adet(), 2);
    EXPECT_EQ(Liste.item(0)->text(), QStringLiteral(" One "));
    EXPECT_EQ(Akislar.Akis(0)->AkisBaslik, QStringLiteral(" One "));
    EXPECT_EQ(Akislar.Akis(1)->AkisKod, QStringLiteral("R2"));
    EXPECT_TRUE(Akislar.Akis(1)->Haberler.isEmpty());
    EXPECT_TRUE(Aktarilan.isEmpty());
}

// An NCS that reconnects lists every rundown again and answers each roReq with a roList without bodies: the
// stories whose ids stay keep the bodies they had, the others go.
TEST_F(MosAkislarTest, RoListAllVeRoListGovdeleriKorur)
{
    Olustur(QStringLiteral("R1"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    for (const char* id : {"A", "B", "C"})
        Gonder(QStringLiteral("<roStorySend><roID>R1</roID><storyID>%1</storyID><storyBody><p>body %1</p></storyBody>"
                              "</roStorySend>")
                   .arg(QLatin1String(id)));
    Gonder(QStringLiteral("<roListAll><ro><roID>R1</roID><roSlug>Show</roSlug></ro></roListAll>"));
    Gonder(QStringLiteral("<roList><roID>R1</roID><roSlug>Show</roSlug>%1%2%3</roList>")
               .arg(Hikaye(QStringLiteral("C")), Hikaye(QStringLiteral("A")), Hikaye(QStringLiteral("N"))));
    ASSERT_EQ(Akislar.Adet(), 1);
    EXPECT_EQ(Kodlar(), (QStringList{"C", "A", "N"}));
    const TAkis* a = Akislar.Akis(0);
    EXPECT_EQ(a->Haberler[0]->Metin, QStringLiteral("<p>body C</p>"));
    EXPECT_EQ(a->Haberler[1]->Metin, QStringLiteral("<p>body A</p>"));
    EXPECT_TRUE(a->Haberler[1]->MetinAlindi);
    EXPECT_TRUE(a->Haberler[2]->Metin.isEmpty());
}

// A story body is found whatever its start tag carries.
struct TGovdeDurum {
    // Case name.
    const char* ad;
    const char* govde; // the storyBody element as sent
    const char* metin; // the story's text after it
};
// The body is found with attributes, line breaks in the tag, and after an element whose name
// starts the same. A self-closing tag or no storyBody at all gives an empty text.
const TGovdeDurum kGovdeler[] = {
    {"Duz", "<storyBody><p>Text</p></storyBody>", "<p>Text</p>"},
    {"Ozellikli", "<storyBody Read1stMEMasBody=\"false\"><p>Text</p></storyBody>", "<p>Text</p>"},
    {"SatirSonlu", "<storyBody\r\n  Read1stMEMasBody='true' >\r\n<p>Text</p>\r\n</storyBody>", "<p>Text</p>"},
    {"KendindenKapali", "<storyBody Read1stMEMasBody=\"false\"/><other><p>x</p></other>", ""},
    {"BenzerAdliOnce", "<storyBodyNote>no</storyBodyNote><storyBody><p>Text</p></storyBody>", "<p>Text</p>"},
    {"Yok", "<other>x</other>", ""},
};
class MosGovdeTest : public MosAkislarTest, public ::testing::WithParamInterface<TGovdeDurum> {};
TEST_P(MosGovdeTest, Bulunur)
{
    Olustur(QStringLiteral("RO"), {QStringLiteral("A")});
    Gonder(QStringLiteral("<roStorySend><roID>RO</roID><storyID>A</storyID><storySlug>A</storySlug>%1</roStorySend>")
               .arg(QString::fromUtf8(GetParam().govde)));
    EXPECT_EQ(Akislar.Akis(0)->Haberler[0]->Metin, QString::fromUtf8(GetParam().metin));
    // The received flag is set even when no body was found.
    EXPECT_TRUE(Akislar.Akis(0)->Haberler[0]->MetinAlindi);
}
INSTANTIATE_TEST_SUITE_P(, MosGovdeTest, ::testing::ValuesIn(kGovdeler),
                         [](const auto& i) { return std::string(i.param.ad); });

struct THikayeDurum {
    const char* ad;
    // Placed after the roID and before the closing tag.
    const char* govde; // inside the message element, after the roID
    // The element name, possibly followed by attributes.
    const char* tur;
    QStringList sonuc;
};
// Inserting before an unknown id appends. Moving to a missing target sends the story to the end,
// and moving an unknown source does nothing. A replace with an unknown id does nothing.
// roElementAction deletes with or without element_source and ignores a lowercase operation.
// Targets and sources that carry itemID leave stories alone. An unknown message type changes
// nothing.
const THikayeDurum kHikayeler[] = {
    {"InsertBilinmeyeneSona",
     "<storyID>Q</storyID><story><storyID>X</storyID></story><story><storyID>Y</storyID></story>",
     "roStoryInsert",
     {"A", "B", "C", "D", "X", "Y"}},
    {"InsertOnune",
     "<storyID>C</storyID><story><storyID>X</storyID></story><story><storyID>Y</storyID></story>",
     "roStoryInsert",
     {"A", "B", "X", "Y", "C", "D"}},
    {"Append",
     "<story><storyID>X</storyID></story><story><storyID>Y</storyID></story>",
     "roStoryAppend",
     {"A", "B", "C", "D", "X", "Y"}},
    {"DeleteHepsi", "<storyID>B</storyID><storyID>Q</storyID><storyID>D</storyID>", "roStoryDelete", {"A", "C"}},
    {"MoveKendiOnune", "<storyID>B</storyID><storyID>B</storyID>", "roStoryMove", {"A", "B", "C", "D"}},
    {"MoveIkiIleri", "<storyID>B</storyID><storyID>D</storyID>", "roStoryMove", {"A", "C", "B", "D"}},
    {"MoveHedefYok", "<storyID>A</storyID><storyID>Q</storyID>", "roStoryMove", {"B", "C", "D", "A"}},
    {"MoveKaynakYok", "<storyID>Q</storyID><storyID>A</storyID>", "roStoryMove", {"A", "B", "C", "D"}},
    {"ReplaceKimlik",
     "<storyID>B</storyID><story><storyID>B2</storyID></story>",
     "roStoryReplace",
     {"A", "B2", "C", "D"}},
    {"ReplaceYok", "<storyID>Q</storyID><story><storyID>B2</storyID></story>", "roStoryReplace", {"A", "B", "C", "D"}},
    {"EaDeleteHepsi",
     "<element_source><storyID>B</storyID><storyID>Q</storyID><storyID>D</storyID></element_source>",
     "roElementAction operation=\"DELETE\"",
     {"A", "C"}},
    {"EaDeleteKaynaksiz",
     "<storyID>A</storyID><storyID>C</storyID>",
     "roElementAction operation=\"DELETE\"",
     {"B", "D"}},
    {"EaMove",
     "<element_target><storyID>A</storyID></element_target><element_source><storyID>C</storyID>"
     "<storyID>D</storyID></element_source>",
     "roElementAction operation=\"MOVE\"",
     {"C", "D", "A", "B"}},
    {"EaMoveKucukHarf",
     "<element_target><storyID>A</storyID></element_target><element_source><storyID>C</storyID>"
     "</element_source>",
     "roElementAction operation=\"move\"",
     {"A", "B", "C", "D"}},
    {"EaInsertHepsi",
     "<element_target><storyID>C</storyID></element_target><element_source>"
     "<story><storyID>X</storyID><item><itemID>1</itemID></item></story>"
     "<story><storyID>Y</storyID></story></element_source>",
     "roElementAction operation=\"INSERT\"",
     {"A", "B", "X", "Y", "C", "D"}},
    {"EaReplace",
     "<element_target><storyID>B</storyID></element_target><element_source><story><storyID>Z</storyID>"
     "<storyNum> 7 </storyNum></story></element_source>",
     "roElementAction operation=\"REPLACE\"",
     {"A", "Z", "C", "D"}},
    {"EaOgeHedefiHikayeyeDokunmaz",
     "<element_target><storyID>B</storyID><itemID>1</itemID></element_target>"
     "<element_source><item><itemID>2</itemID></item></element_source>",
     "roElementAction operation=\"INSERT\"",
     {"A", "B", "C", "D"}},
    {"EaOgeSilmeHikayeyeDokunmaz",
     "<element_target><storyID>B</storyID></element_target>"
     "<element_source><itemID>2</itemID></element_source>",
     "roElementAction operation=\"DELETE\"",
     {"A", "B", "C", "D"}},
    {"BilinmeyenTur", "<storyID>A</storyID>", "roMetadataReplace", {"A", "B", "C", "D"}},
};
class MosHikayeTest : public MosAkislarTest, public ::testing::WithParamInterface<THikayeDurum> {};
TEST_P(MosHikayeTest, Etki)
{
    Olustur(QStringLiteral("RO"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    const QString tur = QString::fromUtf8(GetParam().tur);
    // The closing tag takes only the first word, so for example `roElementAction operation="MOVE"`
    // closes as `roElementAction`.
    const QString ad = tur.section(QLatin1Char(' '), 0, 0);
    Gonder(QStringLiteral("<%1><roID>RO</roID>%2</%3>").arg(tur, QString::fromUtf8(GetParam().govde), ad));
    EXPECT_EQ(Kodlar(), GetParam().sonuc);
}
INSTANTIATE_TEST_SUITE_P(, MosHikayeTest, ::testing::ValuesIn(kHikayeler),
                         [](const auto& i) { return std::string(i.param.ad); });

// An element action REPLACE takes the new id and slug, keeps the slug's spaces as sent, trims the
// number to "7", and leaves the old body in place.
TEST_F(MosAkislarTest, ElementActionReplaceAlanlari)
{
    Olustur(QStringLiteral("RO"), {QStringLiteral("A")});
    Akislar.Akis(0)->Haberler[0]->Metin = QStringLiteral("kept");
    Gonder(QStringLiteral("<roElementAction operation=\"REPLACE\"><roID>RO</roID><element_target><storyID>A</storyID>"
                          "</element_target><element_source><story><storyID>Z</storyID><storySlug> s </storySlug>"
                          "<storyNum> 7 </storyNum></story></element_source></roElementAction>"));
    const PAkisHaber h = Akislar.Akis(0)->Haberler[0];
    EXPECT_EQ(h->Baslik, QStringLiteral(" s "));
    EXPECT_EQ(h->Sayfa, QStringLiteral("7"));
    EXPECT_EQ(h->Metin, QStringLiteral("kept"));
}

// Only the rundown set as the active source renders. Within a burst, the first change renders at
// once and the rest are folded into one timed render. A change long after the last render shows at
// once, while a re-sent roCreate always waits for the timer.
TEST_F(MosAkislarTest, GosterilenAkisSinirliAktarilir)
{
    Olustur(QStringLiteral("RO"), {QStringLiteral("A")});
    Olustur(QStringLiteral("OTHER"), {QStringLiteral("A")});
    TAkis* a = Akislar.Akis(0);
    Akislar.AkisAktifKaynakAyarla(a);
    const QString gonder =
        QStringLiteral("<roStorySend><roID>%1</roID><storyID>A</storyID><storyBody>b</storyBody></roStorySend>");
    // Changes of a rundown that is not shown render nothing.
    Gonder(gonder.arg(QStringLiteral("OTHER")));
    EXPECT_TRUE(Aktarilan.isEmpty());
    // The first change renders at once, the rest of a burst once, about a second after the last.
    for (int i = 0; i < 10; ++i) {
        Gonder(gonder.arg(QStringLiteral("RO")));
        Sayac.IlerleMs(50);
    }
    EXPECT_EQ(Aktarilan, QList<TAkis*>{a});
    EXPECT_TRUE(Akislar.MosGuncelleSaat().isActive());
    // Runs the event loop until the timer's single render arrives, then expects the timer to have
    // stopped.
    ASSERT_TRUE(DonguyleBekle([&] { return Aktarilan.size() == 2; }));
    EXPECT_FALSE(Akislar.MosGuncelleSaat().isActive());
    // Long after the last render a change shows at once again.
    Sayac.IlerleMs(1001);
    Gonder(gonder.arg(QStringLiteral("RO")));
    EXPECT_EQ(Aktarilan.size(), 3);
    // A running order sent again waits a whole interval.
    Sayac.IlerleMs(5000);
    Olustur(QStringLiteral("RO"), {QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(Aktarilan.size(), 3);
    EXPECT_TRUE(Akislar.MosGuncelleSaat().isActive());
    ASSERT_TRUE(DonguyleBekle([&] { return Aktarilan.size() == 4; }));
}

// Deleting a story that does not exist renders nothing. Deleting the shown rundown clears the
// source once and unsets it. Deleting another rundown afterwards does not clear it again.
TEST_F(MosAkislarTest, GosterilenAkisSilinince)
{
    Olustur(QStringLiteral("RO"), {QStringLiteral("A")});
    Olustur(QStringLiteral("KEEP"), {QStringLiteral("A")});
    Akislar.AkisAktifKaynakAyarla(Akislar.Akis(0));
    Gonder(QStringLiteral("<roStoryDelete><roID>RO</roID><storyID>Q</storyID></roStoryDelete>"));
    EXPECT_TRUE(Aktarilan.isEmpty()); // nothing deleted, nothing rendered
    Gonder(QStringLiteral("<roDelete><roID>RO</roID></roDelete>"));
    EXPECT_EQ(Bosaltma, 1);
    EXPECT_EQ(Akislar.AkisAktifKaynak(), nullptr);
    ASSERT_EQ(Akislar.Adet(), 1);
    EXPECT_EQ(Akislar.Akis(0)->AkisKod, QStringLiteral("KEEP"));
    Gonder(QStringLiteral("<roDelete><roID>KEEP</roID></roDelete>"));
    EXPECT_EQ(Bosaltma, 1);
    EXPECT_EQ(Akislar.Adet(), 0);
}

// "A1-story" is kept as its own id. "ab", "Same" and "same" each get a 12-character id starting
// with 'n', different even when the ids differ only in case, and the same on every call.
TEST_F(MosAkislarTest, AkisHtmlKimliklerKararliVeKacisBirKez)
{
    TAkis a;
    a.AkisKod = QStringLiteral("RO1");
    PAkisHaber h = a.HaberEkle(QStringLiteral("A1-story"), QStringLiteral("Tom & Jerry"));
    h->Sayfa = QStringLiteral("12");
    h->Metin = QStringLiteral("Text &amp; more");
    a.HaberEkle(QStringLiteral("ab"), QStringLiteral("Short"));
    a.HaberEkle(QStringLiteral("Same"), QStringLiteral("One"));
    a.HaberEkle(QStringLiteral("same"), QStringLiteral("Two"));
    const QStringList idler = AkisBaslikKimlikleri(a);
    ASSERT_EQ(idler.size(), 4);
    EXPECT_EQ(idler[0], QStringLiteral("A1-story"));
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(idler[i].size(), 12) << idler[i].toStdString();
        EXPECT_TRUE(idler[i].startsWith(QLatin1Char('n')));
    }
    EXPECT_NE(idler[2], idler[3]);
    EXPECT_EQ(AkisBaslikKimlikleri(a), idler); // a re-render keeps them

    // With true, the page number goes into name and into a pagenum element. The title is escaped
    // once, while the already-escaped body is written unchanged. An empty body gives an empty
    // paragraph.
    const QString html = AkisHtml(a, true);
    EXPECT_TRUE(html.startsWith(QStringLiteral(
        "<h1 id=\"A1-story\" name=\"12\"><pagenum>[12]</pagenum>Tom &amp; Jerry</h1>\r\n<p>Text &amp; more</p>\r\n")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<h1 id=\"%1\">Short</h1>\r\n<p></p>\r\n").arg(idler[1])));
    EXPECT_FALSE(AkisHtml(a, false).contains(QStringLiteral("pagenum")));
}

namespace {

// Rundowns kept across runs: the folder they were loaded from takes every change.
class MosKayitTest : public MosAkislarTest {
protected:
    // The base SetUp runs first so its options and callbacks are in place. Keeping is turned on
    // before the folder is loaded, so that the changes made later are saved there.
    void SetUp() override
    {
        MosAkislarTest::SetUp();
        Ayar.Mos_AkislariTut = true;
        // Ends in a slash, so Durum0 can add "0.xml" directly.
        Dizin = Ortam.Yol(QStringLiteral("Editor/MosState/"));
        Akislar.MosAkislariYukle(Dizin);
    }
    // Ayar is global, so keeping is turned off again for the tests that follow.
    void TearDown() override { Ayar.Mos_AkislariTut = false; }
    QByteArray Durum0() const { return DosyaOku(Dizin + QStringLiteral("0.xml")); }
    bool Bekle(const QByteArray& parca)
    {
        // Saves finish on their own, so this runs the event loop until the first state file holds
        // the given text.
        return DonguyleBekle([&] { return Durum0().contains(parca); });
    }
    void Govde(const QString& id, const QString& govde)
    {
        Gonder(QStringLiteral("<roStorySend><roID>RO1</roID><storyID>%1</storyID><storyBody>%2</storyBody>"
                              "</roStorySend>")
                   .arg(id, govde));
    }

    TGeciciOrtam Ortam;
    QString Dizin;
};

} // namespace

// A change is saved with no call from the test, and the save timer is idle afterwards. A full disk
// is reported in the status and leaves the old file unchanged. The next change then saves
// everything, and roDelete removes the file but keeps the folder.
TEST_F(MosKayitTest, DegisiklikKendiliginden)
{
    Olustur(QStringLiteral("RO1"), {QStringLiteral("A"), QStringLiteral("B")});
    ASSERT_TRUE(Bekle("<RoID>RO1</RoID>"));
    Govde(QStringLiteral("A"), QStringLiteral("first words"));
    ASSERT_TRUE(Bekle("first words"));
    EXPECT_FALSE(Akislar.KayitSaat().isActive());

    // The disk fills: the status bar says so and the file keeps what was saved before.
    {
        // The limit lives only inside this block, so the later change saves without it.
        const TDosyaBoyutSiniri sinir(64 * 1024);
        // A 100000-character body cannot fit in a 65536-byte file.
        Govde(QStringLiteral("B"), QString(100000, u'z'));
        ASSERT_TRUE(DonguyleBekle([&] { return !Durumlar.filter(QStringLiteral("could not be saved")).isEmpty(); }))
            << Durumlar.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(Durumlar.last().contains(QStringLiteral("kept"))) << Durumlar.last().toStdString();
    // The file still holds the earlier save and none of the new body.
    EXPECT_TRUE(Durum0().contains("first words"));
    EXPECT_FALSE(Durum0().contains("zzzz"));

    // With room again the next change takes everything in.
    Govde(QStringLiteral("A"), QStringLiteral("again"));
    ASSERT_TRUE(Bekle("again"));
    EXPECT_TRUE(Durum0().contains(QByteArray(100000, 'z')));
    // The file work ends on its own thread; the status bar hears of it after.
    EXPECT_TRUE(DonguyleBekle([&] { return Durumlar.last() == QStringLiteral("MOS: The rundowns are saved again."); }))
        << Durumlar.last().toStdString();

    // A rundown deleted is gone from the folder too.
    Gonder(QStringLiteral("<roDelete><roID>RO1</roID></roDelete>"));
    ASSERT_TRUE(DonguyleBekle([&] { return !QFileInfo::exists(Dizin + QStringLiteral("0.xml")); }));
    EXPECT_TRUE(QFileInfo(Dizin).isDir());
}
