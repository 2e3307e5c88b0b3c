#pragma once

#include <QDateTime>
#include <QLocale>
#include <QRectF>
#include <QString>
#include <QTimer>

#include <functional>

class ISayac;
class QPainter;

// The spot box in the lower right corner of the output picture (so also on NDI and DeckLink): the time,
// the date, a countdown or a short text, as the SPOT commands ask. Main thread only.
class TSpotKatman {
public:
    struct TBaglam {
        const ISayac* Sayac = nullptr;      // required: the countdown's millisecond tick
        std::function<double()> Hiz;        // required: at speed 0 a change feeds the outputs itself
        std::function<void()> CikislariVer; // required: the form's output feed
        std::function<QDateTime()> Simdi;   // empty: the local time
        QLocale Yerel = QLocale::system();  // month and weekday names of the date
    };

    static constexpr double kGenislik = 558;
    static constexpr double kYukseklik = 120;
    static constexpr double kAltBosluk = 45; // above the picture's bottom edge, flush with its right edge
    static constexpr double kKoseYaricap = 12;
    static constexpr int kYaziPiksel = 52;
    static constexpr quint32 kSaatAralikMs = 1000;
    static constexpr quint32 kZeminRenk = 0xFFDCDCDC; // gainsboro

    explicit TSpotKatman(TBaglam baglam); // throws THata without a counter or the feeds

    // SPOT <param> <veri>: AL, YAZI, SAAT, TARIH, SAYAC; any other parameter only replaces the stored one.
    void SunucuKomutIsle_Spot(const QString& param, const QString& veri);
    void SpotSaatTimer(); // the spot timer's tick
    void KaydirmaAdimi(); // each scrolling step: the spot stays current while the timer runs
    void GorunumSpot();   // the action: shows or hides the box, timer and text untouched
    void Durdur();        // closing: the timer stops

    bool Gorunur() const { return FGorunur; }
    QString Yazi() const { return FYazi; }
    bool SaatCalisiyor() const { return FSaatAcik; }
    // The counter's millisecond at which the timer ticks next, and the ticks so far.
    quint32 SaatSonrakiMs() const { return FSaatSonrakiMs; }
    quint64 SaatTikSayisi() const { return FSaatTik; }
    QString SpotAktifKomut() const { return FAktifKomut; }
    qint32 SpotAktifSayac() const { return FAktifSayac; }
    quint32 SpotAktifBaslangic() const { return FAktifBaslangic; }

    // The countdown length in seconds of a SAYAC payload ("s", "m:ss", "h:mm:ss"); 0 or less shows
    // nothing, and a total beyond 32 bits reads as 0.
    static qint32 SayacSureOku(const QString& veri);

    // The box in frame co-ordinates, and its painting (nothing while hidden). Paint it after the blank screen.
    static QRectF Kutu(const QRectF& cerceve);
    void Ciz(QPainter& p, const QRectF& cerceve) const;
    // The box with a given text, on any thread: for pictures painted off the main thread.
    static void KutuCiz(QPainter& p, const QRectF& cerceve, const QString& yaziMetin);

private:
    void DoSpotGuncellendi();
    void SaatBaslat();
    void SaatDurdur();
    void SaatKur(); // the next tick
    QDateTime Simdi() const;

    TBaglam FBaglam;
    QTimer FSaat;
    bool FSaatAcik = false; // the spot timer runs; between two ticks its shot is set
    quint32 FSaatSonrakiMs = 0;
    quint64 FSaatTik = 0;
    bool FGorunur = false;
    QString FYazi;
    QString FAktifKomut;
    qint32 FAktifSayac = 0;
    quint32 FAktifBaslangic = 0;
};
