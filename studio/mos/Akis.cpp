/*
 * Holds a rundown as a list of story pointers that it owns, and reads and writes it as a small XML
 * state file. TAkis deletes every TAkisHaber in Haberler through HaberleriSil, HaberSil and its
 * destructor; stories enter through HaberEkle, which takes over a unique_ptr or builds a new
 * story. DosyaMetin escapes each field with Kodla, and DosyaVeri puts a UTF-8 byte order mark in
 * front. DosyaYukle reads through DurumDosyasiOku, drops the mark, and MetinYukle pulls the fields
 * and stories back out by their tags.
 */
#include "Akis.h"

#include <shared/core/Hata.h>
#include <shared/log/ProYardimci.h>
#include <shared/text/GenelYardimci.h>
#include <studio/mos/MosXml.h>

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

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
    // Haberler holds raw pointers owned by this rundown, so each is deleted before the list is
    // emptied.
    for (PAkisHaber haber : Haberler)
        delete haber;
    Haberler.clear();
}

int TAkis::HaberBul(const QString& kod) const
{
    // Linear scan: when an id occurs twice, the first position always wins.
    for (int i = 0; i < Haberler.size(); ++i) {
        if (Haberler[i]->Kod == kod)
            return i;
    }
    return -1;
}

PAkisHaber TAkis::HaberEkle(const QString& kod, const QString& baslik)
{
    // release hands ownership to Haberler; from here on only HaberSil or HaberleriSil deletes the
    // story.
    PAkisHaber haber = TAkisHaber::Yeni(kod, baslik).release();
    Haberler.append(haber);
    return haber;
}

void TAkis::HaberEkle(std::unique_ptr<TAkisHaber> haber, int sira)
{
    // Any out-of-range position, including -1, appends. Example: with 3 stories, sira 7 inserts at
    // 3.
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

void TAkis::HaberTasi(int sira, const QString& hedef)
{
    if (sira < 0 || sira >= Haberler.size())
        return;
    // A target id that is not in the list moves the story to the end.
    int n = HaberBul(hedef);
    if (n < 0)
        n = int(Haberler.size());
    // The target is the story itself, so nothing moves. Example of a real move: A,B,C,D with A
    // moved before D. D's index drops from 3 to 2 once A is taken out, so A goes to 2, giving
    // B,C,A,D.
    if (n == sira)
        return;
    PAkisHaber haber = Haberler.takeAt(sira);
    // Taken out from above the target, the target's index drops by one: it lands just before it.
    Haberler.insert(n < sira ? n : n - 1, haber);
}

void TAkis::HaberGuncelle(int sira, const QString& kod, const QString& baslik)
{
    if (sira < 0 || sira >= Haberler.size())
        return;
    Haberler[sira]->Kod = kod;
    Haberler[sira]->Baslik = baslik;
}

void TAkis::HaberGuncelle(const QString& kodAra, const QString& baslik)
{
    const int sira = HaberBul(kodAra);
    if (sira >= 0)
        Haberler[sira]->Baslik = baslik;
}

void TAkis::AkistanBasliklariSenkronla(TAkis& kaynak)
{
    // The head fields are taken over wholesale. The stories come from kaynak, but each one keeps
    // the body already received under the same id, so a running order sent again does not lose
    // texts.
    AkisKod = kaynak.AkisKod;
    AkisBaslik = kaynak.AkisBaslik;
    Tur = kaynak.Tur;
    Kaynak = kaynak.Kaynak;
    Hedef = kaynak.Hedef;
    for (PAkisHaber yeni : kaynak.Haberler) {
        const int eski = HaberBul(yeni->Kod);
        if (eski >= 0) {
            yeni->Metin = Haberler[eski]->Metin;
            yeni->MetinAlindi = Haberler[eski]->MetinAlindi;
        }
    }
    // The old stories are deleted only after their bodies were copied. kaynak is then emptied, so
    // its destructor cannot delete the pointers now owned here.
    HaberleriSil();
    Haberler = kaynak.Haberler;
    kaynak.Haberler.clear();
}

namespace {

// Escaped as the file stores text; code points that no XML document may hold are left out, so the file stays one
// that the next start reads.
QString Kodla(const QString& metin)
{
    QString temiz;
    temiz.reserve(metin.size());
    for (qsizetype i = 0; i < metin.size(); ++i) {
        const QChar c = metin.at(i);
        const char16_t u = c.unicode();
        // A valid surrogate pair is copied as one code point; a lone surrogate falls through to
        // the test below and is dropped.
        if (c.isHighSurrogate() && i + 1 < metin.size() && metin.at(i + 1).isLowSurrogate()) {
            temiz += c;
            temiz += metin.at(++i);
            continue;
        }
        // Kept are tab, LF, CR, everything from U+0020 up, and whole pairs; dropped are lone
        // surrogates and U+FFFE and U+FFFF. For example, U+0001 disappears.
        const bool gecerli =
            (u >= 0x20 || u == 0x09 || u == 0x0A || u == 0x0D) && !c.isSurrogate() && u != 0xFFFE && u != 0xFFFF;
        if (gecerli)
            temiz += c;
    }
    // Escaping comes after filtering, so a dropped character can never split an entity.
    return HtmlKarakterKodla(temiz);
}

} // namespace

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
    // No line break follows the list's opening tag, and a blank line follows each story.
    // MetinYukle cuts the list and its stories out by their tags, so this layout does not matter
    // to it.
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
    // The three bytes are the UTF-8 byte order mark, which DosyaYukle strips again.
    return QByteArrayLiteral("\xEF\xBB\xBF") + DosyaMetin().toUtf8();
}

