#include "MosYonetim.h"

#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/core/Sayac.h>
#include <shared/log/GunlukMetin.h>
#include <shared/log/ProYardimci.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>
#include <shared/thread/Devir.h>

#include <QDateTime>
#include <QHostInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <future>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QString kSatir = QStringLiteral("\r\n");

QString HataMetni(const std::exception& e)
{
    const auto* h = dynamic_cast<const THata*>(&e);
    return h ? h->Mesaj() : QString::fromLocal8Bit(e.what());
}

} // namespace

TMosYonetim::TMosYonetim(const ISayac* sayac, QObject* ust) : QObject(ust), FSayac(sayac ? *sayac : SistemSayac())
{
    Yaz(QStringLiteral("MOS: Create"));
    PortL = quint16(Ayar.Mos_PortLower);
    PortU = quint16(Ayar.Mos_PortUpper);
    FSahip = Devir().YeniSahip();
    FMesajSahip = Devir().YeniSahip();
    FIs = new QObject;
    FIs->moveToThread(&FIplik);
    FIplik.setObjectName(QStringLiteral("mos"));
    FIplik.start();
    IsteBekle([this] { IscideBaslat(); });
    Yaz(QStringLiteral("MOS: Create completed"));
}

TMosYonetim::~TMosYonetim()
{
    OnMosMesaj = nullptr;
    OnDurumDegisti = nullptr;
    OnDurum = nullptr;
    SunucuAktifAyarla(false);
    IsteBekle([this] {
        for (const int sorgu : std::as_const(FSorgular))
            QHostInfo::abortHostLookup(sorgu);
        FSorgular.clear();
        // Freed with its servers, sockets and timers as the thread ends, on that thread: not inside its own event.
        FIs->deleteLater();
    });
    FIplik.quit();
    FIplik.wait();
    FIs = nullptr;
    // Messages still waiting for the main thread are dropped unanswered; their connections are closed already.
    Devir().Iptal(FSahip);
}

// Nothing thrown crosses the worker's event loop.
void TMosYonetim::Korumali(const std::function<void()>& is)
{
    KorumaliCalistir(QStringLiteral("MOS Exception: "), is);
}

void TMosYonetim::IscideBaslat()
{
    FSunucuL = new QTcpServer(FIs);
    FSunucuU = new QTcpServer(FIs);
    connect(FSunucuL, &QTcpServer::newConnection, FIs,
            [this] { Korumali([&] { YeniBaglanti(FSunucuL, TMosSunucuKatman::skLower); }); });
    connect(FSunucuU, &QTcpServer::newConnection, FIs,
            [this] { Korumali([&] { YeniBaglanti(FSunucuU, TMosSunucuKatman::skUpper); }); });
    for (QTcpServer* sunucu : {FSunucuL, FSunucuU})
        connect(sunucu, &QTcpServer::acceptError, FIs,
                [this, sunucu](QAbstractSocket::SocketError hata) { Korumali([&] { KabulHatasi(sunucu, hata); }); });
    FDinle = new QTimer(FIs);
    FDinle->setInterval(kDinlemeAralikMs);
    connect(FDinle, &QTimer::timeout, FIs, [this] {
        Korumali([&] {
            for (TMosOturum* o : std::as_const(FOturumlar)) {
                if (o->Onayli) {
                    HeartbeatDenetle(o);
                    break;
                }
            }
        });
    });
    FYedekSaat = new QTimer(FIs);
    FYedekSaat->setSingleShot(true);
    FYedekSaat->setInterval(1000);
    connect(FYedekSaat, &QTimer::timeout, FIs, [this] {
        Korumali([&] {
            YedekAl();
            if (FYedek.size() < size_t(kYedekTanitici)) {
                FYedekSaat->start(); // still short of descriptors: no accepting yet
                return;
            }
            FYedekIcinDuraklatildi = false;
            KabulDenetle();
        });
    });
}

void TMosYonetim::Iste(std::function<void()> is)
{
    if (Iscide()) {
        is();
        return;
    }
    if (FIs)
        QMetaObject::invokeMethod(
            FIs, [this, is = std::move(is)] { Korumali(is); }, Qt::QueuedConnection);
}

// The worker never waits for the main thread, so the main thread may wait for it.
void TMosYonetim::IsteBekle(std::function<void()> is)
{
    if (Iscide() || !FIs) {
        if (FIs)
            is();
        return;
    }
    std::promise<void> bitti;
    std::future<void> sonuc = bitti.get_future();
    QMetaObject::invokeMethod(
        FIs,
        [&] {
            Korumali(is);
            bitti.set_value();
        },
        Qt::QueuedConnection);
    sonuc.wait();
}

