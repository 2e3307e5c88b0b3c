// The studio's apply routines: fixed lists of (key, control, property) in the order the texts are set.
#include "Dil.h"

#include <shared/settings/Ayar.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

using O = TDil::TOzellik;

// Main window, in the order of its key list.
const TDil::TGirdi kStudioAna[] = {
    {"StdMain_AlignCenter", "HtActionAlignCenter", O::Metin},
    {"StdMain_AlignCenter", "HtActionAlignCenter", O::Ipucu},
    {"StdMain_AlignFull", "HtActionAlignFull", O::Metin},
    {"StdMain_AlignFull", "MenuHizalaGenis", O::Ipucu},
    {"Main_Alignment", "MenuHizalaButon", O::Ipucu},
    {"StdMain_AlignLeft", "HtActionAlignLeft", O::Metin},
    {"StdMain_AlignLeft", "HtActionAlignLeft", O::Ipucu},
    {"StdMain_AlignRight", "HtActionAlignRight", O::Metin},
    {"StdMain_AlignRight", "HtActionAlignRight", O::Ipucu},
    {"StdMain_DocAddChar", "HtActionAddChar", O::Metin},
    {"StdMain_DocAddChar", "HtActionAddChar", O::Ipucu},
    {"StdMain_DocSetHeader", "HtActionSetHeader", O::Metin},
    {"StdMain_DocSetHeader", "HtActionSetHeader", O::Ipucu},
    {"StdMain_EditBoldHint", "HtActionFontBold", O::Ipucu},
    {"StdMain_EditBold", "HtActionFontBold", O::Metin},
    {"StdMain_EditCopy", "HtActionCopy", O::Metin},
    {"StdMain_EditCopyHint", "HtActionCopy", O::Ipucu},
    {"StdMain_EditCutHint", "HtActionCut", O::Ipucu},
    {"StdMain_EditCut", "HtActionCut", O::Metin},
    {"StdMain_EditItalicHint", "HtActionFontItalic", O::Ipucu},
    {"StdMain_EditItalic", "HtActionFontItalic", O::Metin},
    {"StdMain_EditPasteHint", "HtActionPaste", O::Ipucu},
    {"StdMain_EditPaste", "HtActionPaste", O::Metin},
    {"StdMain_EditUnderlineHint", "HtActionFontUnderline", O::Ipucu},
    {"StdMain_EditUnderline", "HtActionFontUnderline", O::Metin},
    {"StdMain_EditUndo", "HtActionUndo", O::Metin},
    {"StdMain_EditUndoHint", "HtActionUndo", O::Ipucu},
    {"StdMain_EditRedo", "HtActionRedo", O::Metin},
    {"StdMain_EditRedoHint", "HtActionRedo", O::Ipucu},
    {"StdMain_FileNew", "HtActionNew", O::Metin},
    {"StdMain_FileNew", "HtActionNew", O::Ipucu},
    {"StdMain_FileOpen", "HtFileOpen", O::Metin},
    {"StdMain_FileOpen", "DosyaAcDlg", O::Baslik},
    {"StdMain_FileOpen", "MenuDosyaAc", O::Ipucu},
    {"StdMain_FileSave", "HtFileSave", O::Metin},
    {"StdMain_FileSaveHint", "HtFileSave", O::Ipucu},
    {"StdMain_FileSaveAs", "HtFileSaveAs", O::Metin},
    {"StdMain_MarkdownHighlight", "HtActionMarkdownHighlight", O::Metin},
    {"StdMain_MarkdownHighlight", "HtActionMarkdownHighlight", O::Ipucu},
    {"Main_File", "BarDosya", O::Metin},
    {"Main_Print", "BarDosya_Yazdir", O::Metin},
    {"Main_Settings", "BarDosya_Ayar", O::Metin},
    {"Main_Exit", "BarDosya_Cikis", O::Metin},
    {"StdMain_ExportPdf", "BarDosya_PdfKaydet", O::Metin},
    {"Main_Edit", "BarDuzen", O::Metin},
    {"Main_SelectAll", "BarDuzen_TumunuSec", O::Metin},
    {"StdMain_PastePlainText", "BarDuzen_DuzKopyala", O::Metin},
    {"StdMain_DocInfo", "BarDuzen_BelgeInfo", O::Metin},
    {"Main_Help", "BarYardim", O::Metin},
    {"Main_About", "BarYardim_Hakkinda", O::Metin},
    {"StdMain_MenuFontName", "MenuFontListe", O::IlkOge},
    {"StdMain_MenuFontSize", "MenuFontBoyut", O::Ipucu},
    {"StdMain_MenuAlignment", "MenuHizalaButon", O::Ipucu},
    {"Main_SelectAll", "MenuDuzenTumunuSec", O::Ipucu},
    {"StdMain_MenuHeader", "MenuDigerBicimBaslik", O::Ipucu},
    {"StdMain_MenuClearFormat", "MenuDigerBicimTemizle", O::Ipucu},
    {"StdMain_MenuScrollTracking", "MenuEditorEngineTakip", O::Ipucu},
    {"StdMain_MenuLineHeight", "MenuDigerAralik", O::Ipucu},
    {"StdMain_MenuDocCapitalize", "MenuBelgeBuyukHarfler", O::Ipucu},
    {"StdMain_MenuDocMargins", "MenuBelgeMarjin", O::Ipucu},
    {"StdMain_MenuDocRTL", "MenuBelgeRtl", O::Ipucu},
    {"StdMain_MenuDocScale", "EditorOlcekYuzde", O::Ipucu},
    {"StdMain_AutoUpdateHint", "OtoGuncelYazi", O::Ipucu},
    {"StdMain_AutoUpdate", "OtoGuncelYazi", O::Metin},
    {"StdMain_PasteSourceFormat", "PopMenuYapistir", O::Metin},
    {"Main_PastePlainText", "PopMenuYapistirTemiz", O::Metin},
    {"Main_ExportPdf", "PopMenuPrintPdf", O::Metin},
    {"Main_Print", "PopMenuPrint", O::Metin},
    {"Main_Edit", "PopHaberDuzenle", O::Metin},
    {"StdMain_DisableStory", "PopHaberGizle", O::Metin},
    {"Main_Remove", "PopComboRemove", O::Metin},
    {"StdMain_StoryList", "StoryBaslik", O::Metin},
    {"StdMain_StoriesBookmarks", "StoryBaslik", O::Ipucu},
    {"Main_Search", "StoryAra", O::Istem},
    {"Main_Search", "StoryAraGoster", O::Ipucu},
    {"Main_Go", "StoryAraBul", O::Ipucu},
    {"StdMain_EditStory", "HaberListeDuzenle", O::Ipucu},
    {"StdMain_JumpStory", "HaberListeHabereGit", O::Ipucu},
    {"Main_RundownList", "RundownBaslik", O::Metin},
    {"StdMain_RundownRemove", "AkisListeOgeSil", O::Ipucu},
    {"StdMain_MosUpdate", "AkisListeGuncelleMos", O::Ipucu},
    {"StdMain_FtpUpdate", "AkisListeGuncelleFtp", O::Ipucu},
    {"StdMain_ControlPanel", "KontrolBaslik", O::Metin},
    {"StdMain_Prompt", "PromptVer", O::Ipucu},
    {"StdMain_PromptStart", "PromptBaslat", O::Ipucu},
    {"StdMain_PromptStop", "PromptDurdur", O::Ipucu},
    {"StdMain_PromptJumpCursor", "PrompterHabereGit", O::Ipucu},
    {"StdMain_PromptUpdate", "PromptGuncelle", O::Ipucu},
    {"Main_Prompter", "OnizleBaslik", O::Metin},
    {"Main_Flip", "OnizleFlip", O::Ipucu},
    {"Main_BlankScreen", "OnizleBosEkran", O::Ipucu},
    {"Main_Preview", "OnizleKomutAktif", O::Ipucu},
    {"StdMain_EngineMarker", "OnizleEngineIsaretci", O::Ipucu},
    {"StdMain_PromptKeyboard", "OnizleKlavye", O::Ipucu},
    {"Main_Engine", "SayfaEngine", O::Metin},
    {"Main_Connect", "EngineBaglan", O::Ipucu},
    {"StdMain_EngineSetMonitor", "EngineMonitorUygula", O::Ipucu},
    {"StdMain_EngineGetPrompterText", "EngineIcerikGetir", O::Ipucu},
    {"Main_Message", "SayfaMesaj", O::Metin},
    {"StdMain_MessageText", "SpotYazi", O::Ipucu},
    {"StdMain_SpotTextSend", "SpotYaziGonder", O::Ipucu},
    {"StdMain_SpotHide", "SpotAl", O::Ipucu},
    {"StdMain_SpotCountdown", "SpotSayacYazi", O::Ipucu},
    {"StdMain_SpotCountdownSend", "SpotSayacVer", O::Ipucu},
    {"StdMain_SpotTimeSendHint", "SpotSaatVer", O::Ipucu},
    {"StdMain_SpotTimeSend", "SpotSaatVer", O::Metin},
    {"StdMain_SpotDateSendHint", "SpotTarihVer", O::Ipucu},
    {"StdMain_SpotDateSend", "SpotTarihVer", O::Metin},
    {"StdMain_Controllers", "SayfaKumandalar", O::Metin},
    {"Main_Type", "CihazListe", O::SutunBaslik, 0},
    {"StdMain_DeviceListModel", "CihazListe", O::SutunBaslik, 1},
    {"StdMain_DeviceListStatus", "CihazListe", O::SutunBaslik, 2},
    {"Main_ClosedCaption", "SayfaCC", O::Metin},
    {"Main_Prompter", "DurumBaglantiAdres", O::Metin},
    {"Main_Layout", "DurumYerlesim", O::Ipucu},
    {"StdMain_NewReleased", "DurumSurumDenetle", O::Metin},
    {"Main_Speed", "HizBaslik", O::Metin},
    {"StdMain_SpeedUp", "HizYukari", O::Ipucu},
    {"StdMain_SpeedDown", "HizAsagi", O::Ipucu},
    {"Main_DocPosition", "HizBarKayanBelgeOran", O::Ipucu},
    {"StdMain_PromptGoTop", "PromptGitBas", O::Ipucu},
    {"StdMain_PromptGoBottom", "PromptGitSon", O::Ipucu},
    {"StdMain_PromptGoPrev", "PromptGitOnceki", O::Ipucu},
    {"StdMain_PromptGoNext", "PromptGitSonraki", O::Ipucu},
};

