#include "KareBesteci.h"

#include <engine/picture/SpotKatman.h>
#include <engine/scroll/KayanBlok.h>
#include <shared/core/Koruma.h>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

void KareCiz(QPainter& p, const TKareDurum& d, bool zeminDahil)
{
    const double fw = d.Cerceve.width();
    const double fh = d.Cerceve.height();
    p.save();
    p.setClipRect(QRectF(0, 0, fw, fh), Qt::IntersectClip);
    if (zeminDahil)
        p.fillRect(QRectF(0, 0, fw, fh), QColor::fromRgba(d.ZeminRenk));
    if (d.Ayna) {
        p.translate(fw, 0);
        p.scale(-1, 1);
    }
    if (d.BlokGorunur)
        TKayanBlok::SayfalariCiz(p, d.Sayfalar, d.BlokX, fh, d.BlokY);
    if (d.BarGorunur) {
        QLinearGradient gradyan(0, fh, 0, 0); // the stops run from the bottom up
        for (const TGradyanDurak& g : d.BarGradyan)
            gradyan.setColorAt(g.Konum, QColor::fromRgba(g.Renk));
        p.fillRect(QRectF(0, 0, fw, fh), gradyan);
    }
    if (d.OkGorunur) {
        const QRectF kutu(d.OkX, d.OkY, kOkGenislik, kOkYukseklik);
        const QRectF ic = kutu.adjusted(12, 10, -12, -10);
        QPainterPath ok;
        if (d.OkSolaBakar) {
            ok.moveTo(ic.right(), ic.top());
            ok.lineTo(ic.left(), ic.center().y());
            ok.lineTo(ic.right(), ic.bottom());
        } else {
            ok.moveTo(ic.left(), ic.top());
            ok.lineTo(ic.right(), ic.center().y());
            ok.lineTo(ic.left(), ic.bottom());
        }
        ok.closeSubpath();
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(ok, QColor::fromRgba(d.OkRenk));
    }
    if (!d.BosEkran.isNull())
        p.drawImage(QRectF(0, 0, fw, fh), d.BosEkran);
    if (d.SpotGorunur)
        TSpotKatman::KutuCiz(p, QRectF(0, 0, fw, fh), d.SpotYazi);
    p.restore();
}

QImage& TKareHavuz::Al(QSize boyut)
{
    for (QImage& r : FResimler) {
        if (r.size() == boyut && r.isDetached()) {
            r.fill(Qt::transparent);
            return r;
        }
    }
    // All are held: a new one takes the next place; the one it replaces lives on with its holders.
    QImage& yer = FResimler[FSiradaki];
    FSiradaki = (FSiradaki + 1) % FResimler.size();
    yer = QImage(boyut, QImage::Format_ARGB32_Premultiplied);
    yer.fill(Qt::transparent);
    return yer;
}

TKareIsci::TKareIsci(const char* ad)
    : FIsci(QByteArray(ad), [this] {
          {
              std::lock_guard k(FKilit);
              FDur = true;
              FBekleyen = nullptr;
          }
          FKosul.notify_all();
          FBosKosul.notify_all();
      })
{
    FIsci.Baslat([this] { Dongu(); });
}

TKareIsci::~TKareIsci()
{
    FIsci.Durdur();
}

void TKareIsci::Ver(std::function<void()> is)
{
    {
        std::lock_guard k(FKilit);
        if (FDur)
            return;
        FBekleyen = std::move(is);
    }
    FKosul.notify_all();
}

bool TKareIsci::Bos() const
{
    std::lock_guard k(FKilit);
    return !FBekleyen && !FCalisiyor;
}

void TKareIsci::Bekle()
{
    std::unique_lock k(FKilit);
    FBosKosul.wait(k, [this] { return FDur || (!FBekleyen && !FCalisiyor); });
}

void TKareIsci::Dongu()
{
    for (;;) {
        std::function<void()> is;
        {
            std::unique_lock k(FKilit);
            FCalisiyor = false;
            if (!FBekleyen)
                FBosKosul.notify_all();
            FKosul.wait(k, [this] { return FDur || FBekleyen; });
            if (FDur)
                return;
            is = std::move(FBekleyen);
            FBekleyen = nullptr;
            FCalisiyor = true;
        }
        KorumaliCalistir(QStringLiteral("Engine Output Exception: "), is);
    }
}
