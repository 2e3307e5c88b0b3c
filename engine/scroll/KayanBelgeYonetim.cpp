/*
 * Keeps a script laid out in a QTextDocument at the output width and cuts it into fixed-height
 * page pictures that the scrolling block shows, only around the visible area. New text and style
 * sheets are checked and staged, then imported on the main thread by Hazirla when first needed, or
 * by a TBelgeYukleyici worker whose result YuklemeYerlestir swaps in. Every import, width change
 * and scale change raises a generation number. Pictures, worker requests and pre-painted pages
 * carry the generation they were made for, and are placed only while it still matches. Pages in
 * view are drawn at once; other active pages can go to a TSayfaCizici worker, with one spare
 * buffer and one page-ahead buffer reused to limit memory, and top-level h1 headings are collected
 * after each re-layout for story navigation.
 */
#include "KayanBelgeYonetim.h"

#include <engine/scroll/BelgeSinir.h>
#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/core/Sayac.h>
#include <shared/document/BelgeAktarim.h>
#include <shared/document/BelgeDugum.h>
#include <shared/document/BelgeGeometri.h>

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

const QString kIlkStil = QStringLiteral("body { margin:8 8; font-size:40px;} ");
const QString kIlkHtml = QStringLiteral("Lumascrip Studio");
// The script always ends with a rule: the presenter sees where it ends.
const QString kSonCizgi = QStringLiteral("\r\n<hr>\r\n");
// On air, disabled stories and hidden content are never shown, whatever sheet came with the script.
const QString kEngineKurallar =
    QStringLiteral("\r\n[disabled]{display: none;}\r\nhidden, .hidden {  display: none; }\r\n");
// How long, in ms, the text stored in FCCAktifSatirlar is still returned after its time stamp.
constexpr quint32 kCCOmurMs = 20000;

// A THata carries its own QString message; any other exception gives what(), decoded with the
// local 8-bit codec.
QString HataMetni(const std::exception& e)
{
    if (const auto* h = dynamic_cast<const THata*>(&e))
        return h->Mesaj();
    return QString::fromLocal8Bit(e.what());
}

// Uses the current rounding mode, which by default sends halves to the even neighbour: 12.5 gives
// 12 and 13.5 gives 14.
int TamPiksel(double konum)
{
    return int(std::nearbyint(konum));
}

// The engine rules are appended after the given sheet, so they come last in the combined text.
TStilModel EngineModel(const QString& stil)
{
    return TStilModel(stil + kEngineKurallar);
}

} // namespace

// Delegates first so FBlok binds to *blok; moving the unique_ptr into FBlokSahip afterwards leaves
// the pointed-to object where it is, so the reference stays valid.
TKayanBelgeYonetim::TKayanBelgeYonetim(std::unique_ptr<IKayanBlok> blok, std::function<bool()> sonlaniyor)
    : TKayanBelgeYonetim(*blok, std::move(sonlaniyor))
{
    FBlokSahip = std::move(blok);
}

// FYeniModel starts as a copy of FModel and FYuklenecek starts true, so the first Hazirla imports
// the initial text with the initial sheet.
TKayanBelgeYonetim::TKayanBelgeYonetim(IKayanBlok& blok, std::function<bool()> sonlaniyor)
    : FBlok(blok), FSonlaniyor(std::move(sonlaniyor)), FSahip(Devir().YeniSahip()),
      FBelge(std::make_unique<QTextDocument>()), FModel(EngineModel(kIlkStil)), FBelgeHtml(kIlkHtml),
      FYeniHtml(kIlkHtml), FYeniModel(FModel), FResimler(blok.Resimler())
{
    // FResimler is the block's own vector; pictures left in it would have no matching entry in
    // FResimNesil.
    FResimler.clear();
    // Replaced by a function that always answers false, so later calls need no null check.
    if (!FSonlaniyor)
        FSonlaniyor = [] { return false; };
    FBelge->setUndoRedoEnabled(false);
    // Set before anything is laid out, so the first layout already uses FCerceveGenislik.
    BelgeGeometri::GenislikAyarla(FBelge.get(), FCerceveGenislik);
    FBelgeBoyut = int(kIlkHtml.size());
    FEkrandakiBoyut = FBelgeBoyut;
}

// Cancelling with Devir comes first, so no queued step touches members while they are being
// destroyed.
TKayanBelgeYonetim::~TKayanBelgeYonetim()
{
    // A worker still waiting on a hand-over returns without its step running; so does a result not yet placed.
    Devir().Iptal(FSahip);
    FYukleyici.reset();
    FCizici.reset();
    FBasliklar.clear();
    // The vector belongs to the block, which may outlive this object; clearing it leaves the block
    // no pictures of this document.
    FResimler.clear();
}

