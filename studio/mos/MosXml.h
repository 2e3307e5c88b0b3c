#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TAyar;

// The port a message came in on.
enum class TMosSunucuKatman { skLower, skUpper };

// One top-level element of a message: its name, everything between its tags as received, its attributes.
struct TXmlOge {
    QString Etiket;
    QString Deger;
    QString Parametre;
};
Q_DECLARE_TYPEINFO(TXmlOge, Q_RELOCATABLE_TYPE);
using TXmlOgeDizi = QList<TXmlOge>;

// One received MOS message cut into its top-level elements, with its type and ids. Nested elements stay in
// their parent's value and are found by plain text search; names match exactly.
struct TMosXml {
    // A message has a handful of top-level elements; of a message with more than this many, its ids, its message
    // element and its last element are kept beyond them.
    static constexpr qsizetype kEnFazlaOge = 4096;

    TXmlOgeDizi Ogeler;
    QString Xml;
    TMosSunucuKatman SunucuKatman = TMosSunucuKatman::skLower;
    QString VeriTur;
    QString VeriMosID;
    QString VeriNcsID;
    QString VeriMsgID;
    QString VeriRoID;

    // The running-order and story message names, in the order the type is looked up.
    static const QStringList& AkisMesajlari();

    bool XmlYukle(const QString& metin);
    void Temizle();
    int OgeBul(const QString& etiket, int kacinci = 0) const;
    bool OgeVarmi(const QString& etiket) const { return OgeBul(etiket) >= 0; }
    QString OgeDeger(const QString& etiket, int kacinci = 0) const;
    TXmlOgeDizi OgelerBul(const QString& etiket) const;
    QString TurDegerGetir() const;
    TXmlOge TurOgeGetir() const;
    QString TurAltOgeDeger(const QString& etiket) const;                  // first pair's inner text, trimmed
    QStringList TurAltOgelerDizi(const QString& etiket, bool kirp) const; // every pair: inner texts, or whole pieces

    // A story body from the newsroom as script HTML, by the MOS settings of ayar.
    static QString VeriDuzelt(const QString& metin, const TAyar& ayar);
    // The hidden-text pairs removed and the comment brackets marked, by the MOS settings of ayar; the iNews
    // stories take the same clean-up.
    static void GizliVeYorumDuzelt(QString& metin, const TAyar& ayar);
    // Removes every span from a to the first b after it, marks included.
    static void AraliklariSil(QString& metin, const QString& a, const QString& b);
};

// Character references and the five named entities of XML decoded once; everything else kept as it is.
QString MosVarlikCoz(const QString& metin);
