#pragma once

#include <QString>

// Class operations of the prompter helpers, one namespace over several files: the log writers here; engine start
// and probe, capture, HTML tidying, address opening and image coding in shared/prompter/ProYardimciPrompter.h.
namespace TProYardimci {

// Program log, written through the log sink (shared/core/Gunluk.h); silent when logging is off.
// Throws THata when the folder or file cannot be written.
void GunlukYaz(const QString& mesaj);
QString LogKodGetir(); // process-wide running number, at least five digits
void LogMos(const QString& ip, const QString& baslik, const QString& xml);
void LogInews(const QString& ip, const QString& baslik, const QString& metin);

} // namespace TProYardimci