void TMosYonetim::AnayaBirak(std::function<void()> is)
{
    if (Devir().AnaIplikte())
        is();
    else
        Devir().Birak(FSahip, std::move(is));
}

void TMosYonetim::Yaz(const QString& satir)
{
    AnayaBirak([this, satir] {
        if (Gunluk) {
            Gunluk(satir);
            return;
        }
        TProYardimci::GunlukYazDene(satir);
    });
}

void TMosYonetim::Yenile()
{
    TAyarlar a;
    a.MosID = VeriMosID;
    a.NcsID = VeriNcsID;
    if (!Kirp(Ayar.Mos_NcsAdres).isEmpty())
        a.Izinli.append(Kirp(Ayar.Mos_NcsAdres));
    for (const TAyar::TMosAdres& m : Ayar.Mos_Liste) {
        if (!Kirp(m.Adres).isEmpty())
            a.Izinli.append(Kirp(m.Adres));
    }
    a.Kopya = Ayar.Mos_Logging;
    a.BastaYukle = Ayar.Mos_AkislariBastaYukle;
    // Waited for: a peer that connects once this returns is judged by these settings, not by the old ones.
    IsteBekle([this, a] { FAyarlar = a; });
}

bool TMosYonetim::SunucuAktifAyarla(bool aktif)
{
    if (aktif)
        Yenile();
    bool sonuc = false;
    IsteBekle([&] { sonuc = Dinle(aktif); });
    if (!aktif) {
        // The messages of the ended connections still queued for the main thread are dropped. What the worker was
        // told of those that ran comes before the step below, so the counts left belong to the dropped ones.
        Devir().Iptal(FMesajSahip.exchange(Devir().YeniSahip()));
        IsteBekle([this] {
            for (const std::unique_ptr<TMosOturum>& o : FBiten) {
                o->Devirde = 0;
                o->DevirBayt = 0;
            }
            if (FKesmeDerinlik == 0)
                BitenleriBirak();
        });
    }
    return sonuc;
}

bool TMosYonetim::Dinle(bool aktif)
{
    if (!aktif) {
        FDinle->stop();
        FYedekSaat->stop();
        FSunucuL->close();
        FSunucuU->close();
        FAktif = false;
        FDinlenenL = 0;
        FDinlenenU = 0;
        FDuraklatildi = false;
        FYedekIcinDuraklatildi = false;
        const QList<TMosOturum*> kalan = FOturumlar;
        for (TMosOturum* o : kalan)
            Birak(o);
        YedekBirak();
        return true;
    }
    FSinir = OturumSiniri;
    if (FSinir <= 0) {
        rlimit sinir{};
        const rlim_t tanitici = getrlimit(RLIMIT_NOFILE, &sinir) == 0 ? sinir.rlim_cur : 1024;
        FSinir = int(std::clamp<rlim_t>(tanitici / 4, 4, kEnFazlaOturum));
    }
    const struct {
        QTcpServer* sunucu;
        quint16 port;
    } sira[] = {{FSunucuL, PortL}, {FSunucuU, PortU}};
    for (const auto& s : sira) {
        if (s.sunucu->isListening())
            continue;
        if (!s.sunucu->listen(QHostAddress::Any, s.port)) {
            TProYardimci::HataYaz(
                QStringLiteral("MOS: Port %1 cannot be opened: %2").arg(s.port).arg(s.sunucu->errorString()));
            FSunucuL->close();
            FSunucuU->close();
            FDinle->stop();
            FAktif = false;
            FDinlenenL = 0;
            FDinlenenU = 0;
            DurumDegisti();
            return false;
        }
    }
    FDinlenenL = FSunucuL->serverPort();
    FDinlenenU = FSunucuU->serverPort();
    FAktif = true;
    YedekAl();
    KabulDenetle();
    FDinle->start();
    // Names in the address settings are looked up now, so the first newsroom connection need not wait.
    AdresKarar(QHostAddress(), false);
    DurumDegisti();
    return true;
}

