// Pointer drag on air: a 23-page script scrolls at speed 4 while a peer asks DURUM over TCP; the worst time to its
// reply with the settings form's pointer slider left alone and while it is dragged, and the time each drag tick
// keeps the main thread.
#include "BenchOrtam.h"

#include <engine/command/EngineKomut.h>
#include <engine/forms/AyarForm.h>
#include <shared/settings/Ayar.h>

#include <QSlider>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Bench;

namespace {

constexpr int kSayfa = 23;
constexpr double kHiz = 4;
constexpr int kSureMs = 5000;
constexpr int kTur = 3;           // the runs alternate, so a busy moment of the machine falls on either kind alike
constexpr int kSorguAraMs = 10;   // between a reply and the next DURUM
constexpr int kSurukleAraMs = 16; // one mouse move per 60 Hz frame, one slider value each

// A studio asking for the status on its own thread, as the real one does from another process: the time from
// sending DURUM to the end of its reply is the main thread's answer time.
class TDurumSoran {
public:
    explicit TDurumSoran(quint16 port)
    {
        FSoket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in adres{};
        adres.sin_family = AF_INET;
        adres.sin_port = htons(port);
        adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int bir = 1;
        ::setsockopt(FSoket, IPPROTO_TCP, TCP_NODELAY, &bir, sizeof bir);
        FBagli = ::connect(FSoket, reinterpret_cast<const sockaddr*>(&adres), sizeof adres) == 0;
    }
    ~TDurumSoran()
    {
        Bitir();
        ::close(FSoket);
    }
    bool Bagli() const { return FBagli; }
    void Baslat()
    {
        FIplik = std::thread([this] {
            pthread_setname_np(pthread_self(), "bench-durum");
            while (!FDur.load()) {
                const auto bas = TSaat::now();
                if (::send(FSoket, "DURUM\r\n", 7, MSG_NOSIGNAL) != 7 || !YanitBekle())
                    return;
                FSureler.push_back(Ms(TSaat::now() - bas));
                std::this_thread::sleep_for(std::chrono::milliseconds(kSorguAraMs));
            }
        });
    }
    std::vector<double> Bitir()
    {
        FDur.store(true);
        if (FIplik.joinable())
            FIplik.join();
        return FSureler;
    }

private:
    bool YanitBekle()
    {
        // Other frames may come between (CC lines): only the status frame's end counts.
        for (;;) {
            const qsizetype bas = FTampon.indexOf("<lumascrip komut=\"DURUM\"");
            const qsizetype son = bas < 0 ? -1 : FTampon.indexOf("</lumascrip>\r\n", bas);
            if (son >= 0) {
                FTampon.remove(0, son + 14);
                return true;
            }
            pollfd p{FSoket, POLLIN, 0};
            if (::poll(&p, 1, 200) < 0)
                return false;
            if (FDur.load() && !(p.revents & POLLIN))
                return false;
            if (!(p.revents & POLLIN))
                continue;
            char parca[65536];
            const ssize_t n = ::recv(FSoket, parca, sizeof parca, 0);
            if (n <= 0)
                return false;
            FTampon.append(parca, n);
        }
    }

