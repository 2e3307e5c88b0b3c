/*
 * Exercises the log helper TProYardimci against a temporary folder: the monthly text log,
 * per-message MOS and iNews copies, the numeric codes in copy names, and error reports that go to
 * standard error and the log. LogTest points the global Ayar at the temporary folder and resets
 * the helper's log state before and after each test, since both are process-wide. Setting changes
 * take effect only through Ayar.GunlukAyarla. Lines written while logging is off and the state is
 * still unknown are held until LogDurumuBilindi writes or drops them.
 */
#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/log/ProYardimci.h>
#include <shared/settings/Ayar.h>
#include <shared/settings/IniDosya.h>
#include <tests/support/DosyaBoyutSiniri.h>
#include <tests/support/GeciciOrtam.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// Every file under the folder, as paths relative to it.
QStringList TumDosyalar(const QString& dizin)
{
    // Hidden and system files are listed too, so no file the log writes is missed; sorting makes
    // two lists comparable with ==.
    QStringList sonuc;
    QDirIterator i(dizin, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (i.hasNext())
        sonuc.append(QDir(dizin).relativeFilePath(i.next()));
    sonuc.sort();
    return sonuc;
}

// Builds DizinLog, the program's subfolder and "LM yyyy-MM.log"; the date is read at call time, so
// a month change before the write gives another file.
QString AyYolu(const QString& altDizin)
{
    return Ayar.DizinLog + altDizin + QStringLiteral("LM ") + QDate::currentDate().toString(QStringLiteral("yyyy-MM")) +
           QStringLiteral(".log");
}

} // namespace

class LogTest : public GeciciOrtamTest {
protected:
    // Resets the log state to unknown and enables logging into the temporary folder; GunlukAyarla
    // applies the new settings.
    void SetUp() override
    {
        TProYardimci::LogDurumuBilinmiyor();
        Ayar.DizinLog = Ortam.Yol(QStringLiteral("cache/Lumascrip Studio/Logs/"));
        Ayar.LogAktif = true;
        Ayar.GunlukAyarla();
        ProgramKimlikAyarla(TProgramTur::Studio);
    }
    // Turns logging off and clears the folder so the global Ayar and the helper's state do not
    // carry into tests without this fixture.
    void TearDown() override
    {
        Ayar.LogAktif = false;
        Ayar.DizinLog.clear();
        Ayar.GunlukAyarla();
        ProgramKimlikAyarla(TProgramTur::Studio);
        TProYardimci::LogDurumuBilinmiyor();
    }
};

TEST_F(LogTest, KapaliykenHicbirSeyYazmaz)
{
    // Two ways to be off: logging disabled, or enabled with no folder; neither may create
    // anything.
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
    // An empty message gives a bare CRLF with no time stamp, which is why the expected text starts
    // with "\r\n".
    TProYardimci::GunlukYaz(QString());
    TProYardimci::GunlukYaz(QStringLiteral("Studio Create: Server Connection"));
    // Skipped rather than failed if the month changed between building the path and writing.
    if (!QFileInfo::exists(yol))
        GTEST_SKIP() << "the month changed while writing";
    const QString icerik = QString::fromLocal8Bit(DosyaOku(yol));
    static const QRegularExpression kBicim(QStringLiteral(
        "\\A\r\n\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}\tStudio Create: Server Connection\r\n\\z"));
    EXPECT_TRUE(kBicim.match(icerik).hasMatch()) << icerik.toStdString();
    // The stamp is local time of this month's file.
    EXPECT_EQ(icerik.mid(2, 7), QDate::currentDate().toString(QStringLiteral("yyyy-MM")));
}

TEST_F(LogTest, MotorAltKlasoru)
{
    // As the engine, lines go to the Engine/ subfolder and nowhere else.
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
    // Masking with 07777 keeps the special bits too, so the folder must be exactly owner-only
    // 0700.
    ASSERT_EQ(::stat(QFile::encodeName(Ayar.DizinLog).constData(), &bilgi), 0);
    EXPECT_EQ(bilgi.st_mode & 07777, 0700u);
}

