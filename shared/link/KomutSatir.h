#pragma once

#include <QByteArray>
#include <QString>

// One command line of the studio-to-engine protocol: "KOMUT PARAM VERI" and CR LF, in UTF-8.
// The writer and the splitter live together so that both ends read the same rules.
struct TKomutSatir {
    QString Komut;
    QString Param;
    QString Veri;

    bool operator==(const TKomutSatir&) const = default;

    // A line the engine splits back into the same three words: no blank in the first two, no line break
    // anywhere.
    static bool Guvenli(const QString& komut, const QString& param, const QString& veri);
    // The line's bytes, terminator included; the caller checks Guvenli first.
    static QByteArray Yaz(const QString& komut, const QString& param, const QString& veri);
    // Splits a received line (terminator already taken off) at its first two blanks; missing words are
    // empty, and the third keeps every later blank.
    static TKomutSatir Bol(const QString& satir);
    // A text with its line breaks turned into blanks, so that it travels as the line's third word.
    static QString SatirsizMetin(QString metin);
};
