// A small network-video runtime for one machine: each sender listens on 127.0.0.1, hands every receiver
// the connection metadata and then the frames, and paces clocked video at the frame rate.

#include <platform/ndi/NdiArayuz.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

// Gives each entry point C linkage and default visibility, so dlsym resolves it by its plain name,
// as TNdiKutuphaneDl::Ac does.
#define LB_DISA extern "C" __attribute__((visibility("default")))

namespace {

using TSaat = std::chrono::steady_clock;

// Frame buffers are overwritten at once, so they are not zero-filled first.
template <typename T> struct TBosAyirici : std::allocator<T> {
    // rebind is declared here so that rebinding yields TBosAyirici instead of an inherited
    // std::allocator rebind.
    template <typename U> struct rebind {
        using other = TBosAyirici<U>;
    };
    using std::allocator<T>::allocator;
    // Uses U rather than U(), i.e. default-initialisation, which leaves a uint8_t unset when
    // TBayt(n) or resize adds elements. The variadic overload keeps copies and inserts working
    // normally.
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... A> void construct(U* p, A&&... a)
    {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};
using TBayt = std::vector<uint8_t, TBosAyirici<uint8_t>>;
using TPaylasilanBayt = std::shared_ptr<const TBayt>;

constexpr uint32_t kTurGoruntu = 1;
constexpr uint32_t kTurMeta = 3;
constexpr size_t kMetaSiniri = 64 * 1024;            // one metadata text
constexpr size_t kGoruntuSiniri = 64u * 1024 * 1024; // one frame's pixels (4096 x 4096 BGRA)
constexpr size_t kBaglantiKuyrukKare = 2;            // frames waiting per receiver; older ones are dropped
// Messages a receiver keeps per kind: the oldest frame goes once 3 frames are queued, and metadata
// has its own limit of kMetaKuyrukSiniri.
constexpr size_t kAliciKuyrukKare = 3;
constexpr size_t kMetaKuyrukSiniri = 64;
// Pause between a receiver's reconnect attempts.
constexpr int kAliciYenidenMs = 100;

// Every message on the socket starts with this header, written and read raw in host byte order.
struct TMesajBaslik {
    uint32_t Tur;
    uint32_t Uzunluk; // bytes after this header
};

// Payload of a video message, followed by stride x yres pixel bytes. It is copied raw, so both
// ends depend on this exact layout.
struct TGoruntuBaslik {
    int32_t xres, yres;
    uint32_t FourCC;
    int32_t frame_rate_N, frame_rate_D;
    float picture_aspect_ratio;
    int32_t frame_format_type;
    int32_t line_stride_in_bytes;
    int64_t timecode;
    int64_t timestamp;
};

// Loops until all n bytes are sent and retries on EINTR; any other error or a zero return fails.
// MSG_NOSIGNAL makes a closed peer return EPIPE instead of raising SIGPIPE.
bool YazTam(int fd, const uint8_t* veri, size_t n)
{
    while (n > 0) {
        const ssize_t y = ::send(fd, veri, n, MSG_NOSIGNAL);
        if (y < 0 && errno == EINTR)
            continue;
        if (y <= 0)
            return false;
        veri += y;
        n -= size_t(y);
    }
    return true;
}

// Reads exactly n bytes. It returns false on error, or when the peer closes (recv returns 0)
// before n bytes arrive.
bool OkuTam(int fd, uint8_t* hedef, size_t n)
{
    while (n > 0) {
        const ssize_t o = ::recv(fd, hedef, n, 0);
        if (o < 0 && errno == EINTR)
            continue;
        if (o <= 0)
            return false;
        hedef += o;
        n -= size_t(o);
    }
    return true;
}

// Builds a ready-to-send message, e.g. "<x/>" gives an 8-byte header with Uzunluk 4, then the 4
// bytes, with no NUL on the wire.
TPaylasilanBayt MetaMesaj(const std::string& metin)
{
    auto m = std::make_shared<TBayt>(sizeof(TMesajBaslik) + metin.size());
    const TMesajBaslik b{kTurMeta, uint32_t(metin.size())};
    std::memcpy(m->data(), &b, sizeof b);
    std::memcpy(m->data() + sizeof b, metin.data(), metin.size());
    return m;
}

std::string MetaMetni(const NDIlib_metadata_frame_t* meta)
{
    if (!meta || !meta->p_data)
        return {};
    // A positive length bounds the NUL scan, otherwise strlen is used, and the result is capped at
    // kMetaSiniri. E.g. length 5 over "ab" plus a NUL yields "ab".
    const size_t uzunluk = meta->length > 0 ? strnlen(meta->p_data, size_t(meta->length)) : std::strlen(meta->p_data);
    return std::string(meta->p_data, std::min(uzunluk, kMetaSiniri));
}

// Adds 1 to the eventfd counter, which makes it readable and wakes the thread polling it; the
// write result is ignored.
void Uyandir(int efd)
{
    const uint64_t bir = 1;
    [[maybe_unused]] const ssize_t y = ::write(efd, &bir, sizeof bir);
}

// Upper-cases ASCII letters only, e.g. "studio-1" becomes "STUDIO-1". Reading at most 255 bytes
// into the zeroed buffer keeps a final NUL. An unavailable or empty name becomes LOCALHOST.
std::string MakineAdi()
{
    char ad[256] = {};
    if (gethostname(ad, sizeof ad - 1) != 0 || !ad[0])
        std::strcpy(ad, "LOCALHOST");
    std::string s(ad);
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// ---- Sender ----

struct TGonderici;

// One accepted receiver: its socket, an eventfd that wakes its thread, and a queue of shared
// messages the thread writes out. The thread sets Bitti when it exits; BaglantiDurdur sets Durdur.
struct TBaglanti {
    int Soket = -1;
    int Uyan = -1;
    std::mutex Kilit;
    std::deque<TPaylasilanBayt> Kuyruk;
    std::atomic<bool> Durdur{false};
    std::atomic<bool> Bitti{false};
    std::thread Iplik;
};

// One sender: the listening socket and its accept thread, the connections, the metadata given to
// new receivers and the metadata received back. Kilit guards the connection list and both metadata
// containers; SaatKilit guards only the frame clock.
struct TGonderici {
    std::string TamAd;
    std::string Adres;
    NDIlib_source_t Kaynak{};
    bool SaatVideo = false;
    int Dinle = -1;
    int Uyan = -1;
    std::thread Kabul;
    std::atomic<bool> Durdur{false};

    std::mutex Kilit;
    std::condition_variable Degisti;
    std::vector<std::shared_ptr<TBaglanti>> Baglantilar;
    std::vector<std::string> BaglantiMeta;
    std::deque<std::string> GelenMeta;
    // Counts messages dropped from full connection queues.
    uint64_t DusenKare = 0;

    std::mutex SaatKilit;
    // Deadline of the next clocked frame, valid once SaatBasladi is set.
    TSaat::time_point SonrakiKare;
    bool SaatBasladi = false;

    // Counts connections whose thread has not finished; the caller holds Kilit.
    int Sayi()
    {
        int n = 0;
        for (const auto& b : Baglantilar)
            if (!b->Bitti.load())
                ++n;
        return n;
    }
};

std::mutex GKayitKilit;
std::map<std::string, uint16_t> GKayit; // full source name -> port, for receivers that give only a name
std::atomic<int> GBaslatSayisi{0};

// Per-connection thread. It polls the socket and the wake eventfd, parses metadata sent back by
// the receiver into g->GelenMeta, and drains b->Kuyruk to the socket. The shared_ptr is taken by
// value, so the connection stays alive for the thread even after it leaves the list.
void BaglantiCalis(TGonderici* g, std::shared_ptr<TBaglanti> b)
{
    pthread_setname_np(pthread_self(), "ndi-lb-bag");
    TBayt gelen;
    uint8_t tampon[16 * 1024];
    bool acik = true;
    while (acik && !b->Durdur.load()) {
        pollfd p[2] = {{b->Soket, POLLIN, 0}, {b->Uyan, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 && errno != EINTR)
            break;
        if (p[1].revents & POLLIN) {
            uint64_t sayi;
            // Drains the eventfd counter so it stops being readable; the queue is checked below in
            // either case.
            [[maybe_unused]] const ssize_t o = ::read(b->Uyan, &sayi, sizeof sayi);
        }
        if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t o = ::recv(b->Soket, tampon, sizeof tampon, 0);
            if (o <= 0)
                break;
            gelen.insert(gelen.end(), tampon, tampon + o);
            // Consumes every complete message in the buffer; a partial one stays for the next
            // recv.
            while (gelen.size() >= sizeof(TMesajBaslik)) {
                TMesajBaslik mb;
                std::memcpy(&mb, gelen.data(), sizeof mb);
                // A receiver only ever sends metadata; anything else or an oversized text ends it.
                if (mb.Tur != kTurMeta || mb.Uzunluk > kMetaSiniri) {
                    acik = false;
                    break;
                }
                if (gelen.size() < sizeof mb + mb.Uzunluk)
                    break;
                std::string metin(reinterpret_cast<const char*>(gelen.data() + sizeof mb), mb.Uzunluk);
                gelen.erase(gelen.begin(), gelen.begin() + sizeof mb + mb.Uzunluk);
                std::lock_guard k(g->Kilit);
                if (g->GelenMeta.size() >= kMetaKuyrukSiniri)
                    g->GelenMeta.pop_front();
                g->GelenMeta.push_back(std::move(metin));
                g->Degisti.notify_all();
            }
            if (gelen.size() > sizeof(TMesajBaslik) + kMetaSiniri)
                break;
        }
        // Pops one message under the lock and writes it without the lock, so frame sends are not
        // held up by a slow socket.
        for (;;) {
            TPaylasilanBayt m;
            {
                std::lock_guard k(b->Kilit);
                if (b->Kuyruk.empty())
                    break;
                m = std::move(b->Kuyruk.front());
                b->Kuyruk.pop_front();
            }
            if (!YazTam(b->Soket, m->data(), m->size())) {
                acik = false;
                break;
            }
        }
    }
    ::shutdown(b->Soket, SHUT_RDWR);
    // Bitti is set under g->Kilit, so a waiter's Sayi() predicate cannot miss the change, and the
    // notify wakes NDIlib_send_get_no_connections.
    std::lock_guard k(g->Kilit);
    b->Bitti.store(true);
    g->Degisti.notify_all();
}

// Both callers first remove the connection from g->Baglantilar under the lock. Nothing queues to
// it or writes its eventfd after that, so the descriptors can be closed once the thread has
// joined.
void BaglantiDurdur(TBaglanti& b)
{
    b.Durdur.store(true);
    Uyandir(b.Uyan);
    ::shutdown(b.Soket, SHUT_RDWR); // a write blocked on a slow receiver returns
    if (b.Iplik.joinable())
        b.Iplik.join();
    ::close(b.Soket);
    ::close(b.Uyan);
}

// stable_partition keeps live connections at the front in their original order. Finished ones are
// joined and closed after the lock is released.
void BitenleriTopla(TGonderici* g)
{
    std::vector<std::shared_ptr<TBaglanti>> biten;
    {
        std::lock_guard k(g->Kilit);
        auto it = std::stable_partition(g->Baglantilar.begin(), g->Baglantilar.end(),
                                        [](const auto& b) { return !b->Bitti.load(); });
        biten.assign(it, g->Baglantilar.end());
        g->Baglantilar.erase(it, g->Baglantilar.end());
    }
    for (auto& b : biten)
        BaglantiDurdur(*b);
}

// Accept loop. The 200 ms poll timeout also sets how often finished connections are collected by
// BitenleriTopla when nothing arrives.
void KabulCalis(TGonderici* g)
{
    pthread_setname_np(pthread_self(), "ndi-lb-kabul");
    while (!g->Durdur.load()) {
        pollfd p[2] = {{g->Dinle, POLLIN, 0}, {g->Uyan, POLLIN, 0}};
        const int r = ::poll(p, 2, 200);
        BitenleriTopla(g);
        if (r <= 0 || !(p[0].revents & POLLIN))
            continue;
        sockaddr_in es{};
        socklen_t esUz = sizeof es;
        const int fd = ::accept4(g->Dinle, reinterpret_cast<sockaddr*>(&es), &esUz, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        if (es.sin_family != AF_INET || es.sin_addr.s_addr != htonl(INADDR_LOOPBACK)) {
            ::close(fd);
            continue;
        }
        const int bir = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &bir, sizeof bir);
        auto b = std::make_shared<TBaglanti>();
        b->Soket = fd;
        b->Uyan = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        std::lock_guard k(g->Kilit);
        // Metadata first, so it is the receiver's first message; frames follow in the order sent.
        for (const std::string& m : g->BaglantiMeta)
            b->Kuyruk.push_back(MetaMesaj(m));
        g->Baglantilar.push_back(b);
        b->Iplik = std::thread(BaglantiCalis, g, b);
        // Wakes the new thread so it writes the queued metadata without waiting for input from the
        // receiver; its poll has no timeout.
        Uyandir(b->Uyan);
        g->Degisti.notify_all();
    }
}

// Paces clocked senders on a grid of d/n seconds per frame, e.g. 30000/1001 gives a period of
// 33366666 ns. Each call reserves the next slot under SaatKilit and sleeps outside it.
void SaatBekle(TGonderici* g, int n, int d)
{
    if (!g->SaatVideo || n <= 0 || d <= 0)
        return;
    const auto periyot = std::chrono::nanoseconds(int64_t(1e9 * double(d) / double(n)));
    std::unique_lock k(g->SaatKilit);
    const auto simdi = TSaat::now();
    // A frame a little late keeps the grid, so a short stall costs no slot; after an idle pause the clock
    // starts again from now instead of releasing a burst.
    if (!g->SaatBasladi || simdi > g->SonrakiKare + 3 * periyot) {
        // Example: with a 40 ms period and a deadline 150 ms in the past, more than 3 periods have
        // passed, so the grid restarts at now and this frame goes out without sleeping.
        g->SonrakiKare = simdi;
        g->SaatBasladi = true;
    }
    const auto hedef = g->SonrakiKare;
    g->SonrakiKare += periyot;
    k.unlock();
    // The lock is released before sleeping, so another caller can reserve the following slot
    // meanwhile.
    std::this_thread::sleep_until(hedef);
}

// ---- Receiver ----

struct TGelen {
    uint32_t Tur;
    TBayt Veri;
};

// One receiver: a reader thread fills Kuyruk from the socket and capture calls take from it.
// Handed-out frame buffers stay in Verilen, keyed by pixel pointer, until freed. Kilit guards the
// queue, Verilen, Soket and Bagli. YazKilit orders metadata writes against the reader closing the
// socket.
struct TAlici {
    std::mutex Kilit;
    std::condition_variable Geldi;
    std::deque<TGelen> Kuyruk;
    std::unordered_map<const uint8_t*, TBayt*> Verilen; // frames handed out, until freed
    int Soket = -1;
    bool Bagli = false;
    std::mutex YazKilit;
    std::atomic<bool> Durdur{false};
    std::thread Iplik;
    uint16_t Port = 0;
    std::string Ad;

    // Bounds each kind separately. With 3 frames already queued, the oldest frame is removed and
    // any metadata is left in place; the same applies at 64 metadata texts.
    void Ekle(TGelen g)
    {
        std::lock_guard k(Kilit);
        const size_t sinir = g.Tur == kTurGoruntu ? kAliciKuyrukKare : kMetaKuyrukSiniri;
        size_t ayni = 0;
        for (const TGelen& e : Kuyruk)
            if (e.Tur == g.Tur)
                ++ayni;
        if (ayni >= sinir) {
            auto it = std::find_if(Kuyruk.begin(), Kuyruk.end(), [&](const TGelen& e) { return e.Tur == g.Tur; });
            Kuyruk.erase(it);
        }
        Kuyruk.push_back(std::move(g));
        Geldi.notify_all();
    }
};

uint16_t PortBul(const NDIlib_source_t& kaynak)
{
    if (kaynak.p_url_address && *kaynak.p_url_address) {
        const std::string adres(kaynak.p_url_address);
        const size_t iki = adres.rfind(':');
        if (iki == std::string::npos)
            return 0;
        const std::string makine = adres.substr(0, iki);
        // Only this machine's loopback is served.
        if (makine != "127.0.0.1" && makine != "localhost")
            return 0;
        const long p = std::strtol(adres.c_str() + iki + 1, nullptr, 10);
        return p > 0 && p < 65536 ? uint16_t(p) : 0;
    }
    // Reached only when no address was given; an address that fails to parse is not retried by
    // name.
    if (kaynak.p_ndi_name) {
        std::lock_guard k(GKayitKilit);
        const auto it = GKayit.find(kaynak.p_ndi_name);
        return it == GKayit.end() ? 0 : it->second;
    }
    return 0;
}

// Reader thread. It connects, publishes the socket, and queues validated messages until a read
// fails. It then waits kAliciYenidenMs, or until stopped, and tries again. A failed socket() or
// connect() is retried in the same way.
void AliciCalis(TAlici* a)
{
    pthread_setname_np(pthread_self(), "ndi-lb-alici");
    while (!a->Durdur.load()) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in hedef{};
        hedef.sin_family = AF_INET;
        hedef.sin_port = htons(a->Port);
        hedef.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool bagli = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&hedef), sizeof hedef) == 0;
        if (bagli) {
            // Durdur is checked again under Kilit, the lock AliciKes sets it under. Either the
            // socket is published and AliciKes shuts it down, or this connection is dropped here.
            std::lock_guard k(a->Kilit);
            if (a->Durdur.load())
                bagli = false;
            else {
                a->Soket = fd;
                a->Bagli = true;
            }
        }
        while (bagli) {
            TMesajBaslik mb;
            if (!OkuTam(fd, reinterpret_cast<uint8_t*>(&mb), sizeof mb))
                break;
            // Bounds are checked before allocating, so a header can demand at most one
            // TGoruntuBaslik plus kGoruntuSiniri bytes.
            const bool gecerli = (mb.Tur == kTurMeta && mb.Uzunluk <= kMetaSiniri) ||
                                 (mb.Tur == kTurGoruntu && mb.Uzunluk >= sizeof(TGoruntuBaslik) &&
                                  mb.Uzunluk <= sizeof(TGoruntuBaslik) + kGoruntuSiniri);
            if (!gecerli)
                break;
            // The buffer starts uninitialised, and OkuTam overwrites all of it before it is used.
            TGelen g{mb.Tur, TBayt(mb.Uzunluk)};
            if (!OkuTam(fd, g.Veri.data(), g.Veri.size()))
                break;
            a->Ekle(std::move(g));
        }
        {
            std::lock_guard k(a->Kilit);
            a->Soket = -1;
            a->Bagli = false;
        }
        if (fd >= 0) {
            std::lock_guard y(a->YazKilit);
            ::close(fd);
        }
        std::unique_lock k(a->Kilit);
        // The Durdur predicate lets AliciKes cut the retry pause short.
        a->Geldi.wait_for(k, std::chrono::milliseconds(kAliciYenidenMs), [a] { return a->Durdur.load(); });
    }
}

