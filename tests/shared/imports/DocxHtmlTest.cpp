#include <shared/core/Hata.h>
#include <shared/imports/DocxHtml.h>

#include "ArsivOlustur.h"

#include <tests/support/GeciciOrtam.h>

#include <gtest/gtest.h>

namespace {

QByteArray Belge(const QString& govde, const QByteArray& onsoz = {})
{
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "\r\n" + onsoz +
           R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
           R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><w:body>)" +
           govde.toUtf8() + R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr></w:body></w:document>)";
}

const QByteArray kStiller = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>
<w:style w:type="paragraph" w:styleId="Balk1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/></w:style>
<w:style w:type="paragraph" w:styleId="Balk2"><w:name w:val="heading 2"/><w:pPr><w:outlineLvl w:val="1"/></w:pPr></w:style>
<w:style w:type="paragraph" w:styleId="Ozel"><w:name w:val="My Heading"/><w:basedOn w:val="Balk1"/></w:style>
</w:styles>)";

class DocxHtmlTest : public GeciciOrtamTest {
protected:
    QString Paket(const QByteArray& belge, bool stiller = true)
    {
        const QString dosya = Ortam.Yol(QStringLiteral("belge.docx"));
        QList<QPair<QString, QByteArray>> girdiler = {{QStringLiteral("[Content_Types].xml"), "<Types/>"},
                                                      {QStringLiteral("word/document.xml"), belge}};
        if (stiller)
            girdiler.append({QStringLiteral("word/styles.xml"), kStiller});
        ZipYaz(dosya, girdiler);
        return dosya;
    }
};

TEST_F(DocxHtmlTest, YapiVeBicimKorunur)
{
    const QString govde = QStringLiteral(
        R"(<w:p><w:pPr><w:pStyle w:val="Balk1"/><w:jc w:val="center"/></w:pPr><w:r><w:t>Açılış Haberi</w:t></w:r></w:p>)"
        R"(<w:p><w:pPr><w:pStyle w:val="Balk2"/></w:pPr><w:r><w:t>Alt</w:t></w:r></w:p>)"
        R"(<w:p><w:pPr><w:pStyle w:val="Ozel"/></w:pPr><w:r><w:t>Miras</w:t></w:r></w:p>)"
        R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>kalın</w:t></w:r><w:r><w:t xml:space="preserve"> ve </w:t></w:r>)"
        R"(<w:r><w:rPr><w:i w:val="1"/><w:b w:val="false"/></w:rPr><w:t>eğik</w:t></w:r><w:r><w:t xml:space="preserve"> </w:t></w:r>)"
        R"(<w:r><w:rPr><w:u w:val="single"/><w:color w:val="FF0000"/><w:sz w:val="28"/></w:rPr><w:t>şğü</w:t></w:r>)"
        R"(<w:r><w:br/><w:t>R&amp;D &lt;x&gt;</w:t><w:tab/><w:t>son</w:t></w:r></w:p>)"
        R"(<w:p/>)"
        R"(<w:tbl><w:tr><w:tc><w:p><w:pPr><w:jc w:val="right"/></w:pPr><w:hyperlink r:id="rId1"><w:r><w:t>hücre</w:t></w:r></w:hyperlink></w:p></w:tc></w:tr></w:tbl>)"
        R"(<w:p><w:r><w:t>a</w:t></w:r><w:del><w:r><w:delText>silinen</w:delText></w:r></w:del><w:ins><w:r><w:t>b</w:t></w:r></w:ins>)"
        R"(<w:r><w:rPr><w:vanish/></w:rPr><w:t>gizli</w:t></w:r><w:r><w:fldChar w:fldCharType="begin"/></w:r>)"
        R"(<w:r><w:instrText>PAGE</w:instrText></w:r><w:r><w:t>c</w:t></w:r></w:p>)"
        R"(<w:p><w:r><w:rPr><w:color w:val="auto"/><w:u w:val="none"/></w:rPr><w:t>düz</w:t></w:r></w:p>)");
    EXPECT_EQ(
        HtmlGovde(TDocxHtml::DosyaHtmlGetir(Paket(Belge(govde)))),
        QStringLiteral("<h1 style=\"text-align:center;\">Açılış Haberi</h1>\r\n"
                       "<h2>Alt</h2>\r\n"
                       "<h1>Miras</h1>\r\n"
                       "<p><b>kalın</b> ve <i>eğik</i> <span style=\"color:#ff0000; font-size:19px;\"><u>şğü</u></span>"
                       "<br>R&amp;D &lt;x&gt; son</p>\r\n"
                       "<p><br></p>\r\n"
                       "<p style=\"text-align:right;\">hücre</p>\r\n"
                       "<p>abc</p>\r\n"
                       "<p>düz</p>\r\n"));
}

