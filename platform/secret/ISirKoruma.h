#pragma once

#include <QString>

// Keeps a stored secret (the newsroom FTP password) unreadable outside this machine.
class ISirKoruma {
public:
    virtual ~ISirKoruma() = default;
    // Protected form of duz; an empty secret stays empty. Throws THata when it cannot be protected,
    // so the caller never falls back to storing it in clear.
    virtual QString Koru(const QString& duz) = 0;
    // The secret behind a stored value: a value without the protection marker is a plain secret and is
    // returned as is; a protected one that cannot be turned back (other machine, damaged) gives empty.
    virtual QString Coz(const QString& saklanan) = 0;
};
