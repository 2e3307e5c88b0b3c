// Holds the engine's instance lock the way a running engine does, until its standard input closes.
#include <platform/lock/OfdKilit.h>
#include <shared/core/ProgramKimlik.h>

#include <cstdio>
#include <exception>

int main()
{
    TOfdKilit kilit;
    try {
        if (!kilit.Al(kEngineKilitAdi))
            return 2;
    } catch (const std::exception&) {
        return 3;
    }
    std::puts("HAZIR");
    std::fflush(stdout);
    char tampon[256];
    while (std::fgets(tampon, sizeof tampon, stdin)) {
    }
    return 0;
}
