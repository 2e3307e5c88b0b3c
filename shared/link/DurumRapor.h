#pragma once

#include <QList>
#include <QString>

#include <optional>

// The engine's status report (the payload of its DURUM BILGI frame): what it names, written by the engine and
// read by the studio with the same rules, so the two ends and the tests share one description of the bytes.
struct TDurumRapor {
    static constexpr int kCihazSinir = 256; // device rows a reader keeps; the rest are only counted

    struct TNdi {
        bool YayinAktif = false;
        QString YayinAdi;
        double YayinFPS = 0;
        QString BilgiYayinAdi;
        QString BilgiYayinAdres;
        bool operator==(const TNdi&) const = default;
    };
    enum class TCihazTur { Kumanda, Elcik, Usb };
    // One controller, hand-set or USB device; Pil and Mesafe belong to hand-sets, Durum to all but USB devices.
    struct TCihaz {
        TCihazTur Tur = TCihazTur::Kumanda;
        QString Tip, TurAd, Model, Seri;
        qint32 Pil = 0;
        qint32 Mesafe = 0;
        qint32 Durum = 0;
        bool operator==(const TCihaz&) const = default;
    };

    double PrompterHiz = 0;
    double PrompterKonumOran = 0;
    QString PrompterAktifHaber;
    double YayinCerceveYuk = 0;
    double YayinKayanYuk = 0;
    double YayinKayanKonum = 0; // pixels scrolled down into the document
    qint32 Monitor = 0;
    QString CC; // Base64
    std::optional<TNdi> Ndi;
    QList<TCihaz> Cihazlar;   // controllers, then hand-sets, then USB devices
    qsizetype CihazFazla = 0; // read: device elements beyond the rows kept

    bool operator==(const TDurumRapor&) const = default;

    // The report as the engine sends it: numbers rounded, halves to even; &, <, > and " in texts as entities.
    QString Yaz() const;
    // Reads a report the way the studio takes it: each element from its opening text to the first "/>", each
    // attribute between its name, "=" and a double quote and the next double quote, trimmed and with the
    // entities undone; what is missing reads as empty or 0. Keeps at most cihazSinir device rows.
    static TDurumRapor Oku(const QString& rapor, int cihazSinir = kCihazSinir);
    // The speed of a HIZ frame (<DURUM Hiz="n" />), read by the same rules; empty unless it is a whole number.
    static std::optional<qint32> HizOku(const QString& mesaj);

    static QString OznitelikKodla(const QString& deger);
};
