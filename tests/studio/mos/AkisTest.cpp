/*
 * Tests for a rundown (TAkis) and the collection that holds rundowns (TMosAkislar). They cover the
 * exact bytes of a state file, escaped values surviving a save and reload, characters XML cannot
 * carry being dropped, a re-sent rundown keeping its bodies, and story lookup, moves, deletes and
 * inserts done one at a time against the one-pass forms. They also cover saving and loading a
 * folder of numbered state files under a full disk, a killed save, and damaged or unreadable
 * files. Rundowns are built either with HaberEkle or with roCreate messages passed to
 * MosYonetim_OnMosMesaj, and story order is checked through Kodlar.
 */
#include <shared/core/Hata.h>
#include <studio/akis/Akis.h>
#include <studio/mos/MosAkislar.h>
#include <tests/support/Bekle.h>
#include <tests/support/DosyaBoyutSiniri.h>
#include <tests/support/GeciciOrtam.h>

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMap>

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Gathers the story ids in list order, so one assertion can check a whole order such as {"B", "A",
// "C"}.
QStringList Kodlar(const TAkis& a)
{
    QStringList k;
    for (const PAkisHaber h : a.Haberler)
        k.append(h->Kod);
    return k;
}

// Appends one story per id, titled "Title " plus the id, and returns the same rundown. Repeated
// ids are appended as given, which lets tests build duplicates.
TAkis& Doldur(TAkis& a, const QStringList& kodlar)
{
    for (const QString& k : kodlar)
        a.HaberEkle(k, QStringLiteral("Title ") + k);
    return a;
}

// Gives each test the temporary folder reached through Ortam.Yol.
class AkisTest : public GeciciOrtamTest {};

// Uses lstat, so a link counts as present even when its target cannot be opened. QFileInfo::exists
// would follow the link, and so it could not see a renamed link to a device.
bool Var(const QString& yol)
{
    struct stat bilgi {};
    return ::lstat(QFile::encodeName(yol).constData(), &bilgi) == 0;
}

} // namespace

// Pins the state file byte for byte: CRLF line ends, two-space indents, a blank line after each
// story, and markup in the slug and text turned into entities.
TEST_F(AkisTest, DurumDosyasiSatirSatir)
{
    TAkis a;
    a.AkisBaslik = QStringLiteral("News <1> & more");
    a.AkisKod = QStringLiteral("RO1");
    a.Kaynak = QStringLiteral("ncs");
    a.Hedef = QStringLiteral("studio");
    PAkisHaber h = a.HaberEkle(QStringLiteral("S1"), QStringLiteral("Opening"));
    h->Sayfa = QStringLiteral("12");
    h->Metin = QStringLiteral("<p>a</p>");
    a.DosyaKaydet(Ortam.Yol(QStringLiteral("0.xml")));
    const QByteArray beklenen =
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<Rundown>\r\n"
        "  <Slug>News &lt;1&gt; &amp; more</Slug>\r\n  <RoID>RO1</RoID>\r\n  <NCS>ncs</NCS>\r\n"
        "  <MOS>studio</MOS>\r\n<StoryList> <Story>\r\n  <Title>Opening</Title>\r\n  <ID>S1</ID>\r\n"
        "  <Page>12</Page>\r\n  <Text>&lt;p&gt;a&lt;/p&gt;</Text>\r\n </Story>\r\n\r\n"
        "</StoryList>\r\n</Rundown>\r\n";
    EXPECT_EQ(DosyaOku(Ortam.Yol(QStringLiteral("0.xml"))), beklenen);

    // A rundown with no stories still writes StoryList, opened and closed on the same line.
    TAkis bos;
    EXPECT_TRUE(bos.DosyaMetin().contains(QStringLiteral("<StoryList></StoryList>\r\n</Rundown>")));
}

