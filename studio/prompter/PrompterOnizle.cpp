// The preview of the engine's picture and the spot messages.
#include "PrompterYonetim.h"

#include <platform/capture/IPencereYakalayici.h>
#include <shared/forms/FormYardimci.h>
#include <shared/link/KomutSozluk.h>
#include <shared/forms/ListeYardimci.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>
#include <studio/prompter/PrompterRenk.h>

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

// Inner margin of the preview frame on each side, in pixels; kOnizleEnAz is the width at or below
// which nothing is captured or shown.
constexpr int kOnizleKenar = 8;
constexpr int kOnizleEnAz = 5;
// Text colour of each spot button that is not the active one.
constexpr quint32 kBeyaz = 0xFFFFFFFF;

} // namespace

// ---- Preview ----

void TPrompterYonetim::OnizleKomutAktifClick()
{
    // Hiding the preview also stops capturing. Showing it starts the timer and captures at once
    // instead of waiting a full interval.
    const bool acik = FBaglam.OnizleKomutAktif->isChecked();
    FBaglam.Onizle->setVisible(acik);
    if (!acik) {
        FEkranYakalaSaat->stop();
        return;
    }
    if (!FEkranYakalaSaat->isActive())
        FEkranYakalaSaat->start();
    EkranYakalaSaatTimer();
}

void TPrompterYonetim::EkranYakalaSaatTimer()
{
    // A slow capture never queues further ticks.
    const bool calisiyor = FEkranYakalaSaat->isActive();
    // The timer restarts only if it was running. So a call made while it is stopped, as from the
    // click handler, does not start it, and the next tick counts from the end of this capture.
    FEkranYakalaSaat->stop();
    // The scale setting is in percent and is used only between 100 and 250: 150 gives 1.5, and any
    // other value captures at 1.0.
    const double olcek = Ayar.Onizle_Olcek >= 100 && Ayar.Onizle_Olcek <= 250 ? Ayar.Onizle_Olcek / 100.0 : 1.0;
    if (!FBaglam.Pencere->window()->isMinimized() && FBaglam.Onizle->width() > kOnizleEnAz) {
        // Captured at the size it is shown: the studio never copies the full engine picture.
        IPencereYakalayici& yakalayici = FBaglam.Yakalayici ? *FBaglam.Yakalayici : MasaustuYakalayici();
        // The engine window's handle is kept between ticks; it is looked up only when none is
        // held.
        if (!FOnizlePencere)
            FOnizlePencere = yakalayici.PencereBul(kEngineSinif, kEngineBaslik);
        QImage resim;
        if (FOnizlePencere) {
            resim = yakalayici.IstemciYakalaOlcekli(FOnizlePencere, olcek, FBaglam.Onizle->contentsRect().size());
            if (resim.isNull())
                FOnizlePencere = 0; // gone or hidden: looked up again at the next tick
        }
        // A failed capture leaves the last picture on screen instead of blanking it.
        if (!resim.isNull()) {
            FYakalanan = std::move(resim);
            ++FYakalamalar;
            OnizleGoster();
        }
    }
    if (calisiyor)
        FEkranYakalaSaat->start();
}

// The picture fills the frame less its border, the way the prompter glass shows it.
void TPrompterYonetim::OnizleGoster()
{
    // Nothing is drawn before the first capture, or in a frame whose width is at or below
    // kOnizleEnAz.
    if (FYakalanan.isNull())
        return;
    const QSize alan = FBaglam.Onizle->contentsRect().size();
    if (alan.width() <= kOnizleEnAz || alan.height() <= 0)
        return;
    // A capture made at this size already fits; a resized frame scales the last one until the next capture.
    const bool sigar = FYakalanan.width() <= alan.width() && FYakalanan.height() <= alan.height() &&
                       (FYakalanan.width() == alan.width() || FYakalanan.height() == alan.height());
    // sigar holds when the capture fits and touches the frame on one side, as a KeepAspectRatio
    // scale would leave it. A 400x225 capture in a 400x300 frame is used as is; a 380x214 one is
    // scaled.
    QImage resim = sigar ? FYakalanan : FYakalanan.scaled(alan, Qt::KeepAspectRatio, Qt::FastTransformation);
    // Mirror turns the picture left-right and flip turns it top-bottom, on the shown copy only.
    // FYakalanan stays unturned, so a changed setting redraws from the original.
    if (Ayar.Onizle_Mirror || Ayar.Onizle_Flip)
        resim = std::move(resim).mirrored(Ayar.Onizle_Mirror, Ayar.Onizle_Flip);
    FOnizleResim = std::move(resim);
    FBaglam.Onizle->setPixmap(QPixmap::fromImage(FOnizleResim));
}

void TPrompterYonetim::OnizleCerceveResize()
{
    if (QLayout* duzen = FBaglam.OnizleCerceve->layout())
        duzen->setContentsMargins(kOnizleKenar, kOnizleKenar, kOnizleKenar, kOnizleKenar);
    // The picture follows the frame at the next capture; a stopped preview keeps its last picture, resized.
    if (!FEkranYakalaSaat->isActive())
        QTimer::singleShot(0, this, [this] { OnizleGoster(); });
}

