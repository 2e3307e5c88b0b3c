#pragma once

#include <engine/picture/EszamansizSaat.h>

#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class ISayac;
class QPainter;

// What the form reports to the information panel once a second.
struct TBilgiDeger {
    double Hiz = 0;             // the prompter speed
    double KonumOran = 0;       // position percent
    qint64 BelgeBoyut = 0;      // the scrolling document's size
    bool NdiYayinAktif = false; // the NDI sender exists and its stream runs
    double NdiFps = 0;
    QString NdiYayinAdi;
};

// The operator's strip at the bottom of the engine window (never in the output): speed, position, paint rate
// and NDI state, refreshed once a second from its own timer thread. Main thread only, except the timer.
class TBilgiPanel {
public:
    struct TBaglam {
        const ISayac* Sayac = nullptr;           // required: the paint counter's millisecond tick
        std::function<TBilgiDeger()> DegerGetir; // required
        std::function<void()> OnGuncellendi;     // the panel's texts or visibility changed: repaint
        bool SaatBaslat = true;                  // false: tests drive BilgiSaatTimer themselves
        TDevir* Devir = nullptr;                 // empty: the process-wide hand-over
    };
    struct THucre {
        QString Baslik;
        QString Deger;
        QString Detay;
        bool Etkin = true;
    };
    enum THucreSira { hHiz = 0, hDoc = 1, hEngine = 2, hIP = 3 };

    static constexpr double kPanelGenislik = 479;
    static constexpr double kPanelYukseklik = 68;
    static constexpr double kHucreGenislik = 114;
    static constexpr double kKapatGenislik = 25;
    static constexpr double kKapatYukseklik = 22;
    static constexpr int kSaatAralikMs = 1000;
    static constexpr quint32 kOlcumMs = 2000; // the paint rate is measured over at least this long

    explicit TBilgiPanel(TBaglam baglam); // throws THata without a counter or the values
    ~TBilgiPanel();                       // the timer thread is joined
    TBilgiPanel(const TBilgiPanel&) = delete;
    TBilgiPanel& operator=(const TBilgiPanel&) = delete;

    void BilgiSaatTimer(); // fills the cells (also while hidden)
    void FormPaint();      // every paint of the engine window; counts only while the panel is visible
    bool Gorunur() const { return FGorunur; }
    void SetGorunur(bool gorunur);
    void GorunurDegistir(); // Alt+F12: toggles and stores the state in Ayar.PromptInfoPanel
    void BilgiKapatClick(); // hides and stores
    // A mouse press in window co-ordinates: true when the close button took it.
    bool FareBasildi(const QPointF& nokta, const QRectF& pencere);

    const THucre& Hucre(int sira) const { return FHucre.at(static_cast<size_t>(sira)); }
    TEszamansizSaat* BilgiSaat() { return FBilgiSaat.get(); }

    static QRectF PanelAlan(const QRectF& pencere); // centred on the window's bottom edge
    static QRectF KapatAlan(const QRectF& pencere);
    void Ciz(QPainter& p, const QRectF& pencere) const; // nothing while hidden

private:
    void DoGuncellendi();

    TBaglam FBaglam;
    std::array<THucre, 4> FHucre;
    bool FGorunur = false;
    quint32 FFormPaintZaman = 0;
    quint32 FPaintSayac = 0;
    std::unique_ptr<TEszamansizSaat> FBilgiSaat;
};

// The caption timer: every 200 ms it calls the caption hook, with itself disabled meanwhile.
class TCCSaat {
public:
    static constexpr int kAralikMs = 200;
    explicit TCCSaat(bool baslat = true, TDevir& devir = Devir());
    void CCSaatTimer();
    static void CCGonder() {} // the caption hook; the status report calls it first too
    TEszamansizSaat& Saat() { return FSaat; }

private:
    TEszamansizSaat FSaat;
};