// Stops the reader thread if one runs. shutdown unblocks a recv in progress, and Durdur is reset
// afterwards so the receiver can connect again.
void AliciKes(TAlici* a)
{
    if (!a->Iplik.joinable())
        return;
    {
        std::lock_guard k(a->Kilit);
        a->Durdur.store(true);
        if (a->Soket >= 0)
            ::shutdown(a->Soket, SHUT_RDWR);
        a->Geldi.notify_all();
    }
    a->Iplik.join();
    a->Durdur.store(false);
}

} // namespace

// ---- Entry points ----

LB_DISA bool NDIlib_initialize(void)
{
    // Only counted; no process-wide setup is needed, so it always returns true.
    GBaslatSayisi.fetch_add(1);
    return true;
}

LB_DISA void NDIlib_destroy(void)
{
    GBaslatSayisi.fetch_sub(1);
}

LB_DISA const char* NDIlib_version(void)
{
    return "Lumascrip loopback 1.0";
}

LB_DISA bool NDIlib_is_supported_CPU(void)
{
    return true;
}

LB_DISA NDIlib_send_instance_t NDIlib_send_create(const NDIlib_send_create_t* ayar)
{
    auto g = std::make_unique<TGonderici>();
    // A null or empty name falls back to "Loopback".
    const std::string ad = ayar && ayar->p_ndi_name && *ayar->p_ndi_name ? ayar->p_ndi_name : "Loopback";
    g->SaatVideo = ayar && ayar->clock_video;
    g->Dinle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (g->Dinle < 0)
        return nullptr;
    sockaddr_in yer{};
    yer.sin_family = AF_INET;
    yer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t uz = sizeof yer;
    if (::bind(g->Dinle, reinterpret_cast<sockaddr*>(&yer), sizeof yer) != 0 || ::listen(g->Dinle, 8) != 0 ||
        ::getsockname(g->Dinle, reinterpret_cast<sockaddr*>(&yer), &uz) != 0) {
        ::close(g->Dinle);
        return nullptr;
    }
    const uint16_t port = ntohs(yer.sin_port);
    g->TamAd = MakineAdi() + " (" + ad + ")";
    g->Adres = "127.0.0.1:" + std::to_string(port);
    // Kaynak points into TamAd and Adres, which live as long as the sender.
    g->Kaynak = {g->TamAd.c_str(), g->Adres.c_str()};
    g->Uyan = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    {
        std::lock_guard k(GKayitKilit);
        GKayit[g->TamAd] = port;
    }
    // release hands ownership to the caller; NDIlib_send_destroy deletes the object.
    g->Kabul = std::thread(KabulCalis, g.get());
    return g.release();
}

