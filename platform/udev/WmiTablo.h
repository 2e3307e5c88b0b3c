#pragma once

#include <platform/udev/IWmiSorgu.h>

// Runs one query over the objects of a class: the field list, the WHERE condition (comparisons with
// "=", "<>", "!=", LIKE; AND, OR, NOT, parentheses; string literals in double or single quotes with
// backslash escapes), property names and string comparisons without regard to ASCII case, as the
// query language does. Values are trimmed of code units <= 0x20. Throws THata for a property the
// class does not declare or a condition it cannot read.
TStringDizi2 WmiTabloSorgula(const QString& sinifAd, const TWmiSinif& sinif, const QString& alanlar,
                             const QString& kosul, bool baslikSatiri);

// The LIKE pattern test: % any run, _ any one character, [a-z] and [^a-z] sets; ASCII case ignored.
bool WmiBenzer(const QString& metin, const QString& desen);
