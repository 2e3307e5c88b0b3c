// The studio's editor opening word-processor packages that inflate: a small file whose main part unpacks to 62 MiB
// of 1.71 million short paragraphs (refused at the paragraph cap), and the largest documents the caps let through
// (all the paragraphs, all the characters). Prints the time of each open through the editor's open path and the
// process's peak resident memory during it.
#include "BenchStudioOrtam.h"

#include <platform/dialogs/DiyalogSahte.h>
#include <shared/document/EditorStil.h>
#include <shared/document/MetinEditorAdaptor.h>
#include <shared/imports/BicimliMetin.h>
#include <shared/settings/Ayar.h>
#include <studio/editor/EditorDosya.h>
#include <studio/editor/EditorGorunum.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

#include <zip.h>

namespace {

// Wraps adet copies of the paragraph in a document header and body. The reserve means the buffer,
// up to 62 MiB, is allocated once and not grown as each copy is added.
QByteArray Belge(const QByteArray& paragraf, qint64 adet)
{
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                     R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)";
    xml.reserve(paragraf.size() * adet + 200);
    for (qint64 i = 0; i < adet; ++i)
        xml += paragraf;
    return xml + "</w:body></w:document>";
}

// Writes a package holding only word/document.xml. It returns false when libzip fails to open the
// file, add the entry or close.
bool DocxYaz(const QString& yol, const QByteArray& belge)
{
    int hata = 0;
    zip_t* arsiv = zip_open(QFile::encodeName(yol).constData(), ZIP_CREATE | ZIP_TRUNCATE, &hata);
    if (!arsiv)
        return false;
    // The last argument 0 leaves the buffer owned by belge, so libzip does not free it.
    zip_source_t* kaynak = zip_source_buffer(arsiv, belge.constData(), zip_uint64_t(belge.size()), 0);
    if (!kaynak || zip_file_add(arsiv, "word/document.xml", kaynak, ZIP_FL_ENC_UTF_8) < 0) {
        zip_discard(arsiv);
        return false;
    }
    // Index 0 is the single entry just added. Level 9 gives the smallest file for the inflation
    // case.
    zip_set_file_compression(arsiv, 0, ZIP_CM_DEFLATE, 9);
    return zip_close(arsiv) == 0; // the buffer is read here, while belge lives
}

// The peak resident set since the last reset, in MB.
long TepeMb()
{
    // VmHWM is given in kB, so "VmHWM: 204800 kB" gives 204800 / 1024 = 200 MB. It returns -1 when
    // the file cannot be read or the line is missing.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& satir : f.readAll().split('\n'))
        if (satir.startsWith("VmHWM:"))
            return satir.mid(6).trimmed().split(' ').first().toLong() / 1024;
    return -1;
}

void TepeSifirla()
{
    // Writing 5 to clear_refs resets the kernel's peak resident figure, so each open's VmHWM
    // starts from the current size.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dizin;
    BenchKlasorAyarla(dizin);
    QApplication app(argc, argv);
    Ayar.Init();
    Ayar.AyarlariGetir();

    struct TDurum {
        const char* ad;
        QByteArray paragraf;
        qint64 adet;
        QString dosya = {};
        // Size in bytes of the uncompressed main part, shown as the "main part" MiB.
        qint64 sisen = 0;
    };
    const QByteArray cumle = "The council met on Tuesday evening to discuss the new bridge over the river, and "
                             "residents asked how long the works would take and who would pay for the detour.";
    const TCiktiSinir sinir;
    // The first case is meant to be refused at the paragraph cap. The other two sit at the caps:
    // the third divides the character cap by the sentence length, and the integer division keeps
    // the total at or under the cap.
    TDurum durumlar[] = {
        {"1.71 million short paragraphs", "<w:p><w:r><w:t>words</w:t></w:r></w:p>", 1710000},
        {"the paragraph cap of 60-character paragraphs", "<w:p><w:r><w:t>" + cumle.left(60) + "</w:t></w:r></w:p>",
         sinir.ParagrafEnFazla},
        {"the character cap in 160-character paragraphs", "<w:p><w:r><w:t>" + cumle + "</w:t></w:r></w:p>",
         sinir.KarakterEnFazla / cumle.size()},
    };
    for (TDurum& d : durumlar) {
        // Each file is named after its index in the array: 0.docx, 1.docx, 2.docx.
        d.dosya = dizin.filePath(QStringLiteral("%1.docx").arg(&d - durumlar));
        const QByteArray belge = Belge(d.paragraf, d.adet);
        if (!DocxYaz(d.dosya, belge))
            return 1;
        // Only the size is kept; the unpacked text is freed before any open, so it does not add to
        // the peaks.
        d.sisen = belge.size();
    }

    QWidget pencere;
    auto* duzen = new QVBoxLayout(&pencere);
    auto* editor = new TEditorGorunum(&pencere);
    duzen->addWidget(editor);
    pencere.resize(1100, 900);
    pencere.show();
    if (!QTest::qWaitForWindowExposed(&pencere))
        return 1;
    TMetinEditorAdaptor belge(*editor, nullptr, false);
    TEditorStilParametre p;
    EditorStil::EditorStilAyarlariOku(Ayar, p);
    // The editor gets the style from the saved settings before any file is opened.
    EditorStil::EditorStilUygula(belge, EditorStil::EditorStilMetniOlustur(p));
    TDiyalogSahte diyalog;
    TEditorDosya dosya({.Editor = editor, .Belge = &belge, .Diyalog = &diyalog});
    editor->OlcekAyarla(0.55);

    // The peak before any open, printed with each line for comparison.
    const long oncekiMb = TepeMb();
    for (TDurum& d : durumlar) {
        // Clearing earlier questions means only this open's message is printed.
        diyalog.Sorulan.clear();
        TepeSifirla();
        QElapsedTimer t;
        t.start();
        const bool acildi = dosya.EditorDosyaAc(d.dosya);
        // A synchronous repaint puts the first paint of the loaded document inside the timed span.
        editor->viewport()->repaint();
        const double ms = t.nsecsElapsed() / 1e6;
        std::printf("%s (%lld paragraphs, %lld KB file, main part %lld MiB): %s in %.2f s, peak resident %ld MB "
                    "(%ld MB before)\n",
                    d.ad, qlonglong(d.adet), qlonglong(QFileInfo(d.dosya).size() / 1024),
                    qlonglong(d.sisen / (1024 * 1024)), acildi ? "opened" : "refused", ms / 1000, TepeMb(), oncekiMb);
        if (!diyalog.Sorulan.isEmpty())
            std::printf("  message: %s\n", qPrintable(diyalog.Sorulan.last().Metin.replace(QLatin1Char('\n'), ' ')));
        std::fflush(stdout);
    }
    return 0;
}
