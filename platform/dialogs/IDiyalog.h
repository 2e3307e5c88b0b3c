#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// What a box shows beside its text.
enum class TDiyalogTur { Duz, Bilgi, Uyari, Hata, Soru };
// The buttons a question offers.
enum class TDiyalogDugme { TamamIptal, EvetHayir, EvetHayirIptal };
// The button that answered; a question closed without a button answers Iptal, or Hayir when it has no Cancel.
enum class TDiyalogCevap { Tamam, Iptal, Evet, Hayir };

// One question with buttons.
struct TDiyalogSoru {
    TDiyalogTur Tur = TDiyalogTur::Soru;
    TDiyalogDugme Dugmeler = TDiyalogDugme::EvetHayir;
    // Every member has its default, so a designated initialiser may leave out any of them.
    QString Baslik{};
    QString Metin{};
    std::optional<TDiyalogCevap> Varsayilan{}; // the default button; empty: the first one
    bool operator==(const TDiyalogSoru&) const = default;
};

// Every question either program asks the user. Nothing waits: a box is window-modal to its owner (one without
// an owner blocks nothing), the call returns at once and the answer comes later on the main thread.
class IDiyalog {
public:
    virtual ~IDiyalog() = default;
    // A box with an OK button; bitti (may be empty) runs when it has been closed.
    virtual void Mesaj(QWidget* sahip, TDiyalogTur tur, const QString& baslik, const QString& metin,
                       std::function<void()> bitti) = 0;
    // A question; sonuc gets the button pressed.
    virtual void Sor(QWidget* sahip, const TDiyalogSoru& soru, std::function<void(TDiyalogCevap)> sonuc) = 0;
    // One line of text starting as metin, masked when gizli; sonuc gets nothing on Cancel.
    virtual void MetinSor(QWidget* sahip, const QString& baslik, const QString& etiket, const QString& metin,
                          bool gizli, std::function<void(std::optional<QString>)> sonuc) = 0;
    // An existing file, starting at yol (a folder or a file); sonuc gets its path, empty on Cancel.
    // filtreler: "Lumascrip files (*.lumascrip)", the first one chosen; uzanti ("lumascrip", no dot) is added to
    // a name typed without one.
    virtual void DosyaAcSor(QWidget* sahip, const QString& baslik, const QString& yol, const QStringList& filtreler,
                            const QString& uzanti, std::function<void(const QString& dosya)> sonuc) = 0;
    // A file to write, as DosyaAcSor; an existing file is confirmed before it is chosen.
    virtual void DosyaKaydetSor(QWidget* sahip, const QString& baslik, const QString& yol, const QStringList& filtreler,
                                const QString& uzanti, std::function<void(const QString& dosya)> sonuc) = 0;
};
