/*
 * Accepts TCP connections, admits them by address and count, and schedules line handling across
 * connections on the main thread. The listener passes raw descriptors to Kabul, which wraps each
 * in a TKomutSoket and, if admitted, in a TKomutBaglanti stored in FBaglantilar. A readable
 * connection is flagged. SiradakileriIsle picks flagged connections round-robin and runs
 * SatirlariIsle for each until the kDilimMs slice runs out, then continues from a zero-delay
 * timer. Beklet holds all handling by a counter, ButceDenetle closes the biggest holder while the
 * total is over budget, and Bitir removes, closes and later frees a connection.
 */
#include "KomutSunucu.h"

#include <engine/command/KomutBaglanti.h>
#include <engine/command/KomutSoket.h>
#include <shared/core/Hata.h>
#include <shared/link/CerceveYazici.h>
#include <shared/log/ProYardimci.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>

#include <QDebug>
#include <QTcpServer>
#include <QTimer>

#include <algorithm>

#include <unistd.h>

namespace {

const QString kYerelAdres = QStringLiteral("127.0.0.1");

QString NoktaliAdres(const QHostAddress& adres)
{
    bool ipv4 = false;
    const quint32 deger = adres.toIPv4Address(&ipv4);
    return ipv4 ? QHostAddress(deger).toString() : adres.toString();
}

} // namespace

// Hands each accepted descriptor over as it is: the connections use their own sockets.
class TKomutDinleyici final : public QTcpServer {
public:
    using QTcpServer::QTcpServer;
    std::function<void(qintptr)> OnYeni;

protected:
    // With no handler set, the descriptor is closed at once rather than left open.
    void incomingConnection(qintptr fd) override
    {
        if (OnYeni)
            OnYeni(fd);
        else
            ::close(int(fd));
    }
};

TKomutSunucu::TKomutSunucu(QObject* ust) : QObject(ust), FSunucu(new TKomutDinleyici(this))
{
    FSunucu->OnYeni = [this](qintptr fd) { Kabul(fd); };
}

TKomutSunucu::~TKomutSunucu()
{
    FYikiliyor = true;
    // The list is emptied before any delete, so a Bitir reached for one of these finds no entry
    // and returns.
    const std::vector<TKomutBaglanti*> kalan = std::move(FBaglantilar);
    FBaglantilar.clear();
    for (TKomutBaglanti* b : kalan)
        delete b;
}

void TKomutSunucu::Dinle(quint16 port, const QHostAddress& adres)
{
    // OnAfterBind runs only after a successful bind.
    if (!FSunucu->listen(adres, port))
        throw THata(
            QStringLiteral("The command server cannot listen on port %1: %2").arg(port).arg(FSunucu->errorString()));
    if (OnAfterBind)
        OnAfterBind();
}

quint16 TKomutSunucu::Port() const
{
    return FSunucu->serverPort();
}

bool TKomutSunucu::Dinliyor() const
{
    return FSunucu->isListening();
}

QStringList TKomutSunucu::Istemciler() const
{
    QStringList liste;
    for (const TKomutBaglanti* b : FBaglantilar)
        liste.append(b->Adres());
    return liste;
}

void TKomutSunucu::Gunluk(const QString& satir)
{
    // The owner's log writes the line; the server writes it itself only when it has no owner's log, so each
    // line reaches the file once.
    if (OnGunluk) {
        OnGunluk(satir);
        return;
    }
    try {
        TProYardimci::GunlukYaz(satir);
    } catch (const std::exception& e) {
        // The engine stays on air without its log.
        qWarning().noquote() << satir << "(log failed:" << e.what() << ")";
    }
}

void TKomutSunucu::Kabul(qintptr fd)
{
    // The socket is made before any check so that the peer address can be read; rejecting deletes
    // it.
    auto* soket = new TKomutSoket(fd, this);
    const QString adres = NoktaliAdres(soket->PeerAdres());
    const auto reddet = [&](const QString& neden) {
        delete soket; // closes
        Gunluk(QStringLiteral("Client rejected! %1 (%2)").arg(neden, adres));
        Gunluk(QStringLiteral("Client Disconnected: ") + adres);
    };
    // Loopback peers skip the remote settings but not the connection limit.
    if (adres != kYerelAdres) {
        Gunluk(QStringLiteral("Client Connecting: ") + adres);
        if (!Ayar.NetAktif) {
            reddet(QStringLiteral("Remote connections are not allowed."));
            return;
        }
        // With the restriction on, the address must equal an entry by AsciiEsit; an empty list
        // refuses every remote peer.
        if (Ayar.NetAdresKisitla && std::none_of(Ayar.NetAdresListe.cbegin(), Ayar.NetAdresListe.cend(),
                                                 [&](const QString& izinli) { return AsciiEsit(izinli, adres); })) {
            reddet(QStringLiteral("Only addresses specified in settings are allowed."));
            return;
        }
    }
    // With BaglantiSinir 32 and 32 open, the 33rd peer is refused.
    if (int(FBaglantilar.size()) >= BaglantiSinir) {
        reddet(QStringLiteral("%1 connections are open, the most the engine takes.").arg(FBaglantilar.size()));
        return;
    }
    auto* baglanti = new TKomutBaglanti(*this, soket);
    FBaglantilar.push_back(baglanti);
    Gunluk(QStringLiteral("Client Connected: ") + adres);
    if (OnIstemcilerDegisti)
        OnIstemcilerDegisti();
}

