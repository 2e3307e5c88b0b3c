// The settings the main window copies to its controls at start and back at close: one table, read by both routines.
#include "AnaEkran.h"

#include <shared/core/Hata.h>
#include <shared/settings/Ayar.h>
#include <studio/prompter/PrompterYonetim.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// One setting and the control it lives in; a missing step is not taken at that end.
struct TAyarKontrol {
    const char* Alan;
    void (*Uygula)(TAnaEkran& e);
    void (*Kaydet)(TAnaEkran& e);
};

const TAyarKontrol kAyarKontrol[] = {
    {"Editor_MarjinAktif", [](TAnaEkran& e) { e.MenuBelgeMarjin->setChecked(Ayar.Editor_MarjinAktif); },
     [](TAnaEkran& e) { Ayar.Editor_MarjinAktif = e.MenuBelgeMarjin->isChecked(); }},
    {"Spot_TimerText", [](TAnaEkran& e) { e.SpotSayacYazi->setText(Ayar.Spot_TimerText); },
     [](TAnaEkran& e) { Ayar.Spot_TimerText = e.SpotSayacYazi->text(); }},
    // The history follows an empty first entry; at most ten texts are kept.
    {"Spot_Text",
     [](TAnaEkran& e) {
         e.SpotYazi->clear();
         e.SpotYazi->addItem(QString());
         for (const QString& metin : Ayar.Spot_Text) {
             if (!metin.isEmpty())
                 e.SpotYazi->addItem(metin);
         }
     },
     [](TAnaEkran& e) {
         for (int i = 0; i < int(Ayar.Spot_Text.size()); ++i)
             Ayar.Spot_Text[i] = i + 1 < e.SpotYazi->count() ? e.SpotYazi->itemText(i + 1) : QString();
     }},
    // The tool group narrows with the button: its layout follows the visible buttons.
    {"Editor_RtlOpsiyon", [](TAnaEkran& e) { e.MenuBelgeRtl->setVisible(Ayar.Editor_RtlOpsiyon); }, nullptr},
    {"Editor_RtlAktif",
     [](TAnaEkran& e) { e.MenuBelgeRtl->setChecked(Ayar.Editor_RtlAktif && Ayar.Editor_RtlOpsiyon); },
     [](TAnaEkran& e) { Ayar.Editor_RtlAktif = e.MenuBelgeRtl->isChecked(); }},
    {"Onizle_Enabled", [](TAnaEkran& e) { e.OnizleKomutAktif->setChecked(Ayar.Onizle_Enabled); },
     [](TAnaEkran& e) { Ayar.Onizle_Enabled = e.OnizleKomutAktif->isChecked(); }},
    {"Screen_Isaretci", [](TAnaEkran& e) { e.OnizleEngineIsaretci->setChecked(Ayar.Screen_Isaretci); },
     [](TAnaEkran& e) { Ayar.Screen_Isaretci = e.OnizleEngineIsaretci->isChecked(); }},
    // The reader keeps the rate within 15..60, so the interval lies within 16..66 ms.
    {"Onizle_Fps",
     [](TAnaEkran& e) { e.Prompter().EkranYakalaSaat()->setInterval(1000 / std::max(Ayar.Onizle_Fps, 1)); }, nullptr},
    {"SonBelgeDosya", nullptr, [](TAnaEkran& e) { Ayar.SonBelgeDosya = e.EditorDosya(); }},
};

} // namespace

void TAnaEkran::ProgramAyarlariUygula()
{
    Ayar.AyarlariGetir();
    // Only the pressed states are set; no click handler runs here.
    for (const TAyarKontrol& satir : kAyarKontrol) {
        if (satir.Uygula)
            satir.Uygula(*this);
    }
}

void TAnaEkran::ProgramAyarlariKaydet()
{
    for (const TAyarKontrol& satir : kAyarKontrol) {
        if (satir.Kaydet)
            satir.Kaydet(*this);
    }
    // The rundowns are kept even when a settings file cannot be written.
    QStringList hatalar;
    try {
        Ayar.AyarlariKaydet();
    } catch (const THata& h) {
        hatalar << h.Mesaj();
    }
    if (Ayar.Mos_AkislariTut) {
        try {
            MosAkislariKaydet();
        } catch (const THata& h) {
            hatalar << h.Mesaj();
        }
    }
    if (!hatalar.isEmpty())
        throw THata(hatalar.join(QLatin1Char('\n')));
}

void TAnaEkran::PopComboRemoveClick()
{
    const QString metin = SpotYazi->currentText();
    if (metin.isEmpty())
        return;
    const int sira = SpotYazi->findText(metin, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (sira < 0)
        return;
    SpotYazi->setCurrentIndex(-1);
    SpotYazi->removeItem(sira);
    SpotYazi->setEditText(QString());
}
