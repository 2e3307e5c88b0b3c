/*
 * Loads a language file from the program's Lang folder into a key-to-text dictionary kept in Ayar
 * and answers lookups from it. DilYukle finds the file by code among the listed names, decodes it
 * as UTF-8 and parses it as INI text. It then copies the entries of the running program's sections
 * under keys of the form section, underscore, key. The new dictionary is built without holding the
 * lock and swapped in under GDilKilit, which Dil also takes, so each lookup sees the old contents
 * or the new ones whole.
 */
#include "Dil.h"

#include <shared/core/Hata.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/settings/Ayar.h>
#include <shared/settings/IniDosya.h>
#include <shared/sys/WinYardimci.h>
#include <shared/text/GenelYardimci.h>

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QStringDecoder>

#include <memory>

namespace {

// Guards Ayar.AktifDilVeri and Ayar.AktifDilRTL: lookups run on other threads too.
QMutex GDilKilit;

const QLatin1String kUzanti(".lang");
constexpr int kDosyaOzellik = faArsiv | faSaltOkunur; // installed files may be read-only

QString DilDizini()
{
    return Ayar.DizinProgram + QStringLiteral("Lang/");
}

QString SatirSonlari(QString metin)
{
    // The two characters backslash and n become CR LF, so a file value Line1\nLine2 shows as two
    // lines.
    metin.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
    return metin;
}

QStringList DilDosyaAdlari()
{
    QStringList adlar;
    // Without a program folder nothing is listed, so DilYukle finds no file and leaves the
    // dictionary as it was.
    if (Ayar.DizinProgram.isEmpty())
        return adlar;
    DosyalariListele(DilDizini() + QStringLiteral("*") + kUzanti, adlar, kDosyaOzellik);
    return adlar;
}

// The file serving a code: an exact name first, else the first that matches without regard to case.
// Only names from the folder listing are used, so the code cannot lead outside the folder.
QString DilDosyasiBul(const QString& dil)
{
    const QString aranan = dil + kUzanti;
    const QStringList adlar = DilDosyaAdlari();
    // An exact, case-sensitive match wins over case-insensitive ones.
    if (adlar.contains(aranan))
        return DilDizini() + aranan;
    for (const QString& ad : adlar) {
        if (AsciiEsit(ad, aranan))
            return DilDizini() + ad;
    }
    return {};
}

QString MetinOku(const QString& yol)
{
    QFile dosya(yol);
    if (!dosya.open(QIODevice::ReadOnly))
        throw THata(QStringLiteral("Cannot read the language file %1: %2").arg(yol, dosya.errorString()));
    QByteArray veri = dosya.readAll();
    if (dosya.error() != QFileDevice::NoError)
        throw THata(QStringLiteral("Cannot read the language file %1: %2").arg(yol, dosya.errorString()));
    // A leading UTF-8 byte order mark is dropped so it does not end up in the first section name.
    if (veri.startsWith("\xEF\xBB\xBF"))
        veri.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString metin = utf8.decode(veri);
    // Any invalid sequence rejects the whole file rather than loading replacement characters.
    if (utf8.hasError())
        throw THata(QStringLiteral("The language file %1 is not UTF-8 text.").arg(yol));
    return metin;
}

} // namespace

QStringList TDil::Bolumler()
{
    // Only the sections of the running program are read; the other program's sections in the same
    // file are ignored.
    if (EngineMi())
        return {QStringLiteral("Language"), QStringLiteral("Main"), QStringLiteral("EngMain"),
                QStringLiteral("EngSettings")};
    return {QStringLiteral("Language"), QStringLiteral("Main"), QStringLiteral("StdMain"), QStringLiteral("StdAbout"),
            QStringLiteral("StdSettings")};
}

