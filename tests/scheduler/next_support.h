#pragma once
// Helpers of the next-occurrence, catch-up and schedule-text tests: dates, task rows built
// field by field, a fixed clock, and the minute-by-minute walk with the due test that the
// closed-form searches are compared with.

#include "tests/support/ManualClock.h"
#include "core/ProgramState.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/Variant.h"
#include "runtime/vb/VbDate.h"
#include "scheduler/TaskRecord.h"
#include "scheduler/mCheckTasksDue.h"
#include "scheduler/mCheckTasksNext.h"

#include <QString>
#include <memory>
#include <optional>

namespace nexttest {

using scheduler::TaskRecord;
using vb::VbDate;

inline VbDate at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return vb::DateTimeSerial(y, mo, d, h, mi, s);
}
inline VbDate plusMinutes(VbDate d, qint64 minutes) {
    return VbDate::fromSerialSeconds(d.serialSeconds() + minutes * 60);
}
inline VbDate plusDays(VbDate d, qint64 days) { return plusMinutes(d, days * 1440); }

/// A task row, field by field; unset fields are Null as in a new row.
class TaskBuilder {
public:
    explicit TaskBuilder(qint16 type) {
        t_.ID = 1;
        t_.Type = type;
        t_.Active = true;
        t_.Interval = qint16(1);
        t_.PlannedOptions = qint16(scheduler::poAtEvent);
        t_.StartTime = at(2000, 1, 1);
        t_.LastTime = at(2000, 1, 1);
        t_.Line = vb::Variant::Null();
        t_.Day = vb::Variant::Null();
        t_.EndTime = vb::Variant::Null();
        t_.SpecifiedTime = vb::Variant::Null();
        t_.Time = vb::Variant::Null();
        t_.Minutes = vb::Variant::Null();
    }
    TaskBuilder& line(const QString& l) { t_.Line = l; return *this; }
    TaskBuilder& time(int h, int m) { t_.Time = at(2000, 1, 1, h, m); return *this; }
    TaskBuilder& time(VbDate d) { t_.Time = d; return *this; }
    TaskBuilder& minutes(int m) { t_.Minutes = qint16(m); return *this; }
    TaskBuilder& day(int d) { t_.Day = qint16(d); return *this; }
    TaskBuilder& interval(int n) { t_.Interval = qint16(n); return *this; }
    TaskBuilder& start(VbDate d) { t_.StartTime = d; return *this; }
    TaskBuilder& end(VbDate d) { t_.EndTime = d; return *this; }
    TaskBuilder& lastTime(VbDate d) { t_.LastTime = d; return *this; }
    TaskBuilder& specified(VbDate d) { t_.SpecifiedTime = d; return *this; }
    TaskBuilder& option(int po) { t_.PlannedOptions = qint16(po); return *this; }
    TaskBuilder& lead(int unit, int value) {
        t_.PlannedOptions = qint16(scheduler::poBefore);
        t_.BeforeType = qint16(unit);
        t_.BeforeValue = qint16(value);
        return *this;
    }
    TaskBuilder& active(const vb::Variant& a) { t_.Active = a; return *this; }
    TaskBuilder& id(qint32 i) { t_.ID = i; return *this; }
    TaskRecord build() const { return t_; }
    operator TaskRecord() const { return t_; }  // NOLINT

private:
    TaskRecord t_;
};

/// Installs a standing clock for one test and restores the system clock afterwards.
class FixedClock {
public:
    explicit FixedClock(VbDate now) : clock_(std::make_shared<testsupport::ManualClock>(now)) {
        previous_ = registry::install<vb::Clock>(clock_);
    }
    ~FixedClock() { registry::install<vb::Clock>(previous_); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
    void set(VbDate now) { clock_->set(now); }

private:
    std::shared_ptr<testsupport::ManualClock> clock_;
    std::shared_ptr<vb::Clock> previous_;
};

/// Keeps gFirstDayOfWeek for one test.
class FirstDayOfWeek {
public:
    explicit FirstDayOfWeek(int day) : previous_(gFirstDayOfWeek) { gFirstDayOfWeek = day; }
    ~FirstDayOfWeek() { gFirstDayOfWeek = previous_; }
    FirstDayOfWeek(const FirstDayOfWeek&) = delete;
    FirstDayOfWeek& operator=(const FirstDayOfWeek&) = delete;

private:
    int previous_;
};

/// What the minute check records for `task` at check minute `c`.
inline mCheckTasks::DueResult dueAt(const TaskRecord& task, VbDate c) {
    gCheckTime = c;
    mCheckTasks::ShiftCheckTime(task);
    return mCheckTasks::CheckTask(task);
}

/// The check minutes worth testing from `c`: every minute for the kinds that repeat within a
/// day, else once a day at the clock the task's reminders have (its time less the lead).
struct Walk {
    bool everyMinute = true;
    int reminderClock = 0;  ///< minutes since midnight

    static Walk of(const TaskRecord& task) {
        Walk w;
        const qint16 type = task.Type.toInteger();
        if (type == scheduler::ttHourly || type == scheduler::ttDaily) return w;
        w.everyMinute = false;
        VbDate reminder = at(2001, 6, 15).withTimeOf(task.Time.toDate());
        if (mCheckTasks::PlannedOptionOf(task) == scheduler::poBefore)
            reminder = mCheckTasks::MyDateAdd(task.BeforeType.toInteger(), task.BeforeValue.toInteger(),
                                              -1, reminder);
        w.reminderClock = vb::Hour(reminder) * 60 + vb::Minute(reminder);
        return w;
    }
    /// The first check minute at or after `c` worth testing.
    VbDate firstFrom(VbDate c) const {
        if (everyMinute) return c;
        VbDate d = plusMinutes(c.datePart(), reminderClock);
        return d < c ? plusDays(d, 1) : d;
    }
    /// The last check minute at or before `c` worth testing.
    VbDate lastUpTo(VbDate c) const {
        if (everyMinute) return c;
        VbDate d = plusMinutes(c.datePart(), reminderClock);
        return d > c ? plusDays(d, -1) : d;
    }
    qint64 stepMinutes() const { return everyMinute ? 1 : 1440; }
};

/// The first check minute in [from, until] at which the minute check fires the task.
inline std::optional<VbDate> firstFiringByWalk(const TaskRecord& task, VbDate from, VbDate until) {
    const Walk walk = Walk::of(task);
    for (VbDate c = walk.firstFrom(from.toMinute()); c <= until; c = plusMinutes(c, walk.stepMinutes()))
        if (dueAt(task, c).isDue()) return c;
    return std::nullopt;
}

/// The latest event fired at a check minute strictly between `last` and `check`.
inline std::optional<VbDate> latestEventByWalk(const TaskRecord& task, VbDate last, VbDate check) {
    const Walk walk = Walk::of(task);
    for (VbDate c = walk.lastUpTo(plusMinutes(check.toMinute(), -1)); c > last.toMinute();
         c = plusMinutes(c, -walk.stepMinutes())) {
        const mCheckTasks::DueResult due = dueAt(task, c);
        if (!due.isDue()) continue;
        VbDate latest;
        for (const auto& o : due.occurrences) latest = std::max(latest, o.eventTime);
        return latest;
    }
    return std::nullopt;
}

}  // namespace nexttest