// Settings dialog, in the order of its key list.
const TDil::TGirdi kStudioAyarlar[] = {
    {"Main_General", "Sayfa_Genel", O::Metin},
    {"Main_Language", "GenelDilBaslik", O::Metin},
    {"Main_Logging", "GenelLogBaslik", O::Metin},
    {"StdSettings_SettingsFolder", "GenelDizinGosterAyar", O::Metin},
    {"StdSettings_SettingLogFolder", "GenelDizinGosterLog", O::Metin},
    {"Main_Editor", "Sayfa_Editor", O::Metin},
    {"StdSettings_EditorTabStyle", "EditorSayfaStil", O::Metin},
    {"StdSettings_EditorDefFontName", "EditorDefaultFontBaslik", O::Metin},
    {"StdSettings_EditorDefBold", "EditorDefaultFontBold", O::Ipucu},
    {"StdSettings_EditorDefAlign", "EditorDefaultHizalaBaslik", O::Metin},
    {"StdSettings_EditorDefFontSize", "EditorDefaultFontSizeBaslik", O::Metin},
    {"StdSettings_EditorWordBreak", "EditorKelimeBolBaslik", O::Metin},
    {"StdSettings_EditorWordBreakComment", "EditorKelimeBolBilgi", O::Ipucu},
    {"StdSettings_EditorTabScript", "EditorSayfaScript", O::Metin},
    {"StdSettings_EditorDefMargin", "EditorDefaultMarjinBaslik", O::Metin},
    {"StdSettings_EditorRTL", "EditorRtlOpsiyonBaslik", O::Metin},
    {"StdSettings_EditorAutoLoadLast", "EditorSonBelgeYukleBaslik", O::Metin},
    {"StdSettings_HeaderScale", "EditorBaslikOranBaslik", O::Metin},
    {"StdSettings_Default_", "EditorBaslikOran", O::IlkOge},
    {"StdSettings_HeaderColor", "EditorBaslikRenkBaslik", O::Metin},
    {"StdSettings_ContScrollTrack", "EditorTakipSurekliBaslik", O::Metin},
    {"Main_Auto", "EditorBaslikRenkOto", O::Metin},
    {"Main_Preview", "Sayfa_Onizle", O::Metin},
    {"StdSettings_PrvFPS", "OnizleFpsBaslik", O::Metin},
    {"StdSettings_DpiScale", "OnizleOlcekBaslik", O::Metin},
    {"StdSettings_FlipVert", "OnizleFlipBaslik", O::Metin},
    {"StdSettings_MirrorHorz", "OnizleMirrorBaslik", O::Metin},
    {"StdSettings_IPPreview", "OnizleIPBaslik", O::Metin},
    {"StdSettings_PrvQuality", "OnizleKaliteBaslik", O::Metin},
    {"Main_Engine", "Sayfa_Engine", O::Metin},
    {"Main_Port", "EngineLokalPortBaslik", O::Metin},
    {"Main_Port", "EngineUzakPortBaslik", O::Metin},
    {"Main_Address", "EngineUzakAdresBaslik", O::Metin},
    {"StdSettings_LocalEngine", "EngineLokalSec", O::Metin},
    {"StdSettings_RemoteEngine", "EngineUzakSec", O::Metin},
    {"StdSettings_RemoteContSend", "EngineUzakKumandaBaslik", O::Metin},
    {"Main_Connection", "MosSayfaBaglanti", O::Metin},
    {"StdSettings_MosNcsAddress", "MosNcsAdresBaslik", O::Metin},
    {"StdSettings_MosNcsID", "MosNcsIDBaslik", O::Metin},
    {"StdSettings_MosID", "MosMosIDBaslik", O::Metin},
    {"StdSettings_MosPorts", "MosPortBaslik", O::Metin},
    {"Main_Logging", "MosLog", O::Metin},
    {"StdSettings_MosStart", "MosBaslat", O::Metin},
    {"StdSettings_MosStop", "MosDurdur", O::Metin},
    {"Main_Preferences", "MosSayfaTercihler", O::Metin},
    {"StdSettings_StartupAutoLoad", "MosAkislariBastaYukle", O::Metin},
    {"StdSettings_MosKeepRundowns", "MosAkislariTut", O::Metin},
    {"StdSettings_MosPageNumHeader", "MosBasliktaSayfaGoster", O::Metin},
    {"StdSettings_MosPageNumID", "MosBaslikNodaSayfaGoster", O::Metin},
    {"StdSettings_MosAdditionalText", "MosEkMetinler", O::Metin},
    {"StdSettings_MosPresenterNames", "MosHaberciGoster", O::Metin},
    {"StdSettings_MosAutoUpdateLoad", "MosOtoGuncelOtoSec", O::Metin},
    {"StdSettings_MosRemovePara", "MosParGizle", O::Metin},
    {"StdSettings_MosCommentBrackets", "MosYorumAyiraclar", O::Metin},
    {"Main_Address", "INewsAdresBaslik", O::Metin},
    {"Main_Port", "INewsPortBaslik", O::Metin},
    {"StdSettings_FTPUser", "INewsKullaniciBaslik", O::Metin},
    {"StdSettings_FTPPass", "INewsParolaBaslik", O::Metin},
    {"StdSettings_FTPInitDir", "InewsDizinBaslik", O::Metin},
    {"StdSettings_FTPInitFind", "INewsDizinBul", O::Ipucu},
    {"Main_Enabled", "INewsEnabled", O::Metin},
    {"Main_Logging", "INewsLogging", O::Metin},
    {"StdSettings_FTPSecure", "INewsFtpSecure", O::Metin},
    {"StdSettings_FTPPassive", "INewsFtpPassive", O::Metin},
    {"StdSettings_FTPBinary", "INewsFtpBinary", O::Metin},
    {"StdSettings_FTPCCHide", "INewsCCGizleBaslik", O::Metin},
    {"StdSettings_FTPCCColor", "INewsCCRenkliBaslik", O::Metin},
    {"Main_RundownList", "INewsRundownListeBaslik", O::Metin},
    {"StdSettings_FTPRundownFind", "INewsTumRundownBul", O::Ipucu},
    {"StdSettings_Hotkeys", "Sayfa_Kisayol", O::Metin},
    {"StdSettings_EditorHotkeys", "KisayolEditorBaslik", O::Metin},
    {"StdSettings_JumpCursor", "Kisayol_ImleceGitBaslik", O::Metin},
    {"StdSettings_GlobalHotkeys", "KisayolAnaBaslik", O::Metin},
    {"StdSettings_GlobalHotEnable", "KisayolAktifBaslik", O::Metin},
    {"StdSettings_PlayStop", "Kisayol_BaslatDurdurBaslik", O::Metin},
    {"StdSettings_SpeedUp", "Kisayol_HizYukariBaslik", O::Metin},
    {"StdSettings_SpeedDown", "Kisayol_HizAsagiBaslik", O::Metin},
    {"Main_BlankScreen", "Kisayol_BosEkranBaslik", O::Metin},
    {"StdSettings_FtpUpdate", "Kisayol_FtpGuncelleBaslik", O::Metin},
    {"Main_ResetToDefault", "KisayolSifirla", O::Metin},
};

