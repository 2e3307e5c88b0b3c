#pragma once

#include <QString>

// Class operations of the prompter helpers, one namespace over several files: the log writers here; engine start
// and probe, capture, HTML tidying, address opening and image coding in shared/prompter/ProYardimciPrompter.h.
namespace TProYardimci {

// Program log, written through the log sink (shared/core/Gunluk.h); silent when logging is off.
// True when the line was written. Until the settings have said whether logging is on (LogDurumuBilindi), a
// line that logging off would drop is kept, with its time, and written then if it is on.
// Throws THata when the folder or file cannot be written.
bool GunlukYaz(const QString& mesaj);
// GunlukYaz for callers that go on whatever happens: a log that cannot be written is said, with the line, as HataYaz.
void GunlukYazDene(const QString& mesaj);
// A failure or a warning: one line of the same text on standard error whatever the log setting, and the
// program log line as GunlukYaz. Never throws; a log that cannot be written is said on standard error.
void HataYaz(const QString& mesaj);
// The settings have been read: the kept lines are written when logging is on, else dropped; from now on
// the setting alone decides.
void LogDurumuBilindi();
// Back to the state of a fresh start: not known yet, nothing kept (tests).
void LogDurumuBilinmiyor();
QString LogKodGetir(); // process-wide running number, at least five digits
// A whole file replaced in one step: the bytes go to a new file beside it (mode 0600), every write is checked and
// synced, and only then is it renamed over the old one. On any failure the old file stays, nothing is left beside
// it, and THata names the file and the reason.
void DosyaTamYaz(const QString& yol, const QByteArray& veri);
// A file that must not exist yet (mode 0600), written whole and synced when esitle says so (false: the caller syncs
// a whole set of them at once); on any failure it is removed again.
void DosyaYeniYaz(const QString& yol, const QByteArray& veri, bool esitle);
// A copy of one message in the log folder; throws THata when it cannot be written whole.
void LogMos(const QString& ip, const QString& baslik, const QString& xml);
void LogInews(const QString& ip, const QString& baslik, const QString& metin);

} // namespace TProYardimci
