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
#include <QFileInfo>
#include <QHash>
#include <QListWidget>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

QStringList Kimlikler(const QStringList& metinler)
{
    QStringList k;
    k.reserve(metinler.size());
    for (const QString& m : metinler)
        k.append(Kimlik(m));
    return k;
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

// The inner text of the first element of that name whatever attributes its start tag carries ("<storyBody
// Read1stMEMasBody=\"true\">"); a self-closing one is empty.
QString OgeIcMetin(const QString& metin, const QString& ad)
{
    const QString a = QLatin1Char('<') + ad;
    const QString b = QStringLiteral("</") + ad + QLatin1Char('>');
    for (qsizetype i = metin.indexOf(a); i >= 0; i = metin.indexOf(a, i + 1)) {
        const qsizetype sonra = i + a.size();
        if (sonra >= metin.size())
            return {};
        const QChar c = metin.at(sonra);
        if (c != QLatin1Char('>') && c != QLatin1Char('/') && !c.isSpace())
            continue; // another element whose name begins the same
        const qsizetype kapa = metin.indexOf(QLatin1Char('>'), sonra);
        if (kapa < 0)
            return {};
        if (metin.at(kapa - 1) == QLatin1Char('/'))
            return {};
        const qsizetype son = metin.indexOf(b, kapa + 1);
        return son < 0 ? QString() : metin.mid(kapa + 1, son - kapa - 1);
    }
    return {};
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
    FKayitli.erase(akis);
    FDegisen.erase(akis);
    std::erase_if(FAkislar, [akis](const std::unique_ptr<TAkis>& a) { return a.get() == akis; });
    Degisti();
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
    MesajUygula(baglam, kaynak, xml);
    // The rundowns this message may have changed are written again; the others keep their files.
    if (xml.VeriTur == QLatin1String("roListAll")) {
        for (int i = 0; i < FListe.count(); ++i)
            FDegisen.insert(Akis(i));
    } else if (const int sira = MosAkisBul(xml.VeriRoID); sira >= 0) {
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
        for (int i = FListe.count() - 1; i >= 0; --i) {
            if (const TAkis* a = Akis(i))
                siralar.insert(a->AkisKod, i);
        }
        for (const QString& parca : xml.TurAltOgelerDizi(QStringLiteral("ro"), false)) {
            const QString roID = MosIcMetin(parca, QStringLiteral("roID"));
            const QString baslik = Coz(MosIcMetin(parca, QStringLiteral("roSlug")));
            const int sira = siralar.value(roID, -1);
            TAkis* akis = nullptr;
            // A known rundown keeps its stories and their bodies: the roList that answers the roReq takes them
            // over for every story whose id stays, as a running order sent again does.
            if (sira >= 0) {
                akis = Akis(sira);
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
            if (yeni) {
                OgeEkle(std::move(yeni));
                siralar.insert(roID, FListe.count() - 1);
            }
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
        haber->Metin = TMosXml::VeriDuzelt(Kirp(OgeIcMetin(deger, QStringLiteral("storyBody"))), Ayar);
        haber->NesneGorunuyor = false;
        Durum(QStringLiteral("MOS: ") + haber->Baslik);
        Goster(akis);
    } else if (tur == QLatin1String("roStoryDelete")) {
        if (akis->KodluHaberleriSil(Kimlikler(xml.TurAltOgelerDizi(QStringLiteral("storyID"), true))))
            Goster(akis);
    } else if (tur == QLatin1String("roStoryInsert") || tur == QLatin1String("roStoryAppend")) {
        int yer = -1;
        if (tur == QLatin1String("roStoryInsert"))
            yer = akis->HaberBul(Kimlik(xml.TurAltOgeDeger(QStringLiteral("storyID"))));
        std::vector<std::unique_ptr<TAkisHaber>> haberler;
        for (const QString& parca : xml.TurAltOgelerDizi(QStringLiteral("story"), false))
            haberler.push_back(ParcaHaber(parca, false));
        akis->HaberlerEkle(std::move(haberler), yer);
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
    TMosXml::AraliklariSil(kaynakDisi, QStringLiteral("<story>"), QStringLiteral("</story>"));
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
        // Every story the source lists goes, as INSERT puts in every story it carries.
        const QStringList idler = CiftVar(deger, QStringLiteral("element_source"))
                                      ? MosParcalar(kaynakMetin, QStringLiteral("storyID"), true)
                                      : xml.TurAltOgelerDizi(QStringLiteral("storyID"), true);
        if (akis.KodluHaberleriSil(Kimlikler(idler)))
            Goster(&akis);
    } else if (islem == QLatin1String("MOVE")) {
        const QStringList kaynaklar = MosParcalar(kaynakMetin, QStringLiteral("storyID"), true);
        if (kaynaklar.isEmpty())
            return;
        akis.KodluHaberleriTasi(Kimlikler(kaynaklar), hedefID);
        Goster(&akis);
    } else if (islem == QLatin1String("INSERT")) {
        std::vector<std::unique_ptr<TAkisHaber>> haberler;
        for (const QString& parca : MosParcalar(deger, QStringLiteral("story"), true))
            haberler.push_back(TAkisHaber::Yeni(Kimlik(MosIcMetin(parca, QStringLiteral("storyID"))),
                                                Coz(MosIcMetin(parca, QStringLiteral("storySlug")))));
        akis.HaberlerEkle(std::move(haberler), akis.HaberBul(hedefID));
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

namespace {

constexpr char kAyrikUzanti[] = ".unreadable";  // what a state file that cannot be read is renamed to end with
constexpr qsizetype kTekTekEsitlemeSiniri = 64; // files of a save synced one by one; more: the file system once

QByteArray Yerel(const QString& yol)
{
    return QFile::encodeName(yol);
}

QString HataMetni(int kod)
{
    return QString::fromLocal8Bit(std::strerror(kod));
}

bool DurumAdi(const QString& ad)
{
    return ad.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
}

bool Var(const QString& yol)
{
    struct stat bilgi {};
    return ::lstat(Yerel(yol).constData(), &bilgi) == 0;
}

bool Tasi(const QString& kaynak, const QString& hedef)
{
    return ::rename(Yerel(kaynak).constData(), Yerel(hedef).constData()) == 0;
}

// Every name in a folder, links, devices and broken links included, none followed.
QStringList Girdiler(const QString& dizin)
{
    QStringList adlar;
    DIR* d = ::opendir(Yerel(dizin).constData());
    if (!d)
        return adlar;
    while (const dirent* g = ::readdir(d)) {
        const QString ad = QFile::decodeName(g->d_name);
        if (ad != QLatin1String(".") && ad != QLatin1String(".."))
            adlar.append(ad);
    }
    ::closedir(d);
    return adlar;
}

// Removes a folder this code made, with what is in it, never following a link; one made read-only still goes.
bool AgacSil(const QString& yol)
{
    const QByteArray y = Yerel(yol);
    struct stat bilgi {};
    if (::lstat(y.constData(), &bilgi) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(bilgi.st_mode))
        return ::unlink(y.constData()) == 0;
    ::chmod(y.constData(), 0700);
    bool tamam = true;
    for (const QString& ad : Girdiler(yol))
        tamam = AgacSil(yol + QLatin1Char('/') + ad) && tamam;
    return ::rmdir(y.constData()) == 0 && tamam;
}

// A name not taken yet in the folder: ad, else ad.1, ad.2, ...
QString BosAd(const QString& dizin, const QString& ad)
{
    QString aday = ad;
    for (int i = 1; Var(dizin + QLatin1Char('/') + aday); ++i)
        aday = ad + QLatin1Char('.') + QString::number(i);
    return aday;
}

// Everything written into the new set without a sync of its own reaches the disk before the set is swapped in: one
// sync of the file system that holds it.
void KumeEsitle(const QString& dizin)
{
    const int fd = ::open(Yerel(dizin).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw THata(QStringLiteral("cannot open %1: %2").arg(dizin, HataMetni(errno)));
    const int sonuc = ::syncfs(fd);
    const int kod = errno;
    ::close(fd);
    if (sonuc != 0)
        throw THata(QStringLiteral("cannot sync %1: %2").arg(dizin, HataMetni(kod)));
}

// The names a folder holds are on disk before the folder is swapped in or relied on.
void DizinEsitle(const QString& dizin)
{
    const int fd = ::open(Yerel(dizin).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString YeniKume(const QString& hedef)
{
    return hedef + QStringLiteral(".new");
}

QString EskiKume(const QString& hedef)
{
    return hedef + QStringLiteral(".old");
}

// A save stopped between the two renames of a file system without an exchange: the set it had moved aside
// comes back.
void YarimKalanGeriAl(const QString& hedef)
{
    if (!Var(hedef) && Var(EskiKume(hedef)))
        Tasi(EskiKume(hedef), hedef);
}

QByteArray Ozet(const QByteArray& veri)
{
    return QCryptographicHash::hash(veri, QCryptographicHash::Sha1);
}

QString DurumAd(int sira)
{
    return QString::number(sira) + QStringLiteral(".xml");
}

// The inode of a regular file at the path (not followed when it is a link); 0 when there is none.
quint64 DuzDugum(const QString& yol, qint64 boyut)
{
    struct stat bilgi {};
    if (::lstat(Yerel(yol).constData(), &bilgi) != 0 || !S_ISREG(bilgi.st_mode) || bilgi.st_size != boyut)
        return 0;
    return quint64(bilgi.st_ino);
}

} // namespace

QString TMosAkislar::DurumDizini()
{
    return Ayar.DizinCalisma + QStringLiteral("Editor/MosState/");
}

void TMosAkislar::MosAkislariKaydet(const QString& dizin)
{
    Kaydet(dizin, false);
}

void TMosAkislar::Kaydet(const QString& dizin, bool degisenlereGuven)
{
    FKayitSaat.stop();
    const QString hedef = QDir::cleanPath(QDir(dizin).absolutePath());
    YarimKalanGeriAl(hedef);
    const bool hedefVar = Var(hedef);
    // Each rundown's file: the one on disk when it did not change (linked into the new set), else its new bytes.
    struct TParca {
        const TAkis* Akis = nullptr;
        QByteArray Veri;
        TKayitli Kayit; // Ad: the file on disk to link when Ayni
        bool Ayni = false;
    };
    QList<TParca> parcalar;
    bool gereksiz =
        hedefVar && FKayitliDizin == hedef && FKorunan.isEmpty() && !Var(YeniKume(hedef)) && !Var(EskiKume(hedef));
    for (int i = 0; i < FListe.count(); ++i) {
        const TAkis* akis = Akis(i);
        if (!akis)
            continue;
        TParca p;
        p.Akis = akis;
        const auto k = FKayitli.find(akis);
        const bool diskte = hedefVar && FKayitliDizin == hedef && k != FKayitli.end() && k->second.Dugum != 0 &&
                            DuzDugum(hedef + QLatin1Char('/') + k->second.Ad, k->second.Boyut) == k->second.Dugum;
        if (diskte && degisenlereGuven && !FDegisen.count(akis)) {
            p.Kayit = k->second;
            p.Ayni = true;
        } else {
            p.Veri = akis->DosyaVeri();
            p.Kayit = {QString(), Ozet(p.Veri), p.Veri.size(), 0};
            p.Ayni = diskte && k->second.Boyut == p.Kayit.Boyut && k->second.Ozet == p.Kayit.Ozet;
            if (p.Ayni)
                p.Kayit = k->second;
        }
        gereksiz = gereksiz && p.Ayni && p.Kayit.Ad == DurumAd(int(parcalar.size()));
        parcalar.append(std::move(p));
    }
    if (gereksiz && FKayitliAdet == parcalar.size()) {
        const QStringList adlar = Girdiler(hedef);
        if (std::count_if(adlar.begin(), adlar.end(), DurumAdi) == parcalar.size()) {
            FDegisen.clear();
            FKirli = false;
            FKayitDizin = dizin;
            return;
        }
    }
    const auto hata = [&](const QString& neden) {
        return THata(
            QStringLiteral("The rundowns could not be saved; the ones saved before are kept (%1).").arg(neden));
    };
    const QString yeni = YeniKume(hedef);
    const QString ust = QFileInfo(hedef).absolutePath();
    if (!QDir().mkpath(ust))
        throw hata(QStringLiteral("cannot create the folder %1").arg(ust));
    if (Var(yeni)) {
        // What an earlier save had carried over and did not swap in goes back first.
        for (const QString& ad : Girdiler(yeni)) {
            if (hedefVar && !DurumAdi(ad))
                Tasi(yeni + QLatin1Char('/') + ad, hedef + QLatin1Char('/') + BosAd(hedef, ad));
        }
        if (!AgacSil(yeni))
            throw hata(QStringLiteral("cannot remove the unfinished %1").arg(yeni));
    }
    if (hedefVar && Var(EskiKume(hedef)) && !AgacSil(EskiKume(hedef)))
        Yaz(QStringLiteral("MOS: %1 cannot be removed").arg(EskiKume(hedef)));
    if (::mkdir(Yerel(yeni).constData(), 0700) != 0)
        throw hata(QStringLiteral("cannot create %1: %2").arg(yeni, HataMetni(errno)));

    QList<QPair<QString, QString>> tasinan; // carried over: the name in the old set, the name in the new one
    QString eskiKume;
    // A few files are synced one by one; a set of many (a roListAll of tens of thousands of rundowns) with one sync
    // of the file system, which takes seconds where a sync per file held the studio for many.
    const bool tekTek = std::count_if(parcalar.begin(), parcalar.end(), [](const TParca& p) { return !p.Ayni; }) <=
                        kTekTekEsitlemeSiniri;
    try {
        for (int i = 0; i < parcalar.size(); ++i) {
            TParca& p = parcalar[i];
            const QString yol = yeni + QLatin1Char('/') + DurumAd(i);
            if (p.Ayni && ::link(Yerel(hedef + QLatin1Char('/') + p.Kayit.Ad).constData(), Yerel(yol).constData()) == 0)
                continue;
            if (p.Veri.isEmpty())
                p.Veri = p.Akis->DosyaVeri();
            TProYardimci::DosyaYeniYaz(yol, p.Veri, tekTek);
        }
        if (hedefVar) {
            for (const QString& ad : Girdiler(hedef)) {
                const bool korunan = FKorunan.contains(ad);
                if (DurumAdi(ad) && !korunan)
                    continue;
                const QString yeniAd = BosAd(yeni, korunan ? ad + QLatin1String(kAyrikUzanti) : ad);
                if (!Tasi(hedef + QLatin1Char('/') + ad, yeni + QLatin1Char('/') + yeniAd))
                    throw THata(QStringLiteral("cannot move %1 over: %2").arg(ad, HataMetni(errno)));
                tasinan.append({ad, yeniAd});
            }
        }
        if (!tekTek)
            KumeEsitle(yeni);
        DizinEsitle(yeni);
        if (!hedefVar) {
            if (!Tasi(yeni, hedef))
                throw THata(QStringLiteral("cannot rename %1: %2").arg(yeni, HataMetni(errno)));
        } else if (::renameat2(AT_FDCWD, Yerel(yeni).constData(), AT_FDCWD, Yerel(hedef).constData(),
                               RENAME_EXCHANGE) == 0) {
            eskiKume = yeni;
        } else {
            const int kod = errno;
            if (kod != EINVAL && kod != ENOSYS && kod != EOPNOTSUPP)
                throw THata(QStringLiteral("cannot swap in %1: %2").arg(yeni, HataMetni(kod)));
            // No exchange on this file system: the old set steps aside for the moment the new one takes its name,
            // and the next start or save brings it back when that moment was cut short.
            eskiKume = EskiKume(hedef);
            if (!Tasi(hedef, eskiKume))
                throw THata(QStringLiteral("cannot rename %1: %2").arg(hedef, HataMetni(errno)));
            if (!Tasi(yeni, hedef)) {
                const int kod2 = errno;
                Tasi(eskiKume, hedef);
                throw THata(QStringLiteral("cannot rename %1: %2").arg(yeni, HataMetni(kod2)));
            }
        }
    } catch (const THata& e) {
        for (const auto& [ad, yeniAd] : tasinan)
            Tasi(yeni + QLatin1Char('/') + yeniAd, hedef + QLatin1Char('/') + ad);
        AgacSil(yeni);
        throw hata(e.Mesaj());
    }
    DizinEsitle(ust);
    if (!eskiKume.isEmpty() && !AgacSil(eskiKume))
        Yaz(QStringLiteral("MOS: The state files saved before in %1 cannot be removed").arg(eskiKume));

    FKayitli.clear();
    for (int i = 0; i < parcalar.size(); ++i) {
        TKayitli k = parcalar[i].Kayit;
        k.Ad = DurumAd(i);
        k.Dugum = DuzDugum(hedef + QLatin1Char('/') + k.Ad, k.Boyut);
        FKayitli[parcalar[i].Akis] = k;
    }
    FKayitliAdet = int(parcalar.size());
    FDegisen.clear();
    FKayitliDizin = hedef;
    FKorunan.clear();
    FKayitDizin = dizin;
    FKirli = false;
}

void TMosAkislar::MosAkislariYukle(const QString& dizin)
{
    const QString hedef = QDir::cleanPath(QDir(dizin).absolutePath());
    FKayitDizin = dizin;
    YarimKalanGeriAl(hedef);
    if (!Var(hedef))
        return;
    QStringList adlar = Girdiler(hedef);
    adlar.erase(std::remove_if(adlar.begin(), adlar.end(), [](const QString& ad) { return !DurumAdi(ad); }),
                adlar.end());
    const auto sayi = [](const QString& ad, bool& tamam) { return DosyaAdUzantisiz(ad).toULongLong(&tamam); };
    std::stable_sort(adlar.begin(), adlar.end(), [&](const QString& a, const QString& b) {
        bool ta = false, tb = false;
        const qulonglong na = sayi(a, ta), nb = sayi(b, tb);
        if (ta != tb)
            return ta; // numbered files first, in the order they were saved
        return ta ? na < nb : a < b;
    });
    XmlGuvenliBaslat();
    int adet = 0;
    for (const QString& ad : adlar) {
        const QString yol = hedef + QLatin1Char('/') + ad;
        QByteArray veri;
        QString neden;
        if (!DurumDosyasiOku(yol, veri, neden)) {
            // Never deleted: the next save would, so it is renamed out of the set's names, or carried aside then.
            const QString ayrik = BosAd(hedef, ad + QLatin1String(kAyrikUzanti));
            if (Tasi(yol, hedef + QLatin1Char('/') + ayrik)) {
                Yaz(QStringLiteral("MOS: State file %1 cannot be read (%2); kept as %3").arg(yol, neden, ayrik));
                Durum(QStringLiteral("MOS: A kept rundown cannot be read; its file is kept as %1").arg(ayrik));
            } else {
                const QString tasimaHatasi = HataMetni(errno);
                FKorunan.append(ad);
                Yaz(QStringLiteral("MOS: State file %1 cannot be read (%2) nor renamed (%3); left where it is")
                        .arg(yol, neden, tasimaHatasi));
                Durum(QStringLiteral("MOS: A kept rundown cannot be read; its file %1 is left where it is").arg(ad));
            }
            continue;
        }
        const QByteArray ozet = Ozet(veri);
        const qint64 boyut = veri.size();
        if (veri.startsWith("\xEF\xBB\xBF"))
            veri.remove(0, 3);
        if (!veri.isEmpty() && !XmlBelgeYukle(veri))
            Yaz(QStringLiteral("MOS: State file %1 is not well-formed XML; what it holds is read").arg(yol));
        auto akis = std::make_unique<TAkis>();
        akis->MetinYukle(QString::fromUtf8(veri), yol);
        FKayitli[akis.get()] = {ad, ozet, boyut, DuzDugum(yol, boyut)};
        ++adet;
        OgeEkle(std::move(akis));
    }
    FKayitliAdet = adet;
    FKayitliDizin = hedef;
}

void TMosAkislar::Degisti()
{
    if (FKayitDizin.isEmpty() || !Ayar.Mos_AkislariTut)
        return;
    FKirli = true;
    if (FKayitSaat.isActive())
        return;
    const quint32 gecen = FSayac.Ms() - FSonKayitZaman;
    FKayitSaat.start(FKaydedildi && gecen < quint32(kKayitAralikMs) ? int(kKayitAralikMs - gecen) : 0);
}

void TMosAkislar::KayitSaatTimer()
{
    if (!FKirli || FKayitDizin.isEmpty() || !Ayar.Mos_AkislariTut)
        return;
    FSonKayitZaman = FSayac.Ms();
    FKaydedildi = true;
    try {
        Kaydet(FKayitDizin, true);
        if (!FSonKayitHata.isEmpty()) {
            FSonKayitHata.clear();
            Yaz(QStringLiteral("MOS: The rundowns are saved again"));
            Durum(QStringLiteral("MOS: The rundowns are saved again."));
        }
    } catch (const THata& e) {
        // Said once in the log while the reason stays the same; the status bar says it at every change.
        if (e.Mesaj() != FSonKayitHata)
            Yaz(QStringLiteral("MOS: ") + e.Mesaj());
        FSonKayitHata = e.Mesaj();
        Durum(QStringLiteral("MOS: ") + e.Mesaj());
    }
}

void TMosAkislar::MosAkislariSil()
{
    FMosGuncelleSaat.stop();
    FKayitSaat.stop();
    FKirli = false;
    FKayitDizin.clear();
    FKayitli.clear();
    FDegisen.clear();
    FAkisAktifKaynak = nullptr;
    for (int i = FListe.count() - 1; i >= 0; --i) {
        if (FListe.item(i)->data(kAkisRol).isValid())
            delete FListe.takeItem(i);
    }
    FListe.clear();
    FAkislar.clear();
}
