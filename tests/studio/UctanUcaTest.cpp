// The suite as an operator uses it: the studio started by its own start code on the test display and driven
// through its controls, the engine that the studio starts itself, and a newsroom system on the MOS ports. Each
// step is checked from the engine's own status report (a second loopback client), the files and the screen.
#include <platform/capture/XcbPencereYakalayici.h>
#include <shared/core/ProgramKimlik.h>
#include <studio/AnaEkran.h>
#include <studio/StudioProgram.h>
#include <studio/prompter/PrompterYonetim.h>
#include <studio/stories/HaberListe.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/MetinEditorAdaptor.h>
#include <shared/link/IstemciYonetim.h>
#include <studio/mos/MosYonetim.h>
#include <tests/shared/imports/ArsivOlustur.h>
#include <tests/studio/mos/MosNpm.h>
#include <tests/support/BosPort.h>
#include <tests/support/Bekle.h>
#include <tests/support/GeciciOrtam.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kAdimMs = 60000; // one step of the operator's, on a loaded machine

// ---- The fixtures the operator brings ----

const QByteArray kDocxStiller = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>
<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/></w:style>
</w:styles>)";

struct THaberOrnek {
    QString Baslik;
    QString Cumle;
};
const THaberOrnek kHaberler[] = {
    {QStringLiteral("Opening"), QStringLiteral("Good evening, and welcome to the news at six.")},
    {QStringLiteral("Weather"), QStringLiteral("A warm front brings sunshine to the coast and rain inland.")},
    {QStringLiteral("Sport"), QStringLiteral("The home side won the cup final after extra time.")},
};

// A word-processor script: one heading per story, then enough paragraphs that a story fills the screen.
void DocxYaz(const QString& yol)
{
    QString govde;
    for (const THaberOrnek& h : kHaberler) {
        govde += QStringLiteral(R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr><w:r><w:t>%1</w:t></w:r></w:p>)")
                     .arg(h.Baslik);
        for (int i = 1; i <= 12; ++i)
            govde += QStringLiteral(R"(<w:p><w:r><w:t>%1 %2 (%3)</w:t></w:r></w:p>)").arg(h.Baslik, h.Cumle).arg(i);
    }
    const QByteArray belge =
        QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                   R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)") +
        govde.toUtf8() + "</w:body></w:document>";
    ZipYaz(yol, {{QStringLiteral("[Content_Types].xml"), "<Types/>"},
                 {QStringLiteral("word/document.xml"), belge},
                 {QStringLiteral("word/styles.xml"), kDocxStiller}});
}

// ---- The engine's side, as a second client sees it ----

// A loopback client of the engine's command port: asks for the status report and the engine's script and keeps
// the last report's attributes. The engine sends every report to every client, the studio's polls' too.
class TMotorIstemci {
public:
    bool Baglan(quint16 port)
    {
        FSoket.connectToHost(QHostAddress::LocalHost, port);
        return FSoket.waitForConnected(2000);
    }
    bool Bagli() const { return FSoket.state() == QAbstractSocket::ConnectedState; }
    void Gonder(const QByteArray& satir) { FSoket.write(satir + "\r\n"); }

    // Asks for a report every quarter second until kosul holds on the last one.
    bool DurumBekle(const std::function<bool(const QHash<QString, QString>&)>& kosul, int ms = kAdimMs)
    {
        QElapsedTimer son;
        son.start();
        qint64 soruldu = -1000;
        return DonguyleBekle(
            [&] {
                Oku();
                if (FDurumSayisi > 0 && kosul(FDurum))
                    return true;
                if (son.elapsed() - soruldu >= 250) {
                    soruldu = son.elapsed();
                    Gonder("DURUM BILGI ");
                }
                return false;
            },
            ms);
    }
    const QHash<QString, QString>& Durum() const { return FDurum; }
    QString DurumMetin() const
    {
        QStringList s;
        for (auto it = FDurum.cbegin(); it != FDurum.cend(); ++it)
            s.append(it.key() + QLatin1Char('=') + it.value());
        s.sort();
        return s.join(QLatin1Char(' '));
    }
    double Sayi(const QString& ad) const { return FDurum.value(ad).toDouble(); }
    // The engine told its clients that it closes; what it sent before the link dropped is read first.
    bool KapanisDuyuldu()
    {
        DonguyleBekle(
            [&] {
                Oku();
                return FKapanis || FSoket.state() == QAbstractSocket::UnconnectedState;
            },
            kAdimMs);
        Oku();
        return FKapanis;
    }

