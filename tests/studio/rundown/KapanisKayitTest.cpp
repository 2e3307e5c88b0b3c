#include <shared/settings/IniDosya.h>
#include <tests/studio/StudioTestOrtam.h>
#include <tests/studio/mos/MosEs.h>
#include <tests/support/BosPort.h>

#include <QFileInfo>
#include <QListWidget>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

class KapanisKayitTest : public StudioTest {};

// A settings file that cannot be written keeps nothing else from being saved, and the operator reads which.
TEST_F(KapanisKayitTest, YazilamayanDosyaDigerleriniAtlatmazOperatoreSoylenir)
{
    const quint16 portU = BosPort();
    StudioAyarYaz(QStringLiteral("[Mos]\r\nPortLower=%1\r\nPortUpper=%2\r\nAutoLoadRundowns=0\r\nKeepRundowns=1\r\n")
                      .arg(BosPort())
                      .arg(portU)
                      .toUtf8());
    // Too large to be read, so it is never overwritten.
    const QString kullanici = VeriYolu(QStringLiteral("LM User Settings.ini"));
    DosyaYaz(kullanici, QByteArray(TIniDosya::kBoyutSiniri + 1, ';'));
    EkranOlustur();
    bool kapandi = false;
    Ekran->OnKapandi = [&] { kapandi = true; };
    Ekran->show();

    TMosEs es;
    ASSERT_TRUE(es.Baglan(portU));
    ASSERT_TRUE(DonguyleBekle([&] { return es.Mesajlar.size() >= 1; }));
    es.Yaz(NcsMesaj(QStringLiteral("<roCreate><roID>RO1</roID><roSlug>Late</roSlug>"
                                   "<story><storyID>S1</storyID><storySlug>One</storySlug></story></roCreate>")));
    ASSERT_TRUE(DonguyleBekle([&] { return Ekran->AkisListeMos->count() == 1; }));

    Ekran->close();
    ASSERT_TRUE(DonguyleBekle([&] { return kapandi; }));
    ASSERT_FALSE(Diyalog.Sorulan.isEmpty());
    const auto& mesaj = Diyalog.Sorulan.last();
    EXPECT_EQ(mesaj.Simge, TDiyalogTur::Hata);
    EXPECT_TRUE(mesaj.Metin.contains(kullanici)) << mesaj.Metin.toStdString();
    EXPECT_EQ(QFileInfo(kullanici).size(), TIniDosya::kBoyutSiniri + 1);
    // The rundowns, the last script and the other settings files are written all the same.
    EXPECT_TRUE(QFileInfo(VeriYolu(QStringLiteral("Editor/MosState/0.xml"))).isFile());
    EXPECT_TRUE(QFileInfo(VeriYolu(QStringLiteral("Editor/LastText.dat"))).isFile());
    EXPECT_TRUE(QFileInfo(VeriYolu(QStringLiteral("LM Global Settings.ini"))).isFile());
    EXPECT_TRUE(Gunluk.filter(QStringLiteral("Studio Close: not saved: ")).size() == 1)
        << Gunluk.join('\n').toStdString();
}

} // namespace
