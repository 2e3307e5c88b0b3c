#pragma once

#include <QString>

// The program log's sink, below the settings: the settings push the log folder and the logging switch into it
// after each read (and where they change), and every log writer takes them from here.
namespace TGunluk {

void Ayarla(const QString& dizin, bool aktif); // dizin ends with "/"; empty writes nothing
QString Dizin();
bool Aktif();

// Program log: Dizin() + "Studio/" or "Engine/" + "LM yyyy-mm.log"; silent when logging is off or no folder is set.
// Throws THata when the folder or file cannot be written.
void Yaz(const QString& mesaj);

// Creates a folder under the log root and its missing parents; the root is private to the user from its first
// moment. Throws THata.
void DizinOlustur(const QString& dizin);

} // namespace TGunluk
