#pragma once

#include <QByteArray>
#include <QString>

class IAcici;
class IPencereYakalayici;
class QImage;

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

    // The engine program of the program folder, started when its instance lock is free; returns at once.
    static void EngineAc();
    // True while the engine holds its lock; when it does not and otomatikAc is set, starts it (still false).
    static bool EngineAcikKontrol(bool otomatikAc);

    // Copies a window's client area, cropped or extended to width and height / dpiOlcek; false (hedef
    // untouched) for no window, an empty area, a failed copy or a scale that is not a positive number.
    static bool EngineEkranYakala(quint32 pencere, QImage& hedef, double dpiOlcek);
    static bool EngineEkranYakala(QImage& hedef, double dpiOlcek); // the engine window, by class and caption
    static bool EngineEkranYakala(IPencereYakalayici& yakalayici, quint32 pencere, QImage& hedef, double dpiOlcek);
    static bool EngineEkranYakala(IPencereYakalayici& yakalayici, QImage& hedef, double dpiOlcek);

    static QString EditorHtmlDuzelt(const QString& html); // scripts, styles, links, images, divs ... removed
    static bool DosyaUzantiKontrol(const QString& uzanti); // ".lumascrip", ".txt", ... with the dot
    // Opens a web page (http and https only); komut and parametre are accepted and not used.
    static void AdreseGit(const QString& adres, const QString& komut, const QString& parametre);
    static void AdreseGit(IAcici& acici, const QString& adres, const QString& komut, const QString& parametre);
    // Base64 (no line breaks) of a PNG of the picture scaled by boyutOran (0.1 .. 1); jpg is not used.
    // Throws THata when the picture cannot be coded.
    static QByteArray GoruntuKodla(const QImage& resim, double boyutOran, bool jpg);
};
