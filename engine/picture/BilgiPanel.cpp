/*
 * Keeps the four cells of the operator's strip (speed, document, engine paint rate and NDI
 * stream). A once-a-second timer fills them from the context's value callback, and the engine
 * window's paints measure the paint rate through FormPaint. Ciz draws the cells centred on the
 * window's bottom edge, with a close cross whose click hides the panel and stores that state.
 * Refreshed texts and visibility changes go out through the optional OnGuncellendi callback.
 * TCCSaat is a separate 200 ms timer that calls the caption hook.
 */
#include "BilgiPanel.h"

#include <shared/core/Hata.h>
#include <shared/core/Sayac.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>

#include <QFont>
#include <QPainter>
#include <QPen>

namespace {

constexpr quint32 kPanelRenk = 0xFF202223;
constexpr double kPanelOpaklik = 0.97;
constexpr quint32 kBaslikRenk = 0xFF6C6A6A;
constexpr double kBaslikOpaklik = 0.95;
constexpr quint32 kDegerRenk = 0xFF9DDAC6;
constexpr quint32 kDetayRenk = 0xFFF0F8FF; // alice blue
constexpr double kKapatOpaklik = 0.66;
constexpr double kPasifOpaklik = 0.6; // a disabled cell
constexpr double kBaslikYukseklik = 21;
constexpr double kDetayYukseklik = 15;

// The number as YuvarlaCift rounds it, in QString::number's default format.
QString Tam(double deger)
{
    return QString::number(YuvarlaCift(deger));
}

// Multiplies the painter's current opacity for this one text and then restores it, so a disabled
// cell's dimming carries into its texts. The font size and pen stay set for whoever paints next.
void YaziCiz(QPainter& p, const QRectF& alan, int piksel, quint32 renk, double opaklik, int hiza, const QString& metin)
{
    QFont f = p.font();
    f.setPixelSize(piksel);
    p.setFont(f);
    p.setPen(QColor::fromRgba(renk));
    const double eski = p.opacity();
    p.setOpacity(eski * opaklik);
    p.drawText(alan, hiza, metin);
    p.setOpacity(eski);
}

} // namespace

TBilgiPanel::TBilgiPanel(TBaglam baglam) : FBaglam(std::move(baglam))
{
    // OnGuncellendi may be empty, but without these two neither the paint rate nor the cells could
    // be filled.
    if (!FBaglam.Sayac || !FBaglam.DegerGetir)
        throw THata(QStringLiteral("TBilgiPanel needs a counter and the values."));
    FHucre[hHiz] = {QStringLiteral("SPEED"), QStringLiteral("0"), {}, true};
    FHucre[hDoc] = {QStringLiteral("DOC"), QStringLiteral("0%"), QStringLiteral("0k"), true};
    FHucre[hEngine] = {QStringLiteral("ENGINE"), QStringLiteral("0"), {}, true};
    // The IP cell starts disabled and stays so until a tick reports a running stream.
    FHucre[hIP] = {QStringLiteral("IP"), QStringLiteral("0"), QStringLiteral("not loaded"), false};
    // Runs at raised priority with a one-second interval, through the context's hand-over when one
    // is given and the process-wide one otherwise.
    FBilgiSaat = std::make_unique<TEszamansizSaat>(
        QStringLiteral("bilgi-saat"), kSaatAralikMs, true, QStringLiteral("Info Panel Exception: "),
        [this] { BilgiSaatTimer(); }, FBaglam.Devir ? *FBaglam.Devir : Devir());
    // When this is false the timer stays stopped and the caller drives BilgiSaatTimer itself.
    if (FBaglam.SaatBaslat)
        FBilgiSaat->Baslat();
}

TBilgiPanel::~TBilgiPanel()
{
    // Stops the timer while every member still exists, so no tick can reach BilgiSaatTimer on a
    // half-destroyed panel.
    FBilgiSaat->Durdur();
}

void TBilgiPanel::BilgiSaatTimer()
{
    const TBilgiDeger d = FBaglam.DegerGetir();
    const TAyarEngine& a = Ayar;
    FHucre[hHiz].Deger = Tam(d.Hiz);
    FHucre[hHiz].Detay = a.HizCarpanMetinGetir() + (a.PromptDongu ? QStringLiteral(" Loop") : QString());
    FHucre[hDoc].Deger = Tam(d.KonumOran) + u'%';
    FHucre[hDoc].Detay = Tam(d.BelgeBoyut / 1000.0) + u'k';
    FHucre[hEngine].Detay = a.YayinCozunurluk;
    // Without a running stream the cell keeps its last texts and shows disabled.
    FHucre[hIP].Etkin = d.NdiYayinAktif;
    if (d.NdiYayinAktif) {
        FHucre[hIP].Deger = Tam(d.NdiFps);
        FHucre[hIP].Detay = d.NdiYayinAdi;
    }
    DoGuncellendi();
}

