#pragma once

#include <shared/controllers/KumandaCozucu.h>

#include <QObject>
#include <QString>

#include <functional>

class QSlider;
class QToolButton;
class TGlobalTuslar;
class TKumandaYonetim;

// The controllers of this computer and the global hot keys, when the studio drives the engine with them: each
// frame, long press or key becomes a named request, sent to the engine through the engine area's steps.
class TStudioKumanda : public QObject {
public:
    struct TBaglam {
        TGlobalTuslar* GlobalTuslar = nullptr; // required: the hot-key hook
        QSlider* HizBar = nullptr;             // required: a hand-set's speed is set on it
        QToolButton* BosEkran = nullptr;       // required: the blank-screen toggle, which its hot key toggles
        // Required: one engine command (nothing is sent while the link is down).
        std::function<bool(const QString& komut, const QString& param)> Gonder;
        std::function<void()> HizYukari;                     // required: the speed-up button's step
        std::function<void()> HizAsagi;                      // required: the speed-down button's step
        std::function<void(const QString& nereye)> HaberGit; // required: a go-to button's step (Param::Bas, ...)
        std::function<void()> FtpGuncelle;                   // required: the iNews refresh
    };

    // Throws THata when a required part of the context is missing. Takes the hook's events until destroyed.
    TStudioKumanda(TBaglam baglam, QObject* ust = nullptr);
    ~TStudioKumanda() override;

    // The studio drives a remote engine with the controllers of this computer.
    static bool KumandaSahibi();
    // The hook's keys and its switch, from the settings.
    void GlobalTuslarAyarla();
    // Takes the frames and long presses of the controllers.
    void Bagla(TKumandaYonetim& yonetim);

    void EylemUygula(const TKumandaIstek& istek);
    void KumandaOkundu(const TKumandaMesaj& m);
    void TusUzunBasildi(TKumandaTus tus);
    void GlobalTus(TGlobalTuslar* kaynak, int tus, bool alt, bool basili, bool& kullanildi);

private:
    TBaglam FBaglam;
    TKumandaCozucu FCozucu;
};
