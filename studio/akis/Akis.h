#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Where a rundown or the editor's content came from.
enum class TAkisTur { atYok, atDosya, atMos, atInews };

// One story of a rundown.
struct TAkisHaber {
    QString Kod;    // story id
    QString Baslik; // slug
    QString Sayfa;  // page number as text, may be empty
    QString Metin;  // body as script HTML; empty until one was received
    bool MetinAlindi = false;
    bool NesneGorunuyor = false;
    bool Gizli = false;

    static std::unique_ptr<TAkisHaber> Yeni(const QString& kod, const QString& baslik);
};
using PAkisHaber = TAkisHaber*;

// A rundown: a running order from the newsroom, or the headings of the editor's script. Owns its stories.
// Lookups take the first story with an id, compared exactly.
class TAkis {
public:
    TAkis() = default;
    ~TAkis();
    TAkis(const TAkis&) = delete;
    TAkis& operator=(const TAkis&) = delete;

    QString AkisKod;
    QString AkisBaslik;
    bool YayinaHazir = false;
    TAkisTur Tur = TAkisTur::atYok;
    QString Kaynak; // ncsID of the creating message
    QString Hedef;  // mosID of the creating message
    QList<PAkisHaber> Haberler;

    void HaberleriSil();
    int HaberBul(const QString& kod) const;
    PAkisHaber HaberGetir(int sira) const { return Haberler.at(sira); }
    PAkisHaber HaberEkle(const QString& kod, const QString& baslik);
    void HaberGuncelle(int sira, const QString& kod, const QString& baslik);
    void HaberGuncelle(const QString& kodAra, const QString& baslik);
    // Adds, inserts and removes records the list then owns or no longer owns.
    void HaberEkle(std::unique_ptr<TAkisHaber> haber, int sira = -1); // -1: at the end
    bool HaberSil(int sira);                                          // frees the record
    // Moves the story at sira before the story with id hedef (to the end when there is none).
    void HaberTasi(int sira, const QString& hedef);
    // What one call for each in turn does, in one pass each: a message may name many thousands of stories.
    void HaberlerEkle(std::vector<std::unique_ptr<TAkisHaber>> haberler, int sira = -1); // together from sira
    bool KodluHaberleriSil(const QStringList& kodlar); // HaberSil(HaberBul(kod)); true when any went
    void KodluHaberleriTasi(const QStringList& kodlar, const QString& hedef); // HaberTasi(HaberBul(kod), hedef)

    // Takes the header and the stories of kaynak, keeping received bodies of stories whose ids stay;
    // kaynak is left without stories.
    void AkistanBasliklariSenkronla(TAkis& kaynak);

    // The state file. Saving replaces the file in one step, every write checked; both throw THata on a file error.
    void DosyaKaydet(const QString& dosya) const;
    QString DosyaMetin() const;
    QByteArray DosyaVeri() const; // the file's bytes: byte-order mark and DosyaMetin as UTF-8
    void DosyaYukle(const QString& dosya);
    // Reads what it finds: a value that is missing, or cut off with the rest of a file, is empty; only whole
    // stories are taken.
    void MetinYukle(const QString& metin, const QString& dosya);
};

// A state file's bytes: only a regular file (a link to one is followed) of at most kDurumDosyaSiniriBayt is read,
// opened without waiting so that a FIFO or a device cannot hold the caller. False with the reason otherwise.
inline constexpr qint64 kDurumDosyaSiniriBayt = qint64(64) * 1024 * 1024;
bool DurumDosyasiOku(const QString& yol, QByteArray& veri, QString& hata);

// A rundown as script HTML for the editor: one level-1 heading and one paragraph per story, titles escaped once.
QString AkisHtml(const TAkis& akis, bool sayfaGoster);
// The heading id of every story, in order: its own id where it is a valid heading id, else one derived from the
// rundown's id and its own, so a re-render gives the same ids.
QStringList AkisBaslikKimlikleri(const TAkis& akis);
