#pragma once

#include <QLatin1String>
#include <QtGlobal>

// Local socket names of the two programs (their window classes).
inline constexpr QLatin1String kStudioSoketAdi("FMTAnaEkran");
inline constexpr QLatin1String kEngineSoketAdi("FMTLMEngine");

// Notice codes the engine sends the studio.
inline constexpr quint32 kBildirimFormOlustu = 10;
inline constexpr quint32 kBildirimKapaniyor = 11;
inline constexpr quint32 kBildirimSunucuDinliyor = 20;

// Sends one notice to the studio ("NOTICE <mesaj> 0"); does nothing when no studio listens.
void ProMesaj_EditoreGonder(quint32 mesaj);
