#include "MosAkislar.h"

#include "MosYonetim.h"

#include <shared/core/Hata.h>
#include <shared/core/Sayac.h>
#include <shared/imports/XmlYardimci.h>
#include <shared/log/GunlukMetin.h>
#include <shared/log/ProYardimci.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QListWidget>

#include <algorithm>
#include <set>

namespace {

constexpr int kAkisRol = Qt::UserRole + 1;

// Newsroom text as it means: entities decoded once.
QString Coz(const QString& metin)
{
    return MosVarlikCoz(metin);
}
// Story ids are matched after the same trim wherever they come from.
QString Kimlik(const QString& metin)
{
    return Kirp(MosVarlikCoz(metin));
}

std::unique_ptr<TAkisHaber> ParcaHaber(const QString& parca, bool kirp)
{
    auto h = TAkisHaber::Yeni(Kimlik(MosIcMetin(parca, QStringLiteral("storyID"))),
                              Coz(MosIcMetin(parca, QStringLiteral("storySlug"))));
    h->Sayfa = Coz(MosIcMetin(parca, QStringLiteral("storyNum")));
    if (kirp) {
        h->Baslik = Kirp(h->Baslik);
        h->Sayfa = Kirp(h->Sayfa);
    }
    return h;
}

bool CiftVar(const QString& metin, const QString& ad)
{
    return !MosParcalar(metin, ad, false).isEmpty();
}

QString OzellikKodla(const QString& metin)
{
    return HtmlKarakterKodla(metin).replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

} // namespace

TMosAkislar::TMosAkislar(QListWidget& liste, TMosYonetim* cihaz, const ISayac* sayac)
    : FListe(liste), FCihaz(cihaz), FSayac(sayac ? *sayac : SistemSayac())
{
    FMosGuncelleSaat.setInterval(kGuncelleAralikMs);
    FMosGuncelleSaat.setSingleShot(true);
    QObject::connect(&FMosGuncelleSaat, &QTimer::timeout, &FListe, [this] {
        try {
            MosGuncelleSaatTimer();
        } catch (const std::exception& e) {
            TProYardimci::HataYaz(QStringLiteral("MOS: Render Exception: ") + QString::fromUtf8(e.what()));
        }
    });
}

TMosAkislar::~TMosAkislar()
{
    FMosGuncelleSaat.stop();
    FAkisAktifKaynak = nullptr;
    for (int i = FListe.count() - 1; i >= 0; --i) {
        if (FListe.item(i)->data(kAkisRol).isValid())
            delete FListe.takeItem(i);
    }
}

void TMosAkislar::Yaz(const QString& satir) const
{
    if (Gunluk) {
        Gunluk(satir);
        return;
    }
    try {
        TProYardimci::GunlukYaz(satir);
    } catch (const THata& e) {
        TProYardimci::HataYaz(satir + QStringLiteral(" (log failed: ") + e.Mesaj() + QLatin1Char(')'));
    }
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
    auto* oge = new QListWidgetItem(akis->AkisBaslik);
    oge->setData(kAkisRol, QVariant::fromValue<void*>(akis.get()));
    FAkislar.push_back(std::move(akis));
    FListe.addItem(oge);
    return oge;
}

void TMosAkislar::KaynakBirak()
{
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
    if (akis == FAkisAktifKaynak)
        KaynakBirak();
    delete FListe.takeItem(sira);
    std::erase_if(FAkislar, [akis](const std::unique_ptr<TAkis>& a) { return a.get() == akis; });
}

std::unique_ptr<TAkis> TMosAkislar::MosAkisOlustur(const TMosXml& xml) const
{
    auto akis = std::make_unique<TAkis>();
    akis->AkisBaslik = Kirp(Coz(MosIcMetin(xml.TurDegerGetir(), QStringLiteral("roSlug"))));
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
    if (OnAktar)
        OnAktar(FAkisAktifKaynak);
    FSonMosAktarimZaman = FSayac.Ms();
}

void TMosAkislar::MosYonetim_OnMosMesaj(TMosOturum* baglam, TMosYonetim* kaynak, const TMosXml& xml)
{
    const QString& tur = xml.VeriTur;
    const QString deger = xml.TurDegerGetir();

    if (tur == QLatin1String("roListAll")) {
        for (const QString& parca : xml.TurAltOgelerDizi(QStringLiteral("ro"), false)) {
            const QString roID = MosIcMetin(parca, QStringLiteral("roID"));
            const QString baslik = Coz(MosIcMetin(parca, QStringLiteral("roSlug")));
            const int sira = MosAkisBul(roID);
            TAkis* akis = nullptr;
            if (sira >= 0) {
                akis = Akis(sira);
                akis->HaberleriSil();
                FListe.item(sira)->setText(baslik);
            }
            auto yeni = sira >= 0 ? nullptr : std::make_unique<TAkis>();
            if (yeni)
                akis = yeni.get();
            akis->Tur = TAkisTur::atMos;
            akis->AkisKod = roID;
            akis->Kaynak = xml.VeriNcsID;
            akis->Hedef = xml.VeriMosID;
            akis->AkisBaslik = baslik;
            if (yeni)
                OgeEkle(std::move(yeni));
            if (kaynak)
                kaynak->MosMesaj_RoReq(baglam, xml, roID);
        }
        return;
    }

    if (tur == QLatin1String("roReplace") || tur == QLatin1String("roCreate") || tur == QLatin1String("roList")) {
        std::unique_ptr<TAkis> yeni = MosAkisOlustur(xml);
        const int sira = MosAkisBul(xml.VeriRoID);
        TAkis* akis = yeni.get();
        if (sira < 0) {
            OgeEkle(std::move(yeni));
        } else {
            akis = Akis(sira);
            akis->AkistanBasliklariSenkronla(*yeni);
        }
        Durum(QStringLiteral("MOS* ") + akis->AkisBaslik);
        if (akis == FAkisAktifKaynak) {
            FMosGuncelleSaat.stop();
            FMosGuncelleSaat.start();
        }
        return;
    }

    const int sira = MosAkisBul(xml.VeriRoID);
    TAkis* akis = sira >= 0 ? Akis(sira) : nullptr;
    if (!akis)
        return;

    if (tur == QLatin1String("roDelete")) {
        AkisSil(sira);
    } else if (tur == QLatin1String("roReadyToAir")) {
        akis->YayinaHazir = xml.TurAltOgeDeger(QStringLiteral("roAir")) == QLatin1String("READY");
        QFont yazi = FListe.item(sira)->font();
        yazi.setBold(akis->YayinaHazir);
        FListe.item(sira)->setFont(yazi);
    } else if (tur == QLatin1String("roStorySend")) {
        const int h = akis->HaberBul(Kimlik(xml.TurAltOgeDeger(QStringLiteral("storyID"))));
        if (h < 0)
            return;
        PAkisHaber haber = akis->HaberGetir(h);
        haber->MetinAlindi = true;
        haber->Baslik = Kirp(Coz(xml.TurAltOgeDeger(QStringLiteral("storySlug"))));
        haber->Sayfa = Kirp(Coz(xml.TurAltOgeDeger(QStringLiteral("storyNum"))));
        haber->Metin = TMosXml::VeriDuzelt(xml.TurAltOgeDeger(QStringLiteral("storyBody")), Ayar);
        haber->NesneGorunuyor = false;
        Durum(QStringLiteral("MOS: ") + haber->Baslik);
        Goster(akis);
    } else if (tur == QLatin1String("roStoryDelete")) {
        bool silindi = false;
        for (const QString& id : xml.TurAltOgelerDizi(QStringLiteral("storyID"), true))
            silindi = akis->HaberSil(akis->HaberBul(Kimlik(id))) || silindi;
        if (silindi)
            Goster(akis);
    } else if (tur == QLatin1String("roStoryInsert") || tur == QLatin1String("roStoryAppend")) {
        int yer = -1;
        if (tur == QLatin1String("roStoryInsert"))
            yer = akis->HaberBul(Kimlik(xml.TurAltOgeDeger(QStringLiteral("storyID"))));
        for (const QString& parca : xml.TurAltOgelerDizi(QStringLiteral("story"), false)) {
            akis->HaberEkle(ParcaHaber(parca, false), yer);
            if (yer >= 0)
                ++yer;
        }
        Goster(akis);
    } else if (tur == QLatin1String("roStoryReplace")) {
        const int h = akis->HaberBul(Kimlik(MosIcMetin(deger, QStringLiteral("storyID"))));
        const QString yeni = MosIcMetin(deger, QStringLiteral("story"));
        if (h < 0 || yeni.isEmpty())
            return;
        PAkisHaber haber = akis->HaberGetir(h);
        if (CiftVar(yeni, QStringLiteral("storyID")))
            haber->Kod = Kimlik(MosIcMetin(yeni, QStringLiteral("storyID")));
        if (CiftVar(yeni, QStringLiteral("storySlug")))
            haber->Baslik = Coz(MosIcMetin(yeni, QStringLiteral("storySlug")));
        if (CiftVar(yeni, QStringLiteral("storyNum")))
            haber->Sayfa = Coz(MosIcMetin(yeni, QStringLiteral("storyNum")));
        Goster(akis);
    } else if (tur == QLatin1String("roStoryMove")) {
        const QStringList idler = xml.TurAltOgelerDizi(QStringLiteral("storyID"), true);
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
    const QString islem =
        AraMetinGetir(xml.TurOgeGetir().Parametre, 1, QStringLiteral("operation=\""), QStringLiteral("\""), true);
    if (islem.isEmpty())
        return;
    const QString deger = xml.TurDegerGetir();
    const QString hedef = MosIcMetin(deger, QStringLiteral("element_target"));
    const QString kaynakMetin = MosIcMetin(deger, QStringLiteral("element_source"));
    // An operation on items names an item in its target, or items (not stories) in its source.
    QString kaynakDisi = kaynakMetin;
    for (const QString& parca : MosParcalar(kaynakMetin, QStringLiteral("story"), false))
        kaynakDisi.remove(parca);
    if (hedef.contains(QLatin1String("<itemID>")) || kaynakDisi.contains(QLatin1String("<itemID>")) ||
        kaynakDisi.contains(QLatin1String("<item>"))) {
        Yaz(QStringLiteral("MOS: roElementAction %1 on items of %2 changes no story")
                .arg(GunlukMetin(islem), GunlukMetin(akis.AkisKod)));
        return;
    }
    const bool hedefVar = CiftVar(deger, QStringLiteral("element_target"));
    const QString hedefID =
        Kimlik(hedefVar ? MosIcMetin(hedef, QStringLiteral("storyID")) : xml.TurAltOgeDeger(QStringLiteral("storyID")));

    if (islem == QLatin1String("DELETE")) {
        if (akis.HaberSil(akis.HaberBul(Kimlik(xml.TurAltOgeDeger(QStringLiteral("storyID"))))))
            Goster(&akis);
    } else if (islem == QLatin1String("MOVE")) {
        const QStringList kaynaklar = MosParcalar(kaynakMetin, QStringLiteral("storyID"), true);
        if (kaynaklar.isEmpty())
            return;
        for (const QString& id : kaynaklar) {
            const int h = akis.HaberBul(Kimlik(id));
            if (h >= 0)
                akis.HaberTasi(h, hedefID);
        }
        Goster(&akis);
    } else if (islem == QLatin1String("INSERT")) {
        int yer = akis.HaberBul(hedefID);
        for (const QString& parca : MosParcalar(deger, QStringLiteral("story"), true)) {
            auto haber = TAkisHaber::Yeni(Kimlik(MosIcMetin(parca, QStringLiteral("storyID"))),
                                          Coz(MosIcMetin(parca, QStringLiteral("storySlug"))));
            akis.HaberEkle(std::move(haber), yer);
            if (yer >= 0)
                ++yer;
        }
        Goster(&akis);
    } else if (islem == QLatin1String("REPLACE")) {
        const int h = akis.HaberBul(Kimlik(MosIcMetin(Kirp(hedef), QStringLiteral("storyID"))));
        if (h < 0)
            return;
        const QString s = xml.TurAltOgeDeger(QStringLiteral("story"));
        PAkisHaber haber = akis.HaberGetir(h);
        haber->Kod = Kimlik(MosIcMetin(s, QStringLiteral("storyID")));
        haber->Baslik = Coz(MosIcMetin(s, QStringLiteral("storySlug")));
        haber->Sayfa = Kirp(Coz(MosIcMetin(s, QStringLiteral("storyNum"))));
        Goster(&akis);
    }
}

QString TMosAkislar::DurumDizini()
{
    return Ayar.DizinCalisma + QStringLiteral("Editor/MosState/");
}

void TMosAkislar::MosAkislariKaydet(const QString& dizin) const
{
    QDir d(dizin);
    if (d.exists()) {
        for (const QString& ad : d.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden)) {
            if (!d.remove(ad))
                throw THata(QStringLiteral("Cannot remove %1").arg(d.filePath(ad)));
        }
    } else if (!QDir().mkpath(dizin)) {
        throw THata(QStringLiteral("Cannot create the folder %1").arg(dizin));
    }
    for (int i = 0; i < FListe.count(); ++i) {
        if (const TAkis* akis = Akis(i))
            akis->DosyaKaydet(d.filePath(QString::number(i) + QStringLiteral(".xml")));
    }
}

void TMosAkislar::MosAkislariYukle(const QString& dizin)
{
    QDir d(dizin);
    if (!d.exists())
        return;
    QStringList adlar = d.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden);
    const auto sayi = [](const QString& ad, bool& tamam) { return DosyaAdUzantisiz(ad).toULongLong(&tamam); };
    std::stable_sort(adlar.begin(), adlar.end(), [&](const QString& a, const QString& b) {
        bool ta = false, tb = false;
        const qulonglong na = sayi(a, ta), nb = sayi(b, tb);
        if (ta != tb)
            return ta; // numbered files first, in the order they were saved
        return ta ? na < nb : a < b;
    });
    XmlGuvenliBaslat();
    for (const QString& ad : adlar) {
        const QString yol = d.filePath(ad);
        QFile f(yol);
        if (!f.open(QIODevice::ReadOnly)) {
            Yaz(QStringLiteral("MOS: State file %1 skipped: %2").arg(yol, f.errorString()));
            continue;
        }
        QByteArray veri = f.readAll();
        if (veri.startsWith("\xEF\xBB\xBF"))
            veri.remove(0, 3);
        // An empty file is a rundown named after it; any other text must be a whole document.
        if (!veri.isEmpty() && !XmlBelgeYukle(veri)) {
            Yaz(QStringLiteral("MOS: State file %1 skipped: not well-formed XML").arg(yol));
            continue;
        }
        auto akis = std::make_unique<TAkis>();
        akis->MetinYukle(QString::fromUtf8(veri), yol);
        OgeEkle(std::move(akis));
    }
}

