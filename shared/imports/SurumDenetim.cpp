/*
 * Checks the update server for a newer release. SonSurumDenetle builds the request address on the
 * calling thread, then starts a worker that runs NetGetir, a size-capped and cancellable libcurl
 * request. The worker cuts out the release element with SiteSurumVeriGetir and reads its version,
 * date and home page with SurumDenetim. The result is handed back through the worker's hand-over
 * to its owner's thread, where Bitti shows any messages and raises OnSonuc. FCalisiyor allows one
 * check at a time: SonSurumDenetle sets it, and Bitti clears it, or SonSurumDenetle does when the
 * worker cannot start.
 */
#include <shared/imports/SurumDenetim.h>

#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/lang/Dil.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>

#include <QHostAddress>
#include <QPointer>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Dates are compared as text, which orders correctly only for year-month-day form; "2021-05-03"
// counts as newer, "03.05.2021" does not.
const QString kEnEskiTarih = QStringLiteral("2020-01-01");

QString KendiSurum()
{
    return QStringView(kAyarSurum).toString();
}

// Shared by the write and progress callbacks through their user pointers. Tasti tells a cap abort
// apart from any other transfer failure.
struct TAlim {
    QByteArray Veri;
    qint64 EnFazla = 0;
    bool Tasti = false;
    const std::atomic<bool>* Iptal = nullptr;
};

size_t VeriYaz(char* veri, size_t boyut, size_t adet, void* kullanici)
{
    auto* alim = static_cast<TAlim*>(kullanici);
    const size_t uzunluk = boyut * adet;
    // The check comes before the append, so Veri never grows past EnFazla. With a 1 MiB cap,
    // 1,048,000 bytes held and 1,000 arriving, the chunk is refused.
    if (alim->Veri.size() + qint64(uzunluk) > alim->EnFazla) {
        alim->Tasti = true;
        return 0; // ends the transfer with a write error
    }
    alim->Veri.append(veri, qsizetype(uzunluk));
    return uzunluk;
}

// A non-zero return makes libcurl abort the transfer. This cancel path works alongside the check
// in Calistir's loop.
int IlerlemeDenetle(void* kullanici, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* alim = static_cast<const TAlim*>(kullanici);
    return alim->Iptal && alim->Iptal->load() ? 1 : 0;
}

// Only the name "localhost" or a literal loopback IP counts. No lookup is done, and for a host
// name QHostAddress is null, so other names never pass.
bool GeriDonusMu(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress adres(host);
    return !adres.isNull() && adres.isLoopback();
}

