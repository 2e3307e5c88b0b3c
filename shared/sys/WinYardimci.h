#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class IAcici;
class IIsimliKilit;

// System helpers: the engine instance lock, child processes, locale codes, opening files.

// Locale item types understood by YerelAyarBilgiGetir.
inline constexpr int kYerelDilIso639 = 0x59;
inline constexpr int kYerelUlkeIso3166 = 0x5A;

// True while some process holds the named lock; never takes it.
bool MutexVarmi(const QString& ad);
bool MutexVarmi(IIsimliKilit& kilit, const QString& ad);
// Takes the named lock for the life of the process; false when another holder has it or it cannot be taken.
bool MutexOlustur(const QString& ad);
bool MutexOlustur(IIsimliKilit& kilit, const QString& ad);

// Runs a program with an argument list (no shell). zamanAsimiMs 0xFFFFFFFF waits without limit.
// Not waiting: true once the child has started. Waiting: true only when it ended in time (cikisKodu
// then holds its exit code, -1 after a crash); a child still running at the time-out is killed.
// goster is the window-show hint of the caller; it has no effect here.
bool ProgramCalistir(const QString& program, const QStringList& argumanlar, quint16 goster, quint32 zamanAsimiMs,
                     bool bekle, int* cikisKodu = nullptr);

// One item of the user's locale; empty for unknown types or a locale without that item.
QString YerelAyarBilgiGetir(int bilgiTur);
QString YerelAyarBilgiGetir(const QLocale& yerel, int bilgiTur);
QString SistemDilKodGetir(); // ISO 639, upper case ("TR"); empty under the C locale
QString SistemDilKodGetir(const QLocale& yerel);
QString SistemUlkeKodGetir(); // ISO 3166, upper case ("TR"); empty when the locale names no country
QString SistemUlkeKodGetir(const QLocale& yerel);

// Opens a file, folder or address with the desktop's default action (file, http and https only).
void DosyaCalistir(const QString& yol);
void DosyaCalistir(IAcici& acici, const QString& yol);
// Shows the file selected in a file manager, else opens its folder.
void DosyaKonumAc(const QString& dosya);
void DosyaKonumAc(IAcici& acici, const QString& dosya);
