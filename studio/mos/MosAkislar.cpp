/*
 * Keeps the MOS rundowns the newsroom sends, one per QListWidget item. Each item carries a TAkis
 * pointer under kAkisRol, while FAkislar owns the objects. MosYonetim_OnMosMesaj takes each
 * message: it saves the visible rows, applies the message through MesajUygula, restores the view,
 * and marks changed rundowns in FDegisen. Degisti then lets KayitIste arm FKayitSaat, whose
 * timeout hands FKume the order and the changed set to save; Kaydedildi reports the result and
 * asks again. Changes to FAkisAktifKaynak reach the editor through OnAktar, throttled by
 * FMosGuncelleSaat.
 */
#include "MosAkislar.h"

#include "MosYonetim.h"

#include <shared/core/Sayac.h>
#include <shared/log/GunlukMetin.h>
#include <shared/log/ProYardimci.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>

#include <QHash>
#include <QListWidget>
#include <QScrollBar>

#include <algorithm>

namespace {

// The item data role that holds each row's TAkis pointer.
constexpr int kAkisRol = Qt::UserRole + 1;

// Newsroom text as it means: entities decoded once.
QString Coz(const QString& metin)
{
    return MosVarlikCoz(metin);
}
// Story ids are matched after the same trim wherever they come from.
QString Kimlik(const QString& metin)
{
    // Decoded, then trimmed, so an id sent with surrounding spaces matches the bare one stored
    // earlier.
    return Kirp(MosVarlikCoz(metin));
}

QStringList Kimlikler(const QStringList& metinler)
{
    QStringList k;
    k.reserve(metinler.size());
    for (const QString& m : metinler)
        k.append(Kimlik(m));
    return k;
}

// kirp trims the slug and number. Full running orders pass true; story insert and append pass
// false and keep them as sent.
std::unique_ptr<TAkisHaber> ParcaHaber(const QString& parca, bool kirp)
{
    auto h = TAkisHaber::Yeni(Kimlik(EtiketIcMetin(parca, QStringLiteral("storyID"))),
                              Coz(EtiketIcMetin(parca, QStringLiteral("storySlug"))));
    h->Sayfa = Coz(EtiketIcMetin(parca, QStringLiteral("storyNum")));
    if (kirp) {
        h->Baslik = Kirp(h->Baslik);
        h->Sayfa = Kirp(h->Sayfa);
    }
    return h;
}

bool CiftVar(const QString& metin, const QString& ad)
{
    // True when EtiketParcalari finds any element of that name. The replace paths use it to change
    // only the fields a message actually carries.
    return !EtiketParcalari(metin, ad, false).isEmpty();
}

// The inner text of the first element of that name whatever attributes its start tag carries ("<storyBody
// Read1stMEMasBody=\"true\">"); a self-closing one is empty.
QString OgeIcMetin(const QString& metin, const QString& ad)
{
    const QString a = QLatin1Char('<') + ad;
    const QString b = QStringLiteral("</") + ad + QLatin1Char('>');
    // Each match of "<ad" is tried in turn until one is followed by '>', '/' or a space.
    for (qsizetype i = metin.indexOf(a); i >= 0; i = metin.indexOf(a, i + 1)) {
        const qsizetype sonra = i + a.size();
        // The name ends the text, so no element can follow.
        if (sonra >= metin.size())
            return {};
        const QChar c = metin.at(sonra);
        if (c != QLatin1Char('>') && c != QLatin1Char('/') && !c.isSpace())
            continue; // another element whose name begins the same
        const qsizetype kapa = metin.indexOf(QLatin1Char('>'), sonra);
        if (kapa < 0)
            return {};
        // A self-closing start tag such as "<storyBody/>" or "<storyBody a=\"1\"/>" gives empty
        // text.
        if (metin.at(kapa - 1) == QLatin1Char('/'))
            return {};
        // A start tag with no closing tag also gives empty text.
        const qsizetype son = metin.indexOf(b, kapa + 1);
        return son < 0 ? QString() : metin.mid(kapa + 1, son - kapa - 1);
    }
    return {};
}

// What a state file holds of a rundown besides its stories.
QString DosyaBasi(const TAkis& a)
{
    // NUL separators keep fields from running together: "AB" then "C" gives a different string
    // from "A" then "BC". The type is written as its number.
    return a.AkisBaslik + QChar(0) + a.AkisKod + QChar(0) + a.Kaynak + QChar(0) + a.Hedef + QChar(0) +
           QString::number(int(a.Tur));
}

} // namespace

