/*
 * Gathers prompter helpers around the engine process and the editor. One group starts the engine
 * when its named mutex is absent, and captures the engine's window into a picture resized by a
 * display scale. Another cleans pasted editor HTML by removing tag ranges and collapsing
 * whitespace. The rest check file extensions, open web addresses and code a picture as base64 PNG
 * text. These helpers report failure by their return values, and only the picture coder throws.
 */
#include "ProYardimciPrompter.h"

#include <shared/core/Hata.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/log/GunlukMetin.h>
#include <shared/log/ProYardimci.h>
#include <shared/forms/FormYardimci.h>
#include <shared/settings/Ayar.h>
#include <shared/sys/WinYardimci.h>
#include <shared/text/GenelYardimci.h>
#include <platform/capture/IPencereYakalayici.h>
#include <platform/dialogs/IAcici.h>
#include <platform/dialogs/QtAcici.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const QString kEngineProgram = QStringLiteral("LumascripEngine");
constexpr qint64 kYakalamaBoyutSinir = 16384; // a side beyond this is a scale no preview asks for

void Yaz(const QString& mesaj)
{
    // Only THata is caught here; any other exception from the log writer reaches the caller.
    try {
        TProYardimci::GunlukYaz(mesaj);
    } catch (const THata&) {
        // These helpers report by their results; a log that cannot be written loses only this line.
    }
}

void EngineBaslat()
{
    // The program name is appended with no separator, so the directory setting must end with one;
    // the same directory is the working directory.
    const QString dizin = Ayar.DizinProgram;
    const QString program = dizin + kEngineProgram;
    if (!QProcess::startDetached(program, {}, dizin))
        Yaz(QStringLiteral("EngineAc: %1 could not be started").arg(program));
}

// Every occurrence in one pass from the left; ASCII letters without case.
QString AsciiDegistir(const QString& metin, const QString& eski, const QString& yeni)
{
    // Match positions found in the lowered copy are used to cut the original text, so this relies
    // on the lowered text keeping the original's length.
    const QString kucuk = AsciiKucuk(metin);
    const QString arananKucuk = AsciiKucuk(eski);
    QString sonuc;
    qsizetype bas = 0;
    for (;;) {
        const qsizetype p = kucuk.indexOf(arananKucuk, bas, Qt::CaseSensitive);
        if (p < 0)
            break;
        sonuc += QStringView(metin).mid(bas, p - bas);
        sonuc += yeni;
        // Searching resumes after the match, so overlapping matches are not replaced: with "aa" in
        // "aaa", the first two letters are replaced and the last "a" is copied as it is.
        bas = p + eski.size();
    }
    sonuc += QStringView(metin).mid(bas);
    return sonuc;
}

QString Aralik(const QString& metin, const QString& bas, const QString& son, const QString& yeni = {})
{
    return AraMetinDegistir(metin, 1, bas, son, yeni, true, true);
}

} // namespace

void TProYardimci::EngineAc()
{
    // An existing mutex under kEngineKilitAdi is taken to mean the engine runs; the start is
    // detached and nothing waits for it.
    if (MutexVarmi(kEngineKilitAdi))
        return;
    EngineBaslat();
}

bool TProYardimci::EngineAcikKontrol(bool otomatikAc)
{
    if (MutexVarmi(kEngineKilitAdi))
        return true;
    if (otomatikAc)
        EngineBaslat();
    // This is false even right after a start, because the detached process is not awaited.
    return false;
}

