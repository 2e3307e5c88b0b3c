#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct TContourOrtam;

// The engine's command line, examined before anything else: "regcontour" (any letter case, with or without one
// leading "-" or "/") registers the Contour client, shows the outcome and asks the caller to end with exit code 0.
// Every other argument is ignored. True: the process must end now.
bool ParametreleriIsle(int argc, char** argv);
bool ParametreleriIsle(const QStringList& argumanlar, const TContourOrtam& ortam,
                       const std::function<void(const QString& metin)>& mesaj);

// One argument as the switch test sees it: lower case, one leading "-" or "/" removed.
QString ParametreNormal(const QString& arguman);
// True when the argument was the switch and has been acted on.
bool ParametreIsle(const QString& Parametre, const TContourOrtam& ortam,
                   const std::function<void(const QString& metin)>& mesaj);
