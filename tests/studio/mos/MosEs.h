#pragma once

#include <tests/support/Bekle.h>

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QTcpSocket>

// A raw MOS peer on loopback: writes UTF-16BE text as given (in any pieces) and collects what the device sends,
// cut into messages.
class TMosEs {
public:
    TMosEs();
    bool Baglan(quint16 port, int ms = kUzunBeklemeMs);
    void Yaz(const QString& metin);
    void YazBayt(const QByteArray& bayt);
    // Waits until at least adet messages have arrived.
    bool Bekle(int adet);
    bool KapandiBekle();
    bool Bagli() const { return FSoket.state() == QAbstractSocket::ConnectedState; }

    QByteArray Ham;                                  // every byte received
    QStringList Mesajlar;                            // "<mos>" through "</mos>\r\n"
    QStringList Turler() const;                      // each message's type
    QStringList Kimlikler(const QString& tur) const; // the messageIDs of the messages of that type

private:
    QTcpSocket FSoket;
    QStringDecoder FCozucu{QStringDecoder::Utf16BE};
    QString FHavuz; // received text after the last whole message
};

QByteArray Utf16Be(const QString& metin);
// One message from the newsroom with these ids around the body.
QString NcsMesaj(const QString& govde, const QString& msgID = QStringLiteral("1"));
// The value of the first element of that name in a message.
QString MesajDeger(const QString& mesaj, const QString& ad);