    // The script the engine holds, as its ICERIK GETIR reply carries it; empty when none came.
    QString Icerik()
    {
        FIcerik.reset();
        Gonder("ICERIK GETIR ");
        DonguyleBekle(
            [&] {
                Oku();
                return FIcerik.has_value();
            },
            kAdimMs);
        return FIcerik.value_or(QString());
    }

private:
    void Oku()
    {
        FTampon += FSoket.readAll();
        for (;;) {
            const qsizetype son = FTampon.indexOf("</lumascrip>");
            if (son < 0)
                return;
            const QString cerceve = QString::fromUtf8(FTampon.left(son));
            FTampon.remove(0, son + 12);
            static const QRegularExpression bas(QStringLiteral(R"re(<lumascrip komut="([^"]*)" param="([^"]*)">)re"));
            const QRegularExpressionMatch m = bas.match(cerceve);
            if (!m.hasMatch())
                continue;
            const QString yuk = cerceve.mid(m.capturedEnd());
            if (m.captured(1) == QLatin1String("DURUM") && m.captured(2) == QLatin1String("BILGI")) {
                static const QRegularExpression durum(QStringLiteral(R"re(<DURUM ([^>]*)/>)re"));
                static const QRegularExpression oznitelik(QStringLiteral(R"re((\w+)="([^"]*)")re"));
                const QRegularExpressionMatch d = durum.match(yuk);
                if (!d.hasMatch())
                    continue;
                FDurum.clear();
                for (auto it = oznitelik.globalMatch(d.captured(1)); it.hasNext();) {
                    const QRegularExpressionMatch o = it.next();
                    FDurum.insert(o.captured(1), o.captured(2));
                }
                ++FDurumSayisi;
            } else if (m.captured(1) == QLatin1String("PROGRAM") && m.captured(2) == QLatin1String("KAPANDI")) {
                FKapanis = true;
            } else if (m.captured(1) == QLatin1String("ICERIK") && m.captured(2) == QLatin1String("YAZI")) {
                FIcerik = QString::fromUtf8(QByteArray::fromBase64(yuk.toLatin1()));
            }
        }
    }

    QTcpSocket FSoket;
    bool FKapanis = false;
    QByteArray FTampon;
    QHash<QString, QString> FDurum;
    int FDurumSayisi = 0;
    std::optional<QString> FIcerik;
};

// ---- The display ----

// The real pointer of the test display, moved and pressed through XTest, one event per timer tick, so the steps go
// on while a drag runs its own event loop.
class TXFare {
public:
    explicit TXFare(const QByteArray& ekran)
    {
        int ekranNo = 0;
        FBag = xcb_connect(ekran.constData(), &ekranNo);
        if (xcb_connection_has_error(FBag))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(FBag));
        for (int i = 0; i < ekranNo; ++i)
            xcb_screen_next(&it);
        FKok = it.data->root;
        FSaat.setInterval(40);
        QObject::connect(&FSaat, &QTimer::timeout, [this] {
            if (FAdimlar.empty()) {
                FSaat.stop();
                return;
            }
            FAdimlar.front()();
            FAdimlar.erase(FAdimlar.begin());
            xcb_flush(FBag);
        });
    }
    ~TXFare()
    {
        if (FBasili)
            Sahte(XCB_BUTTON_RELEASE, 1, {});
        xcb_disconnect(FBag);
    }
    bool Hazir() const { return FBag && !xcb_connection_has_error(FBag) && FKok; }

    // Presses at bas, moves in small steps to son and lets go there, as a hand drags.
    void Surukle(QPoint bas, QPoint son)
    {
        FAdimlar.push_back([=, this] { Sahte(XCB_MOTION_NOTIFY, 0, bas); });
        FAdimlar.push_back([=, this] { Sahte(XCB_BUTTON_PRESS, 1, bas); });
        constexpr int kAdim = 12;
        for (int i = 1; i <= kAdim; ++i)
            FAdimlar.push_back([=, this] { Sahte(XCB_MOTION_NOTIFY, 0, bas + (son - bas) * i / kAdim); });
        FAdimlar.push_back([=, this] { Sahte(XCB_MOTION_NOTIFY, 0, son); });
        FAdimlar.push_back([=, this] { Sahte(XCB_BUTTON_RELEASE, 1, son); });
        FSaat.start();
    }
    bool Bitti() const { return FAdimlar.empty(); }

private:
    void Sahte(quint8 tur, quint8 dugme, QPoint p)
    {
        xcb_test_fake_input(FBag, tur, dugme, XCB_CURRENT_TIME, tur == XCB_MOTION_NOTIFY ? FKok : XCB_NONE,
                            qint16(p.x()), qint16(p.y()), 0);
        if (tur == XCB_BUTTON_PRESS)
            FBasili = true;
        if (tur == XCB_BUTTON_RELEASE)
            FBasili = false;
    }

    xcb_connection_t* FBag = nullptr;
    xcb_window_t FKok = XCB_NONE;
    QTimer FSaat;
    std::vector<std::function<void()>> FAdimlar;
    bool FBasili = false;
};

// Counts of the bright and the dark samples of a picture, every 4th pixel each way.
struct TParlaklik {
    int Acik = 0;
    int Koyu = 0;
    int Toplam = 0;
};
TParlaklik Olc(const QImage& resim)
{
    TParlaklik p;
    for (int y = 0; y < resim.height(); y += 4) {
        for (int x = 0; x < resim.width(); x += 4) {
            const int gri = qGray(resim.pixel(x, y));
            p.Acik += gri > 160;
            p.Koyu += gri < 40;
            ++p.Toplam;
        }
    }
    return p;
}

// Samples that differ between two pictures of the same size.
int Fark(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int fark = 0;
    for (int y = 0; y < a.height(); y += 2)
        for (int x = 0; x < a.width(); x += 2)
            fark += qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 60;
    return fark;
}

// ---- Processes ----

// Engines started from this build's program folder for this test's runtime folder (the studio starts them detached).
QList<qint64> MotorSurecleri(const QString& program, const QString& calismaDizin)
{
    QList<qint64> pidler;
    const QByteArray aranan = "XDG_RUNTIME_DIR=" + QFile::encodeName(calismaDizin);
    for (const QString& ad : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool sayi = false;
        const qint64 pid = ad.toLongLong(&sayi);
        if (!sayi)
            continue;
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() !=
            QFileInfo(program).canonicalFilePath())
            continue;
        QFile ortam(QStringLiteral("/proc/%1/environ").arg(pid));
        if (ortam.open(QIODevice::ReadOnly) && ortam.readAll().split('\0').contains(aranan))
            pidler.append(pid);
    }
    return pidler;
}

// Running and not yet reaped: a zombie counts as ended.
bool SurecVar(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray satir = stat.readAll();
    const qsizetype son = satir.lastIndexOf(')');
    return son > 0 && satir.mid(son + 2, 1) != "Z";
}

QStringList GunlukSatirlari(const QString& dizin)
{
    QStringList satirlar;
    QDir d(dizin);
    for (const QString& ad : d.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        QFile f(d.filePath(ad));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QString& satir : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            satirlar.append(satir.section(QLatin1Char('\t'), 1));
    }
    return satirlar;
}

// ---- The widgets ----

template <class T> T* AcikPencere(const std::function<bool(T*)>& uyan = {})
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<T*>(w);
        if (d && d->isVisible() && (!uyan || uyan(d)))
            return d;
    }
    return nullptr;
}

