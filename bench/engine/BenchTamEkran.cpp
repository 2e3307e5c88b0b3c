// Full screen, the on-air case: a real X11 window of 1920 x 1080 under a private Xvfb, frame 1920 x 1080, arrow
// pointer, spot on, a 40-page script. For each run it measures the frames actually painted (the position each one
// drew against the ideal line at its paint time, and the interval between them), the status-reply latency of a
// client asking DURUM BILGI 20 times a second, the engine's CPU and, with outputs, the network-stream receiver's
// rate. Then it runs itself offscreen at 960 x 540 and prints both columns beside the goals. Every CPU figure is
// also given as a ratio to the reference scroller of the same run: a share of a core holds only on the machine
// that measured it, the ratio carries.
// LUMASCRIP_BENCH_SECONDS shortens each run (30 s by default), LUMASCRIP_BENCH_OFFSCREEN=0 leaves the offscreen
// column out. Every figure is printed; nothing ends the run early.
#include "BenchOrtam.h"
#include "BenchReferans.h"

#include <engine/command/EngineKomut.h>
#include <engine/decklink/DecklinkGonder.h>
#include <engine/decklink/DecklinkManager.h>
#include <engine/picture/SpotKatman.h>
#include <platform/decklink/DecklinkSim.h>
#include <platform/ndi/INdiKutuphane.h>
#include <shared/ndi/NdiSunucu.h>
#include <shared/settings/Ayar.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTcpServer>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

using namespace Bench;

