#pragma once

#include <QList>
#include <QString>

// The structure an imported word-processor document keeps in the script: paragraphs and headings with
// their alignment, runs with bold, italic, underline, colour and size, and line breaks.

enum class THizalama { Yok, Sol, Orta, Sag, IkiYana };

struct TBicimliParca {
    QString Metin;
    bool SatirSonu = false; // a line break inside the paragraph; Metin is unused
    bool Kalin = false;
    bool Egik = false;
    bool AltCizgi = false;
    QString Renk;       // "#rrggbb" or empty
    double BoyutPt = 0; // 0 = not given

    bool AyniBicim(const TBicimliParca& diger) const;
};

struct TBicimliParagraf {
    int BaslikDuzey = 0; // 0 = paragraph, 1..6 = heading level
    THizalama Hizalama = THizalama::Yok;
    QList<TBicimliParca> Parcalar;

    void MetinEkle(const TBicimliParca& bicim, const QString& metin); // merges with a last run of the same look
    void SatirSonuEkle();
    bool Bos() const;
};

// One HTML page: paragraphs as <p>, headings as <h1>..<h6>, inline looks as <b>, <i>, <u> and a styled span.
// Every text is escaped.
QString BicimliHtmlYaz(const QList<TBicimliParagraf>& paragraflar);

// The HTML page frame every import writes around its body.
QString HtmlSayfaBas();
QString HtmlSayfaSon();

// Escapes &, <, > and the double quote, for a value written between double quotes.
QString HtmlOzellikKodla(const QString& metin);
// A value that goes inside a style attribute: characters that could end the declaration are dropped.
QString CssDegerTemizle(const QString& metin);
bool AltiHaneHexMi(const QString& metin);
// "#rrggbb" from six hexadecimal digits; empty for anything else.
QString RenkHexGecerli(const QString& altiHane);
