#pragma once

#include <platform/decklink/IDecklink.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// The simulated card's time base: nanoseconds that never go back.
class IDlSimSaat {
public:
    virtual ~IDlSimSaat() = default;
    virtual qint64 Ns() const = 0;
};

// Real time, for the running engine.
class TDlSimGercekSaat final : public IDlSimSaat {
public:
    qint64 Ns() const override;
};

// A clock the test moves.
class TDlSimElleSaat final : public IDlSimSaat {
public:
    qint64 Ns() const override { return FNs.load(); }
    void Ilerlet(qint64 ns) { FNs.fetch_add(ns); }

private:
    std::atomic<qint64> FNs{0};
};

enum class TDlSimDurum { Zamaninda, Gec, Dusuruldu };

// What the simulated card saw of one scheduled frame.
struct TDlSimKayit {
    qint64 GosterimZaman = 0; // in Olcek
    qint64 Sure = 0;
    qint64 Olcek = 0;
    qint64 AkisZaman = -1; // the card's playback clock in Olcek when it was scheduled; -1 before playback
    quint32 Tampon = 0;    // buffered frames right after scheduling, this one included
    TDlSimDurum Durum = TDlSimDurum::Zamaninda;
    quint64 Saglama = 0;     // DlSimSaglama of the frame buffer
    quint64 KoseSaglama = 0; // DlSimSaglama of the top-left corner (DlSimKoseSaglama)
    qint32 Genislik = 0;
    qint32 Yukseklik = 0;
    qint32 SatirBayt = 0;
    quint32 PikselBicim = 0;
};

// FNV-1a over a frame buffer: the checksum the record carries.
quint64 DlSimSaglama(const quint8* veri, qsizetype uzunluk);
// The checksum of a frame's top-left corner, kDlSimKose pixels square (less when the frame is smaller): its rows
// of 4-byte pixels back to back. A flipped or mirrored picture shows another corner there.
inline constexpr qint32 kDlSimKose = 32;
quint64 DlSimKoseSaglama(const quint8* veri, qint32 genislik, qint32 yukseklik, qint32 satirBayt);

// One simulated device: its configuration and everything the engine did to it. Frames are consumed
// lazily against the clock: a frame is done once its display period has passed.
class TDlSimKart {
public:
    static constexpr qsizetype kKayitSiniri = 4096; // record entries kept (the oldest go first)
    static constexpr qsizetype kKuyrukSiniri = 64;  // frames the card holds; more are refused
    static constexpr qint64 kKareBaytSiniri = 64LL << 20;

    // Configuration, as read from the file.
    QString Ad;
    QString Model;
    bool AdVar = true;
    bool ModelVar = true;
    bool KimlikVar = false;
    qint64 Kimlik = 0;
    bool Oynatma = true;
    bool Yakalama = false;
    bool OzellikArayuz = true;
    bool YapilandirmaArayuz = true;
    bool CikisArayuz = true;
    bool EtkinlestirmeBasarisiz = false;
    std::vector<TDlModBilgi> Modlar;
    QString KayitDosyasi;     // empty: the record stays in the process
    qint64 KaybolmaKare = -1; // the device is unplugged once this many frames were scheduled; -1: never

    // The record; any thread may read it.
    std::vector<TDlSimKayit> Kayit() const;
    qint64 ToplamKare() const; // frames scheduled, all time
    qint64 GecKare() const;
    qint64 DusenKare() const;
    qint64 GosterilenKare();         // frames whose display period has passed
    qint64 TemizlenenKare() const;   // frames thrown away by a stop or disable
    qint64 ReddedilenKare() const;   // scheduling refused (not enabled, queue full)
    int EtkinlestirmeSayisi() const; // EnableVideoOutput calls, failed ones included
    bool Etkin() const;
    bool Oynuyor() const;
    quint32 EtkinMod() const;
    bool SesKapali() const;
    std::map<quint32, bool> Bayraklar() const;
    QByteArray SonKare() const; // the buffer of the last frame scheduled
    quint32 Tampondaki();       // buffered frames now
    bool Kayboldu() const;      // unplugged: every call of its interfaces fails

