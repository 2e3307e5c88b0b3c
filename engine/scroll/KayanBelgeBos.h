#pragma once

#include <engine/scroll/IKayanBelge.h>

// An empty script: the block takes the layout width and no height, and there are no pages.
class TKayanBelgeBos final : public IKayanBelge {
public:
    explicit TKayanBelgeBos(TKayanBlok& blok) : FBlok(blok) {}
    void CerceveHazirla(int genislik) override { FGenislik = genislik; }
    void DoBelgeDegisti() override;
    void SetGorunenAlan(double, double, bool& sayfaDegisti) override { sayfaDegisti = true; }
    void AktifResimleriOlustur(bool) override {}
    void AktifOlmayanResimleriSil() override {}

private:
    TKayanBlok& FBlok;
    int FGenislik = 500;
};
