#pragma once

#include <platform/ndi/INdiKutuphane.h>
#include <tests/shared/ndi/NdiTestYardim.h>

#include <QByteArray>
#include <QImage>
#include <QString>

#include <string>

namespace cikis_test {

using ndi_test::kUrunMeta;
using ndi_test::Piksel;
using ndi_test::TAlici;
using ndi_test::TMesaj;

// One device with the three 1080p rates and a 720p mode, as the engine's settings name them.
inline const char kSimYapilandirma[] = "api = 12.4.1\n"
                                       "[device]\nname = Sim Card 1\nmodel = Sim Card\nid = 4660\n"
                                       "mode = 720p50\nmode = 1080p50\nmode = 1080p59.94\nmode = 1080p60\n";

} // namespace cikis_test
