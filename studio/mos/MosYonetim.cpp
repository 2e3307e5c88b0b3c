#include "MosYonetim.h"

#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/core/Sayac.h>
#include <shared/log/GunlukMetin.h>
#include <shared/log/ProYardimci.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>

#include <QDateTime>
#include <QHostInfo>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QString kSatir = QStringLiteral("\r\n");

} // namespace

TMosYonetim::TMosYonetim(const ISayac* sayac, QObject* ust) : QObject(ust), FSayac(sayac ? *sayac : SistemSayac())
{
    Yaz(QStringLiteral("MOS: Create"));
    PortL = quint16(Ayar.Mos_PortLower);
    PortU = quint16(Ayar.Mos_PortUpper);
    FSunucuL = new QTcpServer(this);
    FSunucuU = new QTcpServer(this);
    connect(FSunucuL, &QTcpServer::newConnection, this, [this] { YeniBaglanti(FSunucuL, TMosSunucuKatman::skLower); });
    connect(FSunucuU, &QTcpServer::newConnection, this, [this] { YeniBaglanti(FSunucuU, TMosSunucuKatman::skUpper); });
    for (QTcpServer* sunucu : {FSunucuL, FSunucuU})
        connect(sunucu, &QTcpServer::acceptError, this,
                [this, sunucu](QAbstractSocket::SocketError hata) { KabulHatasi(sunucu, hata); });
    FDinle.setInterval(kDinlemeAralikMs);
    connect(&FDinle, &QTimer::timeout, this, [this] {
        for (TMosOturum* o : std::as_const(FOturumlar)) {
            if (o->Onayli) {
                HeartbeatDenetle(o);
                break;
            }
        }
    });
    FYedekSaat.setSingleShot(true);
    FYedekSaat.setInterval(1000);
    connect(&FYedekSaat, &QTimer::timeout, this, [this] {
        YedekAl();
        if (FYedek.size() < size_t(kYedekTanitici)) {
            FYedekSaat.start(); // still short of descriptors: no accepting yet
            return;
        }
        FYedekIcinDuraklatildi = false;
        KabulDenetle();
    });
    Yaz(QStringLiteral("MOS: Create completed"));
}

TMosYonetim::~TMosYonetim()
{
    OnMosMesaj = nullptr;
    OnDurumDegisti = nullptr;
    OnDurum = nullptr;
    SunucuAktifAyarla(false);
    for (const int sorgu : std::as_const(FSorgular))
        QHostInfo::abortHostLookup(sorgu);
}

void TMosYonetim::Yaz(const QString& satir)
{
    if (Gunluk) {
        Gunluk(satir);
        return;
    }
    try {
        TProYardimci::GunlukYaz(satir);
    } catch (const THata& e) {
        TProYardimci::HataYaz(satir + QStringLiteral(" (log failed: ") + e.Mesaj() + QLatin1Char(')'));
    }
}

bool TMosYonetim::SunucuAktif() const
{
    return FSunucuL->isListening();
}

quint16 TMosYonetim::DinlenenPortL() const
{
    return FSunucuL->serverPort();
}
quint16 TMosYonetim::DinlenenPortU() const
{
    return FSunucuU->serverPort();
}

bool TMosYonetim::SunucuAktifAyarla(bool aktif)
{
    if (!aktif) {
        FDinle.stop();
        FYedekSaat.stop();
        FSunucuL->close();
        FSunucuU->close();
        FDuraklatildi = false;
        FYedekIcinDuraklatildi = false;
        const QList<TMosOturum*> kalan = FOturumlar;
        for (TMosOturum* o : kalan) {
            if (o->Soket)
                o->Soket->abort(); // its end frees the record
            Birak(o);
        }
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
            FDinle.stop();
            DurumDegisti();
            return false;
        }
    }
    YedekAl();
    KabulDenetle();
    FDinle.start();
    // Names in the address settings are looked up now, so the first newsroom connection need not wait.
    AdresKarar(QHostAddress(), false);
    DurumDegisti();
    return true;
}

