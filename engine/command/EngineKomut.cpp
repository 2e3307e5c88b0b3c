/*
 * Holds two classes. TEngineKomutHedef adapts the engine form to the action target and the command
 * processor. Most calls go straight to the form, and document queries go to its scrolling-document
 * manager. When that manager is not a TKayanBelgeYonetim, queries fall back to -1 or empty values.
 * Overlays and outputs are reached through optional On... callbacks that do nothing when unset.
 * TEngineKomut wires the command server, the target, the action set and the line processor
 * together. Server lines go to the processor, and graphics-layer mouse events go to the actions.
 * Background document jobs pause the server's commands until they finish.
 */
#include "EngineKomut.h"

#include <engine/forms/LMEngine.h>
#include <engine/output/CikisGeometri.h>
#include <engine/scroll/KayanBelgeYonetim.h>
#include <shared/core/Hata.h>
#include <shared/link/KomutSozluk.h>
#include <shared/core/Koruma.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

// ---- TEngineKomutHedef ----

TKayanBelgeYonetim* TEngineKomutHedef::Belge() const
{
    // The dynamic_cast yields null for any other kind of manager, and every document method below
    // checks for that.
    return dynamic_cast<TKayanBelgeYonetim*>(&FForm.KayanBelgeYonetim());
}

double TEngineKomutHedef::PrompterHiz() const
{
    return FForm.PrompterHiz();
}
void TEngineKomutHedef::SetPrompterHiz(double hiz)
{
    FForm.SetPrompterHiz(hiz);
}
double TEngineKomutHedef::PrompterKonum() const
{
    return FForm.PrompterKonum();
}
void TEngineKomutHedef::SetPrompterKonum(double konum)
{
    FForm.SetPrompterKonum(konum);
}
bool TEngineKomutHedef::PrompterAktif() const
{
    // "Active" means the form has a scrolling channel, not that the speed is non-zero.
    return FForm.KaydirKanalVar();
}
void TEngineKomutHedef::PrompterBaslat()
{
    FForm.PrompterBaslat();
}
void TEngineKomutHedef::PrompterDurdur()
{
    FForm.PrompterDurdur();
}
void TEngineKomutHedef::SayfaBasaGit()
{
    FForm.SayfaBasaGit();
}
void TEngineKomutHedef::SayfaSonaGit()
{
    FForm.SayfaSonaGit();
}
double TEngineKomutHedef::CerceveYukseklik() const
{
    return FForm.CerceveBoyut().height();
}

double TEngineKomutHedef::KonumOncekiBaslik(double konum)
{
    const TKayanBelgeYonetim* belge = Belge();
    // -1 keeps the interface's "no heading" meaning, so a heading jump without a document goes to
    // the start or the end.
    return belge ? belge->KonumOncekiBaslik(konum) : -1;
}

double TEngineKomutHedef::KonumSonrakiBaslik(double konum)
{
    const TKayanBelgeYonetim* belge = Belge();
    return belge ? belge->KonumSonrakiBaslik(konum) : -1;
}

void TEngineKomutHedef::Yenile()
{
    // During a run the next display refresh paints the window anyway: a status request 20 times a second must not
    // add full-screen paints of its own.
    if (FForm.KaydirKanalVar()) {
        FForm.KatmanYenile();
        return;
    }
    // When not scrolling, both the form and its graphics layer are asked to repaint.
    FForm.update();
    if (QWidget* katman = FForm.GrafikKatman())
        katman->update();
}

void TEngineKomutHedef::AyarDugmesiGoster()
{
    if (FForm.MenuBtn())
        FForm.MenuBtn()->show();
}

void TEngineKomutHedef::EkranAyarAc()
{
    FForm.MenuBtnClick();
}

int TEngineKomutHedef::MonitorSayisi() const
{
    // This counts Qt's screens. The action checks for a count of 0 before using it for a modulo.
    return static_cast<int>(QGuiApplication::screens().size());
}

int TEngineKomutHedef::AktifMonitor() const
{
    return FForm.GetAktifMonitor();
}

void TEngineKomutHedef::MonitoreTasi(int sira)
{
    const QList<QScreen*> ekranlar = QGuiApplication::screens();
    // An index outside the screen list is ignored. Otherwise the form takes that screen's full
    // geometry.
    if (sira >= 0 && sira < ekranlar.size())
        FForm.setGeometry(ekranlar.at(sira)->geometry());
}

bool TEngineKomutHedef::GetTamEkran() const
{
    return FForm.GetTamEkran();
}
void TEngineKomutHedef::SetTamEkran(bool tam)
{
    FForm.SetTamEkran(tam);
}

