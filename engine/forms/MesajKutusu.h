#pragma once

#include <QString>

#include <functional>

class QWidget;

// Asks the user a yes-or-no question without a nested event loop; a seam so headless tests never block.
class IMesajKutusu {
public:
    virtual ~IMesajKutusu() = default;
    // A warning box owned by sahip with OK and Cancel; sonuc(true) on OK. The answer may come later.
    virtual void TamamIptalSor(QWidget* sahip, const QString& baslik, const QString& metin,
                               std::function<void(bool tamam)> sonuc) = 0;
};

// Window-modal message boxes.
class TQtMesajKutusu final : public IMesajKutusu {
public:
    void TamamIptalSor(QWidget* sahip, const QString& baslik, const QString& metin,
                       std::function<void(bool tamam)> sonuc) override;
};
