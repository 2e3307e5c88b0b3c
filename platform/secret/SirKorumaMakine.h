#pragma once

#include <platform/secret/ISirKoruma.h>

#include <QByteArray>
#include <QStringList>

// AES-256-GCM with a key derived (HKDF-SHA256) from the machine id, so every account of this machine that
// shares the data folder can read the secret and a copy of the file on another machine cannot.
// Stored form: "enc:v1:" + base64(nonce | ciphertext | tag).
class TSirKorumaMakine final : public ISirKoruma {
public:
    static const QLatin1String Onek;

    // Machine-id files, first readable one wins; tests pass their own.
    explicit TSirKorumaMakine(QStringList makineKimlikYollari = {QStringLiteral("/etc/machine-id"),
                                                                 QStringLiteral("/var/lib/dbus/machine-id")});

    QString Koru(const QString& duz) override;
    using ISirKoruma::Coz;
    QString Coz(const QString& saklanan, TCozum& durum) override;
    QString AnahtarYokNeden() const override;

private:
    QByteArray AnahtarTuret() const; // empty when no machine id can be read

    QStringList FYollar;
};
