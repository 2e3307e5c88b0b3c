#pragma once

#include <shared/settings/AyarTablo.h>

#include <gtest/gtest.h>

#include <string>

// Gives the row's field a value other than its default that survives a write and a read; sira
// (from 1) keeps the rows of one table apart.
inline void FarkliDegerVer(TAyar& ayar, const TAyarAnahtar& s, int sira)
{
    std::visit(TZiyaret{
                   [&](TAlanMetin f) { *f(ayar) = QStringLiteral("v %1 %2").arg(s.Anahtar).arg(sira); },
                   [&](TAlanMantiksal f) { *f(ayar) = s.Varsayilan == 0; },
                   [&](TAlanTamsayi f) {
                       *f(ayar) = s.Kural == TAyarKural::Aralik ? s.Min + sira % (s.Max - s.Min + 1)
                                                                : qint32(s.Varsayilan) + sira;
                   },
                   [&](TAlanRenk f) { *f(ayar) = quint32(s.Varsayilan) ^ (0x01010101u * sira); },
                   [&](TAlanKisayol f) { *f(ayar) = quint8(s.Varsayilan + sira); },
                   [&](TAlanPaylasilan f) { *f(ayar) = s.Varsayilan == 0; },
                   [&](TAlanHizCarpan f) { *f(ayar) = 0.5; },
                   [&](TAlanAdresListe f) {
                       *f(ayar) = QStringList{"10.1.2.3", "172.16.0.40"};
                   },
               },
               s.Alan);
}

// The row's field holds the same value in both records.
inline void AyniDegerBekle(TAyar& beklenen, TAyar& okunan, const TAyarAnahtar& s)
{
    SCOPED_TRACE(std::string(s.Bolum) + "/" + s.Anahtar);
    std::visit(TZiyaret{
                   [&](TAlanPaylasilan f) { EXPECT_EQ(bool(*f(okunan)), bool(*f(beklenen))); },
                   [&](TAlanHizCarpan f) { EXPECT_DOUBLE_EQ(*f(okunan), *f(beklenen)); },
                   [&](auto f) { EXPECT_EQ(*f(okunan), *f(beklenen)); },
               },
               s.Alan);
}
