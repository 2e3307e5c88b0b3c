#pragma once

#include "BelgeAktarim.h"
#include "BelgeDugum.h"
#include "BelgeEditor.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The script in an editor: its HTML in and out, finding its elements, heading and paragraph ids, the
// prompter cursor, and vertical scrolling.
namespace EditorIcerik {

void EditorHtmlAyarla(IBelgeEditor& editor, const QString& html);        // replaces the content; a fresh undo history
void EditorHtmlBaytAyarla(IBelgeEditor& editor, const QByteArray& bayt); // a file's bytes: BOM, then <meta charset>
// The same with a draft made on a worker (BelgeAktarim::Hazirla); false, and nothing replaced, when it does not fit.
bool EditorHazirAyarla(IBelgeEditor& editor, const BelgeAktarim::THazir& hazir);
QString EditorHtmlGetir(IBelgeEditor& editor); // the page as HTML
int BelgeNesil(const QTextDocument* belge);    // how often the content was replaced (BelgeOzellik::kNesil)
// Heading ids met, in ASCII lower case (ids compare without regard to ASCII case); a fresh id that is not among them.
using TIdKume = QSet<QString>;
QString YeniId(const TIdKume& gorulen);
void EditorHtmlEkle(IBelgeEditor& editor, const QString& html); // at the caret, one undo step

// The innermost element with that tag (ASCII case-insensitive) that encloses the caret.
std::optional<TBelgeDugum> UstEtiketBul(IBelgeEditor& editor, const QString& etiket);
// Every element with that tag in document order, those inside an earlier match left out.
std::vector<TBelgeDugum> EtiketDugumleriGetir(IBelgeEditor& editor, const QString& etiket);
std::vector<TBelgeDugum> BasliklariGetir(IBelgeEditor& editor); // the stories' h1 headings
QStringList BaslikIdleriGetir(IBelgeEditor& editor);            // their ids in order, as written
// Gives every heading (of basliklar, else of the document) an id of at least 4 characters that no
// earlier one has (ASCII case-insensitive); one undo step, the document marked modified when one changed.
void BaslikIdleriDuzelt(IBelgeEditor& editor, const std::vector<TBelgeDugum>* basliklar = nullptr);
void IdleriDuzelt(IBelgeEditor& editor);                             // the same over headings and paragraphs together
bool BaslikIcindeMi(IBelgeEditor& editor, const TBelgeDugum& dugum); // the node is or lies inside an h1

// Puts the one prompter cursor at the caret (any other is removed), in one undo step.
void PrompterImlecEkle(IBelgeEditor& editor);
void PrompterImlecSil(IBelgeEditor& editor); // removes every prompter cursor, in one undo step

double DikeyKaydirmaGetir(IBelgeEditor& editor);                             // document pixels from the top
void DikeyKaydirmaAyarla(IBelgeEditor& editor, double deger);                // at once
void DikeyKaydirmaAnimasyon(IBelgeEditor& editor, int hedef, double sureSn); // moves there over sureSn

} // namespace EditorIcerik