// Drops everything tied to the old layout: the shared worker definition, the pre-painted pages and
// the picture made ahead. Placed pictures stay in FResimler and are judged later against
// FResimNesil.
void TKayanBelgeYonetim::NesilArtir()
{
    ++FNesil;
    FTanim.reset();
    for (TBelgeYukleyici::TSayfa& s : FHazirSayfalar)
        HavuzaVer(std::move(s.Resim));
    FHazirSayfalar.clear();
    // The spare memory fits any page of the new layout only when the picture size stayed.
    if (!FHavuz.isNull() && FHavuz.size() != ResimBoyut())
        HavuzaVer(std::exchange(FHavuz, QImage()));
    if (!FOnden.Resim.isNull())
        HavuzaVer(std::exchange(FOnden.Resim, QImage()));
    // Resetting Sayfa to -1 lets OndenIste ask for the page above again.
    FOnden = {};
}

// Imports a staged script on the main thread. The query methods call it first, so their answers
// describe the script most recently given rather than the one drawn earlier.
void TKayanBelgeYonetim::Hazirla()
{
    // While the worker imports, the script in place is the one shown and asked about.
    if (!FYuklenecek || FYukleniyor)
        return;
    // Cleared first: a refused script is not imported again by every later call.
    FYuklenecek = false;
    FBelgeHtml = FYeniHtml;
    FModel = FYeniModel;
    FEkrandakiMetin = FBelgeMetin;
    FEkrandakiBoyut = FBelgeBoyut;
    NesilArtir();
    // The document keeps the width it already had, so the new content is laid out at
    // FCerceveGenislik.
    BelgeAktarim::Yukle(FBelge.get(), FBelgeHtml, FModel);
}

// Static and free of member state, so it may run on any thread. On refusal only Asim is filled,
// and Html and Yeni stay empty.
TKayanBelgeYonetim::THazirMetin TKayanBelgeYonetim::MetinHazirla(QString html)
{
    THazirMetin metin;
    metin.Asim = TBelgeSinir::Asim(html);
    if (metin.Asim.isEmpty()) {
        // Only the imported text gets the closing rule; Html keeps the caller's text, which
        // BelgeMetin returns later.
        metin.Yeni = html + kSonCizgi;
        metin.Html = std::move(html);
    }
    return metin;
}

bool TKayanBelgeYonetim::BelgeMetinUygula(const QString& html)
{
    return HazirMetinUygula(MetinHazirla(html));
}

// Accepting only stages the text; the next Hazirla or ArkaPlanYukle does the import.
bool TKayanBelgeYonetim::HazirMetinUygula(THazirMetin metin)
{
    if (!metin.Asim.isEmpty()) {
        KorumaHataYaz(QStringLiteral("Engine: script refused (%1); the script in place stays").arg(metin.Asim));
        return false;
    }
    // Measured in UTF-16 code units, as QString::size counts.
    FBelgeBoyut = int(metin.Html.size());
    FBelgeMetin = std::move(metin.Html);
    FYeniHtml = std::move(metin.Yeni);
    FYuklenecek = true;
    return true;
}

bool TKayanBelgeYonetim::BelgeStilUygula(const QString& stil)
{
    const QString asim = TBelgeSinir::StilAsim(stil);
    if (!asim.isEmpty()) {
        KorumaHataYaz(QStringLiteral("Engine: style sheet refused (%1); the sheet in place stays").arg(asim));
        return false;
    }
    // FBelgeStil keeps the sheet as given; the imported model also carries the engine rules.
    FBelgeStil = stil;
    FYeniModel = EngineModel(stil);
    FYuklenecek = true;
    return true;
}

