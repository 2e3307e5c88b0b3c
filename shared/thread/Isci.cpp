#include "Isci.h"

#include <shared/core/Koruma.h>

#include <pthread.h>

#include <system_error>

namespace {

constexpr qsizetype kAdSiniri = 15; // the kernel keeps 15 bytes of a thread's name

} // namespace

TIsci::TIsci(QByteArray ad, std::function<void()> uyandir, TDevir& devir)
    : FAd(ad.left(kAdSiniri)), FUyandir(std::move(uyandir)), FDevir(devir), FSahip(devir.YeniSahip())
{
}

TIsci::~TIsci()
{
    Durdur();
}

bool TIsci::Baslat(std::function<void()> govde)
{
    // A run that has ended keeps its owner, so what it queued last still runs; one still going is stopped.
    if (FIplik.joinable() && FBitti)
        FIplik.join();
    Durdur();
    if (FIptalEdildi) {
        FSahip = FDevir.YeniSahip(); // a cancelled owner refuses every later step
        FIptalEdildi = false;
    }
    FDur = false;
    FBitti = false;
    try {
        FIplik = std::thread([this, govde = std::move(govde)] {
            pthread_setname_np(pthread_self(), FAd.constData());
            KorumaliCalistir(QString::fromLatin1(FAd) + QStringLiteral(": "), govde);
            FBitti = true;
        });
    } catch (const std::system_error& e) {
        FBitti = true;
        KorumaHataYaz(QStringLiteral("%1: cannot start the thread: %2")
                          .arg(QString::fromLatin1(FAd), QString::fromLocal8Bit(e.what())));
        return false;
    }
    return true;
}

void TIsci::DurIste()
{
    if (!FIplik.joinable())
        return;
    FDur = true;
    if (FUyandir)
        FUyandir();
}

void TIsci::Durdur()
{
    if (!FIplik.joinable())
        return;
    DurIste();
    FDevir.Iptal(FSahip);
    FIptalEdildi = true;
    FDevir.BekleyerekBosalt([this] { return FBitti.load(); });
    FIplik.join();
}
