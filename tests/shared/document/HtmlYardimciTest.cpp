/*
 * Checks the HtmlYardimci string helpers against fixed inputs: colour codes, splitting HTML into
 * tags and text, removing font sizes, escaping characters and turning HTML into plain text.
 */
#include "QStringYaz.h"

#include <shared/document/HtmlYardimci.h>

#include <gtest/gtest.h>

namespace {

using namespace HtmlYardimci;

TEST(HtmlYardimciTest, RenkMetinleri)
{
    // Each channel becomes two uppercase hex digits: 26, 43, 60 give 1A, 2B, 3C.
    EXPECT_EQ(RgbHtmlRenk(26, 43, 60), QStringLiteral("#1A2B3C"));
    EXPECT_EQ(RgbHtmlRenk(255, 0, 10), QStringLiteral("#FF000A"));
    // The top byte 0x80 is dropped and the low 24 bits are read in red, green, blue order.
    EXPECT_EQ(AlphaColorHtmlRenk(0x80FF000A), QStringLiteral("#FF000A"));
    // Here red comes from the lowest byte: 0x000A00FF gives FF, 00, 0A.
    EXPECT_EQ(TColorHtmlRenk(0x000A00FF), QStringLiteral("#FF000A"));
    EXPECT_EQ(TColorHtmlRenk(0), QStringLiteral("#000000"));
    EXPECT_EQ(TColorHtmlRenk(0x12345678), QStringLiteral("#563412")); // digit pairs of the upper part
}

struct TBolme {
    const char* ad;
    const char* html;
    std::vector<const char*> parcalar;
};
// Whitespace inside a tag shrinks to one space, and CR, LF and tab count as whitespace; input that
// ends with a tag gets an empty last piece; an unclosed < stays part of the text; empty input
// gives one empty piece.
const TBolme kBolmeler[] = {
    {"BosluklarSadelesir", "a<b  c>d", {"a", "<b c>", "d"}},
    {"IcIce", "<p><b>x</b></p>", {"<p>", "<b>", "x", "</b>", "</p>", ""}},
    {"Duz", "plain", {"plain"}},
    {"KapanmayanEtiket", "a<b", {"a<b"}},
    {"SatirSonlu", "<p\r\n\tclass=\"x\" >t", {"<p class=\"x\" >", "t"}},
    {"Bos", "", {""}},
};
class HtmlEtiketBolTest : public ::testing::TestWithParam<TBolme> {};
TEST_P(HtmlEtiketBolTest, Parcalar)
{
    // The output list starts with an entry to show that splitting replaces its previous contents.
    TMetinDizi dizi{QStringLiteral("eski")};
    HtmlEtiketBol(QString::fromUtf8(GetParam().html), dizi);
    TMetinDizi beklenen;
    for (const char* p : GetParam().parcalar)
        beklenen << QString::fromUtf8(p);
    EXPECT_EQ(dizi, beklenen);
}
INSTANTIATE_TEST_SUITE_P(, HtmlEtiketBolTest, ::testing::ValuesIn(kBolmeler),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TTemizleme {
    const char* ad;
    const char* html;
    const char* sonuc;
};
// Only a lowercase font tag's size attribute and a style's font-size are removed (the style keeps
// its leading semicolon), and text outside tags is left alone.
const TTemizleme kTemizlemeler[] = {
    {"FontBoyutuGider", "<font size=\"5\" color=\"red\">x</font>", "<font color=\"red\">x</font>"},
    {"StilBoyutuGider", "<span style=\"font-size:20px;color:red\">x</span>", "<span style=\";color:red\">x</span>"},
    {"BuyukHarfFontKalir", "<FONT size=\"5\">x</FONT>", "<FONT size=\"5\">x</FONT>"},
    {"StilsizDokunulmaz", "<p>font-size:9px</p>", "<p>font-size:9px</p>"},
};
class HtmlFontBoyutTemizleTest : public ::testing::TestWithParam<TTemizleme> {};
TEST_P(HtmlFontBoyutTemizleTest, Sonuc)
{
    EXPECT_EQ(HtmlFontBoyutTemizle(QString::fromUtf8(GetParam().html)), QString::fromUtf8(GetParam().sonuc));
}
INSTANTIATE_TEST_SUITE_P(, HtmlFontBoyutTemizleTest, ::testing::ValuesIn(kTemizlemeler),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(HtmlYardimciTest, DuzMetinVeKodlama)
{
    EXPECT_EQ(HtmlYardimci::HtmlKarakterKodla(QStringLiteral("a<b>&c")), QStringLiteral("a&lt;b&gt;&amp;c"));
    // Runs of spaces shrink to one, paragraphs and br end lines with CR LF, a paragraph with
    // display:none is dropped, and entities are decoded.
    EXPECT_EQ(HtmlDuzMetinGetir(QStringLiteral("<p>bir  <b>iki</b></p><p>uc<br>dort</p>"
                                               "<p style=\"display:none\">gizli</p>&amp;")),
              QStringLiteral("bir iki\r\nuc\r\ndort\r\n&"));
    // A null string gives a null string.
    EXPECT_EQ(HtmlDuzMetinGetir(QString()), QString());
}

} // namespace
