/*
 * Loads and saves the process-wide settings record as INI files under a per-user data folder. Init
 * sets the program, data and log folders and pushes the log settings. After that, the engine only
 * names its own file, while the studio creates the data folder, names its three files and seeds
 * start values. AyarlariGetir reads the global file first, then either the studio file's two
 * engine flags and the engine file, or the studio and user files; AyarlariKaydet writes the same
 * split. Init must run first, because every save checks the data folder and throws when it is
 * unset.
 */
#include "Ayar.h"

#include <shared/core/Gunluk.h>
#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/lang/Dil.h>
#include <shared/log/ProYardimci.h>
#include <shared/settings/AyarTablo.h>
#include <shared/settings/IniDosya.h>
#include <shared/sys/WinYardimci.h>
#include <shared/text/GenelYardimci.h>
#include <platform/secret/ISirKoruma.h>
#include <platform/secret/SirKorumaMakine.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

// Only this instance drives the log: GunlukAyarla and AyarlariGetir compare this with its address,
// so other TAyar records read and write files without touching the log sink.
TAyar Ayar;
TAyarDurum AyarDurum;
TEngineDurum EngineDurum;

namespace {

const QLatin1String kDosyaGlobal("LM Global Settings.ini");
const QLatin1String kDosyaStudio("LM Studio Settings.ini");
const QLatin1String kDosyaKullanici("LM User Settings.ini");
const QLatin1String kVeriDizinAdi("Lumascrip Studio/");
// Caps the HideCharsText keys written on save; the read loop takes whatever count the table left
// in Mos_ParGizleMetinAdet.
constexpr qint32 kParGizleSiniri = 100;
// Caps the ListCount read from the studio file, so 250 loads 100 items and a negative count loads
// none.
constexpr qint32 kMosListeSiniri = 100;

// Appends one slash unless one is there already: "/home/u" gives "/home/u/", and "/home/u/" is
// returned as is.
QString BoluEkle(const QString& dizin)
{
    return dizin.endsWith(QLatin1Char('/')) ? dizin : dizin + QLatin1Char('/');
}

const TAyarAnahtar* StudioAnahtar(const char* bolum, const char* anahtar)
{
    const auto tablo = AyarTabloStudio();
    const auto it = std::find_if(tablo.begin(), tablo.end(), [&](const TAyarAnahtar& a) {
        return qstrcmp(a.Bolum, bolum) == 0 && qstrcmp(a.Anahtar, anahtar) == 0;
    });
    return it != tablo.end() ? &*it : nullptr;
}

// Returns the caller's protector when one is set; otherwise one machine-key protector, built on
// first use and shared by every record.
ISirKoruma& Koruma(ISirKoruma* secilen)
{
    static TSirKorumaMakine makine;
    return secilen ? *secilen : makine;
}

QString Sira(qint32 i)
{
    return QString::number(i);
}

} // namespace

// Values 1..65535 pass through; anything else, such as 0 or 70000, is logged with its key and
// replaced by the default as given.
quint16 PortGecerli(qint32 deger, qint32 varsayilan, const QString& anahtar)
{
    if (deger >= 1 && deger <= 65535)
        return quint16(deger);
    KorumaHataYaz(QStringLiteral("Settings: port %1 of %2 is outside 1..65535; using %3.")
                      .arg(deger)
                      .arg(anahtar)
                      .arg(varsayilan));
    return quint16(varsayilan);
}

void TAyar::GunlukAyarla() const
{
    if (this == &Ayar)
        TGunluk::Ayarla(DizinLog, LogAktif);
}

// Falls back to the home folder when the platform reports no writable data location; the result
// ends with a slash either way.
QString TAyar::DizinCalismaKokGetir() const
{
    const QString kok = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return BoluEkle(kok.isEmpty() ? QDir::homePath() : kok);
}

