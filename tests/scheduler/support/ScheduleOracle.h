#pragma once
// An independent statement of what a repeating or one-time schedule fires: its events are
// enumerated straight from the schedule's definition by walking the calendar (every hour, day,
// week, month or year from the start), and each event is reminded once, at the event moved
// back by the lead time. The scheduler's minute checks must record exactly these.

#include "tests/scheduler/support/TaskDatabase.h"

#include "runtime/vb/VbDate.h"

#include <QList>

namespace schedtest {

struct ScheduleSpec {
    enum Kind { Hourly, Daily, Weekly, MonthlyOnDays, MonthlyNthWeekday, Yearly, Once };
    Kind kind = Hourly;
    QList<int> line;          ///< minutes, hours, weekdays, days or months
    int hour = 0;             ///< weekly, monthly, yearly
    int minute = 0;           ///< weekly, monthly, yearly; daily: the minute of every listed hour
    int day = 0;              ///< yearly: day of the month; Nth weekday: 0 first .. 4 last
    int interval = 1;
    vb::VbDate start;         ///< one-time: the event
    vb::VbDate end;           ///< the zero date for none
    int leadUnit = -1;        ///< -1: no lead time; 0 minutes .. 4 months
    int leadValue = 0;

    /// The task row that stores this schedule.
    TaskRow row() const;
};

struct ExpectedOccurrence {
    vb::VbDate event;
    vb::VbDate reminder;
    bool operator==(const ExpectedOccurrence&) const = default;
    auto operator<=>(const ExpectedOccurrence&) const = default;
};

/// Every occurrence whose reminder falls in [first, last], sorted, for the week starting on
/// `firstDayOfWeek`. A one-time event whose reminder lies before `first` is due at `first`.
QList<ExpectedOccurrence> expectedOccurrences(const ScheduleSpec& schedule, vb::VbDate first, vb::VbDate last,
                                              int firstDayOfWeek);

}  // namespace schedtest