void TEngineKomutHedef::PencereSurukle()
{
    // The native window can be null before it is shown; then no drag starts. startSystemMove hands
    // the move to the window system.
    if (QWindow* pencere = FForm.window()->windowHandle())
        pencere->startSystemMove();
}

void TEngineKomutHedef::FareVarsayilanYap()
{
    QWidget* katman = FForm.GrafikKatman();
    // The pointer is reset only when one was set explicitly and is not already the arrow.
    if (katman && katman->testAttribute(Qt::WA_SetCursor) && katman->cursor().shape() != Qt::ArrowCursor)
        katman->unsetCursor();
}

void TEngineKomutHedef::IsaretciAyarla()
{
    FForm.IsaretciAyarla();
}
bool TEngineKomutHedef::BosEkranGorunur() const
{
    return FForm.BosEkranGorunur();
}
void TEngineKomutHedef::EkranBosGir()
{
    FForm.EkranBosGir();
}
void TEngineKomutHedef::EkranBosCik()
{
    FForm.EkranBosCik();
}

void TEngineKomutHedef::SpotGosterGizle()
{
    if (OnSpotGosterGizle)
        OnSpotGosterGizle();
}

void TEngineKomutHedef::BilgiPanelGosterGizle()
{
    if (OnBilgiPanelGosterGizle)
        OnBilgiPanelGosterGizle();
}

void TEngineKomutHedef::BelgeMetinUygula(const QString& html)
{
    if (TKayanBelgeYonetim* belge = Belge())
        belge->BelgeMetinUygula(html);
}

void TEngineKomutHedef::BelgeStilUygula(const QString& stil)
{
    if (TKayanBelgeYonetim* belge = Belge())
        belge->BelgeStilUygula(stil);
}

bool TEngineKomutHedef::BelgeArkaPlanYukle(std::function<void()> devam)
{
    TKayanBelgeYonetim* belge = Belge();
    if (!belge)
        return false;
    // The continuation holds only a weak reference to FCanli. Once no owner of that value remains,
    // it returns without touching this object.
    const std::weak_ptr<int> canli = FCanli;
    const bool basladi = belge->ArkaPlanYukle([this, canli, devam = std::move(devam)] {
        if (canli.expired())
            return;
        // The continuation runs inside the exception guard, then commands are resumed. The pause
        // is requested below only if the load started, so each pause is matched by this resume.
        KorumaliCalistir(QStringLiteral("Engine Exception: "), devam);
        if (OnKomutlarBeklesin)
            OnKomutlarBeklesin(false);
    });
    if (basladi && OnKomutlarBeklesin)
        OnKomutlarBeklesin(true);
    return basladi;
}

bool TEngineKomutHedef::BelgeMetinArkaPlanUygula(const QByteArray& satir, qsizetype bas, std::function<void()> devam)
{
    if (!Belge())
        return false;
    // The decoder is created on first use and reused for later lines.
    if (!FCozucu)
        FCozucu = std::make_unique<TIcerikCozucu>();
    const bool basladi =
        FCozucu->Coz(satir, bas, [this, devam = std::move(devam)](TKayanBelgeYonetim::THazirMetin metin) {
            // The document is looked up again at completion, so text is only applied if a document
            // exists by then. The continuation runs inside the same guard.
            KorumaliCalistir(QStringLiteral("Engine Exception: "), [&] {
                if (TKayanBelgeYonetim* belge = Belge())
                    belge->HazirMetinUygula(std::move(metin));
                devam();
            });
            if (OnKomutlarBeklesin)
                OnKomutlarBeklesin(false);
        });
    if (basladi && OnKomutlarBeklesin)
        OnKomutlarBeklesin(true);
    return basladi;
}

QString TEngineKomutHedef::BelgeMetin() const
{
    const TKayanBelgeYonetim* belge = Belge();
    return belge ? belge->BelgeMetin() : QString();
}

TEngineKomutHedef::TBaslik TEngineKomutHedef::KonumBaslikGoreceliGetir() const
{
    const TKayanBelgeYonetim* belge = Belge();
    return belge ? belge->KonumBaslikGoreceliGetir() : TBaslik{};
}

void TEngineKomutHedef::KonumBaslikGoreceliGit(const TBaslik& goreceli)
{
    if (TKayanBelgeYonetim* belge = Belge())
        belge->KonumBaslikGoreceliGit(goreceli);
}

double TEngineKomutHedef::BaslikKonumBul(const QString& kod)
{
    TKayanBelgeYonetim* belge = Belge();
    return belge ? belge->BaslikKonumBul(kod) : -1;
}

