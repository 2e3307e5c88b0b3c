/*
 * A loopback HTTP server for tests. It listens on a free port, buffers each connection's bytes
 * until the header and the Content-Length body are complete, then records the request, answers
 * with Durum and closes. It runs on the event loop of the thread that built it, so requests appear
 * in Istekler only while the test spins that loop.
 */
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

// A subtitling server on loopback: takes one request per connection and answers with Durum.
class TCCTestSunucu {
public:
    struct TIstek {
        QByteArray Bas;
        QByteArray Govde;
    };
    TCCTestSunucu()
    {
        // Port 0 lets the system choose a free port, which Url reads back.
        FSunucu.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&FSunucu, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = FSunucu.nextPendingConnection()) {
                auto tampon = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, tampon] {
                    *tampon += s->readAll();
                    // Nothing is parsed until the blank line that ends the header has arrived.
                    const qsizetype son = tampon->indexOf("\r\n\r\n");
                    if (son < 0)
                        return;
                    const QByteArray bas = tampon->left(son);
                    qsizetype uzunluk = 0;
                    // The header name is matched case-insensitively; when it is absent the body
                    // length stays 0.
                    for (const QByteArray& satir : bas.split('\n'))
                        if (satir.toLower().startsWith("content-length:"))
                            uzunluk = satir.mid(15).trimmed().toLongLong();
                    // The request is not complete until the whole body has been buffered.
                    if (tampon->size() < son + 4 + uzunluk)
                        return;
                    Istekler.push_back({bas, tampon->mid(son + 4, uzunluk)});
                    tampon->clear();
                    // A fixed two-byte body with Connection: close; Durum is read here, at reply
                    // time.
                    s->write(QByteArray("HTTP/1.1 ") + QByteArray::number(Durum) +
                             " X\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                    s->disconnectFromHost();
                });
                // Each socket deletes itself once the peer or the server closes it.
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1").arg(FSunucu.serverPort()); }

    int Durum = 200;
    std::vector<TIstek> Istekler;

private:
    QTcpServer FSunucu;
};
