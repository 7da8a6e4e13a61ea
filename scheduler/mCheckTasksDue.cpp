/*
 * Finds the occurrences of one task's schedule that fall due in the minute held by gCheckTime.
 * ShiftCheckTime has to run first for the same task: it leaves the minute, moved forward by any
 * lead time, in the globals that the tests read. CheckTask then picks the test by Type. Repeating
 * kinds share one frame that first asks whether the schedule has ended, then offers each candidate
 * event moment to the rules of the kind; one-time kinds ask whether the target moment has been
 * reached. A hit is returned as the event time paired with its planned reminder time, and
 * recording it is left to the caller.
 */
#include "scheduler/mCheckTasksDue.h"

#include "scheduler/mCheckTasksCalendar.h"

#include "core/ErrTrap.h"
#include "core/ProgramState.h"
#include "core/mCommonValues.h"
#include "runtime/vb/VbError.h"


#include <QStringView>
#include <limits>

// These four describe one task at a time and are rewritten together by ShiftCheckTime, so a test
// run without that call would use the previous task's shift.
vb::VbDate gShiftedCheckTime;
vb::VbDate gUnshiftedCheckTime;
bool gCheckTimeIsMonthEnd = false;
qint16 gMonthOffset = 0;

namespace mCheckTasks {

using scheduler::TaskRecord;
using vb::VbDate;
using vb::Variant;

namespace {

// A marker that the lead is counted in months, not a number of months; the number itself stays in
// the task's BeforeValue.
constexpr qint16 kMonthOffset = 4;
constexpr qint64 kSecondsPerHour = 3600;

// The recordsets in the due tests' parameter lists, as error reports show them.
const ErrTrap::ReportValue& recordsetValue() {
    static const ErrTrap::ReportValue value = ErrTrap::ReportValue::object(QStringLiteral("Recordset2"));
    return value;
}

/// Minutes since midnight: where two times of day are compared only hour and minute count.
int clockOf(VbDate d) { return d.secondOfDay() / 60; }

/// The date at a clock of minutes since midnight, seconds 0.
VbDate atClock(VbDate date, int clockMinutes) {
    return VbDate::fromSerialSeconds(date.datePart().serialSeconds() + qint64(clockMinutes) * 60);
}

/// Visits the "|"-separated entries of a schedule list from the last to the first, each
/// converted when it is reached, until `matches` accepts one. A Null list has no entries.
template <class Match>
bool scanFromLast(const Variant& line, Match&& matches) {
    if (line.isNull()) return false;
    const QString text = line.toString();
    const QStringView all(text);
    qsizetype end = all.size();
    while (true) {
        // For "0|15|30" the passes cut out "30", then "15", then "0". A match ends the scan, so
        // entries to its left are never converted and cannot raise.
        const qsizetype bar = all.lastIndexOf(QLatin1Char('|'), end - 1);
        const qsizetype begin = bar < 0 ? 0 : bar + 1;
        if (matches(ScheduleEntryValue(all.mid(begin, end - begin)))) return true;
        if (bar < 0) return false;
        end = bar;
    }
}

/// The interval test shared by the repeating kinds: with an interval above 1, only every
/// interval-th step counted from the start's own step (step 0) is due.
bool onIntervalStep(const Variant& interval, qint64 stepsFromStart) {
    const qint32 every = interval.toLong();
    // An interval of 0 or less counts as 1, which also keeps the remainder below from dividing by
    // zero.
    if (every <= 1) return true;
    // With an interval of 3, steps 3 and 6 are due, while step 4 leaves remainder 1 and is not.
    return stepsFromStart <= 0 || stepsFromStart % every == 0;
}

// Counts clock hours entered, not elapsed time: 10:59 and 11:01 lie one step apart.
qint64 hourIndex(VbDate d) { return vb::DateDiff(vb::Interval::Hour, VbDate(), d); }
// A running month number keeps the distance right across a year's end: December 2023 gives 24288
// and January 2024 gives 24289.
qint64 monthIndex(VbDate d) { return qint64(vb::Year(d)) * 12 + vb::Month(d); }
VbDate monthStart(VbDate d) { return vb::DateSerial(vb::Year(d), vb::Month(d), 1); }

/// The planned reminder moment of an event of a repeating task.
VbDate plannedTimeOf(const TaskRecord& task, VbDate eventTime) {
    if (PlannedOptionOf(task) != scheduler::poBefore) return eventTime;
    return MyDateAdd(task.BeforeType.toInteger(), task.BeforeValue.toInteger(), -1, eventTime);
}

/// The lead time in months of a task whose check minute was shifted by months.
qint32 leadMonthsOf(const TaskRecord& task) {
    // The 0 is never used in arithmetic: without the month marker CandidateEventTimes returns
    // before it looks at the lead.
    return gMonthOffset == kMonthOffset ? task.BeforeValue.toInteger() : 0;
}

/// The frame of the repeating kinds: the end of the schedule is judged on the shifted check
/// minute; each candidate event moment is then tested by `occurrenceAt`, which gives the event
/// time found there, or the zero date.
template <class HasEnded, class OccurrenceAt>
DueResult repeatingTest(const TaskRecord& task, HasEnded&& hasEnded, OccurrenceAt&& occurrenceAt) {
    DueResult result;
    if (hasEnded(gShiftedCheckTime)) {
        result.scheduleEnded = true;
        return result;
    }
    // Each candidate is checked against the window again, because with a lead in months it can lie
    // later than the shifted minute judged above. A check on 28 February 2023 with one month
    // shifts to 28 March but offers 28 to 31 March, and an end date of 29 March must still drop
    // the last two.
    for (VbDate candidate : CandidateEventTimes(leadMonthsOf(task))) {
        const VbDate eventTime = occurrenceAt(candidate);
        if (!eventTime.isZero()) result.occurrences.append({eventTime, plannedTimeOf(task, eventTime)});
    }
    return result;
}

/// The date window of a repeating task, at the granularity `reduce` gives (minute or date).
template <class Reduce>
struct Window {
    const TaskRecord& task;
    Reduce reduce;

