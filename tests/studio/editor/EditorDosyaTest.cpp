/*
 * Tests the editor's file handling through TEditorDosya on the EditorOrtamTest fixture. It opens
 * each supported format and checks the headings, text and events that result, and the splitting of
 * plain text into paragraphs. It checks that damaged, protected, oversized or non-regular files
 * are refused with a reason while the open script stays as it was. It also covers code page
 * detection, the background PDF conversion and the wait cursor, the save-changes question, saving
 * and printing, paste and copy, and the last-document pair. The Diyalog fake takes its answers and
 * paths from queues in order and records every question in Sorulan; Olaylar records the editor's
 * events.
 */
#include "EditorOrtam.h"

#include "../../shared/imports/ArsivOlustur.h"
#include "../../shared/imports/PptxOrnek.h"

#include <shared/imports/ArsivSinir.h>
#include <shared/imports/BicimliMetin.h>
#include <shared/imports/RtfHtml.h>
#include <shared/imports/Studio.h>
#include <shared/settings/Ayar.h>
#include <tests/support/Bekle.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <functional>
#include <string_view>

#include <sys/stat.h>

namespace {

// The UTF-8 byte-order mark that script files begin with, as the save tests check.
const QByteArray kBom("\xEF\xBB\xBF");

// A script file's bytes: the mark, then an html and body wrapper around the given fragment, all in
// UTF-8.
QByteArray Betik(const QString& govde)
{
    return kBom + QStringLiteral("<html><body>%1</body></html>").arg(govde).toUtf8();
}

// The word/document.xml part, with the given body XML inside the WordprocessingML namespace.
QByteArray DocxBelge(const QString& govde)
{
    return QByteArray(
               R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
               R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)") +
           govde.toUtf8() + "</w:body></w:document>";
}

// Declares the Normal and Heading1 paragraph styles that the samples' pStyle elements name.
const QByteArray kDocxStiller = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>
<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/></w:style>
</w:styles>)";

// One sample of each format the studio opens.
struct TBicimDurum {
    const char* ad;
    const char* dosya;
    std::function<void(const QString& yol)> yaz;
    // The headings the editor lists after opening, in order; empty for formats that give none.
    QStringList basliklar;
    QStringList metinler; // what the reader sees holds each
    bool betik;           // the studio's own format: becomes the current file
};

const TBicimDurum kBicimler[] = {
    {"Betik",
     "haber.lumascrip",
     [](const QString& yol) {
         // A heading with an id of the kind the script format carries, then one body paragraph.
         DosyaYaz(yol, Betik(QStringLiteral("<h1 id=\"haber000001\">Flood warning</h1>"
                                            "<p>Rivers rise in the north.</p>")));
     },
     {QStringLiteral("Flood warning")},
     {QStringLiteral("Rivers rise in the north.")},
     true},
    {"MetinLf",
     "notlar.txt",
     [](const QString& yol) { DosyaYaz(yol, "Rivers rise <north> & fall\nSecond line\n"); },
     {},
     {QStringLiteral("Rivers rise <north> & fall\r\nSecond line")},
     false},
    {"MetinCrLf",
     "notlar.txt",
     [](const QString& yol) { DosyaYaz(yol, "Rivers rise <north> & fall\r\nSecond line\r\n"); },
     {},
     {QStringLiteral("Rivers rise <north> & fall\r\nSecond line")},
     false},
    {"Html",
     "sayfa.HTM",
     [](const QString& yol) {
         // The style and script elements are there so the test can show that their content
         // ("alert") never reaches the text. The degree sign is written as its UTF-8 bytes.
         DosyaYaz(yol, "<html><head><meta charset=\"utf-8\"><style>p{color:red}</style></head><body>"
                       "<h1>Weather</h1><p>Sunny spells, 24\xC2\xB0</p><script>alert(1)</script></body></html>");
     },
     {QStringLiteral("Weather")},
     {QStringLiteral("Sunny spells, 24°")},
     false},
    {"Rtf",
     "belge.rtf",
     [](const QString& yol) { DosyaYaz(yol, R"({\rtf1\ansi\outlinelevel0 Sports\par\pard Home team wins\par})"); },
     {QStringLiteral("Sports")},
     {QStringLiteral("Home team wins")},
     false},
    {"Docx",
     "belge.docx",
     [](const QString& yol) {
         // ZipYaz packs the named parts into one package. The heading is marked only through the
         // Heading1 style that the styles part declares.
         ZipYaz(yol, {{QStringLiteral("[Content_Types].xml"), "<Types/>"},
                      {QStringLiteral("word/document.xml"),
                       DocxBelge(QStringLiteral(R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr>)"
                                                R"(<w:r><w:t>Markets</w:t></w:r></w:p>)"
                                                R"(<w:p><w:r><w:t>Shares rose</w:t></w:r></w:p>)"))},
                      {QStringLiteral("word/styles.xml"), kDocxStiller}});
     },
     {QStringLiteral("Markets")},
     {QStringLiteral("Shares rose")},
     false},
    {"RtfDipnotVeListe",
     "dipnot.rtf",
     [](const QString& yol) {
         // Outline level 0 makes the heading. The footnote mark is expected as "1" after the text,
         // with the note itself after the list item, and the list marker as U+2022.
         DosyaYaz(yol, R"({\rtf1\ansi{\fonttbl{\f0 Times;}{\f3\fcharset2 Symbol;}}\outlinelevel0 Sports\par)"
                       R"(\pard Home team wins{\super\chftn}{\footnote {\super\chftn} Final score 2:1.}\par)"
                       R"({\listtext\f3 \'b7\tab}\pard\ls1 Goals late\par})");
     },
     {QStringLiteral("Sports")},
     {QStringLiteral("Home team wins1\r\n"), QStringLiteral("\u2022 Goals late\r\n1 Final score 2:1.")},
     false},
    {"Pptx",
     "sunum.pptx",
     [](const QString& yol) {
         // One slide with a title shape, expected as the heading, and a body shape, expected as
         // text.
         ZipYaz(yol,
                {{QStringLiteral("ppt/slides/slide1.xml"),
                  SlaytXml(Sekil(QStringLiteral("title"),
                                 QStringLiteral("<a:p><a:r><a:t>Election night</a:t></a:r></a:p>")) +
                           Sekil(QString(), QStringLiteral("<a:p><a:r><a:t>Polls close at ten</a:t></a:r></a:p>")))}});
     },
     {QStringLiteral("Election night")},
     {QStringLiteral("Polls close at ten")},
     false},
    {"Pdf",
     "rapor.pdf",
     [](const QString& yol) {
         // One page per string; the newline inside a page is expected back as a CRLF line break in
         // Metin().
         PdfYaz(yol, {QStringLiteral("Night report\nRoads are clear"), QStringLiteral("Page two")});
     },
     {},
     {QStringLiteral("Night report\r\nRoads are clear"), QStringLiteral("Page two")},
     false},
};

