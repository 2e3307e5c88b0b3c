#pragma once

#include <platform/dialogs/IAcici.h>

#include <QList>
#include <QStringList>

// Records what would have been opened; linked by tests only.
class TAciciSahte final : public IAcici {
public:
    bool KonumBasarili = true; // false drives the fall-back to opening the folder
    QList<QUrl> Acilan;
    QStringList Gosterilen;

    bool Ac(const QUrl& adres) override
    {
        Acilan.append(adres);
        return true;
    }
    bool KonumGoster(const QString& dosya) override
    {
        Gosterilen.append(dosya);
        return KonumBasarili;
    }
};