TMosAkislar::TMosAkislar(QListWidget& liste, TMosYonetim* cihaz, const ISayac* sayac)
    : FListe(liste), FCihaz(cihaz), FSayac(sayac ? *sayac : SistemSayac())
{
    FMosGuncelleSaat.setInterval(kGuncelleAralikMs);
    // A single shot that MosGuncelleTetikle and MesajUygula re-arm, so a burst of changes ends in
    // one hand-over.
    FMosGuncelleSaat.setSingleShot(true);
    QObject::connect(&FMosGuncelleSaat, &QTimer::timeout, &FListe, [this] {
        // An exception from the hand-over is logged here instead of escaping the timer slot.
        try {
            MosGuncelleSaatTimer();
        } catch (const std::exception& e) {
            TProYardimci::HataYaz(QStringLiteral("MOS: Render Exception: ") + QString::fromUtf8(e.what()));
        }
    });
    // FKume's log lines, status texts and save results are routed through this object.
    FKume.Gunluk = [this](const QString& satir) { Yaz(satir); };
    FKume.OnDurum = [this](const QString& metin) { Durum(metin); };
    FKume.OnKaydedildi = [this](const QString& hata) { Kaydedildi(hata); };
    FKayitSaat.setSingleShot(true);
    QObject::connect(&FKayitSaat, &QTimer::timeout, &FListe, [this] {
        try {
            KayitSaatTimer();
        } catch (const std::exception& e) {
            TProYardimci::HataYaz(QStringLiteral("MOS: Save Exception: ") + QString::fromUtf8(e.what()));
        }
    });
}

TMosAkislar::~TMosAkislar()
{
    // The pending hand-over is stopped and the source cleared before the items go, so a timeout
    // cannot pass on a rundown during teardown.
    FMosGuncelleSaat.stop();
    FAkisAktifKaynak = nullptr;
    OgeleriBosalt();
}

void TMosAkislar::Yaz(const QString& satir) const
{
    // A log callback of this object's own replaces the program log.
    if (Gunluk) {
        Gunluk(satir);
        return;
    }
    TProYardimci::GunlukYazDene(satir);
}

void TMosAkislar::Durum(const QString& metin) const
{
    if (OnDurum)
        OnDurum(metin);
}

int TMosAkislar::Adet() const
{
    return FListe.count();
}

TAkis* TMosAkislar::Akis(int sira) const
{
    QListWidgetItem* oge = FListe.item(sira);
    // Reads the pointer back from the item's data; an index out of range gives null.
    return oge ? static_cast<TAkis*>(oge->data(kAkisRol).value<void*>()) : nullptr;
}

int TMosAkislar::MosAkisBul(const QString& roID) const
{
    for (int i = 0; i < FListe.count(); ++i) {
        if (TAkis* a = Akis(i); a && a->AkisKod == roID)
            return i;
    }
    return -1;
}

QListWidgetItem* TMosAkislar::OgeEkle(std::unique_ptr<TAkis> akis)
{
    // The row text is the title at the time of adding; roListAll later updates it with setText.
    auto* oge = new QListWidgetItem(akis->AkisBaslik);
    oge->setData(kAkisRol, QVariant::fromValue<void*>(akis.get()));
    FAkislar.push_back(std::move(akis));
    FListe.addItem(oge);
    return oge;
}