qint64 TKomutSunucu::Tutulan() const
{
    qint64 toplam = 0;
    for (const TKomutBaglanti* b : FBaglantilar)
        toplam += b->Tutulan();
    return toplam;
}

void TKomutSunucu::Beklet(bool bekle)
{
    // Counted: true, true, false leaves FBekleme at 1 and still holding. A surplus false stays at
    // 0 rather than going negative.
    FBekleme = bekle ? FBekleme + 1 : std::max(0, FBekleme - 1);
    FBekliyor = FBekleme > 0;
    // From the event loop: the caller may be inside a line's handling.
    if (!FBekliyor)
        QMetaObject::invokeMethod(
            this, [this] { SiradakileriIsle(); }, Qt::QueuedConnection);
}

void TKomutSunucu::Baglanti_OnOkunabilir(TKomutBaglanti* baglanti)
{
    // The flag records waiting input; this pass, or one already running, takes it.
    baglanti->OkunacakVar = true;
    SiradakileriIsle();
}

void TKomutSunucu::SiradakileriIsle()
{
    if (FIsleniyor || FBekliyor)
        return; // the pass in progress takes it, so lines are handled one at a time
    FIsleniyor = true;
    FDilim.start();
    while (!FBekliyor) {
        TKomutBaglanti* b = nullptr;
        const size_t n = FBaglantilar.size();
        // Scans from FSiradaki and wraps around; the next scan starts just past the chosen one.
        // For example, with n 3, FSiradaki 2 and only index 0 flagged, k 1 picks index 0 and
        // FSiradaki becomes 1.
        for (size_t k = 0; k < n && !b; ++k) {
            TKomutBaglanti* aday = FBaglantilar[(FSiradaki + k) % n];
            if (aday->OkunacakVar) {
                b = aday;
                FSiradaki = (FSiradaki + k + 1) % n;
            }
        }
        if (!b)
            break;
        b->OkunacakVar = false;
        SatirlariIsle(b);
        // When the slice is used up, the rest of the pass is posted once through a zero timer;
        // FDevamSirada stops a second timer from being queued. Flags that are still set keep their
        // connections waiting.
        if (DilimDoldu()) {
            if (!FDevamSirada) {
                FDevamSirada = true;
                QTimer::singleShot(0, this, [this] {
                    FDevamSirada = false;
                    SiradakileriIsle();
                });
            }
            break;
        }
    }
    // Outside a pass the timer is invalid, so DilimDoldu is false.
    FDilim.invalidate();
    FIsleniyor = false;
}

void TKomutSunucu::Baglanti_OnKesildi(TKomutBaglanti* baglanti)
{
    // The connection broke: nothing can be sent any more, so the lines still waiting go unanswered.
    if (baglanti->Acik())
        Bitir(baglanti);
}

