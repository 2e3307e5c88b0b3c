#pragma once

#include <QtGlobal>

// A TCP port that is free now, for a server the test starts later under that number. It is taken below the range
// the system hands to connecting sockets, so no connection of another test made meanwhile takes it, and at random
// there, so tests running at once rarely pick the same one.
quint16 BosPort();
