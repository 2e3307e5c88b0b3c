#include "KayanBelgeYonetim.h"

#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/document/BelgeAktarim.h>
#include <shared/document/BelgeDugum.h>
#include <shared/document/BelgeGeometri.h>

#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

const QString kIlkStil = QStringLiteral("body { margin:8 8; font-size:40px;} ");
const QString kIlkHtml = QStringLiteral("Lumascrip Studio");
// The script always ends with a rule: the presenter sees where it ends.
const QString kSonCizgi = QStringLiteral("\r\n<hr>\r\n");
// On air, disabled stories and hidden content are never shown, whatever sheet came with the script.
const QString kEngineKurallar =
    QStringLiteral("\r\n[disabled]{display: none;}\r\nhidden, .hidden {  display: none; }\r\n");
constexpr quint32 kCCOmurMs = 20000;

quint32 TikGetir()
{
    using namespace std::chrono;
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

QString HataMetni(const std::exception& e)
{
    if (const auto* h = dynamic_cast<const THata*>(&e))
        return h->Mesaj();
    return QString::fromLocal8Bit(e.what());
}

int TamPiksel(double konum)
{
    return int(std::nearbyint(konum));
}

TStilModel EngineModel(const QString& stil)
{
    return TStilModel(stil + kEngineKurallar);
}

} // namespace

TKayanBelgeYonetim::TKayanBelgeYonetim(std::unique_ptr<IKayanBlok> blok, std::function<bool()> sonlaniyor)
    : TKayanBelgeYonetim(*blok, std::move(sonlaniyor))
{
    FBlokSahip = std::move(blok);
}

TKayanBelgeYonetim::TKayanBelgeYonetim(IKayanBlok& blok, std::function<bool()> sonlaniyor)
    : FBlok(blok), FSonlaniyor(std::move(sonlaniyor)), FSahip(Devir().YeniSahip()),
      FBelge(std::make_unique<QTextDocument>()), FModel(EngineModel(kIlkStil)), FBelgeHtml(kIlkHtml),
      FResimler(blok.Resimler())
{
    FResimler.clear();
    if (!FSonlaniyor)
        FSonlaniyor = [] { return false; };
    FBelge->setUndoRedoEnabled(false);
    BelgeGeometri::GenislikAyarla(FBelge.get(), FCerceveGenislik);
    FBelgeBoyut = int(kIlkHtml.size());
}

TKayanBelgeYonetim::~TKayanBelgeYonetim()
{
    // A worker still waiting on a hand-over returns without its step running.
    Devir().Iptal(FSahip);
    FBasliklar.clear();
    FResimler.clear();
}

void TKayanBelgeYonetim::Hazirla()
{
    if (!FYuklenecek)
        return;
    // Cleared first: a refused script is not imported again by every later call.
    FYuklenecek = false;
    TBelgeAktarim::Yukle(FBelge.get(), FBelgeHtml, FModel);
}

void TKayanBelgeYonetim::BelgeMetinUygula(const QString& html)
{
    FBelgeMetin = html;
    FBelgeHtml = html + kSonCizgi;
    FBelgeBoyut = int(html.size());
    FYuklenecek = true;
}

void TKayanBelgeYonetim::BelgeStilUygula(const QString& stil)
{
    FBelgeStil = stil;
    FModel = EngineModel(stil);
    FYuklenecek = true;
}

void TKayanBelgeYonetim::CerceveHazirla(int genislik)
{
    // A picture needs at least one column.
    FCerceveGenislik = std::max(1, genislik);
    // Setting the same width again would lay the whole script out once more.
    if (FBelge->textWidth() != FCerceveGenislik)
        BelgeGeometri::GenislikAyarla(FBelge.get(), FCerceveGenislik);
}

void TKayanBelgeYonetim::DoBelgeDegisti()
{
    LM_ASSERT(Devir().AnaIplikte(), return);
    Hazirla();
    FResimler.clear();
    FYukseklik = BelgeGeometri::Yukseklik(FBelge.get());
    FBlok.BlokBoyutAyarla(FCerceveGenislik, FYukseklik);
    FToplamSayfalar = int(std::ceil(FYukseklik / kSayfaYukseklik));
    FResimler.assign(size_t(FToplamSayfalar), QImage());
    AktifResimleriYap(true);
    BasliklariOlustur();
    FBlok.ResimlerDegisti();
}

