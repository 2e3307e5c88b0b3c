#include <shared/settings/Ayar.h>
#include <studio/mos/MosAkislar.h>
#include <studio/mos/MosYonetim.h>
#include <tests/studio/mos/MosNpm.h>
#include <tests/support/Bekle.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The library's first message id: its own default, and 1, as the device counts too.
struct TIlkKimlik {
    const char* ad;
    const char* kimlik; // nullptr: the library's default
};
const TIlkKimlik kIlkKimlikler[] = {{"KendiSayaci", nullptr}, {"BirdenSayar", "1"}};
class MosNcsTest : public ::testing::TestWithParam<TIlkKimlik> {};

} // namespace

// The npm client library as the newsroom system against the device and the rundown handler. Its link comes up with
// the first heartbeat it sends, whatever id that carries.
TEST_P(MosNcsTest, IstemciKutuphanesiAkisKurarVeDegistirir)
{
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        GTEST_SKIP() << "node is not installed";
    if (const QString neden = MosNpmHazirla(QStringLiteral(LUMASCRIP_MOS_NPM_DIZIN)); !neden.isEmpty())
        GTEST_SKIP() << neden.toStdString();

    Ayar.Mos_AkislariBastaYukle = false;
    Ayar.Mos_Logging = false;
    Ayar.Mos_EkMetinler = false;
    // The newsroom named by its host name: its connections from the loopback address are its own.
    Ayar.Mos_NcsAdres = QStringLiteral("localhost");
    Ayar.Mos_Liste.clear();
    Ayar.Mos_PortLower = 0;
    Ayar.Mos_PortUpper = 0;
    QListWidget liste;
    TMosYonetim cihaz;
    cihaz.VeriMosID = QStringLiteral("studio.mos");
    cihaz.VeriNcsID = QStringLiteral("ncs.test");
    TMosAkislar akislar(liste, &cihaz);
    cihaz.OnMosMesaj = [&](TMosOturum* o, TMosYonetim* y, const TMosXml& x) { akislar.MosYonetim_OnMosMesaj(o, y, x); };
    ASSERT_TRUE(cihaz.SunucuAktifAyarla(true));

    QProcess node;
    node.setProcessChannelMode(QProcess::SeparateChannels);
    QByteArray hata;
    QObject::connect(&node, &QProcess::readyReadStandardError, [&] { hata += node.readAllStandardError(); });
    QStringList arguman{QStringLiteral(LUMASCRIP_MOS_NCS_BETIK), QStringLiteral(LUMASCRIP_MOS_NPM_DIZIN),
                        QString::number(cihaz.DinlenenPortL()), QString::number(cihaz.DinlenenPortU())};
    if (GetParam().kimlik)
        arguman.append(QString::fromLatin1(GetParam().kimlik));
    node.start(QStringLiteral("node"), arguman);
    ASSERT_TRUE(node.waitForStarted(kUzunBeklemeMs));
    ASSERT_TRUE(DonguyleBekle([&] { return node.state() == QProcess::NotRunning; }, 90000));
    hata += node.readAllStandardError();
    ASSERT_EQ(node.exitCode(), 0) << hata.right(6000).toStdString();

    const QJsonObject sonuc = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    // One on each port; a heartbeat left unanswered is sent again after the library's time limit, before the link
    // comes up.
    EXPECT_EQ(sonuc[QLatin1String("heartbeat")].toInt(), 2) << hata.right(6000).toStdString();
    const QJsonArray acklar = sonuc[QLatin1String("acklar")].toArray();
    QStringList adlar;
    for (const QJsonValue& a : acklar) {
        adlar.append(a[QLatin1String("ad")].toString());
        EXPECT_EQ(a[QLatin1String("durum")].toString(), QStringLiteral("OK"))
            << a[QLatin1String("ad")].toString().toStdString();
    }
    EXPECT_EQ(adlar, (QStringList{"roCreate", "roStorySend", "INSERT", "MOVE", "DELETE", "roReadyToAir", "roCreate2",
                                  "roDelete"}));
    EXPECT_EQ(acklar[0][QLatin1String("id")].toString(), QStringLiteral("RO1"));

    ASSERT_EQ(akislar.Adet(), 1) << hata.right(6000).toStdString();
    const TAkis* a = akislar.Akis(0);
    EXPECT_EQ(a->AkisKod, QStringLiteral("RO1"));
    EXPECT_EQ(a->AkisBaslik, QStringLiteral("Evening & News"));
    EXPECT_EQ(liste.item(0)->text(), QStringLiteral("Evening & News"));
    // The library names itself in mosID and the device in ncsID; the rundown keeps what the message said.
    EXPECT_EQ(a->Kaynak, QStringLiteral("studio.mos"));
    EXPECT_EQ(a->Hedef, QStringLiteral("ncs.test"));
    EXPECT_TRUE(a->YayinaHazir);
    QStringList kodlar, basliklar;
    for (const PAkisHaber h : a->Haberler) {
        kodlar.append(h->Kod);
        basliklar.append(h->Baslik);
    }
    EXPECT_EQ(kodlar, (QStringList{"S3", "S1", "S2", "S4"})) << hata.right(6000).toStdString();
    EXPECT_EQ(basliklar, (QStringList{"Sport", "Opening", "Weather <today>", "Traffic"}));
    const PAkisHaber hava = a->Haberler[2];
    EXPECT_TRUE(hava->MetinAlindi);
    EXPECT_EQ(hava->Sayfa, QStringLiteral("2"));
    EXPECT_TRUE(hava->Metin.contains(QStringLiteral("Sunny &amp; warm"))) << hava->Metin.toStdString();
    EXPECT_EQ(a->Haberler[1]->Sayfa, QStringLiteral("1"));
    Ayar.Mos_NcsAdres.clear();
}
INSTANTIATE_TEST_SUITE_P(, MosNcsTest, ::testing::ValuesIn(kIlkKimlikler),
                         [](const auto& i) { return std::string(i.param.ad); });
