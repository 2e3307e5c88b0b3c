/*
 * Stands in for the runtime in tests. Public flags chosen by the test decide what each call
 * returns, and public counters and fields record what the code under test asked for. Private
 * queues carry data between the test side and the runtime side. Calls that touch the queues or
 * counters lock one mutex. A condition variable lets blocking calls such as BaglantiSayisi and
 * AliciYakala wake as soon as the test supplies a connection count or a frame. Handles are the
 * addresses of two private ints, so they are non-null and distinct but carry no data.
 */
#pragma once

#include <platform/ndi/INdiKutuphane.h>

#include <QByteArray>
#include <QList>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

// An in-memory runtime that records every call; linked by tests only. Safe from any thread.
class TNdiKutuphaneSahte final : public INdiKutuphane {
public:
    // One recorded or queued frame: the descriptor plus an owned copy of its pixels, so the record
    // outlives the caller's buffer.
    struct TKare {
        NDIlib_video_frame_v2_t Tanim{}; // p_data points nowhere once recorded
        QByteArray Veri;                 // line_stride_in_bytes x yres bytes as sent
    };

    // Outcomes the test chooses.
    bool Yuklenebilir = true;
    bool IslemciVar = true;
    bool BaslatSonuc = true;
    bool GondericiVerir = true;
    bool KaynakVerir = true;
    QString SurumMetni = QStringLiteral("5.6.0 sahte");
    // KaynakGetir returns pointers into these two strings, so changing them invalidates a source
    // returned earlier.
    std::string KaynakAd = "MAKINE (Lumascrip Studio)";
    std::string KaynakAdres = "127.0.0.1:5961";

    // What happened.
    int BaslatSayisi = 0;
    int BitirSayisi = 0;
    int GondericiYokEtSayisi = 0;
    // Settings from the latest GondericiOlustur, copied so a test can read them after the call.
    // OlusturGrupVar tells a null group list apart from an empty one.
    std::string OlusturAd;
    std::string OlusturGrup;
    bool OlusturGrupVar = false;
    bool OlusturSaatVideo = false;

    bool Yukle() override { return Yuklenebilir; }
    QString Hata() const override
    {
        return Yuklenebilir ? QString() : QStringLiteral("The NDI runtime is not installed (sahte).");
    }
    QString Yol() const override { return QStringLiteral("sahte"); }
    bool IslemciDestekli() override { return IslemciVar; }
    bool Baslat() override
    {
        std::lock_guard k(FKilit);
        ++BaslatSayisi;
        return BaslatSonuc;
    }
    void Bitir() override
    {
        std::lock_guard k(FKilit);
        ++BitirSayisi;
    }
    QString Surum() override { return SurumMetni; }

