/*
 * Maps the keys of three settings files onto fields of a TAyar record, one table row per key, and
 * walks those tables to read or write the record through a TIniDosya. Each row gives the section
 * and key, an accessor whose pointer type decides how the value is parsed and stored, a default,
 * an optional rule for integers and an optional derivation. AyarTabloOku goes through a table in
 * order: it applies the default and rule, reports any value it does not take as written, then runs
 * GunlukAyarla and the row's derivation. AyarTabloYaz writes every row back in the form
 * AyarTabloOku reads.
 */
#include "AyarTablo.h"

#include <shared/core/Koruma.h>

#include <shared/settings/IniDosya.h>
#include <shared/text/GenelYardimci.h>

#include <algorithm>

namespace {

// These short names keep each row on one line. A row that names neither rule keeps
// TAyarKural::Yok, and its Min and Max go unused.
constexpr TAyarKural Aralik = TAyarKural::Aralik;
constexpr TAyarKural AltindaVarsayilan = TAyarKural::AltindaVarsayilan;

// Rows fill TAyarAnahtar in member order, so a row with a rule must first give VarsayilanMetin
// (usually "") before the rule, Min and Max. Numeric and Boolean rows that leave out Varsayilan
// default to 0. Every Aralik row in these tables has Min no larger than Max, which std::clamp in
// AyarKuralUygula needs.
const TAyarAnahtar kGlobal[] = {
    {"Global", "Language", LM_ALAN(AktifDil)},
};

// In reading order; HideChars comes after HideCharsCount because the count decides it.
const TAyarAnahtar kStudio[] = {
    {"Prompt", "Logging", LM_ALAN(LogAktif), 0},
    {"Editor", "DefaultFont", LM_ALAN(Editor_DefaultFont)},
    {"Editor", "DefaultFontBold", LM_ALAN(Editor_DefaultFontBold), 0},
    {"Editor", "DefaultFontSize", LM_ALAN(Editor_DefaultFontSize), 170, "", Aralik, 10, 500},
    {"Editor", "DefaultFontAlign", LM_ALAN(Editor_DefaultFontAlign)},
    {"Editor", "ParagraphGap", LM_ALAN(Editor_ParaBosluk), 0, "0.1"},
    {"Editor", "DefaultMargin", LM_ALAN(Editor_DefaultMarjin), 80, "", Aralik, 10, 500},
    {"Editor", "MarginEnabled", LM_ALAN(Editor_MarjinAktif), 0},
    {"Editor", "RtlOption", LM_ALAN(Editor_RtlOpsiyon), 0},
    {"Editor", "RtlActive", LM_ALAN(Editor_RtlAktif), 0},
    {"Editor", "WordBreak", LM_ALAN(Editor_KelimeBol), 0},
    {"Editor", "HeaderScale", LM_ALAN(Editor_BaslikOran), 100},
    {"Editor", "HeaderColorAuto", LM_ALAN(Editor_BaslikRenkOto), 1},
    {"Editor", "HeaderColor", LM_ALAN(Editor_BaslikRenk), 0xFF000000},
    {"Editor", "HeaderColor2", LM_ALAN(Editor_BaslikRenk2), 0xFFFFFFFF},
    {"Editor", "FollowPrompterContinuous", LM_ALAN(Editor_TakipSurekli), 0},
    {"Editor", "ReadingMarker", LM_ALAN(Screen_Isaretci), 0},
    {"Editor", "PreviewFlip", LM_ALAN(Screen_Flip), 0},
    {"Editor", "AutoLoadLastScript", LM_ALAN(SonBelgeKaydet), 1},
    {"Editor", "AutoLoadLastScriptFile", LM_ALAN(SonBelgeDosya)},
    {"Engine", "RemoteController", LM_ALAN(Engine_UzakKumanda), 0},
    {"Engine", "Local", LM_ALAN(Engine_Lokal), 1},
    {"Engine", "LocalPort", LM_ALAN(Engine_LokalPort), 6710},
    {"Engine", "RemoteAddress", LM_ALAN(Engine_UzakAdres)},
    {"Engine", "RemotePort", LM_ALAN(Engine_UzakPort), 6710},
    {"Mos", "PortLower", LM_ALAN(Mos_PortLower), 10540, "", AltindaVarsayilan, 1},
    {"Mos", "PortUpper", LM_ALAN(Mos_PortUpper), 10541, "", AltindaVarsayilan, 1},
    {"Mos", "NcsAddress", LM_ALAN(Mos_NcsAdres)},
    {"Mos", "NcsID", LM_ALAN(Mos_NcsID)},
    {"Mos", "MosID", LM_ALAN(Mos_MosID)},
    {"Mos", "Logging", LM_ALAN(Mos_Logging), 0},
    {"Mos", "HideCharsCount", LM_ALAN(Mos_ParGizleMetinAdet), 0, "", Aralik, 0, 100},
    {"Mos", "HideChars", LM_ALAN(Mos_ParGizle), 0},
    {"Mos", "HeaderWithPageNumber", LM_ALAN(Mos_BasliktaSayfaGoster), 1},
    {"Mos", "HeaderWithPageID", LM_ALAN(Mos_BaslikNodaSayfaGoster), 1},
    {"Mos", "AdditionalTexts", LM_ALAN(Mos_EkMetinler), 0},
    {"Mos", "ShowPresenterName", LM_ALAN(Mos_HaberciGoster), 1},
    {"Mos", "AutoSelectAutoUpdate", LM_ALAN(Mos_OtoGuncelOtoSec), 0},
    {"Mos", "KeepRundowns", LM_ALAN(Mos_AkislariTut), 1},
    {"Mos", "AutoLoadRundowns", LM_ALAN(Mos_AkislariBastaYukle), 1},
    {"Mos", "CommentBrackets", LM_ALAN(Mos_YorumAyiraclar), 0},
    {"Mos", "CommentBracketA", LM_ALAN(Mos_YorumAyiracA), 0, "[["},
    {"Mos", "CommentBracketB", LM_ALAN(Mos_YorumAyiracB), 0, "]]"},
    {"Mos", "CommentBracketColorA", LM_ALAN(Mos_YorumAyiracRenkA), 0xFFEC1C24},
    {"Mos", "CommentBracketColorB", LM_ALAN(Mos_YorumAyiracRenkB), 0xFFC3C3C3},
    {"INews", "Logging", LM_ALAN(INews_Logging), 0},
    {"INews", "CCHide", LM_ALAN(INews_CCGizle), 0},
    {"INews", "CCColored", LM_ALAN(INews_CCRenkli), 1},
    {"INews", "TransferTimeout", LM_ALAN(INews_AktarimSinirSn), 120, "", Aralik, 5, 3600},
    {"Hotkeys", "Active", LM_ALAN(Kisayol_Aktif), 0},
    {"Hotkeys", "PlayStop", LM_ALAN(Kisayol_BaslatDurdur), 116},  // F5
    {"Hotkeys", "SpeedUp", LM_ALAN(Kisayol_HizYukari), 117},      // F6
    {"Hotkeys", "SpeedDown", LM_ALAN(Kisayol_HizAsagi), 118},     // F7
    {"Hotkeys", "BlankScreen", LM_ALAN(Kisayol_BosEkran), 119},   // F8
    {"Hotkeys", "FtpUpdate", LM_ALAN(Kisayol_FtpGuncelle), 120},  // F9
    {"Hotkeys", "JumpToCursor", LM_ALAN(Kisayol_ImleceGit), 123}, // F12
    {"INews", "Address", LM_ALAN(INews.Adres)},
    {"INews", "Port", LM_ALAN(INews.Port), 21},
    {"INews", "User", LM_ALAN(INews.Kullanici)},
    {"INews", "FtpSecure", LM_ALAN(INews.FtpSecure), 0},
    {"INews", "FtpPassive", LM_ALAN(INews.FtpPassive), 1},
    {"INews", "FtpBinary", LM_ALAN(INews.FtpBinary), 1},
    {"INews", "RundownList", LM_ALAN(INews.RundownListe)},
    {"INews", "InitialDir", LM_ALAN(INews.AnaDizin)},
};

// In writing order.
const TAyarAnahtar kKullanici[] = {
    {"Main", "LastOpened", LM_ALAN(Main_LastOpened)},
    {"Preview", "Fps", LM_ALAN(Onizle_Fps), 50, "", Aralik, 15, 60},
    {"Preview", "DpiScale", LM_ALAN(Onizle_Olcek), 100}, // the settings dialog keeps it within 100..250
    {"Preview", "Enabled", LM_ALAN(Onizle_Enabled), 1},
    {"Preview", "NDIPreview", LM_ALAN(Onizle_NDI), 0},
    {"Preview", "PreviewFlip", LM_ALAN(Onizle_Flip), 0},
    {"Preview", "PreviewMirror", LM_ALAN(Onizle_Mirror), 0},
    {"Spot", "TimerText", LM_ALAN(Spot_TimerText)},
    {"Spot", "Text1", LM_ALAN(Spot_Text[0])},
    {"Spot", "Text2", LM_ALAN(Spot_Text[1])},
    {"Spot", "Text3", LM_ALAN(Spot_Text[2])},
    {"Spot", "Text4", LM_ALAN(Spot_Text[3])},
    {"Spot", "Text5", LM_ALAN(Spot_Text[4])},
    {"Spot", "Text6", LM_ALAN(Spot_Text[5])},
    {"Spot", "Text7", LM_ALAN(Spot_Text[6])},
    {"Spot", "Text8", LM_ALAN(Spot_Text[7])},
    {"Spot", "Text9", LM_ALAN(Spot_Text[8])},
    {"Spot", "Text10", LM_ALAN(Spot_Text[9])},
    {"Layout", "Prompter", LM_ALAN(Yer_Prompter), 1},
    {"Layout", "Story", LM_ALAN(Yer_Story), 1},
    {"Layout", "Control", LM_ALAN(Yer_Kumanda), 1},
    {"Layout", "Message", LM_ALAN(Yer_Mesaj), 1},
    {"Layout", "Engine", LM_ALAN(Yer_Engine), 1},
    {"Layout", "CC", LM_ALAN(Yer_CC), 1},
    {"Layout", "Rundown", LM_ALAN(Yer_Rundown), 1},
    {"Layout", "RunMos", LM_ALAN(Yer_RunMos), 1},
    {"Layout", "RunFtp", LM_ALAN(Yer_RunFtp), 1},
};

} // namespace

