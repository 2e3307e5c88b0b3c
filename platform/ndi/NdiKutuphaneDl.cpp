/*
 * Opens the network-video runtime as a shared library on first demand and fills a table of
 * function pointers from it; every forwarding method of the class calls through that table. Yukle
 * runs Ac once through call_once. Ac picks the candidate paths, dlopens the first one that loads,
 * then resolves each required symbol. It installs the table only if all symbols are found. Hata
 * and Yol report what was tried and why it failed, and NdiKutuphane hands out one process-wide
 * instance.
 */
#include "NdiKutuphaneDl.h"

#include <QFile>

#include <dlfcn.h>

namespace {

// Resolves one symbol into a typed function pointer. On a miss it overwrites hata, so with the
// chained && in Ac the message names only the first missing symbol.
template <typename F> bool Coz(void* tutamac, const char* ad, F& hedef, QString& hata, const QString& yol)
{
    hedef = reinterpret_cast<F>(dlsym(tutamac, ad));
    if (!hedef)
        hata = QStringLiteral("The NDI runtime %1 lacks %2.").arg(yol, QLatin1String(ad));
    return hedef != nullptr;
}

} // namespace

TNdiKutuphaneDl::TNdiKutuphaneDl(const QString& yol) : FIstenenYol(yol) {}

QStringList TNdiKutuphaneDl::StandartAdlar()
{
    return {QStringLiteral("libndi.so.6"), QStringLiteral("libndi.so.5"), QStringLiteral("libndi.so")};
}

bool TNdiKutuphaneDl::Yukle()
{
    // Concurrent first callers block until Ac returns, and later calls return the stored result,
    // so a failed load is not attempted again.
    std::call_once(FBirKez, [this] { FYuklu = Ac(); }); // first use only, never at program start
    return FYuklu;
}

QString TNdiKutuphaneDl::Hata() const
{
    return FHata;
}

QString TNdiKutuphaneDl::Yol() const
{
    return FYol;
}

QString TNdiKutuphaneDl::Surum()
{
    // Needs a successful Yukle first, because F.version stays null until then.
    const char* s = F.version();
    return s ? QString::fromUtf8(s) : QString();
}

bool TNdiKutuphaneDl::Ac()
{
    QStringList adaylar;
    // The explicit path comes first, then the environment override, then the standard names. Only
    // the last gives more than one candidate, and libndi.so.6 is tried before libndi.so.5.
    if (!FIstenenYol.isEmpty())
        adaylar << FIstenenYol;
    else if (const QByteArray ortam = qgetenv("LUMASCRIP_NDI_LIBRARY"); !ortam.isEmpty())
        adaylar << QFile::decodeName(ortam);
    else
        adaylar = StandartAdlar();

    void* tutamac = nullptr;
    QString sonHata;
    for (const QString& aday : adaylar) {
        // RTLD_NOW binds every symbol during the open, so an unresolvable library fails here
        // rather than at its first call. RTLD_LOCAL keeps its symbols out of the global namespace.
        tutamac = dlopen(QFile::encodeName(aday).constData(), RTLD_NOW | RTLD_LOCAL);
        if (tutamac) {
            FYol = aday;
            break;
        }
        // Each failure overwrites sonHata, so the message carries only the last candidate's
        // dlerror text.
        const char* e = dlerror();
        sonHata = e ? QString::fromLocal8Bit(e) : QString();
    }
    if (!tutamac) {
        // On failure Yol lists every candidate, e.g. "libndi.so.6, libndi.so.5, libndi.so".
        FYol = adaylar.join(QStringLiteral(", "));
        FHata = QStringLiteral("The NDI runtime is not installed (%1 could not be loaded: %2).").arg(FYol, sonHata);
        return false;
    }

    // Symbols are resolved into a local table, so F stays all-null unless every symbol was found.
    TGirisler g;
    const bool tamam =
        Coz(tutamac, "NDIlib_initialize", g.initialize, FHata, FYol) &&
        Coz(tutamac, "NDIlib_destroy", g.destroy, FHata, FYol) &&
        Coz(tutamac, "NDIlib_version", g.version, FHata, FYol) &&
        Coz(tutamac, "NDIlib_is_supported_CPU", g.is_supported_CPU, FHata, FYol) &&
        Coz(tutamac, "NDIlib_send_create", g.send_create, FHata, FYol) &&
        Coz(tutamac, "NDIlib_send_destroy", g.send_destroy, FHata, FYol) &&
        Coz(tutamac, "NDIlib_send_send_video_v2", g.send_send_video_v2, FHata, FYol) &&
        Coz(tutamac, "NDIlib_send_get_source_name", g.send_get_source_name, FHata, FYol) &&
        Coz(tutamac, "NDIlib_send_get_no_connections", g.send_get_no_connections, FHata, FYol) &&
        Coz(tutamac, "NDIlib_send_capture", g.send_capture, FHata, FYol) &&
        Coz(tutamac, "NDIlib_send_free_metadata", g.send_free_metadata, FHata, FYol) &&
        Coz(tutamac, "NDIlib_send_add_connection_metadata", g.send_add_connection_metadata, FHata, FYol) &&
        Coz(tutamac, "NDIlib_send_clear_connection_metadata", g.send_clear_connection_metadata, FHata, FYol) &&
        Coz(tutamac, "NDIlib_recv_create_v3", g.recv_create_v3, FHata, FYol) &&
        Coz(tutamac, "NDIlib_recv_destroy", g.recv_destroy, FHata, FYol) &&
        Coz(tutamac, "NDIlib_recv_connect", g.recv_connect, FHata, FYol) &&
        Coz(tutamac, "NDIlib_recv_capture_v2", g.recv_capture_v2, FHata, FYol) &&
        Coz(tutamac, "NDIlib_recv_free_video_v2", g.recv_free_video_v2, FHata, FYol) &&
        Coz(tutamac, "NDIlib_recv_free_metadata", g.recv_free_metadata, FHata, FYol);
    if (!tamam) {
        // Not usable, so nothing of it may run; closing is safe because no entry point was called.
        dlclose(tutamac);
        return false;
    }
    F = g;
    return true;
}

INdiKutuphane& NdiKutuphane()
{
    // Constructed on first call with an empty path, so the environment override and the standard
    // names apply; C++ makes this first construction thread-safe.
    static TNdiKutuphaneDl kutuphane;
    return kutuphane;
}
