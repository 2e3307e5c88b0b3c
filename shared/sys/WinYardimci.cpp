/*
 * Wraps platform services behind free functions: named locks that mark a running engine instance,
 * child processes run from an argument list, ISO language and country codes of a locale, and
 * opening files or addresses with the desktop. Each function has two overloads. One takes the
 * lock, locale or opener explicitly. The other passes a process-wide default that is built on
 * first use. Failures are logged through Yaz and end as false or as nothing done.
 */
#include "WinYardimci.h"

#include <shared/core/Hata.h>
#include <shared/log/ProYardimci.h>
#include <shared/text/GenelYardimci.h>
#include <platform/dialogs/QtAcici.h>
#include <platform/lock/OfdKilit.h>

#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <climits>

namespace {

constexpr quint32 kSonsuz = 0xFFFFFFFF;
constexpr int kOldurBeklemeMs = 5000;

IIsimliKilit& SurecKilidi()
{
    static TOfdKilit kilit; // keeps the descriptors, and so the locks, until the process ends
    return kilit;
}

IAcici& MasaustuAcici()
{
    static TQtAcici acici;
    return acici;
}

void Yaz(const QString& mesaj)
{
    try {
        TProYardimci::GunlukYaz(mesaj);
    } catch (const THata&) {
        // The helpers do not raise; a log that cannot be written loses only this line.
    }
}

} // namespace

bool MutexVarmi(IIsimliKilit& kilit, const QString& ad)
{
    try {
        // A failing check is logged and answers false, the same answer as a free name.
        return kilit.Var(ad);
    } catch (const THata& e) {
        Yaz(QStringLiteral("MutexVarmi[%1]: %2").arg(ad, e.Mesaj()));
        return false;
    }
}

bool MutexVarmi(const QString& ad)
{
    return MutexVarmi(SurecKilidi(), ad);
}

bool MutexOlustur(IIsimliKilit& kilit, const QString& ad)
{
    try {
        // false covers both a name held by another holder and a lock that could not be taken; only
        // the second case is logged.
        return kilit.Al(ad);
    } catch (const THata& e) {
        Yaz(QStringLiteral("MutexOlustur[%1]: %2").arg(ad, e.Mesaj()));
        return false;
    }
}

bool MutexOlustur(const QString& ad)
{
    return MutexOlustur(SurecKilidi(), ad);
}

bool ProgramCalistir(const QString& program, const QStringList& argumanlar, quint16 /*goster*/, quint32 zamanAsimiMs,
                     bool bekle, int* cikisKodu)
{
    if (program.isEmpty())
        return false;
    // Detached: true means only that the child started, and cikisKodu is left untouched.
    if (!bekle)
        return QProcess::startDetached(program, argumanlar);

    QProcess p;
    p.setProgram(program);
    p.setArguments(argumanlar);
    // The child reads the null device and writes straight to the caller's own output, so it cannot
    // wait on input and no pipe inside p can fill up.
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start();
    if (!p.waitForStarted(-1))
        return false;
    // 0xFFFFFFFF maps to -1, which QProcess takes as no limit; values above INT_MAX are capped, so
    // 3000000000 waits 2147483647 ms instead of turning negative.
    const int beklemeMs = zamanAsimiMs == kSonsuz ? -1 : static_cast<int>(qMin<quint32>(zamanAsimiMs, INT_MAX));
    if (!p.waitForFinished(beklemeMs)) {
        // On time-out the child is killed, false is returned and cikisKodu is not written.
        p.kill();
        p.waitForFinished(kOldurBeklemeMs); // reaps the child
        return false;
    }
    if (cikisKodu)
        *cikisKodu = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return true;
}

QString YerelAyarBilgiGetir(const QLocale& yerel, int bilgiTur)
{
    // The C locale names no language and no country; its placeholders are not codes.
    if (yerel.language() == QLocale::C || yerel.language() == QLocale::AnyLanguage)
        return {};
    switch (bilgiTur) {
    case kYerelDilIso639:
        return Kirp(QLocale::languageToCode(yerel.language()));
    case kYerelUlkeIso3166:
        // A locale with a language but no territory gives an empty country code instead of a
        // placeholder.
        if (yerel.territory() == QLocale::AnyTerritory)
            return {};
        return Kirp(QLocale::territoryToCode(yerel.territory()));
    default:
        return {};
    }
}

QString YerelAyarBilgiGetir(int bilgiTur)
{
    return YerelAyarBilgiGetir(QLocale::system(), bilgiTur);
}

QString SistemDilKodGetir(const QLocale& yerel)
{
    return AsciiBuyuk(YerelAyarBilgiGetir(yerel, kYerelDilIso639));
}

QString SistemDilKodGetir()
{
    return SistemDilKodGetir(QLocale::system());
}

QString SistemUlkeKodGetir(const QLocale& yerel)
{
    return AsciiBuyuk(YerelAyarBilgiGetir(yerel, kYerelUlkeIso3166));
}

QString SistemUlkeKodGetir()
{
    return SistemUlkeKodGetir(QLocale::system());
}

void DosyaCalistir(IAcici& acici, const QString& yol)
{
    if (Kirp(yol).isEmpty())
        return;
    QUrl adres;
    // A path that exists is a path even when it looks like "name:rest".
    if (yol.startsWith(QLatin1Char('/')) || QFileInfo::exists(yol))
        adres = QUrl::fromLocalFile(QFileInfo(yol).absoluteFilePath());
    else {
        // Other text is parsed strictly; a valid address with no scheme, such as docs/a.txt,
        // becomes a file under the current folder.
        adres = QUrl(yol, QUrl::StrictMode);
        if (adres.isValid() && adres.scheme().isEmpty())
            adres = QUrl::fromLocalFile(QFileInfo(yol).absoluteFilePath());
    }
    // The log drops user info and query, so passwords or tokens in the address stay out of it.
    if (!adres.isValid() || !IAcici::SemaIzinli(adres)) {
        Yaz(QStringLiteral("DosyaCalistir: refused to open \"%1\" (only files, http and https are opened)")
                .arg(adres.isValid() ? adres.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)
                                     : QStringLiteral("invalid address")));
        return;
    }
    if (!acici.Ac(adres))
        Yaz(QStringLiteral("DosyaCalistir: the desktop did not open \"%1\"")
                .arg(adres.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)));
}

void DosyaCalistir(const QString& yol)
{
    DosyaCalistir(MasaustuAcici(), yol);
}

void DosyaKonumAc(IAcici& acici, const QString& dosya)
{
    if (Kirp(dosya).isEmpty())
        return;
    const QFileInfo bilgi(dosya);
    const QString tamYol = bilgi.absoluteFilePath();
    // The folder is opened only when showing the file selected fails.
    if (acici.KonumGoster(tamYol))
        return;
    if (!acici.Ac(QUrl::fromLocalFile(bilgi.absolutePath())))
        Yaz(QStringLiteral("DosyaKonumAc: the desktop did not open the folder of \"%1\"").arg(tamYol));
}

void DosyaKonumAc(const QString& dosya)
{
    DosyaKonumAc(MasaustuAcici(), dosya);
}
