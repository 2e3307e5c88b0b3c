// The story list of a 300- and a 3000-story script: one character typed into a heading, then the rebuild the pause
// brings (headings, ids, titles, rows and the stories in view), on the main thread; prints median and worst, as
// wall-clock time and as the main thread's own CPU time (which a loaded machine does not stretch).
#include "BenchStudioOrtam.h"

#include <shared/document/EditorIcerik.h>
#include <shared/document/EditorStil.h>
#include <shared/document/MetinEditorAdaptor.h>
#include <shared/settings/Ayar.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/stories/HaberListe.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

QString Senaryo(int haberSayisi)
{
    QString html;
    for (int h = 1; h <= haberSayisi; ++h) {
        html += QStringLiteral("<h1 id=\"haber%1\"%2>Story %3: council meets on the new bridge</h1>")
                    .arg(h, 7, 10, QLatin1Char('0'))
                    .arg(h % 7 == 0 ? QStringLiteral(" disabled=\"\"") : QString())
                    .arg(h);
        for (int p = 0; p < 4; ++p)
            html += QStringLiteral("<p>The council met on Tuesday evening to discuss the new bridge over the river. "
                                   "Residents asked how long the works would take and who would pay for the "
                                   "detour.</p>");
    }
    return html;
}

double Medyan(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double IsParcacigiMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One script size: false when the list does not hold every story.
bool Olc(int haberSayisi)
{
    QWidget pencere;
    auto* duzen = new QHBoxLayout(&pencere);
    auto* liste = new QTableWidget(&pencere);
    auto* editor = new TEditorGorunum(&pencere);
    liste->setFixedWidth(281);
    duzen->addWidget(liste);
    duzen->addWidget(editor, 1);
    pencere.resize(1600, 1000);
    TMetinEditorAdaptor belge(*editor, nullptr, false);
    TEditorStilParametre p;
    EditorStil::EditorStilAyarlariOku(Ayar, p);
    EditorStil::EditorStilUygula(belge, EditorStil::EditorStilMetniOlustur(p));
    THaberListe::TBaglam b;
    b.Liste = liste;
    b.Editor = editor;
    b.Belge = &belge;
    THaberListe haberler(b);
    pencere.show();
    EditorIcerik::EditorHtmlAyarla(belge, Senaryo(haberSayisi));
    haberler.HaberListeGuncelle(-1);
    QApplication::processEvents();
    editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum() / 2);

    std::vector<double> sureler, islemci;
    for (int i = 0; i < 40; ++i) {
        // Type into the heading of a story in the middle, as the operator renames a story.
        QTextCursor c(belge.Belge()->findBlockByNumber(belge.Belge()->blockCount() / 2));
        c.movePosition(QTextCursor::EndOfBlock);
        c.insertText(QStringLiteral("x"));
        QElapsedTimer saat;
        saat.start();
        const double bas = IsParcacigiMs();
        haberler.HaberListeGuncelle(-1);
        liste->viewport()->repaint();
        islemci.push_back(IsParcacigiMs() - bas);
        sureler.push_back(saat.nsecsElapsed() / 1e6);
        QApplication::processEvents();
    }
    if (int(haberler.EditorAkis().Haberler.size()) != haberSayisi) {
        std::fprintf(stderr, "the list has %d stories, not %d\n", int(haberler.EditorAkis().Haberler.size()),
                     haberSayisi);
        return false;
    }
    std::printf("story list, %d stories: rebuild after a one-character edit, painted: median %.1f ms (main-thread CPU "
                "%.1f ms), worst %.1f ms (%zu runs)\n",
                haberSayisi, Medyan(sureler), Medyan(islemci), *std::max_element(sureler.begin(), sureler.end()),
                sureler.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dizin;
    BenchKlasorAyarla(dizin);
    QApplication app(argc, argv);
    Ayar.Init();
    for (int haberSayisi : {300, 3000})
        if (!Olc(haberSayisi))
            return 1;
    return 0;
}
