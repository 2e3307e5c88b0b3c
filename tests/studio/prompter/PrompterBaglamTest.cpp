// The engine area on a small window of its own: every control it needs is named, and a missing one stops the start.
#include <platform/dialogs/DiyalogSahte.h>
#include <shared/core/Hata.h>
#include <shared/document/MetinEditorAdaptor.h>
#include <studio/prompter/PrompterYonetim.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

const char* const kDugmeler[] = {
    "PromptGuncelle",    "PromptVer",        "PromptBaslat", "PromptDurdur", "PrompterHabereGit", "PromptGitBas",
    "PromptGitOnceki",   "PromptGitSonraki", "PromptGitSon", "HizYukari",    "HizAsagi",          "EngineMonitorUygula",
    "EngineIcerikGetir", "SpotYaziGonder",   "SpotAl",       "SpotSayacVer", "SpotSaatVer",       "SpotTarihVer"};
const char* const kEtiketler[] = {"DurumBaglanti", "EngineMonitorNo", "OnizleBilgiKanal", "OnizleBilgiFps"};

// The window's controls, each under its name, but the one left out.
struct TPencere {
    explicit TPencere(const QString& eksik = {})
    {
        const auto ad = [&](QObject* o, const char* n) {
            if (eksik != QLatin1String(n))
                o->setObjectName(QLatin1String(n));
        };
        for (const char* n : kDugmeler)
            ad(new QToolButton(&Pencere), n);
        for (const char* n : kEtiketler)
            ad(new QLabel(&Pencere), n);
        ad(new QPlainTextEdit(&Pencere), "CCMetinKutu");
        B.Diyalog = &Diyalog;
        B.Pencere = &Pencere;
        B.EngineBaglan = new QToolButton(&Pencere);
        B.EngineAdres = new QLabel(&Pencere);
        B.Guncelle = Pencere.findChild<QToolButton*>(QStringLiteral("PromptGuncelle"));
        if (!B.Guncelle)
            B.Guncelle = new QToolButton(&Pencere);
        B.HizBar = new QSlider(&Pencere);
        B.HizBarKayan = new QWidget(&Pencere);
        B.HizBarKayanBelgeOran = new QLabel(&Pencere);
        B.OnizleKomutAktif = new QToolButton(&Pencere);
        B.OnizleEngineIsaretci = new QToolButton(&Pencere);
        B.OnizleFlip = new QToolButton(&Pencere);
        B.OnizleBosEkran = new QToolButton(&Pencere);
        B.OnizleKlavye = new QToolButton(&Pencere);
        B.OnizleCerceve = new QWidget(&Pencere);
        B.Onizle = new QLabel(&Pencere);
        B.OnizleBilgiPanel = new QWidget(&Pencere);
        B.MenuEditorEngineTakip = new QToolButton(&Pencere);
        B.MenuBelgeMarjin = new QToolButton(&Pencere);
        B.MenuBelgeRtl = new QToolButton(&Pencere);
        B.SpotYazi = new QComboBox(&Pencere);
        B.SpotYazi->setEditable(true);
        B.SpotSayacYazi = new QLineEdit(&Pencere);
        B.CihazListe = new QTableWidget(&Pencere);
        B.DurumBaglantiAdres = new QLabel(&Pencere);
        B.DurumSunucuPanel = new QWidget(&Pencere);
        B.Editor = new QTextEdit(&Pencere);
        Adaptor = std::make_unique<TMetinEditorAdaptor>(*B.Editor);
        B.EditorAdaptor = Adaptor.get();
    }

    TDiyalogSahte Diyalog;
    QWidget Pencere;
    std::unique_ptr<TMetinEditorAdaptor> Adaptor;
    TPrompterYonetim::TBaglam B;
};

// The message of the start's failure; empty when the area started.
QString BaslangicHatasi(TPencere& p)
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
    TPencere p;
    EXPECT_EQ(BaslangicHatasi(p), QString());
}

TEST(PrompterBaglam, AdiDegisenKontrolBaslangiciDurdurur)
{
    QStringList adlar;
    for (const char* n : kDugmeler)
        adlar << QLatin1String(n);
    for (const char* n : kEtiketler)
        adlar << QLatin1String(n);
    adlar << QStringLiteral("CCMetinKutu");
    for (const QString& ad : adlar) {
        TPencere p(ad);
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
        TPencere p;
        d.sil(p.B);
        const QString hata = BaslangicHatasi(p);
        EXPECT_TRUE(hata.contains(QLatin1String(d.ad))) << d.ad << ": " << hata.toStdString();
    }
}

} // namespace