void TPrompterYonetim::OnizleFlipClick()
{
    QToolButton* flip = FBaglam.OnizleFlip;
    // The flip state goes into the settings and into a style property. Margins and picture are
    // then redone, so the turn shows without waiting for a capture.
    Ayar.Onizle_Flip = flip->isChecked();
    flip->setProperty("cevrik", Ayar.Onizle_Flip);
    OnizleCerceveResize();
    OnizleGoster();
}

void TPrompterYonetim::OnizleAyarUygula()
{
    // The interval is 1000 / fps, with fps taken as at least 1: 25 gives 40 ms and 0 gives 1000
    // ms. An fps of 0 or less also stops the timer below.
    FEkranYakalaSaat->setInterval(1000 / std::max(Ayar.Onizle_Fps, 1));
    if (FBaglam.OnizleKomutAktif && FBaglam.OnizleKomutAktif->isChecked() && Ayar.Onizle_Fps > 0) {
        if (!FEkranYakalaSaat->isActive())
            FEkranYakalaSaat->start();
    } else {
        FEkranYakalaSaat->stop();
    }
}

void TPrompterYonetim::OnizleFlipAyarla()
{
    // setChecked does not emit clicked, so the click handler is called directly to push the stored
    // flip to the style and the picture.
    FBaglam.OnizleFlip->setChecked(Ayar.Onizle_Flip);
    OnizleFlipClick();
}

void TPrompterYonetim::OnizleCerceveClick()
{
    // Toggles the info panel; when shown, it is raised above the preview.
    FBaglam.OnizleBilgiPanel->setVisible(!FBaglam.OnizleBilgiPanel->isVisible());
    if (FBaglam.OnizleBilgiPanel->isVisible())
        FBaglam.OnizleBilgiPanel->raise();
}

// ---- Spot messages ----

void TPrompterYonetim::SpotIsaretle(const char* aktif)
{
    // Each of the four spot buttons gets the active colour if its name equals aktif, and white
    // otherwise; nullptr marks none.
    for (const char* ad : {"SpotYaziGonder", "SpotSayacVer", "SpotSaatVer", "SpotTarihVer"})
        YaziRenkAyarla(Dugme(ad), aktif && qstrcmp(ad, aktif) == 0 ? kRenkAktif : kBeyaz);
}

void TPrompterYonetim::SpotGecmiseEkle(const QString& metin)
{
    QComboBox* kutu = FBaglam.SpotYazi;
    QStringList ogeler;
    for (int i = 0; i < kutu->count(); ++i)
        ogeler.append(kutu->itemText(i));
    // Index 0 is the blank entry kept at the head. Only a match at 1 or beyond is removed before
    // the text is put back at 1, so the text moves to the top rather than repeating.
    const int eski = ListeIndeksBul(ogeler, metin, false);
    if (eski > 0)
        kutu->removeItem(eski);
    if (kutu->count() == 0)
        kutu->addItem(QString());
    // Room first: the box refuses an item beyond its limit.
    while (kutu->count() >= kSpotGecmisSinir)
        kutu->removeItem(kutu->count() - 1);
    // The newest text goes just below the blank entry and becomes the shown one.
    kutu->insertItem(1, metin);
    kutu->setCurrentIndex(1);
}

void TPrompterYonetim::SpotYaziGonderClick()
{
    // A text that is empty after trimming takes the spot away instead of sending.
    const QString metin = Kirp(FBaglam.SpotYazi->currentText());
    if (metin.isEmpty()) {
        SpotAlClick();
        return;
    }
    IstemciKomutGonder(Komut::Spot, Param::Yazi, metin);
    SpotIsaretle("SpotYaziGonder");
    SpotGecmiseEkle(metin);
}

void TPrompterYonetim::SpotAlClick()
{
    // Taking the spot away leaves no button marked.
    IstemciKomutGonder(Komut::Spot, Param::Al, QString());
    SpotIsaretle(nullptr);
}

void TPrompterYonetim::SpotSayacVerClick()
{
    const QString sayac = FBaglam.SpotSayacYazi->text();
    // An empty counter text sends nothing and leaves the marks as they are.
    if (sayac.isEmpty())
        return;
    IstemciKomutGonder(Komut::Spot, Param::Sayac, sayac);
    SpotIsaretle("SpotSayacVer");
}

void TPrompterYonetim::SpotSaatVerClick()
{
    IstemciKomutGonder(Komut::Spot, Param::Saat, QString());
    SpotIsaretle("SpotSaatVer");
}

void TPrompterYonetim::SpotTarihVerClick()
{
    IstemciKomutGonder(Komut::Spot, Param::Tarih, QString());
    SpotIsaretle("SpotTarihVer");
}
