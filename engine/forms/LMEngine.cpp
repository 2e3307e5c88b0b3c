#include "LMEngine.h"

#include <engine/Bildirim.h>
#include <engine/caption/CCFabYonetim.h>
#include <engine/command/EngineKomut.h>
#include <engine/decklink/DecklinkGonder.h>
#include <engine/decklink/DecklinkManager.h>
#include <engine/contour/JogContour.h>
#include <engine/contour/JogContourEylem.h>
#include <engine/forms/AyarForm.h>
#include <engine/kumanda/EngineKumanda.h>
#include <engine/output/KareBesteci.h>
#include <engine/picture/BilgiPanel.h>
#include <engine/picture/SpotKatman.h>
#include <engine/picture/YayinGoruntu.h>
#include <engine/scroll/KayanBelgeYonetim.h>
#include <platform/dialogs/IDiyalog.h>
#include <platform/udev/IWmiSorgu.h>
#include <shared/core/Hata.h>
#include <shared/link/KomutSozluk.h>
#include <shared/controllers/KumandaYonetim.h>
#include <shared/core/Koruma.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/core/Sayac.h>
#include <shared/lang/Dil.h>
#include <shared/log/ProYardimci.h>
#include <shared/ndi/NdiSunucu.h>
#include <shared/settings/Ayar.h>

#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEngine>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QTransform>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <sys/resource.h>

namespace {

constexpr int kMenuBtnBoyut = 81;

qint64 SimdiNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
constexpr int kMenuBtnKenar = 16;
constexpr int kNiceYuksek = -5; // the raised priority class
constexpr int kNiceNormal = 0;

QColor ArgbRenk(quint32 argb)
{
    return QColor::fromRgba(argb);
}

// The settings button's face: three ivory bars.
QIcon MenuSimge()
{
    QPixmap resim(48, 48);
    resim.fill(Qt::transparent);
    QPainter p(&resim);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xFF, 0xF0));
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(6, 9 + i * 13, 36, 6), 3, 3);
    return QIcon(resim);
}

} // namespace

// The picture layer: the whole window. Paints the scaled output frame and the shading bands and takes the mouse.
class TGrafikKatman final : public QWidget {
public:
    explicit TGrafikKatman(TLMEngine& form) : QWidget(&form), FForm(form) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        KorumaliCalistir(QStringLiteral("Engine Paint Exception: "), [&] { Ciz(e->region()); });
    }
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        KorumaliCalistir(QStringLiteral("Engine Exception: "), [this] { FForm.SetTamEkran(!FForm.GetTamEkran()); });
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        bool kapatildi = false;
        KorumaliCalistir(QStringLiteral("Engine Exception: "),
                         [&] { kapatildi = FForm.FBilgi && FForm.FBilgi->FareBasildi(e->position(), QRectF(rect())); });
        if (kapatildi)
            return;
        if (FForm.OnGrafikKatmanMouseDown)
            KorumaliCalistir(QStringLiteral("Engine Exception: "), [&] { FForm.OnGrafikKatmanMouseDown(e); });
    }
    void wheelEvent(QWheelEvent* e) override
    {
        if (FForm.OnGrafikKatmanMouseWheel)
            KorumaliCalistir(QStringLiteral("Engine Exception: "), [&] { FForm.OnGrafikKatmanMouseWheel(e); });
    }

