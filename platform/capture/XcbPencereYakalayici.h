#pragma once

#include <platform/capture/IPencereYakalayici.h>

#include <QByteArray>
#include <QSet>

struct xcb_connection_t;

// Window lookup and capture over its own X connection. With Composite the window is redirected at its
// first capture, so later captures get its own picture even while other windows cover it.
class TXcbPencereYakalayici final : public IPencereYakalayici {
public:
    explicit TXcbPencereYakalayici(const QByteArray& ekran = {}); // empty: $DISPLAY; connects at first use
    ~TXcbPencereYakalayici() override;
    TXcbPencereYakalayici(const TXcbPencereYakalayici&) = delete;
    TXcbPencereYakalayici& operator=(const TXcbPencereYakalayici&) = delete;

    TPencere PencereBul(const QString& sinif, const QString& baslik) override;
    QImage IstemciYakala(TPencere pencere) override;
    // Through a shared-memory segment when the server offers one: the studio reads only the pixels it keeps.
    QImage IstemciYakalaOlcekli(TPencere pencere, double bolen, QSize enFazla) override;

    bool CompositeVar(); // false also when there is no display

private:
    struct TKaynak {
        quint32 Cizilebilir = 0; // the window, or its own pixmap under Composite
        quint32 Pixmap = 0;      // to free after the copy; 0: none
        int Genislik = 0;
        int Yukseklik = 0;
    };
    bool KaynakHazirla(TPencere pencere, TKaynak& kaynak);
    void KaynakBirak(const TKaynak& kaynak);
    bool PaylasimliHazirla(qsizetype bayt);
    void PaylasimliBirak();
    bool Baglan();
    quint32 Atom(const char* ad);
    QByteArray Ozellik(TPencere pencere, quint32 ozellik, quint32 tur);
    bool Eslesir(TPencere pencere, const QString& sinif, const QString& baslik);
    TPencere AgactaAra(TPencere ust, int derinlik, const QString& sinif, const QString& baslik);

    QByteArray FEkran;
    xcb_connection_t* FBaglanti = nullptr;
    quint32 FKok = 0;
    bool FComposite = false;
    quint32 FAtomNetIstemciListe = 0;
    quint32 FAtomNetAd = 0;
    quint32 FAtomUtf8 = 0;
    QSet<TPencere> FYonlendirilen; // windows this connection has redirected
    bool FShm = false;             // the server offers shared-memory images
    quint32 FShmSegment = 0;       // attached to the server; 0: none
    void* FShmAdres = nullptr;
    qsizetype FShmBayt = 0;
};
