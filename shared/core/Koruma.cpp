#include "Koruma.h"

#include <shared/core/Gunluk.h>
#include <shared/core/Hata.h>

#include <exception>

void KorumaHataYaz(const QString& mesaj)
{
    TGunluk::HataYaz(mesaj);
}

bool KorumaliCalistir(const QString& onEk, const std::function<void()>& govde)
{
    try {
        govde();
        return true;
    } catch (const THata& e) {
        KorumaHataYaz(onEk + e.Mesaj());
    } catch (const std::exception& e) {
        KorumaHataYaz(onEk + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        KorumaHataYaz(onEk + QStringLiteral("unknown error"));
    }
    return false;
}
