/*
 * Simulates a video output card driver from a text configuration that describes the API version
 * and a list of cards. MetindenOku parses the configuration into shared card states.
 * IteratorOlustur hands out an iterator whose Next wraps each card in a handle that answers the
 * attribute, configuration and output interfaces by forwarding to that shared state, so every
 * handle and the owner see one card. Frames scheduled on a card wait in a queue; Tuket drains it
 * by comparing each frame's end with the stream time derived from the card's clock. Every accepted
 * schedule call leaves a record with checksums of the frame in memory, and also in a file when one
 * is configured. The card's public methods take its mutex before touching its state.
 */
#include "DecklinkSim.h"

#include <shared/core/Hata.h>

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr qint64 kNsSaniye = 1000000000;

// Rescales a time between time scales, rounding down (both scales positive).
qint64 Olcekle(qint64 zaman, qint64 kaynak, qint64 hedef)
{
    // The product goes through a 128-bit integer so that a large time multiplied by a large scale
    // cannot overflow. C++ division truncates toward zero, so an inexact negative quotient is
    // stepped down by one. For example, 7 units on scale 2 rescaled to scale 1 give 3, and -7 give
    // -4 instead of -3.
    const __int128 c = static_cast<__int128>(zaman) * hedef;
    __int128 b = c / kaynak;
    if (c % kaynak != 0 && c < 0)
        --b;
    return static_cast<qint64>(b);
}

class TSimKare final : public IDlKare {
public:
    // The pixel buffer is row bytes times height, filled with zeros; CreateVideoFrame checks the
    // sizes before building one.
    TSimKare(qint32 g, qint32 y, qint32 s, quint32 p) : FG(g), FY(y), FS(s), FP(p), FVeri(size_t(s) * size_t(y), 0) {}
    qint32 Genislik() const override { return FG; }
    qint32 Yukseklik() const override { return FY; }
    qint32 SatirBayt() const override { return FS; }
    quint32 PikselBicim() const override { return FP; }
    quint8* GetBytes() override { return FVeri.data(); }

private:
    qint32 FG, FY, FS;
    quint32 FP;
    std::vector<quint8> FVeri;
};

// The handle the iterator gives out: the card's interfaces, all forwarding to the shared card state.
class TSimCihaz final : public IDlCihaz, IDlOzellikler, IDlYapilandirma, IDlCikis {
public:
    // Each handle holds its own reference to the card state, so the state lives as long as any
    // handle, even after the iterator and the simulator are gone.
    explicit TSimCihaz(std::shared_ptr<TDlSimKart> kart) : FKart(std::move(kart)) {}

    bool GetDisplayName(QString& ad) override
    {
        if (!FKart->AdVar)
            return false;
        ad = FKart->Ad;
        return true;
    }
    bool GetModelName(QString& ad) override
    {
        if (!FKart->ModelVar)
            return false;
        ad = FKart->Model;
        return true;
    }
    // Each interface getter returns this same handle through the matching base, or null when the
    // configuration turned that interface off.
    IDlOzellikler* Ozellikler() override { return FKart->OzellikArayuz ? this : nullptr; }
    // An unplugged device's handles stay valid, but nothing they ask succeeds any more.
    IDlYapilandirma* Yapilandirma() override { return FKart->YapilandirmaArayuz ? this : nullptr; }
    IDlCikis* Cikis() override { return FKart->CikisArayuz ? this : nullptr; }

    bool GetInt(quint32 kod, qint64& deger) override
    {
        // The persistent id is answered only when the configuration gave one. The input/output
        // value is always answered: 2 for playback plus 1 for capture, so a card with both gives
        // 3.
        if (kod == DlKodlar::KaliciKimlik && FKart->KimlikVar) {
            deger = FKart->Kimlik;
            return true;
        }
        if (kod == DlKodlar::VideoGirisCikis) {
            deger = (FKart->Oynatma ? 2 : 0) | (FKart->Yakalama ? 1 : 0);
            return true;
        }
        return false;
    }
    bool SetFlag(quint32 kod, bool deger) override
    {
        // Flags are refused only after the card has vanished; otherwise any code is stored as
        // given, and a repeated code keeps the last value.
        if (FKart->Kayboldu())
            return false;
        FKart->SetFlag(kod, deger);
        return true;
    }

