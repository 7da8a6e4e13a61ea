#include "runtime/vb/Clock.h"

#include "runtime/registry/Registry.h"
#include "runtime/vb/CivilCalendar.h"

#include <QDateTime>
#include <time.h>

namespace vb {

namespace {

/// The date and time that `moment` shows in its own zone, in whole seconds.
VbDate wallClockOf(const QDateTime& moment) {
    const QDate date = moment.date();
    const QTime time = moment.time();
    const qint64 day = civil::serialDayFromCivil(date.year(), date.month(), date.day());
    return VbDate::fromSerialSeconds(day * VbDate::kSecondsPerDay + time.hour() * 3600 + time.minute() * 60 +
                                     time.second());
}

/// The machine's clock, in whole seconds.
class SystemClock : public Clock {
public:
    VbDate now() const override { return wallClockOf(QDateTime::currentDateTime()); }
    VbDate utcNow() const override { return wallClockOf(QDateTime::currentDateTimeUtc()); }

    qint64 monotonicMs() const override {
        // The boot clock, not the steady one: that stops while the machine is suspended.
        timespec sinceBoot{};
        clock_gettime(CLOCK_BOOTTIME, &sinceBoot);
        return qint64(sinceBoot.tv_sec) * 1000 + sinceBoot.tv_nsec / 1000000;
    }
};

}  // namespace

const Clock& clock() {
    return registry::get<Clock>([] { return std::make_shared<SystemClock>(); });
}

}  // namespace vb
