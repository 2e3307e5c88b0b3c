// lumascrip-register-contour <absolute path of the client library>
// Gives the logged-in user access to Contour devices through a udev rule, then records the client's class entry
// naming the library. Exit code 0 on success, 77 when a folder refused us (administrator rights needed), else 1.
#include <platform/contour/JogContourYardimci.h>
#include <platform/registry/KayitDefteri.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kTamam = 0;
constexpr int kHata = 1;
constexpr int kKullanim = 2;
constexpr QLatin1String kVarsayilanKuralDizin("/etc/udev/rules.d/");
constexpr QLatin1String kKuralDosya("70-lumascrip-contour.rules");

// "uaccess" hands the device to whoever holds the seat; the rule must sort before 73-seat-late.rules.
constexpr char kKural[] = "# Contour jog/shuttle controllers (vendor 0b33): read access for the logged-in user.\n"
                          "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"0b33\", TAG+=\"uaccess\"\n"
                          "SUBSYSTEM==\"input\", KERNEL==\"event*\", ATTRS{idVendor}==\"0b33\", TAG+=\"uaccess\"\n";

void Yaz(const QString& metin)
{
    std::fprintf(stderr, "%s: %s\n", kContourKayitYardimci.data(), metin.toLocal8Bit().constData());
}

bool YetkiReddi(int hata)
{
    return hata == EACCES || hata == EPERM || hata == EROFS;
}

// The deepest folder of the path that exists decides whether we may write there.
int YazmaHatasi(const QString& dizin)
{
    QString d = QDir::cleanPath(dizin);
    while (!QFileInfo::exists(d) && d != QLatin1String("/"))
        d = QFileInfo(d).path();
    if (::access(QFile::encodeName(d).constData(), W_OK) != 0 && YetkiReddi(errno))
        return kContourKayitYetkiYok;
    return kHata;
}

int DosyaYaz(const QString& dizin, const QString& ad, const QByteArray& icerik)
{
    if (!QDir().mkpath(dizin)) {
        Yaz(QStringLiteral("cannot create %1").arg(dizin));
        return YazmaHatasi(dizin);
    }
    QSaveFile dosya(dizin + QLatin1Char('/') + ad);
    if (!dosya.open(QIODevice::WriteOnly) || dosya.write(icerik) != icerik.size() || !dosya.commit()) {
        Yaz(QStringLiteral("cannot write %1: %2").arg(dosya.fileName(), dosya.errorString()));
        return YazmaHatasi(dizin);
    }
    QFile::setPermissions(dosya.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther);
    return kTamam;
}

QString UdevadmBul()
{
    for (const char* yol : {"/usr/bin/udevadm", "/bin/udevadm", "/sbin/udevadm", "/usr/sbin/udevadm"}) {
        if (QFileInfo(QLatin1String(yol)).isExecutable())
            return QLatin1String(yol);
    }
    return {};
}

// Best effort: without a running udev the rule applies from the next start.
void UdevYenile()
{
    const QString udevadm = UdevadmBul();
    if (udevadm.isEmpty())
        return;
    for (const QStringList& arg : {QStringList{QStringLiteral("control"), QStringLiteral("--reload-rules")},
                                   QStringList{QStringLiteral("trigger"), QStringLiteral("--action=change"),
                                               QStringLiteral("--attr-match=idVendor=0b33")}}) {
        QProcess p;
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(udevadm, arg);
        if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            Yaz(QStringLiteral("udevadm %1 did not succeed; the rule applies after a restart").arg(arg.join(' ')));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication uygulama(argc, argv);
    const QStringList arg = uygulama.arguments().mid(1);
    if (arg.size() != 1) {
        Yaz(QStringLiteral("usage: %1 <absolute path of the client library>").arg(kContourKayitYardimci));
        return kKullanim;
    }
    // Only one of our own library names, as an absolute path to an existing file, is ever recorded.
    const QFileInfo kutuphane(arg.first());
    if (!kutuphane.isAbsolute() || !kutuphane.isFile() ||
        (kutuphane.fileName() != kContourKutuphane1 && kutuphane.fileName() != kContourKutuphane2)) {
        Yaz(QStringLiteral("not a Contour client library: %1").arg(arg.first()));
        return kKullanim;
    }
    const QString yol = QDir::cleanPath(kutuphane.absoluteFilePath());

    const QString ortamKural = qEnvironmentVariable("LUMASCRIP_UDEV_RULES_DIR");
    const QString kuralDizin = ortamKural.isEmpty() ? QString(kVarsayilanKuralDizin) : ortamKural;
    if (const int k = DosyaYaz(kuralDizin, kKuralDosya, kKural); k != kTamam)
        return k;
    if (ortamKural.isEmpty())
        UdevYenile();

    // The class entry last: it is what the check reads, so it exists only when the rest is in place.
    const QString sinif =
        TKayitDefteri::KokDizin() + QString(kContourSinifAnahtar).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (const int k = DosyaYaz(sinif, TKayitDefteri::DegerDosyaAdi(QString()), yol.toUtf8() + '\n'); k != kTamam)
        return k;
    return kTamam;
}