    bool DisableAudioOutput() override
    {
        FKart->SesKapat();
        return true;
    }
    bool DisplayModes(std::vector<TDlModBilgi>& modlar) override
    {
        modlar = FKart->Modlar;
        return true;
    }
    bool EnableVideoOutput(quint32 modKod, quint32) override { return FKart->EnableVideoOutput(modKod); }
    bool DisableVideoOutput() override { return FKart->DisableVideoOutput(); }
    std::unique_ptr<IDlKare> CreateVideoFrame(qint32 g, qint32 y, qint32 satirBayt, quint32 bicim, quint32) override
    {
        // Only BGRA frames are made. A row needs at least 4 bytes per pixel, and the whole frame
        // must stay within the card's byte limit. For 1920x1080, the row must be at least 7680
        // bytes and the frame at least 8294400 bytes. The 64-bit casts keep these products from
        // overflowing.
        if (FKart->Kayboldu() || g <= 0 || y <= 0 || bicim != DlKodlar::PikselBgra ||
            qint64(satirBayt) < qint64(g) * 4 || qint64(satirBayt) * y > TDlSimKart::kKareBaytSiniri)
            return nullptr;
        return std::make_unique<TSimKare>(g, y, satirBayt, bicim);
    }
    bool ScheduleVideoFrame(IDlKare& kare, qint64 zaman, qint64 sure, qint64 olcek) override
    {
        return FKart->ScheduleVideoFrame(kare, zaman, sure, olcek);
    }
    bool GetBufferedVideoFrameCount(quint32& adet) override { return FKart->GetBufferedVideoFrameCount(adet); }
    bool StartScheduledPlayback(qint64 baslangic, qint64 olcek, double hiz) override
    {
        return FKart->StartScheduledPlayback(baslangic, olcek, hiz);
    }
    bool StopScheduledPlayback(qint64, qint64) override { return FKart->StopScheduledPlayback(); }
    bool GetScheduledStreamTime(qint64 olcek, qint64& akisZaman, double& hiz) override
    {
        return FKart->GetScheduledStreamTime(olcek, akisZaman, hiz);
    }

private:
    std::shared_ptr<TDlSimKart> FKart;
};

class TSimApiBilgi final : public IDlApiBilgi {
public:
    explicit TSimApiBilgi(qint64 surum) : FSurum(surum) {}
    bool GetInt(quint32 kod, qint64& deger) override
    {
        if (kod != DlKodlar::ApiSurum)
            return false;
        deger = FSurum;
        return true;
    }

private:
    qint64 FSurum;
};

class TSimIterator final : public IDlIterator {
public:
    TSimIterator(bool apiVar, qint64 surum, std::vector<std::shared_ptr<TDlSimKart>> kartlar)
        : FApi(surum), FApiVar(apiVar), FKartlar(std::move(kartlar))
    {
    }
    IDlApiBilgi* ApiBilgi() override { return FApiVar ? &FApi : nullptr; }
    std::unique_ptr<IDlCihaz> Next() override
    {
        // Each card is handed out once, in configuration order, and Next returns null after the
        // last one.
        if (FSira >= FKartlar.size())
            return nullptr;
        return std::make_unique<TSimCihaz>(FKartlar[FSira++]);
    }

private:
    TSimApiBilgi FApi;
    bool FApiVar;
    std::vector<std::shared_ptr<TDlSimKart>> FKartlar;
    size_t FSira = 0;
};

// ---- The configuration file ----

struct TBilinenMod {
    const char* Ad;
    qint32 G, Y;
    qint64 Sure, Olcek;
    quint32 Alan, Kod;
};

