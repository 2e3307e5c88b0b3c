#pragma once

#include "BelgeDugum.h"
#include "BelgeEditor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Inputs of the style sheet: the toolbar state and the editor settings the caller passes, and the
// studio settings the sheet reads (filled by the caller from the settings record).
struct TEditorStilParametre {
    quint32 SayfaZemin = 0xFF000000;   // ARGB
    quint32 SayfaYazi = 0xFFFFFFFF;
    QString Font;
    bool Kalin = false;
    int FontBoyut = 60;                // px
    int BaslikOran = 100;              // percent
    QString Hiza;                      // text-align value
    QString SatirAralik;               // line-height text
    bool BuyukHarf = false;
    bool Marjin = false;
    bool KelimeBol = false;
    bool CCRenkli = false;
    bool BaslikRenkOto = true;
    quint32 BaslikRenk = 0xFF000000;   // heading text
    quint32 BaslikRenk2 = 0xFFFFFFFF;  // heading band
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

// The settings part of the inputs from the settings record; the toolbar state (page colours, line
// spacing, upper case, margins toggle) and the engine flag stay as the caller sets them.
void EditorStilAyarlariOku(const TAyar& ayar, TEditorStilParametre& p);

// The script conventions and the operations every other part uses on the script editor.
QString EditorStilMetniOlustur(const TEditorStilParametre& p);
void EditorStilUygula(IBelgeEditor& editor, const QString& sayfa);

// Loading, reading and inserting HTML through the script layer.
void EditorHtmlAyarla(IBelgeEditor& editor, const QString& html); // starts a fresh undo history
void EditorHtmlBaytAyarla(IBelgeEditor& editor, const QByteArray& bayt); // a file's bytes: BOM, then <meta charset>
QString EditorHtmlGetir(IBelgeEditor& editor);
void EditorHtmlEkle(IBelgeEditor& editor, const QString& html);   // at the caret, one undo step

std::optional<TBelgeDugum> UstEtiketBul(IBelgeEditor& editor, const QString& etiket);
std::vector<TBelgeDugum> EtiketDugumleriGetir(IBelgeEditor& editor, const QString& etiket);
std::vector<TBelgeDugum> BasliklariGetir(IBelgeEditor& editor);
QStringList BaslikIdleriGetir(IBelgeEditor& editor);
void BaslikIdleriDuzelt(IBelgeEditor& editor, const std::vector<TBelgeDugum>* basliklar = nullptr);
void IdleriDuzelt(IBelgeEditor& editor);
bool BaslikIcindeMi(IBelgeEditor& editor, const TBelgeDugum& dugum);
void PrompterImlecEkle(IBelgeEditor& editor);
void PrompterImlecSil(IBelgeEditor& editor);
QString BelgeHtmlGetir(IBelgeEditor& editor);
// The story operations below parse the document as XML and throw THata when it is refused;
// the document is then left as it was.
void HaberYapisiDuzelt(IBelgeEditor& editor);
void HaberTasiIndeks(IBelgeEditor& editor, int tasinan, int onune);
void HaberTasi(IBelgeEditor& editor, const QString& kod, const QString& hedefKod);
void HaberGizle(IBelgeEditor& editor, const QString& kod, int gizli);
void SatirIciStilTemizle(IBelgeEditor& editor);
// Structural edits of one element, each one undo step: its children take its place (the heading
// button's "clear header"), or its content is replaced by an HTML fragment (the story dialog).
void ElemanCoz(IBelgeEditor& editor, const TBelgeDugum& dugum);
void ElemanIcerikAyarla(IBelgeEditor& editor, const TBelgeDugum& dugum, const QString& html);
double DikeyKaydirmaGetir(IBelgeEditor& editor);
void DikeyKaydirmaAyarla(IBelgeEditor& editor, double deger);
void DikeyKaydirmaAnimasyon(IBelgeEditor& editor, int hedef, double sureSn);
