/*
 * Holds a rundown as a list of story objects and keeps it in step with a file and an HTML view.
 * TAkis owns each story through a raw pointer in Haberler: each method here that removes a story
 * deletes it, and methods that take stories in release them from their unique pointers into the
 * list. DosyaMetin and DosyaVeri write the rundown as XML-like text behind a UTF-8 byte order
 * mark, and DosyaYukle reads it back through DurumDosyasiOku and MetinYukle. AkisBaslikKimlikleri
 * and AkisHtml turn the stories into headed HTML with a distinct id for each story.
 */
#include "Akis.h"

#include <shared/core/Hata.h>
#include <shared/log/ProYardimci.h>
#include <shared/text/GenelYardimci.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <cstring>
#include <deque>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<TAkisHaber> TAkisHaber::Yeni(const QString& kod, const QString& baslik)
{
    auto haber = std::make_unique<TAkisHaber>();
    haber->Kod = kod;
    haber->Baslik = baslik;
    return haber;
}

TAkis::~TAkis()
{
    HaberleriSil();
}

void TAkis::HaberleriSil()
{
    for (PAkisHaber haber : Haberler)
        delete haber;
    Haberler.clear();
}

// A linear search that returns the first story with the id, or -1 when no story has it.
int TAkis::HaberBul(const QString& kod) const
{
    for (int i = 0; i < Haberler.size(); ++i) {
        if (Haberler[i]->Kod == kod)
            return i;
    }
    return -1;
}

PAkisHaber TAkis::HaberEkle(const QString& kod, const QString& baslik)
{
    // The list takes ownership. The returned pointer stays valid only until the story is deleted
    // by a removal, a clear or a sync.
    PAkisHaber haber = TAkisHaber::Yeni(kod, baslik).release();
    Haberler.append(haber);
    return haber;
}

void TAkis::HaberEkle(std::unique_ptr<TAkisHaber> haber, int sira)
{
    // Any index outside 0 to size, including negative ones, appends the story at the end.
    if (sira < 0 || sira > Haberler.size())
        sira = int(Haberler.size());
    Haberler.insert(sira, haber.release());
}

bool TAkis::HaberSil(int sira)
{
    if (sira < 0 || sira >= Haberler.size())
        return false;
    delete Haberler.takeAt(sira);
    return true;
}

// Example with A B C D. Moving index 0 to target C takes A out, leaving B C D, then inserts at 2 -
// 1 = 1, giving B A C D. Moving D to target B inserts at 1, giving A D B C. An unknown target
// counts as the end.
void TAkis::HaberTasi(int sira, const QString& hedef)
{
    if (sira < 0 || sira >= Haberler.size())
        return;
    int n = HaberBul(hedef);
    if (n < 0)
        n = int(Haberler.size());
    // A story moved to just before itself stays where it is.
    if (n == sira)
        return;
    PAkisHaber haber = Haberler.takeAt(sira);
    // Taken out from above the target, the target's index drops by one: it lands just before it.
    Haberler.insert(n < sira ? n : n - 1, haber);
}

void TAkis::HaberlerEkle(std::vector<std::unique_ptr<TAkisHaber>> haberler, int sira)
{
    if (sira < 0 || sira > Haberler.size())
        sira = int(Haberler.size());
    // The new list is built in one pass, and the new stories keep their given order at sira.
    QList<PAkisHaber> yeni;
    yeni.reserve(Haberler.size() + qsizetype(haberler.size()));
    yeni.append(Haberler.mid(0, sira));
    for (auto& h : haberler)
        yeni.append(h.release());
    yeni.append(Haberler.mid(sira));
    Haberler = std::move(yeni);
}

