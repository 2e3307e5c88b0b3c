// The engine area on a small window of its own: every control it needs is named, and a missing one stops the start.
#include "PrompterPencere.h"

#include <shared/core/Hata.h>

#include <gtest/gtest.h>

namespace {

// The message of the start's failure; empty when the area started.
QString BaslangicHatasi(TPrompterPencere& p)
{
    try {
        TPrompterYonetim alan(p.B);
    } catch (const THata& h) {
        return h.Mesaj();
    }
    return {};
}

TEST(PrompterBaglam, TumKontrollerleBaslar)
{
    TPrompterPencere p;
    EXPECT_EQ(BaslangicHatasi(p), QString());
}

TEST(PrompterBaglam, AdiDegisenKontrolBaslangiciDurdurur)
{
    for (const QString& ad : TPrompterPencere::KontrolAdlari()) {
        TPrompterPencere p(ad);
        const QString hata = BaslangicHatasi(p);
        EXPECT_TRUE(hata.contains(ad)) << ad.toStdString() << ": " << hata.toStdString();
    }
}

TEST(PrompterBaglam, EksikBaglamOgesiBaslangiciDurdurur)
{
    const struct {
        const char* ad;
        void (*sil)(TPrompterYonetim::TBaglam&);
    } durumlar[] = {
        {"EngineBaglan", [](TPrompterYonetim::TBaglam& b) { b.EngineBaglan = nullptr; }},
        {"HizBar", [](TPrompterYonetim::TBaglam& b) { b.HizBar = nullptr; }},
        {"OnizleBosEkran", [](TPrompterYonetim::TBaglam& b) { b.OnizleBosEkran = nullptr; }},
        {"SpotYazi", [](TPrompterYonetim::TBaglam& b) { b.SpotYazi = nullptr; }},
        {"Editor", [](TPrompterYonetim::TBaglam& b) { b.Editor = nullptr; }},
    };
    for (const auto& d : durumlar) {
        TPrompterPencere p;
        d.sil(p.B);
        const QString hata = BaslangicHatasi(p);
        EXPECT_TRUE(hata.contains(QLatin1String(d.ad))) << d.ad << ": " << hata.toStdString();
    }
}

} // namespace