// Finds a sample by name. A name not in kBicimler dereferences the end iterator, so callers pass
// only names listed above.
const TBicimDurum& Ornek(std::string_view ad)
{
    return *std::find_if(std::begin(kBicimler), std::end(kBicimler), [&](const auto& d) { return d.ad == ad; });
}

class EditorDosyaBicimTest : public EditorOrtamTest, public ::testing::WithParamInterface<TBicimDurum> {};

TEST_P(EditorDosyaBicimTest, AcilirHaberlerVeMetinGorunur)
{
    const TBicimDurum& d = GetParam();
    const QString yol = Ortam.Yol(QLatin1String(d.dosya));
    d.yaz(yol);
    // EditorDosyaAc is the synchronous open that returns whether the file came in.
    ASSERT_TRUE(Dosya->EditorDosyaAc(yol));
    EXPECT_EQ(Basliklar(), d.basliklar);
    for (const QString& m : d.metinler)
        EXPECT_TRUE(Metin().contains(m)) << Metin().toStdString();
    // LF and CRLF sources must each give one break per line end, not a doubled one.
    EXPECT_FALSE(Metin().contains(QLatin1String("\r\n\r\n\r\nSecond"))) << "one line break per line end";
    EXPECT_FALSE(Metin().contains(QLatin1String("alert")));
    // Only the studio's own format becomes the current file. Imports leave no file name and count
    // as changed, so unsaved work is not lost when the editor later asks.
    EXPECT_EQ(Dosya->Dosya(), d.betik ? yol : QString());
    EXPECT_EQ(Dosya->Degisti(), !d.betik);
    EXPECT_EQ(Olaylar, (QStringList{"dosya", "yuklendi", "baslik"}));
    EXPECT_TRUE(Diyalog.Sorulan.isEmpty());
}
INSTANTIATE_TEST_SUITE_P(, EditorDosyaBicimTest, ::testing::ValuesIn(kBicimler),
                         [](const auto& i) { return std::string(i.param.ad); });

class EditorDosyaTest : public EditorOrtamTest {
protected:
    // A script that is the current file, saved.
    QString BetikAc(const QString& govde, const QString& ad = QStringLiteral("acik.lumascrip"))
    {
        // DosyaYaz returns the path it wrote, which the open then uses.
        const QString yol = DosyaYaz(Ortam.Yol(ad), Betik(govde));
        EXPECT_TRUE(Dosya->EditorDosyaAc(yol));
        // Cleared so each test sees only the events from the step it checks.
        Olaylar.clear();
        return yol;
    }
    TDiyalogSahte::TKayit Son() const
    {
        // A default-built record when nothing was asked, so comparisons against its Metin see an
        // empty string.
        return Diyalog.Sorulan.isEmpty() ? TDiyalogSahte::TKayit{} : Diyalog.Sorulan.last();
    }
};

// A plain-text document becomes paragraphs: one per page of a PDF and per blank-line paragraph of a text, lines
// kept as line breaks, and no paragraph longer than the layout takes at ease.
QStringList Satirlar(int n)
{
    // n lines numbered from 1, each distinct, so a wrong cut shows in the comparison.
    QStringList s;
    for (int i = 1; i <= n; ++i)
        s << QStringLiteral("Line %1 of the report").arg(i);
    return s;
}

struct TParagrafDurum {
    const char* ad;
    const char* dosya;
    std::function<void(const QString& yol)> yaz;
    QStringList bloklar; // each block's text, line breaks as LF
};

// The empty second PDF page yields no block. CRLF and LF line ends mix freely. Three LFs after
// "Second" leave one blank-line break plus a line break that starts "\nThird". 250 lines with no
// blank line are cut into blocks of 100, 100 and 50.
const TParagrafDurum kParagraflar[] = {
    {"PdfSayfaBasina",
     "rapor.pdf",
     [](const QString& yol) {
         PdfYaz(yol, {QStringLiteral("Night report\nRoads are clear"), QString(), QStringLiteral("Page three\nEnd")});
     },
     {QStringLiteral("Night report\nRoads are clear"), QStringLiteral("Page three\nEnd")}},
    {"MetinBosSatirla",
     "notlar.txt",
     [](const QString& yol) { DosyaYaz(yol, "First <one>\r\nstill first\r\n\r\nSecond\n\n\nThird\n"); },
     {QStringLiteral("First <one>\nstill first"), QStringLiteral("Second"), QStringLiteral("\nThird")}},
    {"MetinUzunParagraf",
     "uzun.txt",
     [](const QString& yol) { DosyaYaz(yol, Satirlar(250).join(QLatin1Char('\n')).toUtf8()); },
     {Satirlar(250).mid(0, 100).join(QLatin1Char('\n')), Satirlar(250).mid(100, 100).join(QLatin1Char('\n')),
      Satirlar(250).mid(200).join(QLatin1Char('\n'))}},
};

class EditorParagrafTest : public EditorOrtamTest, public ::testing::WithParamInterface<TParagrafDurum> {};

TEST_P(EditorParagrafTest, BelgeTekBlokOlmaz)
{
    const TParagrafDurum& d = GetParam();
    const QString yol = Ortam.Yol(QLatin1String(d.dosya));
    d.yaz(yol);
    ASSERT_TRUE(Dosya->EditorDosyaAc(yol));
    QStringList bloklar;
    // Line separators go back to LF and object replacement characters are removed, so only the
    // text counts.
    for (QTextBlock b = Editor->document()->begin(); b.isValid(); b = b.next())
        bloklar << b.text().replace(QChar::LineSeparator, QLatin1Char('\n')).remove(QChar::ObjectReplacementCharacter);
    EXPECT_EQ(bloklar, d.bloklar);
}
INSTANTIATE_TEST_SUITE_P(, EditorParagrafTest, ::testing::ValuesIn(kParagraflar),
                         [](const auto& i) { return std::string(i.param.ad); });

