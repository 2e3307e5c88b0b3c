#pragma once

#include <shared/thread/Isci.h>
#include <studio/akis/Akis.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

// The state folder of the kept rundowns: one numbered file per rundown, the numbers in list order. A save writes only
// the rundowns that changed, as one set: their files go into a folder beside it, one rename makes that the next set,
// and then they are moved in; the next start or save finishes a set cut short after that rename and drops one cut
// short before it, so the folder always gives one whole set. Entries that are not state files stay where they are.
// The file work of a save that follows the changes runs on a thread of its own. Main thread only.
class TDurumKume {
public:
    TDurumKume();
    ~TDurumKume(); // waits for a save under way
    TDurumKume(const TDurumKume&) = delete;
    TDurumKume& operator=(const TDurumKume&) = delete;

    std::function<void(const QString& satir)> Gunluk;
    std::function<void(const QString& metin)> OnDurum;     // status bar text
    std::function<void(const QString& hata)> OnKaydedildi; // a save started by Kaydet ended; hata empty: saved

    // Reads what each state file holds (values it cannot find are empty), in the order they were saved; a file that
    // cannot be read at all is renamed aside with a log line, never deleted, or left where it is when it cannot be
    // renamed either, and no later save touches it.
    std::vector<std::unique_ptr<TAkis>> Yukle(const QString& dizin);
    // A save of the rundowns in this order; those not in degisenler keep their files unread. The file work runs on
    // the save's thread; a save under way takes its turn first (Suruyor).
    void Kaydet(const QString& dizin, const std::vector<const TAkis*>& sira, const std::set<const TAkis*>& degisenler);
    // An asked save: every rundown is written out and compared with its file, and the files on disk are checked.
    // Waits for a save under way, then runs here; throws THata on a failure, the set saved before kept.
    void KaydetBekle(const QString& dizin, const std::vector<const TAkis*>& sira);
    bool Suruyor() const { return FSuruyor; }
    void Bekle();                 // until a save under way has ended and OnKaydedildi has been told
    void Unut(const TAkis* akis); // the rundown is gone: its file goes with the next save
    void Sifirla();               // forgets the folder and its files (after a save under way)

    // The folder beside the state folder that a save writes, and the one it is renamed to once the set is whole.
    static QString YeniKume(const QString& hedef);
    static QString HazirKume(const QString& hedef);

    struct TKayitli {
        QString Ad;       // file name in the set
        qint64 Sayi = -1; // its number; -1: not numbered
        QByteArray Ozet;  // digest of its bytes
        qint64 Boyut = 0;
    };
    struct TDosya {
        const TAkis* Akis = nullptr;
        TKayitli Kayit;
        QByteArray Veri;
        bool Denetle = false; // already its file: written only when the file on disk is not the one saved
    };
    struct TIs {
        QString Hedef;
        bool Tam = false; // the folder's state files are not known: every one this set does not name goes
        std::vector<TDosya> Dosyalar;
        QStringList Silinecek;
        QStringList Korunan; // entries no save touches
    };
    struct TSonuc {
        QString Hata;
        bool Islendi = false; // the set was made whole (renamed in), whatever came after
        QStringList Engelli;  // names the set could not take: entries in their way
        QStringList Gunluk;
    };
    // The file work of one save, on any thread.
    static TSonuc Uygula(TIs& is);

private:
    bool Hazirla(TIs& is, const QString& dizin, const std::vector<const TAkis*>& sira,
                 const std::set<const TAkis*>* degisenler);
    void SonucAl(const TIs& is, const TSonuc& sonuc);
    void Yaz(const QString& satir) const;

    std::unordered_map<const TAkis*, TKayitli> FKayitli;
    bool FGecerli = false;            // FKayitli holds what FKayitliDizin holds
    QString FKayitliDizin;            // the folder those describe
    QStringList FKorunan;             // entries of that folder no save touches
    QStringList FSilinecek;           // files of rundowns gone, removed with the next save
    std::set<const TAkis*> FYeniden;  // written by a save that failed: written again by the next
    std::set<const TAkis*> FUnutulan; // gone while the save under way wrote them
    bool FSuruyor = false;
    std::unique_ptr<TIs> FIs; // the save under way
    TSonuc FSonuc;
    std::unique_ptr<TIsci> FIsci;
};
