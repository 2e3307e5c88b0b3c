#pragma once

#include <csignal>

#include <sys/resource.h>

// A full disk as the file path meets it, unprivileged: while this lives, a write that would make any file of this
// process larger than the limit fails with EFBIG (the signal it would raise is ignored), then the limit goes back.
class TDosyaBoyutSiniri {
public:
    explicit TDosyaBoyutSiniri(rlim_t sinirBayt)
    {
        FEskiSinyal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &FEski);
        rlimit yeni = FEski;
        yeni.rlim_cur = sinirBayt;
        ::setrlimit(RLIMIT_FSIZE, &yeni);
    }
    ~TDosyaBoyutSiniri()
    {
        ::setrlimit(RLIMIT_FSIZE, &FEski);
        std::signal(SIGXFSZ, FEskiSinyal);
    }
    TDosyaBoyutSiniri(const TDosyaBoyutSiniri&) = delete;
    TDosyaBoyutSiniri& operator=(const TDosyaBoyutSiniri&) = delete;

private:
    rlimit FEski{};
    void (*FEskiSinyal)(int) = SIG_DFL;
};
