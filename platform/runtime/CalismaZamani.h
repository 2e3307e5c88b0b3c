#pragma once

#include <QString>

// The per-user runtime folder for locks and local sockets, ending with "/":
// $XDG_RUNTIME_DIR, else /tmp/lumascrip-<uid>/ (created mode 0700).
// Throws THata when the fallback folder cannot be made or is not safely ours
// (another owner, not a real folder, or open to group or others).
QString CalismaZamaniDizini();

// The fallback alone: <ustDizin>/lumascrip-<uid>/, made and checked as above.
QString YedekCalismaDizini(const QString& ustDizin);