TMosYonetim::TAdresKarar TMosYonetim::AdresKarar(const QHostAddress& adres, bool cozumBitti)
{
    const QStringList& izinli = FAyarlar.Izinli;
    if (izinli.isEmpty())
        return TAdresKarar::Kabul;
    const auto ayni = [&](const QHostAddress& a) {
        return a.isEqual(adres, QHostAddress::ConvertV4MappedToIPv4 | QHostAddress::ConvertLocalHost);
    };
    QStringList adlar;
    for (const QString& i : izinli) {
        const QHostAddress sayisal(i);
        if (sayisal.isNull())
            adlar.append(i);
        else if (!adres.isNull() && ayni(sayisal))
            return TAdresKarar::Kabul;
    }
    if (adlar.isEmpty())
        return TAdresKarar::Red;
    adlar.removeDuplicates();
    if (adlar != FAdlar) {
        // Other names than those asked last: what they gave no longer holds.
        FCozulen.clear();
        FCozulemeyen.clear();
        cozumBitti = false;
    }
    if (!adres.isNull() && std::any_of(FCozulen.begin(), FCozulen.end(), ayni))
        return TAdresKarar::Kabul;
    if (cozumBitti && FBekleyenSorgu == 0)
        return TAdresKarar::Red;
    // A peer not among the addresses known so far: the names are asked again, and the peer waits for the answer.
    if (FBekleyenSorgu == 0 || adlar != FAdlar)
        AdlariCoz(adlar);
    return TAdresKarar::Bekle;
}

void TMosYonetim::AdlariCoz(const QStringList& adlar)
{
    for (const int sorgu : std::as_const(FSorgular))
        QHostInfo::abortHostLookup(sorgu);
    FSorgular.clear();
    FAdlar = adlar;
    FYeniCozulen.clear();
    FCozulemeyen.clear();
    // A name in the lookup cache is answered at once, inside lookupHost: answers are counted, not matched by id.
    const int tur = ++FCozumTur;
    FBekleyenSorgu = int(adlar.size());
    for (const QString& ad : adlar) {
        FSorgular.append(QHostInfo::lookupHost(ad, FIs, [this, ad, tur](const QHostInfo& bilgi) {
            KorumaliCalistir(QStringLiteral("MOS Exception: "), [&] {
                if (tur != FCozumTur)
                    return;
                if (bilgi.error() != QHostInfo::NoError || bilgi.addresses().isEmpty()) {
                    Yaz(QStringLiteral("MOS: the newsroom address %1 cannot be resolved: %2")
                            .arg(GunlukMetin(ad), GunlukMetin(bilgi.errorString())));
                    FCozulemeyen.append(ad);
                }
                FYeniCozulen.append(bilgi.addresses());
                if (--FBekleyenSorgu == 0)
                    CozumBitti();
            });
        }));
    }
}

void TMosYonetim::CozumBitti()
{
    FCozulen = FYeniCozulen;
    FSorgular.clear();
    const QList<TMosOturum*> bekleyen = FOturumlar;
    for (TMosOturum* o : bekleyen) {
        if (!FOturumlar.contains(o) || o->Onayli)
            continue;
        switch (AdresKarar(o->Adres, true)) {
        case TAdresKarar::Kabul:
            Onayla(o);
            break;
        case TAdresKarar::Red:
            Reddet(o);
            break;
        case TAdresKarar::Bekle:
            break; // the settings changed meanwhile: asked again
        }
    }
}

void TMosYonetim::YeniBaglanti(QTcpServer* sunucu, TMosSunucuKatman katman)
{
    while (QTcpSocket* soket = sunucu->nextPendingConnection()) {
        const QHostAddress adres = soket->peerAddress();
        bool v4 = false;
        const quint32 ip4 = adres.toIPv4Address(&v4);
        auto* o = new TMosOturum;
        o->Soket = soket;
        o->Katman = katman;
        o->Adres = adres;
        o->Ip = v4 ? QHostAddress(ip4).toString() : adres.toString();
        o->Tanim = QStringLiteral("%1:%2 -> %3").arg(o->Ip).arg(soket->peerPort()).arg(sunucu->serverPort());
        o->Etkinlik = ++FEtkinlik;
        // Nothing is taken from a peer whose address is not decided yet, beyond what the socket buffers.
        soket->setReadBufferSize(64 * 1024);
        FOturumlar.append(o);
        ++FOturumSayisi;
        connect(soket, &QTcpSocket::readyRead, FIs, [this, o] { Korumali([&] { Oku(o); }); });
        connect(soket, &QTcpSocket::disconnected, FIs, [this, o] { Korumali([&] { Birak(o); }); });
        YerAc(o);
        if (!FOturumlar.contains(o))
            continue;
        switch (AdresKarar(adres, false)) {
        case TAdresKarar::Kabul:
            Onayla(o);
            break;
        case TAdresKarar::Red:
            Reddet(o);
            break;
        case TAdresKarar::Bekle:
            break;
        }
    }
    KabulDenetle();
}

