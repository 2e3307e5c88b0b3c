/*
 * Defines the engine's table of INI keys and the values derived from them. Each kEngine row ties a
 * section and key to a field with its default and, where given, a range rule and an after-read
 * hook; AyarTabloOku and AyarTabloYaz walk this table. Two hooks turn text into numbers. The
 * DisplayRes hook fills the frame size; the NDI hook, on the Mirror row after the other NDI keys,
 * fills the NDI size, stream name and frame rate. Ports are kept as written and checked by the
 * Gecerli methods, and the peer list is cleaned by NetAdresListeDuzenle.
 */
#include "AyarEngine.h"

#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/log/GunlukMetin.h>
#include <shared/settings/Ayar.h>
#include <shared/settings/AyarTablo.h>
#include <shared/settings/IniDosya.h>
#include <shared/text/GenelYardimci.h>

#include <QDir>
#include <QHostAddress>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

const QLatin1String kDosyaEngine("LM Engine Settings.ini");
const QLatin1String kYayinAdiVarsayilan("Lumascrip Studio");
constexpr qint32 kNetPortVarsayilan = 6710;
constexpr qint32 kFabPortVarsayilan = 8080;
constexpr qint32 kCerceveMin = 400;
constexpr qint32 kCerceveMax = 4000;
constexpr qint32 kNdiBoyutMin = 10;
constexpr qint32 kNdiBoyutMax = 2000;
constexpr qint32 kNdiFpsMax = 1000; // keeps n x 1000 inside 32 bits

// Short names for the rule column of the rows below.
constexpr TAyarKural Aralik = TAyarKural::Aralik;
constexpr TAyarKural Yok = TAyarKural::Yok;

