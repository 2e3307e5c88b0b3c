#pragma once

#include <engine/forms/LMEngine.h>
#include <engine/scroll/KayanBelgeYonetim.h>
#include <shared/core/Sayac.h>
#include <platform/dialogs/DiyalogSahte.h>

#include <QApplication>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class INdiKutuphane;

// What every engine benchmark shares: a headless application in fresh folders, an engine form on the real
// scrolling document, a generated script and the figures it prints.
namespace Bench {

using TSaat = std::chrono::steady_clock;

// Offscreen unless the caller chose a platform; HOME and the XDG folders point at a fresh temporary folder,
// so the user's settings are neither read nor written.
class TOrtam {
public:
    TOrtam(int& argc, char** argv);
    ~TOrtam();

private:
    QTemporaryDir FKlasor;
    std::unique_ptr<QApplication> FUygulama;
};

// Prints in the C locale whatever the system locale is.
void Yaz(const QString& satir);
QString Sayi(double x, int basamak = 2);

struct TOzet {
    double Medyan = 0, P99 = 0, Maks = 0;
    size_t Adet = 0;
};
TOzet Ozetle(std::vector<double> degerler);
// "<ad>: median .. p99 .. max .. <birim> (n ..)"
void OzetYaz(const QString& ad, const std::vector<double>& degerler, const QString& birim,
             const QString& hedef = QString());

double Ms(TSaat::duration d);

// Runs the real event loop (blocking, not spinning) for ms, or until the condition holds (checked every 5 ms).
void Dongu(int ms);
bool Bekle(const std::function<bool()>& kosul, int ms = 10000);

// A script of stories: level-1 headings with ids, each followed by paragraphs of prose.
QString SenaryoUret(int paragraflar);
// The sheet the studio sends at its default settings.
QString VarsayilanStil();
QString IcerikSatir(const QString& param, const QString& veri); // "ICERIK <param> <Base64>"

// The real scrolling document behind a thin window that times every visible-area change (each applied
// step calls it once) and counts the page pictures alive.
class TOlcenBelge final : public IKayanBelge {
public:
    struct TAdim {
        TSaat::time_point Zaman;   // when the step reached the document
        double Sure = 0;           // ms spent in the document (page pictures made in it)
        bool SayfaDegisti = false; // the active range changed
    };

    explicit TOlcenBelge(const TKayanBelgeOrtam& ortam);

    TKayanBelgeYonetim& Ic() { return *FIc; }
    void CerceveHazirla(int genislik) override { FIc->CerceveHazirla(genislik); }
    void DoBelgeDegisti() override;
    void SetGorunenAlan(double y1, double y2, bool& sayfaDegisti) override;
    void AktifResimleriOlustur(bool yenidenOlustur) override;
    void AktifOlmayanResimleriSil() override;
    void SayfaOlcekAyarla(const TSayfaOlcek& olcek, bool yenidenCiz) override
    {
        FIc->SayfaOlcekAyarla(olcek, yenidenCiz);
    }

    int CanliResim() const; // page pictures alive now
    void KayitBaslat();     // clears the records and starts taking steps
    void KayitBitir();

    std::vector<TAdim> Adimlar;
    int CanliEnFazla = 0;      // after each step, once the pictures that left the range are dropped
    int CanliAnlikEnFazla = 0; // at any moment, the new picture made before the old one is dropped
    int TamponEnFazla = 0;     // picture memory held: placed, spare, made ahead and on the worker

private:
    void Say(bool anlik);

    TKayanBlok& FBlok;
    std::unique_ptr<TKayanBelgeYonetim> FIc;
    bool FKayit = false;
};

// An engine form on the real document (or on TOlcenBelge), made in the engine identity and shown.
class TForm {
public:
    explicit TForm(bool olcen);
    ~TForm();
    TLMEngine& operator*() { return *FForm; }
    TLMEngine* operator->() { return FForm.get(); }
    TOlcenBelge* Olcen() const { return FOlcen; }
    TKayanBelgeYonetim& Belge();

    // Loads the script at the default sheet; through the command lines when the document is the real one.
    void SenaryoYukle(const QString& html);
    // Loads a script of at least the given number of pages (the paragraph count found by one trial layout).
    void SayfaliSenaryoYukle(int sayfa);
    void Kapat();

private:
    TDiyalogSahte FDiyalog;
    TSteadySayac FSayac;
    TOlcenBelge* FOlcen = nullptr;
    std::unique_ptr<TLMEngine> FForm;
    bool FKapandi = false;
};

// A network-stream receiver on a thread of its own, taking the frames of the sender at adres until it is freed;
// between Baslat and Bitir it records when each came.
class TAlici {
public:
    TAlici(INdiKutuphane& k, const QByteArray& adres);
    ~TAlici();
    TAlici(const TAlici&) = delete;
    TAlici& operator=(const TAlici&) = delete;

    int Kareler() const { return FKareler.load(); }
    void Baslat();
    // The arrival times since Baslat; hatali: frames that were not 1920x1080 BGRA.
    std::vector<TSaat::time_point> Bitir(int& hatali);

private:
    void Calis();

    INdiKutuphane& FK;
    QByteArray FAdres;
    std::atomic<bool> FDur{false};
    std::atomic<int> FKareler{0};
    std::mutex FKilit;
    bool FKayit = false;
    std::vector<TSaat::time_point> FZamanlar;
    int FHatali = 0;
    std::thread FIplik;
};

// Peak and current resident memory of the process, MB.
double BellekTepeMb();
double BellekSimdiMb();
// CPU time of the whole process (every thread), s.
double IslemciSn();

} // namespace Bench
