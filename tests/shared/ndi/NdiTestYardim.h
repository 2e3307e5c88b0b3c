#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <functional>

namespace ndi_test {

constexpr int kUzunBeklemeMs = 10000;

// Runs the event loop until the condition holds or the generous deadline passes.
inline bool Bekle(const std::function<bool()>& kosul, int ms = kUzunBeklemeMs)
{
    QDeadlineTimer son(ms);
    while (!kosul() && !son.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return kosul();
}

// Threads of this process with that name.
inline int IplikSayisi(const QByteArray& ad)
{
    int n = 0;
    const QStringList gorevler = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& g : gorevler) {
        QFile f(QStringLiteral("/proc/self/task/%1/comm").arg(g));
        if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == ad)
            ++n;
    }
    return n;
}

// A picture with one colour per row band: top half ust, bottom half alt.
inline QImage IkiRenk(int w, int h, QRgb ust, QRgb alt)
{
    QImage r(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            r.setPixel(x, y, y < h / 2 ? ust : alt);
    return r;
}

inline QRgb Piksel(const QByteArray& bgra, int stride, int x, int y)
{
    const auto* p = reinterpret_cast<const uchar*>(bgra.constData()) + y * stride + x * 4;
    return qRgba(p[2], p[1], p[0], p[3]);
}

} // namespace ndi_test
