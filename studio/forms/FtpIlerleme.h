#pragma once

#include <shared/thread/Isci.h>

#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class TInewsFtpYonetim;

namespace studio {

// A dialog's own iNews FTP work on a worker thread, so the window stays live: a progress line while it runs and
// a Cancel that cuts the transfer under way. The dialog joins it (Durdur) before it goes.
class TFtpIlerleme final : public QWidget {
public:
    using TBitti = std::function<void(bool iptal, const QString& hata)>;

    explicit TFtpIlerleme(QWidget* ebeveyn);
    ~TFtpIlerleme() override; // Durdur

    // The manager the work uses; touched by the main thread only while no work runs.
    TInewsFtpYonetim& Ftp() { return *FFtp; }

    // Main thread: is runs on the worker; then bitti runs on the main thread, with whether Cancel was pressed
    // and the text of the error is threw, if any. False (nothing started) while other work runs.
    bool Baslat(std::function<void()> is, TBitti bitti);
    bool Calisiyor() const { return FCalisiyor; }
    void Iptal();  // Cancel
    void Durdur(); // the dialog goes: cuts the work, joins, and starts no more; bitti does not run

    QLabel* Durum = nullptr;
    QPushButton* IptalBtn = nullptr;

private:
    std::unique_ptr<TInewsFtpYonetim> FFtp;
    TIsci FIsci;
    bool FCalisiyor = false;
    std::atomic<bool> FIptal{false};
};

} // namespace studio
