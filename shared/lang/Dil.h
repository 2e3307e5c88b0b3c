#pragma once

#include <QString>
#include <QStringList>

// Localisation: loads Lang/<code>.lang of the program folder into Ayar.AktifDilVeri and looks texts up
// with the built-in English text as default. Class operations only.
class TDil {
public:
    TDil() = delete;

    // Loads the file of that code (file name matched without regard to case). An empty code or a code
    // without a file leaves the dictionary as it was. Throws THata when the file cannot be read as UTF-8.
    static void DilYukle(const QString& dil);
    static QString Dil(const QString& tanim, const QString& varsayilan); // any thread
    static QString DilVarsayilanGetir(); // from the user's locale
    // The same choice for given upper-case ISO 639 and ISO 3166 codes.
    static QString DilVarsayilanGetir(const QString& dilKod, const QString& ulkeKod);
    static QStringList DilDosyalarGetir(); // upper-case codes of the installed files, in listing order

    // The engine's main window keeps its design texts.
    static void DilUygula_EngineAna() {}

    static QStringList Bolumler(); // the text sections of the running program, in reading order
};