    int FSoket = -1;
    bool FBagli = false;
    std::atomic<bool> FDur{false};
    QByteArray FTampon;
    std::vector<double> FSureler;
    std::thread FIplik;
};

// One run of kSureMs at speed kHiz; with a slider, it is dragged up and down one value per frame meanwhile.
std::vector<double> Olc(TForm& form, quint16 port, QSlider* kaydirac, std::vector<double>* tikSureleri)
{
    form->SetPrompterKonum(-2.0 * TKayanBlok::kSayfaYukseklik);
    form.Belge().CizimBekle(30000);
    form->SetPrompterHiz(kHiz);
    Bekle([&] { return form->PrompterAktif(); });
    TDurumSoran soran(port);
    if (!soran.Bagli()) {
        Yaz(QStringLiteral("the status peer could not connect"));
        return {};
    }
    Dongu(100); // the server has taken the connection
    QTimer surukle;
    int yon = 1;
    if (kaydirac) {
        kaydirac->setSliderDown(true);
        QObject::connect(&surukle, &QTimer::timeout, [&] {
            int deger = kaydirac->sliderPosition() + yon;
            if (deger > kaydirac->maximum() || deger < kaydirac->minimum()) {
                yon = -yon;
                deger += 2 * yon;
            }
            const auto bas = TSaat::now();
            kaydirac->setSliderPosition(deger);
            tikSureleri->push_back(Ms(TSaat::now() - bas));
        });
        surukle.start(kSurukleAraMs);
    }
    soran.Baslat();
    Dongu(kSureMs);
    surukle.stop();
    if (kaydirac)
        kaydirac->setSliderDown(false);
    std::vector<double> sureler = soran.Bitir();
    form->PrompterDurdur();
    Bekle([&] { return !form->PrompterAktif(); });
    return sureler;
}

} // namespace

int main(int argc, char** argv)
{
    TOrtam ortam(argc, argv);
    TForm form(false);
    Ayar.PromptHizCarpan = 1.0;
    Ayar.PromptHizMakArtir = false;
    Ayar.PromptDongu = false;
    Ayar.PromptFareGizle = false;
    Ayar.PromptPerformansYuksek = true;
    Ayar.IsaretciGoster = true;
    Ayar.IsaretciTurSira = 0;
    Ayar.IsaretciOkKonum = 15;
    form.SayfaliSenaryoYukle(kSayfa);
    if (!form->Komut()->Baslat(0)) {
        Yaz(QStringLiteral("the command server could not listen"));
        return 1;
    }
    const quint16 port = form->Komut()->Sunucu().Port();
    Yaz(QStringLiteral("script: %1 pages, %2 px, layout width %3; frame %4x%5")
            .arg(form.Belge().ToplamSayfalar())
            .arg(form.Belge().BelgeYukseklik())
            .arg(form.Belge().CerceveGenislik())
            .arg(form->CerceveBoyut().width())
            .arg(form->CerceveBoyut().height()));

    TAyarEkran* ayarlar = AyarEkraniGoster(*form);
    Dongu(200);
    std::vector<double> sakin, surukleme, tikler;
    int surukCizim = 0;
    for (int tur = 0; tur < kTur; ++tur) {
        const std::vector<double> s = Olc(form, port, nullptr, nullptr);
        sakin.insert(sakin.end(), s.begin(), s.end());
        const int anaCizim = form.Belge().AnaIpliktekiCizimler();
        const std::vector<double> d = Olc(form, port, ayarlar->PointerOkKonum, &tikler);
        surukleme.insert(surukleme.end(), d.begin(), d.end());
        surukCizim += form.Belge().AnaIpliktekiCizimler() - anaCizim;
    }
    ayarlar->KomutVazgecClick();

    const QString h =
        QStringLiteral("speed %1, %2 pages, %3 x %4 s").arg(kHiz).arg(kSayfa).arg(kTur).arg(kSureMs / 1000);
    OzetYaz(h + QStringLiteral(", DURUM reply, slider left alone"), sakin, QStringLiteral("ms"));
    OzetYaz(h + QStringLiteral(", DURUM reply, pointer slider dragged"), surukleme, QStringLiteral("ms"));
    OzetYaz(QStringLiteral("pointer slider tick on the main thread"), tikler, QStringLiteral("ms"));
    const double aralik = 1000.0 / 60;
    const double ek = Ozetle(surukleme).Maks - Ozetle(sakin).Maks;
    Yaz(QStringLiteral("dragging adds %1 ms to the worst DURUM reply (%2 ticks, %3 page pictures made on the main "
                       "thread meanwhile)  [goal: <= one frame interval, %4 ms]")
            .arg(Sayi(ek))
            .arg(tikler.size())
            .arg(surukCizim)
            .arg(Sayi(aralik)));
    form.Kapat();
    return 0;
}
