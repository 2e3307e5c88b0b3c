// The MOS rundown list of the main window with tens of thousands of running orders: for each newsroom change (a
// roListAll of new running orders, one that renames them, roCreate, roReadyToAir, roDelete) the longest time the
// main thread was held between the message's first byte and its roAck with the list laid out and painted, and the
// close of the window (the newsroom's side runs on the same thread and reads each answer once, so it adds little).
// With the accessibility bridge up (tools/a11y-run.sh on a display) the second half of the running orders comes
// after a screen reader has gone through the list.
//   bench_mos_list [running orders]
#include "BenchStudioOrtam.h"

#include <platform/dialogs/DiyalogSahte.h>
#include <shared/settings/Ayar.h>
#include <studio/AnaEkran.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

quint16 BosPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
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

// The newsroom: sends a message and notes the messageIDs of the answers; the roReq of every listed running order
// is read and let go.
class TNcs {
public:
    explicit TNcs(quint16 port)
    {
        QObject::connect(&FSoket, &QTcpSocket::readyRead, [this] {
            FMetin += FCozucu.decode(FSoket.readAll());
            qsizetype bas = 0;
            // Each answer is looked at once, within its own bounds: tens of thousands come in a row.
            for (;;) {
                const qsizetype son = FMetin.indexOf(QLatin1String("</mos>"), bas);
                if (son < 0)
                    break;
                const QStringView m = QStringView(FMetin).mid(bas, son - bas);
                const qsizetype a = m.indexOf(QLatin1String("<messageID>"));
                const qsizetype b = m.indexOf(QLatin1String("</messageID>"));
                if (a >= 0 && b > a && m.contains(QLatin1String("<roAck>")))
                    Yanitlar.append(m.mid(a + 11, b - a - 11).toString());
                bas = son + 6;
            }
            FMetin.remove(0, bas);
        });
        FSoket.connectToHost(QHostAddress::LocalHost, port);
    }
    bool Bagli() { return FSoket.waitForConnected(10000); }
    void Yaz(const QString& govde, const QString& id)
    {
        FSoket.write(Utf16Be(QStringLiteral("<mos><mosID>studio.mos</mosID><ncsID>ncs.bench</ncsID><messageID>") + id +
                             QStringLiteral("</messageID>") + govde + QStringLiteral("</mos>\r\n")));
    }

    QStringList Yanitlar;

private:
    QTcpSocket FSoket;
    QStringDecoder FCozucu{QStringDecoder::Utf16BE};
    QString FMetin;
};

