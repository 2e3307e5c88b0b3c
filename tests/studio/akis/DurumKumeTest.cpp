#include <shared/core/Hata.h>
#include <studio/akis/Akis.h>
#include <studio/akis/DurumKume.h>
#include <tests/support/Bekle.h>
#include <tests/support/DosyaBoyutSiniri.h>
#include <tests/support/GeciciOrtam.h>

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList Kodlar(const TAkis& a)
{
    QStringList k;
    for (const PAkisHaber h : a.Haberler)
        k.append(h->Kod);
    return k;
}

bool Var(const QString& yol)
{
    struct stat bilgi {};
    return ::lstat(QFile::encodeName(yol).constData(), &bilgi) == 0;
}

// Rundowns in list order, saved and loaded through the state folder as the studio does.
struct TKume {
    std::vector<std::unique_ptr<TAkis>> Akislar;
    TDurumKume Kume;

    int Adet() const { return int(Akislar.size()); }
    TAkis* Akis(int sira) const { return Akislar.at(size_t(sira)).get(); }
    // The rundown of that id, a new one at the end when there is none.
    TAkis& Kodlu(const QString& ro)
    {
        for (const auto& a : Akislar) {
            if (a->AkisKod == ro)
                return *a;
        }
        Akislar.push_back(std::make_unique<TAkis>());
        Akislar.back()->AkisKod = ro;
        Akislar.back()->Tur = TAkisTur::atMos;
        return *Akislar.back();
    }
    void Kaydet(const QString& dizin)
    {
        std::vector<const TAkis*> sira;
        for (const auto& a : Akislar)
            sira.push_back(a.get());
        Kume.KaydetBekle(dizin, sira);
    }
    void Yukle(const QString& dizin) { Akislar = Kume.Yukle(dizin); }
};

class DurumKumeTest : public GeciciOrtamTest {};

} // namespace

