#include "runtime/vb/Clock.h"

#include "runtime/registry/Registry.h"
#include "runtime/vb/CivilCalendar.h"

#include <QDateTime>
#include <chrono>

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
        const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
    }
};

}  // namespace

const Clock& clock() {
    return registry::get<Clock>([] { return std::make_shared<SystemClock>(); });
}

}  // namespace vb
