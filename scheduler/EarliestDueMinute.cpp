#include "scheduler/EarliestDueMinute.h"

#include "scheduler/mCheckTasksDue.h"
#include "scheduler/mCheckTasksNext.h"

#include "runtime/vb/VbError.h"

#include <algorithm>

namespace scheduler {

namespace {

using vb::VbDate;

constexpr qint64 kSecondsPerMinute = 60;
constexpr qint64 kSecondsPerDay = VbDate::kSecondsPerDay;

VbDate plusSeconds(VbDate d, qint64 seconds) { return VbDate::fromSerialSeconds(d.serialSeconds() + seconds); }

/// The first whole minute at or after `d`.
VbDate ceilToMinute(VbDate d) {
    const VbDate minute = d.toMinute();
    return minute < d ? plusSeconds(minute, kSecondsPerMinute) : minute;
}

/// How a check minute m is moved before the due test looks at it: m + `exactSeconds`, or, with
/// a lead in months, by at most `monthsMostSeconds` (months of 28 to 31 days, any sign).
struct Shift {
    bool inMonths = false;
    qint64 exactSeconds = 0;
    qint64 monthsMostSeconds = 0;
};

Shift shiftOf(const TaskRecord& task) {
    Shift shift;
    if (mCheckTasks::PlannedOptionOf(task) != poBefore) return shift;
    const qint16 unit = task.BeforeType.toInteger();
    const qint64 value = task.BeforeValue.toInteger();
    switch (unit) {
    case buMinutes: shift.exactSeconds = value * kSecondsPerMinute; break;
    case buHours: shift.exactSeconds = value * 3600; break;
    case buDays: shift.exactSeconds = value * kSecondsPerDay; break;
    case buWeeks: shift.exactSeconds = value * 7 * kSecondsPerDay; break;
    case buMonths:
        shift.inMonths = true;
        shift.monthsMostSeconds = value * (value >= 0 ? 31 : 28) * kSecondsPerDay;
        break;
    default: vb::Raise(vb::err::kInvalidProcedureCall);  // the due test fails the same way
    }
    return shift;
}

/// The earliest check minute whose moved moment can reach `threshold`: exact for a lead in
/// fixed units; for a lead in months early by the month rules' margin (`slack`).
VbDate earliestReaching(VbDate threshold, const Shift& shift, qint64 slackSeconds) {
    if (!shift.inMonths) return ceilToMinute(plusSeconds(threshold, -shift.exactSeconds));
    return plusSeconds(threshold, -shift.monthsMostSeconds - slackSeconds).toMinute();
}

/// The moment (after the lead shift) from which the due test finds the schedule ended, as it
/// compares: hourly to the minute, yearly by months, the other kinds by dates.
VbDate endedFrom(const TaskRecord& task, qint16 type) {
    const VbDate end = task.EndTime.toDate();
    switch (type) {
    case ttHourly: return plusSeconds(end.toMinute(), kSecondsPerMinute);
    case ttYearly: {
        const VbDate nextDay = plusSeconds(end.datePart(), kSecondsPerDay);
        const VbDate first = vb::DateSerial(vb::Year(nextDay), vb::Month(nextDay), 1);
        return first < nextDay ? vb::DateSerial(vb::Year(nextDay), vb::Month(nextDay) + 1, 1) : first;
    }
    default: return plusSeconds(end.datePart(), kSecondsPerDay);
    }
}

VbDate repeatingEarliest(const TaskRecord& task, qint16 type, VbDate from) {
    const mCheckTasks::RepeatingSchedule schedule = mCheckTasks::ScheduleOfTask(task);
    // Values the search gives no occurrence for, while the due test may still look at them
    // (or report them): the due test judges every minute.
    if (!mCheckTasks::IsWellFormed(schedule) || schedule.line.isEmpty()) return from;
    VbDate earliest = mCheckTasks::NextReminder(schedule, from);
    if (!task.EndTime.isNull()) {
        // A day of slack covers the whole-day comparisons of the month rules.
        const VbDate ended = std::max(from, earliestReaching(endedFrom(task, type), shiftOf(task), kSecondsPerDay));
        if (earliest.isZero() || ended < earliest) earliest = ended;
    }
    return earliest;
}

VbDate oneTimeEarliest(const TaskRecord& task, VbDate from) {
    const qint16 option = mCheckTasks::PlannedOptionOf(task);
    if (option == poNextStart || option == poEachStart) return {};  // reminded at start-up only
    if (option == poAtSpecifiedTime) return std::max(from, ceilToMinute(task.SpecifiedTime.toDate()));
    // The month rules may move the target back to the first of its month (31 days) and the
    // check to the end of its day (1 day).
    const VbDate earliest = earliestReaching(task.Time.toDate(), shiftOf(task), 32 * kSecondsPerDay);
    return std::max(from, earliest);
}

}  // namespace

VbDate EarliestDueMinute(const TaskRecord& task, VbDate from) {
    from = from.toMinute();
    if (task.Type.isNull()) return {};
    try {
        const qint16 type = task.Type.toInteger();
        if (IsRepeatingType(type)) return repeatingEarliest(task, type, from);
        if (IsOneTimeType(type)) return oneTimeEarliest(task, from);
        return {};  // no due test for this kind
    } catch (const vb::VbError&) {
        return from;
    }
}

}  // namespace scheduler
