/*
 * Finds a top-level window by class and caption over a private xcb connection and copies its
 * client area, either with GetImage over the connection or, for scaled previews, through a MIT-SHM
 * segment attached to the server. Baglan opens the connection lazily, reconnects after an error,
 * and caches the root, the atoms and whether Composite 0.2 or later and SHM exist; every public
 * call goes through it first. PencereBul tries the window manager's client list, then a bounded
 * walk of the window tree. Each capture runs KaynakHazirla, then one image request, then
 * KaynakBirak. Redirected windows and the shared segment persist across calls until a reconnect or
 * destruction.
 */
#include "XcbPencereYakalayici.h"

#include <xcb/composite.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// xcb allocates replies and errors with malloc, so TCevap releases them with free when it goes out
// of scope.
struct TXcbSil {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using TCevap = std::unique_ptr<T, TXcbSil>;

// xcb_get_property counts its length in 32-bit units, so 1024 units give 4096 bytes; a longer text
// comes back cut and then fails to match.
constexpr quint32 kOzellikSinirDort = 1024;   // 4 KiB: class and caption texts
constexpr quint32 kIstemciListeSinir = 65536; // windows named by the window manager's client list
constexpr int kAgacDerinlik = 3;              // root, frame, client (and one wrapper)
// Only the first this-many children of each node are examined.
constexpr int kAgacDugumSinir = 20000;
constexpr int kBoyutSinir = 16384; // a window side beyond this is not a client area we copy

// Window classes and captions compare as the studio's lookup always did: ASCII letters without case.
bool AsciiEsitBayt(const QByteArray& a, const QString& b)
{
    // The QString is compared as UTF-8 bytes and only A to Z are folded, so "XTerm" matches
    // "xterm", but non-ASCII letters must match exactly; byte lengths must agree first.
    const QByteArray c = b.toUtf8();
    if (a.size() != c.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char x = a[i], y = c[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

TXcbPencereYakalayici::TXcbPencereYakalayici(const QByteArray& ekran) : FEkran(ekran) {}

TXcbPencereYakalayici::~TXcbPencereYakalayici()
{
    PaylasimliBirak();
    if (FBaglanti)
        xcb_disconnect(FBaglanti);
}

bool TXcbPencereYakalayici::Baglan()
{
    // A live connection is reused, and everything cached from it stays valid.
    if (FBaglanti && !xcb_connection_has_error(FBaglanti))
        return true;
    if (FBaglanti) {
        // The display went away: start over at the next call with a fresh connection.
        PaylasimliBirak();
        xcb_disconnect(FBaglanti);
        FBaglanti = nullptr;
        FYonlendirilen.clear();
    }
    // A null display name makes xcb use $DISPLAY; xcb_connect hands back a connection object even
    // on failure, so the error is checked and that object is still disconnected.
    xcb_connection_t* c = xcb_connect(FEkran.isEmpty() ? nullptr : FEkran.constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    FBaglanti = c;
    // Only the first screen's root window is used.
    FKok = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    FAtomNetIstemciListe = Atom("_NET_CLIENT_LIST");
    FAtomNetAd = Atom("_NET_WM_NAME");
    FAtomUtf8 = Atom("UTF8_STRING");
    // Reset so that a reconnect to a server without Composite does not keep the old flag.
    FComposite = false;
    const xcb_query_extension_reply_t* uzanti = xcb_get_extension_data(c, &xcb_composite_id);
    if (uzanti && uzanti->present) {
        // Asks for 0.4, and the server answers with the version it supports up to that.
        TCevap<xcb_composite_query_version_reply_t> surum(
            xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 4), nullptr));
        // Naming the window's pixmap needs 0.2.
        FComposite = surum && (surum->major_version > 0 || surum->minor_version >= 2);
    }
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    FShm = shm && shm->present;
    return true;
}

bool TXcbPencereYakalayici::CompositeVar()
{
    return Baglan() && FComposite;
}

quint32 TXcbPencereYakalayici::Atom(const char* ad)
{
    // only_if_exists is 1, so a name the server has never interned yields XCB_ATOM_NONE instead of
    // being created, and the lookups that depend on it are skipped.
    TCevap<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        FBaglanti, xcb_intern_atom(FBaglanti, 1, static_cast<uint16_t>(std::strlen(ad)), ad), nullptr));
    return r ? r->atom : quint32(XCB_ATOM_NONE);
}

QByteArray TXcbPencereYakalayici::Ozellik(TPencere pencere, quint32 ozellik, quint32 tur)
{
    // No atom means no window can carry the property.
    if (ozellik == XCB_ATOM_NONE)
        return {};
    TCevap<xcb_get_property_reply_t> r(xcb_get_property_reply(
        FBaglanti, xcb_get_property(FBaglanti, 0, pencere, ozellik, tur, 0, kOzellikSinirDort), nullptr));
    // The server reports a missing property with type NONE; this returns a null array, while a
    // present but empty property gives an empty, non-null one, which Eslesir relies on.
    if (!r || r->type == XCB_ATOM_NONE)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(r.get())),
                      xcb_get_property_value_length(r.get()));
}

