#pragma once

#include <QString>
#include <QStringList>

#include <atomic>

struct TAyar;

// A setting that the scrolling thread reads while the main thread may change it: every load and
// store is atomic, yet it copies and assigns like the plain value.
template <class T> class TAtomikDeger {
public:
    TAtomikDeger(T deger = T()) : F(deger) {}
    TAtomikDeger(const TAtomikDeger& o) : F(o.F.load()) {}
    TAtomikDeger& operator=(const TAtomikDeger& o)
    {
        F.store(o.F.load());
        return *this;
    }
    TAtomikDeger& operator=(T deger)
    {
        F.store(deger);
        return *this;
    }
    operator T() const { return F.load(); }

private:
    std::atomic<T> F;
};

// The engine's tail of the settings record and its file "LM Engine Settings.ini". TAyar inherits it;
// only the engine reads and writes it.
struct TAyarEngine {
    // Caption settings.
    struct TCCAyar {
        bool Aktif = false;
        qint32 Genel_SatirAdet = 0;
        qint32 Genel_SureSiyah = 0; // s
        bool DosyaAktif = false;
        QString Dosya_Konum;
        bool FabAktif = false;
        QString Fab_IP;
        qint32 Fab_Port = 0; // as written; use FabPortGecerli
        QString Fab_RestUrl;
        QString Fab_RestSayfa;

        quint16 FabPortGecerli() const; // outside 1..65535: logged, 8080
    };

    QString AyarDosyaEngine;

    bool IsaretciGoster = false;
    bool IsaretciSagda = false;
    qint32 IsaretciMarjin = 0;  // px from the frame edge; set by the command protocol only
    qint32 IsaretciTurSira = 0; // 0 arrow, 1 highlight bar
    qint32 IsaretciOkKonum = 0; // percent of the free frame height
    quint32 IsaretciOkRenk = 0;
    qint32 IsaretciBarKonum = 0; // percent
    qint32 IsaretciBarBoyut = 0; // percent
    qint32 IsaretciBarAlfa = 0;  // percent
    bool PromptPerformansYuksek = false;
    TAtomikDeger<double> PromptHizCarpan; // 1/4 .. 4
    TAtomikDeger<bool> PromptHizMakArtir;
    TAtomikDeger<bool> PromptFareGizle;
    QString PromptBosEkran;
    qint32 PromptEkranSira = 0; // 0 automatic, 1..32 that display
    bool KontrolTersTuslar = false;
    bool KontrolTersFare = false;
    bool KontrolTersJOG = false;
    bool KontrolTersRF = false;
    QString YayinCozunurluk;
    qint32 YayinCerceveGenislik = 0; // px, derived from YayinCozunurluk
    qint32 YayinCerceveYukseklik = 0;
    bool YayinEkranFlip = false;
    bool YayinEkranMirror = false;
    bool YayinCihazFlip = false;
    bool YayinCihazMirror = false;
    bool YayinCikistaEkranGizle = false;
    QString CikisKart;
    QString CikisMod;
    bool NdiAktif = false;
    QString NdiYayinAdi;
    qint32 NdiPreset = 0; // kept as read
    QString NdiCozunurluk;
    QString NdiFps;
    bool NdiInterlace = false;
    bool NdiFlip = false;
    bool NdiMirror = false;
    qint32 Ndi_EkranGen = 0; // px, derived from NdiCozunurluk
    qint32 Ndi_EkranYuk = 0;
    qint32 Ndi_OranN = 0; // frame rate, derived from NdiFps
    qint32 Ndi_OranD = 0;
    TAtomikDeger<bool> PromptDongu;
    bool PromptInfoPanel = false;
    qint32 NetPort = 0; // as written; use NetPortGecerli
    bool NetAktif = false;
    bool NetAdresKisitla = false;
    QStringList NetAdresListe; // dotted IPv4 addresses, at most kNetAdresSiniri
    TCCAyar CC;

    static constexpr qsizetype kNetAdresSiniri = 50;

    // File name and the start values that the engine file may override.
    void InitEngine(const QString& dizinCalisma);
    void YayinCozunurlukUygula();
    void NdiCozunurlukUygula();
    void HizCarpanUygula(const QString& Metin);
    QString HizCarpanMetinGetir() const;
    static double HizCarpanCoz(const QString& metin); // "1/4x" .. "4x"; anything else is 1
    static QString HizCarpanMetni(double carpan);
    quint16 NetPortGecerli() const; // outside 1..65535: logged, 6710

    // Keeps the valid IPv4 entries in dotted form ("010.0.0.1" and "10.0.0.1." give "10.0.0.1"),
    // logs and drops the others, and keeps at most kNetAdresSiniri.
    static QStringList NetAdresListeDuzenle(const QStringList& liste);
};

// The engine build's file routines, called by TAyar::AyarlariGetir and TAyar::AyarlariKaydet.
void AyarlariGetir_Engine(TAyar& ayar);
void AyarlariKaydet_Engine(TAyar& ayar); // throws THata when the folder or the file cannot be written