struct TCurlSil {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

constexpr int kIptalBakMs = 50; // how soon a cancelled request lets go, whatever the peer does

// The transfer through a multi handle, so a wait on a silent peer looks at the cancel flag every few
// milliseconds instead of at the transfer's own progress pace.
CURLcode Calistir(CURL* c, const std::atomic<bool>* iptal)
{
    CURLM* m = curl_multi_init();
    if (!m)
        return CURLE_OUT_OF_MEMORY;
    if (curl_multi_add_handle(m, c) != CURLM_OK) {
        curl_multi_cleanup(m);
        return CURLE_FAILED_INIT;
    }
    CURLcode sonuc = CURLE_OK;
    // Each round drives the transfer, stops if it has ended, then checks the cancel flag, then
    // waits for socket activity.
    for (;;) {
        int calisan = 0;
        if (curl_multi_perform(m, &calisan) != CURLM_OK) {
            sonuc = CURLE_RECV_ERROR;
            break;
        }
        if (calisan == 0) {
            int kalan = 0;
            // If no finished message for this handle turns up, the request counts as a receive
            // error.
            sonuc = CURLE_RECV_ERROR;
            while (CURLMsg* mesaj = curl_multi_info_read(m, &kalan)) {
                if (mesaj->msg == CURLMSG_DONE && mesaj->easy_handle == c)
                    sonuc = mesaj->data.result;
            }
            break;
        }
        if (iptal && iptal->load()) {
            sonuc = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // The wait ends on socket activity or after kIptalBakMs, so a cancel is seen within about
        // 50 ms even when the peer sends nothing.
        curl_multi_poll(m, nullptr, 0, kIptalBakMs, nullptr);
    }
    // The easy handle is taken out before the multi handle is freed, so the caller's unique_ptr
    // can still clean it up.
    curl_multi_remove_handle(m, c);
    curl_multi_cleanup(m);
    return sonuc;
}

} // namespace

TSurumDenetim::TSurumDenetim(const TSurumDenetimAyar& ayar, QObject* ust) : QObject(ust), FAyar(ayar)
{
    // Once, on the main thread, before any worker can use the library.
    static std::once_flag birKez;
    std::call_once(birKez, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

TSurumDenetim::~TSurumDenetim()
{
    FIsci.Durdur();
}

QString TSurumDenetim::NetGetir(const QString& adres, const QString& metot, const QString& parametre,
                                const TSurumDenetimAyar& ayar, const std::atomic<bool>* iptal)
{
    // StrictMode makes a malformed address invalid instead of being repaired silently.
    const QUrl url(adres, QUrl::StrictMode);
    const QString sema = url.scheme().toLower();
    const bool duzHttp = sema == QLatin1String("http") && GeriDonusMu(url.host());
    if (!url.isValid() || url.host().isEmpty() || (sema != QLatin1String("https") && !duzHttp))
        throw THata(QStringLiteral("Version check: the address %1 is not allowed.").arg(adres));

    std::unique_ptr<CURL, TCurlSil> curl(curl_easy_init());
    if (!curl)
        throw THata(QStringLiteral("Version check: the HTTP client cannot be created."));
    CURL* c = curl.get();
    const QByteArray adresBayt = url.toEncoded();
    // govde must live until the transfer ends, because libcurl sends the POSTFIELDS buffer without
    // copying it.
    const QByteArray govde = parametre.toUtf8();
    const QByteArray metotBayt = metot.toUpper().toLatin1();
    // The same list also bounds redirects, so an https request can never be redirected to plain
    // http or to any other scheme.
    const char* protokoller = duzHttp ? "http,https" : "https";
    TAlim alim;
    alim.EnFazla = ayar.YanitEnFazlaBayt;
    alim.Iptal = iptal;
    char hataMetin[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, adresBayt.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protokoller);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, protokoller);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L); // time-outs on a worker thread must not raise signals
    // qMax keeps a zero or negative setting from switching off a limit or falling back to
    // libcurl's default.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(1, ayar.BaglantiZamanAsimiMs)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(qMax(1, ayar.ToplamZamanAsimiMs)));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, VeriYaz);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &alim);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, IlerlemeDenetle);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &alim);
    // Progress must be enabled, or libcurl never calls IlerlemeDenetle.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, hataMetin);
    // Any method other than GET sends the parameter as the body. A method other than POST keeps
    // that body and only changes the verb.
    if (metotBayt == "GET") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(govde.size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, govde.constData());
        if (metotBayt != "POST")
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, metotBayt.constData());
    }

    const CURLcode sonuc = Calistir(c, iptal);
    // Tasti is checked first because a cap abort also ends in a write error, and the size message
    // is the more useful one to show.
    if (alim.Tasti)
        throw THata(QStringLiteral("Version check: the reply is larger than %1 bytes.").arg(ayar.YanitEnFazlaBayt));
    if (sonuc != CURLE_OK) {
        // libcurl's error buffer holds the detailed reason when it filled one; otherwise the
        // generic text for the code is used.
        const QString ayrinti =
            hataMetin[0] ? QString::fromUtf8(hataMetin) : QString::fromUtf8(curl_easy_strerror(sonuc));
        throw THata(QStringLiteral("Version check: %1").arg(Kirp(ayrinti)));
    }
    return QString::fromUtf8(alim.Veri);
}

QString TSurumDenetim::SiteSurumVeriGetir(const QString& adres, const TSurumDenetimAyar& ayar,
                                          const std::atomic<bool>* iptal)
{
    // The request body carries our own version as "fv=".
    const QString yanit = NetGetir(adres, QStringLiteral("POST"), QStringLiteral("fv=") + KendiSurum(), ayar, iptal);
    return AraMetinGetir(yanit, 1, QStringLiteral("<Release"), QStringLiteral("</Release>"), false);
}

TSurumBilgi TSurumDenetim::SurumDegerlendir(const QString& eleman)
{
    TSurumBilgi bilgi;
    bilgi.Surum = AraMetinGetir(eleman, 1, QStringLiteral(" Version=\""), QStringLiteral("\""), true);
    bilgi.Tarih = AraMetinGetir(eleman, 1, QStringLiteral(" Date=\""), QStringLiteral("\""), true);
    bilgi.Okundu = !bilgi.Surum.isEmpty();
    // Any version text other than ours counts, compared as text and not by number.
    bilgi.Yeni = bilgi.Okundu && bilgi.Surum != KendiSurum() && bilgi.Tarih.compare(kEnEskiTarih) > 0;
    const QString sayfa =
        Kirp(AraMetinGetir(eleman, 1, QStringLiteral("<HomePage>"), QStringLiteral("</HomePage>"), true));
    const QUrl url(sayfa, QUrl::StrictMode);
    const QString sema = url.scheme().toLower();
    // Only a web page may be opened from what the server sends.
    if (url.isValid() && !url.host().isEmpty() && (sema == QLatin1String("http") || sema == QLatin1String("https")))
        bilgi.AnaSayfa = sayfa;
    return bilgi;
}

