#include "JogContourYardimci.h"

#include <platform/dialogs/QtDiyalog.h>
#include <platform/registry/KayitDefteri.h>
#include <shared/sys/WinYardimci.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdio>

TContourOrtam TContourOrtam::Varsayilan()
{
    // applicationDirPath needs an application object; without one, the folder comes from
    // /proc/self/exe, whose canonicalPath resolves the link to the executable's real folder.
    QString dizin = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (dizin.isEmpty())
        dizin = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return {TKayitDefteri::KokDizin(), dizin + QLatin1Char('/') + kContourKayitYardimci};
}

bool ContourIstemciKayitli(const TContourOrtam& ortam)
{
    const TKayitDefteri kayit(ortam.KayitKok);
    const QString anahtar = kayit.AnahtarAc(kContourSinifAnahtar);
    if (anahtar.isEmpty())
        return false;
    // The path is read from the class entry's unnamed default value, and a missing value counts as
    // empty. The client is registered only when that path names an existing regular file.
    const QString dosya = kayit.DegerOku(anahtar, QString()).value_or(QString());
    return !dosya.isEmpty() && QFileInfo(dosya).isFile();
}

QString ContourKurulumDizini(const TContourOrtam& ortam)
{
    const TKayitDefteri kayit(ortam.KayitKok);
    QString anahtar = kayit.AnahtarAc(kContourUreticiAnahtar1);
    // The second key only when the first does not open: a first key naming a missing folder ends the search.
    if (anahtar.isEmpty())
        anahtar = kayit.AnahtarAc(kContourUreticiAnahtar2);
    if (anahtar.isEmpty())
        return {};
    QString dizin = kayit.DegerOku(anahtar, kContourKurulumDeger).value_or(QString());
    // Backslashes become slashes so that QFileInfo, and the library names later appended to this
    // folder, see a Unix path.
    dizin.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (dizin.isEmpty() || !QFileInfo(dizin).isDir())
        return {};
    if (!dizin.endsWith(QLatin1Char('/')))
        dizin += QLatin1Char('/');
    return dizin;
}

bool DllKaydet(const QString& yol, const TContourOrtam& ortam, int* cikisKodu)
{
    int kod = -1;
    bool bitti = false;
    // A relative or empty helper path is not run at all, so the call fails and *cikisKodu gets -1.
    // That -1 also covers a helper that did not finish, which keeps it apart from a real non-zero
    // exit.
    if (QFileInfo(ortam.YardimciProgram).isAbsolute())
        bitti = ProgramCalistir(ortam.YardimciProgram, {yol}, 1, 0xFFFFFFFF, true, &kod);
    if (cikisKodu)
        *cikisKodu = bitti ? kod : -1;
    return bitti && kod == 0;
}

bool ContourIstemciKaydet(const TContourOrtam& ortam, bool* yetkiYok)
{
    if (yetkiYok)
        *yetkiYok = false;
    const QString dizin = ContourKurulumDizini(ortam);
    if (dizin.isEmpty())
        return false;
    int sayi = 0;
    // Each library is tried even after another one fails, and a missing file is skipped without a
    // word. The rights flag is only ever set here, never cleared, so one refusal is reported even
    // when the other library registered.
    for (const QLatin1String ad : {kContourKutuphane1, kContourKutuphane2}) {
        const QString yol = dizin + ad;
        if (!QFileInfo(yol).isFile())
            continue;
        int kod = 0;
        if (DllKaydet(yol, ortam, &kod))
            ++sayi;
        else if (kod == kContourKayitYetkiYok && yetkiYok)
            *yetkiYok = true;
    }
    return sayi > 0;
}

bool ContourDestekVar(const TContourOrtam& ortam)
{
    return ContourIstemciKayitli(ortam);
}

bool ContourEkranVar()
{
    // Once an application object exists, only a QApplication on the xcb platform can show a box,
    // which is the same test ContourMesajGoster makes.
    if (QCoreApplication::instance())
        return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
               QGuiApplication::platformName() == QLatin1String("xcb");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // A platform chosen explicitly and not starting with xcb rules out a box without touching the
    // display.
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return false;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // Qt ends the process when it cannot reach the display; ask first.
    xcb_connection_t* baglanti = xcb_connect(nullptr, nullptr);
    const bool yanitliyor = baglanti && !xcb_connection_has_error(baglanti);
    if (baglanti)
        xcb_disconnect(baglanti);
    return yanitliyor;
}

void ContourMesajGoster(const QString& baslik, const QString& metin)
{
    const bool kutu = qobject_cast<QApplication*>(QCoreApplication::instance()) &&
                      QGuiApplication::platformName() == QLatin1String("xcb");
    if (!kutu) {
        std::fprintf(stderr, "%s: %s\n", baslik.toLocal8Bit().constData(), metin.toLocal8Bit().constData());
        return;
    }
    // The program's own event loop runs until the box is closed; the caller then ends the process.
    TQtDiyalog diyalog;
    // The callback quits the event loop when the box closes, so the exec call below returns only
    // after that.
    diyalog.Mesaj(nullptr, TDiyalogTur::Duz, baslik, metin, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
}
