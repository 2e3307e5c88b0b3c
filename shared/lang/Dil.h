#pragma once

#include <QString>
#include <QStringList>

// Localisation: loads Lang/<code>.lang of the program folder into Ayar.AktifDilVeri and looks texts up
// with the built-in English text as default. Class operations only.
class TDil {
public:
    TDil() = delete;

    static void DilYukle(const QString& dil);                       // throws THata when the file cannot be read
    static QString Dil(const QString& tanim, const QString& varsayilan); // any thread
    static QString DilVarsayilanGetir();
    static QStringList DilDosyalarGetir(); // upper-case codes of the installed files, in listing order
};