TEST_F(DocxHtmlTest, StilParcasiOlmadanYerlesikAdlar)
{
    const QString govde =
        QStringLiteral(R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr><w:r><w:t>Bir</w:t></w:r></w:p>)"
                       R"(<w:p><w:pPr><w:pStyle w:val="Title"/></w:pPr><w:r><w:t>Iki</w:t></w:r></w:p>)"
                       R"(<w:p><w:pPr><w:outlineLvl w:val="2"/></w:pPr><w:r><w:t>Uc</w:t></w:r></w:p>)");
    EXPECT_EQ(HtmlGovde(TDocxHtml::DosyaHtmlGetir(Paket(Belge(govde), false))),
              QStringLiteral("<h1>Bir</h1>\r\n<h1>Iki</h1>\r\n<h3>Uc</h3>\r\n"));
}

TEST_F(DocxHtmlTest, KatiAdAlani)
{
    const QByteArray belge = R"(<w:document xmlns:w="http://purl.oclc.org/ooxml/wordprocessingml/main"><w:body>)"
                             R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>k</w:t></w:r></w:p></w:body></w:document>)";
    EXPECT_EQ(HtmlGovde(TDocxHtml::DosyaHtmlGetir(Paket(belge, false))), QStringLiteral("<p><b>k</b></p>\r\n"));
}

struct TRetDurum {
    const char* ad;
    int hazirlik; // 0 missing, 1 not a ZIP, 2 no main part, 3 malformed, 4 document type declaration, 5 over the cap
};
const TRetDurum kRetDurumlar[] = {
    {"DosyaYok", 0}, {"ZipDegil", 1}, {"AnaParcaYok", 2}, {"BozukXml", 3}, {"DisVarlik", 4}, {"SiniriAsar", 5},
};
class DocxRetTest : public ::testing::TestWithParam<TRetDurum> {
protected:
    TGeciciOrtam Ortam;
};

TEST_P(DocxRetTest, HataBildirir)
{
    const QString dosya = Ortam.Yol(QStringLiteral("ret.docx"));
    const QString paragraf = QStringLiteral("<w:p><w:r><w:t>&sir;</w:t></w:r></w:p>");
    const QString gizli = DosyaYaz(Ortam.Yol(QStringLiteral("gizli.txt")), "GIZLI");
    TArsivSinir sinir;
    switch (GetParam().hazirlik) {
    case 1:
        DosyaYaz(dosya, "PK but not really");
        break;
    case 2:
        ZipYaz(dosya, {{QStringLiteral("word/styles.xml"), kStiller}});
        break;
    case 3:
        ZipYaz(dosya, {{QStringLiteral("word/document.xml"), "<w:document><w:body>"}});
        break;
    case 4:
        ZipYaz(dosya,
               {{QStringLiteral("word/document.xml"),
                 Belge(paragraf, "<!DOCTYPE w:document [<!ENTITY sir SYSTEM \"file://" + gizli.toUtf8() + "\">]>")}});
        break;
    case 5:
        ZipYaz(dosya, {{QStringLiteral("word/document.xml"), Belge(QString(5000, QLatin1Char(' ')))}});
        sinir.GirdiEnFazlaBayt = 1000;
        break;
    default:
        break;
    }
    EXPECT_THROW(TDocxHtml::DosyaHtmlGetir(dosya, sinir), THata);
}
INSTANTIATE_TEST_SUITE_P(, DocxRetTest, ::testing::ValuesIn(kRetDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace
