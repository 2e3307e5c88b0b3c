/*
 * Lists Contour devices by walking two sysfs class directories under sysKok and maps each match to
 * a node path under devKok. Raw HID nodes are matched by the vendor in the HID_ID line of their
 * device's uevent, and input event nodes by their id/vendor file. Each entry carries the canonical
 * sysfs path of its physical device in Aygit, so a raw node and an event node of the same device
 * can be told apart from separate devices. Both roots are parameters, so a copied tree can stand
 * in for the real ones.
 */
#include "ContourAygit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray KisaOku(const QString& yol)
{
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // At most 4096 bytes are read, and an unreadable file gives an empty array that matches
    // nothing.
    return f.read(4096);
}

quint16 Onaltilik(const QByteArray& metin, bool* tamam)
{
    // Whitespace and the trailing newline are dropped, the text is parsed as hex, and a value
    // above 16 bits is truncated.
    return quint16(metin.trimmed().toUInt(tamam, 16));
}

} // namespace

std::vector<TContourKaynak> ContourAygitlariBul(const QString& sysKok, const QString& devKok)
{
    std::vector<TContourKaynak> liste;

    const QString hidraw = sysKok + QStringLiteral("/class/hidraw");
    // Name order keeps the list order stable between calls.
    for (const QString& ad :
         QDir(hidraw).entryList({QStringLiteral("hidraw*")}, QDir::AllEntries | QDir::System, QDir::Name)) {
        const QString aygit = hidraw + QLatin1Char('/') + ad + QStringLiteral("/device");
        // HID_ID=0003:00000B33:00000030 (bus, vendor, product)
        for (const QByteArray& satir : KisaOku(aygit + QStringLiteral("/uevent")).split('\n')) {
            if (!satir.startsWith("HID_ID="))
                continue;
            const QList<QByteArray> p = satir.mid(7).split(':');
            bool t1 = false, t2 = false;
            // Only the first HID_ID line counts: a foreign vendor or a malformed line ends the
            // search for this node.
            if (p.size() != 3 || p[1].toUInt(&t1, 16) != kContourUretici || !t1)
                break;
            const quint16 urun = quint16(p[2].toUInt(&t2, 16));
            // A product code that does not parse is stored as 0, meaning unknown.
            liste.push_back({devKok + QLatin1Char('/') + ad,
                             TContourBicim::Hidraw,
                             t2 ? urun : quint16(0),
                             QFileInfo(aygit).canonicalFilePath(),
                             {}});
            break;
        }
    }

    const QString input = sysKok + QStringLiteral("/class/input");
    for (const QString& ad :
         QDir(input).entryList({QStringLiteral("event*")}, QDir::AllEntries | QDir::System, QDir::Name)) {
        const QString giris = input + QLatin1Char('/') + ad + QStringLiteral("/device");
        bool t1 = false, t2 = false;
        if (Onaltilik(KisaOku(giris + QStringLiteral("/id/vendor")), &t1) != kContourUretici || !t1)
            continue;
        const quint16 urun = Onaltilik(KisaOku(giris + QStringLiteral("/id/product")), &t2);
        // The input device's parent is the HID device that also owns the raw node.
        const QString aygit = QFileInfo(QFileInfo(giris).canonicalFilePath()).path();
        liste.push_back(
            {devKok + QStringLiteral("/input/") + ad, TContourBicim::Evdev, t2 ? urun : quint16(0), aygit, {}});
    }
    return liste;
}
