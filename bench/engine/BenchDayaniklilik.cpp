// The engine under hostile input: the picture while a large script loads and while a pathological one is refused
// (in this process, offscreen, from the paint record), and the memory of the real engine program while peers hold
// unfinished lines or never read their frames (from its /proc status).
#include "BenchOrtam.h"

#include <engine/command/EngineKomut.h>
#include <engine/command/KomutSunucu.h>
#include <platform/ndi/NdiKutuphaneDl.h>
#include <shared/settings/Ayar.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Bench;

namespace {

constexpr int kHiz = 4;

// A peer of the form's own server on a thread of its own, so the main thread does nothing but the engine's work.
class TPeer {
public:
    explicit TPeer(quint16 port) : FFd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(FFd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    }
    ~TPeer()
    {
        if (FIplik.joinable())
            FIplik.join();
        ::close(FFd);
    }
    void Yaz(const QByteArray& veri) { ::send(FFd, veri.constData(), size_t(veri.size()), MSG_NOSIGNAL); }
    // Sends on the thread and reads until the frame with that param has come; Bitti() then holds.
    void Gonder(QByteArray veri, QByteArray param)
    {
        if (FIplik.joinable())
            FIplik.join();
        FBitti = false;
        FIplik = std::thread([this, veri = std::move(veri), param = std::move(param)] {
            qsizetype gonderilen = 0;
            while (gonderilen < veri.size()) {
                const ssize_t n =
                    ::send(FFd, veri.constData() + gonderilen, size_t(veri.size() - gonderilen), MSG_NOSIGNAL);
                if (n <= 0)
                    return;
                gonderilen += n;
            }
            QByteArray alinan;
            const QByteArray aranan = "param=\"" + param + "\"";
            std::vector<char> tampon(1 << 16);
            for (;;) {
                const ssize_t n = ::recv(FFd, tampon.data(), tampon.size(), 0);
                if (n <= 0)
                    return;
                alinan.append(tampon.data(), n);
                const qsizetype i = alinan.indexOf(aranan);
                if (i >= 0 && alinan.indexOf("</lumascrip>\r\n", i) >= 0)
                    break;
                if (alinan.size() > (1 << 20))
                    alinan = alinan.right(1 << 16);
            }
            FZaman = TSaat::now();
            FBitti = true;
        });
    }
    bool Bekle(int ms)
    {
        return Bench::Bekle([this] { return FBitti.load(); }, ms);
    }
    TSaat::time_point Zaman() const { return FZaman; }

private:
    int FFd;
    std::thread FIplik;
    std::atomic<bool> FBitti{false};
    TSaat::time_point FZaman;
};

// The largest interval between two painted frames whose paint started between bas and son.
double EnBuyukAralikMs(const std::vector<TLMEngine::TBoyama>& boyamalar, TSaat::time_point bas, TSaat::time_point son)
{
    const qint64 b = std::chrono::duration_cast<std::chrono::nanoseconds>(bas.time_since_epoch()).count();
    const qint64 s = std::chrono::duration_cast<std::chrono::nanoseconds>(son.time_since_epoch()).count();
    double enBuyuk = 0;
    qint64 onceki = b;
    for (const TLMEngine::TBoyama& k : boyamalar) {
        if (k.Ns < b)
            continue;
        if (k.Ns > s)
            break;
        enBuyuk = std::max(enBuyuk, double(k.Ns - onceki) / 1e6);
        onceki = k.Ns;
    }
    return std::max(enBuyuk, double(s - onceki) / 1e6);
}

// A script of stories at least bayt long in UTF-8.
QString BoyutluBetik(qsizetype bayt)
{
    int paragraf = 2000;
    for (;;) {
        const QString html = SenaryoUret(paragraf);
        if (html.toUtf8().size() >= bayt)
            return html;
        paragraf += paragraf / 5;
    }
}

QString MegabaytBetik()
{
    return BoyutluBetik(1024 * 1024);
}

QString OznitelikBetik()
{
    QString p = QStringLiteral("<p");
    for (int i = 0; i < 50000; ++i)
        p += QStringLiteral(" a%1=\"degerdeger%1\"").arg(i);
    return p + QStringLiteral(">x</p>");
}

void ResimOlcumu()
{
    TForm form(false);
    form.SenaryoYukle(SenaryoUret(600));
    if (!form->Komut() || !form->Komut()->Baslat(0)) {
        Yaz(QStringLiteral("the form's command server could not listen"));
        return;
    }
    TPeer peer(form->Komut()->Sunucu().Port());
    const QByteArray buyuk = IcerikSatir(QStringLiteral("YAZI"), MegabaytBetik()).toUtf8();
    const QByteArray kotu = IcerikSatir(QStringLiteral("YAZI"), OznitelikBetik()).toUtf8();
    Yaz(QStringLiteral("scripts: %1 bytes of prose; one line of %2 bytes with 50 000 attributes on one element")
            .arg(QByteArray::fromBase64(buyuk.mid(12)).size())
            .arg(QByteArray::fromBase64(kotu.mid(12)).size()));

    for (int tur = 0; tur < 3; ++tur) {
        form.SenaryoYukle(SenaryoUret(600));
        peer.Yaz("PROMPTER HIZ " + QByteArray::number(kHiz) + "\r\n");
        Dongu(1000);
        form->BoyamalariAl();

        const auto bas = TSaat::now();
        peer.Gonder(buyuk + "\r\nICERIK UYGULA\r\nDURUM\r\n", "BILGI");
        const bool geldi = peer.Bekle(60000);
        const auto yanit = peer.Zaman();
        Dongu(500);
        const auto son = TSaat::now();
        const double aralik = EnBuyukAralikMs(form->BoyamalariAl(), bas, son);
        Yaz(QStringLiteral("ICERIK UYGULA of 1 MB at speed %1: largest gap between painted frames %2 ms (goal <= 50), "
                           "status reply after it %3 ms%4")
                .arg(kHiz)
                .arg(Sayi(aralik, 1), Sayi(Ms(yanit - bas), 0), geldi ? QString() : QStringLiteral(" (no reply)")));

        const auto bas2 = TSaat::now();
        peer.Gonder(kotu + "\r\nICERIK UYGULA\r\nDURUM\r\n", "BILGI");
        const bool geldi2 = peer.Bekle(60000);
        const auto yanit2 = peer.Zaman();
        Dongu(500);
        const double aralik2 = EnBuyukAralikMs(form->BoyamalariAl(), bas2, TSaat::now());
        Yaz(QStringLiteral("1.3 MB line with 50 000 attributes: refused and answered in %1 ms (goal <= 100), largest "
                           "gap between painted frames %2 ms%3")
                .arg(Sayi(Ms(yanit2 - bas2), 0), Sayi(aralik2, 1), geldi2 ? QString() : QStringLiteral(" (no reply)")));
        peer.Yaz("PROMPTER DURDUR\r\n");
        Dongu(300);
    }
    form.Kapat();
}

// What an import of a long text file may send: one paragraph with a line break for every line, or a paragraph for
// every line.
QString SatirliBetik(int satir, bool tekParagraf)
{
    QString html = QStringLiteral("<h1 id=\"STORY0001\">Text</h1>");
    html.reserve(satir * 60);
    if (tekParagraf)
        html += QStringLiteral("<p>");
    for (int i = 0; i < satir; ++i) {
        const QString metin = QStringLiteral("Line %1 of the text file, as the import made it.").arg(i);
        if (tekParagraf)
            html += (i ? QStringLiteral("<br>") : QString()) + metin;
        else
            html += QStringLiteral("<p>") + metin + QStringLiteral("</p>");
    }
    if (tekParagraf)
        html += QStringLiteral("</p>");
    return html;
}

// Scripts of tens of thousands of lines, on air: the time until the engine answers behind ICERIK UYGULA, and the
// largest gaps between painted frames while it loads, while it scrolls and after a jump to its end.
void SatirliBetikler()
{
    struct TBetik {
        const char* ad;
        int satir;
        bool tekParagraf;
    };
    const TBetik betikler[] = {{"one paragraph of 30 000 lines (a <br> each)", 30000, true},
                               {"22 000 paragraphs", 22000, false}};
    for (const TBetik& b : betikler) {
        TForm form(false);
        form.SenaryoYukle(SenaryoUret(600));
        if (!form->Komut() || !form->Komut()->Baslat(0)) {
            Yaz(QStringLiteral("the form's command server could not listen"));
            return;
        }
        TPeer peer(form->Komut()->Sunucu().Port());
        const QByteArray satir = IcerikSatir(QStringLiteral("YAZI"), SatirliBetik(b.satir, b.tekParagraf)).toUtf8();
        peer.Yaz("PROMPTER HIZ " + QByteArray::number(kHiz) + "\r\n");
        Dongu(1000);
        form->BoyamalariAl();
        const auto bas = TSaat::now();
        peer.Gonder(satir + "\r\nICERIK UYGULA\r\nDURUM\r\n", "BILGI");
        const bool geldi = peer.Bekle(120000);
        const auto yanit = peer.Zaman();
        Dongu(500);
        const double yukleme = EnBuyukAralikMs(form->BoyamalariAl(), bas, TSaat::now());
        const auto kayma = TSaat::now();
        Dongu(3000);
        const double kayarken = EnBuyukAralikMs(form->BoyamalariAl(), kayma, TSaat::now());
        peer.Yaz("GIT SON\r\nPROMPTER HIZ -" + QByteArray::number(kHiz) + "\r\n");
        const auto son = TSaat::now();
        Dongu(3000);
        const double sonda = EnBuyukAralikMs(form->BoyamalariAl(), son, TSaat::now());
        Yaz(QStringLiteral("ICERIK UYGULA of %1 (%2 KB) at speed %3: answered behind it after %4 ms%5; largest gap "
                           "between painted frames %6 ms while it loads, %7 ms while it scrolls, %8 ms after a jump "
                           "to its end (goal <= 50); %9 px tall")
                .arg(QString::fromLatin1(b.ad))
                .arg(QByteArray::fromBase64(satir.mid(12)).size() / 1024)
                .arg(kHiz)
                .arg(Sayi(Ms(yanit - bas), 0), geldi ? QString() : QStringLiteral(" (no reply)"), Sayi(yukleme, 1),
                     Sayi(kayarken, 1), Sayi(sonda, 1))
                .arg(form->KayanBlok().Yukseklik(), 0, 'f', 0));
        form.Kapat();
    }
}

// ---- the real program ----

double ProsesBellekMb(qint64 pid, const char* ad)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray onek = QByteArray(ad) + ':';
    for (const QByteArray& satir : f.readAll().split('\n'))
        if (satir.startsWith(onek))
            return satir.mid(onek.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

int BaglanHam(quint16 port, int alimTampon = 0)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (alimTampon > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &alimTampon, sizeof(alimTampon));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

// The engine program measured: the one built beside this benchmark, or the one LUMASCRIP_BENCH_ENGINE names (a
// sanitizer build, say).
QString EngineProgrami()
{
    const QString secilen = qEnvironmentVariable("LUMASCRIP_BENCH_ENGINE");
    return secilen.isEmpty() ? QString::fromLocal8Bit(ENGINE_YOL) : secilen;
}

class TMotorProgram {
public:
    explicit TMotorProgram(const char* ad, const QByteArray& ekAyar = {}, const QByteArray& ndiKutuphane = {}) : FAd(ad)
    {
        QTcpServer bos;
        bos.listen(QHostAddress::LocalHost, 0);
        Port = bos.serverPort();
        bos.close();
        const QString dizin = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Lumascrip Studio");
        QDir().mkpath(dizin);
        QFile f(dizin + QStringLiteral("/LM Engine Settings.ini"));
        if (f.open(QIODevice::WriteOnly))
            f.write("[Network]\r\nNetPort=" + QByteArray::number(Port) + "\r\n" + ekAyar);
        f.close();
        QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
        ortam.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!ndiKutuphane.isEmpty())
            ortam.insert(QStringLiteral("LUMASCRIP_NDI_LIBRARY"), QString::fromLocal8Bit(ndiKutuphane));
        FProses.setProcessEnvironment(ortam);
        FProses.setProcessChannelMode(QProcess::ForwardedChannels);
        FProses.start(EngineProgrami(), {});
        FProses.waitForStarted(10000);
        Bekle(
            [&] {
                const int fd = BaglanHam(Port);
                if (fd >= 0)
                    ::close(fd);
                return fd >= 0;
            },
            30000);
        Dongu(1000); // settled: the first picture made
        Taban = Bellek("VmRSS");
    }
    ~TMotorProgram()
    {
        FProses.terminate();
        if (!FProses.waitForFinished(30000))
            FProses.kill();
        FProses.waitForFinished(10000);
    }
    double Bellek(const char* ad) const { return ProsesBellekMb(FProses.processId(), ad); }
    // SIGTERM, then the seconds until the program has ended (-1: not within ms, then it is killed); kod is its exit
    // code, -1 when it did not exit normally.
    double Sonlandir(int ms, int& kod)
    {
        const auto bas = TSaat::now();
        FProses.terminate();
        const bool bitti = Bekle([&] { return FProses.state() == QProcess::NotRunning; }, ms);
        const double sure = Ms(TSaat::now() - bas) / 1000.0;
        if (!bitti) {
            FProses.kill();
            FProses.waitForFinished(10000);
        }
        kod = FProses.exitStatus() == QProcess::NormalExit ? FProses.exitCode() : -1;
        return bitti ? sure : -1;
    }
    void Rapor(double tepe, const QString& ne) const
    {
        const double butce = double(TKomutSunucu::kToplamButceBayt) / (1024 * 1024);
        Yaz(QStringLiteral("%1: %2; engine resident memory %3 MB at rest, peak %4 MB (+%5 MB; the connections' budget "
                           "is %6 MiB, the kernel's socket buffers come on top)")
                .arg(FAd, ne, Sayi(Taban, 0), Sayi(tepe, 0), Sayi(tepe - Taban, 0), Sayi(butce, 0)));
    }

    quint16 Port = 0;
    double Taban = 0;

private:
    QString FAd;
    QProcess FProses;
};

void UzunSatirlar()
{
    TMotorProgram motor("20 peers each sending an unfinished 60 MiB script line");
    constexpr qint64 kHedef = qint64(60) * 1024 * 1024;
    std::vector<int> fd;
    std::vector<qint64> giden;
    for (int i = 0; i < 20; ++i) {
        fd.push_back(BaglanHam(motor.Port));
        giden.push_back(0);
    }
    const QByteArray parca(1024 * 1024, 'A');
    for (int f : fd)
        if (f >= 0)
            ::send(f, "ICERIK YAZI ", 12, MSG_NOSIGNAL);
    double tepe = motor.Bellek("VmRSS");
    const auto bas = TSaat::now();
    int kapanan = 0;
    for (bool surer = true; surer && TSaat::now() - bas < std::chrono::seconds(60);) {
        surer = false;
        for (size_t i = 0; i < fd.size(); ++i) {
            if (fd[i] < 0 || giden[i] >= kHedef)
                continue;
            const ssize_t n = ::send(fd[i], parca.constData(),
                                     size_t(std::min<qint64>(parca.size(), kHedef - giden[i])), MSG_NOSIGNAL);
            if (n > 0) {
                giden[i] += n;
            } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                ::close(fd[i]);
                fd[i] = -1;
                ++kapanan;
                continue;
            }
            surer = true;
        }
        tepe = std::max(tepe, motor.Bellek("VmRSS"));
        ::usleep(1000);
    }
    Dongu(1000);
    tepe = std::max({tepe, motor.Bellek("VmRSS"), motor.Bellek("VmHWM")});
    // A closed peer may only see it at its next send.
    for (size_t i = 0; i < fd.size(); ++i) {
        if (fd[i] < 0)
            continue;
        if (::send(fd[i], "A", 1, MSG_NOSIGNAL) < 0 && errno != EAGAIN) {
            ++kapanan;
        } else {
            char c;
            if (::recv(fd[i], &c, 1, 0) == 0)
                ++kapanan;
        }
        ::close(fd[i]);
    }
    motor.Rapor(tepe, QStringLiteral("%1 of 20 closed").arg(kapanan));
}

