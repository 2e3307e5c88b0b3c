#pragma once

#include <QString>

// The newsroom client library `@mos-connection/connector`, pinned, installed into dizin (a folder under the build
// folder) the first time a test needs it. Empty when the library is ready; else why it cannot be had here (no npm,
// no network), for the test's skip message.
QString MosNpmHazirla(const QString& dizin);