void TMosYonetim::Onayla(TMosOturum* o)
{
    o->Onayli = true;
    QTcpSocket* soket = o->Soket;
    if (!soket)
        return;
    Yaz(QStringLiteral("MOS[%1]: connected").arg(o->Tanim));
    soket->setReadBufferSize(0);
    soket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    DurumDegisti();
    // The first pass of the read loop: a due heartbeat goes out at once.
    HeartbeatDenetle(o);
    IlkRoReqAll(o);
    if (FOturumlar.contains(o) && o->Soket && o->Soket->bytesAvailable() > 0)
        Oku(o);
}

void TMosYonetim::Reddet(TMosOturum* o)
{
    Yaz(QStringLiteral("MOS[%1]: not a configured newsroom address, refused").arg(o->Tanim));
    // A name of the settings that gave no address is the likely cause: the operator is told which.
    const QString metin =
        FCozulemeyen.isEmpty()
            ? QStringLiteral("MOS: connection from %1 refused: not a newsroom address of the settings").arg(o->Ip)
            : QStringLiteral("MOS: connection from %1 refused: the newsroom address %2 of the settings does not "
                             "resolve")
                  .arg(o->Ip, GunlukMetin(FCozulemeyen.join(QStringLiteral(", ")), 200));
    // Shown once per text, so a peer that keeps calling does not hide everything else there.
    if (!FReddedilenler.contains(metin) && FReddedilenler.size() < 1024) {
        FReddedilenler.append(metin);
        AnayaBirak([this, metin] {
            if (OnDurum)
                OnDurum(metin);
        });
    }
    Birak(o);
}

// The connection silent longest: of those that have not named the device if there is one, else of all. One message
// naming the device is easily had, so it keeps no place for good: a full table of such peers still lets a newsroom
// in, and only one that keeps talking keeps its place.
TMosOturum* TMosYonetim::EnUzunSusan(const TMosOturum* haric) const
{
    TMosOturum* kurban = nullptr;
    for (TMosOturum* o : std::as_const(FOturumlar)) {
        if (o != haric &&
            (!kurban || std::pair(o->Tanidik, o->Etkinlik) < std::pair(kurban->Tanidik, kurban->Etkinlik)))
            kurban = o;
    }
    return kurban;
}

// Keeps the connections within the limit: the one silent longest makes room.
void TMosYonetim::YerAc(TMosOturum* yeni)
{
    while (FOturumlar.size() > FSinir) {
        TMosOturum* kurban = EnUzunSusan(yeni);
        if (!kurban)
            kurban = yeni;
        if (FSinirKapatilan++ == 0)
            Yaz(QStringLiteral("MOS[%1]: %2 connections, the limit: the peer silent longest is closed (further ones "
                               "are not logged while the limit holds)")
                    .arg(kurban->Tanim)
                    .arg(FSinir));
        Birak(kurban);
        if (kurban == yeni)
            break;
    }
}

// Stops accepting while the process is short of descriptors; accepts again once the reserve is back.
void TMosYonetim::KabulDenetle()
{
    const bool dur = FYedekIcinDuraklatildi;
    if (dur == FDuraklatildi)
        return;
    FDuraklatildi = dur;
    for (QTcpServer* sunucu : {FSunucuL, FSunucuU}) {
        if (!sunucu->isListening())
            continue;
        if (dur)
            sunucu->pauseAccepting();
        else
            sunucu->resumeAccepting();
    }
    if (dur)
        Yaz(QStringLiteral("MOS: the studio is short of file descriptors: no new connection is accepted for a while"));
    else
        FSinirKapatilan = 0;
}