void TMosAkislar::OgelerEkle(std::vector<std::unique_ptr<TAkis>> akislar)
{
    if (akislar.empty())
        return;
    // One insertion instead of one per item: every insertion makes the views and assistive technology go over
    // what they hold of the list.
    QStringList basliklar;
    basliklar.reserve(qsizetype(akislar.size()));
    for (const auto& a : akislar)
        basliklar.append(a->AkisBaslik);
    // The new rows start at the old count, so rundown i lands on row ilk+i.
    const int ilk = FListe.count();
    FListe.addItems(basliklar);
    for (std::size_t i = 0; i < akislar.size(); ++i)
        FListe.item(ilk + int(i))->setData(kAkisRol, QVariant::fromValue<void*>(akislar[i].get()));
    for (auto& a : akislar)
        FAkislar.push_back(std::move(a));
}

void TMosAkislar::OgeleriBosalt()
{
    // The list holds the rundowns only: emptied in one step, not item by item, which with assistive technology
    // on costs a pass over the list for every item.
    FListe.clear();
}

TMosAkislar::TGorunum TMosAkislar::GorunumAl() const
{
    TGorunum g;
    // A hidden list returns an empty view, and GorunumKoru then changes nothing.
    if (!FListe.isVisible())
        return g; // nobody looks at it: it stays at the top
    const QRect alan = FListe.viewport()->rect();
    // Walks from the row at the viewport's top-left downward, stopping at the first row that
    // starts below the viewport's bottom.
    for (QModelIndex i = FListe.indexAt(alan.topLeft()); i.isValid(); i = i.siblingAtRow(i.row() + 1)) {
        if (FListe.visualRect(i).top() > alan.bottom())
            break;
        // Persistent indexes follow their rows through inserts and removals, while Siralar keeps
        // the rows they had before.
        g.Satirlar.append(QPersistentModelIndex(i));
        g.Siralar.append(i.row());
    }
    return g;
}

void TMosAkislar::GorunumKoru(const TGorunum& g)
{
    // The first remembered row that still exists decides the scroll; rows that were removed are
    // skipped.
    for (qsizetype i = 0; i < g.Satirlar.size(); ++i) {
        if (!g.Satirlar[i].isValid())
            continue;
        const int kayma = g.Satirlar[i].row() - g.Siralar[i];
        // A zero shift means nothing was added or removed above that row, so the view stays as it
        // is.
        if (kayma == 0)
            return;
        QScrollBar* cubuk = FListe.verticalScrollBar();
        const QRect yer = FListe.visualRect(g.Satirlar[i]); // lays the list out now, so the range is the new one
        // Example: three rows inserted above in per-pixel mode, with rows 20 px high and no
        // spacing, scroll down by 60. Rows removed above give a negative shift and scroll up.
        cubuk->setValue(cubuk->value() + (FListe.verticalScrollMode() == QAbstractItemView::ScrollPerItem
                                              ? kayma
                                              : kayma * (yer.height() + FListe.spacing())));
        return;
    }
}

void TMosAkislar::KaynakBirak()
{
    // The timer stops before OnKaynakBosalt, so no late hand-over of the released rundown fires.
    FMosGuncelleSaat.stop();
    if (OnKaynakBosalt)
        OnKaynakBosalt();
    FAkisAktifKaynak = nullptr;
}

void TMosAkislar::AkisSil(int sira)
{
    TAkis* akis = Akis(sira);
    if (!akis)
        return;
    // The editor lets go first, then the row, FKume and FDegisen forget the pointer, and FAkislar
    // frees the object last. The earlier steps therefore still see a live rundown.
    if (akis == FAkisAktifKaynak)
        KaynakBirak();
    delete FListe.takeItem(sira);
    FKume.Unut(akis);
    FDegisen.erase(akis);
    std::erase_if(FAkislar, [akis](const std::unique_ptr<TAkis>& a) { return a.get() == akis; });
    Degisti();
}

