#pragma once

#include <QHash>
#include <QString>

#include <memory>

// The process-wide settings record. The common head is filled by both programs; the studio tail and
// the engine tail are each read and written only by their own program.
struct TAyar {
    // Head
    QString AktifDil;
    std::unique_ptr<QHash<QString, QString>> AktifDilVeri; // guarded by TDil's lock
    bool AktifDilRTL = false;
    QString SistemDil;
    QString AyarSurum;
    QString DizinProgram; // each folder ends with "/"
    QString DizinCalisma;
    QString DizinLog;
    bool LogAktif = false;
    bool Editor_Engine_Lokal = false;
    bool Editor_Engine_UzakKumanda = false;

    void Free();
};

extern TAyar Ayar;
