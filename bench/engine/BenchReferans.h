#pragma once

#include <QSize>
#include <QString>

// The reference the full-screen benchmark measures the engine against: a minimal scroller in a process of its
// own that shows a picture of pre-rendered text, unscaled, moving at the engine's speed and painted at the
// display's refresh rate, over a plain background. Nothing of the engine runs in it.
namespace Bench {

struct TReferansIstek {
    QSize Pencere; // the window; full screen on a real X server
    QSize Yazi;    // the text picture's visible part, in window pixels
    int YaziX = 0; // where that part stands in the window
    int YaziY = 0;
    int FontPx = 60;     // the text's size in window pixels
    double PikselSn = 0; // speed in window pixels a second
    int IsinmaMs = 500;  // before the measuring starts
    int OlcumMs = 30000;
};

struct TReferansSonuc {
    bool Tamam = false;
    double Cpu = -1;     // % of a core, all its threads
    double KareSn = 0;   // paints a second
    double BoyamaMs = 0; // median time in one paint
};

// Runs this program as the reference (the same environment: display, platform) and waits for its figures.
TReferansSonuc ReferansKos(const char* program, const TReferansIstek& istek);

// The reference's own main, for a program started with "--reference" and the request's numbers.
bool ReferansArguman(int argc, char** argv);
int ReferansProgram(int argc, char** argv);

} // namespace Bench
