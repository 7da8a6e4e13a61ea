#include "runtime/vb/Clock.h"

#include "runtime/vb/CivilCalendar.h"

#include <QDateTime>
#include <chrono>
#include <mutex>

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

struct ClockSlot {
    std::mutex mutex;
    std::shared_ptr<Clock> current = std::make_shared<SystemClock>();
    // Kept so that setClock(nullptr) goes back to the same system clock.
    std::shared_ptr<Clock> system = current;
};

ClockSlot& slot() {
    static ClockSlot instance;
    return instance;
}

}  // namespace

const Clock& clock() {
    ClockSlot& s = slot();
    std::lock_guard lock(s.mutex);
    return *s.current;
}

std::shared_ptr<Clock> setClock(std::shared_ptr<Clock> clock) {
    ClockSlot& s = slot();
    std::lock_guard lock(s.mutex);
    std::shared_ptr<Clock> previous = std::move(s.current);
    s.current = clock ? std::move(clock) : s.system;
    return previous;
}

}  // namespace vb