namespace {

// Pixels per second per unit of speed. A run scrolls at Hiz * this * Carpan, e.g. speed 15 at
// factor 2 gives 900 px/s.
constexpr double kPikselSaniye = 30.0; // speed 1 at factor 1
// ScriptLoad grows the script until it has at least this many pages.
constexpr int kSayfa = 40;
constexpr int kDurumAralikMs = 50; // 20 requests a second
// The DeckLink simulator's configuration. Its device name and 1080p60 mode are what DecklinkAc
// asks for.
const char kSimYapilandirma[] = "api = 12.4.1\n[device]\nname = Sim Card 1\nmodel = Sim Card\nid = 4660\n"
                                "mode = 1080p50\nmode = 1080p59.94\nmode = 1080p60\n";

// Set by --offscreen. In that mode figures go out as FIGURE lines for the parent to collect, and
// notes are suppressed.
bool EkranDisi = false;
// Seconds of each measured run. LUMASCRIP_BENCH_SECONDS overrides it when positive.
int SureSn = 30;

// One figure with its goal, printed at once and kept for the table at the end.
struct TRakam {
    // It identifies the figure in both columns, so the parent can match an offscreen value to its
    // full-screen row.
    QString Anahtar; // also the line the offscreen child prints
    QString Ad;
    double Deger = 0;
    QString Birim;
    QString Hedef;             // empty: no goal
    // false shows MISSED and counts toward the missed goals in the summary.
    std::optional<bool> Tuttu; // none: no goal, or one that holds only at a low load
    // Derived by Rakam from the unit text.
    bool Islemci = false;      // a share of a core, also given as a ratio to the reference
};
// Every figure in the order it was recorded. The summary table walks them in this order.
std::vector<TRakam> Rakamlar;
// It stays -1 if the reference gave no figures, and then no ratio is printed.
double ReferansCpu = -1; // % of a core; -1 until the reference has run
// The key of the reference's own CPU figure. It keeps that line from getting a ratio to itself.
const QString kReferansAnahtar = QStringLiteral("ref.cpu");

// The share as a ratio to the reference's; empty while there is none.
QString ReferansOran(double pay, double referans)
{
    // E.g. 60 % against a reference of 40 % gives "1.5 x".
    return referans > 0 ? Sayi(pay / referans) + QStringLiteral(" x") : QString();
}

// Records a figure and prints it. The offscreen child prints a machine-readable line with three
// decimals instead of prose.
void Rakam(const QString& anahtar, const QString& ad, double deger, const QString& birim, const QString& hedef = {},
           std::optional<bool> tuttu = std::nullopt)
{
    // A figure counts as CPU only if its unit text starts with this phrase.
    const bool islemci = birim.startsWith(QLatin1String("% of a core"));
    Rakamlar.push_back({anahtar, ad, deger, birim, hedef, tuttu, islemci});
    if (EkranDisi) {
        Yaz(QStringLiteral("FIGURE\t%1\t%2").arg(anahtar, Sayi(deger, 3)));
        return;
    }
    QString satir = QStringLiteral("  %1: %2 %3").arg(ad, Sayi(deger), birim);
    // The ratio is added only once the reference has run, and never to the reference's own line.
    if (islemci && anahtar != kReferansAnahtar && ReferansCpu > 0)
        satir += QStringLiteral(" = %1 the reference").arg(ReferansOran(deger, ReferansCpu));
    if (!hedef.isEmpty())
        satir += QStringLiteral("  [goal: %1]%2")
                     .arg(hedef, tuttu.has_value() && !*tuttu ? QStringLiteral("  MISSED") : QString());
    Yaz(satir);
}

// Keeps prose notes out of the offscreen child's output, which the parent parses.
void Not(const QString& satir)
{
    if (!EkranDisi)
        Yaz(satir);
}

// The one-minute load average, or -1 when it cannot be read.
double Yuk()
{
    double y[3] = {};
    return getloadavg(y, 3) > 0 ? y[0] : -1;
}

// ---- CPU of the engine's own threads ----

// Threads that stand for peers of the engine: the benchmark's client and receiver, the receiving end of the
// network-stream runtime.
bool DisIplik(const QByteArray& ad)
{
    // Threads named like this are left out of the engine's CPU. The status client names its thread
    // "bench-durum".
    return ad.startsWith("bench-") || ad.startsWith("ndi-lb-alici");
}

// Clock ticks of every engine thread alive now; a thread that ended loses its share, so runs are measured while
// their threads live.
double MotorIslemciSn(std::map<QByteArray, double>* iplikler = nullptr)
{
    // Clock ticks per second, used to turn utime and stime into seconds.
    const long hz = sysconf(_SC_CLK_TCK);
    double toplam = 0;
    // One directory per live thread. Threads that already ended are not counted.
    for (const QString& tid : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray s = f.readAll();
        // A thread name may hold spaces or parentheses, so the first '(' and the last ')' delimit
        // it.
        const qsizetype ac = s.indexOf('('), kapa = s.lastIndexOf(')');
        if (ac < 0 || kapa < 0)
            continue;
        const QByteArray ad = s.mid(ac + 1, kapa - ac - 1);
        // The fields after ") " start at the state field, so indexes 11 and 12 are utime and
        // stime.
        const QList<QByteArray> alan = s.mid(kapa + 2).split(' ');
        if (alan.size() < 13 || DisIplik(ad))
            continue;
        // E.g. 250 + 50 ticks at 100 Hz give 3 s.
        const double sn = (alan[11].toDouble() + alan[12].toDouble()) / double(hz); // utime, stime
        toplam += sn;
        if (iplikler)
            (*iplikler)[ad] += sn;
    }
    return toplam;
}

// Per-name CPU between two snapshots, as % of the wall seconds, for the six busiest names. A name
// missing from the start snapshot counts from zero.
void IplikOzetYaz(const std::map<QByteArray, double>& bas, const std::map<QByteArray, double>& son, double duvar)
{
    if (EkranDisi)
        return;
    QStringList enCok;
    std::vector<std::pair<double, QByteArray>> sirali;
    for (const auto& [ad, sn] : son) {
        const auto b = bas.find(ad);
        sirali.push_back({sn - (b == bas.end() ? 0.0 : b->second), ad});
    }
    // Sorting through reverse iterators puts the largest share first.
    std::sort(sirali.rbegin(), sirali.rend());
    for (size_t i = 0; i < std::min<size_t>(6, sirali.size()); ++i)
        enCok << QStringLiteral("%1 %2 %").arg(QString::fromLatin1(sirali[i].second),
                                               Sayi(100.0 * sirali[i].first / duvar, 1));
    Yaz(QStringLiteral("  (engine threads with the most CPU in this run, % of a core: %1)").arg(enCok.join(", ")));
}

// Another process's utime plus stime in seconds. It is 0 when the pid is not positive or its stat
// file cannot be read.
double SurecIslemciSn(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray s = f.readAll();
    const QList<QByteArray> alan = s.mid(s.lastIndexOf(')') + 2).split(' ');
    return alan.size() < 13 ? 0 : (alan[11].toDouble() + alan[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// The CPU time of the thread whose clock is given, in ms.
double IplikIslemciMs(clockid_t saat)
{
    timespec t{};
    clock_gettime(saat, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Every thread at the ordinary priority: no raised class flatters the figures, whoever runs the benchmark.
void SiradanOncelik()
{
    // On Linux a thread id given under PRIO_PROCESS sets that single thread's nice value. Only
    // threads alive at the call are reset.
    for (const QString& tid : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        setpriority(PRIO_PROCESS, id_t(tid.toInt()), 0);
}

// ---- The private X server ----

pid_t XvfbPid = 0;

// Xvfb gets -displayfd and writes its display number to the pipe. The child sends its own output
// to /dev/null and exits with 127 if exec fails. The number read back becomes DISPLAY, e.g. "99"
// gives ":99".
bool XvfbBaslat()
{
    int boru[2];
    if (pipe(boru) != 0)
        return false;
    XvfbPid = fork();
    if (XvfbPid == 0) {
        close(boru[0]);
        const QByteArray fd = QByteArray::number(boru[1]);
        const int bos = ::open("/dev/null", O_WRONLY);
        dup2(bos, 1);
        dup2(bos, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's write end closed, read returns 0 if Xvfb exits without writing, which ends
    // the loop.
    close(boru[1]);
    if (XvfbPid < 0)
        return false;
    QByteArray ekran;
    char c;
    pollfd p{boru[0], POLLIN, 0};
    // The poll allows up to 10 s per byte, and the number ends at the newline.
    while (poll(&p, 1, 10000) > 0 && read(boru[0], &c, 1) == 1 && c != '\n')
        ekran += c;
    close(boru[0]);
    if (ekran.isEmpty())
        return false;
    qputenv("DISPLAY", ":" + ekran);
    return true;
}

// Terminates the server and reaps it, so no zombie remains.
void XvfbDurdur()
{
    if (XvfbPid > 0) {
        kill(XvfbPid, SIGTERM);
        waitpid(XvfbPid, nullptr, 0);
        XvfbPid = 0;
    }
}

// ---- The status client ----

// Asks DURUM BILGI every 50 ms over loopback and times each request to the end of its reply frame.
class TDurumIstemci {
public:
    // Connects synchronously. The thread starts only when the connection succeeds. TCP_NODELAY
    // sends each small request at once instead of holding it back.
    explicit TDurumIstemci(quint16 port)
    {
        FSoket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int bir = 1;
        setsockopt(FSoket, IPPROTO_TCP, TCP_NODELAY, &bir, sizeof bir);
        FBagli = ::connect(FSoket, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        if (FBagli)
            FIplik = std::thread([this] { Calis(); });
    }
    // The thread is stopped and joined before the socket is closed. The loop sees FDur within a 20
    // ms poll or one sleep of up to 50 ms.
    ~TDurumIstemci()
    {
        FDur.store(true);
        if (FIplik.joinable())
            FIplik.join();
        close(FSoket);
    }
    bool Bagli() const { return FBagli; }
    // Clears the previous run's samples and starts recording.
    void Baslat()
    {
        std::lock_guard k(FKilit);
        FSureler.clear();
        FKayit = true;
    }
    // Stops recording and hands over this run's latencies, moving them out. It returns the
    // unanswered count through yanitsiz and resets it to zero.
    std::vector<double> Bitir(int& yanitsiz)
    {
        std::lock_guard k(FKilit);
        FKayit = false;
        yanitsiz = FYanitsiz;
        FYanitsiz = 0;
        return std::move(FSureler);
    }

private:
    // Requests follow a fixed 50 ms schedule counted from the start, so a slow reply does not push
    // later requests back. A request that is overdue goes out at once.
    void Calis()
    {
        pthread_setname_np(pthread_self(), "bench-durum");
        // sizeof - 1 leaves out the terminating zero.
        static const char kIstek[] = "DURUM BILGI \r\n";
        QByteArray tampon;
        auto sonraki = TSaat::now();
        while (!FDur.load()) {
            sonraki += std::chrono::milliseconds(kDurumAralikMs);
            const auto bas = TSaat::now();
            if (send(FSoket, kIstek, sizeof kIstek - 1, MSG_NOSIGNAL) < 0)
                return;
            // The reply frame is the one that carries the DURUM element; it ends at the closing tag.
            bool geldi = false;
            // Waits up to 2 s for the reply. The short 20 ms poll lets a stop request end the wait
            // quickly.
            while (!geldi && TSaat::now() - bas < std::chrono::seconds(2) && !FDur.load()) {
                pollfd p{FSoket, POLLIN, 0};
                if (poll(&p, 1, 20) <= 0)
                    continue;
                char parca[65536];
                const ssize_t n = recv(FSoket, parca, sizeof parca, 0);
                if (n <= 0)
                    return;
                tampon.append(parca, n);
                // The buffer can hold several frames or only part of one. Each complete frame, up
                // to and including the 12-byte closing tag, is removed, and frames of other
                // commands are dropped.
                for (qsizetype son; (son = tampon.indexOf("</lumascrip>")) >= 0;) {
                    if (tampon.left(son).contains("komut=\"DURUM\""))
                        geldi = true;
                    tampon.remove(0, son + 12);
                }
            }
            // The time from the send to the end of the reply frame, or to the 2 s limit when no
            // reply came.
            const double ms = Ms(TSaat::now() - bas);
            {
                std::lock_guard k(FKilit);
                // Samples taken outside Baslat..Bitir are discarded.
                if (FKayit) {
                    if (geldi)
                        FSureler.push_back(ms);
                    else
                        ++FYanitsiz;
                }
            }
            std::this_thread::sleep_until(std::max(sonraki, TSaat::now()));
        }
    }

    int FSoket = -1;
    bool FBagli = false;
    std::atomic<bool> FDur{false};
    std::mutex FKilit;
    bool FKayit = false;
    std::vector<double> FSureler;
    int FYanitsiz = 0;
    std::thread FIplik;
};

// ---- The engine ----

struct TMotor {
    // The engine gets pointers to these members. Form is declared last, so it is destroyed before
    // them.
    TDiyalogSahte Diyalog;
    TSteadySayac Sayac;
    std::unique_ptr<IDlSurucu> Decklink;
    std::unique_ptr<TLMEngine> Form;
    // Set by the engine's log callback when it reports that it has closed.
    bool Kapandi = false;
};

// Sends style, text and apply, then waits up to 60 s for the worker's layout, so the document is
// in place on return.
void SenaryoYukle(TLMEngine& form, const QString& html)
{
    TKomutIsle& isle = form.Komut()->Isle();
    isle.SunucuMesajIsle(IcerikSatir(QStringLiteral("STIL"), VarsayilanStil()), nullptr);
    isle.SunucuMesajIsle(IcerikSatir(QStringLiteral("YAZI"), html), nullptr);
    isle.SunucuMesajIsle(QStringLiteral("ICERIK UYGULA"), nullptr);
    if (auto* belge = dynamic_cast<TKayanBelgeYonetim*>(&form.KayanBelgeYonetim()))
        belge->YuklemeBekle(60000); // laid out on a worker: in place once this returns
}

// The reference form of dynamic_cast throws std::bad_cast if the engine holds another document
// type.
TKayanBelgeYonetim& Belge(TLMEngine& form)
{
    return dynamic_cast<TKayanBelgeYonetim&>(form.KayanBelgeYonetim());
}

// Estimates paragraph height from a 200-paragraph trial, then loads a script sized for the page
// count. If a page holds 50 such paragraphs, 40 pages give 2010 paragraphs. Each shortfall grows
// the count by 5 % + 1, e.g. 2010 becomes 2111.
void SayfaliSenaryoYukle(TLMEngine& form, int sayfa)
{
    const int deneme = 200;
    SenaryoYukle(form, SenaryoUret(deneme));
    const double paragrafYuk = Belge(form).BelgeYukseklik() / deneme;
    int paragraflar = int(std::ceil(sayfa * double(TKayanBlok::kSayfaYukseklik) / paragrafYuk)) + 10;
    for (;;) {
        SenaryoYukle(form, SenaryoUret(paragraflar));
        if (Belge(form).ToplamSayfalar() >= sayfa)
            return;
        paragraflar += paragraflar / 20 + 1;
    }
}

// Anahtar prefixes every figure key of the run. Ndi adds a network-stream receiver, and Decklink
// enables the simulated card.
struct TKosu {
    QString Anahtar;
    QString Ad;
    double Hiz;
    double Carpan;
    bool Ndi;
    bool Decklink;
};

// -1 means not measured. AnaMsKare is set only for runs with the stream.
struct TKosuSonuc {
    double Cpu = -1;
    double AnaMsKare = -1;
    double AnaCpu = -1;
};

// Does nothing when the engine has no DeckLink manager.
void DecklinkAc(TLMEngine& form, bool ac)
{
    TDecklinkManager* m = form.Decklink();
    if (!m)
        return;
    if (ac) {
        DecklinkManagerHazirla(*m, QStringLiteral("Sim Card"), QStringLiteral("1080p60"));
    } else {
        m->OutputStop();
        m->SetActiveDeviceIndex(-1);
    }
}

// Sets the factor and output, returns to the top, and waits for the page pictures. It then
// scrolls, discards a 500 ms start, and measures SureSn seconds. anaCpuYalin is the main thread's
// CPU share from the plain s15 run, or -1 before that run.
TKosuSonuc Kos(TMotor& m, const TKosu& k, TDurumIstemci& durum, TAlici* alici, double anaCpuYalin)
{
    TLMEngine& form = *m.Form;
    Ayar.PromptHizCarpan = k.Carpan;
    DecklinkAc(form, k.Decklink);
    form.SayfaBasaGit();
    Belge(form).CizimBekle(30000);
    Dongu(300);
    const double hizPiksel = k.Hiz * kPikselSaniye * k.Carpan;
    const double yukBas = Yuk();
    clockid_t anaSaat{};
    // Kos runs on the main thread, so this clock measures the main thread's CPU.
    pthread_getcpuclockid(pthread_self(), &anaSaat);

    form.SetPrompterHiz(k.Hiz);
    const auto t0 = TSaat::now();
    // The first half second is the run's start; the figures cover the steady part after it.
    Dongu(500);
    // Its result is dropped, so the paints of the warm-up are not used.
    form.BoyamalariAl();
    durum.Baslat();
    if (alici)
        alici->Baslat();
    const auto olcBas = TSaat::now();
    std::map<QByteArray, double> ipliklerBas;
    const double cpuBas = MotorIslemciSn(&ipliklerBas);
    const double anaBas = IplikIslemciMs(anaSaat);
    const double xBas = SurecIslemciSn(XvfbPid);
    const quint64 gonderilenBas = form.NdiSunucu() ? form.NdiSunucu()->GonderilenKare() : 0;
    Dongu(SureSn * 1000);
    const double duvar = std::chrono::duration<double>(TSaat::now() - olcBas).count();
    std::map<QByteArray, double> iplikler;
    const double cpu = MotorIslemciSn(&iplikler) - cpuBas;
    const double anaMs = IplikIslemciMs(anaSaat) - anaBas;
    const double xCpu = SurecIslemciSn(XvfbPid) - xBas;
    const quint64 gonderilen = form.NdiSunucu() ? form.NdiSunucu()->GonderilenKare() - gonderilenBas : 0;
    // The paints recorded during the measured window.
    const std::vector<TLMEngine::TBoyama> boyamalar = form.BoyamalariAl();
    int yanitsiz = 0;
    const std::vector<double> gecikme = durum.Bitir(yanitsiz);
    int hatali = 0;
    const std::vector<TSaat::time_point> kareler = alici ? alici->Bitir(hatali) : std::vector<TSaat::time_point>{};
    // Records whether the scroll was still moving at the end of the run.
    const bool hala = form.PrompterAktif();
    form.PrompterDurdur();
    Bekle([&] { return !form.PrompterAktif(); });
    const double yukSon = Yuk();

    Not(QStringLiteral("%1: %2 s measured, machine load %3 at the start, %4 at the end; still scrolling at the end: %5")
            .arg(k.Ad, Sayi(duvar, 1), Sayi(yukBas), Sayi(yukSon),
                 hala ? QStringLiteral("yes") : QStringLiteral("no")));
    const QString a = k.Anahtar;
    const double yuk = std::max(yukBas, yukSon);
    // The status-reply goals are judged only when the higher of the two load readings is below 4.
    const bool dusukYuk = yuk < 4;

    // Painted frames against the ideal line, one constant offset (the median) fitted.
    std::vector<double> artik, aralik, boyaMs;
    const qint64 t0Ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t0.time_since_epoch()).count();
    for (size_t i = 0; i < boyamalar.size(); ++i) {
        const double t = double(boyamalar[i].Ns - t0Ns) / 1e9;
        // On the ideal line Y falls by hizPiksel each second, so this sum stays constant. E.g. Y =
        // -900 at t = 2 s and 450 px/s gives 0.
        artik.push_back(boyamalar[i].Y + hizPiksel * t);
        boyaMs.push_back(double(boyamalar[i].SureNs) / 1e6);
        if (i)
            aralik.push_back(double(boyamalar[i].Ns - boyamalar[i - 1].Ns) / 1e6);
    }
    // At least two paints are needed to form an interval.
    if (artik.size() >= 2) {
        std::vector<double> s = artik;
        // The median residual is the fitted offset. For an even count it is the upper middle
        // value.
        std::nth_element(s.begin(), s.begin() + long(s.size() / 2), s.end());
        const double ofset = s[s.size() / 2];
        int icinde = 0, birUstu = 0;
        double enBuyuk = 0;
        for (double r : artik) {
            const double d = std::abs(r - ofset);
            // Residuals between 0.5 and 1 px fall into neither count.
            icinde += d <= 0.5;
            birUstu += d > 1.0;
            enBuyuk = std::max(enBuyuk, d);
        }
        // E.g. 2970 of 3000 paints within 0.5 px gives 99 %.
        const double pay = 100.0 * icinde / double(artik.size());
        const TOzet o = Ozetle(aralik);
        Rakam(a + QStringLiteral(".paints"), k.Ad + QStringLiteral(", painted frames"), double(boyamalar.size()),
              QStringLiteral("frames (%1 per s)").arg(Sayi(double(boyamalar.size()) / duvar, 1)));
        Rakam(a + QStringLiteral(".within"), k.Ad + QStringLiteral(", painted frames within 0.5 px of the ideal"), pay,
              QStringLiteral("%"), QStringLiteral(">= 99 %"), pay >= 99);
        Rakam(a + QStringLiteral(".over1"), k.Ad + QStringLiteral(", painted frames off by more than 1 px"),
              double(birUstu), QStringLiteral("frames"), QStringLiteral("0"), birUstu == 0);
        Rakam(a + QStringLiteral(".maxdev"), k.Ad + QStringLiteral(", largest deviation of a painted frame"), enBuyuk,
              QStringLiteral("px"));
        Rakam(a + QStringLiteral(".intmed"), k.Ad + QStringLiteral(", painted-frame interval median"), o.Medyan,
              QStringLiteral("ms"));
        Rakam(a + QStringLiteral(".intp99"), k.Ad + QStringLiteral(", painted-frame interval p99"), o.P99,
              QStringLiteral("ms"), QStringLiteral("< 20 ms"), o.P99 < 20);
        Rakam(a + QStringLiteral(".intmax"), k.Ad + QStringLiteral(", painted-frame interval max"), o.Maks,
              QStringLiteral("ms"));
        const TOzet b = Ozetle(boyaMs);
        Rakam(a + QStringLiteral(".paintmed"), k.Ad + QStringLiteral(", time in one paint, median"), b.Medyan,
              QStringLiteral("ms"));
        Rakam(a + QStringLiteral(".paintp99"), k.Ad + QStringLiteral(", time in one paint, p99"), b.P99,
              QStringLiteral("ms"));
    } else {
        Not(QStringLiteral("%1: fewer than 2 painted frames were recorded  MISSED").arg(k.Ad));
    }

    const TOzet g = Ozetle(gecikme);
    // At load 4 or more the goal is shown but not judged, so it is never counted as missed.
    Rakam(a + QStringLiteral(".durmed"), k.Ad + QStringLiteral(", status reply median"), g.Medyan, QStringLiteral("ms"),
          QStringLiteral("< 5 ms at load < 4"), dusukYuk ? std::optional<bool>(g.Medyan < 5) : std::nullopt);
    Rakam(a + QStringLiteral(".durp99"), k.Ad + QStringLiteral(", status reply p99"), g.P99, QStringLiteral("ms"),
          QStringLiteral("< 20 ms at load < 4"), dusukYuk ? std::optional<bool>(g.P99 < 20) : std::nullopt);
    Rakam(a + QStringLiteral(".durmax"), k.Ad + QStringLiteral(", status reply max"), g.Maks,
          QStringLiteral("ms (%1 replies, %2 unanswered within 2 s)").arg(g.Adet).arg(yanitsiz));
    if (!dusukYuk && !EkranDisi)
        Yaz(QStringLiteral("  (load %1 is 4 or more: the status-reply goals are not judged for this run)")
                .arg(Sayi(yuk)));

    TKosuSonuc sonuc;
    // CPU seconds over wall seconds, in percent.
    sonuc.Cpu = 100.0 * cpu / duvar;
    // CPU ms divided by 10 and by seconds gives percent, e.g. 3000 ms over 30 s gives 10 %.
    sonuc.AnaCpu = anaMs / 10.0 / duvar;
    QString cpuHedef;
    std::optional<bool> cpuTuttu;
    // Only the plain and the stream-only runs at speed 15, factor 1, have a CPU goal.
    if (k.Hiz == 15 && k.Carpan == 1 && !k.Ndi && !k.Decklink) {
        cpuHedef = QStringLiteral("< 40 %");
        cpuTuttu = sonuc.Cpu < 40;
    } else if (k.Hiz == 15 && k.Carpan == 1 && k.Ndi && !k.Decklink) {
        cpuHedef = QStringLiteral("< 70 %");
        cpuTuttu = sonuc.Cpu < 70;
    }
    Rakam(a + QStringLiteral(".cpu"), k.Ad + QStringLiteral(", engine CPU"), sonuc.Cpu, QStringLiteral("% of a core"),
          cpuHedef, cpuTuttu);
    Rakam(a + QStringLiteral(".maincpu"), k.Ad + QStringLiteral(", main thread CPU"), sonuc.AnaCpu,
          QStringLiteral("% of a core"));
    if (k.Ndi) {
        // The stream's own threads, counted above: the engine's frame worker and sender, and the loopback runtime's
        // connection, which stands where a network-video runtime would send.
        double akis = 0;
        // The snapshot difference for each name. A name missing at the start counts from zero.
        for (const char* ad : {"ndi-kare", "ndi-gonder", "ndi-lb-bag"}) {
            const auto son = iplikler.find(QByteArray(ad));
            const auto bas = ipliklerBas.find(QByteArray(ad));
            if (son != iplikler.end())
                akis += son->second - (bas == ipliklerBas.end() ? 0.0 : bas->second);
        }
        Rakam(a + QStringLiteral(".streamcpu"), k.Ad + QStringLiteral(", of it the stream's threads"),
              100.0 * akis / duvar, QStringLiteral("% of a core (ndi-kare, ndi-gonder, ndi-lb-bag)"));
    }
    if (!EkranDisi) {
        IplikOzetYaz(ipliklerBas, iplikler, duvar);
        if (XvfbPid > 0)
            Yaz(QStringLiteral("  (the X server, not counted above: %1 % of a core)").arg(Sayi(100.0 * xCpu / duvar)));
    }
    if (k.Ndi) {
        double fps = 0;
        // The rate is taken over the span from the first received frame to the last, e.g. 1801
        // frames over 30 s gives 60 fps.
        if (kareler.size() >= 2)
            fps = double(kareler.size() - 1) / std::chrono::duration<double>(kareler.back() - kareler.front()).count();
        Rakam(a + QStringLiteral(".fps"), k.Ad + QStringLiteral(", network stream at the receiver"), fps,
              QStringLiteral("fps (%1 frames, %2 of the wrong size or format)").arg(kareler.size()).arg(hatali),
              QStringLiteral(">= 59 fps"), fps >= 59);
        sonuc.AnaMsKare = gonderilen ? anaMs / double(gonderilen) : -1;
        Rakam(a + QStringLiteral(".mainperframe"), k.Ad + QStringLiteral(", main thread CPU per frame sent"),
              sonuc.AnaMsKare, QStringLiteral("ms (%1 frames sent)").arg(gonderilen));
        if (anaCpuYalin >= 0 && gonderilen) {
            // The difference in main-thread share times 10 times the seconds gives extra ms. E.g.
            // 25 % against 15 % over 30 s is 3000 ms, which over 1800 frames is 1.67 ms. It needs
            // the s15 run before this one.
            const double ek = (sonuc.AnaCpu - anaCpuYalin) * 10.0 * duvar / double(gonderilen);
            Rakam(a + QStringLiteral(".mainextra"),
                  k.Ad + QStringLiteral(", main thread CPU per frame over the run without outputs"), ek,
                  QStringLiteral("ms"), QStringLiteral("< 1.5 ms"), ek < 1.5);
        }
    }
    return sonuc;
}

// The reference scroller in its own process, just before the engine's run at the same speed: the engine's
// window stays shown and idle under it. Its text picture has the size the engine's page slice has in the window.
TReferansSonuc ReferansOlc(TLMEngine& form, const char* program, double pikselSn)
{
    // s maps frame pixels to window pixels. A 1080-high frame shown 540 high gives 0.5, so a
    // 1920-wide text becomes 960 and 450 px/s becomes 225.
    const QRectF olcek = form.OlcekCerceve();
    const QSize cerceve = form.CerceveBoyut();
    const double s = cerceve.height() > 0 ? olcek.height() / cerceve.height() : 1;
    TReferansIstek istek;
    istek.Pencere = form.size();
    istek.Yazi = QSize(int(std::lround(Belge(form).CerceveGenislik() * s)), int(std::lround(olcek.height())));
    istek.YaziX = int(std::lround(olcek.left() + form.KayanBlok().X() * s));
    istek.YaziY = int(std::lround(olcek.top()));
    istek.FontPx = int(std::lround(60 * s)); // the default sheet's size
    istek.PikselSn = pikselSn * s;
    istek.OlcumMs = SureSn * 1000;
    Not(QStringLiteral("== reference scroller: text %1 x %2 at (%3, %4) in a %5 x %6 window, %7 px/s, unscaled")
            .arg(istek.Yazi.width())
            .arg(istek.Yazi.height())
            .arg(istek.YaziX)
            .arg(istek.YaziY)
            .arg(istek.Pencere.width())
            .arg(istek.Pencere.height())
            .arg(Sayi(istek.PikselSn, 1)));
    const double yukBas = Yuk();
    const TReferansSonuc r = ReferansKos(program, istek);
    // On failure ReferansCpu keeps its previous value, so ratios stay blank if the reference never
    // ran.
    if (!r.Tamam) {
        Not(QStringLiteral("the reference scroller gave no figures  MISSED"));
        return r;
    }
    Not(QStringLiteral("reference: machine load %1 at the start, %2 at the end").arg(Sayi(yukBas), Sayi(Yuk())));
    ReferansCpu = r.Cpu;
    Rakam(kReferansAnahtar, QStringLiteral("reference scroller at speed 15, its CPU"), r.Cpu,
          QStringLiteral("% of a core (%1 paints per s, median paint %2 ms)").arg(Sayi(r.KareSn, 1), Sayi(r.BoyamaMs)));
    return r;
}

// Runs this program offscreen and reads back its figures.
std::map<QString, double> EkranDisiKos(const char* program)
{
    // The child gets no DISPLAY and the offscreen platform, and it is awaited without a time
    // limit. Each FIGURE line becomes a key-to-value entry.
    std::map<QString, double> sonuc;
    QProcess p;
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    ortam.remove(QStringLiteral("DISPLAY"));
    ortam.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(ortam);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QString::fromLocal8Bit(program), {QStringLiteral("--offscreen")});
    if (!p.waitForFinished(-1))
        return sonuc;
    for (const QByteArray& satir : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> alan = satir.split('\t');
        if (alan.size() == 3 && alan[0] == "FIGURE")
            sonuc[QString::fromUtf8(alan[1])] = alan[2].toDouble();
    }
    return sonuc;
}

} // namespace

// One binary, three roles: the reference child with its flag, the offscreen child with
// --offscreen, and otherwise the full-screen parent that starts its own Xvfb.
int main(int argc, char** argv)
{
    if (ReferansArguman(argc, argv))
        return ReferansProgram(argc, argv);
    // --offscreen is recognised at any argument position.
    for (int i = 1; i < argc; ++i)
        EkranDisi = EkranDisi || QByteArray(argv[i]) == "--offscreen";
    // Zero, unset or non-numeric values keep the 30 s default.
    if (const int s = qEnvironmentVariableIntValue("LUMASCRIP_BENCH_SECONDS"); s > 0)
        SureSn = s;
    if (!EkranDisi) {
        if (!XvfbBaslat()) {
            Yaz(QStringLiteral("bench_fullscreen: Xvfb could not be started; no full-screen figures  MISSED"));
            return 0;
        }
        // The xcb platform makes Qt connect to the X server started above.
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Both variables are set before TOrtam and the engine are created.
    qputenv("LUMASCRIP_NDI_LIBRARY", NDI_LOOPBACK_YOL);
    qputenv("LUMASCRIP_PAINT_RECORD", "1");
    const double yukIlk = Yuk();
    {
        // The scope closes before XvfbDurdur, so the engine and its window are gone while the X
        // server still runs.
        TOrtam ortam(argc, argv);
        // A free port of its own, so nothing else on the machine answers the status requests.
        quint16 port = 0;
        {
            // Port 0 lets the system pick a free port. The listener closes at the end of the
            // block, leaving that port for the engine's settings file.
            QTcpServer bos;
            bos.listen(QHostAddress::LocalHost, 0);
            port = bos.serverPort();
        }
        const QString ini = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Lumascrip Studio");
        QDir().mkpath(ini);
        {
            // The settings file carries the chosen port, so the status client below reaches this
            // engine.
            QFile f(ini + QStringLiteral("/LM Engine Settings.ini"));
            if (f.open(QIODevice::WriteOnly))
                f.write("[Network]\r\nNetPort=" + QByteArray::number(port) + "\r\n");
        }

        TMotor m;
        m.Decklink =
            TDecklinkSim::MetindenOku(QString::fromLatin1(kSimYapilandirma), std::make_shared<TDlSimGercekSaat>());
        TLMEngine::TBaglam baglam;
        baglam.Diyalog = &m.Diyalog;
        baglam.Sayac = &m.Sayac;
        baglam.KomutSunucu = true;
        baglam.DecklinkSurucu = m.Decklink.get();
        baglam.Gunluk = [&m](const QString& satir) {
            if (satir == QLatin1String("Engine Closed"))
                m.Kapandi = true;
        };
        m.Form = std::make_unique<TLMEngine>(std::move(baglam));
        TLMEngine& form = *m.Form;
        Ayar.PromptHizMakArtir = false;
        Ayar.PromptDongu = false;
        Ayar.PromptFareGizle = false;
        Ayar.PromptPerformansYuksek = true;
        Ayar.YayinCerceveGenislik = 1920;
        Ayar.YayinCerceveYukseklik = 1080;
        Ayar.IsaretciGoster = true;
        Ayar.IsaretciTurSira = 0;
        Ayar.IsaretciSagda = false;
        Ayar.IsaretciMarjin = 20;
        Ayar.IsaretciOkKonum = 30;
        Ayar.NdiAktif = true;
        form.YayinCikisHazirla();
        if (EkranDisi) {
            form.resize(960, 540);
            form.show();
        } else {
            form.showFullScreen();
        }
        // Runs only start once the window is shown and the network-stream sender exists.
        Bekle([&] { return form.isVisible() && form.NdiSunucu(); });
        Dongu(500);
        // Called after startup, so the engine's threads exist and get nice 0 too.
        SiradanOncelik();
        if (!EkranDisi)
            Yaz(QStringLiteral("bench_fullscreen: window %1 x %2 on %3 (%4), frame %5 x %6, arrow pointer, spot on; "
                               "%7 s per run; machine load %8; %9 cores; every thread at nice 0")
                    .arg(form.width())
                    .arg(form.height())
                    .arg(QGuiApplication::platformName(), qEnvironmentVariable("DISPLAY"))
                    .arg(form.CerceveBoyut().width())
                    .arg(form.CerceveBoyut().height())
                    .arg(SureSn)
                    .arg(Sayi(yukIlk))
                    .arg(std::thread::hardware_concurrency()));
        form.Spot()->SunucuKomutIsle_Spot(QStringLiteral("SAAT"), QString());
        SayfaliSenaryoYukle(form, kSayfa);
        Belge(form).CizimBekle(30000);
        Not(QStringLiteral("script: %1 pages, %2 px, layout width %3")
                .arg(Belge(form).ToplamSayfalar())
                .arg(Belge(form).BelgeYukseklik())
                .arg(Belge(form).CerceveGenislik()));
        if (!form.BoyamaKaydiAcik())
            Not(QStringLiteral("the engine keeps no paint record: painted-frame figures are missing  MISSED"));

        // Idle: shown, the spot clock ticking, no run, no receivers.
        {
            // Both idle figures measure at most 10 s, even for longer runs.
            Dongu(500);
            std::map<QByteArray, double> ib, is;
            const double bas = MotorIslemciSn(&ib);
            const auto t = TSaat::now();
            Dongu(std::min(SureSn, 10) * 1000);
            const double duvar = std::chrono::duration<double>(TSaat::now() - t).count();
            const double pay = 100.0 * (MotorIslemciSn(&is) - bas) / duvar;
            IplikOzetYaz(ib, is, duvar);
            Rakam(QStringLiteral("idle.cpu"), QStringLiteral("idle (shown, spot clock, no run), engine CPU"), pay,
                  QStringLiteral("% of a core"), QStringLiteral("< 2 %"), pay < 2);
        }

        // The client connects only after the plain idle figure, so its requests are not in that
        // figure.
        TDurumIstemci durum(port);
        if (!durum.Bagli())
            Not(QStringLiteral("the status client could not connect to port %1  MISSED").arg(port));
        // Every command is followed by a repaint: idle with the status client asking 20 times a second.
        {
            Dongu(500);
            const double bas = MotorIslemciSn();
            const auto t = TSaat::now();
            Dongu(std::min(SureSn, 10) * 1000);
            const double pay =
                100.0 * (MotorIslemciSn() - bas) / std::chrono::duration<double>(TSaat::now() - t).count();
            Rakam(QStringLiteral("idle20.cpu"),
                  QStringLiteral("idle, a client asking DURUM BILGI 20 times a second, engine CPU"), pay,
                  QStringLiteral("% of a core"));
        }

        // The order matters: s15 comes before the stream runs, which use its main-thread share,
        // and it is the run that gets a reference.
        const std::vector<TKosu> kosular = {
            {QStringLiteral("s1"), QStringLiteral("speed 1"), 1, 1, false, false},
            {QStringLiteral("s4"), QStringLiteral("speed 4"), 4, 1, false, false},
            {QStringLiteral("s15"), QStringLiteral("speed 15"), 15, 1, false, false},
            {QStringLiteral("s15x2"), QStringLiteral("speed 15 at factor 2x"), 15, 2, false, false},
            {QStringLiteral("s15ndi"), QStringLiteral("speed 15, one network-stream receiver"), 15, 1, true, false},
            {QStringLiteral("s15ndidl"), QStringLiteral("speed 15, network-stream receiver and DeckLink simulator"), 15,
             1, true, true},
        };
        double anaCpuYalin = -1;
        std::unique_ptr<TAlici> alici;
        // LUMASCRIP_BENCH_RUNS=s15,s15ndi picks runs by their keys, for a quick look while profiling.
        const QStringList secilen = qEnvironmentVariable("LUMASCRIP_BENCH_RUNS").split(u',', Qt::SkipEmptyParts);
        for (const TKosu& k : kosular) {
            if (!secilen.isEmpty() && !secilen.contains(k.Anahtar))
                continue;
            // One receiver is created at the first stream run and kept for the later ones. If the
            // sender is unusable, the loop ends, skipping every run after it.
            if (k.Ndi && !alici) {
                TNdiSunucu* s = form.NdiSunucu();
                if (!s || !form.NdiKullanilabilir() || !Bekle([&] { return !s->BilgiYayinAdres().isEmpty(); }, 10000)) {
                    Not(QStringLiteral("the network-stream sender is not usable: its runs are left out  MISSED"));
                    break;
                }
                alici = std::make_unique<TAlici>(NdiKutuphane(), s->BilgiYayinAdres().toUtf8());
                Bekle([&] { return alici->Kareler() > 0; }, 10000);
            }
            // The reference runs only just before s15, at that run's speed.
            const bool referansli = k.Anahtar == QLatin1String("s15");
            const TReferansSonuc referans =
                referansli ? ReferansOlc(form, argv[0], k.Hiz * kPikselSaniye * k.Carpan) : TReferansSonuc{};
            Not(QStringLiteral("== %1").arg(k.Ad));
            const TKosuSonuc s = Kos(m, k, durum, alici.get(), anaCpuYalin);
            if (k.Anahtar == QLatin1String("s15"))
                anaCpuYalin = s.AnaCpu;
            // No ratio is recorded when the reference failed or reported no CPU.
            if (referansli && referans.Tamam && referans.Cpu > 0) {
                const double oran = s.Cpu / referans.Cpu;
                Rakam(QStringLiteral("s15.refratio"),
                      QStringLiteral("speed 15, engine CPU as a ratio to the reference"), oran, QStringLiteral("x"),
                      QStringLiteral("<= 1.5 x"), oran <= 1.5);
            }
        }
        // The receiver and the DeckLink output are taken down before the engine closes.
        alici.reset();
        DecklinkAc(form, false);
        Rakam(QStringLiteral("rss"), QStringLiteral("resident memory at most, 40-page script"), BellekTepeMb(),
              QStringLiteral("MB"), QStringLiteral("< 400 MB"), BellekTepeMb() < 400);
        // Closes without asking, waits until the engine logs its close, then destroys it.
        form.SorusuzKapat();
        Bekle([&] { return m.Kapandi; });
        m.Form.reset();
    }
    XvfbDurdur();
    // The offscreen child ends here, after its FIGURE lines. Only the parent prints the table.
    if (EkranDisi)
        return 0;

    // LUMASCRIP_BENCH_OFFSCREEN=0 leaves the offscreen column empty, shown as "-".
    const std::map<QString, double> disi = qEnvironmentVariable("LUMASCRIP_BENCH_OFFSCREEN") == QLatin1String("0")
                                               ? std::map<QString, double>{}
                                               : EkranDisiKos(argv[0]);
    Yaz(QStringLiteral("\nbench_fullscreen summary (machine load %1 now):").arg(Sayi(Yuk())));
    // A CPU figure's ratio is to the reference of its own column: the offscreen run measures one of its own.
    const auto disiReferans = disi.find(kReferansAnahtar);
    // -1 when the offscreen child gave no reference figure, and then its ratios stay "-".
    const double disiReferansCpu = disiReferans == disi.end() ? -1 : disiReferans->second;
    // In QString::arg a negative width left-aligns and a positive one right-aligns.
    Yaz(QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 |")
            .arg(QStringLiteral("figure"), -70)
            .arg(QStringLiteral("full screen"), 12)
            .arg(QStringLiteral("x ref"), 7)
            .arg(QStringLiteral("offscreen"), 10)
            .arg(QStringLiteral("x ref"), 7)
            .arg(QStringLiteral("goal"), -20));
    // Counts only the full-screen figures, since offscreen values carry no verdicts here.
    int kacan = 0;
    for (const TRakam& r : Rakamlar) {
        const auto d = disi.find(r.Anahtar);
        const bool kacti = r.Tuttu.has_value() && !*r.Tuttu;
        kacan += kacti;
        const QString oran = r.Islemci ? ReferansOran(r.Deger, ReferansCpu) : QString();
        // An offscreen ratio needs both a CPU figure and a matching offscreen value.
        const QString disiOran = r.Islemci && d != disi.end() ? ReferansOran(d->second, disiReferansCpu) : QString();
        Yaz(QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7")
                .arg(r.Ad, -70)
                .arg(Sayi(r.Deger), 12)
                .arg(oran.isEmpty() ? QStringLiteral("-") : oran, 7)
                .arg(d == disi.end() ? QStringLiteral("-") : Sayi(d->second), 10)
                .arg(disiOran.isEmpty() ? QStringLiteral("-") : disiOran, 7)
                .arg(r.Hedef.isEmpty() ? QStringLiteral("-") : r.Hedef, -20)
                .arg(kacti ? QStringLiteral("MISSED") : (r.Tuttu.has_value() ? QStringLiteral("met") : QString())));
    }
    Yaz(QStringLiteral("%1 goal(s) missed at full screen").arg(kacan));
    return 0;
}
