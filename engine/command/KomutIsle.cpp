#include "KomutIsle.h"

#include <engine/actions/Eylem.h>
#include <shared/controllers/Kumanda.h>
#include <shared/controllers/KumandaYonetim.h>
#include <shared/core/Hata.h>
#include <shared/log/GunlukMetin.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>

#include <algorithm>

namespace {

QString Sayi(double deger)
{
    return QString::number(YuvarlaCift(deger));
}

qint32 KatiTamSayi(const QString& veri)
{
    qint32 sonuc = 0;
    if (!TamSayiOkuKati(veri, sonuc))
        throw THata(QStringLiteral("'%1' is not a valid integer value").arg(GunlukMetin(veri)));
    return sonuc;
}

// A 64-bit decimal number; unreadable reads as 0.
qint64 Tamsayi64Gevsek(const QString& veri)
{
    bool tamam = false;
    const qint64 deger = QStringView(veri).trimmed().toLongLong(&tamam, 10);
    return tamam ? deger : 0;
}

} // namespace

TKomutIsle::TKomutIsle(IKomutHedef& hedef, TEylem& eylem, IKomutCikis& cikis)
    : FHedef(hedef), FEylem(eylem), FCikis(cikis)
{
}

void TKomutIsle::SatirBol(const QString& satir, QString& komut, QString& param, QString& veri)
{
    const qsizetype ilk = satir.indexOf(u' ');
    if (ilk < 0) {
        komut = satir;
        param.clear();
        veri.clear();
        return;
    }
    komut = satir.left(ilk);
    const qsizetype ikinci = satir.indexOf(u' ', ilk + 1);
    if (ikinci < 0) {
        param = satir.mid(ilk + 1);
        veri.clear();
        return;
    }
    param = satir.mid(ilk + 1, ikinci - ilk - 1);
    veri = satir.mid(ikinci + 1);
}

void TKomutIsle::SunucuMesajIsle(const QString& satir, TKomutBaglanti* baglanti)
{
    QString komut, param, veri;
    SatirBol(satir, komut, param, veri);
    SunucuKomutIsle(komut, param, veri, baglanti);
}

