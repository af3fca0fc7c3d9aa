#include "platform/SystemTime.h"
#include <QDateTime>

TSystemTime GetSystemTime()
{
    if (const auto &hook = Seams().SystemTime)
        return hook();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDate d = now.date();
    const QTime t = now.time();
    return TSystemTime{uint16_t(d.year()), uint16_t(d.month()), uint16_t(d.dayOfWeek() % 7), uint16_t(d.day()),
                       uint16_t(t.hour()), uint16_t(t.minute()), uint16_t(t.second()), uint16_t(t.msec())};
}
