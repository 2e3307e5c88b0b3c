#pragma once

#include <engine/command/KomutIsle.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QTcpServer;
class TKomutBaglanti;
class TKomutDinleyici;

// The engine's command server: admits peers, takes their command lines and writes frames to them.
// Runs on the main thread with asynchronous sockets, so the connection list needs no lock: every line is
// handed to OnSatir in arrival order, one at a time, and every write happens there too.
class TKomutSunucu final : public QObject, public IKomutCikis {
public:
    // Only script content (ICERIK YAZI and STIL) needs long lines; every other command is short.
    static constexpr qsizetype kSatirSinirBayt = qsizetype(256) * 1024;
    static constexpr qsizetype kIcerikSatirSinirBayt = qsizetype(32) * 1024 * 1024;
    static constexpr qint64 kYazmaSinirBayt = qint64(48) * 1024 * 1024; // a script sent back fits
    // What every connection holds together (lines not yet handled and frames not yet sent): over it, the one
    // holding most is closed.
    static constexpr qint64 kToplamButceBayt = qint64(128) * 1024 * 1024;
    static constexpr int kBaglantiSinir = 32;                    // open connections; a peer beyond it is refused
    static constexpr qint64 kSoketOkumaTamponBayt = 1024 * 1024; // what one pass reads of a socket
    static constexpr int kKapanisSuresiMs = 10000; // a half-closed peer's replies may take this long to go
    // Lines are handled for at most this long at a time; then paints, the scrolling steps and a close request get
    // their turn before the rest (a MiB of short lines can keep the main thread for seconds).
    static constexpr int kDilimMs = 8;

    using TSatirOlay = std::function<void(TKomutBaglanti* baglanti, const QByteArray& satir)>; // as it came (UTF-8)
    using TGunlukOlay = std::function<void(const QString& satir)>;

    explicit TKomutSunucu(QObject* ust = nullptr);
    ~TKomutSunucu() override; // closes every connection without the log lines

    // Listens on every IPv4 address of the machine; throws THata when the port cannot be bound.
    void Dinle(quint16 port, const QHostAddress& adres = QHostAddress::AnyIPv4);
    quint16 Port() const;
    bool Dinliyor() const;

    // Peer addresses of the admitted connections, in list order.
    QStringList Istemciler() const;
    int BaglantiSayisi() const { return static_cast<int>(FBaglantilar.size()); }
    qint64 Tutulan() const; // bytes every connection holds: unhandled lines and unsent frames

    // While set, no line is taken: the ones that arrive wait (in the kernel, then in order) until it is cleared.
    // Counted: each true is cleared by its own false (a script decoded and one laid out each hold the lines).
    void Beklet(bool bekle);
    bool Bekliyor() const { return FBekliyor; }

    void IstemciyeGonder(TKomutBaglanti* baglanti, const QString& komut, const QString& param,
                         const QString& veri) override;
    // Goes on past a connection whose write fails, and closes that one.
    void IstemcilereGonder(const QString& komut, const QString& param, const QString& veri) override;

    // Raised on the main thread. A handler's THata (or other exception) is logged and ends that connection.
    TSatirOlay OnSatir;
    std::function<void()> OnAfterBind;
    std::function<void()> OnIstemcilerDegisti; // a connection was admitted or has gone
    TGunlukOlay OnGunluk;                      // every log line; unset: the server writes it to the program log
    std::function<bool()> Sonlaniyor;          // lines are no longer handled while it holds

    qsizetype SatirSinirBayt = kSatirSinirBayt;
    qsizetype IcerikSatirSinirBayt = kIcerikSatirSinirBayt;
    qint64 YazmaSinirBayt = kYazmaSinirBayt;
    qint64 ToplamButceBayt = kToplamButceBayt;
    int BaglantiSinir = kBaglantiSinir;

private:
    friend class TKomutBaglanti;

    void Kabul(qintptr fd);
    void Baglanti_OnOkunabilir(TKomutBaglanti* baglanti);
    void Baglanti_OnKesildi(TKomutBaglanti* baglanti);
    void SiradakileriIsle();
    bool DilimDoldu() const { return FDilim.isValid() && FDilim.elapsed() >= kDilimMs; }
    void SatirlariIsle(TKomutBaglanti* baglanti);
    void ButceDenetle();
    bool Gonder(TKomutBaglanti* baglanti, const QByteArray& cerceve, const QString& neden);
    void Bitir(TKomutBaglanti* baglanti);
    void Gunluk(const QString& satir);

    TKomutDinleyici* FSunucu;
    std::vector<TKomutBaglanti*> FBaglantilar; // admitted and open, in admission order
    bool FIsleniyor = false;                   // a line is being handled: later reads wait for the outer pass
    bool FBekliyor = false;
    int FBekleme = 0;          // holds not yet cleared
    bool FDevamSirada = false; // the rest of a pass is queued
    size_t FSiradaki = 0;      // where the next pass starts looking, so every peer gets its turn
    QElapsedTimer FDilim;
    bool FYikiliyor = false;
};