void TAyar::DizinCalismaOlustur() const
{
    // An empty data folder means Init has not run; without this check the file names would be
    // relative to the current folder.
    if (DizinCalisma.isEmpty())
        throw THata(QStringLiteral("The settings have no data folder: Init has not run."));
    // The folder holds the protected FTP password and the scripts: the user's alone.
    const QByteArray yol = QFile::encodeName(QDir::cleanPath(DizinCalisma));
    struct stat bilgi {};
    // A failed stat is taken as absent: the parents are made with default rights and the last
    // folder with 0700, and EEXIST is tolerated in case the folder appeared in between.
    if (::stat(yol.constData(), &bilgi) != 0) {
        const QString ust = QFileInfo(QDir::cleanPath(DizinCalisma)).absolutePath();
        if (!QDir().mkpath(ust) || (::mkdir(yol.constData(), 0700) != 0 && errno != EEXIST))
            throw THata(QStringLiteral("Cannot create the data folder %1.").arg(DizinCalisma));
        return;
    }
    if (!S_ISDIR(bilgi.st_mode))
        throw THata(QStringLiteral("Cannot create the data folder %1: a file stands in its place.").arg(DizinCalisma));
    // Only group and other bits are stripped, and only on a folder this user owns, e.g. 0755
    // becomes 0700; a folder owned by someone else is left alone, and a failed chmod is logged,
    // not thrown.
    if ((bilgi.st_mode & 077) != 0 && bilgi.st_uid == ::geteuid()) {
        if (::chmod(yol.constData(), bilgi.st_mode & 0700) != 0)
            KorumaHataYaz(QStringLiteral("Settings: the data folder %1 is open to other users and cannot be "
                                         "made private: %2")
                              .arg(DizinCalisma, QString::fromLocal8Bit(std::strerror(errno))));
    }
}

void TAyar::Init()
{
    DizinProgram = BoluEkle(QCoreApplication::applicationDirPath());
    DizinCalisma = DizinCalismaKokGetir() + kVeriDizinAdi;
    QString gecici = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (gecici.isEmpty())
        gecici = QDir::tempPath();
    // The log folder sits in the cache location, or in the temp folder when there is none, under
    // the same program subfolder as the data.
    DizinLog = BoluEkle(gecici) + kVeriDizinAdi + QStringLiteral("Logs/");
    // The folders reach the log now, before any file has said whether logging is on.
    GunlukAyarla();
    // The engine sets only its file name and start values and returns; it neither creates the data
    // folder here nor names the studio's files.
    if (EngineMi()) {
        InitEngine(DizinCalisma);
        return;
    }
    DizinCalismaOlustur();

    AyarDosyaGlobal = DizinCalisma + kDosyaGlobal;
    AyarDosyaStudio = DizinCalisma + kDosyaStudio;
    AyarDosyaKullanici = DizinCalisma + kDosyaKullanici;
    SonBelgeYazi = DizinCalisma + QStringLiteral("Editor/LastText.dat");
    SonBelgeStil = DizinCalisma + QStringLiteral("Editor/LastStyle.dat");

    // Start values until the files are read; after a read the tables' defaults govern.
    Editor_DefaultFontSize = 170;
    Editor_DefaultMarjin = 80;
    Engine_LokalPort = 6710;
    Mos_MosID = QStringLiteral("Lumascrip");
    Mos_PortLower = 10540;
    Mos_PortUpper = 10541;
    INews.Port = 21;
    Onizle_NDI = true;
    Onizle_Fps = 50;
    Onizle_Olcek = 100;
}

void TAyar::AyarlariGetir()
{
    // The global file comes first: it sets AyarDosyaGlobal and fills AktifDil before the
    // program-specific files are read.
    AyarlariGetir_Global();
    if (EngineMi()) {
        // The engine takes only its two link flags from the studio's file; its own file follows.
        AyarlariGetir_EngineStudio();
        AyarlariGetir_Engine(*this);
    } else {
        AyarlariGetir_Studio();
        AyarlariGetir_Kullanici();
    }
    // Now the log knows whether it is on: what was said before the read reaches it, or is dropped.
    if (this == &Ayar)
        TProYardimci::LogDurumuBilindi();
}

void TAyar::AyarlariKaydet()
{
    // Checked once up front so a missing folder fails before any file is written; each per-file
    // save checks again.
    DizinCalismaOlustur();
    // The engine writes only its own file, never the global, studio or user file.
    if (EngineMi()) {
        AyarlariKaydet_Engine(*this);
        return;
    }
    // One file that cannot be written does not keep the others from being saved.
    QStringList hatalar;
    // Global, studio, then user, each called through a member pointer; only THata is collected,
    // and any other exception leaves the loop at once.
    for (void (TAyar::*kaydet)() :
         {&TAyar::AyarlariKaydet_Global, &TAyar::AyarlariKaydet_Studio, &TAyar::AyarlariKaydet_Kullanici}) {
        try {
            (this->*kaydet)();
        } catch (const THata& h) {
            hatalar << h.Mesaj();
        }
    }
    // The collected messages come out one per line, in file order.
    if (!hatalar.isEmpty())
        throw THata(hatalar.join(QLatin1Char('\n')));
}