void OkumayanAkranlar()
{
    TMotorProgram motor("8 peers that never read while another floods DURUM");
    std::vector<int> okumayan;
    for (int i = 0; i < 8; ++i)
        okumayan.push_back(BaglanHam(motor.Port, 4096));
    const int selli = BaglanHam(motor.Port);
    QByteArray istek;
    for (int i = 0; i < 200; ++i)
        istek += "DURUM\r\n";
    double tepe = motor.Bellek("VmRSS");
    qint64 gonderilen = 0;
    qint64 alinan = 0;
    std::vector<char> tampon(1 << 20);
    const auto bas = TSaat::now();
    int tur = 0;
    while (TSaat::now() - bas < std::chrono::seconds(30)) {
        if (::send(selli, istek.constData(), size_t(istek.size()), MSG_NOSIGNAL) > 0)
            gonderilen += 200;
        for (;;) {
            const ssize_t n = ::recv(selli, tampon.data(), tampon.size(), 0);
            if (n <= 0)
                break;
            alinan += n;
        }
        if (++tur % 50 == 0) {
            tepe = std::max(tepe, motor.Bellek("VmRSS"));
        }
        ::usleep(200);
    }
    tepe = std::max({tepe, motor.Bellek("VmRSS"), motor.Bellek("VmHWM")});
    // Drain each non-reader to see whether the engine closed it: its data ends instead of running on.
    int kapanan = 0;
    for (int f : okumayan) {
        ::fcntl(f, F_SETFL, ::fcntl(f, F_GETFL) & ~O_NONBLOCK);
        timeval sure{2, 0};
        ::setsockopt(f, SOL_SOCKET, SO_RCVTIMEO, &sure, sizeof(sure));
        for (;;) {
            const ssize_t n = ::recv(f, tampon.data(), tampon.size(), 0);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                ++kapanan;
                break;
            }
            if (n < 0)
                break; // still open, nothing more for 2 s
        }
        ::close(f);
    }
    ::close(selli);
    motor.Rapor(tepe, QStringLiteral("%1 status requests sent in 30 s, %2 MB of frames read by the flooding peer, "
                                     "%3 of 8 non-readers closed")
                          .arg(gonderilen)
                          .arg(Sayi(double(alinan) / 1e6, 0))
                          .arg(kapanan));
}

