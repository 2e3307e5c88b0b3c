/*
 * Takes and tests named locks as whole-file write locks held through open file descriptions of
 * <folder>/<name>.lock. Al keeps each locking descriptor open in FTutulan, under FKilit, until the
 * object is destroyed, and closing them then releases the locks. Var opens its own read-only
 * descriptor only to ask the kernel, then closes it.
 */
#include "OfdKilit.h"

#include <platform/runtime/CalismaZamani.h>

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct flock TumDosyaYazma()
{
    struct flock k {};
    k.l_type = F_WRLCK;
    k.l_whence = SEEK_SET;
    k.l_start = 0;
    k.l_len = 0; // the whole file
    k.l_pid = 0; // required to be 0 for open-file-description locks
    return k;
}

} // namespace

TOfdKilit::TOfdKilit(const QString& dizin) : FDizin(dizin)
{
    // An empty folder stays empty, so that DosyaYolu asks for the runtime folder at each call.
    if (!FDizin.isEmpty() && !FDizin.endsWith(QLatin1Char('/')))
        FDizin += QLatin1Char('/');
}

TOfdKilit::~TOfdKilit()
{
    QMutexLocker kilit(&FKilit);
    for (int fd : std::as_const(FTutulan))
        ::close(fd);
    FTutulan.clear();
}

bool TOfdKilit::AdGecerli(const QString& ad)
{
    return !ad.isEmpty() && ad != QLatin1String(".") && ad != QLatin1String("..") && !ad.contains(QLatin1Char('/')) &&
           !ad.contains(QChar(0));
}

QString TOfdKilit::DosyaYolu(const QString& ad) const
{
    const QString dizin = FDizin.isEmpty() ? CalismaZamaniDizini() : FDizin;
    return dizin + ad + QStringLiteral(".lock");
}

bool TOfdKilit::Al(const QString& ad)
{
    if (!AdGecerli(ad))
        return false;
    // O_NOFOLLOW makes a symlink at the lock path fail to open instead of locking its target.
    const QByteArray yol = QFile::encodeName(DosyaYolu(ad));
    // CLOEXEC: a child sharing this description would keep the lock alive after we end.
    const int fd = ::open(yol.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    struct stat bilgi {};
    // Only a regular file is locked; anything else under that name is closed and refused.
    if (::fstat(fd, &bilgi) != 0 || !S_ISREG(bilgi.st_mode)) {
        ::close(fd);
        return false;
    }
    struct flock k = TumDosyaYazma();
    // F_OFD_SETLK never waits. A lock held through any other description fails at once, even one
    // opened by this same object, so a second Al for a held name returns false.
    if (::fcntl(fd, F_OFD_SETLK, &k) != 0) {
        ::close(fd);
        return false;
    }
    QMutexLocker kilit(&FKilit);
    // The descriptor must stay open, because closing it would release the lock.
    FTutulan.insert(ad, fd);
    return true;
}

bool TOfdKilit::Var(const QString& ad)
{
    if (!AdGecerli(ad))
        return false;
    const QByteArray yol = QFile::encodeName(DosyaYolu(ad));
    const int fd = ::open(yol.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        // Only a missing file says "nobody": a file we may not open still names a holder.
        return errno != ENOENT;
    struct flock k = TumDosyaYazma();
    const bool sorgu = ::fcntl(fd, F_OFD_GETLK, &k) == 0;
    ::close(fd);
    if (!sorgu)
        return true;
    // GETLK sets l_type to F_UNLCK only when nothing would block a write lock. Any other holder,
    // including this process through Al's descriptor, therefore reports true.
    return k.l_type != F_UNLCK;
}
