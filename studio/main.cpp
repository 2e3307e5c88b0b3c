// LumascripStudio: the operator's program.
#include <shared/core/ProgramKimlik.h>
#include <studio/StudioProgram.h>

#include <QByteArray>

int main(int argc, char** argv)
{
    ProgramKimlikAyarla(TProgramTur::Studio);
    // With no platform set in the environment, Qt is asked for xcb; a value the user gave is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return StudioCalistir(argc, argv);
}