// A page of a tab control: its text is the tab's.
QTabWidget* SekmeSahibi(QWidget* sayfa, int& sira)
{
    // Within a QTabWidget, a page's parent is the tab widget's internal stacked widget, whose
    // parent is the tab widget itself, so both steps are needed to reach it.
    auto* yigin = qobject_cast<QStackedWidget*>(sayfa->parentWidget());
    auto* sekmeler = yigin ? qobject_cast<QTabWidget*>(yigin->parentWidget()) : nullptr;
    // indexOf gives -1 when the widget is not one of the tab pages, as for a page of a standalone
    // stacked widget.
    sira = sekmeler ? sekmeler->indexOf(sayfa) : -1;
    // The index is returned through sira and is only meaningful when a tab widget is returned.
    return sira >= 0 ? sekmeler : nullptr;
}

bool DilSozlukVar()
{
    // The same emptiness test that Dil uses before looking a key up.
    return Ayar.AktifDilVeri && !Ayar.AktifDilVeri->isEmpty();
}

} // namespace

QObject* TDil::GirdiNesne(QObject& form, const TGirdi& girdi)
{
    // An empty object name selects the form itself, for entries that target its own caption.
    if (!*girdi.Nesne)
        return &form;
    // findChild searches all descendants recursively and returns the first object with that name,
    // or null when none has it.
    return form.findChild<QObject*>(QLatin1String(girdi.Nesne));
}

