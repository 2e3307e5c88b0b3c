#pragma once

#include <platform/ndi/NdiArayuz.h>

#include <QString>

// The network-video runtime as the suite calls it: loaded on first use, one method per runtime call.
// Every method other than Yukle, Hata and Yol may be called only after Yukle returned true.
class INdiKutuphane {
public:
    virtual ~INdiKutuphane() = default;

    virtual bool Yukle() = 0;         // false + Hata(): not installed or an entry point is missing
    virtual QString Hata() const = 0; // one sentence a studio engineer can act on
    virtual QString Yol() const = 0;  // the file that was (or would be) loaded

    virtual bool IslemciDestekli() = 0; // NDIlib_is_supported_CPU
    virtual bool Baslat() = 0;          // NDIlib_initialize
    virtual void Bitir() = 0;           // NDIlib_destroy
    virtual QString Surum() = 0;        // NDIlib_version

    virtual NDIlib_send_instance_t GondericiOlustur(const NDIlib_send_create_t& ayar) = 0;
    virtual void GondericiYokEt(NDIlib_send_instance_t g) = 0;
    virtual void GoruntuGonder(NDIlib_send_instance_t g, const NDIlib_video_frame_v2_t& kare) = 0;
    virtual const NDIlib_source_t* KaynakGetir(NDIlib_send_instance_t g) = 0;
    virtual int BaglantiSayisi(NDIlib_send_instance_t g, uint32_t beklemeMs) = 0;
    virtual NDIlib_frame_type_e GondericiYakala(NDIlib_send_instance_t g, NDIlib_metadata_frame_t* meta,
                                                uint32_t beklemeMs) = 0;
    virtual void GondericiMetaBirak(NDIlib_send_instance_t g, const NDIlib_metadata_frame_t& meta) = 0;
    virtual void BaglantiMetaEkle(NDIlib_send_instance_t g, const NDIlib_metadata_frame_t& meta) = 0;
    virtual void BaglantiMetaTemizle(NDIlib_send_instance_t g) = 0;

    virtual NDIlib_recv_instance_t AliciOlustur(const NDIlib_recv_create_v3_t& ayar) = 0;
    virtual void AliciYokEt(NDIlib_recv_instance_t a) = 0;
    virtual void AliciBagla(NDIlib_recv_instance_t a, const NDIlib_source_t* kaynak) = 0;
    virtual NDIlib_frame_type_e AliciYakala(NDIlib_recv_instance_t a, NDIlib_video_frame_v2_t* kare,
                                            NDIlib_metadata_frame_t* meta, uint32_t beklemeMs) = 0;
    virtual void AliciGoruntuBirak(NDIlib_recv_instance_t a, const NDIlib_video_frame_v2_t& kare) = 0;
    virtual void AliciMetaBirak(NDIlib_recv_instance_t a, const NDIlib_metadata_frame_t& meta) = 0;
};

// The process's runtime: the file named by LUMASCRIP_NDI_LIBRARY, else the standard library names.
// Nothing is loaded before its first Yukle.
INdiKutuphane& NdiKutuphane();
