/*
 * Memory-only editor state; an animated scroll lands at once and its duration is recorded.
 */
#include "BellekEditor.h"

TBellekEditor::TBellekEditor() : FImlec(&FBelge) {}

void TBellekEditor::DikeyKaydirmaAnimasyon(int hedef, double sureSn)
{
    SonAnimasyonSureSn = sureSn;
    FKaydirma = hedef;
}
