#include "ProgramKimlik.h"

#include <atomic>

namespace {
std::atomic<TProgramTur> GKimlik{TProgramTur::Studio};
}

void ProgramKimlikAyarla(TProgramTur tur)
{
    GKimlik.store(tur);
}

TProgramTur ProgramKimlik()
{
    return GKimlik.load();
}