    // Only a moment strictly past the end closes the schedule, so the end's own minute or date
    // still counts. A Null end never closes it.
    bool endedBefore(VbDate moment) const {
        return !task.EndTime.isNull() && reduce(moment) > reduce(task.EndTime.toDate());
    }
    // Both limits are inclusive, and both sides are reduced alike. By date, an end stored with any
    // time of day therefore covers that whole day.
    bool contains(VbDate moment) const {
        const VbDate value = reduce(moment);
        if (value < reduce(task.StartTime.toDate())) return false;
        return task.EndTime.isNull() || value <= reduce(task.EndTime.toDate());
    }
};

auto byMinute = [](VbDate d) { return d.toMinute(); };
auto byDate = [](VbDate d) { return d.datePart(); };

template <class Body>
DueResult trapped(const char* name, Body&& body) {
    return ErrTrap::passOn(name, ErrTrap::args(recordsetValue(), recordsetValue()), body);
}

}  // namespace

qint32 ScheduleEntryValue(QStringView entry) {
    // Nine digits reach at most 999999999, which fits 32 bits, so the loop needs no overflow test.
    // Longer, empty, signed or spaced text takes the general conversion at the end.
    if (!entry.isEmpty() && entry.size() <= 9) {
        qint32 value = 0;
        bool digitsOnly = true;
        for (QChar c : entry) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                digitsOnly = false;
                break;
            }
            value = value * 10 + (c.unicode() - '0');
        }
        if (digitsOnly) return value;
    }
    return Variant(entry.toString()).toLong();
}

qint16 PlannedOptionOf(const TaskRecord& task) {
    return task.PlannedOptions.isNull() ? qint16(scheduler::poAtEvent) : task.PlannedOptions.toInteger();
}