// The process has run out of descriptors: the reserve goes back to the rest of the studio (the close must still be
// able to save), the connection silent longest is closed, and accepting waits until the reserve can be taken again.
void TMosYonetim::KabulHatasi(QTcpServer* sunucu, QAbstractSocket::SocketError hata)
{
    // After one failure for lack of descriptors the server reports the same again at the end of every later batch
    // of accepts; only a failure while no descriptor can be had is one.
    bool gercek = hata == QAbstractSocket::SocketResourceError;
    if (gercek) {
        const int deneme = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        gercek = deneme < 0;
        if (deneme >= 0)
            ::close(deneme);
    }
    if (!gercek) {
        // Told once: the same report follows every later batch.
        if (hata != QAbstractSocket::SocketResourceError && hata != FSonKabulHatasi)
            Yaz(QStringLiteral("MOS: Port %1 cannot accept: %2").arg(sunucu->serverPort()).arg(sunucu->errorString()));
        FSonKabulHatasi = hata;
        if (!FDuraklatildi)
            sunucu->resumeAccepting();
        return;
    }
    Yaz(QStringLiteral("MOS: Port %1 cannot accept: %2").arg(sunucu->serverPort()).arg(sunucu->errorString()));
    YedekBirak();
    if (TMosOturum* kurban = EnUzunSusan(nullptr)) {
        Birak(kurban);
    }
    FYedekIcinDuraklatildi = true;
    FDuraklatildi = false; // the failing server paused itself; both are paused here
    KabulDenetle();
    FYedekSaat->start();
}

void TMosYonetim::YedekAl()
{
    while (FYedek.size() < size_t(kYedekTanitici)) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        FYedek.push_back(fd);
    }
}

void TMosYonetim::YedekBirak()
{
    for (const int fd : FYedek)
        ::close(fd);
    FYedek.clear();
}

void TMosYonetim::Birak(TMosOturum* o)
{
    const qsizetype i = FOturumlar.indexOf(o);
    if (i < 0)
        return;
    FOturumlar.removeAt(i);
    --FOturumSayisi;
    // Closed only once it is out of the count, so a peer that sees the end finds the device counted without it.
    if (o->Soket) {
        o->Soket->disconnect(FIs);
        o->Soket->abort();
        o->Soket->deleteLater();
    }
    // A handler up the stack, or a message with the main thread, may still hold the record.
    FBiten.emplace_back(o);
    QTimer::singleShot(0, FIs, [this] { Korumali([&] { BitenleriBirak(); }); });
    if (o->Onayli)
        DurumDegisti();
    if (FOturumlar.size() < FSinir)
        FSinirKapatilan = 0; // the next time the limit is met is logged again
    if (FDuraklatildi)
        KabulDenetle();
}

void TMosYonetim::BitenleriBirak()
{
    if (FKesmeDerinlik == 0)
        std::erase_if(FBiten, [](const std::unique_ptr<TMosOturum>& o) { return o->Devirde == 0; });
}

void TMosYonetim::Kapat(TMosOturum* o, const QString& neden)
{
    Yaz(QStringLiteral("MOS[%1]: %2, disconnected").arg(o->Tanim, neden));
    Birak(o);
}

void TMosYonetim::DurumDegisti()
{
    AnayaBirak([this] {
        if (OnDurumDegisti)
            OnDurumDegisti(this);
    });
}

void TMosYonetim::HeartbeatDenetle(TMosOturum* o)
{
    const quint32 simdi = FSayac.Ms();
    if (quint32(simdi - FSonHeartbeatZaman) <= kHeartbeatAralikMs)
        return;
    FSonHeartbeatZaman = simdi;
    MosMesaj_HeartBeat(o);
}

void TMosYonetim::Oku(TMosOturum* o)
{
    if (!FOturumlar.contains(o) || !o->Soket || !o->Onayli)
        return;
    ++FKesmeDerinlik;
    try {
        HeartbeatDenetle(o);
        if (FOturumlar.contains(o) && o->Soket) {
            const QByteArray bayt = o->Soket->readAll();
            if (!bayt.isEmpty()) {
                o->Etkinlik = ++FEtkinlik;
                o->Havuz += o->Cozucu.decode(bayt);
                // A handler that lets events in comes back here: the loop further up takes the new text.
                if (!o->Kesiyor)
                    Kes(o);
            }
        }
    } catch (const std::exception& e) {
        o->Kesiyor = false;
        TProYardimci::HataYaz(QStringLiteral("MOS: Connection Exception: ") + GunlukMetin(HataMetni(e), 400));
        if (FOturumlar.contains(o))
            Kapat(o, QStringLiteral("exception"));
    }
    if (--FKesmeDerinlik == 0)
        BitenleriBirak();
}

