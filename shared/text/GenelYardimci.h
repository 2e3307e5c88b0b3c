#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <vector>

// Free-standing routines on texts, text arrays, file names, folders and small values.
// Positions are 1-based UTF-16 indexes, 0 = not found; marker pairs include both markers.
// Comparisons are exact and case-sensitive unless the name says Ascii.

using TMetinDizi = QStringList;
using TBaytDizi = std::vector<quint8>;
using TStringDizi2 = QList<QStringList>;

// Basics every unit shares.
QString Kirp(const QString& metin); // removes leading and trailing code units <= 0x20 only
QString KirpSol(const QString& metin);
QString KirpSag(const QString& metin);
qint64 YuvarlaCift(double deger);                         // nearest whole number, halves to the even neighbour
bool TamSayiOkuKati(const QString& metin, qint32& sonuc); // whole text must be a 32-bit integer (decimal, or $/0x hex)
qint32 TamSayiOku(const QString& metin, qint32 varsayilan); // TamSayiOkuKati, else the default
qint32 TamSayiOkuGevsek(const QString& metin);              // a protocol number: unreadable reads as 0
bool AsciiEsit(const QString& a, const QString& b);         // case-insensitive for A..Z only
QString AsciiKucuk(const QString& metin);
QString AsciiBuyuk(const QString& metin);
int Konum(const QString& aranan, const QString& metin, int baslangic = 1); // 1-based; 0 = absent or empty aranan

// Splitting and joining
QString MetinParcaAl(QString& kaynakMetin, const QString& ayirac, bool sil);
void MetinListeyeBol(QStringList& liste, const QString& metin, QChar ayirac, bool kirp);
int MetinBol(const QString& metin, const QString& ayirac, TMetinDizi& dizi);
QString DiziBirlestir(const TMetinDizi& dizi, const QString& ayirac);

// Markers
bool AraKonumBul(const QString& metin, int baslangic, const QString& bas, const QString& son, int& basKonum,
                 int& sonKonum);
QString AraMetinGetir(const QString& metin, int baslangic, const QString& bas, const QString& son, bool icerik);
int AraMetinleriGetir(const QString& metin, const QString& bas, const QString& son, TMetinDizi& dizi, bool icerik);
QString AraMetinDegistir(const QString& metin, int baslangic, const QString& bas, const QString& son,
                         const QString& yeni, bool tumu, bool isaretlerDahil);
// The text between the first a and the first b after it; empty when either is missing.
QString IlkArasi(const QString& metin, const QString& a, const QString& b);
// Pair searches on a text: the literal "<ad>" and "</ad>".
QString EtiketIcMetin(const QString& metin, const QString& ad);                // first pair's inner text, untrimmed
QStringList EtiketParcalari(const QString& metin, const QString& ad, bool ic); // every pair, each after the last
int SonKonumBul(const QString& aranan, const QString& metin);
int MetinAdetGetir(const QString& metin, const QString& aranan);

// Cleaning and escaping
QString BosluklariSadelestir(const QString& metin);
QString HtmlKarakterKodla(const QString& metin);
QString HtmlKarakterCoz(const QString& metin);
QString KarakterleriDegistir(const QString& metin, QChar yeni);

// Files and folders. Attribute bits as the directory listing reports them on this system:
// a regular file has Arsiv, a folder Dizin, a dot-name Gizli, a file without write permission SaltOkunur.
enum TDosyaOzellik : int {
    faSaltOkunur = 0x01,
    faGizli = 0x02,
    faDizin = 0x10,
    faArsiv = 0x20,
    faHepsi = 0xFF,
};
QString DosyaAdUzantisiz(const QString& yol);
QString SonParcaGetir(const QString& metin);
void DosyalariListele(const QString& maske, QStringList& liste, int ozellik);
void DosyalariTara(const QString& dizin, const QString& maske, QStringList& liste, bool altDizinler, bool tamYol);
qint64 DosyaBoyutGetir(const QString& dosya);

// Values
bool AraliktaMi(double deger, double min, double max);
qint32 AraliktaDeger(qint32 deger, qint32 min, qint32 max, qint32 varsayilan);
QString VariantMetinGetir(const QVariant& deger);
QString RastgeleMetin(int uzunluk, bool rakam, bool buyukHarf, bool kucukHarf, bool sembol, const QString& ek = {});

// Engine build
bool IPv4AdresMi(const QString& adres);
QString BilgisayarAdGetir();
