#pragma once

#include <engine/scroll/BelgeYukleyici.h>
#include <engine/scroll/IKayanBelge.h>
#include <engine/scroll/KayanBlok.h>
#include <engine/scroll/SayfaCizici.h>
#include <shared/document/StilModel.h>
#include <shared/thread/Devir.h>

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QTextDocument;

// The scrolling block as the main form shows it: its position, its size and the picture area it moves in.
class IKayanBlok {
public:
    virtual ~IKayanBlok() = default;
    virtual double BlokY() const = 0; // negated document co-ordinate at the top edge of the picture area
    virtual void BlokYAyarla(double y) = 0;
    virtual void BlokBoyutAyarla(double genislik, double yukseklik) = 0;
    virtual double AlanYukseklik() const = 0; // the picture area the block moves in
    // The page pictures the block shows at y = page x 8192; index = page, a null image = no picture.
    virtual std::vector<QImage>& Resimler() = 0;
    virtual void ResimlerDegisti() = 0; // a page picture was made, redrawn or dropped: repaint
    virtual void SayfaOlcekAyarla(const TSayfaOlcek& olcek) { (void)olcek; } // of the pictures held from now
};

// The engine form's block seen through IKayanBlok; the form supplies the picture area and the repaint.
class TKayanBlokBag final : public IKayanBlok {
public:
    TKayanBlokBag(TKayanBlok& blok, std::function<double()> alanYukseklik, std::function<void()> yenile)
        : FBlok(blok), FAlanYukseklik(std::move(alanYukseklik)), FYenile(std::move(yenile))
    {
    }
    double BlokY() const override { return FBlok.Y(); }
    void BlokYAyarla(double y) override { FBlok.SetY(y); }
    void BlokBoyutAyarla(double genislik, double yukseklik) override
    {
        FBlok.SetGenislik(genislik);
        FBlok.SetYukseklik(yukseklik);
    }
    double AlanYukseklik() const override { return FAlanYukseklik ? FAlanYukseklik() : 0; }
    std::vector<QImage>& Resimler() override { return FBlok.Resimler(); }
    void SayfaOlcekAyarla(const TSayfaOlcek& olcek) override { FBlok.SetSayfaOlcek(olcek); }
    void ResimlerDegisti() override
    {
        if (FYenile)
            FYenile();
    }

private:
    TKayanBlok& FBlok;
    std::function<double()> FAlanYukseklik;
    std::function<void()> FYenile;
};

// Lays the script out at the output width, cuts it into page pictures around the visible area and
// answers the engine's questions about stories and the prompter cursor. Main thread, except the picture
// operations marked below, which hand their work over.
class TKayanBelgeYonetim final : public IKayanBelge {
public:
    static constexpr int kSayfaYukseklik = TKayanBlok::kSayfaYukseklik; // px per page picture

    // A story position: absolute y, or the distance from a heading down to the top edge. (empty, -1) = none.
    struct TBaslik {
        QString Kod;
        int Konum = -1;
        bool operator==(const TBaslik&) const = default;
    };

    // sonlaniyor: the program is closing; nothing is rendered from then on.
    TKayanBelgeYonetim(IKayanBlok& blok, std::function<bool()> sonlaniyor);
    TKayanBelgeYonetim(std::unique_ptr<IKayanBlok> blok, std::function<bool()> sonlaniyor); // owns the block view
    ~TKayanBelgeYonetim() override;
    TKayanBelgeYonetim(const TKayanBelgeYonetim&) = delete;
    TKayanBelgeYonetim& operator=(const TKayanBelgeYonetim&) = delete;

    // A script text made ready on any thread, so a large one costs the main thread no copy and no check.
    struct THazirMetin {
        QString Html; // as it came
        QString Yeni; // what is imported: the text with the closing rule
        QString Asim; // why it is refused (TBelgeSinir); empty when it keeps every bound
    };
    static THazirMetin MetinHazirla(QString html);

    // False (logged, nothing changed): the text is beyond the bounds the engine parses (TBelgeSinir).
    bool BelgeMetinUygula(const QString& html);
    bool HazirMetinUygula(THazirMetin metin);
    bool BelgeStilUygula(const QString& stil);
    void CerceveHazirla(int genislik) override;
    void DoBelgeDegisti() override;
    void SetGorunenAlan(double y1, double y2, bool& sayfaDegisti) override;
    void SayfaOlcekAyarla(const TSayfaOlcek& olcek, bool yenidenCiz) override;
    const TSayfaOlcek& SayfaOlcek() const { return FOlcek; }

    // On: pictures of active pages out of view are made ahead on a worker and placed here when ready; the pages
    // in view are still made at once. Off (the default): every picture is made on the main thread.
    void ArkaPlanCizimAc(bool ac);
    bool ArkaPlanCizim() const { return FCizici != nullptr; }
    // Waits for the worker to finish what it was asked and places the results; false when ms passed first.
    bool CizimBekle(int ms = 10000);
    int TamponSayisi() const;                              // page pictures held: placed, spare, ahead and on the worker
    int AnaIpliktekiCizimler() const { return FAnaCizim; } // pictures made on the main thread so far

    // Imports and lays out the script given since the last import on a worker; the script in place stays (and
    // scrolls) until the new one is ready, which bitti is told on the main thread once it is in place (or the
    // import failed, logged, and the old one stays). False, and bitti is not kept, when nothing is waiting.
    bool ArkaPlanYukle(std::function<void()> bitti);
    bool Yukleniyor() const { return FYukleniyor; }
    bool YuklemeBekle(int ms = 10000); // the import asked has been placed; false when ms passed first

