/*
 * Turns command lines into engine calls and replies. SunucuSatirIsle takes the raw line: an ICERIK
 * YAZI the target accepts is decoded in the background, and any other line is read as UTF-8, split
 * by TKomutSatir::Bol and dispatched by SunucuKomutIsle through a table from command word to
 * handler. Each known command ends with Yenile. ICERIK YAZI stores the relative headline place in
 * FKorunanKonum, and ICERIK UYGULA goes back to it after the load. DurumTopla gathers the status
 * report, and the static helpers handle Base64 and device freshness codes.
 */
#include "KomutIsle.h"

#include <engine/actions/Eylem.h>
#include <shared/controllers/Kumanda.h>
#include <shared/link/KomutSatir.h>
#include <shared/link/KomutSozluk.h>
#include <shared/controllers/KumandaYonetim.h>
#include <shared/core/Hata.h>
#include <shared/log/GunlukMetin.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>

#include <algorithm>

namespace {

qint32 KatiTamSayi(const QString& veri)
{
    qint32 sonuc = 0;
    // The thrown THata carries the offending text for the log.
    if (!TamSayiOkuKati(veri, sonuc))
        throw THata(QStringLiteral("'%1' is not a valid integer value").arg(GunlukMetin(veri)));
    return sonuc;
}

// A 64-bit decimal number; unreadable reads as 0.
qint64 Tamsayi64Gevsek(const QString& veri)
{
    bool tamam = false;
    // Whitespace around the number is ignored: " 42 " reads 42 and "abc" reads 0.
    const qint64 deger = QStringView(veri).trimmed().toLongLong(&tamam, 10);
    return tamam ? deger : 0;
}

} // namespace

TKomutIsle::TKomutIsle(IKomutHedef& hedef, TEylem& eylem, IKomutCikis& cikis)
    : FHedef(hedef), FEylem(eylem), FCikis(cikis)
{
}

void TKomutIsle::SunucuMesajIsle(const QString& satir, TKomutBaglanti* baglanti)
{
    const TKomutSatir s = TKomutSatir::Bol(satir);
    SunucuKomutIsle(s.Komut, s.Param, s.Veri, baglanti);
}

void TKomutIsle::SunucuSatirIsle(const QByteArray& satir, TKomutBaglanti* baglanti)
{
    static constexpr QByteArrayView kYazi("ICERIK YAZI ");
    // The prefix match is exact and case-sensitive, trailing space included; any other form takes
    // the usual path.
    if (satir.startsWith(kYazi)) {
        // Taken now, as the line would have taken it: the lines after it wait until the text is in place.
        const TBaslik konum = FHedef.KonumBaslikGoreceliGetir();
        // Only an accepted line stores the place here; a refused one falls through, and
        // SunucuKomutIsle_Icerik stores it itself. The background path skips the Yenile at the end
        // of SunucuKomutIsle, so devam runs it instead.
        if (FHedef.BelgeMetinArkaPlanUygula(satir, kYazi.size(), [this] { FHedef.Yenile(); })) {
            FKorunanKonum = konum;
            return;
        }
    }
    SunucuMesajIsle(QString::fromUtf8(satir), baglanti);
}

void TKomutIsle::SunucuKomutIsle(const QString& komut, const QString& param, const QString& veri,
                                 TKomutBaglanti* baglanti)
{
    using TIsleyici = void (TKomutIsle::*)(const QString&, const QString&, TKomutBaglanti*);
    struct TKomut {
        QLatin1String Ad;
        TIsleyici Isleyici;
    };
    // Built once; names are compared exactly, so an unknown word returns without Yenile.
    static const TKomut kKomutlar[] = {
        {Komut::Icerik, &TKomutIsle::SunucuKomutIsle_Icerik},
        {Komut::Gorunum, &TKomutIsle::SunucuKomutIsle_Gorunum},
        {Komut::Prompter, &TKomutIsle::SunucuKomutIsle_Prompter},
        {Komut::Git, &TKomutIsle::SunucuKomutIsle_Git},
        {Komut::Durum, &TKomutIsle::SunucuKomutIsle_Durum},
        {Komut::Yayin, &TKomutIsle::SunucuKomutIsle_Yayin},
        {Komut::Spot, &TKomutIsle::SunucuKomutIsle_Spot},
        {Komut::Tus, &TKomutIsle::SunucuKomutIsle_Tus},
        {Komut::Program, &TKomutIsle::SunucuKomutIsle_Program},
    };
    const auto bulunan =
        std::find_if(std::begin(kKomutlar), std::end(kKomutlar), [&](const TKomut& k) { return komut == k.Ad; });
    if (bulunan == std::end(kKomutlar))
        return;
    // Only ICERIK has its payload Base64-decoded here; every other handler gets veri as it came.
    if (bulunan->Isleyici == &TKomutIsle::SunucuKomutIsle_Icerik)
        (this->*bulunan->Isleyici)(param, QString::fromUtf8(Base64Coz(veri)), baglanti);
    else
        (this->*bulunan->Isleyici)(param, veri, baglanti);
    // Runs after every known command, even one that changed nothing, but not when a handler
    // throws.
    FHedef.Yenile();
}

