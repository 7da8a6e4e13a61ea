// Runs the minute check over whole ranges of minutes (month ends, a leap February, the turn of
// the year, every first day of the week) and compares every recorded occurrence with the
// schedule's events enumerated independently: nothing may fire twice, late, early or never.

#include "tests/scheduler/support/PassRunner.h"
#include "tests/scheduler/support/ScheduleOracle.h"
#include "tests/scheduler/support/TaskDatabase.h"

#include "scheduler/TaskRecordReader.h"
#include "scheduler/mCheckTasksDue.h"

#include "core/ProgramState.h"
#include "runtime/dao/Recordset.h"

#include <gtest/gtest.h>

#include <QMap>
#include <algorithm>
#include <ostream>

namespace schedtest {
// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the namespace
// of the type it prints. When two lists differ, each element then appears as a pair of dates
// instead of raw bytes.
void PrintTo(const ExpectedOccurrence& o, std::ostream* os) {
    *os << "{event " << o.event.toStorageText().toStdString() << ", reminder "
        << o.reminder.toStorageText().toStdString() << "}";
}
}  // namespace schedtest

namespace {

using schedtest::at;
using schedtest::ExpectedOccurrence;
using schedtest::ScheduleSpec;
using schedtest::TaskDatabase;
using vb::VbDate;

// These numbers go into leadUnit as they are, so their order counts: a lead of (kDays, 1) is unit
// 2, value 1.
constexpr int kMinutes = 0, kHours = 1, kDays = 2, kWeeks = 3, kMonths = 4;

// The default start, 15 November 2023 10:20, lies before the earliest simulated minute, 27 January
// 2024, so every schedule has already begun. It falls neither on midnight nor on a full hour.
ScheduleSpec schedule(ScheduleSpec::Kind kind, QList<int> line, int hour, int minute, int interval = 1) {
    ScheduleSpec s;
    s.kind = kind;
    s.line = std::move(line);
    s.hour = hour;
    s.minute = minute;
    s.interval = interval;
    s.start = at(2023, 11, 15, 10, 20);
    return s;
}
// Like the other modifiers it takes its spec by value and returns the changed copy, so the calls
// can be nested freely.
ScheduleSpec withLead(ScheduleSpec s, int unit, int value) {
    s.leadUnit = unit;
    s.leadValue = value;
    return s;
}
ScheduleSpec withEnd(ScheduleSpec s, VbDate end) {
    s.end = end;
    return s;
}
ScheduleSpec withDay(ScheduleSpec s, int day) {
    s.day = day;
    return s;
}
ScheduleSpec startingAt(ScheduleSpec s, VbDate start) {
    s.start = start;
    return s;
}
// A one-time schedule carries its event in start. Line, hour and minute keep their defaults.
ScheduleSpec once(VbDate event) {
    ScheduleSpec s;
    s.kind = ScheduleSpec::Once;
    s.start = event;
    return s;
}

/// A mix of every kind, with lead times from minutes to months, intervals and ends.
QList<ScheduleSpec> mixedSchedules() {
    using K = ScheduleSpec;
    // Several entries are placed on the edges of the ranges below. The yearly 31 March with a
    // month's lead has no 31 February to remind on, so its reminder belongs to 28 February 2025
    // 10:00. The single event of 1 January 2025 00:00 with five minutes' lead reminds at 23:55 of
    // the old year. Both end dates, 15 January and 20 February 2025, fall inside the longest
    // range, so the minutes before and after an end are walked. A failure names a schedule by its
    // position in this list.
    return {
        schedule(K::Hourly, {0, 15, 59}, 0, 0),
        schedule(K::Hourly, {30}, 0, 0, 3),
        withLead(schedule(K::Hourly, {5}, 0, 0), kMinutes, 45),
        withLead(schedule(K::Hourly, {10}, 0, 0), kMonths, 1),
        withEnd(withLead(schedule(K::Hourly, {40}, 0, 0, 2), kHours, 2), at(2025, 1, 15, 12, 0)),
        schedule(K::Daily, {0, 12, 23}, 0, 59),
        schedule(K::Daily, {8}, 0, 15, 2),
        withLead(schedule(K::Daily, {9}, 0, 0), kDays, 1),
        withLead(schedule(K::Daily, {8}, 0, 15), kMonths, 1),
        withLead(schedule(K::Daily, {6}, 0, 30), kMonths, 2),
        withLead(schedule(K::Daily, {23}, 0, 0, 3), kWeeks, 3),
        schedule(K::Weekly, {1, 4, 7}, 0, 0),
        withLead(schedule(K::Weekly, {2}, 23, 59, 2), kDays, 1),
        withLead(schedule(K::Weekly, {3, 5}, 10, 0), kMonths, 1),
        schedule(K::MonthlyOnDays, {1, 15, 29, 30, 31}, 10, 0),
        withLead(schedule(K::MonthlyOnDays, {31}, 10, 0), kMonths, 1),
        withLead(schedule(K::MonthlyOnDays, {30, 31}, 11, 0), kMonths, 2),
        schedule(K::MonthlyOnDays, {28}, 12, 0, 2),
        withEnd(withLead(schedule(K::MonthlyOnDays, {29, 31}, 9, 0), kMonths, 1), at(2025, 2, 20)),
        withDay(schedule(K::MonthlyNthWeekday, {1}, 10, 0), 0),
        withDay(withLead(schedule(K::MonthlyNthWeekday, {7}, 8, 0), kMonths, 1), 4),
        withDay(withLead(schedule(K::MonthlyNthWeekday, {3}, 9, 30, 2), kDays, 1), 3),
        withDay(startingAt(schedule(K::Yearly, {1, 2, 3, 12}, 10, 0), at(2023, 11, 1)), 29),
        withDay(withLead(startingAt(schedule(K::Yearly, {3}, 10, 0), at(2023, 11, 1)), kMonths, 1), 31),
        withDay(withLead(startingAt(schedule(K::Yearly, {1}, 10, 0), at(2023, 11, 1)), kDays, 3), 2),
        withDay(withLead(startingAt(schedule(K::Yearly, {2}, 10, 0), at(2023, 11, 1)), kMonths, 1), 28),
        withDay(withLead(startingAt(schedule(K::Yearly, {1, 2, 3}, 7, 0, 2), at(2023, 1, 1)), kMonths, 2), 31),
        withLead(once(at(2025, 1, 31, 10, 0)), kMonths, 1),
        withLead(once(at(2025, 3, 31, 10, 0)), kMonths, 1),
        withLead(once(at(2025, 2, 28, 15, 0)), kMonths, 1),
        withLead(once(at(2025, 1, 1, 0, 0)), kMinutes, 5),
        once(at(2024, 2, 29, 12, 0)),
    };
}

// specs[i] and ids[i] describe the same schedule. expectExactly depends on that pairing, so both
// lists must keep their order once the rows are added.
struct Simulation {
    TaskDatabase db;
    QList<ScheduleSpec> specs;
    QList<qint32> ids;