    NDIlib_send_instance_t GondericiOlustur(const NDIlib_send_create_t& ayar) override
    {
        std::lock_guard k(FKilit);
        OlusturAd = ayar.p_ndi_name ? ayar.p_ndi_name : "";
        OlusturGrupVar = ayar.p_groups != nullptr;
        OlusturGrup = ayar.p_groups ? ayar.p_groups : "";
        OlusturSaatVideo = ayar.clock_video;
        // Returns FGonderici's address when GondericiVerir is set, and null otherwise so a test
        // can make sender creation fail.
        return GondericiVerir ? static_cast<NDIlib_send_instance_t>(&FGonderici) : nullptr;
    }
    void GondericiYokEt(NDIlib_send_instance_t) override
    {
        std::lock_guard k(FKilit);
        ++GondericiYokEtSayisi;
    }
    void GoruntuGonder(NDIlib_send_instance_t, const NDIlib_video_frame_v2_t& kare) override
    {
        // Pixels are copied before the lock is taken, and the lock covers only the push and the
        // wakeup. The size is stride times rows, e.g. 7680 x 1080 = 8294400 bytes.
        TKare k;
        k.Tanim = kare;
        k.Tanim.p_data = nullptr;
        if (kare.p_data)
            k.Veri = QByteArray(reinterpret_cast<const char*>(kare.p_data),
                                qsizetype(kare.line_stride_in_bytes) * kare.yres);
        std::lock_guard g(FKilit);
        FGonderilen.push_back(std::move(k));
        FDegisti.notify_all();
    }
    const NDIlib_source_t* KaynakGetir(NDIlib_send_instance_t) override
    {
        // FKaynak is rebuilt on every call, without the lock, so edits to KaynakAd or KaynakAdres
        // show up.
        FKaynak = {KaynakAd.c_str(), KaynakAdres.c_str()};
        return KaynakVerir ? &FKaynak : nullptr;
    }
    int BaglantiSayisi(NDIlib_send_instance_t, uint32_t beklemeMs) override
    {
        std::unique_lock k(FKilit);
        // Counts the query and notifies before blocking. It returns within beklemeMs with
        // FBaglanti, which may still be 0 after a timeout.
        ++FBaglantiSorgu;
        FDegisti.notify_all();
        FDegisti.wait_for(k, std::chrono::milliseconds(beklemeMs), [this] { return FBaglanti > 0; });
        return FBaglanti;
    }
    NDIlib_frame_type_e GondericiYakala(NDIlib_send_instance_t, NDIlib_metadata_frame_t* meta, uint32_t) override
    {
        std::lock_guard k(FKilit);
        // Takes one text queued by GelenMetaEkle and keeps it in the deque FVerilenMeta. Pushing
        // to a deque does not move existing elements, so earlier p_data pointers stay valid.
        // length includes the NUL added on queueing, e.g. "ab" gives 3.
        if (!meta || FGelenMeta.empty())
            return NDIlib_frame_type_none;
        FVerilenMeta.push_back(FGelenMeta.front());
        FGelenMeta.pop_front();
        meta->p_data = FVerilenMeta.back().data();
        meta->length = int(FVerilenMeta.back().size());
        meta->timecode = 0;
        return NDIlib_frame_type_metadata;
    }
    // Only counts the release; FVerilenMeta keeps every handed-out text until the fake is
    // destroyed.
    void GondericiMetaBirak(NDIlib_send_instance_t, const NDIlib_metadata_frame_t&) override
    {
        std::lock_guard k(FKilit);
        ++FMetaBirakilan;
    }
    void BaglantiMetaEkle(NDIlib_send_instance_t, const NDIlib_metadata_frame_t& meta) override
    {
        std::lock_guard k(FKilit);
        // Stores the text up to its first NUL together with the caller's length and timecode, so a
        // test can check all three.
        FBaglantiMeta.push_back({std::string(meta.p_data ? meta.p_data : ""), meta.length, meta.timecode});
    }
    void BaglantiMetaTemizle(NDIlib_send_instance_t) override
    {
        std::lock_guard k(FKilit);
        FBaglantiMeta.clear();
    }