// The values hold entities, real ampersands and text shaped like closing tags (</Text>,
// </StoryList>). Reading them back must not end an element early or decode anything twice.
TEST_F(AkisTest, KacisliDegerlerGeriGelir)
{
    TAkis a;
    a.AkisBaslik = QStringLiteral("A & B <live> &amp;");
    PAkisHaber h = a.HaberEkle(QStringLiteral("id<1>"), QStringLiteral("t & t"));
    h->Metin = QStringLiteral("<p>x</Text><Story></Story></StoryList>&lt;</p>");
    h->Sayfa = QStringLiteral("3 > 2");
    const QString yol = Ortam.Yol(QStringLiteral("5.xml"));
    a.DosyaKaydet(yol);
    TAkis b;
    b.DosyaYukle(yol);
    EXPECT_EQ(b.AkisBaslik, a.AkisBaslik);
    ASSERT_EQ(b.Haberler.size(), 1);
    EXPECT_EQ(b.Haberler[0]->Kod, h->Kod);
    EXPECT_EQ(b.Haberler[0]->Baslik, h->Baslik);
    EXPECT_EQ(b.Haberler[0]->Sayfa, h->Sayfa);
    EXPECT_EQ(b.Haberler[0]->Metin, h->Metin);
    // The saved story never had this flag set, and loading leaves it unset.
    EXPECT_FALSE(b.Haberler[0]->MetinAlindi);
}

// Characters XML cannot hold are left out when the state file is written. When the folder is read
// back, the text is what remains after they were dropped.
TEST_F(AkisTest, XmlinTasiyamadigiKarakterlerYazilmaz)
{
    TAkis a;
    // The \x01 should vanish, while the tab stays, giving "ab\tc".
    a.AkisBaslik = QStringLiteral("a\x01"
                                  "b\tc");
    // The three code points x, an emoji (two UTF-16 units) and y should survive, while U+FFFF and
    // the lone surrogate U+D800 after them are dropped.
    a.HaberEkle(QStringLiteral("S1"), QString::fromUcs4(U"x\U0001F600y", 3) + QChar(0xFFFF) + QChar(0xD800));
    QListWidget liste;
    TMosAkislar akislar(liste, nullptr);
    const QString dizin = Ortam.Yol(QStringLiteral("state/"));
    QDir().mkpath(dizin);
    // The file is named 0.xml inside the folder, so the collection's loader picks it up as its
    // first rundown.
    a.DosyaKaydet(dizin + QStringLiteral("0.xml"));
    akislar.MosAkislariYukle(dizin);
    ASSERT_EQ(akislar.Adet(), 1);
    EXPECT_EQ(akislar.Akis(0)->AkisBaslik, QStringLiteral("ab\tc"));
    EXPECT_EQ(akislar.Akis(0)->Haberler[0]->Baslik, QString::fromUcs4(U"x\U0001F600y", 3));
}

// With no usable title, a rundown takes its name from the file. An empty file gives "7", while a
// file with an empty Slug element gives "7.xml", as the two expectations show.
TEST_F(AkisTest, BosVeBasliksizDosyaAdiniAlir)
{
    TAkis bos;
    bos.DosyaYukle(DosyaYaz(Ortam.Yol(QStringLiteral("7.xml")), QByteArray()));
    EXPECT_EQ(bos.AkisBaslik, QStringLiteral("7"));
    EXPECT_TRUE(bos.Haberler.isEmpty());
    TAkis slugsuz;
    slugsuz.DosyaYukle(DosyaYaz(Ortam.Yol(QStringLiteral("d/7.xml")), "\xEF\xBB\xBF<Rundown><Slug></Slug></Rundown>"));
    EXPECT_EQ(slugsuz.AkisBaslik, QStringLiteral("7.xml"));
}