// Stops the accept loop first so no new connection appears. It then stops all connections,
// unregisters the name and closes the descriptors before deleting.
LB_DISA void NDIlib_send_destroy(NDIlib_send_instance_t p)
{
    auto* g = static_cast<TGonderici*>(p);
    if (!g)
        return;
    g->Durdur.store(true);
    Uyandir(g->Uyan);
    g->Kabul.join();
    std::vector<std::shared_ptr<TBaglanti>> hepsi;
    {
        std::lock_guard k(g->Kilit);
        // Connections are taken out under the lock and joined outside it, because each
        // BaglantiCalis ends by locking g->Kilit.
        hepsi.swap(g->Baglantilar);
    }
    for (auto& b : hepsi)
        BaglantiDurdur(*b);
    {
        std::lock_guard k(GKayitKilit);
        const auto it = GKayit.find(g->TamAd);
        if (it != GKayit.end())
            GKayit.erase(it);
    }
    ::close(g->Dinle);
    ::close(g->Uyan);
    delete g;
}

LB_DISA void NDIlib_send_send_video_v2(NDIlib_send_instance_t p, const NDIlib_video_frame_v2_t* kare)
{
    auto* g = static_cast<TGonderici*>(p);
    if (!g || !kare || !kare->p_data || kare->xres <= 0 || kare->yres <= 0)
        return;
    // A non-positive stride defaults to 4 bytes per pixel, e.g. xres 1920 gives 7680, and 1080
    // rows give 8294400 bytes, within the cap.
    const int stride = kare->line_stride_in_bytes > 0 ? kare->line_stride_in_bytes : kare->xres * 4;
    const size_t boyut = size_t(stride) * size_t(kare->yres);
    if (boyut > kGoruntuSiniri)
        return;
    // Pacing happens before the message is built and before g->Kilit is taken, so a sleeping
    // sender does not hold up accepts or queries.
    SaatBekle(g, kare->frame_rate_N, kare->frame_rate_D);

    auto m = std::make_shared<TBayt>(sizeof(TMesajBaslik) + sizeof(TGoruntuBaslik) + boyut);
    const TMesajBaslik mb{kTurGoruntu, uint32_t(sizeof(TGoruntuBaslik) + boyut)};
    const TGoruntuBaslik gb{kare->xres,
                            kare->yres,
                            uint32_t(kare->FourCC),
                            kare->frame_rate_N,
                            kare->frame_rate_D,
                            kare->picture_aspect_ratio,
                            int32_t(kare->frame_format_type),
                            stride,
                            kare->timecode,
                            kare->timestamp};
    std::memcpy(m->data(), &mb, sizeof mb);
    std::memcpy(m->data() + sizeof mb, &gb, sizeof gb);
    std::memcpy(m->data() + sizeof mb + sizeof gb, kare->p_data, boyut);
    // One shared message is queued to every connection, so the pixels are copied once whatever the
    // number of receivers.
    TPaylasilanBayt paylas = std::move(m);

    std::lock_guard k(g->Kilit);
    for (const auto& b : g->Baglantilar) {
        if (b->Bitti.load())
            continue;
        {
            std::lock_guard bk(b->Kilit);
            // A slow receiver loses its oldest waiting message rather than blocking the sender;
            // with a limit of 2, a third message pushes out the first.
            if (b->Kuyruk.size() >= kBaglantiKuyrukKare) {
                b->Kuyruk.pop_front();
                ++g->DusenKare;
            }
            b->Kuyruk.push_back(paylas);
        }
        Uyandir(b->Uyan);
    }
}

