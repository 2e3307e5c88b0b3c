/*
 * Tests TStudio::DosyaPdfMetinGetir, which returns the text of a PDF file, and
 * SatirSonlariniBrYap, which turns plain text into HTML with line breaks. PDFs are drawn with
 * PdfYaz. The tests check the line and page separators and the removal of bidi embedding marks.
 * They also check that a missing file gives an empty string while unreadable content throws THata.
 */
#include <shared/core/Hata.h>
#include <shared/imports/Studio.h>

#include "ArsivOlustur.h"

#include <tests/support/GeciciOrtam.h>

#include <gtest/gtest.h>

namespace {

class PdfMetinTest : public GeciciOrtamTest {};

TEST_F(PdfMetinTest, UcSayfaBosSayfaIzBirakmaz)
{
    const QString dosya = Ortam.Yol(QStringLiteral("uc.pdf"));
    PdfYaz(dosya, {QStringLiteral("Birinci sayfa\nikinci satır"), QString(), QStringLiteral("Üçüncü sayfa")});
    // Each line ends with CRLF and each page with one more CRLF, while the blank second page adds
    // nothing at all between pages one and three.
    EXPECT_EQ(TStudio::DosyaPdfMetinGetir(dosya),
              QStringLiteral("Birinci sayfa\r\nikinci satır\r\n\r\nÜçüncü sayfa\r\n\r\n"));
}

TEST_F(PdfMetinTest, DosyaYoksaBos)
{
    // A missing file is not an error here; only the unreadable files below throw.
    EXPECT_EQ(TStudio::DosyaPdfMetinGetir(Ortam.Yol(QStringLiteral("yok.pdf"))), QString());
}

// Right-to-left runs come out of the library wrapped in embedding marks, which would end up in the script.
TEST_F(PdfMetinTest, YonIsaretleriAlinmaz)
{
    const QString dosya = Ortam.Yol(QStringLiteral("rtl.pdf"));
    const QString ibranice = QStringLiteral("\u05E9\u05DC\u05D5\u05DD"); // shalom
    PdfYaz(dosya, {QStringLiteral("News ") + ibranice + QStringLiteral(" today\n") + ibranice});
    const QString metin = TStudio::DosyaPdfMetinGetir(dosya);
    // The Hebrew word is drawn twice, once inside a line and once alone, and both copies must come
    // back intact.
    EXPECT_EQ(metin.count(ibranice), 2) << metin.toStdString();
    // U+202A to U+202E are the LRE, RLE, PDF, LRO and RLO embedding and override marks.
    for (char16_t isaret = 0x202A; isaret <= 0x202E; ++isaret)
        EXPECT_FALSE(metin.contains(QChar(isaret))) << "U+" << std::hex << int(isaret);
}

struct TBozukDurum {
    const char* ad;
    QByteArray icerik;
};
// Text that is not a PDF, a PDF header with a broken body, and an empty file must all throw rather
// than return empty text.
const TBozukDurum kBozukDurumlar[] = {
    {"PdfDegil", "just some text"},
    {"BasligiVarGovdesiBozuk", "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >>\n%%garbage"},
    {"BosDosya", ""},
};
class PdfBozukTest : public ::testing::TestWithParam<TBozukDurum> {
protected:
    TGeciciOrtam Ortam;
};

TEST_P(PdfBozukTest, HataBildirir)
{
    const QString dosya = DosyaYaz(Ortam.Yol(QStringLiteral("bozuk.pdf")), GetParam().icerik);
    EXPECT_THROW(TStudio::DosyaPdfMetinGetir(dosya), THata);
}
INSTANTIATE_TEST_SUITE_P(, PdfBozukTest, ::testing::ValuesIn(kBozukDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TSatirDurum {
    const char* ad;
    const char* metin;
    const char* br;
};
// LF, CRLF and a lone CR each count as one break, and each break becomes <br> followed by CRLF. In
// Karisik, CRLF then LF gives two breaks and the trailing CR a third.
const TSatirDurum kSatirDurumlar[] = {
    {"YalnizLf", "a\nb", "a<br>\r\nb"},
    {"CrLf", "a\r\nb", "a<br>\r\nb"},
    {"YalnizCr", "a\rb", "a<br>\r\nb"},
    {"Karisik", "a\r\n\nb\r", "a<br>\r\n<br>\r\nb<br>\r\n"},
    // Plain text stays text: escaped first, then the line breaks.
    {"SatirSonuYok", "<b>a</b>", "&lt;b&gt;a&lt;/b&gt;"},
    {"KacisSonraBr", "a <b> c\r\nx & \"y\"", "a &lt;b&gt; c<br>\r\nx &amp; &quot;y&quot;"},
};
class SatirSonuTest : public ::testing::TestWithParam<TSatirDurum> {};

TEST_P(SatirSonuTest, BrOlur)
{
    EXPECT_EQ(SatirSonlariniBrYap(QString::fromUtf8(GetParam().metin)), QString::fromUtf8(GetParam().br));
}
INSTANTIATE_TEST_SUITE_P(, SatirSonuTest, ::testing::ValuesIn(kSatirDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace
