#include "INewsFtpYonetim.h"

#include <shared/core/Hata.h>
#include <shared/lang/Dil.h>
#include <shared/log/GunlukMetin.h>
#include <shared/log/ProYardimci.h>
#include <shared/settings/Ayar.h>
#include <studio/akis/Akis.h>
#include <platform/dialogs/IDiyalog.h>

namespace {

const QString kIptalMetni = QStringLiteral("FTP receiving aborted by user!");

QString Aliniyor()
{
    return TDil::Dil(QStringLiteral("Main_FtpReceiving"), QStringLiteral("FTP Receiving"));
}

QString Alindi()
{
    return TDil::Dil(QStringLiteral("Main_FtpReceived"), QStringLiteral("FTP received"));
}

// What ends a load or a refresh that failed, so its progress line does not stay as if it went on.
QString AlinamadiMetni(const std::exception& e)
{
    const auto* h = dynamic_cast<const THata*>(&e);
    return TDil::Dil(QStringLiteral("Main_FtpReceiveFailed"), QStringLiteral("FTP receiving failed")) +
           QStringLiteral(": ") + (h ? h->Mesaj() : QString::fromLocal8Bit(e.what()));
}

// "FTP received: n", and the stories left out with their reasons, so a count never hides a lost story.
QString AlinanMetni(qsizetype alinan, const QStringList& atlanan)
{
    QString m = QStringLiteral("%1: %2").arg(Alindi()).arg(alinan);
    if (atlanan.isEmpty())
        return m;
    constexpr qsizetype kGosterilen = 5;
    m += QStringLiteral("; %1 %2 skipped: ")
             .arg(atlanan.size())
             .arg(atlanan.size() == 1 ? QStringLiteral("story") : QStringLiteral("stories"));
    m += atlanan.mid(0, kGosterilen).join(QStringLiteral(", "));
    if (atlanan.size() > kGosterilen)
        m += QStringLiteral(", ...");
    return m;
}

} // namespace

TInewsFtpYonetim::TInewsFtpYonetim(IDiyalog* diyalog, TDevir& devir)
    : FDiyalog(diyalog), FDevir(devir), FSahip(devir.YeniSahip())
{
    FAyar.BaglanmaMs = 8000;
    FAyar.OkumaMs = 8000;
}

TInewsFtpYonetim::~TInewsFtpYonetim()
{
    Kapat();
    FDevir.Iptal(FSahip);
    std::lock_guard kilit(FKilit);
    FTP.OnIz = nullptr;
    FTP.Kes();
}

void TInewsFtpYonetim::Kapat()
{
    FKapaniyor = true;
    FTP.IptalIste();
}

void TInewsFtpYonetim::IptalIste()
{
    FIptal = true;
    FTP.IptalIste();
}

void TInewsFtpYonetim::IptalKaldir()
{
    FIptal = false;
    FTP.IptalKaldir();
}

void TInewsFtpYonetim::BaglantiHazirla(const QString& Adres, qint32 Port, const QString& Kullanici,
                                       const QString& Parola, bool FtpSecure, bool FtpPassive, bool FtpBinary)
{
    std::lock_guard kilit(FKilit);
    FAyar.Adres = Adres;
    FAyar.Port = Port;
    FAyar.Kullanici = Kullanici;
    FAyar.Parola = Parola;
    FAyar.Guvenli = FtpSecure;
    FAyar.Pasif = FtpPassive;
    FAyar.Ikili = FtpBinary;
    FAyar.AktarimSinirMs = qBound(5, Ayar.INews_AktarimSinirSn, 3600) * 1000;
    FTP.Hazirla(FAyar);
    BaglantiKoptu();
}

void TInewsFtpYonetim::BaglantiKoptu()
{
    FAktifDizin.clear();
}

QString TInewsFtpYonetim::AnaIplikteHata(const QString& metin)
{
    {
        std::lock_guard kilit(FKilit);
        FSonHata = metin;
    }
    if (FDiyalog && FDevir.AnaIplikte())
        FDiyalog->Mesaj(nullptr, TDiyalogTur::Hata, QString(), metin, {});
    else
        TProYardimci::HataYaz(QStringLiteral("INews: ") + GunlukMetin(metin, 400));
    return metin;
}

