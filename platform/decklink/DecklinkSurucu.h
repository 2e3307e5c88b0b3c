#pragma once

#include <platform/decklink/IDecklink.h>

#include <QString>

#include <memory>

// The process's card driver: the simulator named by LUMASCRIP_DECKLINK_SIM on the real-time clock.
// Null when the variable is unset (no driver on this system) or its file is unusable; then durum says why.
std::unique_ptr<IDlSurucu> DecklinkSurucuOlustur(QString& durum);
