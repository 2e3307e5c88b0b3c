#pragma once

#include <QByteArray>
#include <QString>

class IAcici;
class IPencereYakalayici;
class QImage;

// The prompter helpers of both programs besides logging (shared/log/ProYardimci.h): they keep no state.
namespace TProYardimci {

// The engine program of the program folder, started when its instance lock is free; returns at once.
void EngineAc();
// True while the engine holds its lock; when it does not and otomatikAc is set, starts it (still false).
bool EngineAcikKontrol(bool otomatikAc);

// Copies a window's client area, cropped or extended to width and height / dpiOlcek; false (hedef
// untouched) for no window, an empty area, a failed copy or a scale that is not a positive number.
bool EngineEkranYakala(quint32 pencere, QImage& hedef, double dpiOlcek);
bool EngineEkranYakala(QImage& hedef, double dpiOlcek); // the engine window, by class and caption
bool EngineEkranYakala(IPencereYakalayici& yakalayici, quint32 pencere, QImage& hedef, double dpiOlcek);
bool EngineEkranYakala(IPencereYakalayici& yakalayici, QImage& hedef, double dpiOlcek);

QString EditorHtmlDuzelt(const QString& html);  // scripts, styles, links, images, divs ... removed
bool DosyaUzantiKontrol(const QString& uzanti); // ".lumascrip", ".txt", ... with the dot
// Opens a web page (http and https only); komut and parametre are accepted and not used.
void AdreseGit(const QString& adres, const QString& komut, const QString& parametre);
void AdreseGit(IAcici& acici, const QString& adres, const QString& komut, const QString& parametre);
// Base64 (no line breaks) of a PNG of the picture scaled by boyutOran (0.1 .. 1); jpg is not used.
// Throws THata when the picture cannot be coded.
QByteArray GoruntuKodla(const QImage& resim, double boyutOran, bool jpg);

} // namespace TProYardimci
