#pragma once

#include <QString>

// The bounds a script must keep before the engine parses it: markup beyond them costs the HTML parser and the
// layout far more than its size (one element with 50 000 attributes took half a minute), so it is refused whole.
class TBelgeSinir {
public:
    static constexpr qsizetype kEnFazlaKarakter = qsizetype(8) * 1024 * 1024; // UTF-16 code units of the script
    static constexpr qsizetype kEnFazlaStilKarakter = qsizetype(1024) * 1024; // of the style sheet
    static constexpr int kEnFazlaOznitelik = 100;                             // per element
    static constexpr int kEnFazlaDerinlik = 128;                              // elements open at once

    // Why the script is refused, in a few words; empty when it keeps every bound. One pass, no parser.
    static QString Asim(const QString& html);
    static QString StilAsim(const QString& stil);
};