void TKayanBelgeYonetim::SetGorunenAlan(double y1, double y2, bool& sayfaDegisti)
{
    LM_ASSERT(Devir().AnaIplikte(), return);
    sayfaDegisti = false;
    if (FToplamSayfalar == 0) {
        FGorunenSayfaBas = FGorunenSayfaSon = FAktifSayfaBas = FAktifSayfaSon = -1;
        sayfaDegisti = true;
        return;
    }
    const double h = FYukseklik;
    const double a = std::clamp(y1, 0.0, h);
    const double b = std::min(std::max(a, y2), h);
    // Ceiling: a top edge inside page n gives n + 1, so the active range starts at the page holding it.
    FGorunenSayfaBas = int(std::ceil(a / kSayfaYukseklik));
    FGorunenSayfaSon = int(std::ceil(b / kSayfaYukseklik));
    const int bas = std::max(0, FGorunenSayfaBas - 1);
    const int son = std::min(FGorunenSayfaSon + 1, FToplamSayfalar - 1);
    if (bas == FAktifSayfaBas && son == FAktifSayfaSon)
        return;
    FAktifSayfaBas = bas;
    FAktifSayfaSon = son;
    sayfaDegisti = true;
    AktifResimleriYap(false);
}

void TKayanBelgeYonetim::AktifResimleriOlustur(bool yenidenOlustur)
{
    Devir().Calistir(FSahip, [this, yenidenOlustur] { AktifResimleriYap(yenidenOlustur); });
}

void TKayanBelgeYonetim::AktifResimleriYap(bool yenidenOlustur)
{
    bool degisti = false;
    try {
        const int son = std::min(FAktifSayfaSon, FToplamSayfalar - 1);
        for (int i = std::max(0, FAktifSayfaBas); i <= son; ++i) {
            if (FSonlaniyor())
                break;
            if (yenidenOlustur || size_t(i) >= FResimler.size() || FResimler[size_t(i)].isNull()) {
                SayfaResimOlustur(i);
                degisti = true;
            }
        }
    } catch (const std::exception& e) {
        KorumaHataYaz(QStringLiteral("Pages Error: ") + HataMetni(e));
    }
    if (degisti)
        FBlok.ResimlerDegisti();
}

const QImage* TKayanBelgeYonetim::SayfaResimOlustur(int sayfa)
{
    if (FSonlaniyor() || sayfa < 0 || sayfa >= FToplamSayfalar)
        return nullptr;
    Hazirla();
    if (FResimler.size() < size_t(sayfa) + 1)
        FResimler.resize(size_t(sayfa) + 1);
    QImage& resim = FResimler[size_t(sayfa)];
    const QSize boyut(FCerceveGenislik, kSayfaYukseklik);
    if (resim.size() != boyut) {
        try {
            QImage yeni(boyut, QImage::Format_ARGB32_Premultiplied);
            if (yeni.isNull())
                throw THata(QStringLiteral("no memory for a %1 x %2 picture").arg(boyut.width()).arg(boyut.height()));
            resim = std::move(yeni);
        } catch (const std::exception& e) {
            KorumaHataYaz(QStringLiteral("Image Create Error: ") + HataMetni(e));
            resim = QImage();
            return nullptr;
        }
    }
    if (FSonlaniyor())
        return &resim;

    QPainter ressam;
    if (!ressam.begin(&resim)) {
        KorumaHataYaz(QStringLiteral("Image Make Error!"));
        return &resim;
    }
    try {
        // Transparent below the script's end, so the frame's background shows through there.
        ressam.setCompositionMode(QPainter::CompositionMode_Source);
        ressam.fillRect(resim.rect(), Qt::transparent);
        ressam.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const double ust = double(sayfa) * kSayfaYukseklik;
        const double yukseklik = std::min<double>(kSayfaYukseklik, BelgeGeometri::Yukseklik(FBelge.get()) - ust);
        if (yukseklik > 0) {
            ressam.translate(0, -ust);
            BelgeGeometri::Ciz(ressam, FBelge.get(), QRectF(0, ust, FCerceveGenislik, yukseklik));
        }
    } catch (const std::exception& e) {
        KorumaHataYaz(QStringLiteral("Page Create Error: ") + HataMetni(e));
    }
    ressam.end();
    return &resim;
}

void TKayanBelgeYonetim::SayfaResimSil(int sayfa)
{
    Devir().Calistir(FSahip, [this, sayfa] { ResimSil(sayfa); });
}

void TKayanBelgeYonetim::ResimSil(int sayfa)
{
    if (sayfa < 0 || size_t(sayfa) >= FResimler.size() || FResimler[size_t(sayfa)].isNull())
        return;
    FResimler[size_t(sayfa)] = QImage();
    FBlok.ResimlerDegisti();
}

void TKayanBelgeYonetim::AktifOlmayanResimleriSil()
{
    Devir().Calistir(FSahip, [this] {
        for (int i = 0; i < FAktifSayfaBas && i < FToplamSayfalar; ++i)
            ResimSil(i);
        for (int i = std::max(0, FAktifSayfaSon + 1); i < FToplamSayfalar; ++i)
            ResimSil(i);
    });
}