// Sends as much of veri from gonderilen on as the socket takes now.
void Pompala(int fd, const QByteArray& veri, qsizetype& gonderilen)
{
    while (fd >= 0 && gonderilen < veri.size()) {
        const ssize_t n =
            ::send(fd, veri.constData() + gonderilen, size_t(veri.size() - gonderilen), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n <= 0)
            return;
        gonderilen += n;
    }
}

// The status report that names the network stream's address; empty when none came within ms.
QByteArray YayinAdresi(quint16 port, int ms)
{
    static const QRegularExpression adresOge(QStringLiteral("YayinAdres=\"(127\\.0\\.0\\.1:\\d+)\""));
    const int fd = BaglanHam(port);
    QByteArray alinan;
    QString adres;
    std::vector<char> tampon(1 << 16);
    Bekle(
        [&] {
            alinan.clear();
            ::send(fd, "DURUM\r\n", 7, MSG_NOSIGNAL);
            Bekle(
                [&] {
                    const ssize_t n = ::recv(fd, tampon.data(), tampon.size(), 0);
                    if (n > 0)
                        alinan.append(tampon.data(), n);
                    return alinan.contains("</lumascrip>\r\n");
                },
                2000);
            adres = adresOge.match(QString::fromUtf8(alinan)).captured(1);
            return !adres.isEmpty();
        },
        ms);
    ::close(fd);
    return adres.toUtf8();
}

