#pragma once

#include <shared/thread/Isci.h>

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

// The maker's update server; requests always go to its fixed release path.
inline constexpr char kGuncellemeSunucu[] = "https://update.lumascrip.com";
inline constexpr char kGuncellemeYol[] = "/download/lumascrip/release.xml";

struct TSurumDenetimAyar {
    QString SunucuAdres = QString::fromLatin1(kGuncellemeSunucu); // https; plain http only to a loopback test server
    int BaglantiZamanAsimiMs = 10000;
    int ToplamZamanAsimiMs = 30000;
    qint64 YanitEnFazlaBayt = 1024 * 1024;
};

// What the server said, judged against our own release.
struct TSurumBilgi {
    bool Okundu = false; // the reply held a release element with a version
    bool Yeni = false;   // another release, dated after 2020-01-01
    QString Surum;
    QString Tarih;
    QString AnaSayfa; // only an absolute http or https address, else empty
    QString Hata;     // the request failed; empty when it got an answer
};

// Asks the update server whether a newer release exists. The request runs on a thread of its own, which
// hands the result over, so the messages and the product-page question come on the main thread.
class TSurumDenetim : public QObject {
public:
    explicit TSurumDenetim(const TSurumDenetimAyar& ayar = {}, QObject* ust = nullptr);
    ~TSurumDenetim() override; // aborts a running request and joins its thread

    // Starts one check; false while one is running. With sessiz nothing is shown, only OnSonuc raised.
    bool SonSurumDenetle(bool sessiz);
    bool Calisiyor() const { return FCalisiyor; }

    // One synchronous HTTP request; the reply body as text whatever the status. Throws THata on
    // transport errors, time-outs, a refused address and a reply over the cap. Any thread.
    static QString NetGetir(const QString& adres, const QString& metot, const QString& parametre,
                            const TSurumDenetimAyar& ayar, const std::atomic<bool>* iptal = nullptr);
    // The reply's release element with both markers, empty when there is none. Throws as NetGetir.
    static QString SiteSurumVeriGetir(const QString& adres, const TSurumDenetimAyar& ayar,
                                      const std::atomic<bool>* iptal = nullptr);
    static TSurumBilgi SurumDegerlendir(const QString& eleman);
    // Base address + release path + "?" + 8 random digits and lower-case letters. Main thread.
    static QString IstekAdresGetir(const QString& sunucu);

    std::function<void(const TSurumBilgi&)> OnSonuc; // both modes, after any messages
    std::function<void(bool)> OnImlec;               // hour-glass on / off; not when silent
    std::function<void(const QString&)> OnMesaj;     // plain message box; not when silent
    // Yes/No information box; the answer may come later, through cevap (true = Yes). Not when silent.
    std::function<void(const QString&, std::function<void(bool)> cevap)> OnSoru;
    std::function<void(const QString&)> OnAdresAc; // open the product page

private:
    void Bitti(const TSurumBilgi& bilgi, bool sessiz);
    void DoSonuc(const TSurumBilgi& bilgi);
    void DoImlec(bool mesgul);
    void DoMesaj(const QString& metin);
    void DoSoru(const QString& metin, std::function<void(bool)> cevap);
    void DoAdresAc(const QString& adres);

    TSurumDenetimAyar FAyar;
    TIsci FIsci{QByteArrayLiteral("surum-denetim")}; // the request looks at the stop flag
    bool FCalisiyor = false;
};
