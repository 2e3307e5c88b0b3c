// The studio's main thread while a large iNews rundown comes in: a queue with one story of about 5 MB (and nine
// small ones) on the loopback FTP server, loaded by the rundown pane, then changed on the server twice while the
// auto update runs, the second time into one paragraph of 5 MB. Prints the longest time the main thread was held
// (the largest gap between two ticks of a 5 ms timer) for each, from the request until the window is idle again.
#include <platform/dialogs/DiyalogSahte.h>
#include <shared/document/EditorIcerik.h>
#include <shared/settings/Ayar.h>
#include <studio/AnaEkran.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/rundown/AkisPanel.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Kuyruk() joins this path under the server's ftp folder, and main also writes it into the
// settings' RundownList.
const QString kKuyruk = QStringLiteral("/SHOW/.RUNDOWN");
// The same user and password reach the server through its environment and the studio through its
// settings file, so the login matches.
const QString kKullanici = QStringLiteral("haber");
const QString kParola = QStringLiteral("Gizli-Parola-7");

// A story code is 0000A followed by i padded to three digits, e.g. Kod(7) gives 0000A007. It names
// the story file and fills its storyid.
QString Kod(int i)
{
    return QStringLiteral("0000A%1").arg(i, 3, 10, QLatin1Char('0'));
}

// Creates the parent folders first; true only when the whole buffer was written.
bool Yaz(const QString& yol, const QByteArray& veri)
{
    QDir().mkpath(QFileInfo(yol).absolutePath());
    QFile f(yol);
    return f.open(QIODevice::WriteOnly) && f.write(veri) == veri.size();
}

// One story file with about hedefBayt of paragraphs (tek: of one paragraph).
QByteArray Hikaye(int i, int surum, qsizetype hedefBayt, bool tek)
{
    // Each body begins with this version line. main looks for "Story 1, version N." in the editor
    // to see which version arrived.
    QByteArray govde = "<p>Story " + QByteArray::number(i) + ", version " + QByteArray::number(surum) + ".</p>";
    // With tek, one paragraph is grown sentence by sentence to hedefBayt, so the loop after it
    // adds nothing. With hedefBayt 0, neither loop runs and the story is only its version line.
    if (tek) {
        govde += "<p>";
        while (govde.size() < hedefBayt)
            govde += "The council met on Tuesday evening to discuss the new bridge over the river. ";
        govde += "</p>";
    }
    while (govde.size() < hedefBayt)
        govde += "<p>The council met on Tuesday evening to discuss the new bridge over the river. Residents asked "
                 "how long the works would take, who would pay for the detour and whether the market could stay "
                 "open on Saturdays. The mayor said the first lorries would cross it in spring.</p>";
    // The size target covers only the body; the nsml head and fields come on top of it.
    return "<nsml><head><meta words=30 rate=180><storyid>" + Kod(i).toUtf8() +
           "</storyid></head><fields><f id=title>STORY " + QByteArray::number(i) +
           "</f><f id=presenter>ANNA</f></fields><body>" + govde + "</body></nsml>";
}

