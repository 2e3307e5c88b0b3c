#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QSerialPort;
class QTimer;

// Kinds of controllers; the values are compared numerically by the controller handlers.
enum TKumandaTur : quint8 {
    ktYok = 0,
    ktJog = 1,
    ktRfAlici = 2,
    ktRfElcik = 3,
    ktBtElcik = 4,
    ktAyakPedal = 5,
    ktPen = 6,
    ktJogContour = 7,
};

enum TKumandaTus : quint8 {
    tusYok = 0,
    tusSol = 1,
    tusSag = 2,
};

// One serial port where a controller may answer.
struct TKumandaPort {
    QString Port;        // device node, /dev/ttyACM0
    QString Baslik;      // the caption the device layer reports
    QString PnpDeviceID; // USB\VID_0483&PID_A398\...
};

// One device: a hand-set that a frame speaks for, or a recognised USB device.
struct TKumandaCihaz {
    quint32 ElcikZaman = 0; // millisecond tick when last heard; 0 = never
    TKumandaTur Tur = ktYok;
    QString TurAd;
    QString Model;
    QString Seri;
    qint32 Pil = 0;    // 0..100, -1 unknown
    qint32 Mesafe = 0; // distance class 0..3, -1 unknown
    QString CihazTip;  // display name of the kind
};

// The last frame of a controller.
struct TKumandaMesaj {
    quint32 Zaman = 0;
    QString VeriTur;
    QString CihazTurAd;
    TKumandaTur CihazTur = ktYok;
    QString CihazModel;
    QString CihazSeri;
    QString CihazTip;
    TKumandaCihaz Elcik;
    bool HizVeriMevcut = false;
    qint32 Hiz = 0;     // absolute speed -16..16
    qint32 HizFark = 0; // speed step
    bool TusYukari = false;
    bool TusAsagi = false;
    bool TusSola = false;
    bool TusSaga = false;
    bool TusPot = false;
    bool TuslarBasili = false;
};

class TKumanda;
using TKumandaOkunduOlay = std::function<void(TKumanda* sender)>;
using TKumandaTusOlay = std::function<void(TKumanda* sender, TKumandaTus tus)>;

// Cuts controller frames out of the serial byte stream and parses them; never writes to the device.
// Lives on the main thread: the port reads on the main loop and every event is raised there.
class TKumanda {
public:
    static constexpr qsizetype kHavuzSiniri = 4096; // bytes waiting for an end marker
    static constexpr int kUzunBasmaMs = 1500;       // a key held this long is a long press

    TKumanda();
    ~TKumanda();
    TKumanda(const TKumanda&) = delete;
    TKumanda& operator=(const TKumanda&) = delete;

    // Opens KumandaPort.Port at 9600 8N1; false when it did not open, or when the controllers belong to
    // the studio of a remote engine (then the port is not touched).
    bool PortAc();
    void PortKapat();
    bool PortAktif() const;
    void PortAktifYaz(bool aktif);

    // Feeds received bytes as if the port had read them (the port's own reads come here too).
    void VeriAl(const QByteArray& veri);

    TKumandaPort KumandaPort;
    TKumandaMesaj KumandaMesaj;
    quint32 KullaniciZaman = 0; // tick of the last data frame; 0 until one arrives
    bool TusSolBasili = false;
    bool TusSagBasili = false;
    int UzunBasmaMs = kUzunBasmaMs;

    TKumandaOkunduOlay OnKumandaOkundu;
    TKumandaTusOlay OnTusUzunBasildi;

    QSerialPort* ComNesne() const { return FPort.get(); }
    QByteArray VeriHavuz() const { return FVeriHavuz; }
    quint64 AlinanBaytSayisi() const { return FAlinanBayt; } // read from the port since it was made

    static TKumandaTur KumandaTurBul(const QString& metin);
    static QString KumandaTurAdGetir(const QString& metin);
    // True when the settings give the controllers to the studio of a remote engine.
    static bool KumandalarStudyoda();
    // The millisecond tick of the monotonic clock (32 bits, wraps); never 0, which means "never".
    static quint32 TikGetir();
    // Parses one frame body into a message that starts as a copy of onceki. veriCercevesi tells
    // whether it was a data frame (not an identity frame).
    static TKumandaMesaj MesajCoz(const QByteArray& govde, const TKumandaMesaj& onceki, quint32 zaman,
                                  bool& veriCercevesi);

private:
    void ComNesne_RxChar();
    void ComNesne_Error(int kod);
    void DoKumandaOkundu(const QByteArray& govde);
    void DoTusUzunBasildi(TKumandaTus tus);
    void TusDurumuIzle(bool solOnce, bool sagOnce);
    QString Tanim() const;

    std::unique_ptr<QSerialPort> FPort;
    std::unique_ptr<QTimer> FTusSolSaat;
    std::unique_ptr<QTimer> FTusSagSaat;
    QByteArray FVeriHavuz;
    bool FHavuzTasti = false;
    quint64 FAlinanBayt = 0;
    // Cleared by the destructor, so a handler that frees this controller stops the cutting loop.
    std::shared_ptr<bool> FCanli = std::make_shared<bool>(true);
    int FAlimDerinlik = 0;
};
