#pragma once

#include <studio/mos/MosXml.h>

#include <QAbstractSocket>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringDecoder>
#include <QThread>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class ISayac;
class QTcpServer;
class QTcpSocket;
class QTimer;

// One newsroom connection on one of the two ports: its socket, its decoder and the text not yet cut into messages.
// The device's thread alone touches it; the main thread holds it only as the handle OnMosMesaj passes on.
struct TMosOturum {
    QPointer<QTcpSocket> Soket;
    TMosSunucuKatman Katman = TMosSunucuKatman::skLower;
    bool ReqAllGonderildi = false;
    QString Havuz;
    QStringDecoder Cozucu{QStringDecoder::Utf16BE};
    QString Ip;
    QString Tanim; // how the log names it: "ip:port -> our port"
    QHostAddress Adres;
    // Heartbeat ids answered on this connection, the latest kYanitlananSinir of them: none is answered twice, so an
    // answer to one of ours that carries an id of the newsroom's own is not answered again.
    QSet<QString> Yanitlanan;
    std::deque<QString> YanitlananSira;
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
    int Devirde = 0;      // running-order messages handed to the main thread and not answered yet
    qint64 DevirBayt = 0; // their size
};

// The studio as a MOS device: listens on the lower and upper ports, cuts each connection's UTF-16BE stream into
// messages, answers every message, sends heartbeats and running-order requests. The connections are served on a
// thread of their own ("mos"), so heartbeats and their answers never wait for the main thread; a running-order
// message is handed to the main thread for OnMosMesaj and answered once that has run. The public members are the
// main thread's.
class TMosYonetim : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kHavuzSinirBayt = 16LL * 1024 * 1024;  // receive pool of one connection
    static constexpr qint64 kYazmaSinirBayt = 16LL * 1024 * 1024;  // unsent output of one connection
    static constexpr qint64 kToplamSinirBayt = 64LL * 1024 * 1024; // both, over all connections
    static constexpr quint32 kHeartbeatAralikMs = 3000;
    static constexpr int kYanitlananSinir = 1024;
    static constexpr int kDinlemeAralikMs = 50;
    static constexpr int kEnFazlaOturum = 256;
    static constexpr int kYedekTanitici = 8; // descriptors kept for the rest of the studio when it runs short

    using TMosMesajOlay = std::function<void(TMosOturum* baglam, TMosYonetim* kaynak, const TMosXml& xml)>;

    explicit TMosYonetim(const ISayac* sayac = nullptr, QObject* ust = nullptr);
    ~TMosYonetim() override;

    // Reach the connections when the servers start and at Yenile.
    QString VeriMosID;
    QString VeriNcsID;
    quint16 PortL = 0;
    quint16 PortU = 0;
    TMosMesajOlay OnMosMesaj;
    std::function<void(TMosYonetim*)> OnDurumDegisti;
    // Where the device's log lines go (on the main thread); the program log unless the owner routes them through its
    // own.
    std::function<void(const QString& satir)> Gunluk;
    // A text for the operator's status bar (a refused newsroom peer).
    std::function<void(const QString& metin)> OnDurum;
    // At most this many connections at once; 0: a quarter of the process's descriptor limit, at most kEnFazlaOturum.
    int OturumSiniri = 0;

    bool SunucuAktif() const { return FAktif.load(); }
    // Starts both listeners (the lower first) or stops them. A port that cannot be opened is logged, the other
    // listener is closed and false comes back; the studio goes on without MOS.
    bool SunucuAktifAyarla(bool aktif);
    // The ids and the MOS settings of Ayar (the newsroom addresses, the copies, the first roReqAll) as they are now
    // reach the connections.
    void Yenile();
    quint16 DinlenenPortL() const { return FDinlenenL.load(); } // the bound port (differs from PortL when that is 0)
    quint16 DinlenenPortU() const { return FDinlenenU.load(); }
    int OturumSayisi() const { return FOturumSayisi.load(); }
    bool KabulDuraklatildi() const { return FDuraklatildi.load(); }
    qint64 TutulanBayt() const { return FTutulanBayt.load(); } // what the connections held at the last count

    // The main thread or the worker; OnMosMesaj may send on the message's connection with these while it runs.
    void MosMesaj_RoReqAll_TumOturumlar();
    void MosMesaj_RoReq(TMosOturum* baglam, const TMosXml& xml, const QString& roID);
    void MosMesaj_ReqMachInfo(TMosOturum* baglam, const TMosXml& xml);

