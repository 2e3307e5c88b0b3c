#include "FtpBaglanti.h"

#include <shared/core/Hata.h>

#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace {

void CurlBaslat()
{
    static std::once_flag kBirKez;
    std::call_once(kBirKez, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool BaglantiKalir(CURLcode kod)
{
    // Refusals the server answers on a healthy control connection.
    return kod == CURLE_QUOTE_ERROR || kod == CURLE_REMOTE_FILE_NOT_FOUND || kod == CURLE_FTP_COULDNT_RETR_FILE ||
           kod == CURLE_REMOTE_ACCESS_DENIED;
}

} // namespace

TFtpBaglanti::TFtpBaglanti()
{
    CurlBaslat();
}

TFtpBaglanti::~TFtpBaglanti()
{
    Kes();
}

void TFtpBaglanti::Hazirla(const TAyarlar& ayarlar)
{
    Kes();
    FAyar = ayarlar;
}

void TFtpBaglanti::Kes()
{
    if (!FCurl)
        return;
    // Cleaning up says QUIT on a live connection; a stopped one must not wait for the server.
    if (FIptal)
        curl_easy_setopt(FCurl, CURLOPT_TIMEOUT_MS, 1L);
    curl_easy_cleanup(FCurl);
    FCurl = nullptr;
}

void TFtpBaglanti::Baglan()
{
    if (FCurl)
        return;
    FCurl = curl_easy_init();
    if (!FCurl)
        throw THata(QStringLiteral("FTP: the transfer library could not start."));
    // The transfer type is set once after the login, as the newsroom server expects before the first folder.
    Calistir(TIs::Baglan, {FAyar.Ikili ? QStringLiteral("TYPE I") : QStringLiteral("TYPE A")}, {}, {});
}

void TFtpBaglanti::Cwd(const QString& dizin)
{
    Calistir(TIs::Komut, {QStringLiteral("CWD ") + dizin}, {}, {});
}

QString TFtpBaglanti::Pwd()
{
    Calistir(TIs::Komut, {QStringLiteral("PWD")}, {}, {});
    // 257 "<path>" ...; a quote inside the path is doubled.
    for (qsizetype s = FYanitlar.size() - 1; s >= 0; --s) {
        const QString y = QString::fromUtf8(FYanitlar[s]);
        if (!y.startsWith(QLatin1String("257")))
            continue;
        const qsizetype bas = y.indexOf(QLatin1Char('"'));
        if (bas < 0)
            break;
        QString yol;
        for (qsizetype i = bas + 1; i < y.size(); ++i) {
            if (y[i] == QLatin1Char('"')) {
                if (i + 1 < y.size() && y[i + 1] == QLatin1Char('"')) {
                    yol.append(QLatin1Char('"'));
                    ++i;
                    continue;
                }
                return yol;
            }
            yol.append(y[i]);
        }
        break;
    }
    throw THata(QStringLiteral("FTP: the server did not name its current folder."));
}

QStringList TFtpBaglanti::Liste(const QString& komut)
{
    const QString metin = QString::fromUtf8(Calistir(TIs::Veri, {}, komut, {}));
    QStringList satirlar;
    for (QString s : metin.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (s.endsWith(QLatin1Char('\r')))
            s.chop(1);
        if (!s.isEmpty())
            satirlar.append(s);
    }
    return satirlar;
}

QByteArray TFtpBaglanti::Indir(const QString& ad)
{
    if (ad.isEmpty())
        throw THata(QStringLiteral("FTP: a story without a file name cannot be downloaded."));
    return Calistir(TIs::Veri, {}, {}, ad);
}

QString TFtpBaglanti::SonYanit() const
{
    return FYanitlar.isEmpty() ? QString() : QString::fromUtf8(FYanitlar.last()).trimmed();
}

QByteArray TFtpBaglanti::Calistir(TIs is, const QStringList& komutlar, const QString& istek, const QString& dosya)
{
    if (!FCurl)
        throw THata(QStringLiteral("FTP: not connected."));
    if (FIptal)
        throw THata(QStringLiteral("FTP: stopped."));
    CURL* c = FCurl;
    curl_easy_reset(c);

    QString adres = FAyar.Adres;
    if (adres.contains(QLatin1Char(':')) && !adres.startsWith(QLatin1Char('[')))
        adres = QLatin1Char('[') + adres + QLatin1Char(']');
    // A path without folders: libcurl never changes folder on its own, the quoted CWD does.
    const QByteArray url = QByteArrayLiteral("ftp://") + QUrl::toPercentEncoding(adres, "[]:") + ':' +
                           QByteArray::number(FAyar.Port > 0 ? FAyar.Port : 21) + '/' + QUrl::toPercentEncoding(dosya);
    const QByteArray kullanici = FAyar.Kullanici.toUtf8();
    const QByteArray parola = FAyar.Parola.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, kullanici.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, parola.constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(FAyar.BaglanmaMs));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long((FAyar.OkumaMs + 999) / 1000));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long((FAyar.OkumaMs + 999) / 1000));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, FHataMetni);
    FHataMetni[0] = 0;
    if (FAyar.Guvenli) {
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
        curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        static const QByteArray kEkCa = qgetenv("LUMASCRIP_FTP_CA_FILE");
        if (!kEkCa.isEmpty())
            curl_easy_setopt(c, CURLOPT_CAINFO, kEkCa.constData());
    } else {
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
    }
    curl_easy_setopt(c, CURLOPT_FTPPORT, FAyar.Pasif ? nullptr : "-");
    // Plain PASV: a failed EPSV data connection makes libcurl fall back while a reply is still pending,
    // which breaks the protected session.
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 0L);
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, FAyar.Ikili ? 0L : 1L);

    curl_slist* liste = nullptr;
    for (const QString& k : komutlar)
        liste = curl_slist_append(liste, k.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_QUOTE, liste);
    QByteArray istekBayt = istek.toUtf8();
    if (!istek.isEmpty())
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, istekBayt.constData());
    if (is != TIs::Veri)
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);

    FVeri.clear();
    FTasti = false;
    FYanitlar.clear();
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &TFtpBaglanti::YazGeri);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &TFtpBaglanti::BaslikGeri);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &TFtpBaglanti::IlerlemeGeri);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    // The trace also tells a fresh login apart from the kept connection.
    FGirisYapildi = false;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &TFtpBaglanti::IzGeri);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);

    const CURLcode kod = curl_easy_perform(c);
    curl_slist_free_all(liste);

    if (kod != CURLE_OK) {
        QString metin;
        if (kod == CURLE_ABORTED_BY_CALLBACK)
            metin = QStringLiteral("FTP: stopped.");
        else if (FTasti)
            metin = QStringLiteral("FTP: the server sent more than %1 bytes.").arg(kVeriSinirBayt);
        else {
            const QString yanit = SonYanit();
            metin = QStringLiteral("FTP: ") + QString::fromUtf8(FHataMetni[0] ? FHataMetni : curl_easy_strerror(kod));
            if (!yanit.isEmpty() && (kod == CURLE_QUOTE_ERROR || BaglantiKalir(kod)))
                metin += QStringLiteral(" (") + yanit + QLatin1Char(')');
        }
        // libcurl closes the control connection after some refusals too (a failed quoted CWD): it is gone when
        // no socket is left, and the next operation then connects afresh instead of failing once more.
        curl_socket_t soket = CURL_SOCKET_BAD;
        const bool soketVar =
            curl_easy_getinfo(c, CURLINFO_ACTIVESOCKET, &soket) == CURLE_OK && soket != CURL_SOCKET_BAD;
        if (is == TIs::Baglan || !BaglantiKalir(kod) || !soketVar)
            Kes();
        throw THata(metin);
    }
    // libcurl logs in again by itself when the server dropped us; the folder we were in is gone with it.
    if (is != TIs::Baglan && FGirisYapildi) {
        Kes();
        throw THata(QStringLiteral("FTP: the server closed the connection."));
    }
    return is == TIs::Veri ? FVeri : QByteArray();
}