// Cuts the pool into messages. Positions move forward only and the handled text is dropped once at the end, so the
// time is linear in the text whatever it holds (a pool of end marks alone, or of text without one).
void TMosYonetim::Kes(TMosOturum* o)
{
    static const QString kSon = QStringLiteral("</mos>");
    static const QString kBas = QStringLiteral("<mos>");
    o->Kesiyor = true;
    for (;;) {
        const qsizetype e = o->Havuz.indexOf(kSon, std::max(o->SonAra, o->HavuzBas));
        if (e < 0) {
            o->SonAra = std::max(o->HavuzBas, o->Havuz.size() - kSon.size() + 1);
            break;
        }
        if (o->BasKonum < o->HavuzBas) {
            o->BasKonum = o->Havuz.indexOf(kBas, std::max(o->BasAra, o->HavuzBas));
            if (o->BasKonum < 0)
                o->BasAra = std::max(o->HavuzBas, o->Havuz.size() - kBas.size() + 1);
        }
        const qsizetype s = o->BasKonum;
        const qsizetype son = e + kSon.size();
        QString metin;
        if (s == 0 && son * 2 > o->Havuz.size()) {
            // A message at the start of the pool and most of it (a large one, as it comes): the pool becomes the
            // message and keeps only what follows, so the large text is not copied.
            metin = std::move(o->Havuz);
            o->Havuz = metin.mid(son);
            metin.truncate(son);
            o->HavuzBas = 0;
            o->BasAra = 0;
            o->BasKonum = -1;
        } else {
            if (s >= o->HavuzBas && s < e)
                metin = o->Havuz.mid(s, son - s);
            o->HavuzBas = son;
        }
        o->SonAra = o->HavuzBas;
        if (metin.isEmpty())
            continue;
        TMosXml xml;
        xml.XmlYukle(metin);
        xml.SunucuKatman = o->Katman;
        const bool tanidikti = o->Tanidik;
        if (!o->Tanidik) {
            const QString& mos = FAyarlar.MosID;
            const QString& ncs = FAyarlar.NcsID;
            const auto bizim = [&](const QString& id) { return !id.isEmpty() && (id == mos || id == ncs); };
            o->Tanidik = (mos.isEmpty() && ncs.isEmpty()) ? !xml.VeriTur.isEmpty()
                                                          : bizim(xml.VeriMosID) || bizim(xml.VeriNcsID);
        }
        MesajIsle(o, std::move(xml));
        if (!tanidikti && o->Tanidik && FOturumlar.contains(o))
            IlkRoReqAll(o);
        if (!FOturumlar.contains(o))
            return;
    }
    o->Kesiyor = false;
    if (o->HavuzBas > 0) {
        const qsizetype d = o->HavuzBas;
        o->Havuz.remove(0, d);
        o->HavuzBas = 0;
        o->SonAra = std::max<qsizetype>(0, o->SonAra - d);
        o->BasAra = std::max<qsizetype>(0, o->BasAra - d);
        o->BasKonum = o->BasKonum >= d ? o->BasKonum - d : -1;
        // The room of a large message is not kept by a connection that has gone quiet.
        if (o->Havuz.isEmpty())
            o->Havuz = QString();
        else if (o->Havuz.capacity() > 4 * o->Havuz.size() + 65536)
            o->Havuz.squeeze();
    }
    if (qint64(o->Havuz.size()) * 2 > kHavuzSinirBayt)
        Kapat(o, QStringLiteral("more than %1 bytes without the end of a message").arg(kHavuzSinirBayt));
    else
        BellekDenetle(o);
}

// Keeps what all connections hold (text not yet cut, messages with the main thread, answers not yet read by the
// peer) within kToplamSinirBayt: the connection that holds most is closed, whatever it has named.
void TMosYonetim::BellekDenetle(TMosOturum* simdiki)
{
    const auto tutulan = [](const TMosOturum* o) {
        return qint64(o->Havuz.size()) * 2 + o->DevirBayt + (o->Soket ? o->Soket->bytesToWrite() : 0);
    };
    for (;;) {
        qint64 toplam = 0;
        TMosOturum* kurban = nullptr;
        for (TMosOturum* o : std::as_const(FOturumlar)) {
            toplam += tutulan(o);
            if (!kurban || tutulan(o) > tutulan(kurban))
                kurban = o;
        }
        FTutulanBayt = toplam;
        if (toplam <= kToplamSinirBayt)
            return;
        if (!kurban)
            kurban = simdiki;
        if (!FOturumlar.contains(kurban))
            return;
        Kapat(kurban, QStringLiteral("the newsroom connections hold more than %1 bytes in all").arg(kToplamSinirBayt));
    }
}

