/*
 * Stands in for the engine form behind IKomutHedef: each call sets or returns a plain public
 * field, so tests set inputs such as BlokYuk or Metin and read back effects such as Hiz, Konum or
 * Cagrilar. Without BelgeBagla the document queries answer from fields (headings from Basliklar,
 * text from Metin and so on). After BelgeBagla they forward to a real TKayanBelgeYonetim, whose
 * block TBlok writes its position and height back into Konum and BlokYuk. TSahteCikis separately
 * records outgoing frames in place of sending them.
 */
#pragma once

#include <engine/command/IKomutHedef.h>
#include <engine/command/KomutIsle.h>
#include <engine/scroll/KayanBelgeYonetim.h>

#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

// The engine form reduced to its numbers; notable calls are written to Cagrilar. With a scrolling document
// attached (BelgeBagla) the document calls go to a real one.
class TSahteHedef final : public IKomutHedef {
public:
    // The document's block as the form would hold it.
    class TBlok final : public IKayanBlok {
    public:
        // Holds a reference to the owning TSahteHedef, which keeps the block in Blok.
        explicit TBlok(TSahteHedef& h) : H(h) {}
        // The block's y is the prompter position, so when the document moves the block, Konum
        // moves.
        double BlokY() const override { return H.Konum; }
        void BlokYAyarla(double y) override { H.Konum = y; }
        // Layout writes its height here; that is how BetikYukluRapor sees BlokYuk above 40.
        void BlokBoyutAyarla(double, double yukseklik) override { H.BlokYuk = yukseklik; }
        double AlanYukseklik() const override { return H.CerceveYuk; }
        // The page images live in the block; ResimlerDegisti has nothing to update.
        std::vector<QImage>& Resimler() override { return Sayfalar; }
        void ResimlerDegisti() override {}
        TSahteHedef& H;
        std::vector<QImage> Sayfalar;
    };

    void BelgeBagla()
    {
        // The block is made first because the document is built on it. Belge is declared after
        // Blok, so on destruction it goes first, before the block it refers to.
        Blok = std::make_unique<TBlok>(*this);
        Belge = std::make_unique<TKayanBelgeYonetim>(*Blok, [] { return false; });
        Belge->CerceveHazirla(600);
    }

    // IEylemHedef
    double PrompterHiz() const override { return Hiz; }
    void SetPrompterHiz(double hiz) override
    {
        // Clamped to ±15, e.g. 20 becomes 15. A nonzero speed is remembered in SonHiz and starts
        // the run; setting 0 leaves Aktif as it was.
        Hiz = std::clamp(hiz, -15.0, 15.0);
        if (Hiz != 0) {
            SonHiz = Hiz;
            PrompterBaslat();
        }
    }
    double PrompterKonum() const override { return Konum; }
    void SetPrompterKonum(double konum) override { Konum = konum; }
    bool PrompterAktif() const override { return Aktif; }
    void PrompterBaslat() override
    {
        // Starting an active run does nothing. Starting at speed 0 resumes the last nonzero speed,
        // or 1 if there was none.
        if (Aktif)
            return;
        Aktif = true;
        if (Hiz == 0)
            Hiz = SonHiz == 0 ? 1 : SonHiz;
    }
    void PrompterDurdur() override
    {
        Hiz = 0;
        Aktif = false;
    }
    void SayfaBasaGit() override
    {
        PrompterDurdur();
        Konum = 0;
        Cagri("BasaGit");
    }
    void SayfaSonaGit() override
    {
        PrompterDurdur();
        // With the defaults 1080 - 10000 = -8920: the block's bottom meets the frame's bottom, and
        // positions are negative as the text moves up.
        Konum = CerceveYuk - BlokYuk;
        Cagri("SonaGit");
    }
    double CerceveYukseklik() const override { return CerceveYuk; }
    double KonumOncekiBaslik(double konum) override
    {
        if (Belge)
            return Belge->KonumOncekiBaslik(konum);
        // Without a document: the last heading above the position, or -1. With Basliklar {0, 500,
        // 900} and konum 600 the result is 500.
        double p = -1;
        for (double b : Basliklar)
            if (b < konum)
                p = b;
        return p;
    }
    double KonumSonrakiBaslik(double konum) override
    {
        if (Belge)
            return Belge->KonumSonrakiBaslik(konum);
        // First heading past the position, or -1; for the same list and konum 600 it is 900.
        for (double b : Basliklar)
            if (b > konum)
                return b;
        return -1;
    }
    void Yenile() override { ++YenilemeSayisi; }
    void AyarDugmesiGoster() override { Cagri("AyarDugmesi"); }
    void EkranAyarAc() override { Cagri("AyarAc"); }
    int MonitorSayisi() const override { return Monitorler; }
    int AktifMonitor() const override { return Monitor; }
    void MonitoreTasi(int sira) override
    {
        Monitor = sira;
        Cagri(QStringLiteral("Monitor%1").arg(sira));
    }
    bool GetTamEkran() const override { return TamEkran; }
    void SetTamEkran(bool tam) override { TamEkran = tam; }
    void PencereSurukle() override { Cagri("Surukle"); }
    void FareVarsayilanYap() override { Cagri("FareVarsayilan"); }
    void IsaretciAyarla() override
    {
        // Counted, and with a document attached its change handling runs again.
        ++IsaretciAyarSayisi;
        if (Belge)
            Belge->DoBelgeDegisti();
    }
    bool BosEkranGorunur() const override { return Bos; }
    void EkranBosGir() override
    {
        // Blanking stops the prompter first, as SayfaBasaGit and SayfaSonaGit do.
        PrompterDurdur();
        Bos = true;
        Cagri("BosGir");
    }
    void EkranBosCik() override
    {
        Bos = false;
        Cagri("BosCik");
    }
    void SpotGosterGizle() override { Cagri("Spot"); }
    void BilgiPanelGosterGizle() override { Cagri("Bilgi"); }