bool TKayanBelgeYonetim::ArkaPlanYukle(std::function<void()> bitti)
{
    LM_ASSERT(Devir().AnaIplikte(), return false);
    // While an import runs, a newer text stays staged with FYuklenecek set instead of starting a
    // second import.
    if (!FYuklenecek || FYukleniyor || FSonlaniyor())
        return false;
    if (!FYukleyici) {
        const TDevir::TSahip sahip = FSahip;
        // The callback captures the owner token, so Devir drops the hand-over once this object is
        // gone; the result itself is placed on the main thread.
        FYukleyici =
            std::make_unique<TBelgeYukleyici>([this, sahip] { Devir().Birak(sahip, [this] { YuklemeYerlestir(); }); });
    }
    // Cleared before the request is queued, so a Hazirla called during the import does not import
    // the same text again on the main thread.
    FYuklenecek = false;
    FYukleniyor = true;
    FYuklemeBitti = std::move(bitti);
    // Snapshots: a text given during the import must not become FEkrandakiMetin when this import
    // lands.
    FYuklenenMetin = FBelgeMetin;
    FYuklenenBoyut = FBelgeBoyut;
    // The reading place as ICERIK UYGULA will restore it: the pages it shows are painted on the worker too.
    TBelgeYukleyici::TIstek istek;
    istek.Html = FYeniHtml;
    istek.Model = FYeniModel;
    istek.Genislik = FCerceveGenislik;
    const TBaslik goreceli = KonumBaslikGoreceliGetir();
    istek.Kod = goreceli.Kod;
    istek.Goreceli = goreceli.Konum;
    // BlokY is negated, so this is the document y at the top edge of the picture area.
    istek.Ust = -FBlok.BlokY();
    istek.AlanYukseklik = FBlok.AlanYukseklik();
    istek.SayfaYukseklik = kSayfaYukseklik;
    istek.Olcek = FOlcek;
    FYukleyici->Yukle(std::move(istek));
    return true;
}

bool TKayanBelgeYonetim::YuklemeBekle(int ms)
{
    LM_ASSERT(Devir().AnaIplikte(), return false);
    if (!FYukleniyor)
        return true;
    // A false result (ms passed) still tries to place, in case the result arrived just after the
    // wait.
    const bool bitti = FYukleyici->BosBekle(ms);
    YuklemeYerlestir();
    return bitti && !FYukleniyor;
}

// Reached through the Devir hand-over or from YuklemeBekle; the guards make any later call for the
// same import do nothing.
void TKayanBelgeYonetim::YuklemeYerlestir()
{
    if (!FYukleyici || !FYukleniyor)
        return;
    // Empty while the worker has not finished.
    std::optional<TBelgeYukleyici::TSonuc> sonuc = FYukleyici->SonucAl();
    if (!sonuc)
        return;
    FYukleniyor = false;
    if (sonuc->Belge) {
        FYukleyici->Birak(std::exchange(FBelge, std::move(sonuc->Belge)));
        FBelgeHtml = std::move(sonuc->Istek.Html);
        FModel = std::move(sonuc->Istek.Model);
        // The width changed while it was imported: laid out once more, here.
        const bool genislikAyni = FBelge->textWidth() == FCerceveGenislik;
        if (!genislikAyni)
            BelgeGeometri::GenislikAyarla(FBelge.get(), FCerceveGenislik);
        // Must run before the pre-painted pages are moved in, because it empties FHazirSayfalar.
        NesilArtir();
        // Those pages were painted at the request's width and scale, so they are taken only if
        // neither changed during the import.
        if (genislikAyni && sonuc->Istek.Olcek == FOlcek)
            FHazirSayfalar = std::move(sonuc->Sayfalar);
        FEkrandakiMetin = std::exchange(FYuklenenMetin, QString());
        FEkrandakiBoyut = FYuklenenBoyut;
    } else {
        KorumaHataYaz(
            QStringLiteral("Engine: the script could not be loaded (%1); the script in place stays").arg(sonuc->Hata));
        // Unless a newer one waits, the script asked about and imported again is the one in place.
        if (!FYuklenecek) {
            FBelgeMetin = FEkrandakiMetin;
            FBelgeBoyut = FEkrandakiBoyut;
            FYeniHtml = FBelgeHtml;
        }
        // On failure the staged text keeps its state; if nothing newer is waiting, FYuklenecek
        // stays false and the failed text is not tried again.
        FYuklenenMetin.clear();
    }
    // Taken out before the call, so a callback that starts another ArkaPlanYukle stores its own
    // callback without having it overwritten.
    if (const std::function<void()> bitti = std::exchange(FYuklemeBitti, nullptr))
        bitti();
}

// Example: 0 or -5 gives a width of 1. Only the layout changes here; the page lists are resized by
// the next DoBelgeDegisti.
void TKayanBelgeYonetim::CerceveHazirla(int genislik)
{
    // A picture needs at least one column.
    FCerceveGenislik = std::max(1, genislik);
    // Setting the same width again would lay the whole script out once more.
    if (FBelge->textWidth() != FCerceveGenislik) {
        BelgeGeometri::GenislikAyarla(FBelge.get(), FCerceveGenislik);
        NesilArtir();
    }
}

