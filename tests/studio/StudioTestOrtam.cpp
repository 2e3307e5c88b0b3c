/*
 * Implements the shared fixture and the process wrapper. StudioTest makes a main window in this
 * process from a copy of Baglam, with the fake dialogs and a log callback that collects lines into
 * Gunluk, and TearDown closes it without the question. StudioProgram runs the built program on the
 * offscreen or xcb platform, with an update server on loopback port 9 unless one is set, and kills
 * it on destruction if it still runs. Two free functions read the studio's log lines and list the
 * files under a folder.
 */
#include "StudioTestOrtam.h"

#include <shared/core/ProgramKimlik.h>
#include <shared/settings/Ayar.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcessEnvironment>

void StudioTest::SetUp()
{
    ProgramKimlikAyarla(TProgramTur::Studio);
    Baglam.SurumGecikmeMs = -1; // no update check unless the test asks for one
}

void StudioTest::TearDown()
{
    // A window still open is closed without the question, and EkranKapat then expects Kapandi to
    // hold.
    if (Ekran)
        EkranKapat();
    Ekran.reset();
}

TAnaEkran& StudioTest::EkranOlustur(QStringList argumanlar)
{
    // A copy, so the fixture's Baglam stays as it was for the next window.
    TAnaEkran::TBaglam baglam = Baglam;
    baglam.Diyalog = &Diyalog;
    baglam.Argumanlar = std::move(argumanlar);
    // The callback uses this fixture; Ekran is reset in TearDown, before the fixture's members are
    // destroyed.
    baglam.Gunluk = [this](const QString& satir) { Gunluk.append(satir); };
    Ekran = std::make_unique<TAnaEkran>(std::move(baglam));
    return *Ekran;
}

void StudioTest::EkranKapat()
{
    if (!Ekran->Kapandi())
        Ekran->SorusuzKapat();
    EXPECT_TRUE(Ekran->Kapandi());
}

void StudioTest::StudioAyarYaz(const QByteArray& satirlar)
{
    // Replaces the file: Logging=1 under [Prompt] with CRLF ends, then the caller's bytes
    // unchanged, which may add keys or new sections.
    DosyaYaz(VeriYolu(QStringLiteral("LM Studio Settings.ini")), "[Prompt]\r\nLogging=1\r\n" + satirlar);
}

StudioProgram::StudioProgram()
{
    // The child's output goes straight to the test's own output, so nothing is left to read back.
    FSurec.setProcessChannelMode(QProcess::ForwardedChannels);
}

StudioProgram::~StudioProgram()
{
    if (FSurec.state() != QProcess::NotRunning)
        Oldur();
}

QString StudioProgram::Yol()
{
    return qEnvironmentVariable("LUMASCRIP_TEST_BIN") + QStringLiteral("/LumascripStudio");
}

bool StudioProgram::Var()
{
    return !qEnvironmentVariableIsEmpty("LUMASCRIP_TEST_BIN") && QFileInfo(Yol()).isExecutable();
}

void StudioProgram::Baslat(const QStringList& argumanlar, const QString& dizin, const QString& ekran)
{
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    // The environment is copied at each start, so a variable set with qputenv just before Baslat
    // reaches the child.
    if (ekran.isEmpty()) {
        ortam.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        ortam.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        ortam.insert(QStringLiteral("DISPLAY"), ekran);
    }
    // Nothing leaves the machine: the update check asks a port nobody listens on.
    if (!ortam.contains(QStringLiteral("LUMASCRIP_UPDATE_SERVER")))
        ortam.insert(QStringLiteral("LUMASCRIP_UPDATE_SERVER"), QStringLiteral("http://127.0.0.1:9"));
    FSurec.setProcessEnvironment(ortam);
    if (!dizin.isEmpty())
        FSurec.setWorkingDirectory(dizin);
    FSurec.start(Yol(), argumanlar);
    ASSERT_TRUE(FSurec.waitForStarted(kUzunBeklemeMs));
}

bool StudioProgram::Bitti(int ms)
{
    // True once the process has ended within ms; false leaves it running for the destructor to
    // kill.
    return DonguyleBekle([this] { return FSurec.state() == QProcess::NotRunning; }, ms);
}

void StudioProgram::Oldur()
{
    FSurec.kill();
    FSurec.waitForFinished(kUzunBeklemeMs);
}

QStringList StudioGunlukSatirlari(const TGeciciOrtam& ortam)
{
    QDir dizin(ortam.Yol(QStringLiteral("cache/Lumascrip Studio/Logs/Studio")));
    QStringList satirlar;
    for (const QString& ad : dizin.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        const QString metin = QString::fromLocal8Bit(DosyaOku(dizin.filePath(ad)));
        // Lines are split on CRLF, and each keeps only what follows its first tab, so a line
        // without a tab becomes an empty string.
        for (const QString& satir : metin.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            satirlar.append(satir.section(QLatin1Char('\t'), 1));
    }
    return satirlar;
}

QStringList DosyaListesi(const QString& dizin)
{
    QStringList dosyalar;
    // Hidden and system files count too, so no stray file escapes the empty-folder checks; the
    // paths are sorted for comparison.
    QDirIterator it(dizin, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        dosyalar.append(QDir(dizin).relativeFilePath(it.next()));
    dosyalar.sort();
    return dosyalar;
}