    // IKomutHedef
    void BelgeMetinUygula(const QString& html) override
    {
        Metin = html;
        if (Belge)
            Belge->BelgeMetinUygula(html);
    }
    void BelgeStilUygula(const QString& stil) override
    {
        Stil = stil;
        if (Belge)
            Belge->BelgeStilUygula(stil);
    }
    // With a document attached, the text comes from it, so it can differ from the raw Metin last
    // applied.
    QString BelgeMetin() const override { return Belge ? Belge->BelgeMetin() : Metin; }
    TBaslik KonumBaslikGoreceliGetir() const override { return Belge ? Belge->KonumBaslikGoreceliGetir() : Goreceli; }
    void KonumBaslikGoreceliGit(const TBaslik& goreceli) override
    {
        GidilenGoreceli = goreceli;
        if (Belge)
            Belge->KonumBaslikGoreceliGit(goreceli);
    }
    double BaslikKonumBul(const QString& kod) override
    {
        if (Belge)
            return Belge->BaslikKonumBul(kod);
        // Without a document only the code "h1" is found, at 700.
        return kod == QLatin1String("h1") ? 700 : -1;
    }
    double KonumImlec() override { return Belge ? Belge->KonumImlec() : Imlec; }
    TBaslik KonumGorunenBaslikGetir() const override { return Belge ? Belge->KonumGorunenBaslikGetir() : Gorunen; }
    QString CCAktifSatirlar() const override { return CC; }
    double BlokYukseklik() const override { return BlokYuk; }
    double PencereYukseklik() const override { return PencereYuk; }
    double IsaretciOkAlt() const override { return OkAlt; }
    void SetZeminRenk(quint32 argb) override { ZeminRenk = argb; }
    double PrompterKonumOran() const override
    {
        // Percent scrolled: Konum -2500 with BlokYuk 10000 gives 25. The value is clamped to
        // 0–100, and a height of 0 or less gives 0 instead of a division by zero.
        return BlokYuk <= 0 ? 0 : std::clamp(-Konum * 100.0 / BlokYuk, 0.0, 100.0);
    }
    QString YayinGoruntuKodla(int yuzde) override
    {
        // Each requested percentage is recorded, and the preset GoruntuMetin is returned whatever
        // it was.
        GoruntuYuzde.push_back(yuzde);
        return GoruntuMetin;
    }
    void Spot(const QString& param, const QString& veri) override
    {
        // Recorded as "Spot:param:veri", one entry per call.
        Cagri(QStringLiteral("Spot:%1:%2").arg(param, veri));
    }
    void CCGonder() override { ++CCSayisi; }
    std::optional<TNdiDurumBilgi> NdiDurum() const override { return Ndi; }
    // No remote-control manager is offered.
    const TKumandaYonetim* KumandaYonetim() const override { return nullptr; }

    void Cagri(const QString& ad) { Cagrilar.append(ad); }

    double Hiz = 0;
    double SonHiz = 0;
    bool Aktif = false;
    double Konum = 0;
    double CerceveYuk = 1080;
    double PencereYuk = 1000;
    double BlokYuk = 10000;
    double OkAlt = 500;
    double Imlec = -1;
    std::vector<double> Basliklar; // document y of each story, in order
    int Monitorler = 1;
    int Monitor = 0;
    bool TamEkran = false;
    bool Bos = false;
    int YenilemeSayisi = 0;
    int IsaretciAyarSayisi = 0;
    int CCSayisi = 0;
    quint32 ZeminRenk = 0x12345678;
    QString Metin;
    QString Stil;
    QString CC;
    QString GoruntuMetin;
    std::vector<int> GoruntuYuzde;
    TBaslik Goreceli;
    TBaslik GidilenGoreceli;
    TBaslik Gorunen;
    std::optional<TNdiDurumBilgi> Ndi;
    QStringList Cagrilar;
    std::unique_ptr<TBlok> Blok;
    std::unique_ptr<TKayanBelgeYonetim> Belge;
};

// Records the frames the dispatcher sends.
class TSahteCikis final : public IKomutCikis {
public:
    struct TCerceve {
        // Only broadcasts are stored with a null connection.
        TKomutBaglanti* Baglanti; // null: to every client
        QString Komut, Param, Veri;
    };
    void IstemciyeGonder(TKomutBaglanti* baglanti, const QString& komut, const QString& param,
                         const QString& veri) override
    {
        // A reply addressed to a null connection is dropped, not recorded.
        if (baglanti)
            Gonderilen.push_back({baglanti, komut, param, veri});
    }
    void IstemcilereGonder(const QString& komut, const QString& param, const QString& veri) override
    {
        Gonderilen.push_back({nullptr, komut, param, veri});
    }
    std::vector<TCerceve> Gonderilen;
};