    NDIlib_recv_instance_t AliciOlustur(const NDIlib_recv_create_v3_t& ayar) override
    {
        // Not locked; it only records the requested colour format.
        AliciRenk = ayar.color_format;
        return static_cast<NDIlib_recv_instance_t>(&FAlici);
    }
    void AliciYokEt(NDIlib_recv_instance_t) override {}
    void AliciBagla(NDIlib_recv_instance_t, const NDIlib_source_t* kaynak) override
    {
        std::lock_guard k(FKilit);
        // A null source or a null field is recorded as an empty string.
        BaglananAd = kaynak && kaynak->p_ndi_name ? kaynak->p_ndi_name : "";
        BaglananAdres = kaynak && kaynak->p_url_address ? kaynak->p_url_address : "";
    }
    NDIlib_frame_type_e AliciYakala(NDIlib_recv_instance_t, NDIlib_video_frame_v2_t* kare, NDIlib_metadata_frame_t*,
                                    uint32_t beklemeMs) override
    {
        std::unique_lock k(FKilit);
        ++FYakalamaSayisi;
        FDegisti.notify_all();
        // Waits up to beklemeMs for a frame queued by AliciKareEkle and returns none on timeout;
        // the metadata argument is never filled.
        if (!FDegisti.wait_for(k, std::chrono::milliseconds(beklemeMs), [this] { return !FAliciKareler.empty(); }))
            return NDIlib_frame_type_none;
        // The frame moves into FVerilenKare, so its pixels stay valid only until the next
        // successful capture, whether or not AliciGoruntuBirak was called.
        FVerilenKare = std::move(FAliciKareler.front());
        FAliciKareler.pop_front();
        if (kare) {
            *kare = FVerilenKare.Tanim;
            kare->p_data = reinterpret_cast<uint8_t*>(FVerilenKare.Veri.data());
        }
        return NDIlib_frame_type_video;
    }
    void AliciGoruntuBirak(NDIlib_recv_instance_t, const NDIlib_video_frame_v2_t&) override
    {
        std::lock_guard k(FKilit);
        ++FAliciBirakilan;
    }
    void AliciMetaBirak(NDIlib_recv_instance_t, const NDIlib_metadata_frame_t&) override {}

    // Test side.
    struct TMeta {
        std::string Metin;
        int Uzunluk;
        int64_t Zaman;
    };
    // Sets the count and wakes any BaglantiSayisi waiting for it to become positive.
    void BaglantiAyarla(int n)
    {
        std::lock_guard k(FKilit);
        FBaglanti = n;
        FDegisti.notify_all();
    }
    void GelenMetaEkle(const std::string& metin)
    {
        std::lock_guard k(FKilit);
        // Appends a NUL so the p_data later handed out is a C string.
        FGelenMeta.push_back(std::vector<char>(metin.begin(), metin.end()));
        FGelenMeta.back().push_back('\0');
    }
    void AliciKareEkle(TKare kare)
    {
        std::lock_guard k(FKilit);
        FAliciKareler.push_back(std::move(kare));
        FDegisti.notify_all();
    }
    // Returns a copy under the lock, so a test can inspect it while sends continue.
    std::vector<TKare> Gonderilen() const
    {
        std::lock_guard k(FKilit);
        return FGonderilen;
    }
    size_t GonderilenSayisi() const
    {
        std::lock_guard k(FKilit);
        return FGonderilen.size();
    }
    std::vector<TMeta> BaglantiMeta() const
    {
        std::lock_guard k(FKilit);
        return FBaglantiMeta;
    }
    int BaglantiSorgu() const
    {
        std::lock_guard k(FKilit);
        return FBaglantiSorgu;
    }
    int MetaBirakilan() const
    {
        std::lock_guard k(FKilit);
        return FMetaBirakilan;
    }
    int AliciBirakilan() const
    {
        std::lock_guard k(FKilit);
        return FAliciBirakilan;
    }
    int YakalamaSayisi() const
    {
        std::lock_guard k(FKilit);
        return FYakalamaSayisi;
    }
    // Holds the enum's max value until AliciOlustur overwrites it.
    NDIlib_recv_color_format_e AliciRenk = NDIlib_recv_color_format_max;
    std::string BaglananAd, BaglananAdres;

private:
    mutable std::mutex FKilit;
    std::condition_variable FDegisti;
    int FGonderici = 0, FAlici = 0; // addresses only
    NDIlib_source_t FKaynak{};
    int FBaglanti = 0;
    int FBaglantiSorgu = 0;
    int FMetaBirakilan = 0;
    int FAliciBirakilan = 0;
    int FYakalamaSayisi = 0;
    std::vector<TKare> FGonderilen;
    std::vector<TMeta> FBaglantiMeta;
    std::deque<std::vector<char>> FGelenMeta;
    // Keeps every text handed out by GondericiYakala alive for the fake's lifetime.
    std::deque<std::vector<char>> FVerilenMeta;
    std::deque<TKare> FAliciKareler;
    // Owns the pixels of the most recently captured frame.
    TKare FVerilenKare;
};