std::unique_ptr<TAkis> TMosAkislar::MosAkisOlustur(const TMosXml& xml) const
{
    auto akis = std::make_unique<TAkis>();
    // A full running order has its title trimmed, and its stories are built with kirp true.
    akis->AkisBaslik = Kirp(Coz(EtiketIcMetin(xml.TurDegerGetir(), QStringLiteral("roSlug"))));
    akis->Tur = TAkisTur::atMos;
    akis->AkisKod = xml.VeriRoID;
    akis->Kaynak = xml.VeriNcsID;
    akis->Hedef = xml.VeriMosID;
    for (const QString& parca : xml.TurAltOgelerDizi(QStringLiteral("story"), false))
        akis->HaberEkle(ParcaHaber(parca, true));
    return akis;
}

void TMosAkislar::Goster(TAkis* akis)
{
    if (akis && akis == FAkisAktifKaynak)
        MosGuncelleTetikle();
}

void TMosAkislar::MosGuncelleTetikle()
{
    // The unsigned difference stays correct across a counter wrap. If more than the interval has
    // passed since the last hand-over, it happens now. Otherwise the single shot restarts, so
    // messages that come closer together end in one hand-over an interval after the last of them.
    if (quint32(FSayac.Ms() - FSonMosAktarimZaman) > quint32(FMosGuncelleSaat.interval())) {
        MosGuncelleSaatTimer();
        return;
    }
    FMosGuncelleSaat.stop();
    FMosGuncelleSaat.start();
}

void TMosAkislar::MosGuncelleSaatTimer()
{
    FMosGuncelleSaat.stop();
    // OnAktar may receive null when no rundown is the editor's source.
    if (OnAktar)
        OnAktar(FAkisAktifKaynak);
    // The time is taken after the hand-over, so a slow OnAktar does not shorten the next wait.
    FSonMosAktarimZaman = FSayac.Ms();
}

void TMosAkislar::MosYonetim_OnMosMesaj(TMosOturum* baglam, TMosYonetim* kaynak, const TMosXml& xml)
{
    // The rows the operator looks at stay in view whatever the newsroom adds or takes away above them, so a click
    // meant for one of them lands on it.
    const TGorunum gorunum = GorunumAl();
    // A roListAll names every running order but sets only what the state file holds in its head: the rundowns it
    // changed there are written again, not every one of tens of thousands.
    const bool liste = xml.VeriTur == QLatin1String("roListAll");
    // The head of every rundown as it was before the message, for comparison afterward.
    QHash<const TAkis*, QString> bastakiler;
    if (liste) {
        bastakiler.reserve(FListe.count());
        for (int i = 0; i < FListe.count(); ++i) {
            if (const TAkis* a = Akis(i))
                bastakiler.insert(a, DosyaBasi(*a));
        }
    }
    MesajUygula(baglam, kaynak, xml);
    GorunumKoru(gorunum);
    // The rundowns this message may have changed are written again; the others keep their files.
    if (liste) {
        for (int i = 0; i < FListe.count(); ++i) {
            const TAkis* a = Akis(i);
            const auto b = bastakiler.constFind(a);
            // A rundown missing from the map (new in this message) or whose head changed is marked
            // for saving.
            if (a && (b == bastakiler.cend() || *b != DosyaBasi(*a)))
                FDegisen.insert(a);
        }
    } else if (const int sira = MosAkisBul(xml.VeriRoID); sira >= 0) {
        // Other messages mark only the rundown their roID names. After a roDelete nothing with
        // that id is left to mark.
        FDegisen.insert(Akis(sira));
    }
    Degisti();
}

