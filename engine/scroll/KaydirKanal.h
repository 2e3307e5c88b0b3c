#pragma once

#include <shared/thread/Isci.h>

class ISayac;
class TKaydirKanal;

// The settings the scrolling thread reads while it runs.
struct TKaydirAyar {
    double HizCarpan = 1.0;
    bool HizMakArtir = false;
    bool Dongu = false;
    bool PerformansYuksek = true;
    bool CikisBesleniyor = true; // a stream or a card takes pictures: its frames are made at the steps
};

// The engine side of a scrolling run. The Kaydir_ queries are read from the scrolling thread (published values);
// the Kaydir_ steps run on the main thread only, handed over by the thread.
class IKaydirHedef {
public:
    virtual ~IKaydirHedef() = default;

    virtual bool Kaydir_Sonlaniyor() const = 0; // the program is closing
    virtual bool Kaydir_Aktif() const = 0;      // a run is active
    virtual double Kaydir_Hiz() const = 0;
    virtual TKaydirAyar Kaydir_Ayar() const = 0;
    virtual double Kaydir_BlokY() const = 0;
    virtual double Kaydir_BlokYukseklik() const = 0;
    virtual double Kaydir_CerceveYukseklik() const = 0;

    virtual void Kaydir_Basladi() = 0;                  // hide the pointer when asked to
    virtual void Kaydir_Adim(double konum) = 0;         // the new position, then spot and outputs
    virtual void Kaydir_Sar(double konum) = 0;          // end reached: the new position, all pictures again
    virtual void Kaydir_Durdu() = 0;                    // stop seen: the missing pictures, outputs
    virtual void Kaydir_Bitti(TKaydirKanal* kanal) = 0; // end of the run
};

// The scrolling thread: measures the time since the last applied step and hands each step to the main thread,
// waiting for it. One run per object; joined by its owner, never detached.
class TKaydirKanal {
public:
    TKaydirKanal(IKaydirHedef& hedef, const ISayac& sayac);
    ~TKaydirKanal(); // the whole stop order; the owner has normally stopped the run and served it already
    TKaydirKanal(const TKaydirKanal&) = delete;
    TKaydirKanal& operator=(const TKaydirKanal&) = delete;

    void Baslat();
    void Durdur() { FIsci.DurIste(); }           // the run ends by itself, handing over its last pictures
    bool Bitti() const { return FIsci.Bitti(); } // the thread has left its loop and touches nothing more
    TDevir::TSahip Sahip() const { return FIsci.Sahip(); }

private:
    void Calis(qint64 zamanOnceki);
    void Kos();
    bool AnaIpliktenCalistir(const std::function<void()>& adim); // false: cancelled
    bool AdimCalistir(const std::function<void()>& adim);        // the same, a failure logged and passed over

    IKaydirHedef& FHedef;
    const ISayac& FSayac;
    double FAktifKonum = 0; // main thread only: the last position the run applied
    TIsci FIsci{QByteArrayLiteral("kayan")};
};
