#pragma once

#include <studio/mos/Akis.h>
#include <studio/mos/MosXml.h>

#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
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

    // The state folder: one numbered file per rundown, in list order.
    static QString DurumDizini();                                       // the working folder + "Editor/MosState/"
    void MosAkislariKaydet(const QString& dizin = DurumDizini()) const; // throws THata
    void MosAkislariYukle(const QString& dizin = DurumDizini());        // skips, with a log line, what it cannot read
    void MosAkislariSil();

private:
    std::unique_ptr<TAkis> MosAkisOlustur(const TMosXml& xml) const;
    QListWidgetItem* OgeEkle(std::unique_ptr<TAkis> akis);
    void Yaz(const QString& satir) const;
    void Durum(const QString& metin) const;
    void Goster(TAkis* akis);
    void KaynakBirak();
    void ElemanIslem(TAkis& akis, const TMosXml& xml);

    QListWidget& FListe;
    TMosYonetim* FCihaz;
    const ISayac& FSayac;
    std::vector<std::unique_ptr<TAkis>> FAkislar; // owned here, in no order; the list gives the order
    TAkis* FAkisAktifKaynak = nullptr;
    QTimer FMosGuncelleSaat;
    quint32 FSonMosAktarimZaman = 0;
};

// A rundown as script HTML for the editor: one level-1 heading and one paragraph per story, titles escaped once.
QString AkisHtml(const TAkis& akis, bool sayfaGoster);
// The heading id of every story, in order: its own id where it is a valid heading id, else one derived from the
// rundown's id and its own, so a re-render gives the same ids.
QStringList AkisBaslikKimlikleri(const TAkis& akis);
