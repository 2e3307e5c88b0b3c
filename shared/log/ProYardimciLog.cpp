#include "ProYardimci.h"

#include <shared/core/Gunluk.h>
#include <shared/core/Hata.h>
#include <shared/text/GenelYardimci.h>

#include <QDateTime>
#include <QSaveFile>

#include <atomic>

namespace {

std::atomic<quint32> GLogKod{0};

constexpr int kAdParcaSiniriBayt = 80; // two parts and the fixed text stay well under the 255-byte name limit

// A file-name part from outside text: no path separators, no "..", no control characters, bounded length,
// so no peer can place a copy outside the log folder.
QString AdParcasi(const QString& metin)
{
    QString s = KarakterleriDegistir(metin, QLatin1Char('_'));
    for (QChar& c : s) {
        if (c.unicode() < 0x20 || c == QChar(0x7F) || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            c = QLatin1Char('_');
    }
    while (s.contains(QLatin1String("..")))
        s.replace(QLatin1String(".."), QLatin1String("_"));
    if (s.size() > kAdParcaSiniriBayt)
        s.truncate(kAdParcaSiniriBayt); // a code unit is at least one byte
    if (!s.isEmpty() && s.back().isHighSurrogate())
        s.chop(1);
    while (s.toUtf8().size() > kAdParcaSiniriBayt) {
        s.chop(1);
        if (!s.isEmpty() && s.back().isHighSurrogate())
            s.chop(1);
    }
    return s;
}

void KopyaYaz(const QString& yol, const QString& icerik)
{
    QSaveFile f(yol);
    if (!f.open(QIODevice::WriteOnly))
        throw THata(QStringLiteral("Cannot write the log copy %1: %2").arg(yol, f.errorString()));
    f.write("\xEF\xBB\xBF");
    f.write(icerik.toUtf8());
    if (!f.commit())
        throw THata(QStringLiteral("Cannot write the log copy %1: %2").arg(yol, f.errorString()));
}

QString GunDizini(const QString& tur, const QDateTime& simdi)
{
    return TGunluk::Dizin() + tur + QLatin1Char('/') + simdi.toString(QStringLiteral("yyyy-MM")) + QLatin1Char('/') +
           simdi.toString(QStringLiteral("dd")) + QLatin1Char('/');
}

} // namespace

bool TProYardimci::GunlukYaz(const QString& mesaj)
{
    return TGunluk::Yaz(mesaj);
}

void TProYardimci::HataYaz(const QString& mesaj)
{
    TGunluk::HataYaz(mesaj);
}

void TProYardimci::LogDurumuBilindi()
{
    TGunluk::DurumBilindi();
}

void TProYardimci::LogDurumuBilinmiyor()
{
    TGunluk::DurumBilinmiyor();
}

QString TProYardimci::LogKodGetir()
{
    const quint32 kod = GLogKod.fetch_add(1) + 1;
    return QStringLiteral("%1").arg(kod, 5, 10, QLatin1Char('0'));
}

void TProYardimci::LogMos(const QString& ip, const QString& baslik, const QString& xml)
{
    const QDateTime simdi = QDateTime::currentDateTime();
    const QString dizin = GunDizini(QStringLiteral("Mos"), simdi);
    TGunluk::DizinOlustur(dizin);
    const QString ad = simdi.toString(QStringLiteral("HHmmss")) + QStringLiteral(" - ") + AdParcasi(ip) +
                       QStringLiteral(" - ") + LogKodGetir() + QLatin1Char(' ') + AdParcasi(SonParcaGetir(baslik)) +
                       QStringLiteral(".xml");
    KopyaYaz(dizin + ad, xml);
}

void TProYardimci::LogInews(const QString& ip, const QString& /*baslik*/, const QString& metin)
{
    const QDateTime simdi = QDateTime::currentDateTime();
    const QString dizin = GunDizini(QStringLiteral("Ftp"), simdi);
    TGunluk::DizinOlustur(dizin);
    const QString ad = simdi.toString(QStringLiteral("HHmmss")) + QStringLiteral(" - ") + AdParcasi(ip) +
                       QStringLiteral(" - ") + LogKodGetir() + QStringLiteral(".txt");
    KopyaYaz(dizin + ad, metin);
}