LB_DISA const NDIlib_source_t* NDIlib_send_get_source_name(NDIlib_send_instance_t p)
{
    auto* g = static_cast<TGonderici*>(p);
    return g ? &g->Kaynak : nullptr;
}

LB_DISA int NDIlib_send_get_no_connections(NDIlib_send_instance_t p, uint32_t beklemeMs)
{
    auto* g = static_cast<TGonderici*>(p);
    if (!g)
        return 0;
    std::unique_lock k(g->Kilit);
    // Waits until a live connection exists, the sender is stopping, or beklemeMs passes; with 0 it
    // just reports the current count.
    g->Degisti.wait_for(k, std::chrono::milliseconds(beklemeMs), [g] { return g->Sayi() > 0 || g->Durdur.load(); });
    return g->Sayi();
}

LB_DISA NDIlib_frame_type_e NDIlib_send_capture(NDIlib_send_instance_t p, NDIlib_metadata_frame_t* meta,
                                                uint32_t beklemeMs)
{
    auto* g = static_cast<TGonderici*>(p);
    if (!g || !meta)
        return NDIlib_frame_type_none;
    std::unique_lock k(g->Kilit);
    if (!g->Degisti.wait_for(k, std::chrono::milliseconds(beklemeMs), [g] { return !g->GelenMeta.empty(); }))
        return NDIlib_frame_type_none;
    const std::string metin = std::move(g->GelenMeta.front());
    g->GelenMeta.pop_front();
    // The copy includes the NUL and length counts it, e.g. "ab" gives 3. NDIlib_send_free_metadata
    // frees the buffer.
    meta->p_data = new char[metin.size() + 1];
    std::memcpy(meta->p_data, metin.c_str(), metin.size() + 1);
    meta->length = int(metin.size() + 1);
    meta->timecode = 0;
    return NDIlib_frame_type_metadata;
}

