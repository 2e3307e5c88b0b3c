#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

// How a studio benchmark in this process starts: HOME and the XDG folders in dizin, so the user's settings are
// neither read nor written, and the offscreen platform unless the caller chose one (or, with ekranOlur, has a
// display in DISPLAY). Before the application is made.
inline void BenchKlasorAyarla(const QTemporaryDir& dizin, bool ekranOlur = false)
{
    for (const char* ad : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        qputenv(ad, dizin.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !(ekranOlur && !qEnvironmentVariableIsEmpty("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