void TMosYonetim::MesajIsle(TMosOturum* o, TMosXml xml)
{
    const QString& tur = xml.VeriTur;
    const bool heartbeat = tur == QLatin1String("heartbeat");
    if (FAyarlar.Kopya && !heartbeat && tur != QLatin1String("roAck")) {
        try {
            TProYardimci::LogMos(o->Ip, tur, xml.Xml);
        } catch (const THata& e) {
            TProYardimci::HataYaz(QStringLiteral("MOS: log copy failed: ") + GunlukMetin(e.Mesaj(), 400));
        }
    }
    if (heartbeat) {
        // Each id is answered once on a connection, so two devices never ping-pong. Both sides count their ids from
        // 1, so a heartbeat with the id of one of ours may be the newsroom's own as well as the answer to ours: the
        // first is answered, the one after it is not.
        if (o->Yanitlanan.contains(xml.VeriMsgID))
            return;
        o->Yanitlanan.insert(xml.VeriMsgID);
        o->YanitlananSira.push_back(xml.VeriMsgID);
        if (o->YanitlananSira.size() > size_t(kYanitlananSinir)) {
            o->Yanitlanan.remove(o->YanitlananSira.front());
            o->YanitlananSira.pop_front();
        }
        const QString zaman = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        Gonder(o, xml.VeriMosID, xml.VeriNcsID, xml.VeriMsgID,
               {QStringLiteral("<heartbeat>"), QStringLiteral("  <time>") + zaman + QStringLiteral("</time>"),
                QStringLiteral("</heartbeat>")});
        return;
    }
    if (tur.isEmpty() || tur == QLatin1String("roAck") || tur == QLatin1String("mosAck")) {
        RoAckGonder(o, xml.VeriMosID, xml.VeriNcsID, xml.VeriMsgID, xml.VeriRoID);
        return;
    }
    // The main thread applies it when it comes to it; the connection is read and heartbeats go on meanwhile, and
    // what waits counts against the connections' memory bound.
    const qint64 bayt = qint64(xml.Xml.size()) * 2;
    ++o->Devirde;
    o->DevirBayt += bayt;
    const QString mosID = xml.VeriMosID, ncsID = xml.VeriNcsID, msgID = xml.VeriMsgID, roID = xml.VeriRoID;
    Devir().Birak(FMesajSahip.load(), [this, o, bayt, mosID, ncsID, msgID, roID, xml = std::move(xml)] {
        QString hata;
        try {
            if (OnMosMesaj)
                OnMosMesaj(o, this, xml);
        } catch (const std::exception& e) {
            hata = HataMetni(e);
            if (hata.isEmpty())
                hata = QStringLiteral("unknown");
        }
        Iste([=, this] { Uygulandi(o, mosID, ncsID, msgID, roID, bayt, hata); });
    });
    BellekDenetle(o);
}

void TMosYonetim::Uygulandi(TMosOturum* o, const QString& mosID, const QString& ncsID, const QString& msgID,
                            const QString& roID, qint64 bayt, const QString& hata)
{
    if (!hata.isEmpty())
        TProYardimci::HataYaz(QStringLiteral("MOS: Connection Exception: ") + GunlukMetin(hata, 400));
    // A handler that stopped the device itself finds its record released.
    const bool bagli = FOturumlar.contains(o);
    if (!bagli && std::none_of(FBiten.begin(), FBiten.end(), [o](const auto& b) { return b.get() == o; }))
        return;
    o->Devirde = std::max(0, o->Devirde - 1);
    o->DevirBayt = std::max<qint64>(0, o->DevirBayt - bayt);
    if (bagli) {
        if (hata.isEmpty())
            RoAckGonder(o, mosID, ncsID, msgID, roID);
        else
            Kapat(o, QStringLiteral("exception"));
    }
    if (FKesmeDerinlik == 0)
        BitenleriBirak();
}

void TMosYonetim::Gonder(TMosOturum* o, const QString& mosID, const QString& ncsID, const QString& msgID,
                         const QStringList& govde)
{
    if (!o || !o->Soket || !o->Onayli || !FOturumlar.contains(o))
        return;
    QString m = QStringLiteral("<mos>") + kSatir;
    m += QStringLiteral("<mosID>") + mosID + QStringLiteral("</mosID>") + kSatir;
    m += QStringLiteral("<ncsID>") + ncsID + QStringLiteral("</ncsID>") + kSatir;
    m += QStringLiteral("<messageID>") + msgID + QStringLiteral("</messageID>") + kSatir;
    for (const QString& satir : govde)
        m += satir + kSatir;
    m += QStringLiteral("</mos>") + kSatir;
    QByteArray bayt;
    bayt.resize(m.size() * 2);
    for (qsizetype i = 0; i < m.size(); ++i) {
        const char16_t c = m.at(i).unicode();
        bayt[2 * i] = char(c >> 8);
        bayt[2 * i + 1] = char(c & 0xFF);
    }
    o->Soket->write(bayt);
    if (o->Soket->bytesToWrite() > kYazmaSinirBayt)
        Kapat(o, QStringLiteral("more than %1 bytes not read by the peer").arg(kYazmaSinirBayt));
    else if (o->Soket->bytesToWrite() > 1024 * 1024)
        BellekDenetle(o);
}

