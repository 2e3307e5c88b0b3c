#pragma once

#include <studio/akis/Akis.h>
#include <studio/akis/DurumKume.h>
#include <studio/mos/MosXml.h>

#include <QList>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <set>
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

    // The state folder (TDurumKume): an asked save waits for its file work and throws THata when it fails, the set
    // saved before kept.
    static QString DurumDizini(); // the working folder + "Editor/MosState/"
    void MosAkislariKaydet(const QString& dizin = DurumDizini());
    // Loads the kept rundowns; from then on, while the setting keeps rundowns, every change is saved to that folder
    // too, at most once per kKayitAralikMs, its file work off the main thread; a failed save is said on the status
    // bar.
    void MosAkislariYukle(const QString& dizin = DurumDizini());
    void MosAkislariSil();
    const QTimer& KayitSaat() const { return FKayitSaat; }

private:
    std::unique_ptr<TAkis> MosAkisOlustur(const TMosXml& xml) const;
    QListWidgetItem* OgeEkle(std::unique_ptr<TAkis> akis);
    void OgelerEkle(std::vector<std::unique_ptr<TAkis>> akislar); // one insertion for them all
    void OgeleriBosalt();
    // The rows in view, top first, and the scroll that puts the first of them still listed back where it was.
    struct TGorunum {
        QList<QPersistentModelIndex> Satirlar;
        QList<int> Siralar;
    };
    TGorunum GorunumAl() const;
    void GorunumKoru(const TGorunum& g);
    void Yaz(const QString& satir) const;
    void Durum(const QString& metin) const;
    void Goster(TAkis* akis);
    void KaynakBirak();
    void MesajUygula(TMosOturum* baglam, TMosYonetim* kaynak, const TMosXml& xml);
    void ElemanIslem(TAkis& akis, const TMosXml& xml);
    void Degisti();
    void KayitSaatTimer();
    void KayitIste();
    void Kaydedildi(const QString& hata);
    std::vector<const TAkis*> Sira() const; // the rundowns in list order

    QListWidget& FListe;
    TMosYonetim* FCihaz;
    const ISayac& FSayac;
    std::vector<std::unique_ptr<TAkis>> FAkislar; // owned here, in no order; the list gives the order
    TAkis* FAkisAktifKaynak = nullptr;
    QTimer FMosGuncelleSaat;
    quint32 FSonMosAktarimZaman = 0;

    TDurumKume FKume;
    std::set<const TAkis*> FDegisen; // touched by a message since the last save
    QString FKayitDizin;             // where changes are saved as they come; empty: only when asked
    QTimer FKayitSaat;
    bool FKirli = false;
    bool FKaydedildi = false; // FSonKayitZaman holds the time of a save
    quint32 FSonKayitZaman = 0;
    QString FSonKayitHata;
};