void TMosAkislar::MesajUygula(TMosOturum* baglam, TMosYonetim* kaynak, const TMosXml& xml)
{
    const QString& tur = xml.VeriTur;
    const QString deger = xml.TurDegerGetir();

    if (tur == QLatin1String("roListAll")) {
        // The list item of each id (the first one, as MosAkisBul finds it), looked up once: the message may list
        // many thousands.
        QHash<QString, int> siralar;
        // Walking from the end lets the lowest row overwrite, so each id maps to its first row.
        for (int i = FListe.count() - 1; i >= 0; --i) {
            if (const TAkis* a = Akis(i))
                siralar.insert(a->AkisKod, i);
        }
        // New ones go into the list together at the end, in the order listed; an id listed twice is one rundown.
        std::vector<std::unique_ptr<TAkis>> yeniler;
        QHash<QString, TAkis*> yeniKod;
        for (const QString& parca : xml.TurAltOgelerDizi(QStringLiteral("ro"), false)) {
            const QString roID = EtiketIcMetin(parca, QStringLiteral("roID"));
            const QString baslik = Coz(EtiketIcMetin(parca, QStringLiteral("roSlug")));
            const int sira = siralar.value(roID, -1);
            // An id not yet in the list but listed twice gets the rundown made for its first
            // listing.
            TAkis* akis = sira >= 0 ? Akis(sira) : yeniKod.value(roID);
            // A known rundown keeps its stories and their bodies: the roList that answers the roReq takes them
            // over for every story whose id stays, as a running order sent again does.
            if (sira >= 0 && FListe.item(sira)->text() != baslik)
                FListe.item(sira)->setText(baslik);
            if (!akis) {
                yeniler.push_back(std::make_unique<TAkis>());
                akis = yeniler.back().get();
                yeniKod.insert(roID, akis);
            }
            akis->Tur = TAkisTur::atMos;
            akis->AkisKod = roID;
            akis->Kaynak = xml.VeriNcsID;
            akis->Hedef = xml.VeriMosID;
            akis->AkisBaslik = baslik;
            // Each listed rundown is asked for again, and the roList that answers fills in its
            // stories.
            if (kaynak)
                kaynak->MosMesaj_RoReq(baglam, xml, roID);
        }
        OgelerEkle(std::move(yeniler));
        return;
    }

    // A full running order is merged into a known rundown through AkistanBasliklariSenkronla,
    // which keeps the received bodies.
    if (tur == QLatin1String("roReplace") || tur == QLatin1String("roCreate") || tur == QLatin1String("roList")) {
        std::unique_ptr<TAkis> yeni = MosAkisOlustur(xml);
        const int sira = MosAkisBul(xml.VeriRoID);
        TAkis* akis = yeni.get();
        bool degisti = true;
        if (sira < 0) {
            OgeEkle(std::move(yeni));
        } else {
            akis = Akis(sira);
            // An NCS that connects again sends every running order as it was: the editor has nothing new to show.
            const QString once = akis == FAkisAktifKaynak ? AkisHtml(*akis, true) : QString();
            akis->AkistanBasliklariSenkronla(*yeni);
            degisti = akis != FAkisAktifKaynak || AkisHtml(*akis, true) != once;
        }
        Durum(QStringLiteral("MOS* ") + akis->AkisBaslik);
        // The single shot restarts instead of handing over at once, so a full running order
        // reaches the editor an interval later.
        if (akis == FAkisAktifKaynak && degisti) {
            FMosGuncelleSaat.stop();
            FMosGuncelleSaat.start();
        }
        return;
    }

    // Each remaining message needs a rundown that is already known; an unknown roID is ignored.
    const int sira = MosAkisBul(xml.VeriRoID);
    TAkis* akis = sira >= 0 ? Akis(sira) : nullptr;
    if (!akis)
        return;

    if (tur == QLatin1String("roDelete")) {
        AkisSil(sira);
    } else if (tur == QLatin1String("roReadyToAir")) {
        // Only a roAir of READY sets the flag; any other value clears it, and the row's bold
        // follows it.
        akis->YayinaHazir = xml.TurAltOgeDeger(QStringLiteral("roAir")) == QLatin1String("READY");
        QFont yazi = FListe.item(sira)->font();
        yazi.setBold(akis->YayinaHazir);
        FListe.item(sira)->setFont(yazi);
    } else if (tur == QLatin1String("roStorySend")) {
        // A body for a story the rundown does not hold is dropped.
        const int h = akis->HaberBul(Kimlik(xml.TurAltOgeDeger(QStringLiteral("storyID"))));
        if (h < 0)
            return;
        PAkisHaber haber = akis->HaberGetir(h);
        haber->MetinAlindi = true;
        haber->Baslik = Kirp(Coz(xml.TurAltOgeDeger(QStringLiteral("storySlug"))));
        haber->Sayfa = Kirp(Coz(xml.TurAltOgeDeger(QStringLiteral("storyNum"))));
        // The body comes from storyBody whatever attributes its tag carries, trimmed, then passed
        // through VeriDuzelt with the program settings.
        haber->Metin = TMosXml::VeriDuzelt(Kirp(OgeIcMetin(deger, QStringLiteral("storyBody"))), Ayar);
        haber->NesneGorunuyor = false;
        Durum(QStringLiteral("MOS: ") + haber->Baslik);
        Goster(akis);
    } else if (tur == QLatin1String("roStoryDelete")) {
        // The editor is refreshed only when at least one story was actually removed.
        if (akis->KodluHaberleriSil(Kimlikler(xml.TurAltOgelerDizi(QStringLiteral("storyID"), true))))
            Goster(akis);
    } else if (tur == QLatin1String("roStoryInsert") || tur == QLatin1String("roStoryAppend")) {
        // yer stays -1 for an append; an insert whose target story is unknown also gets -1.
        int yer = -1;
        if (tur == QLatin1String("roStoryInsert"))
            yer = akis->HaberBul(Kimlik(xml.TurAltOgeDeger(QStringLiteral("storyID"))));
        std::vector<std::unique_ptr<TAkisHaber>> haberler;
        for (const QString& parca : xml.TurAltOgelerDizi(QStringLiteral("story"), false))
            haberler.push_back(ParcaHaber(parca, false));
        akis->HaberlerEkle(std::move(haberler), yer);
        Goster(akis);
    } else if (tur == QLatin1String("roStoryReplace")) {
        const int h = akis->HaberBul(Kimlik(EtiketIcMetin(deger, QStringLiteral("storyID"))));
        const QString yeni = EtiketIcMetin(deger, QStringLiteral("story"));
        if (h < 0 || yeni.isEmpty())
            return;
        PAkisHaber haber = akis->HaberGetir(h);
        // Only the fields the replacement carries change; an id it leaves out stays as it was.
        if (CiftVar(yeni, QStringLiteral("storyID")))
            haber->Kod = Kimlik(EtiketIcMetin(yeni, QStringLiteral("storyID")));
        if (CiftVar(yeni, QStringLiteral("storySlug")))
            haber->Baslik = Coz(EtiketIcMetin(yeni, QStringLiteral("storySlug")));
        if (CiftVar(yeni, QStringLiteral("storyNum")))
            haber->Sayfa = Coz(EtiketIcMetin(yeni, QStringLiteral("storyNum")));
        Goster(akis);
    } else if (tur == QLatin1String("roStoryMove")) {
        const QStringList idler = xml.TurAltOgelerDizi(QStringLiteral("storyID"), true);
        // The first id is the story that moves, the second the one it goes before. HaberTasi moves
        // it to the end when that second id is unknown.
        if (idler.size() < 2)
            return;
        const int h = akis->HaberBul(Kimlik(idler[0]));
        if (h < 0)
            return;
        akis->HaberTasi(h, Kimlik(idler[1]));
        Goster(akis);
    } else if (tur == QLatin1String("roElementAction")) {
        ElemanIslem(*akis, xml);
    }
}