    // Callable from any thread: the work runs on the main thread and the caller waits for it.
    void AktifResimleriOlustur(bool yenidenOlustur) override;
    void SayfaResimSil(int sayfa);
    void AktifOlmayanResimleriSil() override;

    // The page's picture, valid until the next page operation; nullptr when none was made.
    const QImage* SayfaResimOlustur(int sayfa);
    void SayfaResimlerTumunuSil(); // also from any thread

    void BasliklariOlustur();
    double BaslikKonumBul(const QString& kod);
    TBaslik BaslikBul(const QString& kod);
    double KonumOncekiBaslik(double konum) const;
    double KonumSonrakiBaslik(double konum) const;
    TBaslik KonumGorunenBaslikGetir() const;
    TBaslik KonumBaslikGoreceliGetir() const;
    void KonumBaslikGoreceliGit(const TBaslik& goreceli);
    double KonumImlec();

    QString CCAktifSatirlariGetir() const;
    QString CCAktifSatirlar() const;

    // The searches over a heading list in document order, on their own.
    static double OncekiBaslik(const std::vector<TBaslik>& basliklar, double konum);
    static double SonrakiBaslik(const std::vector<TBaslik>& basliklar, double konum);
    static TBaslik GorunenBaslik(const std::vector<TBaslik>& basliklar, double ust, double alanYukseklik);

    const QString& BelgeMetin() const { return FBelgeMetin; }
    const QString& BelgeStil() const { return FBelgeStil; }
    int BelgeBoyut() const { return FBelgeBoyut; }
    int ToplamSayfalar() const { return FToplamSayfalar; }
    int GorunenSayfaBas() const { return FGorunenSayfaBas; }
    int GorunenSayfaSon() const { return FGorunenSayfaSon; }
    int AktifSayfaBas() const { return FAktifSayfaBas; }
    int AktifSayfaSon() const { return FAktifSayfaSon; }
    int CerceveGenislik() const { return FCerceveGenislik; }
    double BelgeYukseklik() const { return FYukseklik; } // of the last re-layout
    // Index = page; a null image is a page without a picture. Placed at y = page x kSayfaYukseklik.
    const std::vector<QImage>& Resimler() const { return FResimler; }
    const std::vector<TBaslik>& Basliklar() const { return FBasliklar; }

private:
    void Hazirla();
    void AktifResimleriYap(bool yenidenOlustur);
    void ResimSil(int sayfa);
    void Yer(int sayfa); // the per-page lists reach that page
    int Yerinde() const; // pictures in place
    bool Gorunur(int sayfa) const { return sayfa >= FGorunurIlk && sayfa <= FGorunurSon; }
    void GorunurEksikleriYap();
    void ArkadaIste(int sayfa);
    void OndenIste();
    bool OndenYerlestir(int sayfa); // the page made ahead, when it is that page
    bool HazirYerlestir(int sayfa); // the page painted with the script just placed
    void SonuclariYerlestir();
    void HavuzaVer(QImage resim);
    QImage HavuzdanAl();
    void NesilArtir();
    void YuklemeYerlestir();

    std::unique_ptr<IKayanBlok> FBlokSahip;
    IKayanBlok& FBlok;
    std::function<bool()> FSonlaniyor;
    TDevir::TSahip FSahip;
    std::unique_ptr<QTextDocument> FBelge;
    TStilModel FModel;
    QString FBelgeHtml; // what the document holds: the script and its end rule
    QString FYeniHtml;  // what it is to hold next
    TStilModel FYeniModel;
    bool FYuklenecek = true; // FYeniHtml or FYeniModel changed since the last import
    bool FYukleniyor = false;
    std::function<void()> FYuklemeBitti;
    std::unique_ptr<TBelgeYukleyici> FYukleyici;
    std::vector<TBelgeYukleyici::TSayfa> FHazirSayfalar; // painted with the script just placed (generation FNesil)
    int FCerceveGenislik = 500;
    TSayfaOlcek FOlcek;
    QSize ResimBoyut() const { return FOlcek.Boyut(FCerceveGenislik); }
    double FYukseklik = 0;
    int FToplamSayfalar = 0;
    int FGorunenSayfaBas = 0;
    int FGorunenSayfaSon = 0;
    int FAktifSayfaBas = 0;
    int FAktifSayfaSon = 0;
    QString FCCAktifSatirlar;
    quint32 FCCAktifSatirlarZaman = 0;
    std::vector<QImage>& FResimler;   // held by the block
    std::vector<quint64> FResimNesil; // per page: the generation its picture was made from
    std::vector<quint64> FIstenen;    // per page: the generation asked of the worker, 0 none
    std::vector<TBaslik> FBasliklar;
    // Every import and width change is a new generation; a picture of an older one is never placed.
    quint64 FNesil = 1;
    std::shared_ptr<const TSayfaCizici::TTanim> FTanim;
    QImage FHavuz; // one spare picture's memory, reused by the next picture made
    struct TOnden {
        int Sayfa = -1;
        quint64 Nesil = 0;
        QImage Resim;
    } FOnden;            // the page above the active range, made ahead while the script moves up
    int FGorunurIlk = 0; // pages in view (0-based, inclusive)
    int FGorunurSon = 0;
    double FOncekiUst = 0;
    int FAnaCizim = 0;
    std::unique_ptr<TSayfaCizici> FCizici; // joined first when this goes
    QString FBelgeMetin;
    QString FBelgeStil;
    int FBelgeBoyut = 0;
    // The script on screen and the one the worker imports: a load that fails gives the place back to the first.
    QString FEkrandakiMetin;
    int FEkrandakiBoyut = 0;
    QString FYuklenenMetin;
    int FYuklenenBoyut = 0;
};
