#pragma once

#include <QByteArray>
#include <QString>
#include <QTextCharFormat>

#include <libxml/tree.h>

#include <atomic>
#include <memory>

class QTextCursor;
class QTextDocument;
class TStilModel;

// Moves the script's HTML into a QTextDocument and back, keeping every element and attribute the
// script conventions use. Export writes only what differs from the style model, so
// export(import(x)) is a fixed point after one pass.
namespace BelgeAktarim {

// Replaces the content. geriAlinir: one undo step; otherwise the undo history starts afresh. dur: looked at while
// the content is built; once it holds, the import throws THata and leaves the document incomplete.
void Yukle(QTextDocument* belge, const QString& html, const TStilModel& model, bool geriAlinir = false,
           const std::atomic<bool>* dur = nullptr);
// A file's bytes: a byte-order mark wins, then the page's declared charset, else UTF-8; the undo
// history starts afresh.
void BaytYukle(QTextDocument* belge, const QByteArray& bayt, const TStilModel& model);
// A tree whose root is html (the page: head and html attributes replaced too) or body (content only).
void DomYukle(QTextDocument* belge, xmlDoc* dom, const TStilModel& model, bool geriAlinir,
              const std::atomic<bool>* dur = nullptr);

// The part of Yukle that needs no document (parsing, cutting into blocks, their formats), made on any thread, so a
// large script costs the main thread only the writing and its layout.
struct THazir;
std::shared_ptr<const THazir> Hazirla(const QString& html, const TStilModel& model,
                                      const std::atomic<bool>* dur = nullptr);
// Replaces the content with it, the undo history started afresh, as Yukle does. False, and the document is
// untouched, when it was made for another style sheet than model's or the document's page differs from its own.
bool HazirYukle(QTextDocument* belge, const THazir& hazir, const TStilModel& model);

// The page: html, head as it came, body.
QString HtmlGetir(const QTextDocument* belge, const TStilModel& model);
// The body as well-formed XML for the story operations (empty elements self-closed, names made
// XML-safe, double quotes in attribute values turned into apostrophes).
QString XmlGetir(const QTextDocument* belge, const TStilModel& model);

// Inserts an HTML fragment at the cursor (the selection is replaced); block elements split the
// block they land in.
void HtmlEkle(QTextCursor& imlec, const QString& html, const TStilModel& model);

// After the editor split a block in two (blocks ilk and ilk + 1): the new one (the empty first one when the
// split was at the start, else the second) keeps the element but not its id or name, and a heading split at
// its end goes on with a paragraph, in its look. Returns the character format typing goes on with there.
QTextCharFormat BolmeDuzelt(QTextDocument* belge, const TStilModel& model, int ilk);

// What the reader sees: visible blocks joined by CR LF, line breaks as CR LF, objects dropped.
QString DuzMetin(const QTextDocument* belge);

} // namespace BelgeAktarim