// PromptLoop and PromptInfoPanel follow the Network keys; each key still lands in its own section.
const TAyarAnahtar kEngine[] = {
    {"Prompt", "HighPerformance", LM_ALAN(PromptPerformansYuksek), 1},
    {"Prompt", "SpeedFactor", LM_ALAN(PromptHizCarpan)},
    {"Prompt", "SpeedBoost", LM_ALAN(PromptHizMakArtir), 0},
    {"Prompt", "HideMouse", LM_ALAN(PromptFareGizle), 0},
    {"Prompt", "BlankScreen", LM_ALAN(PromptBosEkran), 0, "Black"},
    {"Prompt", "Logging", LM_ALAN(LogAktif), 0},
    {"Prompt", "PromptDisplay", LM_ALAN(PromptEkranSira), 0, "", Aralik, 0, 32},
    {"Prompt", "ControlRevertKeys", LM_ALAN(KontrolTersTuslar), 0},
    {"Prompt", "ControlRevertMouse", LM_ALAN(KontrolTersFare), 0},
    {"Prompt", "ControlRevertJOG", LM_ALAN(KontrolTersJOG), 0},
    {"Prompt", "ControlRevertRF", LM_ALAN(KontrolTersRF), 0},
    {"Prompt", "DisplayRes", LM_ALAN(YayinCozunurluk), 0, "", Yok, 0, 0, &TAyarEngine::YayinCozunurlukUygula},
    {"Prompt", "OutputBoard", LM_ALAN(CikisKart)},
    {"Prompt", "OutputMode", LM_ALAN(CikisMod)},
    {"Prompt", "OutputFlip", LM_ALAN(YayinCihazFlip), 0},
    {"Prompt", "OutputMirror", LM_ALAN(YayinCihazMirror), 0},
    {"Prompt", "DisplayFlip", LM_ALAN(YayinEkranFlip), 0},
    {"Prompt", "DisplayMirror", LM_ALAN(YayinEkranMirror), 0},
    {"Prompt", "HideDisplayWhenOutput", LM_ALAN(YayinCikistaEkranGizle), 0},
    {"Prompt", "PointerVisible", LM_ALAN(IsaretciGoster), 0},
    {"Prompt", "PointerOnRight", LM_ALAN(IsaretciSagda), 0},
    {"Prompt", "PointerType", LM_ALAN(IsaretciTurSira), 0, "", Aralik, 0, 1},
    {"Prompt", "PointerArrowPos", LM_ALAN(IsaretciOkKonum), 0, "", Aralik, 0, 100},
    {"Prompt", "PointerArrowColor", LM_ALAN(IsaretciOkRenk), 0xFF778899},
    {"Prompt", "PointerBarPos", LM_ALAN(IsaretciBarKonum), 0, "", Aralik, 0, 100},
    {"Prompt", "PointerBarLength", LM_ALAN(IsaretciBarBoyut), 0, "", Aralik, 0, 100},
    {"Prompt", "PointerBarAlpha", LM_ALAN(IsaretciBarAlfa), 0, "", Aralik, 0, 100},
    {"Network", "NetPort", LM_ALAN(NetPort), kNetPortVarsayilan}, // as written; checked where used
    {"Network", "NetActive", LM_ALAN(NetAktif), 0},               // remote peers refused until turned on
    {"Network", "NetIPCheck", LM_ALAN(NetAdresKisitla), 0},
    {"Network", "NetIPList", LM_ALAN(NetAdresListe)},
    {"Prompt", "PromptLoop", LM_ALAN(PromptDongu), 0},
    {"Prompt", "PromptInfoPanel", LM_ALAN(PromptInfoPanel), 0},
    {"NDI", "Active", LM_ALAN(NdiAktif), 1},
    {"NDI", "StreamName", LM_ALAN(NdiYayinAdi), 0, "Lumascrip Studio"},
    {"NDI", "Preset", LM_ALAN(NdiPreset), 0},
    {"NDI", "Resolution", LM_ALAN(NdiCozunurluk), 0, "1920x1080  (16:9)"},
    {"NDI", "FrameRate", LM_ALAN(NdiFps), 0, "60"},
    {"NDI", "Interleave", LM_ALAN(NdiInterlace), 0},
    {"NDI", "Flip", LM_ALAN(NdiFlip), 0},
    {"NDI", "Mirror", LM_ALAN(NdiMirror), 0, "", Yok, 0, 0, &TAyarEngine::NdiCozunurlukUygula},
    {"CC", "Active", LM_ALAN(CC.Aktif), 0},
    {"CC", "Lines", LM_ALAN(CC.Genel_SatirAdet), 2},
    {"CC", "TimeoutToBlack", LM_ALAN(CC.Genel_SureSiyah), 5},
    {"CC", "Fab_Active", LM_ALAN(CC.FabAktif), 0},
    {"CC", "File_Active", LM_ALAN(CC.DosyaAktif), 0},
    {"CC", "Fab_IP", LM_ALAN(CC.Fab_IP)},
    {"CC", "Fab_Port", LM_ALAN(CC.Fab_Port), kFabPortVarsayilan}, // as written; checked where used
    {"CC", "Fab_RestURL", LM_ALAN(CC.Fab_RestUrl)},
    {"CC", "Fab_RestResource", LM_ALAN(CC.Fab_RestSayfa)},
    {"CC", "File_Location", LM_ALAN(CC.Dosya_Konum)},
};

// The part before the first blank, split at its first lower-case "x"; unreadable numbers count as 0.
void BoyutOku(const QString& metin, qint32& genislik, qint32& yukseklik)
{
    // Everything from the first blank on is dropped, so "1920x1080  (16:9)" becomes "1920x1080"
    // and gives 1920 and 1080; "1280" alone gives 1280 and 0.
    QString m = metin;
    const qsizetype bosluk = m.indexOf(QLatin1Char(' '));
    if (bosluk >= 0)
        m.truncate(bosluk);
    m = Kirp(m);
    const qsizetype x = m.indexOf(QLatin1Char('x'));
    genislik = TamSayiOku(Kirp(x >= 0 ? m.left(x) : m), 0);
    yukseklik = x >= 0 ? TamSayiOku(Kirp(m.mid(x + 1)), 0) : 0;
}

// Dotted IPv4 as the allowed-peer check compares it; false for anything else.
bool Ipv4Coz(const QString& metin, quint32& adres)
{
    if (!IPv4AdresMi(metin))
        return false;
    TMetinDizi parcalar;
    MetinBol(Kirp(metin), QStringLiteral("."), parcalar);
    adres = 0;
    for (const QString& p : parcalar)
        adres = (adres << 8) | quint32(TamSayiOku(Kirp(p), 0));
    return true;
}

