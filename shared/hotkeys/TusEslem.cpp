/*
 * Translates between virtual-key codes, X keysyms and Qt key codes. Digits, letters, number-pad
 * digits and F1 to F24 are computed from their contiguous ranges. Every other key is looked up in
 * one fixed table, whose tusTakimi flag tells number-pad keys from main-block keys that share a Qt
 * key. That flag lets QtTusSanalTus pick the right virtual key in the reverse direction.
 */
#include "TusEslem.h"

#include <Qt>

#include <X11/keysym.h>

namespace {

struct TEslem {
    int sanalTus;
    quint32 sembol;
    int qtTus;
    bool tusTakimi; // a number-pad key whose Qt key it shares with a key of the main block
};

constexpr int kSanalSayiTakimi0 = 96;
constexpr int kSanalF1 = 112;
constexpr int kSanalF24 = 135;

// Keys outside the contiguous ranges handled below; OEM codes follow the US layout.
constexpr TEslem kTekTuslar[] = {
    {8, XK_BackSpace, Qt::Key_Backspace, false},
    {9, XK_Tab, Qt::Key_Tab, false},
    {13, XK_Return, Qt::Key_Return, false},
    {19, XK_Pause, Qt::Key_Pause, false},
    {27, XK_Escape, Qt::Key_Escape, false},
    {32, XK_space, Qt::Key_Space, false},
    {33, XK_Prior, Qt::Key_PageUp, false},
    {34, XK_Next, Qt::Key_PageDown, false},
    {35, XK_End, Qt::Key_End, false},
    {36, XK_Home, Qt::Key_Home, false},
    {37, XK_Left, Qt::Key_Left, false},
    {38, XK_Up, Qt::Key_Up, false},
    {39, XK_Right, Qt::Key_Right, false},
    {40, XK_Down, Qt::Key_Down, false},
    {44, XK_Print, Qt::Key_Print, false},
    {45, XK_Insert, Qt::Key_Insert, false},
    {46, XK_Delete, Qt::Key_Delete, false},
    {106, XK_KP_Multiply, Qt::Key_Asterisk, true},
    {107, XK_KP_Add, Qt::Key_Plus, true},
    {108, XK_KP_Separator, Qt::Key_Comma, true},
    {109, XK_KP_Subtract, Qt::Key_Minus, true},
    {110, XK_KP_Decimal, Qt::Key_Period, true},
    {111, XK_KP_Divide, Qt::Key_Slash, true},
    {145, XK_Scroll_Lock, Qt::Key_ScrollLock, false},
    {186, XK_semicolon, Qt::Key_Semicolon, false},
    {187, XK_equal, Qt::Key_Equal, false},
    {188, XK_comma, Qt::Key_Comma, false},
    {189, XK_minus, Qt::Key_Minus, false},
    {190, XK_period, Qt::Key_Period, false},
    {191, XK_slash, Qt::Key_Slash, false},
    {192, XK_grave, Qt::Key_QuoteLeft, false},
    {219, XK_bracketleft, Qt::Key_BracketLeft, false},
    {220, XK_backslash, Qt::Key_Backslash, false},
    {221, XK_bracketright, Qt::Key_BracketRight, false},
    {222, XK_apostrophe, Qt::Key_Apostrophe, false},
};

// Linear search with the first match winning; codes outside the table give null, which the callers
// turn into 0.
const TEslem* SanalTusBul(int sanalTus)
{
    for (const TEslem& e : kTekTuslar) {
        if (e.sanalTus == sanalTus)
            return &e;
    }
    return nullptr;
}

} // namespace

quint32 SanalTusSembol(int sanalTus)
{
    if (sanalTus >= '0' && sanalTus <= '9')
        return XK_0 + quint32(sanalTus - '0');
    // Letter keys are grabbed by key code, and the lower-case keysym sits on the same key.
    if (sanalTus >= 'A' && sanalTus <= 'Z')
        return XK_a + quint32(sanalTus - 'A');
    // Example: 100 is pad digit 4 and gives XK_KP_4; 114 falls in the F range below and gives
    // XK_F3.
    if (sanalTus >= kSanalSayiTakimi0 && sanalTus <= kSanalSayiTakimi0 + 9)
        return XK_KP_0 + quint32(sanalTus - kSanalSayiTakimi0);
    if (sanalTus >= kSanalF1 && sanalTus <= kSanalF24)
        return XK_F1 + quint32(sanalTus - kSanalF1);
    // 0 means no keysym, and the grabbing code then leaves that key ungrabbed.
    const TEslem* e = SanalTusBul(sanalTus);
    return e ? e->sembol : 0;
}

QString SanalTusTanim(int sanalTus)
{
    // Example: 114 gives F3. Digits and letters give their character, and anything else gives its
    // number, such as "key 100" for a pad digit.
    if (sanalTus >= kSanalF1 && sanalTus <= kSanalF24)
        return QStringLiteral("F%1").arg(sanalTus - kSanalF1 + 1);
    if ((sanalTus >= '0' && sanalTus <= '9') || (sanalTus >= 'A' && sanalTus <= 'Z'))
        return QString(QChar(sanalTus));
    return QStringLiteral("key %1").arg(sanalTus);
}

int SanalTusQtTus(int sanalTus)
{
    // The virtual keys of digits and letters are their characters, as the Qt keys are.
    if ((sanalTus >= '0' && sanalTus <= '9') || (sanalTus >= 'A' && sanalTus <= 'Z'))
        return sanalTus;
    // Pad digits land on the same Qt keys as the main row, so the pad origin is lost here and must
    // come back to QtTusSanalTus as tusTakimi.
    if (sanalTus >= kSanalSayiTakimi0 && sanalTus <= kSanalSayiTakimi0 + 9)
        return Qt::Key_0 + (sanalTus - kSanalSayiTakimi0);
    if (sanalTus >= kSanalF1 && sanalTus <= kSanalF24)
        return Qt::Key_F1 + (sanalTus - kSanalF1);
    const TEslem* e = SanalTusBul(sanalTus);
    return e ? e->qtTus : 0;
}

int QtTusSanalTus(int qtTus, bool tusTakimi)
{
    if (qtTus >= Qt::Key_0 && qtTus <= Qt::Key_9)
        return tusTakimi ? kSanalSayiTakimi0 + (qtTus - Qt::Key_0) : qtTus;
    if (qtTus >= Qt::Key_A && qtTus <= Qt::Key_Z)
        return qtTus;
    if (qtTus >= Qt::Key_F1 && qtTus <= Qt::Key_F24)
        return kSanalF1 + (qtTus - Qt::Key_F1);
    // The pad's Enter folds onto Return and Backtab onto Tab, whatever the flag.
    if (qtTus == Qt::Key_Enter)
        return 13;
    if (qtTus == Qt::Key_Backtab)
        return 9;
    // The pad's Page Up, arrows and the rest come with the keypad flag too and keep their codes.
    const TEslem* ana = nullptr;
    // An entry with the matching flag wins at once; otherwise the first main-block entry is kept
    // as a fallback for a pad key. Example: Key_Minus gives 109 with the flag and 189 without.
    // Key_PageUp with the flag finds no pad entry and falls back to 33.
    for (const TEslem& e : kTekTuslar) {
        if (e.qtTus != qtTus)
            continue;
        if (e.tusTakimi == tusTakimi)
            return e.sanalTus;
        if (!e.tusTakimi)
            ana = &e;
    }
    // A key with the flag off and only a pad entry, such as Key_Asterisk, gives 0.
    return tusTakimi && ana ? ana->sanalTus : 0;
}
