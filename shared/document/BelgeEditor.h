#pragma once

#include "StilModel.h"

#include <QTextCursor>

class QTextDocument;

// What the script operations need of an editor: its document, caret, style model, vertical scrolling
// and a repaint. The studio's editor and the in-memory one (engine, tests) implement it.
class IBelgeEditor {
public:
    virtual ~IBelgeEditor() = default;
    virtual QTextDocument* Belge() = 0;
    virtual QTextCursor Imlec() const = 0;
    virtual void ImlecAyarla(const QTextCursor& imlec) = 0;
    virtual const TStilModel& Stil() const = 0;
    virtual void StilAyarla(const TStilModel& model) = 0; // the model only; the caller reloads
    virtual double DikeyKaydirma() const = 0;
    virtual void DikeyKaydirmaAyarla(double deger) = 0;
    virtual void DikeyKaydirmaAnimasyon(int hedef, double sureSn) = 0;
    virtual void Yenile() = 0;
};
