// The script-file steps of the window's life cycle, on the editor's script files: the unsaved-changes question,
// opening a file handed over from outside, saving, the welcome and last-script documents and the style sheet.
#include "AnaEkran.h"

#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/EditorStil.h>
#include <shared/document/MetinEditorAdaptor.h>
#include <shared/settings/Ayar.h>
#include <studio/RenkSecici.h>
#include <studio/editor/EditorDosya.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/prompter/PrompterYonetim.h>
#include <studio/editor/EditorYonetim.h>
#include <studio/rundown/AkisPanel.h>
#include <studio/stories/HaberListe.h>

#include <QComboBox>
#include <QFileInfo>
#include <QPointer>
#include <QTextDocument>
#include <QToolButton>

QString TAnaEkran::EditorDosya() const
{
    return FEditorDosya->Dosya();
}

bool TAnaEkran::EditorDegisti() const
{
    return FEditorDosya->Degisti();
}

QString TAnaEkran::EditorHtml()
{
    return EditorIcerik::EditorHtmlGetir(*FEditorAdaptor);
}

void TAnaEkran::EditorHtmlAyarla(const QString& html)
{
    EditorIcerik::EditorHtmlAyarla(*FEditorAdaptor, html);
}

void TAnaEkran::EditorDosyaDegistiKontrol(std::function<void(TCevap)> sonuc)
{
    FEditorDosya->EditorDosyaDegistiKontrol(std::move(sonuc));
}

bool TAnaEkran::EditorDosyaAc(const QString& dosya)
{
    return FEditorDosya->EditorDosyaAc(dosya);
}

void TAnaEkran::EditorDosyaAc_Harici(const QString& dosya)
{
    FEditorDosya->EditorDosyaAc_Harici(dosya);
}

void TAnaEkran::MenuDosyaKaydetClick(std::function<void(bool)> sonuc)
{
    FEditorDosya->MenuDosyaKaydetClick(std::move(sonuc));
}

void TAnaEkran::KaydetSonra(TCevap cevap, std::function<void()> devam)
{
    switch (cevap) {
    case TCevap::Iptal:
        return;
    case TCevap::Evet:
        // A save that does not happen (its dialog cancelled, a refused name) cancels the action too.
        MenuDosyaKaydetClick([devam = std::move(devam)](bool kaydedildi) {
            if (kaydedildi)
                devam();
        });
        return;
    case TCevap::Hayir:
    case TCevap::Yok:
        devam();
        return;
    }
}

void TAnaEkran::EditorDosya_OnOneGetir()
{
    if (isMinimized())
        showMaximized();
    raise();
    activateWindow();
}

void TAnaEkran::EditorDosya_OnBaglamTemizle(bool yeni)
{
    FAkisPanel->EditorIcerikDegisti(yeni ? TAkisTur::atYok : TAkisTur::atDosya);
    OtoGuncelPanelGoster(false);
    FHaberListe->HaberListeTemizle();
}

void TAnaEkran::EditorDosya_OnYuklendi()
{
    EditorStilAyarla();
    HaberListeGuncelle(-1);
}

void TAnaEkran::EditorDosya_OnTakipBirak()
{
    MenuEditorEngineTakip->setChecked(false);
    FPrompter->MenuEditorEngineTakipClick();
}

// The last file when it still exists, else the last-script pair when both halves exist.
void TAnaEkran::SonBelgeYukle()
{
    if (!Ayar.SonBelgeDosya.isEmpty() && QFileInfo(Ayar.SonBelgeDosya).isFile()) {
        EditorDosyaAc(Ayar.SonBelgeDosya);
        return;
    }
    // A last script that cannot be read leaves the welcome document and the file as they are: the close does not
    // write over what may still be the operator's text.
    try {
        FEditorDosya->SonBelgeOku();
    } catch (const THata& h) {
        FSonBelgeOkunamadi = true;
        const QString metin = QStringLiteral("The last script cannot be read: %1 It is left as it is.").arg(h.Mesaj());
        Gunluk(QStringLiteral("Studio Create: ") + metin);
        DurumYaz(metin);
    }
}

void TAnaEkran::SonBelgeKaydet()
{
    if (FSonBelgeOkunamadi) {
        Gunluk(QStringLiteral("Studio Close: the last script could not be read at start; it is not written over."));
        return;
    }
    FEditorDosya->SonBelgeYaz(EditorStilOlustur(false));
}

QString TAnaEkran::EditorStilOlustur(bool engine)
{
    return FEditorYonetim->EditorStilOlustur(engine);
}

void TAnaEkran::EditorStilAyarla()
{
    FEditorYonetim->EditorStilAyarla();
}