bool TInewsFtpYonetim::Baglan()
{
    try {
        SetAktif(true);
    } catch (const THata& h) {
        AnaIplikteHata(h.Mesaj());
        return false;
    }
    return Aktif();
}

bool TInewsFtpYonetim::Baglanma()
{
    try {
        SetAktif(false);
    } catch (const THata& h) {
        AnaIplikteHata(h.Mesaj());
    }
    return !Aktif();
}

bool TInewsFtpYonetim::Aktif()
{
    std::lock_guard kilit(FKilit);
    return FTP.Bagli();
}

void TInewsFtpYonetim::SetAktif(bool deger)
{
    std::lock_guard kilit(FKilit);
    if (deger == FTP.Bagli())
        return;
    if (FKapaniyor)
        throw THata(QStringLiteral("FTP: the studio is closing."));
    if (deger) {
        FTP.IptalKaldir();
        const bool logla = Ayar.INews_Logging;
        if (logla || OnFtpIz) {
            FTP.OnIz = [this, logla](const QString& satir) {
                if (logla)
                    TProYardimci::GunlukYaz(QStringLiteral("INews FTP ") + GunlukMetin(satir, 512));
                if (OnFtpIz)
                    OnFtpIz(satir);
            };
        } else {
            FTP.OnIz = nullptr;
        }
        try {
            FTP.Baglan();
        } catch (...) {
            BaglantiKoptu();
            throw;
        }
    } else {
        FTP.Kes();
        BaglantiKoptu();
    }
}

void TInewsFtpYonetim::Ac(const QString& dizin)
{
    std::lock_guard kilit(FKilit);
    try {
        FTP.Cwd(dizin);
        // The folder as the server names it: the pane compares it with the rundown it asks for.
        FAktifDizin = FTP.Pwd();
    } catch (...) {
        if (!FTP.Bagli())
            BaglantiKoptu();
        throw;
    }
}

QString TInewsFtpYonetim::AktifDizin()
{
    std::lock_guard kilit(FKilit);
    if (FAktifDizin.isEmpty() || !FTP.Bagli())
        return {};
    try {
        FAktifDizin = FTP.Pwd();
    } catch (const THata&) {
        // The server dropped the idle connection and the client logged in again: nothing is open any more,
        // so the next load is a full one, on the connection that is live again.
        if (FTP.HataTur() == TFtpBaglanti::THataTur::Koptu) {
            BaglantiKoptu();
            if (!FTP.Bagli())
                FTP.Baglan();
            return {};
        }
        if (!FTP.Bagli())
            BaglantiKoptu();
        throw;
    }
    return FAktifDizin;
}

void TInewsFtpYonetim::SetAktifDizin(const QString& deger)
{
    AktifDizinAc(deger);
}

bool TInewsFtpYonetim::AktifDizinAc(const QString& deger)
{
    try {
        Ac(deger);
        return true;
    } catch (const THata& h) {
        AnaIplikteHata(h.Mesaj());
        return false;
    }
}

TINewsDosyaListe TInewsFtpYonetim::DosyaListesiGetir()
{
    std::lock_guard kilit(FKilit);
    QStringList satirlar;
    try {
        satirlar = FTP.Liste(QStringLiteral("LIST -l --full-time"));
    } catch (const THata& h) {
        if (!FTP.Bagli() || FTP.HataTur() == TFtpBaglanti::THataTur::Koptu)
            BaglantiKoptu();
        // A listing the server refuses is an empty one; a lost connection, a time-out or a listing over the
        // caps is the caller's error.
        if (!FTP.Bagli() || FTP.HataTur() != TFtpBaglanti::THataTur::Reddedildi)
            throw;
        TProYardimci::HataYaz(QStringLiteral("INews: ") + GunlukMetin(h.Mesaj(), 400));
        return {};
    }
    return INewsListeCoz(satirlar);
}

QString TInewsFtpYonetim::DosyaMetinIndir(const QString& DosyaKod)
{
    std::lock_guard kilit(FKilit);
    try {
        return QString::fromUtf8(FTP.Indir(DosyaKod));
    } catch (...) {
        // Also after the client logged in again by itself: the folder is gone with the old connection.
        if (!FTP.Bagli() || FTP.HataTur() == TFtpBaglanti::THataTur::Koptu)
            BaglantiKoptu();
        throw;
    }
}