template <class T> T* Bul(QWidget& ust, const char* ad)
{
    T* w = ust.findChild<T*>(QLatin1String(ad));
    EXPECT_NE(w, nullptr) << "no control named " << ad;
    return w;
}

void Tikla(QAbstractButton* d)
{
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->isVisible()) << d->objectName().toStdString() << " is not shown";
    ASSERT_TRUE(d->isEnabled()) << d->objectName().toStdString() << " is disabled";
    QTest::mouseClick(d, Qt::LeftButton);
}

// Types the path into the file dialog that the last click opened and confirms it with its button.
void DosyaDiyalogCevapla(const QString& yol, QDialogButtonBox::StandardButton dugme)
{
    QFileDialog* diyalog = nullptr;
    ASSERT_TRUE(DonguyleBekle([&] { return (diyalog = AcikPencere<QFileDialog>()) != nullptr; }, kAdimMs));
    auto* ad = diyalog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(ad, nullptr);
    ad->setText(yol);
    auto* kutu = diyalog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(kutu, nullptr);
    Tikla(kutu->button(dugme));
    ASSERT_TRUE(DonguyleBekle([&] { return !diyalog->isVisible(); }, kAdimMs));
}

// Answers the question box whose text holds metin.
void SoruCevapla(const QString& metin, QMessageBox::StandardButton dugme)
{
    QMessageBox* kutu = nullptr;
    ASSERT_TRUE(DonguyleBekle(
        [&] {
            kutu = AcikPencere<QMessageBox>([&](QMessageBox* k) { return k->text().contains(metin); });
            return kutu != nullptr;
        },
        kAdimMs))
        << "no question \"" << metin.toStdString() << "\"";
    Tikla(kutu->button(dugme));
}

QStringList ListeBasliklari(QTableWidget* liste)
{
    QStringList s;
    for (int r = 0; r < liste->rowCount(); ++r)
        s.append(liste->model()->index(r, 1).data().toString());
    return s;
}

// ---- The run ----

class UctanUcaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FEkran = qEnvironmentVariable("LUMASCRIP_TEST_DISPLAY");
        if (FEkran.isEmpty())
            GTEST_SKIP() << "LUMASCRIP_TEST_DISPLAY is not set";
        const QString bin = qEnvironmentVariable("LUMASCRIP_TEST_BIN");
        FMotorProgram = bin + QStringLiteral("/LumascripEngine");
        if (bin.isEmpty() || !QFileInfo(FMotorProgram).isExecutable() ||
            !QFileInfo(bin + QStringLiteral("/LumascripStudio")).isExecutable())
            GTEST_SKIP() << "LUMASCRIP_TEST_BIN does not name the built programs";
        FVeri = Ortam.Yol(QStringLiteral("data/Lumascrip Studio/"));
        FMotorPort = BosPort();
        FMosPortAlt = BosPort();
        FMosPortUst = BosPort();
        // Fresh folders; only the ports are chosen, so that tests running beside this one are not met, and logging
        // is on, so that the logs can be read.
        DosyaYaz(FVeri + QStringLiteral("LM Studio Settings.ini"),
                 QStringLiteral("[Prompt]\r\nLogging=1\r\n[Engine]\r\nLocalPort=%1\r\n"
                                "[Mos]\r\nPortLower=%2\r\nPortUpper=%3\r\n")
                     .arg(FMotorPort)
                     .arg(FMosPortAlt)
                     .arg(FMosPortUst)
                     .toUtf8());
        DosyaYaz(FVeri + QStringLiteral("LM Engine Settings.ini"),
                 QStringLiteral("[Prompt]\r\nLogging=1\r\n[Network]\r\nNetPort=%1\r\n").arg(FMotorPort).toUtf8());
    }

    void TearDown() override
    {
        // Whatever the steps left running ends here.
        if (FNode.state() != QProcess::NotRunning) {
            FNode.kill();
            FNode.waitForFinished(kUzunBeklemeMs);
        }
        for (qint64 pid : MotorSurecleri(FMotorProgram, Ortam.Yol(QStringLiteral("run"))))
            ::kill(pid_t(pid), SIGKILL);
    }

    // The studio exactly as `make run` starts it (tools/run.sh and main), on the test display.
    int StudioCalistir(const std::function<void(TAnaEkran&)>& senaryo)
    {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", FEkran.toLocal8Bit());
        // Nothing leaves the machine: the update check asks a port nobody listens on.
        qputenv("LUMASCRIP_UPDATE_SERVER", "http://127.0.0.1:9");
        ProgramKimlikAyarla(TProgramTur::Studio);
        QByteArray ad = QFile::encodeName(qEnvironmentVariable("LUMASCRIP_TEST_BIN") + "/LumascripStudio");
        char* argv[] = {ad.data(), nullptr};
        return ::StudioCalistir(1, argv, [&](TAnaEkran& ekran) {
            senaryo(ekran);
            // A step that failed leaves the window open: it closes as for SIGTERM.
            if (!ekran.Kapandi())
                ekran.SorusuzKapat();
        });
    }

    // One connection for the whole run: a window it has redirected keeps its own picture even while others cover
    // it, once it has painted again after the first capture.
    QImage Yakala(const QString& sinif, const QString& baslik)
    {
        if (!FYakalayici)
            FYakalayici = std::make_unique<TXcbPencereYakalayici>(FEkran.toLocal8Bit());
        const auto pencere = FYakalayici->PencereBul(sinif, baslik);
        return pencere ? FYakalayici->IstemciYakala(pencere) : QImage();
    }
    QImage MotorYakala() { return Yakala(kEngineSinif, kEngineBaslik); }
    // The picture is saved for the eye, and into LUMASCRIP_UCTAN_RESIM when that names a folder: there as a small
    // file for the README: half size when wider than 1400 px, in 256 colours.
    void ResimSakla(const QImage& resim, const QString& ad)
    {
        resim.save(Ortam.Yol(ad));
        const QString dizin = qEnvironmentVariable("LUMASCRIP_UCTAN_RESIM");
        if (dizin.isEmpty() || resim.isNull())
            return;
        QImage kucuk = resim.width() > 1400 ? resim.scaledToWidth(resim.width() / 2, Qt::SmoothTransformation) : resim;
        kucuk = kucuk.convertToFormat(QImage::Format_RGB32);
        // Five bits a channel, then the 256 commonest colours as the palette.
        QHash<QRgb, int> sayilar;
        for (int y = 0; y < kucuk.height(); ++y) {
            auto* satir = reinterpret_cast<QRgb*>(kucuk.scanLine(y));
            for (int x = 0; x < kucuk.width(); ++x) {
                const QRgb p = satir[x];
                satir[x] = qRgb((qRed(p) & 0xF8) | 4, (qGreen(p) & 0xF8) | 4, (qBlue(p) & 0xF8) | 4);
                ++sayilar[satir[x]];
            }
        }
        QList<QPair<int, QRgb>> sirali;
        for (auto it = sayilar.cbegin(); it != sayilar.cend(); ++it)
            sirali.append({it.value(), it.key()});
        std::sort(sirali.begin(), sirali.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        QList<QRgb> palet;
        for (qsizetype i = 0; i < sirali.size() && i < 256; ++i)
            palet.append(sirali[i].second);
        QDir().mkpath(dizin);
        kucuk.convertToFormat(QImage::Format_Indexed8, palet, Qt::ThresholdDither).save(dizin + QLatin1Char('/') + ad);
    }

    QStringList StudioGunluk() const
    {
        return GunlukSatirlari(Ortam.Yol(QStringLiteral("cache/Lumascrip Studio/Logs/Studio")));
    }

    TGeciciOrtam Ortam;
    QString FEkran;
    QString FMotorProgram;
    QString FVeri;
    quint16 FMotorPort = 0;
    quint16 FMosPortAlt = 0;
    quint16 FMosPortUst = 0;
    QProcess FNode;
    std::unique_ptr<TXcbPencereYakalayici> FYakalayici;
};

