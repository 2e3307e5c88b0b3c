#pragma once

#include <QImage>
#include <QString>

// Finds another program's top-level window and copies its client area; a seam so tests can give a fake.
class IPencereYakalayici {
public:
    using TPencere = quint32; // the display's window id; 0 = none

    virtual ~IPencereYakalayici() = default;
    // The top-level window with this class and caption (both compared without regard to ASCII case), or 0.
    virtual TPencere PencereBul(const QString& sinif, const QString& baslik) = 0;
    // The window's client area as a 24-bit picture (Format_RGB32); a null picture when there is no such
    // window, it is not shown, its area is empty or the copy failed.
    virtual QImage IstemciYakala(TPencere pencere) = 0;
};
