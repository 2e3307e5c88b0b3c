#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// One line on a program's local socket: "NOTICE <wParam> <lParam>", "OPEN <absolute path>" or "SHOW", ended by LF.
struct TYerelMesaj {
    enum class TTur { Bildirim, Ac, Goster };
    TTur Tur = TTur::Goster;
    quint32 WParam = 0;
    quint32 LParam = 0;
    QString Yol; // OPEN only: an absolute path

    static TYerelMesaj Bildirim(quint32 wParam, quint32 lParam);
    static TYerelMesaj Ac(const QString& yol);
    static TYerelMesaj Goster();
};

// The longest line a peer may send; a longer one ends its connection.
inline constexpr qsizetype kYerelSatirSinirBayt = 64 * 1024;

// A line without its LF (a trailing CR is tolerated). Empty for anything that is not one of the three frames.
std::optional<TYerelMesaj> YerelSatirCoz(const QByteArray& satir);
// False for an OPEN whose path holds a line break (or ends with CR): a line cannot carry it unchanged.
bool YerelMesajGonderilebilir(const TYerelMesaj& mesaj);
// The frame with its LF; empty when the message cannot be sent as it is.
QByteArray YerelSatirYap(const TYerelMesaj& mesaj);

// <runtime folder>/<programAd>; dizin empty: the runtime folder (throws THata when it is not safe).
QString YerelSoketYolu(const QString& programAd, const QString& dizin = {});

// Sends one frame to the program listening under that name and returns once it is written.
// False when nobody listens there, the write did not complete within beklemeMs, or the message cannot be sent.
bool YerelSoketGonder(const QString& programAd, const TYerelMesaj& mesaj, int beklemeMs = 1000,
                      const QString& dizin = {});
