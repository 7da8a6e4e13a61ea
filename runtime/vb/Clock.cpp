#include "runtime/vb/Clock.h"

#include "runtime/registry/Registry.h"
#include "runtime/vb/CivilCalendar.h"

#include <QDateTime>
#include <chrono>

namespace vb {

namespace {

/// The machine's local wall clock, in whole seconds.
class SystemClock : public Clock {
public:
    VbDate now() const override {
        const QDateTime local = QDateTime::currentDateTime();
        const QDate date = local.date();
        const QTime time = local.time();
        const qint64 day = civil::serialDayFromCivil(date.year(), date.month(), date.day());
        return VbDate::fromSerialSeconds(day * VbDate::kSecondsPerDay + time.hour() * 3600
                                         + time.minute() * 60 + time.second());
    }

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
