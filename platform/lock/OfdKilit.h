#pragma once

#include <platform/lock/IIsimliKilit.h>

#include <QHash>
#include <QMutex>
#include <QString>

// Named locks as open-file-description write locks on <folder>/<name>.lock. The kernel drops the lock
// with the last descriptor, so a crashed holder leaves nothing stale behind.
class TOfdKilit final : public IIsimliKilit {
public:
    // Empty folder: the runtime folder, looked up at each call (throws THata when it is not safe).
    explicit TOfdKilit(const QString& dizin = {});
    ~TOfdKilit() override; // releases what this object holds

    bool Al(const QString& ad) override;
    bool Var(const QString& ad) override;

    static bool AdGecerli(const QString& ad); // a plain file-name part: no separators, not "." or ".."

private:
    QString DosyaYolu(const QString& ad) const;

    QString FDizin;
    QMutex FKilit;
    QMultiHash<QString, int> FTutulan; // descriptors kept open for the life of this object
};