private:
    // The frame with pictures made at the window's scale: the pages are written straight into the window's
    // backing store at their sub-pixel place over the background (or, where the store is no plain picture, into a
    // picture of its own that is then copied), then the layers above them are painted as the frame's transform puts
    // them. Only what the frame leaves free is filled. False when the pictures are not at this window's scale (yet).
    bool KopyaylaCiz(QPainter& p, const QRegion& bolge, double y)
    {
        const std::optional<TSayfaOlcek>& olcek = FForm.FPencereSayfaOlcek;
        const TKayanBlok& blok = FForm.FKayanBlok;
        if (!olcek || !(blok.SayfaOlcek() == *olcek) || !FForm.FCerceveGorunur)
            return false;
        const QSize cerceve = FForm.FCerceve;
        const QRectF olcekCerceve = FForm.FOlcekCerceve;
        const double s = olcek->Olcek();
        const int h = height();
        const double ust = FForm.FEkranFlip ? h - olcekCerceve.top() - cerceve.height() * s : olcekCerceve.top();
        const QRect cerceveAlan = QRectF(olcekCerceve.left(), ust, cerceve.width() * s, cerceve.height() * s)
                                      .toAlignedRect()
                                      .intersected(rect());
        // The window shows the frame over black, so a background with alpha is that colour over black.
        const QRgb zemin =
            qAlpha(FForm.FZeminRenk) == 255 ? FForm.FZeminRenk : qPremultiply(FForm.FZeminRenk) | 0xFF000000u;
        for (const QRect& r : bolge - QRegion(cerceveAlan))
            p.fillRect(r, QColor::fromRgb(zemin));
        const QRegion kopya = bolge & QRegion(cerceveAlan);
        if (kopya.isEmpty())
            return true;

        TSayfaKopya k;
        const std::vector<QImage> bos;
        k.Sayfalar = blok.Gorunur() ? &blok.Resimler() : &bos;
        k.Satir = olcek->Satir;
        k.UstY = olcekCerceve.top() + y * s;
        const double x = FForm.FEkranMirror ? olcekCerceve.left() + (cerceve.width() - blok.X()) * s
                                            : olcekCerceve.left() + blok.X() * s;
        k.SutunIlk = FForm.FEkranMirror ? int(std::lround(x + olcek->Kaydir)) - 1 : int(std::lround(x - olcek->Kaydir));
        k.Ayna = FForm.FEkranMirror;
        k.Ters = FForm.FEkranFlip;
        k.PencereYukseklik = h;
        k.Zemin = zemin;
        TKareDurum d = FForm.KareDurumAl(true, y);
        d.BlokGorunur = false;
        d.Sayfalar.clear();
        const auto katmanlar = [&](QPainter& r) {
            if (FForm.FEkranFlip) {
                r.translate(0, h);
                r.scale(1, -1);
            }
            r.setRenderHint(QPainter::SmoothPixmapTransform);
            r.translate(olcekCerceve.topLeft());
            r.scale(s, s);
            KareCiz(r, d, false);
        };

        if (QImage* depo = DogrudanDepo(p)) {
            const QPointF kayma = p.deviceTransform().map(QPointF(0, 0));
            const QPoint konum(-int(std::lround(kayma.x())), -int(std::lround(kayma.y())));
            for (const QRect& r : kopya)
                SayfalariKopyala(*depo, konum, r, k);
            p.save();
            p.setClipRegion(kopya, Qt::IntersectClip);
            katmanlar(p);
            p.restore();
            return true;
        }
        if (FResim.size() != cerceveAlan.size())
            FResim = QImage(cerceveAlan.size(), QImage::Format_RGB32);
        for (const QRect& r : kopya)
            SayfalariKopyala(FResim, cerceveAlan.topLeft(), r, k);
        {
            QPainter r(&FResim);
            r.setClipRegion(kopya.translated(-cerceveAlan.topLeft()));
            r.translate(-cerceveAlan.left(), -cerceveAlan.top());
            katmanlar(r);
        }
        for (const QRect& r : kopya)
            p.drawImage(r.topLeft(), FResim, r.translated(-cerceveAlan.topLeft()));
        return true;
    }

    // The window's backing store when the painter writes plain 32-bit pixels into it at whole-pixel offsets, so the
    // pages can be written there directly; null otherwise.
    static QImage* DogrudanDepo(QPainter& p)
    {
        QPaintEngine* motor = p.paintEngine();
        if (!motor || motor->type() != QPaintEngine::Raster || !motor->paintDevice() ||
            motor->paintDevice()->devType() != QInternal::Image)
            return nullptr;
        auto* depo = static_cast<QImage*>(motor->paintDevice());
        const QTransform t = p.deviceTransform();
        const QPointF kayma = t.map(QPointF(0, 0));
        if (t.type() > QTransform::TxTranslate || kayma != QPointF(std::round(kayma.x()), std::round(kayma.y())) ||
            depo->devicePixelRatio() != 1 ||
            (depo->format() != QImage::Format_RGB32 && depo->format() != QImage::Format_ARGB32_Premultiplied &&
             depo->format() != QImage::Format_ARGB32))
            return nullptr;
        return depo;
    }

    void Ciz(const QRegion& bolge)
    {
        // The moment the picture stands for: the block's place is taken now, before the painter may wait for the
        // display.
        const qint64 basNs = SimdiNs();
        FForm.FBoyamaBekliyor = false;
        const double y = FForm.EkranKonum();
        bool boyandi = false;
        QPainter p(this);
        if (KopyaylaCiz(p, bolge, y)) {
            SerbestKatmanlar(p);
            FForm.BoyamaKaydet(y, basNs);
            return;
        }
        // The background colour fills the window around the frame too; over black, as the window is opaque.
        // An opaque colour needs no black under it.
        if (qAlpha(FForm.FZeminRenk) != 255)
            p.fillRect(rect(), Qt::black);
        p.fillRect(rect(), ArgbRenk(FForm.FZeminRenk));
        if (FForm.FEkranFlip) {
            p.translate(0, height());
            p.scale(1, -1);
        }
        const QRectF olcek = FForm.FOlcekCerceve;
        const QSize cerceve = FForm.FCerceve;
        if (FForm.FCerceveGorunur && !olcek.isEmpty() && !cerceve.isEmpty()) {
            boyandi = true;
            p.save();
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.translate(olcek.topLeft());
            p.scale(olcek.width() / cerceve.width(), olcek.height() / cerceve.height());
            // An opaque background is already there: the frame's own fill would paint the same pixels again.
            FForm.CerceveCiz(p, true, qAlpha(FForm.FZeminRenk) != 255, y);
            p.restore();
        }
        SerbestKatmanlar(p);
        if (boyandi)
            FForm.BoyamaKaydet(y, basNs);
    }

    // What the window shows beside the frame: the shading bands and the operator's panel.
    void SerbestKatmanlar(QPainter& p)
    {
        const QRectF olcek = FForm.FOlcekCerceve;
        p.resetTransform();
        if (FForm.FEkranFlip) {
            p.translate(0, height());
            p.scale(1, -1);
        }
        if (FForm.FIsaretci.BarGorunur) {
            p.setOpacity(FForm.FBantOpaklik);
            p.fillRect(QRectF(0, 0, width(), FForm.FBantlar.Ust), Qt::black);
            p.fillRect(QRectF(0, olcek.bottom(), width(), FForm.FBantlar.Alt), Qt::black);
        }
        // The operator's panel sits on the window, unflipped, never in the output.
        if (FForm.FBilgi) {
            p.resetTransform();
            p.setOpacity(1);
            FForm.FBilgi->Ciz(p, QRectF(rect()));
            FForm.FBilgi->FormPaint();
        }
    }

    TLMEngine& FForm;
    QImage FResim; // the frame as the window shows it, when the pages are at its scale
};

TLMEngine::TLMEngine(TBaglam baglam, QWidget* ust) : QWidget(ust), FBaglam(std::move(baglam))
{
    if (!FBaglam.Diyalog || !FBaglam.Sayac)
        throw THata(QStringLiteral("TLMEngine needs a dialog service and a counter."));
    setWindowTitle(kEngineBaslik);
    QPalette renkler = palette();
    renkler.setColor(QPalette::Window, Qt::black);
    setPalette(renkler);
    setAutoFillBackground(true);
    setMinimumSize(kPencereMinGenislik, kPencereMinYukseklik);

    FNdiIsci = std::make_unique<TKareIsci>("ndi-kare");
    FKartIsci = std::make_unique<TKareIsci>("kart-kare");
    if (!qEnvironmentVariableIsEmpty("LUMASCRIP_PAINT_RECORD"))
        FBoyamalar.resize(kBoyamaKayitSiniri);
    FKatman = new TGrafikKatman(*this);
    FYenileZamanlayici.setSingleShot(true);
    FYenileZamanlayici.setTimerType(Qt::PreciseTimer);
    connect(&FYenileZamanlayici, &QTimer::timeout, this, [this] { KatmanYenilemeVer(FBaglam.Sayac->Tik()); });
    FMenuBtn = new QToolButton(this);
    FMenuBtn->setFixedSize(kMenuBtnBoyut, kMenuBtnBoyut);
    FMenuBtn->setIcon(MenuSimge());
    FMenuBtn->setIconSize(QSize(56, 56));
    FMenuBtn->setAutoRaise(true);
    FMenuBtn->setFocusPolicy(Qt::NoFocus); // the keys belong to the key table, never to the button
    FMenuBtn->setToolTip(QStringLiteral("Settings..."));
    auto* saydam = new QGraphicsOpacityEffect(FMenuBtn);
    saydam->setOpacity(0.5);
    FMenuBtn->setGraphicsEffect(saydam);
    connect(FMenuBtn, &QToolButton::clicked, this,
            [this] { KorumaliCalistir(QStringLiteral("Engine Exception: "), [this] { MenuBtnClick(); }); });
    OnAyarAc = [this] { AyarEkraniGoster(*this); };

    FormCreate();
}

TLMEngine::~TLMEngine()
{
    KorumaliCalistir(QStringLiteral("Engine Exception: "), [this] { FormDestroy(); });
    KorumaliCalistir(QStringLiteral("Engine Exception: "), [this] { FCCFab.reset(); });
    // The output threads first: their jobs hand pictures to the sender.
    KorumaliCalistir(QStringLiteral("Engine Exception: "), [this] { FNdiIsci.reset(); });
    KorumaliCalistir(QStringLiteral("Engine Exception: "), [this] { FKartIsci.reset(); });
    // The sender outlives the close steps; its destructor joins the watch thread.
    KorumaliCalistir(QStringLiteral("Engine Exception: "), [this] { FNdiSunucu.reset(); });
}

