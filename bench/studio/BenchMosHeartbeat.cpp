// The MOS device while the studio's main thread is held by long steps (as a large iNews story held it), or while
// it keeps tens of thousands of rundowns whose every change is saved: the time a newsroom waits for the answer to
// its heartbeat, the gaps between the device's own heartbeats, and the time to the roAck of a running-order message.
// A peer on its own thread sends a heartbeat every 100 ms and a roStorySend every 500 ms.
//   bench_mos_heartbeat [hold ms] [rounds]
//   bench_mos_heartbeat kept [rundowns] [seconds]
#include <shared/settings/Ayar.h>
#include <studio/mos/MosAkislar.h>
#include <studio/mos/MosYonetim.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Writes each UTF-16 code unit high byte first, which is the byte order the peer's Utf16BE decoder
// reads back. For example, 'A' (0x0041) becomes the bytes 0x00, 0x41, and a surrogate pair goes
// out as two such units.
QByteArray Utf16Be(const QString& metin)
{
    QByteArray b;
    for (const QChar c : metin) {
        b.append(char(c.unicode() >> 8));
        b.append(char(c.unicode() & 0xFF));
    }
    return b;
}

// The mosID and ncsID are fixed to the values main gives the device as VeriMosID and VeriNcsID.
// The CRLF after </mos> stays in the stream and is harmless, because Deger searches for tags.
QString Mesaj(const QString& govde, const QString& id)
{
    return QStringLiteral("<mos><mosID>studio.mos</mosID><ncsID>ncs.bench</ncsID><messageID>") + id +
           QStringLiteral("</messageID>") + govde + QStringLiteral("</mos>\r\n");
}

// Returns the text between the first opening tag and the first closing tag, or an empty string
// when either is missing or the close comes first. For "<messageID>h3</messageID>" with ad =
// "messageID" (9 characters): a = 0, b = 13, and the result is mid(11, 2), which is "h3".
QString Deger(const QString& m, const QString& ad)
{
    const qsizetype a = m.indexOf(QLatin1Char('<') + ad + QLatin1Char('>'));
    const qsizetype b = m.indexOf(QStringLiteral("</") + ad + QLatin1Char('>'));
    return a >= 0 && b > a ? m.mid(a + ad.size() + 2, b - a - ad.size() - 2) : QString();
}

// The peer thread fills these under kilit while it runs; main reads them only after joining that
// thread.
struct TOlcum {
    std::vector<double> heartbeatYanit;  // ms from our heartbeat to its answer
    std::vector<double> heartbeatAralik; // ms between two of the device's own heartbeats
    std::vector<double> roAck;           // ms from a roStorySend to its roAck
};

