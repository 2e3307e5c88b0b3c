#include "SpotKatman.h"

#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/core/Sayac.h>
#include <shared/text/GenelYardimci.h>

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <limits>

namespace {

const QString kKoruma = QStringLiteral("Spot Exception: ");

qint64 Parca(const QString& metin)
{
    return TamSayiOkuGevsek(Kirp(metin));
}

QString IkiHane(qint64 deger)
{
    return QStringLiteral("%1").arg(deger, 2, 10, QLatin1Char('0'));
}

} // namespace

TSpotKatman::TSpotKatman(TBaglam baglam) : FBaglam(std::move(baglam))
{
    if (!FBaglam.Sayac || !FBaglam.Hiz || !FBaglam.CikislariVer)
        throw THata(QStringLiteral("TSpotKatman needs a counter, the speed and the output feed."));
    // One shot at a time, each set against the counter: a coarse repeating timer may tick early, find the
    // countdown's second not yet gone and then hold it a second too long.
    FSaat.setSingleShot(true);
    FSaat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FSaat, &QTimer::timeout, &FSaat, [this] {
        ++FSaatTik;
        KorumaliCalistir(kKoruma, [this] { SpotSaatTimer(); });
        if (FSaatAcik)
            SaatKur();
    });
}

QDateTime TSpotKatman::Simdi() const
{
    return FBaglam.Simdi ? FBaglam.Simdi() : QDateTime::currentDateTime();
}

qint32 TSpotKatman::SayacSureOku(const QString& veri)
{
    TMetinDizi p;
    MetinBol(veri, QStringLiteral(":"), p);
    qint64 toplam = 0;
    if (p.size() == 1)
        toplam = Parca(p[0]);
    else if (p.size() == 2)
        toplam = Parca(p[0]) * 60 + Parca(p[1].left(2));
    else if (p.size() >= 3)
        toplam = Parca(p[0]) * 3600 + Parca(p[1].left(2)) * 60 + Parca(p[2].left(2));
    // A total beyond 32 bits would wrap into a negative length: refuse it.
    if (toplam > std::numeric_limits<qint32>::max() || toplam < std::numeric_limits<qint32>::min())
        return 0;
    return static_cast<qint32>(toplam);
}

void TSpotKatman::SaatBaslat()
{
    // A countdown counts from its own start; the clock and the date keep the tick they have.
    const bool yeniden = !FSaatAcik || FAktifKomut == QLatin1String("SAYAC");
    FSaatAcik = true;
    if (yeniden)
        SaatKur();
}

void TSpotKatman::SaatDurdur()
{
    FSaatAcik = false;
    FSaat.stop();
}

void TSpotKatman::SaatKur()
{
    const quint32 simdi = FBaglam.Sayac->Ms();
    quint32 aralik = kSaatAralikMs;
    // The countdown's next whole second since its start; a tick that comes before it only waits out the rest.
    if (FAktifKomut == QLatin1String("SAYAC"))
        aralik = kSaatAralikMs - (simdi - FAktifBaslangic) % kSaatAralikMs; // wrap-safe
    FSaatSonrakiMs = simdi + aralik;
    FSaat.start(int(aralik));
}

void TSpotKatman::SunucuKomutIsle_Spot(const QString& param, const QString& veri)
{
    FAktifKomut = param;
    if (param == QLatin1String("AL")) {
        FGorunur = false;
        SaatDurdur();
    } else if (param == QLatin1String("YAZI")) {
        SaatDurdur();
        FYazi = veri;
        FGorunur = true;
    } else if (param == QLatin1String("SAAT") || param == QLatin1String("TARIH")) {
        SpotSaatTimer();
        SaatBaslat();
        FGorunur = true;
    } else if (param == QLatin1String("SAYAC")) {
        const qint32 toplam = SayacSureOku(veri);
        if (toplam > 0) {
            FAktifBaslangic = FBaglam.Sayac->Ms();
            FAktifSayac = toplam;
            SpotSaatTimer();
            SaatBaslat();
            FGorunur = true;
        }
    }
    DoSpotGuncellendi();
}

void TSpotKatman::SpotSaatTimer()
{
    QString yeni;
    if (FAktifKomut == QLatin1String("SAAT")) {
        yeni = Simdi().time().toString(QStringLiteral("hh:mm:ss"));
    } else if (FAktifKomut == QLatin1String("TARIH")) {
        yeni = FBaglam.Yerel.toString(Simdi().date(), QStringLiteral("d MMMM yyyy dddd"));
    } else if (FAktifKomut == QLatin1String("SAYAC")) {
        const quint32 gecenMs = FBaglam.Sayac->Ms() - FAktifBaslangic; // wrap-safe
        const qint64 kalan = qint64(FAktifSayac) - qint64(gecenMs / 1000);
        if (kalan < 0) {
            if (!FGorunur)
                return;
            FGorunur = false;
        } else {
            const qint64 s = kalan % 60;
            const qint64 m = (kalan / 60) % 60;
            const qint64 h = kalan / 3600;
            yeni = h > 0 ? IkiHane(h) + u':' + IkiHane(m) + u':' + IkiHane(s) : IkiHane(m) + u':' + IkiHane(s);
        }
    }
    if (yeni == FYazi)
        return;
    FYazi = yeni;
    DoSpotGuncellendi();
}

void TSpotKatman::KaydirmaAdimi()
{
    if (FSaatAcik)
        SpotSaatTimer();
}

void TSpotKatman::GorunumSpot()
{
    FGorunur = !FGorunur;
    DoSpotGuncellendi();
}

void TSpotKatman::Durdur()
{
    SaatDurdur();
}

void TSpotKatman::DoSpotGuncellendi()
{
    // While scrolling, the steps feed the outputs.
    if (FBaglam.Hiz() == 0)
        FBaglam.CikislariVer();
}

QRectF TSpotKatman::Kutu(const QRectF& cerceve)
{
    return QRectF(cerceve.right() - kGenislik, cerceve.bottom() - kAltBosluk - kYukseklik, kGenislik, kYukseklik);
}

void TSpotKatman::Ciz(QPainter& p, const QRectF& cerceve) const
{
    if (FGorunur)
        KutuCiz(p, cerceve, FYazi);
}

void TSpotKatman::KutuCiz(QPainter& p, const QRectF& cerceve, const QString& yaziMetin)
{
    const QRectF kutu = Kutu(cerceve);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath yol;
    yol.addRoundedRect(kutu, kKoseYaricap, kKoseYaricap);
    p.fillPath(yol, QColor::fromRgba(kZeminRenk));
    p.setClipPath(yol, Qt::IntersectClip);
    QFont yazi = p.font();
    yazi.setPixelSize(kYaziPiksel);
    p.setFont(yazi);
    p.setPen(Qt::black);
    // Margins 8 left and right, -8 at the top: the text sits a little high in the box.
    p.drawText(kutu.adjusted(8, -8, -8, 0), Qt::AlignCenter | Qt::TextWordWrap, yaziMetin);
    p.restore();
}