// ---- Start and close steps ----

void TLMEngine::FormCreate()
{
    Ayar.Init();
    AyarlariYukle();
    TSpotKatman::TBaglam spot;
    spot.Sayac = FBaglam.Sayac;
    spot.Hiz = [this] { return PrompterHiz(); };
    spot.CikislariVer = [this] { SpotCikislariVer(); };
    FSpot = std::make_unique<TSpotKatman>(std::move(spot));
    TBilgiPanel::TBaglam bilgi;
    bilgi.Sayac = FBaglam.Sayac;
    bilgi.DegerGetir = [this] { return BilgiDegerGetir(); };
    bilgi.OnGuncellendi = [this] { KatmanYenile(); };
    FBilgi = std::make_unique<TBilgiPanel>(std::move(bilgi));
    FBilgi->SetGorunur(Ayar.PromptInfoPanel);
    FCCSaat = std::make_unique<TCCSaat>();

    Gunluk(QStringLiteral("********************************"));
    Gunluk(QStringLiteral("Engine Create"));

    QList<QRect> alanlar;
    for (QScreen* ekran : QGuiApplication::screens())
        alanlar.append(ekran->availableGeometry());
    const int ekranSira = EkranSiraSec(Ayar.PromptEkranSira, static_cast<int>(alanlar.size()));
    if (ekranSira >= 0)
        FormEkranaYerlestir(ekranSira);

    KorumaliCalistir(QStringLiteral("Engine Language Exception: "), [] {
        TDil::DilYukle(Ayar.AktifDil);
        TDil::DilUygula_EngineAna();
    });

    Gunluk(QStringLiteral("Engine Create: Decklink Manager Init"));
    FDecklink = std::make_unique<TDecklinkManager>(FBaglam.DecklinkSurucu, *FBaglam.Sayac);
    DecklinkManagerHazirla(*FDecklink, Ayar.CikisKart, Ayar.CikisMod);
    Gunluk(QStringLiteral("Engine Create: Decklink Manager OK"));

    FCerceveGorunur = !Ayar.YayinCikistaEkranGizle;
    FBosEkranGorunur = false;
    FYayinGoruntuVar = false;
    FYayinGoruntuZaman = 0;
    FKayanBlok.SetX(kOkBlokPay);
    FKayanBlok.SetY(0);
    FKayanBlok.SetGenislik(width());
    FKayanBlok.SetYukseklik(0);
    const TKayanBelgeOrtam belgeOrtam{FKayanBlok, [this] { return FCerceveYukseklik.load(); },
                                      [this] { KatmanYenile(); }, [this] { return FSonlaniyor.load(); }};
    FKayanBelge = FBaglam.KayanBelgeFabrika ? FBaglam.KayanBelgeFabrika(belgeOrtam) : KayanBelgeOlustur(belgeOrtam);
    if (!FKayanBelge)
        throw THata(QStringLiteral("The scrolling document could not be made."));
    YayinCikisHazirla();

    Gunluk(QStringLiteral("Engine Create: Server Socket"));
    FKomut = std::make_unique<TEngineKomut>(*this, [this](const QString& satir) { Gunluk(satir); });
    FKomut->Hedef().OnNdiDurum = [this]() -> std::optional<TNdiDurumBilgi> {
        if (!FNdiSunucu)
            return std::nullopt;
        const TNdiSunucu& s = *FNdiSunucu;
        return TNdiDurumBilgi{s.YayinAktif(), s.YayinAdi(), s.YayinFPS(), s.BilgiYayinAdi(), s.BilgiYayinAdres()};
    };
    TEngineKomutHedef& hedef = FKomut->Hedef();
    hedef.OnSpot = [this](const QString& param, const QString& veri) { FSpot->SunucuKomutIsle_Spot(param, veri); };
    hedef.OnSpotGosterGizle = [this] { FSpot->GorunumSpot(); };
    hedef.OnBilgiPanelGosterGizle = [this] { FBilgi->GorunurDegistir(); };
    hedef.OnYayinGoruntuKodla = [this](int yuzde) { return YayinGoruntuKodlaMetin(yuzde); };
    hedef.OnCCGonder = [] { TCCSaat::CCGonder(); };
    if (FBaglam.KomutSunucu)
        FKomut->Baslat(Ayar.NetPortGecerli());

    Gunluk(QStringLiteral("Engine Create: Controller Devices"));
    FKumandaYonetim = FBaglam.KumandaSorgu ? std::make_unique<TKumandaYonetim>(*FBaglam.KumandaSorgu, nullptr)
                                           : std::make_unique<TKumandaYonetim>();
    FEngineKumanda = std::make_unique<TEngineKumanda>(FKomut->Eylem(), hedef);
    FEngineKumanda->Bagla(*FKumandaYonetim);
    hedef.Kumandalar = FKumandaYonetim.get();

    // Logs "Engine Create: Jog Contour Device" itself, and only when the client is registered.
    FJogContour = TJogContour::Olustur([this](const QString& satir) { Gunluk(satir); });
    if (FJogContour) {
        FJogEylem = std::make_unique<TJogContourEylem>(FKomut->Eylem(), hedef);
        FJogEylem->Bagla(*FJogContour);
    }

    ProMesaj_EditoreGonder(kBildirimFormOlustu);

    FCCFab = std::make_unique<TCCFabYonetim>();
}

void TLMEngine::FormShow()
{
    Gunluk(QStringLiteral("Engine Show"));
    if (FKumandaYonetim)
        FKumandaYonetim->Guncelle();
    CikislariVer();
    FNdiKullanilabilir = false;
    Gunluk(QStringLiteral("NDI: Create"));
    FNdiSunucu = std::make_unique<TNdiSunucu>(Ayar.NdiYayinAdi, FBaglam.NdiMesaj);
    if (!FNdiSunucu->NdiYuklendi()) {
        // NDI stays off for the life of the process; the sender is kept for the status report.
        Gunluk(QStringLiteral("NDI is unavailable!"));
        return;
    }
    Gunluk(QStringLiteral("NDI is available!"));
    FNdiKullanilabilir = true;
    FNdiSunucu->OnBitmapEvent = [this](TNdiSunucu*) { NdiSunucu_OnBitmapEvent(); };
    // A receiver that connects while the script stands still gets a picture too.
    FNdiSunucu->OnAliciGeldi = [this](TNdiSunucu*) {
        if (!Sonlaniyor())
            CikislariVer();
    };
    if (Ayar.NdiAktif)
        NdiBaslat();
    else
        NdiDurdur();
}

