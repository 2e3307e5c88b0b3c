// JogLinkSetup: registers the Contour client when it is not registered and reports the outcome in one message.
#include <platform/contour/JogContourYardimci.h>

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    std::unique_ptr<QCoreApplication> uygulama;
    // A GUI application is created only when ContourEkranVar reports a display, and
    // QT_QPA_PLATFORM is set to xcb only when the user has not already chosen a platform;
    // otherwise a console application is enough.
    if (ContourEkranVar()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "xcb");
        uygulama = std::make_unique<QApplication>(argc, argv);
    } else {
        uygulama = std::make_unique<QCoreApplication>(argc, argv);
    }

    const TContourOrtam ortam = TContourOrtam::Varsayilan();
    // Registration is tried only when the client is not yet registered, and success is judged by
    // checking again afterwards rather than by the registering call itself; that call only fills
    // yetkiYok.
    bool tamam = ContourIstemciKayitli(ortam);
    bool yetkiYok = false;
    if (!tamam) {
        ContourIstemciKaydet(ortam, &yetkiYok);
        tamam = ContourIstemciKayitli(ortam);
    }

    QString metin = tamam ? QStringLiteral("Jog Link Support installed successfully.")
                          : QStringLiteral("Error: Installation is unsuccessful!");
    if (!tamam && yetkiYok) {
        const QString neden = QStringLiteral("The installation needs administrator rights.");
        metin += QLatin1Char('\n') + neden;
        std::fprintf(stderr, "JogLinkSetup: %s\n", neden.toLocal8Bit().constData());
    }
    ContourMesajGoster(QStringLiteral("Mirandel Jog Link Support Installer"), metin);
    // The exit code is 0 whether or not registration succeeded, so the outcome is reported only by
    // the message and stderr.
    return 0;
}
