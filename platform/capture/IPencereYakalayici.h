#pragma once

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>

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
    // For a preview: the top-left part of the client area, its width and height divided by bolen (1 or more;
    // rounded, halves to even), scaled down to fit within enFazla, aspect kept, sampled rather than smoothed; a
    // null picture as above. The default copies the whole area first; an implementation may read only the pixels
    // it keeps.
    virtual QImage IstemciYakalaOlcekli(TPencere pencere, double bolen, QSize enFazla)
    {
        QImage tam = IstemciYakala(pencere);
        if (tam.isNull())
            return tam;
        const QSize alan = KirpAlan(tam.size(), bolen);
        if (alan != tam.size())
            tam = tam.copy(QRect(QPoint(0, 0), alan));
        return tam.scaled(enFazla.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::FastTransformation);
    }

    static QSize KirpAlan(QSize boyut, double bolen)
    {
        if (!(bolen > 1))
            return boyut;
        return QSize(std::max(1, int(std::nearbyint(boyut.width() / bolen))),
                     std::max(1, int(std::nearbyint(boyut.height() / bolen))));
    }
};
