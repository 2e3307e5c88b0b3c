#pragma once

// What the action set asks of the engine form. Main thread only.
class IEylemHedef {
public:
    virtual ~IEylemHedef() = default;

    // Motion: the speed setter clamps to -15..15 and starts scrolling when the new speed is not 0.
    virtual double PrompterHiz() const = 0;
    virtual void SetPrompterHiz(double hiz) = 0;
    virtual double PrompterKonum() const = 0;
    virtual void SetPrompterKonum(double konum) = 0;
    virtual bool PrompterAktif() const = 0; // a scrolling run is in progress
    virtual void PrompterBaslat() = 0;
    virtual void PrompterDurdur() = 0;
    virtual void SayfaBasaGit() = 0;
    virtual void SayfaSonaGit() = 0;
    virtual double CerceveYukseklik() const = 0; // px of the output frame

    // Stories: the heading above or below a document position; -1 when there is none.
    virtual double KonumOncekiBaslik(double konum) = 0;
    virtual double KonumSonrakiBaslik(double konum) = 0;

    // Window and layers.
    virtual void Yenile() = 0; // repaint request
    virtual void AyarDugmesiGoster() = 0;
    virtual void EkranAyarAc() = 0;
    virtual int MonitorSayisi() const = 0;
    virtual int AktifMonitor() const = 0;    // refreshed display information
    virtual void MonitoreTasi(int sira) = 0; // the whole bounds of that display
    virtual bool GetTamEkran() const = 0;
    virtual void SetTamEkran(bool tam) = 0;
    virtual void PencereSurukle() = 0;    // the window follows the mouse while the button is held
    virtual void FareVarsayilanYap() = 0; // a hidden or other pointer becomes the default one
    virtual void IsaretciAyarla() = 0;
    virtual bool BosEkranGorunur() const = 0;
    virtual void EkranBosGir() = 0; // stop, picture, block and arrow hidden, blank shown, outputs fed
    virtual void EkranBosCik() = 0; // only while shown: hidden, block and pointer back, outputs fed

    // Overlays built elsewhere in the engine; nothing until they exist.
    virtual void SpotGosterGizle() = 0;
    virtual void BilgiPanelGosterGizle() = 0;
};
