#pragma once

#include <shared/thread/Isci.h>

#include <QString>

#include <functional>
#include <memory>
#include <mutex>

class INdiKutuphane;
class QImage;
class TNdiIstemci;

// The thread that runs one receiver. Nothing in the programs starts it: the studio previews by window capture.
class TNdiIstemciKanal {
public:
    explicit TNdiIstemciKanal(INdiKutuphane& kutuphane); // created idle, like a suspended thread
    ~TNdiIstemciKanal();                                 // stops and joins
    TNdiIstemciKanal(const TNdiIstemciKanal&) = delete;
    TNdiIstemciKanal& operator=(const TNdiIstemciKanal&) = delete;

    // Stores the source; the first call also creates the receiver and routes its frames to OnGoruntuGeldi.
    void YayinHazirla(const QString& AYayinAdi, const QString& AYayinAdres);
    void Baslat(); // starts the thread, which runs the receiver's loop (Execute)
    void Durdur(); // asks the loop to end and joins

    // Inside OnGoruntuGeldi: the current frame into Goruntu. The mirror flag is accepted and not applied.
    bool GoruntuAl(QImage& Goruntu, bool AGoruntuFlip, bool AGoruntuMirror) const;
    TNdiIstemci* NdiIstemci() const { return FNdiIstemci.get(); }

    std::function<void(TNdiIstemciKanal* Sender)> OnGoruntuGeldi; // the channel's thread

private:
    void Execute();

    INdiKutuphane& FKutuphane;
    QString FYayinAdi;
    QString FYayinAdres;
    std::unique_ptr<TNdiIstemci> FNdiIstemci;
    TIsci FIsci; // woken by ending the receiver's loop
};
