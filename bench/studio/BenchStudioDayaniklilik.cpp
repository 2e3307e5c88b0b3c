// The studio under hostile input: for the largest MOS message the receive pool takes (nested "<mos>", unclosed
// elements, end tags alone, and running-order messages of as many running orders, stories or ids as fit) the longest
// time the studio's main thread was held, measured as the worst roAck time of a running-order probe on another
// connection (heartbeats are answered off the main thread),
// and how long SIGTERM takes to end the studio during it; the studio's resident memory with 1000 idle MOS connections;
// and with an engine that answers every status poll with a 40 MB report of 1 000 000 KUMANDA elements.
//   bench_studio_hostile [rounds]
// The MOS figures come from the built studio program; the status report is taken by a main window in a child
// process of this program (the link is made with the window's Connect button), from a raw engine in another.
#include <platform/dialogs/DiyalogSahte.h>
#include <shared/settings/Ayar.h>
#include <studio/AnaEkran.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <signal.h>

namespace {

constexpr qint64 kHavuzBayt = 16LL * 1024 * 1024;

bool Bekle(const std::function<bool()>& kosul, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!kosul()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

qint64 RssKb(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& satir : f.readAll().split('\n')) {
        if (satir.startsWith("VmRSS:"))
            return satir.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

QByteArray Utf16Be(const QString& metin)
{
    QByteArray b(metin.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < metin.size(); ++i) {
        b[2 * i] = char(metin.at(i).unicode() >> 8);
        b[2 * i + 1] = char(metin.at(i).unicode() & 0xFF);
    }
    return b;
}

QString Mesaj(const QString& govde, const QString& id)
{
    return QStringLiteral("<mos><mosID>studio.mos</mosID><ncsID>ncs.bench</ncsID><messageID>") + id +
           QStringLiteral("</messageID>") + govde + QStringLiteral("</mos>\r\n");
}

// A MOS peer: writes, and notes each messageID that comes back in a heartbeat answer or a roAck.
class TEs {
public:
    explicit TEs(quint16 port)
    {
        QObject::connect(&Soket, &QTcpSocket::readyRead, [this] {
            FMetin += FCozucu.decode(Soket.readAll());
            for (;;) {
                const qsizetype son = FMetin.indexOf(QLatin1String("</mos>"));
                if (son < 0)
                    break;
                const QString m = FMetin.left(son);
                FMetin.remove(0, son + 6);
                const qsizetype a = m.indexOf(QLatin1String("<messageID>")),
                                b = m.indexOf(QLatin1String("</messageID>"));
                if (a >= 0 && b > a &&
                    (m.contains(QLatin1String("<heartbeat>")) || m.contains(QLatin1String("<roAck>"))))
                    Yanitlar.append(m.mid(a + 11, b - a - 11));
            }
        });
        Soket.connectToHost(QHostAddress::LocalHost, port);
    }
    bool Bagli()
    {
        return Bekle([this] { return Soket.state() == QAbstractSocket::ConnectedState; }, 10000);
    }
    void Yaz(const QString& m) { Soket.write(Utf16Be(m)); }

    QTcpSocket Soket;
    QStringList Yanitlar;

private:
    QStringDecoder FCozucu{QStringDecoder::Utf16BE};
    QString FMetin;
};

struct TBicim {
    const char* ad;
    QString (*metin)();
    bool yanitlanir;
    QString (*hazirlik)() = nullptr; // sent and answered before the form, outside the measured time
    bool akis = false;               // running orders: measured in a studio of its own, as what they leave is kept
};
QString Doldur(const QString& parca, qsizetype karakter)
{
    return parca.repeated((karakter - 128) / parca.size());
}

// Running orders and stories as many as fill the pool; each running order of a roListAll is asked for with a roReq,
// so its count stays where those answers fit what a peer may leave unread, and its slug fills the rest.
constexpr int kAkisAdet = 55000;
QString BuyukListe()
{
    QString m = QStringLiteral("<mos><messageID>d</messageID><roListAll>");
    const qsizetype her = (kHavuzBayt / 2 - 256) / kAkisAdet;
    for (int i = 0; i < kAkisAdet; ++i) {
        const QString bas = QStringLiteral("<ro><roID>R%1</roID><roSlug>").arg(i);
        const QString son = QStringLiteral("</roSlug></ro>");
        m += bas + QString(her - bas.size() - son.size(), QLatin1Char('s')) + son;
    }
    return m + QStringLiteral("</roListAll></mos>");
}
QString HaberKod(int i)
{
    return QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0'));
}
constexpr QLatin1String kHaberParca("<story><storyID>S000000</storyID></story>");
int HaberAdet()
{
    return int((kHavuzBayt / 2 - 256) / kHaberParca.size());
}
QString BuyukAkis()
{
    QString m = QStringLiteral("<mos><messageID>d</messageID><roCreate><roID>BIG</roID><roSlug>Big</roSlug>");
    for (int i = 0, n = HaberAdet(); i < n; ++i)
        m += QStringLiteral("<story><storyID>") + HaberKod(i) + QStringLiteral("</storyID></story>");
    return m + QStringLiteral("</roCreate></mos>");
}
QString BuyukSilme()
{
    // The last story first, then ids of no story, to the size of the pool.
    QString m = QStringLiteral("<mos><messageID>d</messageID><roStoryDelete><roID>BIG</roID>");
    const int n = HaberAdet();
    const qsizetype parca = QLatin1String("<storyID>S000000</storyID>").size();
    for (int i = 0; i < int((kHavuzBayt / 2 - 256) / parca); ++i)
        m += QStringLiteral("<storyID>") + HaberKod(n - 1 - i) + QStringLiteral("</storyID>");
    return m + QStringLiteral("</roStoryDelete></mos>");
}
const TBicim kBicimler[] = {
    {"nested <mos> (<mos> x 760 000, then </mos> x 760 000)",
     [] {
         const QString ic = Doldur(QStringLiteral("<mos>"), kHavuzBayt / 2 * 5 / 11);
         return QStringLiteral("<mos><messageID>d</messageID>") + ic + QString(ic).replace("<", "</") +
                QStringLiteral("</mos>");
     },
     true},
    {"unclosed elements (<a> x 2 800 000)",
     [] { return QStringLiteral("<mos><messageID>d</messageID>") + Doldur("<a>", kHavuzBayt / 2) + "</mos>"; }, true},
    {"end tags only (</mos> x 1 400 000)", [] { return Doldur(QStringLiteral("</mos>"), kHavuzBayt / 2); }, false},
    {"roListAll of 55 000 running orders", BuyukListe, true, nullptr, true},
    {"roCreate of 200 000 stories sent again", BuyukAkis, true, BuyukAkis, true},
    {"roStoryDelete of 320 000 ids, last story first", BuyukSilme, true, BuyukAkis, true},
};

class TStudio {
public:
    TStudio(const QString& yol, const QString& kok, quint16 alt, quint16 ust) : FAlt(alt)
    {
        const QString veri = kok + QStringLiteral("/data/Lumascrip Studio/");
        QDir().mkpath(veri);
        QFile f(veri + QStringLiteral("LM Studio Settings.ini"));
        if (f.open(QIODevice::WriteOnly))
            f.write(QStringLiteral("[Mos]\r\nPortLower=%1\r\nPortUpper=%2\r\nKeepRundowns=0\r\nAutoLoadRundowns=0\r\n"
                                   "MosID=studio.mos\r\nNcsID=ncs.bench\r\n")
                        .arg(alt)
                        .arg(ust)
                        .toUtf8());
        QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
        ortam.insert(QStringLiteral("HOME"), kok);
        for (const char* ad : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
            ortam.insert(QLatin1String(ad),
                         kok + QLatin1Char('/') + QString::fromLatin1(ad).section('_', 1, 1).toLower());
        ortam.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ortam.insert(QStringLiteral("LUMASCRIP_UPDATE_SERVER"), QStringLiteral("http://127.0.0.1:9"));
        Surec.setProcessEnvironment(ortam);
        Surec.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Surec.start(yol, {});
    }
    ~TStudio()
    {
        if (Surec.state() != QProcess::NotRunning) {
            Surec.kill();
            Surec.waitForFinished();
        }
    }
    bool Hazir()
    {
        return Bekle(
            [this] {
                TEs es(FAlt);
                return es.Bagli() &&
                       Bekle([&] { return es.Soket.bytesAvailable() > 0 || !es.Yanitlar.isEmpty(); }, 2000);
            },
            60000);
    }
    qint64 Rss() { return RssKb(Surec.processId()); }

    QProcess Surec;

private:
    quint16 FAlt;
};

quint16 BosPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// A running-order message that changes nothing: its roAck comes once the main thread has come to it.
QString Sonda(const QString& id)
{
    return Mesaj(QStringLiteral("<roReadyToAir><roID>bench-probe</roID><roAir>READY</roAir></roReadyToAir>"), id);
}

// Sends the form on one connection while a probe asks for a roAck every 10 ms on another; the worst probe answer
// time is how long the main thread was held.
void BicimOlc(TStudio& studio, quint16 alt, quint16 ust, const TBicim& b, double& enUzunMs, double& yanitMs)
{
    TEs sonda(alt);
    TEs es(ust);
    if (!sonda.Bagli() || !es.Bagli())
        return;
    if (b.hazirlik) {
        es.Yaz(b.hazirlik() + Sonda(QStringLiteral("hazir")));
        Bekle([&] { return es.Yanitlar.contains(QStringLiteral("hazir")); }, 600000);
    }
    const QString metin = b.metin();
    std::vector<qint64> gonderim;
    QElapsedTimer saat;
    saat.start();
    enUzunMs = 0;
    QTimer sor;
    sor.setInterval(10);
    QObject::connect(&sor, &QTimer::timeout, [&] {
        // A probe not answered yet counts for as long as it waits.
        for (qsizetype i = sonda.Yanitlar.size(); i < qsizetype(gonderim.size()); ++i)
            enUzunMs = std::max(enUzunMs, (saat.nsecsElapsed() - gonderim[i]) / 1e6);
        gonderim.push_back(saat.nsecsElapsed());
        sonda.Yaz(Sonda(QStringLiteral("p%1").arg(gonderim.size())));
    });
    sor.start();
    Bekle([&] { return sonda.Yanitlar.size() >= 5; }, 10000);
    const qint64 bas = saat.nsecsElapsed();
    es.Yaz(metin + Mesaj(QStringLiteral("<heartbeat/>"), QStringLiteral("son")));
    Bekle([&] { return es.Yanitlar.contains(QStringLiteral("son")); }, 600000);
    yanitMs = (saat.nsecsElapsed() - bas) / 1e6;
    Bekle([&] { return sonda.Yanitlar.size() + 2 >= qsizetype(gonderim.size()); }, 10000);
    sor.stop();
    for (qsizetype i = sonda.Yanitlar.size(); i < qsizetype(gonderim.size()) - 1; ++i)
        enUzunMs = std::max(enUzunMs, (saat.nsecsElapsed() - gonderim[i]) / 1e6);
    (void)studio;
}

// Every form of one kind (running orders or not), each the given number of rounds; prints the worst of each.
void BicimleriOlc(TStudio& studio, quint16 alt, quint16 ust, int turlar, bool akis)
{
    for (const TBicim& b : kBicimler) {
        if (b.akis != akis)
            continue;
        double enUzun = 0, yanit = 0;
        for (int i = 0; i < turlar; ++i) {
            double u = 0, y = 0;
            BicimOlc(studio, alt, ust, b, u, y);
            enUzun = std::max(enUzun, u);
            yanit = std::max(yanit, y);
        }
        std::printf("  %-58s main thread held at most %6.0f ms; the heartbeat after it answered within %6.0f ms of "
                    "the first byte; %lld MB resident\n",
                    b.ad, enUzun, yanit, studio.Rss() / 1024);
    }
}

int MosOlc(const QString& yol, int turlar)
{
    QTemporaryDir kok;
    const quint16 alt = BosPort(), ust = BosPort();
    std::printf("MOS: the largest message the receive pool takes (%lld bytes), %d rounds each\n", kHavuzBayt, turlar);
    {
        TStudio studio(yol, kok.path(), alt, ust);
        if (!studio.Hazir()) {
            std::printf("the studio does not answer on its MOS port\n");
            return 1;
        }
        std::printf("  studio at rest: %lld MB resident\n", studio.Rss() / 1024);
        BicimleriOlc(studio, alt, ust, turlar, false);

        // Idle connections from one peer, half on each port.
        std::vector<std::unique_ptr<QTcpSocket>> bos;
        for (int i = 0; i < 1000; ++i) {
            bos.push_back(std::make_unique<QTcpSocket>());
            bos.back()->connectToHost(QHostAddress::LocalHost, i % 2 ? ust : alt);
        }
        Bekle(
            [&] {
                return std::none_of(bos.begin(), bos.end(), [](const auto& s) {
                    return s->state() == QAbstractSocket::ConnectingState ||
                           s->state() == QAbstractSocket::HostLookupState;
                });
            },
            120000);
        Bekle([] { return false; }, 2000);
        const auto acik = std::count_if(bos.begin(), bos.end(),
                                        [](const auto& s) { return s->state() == QAbstractSocket::ConnectedState; });
        std::printf("  1000 idle MOS connections (%lld still open on the peer's side, some of them only queued by the "
                    "kernel): %lld MB resident\n",
                    qlonglong(acik), studio.Rss() / 1024);
    }

    {
        TStudio studio(yol, kok.path(), alt, ust);
        if (!studio.Hazir())
            return 1;
        BicimleriOlc(studio, alt, ust, turlar, true);
    }

    // SIGTERM while the studio takes each form.
    double enUzunKapanis = 0;
    for (const TBicim& b : kBicimler) {
        for (int i = 0; i < turlar; ++i) {
            TStudio studio(yol, kok.path(), alt, ust);
            if (!studio.Hazir())
                return 1;
            TEs es(ust);
            if (!es.Bagli())
                return 1;
            es.Yaz(b.metin());
            Bekle([&] { return es.Soket.bytesToWrite() == 0; }, 60000);
            // A different moment of the work each round.
            Bekle([] { return false; }, 50 * i);
            QElapsedTimer t;
            t.start();
            ::kill(pid_t(studio.Surec.processId()), SIGTERM);
            if (!studio.Surec.waitForFinished(60000)) {
                std::printf("  SIGTERM: the studio did not end within 60 s\n");
                return 1;
            }
            enUzunKapanis = std::max(enUzunKapanis, t.nsecsElapsed() / 1e6);
        }
    }
    std::printf("  SIGTERM during the largest message: the studio ended within %.0f ms at most\n", enUzunKapanis);
    return 0;
}

// The raw engine: every status poll is answered with the same 40 MB report.
int EngineCalis()
{
    QString rapor =
        QStringLiteral("<LUMASCRIP>\r<DURUM PrompterHiz=\"3\" PrompterKonumOran=\"40\" PrompterAktifHaber=\"\" "
                       "YayinCerceveYuk=\"0\" YayinKayanYuk=\"0\" YayinKayanKonum=\"0\" Monitor=\"1\" CC=\"\" />");
    const QString kumanda = QStringLiteral("<KUMANDA Tip=\"Jog\" Model=\"J1\" Seri=\"1\" />\r");
    rapor += kumanda.repeated(1000000) + QStringLiteral("</LUMASCRIP>");
    const QByteArray cerceve =
        (QStringLiteral("<lumascrip komut=\"DURUM\" param=\"BILGI\">") + rapor + QStringLiteral("</lumascrip>\r\n"))
            .toUtf8();
    rapor.clear();
    QTcpServer sunucu;
    if (!sunucu.listen(QHostAddress::LocalHost, 0))
        return 1;
    std::printf("%u %lld\n", sunucu.serverPort(), qlonglong(cerceve.size()));
    std::fflush(stdout);
    QObject::connect(&sunucu, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = sunucu.nextPendingConnection()) {
            auto tampon = std::make_shared<QByteArray>();
            QObject::connect(s, &QTcpSocket::readyRead, [s, tampon, &cerceve] {
                *tampon += s->readAll();
                for (qsizetype i; (i = tampon->indexOf("\r\n")) >= 0;) {
                    const QByteArray satir = tampon->left(i);
                    tampon->remove(0, i + 2);
                    // One report in flight at a time, as an engine answers a poll.
                    if (satir.contains("DURUM") && s->bytesToWrite() < cerceve.size())
                        s->write(cerceve);
                }
            });
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    return QCoreApplication::exec();
}

// A main window in this process takes the engine's reports for a while; its resident memory is watched.
int RaporOlc(const QString& kendi)
{
    QProcess engine;
    engine.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    engine.start(kendi, {QStringLiteral("--engine")});
    if (!engine.waitForStarted() || !Bekle([&] { return engine.canReadLine(); }, 120000))
        return 1;
    const QList<QByteArray> satir = engine.readLine().trimmed().split(' ');
    const quint16 port = quint16(satir.value(0).toUInt());
    const qint64 boyut = satir.value(1).toLongLong();

    QTemporaryDir kok;
    for (const char* ad : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        qputenv(ad, kok.path().toUtf8());
    QDir().mkpath(kok.path() + QStringLiteral("/Lumascrip Studio"));
    QFile f(kok.path() + QStringLiteral("/Lumascrip Studio/LM Studio Settings.ini"));
    if (f.open(QIODevice::WriteOnly))
        f.write(QStringLiteral(
                    "[Engine]\r\nLocal=0\r\nRemoteAddress=127.0.0.1\r\nRemotePort=%1\r\n[Mos]\r\nPortLower=%2\r\n"
                    "PortUpper=%3\r\n")
                    .arg(port)
                    .arg(BosPort())
                    .arg(BosPort())
                    .toUtf8());
    f.close();
    QFile k(kok.path() + QStringLiteral("/Lumascrip Studio/LM User Settings.ini"));
    if (k.open(QIODevice::WriteOnly))
        k.write("[Preview]\r\nEnabled=0\r\n");
    k.close();
    TDiyalogSahte diyalog;
    TAnaEkran::TBaglam baglam;
    baglam.Diyalog = &diyalog;
    baglam.SoketDinle = false;
    baglam.SurumGecikmeMs = -1;
    TAnaEkran ekran(baglam);
    ekran.show();
    const qint64 once = RssKb(QCoreApplication::applicationPid());
    ekran.EngineBaglan->click();

    // The longest gap between two turns of the event loop while the reports come.
    QElapsedTimer saat;
    saat.start();
    qint64 son = saat.nsecsElapsed();
    double enUzunMs = 0;
    QTimer tik;
    tik.setInterval(5);
    QObject::connect(&tik, &QTimer::timeout, [&] {
        const qint64 simdi = saat.nsecsElapsed();
        enUzunMs = std::max(enUzunMs, (simdi - son) / 1e6);
        son = simdi;
    });
    tik.start();
    qint64 enCok = once;
    Bekle(
        [&] {
            enCok = std::max(enCok, RssKb(QCoreApplication::applicationPid()));
            return false;
        },
        15000);
    std::printf("status report: %lld bytes (1 000 000 KUMANDA) at every poll for 15 s: %lld MB resident before the "
                "link, at most %lld MB after; the main window's event loop held up to %.0f ms\n",
                boyut, once / 1024, enCok / 1024, enUzunMs);
    engine.kill();
    engine.waitForFinished();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QString kip = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (kip == QLatin1String("--engine")) {
        QCoreApplication app(argc, argv);
        return EngineCalis();
    }
    if (kip == QLatin1String("--report")) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return RaporOlc(QCoreApplication::applicationFilePath());
    }
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // in order with the child's lines
    const int turlar = std::max(1, kip.toInt());
    if (const int sonuc = MosOlc(QStringLiteral(STUDIO_YOL), turlar); sonuc != 0)
        return sonuc;
    QProcess rapor;
    rapor.setProcessChannelMode(QProcess::ForwardedChannels);
    rapor.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--report")});
    rapor.waitForFinished(-1);
    return rapor.exitCode();
}
