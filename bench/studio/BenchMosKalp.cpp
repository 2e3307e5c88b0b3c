// The MOS device of a studio that keeps 50 000 rundowns, fed one roStorySend every half second: every interval
// between the device's own heartbeats (goal: under 4 s, the period being 3 s), the time each roAck takes (goal:
// within 1 s), and the time the answer to a heartbeat of the newsroom takes, asked once a second.
//   bench_studio_heartbeat [seconds, 60 by default]
// The figures come from the built studio program, its state folder made here before it starts.
#include <studio/akis/Akis.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kAkis = 50000;
constexpr int kHikaye = 3;
constexpr int kGonderimAralikMs = 500;
constexpr double kKalpHedefMs = 4000;
constexpr double kOnayHedefMs = 1000;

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

QString Deger(const QString& m, const QString& ad)
{
    const qsizetype a = m.indexOf(QLatin1Char('<') + ad + QLatin1Char('>'));
    const qsizetype b = m.indexOf(QStringLiteral("</") + ad + QLatin1Char('>'));
    return a >= 0 && b > a ? m.mid(a + ad.size() + 2, b - a - ad.size() - 2).trimmed() : QString();
}

QString Govde(int n)
{
    QString m;
    while (m.size() < 2000)
        m += QStringLiteral("<p>The council met on Tuesday evening to discuss the bridge (%1).</p>").arg(n);
    return m;
}

// The kept rundowns of a newsroom that has run for months, as the studio's own save leaves them.
bool DurumYaz(const QString& dizin)
{
    if (!QDir().mkpath(dizin))
        return false;
    for (int a = 0; a < kAkis; ++a) {
        TAkis akis;
        akis.AkisKod = QStringLiteral("R%1").arg(a);
        akis.AkisBaslik = QStringLiteral("Rundown %1").arg(a);
        akis.Tur = TAkisTur::atMos;
        akis.Kaynak = QStringLiteral("ncs.bench");
        akis.Hedef = QStringLiteral("studio.mos");
        for (int h = 0; h < kHikaye; ++h)
            akis.HaberEkle(QStringLiteral("R%1-S%2").arg(a).arg(h), QStringLiteral("Story %1").arg(h))->Metin =
                QStringLiteral("<p>Story %1 of rundown %2.</p>").arg(h).arg(a);
        QFile f(dizin + QStringLiteral("%1.xml").arg(a));
        if (!f.open(QIODevice::WriteOnly) || f.write(akis.DosyaVeri()) < 0)
            return false;
    }
    return true;
}

// The newsroom: answers the device's heartbeats, and notes when each of them and each answer comes.
class TNcs {
public:
    explicit TNcs(quint16 port)
    {
        Saat.start();
        QObject::connect(&Soket, &QTcpSocket::readyRead, [this] {
            FMetin += FCozucu.decode(Soket.readAll());
            for (;;) {
                const qsizetype son = FMetin.indexOf(QLatin1String("</mos>"));
                if (son < 0)
                    break;
                const QString m = FMetin.left(son);
                FMetin.remove(0, son + 6);
                const QString id = Deger(m, QStringLiteral("messageID"));
                const double simdi = double(Saat.nsecsElapsed()) / 1e6;
                if (m.contains(QLatin1String("<roAck>"))) {
                    Onaylar.insert(id, simdi);
                } else if (m.contains(QLatin1String("<heartbeat>"))) {
                    if (id.startsWith(QLatin1Char('k'))) {
                        KalpYanitlari.insert(id, simdi);
                    } else {
                        Kalpler.push_back(simdi);
                        Yaz(Mesaj(QStringLiteral("<heartbeat/>"), id));
                    }
                }
            }
        });
        Soket.connectToHost(QHostAddress::LocalHost, port);
    }
    double Ms() const { return double(Saat.nsecsElapsed()) / 1e6; }
    void Yaz(const QString& m) { Soket.write(Utf16Be(m)); }

    QTcpSocket Soket;
    QElapsedTimer Saat;
    std::vector<double> Kalpler;          // each heartbeat of the device
    QHash<QString, double> Onaylar;       // roAck per messageID
    QHash<QString, double> KalpYanitlari; // the answer per heartbeat of ours

private:
    QStringDecoder FCozucu{QStringDecoder::Utf16BE};
    QString FMetin;
};

quint16 BosPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