void TKomutIsle::SunucuSatirIsle(const QByteArray& satir, TKomutBaglanti* baglanti)
{
    static constexpr QByteArrayView kYazi("ICERIK YAZI ");
    if (satir.startsWith(kYazi)) {
        // Taken now, as the line would have taken it: the lines after it wait until the text is in place.
        const TBaslik konum = FHedef.KonumBaslikGoreceliGetir();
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
    static const TKomut kKomutlar[] = {
        {QLatin1String("ICERIK"), &TKomutIsle::SunucuKomutIsle_Icerik},
        {QLatin1String("GORUNUM"), &TKomutIsle::SunucuKomutIsle_Gorunum},
        {QLatin1String("PROMPTER"), &TKomutIsle::SunucuKomutIsle_Prompter},
        {QLatin1String("GIT"), &TKomutIsle::SunucuKomutIsle_Git},
        {QLatin1String("DURUM"), &TKomutIsle::SunucuKomutIsle_Durum},
        {QLatin1String("YAYIN"), &TKomutIsle::SunucuKomutIsle_Yayin},
        {QLatin1String("SPOT"), &TKomutIsle::SunucuKomutIsle_Spot},
        {QLatin1String("TUS"), &TKomutIsle::SunucuKomutIsle_Tus},
        {QLatin1String("PROGRAM"), &TKomutIsle::SunucuKomutIsle_Program},
    };
    const auto bulunan =
        std::find_if(std::begin(kKomutlar), std::end(kKomutlar), [&](const TKomut& k) { return komut == k.Ad; });
    if (bulunan == std::end(kKomutlar))
        return;
    if (bulunan->Isleyici == &TKomutIsle::SunucuKomutIsle_Icerik)
        (this->*bulunan->Isleyici)(param, QString::fromUtf8(Base64Coz(veri)), baglanti);
    else
        (this->*bulunan->Isleyici)(param, veri, baglanti);
    FHedef.Yenile();
}

void TKomutIsle::SunucuKomutIsle_Icerik(const QString& param, const QString& veri, TKomutBaglanti* baglanti)
{
    if (param == QLatin1String("YAZI")) {
        FKorunanKonum = FHedef.KonumBaslikGoreceliGetir();
        FHedef.BelgeMetinUygula(veri);
    } else if (param == QLatin1String("STIL")) {
        FHedef.BelgeStilUygula(veri);
    } else if (param == QLatin1String("GETIR")) {
        FCikis.IstemciyeGonder(baglanti, QStringLiteral("ICERIK"), QStringLiteral("YAZI"),
                               Base64Satirli(FHedef.BelgeMetin().toUtf8()));
    } else if (param == QLatin1String("SIL")) {
        FHedef.BelgeMetinUygula(QString());
    } else if (param == QLatin1String("UYGULA")) {
        const TBaslik konum = FKorunanKonum;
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
    if (param == QLatin1String("ZEMINRENK")) {
        FHedef.SetZeminRenk(static_cast<quint32>(static_cast<quint64>(Tamsayi64Gevsek(veri)) & 0xFFFFFFFFu));
    } else if (param == QLatin1String("ISARETCI")) {
        const bool goster = veri == QLatin1String("1") || veri == QLatin1String("2");
        const bool sagda = veri == QLatin1String("2");
        if (goster != Ayar.IsaretciGoster || sagda != Ayar.IsaretciSagda) {
            Ayar.IsaretciGoster = goster;
            Ayar.IsaretciSagda = sagda;
            FHedef.IsaretciAyarla();
        }
    } else if (param == QLatin1String("MARJIN")) {
        const qint32 marjin = std::clamp(TamSayiOkuGevsek(veri), 0, 500);
        if (marjin != Ayar.IsaretciMarjin) {
            Ayar.IsaretciMarjin = marjin;
            FHedef.IsaretciAyarla();
        }
    }
}

void TKomutIsle::SunucuKomutIsle_Prompter(const QString& param, const QString& veri, TKomutBaglanti*)
{
    if (param == QLatin1String("BASLAT")) {
        FHedef.PrompterBaslat();
    } else if (param == QLatin1String("DURDUR")) {
        FHedef.PrompterDurdur();
    } else if (param == QLatin1String("BASLADUR")) {
        FEylem.HareketBaslaDur();
    } else if (param == QLatin1String("HIZ")) {
        FHedef.SetPrompterHiz(KatiTamSayi(veri));
    } else if (param == QLatin1String("SIFIRLA")) {
        FHedef.PrompterDurdur();
        FHedef.SetPrompterKonum(0);
    }
}

void TKomutIsle::SunucuKomutIsle_Git(const QString& param, const QString& veri, TKomutBaglanti*)
{
    if (param == QLatin1String("BAS")) {
        FEylem.BelgeBas();
    } else if (param == QLatin1String("SON")) {
        FEylem.BelgeSon();
    } else if (param == QLatin1String("ONCEKI")) {
        FEylem.HaberOnceki();
    } else if (param == QLatin1String("SONRAKI")) {
        FEylem.HaberSonraki();
    } else if (param == QLatin1String("BASLIK")) {
        FHedef.SetPrompterHiz(0);
        const double y = FHedef.BaslikKonumBul(veri);
        // An id that no element carries leaves the reading place where it was.
        if (y > -1)
            FHedef.SetPrompterKonum(-y);
    } else if (param == QLatin1String("TASIYUKARI")) {
        FEylem.SayfaYukariTasi(Ayar.KontrolTersJOG);
    } else if (param == QLatin1String("TASIASAGI")) {
        FEylem.SayfaAsagiTasi(Ayar.KontrolTersJOG);
    } else if (param == QLatin1String("KONUM")) {
        const qint32 yuzde = KatiTamSayi(veri);
        FHedef.SetPrompterKonum(-(yuzde / 100.0) * (FHedef.BlokYukseklik() + FHedef.PencereYukseklik()));
    } else if (param == QLatin1String("IMLEC")) {
        const double y = FHedef.KonumImlec();
        if (y != -1) {
            FHedef.SetPrompterHiz(0);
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
    if (param == QLatin1String("GORUNTU")) {
        int yuzde = std::clamp(TamSayiOkuGevsek(veri), 0, 100);
        if (yuzde == 0)
            yuzde = 100;
        else if (yuzde < 10)
            yuzde = 10;
        FGoruntuKodlamaVeri = FHedef.YayinGoruntuKodla(yuzde);
        // A picture that could not be coded is answered with an empty one: the asking studio never waits.
        FCikis.IstemciyeGonder(baglanti, QStringLiteral("YAYIN"), QStringLiteral("GORUNTU"), FGoruntuKodlamaVeri);
    } else if (param == QLatin1String("MONITOR")) {
        FEylem.EkranMonitorTasi();
    } else if (param == QLatin1String("EKRANBOS")) {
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
    const quint16 sanalTus = static_cast<quint16>(static_cast<quint32>(TamSayiOkuGevsek(param)) & 0xFFFFu);
    FEylem.KomutTus(sanalTus, Kirp(veri));
}

void TKomutIsle::SunucuKomutIsle_Program(const QString&, const QString&, TKomutBaglanti*) {}

void TKomutIsle::DurumBilgiGonder()
{
    FHedef.CCGonder();
    FCikis.IstemcilereGonder(QStringLiteral("DURUM"), QStringLiteral("BILGI"), DurumRaporYaz(DurumTopla()));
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
    r.CC = QString::fromLatin1(FHedef.CCAktifSatirlar().toUtf8().toBase64());
    r.Ndi = FHedef.NdiDurum();
    if (const TKumandaYonetim* yonetim = FHedef.KumandaYonetim()) {
        const quint32 simdi = TKumanda::TikGetir();
        for (const TKumanda* k : yonetim->ListeKumandalar()) {
            const TKumandaMesaj& m = k->KumandaMesaj;
            r.Kumandalar.append(
                {m.CihazTip, m.CihazTurAd, m.CihazModel, m.CihazSeri, KumandaDurumKodu(k->KullaniciZaman, simdi)});
        }
        for (const TKumandaCihaz& e : yonetim->ListeElcikler())
            r.Elcikler.append(
                {e.CihazTip, e.TurAd, e.Model, e.Seri, e.Pil, e.Mesafe, KumandaDurumKodu(e.ElcikZaman, simdi)});
        for (const TKumandaCihaz& u : yonetim->ListeUSB())
            r.Usb.append({u.CihazTip, u.TurAd, u.Model, u.Seri});
    }
    return r;
}

QString TKomutIsle::DurumRaporYaz(const TDurumRapor& r)
{
    const auto o = [](const QString& s) { return OznitelikKodla(s); };
    QString m = QStringLiteral("<LUMASCRIP>\r");
    m += QStringLiteral("<DURUM PrompterHiz=\"%1\" PrompterKonumOran=\"%2\" PrompterAktifHaber=\"%3\" "
                        "YayinCerceveYuk=\"%4\" YayinKayanYuk=\"%5\" YayinKayanKonum=\"%6\" Monitor=\"%7\" "
                        "CC=\"%8\" />")
             .arg(Sayi(r.PrompterHiz), Sayi(r.PrompterKonumOran), o(r.PrompterAktifHaber), Sayi(r.YayinCerceveYuk),
                  Sayi(r.YayinKayanYuk), Sayi(r.YayinKayanKonum), QString::number(r.Monitor), o(r.CC));
    if (r.Ndi)
        m += QStringLiteral("<NDI Aktif=\"%1\" Kanal=\"%2\" Fps=\"%3\" YayinAdi=\"%4\" YayinAdres=\"%5\" />")
                 .arg(r.Ndi->YayinAktif ? QStringLiteral("1") : QStringLiteral("0"), o(r.Ndi->YayinAdi),
                      Sayi(r.Ndi->YayinFPS), o(r.Ndi->BilgiYayinAdi), o(r.Ndi->BilgiYayinAdres));
    for (const auto& k : r.Kumandalar)
        m += QStringLiteral("<KUMANDA Tip=\"%1\" TurAd=\"%2\" Model=\"%3\" Seri=\"%4\" Durum=\"%5\" />\r")
                 .arg(o(k.Tip), o(k.TurAd), o(k.Model), o(k.Seri), QString::number(k.Durum));
    for (const auto& e : r.Elcikler)
        m += QStringLiteral("<KUMANDAELCIK Tip=\"%1\" TurAd=\"%2\" Model=\"%3\" Seri=\"%4\" Pil=\"%5\" Mesafe=\"%6\" "
                            "Durum=\"%7\"/>\r")
                 .arg(o(e.Tip), o(e.TurAd), o(e.Model), o(e.Seri), QString::number(e.Pil), QString::number(e.Mesafe),
                      QString::number(e.Durum));
    for (const auto& u : r.Usb)
        m += QStringLiteral("<KUMANDAUSB Tip=\"%1\" TurAd=\"%2\" Model=\"%3\" Seri=\"%4\"/>\r")
                 .arg(o(u.Tip), o(u.TurAd), o(u.Model), o(u.Seri));
    m += QStringLiteral("</LUMASCRIP>");
    return m;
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
    sonuc.reserve(duz.size() + duz.size() / kBase64SatirUzunluk * 2 + 2);
    for (qsizetype i = 0; i < duz.size(); i += kBase64SatirUzunluk) {
        if (i > 0)
            sonuc += QStringLiteral("\r\n");
        sonuc += QLatin1String(duz.constData() + i, std::min<qsizetype>(kBase64SatirUzunluk, duz.size() - i));
    }
    return sonuc;
}

QString TKomutIsle::OznitelikKodla(const QString& deger)
{
    QString s;
    s.reserve(deger.size());
    for (const QChar c : deger) {
        switch (c.unicode()) {
        case u'&':
            s += QStringLiteral("&amp;");
            break;
        case u'<':
            s += QStringLiteral("&lt;");
            break;
        case u'>':
            s += QStringLiteral("&gt;");
            break;
        case u'"':
            s += QStringLiteral("&quot;");
            break;
        default:
            s += c;
            break;
        }
    }
    return s;
}

quint8 TKomutIsle::KumandaDurumKodu(quint32 zaman)
{
    return KumandaDurumKodu(zaman, TKumanda::TikGetir());
}

quint8 TKomutIsle::KumandaDurumKodu(quint32 zaman, quint32 simdi)
{
    if (zaman == 0)
        return 0;
    const quint32 saniye = (simdi - zaman) / 1000u;
    if (saniye < 2)
        return 2;
    if (saniye < 20)
        return 1;
    return 0;
}
