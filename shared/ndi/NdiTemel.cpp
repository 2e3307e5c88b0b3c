/*
 * Loads and starts the network-video runtime through the library interface once per object, and
 * records the outcome in FNdiDurum. Each failure (not loaded, processor not supported, start
 * failed) leaves kDurumYok, and the object stays usable. The destructor gives the runtime back
 * only when this object's start succeeded.
 */
#include "NdiTemel.h"

#include <shared/log/ProYardimci.h>
#include <platform/ndi/INdiKutuphane.h>

#include <QDebug>

#include <exception>

TNdiTemel::TNdiTemel(INdiKutuphane& kutuphane, const TMesajGoster& mesaj) : FKutuphane(kutuphane)
{
    FNdiDurum = kDurumDenenmedi;
    const auto goster = [&](const QString& metin) {
        Gunluk(metin);
        if (mesaj)
            mesaj(metin);
    };
    // A runtime that is not installed is an ordinary set-up: logged, no message box.
    if (!FKutuphane.Yukle()) {
        FNdiDurum = kDurumYok;
        Gunluk(QStringLiteral("NDI: %1").arg(FKutuphane.Hata()));
        return;
    }
    if (!FKutuphane.IslemciDestekli()) {
        FNdiDurum = kDurumYok;
        goster(QStringLiteral("NDI: CPU not supported. Not initialized!"));
        return;
    }
    // Only this path sets kDurumYuklu, so it is the one outcome that makes the destructor call
    // Bitir.
    if (FKutuphane.Baslat()) {
        FNdiDurum = kDurumYuklu;
    } else {
        FNdiDurum = kDurumYok;
        goster(QStringLiteral("NDI: Can not initialized!"));
    }
}

TNdiTemel::~TNdiTemel()
{
    // Only the initialisation this object made is given back.
    if (FNdiDurum == kDurumYuklu)
        FKutuphane.Bitir();
}

QString TNdiTemel::NdiSurum() const
{
    return NdiYuklendi() ? FKutuphane.Surum() : QString();
}

void TNdiTemel::Gunluk(const QString& satir)
{
    // Only a std::exception from the log writer is caught here; the line then goes to Qt's warning
    // output.
    try {
        TProYardimci::GunlukYaz(satir);
    } catch (const std::exception& e) {
        qWarning().noquote() << satir << "(log failed:" << e.what() << ")";
    }
}