TEST_F(LogTest, YazilamayanKlasorHataVerir)
{
    // A regular file stands where the folder would go, so the log folder cannot be created; both
    // writers must throw THata.
    const QString dosya = DosyaYaz(Ortam.Yol(QStringLiteral("cache/dosya")), "x");
    Ayar.DizinLog = dosya + QStringLiteral("/");
    Ayar.GunlukAyarla();
    EXPECT_THROW(TProYardimci::GunlukYaz(QStringLiteral("x")), THata);
    EXPECT_THROW(TProYardimci::LogMos(QStringLiteral("10.0.0.1"), QStringLiteral("roCreate"), QStringLiteral("<a/>")),
                 THata);
}

// A disk that fills while a copy is written: the call says so and leaves no cut copy behind.
TEST_F(LogTest, DoluDiskteKopyaYarimKalmaz)
{
    // Two copies succeed first, so the folders exist and the file list before the failures is
    // known.
    TProYardimci::LogMos(QStringLiteral("10.0.0.1"), QStringLiteral("roCreate"), QStringLiteral("<mos/>"));
    TProYardimci::LogInews(QStringLiteral("inews1"), QString(), QStringLiteral("story"));
    const QStringList once = TumDosyalar(Ayar.DizinLog);
    ASSERT_EQ(once.size(), 2);
    {
        // While this limit lives the large copies cannot be written in full; each call must throw,
        // and afterwards the file list must equal the earlier one.
        const TDosyaBoyutSiniri sinir(4096);
        EXPECT_THROW(
            TProYardimci::LogMos(QStringLiteral("10.0.0.1"), QStringLiteral("roCreate"), QString(100000, u'x')), THata);
        EXPECT_THROW(TProYardimci::LogInews(QStringLiteral("inews1"), QString(), QString(100000, u'y')), THata);
    }
    EXPECT_EQ(TumDosyalar(Ayar.DizinLog).join(QLatin1Char('\n')).toStdString(),
              once.join(QLatin1Char('\n')).toStdString());
}