bool TProYardimci::EngineEkranYakala(IPencereYakalayici& yakalayici, quint32 pencere, QImage& hedef, double dpiOlcek)
{
    try {
        // The scale divides: anything but a positive number fails cleanly instead.
        if (!std::isfinite(dpiOlcek) || dpiOlcek <= 0)
            return false;
        QImage yakalanan = PencereGoruntuYakala(yakalayici, pencere);
        if (yakalanan.isNull() || yakalanan.width() == 0)
            return false;
        if (dpiOlcek != 1) {
            // Example: a 1920×1080 capture at scale 1.5 gives 1280×720.
            const qint64 gen = YuvarlaCift(yakalanan.width() / dpiOlcek);
            const qint64 yuk = YuvarlaCift(yakalanan.height() / dpiOlcek);
            // A very small scale gives huge sizes: 1920 at 0.01 gives 192000, which is over the
            // limit and fails before any allocation or int cast.
            if (gen <= 0 || yuk <= 0 || gen > kYakalamaBoyutSinir || yuk > kYakalamaBoyutSinir)
                return false;
            // Crops or extends from the top-left corner; it does not scale.
            QImage boyutlu(int(gen), int(yuk), yakalanan.format());
            // A failed allocation yields a null image.
            if (boyutlu.isNull())
                return false;
            // With Source composition the capture's pixels, alpha included, replace the black
            // pixels instead of blending with them. Any area beyond the capture stays black.
            boyutlu.fill(Qt::black);
            QPainter p(&boyutlu);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, yakalanan);
            p.end();
            yakalanan = std::move(boyutlu);
        }
        QImage cevrilen = BitmapCevir(yakalanan);
        if (cevrilen.isNull() || cevrilen.width() == 0)
            return false;
        hedef = std::move(cevrilen);
        return true;
    } catch (const std::exception& e) {
        Yaz(QStringLiteral("EngineEkranYakala: %1").arg(QString::fromLocal8Bit(e.what())));
        return false;
    }
}

bool TProYardimci::EngineEkranYakala(IPencereYakalayici& yakalayici, QImage& hedef, double dpiOlcek)
{
    quint32 pencere = 0;
    try {
        // Errors from the window search become a false result, just as a window id of 0 (not
        // found) does.
        pencere = PencereBul(yakalayici, kEngineSinif, kEngineBaslik);
    } catch (const std::exception&) {
        return false;
    }
    if (pencere == 0)
        return false;
    return EngineEkranYakala(yakalayici, pencere, hedef, dpiOlcek);
}

bool TProYardimci::EngineEkranYakala(quint32 pencere, QImage& hedef, double dpiOlcek)
{
    return EngineEkranYakala(MasaustuYakalayici(), pencere, hedef, dpiOlcek);
}

bool TProYardimci::EngineEkranYakala(QImage& hedef, double dpiOlcek)
{
    return EngineEkranYakala(MasaustuYakalayici(), hedef, dpiOlcek);
}

QString TProYardimci::EditorHtmlDuzelt(const QString& html)
{
    const QString crlf = QStringLiteral("\r\n");
    QString s = html;
    s = Aralik(s, QStringLiteral("<script>"), QStringLiteral("</script>"));
    s = Aralik(s, QStringLiteral("<script "), QStringLiteral("</script>"));
    s = Aralik(s, QStringLiteral("<style"), QStringLiteral("</style>"));
    s = Aralik(s, QStringLiteral("<link "), QStringLiteral(">"));
    s = Aralik(s, QStringLiteral("<font"), QStringLiteral(">"));
    s = AsciiDegistir(s, QStringLiteral("</font>"), {});
    s = Aralik(s, QStringLiteral("<picture"), QStringLiteral("</picture>"));
    s = Aralik(s, QStringLiteral("<img "), QStringLiteral(">"));
    s = Aralik(s, QStringLiteral("<a "), QStringLiteral(">"));
    s = AsciiDegistir(s, QStringLiteral("</a>"), {});
    s = Aralik(s, QStringLiteral("<iframe"), QStringLiteral("</iframe>"));
    s = Aralik(s, QStringLiteral(" class=\""), QStringLiteral("\""));
    s = Aralik(s, QStringLiteral("<div "), QStringLiteral(">"), QStringLiteral("<div>"));
    // A meta element ends at its own ">": HTML5 writes <meta charset="utf-8"> without "/>".
    s = Aralik(s, QStringLiteral("<meta "), QStringLiteral(">"));
    s = Aralik(s, QStringLiteral("<input"), QStringLiteral(">"));
    s = AsciiDegistir(s, QStringLiteral("</input>"), {});
    s = Aralik(s, QStringLiteral("<svg"), QStringLiteral(">"));
    s = AsciiDegistir(s, QStringLiteral("</svg>"), {});
    s = Aralik(s, QStringLiteral("<div"), QStringLiteral(">"), QStringLiteral("<none>"));
    s = AsciiDegistir(s, QStringLiteral("</div>"), QStringLiteral("</none>"));
    s = Aralik(s, QStringLiteral("<textarea"), QStringLiteral(">"), QStringLiteral("<none>"));
    s = AsciiDegistir(s, QStringLiteral("</textarea>"), QStringLiteral("</none>"));
    s.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    // The whitespace steps below use QString::replace, which makes one non-overlapping pass from
    // the left for each call. Example: four spaces become two after the 3-space step, and then one
    // after the 2-space step.
    s.replace(QChar(u'\t'), QChar(u' '));
    s.replace(QString(9, u' '), QStringLiteral(" "));
    s.replace(QString(5, u' '), QStringLiteral(" "));
    s.replace(QString(3, u' '), QStringLiteral(" "));
    s.replace(QString(2, u' '), QStringLiteral(" "));
    // These steps run after the collapse, so one pass takes off the single space left beside a
    // line break.
    s.replace(QStringLiteral(" ") + crlf, crlf);
    s.replace(crlf + QStringLiteral(" "), crlf);
    // Example: five line breaks become three after the first step, and then two after the second.
    s.replace(crlf.repeated(4), crlf.repeated(2));
    s.replace(crlf.repeated(3), crlf.repeated(2));
    return s;
}