// The answer to "Can not connected!": a local engine that holds its lock but does not listen yet; its notice that
// it listens brings the prompt (the test goes on waiting for that).
bool BaglanamadiKapat()
{
    QMessageBox* kutu =
        AcikPencere<QMessageBox>([](QMessageBox* k) { return k->text().contains(QLatin1String("Can not connected")); });
    if (!kutu)
        return false;
    QTest::mouseClick(kutu->button(QMessageBox::Ok), Qt::LeftButton);
    return true;
}

// The headings of a script as the engine or the disk holds it, in order.
QStringList HtmlBasliklari(const QString& html)
{
    QStringList s;
    static const QRegularExpression h1(QStringLiteral(R"re(<h1[^>]*>(.*?)</h1>)re"),
                                       QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression etiket(QStringLiteral(R"re(<[^>]*>)re"));
    for (auto it = h1.globalMatch(html); it.hasNext();)
        s.append(it.next().captured(1).remove(etiket).trimmed());
    return s;
}

TEST_F(UctanUcaTest, OperatorunBirAksami)
{
    const QString docx = Ortam.Yol(QStringLiteral("home/scripts/evening.docx"));
    DocxYaz(docx);
    const QString betik = Ortam.Yol(QStringLiteral("home/scripts/evening.lumascrip"));
    const QString akisBetik = Ortam.Yol(QStringLiteral("home/scripts/rundown.lumascrip"));
    const QStringList basliklar = {kHaberler[0].Baslik, kHaberler[1].Baslik, kHaberler[2].Baslik};
    const QStringList sirali = {kHaberler[1].Baslik, kHaberler[0].Baslik, kHaberler[2].Baslik};
    QString mosAtlandi;
    TMotorIstemci motor;
    QList<qint64> motorlar;
    QElapsedTimer sure;
    sure.start();
    // Each step's time, for whoever reads the log of a slow run.
    const auto Adim = [&](const char* ad) {
        std::cout << "[ STEP     ] " << ad << ": " << sure.restart() << " ms" << std::endl;
    };

    const int cikis = StudioCalistir([&](TAnaEkran& ekran) {
        auto* liste = Bul<QTableWidget>(ekran, "HaberListe");
        ASSERT_NE(liste, nullptr);
        ASSERT_TRUE(DonguyleBekle(
            [&] { return ekran.isVisible() && !Yakala(kStudioSinif, ekran.windowTitle()).isNull(); }, kAdimMs));
        const auto kodlar = [&] {
            QStringList k;
            for (const PAkisHaber& h : ekran.HaberListeYonetim().EditorAkis().Haberler)
                k.append(h->Kod);
            return k;
        };

        // Open: the toolbar's open button, the file dialog, the word-processor file.
        Tikla(Bul<QToolButton>(ekran, "MenuDosyaAc"));
        DosyaDiyalogCevapla(docx, QDialogButtonBox::Open);
        ASSERT_TRUE(DonguyleBekle([&] { return ListeBasliklari(liste) == basliklar; }, kAdimMs))
            << ListeBasliklari(liste).join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(ekran.EditorDegisti()); // an import has no file of its own yet
        Adim("open the script");

        // Reorder: the first story dragged by its number below the second, with the display's own pointer.
        {
            TXFare fare(FEkran.toLocal8Bit());
            ASSERT_TRUE(fare.Hazir());
            ekran.raise();
            ekran.activateWindow();
            const QRect kaynak = liste->visualRect(liste->model()->index(0, 0));
            const QRect hedef = liste->visualRect(liste->model()->index(1, 0));
            fare.Surukle(liste->viewport()->mapToGlobal(kaynak.center()),
                         liste->viewport()->mapToGlobal(QPoint(hedef.center().x(), hedef.bottom() - 3)));
            ASSERT_TRUE(DonguyleBekle([&] { return fare.Bitti() && ListeBasliklari(liste) == sirali; }, kAdimMs))
                << ListeBasliklari(liste).join(QLatin1Char('|')).toStdString();
        }
        Adim("reorder two stories");

        // Save: an import has no name yet, so the save asks for one.
        Tikla(Bul<QToolButton>(ekran, "MenuDosyaKaydet"));
        DosyaDiyalogCevapla(betik, QDialogButtonBox::Save);
        ASSERT_TRUE(DonguyleBekle([&] { return !ekran.EditorDegisti() && QFileInfo::exists(betik); }, kAdimMs));
        EXPECT_EQ(ekran.EditorDosya(), betik);
        const QStringList kod = kodlar();
        ASSERT_EQ(kod.size(), 3);
        Adim("save");

        // Prompt: no engine runs yet; the studio starts it, connects and puts the script on air from the top.
        ASSERT_TRUE(MotorSurecleri(FMotorProgram, Ortam.Yol(QStringLiteral("run"))).isEmpty());
        Tikla(Bul<QToolButton>(ekran, "PromptVer"));
        ASSERT_TRUE(DonguyleBekle(
            [&] {
                BaglanamadiKapat();
                // The prompt's own reset, or the one of the engine's "listening" notice, has gone out by then.
                return ekran.Prompter().Istemci()->Bagli() && !ekran.Prompter().BaglantiSuruyor();
            },
            kAdimMs))
            << StudioGunluk().join(QLatin1Char('\n')).toStdString();
        // The start probes the engine's lock twice (before its wait and when it connects); an engine started the
        // second time, while the first had not taken its lock, finds the first one and ends.
        ASSERT_TRUE(DonguyleBekle(
            [&] {
                motorlar = MotorSurecleri(FMotorProgram, Ortam.Yol(QStringLiteral("run")));
                return motorlar.size() == 1;
            },
            kAdimMs))
            << motorlar.size() << " engines run";
        ASSERT_TRUE(motor.Baglan(FMotorPort));
        ASSERT_TRUE(motor.DurumBekle([&](const auto& d) {
            return d.value(QStringLiteral("YayinKayanYuk")).toDouble() > 0 &&
                   d.value(QStringLiteral("PrompterAktifHaber")) == kod[0];
        })) << motor.DurumMetin().toStdString();
        EXPECT_EQ(motor.Sayi(QStringLiteral("YayinKayanKonum")), 0);
        EXPECT_EQ(HtmlBasliklari(motor.Icerik()), sirali);
        Adim("prompt");

        // Play at speed 4: the speed-up arrow four times, then Start.
        for (int i = 0; i < 4; ++i)
            Tikla(Bul<QToolButton>(ekran, "HizYukari"));
        EXPECT_EQ(ekran.HizBar->value(), 4);
        Tikla(Bul<QToolButton>(ekran, "PromptBaslat"));
        ASSERT_TRUE(motor.DurumBekle([&](const auto& d) {
            return d.value(QStringLiteral("PrompterHiz")) == QLatin1String("4") &&
                   d.value(QStringLiteral("YayinKayanKonum")).toDouble() > 150;
        })) << motor.DurumMetin().toStdString();
        Adim("play");

        // The editor follows the engine's place.
        Tikla(ekran.MenuEditorEngineTakip);
        ASSERT_TRUE(ekran.MenuEditorEngineTakip->isChecked());
        ASSERT_TRUE(
            DonguyleBekle([&] { return EditorIcerik::DikeyKaydirmaGetir(ekran.EditorAdaptor()) > 50; }, kAdimMs));
        Adim("the editor follows");

        // The preview shows the engine's picture: the script's light text on its dark page.
        ASSERT_TRUE(DonguyleBekle(
            [&] {
                const TParlaklik p = Olc(ekran.Prompter().OnizleResim());
                return p.Acik > p.Toplam / 50 && p.Koyu > p.Toplam / 2;
            },
            kAdimMs));
        Adim("the preview");

        // Stop: the place holds.
        Tikla(Bul<QToolButton>(ekran, "PromptDurdur"));
        double konum = -1;
        ASSERT_TRUE(motor.DurumBekle([&](const auto& d) {
            const double simdi = d.value(QStringLiteral("YayinKayanKonum")).toDouble();
            const bool durdu = d.value(QStringLiteral("PrompterHiz")) == QLatin1String("0") && simdi == konum;
            konum = simdi;
            return durdu;
        })) << motor.DurumMetin().toStdString();
        Adim("stop");

        // Jump: the third story chosen in the story list, Go, and Yes to the question.
        {
            const QRect hucre = liste->visualRect(liste->model()->index(2, 1));
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, hucre.center());
            ASSERT_EQ(ekran.HaberListeYonetim().SeciliSatir(), 2);
            Tikla(Bul<QToolButton>(ekran, "HaberListeHabereGit"));
            SoruCevapla(QStringLiteral("Jump to this story in engine?"), QMessageBox::Yes);
            ASSERT_TRUE(motor.DurumBekle([&](const auto& d) {
                return d.value(QStringLiteral("PrompterAktifHaber")) == kod[2];
            })) << motor.DurumMetin().toStdString();
        }
        Adim("jump to a story");

        // A countdown spot: typed on the Message page and sent; it shows on the engine's picture.
        const QImage spotsuz = MotorYakala();
        ASSERT_FALSE(spotsuz.isNull());
        ekran.SagSayfalar->setCurrentWidget(ekran.SayfaMesaj);
        ekran.SpotSayacYazi->setFocus();
        QTest::keyClicks(ekran.SpotSayacYazi, QStringLiteral("0:45"));
        EXPECT_EQ(ekran.SpotSayacYazi->text(), QStringLiteral("0:45"));
        Tikla(Bul<QToolButton>(ekran, "SpotSayacVer"));
        QImage spotlu;
        ASSERT_TRUE(DonguyleBekle(
            [&] {
                spotlu = MotorYakala();
                return Fark(spotsuz, spotlu) > 100;
            },
            kAdimMs))
            << Fark(spotsuz, spotlu) << " samples changed";
        Adim("countdown spot");

        // Blank the screen and back. The spot stays above the blank screen, so the script's light text goes and
        // only the countdown's is left.
        const TParlaklik yayinda = Olc(MotorYakala());
        TParlaklik bos;
        Tikla(ekran.OnizleBosEkran);
        ASSERT_TRUE(DonguyleBekle(
            [&] {
                bos = Olc(MotorYakala());
                return bos.Toplam > 0 && bos.Acik < yayinda.Acik / 4 && bos.Koyu > bos.Toplam * 9 / 10;
            },
            kAdimMs))
            << "light samples on air " << yayinda.Acik << ", blank " << bos.Acik << ", dark " << bos.Koyu << " of "
            << bos.Toplam;
        Tikla(ekran.OnizleBosEkran);
        TParlaklik geri;
        ASSERT_TRUE(DonguyleBekle(
            [&] {
                geri = Olc(MotorYakala());
                return geri.Acik > yayinda.Acik * 8 / 10;
            },
            kAdimMs))
            << "light samples on air " << yayinda.Acik << ", back " << geri.Acik;
        std::cout << "[ STEP     ] light samples on air " << yayinda.Acik << ", blank " << bos.Acik << ", back "
                  << geri.Acik << " of " << bos.Toplam << std::endl;
        Adim("blank screen and back");

        // The newsroom system sends its running order to the MOS ports.
        if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
            mosAtlandi = QStringLiteral("node is not installed");
        else
            mosAtlandi = MosNpmHazirla(QStringLiteral(LUMASCRIP_MOS_NPM_DIZIN));
        auto* akislar = Bul<QListWidget>(ekran, "AkisListeMos");
        ASSERT_NE(akislar, nullptr);
        if (mosAtlandi.isEmpty()) {
            ASSERT_NE(ekran.MosYonetim(), nullptr);
            EXPECT_EQ(ekran.MosYonetim()->DinlenenPortL(), FMosPortAlt);
            EXPECT_EQ(ekran.MosYonetim()->DinlenenPortU(), FMosPortUst);
            FNode.setProcessChannelMode(QProcess::SeparateChannels);
            FNode.start(QStringLiteral("node"),
                        {QStringLiteral(LUMASCRIP_MOS_NCS_BETIK), QStringLiteral(LUMASCRIP_MOS_NPM_DIZIN),
                         QString::number(FMosPortAlt), QString::number(FMosPortUst)});
            ASSERT_TRUE(FNode.waitForStarted(kUzunBeklemeMs));
            ASSERT_TRUE(DonguyleBekle([&] { return FNode.state() == QProcess::NotRunning; }, 120000));
            ASSERT_EQ(FNode.exitCode(), 0) << FNode.readAllStandardError().right(4000).toStdString();
            for (const QJsonValue& a : QJsonDocument::fromJson(FNode.readAllStandardOutput()).array())
                EXPECT_EQ(a[QLatin1String("durum")].toString(), QStringLiteral("OK"))
                    << a[QLatin1String("ad")].toString().toStdString();
            ASSERT_TRUE(DonguyleBekle([&] { return akislar->count() == 1; }, kAdimMs));
            EXPECT_EQ(akislar->item(0)->text(), QStringLiteral("Evening & News"));
        }
        // The pictures of the walk-through: the studio with its preview, and the engine, with the countdown on.
        ekran.repaint();
        ResimSakla(Yakala(kStudioSinif, ekran.windowTitle()), QStringLiteral("studio.png"));
        ResimSakla(MotorYakala(), QStringLiteral("engine.png"));
        Adim("MOS running order");

        // Save: the script has a name now, so it is saved in place.
        Tikla(Bul<QToolButton>(ekran, "MenuDosyaKaydet"));
        ASSERT_TRUE(DonguyleBekle([&] { return !ekran.EditorDegisti(); }, kAdimMs));
        Adim("save again");

        if (mosAtlandi.isEmpty()) {
            // The running order into the editor: a double click on it in the rundown list. The newsroom's text is
            // no file of the operator's: a save asks for a name.
            const QRect oge = akislar->visualItemRect(akislar->item(0));
            QTest::mouseClick(akislar->viewport(), Qt::LeftButton, {}, oge.center());
            QTest::mouseDClick(akislar->viewport(), Qt::LeftButton, {}, oge.center());
            const auto mosBasliklari = [&] {
                const QStringList b = ListeBasliklari(liste);
                return b.size() == 4 && b[0].contains(QLatin1String("Sport")) &&
                       b[1].contains(QLatin1String("Opening")) && b[2].contains(QLatin1String("Weather <today>")) &&
                       b[3].contains(QLatin1String("Traffic"));
            };
            ASSERT_TRUE(DonguyleBekle(mosBasliklari, kAdimMs))
                << ListeBasliklari(liste).join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(ekran.EditorDosya().isEmpty()) << ekran.EditorDosya().toStdString();
            Adim("render the running order");

            // Update: the engine takes the rundown and shows one of its stories.
            const QStringList mosKod = kodlar();
            Tikla(Bul<QToolButton>(ekran, "PromptGuncelle"));
            ASSERT_TRUE(motor.DurumBekle([&](const auto& d) {
                return mosKod.contains(d.value(QStringLiteral("PrompterAktifHaber")));
            })) << motor.DurumMetin().toStdString();
            const QStringList yayinda = HtmlBasliklari(motor.Icerik());
            ASSERT_EQ(yayinda.size(), 4) << yayinda.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(yayinda[2].contains(QLatin1String("Weather &lt;today&gt;")))
                << yayinda.join(QLatin1Char('|')).toStdString();
            Adim("update");

            Tikla(Bul<QToolButton>(ekran, "MenuDosyaKaydet"));
            DosyaDiyalogCevapla(akisBetik, QDialogButtonBox::Save);
            ASSERT_TRUE(DonguyleBekle([&] { return QFileInfo::exists(akisBetik); }, kAdimMs));
            Adim("save the rundown");
        }

        // Close: the menu's Exit, as the close box does; nothing is unsaved, so nothing is asked.
        QAction* cikis = ekran.findChild<QAction*>(QStringLiteral("BarDosya_Cikis"));
        ASSERT_NE(cikis, nullptr);
        cikis->trigger();
        ASSERT_TRUE(DonguyleBekle([&] { return ekran.Kapandi(); }, kAdimMs));
        Adim("close the studio");

        // The engine goes on when the studio has closed; the operator closes it (SIGTERM, as Ctrl+C in its
        // terminal) and every client hears that it closes.
        ASSERT_EQ(motorlar.size(), 1);
        EXPECT_TRUE(SurecVar(motorlar[0]));
        ASSERT_TRUE(motor.Bagli());
        ::kill(pid_t(motorlar[0]), SIGTERM);
        ASSERT_TRUE(DonguyleBekle([&] { return !SurecVar(motorlar[0]); }, kAdimMs));
        EXPECT_TRUE(motor.KapanisDuyuldu());
        Adim("close the engine");
    });
    EXPECT_EQ(cikis, 0);

    const QString motorGunlukDizin = Ortam.Yol(QStringLiteral("cache/Lumascrip Studio/Logs/Engine"));
    EXPECT_TRUE(DonguyleBekle(
        [&] { return GunlukSatirlari(motorGunlukDizin).contains(QStringLiteral("Engine Destroyed")); }, kAdimMs))
        << GunlukSatirlari(motorGunlukDizin).join('\n').toStdString();

    // The script on disk: the studio's format, the stories in their new order.
    QFile f(betik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray icerik = f.readAll();
    EXPECT_TRUE(icerik.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(HtmlBasliklari(QString::fromUtf8(icerik)), sirali) << icerik.left(2000).toStdString();

    // The close steps ran to the end and kept what the next start needs.
    const QStringList gunluk = StudioGunluk();
    EXPECT_TRUE(gunluk.contains(QStringLiteral("Studio Destroyed"))) << gunluk.join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(FVeri + QStringLiteral("Editor/LastText.dat")));
    const QByteArray kullanici = DosyaOku(FVeri + QStringLiteral("LM User Settings.ini"));
    EXPECT_TRUE(kullanici.contains("TimerText=0:45")) << kullanici.toStdString();
    if (mosAtlandi.isEmpty()) {
        EXPECT_FALSE(QDir(FVeri + QStringLiteral("Editor/MosState")).entryList({"*.xml"}, QDir::Files).isEmpty());
        EXPECT_EQ(HtmlBasliklari(QString::fromUtf8(DosyaOku(akisBetik))).size(), 4);
    } else {
        std::cout << "[ NOTE     ] the newsroom steps were left out: " << mosAtlandi.toStdString() << std::endl;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The studio's start code makes the application object itself, as in the program.
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