void TBilgiPanel::FormPaint()
{
    if (!FGorunur)
        return;
    // A start time of 0 means no measurement is running, so the first visible paint only sets the
    // start.
    const quint32 simdi = FBaglam.Sayac->Ms();
    if (FFormPaintZaman == 0) {
        FFormPaintZaman = simdi;
        FPaintSayac = 0;
        return;
    }
    ++FPaintSayac;
    // Unsigned subtraction, so the difference stays right when the millisecond counter wraps.
    const quint32 gecen = simdi - FFormPaintZaman;
    if (gecen >= kOlcumMs) {
        // Paints per second over the interval: 120 paints in 2000 ms gives 120 × 1000 / 2000 = 60.
        FHucre[hEngine].Deger = Tam(FPaintSayac * 1000.0 / gecen);
        FFormPaintZaman = simdi;
        FPaintSayac = 0;
    }
}

void TBilgiPanel::SetGorunur(bool gorunur)
{
    // An unchanged state triggers no repaint request.
    if (FGorunur == gorunur)
        return;
    FGorunur = gorunur;
    DoGuncellendi();
}

void TBilgiPanel::GorunurDegistir()
{
    SetGorunur(!FGorunur);
    Ayar.PromptInfoPanel = FGorunur;
}

void TBilgiPanel::BilgiKapatClick()
{
    SetGorunur(false);
    Ayar.PromptInfoPanel = false;
}

bool TBilgiPanel::FareBasildi(const QPointF& nokta, const QRectF& pencere)
{
    // A hidden panel never takes a click, even one that falls where the button would be.
    if (!FGorunur || !KapatAlan(pencere).contains(nokta))
        return false;
    BilgiKapatClick();
    return true;
}

void TBilgiPanel::DoGuncellendi()
{
    if (FBaglam.OnGuncellendi)
        FBaglam.OnGuncellendi();
}

QRectF TBilgiPanel::PanelAlan(const QRectF& pencere)
{
    // For a window 1000 wide whose bottom is at 700, the panel spans x 260.5 to 739.5 and y 632 to
    // 700.
    return QRectF(pencere.center().x() - kPanelGenislik / 2, pencere.bottom() - kPanelYukseklik, kPanelGenislik,
                  kPanelYukseklik);
}

QRectF TBilgiPanel::KapatAlan(const QRectF& pencere)
{
    const QRectF panel = PanelAlan(pencere);
    // The top-right corner of the panel, 25 by 22.
    return QRectF(panel.right() - kKapatGenislik, panel.top(), kKapatGenislik, kKapatYukseklik);
}

void TBilgiPanel::Ciz(QPainter& p, const QRectF& pencere) const
{
    if (!FGorunur)
        return;
    const QRectF panel = PanelAlan(pencere);
    // Saved and restored, so the opacity, pen, font and hints set here do not leak to the caller's
    // later painting.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(kPanelOpaklik);
    p.fillRect(panel, QColor::fromRgba(kPanelRenk));
    // Four cells of 114 fill 456 of the 479 px, so the close button at the right edge overlaps
    // only the last 2 px of the IP cell.
    for (int i = 0; i < int(FHucre.size()); ++i) {
        const THucre& h = FHucre[static_cast<size_t>(i)];
        const QRectF hucre(panel.left() + i * kHucreGenislik, panel.top(), kHucreGenislik, kPanelYukseklik);
        // A disabled cell paints at 0.6 of the panel opacity, and YaziCiz multiplies each text's
        // own opacity on top of that.
        p.setOpacity(kPanelOpaklik * (h.Etkin ? 1.0 : kPasifOpaklik));
        YaziCiz(p, QRectF(hucre.left(), hucre.top(), hucre.width(), kBaslikYukseklik), 12, kBaslikRenk, kBaslikOpaklik,
                Qt::AlignCenter, h.Baslik);
        // The value band is the 32 px left between the 21 px title and the 15 px detail (68 − 21 −
        // 15), with its text aligned to the band's bottom.
        YaziCiz(p,
                QRectF(hucre.left(), hucre.top() + kBaslikYukseklik, hucre.width(),
                       kPanelYukseklik - kBaslikYukseklik - kDetayYukseklik),
                23, kDegerRenk, 1, Qt::AlignHCenter | Qt::AlignBottom, h.Deger);
        // The IP detail carries the stream name and gets a smaller font than the other details.
        YaziCiz(p, QRectF(hucre.left(), hucre.bottom() - kDetayYukseklik, hucre.width(), kDetayYukseklik),
                i == hIP ? 9 : 11, kDetayRenk, 1, Qt::AlignCenter, h.Detay);
    }
    // The close button: a cross in place of the symbol-font glyph.
    const QRectF kapat = KapatAlan(pencere).adjusted(7, 5, -7, -5);
    p.setOpacity(kPanelOpaklik * kKapatOpaklik);
    p.setPen(QPen(QColor::fromRgba(kDetayRenk), 2));
    p.drawLine(kapat.topLeft(), kapat.bottomRight());
    p.drawLine(kapat.topRight(), kapat.bottomLeft());
    p.restore();
}

TCCSaat::TCCSaat(bool baslat, TDevir& devir)
    : FSaat(
          QStringLiteral("cc-saat"), kAralikMs, false, QStringLiteral("CC Exception: "), [this] { CCSaatTimer(); },
          devir)
{
    if (baslat)
        FSaat.Baslat();
}

void TCCSaat::CCSaatTimer()
{
    // Restores the earlier state afterwards, so a timer that was already disabled stays disabled.
    const bool aktif = FSaat.Aktif();
    FSaat.SetAktif(false);
    CCGonder();
    FSaat.SetAktif(aktif);
}