void TKomutSunucu::SatirlariIsle(TKomutBaglanti* baglanti)
{
    if (!baglanti->Acik())
        return;
    if (FBekliyor) {
        baglanti->OkunacakVar = true; // taken when the wait is over; meanwhile the kernel holds what comes
        return;
    }
    bool kaldi = !baglanti->Oku(); // lines left for the next turn, or bytes still in the kernel
    // Checked right after reading, since the read may have raised what the connections hold; this
    // can close this very connection.
    ButceDenetle();
    QByteArray satir;
    // Stops on a close, on a hold set by a handler, or while Sonlaniyor returns true.
    while (baglanti->Acik() && !FBekliyor && !(Sonlaniyor && Sonlaniyor())) {
        if (DilimDoldu()) {
            kaldi = true;
            break;
        }
        if (!baglanti->SatirAl(satir))
            break;
        // Empty lines never reach OnSatir.
        if (satir.isEmpty())
            continue;
        // A handler's exception is logged and ends only this connection.
        try {
            if (OnSatir)
                OnSatir(baglanti, satir);
        } catch (const THata& e) {
            Gunluk(e.Mesaj());
            Bitir(baglanti);
        } catch (const std::exception& e) {
            Gunluk(QString::fromLocal8Bit(e.what()));
            Bitir(baglanti);
        } catch (...) {
            Gunluk(QStringLiteral("%1: unknown error while handling a command").arg(baglanti->Tanim()));
            Bitir(baglanti);
        }
    }
    if (baglanti->Acik() && (FBekliyor || kaldi)) {
        baglanti->OkunacakVar = true; // its next lines run after the wait or in its next turn, in order
        return;
    }
    // The line limits are tested only when nothing is left for a later turn.
    if (baglanti->Acik() && baglanti->SinirAsildi(SatirSinirBayt, IcerikSatirSinirBayt)) {
        Gunluk(QStringLiteral("%1: a command line longer than %2 bytes; closing the connection")
                   .arg(baglanti->Tanim())
                   .arg(SatirSinirBayt));
        Bitir(baglanti);
        return;
    }
    // The peer has said everything (a half-close): its last lines have run, their replies go out, then the
    // connection closes. An unfinished last line is not a command.
    if (baglanti->Acik() && baglanti->OkumaBitti() && !baglanti->Kapaniyor()) {
        // Nothing left to send means an immediate close; otherwise BosalincaKapat gets
        // kKapanisSuresiMs and Bitir.
        if (baglanti->Yazilacak() == 0)
            Bitir(baglanti);
        else
            baglanti->BosalincaKapat(kKapanisSuresiMs, [this, baglanti] { Bitir(baglanti); });
    }
}

void TKomutSunucu::ButceDenetle()
{
    qint64 toplam = Tutulan();
    // Closes the biggest holder repeatedly, subtracting the count it had before Bitir. For
    // example, with a 128 MiB budget, a 150 MiB total and a 40 MiB largest holder, one close
    // leaves 110 MiB.
    while (toplam > ToplamButceBayt && !FBaglantilar.empty()) {
        TKomutBaglanti* en = *std::max_element(
            FBaglantilar.begin(), FBaglantilar.end(),
            [](const TKomutBaglanti* a, const TKomutBaglanti* b) { return a->Tutulan() < b->Tutulan(); });
        const qint64 tutulan = en->Tutulan();
        Gunluk(QStringLiteral("%1: the connections hold %2 bytes together, more than %3; closing this one, which "
                              "holds %4")
                   .arg(en->Tanim())
                   .arg(toplam)
                   .arg(ToplamButceBayt)
                   .arg(tutulan));
        Bitir(en);
        toplam -= tutulan;
    }
}

void TKomutSunucu::Bitir(TKomutBaglanti* baglanti)
{
    // A connection not in the list is ignored, so a second Bitir for the same one does nothing.
    const auto sira = std::find(FBaglantilar.begin(), FBaglantilar.end(), baglanti);
    if (sira == FBaglantilar.end())
        return;
    FBaglantilar.erase(sira);
    baglanti->Kapat();
    // During destruction the destructor deletes the connections itself, so there is no log line,
    // deleteLater or notice.
    if (FYikiliyor)
        return;
    Gunluk(QStringLiteral("Client Disconnected: ") + baglanti->Adres());
    // Freed from the event loop: the caller may still be inside one of its handlers.
    baglanti->deleteLater();
    if (OnIstemcilerDegisti)
        OnIstemcilerDegisti();
}

void TKomutSunucu::IstemciyeGonder(TKomutBaglanti* baglanti, const QString& komut, const QString& param,
                                   const QString& veri)
{
    if (!baglanti || !baglanti->Acik())
        return;
    // The budget is checked only after a successful write; a failed one has already closed the
    // connection.
    if (Gonder(baglanti, TCerceveYazici::Yaz(komut, param, veri), QStringLiteral("reply")))
        ButceDenetle();
}

bool TKomutSunucu::Gonder(TKomutBaglanti* baglanti, const QByteArray& cerceve, const QString& neden)
{
    // Yaz gets YazmaSinirBayt; when it returns false, the connection is logged with the reason and
    // closed.
    if (baglanti->Yaz(cerceve, YazmaSinirBayt))
        return true;
    Gunluk(QStringLiteral("%1: the %2 could not be written or the peer is not reading; closing the connection")
               .arg(baglanti->Tanim(), neden));
    Bitir(baglanti);
    return false;
}

void TKomutSunucu::IstemcilereGonder(const QString& komut, const QString& param, const QString& veri)
{
    // The frame is encoded once, and the same bytes go to every connection.
    const QByteArray cerceve = TCerceveYazici::Yaz(komut, param, veri);
    const std::vector<TKomutBaglanti*> liste = FBaglantilar; // a failed write takes its connection out
    for (TKomutBaglanti* b : liste)
        if (b->Acik())
            Gonder(b, cerceve, QStringLiteral("frame"));
    // One budget check follows all the writes.
    ButceDenetle();
}
