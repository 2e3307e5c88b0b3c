#pragma once

#include "BelgeDugum.h"
#include "BelgeEditor.h"

#include <QString>

// The story operations: a story is a level-1 heading with what follows it up to the next one. Those
// that work on the XML form throw THata when the parser refuses it; the document is then left as it was.
namespace HaberIslem {

// The body as well-formed XML: the form the story operations work on.
QString BelgeHtmlGetir(IBelgeEditor& editor);
// Lifts every heading nested below the body out to body level, splitting the elements around it.
void HaberYapisiDuzelt(IBelgeEditor& editor);
// Moves story number tasinan (from 0) before story number onune, or to the end when onune is out of
// range; a tasinan out of range changes nothing.
void HaberTasiIndeks(IBelgeEditor& editor, int tasinan, int onune);
// Moves the story whose heading id is kod before the one with id hedefKod, or to the end when there
// is none (ids trimmed, compared exactly); nested headings are lifted first.
void HaberTasi(IBelgeEditor& editor, const QString& kod, const QString& hedefKod);
// Hides (gizli 1) or shows (gizli 0) the story with id kod through the disabled attribute of its
// elements, after the structure and the ids are put right.
void HaberGizle(IBelgeEditor& editor, const QString& kod, int gizli);
// Removes aria-hidden, data-link and white-space from every style attribute, and font-size inside
// headings; it reads the HTML form, which is always accepted.
void SatirIciStilTemizle(IBelgeEditor& editor);
// Structural edits of one element, each one undo step: its children take its place (the heading
// button's "clear header"), or its content is replaced by an HTML fragment (the story dialog).
void ElemanCoz(IBelgeEditor& editor, const TBelgeDugum& dugum);
void ElemanIcerikAyarla(IBelgeEditor& editor, const TBelgeDugum& dugum, const QString& html);

} // namespace HaberIslem
