#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <span>

class IPencereYakalayici;
class QWidget;

// Helpers around the user interface that both programs share. Main thread only.

// The cursor override: while one is set (imlec != 0) every window shows it and no control can change it.
// Cursor values: 0 default (ends the override), -11 hour-glass, -21 hand, -4 text beam, -2 arrow ...
inline constexpr qint16 kImlecVarsayilan = 0;
inline constexpr qint16 kImlecKumSaati = -11;
inline constexpr qint16 kImlecEl = -21;
void ImlecAyarla(qint16 imlec);
qint16 ImlecGetir(); // the override in force, 0 when none
Qt::CursorShape ImlecSekil(qint16 imlec);

// Another program's top-level window by class and caption, on the desktop's display (or the given lookup).
quint32 PencereBul(const QString& sinif, const QString& baslik);
quint32 PencereBul(IPencereYakalayici& yakalayici, const QString& sinif, const QString& baslik);
// Its client area as a 24-bit picture; a null picture for no window, an empty area or a failed copy.
QImage PencereGoruntuYakala(quint32 pencere);
QImage PencereGoruntuYakala(IPencereYakalayici& yakalayici, quint32 pencere);
IPencereYakalayici& MasaustuYakalayici(); // the lookup on $DISPLAY, connected at first use

// A captured picture as the drawing picture the programs paint and code (premultiplied ARGB); the
// caller keeps both.
QImage BitmapCevir(const QImage& resim);

// Grey of an ARGB colour: 0.30 R + 0.59 G + 0.11 B rounded half to even, in R, G and B, alpha 0.
quint32 GriTonGetir(quint32 renk);

// Engine build.
// Paints the control at the given size into hedef (resized to it in every case); false when nothing
// could be painted (an empty size).
bool KontrolGoruntuAl(QImage& hedef, QWidget& kontrol, double genislik, double yukseklik);
// Copies every row, satirBayt bytes each (the picture's own row length when 0 or less), top row first or
// with ters bottom row first. A row shorter than satirBayt is padded with zeros. Throws THata when hedef
// is smaller than satirBayt x height.
void BitmapPikselKopyala(const QImage& resim, std::span<uchar> hedef, bool ters, int satirBayt);
double EkranOlcekGetir(); // the primary screen's device pixel ratio; 1 without a screen
QString YerelIpGetir();   // the first IPv4 address of a running, non-loopback interface, else 127.0.0.1

// Start rule of both programs: arguments that name an existing file or folder relative to the current
// folder are made absolute, then the program folder becomes the current folder. Returns the arguments.
QStringList CalismaDiziniAyarla(const QStringList& argumanlar);
