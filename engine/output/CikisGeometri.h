#pragma once

#include <QList>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <array>
#include <optional>

// Geometry of the engine's picture: pure functions, so the layout rules can be checked without a window.

inline constexpr int kPencereMinGenislik = 600;
inline constexpr int kPencereMinYukseklik = 400;
inline constexpr double kOlcekKenarBosluk = 8; // the scaled frame leaves 8 px of the window free
inline constexpr double kOkGenislik = 113;     // the arrow pointer's box
inline constexpr double kOkYukseklik = 129;
inline constexpr double kOkBlokPay = 100;                // room the arrow takes from the script when it is on the left
inline constexpr quint32 kOkVarsayilanRenk = 0xFF778899; // light slate grey

// The window size the resize rule asks for, or nothing when the size may stay.
std::optional<QSize> PencereBoyutDuzelt(const QSize& boyut);

// The output frame scaled into the client area, keeping its aspect ratio and centred.
QRectF OlcekCerceveHesapla(const QSizeF& istemci, const QSizeF& cerceve);

// Heights of the shading bands above and below the scaled frame.
struct TGolgeBantlar {
    double Ust = 0;
    double Alt = 0;
};
TGolgeBantlar GolgeBantHesapla(double katmanYukseklik, const QRectF& olcekCerceve);

// The reading-pointer settings the placement needs.
struct TIsaretciAyar {
    bool Goster = false;
    bool Sagda = false;
    qint32 Marjin = 0;
    qint32 TurSira = 0; // 0 arrow, 1 bar
    qint32 OkKonum = 0; // percent of the free height
};

struct TIsaretciYerlesim {
    bool OkGorunur = false;
    bool BarGorunur = false;
    bool OkSolaBakar = false; // the arrow on the right points left
    double OkX = 0;
    double OkY = 0;
    double BlokX = 0;
    int YerlesimGenislik = 0; // the width the script is laid out at
};
TIsaretciYerlesim IsaretciYerlesimHesapla(const TIsaretciAyar& ayar, double cerceveGenislik, double cerceveYukseklik);

// One stop of the bar gradient: offset from the bottom (0) to the top (1) and its ARGB colour.
struct TGradyanDurak {
    float Konum = 0;
    quint32 Renk = 0;
};
// Clear band of width genislik centred at konum (fractions of the length), shaded outside with renk whose
// alpha byte is ORed with the opacity.
std::array<TGradyanDurak, 6> IsaretciGradyanHesapla(double konum, double genislik, quint32 renk, double opaklik);

// 0-based display for the engine window: sira 0 = the second display when there are two or more, else the
// first; 1..32 = that display, at most the last. -1 when there are no displays.
int EkranSiraSec(int promptEkranSira, int ekranSayisi);
// The work area of the chosen display out of the displays' work areas; empty when there is none.
QRect EkranAlaniSec(const QList<QRect>& calismaAlanlari, int promptEkranSira);

// Speed to pixels: speed x 3 x (ticks of the 10 MHz counter / 1000000) x factor, doubled at full speed with boost.
double KaydirmaFark(double hiz, qint64 tikFark, double hizCarpan, bool hizMakArtir);

// The blank-screen picture file: <program folder>/Material/Blank Screen/<ad>.png, else Black.png, names matched
// without regard to ASCII case. Empty when neither exists.
QString BosEkranDosyaBul(const QString& dizinProgram, const QString& ad);
