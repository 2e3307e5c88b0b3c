#pragma once

#include <QString>

// A named lock shared by the processes of one user; once taken it is held until the process ends.
class IIsimliKilit {
public:
    virtual ~IIsimliKilit() = default;
    // True: this process now holds the lock. False: another holder has it, or it could not be taken.
    virtual bool Al(const QString& ad) = 0;
    // True while any holder (this process included) has the lock; asking never takes it.
    virtual bool Var(const QString& ad) = 0;
};
