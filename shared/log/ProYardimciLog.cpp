#include "ProYardimci.h"

#include <shared/core/Hata.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

QMutex GLogKilit;
std::atomic<quint32> GLogKod{0};

constexpr int kAdParcaSiniriBayt = 80; // two parts and the fixed text stay well under the 255-byte name limit

// Creates a log folder and its missing parents; the log root is private to the user from its first moment.
void LogDizinOlustur(const QString& dizin)
{
    if (QDir(dizin).exists())
        return;
    const QString kok = QDir::cleanPath(Ayar.DizinLog);
    if (!QDir(kok).exists()) {
        const QString ust = QFileInfo(kok).absolutePath();
        if (!QDir().mkpath(ust))
            throw THata(QStringLiteral("Cannot create the log folder %1.").arg(ust));
        if (::mkdir(QFile::encodeName(kok).constData(), 0700) != 0 && errno != EEXIST)
            throw THata(QStringLiteral("Cannot create the log folder %1: %2")
                            .arg(kok, QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (!QDir().mkpath(dizin))
        throw THata(QStringLiteral("Cannot create the log folder %1.").arg(dizin));
}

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
    return Ayar.DizinLog + tur + QLatin1Char('/') + simdi.toString(QStringLiteral("yyyy-MM")) + QLatin1Char('/') +
           simdi.toString(QStringLiteral("dd")) + QLatin1Char('/');
}

} // namespace

void TProYardimci::GunlukYaz(const QString& mesaj)
{
    if (!Ayar.LogAktif || Ayar.DizinLog.isEmpty())
        return;
    const QDateTime simdi = QDateTime::currentDateTime();
    QByteArray satir;
    if (!mesaj.isEmpty())
        satir = (simdi.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QLatin1Char('\t') + mesaj).toLocal8Bit();
    satir += "\r\n";

    const QString dizin = Ayar.DizinLog + (EngineMi() ? QStringLiteral("Engine/") : QStringLiteral("Studio/"));
    const QString dosya = dizin + QStringLiteral("LM ") + simdi.toString(QStringLiteral("yyyy-MM")) +
                          QStringLiteral(".log");
    QMutexLocker kilit(&GLogKilit);
    LogDizinOlustur(dizin);
    QFile f(dosya);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw THata(QStringLiteral("Cannot open the log file %1: %2").arg(dosya, f.errorString()));
    if (f.write(satir) != satir.size())
        throw THata(QStringLiteral("Cannot write the log file %1: %2").arg(dosya, f.errorString()));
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
    LogDizinOlustur(dizin);
    const QString ad = simdi.toString(QStringLiteral("HHmmss")) + QStringLiteral(" - ") + AdParcasi(ip) +
                       QStringLiteral(" - ") + LogKodGetir() + QLatin1Char(' ') +
                       AdParcasi(SonParcaGetir(baslik)) + QStringLiteral(".xml");
    KopyaYaz(dizin + ad, xml);
}

void TProYardimci::LogInews(const QString& ip, const QString& /*baslik*/, const QString& metin)
{
    const QDateTime simdi = QDateTime::currentDateTime();
    const QString dizin = GunDizini(QStringLiteral("Ftp"), simdi);
    LogDizinOlustur(dizin);
    const QString ad = simdi.toString(QStringLiteral("HHmmss")) + QStringLiteral(" - ") + AdParcasi(ip) +
                       QStringLiteral(" - ") + LogKodGetir() + QStringLiteral(".txt");
    KopyaYaz(dizin + ad, metin);
}