TINewsDosya TInewsFtpYonetim::DosyaIndir(const QString& DosyaKod)
{
    return INewsHikayeCoz(DosyaMetinIndir(DosyaKod), Ayar);
}

void TInewsFtpYonetim::DosyalariSil()
{
    std::lock_guard kilit(FKilit);
    DosyalarAyarla({});
}

void TInewsFtpYonetim::FtpListele(const QString& Kok)
{
    std::lock_guard kilit(FKilit);
    // A folder that does not open leaves no listing, not the one of the folder before.
    FFtpListe.clear();
    FSonHata.clear();
    if (!AktifDizinAc(Kok))
        return;
    DoDurum(QStringLiteral("Listing %1").arg(Kok));
    TProYardimci::GunlukYaz(QStringLiteral("FTP List: 1"));
    FFtpListe = FTP.Liste(QStringLiteral("LIST"));
    TProYardimci::GunlukYaz(QStringLiteral("FTP List: 2"));
    TProYardimci::GunlukYaz(QStringLiteral("FTP List: End"));
}

QStringList TInewsFtpYonetim::FtpListe() const
{
    std::lock_guard kilit(FKilit);
    return FFtpListe;
}

int TInewsFtpYonetim::FtpDizinleriListele(const QString& Kok, bool Alt, QStringList& Liste)
{
    std::lock_guard kilit(FKilit);
    const QString kok = Kok.isEmpty() ? QStringLiteral("/") : Kok;
    if (FIptal)
        return 0;
    // libcurl drops the connection after a refused CWD; the next folder is looked at on a new one.
    if (!FTP.Bagli())
        FTP.Baglan();
    try {
        Ac(kok);
    } catch (const THata& h) {
        TProYardimci::HataYaz(QStringLiteral("INews: ") + GunlukMetin(h.Mesaj(), 400));
        if (FIptal)
            throw;
        return 0;
    }
    DoDurum(QStringLiteral("Looking for rundowns in %1 (%2 found)").arg(kok).arg(Liste.size()));
    QStringList adlar = FTP.Liste(QStringLiteral("NLST"));
    for (QString& ad : adlar) // some servers answer NLST with paths
        ad = ad.section(QLatin1Char('/'), -1);
    for (const QString& ad : adlar) {
        if (FIptal)
            break;
        if (!ad.startsWith(QLatin1Char('.')) || ad == QLatin1String(".") || ad == QLatin1String(".."))
            continue;
        if (ad == QLatin1String(".RUNDOWN"))
            Liste.append(kok + ad);
        else if (Alt)
            FtpDizinleriListele(kok + ad, false, Liste);
    }
    return int(adlar.size());
}

void TInewsFtpYonetim::Logla(const QString& govde)
{
    if (Ayar.INews_Logging)
        TProYardimci::LogInews(Ayar.INews.Adres, QString(), govde);
}

void TInewsFtpYonetim::EskiyeDon(const QString& eskiDizin)
{
    // A load that fails leaves the rundown open that the editor still shows, so polling goes on with it.
    if (eskiDizin.isEmpty() || !FTP.Bagli()) {
        BaglantiKoptu();
        return;
    }
    try {
        FTP.Cwd(eskiDizin);
        FAktifDizin = eskiDizin;
    } catch (const THata& h) {
        TProYardimci::HataYaz(QStringLiteral("INews: ") + GunlukMetin(h.Mesaj(), 400));
        BaglantiKoptu();
    }
}