std::optional<QString> TDil::OzellikOku(QObject& nesne, TOzellik ozellik, int sira)
{
    // Both casts are made once; each case below tests the more specific classes first.
    auto* w = qobject_cast<QWidget*>(&nesne);
    auto* eylem = qobject_cast<QAction*>(&nesne);
    switch (ozellik) {
    case TOzellik::Metin: {
        // An action's text comes before every widget test.
        if (eylem)
            return eylem->text();
        // QMenu is tested before the generic widget path, because a menu's visible label is its
        // title, not a window title.
        if (auto* m = qobject_cast<QMenu*>(&nesne))
            return m->title();
        if (auto* e = qobject_cast<QLabel*>(&nesne))
            return e->text();
        // QAbstractButton covers push, tool, check and radio buttons alike.
        if (auto* d = qobject_cast<QAbstractButton*>(&nesne))
            return d->text();
        if (auto* g = qobject_cast<QGroupBox*>(&nesne))
            return g->title();
        // Any other widget has text only as a tab page or as a top-level window; other widgets
        // yield nothing, so their entries are skipped.
        if (w) {
            int i = -1;
            // A tab page's text is the tab's label, held by the tab widget, e.g. the page
            // SayfaEngine gets its caption here.
            if (QTabWidget* s = SekmeSahibi(w, i))
                return s->tabText(i);
            if (w->isWindow())
                return w->windowTitle();
        }
        // Objects of other kinds have no such text, so the entry is skipped rather than written.
        return std::nullopt;
    }
    // Tooltips exist on actions and widgets; a plain QObject yields nothing.
    case TOzellik::Ipucu:
        if (eylem)
            return eylem->toolTip();
        if (w)
            return w->toolTip();
        return std::nullopt;
    case TOzellik::Baslik:
        if (w)
            return w->windowTitle();
        // For a non-widget object the "title" property is read. A missing property gives an
        // invalid variant, whose string is empty, so this case always returns a value.
        return nesne.property("title").toString();
    // Only line edits carry prompt text; any other object yields nothing.
    case TOzellik::Istem:
        if (auto* e = qobject_cast<QLineEdit*>(&nesne))
            return e->placeholderText();
        return std::nullopt;
    case TOzellik::SutunBaslik:
        if (auto* t = qobject_cast<QTableWidget*>(&nesne)) {
            // horizontalHeaderItem returns null for a column without a header item; control then
            // reaches the tree test below, which also fails for a table.
            if (QTableWidgetItem* oge = t->horizontalHeaderItem(sira))
                return oge->text();
        }
        if (auto* t = qobject_cast<QTreeWidget*>(&nesne))
            return t->headerItem()->text(sira);
        return std::nullopt;
    case TOzellik::IlkOge:
        // An empty combo box yields nothing, so there is no first item to translate.
        if (auto* c = qobject_cast<QComboBox*>(&nesne); c && c->count() > 0)
            return c->itemText(0);
        return std::nullopt;
    }
    // Reached only for a value outside the enum.
    return std::nullopt;
}

