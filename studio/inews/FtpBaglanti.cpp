/*
 * Wraps one libcurl easy handle as a reusable FTP control connection. Hazirla stores settings and
 * drops any handle. Baglan creates the handle and logs in by running a TYPE command. Cwd, Pwd,
 * Liste and Indir each go through Calistir, which resets the handle, sets every option again, runs
 * one transfer and turns a failure into a THata whose text HataMetni builds. Four static callbacks
 * receive this as their user pointer and feed the object: YazGeri collects data within size and
 * line limits, BaslikGeri keeps server replies, IlerlemeGeri aborts when FIptal is set, and IzGeri
 * notices logins and passes a masked trace to OnIz.
 */
#include "FtpBaglanti.h"

#include <shared/core/Hata.h>
#include <shared/log/GunlukMetin.h>

#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace {

void CurlBaslat()
{
    static std::once_flag kBirKez;
    // curl_global_init must run once before any handle and not concurrently with other libcurl
    // setup; call_once makes the first TFtpBaglanti do it.
    std::call_once(kBirKez, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// After these codes the handle is kept for the next call, unless Calistir finds the socket gone.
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
    // New settings always drop the old connection, so the next Baglan logs in with them.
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
    // Baglan does nothing while a handle exists; after Kes it creates a handle and logs in afresh.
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
    // FDizin changes only after a successful CWD, because Calistir throws otherwise. HataMetni
    // uses it to name the folder of a failed listing.
    FDizin = dizin;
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
        // A 257 reply without an opening quote ends the search and leads to the throw below.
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
        // An unterminated quoted path also gives up rather than returning part of it.
        break;
    }
    throw THata(QStringLiteral("FTP: the server did not name its current folder."));
}

QStringList TFtpBaglanti::Liste(const QString& komut)
{
    // komut is sent as the custom request, which for FTP replaces libcurl's own listing command;
    // the data is read as UTF-8.
    const QString metin = QString::fromUtf8(Calistir(TIs::Veri, {}, komut, {}));
    QStringList satirlar;
    // Splitting on LF and chopping one trailing CR accepts both CRLF and LF endings; a line that
    // held only CR is dropped.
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
    // An empty name would leave the URL ending in '/', which libcurl treats as a folder listing
    // rather than a file.
    if (ad.isEmpty())
        throw THata(QStringLiteral("FTP: a story without a file name cannot be downloaded."));
    return Calistir(TIs::Veri, {}, {}, ad);
}

QString TFtpBaglanti::SunucuYaniti() const
{
    // Only the last reply is reported, trimmed and cut by GunlukMetin at 200.
    return FYanitlar.isEmpty() ? QString() : GunlukMetin(QString::fromUtf8(FYanitlar.last()).trimmed(), 200);
}