void TAkis::DosyaKaydet(const QString& dosya) const
{
    TProYardimci::DosyaTamYaz(dosya, DosyaVeri());
}

bool DurumDosyasiOku(const QString& yol, QByteArray& veri, QString& hata)
{
    veri.clear();
    // O_NONBLOCK keeps a FIFO or device at the path from blocking the open, and fstat rejects it
    // right after. O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open(QFile::encodeName(yol).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        hata = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat bilgi {};
    // fstat works on the opened descriptor rather than the path, so the type and size checked
    // belong to the file actually read.
    if (::fstat(fd, &bilgi) != 0 || !S_ISREG(bilgi.st_mode)) {
        ::close(fd);
        hata = QStringLiteral("not a regular file");
        return false;
    }
    // An early refusal from the size on disk. The read below checks again, since the file can grow
    // after fstat.
    if (bilgi.st_size > kDurumDosyaSiniriBayt) {
        ::close(fd);
        hata = QStringLiteral("larger than %1 bytes").arg(kDurumDosyaSiniriBayt);
        return false;
    }
    QFile dosya;
    // AutoCloseHandle gives the descriptor to QFile, which closes it with dosya; only a failed
    // open leaves it to be closed here.
    if (!dosya.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        hata = dosya.errorString();
        return false;
    }
    // Reading one byte more than the limit shows whether the file went past it. Example: a limit
    // of 10 reads up to 11 bytes, and 11 means too large.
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
    // The text between <ad> and </ad>, with the entities that Kodla wrote decoded back.
    const QString a = QLatin1Char('<') + QLatin1String(ad) + QLatin1Char('>');
    const QString b = QStringLiteral("</") + QLatin1String(ad) + QLatin1Char('>');
    return HtmlKarakterCoz(AraMetinGetir(metin, 1, a, b, true));
}

} // namespace

void TAkis::DosyaYukle(const QString& dosya)
{
    QByteArray veri;
    QString hata;
    if (!DurumDosyasiOku(dosya, veri, hata))
        throw THata(QStringLiteral("Cannot read %1: %2").arg(dosya, hata));
    // The mark DosyaVeri writes is removed, so it does not end up in the first field.
    if (veri.startsWith("\xEF\xBB\xBF"))
        veri.remove(0, 3);
    MetinYukle(QString::fromUtf8(veri), dosya);
}

void TAkis::MetinYukle(const QString& metin, const QString& dosya)
{
    const QFileInfo bilgi(dosya);
    // An empty file still gives a rundown, named after the file without its extension and with no
    // stories.
    if (metin.isEmpty()) {
        AkisBaslik = DosyaAdUzantisiz(bilgi.fileName());
        return;
    }
    AkisBaslik = Deger(metin, "Slug");
    // A missing Slug falls back to the full file name, extension included, unlike the empty-file
    // case above.
    if (AkisBaslik.isEmpty())
        AkisBaslik = bilgi.fileName();
    AkisKod = Deger(metin, "RoID");
    Kaynak = Deger(metin, "NCS");
    Hedef = Deger(metin, "MOS");
    // A file cut short (a full disk, a crash of an older version) still gives the stories before the cut.
    QString liste;
    static const QString kListeA = QStringLiteral("<StoryList>");
    // Without <StoryList>, liste stays empty and no story is read.
    if (const qsizetype a = metin.indexOf(kListeA); a >= 0) {
        const qsizetype b = metin.indexOf(QLatin1String("</StoryList>"), a + kListeA.size());
        // With no closing tag, mid with -1 takes everything to the end. For example, "<StoryList>
        // <Story>…" cut short keeps every story after the opening tag.
        liste = metin.mid(a + kListeA.size(), b < 0 ? -1 : b - a - kListeA.size());
    }
    for (const QString& p : MosParcalar(liste, QStringLiteral("Story"), true)) {
        auto haber = TAkisHaber::Yeni(Deger(p, "ID"), Deger(p, "Title"));
        haber->Sayfa = Deger(p, "Page");
        haber->Metin = Deger(p, "Text");
        HaberEkle(std::move(haber));
    }
}