void TMosAkislar::ElemanIslem(TAkis& akis, const TMosXml& xml)
{
    // The operation comes from the element's operation attribute; without one, nothing is done.
    const QString islem =
        AraMetinGetir(xml.TurOgeGetir().Parametre, 1, QStringLiteral("operation=\""), QStringLiteral("\""), true);
    if (islem.isEmpty())
        return;
    const QString deger = xml.TurDegerGetir();
    const QString hedef = EtiketIcMetin(deger, QStringLiteral("element_target"));
    const QString kaynakMetin = EtiketIcMetin(deger, QStringLiteral("element_source"));
    // An operation on items names an item in its target, or items (not stories) in its source.
    QString kaynakDisi = kaynakMetin;
    // Story elements are cut out of a copy of the source, so an itemID inside a story does not
    // count as an item operation.
    TMosXml::AraliklariSil(kaynakDisi, QStringLiteral("<story>"), QStringLiteral("</story>"));
    if (hedef.contains(QLatin1String("<itemID>")) || kaynakDisi.contains(QLatin1String("<itemID>")) ||
        kaynakDisi.contains(QLatin1String("<item>"))) {
        Yaz(QStringLiteral("MOS: roElementAction %1 on items of %2 changes no story")
                .arg(GunlukMetin(islem), GunlukMetin(akis.AkisKod)));
        return;
    }
    const bool hedefVar = CiftVar(deger, QStringLiteral("element_target"));
    // The target's storyID when an element_target is present, else the message's own storyID.
    const QString hedefID = Kimlik(hedefVar ? EtiketIcMetin(hedef, QStringLiteral("storyID"))
                                            : xml.TurAltOgeDeger(QStringLiteral("storyID")));

    if (islem == QLatin1String("DELETE")) {
        // Every story the source lists goes, as INSERT puts in every story it carries.
        const QStringList idler = CiftVar(deger, QStringLiteral("element_source"))
                                      ? EtiketParcalari(kaynakMetin, QStringLiteral("storyID"), true)
                                      : xml.TurAltOgelerDizi(QStringLiteral("storyID"), true);
        if (akis.KodluHaberleriSil(Kimlikler(idler)))
            Goster(&akis);
    } else if (islem == QLatin1String("MOVE")) {
        const QStringList kaynaklar = EtiketParcalari(kaynakMetin, QStringLiteral("storyID"), true);
        if (kaynaklar.isEmpty())
            return;
        akis.KodluHaberleriTasi(Kimlikler(kaynaklar), hedefID);
        Goster(&akis);
    } else if (islem == QLatin1String("INSERT")) {
        std::vector<std::unique_ptr<TAkisHaber>> haberler;
        for (const QString& parca : EtiketParcalari(deger, QStringLiteral("story"), true))
            haberler.push_back(TAkisHaber::Yeni(Kimlik(EtiketIcMetin(parca, QStringLiteral("storyID"))),
                                                Coz(EtiketIcMetin(parca, QStringLiteral("storySlug")))));
        // The new stories go before the target story; HaberBul gives -1 when it is unknown.
        akis.HaberlerEkle(std::move(haberler), akis.HaberBul(hedefID));
        Goster(&akis);
    } else if (islem == QLatin1String("REPLACE")) {
        // The target is trimmed before the lookup. All three fields are then set from the message,
        // empty ones included, unlike roStoryReplace.
        const int h = akis.HaberBul(Kimlik(EtiketIcMetin(Kirp(hedef), QStringLiteral("storyID"))));
        if (h < 0)
            return;
        const QString s = xml.TurAltOgeDeger(QStringLiteral("story"));
        PAkisHaber haber = akis.HaberGetir(h);
        haber->Kod = Kimlik(EtiketIcMetin(s, QStringLiteral("storyID")));
        haber->Baslik = Coz(EtiketIcMetin(s, QStringLiteral("storySlug")));
        haber->Sayfa = Kirp(Coz(EtiketIcMetin(s, QStringLiteral("storyNum"))));
        Goster(&akis);
    }
}