// The arrays have static storage, so the spans returned here stay valid for the whole run.
std::span<const TAyarAnahtar> AyarTabloGlobal()
{
    return kGlobal;
}

std::span<const TAyarAnahtar> AyarTabloStudio()
{
    return kStudio;
}

std::span<const TAyarAnahtar> AyarTabloKullanici()
{
    return kKullanici;
}

// AyarTabloOku calls this only for integer rows. Aralik clamps, so a DefaultFontSize of 700
// becomes 500 and 3 becomes 10. AltindaVarsayilan replaces only values below Min: a PortLower of 0
// becomes its default 10540, while 5 stays 5. Yok returns the value unchanged.
qint32 AyarKuralUygula(const TAyarAnahtar& a, qint32 deger)
{
    switch (a.Kural) {
    case TAyarKural::Aralik:
        return std::clamp(deger, a.Min, a.Max);
    case TAyarKural::AltindaVarsayilan:
        return deger < a.Min ? qint32(a.Varsayilan) : deger;
    case TAyarKural::Yok:
        break;
    }
    return deger;
}

// Every row is read, whether or not its key is in the file. A missing key gives the row's default
// and is never reported.
void AyarTabloOku(TAyar& ayar, const TIniDosya& ini, std::span<const TAyarAnahtar> tablo)
{
    for (const TAyarAnahtar& a : tablo) {
        const QString bolum = QString::fromLatin1(a.Bolum);
        const QString anahtar = QString::fromLatin1(a.Anahtar);
        const bool var = ini.AnahtarVar(bolum, anahtar);
        // These are lambdas so that each field kind calls only the reader it needs. The text
        // default is the row's VarsayilanMetin read as UTF-8, and the Boolean default is
        // Varsayilan being non-zero.
        const auto metin = [&] { return ini.OkuMetin(bolum, anahtar, QString::fromUtf8(a.VarsayilanMetin)); };
        const auto mantiksal = [&] { return ini.OkuMantiksal(bolum, anahtar, a.Varsayilan != 0); };
        // A value in the file that is not taken as written is said, with what is taken instead.
        const auto yerine = [&](const QString& kullanilan) {
            KorumaHataYaz(QStringLiteral("Settings: %1/%2 = \"%3\" cannot be used; %4 applies.")
                              .arg(bolum, anahtar, ini.OkuMetin(bolum, anahtar), kullanilan));
        };
        // Unreadable: the reader falls back to whatever default it is given.
        const auto sayiDegil = [&] {
            // OkuTamsayi falls back to its default only when TamSayiOkuKati refuses the text, so
            // asking with 0 and with 1 disagrees exactly then: "abc" gives 0 and 1, while "5"
            // gives 5 twice. Requiring var keeps a missing key from being reported.
            return var && ini.OkuTamsayi(bolum, anahtar, 0) != ini.OkuTamsayi(bolum, anahtar, 1);
        };
        // std::visit picks the lambda by the accessor's pointer type, which LM_ALAN takes from the
        // field's declared type. Each accessor returns the address of that field within ayar.
        std::visit(TZiyaret{
                       [&](TAlanMetin f) { *f(ayar) = metin(); },
                       [&](TAlanMantiksal f) {
                           *f(ayar) = mantiksal();
                           // Any integer text counts as a Boolean, so "2" reads as true without a
                           // report. Only text that is not a number is reported.
                           if (sayiDegil())
                               yerine(*f(ayar) ? QStringLiteral("1") : QStringLiteral("0"));
                       },
                       [&](TAlanTamsayi f) {
                           const qint32 okunan = ini.OkuTamsayi(bolum, anahtar, qint32(a.Varsayilan));
                           *f(ayar) = AyarKuralUygula(a, okunan);
                           // A value is reported when its text is not a number, or when the rule
                           // changed a value present in the file. For example, a PortLower of 0
                           // becomes 10540 and is reported.
                           if (sayiDegil() || (var && *f(ayar) != okunan))
                               yerine(QString::number(*f(ayar)));
                       },
                       [&](TAlanRenk f) {
                           *f(ayar) = ini.OkuRenk(bolum, anahtar, quint32(a.Varsayilan));
                           // OkuRenk returns its default only when neither the signed nor the
                           // unsigned reading accepts the text, so the defaults 0 and 1 differ
                           // exactly then. The replacement is shown as signed decimal, as YazRenk
                           // writes it: 0xFF000000 shows as -16777216.
                           if (var && ini.OkuRenk(bolum, anahtar, 0) != ini.OkuRenk(bolum, anahtar, 1))
                               yerine(QString::number(qint32(*f(ayar))));
                       },
                       [&](TAlanKisayol f) {
                           // Only the low 8 bits are kept, so 300 becomes 44 and -1 becomes 255.
                           // Both differ from what was read and are reported, while values from 0
                           // to 255 pass through unchanged.
                           const qint32 okunan = ini.OkuTamsayi(bolum, anahtar, qint32(a.Varsayilan));
                           *f(ayar) = quint8(okunan & 0xFF);
                           if (sayiDegil() || (var && okunan != *f(ayar)))
                               yerine(QString::number(*f(ayar)));
                       },
                       [&](TAlanPaylasilan f) {
                           *f(ayar) = mantiksal();
                           // This reads and reports the same way as a plain Boolean, but stores
                           // the result in the shared value.
                           if (sayiDegil())
                               yerine(*f(ayar) ? QStringLiteral("1") : QStringLiteral("0"));
                       },
                       [&](TAlanHizCarpan f) { *f(ayar) = TAyarEngine::HizCarpanCoz(metin()); },
                       [&](TAlanAdresListe f) {
                           *f(ayar) = TAyarEngine::NetAdresListeDuzenle(metin().split(QLatin1Char(';')));
                       },
                   },
                   a.Alan);
        ayar.GunlukAyarla();
        // The derivation runs as soon as its own key is read, so it sees this row and all earlier
        // rows but none of the later ones. Moving a row changes what the derivations see.
        if (a.Sonra)
            (ayar.*a.Sonra)();
    }
}