// A record set up by the studio's Init and then run as the engine still finds its file.
void EngineDosyaAdi(TAyar& ayar)
{
    // A file name already set is kept, so only a record whose Init took the studio path gets it
    // here.
    if (ayar.DizinCalisma.isEmpty())
        throw THata(QStringLiteral("The settings have no data folder: Init has not run."));
    if (ayar.AyarDosyaEngine.isEmpty())
        ayar.AyarDosyaEngine = ayar.DizinCalisma + kDosyaEngine;
}

} // namespace

std::span<const TAyarAnahtar> AyarTabloEngine()
{
    // A span over the whole static table, so the rows outlive any caller.
    return kEngine;
}

quint16 TAyarEngine::TCCAyar::FabPortGecerli() const
{
    return PortGecerli(Fab_Port, kFabPortVarsayilan, QStringLiteral("CC/Fab_Port"));
}

// Start values before the file is read; the 1920x1080 frame also stands whenever DisplayRes cannot
// be used.
void TAyarEngine::InitEngine(const QString& dizinCalisma)
{
    AyarDosyaEngine = dizinCalisma + kDosyaEngine;
    PromptHizCarpan = 1.0;
    PromptBosEkran = QStringLiteral("Black");
    YayinCerceveGenislik = 1920;
    YayinCerceveYukseklik = 1080;
}

void TAyarEngine::YayinCozunurlukUygula()
{
    qint32 genislik = 0;
    qint32 yukseklik = 0;
    BoyutOku(YayinCozunurluk, genislik, yukseklik);
    // Both sides must be 400..4000: "1280x720" is taken, while "300x200" or "1280" (height 0) is
    // logged and the previous frame kept.
    const auto aralikta = [](qint32 d) { return d >= kCerceveMin && d <= kCerceveMax; };
    if (aralikta(genislik) && aralikta(yukseklik)) {
        YayinCerceveGenislik = genislik;
        YayinCerceveYukseklik = yukseklik;
    } else if (!Kirp(YayinCozunurluk).isEmpty()) {
        KorumaHataYaz(QStringLiteral("Settings: Prompt/DisplayRes = \"%1\" cannot be used; %2x%3 applies.")
                          .arg(YayinCozunurluk)
                          .arg(YayinCerceveGenislik)
                          .arg(YayinCerceveYukseklik));
    }
}

void TAyarEngine::NdiCozunurlukUygula()
{
    qint32 genislik = 0;
    qint32 yukseklik = 0;
    BoyutOku(NdiCozunurluk, genislik, yukseklik);
    // Sizes are clamped, not rejected: "4096x2160" gives 2000x2000 and an empty text 10x10.
    Ndi_EkranGen = std::clamp(genislik, kNdiBoyutMin, kNdiBoyutMax);
    Ndi_EkranYuk = std::clamp(yukseklik, kNdiBoyutMin, kNdiBoyutMax);

    // A blank stream name is replaced, so the sender gets a name even when the file left it empty.
    if (Kirp(NdiYayinAdi).isEmpty())
        NdiYayinAdi = kYayinAdiVarsayilan;

    // A rate of 0 frames per second would stall the sender, so anything unusable takes 60000/1000.
    Ndi_OranN = 60000;
    Ndi_OranD = 1000;
    const QString fps = Kirp(NdiFps);
    // Only an empty text is rewritten to "60"; an unusable one stays as written while the rate
    // falls back to 60000/1000.
    if (fps.isEmpty()) {
        NdiFps = QStringLiteral("60");
    } else if (fps == QLatin1String("50")) {
        Ndi_OranN = 60000;
        Ndi_OranD = 1200;
    } else if (fps == QLatin1String("25")) {
        Ndi_OranN = 30000;
        Ndi_OranD = 1200;
    } else if (fps.contains(QLatin1Char('.'))) {
        bool sayi = false;
        const double deger = QLocale::c().toDouble(fps, &sayi);
        if (sayi && std::isfinite(deger) && deger > 0.0) {
            // The NTSC-style rates: "59.94" is 60000/1001, "29.97" 30000/1001, "23.98" 24000/1001.
            Ndi_OranN = TamSayiOku(fps.left(2), 0) * 1000 + 1000;
            Ndi_OranD = 1001;
        }
    } else {
        qint32 n = 0;
        // Whole numbers 1..1000 give n*1000/1000, e.g. "30" gives 30000/1000; "0" or "abc" keeps
        // 60000/1000.
        if (TamSayiOkuKati(fps, n) && n >= 1 && n <= kNdiFpsMax) {
            Ndi_OranN = n * 1000;
            Ndi_OranD = 1000;
        }
    }
}