void TLMEngine::FormClose()
{
    ProMesaj_EditoreGonder(kBildirimKapaniyor);
    Gunluk(QStringLiteral("Engine Close"));
    KorumaliCalistir(QStringLiteral("Engine Settings Exception: "), [this] {
        if (FBilgi)
            Ayar.PromptInfoPanel = FBilgi->Gorunur();
        AyarlariKaydet();
    });
    FSonlaniyor.store(true);
    if (FSpot)
        FSpot->Durdur();
    Gunluk(QStringLiteral("Engine Close: NDI Stop"));
    NdiDurdur();
    Gunluk(QStringLiteral("Engine Close: Prompter Stop"));
    PrompterDurdur();
    KanallariBitir();
    if (FNdiSunucu) {
        Gunluk(QStringLiteral("Engine Close: NDI Stopping"));
        if (FNdiKullanilabilir)
            FNdiSunucu->SetYayinAktif(false);
    }
    if (OnTumIstemcilereGonder)
        OnTumIstemcilereGonder(Komut::Program, Param::Kapandi, QString());
    if (FKomut)
        FKomut->ProgramKapandi();
    Gunluk(QStringLiteral("Engine Closed"));
}

void TLMEngine::FormDestroy()
{
    Gunluk(QStringLiteral("Engine Destroy"));
    FSonlaniyor.store(true);
    // The timer threads and the script decoder first: nothing of theirs may reach the form while it comes apart.
    if (FKomut)
        FKomut->Hedef().Durdur();
    if (FBilgi)
        FBilgi->BilgiSaat()->Durdur();
    if (FCCSaat)
        FCCSaat->Saat().Durdur();
    if (FSpot)
        FSpot->Durdur();
    // The input devices before the action set they steer.
    if (FKomut)
        FKomut->Hedef().Kumandalar = nullptr;
    FKumandaYonetim.reset();
    FEngineKumanda.reset();
    FJogContour.reset();
    FJogEylem.reset();
    FKomut.reset();   // no command may reach the document once it starts to go
    KanallariBitir(); // nothing the scrolling thread touches goes before it has ended
    FKayanBelge.reset();
    FKayanBlok.Resimler().clear();
    FKartIsci.reset(); // the card thread before the card
    FDecklink.reset(); // stops the card's output
    FYayinGoruntu = QImage();
    FYayinGoruntuVar = false;
    Gunluk(QStringLiteral("Engine Destroyed"));
}

void TLMEngine::AyarlariYukle()
{
    Ayar.AyarlariGetir();
    AyarYayinla();
    ProsesOncelikAyarla();
}

void TLMEngine::AyarlariKaydet()
{
    Ayar.AyarlariKaydet();
}

void TLMEngine::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!FIlkGosterim)
        return;
    FIlkGosterim = false;
    KorumaliCalistir(QStringLiteral("Engine Exception: "), [this] { FormShow(); });
}

void TLMEngine::closeEvent(QCloseEvent* e)
{
    if (FKapandi) {
        e->accept();
        return;
    }
    KorumaliCalistir(QStringLiteral("Engine Exception: "), [this] { PrompterDurdur(); });
    if (!FSorusuz && !FKapanisOnaylandi) {
        e->ignore();
        KapanisSor();
        return;
    }
    FKapandi = true;
    KorumaliCalistir(QStringLiteral("Engine Exception: "), [this] { FormClose(); });
    e->accept();
    if (OnKapandi)
        OnKapandi();
}

void TLMEngine::KapanisSor()
{
    if (FSoruAcik)
        return;
    FSoruAcik = true;
    QPointer<TLMEngine> form(this);
    const TDiyalogSoru soru{.Tur = TDiyalogTur::Uyari,
                            .Dugmeler = TDiyalogDugme::TamamIptal,
                            .Baslik = kEngineBaslik,
                            .Metin = QStringLiteral("Do you want to close Lumascrip Engine?"),
                            .Varsayilan = std::nullopt};
    FBaglam.Diyalog->Sor(this, soru, [form](TDiyalogCevap cevap) {
        if (!form)
            return;
        form->FSoruAcik = false;
        if (cevap != TDiyalogCevap::Tamam)
            return;
        form->FKapanisOnaylandi = true;
        // Not inside the close event that asked.
        QTimer::singleShot(0, form, [form] {
            if (form)
                form->close();
        });
    });
}

void TLMEngine::SorusuzKapat()
{
    FSorusuz = true;
    close();
}

void TLMEngine::Gunluk(const QString& satir)
{
    if (FBaglam.Gunluk)
        FBaglam.Gunluk(satir);
    try {
        TProYardimci::GunlukYaz(satir);
    } catch (const std::exception& e) {
        // The engine stays on air without its log.
        qWarning().noquote() << satir << "(log failed:" << e.what() << ")";
    }
}

void TLMEngine::AyarYayinla()
{
    FPerformansYuksek.store(Ayar.PromptPerformansYuksek);
}

void TLMEngine::ProsesOncelikAyarla()
{
    const bool yuksek = Ayar.PromptPerformansYuksek;
    const int nice = yuksek ? kNiceYuksek : kNiceNormal;
    // Linux keeps the nice value per thread: every thread of the process gets it; later ones inherit it.
    bool tamam = true;
    int hata = 0;
    const QStringList iplikler = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& ad : iplikler) {
        bool sayi = false;
        const int tid = ad.toInt(&sayi);
        if (sayi && ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice) != 0) {
            tamam = false;
            hata = errno;
        }
    }
    if (iplikler.isEmpty() && ::setpriority(PRIO_PROCESS, 0, nice) != 0) {
        tamam = false;
        hata = errno;
    }
    if (!tamam && !FOncelikUyarildi) {
        FOncelikUyarildi = true;
        Gunluk(QStringLiteral("Engine: process priority %1 refused (%2); running at the current priority")
                   .arg(yuksek ? QStringLiteral("above normal") : QStringLiteral("normal"),
                        QString::fromLocal8Bit(std::strerror(hata))));
    }
}

// ---- Window ----

QWidget* TLMEngine::GrafikKatman() const
{
    return FKatman;
}

bool TLMEngine::GetTamEkran() const
{
    return isFullScreen();
}

void TLMEngine::SetTamEkran(bool deger)
{
    if (deger) {
        showFullScreen();
        if (y() < 0)
            move(x(), 0);
    } else {
        showNormal();
    }
}

void TLMEngine::OneGetir()
{
    // Minimised: back to the state it had before (full screen stays full screen); otherwise only raised.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (!isVisible())
        show();
    raise();
    activateWindow();
}

int TLMEngine::GetAktifMonitor() const
{
    const QList<QScreen*> ekranlar = QGuiApplication::screens();
    QScreen* bu = screen();
    const int sira = static_cast<int>(ekranlar.indexOf(bu));
    return std::max(sira, 0);
}

void TLMEngine::SetAktifMonitor(int deger)
{
    const QList<QScreen*> ekranlar = QGuiApplication::screens();
    if (deger >= 0 && deger < ekranlar.size())
        setGeometry(ekranlar.at(deger)->geometry());
}

void TLMEngine::FormEkranaYerlestir(int ekran)
{
    const QList<QScreen*> ekranlar = QGuiApplication::screens();
    if (ekran < 0 || ekran >= ekranlar.size())
        return;
    setGeometry(ekranlar.at(ekran)->availableGeometry());
    FormResize();
}

void TLMEngine::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    KorumaliCalistir(QStringLiteral("Engine Exception: "), [this] { FormResize(); });
}