// Built-in modes by name. Frame duration over time scale gives the frame time, so NTSC's
// 1001/30000 s is about 29.97 frames a second. The interlaced 1080i50 entry uses 1000/25000, which
// is 25 frames a second.
const TBilinenMod kBilinenModlar[] = {
    {"NTSC", 720, 486, 1001, 30000, DlKodlar::AlanAltOnce, DlKodlar::ModNtsc},
    {"PAL", 720, 576, 1000, 25000, DlKodlar::AlanUstOnce, DlKodlar::ModPal},
    {"720p50", 1280, 720, 1000, 50000, DlKodlar::AlanProgresif, DlKod("7p50")},
    {"720p59.94", 1280, 720, 1001, 60000, DlKodlar::AlanProgresif, DlKod("7p59")},
    {"720p60", 1280, 720, 1000, 60000, DlKodlar::AlanProgresif, DlKod("7p60")},
    {"1080i50", 1920, 1080, 1000, 25000, DlKodlar::AlanUstOnce, DlKod("1i50")},
    {"1080i59.94", 1920, 1080, 1001, 30000, DlKodlar::AlanUstOnce, DlKod("1i59")},
    {"1080p25", 1920, 1080, 1000, 25000, DlKodlar::AlanProgresif, DlKod("1p25")},
    {"1080p29.97", 1920, 1080, 1001, 30000, DlKodlar::AlanProgresif, DlKod("1p29")},
    {"1080p50", 1920, 1080, 1000, 50000, DlKodlar::AlanProgresif, DlKod("1p50")},
    {"1080p59.94", 1920, 1080, 1001, 60000, DlKodlar::AlanProgresif, DlKod("1p59")},
    {"1080p60", 1920, 1080, 1000, 60000, DlKodlar::AlanProgresif, DlKod("1p60")},
};

QString Kirpilmis(const QString& s)
{
    // Strips every code unit at or below space, control characters included, from both ends. This
    // also removes the carriage return left by lines ending in CRLF, and an all-blank string
    // becomes empty.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 0x20)
        ++b;
    while (e > b && s[e - 1].unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

bool AsciiAyni(const QString& a, const char* b)
{
    // A case-insensitive match that also requires equal length.
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0 && a.size() == qsizetype(std::strlen(b));
}

[[noreturn]] void Hata(int satir, const QString& neden)
{
    throw THata(QStringLiteral("DeckLink simulator configuration, line %1: %2").arg(satir).arg(neden));
}

qint64 Sayi(int satir, const QString& metin, qint64 min, qint64 max)
{
    bool tamam = false;
    // Trims the text, then parses it in base 10 only. Text that does not parse, or lies outside
    // [min, max], throws with the line number.
    const qint64 d = Kirpilmis(metin).toLongLong(&tamam, 10);
    if (!tamam || d < min || d > max)
        Hata(satir, QStringLiteral("\"%1\" is not a number from %2 to %3.").arg(metin).arg(min).arg(max));
    return d;
}

bool Evet(int satir, const QString& deger)
{
    // The accepted words, in any case, are yes/1/true/on and no/0/false/off; any other value
    // throws.
    for (const char* e : {"yes", "1", "true", "on"})
        if (AsciiAyni(deger, e))
            return true;
    for (const char* h : {"no", "0", "false", "off"})
        if (AsciiAyni(deger, h))
            return false;
    Hata(satir, QStringLiteral("\"%1\" is not yes or no.").arg(deger));
}

quint32 Kod(int satir, const QString& metin)
{
    // Takes one to four printable ASCII characters, pads them with spaces on the right and packs
    // them with the first character in the top byte. For example, "ab" becomes "ab  ", which is
    // 0x61622020.
    QString k = Kirpilmis(metin);
    if (k.isEmpty() || k.size() > 4)
        Hata(satir, QStringLiteral("\"%1\" is not a four-character code.").arg(metin));
    while (k.size() < 4)
        k += QLatin1Char(' ');
    quint32 kod = 0;
    for (QChar c : k) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            Hata(satir, QStringLiteral("\"%1\" is not a four-character code.").arg(metin));
        kod = (kod << 8) | c.unicode();
    }
    return kod;
}

quint32 Alan(int satir, const QString& metin)
{
    const QString a = Kirpilmis(metin);
    // "none" and "0" both mean no dominance; the four names are matched without regard to case.
    if (AsciiAyni(a, "none") || a == QLatin1String("0"))
        return DlKodlar::AlanYok;
    const std::pair<const char*, quint32> adlar[] = {{"lowr", DlKodlar::AlanAltOnce},
                                                     {"uppr", DlKodlar::AlanUstOnce},
                                                     {"prog", DlKodlar::AlanProgresif},
                                                     {"psf", DlKodlar::AlanPsf}};
    for (const auto& [ad, kod] : adlar)
        if (AsciiAyni(a, ad))
            return kod;
    Hata(satir, QStringLiteral("\"%1\" is not a field dominance.").arg(metin));
}

TDlModBilgi Mod(int satir, const QString& deger)
{
    TDlModBilgi m;
    // A value without a comma must name a built-in mode. A value with commas is a full description
    // of 7 or 8 fields, the eighth being optional flags.
    if (!deger.contains(QLatin1Char(','))) {
        for (const TBilinenMod& b : kBilinenModlar)
            if (AsciiAyni(deger, b.Ad)) {
                m.Ad = QLatin1String(b.Ad);
                m.Genislik = b.G;
                m.Yukseklik = b.Y;
                m.KareSure = b.Sure;
                m.ZamanOlcek = b.Olcek;
                m.AlanSirasi = b.Alan;
                m.ModKod = b.Kod;
                return m;
            }
        Hata(satir, QStringLiteral("\"%1\" is not a known mode.").arg(deger));
    }
    const QStringList p = deger.split(QLatin1Char(','));
    if (p.size() != 7 && p.size() != 8)
        Hata(satir, QStringLiteral("a mode needs name, width, height, duration, scale, dominance, code[, flags]."));
    m.Ad = Kirpilmis(p[0]);
    // A name of "-" gives the mode no name at all, which is different from an empty name.
    m.AdVar = m.Ad != QLatin1String("-");
    if (!m.AdVar)
        m.Ad.clear();
    m.Genislik = qint32(Sayi(satir, p[1], 1, 16384));
    m.Yukseklik = qint32(Sayi(satir, p[2], 1, 16384));
    m.KareSure = Sayi(satir, p[3], 1, 1000000);
    m.ZamanOlcek = Sayi(satir, p[4], 1, 100000000);
    m.AlanSirasi = Alan(satir, p[5]);
    m.ModKod = Kod(satir, p[6]);
    if (p.size() == 8)
        m.Bayraklar = quint32(Sayi(satir, p[7], 0, 0xFFFFFFFFLL));
    return m;
}

qint64 Surum(int satir, const QString& deger)
{
    // Takes two or three dotted parts, each from 0 to 255. They are packed one byte each, with a
    // missing third part as 0, then shifted one byte left. For example, 12.4.1 gives 0x0C040100
    // and 12.4 gives 0x0C040000.
    const QStringList p = Kirpilmis(deger).split(QLatin1Char('.'));
    if (p.size() < 2 || p.size() > 3)
        Hata(satir, QStringLiteral("\"%1\" is not a version like 12.4.1.").arg(deger));
    qint64 s = 0;
    for (int i = 0; i < 3; ++i)
        s = (s << 8) | (i < p.size() ? Sayi(satir, p[i], 0, 255) : 0);
    return s << 8;
}

} // namespace

