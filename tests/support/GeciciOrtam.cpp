/*
 * Sets up and tears down a per-test environment. The constructor saves HOME and the XDG variables,
 * makes matching folders under a temporary directory and points the variables at them, and the
 * destructor puts the saved values back. Two helpers write and read whole files.
 */
#include "GeciciOrtam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const char* const kDegiskenler[] = {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"};
}

TGeciciOrtam::TGeciciOrtam()
{
    for (const char* ad : kDegiskenler) {
        FEski.append({QByteArray(ad), qgetenv(ad)});
    }
    const QString kok = FDizin.path();
    QDir().mkpath(kok + "/home");
    QDir().mkpath(kok + "/data");
    QDir().mkpath(kok + "/cache");
    QDir().mkpath(kok + "/config");
    QDir().mkpath(kok + "/run");
    // Owner-only access on the runtime folder, as the XDG runtime directory rule requires (mode
    // 0700).
    QFile::setPermissions(kok + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", QFile::encodeName(kok + "/home"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(kok + "/data"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(kok + "/cache"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(kok + "/config"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(kok + "/run"));
}

TGeciciOrtam::~TGeciciOrtam()
{
    for (const auto& [ad, deger] : FEski) {
        // A null saved value means the variable was unset before, so it is removed rather than set
        // to empty.
        if (deger.isNull())
            qunsetenv(ad.constData());
        else
            qputenv(ad.constData(), deger);
    }
}

QString DosyaYaz(const QString& yol, const QByteArray& icerik)
{
    QDir().mkpath(QFileInfo(yol).absolutePath());
    QFile f(yol);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ADD_FAILURE() << "cannot write " << yol.toStdString();
    f.write(icerik);
    return yol;
}

QByteArray DosyaOku(const QString& yol)
{
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
