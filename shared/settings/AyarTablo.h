#pragma once

#include <shared/settings/Ayar.h>

#include <QString>
#include <QStringList>

#include <span>
#include <variant>

class TIniDosya;

// Where one key's value lives in the record; the alternative also gives the key's kind.
using TAlanMetin = QString* (*)(TAyar&);
using TAlanMantiksal = bool* (*)(TAyar&);
using TAlanTamsayi = qint32* (*)(TAyar&);
using TAlanRenk = quint32* (*)(TAyar&);                   // stored as the 32 bits in signed decimal
using TAlanKisayol = quint8* (*)(TAyar&);                 // read as an integer, low 8 bits kept
using TAlanPaylasilan = TAtomikDeger<bool>* (*)(TAyar&);  // a Boolean the scrolling thread reads
using TAlanHizCarpan = TAtomikDeger<double>* (*)(TAyar&); // stored as its text ("1/4x" .. "4x")
using TAlanAdresListe = QStringList* (*)(TAyar&);         // stored as items each followed by ";"
using TAyarErisim = std::variant<TAlanMetin, TAlanMantiksal, TAlanTamsayi, TAlanRenk, TAlanKisayol, TAlanPaylasilan,
                                 TAlanHizCarpan, TAlanAdresListe>;

// The accessor of one field of the record, for a table row.
#define LM_ALAN(alan) +[](TAyar& a) { return &a.alan; }

// Overloaded lambdas for std::visit over TAyarErisim.
template <class... F> struct TZiyaret : F... {
    using F::operator()...;
};
template <class... F> TZiyaret(F...) -> TZiyaret<F...>;

enum class TAyarKural {
    Yok,               // taken as read
    Aralik,            // clamped to Min..Max
    AltindaVarsayilan, // below Min reads as the default
};

// One key of a settings file: the single source for reading, writing and the tests.
struct TAyarAnahtar {
    const char* Bolum;
    const char* Anahtar;
    TAyarErisim Alan;
    qint64 Varsayilan = 0;            // numbers, Booleans (0/1) and colours
    const char* VarsayilanMetin = ""; // texts
    TAyarKural Kural = TAyarKural::Yok;
    qint32 Min = 0;
    qint32 Max = 0;
    void (TAyarEngine::*Sonra)() = nullptr; // derivation run once this key is read
};

// The field-backed keys of each file, in the file's order. Keys computed from several fields
// (versions, lists, pairs, the rundown tab) are read and written beside the table by the file's own
// routine pair.
std::span<const TAyarAnahtar> AyarTabloGlobal();
std::span<const TAyarAnahtar> AyarTabloStudio();
std::span<const TAyarAnahtar> AyarTabloKullanici();
std::span<const TAyarAnahtar> AyarTabloEngine();

qint32 AyarKuralUygula(const TAyarAnahtar& a, qint32 deger);
void AyarTabloOku(TAyar& ayar, const TIniDosya& ini, std::span<const TAyarAnahtar> tablo);
void AyarTabloYaz(TAyar& ayar, TIniDosya& ini, std::span<const TAyarAnahtar> tablo);