LB_DISA void NDIlib_send_free_metadata(NDIlib_send_instance_t, const NDIlib_metadata_frame_t* meta)
{
    if (meta)
        delete[] meta->p_data;
}

// Stored texts are queued only to receivers accepted later, not to ones already connected. At most
// 64 are kept, and further ones are ignored.
LB_DISA void NDIlib_send_add_connection_metadata(NDIlib_send_instance_t p, const NDIlib_metadata_frame_t* meta)
{
    auto* g = static_cast<TGonderici*>(p);
    if (!g || !meta || !meta->p_data)
        return;
    std::lock_guard k(g->Kilit);
    if (g->BaglantiMeta.size() < kMetaKuyrukSiniri)
        g->BaglantiMeta.push_back(MetaMetni(meta));
}

LB_DISA void NDIlib_send_clear_connection_metadata(NDIlib_send_instance_t p)
{
    auto* g = static_cast<TGonderici*>(p);
    if (!g)
        return;
    std::lock_guard k(g->Kilit);
    g->BaglantiMeta.clear();
}

LB_DISA NDIlib_recv_instance_t NDIlib_recv_create_v3(const NDIlib_recv_create_v3_t* ayar);
LB_DISA void NDIlib_recv_connect(NDIlib_recv_instance_t p, const NDIlib_source_t* kaynak)
{
    auto* a = static_cast<TAlici*>(p);
    if (!a)
        return;
    // Any previous connection is stopped first, so connecting to an unresolvable source leaves the
    // receiver disconnected.
    AliciKes(a);
    if (!kaynak)
        return;
    const uint16_t port = PortBul(*kaynak);
    if (port == 0)
        return;
    a->Port = port;
    // The reader thread connects in the background, so the call returns before any connection
    // exists.
    a->Iplik = std::thread(AliciCalis, a);
}

