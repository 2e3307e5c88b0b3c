// LumascripEngine: the on-air renderer.
#include <engine/EngineProgram.h>
#include <engine/contour/ContourParametre.h>
#include <shared/core/ProgramKimlik.h>

#include <QByteArray>

int main(int argc, char** argv)
{
    // The registration switch comes before the single instance, the settings and the language.
    if (ParametreleriIsle(argc, argv))
        return 0;
    ProgramKimlikAyarla(TProgramTur::Engine);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return EngineCalistir(argc, argv);
}
