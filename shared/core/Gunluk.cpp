#include "Gunluk.h"

#include <shared/core/Hata.h>
#include <shared/core/ProgramKimlik.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// The pushed values are read from any thread; the writes to one file go one at a time.
QMutex GAyarKilit;
QString GDizin;
bool GAktif = false;
QMutex GYazKilit;

} // namespace

void TGunluk::Ayarla(const QString& dizin, bool aktif)
{
    QMutexLocker kilit(&GAyarKilit);
    GDizin = dizin;
    GAktif = aktif;
}

QString TGunluk::Dizin()
{
    QMutexLocker kilit(&GAyarKilit);
    return GDizin;
}

bool TGunluk::Aktif()
{
    QMutexLocker kilit(&GAyarKilit);
    return GAktif;
}

void TGunluk::DizinOlustur(const QString& dizin)
{
    if (QDir(dizin).exists())
        return;
    const QString kok = QDir::cleanPath(Dizin());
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

void TGunluk::Yaz(const QString& mesaj)
{
    QString kok;
    {
        QMutexLocker kilit(&GAyarKilit);
        if (!GAktif || GDizin.isEmpty())
            return;
        kok = GDizin;
    }
    const QDateTime simdi = QDateTime::currentDateTime();
    QByteArray satir;
    if (!mesaj.isEmpty())
        satir = (simdi.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QLatin1Char('\t') + mesaj).toLocal8Bit();
    satir += "\r\n";

    const QString dizin = kok + (EngineMi() ? QStringLiteral("Engine/") : QStringLiteral("Studio/"));
    const QString dosya =
        dizin + QStringLiteral("LM ") + simdi.toString(QStringLiteral("yyyy-MM")) + QStringLiteral(".log");
    QMutexLocker kilit(&GYazKilit);
    DizinOlustur(dizin);
    QFile f(dosya);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw THata(QStringLiteral("Cannot open the log file %1: %2").arg(dosya, f.errorString()));
    if (f.write(satir) != satir.size())
        throw THata(QStringLiteral("Cannot write the log file %1: %2").arg(dosya, f.errorString()));
}
