// What the settings dialog applies to the window, and the window's controllers and hot keys.
#include "AnaEkran.h"

#include <shared/controllers/Kumanda.h>
#include <shared/link/KomutSozluk.h>
#include <shared/core/Koruma.h>
#include <shared/hotkeys/GlobalTuslar.h>
#include <shared/lang/Dil.h>
#include <shared/link/IstemciYonetim.h>
#include <shared/settings/Ayar.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/editor/EditorYonetim.h>
#include <studio/forms/AyarEkran.h>
#include <studio/prompter/PrompterYonetim.h>
#include <studio/rundown/AkisPanel.h>

#include <QLayout>
#include <QListWidget>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

void TAnaEkran::AyarEkranAc(int sayfa)
{
    QPointer<TAnaEkran> ekran(this);
    studio::TAyarEkranBaglam baglam;
    baglam.Sahip = this;
    baglam.Mos = FMosYonetim.get();
    baglam.Uygula = [this](const studio::TAyarUygulama& u) { AyarlariUygula(u); };
    FAcikDiyalog = studio::AyarEkranAc(std::move(baglam), *FBaglam.Diyalog, FBaglam.Acici, sayfa, [ekran](bool tamam) {
        if (ekran && tamam)
            ekran->EditorStilAyarla();
    });
}

void TAnaEkran::GlobalTuslarAyarla()
{
    QList<int> tuslar;
    for (quint8 tus : {Ayar.Kisayol_BaslatDurdur, Ayar.Kisayol_HizYukari, Ayar.Kisayol_HizAsagi, Ayar.Kisayol_BosEkran,
                       Ayar.Kisayol_FtpGuncelle}) {
        if (tus > 0 && !tuslar.contains(tus))
            tuslar.append(tus);
    }
    FGlobalTuslar->TuslariAyarla(tuslar);
    FGlobalTuslar->SetAktif(Ayar.Kisayol_Aktif);
}

void TAnaEkran::AyarlariUygula(const studio::TAyarUygulama& u)
{
    FPrompter->OnizleAyarUygula();
    FEditorYonetim->RtlAyarUygula();
    FAkisPanel->INewsAyarlarDegisti();
    FAkisPanel->InewsListeDoldur(Ayar.INews.RundownListe);
    if (u.DilSecili) {
        TDil::DilYukle(Ayar.AktifDil);
        TDil::DilUygula_StudioAna(*this);
        Ayar.AyarlariKaydet_Global();
    }
    EngineHazirla();
    FPrompter->EngineAyarUygula(u.Kaynak);
    FPrompter->OnizleFlipAyarla();
    GlobalTuslarAyarla();
    FEditorYonetim->AyarStilUygula();
}

// ---- Controllers and hot keys ----

void TAnaEkran::KumandaEylemUygula(quint8 Eylem, int Deger)
{
    switch (Eylem) {
    case 0:
        FPrompter->IstemciKomutGonder(Komut::Prompter, Param::BaslaDur, QString());
        break;
    case 1:
        FPrompter->HizYukariClick();
        break;
    case 2:
        FPrompter->HizAsagiClick();
        break;
    case 3:
        FPrompter->IstemciKomutGonder(Komut::Git, Param::TasiYukari, QString());
        break;
    case 4:
        FPrompter->IstemciKomutGonder(Komut::Git, Param::TasiAsagi, QString());
        break;
    case 5:
        FPrompter->PromptGit(Param::Onceki);
        break;
    case 6:
        FPrompter->PromptGit(Param::Sonraki);
        break;
    case 7:
        FPrompter->PromptGit(Param::Bas);
        break;
    case 8:
        FPrompter->PromptGit(Param::Son);
        break;
    case 9:
        if (HizBar->value() != Deger)
            HizBar->setValue(Deger);
        break;
    default:
        break;
    }
}

void TAnaEkran::GlobalTuslar_OnGlobalTus(TGlobalTuslar* kaynak, int tus, bool alt, bool basili, bool& kullanildi)
{
    if (!Ayar.Kisayol_Aktif || tus <= 0 || !basili)
        return;
    // The right Ctrl key is left to the focused program.
    if (!alt || !kaynak || !kaynak->SolCtrlBasili())
        return;
    std::function<void()> eylem;
    if (tus == Ayar.Kisayol_BaslatDurdur)
        eylem = [this] { KumandaEylemUygula(0, 0); };
    else if (tus == Ayar.Kisayol_HizYukari)
        eylem = [this] { KumandaEylemUygula(1, 0); };
    else if (tus == Ayar.Kisayol_HizAsagi)
        eylem = [this] { KumandaEylemUygula(2, 0); };
    else if (tus == Ayar.Kisayol_BosEkran)
        eylem = [this] { OnizleBosEkran->toggle(); }; // the toggle's own action sends it
    else if (tus == Ayar.Kisayol_FtpGuncelle)
        eylem = [this] { AkisListeInewsDblClick(); };
    if (!eylem)
        return;
    kullanildi = true;
    // The hook waits for the decision only; the action runs once the key event is over.
    QTimer::singleShot(0, this,
                       [eylem = std::move(eylem)] { KorumaliCalistir(QStringLiteral("Studio Exception: "), eylem); });
}

