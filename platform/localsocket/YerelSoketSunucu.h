#pragma once

#include <platform/localsocket/YerelSoket.h>

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

// Listens on one program's user-only local socket and raises an event for each frame a peer sends.
class TYerelSoketSunucu : public QObject {
    Q_OBJECT

public:
    static constexpr int kBaglantiSinir = 16; // peers at once; a frame is one short line

    explicit TYerelSoketSunucu(QObject* ust = nullptr);
    ~TYerelSoketSunucu() override;

    // Listens on <runtime folder>/<programAd> (or <dizin>/<programAd>). A socket file that nobody answers
    // on is left over from a crash and is removed first. False (see Hata) when another program listens
    // there, or the socket cannot be made.
    bool Dinle(const QString& programAd, const QString& dizin = {});
    void Kapat();
    bool Dinliyor() const;
    QString Yol() const { return FYol; }
    QString Hata() const { return FHata; }

    std::function<void(quint32 wParam, quint32 lParam)> OnBildirim;
    std::function<void(const QString& yol)> OnAc;
    std::function<void()> OnGoster;
    std::function<void(const QString& mesaj)> OnGunluk; // diagnostics: refused peers, bad frames

private:
    void YeniBaglanti();
    void Oku(QLocalSocket* soket);
    void MesajIsle(const TYerelMesaj& mesaj);
    void DoGunluk(const QString& mesaj);

    QLocalServer* FSunucu = nullptr;
    QHash<QLocalSocket*, QByteArray> FTampon; // bytes of the unfinished line of each peer
    QString FYol;
    QString FHata;
};
