#pragma once

#include <shared/link/CerceveKesici.h>

#include <QObject>
#include <QString>

#include <functional>

class QTcpSocket;
class QTimer;
class TIstemciYonetim;

// One engine frame: Sender is the client, Komut and Param the frame's attributes, Mesaj its payload.
using TIstemciMesajOlay =
    std::function<void(TIstemciYonetim* sender, const QString& komut, const QString& param, const QString& mesaj)>;
using TBildirimOlay = std::function<void(QObject* sender)>;

// The studio's end of the engine link: writes command lines and cuts the engine's frames out of what it sends.
// Lives on the thread that owns it (the main thread); frames are read as they arrive, from its event loop,
// so every event is raised there, one at a time and in arrival order. Never reconnects by itself.
// Handlers may send, disconnect or connect again, but must not delete the client.
class TIstemciYonetim : public QObject {
public:
    static constexpr int kBaglanZamanAsimiMs = 5000;
    static constexpr qsizetype kHavuzSinirBayt = qsizetype(256) * 1024 * 1024;
    static constexpr qint64 kYazmaSinirBayt = qint64(256) * 1024 * 1024;
    static constexpr qsizetype kDurumSinirBayt = qsizetype(2) * 1024 * 1024; // a report is a few KiB

    explicit TIstemciYonetim(QObject* ust = nullptr);
    ~TIstemciYonetim() override; // closes an open link without OnBaglantiKesildi

    // Blocks until the link is made or BaglanZamanAsimiMs has passed; throws THata on failure.
    // Empties the pool and raises OnBaglandi.
    void Baglan(const QString& adres, quint16 port);
    // The same without blocking: returns at once and calls sonuc from the event loop once the link is made
    // (after OnBaglandi) or has failed, with the reason. False when a connect is already under way (nothing is
    // started, sonuc is dropped) or the link is up.
    using TBaglanSonuc = std::function<void(bool bagli, const QString& neden)>;
    bool BaglanBaslat(const QString& adres, quint16 port, TBaglanSonuc sonuc);
    bool Baglaniyor() const { return bool(FBaglanSonuc); }
    // Lines already handed over are still sent; raises OnBaglantiKesildi only when the link was up.
    void BaglantiKes();
    bool Bagli() const;
    // One command line: komut, blank, par1, blank, par2, CR LF in UTF-8. False: link down, write refused,
    // or a line that the engine would split differently (a blank in komut or par1, CR or LF anywhere).
    bool KomutGonder(const QString& komut, const QString& par1, const QString& par2);

    QString Adres() const { return FAdres; }
    quint16 Port() const { return FPort; }
    QString Tanim() const;                            // "Istemci[host:port]", prefix of our own log lines
    qint64 AlinanBayt() const { return FAlinanBayt; } // bytes received on the current link
    qsizetype BekleyenBayt() const { return FKesici.Bekleyen(); }

    void DoMesajGeldi(const QString& komut, const QString& param, const QString& mesaj);

    TIstemciMesajOlay OnMesajGeldi;
    TBildirimOlay OnBaglandi;
    TBildirimOlay OnBaglantiKesildi; // also when the engine closes the link or the receive cap drops it

    int BaglanZamanAsimiMs = kBaglanZamanAsimiMs;
    qsizetype HavuzSinirBayt = kHavuzSinirBayt; // received bytes without a complete frame before the link is dropped
    qsizetype DurumSinirBayt = kDurumSinirBayt; // the same for a status report (DURUM), which comes every 500 ms

private:
    void DoBaglandi();
    void DoBaglantiKesildi();
    void Istemci_OnOkunabilir();
    void Istemci_OnKesildi();
    bool Oku();   // false: this object is gone
    bool Dagit(); // false: this object is gone
    bool SinirAsildi(qsizetype bayt, const QString& komut) const;
    void Dusur();
    void BaglanBitir(bool bagli, const QString& neden);
    void BaglantiKuruldu();

    QTcpSocket* FIstemci;
    TCerceveKesici FKesici; // the pool of received bytes not yet cut into frames
    QString FAdres;
    quint16 FPort = 0;
    qint64 FAlinanBayt = 0;
    bool FBagli = false;
    bool FDagitiyor = false;
    TBaglanSonuc FBaglanSonuc; // set while a connect started by BaglanBaslat is under way
    QTimer* FBaglanSaat;
};
