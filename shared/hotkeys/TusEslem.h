#pragma once

#include <QString>
#include <QtGlobal>

// Maps a virtual-key code to the X keysym of its unshifted key; 0 when the key has no X counterpart
// (modifier keys, mouse buttons, unknown codes).
quint32 SanalTusSembol(int sanalTus);

// How a key is named in the log: "F5", "K", "7", else "key 186".
QString SanalTusTanim(int sanalTus);

// The Qt::Key of a virtual-key code; 0 for the same keys as above. The number pad gives the keys of its
// characters (Qt marks them with Qt::KeypadModifier instead).
int SanalTusQtTus(int sanalTus);

// The virtual-key code of a Qt::Key, 0 when it has none; tusTakimi (Qt::KeypadModifier) picks the number pad's
// digits and operators. Shifted symbols ("*", "+" off the pad) have no key of their own and give 0.
int QtTusSanalTus(int qtTus, bool tusTakimi = false);
