// The studio's main window opening large plain-text documents: PDFs of 50, 500 and 5 000 pages and a text file of
// 22 000 lines. For each it prints the conversion alone, the whole open (read, convert, import, sheet, story list)
// and the longest the event loop was then held while the editor lays the document out, and the paragraphs made.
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
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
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

// The longest single turn of the event loop until the editor's layout reached the last block.
double EnUzunTur(TEditorGorunum* editor, double& toplamMs)
{
    QElapsedTimer toplam, tur;
    toplam.start();
    double enUzun = 0;
    const QTextBlock son = editor->document()->lastBlock();
    while (son.layout()->lineCount() == 0 && toplam.elapsed() < 600000) {
        tur.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        enUzun = std::max(enUzun, tur.nsecsElapsed() / 1e6);
    }
    toplamMs = toplam.nsecsElapsed() / 1e6;
    return enUzun;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dizin;
    for (const char* ad : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        qputenv(ad, dizin.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Ayar.Init();
    Ayar.AyarlariGetir();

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
        t.start();
        if (!ekran.EditorDosyaAc(yol))
            return 1;
        const double acma = t.nsecsElapsed() / 1e6;
        double yerlesim = 0;
        const double tur = EnUzunTur(ekran.Editor, yerlesim);
        std::printf("%-18s %8lld bytes: conversion %6.0f ms, open %6.0f ms, then laid out in %6.0f ms with the "
                    "event loop held at most %4.0f ms; %d paragraphs, %.0f px\n",
                    o.ad, qlonglong(QFileInfo(yol).size()), donusturme, acma, yerlesim, tur,
                    ekran.Editor->document()->blockCount(),
                    ekran.Editor->document()->documentLayout()->documentSize().height());
        std::fflush(stdout);
    }
    ekran.SorusuzKapat();
    return 0;
}
