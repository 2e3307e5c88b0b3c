/*
 * Decodes a Contour device's byte stream into client events. Besle cuts the stream into fixed-size
 * records and keeps an incomplete tail in FKalan for the next call. Hidraw records go to
 * RaporIsle, and evdev input_event records go to GirisIsle, which collects a frame until
 * SYN_REPORT. Both end in DurumYaz, which compares the new shuttle, jog counter and button mask
 * with the last ones and emits only the differences. After a re-open Sifirla must run, so the
 * first report sets the counter without emitting jog steps.
 */
#include "ContourCozucu.h"

#include <linux/input.h>

#include <algorithm>
#include <cstring>

// Any other product code, 0 included, gives 3.
qint16 ContourAygitTur(quint16 urunKod)
{
    switch (urunKod) {
    case 0x0020:
        return 1;
    case 0x0010:
        return 2;
    default:
        return 3;
    }
}

TContourCozucu::TContourCozucu(TContourBicim bicim, quint16 urunKod, std::vector<quint16> tusKodlari)
    : FBicim(bicim), FTusKodlari(std::move(tusKodlari))
{
    // Sorted so a button's index is its key code's rank, which makes the lowest code button 1.
    std::sort(FTusKodlari.begin(), FTusKodlari.end());
    switch (urunKod) {
    case 0x0020: // five buttons in bits 4..8
        FIlkTusBiti = 4;
        FTusSayisi = 5;
        break;
    // For these, button 1 stays at bit 0, while unknown products keep all 16 bits.
    case 0x0010:
        FTusSayisi = 13;
        break;
    case 0x0030:
        FTusSayisi = 15;
        break;
    default:
        break;
    }
}

qsizetype TContourCozucu::KayitBoyut() const
{
    return FBicim == TContourBicim::Hidraw ? kContourRaporBoyut : qsizetype(sizeof(input_event));
}

void TContourCozucu::Sifirla()
{
    FKalan.clear();
    FSayacBiliniyor = false;
    FCerceveTekerlek = FCerceveKadran = FCerceveTekrar = false;
    FCerceveTuslar = FTuslar;
}

std::vector<TContourOlay> TContourCozucu::Besle(const char* veri, qsizetype n)
{
    std::vector<TContourOlay> cikti;
    const qsizetype boyut = KayitBoyut();
    qsizetype i = 0;
    if (!FKalan.isEmpty()) {
        // Only the bytes that complete the held record are taken. With 5-byte reports, 2 bytes
        // held and n = 10, 3 are appended and i becomes 3; one whole report at 3..7 follows, and
        // bytes 8..9 are held.
        const qsizetype eksik = std::min(boyut - FKalan.size(), n);
        FKalan.append(veri, eksik);
        i = eksik;
        // Still short, so nothing is decoded this call.
        if (FKalan.size() < boyut)
            return cikti;
        QByteArray kayit;
        // Swapping empties FKalan before decoding, so the held record is never decoded twice.
        kayit.swap(FKalan);
        if (FBicim == TContourBicim::Hidraw) {
            RaporIsle(reinterpret_cast<const uchar*>(kayit.constData()), cikti);
        } else {
            input_event e;
            // Copied rather than cast because the record may sit at any alignment.
            std::memcpy(&e, kayit.constData(), sizeof e);
            GirisIsle(e.type, e.code, e.value, cikti);
        }
    }
    for (; i + boyut <= n; i += boyut) {
        if (FBicim == TContourBicim::Hidraw) {
            RaporIsle(reinterpret_cast<const uchar*>(veri + i), cikti);
        } else {
            input_event e;
            std::memcpy(&e, veri + i, sizeof e);
            GirisIsle(e.type, e.code, e.value, cikti);
        }
    }
    if (i < n)
        FKalan = QByteArray(veri + i, n - i);
    return cikti;
}

void TContourCozucu::RaporIsle(const uchar* r, std::vector<TContourOlay>& cikti)
{
    // Bytes 3 and 4 form a little-endian 16-bit field. For 0x0020 with field 0x0030, shifting by 4
    // and masking 5 bits gives 0b00011, that is, buttons 1 and 2.
    const quint32 alan = quint32(r[3]) | (quint32(r[4]) << 8);
    const quint32 tuslar = (alan >> FIlkTusBiti) & ((1u << FTusSayisi) - 1);
    // Byte 0 is the signed shuttle position and byte 1 the jog counter.
    DurumYaz(qint8(r[0]), r[1], tuslar, cikti);
}

