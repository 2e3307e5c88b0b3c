#pragma once

#include <studio/akis/Akis.h>
#include <studio/mos/MosXml.h>

#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

class ISayac;
class QListWidget;
class QListWidgetItem;
class TMosYonetim;
struct TMosOturum;

// The MOS rundowns of the studio: the list of running orders (one item of the rundown list per rundown, which owns
// it through this class), what every running-order message does to them, the re-render throttle of the rundown shown
// in the editor, and the state files that keep them across runs. Main thread only.
class TMosAkislar {
public:
    static constexpr int kGuncelleAralikMs = 1000;
    static constexpr int kKayitAralikMs = 1000; // changes reach the state files at most this often

    TMosAkislar(QListWidget& liste, TMosYonetim* cihaz, const ISayac* sayac = nullptr);
    ~TMosAkislar();
    TMosAkislar(const TMosAkislar&) = delete;
    TMosAkislar& operator=(const TMosAkislar&) = delete;

    // Hooks of the main window.
    std::function<void(TAkis* akis)> OnAktar;          // render the shown rundown into the editor again
    std::function<void()> OnKaynakBosalt;              // the shown rundown ended: empty the editor and the story list
    std::function<void(const QString& metin)> OnDurum; // status bar text
    std::function<void(const QString& satir)> Gunluk;

    void MosYonetim_OnMosMesaj(TMosOturum* baglam, TMosYonetim* kaynak, const TMosXml& xml);

    int Adet() const;
    TAkis* Akis(int sira) const; // the rundown of list item sira
    int MosAkisBul(const QString& roID) const;
    TAkis* AkisAktifKaynak() const { return FAkisAktifKaynak; }
    void AkisAktifKaynakAyarla(TAkis* akis)
    {
        if (akis != FAkisAktifKaynak)
            FMosGuncelleSaat.stop(); // a render still due belonged to the one before
        FAkisAktifKaynak = akis;
    }
    void AkisSil(int sira); // frees the rundown; the shown one is let go first as roDelete does
    const QTimer& MosGuncelleSaat() const { return FMosGuncelleSaat; }

    void MosGuncelleTetikle();
    void MosGuncelleSaatTimer();

    // The state folder: one numbered file per rundown, in list order. A save writes the whole new set in a folder
    // beside it and swaps the two in one step, so the folder always holds one whole set: on any failure the set
    // saved before stays and THata says why. Files that are not state files go over into the new set.
    static QString DurumDizini(); // the working folder + "Editor/MosState/"
    void MosAkislariKaydet(const QString& dizin = DurumDizini());
    // Reads what each state file holds (values it cannot find are empty); a file that cannot be read at all is
    // renamed aside with a log line, never deleted. From then on, while the setting keeps rundowns, every change is
    // saved to that folder too, at most once per kKayitAralikMs; a failed save is said on the status bar.
    void MosAkislariYukle(const QString& dizin = DurumDizini());
    void MosAkislariSil();
    const QTimer& KayitSaat() const { return FKayitSaat; }

private:
    std::unique_ptr<TAkis> MosAkisOlustur(const TMosXml& xml) const;
    QListWidgetItem* OgeEkle(std::unique_ptr<TAkis> akis);
    void Yaz(const QString& satir) const;
    void Durum(const QString& metin) const;
    void Goster(TAkis* akis);
    void KaynakBirak();
    void MesajUygula(TMosOturum* baglam, TMosYonetim* kaynak, const TMosXml& xml);
    void ElemanIslem(TAkis& akis, const TMosXml& xml);
    void Degisti();
    void KayitSaatTimer();
    // degisenlereGuven: a rundown no message touched since the last save keeps its file unread (the changes as they
    // come); otherwise every rundown is written out and compared (an asked save).
    void Kaydet(const QString& dizin, bool degisenlereGuven);

    QListWidget& FListe;
    TMosYonetim* FCihaz;
    const ISayac& FSayac;
    std::vector<std::unique_ptr<TAkis>> FAkislar; // owned here, in no order; the list gives the order
    TAkis* FAkisAktifKaynak = nullptr;
    QTimer FMosGuncelleSaat;
    quint32 FSonMosAktarimZaman = 0;

    // What the state folder holds now, so that a save writes only the rundowns that changed (the others are linked
    // from the set before) and a save that would change nothing is left out.
    struct TKayitli {
        QString Ad;      // file name in the set
        QByteArray Ozet; // digest of its bytes
        qint64 Boyut = 0;
        quint64 Dugum = 0; // its inode: a file put there by anything else is not taken for it
    };
    std::unordered_map<const TAkis*, TKayitli> FKayitli;
    std::set<const TAkis*> FDegisen; // touched by a message since the last save
    int FKayitliAdet = -1;           // state files in the set; -1: not known
    QString FKayitliDizin;           // the folder those describe
    QStringList FKorunan; // unreadable state files that could not be renamed aside: moved aside at the next save
    QString FKayitDizin;  // where changes are saved as they come; empty: only when asked
    QTimer FKayitSaat;
    bool FKirli = false;
    bool FKaydedildi = false; // FSonKayitZaman holds the time of a save
    quint32 FSonKayitZaman = 0;
    QString FSonKayitHata;
};
