#pragma once

#include <QString>

// Keeps a stored secret (the newsroom FTP password) unreadable outside this machine.
class ISirKoruma {
public:
    virtual ~ISirKoruma() = default;
    // Protected form of duz; an empty secret stays empty. Throws THata when it cannot be protected,
    // so the caller never falls back to storing it in clear.
    virtual QString Koru(const QString& duz) = 0;
    enum class TCozum {
        Duz,        // no protection marker: a plain secret, returned as is
        Cozuldu,    // turned back
        AnahtarYok, // this machine's key cannot be read now: empty, the stored value is still good
        Bozuk,      // the key reads but the value does not open with it (other machine, damaged): empty
    };
    // The secret behind a stored value, and how it went.
    virtual QString Coz(const QString& saklanan, TCozum& durum) = 0;
    QString Coz(const QString& saklanan)
    {
        TCozum durum{};
        return Coz(saklanan, durum);
    }
    // Why the key cannot be read, for the message that says so.
    virtual QString AnahtarYokNeden() const = 0;
};
