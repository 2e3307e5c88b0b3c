// The studio's main window opening large plain-text documents: PDFs of 50, 500 and 5 000 pages and a text file of
// 22 000 lines. For each it prints the conversion alone, the whole open (read, convert, import, sheet, story list)
// and the longest the event loop was then held while the editor lays the document out, and the paragraphs made.
// Last, the built studio is started with the 5 000-page PDF to open and sent SIGTERM at moments of that open: how
// long it takes to end, its exit code and whether the last script was written.
#include "BenchStudioOrtam.h"

#include <platform/dialogs/DiyalogSahte.h>
#include <shared/imports/Studio.h>
#include <shared/settings/Ayar.h>
#include <studio/AnaEkran.h>
#include <studio/editor/EditorGorunum.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QEventLoop>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

constexpr int kSayfaSatir = 45;

QString Satir(int sayfa, int satir)
{
    return QStringLiteral("Page %1, line %2: the council met on Tuesday evening to discuss the new bridge.")
        .arg(sayfa)
        .arg(satir);
}

// A bulletin as an office suite prints it: 45 lines of 10 pt text a page, a blank line after every fifth.
void PdfYaz(const QString& yol, int sayfalar)
{
    QPdfWriter yazici(yol);
    yazici.setResolution(72);
    QPainter boya(&yazici);
    boya.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    for (int s = 1; s <= sayfalar; ++s) {
        if (s > 1)
            yazici.newPage();
        for (int l = 1; l <= kSayfaSatir; ++l)
            boya.drawText(40, 40 + l * 16 + (l / 5) * 16, Satir(s, l));
    }
}

void MetinYaz(const QString& yol, int satirlar)
{
    QByteArray metin;
    for (int i = 1; i <= satirlar; ++i)
        metin += Satir(i / kSayfaSatir + 1, i).toUtf8() + (i % 5 == 0 ? "\n\n" : "\n");
    QFile f(yol);
    if (f.open(QIODevice::WriteOnly))
        f.write(metin);
}

// Opens yol as File > Open does and runs the event loop until the document is in the editor and laid out to its
// end; tutmaMs gets the longest the main thread was held meanwhile (the gaps of a 10 ms timer, less its period).
double Ac(TAnaEkran& ekran, const QString& yol, double& tutmaMs)
{
    QElapsedTimer toplam, son;
    toplam.start();
    son.start();
    tutmaMs = 0;
    QTimer tik;
    tik.setInterval(10);
    QEventLoop dongu;
    QObject::connect(&tik, &QTimer::timeout, &dongu, [&] {
        tutmaMs = std::max(tutmaMs, son.nsecsElapsed() / 1e6 - 10);
        son.start();
        if (!ekran.Dosyalar().Aciliyor() && ekran.Editor->document()->lastBlock().layout()->lineCount() > 0 &&
            ekran.Editor->document()->toPlainText().contains(QLatin1String("line 1:")))
            dongu.quit();
    });
    tik.start();
    ekran.Dosyalar().EditorDosyaAcBaslat(yol);
    tutmaMs = std::max(tutmaMs, son.nsecsElapsed() / 1e6);
    son.start();
    dongu.exec();
    return toplam.nsecsElapsed() / 1e6;
}