// A scan: pages of pictures, no text to take.
TEST_F(EditorDosyaTest, MetinsizPdfBetigeDokunmazNedeniniSoyler)
{
    const QString acik = BetikAc(QStringLiteral("<h1 id=\"haber000001\">Kept</h1><p>Our script</p>"));
    // The editor's HTML before the failed open, compared again after it.
    const QString once = EditorIcerik::EditorHtmlGetir(*Belge);
    const QString tarama = Ortam.Yol(QStringLiteral("tarama.pdf"));
    {
        // A PDF that holds only images, so it has no text layer to extract.
        QPdfWriter yazici(tarama);
        QPainter boya(&yazici);
        QImage sayfa(400, 560, QImage::Format_RGB32);
        sayfa.fill(Qt::white);
        QPainter kalem(&sayfa);
        // Bars every 24 px from y 40 while y < 520, 20 of them, drawn on the page image.
        for (int y = 40; y < 520; y += 24)
            kalem.fillRect(30, y, 340, 10, Qt::black); // lines of "text" as a scanner sees them
        kalem.end();
        for (int i = 0; i < 2; ++i) {
            if (i > 0)
                yazici.newPage();
            // The same picture scaled to fill each of the two pages.
            boya.drawImage(QRect(0, 0, yazici.width(), yazici.height()), sayfa);
        }
    }

    // The refusal keeps the current script, its file name and its saved state, and emits no
    // events.
    EXPECT_FALSE(Dosya->EditorDosyaAc(tarama));
    ASSERT_EQ(Diyalog.Sorulan.size(), 1);
    EXPECT_EQ(Son().Metin, QStringLiteral("The file could not be opened!\n\n"
                                          "The PDF has no text layer; it may be a scanned document."));
    EXPECT_EQ(EditorIcerik::EditorHtmlGetir(*Belge), once);
    EXPECT_EQ(Dosya->Dosya(), acik);
    EXPECT_FALSE(Dosya->Degisti());
    EXPECT_TRUE(Olaylar.isEmpty());
}

// File > Open converts a PDF on a worker: the call comes back at once under the hour-glass, the event loop goes on,
// and the text comes in when the conversion is done.
TEST_F(EditorDosyaTest, DonusturmeArkadaPencereBeklemez)
{
    BetikAc(QStringLiteral("<p>Our script</p>"));
    const QString pdf = Ortam.Yol(QStringLiteral("bulten.pdf"));
    QStringList sayfalar;
    for (int i = 1; i <= 40; ++i)
        sayfalar << QStringLiteral("Bulletin page %1\nThe council met on Tuesday.").arg(i);
    PdfYaz(pdf, sayfalar);
    // The path the fake Open dialog will return.
    Diyalog.AcDosyalar << pdf;

    // The menu path starts the conversion and returns while it is still running.
    Dosya->MenuDosyaAcClick();
    // In flight: opening is under way, no load event yet, the wait cursor is set and the old
    // script is still shown.
    EXPECT_TRUE(Dosya->Aciliyor());
    EXPECT_FALSE(Olaylar.contains(QStringLiteral("yuklendi")));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_TRUE(Metin().contains(QLatin1String("Our script")));

    // Waits until the load event comes in from the finished conversion.
    ASSERT_TRUE(DonguyleBekle([&] { return Olaylar.contains(QStringLiteral("yuklendi")); }));
    EXPECT_FALSE(Dosya->Aciliyor());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Metin().contains(QLatin1String("Bulletin page 40"))) << Metin().toStdString();
    // The menu path adds "takip" ahead of the events a direct open emits.
    EXPECT_EQ(Olaylar, (QStringList{"takip", "dosya", "yuklendi", "baslik"}));
}

// A conversion stopped (a close, a later open) leaves the script as it was, and its end changes nothing after.
TEST_F(EditorDosyaTest, DurdurulanDonusturmeBetigeDokunmaz)
{
    BetikAc(QStringLiteral("<p>Our script</p>"));
    const QString once = EditorIcerik::EditorHtmlGetir(*Belge);
    const QString pdf = Ortam.Yol(QStringLiteral("bulten.pdf"));
    PdfYaz(pdf, {QStringLiteral("Bulletin"), QStringLiteral("Page two")});

    // Starts the conversion without waiting for it, so it can be stopped at once.
    Dosya->EditorDosyaAcBaslat(pdf);
    ASSERT_TRUE(Dosya->Aciliyor());
    // Stopping clears Aciliyor and the cursor override right away, without waiting for the worker.
    Dosya->AcmayiDurdur();
    EXPECT_FALSE(Dosya->Aciliyor());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Whatever the worker handed over before it ended is delivered now.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // Neither late deliveries nor the stop itself may change the script, emit events or show a
    // dialog.
    EXPECT_EQ(EditorIcerik::EditorHtmlGetir(*Belge), once);
    EXPECT_TRUE(Olaylar.isEmpty());
    EXPECT_TRUE(Diyalog.Sorulan.isEmpty());
}

TEST_F(EditorDosyaTest, BozukDocxAcikBetigeDokunmaz)
{
    const QString acik = BetikAc(QStringLiteral("<h1 id=\"haber000001\">Kept</h1><p>Our script</p>"));
    const QString once = EditorIcerik::EditorHtmlGetir(*Belge);
    // The local-header signature of a zip followed by text that is no package.
    const QString bozuk = DosyaYaz(Ortam.Yol(QStringLiteral("bozuk.docx")), "PK\x03\x04 not really a package");

    EXPECT_FALSE(Dosya->EditorDosyaAc(bozuk));
    ASSERT_EQ(Diyalog.Sorulan.size(), 1);
    // A plain message, not a question.
    EXPECT_EQ(Son().Tur, TDiyalogSahte::TTur::Mesaj);
    EXPECT_EQ(Son().Metin, QStringLiteral("The file could not be opened!\n\n"
                                          "The file is damaged or cut short, or it is not a .docx file."));
    EXPECT_EQ(EditorIcerik::EditorHtmlGetir(*Belge), once);
    EXPECT_EQ(Dosya->Dosya(), acik);
    EXPECT_FALSE(Dosya->Degisti());
    EXPECT_TRUE(Olaylar.isEmpty());
}

// A PDF whose text a password keeps: the standard security handler with a user password that is not empty.
QByteArray KorumaliPdf()
{
    // Builds a minimal PDF by hand: four objects, an xref table whose offsets are taken while
    // appending, and a trailer whose Encrypt entry names object 4 with the Standard filter.
    const QByteArray anahtar(32, 'k');
    const QList<QByteArray> nesneler = {"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
                                        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>",
                                        "<</Filter/Standard/V 1/R 2/O<" + anahtar.toHex() + ">/U<" + anahtar.toHex() +
                                            ">/P -4>>"};
    QByteArray pdf = "%PDF-1.4\n";
    // "0 5" covers five entries: the free head entry and the four objects.
    QByteArray xref = "xref\n0 5\n0000000000 65535 f \n";
    for (int i = 0; i < nesneler.size(); ++i) {
        // Each entry is its object's byte offset padded to 10 digits; the first object follows
        // "%PDF-1.4\n", which is 9 bytes, so it reads 0000000009.
        xref += QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n \n";
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + nesneler[i] + "\nendobj\n";
    }
    // The trailer's ID array holds the same 16-byte value twice, written as hex.
    const QByteArray kimlik = "<" + QByteArray(16, 'a').toHex() + ">";
    // startxref must name the offset of the xref keyword, which is the size before the table is
    // appended.
    const qsizetype xrefYeri = pdf.size();
    return pdf + xref + "trailer\n<</Size 5/Root 1 0 R/Encrypt 4 0 R/ID[" + kimlik + kimlik + "]>>\nstartxref\n" +
           QByteArray::number(xrefYeri) + "\n%%EOF\n";
}

