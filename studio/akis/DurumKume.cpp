#include "DurumKume.h"

#include <shared/core/Hata.h>
#include <shared/imports/XmlYardimci.h>
#include <shared/log/ProYardimci.h>
#include <shared/text/GenelYardimci.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kAyrikUzanti[] = ".unreadable"; // what a state file that cannot be read is renamed to end with
constexpr char kSilinenAd[] = "removed";       // in a set being made: the names it takes out, each ended by a NUL
constexpr size_t kAcikDosyaSiniri = 64;        // files written before their syncs are waited for together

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

// The folder's own descriptor; a link in its place is never followed.
int DizinAc(const QString& dizin)
{
    return ::open(Yerel(dizin).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Every name in an open folder, links, devices and broken links included, none followed.
QStringList Girdiler(int fd)
{
    QStringList adlar;
    const int kopya = ::dup(fd);
    DIR* d = kopya >= 0 ? ::fdopendir(kopya) : nullptr;
    if (!d) {
        if (kopya >= 0)
            ::close(kopya);
        return adlar;
    }
    ::rewinddir(d);
    while (const dirent* g = ::readdir(d)) {
        const QString ad = QFile::decodeName(g->d_name);
        if (ad != QLatin1String(".") && ad != QLatin1String(".."))
            adlar.append(ad);
    }
    ::closedir(d);
    return adlar;
}

QStringList Girdiler(const QString& dizin)
{
    // The state folder itself may be a link the user made; what is in it is read, never what its entries point at.
    const int fd = ::open(Yerel(dizin).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QStringList adlar = Girdiler(fd);
    ::close(fd);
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
    const int fd = DizinAc(yol);
    if (fd < 0)
        return ::unlink(y.constData()) == 0; // put in its place meanwhile
    bool tamam = true;
    for (const QString& ad : Girdiler(fd))
        tamam = AgacSil(yol + QLatin1Char('/') + ad) && tamam;
    ::close(fd);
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

void Esitle(int fd, const QString& yol)
{
    if (::fsync(fd) != 0)
        throw THata(QStringLiteral("cannot sync %1: %2").arg(yol, HataMetni(errno)));
}

// The names a folder holds are on disk before the folder is relied on.
void DizinEsitle(const QString& dizin)
{
    const int fd = ::open(Yerel(dizin).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString EskiKume(const QString& hedef)
{
    return hedef + QStringLiteral(".old");
}

QByteArray Ozet(const QByteArray& veri)
{
    return QCryptographicHash::hash(veri, QCryptographicHash::Sha1);
}

QString DurumAd(qint64 sira)
{
    return QString::number(sira) + QStringLiteral(".xml");
}

qint64 DurumSayi(const QString& ad)
{
    if (!ad.endsWith(QLatin1String(".xml")))
        return -1;
    const QStringView govde = QStringView(ad).chopped(4);
    bool tamam = false;
    const qint64 sayi = govde.toLongLong(&tamam);
    // Only the names a save gives: no sign, no padding.
    return tamam && sayi >= 0 && govde == QString::number(sayi) ? sayi : -1;
}

// Moves a made set in: the names it takes out go, its files take their names. Run again after a stop at any point,
// it ends the same.
void Ilerle(const QString& hedef, const QString& hazir, QStringList& gunluk)
{
    const int kfd = DizinAc(hazir);
    if (kfd < 0)
        throw THata(QStringLiteral("cannot open %1: %2").arg(hazir, HataMetni(errno)));
    const int hfd = ::open(Yerel(hedef).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (hfd < 0) {
        const int kod = errno;
        ::close(kfd);
        throw THata(QStringLiteral("cannot open %1: %2").arg(hedef, HataMetni(kod)));
    }
    const auto kapat = [&] {
        ::close(kfd);
        ::close(hfd);
    };
    try {
        QByteArray liste;
        if (const int lfd = ::openat(kfd, kSilinenAd, O_RDONLY | O_NOFOLLOW | O_CLOEXEC); lfd >= 0) {
            QFile f;
            if (f.open(lfd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
                liste = f.readAll();
            else
                ::close(lfd);
        }
        for (const QByteArray& ad : liste.split('\0')) {
            if (ad.isEmpty())
                continue;
            // A name that does not go is said and left: the set is whole without it.
            if (::unlinkat(hfd, ad.constData(), 0) != 0 && errno != ENOENT)
                gunluk << QStringLiteral("MOS: %1 cannot be removed from %2: %3")
                              .arg(QFile::decodeName(ad), hedef, HataMetni(errno));
        }
        // In the order of the list, so the files reach the folder as a save of the whole set would leave them.
        QStringList adlar = Girdiler(kfd);
        // Only state files: a folder in its place that this code did not make gives nothing else away.
        adlar.erase(std::remove_if(adlar.begin(), adlar.end(), [](const QString& ad) { return !DurumAdi(ad); }),
                    adlar.end());
        std::sort(adlar.begin(), adlar.end(), [](const QString& a, const QString& b) {
            const qint64 na = DurumSayi(a), nb = DurumSayi(b);
            return na != nb ? na < nb : a < b;
        });
        for (const QString& ad : std::as_const(adlar)) {
            const QByteArray a = Yerel(ad);
            if (::renameat(kfd, a.constData(), hfd, a.constData()) != 0)
                throw THata(QStringLiteral("cannot move %1 into %2: %3").arg(ad, hedef, HataMetni(errno)));
        }
        Esitle(hfd, hedef);
        ::unlinkat(kfd, kSilinenAd, 0);
    } catch (...) {
        kapat();
        throw;
    }
    kapat();
    if (::rmdir(Yerel(hazir).constData()) != 0)
        gunluk << QStringLiteral("MOS: %1 cannot be removed: %2").arg(hazir, HataMetni(errno));
}

// What a stopped save left beside the state folder: a made set is moved in, one not made whole goes.
void Kurtar(const QString& hedef, QStringList& gunluk)
{
    // An earlier save swapped whole folders and moved the old set aside for a moment.
    if (!Var(hedef) && Var(EskiKume(hedef)))
        Tasi(EskiKume(hedef), hedef);
    if (Var(EskiKume(hedef)) && !AgacSil(EskiKume(hedef)))
        gunluk << QStringLiteral("MOS: %1 cannot be removed").arg(EskiKume(hedef));
    const QString hazir = TDurumKume::HazirKume(hedef);
    struct stat bilgi {};
    if (::lstat(Yerel(hazir).constData(), &bilgi) == 0) {
        if (!S_ISDIR(bilgi.st_mode)) {
            // Not one this code made: a link is taken away, never followed.
            if (::unlink(Yerel(hazir).constData()) != 0)
                throw THata(QStringLiteral("cannot remove %1: %2").arg(hazir, HataMetni(errno)));
        } else {
            if (!Var(hedef) && ::mkdir(Yerel(hedef).constData(), 0700) != 0)
                throw THata(QStringLiteral("cannot create %1: %2").arg(hedef, HataMetni(errno)));
            Ilerle(hedef, hazir, gunluk);
            DizinEsitle(QFileInfo(hedef).absolutePath());
        }
    }
    const QString yeni = TDurumKume::YeniKume(hedef);
    if (Var(yeni) && !AgacSil(yeni))
        throw THata(QStringLiteral("cannot remove the unfinished %1").arg(yeni));
}

// Writes the files of a set into its open folder; their syncs are waited for a batch at a time, so a set of tens of
// thousands does not wait for each disk write in turn.
void DosyalariYaz(int dfd, const QString& dizin, std::vector<TDurumKume::TDosya>& dosyalar, const QStringList& silinen)
{
    struct TAcik {
        int Fd;
        QString Yol;
    };
    std::vector<TAcik> acik;
    const auto bekle = [&] {
        int kod = 0;
        QString yol;
        for (const TAcik& a : acik) {
            if (::fsync(a.Fd) != 0 && !kod) {
                kod = errno;
                yol = a.Yol;
            }
            if (::close(a.Fd) != 0 && !kod) {
                kod = errno;
                yol = a.Yol;
            }
        }
        acik.clear();
        if (kod)
            throw THata(QStringLiteral("Cannot write %1: %2").arg(yol, HataMetni(kod)));
    };
    const auto yaz = [&](const QByteArray& ad, const QByteArray& veri) {
        const QString yol = dizin + QLatin1Char('/') + QFile::decodeName(ad);
        const int fd = ::openat(dfd, ad.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            throw THata(QStringLiteral("Cannot write %1: %2").arg(yol, HataMetni(errno)));
        acik.push_back({fd, yol});
        const char* p = veri.constData();
        qint64 kalan = veri.size();
        while (kalan > 0) {
            const ssize_t n = ::write(fd, p, size_t(kalan));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw THata(QStringLiteral("Cannot write %1: %2").arg(yol, HataMetni(n < 0 ? errno : EIO)));
            p += n;
            kalan -= n;
        }
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); // starts the disk write; the sync below waits for it
        if (acik.size() >= kAcikDosyaSiniri)
            bekle();
    };
    try {
        for (const TDurumKume::TDosya& d : dosyalar) {
            if (!d.Denetle)
                yaz(Yerel(d.Kayit.Ad), d.Veri);
        }
        if (!silinen.isEmpty()) {
            QByteArray liste;
            for (const QString& ad : silinen)
                liste += Yerel(ad) + '\0';
            yaz(kSilinenAd, liste);
        }
        bekle();
    } catch (...) {
        for (const TAcik& a : acik)
            ::close(a.Fd);
        throw;
    }
}

} // namespace

TDurumKume::TDurumKume() = default;

TDurumKume::~TDurumKume()
{
    // The save under way ends on its own; its result is dropped, the files it wrote stay a whole set.
    FIsci.reset();
}

QString TDurumKume::YeniKume(const QString& hedef)
{
    return hedef + QStringLiteral(".new");
}

QString TDurumKume::HazirKume(const QString& hedef)
{
    return hedef + QStringLiteral(".ready");
}

void TDurumKume::Yaz(const QString& satir) const
{
    if (Gunluk) {
        Gunluk(satir);
        return;
    }
    TProYardimci::GunlukYazDene(satir);
}

std::vector<std::unique_ptr<TAkis>> TDurumKume::Yukle(const QString& dizin)
{
    Bekle();
    const QString hedef = QDir::cleanPath(QDir(dizin).absolutePath());
    std::vector<std::unique_ptr<TAkis>> akislar;
    FKayitli.clear();
    FKorunan.clear();
    FSilinecek.clear();
    FYeniden.clear();
    FKayitliDizin = hedef;
    FGecerli = true;
    QStringList gunluk;
    try {
        Kurtar(hedef, gunluk);
    } catch (const THata& e) {
        gunluk << QStringLiteral("MOS: ") + e.Mesaj();
    }
    for (const QString& satir : std::as_const(gunluk))
        Yaz(satir);
    if (!Var(hedef))
        return akislar;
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
    for (const QString& ad : adlar) {
        const QString yol = hedef + QLatin1Char('/') + ad;
        QByteArray veri;
        QString neden;
        if (!DurumDosyasiOku(yol, veri, neden)) {
            // Never deleted: it is renamed out of the set's names, or else no save touches it.
            const QString ayrik = BosAd(hedef, ad + QLatin1String(kAyrikUzanti));
            if (Tasi(yol, hedef + QLatin1Char('/') + ayrik)) {
                Yaz(QStringLiteral("MOS: State file %1 cannot be read (%2); kept as %3").arg(yol, neden, ayrik));
                if (OnDurum)
                    OnDurum(QStringLiteral("MOS: A kept rundown cannot be read; its file is kept as %1").arg(ayrik));
            } else {
                const QString tasimaHatasi = HataMetni(errno);
                FKorunan.append(ad);
                Yaz(QStringLiteral("MOS: State file %1 cannot be read (%2) nor renamed (%3); left where it is")
                        .arg(yol, neden, tasimaHatasi));
                if (OnDurum)
                    OnDurum(
                        QStringLiteral("MOS: A kept rundown cannot be read; its file %1 is left where it is").arg(ad));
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
        FKayitli[akis.get()] = {ad, DurumSayi(ad), ozet, boyut};
        akislar.push_back(std::move(akis));
    }
    return akislar;
}

bool TDurumKume::Hazirla(TIs& is, const QString& dizin, const std::vector<const TAkis*>& sira,
                         const std::set<const TAkis*>* degisenler)
{
    is.Hedef = QDir::cleanPath(QDir(dizin).absolutePath());
    is.Tam = !FGecerli || FKayitliDizin != is.Hedef;
    if (FKayitliDizin == is.Hedef)
        is.Korunan = FKorunan;
    const QSet<QString> korunan(is.Korunan.begin(), is.Korunan.end());
    // A rundown keeps its file while the numbers keep the list's order; from the first that cannot (a new one), the
    // rest take numbers above every one in use, so no file of another rundown is taken.
    qint64 son = -1;
    qint64 sonraki = 0;
    if (!is.Tam) {
        for (const auto& [akis, k] : FKayitli)
            sonraki = std::max(sonraki, k.Sayi + 1);
        is.Silinecek = FSilinecek;
    }
    bool yeniden = is.Tam;
    for (const TAkis* akis : sira) {
        const auto k = is.Tam ? FKayitli.end() : FKayitli.find(akis);
        const bool kayitli = k != FKayitli.end();
        const bool degisti = !degisenler || degisenler->count(akis) || FYeniden.count(akis) || !kayitli;
        if (!yeniden && kayitli && k->second.Sayi > son && !korunan.contains(k->second.Ad)) {
            son = k->second.Sayi;
            if (!degisti)
                continue;
            TDosya d{akis, k->second, akis->DosyaVeri(), false};
            d.Kayit.Ozet = Ozet(d.Veri);
            d.Kayit.Boyut = d.Veri.size();
            d.Denetle = d.Kayit.Ozet == k->second.Ozet && d.Kayit.Boyut == k->second.Boyut;
            if (d.Denetle && degisenler)
                continue; // the same bytes: its file stays
            is.Dosyalar.push_back(std::move(d));
            continue;
        }
        yeniden = true;
        if (kayitli)
            is.Silinecek.append(k->second.Ad);
        while (korunan.contains(DurumAd(sonraki)))
            ++sonraki;
        TDosya d{akis, {DurumAd(sonraki), sonraki, {}, 0}, akis->DosyaVeri(), false};
        ++sonraki;
        d.Kayit.Ozet = Ozet(d.Veri);
        d.Kayit.Boyut = d.Veri.size();
        is.Dosyalar.push_back(std::move(d));
    }
    const bool yazilacak =
        std::any_of(is.Dosyalar.begin(), is.Dosyalar.end(), [](const TDosya& d) { return !d.Denetle; });
    return is.Tam || !degisenler || yazilacak || !is.Silinecek.isEmpty();
}

TDurumKume::TSonuc TDurumKume::Uygula(TIs& is)
{
    TSonuc s;
    const QString& hedef = is.Hedef;
    const QString yeni = YeniKume(hedef);
    const QString hazir = HazirKume(hedef);
    const QString ust = QFileInfo(hedef).absolutePath();
    bool yapiliyor = false; // the new set's folder is this save's
    try {
        if (!QDir().mkpath(ust))
            throw THata(QStringLiteral("cannot create the folder %1").arg(ust));
        Kurtar(hedef, s.Gunluk);
        if (!Var(hedef)) {
            if (::mkdir(Yerel(hedef).constData(), 0700) != 0)
                throw THata(QStringLiteral("cannot create %1: %2").arg(hedef, HataMetni(errno)));
            DizinEsitle(ust);
        }
        QSet<QString> yazilan;
        for (TDosya& d : is.Dosyalar) {
            struct stat bilgi {};
            const bool var = ::lstat(Yerel(hedef + QLatin1Char('/') + d.Kayit.Ad).constData(), &bilgi) == 0;
            if (d.Denetle && !(var && S_ISREG(bilgi.st_mode) && bilgi.st_size == d.Kayit.Boyut))
                d.Denetle = false; // not the file saved: written again
            if (d.Denetle)
                continue;
            yazilan.insert(d.Kayit.Ad);
            if (var && S_ISDIR(bilgi.st_mode))
                s.Engelli.append(d.Kayit.Ad);
        }
        if (!s.Engelli.isEmpty())
            throw THata(QStringLiteral("%1 is in the way").arg(hedef + QLatin1Char('/') + s.Engelli.first()));
        QStringList silinecek;
        QSet<QString> silinen;
        const auto sil = [&](const QString& ad) {
            if (!yazilan.contains(ad) && !silinen.contains(ad)) {
                silinen.insert(ad);
                silinecek.append(ad);
            }
        };
        for (const QString& ad : std::as_const(is.Silinecek))
            sil(ad);
        if (is.Tam) {
            const QSet<QString> korunan(is.Korunan.begin(), is.Korunan.end());
            for (const QString& ad : Girdiler(hedef)) {
                if (DurumAdi(ad) && !korunan.contains(ad))
                    sil(ad);
            }
        }
        if (yazilan.isEmpty() && silinecek.isEmpty())
            return s;
        if (::mkdir(Yerel(yeni).constData(), 0700) != 0)
            throw THata(QStringLiteral("cannot create %1: %2").arg(yeni, HataMetni(errno)));
        yapiliyor = true;
        const int dfd = DizinAc(yeni);
        if (dfd < 0)
            throw THata(QStringLiteral("cannot open %1: %2").arg(yeni, HataMetni(errno)));
        try {
            DosyalariYaz(dfd, yeni, is.Dosyalar, silinecek);
            Esitle(dfd, yeni);
        } catch (...) {
            ::close(dfd);
            throw;
        }
        ::close(dfd);
        if (!Tasi(yeni, hazir))
            throw THata(QStringLiteral("cannot rename %1: %2").arg(yeni, HataMetni(errno)));
        yapiliyor = false;
        s.Islendi = true;
        DizinEsitle(ust);
        Ilerle(hedef, hazir, s.Gunluk);
        DizinEsitle(ust);
    } catch (const THata& e) {
        if (yapiliyor)
            AgacSil(yeni);
        s.Hata = s.Islendi ? QStringLiteral("The rundowns are saved but not all of their files are in place yet (%1).")
                                 .arg(e.Mesaj())
                           : QStringLiteral("The rundowns could not be saved; the ones saved before are kept (%1).")
                                 .arg(e.Mesaj());
    }
    return s;
}

void TDurumKume::SonucAl(const TIs& is, const TSonuc& sonuc)
{
    for (const QString& satir : sonuc.Gunluk)
        Yaz(satir);
    if (sonuc.Islendi || sonuc.Hata.isEmpty()) {
        if (is.Tam)
            FKayitli.clear();
        for (const QString& ad : is.Silinecek)
            FSilinecek.removeOne(ad);
        for (const TDosya& d : is.Dosyalar) {
            if (!FUnutulan.count(d.Akis))
                FKayitli[d.Akis] = d.Kayit;
            else if (!d.Denetle)
                FSilinecek.append(d.Kayit.Ad); // gone while it was being written
        }
        for (const TDosya& d : is.Dosyalar)
            FYeniden.erase(d.Akis);
        FKayitliDizin = is.Hedef;
        FKorunan = is.Korunan;
        // Moved in only in part: the next save starts from what the folder holds.
        FGecerli = sonuc.Hata.isEmpty();
    } else {
        for (const TDosya& d : is.Dosyalar)
            FYeniden.insert(d.Akis);
    }
    for (const QString& ad : sonuc.Engelli) {
        if (!FKorunan.contains(ad))
            FKorunan.append(ad);
    }
}

void TDurumKume::Kaydet(const QString& dizin, const std::vector<const TAkis*>& sira,
                        const std::set<const TAkis*>& degisenler)
{
    if (FSuruyor)
        return;
    auto is = std::make_unique<TIs>();
    if (!Hazirla(*is, dizin, sira, &degisenler)) {
        if (OnKaydedildi)
            OnKaydedildi(QString());
        return;
    }
    if (!FIsci)
        FIsci = std::make_unique<TIsci>("akis-kayit");
    FIs = std::move(is);
    FUnutulan.clear();
    FSuruyor = true;
    TIs* isim = FIs.get();
    TIsci* isci = FIsci.get();
    const bool basladi = FIsci->Baslat([this, isim, isci] {
        TSonuc sonuc;
        try {
            sonuc = Uygula(*isim);
        } catch (const std::exception& e) {
            // Whatever happens, the main thread hears the save has ended.
            sonuc.Hata = QStringLiteral("The rundowns could not be saved; the ones saved before are kept (%1).")
                             .arg(QString::fromLocal8Bit(e.what()));
        }
        isci->Devri().Birak(isci->Sahip(), [this, sonuc = std::move(sonuc)] {
            if (!FIs)
                return;
            FSonuc = sonuc;
            FSuruyor = false;
            SonucAl(*FIs, FSonuc);
            FIs.reset();
            if (OnKaydedildi)
                OnKaydedildi(FSonuc.Hata);
        });
    });
    if (!basladi) {
        FSuruyor = false;
        TSonuc sonuc = Uygula(*FIs); // no thread to be had: the save is not lost for it
        SonucAl(*FIs, sonuc);
        FIs.reset();
        if (OnKaydedildi)
            OnKaydedildi(sonuc.Hata);
    }
}

void TDurumKume::Bekle()
{
    if (!FSuruyor || !FIsci)
        return;
    FIsci->Devri().BekleyerekBosalt([this] { return !FSuruyor; });
}

void TDurumKume::KaydetBekle(const QString& dizin, const std::vector<const TAkis*>& sira)
{
    Bekle();
    TIs is;
    FUnutulan.clear();
    if (!Hazirla(is, dizin, sira, nullptr))
        return;
    const TSonuc sonuc = Uygula(is);
    SonucAl(is, sonuc);
    if (!sonuc.Hata.isEmpty())
        throw THata(sonuc.Hata);
}

void TDurumKume::Unut(const TAkis* akis)
{
    FYeniden.erase(akis);
    if (FSuruyor)
        FUnutulan.insert(akis);
    const auto k = FKayitli.find(akis);
    if (k == FKayitli.end())
        return;
    FSilinecek.append(k->second.Ad);
    FKayitli.erase(k);
}

void TDurumKume::Sifirla()
{
    Bekle();
    FKayitli.clear();
    FGecerli = false;
    FKayitliDizin.clear();
    FKorunan.clear();
    FSilinecek.clear();
    FYeniden.clear();
}