// v is taken by value so sorting leaves the caller's vector alone. For an even count the median is
// the upper middle element: with 4 values it is v[2].
void Yazdir(const char* ad, std::vector<double> v, const char* hedef)
{
    if (v.empty()) {
        std::printf("  %-52s none\n", ad);
        return;
    }
    std::sort(v.begin(), v.end());
    std::printf("  %-52s median %7.1f ms   worst %7.1f ms   (%zu; goal %s)\n", ad, v[v.size() / 2], v.back(), v.size(),
                hedef);
}

} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless the caller chose one, so the bench runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dizin;
    // Points the standard data and cache locations into the temporary folder, which is removed
    // when dizin goes out of scope.
    qputenv("XDG_DATA_HOME", dizin.path().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", dizin.path().toLocal8Bit());
    const bool tutulan = argc > 1 && QByteArray(argv[1]) == "kept";
    // Outside kept mode the hold is at least 100 ms and defaults to 5000. For example,
    // "bench_mos_heartbeat 50" holds for 100 ms.
    const int tutmaMs = tutulan ? 0 : argc > 1 ? std::max(100, atoi(argv[1])) : 5000;
    // Kept mode forces one round, but the hold loop below is skipped for it anyway.
    const int turlar = tutulan ? 1 : argc > 2 ? std::max(1, atoi(argv[2])) : 4;
    const int akisAdet = tutulan && argc > 2 ? std::max(1, atoi(argv[2])) : 50000;
    const int saniye = tutulan && argc > 3 ? std::max(1, atoi(argv[3])) : 30;
    constexpr int kGovdeliAkis = 100; // the rundowns the peer sends story bodies to

    Ayar.Init();
    Ayar.Mos_EkMetinler = false;
    Ayar.Mos_AkislariBastaYukle = false;
    Ayar.Mos_Logging = false;
    Ayar.Mos_PortLower = 0;
    Ayar.Mos_PortUpper = 0;
    QListWidget liste;
    TMosYonetim cihaz;
    cihaz.VeriMosID = QStringLiteral("studio.mos");
    cihaz.VeriNcsID = QStringLiteral("ncs.bench");
    cihaz.Gunluk = [](const QString&) {};
    TMosAkislar akislar(liste, &cihaz);
    cihaz.OnMosMesaj = [&](TMosOturum* o, TMosYonetim* y, const TMosXml& x) { akislar.MosYonetim_OnMosMesaj(o, y, x); };
    QElapsedTimer kurulum;
    kurulum.start();
    if (tutulan) {
        // Kept rundowns, saved as a set once; from then on every change is saved as it comes.
        const auto uygula = [&](const QString& govde) {
            TMosXml xml;
            xml.XmlYukle(Mesaj(govde, QStringLiteral("0")));
            akislar.MosYonetim_OnMosMesaj(nullptr, nullptr, xml);
        };
        QString liste = QStringLiteral("<roListAll>");
        // The list covers R100 and up. R0..R99 are made below by roCreate with story S1, so each
        // roStorySend target has a story. By default that is R100..R49999 from the list plus 100
        // created.
        for (int i = kGovdeliAkis; i < akisAdet; ++i)
            liste += QStringLiteral("<ro><roID>R%1</roID><roSlug>Order %1</roSlug></ro>").arg(i);
        uygula(liste + QStringLiteral("</roListAll>"));
        for (int i = 0; i < kGovdeliAkis; ++i)
            uygula(QStringLiteral("<roCreate><roID>R%1</roID><roSlug>Order %1</roSlug><story><storyID>S1</storyID>"
                                  "<storySlug>One</storySlug></story></roCreate>")
                       .arg(i));
        const QString durum = dizin.filePath(QStringLiteral("Editor/MosState/"));
        akislar.MosAkislariKaydet(durum);
        // Turned on only after the full save, so that setup does not save change by change.
        Ayar.Mos_AkislariTut = true; // the folder saved last takes every change from now on
        std::printf("%d kept rundowns set up in %.1f s\n", akislar.Adet(), kurulum.elapsed() / 1000.0);
    }
    // The ports open after setup, so the setup time stays out of the measured figures.
    if (!cihaz.SunucuAktifAyarla(true)) {
        std::fprintf(stderr, "the MOS ports cannot be opened\n");
        return 1;
    }
    const quint16 port = cihaz.DinlenenPortL();

    using TSaat = std::chrono::steady_clock;
    const auto ms = [](TSaat::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::mutex kilit;
    TOlcum olcum;
    std::atomic<bool> dur{false};
    std::atomic<bool> hazir{false};
    std::thread es([&] {
        // The socket lives on the peer thread, which has no event loop, so it uses only blocking
        // waits.
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        if (!s.waitForConnected(10000))
            return;
        QStringDecoder cozucu(QStringDecoder::Utf16BE);
        QString havuz;
        std::map<QString, TSaat::time_point> gonderilen;
        TSaat::time_point sonCihaz{};
        // R0 with story S1 gives the held run's roStorySend a target. Its messageID "c" is never
        // put in gonderilen, so its roAck is not measured.
        if (!tutulan)
            s.write(Utf16Be(Mesaj(QStringLiteral("<roCreate><roID>R0</roID><roSlug>Bench</roSlug><story><storyID>S1"
                                                 "</storyID><storySlug>One</storySlug></story></roCreate>"),
                                  QStringLiteral("c"))));
        // Main keeps processing events until this is set, so the device can accept the connection
        // meanwhile.
        hazir = true;
        // Each round's deadline grows by exactly 100 ms from the start, so a late round does not
        // shift the ones after it.
        auto sonraki = TSaat::now();
        for (int n = 1; !dur; ++n) {
            const QString hb = QStringLiteral("h%1").arg(n);
            gonderilen[hb] = TSaat::now();
            QString yaz = Mesaj(QStringLiteral("<heartbeat/>"), hb);
            // Every fifth round adds a roStorySend, which gives one every 500 ms. In kept mode the
            // roID cycles through R0..R99 (n = 35 gives R7); otherwise it is always R0.
            if (n % 5 == 0) {
                const QString st = QStringLiteral("s%1").arg(n);
                gonderilen[st] = TSaat::now();
                yaz += Mesaj(QStringLiteral("<roStorySend><roID>R%1</roID><storyID>S1</storyID><storySlug>One"
                                            "</storySlug><storyBody><p>Body %2</p></storyBody></roStorySend>")
                                 .arg(n / 5 % (tutulan ? kGovdeliAkis : 1))
                                 .arg(n),
                             st);
            }
            s.write(Utf16Be(yaz));
            s.flush();
            sonraki += std::chrono::milliseconds(100);
            while (!dur && TSaat::now() < sonraki) {
                // Waits at least 1 ms, since a fraction like 0.4 ms would otherwise truncate to 0.
                const int kalan = int(std::max<double>(1, ms(sonraki - TSaat::now())));
                if (!s.waitForReadyRead(kalan))
                    continue;
                // The decoder keeps its state across reads, so a code unit split between two reads
                // is joined.
                havuz += cozucu.decode(s.readAll());
                for (qsizetype son; (son = havuz.indexOf(QLatin1String("</mos>"))) >= 0;) {
                    const QString m = havuz.left(son);
                    // Drops the message and its 6-character "</mos>"; a partial message stays in
                    // havuz for the next read.
                    havuz.remove(0, son + 6);
                    const QString id = Deger(m, QStringLiteral("messageID"));
                    const auto simdi = TSaat::now();
                    std::lock_guard k(kilit);
                    // An answer to one of our messageIDs is erased after it is counted, so a
                    // repeat is not counted twice. Any other heartbeat is the device's own; the
                    // first one only sets the start point of the gaps.
                    if (const auto i = gonderilen.find(id); i != gonderilen.end()) {
                        (m.contains(QLatin1String("<roAck>")) ? olcum.roAck : olcum.heartbeatYanit)
                            .push_back(ms(simdi - i->second));
                        gonderilen.erase(i);
                    } else if (m.contains(QLatin1String("<heartbeat>"))) {
                        if (sonCihaz != TSaat::time_point{})
                            olcum.heartbeatAralik.push_back(ms(simdi - sonCihaz));
                        sonCihaz = simdi;
                    }
                }
            }
        }
    });
    while (!hazir)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    if (tutulan) {
        std::printf("MOS device with %d kept rundowns, a story body every 500 ms for %d s\n", akislar.Adet(), saniye);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < saniye * 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    } else {
        std::printf("MOS device, the main thread held %d ms at a time, %d rounds (1 s of events between holds)\n",
                    tutmaMs, turlar);
    }
    // Runs only outside kept mode.
    for (int tur = 0; tur < turlar && !tutulan; ++tur) {
        // The long step: the main thread serves nothing.
        const auto son = TSaat::now() + std::chrono::milliseconds(tutmaMs);
        // A busy wait that processes no events, so the device's main thread answers nothing while
        // it runs.
        while (TSaat::now() < son)
            ;
        QElapsedTimer t;
        t.start();
        // One second of events lets the messages queued during the hold be served.
        while (t.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    dur = true;
    // Joining first means olcum is no longer written to; the lock is kept for the reads.
    es.join();
    std::lock_guard k(kilit);
    Yazdir("answer to a newsroom heartbeat", olcum.heartbeatYanit, "< 1 s whatever the main thread does");
    Yazdir("gap between the device's own heartbeats", olcum.heartbeatAralik, "3000 ms, < 4 s");
    Yazdir("roAck of a roStorySend (waits for the main thread)", olcum.roAck, "the hold and no more");
    return 0;
}