// The longest gap between the turns of a 1 ms timer while is runs and until kosul holds, then 200 ms more for the
// layout and the paint that follow.
double EnUzunTutma(const std::function<void()>& is, const std::function<bool()>& kosul)
{
    QElapsedTimer saat;
    saat.start();
    qint64 onceki = saat.nsecsElapsed();
    double enUzun = 0;
    QTimer nabiz;
    nabiz.setInterval(1);
    QObject::connect(&nabiz, &QTimer::timeout, [&] {
        const qint64 simdi = saat.nsecsElapsed();
        enUzun = std::max(enUzun, (simdi - onceki) / 1e6);
        onceki = simdi;
    });
    nabiz.start();
    onceki = saat.nsecsElapsed();
    is();
    QElapsedTimer sinir;
    sinir.start();
    while (!kosul() && sinir.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QElapsedTimer sonra;
    sonra.start();
    while (sonra.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const qint64 simdi = saat.nsecsElapsed();
    return std::max(enUzun, (simdi - onceki) / 1e6);
}

QString Liste(int bas, int adet, const QString& onEk)
{
    QString m = QStringLiteral("<roListAll>");
    for (int i = bas; i < bas + adet; ++i)
        m += QStringLiteral("<ro><roID>R%1</roID><roSlug>%2 %3</roSlug></ro>")
                 .arg(i)
                 .arg(onEk)
                 .arg(i, 5, 10, QLatin1Char('0'));
    return m + QStringLiteral("</roListAll>");
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dizin;
    BenchKlasorAyarla(dizin, true);
    QApplication app(argc, argv);
    const int adet = argc > 1 ? std::max(10, QString::fromLocal8Bit(argv[1]).toInt()) : 50000;
    const quint16 port = BosPort();
    const QString veri = dizin.path() + QStringLiteral("/Lumascrip Studio/");
    QDir().mkpath(veri);
    QFile f(veri + QStringLiteral("LM Studio Settings.ini"));
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(QStringLiteral("[Mos]\r\nPortLower=%1\r\nPortUpper=%2\r\nKeepRundowns=0\r\nAutoLoadRundowns=0\r\n"
                           "MosID=studio.mos\r\nNcsID=ncs.bench\r\n")
                .arg(BosPort())
                .arg(port)
                .toUtf8());
    f.close();
    Ayar.Init();
    Ayar.AyarlariGetir();

    TDiyalogSahte diyalog;
    TAnaEkran::TBaglam baglam;
    baglam.Diyalog = &diyalog;
    baglam.SoketDinle = false;
    baglam.SurumGecikmeMs = -1;
    auto ekran = std::make_unique<TAnaEkran>(baglam);
    ekran->showNormal();
    ekran->resize(1920, 1080);
    if (!QTest::qWaitForWindowExposed(ekran.get()))
        return 1;
    QListWidget& liste = *ekran->AkisListeMos;
    // The bridge comes up once its bus has answered.
    QElapsedTimer bridge;
    bridge.start();
    while (!QAccessible::isActive() && bridge.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::printf("MOS rundown list, %d running orders (accessibility %s)\n", adet,
                QAccessible::isActive() ? "active" : "off");

    TNcs ncs(port);
    if (!ncs.Bagli()) {
        std::printf("the studio does not take MOS connections\n");
        return 1;
    }
    int no = 0;
    const auto olc = [&](const char* ad, const QString& govde, const std::function<bool()>& sonra = {}) {
        const QString id = QString::number(++no);
        const double ms =
            EnUzunTutma([&] { ncs.Yaz(govde, id); }, [&] { return ncs.Yanitlar.contains(id) && (!sonra || sonra()); });
        std::printf("  %-52s main thread held at most %7.0f ms\n", ad, ms);
    };

    // Half, then as a screen reader has it once it has gone through the list, the other half.
    const int yari = adet / 2;
    olc("roListAll of new running orders (the first half)", Liste(0, yari, QStringLiteral("Show")),
        [&] { return liste.count() >= yari; });
    if (QAccessible::isActive()) {
        QAccessibleInterface* arayuz = QAccessible::queryAccessibleInterface(&liste);
        for (int i = 0, n = arayuz->childCount(); i < n; ++i)
            arayuz->child(i);
    }
    olc("roListAll of new running orders (the second half)", Liste(yari, adet - yari, QStringLiteral("Show")),
        [&] { return liste.count() >= adet; });
    liste.scrollToItem(liste.item(adet / 2), QAbstractItemView::PositionAtTop);
    olc("roListAll that renames the first half", Liste(0, yari, QStringLiteral("News")));
    olc("roCreate", QStringLiteral("<roCreate><roID>NEW</roID><roSlug>New show</roSlug></roCreate>"));
    olc("roReadyToAir",
        QStringLiteral("<roReadyToAir><roID>R%1</roID><roAir>READY</roAir></roReadyToAir>").arg(adet / 2));
    olc("roDelete of one above the rows in view", QStringLiteral("<roDelete><roID>R10</roID></roDelete>"));

    QElapsedTimer kapanis;
    kapanis.start();
    ekran->SorusuzKapat();
    ekran.reset();
    std::printf("  %-52s %7.0f ms\n", "closing the window", kapanis.nsecsElapsed() / 1e6);
    return 0;
}
