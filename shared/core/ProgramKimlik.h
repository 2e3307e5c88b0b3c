#pragma once

#include <QLatin1String>
#include <QtGlobal>

// Which program is running; set first thing in main, it selects the engine build's behaviour
// (log sub-folder, language sections, settings tail, NDI sender).
enum class TProgramTur { Studio, Engine, JogSetup };

void ProgramKimlikAyarla(TProgramTur tur);
TProgramTur ProgramKimlik();
inline bool EngineMi()
{
    return ProgramKimlik() == TProgramTur::Engine;
}

// The names by which the programs find each other. Each is written here only: capture finds the engine window by
// class and caption, so a name that drifted would fail without a word.

// Window classes: the class part of each program's WM_CLASS (its application name).
inline constexpr QLatin1String kStudioSinif("FMTAnaEkran");
inline constexpr QLatin1String kEngineSinif("FMTLMEngine");
// Window captions (application display names).
inline constexpr QLatin1String kStudioBaslik("Lumascrip Studio");
inline constexpr QLatin1String kEngineBaslik("Lumascrip Engine");
// Each program listens on a local socket named after its window class.
inline constexpr QLatin1String kStudioSoketAdi = kStudioSinif;
inline constexpr QLatin1String kEngineSoketAdi = kEngineSinif;
// The engine instance lock; the studio probes the same name.
inline constexpr QLatin1String kEngineKilitAdi = kEngineSinif;
// The name of the notice message both programs share; the notices travel as NOTICE frames on the studio's socket.
inline constexpr QLatin1String kProMesajAdi("LumascripStudio");

// Notice codes the engine sends the studio.
inline constexpr quint32 kBildirimFormOlustu = 10;     // the engine form has been created
inline constexpr quint32 kBildirimKapaniyor = 11;      // the engine form starts to close
inline constexpr quint32 kBildirimSunucuDinliyor = 20; // the command server listens
