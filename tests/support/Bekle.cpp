#include "Bekle.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

bool DonguyleBekle(const std::function<bool()>& kosul, int ms)
{
    QDeadlineTimer son(ms);
    while (!kosul()) {
        if (son.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // processEvents returns at once when nothing is pending: do not spin a core meanwhile.
        QThread::usleep(500);
    }
    return true;
}