void TAyar::AyarlariGetir_Global()
{
    // Rebuilt from the data folder on every read, because the engine's Init returns before it
    // names this file.
    AyarDosyaGlobal = DizinCalisma + kDosyaGlobal;
    SistemDil = SistemDilKodGetir();
    const TIniDosya ini = TIniDosya::OkumakIcinAc(AyarDosyaGlobal);
    AyarTabloOku(*this, ini, AyarTabloGlobal());
    AyarSurum = ini.OkuMetin(QStringLiteral("Global"), QStringLiteral("Version"));
    // An empty language after the read falls back to TDil's default.
    if (AktifDil.isEmpty())
        AktifDil = TDil::DilVarsayilanGetir();
}

void TAyar::AyarlariKaydet_Global()
{
    AyarDosyaGlobal = DizinCalisma + kDosyaGlobal;
    DizinCalismaOlustur();
    TIniDosya ini = TIniDosya::YazmakIcinAc(AyarDosyaGlobal);
    AyarTabloYaz(*this, ini, AyarTabloGlobal());
    ini.YazMetin(QStringLiteral("Global"), QStringLiteral("Version"), QString::fromUtf16(kAyarSurum));
    ini.Kaydet(AyarDosyaGlobal);
}

void TAyar::AyarlariGetir_Studio()
{
    const TIniDosya ini = TIniDosya::OkumakIcinAc(AyarDosyaStudio);
    AyarTabloOku(*this, ini, AyarTabloStudio());
    const QString mos = QStringLiteral("Mos");

    // RTL editing stays on only while the option that offers it is enabled.
    if (!Editor_RtlOpsiyon)
        Editor_RtlAktif = false;

    Mos_ParGizleMetinDizi.clear();
    // The count comes from the table read just above. Each value is trimmed, then two MetinParcaAl
    // calls with the tab separator on the same string give the opening and the closing mark.
    for (qint32 i = 1; i <= Mos_ParGizleMetinAdet; ++i) {
        QString deger = Kirp(ini.OkuMetin(mos, QStringLiteral("HideCharsText") + Sira(i)));
        TParGizleCift cift;
        cift[0] = MetinParcaAl(deger, QStringLiteral("\t"), true);
        cift[1] = MetinParcaAl(deger, QStringLiteral("\t"), true);
        Mos_ParGizleMetinDizi.append(cift);
    }
    // With no pairs, paragraph hiding is switched off whatever the file said.
    if (Mos_ParGizleMetinAdet < 1)
        Mos_ParGizle = false;

    const qint32 listeAdet = std::clamp(ini.OkuTamsayi(mos, QStringLiteral("ListCount"), 0), 0, kMosListeSiniri);
    Mos_Liste.clear();
    for (qint32 i = 1; i <= listeAdet; ++i) {
        const QString bolum = QStringLiteral("Mos_") + Sira(i);
        Mos_Liste.append({ini.OkuMetin(bolum, QStringLiteral("NCS")), ini.OkuMetin(bolum, QStringLiteral("Address"))});
    }

    // When the machine key is missing, the stored form is copied to INews_ParolaSakli so the next
    // save writes it back unchanged; any other outcome leaves that copy empty.
    const QString saklanan = ini.OkuMetin(QStringLiteral("INews"), QStringLiteral("Pass"));
    ISirKoruma::TCozum durum{};
    INews.Parola = Koruma(SirKoruma).Coz(saklanan, durum);
    INews_ParolaSakli.clear();
    if (durum == ISirKoruma::TCozum::AnahtarYok) {
        INews_ParolaSakli = saklanan;
        KorumaHataYaz(QStringLiteral("Settings: the stored FTP password cannot be read: %1. It is kept as stored.")
                          .arg(Koruma(SirKoruma).AnahtarYokNeden()));
    }
}

