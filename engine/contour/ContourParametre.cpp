/*
 * Looks for the "regcontour" switch among the command-line arguments and, when it is found,
 * registers the Contour client and reports the result. The argc/argv form scans for the switch
 * before creating anything, so a normal start builds no application object here. When the switch
 * is present, it builds a GUI or console application object depending on ContourEkranVar and shows
 * the result through ContourMesajGoster. Normalizing lowers only ASCII capitals and drops one
 * leading "-" or "/".
 */
#include "ContourParametre.h"

#include <platform/contour/JogContourYardimci.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/lang/Dil.h>

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <memory>

QString ParametreNormal(const QString& arguman)
{
    QString p = arguman;
    // Only A to Z are lowered: "-RegContour" becomes "regcontour", and other letters are left
    // unchanged.
    for (QChar& c : p) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    // Only one character is removed, so "--regcontour" becomes "-regcontour" and does not match.
    if (p.startsWith(QLatin1Char('-')) || p.startsWith(QLatin1Char('/')))
        p.remove(0, 1);
    return p;
}

bool ParametreIsle(const QString& Parametre, const TContourOrtam& ortam,
                   const std::function<void(const QString& metin)>& mesaj)
{
    if (Parametre != QLatin1String("regcontour"))
        return false;
    bool yetkiYok = false;
    // Success is judged by querying ContourIstemciKayitli afterwards; yetkiYok only adds a reason
    // to a failure.
    ContourIstemciKaydet(ortam, &yetkiYok);
    const bool tamam = ContourIstemciKayitli(ortam);
    QString metin =
        tamam ? TDil::Dil(QStringLiteral("StdMain_DeviceContourInstalled"),
                          QStringLiteral("Contour Device Support installed successfully."))
              : TDil::Dil(QStringLiteral("StdMain_DeviceUnsuccess"), QStringLiteral("Installation is unsuccessful!"));
    if (!tamam && yetkiYok) {
        const QString neden = QStringLiteral("The installation needs administrator rights.");
        metin += QLatin1Char('\n') + neden;
        // The reason also goes to stderr.
        std::fprintf(stderr, "LumascripEngine: %s\n", neden.toLocal8Bit().constData());
    }
    mesaj(metin);
    return true;
}

bool ParametreleriIsle(const QStringList& argumanlar, const TContourOrtam& ortam,
                       const std::function<void(const QString& metin)>& mesaj)
{
    for (const QString& a : argumanlar) {
        const QString p = ParametreNormal(a);
        // An argument that is empty after normalizing, such as "-" alone, is skipped; the first
        // match ends the scan.
        if (!p.isEmpty() && ParametreIsle(p, ortam, mesaj))
            return true;
    }
    return false;
}

bool ParametreleriIsle(int argc, char** argv)
{
    QStringList argumanlar;
    // argv[0] is skipped.
    for (int i = 1; i < argc; ++i)
        argumanlar.append(QString::fromLocal8Bit(argv[i]));
    bool anahtar = false;
    for (const QString& a : argumanlar)
        anahtar = anahtar || ParametreNormal(a) == QLatin1String("regcontour");
    if (!anahtar)
        return false;

    // Only for the switch: a normal start makes its own application object.
    std::unique_ptr<QCoreApplication> uygulama;
    if (ContourEkranVar()) {
        // xcb is set only when QT_QPA_PLATFORM is unset or empty.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "xcb");
        // The application object exists while the message is shown and is destroyed after the
        // result is computed.
        uygulama = std::make_unique<QApplication>(argc, argv);
    } else {
        uygulama = std::make_unique<QCoreApplication>(argc, argv);
    }
    return ParametreleriIsle(argumanlar, TContourOrtam::Varsayilan(),
                             [](const QString& metin) { ContourMesajGoster(kEngineBaslik, metin); });
}
