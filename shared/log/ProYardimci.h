#pragma once

#include <QString>

// Class operations of the prompter helpers: logging here; engine start and probe, capture,
// HTML tidying, address opening and image coding join it in their own files.
class TProYardimci {
public:
    TProYardimci() = delete;

    // Program log: Ayar.DizinLog + "Studio/" or "Engine/" + "LM yyyy-mm.log"; silent when logging is off.
    // Throws THata when the folder or file cannot be written.
    static void GunlukYaz(const QString& mesaj);
    static QString LogKodGetir(); // process-wide running number, at least five digits
    static void LogMos(const QString& ip, const QString& baslik, const QString& xml);
    static void LogInews(const QString& ip, const QString& baslik, const QString& metin);
};
