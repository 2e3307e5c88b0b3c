#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// An INI file read whole into memory and written back atomically. Sections and keys are matched
// ASCII-case-insensitively, a repeated section header continues its section (one section is written back, a
// key in a later copy replaces the earlier copies' value), only lines starting with ";"
// are comments, values are kept as written (no quote or escape processing), and unknown sections, keys and
// comments survive a save. Never QSettings.
class TIniDosya {
public:
    // One line of a section in file order; Anahtar is the name as written, without surrounding blanks.
    struct TSatir {
        QString Anahtar;
        QString Deger;       // text after the first "=", as written (callers trim)
        bool Esittir = true; // false for a line without "="
    };

    TIniDosya() = default;
    explicit TIniDosya(const QString& yol); // reads the file when it exists; a missing file is empty

    static constexpr qint64 kBoyutSiniri = qint64(4) * 1024 * 1024;

    // Reads (again) from yol. A missing file gives an empty document and true; an unreadable one, one that is
    // not a regular file (a FIFO, a device, a link to one) or one larger than kBoyutSiniri gives an empty
    // document and false, with the reason in Hata.
    bool Yukle(const QString& yol);
    const QString& Hata() const { return FHata; }
    // Parses text already decoded; used for language files and tests.
    void MetindenYukle(const QString& metin);
    // A byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE; without one UTF-8 when valid, otherwise
    // windows-1254 for a Turkish or Azerbaijani locale, else windows-1252.
    static QString Coz(const QByteArray& veri);
    // A file to read: missing or unreadable gives an empty document (logged), so every key takes its default.
    static TIniDosya OkumakIcinAc(const QString& yol);
    // A file to update: its other sections and keys must survive, so one that exists but cannot be read
    // throws THata rather than being overwritten.
    static TIniDosya YazmakIcinAc(const QString& yol);
    static QString Coz(const QByteArray& veri, QLocale::Language dil); // dil stands for the system locale's language

    const QString& Yol() const { return FYol; }

    bool BolumVar(const QString& bolum) const;
    bool AnahtarVar(const QString& bolum, const QString& anahtar) const;
    QStringList Bolumler() const;                             // as written, in file order
    QList<TSatir> BolumSatirlari(const QString& bolum) const; // every non-comment line, in file order

    QString OkuMetin(const QString& bolum, const QString& anahtar, const QString& varsayilan = {}) const;
    qint32 OkuTamsayi(const QString& bolum, const QString& anahtar, qint32 varsayilan) const; // unreadable: default
    bool OkuMantiksal(const QString& bolum, const QString& anahtar, bool varsayilan) const;   // any non-zero is true
    quint32 OkuRenk(const QString& bolum, const QString& anahtar, quint32 varsayilan) const;  // signed decimal

    void YazMetin(const QString& bolum, const QString& anahtar, const QString& deger);
    void YazTamsayi(const QString& bolum, const QString& anahtar, qint32 deger);
    void YazMantiksal(const QString& bolum, const QString& anahtar, bool deger); // "1" / "0"
    void YazRenk(const QString& bolum, const QString& anahtar, quint32 deger);   // 32 bits as signed decimal

    QString Metin() const; // the document as it would be saved (lines ended by CR LF)
    // Writes to yol (or the path it was read from) through QSaveFile as UTF-8; throws THata when refused.
    void Kaydet(const QString& yol = {});

private:
    struct TOge {
        QString Ham;     // the line as read, kept for comments and untouched keys
        QString Anahtar; // empty for comments and blank lines
        QString Deger;
        bool Esittir = false;
        bool Yorum = true;
    };
    struct TBolum {
        QString Ad; // empty for lines before the first header
        QString Ham;
        QList<TOge> Ogeler;
    };
    TBolum* BolumBul(const QString& bolum); // the first occurrence
    void BolumleriBirlestir();
    QList<const TBolum*> BolumParcalari(const QString& bolum) const;
    const TOge* AnahtarBul(const QString& bolum, const QString& anahtar) const;

    QString FYol;
    QString FHata;
    QList<TBolum> FBolumler;
};