void TLMEngine::keyPressEvent(QKeyEvent* e)
{
    QWidget::keyPressEvent(e);
    KorumaliCalistir(QStringLiteral("Engine Exception: "), [&] {
        if (FKomut)
            FKomut->TusBasildi(*e);
    });
}

void TLMEngine::FormResize()
{
    if (const auto duzeltme = PencereBoyutDuzelt(size())) {
        resize(*duzeltme);
        return;
    }
    FKatman->setGeometry(rect());
    if (Ayar.PromptFareGizle)
        FareGizle(true);
    if (isWindow() && screen() && geometry().top() < screen()->geometry().top())
        move(x(), screen()->geometry().top());
    FOlcekCerceve = OlcekCerceveHesapla(QSizeF(FKatman->size()), QSizeF(FCerceve));
    FBantlar = GolgeBantHesapla(FKatman->height(), FOlcekCerceve);
    SayfaOlcekAyarla(true);
    FMenuBtn->move(kMenuBtnKenar, height() - kMenuBtnBoyut - kMenuBtnKenar);
    FMenuBtn->raise();
    FKatman->update();
}

void TLMEngine::MenuBtnClick()
{
    if (OnAyarAc)
        OnAyarAc();
}

void TLMEngine::FareGizle(bool gizle)
{
    if (gizle)
        FKatman->setCursor(Qt::BlankCursor);
    else
        FKatman->unsetCursor();
}

bool TLMEngine::FareGizli() const
{
    return FKatman->testAttribute(Qt::WA_SetCursor) && FKatman->cursor().shape() == Qt::BlankCursor;
}

void TLMEngine::SunucuAfterBind()
{
    ProMesaj_EditoreGonder(kBildirimSunucuDinliyor);
}

// ---- Output layers ----

void TLMEngine::YayinCikisHazirla()
{
    const TAyarEngine& a = Ayar;
    FCerceve = QSize(std::max(1, a.YayinCerceveGenislik), std::max(1, a.YayinCerceveYukseklik));
    FCerceveYukseklik.store(FCerceve.height());
    FEkranFlip = a.YayinEkranFlip;
    FEkranMirror = a.YayinEkranMirror;
    AyarYayinla();
    Gunluk(QStringLiteral("TLMEngine.YayinCikisHazirla"));
    IsaretciAyarla();
    FormResize();
}

void TLMEngine::IsaretciAyarla()
{
    const TAyarEngine& a = Ayar;
    const TIsaretciAyar ayar{a.IsaretciGoster, a.IsaretciSagda, a.IsaretciMarjin, a.IsaretciTurSira, a.IsaretciOkKonum};
    FIsaretci = IsaretciYerlesimHesapla(ayar, FCerceve.width(), FCerceve.height());
    FKayanBlok.SetX(FIsaretci.BlokX);
    SayfaOlcekAyarla(false); // the re-layout below makes the pictures
    FKayanBelge->CerceveHazirla(FIsaretci.YerlesimGenislik);
    IsaretciGorunumAyarla(
        {a.IsaretciOkKonum, a.IsaretciOkRenk, a.IsaretciBarKonum, a.IsaretciBarBoyut, a.IsaretciBarAlfa});
    FKayanBelge->DoBelgeDegisti();
    SetPrompterKonum(PrompterKonum());
    FKatman->update();
}

void TLMEngine::IsaretciGorunumAyarla(const TIsaretciGorunum& gorunum)
{
    if (FIsaretci.BarGorunur) {
        const double opaklik = 1 - gorunum.BarAlfa / 100.0;
        // Black without alpha, so the shade inside the frame takes the same opacity as the bands outside it.
        FBarGradyan =
            IsaretciGradyanHesapla(1 - gorunum.BarKonum / 100.0, 1 - gorunum.BarBoyut / 100.0, 0x00000000, opaklik);
        FBantOpaklik = opaklik;
    }
    FOkRenk = gorunum.OkRenk;
}

void TLMEngine::IsaretciOnizle(const TIsaretciGorunum& gorunum)
{
    // None of these values changes the layout width or the script's place: a re-layout here would make the page
    // pictures again on every slider tick, on air.
    if (FIsaretci.OkGorunur) {
        const TAyarEngine& a = Ayar;
        const TIsaretciAyar ayar{a.IsaretciGoster, a.IsaretciSagda, a.IsaretciMarjin, a.IsaretciTurSira,
                                 gorunum.OkKonum};
        FIsaretci.OkY = IsaretciYerlesimHesapla(ayar, FCerceve.width(), FCerceve.height()).OkY;
    }
    IsaretciGorunumAyarla(gorunum);
    // A run's next step takes the new pointer to the outputs; a still picture needs them fed now.
    if (isVisible() && !FKaydirKanal)
        CikislariVer();
    else
        KatmanYenile();
}

void TLMEngine::BosEkranYukle()
{
    const QString dosya = BosEkranDosyaBul(Ayar.DizinProgram, Ayar.PromptBosEkran);
    if (dosya.isEmpty())
        return;
    QImage resim(dosya);
    if (resim.isNull()) {
        Gunluk(QStringLiteral("Engine: blank screen picture %1 could not be read").arg(dosya));
        return;
    }
    FBosEkranResim = std::move(resim);
    FKatman->update();
}

void TLMEngine::EkranBosGir()
{
    PrompterDurdur();
    if (FBosEkranResim.isNull())
        BosEkranYukle();
    FKayanBlok.SetGorunur(false);
    FIsaretci.OkGorunur = false;
    FBosEkranGorunur = true;
    CikislariVer();
}

void TLMEngine::EkranBosCik()
{
    if (!FBosEkranGorunur)
        return;
    FBosEkranGorunur = false;
    FKayanBlok.SetGorunur(true);
    IsaretciAyarla();
    CikislariVer();
}

void TLMEngine::SetZeminRenk(quint32 renk)
{
    FZeminRenk = renk;
    FKatman->update();
}

void TLMEngine::SetCerceveGorunur(bool gorunur)
{
    FCerceveGorunur = gorunur;
    SayfaOlcekAyarla(true);
    FKatman->update();
}

std::optional<TSayfaOlcek> TLMEngine::PencereSayfaOlcekHesapla() const
{
    // Below this the outputs, which take the same pictures, would be made from too few pixels.
    constexpr double kEnKucukOlcek = 0.95;
    const QRectF o = OlcekCerceveHesapla(QSizeF(FKatman->size()), QSizeF(FCerceve));
    if (!FCerceveGorunur || o.isEmpty() || FCerceve.isEmpty())
        return std::nullopt;
    const double s = o.height() / FCerceve.height();
    if (s < kEnKucukOlcek || s > 1)
        return std::nullopt;
    TSayfaOlcek olcek;
    olcek.Satir = int(std::lround(TKayanBlok::kSayfaYukseklik * s));
    // The window paints the frame at exactly Satir / 8192 (at most 0.07 px off the laid-out size), so the pages
    // tile on whole rows; the script's left edge is moved onto a whole column.
    const double x = FEkranMirror ? o.left() + (FCerceve.width() - FKayanBlok.X()) * olcek.Olcek()
                                  : o.left() + FKayanBlok.X() * olcek.Olcek();
    double kaydir = FEkranMirror ? std::ceil(x) - x : x - std::floor(x);
    if (kaydir < 1e-6 || kaydir > 1 - 1e-6)
        kaydir = 0;
    olcek.Kaydir = kaydir;
    return olcek;
}