QString TFtpBaglanti::HataMetni(TIs is, int kod, const QString& komut, const QString& istek, const QString& dosya,
                                double sureSn)
{
    // The message's subject follows what the call was. A file name comes first, then a listing
    // request, then the login, and otherwise the first quoted command.
    const QString ne = !dosya.isEmpty()    ? QStringLiteral("Story %1").arg(GunlukMetin(dosya))
                       : !istek.isEmpty()  ? QStringLiteral("The listing of %1").arg(GunlukMetin(FDizin))
                       : is == TIs::Baglan ? QStringLiteral("The login")
                                           : QStringLiteral("The command %1").arg(GunlukMetin(komut));
    const QString sunucu = QStringLiteral("%1:%2").arg(GunlukMetin(FAyar.Adres)).arg(FAyar.Port);
    // The limit is rounded up to whole seconds: 30500 ms gives 31.
    const int sinirSn = (FAyar.AktarimSinirMs + 999) / 1000;
    FHataTur = THataTur::Genel;
    QString metin;
    if (kod == CURLE_ABORTED_BY_CALLBACK) {
        FHataTur = THataTur::Durduruldu;
        return QStringLiteral("FTP: stopped.");
    }
    // The size and line limits are tested before the code, because YazGeri refusing data surfaces
    // only as a generic write error.
    if (FTasti) {
        FHataTur = THataTur::Buyuk;
        metin = QStringLiteral("%1 is larger than the limit of %2 MiB.").arg(ne).arg(kVeriSinirBayt / (1024 * 1024));
    } else if (FSatirTasti) {
        FHataTur = THataTur::CokGirdi;
        metin = QStringLiteral("%1 has more than %2 entries, more than the studio reads.").arg(ne).arg(kListeSinirAdet);
    } else if (kod == CURLE_LOGIN_DENIED) {
        FHataTur = THataTur::GirisReddedildi;
        metin = QStringLiteral("The server refused the user name or password.");
    } else if (kod == CURLE_USE_SSL_FAILED) {
        FHataTur = THataTur::TlsYok;
        metin = QStringLiteral("The server does not offer TLS, which the \"Secure\" setting asks for.");
    } else if (kod == CURLE_PEER_FAILED_VERIFICATION) {
        metin = QStringLiteral("The server's TLS certificate is not trusted on this machine.");
    } else if (kod == CURLE_SSL_CONNECT_ERROR) {
        metin = QStringLiteral("The TLS handshake with the server failed.");
    } else if (kod == CURLE_COULDNT_RESOLVE_HOST) {
        metin = QStringLiteral("The server name %1 cannot be found.").arg(GunlukMetin(FAyar.Adres));
    } else if (kod == CURLE_COULDNT_CONNECT) {
        metin = QStringLiteral("The server %1 does not take connections.").arg(sunucu);
    } else if (SunucuYaniti().startsWith(QLatin1String("421"))) {
        // An idle time-out the server announced before it closed; libcurl reports it as a time-out of its own.
        FHataTur = THataTur::Koptu;
        metin = QStringLiteral("The server %1 closed the connection.").arg(sunucu);
    } else if (kod == CURLE_OPERATION_TIMEDOUT) {
        // Both libcurl limits end in the same code: the whole-transfer one is the one that took its full time.
        if (sureSn * 1000.0 >= FAyar.AktarimSinirMs - 500) {
            FHataTur = THataTur::SureDoldu;
            metin = QStringLiteral("%1 did not arrive within %2 s (the iNews transfer time-out).").arg(ne).arg(sinirSn);
        } else {
            FHataTur = THataTur::Sessiz;
            metin =
                QStringLiteral("The server %1 sent nothing for %2 s.").arg(sunucu).arg((FAyar.OkumaMs + 999) / 1000);
        }
    } else if (kod == CURLE_QUOTE_ERROR && komut.startsWith(QLatin1String("CWD "))) {
        FHataTur = THataTur::Reddedildi;
        // mid(4) drops "CWD " to leave the folder name.
        metin = QStringLiteral("The folder %1 does not exist on the server.").arg(GunlukMetin(komut.mid(4)));
    } else if (kod == CURLE_REMOTE_FILE_NOT_FOUND || kod == CURLE_FTP_COULDNT_RETR_FILE) {
        FHataTur = THataTur::Reddedildi;
        metin = dosya.isEmpty() ? QStringLiteral("%1 was refused by the server.").arg(ne)
                                : QStringLiteral("%1 is not on the server (any more).").arg(ne);
    } else if (kod == CURLE_QUOTE_ERROR || kod == CURLE_REMOTE_ACCESS_DENIED) {
        FHataTur = THataTur::Reddedildi;
        metin = QStringLiteral("%1 was refused by the server.").arg(ne);
    } else if (kod == CURLE_GOT_NOTHING || kod == CURLE_RECV_ERROR || kod == CURLE_SEND_ERROR ||
               kod == CURLE_FTP_WEIRD_SERVER_REPLY || kod == CURLE_PARTIAL_FILE) {
        FHataTur = THataTur::Koptu;
        metin = QStringLiteral("The server %1 closed the connection.").arg(sunucu);
    } else {
        // FHataMetni is libcurl's error buffer. Its detail is used when libcurl wrote one;
        // otherwise the generic text for the code is used.
        metin = QStringLiteral("FTP: ") +
                GunlukMetin(QString::fromUtf8(FHataMetni[0] ? FHataMetni : curl_easy_strerror(CURLcode(kod))), 200);
    }
    // Only a refusal is the server's word on it; a preliminary reply (125 and the like) says nothing.
    const QString yanit = SunucuYaniti();
    if (yanit.startsWith(QLatin1Char('4')) || yanit.startsWith(QLatin1Char('5')))
        metin += QStringLiteral(" Server: ") + yanit;
    return metin;
}

