#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

// One accepted TCP connection on its own descriptor, non-blocking, on the main thread. Unlike a Qt socket it
// keeps writing after the peer has shut down its sending side, so the replies to a peer's last lines still
// reach it.
class TKomutSoket final : public QObject {
public:
    explicit TKomutSoket(qintptr fd, QObject* ust = nullptr); // takes the descriptor
    ~TKomutSoket() override;                                  // closes it
    TKomutSoket(const TKomutSoket&) = delete;
    TKomutSoket& operator=(const TKomutSoket&) = delete;

    const QHostAddress& PeerAdres() const { return FPeerAdres; }
    quint16 PeerPort() const { return FPeerPort; }
    bool Acik() const { return FFd >= 0; }
    bool OkumaBitti() const { return FOkumaBitti; } // the peer sends nothing more
    QString HataMetni() const { return FHata; }
    bool Sifirlandi() const { return FSifirlandi; } // the failure was the peer going away

    // What has arrived, at most enFazla bytes; reading is asked for again by the next OnOkunabilir.
    QByteArray Oku(qsizetype enFazla);
    // Queues the bytes and sends what the kernel takes now. False when the connection is closed or broken.
    bool Yaz(const QByteArray& veri);
    qint64 Bekleyen() const { return FGiden.size() - FGidenBas; } // bytes not yet handed to the kernel
    void Kapat();                                                 // at once; unsent bytes are dropped

    std::function<void()> OnOkunabilir; // bytes or the end of the peer's data are waiting
    std::function<void()> OnBosaldi;    // every queued byte has been handed to the kernel
    std::function<void()> OnKesildi;    // a read or write failed (HataMetni says why)

private:
    void Okunabilir();
    void Yazilabilir();
    bool Gonder(); // false: the connection broke
    void Kesildi(int hata);

    qintptr FFd = -1;
    QSocketNotifier* FOkuma = nullptr;
    QSocketNotifier* FYazma = nullptr;
    QHostAddress FPeerAdres;
    quint16 FPeerPort = 0;
    QByteArray FGiden;
    qsizetype FGidenBas = 0;
    bool FOkumaBitti = false;
    QString FHata;
    bool FSifirlandi = false;
};