void TAyar::AyarlariKaydet_Studio()
{
    DizinCalismaOlustur();
    // Protected first: a password that cannot be protected leaves the file as it was.
    const bool sakliKalir = INews.Parola.isEmpty() && !INews_ParolaSakli.isEmpty();
    const QString parola = sakliKalir ? INews_ParolaSakli : Koruma(SirKoruma).Koru(INews.Parola);
    if (sakliKalir)
        KorumaHataYaz(QStringLiteral("Settings: the FTP password is saved as it was stored, unread: %1.")
                          .arg(Koruma(SirKoruma).AnahtarYokNeden()));
    TIniDosya ini = TIniDosya::YazmakIcinAc(AyarDosyaStudio);
    AyarTabloYaz(*this, ini, AyarTabloStudio());
    const QString mos = QStringLiteral("Mos");

    // At most kParGizleSiniri keys are written; a count larger than the list writes the missing
    // pairs as a lone tab, e.g. count 3 with two pairs gives HideCharsText3 = tab.
    for (qint32 i = 1; i <= std::min(Mos_ParGizleMetinAdet, kParGizleSiniri); ++i) {
        const TParGizleCift cift = i <= Mos_ParGizleMetinDizi.size() ? Mos_ParGizleMetinDizi[i - 1] : TParGizleCift{};
        ini.YazMetin(mos, QStringLiteral("HideCharsText") + Sira(i), cift[0] + QLatin1Char('\t') + cift[1]);
    }

    // ListCount is written from the list itself, so the next read finds exactly these Mos_1..
    // sections.
    ini.YazTamsayi(mos, QStringLiteral("ListCount"), qint32(Mos_Liste.size()));
    for (qint32 i = 1; i <= Mos_Liste.size(); ++i) {
        const QString bolum = QStringLiteral("Mos_") + Sira(i);
        ini.YazMetin(bolum, QStringLiteral("NCS"), Mos_Liste[i - 1].NCS);
        ini.YazMetin(bolum, QStringLiteral("Address"), Mos_Liste[i - 1].Adres);
    }

    ini.YazMetin(QStringLiteral("INews"), QStringLiteral("Pass"), parola);
    ini.Kaydet(AyarDosyaStudio);
    // Once a new password is saved, the old unreadable form has no further use.
    if (!sakliKalir)
        INews_ParolaSakli.clear();
}

void TAyar::AyarlariGetir_Kullanici()
{
    const TIniDosya ini = TIniDosya::OkumakIcinAc(AyarDosyaKullanici);
    const QString main = QStringLiteral("Main");
    // A missing file or an older version reads as first use.
    IlkKullanim = ini.OkuMetin(main, QStringLiteral("Version")) != QString::fromUtf16(kAyarSurum);
    // The page is read before the table but applied only after it.
    const qint32 sayfa = ini.OkuTamsayi(main, QStringLiteral("RundownListPage"), 0);
    AyarTabloOku(*this, ini, AyarTabloKullanici());

    // The page is applied only when the window has set both callbacks and has tabs; the saved page
    // is clamped, e.g. 7 with three tabs selects index 2.
    if (AkisSayfaSayisi && AkisSayfaSec) {
        const int adet = AkisSayfaSayisi();
        if (adet > 0)
            AkisSayfaSec(std::clamp(sayfa, 0, adet - 1));
    }
}

void TAyar::AyarlariKaydet_Kullanici()
{
    DizinCalismaOlustur();
    TIniDosya ini = TIniDosya::YazmakIcinAc(AyarDosyaKullanici);
    const QString main = QStringLiteral("Main");
    ini.YazMetin(main, QStringLiteral("Version"), QString::fromUtf16(kAyarSurum));
    // No window, or no active tab (-1), saves page 0.
    ini.YazTamsayi(main, QStringLiteral("RundownListPage"), AkisSayfaAktif ? std::max(AkisSayfaAktif(), 0) : 0);
    AyarTabloYaz(*this, ini, AyarTabloKullanici());
    ini.Kaydet(AyarDosyaKullanici);
}

void TAyar::AyarlariGetir_EngineStudio()
{
    AyarDosyaStudio = DizinCalisma + kDosyaStudio;
    const TIniDosya ini = TIniDosya::OkumakIcinAc(AyarDosyaStudio);
    // Keys and defaults come from the studio's table, so both programs read them alike.
    const auto oku = [&ini](const char* anahtar) {
        const TAyarAnahtar* a = StudioAnahtar("Engine", anahtar);
        LM_ASSERT(a, return false);
        return ini.OkuMantiksal(QString::fromLatin1(a->Bolum), QString::fromLatin1(a->Anahtar), a->Varsayilan != 0);
    };
    Editor_Engine_UzakKumanda = oku("RemoteController");
    Editor_Engine_Lokal = oku("Local");
}

void TAyar::Free()
{
    // Drops the loaded language strings; every other field keeps its value.
    AktifDilVeri.reset();
}
