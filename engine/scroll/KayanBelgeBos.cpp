#include "KayanBelgeBos.h"

#include <engine/scroll/KayanBelgeYonetim.h>
#include <engine/scroll/KayanBlok.h>

void TKayanBelgeBos::DoBelgeDegisti()
{
    FBlok.Resimler().clear();
    FBlok.SetGenislik(FGenislik);
    FBlok.SetYukseklik(0);
}

std::unique_ptr<IKayanBelge> KayanBelgeOlustur(const TKayanBelgeOrtam& ortam)
{
    auto belge = std::make_unique<TKayanBelgeYonetim>(
        std::make_unique<TKayanBlokBag>(ortam.Blok, ortam.AlanYukseklik, ortam.Yenile), ortam.Sonlaniyor);
    // On air the next page must be ready before the scroll reaches it.
    belge->ArkaPlanCizimAc(true);
    return belge;
}
