// The studio's editor with a 1 MB script: opening the file (read, import, style, layout at the window's width) and
// typing a character at its end (the update, painted); prints median and worst of each. The typing is measured
// twice: on the editor alone and in the main window, where every keystroke also sets the tool bands from the caret.
#include "BenchStudioOrtam.h"

#include <platform/dialogs/DiyalogSahte.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/EditorStil.h>
#include <shared/document/MetinEditorAdaptor.h>
#include <shared/settings/Ayar.h>
#include <studio/AnaEkran.h>
#include <studio/editor/EditorDosya.h>
#include <studio/editor/EditorGorunum.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds a UTF-8 HTML script of at least hedefBayt bytes, starting with a byte-order mark. Each
// story is an h1 followed by ten identical paragraphs. The size is checked only before each story,
// so the result overshoots by up to one story plus the closing tags.
QByteArray Senaryo(qsizetype hedefBayt)
{
    QByteArray html = "\xEF\xBB\xBF<html><body>";
    int haber = 0;
    while (html.size() < hedefBayt) {
        ++haber;
        // The id pads the story number to seven digits, so story 42 gets the id haber0000042,
        // while the visible title keeps a plain 42.
        html += QStringLiteral("<h1 id=\"haber%1\">Story %2: council meets on the new bridge</h1>")
                    .arg(haber, 7, 10, QLatin1Char('0'))
                    .arg(haber)
                    .toUtf8();
        for (int p = 0; p < 10; ++p)
            html += "<p>The council met on Tuesday evening to discuss the new bridge over the river. Residents "
                    "asked how long the works would take, who would pay for the detour and whether the market "
                    "could stay open on Saturdays. The mayor said the first lorries would cross it in spring, and "
                    "that <b>the old bridge</b> would stay open for walkers until the summer. Engineers will present "
                    "the final plans next month, after the flood survey is complete and the costs are known.</p>";
    }
    return html + "</body></html>";
}

// Takes the vector by value, so sorting does not reorder the caller's samples. For an even size it
// returns the upper middle, e.g. index 100 of 200 keystrokes; of the 5 open times it returns index
// 2. It expects a non-empty vector.
double Medyan(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Index size*99/100 picks the 99th-percentile sample: for 200 keystrokes that is index 198, the
// second-largest.
double P99(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() * 99 / 100];
}

// Sends 200 keys to the widget and returns each one's time in milliseconds, from the key event to
// the end of the events it queued.
std::vector<double> Yaz(QWidget* editor)
{
    // Focus is set and pending events flushed first, so the key clicks reach the editor and the
    // setup's own events are not timed in the first sample.
    editor->setFocus();
    QCoreApplication::processEvents();
    std::vector<double> yazma;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer t;
        t.start();
        // Words, so the line wraps and every character lands in view.
        QTest::keyClick(editor, i % 6 == 5 ? Qt::Key_Space : Qt::Key_A);
        QCoreApplication::processEvents(); // the repaint the keystroke asked for
        // Dividing nsecsElapsed by 1e6 keeps fractions of a millisecond, which the two-decimal
        // printout needs.
        yazma.push_back(t.nsecsElapsed() / 1e6);
    }
    return yazma;
}

} // namespace

int main(int argc, char** argv)
{
    // Created first and kept until main returns: the script file is written into it, and it is
    // handed to BenchKlasorAyarla before the QApplication exists.
    QTemporaryDir dizin;
    BenchKlasorAyarla(dizin);
    QApplication app(argc, argv);
    Ayar.Init();
    Ayar.AyarlariGetir();

    const QString yol = dizin.filePath(QStringLiteral("buyuk.lumascrip"));
    const QByteArray bayt = Senaryo(1024 * 1024);
    QFile f(yol);
    // A failed open or a short write ends the run with exit code 1 before anything is timed.
    if (!f.open(QIODevice::WriteOnly) || f.write(bayt) != bayt.size())
        return 1;
    f.close();

    QWidget pencere;
    auto* duzen = new QVBoxLayout(&pencere);
    auto* editor = new TEditorGorunum(&pencere);
    duzen->addWidget(editor);
    pencere.resize(1100, 900);
    pencere.show();
    // The window must be exposed, or the repaints timed below would not paint; if it never is, the
    // run exits with 1.
    if (!QTest::qWaitForWindowExposed(&pencere))
        return 1;
    // The editor is wrapped and styled here, before the timed loop, so the open times below do not
    // include applying the style.
    TMetinEditorAdaptor belge(*editor, nullptr, false);
    TEditorStilParametre p;
    EditorStil::EditorStilAyarlariOku(Ayar, p);
    EditorStil::EditorStilUygula(belge, EditorStil::EditorStilMetniOlustur(p));
    TDiyalogSahte diyalog;
    TEditorDosya dosya({.Editor = editor, .Belge = &belge, .Diyalog = &diyalog});
    editor->OlcekAyarla(0.55); // an editor of 1100 px as the window shows it at start

    std::vector<double> acma;
    // The same file is opened five times. Each sample ends with a synchronous viewport repaint, so
    // the layout the paint needs is counted in it.
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        dosya.EditorDosyaAc(yol);
        editor->viewport()->repaint();
        acma.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("open a 1 MB script (%lld bytes, %d blocks): median %.0f ms, max %.0f ms\n", qlonglong(bayt.size()),
                editor->document()->blockCount(), Medyan(acma), *std::max_element(acma.begin(), acma.end()));

    // Moving the caret to the end makes every keystroke append to the last paragraph of the 1 MB
    // text.
    editor->moveCursor(QTextCursor::End);
    const std::vector<double> yazma = Yaz(editor);
    std::printf("type a character at the end: median %.2f ms, p99 %.2f ms, max %.2f ms\n", Medyan(yazma), P99(yazma),
                *std::max_element(yazma.begin(), yazma.end()));

    TAnaEkran::TBaglam baglam;
    baglam.Diyalog = &diyalog;
    baglam.SoketDinle = false;
    baglam.SurumGecikmeMs = -1;
    TAnaEkran ekran(baglam);
    ekran.showNormal();
    ekran.resize(1920, 1080);
    // The open is tried only once the window is exposed; either failure exits with 1.
    if (!QTest::qWaitForWindowExposed(&ekran) || !ekran.EditorDosyaAc(yol))
        return 1;
    ekran.EditorOlcek->setValue(55); // as the editor alone above
    ekran.Editor->moveCursor(QTextCursor::End);
    const std::vector<double> penceredeYazma = Yaz(ekran.Editor);
    std::printf("in the main window (editor %d px at %.0f %%, tool bands following the caret): median %.2f ms, "
                "p99 %.2f ms, max %.2f ms\n",
                ekran.Editor->width(), ekran.Editor->Olcek() * 100, Medyan(penceredeYazma), P99(penceredeYazma),
                *std::max_element(penceredeYazma.begin(), penceredeYazma.end()));
    ekran.SorusuzKapat();
    return 0;
}
