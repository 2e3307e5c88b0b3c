#pragma once

#include <engine/decklink/DecklinkManager.h>
#include <platform/decklink/DecklinkSim.h>
#include <shared/core/Sayac.h>

#include <QImage>
#include <QString>

#include <atomic>
#include <memory>

// The engine's millisecond counter and the simulated card's clock, moved together by the test.
class TElleZaman final : public ISayac {
public:
    qint64 Tik() const override { return Kart->Ns() / 100; }
    void IlerletNs(qint64 ns) { Kart->Ilerlet(ns); }
    void IlerletMs(qint64 ms) { Kart->Ilerlet(ms * 1000000); }

    std::shared_ptr<TDlSimElleSaat> Kart = std::make_shared<TDlSimElleSaat>();
};

// A simulator from a configuration text, and a manager over it, on a clock the test moves.
struct TSimOrtam {
    explicit TSimOrtam(const char* yapilandirma)
        : Sim(TDecklinkSim::MetindenOku(QString::fromUtf8(yapilandirma), Zaman.Kart)), Manager(Sim.get(), Zaman)
    {
    }
    TElleZaman Zaman;
    std::unique_ptr<TDecklinkSim> Sim;
    TDecklinkManager Manager;
};

// A picture that shows any mirroring or flipping: each pixel's colour comes from its position.
inline QImage DesenResim(int genislik, int yukseklik)
{
    QImage r(genislik, yukseklik, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < yukseklik; ++y) {
        auto* satir = reinterpret_cast<quint32*>(r.scanLine(y));
        for (int x = 0; x < genislik; ++x)
            satir[x] =
                0xFF000000u | (quint32(x & 0xFF) << 16) | (quint32(y & 0xFF) << 8) | quint32((x >> 8) ^ (y >> 6));
    }
    return r;
}

inline QByteArray ResimBaytlari(const QImage& r)
{
    QByteArray b;
    for (int y = 0; y < r.height(); ++y)
        b.append(reinterpret_cast<const char*>(r.constScanLine(y)), r.width() * 4);
    return b;
}

// One frame duration in nanoseconds, rounded down.
inline qint64 KareNs(const TDecklinkDisplayMode& m)
{
    return qint64(m.FrameDuration) * 1000000000 / m.FrameTimeScale;
}