void TDil::OzellikYaz(QObject& nesne, TOzellik ozellik, int sira, const QString& metin)
{
    // The casts and branch order mirror OzellikOku, so the property written is the one that was
    // read.
    auto* w = qobject_cast<QWidget*>(&nesne);
    auto* eylem = qobject_cast<QAction*>(&nesne);
    switch (ozellik) {
    case TOzellik::Metin:
        // An action is handled before any widget test, as in OzellikOku.
        if (eylem)
            eylem->setText(metin);
        else if (auto* m = qobject_cast<QMenu*>(&nesne))
            m->setTitle(metin);
        else if (auto* e = qobject_cast<QLabel*>(&nesne))
            e->setText(metin);
        else if (auto* d = qobject_cast<QAbstractButton*>(&nesne))
            d->setText(metin);
        else if (auto* g = qobject_cast<QGroupBox*>(&nesne))
            g->setTitle(metin);
        else if (w) {
            int i = -1;
            // A widget that is neither a tab page nor a window gets nothing written, matching the
            // nothing OzellikOku returned for it.
            if (QTabWidget* s = SekmeSahibi(w, i))
                s->setTabText(i, metin);
            else if (w->isWindow())
                w->setWindowTitle(metin);
        }
        return;
    // An object that is neither an action nor a widget is left unchanged.
    case TOzellik::Ipucu:
        if (eylem)
            eylem->setToolTip(metin);
        else if (w)
            w->setToolTip(metin);
        return;
    case TOzellik::Baslik:
        if (w)
            w->setWindowTitle(metin);
        else
            nesne.setProperty("title", metin);
        return;
    case TOzellik::Istem:
        if (auto* e = qobject_cast<QLineEdit*>(&nesne))
            e->setPlaceholderText(metin + QChar(0x2026));
        return;
    case TOzellik::SutunBaslik:
        // A missing header item for that column means nothing is written.
        if (auto* t = qobject_cast<QTableWidget*>(&nesne)) {
            if (QTableWidgetItem* oge = t->horizontalHeaderItem(sira))
                oge->setText(metin);
        } else if (auto* t = qobject_cast<QTreeWidget*>(&nesne))
            t->headerItem()->setText(sira, metin);
        return;
    case TOzellik::IlkOge:
        // The count test keeps setItemText from running on an empty combo box.
        if (auto* c = qobject_cast<QComboBox*>(&nesne); c && c->count() > 0)
            c->setItemText(0, metin);
        return;
    }
}

