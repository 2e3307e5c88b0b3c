#pragma once

#include <QString>

// The program log's sink, below the settings: the settings push the log folder and the logging switch into it
// after each read (and where they change), and every log writer takes them from here.
namespace TGunluk {

void Ayarla(const QString& dizin, bool aktif); // dizin ends with "/"; empty writes nothing
QString Dizin();
bool Aktif();

// Program log: Dizin() + "Studio/" or "Engine/" + "LM yyyy-mm.log"; silent when logging is off or no folder is set.
// True when the line was written. Until the settings have said whether logging is on (DurumBilindi), a line that
// logging off would drop is kept, with its time, and written then if it is on.
// Throws THata when the folder or file cannot be written.
bool Yaz(const QString& mesaj);

// A failure or a warning: one line of the same text on standard error whatever the log setting, and the program
// log line as Yaz. Never throws; a log that cannot be written is said on standard error.
void HataYaz(const QString& mesaj);

// The settings have been read: the kept lines are written when logging is on, else dropped; from now on the
// setting alone decides.
void DurumBilindi();
// Back to the state of a fresh start: not known yet, nothing kept (tests).
void DurumBilinmiyor();

// Creates a folder under the log root and its missing parents; the root is private to the user from its first
// moment. Throws THata.
void DizinOlustur(const QString& dizin);

} // namespace TGunluk
