#include "Koruma.h"

#include <shared/core/Gunluk.h>
#include <shared/core/Hata.h>

#include <QDebug>

#include <exception>

void KorumaHataYaz(const QString& mesaj)
{
    try {
        TGunluk::Yaz(mesaj);
    } catch (const std::exception& e) {
        // The log itself failed: stderr is the last place left to say it.
        qWarning().noquote() << mesaj << "(log failed:" << e.what() << ")";
    }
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
