#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// The computed look of one element: what the document needs of the cascade.
struct TStil {
    // Inherited
    QColor Renk = QColor(0, 0, 0);
    QStringList Aile;
    double BoyutPx = 16;
    int Kalinlik = 400;
    bool Italik = false;
    bool AltCizgi = false;
    bool UstuCizili = false;
    bool BuyukHarf = false;
    bool KelimeKir = false; // word-wrap: break-word
    double SatirOran = 0;   // line-height as a factor of the font size; 0 with SatirPx 0 = normal
    double SatirPx = 0;
    int Hiza = 0; // Qt::Alignment flags; 0 = leading edge
    bool SagdanSola = false;
    double Opaklik = 1;     // multiplies down the subtree
    QColor MetinZemin;      // background of inline elements, carried to their descendants
    int DikeyHiza = 0;      // QTextCharFormat::VerticalAlignment
    bool Gizli = false;     // display:none here or above
    bool OnBicimli = false; // white-space: pre, pre-wrap or break-spaces: blanks and line breaks kept
    // This element only
    QColor Zemin;
    double MarjinUst = 0, MarjinAlt = 0, MarjinSol = 0, MarjinSag = 0;
    double DolguUst = 0, DolguAlt = 0, DolguSol = 0, DolguSag = 0;
    double Yukseklik = 0;
};

// Generated content after an element (the bookmark flag).
struct TSonraIcerik {
    QString Metin;
    QColor Renk;
    QColor Zemin;
    bool Kalin = false;
    double Dolgu = 0;
};

// Style model of a script: the sheet parsed into rules and a small cascade over them, the browser's
// defaults first, then the sheet in its order, then presentational attributes and the style attribute.
// A sheet this system did not build works the same way for the properties it knows.
class TStilModel {
public:
    TStilModel();
    explicit TStilModel(const QString& sayfa);

    const QString& Sayfa() const { return FSayfa; }
    // Computed style of the body (html and body rules applied): the root for Hesapla.
    const TStil& Govde() const { return FGovde; }
    // The same with the attributes of the page's own html and body elements.
    TStil GovdeHesapla(const QStringList& htmlOz, const QStringList& govdeOz) const;
    // The page colour of the html and body rules; invalid when the sheet gives none.
    QColor VerilenSayfaZemin() const { return FVerilenSayfaZemin; }
    // The same, white when the sheet gives none: the editor's page.
    QColor SayfaZemin() const { return FVerilenSayfaZemin.isValid() ? FVerilenSayfaZemin : QColor(255, 255, 255); }
    // Computed style of an element below an element with style ust.
    TStil Hesapla(const TStil& ust, const QString& etiket, const QStringList& oznitelik, bool blokSeviye) const;
    std::optional<TSonraIcerik> Sonra(const QString& etiket, const QStringList& oznitelik) const;

    // Parses the declarations of a style attribute (names lower-cased, values trimmed).
    static std::vector<std::pair<QString, QString>> Bildirimler(const QString& metin);
    static std::optional<QColor> RenkOku(const QString& deger);

private:
    struct TSecici {
        QString Etiket; // lower case; empty = any
        QStringList Siniflar;
        std::vector<std::pair<QString, std::optional<QString>>> Oznitelik;
        bool Sonra = false;
    };
    struct TKural {
        std::vector<TSecici> Seciciler;
        std::vector<std::pair<QString, QString>> Bildirim;
    };

    void Coz(const QString& sayfa);
    static bool Uyar(const TSecici& s, const QString& etiket, const QStringList& oznitelik);
    static void Uygula(TStil& s, const TStil& ust, const std::vector<std::pair<QString, QString>>& b, bool blok);

    QString FSayfa;
    std::vector<TKural> FKurallar;
    TStil FKok;
    TStil FGovde;
    QColor FVerilenSayfaZemin;
};