void TLMEngine::SayfaOlcekAyarla(bool yenidenCiz)
{
    if (!FKayanBelge || !FKatman)
        return;
    FPencereSayfaOlcek = PencereSayfaOlcekHesapla();
    FKayanBelge->SayfaOlcekAyarla(FPencereSayfaOlcek.value_or(TSayfaOlcek{}), yenidenCiz);
}

double TLMEngine::EkranKonum() const
{
    const double y = FKayanBlok.Y();
    const double hiz = FPrompterHiz.load();
    if (!FKaydirKanal || FAdimTik == 0 || hiz == 0 || !FPrompterAktif.load())
        return y;
    // A paint comes between two steps, and under load some time after the last one: the script the viewer sees
    // stands where the run has taken it by now. Never further than a stalled step could put it.
    const qint64 gecen =
        std::clamp<qint64>(FBaglam.Sayac->Tik() - FAdimTik, 0, kEkranIleriSinirMs * ISayac::kMilisaniyeTik);
    const double ileri = KaydirmaFark(hiz, gecen, FAdimAyar.HizCarpan, FAdimAyar.HizMakArtir);
    const double cerceveYuk = FCerceveYukseklik.load();
    return std::clamp(y - ileri, -100 - FKayanBlok.Yukseklik(), cerceveYuk + 100);
}

void TLMEngine::BoyamaKaydet(double y, qint64 basNs)
{
    if (FBoyamalar.empty())
        return;
    FBoyamalar[FBoyamaSayisi % FBoyamalar.size()] = {basNs, y, SimdiNs() - basNs};
    ++FBoyamaSayisi;
}

std::vector<TLMEngine::TBoyama> TLMEngine::BoyamalariAl()
{
    std::vector<TBoyama> sonuc;
    const size_t n = FBoyamalar.size();
    const size_t adet = std::min(FBoyamaSayisi, n);
    sonuc.reserve(adet);
    for (size_t i = FBoyamaSayisi - adet; i < FBoyamaSayisi; ++i)
        sonuc.push_back(FBoyamalar[i % n]);
    FBoyamaSayisi = 0;
    return sonuc;
}

void TLMEngine::CerceveCiz(QPainter& p, bool ekranIcin, bool zeminDahil)
{
    CerceveCiz(p, ekranIcin, zeminDahil, FKayanBlok.Y());
}

void TLMEngine::CerceveCiz(QPainter& p, bool ekranIcin, bool zeminDahil, double y)
{
    KareCiz(p, KareDurumAl(ekranIcin, y), zeminDahil);
}

TKareDurum TLMEngine::KareDurumAl(bool ekranIcin, double y) const
{
    TKareDurum d;
    d.Cerceve = FCerceve;
    d.ZeminRenk = FZeminRenk;
    d.Ayna = ekranIcin && FEkranMirror;
    d.BlokGorunur = FKayanBlok.Gorunur();
    d.BlokX = FKayanBlok.X();
    d.BlokY = y;
    if (d.BlokGorunur) {
        d.Sayfalar = FKayanBlok.Resimler();
        d.SayfaOlcek = FKayanBlok.SayfaOlcek();
    }
    d.BarGorunur = FIsaretci.BarGorunur;
    d.BarGradyan = FBarGradyan;
    d.OkGorunur = FIsaretci.OkGorunur;
    d.OkSolaBakar = FIsaretci.OkSolaBakar;
    d.OkX = FIsaretci.OkX;
    d.OkY = FIsaretci.OkY;
    d.OkRenk = FOkRenk;
    if (FBosEkranGorunur)
        d.BosEkran = FBosEkranResim;
    if (FSpot) {
        d.SpotGorunur = FSpot->Gorunur();
        d.SpotYazi = FSpot->Yazi();
    }
    return d;
}

void TLMEngine::CikislariVer()
{
    if (NDIVer_Kontrol())
        NDIVer();
    DecklinkVer();
    // A repaint request, not an event pass: no command or step runs inside another.
    KatmanYenile();
}

void TLMEngine::SpotCikislariVer()
{
    if (NDIVer_Kontrol())
        NDIVer();
    DecklinkVer();
    // The clock ticks once a second: between runs only its box is painted again, not the whole window.
    if (FKaydirKanal)
        KatmanYenile();
    else
        FKatman->update(PencereAlan(TSpotKatman::Kutu(QRectF(QPointF(0, 0), QSizeF(FCerceve)))));
}

QRect TLMEngine::PencereAlan(const QRectF& cerceveAlan) const
{
    // The window's paint transform, built the same way; a pixel more on each side for the smoothed edges.
    QTransform t;
    if (FEkranFlip) {
        t.translate(0, FKatman->height());
        t.scale(1, -1);
    }
    if (!FOlcekCerceve.isEmpty() && !FCerceve.isEmpty()) {
        t.translate(FOlcekCerceve.left(), FOlcekCerceve.top());
        t.scale(FOlcekCerceve.width() / FCerceve.width(), FOlcekCerceve.height() / FCerceve.height());
    }
    if (FEkranMirror) {
        t.translate(FCerceve.width(), 0);
        t.scale(-1, 1);
    }
    return t.mapRect(cerceveAlan).toAlignedRect().adjusted(-2, -2, 2, 2);
}

void TLMEngine::KatmanYenile()
{
    // While the script runs, the window is repainted at the display's refresh at most: the steps come far more
    // often, and a paint no frame shows is CPU spent for nothing. The last step is painted by the timer.
    if (!FKaydirKanal) {
        FKatman->update();
        return;
    }
    // A step calls here more than once; the paint already asked for shows whatever it finds.
    if (FBoyamaBekliyor)
        return;
    const qint64 simdi = FBaglam.Sayac->Tik();
    if (simdi >= FSonrakiYenilemeTik) {
        KatmanYenilemeVer(simdi);
        return;
    }
    // Qt's timer never fires early and counts whole milliseconds: rounded down, it fires within the millisecond
    // before the paint's moment rather than up to one after it every frame.
    if (!FYenileZamanlayici.isActive())
        FYenileZamanlayici.start(int((FSonrakiYenilemeTik - simdi) / ISayac::kMilisaniyeTik));
}

void TLMEngine::KatmanYenilemeVer(qint64 simdi)
{
    // One paint per moment: a step that paints leaves the put-off one nothing to do.
    FYenileZamanlayici.stop();
    // The moments keep the display's cadence, so one late paint does not push every later one; after a pause of
    // more than a frame the cadence starts again from now.
    FSonrakiYenilemeTik += FYenilemeAralikTik;
    if (FSonrakiYenilemeTik <= simdi)
        FSonrakiYenilemeTik = simdi + FYenilemeAralikTik;
    FBoyamaBekliyor = true;
    FKatman->update();
}

