/*
 * Provides the text, file-name, folder-listing and small value routines shared by the engine,
 * built on Qt strings and file information. Positions handed in and out are 1-based, with 0 for
 * not found. Konum underlies the marker routines: AraKonumBul locates a start and end marker pair,
 * which AraMetinGetir, AraMetinleriGetir and AraMetinDegistir then cut or replace. Folder listings
 * go through KlasorGirdileri, which fixes the order, and JokerUyar, which applies the mask; Tara
 * adds recursion guarded by a set of visited real paths. The random text generator is the only
 * shared state and is guarded by a mutex.
 */
#include "GenelYardimci.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <random>

namespace {

bool BosMu(QChar c)
{
    // Every code unit up to 0x20 counts as blank, control characters included; a non-breaking
    // space does not.
    return c.unicode() <= 0x20;
}

char16_t AsciiKucukHarf(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
}

bool YolAyiraciMi(QChar c)
{
    return c == u'/' || c == u'\\';
}

// Index (0-based) just after the last "/" or "\"; with surucu also after a leading drive "X:". A colon elsewhere
// is part of a Linux file name.
qsizetype SonAyiracSonrasi(const QString& yol, bool surucu)
{
    for (qsizetype i = yol.size() - 1; i >= 0; --i) {
        if (YolAyiraciMi(yol.at(i)))
            return i + 1;
    }
    // Reached only when there is no separator at all: "C:file.txt" gives 2 with surucu, while
    // "dir/a:b" has already returned 4 above.
    if (surucu && yol.size() >= 2 && yol.at(1) == u':' && yol.at(0).unicode() < 0x80 && yol.at(0).isLetter())
        return 2;
    return 0;
}

int HexDeger(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    // Gives 0..15 for a hex digit and -1 otherwise; decimal callers reject values above 9
    // themselves.
    return -1;
}

// Wildcard matching of folder masks: "*" any run, "?" one code unit, ASCII case ignored; a trailing ".*" also matches
// a name without extension, so "*.*" matches every name.
bool JokerUyar(const QString& desen, const QString& ad)
{
    if (desen.isEmpty() || desen == QLatin1String("*") || desen == QLatin1String("*.*"))
        return true;
    auto uyar = [](const QString& d, const QString& a) {
        // Matching is greedy with one backtrack point: yildizD is the last star seen and yildizA
        // the name position that star has consumed up to.
        qsizetype di = 0, ai = 0, yildizD = -1, yildizA = 0;
        while (ai < a.size()) {
            if (di < d.size() && d.at(di) == u'*') {
                yildizD = di++;
                yildizA = ai;
            } else if (di < d.size() && (d.at(di) == u'?' || AsciiKucukHarf(d.at(di)) == AsciiKucukHarf(a.at(ai)))) {
                ++di;
                ++ai;
            } else if (yildizD >= 0) {
                // On a mismatch after a star, the star takes one more character and matching
                // resumes after it; "a*c" on "abbc" retries with the star covering "b", then "bb",
                // and succeeds.
                di = yildizD + 1;
                ai = ++yildizA;
            } else {
                return false;
            }
        }
        while (di < d.size() && d.at(di) == u'*')
            ++di;
        return di == d.size();
    };
    if (uyar(desen, ad))
        return true;
    // A second try without the trailing ".*" makes "data.*" match "data", which the first pass
    // rejects because the dot is missing.
    if (desen.endsWith(QLatin1String(".*")))
        return uyar(desen.left(desen.size() - 2), ad);
    return false;
}

int OzellikBitleri(const QFileInfo& bilgi)
{
    int bit = 0;
    // A leading dot marks a hidden name; folders get only Dizin besides it, while other entries
    // get Arsiv, plus SaltOkunur when the owner cannot write.
    if (bilgi.fileName().startsWith(u'.'))
        bit |= faGizli;
    if (bilgi.isDir()) {
        bit |= faDizin;
    } else {
        bit |= faArsiv;
        if (!bilgi.permission(QFileDevice::WriteOwner))
            bit |= faSaltOkunur;
    }
    return bit;
}

// Entries of one folder (both regular files and folders, hidden ones included), in a fixed order: ASCII
// case-insensitive by name as an NTFS listing is, then exact.
QFileInfoList KlasorGirdileri(const QString& klasor)
{
    // An empty folder means the current working folder.
    QDir dizin(klasor.isEmpty() ? QStringLiteral(".") : klasor);
    QFileInfoList girdiler =
        dizin.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    // Sorting by the ASCII-lowered name and then exactly fixes an order that does not depend on
    // the file system's listing: "b", "A", "a" come out as "A", "a", "b".
    std::sort(girdiler.begin(), girdiler.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const QString ka = AsciiKucuk(a.fileName()), kb = AsciiKucuk(b.fileName());
        if (ka != kb)
            return ka < kb;
        return a.fileName() < b.fileName();
    });
    return girdiler;
}

