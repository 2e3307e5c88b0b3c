/*
 * A raw MOS peer for tests that sends text as UTF-16BE bytes over a loopback socket and cuts what
 * comes back into whole messages ending in "</mos>\r\n". The readyRead handler appends the raw
 * bytes to Ham, decodes them into FHavuz and moves each complete message into Mesajlar. Turler and
 * Kimlikler parse every stored message again on each call.
 */
#include "MosEs.h"

#include <shared/text/GenelYardimci.h>
#include <studio/mos/MosXml.h>
#include <tests/support/Bekle.h>

TMosEs::TMosEs()
{
    QObject::connect(&FSoket, &QTcpSocket::readyRead, [this] {
        const QByteArray yeni = FSoket.readAll();
        Ham += yeni;
        // The decoder keeps a code unit split across reads; only what follows the last whole message is searched,
        // so thousands of answers are taken in time linear in their size.
        FHavuz += FCozucu.decode(yeni);
        qsizetype konum = 0;
        for (;;) {
            const qsizetype son = FHavuz.indexOf(QLatin1String("</mos>\r\n"), konum);
            if (son < 0)
                break;
            // "</mos>\r\n" is 8 characters, so son + 8 is just past the message: a terminator
            // found at 100 ends the message at 108.
            Mesajlar.append(FHavuz.mid(konum, son + 8 - konum));
            konum = son + 8;
        }
        // Only the consumed prefix is dropped, so a half-received message waits in the pool for
        // the next read.
        FHavuz.remove(0, konum);
    });
}

bool TMosEs::Baglan(quint16 port, int ms)
{
    FSoket.connectToHost(QHostAddress::LocalHost, port);
    return DonguyleBekle([this] { return FSoket.state() == QAbstractSocket::ConnectedState; }, ms);
}

void TMosEs::Yaz(const QString& metin)
{
    YazBayt(Utf16Be(metin));
}

void TMosEs::YazBayt(const QByteArray& bayt)
{
    FSoket.write(bayt);
    FSoket.flush();
}

bool TMosEs::Bekle(int adet)
{
    // Counts every message since construction, not only new ones.
    return DonguyleBekle([&] { return Mesajlar.size() >= adet; });
}

bool TMosEs::KapandiBekle()
{
    return DonguyleBekle([this] { return FSoket.state() == QAbstractSocket::UnconnectedState; });
}

QStringList TMosEs::Turler() const
{
    QStringList t;
    for (const QString& m : Mesajlar) {
        TMosXml x;
        x.XmlYukle(m);
        t.append(x.VeriTur);
    }
    return t;
}

QStringList TMosEs::Kimlikler(const QString& tur) const
{
    QStringList k;
    for (const QString& m : Mesajlar) {
        TMosXml x;
        x.XmlYukle(m);
        if (x.VeriTur == tur)
            k.append(x.VeriMsgID);
    }
    return k;
}

QByteArray Utf16Be(const QString& metin)
{
    QByteArray b;
    // Each UTF-16 code unit goes high byte first, so 'A' (0x0041) becomes 0x00 0x41.
    for (const QChar c : metin) {
        b.append(char(c.unicode() >> 8));
        b.append(char(c.unicode() & 0xFF));
    }
    return b;
}

QString NcsMesaj(const QString& govde, const QString& msgID)
{
    // Ends with the same "</mos>\r\n" terminator that the reader splits on.
    return QStringLiteral("<mos>\r\n  <mosID>studio.mos</mosID>\r\n  <ncsID>ncs.test</ncsID>\r\n  <messageID>") +
           msgID + QStringLiteral("</messageID>\r\n  ") + govde + QStringLiteral("\r\n</mos>\r\n");
}

QString MesajDeger(const QString& mesaj, const QString& ad)
{
    return EtiketIcMetin(mesaj, ad);
}
