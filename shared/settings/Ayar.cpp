#include "Ayar.h"

TAyar Ayar;

void TAyar::Free()
{
    AktifDilVeri.reset();
}
