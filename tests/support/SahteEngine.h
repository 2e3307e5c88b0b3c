#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

struct TDurumRapor;
class QTcpServer;
class QTcpSocket;

// A scripted engine on 127.0.0.1 for studio tests: records every byte each client sends, sends frames (in
// pieces when asked) and can be killed like a crashed engine. Lives on the test's main thread.
class TSahteEngine : public QObject {
public:
    explicit TSahteEngine(QObject* ust = nullptr);
    ~TSahteEngine() override;

    bool Dinle(quint16 port = 0); // 0: a free port
    quint16 Port() const;
    bool Dinliyor() const;

    // Every byte received, over all links, in arrival order; and the same cut at CR LF (without it).
    QByteArray Alinan() const { return FAlinan; }
    QStringList Satirlar() const;
    void Temizle() { FAlinan.clear(); }
    int BaglantiSayisi() const { return FBaglantiSayisi; } // links accepted so far
    bool Bagli() const;                                    // a client link is open
    // Waits (running the event loop) until n lines have arrived in all, or a link is up.
    bool SatirBekle(int n, int ms = 10000);
    bool BaglantiBekle(int ms = 10000);

    // One frame as the engine writes it, CR LF included.
    static QByteArray Cerceve(const QString& komut, const QString& param, const QString& veri);
    // Writes to the last client. parcalar > 1 cuts the bytes into that many writes; arada runs between two
    // writes (a test waits there until the studio has read the piece), else each piece is flushed and the
    // event loop turns once.
    bool Gonder(const QByteArray& veri, int parcalar = 1, const std::function<void()>& arada = {});
    bool CerceveGonder(const QString& komut, const QString& param, const QString& veri);
    // A status report as the engine writes it (DURUM BILGI).
    bool DurumGonder(const TDurumRapor& rapor);
    // The text of a report of a prompter at speed 3 with that story, frame and block, as the engine writes it; ek
    // (elements in any order) goes before its end.
    static QString Rapor(const QString& aktif, int cerceve, int blok, int konum, const QString& ek = {});

    // Kills the engine: every link reset, the port closed.
    void Oldur();

    std::function<void(const QString& satir)> OnSatir; // each received line, as it arrives

private:
    void YeniBaglanti();

    QTcpServer* FSunucu;
    QList<QPointer<QTcpSocket>> FBaglantilar;
    QByteArray FAlinan;
    QByteArray FSatirTampon;
    int FSatirSayisi = 0;
    int FBaglantiSayisi = 0;
};
