#pragma once

#include <QtGlobal>

// The colours of the engine-side controls: active, inactive, and inactive on the light buttons.
inline constexpr quint32 kRenkAktif = 0xFF7FFFD4;     // aquamarine
inline constexpr quint32 kRenkPasif = 0xFFDCDCDC;     // gainsboro
inline constexpr quint32 kRenkPasifAcik = 0xFFF0F8FF; // alice blue