void TKayanBelgeYonetim::SayfaOlcekAyarla(const TSayfaOlcek& olcek, bool yenidenCiz)
{
    LM_ASSERT(Devir().AnaIplikte(), return );
    if (olcek == FOlcek)
        return;
    FOlcek = olcek;
    NesilArtir();
    // No picture of the old resolution stays: the block shows one resolution at a time.
    for (QImage& r : FResimler)
        HavuzaVer(std::exchange(r, QImage()));
    // With every stamp at 0, no page counts as current, so each is drawn again at the new scale.
    std::fill(FResimNesil.begin(), FResimNesil.end(), 0);
    FBlok.SayfaOlcekAyarla(FOlcek);
    // When false, the block shows no pictures until the next AktifResimleriYap or SetGorunenAlan
    // fills them.
    if (yenidenCiz)
        AktifResimleriYap(true);
    FBlok.ResimlerDegisti();
}

void TKayanBelgeYonetim::ArkaPlanCizimAc(bool ac)
{
    LM_ASSERT(Devir().AnaIplikte(), return );
    // Asking for the state already set changes nothing.
    if (ac == (FCizici != nullptr))
        return;
    if (ac) {
        const TDevir::TSahip sahip = FSahip;
        FCizici = std::make_unique<TSayfaCizici>(
            kSayfaYukseklik, [this, sahip] { Devir().Birak(sahip, [this] { SonuclariYerlestir(); }); });
        return;
    }
    FCizici.reset();
    // Pending requests are forgotten, so after the worker is turned on again ArkadaIste is not
    // blocked by marks whose results will never come.
    std::fill(FIstenen.begin(), FIstenen.end(), 0);
    FOnden = {};
}

bool TKayanBelgeYonetim::CizimBekle(int ms)
{
    LM_ASSERT(Devir().AnaIplikte(), return false);
    if (!FCizici)
        return true;
    const bool bitti = FCizici->BosBekle(ms);
    SonuclariYerlestir();
    return bitti;
}

int TKayanBelgeYonetim::Yerinde() const
{
    return int(std::count_if(FResimler.begin(), FResimler.end(), [](const QImage& r) { return !r.isNull(); }));
}

// Example: 3 placed, a spare, a page ahead and 2 buffers on the worker give 7.
int TKayanBelgeYonetim::TamponSayisi() const
{
    int n = Yerinde();
    n += FHavuz.isNull() ? 0 : 1;
    n += FOnden.Resim.isNull() ? 0 : 1;
    return n + (FCizici ? FCizici->IstekteTampon() : 0);
}

// Only grows the lists: Yer(5) makes each of them at least 6 long.
void TKayanBelgeYonetim::Yer(int sayfa)
{
    const size_t n = size_t(sayfa) + 1;
    if (FResimler.size() < n)
        FResimler.resize(n);
    if (FResimNesil.size() < n)
        FResimNesil.resize(n, 0);
    if (FIstenen.size() < n)
        FIstenen.resize(n, 0);
}

void TKayanBelgeYonetim::HavuzaVer(QImage resim)
{
    if (resim.isNull())
        return;
    // One spare, and only while it keeps the pictures held at four.
    if (FHavuz.isNull() && resim.size() == ResimBoyut() && Yerinde() + (FOnden.Resim.isNull() ? 0 : 1) <= 3) {
        FHavuz = std::move(resim);
        return;
    }
    // Giving back 63 MB is not free: the worker does it when there is one.
    if (FCizici)
        FCizici->Birak(std::move(resim));
}

// Gives a null image when there is no spare or it has the wrong size; a spare of the wrong size
// stays where it is.
QImage TKayanBelgeYonetim::HavuzdanAl()
{
    if (FHavuz.size() != ResimBoyut())
        return {};
    return std::exchange(FHavuz, QImage());
}

