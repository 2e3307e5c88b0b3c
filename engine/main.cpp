// LumascripEngine: the on-air renderer.
#include <engine/EngineProgram.h>
#include <shared/core/ProgramKimlik.h>

#include <QByteArray>

int main(int argc, char** argv)
{
    ProgramKimlikAyarla(TProgramTur::Engine);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return EngineCalistir(argc, argv);
}