// Serves the queue from a python3 FTP process over a folder under kok. Hazirla writes the story
// files and listing before Baslat starts the process. While it runs, HikayeYaz followed by
// ListeYaz changes a story.
class TSunucu {
public:
    explicit TSunucu(const QString& kok) : FKok(kok) {}
    // Kills the server process and waits up to five seconds for it to end.
    ~TSunucu()
    {
        FSurec.kill();
        FSurec.waitForFinished(5000);
    }
    // main passes kok with a trailing slash, so this gives kok + ftp/SHOW/.RUNDOWN.
    QString Kuyruk() const { return FKok + QStringLiteral("ftp") + kKuyruk; }
    bool Hazirla(qsizetype buyukBayt)
    {
        // Story 1 gets the large body; stories 2 to 10 get only their version line.
        for (int i = 1; i <= 10; ++i) {
            if (!HikayeYaz(i, 1, i == 1 ? buyukBayt : 0))
                return false;
        }
        return ListeYaz();
    }
    bool HikayeYaz(int i, int surum, qsizetype bayt, bool tek = false)
    {
        // The version is stored at index i - 1 so ListeYaz can put it into the listing; i runs
        // from 1 to 10.
        FSurum[i - 1] = surum;
        return Yaz(Kuyruk() + QLatin1Char('/') + Kod(i), Hikaye(i, surum, bayt, tek));
    }
    bool ListeYaz()
    {
        QByteArray l;
        // Writes one listing line per story, with the version as eight hex digits: version 3 gives
        // 00000003. A rewritten story therefore changes its listing line.
        for (int i = 1; i <= 10; ++i)
            l += QStringLiteral("-rw-r--r-- 1 inews inews 300 2026-12-16 10:15:02 %1:%2:675FF00E STORY %3\n")
                     .arg(Kod(i))
                     .arg(FSurum[i - 1], 8, 16, QLatin1Char('0'))
                     .arg(i)
                     .toUtf8();
        return Yaz(Kuyruk() + QStringLiteral("/liste.txt"), l);
    }
    quint16 Baslat()
    {
        // The server is given this file for its port. The loop below polls for it every 20 ms
        // until it exists, the process stops, or 30 s pass.
        const QString portDosya = FKok + QStringLiteral("port");
        QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
        ortam.insert(QStringLiteral("INEWS_KULLANICI"), kKullanici);
        ortam.insert(QStringLiteral("INEWS_PAROLA"), kParola);
        FSurec.setProcessEnvironment(ortam);
        FSurec.setStandardErrorFile(FKok + QStringLiteral("sunucu.log"));
        FSurec.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(INEWS_FTP_BETIK), QStringLiteral("--kok"), FKok + QStringLiteral("ftp"),
                      QStringLiteral("--port-dosya"), portDosya, QStringLiteral("--log"),
                      FKok + QStringLiteral("komut.log")});
        QDeadlineTimer son(30000);
        while (!QFile::exists(portDosya) && FSurec.state() != QProcess::NotRunning && !son.hasExpired())
            QTest::qWait(20);
        QFile f(portDosya);
        // Returns 0 when the file is missing or holds no number, and main treats 0 as a failed
        // start.
        return f.open(QIODevice::ReadOnly) ? quint16(f.readAll().toUInt()) : 0;
    }

private:
    QString FKok;
    QProcess FSurec;
    // Versions of stories 1 to 10, zero until HikayeYaz writes them.
    int FSurum[10] = {};
};

