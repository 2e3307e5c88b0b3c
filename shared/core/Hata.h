#pragma once

#include <QString>

#include <stdexcept>

// The one exception type of the suite: an operation that fails towards its caller throws it.
class THata : public std::runtime_error {
public:
    explicit THata(const QString& mesaj) : std::runtime_error(mesaj.toStdString()), FMesaj(mesaj) {}
    const QString& Mesaj() const { return FMesaj; }

private:
    QString FMesaj;
};
