/*
 * Installs a pinned npm package into a folder once, for tests in several processes that may ask at
 * the same time, and returns an empty string or the reason it could not. A lock file in the folder
 * puts callers in turn: the first runs npm install, and the others find the package there when
 * they get the lock.
 */
#include "MosNpm.h"

#include <tests/support/Bekle.h>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr const char* kPaket = "@mos-connection/connector@4.1.1";

} // namespace

QString MosNpmHazirla(const QString& dizin)
{
    // Tests of several executables may ask at once; one installs, the others wait for it.
    QDir().mkpath(dizin);
    QLockFile kilit(dizin + QStringLiteral("/.kurulum.lock"));
    // The lock is not treated as stale for its age, so a waiter does not break into an install
    // that takes long.
    kilit.setStaleLockTime(0);
    if (!kilit.tryLock(360000))
        return QStringLiteral("another test's npm install did not end within 6 minutes");
    // This check comes after the lock, so a caller that waited for another's install returns at
    // once.
    if (QFileInfo::exists(dizin + QStringLiteral("/node_modules/@mos-connection/connector/package.json")))
        return {};
    if (QStandardPaths::findExecutable(QStringLiteral("npm")).isEmpty())
        return QStringLiteral("npm is not installed");
    QProcess npm;
    npm.setProcessChannelMode(QProcess::MergedChannels);
    npm.start(QStringLiteral("npm"),
              {QStringLiteral("install"), QStringLiteral("--prefix"), dizin, QStringLiteral("--no-audit"),
               QStringLiteral("--no-fund"), QStringLiteral("--no-save"), QString::fromLatin1(kPaket)});
    if (!npm.waitForStarted(kUzunBeklemeMs))
        return QStringLiteral("npm does not start");
    if (!DonguyleBekle([&] { return npm.state() == QProcess::NotRunning; }, 300000)) {
        npm.kill();
        // After kill, npm is waited for so that it has ended before the QProcess is destroyed.
        npm.waitForFinished();
        return QStringLiteral("npm install did not end within 5 minutes (no network?)");
    }
    // The output includes stderr because the channels are merged; only its last 400 characters go
    // into the message.
    if (npm.exitStatus() != QProcess::NormalExit || npm.exitCode() != 0)
        return QStringLiteral("npm install failed (no network?): ") + QString::fromLocal8Bit(npm.readAll()).right(400);
    return {};
}
