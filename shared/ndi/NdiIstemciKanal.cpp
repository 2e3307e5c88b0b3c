/*
 * Runs a TNdiIstemci capture loop on a TIsci worker thread. YayinHazirla stores the source and
 * creates the receiver once. Baslat starts the worker, which runs Execute through
 * KorumaliCalistir. Durdur and the destructor stop the worker, whose stop action ends the
 * receiver's loop.
 */
#include "NdiIstemciKanal.h"

#include <shared/core/Koruma.h>
#include <shared/ndi/NdiIstemci.h>

TNdiIstemciKanal::TNdiIstemciKanal(INdiKutuphane& kutuphane)
    : FKutuphane(kutuphane), FIsci(QByteArrayLiteral("ndi-istemci"), [this] { FNdiIstemci->Durdur(); })
{
}

TNdiIstemciKanal::~TNdiIstemciKanal()
{
    Durdur();
}

void TNdiIstemciKanal::YayinHazirla(const QString& AYayinAdi, const QString& AYayinAdres)
{
    FYayinAdi = AYayinAdi;
    FYayinAdres = AYayinAdres;
    // Later calls only change the source used by the next Baslat; the receiver and its frame route
    // stay.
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
    // Starts no second thread while one runs, and does nothing before YayinHazirla.
    if (FIsci.Calisiyor() || !FNdiIstemci)
        return;
    FIsci.Baslat([this] { KorumaliCalistir(QStringLiteral("NDI Receiver Exception: "), [this] { Execute(); }); });
}

void TNdiIstemciKanal::Durdur()
{
    FIsci.Durdur();
}

// The byte arrays made here live until the loop returns, which Baslat's source record needs.
void TNdiIstemciKanal::Execute()
{
    // Single-byte texts, as the runtime takes them.
    FNdiIstemci->Baslat(FYayinAdi.toUtf8(), FYayinAdres.toUtf8());
}

bool TNdiIstemciKanal::GoruntuAl(QImage& Goruntu, bool AGoruntuFlip, bool) const
{
    return FNdiIstemci && FNdiIstemci->NdiBitmapFmxGetir(Goruntu, AGoruntuFlip);
}
