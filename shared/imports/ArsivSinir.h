#pragma once

#include <QtGlobal>

// Caps on what an imported package may inflate to, so a hostile file fails cleanly instead of filling memory.
struct TArsivSinir {
    qint64 GirdiEnFazlaBayt = 64LL * 1024 * 1024;   // one entry, inflated
    qint64 ToplamEnFazlaBayt = 512LL * 1024 * 1024; // all entries read from one archive, inflated
    qint64 GirdiEnFazlaAdet = 100000;               // entries in the directory
};