bool TXcbPencereYakalayici::Eslesir(TPencere pencere, const QString& sinif, const QString& baslik)
{
    // WM_CLASS holds the instance and the class, each ended by a zero byte.
    const QList<QByteArray> parca = Ozellik(pencere, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
    // parca[1] is the class and the instance name is ignored; a value without its zero separator
    // gives one part and never matches.
    if (parca.size() < 2 || !AsciiEsitBayt(parca[1], sinif))
        return false;
    // The UTF-8 _NET_WM_NAME wins, and WM_NAME of any type is read only when it is absent, not
    // when it is empty.
    QByteArray ad = Ozellik(pencere, FAtomNetAd, FAtomUtf8);
    if (ad.isNull())
        ad = Ozellik(pencere, XCB_ATOM_WM_NAME, XCB_ATOM_ANY);
    return AsciiEsitBayt(ad, baslik);
}

IPencereYakalayici::TPencere TXcbPencereYakalayici::AgactaAra(TPencere ust, int derinlik, const QString& sinif,
                                                              const QString& baslik)
{
    // From the root with depth 3 this reaches children, grandchildren and great-grandchildren.
    if (derinlik <= 0)
        return 0;
    TCevap<xcb_query_tree_reply_t> agac(xcb_query_tree_reply(FBaglanti, xcb_query_tree(FBaglanti, ust), nullptr));
    if (!agac)
        return 0;
    const xcb_window_t* cocuk = xcb_query_tree_children(agac.get());
    const int adet = std::min(xcb_query_tree_children_length(agac.get()), kAgacDugumSinir);
    // All children of this node are checked before descending into any of them, so a match nearer
    // the top wins.
    for (int i = 0; i < adet; ++i)
        if (Eslesir(cocuk[i], sinif, baslik))
            return cocuk[i];
    for (int i = 0; i < adet; ++i)
        if (const TPencere w = AgactaAra(cocuk[i], derinlik - 1, sinif, baslik))
            return w;
    return 0;
}

IPencereYakalayici::TPencere TXcbPencereYakalayici::PencereBul(const QString& sinif, const QString& baslik)
{
    if (!Baglan())
        return 0;
    // A window manager lists the client windows; without one the clients are children of the root.
    if (FAtomNetIstemciListe != XCB_ATOM_NONE) {
        TCevap<xcb_get_property_reply_t> r(xcb_get_property_reply(
            FBaglanti,
            xcb_get_property(FBaglanti, 0, FKok, FAtomNetIstemciListe, XCB_ATOM_WINDOW, 0, kIstemciListeSinir),
            nullptr));
        if (r && r->format == 32) {
            const auto* liste = static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
            // The value length is in bytes, so dividing by 4 counts the 32-bit window ids.
            const int adet = xcb_get_property_value_length(r.get()) / 4;
            for (int i = 0; i < adet; ++i)
                if (Eslesir(liste[i], sinif, baslik))
                    return liste[i];
        }
    }
    // Also reached when the client list exists but holds no match, so windows the window manager
    // does not list are still found.
    return AgactaAra(FKok, kAgacDerinlik, sinif, baslik);
}

bool TXcbPencereYakalayici::KaynakHazirla(TPencere pencere, TKaynak& kaynak)
{
    if (pencere == 0 || !Baglan())
        return false;
    TCevap<xcb_get_window_attributes_reply_t> oz(
        xcb_get_window_attributes_reply(FBaglanti, xcb_get_window_attributes(FBaglanti, pencere), nullptr));
    if (!oz || oz->map_state != XCB_MAP_STATE_VIEWABLE) // hidden or minimised: no client area
        return false;
    TCevap<xcb_get_geometry_reply_t> g(
        xcb_get_geometry_reply(FBaglanti, xcb_get_geometry(FBaglanti, pencere), nullptr));
    if (!g || g->width == 0 || g->height == 0 || g->width > kBoyutSinir || g->height > kBoyutSinir)
        return false;
    if (g->depth != 24 && g->depth != 32)
        return false;
    const xcb_setup_t* kurulum = xcb_get_setup(FBaglanti);
    // The layout must be LSB-first, depth 24 or 32, stored in 32 bits per pixel, which is the byte
    // order copied straight into Format_RGB32 scan lines below.
    if (kurulum->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    bool bicimUygun = false;
    // If several formats share the depth, the last one decides.
    for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(kurulum); f.rem; xcb_format_next(&f))
        if (f.data->depth == g->depth)
            bicimUygun = f.data->bits_per_pixel == 32;
    if (!bicimUygun)
        return false;

    // Without Composite, or when the setup below fails, Pixmap stays none and the window itself is
    // read. At most two passes are made: a window redirected before is only named again, while a
    // failed redirect stops at once.
    kaynak = {pencere, XCB_NONE, g->width, g->height};
    // A window that is gone takes its redirection with it, and a new window may get its id (a restarted
    // program on the same connection slot): a window that no longer names a pixmap is set up anew, once.
    for (int deneme = 0; FComposite && deneme < 2 && kaynak.Pixmap == XCB_NONE; ++deneme) {
        if (!FYonlendirilen.contains(pencere)) {
            TCevap<xcb_generic_error_t> hata(
                xcb_request_check(FBaglanti, xcb_composite_redirect_window_checked(FBaglanti, pencere,
                                                                                   XCB_COMPOSITE_REDIRECT_AUTOMATIC)));
            if (hata)
                break;
            FYonlendirilen.insert(pencere);
        }
        const xcb_pixmap_t resim = xcb_generate_id(FBaglanti);
        TCevap<xcb_generic_error_t> hata(
            xcb_request_check(FBaglanti, xcb_composite_name_window_pixmap_checked(FBaglanti, pencere, resim)));
        if (hata) {
            // Forgetting the window makes the second pass redirect it again before naming its
            // pixmap.
            FYonlendirilen.remove(pencere);
            continue;
        }
        kaynak.Pixmap = resim;
        kaynak.Cizilebilir = resim;
    }
    // true even without a pixmap; the caller then reads the window directly.
    return true;
}

void TXcbPencereYakalayici::KaynakBirak(const TKaynak& kaynak)
{
    if (kaynak.Pixmap != XCB_NONE)
        xcb_free_pixmap(FBaglanti, kaynak.Pixmap);
    // Flush so the free reaches the server even when no further request follows.
    xcb_flush(FBaglanti);
}

QImage TXcbPencereYakalayici::IstemciYakala(TPencere pencere)
{
    TKaynak k;
    if (!KaynakHazirla(pencere, k))
        return {};
    TCevap<xcb_get_image_reply_t> r(xcb_get_image_reply(
        FBaglanti,
        xcb_get_image(FBaglanti, XCB_IMAGE_FORMAT_Z_PIXMAP, k.Cizilebilir, 0, 0, k.Genislik, k.Yukseklik, ~0u),
        nullptr));
    // Released before the checks below, so the pixmap is freed on every path once preparation
    // succeeded.
    KaynakBirak(k);
    const qsizetype satir = qsizetype(k.Genislik) * 4;
    // Rows are read at a stride of width*4 with no row padding; an 800x600 window therefore needs
    // at least 1 920 000 bytes, and a shorter reply is refused.
    if (!r || xcb_get_image_data_length(r.get()) < satir * k.Yukseklik)
        return {};
    QImage sonuc(k.Genislik, k.Yukseklik, QImage::Format_RGB32);
    const uint8_t* veri = xcb_get_image_data(r.get());
    for (int y = 0; y < k.Yukseklik; ++y) {
        auto* hedef = reinterpret_cast<quint32*>(sonuc.scanLine(y));
        std::memcpy(hedef, veri + y * satir, satir);
        // The server leaves the padding byte of a 24-bit pixel undefined.
        for (int x = 0; x < k.Genislik; ++x)
            hedef[x] |= 0xFF000000u;
    }
    return sonuc;
}

bool TXcbPencereYakalayici::PaylasimliHazirla(qsizetype bayt)
{
    // A segment already attached and large enough is reused; a larger request replaces it, so it
    // only grows until a reconnect.
    if (FShmSegment && FShmBayt >= bayt)
        return true;
    PaylasimliBirak();
    const int kimlik = shmget(IPC_PRIVATE, size_t(bayt), IPC_CREAT | 0600);
    if (kimlik < 0)
        return false;
    void* adres = shmat(kimlik, nullptr, 0);
    if (adres == reinterpret_cast<void*>(-1)) {
        shmctl(kimlik, IPC_RMID, nullptr);
        return false;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(FBaglanti);
    TCevap<xcb_generic_error_t> hata(
        xcb_request_check(FBaglanti, xcb_shm_attach_checked(FBaglanti, segment, uint32_t(kimlik), 0)));
    // Marked for removal at once: it goes away with the last detach, also when this process dies.
    shmctl(kimlik, IPC_RMID, nullptr);
    if (hata) {
        shmdt(adres);
        FShm = false; // a server on another machine, or one that refuses: the copy over the connection
        return false;
    }
    FShmSegment = segment;
    FShmAdres = adres;
    FShmBayt = bayt;
    return true;
}

void TXcbPencereYakalayici::PaylasimliBirak()
{
    // The detach is sent only over a live connection, but the local mapping is removed in every
    // case.
    if (FShmSegment && FBaglanti && !xcb_connection_has_error(FBaglanti)) {
        xcb_shm_detach(FBaglanti, FShmSegment);
        xcb_flush(FBaglanti);
    }
    if (FShmAdres)
        shmdt(FShmAdres);
    FShmSegment = 0;
    FShmAdres = nullptr;
    FShmBayt = 0;
}

QImage TXcbPencereYakalayici::IstemciYakalaOlcekli(TPencere pencere, double bolen, QSize enFazla)
{
    // Without SHM, the base class copies the whole area over the connection and then crops and
    // scales it.
    if (!Baglan() || !FShm)
        return IPencereYakalayici::IstemciYakalaOlcekli(pencere, bolen, enFazla);
    TKaynak k;
    if (!KaynakHazirla(pencere, k))
        return {};
    // Only the kept top-left area goes into the segment: 1920x1080 with bolen 2 gives 960x540,
    // which is 2 073 600 bytes.
    const QSize alan = KirpAlan(QSize(k.Genislik, k.Yukseklik), bolen);
    const qsizetype satir = qsizetype(alan.width()) * 4;
    if (!PaylasimliHazirla(satir * alan.height())) {
        KaynakBirak(k);
        // FShm still true means a local failure such as shmget or shmat, so this capture gives up.
        // FShm false means the server refused the attach, so this and every later call fall back
        // to the base class.
        return FShm ? QImage() : IPencereYakalayici::IstemciYakalaOlcekli(pencere, bolen, enFazla);
    }
    // The server writes the pixels into the segment at offset 0, and the reply itself carries no
    // pixel data.
    TCevap<xcb_shm_get_image_reply_t> r(xcb_shm_get_image_reply(
        FBaglanti,
        xcb_shm_get_image(FBaglanti, k.Cizilebilir, 0, 0, uint16_t(alan.width()), uint16_t(alan.height()), ~0u,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, FShmSegment, 0),
        nullptr));
    KaynakBirak(k);
    if (!r)
        return {};
    // Only the sampled pixels are read out of the segment.
    const QImage sarili(static_cast<const uchar*>(FShmAdres), alan.width(), alan.height(), satir, QImage::Format_RGB32);
    QImage sonuc = sarili.scaled(enFazla.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::FastTransformation);
    if (sonuc.constBits() == sarili.constBits())
        sonuc = sonuc.copy(); // same size: the segment is used again at the next capture
    // The alpha byte is forced to opaque as in IstemciYakala, but only on the kept pixels.
    for (int y = 0; y < sonuc.height(); ++y) {
        auto* hedef = reinterpret_cast<quint32*>(sonuc.scanLine(y));
        for (int x = 0; x < sonuc.width(); ++x)
            hedef[x] |= 0xFF000000u;
    }
    return sonuc;
}