VbDate MyDateAdd(qint16 pBeforeType, qint16 pBeforeValue, qint16 pSign, VbDate pDate) {
    return ErrTrap::passOn("mCheckTasks.MyDateAdd(pBeforeType,pBeforeValue,pSign,pDate)",
                           ErrTrap::args(int(pBeforeType), int(pBeforeValue), int(pSign), pDate), [&] {
        vb::Interval unit = vb::Interval::Minute;
        switch (pBeforeType) {
        case scheduler::buMinutes: unit = vb::Interval::Minute; break;
        case scheduler::buHours: unit = vb::Interval::Hour; break;
        case scheduler::buDays: unit = vb::Interval::Day; break;
        case scheduler::buWeeks: unit = vb::Interval::Week; break;
        case scheduler::buMonths: unit = vb::Interval::Month; break;
        default: vb::Raise(vb::err::kInvalidProcedureCall);
        }
        // Multiplied in 32 bits so that the range test can see an overflow: -32768 times -1 gives
        // 32768, one more than 16 bits hold.
        const qint32 product = qint32(pBeforeValue) * qint32(pSign);
        if (product < std::numeric_limits<qint16>::min() || product > std::numeric_limits<qint16>::max())
            vb::Raise(vb::err::kOverflow);
        return vb::DateAdd(unit, product, pDate);
    });
}

void ShiftCheckTime(const TaskRecord& task) {
    // Everything is reset before the options are looked at, so the month state of the task tested
    // before cannot leak into this one.
    gUnshiftedCheckTime = VbDate();
    gCheckTimeIsMonthEnd = false;
    gMonthOffset = 0;
    gShiftedCheckTime = gCheckTime;
    if (task.PlannedOptions.isNull() || task.PlannedOptions.toInteger() != scheduler::poBefore) return;
    const qint16 unit = task.BeforeType.toInteger();
    if (unit == scheduler::buMonths) {
        gCheckTimeIsMonthEnd = mCommon::IsLastDayOfMonth(gCheckTime);
        // The original minute is kept because a shift by months can lose the day: 31 January 2023
        // plus one month is 28 February, from which the 31 cannot be recovered.
        gUnshiftedCheckTime = gCheckTime;
        gMonthOffset = kMonthOffset;
    }
    // The event is looked for ahead of the clock: with a lead of 2 hours, the check at 08:00 tests
    // the schedule at 10:00.
    gShiftedCheckTime = MyDateAdd(unit, task.BeforeValue.toInteger(), 1, gCheckTime);
}

EventDays MonthLeadEventDays(VbDate checkTime, qint32 leadMonths) {
    const VbDate shifted = vb::DateAdd(vb::Interval::Month, leadMonths, checkTime);
    EventDays days;
    days.year = vb::Year(shifted);
    days.month = vb::Month(shifted);
    const int checkDay = vb::Day(checkTime);
    const int shiftedDay = vb::Day(shifted);
    // The defaults of EventDays (first day 1, last day 0) already mean empty, so the loop in
    // CandidateEventTimes then runs zero times.
    if (shiftedDay < checkDay) return days;  // the event month lacks this day: empty
    days.firstDay = shiftedDay;
    // On 30 April with a lead of one month this gives 30 to 31 May, since both dates moved back a
    // month land on 30 April. On 29 April it gives 29 May alone.
    days.lastDay = mCommon::IsLastDayOfMonth(checkTime) ? vb::DaysInMonth(days.year, days.month) : shiftedDay;
    return days;
}

