/*
 * Computes the engine picture's layout: the minimum window size, the output frame fitted and
 * centred in the client area, the shading bands around it, the reading pointer's place and bar
 * gradient, the display to use, the scroll distance per counter interval, and the blank-screen
 * picture path. The functions keep no state between calls. Only the blank-screen lookup touches
 * the disk.
 */
#include "CikisGeometri.h"

#include <shared/text/GenelYardimci.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

double Sinirla(double x, double a, double b)
{
    return x < a ? a : (x > b ? b : x);
}

// One path step matched without regard to ASCII case, the exact name first.
QString AdBul(const QString& dizin, const QString& ad, bool dizinMi)
{
    const QFileInfo tam(dizin + ad);
    if (tam.exists() && tam.isDir() == dizinMi)
        return tam.filePath();
    const QDir::Filters suzgec = dizinMi ? QDir::Dirs | QDir::NoDotAndDotDot : QDir::Files;
    // Entries are sorted by name, so when several differ only in case, the first in that order
    // wins.
    const QFileInfoList girdiler = QDir(dizin).entryInfoList(suzgec, QDir::Name);
    for (const QFileInfo& g : girdiler) {
        if (AsciiEsit(g.fileName(), ad))
            return g.filePath();
    }
    return {};
}

QString MalzemeDosyaBul(const QString& dizinProgram, const QString& dosyaAd)
{
    QString dizin = dizinProgram;
    if (!dizin.endsWith(QLatin1Char('/')))
        dizin += QLatin1Char('/');
    // Each path step is matched on its own, so folders whose names differ only in case are found
    // too.
    const QString malzeme = AdBul(dizin, QStringLiteral("Material"), true);
    if (malzeme.isEmpty())
        return {};
    const QString bos = AdBul(malzeme + QLatin1Char('/'), QStringLiteral("Blank Screen"), true);
    if (bos.isEmpty())
        return {};
    return AdBul(bos + QLatin1Char('/'), dosyaAd, false);
}

} // namespace

std::optional<QSize> PencereBoyutDuzelt(const QSize& boyut)
{
    // Each side is raised to its minimum on its own. For example, 500x700 becomes 600x700.
    if (boyut.width() >= kPencereMinGenislik && boyut.height() >= kPencereMinYukseklik)
        return std::nullopt;
    return QSize(std::max(boyut.width(), kPencereMinGenislik), std::max(boyut.height(), kPencereMinYukseklik));
}

QRectF OlcekCerceveHesapla(const QSizeF& istemci, const QSizeF& cerceve)
{
    // A zero or negative size on either side gives an empty rectangle and avoids a division by
    // zero.
    if (cerceve.width() <= 0 || cerceve.height() <= 0 || istemci.width() <= 0 || istemci.height() <= 0)
        return {};
    const double oran = cerceve.width() / cerceve.height();
    double genislik;
    double yukseklik;
    // Client 1000x500 with frame 1920x1080: 2.0 is greater than 1.778, so the height limits the
    // frame. Height 492, width 874.7, placed at (62.7, 4).
    if (istemci.width() / istemci.height() > oran) {
        yukseklik = istemci.height() - kOlcekKenarBosluk;
        genislik = yukseklik * oran;
    } else {
        genislik = istemci.width() - kOlcekKenarBosluk;
        yukseklik = genislik / oran;
    }
    return {(istemci.width() - genislik) / 2, (istemci.height() - yukseklik) / 2, genislik, yukseklik};
}

TGolgeBantlar GolgeBantHesapla(double katmanYukseklik, const QRectF& olcekCerceve)
{
    // With frame y 4, height 492 and a layer 500 high, the bands are 4 above and 4 below.
    return {olcekCerceve.y(), katmanYukseklik - (olcekCerceve.y() + olcekCerceve.height())};
}