int TContourCozucu::EvdevTus(quint16 kod) const
{
    if (!FTusKodlari.empty()) {
        const auto it = std::find(FTusKodlari.begin(), FTusKodlari.end(), kod);
        // Codes missing from the device's list are not buttons.
        return it == FTusKodlari.end() ? -1 : int(it - FTusKodlari.begin());
    }
    // Without a list, BTN_0 to BTN_0+31 map to indexes 0 to 31.
    return kod >= BTN_0 && kod < BTN_0 + 32 ? kod - BTN_0 : -1;
}

void TContourCozucu::GirisIsle(quint16 tur, quint16 kod, qint32 deger, std::vector<TContourOlay>& cikti)
{
    if (tur == EV_REL && kod == REL_WHEEL) {
        FCerceveTekerlek = true;
        FTekerlek = deger;
    } else if (tur == EV_REL && kod == REL_DIAL) {
        FCerceveKadran = true;
        FKadran = deger;
    } else if (tur == EV_KEY) {
        const int tus = EvdevTus(kod);
        if (tus < 0 || tus >= 32)
            return;
        // Value 2 is autorepeat: it marks the frame but leaves the mask unchanged.
        if (deger == 2)
            FCerceveTekrar = true;
        else if (deger)
            FCerceveTuslar |= 1u << tus;
        else
            FCerceveTuslar &= ~(1u << tus);
    } else if (tur == EV_SYN && kod == SYN_DROPPED) {
        // Events were lost, so the counter and the frame are forgotten, and the frame mask falls
        // back to the last emitted one.
        Sifirla();
    } else if (tur == EV_SYN && kod == SYN_REPORT) {
        // Every report carries all fields, and the kernel drops relative values of 0: a frame without the
        // shuttle is the shuttle back at its centre, one without the dial is the counter at 0. A frame of key
        // repeats is not a report, so it says nothing about them.
        if (FCerceveTekrar && !FCerceveTekerlek && !FCerceveKadran) {
            // A frame of repeats only replays the last state, so nothing is emitted unless a
            // button changed.
            DurumYaz(FShuttle, FSayac, FCerceveTuslar, cikti);
        } else {
            // The dial value is read as the 8-bit counter, so REL_DIAL 257 gives 1.
            DurumYaz(FCerceveTekerlek ? FTekerlek : 0, FCerceveKadran ? (FKadran & 0xFF) : 0, FCerceveTuslar, cikti);
        }
        FCerceveTekerlek = FCerceveKadran = FCerceveTekrar = false;
    }
}

void TContourCozucu::DurumYaz(int shuttle, int sayac, quint32 tuslar, std::vector<TContourOlay>& cikti)
{
    if (FSayacBiliniyor) {
        // The difference is taken modulo 256 as a signed value: going from 250 to 3 gives 9
        // forward steps, and from 3 to 250 gives 9 back, one event per step.
        const int fark = qint8(quint8(sayac - FSayac)); // the 8-bit counter wraps
        for (int i = 0; i < std::abs(fark); ++i)
            cikti.push_back({fark > 0 ? kContourOlayJogIleri : kContourOlayJogGeri, 1});
    }
    FSayac = sayac & 0xFF;
    FSayacBiliniyor = true;

    // Clamped so the event stays within 12 ± 7; only a change emits one event, with Durum 1.
    shuttle = std::clamp(shuttle, -7, 7);
    if (shuttle != FShuttle) {
        FShuttle = shuttle;
        cikti.push_back({kContourOlayShuttleMerkez + shuttle, 1});
    }

    const quint32 degisen = tuslar ^ FTuslar;
    for (int k = 0; k < 32; ++k) {
        // Only changed bits are reported, numbered from 1: bit 0 pressed gives event 60 with Durum
        // 1.
        if (degisen & (1u << k))
            cikti.push_back({kContourOlayTusTaban + k + 1, qint16((tuslar >> k) & 1u)});
    }
    FTuslar = tuslar;
}
