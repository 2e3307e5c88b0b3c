#pragma once

#include "BelgeEditor.h"

#include <QTextDocument>

// An editor without a window: the engine's renderer and the tests drive the script through it.
class TBellekEditor final : public IBelgeEditor {
public:
    TBellekEditor();

    QTextDocument* Belge() override { return &FBelge; }
    QTextCursor Imlec() const override { return FImlec; }
    void ImlecAyarla(const QTextCursor& imlec) override { FImlec = imlec; }
    const TStilModel& Stil() const override { return FStil; }
    void StilAyarla(const TStilModel& model) override { FStil = model; }
    double DikeyKaydirma() const override { return FKaydirma; }
    void DikeyKaydirmaAyarla(double deger) override { FKaydirma = deger; }
    // No picture to move: the value lands at once; the request is kept for the caller.
    void DikeyKaydirmaAnimasyon(int hedef, double sureSn) override;
    void Yenile() override { ++YenilemeSayisi; }

    double SonAnimasyonSureSn = 0;
    int YenilemeSayisi = 0;

private:
    QTextDocument FBelge;
    QTextCursor FImlec;
    TStilModel FStil;
    double FKaydirma = 0;
};