TEST_F(DurumKumeTest, OnIkiAkisSirasiylaKaydedilipGeriGelir)
{
    TKume akislar;
    const QString dizin = Ortam.Yol(QStringLiteral("state/"));
    DosyaYaz(dizin + QStringLiteral("foreign.xml"), "<Rundown/>");
    DosyaYaz(dizin + QStringLiteral("keep.txt"), "x");
    QStringList basliklar;
    for (int i = 0; i < 12; ++i) {
        TAkis& a = akislar.Kodlu(QStringLiteral("R%1").arg(i));
        a.AkisBaslik = QStringLiteral("Rundown %1").arg(i);
        a.HaberEkle(QStringLiteral("S%1").arg(i), QString());
        basliklar.append(a.AkisBaslik);
    }
    akislar.Kaydet(dizin);
    QStringList adlar = QDir(dizin).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(adlar.size(), 13); // 0..11 and the text file; the foreign state file is gone
    EXPECT_TRUE(adlar.contains(QStringLiteral("keep.txt")));
    EXPECT_FALSE(adlar.contains(QStringLiteral("foreign.xml")));

    TKume geri;
    geri.Yukle(dizin);
    ASSERT_EQ(geri.Adet(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(geri.Akis(i)->AkisBaslik, basliklar[i]);
        EXPECT_EQ(geri.Akis(i)->AkisKod, QStringLiteral("R%1").arg(i));
        EXPECT_EQ(Kodlar(*geri.Akis(i)), QStringList{QStringLiteral("S%1").arg(i)});
    }
}

namespace {

// Every entry of a folder with its bytes (links and folders by their kind), to see that a set stayed as it was.
QMap<QString, QByteArray> Icerik(const QString& dizin)
{
    QMap<QString, QByteArray> sonuc;
    for (const QFileInfo& b :
         QDir(dizin).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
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

QString Dokum(const QMap<QString, QByteArray>& icerik)
{
    QString s;
    for (auto i = icerik.begin(); i != icerik.end(); ++i)
        s += i.key() + QStringLiteral(" (%1 bytes)\n").arg(i.value().size());
    return s;
}

// A rundown with a body for each story, the one of that id made again.
void AkisEkle(TKume& akislar, const QString& ro, int hikaye, const QString& govde)
{
    TAkis& a = akislar.Kodlu(ro);
    a.AkisBaslik = QStringLiteral("Rundown ") + ro;
    a.HaberleriSil();
    for (int i = 0; i < hikaye; ++i)
        a.HaberEkle(QStringLiteral("%1-S%2").arg(ro).arg(i), QStringLiteral("Story %1").arg(i))->Metin = govde;
}

class AkisKumeTest : public DurumKumeTest {
protected:
    void SetUp() override
    {
        Dizin = Ortam.Yol(QStringLiteral("Editor/MosState"));
        Akislar.Kume.Gunluk = [this](const QString& s) { Gunluk.append(s); };
    }
    QString Yol(const QString& ad) const { return Dizin + QLatin1Char('/') + ad; }

    QString Dizin;
    TKume Akislar;
    QStringList Gunluk;
};

} // namespace

// A file the disk could not take whole, at the first file of the new set or at its last: the save says so and
// the folder still holds the set saved before, byte for byte, with nothing beside it.
struct TDoluDisk {
    const char* ad;
    int buyuyen; // the rundown whose bodies grow past the limit
};
class AkisDoluDiskTest : public AkisKumeTest, public ::testing::WithParamInterface<TDoluDisk> {};
TEST_P(AkisDoluDiskTest, OncekiKumeKalir)
{
    for (int i = 0; i < 3; ++i)
        AkisEkle(Akislar, QStringLiteral("R%1").arg(i), 3, QStringLiteral("<p>first %1</p>").arg(i));
    DosyaYaz(Yol(QStringLiteral("notes.txt")), "operator notes");
    Akislar.Kaydet(Dizin);
    const QMap<QString, QByteArray> once = Icerik(Dizin);
    ASSERT_EQ(once.size(), 4) << Dokum(once).toStdString();

    for (int i = 0; i < 3; ++i)
        AkisEkle(Akislar, QStringLiteral("R%1").arg(i), 3, QStringLiteral("<p>second %1</p>").arg(i));
    AkisEkle(Akislar, QStringLiteral("R%1").arg(GetParam().buyuyen), 3, QString(40000, u'w'));
    {
        const TDosyaBoyutSiniri sinir(64 * 1024);
        try {
            Akislar.Kaydet(Dizin);
            ADD_FAILURE() << "the save did not fail";
        } catch (const THata& e) {
            EXPECT_TRUE(e.Mesaj().contains(QStringLiteral("kept"))) << e.Mesaj().toStdString();
            EXPECT_TRUE(e.Mesaj().contains(QStringLiteral("%1.xml").arg(GetParam().buyuyen)))
                << e.Mesaj().toStdString();
        }
    }
    EXPECT_EQ(Icerik(Dizin), once) << Dokum(Icerik(Dizin)).toStdString();
    EXPECT_EQ(
        QDir(Ortam.Yol(QStringLiteral("Editor"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{QStringLiteral("MosState")});

    // With room again the new set goes in whole.
    Akislar.Kaydet(Dizin);
    const QMap<QString, QByteArray> sonra = Icerik(Dizin);
    EXPECT_EQ(sonra.size(), 4) << Dokum(sonra).toStdString();
    EXPECT_EQ(sonra.value(QStringLiteral("notes.txt")), QByteArray("operator notes"));
    EXPECT_TRUE(sonra.value(QStringLiteral("%1.xml").arg(GetParam().buyuyen)).contains(QByteArray(40000, 'w')));
}
const TDoluDisk kDoluDiskler[] = {{"IlkDosyada", 0}, {"SonDosyada", 2}};
INSTANTIATE_TEST_SUITE_P(, AkisDoluDiskTest, ::testing::ValuesIn(kDoluDiskler),
                         [](const auto& i) { return std::string(i.param.ad); });

// A save killed at any moment leaves one whole set: the one before or the new one, never a mix or a part.
TEST_F(AkisKumeTest, OldurulenKayitBirButunKumeBirakir)
{
    constexpr int kAkis = 30;
    const auto doldur = [this](const QString& govde) {
        for (int i = 0; i < kAkis; ++i)
            AkisEkle(Akislar, QStringLiteral("R%1").arg(i), 4, govde + QString(2000, u'.'));
    };
    doldur(QStringLiteral("set A"));
    Akislar.Kaydet(Dizin);
    const QString yeni = Dizin + QStringLiteral(".new");
    const QString hazir = Dizin + QStringLiteral(".ready");
    for (int tur = 0; tur < 4; ++tur) {
        const pid_t cocuk = ::fork();
        ASSERT_GE(cocuk, 0);
        if (cocuk == 0) {
            // Saves the two sets in turn until it is killed.
            for (int n = 0;; ++n) {
                doldur(n % 2 ? QStringLiteral("set A") : QStringLiteral("set B"));
                try {
                    Akislar.Kaydet(Dizin);
                } catch (...) {
                    ::_exit(2);
                }
            }
        }
        // Killed while a new set is being written beside the old one, or while the whole one is being moved in.
        const QString an = tur % 2 ? hazir : yeni;
        const bool yaziyor = DonguyleBekle([&] { return QFileInfo::exists(an); }, 60000);
        ::kill(cocuk, SIGKILL);
        int durum = 0;
        ::waitpid(cocuk, &durum, 0);
        ASSERT_TRUE(yaziyor);
        ASSERT_TRUE(WIFSIGNALED(durum)) << "the saving child ended by itself: " << durum;

        TKume geri;
        geri.Yukle(Dizin);
        ASSERT_EQ(geri.Adet(), kAkis) << Dokum(Icerik(Dizin)).toStdString();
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
    Akislar.Kaydet(Dizin);
    EXPECT_FALSE(QFileInfo::exists(yeni));
    EXPECT_FALSE(QFileInfo::exists(hazir));
    EXPECT_EQ(Icerik(Dizin).size(), kAkis);
}

// A state file cut short or not XML at all is still read; what it holds comes back and stays at the next save.
struct TBozukDosya {
    const char* ad;
    const char* kesim; // the file is cut just before the last occurrence of this text; empty: not cut
    const char* metin; // the file's text when it is not a cut state file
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
    QByteArray veri = a.DosyaVeri();
    if (*GetParam().kesim)
        veri.truncate(veri.lastIndexOf(GetParam().kesim));
    if (*GetParam().metin)
        veri = GetParam().metin;
    DosyaYaz(Yol(QStringLiteral("0.xml")), veri);
    Akislar.Yukle(Dizin);
    ASSERT_EQ(Akislar.Adet(), 1);
    TAkis* b = Akislar.Akis(0);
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
    Akislar.Kaydet(Dizin);
    TKume geri;
    geri.Yukle(Dizin);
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
    std::function<void(const QString& yol)> olustur;
};
class AkisOkunamayanTest : public AkisKumeTest, public ::testing::WithParamInterface<TOkunamayan> {};
TEST_P(AkisOkunamayanTest, KenaraAlinir)
{
    DosyaYaz(Yol(QStringLiteral("0.xml")), "\xEF\xBB\xBF<Rundown><Slug>Good</Slug><StoryList></StoryList></Rundown>");
    GetParam().olustur(Yol(QStringLiteral("1.xml")));
    Akislar.Yukle(Dizin);
    ASSERT_EQ(Akislar.Adet(), 1);
    EXPECT_EQ(Akislar.Akis(0)->AkisBaslik, QStringLiteral("Good"));
    const QString gunluk = Gunluk.join(QLatin1Char('\n'));
    EXPECT_TRUE(gunluk.contains(QStringLiteral("1.xml cannot be read"))) << gunluk.toStdString();
    EXPECT_TRUE(gunluk.contains(QStringLiteral("kept as 1.xml.unreadable"))) << gunluk.toStdString();
    EXPECT_FALSE(Var(Yol(QStringLiteral("1.xml"))));
    EXPECT_TRUE(Var(Yol(QStringLiteral("1.xml.unreadable"))));
    Akislar.Kaydet(Dizin);
    EXPECT_TRUE(Var(Yol(QStringLiteral("1.xml.unreadable"))));
    EXPECT_EQ(Icerik(Dizin).size(), 2) << Dokum(Icerik(Dizin)).toStdString();
}
const TOkunamayan kOkunamayanlar[] = {
    {"AygitaBag", [](const QString& y) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), y)); }},
    {"Fifo", [](const QString& y) { ASSERT_EQ(::mkfifo(QFile::encodeName(y).constData(), 0600), 0); }},
    {"Klasor", [](const QString& y) { ASSERT_TRUE(QDir().mkpath(y)); }},
    {"CokBuyuk",
     [](const QString& y) {
         QFile f(y);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         ASSERT_TRUE(f.resize(kDurumDosyaSiniriBayt + 1)); // sparse: no disk taken
     }},
};
INSTANTIATE_TEST_SUITE_P(, AkisOkunamayanTest, ::testing::ValuesIn(kOkunamayanlar),
                         [](const auto& i) { return std::string(i.param.ad); });
