#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One row per result object, one trimmed text per requested field, in field-list order.
using TStringDizi2 = QList<QStringList>;

// One device object: property name (as the class spells it) -> text. A declared property that an
// object lacks reads as an empty text, like a null value.
using TWmiNesne = QHash<QString, QString>;

// The objects of one device class and the property names the class declares.
struct TWmiSinif {
    QStringList Alanlar;
    QList<TWmiNesne> Nesneler;
};

// Answers the device queries of the controller manager as tables of trimmed texts.
// Classes: "Win32_SerialPort" (serial ports) and "Win32_PnPEntity" (USB and HID devices).
class IWmiSorgu {
public:
    virtual ~IWmiSorgu() = default;
    // SELECT alanlar FROM sinif [WHERE kosul]. Throws THata for an unknown class or property or a
    // condition it cannot read. No objects: an empty table, also when baslikSatiri is set.
    // Safe to call from any thread; implementations keep no state between calls.
    virtual TStringDizi2 WmiSorgula(const QString& sinif, const QString& alanlar, const QString& kosul,
                                    bool baslikSatiri) = 0;
};