void Yazdir(const char* ad, std::vector<double> ms, double hedef)
{
    if (ms.empty()) {
        std::printf("  %-44s none measured   GOAL MISSED\n", ad);
        return;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("  %-44s %5zu   median %7.1f ms   worst %7.1f ms   goal %5.0f ms: %s\n", ad, ms.size(),
                ms[ms.size() / 2], ms.back(), hedef, ms.back() < hedef ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int saniye = argc > 1 ? std::max(10, QString::fromLocal8Bit(argv[1]).toInt()) : 60;
    QTemporaryDir kok;
    const QString veri = kok.filePath(QStringLiteral("data/Lumascrip Studio/"));
    QElapsedTimer hazirlik;
    hazirlik.start();
    if (!DurumYaz(veri + QStringLiteral("Editor/MosState/"))) {
        std::printf("the state folder cannot be written in %s\n", qPrintable(kok.path()));
        return 1;
    }
    std::printf("%d kept rundowns of %d stories written in %.1f s; one roStorySend every %d ms for %d s\n", kAkis,
                kHikaye, double(hazirlik.elapsed()) / 1000, kGonderimAralikMs, saniye);

    const quint16 alt = BosPort(), ust = BosPort();
    QFile ayar(veri + QStringLiteral("LM Studio Settings.ini"));
    if (!ayar.open(QIODevice::WriteOnly) ||
        ayar.write(QStringLiteral("[Mos]\r\nPortLower=%1\r\nPortUpper=%2\r\nKeepRundowns=1\r\nAutoLoadRundowns=0\r\n"
                                  "MosID=studio.mos\r\nNcsID=ncs.bench\r\n")
                       .arg(alt)
                       .arg(ust)
                       .toUtf8()) < 0)
        return 1;
    ayar.close();
    QProcess studio;
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    ortam.insert(QStringLiteral("HOME"), kok.path());
    for (const char* ad : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        ortam.insert(QLatin1String(ad),
                     kok.path() + QLatin1Char('/') + QString::fromLatin1(ad).section('_', 1, 1).toLower());
    // A runtime folder of its own: a studio already running elsewhere would take the start over.
    const QString calisma = kok.filePath(QStringLiteral("runtime"));
    QDir().mkpath(calisma);
    QFile::setPermissions(calisma, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ortam.insert(QStringLiteral("XDG_RUNTIME_DIR"), calisma);
    ortam.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ortam.insert(QStringLiteral("LUMASCRIP_UPDATE_SERVER"), QStringLiteral("http://127.0.0.1:9"));
    studio.setProcessEnvironment(ortam);
    studio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hazirlik.restart();
    studio.start(QStringLiteral(STUDIO_YOL), {});

    // Ready once the device has sent its first heartbeat: the kept rundowns are loaded before the ports open.
    std::unique_ptr<TNcs> ncs;
    const bool hazir = Bekle(
        [&] {
            if (studio.state() == QProcess::NotRunning)
                return true;
            ncs = std::make_unique<TNcs>(ust);
            return Bekle([&] { return !ncs->Kalpler.empty(); }, 2000);
        },
        300000);
    if (!hazir || studio.state() == QProcess::NotRunning) {
        std::printf("the studio did not come up (%s, exit status %d)\n",
                    studio.state() == QProcess::NotRunning ? "ended" : "still running", studio.exitCode());
        return 1;
    }
    std::printf("studio up with its rundowns in %.1f s\n", double(hazirlik.elapsed()) / 1000);

    QHash<QString, double> gonderim, kalpGonderim;
    QSet<int> degisen;
    const QDateTime basZaman = QDateTime::currentDateTime();
    QRandomGenerator rasgele(42);
    const double bas = ncs->Ms();
    const size_t ilkKalp = ncs->Kalpler.size() - 1;
    int n = 0;
    double sonrakiKalp = bas;
    for (double sonraki = bas; ncs->Ms() < bas + saniye * 1000.0;) {
        if (ncs->Ms() >= sonraki) {
            const int a = int(rasgele.bounded(kAkis));
            degisen.insert(a);
            const QString id = QStringLiteral("s%1").arg(++n);
            gonderim.insert(id, ncs->Ms());
            ncs->Yaz(Mesaj(QStringLiteral("<roStorySend><roID>R%1</roID><storyID>R%1-S%2</storyID>"
                                          "<storySlug>Story %2</storySlug><storyBody>%3</storyBody></roStorySend>")
                               .arg(a)
                               .arg(n % kHikaye)
                               .arg(Govde(n)),
                           id));
            sonraki += kGonderimAralikMs;
        }
        if (ncs->Ms() >= sonrakiKalp) {
            const QString id = QStringLiteral("k%1").arg(kalpGonderim.size() + 1);
            kalpGonderim.insert(id, ncs->Ms());
            ncs->Yaz(Mesaj(QStringLiteral("<heartbeat/>"), id));
            sonrakiKalp += 1000;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // The last answers are waited for as long as a goal could still be missed by them.
    Bekle([&] { return ncs->Onaylar.size() >= gonderim.size(); }, 10000);
    const double bitis = ncs->Ms();

    std::vector<double> aralik, onay, kalpYanit;
    for (size_t i = ilkKalp + 1; i < ncs->Kalpler.size(); ++i)
        aralik.push_back(ncs->Kalpler[i] - ncs->Kalpler[i - 1]);
    // The time since the last heartbeat counts as an interval too: a device that stopped would show none.
    if (!ncs->Kalpler.empty())
        aralik.push_back(bitis - ncs->Kalpler.back());
    double enGec = -1, enGecAn = 0;
    for (auto g = gonderim.begin(); g != gonderim.end(); ++g) {
        onay.push_back(ncs->Onaylar.value(g.key(), bitis) - g.value());
        if (onay.back() > enGec) {
            enGec = onay.back();
            enGecAn = g.value() - bas;
        }
    }
    for (auto g = kalpGonderim.begin(); g != kalpGonderim.end(); ++g)
        kalpYanit.push_back(ncs->KalpYanitlari.value(g.key(), bitis) - g.value());
    Yazdir("interval between the device's heartbeats", aralik, kKalpHedefMs);
    Yazdir("roAck after roStorySend", onay, kOnayHedefMs);
    std::printf("  %-44s %.1f s into the run\n", "the slowest roAck was sent", enGecAn / 1000);
    Yazdir("answer to the newsroom's heartbeat", kalpYanit, kOnayHedefMs);
    // A save writes only what changed: the files written during the run against the rundowns that got a body, once
    // the last change has had the save interval to reach the folder.
    Bekle([] { return false; }, 2000);
    qsizetype kayitli = 0, yazilan = 0;
    for (const QFileInfo& b : QDir(veri + QStringLiteral("Editor/MosState/")).entryInfoList(QDir::Files)) {
        ++kayitli;
        if (b.lastModified() >= basZaman)
            ++yazilan;
    }
    std::printf("  state files after the run: %lld, written during it: %lld, rundowns that got a body: %lld\n",
                qlonglong(kayitli), qlonglong(yazilan), qlonglong(degisen.size()));

    studio.terminate();
    if (!studio.waitForFinished(120000))
        studio.kill();
    return 0;
}