bool TAkis::KodluHaberleriSil(const QStringList& kodlar)
{
    // Each id takes the first story with it that an earlier one did not: the same stories as one by one.
    QHash<QString, int> kalan;
    // Counts how many stories each id may remove: an id listed twice removes the first two stories
    // with that id.
    for (const QString& k : kodlar)
        ++kalan[k];
    QList<PAkisHaber> kalanlar;
    kalanlar.reserve(Haberler.size());
    bool silindi = false;
    for (PAkisHaber h : std::as_const(Haberler)) {
        const auto k = kalan.find(h->Kod);
        if (k == kalan.end() || k.value() == 0) {
            kalanlar.append(h);
            continue;
        }
        --k.value();
        delete h;
        silindi = true;
    }
    Haberler = std::move(kalanlar);
    return silindi;
}

void TAkis::KodluHaberleriTasi(const QStringList& kodlar, const QString& hedef)
{
    // One by one, the target never moves and stays the first with its id; the moved stories gather just before it
    // (at the end without one) in the order they were last moved. The first story with an id is then the first of
    // those still in place before the target, else the first of that id in the gathered block, else the first
    // still in place after the target.
    const int n = int(Haberler.size());
    const int t = HaberBul(hedef);
    // For each id, Once holds the indices before the target (or all of them when there is no
    // target), Sonra holds those after it, and Blok holds those already moved, oldest move first.
    struct TKuyruk {
        std::deque<int> Once, Blok, Sonra;
    };
    QHash<QString, TKuyruk> kuyruklar;
    for (const QString& k : kodlar)
        kuyruklar.insert(k, {});
    for (int i = 0; i < n; ++i) {
        const auto k = kuyruklar.find(Haberler[i]->Kod);
        if (k != kuyruklar.end())
            (t < 0 || i < t ? k->Once : k->Sonra).push_back(i);
    }
    std::vector<int> sonTasima(n, -1);
    std::vector<int> tasimalar;
    for (const QString& k : kodlar) {
        if (t >= 0 && k == hedef)
            continue; // the target itself stays
        TKuyruk& q = kuyruklar[k];
        // Taking from Blok moves its oldest entry to its back, so a story moved a second time goes
        // to the end of the gathered block.
        std::deque<int>& kaynak = !q.Once.empty() ? q.Once : !q.Blok.empty() ? q.Blok : q.Sonra;
        if (kaynak.empty())
            continue;
        const int s = kaynak.front();
        kaynak.pop_front();
        q.Blok.push_back(s);
        // sonTasima keeps only each story's latest move, so the block built below holds each story
        // once, at its last place.
        sonTasima[s] = int(tasimalar.size());
        tasimalar.push_back(s);
    }
    if (tasimalar.empty())
        return;
    QList<PAkisHaber> blok;
    for (int z = 0; z < int(tasimalar.size()); ++z) {
        if (sonTasima[tasimalar[z]] == z)
            blok.append(Haberler[tasimalar[z]]);
    }
    QList<PAkisHaber> yeni;
    yeni.reserve(n);
    // Example: with A B T C, ids [C, A] and target T, index 3 moves, then index 0. The block is C
    // A and the result is B C A T.
    for (int i = 0; i < n; ++i) {
        if (i == t)
            yeni.append(blok);
        if (sonTasima[i] < 0)
            yeni.append(Haberler[i]);
    }
    // Without a target, the block goes to the end.
    if (t < 0)
        yeni.append(blok);
    Haberler = std::move(yeni);
}

void TAkis::HaberGuncelle(int sira, const QString& kod, const QString& baslik)
{
    if (sira < 0 || sira >= Haberler.size())
        return;
    Haberler[sira]->Kod = kod;
    Haberler[sira]->Baslik = baslik;
}

// Only the first story with the id changes, and nothing happens when no story has it.
void TAkis::HaberGuncelle(const QString& kodAra, const QString& baslik)
{
    const int sira = HaberBul(kodAra);
    if (sira >= 0)
        Haberler[sira]->Baslik = baslik;
}

