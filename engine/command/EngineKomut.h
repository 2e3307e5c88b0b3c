#pragma once

#include <engine/actions/Eylem.h>
#include <engine/command/IcerikCozucu.h>
#include <engine/command/IKomutHedef.h>
#include <engine/command/KomutIsle.h>
#include <engine/command/KomutSunucu.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class TKayanBelgeYonetim;
class TLMEngine;

// The engine form as the command dispatcher and the action set see it. The overlays, the capture, the NDI
// sender and the controllers belong to their own parts of the engine: each is a hook that does nothing
// until it is set.
class TEngineKomutHedef final : public IKomutHedef {
public:
    explicit TEngineKomutHedef(TLMEngine& form) : FForm(form) {}
    // Stops the script decoding: a line still being decoded is dropped, and nothing reaches the server after it.
    void Durdur() { FCozucu.reset(); }
    bool BetikCozuluyor() const { return FCozucu && FCozucu->Mesgul(); } // a script line is being decoded

    std::function<void()> OnSpotGosterGizle;
    std::function<void(const QString& param, const QString& veri)> OnSpot;
    std::function<void()> OnBilgiPanelGosterGizle;
    std::function<QString(int yuzde)> OnYayinGoruntuKodla;
    std::function<void()> OnCCGonder;
    std::function<std::optional<TNdiDurumBilgi>()> OnNdiDurum;
    std::function<void(bool)> OnKomutlarBeklesin; // true while a script loads: the command lines wait for it
    const TKumandaYonetim* Kumandalar = nullptr;

    // IEylemHedef
    double PrompterHiz() const override;
    void SetPrompterHiz(double hiz) override;
    double PrompterKonum() const override;
    void SetPrompterKonum(double konum) override;
    bool PrompterAktif() const override;
    void PrompterBaslat() override;
    void PrompterDurdur() override;
    void SayfaBasaGit() override;
    void SayfaSonaGit() override;
    double CerceveYukseklik() const override;
    double KonumOncekiBaslik(double konum) override;
    double KonumSonrakiBaslik(double konum) override;
    void Yenile() override;
    void AyarDugmesiGoster() override;
    void EkranAyarAc() override;
    int MonitorSayisi() const override;
    int AktifMonitor() const override;
    void MonitoreTasi(int sira) override;
    bool GetTamEkran() const override;
    void SetTamEkran(bool tam) override;
    void PencereSurukle() override;
    void FareVarsayilanYap() override;
    void IsaretciAyarla() override;
    bool BosEkranGorunur() const override;
    void EkranBosGir() override;
    void EkranBosCik() override;
    void SpotGosterGizle() override;
    void BilgiPanelGosterGizle() override;

    // IKomutHedef
    void BelgeMetinUygula(const QString& html) override;
    void BelgeStilUygula(const QString& stil) override;
    QString BelgeMetin() const override;
    bool BelgeArkaPlanYukle(std::function<void()> devam) override;
    bool BelgeMetinArkaPlanUygula(const QByteArray& satir, qsizetype bas, std::function<void()> devam) override;
    TBaslik KonumBaslikGoreceliGetir() const override;
    void KonumBaslikGoreceliGit(const TBaslik& goreceli) override;
    double BaslikKonumBul(const QString& kod) override;
    double KonumImlec() override;
    TBaslik KonumGorunenBaslikGetir() const override;
    QString CCAktifSatirlar() const override;
    double BlokYukseklik() const override;
    double PencereYukseklik() const override;
    double IsaretciOkAlt() const override;
    void SetZeminRenk(quint32 argb) override;
    double PrompterKonumOran() const override;
    QString YayinGoruntuKodla(int yuzde) override;
    void Spot(const QString& param, const QString& veri) override;
    void CCGonder() override;
    std::optional<TNdiDurumBilgi> NdiDurum() const override;
    const TKumandaYonetim* KumandaYonetim() const override { return Kumandalar; }

private:
    TKayanBelgeYonetim* Belge() const; // null while the form runs on a document without stories

    TLMEngine& FForm;
    std::shared_ptr<int> FCanli = std::make_shared<int>(0); // a load placed after this is gone changes nothing
    std::unique_ptr<TIcerikCozucu> FCozucu;                 // made at the first script line
};

// The command server, the dispatcher and the action set of one engine form; the form owns it.
// Made in the start step "Engine Create: Server Socket"; the form's picture layer sends its mouse here.
class TEngineKomut {
public:
    TEngineKomut(TLMEngine& form, std::function<void(const QString&)> gunluk);
    ~TEngineKomut();
    TEngineKomut(const TEngineKomut&) = delete;
    TEngineKomut& operator=(const TEngineKomut&) = delete;

    // Listens on the engine's port; notice 20 follows the bind. False (logged): the port could not be bound.
    bool Baslat(quint16 port);
    // The form's key-down: the key table. True when the key was one of its keys.
    bool TusBasildi(const QKeyEvent& olay);
    void ProgramKapandi(); // PROGRAM KAPANDI to every client

    TEngineKomutHedef& Hedef() { return FHedef; }
    TEylem& Eylem() { return FEylem; }
    TKomutIsle& Isle() { return FIsle; }
    TKomutSunucu& Sunucu() { return FSunucu; }

private:
    TLMEngine& FForm;
    std::function<void(const QString&)> FGunluk;
    TEngineKomutHedef FHedef;
    TEylem FEylem;
    TKomutSunucu FSunucu;
    TKomutIsle FIsle;
};
