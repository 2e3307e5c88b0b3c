#include "MosYonetim.h"

#include <shared/core/Hata.h>
#include <shared/core/Sayac.h>
#include <shared/log/ProYardimci.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>

#include <QDateTime>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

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
    FDinle.setInterval(kDinlemeAralikMs);
    connect(&FDinle, &QTimer::timeout, this, [this] {
        if (!FOturumlar.isEmpty())
            HeartbeatDenetle(FOturumlar.first());
    });
    Yaz(QStringLiteral("MOS: Create completed"));
}

TMosYonetim::~TMosYonetim()
{
    OnMosMesaj = nullptr;
    OnDurumDegisti = nullptr;
    SunucuAktifAyarla(false);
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
        FSunucuL->close();
        FSunucuU->close();
        const QList<TMosOturum*> kalan = FOturumlar;
        for (TMosOturum* o : kalan) {
            if (o->Soket)
                o->Soket->abort(); // its end frees the record
            Birak(o);
        }
        return true;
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
    FDinle.start();
    DurumDegisti();
    return true;
}

bool TMosYonetim::Kabul(const QHostAddress& adres) const
{
    QStringList izinli;
    if (!Kirp(Ayar.Mos_NcsAdres).isEmpty())
        izinli.append(Kirp(Ayar.Mos_NcsAdres));
    for (const TAyar::TMosAdres& a : Ayar.Mos_Liste) {
        if (!Kirp(a.Adres).isEmpty())
            izinli.append(Kirp(a.Adres));
    }
    if (izinli.isEmpty())
        return true;
    for (const QString& i : izinli) {
        if (QHostAddress(i).isEqual(adres, QHostAddress::ConvertV4MappedToIPv4 | QHostAddress::ConvertLocalHost))
            return true;
    }
    return false;
}

void TMosYonetim::YeniBaglanti(QTcpServer* sunucu, TMosSunucuKatman katman)
{
    while (QTcpSocket* soket = sunucu->nextPendingConnection()) {
        const QHostAddress adres = soket->peerAddress();
        bool v4 = false;
        const quint32 ip4 = adres.toIPv4Address(&v4);
        const QString ip = v4 ? QHostAddress(ip4).toString() : adres.toString();
        const QString tanim =
            QStringLiteral("MOS[%1:%2 -> %3]").arg(ip).arg(soket->peerPort()).arg(sunucu->serverPort());
        if (!Kabul(adres)) {
            Yaz(tanim + QStringLiteral(": not a configured newsroom address, refused"));
            soket->abort();
            soket->deleteLater();
            continue;
        }
        Yaz(tanim + QStringLiteral(": connected"));
        soket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto* o = new TMosOturum;
        o->Soket = soket;
        o->Katman = katman;
        o->Ip = ip;
        FOturumlar.append(o);
        connect(soket, &QTcpSocket::readyRead, this, [this, o] { Oku(o); });
        connect(soket, &QTcpSocket::disconnected, this, [this, o] { Birak(o); });
        DurumDegisti();
        // The first pass of the read loop: a due heartbeat goes out at once.
        HeartbeatDenetle(o);
        if (katman == TMosSunucuKatman::skUpper && Ayar.Mos_AkislariBastaYukle && FOturumlar.contains(o) &&
            !o->ReqAllGonderildi) {
            o->ReqAllGonderildi = true;
            MosMesaj_RoReqAll_TumOturumlar();
        }
        if (FOturumlar.contains(o) && soket->bytesAvailable() > 0)
            Oku(o);
    }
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
    QTimer::singleShot(0, this, [this] { FBiten.clear(); });
    DurumDegisti();
}

void TMosYonetim::Kapat(TMosOturum* o, const QString& neden)
{
    Yaz(QStringLiteral("MOS[%1]: %2, disconnected").arg(o->Ip, neden));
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
    if (!FOturumlar.contains(o) || !o->Soket)
        return;
    try {
        HeartbeatDenetle(o);
        if (!FOturumlar.contains(o) || !o->Soket)
            return;
        const QByteArray bayt = o->Soket->readAll();
        if (bayt.isEmpty())
            return;
        static const QString kSon = QStringLiteral("</mos>");
        static const QString kBas = QStringLiteral("<mos>");
        // Only the new text, and the tail an end mark may have begun in, is searched again.
        qsizetype ara = std::max<qsizetype>(0, o->Havuz.size() - kSon.size() + 1);
        o->Havuz += o->Cozucu.decode(bayt);
        for (;;) {
            const qsizetype e = o->Havuz.indexOf(kSon, ara);
            ara = 0;
            if (e < 0)
                break;
            const qsizetype s = o->Havuz.indexOf(kBas);
            QString metin;
            if (s >= 0 && s < e)
                metin = o->Havuz.mid(s, e + kSon.size() - s);
            o->Havuz.remove(0, e + kSon.size());
            if (metin.isEmpty())
                continue;
            TMosXml xml;
            xml.XmlYukle(metin);
            xml.SunucuKatman = o->Katman;
            MesajIsle(o, xml);
            if (!FOturumlar.contains(o))
                return;
        }
        if (qint64(o->Havuz.size()) * 2 > kHavuzSinirBayt)
            Kapat(o, QStringLiteral("more than %1 bytes without the end of a message").arg(kHavuzSinirBayt));
    } catch (const std::exception& e) {
        const QString neden =
            dynamic_cast<const THata*>(&e) ? static_cast<const THata&>(e).Mesaj() : QString::fromLocal8Bit(e.what());
        TProYardimci::HataYaz(QStringLiteral("MOS: Connection Exception: ") + neden);
        if (FOturumlar.contains(o))
            Kapat(o, QStringLiteral("exception"));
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
            TProYardimci::HataYaz(QStringLiteral("MOS: log copy failed: ") + e.Mesaj());
        }
    }
    if (heartbeat) {
        // The answer to one of ours is not answered again, so two devices never ping-pong.
        if (o->BekleyenHeartbeat.removeOne(xml.VeriMsgID))
            return;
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
    if (!o || !o->Soket || !FOturumlar.contains(o))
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
    o->BekleyenHeartbeat.append(kimlik);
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
        if (o->Katman == TMosSunucuKatman::skUpper)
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