private:
    enum class TAdresKarar { Kabul, Red, Bekle };

    // What the connections take from the main thread's values.
    struct TAyarlar {
        QString MosID;
        QString NcsID;
        QStringList Izinli; // the newsroom addresses of the settings, trimmed; none: any peer
        bool Kopya = false; // Mos_Logging
        bool BastaYukle = false;
    };

    // The worker's side from here on: run on the "mos" thread only.
    void IscideBaslat();
    void Korumali(const std::function<void()>& is);
    bool Dinle(bool aktif);
    void Iste(std::function<void()> is);      // runs is on the worker: at once there, else queued
    void IsteBekle(std::function<void()> is); // main: runs is on the worker and waits for it
    bool Iscide() const { return QThread::currentThread() == &FIplik; }
    void AnayaBirak(std::function<void()> is); // status texts and log lines to the main thread
    void MesajIsle(TMosOturum* baglam, TMosXml xml);
    void Uygulandi(TMosOturum* baglam, const QString& mosID, const QString& ncsID, const QString& msgID,
                   const QString& roID, qint64 bayt, const QString& hata);
    void RoAckGonder(TMosOturum* baglam, const QString& mosID, const QString& ncsID, const QString& msgID,
                     const QString& roID);
    void MosMesaj_HeartBeat(TMosOturum* baglam);
    void MosMesaj_RoReqAll(TMosOturum* baglam);
    void RoReqAllHepsine();
    QString MesajSiraGetir();
    QString KendiMosID(const TMosOturum* o) const;
    QString KendiNcsID(const TMosOturum* o) const;
    TMosOturum* EnUzunSusan(const TMosOturum* haric) const;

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
    QThread FIplik;
    QObject* FIs = nullptr; // lives on FIplik: the context of every socket, timer and lookup
    quint64 FSahip = 0;     // of the log lines and status texts for the main thread
    // Of the running-order messages with the main thread: cancelled when the servers stop, so a message still waiting
    // then is dropped without its handler running.
    std::atomic<quint64> FMesajSahip{0};
    std::atomic<bool> FAktif{false};
    std::atomic<quint16> FDinlenenL{0};
    std::atomic<quint16> FDinlenenU{0};
    std::atomic<int> FOturumSayisi{0};
    std::atomic<bool> FDuraklatildi{false};
    std::atomic<qint64> FTutulanBayt{0};

    TAyarlar FAyarlar;
    QTcpServer* FSunucuL = nullptr;
    QTcpServer* FSunucuU = nullptr;
    QList<TMosOturum*> FOturumlar; // in the order they were accepted
    // Ended, freed once no read loop holds one and no handed-over message of theirs is unanswered.
    std::vector<std::unique_ptr<TMosOturum>> FBiten;
    QTimer* FDinle = nullptr; // heartbeats are due even while nothing arrives
    qint64 FMosMesajSira = 0;
    quint32 FSonHeartbeatZaman = 0;
    int FSinir = kEnFazlaOturum;
    quint64 FEtkinlik = 0;
    int FKesmeDerinlik = 0; // records that ended are freed only once no read loop holds one
    bool FYedekIcinDuraklatildi = false;
    std::vector<int> FYedek;      // the descriptor reserve
    QTimer* FYedekSaat = nullptr; // takes the reserve back and accepts again after descriptors ran short
    int FSinirKapatilan = 0;      // connections closed at the limit since the last log line about it
    QAbstractSocket::SocketError FSonKabulHatasi = QAbstractSocket::UnknownSocketError;
    // Newsroom addresses given as host names: the names asked last, the addresses they gave, the answers awaited.
    QStringList FAdlar;
    QList<QHostAddress> FCozulen;
    QList<QHostAddress> FYeniCozulen;
    QList<int> FSorgular; // lookup ids, to abort them
    int FBekleyenSorgu = 0;
    int FCozumTur = 0;
    QStringList FCozulemeyen;   // the names that gave no address at the last lookup
    QStringList FReddedilenler; // refusals already said in the status bar
};