QByteArray DocxParagraflar(int adet)
{
    // adet paragraphs, each holding one run with the letter "a".
    QByteArray govde;
    for (int i = 0; i < adet; ++i)
        govde += "<w:p><w:r><w:t>a</w:t></w:r></w:p>";
    return DocxBelge(QString::fromLatin1(govde));
}

// Every refusal says why, in the operator's words, after the one message; the script stays.
struct TNedenDurum {
    const char* ad;
    const char* dosya;
    std::function<void(const QString& yol)> yaz;
    const char* neden;
};

const TNedenDurum kNedenler[] = {
    {"KesikDocx", "kesik.docx",
     [](const QString& yol) {
         // 200 paragraphs make the package large enough that cutting it in half removes its end
         // and part of its data.
         ZipYaz(yol, {{QStringLiteral("word/document.xml"), DocxParagraflar(200)}});
         QFile f(yol);
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         ASSERT_TRUE(f.resize(f.size() / 2));
     },
     "The file is damaged or cut short, or it is not a .docx file."},
    {"KesikPptx", "kesik.pptx",
     [](const QString& yol) {
         ZipYaz(yol, {{QStringLiteral("ppt/slides/slide1.xml"),
                       SlaytXml(Sekil(QString(), QStringLiteral("<a:p><a:r><a:t>Polls</a:t></a:r></a:p>")))}});
         QFile f(yol);
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         // Cutting 30 bytes removes more than the smallest end-of-central-directory record, 22
         // bytes, so the package cannot be found.
         ASSERT_TRUE(f.resize(f.size() - 30));
     },
     "The file is damaged or cut short, or it is not a .pptx file."},
    {"SifreliDocx", "sifreli.docx",
     [](const QString& yol) { DosyaYaz(yol, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + QByteArray(504, '\0')); },
     "The file is protected by a password or saved in the older binary format. Save an unprotected .docx copy and "
     "open that."},
    {"KesikPdf", "kesik.pdf",
     [](const QString& yol) {
         // 40 bytes leave the header but no objects, xref or trailer.
         PdfYaz(yol, {QStringLiteral("Night report")});
         QFile f(yol);
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         ASSERT_TRUE(f.resize(40));
     },
     "The file is damaged or cut short, or it is not a .pdf file."},
    {"KorumaliPdf", "gizli.pdf", [](const QString& yol) { DosyaYaz(yol, KorumaliPdf()); },
     "The file is protected by a password. Save an unprotected copy and open that."},
    {"DerinRtf", "derin.rtf",
     [](const QString& yol) { DosyaYaz(yol, "{\\rtf1 " + QByteArray(TRtfHtml::EnDerinGrup + 10, '{') + "x"); },
     "The document is nested too deep: it has more than 4096 levels."},
    {"DerinDocx", "derin.docx",
     [](const QString& yol) {
         // 300 nested sdt elements, past the 256 levels the message names.
         ZipYaz(yol, {{QStringLiteral("word/document.xml"),
                       DocxBelge(QStringLiteral("<w:sdt>").repeated(300) + QStringLiteral("</w:sdt>").repeated(300))}});
     },
     "The document is nested too deep: it has more than 256 levels."},
    {"GirdiSiniriniAsanDocx", "sisen.docx",
     [](const QString& yol) {
         // The body alone is GirdiEnFazlaBayt spaces, so with the wrapper the unpacked part is
         // past the limit.
         ZipYaz(yol, {{QStringLiteral("word/document.xml"),
                       DocxBelge(QString(int(TArsivSinir().GirdiEnFazlaBayt), QLatin1Char(' ')))}});
     },
     "The file is too large: it unpacks to more than 64 MB."},
    {"CokParagrafliDocx", "kalabalik.docx",
     [](const QString& yol) {
         // One paragraph more than the output limit allows.
         ZipYaz(yol, {{QStringLiteral("word/document.xml"), DocxParagraflar(int(TCiktiSinir().ParagrafEnFazla) + 1)}});
     },
     "The document is too large for a script: it has more than 50000 paragraphs."},
};

class EditorNedenTest : public EditorOrtamTest, public ::testing::WithParamInterface<TNedenDurum> {};

TEST_P(EditorNedenTest, AcilamayanDosyaNedeniniSoyler)
{
    const TNedenDurum& d = GetParam();
    Yukle(QStringLiteral("<h1 id=\"haber000001\">Kept</h1><p>Our script</p>"));
    const QString once = EditorIcerik::EditorHtmlGetir(*Belge);
    const QString yol = Ortam.Yol(QLatin1String(d.dosya));
    d.yaz(yol);
    EXPECT_FALSE(Dosya->EditorDosyaAc(yol));
    ASSERT_EQ(Diyalog.Sorulan.size(), 1);
    // The header line, one blank line, then the reason.
    EXPECT_EQ(Diyalog.Sorulan.last().Metin,
              QStringLiteral("The file could not be opened!\n\n") + QString::fromUtf8(d.neden));
    EXPECT_EQ(EditorIcerik::EditorHtmlGetir(*Belge), once);
    EXPECT_TRUE(Olaylar.isEmpty());
}
INSTANTIATE_TEST_SUITE_P(, EditorNedenTest, ::testing::ValuesIn(kNedenler),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(EditorDosyaTest, DocxDipnotListeVeYonEditordeKalir)
{
    // One abstract list numbered in decimal as "%1.", used by num 1.
    const QByteArray numaralar =
        R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
        R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:numFmt w:val="decimal"/>)"
        R"(<w:lvlText w:val="%1."/></w:lvl></w:abstractNum>)"
        R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num></w:numbering>)";
    // Footnote 1, whose text begins with its own reference mark.
    const QByteArray dipnotlar =
        R"(<w:footnotes xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
        R"(<w:footnote w:id="1"><w:p><w:r><w:footnoteRef/></w:r>)"
        R"(<w:r><w:t xml:space="preserve"> Source: the exchange.</w:t></w:r></w:p>)"
        R"(</w:footnote></w:footnotes>)";
    // A template for one numbered paragraph, filled with each list item's text.
    const QString liste = QStringLiteral(R"(<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr>)"
                                         R"(</w:pPr><w:r><w:t>%1</w:t></w:r></w:p>)");
    const QString yol = Ortam.Yol(QStringLiteral("bulten.docx"));
    ZipYaz(yol, {{QStringLiteral("word/document.xml"),
                  DocxBelge(QStringLiteral(R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr>)"
                                           R"(<w:r><w:t>Markets</w:t></w:r></w:p>)"
                                           R"(<w:p><w:r><w:t>Shares rose</w:t></w:r>)"
                                           R"(<w:r><w:footnoteReference w:id="1"/></w:r></w:p>)") +
                            liste.arg(QStringLiteral("Banks")) + liste.arg(QStringLiteral("Miners")) +
                            QStringLiteral(R"(<w:p><w:pPr><w:bidi/></w:pPr><w:r><w:t>الأسواق</w:t></w:r></w:p>)"
                                           R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr>)"
                                           R"(<w:r><w:t>Weather</w:t></w:r></w:p>)"))},
                 {QStringLiteral("word/styles.xml"), kDocxStiller},
                 {QStringLiteral("word/numbering.xml"), numaralar},
                 {QStringLiteral("word/footnotes.xml"), dipnotlar}});
    ASSERT_TRUE(Dosya->EditorDosyaAc(yol));
    EXPECT_EQ(Basliklar(), (QStringList{QStringLiteral("Markets"), QStringLiteral("Weather")}));
    // The footnote closes its own story, after the lists, before the next heading.
    EXPECT_TRUE(Metin().contains(QStringLiteral("Shares rose1\r\n1. Banks\r\n2. Miners\r\nالأسواق\r\n"
                                                "1 Source: the exchange.\r\nWeather")))
        << Metin().toStdString();
    // The Arabic paragraph must run right to left from w:bidi, and the "1" after "Shares rose"
    // must be superscript.
    bool ust = false, sagdanSola = false;
    for (QTextBlock b = Editor->document()->begin(); b.isValid(); b = b.next()) {
        if (b.text() == QStringLiteral("الأسواق"))
            sagdanSola = b.blockFormat().layoutDirection() == Qt::RightToLeft;
        if (b.text().startsWith(QLatin1String("Shares rose")))
            for (auto f = b.begin(); !f.atEnd(); ++f)
                if (f.fragment().text() == QLatin1String("1"))
                    ust = f.fragment().charFormat().verticalAlignment() == QTextCharFormat::AlignSuperScript;
    }
    EXPECT_TRUE(sagdanSola);
    EXPECT_TRUE(ust);
}

