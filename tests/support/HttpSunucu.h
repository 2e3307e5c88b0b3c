/*
 * Runs a small HTTP responder for tests. The constructor listens on a system-chosen loopback port,
 * and each accepted socket passes its bytes to Oku. Oku buffers them per socket until a whole
 * request has arrived, records it in Istekler, then answers with Yanit and closes the connection.
 * Baglanti counts accepted connections.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QCoreApplication>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP server on 127.0.0.1 that records each request and answers with a fixed body,
// or, with Yanitlama off, keeps the connection open and never answers.
class THttpSunucu : public QObject {
public:
    struct TIstek {
        QByteArray Metot;
        QByteArray Yol;
        QByteArray Govde;
    };

    THttpSunucu()
    {
        // Port 0 lets the system choose, and Port and Adres report the result.
        FSunucu.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&FSunucu, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = FSunucu.nextPendingConnection()) {
                ++Baglanti;
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { Oku(s); });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    quint16 Port() const { return FSunucu.serverPort(); }
    QString Adres() const { return QStringLiteral("http://127.0.0.1:%1").arg(Port()); }

    QByteArray Yanit;
    bool Yanitlama = true;
    int Baglanti = 0;
    QList<TIstek> Istekler;

private:
    void Oku(QTcpSocket* s)
    {
        QByteArray& tampon = FTamponlar[s];
        tampon += s->readAll();
        const qsizetype basSonu = tampon.indexOf("\r\n\r\n");
        if (basSonu < 0)
            return;
        const QByteArray basliklar = tampon.left(basSonu);
        qsizetype uzunluk = 0;
        for (const QByteArray& satir : basliklar.split('\n'))
            if (satir.toLower().startsWith("content-length:"))
                uzunluk = satir.mid(15).trimmed().toLongLong();
        // Waits until the body is complete: with the headers ending at offset 100 and a
        // Content-Length of 20, at least 124 bytes must be buffered.
        if (tampon.size() < basSonu + 4 + uzunluk)
            return;
        // The request line, such as "POST /rpc HTTP/1.1", splits into method and path, and value
        // gives empty arrays when parts are missing.
        const QList<QByteArray> ilk = basliklar.left(basliklar.indexOf("\r\n")).split(' ');
        Istekler.append({ilk.value(0), ilk.value(1), tampon.mid(basSonu + 4, uzunluk)});
        FTamponlar.remove(s);
        if (!Yanitlama)
            return;
        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(Yanit.size()) + "\r\n\r\n" + Yanit);
        s->disconnectFromHost();
    }

    QTcpServer FSunucu;
    QHash<QTcpSocket*, QByteArray> FTamponlar;
};
