#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a call on the main thread (self-pipe), so a program closes in its own order.
// One per process.
class TSinyalYakalayici : public QObject {
    Q_OBJECT

public:
    explicit TSinyalYakalayici(QObject* ust = nullptr);
    ~TSinyalYakalayici() override; // restores the default handlers

    bool Kur(); // false when the pipe or a handler could not be set up
    std::function<void(int sinyal)> OnSinyal;

private:
    void Oku();

    QSocketNotifier* FBildirici = nullptr;
    bool FKurulu = false;
};