bool TInewsFtpYonetim::AkisYukle(const QString& AkisDizin)
{
    std::lock_guard kilit(FKilit);
    struct TBayrak {
        std::atomic<bool>& b;
        ~TBayrak() { b = false; }
    } bayrak{Yukleniyor};
    Yukleniyor = true;
    FSonHata.clear();
    if (FKapaniyor)
        return false;
    FIptal = false;
    FTP.IptalKaldir();
    const QString eskiDizin = FAktifDizin;
    try {
        Ac(AkisDizin);
    } catch (const THata& h) {
        const bool reddedildi = FTP.HataTur() == TFtpBaglanti::THataTur::Reddedildi;
        if (reddedildi) {
            QString metin = QStringLiteral("The queue %1 does not exist on the server.").arg(GunlukMetin(AkisDizin));
            const QString yanit = FTP.SunucuYaniti();
            if (!yanit.isEmpty())
                metin += QStringLiteral(" Server: ") + yanit;
            AnaIplikteHata(metin);
        } else {
            AnaIplikteHata(h.Mesaj());
        }
        // libcurl may drop the connection after a refused CWD: the rundown on screen is opened on a new one.
        if (reddedildi && !FTP.Bagli() && !eskiDizin.isEmpty()) {
            try {
                FTP.Baglan();
            } catch (const THata& h2) {
                TProYardimci::HataYaz(QStringLiteral("INews: ") + GunlukMetin(h2.Mesaj(), 400));
            }
        }
        EskiyeDon(eskiDizin);
        return false;
    }
    TINewsDosyaListe yeni;
    QStringList atlanan;
    try {
        yeni = DosyaListesiGetir();
        if (yeni.isEmpty()) {
            AnaIplikteHata(QStringLiteral("The queue %1 is empty: the server lists no stories in it.")
                               .arg(GunlukMetin(AkisDizin)));
            EskiyeDon(eskiDizin);
            return false;
        }
        const qsizetype n = yeni.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (FIptal) {
                yeni.resize(i);
                DosyalarAyarla(yeni);
                DoDurum(kIptalMetni);
                return true;
            }
            if (FKapaniyor)
                break;
            DoDurum(QStringLiteral("%1: %2 / %3").arg(Aliniyor()).arg(i).arg(n));
            TINewsDosya indirilen;
            try {
                indirilen = DosyaIndir(yeni[i].Kod);
            } catch (const THata&) {
                if (FIptal && !FKapaniyor) {
                    yeni.resize(i);
                    DosyalarAyarla(yeni);
                    BaglantiKoptu(); // the cut transfer took the connection with it
                    DoDurum(kIptalMetni);
                    return true;
                }
                throw;
            }
            HikayeAl(yeni[i], indirilen, atlanan, false);
        }
    } catch (const std::exception& e) {
        DoDurum(AlinamadiMetni(e));
        EskiyeDon(eskiDizin);
        throw;
    } catch (...) {
        EskiyeDon(eskiDizin);
        throw;
    }
    DosyalarAyarla(yeni);
    DoDurum(AlinanMetni(yeni.size() - atlanan.size(), atlanan));
    return true;
}

bool TInewsFtpYonetim::HikayeAl(TINewsDosya& girdi, const TINewsDosya& indirilen, QStringList& atlanan, bool temizLogla)
{
    const QString kusur = INewsHikayeKusur(indirilen.Veri);
    if (!kusur.isEmpty()) {
        // Kept with an empty body, so a refresh does not fetch it again until the newsroom changes it.
        girdi.Veri_Body.clear();
        const QString ad = QStringLiteral("%1 (%2)").arg(GunlukMetin(girdi.Kod), kusur);
        atlanan.append(ad);
        TProYardimci::HataYaz(QStringLiteral("INews: story skipped: ") + ad);
        return false;
    }
    girdi.Veri_Body = VeriDuzelt(indirilen.Veri_Body);
    Logla(temizLogla ? girdi.Veri_Body : indirilen.Veri_Body);
    return true;
}

QString TInewsFtpYonetim::SonHata() const
{
    std::lock_guard kilit(FKilit);
    return FSonHata;
}

bool TInewsFtpYonetim::AkisGuncelle()
{
    return AkisGuncelle(FDevir.AnaIplikte());
}