void TKomutIsle::SunucuKomutIsle_Icerik(const QString& param, const QString& veri, TKomutBaglanti* baglanti)
{
    if (param == Param::Yazi) {
        // Taken before the new text replaces the old, so UYGULA can return to the same headline.
        FKorunanKonum = FHedef.KonumBaslikGoreceliGetir();
        FHedef.BelgeMetinUygula(veri);
    } else if (param == Param::Stil) {
        FHedef.BelgeStilUygula(veri);
    } else if (param == Param::Getir) {
        // Only the asker gets the reply, as Base64 split into lines.
        FCikis.IstemciyeGonder(baglanti, Komut::Icerik, Param::Yazi, Base64Satirli(FHedef.BelgeMetin().toUtf8()));
    } else if (param == Param::Sil) {
        FHedef.BelgeMetinUygula(QString());
    } else if (param == Param::Uygula) {
        const TBaslik konum = FKorunanKonum;
        // konum is copied, so UYGULA restores the place that held when it arrived. When the target
        // cannot load in the background, uygula runs at once, and the dispatcher's own Yenile
        // follows it.
        const auto uygula = [this, konum] {
            FHedef.KonumBaslikGoreceliGit(konum);
            FHedef.IsaretciAyarla();
        };
        // The script on air keeps scrolling while the new one is laid out; the rest follows once it is in place.
        if (!FHedef.BelgeArkaPlanYukle([this, uygula] {
                uygula();
                FHedef.Yenile();
            }))
            uygula();
    }
}

void TKomutIsle::SunucuKomutIsle_Gorunum(const QString& param, const QString& veri, TKomutBaglanti*)
{
    if (param == Param::ZeminRenk) {
        // Read as 64-bit, so values above the signed 32-bit range keep their low 32 bits:
        // "4278190080" gives 0xFF000000 and "-1" gives 0xFFFFFFFF.
        FHedef.SetZeminRenk(static_cast<quint32>(static_cast<quint64>(Tamsayi64Gevsek(veri)) & 0xFFFFFFFFu));
    } else if (param == Param::Isaretci) {
        // "1" or "2" shows the pointer, "2" also sets IsaretciSagda, and any other value clears
        // both. IsaretciAyarla runs only on a change.
        const bool goster = veri == QLatin1String("1") || veri == QLatin1String("2");
        const bool sagda = veri == QLatin1String("2");
        if (goster != Ayar.IsaretciGoster || sagda != Ayar.IsaretciSagda) {
            Ayar.IsaretciGoster = goster;
            Ayar.IsaretciSagda = sagda;
            FHedef.IsaretciAyarla();
        }
    } else if (param == Param::Marjin) {
        // Kept to 0..500: "800" gives 500.
        const qint32 marjin = std::clamp(TamSayiOkuGevsek(veri), 0, 500);
        if (marjin != Ayar.IsaretciMarjin) {
            Ayar.IsaretciMarjin = marjin;
            FHedef.IsaretciAyarla();
        }
    }
}

void TKomutIsle::SunucuKomutIsle_Prompter(const QString& param, const QString& veri, TKomutBaglanti*)
{
    if (param == Param::Baslat) {
        FHedef.PrompterBaslat();
    } else if (param == Param::Durdur) {
        FHedef.PrompterDurdur();
    } else if (param == Param::BaslaDur) {
        FEylem.HareketBaslaDur();
    } else if (param == Param::Hiz) {
        // A speed that is not a strict integer throws.
        FHedef.SetPrompterHiz(KatiTamSayi(veri));
    } else if (param == Param::Sifirla) {
        // Stop first, then back to the top.
        FHedef.PrompterDurdur();
        FHedef.SetPrompterKonum(0);
    }
}

