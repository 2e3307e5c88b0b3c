/*
 * Tests for TCCFabYonetim: the static builders of the subtitle XML documents, the placeholder
 * substitution in the resource path, and the posting of documents to a loopback TCCTestSunucu that
 * answers with a chosen HTTP status. Sends are asynchronous. A CCYazi... call returns true once
 * the document is queued, and the tests then spin the event loop with DonguyleBekle until Mesgul()
 * turns false. Several sends queue behind one another and reach the server in call order. SonXml
 * holds the last document only when the server accepted it.
 */
#include <engine/caption/CCFabYonetim.h>
#include <tests/support/Bekle.h>

#include "CCTestSunucu.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The shared head of every document. The subtitlelist start tag is left open, so each expected
// value closes it: with ">" when it has children, or with " />" when it is empty.
const QString kBas = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><esub-xf xmlns=\"urn:esub-xf\" "
                                    "framerate=\"25\" timebase=\"msec\"> <subtitlelist language=\"eng\" "
                                    "type=\"hardofhearing\"");

TEST(CCFabYonetimTest, Belgeler)
{
    // Each string becomes one line element, in order, with &, < and > escaped in the text.
    EXPECT_EQ(TCCFabYonetim::SatirXml({QStringLiteral("Bir"), QStringLiteral("Tom & <Jerry>")}),
              kBas + QStringLiteral(">  <subtitle><hregion><line>Bir</line><line>Tom &amp; &lt;Jerry&gt;</line>"
                                    "  </hregion></subtitle> </subtitlelist></esub-xf>"));
    // Clearing sends one empty subtitle element, while the finished document at the next line has
    // an empty subtitlelist.
    EXPECT_EQ(TCCFabYonetim::TemizleXml(), kBas + QStringLiteral(">  <subtitle /> </subtitlelist></esub-xf>"));
    EXPECT_EQ(TCCFabYonetim::BittiXml(), kBas + QStringLiteral(" /></esub-xf>"));
}

TEST(CCFabYonetimTest, KaynakBilgisayarAdi)
{
    const QString kaynak = QStringLiteral("livesubtitling/esub-xf/displaysubtitle?sid=[COMPUTER_NAME]");
    // The placeholder is replaced by the given computer name.
    EXPECT_EQ(TCCFabYonetim::KaynakHazirla(kaynak, QStringLiteral("STUDIO1")),
              QStringLiteral("livesubtitling/esub-xf/displaysubtitle?sid=STUDIO1"));
    // Case-sensitive placeholder; a name that would add a parameter is encoded.
    EXPECT_EQ(TCCFabYonetim::KaynakHazirla(QStringLiteral("a?s=[computer_name]"), QStringLiteral("X")),
              QStringLiteral("a?s=[computer_name]"));
    // The & and = of the name become %26 and %3D, so the query keeps its single parameter s.
    EXPECT_EQ(TCCFabYonetim::KaynakHazirla(QStringLiteral("a?s=[COMPUTER_NAME]"), QStringLiteral("A&b=1")),
              QStringLiteral("a?s=A%26b%3D1"));
}

TEST(CCFabYonetimTest, AdresYoksaGondermez)
{
    TCCFabYonetim cc;
    // With no address prepared, nothing is queued.
    EXPECT_FALSE(cc.CCYaziTemizle());
    cc.SunucuHazirla(QStringLiteral("file:///tmp"), QStringLiteral("x"));
    EXPECT_FALSE(cc.CCYaziTemizle()); // only http and https
    EXPECT_FALSE(cc.Mesgul());
}

// One server answer case; kabul says whether SonXml is expected to keep the last document.
struct TDurum {
    const char* ad;
    int durum;
    bool kabul;
};
const TDurum kDurumlar[] = {{"Tamam", 200, true}, {"Hata", 500, false}, {"Bulunamadi", 404, false}};
class CCFabGonderTest : public ::testing::TestWithParam<TDurum> {};

TEST_P(CCFabGonderTest, SirayaGonderir)
{
    TCCTestSunucu sunucu;
    sunucu.Durum = GetParam().durum;
    TCCFabYonetim cc;
    // The base ends in a slash and the page starts with one; the request line checked below begins
    // "POST /live/sub", so the joined path has no doubled slash.
    cc.SunucuHazirla(sunucu.Url() + QLatin1Char('/'), QStringLiteral("/live/sub?sid=[COMPUTER_NAME]"));
    // The CRLF and LF breaks split the text into two lines, and the trailing break adds no empty
    // line, as the body check below shows.
    ASSERT_TRUE(cc.CCYaziGonder(QStringLiteral("Birinci\r\nİkinci\n")));
    ASSERT_TRUE(cc.CCYaziBitti()); // waits behind the first
    // Both requests must have arrived and the queue must be idle before the results are read.
    ASSERT_TRUE(DonguyleBekle([&] { return sunucu.Istekler.size() == 2 && !cc.Mesgul(); }));

    const auto& ilk = sunucu.Istekler[0];
    EXPECT_TRUE(ilk.Bas.startsWith("POST /live/sub?sid=")) << ilk.Bas.toStdString();
    EXPECT_TRUE(ilk.Bas.toLower().contains("content-type: application/xml"));
    EXPECT_EQ(QString::fromUtf8(ilk.Govde),
              TCCFabYonetim::SatirXml({QStringLiteral("Birinci"), QStringLiteral("İkinci")}));
    EXPECT_EQ(QString::fromUtf8(sunucu.Istekler[1].Govde), TCCFabYonetim::BittiXml());
    // With 500 or 404 the rejected document is not kept, so SonXml stays empty.
    EXPECT_EQ(cc.SonXml, GetParam().kabul ? TCCFabYonetim::BittiXml() : QString());
}

TEST(CCFabYonetimTest, SunucuYoksaSessizce)
{
    // A free port is reserved and then closed, so the connection attempt is refused.
    QTcpServer kapali;
    kapali.listen(QHostAddress::LocalHost, 0);
    const quint16 port = kapali.serverPort();
    kapali.close();
    TCCFabYonetim cc;
    cc.SunucuHazirla(QStringLiteral("http://127.0.0.1:%1").arg(port), QStringLiteral("x"));
    // Queuing still succeeds; the failed connection shows only as nothing recorded in SonXml.
    ASSERT_TRUE(cc.CCYaziTemizle());
    ASSERT_TRUE(DonguyleBekle([&] { return !cc.Mesgul(); }));
    EXPECT_TRUE(cc.SonXml.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(, CCFabGonderTest, ::testing::ValuesIn(kDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace
