/*
 * Holds an INI file in memory as a list of sections, each keeping its lines with their raw text,
 * so comments, unknown keys and spacing are written back as read. Yukle opens the path without
 * blocking, accepts only a regular file within kBoyutSiniri, and decodes it with Coz.
 * MetindenYukle then splits the text into sections and merges repeated headers. Section 0 is
 * always the unnamed block before the first header, and every lookup skips it. Readers parse
 * strictly and fall back to the caller's default; writers edit the matching line or insert a new
 * one. Kaydet replaces the file atomically.
 */
#include "IniDosya.h"

#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/text/GenelYardimci.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A value or key must stay on its line; a line break inside it would split the entry on the next read.
QString TekSatir(const QString& metin)
{
    // CR LF is replaced first so the pair becomes one space, not two: "a\r\nb" gives "a b".
    QString s = metin;
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

// Whole text an unsigned decimal up to 4294967295 (a colour written by a program that stores it unsigned).
bool IsaretsizOku(const QString& metin, quint32& sonuc)
{
    // Only an optional "+" followed by at least one digit is accepted, so "" and "-1" fail. The
    // sum is held in 64 bits and checked after each digit, so "4294967296" fails instead of
    // wrapping.
    qsizetype i = 0;
    if (i < metin.size() && metin.at(i) == u'+')
        ++i;
    if (i >= metin.size())
        return false;
    quint64 deger = 0;
    for (; i < metin.size(); ++i) {
        const char16_t u = metin.at(i).unicode();
        if (u < u'0' || u > u'9')
            return false;
        deger = deger * 10 + (u - u'0');
        if (deger > 0xFFFFFFFFull)
            return false;
    }
    sonuc = static_cast<quint32>(deger);
    return true;
}

} // namespace

TIniDosya::TIniDosya(const QString& yol)
{
    Yukle(yol);
}