void TKomutIsle::SunucuKomutIsle_Git(const QString& param, const QString& veri, TKomutBaglanti*)
{
    if (param == Param::Bas) {
        FEylem.BelgeBas();
    } else if (param == Param::Son) {
        FEylem.BelgeSon();
    } else if (param == Param::Onceki) {
        FEylem.HaberOnceki();
    } else if (param == Param::Sonraki) {
        FEylem.HaberSonraki();
    } else if (param == Param::Baslik) {
        // Speed goes to 0 first, so scrolling does not carry the text past the headline.
        FHedef.SetPrompterHiz(0);
        const double y = FHedef.BaslikKonumBul(veri);
        // An id that no element carries leaves the reading place where it was.
        if (y > -1)
            FHedef.SetPrompterKonum(-y);
    } else if (param == Param::TasiYukari) {
        FEylem.SayfaYukariTasi(Ayar.KontrolTersJOG);
    } else if (param == Param::TasiAsagi) {
        FEylem.SayfaAsagiTasi(Ayar.KontrolTersJOG);
    } else if (param == Param::Konum) {
        const qint32 yuzde = KatiTamSayi(veri);
        // Example: 50 with block 2000 and window 1000 gives -0.5 * 3000 = -1500. Scrolling down
        // makes the place negative.
        FHedef.SetPrompterKonum(-(yuzde / 100.0) * (FHedef.BlokYukseklik() + FHedef.PencereYukseklik()));
    } else if (param == Param::Imlec) {
        const double y = FHedef.KonumImlec();
        if (y != -1) {
            FHedef.SetPrompterHiz(0);
            // Puts the cursor at the arrow's bottom edge: cursor 900 and arrow bottom 300 give
            // -600.
            FHedef.SetPrompterKonum(-(y - FHedef.IsaretciOkAlt()));
        }
    }
}

void TKomutIsle::SunucuKomutIsle_Durum(const QString&, const QString&, TKomutBaglanti*)
{
    DurumBilgiGonder();
}

void TKomutIsle::SunucuKomutIsle_Yayin(const QString& param, const QString& veri, TKomutBaglanti* baglanti)
{
    if (param == Param::Goruntu) {
        // 0 or unreadable text gives full size, 1..9 is raised to 10 and anything over 100 is cut:
        // "5" gives 10 and "150" gives 100.
        int yuzde = std::clamp(TamSayiOkuGevsek(veri), 0, 100);
        if (yuzde == 0)
            yuzde = 100;
        else if (yuzde < 10)
            yuzde = 10;
        FGoruntuKodlamaVeri = FHedef.YayinGoruntuKodla(yuzde);
        // A picture that could not be coded is answered with an empty one: the asking studio never waits.
        FCikis.IstemciyeGonder(baglanti, Komut::Yayin, Param::Goruntu, FGoruntuKodlamaVeri);
    } else if (param == Param::Monitor) {
        FEylem.EkranMonitorTasi();
    } else if (param == Param::EkranBos) {
        // Only exactly "1" blanks the screen; any other value leaves blank.
        if (veri == QLatin1String("1"))
            FEylem.EkranBosGir();
        else
            FEylem.EkranBosCik();
    }
}

void TKomutIsle::SunucuKomutIsle_Spot(const QString& param, const QString& veri, TKomutBaglanti*)
{
    // Every parameter reaches the overlay: an unknown one is stored too, so a running clock empties its box.
    FHedef.Spot(param, veri);
}

void TKomutIsle::SunucuKomutIsle_Tus(const QString& param, const QString& veri, TKomutBaglanti*)
{
    // The number is cut to its low 16 bits: 65537 gives 1 and -1 gives 65535.
    const quint16 sanalTus = static_cast<quint16>(static_cast<quint32>(TamSayiOkuGevsek(param)) & 0xFFFFu);
    FEylem.KomutTus(sanalTus, Kirp(veri));
}

// Known but empty: it only triggers the Yenile in SunucuKomutIsle.
void TKomutIsle::SunucuKomutIsle_Program(const QString&, const QString&, TKomutBaglanti*) {}

void TKomutIsle::DurumBilgiGonder()
{
    // The caption hook runs before the report is gathered.
    FHedef.CCGonder();
    FCikis.IstemcilereGonder(Komut::Durum, Param::Bilgi, DurumTopla().Yaz());
}