LB_DISA NDIlib_recv_instance_t NDIlib_recv_create_v3(const NDIlib_recv_create_v3_t* ayar)
{
    auto* a = new TAlici;
    // Connects at once only when the settings name a source by name or address.
    if (ayar && (ayar->source_to_connect_to.p_ndi_name || ayar->source_to_connect_to.p_url_address))
        NDIlib_recv_connect(a, &ayar->source_to_connect_to);
    return a;
}

LB_DISA void NDIlib_recv_destroy(NDIlib_recv_instance_t p)
{
    auto* a = static_cast<TAlici*>(p);
    if (!a)
        return;
    AliciKes(a);
    // Frames still handed out are freed here, which invalidates their p_data pointers.
    for (auto& [adres, veri] : a->Verilen)
        delete veri;
    delete a;
}

LB_DISA NDIlib_frame_type_e NDIlib_recv_capture_v2(NDIlib_recv_instance_t p, NDIlib_video_frame_v2_t* kare,
                                                   NDIlib_audio_frame_v2_t*, NDIlib_metadata_frame_t* meta,
                                                   uint32_t beklemeMs)
{
    auto* a = static_cast<TAlici*>(p);
    if (!a)
        return NDIlib_frame_type_none;
    // The deadline is fixed once, so wakeups and skipped kinds do not stretch the total wait
    // beyond beklemeMs.
    const auto son = TSaat::now() + std::chrono::milliseconds(beklemeMs);
    std::unique_lock k(a->Kilit);
    for (;;) {
        while (!a->Kuyruk.empty()) {
            TGelen g = std::move(a->Kuyruk.front());
            a->Kuyruk.pop_front();
            if (g.Tur == kTurGoruntu && kare) {
                TGoruntuBaslik gb;
                std::memcpy(&gb, g.Veri.data(), sizeof gb);
                // The received buffer is kept whole on the heap. p_data points past the
                // TGoruntuBaslik inside it, and Verilen maps that pointer back for freeing.
                auto* veri = new TBayt(std::move(g.Veri));
                *kare = NDIlib_video_frame_v2_t{};
                kare->xres = gb.xres;
                kare->yres = gb.yres;
                kare->FourCC = NDIlib_FourCC_video_type_e(gb.FourCC);
                kare->frame_rate_N = gb.frame_rate_N;
                kare->frame_rate_D = gb.frame_rate_D;
                kare->picture_aspect_ratio = gb.picture_aspect_ratio;
                kare->frame_format_type = NDIlib_frame_format_type_e(gb.frame_format_type);
                kare->timecode = gb.timecode;
                kare->timestamp = gb.timestamp;
                kare->line_stride_in_bytes = gb.line_stride_in_bytes;
                kare->p_data = veri->data() + sizeof gb;
                // A header that promises more rows than arrived is cut to what arrived.
                if (gb.line_stride_in_bytes <= 0 || gb.yres <= 0 ||
                    size_t(gb.line_stride_in_bytes) * size_t(gb.yres) > veri->size() - sizeof gb)
                    kare->yres = 0;
                a->Verilen[kare->p_data] = veri;
                return NDIlib_frame_type_video;
            }
            if (g.Tur == kTurMeta && meta) {
                // A NUL is appended and length counts it, as on the sender side.
                meta->p_data = new char[g.Veri.size() + 1];
                std::memcpy(meta->p_data, g.Veri.data(), g.Veri.size());
                meta->p_data[g.Veri.size()] = '\0';
                meta->length = int(g.Veri.size() + 1);
                meta->timecode = 0;
                return NDIlib_frame_type_metadata;
            }
            // Kinds the caller did not ask for are dropped, as the runtime does.
        }
        // Returns none only when the deadline passed with nothing queued; a wakeup with an empty
        // queue goes back to waiting.
        if (a->Geldi.wait_until(k, son) == std::cv_status::timeout && a->Kuyruk.empty())
            return NDIlib_frame_type_none;
    }
}