// The re-layout entry point. It imports any staged script, sizes the block, counts pages, drops
// stale pictures, redraws the active range, collects headings and asks for a repaint.
void TKayanBelgeYonetim::DoBelgeDegisti()
{
    LM_ASSERT(Devir().AnaIplikte(), return );
    Hazirla();
    FYukseklik = BelgeGeometri::Yukseklik(FBelge.get());
    FBlok.BlokBoyutAyarla(FCerceveGenislik, FYukseklik);
    // Example with 8192 px pages: a height of 20000 gives ceil(2.44) = 3 pages, and a height of 0
    // gives none.
    FToplamSayfalar = int(std::ceil(FYukseklik / kSayfaYukseklik));
    // A picture of this generation (same script, same width) is what drawing it again would make: it stays, so a
    // re-layout that changed nothing paints nothing.
    const size_t n = size_t(FToplamSayfalar);
    for (size_t i = 0; i < FResimler.size(); ++i)
        if (i >= n || i >= FResimNesil.size() || FResimNesil[i] != FNesil)
            HavuzaVer(std::exchange(FResimler[i], QImage()));
    // Pages past the new end were released in the loop above before the list is cut.
    FResimler.resize(n);
    FResimNesil.resize(n, 0);
    for (size_t i = 0; i < n; ++i)
        if (FResimler[i].isNull())
            FResimNesil[i] = 0;
    FIstenen.resize(n, 0);
    // True, so pictures of an older generation in the active range are drawn again.
    AktifResimleriYap(true);
    BasliklariOlustur();
    FBlok.ResimlerDegisti();
}

// y1 and y2 are the document y of the top and bottom edges of the view.
void TKayanBelgeYonetim::SetGorunenAlan(double y1, double y2, bool& sayfaDegisti)
{
    LM_ASSERT(Devir().AnaIplikte(), return );
    sayfaDegisti = false;
    if (FToplamSayfalar == 0) {
        FGorunenSayfaBas = FGorunenSayfaSon = FAktifSayfaBas = FAktifSayfaSon = -1;
        FGorunurIlk = FGorunurSon = -1;
        sayfaDegisti = true;
        return;
    }
    const double h = FYukseklik;
    // Example with 8192 px pages, height 30000 (4 pages), y1 9000, y2 12000: view pages 1 to 1,
    // shown as 2 and 2, and the active range becomes 1 to 3.
    const double a = std::clamp(y1, 0.0, h);
    // b never falls below a, so a y2 above y1 gives an empty span at a.
    const double b = std::min(std::max(a, y2), h);
    // Ceiling: a top edge inside page n gives n + 1, so the active range starts at the page holding it.
    FGorunenSayfaBas = int(std::ceil(a / kSayfaYukseklik));
    FGorunenSayfaSon = int(std::ceil(b / kSayfaYukseklik));
    FGorunurIlk = std::min(int(std::floor(a / kSayfaYukseklik)), FToplamSayfalar - 1);
    FGorunurSon = std::clamp(int(std::ceil(b / kSayfaYukseklik)) - 1, FGorunurIlk, FToplamSayfalar - 1);
    // Moving up is when the top edge went lower than last time; only then is the page above made
    // ahead.
    const bool yukari = y1 < FOncekiUst;
    FOncekiUst = y1;
    const int bas = std::max(0, FGorunenSayfaBas - 1);
    const int son = std::min(FGorunenSayfaSon + 1, FToplamSayfalar - 1);
    // With the same active range only gaps in view are filled, and sayfaDegisti stays false.
    if (bas == FAktifSayfaBas && son == FAktifSayfaSon) {
        GorunurEksikleriYap();
        if (yukari)
            OndenIste();
        return;
    }
    FAktifSayfaBas = bas;
    FAktifSayfaSon = son;
    sayfaDegisti = true;
    if (FCizici) {
        // Whatever the worker finished is placed or reused first, and what left the range is no longer asked:
        // jumps faster than the worker must not pile pictures up.
        FCizici->AralikDisiVazgec(bas, son, bas - 1);
        SonuclariYerlestir();
    }
    // The picture made ahead is kept while its page lies between bas - 1 and son; otherwise its
    // memory is pooled.
    if (FOnden.Sayfa >= 0 && (FOnden.Sayfa < bas - 1 || FOnden.Sayfa > son)) {
        HavuzaVer(std::exchange(FOnden.Resim, QImage()));
        FOnden = {};
    }
    if (FCizici) {
        // The pictures that left go first, so the new ones reuse their memory (the caller drops them next anyway).
        for (int i = 0; i < int(FResimler.size()); ++i)
            if ((i < bas || i > son) && !FResimler[size_t(i)].isNull())
                HavuzaVer(std::exchange(FResimler[size_t(i)], QImage()));
    }
    AktifResimleriYap(false);
    if (yukari)
        OndenIste();
}