TEST_F(LogTest, EsZamanliSatirlarBozulmaz)
{
    // 8 threads write 200 long lines each. The file must hold exactly 1600 well-formed lines with
    // every thread/line pair once, so lines neither interleave nor get lost.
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
    // The file ends with a CRLF, so splitting leaves one empty last item.
    ASSERT_EQ(satirlar.takeLast(), QString());
    ASSERT_EQ(satirlar.size(), kIplik * kSatir);
    static const QRegularExpression kBicim(
        QStringLiteral("\\A\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}\tIplik (\\d) satir (\\d+) x{100}\\z"));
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
    // Codes come from a counter shared by the whole process, so only their relation is checked:
    // each call gives the previous value plus one, with at least five digits.
    const QString ilk = TProYardimci::LogKodGetir();
    const QString ikinci = TProYardimci::LogKodGetir();
    ASSERT_GE(ilk.size(), 5);
    EXPECT_EQ(ikinci.toUInt(), ilk.toUInt() + 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\A\\d{5,}\\z")).match(ikinci).hasMatch());
    QString kod = ikinci;
    // Runs the counter up to 99999 to show that the width grows past five digits: the next code is
    // "100000".
    while (kod.toUInt() < 99999)
        kod = TProYardimci::LogKodGetir();
    EXPECT_EQ(kod, QStringLiteral("99999"));
    EXPECT_EQ(TProYardimci::LogKodGetir(), QStringLiteral("100000"));
}

TEST(LogKodTest, IpliklerAyniNumarayiAlmaz)
{
    // 8 threads take 500 codes each, and all 4000 must differ, so no two calls get the same value.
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
// Each IP and title must end up as part of one file name inside Mos/. Separators, '?' and control
// characters become '_', and leading path parts are dropped. A title of only dots adds nothing.
// Very long parts may not push the name past 255 bytes.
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
    // Name layout: month folder, day folder, a six-digit time, the IP, then a code of at least
    // five digits followed by the title.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\AMos/\\d{4}-\\d{2}/\\d{2}/\\d{6} - [^/]* - \\d{5,}[^/]*\\z"))
                    .match(goreli)
                    .hasMatch())
        << goreli.toStdString();
    EXPECT_TRUE(goreli.endsWith(QString::fromUtf8(GetParam().sonEk))) << goreli.toStdString();
    EXPECT_LE(QFileInfo(yol).fileName().toUtf8().size(), 255);
    // The copy is the XML as UTF-8, preceded by a byte order mark.
    EXPECT_EQ(DosyaOku(yol), QByteArray("\xEF\xBB\xBF") + xml.toUtf8());
}
INSTANTIATE_TEST_SUITE_P(, LogMosTest, ::testing::ValuesIn(kMosDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(LogTest, InewsKopyalariBasliksizVeAyri)
{
    // Two identical calls still give two files, since each name carries its own code; the title
    // does not appear in iNews names.
    TProYardimci::LogInews(QStringLiteral("inews1"), QStringLiteral("baslik"), QStringLiteral("Haber \u00FC"));
    TProYardimci::LogInews(QStringLiteral("inews1"), QStringLiteral("baslik"), QStringLiteral("Haber \u00FC"));
    const QStringList dosyalar = TumDosyalar(Ayar.DizinLog);
    ASSERT_EQ(dosyalar.size(), 2);
    static const QRegularExpression kAd(
        QStringLiteral("\\AFtp/\\d{4}-\\d{2}/\\d{2}/\\d{6} - inews1 - \\d{5,}\\.txt\\z"));
    for (const QString& d : dosyalar) {
        EXPECT_TRUE(kAd.match(d).hasMatch()) << d.toStdString();
        EXPECT_EQ(DosyaOku(Ayar.DizinLog + d), QByteArray("\xEF\xBB\xBF") + QStringLiteral("Haber \u00FC").toUtf8());
    }
}

namespace {

// Standard error of the process while a block runs.
QString StderrIle(const std::function<void()>& govde)
{
    ::testing::internal::CaptureStderr();
    govde();
    return QString::fromLocal8Bit(::testing::internal::GetCapturedStderr());
}

// Text of the current month's Studio log, or empty if that file does not exist.
QString LogMetni()
{
    QString metin;
    const QString yol = AyYolu(QStringLiteral("Studio/"));
    if (QFileInfo::exists(yol))
        metin = QString::fromLocal8Bit(DosyaOku(yol));
    return metin;
}

struct THataDurum {
    const char* ad;
    // Receives the temporary root, so a case can create files there.
    void (*islem)(const QString& kok);
    const char* metin; // the text the report holds
};

// Failures and warnings of the foundation, each through its own code path.
const THataDurum kHatalar[] = {
    {"KorumaTHata",
     [](const QString&) {
         KorumaliCalistir(QStringLiteral("Controller Exception: "), [] { throw THata(QStringLiteral("bozuk")); });
     },
     "Controller Exception: bozuk"},
    {"KorumaStd",
     [](const QString&) {
         KorumaliCalistir(QStringLiteral("Engine Exception: "), [] { throw std::runtime_error("std hata"); });
     },
     "Engine Exception: std hata"},
    {"KorumaBilinmeyen", [](const QString&) { KorumaliCalistir(QStringLiteral("X: "), [] { throw 42; }); },
     "X: unknown error"},
    {"PortAralikDisi", [](const QString&) { PortGecerli(70000, 10540, QStringLiteral("Mos/PortLower")); },
     "port 70000 of Mos/PortLower is outside 1..65535"},
    {"OkunamayanAyarDosyasi",
     [](const QString& kok) {
         // A folder named like a settings file is not a regular file, so opening it for reading is
         // reported and the defaults apply.
         QDir().mkpath(kok + QStringLiteral("klasor.ini"));
         TIniDosya::OkumakIcinAc(kok + QStringLiteral("klasor.ini"));
     },
     "klasor.ini (not a regular file); its defaults apply"},
};

class HataRaporTest : public LogTest, public ::testing::WithParamInterface<THataDurum> {};

// Logging off, the report still reaches standard error, one line of the same text; logging on, the log too.
TEST_P(HataRaporTest, StderrVeLog)
{
    // With logging off, the report must still reach standard error as exactly one
    // newline-terminated line, and the log stays empty.
    const QString beklenen = QString::fromUtf8(GetParam().metin);
    Ayar.LogAktif = false;
    Ayar.GunlukAyarla();
    const QString kapali = StderrIle([&] { GetParam().islem(Ortam.Kok()); });
    EXPECT_EQ(kapali.count(u'\n'), 1) << kapali.toStdString();
    EXPECT_TRUE(kapali.endsWith(u'\n'));
    EXPECT_TRUE(kapali.contains(beklenen)) << kapali.toStdString();
    EXPECT_TRUE(LogMetni().isEmpty());

    Ayar.LogAktif = true;
    Ayar.GunlukAyarla();
    // With logging on, standard error is unchanged and the log gains one line whose text after the
    // tab is that report; the report made while off does not appear.
    const QString acik = StderrIle([&] { GetParam().islem(Ortam.Kok()); });
    EXPECT_EQ(acik, kapali);
    const QString log = LogMetni();
    EXPECT_EQ(log.count(QLatin1String("\r\n")), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(u'\t' + kapali.trimmed() + QLatin1String("\r\n"))) << log.toStdString();
}
INSTANTIATE_TEST_SUITE_P(, HataRaporTest, ::testing::ValuesIn(kHatalar),
                         [](const auto& i) { return std::string(i.param.ad); });

// A report that cannot reach the log still reaches standard error and does not escape.
TEST_F(LogTest, LogYazilamayincaStderrKalir)
{
    const QString dosya = DosyaYaz(Ortam.Yol(QStringLiteral("cache/dosya")), "x");
    Ayar.DizinLog = dosya + QStringLiteral("/");
    Ayar.GunlukAyarla();
    // HataYaz must not throw when the log cannot be written: the output starts with the report and
    // also mentions the log.
    const QString cikti = StderrIle([] { TProYardimci::HataYaz(QStringLiteral("Settings: test")); });
    EXPECT_TRUE(cikti.startsWith(QLatin1String("Settings: test"))) << cikti.toStdString();
    EXPECT_TRUE(cikti.contains(QLatin1String("log"))) << cikti.toStdString();
}

// A line before the settings are read waits; once they say logging is on it is written with its own time.
TEST_F(LogTest, AyarlarOkununcaBekleyenYazilir)
{
    Ayar.LogAktif = false;
    Ayar.GunlukAyarla();
    const QDateTime once = QDateTime::currentDateTime().addSecs(-1);
    // Logging is off and the state unknown: GunlukYaz returns false and holds the line, the
    // HataYaz report is held too, and nothing is written yet.
    EXPECT_FALSE(TProYardimci::GunlukYaz(QStringLiteral("DeckLink: simulator file missing")));
    TProYardimci::HataYaz(QStringLiteral("Engine: early failure"));
    EXPECT_TRUE(LogMetni().isEmpty());
    Ayar.LogAktif = true;
    Ayar.GunlukAyarla();
    // Declaring the state known with logging on writes both held lines, in order.
    TProYardimci::LogDurumuBilindi();
    const QString log = LogMetni();
    const QStringList satirlar = log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(satirlar.size(), 2) << log.toStdString();
    EXPECT_TRUE(satirlar[0].endsWith(QLatin1String("\tDeckLink: simulator file missing")));
    EXPECT_TRUE(satirlar[1].endsWith(QLatin1String("\tEngine: early failure")));
    // The held line keeps a valid stamp in the log's format, no earlier than a second before the
    // calls.
    const QDateTime zaman =
        QDateTime::fromString(satirlar[0].section(u'\t', 0, 0), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    EXPECT_TRUE(zaman.isValid());
    EXPECT_GE(zaman, once);
    // From now on the setting decides at once.
    EXPECT_TRUE(TProYardimci::GunlukYaz(QStringLiteral("after")));
    Ayar.LogAktif = false;
    Ayar.GunlukAyarla();
    // Once the state is known, a line written while off is dropped at once, and turning logging on
    // and declaring the state again does not bring it back.
    EXPECT_FALSE(TProYardimci::GunlukYaz(QStringLiteral("off")));
    Ayar.LogAktif = true;
    Ayar.GunlukAyarla();
    TProYardimci::LogDurumuBilindi();
    EXPECT_FALSE(LogMetni().contains(QLatin1String("off")));
}

// Known to be off, what waited is dropped.
TEST_F(LogTest, KapaliOlduguBilinceBekleyenAtilir)
{
    Ayar.LogAktif = false;
    Ayar.GunlukAyarla();
    // Declaring the state known while off discards the held line; turning logging on afterwards
    // writes nothing, not even a file.
    TProYardimci::GunlukYaz(QStringLiteral("early"));
    TProYardimci::LogDurumuBilindi();
    Ayar.LogAktif = true;
    Ayar.GunlukAyarla();
    TProYardimci::LogDurumuBilindi();
    EXPECT_FALSE(LogMetni().contains(QLatin1String("early")));
    EXPECT_TRUE(TumDosyalar(Ortam.Kok()).isEmpty());
}

} // namespace
