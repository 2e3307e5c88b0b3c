/*
 * Picks a TCP port that is free right now. It reads where the system starts handing out connecting
 * ports, then tries random ports up to 12000 below that start. If none is free, it falls back to a
 * port the system assigns.
 */
#include "BosPort.h"

#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>

#include <algorithm>

namespace {

// The first port of the system's range for connecting sockets.
int BaglanmaAraligiBasi()
{
    QFile f(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (f.open(QIODevice::ReadOnly)) {
        bool tamam = false;
        const int bas = QString::fromLatin1(f.readAll()).simplified().section(QLatin1Char(' '), 0, 0).toInt(&tamam);
        if (tamam && bas > 2048)
            return bas;
    }
    return 32768;
}

bool Bos(quint16 port)
{
    QTcpServer s;
    return s.listen(QHostAddress::Any, port);
}

} // namespace

quint16 BosPort()
{
    const int ust = BaglanmaAraligiBasi();
    // With the usual start of 32768, ports come from 20768 up to 32767, and the floor keeps them
    // above 1024.
    const int alt = std::max(1024, ust - 12000);
    for (int deneme = 0; deneme < 500; ++deneme) {
        const auto port = quint16(QRandomGenerator::global()->bounded(alt, ust));
        if (Bos(port))
            return port;
    }
    QTcpServer s;
    return s.listen(QHostAddress::Any, 0) ? s.serverPort() : 0;
}