LB_DISA void NDIlib_recv_free_video_v2(NDIlib_recv_instance_t p, const NDIlib_video_frame_v2_t* kare)
{
    auto* a = static_cast<TAlici*>(p);
    if (!a || !kare)
        return;
    std::lock_guard k(a->Kilit);
    // Unknown pointers, including a frame already freed, are ignored.
    const auto it = a->Verilen.find(kare->p_data);
    if (it == a->Verilen.end())
        return;
    delete it->second;
    a->Verilen.erase(it);
}

LB_DISA void NDIlib_recv_free_metadata(NDIlib_recv_instance_t, const NDIlib_metadata_frame_t* meta)
{
    if (meta)
        delete[] meta->p_data;
}

// The receiver side of tests: is it connected, and metadata back to the sender.
LB_DISA int NDIlib_recv_get_no_connections(NDIlib_recv_instance_t p)
{
    auto* a = static_cast<TAlici*>(p);
    if (!a)
        return 0;
    std::lock_guard k(a->Kilit);
    // 1 while the reader thread holds an open connection, 0 between attempts.
    return a->Bagli ? 1 : 0;
}

LB_DISA bool NDIlib_recv_send_metadata(NDIlib_recv_instance_t p, const NDIlib_metadata_frame_t* meta)
{
    auto* a = static_cast<TAlici*>(p);
    if (!a || !meta)
        return false;
    // The message is built before the locks are taken; the whole write runs under YazKilit, so
    // messages from concurrent callers do not interleave on the socket.
    const TPaylasilanBayt m = MetaMesaj(MetaMetni(meta));
    // The reading thread closes the socket only under the write lock, so the number stays ours here.
    std::lock_guard y(a->YazKilit);
    int fd;
    {
        std::lock_guard k(a->Kilit);
        fd = a->Soket;
    }
    // False when not connected or when the write fails.
    return fd >= 0 && YazTam(fd, m->data(), m->size());
}
