#pragma once

#include <QString>
#include <QUrl>

// Hands files, folders and addresses to the desktop; a seam so headless tests never open anything.
class IAcici {
public:
    virtual ~IAcici() = default;
    // Opens the address with the desktop's default application. Only file, http and https are opened.
    virtual bool Ac(const QUrl& adres) = 0;
    // Shows the local file selected in a file-manager window; false when no file manager answered.
    virtual bool KonumGoster(const QString& dosya) = 0;

    static bool SemaIzinli(const QUrl& adres)
    {
        const QString sema = adres.scheme();
        return sema == QLatin1String("file") || sema == QLatin1String("http") || sema == QLatin1String("https");
    }
};