quint16 BosPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// The built studio, fresh folders, opening yol; SIGTERM after gecikmeMs. Returns how long it took to end, -1 when
// it did not end within a minute.
double SinyalOlc(const QString& yol, int gecikmeMs, int& cikis, bool& sonBelge)
{
    QTemporaryDir kok;
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    ortam.insert(QStringLiteral("HOME"), kok.path());
    for (const char* ad : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dizin = kok.path() + QLatin1Char('/') + QString::fromLatin1(ad).section('_', 1, 1).toLower();
        QDir().mkpath(dizin);
        QFile::setPermissions(dizin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ortam.insert(QLatin1String(ad), dizin);
    }
    ortam.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ortam.insert(QStringLiteral("LUMASCRIP_UPDATE_SERVER"), QStringLiteral("http://127.0.0.1:9"));
    // MOS ports of its own, so another studio on this machine is not met.
    const QString veri = kok.path() + QStringLiteral("/data/Lumascrip Studio/");
    QDir().mkpath(veri);
    QFile ayar(veri + QStringLiteral("LM Studio Settings.ini"));
    if (ayar.open(QIODevice::WriteOnly))
        ayar.write(QStringLiteral("[Mos]\r\nPortLower=%1\r\nPortUpper=%2\r\n").arg(BosPort()).arg(BosPort()).toUtf8());
    ayar.close();
    QProcess studio;
    studio.setProcessEnvironment(ortam);
    studio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    studio.start(QStringLiteral(STUDIO_YOL), {yol});
    if (!studio.waitForStarted())
        return -1;
    QTest::qWait(gecikmeMs); // the moment itself is what is measured: the open runs meanwhile
    QElapsedTimer t;
    t.start();
    ::kill(pid_t(studio.processId()), SIGTERM);
    if (!studio.waitForFinished(60000)) {
        studio.kill();
        studio.waitForFinished();
        return -1;
    }
    cikis = studio.exitCode();
    sonBelge = QFileInfo::exists(kok.path() + QStringLiteral("/data/Lumascrip Studio/Editor/LastText.dat"));
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dizin;
    BenchKlasorAyarla(dizin);
    QApplication app(argc, argv);
    Ayar.Init();
    Ayar.AyarlariGetir();
    Ayar.Mos_PortLower = BosPort();
    Ayar.Mos_PortUpper = BosPort();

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

    struct TOrnek {
        const char* ad;
        int sayfa; // 0: the text file
    };
    for (const TOrnek o : {TOrnek{"PDF, 50 pages", 50}, TOrnek{"PDF, 500 pages", 500}, TOrnek{"PDF, 5000 pages", 5000},
                           TOrnek{"text, 22000 lines", 0}}) {
        // A count on the command line runs that document alone (0: the text file).
        if (argc > 1 && QByteArray(argv[1]).toInt() != o.sayfa)
            continue;
        const QString yol = dizin.filePath(o.sayfa ? QStringLiteral("b%1.pdf").arg(o.sayfa) : "m.txt");
        if (o.sayfa)
            PdfYaz(yol, o.sayfa);
        else
            MetinYaz(yol, 22000);
        QElapsedTimer t;
        double donusturme = 0;
        if (o.sayfa) {
            t.start();
            TStudio::DosyaPdfMetinGetir(yol);
            donusturme = t.nsecsElapsed() / 1e6;
        }
        double tutma = 0;
        const double acma = Ac(ekran, yol, tutma);
        std::printf("%-18s %8lld bytes: conversion %6.0f ms; opened and laid out to its end in %6.0f ms, the main "
                    "thread held at most %4.0f ms; %d paragraphs\n",
                    o.ad, qlonglong(QFileInfo(yol).size()), donusturme, acma, tutma,
                    ekran.Editor->document()->blockCount());
        std::fflush(stdout);
    }
    ekran.SorusuzKapat();

    if (argc > 1 && QByteArray(argv[1]).toInt() != 5000)
        return 0;
    const QString buyuk = dizin.filePath(QStringLiteral("b5000.pdf"));
    for (int gecikme : {500, 1500, 3000, 6000, 10000}) {
        int cikis = -1;
        bool sonBelge = false;
        const double ms = SinyalOlc(buyuk, gecikme, cikis, sonBelge);
        std::printf("SIGTERM %5d ms after the start with the 5000-page PDF to open: ended in %6.0f ms, exit code %d, "
                    "last script %s\n",
                    gecikme, ms, cikis, sonBelge ? "written" : "not written");
        std::fflush(stdout);
    }
    return 0;
}
