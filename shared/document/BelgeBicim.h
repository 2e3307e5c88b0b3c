#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// One element of an enclosing chain; uid tells two equal-looking siblings apart.
struct TElemanKaydi {
    int Uid = 0;
    QString Etiket;
    QStringList Oznitelik;
};
using TZincir = std::vector<TElemanKaydi>;

// The lists kept in format properties (enclosing chains, attribute lists) and the element uids.
// Lists are stored as one text: the format collection hashes texts, not lists, and a script has
// thousands of distinct formats.
namespace BelgeBicim {

TZincir ZincirOku(const QVariant& v);             // a chain from its stored text; empty for anything else
QVariant ZincirVariant(const TZincir& z);         // the stored text of a chain
QStringList OznitelikOku(const QVariant& v);      // name, value, ... from its stored text
QVariant OznitelikVariant(const QStringList& oz); // the stored text of an attribute list

// The value of the first attribute named ad (ASCII case-insensitive); empty and *var false when absent.
QString OznitelikDeger(const QStringList& oz, const QString& ad, bool* var = nullptr);
void OznitelikYaz(QStringList& oz, const QString& ad, const QString& deger); // replaces in place or appends
bool OznitelikKaldir(QStringList& oz, const QString& ad);                    // true when it was there

} // namespace BelgeBicim
