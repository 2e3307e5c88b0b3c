#pragma once

// Which program is running; set first thing in main, it selects the engine build's behaviour
// (log sub-folder, language sections, settings tail, NDI sender).
enum class TProgramTur { Studio, Engine, JogSetup };

void ProgramKimlikAyarla(TProgramTur tur);
TProgramTur ProgramKimlik();
inline bool EngineMi() { return ProgramKimlik() == TProgramTur::Engine; }
