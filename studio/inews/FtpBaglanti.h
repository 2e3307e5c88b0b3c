#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

using CURL = void;

// One FTP control connection through libcurl, kept open between operations. The password goes only into
// libcurl's credentials: never into a URL, a log line or the traced commands.
class TFtpBaglanti {
public:
    struct TAyarlar {
        QString Adres;
        qint32 Port = 21;
        QString Kullanici;
        QString Parola;
        bool Guvenli = false; // explicit TLS on the control and data channels, peer checked; no password without it
        bool Pasif = false;
        bool Ikili = false;
        int BaglanmaMs = 8000;
        int OkumaMs = 8000;
        int AktarimSinirMs = 120000; // one whole command, listing or download, however slowly it drips
    };

    // What the last failure was, so the manager can say it in the operator's words.
    enum class THataTur {
        Yok,
        Genel,
        Durduruldu,      // cut by IptalIste
        Reddedildi,      // the server refused the command on a healthy connection (550 and the like)
        GirisReddedildi, // user name or password
        TlsYok,          // the server does not offer TLS
        Buyuk,           // larger than kVeriSinirBayt
        CokGirdi,        // a listing of more than kListeSinirAdet entries
        SureDoldu,       // the whole transfer took longer than AktarimSinirMs
        Sessiz,          // nothing arrived for OkumaMs
        Koptu,           // the server closed the connection
    };

    TFtpBaglanti();
    ~TFtpBaglanti();
    TFtpBaglanti(const TFtpBaglanti&) = delete;
    TFtpBaglanti& operator=(const TFtpBaglanti&) = delete;

    void Hazirla(const TAyarlar& ayarlar); // disconnects first
    void Baglan();                         // logs in and sets the transfer type; throws THata
    void Kes();                            // says QUIT when it can and forgets the connection
    bool Bagli() const { return FCurl != nullptr; }

    void Cwd(const QString& dizin);
    QString Pwd();
    QStringList Liste(const QString& komut); // the lines a LIST or NLST command sends back
    QByteArray Indir(const QString& ad);     // RETR into memory

    // Any thread: the running and every later transfer stops at once until IptalKaldir.
    void IptalIste() { FIptal = true; }
    void IptalKaldir() { FIptal = false; }
    bool IptalEdildi() const { return FIptal.load(); }

    // The commands sent and the replies received, the password masked; for the traffic log.
    std::function<void(const QString&)> OnIz;

    // Caps what a listing or a story may bring (a larger one is an error, not a truncated story).
    static constexpr qsizetype kVeriSinirBayt = 32 * 1024 * 1024;
    static constexpr qsizetype kListeSinirAdet = 10000;

    THataTur HataTur() const { return FHataTur; }
    // The server's last reply, fit for one line, for the engineer after the operator's words; may be empty.
    QString SunucuYaniti() const;

private:
    enum class TIs { Baglan, Komut, Veri };
    // One libcurl transfer on the kept connection: the quoted commands, then a listing or a download when
    // istek (the command) or dosya is set. Throws THata; a lost connection disconnects.
    QByteArray Calistir(TIs is, const QStringList& komutlar, const QString& istek, const QString& dosya);
    QString HataMetni(TIs is, int kod, const QString& komut, const QString& istek, const QString& dosya, double sureSn);

    static size_t YazGeri(char* veri, size_t boyut, size_t adet, void* kendi);
    static size_t BaslikGeri(char* veri, size_t boyut, size_t adet, void* kendi);
    static int IlerlemeGeri(void* kendi, qint64, qint64, qint64, qint64);
    static int IzGeri(CURL*, int tur, char* veri, size_t boyut, void* kendi);

    TAyarlar FAyar;
    CURL* FCurl = nullptr;
    std::atomic<bool> FIptal{false};
    QByteArray FVeri;
    bool FTasti = false;
    qsizetype FSatirSinir = 0; // 0: no line count
    qsizetype FSatirAdet = 0;
    bool FSatirTasti = false;
    THataTur FHataTur = THataTur::Yok;
    QString FDizin; // the folder the last CWD opened, for the texts
    bool FGirisYapildi = false;
    QList<QByteArray> FYanitlar;
    char FHataMetni[256] = {};
};