    // The loop reads the member specs, because the parameter has already been moved from.
    explicit Simulation(QList<ScheduleSpec> schedules) : specs(std::move(schedules)) {
        for (const ScheduleSpec& s : specs) ids.append(db.add(s.row()));
    }

    /// The checks without the database: each task's row read once, then the due tests for
    /// every minute, as the pass runs them. Gives what was due, by task.
    QMap<qint32, QList<ExpectedOccurrence>> runInMemory(VbDate first, VbDate last) const {
        QList<scheduler::TaskRecord> tasks;
        dao::Recordset rs = db.database().OpenRecordset(QStringLiteral("SELECT * FROM Tasks"), dao::dbOpenSnapshot);
        const scheduler::TaskRecordReader reader(rs);
        for (; !rs.Eof(); rs.MoveNext()) tasks.append(reader.read());
        rs.Close();

        QMap<qint32, QList<ExpectedOccurrence>> due;
        // Nothing is written back to the rows here, so this list remembers from minute to minute
        // which tasks are finished.
        QList<bool> ended(tasks.size(), false);
        // Whole seconds in steps of 60 keep each check on an exact minute, and both ends are
        // included. From 27 December 2024 to 3 March 2025 there are 66 days, which makes 95041
        // checks.
        for (qint64 s = first.serialSeconds(); s <= last.serialSeconds(); s += 60) {
            gCheckTime = VbDate::fromSerialSeconds(s);
            for (int i = 0; i < tasks.size(); ++i) {
                if (ended[i]) continue;
                // This must come directly before CheckTask for the same task: lead times differ
                // from task to task, and no result is handed from one call to the other here.
                mCheckTasks::ShiftCheckTime(tasks[i]);
                const mCheckTasks::DueResult result = mCheckTasks::CheckTask(tasks[i]);
                // Kinds numbered 5 and above are treated as one-time.
                const bool oneTime = tasks[i].Type.toInteger() >= 5;
                for (const mCheckTasks::Occurrence& o : result.occurrences) {
                    // The minute of the check is stored as the reminder, not the planned time, so
                    // an occurrence found a minute late differs from the expected list.
                    due[tasks[i].ID].append({o.eventTime, gCheckTime});
                    // For a repeating task the planned time must also be the very minute of the
                    // check. One-time tasks are exempt from this comparison.
                    if (!oneTime) {
                        EXPECT_EQ(o.plannedTime, gCheckTime) << "task " << tasks[i].ID;
                    }
                }
                // The flag is set after the occurrences were stored, so a last occurrence that
                // arrives together with the end of its schedule still counts.
                ended[i] = result.scheduleEnded || (oneTime && result.isDue());
            }
        }
        return due;
    }