size_t TFtpBaglanti::YazGeri(char* veri, size_t boyut, size_t adet, void* kendi)
{
    auto* b = static_cast<TFtpBaglanti*>(kendi);
    const size_t n = boyut * adet;
    if (b->FVeri.size() + qsizetype(n) > kVeriSinirBayt) {
        b->FTasti = true;
        return 0;
    }
    b->FVeri.append(veri, qsizetype(n));
    return n;
}

size_t TFtpBaglanti::BaslikGeri(char* veri, size_t boyut, size_t adet, void* kendi)
{
    auto* b = static_cast<TFtpBaglanti*>(kendi);
    const size_t n = boyut * adet;
    if (b->FYanitlar.size() < 256)
        b->FYanitlar.append(QByteArray(veri, qsizetype(qMin<size_t>(n, 1024))));
    return n;
}

int TFtpBaglanti::IlerlemeGeri(void* kendi, qint64, qint64, qint64, qint64)
{
    return static_cast<TFtpBaglanti*>(kendi)->FIptal.load() ? 1 : 0;
}

int TFtpBaglanti::IzGeri(CURL*, int tur, char* veri, size_t boyut, void* kendi)
{
    auto* b = static_cast<TFtpBaglanti*>(kendi);
    if (tur != CURLINFO_HEADER_OUT && tur != CURLINFO_HEADER_IN)
        return 0;
    if (tur == CURLINFO_HEADER_OUT && boyut >= 4 && qstrnicmp(veri, "USER", 4) == 0)
        b->FGirisYapildi = true;
    if (!b->OnIz)
        return 0;
    QString satir = QString::fromUtf8(veri, qsizetype(qMin<size_t>(boyut, 512))).trimmed();
    if (tur == CURLINFO_HEADER_OUT && satir.startsWith(QLatin1String("PASS"), Qt::CaseInsensitive))
        satir = QStringLiteral("PASS ***");
    for (QChar& ch : satir) {
        if (ch.unicode() < 0x20)
            ch = QLatin1Char(' ');
    }
    b->OnIz((tur == CURLINFO_HEADER_OUT ? QStringLiteral("> ") : QStringLiteral("< ")) + satir);
    return 0;
}
