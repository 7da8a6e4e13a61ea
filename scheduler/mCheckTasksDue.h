#pragma once
// The due tests: for one active task and the minute under test, which occurrences of its
// schedule come due now. The tests are plain functions of the task's row (read once into a
// TaskRecord) and of the check-state variables below; they write nothing. The check pass
// (mCheckTasksFire.h) records what they find.

#include "scheduler/TaskRecord.h"

#include "runtime/vb/VbDate.h"

#include <QStringView>
#include <QVarLengthArray>

// Check-state variables: set for each task before its due test (by the check pass, and by the
// start-up catch-up for its own minute), read by the due tests.
/// gCheckTime moved forward by the task's lead time when PlannedOptions is 1, else gCheckTime.
extern vb::VbDate gShiftedCheckTime;
/// gCheckTime while the lead time is counted in months, else the zero date.
extern vb::VbDate gUnshiftedCheckTime;
/// While the lead time is counted in months: gCheckTime lies on the last day of its month.
extern bool gCheckTimeIsMonthEnd;
/// 4 while the lead time is counted in months, else 0.
extern qint16 gMonthOffset;

namespace mCheckTasks {

/// One occurrence that came due: the moment the schedule names, and the moment the reminder
/// was planned for (the event moved back by the lead time, or the specified time).
struct Occurrence {
    vb::VbDate eventTime;
    vb::VbDate plannedTime;
    bool operator==(const Occurrence&) const = default;
};

/// What a due test found for one task in one check.
struct DueResult {
    /// The task's schedule has ended: it is to be marked Done and leaves the repeating list.
    bool scheduleEnded = false;
    /// The occurrences to record, in this order. At most one, except where a lead time in
    /// months makes several events of the target month share one reminder minute.
    QVarLengthArray<Occurrence, 1> occurrences;

    bool isDue() const { return !occurrences.isEmpty(); }
};

/// The lead-time arithmetic: `pDate` moved by `pBeforeValue` × `pSign` units of `pBeforeType`
/// (0 minutes, 1 hours, 2 days, 3 weeks, 4 calendar months, which keep the day of the month,
/// lowered to the last day of a shorter month). Error 6 when the product leaves 16 bits,
/// error 5 when `pBeforeType` names no unit.
vb::VbDate MyDateAdd(qint16 pBeforeType, qint16 pBeforeValue, qint16 pSign, vb::VbDate pDate);

/// Sets the check-state variables for `task` and the minute in gCheckTime (the lead-time shift
/// of the check pass). Raises when PlannedOptions is 1 and the lead time cannot be applied.
void ShiftCheckTime(const scheduler::TaskRecord& task);

/// The days of the month that an event must fall on to be reminded on the date of `checkTime`
/// when the lead time is `leadMonths` calendar months (the reminder comes `leadMonths` months
/// before its event, months added as MyDateAdd adds them).
///
/// Moving a date by months is not reversible (31 March less a month is 28 February, and 28
/// February plus a month is 28 March), so the reminder moment of an event is defined one way
/// only: it is the event moved back by the lead time. A check reminds for exactly the events
/// whose reminder moment it is, so that every event is reminded once and only once:
///   - normally the event lies on the same day number `leadMonths` months on;
///   - on the last day of a month, also every later day of the event month (28 February with
///     one month: 28 to 31 March, each of which, moved back, lands on 28 February);
///   - on a day that the event month lacks (29 to 31 January with one month in a common year),
///     no event at all: their events' reminders fall on other days.
/// Every schedule kind, the start-up catch-up and the next-occurrence search use this rule.
struct EventDays {
    int year = 0;
    int month = 0;
    int firstDay = 1;
    int lastDay = 0;  ///< below firstDay when no event is reminded on this date
    bool isEmpty() const { return lastDay < firstDay; }
};
EventDays MonthLeadEventDays(vb::VbDate checkTime, qint32 leadMonths);

/// The event moments that the current check (the check-state variables) reminds for, for a
/// task whose reminder comes at its event or a lead time before it: the shifted check minute,
/// or, with a lead time in months, the moments of MonthLeadEventDays at the check's clock.
/// `leadMonths` is the signed lead in months when gMonthOffset is 4.
QVarLengthArray<vb::VbDate, 4> CandidateEventTimes(qint32 leadMonths);

/// The two moments a one-time task's check compares: the shifted check minute and `target`
/// (the specified time, or the event time). Unless the reminder is at a specified time, both
/// follow the month rules of the check-state variables: on the last day of a month, an event
/// later in the target month than the shifted day counts as on that day, and a check day that
/// the target month lacks stands for the whole of the shifted day.
struct OneTimeMoments {
    vb::VbDate check;
    vb::VbDate target;
};
OneTimeMoments OneTimeCheckMoments(vb::VbDate target, bool atSpecifiedTime);

/// The planned reminder moment of a one-time occurrence at `eventTime`: the event moved back
/// by the lead time, `target` (the specified time) when reminded at a specified time, else
/// the event itself.
vb::VbDate OneTimePlannedTime(const scheduler::TaskRecord& task, qint16 plannedOption,
                              vb::VbDate eventTime, vb::VbDate target);

// The due tests, one per schedule kind (Type 0 hourly, 1 daily, 2 weekly, 3 monthly on days of
// the month with Day Null, 3 monthly on the Nth weekday with Day set, 4 yearly, 5 once,
// 6 postponed once). A malformed task (Null where a value is needed, a schedule item that is
// no number) raises; the error carries the test's name.
DueResult CheckTask0(const scheduler::TaskRecord& task);
DueResult CheckTask1(const scheduler::TaskRecord& task);
DueResult CheckTask2(const scheduler::TaskRecord& task);
DueResult CheckTask3(const scheduler::TaskRecord& task);
DueResult CheckTask33(const scheduler::TaskRecord& task);
DueResult CheckTask4(const scheduler::TaskRecord& task);
DueResult CheckTask5(const scheduler::TaskRecord& task);
DueResult CheckTask6(const scheduler::TaskRecord& task);

/// The due test that the task's Type (and for Type 3 its Day) names; a Type that is Null or
/// names no kind gives an empty result.
DueResult CheckTask(const scheduler::TaskRecord& task);

/// One entry of a schedule list ("15" of "0|15|30") as a 32-bit integer: plain digits
/// directly, anything else through the language's conversion rules (error 13 for text that is
/// no number).
qint32 ScheduleEntryValue(QStringView entry);

/// The task's PlannedOptions as a number; Null counts as 0 (at the event).
qint16 PlannedOptionOf(const scheduler::TaskRecord& task);

}  // namespace mCheckTasks
