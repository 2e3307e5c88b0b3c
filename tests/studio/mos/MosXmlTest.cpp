#include <shared/settings/Ayar.h>
#include <studio/mos/MosXml.h>

#include <gtest/gtest.h>

TEST(MosXmlTest, UstOgelerTurVeKimlikler)
{
    TMosXml x;
    ASSERT_TRUE(x.XmlYukle(QStringLiteral("<mos><mosID>studio</mosID><ncsID>ncs</ncsID><messageID>12</messageID>"
                                          "<roElementAction operation=\"MOVE\"><roID> RO 1 </roID>"
                                          "<element_target><storyID>T</storyID></element_target>"
                                          "<element_source><storyID>A</storyID><storyID>B</storyID>"
                                          "</element_source></roElementAction></mos>")));
    EXPECT_EQ(x.Ogeler.size(), 4);
    EXPECT_EQ(x.VeriMosID, QStringLiteral("studio"));
    EXPECT_EQ(x.VeriNcsID, QStringLiteral("ncs"));
    EXPECT_EQ(x.VeriMsgID, QStringLiteral("12"));
    EXPECT_EQ(x.VeriTur, QStringLiteral("roElementAction"));
    EXPECT_EQ(x.VeriRoID, QStringLiteral(" RO 1 ")); // not trimmed
    EXPECT_EQ(x.TurOgeGetir().Parametre, QStringLiteral("operation=\"MOVE\""));
    EXPECT_EQ(x.TurAltOgeDeger(QStringLiteral("roID")), QStringLiteral("RO 1"));
    EXPECT_EQ(x.TurAltOgelerDizi(QStringLiteral("storyID"), true), (QStringList{"T", "A", "B"}));
    EXPECT_EQ(x.TurAltOgelerDizi(QStringLiteral("element_target"), false),
              QStringList{QStringLiteral("<element_target><storyID>T</storyID></element_target>")});
    EXPECT_EQ(x.OgeBul(QStringLiteral("mosID"), 1), -1);
    EXPECT_TRUE(x.OgeVarmi(QStringLiteral("ncsID")));
}

struct TTurDurum {
    const char* ad;
    const char* xml;
    const char* tur;
    int ogeAdet;
};
const TTurDurum kTurler[] = {
    {"Heartbeat",
     "<mos><mosID>a</mosID><ncsID>b</ncsID><messageID>1</messageID><heartbeat><time>x</time></heartbeat></mos>",
     "heartbeat", 4},
    {"KendindenKapali", "<mos><mosID>a</mosID><heartbeat/></mos>", "heartbeat", 2},
    {"SonOgeTurOlur", "<mos><mosAck><status>ACK</status></mosAck><messageID>3</messageID></mos>", "messageID", 2},
    {"AkisMesajiOnceGelir", "<mos><roReqAll/><heartbeat></heartbeat></mos>", "roReqAll", 2},
    {"KapanmayanOgeBosDeger", "<mos><mosID>a<ncsID>b</ncsID></mos>", "ncsID", 2},
    {"UstteBitisEtiketiDurdurur", "<mos><mosID>a</mosID></x><ncsID>b</ncsID></mos>", "mosID", 1},
    {"Bos", "<mos></mos>", "", 0},
};
class MosXmlTurTest : public ::testing::TestWithParam<TTurDurum> {};
TEST_P(MosXmlTurTest, Tur)
{
    TMosXml x;
    x.XmlYukle(QString::fromUtf8(GetParam().xml));
    EXPECT_EQ(x.VeriTur, QString::fromUtf8(GetParam().tur));
    EXPECT_EQ(x.Ogeler.size(), GetParam().ogeAdet);
}
INSTANTIATE_TEST_SUITE_P(, MosXmlTurTest, ::testing::ValuesIn(kTurler),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(MosXmlTest, VarliklarBirKezCozulur)
{
    EXPECT_EQ(MosVarlikCoz(QStringLiteral("A &amp; B &lt;x&gt; &quot;&apos; &#65;&#x42; &amp;amp; &bogus; & ;")),
              QStringLiteral("A & B <x> \"' AB &amp; &bogus; & ;"));
    EXPECT_EQ(MosVarlikCoz(QStringLiteral("&#x1F600;")), QString::fromUcs4(U"\U0001F600", 1));
    EXPECT_EQ(MosVarlikCoz(QStringLiteral("&#xD800;&#0;")), QStringLiteral("&#xD800;&#0;"));
}

namespace {

struct TDuzeltDurum {
    const char* ad;
    const char* girdi;
    const char* cikti;
    bool ekMetin = false;
    bool yorum = false;
    const char* yorumA = "[[";
    const char* yorumB = "]]";
    bool gizle = false;
};
const TDuzeltDurum kDuzeltmeler[] = {
    {"Renkler", "<p>a<colf>1</colf>b<colb>2</colb><storyPresenterRR>P</storyPresenterRR>c</p>", "<p>abc</p>"},
    {"Koseliler", "&#0091;x&#0093;", "[x]"},
    {"GizliIsaretler", "a{{gone}}b((also))c{{open", "abc{{open", false, false, "[[", "]]", true},
    {"Yorum", "<p>say [[note]] this</p>", "<p>say <pi>note</pi> this</p>", false, true},
    {"YorumParagrafAsar", "<p>a [[x</p><p>y]] b</p>", "<p>a <pi>x</pi></p><p><pi>y</pi> b</p>", false, true},
    {"YorumKapaliyken", "<p>[[x]]</p>", "<p>[[x]]</p>"},
    {"YorumIsaretiYeniMetinde", "<p>a</p>", "<pi>p</pi>a<pi>/p</pi>", false, true, "<", ">"},
    {"BosIsaretYorumYok", "a > b", "a > b", false, true, " ", ">"},
    {"OgeOzetli", "<storyItem><mosAbstract>Clip 1</mosAbstract><x/></storyItem>",
     "<storyItem>&#x25B6;&#xFE0F;Clip 1</storyItem>", true},
    {"OgeOzetsizIkisiSilinir", "a<storyItem><x/></storyItem><storyItem></storyItem>b", "ab", true},
    {"OgelerKapaliyken", "a<storyItem><mosAbstract>C</mosAbstract></storyItem>b", "ab"},
};
class VeriDuzeltTest : public ::testing::TestWithParam<TDuzeltDurum> {};

} // namespace

TEST_P(VeriDuzeltTest, Sonuc)
{
    const TDuzeltDurum& d = GetParam();
    TAyar ayar;
    ayar.Mos_EkMetinler = d.ekMetin;
    ayar.Mos_YorumAyiraclar = d.yorum;
    ayar.Mos_YorumAyiracA = QString::fromUtf8(d.yorumA);
    ayar.Mos_YorumAyiracB = QString::fromUtf8(d.yorumB);
    ayar.Mos_ParGizle = d.gizle;
    ayar.Mos_ParGizleMetinDizi = {{QStringLiteral("{{"), QStringLiteral("}}")},
                                  {QString(), QStringLiteral("x")},
                                  {QStringLiteral("(("), QStringLiteral("))")}};
    ayar.Mos_ParGizleMetinAdet = int(ayar.Mos_ParGizleMetinDizi.size());
    EXPECT_EQ(TMosXml::VeriDuzelt(QString::fromUtf8(d.girdi), ayar), QString::fromUtf8(d.cikti));
}
INSTANTIATE_TEST_SUITE_P(, VeriDuzeltTest, ::testing::ValuesIn(kDuzeltmeler),
                         [](const auto& i) { return std::string(i.param.ad); });