void TKayanBelgeYonetim::SayfaResimlerTumunuSil()
{
    Devir().Calistir(FSahip, [this] {
        FResimler.clear();
        FBlok.ResimlerDegisti();
    });
}

void TKayanBelgeYonetim::BasliklariOlustur()
{
    FBasliklar.clear();
    Hazirla();
    for (const TBaslikKonum& b : BelgeGeometri::BaslikKonumlari(FBelge.get()))
        FBasliklar.push_back({b.Kod, TamPiksel(b.Konum)});
}

double TKayanBelgeYonetim::BaslikKonumBul(const QString& kod)
{
    // No id names no element: (empty, -1) is how the engine says "no story".
    if (kod.isEmpty())
        return -1;
    Hazirla();
    for (const TBelgeDugum& d : BelgeDugum::Tumu(FBelge.get()))
        if (BelgeDugum::Oznitelik(FBelge.get(), d, QStringLiteral("id")) == kod)
            return TamPiksel(BelgeGeometri::DugumUst(FBelge.get(), d));
    return -1;
}

TKayanBelgeYonetim::TBaslik TKayanBelgeYonetim::BaslikBul(const QString& kod)
{
    if (kod.isEmpty())
        return {};
    Hazirla();
    for (const TBelgeDugum& d : BelgeDugum::Tumu(FBelge.get())) {
        if (BelgeDugum::Oznitelik(FBelge.get(), d, QStringLiteral("id")) != kod)
            continue;
        // Only the first element with the id counts, even when a later h1 carries it too.
        if (d.Etiket != u"h1")
            return {};
        return {kod, TamPiksel(BelgeGeometri::DugumUst(FBelge.get(), d))};
    }
    return {};
}

double TKayanBelgeYonetim::OncekiBaslik(const std::vector<TBaslik>& basliklar, double konum)
{
    double sonuc = -1;
    for (const TBaslik& b : basliklar) {
        if (!(konum > b.Konum))
            break;
        sonuc = b.Konum;
    }
    return sonuc;
}

double TKayanBelgeYonetim::SonrakiBaslik(const std::vector<TBaslik>& basliklar, double konum)
{
    for (const TBaslik& b : basliklar)
        if (b.Konum > konum)
            return b.Konum;
    return -1;
}

TKayanBelgeYonetim::TBaslik TKayanBelgeYonetim::GorunenBaslik(const std::vector<TBaslik>& basliklar, double ust,
                                                              double alanYukseklik)
{
    const double alt = ust + alanYukseklik;
    for (size_t i = 0; i < basliklar.size(); ++i) {
        const double p = basliklar[i].Konum;
        if (ust <= p && p <= alt)
            return basliklar[i];
        // The first story below the window: the one before it is still being read.
        if (p > alt)
            return basliklar[i == 0 ? 0 : i - 1];
        if (i + 1 == basliklar.size() && p < ust)
            return basliklar[i];
    }
    return {};
}

double TKayanBelgeYonetim::KonumOncekiBaslik(double konum) const
{
    return OncekiBaslik(FBasliklar, konum);
}

double TKayanBelgeYonetim::KonumSonrakiBaslik(double konum) const
{
    return SonrakiBaslik(FBasliklar, konum);
}

TKayanBelgeYonetim::TBaslik TKayanBelgeYonetim::KonumGorunenBaslikGetir() const
{
    return GorunenBaslik(FBasliklar, -FBlok.BlokY(), FBlok.AlanYukseklik());
}

TKayanBelgeYonetim::TBaslik TKayanBelgeYonetim::KonumBaslikGoreceliGetir() const
{
    TBaslik b = KonumGorunenBaslikGetir();
    if (!b.Kod.isEmpty())
        b.Konum = -TamPiksel(FBlok.BlokY()) - b.Konum;
    else
        b.Konum = -1;
    return b;
}

void TKayanBelgeYonetim::KonumBaslikGoreceliGit(const TBaslik& goreceli)
{
    const TBaslik b = BaslikBul(goreceli.Kod);
    if (!b.Kod.isEmpty())
        FBlok.BlokYAyarla(-(double(b.Konum) + goreceli.Konum));
}

double TKayanBelgeYonetim::KonumImlec()
{
    Hazirla();
    const double konum = BelgeGeometri::ImlecKonum(FBelge.get());
    return konum < 0 ? -1 : TamPiksel(konum);
}

QString TKayanBelgeYonetim::CCAktifSatirlariGetir() const
{
    return {};
}

QString TKayanBelgeYonetim::CCAktifSatirlar() const
{
    return quint32(TikGetir() - FCCAktifSatirlarZaman) <= kCCOmurMs ? FCCAktifSatirlar : QString();
}
