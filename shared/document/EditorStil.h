#pragma once

#include "BelgeEditor.h"

#include <QString>
#include <QtGlobal>

// Inputs of the style sheet: the toolbar state and the editor settings the caller passes, and the
// studio settings the sheet reads (filled by the caller from the settings record).
struct TEditorStilParametre {
    quint32 SayfaZemin = 0xFF000000; // ARGB
    quint32 SayfaYazi = 0xFFFFFFFF;
    QString Font;
    bool Kalin = false;
    int FontBoyut = 60;   // px
    int BaslikOran = 100; // percent
    QString Hiza;         // text-align value
    QString SatirAralik;  // line-height text
    bool BuyukHarf = false;
    bool Marjin = false;
    bool KelimeBol = false;
    bool CCRenkli = false;
    bool BaslikRenkOto = true;
    quint32 BaslikRenk = 0xFF000000;  // heading text
    quint32 BaslikRenk2 = 0xFFFFFFFF; // heading band
    bool HaberciGoster = false;
    bool Engine = false;
    // Settings the sheet reads itself
    bool RtlAktif = false;
    int DefaultMarjin = 0;
    QString ParaBosluk = QStringLiteral("0.1");
    bool YorumAyiraclar = false;
    quint32 YorumAyiracRenkA = 0xFF000000;
    quint32 YorumAyiracRenkB = 0xFFFFFF00;
    int DefaultFontSize = 60;
};

struct TAyar;

// The script's style sheet: built from its inputs and applied to an editor.
namespace EditorStil {

// The settings part of the inputs from the settings record; the toolbar state (page colours, line
// spacing, upper case, margins toggle) and the engine flag stay as the caller sets them.
void EditorStilAyarlariOku(const TAyar& ayar, TEditorStilParametre& p);
// The sheet text, exactly as it travels to the engine (lines end CR LF).
QString EditorStilMetniOlustur(const TEditorStilParametre& p);
// Gives the editor the style model of sayfa and reloads its content under it; the content, the
// modified flag, the caret, the scroll position and the undo history stay, the change being one step of
// it (its undo brings the earlier sheet back). Nothing happens when the sheet is the same.
void EditorStilUygula(IBelgeEditor& editor, const QString& sayfa);

} // namespace EditorStil
