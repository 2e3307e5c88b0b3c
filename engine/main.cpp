// LumascripEngine: the on-air renderer.
#include <shared/core/ProgramKimlik.h>

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    ProgramKimlikAyarla(TProgramTur::Engine);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication::setApplicationName(QStringLiteral("FMTLMEngine"));
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Lumascrip Engine"));
    QWidget form;
    form.setWindowTitle(QStringLiteral("Lumascrip Engine"));
    form.showMaximized();
    return app.exec();
}