bool TInewsFtpYonetim::AkisGuncelle(bool bekle)
{
    // The polling thread skips a pass while other FTP work runs; a load the user asked for waits for it.
    std::unique_lock kilit(FKilit, std::defer_lock);
    if (bekle)
        kilit.lock();
    else if (!kilit.try_lock())
        return false;
    if (Yukleniyor || FKapaniyor || FAktifDizin.isEmpty() || !FTP.Bagli())
        return false;
    if (bekle) {
        FIptal = false;
        FTP.IptalKaldir();
    }
    // The polling thread's caller says why a pass ended; a refresh the user asked for ends its progress line here.
    bool degisti = false;
    try {
        const TINewsDosyaListe eski = FDosyalar;
        TINewsDosyaListe yeni = DosyaListesiGetir();
        int indirilen = 0;
        QStringList atlanan;
        for (qsizetype i = 0; i < yeni.size(); ++i) {
            if (bekle && FIptal) {
                DosyalarAyarla(yeni.mid(0, i));
                DoDurum(kIptalMetni);
                return true;
            }
            qsizetype j = -1;
            for (qsizetype k = 0; k < eski.size(); ++k) {
                if (eski[k].Tanim == yeni[i].Tanim) {
                    j = k;
                    break;
                }
            }
            if (j >= 0) {
                yeni[i] = eski[j];
                if (j != i)
                    degisti = true;
                continue;
            }
            degisti = true;
            ++indirilen;
            DoDurum(Aliniyor() + QStringLiteral("..."));
            TINewsDosya d;
            try {
                d = DosyaIndir(yeni[i].Kod);
            } catch (const THata&) {
                if (bekle && FIptal && !FKapaniyor) {
                    DosyalarAyarla(yeni.mid(0, i));
                    BaglantiKoptu();
                    DoDurum(kIptalMetni);
                    return true;
                }
                throw;
            }
            HikayeAl(yeni[i], d, atlanan, true);
        }
        if (yeni.size() < eski.size())
            degisti = true;
        if (degisti) {
            DosyalarAyarla(yeni);
            DoDurum(AlinanMetni(indirilen - atlanan.size(), atlanan));
        }
    } catch (const std::exception& e) {
        if (bekle)
            DoDurum(AlinamadiMetni(e));
        throw;
    }
    Yukleniyor = false;
    return degisti;
}

void TInewsFtpYonetim::DosyalarAyarla(TINewsDosyaListe yeni)
{
    FDosyalar = std::move(yeni);
    std::lock_guard kilit(FGosterilenKilit);
    FGosterilen = FDosyalar;
    FGosterilenDizin = FAktifDizin;
}

QString TInewsFtpYonetim::AkisMetinGetir() const
{
    // From the stories of the last finished load or pass, so the window never waits for one under way.
    TINewsDosyaListe dosyalar;
    TAkis akis;
    {
        std::lock_guard kilit(FGosterilenKilit);
        dosyalar = FGosterilen;
        akis.AkisKod = FGosterilenDizin;
    }
    // Each heading takes the id its story keeps across refreshes, so the engine keeps its place.
    for (const TINewsDosya& d : dosyalar)
        akis.HaberEkle(d.Kod, d.Veri_Title);
    const QStringList idler = AkisBaslikKimlikleri(akis);
    static const QString kBos = QStringLiteral("<h1 id=\"\"");
    QString sonuc;
    for (qsizetype i = 0; i < dosyalar.size(); ++i) {
        const QString& govde = dosyalar[i].Veri_Body;
        if (govde.startsWith(kBos))
            sonuc += QStringLiteral("<h1 id=\"") + idler[i] + QLatin1Char('"') + govde.mid(kBos.size());
        else
            sonuc += govde;
    }
    return sonuc;
}

QString TInewsFtpYonetim::VeriDuzelt(const QString& Metin) const
{
    return INewsVeriDuzelt(Metin, Ayar);
}

int TInewsFtpYonetim::DosyaTanimSiraBul(const QString& Tanim) const
{
    const TINewsDosyaListe dosyalar = Dosyalar();
    for (qsizetype i = 0; i < dosyalar.size(); ++i) {
        if (dosyalar[i].Tanim == Tanim)
            return int(i);
    }
    return -1;
}

TINewsDosyaListe TInewsFtpYonetim::Dosyalar() const
{
    std::lock_guard kilit(FGosterilenKilit);
    return FGosterilen;
}

void TInewsFtpYonetim::DoDurum(const QString& Durum)
{
    if (!OnDurum)
        return;
    if (FDevir.AnaIplikte()) {
        OnDurum(this, Durum);
        return;
    }
    // Queued without waiting, in the order raised; the owner cancel at destruction drops what is left.
    TOnDurumEvent olay = OnDurum;
    FDevir.Birak(FSahip, [this, olay, Durum] { olay(this, Durum); });
}