// Sources are tried cheapest first: the page made ahead, then the worker's pre-painted page, then
// drawing now.
void TKayanBelgeYonetim::GorunurEksikleriYap()
{
    // A page in view must never show as a gap, whatever the worker is still doing.
    bool degisti = false;
    const int son = std::min(FGorunurSon, FAktifSayfaSon);
    // Walks the overlap of view and active range; when both start at -1, the i >= 0 check stops
    // the loop at once.
    for (int i = std::max(FGorunurIlk, FAktifSayfaBas); i <= son && i >= 0; ++i) {
        if (size_t(i) < FResimler.size() && !FResimler[size_t(i)].isNull())
            continue;
        if (FSonlaniyor())
            return;
        if (!OndenYerlestir(i) && !HazirYerlestir(i))
            SayfaResimOlustur(i);
        degisti = true;
    }
    if (degisti)
        FBlok.ResimlerDegisti();
}

// False means nothing was placed. A pre-painted page of the wrong size (another scale) is pooled
// instead.
bool TKayanBelgeYonetim::HazirYerlestir(int sayfa)
{
    // Painted by the worker that laid the script out, where the reading place puts the picture.
    const auto hazir = std::find_if(FHazirSayfalar.begin(), FHazirSayfalar.end(),
                                    [&](const TBelgeYukleyici::TSayfa& s) { return s.Sayfa == sayfa; });
    if (hazir == FHazirSayfalar.end() || sayfa >= FToplamSayfalar)
        return false;
    QImage resim = std::move(hazir->Resim);
    FHazirSayfalar.erase(hazir);
    if (resim.size() != ResimBoyut()) {
        HavuzaVer(std::move(resim));
        return false;
    }
    Yer(sayfa);
    // Any picture already in the slot is pooled rather than dropped.
    HavuzaVer(std::exchange(FResimler[size_t(sayfa)], std::move(resim)));
    FResimNesil[size_t(sayfa)] = FNesil;
    return true;
}

// Callers use it only for an empty slot, so the assignment loses no picture.
bool TKayanBelgeYonetim::OndenYerlestir(int sayfa)
{
    if (FOnden.Sayfa != sayfa || FOnden.Nesil != FNesil || FOnden.Resim.isNull())
        return false;
    Yer(sayfa);
    FResimler[size_t(sayfa)] = std::exchange(FOnden.Resim, QImage());
    FResimNesil[size_t(sayfa)] = FNesil;
    FOnden = {};
    return true;
}

// Devir runs the work on the main thread while the caller waits.
void TKayanBelgeYonetim::AktifResimleriOlustur(bool yenidenOlustur)
{
    Devir().Calistir(FSahip, [this, yenidenOlustur] { AktifResimleriYap(yenidenOlustur); });
}

// Per active page: keep a current picture, else use the page made ahead or a pre-painted one, else
// ask the worker for a page out of view, else draw now. When yenidenOlustur is false, any existing
// picture is kept, whatever its generation.
void TKayanBelgeYonetim::AktifResimleriYap(bool yenidenOlustur)
{
    bool degisti = false;
    try {
        const int son = std::min(FAktifSayfaSon, FToplamSayfalar - 1);
        for (int i = std::max(0, FAktifSayfaBas); i <= son; ++i) {
            if (FSonlaniyor())
                break;
            Hazirla(); // the generation compared below is the script's to come
            Yer(i);
            const bool var = !FResimler[size_t(i)].isNull();
            // A picture of this generation is what drawing it again would make.
            if (var && (!yenidenOlustur || FResimNesil[size_t(i)] == FNesil))
                continue;
            // The page made ahead fills only an empty slot; a pre-painted page may also replace a
            // picture of an older generation.
            if ((!var && OndenYerlestir(i)) || HazirYerlestir(i)) {
                degisti = true;
                continue;
            }
            if (FCizici && !Gorunur(i)) {
                ArkadaIste(i);
                continue;
            }
            SayfaResimOlustur(i);
            degisti = true;
        }
    } catch (const std::exception& e) {
        KorumaHataYaz(QStringLiteral("Pages Error: ") + HataMetni(e));
    }
    if (degisti)
        FBlok.ResimlerDegisti();
}

void TKayanBelgeYonetim::ArkadaIste(int sayfa)
{
    Yer(sayfa);
    // Each generation is asked once per page; SonuclariYerlestir clears the mark when the result
    // comes back.
    if (FIstenen[size_t(sayfa)] == FNesil)
        return;
    // One definition is shared by every request of a generation and built again only after
    // NesilArtir reset it.
    if (!FTanim || FTanim->Nesil != FNesil)
        FTanim = std::make_shared<const TSayfaCizici::TTanim>(
            TSayfaCizici::TTanim{FBelgeHtml, FModel, FCerceveGenislik, FNesil, FOlcek});
    // A stale picture out of view is of no use; its memory is.
    QImage tampon = std::exchange(FResimler[size_t(sayfa)], QImage());
    if (tampon.size() != ResimBoyut()) {
        HavuzaVer(std::move(tampon));
        // May still be null when no spare fits.
        tampon = HavuzdanAl();
    }
    FIstenen[size_t(sayfa)] = FNesil;
    FCizici->Iste(FTanim, sayfa, std::move(tampon));
}