QByteArray TFtpBaglanti::Calistir(TIs is, const QStringList& komutlar, const QString& istek, const QString& dosya)
{
    // FHataTur starts as Genel, so a throw before the transfer reports a general error.
    FHataTur = THataTur::Genel;
    if (!FCurl)
        throw THata(QStringLiteral("FTP: not connected."));
    if (FIptal) {
        FHataTur = THataTur::Durduruldu;
        throw THata(QStringLiteral("FTP: stopped."));
    }
    CURL* c = FCurl;
    // curl_easy_reset clears every option from the previous call but keeps the open connection,
    // which is why all options are set again below.
    curl_easy_reset(c);

    QString adres = FAyar.Adres;
    // An IPv6 literal is bracketed so the port colon stays unambiguous: ::1 becomes [::1].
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
    // The response time-out takes whole seconds, so OkumaMs is rounded up. A low-speed limit of 1
    // byte/s over the same span aborts a data connection that stalls.
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long((FAyar.OkumaMs + 999) / 1000));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long((FAyar.OkumaMs + 999) / 1000));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(FAyar.AktarimSinirMs));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, FHataMetni);
    FHataMetni[0] = 0;
    if (FAyar.Guvenli) {
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
        curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        // The extra CA file comes from an environment variable read once per process. When it is
        // set, it replaces the default trust store for verification.
        static const QByteArray kEkCa = qgetenv("LUMASCRIP_FTP_CA_FILE");
        if (!kEkCa.isEmpty())
            curl_easy_setopt(c, CURLOPT_CAINFO, kEkCa.constData());
    } else {
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
    }
    // A null FTPPORT keeps passive mode; "-" makes libcurl use active mode on its default local
    // address.
    curl_easy_setopt(c, CURLOPT_FTPPORT, FAyar.Pasif ? nullptr : "-");
    // Plain PASV: a failed EPSV data connection makes libcurl fall back while a reply is still pending,
    // which breaks the protected session.
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 0L);
    // Non-binary settings ask libcurl for ASCII mode on the data transfer, matching the TYPE A
    // sent at login.
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, FAyar.Ikili ? 0L : 1L);

    curl_slist* liste = nullptr;
    for (const QString& k : komutlar)
        liste = curl_slist_append(liste, k.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_QUOTE, liste);
    QByteArray istekBayt = istek.toUtf8();
    if (!istek.isEmpty())
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, istekBayt.constData());
    // Every call other than a data call sets NOBODY, so libcurl only logs in if needed and runs
    // the quoted commands, without a data connection.
    if (is != TIs::Veri)
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);

    FVeri.clear();
    FTasti = false;
    // The line limit applies only to listings; 0 turns counting off in YazGeri for downloads.
    FSatirSinir = istek.isEmpty() ? 0 : kListeSinirAdet;
    FSatirAdet = 0;
    FSatirTasti = false;
    FHataTur = THataTur::Yok;
    FYanitlar.clear();
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &TFtpBaglanti::YazGeri);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &TFtpBaglanti::BaslikGeri);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
    // The progress callback runs only with NOPROGRESS off, and it is how FIptal stops a transfer
    // midway.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &TFtpBaglanti::IlerlemeGeri);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    // The trace also tells a fresh login apart from the kept connection.
    FGirisYapildi = false;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &TFtpBaglanti::IzGeri);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
    // VERBOSE is required for the debug callback to be called at all; IzGeri ignores everything
    // except command and reply lines.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);

    const CURLcode kod = curl_easy_perform(c);
    // The quote list is freed straight after the transfer, on success and on failure alike.
    curl_slist_free_all(liste);

    double sureSn = 0;
    // The total time is read so HataMetni can tell the two time-outs apart.
    curl_easy_getinfo(c, CURLINFO_TOTAL_TIME, &sureSn);
    if (kod != CURLE_OK) {
        const QString metin = HataMetni(is, kod, komutlar.value(0), istek, dosya, sureSn);
        // libcurl closes the control connection after some refusals too (a failed quoted CWD): it is gone when
        // no socket is left, and the next operation then connects afresh instead of failing once more.
        curl_socket_t soket = CURL_SOCKET_BAD;
        const bool soketVar =
            curl_easy_getinfo(c, CURLINFO_ACTIVESOCKET, &soket) == CURLE_OK && soket != CURL_SOCKET_BAD;
        // A failed login always drops the handle. A refusal with its socket still open keeps the
        // handle for the next call.
        if (is == TIs::Baglan || !BaglantiKalir(kod) || !soketVar)
            Kes();
        throw THata(metin);
    }
    // libcurl logs in again by itself when the server dropped an idle connection. A CWD then still lands where
    // it should; anything that works in the current folder ran in the home folder instead, so its result is not
    // taken, and the connection (live again) is kept for the next, full load.
    if (is != TIs::Baglan && FGirisYapildi &&
        !(is == TIs::Komut && komutlar.value(0).startsWith(QLatin1String("CWD ")))) {
        // The folder is forgotten because the new session starts in the home folder.
        FDizin.clear();
        FHataTur = THataTur::Koptu;
        throw THata(QStringLiteral("The server %1:%2 had closed the connection; the studio logged in again.")
                        .arg(GunlukMetin(FAyar.Adres))
                        .arg(FAyar.Port));
    }
    FHataTur = THataTur::Yok;
    // Only data calls return bytes; command calls return an empty array.
    return is == TIs::Veri ? FVeri : QByteArray();
}

