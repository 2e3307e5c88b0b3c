/*
 * Gathers desktop helpers for forms: a process-wide cursor override, window lookup and client-area
 * capture, image conversion and copying into caller buffers, rendering a widget at a given size,
 * screen scale, a local IPv4 address, and start-up argument paths. The capture functions take an
 * IPencereYakalayici, and each overload without one uses a single static TXcbPencereYakalayici.
 * The cursor functions share GImlec, which records whether this code has an override set and which
 * code it shows.
 */
#include "FormYardimci.h"

#include <shared/core/Hata.h>
#include <shared/text/GenelYardimci.h>
#include <platform/capture/XcbPencereYakalayici.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Any value other than kImlecVarsayilan means this code has pushed exactly one override, so each
// set is matched by one restore.
qint16 GImlec = kImlecVarsayilan; // the one cursor override of the process

} // namespace

Qt::CursorShape ImlecSekil(qint16 imlec)
{
    // Codes not listed fall to the arrow; -11 and -17 both give the wait cursor, and -13 and -18
    // both give the forbidden cursor.
    switch (imlec) {
    case -3:
        return Qt::CrossCursor;
    case -4:
        return Qt::IBeamCursor;
    case -6:
        return Qt::SizeBDiagCursor;
    case -7:
        return Qt::SizeVerCursor;
    case -8:
        return Qt::SizeFDiagCursor;
    case -9:
        return Qt::SizeHorCursor;
    case -10:
        return Qt::UpArrowCursor;
    case -11:
        return Qt::WaitCursor;
    case -12:
        return Qt::DragMoveCursor;
    case -13:
    case -18:
        return Qt::ForbiddenCursor;
    case -14:
        return Qt::SplitHCursor;
    case -15:
        return Qt::SplitVCursor;
    case -17:
        return Qt::WaitCursor;
    case -19:
        return Qt::BusyCursor;
    case -20:
        return Qt::WhatsThisCursor;
    case -21:
        return Qt::PointingHandCursor;
    case -22:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void ImlecAyarla(qint16 imlec)
{
    if (imlec == kImlecVarsayilan) {
        // One value for the process: the inner operation's end also ends the outer one's hour-glass.
        if (GImlec != kImlecVarsayilan)
            QGuiApplication::restoreOverrideCursor();
        GImlec = kImlecVarsayilan;
        return;
    }
    // The first non-default code pushes an override and later ones replace it in place, so
    // repeated calls never stack further entries.
    if (GImlec == kImlecVarsayilan)
        QGuiApplication::setOverrideCursor(QCursor(ImlecSekil(imlec)));
    else
        QGuiApplication::changeOverrideCursor(QCursor(ImlecSekil(imlec)));
    GImlec = imlec;
}

qint16 ImlecGetir()
{
    return GImlec;
}

IPencereYakalayici& MasaustuYakalayici()
{
    // Built on first use and shared by every overload that takes no capturer.
    static TXcbPencereYakalayici yakalayici;
    return yakalayici;
}

quint32 PencereBul(IPencereYakalayici& yakalayici, const QString& sinif, const QString& baslik)
{
    return yakalayici.PencereBul(sinif, baslik);
}

quint32 PencereBul(const QString& sinif, const QString& baslik)
{
    return PencereBul(MasaustuYakalayici(), sinif, baslik);
}

QImage PencereGoruntuYakala(IPencereYakalayici& yakalayici, quint32 pencere)
{
    // Window 0 and an empty or zero-sized capture both give a null image, so callers need test
    // only isNull.
    if (pencere == 0)
        return {};
    QImage resim = yakalayici.IstemciYakala(pencere);
    if (resim.isNull() || resim.width() <= 0 || resim.height() <= 0)
        return {};
    return resim;
}

QImage PencereGoruntuYakala(quint32 pencere)
{
    return PencereGoruntuYakala(MasaustuYakalayici(), pencere);
}

QImage BitmapCevir(const QImage& resim)
{
    if (resim.isNull())
        return {};
    return resim.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

quint32 GriTonGetir(quint32 renk)
{
    // Only the low three bytes count, read as red, green and blue, and any top byte is dropped;
    // pure blue 0x0000FF gives 0.11*255 = 28.05, so 28 (0x1C) in every channel.
    const double r = (renk >> 16) & 0xFF;
    const double g = (renk >> 8) & 0xFF;
    const double b = renk & 0xFF;
    const auto gri = static_cast<quint32>(std::clamp<qint64>(YuvarlaCift(0.30 * r + 0.59 * g + 0.11 * b), 0, 255));
    return (gri << 16) | (gri << 8) | gri;
}

bool KontrolGoruntuAl(QImage& hedef, QWidget& kontrol, double genislik, double yukseklik)
{
    // A non-finite size becomes 0, and a finite one is rounded and clamped to 0..16384; hedef is
    // replaced by a new image of that size before any false return, so it never keeps its old
    // picture.
    const auto gen =
        static_cast<int>(std::isfinite(genislik) ? std::clamp<qint64>(YuvarlaCift(genislik), 0, 16384) : 0);
    const auto yuk =
        static_cast<int>(std::isfinite(yukseklik) ? std::clamp<qint64>(YuvarlaCift(yukseklik), 0, 16384) : 0);
    QImage karalama(gen, yuk, QImage::Format_ARGB32_Premultiplied);
    hedef = QImage(gen, yuk, QImage::Format_ARGB32_Premultiplied);
    if (karalama.isNull() || kontrol.width() <= 0 || kontrol.height() <= 0)
        return false;
    karalama.fill(Qt::transparent);
    {
        QPainter p;
        if (!p.begin(&karalama))
            return false;
        // The factors use the unrounded request: a 200x100 widget drawn into 100x50 is scaled by
        // 0.5 on each axis.
        p.scale(genislik / kontrol.width(), yukseklik / kontrol.height());
        kontrol.render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    hedef = karalama;
    return true;
}

void BitmapPikselKopyala(const QImage& resim, std::span<uchar> hedef, bool ters, int satirBayt)
{
    if (resim.isNull())
        return;
    const qsizetype kaynakSatir = resim.bytesPerLine();
    // With satirBayt 0 or less the source stride is kept.
    const qsizetype satir = satirBayt > 0 ? satirBayt : kaynakSatir;
    const qsizetype yukseklik = resim.height();
    if (qsizetype(hedef.size()) < satir * yukseklik)
        throw THata(QStringLiteral("BitmapPikselKopyala: the target holds %1 bytes, %2 are needed")
                        .arg(hedef.size())
                        .arg(satir * yukseklik));
    // Source rows of 40 bytes with satirBayt 48 copy 40 bytes and zero 8 per row; with satirBayt
    // 32 each row is cut to 32 bytes; ters writes the bottom row first.
    const qsizetype kopya = std::min(satir, kaynakSatir);
    for (qsizetype y = 0; y < yukseklik; ++y) {
        const uchar* kaynak = resim.constScanLine(static_cast<int>(ters ? yukseklik - 1 - y : y));
        uchar* yer = hedef.data() + y * satir;
        std::memcpy(yer, kaynak, kopya);
        if (kopya < satir)
            std::memset(yer + kopya, 0, satir - kopya);
    }
}

double EkranOlcekGetir()
{
    const QScreen* ekran = QGuiApplication::primaryScreen();
    return ekran ? ekran->devicePixelRatio() : 1.0;
}

QString YerelIpGetir()
{
    // The first IPv4 address of the first interface that is up, running and not loopback, in
    // allInterfaces order, wins.
    for (const QNetworkInterface& arayuz : QNetworkInterface::allInterfaces()) {
        const auto bayrak = arayuz.flags();
        if (!bayrak.testFlag(QNetworkInterface::IsUp) || !bayrak.testFlag(QNetworkInterface::IsRunning) ||
            bayrak.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& giris : arayuz.addressEntries())
            if (giris.ip().protocol() == QAbstractSocket::IPv4Protocol && !giris.ip().isLoopback())
                return giris.ip().toString();
    }
    return QStringLiteral("127.0.0.1");
}

QStringList CalismaDiziniAyarla(const QStringList& argumanlar)
{
    QStringList sonuc;
    sonuc.reserve(argumanlar.size());
    for (const QString& a : argumanlar) {
        const QFileInfo bilgi(a);
        // Only non-empty relative arguments naming an existing path become absolute, resolved
        // against the current directory before it moves to the application's directory.
        sonuc.append(!a.isEmpty() && bilgi.isRelative() && bilgi.exists() ? bilgi.absoluteFilePath() : a);
    }
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    return sonuc;
}