// Syncing takes the new order, ids, code and kind from the incoming rundown, but keeps each
// surviving story's body and received flag by id. A story new to the rundown (C) starts empty. For
// example, A, B, X with bodies, synced to B, A, C, gives B and A with their old bodies, a blank C,
// and X gone.
TEST_F(AkisTest, YenidenGelenAkisGovdeleriKorur)
{
    TAkis a;
    Doldur(a, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("X")});
    a.YayinaHazir = true;
    for (PAkisHaber h : a.Haberler) {
        h->Metin = QStringLiteral("body ") + h->Kod;
        h->MetinAlindi = true;
    }
    TAkis yeni;
    yeni.AkisKod = QStringLiteral("RO");
    yeni.AkisBaslik = QStringLiteral("T");
    yeni.Tur = TAkisTur::atMos;
    Doldur(yeni, {QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")});
    a.AkistanBasliklariSenkronla(yeni);
    EXPECT_EQ(Kodlar(a), (QStringList{"B", "A", "C"}));
    EXPECT_EQ(a.Haberler[0]->Metin, QStringLiteral("body B"));
    EXPECT_EQ(a.Haberler[1]->Metin, QStringLiteral("body A"));
    EXPECT_TRUE(a.Haberler[1]->MetinAlindi);
    EXPECT_TRUE(a.Haberler[2]->Metin.isEmpty());
    EXPECT_FALSE(a.Haberler[2]->MetinAlindi);
    // The ready-to-air flag belongs to the old rundown and is not reset by the sync.
    EXPECT_TRUE(a.YayinaHazir);
    EXPECT_EQ(a.AkisKod, QStringLiteral("RO"));
    EXPECT_EQ(a.Tur, TAkisTur::atMos);
    // The incoming rundown's stories are moved out, not copied.
    EXPECT_TRUE(yeni.Haberler.isEmpty());
}

// HaberBul is case sensitive and returns the first of several equal ids. HaberGuncelle by id
// changes only that first one.
TEST_F(AkisTest, AyniKimlikteIlkiBulunur)
{
    TAkis a;
    Doldur(a, {QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("D")});
    EXPECT_EQ(a.HaberBul(QStringLiteral("D")), 1);
    EXPECT_EQ(a.HaberBul(QStringLiteral("d")), -1);
    a.HaberGuncelle(QStringLiteral("D"), QStringLiteral("new"));
    EXPECT_EQ(a.Haberler[1]->Baslik, QStringLiteral("new"));
    EXPECT_EQ(a.Haberler[2]->Baslik, QStringLiteral("Title D"));
    // Index 9 is past the three stories, and the call must leave the list as it was rather than
    // add a story.
    a.HaberGuncelle(9, QStringLiteral("Z"), QStringLiteral("z"));
    EXPECT_EQ(Kodlar(a), (QStringList{"A", "D", "D"}));
}

// One move case: the case name, the id moved, the id it is placed before, and the order expected
// from A, B, C, D.
struct TTasima {
    const char* ad;
    const char* tasinan;
    const char* hedef;
    QStringList sonuc;
};
// Moving a story before itself or before the story right after it changes nothing. B before D
// gives A, C, B, D. A target id that is missing (Q) sends the story to the end.
const TTasima kTasimalar[] = {
    {"KendiOnune", "B", "B", {"A", "B", "C", "D"}},   {"SonrakininOnune", "B", "C", {"A", "B", "C", "D"}},
    {"IkiIleri", "B", "D", {"A", "C", "B", "D"}},     {"Geri", "D", "A", {"D", "A", "B", "C"}},
    {"HedefYokSona", "A", "Q", {"B", "C", "D", "A"}},
};
class AkisTasiTest : public ::testing::TestWithParam<TTasima> {};
TEST_P(AkisTasiTest, Kural)
{
    TAkis a;
    Doldur(a, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    // HaberTasi takes the moved story by its index and the target by its id.
    a.HaberTasi(a.HaberBul(QString::fromLatin1(GetParam().tasinan)), QString::fromLatin1(GetParam().hedef));
    EXPECT_EQ(Kodlar(a), GetParam().sonuc);
}
// Each case is named by its ad field, with no prefix.
INSTANTIATE_TEST_SUITE_P(, AkisTasiTest, ::testing::ValuesIn(kTasimalar),
                         [](const auto& i) { return std::string(i.param.ad); });

// The one-pass forms leave the very stories, in the very order, that one call per id in turn leaves: short lists of
// few ids, so that repeated ids, ids of no story, a missing target and the target among the ids all come up.
TEST(AkisTopluTest, TekTekYapilanlaAyni)
{
    // A fixed seed, so every run tries the same 4000 cases and a failure can be repeated.
    std::mt19937 rastgele(7);
    // Gives a value from 0 to n-1.
    const auto secim = [&](int n) { return int(rastgele() % unsigned(n)); };
    const QStringList harfler{"A", "B", "C", "D", "Q"}; // no story has Q
    // Gives from 0 to enCok ids, drawn from the first harf letters. With harf 4 the ids never
    // include Q, while with 5 they can.
    const auto kodlar = [&](int enCok, int harf) {
        QStringList k;
        for (int i = secim(enCok + 1); i > 0; --i)
            k.append(harfler[secim(harf)]);
        return k;
    };
    for (int tur = 0; tur < 4000; ++tur) {
        // Stories have up to 7 ids from A to D, so repeats are common. The ids to act on number up
        // to 6 and may include Q, which matches no story.
        const QStringList haberler = kodlar(7, 4), idler = kodlar(6, 5);
        const QString hedef = harfler[secim(5)];
        // Each form on two copies made alike; a story's place in its copy stands for the story.
        const auto esit = [&](const TAkis& a, const TAkis& b) {
            std::vector<int> ia, ib;
            for (const PAkisHaber h : a.Haberler)
                ia.push_back(h->Baslik.toInt());
            for (const PAkisHaber h : b.Haberler)
                ib.push_back(h->Baslik.toInt());
            return ia == ib;
        };
        // Each story's title is its place in the starting list, so two stories with the same id
        // can still be told apart.
        const auto yap = [&](TAkis& a) {
            for (int i = 0; i < haberler.size(); ++i)
                a.HaberEkle(haberler[i], QString::number(i));
        };
        TAkis tek, toplu;
        yap(tek);
        yap(toplu);
        // The reference moves story by story, looking each id up again after the previous moves
        // and skipping ids that HaberBul does not find.
        for (const QString& id : idler) {
            const int h = tek.HaberBul(id);
            if (h >= 0)
                tek.HaberTasi(h, hedef);
        }
        // The one-pass move is given the same ids and target and must leave the same stories in
        // the same order.
        toplu.KodluHaberleriTasi(idler, hedef);
        ASSERT_TRUE(esit(tek, toplu)) << "move " << idler.join(',').toStdString() << " before " << hedef.toStdString()
                                      << " in " << haberler.join(',').toStdString();

        TAkis tekSil, topluSil;
        yap(tekSil);
        yap(topluSil);
        bool silindi = false;
        // HaberSil is called even with the -1 from a failed lookup. The call comes before || so
        // that short-circuiting never skips a delete once one has succeeded.
        for (const QString& id : idler)
            silindi = tekSil.HaberSil(tekSil.HaberBul(id)) || silindi;
        // The one-pass delete reports whether any story went, matching the OR of the single
        // deletes.
        EXPECT_EQ(topluSil.KodluHaberleriSil(idler), silindi);
        ASSERT_TRUE(esit(tekSil, topluSil))
            << "delete " << idler.join(',').toStdString() << " in " << haberler.join(',').toStdString();

        TAkis tekEkle, topluEkle;
        yap(tekEkle);
        yap(topluEkle);
        // The insert position is -1 (append) for an empty list, and otherwise from -1 to size-1.
        // With three stories, secim(4) gives 0 to 3, so the position ranges from -1 to 2.
        int yer = haberler.isEmpty() ? -1 : secim(int(haberler.size()) + 1) - 1;
        std::vector<std::unique_ptr<TAkisHaber>> yeniler;
        for (int i = 0; i < idler.size(); ++i) {
            // Each single insert goes at yer and then yer moves past it, so the new stories keep
            // their order. At -1, yer is never advanced and each story is appended.
            tekEkle.HaberEkle(TAkisHaber::Yeni(idler[i], QString::number(100 + i)), yer < 0 ? -1 : yer++);
            yeniler.push_back(TAkisHaber::Yeni(idler[i], QString::number(100 + i)));
        }
        // The loop advanced yer once per id, so subtracting the count gives back the starting
        // place. For example, a start of 1 with 3 ids ends at 4, and 4 - 3 = 1.
        topluEkle.HaberlerEkle(std::move(yeniler), yer < 0 ? -1 : yer - int(idler.size()));
        ASSERT_TRUE(esit(tekEkle, topluEkle));
    }
}

// The test uses twelve rundowns so that the file names 10 and 11 would sort before 2 as text. The
// expected list order 0 to 11 needs the loader to go by number. A stray .xml file is removed by
// the save, while a non-XML file is left alone.
TEST_F(AkisTest, OnIkiAkisSirasiylaKaydedilipGeriGelir)
{
    QListWidget liste;
    TMosAkislar akislar(liste, nullptr);
    const QString dizin = Ortam.Yol(QStringLiteral("state/"));
    DosyaYaz(dizin + QStringLiteral("foreign.xml"), "<Rundown/>");
    DosyaYaz(dizin + QStringLiteral("keep.txt"), "x");
    QStringList basliklar;
    for (int i = 0; i < 12; ++i) {
        TMosXml xml;
        xml.XmlYukle(QStringLiteral("<mos><roCreate><roID>R%1</roID><roSlug>Rundown %1</roSlug>"
                                    "<story><storyID>S%1</storyID></story></roCreate></mos>")
                         .arg(i));
        // Each roCreate adds a rundown at the end of the collection and of its list widget.
        akislar.MosYonetim_OnMosMesaj(nullptr, nullptr, xml);
        basliklar.append(QStringLiteral("Rundown %1").arg(i));
    }
    akislar.MosAkislariKaydet(dizin);
    QStringList adlar = QDir(dizin).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(adlar.size(), 13); // 0..11 and the text file; the foreign state file is gone
    EXPECT_TRUE(adlar.contains(QStringLiteral("keep.txt")));
    EXPECT_FALSE(adlar.contains(QStringLiteral("foreign.xml")));

    QListWidget liste2;
    TMosAkislar geri(liste2, nullptr);
    geri.MosAkislariYukle(dizin);
    ASSERT_EQ(geri.Adet(), 12);
    for (int i = 0; i < 12; ++i) {
        // The list widget rows come back in the saved order, with the same titles.
        EXPECT_EQ(liste2.item(i)->text(), basliklar[i]);
        EXPECT_EQ(geri.Akis(i)->AkisKod, QStringLiteral("R%1").arg(i));
        EXPECT_EQ(Kodlar(*geri.Akis(i)), QStringList{QStringLiteral("S%1").arg(i)});
    }
    // MosAkislariSil also empties the list widget it was given.
    geri.MosAkislariSil();
    EXPECT_EQ(liste2.count(), 0);
}

namespace {

// Every entry of a folder with its bytes (links and folders by their kind), to see that a set stayed as it was.
QMap<QString, QByteArray> Icerik(const QString& dizin)
{
    QMap<QString, QByteArray> sonuc;
    for (const QFileInfo& b :
         QDir(dizin).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // Links are tested first, because isDir and isFile look through a link to its target.
        if (b.isSymLink())
            sonuc[b.fileName()] = "link " + b.symLinkTarget().toUtf8();
        else if (b.isDir())
            sonuc[b.fileName()] = "folder";
        else if (!b.isFile())
            sonuc[b.fileName()] = "special";
        else
            sonuc[b.fileName()] = DosyaOku(b.filePath());
    }
    return sonuc;
}

// Lists only names and sizes, so a failure message stays short even with large bodies.
QString Dokum(const QMap<QString, QByteArray>& icerik)
{
    QString s;
    for (auto i = icerik.begin(); i != icerik.end(); ++i)
        s += i.key() + QStringLiteral(" (%1 bytes)\n").arg(i.value().size());
    return s;
}

// A rundown as roCreate makes it, with a body for each story.
void AkisEkle(TMosAkislar& akislar, const QString& ro, int hikaye, const QString& govde)
{
    // Story ids take the form "<ro>-S<n>", so ids never repeat across rundowns.
    QString s;
    for (int i = 0; i < hikaye; ++i)
        s += QStringLiteral("<story><storyID>%1-S%2</storyID><storySlug>Story %2</storySlug></story>").arg(ro).arg(i);
    TMosXml xml;
    xml.XmlYukle(
        QStringLiteral("<mos><roCreate><roID>%1</roID><roSlug>Rundown %1</roSlug>%2</roCreate></mos>").arg(ro, s));
    akislar.MosYonetim_OnMosMesaj(nullptr, nullptr, xml);
    // The bodies are set straight on the stored stories after the message. Calling this again for
    // the same id leaves that rundown with this call's bodies.
    TAkis* a = akislar.Akis(akislar.MosAkisBul(ro));
    for (PAkisHaber h : a->Haberler)
        h->Metin = govde;
}

class AkisKumeTest : public AkisTest {
protected:
    void SetUp() override
    {
        // No trailing slash, so Yol adds one between the folder and a name.
        Dizin = Ortam.Yol(QStringLiteral("Editor/MosState"));
        // Log lines are kept so tests can look for the "not well-formed" and "cannot be read"
        // messages.
        Akislar.Gunluk = [this](const QString& s) { Gunluk.append(s); };
    }
    QString Yol(const QString& ad) const { return Dizin + QLatin1Char('/') + ad; }

    QString Dizin;
    QListWidget Liste;
    // Declared after Liste, because members are built in order and Akislar is given Liste.
    TMosAkislar Akislar{Liste, nullptr};
    QStringList Gunluk;
};

} // namespace

// A file the disk could not take whole, at the first file of the new set or at its last: the save says so and
// the folder still holds the set saved before, byte for byte, with nothing beside it.
struct TDoluDisk {
    const char* ad;
    // Index of the rundown whose second bodies are made too large.
    int buyuyen; // the rundown whose bodies grow past the limit
};
class AkisDoluDiskTest : public AkisKumeTest, public ::testing::WithParamInterface<TDoluDisk> {};
TEST_P(AkisDoluDiskTest, OncekiKumeKalir)
{
    // The first set has three rundowns plus an unrelated text file, so the folder holds four
    // entries.
    for (int i = 0; i < 3; ++i)
        AkisEkle(Akislar, QStringLiteral("R%1").arg(i), 3, QStringLiteral("<p>first %1</p>").arg(i));
    DosyaYaz(Yol(QStringLiteral("notes.txt")), "operator notes");
    Akislar.MosAkislariKaydet(Dizin);
    const QMap<QString, QByteArray> once = Icerik(Dizin);
    ASSERT_EQ(once.size(), 4) << Dokum(once).toStdString();

    for (int i = 0; i < 3; ++i)
        AkisEkle(Akislar, QStringLiteral("R%1").arg(i), 3, QStringLiteral("<p>second %1</p>").arg(i));
    // Three stories of 40000 characters each come to at least 120000 bytes, past the 65536-byte
    // limit set below.
    AkisEkle(Akislar, QStringLiteral("R%1").arg(GetParam().buyuyen), 3, QString(40000, u'w'));
    {
        // The limit lives only inside this block, so the retry after it runs without it.
        const TDosyaBoyutSiniri sinir(64 * 1024);
        try {
            Akislar.MosAkislariKaydet(Dizin);
            ADD_FAILURE() << "the save did not fail";
        } catch (const THata& e) {
            // The error must say that the old set was kept and must name the file that could not
            // be written.
            EXPECT_TRUE(e.Mesaj().contains(QStringLiteral("kept"))) << e.Mesaj().toStdString();
            EXPECT_TRUE(e.Mesaj().contains(QStringLiteral("%1.xml").arg(GetParam().buyuyen)))
                << e.Mesaj().toStdString();
        }
    }
    EXPECT_EQ(Icerik(Dizin), once) << Dokum(Icerik(Dizin)).toStdString();
    // Nothing is left beside MosState in its parent folder after the failed save.
    EXPECT_EQ(
        QDir(Ortam.Yol(QStringLiteral("Editor"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{QStringLiteral("MosState")});

    // With room again the new set goes in whole.
    Akislar.MosAkislariKaydet(Dizin);
    const QMap<QString, QByteArray> sonra = Icerik(Dizin);
    EXPECT_EQ(sonra.size(), 4) << Dokum(sonra).toStdString();
    EXPECT_EQ(sonra.value(QStringLiteral("notes.txt")), QByteArray("operator notes"));
    // The retry writes the large rundown whole.
    EXPECT_TRUE(sonra.value(QStringLiteral("%1.xml").arg(GetParam().buyuyen)).contains(QByteArray(40000, 'w')));
}
// Rundown 0 hits the limit at the first file of the set, and rundown 2 at the last.
const TDoluDisk kDoluDiskler[] = {{"IlkDosyada", 0}, {"SonDosyada", 2}};
INSTANTIATE_TEST_SUITE_P(, AkisDoluDiskTest, ::testing::ValuesIn(kDoluDiskler),
                         [](const auto& i) { return std::string(i.param.ad); });

// A save killed at any moment leaves one whole set: the one before or the new one, never a mix or a part.
TEST_F(AkisKumeTest, OldurulenKayitBirButunKumeBirakir)
{
    // Thirty rundowns of four stories with about 2000 characters each, so a save lasts long enough
    // to be caught in the middle.
    constexpr int kAkis = 30;
    const auto doldur = [this](const QString& govde) {
        for (int i = 0; i < kAkis; ++i)
            AkisEkle(Akislar, QStringLiteral("R%1").arg(i), 4, govde + QString(2000, u'.'));
    };
    doldur(QStringLiteral("set A"));
    Akislar.MosAkislariKaydet(Dizin);
    const QString yeni = Dizin + QStringLiteral(".new");
    const QString hazir = Dizin + QStringLiteral(".ready");
    for (int tur = 0; tur < 4; ++tur) {
        // The child process has its own copy of the collection and the fixture, and saves into the
        // same folder.
        const pid_t cocuk = ::fork();
        ASSERT_GE(cocuk, 0);
        // The child never goes back to the test framework. A save error ends it with _exit(2),
        // which the WIFSIGNALED check below would report.
        if (cocuk == 0) {
            // Saves the two sets in turn until it is killed.
            for (int n = 0;; ++n) {
                // The first pass writes set B, then the sets alternate, so every save changes
                // every body.
                doldur(n % 2 ? QStringLiteral("set A") : QStringLiteral("set B"));
                try {
                    Akislar.MosAkislariKaydet(Dizin);
                } catch (...) {
                    ::_exit(2);
                }
            }
        }
        // Killed while a new set is being written beside the old one, or while the whole one is being moved in.
        const QString an = tur % 2 ? hazir : yeni;
        // The child is killed and reaped before any assertion, so a failed wait cannot leave it
        // running.
        const bool yaziyor = DonguyleBekle([&] { return QFileInfo::exists(an); }, 60000);
        ::kill(cocuk, SIGKILL);
        int durum = 0;
        ::waitpid(cocuk, &durum, 0);
        ASSERT_TRUE(yaziyor);
        ASSERT_TRUE(WIFSIGNALED(durum)) << "the saving child ended by itself: " << durum;

        QListWidget liste;
        TMosAkislar geri(liste, nullptr);
        geri.MosAkislariYukle(Dizin);
        ASSERT_EQ(geri.Adet(), kAkis) << Dokum(Icerik(Dizin)).toStdString();
        // The first five characters of the first body tell which set is on disk. value(0) gives a
        // null pointer when there are no stories.
        const QString ilk = geri.Akis(0)->Haberler.value(0) ? geri.Akis(0)->Haberler[0]->Metin.left(5) : QString();
        EXPECT_TRUE(ilk == QStringLiteral("set A") || ilk == QStringLiteral("set B")) << ilk.toStdString();
        for (int i = 0; i < kAkis; ++i) {
            ASSERT_EQ(geri.Akis(i)->AkisKod, QStringLiteral("R%1").arg(i));
            ASSERT_EQ(geri.Akis(i)->Haberler.size(), 4);
            for (const PAkisHaber h : geri.Akis(i)->Haberler)
                ASSERT_TRUE(h->Metin.startsWith(ilk)) << i;
        }
    }
    // The next save clears what the killed one left.
    Akislar.MosAkislariKaydet(Dizin);
    EXPECT_FALSE(QFileInfo::exists(yeni));
    EXPECT_FALSE(QFileInfo::exists(hazir));
    // Only the thirty state files remain, with no side folders.
    EXPECT_EQ(Icerik(Dizin).size(), kAkis);
}

// A state file cut short or not XML at all is still read; what it holds comes back and stays at the next save.
struct TBozukDosya {
    const char* ad;
    // The cut is made at lastIndexOf. "body 2" falls inside the third story's text, so two stories
    // remain whole.
    const char* kesim; // the file is cut just before the last occurrence of this text; empty: not cut
    // When this is set, it replaces the file's bytes entirely.
    const char* metin; // the file's text when it is not a cut state file
    // How many stories, with ids S0 and up, are expected back.
    int hikaye;
};
class AkisBozukDosyaTest : public AkisKumeTest, public ::testing::WithParamInterface<TBozukDosya> {};
TEST_P(AkisBozukDosyaTest, OkunurVeSilinmez)
{
    TAkis a;
    a.AkisBaslik = QStringLiteral("Evening");
    a.AkisKod = QStringLiteral("RO1");
    for (int i = 0; i < 3; ++i)
        a.HaberEkle(QStringLiteral("S%1").arg(i), QStringLiteral("T%1").arg(i))->Metin =
            QStringLiteral("<p>body %1</p>").arg(i);
    // The bytes the rundown would write to its state file.
    QByteArray veri = a.DosyaVeri();
    if (*GetParam().kesim)
        veri.truncate(veri.lastIndexOf(GetParam().kesim));
    if (*GetParam().metin)
        veri = GetParam().metin;
    DosyaYaz(Yol(QStringLiteral("0.xml")), veri);
    Akislar.MosAkislariYukle(Dizin);
    ASSERT_EQ(Akislar.Adet(), 1);
    TAkis* b = Akislar.Akis(0);
    // The replacement text has an unescaped & and an unclosed Slug, so title and code are checked
    // only for the cut files.
    if (!*GetParam().metin) {
        EXPECT_EQ(b->AkisBaslik, QStringLiteral("Evening"));
        EXPECT_EQ(b->AkisKod, QStringLiteral("RO1"));
    }
    ASSERT_EQ(b->Haberler.size(), GetParam().hikaye);
    for (int i = 0; i < GetParam().hikaye; ++i) {
        EXPECT_EQ(b->Haberler[i]->Kod, QStringLiteral("S%1").arg(i));
        EXPECT_EQ(b->Haberler[i]->Metin, QStringLiteral("<p>body %1</p>").arg(i));
    }
    EXPECT_TRUE(Gunluk.join(QLatin1Char('\n')).contains(QStringLiteral("not well-formed")))
        << Gunluk.join(QLatin1Char('\n')).toStdString();
    // Saving and loading again gives the same story count: what was recovered from the damaged
    // file is written out again.
    Akislar.MosAkislariKaydet(Dizin);
    QListWidget liste;
    TMosAkislar geri(liste, nullptr);
    geri.MosAkislariYukle(Dizin);
    ASSERT_EQ(geri.Adet(), 1);
    EXPECT_EQ(geri.Akis(0)->Haberler.size(), GetParam().hikaye);
}
const TBozukDosya kBozukDosyalar[] = {
    {"UcuncuHikayedeKesik", "body 2", "", 2},
    {"HikayeArasindaKesik", " <Story>", "", 2},
    {"ListeBasindaKesik", "<StoryList>", "", 0},
    {"XmlDegil", "",
     "<Rundown><Slug>Broken & bad<Slug><StoryList><Story><ID>S0</ID><Text>&lt;p&gt;body 0&lt;/p&gt;"
     "</Text></Story>",
     1},
};
INSTANTIATE_TEST_SUITE_P(, AkisBozukDosyaTest, ::testing::ValuesIn(kBozukDosyalar),
                         [](const auto& i) { return std::string(i.param.ad); });

// A state file that cannot be read at all (a link to a device, a FIFO, a folder, one too large) holds no start
// and is never deleted: it is renamed aside with a log line, and the next save keeps it.
struct TOkunamayan {
    const char* ad;
    // Turns the path into something that cannot be read as a state file.
    std::function<void(const QString& yol)> olustur;
};
class AkisOkunamayanTest : public AkisKumeTest, public ::testing::WithParamInterface<TOkunamayan> {};
TEST_P(AkisOkunamayanTest, KenaraAlinir)
{
    // A good file beside the bad one must still load, giving exactly one rundown.
    DosyaYaz(Yol(QStringLiteral("0.xml")), "\xEF\xBB\xBF<Rundown><Slug>Good</Slug><StoryList></StoryList></Rundown>");
    GetParam().olustur(Yol(QStringLiteral("1.xml")));
    Akislar.MosAkislariYukle(Dizin);
    ASSERT_EQ(Akislar.Adet(), 1);
    EXPECT_EQ(Liste.item(0)->text(), QStringLiteral("Good"));
    const QString gunluk = Gunluk.join(QLatin1Char('\n'));
    EXPECT_TRUE(gunluk.contains(QStringLiteral("1.xml cannot be read"))) << gunluk.toStdString();
    EXPECT_TRUE(gunluk.contains(QStringLiteral("kept as 1.xml.unreadable"))) << gunluk.toStdString();
    // Var uses lstat, so a link renamed aside is seen itself and not through its target.
    EXPECT_FALSE(Var(Yol(QStringLiteral("1.xml"))));
    EXPECT_TRUE(Var(Yol(QStringLiteral("1.xml.unreadable"))));
    Akislar.MosAkislariKaydet(Dizin);
    EXPECT_TRUE(Var(Yol(QStringLiteral("1.xml.unreadable"))));
    // After the save, only 0.xml and the renamed 1.xml.unreadable are in the folder.
    EXPECT_EQ(Icerik(Dizin).size(), 2) << Dokum(Icerik(Dizin)).toStdString();
}
const TOkunamayan kOkunamayanlar[] = {
    {"AygitaBag", [](const QString& y) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), y)); }},
    {"Fifo", [](const QString& y) { ASSERT_EQ(::mkfifo(QFile::encodeName(y).constData(), 0600), 0); }},
    {"Klasor", [](const QString& y) { ASSERT_TRUE(QDir().mkpath(y)); }},
    {"CokBuyuk",
     [](const QString& y) {
         // One byte over the state file limit.
         QFile f(y);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         ASSERT_TRUE(f.resize(kDurumDosyaSiniriBayt + 1)); // sparse: no disk taken
     }},
};
INSTANTIATE_TEST_SUITE_P(, AkisOkunamayanTest, ::testing::ValuesIn(kOkunamayanlar),
                         [](const auto& i) { return std::string(i.param.ad); });
