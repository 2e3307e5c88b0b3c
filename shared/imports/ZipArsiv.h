#pragma once

#include <shared/imports/ArsivSinir.h>

#include <QByteArray>
#include <QString>

struct zip;

// Reads entries of a ZIP package whole, with caps on the inflated size of each entry and of all of them.
class TZipArsiv {
public:
    explicit TZipArsiv(const TArsivSinir& sinir = {});
    ~TZipArsiv();
    TZipArsiv(const TZipArsiv&) = delete;
    TZipArsiv& operator=(const TZipArsiv&) = delete;

    bool Ac(const QString& dosya);           // false: no such file, not a ZIP archive, or more entries than the cap
    QString Neden() const { return FNeden; } // why Ac refused, in the operator's words
    void Kapat();
    bool Acik() const { return FArsiv != nullptr; }

    int GirdiSayisi() const;
    QString GirdiAd(int sira) const;       // as stored, UTF-8 or guessed from the legacy code page
    int GirdiBul(const QString& ad) const; // exact name; -1 when absent
    // Throws THata, with the reason in the operator's words, when the entry is over a cap, encrypted or damaged.
    QByteArray GirdiOku(int sira);

private:
    TArsivSinir FSinir;
    zip* FArsiv = nullptr;
    QString FDosya;
    QString FUzanti; // ".docx": names the kind of file a damaged one should have been
    QString FNeden;
    qint64 FOkunanBayt = 0;
};
