#pragma once

#include <QLatin1StringView>

// The words of the engine's command protocol, as the studio writes them and the engine compares them (exactly,
// letter case counting); also the words of the frames the engine sends back.
namespace Komut {
inline constexpr QLatin1StringView Icerik("ICERIK");
inline constexpr QLatin1StringView Gorunum("GORUNUM");
inline constexpr QLatin1StringView Prompter("PROMPTER");
inline constexpr QLatin1StringView Git("GIT");
inline constexpr QLatin1StringView Durum("DURUM");
inline constexpr QLatin1StringView Yayin("YAYIN");
inline constexpr QLatin1StringView Spot("SPOT");
inline constexpr QLatin1StringView Tus("TUS");
inline constexpr QLatin1StringView Program("PROGRAM");
inline constexpr QLatin1StringView Net("NET"); // engine to studio: the password frame
inline constexpr QLatin1StringView Hiz("HIZ"); // engine to studio: the speed frame
} // namespace Komut

namespace Param {
inline constexpr QLatin1StringView Yazi("YAZI");
inline constexpr QLatin1StringView Stil("STIL");
inline constexpr QLatin1StringView Getir("GETIR");
inline constexpr QLatin1StringView Sil("SIL");
inline constexpr QLatin1StringView Uygula("UYGULA");
inline constexpr QLatin1StringView ZeminRenk("ZEMINRENK");
inline constexpr QLatin1StringView Isaretci("ISARETCI");
inline constexpr QLatin1StringView Marjin("MARJIN");
inline constexpr QLatin1StringView Baslat("BASLAT");
inline constexpr QLatin1StringView Durdur("DURDUR");
inline constexpr QLatin1StringView BaslaDur("BASLADUR");
inline constexpr QLatin1StringView Hiz("HIZ");
inline constexpr QLatin1StringView Sifirla("SIFIRLA");
inline constexpr QLatin1StringView Bas("BAS");
inline constexpr QLatin1StringView Son("SON");
inline constexpr QLatin1StringView Onceki("ONCEKI");
inline constexpr QLatin1StringView Sonraki("SONRAKI");
inline constexpr QLatin1StringView Baslik("BASLIK");
inline constexpr QLatin1StringView TasiYukari("TASIYUKARI");
inline constexpr QLatin1StringView TasiAsagi("TASIASAGI");
inline constexpr QLatin1StringView Konum("KONUM");
inline constexpr QLatin1StringView Imlec("IMLEC");
inline constexpr QLatin1StringView Bilgi("BILGI");
inline constexpr QLatin1StringView Goruntu("GORUNTU");
inline constexpr QLatin1StringView Monitor("MONITOR");
inline constexpr QLatin1StringView EkranBos("EKRANBOS");
inline constexpr QLatin1StringView Al("AL");
inline constexpr QLatin1StringView Saat("SAAT");
inline constexpr QLatin1StringView Tarih("TARIH");
inline constexpr QLatin1StringView Sayac("SAYAC");
inline constexpr QLatin1StringView Kapandi("KAPANDI");
inline constexpr QLatin1StringView Parola("PAROLA");
} // namespace Param