// Four inline places are enough: the widest range of days is 28 to 31, from the last day of a
// common-year February.
QVarLengthArray<VbDate, 4> CandidateEventTimes(qint32 leadMonths) {
    QVarLengthArray<VbDate, 4> moments;
    if (gMonthOffset != kMonthOffset) {
        moments.append(gShiftedCheckTime.toMinute());
        return moments;
    }
    // Starts from the unshifted minute, because MonthLeadEventDays adds the months itself and
    // needs the original day number.
    const EventDays days = MonthLeadEventDays(gUnshiftedCheckTime, leadMonths);
    const int clock = clockOf(gUnshiftedCheckTime);
    for (int day = days.firstDay; day <= days.lastDay; ++day)
        moments.append(atClock(vb::DateSerial(days.year, days.month, day), clock));
    return moments;
}

// Line lists minutes of the hour, and the interval counts clock hours from the start's hour. With
// a start at 09:50, interval 2 and Line "0|30", nothing is due in hour 10, and 11:00 and 11:30
// are.
DueResult CheckTask0(const TaskRecord& task) {
    return trapped("mCheckTasks.CheckTask0(rstWork,rstShow)", [&] {
        const Window<decltype(byMinute)> window{task, byMinute};
        return repeatingTest(task, [&](VbDate c) { return window.endedBefore(c); }, [&](VbDate c) {
            if (!window.contains(c)) return VbDate();
            const VbDate start = task.StartTime.toDate().toMinute();
            if (!onIntervalStep(task.Interval, hourIndex(c) - hourIndex(start))) return VbDate();
            const int minute = vb::Minute(c);
            return scanFromLast(task.Line, [&](qint32 x) { return x == minute; }) ? c.toMinute() : VbDate();
        });
    });
}

// Line lists hours that share the single minute in Minutes, and the interval counts calendar days
// from the start date, whatever its time of day.
DueResult CheckTask1(const TaskRecord& task) {
    return trapped("mCheckTasks.CheckTask1(rstWork,rstShow)", [&] {
        const Window<decltype(byDate)> window{task, byDate};
        return repeatingTest(task, [&](VbDate c) { return window.endedBefore(c); }, [&](VbDate c) {
            if (!window.contains(c)) return VbDate();
            const qint64 days = c.serialDay() - task.StartTime.toDate().serialDay();
            if (!onIntervalStep(task.Interval, days)) return VbDate();
            const int hour = vb::Hour(c);
            const bool minuteMatches = vb::Minute(c) == task.Minutes.toLong();
            // The minute is part of the match instead of a test ahead of the scan, so the list is
            // converted even when the minute differs, and a malformed entry raises then too. The
            // weekly, monthly-day and yearly tests do the same.
            return scanFromLast(task.Line, [&](qint32 x) { return x == hour && minuteMatches; })
                       ? c.toMinute() : VbDate();
        });
    });
}

DueResult CheckTask2(const TaskRecord& task) {
    return trapped("mCheckTasks.CheckTask2(rstWork,rstShow)", [&] {
        const Window<decltype(byDate)> window{task, byDate};
        return repeatingTest(task, [&](VbDate c) { return window.endedBefore(c); }, [&](VbDate c) {
            if (!window.contains(c)) return VbDate();
            // Weeks are counted by week boundaries crossed, not by sevens of days. With weeks
            // starting on Monday, a start on Wednesday 3 January 2024 and interval 2, Monday 8
            // January is week 1 and not due, while Monday 15 January is week 2 and may be.
            const qint64 weeks = vb::DateDiff(vb::Interval::Week, task.StartTime.toDate().datePart(),
                                              c.datePart(), gFirstDayOfWeek);
            if (!onIntervalStep(task.Interval, weeks)) return VbDate();
            const bool clockMatches = clockOf(c) == clockOf(task.Time.toDate());
            // Must use the same first day of the week as the count above, because the numbers in
            // Line are relative to it.
            const int weekday = vb::Weekday(c, gFirstDayOfWeek);
            return scanFromLast(task.Line, [&](qint32 x) { return x == weekday && clockMatches; })
                       ? c.toMinute() : VbDate();
        });
    });
}

