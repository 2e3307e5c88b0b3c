/*
 * Turns a YAYIN GORUNTU payload into a size percent and codes the captured picture at that
 * fraction of its size.
 */
#include "YayinGoruntu.h"

#include <shared/prompter/ProYardimciPrompter.h>
#include <shared/text/GenelYardimci.h>

#include <algorithm>

int YayinGoruntuYuzde(const QString& veri)
{
    int yuzde = std::clamp(TamSayiOkuGevsek(Kirp(veri)), 0, 100);
    // Example: "5" gives 10, while "0" gives 100.
    if (yuzde == 0)
        yuzde = 100;
    else if (yuzde < 10)
        yuzde = 10;
    return yuzde;
}

QByteArray YayinGoruntuKodla(const QImage& yakalama, const QString& veri)
{
    return TProYardimci::GoruntuKodla(yakalama, YayinGoruntuYuzde(veri) / 100.0, false);
}