QString TMosAkislar::DurumDizini()
{
    return Ayar.DizinCalisma + QStringLiteral("Editor/MosState/");
}

std::vector<const TAkis*> TMosAkislar::Sira() const
{
    std::vector<const TAkis*> sira;
    sira.reserve(size_t(FListe.count()));
    for (int i = 0; i < FListe.count(); ++i) {
        if (const TAkis* a = Akis(i))
            sira.push_back(a);
    }
    return sira;
}

void TMosAkislar::MosAkislariKaydet(const QString& dizin)
{
    // The timer is stopped both before and after the save, since a save result reported while
    // waiting may re-arm it through KayitIste.
    FKayitSaat.stop();
    FKume.KaydetBekle(dizin, Sira());
    FKayitSaat.stop();
    FDegisen.clear();
    FKayitDizin = dizin;
    FKirli = false;
}

void TMosAkislar::MosAkislariYukle(const QString& dizin)
{
    // The folder is set first, so Degisti saves later changes into the same place.
    FKayitDizin = dizin;
    OgelerEkle(FKume.Yukle(dizin));
}

void TMosAkislar::Degisti()
{
    // With no folder yet, or with keeping rundowns turned off, changes are not saved.
    if (FKayitDizin.isEmpty() || !Ayar.Mos_AkislariTut)
        return;
    FKirli = true;
    KayitIste();
}

