/*
 * Turns the frames and long presses of this computer's controllers, and the global hot keys, into
 * named requests, and carries out each one through the steps the context supplies. The constructor
 * checks every required context member and hooks the global key event; the destructor unhooks it.
 * Bagla wires the controller manager's frame and long-press callbacks, and both return at once
 * unless KumandaSahibi holds. Every path ends in EylemUygula, which maps one request to an engine
 * command, a button step or the speed bar. Hot-key actions are put off to the event loop, so the
 * hook only learns whether the key was taken.
 */
#include "StudioKumanda.h"

#include <shared/controllers/KumandaYonetim.h>
#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/hotkeys/GlobalTuslar.h>
#include <shared/link/KomutSozluk.h>
#include <shared/settings/Ayar.h>

#include <QSlider>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kKoruma = QStringLiteral("Studio Exception: ");

} // namespace

TStudioKumanda::TStudioKumanda(TBaglam baglam, QObject* ust) : QObject(ust), FBaglam(std::move(baglam))
{
    // Each required member is paired with whether it is set. The first missing one stops
    // construction with its name, so the rest of the class calls them without null checks.
    const std::pair<const char*, bool> gerekli[] = {
        {"GlobalTuslar", FBaglam.GlobalTuslar != nullptr},
        {"HizBar", FBaglam.HizBar != nullptr},
        {"BosEkran", FBaglam.BosEkran != nullptr},
        {"Gonder", bool(FBaglam.Gonder)},
        {"HizYukari", bool(FBaglam.HizYukari)},
        {"HizAsagi", bool(FBaglam.HizAsagi)},
        {"HaberGit", bool(FBaglam.HaberGit)},
        {"FtpGuncelle", bool(FBaglam.FtpGuncelle)},
    };
    for (const auto& [ad, var] : gerekli) {
        if (!var)
            throw THata(QStringLiteral("The controllers' %1 is missing.").arg(QLatin1String(ad)));
    }
    // The hook calls back into this object. The destructor clears this handler so the hook cannot
    // reach an object that has been destroyed.
    FBaglam.GlobalTuslar->OnGlobalTus = [this](TGlobalTuslar* kaynak, int tus, bool alt, bool basili,
                                               bool& kullanildi) { GlobalTus(kaynak, tus, alt, basili, kullanildi); };
}

TStudioKumanda::~TStudioKumanda()
{
    FBaglam.GlobalTuslar->OnGlobalTus = nullptr;
}

bool TStudioKumanda::KumandaSahibi()
{
    // True only when the engine is remote and remote control is switched on. With a local engine
    // it is false whatever the other setting says.
    return !Ayar.Engine_Lokal && Ayar.Engine_UzakKumanda;
}

void TStudioKumanda::GlobalTuslarAyarla()
{
    QList<int> tuslar;
    // Zero means no key is bound, and a key bound to two actions is handed to the hook only once.
    // For example, keys 5, 7, 5, 0 and 9 give the list 5, 7, 9.
    for (quint8 tus : {Ayar.Kisayol_BaslatDurdur, Ayar.Kisayol_HizYukari, Ayar.Kisayol_HizAsagi, Ayar.Kisayol_BosEkran,
                       Ayar.Kisayol_FtpGuncelle}) {
        if (tus > 0 && !tuslar.contains(tus))
            tuslar.append(tus);
    }
    FBaglam.GlobalTuslar->TuslariAyarla(tuslar);
    FBaglam.GlobalTuslar->SetAktif(Ayar.Kisayol_Aktif);
}

void TStudioKumanda::Bagla(TKumandaYonetim& yonetim)
{
    yonetim.OnKumandaOkundu = [this](TKumanda* kaynak) {
        if (kaynak)
            KorumaliCalistir(kKoruma, [&] { KumandaOkundu(kaynak->KumandaMesaj); });
    };
    yonetim.OnTusUzunBasildi = [this](TKumanda*, TKumandaTus tus) {
        KorumaliCalistir(kKoruma, [&] { TusUzunBasildi(tus); });
    };
}

void TStudioKumanda::EylemUygula(const TKumandaIstek& istek)
{
    switch (istek.Eylem) {
    case TKumandaEylem::BaslaDur:
        FBaglam.Gonder(Komut::Prompter, Param::BaslaDur);
        break;
    case TKumandaEylem::HizYukari:
        FBaglam.HizYukari();
        break;
    case TKumandaEylem::HizAsagi:
        FBaglam.HizAsagi();
        break;
    case TKumandaEylem::SayfaYukari:
        FBaglam.Gonder(Komut::Git, Param::TasiYukari);
        break;
    case TKumandaEylem::SayfaAsagi:
        FBaglam.Gonder(Komut::Git, Param::TasiAsagi);
        break;
    case TKumandaEylem::HaberOnceki:
        FBaglam.HaberGit(Param::Onceki);
        break;
    case TKumandaEylem::HaberSonraki:
        FBaglam.HaberGit(Param::Sonraki);
        break;
    case TKumandaEylem::BelgeBas:
        FBaglam.HaberGit(Param::Bas);
        break;
    case TKumandaEylem::BelgeSon:
        FBaglam.HaberGit(Param::Son);
        break;
    case TKumandaEylem::HizAyarla:
        // An unchanged value is skipped, so the same speed is not sent again.
        if (FBaglam.HizBar->value() != istek.Deger)
            FBaglam.HizBar->setValue(istek.Deger); // the bar's change sends the speed
        break;
    }
}

void TStudioKumanda::KumandaOkundu(const TKumandaMesaj& m)
{
    if (!KumandaSahibi())
        return;
    for (const TKumandaIstek& istek : FCozucu.Coz(m))
        EylemUygula(istek);
}

void TStudioKumanda::TusUzunBasildi(TKumandaTus tus)
{
    if (!KumandaSahibi())
        return;
    if (const auto eylem = TKumandaCozucu::UzunBasma(tus))
        EylemUygula({*eylem});
}

void TStudioKumanda::GlobalTus(TGlobalTuslar* kaynak, int tus, bool alt, bool basili, bool& kullanildi)
{
    if (!Ayar.Kisayol_Aktif || tus <= 0 || !basili)
        return;
    // The right Ctrl key is left to the focused program.
    if (!alt || !kaynak || !kaynak->SolCtrlBasili())
        return;
    std::function<void()> eylem;
    // The settings are checked in this order, so when two settings share a key, the first match
    // wins.
    if (tus == Ayar.Kisayol_BaslatDurdur)
        eylem = [this] { EylemUygula({TKumandaEylem::BaslaDur}); };
    else if (tus == Ayar.Kisayol_HizYukari)
        eylem = [this] { EylemUygula({TKumandaEylem::HizYukari}); };
    else if (tus == Ayar.Kisayol_HizAsagi)
        eylem = [this] { EylemUygula({TKumandaEylem::HizAsagi}); };
    else if (tus == Ayar.Kisayol_BosEkran)
        eylem = [this] { FBaglam.BosEkran->toggle(); }; // the toggle's own action sends it
    else if (tus == Ayar.Kisayol_FtpGuncelle)
        eylem = [this] { FBaglam.FtpGuncelle(); };
    if (!eylem)
        return;
    // Set only when a setting matches the key. Keys that match nothing go on to the focused
    // program.
    kullanildi = true;
    // The hook waits for the decision only; the action runs once the key event is over.
    QTimer::singleShot(0, this, [eylem = std::move(eylem)] { KorumaliCalistir(kKoruma, eylem); });
}
