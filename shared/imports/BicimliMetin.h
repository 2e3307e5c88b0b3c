#pragma once

#include <QList>
#include <QString>

// The structure an imported word-processor document keeps in the script: paragraphs and headings with
// their alignment and direction, runs with bold, italic, underline, colour and size, footnote marks, and line
// breaks.

enum class THizalama { Yok, Sol, Orta, Sag, IkiYana };

struct TBicimliParca {
    QString Metin;
    bool SatirSonu = false; // a line break inside the paragraph; Metin is unused
    bool Kalin = false;
    bool Egik = false;
    bool AltCizgi = false;
    QString Renk;       // "#rrggbb" or empty
    double BoyutPt = 0; // 0 = not given
    bool Ust = false;   // raised: a footnote's number

    bool AyniBicim(const TBicimliParca& diger) const;
};

struct TBicimliParagraf {
    int BaslikDuzey = 0; // 0 = paragraph, 1..6 = heading level
    THizalama Hizalama = THizalama::Yok;
    bool SagdanSola = false; // Arabic, Hebrew
    QList<TBicimliParca> Parcalar;

    void MetinEkle(const TBicimliParca& bicim, const QString& metin); // merges with a last run of the same look
    void SatirSonuEkle();
    bool Bos() const;
};

// Caps on what one conversion may give the script, whatever the file's size: a small package that expands to
// millions of short paragraphs is refused before it fills memory and holds the editor for minutes. The text cap
// leaves room for the markup under the engine's 8 Mi characters of script, so what opens also goes on air.
struct TCiktiSinir {
    qint64 ParagrafEnFazla = 50000;
    qint64 KarakterEnFazla = 4000000;
};

// Counts what a conversion produces against the caps. Throws THata, with the cap in the operator's words, when
// one is passed.
class TCiktiSayac {
public:
    TCiktiSayac(const TCiktiSinir& sinir, const QString& kaynak) : FSinir(sinir), FKaynak(kaynak) {}
    void Paragraf();
    void Karakter(qint64 adet);

private:
    TCiktiSinir FSinir;
    QString FKaynak; // log prefix: "Docx[bulten.docx]"
    qint64 FParagraf = 0;
    qint64 FKarakter = 0;
};

// One HTML page: paragraphs as <p>, headings as <h1>..<h6> (right-to-left ones with dir="rtl"), inline looks as
// <b>, <i>, <u>, <sup> and a styled span. Every text is escaped.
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
