/*
 * Finds the per-user runtime folder. XDG_RUNTIME_DIR is used as given, with a slash appended.
 * Otherwise a private folder under /tmp is created and vetted by DizinDenetle before its path is
 * returned. Failures surface as THata carrying the system error text.
 */
#include "CalismaZamani.h"

#include <shared/core/Hata.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SistemHatasi(int kod)
{
    return QString::fromLocal8Bit(std::strerror(kod));
}

// The fallback sits in a world-writable /tmp, so anyone may have made it first: trust it only when it is
// a real folder of ours that nobody else can write to.
void DizinDenetle(const QByteArray& yol)
{
    struct stat bilgi {};
    // lstat does not follow links, so a symlink placed at the path fails the folder test below.
    if (::lstat(yol.constData(), &bilgi) != 0)
        throw THata(QStringLiteral("Cannot inspect the runtime folder %1: %2")
                        .arg(QFile::decodeName(yol), SistemHatasi(errno)));
    if (!S_ISDIR(bilgi.st_mode))
        throw THata(QStringLiteral("The runtime folder %1 is not a folder.").arg(QFile::decodeName(yol)));
    if (bilgi.st_uid != ::geteuid())
        throw THata(QStringLiteral("The runtime folder %1 belongs to another user.").arg(QFile::decodeName(yol)));
    if ((bilgi.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        throw THata(QStringLiteral("The runtime folder %1 is writable by other users.").arg(QFile::decodeName(yol)));
}

} // namespace

QString CalismaZamaniDizini()
{
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty()) {
        QString dizin = QFile::decodeName(xdg);
        if (!dizin.endsWith(QLatin1Char('/')))
            dizin += QLatin1Char('/');
        return dizin;
    }
    return YedekCalismaDizini(QStringLiteral("/tmp"));
}

QString YedekCalismaDizini(const QString& ustDizin)
{
    // cleanPath drops a trailing slash, so "/tmp/" with euid 1000 gives /tmp/lumascrip-1000.
    const QByteArray yol = QFile::encodeName(QDir::cleanPath(ustDizin)) + QByteArrayLiteral("/lumascrip-") +
                           QByteArray::number(::geteuid());
    // EEXIST is accepted because an existing folder is vetted by DizinDenetle next, just like a
    // new one.
    if (::mkdir(yol.constData(), 0700) != 0 && errno != EEXIST)
        throw THata(
            QStringLiteral("Cannot create the runtime folder %1: %2").arg(QFile::decodeName(yol), SistemHatasi(errno)));
    DizinDenetle(yol);
    return QFile::decodeName(yol) + QLatin1Char('/');
}