// Asks for the page just above the active range, so scrolling up finds it ready.
void TKayanBelgeYonetim::OndenIste()
{
    const int sayfa = FAktifSayfaBas - 1;
    if (!FCizici || sayfa < 0 || FSonlaniyor())
        return;
    // Returns early when a picture of the page above is already held for this generation; a
    // request already pending is stopped in ArkadaIste.
    if (FOnden.Sayfa == sayfa && FOnden.Nesil == FNesil)
        return;
    // Four pictures in place is the most that is kept: the page above waits until one has gone.
    if (Yerinde() >= 4)
        return;
    ArkadaIste(sayfa);
}

void TKayanBelgeYonetim::SonuclariYerlestir()
{
    if (!FCizici)
        return;
    bool gorunurDegisti = false;
    for (TSayfaCizici::TSonuc& s : FCizici->SonuclariAl()) {
        // Cleared only when the result's generation matches, so an older result does not clear a
        // newer request.
        if (s.Sayfa >= 0 && size_t(s.Sayfa) < FIstenen.size() && FIstenen[size_t(s.Sayfa)] == s.Nesil)
            FIstenen[size_t(s.Sayfa)] = 0;
        if (s.Resim.isNull())
            continue;
        const bool guncel = s.Nesil == FNesil && s.Sayfa >= 0 && s.Sayfa < FToplamSayfalar && !FSonlaniyor();
        if (guncel && s.Sayfa >= FAktifSayfaBas && s.Sayfa <= FAktifSayfaSon) {
            Yer(s.Sayfa);
            QImage& yer = FResimler[size_t(s.Sayfa)];
            // A current picture already in place is not replaced; the duplicate falls through and
            // is pooled.
            if (yer.isNull() || FResimNesil[size_t(s.Sayfa)] != FNesil) {
                HavuzaVer(std::exchange(yer, std::move(s.Resim)));
                FResimNesil[size_t(s.Sayfa)] = FNesil;
                gorunurDegisti = gorunurDegisti || Gorunur(s.Sayfa);
                continue;
            }
        } else if (guncel && s.Sayfa == FAktifSayfaBas - 1) {
            HavuzaVer(std::exchange(FOnden.Resim, QImage()));
            FOnden = {s.Sayfa, s.Nesil, std::move(s.Resim)};
            continue;
        }
        // Stale, out of range or arriving while closing: only the memory is kept.
        HavuzaVer(std::move(s.Resim));
    }
    if (gorunurDegisti)
        FBlok.ResimlerDegisti();
}

// Returns a pointer into FResimler, valid until that vector or this page changes.
const QImage* TKayanBelgeYonetim::SayfaResimOlustur(int sayfa)
{
    if (FSonlaniyor() || sayfa < 0 || sayfa >= FToplamSayfalar)
        return nullptr;
    Hazirla();
    Yer(sayfa);
    QImage& resim = FResimler[size_t(sayfa)];
    const QSize boyut = ResimBoyut();
    // A buffer of the right size is drawn over again; otherwise the spare is tried before a new
    // allocation.
    if (resim.size() != boyut) {
        try {
            QImage yeni = HavuzdanAl();
            if (yeni.isNull())
                yeni = QImage(boyut, QImage::Format_ARGB32_Premultiplied);
            if (yeni.isNull())
                throw THata(QStringLiteral("no memory for a %1 x %2 picture").arg(boyut.width()).arg(boyut.height()));
            HavuzaVer(std::exchange(resim, std::move(yeni)));
        } catch (const std::exception& e) {
            KorumaHataYaz(QStringLiteral("Image Create Error: ") + HataMetni(e));
            resim = QImage();
            return nullptr;
        }
    }
    // Stamped before drawing: when closing, the buffer comes back undrawn and FAnaCizim counts
    // only real draws.
    FResimNesil[size_t(sayfa)] = FNesil;
    if (FSonlaniyor())
        return &resim;
    ++FAnaCizim;
    try {
        SayfaResmiCiz(resim, FBelge.get(), sayfa, kSayfaYukseklik, FCerceveGenislik, FOlcek);
    } catch (const std::exception& e) {
        // A drawing error is logged, and the picture is still returned and stamped as current.
        KorumaHataYaz(QStringLiteral("Page Create Error: ") + HataMetni(e));
    }
    return &resim;
}

