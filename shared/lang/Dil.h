#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

class QObject;

// Localisation: loads Lang/<code>.lang of the program folder into Ayar.AktifDilVeri and looks texts up
// with the built-in English text as default. Class operations only.
class TDil {
public:
    TDil() = delete;

    // Loads the file of that code (file name matched without regard to case). An empty code or a code
    // without a file leaves the dictionary as it was. Throws THata when the file cannot be read as UTF-8.
    static void DilYukle(const QString& dil);
    static QString Dil(const QString& tanim, const QString& varsayilan); // any thread
    static QString DilVarsayilanGetir();                                 // from the user's locale
    // The same choice for given upper-case ISO 639 and ISO 3166 codes.
    static QString DilVarsayilanGetir(const QString& dilKod, const QString& ulkeKod);
    static QStringList DilDosyalarGetir(); // upper-case codes of the installed files, in listing order

    // The engine's main window keeps its design texts.
    static void DilUygula_EngineAna() {}

    // The studio's main window, found by its controls' object names. Without a loaded language nothing
    // changes, so every control keeps its design text. The about form translates itself.
    static void DilUygula_StudioAna(QObject& ekran);
    // The studio's settings dialog, the same way.
    static void DilUygula_StudioAyarlar(QObject& form);

    // One entry of an apply routine: property := Dil(Anahtar, what the property holds now).
    enum class TOzellik {
        Metin,       // text of labels, buttons, actions, menus, group boxes, tab pages; a form's caption
        Ipucu,       // hint
        Baslik,      // a dialog's title
        Istem,       // a search box's prompt text, "…" appended after the lookup
        SutunBaslik, // header of grid column Sira
        IlkOge,      // the first item of a list
    };
    struct TGirdi {
        const char* Anahtar;
        const char* Nesne; // object name; empty: the form itself
        TOzellik Ozellik;
        int Sira = 0;
    };
    static std::span<const TGirdi> StudioAnaGirdiler();
    static std::span<const TGirdi> StudioAyarlarGirdiler();
    static QObject* GirdiNesne(QObject& form, const TGirdi& girdi);
    static std::optional<QString> OzellikOku(QObject& nesne, TOzellik ozellik, int sira); // none: no such property
    static void OzellikYaz(QObject& nesne, TOzellik ozellik, int sira, const QString& metin);

    static QStringList Bolumler(); // the text sections of the running program, in reading order

private:
    static void GirdileriUygula(QObject& form, std::span<const TGirdi> girdiler);
};