// SIGTERM to the real program while eight peers flood DURUM without reading, a script of nearly 8 Mi characters
// loads, four lines of pathological markup come and a receiver takes the network stream: how long the close
// takes, with the signal at a different moment in each round (LUMASCRIP_BENCH_ROUNDS rounds, 8 unless set, spread
// over the first LUMASCRIP_BENCH_WINDOW_MS of the load, 2000 unless set).
void YukAltindaKapanis()
{
    const int turlar = std::max(1, qEnvironmentVariableIntValue("LUMASCRIP_BENCH_ROUNDS") > 0
                                       ? qEnvironmentVariableIntValue("LUMASCRIP_BENCH_ROUNDS")
                                       : 8);
    const int pencereMs = qEnvironmentVariableIntValue("LUMASCRIP_BENCH_WINDOW_MS") > 0
                              ? qEnvironmentVariableIntValue("LUMASCRIP_BENCH_WINDOW_MS")
                              : 2000;
    TNdiKutuphaneDl ndi(QStringLiteral(NDI_LOOPBACK_YOL));
    if (!ndi.Yukle()) {
        Yaz(QStringLiteral("SIGTERM under load: the loopback stream runtime cannot be loaded: ") + ndi.Hata());
        return;
    }
    QByteArray buyuk;
    for (int i = 0; buyuk.size() < 7 * 1024 * 1024; ++i)
        buyuk += "<p>Paragraph " + QByteArray::number(i) + " of a long script the studio sends before the show.</p>";
    const QByteArray yukleme = "ICERIK YAZI " + buyuk.toBase64() + "\r\nICERIK UYGULA\r\n";
    const QByteArray kotu = IcerikSatir(QStringLiteral("YAZI"), OznitelikBetik()).toUtf8() + "\r\nICERIK UYGULA\r\n";
    const QByteArray durum = QByteArray("DURUM\r\n").repeated(150000);

    std::vector<double> sureler;
    int duzgun = 0, kareliTur = 0;
    QStringList gecikmeler;
    for (int tur = 0; tur < turlar; ++tur) {
        TMotorProgram motor("SIGTERM under load", "[Prompt]\r\nLogging=1\r\n", NDI_LOOPBACK_YOL);
        const QByteArray adres = YayinAdresi(motor.Port, 30000);
        std::unique_ptr<TAlici> alici;
        if (!adres.isEmpty())
            alici = std::make_unique<TAlici>(ndi, adres);
        const int surucu = BaglanHam(motor.Port);
        const QByteArray hiz = "PROMPTER HIZ 10\r\n";
        ::send(surucu, hiz.constData(), size_t(hiz.size()), MSG_NOSIGNAL);
        if (alici)
            Bekle([&] { return alici->Kareler() >= 10; }, 30000);

        std::vector<int> akin;
        std::vector<qsizetype> akinGiden;
        for (int i = 0; i < 8; ++i) {
            akin.push_back(BaglanHam(motor.Port, 4096));
            akinGiden.push_back(0);
        }
        const int saldiran = BaglanHam(motor.Port);
        qsizetype yuklemeGiden = 0, kotuGiden = 0;
        QByteArray kotular = kotu.repeated(4);
        // The signal comes 0 to pencereMs after the load has started, a different moment each round.
        const int gecikmeMs = turlar == 1 ? pencereMs / 4 : tur * pencereMs / (turlar - 1);
        const auto bas = TSaat::now();
        while (Ms(TSaat::now() - bas) < gecikmeMs || yuklemeGiden == 0) {
            for (size_t i = 0; i < akin.size(); ++i)
                Pompala(akin[i], durum, akinGiden[i]);
            Pompala(surucu, yukleme, yuklemeGiden);
            Pompala(saldiran, kotular, kotuGiden);
            ::usleep(1000);
        }
        int kod = -1;
        const double sure = motor.Sonlandir(60000, kod);
        if (alici && alici->Kareler() >= 10)
            ++kareliTur;
        alici.reset();
        for (int f : akin)
            ::close(f);
        ::close(saldiran);
        ::close(surucu);
        if (sure >= 0)
            sureler.push_back(sure);
        if (sure >= 0 && kod == 0)
            ++duzgun;
        gecikmeler << QStringLiteral("%1 ms: %2")
                          .arg(gecikmeMs)
                          .arg(sure >= 0 ? Sayi(sure, 2) + " s" : QStringLiteral("not ended in 60 s"));
    }
    const TOzet o = Ozetle(sureler);
    Yaz(QStringLiteral("SIGTERM under load, %1 rounds (receiver fed in %2): ended in median %3 s, max %4 s (goal: a "
                       "few seconds); %5 of %1 ended within 60 s with exit code 0 (%6)")
            .arg(turlar)
            .arg(kareliTur)
            .arg(Sayi(o.Medyan, 2), Sayi(o.Maks, 2))
            .arg(duzgun)
            .arg(EngineProgrami()));
    Yaz(QStringLiteral("  signal after the load started: ") + gecikmeler.join(QStringLiteral(", ")));
}

