#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class TDecklinkDevice;
class TDecklinkManager;

// The engine's card output as the main form drives it.

// The start step: enumerate, then the device whose model is kart and its mode titled mod. A title that is
// not found leaves no mode, so nothing is played.
void DecklinkManagerHazirla(TDecklinkManager& manager, const QString& kart, const QString& mod);

// The feed's gate: a driver, an active device with a mode and an output, no failed start still pausing,
// and at most 2 frames buffered on the card.
bool DecklinkVer_Kontrol(const TDecklinkManager& manager);

// The size the output picture is captured at: the active mode's while the card plays, else the frame's.
QSize DecklinkYakalamaBoyut(const TDecklinkManager& manager, QSize cerceve);

// Plays one picture on the card: starts the output when it is off, fits the picture to the mode, mirrors and
// flips as asked (on a copy; bitmap is not changed) and schedules it. Frames the card refuses are dropped.
void DecklinkBitmapGonder(TDecklinkDevice* device, const QImage& bitmap, bool flip, bool mirror);