DueResult CheckTask3(const TaskRecord& task) {
    return trapped("mCheckTasks.CheckTask3(rstWork,rstShow)", [&] {
        const Window<decltype(byDate)> window{task, byDate};
        return repeatingTest(task, [&](VbDate c) { return window.endedBefore(c); }, [&](VbDate c) {
            if (!window.contains(c)) return VbDate();
            if (!onIntervalStep(task.Interval, monthIndex(c) - monthIndex(task.StartTime.toDate())))
                return VbDate();
            const bool clockMatches = clockOf(c) == clockOf(task.Time.toDate());
            const int day = vb::Day(c);
            const bool lastDay = mCommon::IsLastDayOfMonth(c);
            // A listed day beyond the end of a short month falls on its last day.
            return scanFromLast(task.Line, [&](qint32 n) {
                       // On 30 April an entry 31 is lowered to 30 and matches. With "30|31" the
                       // scan stops at that first hit, so the day yields one occurrence, not two.
                       if (lastDay && day < n) n = day;
                       return n == day && clockMatches;
                   }) ? c.toMinute() : VbDate();
        });
    });
}

DueResult CheckTask33(const TaskRecord& task) {
    return trapped("mCheckTasks.CheckTask33(rstWork,rstShow)", [&] {
        const Window<decltype(byDate)> window{task, byDate};
        return repeatingTest(task, [&](VbDate c) { return window.endedBefore(c); }, [&](VbDate c) {
            if (!window.contains(c)) return VbDate();
            if (!onIntervalStep(task.Interval, monthIndex(c) - monthIndex(task.StartTime.toDate())))
                return VbDate();
            const bool clockMatches = clockOf(c) == clockOf(task.Time.toDate());
            if (task.Line.isNull()) return VbDate();
            const VbDate target = FirstMonday(c, task.Line.toInteger(), task.Day.toInteger());
            // The zero date also has a day number, so it is ruled out before the days are
            // compared. Comparing days alone is enough, since the target lies in the candidate's
            // own month.
            const bool matches = !target.isZero() && vb::Day(target) == vb::Day(c) && clockMatches;
            return matches ? c.toMinute() : VbDate();
        });
    });
}

DueResult CheckTask4(const TaskRecord& task) {
    return trapped("mCheckTasks.CheckTask4(rstWork,rstShow)", [&] {
        // The end is judged by the first of the candidate's month, not its day: with an end date
        // of 10 May, the schedule counts as ended from 1 June.
        const auto endedBefore = [&](VbDate c) {
            return !task.EndTime.isNull() && monthStart(c) > task.EndTime.toDate().datePart();
        };
        return repeatingTest(task, endedBefore, [&](VbDate c) {
            const VbDate first = monthStart(c);
            const VbDate startDate = task.StartTime.toDate().datePart();
            if (first < startDate || endedBefore(c)) return VbDate();
            if (!onIntervalStep(task.Interval, vb::Year(first) - vb::Year(startDate))) return VbDate();
            const int month = vb::Month(c);
            const qint32 day = task.Day.toLong();
            const VbDate candidate =
                atClock(mCommon::Month29_30_31(vb::Year(c), month, day), clockOf(task.Time.toDate()));
            // The planned moment carries date and clock together, so this one comparison covers
            // day, hour and minute; the scan of Line then only has to confirm the month.
            const bool minuteMatches = c.toMinute() == candidate;
            return scanFromLast(task.Line, [&](qint32 m) { return m == month && minuteMatches; })
                       ? candidate : VbDate();
        });
    });
}

