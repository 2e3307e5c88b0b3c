#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// How a Contour device's input reaches us: its raw HID report, or the kernel's input events.
enum class TContourBicim { Hidraw, Evdev };

// One input event in the client's numbering: 0/1 jog step back/forward, 12 + s shuttle position s (-7..7),
// 59 + k button k (1-based in the device's order). Durum 1: pressed or moved, 0: released.
struct TContourOlay {
    qint32 Olay = 0;
    qint16 Durum = 0;
    bool operator==(const TContourOlay&) const = default;
};

inline constexpr qint32 kContourOlayJogGeri = 0;
inline constexpr qint32 kContourOlayJogIleri = 1;
inline constexpr qint32 kContourOlayShuttleMerkez = 12;
inline constexpr qint32 kContourOlayTusTaban = 59;
inline constexpr qsizetype kContourRaporBoyut = 5; // shuttle (signed), jog counter, unused, buttons low, high
inline constexpr quint16 kContourUretici = 0x0b33;

// Device type number of the client: 1 small jog with five buttons, 2 and 3 the large ones; unknown products count as 3.
qint16 ContourAygitTur(quint16 urunKod);

// Turns a device's byte stream into client events; whole records only, a partial one waits for its rest.
class TContourCozucu {
public:
    // tusKodlari: the input device's key codes in ascending order (evdev); empty: BTN_0 is button 1.
    TContourCozucu(TContourBicim bicim, quint16 urunKod, std::vector<quint16> tusKodlari = {});

    qsizetype KayitBoyut() const;
    std::vector<TContourOlay> Besle(const char* veri, qsizetype n);
    void Sifirla(); // after re-opening: the jog counter is unknown until the next report

    int Shuttle() const { return FShuttle; }

private:
    void RaporIsle(const uchar* r, std::vector<TContourOlay>& cikti);
    void GirisIsle(quint16 tur, quint16 kod, qint32 deger, std::vector<TContourOlay>& cikti);
    void DurumYaz(int shuttle, int sayac, quint32 tuslar, std::vector<TContourOlay>& cikti);
    int EvdevTus(quint16 kod) const; // 0-based button index, -1 when not a button

    TContourBicim FBicim;
    int FIlkTusBiti = 0; // hidraw: bit of button 1 in the 16-bit button field
    int FTusSayisi = 16;
    std::vector<quint16> FTusKodlari;
    QByteArray FKalan; // never a whole record

    bool FSayacBiliniyor = false;
    int FSayac = 0;
    int FShuttle = 0;
    quint32 FTuslar = 0;

    // The evdev frame being collected up to its SYN_REPORT.
    bool FCerceveTekerlek = false;
    int FTekerlek = 0;
    bool FCerceveKadran = false;
    int FKadran = 0;
    bool FCerceveTekrar = false;
    quint32 FCerceveTuslar = 0;
};
