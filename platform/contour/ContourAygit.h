#pragma once

#include <platform/contour/ContourCozucu.h>

#include <QString>

#include <vector>

// One node through which a Contour device can be read.
struct TContourKaynak {
    QString Yol; // device node (or a pipe in tests)
    TContourBicim Bicim = TContourBicim::Hidraw;
    quint16 UrunKod = 0;             // 0: unknown
    QString Aygit;                   // the physical device; one node per device is opened
    std::vector<quint16> TusKodlari; // evdev: taken from the device when it opens; a pipe keeps these
};

// The Contour devices (vendor 0x0b33) that sysfs lists: raw HID nodes first, then input event nodes.
std::vector<TContourKaynak> ContourAygitlariBul(const QString& sysKok = QStringLiteral("/sys"),
                                                const QString& devKok = QStringLiteral("/dev"));
