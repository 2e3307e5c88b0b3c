/*
 * Looks up keys and values of a registry kept as folders and files under one root. AnahtarAc walks
 * a key path one folder at a time through GirisBul and returns the folder it reaches. DegerOku
 * reads one value file from that folder as text. GirisBul does the ASCII case-insensitive matching
 * for both.
 */
#include "KayitDefteri.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// One entry of a folder named like ad; exact spelling first, so a folder never depends on listing order.
QString GirisBul(const QString& dizin, const QString& ad, QDir::Filters filtre)
{
    // Empty, "." and ".." parts are refused, so a key part can neither stay in place nor climb
    // above the root.
    if (ad.isEmpty() || ad == QLatin1String(".") || ad == QLatin1String(".."))
        return {};
    const QFileInfo tam(dizin + QLatin1Char('/') + ad);
    if (tam.exists() && ((filtre & QDir::Dirs) ? tam.isDir() : tam.isFile()))
        return tam.filePath();
    const QStringList girisler = QDir(dizin).entryList(filtre | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& g : girisler) {
        if (g.size() != ad.size())
            continue;
        bool ayni = true;
        for (qsizetype i = 0; i < g.size() && ayni; ++i) {
            char16_t x = g[i].unicode(), y = ad[i].unicode();
            // Only A-Z are folded, by adding 32, so "KEY" matches "key" but other letters must
            // match exactly.
            if (x >= u'A' && x <= u'Z')
                x += 32;
            if (y >= u'A' && y <= u'Z')
                y += 32;
            ayni = x == y;
        }
        if (ayni)
            return dizin + QLatin1Char('/') + g;
    }
    return {};
}

} // namespace

TKayitDefteri::TKayitDefteri(QString kok) : FKok(std::move(kok))
{
    if (!FKok.endsWith(QLatin1Char('/')))
        FKok += QLatin1Char('/');
}

QString TKayitDefteri::KokDizin()
{
    QString kok = qEnvironmentVariable("LUMASCRIP_REGISTRY_ROOT");
    if (kok.isEmpty())
        kok = QStringLiteral("/etc/lumascrip/registry/");
    if (!kok.endsWith(QLatin1Char('/')))
        kok += QLatin1Char('/');
    return kok;
}

QString TKayitDefteri::DegerDosyaAdi(const QString& ad)
{
    return ad.isEmpty() ? QStringLiteral("@") : ad;
}

QString TKayitDefteri::AnahtarAc(const QString& anahtar) const
{
    QString dizin = FKok;
    // Drops the trailing slash the constructor added, so each step joins with exactly one "/".
    dizin.chop(1);
    if (!QFileInfo(dizin).isDir())
        return {};
    const QStringList parcalar =
        QString(anahtar).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parcalar.isEmpty())
        return {};
    for (const QString& p : parcalar) {
        dizin = GirisBul(dizin, p, QDir::Dirs);
        if (dizin.isEmpty())
            return {};
    }
    return dizin;
}

std::optional<QString> TKayitDefteri::DegerOku(const QString& anahtarDizin, const QString& ad) const
{
    if (anahtarDizin.isEmpty() || ad.contains(QLatin1Char('/')))
        return std::nullopt;
    const QString yol = GirisBul(anahtarDizin, DegerDosyaAdi(ad), QDir::Files);
    if (yol.isEmpty())
        return std::nullopt;
    QFile dosya(yol);
    if (dosya.size() > kDegerSinirBayt || !dosya.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reads one byte past the limit, so a file that grew after the size check is still refused.
    const QByteArray veri = dosya.read(kDegerSinirBayt + 1);
    if (veri.size() > kDegerSinirBayt)
        return std::nullopt;
    QString deger = QString::fromUtf8(veri);
    // "abc" followed by CR LF, or by LF alone, gives "abc"; only one line end is removed.
    if (deger.endsWith(QLatin1Char('\n')))
        deger.chop(1);
    if (deger.endsWith(QLatin1Char('\r')))
        deger.chop(1);
    return deger;
}
