#include "TusEslem.h"

#include <X11/keysym.h>

namespace {

struct TEslem {
    int sanalTus;
    quint32 sembol;
};

// Keys outside the contiguous ranges handled in SanalTusSembol; OEM codes follow the US layout.
constexpr TEslem kTekTuslar[] = {
    {8, XK_BackSpace},    {9, XK_Tab},          {13, XK_Return},      {19, XK_Pause},
    {27, XK_Escape},      {32, XK_space},       {33, XK_Prior},       {34, XK_Next},
    {35, XK_End},         {36, XK_Home},        {37, XK_Left},        {38, XK_Up},
    {39, XK_Right},       {40, XK_Down},        {44, XK_Print},       {45, XK_Insert},
    {46, XK_Delete},      {106, XK_KP_Multiply}, {107, XK_KP_Add},    {108, XK_KP_Separator},
    {109, XK_KP_Subtract}, {110, XK_KP_Decimal}, {111, XK_KP_Divide}, {145, XK_Scroll_Lock},
    {186, XK_semicolon},  {187, XK_equal},      {188, XK_comma},      {189, XK_minus},
    {190, XK_period},     {191, XK_slash},      {192, XK_grave},      {219, XK_bracketleft},
    {220, XK_backslash},  {221, XK_bracketright}, {222, XK_apostrophe},
};

} // namespace

quint32 SanalTusSembol(int sanalTus)
{
    if (sanalTus >= '0' && sanalTus <= '9')
        return XK_0 + quint32(sanalTus - '0');
    // Letter keys are grabbed by key code, and the lower-case keysym sits on the same key.
    if (sanalTus >= 'A' && sanalTus <= 'Z')
        return XK_a + quint32(sanalTus - 'A');
    if (sanalTus >= 96 && sanalTus <= 105)
        return XK_KP_0 + quint32(sanalTus - 96);
    if (sanalTus >= 112 && sanalTus <= 135)
        return XK_F1 + quint32(sanalTus - 112);
    for (const TEslem& e : kTekTuslar) {
        if (e.sanalTus == sanalTus)
            return e.sembol;
    }
    return 0;
}

QString SanalTusTanim(int sanalTus)
{
    if (sanalTus >= 112 && sanalTus <= 135)
        return QStringLiteral("F%1").arg(sanalTus - 111);
    if ((sanalTus >= '0' && sanalTus <= '9') || (sanalTus >= 'A' && sanalTus <= 'Z'))
        return QString(QChar(sanalTus));
    return QStringLiteral("key %1").arg(sanalTus);
}
