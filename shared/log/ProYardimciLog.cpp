/*
 * Log writers of TProYardimci. The log calls pass straight to TGunluk, and LogMos and LogInews
 * store message copies in day folders under the log folder. Each copy's name is built from the
 * time, the peer address, a running number and, for MOS, the title, with path separators and
 * control characters replaced. File writes use POSIX calls. DosyaYeniYaz creates a file that must
 * not exist yet, and DosyaTamYaz writes a hidden temporary file and renames it over the target.
 * Both rely on TumunuYaz, which writes, syncs and closes, and removes the file on any failure.
 */
#include "ProYardimci.h"

#include <shared/core/Gunluk.h>
#include <shared/core/Hata.h>
#include <shared/text/GenelYardimci.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Shared by every thread; fetch_add keeps each code unique.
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
    // Each ".." becomes "_", so "a..b" turns into "a_b" and no part can climb out of the folder.
    while (s.contains(QLatin1String("..")))
        s.replace(QLatin1String(".."), QLatin1String("_"));
    if (s.size() > kAdParcaSiniriBayt)
        s.truncate(kAdParcaSiniriBayt); // a code unit is at least one byte
    // Dropping a trailing high surrogate keeps the cut from leaving half a pair.
    if (!s.isEmpty() && s.back().isHighSurrogate())
        s.chop(1);
    // The limit is in UTF-8 bytes: 80 units of three-byte characters make 240 bytes, so units come
    // off the end until the encoded part fits.
    while (s.toUtf8().size() > kAdParcaSiniriBayt) {
        s.chop(1);
        if (!s.isEmpty() && s.back().isHighSurrogate())
            s.chop(1);
    }
    return s;
}

void KopyaYaz(const QString& yol, const QString& icerik)
{
    // The copy starts with the UTF-8 byte order mark.
    TProYardimci::DosyaTamYaz(yol, QByteArrayLiteral("\xEF\xBB\xBF") + icerik.toUtf8());
}

QString GunDizini(const QString& tur, const QDateTime& simdi)
{
    // Layout is the log folder, then tur, then yyyy-MM, then dd, giving one folder per month and
    // day.
    return TGunluk::Dizin() + tur + QLatin1Char('/') + simdi.toString(QStringLiteral("yyyy-MM")) + QLatin1Char('/') +
           simdi.toString(QStringLiteral("dd")) + QLatin1Char('/');
}

} // namespace

namespace {

// Writes the bytes into an open new file, syncs it when asked and closes it; on any failure the file is removed and
// THata names yol and the reason.
void TumunuYaz(int fd, const QByteArray& dosya, const QString& yol, const QByteArray& veri, bool esitle = true)
{
    // fd is set to -1 once closed, so a failing close is not closed twice. Every path through the
    // lambda unlinks the file and throws, so no partial file remains.
    const auto hata = [&](int kod) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(dosya.constData());
        throw THata(QStringLiteral("Cannot write %1: %2").arg(yol, QString::fromLocal8Bit(std::strerror(kod))));
    };
    const char* p = veri.constData();
    qint64 kalan = veri.size();
    while (kalan > 0) {
        // write may take fewer bytes than asked, so the loop advances by n. EINTR retries, and a
        // zero return is reported as EIO so the loop cannot spin.
        const ssize_t n = ::write(fd, p, size_t(kalan));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            hata(n < 0 ? errno : EIO);
        p += n;
        kalan -= n;
    }
    if (esitle && ::fsync(fd) != 0)
        hata(errno);
    const int kapat = ::close(fd);
    fd = -1;
    if (kapat != 0)
        hata(errno);
}

THata YazmaHatasi(const QString& yol, int kod)
{
    return THata(QStringLiteral("Cannot write %1: %2").arg(yol, QString::fromLocal8Bit(std::strerror(kod))));
}

} // namespace

void TProYardimci::DosyaYeniYaz(const QString& yol, const QByteArray& veri, bool esitle)
{
    const QByteArray dosya = QFile::encodeName(yol);
    // O_EXCL makes the open fail when the file exists, so nothing is overwritten; mode 0600 limits
    // access to the owner.
    const int fd = ::open(dosya.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw YazmaHatasi(yol, errno);
    TumunuYaz(fd, dosya, yol, veri, esitle);
}

void TProYardimci::DosyaTamYaz(const QString& yol, const QByteArray& veri)
{
    const QFileInfo bilgi(yol);
    // /x/a.txt gives /x/.a.txt.XXXXXX in the same folder, so the rename stays on one file system.
    // mkostemp fills in the Xs and opens the file exclusively.
    QByteArray gecici = QFile::encodeName(bilgi.absolutePath() + QStringLiteral("/.") + bilgi.fileName()) + ".XXXXXX";
    const int fd = ::mkostemp(gecici.data(), O_CLOEXEC);
    if (fd < 0)
        throw YazmaHatasi(yol, errno);
    TumunuYaz(fd, gecici, yol, veri);
    // The data is already synced and closed. If the rename fails, the temporary file is removed
    // and the old file stays.
    if (::rename(gecici.constData(), QFile::encodeName(yol).constData()) != 0) {
        // errno is saved before unlink can change it.
        const int kod = errno;
        ::unlink(gecici.constData());
        throw YazmaHatasi(yol, kod);
    }
}

bool TProYardimci::GunlukYaz(const QString& mesaj)
{
    return TGunluk::Yaz(mesaj);
}

void TProYardimci::GunlukYazDene(const QString& mesaj)
{
    try {
        TGunluk::Yaz(mesaj);
    } catch (const THata& e) {
        // The failure reason is appended to the line itself, so the line is not lost.
        TGunluk::HataYaz(mesaj + QStringLiteral(" (log failed: ") + e.Mesaj() + QLatin1Char(')'));
    }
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
    // fetch_add returns the old value, so the first code is 1, shown as "00001". Past 99999 the
    // code just has more digits.
    const quint32 kod = GLogKod.fetch_add(1) + 1;
    return QStringLiteral("%1").arg(kod, 5, 10, QLatin1Char('0'));
}

void TProYardimci::LogMos(const QString& ip, const QString& baslik, const QString& xml)
{
    const QDateTime simdi = QDateTime::currentDateTime();
    const QString dizin = GunDizini(QStringLiteral("Mos"), simdi);
    TGunluk::DizinOlustur(dizin);
    // The title goes through SonParcaGetir and then AdParcasi. The address and title parts are
    // each bounded, which keeps the whole name short.
    const QString ad = simdi.toString(QStringLiteral("HHmmss")) + QStringLiteral(" - ") + AdParcasi(ip) +
                       QStringLiteral(" - ") + LogKodGetir() + QLatin1Char(' ') + AdParcasi(SonParcaGetir(baslik)) +
                       QStringLiteral(".xml");
    KopyaYaz(dizin + ad, xml);
}

// The title is not used. The copy goes under Ftp, named by time, address and code only.
void TProYardimci::LogInews(const QString& ip, const QString& /*baslik*/, const QString& metin)
{
    const QDateTime simdi = QDateTime::currentDateTime();
    const QString dizin = GunDizini(QStringLiteral("Ftp"), simdi);
    TGunluk::DizinOlustur(dizin);
    const QString ad = simdi.toString(QStringLiteral("HHmmss")) + QStringLiteral(" - ") + AdParcasi(ip) +
                       QStringLiteral(" - ") + LogKodGetir() + QStringLiteral(".txt");
    KopyaYaz(dizin + ad, metin);
}