void TAyarEngine::HizCarpanUygula(const QString& Metin)
{
    // The text is parsed, not stored; the atomic store lets the scrolling thread see the new
    // factor.
    PromptHizCarpan = HizCarpanCoz(Metin);
}

QString TAyarEngine::HizCarpanMetinGetir() const
{
    return HizCarpanMetni(PromptHizCarpan);
}

double TAyarEngine::HizCarpanCoz(const QString& metin)
{
    QString m = metin;
    // The first x is removed wherever it stands, then a "1/" prefix means the reciprocal: "1/4x"
    // gives 0.25, "3x" gives 3, and "8x" or "1/0x" fall back to 1.
    const qsizetype x = m.indexOf(QLatin1Char('x'));
    if (x >= 0)
        m.remove(x, 1);
    m = Kirp(m);
    const bool ters = m.startsWith(QLatin1String("1/"));
    if (ters)
        m = Kirp(m.mid(2));
    qint32 n = TamSayiOku(m, 0);
    if (n < 1 || n > 4)
        n = 1;
    return ters ? 1.0 / n : double(n);
}

QString TAyarEngine::HizCarpanMetni(double carpan)
{
    // A factor no reader produces (zero, negative, NaN) must not reach the division.
    if (!(carpan > 0.0))
        return QStringLiteral("1x");
    // Factors of 1 or more are printed directly, smaller ones as their reciprocal: 0.25 passes 4
    // through YuvarlaCift and is printed with the "1/" prefix.
    if (carpan >= 1.0)
        return QString::number(YuvarlaCift(carpan)) + QLatin1Char('x');
    return QStringLiteral("1/") + QString::number(YuvarlaCift(1.0 / carpan)) + QLatin1Char('x');
}

quint16 TAyarEngine::NetPortGecerli() const
{
    return PortGecerli(NetPort, kNetPortVarsayilan, QStringLiteral("Network/NetPort"));
}

QStringList TAyarEngine::NetAdresListeDuzenle(const QStringList& liste)
{
    QStringList sonuc;
    for (const QString& ham : liste) {
        // Each entry is trimmed; blank ones are skipped without a log entry, and non-IPv4 ones are
        // logged and dropped.
        const QString oge = Kirp(ham);
        if (oge.isEmpty())
            continue;
        quint32 adres = 0;
        if (!Ipv4Coz(oge, adres)) {
            KorumaHataYaz(QStringLiteral("Settings: NetIPList entry \"%1\" is not an IPv4 address; dropped.")
                              .arg(GunlukMetin(oge)));
            continue;
        }
        // The limit is checked only when another valid address arrives, so 50 valid entries pass
        // without a log entry and the 51st stops the loop.
        if (sonuc.size() >= kNetAdresSiniri) {
            KorumaHataYaz(QStringLiteral("Settings: NetIPList holds more than %1 addresses; the rest are dropped.")
                              .arg(kNetAdresSiniri));
            break;
        }
        // QHostAddress prints the 32-bit value in plain dotted form, which removes leading zeros;
        // duplicates are kept.
        sonuc.append(QHostAddress(adres).toString());
    }
    return sonuc;
}

void AyarlariGetir_Engine(TAyar& ayar)
{
    // The file name is fixed first, which throws when Init has not run.
    EngineDosyaAdi(ayar);
    const TIniDosya ini = TIniDosya::OkumakIcinAc(ayar.AyarDosyaEngine);
    AyarTabloOku(ayar, ini, AyarTabloEngine());
}

void AyarlariKaydet_Engine(TAyar& ayar)
{
    EngineDosyaAdi(ayar);
    // The folder is created or made private before the file is opened for writing.
    ayar.DizinCalismaOlustur();
    TIniDosya ini = TIniDosya::YazmakIcinAc(ayar.AyarDosyaEngine);
    AyarTabloYaz(ayar, ini, AyarTabloEngine());
    ini.Kaydet(ayar.AyarDosyaEngine);
}
