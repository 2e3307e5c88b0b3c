#pragma once

#include <QString>
#include <QtGlobal>

// Maps a virtual-key code to the X keysym of its unshifted key; 0 when the key has no X counterpart
// (modifier keys, mouse buttons, unknown codes).
quint32 SanalTusSembol(int sanalTus);

// How a key is named in the log: "F5", "K", "7", else "key 186".
QString SanalTusTanim(int sanalTus);