    // The output interface's behaviour; the device handle forwards here.
    bool EnableVideoOutput(quint32 modKod);
    bool DisableVideoOutput();
    bool ScheduleVideoFrame(IDlKare& kare, qint64 zaman, qint64 sure, qint64 olcek);
    bool GetBufferedVideoFrameCount(quint32& adet);
    bool StartScheduledPlayback(qint64 baslangic, qint64 olcek, double hiz);
    bool StopScheduledPlayback();
    bool GetScheduledStreamTime(qint64 olcek, qint64& akisZaman, double& hiz);
    void SetFlag(quint32 kod, bool deger);
    void SesKapat();

    void SaatAyarla(std::shared_ptr<const IDlSimSaat> saat) { FSaat = std::move(saat); }

private:
    struct TKuyrukKare {
        qint64 Zaman, Sure, Olcek;
    };
    template <class T> T Kilitli(const T& alan) const
    {
        std::lock_guard kilit(FKilit);
        return alan;
    }
    bool AkisZamanKilitli(qint64 olcek, qint64& t) const; // FKilit held
    void Tuket();                                         // FKilit held
    void DosyayaYaz(const TDlSimKayit& k);                // FKilit held
    bool KayipKilitli() const { return KaybolmaKare >= 0 && FToplam >= KaybolmaKare; }

    std::shared_ptr<const IDlSimSaat> FSaat;
    mutable std::mutex FKilit;
    std::deque<TDlSimKayit> FKayit;
    std::deque<TKuyrukKare> FKuyruk;
    qint64 FToplam = 0, FGec = 0, FDusen = 0, FGosterilen = 0, FTemizlenen = 0, FReddedilen = 0;
    int FEtkinlestirme = 0;
    bool FEtkin = false;
    quint32 FEtkinMod = 0;
    bool FOynuyor = false;
    qint64 FBaslangicNs = 0;
    qint64 FBaslangicZaman = 0;
    qint64 FOynatmaOlcek = 1;
    double FHiz = 1.0;
    bool FSesKapali = false;
    std::map<quint32, bool> FBayraklar;
    QByteArray FSonKare;
    std::unique_ptr<QFile> FKayitDosya; // opened (emptied) at the first frame
    bool FKayitDosyaHata = false;
};

// A driver whose devices and modes come from a small configuration file; frames are consumed on its clock.
// The file has "key = value" lines, "[device]" opening each device in iteration order, and whole-line
// comments after "#". Before the first device: "api" (the version answered, "12.4.1"; "none": no API
// information interface). In a device: "name" and "model" ("-": that call fails), "id" (persistent id;
// absent: the attribute call fails), "io" (words "playback", "capture"), "attributes", "configuration" and
// "output" ("no" drops that interface), "enable" ("fails": EnableVideoOutput always fails), and one "mode"
// line per display mode: a known name ("1080p60") or "name, width, height, duration, scale, dominance, code
// [, flags]" with dominance one of none, lowr, uppr, prog, psf. "record" names a file that gets one line per
// scheduled frame, "<display time> <duration> <time scale> <width>x<height> <corner checksum, 16 hex digits>",
// so the card output can be checked from outside the process; "vanish" is a frame count after which the
// device is unplugged while the engine runs.
class TDecklinkSim final : public IDlSurucu {
public:
    static constexpr qint64 kDosyaSiniri = 64 * 1024;
    static constexpr int kSatirSiniri = 1024;
    static constexpr int kCihazSiniri = 16;
    static constexpr int kModSiniri = 64;

    // Throws THata naming the file and line when the file cannot be read or a line is not understood.
    static std::unique_ptr<TDecklinkSim> DosyadanOku(const QString& yol, std::shared_ptr<const IDlSimSaat> saat);
    static std::unique_ptr<TDecklinkSim> MetindenOku(const QString& metin, std::shared_ptr<const IDlSimSaat> saat);

    std::unique_ptr<IDlIterator> IteratorOlustur() override;

    bool ApiBilgiVar() const { return FApiBilgiVar; }
    qint64 ApiSurum() const { return FApiSurum; }
    int KartSayisi() const { return int(FKartlar.size()); }
    std::shared_ptr<TDlSimKart> Kart(int sira) const { return FKartlar.at(size_t(sira)); }

private:
    TDecklinkSim() = default;
    bool FApiBilgiVar = true;
    qint64 FApiSurum = 0;
    std::vector<std::shared_ptr<TDlSimKart>> FKartlar;
};