OneTimeMoments OneTimeCheckMoments(VbDate target, bool atSpecifiedTime) {
    OneTimeMoments moments{gShiftedCheckTime.toMinute(), target};
    if (atSpecifiedTime) return moments;
    const VbDate unshifted = gUnshiftedCheckTime;
    // On the last day of a month, events later in the target month than the shifted day
    // remind now: their reminder, moved back by the months, falls on this day.
    if (gCheckTimeIsMonthEnd && vb::Year(moments.check) == vb::Year(target) &&
        vb::Month(moments.check) == vb::Month(target) && vb::Day(unshifted) < vb::Day(target)) {
        // A check on 28 February 2023 with one month shifts to 28 March. An event on 31 March at
        // 09:00 is compared as 28 March 09:00 and so becomes due at 09:00 today; the time of day
        // is kept so that it does not come earlier.
        moments.target = vb::DateSerial(vb::Year(target), vb::Month(target), vb::Day(unshifted))
                             .withTimeOf(target);
    }
    // A check day that the target month lacks stands for the whole of the shifted day.
    if (gMonthOffset == kMonthOffset && vb::Day(unshifted) > vb::Day(gShiftedCheckTime))
        moments.check = moments.check.datePart().withTimeOf(vb::TimeSerial(23, 59, 59));
    // With a lead of one month, a check on 31 January 2023 at 10:00 shifts to 28 February 10:00
    // and leaves here as 23:59:59. An event at 18:00 that day then counts as due, as its reminder
    // moment on 28 January has already passed.
    return moments;
}

VbDate OneTimePlannedTime(const TaskRecord& task, qint16 plannedOption, VbDate eventTime, VbDate target) {
    if (plannedOption == scheduler::poBefore)
        return MyDateAdd(task.BeforeType.toInteger(), task.BeforeValue.toInteger(), -1, eventTime);
    if (plannedOption == scheduler::poAtSpecifiedTime) return target;
    return eventTime;
}

namespace {

/// The one-time test, shared by the once and the postponed kinds.
DueResult oneTimeTest(const TaskRecord& task) {
    DueResult result;
    const qint16 option = PlannedOptionOf(task);
    // These two options give no occurrence here, whatever the time.
    if (option == scheduler::poNextStart || option == scheduler::poEachStart) return result;
    const bool atSpecifiedTime = option == scheduler::poAtSpecifiedTime;
    const VbDate target = atSpecifiedTime ? task.SpecifiedTime.toDate() : task.Time.toDate();
    const OneTimeMoments moments = OneTimeCheckMoments(target, atSpecifiedTime);
    // Reached or passed, unlike the exact minute of the repeating kinds: a target of 09:00 is
    // still found at 09:07 if the minutes between went unchecked. The task stays due in later
    // minutes too, so the caller has to keep it from being recorded twice.
    if (moments.check < moments.target) return result;
    const VbDate eventTime = task.Time.toDate();
    // Records the task's own Time, not the compared moment, which may have been lowered to an
    // earlier day.
    result.occurrences.append({eventTime, OneTimePlannedTime(task, option, eventTime, target)});
    return result;
}

}  // namespace

// The once and postponed kinds differ only in the name under which their errors are reported.
DueResult CheckTask5(const TaskRecord& task) {
    return trapped("mCheckTasks.CheckTask5(rstWork,rstShow)", [&] { return oneTimeTest(task); });
}

DueResult CheckTask6(const TaskRecord& task) {
    return trapped("mCheckTasks.CheckTask6(rstWork,rstShow)", [&] { return oneTimeTest(task); });
}

DueResult CheckTask(const TaskRecord& task) {
    if (task.Type.isNull()) return {};
    switch (task.Type.toInteger()) {
    case scheduler::ttHourly: return CheckTask0(task);
    case scheduler::ttDaily: return CheckTask1(task);
    case scheduler::ttWeekly: return CheckTask2(task);
    // Line means different things in the two monthly tests, a list of days or a single weekday
    // number, so Day has to decide before Line is read.
    case scheduler::ttMonthly: return task.Day.isNull() ? CheckTask3(task) : CheckTask33(task);
    case scheduler::ttYearly: return CheckTask4(task);
    case scheduler::ttOnce: return CheckTask5(task);
    case scheduler::ttPostponed: return CheckTask6(task);
    default: return {};
    }
}

}  // namespace mCheckTasks