// What a connected studio does while a script is on air: the script, its sheet and the start at the top once, then
// the status poll every 500 ms and the script again every second (live update while the operator types).
class TStudyoAkran {
public:
    TStudyoAkran(quint16 port, const QByteArray& betik) : FFd(BaglanHam(port)), FBetik(betik)
    {
        FGiden = "ICERIK YAZI " + FBetik + "\r\nICERIK STIL " + VarsayilanStil().toUtf8().toBase64() +
                 "\r\nICERIK UYGULA\r\nGIT BAS\r\nPROMPTER HIZ 10\r\n";
    }
    ~TStudyoAkran()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    bool Bagli() const { return FFd >= 0; }
    // One turn of a few milliseconds: writes what is due, reads what came.
    void Tur()
    {
        const auto simdi = TSaat::now();
        if (Ms(simdi - FDurum) >= 500) {
            FGiden += "DURUM BILGI\r\n";
            FDurum = simdi;
        }
        if (Ms(simdi - FGuncelle) >= 1000 && FGonderilen >= FGiden.size()) {
            FGiden += "ICERIK YAZI " + FBetik + "\r\nICERIK UYGULA\r\n";
            FGuncelle = simdi;
        }
        Pompala(FFd, FGiden, FGonderilen);
        if (FGonderilen >= FGiden.size()) {
            FGiden.clear();
            FGonderilen = 0;
        }
        char tampon[65536];
        while (FFd >= 0 && ::recv(FFd, tampon, sizeof(tampon), MSG_DONTWAIT) > 0) {
        }
    }

private:
    int FFd;
    QByteArray FBetik; // Base64
    QByteArray FGiden;
    qsizetype FGonderilen = 0;
    TSaat::time_point FDurum = TSaat::now();
    TSaat::time_point FGuncelle = TSaat::now();
};

