#include "Bildirim.h"

#include <platform/localsocket/YerelSoket.h>

namespace {
// A notice must not hold up the engine: a studio that does not take it at once misses it.
constexpr int kBildirimBeklemeMs = 250;
} // namespace

void ProMesaj_EditoreGonder(quint32 mesaj)
{
    YerelSoketGonder(kStudioSoketAdi, TYerelMesaj::Bildirim(mesaj, 0), kBildirimBeklemeMs);
}