void TLMEngine::YenilemeAraligiAyarla()
{
    const QScreen* ekran = screen();
    const double hz = ekran && ekran->refreshRate() > 1 ? std::clamp(ekran->refreshRate(), 24.0, 240.0) : 60.0;
    FYenilemeAralikTik = qint64(double(ISayac::kSaniyeTik) / hz);
}

bool TLMEngine::NDIVer_Kontrol() const
{
    return FNDIGoruntuBekleniyor.load() && !FSonlaniyor.load();
}

void TLMEngine::NDIVer()
{
    FNDIGoruntuBekleniyor.store(false);
    if (!FNdiIsci)
        return; // closing
    const TAyarEngine& a = Ayar;
    const QSize boyut(std::max(1, a.Ndi_EkranGen), std::max(1, a.Ndi_EkranYuk));
    TNdiSunucu* sunucu = FNdiKullanilabilir ? FNdiSunucu.get() : nullptr;
    FSonCikisTik.store(FBaglam.Sayac->Tik());
    const bool flip = a.NdiFlip;
    const bool ayna = a.NdiMirror;
    // Only the picture's state is taken here; the painting, the conversion, the mirror and the clocked send run on
    // the output threads, so the main thread never spends a frame's time on the stream nor waits for its clock.
    const bool kanca = static_cast<bool>(OnNdiKare); // read here: the hook is the main thread's
    FNdiIsci->Ver([this, d = KareDurumAl(false, FKayanBlok.Y()), boyut, sunucu, flip, ayna, kanca] {
        QImage& kare = FNdiHavuz.Al(boyut, !KareHerPikseliYazar(d, boyut));
        {
            QPainter p(&kare);
            if (boyut != d.Cerceve)
                p.scale(double(boyut.width()) / d.Cerceve.width(), double(boyut.height()) / d.Cerceve.height());
            KareCiz(p, d, false);
        }
        if (sunucu)
            sunucu->KareBirak(kare, flip, ayna);
        if (!kanca)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, kare, flip] {
                if (OnNdiKare)
                    OnNdiKare(kare, flip);
            },
            Qt::QueuedConnection);
    });
}

bool TLMEngine::DecklinkVer_Kontrol() const
{
    return FDecklink && ::DecklinkVer_Kontrol(*FDecklink);
}

void TLMEngine::DecklinkVer()
{
    // The card thread owns the device while it paints, copies and schedules a frame: the main thread asks the
    // card only while that thread is idle, and a feed that finds it busy is left to the next one.
    if (!FKartIsci || !FKartIsci->Bos())
        return;
    if (!DecklinkVer_Kontrol())
        return;
    FSonCikisTik.store(FBaglam.Sayac->Tik());
    // The card's picture is painted on its thread and never becomes the last capture: its own rate, its own time.
    const quint32 simdi = FBaglam.Sayac->Ms();
    std::optional<TKareDurum> d;
    if (!FKartGoruntuVar || simdi - FKartGoruntuZaman >= kYayinGoruntuAralikMs) {
        FKartGoruntuVar = true;
        FKartGoruntuZaman = simdi;
        d = KareDurumAl(false, FKayanBlok.Y());
    }
    // At the card's mode size while it plays, so the card gets the picture without a second scaling.
    const QSize boyut = DecklinkYakalamaBoyut(*FDecklink, FCerceve);
    FKartIsci->Ver([this, d = std::move(d), boyut, cihaz = FDecklink->ActiveDevice(), flip = Ayar.YayinCihazFlip,
                    ayna = Ayar.YayinCihazMirror] {
        if (d || FKartResim.isNull()) {
            FKartResim = QImage(); // its place in the pool is free again
            QImage& resim = FKartHavuz.Al(boyut);
            if (d) {
                QPainter p(&resim);
                if (boyut != d->Cerceve)
                    p.scale(double(boyut.width()) / d->Cerceve.width(), double(boyut.height()) / d->Cerceve.height());
                KareCiz(p, *d, true);
            }
            FKartResim = resim;
        }
        DecklinkBitmapGonder(cihaz, FKartResim, flip, ayna);
    });
}

void TLMEngine::CikisBekle()
{
    if (FNdiIsci)
        FNdiIsci->Bekle();
    if (FKartIsci)
        FKartIsci->Bekle();
}

TDecklinkManager* TLMEngine::Decklink()
{
    // Whoever works the card from outside waits for the card thread first.
    if (FKartIsci)
        FKartIsci->Bekle();
    return FDecklink.get();
}

void TLMEngine::YayinGoruntuAl()
{
    const quint32 simdi = FBaglam.Sayac->Ms();
    if (FYayinGoruntuVar && simdi - FYayinGoruntuZaman < kYayinGoruntuAralikMs)
        return;
    FYayinGoruntuVar = true;
    FYayinGoruntuZaman = simdi;
    // At the card's mode size while it plays, so the card gets the picture without a second scaling.
    const QSize boyut = FDecklink ? DecklinkYakalamaBoyut(*FDecklink, FCerceve) : FCerceve;
    if (FYayinGoruntu.size() != boyut)
        FYayinGoruntu = QImage(boyut, QImage::Format_ARGB32_Premultiplied);
    FYayinGoruntu.fill(Qt::transparent);
    QPainter p(&FYayinGoruntu);
    if (boyut != FCerceve)
        p.scale(double(boyut.width()) / FCerceve.width(), double(boyut.height()) / FCerceve.height());
    CerceveCiz(p, false, true);
}

QString TLMEngine::YayinGoruntuKodlaMetin(int yuzde)
{
    YayinGoruntuAl();
    SetPrompterKonum(PrompterKonum());
    try {
        return QString::fromLatin1(::YayinGoruntuKodla(YayinGoruntu(), QString::number(yuzde)));
    } catch (const THata& h) {
        // The studio gets an empty picture; the connection stays.
        Gunluk(QStringLiteral("Engine: the output picture could not be coded: ") + h.Mesaj());
        return QString();
    }
}

TBilgiDeger TLMEngine::BilgiDegerGetir() const
{
    TBilgiDeger d;
    d.Hiz = PrompterHiz();
    d.KonumOran = PrompterKonumOran();
    if (const auto* belge = dynamic_cast<const TKayanBelgeYonetim*>(FKayanBelge.get()))
        d.BelgeBoyut = belge->BelgeBoyut();
    if (FNdiSunucu) {
        d.NdiYayinAktif = FNdiSunucu->YayinAktif();
        d.NdiFps = FNdiSunucu->YayinFPS();
        d.NdiYayinAdi = FNdiSunucu->BilgiYayinAdi();
    }
    return d;
}

