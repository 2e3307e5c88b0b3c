/*
 * Encodes and decodes the one-line frames of a program's local socket, and sends a single frame as
 * a client. YerelSatirYap writes the forms that YerelSatirCoz reads, and YerelMesajGonderilebilir
 * turns away paths that a line would alter. YerelSoketGonder builds the frame, resolves the socket
 * path, then connects, writes and disconnects, with each wait bounded by beklemeMs.
 */
#include "YerelSoket.h"

#include <platform/runtime/CalismaZamani.h>

#include <QDir>
#include <QLocalSocket>

namespace {

// Only 1 to 10 ASCII digits are accepted, so signs, spaces and hex fail before conversion. The
// range check then rejects ten-digit values above 4294967295, such as 9999999999.
bool SayiOku(const QByteArray& metin, quint32& sonuc)
{
    if (metin.isEmpty() || metin.size() > 10)
        return false;
    for (char c : metin) {
        if (c < '0' || c > '9')
            return false;
    }
    bool tamam = false;
    const qulonglong deger = metin.toULongLong(&tamam);
    if (!tamam || deger > 0xFFFFFFFFull)
        return false;
    sonuc = static_cast<quint32>(deger);
    return true;
}

} // namespace

TYerelMesaj TYerelMesaj::Bildirim(quint32 wParam, quint32 lParam)
{
    TYerelMesaj m;
    m.Tur = TTur::Bildirim;
    m.WParam = wParam;
    m.LParam = lParam;
    return m;
}

TYerelMesaj TYerelMesaj::Ac(const QString& yol)
{
    TYerelMesaj m;
    m.Tur = TTur::Ac;
    m.Yol = yol;
    return m;
}

TYerelMesaj TYerelMesaj::Goster()
{
    return {};
}

std::optional<TYerelMesaj> YerelSatirCoz(const QByteArray& satirHam)
{
    QByteArray satir = satirHam;
    // The CR is dropped before the length check, so a line exactly at the limit plus a CR still
    // passes.
    if (satir.endsWith('\r'))
        satir.chop(1);
    if (satir.size() > kYerelSatirSinirBayt)
        return std::nullopt;
    if (satir == "SHOW")
        return TYerelMesaj::Goster();
    if (satir.startsWith("NOTICE ")) {
        // mid(7) skips "NOTICE ". Splitting on single spaces means a double space yields an empty
        // part that SayiOku refuses, and a third number fails the count.
        const QList<QByteArray> parca = satir.mid(7).split(' ');
        TYerelMesaj m;
        m.Tur = TYerelMesaj::TTur::Bildirim;
        if (parca.size() != 2 || !SayiOku(parca[0], m.WParam) || !SayiOku(parca[1], m.LParam))
            return std::nullopt;
        return m;
    }
    if (satir.startsWith("OPEN ")) {
        // mid(5) skips "OPEN ". Bytes that are not valid UTF-8 decode to U+FFFD, which the check
        // below refuses along with NUL.
        const QString yol = QString::fromUtf8(satir.mid(5));
        // Only a whole absolute path is taken; a relative one would depend on the sender's folder.
        if (!yol.startsWith(QLatin1Char('/')) || yol.contains(QChar(0)) || yol.contains(QChar::ReplacementCharacter))
            return std::nullopt;
        return TYerelMesaj::Ac(yol);
    }
    return std::nullopt;
}

bool YerelMesajGonderilebilir(const TYerelMesaj& mesaj)
{
    // The reader ends a line at LF and drops a CR before it.
    return mesaj.Tur != TYerelMesaj::TTur::Ac ||
           (!mesaj.Yol.contains(QLatin1Char('\n')) && !mesaj.Yol.endsWith(QLatin1Char('\r')));
}

QByteArray YerelSatirYap(const TYerelMesaj& mesaj)
{
    switch (mesaj.Tur) {
    case TYerelMesaj::TTur::Bildirim:
        // Both numbers are written in plain decimal, the only form SayiOku reads back.
        return "NOTICE " + QByteArray::number(mesaj.WParam) + ' ' + QByteArray::number(mesaj.LParam) + '\n';
    case TYerelMesaj::TTur::Ac:
        // A name the line cannot carry as it is would arrive as another name: nothing is sent.
        if (!YerelMesajGonderilebilir(mesaj))
            return {};
        return "OPEN " + mesaj.Yol.toUtf8() + '\n';
    case TYerelMesaj::TTur::Goster:
        break;
    }
    return QByteArrayLiteral("SHOW\n");
}

QString YerelSoketYolu(const QString& programAd, const QString& dizin)
{
    // An empty dizin asks CalismaZamaniDizini, which may throw. A slash is added only when
    // missing, so "/tmp/d" and "app" give "/tmp/d/app".
    QString kok = dizin.isEmpty() ? CalismaZamaniDizini() : dizin;
    if (!kok.endsWith(QLatin1Char('/')))
        kok += QLatin1Char('/');
    return kok + programAd;
}

bool YerelSoketGonder(const QString& programAd, const TYerelMesaj& mesaj, int beklemeMs, const QString& dizin)
{
    const QByteArray satir = YerelSatirYap(mesaj);
    // An OPEN that cannot be sent comes back empty and is refused here. So is a frame longer than
    // the server would keep.
    if (satir.isEmpty() || satir.size() > kYerelSatirSinirBayt)
        return false;
    QString yol;
    try {
        yol = YerelSoketYolu(programAd, dizin);
    } catch (const std::exception&) {
        return false;
    }
    QLocalSocket soket;
    // The socket is write-only and nothing is read back. True therefore means the bytes were
    // written, not that the frame was accepted.
    soket.connectToServer(yol, QIODevice::WriteOnly);
    if (!soket.waitForConnected(beklemeMs))
        return false;
    soket.write(satir);
    // waitForBytesWritten can return after a partial write, hence the loop until nothing is left.
    while (soket.bytesToWrite() > 0) {
        if (!soket.waitForBytesWritten(beklemeMs))
            return false;
    }
    soket.disconnectFromServer();
    // Waiting for the disconnect is best effort, and its result does not change the return value.
    if (soket.state() != QLocalSocket::UnconnectedState)
        soket.waitForDisconnected(beklemeMs);
    return true;
}
