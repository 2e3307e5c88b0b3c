#include "Sayac.h"

#include <chrono>

qint64 TSteadySayac::Tik() const
{
    using TTik = std::chrono::duration<qint64, std::ratio<1, ISayac::kSaniyeTik>>;
    return std::chrono::duration_cast<TTik>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

const ISayac& SistemSayac()
{
    static const TSteadySayac sayac;
    return sayac;
}
