#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TGlobalTuslar;

// Tus: virtual-key code; Alt and Basili are always true (only Ctrl+Alt key presses are reported);
// setting Kullanildi swallows the key, so the focused program never sees the press.
using TGlobalTusOlay = std::function<void(TGlobalTuslar* Sender, int Tus, bool Alt, bool Basili, bool& Kullanildi)>;

// Reports Ctrl+Alt+key presses made in any X client, through passive grabs on the root window, and
// swallows those its handler used.
class TGlobalTuslar {
public:
    // ekran: an X display name; empty means the program's own display (none under another Qt platform).
    explicit TGlobalTuslar(const QByteArray& ekran = {});
    ~TGlobalTuslar();
    TGlobalTuslar(const TGlobalTuslar&) = delete;
    TGlobalTuslar& operator=(const TGlobalTuslar&) = delete;

    // Main thread. True grabs the configured keys, false releases them; setting the same value again does
    // nothing, so a refused grab is tried again only after a switch off and on.
    bool Aktif() const { return FAktif; }
    void SetAktif(bool deger);

    // Virtual-key codes to grab with Ctrl+Alt (main thread); grabbed again at once while active.
    QList<int> Tuslar() const { return FTuslar; }
    void TuslariAyarla(const QList<int>& tuslar);

    // The keys grabbed right now (any thread); a refused or unmapped key is missing.
    QList<int> TutulanTuslar() const;

    // Inside OnGlobalTus: whether the left Ctrl key was down when the key was pressed.
    bool SolCtrlBasili() const;

    TGlobalTusOlay OnGlobalTus;

    // "F1".."F12" for the codes 112..123, else empty; the reverse compares exactly and gives 0 when unknown.
    static QString TusAdGetir(quint8 tus);
    static quint8 TusKodGetir(const QString& ad);

    struct TIc;

private:
    friend struct TIc;
    void DoGlobalTus(int tus, bool alt, bool basili, bool& kullanildi);

    bool FAktif = false;
    QList<int> FTuslar;
    std::unique_ptr<TIc> FIc;
};

// The process-wide hot-key object: created inactive on first use, switched off when the application
// object goes away and destroyed at exit.
TGlobalTuslar& GlobalTusNesne();
