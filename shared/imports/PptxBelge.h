#pragma once

#include <shared/imports/ArsivSinir.h>
#include <shared/imports/BicimliMetin.h>

#include <QList>
#include <QString>

// The slides of a presentation package read into records and written as one HTML page:
// titles become story headings, subtitles second-level headings, other text paragraphs.
struct TPptxBelge {
    struct TMetinParca {
        QString Yazi; // run text; CR LF for a line break
        bool YaziBR = false;
        QString PrLang;
        QString PrFont;
        int PrFontBoyut = 0; // points
        bool PrBold = false;
        bool PrItalik = false;
        bool PrAltCizgi = false;
        int PrGirinti = 0; // each level indents by 5 px
        QString PrRenk;    // RRGGBB
        QString MetinGetir() const;
    };
    struct TParagraf {
        QList<TMetinParca> MetinParcalar;
        QString PrBuFont;
        QString PrBuChar;
        QString MetinGetir() const;
    };
    struct TSlaytBolum {
        QList<TParagraf> Paragraflar;
        QString PrBaslikTuru; // placeholder type: "ctrTitle", "title", "subTitle", ...
        QString MetinGetir() const;
    };
    struct TSlayt {
        QList<TSlaytBolum> SlaytBolumler;
        int Sayfa = 0;
        QString MetinGetir() const;
    };

    static constexpr int EnBuyukSlaytNo = 10000;

    QList<TSlayt> Slaytlar; // index N holds slide N
    TArsivSinir Sinir;
    TCiktiSinir Cikti;
    QString Neden; // why the last DosyaYukle refused, in the operator's words

    // False for a missing file, a file that is no ZIP archive, or a package over the caps, those of its slides' text
    // included (nothing kept; Neden says why).
    // Throws THata when the XML service itself fails.
    bool DosyaYukle(const QString& pptxDosya);
    QString MetinGetir() const;
};

// Parses one slide part and stores it at index sayfa; a part that is not well-formed is skipped. With a counter,
// throws THata when the slides give more than its caps.
void SlaytYukle(TPptxBelge& belge, int sayfa, const QString& xml, TCiktiSayac* sayac = nullptr);