// Every row is written, including those still at their default, and no rule is applied. YazMetin
// replaces an existing key in place and adds a missing one, so the file's other keys, sections and
// comments stay.
void AyarTabloYaz(TAyar& ayar, TIniDosya& ini, std::span<const TAyarAnahtar> tablo)
{
    for (const TAyarAnahtar& a : tablo) {
        const QString bolum = QString::fromLatin1(a.Bolum);
        const QString anahtar = QString::fromLatin1(a.Anahtar);
        // Each kind is written in the form the reader accepts back: Booleans as 1 or 0, colours as
        // signed decimal, hotkeys as integers, the speed factor as its text, and the address list
        // joined with ";".
        std::visit(
            TZiyaret{
                [&](TAlanMetin f) { ini.YazMetin(bolum, anahtar, *f(ayar)); },
                [&](TAlanMantiksal f) { ini.YazMantiksal(bolum, anahtar, *f(ayar)); },
                [&](TAlanTamsayi f) { ini.YazTamsayi(bolum, anahtar, *f(ayar)); },
                [&](TAlanRenk f) { ini.YazRenk(bolum, anahtar, *f(ayar)); },
                [&](TAlanKisayol f) { ini.YazTamsayi(bolum, anahtar, *f(ayar)); },
                [&](TAlanPaylasilan f) { ini.YazMantiksal(bolum, anahtar, *f(ayar)); },
                [&](TAlanHizCarpan f) { ini.YazMetin(bolum, anahtar, TAyarEngine::HizCarpanMetni(*f(ayar))); },
                [&](TAlanAdresListe f) { ini.YazMetin(bolum, anahtar, DiziBirlestir(*f(ayar), QStringLiteral(";"))); },
            },
            a.Alan);
    }
}
