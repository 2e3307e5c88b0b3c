#pragma once

#include <shared/core/ProgramKimlik.h>

#include <QtGlobal>

// Sends one notice to the studio ("NOTICE <mesaj> 0"); does nothing when no studio listens.
void ProMesaj_EditoreGonder(quint32 mesaj);
