#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;
class TKomutSoket;
class TKomutSunucu;

// One admitted peer of the command server: cuts its command lines out of what it sends and writes frames to it.
// Main thread; the server owns it and frees it once it has closed.
class TKomutBaglanti final : public QObject {
public:
    TKomutBaglanti(TKomutSunucu& sunucu, TKomutSoket* soket); // takes the socket
    ~TKomutBaglanti() override;

    const QString& Adres() const { return FAdres; } // dotted peer address, "127.0.0.1"
    QString Tanim() const;                          // "Baglanti[127.0.0.1:50412]", prefix of our own log lines
    bool Acik() const { return !FKapandi; }
    bool OkumaBitti() const; // the peer has shut down its sending side
    bool Kapaniyor() const { return FKapaniyor; }

    // Moves what the socket has received into the line buffer; false: it did not read, as the lines already read
    // are more than one read's worth (they go first).
    bool Oku();
    // The unfinished line at the end of the buffer is longer than its cap: icerikSinir for script content
    // (ICERIK YAZI or STIL), satirSinir for every other line.
    bool SinirAsildi(qsizetype satirSinir, qsizetype icerikSinir) const;
    qint64 Tutulan() const; // bytes held: received and not yet handled, queued and not yet sent
    // The next complete line (LF cut off, and a CR before it); an unfinished line stays for the next read.
    bool SatirAl(QByteArray& satir);
    qsizetype Bekleyen() const { return FGelen.size() - FBas; }

    // False: the write was refused or the unsent bytes are over the cap.
    bool Yaz(const QByteArray& veri, qint64 yazmaSinir);
    qint64 Yazilacak() const; // bytes not yet handed to the kernel
    // After the peer's half-close: once every queued byte has gone, or after sureMs, bitti runs (once).
    void BosalincaKapat(int sureMs, std::function<void()> bitti);
    // Closes the socket once; the server logs and forgets the connection.
    void Kapat();

    bool OkunacakVar = false; // readable since the server last took its lines

private:
    TKomutSunucu& FSunucu;
    TKomutSoket* FSoket;
    QTimer* FKapanisSaat = nullptr;
    std::function<void()> FKapanisBitti;
    bool FKapaniyor = false;
    QString FAdres;
    quint16 FPort = 0;
    QByteArray FGelen;
    qsizetype FBas = 0;       // start of the uncut bytes
    qsizetype FAramaBas = 0;  // no LF before it
    qsizetype FKuyrukBas = 0; // start of the unfinished line
    bool FKapandi = false;
};