void TKayanBelgeYonetim::SayfaResimSil(int sayfa)
{
    Devir().Calistir(FSahip, [this, sayfa] { ResimSil(sayfa); });
}

void TKayanBelgeYonetim::ResimSil(int sayfa)
{
    // An invalid or empty page changes nothing and causes no repaint.
    if (sayfa < 0 || size_t(sayfa) >= FResimler.size() || FResimler[size_t(sayfa)].isNull())
        return;
    HavuzaVer(std::exchange(FResimler[size_t(sayfa)], QImage()));
    FBlok.ResimlerDegisti();
}

void TKayanBelgeYonetim::AktifOlmayanResimleriSil()
{
    Devir().Calistir(FSahip, [this] {
        // Pages before FAktifSayfaBas and after FAktifSayfaSon; pages beyond FToplamSayfalar are
        // not visited.
        for (int i = 0; i < FAktifSayfaBas && i < FToplamSayfalar; ++i)
            ResimSil(i);
        for (int i = std::max(0, FAktifSayfaSon + 1); i < FToplamSayfalar; ++i)
            ResimSil(i);
    });
}

void TKayanBelgeYonetim::SayfaResimlerTumunuSil()
{
    Devir().Calistir(FSahip, [this] {
        for (QImage& r : FResimler)
            HavuzaVer(std::exchange(r, QImage()));
        // The list becomes empty; Yer grows it again for the next picture made.
        FResimler.clear();
        FBlok.ResimlerDegisti();
    });
}

// Collects headings in document order, which OncekiBaslik relies on to stop early.
void TKayanBelgeYonetim::BasliklariOlustur()
{
    FBasliklar.clear();
    Hazirla();
    // A hidden story takes no room: its heading would sit where the next story starts and be taken for it.
    const auto liste = BelgeDugum::Tumu(FBelge.get());
    for (const TBelgeDugum& d : liste) {
        // Skips non-h1 nodes, an h1 nested in another h1, and headings whose block is hidden.
        if (d.Etiket != u"h1" || BelgeDugum::AtaEtiketi(liste, d.Ust, QStringLiteral("h1")) ||
            !FBelge->findBlockByNumber(d.Blok).isVisible())
            continue;
        FBasliklar.push_back({BelgeDugum::Oznitelik(FBelge.get(), d, QStringLiteral("id")),
                              TamPiksel(BelgeGeometri::DugumUst(FBelge.get(), d))});
    }
}

// Matches any element by id, not only headings; the first match in node order wins.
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
    const auto b = TBelgeYukleyici::BaslikBul(FBelge.get(), kod);
    return {b.first, b.second};
}

// Needs an ascending list. With headings at 0, 500 and 1200: konum 800 gives 500, 500 gives 0
// (strictly above), and 0 gives -1.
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

// With headings at 0, 500 and 1200: konum 500 gives 1200, and 1200 gives -1.
double TKayanBelgeYonetim::SonrakiBaslik(const std::vector<TBaslik>& basliklar, double konum)
{
    for (const TBaslik& b : basliklar)
        if (b.Konum > konum)
            return b.Konum;
    return -1;
}

// With headings at 0, 500 and 1200, top 600 and height 400 (bottom 1000), the 1200 heading is
// below, so 500 is returned. An empty list gives (empty, -1).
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

// Example: BlokY -3000 with the heading at 2600 gives a distance of 400.
TKayanBelgeYonetim::TBaslik TKayanBelgeYonetim::KonumBaslikGoreceliGetir() const
{
    TBaslik b = KonumGorunenBaslikGetir();
    if (!b.Kod.isEmpty())
        b.Konum = -TamPiksel(FBlok.BlokY()) - b.Konum;
    else
        b.Konum = -1;
    return b;
}

// The inverse: if that heading now sits at 2700, BlokY becomes -(2700 + 400) = -3100. An unknown
// id moves nothing.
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
    // A negative geometry answer means no cursor and is reported as -1.
    return konum < 0 ? -1 : TamPiksel(konum);
}

QString TKayanBelgeYonetim::CCAktifSatirlariGetir() const
{
    return {};
}

QString TKayanBelgeYonetim::CCAktifSatirlar() const
{
    // Example: 25000 ms after the stamp exceeds 20000, so an empty string is returned.
    return quint32(SistemSayac().Ms() - FCCAktifSatirlarZaman) <= kCCOmurMs ? FCCAktifSatirlar : QString();
}
