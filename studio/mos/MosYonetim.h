#pragma once

#include <studio/mos/MosXml.h>

#include <QAbstractSocket>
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

// A heartbeat of the device not answered yet: its messageID and when it went out.
struct TMosHeartbeat {
    QString Kimlik;
    quint32 GonderimMs = 0;
};

// One newsroom connection on one of the two ports: its socket, its decoder and the text not yet cut into messages.
struct TMosOturum {
    QPointer<QTcpSocket> Soket;
    TMosSunucuKatman Katman = TMosSunucuKatman::skLower;
    bool ReqAllGonderildi = false;
    QString Havuz;
    QStringDecoder Cozucu{QStringDecoder::Utf16BE};
    QString Ip;
    QString Tanim; // how the log names it: "ip:port -> our port"
    QHostAddress Adres;
    QList<TMosHeartbeat> BekleyenHeartbeat; // ours on this connection, not answered yet
    // The pool is cut from HavuzBas on; the end mark is searched from SonAra, and no "<mos>" lies in
    // [HavuzBas, BasAra) unless at BasKonum. Each character is so searched once.
    qsizetype HavuzBas = 0;
    qsizetype SonAra = 0;
    qsizetype BasAra = 0;
    qsizetype BasKonum = -1;
    bool Kesiyor = false;
    bool Onayli = false;  // its address is one of the settings' (or none is set); until then nothing is read
    bool Tanidik = false; // it has sent a message that names this device or its newsroom system
    quint64 Etkinlik = 0; // the device's count of accepts and reads when this connection last sent something
};

// The studio as a MOS device: listens on the lower and upper ports, cuts each connection's UTF-16BE stream into
// messages, answers every message, sends heartbeats and running-order requests. Runs on the main thread.
class TMosYonetim : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kHavuzSinirBayt = 16LL * 1024 * 1024;  // receive pool of one connection
    static constexpr qint64 kYazmaSinirBayt = 16LL * 1024 * 1024;  // unsent output of one connection
    static constexpr qint64 kToplamSinirBayt = 64LL * 1024 * 1024; // both, over all connections
    static constexpr quint32 kHeartbeatAralikMs = 3000;
    // A heartbeat with the id of one of ours is its answer only this long after ours went out.
    static constexpr quint32 kHeartbeatYanitMs = 3000;
    static constexpr int kDinlemeAralikMs = 50;
    static constexpr int kEnFazlaOturum = 256;
    static constexpr int kYedekTanitici = 8; // descriptors kept for the rest of the studio when it runs short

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
    // A text for the operator's status bar (a refused newsroom peer).
    std::function<void(const QString& metin)> OnDurum;
    // At most this many connections at once; 0: a quarter of the process's descriptor limit, at most kEnFazlaOturum.
    int OturumSiniri = 0;

    bool SunucuAktif() const;
    // Starts both listeners (the lower first) or stops them. A port that cannot be opened is logged, the other
    // listener is closed and false comes back; the studio goes on without MOS.
    bool SunucuAktifAyarla(bool aktif);
    quint16 DinlenenPortL() const; // the bound port (differs from PortL when that is 0)
    quint16 DinlenenPortU() const;
    int OturumSayisi() const { return int(FOturumlar.size()); }
    bool KabulDuraklatildi() const { return FDuraklatildi; }

    void MesajIsle(TMosOturum* baglam, const TMosXml& xml);
    void MosMesaj_RoAck(TMosOturum* baglam, const TMosXml& xml);
    void MosMesaj_HeartBeat(TMosOturum* baglam);
    void MosMesaj_RoReqAll(TMosOturum* baglam);
    void MosMesaj_RoReqAll_TumOturumlar();
    void MosMesaj_RoReq(TMosOturum* baglam, const TMosXml& xml, const QString& roID);
    void MosMesaj_ReqMachInfo(TMosOturum* baglam, const TMosXml& xml);
    QString MesajSiraGetir();

private:
    enum class TAdresKarar { Kabul, Red, Bekle };

    void YeniBaglanti(QTcpServer* sunucu, TMosSunucuKatman katman);
    void Onayla(TMosOturum* o);
    void Reddet(TMosOturum* o);
    TAdresKarar AdresKarar(const QHostAddress& adres, bool cozumBitti);
    void AdlariCoz(const QStringList& adlar);
    void CozumBitti();
    void YerAc(TMosOturum* yeni);
    void KabulDenetle();
    void KabulHatasi(QTcpServer* sunucu, QAbstractSocket::SocketError hata);
    void YedekAl();
    void YedekBirak();
    void Oku(TMosOturum* o);
    void Kes(TMosOturum* o);
    void BellekDenetle(TMosOturum* simdiki);
    void HeartbeatDenetle(TMosOturum* o);
    void Gonder(TMosOturum* o, const QString& mosID, const QString& ncsID, const QString& msgID,
                const QStringList& govde);
    void Kapat(TMosOturum* o, const QString& neden);
    void Birak(TMosOturum* o); // the connection has ended: forget it
    void DurumDegisti();
    void Yaz(const QString& satir);
    void BitenleriBirak();

    const ISayac& FSayac;
    QTcpServer* FSunucuL = nullptr;
    QTcpServer* FSunucuU = nullptr;
    QList<TMosOturum*> FOturumlar;                   // in the order they were accepted
    std::vector<std::unique_ptr<TMosOturum>> FBiten; // ended, freed once the handler that saw the end returns
    QTimer FDinle;                                   // heartbeats are due even while nothing arrives
    qint64 FMosMesajSira = 0;
    quint32 FSonHeartbeatZaman = 0;
    int FSinir = kEnFazlaOturum;
    quint64 FEtkinlik = 0;
    int FKesmeDerinlik = 0; // records that ended are freed only once no read loop holds one
    bool FDuraklatildi = false;
    bool FYedekIcinDuraklatildi = false;
    std::vector<int> FYedek; // the descriptor reserve
    QTimer FYedekSaat;       // takes the reserve back and accepts again after descriptors ran short
    int FSinirKapatilan = 0; // connections closed at the limit since the last log line about it
    QAbstractSocket::SocketError FSonKabulHatasi = QAbstractSocket::UnknownSocketError;
    // Newsroom addresses given as host names: the names asked last, the addresses they gave, the answers awaited.
    QStringList FAdlar;
    QList<QHostAddress> FCozulen;
    QList<QHostAddress> FYeniCozulen;
    QList<int> FSorgular; // lookup ids, to abort them
    int FBekleyenSorgu = 0;
    int FCozumTur = 0;
    QStringList FReddedilenler; // peers already named in the status bar
};