TMosYonetim::TAdresKarar TMosYonetim::AdresKarar(const QHostAddress& adres, bool cozumBitti)
{
    QStringList izinli;
    if (!Kirp(Ayar.Mos_NcsAdres).isEmpty())
        izinli.append(Kirp(Ayar.Mos_NcsAdres));
    for (const TAyar::TMosAdres& a : Ayar.Mos_Liste) {
        if (!Kirp(a.Adres).isEmpty())
            izinli.append(Kirp(a.Adres));
    }
    if (izinli.isEmpty())
        return TAdresKarar::Kabul;
    const auto ayni = [&](const QHostAddress& a) {
        return a.isEqual(adres, QHostAddress::ConvertV4MappedToIPv4 | QHostAddress::ConvertLocalHost);
    };
    QStringList adlar;
    for (const QString& i : std::as_const(izinli)) {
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
    // A name in the lookup cache is answered at once, inside lookupHost: answers are counted, not matched by id.
    const int tur = ++FCozumTur;
    FBekleyenSorgu = int(adlar.size());
    for (const QString& ad : adlar) {
        FSorgular.append(QHostInfo::lookupHost(ad, this, [this, ad, tur](const QHostInfo& bilgi) {
            KorumaliCalistir(QStringLiteral("MOS Exception: "), [&] {
                if (tur != FCozumTur)
                    return;
                if (bilgi.error() != QHostInfo::NoError)
                    Yaz(QStringLiteral("MOS: the newsroom address %1 cannot be resolved: %2")
                            .arg(GunlukMetin(ad), GunlukMetin(bilgi.errorString())));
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
        connect(soket, &QTcpSocket::readyRead, this, [this, o] { Oku(o); });
        connect(soket, &QTcpSocket::disconnected, this, [this, o] { Birak(o); });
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
    if (o->Katman == TMosSunucuKatman::skUpper && Ayar.Mos_AkislariBastaYukle && FOturumlar.contains(o) &&
        !o->ReqAllGonderildi) {
        o->ReqAllGonderildi = true;
        MosMesaj_RoReqAll_TumOturumlar();
    }
    if (FOturumlar.contains(o) && o->Soket && o->Soket->bytesAvailable() > 0)
        Oku(o);
}

void TMosYonetim::Reddet(TMosOturum* o)
{
    Yaz(QStringLiteral("MOS[%1]: not a configured newsroom address, refused").arg(o->Tanim));
    const QString& ip = o->Ip;
    // Shown once per peer address, so a peer that keeps calling does not hide everything else there.
    if (!FReddedilenler.contains(ip) && FReddedilenler.size() < 1024) {
        FReddedilenler.append(ip);
        if (OnDurum)
            OnDurum(QStringLiteral("MOS: connection from %1 refused: not a newsroom address of the settings").arg(ip));
    }
    if (o->Soket)
        o->Soket->abort();
    Birak(o);
}

// Keeps the connections within the limit: the one known least as the newsroom and idle longest makes room. A
// connection that has spoken for this device or its newsroom system is never closed for another.
void TMosYonetim::YerAc(TMosOturum* yeni)
{
    while (FOturumlar.size() > FSinir) {
        TMosOturum* kurban = nullptr;
        for (TMosOturum* o : std::as_const(FOturumlar)) {
            if (!o->Tanidik && (!kurban || o->Etkinlik < kurban->Etkinlik))
                kurban = o;
        }
        if (!kurban)
            kurban = yeni;
        if (FSinirKapatilan++ == 0)
            Yaz(QStringLiteral("MOS[%1]: %2 connections, the limit: the longest idle peer not known as the newsroom "
                               "is closed (further ones are not logged while the limit holds)")
                    .arg(kurban->Tanim)
                    .arg(FSinir));
        if (kurban->Soket)
            kurban->Soket->abort();
        Birak(kurban);
        if (kurban == yeni)
            break;
    }
}

// Stops accepting while no connection could make room for a new one, so the listening socket is not served for
// nothing; accepts again once there is room.
void TMosYonetim::KabulDenetle()
{
    const bool dolu = FOturumlar.size() >= FSinir &&
                      std::all_of(FOturumlar.begin(), FOturumlar.end(), [](const TMosOturum* o) { return o->Tanidik; });
    const bool dur = dolu || FYedekIcinDuraklatildi;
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
        Yaz(dolu ? QStringLiteral("MOS: %1 newsroom connections, the limit: no new connection is accepted until one "
                                  "ends")
                       .arg(FSinir)
                 : QStringLiteral("MOS: the studio is short of file descriptors: no new connection is accepted for a "
                                  "while"));
    else
        FSinirKapatilan = 0;
}

// The process has run out of descriptors: the reserve goes back to the rest of the studio (the close must still be
// able to save), the longest idle stranger is closed, and accepting waits until the reserve can be taken again.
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
    TMosOturum* kurban = nullptr;
    for (TMosOturum* o : std::as_const(FOturumlar)) {
        if (!o->Tanidik && (!kurban || o->Etkinlik < kurban->Etkinlik))
            kurban = o;
    }
    if (kurban) {
        if (kurban->Soket)
            kurban->Soket->abort();
        Birak(kurban);
    }
    FYedekIcinDuraklatildi = true;
    FDuraklatildi = false; // the failing server paused itself; both are paused here
    KabulDenetle();
    FYedekSaat.start();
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
    if (o->Soket) {
        o->Soket->disconnect(this);
        o->Soket->deleteLater();
    }
    // A handler up the stack may still hold the record.
    FBiten.emplace_back(o);
    QTimer::singleShot(0, this, [this] { BitenleriBirak(); });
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
        FBiten.clear();
}

void TMosYonetim::Kapat(TMosOturum* o, const QString& neden)
{
    Yaz(QStringLiteral("MOS[%1]: %2, disconnected").arg(o->Tanim, neden));
    if (o->Soket)
        o->Soket->abort();
    Birak(o);
}

void TMosYonetim::DurumDegisti()
{
    if (OnDurumDegisti)
        OnDurumDegisti(this);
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
        const QString neden =
            dynamic_cast<const THata*>(&e) ? static_cast<const THata&>(e).Mesaj() : QString::fromLocal8Bit(e.what());
        TProYardimci::HataYaz(QStringLiteral("MOS: Connection Exception: ") + GunlukMetin(neden, 400));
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
        if (!o->Tanidik) {
            const auto bizim = [&](const QString& id) { return !id.isEmpty() && (id == VeriMosID || id == VeriNcsID); };
            o->Tanidik = (VeriMosID.isEmpty() && VeriNcsID.isEmpty()) ? !xml.VeriTur.isEmpty()
                                                                      : bizim(xml.VeriMosID) || bizim(xml.VeriNcsID);
            if (o->Tanidik)
                KabulDenetle();
        }
        MesajIsle(o, xml);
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

// Keeps what all connections hold (text not yet cut, answers not yet read by the peer) within kToplamSinirBayt: the
// connection not known as the newsroom that holds most is closed first, the one that went over last.
void TMosYonetim::BellekDenetle(TMosOturum* simdiki)
{
    const auto tutulan = [](const TMosOturum* o) {
        return qint64(o->Havuz.size()) * 2 + (o->Soket ? o->Soket->bytesToWrite() : 0);
    };
    for (;;) {
        qint64 toplam = 0;
        TMosOturum* kurban = nullptr;
        for (TMosOturum* o : std::as_const(FOturumlar)) {
            toplam += tutulan(o);
            if (!o->Tanidik && (!kurban || tutulan(o) > tutulan(kurban)))
                kurban = o;
        }
        if (toplam <= kToplamSinirBayt)
            return;
        if (!kurban || tutulan(kurban) == 0)
            kurban = simdiki;
        if (!FOturumlar.contains(kurban))
            return;
        Kapat(kurban, QStringLiteral("the newsroom connections hold more than %1 bytes in all").arg(kToplamSinirBayt));
    }
}

void TMosYonetim::MesajIsle(TMosOturum* o, const TMosXml& xml)
{
    const QString& tur = xml.VeriTur;
    const bool heartbeat = tur == QLatin1String("heartbeat");
    if (!tur.isEmpty() && !heartbeat && tur != QLatin1String("roAck") && tur != QLatin1String("mosAck") && OnMosMesaj) {
        OnMosMesaj(o, this, xml);
        if (!FOturumlar.contains(o))
            return;
    }
    if (Ayar.Mos_Logging && !heartbeat && tur != QLatin1String("roAck")) {
        try {
            TProYardimci::LogMos(o->Ip, tur, xml.Xml);
        } catch (const THata& e) {
            TProYardimci::HataYaz(QStringLiteral("MOS: log copy failed: ") + GunlukMetin(e.Mesaj(), 400));
        }
    }
    if (heartbeat) {
        // The answer to one of ours is not answered again, so two devices never ping-pong. Both sides count their
        // ids from 1, so the newsroom's own heartbeats often carry one of ours: only one answer per heartbeat of
        // ours, and only within the answer time, is taken as such.
        const quint32 simdi = FSayac.Ms();
        o->BekleyenHeartbeat.removeIf(
            [&](const TMosHeartbeat& h) { return quint32(simdi - h.GonderimMs) > kHeartbeatYanitMs; });
        const auto yanit = std::find_if(o->BekleyenHeartbeat.begin(), o->BekleyenHeartbeat.end(),
                                        [&](const TMosHeartbeat& h) { return h.Kimlik == xml.VeriMsgID; });
        if (yanit != o->BekleyenHeartbeat.end()) {
            o->BekleyenHeartbeat.erase(yanit);
            return;
        }
        const QString zaman = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        Gonder(o, xml.VeriMosID, xml.VeriNcsID, xml.VeriMsgID,
               {QStringLiteral("<heartbeat>"), QStringLiteral("  <time>") + zaman + QStringLiteral("</time>"),
                QStringLiteral("</heartbeat>")});
        return;
    }
    MosMesaj_RoAck(o, xml);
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

void TMosYonetim::MosMesaj_RoAck(TMosOturum* o, const TMosXml& xml)
{
    Gonder(o, xml.VeriMosID, xml.VeriNcsID, xml.VeriMsgID,
           {QStringLiteral("<roAck>"), QStringLiteral("<roID>") + xml.VeriRoID + QStringLiteral("</roID>"),
            QStringLiteral("<roStatus>OK</roStatus>"), QStringLiteral("</roAck>")});
}

void TMosYonetim::MosMesaj_HeartBeat(TMosOturum* o)
{
    if (!o || !FOturumlar.contains(o))
        return;
    const QString zaman = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    const QString kimlik = MesajSiraGetir();
    o->BekleyenHeartbeat.append({kimlik, FSayac.Ms()});
    while (o->BekleyenHeartbeat.size() > 8)
        o->BekleyenHeartbeat.removeFirst();
    Gonder(o, VeriMosID, VeriNcsID, kimlik,
           {QStringLiteral("<heartbeat>"), QStringLiteral("  <time>") + zaman + QStringLiteral("</time>"),
            QStringLiteral("</heartbeat>")});
}

void TMosYonetim::MosMesaj_RoReqAll(TMosOturum* o)
{
    if (!o || !FOturumlar.contains(o))
        return;
    Gonder(o, VeriMosID, VeriNcsID, MesajSiraGetir(), {QStringLiteral("<roReqAll/>")});
}

void TMosYonetim::MosMesaj_RoReqAll_TumOturumlar()
{
    const QList<TMosOturum*> liste = FOturumlar;
    for (TMosOturum* o : liste) {
        if (o->Katman == TMosSunucuKatman::skUpper && o->Onayli)
            MosMesaj_RoReqAll(o);
    }
}

void TMosYonetim::MosMesaj_RoReq(TMosOturum* o, const TMosXml& xml, const QString& roID)
{
    if (!o || !FOturumlar.contains(o))
        return;
    Gonder(o, xml.VeriMosID, xml.VeriNcsID, MesajSiraGetir(),
           {QStringLiteral("<roReq><roID>") + roID + QStringLiteral("</roID></roReq>")});
}

void TMosYonetim::MosMesaj_ReqMachInfo(TMosOturum* o, const TMosXml& xml)
{
    if (!o || !FOturumlar.contains(o))
        return;
    Gonder(o, xml.VeriMosID, xml.VeriNcsID, MesajSiraGetir(), {QStringLiteral("<reqMachInfo/>")});
}

QString TMosYonetim::MesajSiraGetir()
{
    return QString::number(++FMosMesajSira);
}