TEST_F(EditorDosyaTest, BirBaytFazlasiCokBuyuk)
{
    BetikAc(QStringLiteral("<p>Our script</p>"));
    QFile f(Ortam.Yol(QStringLiteral("dev.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One byte over the limit. The file is sparse and is refused by size before anything is read.
    ASSERT_TRUE(f.resize(TEditorDosya::kEnBuyukBoyut + 1)); // sparse: nothing is read
    f.close();
    EXPECT_FALSE(Dosya->EditorDosyaAc(f.fileName()));
    EXPECT_EQ(Son().Metin, QStringLiteral("File too big!\n\nFile size must be less than 1024 MB."));
    EXPECT_TRUE(Metin().contains(QLatin1String("Our script")));
}

// Files written on other systems: the byte-order mark and a declared charset first, then UTF-8 when it is valid,
// else the user's 8-bit code page.
struct TKodSayfaDurum {
    const char* ad;
    const char* dosya;
    QByteArray bayt;
    const char* dil; // the user's language
    QString beklenen;
};

// The 8-bit cases hold bytes that are not valid UTF-8, so the language picks the code page: TR
// reads them as 1254 and EN as 1252. Valid UTF-8 and a byte-order mark win whatever the language.
const TKodSayfaDurum kKodSayfalari[] = {
    {"Metin1254", "not.txt",
     "T\xFCrk\xE7"
     "e \xFE\xF0\xDD",
     "TR", QStringLiteral("Türkçe şğİ")},
    {"Metin1252", "not.txt", "Caf\xE9 na\xEFve \x80", "EN", QStringLiteral("Café naïve €")},
    {"MetinUtf8", "not.txt",
     "T\xC3\xBCrk\xC3\xA7"
     "e",
     "EN", QStringLiteral("Türkçe")},
    {"MetinUtf16Bom", "not.txt", QByteArray("\xFF\xFET\0\xFC\0r\0k\0", 10), "TR", QStringLiteral("Türk")},
    {"HtmlKarakterSetsiz1254", "sayfa.html",
     "<html><body><p>T\xFCrk\xE7"
     "e \xFE</p></body></html>",
     "TR", QStringLiteral("Türkçe ş")},
    {"HtmlKarakterSetsiz1252", "sayfa.htm", "<html><body><p>Caf\xE9</p></body></html>", "EN", QStringLiteral("Café")},
    // A declared charset wins over the user's code page.
    {"HtmlKarakterSetli", "sayfa.html",
     "<html><head><meta charset=\"windows-1252\"></head><body><p>Caf\xE9 \xDE</p></body></html>", "TR",
     QStringLiteral("Café Þ")},
    {"HtmlBom", "sayfa.html", "\xEF\xBB\xBF<html><body><p>Caf\xC3\xA9</p></body></html>", "TR", QStringLiteral("Café")},
};

class EditorKodSayfaTest : public EditorOrtamTest, public ::testing::WithParamInterface<TKodSayfaDurum> {};

TEST_P(EditorKodSayfaTest, HarflerKaybolmaz)
{
    const TKodSayfaDurum& d = GetParam();
    // The language that decides the fallback code page.
    Ayar.SistemDil = QLatin1String(d.dil);
    const QString yol = DosyaYaz(Ortam.Yol(QLatin1String(d.dosya)), d.bayt);
    ASSERT_TRUE(Dosya->EditorDosyaAc(yol));
    EXPECT_TRUE(Metin().contains(d.beklenen)) << Metin().toStdString();
    // A U+FFFD would mark a byte that was decoded wrongly.
    EXPECT_FALSE(Metin().contains(QChar::ReplacementCharacter)) << Metin().toStdString();
}
INSTANTIATE_TEST_SUITE_P(, EditorKodSayfaTest, ::testing::ValuesIn(kKodSayfalari),
                         [](const auto& i) { return std::string(i.param.ad); });

// What a path may name besides a document: each is refused with a message, and the script stays.
struct TDuzensizDurum {
    const char* ad;
    const char* dosya;
    std::function<bool(const QString& yol)> yap;
};

// A link to the endless /dev/zero under a script name and a text name, a FIFO, and a folder.
const TDuzensizDurum kDuzensizler[] = {
    {"SifirAygitinaBag", "sifir.lumascrip", [](const QString& yol) { return QFile::link("/dev/zero", yol); }},
    {"SifirAygitinaBagMetin", "sifir.txt", [](const QString& yol) { return QFile::link("/dev/zero", yol); }},
    {"Fifo", "boru.html", [](const QString& yol) { return ::mkfifo(QFile::encodeName(yol).constData(), 0600) == 0; }},
    {"Klasor", "klasor.lumascrip", [](const QString& yol) { return QDir().mkpath(yol); }},
};

class EditorDuzensizTest : public EditorOrtamTest, public ::testing::WithParamInterface<TDuzensizDurum> {};

TEST_P(EditorDuzensizTest, DuzenliDosyaDegilseAcmaz)
{
    const TDuzensizDurum& d = GetParam();
    EditorIcerik::EditorHtmlAyarla(*Belge, QStringLiteral("<p>Our script</p>"));
    const QString yol = Ortam.Yol(QLatin1String(d.dosya));
    // ASSERT, so a setup that could not be made stops the case before the open.
    ASSERT_TRUE(d.yap(yol));
    EXPECT_FALSE(Dosya->EditorDosyaAc(yol));
    ASSERT_EQ(Diyalog.Sorulan.size(), 1);
    EXPECT_TRUE(Diyalog.Sorulan.last().Metin.startsWith(QLatin1String("The file could not be opened!")));
    EXPECT_TRUE(Diyalog.Sorulan.last().Metin.contains(QLatin1String("not a regular file")))
        << Diyalog.Sorulan.last().Metin.toStdString();
    EXPECT_TRUE(Metin().contains(QLatin1String("Our script")));
    EXPECT_TRUE(Olaylar.isEmpty());
}
INSTANTIATE_TEST_SUITE_P(, EditorDuzensizTest, ::testing::ValuesIn(kDuzensizler),
                         [](const auto& i) { return std::string(i.param.ad); });

// The hour-glass goes with the work, whatever the file's size: a small package or PDF may take as long as a
// large script.
TEST_F(EditorDosyaTest, HerAcmadaKumSaati)
{
    // Repeats stories until the body is at least 1048576 bytes, so one script is large while the
    // other three files are small.
    QByteArray govde = "\xEF\xBB\xBF<html><body>";
    while (govde.size() < 1048576)
        govde += "<h1>Story</h1><p>The council met on Tuesday evening to discuss the new bridge.</p>";
    govde += "</body></html>";
    const QString buyuk = DosyaYaz(Ortam.Yol(QStringLiteral("buyuk.lumascrip")), govde);
    const QString kucuk = DosyaYaz(Ortam.Yol(QStringLiteral("kucuk.lumascrip")), Betik(QStringLiteral("<p>x</p>")));
    const QString docx = Ortam.Yol(QStringLiteral("kucuk.docx"));
    Ornek("Docx").yaz(docx);
    const QString pdf = Ortam.Yol(QStringLiteral("kucuk.pdf"));
    Ornek("Pdf").yaz(pdf);
    QList<int> imlecler; // the shape while the content is replaced
    // Called while the content is replaced; records the cursor shape at that moment, or -1 when
    // none is set.
    Dosya->OnBaglamTemizle = [&](bool) {
        imlecler << (QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1);
    };
    for (const QString& yol : {buyuk, kucuk, docx, pdf}) {
        ASSERT_TRUE(Dosya->EditorDosyaAc(yol));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hour-glass ends with the opening";
    }
    // All four opens, large or small, had the wait cursor while the content was replaced.
    EXPECT_EQ(imlecler, QList<int>(4, int(Qt::WaitCursor)));
}

TEST_F(EditorDosyaTest, KalinVe25PxKaydedilipAcilincaAyniKalir)
{
    BetikAc(QStringLiteral("<p>one two three</p>"));
    QTextCursor c(Editor->document());
    // Positions 4 to 7 select "two" in "one two three".
    c.setPosition(4);
    c.setPosition(7, QTextCursor::KeepAnchor);
    ASSERT_EQ(c.selectedText(), QStringLiteral("two"));
    QTextCharFormat f;
    f.setFontWeight(QFont::Bold);
    f.setProperty(QTextFormat::FontPixelSize, 25);
    c.mergeCharFormat(f);

    const QString a = Ortam.Yol(QStringLiteral("a.lumascrip"));
    Diyalog.KaydetDosyalar << a;
    Dosya->MenuDosyaYeniAdlaKaydetClick();
    // The first save's bytes, which the later open-and-save must reproduce exactly.
    const QByteArray ilk = DosyaOku(a);
    EXPECT_TRUE(ilk.startsWith(kBom));
    EXPECT_TRUE(ilk.contains("font-size:25px")) << ilk.toStdString();

    ASSERT_TRUE(Dosya->EditorDosyaAc(a));
    const QString b = Ortam.Yol(QStringLiteral("b.lumascrip"));
    Diyalog.KaydetDosyalar << b;
    Dosya->MenuDosyaYeniAdlaKaydetClick();
    // Reopening a and saving it as b gives the same bytes, so bold and the 25 px size survive the
    // round trip.
    EXPECT_EQ(DosyaOku(b), ilk);

    // The rest of the text follows the sheet's size; the word keeps its own.
    StilUygula(70);
    const QTextBlock blok = Editor->document()->begin();
    QTextCursor bir(Editor->document());
    // A cursor reports the format of the character before it. Position 1 sits after "o" in "one"
    // and position 5 after "t" in "two".
    bir.setPosition(blok.position() + 1);
    QTextCursor iki(Editor->document());
    iki.setPosition(blok.position() + 5);
    EXPECT_EQ(bir.charFormat().font().pixelSize(), 70);
    EXPECT_EQ(iki.charFormat().font().pixelSize(), 25);
    EXPECT_EQ(iki.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(EditorDosyaTest, BaslikSonundaEnterIkinciHaberYapmaz)
{
    Yukle(QStringLiteral("<h1 id=\"baslik00001\">Headline</h1><p>Body</p>"));
    Pencere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Pencere));
    Editor->setFocus();
    QTextCursor c(Editor->document()->begin());
    c.movePosition(QTextCursor::EndOfBlock);
    Editor->setTextCursor(c);
    // Return at the end of the heading, then text and a keypad Enter.
    QTest::keyClick(Editor, Qt::Key_Return);
    QTest::keyClicks(Editor, QStringLiteral("more"));
    QTest::keyClick(Editor, Qt::Key_Enter);
    EditorIcerik::BaslikIdleriDuzelt(*Belge);
    // After the ids are repaired only one heading carries baslik00001, and the typed line stays in
    // the heading's story.
    EXPECT_EQ(BaslikIdleri(), QStringList{QStringLiteral("baslik00001")});
    EXPECT_EQ(EditorIcerik::EditorHtmlGetir(*Belge).count(QLatin1String("baslik00001")), 1);
    EXPECT_TRUE(Metin().contains(QLatin1String("Headline\r\nmore")));
}

struct TSoruDurum {
    const char* ad;
    bool degisik;
    std::optional<TDiyalogCevap> cevap;
    QString kayit; // the save dialog's answer when it is asked
    bool acilir;
    bool kaydedilir;
};
// An unchanged script is opened without asking. Cancel stops. No opens without saving. Yes saves
// first. Yes followed by a cancelled save dialog opens nothing.
const TSoruDurum kSorular[] = {
    {"DegismemisSormaz", false, std::nullopt, {}, true, false},
    {"Iptal", true, TDiyalogCevap::Iptal, {}, false, false},
    {"Hayir", true, TDiyalogCevap::Hayir, {}, true, false},
    {"EvetAdsizKaydeder", true, TDiyalogCevap::Evet, QStringLiteral("kayit.lumascrip"), true, true},
    {"EvetKaydetmeVazgecilir", true, TDiyalogCevap::Evet, QStringLiteral(""), false, false},
};
class EditorSoruTest : public EditorOrtamTest, public ::testing::WithParamInterface<TSoruDurum> {};

TEST_P(EditorSoruTest, AcmadanOnceSorar)
{
    const TSoruDurum& d = GetParam();
    Yukle(QStringLiteral("<p>Unsaved work</p>"));
    // Sets the modified flag the question depends on.
    Editor->document()->setModified(d.degisik);
    const QString yeni = DosyaYaz(Ortam.Yol(QStringLiteral("yeni.lumascrip")), Betik(QStringLiteral("<p>Other</p>")));
    if (d.cevap)
        Diyalog.Cevaplar << *d.cevap;
    // std::nullopt differs from Iptal, so the unchanged case queues the path too.
    if (d.cevap != TDiyalogCevap::Iptal)
        Diyalog.AcDosyalar << yeni;
    if (d.cevap == TDiyalogCevap::Evet)
        Diyalog.KaydetDosyalar << (d.kayit.isEmpty() ? QString() : Ortam.Yol(d.kayit));

    Dosya->MenuDosyaAcClick();

    if (d.cevap) {
        ASSERT_FALSE(Diyalog.Sorulan.isEmpty());
        const auto& soru = Diyalog.Sorulan.first();
        EXPECT_EQ(soru.Tur, TDiyalogSahte::TTur::Soru);
        EXPECT_EQ(soru.Metin, QStringLiteral("Save changes?"));
        EXPECT_EQ(soru.Dugmeler, TDiyalogDugme::EvetHayirIptal);
    }
    // Every Open dialog shown offers the open filters with lumascrip as the default extension.
    for (const auto& k : Diyalog.Sorulan)
        if (k.Tur == TDiyalogSahte::TTur::DosyaAc) {
            EXPECT_EQ(k.Filtreler, TEditorDosya::AcFiltreler());
            EXPECT_EQ(k.Uzanti, QStringLiteral("lumascrip"));
        }
    EXPECT_EQ(Metin().contains(QLatin1String("Other")), d.acilir);
    EXPECT_EQ(QFileInfo::exists(Ortam.Yol(QStringLiteral("kayit.lumascrip"))), d.kaydedilir);
    if (d.kaydedilir) {
        EXPECT_TRUE(DosyaOku(Ortam.Yol(QStringLiteral("kayit.lumascrip"))).contains("Unsaved work"));
    }
}
INSTANTIATE_TEST_SUITE_P(, EditorSoruTest, ::testing::ValuesIn(kSorular),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(EditorDosyaTest, YalnizAlinanUzantiylaKaydedilmez)
{
    Yukle(QStringLiteral("<p>Script</p>"));
    // An extension the editor only imports is refused for saving, even written in upper case.
    Diyalog.KaydetDosyalar << Ortam.Yol(QStringLiteral("x.PDF"));
    bool sonuc = true;
    // The callback receives false for a save that did not happen.
    Dosya->MenuDosyaKaydetClick([&](bool k) { sonuc = k; });
    EXPECT_FALSE(sonuc);
    EXPECT_EQ(Son().Metin, QStringLiteral("Invalid file extension!"));
    EXPECT_FALSE(QFileInfo::exists(Ortam.Yol(QStringLiteral("x.PDF"))));

    // Any other name holds the script format; opened again it is a page to import.
    const QString htm = Ortam.Yol(QStringLiteral("x.htm"));
    Diyalog.KaydetDosyalar << htm;
    Dosya->MenuDosyaKaydetClick();
    EXPECT_EQ(Dosya->Dosya(), htm);
    // Any other name gets the script format, beginning with the mark and "<html".
    EXPECT_TRUE(DosyaOku(htm).startsWith(kBom + "<html"));
    ASSERT_TRUE(Dosya->EditorDosyaAc(htm));
    // Reopened, the .htm is imported as a page, so there is no current file.
    EXPECT_EQ(Dosya->Dosya(), QString());
    EXPECT_TRUE(Metin().contains(QLatin1String("Script")));
    // The first question recorded was that save dialog.
    const auto kaydet = Diyalog.Sorulan[0];
    EXPECT_EQ(kaydet.Filtreler, TEditorDosya::KaydetFiltreler());
    EXPECT_EQ(kaydet.Uzanti, QStringLiteral("lumascrip"));
}

TEST_F(EditorDosyaTest, YeniBosVeAdsiz)
{
    BetikAc(QStringLiteral("<h1 id=\"haber000001\">Old</h1>"));
    Dosya->MenuDosyaYeniClick();
    EXPECT_TRUE(Basliklar().isEmpty());
    EXPECT_EQ(Dosya->Dosya(), QString());
    EXPECT_FALSE(Dosya->Degisti());
    // The New menu clears headings, file name and modified state, then emits these events.
    EXPECT_EQ(Olaylar, (QStringList{"takip", "yeni", "baslik"}));
}

TEST_F(EditorDosyaTest, DisaridanGelenDosyaIcinOnceKaydeder)
{
    const QString acik = BetikAc(QStringLiteral("<p>Mine</p>"));
    // The edit makes the script modified, so the open from outside asks first.
    Editor->textCursor().insertText(QStringLiteral("edited "));
    const QString gelen =
        DosyaYaz(Ortam.Yol(QStringLiteral("gelen.lumascrip")), Betik(QStringLiteral("<p>Theirs</p>")));
    // Yes saves the edit into the open file before the incoming one replaces it.
    Diyalog.Cevaplar << TDiyalogCevap::Evet;
    Dosya->EditorDosyaAc_Harici(gelen);
    EXPECT_TRUE(DosyaOku(acik).contains("edited Mine"));
    EXPECT_EQ(Dosya->Dosya(), gelen);
    EXPECT_EQ(Olaylar.first(), QStringLiteral("one"));

    // A path that is not there opens nothing.
    Editor->textCursor().insertText(QStringLiteral("x"));
    // No leaves the unsaved edit, and a missing path then opens nothing, so the current file stays
    // gelen.
    Diyalog.Cevaplar << TDiyalogCevap::Hayir;
    Dosya->EditorDosyaAc_Harici(Ortam.Yol(QStringLiteral("yok.lumascrip")));
    EXPECT_EQ(Dosya->Dosya(), gelen);
}

TEST_F(EditorDosyaTest, DuzYapistirmaBirKezlik)
{
    Yukle(QStringLiteral("<p>X</p>"));
    auto* veri = new QMimeData;
    veri->setHtml(QStringLiteral("<b>bold</b> &lt;tag&gt;<br>next"));
    veri->setText(QStringLiteral("bold <tag>\nnext"));
    // The clipboard takes the mime data that was allocated with new.
    QApplication::clipboard()->setMimeData(veri);

    QTextCursor c(Editor->document());
    c.movePosition(QTextCursor::End);
    Editor->setTextCursor(c);
    // The plain paste inserts text only: the tag comes in escaped and the newline as a line break.
    // The paste setting stays Normal, so it lasts for one paste.
    Dosya->PopMenuYapistirTemizClick();
    EXPECT_EQ(AyarDurum.YapistirBicim, TYapistirBicim::Normal);
    const QString duz = EditorIcerik::EditorHtmlGetir(*Belge);
    EXPECT_TRUE(duz.contains(QLatin1String("Xbold &lt;tag&gt;<br>next"))) << duz.toStdString();
    EXPECT_FALSE(duz.contains(QLatin1String("bold</")));

    // The next ordinary paste brings the HTML with its bold.
    Editor->paste();
    EXPECT_TRUE(EditorIcerik::EditorHtmlGetir(*Belge).contains(QLatin1String("next<b>bold</b>")))
        << EditorIcerik::EditorHtmlGetir(*Belge).toStdString();
}

TEST_F(EditorDosyaTest, KopyaBetikHtmliTasir)
{
    Yukle(QStringLiteral("<h1 id=\"haber000001\">Story</h1><p>Body <b>bold</b></p>"));
    Editor->selectAll();
    // Kopyala hands over the mime data, and unique_ptr frees it.
    std::unique_ptr<QMimeData> veri(Dosya->Kopyala());
    ASSERT_TRUE(veri);
    EXPECT_TRUE(veri->html().contains(QLatin1String("<h1 id=\"haber000001\">Story</h1>")));
    EXPECT_TRUE(veri->text().contains(QLatin1String("Body bold")));
}

QString UcHaber()
{
    // Three stories; the first body is set at 90 px so large text must still reach the PDF.
    return QStringLiteral("<h1 id=\"haber000001\">Morning headlines</h1><p style=\"font-size:90px\">Big text</p>"
                          "<h1 id=\"haber000002\">Sport round-up</h1><p>Results</p>"
                          "<h1 id=\"haber000003\">Weather outlook</h1><p>Sunny</p>");
}

TEST_F(EditorDosyaTest, PdfHerHaberBasliginiTutar)
{
    Yukle(UcHaber());
    const QString pdf = Ortam.Yol(QStringLiteral("cikti.pdf"));
    Diyalog.KaydetDosyalar << pdf;
    // The path comes from the fake save dialog; the finished file is then handed to Acici to be
    // shown.
    Dosya->PopMenuPrintPdfClick();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString metin = TStudio::DosyaPdfMetinGetir(pdf);
    for (const char* b : {"Morning headlines", "Sport round-up", "Weather outlook", "Big text"})
        EXPECT_TRUE(metin.contains(b)) << metin.toStdString();
    EXPECT_EQ(Acici.Gosterilen, QStringList{pdf});
    EXPECT_EQ(Son().Filtreler, TEditorDosya::PdfFiltreler());
    EXPECT_EQ(Son().Uzanti, QStringLiteral("pdf"));
}

// Counts SIGCHLD; atomic because a signal handler increments it.
std::atomic<int> gCocukBitti{0};

TEST_F(EditorDosyaTest, YazdirmaSurecAcmaz)
{
    Yukle(UcHaber());
    const QString pdf = Ortam.Yol(QStringLiteral("baski.pdf"));
    int soruldu = 0;
    // Re-made with the print dialog seam: the printer is set to a PDF file and confirmed.
    TEditorDosya::TBaglam b;
    b.Editor = Editor;
    b.Belge = Belge.get();
    b.Diyalog = &Diyalog;
    b.YaziciSor = [&](QPrinter& yazici, std::function<void(bool)> sonuc) {
        ++soruldu;
        yazici.setOutputFormat(QPrinter::PdfFormat);
        yazici.setOutputFileName(pdf);
        sonuc(true);
    };
    TEditorDosya dosya(b);

    // No program to start and every ended child counted: printing must need neither.
    const QByteArray yol = qgetenv("PATH");
    // PATH names a folder with no programs, so any attempt to start one would fail.
    qputenv("PATH", Ortam.Yol(QStringLiteral("bos")).toUtf8());
    struct sigaction yeni = {}, eski = {};
    // A lambda with no captures converts to the plain function pointer that sa_handler takes.
    yeni.sa_handler = [](int) { ++gCocukBitti; };
    sigemptyset(&yeni.sa_mask);
    sigaction(SIGCHLD, &yeni, &eski);
    dosya.MenuDosyaYazdirClick();
    // The old handler and PATH are restored straight after printing, before any assertion can end
    // the test.
    sigaction(SIGCHLD, &eski, nullptr);
    qputenv("PATH", yol);

    EXPECT_EQ(soruldu, 1);
    EXPECT_EQ(gCocukBitti.load(), 0);
    // This thread must have no child processes left. The check is skipped when the file cannot be
    // opened.
    QFile cocuklar(QStringLiteral("/proc/self/task/%1/children").arg(gettid()));
    if (cocuklar.open(QIODevice::ReadOnly)) {
        EXPECT_TRUE(cocuklar.readAll().trimmed().isEmpty());
    }
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString metin = TStudio::DosyaPdfMetinGetir(pdf);
    for (const char* b : {"Morning headlines", "Sport round-up", "Weather outlook"})
        EXPECT_TRUE(metin.contains(b)) << metin.toStdString();
}

TEST_F(EditorDosyaTest, SonBelgeCiftiYazilirOkunur)
{
    Yukle(QStringLiteral("<h1 id=\"haber000001\">Last</h1><p>Kept for the next start</p>"));
    const QString html = EditorIcerik::EditorHtmlGetir(*Belge);
    Dosya->SonBelgeYaz(QStringLiteral("body { color: red; }\nh1 { }\r\n"));
    // The text file holds exactly the bytes BelgeBaytlari makes from the editor's HTML.
    EXPECT_EQ(DosyaOku(Ayar.SonBelgeYazi), TEditorDosya::BelgeBaytlari(html));
    EXPECT_EQ(DosyaOku(Ayar.SonBelgeStil), kBom + "body { color: red; }\r\nh1 { }\r\n");

    // Empties the editor so the read has something to restore.
    Yukle(QString());
    ASSERT_TRUE(Dosya->SonBelgeOku());
    EXPECT_EQ(EditorIcerik::EditorHtmlGetir(*Belge), html);

    // A last file that exists is opened instead, by the caller.
    Ayar.SonBelgeDosya = DosyaYaz(Ortam.Yol(QStringLiteral("son.lumascrip")), Betik(QStringLiteral("<p>x</p>")));
    // With an existing last file set, the read returns false and leaves the opening to the caller.
    EXPECT_FALSE(Dosya->SonBelgeOku());
    // Cleared so the setting does not carry past this step.
    Ayar.SonBelgeDosya.clear();
}

} // namespace
