#pragma once

#include <QString>

#include <optional>

// Read-only keys and values of the machine registry kept under one root folder: a key is a folder, a value is a
// file in it holding the text (the file "@" holds the key's default value). Key parts and value names are matched
// without regard to ASCII case; "\" and "/" both separate key parts.
class TKayitDefteri {
public:
    static constexpr qint64 kDegerSinirBayt = 64 * 1024; // a larger value file reads as missing

    explicit TKayitDefteri(QString kok = KokDizin());

    // LUMASCRIP_REGISTRY_ROOT, else /etc/lumascrip/registry/; always with a trailing "/".
    static QString KokDizin();
    // The file name a value is stored under ("@" for the default value, written as an empty name).
    static QString DegerDosyaAdi(const QString& ad);

    QString Kok() const { return FKok; }
    // The key's folder, or empty when the key does not open.
    QString AnahtarAc(const QString& anahtar) const;
    // A value of an opened key; nullopt when it is missing or unreadable. One trailing line end is dropped.
    std::optional<QString> DegerOku(const QString& anahtarDizin, const QString& ad) const;

private:
    QString FKok;
};
