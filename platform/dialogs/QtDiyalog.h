#pragma once

#include <platform/dialogs/IDiyalog.h>

#include <functional>

// Qt's boxes and its own file dialog, each opened without a nested event loop and deleted once answered; an open
// box does not need this object any more.
class TQtDiyalog final : public IDiyalog {
public:
    // An answer callback threw: what it said, for the program's log. Taken when the question is asked.
    std::function<void(const QString& mesaj)> OnGunluk;

    void Mesaj(QWidget* sahip, TDiyalogTur tur, const QString& baslik, const QString& metin,
               std::function<void()> bitti) override;
    void Sor(QWidget* sahip, const TDiyalogSoru& soru, std::function<void(TDiyalogCevap)> sonuc) override;
    void MetinSor(QWidget* sahip, const QString& baslik, const QString& etiket, const QString& metin, bool gizli,
                  std::function<void(std::optional<QString>)> sonuc) override;
    void DosyaAcSor(QWidget* sahip, const QString& baslik, const QString& yol, const QStringList& filtreler,
                    const QString& uzanti, std::function<void(const QString& dosya)> sonuc) override;
    void DosyaKaydetSor(QWidget* sahip, const QString& baslik, const QString& yol, const QStringList& filtreler,
                        const QString& uzanti, std::function<void(const QString& dosya)> sonuc) override;

private:
    void DosyaSor(QWidget* sahip, bool kaydet, const QString& baslik, const QString& yol, const QStringList& filtreler,
                  const QString& uzanti, std::function<void(const QString&)> sonuc);
};
