/*
 * Works out by plain calendar walking which occurrences a schedule should have, to compare with
 * what the scheduler records. A ScheduleSpec yields both the database row and, through
 * expectedOccurrences, the expected list. That function collects events up to a horizon, turns
 * each into its reminder time, and keeps those whose reminder lies in the window.
 */
#include "tests/scheduler/support/ScheduleOracle.h"

#include <QStringList>
#include <algorithm>

namespace schedtest {

using vb::VbDate;

namespace {

constexpr qint64 kDay = 86400;

VbDate fromSeconds(qint64 s) { return VbDate::fromSerialSeconds(s); }
VbDate dayAt(qint64 serialDay, int hour, int minute) { return fromSeconds(serialDay * kDay + hour * 3600 + minute * 60); }

int daysIn(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

/// 1 Sunday .. 7 Saturday; day 0 (30 December 1899) was a Saturday.
int sundayWeekday(qint64 serialDay) { return int((serialDay + 6) % 7) + 1; }
// Position in a week that begins on firstDayOfWeek, 1 to 7. Adding 7 keeps the remainder from
// going negative: Sunday (1) in a week from Monday (2) gives (1 - 2 + 7) % 7 + 1 = 7.
int weekdayFrom(qint64 serialDay, int firstDayOfWeek) {
    return (sundayWeekday(serialDay) - firstDayOfWeek + 7) % 7 + 1;
}
qint64 weekStart(qint64 serialDay, int firstDayOfWeek) { return serialDay - (weekdayFrom(serialDay, firstDayOfWeek) - 1); }

// The first test also keeps an interval of 0 from dividing by zero. Interval 3 accepts steps 0, 3
// and 6.
bool onStep(qint64 steps, int interval) { return interval <= 1 || steps % interval == 0; }

/// Walks the calendar from the start's period and collects every event up to `until`.
QList<VbDate> events(const ScheduleSpec& s, VbDate until, int fdw) {
    QList<VbDate> found;
    const qint64 startDay = s.start.serialDay();
    const qint64 lastDay = until.serialDay();
    const bool hasEnd = !s.end.isZero();
    // Compares whole days with both ends included, so the time of day in start and end plays no
    // part.
    const auto inDates = [&](qint64 day) { return day >= startDay && (!hasEnd || day <= s.end.serialDay()); };
    switch (s.kind) {
    case ScheduleSpec::Hourly: {
        // Steps count from the clock hour that holds the start: from 10:20 with interval 2 they
        // are 10, 12, 14. Minute 0 of the first hour is then dropped as earlier than the start,
        // leaving 12:00 as the first event.
        const qint64 firstHour = s.start.serialSeconds() / 3600;
        for (qint64 h = firstHour; h * 3600 <= until.serialSeconds(); ++h) {
            if (!onStep(h - firstHour, s.interval)) continue;
            for (int x : s.line) {
                const VbDate e = fromSeconds(h * 3600 + x * 60);
                if (e >= s.start.toMinute() && (!hasEnd || e <= s.end.toMinute())) found.append(e);
            }
        }
        break;
    }
    case ScheduleSpec::Daily:
        for (qint64 d = startDay; d <= lastDay; ++d)
            if (inDates(d) && onStep(d - startDay, s.interval))
                for (int h : s.line) found.append(dayAt(d, h, s.minute));
        break;
    case ScheduleSpec::Weekly:
        for (qint64 d = startDay; d <= lastDay; ++d) {
            // Counts calendar weeks, not spans of seven days: with weeks from Sunday, a start on
            // Friday puts the following Monday in week 1, which interval 2 skips.
            const qint64 weeks = (weekStart(d, fdw) - weekStart(startDay, fdw)) / 7;
            if (inDates(d) && onStep(weeks, s.interval) && s.line.contains(weekdayFrom(d, fdw)))
                found.append(dayAt(d, s.hour, s.minute));
        }
        break;
    case ScheduleSpec::MonthlyOnDays:
    case ScheduleSpec::MonthlyNthWeekday:
    case ScheduleSpec::Yearly: {
        const int startYear = vb::Year(s.start), startMonth = vb::Month(s.start);
        for (int y = startYear; y <= vb::Year(until); ++y) {
            for (int m = 1; m <= 12; ++m) {
                // Months since the start's month, across years: November 2023 to February 2024 is
                // 12 + (2 - 11) = 3.
                const qint64 monthIndex = (y - startYear) * 12 + (m - startMonth);
                if (monthIndex < 0) continue;
                const qint64 first = vb::DateSerial(y, m, 1).serialDay();
                QList<int> days;
                if (s.kind == ScheduleSpec::MonthlyOnDays) {
                    if (!onStep(monthIndex, s.interval)) continue;
                    // A day the month lacks falls back to its last day, so 30 and 31 both become
                    // 30 in April; the duplicate is removed below.
                    for (int n : s.line) days.append(std::min(n, daysIn(y, m)));
                } else if (s.kind == ScheduleSpec::MonthlyNthWeekday) {
                    if (!onStep(monthIndex, s.interval)) continue;
                    QList<int> matching;
                    for (int d = 1; d <= daysIn(y, m); ++d)
                        if (weekdayFrom(first + d - 1, fdw) == s.line.front()) matching.append(d);
                    // Values 0 to 3 index the first to fourth match, which every month has; 4
                    // takes the last, be it the fourth or fifth.
                    days.append(s.day == 4 ? matching.back() : matching[s.day]);
                } else {
                    if (!onStep(y - startYear, s.interval) || !s.line.contains(m)) continue;
                    // Yearly schedules test the first of the month against the dates, not the
                    // event's own day. A start on 10 March leaves out that year's March even for
                    // day 15, while an end on 5 June still admits 15 June.
                    if (first < startDay || (hasEnd && first > s.end.serialDay())) continue;
                    days.append(std::min(s.day, daysIn(y, m)));
                }
                // Sorting comes first because unique drops only neighbouring duplicates.
                std::sort(days.begin(), days.end());
                days.erase(std::unique(days.begin(), days.end()), days.end());
                for (int d : days) {
                    const qint64 serial = first + d - 1;
                    if (s.kind == ScheduleSpec::Yearly || inDates(serial)) found.append(dayAt(serial, s.hour, s.minute));
                }
            }
        }
        break;
    }
    case ScheduleSpec::Once:
        found.append(s.start);
        break;
    }
    return found;
}

VbDate reminderOf(const ScheduleSpec& s, VbDate event) {
    // A negative unit means no lead, so the reminder is the event itself; otherwise the unit must
    // be 0 to 4, as it indexes the table.
    if (s.leadUnit < 0) return event;
    static const vb::Interval kUnits[5] = {vb::Interval::Minute, vb::Interval::Hour, vb::Interval::Day,
                                           vb::Interval::Week, vb::Interval::Month};
    return vb::DateAdd(kUnits[s.leadUnit], -s.leadValue, event);
}

QString joined(const QList<int>& values) {
    QStringList parts;
    for (int v : values) parts.append(QString::number(v));
    return parts.join(QLatin1Char('|'));
}

}  // namespace

TaskRow ScheduleSpec::row() const {
    TaskRow r;
    switch (kind) {
    case Hourly: r = TaskRow::hourly(joined(line), start); break;
    case Daily: r = TaskRow::daily(joined(line), minute, start); break;
    case Weekly: r = TaskRow::weekly(joined(line), hour, minute, start); break;
    case MonthlyOnDays: r = TaskRow::monthlyOnDays(joined(line), hour, minute, start); break;
    case MonthlyNthWeekday: r = TaskRow::monthlyNthWeekday(line.front(), day, hour, minute, start); break;
    case Yearly: r = TaskRow::yearly(joined(line), day, hour, minute, start); break;
    case Once: r = TaskRow::once(start); break;
    }
    if (kind != Once) r.interval(interval);
    if (!end.isZero()) r.end(end);
    if (leadUnit >= 0) r.lead(leadUnit, leadValue);
    return r;
}

QList<ExpectedOccurrence> expectedOccurrences(const ScheduleSpec& schedule, VbDate first, VbDate last, int fdw) {
    // Events lie at most a little over a year after their reminders.
    const VbDate horizon = fromSeconds(last.serialSeconds() + 400 * kDay);
    QList<ExpectedOccurrence> expected;
    for (VbDate event : events(schedule, horizon, fdw)) {
        VbDate reminder = reminderOf(schedule, event);
        // A one-time reminder already past when the window opens is expected at the window's first
        // minute; a repeating one that early is left out.
        if (schedule.kind == ScheduleSpec::Once && reminder < first) reminder = first;
        if (reminder >= first && reminder <= last) expected.append({event, reminder});
    }
    // Events come in the order of the line's values, so a line of 30|0 yields them out of time
    // order within the hour.
    std::sort(expected.begin(), expected.end());
    return expected;
}

}  // namespace schedtest
