#pragma once

#include <platform/localsocket/YerelSoket.h>

#include <QString>
#include <QStringList>

#include <functional>

class TAnaEkran;

// The studio program after its identity is set: single instance, the window and its event loop. Returns the exit code.
// gosterildi (tests that drive the running program) runs once on the event loop after the window has been shown.
int StudioCalistir(int argc, char** argv, std::function<void(TAnaEkran&)> gosterildi = {});

// The command line after the program, its first argument made absolute against calismaDizini when it is relative:
// done before anything can change the current folder.
QStringList ArgumanlariHazirla(const QStringList& argumanlar, const QString& calismaDizini);
// What a second start hands over: OPEN with the first argument, or SHOW without one or when a relative argument
// names no file.
TYerelMesaj IkinciBaslatmaMesaji(const QStringList& hamArgumanlar, const QStringList& argumanlar);
// True when a studio is running: it has taken the frame and this start ends. dizin empty: the runtime folder.
bool TekKopyaKontrol(const QString& sinifAdi, const TYerelMesaj& mesaj, const QString& dizin = {});
