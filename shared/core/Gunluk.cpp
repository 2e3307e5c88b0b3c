/*
 * Appends timestamped lines to a monthly log file in an Engine or Studio subfolder of the
 * configured folder, and echoes errors to standard error. Ayarla pushes the folder and the
 * on-switch. Until DurumBilindi is called, lines said while logging is off are buffered: up to 500
 * are kept and later ones are only counted. DurumBilindi flushes them when logging is on, while
 * DurumBilinmiyor drops them and starts buffering again. Separate mutexes guard the settings, the
 * file writes, the buffer and standard error.
 */
#include "Gunluk.h"

#include <shared/core/Hata.h>
#include <shared/core/ProgramKimlik.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <sys/stat.h>

namespace {

// The pushed values are read from any thread; the writes to one file go one at a time.
QMutex GAyarKilit;
QString GDizin;
bool GAktif = false;
QMutex GYazKilit;

// Lines said before the settings were read, kept for the log once logging is known to be on.
QMutex GBekleyenKilit;
bool GBilinir = false;
QList<std::pair<QDateTime, QString>> GBekleyen;
constexpr qsizetype kBekleyenSiniri = 500;
qsizetype GBekleyenAtilan = 0;
QMutex GStderrKilit;

void SatirYaz(const QString& kok, const QDateTime& simdi, const QString& mesaj)
{
    QByteArray satir;
    // An empty message gives a bare line break with no timestamp.
    if (!mesaj.isEmpty())
        satir = (simdi.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QLatin1Char('\t') + mesaj).toLocal8Bit();
    satir += "\r\n";

    const QString dizin = kok + (EngineMi() ? QStringLiteral("Engine/") : QStringLiteral("Studio/"));
    // There is one file per calendar month, named from the line's own time, so buffered lines land
    // in the month they were said in.
    const QString dosya =
        dizin + QStringLiteral("LM ") + simdi.toString(QStringLiteral("yyyy-MM")) + QStringLiteral(".log");
    // Folder creation and the append share one lock, so lines from different threads never
    // interleave in a file. A failed open or a short write throws THata.
    QMutexLocker kilit(&GYazKilit);
    TGunluk::DizinOlustur(dizin);
    QFile f(dosya);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw THata(QStringLiteral("Cannot open the log file %1: %2").arg(dosya, f.errorString()));
    if (f.write(satir) != satir.size())
        throw THata(QStringLiteral("Cannot write the log file %1: %2").arg(dosya, f.errorString()));
}

void StderrYaz(const QString& metin)
{
    const QByteArray satir = metin.toLocal8Bit() + '\n';
    QMutexLocker kilit(&GStderrKilit);
    std::fwrite(satir.constData(), 1, size_t(satir.size()), stderr);
    // The flush after each line makes it visible even if the process ends right after.
    std::fflush(stderr);
}

// The pushed folder when logging is on, else empty.
QString AcikKok()
{
    QMutexLocker kilit(&GAyarKilit);
    return GAktif ? GDizin : QString();
}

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
    // Only a missing root is built here. Its parent is made with default permissions, the root
    // itself with mode 0700, and an EEXIST from a concurrent creation is accepted. The subfolder
    // is made afterwards.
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

bool TGunluk::Yaz(const QString& mesaj)
{
    const QDateTime simdi = QDateTime::currentDateTime();
    const QString kok = AcikKok();
    // With logging off, lines are buffered only while the state is unknown; once it is known they
    // are dropped. Both cases return false.
    if (kok.isEmpty()) {
        QMutexLocker kilit(&GBekleyenKilit);
        if (!GBilinir) {
            if (GBekleyen.size() < kBekleyenSiniri)
                GBekleyen.append({simdi, mesaj});
            else
                ++GBekleyenAtilan;
        }
        return false;
    }
    SatirYaz(kok, simdi, mesaj);
    return true;
}

void TGunluk::HataYaz(const QString& mesaj)
{
    // One line on standard error, so a failure is seen with the log off too.
    QString tekSatir = mesaj;
    // The "\r\n" pair is replaced first so it becomes one space, not two.
    tekSatir.replace(QLatin1String("\r\n"), QLatin1String(" "));
    tekSatir.replace(u'\r', u' ');
    tekSatir.replace(u'\n', u' ');
    StderrYaz(tekSatir);
    // A failed log write is reported on standard error instead of being thrown to the caller.
    try {
        Yaz(mesaj);
    } catch (const std::exception& e) {
        StderrYaz(QStringLiteral("(the program log cannot be written: %1)").arg(QString::fromLocal8Bit(e.what())));
    }
}

void TGunluk::DurumBilindi()
{
    QList<std::pair<QDateTime, QString>> bekleyen;
    qsizetype atilan = 0;
    {
        QMutexLocker kilit(&GBekleyenKilit);
        GBilinir = true;
        // The buffer is swapped out under the lock and written outside it, so file I/O does not
        // block new lines. Setting GBilinir stops any further buffering.
        bekleyen.swap(GBekleyen);
        std::swap(atilan, GBekleyenAtilan);
    }
    const QString kok = AcikKok();
    if (kok.isEmpty())
        return;
    try {
        for (const auto& [zaman, mesaj] : bekleyen)
            SatirYaz(kok, zaman, mesaj);
        if (atilan > 0)
            SatirYaz(kok, QDateTime::currentDateTime(),
                     QStringLiteral("Log: %1 earlier line(s) were not kept.").arg(atilan));
    } catch (const std::exception& e) {
        StderrYaz(QStringLiteral("(the program log cannot be written: %1)").arg(QString::fromLocal8Bit(e.what())));
    }
}

void TGunluk::DurumBilinmiyor()
{
    // Returns to the starting state: lines are buffered again, and anything kept earlier is
    // discarded.
    QMutexLocker kilit(&GBekleyenKilit);
    GBilinir = false;
    GBekleyen.clear();
    GBekleyenAtilan = 0;
}