void TMosYonetim::RoAckGonder(TMosOturum* o, const QString& mosID, const QString& ncsID, const QString& msgID,
                              const QString& roID)
{
    Gonder(o, mosID, ncsID, msgID,
           {QStringLiteral("<roAck>"), QStringLiteral("<roID>") + roID + QStringLiteral("</roID>"),
            QStringLiteral("<roStatus>OK</roStatus>"), QStringLiteral("</roAck>")});
}

// A peer learns the device's ids only once it has named them itself, so a stranger cannot pass for the newsroom by
// echoing them.
bool TMosYonetim::Soylenir(const TMosOturum* o) const
{
    return o->Tanidik || (FAyarlar.MosID.isEmpty() && FAyarlar.NcsID.isEmpty());
}

QString TMosYonetim::KendiMosID(const TMosOturum* o) const
{
    return o->Tanidik ? FAyarlar.MosID : QString();
}

QString TMosYonetim::KendiNcsID(const TMosOturum* o) const
{
    return o->Tanidik ? FAyarlar.NcsID : QString();
}

void TMosYonetim::MosMesaj_HeartBeat(TMosOturum* o)
{
    if (!o || !FOturumlar.contains(o))
        return;
    const QString zaman = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    Gonder(o, KendiMosID(o), KendiNcsID(o), MesajSiraGetir(),
           {QStringLiteral("<heartbeat>"), QStringLiteral("  <time>") + zaman + QStringLiteral("</time>"),
            QStringLiteral("</heartbeat>")});
}

void TMosYonetim::MosMesaj_RoReqAll(TMosOturum* o)
{
    if (!o || !FOturumlar.contains(o))
        return;
    Gonder(o, KendiMosID(o), KendiNcsID(o), MesajSiraGetir(), {QStringLiteral("<roReqAll/>")});
}

// A new upper connection asks every upper connection for its running orders, once it may be told the device's ids:
// a request without them would name no device.
void TMosYonetim::IlkRoReqAll(TMosOturum* o)
{
    if (o->Katman != TMosSunucuKatman::skUpper || !FAyarlar.BastaYukle || o->ReqAllGonderildi || !Soylenir(o) ||
        !FOturumlar.contains(o))
        return;
    o->ReqAllGonderildi = true;
    RoReqAllHepsine();
}

void TMosYonetim::RoReqAllHepsine()
{
    const QList<TMosOturum*> liste = FOturumlar;
    for (TMosOturum* o : liste) {
        if (o->Katman == TMosSunucuKatman::skUpper && o->Onayli && Soylenir(o))
            MosMesaj_RoReqAll(o);
    }
}

void TMosYonetim::MosMesaj_RoReqAll_TumOturumlar()
{
    Iste([this] { RoReqAllHepsine(); });
}

// The record of a connection that ended stays while a message of it is with the main thread, so baglam is never
// taken for another connection.
void TMosYonetim::MosMesaj_RoReq(TMosOturum* o, const TMosXml& xml, const QString& roID)
{
    Iste([this, o, mosID = xml.VeriMosID, ncsID = xml.VeriNcsID, roID] {
        if (!o || !FOturumlar.contains(o))
            return;
        Gonder(o, mosID, ncsID, MesajSiraGetir(),
               {QStringLiteral("<roReq><roID>") + roID + QStringLiteral("</roID></roReq>")});
    });
}

void TMosYonetim::MosMesaj_ReqMachInfo(TMosOturum* o, const TMosXml& xml)
{
    Iste([this, o, mosID = xml.VeriMosID, ncsID = xml.VeriNcsID] {
        if (!o || !FOturumlar.contains(o))
            return;
        Gonder(o, mosID, ncsID, MesajSiraGetir(), {QStringLiteral("<reqMachInfo/>")});
    });
}

QString TMosYonetim::MesajSiraGetir()
{
    return QString::number(++FMosMesajSira);
}