// ---- Clocks and checksum ----

qint64 TDlSimGercekSaat::Ns() const
{
    // The steady clock is monotonic, so stream time never runs backward when the wall clock is
    // changed.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

quint64 DlSimSaglama(const quint8* veri, qsizetype uzunluk)
{
    // A byte-wise xor-then-multiply hash over the whole buffer; a zero length returns the starting
    // value.
    quint64 h = 14695981039346656037ULL;
    for (qsizetype i = 0; i < uzunluk; ++i) {
        h ^= veri[i];
        h *= 1099511628211ULL;
    }
    return h;
}

quint64 DlSimKoseSaglama(const quint8* veri, qint32 genislik, qint32 yukseklik, qint32 satirBayt)
{
    // Hashes only the top-left corner: at most kDlSimKose pixels wide at 4 bytes each, and at most
    // kDlSimKose rows. Rows are taken with the real stride, so padding at row ends is left out.
    // Negative sizes clamp to zero and give the hash of nothing.
    const qsizetype satir = qsizetype(std::clamp(genislik, 0, kDlSimKose)) * 4;
    const qint32 satirlar = std::clamp(yukseklik, 0, kDlSimKose);
    QByteArray kose;
    kose.reserve(satir * satirlar);
    for (qint32 y = 0; y < satirlar; ++y)
        kose.append(reinterpret_cast<const char*>(veri) + qsizetype(y) * satirBayt, satir);
    return DlSimSaglama(reinterpret_cast<const quint8*>(kose.constData()), kose.size());
}

// ---- The card ----

bool TDlSimKart::AkisZamanKilitli(qint64 olcek, qint64& t) const
{
    // The caller holds the lock. Stream time is the start time rescaled to the requested scale,
    // plus the elapsed clock time scaled by speed. For example, playback started at 0 and asked on
    // scale 25 after 2 s gives 50 at speed 1 and 25 at speed 0.5. A speed of exactly 1 takes the
    // integer path, which avoids floating-point rounding.
    if (!FOynuyor || !FSaat || olcek <= 0)
        return false;
    const qint64 gecen = FSaat->Ns() - FBaslangicNs;
    const qint64 bas = Olcekle(FBaslangicZaman, FOynatmaOlcek, olcek);
    if (FHiz == 1.0)
        t = bas + Olcekle(gecen, kNsSaniye, olcek);
    else
        t = bas + qint64(std::floor(static_cast<long double>(gecen) * FHiz * olcek / kNsSaniye));
    return true;
}

void TDlSimKart::Tuket()
{
    qint64 simdi = 0;
    // Without playback nothing leaves the queue. Otherwise every queued frame whose end (time plus
    // duration, in nanoseconds) is at or before now counts as shown and is removed, wherever it
    // sits in the queue.
    if (!AkisZamanKilitli(kNsSaniye, simdi))
        return;
    for (auto i = FKuyruk.begin(); i != FKuyruk.end();) {
        if (Olcekle(i->Zaman + i->Sure, i->Olcek, kNsSaniye) <= simdi) {
            ++FGosterilen;
            i = FKuyruk.erase(i);
        } else {
            ++i;
        }
    }
}

bool TDlSimKart::EnableVideoOutput(quint32 modKod)
{
    std::lock_guard kilit(FKilit);
    // Every attempt is counted, failed ones too. Enabling fails when the configuration says it
    // fails, when output is already enabled, when the card has vanished, or when the code is not
    // among the card's modes.
    ++FEtkinlestirme;
    if (EtkinlestirmeBasarisiz || FEtkin || KayipKilitli())
        return false;
    bool var = false;
    for (const TDlModBilgi& m : Modlar)
        var = var || m.ModKod == modKod;
    if (!var)
        return false;
    FEtkin = true;
    FEtkinMod = modKod;
    return true;
}

bool TDlSimKart::DisableVideoOutput()
{
    std::lock_guard kilit(FKilit);
    // Disabling counts the queued frames as flushed and also stops playback.
    FTemizlenen += qint64(FKuyruk.size());
    FKuyruk.clear();
    FEtkin = false;
    FOynuyor = false;
    return true;
}

bool TDlSimKart::ScheduleVideoFrame(IDlKare& kare, qint64 zaman, qint64 sure, qint64 olcek)
{
    std::lock_guard kilit(FKilit);
    // A refused call is counted and leaves no record. The queue is trimmed before the limit check
    // so that frames already shown free their slots.
    if (!FEtkin || sure <= 0 || olcek <= 0 || KayipKilitli()) {
        ++FReddedilen;
        return false;
    }
    Tuket();
    if (qsizetype(FKuyruk.size()) >= kKuyrukSiniri) {
        ++FReddedilen;
        return false;
    }
    // The card takes the frame at the call; the bookkeeping below is not card time.
    qint64 simdiNs = 0;
    const bool oynuyor = AkisZamanKilitli(kNsSaniye, simdiNs);
    TDlSimKayit k;
    // Without playback the record keeps its default stream time and status, so the frame is queued
    // as on time.
    if (oynuyor)
        k.AkisZaman = Olcekle(simdiNs, kNsSaniye, olcek);
    k.GosterimZaman = zaman;
    k.Sure = sure;
    k.Olcek = olcek;
    k.Genislik = kare.Genislik();
    k.Yukseklik = kare.Yukseklik();
    k.SatirBayt = kare.SatirBayt();
    k.PikselBicim = kare.PikselBicim();
    const qsizetype uzunluk = qsizetype(k.SatirBayt) * k.Yukseklik;
    k.Saglama = DlSimSaglama(kare.GetBytes(), uzunluk);
    k.KoseSaglama = DlSimKoseSaglama(kare.GetBytes(), k.Genislik, k.Yukseklik, k.SatirBayt);
    // The frame bytes are copied whole, and SonKare returns this copy.
    FSonKare = QByteArray(reinterpret_cast<const char*>(kare.GetBytes()), uzunluk);
    if (oynuyor) {
        const qint64 basNs = Olcekle(zaman, olcek, kNsSaniye);
        const qint64 sonNs = Olcekle(zaman + sure, olcek, kNsSaniye);
        // Frame times are compared with now in nanoseconds. A frame that has already ended is
        // dropped and never queued; one that has started but not ended is late yet still queued.
        // For example, on scale 25 with now at 2 s, frame 40 with duration 1 ends at 1.6 s and is
        // dropped, while frame 49 with duration 2 spans 1.96 to 2.04 s and is late.
        if (sonNs <= simdiNs)
            k.Durum = TDlSimDurum::Dusuruldu;
        else if (basNs < simdiNs)
            k.Durum = TDlSimDurum::Gec;
    }
    if (k.Durum == TDlSimDurum::Dusuruldu)
        ++FDusen;
    else
        FKuyruk.push_back({zaman, sure, olcek});
    if (k.Durum == TDlSimDurum::Gec)
        ++FGec;
    // Tampon is the queue depth just after this frame.
    k.Tampon = quint32(FKuyruk.size());
    ++FToplam;
    FKayit.push_back(k);
    // Only the newest kKayitSiniri records stay in memory, while a working record file gets every
    // one.
    while (qsizetype(FKayit.size()) > kKayitSiniri)
        FKayit.pop_front();
    DosyayaYaz(k);
    return true;
}

void TDlSimKart::DosyayaYaz(const TDlSimKayit& k)
{
    // After the first failure to open or write, the file is left alone for the rest of the card's
    // life. It is truncated only once, on the first record.
    if (KayitDosyasi.isEmpty() || FKayitDosyaHata)
        return;
    if (!FKayitDosya) {
        FKayitDosya = std::make_unique<QFile>(KayitDosyasi);
        // A file that cannot be written leaves the card working; the record then stays in the process.
        if (!FKayitDosya->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            FKayitDosyaHata = true;
            return;
        }
    }
    // Each line holds the presentation time, duration, scale, width x height, and the corner hash
    // as 16 lowercase hex digits; the full-frame hash is not written.
    const QByteArray satir = QByteArray::number(k.GosterimZaman) + ' ' + QByteArray::number(k.Sure) + ' ' +
                             QByteArray::number(k.Olcek) + ' ' + QByteArray::number(k.Genislik) + 'x' +
                             QByteArray::number(k.Yukseklik) + ' ' +
                             QByteArray::number(k.KoseSaglama, 16).rightJustified(16, '0') + '\n';
    // Whole lines at once and at once on disk: a reader outside sees complete lines only.
    if (FKayitDosya->write(satir) != satir.size() || !FKayitDosya->flush())
        FKayitDosyaHata = true;
}

bool TDlSimKart::GetBufferedVideoFrameCount(quint32& adet)
{
    std::lock_guard kilit(FKilit);
    // Fails once the card has vanished. Otherwise shown frames are trimmed first, so the count is
    // what is still waiting.
    if (KayipKilitli())
        return false;
    Tuket();
    adet = quint32(FKuyruk.size());
    return true;
}

bool TDlSimKart::StartScheduledPlayback(qint64 baslangic, qint64 olcek, double hiz)
{
    std::lock_guard kilit(FKilit);
    // Playback needs enabled output, no playback already running, a positive scale and speed, and
    // a clock; !(hiz > 0) also rejects NaN. The start clock reading and the start time are taken
    // together, so stream time begins at baslangic.
    if (!FEtkin || FOynuyor || olcek <= 0 || !(hiz > 0) || !FSaat || KayipKilitli())
        return false;
    FOynuyor = true;
    FBaslangicNs = FSaat->Ns();
    FBaslangicZaman = baslangic;
    FOynatmaOlcek = olcek;
    FHiz = hiz;
    return true;
}

bool TDlSimKart::StopScheduledPlayback()
{
    std::lock_guard kilit(FKilit);
    if (!FOynuyor)
        return false;
    // Frames that ended before the stop count as shown, and the rest count as flushed. Output
    // stays enabled.
    Tuket();
    FTemizlenen += qint64(FKuyruk.size());
    FKuyruk.clear();
    FOynuyor = false;
    return true;
}

bool TDlSimKart::GetScheduledStreamTime(qint64 olcek, qint64& akisZaman, double& hiz)
{
    std::lock_guard kilit(FKilit);
    // Fails when not playing, when there is no clock, or when the scale is not positive; akisZaman
    // is then left as it was.
    if (!AkisZamanKilitli(olcek, akisZaman))
        return false;
    hiz = FHiz;
    return true;
}

void TDlSimKart::SetFlag(quint32 kod, bool deger)
{
    std::lock_guard kilit(FKilit);
    FBayraklar[kod] = deger;
}

void TDlSimKart::SesKapat()
{
    std::lock_guard kilit(FKilit);
    FSesKapali = true;
}

std::vector<TDlSimKayit> TDlSimKart::Kayit() const
{
    std::lock_guard kilit(FKilit);
    return {FKayit.begin(), FKayit.end()};
}

qint64 TDlSimKart::ToplamKare() const
{
    return Kilitli(FToplam);
}

qint64 TDlSimKart::GecKare() const
{
    return Kilitli(FGec);
}

qint64 TDlSimKart::DusenKare() const
{
    return Kilitli(FDusen);
}

qint64 TDlSimKart::TemizlenenKare() const
{
    return Kilitli(FTemizlenen);
}

qint64 TDlSimKart::ReddedilenKare() const
{
    return Kilitli(FReddedilen);
}

int TDlSimKart::EtkinlestirmeSayisi() const
{
    return Kilitli(FEtkinlestirme);
}

bool TDlSimKart::Etkin() const
{
    return Kilitli(FEtkin);
}

bool TDlSimKart::Oynuyor() const
{
    return Kilitli(FOynuyor);
}

quint32 TDlSimKart::EtkinMod() const
{
    return Kilitli(FEtkinMod);
}

bool TDlSimKart::SesKapali() const
{
    return Kilitli(FSesKapali);
}

QByteArray TDlSimKart::SonKare() const
{
    return Kilitli(FSonKare);
}

bool TDlSimKart::Kayboldu() const
{
    std::lock_guard kilit(FKilit);
    return KayipKilitli();
}

std::map<quint32, bool> TDlSimKart::Bayraklar() const
{
    std::lock_guard kilit(FKilit);
    return FBayraklar;
}

qint64 TDlSimKart::GosterilenKare()
{
    std::lock_guard kilit(FKilit);
    // The queue is trimmed first, so the count includes frames whose time has passed since the
    // last card call.
    Tuket();
    return FGosterilen;
}

quint32 TDlSimKart::Tampondaki()
{
    std::lock_guard kilit(FKilit);
    Tuket();
    return quint32(FKuyruk.size());
}

// ---- The driver ----

std::unique_ptr<TDecklinkSim> TDecklinkSim::DosyadanOku(const QString& yol, std::shared_ptr<const IDlSimSaat> saat)
{
    QFile dosya(yol);
    if (!dosya.open(QIODevice::ReadOnly))
        throw THata(
            QStringLiteral("The DeckLink simulator configuration %1 cannot be read: %2").arg(yol, dosya.errorString()));
    // The size is checked both before and after reading, because the file may grow in between.
    // Only one byte past the limit is read, which is enough to reject it.
    if (dosya.size() > kDosyaSiniri)
        throw THata(QStringLiteral("The DeckLink simulator configuration %1 is larger than %2 bytes.")
                        .arg(yol)
                        .arg(kDosyaSiniri));
    const QByteArray veri = dosya.read(kDosyaSiniri + 1);
    if (veri.size() > kDosyaSiniri)
        throw THata(QStringLiteral("The DeckLink simulator configuration %1 is larger than %2 bytes.")
                        .arg(yol)
                        .arg(kDosyaSiniri));
    // The bytes are decoded as UTF-8.
    return MetindenOku(QString::fromUtf8(veri), std::move(saat));
}

std::unique_ptr<TDecklinkSim> TDecklinkSim::MetindenOku(const QString& metin, std::shared_ptr<const IDlSimSaat> saat)
{
    std::unique_ptr<TDecklinkSim> sim(new TDecklinkSim);
    // Without an api line the driver reports 12.0.0. "api = none" makes the iterator offer no API
    // information.
    sim->FApiSurum = Surum(0, QStringLiteral("12.0.0"));
    std::shared_ptr<TDlSimKart> kart;
    const QStringList satirlar = metin.split(QLatin1Char('\n'));
    for (int i = 0; i < satirlar.size(); ++i) {
        const int no = i + 1;
        // Line numbers in messages count from 1, and the length limit applies before trimming.
        if (satirlar[i].size() > kSatirSiniri)
            Hata(no, QStringLiteral("longer than %1 characters.").arg(kSatirSiniri));
        const QString satir = Kirpilmis(satirlar[i]);
        if (satir.isEmpty() || satir.startsWith(QLatin1Char('#')))
            continue;
        // Each [device] line starts a new card that shares the given clock, and the keys after it
        // apply to that card. Keys before any [device] belong to the driver, and only "api" is
        // allowed there.
        if (AsciiAyni(satir, "[device]")) {
            if (sim->FKartlar.size() >= size_t(kCihazSiniri))
                Hata(no, QStringLiteral("more than %1 devices.").arg(kCihazSiniri));
            kart = std::make_shared<TDlSimKart>();
            kart->SaatAyarla(saat);
            sim->FKartlar.push_back(kart);
            continue;
        }
        const qsizetype esit = satir.indexOf(QLatin1Char('='));
        // A line with no "=", or with "=" first so that the key is empty, is an error.
        if (esit <= 0)
            Hata(no, QStringLiteral("expected \"key = value\" or \"[device]\"."));
        const QString anahtar = Kirpilmis(satir.left(esit));
        const QString deger = Kirpilmis(satir.mid(esit + 1));
        if (!kart) {
            if (!AsciiAyni(anahtar, "api"))
                Hata(no, QStringLiteral("\"%1\" is not a driver key.").arg(anahtar));
            sim->FApiBilgiVar = !AsciiAyni(deger, "none");
            if (sim->FApiBilgiVar)
                sim->FApiSurum = Surum(no, deger);
        } else if (AsciiAyni(anahtar, "name")) {
            // A value of "-" makes the card report no display name, and the same holds for model
            // below.
            kart->AdVar = deger != QLatin1String("-");
            kart->Ad = kart->AdVar ? deger : QString();
        } else if (AsciiAyni(anahtar, "model")) {
            kart->ModelVar = deger != QLatin1String("-");
            kart->Model = kart->ModelVar ? deger : QString();
        } else if (AsciiAyni(anahtar, "id")) {
            kart->KimlikVar = true;
            kart->Kimlik = Sayi(no, deger, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
        } else if (AsciiAyni(anahtar, "io")) {
            // The io key clears both capabilities, then sets those listed, separated by spaces. An
            // empty value or "none" leaves the card with neither.
            kart->Oynatma = kart->Yakalama = false;
            for (const QString& s : deger.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (AsciiAyni(s, "playback"))
                    kart->Oynatma = true;
                else if (AsciiAyni(s, "capture"))
                    kart->Yakalama = true;
                else if (!AsciiAyni(s, "none"))
                    Hata(no, QStringLiteral("\"%1\" is not playback, capture or none.").arg(s));
            }
        } else if (AsciiAyni(anahtar, "attributes")) {
            kart->OzellikArayuz = Evet(no, deger);
        } else if (AsciiAyni(anahtar, "configuration")) {
            kart->YapilandirmaArayuz = Evet(no, deger);
        } else if (AsciiAyni(anahtar, "output")) {
            kart->CikisArayuz = Evet(no, deger);
        } else if (AsciiAyni(anahtar, "enable")) {
            if (!AsciiAyni(deger, "fails") && !AsciiAyni(deger, "works"))
                Hata(no, QStringLiteral("\"%1\" is not fails or works.").arg(deger));
            kart->EtkinlestirmeBasarisiz = AsciiAyni(deger, "fails");
        } else if (AsciiAyni(anahtar, "record")) {
            if (deger.isEmpty())
                Hata(no, QStringLiteral("\"record\" needs a file name."));
            kart->KayitDosyasi = deger;
        } else if (AsciiAyni(anahtar, "vanish")) {
            kart->KaybolmaKare = Sayi(no, deger, 0, std::numeric_limits<qint64>::max());
        } else if (AsciiAyni(anahtar, "mode")) {
            // The mode limit is checked before adding, so a card holds at most kModSiniri modes.
            if (kart->Modlar.size() >= size_t(kModSiniri))
                Hata(no, QStringLiteral("more than %1 modes.").arg(kModSiniri));
            kart->Modlar.push_back(Mod(no, deger));
        } else {
            Hata(no, QStringLiteral("\"%1\" is not a device key.").arg(anahtar));
        }
    }
    return sim;
}

std::unique_ptr<IDlIterator> TDecklinkSim::IteratorOlustur()
{
    // Each iterator has its own position but shares the card states, so a later enumeration sees
    // the changes that earlier handles made.
    return std::make_unique<TSimIterator>(FApiBilgiVar, FApiSurum, FKartlar);
}
