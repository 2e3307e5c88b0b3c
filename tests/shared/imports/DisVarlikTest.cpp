/*
 * Checks that loading PPTX and DOCX packages never contacts an outside resource named in their
 * XML. Each case builds a package in which one part refers to a local HTTP test server through an
 * entity, a parameter entity, an external DTD or an XInclude. The package is then loaded. The test
 * asserts that the server's text is absent from the output and that the server saw no connection
 * and no request.
 */
#include <shared/imports/DocxHtml.h>
#include <shared/imports/PptxBelge.h>

#include "ArsivOlustur.h"
#include <tests/support/HttpSunucu.h>
#include "PptxOrnek.h"

#include <tests/support/GeciciOrtam.h>

#include <gtest/gtest.h>

namespace {

// Each way a part can ask for an outside resource; none of them may reach the server.
struct TVarlikDurum {
    const char* ad;
    const char* onsoz; // %1 = server address
    const char* metin;
};
const TVarlikDurum kVarlikDurumlar[] = {
    {"GenelVarlik", "<!DOCTYPE p:sld [<!ENTITY uzak SYSTEM \"%1/varlik\">]>", "&uzak;"},
    {"ParametreVarligi", "<!DOCTYPE p:sld [<!ENTITY % uzak SYSTEM \"%1/dtd\"> %uzak;]>", "x"},
    {"DisDtd", "<!DOCTYPE p:sld SYSTEM \"%1/dtd\">", "x"},
    {"XInclude", "", "<xi:include xmlns:xi=\"http://www.w3.org/2001/XInclude\" href=\"%1/xi\"/>"},
};
class DisVarlikTest : public ::testing::TestWithParam<TVarlikDurum> {
protected:
    TGeciciOrtam Ortam;
};

TEST_P(DisVarlikTest, SlaytAtlanirHicbirSeyIstenmez)
{
    THttpSunucu sunucu;
    // The answer works both as a DTD declaring the entity sizdi and as plain entity text, so any
    // path of resolution would put SIZDI into the output.
    sunucu.Yanit = "<!ENTITY sizdi \"SIZDI\">SIZDI";
    // The server's address is only known at run time, so %1 is replaced here rather than in the
    // table.
    const QByteArray onsoz = QString::fromUtf8(GetParam().onsoz).replace(QStringLiteral("%1"), sunucu.Adres()).toUtf8();
    const QString metin = QString::fromUtf8(GetParam().metin).replace(QStringLiteral("%1"), sunucu.Adres());
    const QString dosya = Ortam.Yol(QStringLiteral("uzak.pptx"));
    ZipYaz(dosya,
           {{QStringLiteral("ppt/slides/slide1.xml"),
             SlaytXml(Sekil(QStringLiteral("title"), QStringLiteral("<a:p><a:r><a:t>Bir</a:t></a:r></a:p>")))},
            {QStringLiteral("ppt/slides/slide2.xml"),
             SlaytXml(Sekil(QString(), QStringLiteral("<a:p><a:r><a:t>%1</a:t></a:r></a:p>").arg(metin)), onsoz)}});

    TPptxBelge belge;
    ASSERT_TRUE(belge.DosyaYukle(dosya));
    const QString html = belge.MetinGetir();
    EXPECT_TRUE(html.contains(QStringLiteral("<span>Bir</span>")));
    EXPECT_FALSE(html.contains(QStringLiteral("SIZDI")));
    // Slaytlar is indexed by slide number, so slide1 alone gives size 2; a size of 3 would mean
    // the slide with the declaration was stored. The XInclude case has no prolog and only checks
    // for the absent text.
    if (!onsoz.isEmpty()) {
        EXPECT_EQ(belge.Slaytlar.size(), 2) << "a part with a document type is a bad slide";
    }

    // The load is synchronous: any connection it made is already waiting in the listen queue.
    QCoreApplication::processEvents();
    // The server must have accepted nothing at all, not just have seen no complete request.
    EXPECT_EQ(sunucu.Baglanti, 0);
    EXPECT_TRUE(sunucu.Istekler.isEmpty());
}
INSTANTIATE_TEST_SUITE_P(, DisVarlikTest, ::testing::ValuesIn(kVarlikDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(DisVarlikDocxTest, BelgeReddedilirHicbirSeyIstenmez)
{
    TGeciciOrtam ortam;
    THttpSunucu sunucu;
    const QByteArray belge =
        "<?xml version=\"1.0\"?><!DOCTYPE w:document [<!ENTITY uzak SYSTEM \"" + sunucu.Adres().toUtf8() +
        "/v\">]><w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
        "<w:p><w:r><w:t>&uzak;</w:t></w:r></w:p></w:body></w:document>";
    const QString dosya = ortam.Yol(QStringLiteral("uzak.docx"));
    ZipYaz(dosya, {{QStringLiteral("word/document.xml"), belge}});
    // Unlike the PPTX loader, which skips such a part, the DOCX conversion throws for the whole
    // document.
    EXPECT_ANY_THROW(TDocxHtml::DosyaHtmlGetir(dosya));
    QCoreApplication::processEvents();
    EXPECT_EQ(sunucu.Baglanti, 0);
}

} // namespace
