#include <shared/core/Hata.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/log/ProYardimci.h>
#include <shared/settings/Ayar.h>
#include <tests/support/GeciciOrtam.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// Every file under the folder, as paths relative to it.
QStringList TumDosyalar(const QString& dizin)
{
    QStringList sonuc;
    QDirIterator i(dizin, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (i.hasNext())
        sonuc.append(QDir(dizin).relativeFilePath(i.next()));
    sonuc.sort();
    return sonuc;
}

QString AyYolu(const QString& altDizin)
{
    return Ayar.DizinLog + altDizin + QStringLiteral("LM ") +
           QDate::currentDate().toString(QStringLiteral("yyyy-MM")) + QStringLiteral(".log");
}

} // namespace

class LogTest : public GeciciOrtamTest {
protected:
    void SetUp() override
    {
        Ayar.DizinLog = Ortam.Yol(QStringLiteral("cache/Lumascrip Studio/Logs/"));
        Ayar.LogAktif = true;
        Ayar.GunlukAyarla();
        ProgramKimlikAyarla(TProgramTur::Studio);
    }
    void TearDown() override
    {
        Ayar.LogAktif = false;
        Ayar.DizinLog.clear();
        Ayar.GunlukAyarla();
        ProgramKimlikAyarla(TProgramTur::Studio);
    }
};

TEST_F(LogTest, KapaliykenHicbirSeyYazmaz)
{
    Ayar.LogAktif = false;
    Ayar.GunlukAyarla();
    TProYardimci::GunlukYaz(QStringLiteral("Studio Create: Init"));
    EXPECT_FALSE(QFileInfo::exists(Ortam.Yol(QStringLiteral("cache/Lumascrip Studio"))));

    Ayar.LogAktif = true;
    Ayar.DizinLog.clear();
    Ayar.GunlukAyarla();
    TProYardimci::GunlukYaz(QStringLiteral("Studio Create: Init"));
    EXPECT_TRUE(TumDosyalar(Ortam.Kok()).isEmpty());
}

TEST_F(LogTest, SatirBicimi)
{
    const QString yol = AyYolu(QStringLiteral("Studio/"));
    TProYardimci::GunlukYaz(QString());
    TProYardimci::GunlukYaz(QStringLiteral("Studio Create: Server Connection"));
    if (!QFileInfo::exists(yol))
        GTEST_SKIP() << "the month changed while writing";
    const QString icerik = QString::fromLocal8Bit(DosyaOku(yol));
    static const QRegularExpression kBicim(
        QStringLiteral("\\A\r\n\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}\tStudio Create: Server Connection\r\n\\z"));
    EXPECT_TRUE(kBicim.match(icerik).hasMatch()) << icerik.toStdString();
    // The stamp is local time of this month's file.
    EXPECT_EQ(icerik.mid(2, 7), QDate::currentDate().toString(QStringLiteral("yyyy-MM")));
}