QString TSurumDenetim::IstekAdresGetir(const QString& sunucu)
{
    QString kok = sunucu;
    while (kok.endsWith(QLatin1Char('/')))
        kok.chop(1);
    // The random query makes every request address different.
    return kok + QLatin1String(kGuncellemeYol) + QLatin1Char('?') + RastgeleMetin(8, true, false, true, false);
}

bool TSurumDenetim::SonSurumDenetle(bool sessiz)
{
    // A second call while a check runs returns false and leaves the running one alone.
    if (FCalisiyor)
        return false;
    FCalisiyor = true;
    if (!sessiz)
        DoImlec(true);
    // The random tail is drawn here: the text helpers' generator belongs to the main thread.
    const QString adres = IstekAdresGetir(FAyar.SunucuAdres);
    // The worker gets its own copies of the address and the settings.
    const TSurumDenetimAyar ayar = FAyar;
    const bool basladi = FIsci.Baslat([this, adres, ayar, sessiz] {
        TSurumBilgi bilgi;
        try {
            // The worker's stop flag serves as the cancel flag, so the destructor's Durdur ends a
            // waiting request within kIptalBakMs.
            bilgi = SurumDegerlendir(SiteSurumVeriGetir(adres, ayar, &FIsci.DurBayragi()));
        } catch (const THata& hata) {
            bilgi.Hata = hata.Mesaj();
        } catch (const std::exception& hata) {
            // Other exceptions, such as allocation failures, are reported through their what()
            // text.
            bilgi.Hata = QString::fromLocal8Bit(hata.what());
        }
        // Once the worker has been stopped, no result is handed over.
        if (FIsci.DurMu())
            return;
        // The bounded form without a limit: stopping this object, also from its own handlers or by a new
        // check started there, lets this wait go, so the step works on its own copies.
        FIsci.Devri().Calistir(
            FIsci.Sahip(),
            [this, bilgi, sessiz] {
                KorumaliCalistir(QStringLiteral("Version check: "), [&] { Bitti(bilgi, sessiz); });
            },
            TDevir::kSinirsiz);
    });
    // If the worker did not start, the busy state is undone so a later call can try again.
    if (!basladi) {
        FCalisiyor = false;
        if (!sessiz)
            DoImlec(false);
    }
    return basladi;
}

void TSurumDenetim::Bitti(const TSurumBilgi& bilgi, bool sessiz)
{
    // The flag is cleared first so that a handler called below can start a new check.
    FCalisiyor = false;
    // An error is logged in both modes, not only when messages are shown.
    if (!bilgi.Hata.isEmpty())
        KorumaHataYaz(bilgi.Hata);
    if (!sessiz) {
        // The hour-glass is switched off before any message box appears.
        DoImlec(false);
        if (!bilgi.Hata.isEmpty()) {
            DoMesaj(bilgi.Hata);
        } else if (!bilgi.Okundu) {
            DoMesaj(TDil::Dil(QStringLiteral("Main_ServerNotRead"), QStringLiteral("The server could not be read!")));
        } else if (bilgi.Yeni) {
            const QString soru =
                TDil::Dil(QStringLiteral("StdMain_NewReleased"), QStringLiteral("New version released")) +
                QStringLiteral(": ") + bilgi.Surum + kCrLf + kCrLf +
                TDil::Dil(QStringLiteral("Main_NewUsing"), QStringLiteral("You are using")) + QStringLiteral(": ") +
                KendiSurum() + kCrLf + kCrLf + kCrLf +
                TDil::Dil(QStringLiteral("Main_NewOpenPage"), QStringLiteral("Do you want open the product page?"));
            // The answer may outlive this object; the page is then not opened.
            DoSoru(soru, [self = QPointer<TSurumDenetim>(this), sayfa = bilgi.AnaSayfa](bool evet) {
                if (self && evet && !sayfa.isEmpty())
                    self->DoAdresAc(sayfa);
            });
        } else {
            DoMesaj(TDil::Dil(QStringLiteral("Main_ServerNoUpdate"), QStringLiteral("No new updates.")));
        }
    }
    // Raised last and in both modes; in silent mode it is the only thing raised.
    DoSonuc(bilgi);
}

// Each Do method calls its callback only when one is set, so an unset callback does nothing.
void TSurumDenetim::DoSonuc(const TSurumBilgi& bilgi)
{
    if (OnSonuc)
        OnSonuc(bilgi);
}

void TSurumDenetim::DoImlec(bool mesgul)
{
    if (OnImlec)
        OnImlec(mesgul);
}

void TSurumDenetim::DoMesaj(const QString& metin)
{
    if (OnMesaj)
        OnMesaj(metin);
}

void TSurumDenetim::DoSoru(const QString& metin, std::function<void(bool)> cevap)
{
    if (OnSoru)
        OnSoru(metin, std::move(cevap));
}

void TSurumDenetim::DoAdresAc(const QString& adres)
{
    if (OnAdresAc)
        OnAdresAc(adres);
}