void TAkis::AkistanBasliklariSenkronla(TAkis& kaynak)
{
    AkisKod = kaynak.AkisKod;
    AkisBaslik = kaynak.AkisBaslik;
    Tur = kaynak.Tur;
    Kaynak = kaynak.Kaynak;
    Hedef = kaynak.Hedef;
    // The map is filled from the back so that, for a repeated id, the first story overwrites the
    // later ones.
    QHash<QString, PAkisHaber> eskiler; // the first story with each id
    for (qsizetype i = Haberler.size() - 1; i >= 0; --i)
        eskiler.insert(Haberler[i]->Kod, Haberler[i]);
    for (PAkisHaber yeni : std::as_const(kaynak.Haberler)) {
        if (const PAkisHaber eski = eskiler.value(yeni->Kod)) {
            yeni->Metin = eski->Metin;
            yeni->MetinAlindi = eski->MetinAlindi;
        }
    }
    // Own stories are deleted and the source's pointers are taken over. Clearing the source's list
    // keeps both objects from deleting the same stories.
    HaberleriSil();
    Haberler = kaynak.Haberler;
    kaynak.Haberler.clear();
}

namespace {

// Escaped as the file stores text; code points that no XML document may hold are left out, so the file stays one
// that the next start reads.
QString Kodla(const QString& metin)
{
    // A high surrogate followed by its low partner is kept as a pair. Dropped are lone surrogates,
    // control characters other than tab, line feed and carriage return, and U+FFFE and U+FFFF.
    QString temiz;
    temiz.reserve(metin.size());
    for (qsizetype i = 0; i < metin.size(); ++i) {
        const QChar c = metin.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < metin.size() && metin.at(i + 1).isLowSurrogate()) {
            temiz += c;
            temiz += metin.at(++i);
            continue;
        }
        const bool gecerli =
            (u >= 0x20 || u == 0x09 || u == 0x0A || u == 0x0D) && !c.isSurrogate() && u != 0xFFFE && u != 0xFFFF;
        if (gecerli)
            temiz += c;
    }
    return HtmlKarakterKodla(temiz);
}

} // namespace

// Lines end in CR LF, and each story block is followed by an empty line. The StoryList opening tag
// shares its line with the first story.
QString TAkis::DosyaMetin() const
{
    static const QString kSatir = QStringLiteral("\r\n");
    QString m;
    m += QStringLiteral("<?xml version=\"1.0\"?>") + kSatir;
    m += QStringLiteral("<Rundown>") + kSatir;
    m += QStringLiteral("  <Slug>") + Kodla(AkisBaslik) + QStringLiteral("</Slug>") + kSatir;
    m += QStringLiteral("  <RoID>") + Kodla(AkisKod) + QStringLiteral("</RoID>") + kSatir;
    m += QStringLiteral("  <NCS>") + Kodla(Kaynak) + QStringLiteral("</NCS>") + kSatir;
    m += QStringLiteral("  <MOS>") + Kodla(Hedef) + QStringLiteral("</MOS>") + kSatir;
    m += QStringLiteral("<StoryList>");
    for (const PAkisHaber h : Haberler) {
        m += QStringLiteral(" <Story>") + kSatir;
        m += QStringLiteral("  <Title>") + Kodla(h->Baslik) + QStringLiteral("</Title>") + kSatir;
        m += QStringLiteral("  <ID>") + Kodla(h->Kod) + QStringLiteral("</ID>") + kSatir;
        m += QStringLiteral("  <Page>") + Kodla(h->Sayfa) + QStringLiteral("</Page>") + kSatir;
        m += QStringLiteral("  <Text>") + Kodla(h->Metin) + QStringLiteral("</Text>") + kSatir;
        m += QStringLiteral(" </Story>") + kSatir;
        m += kSatir;
    }
    m += QStringLiteral("</StoryList>") + kSatir;
    m += QStringLiteral("</Rundown>") + kSatir;
    return m;
}