bool TAnaEkran::KumandaSahibi() const
{
    return !Ayar.Engine_Lokal && Ayar.Engine_UzakKumanda;
}

void TAnaEkran::KumandaYonetim_OnKumandaOkundu(TKumanda* kaynak)
{
    if (!KumandaSahibi() || !kaynak)
        return;
    TKumandaMesaj& m = kaynak->KumandaMesaj;
    if (m.VeriTur == QLatin1String("Bilgi"))
        return;
    if (m.TusAsagi || m.TusSola || m.TusSaga) {
        if (m.TusAsagi)
            KumandaEylemUygula(0, 0);
        if (m.TusSola)
            KumandaEylemUygula(5, 0);
        if (m.TusSaga)
            KumandaEylemUygula(6, 0);
        return;
    }
    if (m.CihazTur == ktRfAlici && m.Elcik.Tur == ktRfElcik) {
        if (m.HizVeriMevcut)
            KumandaEylemUygula(9, m.Hiz);
        return;
    }
    if (m.CihazTur == ktJog || (m.CihazTur == ktRfAlici && m.Elcik.Tur == ktJog)) {
        // The first frame after a change of mode counts as no step.
        if (m.TusPot != FKumandaPot)
            m.HizFark = 0;
        if (m.TusPot)
            KumandaEylemUygula(m.HizFark < 0 ? 3 : m.HizFark > 0 ? 4 : 0, 0);
        else if (m.HizFark < 0)
            KumandaEylemUygula(1, 0);
        else if (m.HizFark > 0)
            KumandaEylemUygula(2, 0);
        FKumandaPot = m.TusPot;
    }
}

void TAnaEkran::KumandaYonetim_OnTusUzunBasildi(TKumanda*, TKumandaTus tus)
{
    if (!KumandaSahibi())
        return;
    if (tus == tusSol)
        KumandaEylemUygula(7, 0);
    else if (tus == tusSag)
        KumandaEylemUygula(8, 0);
}

// The five transport buttons: a row over the prompter area, else a column, each 72 x 72 on an 80 px pitch, the
// whole scaled to fill 90 % of the panel in its tighter direction.
void TAnaEkran::KontrolButonlariDuzenle()
{
    static const char* const kSira[] = {"PromptVer", "PromptBaslat", "PromptDurdur", "PromptGuncelle",
                                        "PrompterHabereGit"};
    constexpr double kKenar = 72;
    constexpr double kAdim = 80;
    const bool satir = !PanelPrompter->isHidden();
    const double genislik = satir ? kAdim * 4 + kKenar : kKenar;
    const double yukseklik = satir ? kKenar : kAdim * 4 + kKenar;
    // The panel's room below its title.
    QRect alan = PanelKontrol->contentsRect();
    if (QLayout* l = PanelKontrol->layout()) {
        alan = alan.marginsRemoved(l->contentsMargins());
        if (QWidget* baslik = PanelKontrol->findChild<QWidget*>(QStringLiteral("KontrolBaslik"));
            baslik && !baslik->isHidden())
            alan.setTop(alan.top() + baslik->sizeHint().height() + l->spacing());
    }
    double olcek = 1;
    if (alan.width() > 0 && alan.height() > 0)
        olcek = 0.9 / std::max(genislik / alan.width(), yukseklik / alan.height());
    PanelKontrolButonlar->setProperty("Olcek", olcek);
    const int kenar = int(std::lround(kKenar * olcek));
    for (int i = 0; i < 5; ++i) {
        auto* d = PanelKontrolButonlar->findChild<QToolButton*>(QLatin1String(kSira[i]));
        if (!d)
            continue;
        if (!d->property("TabanIkon").isValid())
            d->setProperty("TabanIkon", double(d->iconSize().width()) / d->width());
        const int yer = int(std::lround(kAdim * i * olcek));
        d->setFixedSize(kenar, kenar);
        const int ikon = int(std::lround(kenar * d->property("TabanIkon").toDouble()));
        d->setIconSize(QSize(ikon, ikon));
        d->move(satir ? yer : 0, satir ? 0 : yer);
    }
    const QSize boyut(int(std::lround(genislik * olcek)), int(std::lround(yukseklik * olcek)));
    PanelKontrolButonlar->setGeometry(alan.x() + (alan.width() - boyut.width()) / 2,
                                      alan.y() + (alan.height() - boyut.height()) / 2, boyut.width(), boyut.height());
}