TEST_F(LogTest, MotorAltKlasoru)
{
    ProgramKimlikAyarla(TProgramTur::Engine);
    TProYardimci::GunlukYaz(QStringLiteral("Engine Close: NDI Stop"));
    const QStringList dosyalar = TumDosyalar(Ayar.DizinLog);
    ASSERT_EQ(dosyalar.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\AEngine/LM \\d{4}-\\d{2}\\.log\\z")).match(dosyalar[0]).hasMatch())
        << dosyalar[0].toStdString();
}

TEST_F(LogTest, KokKlasorKullaniciyaOzel)
{
    TProYardimci::GunlukYaz(QStringLiteral("x"));
    struct stat bilgi {};
    ASSERT_EQ(::stat(QFile::encodeName(Ayar.DizinLog).constData(), &bilgi), 0);
    EXPECT_EQ(bilgi.st_mode & 07777, 0700u);
}

TEST_F(LogTest, YazilamayanKlasorHataVerir)
{
    const QString dosya = DosyaYaz(Ortam.Yol(QStringLiteral("cache/dosya")), "x");
    Ayar.DizinLog = dosya + QStringLiteral("/");
    Ayar.GunlukAyarla();
    EXPECT_THROW(TProYardimci::GunlukYaz(QStringLiteral("x")), THata);
    EXPECT_THROW(TProYardimci::LogMos(QStringLiteral("10.0.0.1"), QStringLiteral("roCreate"), QStringLiteral("<a/>")),
                 THata);
}

TEST_F(LogTest, EsZamanliSatirlarBozulmaz)
{
    constexpr int kIplik = 8, kSatir = 200;
    const QString yol = AyYolu(QStringLiteral("Studio/"));
    std::vector<std::thread> iplikler;
    for (int t = 0; t < kIplik; ++t) {
        iplikler.emplace_back([t] {
            for (int s = 0; s < kSatir; ++s)
                TProYardimci::GunlukYaz(QStringLiteral("Iplik %1 satir %2 %3").arg(t).arg(s).arg(QString(100, u'x')));
        });
    }
    for (auto& i : iplikler)
        i.join();
    if (!QFileInfo::exists(yol))
        GTEST_SKIP() << "the month changed while writing";
    QStringList satirlar = QString::fromLocal8Bit(DosyaOku(yol)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(satirlar.takeLast(), QString());
    ASSERT_EQ(satirlar.size(), kIplik * kSatir);
    static const QRegularExpression kBicim(QStringLiteral(
        "\\A\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}\tIplik (\\d) satir (\\d+) x{100}\\z"));
    QSet<QString> gorulen;
    for (const QString& satir : std::as_const(satirlar)) {
        const auto m = kBicim.match(satir);
        ASSERT_TRUE(m.hasMatch()) << satir.toStdString();
        gorulen.insert(m.captured(1) + QLatin1Char('/') + m.captured(2));
    }
    EXPECT_EQ(gorulen.size(), kIplik * kSatir);
}

TEST(LogKodTest, ArtanBesHaneli)
{
    const QString ilk = TProYardimci::LogKodGetir();
    const QString ikinci = TProYardimci::LogKodGetir();
    ASSERT_GE(ilk.size(), 5);
    EXPECT_EQ(ikinci.toUInt(), ilk.toUInt() + 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\A\\d{5,}\\z")).match(ikinci).hasMatch());
    QString kod = ikinci;
    while (kod.toUInt() < 99999)
        kod = TProYardimci::LogKodGetir();
    EXPECT_EQ(kod, QStringLiteral("99999"));
    EXPECT_EQ(TProYardimci::LogKodGetir(), QStringLiteral("100000"));
}

TEST(LogKodTest, IpliklerAyniNumarayiAlmaz)
{
    constexpr int kIplik = 8, kAdet = 500;
    std::vector<QStringList> alinan(kIplik);
    std::vector<std::thread> iplikler;
    for (int t = 0; t < kIplik; ++t)
        iplikler.emplace_back([&, t] {
            for (int i = 0; i < kAdet; ++i)
                alinan[t].append(TProYardimci::LogKodGetir());
        });
    for (auto& i : iplikler)
        i.join();
    QSet<QString> hepsi;
    for (const auto& liste : alinan)
        for (const QString& kod : liste)
            hepsi.insert(kod);
    EXPECT_EQ(hepsi.size(), kIplik * kAdet);
}

struct TMosDurum {
    const char* ad;
    QString ip;
    QString baslik;
    const char* sonEk; // the name's expected ending
};
const TMosDurum kMosDurumlar[] = {
    {"BolumluBaslik", QStringLiteral("10.0.0.1"), QStringLiteral("A/B?C"), " B_C.xml"},
    {"DuzBaslik", QStringLiteral("10.0.0.1"), QStringLiteral("roCreate"), " roCreate.xml"},
    {"UstDizinBaslik", QStringLiteral("10.0.0.1"), QStringLiteral("../../x"), " x.xml"},
    {"TersBoluBaslik", QStringLiteral("10.0.0.1"), QStringLiteral("..\\..\\y"), " y.xml"},
    {"KontrolKarakterleri", QStringLiteral("10.0.0.1"), QStringLiteral("a\nb\tc\x01"), " a_b_c_.xml"},
    {"KotuIp", QStringLiteral("../../kotu"), QStringLiteral("roAck"), " roAck.xml"},
    {"NoktaIp", QStringLiteral(".."), QStringLiteral(".."), ".xml"},
    {"UzunBaslik", QStringLiteral("10.0.0.1"), QString(5000, u'\u00E7'), ".xml"},
    {"UzunIp", QString(100000, u'9'), QStringLiteral("t"), " t.xml"},
};
class LogMosTest : public LogTest, public ::testing::WithParamInterface<TMosDurum> {};

TEST_P(LogMosTest, KopyaKlasorIcindeKalir)
{
    const QString xml = QStringLiteral("<mos><roID>\u015Eu</roID></mos>");
    TProYardimci::LogMos(GetParam().ip, GetParam().baslik, xml);
    // Only the log folder holds anything: nothing was written beside or above it.
    const QStringList hepsi = TumDosyalar(Ortam.Kok());
    ASSERT_EQ(hepsi.size(), 1) << hepsi.join(QLatin1Char(' ')).toStdString();
    const QString yol = Ortam.Kok() + hepsi[0];
    ASSERT_TRUE(yol.startsWith(Ayar.DizinLog + QStringLiteral("Mos/")));
    const QString goreli = yol.mid(Ayar.DizinLog.size());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\AMos/\\d{4}-\\d{2}/\\d{2}/\\d{6} - [^/]* - \\d{5,}[^/]*\\z"))
                    .match(goreli)
                    .hasMatch())
        << goreli.toStdString();
    EXPECT_TRUE(goreli.endsWith(QString::fromUtf8(GetParam().sonEk))) << goreli.toStdString();
    EXPECT_LE(QFileInfo(yol).fileName().toUtf8().size(), 255);
    EXPECT_EQ(DosyaOku(yol), QByteArray("\xEF\xBB\xBF") + xml.toUtf8());
}
INSTANTIATE_TEST_SUITE_P(, LogMosTest, ::testing::ValuesIn(kMosDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(LogTest, InewsKopyalariBasliksizVeAyri)
{
    TProYardimci::LogInews(QStringLiteral("inews1"), QStringLiteral("baslik"), QStringLiteral("Haber \u00FC"));
    TProYardimci::LogInews(QStringLiteral("inews1"), QStringLiteral("baslik"), QStringLiteral("Haber \u00FC"));
    const QStringList dosyalar = TumDosyalar(Ayar.DizinLog);
    ASSERT_EQ(dosyalar.size(), 2);
    static const QRegularExpression kAd(QStringLiteral("\\AFtp/\\d{4}-\\d{2}/\\d{2}/\\d{6} - inews1 - \\d{5,}\\.txt\\z"));
    for (const QString& d : dosyalar) {
        EXPECT_TRUE(kAd.match(d).hasMatch()) << d.toStdString();
        EXPECT_EQ(DosyaOku(Ayar.DizinLog + d), QByteArray("\xEF\xBB\xBF") + QStringLiteral("Haber \u00FC").toUtf8());
    }
}