QString DosyaSistemYolu(const QString& yol)
{
    QString s = yol;
    s.replace(u'\\', u'/');
    return s;
}

void Tara(const QString& dizin, const QString& maske, QStringList& liste, bool altDizinler, bool tamYol,
          QSet<QString>& gezilen)
{
    const QString klasor = DosyaSistemYolu(dizin);
    // The canonical path resolves symbolic links, so a folder reached by two routes has one key; a
    // folder that does not exist gives an empty path and is skipped.
    const QString gercek = QFileInfo(klasor.isEmpty() ? QStringLiteral(".") : klasor).canonicalFilePath();
    if (gercek.isEmpty() || gezilen.contains(gercek))
        return; // a symbolic link back up the tree would otherwise recurse for ever
    gezilen.insert(gercek);
    const QFileInfoList girdiler = KlasorGirdileri(klasor);
    for (const QFileInfo& g : girdiler) {
        if (JokerUyar(maske, g.fileName()))
            liste.append(tamYol ? dizin + g.fileName() : g.fileName());
    }
    if (!altDizinler)
        return;
    // Subfolders are scanned only after every match of this folder is listed, in the fixed order,
    // so results come out folder by folder.
    for (const QFileInfo& g : girdiler) {
        if (g.isDir())
            Tara(dizin + g.fileName() + QLatin1Char('/'), maske, liste, altDizinler, tamYol, gezilen);
    }
}

} // namespace

QString Kirp(const QString& metin)
{
    qsizetype bas = 0, son = metin.size();
    while (bas < son && BosMu(metin.at(bas)))
        ++bas;
    while (son > bas && BosMu(metin.at(son - 1)))
        --son;
    if (bas == 0 && son == metin.size())
        return metin;
    return metin.mid(bas, son - bas);
}

QString KirpSol(const QString& metin)
{
    qsizetype bas = 0;
    while (bas < metin.size() && BosMu(metin.at(bas)))
        ++bas;
    return bas == 0 ? metin : metin.mid(bas);
}

QString KirpSag(const QString& metin)
{
    qsizetype son = metin.size();
    while (son > 0 && BosMu(metin.at(son - 1)))
        --son;
    return son == metin.size() ? metin : metin.left(son);
}

