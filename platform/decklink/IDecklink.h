#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

// The few calls of the video-card driver that the engine's card output uses: the device iterator, the API
// version, device attributes, configuration flags, display modes and scheduled video output. Our own
// declarations; a null interface pointer stands for an interface the driver does not offer.

// Four-character codes as the driver spells attribute, flag, mode and format identifiers.
constexpr quint32 DlKod(const char (&s)[5])
{
    return (quint32(quint8(s[0])) << 24) | (quint32(quint8(s[1])) << 16) | (quint32(quint8(s[2])) << 8) |
           quint32(quint8(s[3]));
}

namespace DlKodlar {
inline constexpr quint32 ApiSurum = DlKod("vers");        // API information: the version number
inline constexpr quint32 KaliciKimlik = DlKod("peid");    // attribute: persistent device id
inline constexpr quint32 VideoGirisCikis = DlKod("vios"); // attribute: bit 0 capture, bit 1 playback
inline constexpr quint32 SmpteSeviyeA = DlKod("smta");    // configuration flag: SMPTE level A output
inline constexpr quint32 TitremeGider = DlKod("fdfr");    // configuration flag: field flicker removal
inline constexpr quint32 PikselBgra = DlKod("BGRA");      // 8-bit BGRA pixels
inline constexpr quint32 AlanYok = 0;                     // field dominance
inline constexpr quint32 AlanAltOnce = DlKod("lowr");
inline constexpr quint32 AlanUstOnce = DlKod("uppr");
inline constexpr quint32 AlanProgresif = DlKod("prog");
inline constexpr quint32 AlanPsf = DlKod("psf ");
inline constexpr quint32 ModNtsc = DlKod("ntsc"); // the standard-definition modes
inline constexpr quint32 ModNtsc2398 = DlKod("nt23");
inline constexpr quint32 ModNtscP = DlKod("ntsp");
inline constexpr quint32 ModPal = DlKod("pal ");
inline constexpr quint32 ModPalP = DlKod("palp");
} // namespace DlKodlar

// One display mode as the output's mode iterator gives it.
struct TDlModBilgi {
    QString Ad;
    bool AdVar = true; // false: GetName fails
    qint32 Genislik = 0;
    qint32 Yukseklik = 0;
    qint64 KareSure = 0; // one frame lasts KareSure / ZamanOlcek seconds
    qint64 ZamanOlcek = 0;
    quint32 AlanSirasi = DlKodlar::AlanYok;
    quint32 ModKod = 0;
    quint32 Bayraklar = 0;
};

// A frame made by the output; its buffer is written before scheduling and may be dropped after it.
class IDlKare {
public:
    virtual ~IDlKare() = default;
    virtual qint32 Genislik() const = 0;
    virtual qint32 Yukseklik() const = 0;
    virtual qint32 SatirBayt() const = 0;
    virtual quint32 PikselBicim() const = 0;
    virtual quint8* GetBytes() = 0; // SatirBayt x Yukseklik bytes
};

class IDlApiBilgi {
public:
    virtual ~IDlApiBilgi() = default;
    virtual bool GetInt(quint32 kod, qint64& deger) = 0;
};

class IDlOzellikler {
public:
    virtual ~IDlOzellikler() = default;
    virtual bool GetInt(quint32 kod, qint64& deger) = 0;
};

class IDlYapilandirma {
public:
    virtual ~IDlYapilandirma() = default;
    virtual bool SetFlag(quint32 kod, bool deger) = 0;
};

// Scheduled video output of one device. Times are in the time scale given with each call.
class IDlCikis {
public:
    virtual ~IDlCikis() = default;
    virtual bool DisableAudioOutput() = 0;
    virtual bool DisplayModes(std::vector<TDlModBilgi>& modlar) = 0; // the mode iterator, in the driver's order
    virtual bool EnableVideoOutput(quint32 modKod, quint32 bayraklar) = 0;
    virtual bool DisableVideoOutput() = 0;
    virtual std::unique_ptr<IDlKare> CreateVideoFrame(qint32 genislik, qint32 yukseklik, qint32 satirBayt,
                                                      quint32 pikselBicim, quint32 bayraklar) = 0; // null: refused
    virtual bool ScheduleVideoFrame(IDlKare& kare, qint64 gosterimZaman, qint64 sure, qint64 olcek) = 0;
    virtual bool GetBufferedVideoFrameCount(quint32& adet) = 0;
    virtual bool StartScheduledPlayback(qint64 baslangic, qint64 olcek, double hiz) = 0;
    virtual bool StopScheduledPlayback(qint64 durmaZaman, qint64 olcek) = 0; // 0: at once
    // The card's playback clock in the given scale; false while playback is not running.
    virtual bool GetScheduledStreamTime(qint64 olcek, qint64& akisZaman, double& hiz) = 0;
};

// One card (or one sub-device of a card). Interfaces it lacks are null; they live as long as the device.
class IDlCihaz {
public:
    virtual ~IDlCihaz() = default;
    virtual bool GetDisplayName(QString& ad) = 0;
    virtual bool GetModelName(QString& ad) = 0;
    virtual IDlOzellikler* Ozellikler() = 0;
    virtual IDlYapilandirma* Yapilandirma() = 0;
    virtual IDlCikis* Cikis() = 0;
};

class IDlIterator {
public:
    virtual ~IDlIterator() = default;
    virtual IDlApiBilgi* ApiBilgi() = 0;          // null: no API information interface
    virtual std::unique_ptr<IDlCihaz> Next() = 0; // null: no more devices
};

// The driver entry: creating the iterator fails when no driver is installed.
class IDlSurucu {
public:
    virtual ~IDlSurucu() = default;
    virtual std::unique_ptr<IDlIterator> IteratorOlustur() = 0; // null: no driver
};