TDurumRapor TKomutIsle::DurumTopla() const
{
    TDurumRapor r;
    r.PrompterHiz = FHedef.PrompterHiz();
    r.PrompterKonumOran = FHedef.PrompterKonumOran();
    r.PrompterAktifHaber = FHedef.KonumGorunenBaslikGetir().Kod;
    r.YayinCerceveYuk = FHedef.CerceveYukseklik();
    r.YayinKayanYuk = FHedef.BlokYukseklik();
    r.YayinKayanKonum = -FHedef.PrompterKonum();
    r.Monitor = FHedef.AktifMonitor();
    // Caption lines go as Base64 of their UTF-8.
    r.CC = QString::fromLatin1(FHedef.CCAktifSatirlar().toUtf8().toBase64());
    r.Ndi = FHedef.NdiDurum();
    if (const TKumandaYonetim* yonetim = FHedef.KumandaYonetim()) {
        using TTur = TDurumRapor::TCihazTur;
        // One tick is read for every device, so all freshness codes compare against the same
        // moment.
        const quint32 simdi = TKumanda::TikGetir();
        for (const TKumanda* k : yonetim->ListeKumandalar()) {
            const TKumandaMesaj& m = k->KumandaMesaj;
            // A Kumanda entry puts 0 where an Elcik entry has Pil and Mesafe.
            r.Cihazlar.append({TTur::Kumanda, m.CihazTip, m.CihazTurAd, m.CihazModel, m.CihazSeri, 0, 0,
                               KumandaDurumKodu(k->KullaniciZaman, simdi)});
        }
        for (const TKumandaCihaz& e : yonetim->ListeElcikler())
            r.Cihazlar.append({TTur::Elcik, e.CihazTip, e.TurAd, e.Model, e.Seri, e.Pil, e.Mesafe,
                               KumandaDurumKodu(e.ElcikZaman, simdi)});
        for (const TKumandaCihaz& u : yonetim->ListeUSB())
            r.Cihazlar.append({TTur::Usb, u.CihazTip, u.TurAd, u.Model, u.Seri});
    }
    return r;
}

QByteArray TKomutIsle::Base64Coz(const QString& metin)
{
    // Every character outside Latin-1 becomes '?', which is outside the alphabet too.
    return Base64CozBayt(metin.toLatin1());
}

QByteArray TKomutIsle::Base64CozBayt(const QByteArray& metin)
{
    // A script comes as one clean line of a MiB or more: decoded at once when nothing needs skipping.
    if (auto temiz = QByteArray::fromBase64Encoding(metin, QByteArray::AbortOnBase64DecodingErrors))
        return std::move(*temiz);
    QByteArray alfabe;
    alfabe.reserve(metin.size());
    // Line breaks, spaces and stray bytes are dropped; padding is kept.
    for (const char c : metin) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
            c == '=')
            alfabe.append(c);
    }
    return QByteArray::fromBase64(alfabe);
}

QString TKomutIsle::Base64Satirli(const QByteArray& veri)
{
    const QByteArray duz = veri.toBase64();
    QString sonuc;
    // Two characters for each CR LF, plus slack.
    sonuc.reserve(duz.size() + duz.size() / kBase64SatirUzunluk * 2 + 2);
    // Example: 200 Base64 characters give lines of 76, 76 and 48 with two CR LFs.
    for (qsizetype i = 0; i < duz.size(); i += kBase64SatirUzunluk) {
        if (i > 0)
            sonuc += QStringLiteral("\r\n");
        sonuc += QLatin1String(duz.constData() + i, std::min<qsizetype>(kBase64SatirUzunluk, duz.size() - i));
    }
    return sonuc;
}

quint8 TKomutIsle::KumandaDurumKodu(quint32 zaman)
{
    return KumandaDurumKodu(zaman, TKumanda::TikGetir());
}

quint8 TKomutIsle::KumandaDurumKodu(quint32 zaman, quint32 simdi)
{
    // Tick 0 means never heard from.
    if (zaman == 0)
        return 0;
    // The unsigned difference stays right across a tick wraparound. Example: zaman 5000 and simdi
    // 6500 give 1 s, which is code 2.
    const quint32 saniye = (simdi - zaman) / 1000u;
    if (saniye < 2)
        return 2;
    if (saniye < 20)
        return 1;
    return 0;
}