void TDil::DilYukle(const QString& dil)
{
    // A code of only whitespace counts as empty and changes nothing.
    const QString kod = Kirp(dil);
    if (kod.isEmpty())
        return;
    const QString yol = DilDosyasiBul(kod);
    if (yol.isEmpty())
        return;

    TIniDosya ini;
    // MetinOku throws before anything is changed, so an unreadable file keeps the previous
    // dictionary and RTL setting.
    ini.MetindenYukle(MetinOku(yol));
    const bool rtl = ini.OkuMantiksal(QStringLiteral("Language"), QStringLiteral("RTL"), false);
    auto yeni = std::make_unique<QHash<QString, QString>>();
    for (const QString& bolum : Bolumler()) {
        for (const TIniDosya::TSatir& satir : ini.BolumSatirlari(bolum)) {
            // A line without "=" still makes its entry: the bare "<section>_" key with no text.
            if (!satir.Esittir) {
                yeni->insert(bolum + QLatin1Char('_'), QString());
                continue;
            }
            // Example: in section Main, the line " File = Dosya " gives key Main_File with text
            // Dosya; a later duplicate key replaces the earlier text.
            yeni->insert(bolum + QLatin1Char('_') + Kirp(satir.Anahtar), Kirp(satir.Deger));
        }
    }

    // The locker is declared after yeni, so it is released before yeni is destroyed; after a swap,
    // yeni holds the old contents and frees them outside the lock.
    QMutexLocker kilit(&GDilKilit);
    Ayar.AktifDilRTL = rtl;
    // Swapping keeps the existing hash object and only exchanges its contents.
    if (Ayar.AktifDilVeri)
        Ayar.AktifDilVeri->swap(*yeni);
    else
        Ayar.AktifDilVeri = std::move(yeni);
}

QString TDil::Dil(const QString& tanim, const QString& varsayilan)
{
    {
        QMutexLocker kilit(&GDilKilit);
        // An empty dictionary is treated like none, so the default is returned.
        if (Ayar.AktifDilVeri && !Ayar.AktifDilVeri->isEmpty()) {
            const auto bulunan = Ayar.AktifDilVeri->constFind(tanim);
            if (bulunan != Ayar.AktifDilVeri->constEnd()) {
                const QString deger = SatirSonlari(bulunan.value());
                // A blank translation falls back: a file line Main_File= yields the built-in text.
                if (!Kirp(deger).isEmpty())
                    return deger;
            }
        }
    }
    // The default also gets the newline conversion, done after the lock is released.
    return SatirSonlari(varsayilan);
}

QString TDil::DilVarsayilanGetir(const QString& dilKod, const QString& ulkeKod)
{
    static const QStringList kTurkce = {QStringLiteral("AZ"), QStringLiteral("KY"), QStringLiteral("TT"),
                                        QStringLiteral("UZ"), QStringLiteral("KK"), QStringLiteral("BS"),
                                        QStringLiteral("MK"), QStringLiteral("TK"), QStringLiteral("UG"),
                                        QStringLiteral("BA"), QStringLiteral("CV")};
    static const QStringList kHintce = {
        QStringLiteral("GU"), QStringLiteral("MR"),  QStringLiteral("PA"), QStringLiteral("TA"), QStringLiteral("TE"),
        QStringLiteral("KN"), QStringLiteral("KOK"), QStringLiteral("SA"), QStringLiteral("OR"), QStringLiteral("AS")};

    // Example: " uz " becomes UZ; if an installed file has that code the result is UZ, otherwise
    // the first list maps it to TR.
    const QString dil = AsciiBuyuk(Kirp(dilKod));
    if (!dil.isEmpty()) {
        for (const QString& kod : DilDosyalarGetir()) {
            if (AsciiEsit(kod, dil))
                return dil;
        }
    }
    if (kTurkce.contains(dil))
        return QStringLiteral("TR");
    if (kHintce.contains(dil))
        return QStringLiteral("HI");
    const QString ulke = AsciiBuyuk(Kirp(ulkeKod));
    // The country code is consulted only when the language code gave no answer: EN with IN and no
    // EN file gives HI.
    if (ulke == QLatin1String("IN"))
        return QStringLiteral("HI");
    if (ulke == QLatin1String("TR"))
        return QStringLiteral("TR");
    return {};
}

QString TDil::DilVarsayilanGetir()
{
    return DilVarsayilanGetir(SistemDilKodGetir(), SistemUlkeKodGetir());
}

QStringList TDil::DilDosyalarGetir()
{
    QStringList kodlar;
    for (const QString& ad : DilDosyaAdlari())
        kodlar.append(AsciiBuyuk(ad.left(ad.size() - kUzanti.size())));
    return kodlar;
}
