#pragma once

#include <studio/mos/MosXml.h>

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class ISayac;
class QTcpServer;
class QTcpSocket;

// One newsroom connection on one of the two ports: its socket, its decoder and the text not yet cut into messages.
struct TMosOturum {
    QPointer<QTcpSocket> Soket;
    TMosSunucuKatman Katman = TMosSunucuKatman::skLower;
    bool ReqAllGonderildi = false;
    QString Havuz;
    QStringDecoder Cozucu{QStringDecoder::Utf16BE};
    QString Ip;
    QStringList BekleyenHeartbeat; // messageIDs of our heartbeats not answered yet
};

// The studio as a MOS device: listens on the lower and upper ports, cuts each connection's UTF-16BE stream into
// messages, answers every message, sends heartbeats and running-order requests. Runs on the main thread.
class TMosYonetim : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kHavuzSinirBayt = 16LL * 1024 * 1024; // receive pool of one connection
    static constexpr qint64 kYazmaSinirBayt = 16LL * 1024 * 1024; // unsent output of one connection
    static constexpr quint32 kHeartbeatAralikMs = 3000;
    static constexpr int kDinlemeAralikMs = 50;

    using TMosMesajOlay = std::function<void(TMosOturum* baglam, TMosYonetim* kaynak, const TMosXml& xml)>;

    explicit TMosYonetim(const ISayac* sayac = nullptr, QObject* ust = nullptr);
    ~TMosYonetim() override;

    QString VeriMosID;
    QString VeriNcsID;
    quint16 PortL = 0;
    quint16 PortU = 0;
    TMosMesajOlay OnMosMesaj;
    std::function<void(TMosYonetim*)> OnDurumDegisti;
    // Where the device's log lines go; the program log unless the owner routes them through its own.
    std::function<void(const QString& satir)> Gunluk;

    bool SunucuAktif() const;
    // Starts both listeners (the lower first) or stops them. A port that cannot be opened is logged, the other
    // listener is closed and false comes back; the studio goes on without MOS.
    bool SunucuAktifAyarla(bool aktif);
    quint16 DinlenenPortL() const; // the bound port (differs from PortL when that is 0)
    quint16 DinlenenPortU() const;
    int OturumSayisi() const { return int(FOturumlar.size()); }

    void MesajIsle(TMosOturum* baglam, const TMosXml& xml);
    void MosMesaj_RoAck(TMosOturum* baglam, const TMosXml& xml);
    void MosMesaj_HeartBeat(TMosOturum* baglam);
    void MosMesaj_RoReqAll(TMosOturum* baglam);
    void MosMesaj_RoReqAll_TumOturumlar();
    void MosMesaj_RoReq(TMosOturum* baglam, const TMosXml& xml, const QString& roID);
    void MosMesaj_ReqMachInfo(TMosOturum* baglam, const TMosXml& xml);
    QString MesajSiraGetir();

private:
    void YeniBaglanti(QTcpServer* sunucu, TMosSunucuKatman katman);
    void Oku(TMosOturum* o);
    void HeartbeatDenetle(TMosOturum* o);
    void Gonder(TMosOturum* o, const QString& mosID, const QString& ncsID, const QString& msgID,
                const QStringList& govde);
    void Kapat(TMosOturum* o, const QString& neden);
    void Birak(TMosOturum* o); // the connection has ended: forget it
    bool Kabul(const QHostAddress& adres) const;
    void DurumDegisti();
    void Yaz(const QString& satir);

    const ISayac& FSayac;
    QTcpServer* FSunucuL = nullptr;
    QTcpServer* FSunucuU = nullptr;
    QList<TMosOturum*> FOturumlar;                   // in the order they were accepted
    std::vector<std::unique_ptr<TMosOturum>> FBiten; // ended, freed once the handler that saw the end returns
    QTimer FDinle;                                   // heartbeats are due even while nothing arrives
    qint64 FMosMesajSira = 0;
    quint32 FSonHeartbeatZaman = 0;
};