    /// What the passes on the database recorded, by task.
    QMap<qint32, QList<ExpectedOccurrence>> recordedHistory() const {
        QMap<qint32, QList<ExpectedOccurrence>> recorded;
        for (const schedtest::RecordedRow& row : db.history()) recorded[row.taskId].append({row.eventTime, row.executedTime});
        return recorded;
    }

    // The loop goes over the schedules and not over the keys of the result, so a task that never
    // fired yields an empty list and fails if events were expected. Sorting makes the order of
    // recording irrelevant, while a duplicate still shows as an extra element.
    void expectExactly(QMap<qint32, QList<ExpectedOccurrence>> actual, VbDate first, VbDate last, int fdw) const {
        for (int i = 0; i < specs.size(); ++i) {
            QList<ExpectedOccurrence> got = actual.value(ids[i]);
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, schedtest::expectedOccurrences(specs[i], first, last, fdw))
                << "schedule " << i << " (task " << ids[i] << "), first day of week " << fdw;
        }
    }
};

// The setting is global, so the old value has to come back however the test ends. The scope must
// outlive the simulated run, and the same day must be passed to expectExactly.
class FirstDayOfWeekScope {
public:
    explicit FirstDayOfWeekScope(int fdw) : previous_(gFirstDayOfWeek) { gFirstDayOfWeek = fdw; }
    ~FirstDayOfWeekScope() { gFirstDayOfWeek = previous_; }

private:
    int previous_;
};

struct Range {
    const char* name;
    VbDate first;
    VbDate last;
};

// The instantiation passes no name generator, so the tests are numbered and this name appears as
// their parameter.
void PrintTo(const Range& r, std::ostream* os) { *os << r.name; }

class LongRange : public testing::TestWithParam<Range> {};

TEST_P(LongRange, EveryEventOnceAtItsReminderMinute) {
    const Range& range = GetParam();
    const FirstDayOfWeekScope fdw(vb::vbMonday);
    const Simulation simulation(mixedSchedules());
    simulation.expectExactly(simulation.runInMemory(range.first, range.last), range.first, range.last, vb::vbMonday);
}

// Each range ends at the midnight that opens its last date, so of that day only the first minute
// is checked. The third crosses 30 April, where a schedule listing day 31 has to fire on the 30th.
INSTANTIATE_TEST_SUITE_P(MinuteByMinute, LongRange, testing::Values(
    Range{"year_end_and_common_february", at(2024, 12, 27), at(2025, 3, 3)},
    Range{"leap_february", at(2024, 1, 27), at(2024, 3, 3)},
    Range{"thirty_day_month_ends", at(2025, 4, 27), at(2025, 5, 2)}));

class EveryFirstDayOfWeek : public testing::TestWithParam<int> {};

TEST_P(EveryFirstDayOfWeek, EveryEventOnceAtItsReminderMinute) {
    const int firstDay = GetParam();
    const FirstDayOfWeekScope fdw(firstDay);
    const Simulation simulation(mixedSchedules());
    // Twelve days contain every weekday and at least one change of week, whichever day the week
    // begins with, and also the end of February.
    const VbDate first = at(2025, 2, 20), last = at(2025, 3, 4);
    simulation.expectExactly(simulation.runInMemory(first, last), first, last, firstDay);
}

// The upper bound is excluded, so the parameter runs from 1 (Sunday) to 7 (Saturday).
INSTANTIATE_TEST_SUITE_P(MinuteByMinute, EveryFirstDayOfWeek, testing::Range(1, 8));

// The same comparison through the whole pass on a database file: rows, transactions and all.
TEST(PassOnDatabase, EveryEventOnceAcrossTheEndOfFebruary) {
    const Simulation simulation(mixedSchedules());
    schedtest::PassRunner runner(simulation.db, vb::vbSunday);
    // Nineteen hours with both ends included give 1141 passes. They cover the morning and noon
    // times of 28 February as well as the midnight into March.
    const VbDate first = at(2025, 2, 28, 6, 0), last = at(2025, 3, 1, 1, 0);
    runner.checkEveryMinute(first, last);
    simulation.expectExactly(simulation.recordedHistory(), first, last, vb::vbSunday);
    QList<qint32> repeating;
    for (int i = 0; i < simulation.specs.size(); ++i)
        if (simulation.specs[i].kind != ScheduleSpec::Once) repeating.append(simulation.ids[i]);
    for (const schedtest::RecordedRow& row : simulation.db.history())
        if (repeating.contains(row.taskId)) {
            // expectExactly looks only at event and executed time, so the planned time in the rows
            // needs this comparison of its own.
            EXPECT_EQ(row.plannedTime.toDate(), row.executedTime) << "task " << row.taskId;
        }
}

}  // namespace