bool TIniDosya::Yukle(const QString& yol)
{
    // The path is kept and the document emptied before any check, so each failure below leaves an
    // empty document that still saves to this path.
    FYol = yol;
    FHata.clear();
    MetindenYukle(QString());
    // Opened without waiting, so a FIFO or a device at the path cannot hold the program; only a regular
    // file of sane size is read.
    const int fd = ::open(QFile::encodeName(yol).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is not an error: the document stays empty, and a later Kaydet creates the
        // file.
        if (errno == ENOENT)
            return true;
        FHata = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat bilgi {};
    if (::fstat(fd, &bilgi) != 0 || !S_ISREG(bilgi.st_mode)) {
        ::close(fd);
        FHata = QStringLiteral("not a regular file");
        return false;
    }
    QFile dosya;
    // From here on, AutoCloseHandle makes the QFile close the descriptor, including on the size
    // failure below.
    if (!dosya.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        FHata = dosya.errorString();
        return false;
    }
    // One byte past the limit is read so that a file which grew after fstat is still caught. With
    // the 4194304-byte limit, getting 4194305 bytes means the file is too large.
    const QByteArray veri = bilgi.st_size > kBoyutSiniri ? QByteArray() : dosya.read(kBoyutSiniri + 1);
    if (bilgi.st_size > kBoyutSiniri || veri.size() > kBoyutSiniri) {
        FHata = QStringLiteral("larger than %1 bytes").arg(kBoyutSiniri);
        return false;
    }
    MetindenYukle(Coz(veri));
    return true;
}

QString TIniDosya::Coz(const QByteArray& veri)
{
    return Coz(veri, QLocale::system().language());
}

QString TIniDosya::Coz(const QByteArray& veri, QLocale::Language dil)
{
    // A byte-order mark decides, as editors on other systems save these files in UTF-16 too.
    if (veri.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(veri.constData() + 3, veri.size() - 3);
    if (veri.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(veri.sliced(2));
    if (veri.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(veri.sliced(2));
    {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString metin = utf8.decode(veri);
        // Without a byte-order mark, UTF-8 wins whenever the whole input decodes without error;
        // empty input gives empty text.
        if (!utf8.hasError())
            return metin;
    }
    // Invalid UTF-8 is read with a single-byte Windows code page. isValid is false when Qt lacks
    // that codec.
    const char* ad = (dil == QLocale::Turkish || dil == QLocale::Azerbaijani) ? "windows-1254" : "windows-1252";
    QStringDecoder tekBayt(ad);
    if (tekBayt.isValid())
        return tekBayt.decode(veri);
    return QString::fromLatin1(veri); // a Qt without ICU: the nearest single-byte reading
}

void TIniDosya::MetindenYukle(const QString& metin)
{
    FBolumler.clear();
    FBolumler.append(TBolum{}); // lines before the first header

    QStringList satirlar = metin.split(u'\n');
    // Text ending in a line break splits into a final empty piece: "a\nb\n" gives "a", "b" and "".
    // Dropping that piece keeps a save from adding a blank line.
    if (!satirlar.isEmpty() && satirlar.last().isEmpty())
        satirlar.removeLast(); // the line break of the last line
    for (QString satir : satirlar) {
        if (satir.endsWith(u'\r'))
            satir.chop(1);
        const QString sol = KirpSol(satir);
        if (sol.startsWith(u'[')) {
            TBolum bolum;
            const qsizetype kapa = sol.indexOf(u']');
            // The name is the text between "[" and the first "]", trimmed, or runs to the end of
            // the line when "]" is missing. For example, "  [ Mos ] x" names Mos. Text after "]"
            // survives only in Ham.
            bolum.Ad = Kirp(kapa < 0 ? sol.mid(1) : sol.mid(1, kapa - 1));
            bolum.Ham = satir;
            FBolumler.append(bolum);
            continue;
        }
        TOge oge;
        oge.Ham = satir;
        // Blank lines and lines whose first non-blank character is ";" stay comments with no key.
        // Every other line is an entry.
        if (!sol.isEmpty() && !sol.startsWith(u';')) {
            oge.Yorum = false;
            // The split is at the first "=", so the value may contain more: "Key = a=b" gives the
            // key Key and the value " a=b", which OkuMetin trims later.
            const qsizetype esit = satir.indexOf(u'=');
            if (esit < 0) {
                // A line without "=" is never matched by AnahtarBul, but BolumSatirlari still
                // lists it.
                oge.Esittir = false;
                oge.Anahtar = Kirp(satir);
            } else {
                oge.Esittir = true;
                oge.Anahtar = Kirp(satir.left(esit));
                oge.Deger = satir.mid(esit + 1);
            }
        }
        FBolumler.last().Ogeler.append(oge);
    }
    BolumleriBirlestir();
}

void TIniDosya::BolumleriBirlestir()
{
    // A header that comes again continues its section: its lines join the first copy, so a save writes one
    // section. A key the later copy gives replaces the earlier copies' lines of it; within one copy the first
    // line of a key is the one read, as ever.
    QHash<QString, qsizetype> ilk;
    // i advances only past a first occurrence; after a merge, removeAt shifts the next section
    // into i. For example, [A] x=1, [B], [A] x=2 ends up as [A] x=2 followed by [B].
    for (qsizetype i = 1; i < FBolumler.size();) {
        const QString ad = AsciiKucuk(FBolumler[i].Ad);
        const auto bulunan = ilk.constFind(ad);
        if (bulunan == ilk.cend()) {
            ilk.insert(ad, i);
            ++i;
            continue;
        }
        QSet<QString> yeniAnahtarlar;
        for (const TOge& o : FBolumler[i].Ogeler)
            if (!o.Yorum && o.Esittir)
                yeniAnahtarlar.insert(AsciiKucuk(o.Anahtar));
        QList<TOge>& hedef = FBolumler[*bulunan].Ogeler;
        hedef.removeIf(
            [&](const TOge& o) { return !o.Yorum && o.Esittir && yeniAnahtarlar.contains(AsciiKucuk(o.Anahtar)); });
        hedef.append(FBolumler[i].Ogeler);
        FBolumler.removeAt(i);
    }
}

TIniDosya::TBolum* TIniDosya::BolumBul(const QString& bolum)
{
    for (qsizetype i = 1; i < FBolumler.size(); ++i) {
        if (AsciiEsit(FBolumler[i].Ad, bolum))
            return &FBolumler[i];
    }
    return nullptr;
}

// A header that comes again continues its section, so every occurrence counts, in file order.
QList<const TIniDosya::TBolum*> TIniDosya::BolumParcalari(const QString& bolum) const
{
    QList<const TBolum*> sonuc;
    for (qsizetype i = 1; i < FBolumler.size(); ++i) {
        if (AsciiEsit(FBolumler[i].Ad, bolum))
            sonuc.append(&FBolumler[i]);
    }
    return sonuc;
}

const TIniDosya::TOge* TIniDosya::AnahtarBul(const QString& bolum, const QString& anahtar) const
{
    // Returns the first entry with "=" whose key matches, searching all copies in file order.
    for (const TBolum* b : BolumParcalari(bolum)) {
        for (const TOge& o : b->Ogeler) {
            if (!o.Yorum && o.Esittir && AsciiEsit(o.Anahtar, anahtar))
                return &o;
        }
    }
    return nullptr;
}

bool TIniDosya::BolumVar(const QString& bolum) const
{
    return !BolumParcalari(bolum).isEmpty();
}

bool TIniDosya::AnahtarVar(const QString& bolum, const QString& anahtar) const
{
    return AnahtarBul(bolum, anahtar) != nullptr;
}

QStringList TIniDosya::Bolumler() const
{
    QStringList sonuc;
    for (qsizetype i = 1; i < FBolumler.size(); ++i) {
        const QString& ad = FBolumler[i].Ad;
        const bool var = std::any_of(sonuc.cbegin(), sonuc.cend(), [&](const QString& s) { return AsciiEsit(s, ad); });
        if (!var)
            sonuc.append(ad);
    }
    return sonuc;
}

QList<TIniDosya::TSatir> TIniDosya::BolumSatirlari(const QString& bolum) const
{
    QList<TSatir> sonuc;
    for (const TBolum* b : BolumParcalari(bolum)) {
        for (const TOge& o : b->Ogeler) {
            if (!o.Yorum)
                sonuc.append(TSatir{o.Anahtar, o.Deger, o.Esittir});
        }
    }
    return sonuc;
}

QString TIniDosya::OkuMetin(const QString& bolum, const QString& anahtar, const QString& varsayilan) const
{
    const TOge* o = AnahtarBul(bolum, anahtar);
    // A key that is present with an empty value returns empty text, not varsayilan.
    return o ? Kirp(o->Deger) : varsayilan;
}

qint32 TIniDosya::OkuTamsayi(const QString& bolum, const QString& anahtar, qint32 varsayilan) const
{
    qint32 deger = 0;
    if (AnahtarVar(bolum, anahtar) && TamSayiOkuKati(OkuMetin(bolum, anahtar), deger))
        return deger;
    return varsayilan;
}

bool TIniDosya::OkuMantiksal(const QString& bolum, const QString& anahtar, bool varsayilan) const
{
    qint32 deger = 0;
    if (AnahtarVar(bolum, anahtar) && TamSayiOkuKati(OkuMetin(bolum, anahtar), deger))
        return deger != 0;
    return varsayilan;
}

quint32 TIniDosya::OkuRenk(const QString& bolum, const QString& anahtar, quint32 varsayilan) const
{
    if (!AnahtarVar(bolum, anahtar))
        return varsayilan;
    const QString metin = OkuMetin(bolum, anahtar);
    qint32 isaretli = 0;
    // The signed reading comes first, then the unsigned one. So -16777216 gives 0xFF000000, and
    // 4278190080 gives the same bits once TamSayiOkuKati refuses it.
    if (TamSayiOkuKati(metin, isaretli))
        return static_cast<quint32>(isaretli);
    quint32 isaretsiz = 0;
    if (IsaretsizOku(metin, isaretsiz))
        return isaretsiz;
    return varsayilan;
}

void TIniDosya::YazMetin(const QString& bolum, const QString& anahtar, const QString& deger)
{
    // A default-constructed document has no sections yet. Adding section 0 keeps the loops that
    // start at index 1 correct.
    if (FBolumler.isEmpty())
        FBolumler.append(TBolum{});
    const QString d = TekSatir(deger);
    if (const TOge* bulunan = AnahtarBul(bolum, anahtar)) {
        TOge& o = const_cast<TOge&>(*bulunan);
        o.Deger = d;
        // The rebuilt line drops any spacing the file had around "=": "Key = 5" updated to 7
        // becomes "Key=7".
        o.Ham = o.Anahtar + QLatin1Char('=') + d; // keeps the key as the file spells it
        return;
    }
    TBolum* b = BolumBul(bolum);
    if (!b) {
        TBolum yeni;
        yeni.Ad = bolum;
        yeni.Ham = QLatin1Char('[') + TekSatir(bolum) + QLatin1Char(']');
        FBolumler.append(yeni);
        b = &FBolumler.last();
    }
    // sonAnahtar is the index of the last non-comment line, or -1 when there is none, in which
    // case the new key goes first in the section.
    qsizetype sonAnahtar = -1;
    for (qsizetype i = 0; i < b->Ogeler.size(); ++i) {
        if (!b->Ogeler[i].Yorum)
            sonAnahtar = i;
    }
    TOge oge;
    oge.Anahtar = TekSatir(anahtar);
    oge.Deger = d;
    oge.Esittir = true;
    oge.Yorum = false;
    oge.Ham = oge.Anahtar + QLatin1Char('=') + d;
    // After the section's last entry, so blank lines and comments that lead into the next section stay there.
    b->Ogeler.insert(sonAnahtar + 1, oge);
}

void TIniDosya::YazTamsayi(const QString& bolum, const QString& anahtar, qint32 deger)
{
    YazMetin(bolum, anahtar, QString::number(deger));
}

void TIniDosya::YazMantiksal(const QString& bolum, const QString& anahtar, bool deger)
{
    YazMetin(bolum, anahtar, deger ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniDosya::YazRenk(const QString& bolum, const QString& anahtar, quint32 deger)
{
    // Writing as signed stores 0xFFFFFFFF as -1, which OkuRenk reads back as the same bits.
    YazMetin(bolum, anahtar, QString::number(static_cast<qint32>(deger)));
}

QString TIniDosya::Metin() const
{
    static const QLatin1String kSatirSonu("\r\n");
    QString sonuc;
    for (qsizetype i = 0; i < FBolumler.size(); ++i) {
        const TBolum& b = FBolumler[i];
        if (i > 0)
            sonuc += b.Ham + kSatirSonu;
        for (const TOge& o : b.Ogeler)
            sonuc += o.Ham + kSatirSonu;
    }
    return sonuc;
}

void TIniDosya::Kaydet(const QString& yol)
{
    const QString hedef = yol.isEmpty() ? FYol : yol;
    if (hedef.isEmpty())
        throw THata(QStringLiteral("The settings file cannot be saved: no file name was given."));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a throw
    // before commit leaves the old file untouched.
    QSaveFile dosya(hedef);
    if (!dosya.open(QIODevice::WriteOnly))
        throw THata(QStringLiteral("The settings file %1 cannot be written: %2").arg(hedef, dosya.errorString()));
    // The file may hold the protected FTP password: readable by its owner only, also when it was looser before.
    if (::fchmod(dosya.handle(), 0600) != 0)
        throw THata(QStringLiteral("The settings file %1 cannot be made private: %2")
                        .arg(hedef, QString::fromLocal8Bit(std::strerror(errno))));
    const QByteArray veri = Metin().toUtf8();
    if (dosya.write(veri) != veri.size() || !dosya.commit())
        throw THata(QStringLiteral("The settings file %1 cannot be written: %2").arg(hedef, dosya.errorString()));
    // The path changes only after a successful save, so a later Kaydet() without a path writes to
    // the same file.
    FYol = hedef;
}

TIniDosya TIniDosya::OkumakIcinAc(const QString& yol)
{
    TIniDosya ini;
    // A failed load has already left an empty document, so every key then reads as its default.
    if (!ini.Yukle(yol))
        KorumaHataYaz(QStringLiteral("Settings: cannot read %1 (%2); its defaults apply.").arg(yol, ini.Hata()));
    return ini;
}

TIniDosya TIniDosya::YazmakIcinAc(const QString& yol)
{
    TIniDosya ini;
    // A missing file loads as empty and returns true, so only a file that exists but cannot be
    // read throws here.
    if (!ini.Yukle(yol))
        throw THata(
            QStringLiteral("Cannot read the settings file %1 (%2), so it is not overwritten.").arg(yol, ini.Hata()));
    return ini;
}
