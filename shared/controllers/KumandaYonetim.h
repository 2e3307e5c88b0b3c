#pragma once

#include <shared/controllers/Kumanda.h>
#include <shared/thread/Isci.h>

#include <QList>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class IDonanimIzleyici;
class IWmiSorgu;
class QTimer;

// Finds the hand controllers, keeps one open TKumanda per controller port, remembers every hand-set
// heard and lists the recognised USB and HID controllers; refreshes itself 200 ms after the last
// device arrival or removal. Lives on the main thread; only the timer-started refresh runs on a worker.
class TKumandaYonetim {
public:
    static constexpr int kGuncelleGecikmeMs = 200;

    // Device queries and notices from udev.
    explicit TKumandaYonetim(TDevir& devir = Devir());
    // Given queries and notices (izleyici may be null: no notices); neither is owned.
    TKumandaYonetim(IWmiSorgu& sorgu, IDonanimIzleyici* izleyici, TDevir& devir = Devir());
    ~TKumandaYonetim();
    TKumandaYonetim(const TKumandaYonetim&) = delete;
    TKumandaYonetim& operator=(const TKumandaYonetim&) = delete;

    // One full refresh; returns at once when one is already running. Any thread.
    void Guncelle();
    // Restarts the refresh timer, so a burst of notices gives one refresh after its last notice.
    void DonanimDegisti();
    bool Guncelleniyor() const { return FGuncelleniyor.load(); }

    TKumandaOkunduOlay OnKumandaOkundu; // every frame of every controller, after the hand-set list
    TKumandaTusOlay OnTusUzunBasildi;   // every controller's long press, forwarded

    // Main thread only.
    const QList<TKumandaPort>& ListePortlar() const { return FListePortlar; }
    QList<TKumanda*> ListeKumandalar() const;
    const QList<TKumandaCihaz>& ListeElcikler() const { return FListeElcikler; }
    const QList<TKumandaCihaz>& ListeUSB() const { return FListeUSB; }
    // Device paths of LUMASCRIP_SERIAL_PORTS, read when the manager was made.
    const QStringList& EkPortlar() const { return FEkPortlar; }

private:
    void Baslat(IDonanimIzleyici* izleyici);
    void DonanimGuncelleSaat_OnTimer();
    void PortlariGuncelle();
    void UsbCihazlariGuncelle();
    void KumandalariTemizle();
    void KumandalariOlustur();
    void KumandaEkle(const TKumandaPort& port);
    int KumandaIndeksBul(const QString& port) const;
    void ElcikGuncelle(TKumanda* kumanda);
    int ElcikIndeksBul(const QString& turAd, const QString& model, const QString& seri) const;
    void Kumanda_OnKumandaOkundu(TKumanda* sender);
    void Kumanda_OnTusUzunBasildi(TKumanda* sender, TKumandaTus tus);
    // Runs a step that changes lists or controllers on the main thread; false when it was dropped.
    bool AnaIplikte(std::function<void()> adim);

    std::unique_ptr<IWmiSorgu> FSahipSorgu;
    std::unique_ptr<IDonanimIzleyici> FSahipIzleyici;
    IWmiSorgu& FSorgu;
    IDonanimIzleyici* FIzleyici = nullptr;
    TDevir& FDevir;

    std::unique_ptr<QTimer> FDonanimGuncelleSaat;
    std::atomic<bool> FGuncelleniyor{false};
    std::atomic<bool> FKapaniyor{false};
    TIsci FIsci{QByteArrayLiteral("kumanda-tara"), {}, FDevir}; // the refresh polls FKapaniyor

    QList<TKumandaPort> FListePortlar;
    std::vector<std::unique_ptr<TKumanda>> FListeKumandalar;
    QList<TKumandaCihaz> FListeElcikler;
    QList<TKumandaCihaz> FListeUSB;
    QStringList FEkPortlar;
};