void TMosAkislar::KayitIste()
{
    // A save under way takes what came meanwhile when it ends.
    if (!FKirli || FKayitSaat.isActive() || FKume.Suruyor())
        return;
    const quint32 gecen = FSayac.Ms() - FSonKayitZaman;
    // The first save, or one after the interval, starts at once; otherwise it waits out the rest.
    // Example: with a 1000 ms interval and the last save 300 ms ago, it waits 700 ms.
    FKayitSaat.start(FKaydedildi && gecen < quint32(kKayitAralikMs) ? int(kKayitAralikMs - gecen) : 0);
}

void TMosAkislar::KayitSaatTimer()
{
    if (!FKirli || FKayitDizin.isEmpty() || !Ayar.Mos_AkislariTut || FKume.Suruyor())
        return;
    FSonKayitZaman = FSayac.Ms();
    FKaydedildi = true;
    FKirli = false;
    // The changed set is taken and emptied, and FKirli cleared, so changes made during this save
    // collect anew and set FKirli again.
    const std::set<const TAkis*> degisen = std::move(FDegisen);
    FDegisen.clear();
    FKume.Kaydet(FKayitDizin, Sira(), degisen);
}

void TMosAkislar::Kaydedildi(const QString& hata)
{
    if (hata.isEmpty()) {
        if (!FSonKayitHata.isEmpty()) {
            FSonKayitHata.clear();
            Yaz(QStringLiteral("MOS: The rundowns are saved again"));
            Durum(QStringLiteral("MOS: The rundowns are saved again."));
        }
    } else {
        // Said once in the log while the reason stays the same; the status bar says it at every change.
        if (hata != FSonKayitHata)
            Yaz(QStringLiteral("MOS: ") + hata);
        FSonKayitHata = hata;
        Durum(QStringLiteral("MOS: ") + hata);
    }
    // After every result, changes that came during the save are picked up.
    KayitIste();
}

void TMosAkislar::MosAkislariSil()
{
    FMosGuncelleSaat.stop();
    FKayitSaat.stop();
    // FKume is reset and the rows emptied before FAkislar frees the rundowns, so no row points at
    // a freed object.
    FKume.Sifirla();
    FKirli = false;
    FKayitDizin.clear();
    FDegisen.clear();
    FAkisAktifKaynak = nullptr;
    OgeleriBosalt();
    FAkislar.clear();
}
