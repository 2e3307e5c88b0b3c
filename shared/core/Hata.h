#pragma once

#include <QString>

#include <stdexcept>

// The one exception type of the suite: an operation that fails towards its caller throws it.
class THata : public std::runtime_error {
public:
    explicit THata(const QString& mesaj) : std::runtime_error(mesaj.toStdString()), FMesaj(mesaj) {}
    // neden: why, in the operator's words, for the message box; the first text is for the log.
    THata(const QString& mesaj, const QString& neden) : THata(mesaj) { FNeden = neden; }
    const QString& Mesaj() const { return FMesaj; }
    const QString& Neden() const { return FNeden; }

private:
    QString FMesaj;
    QString FNeden;
};