void TLMEngine::NdiBaslat()
{
    NdiDurdur();
    Gunluk(QStringLiteral("NDI start"));
    if (!FNdiKullanilabilir || !FNdiSunucu)
        return;
    const TAyarEngine& a = Ayar;
    FNdiSunucu->YayinHazirlan();
    FNdiSunucu->FrameOlustur(a.Ndi_EkranGen, a.Ndi_EkranYuk, a.NdiInterlace, a.Ndi_OranN, a.Ndi_OranD);
    FNdiSunucu->SetYayinAktif(true);
}

void TLMEngine::NdiDurdur()
{
    const bool sunucu = FNdiKullanilabilir && FNdiSunucu;
    Gunluk(QStringLiteral("NDI stop"));
    if (sunucu)
        FNdiSunucu->SetYayinAktif(false);
    Gunluk(QStringLiteral("NDI reset"));
    if (sunucu)
        FNdiSunucu->YayinSifirla();
}

// ---- Motion ----

void TLMEngine::SetPrompterHiz(double x)
{
    x = std::clamp(x, -kHizSinir, kHizSinir);
    FPrompterHiz.store(x);
    if (x != 0) {
        FPrompterSonHiz = x;
        PrompterBaslat();
    }
}

void TLMEngine::SetPrompterKonum(double x)
{
    const double cerceveYuk = FCerceveYukseklik.load();
    const double blokYuk = FKayanBlok.Yukseklik();
    if (x > cerceveYuk + 100)
        x = cerceveYuk + 100;
    else if (x < -100 - blokYuk)
        x = -100 - blokYuk;
    bool sayfaDegisti = false;
    FKayanBelge->SetGorunenAlan(-x, cerceveYuk - x, sayfaDegisti);
    FKayanBlok.SetY(x);
    if (sayfaDegisti)
        FKayanBelge->AktifOlmayanResimleriSil();
    if (isVisible() && !FKaydirKanal)
        CikislariVer();
    KatmanYenile();
}

double TLMEngine::PrompterKonumOran() const
{
    const double blokYuk = FKayanBlok.Yukseklik();
    if (blokYuk <= 0)
        return 0;
    return std::clamp(-FKayanBlok.Y() * 100.0 / blokYuk, 0.0, 100.0);
}

void TLMEngine::PrompterBaslat()
{
    if (FPrompterAktif.load() || FSonlaniyor.load())
        return;
    FPrompterAktif.store(true);
    FMenuBtn->hide();
    if (FPrompterHiz.load() == 0) {
        if (FPrompterSonHiz == 0)
            FPrompterSonHiz = 1.0;
        FPrompterHiz.store(FPrompterSonHiz);
    }
    EkranBosCik();
    AyarYayinla();
    YenilemeAraligiAyarla();
    auto kanal = std::make_unique<TKaydirKanal>(static_cast<IKaydirHedef&>(*this), *FBaglam.Sayac);
    FKaydirKanal = kanal.get();
    FKanallar.push_back(std::move(kanal));
    FKaydirKanal->Baslat();
}

void TLMEngine::PrompterDurdur()
{
    if (!FKaydirKanal && FPrompterHiz.load() == 0)
        return;
    SetPrompterHiz(0);
    if (FKaydirKanal) {
        FKaydirKanal->Durdur();
        FKaydirKanal = nullptr; // the run ends by itself; it is joined once it has
    } else {
        FPrompterAktif.store(false);
    }
}

void TLMEngine::SayfaBasaGit()
{
    PrompterDurdur();
    SetPrompterKonum(0);
}

void TLMEngine::SayfaSonaGit()
{
    PrompterDurdur();
    SetPrompterKonum(FCerceveYukseklik.load() - FKayanBlok.Yukseklik());
}

TKaydirAyar TLMEngine::Kaydir_Ayar() const
{
    const TAyarEngine& a = Ayar;
    const qint64 sonCikis = FSonCikisTik.load();
    const bool besleniyor =
        sonCikis != 0 && FBaglam.Sayac->Tik() - sonCikis < kCikisBeslemeSureMs * ISayac::kMilisaniyeTik;
    return {a.PromptHizCarpan, a.PromptHizMakArtir, a.PromptDongu, FPerformansYuksek.load(), besleniyor};
}

void TLMEngine::Kaydir_Basladi()
{
    FAdimTik = 0;
    FPrompterAktif.store(true);
    if (Ayar.PromptFareGizle)
        FareGizle(true);
}

void TLMEngine::Kaydir_Adim(double konum)
{
    FAdimTik = FBaglam.Sayac->Tik();
    FAdimAyar = Kaydir_Ayar();
    SetPrompterKonum(konum);
    if (FSpot)
        FSpot->KaydirmaAdimi();
    KorumaliCalistir(QStringLiteral("Engine Output Exception: "), [this] { CikislariVer(); });
}

void TLMEngine::Kaydir_Sar(double konum)
{
    FAdimTik = 0; // a jump: nothing to move on from
    SetPrompterKonum(konum);
    FKayanBelge->AktifResimleriOlustur(true);
    CikislariVer();
}

void TLMEngine::Kaydir_Durdu()
{
    FDurusIleBitiyor = true;
    FKayanBelge->AktifResimleriOlustur(false);
    CikislariVer();
}

void TLMEngine::Kaydir_Bitti(TKaydirKanal* kanal)
{
    // A run that ends on a stop saw speed 0; a speed set since then (a stop followed at once by a speed) came
    // later and starts the next run once this one is over. A run that reached the end keeps its speed here.
    const double sonraki = FDurusIleBitiyor ? FPrompterHiz.load() : 0.0;
    FDurusIleBitiyor = false;
    FPrompterHiz.store(0);
    // Whatever the pictures do, the run has ended: the state below must follow.
    KorumaliCalistir(QStringLiteral("Engine Output Exception: "), [this] {
        FKayanBelge->AktifResimleriOlustur(true);
        CikislariVer();
    });
    FareGizle(false);
    if (FKaydirKanal == kanal)
        FKaydirKanal = nullptr;
    FPrompterAktif.store(false);
    QTimer::singleShot(0, this, [this] { BitenKanallariTopla(); });
    if (sonraki != 0 && !FSonlaniyor.load())
        SetPrompterHiz(sonraki);
}

void TLMEngine::BitenKanallariTopla()
{
    std::erase_if(FKanallar,
                  [this](const std::unique_ptr<TKaydirKanal>& k) { return k.get() != FKaydirKanal && k->Bitti(); });
    const bool bekleyen =
        std::any_of(FKanallar.begin(), FKanallar.end(), [this](const auto& k) { return k.get() != FKaydirKanal; });
    if (bekleyen)
        QTimer::singleShot(10, this, [this] { BitenKanallariTopla(); });
}

void TLMEngine::KanallariBitir()
{
    if (FKanallar.empty())
        return;
    for (auto& k : FKanallar) {
        k->Durdur();
        Devir().Iptal(k->Sahip());
    }
    Devir().BekleyerekBosalt(
        [this] { return std::all_of(FKanallar.begin(), FKanallar.end(), [](const auto& k) { return k->Bitti(); }); });
    FKanallar.clear(); // joins
    FKaydirKanal = nullptr;
    FPrompterAktif.store(false);
}