// Listening on port 0 lets the system pick a free port. The socket closes on return, so the number
// is free at that moment but not held; it is 0 if listen fails.
quint16 BosPort()
{
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

// The main thread's longest hold while bitti() is not yet true, and for a second after (the deferred work).
struct TOlcum {
    // The largest tick gap in ms, 5 ms period included; Tamam is whether bitti() held before the
    // deadline.
    double EnUzunMs = 0;
    bool Tamam = false;
};
// A 5 ms timer records the time since its previous tick. A late tick means the main thread was
// busy, so the largest gap is the longest hold.
TOlcum Olc(const std::function<void()>& baslat, const std::function<bool()>& bitti)
{
    QElapsedTimer saat;
    saat.start();
    qint64 onceki = saat.nsecsElapsed();
    TOlcum o;
    QTimer tik;
    tik.setInterval(5);
    QObject::connect(&tik, &QTimer::timeout, [&] {
        const qint64 simdi = saat.nsecsElapsed();
        o.EnUzunMs = std::max(o.EnUzunMs, (simdi - onceki) / 1e6);
        onceki = simdi;
    });
    tik.start();
    // Reset right before baslat, so a hold inside baslat shows up as the gap to the first tick.
    onceki = saat.nsecsElapsed();
    baslat();
    // bitti() gets up to five minutes; events are processed in slices of at most 5 ms, and bitti()
    // is polled between them.
    QDeadlineTimer son(300000);
    while (!bitti() && !son.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    o.Tamam = bitti();
    // One more second of events, so holds from work deferred past bitti() are still counted.
    QDeadlineTimer sakin(1000);
    while (!sakin.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The hold that ends with the start of the measurement's own step counts too.
    const qint64 simdi = saat.nsecsElapsed();
    o.EnUzunMs = std::max(o.EnUzunMs, (simdi - onceki) / 1e6);
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dizin;
    const QString kok = dizin.path() + QLatin1Char('/');
    // Points HOME and the XDG folders into the temporary directory, so the studio's files resolve
    // there.
    for (const char* ad : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        qputenv(ad, dizin.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", kok.toUtf8() + "run");
    QDir().mkpath(kok + QStringLiteral("run"));
    // The runtime folder is made owner-only (read, write, execute).
    QFile::setPermissions(kok + QStringLiteral("run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Runs offscreen unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // 5 * 1024 * 1024 = 5 242 880 bytes for story 1.
    constexpr qsizetype kBuyukBayt = 5 * 1024 * 1024;
    TSunucu sunucu(kok);
    if (!sunucu.Hazirla(kBuyukBayt))
        return 1;
    const quint16 port = sunucu.Baslat();
    if (port == 0) {
        std::printf("the FTP server (python3-pyftpdlib) did not start\n");
        return 1;
    }
    // The settings give two free ports as the MOS range and turn rundown auto-load and keeping
    // off. They point iNews at the loopback server with passive binary FTP, and list the queue
    // followed by a semicolon.
    const QString ini =
        QStringLiteral("[Mos]\r\nPortLower=%1\r\nPortUpper=%2\r\nAutoLoadRundowns=0\r\nKeepRundowns=0\r\n"
                       "[INews]\r\nAddress=127.0.0.1\r\nPort=%3\r\nUser=%4\r\nPass=%5\r\nFtpSecure=0\r\n"
                       "FtpPassive=1\r\nFtpBinary=1\r\nRundownList=%6;\r\n")
            .arg(BosPort())
            .arg(BosPort())
            .arg(port)
            .arg(kKullanici, kParola, kKuyruk);
    if (!Yaz(kok + QStringLiteral("Lumascrip Studio/LM Studio Settings.ini"), ini.toUtf8()))
        return 1;

    TDiyalogSahte diyalog;
    TAnaEkran::TBaglam baglam;
    baglam.Diyalog = &diyalog;
    baglam.SoketDinle = false;
    baglam.SurumGecikmeMs = -1;
    TAnaEkran ekran(baglam);
    ekran.showNormal();
    ekran.resize(1920, 1080);
    if (!QTest::qWaitForWindowExposed(&ekran))
        return 1;
    // The load counts as finished once this panel's Yukleniyor() turns false.
    TAkisPanel& panel = ekran.AkisPanel();

    // Selects the iNews page and its first row, then runs the double-click handler, as the
    // operator opens the queue.
    TOlcum yukleme = Olc(
        [&] {
            ekran.AkisSayfalar->setCurrentWidget(ekran.AkisSayfaInews);
            ekran.AkisListeInews->setCurrentRow(0);
            ekran.AkisListeInewsDblClick();
        },
        [&] { return !panel.Yukleniyor(); });
    // A finished load counts only when the editor holds story 1's version-1 line.
    yukleme.Tamam = yukleme.Tamam && ekran.EditorHtml().contains(QStringLiteral("Story 1, version 1."));
    std::printf("load a queue with a %lld-byte story: main thread held at most %.0f ms%s (%d blocks)\n",
                qlonglong(kBuyukBayt), yukleme.EnUzunMs, yukleme.Tamam ? "" : " (the load did not finish)",
                ekran.Editor->document()->blockCount());

    // The auto-update button is found by object name. It is clicked here to start the updates and
    // clicked again after both measurements.
    auto* oto = ekran.findChild<QToolButton*>(QStringLiteral("AkisListeGuncelleFtp"));
    oto->click();
    QTest::qWait(200);
    // Looked at by the content's generation: reading a 5 MB editor back on every turn would hold the thread itself.
    const auto yenile = [&](int surum, bool tek) {
        // The generation is read before the server changes, and any change of it ends the
        // measurement.
        const int nesil = EditorIcerik::BelgeNesil(ekran.Editor->document());
        TOlcum o = Olc(
            [&] {
                // The story file is written before the listing that carries its new version.
                sunucu.HikayeYaz(1, surum, kBuyukBayt, tek);
                sunucu.ListeYaz();
            },
            [&] { return EditorIcerik::BelgeNesil(ekran.Editor->document()) != nesil; });
        // As with the load, the editor must also hold the new version's line.
        o.Tamam = o.Tamam && ekran.EditorHtml().contains(QStringLiteral("Story 1, version %1.").arg(surum));
        std::printf("the auto update brings the changed %lld-byte story%s: main thread held at most %.0f ms%s\n",
                    qlonglong(kBuyukBayt), tek ? " (one paragraph)" : "", o.EnUzunMs,
                    o.Tamam ? "" : " (the change did not show)");
        return o.Tamam;
    };
    // Version 2 in many paragraphs, then version 3 as one paragraph; the && skips the second when
    // the first fails.
    const bool yenilendi = yenile(2, false) && yenile(3, true);
    oto->click();
    diyalog.Cevaplar.clear();
    ekran.SorusuzKapat();
    // Exits 0 only when the load and both updates passed.
    return yukleme.Tamam && yenilendi ? 0 : 1;
}