void TMosAkislar::MosAkislariSil()
{
    FMosGuncelleSaat.stop();
    FAkisAktifKaynak = nullptr;
    for (int i = FListe.count() - 1; i >= 0; --i) {
        if (FListe.item(i)->data(kAkisRol).isValid())
            delete FListe.takeItem(i);
    }
    FListe.clear();
    FAkislar.clear();
}

QStringList AkisBaslikKimlikleri(const TAkis& akis)
{
    QStringList sonuc;
    // Own ids first: one that at least one other story shares (whatever the case) is not used by either.
    QHash<QString, int> adet;
    for (const PAkisHaber h : akis.Haberler)
        ++adet[AsciiKucuk(Kirp(h->Kod))];
    std::set<QString> kullanilan;
    QList<bool> kendi;
    for (const PAkisHaber h : akis.Haberler) {
        const QString k = Kirp(h->Kod);
        const bool gecerli = k.size() >= 4 && adet.value(AsciiKucuk(k)) == 1;
        kendi.append(gecerli);
        sonuc.append(gecerli ? k : QString());
        if (gecerli)
            kullanilan.insert(AsciiKucuk(k));
    }
    for (int i = 0; i < akis.Haberler.size(); ++i) {
        if (kendi[i])
            continue;
        const QByteArray ozet =
            QCryptographicHash::hash((akis.AkisKod + QLatin1Char('/') + akis.Haberler[i]->Kod).toUtf8(),
                                     QCryptographicHash::Sha1)
                .toHex();
        QString aday;
        for (int bas = 0;; bas += 11) {
            if (bas + 11 <= ozet.size())
                aday = QLatin1Char('n') + QString::fromLatin1(ozet.mid(bas, 11));
            else // the digest is spent: number the last candidate
                aday = QLatin1Char('n') + QString::fromLatin1(ozet.left(7)) +
                       QStringLiteral("%1").arg(bas, 4, 10, QLatin1Char('0'));
            if (!kullanilan.count(AsciiKucuk(aday)))
                break;
        }
        kullanilan.insert(AsciiKucuk(aday));
        sonuc[i] = aday;
    }
    return sonuc;
}

QString AkisHtml(const TAkis& akis, bool sayfaGoster)
{
    const QStringList idler = AkisBaslikKimlikleri(akis);
    QString h;
    for (int i = 0; i < akis.Haberler.size(); ++i) {
        const PAkisHaber s = akis.Haberler[i];
        h += QStringLiteral("<h1 id=\"") + OzellikKodla(idler[i]) + QLatin1Char('"');
        if (!s->Sayfa.isEmpty())
            h += QStringLiteral(" name=\"") + OzellikKodla(s->Sayfa) + QLatin1Char('"');
        h += QLatin1Char('>');
        if (sayfaGoster && !s->Sayfa.isEmpty())
            h += QStringLiteral("<pagenum>[") + HtmlKarakterKodla(s->Sayfa) + QStringLiteral("]</pagenum>");
        h += HtmlKarakterKodla(s->Baslik) + QStringLiteral("</h1>\r\n");
        h += QStringLiteral("<p>") + s->Metin + QStringLiteral("</p>\r\n");
    }
    return h;
}