// SIGTERM to the real program with a script on air and a studio connected (LUMASCRIP_BENCH_ROUNDS rounds, 20
// unless set; a script of LUMASCRIP_BENCH_SCRIPT_KB KiB, 3072 unless set): the time from the signal to the end of
// the process, with the signal at a different moment of the studio's traffic in each round.
void YayindaKapanis()
{
    const int turlar = qEnvironmentVariableIntValue("LUMASCRIP_BENCH_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("LUMASCRIP_BENCH_ROUNDS")
                           : 20;
    const int kb = qEnvironmentVariableIntValue("LUMASCRIP_BENCH_SCRIPT_KB") > 0
                       ? qEnvironmentVariableIntValue("LUMASCRIP_BENCH_SCRIPT_KB")
                       : 3072;
    const QByteArray betik = BoyutluBetik(qsizetype(kb) * 1024).toUtf8().toBase64();
    constexpr double kHedefSn = 0.5;
    std::vector<double> sureler;
    QStringList turSureleri;
    int siraIcinde = 0, enUzunSira = 0, duzgun = 0;
    for (int tur = 0; tur < turlar; ++tur) {
        TMotorProgram motor("SIGTERM on air", "[Prompt]\r\nLogging=1\r\n");
        TStudyoAkran studyo(motor.Port, betik);
        if (!studyo.Bagli()) {
            Yaz(QStringLiteral("SIGTERM on air: the studio could not connect to the engine"));
            return;
        }
        // 1.5 to 4 s after the script was first sent: during an import, a layout or the pages of the scroll.
        const int gecikmeMs = 1500 + (turlar == 1 ? 0 : tur * 2500 / (turlar - 1));
        const auto bas = TSaat::now();
        while (Ms(TSaat::now() - bas) < gecikmeMs) {
            studyo.Tur();
            ::usleep(2000);
        }
        int kod = -1;
        const double sure = motor.Sonlandir(60000, kod);
        if (sure >= 0)
            sureler.push_back(sure);
        duzgun += sure >= 0 && kod == 0;
        siraIcinde = sure >= 0 && sure < kHedefSn ? siraIcinde + 1 : 0;
        enUzunSira = std::max(enUzunSira, siraIcinde);
        turSureleri << (sure >= 0 ? Sayi(sure, 3) : QStringLiteral("-"));
    }
    const TOzet o = Ozetle(sureler);
    Yaz(QStringLiteral("SIGTERM on air with a studio connected (a %1 KiB script sent again every second, the status "
                       "polled every 500 ms), %2 rounds: ended in median %3 s, max %4 s; %5 in a row within %6 s "
                       "(goal: all %2); %7 of %2 with exit code 0 (%8)")
            .arg(kb)
            .arg(turlar)
            .arg(Sayi(o.Medyan, 3), Sayi(o.Maks, 3))
            .arg(enUzunSira)
            .arg(Sayi(kHedefSn, 1))
            .arg(duzgun)
            .arg(EngineProgrami()));
    Yaz(QStringLiteral("  each round, s: ") + turSureleri.join(QStringLiteral(" ")));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("LUMASCRIP_PAINT_RECORD", "1");
    // "close": only the close under load (for a sanitizer build of the engine, say); "sigterm": only the close on
    // air with a studio connected; "lines": only the scripts of tens of thousands of lines.
    const bool yalnizKapanis = argc > 1 && QByteArray(argv[1]) == "close";
    const bool yalnizYayinda = argc > 1 && QByteArray(argv[1]) == "sigterm";
    const bool yalnizSatirlar = argc > 1 && QByteArray(argv[1]) == "lines";
    TOrtam ortam(argc, argv);
    Ayar.PromptHizMakArtir = false;
    Ayar.PromptDongu = false;
    if (yalnizKapanis) {
        YukAltindaKapanis();
        return 0;
    }
    if (yalnizYayinda) {
        YayindaKapanis();
        return 0;
    }
    if (yalnizSatirlar) {
        SatirliBetikler();
        return 0;
    }
    ResimOlcumu();
    SatirliBetikler();
    UzunSatirlar();
    OkumayanAkranlar();
    YukAltindaKapanis();
    YayindaKapanis();
    return 0;
}