qint64 YuvarlaCift(double deger)
{
    // NaN has no whole value and reads as 0.
    if (std::isnan(deger))
        return 0;
    // nearbyint follows the current rounding mode, which by default sends halves to the even
    // neighbour: 2.5 gives 2, 3.5 gives 4.
    const double r = std::nearbyint(deger);
    // The literal becomes 2^63 as a double, one above the largest qint64, so every value that
    // cannot be converted is clamped instead of cast; -2^63 is exact, so the lower test is tight.
    if (r >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (r <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(r);
}

// The settings files' integer form: leading spaces skipped, optional sign, decimal or hexadecimal ("$", "0x", "x"); no
// trailing characters. Decimal must fit -2147483648..2147483647; hexadecimal is a 32-bit pattern up to $FFFFFFFF.
bool TamSayiOkuKati(const QString& metin, qint32& sonuc)
{
    qsizetype i = 0;
    const qsizetype n = metin.size();
    // Only spaces are skipped, not tabs, and nothing may follow the digits; TamSayiOkuGevsek trims
    // first for looser input.
    while (i < n && metin.at(i) == u' ')
        ++i;
    bool eksi = false;
    // The sign comes before any hex prefix: "-$10" is accepted, "$-10" is not.
    if (i < n && (metin.at(i) == u'+' || metin.at(i) == u'-')) {
        eksi = metin.at(i) == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && metin.at(i) == u'$') {
        hex = true;
        ++i;
    } else if (i < n && (metin.at(i) == u'x' || metin.at(i) == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && metin.at(i) == u'0' && (metin.at(i + 1) == u'x' || metin.at(i + 1) == u'X')) {
        hex = true;
        i += 2;
    }
    // A sign or prefix with no digits after it, as in "0x" or "-", is rejected; a lone "0" is read
    // as decimal because the 0x test needs a second character.
    if (i >= n)
        return false;
    quint64 deger = 0;
    // The limit is checked after every digit, so a long digit string fails long before the 64-bit
    // accumulator could overflow; a minus allows one more in decimal, reaching -2147483648.
    const quint64 sinir = hex ? 0xFFFFFFFFull : (eksi ? 2147483648ull : 2147483647ull);
    for (; i < n; ++i) {
        const int rakam = HexDeger(metin.at(i));
        if (rakam < 0 || (!hex && rakam > 9))
            return false;
        deger = deger * (hex ? 16 : 10) + static_cast<quint64>(rakam);
        if (deger > sinir)
            return false;
    }
    const quint32 bitler = static_cast<quint32>(deger);
    // Negation works on the unsigned bits, so 0x80000000 negates to itself without overflow; hex
    // bits are taken as they are, so "$FFFFFFFF" gives -1 and "-$1" gives -1 too.
    sonuc = static_cast<qint32>(eksi ? 0u - bitler : bitler);
    return true;
}

qint32 TamSayiOku(const QString& metin, qint32 varsayilan)
{
    qint32 sonuc = 0;
    return TamSayiOkuKati(metin, sonuc) ? sonuc : varsayilan;
}

qint32 TamSayiOkuGevsek(const QString& metin)
{
    return TamSayiOku(Kirp(metin), 0);
}

bool AsciiEsit(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x >= u'A' && x <= u'Z')
            x += 32;
        if (y >= u'A' && y <= u'Z')
            y += 32;
        if (x != y)
            return false;
    }
    return true;
}

QString AsciiKucuk(const QString& metin)
{
    QString s = metin;
    for (QChar& c : s) {
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return s;
}

QString AsciiBuyuk(const QString& metin)
{
    QString s = metin;
    for (QChar& c : s) {
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return s;
}

int Konum(const QString& aranan, const QString& metin, int baslangic)
{
    if (aranan.isEmpty())
        return 0;
    if (baslangic < 1)
        baslangic = 1;
    // A start past the end finds nothing, and a start below 1 searches from the first character.
    if (baslangic > metin.size())
        return 0;
    // A missing match gives -1 from indexOf, which the +1 turns into 0; Konum("b", "abc") is 2.
    return static_cast<int>(metin.indexOf(aranan, baslangic - 1, Qt::CaseSensitive) + 1);
}

QString MetinParcaAl(QString& kaynakMetin, const QString& ayirac, bool sil)
{
    // "a,b,c" with "," returns "a" and, with sil, leaves "b,c"; without the separator the whole
    // text is returned and, with sil, the source is emptied.
    const int p = Konum(ayirac, kaynakMetin);
    if (p == 0) {
        QString sonuc = kaynakMetin;
        if (sil)
            kaynakMetin.clear();
        return sonuc;
    }
    QString sonuc = kaynakMetin.left(p - 1);
    if (sil)
        kaynakMetin.remove(0, p - 1 + ayirac.size());
    return sonuc;
}

void MetinListeyeBol(QStringList& liste, const QString& metin, QChar ayirac, bool kirp)
{
    // An empty text leaves liste as it was, not cleared; otherwise every separator yields a piece,
    // so "a,,b," gives "a", "", "b", "".
    if (metin.isEmpty())
        return;
    liste.clear();
    qsizetype bas = 0;
    for (;;) {
        const qsizetype p = metin.indexOf(ayirac, bas);
        const QString parca = metin.mid(bas, p < 0 ? -1 : p - bas);
        liste.append(kirp ? Kirp(parca) : parca);
        if (p < 0)
            break;
        bas = p + 1;
    }
}

int MetinBol(const QString& metin, const QString& ayirac, TMetinDizi& dizi)
{
    dizi.clear();
    qsizetype bas = 0;
    // Unlike MetinListeyeBol, a trailing separator adds no empty piece: "a,b," gives two pieces,
    // an empty text gives none, and an empty separator returns the whole text as one piece.
    while (bas < metin.size()) {
        const qsizetype p = ayirac.isEmpty() ? -1 : metin.indexOf(ayirac, bas);
        if (p < 0) {
            dizi.append(metin.mid(bas));
            break;
        }
        dizi.append(metin.mid(bas, p - bas));
        bas = p + ayirac.size();
    }
    return static_cast<int>(dizi.size());
}

QString DiziBirlestir(const TMetinDizi& dizi, const QString& ayirac)
{
    QString sonuc;
    // The separator follows every element, the last one too: "a", "b" with "," gives "a,b,".
    for (const QString& s : dizi)
        sonuc += s + ayirac;
    return sonuc;
}

bool AraKonumBul(const QString& metin, int baslangic, const QString& bas, const QString& son, int& basKonum,
                 int& sonKonum)
{
    sonKonum = 0;
    // With no start marker the pair starts at position 1, whatever baslangic says.
    if (bas.isEmpty()) {
        basKonum = 1;
    } else {
        basKonum = Konum(bas, metin, baslangic);
        if (basKonum == 0)
            return false;
    }
    if (son.isEmpty()) {
        sonKonum = static_cast<int>(metin.size());
        return true;
    }
    // The end marker is searched after the start marker; baslangic can be larger only when bas is
    // empty. For "x[ab]y" with "[" and "]", basKonum is 2 and the search for "]" starts at 3.
    const int aramaBas = baslangic > basKonum ? baslangic : basKonum + static_cast<int>(bas.size());
    const int q = Konum(son, metin, aramaBas);
    if (q == 0)
        return false;
    // sonKonum is the position of the last character of the end marker, so the pair spans
    // basKonum..sonKonum inclusive; for "x[ab]y" it is 5.
    sonKonum = q + static_cast<int>(son.size()) - 1;
    return true;
}

QString AraMetinGetir(const QString& metin, int baslangic, const QString& bas, const QString& son, bool icerik)
{
    int b = 0, s = 0;
    if (!AraKonumBul(metin, baslangic, bas, son, b, s))
        return {};
    if (icerik) {
        // For "x[ab]y", adet = 5 - 2 - 1 - 1 + 1 = 2 and the cut starts at index 2, giving "ab";
        // the outer form below gives "[ab]".
        const int adet = s - b - static_cast<int>(bas.size()) - static_cast<int>(son.size()) + 1;
        return metin.mid(b - 1 + bas.size(), std::max(0, adet));
    }
    return metin.mid(b - 1, std::max(0, s - b + 1));
}

int AraMetinleriGetir(const QString& metin, const QString& bas, const QString& son, TMetinDizi& dizi, bool icerik)
{
    if (bas.isEmpty() && son.isEmpty())
        return 0; // every pass would find the same empty pair
    // Works on a copy and restarts at 1 on each pass, after cutting off everything through the end
    // marker: "[1][2]" yields "1", then "2" from "[2]". Results are appended, and dizi is not
    // cleared.
    QString kopya = metin;
    int adet = 0;
    int b = 0, s = 0;
    while (AraKonumBul(kopya, 1, bas, son, b, s)) {
        const QString parca = AraMetinGetir(kopya, 1, bas, son, icerik);
        kopya.remove(0, s);
        dizi.append(parca);
        ++adet;
        if (s <= 0)
            break; // nothing consumed: an empty text with an empty end marker
    }
    return adet;
}

QString IlkArasi(const QString& metin, const QString& a, const QString& b)
{
    const qsizetype i = metin.indexOf(a);
    if (i < 0)
        return {};
    // The end is searched only after the start marker, so the two markers never overlap.
    const qsizetype j = metin.indexOf(b, i + a.size());
    if (j < 0)
        return {};
    return metin.mid(i + a.size(), j - i - a.size());
}

QString EtiketIcMetin(const QString& metin, const QString& ad)
{
    return IlkArasi(metin, QLatin1Char('<') + ad + QLatin1Char('>'), QStringLiteral("</") + ad + QLatin1Char('>'));
}

QStringList EtiketParcalari(const QString& metin, const QString& ad, bool ic)
{
    const QString a = QLatin1Char('<') + ad + QLatin1Char('>');
    const QString b = QStringLiteral("</") + ad + QLatin1Char('>');
    QStringList sonuc;
    qsizetype konum = 0;
    for (;;) {
        const qsizetype i = metin.indexOf(a, konum);
        if (i < 0)
            break;
        // An opening tag without a closing one ends the search; pairs do not nest, and each one
        // closes at the first end tag after it.
        const qsizetype j = metin.indexOf(b, i + a.size());
        if (j < 0)
            break;
        sonuc.append(ic ? metin.mid(i + a.size(), j - i - a.size()) : metin.mid(i, j + b.size() - i));
        konum = j + b.size();
    }
    return sonuc;
}

// An empty marker matches nothing here (the text comes back unchanged), so the Tumu loop always ends.
QString AraMetinDegistir(const QString& metin, int baslangic, const QString& bas, const QString& son,
                         const QString& yeni, bool tumu, bool isaretlerDahil)
{
    if (metin.isEmpty())
        return {};
    QString sonuc = metin;
    int konum = baslangic < 1 ? 1 : baslangic;
    // With isaretlerDahil the markers themselves are replaced; otherwise they are written back
    // around yeni.
    const QString eklenen = isaretlerDahil ? yeni : bas + yeni + son;
    for (;;) {
        const int b = Konum(bas, sonuc, konum);
        if (b == 0)
            break;
        const int q = Konum(son, sonuc, b + static_cast<int>(bas.size()));
        if (q == 0)
            break;
        const int s = q + static_cast<int>(son.size()) - 1; // last character of the end marker
        // s is 1-based, so mid(s) starts just after the end marker: "a[x]b[y]c" with "[", "]",
        // "Z", all pairs and markers included gives "aZbZc".
        sonuc = sonuc.left(b - 1) + eklenen + sonuc.mid(s);
        if (!tumu)
            break;
        // Scanning resumes after the inserted text, so a yeni that holds the markers is never
        // matched again.
        konum = b + static_cast<int>(eklenen.size());
    }
    return sonuc;
}

int SonKonumBul(const QString& aranan, const QString& metin)
{
    if (aranan.isEmpty())
        return 0;
    // The -1 from lastIndexOf becomes 0, so the result is the 1-based start of the last match.
    return static_cast<int>(metin.lastIndexOf(aranan, -1, Qt::CaseSensitive) + 1);
}

int MetinAdetGetir(const QString& metin, const QString& aranan)
{
    if (metin.isEmpty() || aranan.isEmpty())
        return 0;
    int adet = 0;
    qsizetype p = metin.indexOf(aranan);
    while (p >= 0) {
        ++adet;
        // Matches do not overlap: "aa" occurs twice in "aaaa", not three times.
        p = metin.indexOf(aranan, p + aranan.size());
    }
    return adet;
}

QString BosluklariSadelestir(const QString& metin)
{
    QString sonuc;
    sonuc.reserve(metin.size());
    for (QChar c : metin) {
        const char16_t u = c.unicode();
        // Runs of tab, LF, CR and space become one space, and both ends lose theirs: "  a \t\n b "
        // gives "a b"; other control characters are kept.
        if (u == u'\t' || u == u'\n' || u == u'\r' || u == u' ') {
            if (!sonuc.isEmpty() && sonuc.back() != u' ')
                sonuc.append(u' ');
        } else {
            sonuc.append(c);
        }
    }
    if (!sonuc.isEmpty() && sonuc.back() == u' ')
        sonuc.chop(1);
    return sonuc;
}

QString HtmlKarakterKodla(const QString& metin)
{
    QString s = metin;
    // & goes first so that the & of the entities added next is not escaped again.
    s.replace(QLatin1String("&"), QLatin1String("&amp;"));
    s.replace(QLatin1String("<"), QLatin1String("&lt;"));
    s.replace(QLatin1String(">"), QLatin1String("&gt;"));
    return s;
}

QString HtmlKarakterCoz(const QString& metin)
{
    QString s = metin;
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    // &amp; goes last so that "&amp;lt;" decodes to "&lt;" and not on to "<".
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

QString KarakterleriDegistir(const QString& metin, QChar yeni)
{
    static const QString kYasak = QStringLiteral("\"*+,/;<=>?[\\]^|");
    QString s = metin;
    for (QChar& c : s) {
        // Each listed character is replaced one for one, so the length never changes.
        if (kYasak.contains(c))
            c = yeni;
    }
    return s;
}

QString DosyaAdUzantisiz(const QString& yol)
{
    // The name starts after the last separator or drive prefix, and the extension is cut at its
    // last dot: "C:\dir\file.tar.gz" gives "file.tar".
    const QString ad = yol.mid(SonAyiracSonrasi(yol, true));
    const qsizetype nokta = ad.lastIndexOf(u'.');
    return nokta < 0 ? ad : ad.left(nokta);
}

QString SonParcaGetir(const QString& metin)
{
    // No drive handling here: "C:name" comes back whole.
    return metin.mid(SonAyiracSonrasi(metin, false));
}

void DosyalariListele(const QString& maske, QStringList& liste, int ozellik)
{
    const qsizetype ayrim = [&] {
        for (qsizetype i = maske.size() - 1; i >= 0; --i) {
            if (YolAyiraciMi(maske.at(i)))
                return i;
        }
        return qsizetype(-1);
    }();
    // The mask is split at its last separator: "logs\*.txt" lists folder "logs/" with the pattern
    // "*.txt", and a mask without a separator uses the current folder.
    const QString klasor = ayrim < 0 ? QString() : DosyaSistemYolu(maske.left(ayrim + 1));
    const QString desen = maske.mid(ayrim + 1);
    for (const QFileInfo& g : KlasorGirdileri(klasor)) {
        if (!g.isDir() && !g.isFile())
            continue; // broken links, devices, sockets: nothing a caller could open
        // An entry is kept only when all its attribute bits are allowed: a hidden read-only file
        // has 0x23, so with ozellik faArsiv (0x20) the leftover 0x03 skips it; faHepsi allows
        // every bit.
        if ((OzellikBitleri(g) & ~ozellik) != 0)
            continue;
        // Only bare names are returned, without the folder part.
        if (JokerUyar(desen, g.fileName()))
            liste.append(g.fileName());
    }
}

void DosyalariTara(const QString& dizin, const QString& maske, QStringList& liste, bool altDizinler, bool tamYol)
{
    // Each call gets a fresh visited set, so two scans of the same tree both list it.
    QSet<QString> gezilen;
    Tara(dizin, maske, liste, altDizinler, tamYol, gezilen);
}

qint64 DosyaBoyutGetir(const QString& dosya)
{
    const QFileInfo bilgi(DosyaSistemYolu(dosya));
    if (!bilgi.exists())
        return -1;
    // A missing entry gives -1; a folder gives 0, the same as an empty file.
    return bilgi.isDir() ? 0 : bilgi.size();
}

bool AraliktaMi(double deger, double min, double max)
{
    // Both bounds are inclusive; with NaN every comparison fails, so the result is false.
    return min <= deger && deger <= max;
}

qint32 AraliktaDeger(qint32 deger, qint32 min, qint32 max, qint32 varsayilan)
{
    // Values outside min..max are replaced by varsayilan, not clamped to the nearer bound.
    return (min <= deger && deger <= max) ? deger : varsayilan;
}

QString VariantMetinGetir(const QVariant& deger)
{
    if (!deger.isValid() || deger.isNull())
        return {};
    switch (deger.typeId()) {
    // List values give an empty text instead of a joined one.
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QByteArrayList:
        return {};
    default:
        return deger.toString();
    }
}

// One generator seeded once: reseeding from the clock on every call repeats ids drawn in the same millisecond.
QString RastgeleMetin(int uzunluk, bool rakam, bool buyukHarf, bool kucukHarf, bool sembol, const QString& ek)
{
    // The characters of ek come first; a character present twice in the alphabet is drawn twice as
    // often, since every position is equally likely.
    QString alfabe = ek;
    if (rakam)
        alfabe += QStringLiteral("0123456789");
    if (buyukHarf)
        alfabe += QStringLiteral("ABCDEFGHIJKLMNOPRSTUVYZQWX");
    if (kucukHarf)
        alfabe += QStringLiteral("abcdefghijklmnoprstuvyzqwx");
    if (sembol)
        alfabe += QStringLiteral("@$?+-*/\\&#%~|^_;:.,()[]{}<=>");
    if (alfabe.isEmpty() || uzunluk <= 0)
        return {};

    static std::mutex kilit;
    // Seeded once from four random_device values on first use; a function-local static is
    // initialised once even with several threads.
    static std::mt19937_64 uretec{[] {
        std::random_device rd;
        std::seed_seq tohum{rd(), rd(), rd(), rd()};
        return std::mt19937_64(tohum);
    }()};
    std::uniform_int_distribution<qsizetype> dagilim(0, alfabe.size() - 1);
    QString sonuc(uzunluk, Qt::Uninitialized);
    // Draws happen under the mutex because every caller shares the generator.
    std::lock_guard<std::mutex> kilitli(kilit);
    for (int i = 0; i < uzunluk; ++i)
        sonuc[i] = alfabe.at(dagilim(uretec));
    return sonuc;
}

// Each element: decimal digits only (no sign, no hexadecimal), 0..255.
bool IPv4AdresMi(const QString& adres)
{
    const QString a = Kirp(adres);
    if (a.isEmpty())
        return false;
    TMetinDizi parcalar;
    // Exactly four dot-separated parts are required, and an empty part such as the one in "1..2.3"
    // fails below.
    if (MetinBol(a, QStringLiteral("."), parcalar) != 4)
        return false;
    for (const QString& ham : parcalar) {
        const QString p = Kirp(ham);
        if (p.isEmpty())
            return false;
        int deger = 0;
        for (QChar c : p) {
            if (c.unicode() < u'0' || c.unicode() > u'9')
                return false;
            deger = deger * 10 + (c.unicode() - u'0');
            if (deger > 255)
                return false;
        }
    }
    return true;
}

// The NetBIOS-style name: the host name's first label, upper case; empty when it exceeds 15 characters.
QString BilgisayarAdGetir()
{
    QString ad = QSysInfo::machineHostName();
    const qsizetype nokta = ad.indexOf(u'.');
    if (nokta >= 0)
        ad = ad.left(nokta);
    // Names longer than 15 characters give an empty text instead of a cut one.
    if (ad.isEmpty() || ad.size() > 15)
        return {};
    // toUpper applies Unicode case rules, unlike AsciiBuyuk.
    return ad.toUpper();
}