QByteArray TAkis::DosyaVeri() const
{
    // This UTF-8 byte order mark is stripped again by DosyaYukle.
    return QByteArrayLiteral("\xEF\xBB\xBF") + DosyaMetin().toUtf8();
}

void TAkis::DosyaKaydet(const QString& dosya) const
{
    TProYardimci::DosyaTamYaz(dosya, DosyaVeri());
}

bool DurumDosyasiOku(const QString& yol, QByteArray& veri, QString& hata)
{
    veri.clear();
    // O_NONBLOCK keeps the open from waiting when the path names a FIFO. fstat then turns away
    // anything but a regular file before any byte is read.
    const int fd = ::open(QFile::encodeName(yol).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        hata = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat bilgi {};
    if (::fstat(fd, &bilgi) != 0 || !S_ISREG(bilgi.st_mode)) {
        ::close(fd);
        hata = QStringLiteral("not a regular file");
        return false;
    }
    // The size from fstat is checked first, and the read below asks for one byte past the limit,
    // so a file that grew in between is still caught.
    if (bilgi.st_size > kDurumDosyaSiniriBayt) {
        ::close(fd);
        hata = QStringLiteral("larger than %1 bytes").arg(kDurumDosyaSiniriBayt);
        return false;
    }
    QFile dosya;
    // After a successful open, QFile owns the descriptor and closes it; only a failed open leaves
    // it to be closed here.
    if (!dosya.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        hata = dosya.errorString();
        return false;
    }
    veri = dosya.read(kDurumDosyaSiniriBayt + 1);
    if (veri.size() > kDurumDosyaSiniriBayt) {
        veri.clear();
        hata = QStringLiteral("larger than %1 bytes").arg(kDurumDosyaSiniriBayt);
        return false;
    }
    if (dosya.error() != QFileDevice::NoError) {
        veri.clear();
        hata = dosya.errorString();
        return false;
    }
    return true;
}

namespace {

QString Deger(const QString& metin, const char* ad)
{
    return HtmlKarakterCoz(EtiketIcMetin(metin, QLatin1String(ad)));
}

} // namespace

void TAkis::DosyaYukle(const QString& dosya)
{
    QByteArray veri;
    QString hata;
    if (!DurumDosyasiOku(dosya, veri, hata))
        throw THata(QStringLiteral("Cannot read %1: %2").arg(dosya, hata));
    if (veri.startsWith("\xEF\xBB\xBF"))
        veri.remove(0, 3);
    MetinYukle(QString::fromUtf8(veri), dosya);
}

void TAkis::MetinYukle(const QString& metin, const QString& dosya)
{
    const QFileInfo bilgi(dosya);
    // An empty text only names the rundown after the file, without its extension; ids, sources and
    // stories stay as they were.
    if (metin.isEmpty()) {
        AkisBaslik = DosyaAdUzantisiz(bilgi.fileName());
        return;
    }
    AkisBaslik = Deger(metin, "Slug");
    // A missing or empty Slug falls back to the file name with its extension.
    if (AkisBaslik.isEmpty())
        AkisBaslik = bilgi.fileName();
    AkisKod = Deger(metin, "RoID");
    Kaynak = Deger(metin, "NCS");
    Hedef = Deger(metin, "MOS");
    // A file cut short (a full disk, a crash of an older version) still gives the stories before the cut.
    QString liste;
    static const QString kListeA = QStringLiteral("<StoryList>");
    if (const qsizetype a = metin.indexOf(kListeA); a >= 0) {
        const qsizetype b = metin.indexOf(QLatin1String("</StoryList>"), a + kListeA.size());
        // When there is no closing tag, mid takes the rest of the text.
        liste = metin.mid(a + kListeA.size(), b < 0 ? -1 : b - a - kListeA.size());
    }
    // Each story is added through HaberEkle; the list is not cleared first.
    for (const QString& p : EtiketParcalari(liste, QStringLiteral("Story"), true)) {
        auto haber = TAkisHaber::Yeni(Deger(p, "ID"), Deger(p, "Title"));
        haber->Sayfa = Deger(p, "Page");
        haber->Metin = Deger(p, "Text");
        HaberEkle(std::move(haber));
    }
}

namespace {

QString OzellikKodla(const QString& metin)
{
    // Double quotes are also escaped, because the value goes inside a double-quoted attribute.
    return HtmlKarakterKodla(metin).replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

} // namespace

QStringList AkisBaslikKimlikleri(const TAkis& akis)
{
    QStringList sonuc;
    // Own ids first: one that at least one other story shares (whatever the case) is not used by either.
    QHash<QString, int> adet;
    for (const PAkisHaber h : akis.Haberler)
        ++adet[AsciiKucuk(Kirp(h->Kod))];
    std::set<QString> kullanilan;
    QList<bool> kendi;
    for (const PAkisHaber h : akis.Haberler) {
        const QString k = Kirp(h->Kod);
        // Example: ids "abcd" and "ABCD" both count 2, so neither is kept. A trimmed id shorter
        // than four characters is never kept.
        const bool gecerli = k.size() >= 4 && adet.value(AsciiKucuk(k)) == 1;
        kendi.append(gecerli);
        sonuc.append(gecerli ? k : QString());
        if (gecerli)
            kullanilan.insert(AsciiKucuk(k));
    }
    for (int i = 0; i < akis.Haberler.size(); ++i) {
        if (kendi[i])
            continue;
        // The digest depends only on the rundown id and the story id. Stories sharing an id
        // therefore start from the same digest, and a later one moves on to the next free slice.
        const QByteArray ozet =
            QCryptographicHash::hash((akis.AkisKod + QLatin1Char('/') + akis.Haberler[i]->Kod).toUtf8(),
                                     QCryptographicHash::Sha1)
                .toHex();
        QString aday;
        // SHA-1 in hex is 40 characters, so slices start at 0, 11 and 22. From 33 on, the first
        // seven characters get the start appended as four digits (0033, then 0044, and so on)
        // until a candidate is free.
        for (int bas = 0;; bas += 11) {
            if (bas + 11 <= ozet.size())
                aday = QLatin1Char('n') + QString::fromLatin1(ozet.mid(bas, 11));
            else // the digest is spent: number the last candidate
                aday = QLatin1Char('n') + QString::fromLatin1(ozet.left(7)) +
                       QStringLiteral("%1").arg(bas, 4, 10, QLatin1Char('0'));
            if (!kullanilan.count(AsciiKucuk(aday)))
                break;
        }
        kullanilan.insert(AsciiKucuk(aday));
        sonuc[i] = aday;
    }
    return sonuc;
}

QString AkisHtml(const TAkis& akis, bool sayfaGoster)
{
    const QStringList idler = AkisBaslikKimlikleri(akis);
    QString h;
    for (int i = 0; i < akis.Haberler.size(); ++i) {
        const PAkisHaber s = akis.Haberler[i];
        // idler lines up with Haberler index by index.
        h += QStringLiteral("<h1 id=\"") + OzellikKodla(idler[i]) + QLatin1Char('"');
        if (!s->Sayfa.isEmpty())
            h += QStringLiteral(" name=\"") + OzellikKodla(s->Sayfa) + QLatin1Char('"');
        h += QLatin1Char('>');
        if (sayfaGoster && !s->Sayfa.isEmpty())
            h += QStringLiteral("<pagenum>[") + HtmlKarakterKodla(s->Sayfa) + QStringLiteral("]</pagenum>");
        h += HtmlKarakterKodla(s->Baslik) + QStringLiteral("</h1>\r\n");
        // The story text is placed as stored, without the escaping applied to the title and page.
        h += QStringLiteral("<p>") + s->Metin + QStringLiteral("</p>\r\n");
    }
    return h;
}
