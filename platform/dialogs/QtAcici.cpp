/*
 * Opens an address with the desktop's default handler, and shows a local file in the file manager
 * by calling the FileManager1 ShowItems method on the session bus through a dbus-send child
 * process. Ac refuses any address that is invalid or refused by SemaIzinli. KonumGoster blocks the
 * caller until the child ends or is killed.
 */
#include "QtAcici.h"

#include <QDesktopServices>
#include <QProcess>

namespace {
// This is the reply timeout given to dbus-send. The process wait below adds 2000 ms to it, so
// dbus-send normally gives up first.
constexpr int kYanitBeklemeMs = 3000;
}

bool TQtAcici::Ac(const QUrl& adres)
{
    if (!adres.isValid() || !SemaIzinli(adres))
        return false;
    return QDesktopServices::openUrl(adres);
}

bool TQtAcici::KonumGoster(const QString& dosya)
{
    // dbus-send splits array items at commas, so a comma in the path travels percent-encoded.
    QByteArray adres = QUrl::fromLocalFile(dosya).toEncoded();
    adres.replace(',', "%2C");
    QProcess p;
    p.setProgram(QStringLiteral("dbus-send"));
    p.setArguments({QStringLiteral("--session"), QStringLiteral("--print-reply"),
                    QStringLiteral("--reply-timeout=%1").arg(kYanitBeklemeMs),
                    QStringLiteral("--dest=org.freedesktop.FileManager1"), QStringLiteral("--type=method_call"),
                    QStringLiteral("/org/freedesktop/FileManager1"),
                    QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
                    QStringLiteral("array:string:") + QString::fromLatin1(adres), QStringLiteral("string:")});
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted())
        return false;
    // If the child is still running after 5000 ms, it is killed and waited for before returning
    // false.
    if (!p.waitForFinished(kYanitBeklemeMs + 2000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