TIsaretciYerlesim IsaretciYerlesimHesapla(const TIsaretciAyar& ayar, double cerceveGenislik, double cerceveYukseklik)
{
    TIsaretciYerlesim s;
    const int genislik = static_cast<int>(YuvarlaCift(cerceveGenislik));
    const bool bar = ayar.TurSira == 1;
    // A hidden pointer and the bar both leave the script at full width from x 0. Only a shown bar
    // is marked visible.
    if (!ayar.Goster || bar) {
        s.BlokX = 0;
        s.YerlesimGenislik = genislik;
        s.BarGorunur = ayar.Goster && bar;
        return s;
    }
    // OkKonum 50 with a frame 529 high puts the arrow at y 200.
    s.OkY = ayar.OkKonum / 100.0 * (cerceveYukseklik - kOkYukseklik);
    if (ayar.Sagda) {
        s.OkSolaBakar = true;
        s.OkX = cerceveGenislik - kOkBlokPay - ayar.Marjin;
        s.BlokX = 0;
    } else {
        s.OkX = ayar.Marjin;
        s.BlokX = kOkBlokPay;
    }
    // The script loses 100 px of width on either side. On the left it also starts 100 px in.
    s.YerlesimGenislik = genislik - static_cast<int>(kOkBlokPay);
    s.OkGorunur = true;
    return s;
}

std::array<TGradyanDurak, 6> IsaretciGradyanHesapla(double konum, double genislik, quint32 renk, double opaklik)
{
    // Opacity 0.4 gives alpha 102. The clamp keeps out-of-range opacities within 0..255.
    const quint32 alfa = static_cast<quint32>(std::clamp<qint64>(YuvarlaCift(opaklik * 255.0), 0, 255));
    const quint32 golge = renk | (alfa << 24);
    const double yarim = genislik / 2;
    // For konum 0.5 and genislik 0.2, the stops are 0, 0.3, 0.4, 0.6, 0.7 and 1. The shading fades
    // over a tenth of the length on either side of the clear band.
    return {{{0.0f, golge},
             {static_cast<float>(Sinirla(konum - yarim - 0.1, 0, 1)), golge},
             {static_cast<float>(Sinirla(konum - yarim, 0.01, 0.99)), 0},
             {static_cast<float>(Sinirla(konum + yarim, 0.01, 0.99)), 0},
             {static_cast<float>(Sinirla(konum + yarim + 0.1, 0, 1)), golge},
             {1.0f, golge}}};
}

int EkranSiraSec(int promptEkranSira, int ekranSayisi)
{
    if (ekranSayisi <= 0)
        return -1;
    // A zero or negative sira with 3 displays gives index 1. Sira 5 with 3 displays gives index 2.
    const int n = promptEkranSira <= 0 ? std::min(ekranSayisi, 2) : std::min(promptEkranSira, ekranSayisi);
    return n - 1;
}

QRect EkranAlaniSec(const QList<QRect>& calismaAlanlari, int promptEkranSira)
{
    const int sira = EkranSiraSec(promptEkranSira, static_cast<int>(calismaAlanlari.size()));
    return sira < 0 ? QRect() : calismaAlanlari.at(sira);
}

double KaydirmaFark(double hiz, qint64 tikFark, double hizCarpan, bool hizMakArtir)
{
    // Speed 10 over 100000 ticks with factor 1 gives 3 px. The boost applies to negative speeds of
    // magnitude 15 or more too.
    double fark = hiz * 3.0 * (static_cast<double>(tikFark) / 1000000.0) * hizCarpan;
    if (hizMakArtir && std::fabs(hiz) >= 15.0)
        fark *= 2.0;
    return fark;
}

QString BosEkranDosyaBul(const QString& dizinProgram, const QString& ad)
{
    // The name comes from the settings file: a plain file name only, never a way out of the folder.
    const bool duz = !ad.isEmpty() && !ad.contains(QLatin1Char('/')) && !ad.contains(QLatin1Char('\\')) &&
                     !ad.contains(QChar(0)) && ad != QLatin1String("..");
    // A rejected or missing name falls back to Black.png. If that is missing as well, the result
    // is empty.
    QString dosya = duz ? MalzemeDosyaBul(dizinProgram, ad + QStringLiteral(".png")) : QString();
    if (dosya.isEmpty())
        dosya = MalzemeDosyaBul(dizinProgram, QStringLiteral("Black.png"));
    return dosya;
}