double TEngineKomutHedef::KonumImlec()
{
    TKayanBelgeYonetim* belge = Belge();
    return belge ? belge->KonumImlec() : -1;
}

TEngineKomutHedef::TBaslik TEngineKomutHedef::KonumGorunenBaslikGetir() const
{
    const TKayanBelgeYonetim* belge = Belge();
    return belge ? belge->KonumGorunenBaslikGetir() : TBaslik{};
}

QString TEngineKomutHedef::CCAktifSatirlar() const
{
    const TKayanBelgeYonetim* belge = Belge();
    return belge ? belge->CCAktifSatirlar() : QString();
}

double TEngineKomutHedef::BlokYukseklik() const
{
    return FForm.KayanBlok().Yukseklik();
}
double TEngineKomutHedef::PencereYukseklik() const
{
    return FForm.height();
}
double TEngineKomutHedef::IsaretciOkAlt() const
{
    // The bottom of the arrow is its top OkY plus the arrow height.
    return FForm.Isaretci().OkY + kOkYukseklik;
}
void TEngineKomutHedef::SetZeminRenk(quint32 argb)
{
    FForm.SetZeminRenk(argb);
}
double TEngineKomutHedef::PrompterKonumOran() const
{
    return FForm.PrompterKonumOran();
}

QString TEngineKomutHedef::YayinGoruntuKodla(int yuzde)
{
    return OnYayinGoruntuKodla ? OnYayinGoruntuKodla(yuzde) : QString();
}

void TEngineKomutHedef::Spot(const QString& param, const QString& veri)
{
    if (OnSpot)
        OnSpot(param, veri);
}

void TEngineKomutHedef::CCGonder()
{
    if (OnCCGonder)
        OnCCGonder();
}

std::optional<TNdiDurumBilgi> TEngineKomutHedef::NdiDurum() const
{
    return OnNdiDurum ? OnNdiDurum() : std::nullopt;
}

// ---- TEngineKomut ----

TEngineKomut::TEngineKomut(TLMEngine& form, std::function<void(const QString&)> gunluk)
    : FForm(form), FGunluk(std::move(gunluk)), FHedef(form), FEylem(FHedef), FIsle(FHedef, FEylem, FSunucu)
{
    // The server's log, after-bind, shutdown query and line handler are routed to the form and the
    // line processor. A target's pause request becomes Beklet on the server.
    FSunucu.OnGunluk = FGunluk;
    FSunucu.OnAfterBind = [this] { FForm.SunucuAfterBind(); };
    FSunucu.Sonlaniyor = [this] { return FForm.Sonlaniyor(); };
    FHedef.OnKomutlarBeklesin = [this](bool bekle) { FSunucu.Beklet(bekle); };
    FSunucu.OnSatir = [this](TKomutBaglanti* baglanti, const QByteArray& satir) {
        FIsle.SunucuSatirIsle(satir, baglanti);
    };
    FForm.OnGrafikKatmanMouseDown = [this](QMouseEvent* e) { FEylem.FareBasildi(e->button()); };
    FForm.OnGrafikKatmanMouseWheel = [this](QWheelEvent* e) {
        FEylem.FareTekerlek(e->angleDelta().y(), e->buttons().testFlag(Qt::RightButton));
        // The wheel event is accepted so it is not passed on to the parent widget.
        e->accept();
    };
}

TEngineKomut::~TEngineKomut()
{
    // The target is stopped first. Then the form's mouse callbacks, which capture this object, are
    // cleared so later events cannot reach it.
    FHedef.Durdur();
    FForm.OnGrafikKatmanMouseDown = nullptr;
    FForm.OnGrafikKatmanMouseWheel = nullptr;
}

bool TEngineKomut::Baslat(quint16 port)
{
    try {
        // Dinle reports failure with a THata. That is logged with an "Engine: " prefix and
        // returned as false.
        FSunucu.Dinle(port);
        return true;
    } catch (const THata& e) {
        if (FGunluk)
            FGunluk(QStringLiteral("Engine: ") + e.Mesaj());
        return false;
    }
}

bool TEngineKomut::TusBasildi(const QKeyEvent& olay)
{
    // The native scan code is passed along so Ctrl+Shift+digit can be found by key position. false
    // tells the caller the key is not in the table.
    const auto tus = TEylem::QtTusCevir(olay.key(), olay.modifiers(), olay.text(), olay.nativeScanCode());
    if (!tus)
        return false;
    FEylem.TusBasildi(*tus);
    return true;
}

void TEngineKomut::ProgramKapandi()
{
    // Every connected client is told the program has closed, with an empty payload.
    FSunucu.IstemcilereGonder(Komut::Program, Param::Kapandi, QString());
}
