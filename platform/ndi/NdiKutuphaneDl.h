/*
 * Declares the dlopen-backed implementation of INdiKutuphane. Each override forwards to one
 * pointer in the TGirisler table and passes references through as pointers. A caller must get true
 * from Yukle before any other call, because the table stays null otherwise. Load result, path and
 * error text are written during the single Ac run and only read afterwards.
 */
#pragma once

#include <platform/ndi/INdiKutuphane.h>

#include <QStringList>

#include <mutex>

// Loads the network-video runtime with dlopen on first use and resolves each entry point by name.
// The library stays loaded for the life of the process: its own threads may outlive our objects.
class TNdiKutuphaneDl final : public INdiKutuphane {
public:
    // Empty yol: LUMASCRIP_NDI_LIBRARY, else the standard names in turn.
    explicit TNdiKutuphaneDl(const QString& yol = QString());

    // Candidate names in trial order, with the higher soname version first.
    static QStringList StandartAdlar();

    bool Yukle() override;
    QString Hata() const override;
    QString Yol() const override;

    bool IslemciDestekli() override { return F.is_supported_CPU(); }
    bool Baslat() override { return F.initialize(); }
    void Bitir() override { F.destroy(); }
    QString Surum() override;

    NDIlib_send_instance_t GondericiOlustur(const NDIlib_send_create_t& ayar) override { return F.send_create(&ayar); }
    void GondericiYokEt(NDIlib_send_instance_t g) override { F.send_destroy(g); }
    void GoruntuGonder(NDIlib_send_instance_t g, const NDIlib_video_frame_v2_t& kare) override
    {
        F.send_send_video_v2(g, &kare);
    }
    const NDIlib_source_t* KaynakGetir(NDIlib_send_instance_t g) override { return F.send_get_source_name(g); }
    int BaglantiSayisi(NDIlib_send_instance_t g, uint32_t beklemeMs) override
    {
        return F.send_get_no_connections(g, beklemeMs);
    }
    // Metadata filled in here must be handed back through GondericiMetaBirak, which releases the
    // text the runtime allocated.
    NDIlib_frame_type_e GondericiYakala(NDIlib_send_instance_t g, NDIlib_metadata_frame_t* meta,
                                        uint32_t beklemeMs) override
    {
        return F.send_capture(g, meta, beklemeMs);
    }
    void GondericiMetaBirak(NDIlib_send_instance_t g, const NDIlib_metadata_frame_t& meta) override
    {
        F.send_free_metadata(g, &meta);
    }
    void BaglantiMetaEkle(NDIlib_send_instance_t g, const NDIlib_metadata_frame_t& meta) override
    {
        F.send_add_connection_metadata(g, &meta);
    }
    void BaglantiMetaTemizle(NDIlib_send_instance_t g) override { F.send_clear_connection_metadata(g); }

    NDIlib_recv_instance_t AliciOlustur(const NDIlib_recv_create_v3_t& ayar) override
    {
        return F.recv_create_v3(&ayar);
    }
    void AliciYokEt(NDIlib_recv_instance_t a) override { F.recv_destroy(a); }
    void AliciBagla(NDIlib_recv_instance_t a, const NDIlib_source_t* kaynak) override { F.recv_connect(a, kaynak); }
    // The audio argument is always passed as null, so audio is never captured through this
    // interface.
    NDIlib_frame_type_e AliciYakala(NDIlib_recv_instance_t a, NDIlib_video_frame_v2_t* kare,
                                    NDIlib_metadata_frame_t* meta, uint32_t beklemeMs) override
    {
        return F.recv_capture_v2(a, kare, nullptr, meta, beklemeMs);
    }
    // Each video frame returned by AliciYakala must be released here on the same receiver, and
    // metadata through AliciMetaBirak.
    void AliciGoruntuBirak(NDIlib_recv_instance_t a, const NDIlib_video_frame_v2_t& kare) override
    {
        F.recv_free_video_v2(a, &kare);
    }
    void AliciMetaBirak(NDIlib_recv_instance_t a, const NDIlib_metadata_frame_t& meta) override
    {
        F.recv_free_metadata(a, &meta);
    }

private:
    // One field per resolved entry point. All start null, and Ac copies the struct into F only
    // when every field was filled.
    struct TGirisler {
        NDIlib_initialize_f initialize = nullptr;
        NDIlib_destroy_f destroy = nullptr;
        NDIlib_version_f version = nullptr;
        NDIlib_is_supported_CPU_f is_supported_CPU = nullptr;
        NDIlib_send_create_f send_create = nullptr;
        NDIlib_send_destroy_f send_destroy = nullptr;
        NDIlib_send_send_video_v2_f send_send_video_v2 = nullptr;
        NDIlib_send_get_source_name_f send_get_source_name = nullptr;
        NDIlib_send_get_no_connections_f send_get_no_connections = nullptr;
        NDIlib_send_capture_f send_capture = nullptr;
        NDIlib_send_free_metadata_f send_free_metadata = nullptr;
        NDIlib_send_add_connection_metadata_f send_add_connection_metadata = nullptr;
        NDIlib_send_clear_connection_metadata_f send_clear_connection_metadata = nullptr;
        NDIlib_recv_create_v3_f recv_create_v3 = nullptr;
        NDIlib_recv_destroy_f recv_destroy = nullptr;
        NDIlib_recv_connect_f recv_connect = nullptr;
        NDIlib_recv_capture_v2_f recv_capture_v2 = nullptr;
        NDIlib_recv_free_video_v2_f recv_free_video_v2 = nullptr;
        NDIlib_recv_free_metadata_f recv_free_metadata = nullptr;
    };

    bool Ac();

    // Guards the single run of Ac; FYuklu holds its result for every later Yukle.
    std::once_flag FBirKez;
    bool FYuklu = false;
    // Path given to the constructor; empty selects the environment override or the standard names.
    QString FIstenenYol;
    // The path that loaded, or every candidate joined with commas when none did.
    QString FYol;
    // Message of the failure; it is never set on a successful load, so it stays empty then.
    QString FHata;
    // All null until a complete load; every forwarding method calls through it directly.
    TGirisler F;
};
