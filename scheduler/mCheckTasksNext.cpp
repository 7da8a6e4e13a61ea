#include "scheduler/mCheckTasksNext.h"

#include "core/ErrTrap.h"
#include "core/ProgramState.h"
#include "core/mCommonValues.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/Variant.h"
#include "runtime/vb/VbError.h"
#include "scheduler/TaskRecordReader.h"
#include "scheduler/mCheckTasksCalendar.h"
#include "scheduler/mCheckTasksDue.h"
#include "texts/InterfaceTexts.h"

#include <QVarLengthArray>
#include <algorithm>

namespace mCheckTasks {

namespace {

using vb::VbDate;
using Events = QVarLengthArray<VbDate, 64>;

constexpr qint64 kSecondsPerMinute = 60;
constexpr qint64 kSecondsPerHour = 3600;
constexpr qint64 kSecondsPerDay = VbDate::kSecondsPerDay;

/// A valid schedule finds an event within two grid periods of the window's opening; a few
/// more periods are allowed, then the search gives up instead of running on over bad data.
constexpr int kMaxPeriodsSearched = 8;
/// A lead time in months can make a handful of days' events remind outside the range asked
/// for; each retry skips at least one such day.
constexpr int kMaxLeadRetries = 64;

qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

VbDate atSeconds(qint64 seconds) { return VbDate::fromSerialSeconds(seconds); }
VbDate atDayAndClock(qint64 serialDay, qint32 hours, qint32 minutes) {
    return atSeconds(serialDay * kSecondsPerDay + hours * kSecondsPerHour + minutes * kSecondsPerMinute);
}
VbDate plusMinutes(VbDate d, qint64 minutes) {
    return atSeconds(d.serialSeconds() + minutes * kSecondsPerMinute);
}
VbDate firstOfMonth(VbDate d) { return vb::DateSerial(vb::Year(d), vb::Month(d), 1); }

bool validClock(const RepeatingSchedule& s) {
    return s.hours >= 0 && s.hours <= 23 && s.minutes >= 0 && s.minutes <= 59;
}

/// The day on which week `d` begins, counted from `firstDayOfWeek`.
qint64 weekStartDay(VbDate d, int firstDayOfWeek) {
    return d.serialDay() - (vb::Weekday(d, firstDayOfWeek) - 1);
}

/// Every week start lies on the same day modulo 7; this is that remainder.
qint64 weekPhase(int firstDayOfWeek) {
    const qint64 someWeekStart = weekStartDay(VbDate(), firstDayOfWeek);
    return someWeekStart - floorDiv(someWeekStart, 7) * 7;
}

/// The index of the period (hour, day, week, month, year) that holds `d`. Differences of
/// indices are the boundary counts of the language's DateDiff with "h", "d", "ww", "m", "yyyy".
qint64 periodOf(const RepeatingSchedule& s, VbDate d) {
    switch (s.kind) {
    case RepeatKind::Hourly: return floorDiv(d.serialSeconds(), kSecondsPerHour);
    case RepeatKind::Daily: return d.serialDay();
    case RepeatKind::Weekly: return floorDiv(weekStartDay(d, s.firstDayOfWeek), 7);
    case RepeatKind::MonthlyOnDays:
    case RepeatKind::MonthlyNthWeekday: return qint64(vb::Year(d)) * 12 + vb::Month(d) - 1;
    case RepeatKind::Yearly: return vb::Year(d);
    }
    return 0;
}

/// The grid counts from the start's period; the due check counts the same way.
qint64 startPeriodOf(const RepeatingSchedule& s) { return periodOf(s, s.start.toMinute()); }
qint64 endPeriodOf(const RepeatingSchedule& s) { return periodOf(s, s.end.toMinute()); }

/// The sorted candidates of the schedule's line without repeats.
QVarLengthArray<qint32, 64> sortedCandidates(const RepeatingSchedule& s) {
    QVarLengthArray<qint32, 64> c(s.line.begin(), s.line.end());
    std::sort(c.begin(), c.end());
    c.erase(std::unique(c.begin(), c.end()), c.end());
    return c;
}

/// The events of one period in ascending order, before the start and end are applied.
void eventsInPeriod(const RepeatingSchedule& s, qint64 period, Events& out) {
    out.clear();
    const auto candidates = sortedCandidates(s);
    switch (s.kind) {
    case RepeatKind::Hourly:
        for (qint32 t : candidates)
            if (t >= 0 && t <= 59) out.append(atSeconds(period * kSecondsPerHour + t * kSecondsPerMinute));
        return;
    case RepeatKind::Daily:
        if (s.minutes < 0 || s.minutes > 59) return;
        for (qint32 t : candidates)
            if (t >= 0 && t <= 23) out.append(atDayAndClock(period, t, s.minutes));
        return;
    case RepeatKind::Weekly: {
        if (!validClock(s)) return;
        const qint64 firstDay = period * 7 + weekPhase(s.firstDayOfWeek);
        for (qint32 t : candidates)
            if (t >= 1 && t <= 7) out.append(atDayAndClock(firstDay + t - 1, s.hours, s.minutes));
        return;
    }
    case RepeatKind::MonthlyOnDays: {
        if (!validClock(s)) return;
        const int year = int(floorDiv(period, 12));
        const int month = int(period - qint64(year) * 12) + 1;
        const qint64 first = vb::DateSerial(year, month, 1).serialDay();
        const int length = vb::DaysInMonth(year, month);
        int previous = 0;
        for (qint32 t : candidates) {
            if (t < 1) continue;
            const int dayOfMonth = std::min<qint32>(t, length);  // a day the month lacks: its last day
            if (dayOfMonth == previous) continue;
            previous = dayOfMonth;
            out.append(atDayAndClock(first + dayOfMonth - 1, s.hours, s.minutes));
        }
        return;
    }
    case RepeatKind::MonthlyNthWeekday: {
        if (!validClock(s) || s.line.size() != 1) return;
        const int year = int(floorDiv(period, 12));
        const int month = int(period - qint64(year) * 12) + 1;
        const VbDate day = FirstMonday(vb::DateSerial(year, month, 1), qint16(s.line.first()), qint16(s.day),
                                       s.firstDayOfWeek);
        if (!day.isZero()) out.append(atDayAndClock(day.serialDay(), s.hours, s.minutes));
        return;
    }
    case RepeatKind::Yearly:
        if (!validClock(s)) return;
        for (qint32 t : candidates)
            if (t >= 1 && t <= 12)
                out.append(atDayAndClock(mCommon::Month29_30_31(qint32(period), t, s.day).serialDay(),
                                         s.hours, s.minutes));
        return;
    }
}

/// Whether an event lies inside the task's start and end, as the due check bounds them:
/// hourly to the minute, yearly by the event's month, the other kinds by whole dates.
bool insideWindow(const RepeatingSchedule& s, VbDate event) {
    switch (s.kind) {
    case RepeatKind::Hourly:
        return event >= s.start.toMinute() && (!s.hasEnd || event <= s.end.toMinute());
    case RepeatKind::Yearly: {
        const VbDate month = firstOfMonth(event);
        return month >= s.start.datePart() && (!s.hasEnd || month <= s.end.datePart());
    }
    default:
        return event.datePart() >= s.start.datePart() && (!s.hasEnd || event.datePart() <= s.end.datePart());
    }
}

/// The first grid period at or after `period`.
qint64 gridAtOrAfter(qint64 period, qint64 startPeriod, qint64 interval) {
    if (period <= startPeriod) return startPeriod;
    return startPeriod + floorDiv(period - startPeriod + interval - 1, interval) * interval;
}

/// The last grid period at or before `period` (below the start's period when there is none).
qint64 gridAtOrBefore(qint64 period, qint64 startPeriod, qint64 interval) {
    return startPeriod + floorDiv(period - startPeriod, interval) * interval;
}

/// The minute check counts an interval of 1 or less as every period; so do the searches.
qint64 effectiveInterval(const RepeatingSchedule& s) { return std::max<qint32>(1, s.interval); }

bool leadInMonths(const RepeatingSchedule& s) { return s.before && s.beforeType == scheduler::buMonths; }

VbDate shiftedByLead(const RepeatingSchedule& s, VbDate d) {
    return s.before ? MyDateAdd(s.beforeType, s.beforeValue, 1, d) : d;
}

}  // namespace

QList<qint32> ParseScheduleLine(const QString& sLine) {
    QList<qint32> values;
    if (sLine.isEmpty()) return values;
    for (const QStringView piece : QStringView(sLine).split(QLatin1Char('|'))) values.append(ScheduleEntryValue(piece));
    return values;
}

bool IsWellFormed(const RepeatingSchedule& s) {
    if (s.kind == RepeatKind::MonthlyNthWeekday && (s.day < 0 || s.day > 4)) return false;
    if (s.kind == RepeatKind::Yearly && s.day < 1) return false;
    return true;
}

VbDate FirstEventAtOrAfter(const RepeatingSchedule& s, VbDate from) {
    if (!IsWellFormed(s) || s.line.isEmpty()) return {};
    from = from.toMinute();
    const qint64 startPeriod = startPeriodOf(s);
    const qint64 interval = effectiveInterval(s);
    qint64 period = gridAtOrAfter(periodOf(s, from), startPeriod, interval);
    Events events;
    for (int i = 0; i < kMaxPeriodsSearched; ++i, period += interval) {
        if (s.hasEnd && period > endPeriodOf(s)) return {};
        eventsInPeriod(s, period, events);
        for (VbDate e : events)
            if (e >= from && insideWindow(s, e)) return e;
    }
    return {};
}

VbDate LastEventBefore(const RepeatingSchedule& s, VbDate until) {
    if (!IsWellFormed(s) || s.line.isEmpty()) return {};
    until = until.toMinute();
    const qint64 startPeriod = startPeriodOf(s);
    const qint64 interval = effectiveInterval(s);
    qint64 period = periodOf(s, plusMinutes(until, -1));
    if (s.hasEnd) period = std::min(period, endPeriodOf(s));
    period = gridAtOrBefore(period, startPeriod, interval);
    Events events;
    for (int i = 0; i < kMaxPeriodsSearched && period >= startPeriod; ++i, period -= interval) {
        eventsInPeriod(s, period, events);
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (*it < until && insideWindow(s, *it)) return *it;
    }
    return {};
}

VbDate ReminderOf(const RepeatingSchedule& s, VbDate event) {
    return s.before ? MyDateAdd(s.beforeType, s.beforeValue, -1, event) : event;
}

VbDate NextReminder(const RepeatingSchedule& s, VbDate from) {
    from = from.toMinute();
    // Events before the moved search moment remind before it; with a lead in months some events
    // after it do too (a month addition may lower the day), so those are skipped below.
    VbDate searchFrom = shiftedByLead(s, from);
    for (int i = 0; i < kMaxLeadRetries; ++i) {
        const VbDate event = FirstEventAtOrAfter(s, searchFrom);
        if (event.isZero()) return {};
        const VbDate reminder = ReminderOf(s, event);
        if (reminder >= from) return reminder;
        // The reminder's date is the same for every event of that day: skip the day, or, on
        // the search moment's own date, the times of day before the search moment's.
        searchFrom = reminder.datePart() < from.datePart()
                         ? atSeconds((event.serialDay() + 1) * kSecondsPerDay)
                         : std::max(plusMinutes(event, 1), event.datePart().withTimeOf(from));
    }
    return {};
}

QList<VbDate> NextReminders(const RepeatingSchedule& s, VbDate from, int count) {
    QList<VbDate> reminders;
    VbDate next = from;
    while (reminders.size() < count) {
        const VbDate reminder = NextReminder(s, next);
        if (reminder.isZero()) break;
        reminders.append(reminder);
        next = plusMinutes(reminder, 1);
    }
    return reminders;
}

VbDate LatestMissedEvent(const RepeatingSchedule& s, VbDate lastFiredMinute, VbDate checkMinute) {
    lastFiredMinute = lastFiredMinute.toMinute();
    checkMinute = checkMinute.toMinute();
    // Every event that reminds before the check minute lies before this bound: a month
    // addition lowers the day by three at most.
    VbDate until = shiftedByLead(s, checkMinute);
    if (leadInMonths(s)) until = atSeconds(until.serialSeconds() + 4 * kSecondsPerDay);
    for (int i = 0; i < kMaxLeadRetries; ++i) {
        const VbDate event = LastEventBefore(s, until);
        if (event.isZero()) return {};
        const VbDate reminder = ReminderOf(s, event);
        if (reminder < checkMinute) return reminder > lastFiredMinute ? event : VbDate();
        // Only a lead in months gets here: skip the event's day, or on the check minute's own
        // date the times of day from the check minute's on.
        until = reminder.datePart() > checkMinute.datePart()
                    ? event.datePart()
                    : std::min(event, event.datePart().withTimeOf(checkMinute));
    }
    return {};
}

RepeatingSchedule ScheduleOfTask(const scheduler::TaskRecord& task) {
    RepeatingSchedule s;
    switch (task.Type.toInteger()) {
    case scheduler::ttHourly: s.kind = RepeatKind::Hourly; break;
    case scheduler::ttDaily: s.kind = RepeatKind::Daily; break;
    case scheduler::ttWeekly: s.kind = RepeatKind::Weekly; break;
    case scheduler::ttMonthly:
        s.kind = task.Day.isNull() ? RepeatKind::MonthlyOnDays : RepeatKind::MonthlyNthWeekday;
        break;
    case scheduler::ttYearly: s.kind = RepeatKind::Yearly; break;
    default: vb::Raise(vb::err::kInvalidProcedureCall);
    }
    s.interval = task.Interval.toInteger();
    const QString line = task.Line.toString();
    if (s.kind == RepeatKind::MonthlyNthWeekday) {
        s.line = {vb::Variant(line).toInteger()};
        s.day = task.Day.toInteger();
    } else {
        s.line = ParseScheduleLine(line);
    }
    if (s.kind == RepeatKind::Daily) {
        s.minutes = task.Minutes.toInteger();
    } else if (s.kind != RepeatKind::Hourly) {
        const VbDate time = task.Time.toDate();
        s.hours = vb::Hour(time);
        s.minutes = vb::Minute(time);
    }
    if (s.kind == RepeatKind::Yearly) s.day = task.Day.toLong();
    s.start = task.StartTime.toDate();
    s.hasEnd = !task.EndTime.isNull();
    if (s.hasEnd) s.end = task.EndTime.toDate();
    s.before = PlannedOptionOf(task) == scheduler::poBefore;
    if (s.before) {
        s.beforeType = task.BeforeType.toInteger();
        s.beforeValue = task.BeforeValue.toInteger();
    }
    s.firstDayOfWeek = gFirstDayOfWeek;
    return s;
}

namespace {

/// The positional parameters of the six repeating searches, as one value.
struct RepeatingSearch {
    qint16 pInterval;
    qint32 pDays;
    qint16 pHours;
    qint16 pMinutes;
    const QString& sLine;
    VbDate lStartRem;
    VbDate lEndRem;
    bool pEnd;
    bool pBefore;
    qint16 pBeforeType;
    qint16 pBeforeValue;
    qint16 K;
    VbDate PreviousResult;
};

/// The repeating schedule of kind `kind` that a search's parameters describe.
RepeatingSchedule scheduleOf(RepeatKind kind, const RepeatingSearch& a) {
    RepeatingSchedule s;
    s.kind = kind;
    s.interval = a.pInterval;
    s.day = a.pDays;
    s.hours = a.pHours;
    s.minutes = a.pMinutes;
    if (kind == RepeatKind::MonthlyNthWeekday)
        s.line = {vb::Variant(a.sLine).toInteger()};
    else
        s.line = ParseScheduleLine(a.sLine);
    s.start = a.lStartRem;
    s.end = a.lEndRem;
    s.hasEnd = a.pEnd;
    s.before = a.pBefore;
    s.beforeType = a.pBefore ? a.pBeforeType : qint16(0);
    s.beforeValue = a.pBefore ? a.pBeforeValue : qint16(0);
    s.firstDayOfWeek = gFirstDayOfWeek;
    return s;
}

/// The shared body of the six repeating searches, trapped under the search's own name.
VbDate searchRepeating(const char* name, RepeatKind kind, const RepeatingSearch& a) {
    const QByteArray qualifiedName = QByteArray("mCheckTasks.") + name +
                                     "(pInterval,pDays,pHours,pMinutes,sLine,lStartRem,lEndRem,pEnd,"
                                     "pBefore,pBeforeType,pBeforeValue,K,PreviousResult)";
    return ErrTrap::passOn(qualifiedName.constData(),
                           ErrTrap::args(a.pInterval, a.pDays, a.pHours, a.pMinutes, a.sLine, a.lStartRem,
                                         a.lEndRem, a.pEnd, a.pBefore, a.pBeforeType, a.pBeforeValue, a.K,
                                         a.PreviousResult),
                           [&] {
                               const VbDate from = a.K != 0 ? plusMinutes(a.PreviousResult, 1) : vb::Now();
                               return NextReminder(scheduleOf(kind, a), from);
                           });
}

}  // namespace

VbDate ShowResume0(qint16 pInterval, qint32 pDays, qint16 pHours, qint16 pMinutes, const QString& sLine,
                   VbDate lStartRem, VbDate lEndRem, bool pEnd, bool pBefore, qint16 pBeforeType,
                   qint16 pBeforeValue, qint16 K, VbDate PreviousResult) {
    return searchRepeating("ShowResume0", RepeatKind::Hourly,
                           {pInterval, pDays, pHours, pMinutes, sLine, lStartRem, lEndRem, pEnd, pBefore,
                            pBeforeType, pBeforeValue, K, PreviousResult});
}

VbDate ShowResume1(qint16 pInterval, qint32 pDays, qint16 pHours, qint16 pMinutes, const QString& sLine,
                   VbDate lStartRem, VbDate lEndRem, bool pEnd, bool pBefore, qint16 pBeforeType,
                   qint16 pBeforeValue, qint16 K, VbDate PreviousResult) {
    return searchRepeating("ShowResume1", RepeatKind::Daily,
                           {pInterval, pDays, pHours, pMinutes, sLine, lStartRem, lEndRem, pEnd, pBefore,
                            pBeforeType, pBeforeValue, K, PreviousResult});
}

VbDate ShowResume2(qint16 pInterval, qint32 pDays, qint16 pHours, qint16 pMinutes, const QString& sLine,
                   VbDate lStartRem, VbDate lEndRem, bool pEnd, bool pBefore, qint16 pBeforeType,
                   qint16 pBeforeValue, qint16 K, VbDate PreviousResult) {
    return searchRepeating("ShowResume2", RepeatKind::Weekly,
                           {pInterval, pDays, pHours, pMinutes, sLine, lStartRem, lEndRem, pEnd, pBefore,
                            pBeforeType, pBeforeValue, K, PreviousResult});
}

VbDate ShowResume3(qint16 pInterval, qint32 pDays, qint16 pHours, qint16 pMinutes, const QString& sLine,
                   VbDate lStartRem, VbDate lEndRem, bool pEnd, bool pBefore, qint16 pBeforeType,
                   qint16 pBeforeValue, qint16 K, VbDate PreviousResult) {
    return searchRepeating("ShowResume3", RepeatKind::MonthlyOnDays,
                           {pInterval, pDays, pHours, pMinutes, sLine, lStartRem, lEndRem, pEnd, pBefore,
                            pBeforeType, pBeforeValue, K, PreviousResult});
}

VbDate ShowResume33(qint16 pInterval, qint32 pDays, qint16 pHours, qint16 pMinutes, const QString& sLine,
                    VbDate lStartRem, VbDate lEndRem, bool pEnd, bool pBefore, qint16 pBeforeType,
                    qint16 pBeforeValue, qint16 K, VbDate PreviousResult) {
    return searchRepeating("ShowResume33", RepeatKind::MonthlyNthWeekday,
                           {pInterval, pDays, pHours, pMinutes, sLine, lStartRem, lEndRem, pEnd, pBefore,
                            pBeforeType, pBeforeValue, K, PreviousResult});
}

VbDate ShowResume4(qint16 pInterval, qint32 pDays, qint16 pHours, qint16 pMinutes, const QString& sLine,
                   VbDate lStartRem, VbDate lEndRem, bool pEnd, bool pBefore, qint16 pBeforeType,
                   qint16 pBeforeValue, qint16 K, VbDate PreviousResult) {
    return searchRepeating("ShowResume4", RepeatKind::Yearly,
                           {pInterval, pDays, pHours, pMinutes, sLine, lStartRem, lEndRem, pEnd, pBefore,
                            pBeforeType, pBeforeValue, K, PreviousResult});
}

namespace {

/// The list text of a moment, as both lists show it.
QString listText(VbDate moment) { return mCommon::ReportDateTimeFormat(moment, -1); }

/// The positional parameters of the two one-time searches, as one value.
struct OnceSearch {
    qint16 pHours;
    qint16 pMinutes;
    VbDate pDate;
    qint16 pPlannedOptions;
    qint16 pBeforeType;
    qint16 pBeforeValue;
    qint16 psHours;
    qint16 psMinutes;
    VbDate psDate;
};

/// The next reminder of a one-time task as list text, its moment in ReturnAsDate.
QString showResumeOnce(const OnceSearch& a, VbDate& ReturnAsDate) {
    const auto [pHours, pMinutes, pDate, pPlannedOptions, pBeforeType, pBeforeValue, psHours, psMinutes,
                psDate] = a;
    const bool before = pPlannedOptions == scheduler::poBefore;
    const bool monthLead = before && pBeforeType == scheduler::buMonths;
    const VbDate now = vb::Now().toMinute();
    // With a lead in months the month addition may lower the day; these undo that below.
    const VbDate unmoved = monthLead ? now : VbDate();
    const bool monthEnd = monthLead && mCommon::IsLastDayOfMonth(now);
    const VbDate moment = before ? MyDateAdd(pBeforeType, pBeforeValue, 1, now) : now;

    if (pPlannedOptions == scheduler::poNextStart) return lggAtNextStartup;
    if (pPlannedOptions == scheduler::poEachStart) return lggAtEachStartup;

    const VbDate eventTime = atDayAndClock(pDate.serialDay(), pHours, pMinutes);
    VbDate compared = pPlannedOptions == scheduler::poAtSpecifiedTime
                          ? atDayAndClock(psDate.serialDay(), psHours, psMinutes)
                          : eventTime;
    VbDate comparison = moment;
    if (pPlannedOptions != scheduler::poAtSpecifiedTime) {
        if (monthEnd && vb::Year(compared) == vb::Year(comparison) &&
            vb::Month(compared) == vb::Month(comparison) && vb::Day(unmoved) < vb::Day(compared))
            compared = vb::DateSerial(vb::Year(compared), vb::Month(compared), vb::Day(unmoved))
                           .withTimeOf(compared);
        if (monthLead && vb::Day(unmoved) > vb::Day(moment))
            comparison = atSeconds(moment.serialDay() * kSecondsPerDay + kSecondsPerDay - 1);
    }

    VbDate reminder;
    if (comparison >= compared) {
        reminder = before ? MyDateAdd(pBeforeType, pBeforeValue, -1, moment) : now;
    } else if (pPlannedOptions == scheduler::poAtSpecifiedTime) {
        reminder = compared;
    } else {
        reminder = before ? MyDateAdd(pBeforeType, pBeforeValue, -1, eventTime) : eventTime;
    }
    // An overdue or month-shortened reminder is due now, never in the past.
    reminder = std::max(reminder, now);
    ReturnAsDate = reminder;
    return listText(reminder);
}

/// The shared body of the two one-time searches, trapped under the search's own name.
QString searchOnce(const char* name, const OnceSearch& a, VbDate& ReturnAsDate) {
    const QByteArray qualifiedName = QByteArray("mCheckTasks.") + name +
                                     "(pHours,pMinutes,pDate,pPlannedOptions,pBeforeType,"
                                     "pBeforeValue,psHours,psMinutes,psDate,ReturnAsDate)";
    return ErrTrap::passOn(qualifiedName.constData(),
                           ErrTrap::args(a.pHours, a.pMinutes, a.pDate, a.pPlannedOptions, a.pBeforeType,
                                         a.pBeforeValue, a.psHours, a.psMinutes, a.psDate, ReturnAsDate),
                           [&] { return showResumeOnce(a, ReturnAsDate); });
}

}  // namespace

QString ShowResume5(qint16 pHours, qint16 pMinutes, VbDate pDate, qint16 pPlannedOptions,
                    qint16 pBeforeType, qint16 pBeforeValue, qint16 psHours, qint16 psMinutes,
                    VbDate psDate, VbDate& ReturnAsDate) {
    return searchOnce("ShowResume5",
                      {pHours, pMinutes, pDate, pPlannedOptions, pBeforeType, pBeforeValue, psHours,
                       psMinutes, psDate},
                      ReturnAsDate);
}

QString ShowResume6(qint16 pHours, qint16 pMinutes, VbDate pDate, qint16 pPlannedOptions,
                    qint16 pBeforeType, qint16 pBeforeValue, qint16 psHours, qint16 psMinutes,
                    VbDate psDate, VbDate& ReturnAsDate) {
    return searchOnce("ShowResume6",
                      {pHours, pMinutes, pDate, pPlannedOptions, pBeforeType, pBeforeValue, psHours,
                       psMinutes, psDate},
                      ReturnAsDate);
}

namespace {

/// The text and moment of a repeating task's next reminder; the empty text when none.
QString nextRepeatingText(const scheduler::TaskRecord& task, VbDate& ReturnAsDate) {
    const RepeatingSchedule s = ScheduleOfTask(task);
    const VbDate reminder = NextReminder(s, plusMinutes(vb::Now(), 1));
    if (reminder.isZero()) return {};
    ReturnAsDate = reminder;
    return listText(reminder);
}

QString nextOnceText(const scheduler::TaskRecord& task, qint16 type, VbDate& ReturnAsDate) {
    qint16 psHours = 0, psMinutes = 0;
    VbDate psDate;
    if (!task.SpecifiedTime.isNull()) {
        const VbDate specified = task.SpecifiedTime.toDate();
        psHours = qint16(vb::Hour(specified));
        psMinutes = qint16(vb::Minute(specified));
        psDate = specified.datePart();
    }
    const VbDate time = task.Time.toDate();
    const qint16 plannedOptions = PlannedOptionOf(task);
    const bool before = plannedOptions == scheduler::poBefore;
    const qint16 beforeType = before ? task.BeforeType.toInteger() : qint16(0);
    const qint16 beforeValue = before ? task.BeforeValue.toInteger() : qint16(0);
    const auto search = type == scheduler::ttOnce ? &ShowResume5 : &ShowResume6;
    return search(qint16(vb::Hour(time)), qint16(vb::Minute(time)), time.datePart(), plannedOptions,
                  beforeType, beforeValue, psHours, psMinutes, psDate, ReturnAsDate);
}

/// A Null Active counts as active, as the lists have always shown it.
bool isInactive(const scheduler::TaskRecord& task) {
    return !task.Active.isNull() && !task.Active.toBool();
}

}  // namespace

QString NextPoint2(const scheduler::TaskRecord& task, VbDate& ReturnAsDate) {
    const ErrTrap::ReportValue rstWork = ErrTrap::ReportValue::object(QStringLiteral("Recordset"));
    return ErrTrap::passOn("mCheckTasks.NextPoint2(rstWork,ReturnAsDate)",
                           ErrTrap::args(rstWork, ReturnAsDate), [&] {
        QString text;
        if (!task.Type.isNull()) {
            const qint16 type = task.Type.toInteger();
            if (scheduler::IsRepeatingType(type))
                text = nextRepeatingText(task, ReturnAsDate);
            else if (scheduler::IsOneTimeType(type))
                text = nextOnceText(task, type, ReturnAsDate);
        }
        if (isInactive(task)) {
            ReturnAsDate = kInactiveDate;
            return lggReminderIsNotActive;
        }
        return text.isEmpty() ? lggPleaseCheckReminderSettings : text;
    });
}

QString NextPoint2(const dao::Recordset& rstWork, VbDate& ReturnAsDate) {
    return NextPoint2(scheduler::TaskRecordReader(rstWork).read(), ReturnAsDate);
}

}  // namespace mCheckTasks
