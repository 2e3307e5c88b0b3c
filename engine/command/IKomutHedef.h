#pragma once

#include <engine/actions/IEylemHedef.h>
#include <engine/scroll/KayanBelgeYonetim.h>
#include <shared/link/DurumRapor.h>

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class TKumandaYonetim;

// What the NDI element of the status report says about the sender.
using TNdiDurumBilgi = TDurumRapor::TNdi;

// What the command dispatcher asks of the engine form beyond the action set. Main thread only.
class IKomutHedef : public IEylemHedef {
public:
    using TBaslik = TKayanBelgeYonetim::TBaslik;

    // The scrolling document.
    virtual void BelgeMetinUygula(const QString& html) = 0;
    virtual void BelgeStilUygula(const QString& stil) = 0;
    virtual QString BelgeMetin() const = 0;
    // Imports and lays out the script given since the last one off the main thread; devam runs on the main
    // thread once it is in place, and no other command runs before it. False: nothing is loaded that way (devam
    // is dropped; the caller goes on at once).
    virtual bool BelgeArkaPlanYukle(std::function<void()> devam)
    {
        (void)devam;
        return false;
    }
    // ICERIK YAZI whose payload (Base64 of UTF-8 HTML) starts at bas in satir: decoded and checked off the main
    // thread, then applied as BelgeMetinUygula; devam runs on the main thread after it, and no other command runs
    // before it. False: nothing is done that way (devam is dropped; the caller handles the line itself).
    virtual bool BelgeMetinArkaPlanUygula(const QByteArray& satir, qsizetype bas, std::function<void()> devam)
    {
        (void)satir;
        (void)bas;
        (void)devam;
        return false;
    }
    virtual TBaslik KonumBaslikGoreceliGetir() const = 0;
    virtual void KonumBaslikGoreceliGit(const TBaslik& goreceli) = 0;
    virtual double BaslikKonumBul(const QString& kod) = 0; // -1: no element has that id
    virtual double KonumImlec() = 0;                       // -1: no cursor element
    virtual TBaslik KonumGorunenBaslikGetir() const = 0;
    virtual QString CCAktifSatirlar() const = 0;

    // Frame and layers.
    virtual double BlokYukseklik() const = 0;
    virtual double PencereYukseklik() const = 0;
    virtual double IsaretciOkAlt() const = 0; // arrow pointer Y + its height, in frame pixels
    virtual void SetZeminRenk(quint32 argb) = 0;
    virtual double PrompterKonumOran() const = 0;

    // Capture coded as text at that percent of its size; empty when no picture can be made.
    virtual QString YayinGoruntuKodla(int yuzde) = 0;
    // SPOT AL, YAZI, SAAT, TARIH, SAYAC.
    virtual void Spot(const QString& param, const QString& veri) = 0;
    // The caption hook that runs before each status report.
    virtual void CCGonder() = 0;
    // The NDI sender's state; nothing while there is no sender.
    virtual std::optional<TNdiDurumBilgi> NdiDurum() const = 0;
    // The controller manager whose lists the report names; null when there is none.
    virtual const TKumandaYonetim* KumandaYonetim() const = 0;
};