size_t TFtpBaglanti::YazGeri(char* veri, size_t boyut, size_t adet, void* kendi)
{
    auto* b = static_cast<TFtpBaglanti*>(kendi);
    const size_t n = boyut * adet;
    // The test counts bytes already kept plus this chunk. Returning 0 makes libcurl abort with a
    // write error, which HataMetni reports through FTasti.
    if (b->FVeri.size() + qsizetype(n) > kVeriSinirBayt) {
        b->FTasti = true;
        return 0;
    }
    if (b->FSatirSinir > 0) {
        // Newlines are counted per chunk, so a line split across chunks is counted once, at its
        // LF.
        b->FSatirAdet += QByteArrayView(veri, qsizetype(n)).count('\n');
        if (b->FSatirAdet > b->FSatirSinir) {
            b->FSatirTasti = true;
            return 0;
        }
    }
    b->FVeri.append(veri, qsizetype(n));
    return n;
}

size_t TFtpBaglanti::BaslikGeri(char* veri, size_t boyut, size_t adet, void* kendi)
{
    auto* b = static_cast<TFtpBaglanti*>(kendi);
    const size_t n = boyut * adet;
    // At most 256 replies of at most 1024 bytes each are kept, but returning n still accepts the
    // whole reply so the transfer goes on.
    if (b->FYanitlar.size() < 256)
        b->FYanitlar.append(QByteArray(veri, qsizetype(qMin<size_t>(n, 1024))));
    return n;
}

int TFtpBaglanti::IlerlemeGeri(void* kendi, qint64, qint64, qint64, qint64)
{
    // A nonzero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK, which HataMetni turns
    // into "stopped".
    return static_cast<TFtpBaglanti*>(kendi)->FIptal.load() ? 1 : 0;
}

int TFtpBaglanti::IzGeri(CURL*, int tur, char* veri, size_t boyut, void* kendi)
{
    auto* b = static_cast<TFtpBaglanti*>(kendi);
    if (tur != CURLINFO_HEADER_OUT && tur != CURLINFO_HEADER_IN)
        return 0;
    // An outgoing USER line means this transfer logged in, either for the first time or again
    // after the server dropped the connection.
    if (tur == CURLINFO_HEADER_OUT && boyut >= 4 && qstrnicmp(veri, "USER", 4) == 0)
        b->FGirisYapildi = true;
    if (!b->OnIz)
        return 0;
    // Trace lines are capped at 512 bytes, the password is replaced by stars, and control
    // characters become spaces, so OnIz receives one printable line.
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
