#pragma once

#include <QString>

#include <functional>

// Runs the body of a slot, timer handler, thread entry or event filter so that no exception
// crosses the event loop or ends a thread: a failure is reported with the prefix (KorumaHataYaz).
// Returns false when the body failed.
bool KorumaliCalistir(const QString& onEk, const std::function<void()>& govde);

// Soft assert for programmer invariants: logs the location and lets the caller return.
#define LM_ASSERT(kosul, eylem)                                                                                        \
    if (!(kosul)) {                                                                                                    \
        KorumaHataYaz(QStringLiteral("ASSERT: \"" #kosul "\" in " __FILE__ ":%1").arg(__LINE__));                      \
        eylem;                                                                                                         \
    } else                                                                                                             \
        do {                                                                                                           \
        } while (0)

// A failure or warning: on standard error always, and in the program log (TProYardimci::HataYaz).
void KorumaHataYaz(const QString& mesaj);