void TDil::GirdileriUygula(QObject& form, std::span<const TGirdi> girdiler)
{
    // Without a loaded dictionary nothing is touched, so every control keeps its design text.
    if (!DilSozlukVar())
        return;
    for (const TGirdi& girdi : girdiler) {
        // A name not found on this form skips the entry, so one list can name controls that a form
        // lacks.
        QObject* nesne = GirdiNesne(form, girdi);
        if (!nesne)
            continue;
        // The current text serves as the default, so a key that is missing or blank leaves the
        // control as designed, apart from the newline conversion.
        const std::optional<QString> simdiki = OzellikOku(*nesne, girdi.Ozellik, girdi.Sira);
        if (!simdiki)
            continue;
        // Entries run in table order; one key can feed several properties, e.g.
        // StdMain_AlignCenter sets both the text and the tooltip of HtActionAlignCenter.
        OzellikYaz(*nesne, girdi.Ozellik, girdi.Sira, Dil(QLatin1String(girdi.Anahtar), *simdiki));
    }
}

std::span<const TDil::TGirdi> TDil::StudioAnaGirdiler()
{
    // The span refers to a static table and stays valid for the life of the program.
    return kStudioAna;
}

void TDil::DilUygula_StudioAna(QObject& ekran)
{
    // The main-window table includes column headers 0 to 2 of CihazListe and the title of the
    // object DosyaAcDlg.
    GirdileriUygula(ekran, kStudioAna);
}

std::span<const TDil::TGirdi> TDil::StudioAyarlarGirdiler()
{
    // The span refers to a static table and stays valid for the life of the program.
    return kStudioAyarlar;
}

void TDil::DilUygula_StudioAyarlar(QObject& form)
{
    // Some keys appear more than once in this table, e.g. Main_Port feeds both the local and the
    // remote port labels.
    GirdileriUygula(form, kStudioAyarlar);
}
