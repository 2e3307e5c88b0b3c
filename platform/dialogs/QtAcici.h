#pragma once

#include <platform/dialogs/IAcici.h>

// Opens through QDesktopServices; shows files through the session bus's file-manager service.
class TQtAcici final : public IAcici {
public:
    bool Ac(const QUrl& adres) override;
    bool KonumGoster(const QString& dosya) override;
};
