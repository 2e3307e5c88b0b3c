#include "NdiIstemciKanal.h"

#include <shared/core/Koruma.h>
#include <shared/ndi/NdiIstemci.h>

#include <pthread.h>

TNdiIstemciKanal::TNdiIstemciKanal(INdiKutuphane& kutuphane) : FKutuphane(kutuphane) {}

TNdiIstemciKanal::~TNdiIstemciKanal()
{
    Durdur();
}

void TNdiIstemciKanal::YayinHazirla(const QString& AYayinAdi, const QString& AYayinAdres)
{
    FYayinAdi = AYayinAdi;
    FYayinAdres = AYayinAdres;
    if (FNdiIstemci)
        return;
    FNdiIstemci = std::make_unique<TNdiIstemci>(FKutuphane);
    FNdiIstemci->OnGoruntuGeldi = [this](TNdiIstemci*) {
        if (OnGoruntuGeldi)
            OnGoruntuGeldi(this);
    };
}

void TNdiIstemciKanal::Baslat()
{
    if (FIplik.joinable() || !FNdiIstemci)
        return;
    FIplik = std::thread([this] {
        pthread_setname_np(pthread_self(), "ndi-istemci");
        KorumaliCalistir(QStringLiteral("NDI Receiver Exception: "), [this] { Execute(); });
    });
}

void TNdiIstemciKanal::Durdur()
{
    if (!FIplik.joinable())
        return;
    FNdiIstemci->Durdur();
    FIplik.join();
}

void TNdiIstemciKanal::Execute()
{
    // Single-byte texts, as the runtime takes them.
    FNdiIstemci->Baslat(FYayinAdi.toUtf8(), FYayinAdres.toUtf8());
}

bool TNdiIstemciKanal::GoruntuAl(QImage& Goruntu, bool AGoruntuFlip, bool) const
{
    return FNdiIstemci && FNdiIstemci->NdiBitmapFmxGetir(Goruntu, AGoruntuFlip);
}