bool TProYardimci::DosyaUzantiKontrol(const QString& uzanti)
{
    static const std::array<QLatin1String, 8> kUzantilar = {
        QLatin1String(".lumascrip"), QLatin1String(".txt"),  QLatin1String(".htm"), QLatin1String(".html"),
        QLatin1String(".docx"),      QLatin1String(".pptx"), QLatin1String(".rtf"), QLatin1String(".pdf")};
    // The dot is part of the match and case is ignored for ASCII: ".TXT" passes, but "txt" does
    // not.
    const QString kucuk = AsciiKucuk(uzanti);
    return std::any_of(kUzantilar.begin(), kUzantilar.end(), [&](QLatin1String u) { return kucuk == u; });
}

void TProYardimci::AdreseGit(IAcici& acici, const QString& adres, const QString& /*komut*/,
                             const QString& /*parametre*/)
{
    // Addresses reach here from network replies too: web pages only, never a file or a program.
    const QUrl url(Kirp(adres), QUrl::StrictMode);
    const QString sema = url.scheme();
    // A URL needs a host and an http or https scheme; "file:" and "javascript:" addresses are
    // refused. The command and parameter arguments are not used.
    if (!url.isValid() || url.host().isEmpty() || (sema != QLatin1String("http") && sema != QLatin1String("https"))) {
        Yaz(QStringLiteral("AdreseGit: refused to open \"%1\" (only http and https pages are opened)")
                .arg(GunlukMetin(adres)));
        return;
    }
    acici.Ac(url);
}

void TProYardimci::AdreseGit(const QString& adres, const QString& komut, const QString& parametre)
{
    // One opener is created on the first call and used by every later call.
    static TQtAcici acici;
    AdreseGit(acici, adres, komut, parametre);
}

QByteArray TProYardimci::GoruntuKodla(const QImage& resim, double boyutOran, bool /*jpg*/)
{
    if (resim.isNull())
        throw THata(QStringLiteral("GoruntuKodla: there is no picture to code"));
    // NaN would get through clamp, so it becomes 1 first. The clamp also covers infinities: 2.0
    // becomes 1 and -inf becomes 0.1.
    if (std::isnan(boyutOran))
        boyutOran = 1;
    boyutOran = std::clamp(boyutOran, 0.1, 1.0);
    QImage olcekli;
    const QImage* kaynak = &resim;
    if (boyutOran != 1) {
        // Example: a 1920-wide picture at 0.5 becomes 960 wide. The lower bound of 1 keeps each
        // side at least one pixel.
        const int gen = int(std::max<qint64>(1, YuvarlaCift(resim.width() * boyutOran)));
        const int yuk = int(std::max<qint64>(1, YuvarlaCift(resim.height() * boyutOran)));
        olcekli = resim.scaled(gen, yuk, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (olcekli.isNull())
            throw THata(QStringLiteral("GoruntuKodla: the picture could not be scaled"));
        kaynak = &olcekli;
    }
    QByteArray png;
    QBuffer akis(&png);
    akis.open(QIODevice::WriteOnly);
    // The output is always PNG whatever the third argument says; it is written to the in-memory
    // buffer and returned as base64 text.
    if (!kaynak->save(&akis, "PNG"))
        throw THata(QStringLiteral("GoruntuKodla: the picture could not be saved as PNG"));
    return png.toBase64();
}
