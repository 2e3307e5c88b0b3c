#pragma once

#include "FtpBaglanti.h"
#include "INewsDosya.h"

#include <shared/thread/Devir.h>

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>

class IDiyalog;

// The studio's client of an iNews server: opens a rundown queue, downloads its stories in running order and
// refreshes them; also finds queue folders. Every FTP operation holds the one lock, so the main thread and
// the polling thread never overlap on the connection; what was loaded is read without that lock.
class TInewsFtpYonetim {
public:
    using TOnDurumEvent = std::function<void(TInewsFtpYonetim* Sender, const QString& Durum)>;

    // diyalog shows the errors of Baglan and AktifDizinAc when they run on the main thread (may be null).
    explicit TInewsFtpYonetim(IDiyalog* diyalog = nullptr, TDevir& devir = Devir());
    ~TInewsFtpYonetim(); // Kapat
    TInewsFtpYonetim(const TInewsFtpYonetim&) = delete;
    TInewsFtpYonetim& operator=(const TInewsFtpYonetim&) = delete;

    std::atomic<bool> Yukleniyor{false};

    void BaglantiHazirla(const QString& Adres, qint32 Port, const QString& Kullanici, const QString& Parola,
                         bool FtpSecure, bool FtpPassive, bool FtpBinary);
    bool Baglan();
    bool Baglanma();
    bool Aktif();
    void SetAktif(bool deger); // errors go to the caller (THata)
    QString AktifDizin();      // the server's current folder once a folder was opened, else empty
    void SetAktifDizin(const QString& deger);
    bool AktifDizinAc(const QString& deger);

    TINewsDosyaListe DosyaListesiGetir();
    QString DosyaMetinIndir(const QString& DosyaKod);
    TINewsDosya DosyaIndir(const QString& DosyaKod);
    void DosyalariSil();
    void FtpListele(const QString& Kok);
    QStringList FtpListe() const;
    int FtpDizinleriListele(const QString& Kok, bool Alt, QStringList& Liste);

    bool AkisYukle(const QString& AkisDizin);
    // The polling refresh: skipped while other FTP work runs. bekle: a load the user asked for (on any thread),
    // which waits for a running pass and stops on IptalIste.
    bool AkisGuncelle();
    bool AkisGuncelle(bool bekle);
    // The text of the last error that Baglan, AktifDizinAc or AkisYukle reported themselves; a load clears it.
    QString SonHata() const;
    // The script HTML and the stories of the last finished load or refresh: never waits for FTP work under way.
    QString AkisMetinGetir() const;
    QString VeriDuzelt(const QString& Metin) const;
    int DosyaTanimSiraBul(const QString& Tanim) const;
    TINewsDosyaListe Dosyalar() const;

    // Escape, Cancel: the running load keeps the stories finished so far and stops; the transfer under way is
    // cut, and a folder search stops. Any thread.
    void IptalIste();
    // Main thread, before new work that IptalIste may stop: a stop asked before is forgotten.
    void IptalKaldir();
    // Shut-down: the transfer under way is cut and no further FTP work starts. Any thread.
    void Kapat();
    bool Kapaniyor() const { return FKapaniyor.load(); }

    void DoDurum(const QString& Durum);
    TOnDurumEvent OnDurum; // set before the first use; raised on the main thread (queued from other threads)
    std::function<void()> OnAkisYuklendi;
    std::function<void()> OnAkisGuncellendi;
    // The FTP commands and replies with the password masked, also when the traffic log is off (tests, tools).
    std::function<void(const QString&)> OnFtpIz;

private:
    void Ac(const QString& dizin); // CWD, remembering the folder; THata
    void BaglantiKoptu();
    void EskiyeDon(const QString& eskiDizin);
    // The downloaded story into its entry; false (entry body empty, reason in atlanan) when it cannot be shown.
    bool HikayeAl(TINewsDosya& girdi, const TINewsDosya& indirilen, QStringList& atlanan, bool temizLogla);
    void DosyalarAyarla(TINewsDosyaListe yeni); // under FKilit: the stories, and the copy the window reads
    QString AnaIplikteHata(const QString& metin);
    void Logla(const QString& govde);

    IDiyalog* FDiyalog;
    TDevir& FDevir;
    TDevir::TSahip FSahip;
    mutable std::recursive_mutex FKilit;
    TFtpBaglanti FTP;
    TFtpBaglanti::TAyarlar FAyar;
    QString FAktifDizin;
    TINewsDosyaListe FDosyalar;
    // FDosyalar as the last load or pass left it, with its folder, under a lock of its own that no FTP work holds.
    mutable std::mutex FGosterilenKilit;
    TINewsDosyaListe FGosterilen;
    QString FGosterilenDizin;
    QStringList FFtpListe;
    QString FSonHata;
    std::atomic<bool> FIptal{false};
    std::atomic<bool> FKapaniyor{false};
};
