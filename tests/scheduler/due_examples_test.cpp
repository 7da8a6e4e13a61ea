// Cases of the due tests of every schedule kind, run through the whole check pass on a real task
// database: a task, the minutes checked, and the occurrences that must be recorded.

#include "tests/scheduler/support/PassRunner.h"
#include "tests/scheduler/support/TaskDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using schedtest::at;
using schedtest::PassRunner;
using schedtest::TaskDatabase;
using schedtest::TaskRow;
using vb::VbDate;

// Drives one parameterized test body from tables of worked cases. Each case builds its task row,
// stores it in a new database and runs the check pass for the listed minutes in turn; the history,
// the due reminders and the task's continued existence are then compared with the table. Since the
// passes share that database, a later check sees what an earlier one left behind. Expected values
// are written out as dates, not computed, so the tables also serve as the reference for how a
// schedule is read. The constants here are the unit codes given to lead(): lead(kMinutes, 10) puts
// a 10:00 event's reminder at 09:50.
constexpr int kMinutes = 0, kHours = 1, kDays = 2, kMonths = 4;

// One expected history row. The three times are filled by position, so their order matters: a
// one-time event on 28 February 15:00 with a one-month lead, first checked on 30 January 09:00, is
// written as event 28 February 15:00, planned 28 January 15:00, executed 30 January 09:00.
struct Fired {
    // When the event itself takes place; a lead or a specified reminder time leaves it unchanged.
    VbDate event;
    // When the reminder was due: the event time less the lead, or the specified time of a one-time
    // task. It stays at that time even if the check comes later.
    VbDate planned;
    // The minute of the check that recorded the occurrence. It is later than the planned time when
    // no check ran at that time: a task for 09:00 first checked at 10:30 has planned 09:00 and
    // executed 10:30.
    VbDate executed;
};

// One row of the tables, filled by position. The last two members have defaults and may be left
// out, but a case that sets firstDayOfWeek must write endsDone before it, even when that is false.
struct Example {
    // Shown through PrintTo when a case is printed. The suites pass no name generator, so
    // googletest numbers the tests by their place in the list, and inserting a case renumbers
    // those after it.
    const char* name;
    // A function instead of a finished row, so the row is built when the test body calls it and
    // not while the parameter tables are being set up.
    std::function<TaskRow()> task;
    // The minutes to check, in the order they are run; nothing happens for the minutes between
    // them. Many lists include a minute at which nothing may fire. With an interval of two hours
    // from 10:50, the check at 11:10 must stay silent while 12:10 fires, because the interval
    // counts clock hours and not 120 minutes from the start.
    QList<VbDate> checks;
    // The complete expected history, in the order history() returns it. One check may account for
    // several entries: with a one-month lead, the check on 28 February 2025 records the daily
    // events of 28, 29, 30 and 31 March. An empty list means that nothing may be recorded.
    QList<Fired> fired;
    // Whether the task's row must be gone after the last check. This is independent of firing: a
    // weekly task whose end lies before its start records nothing and is still removed, while a
    // one-time task with planned option 3 or 4 records nothing and stays.
    bool endsDone = false;
    // Decides which weekday a weekly day number means: day 2 is Monday 13 May 2024 when weeks
    // start on Sunday, but Tuesday 14 May when they start on Monday. The two cases for this differ
    // in nothing else but the expected day.
    int firstDayOfWeek = vb::vbSunday;
};

// Found by googletest through argument-dependent lookup, so it has to stay in the same namespace
// as Example. Without it a failing case would be printed as raw bytes, since the struct has no
// stream operator.
void PrintTo(const Example& e, std::ostream* os) { *os << e.name; }

/// Fired at its own check minute with no lead: event, planned and executed time are equal.
Fired atEvent(VbDate minute) { return {minute, minute, minute}; }

// Holds no state of its own; the test body creates what it needs. The three suites below
// instantiate it, so a new case needs just another entry in one of their lists.
class WorkedExample : public testing::TestWithParam<Example> {};

// Runs all the checks first and compares afterwards, so an occurrence recorded at the wrong check
// shows up as an extra row or a wrong time and not as an immediate failure at that check.
TEST_P(WorkedExample, RecordsExactlyTheExpectedOccurrences) {
    const Example& example = GetParam();
    // A new database for each case: the comparison below covers the whole history, so rows from
    // another case would break both the count and the order.
    TaskDatabase db;
    // The id is kept because the task may be deleted by a pass, and both the history rows and the
    // final existence test refer to it.
    const qint32 id = db.add(example.task());
    PassRunner runner(db, example.firstDayOfWeek);
    for (VbDate minute : example.checks) runner.check(minute);

    const auto history = db.history();
    // Must be an ASSERT: the loop runs over history and indexes example.fired with the same i, so
    // going on with a longer history would read past the end of the expected list.
    ASSERT_EQ(history.size(), example.fired.size());
    for (int i = 0; i < history.size(); ++i) {
        // Adds the row's index to any failure message, which matters where one case expects
        // several similar rows.
        SCOPED_TRACE(i);
        EXPECT_EQ(history[i].taskId, id);
        EXPECT_EQ(history[i].eventTime, example.fired[i].event);
        EXPECT_EQ(history[i].executedTime, example.fired[i].executed);
        EXPECT_EQ(history[i].plannedTime.toDate(), example.fired[i].planned);
        // Firing late within a check pass does not count as missed: the one-time task of 09:00
        // recorded at 10:30 must also have this flag unset.
        EXPECT_FALSE(history[i].missed);
    }
    // Every recorded occurrence must also leave one due reminder, and it must outlast the task: a
    // one-time task that fired is gone, yet its reminder is counted here. Just the number is
    // compared, not the reminders' contents.
    EXPECT_EQ(db.dueReminders().size(), example.fired.size());
    // Checks both directions: a finished task must have been removed, and one with occurrences
    // still to come must not have been.
    EXPECT_EQ(!db.taskExists(id), example.endsDone);
}

// --- Hourly and daily ---------------------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(HourlyAndDaily, WorkedExample, testing::Values(
    Example{"hourly_from_start_minute",
            [] { return TaskRow::hourly("15|45", at(2024, 5, 6, 10, 30)); },
            {at(2024, 5, 6, 10, 15), at(2024, 5, 6, 10, 45), at(2024, 5, 6, 11, 15)},
            {atEvent(at(2024, 5, 6, 10, 45)), atEvent(at(2024, 5, 6, 11, 15))}},
    Example{"hourly_every_two_hour_boundaries",
            [] { return TaskRow::hourly("10|50", at(2024, 5, 6, 10, 50)).interval(2); },
            {at(2024, 5, 6, 10, 50), at(2024, 5, 6, 11, 10), at(2024, 5, 6, 12, 10), at(2024, 5, 6, 12, 50)},
            {atEvent(at(2024, 5, 6, 10, 50)), atEvent(at(2024, 5, 6, 12, 10)), atEvent(at(2024, 5, 6, 12, 50))}},
    Example{"hourly_end_minute_then_done",
            [] { return TaskRow::hourly("45", at(2024, 5, 6, 10, 0)).end(at(2024, 5, 6, 12, 59)); },
            {at(2024, 5, 6, 12, 45), at(2024, 5, 6, 13, 0)},
            {atEvent(at(2024, 5, 6, 12, 45))}, true},
    Example{"hourly_ten_minute_lead",
            [] { return TaskRow::hourly("0", at(2024, 5, 6, 0, 0)).lead(kMinutes, 10); },
            {at(2024, 5, 6, 9, 50), at(2024, 5, 6, 10, 0)},
            {{at(2024, 5, 6, 10, 0), at(2024, 5, 6, 9, 50), at(2024, 5, 6, 9, 50)}}},
    Example{"daily_start_date_counts_whole",
            [] { return TaskRow::daily("9|18", 0, at(2024, 5, 5, 15, 0)); },
            {at(2024, 5, 4, 18, 0), at(2024, 5, 5, 9, 0), at(2024, 5, 5, 18, 0)},
            {atEvent(at(2024, 5, 5, 9, 0)), atEvent(at(2024, 5, 5, 18, 0))}},
    Example{"daily_end_date_counts_whole_then_done",
            [] { return TaskRow::daily("18", 0, at(2024, 5, 5, 0, 0)).end(at(2024, 5, 7, 8, 0)); },
            {at(2024, 5, 7, 18, 0), at(2024, 5, 8, 0, 0)},
            {atEvent(at(2024, 5, 7, 18, 0))}, true},
    Example{"daily_every_third_day",
            [] { return TaskRow::daily("9", 0, at(2024, 3, 1, 0, 0)).interval(3); },
            {at(2024, 3, 1, 9, 0), at(2024, 3, 2, 9, 0), at(2024, 3, 3, 9, 0), at(2024, 3, 4, 9, 0),
             at(2024, 3, 5, 9, 0), at(2024, 3, 6, 9, 0), at(2024, 3, 7, 9, 0)},
            {atEvent(at(2024, 3, 1, 9, 0)), atEvent(at(2024, 3, 4, 9, 0)), atEvent(at(2024, 3, 7, 9, 0))}},
    Example{"daily_minutes_of_the_hour",
            [] { return TaskRow::daily("8", 30, at(2024, 3, 1, 0, 0)); },
            {at(2024, 3, 1, 8, 0), at(2024, 3, 1, 8, 30)},
            {atEvent(at(2024, 3, 1, 8, 30))}},
    // A lead of one month reminds each event once: 28 February only from 28 January, and on
    // the last day of February every event of 28 to 31 March.
    Example{"daily_month_lead_each_event_once",
            [] { return TaskRow::daily("8", 15, at(2025, 1, 1, 0, 0)).lead(kMonths, 1); },
            {at(2025, 1, 28, 8, 15), at(2025, 1, 29, 8, 15), at(2025, 1, 30, 8, 15), at(2025, 1, 31, 8, 15),
             at(2025, 2, 28, 8, 15)},
            {{at(2025, 2, 28, 8, 15), at(2025, 1, 28, 8, 15), at(2025, 1, 28, 8, 15)},
             {at(2025, 3, 28, 8, 15), at(2025, 2, 28, 8, 15), at(2025, 2, 28, 8, 15)},
             {at(2025, 3, 29, 8, 15), at(2025, 2, 28, 8, 15), at(2025, 2, 28, 8, 15)},
             {at(2025, 3, 30, 8, 15), at(2025, 2, 28, 8, 15), at(2025, 2, 28, 8, 15)},
             {at(2025, 3, 31, 8, 15), at(2025, 2, 28, 8, 15), at(2025, 2, 28, 8, 15)}}},
    Example{"daily_null_line_never_fires_but_ends",
            [] { return TaskRow::daily("8", 0, at(2024, 3, 1)).set("Line", vb::Variant::Null()).end(at(2024, 3, 2)); },
            {at(2024, 3, 1, 8, 0), at(2024, 3, 3, 8, 0)},
            {}, true}));

// --- Weekly and monthly -------------------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(WeeklyAndMonthly, WorkedExample, testing::Values(
    Example{"weekly_start_bounds_by_date_only",
            [] { return TaskRow::weekly("6", 9, 0, at(2024, 5, 10, 15, 0)); },
            {at(2024, 5, 10, 9, 0)},
            {atEvent(at(2024, 5, 10, 9, 0))}},
    Example{"weekly_end_date_whole_then_done",
            [] { return TaskRow::weekly("6", 23, 0, at(2024, 5, 1)).end(at(2024, 5, 10, 8, 0)); },
            {at(2024, 5, 10, 23, 0), at(2024, 5, 11, 0, 0)},
            {atEvent(at(2024, 5, 10, 23, 0))}, true},
    Example{"weekly_end_before_start_never_fires",
            [] { return TaskRow::weekly("6", 9, 0, at(2024, 5, 10)).end(at(2024, 5, 3)); },
            {at(2024, 5, 10, 9, 0)},
            {}, true},
    Example{"weekly_every_second_week_from_monday",
            [] { return TaskRow::weekly("1|3", 9, 0, at(2024, 5, 8)).interval(2); },
            {at(2024, 5, 8, 9, 0), at(2024, 5, 13, 9, 0), at(2024, 5, 15, 9, 0), at(2024, 5, 20, 9, 0),
             at(2024, 5, 22, 9, 0)},
            {atEvent(at(2024, 5, 8, 9, 0)), atEvent(at(2024, 5, 20, 9, 0)), atEvent(at(2024, 5, 22, 9, 0))},
            false, vb::vbMonday},
    Example{"weekly_day_two_is_monday_from_sunday",
            [] { return TaskRow::weekly("2", 9, 0, at(2024, 5, 1)); },
            {at(2024, 5, 13, 9, 0), at(2024, 5, 14, 9, 0)},
            {atEvent(at(2024, 5, 13, 9, 0))}, false, vb::vbSunday},
    Example{"weekly_day_two_is_tuesday_from_monday",
            [] { return TaskRow::weekly("2", 9, 0, at(2024, 5, 1)); },
            {at(2024, 5, 13, 9, 0), at(2024, 5, 14, 9, 0)},
            {atEvent(at(2024, 5, 14, 9, 0))}, false, vb::vbMonday},
    Example{"weekly_one_day_lead",
            [] { return TaskRow::weekly("2", 9, 0, at(2024, 5, 1)).lead(kDays, 1); },
            {at(2024, 5, 12, 9, 0), at(2024, 5, 13, 9, 0)},
            {{at(2024, 5, 13, 9, 0), at(2024, 5, 12, 9, 0), at(2024, 5, 12, 9, 0)}}},
    Example{"monthly_every_second_month_from_31_january",
            [] { return TaskRow::monthlyOnDays("31", 10, 0, at(2024, 1, 31)).interval(2); },
            {at(2024, 2, 29, 10, 0), at(2024, 3, 31, 10, 0), at(2024, 4, 30, 10, 0), at(2024, 5, 31, 10, 0)},
            {atEvent(at(2024, 3, 31, 10, 0)), atEvent(at(2024, 5, 31, 10, 0))}},
    Example{"monthly_day_31_falls_on_month_ends",
            [] { return TaskRow::monthlyOnDays("31", 10, 0, at(2024, 1, 1)); },
            {at(2024, 1, 31, 10, 0), at(2024, 2, 28, 10, 0), at(2024, 2, 29, 10, 0), at(2024, 3, 31, 10, 0),
             at(2024, 4, 30, 10, 0), at(2025, 2, 28, 10, 0)},
            {atEvent(at(2024, 1, 31, 10, 0)), atEvent(at(2024, 2, 29, 10, 0)), atEvent(at(2024, 3, 31, 10, 0)),
             atEvent(at(2024, 4, 30, 10, 0)), atEvent(at(2025, 2, 28, 10, 0))}},
    Example{"monthly_days_30_and_31",
            [] { return TaskRow::monthlyOnDays("30|31", 10, 0, at(2024, 1, 1)); },
            {at(2024, 2, 29, 10, 0), at(2024, 3, 30, 10, 0), at(2024, 3, 31, 10, 0), at(2024, 4, 30, 10, 0)},
            {atEvent(at(2024, 2, 29, 10, 0)), atEvent(at(2024, 3, 30, 10, 0)), atEvent(at(2024, 3, 31, 10, 0)),
             atEvent(at(2024, 4, 30, 10, 0))}},
    Example{"monthly_other_clock_no_occurrence",
            [] { return TaskRow::monthlyOnDays("15", 10, 0, at(2024, 1, 1)); },
            {at(2024, 6, 15, 9, 0), at(2024, 6, 15, 10, 1)},
            {}},
    // Each event of a monthly task on day 31 with a one-month lead is reminded once, on the
    // day that lies one month before it: 28 February from 28 January, 31 March from the last
    // day of February, 30 April from 30 March, 31 May from 30 April.
    Example{"monthly_month_lead_each_event_once",
            [] { return TaskRow::monthlyOnDays("31", 10, 0, at(2025, 1, 1)).lead(kMonths, 1); },
            {at(2025, 1, 28, 10, 0), at(2025, 1, 29, 10, 0), at(2025, 1, 30, 10, 0), at(2025, 1, 31, 10, 0),
             at(2025, 2, 28, 10, 0), at(2025, 3, 30, 10, 0), at(2025, 3, 31, 10, 0), at(2025, 4, 30, 10, 0)},
            {{at(2025, 2, 28, 10, 0), at(2025, 1, 28, 10, 0), at(2025, 1, 28, 10, 0)},
             {at(2025, 3, 31, 10, 0), at(2025, 2, 28, 10, 0), at(2025, 2, 28, 10, 0)},
             {at(2025, 4, 30, 10, 0), at(2025, 3, 30, 10, 0), at(2025, 3, 30, 10, 0)},
             {at(2025, 5, 31, 10, 0), at(2025, 4, 30, 10, 0), at(2025, 4, 30, 10, 0)}}},
    Example{"nth_weekday_last_friday_fifth_or_fourth",
            [] { return TaskRow::monthlyNthWeekday(6, 4, 10, 0, at(2024, 5, 1)); },
            {at(2024, 5, 24, 10, 0), at(2024, 5, 31, 10, 0), at(2024, 6, 28, 10, 0)},
            {atEvent(at(2024, 5, 31, 10, 0)), atEvent(at(2024, 6, 28, 10, 0))}},
    Example{"nth_weekday_first_on_day_one",
            [] { return TaskRow::monthlyNthWeekday(7, 0, 10, 0, at(2024, 5, 1)); },
            {at(2024, 6, 1, 10, 0), at(2024, 6, 8, 10, 0)},
            {atEvent(at(2024, 6, 1, 10, 0))}},
    Example{"monthly_kinds_at_specified_time_remind_at_event",
            [] { return TaskRow::monthlyOnDays("15", 10, 0, at(2024, 1, 1)).plannedOption(2); },
            {at(2024, 6, 15, 10, 0)},
            {atEvent(at(2024, 6, 15, 10, 0))}}));

// --- Yearly and one-time ------------------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(YearlyAndOnce, WorkedExample, testing::Values(
    Example{"yearly_day_31_in_april_is_30th",
            [] { return TaskRow::yearly("4", 31, 10, 0, at(2024, 1, 1)); },
            {at(2024, 4, 30, 10, 0)},
            {atEvent(at(2024, 4, 30, 10, 0))}},
    Example{"yearly_29_february",
            [] { return TaskRow::yearly("2", 29, 10, 0, at(2024, 1, 1)); },
            {at(2024, 2, 28, 10, 0), at(2024, 2, 29, 10, 0), at(2025, 2, 28, 10, 0)},
            {atEvent(at(2024, 2, 29, 10, 0)), atEvent(at(2025, 2, 28, 10, 0))}},
    Example{"yearly_two_months",
            [] { return TaskRow::yearly("1|7", 5, 10, 0, at(2024, 1, 1)); },
            {at(2024, 1, 5, 10, 0), at(2024, 4, 5, 10, 0), at(2024, 7, 5, 10, 0)},
            {atEvent(at(2024, 1, 5, 10, 0)), atEvent(at(2024, 7, 5, 10, 0))}},
    Example{"yearly_every_second_year_from_start_month",
            [] { return TaskRow::yearly("2|3", 15, 10, 0, at(2024, 3, 1)).interval(2); },
            {at(2024, 2, 15, 10, 0), at(2024, 3, 15, 10, 0), at(2025, 3, 15, 10, 0), at(2026, 2, 15, 10, 0)},
            {atEvent(at(2024, 3, 15, 10, 0)), atEvent(at(2026, 2, 15, 10, 0))}},
    Example{"yearly_end_month_whole_then_done",
            [] { return TaskRow::yearly("6", 30, 10, 0, at(2024, 1, 1)).end(at(2025, 6, 1)); },
            {at(2025, 6, 30, 10, 0), at(2025, 7, 1, 0, 0)},
            {atEvent(at(2025, 6, 30, 10, 0))}, true},
    Example{"yearly_time_seconds_ignored",
            [] { return TaskRow::yearly("6", 3, 10, 0, at(2024, 1, 1)).set("Time", vb::TimeSerial(10, 0, 30)); },
            {at(2024, 6, 3, 10, 0)},
            {atEvent(at(2024, 6, 3, 10, 0))}},
    Example{"yearly_31_march_month_lead",
            [] { return TaskRow::yearly("3", 31, 10, 0, at(2024, 1, 1)).lead(kMonths, 1); },
            {at(2024, 2, 28, 10, 0), at(2024, 2, 29, 10, 0), at(2025, 2, 28, 10, 0)},
            {{at(2024, 3, 31, 10, 0), at(2024, 2, 29, 10, 0), at(2024, 2, 29, 10, 0)},
             {at(2025, 3, 31, 10, 0), at(2025, 2, 28, 10, 0), at(2025, 2, 28, 10, 0)}}},
    Example{"yearly_28_february_month_lead",
            [] { return TaskRow::yearly("2", 28, 10, 0, at(2024, 1, 1)).lead(kMonths, 1); },
            {at(2025, 1, 28, 10, 0), at(2025, 1, 29, 10, 0), at(2025, 1, 30, 10, 0), at(2025, 1, 31, 10, 0)},
            {{at(2025, 2, 28, 10, 0), at(2025, 1, 28, 10, 0), at(2025, 1, 28, 10, 0)}}},
    Example{"yearly_2_january_three_day_lead",
            [] { return TaskRow::yearly("1", 2, 10, 0, at(2025, 1, 1)).lead(kDays, 3); },
            {at(2024, 12, 30, 10, 0)},
            {{at(2025, 1, 2, 10, 0), at(2024, 12, 30, 10, 0), at(2024, 12, 30, 10, 0)}}},
    Example{"once_at_its_minute",
            [] { return TaskRow::once(at(2024, 5, 6, 9, 0)); },
            {at(2024, 5, 6, 8, 59), at(2024, 5, 6, 9, 0)},
            {atEvent(at(2024, 5, 6, 9, 0))}, true},
    Example{"once_time_passed_fires_at_next_check",
            [] { return TaskRow::once(at(2024, 5, 6, 9, 0)); },
            {at(2024, 5, 6, 10, 30)},
            {{at(2024, 5, 6, 9, 0), at(2024, 5, 6, 9, 0), at(2024, 5, 6, 10, 30)}}, true},
    Example{"once_at_specified_time",
            [] {
                // Option 2 takes the reminder time from SpecifiedTime and not from the event: the
                // check at 17:59 on 28 February records nothing, the one at 18:00 does, and the
                // event time in the history remains 1 March 09:00. On a monthly task the same
                // option reminds at the event, as a case in the suite above expects.
                return TaskRow::once(at(2025, 3, 1, 9, 0)).plannedOption(2).set("SpecifiedTime", at(2025, 2, 28, 18, 0));
            },
            {at(2025, 2, 28, 17, 59), at(2025, 2, 28, 18, 0)},
            {{at(2025, 3, 1, 9, 0), at(2025, 2, 28, 18, 0), at(2025, 2, 28, 18, 0)}}, true},
    Example{"once_two_hour_lead",
            [] { return TaskRow::once(at(2024, 5, 6, 9, 0)).lead(kHours, 2); },
            {at(2024, 5, 6, 6, 59), at(2024, 5, 6, 7, 0)},
            {{at(2024, 5, 6, 9, 0), at(2024, 5, 6, 7, 0), at(2024, 5, 6, 7, 0)}}, true},
    Example{"once_31_march_month_lead",
            [] { return TaskRow::once(at(2025, 3, 31, 10, 0)).lead(kMonths, 1); },
            {at(2025, 2, 28, 9, 59), at(2025, 2, 28, 10, 0)},
            {{at(2025, 3, 31, 10, 0), at(2025, 2, 28, 10, 0), at(2025, 2, 28, 10, 0)}}, true},
    Example{"once_28_february_month_lead_first_check_30_january",
            [] { return TaskRow::once(at(2025, 2, 28, 15, 0)).lead(kMonths, 1); },
            {at(2025, 1, 30, 9, 0)},
            {{at(2025, 2, 28, 15, 0), at(2025, 1, 28, 15, 0), at(2025, 1, 30, 9, 0)}}, true},
    Example{"once_at_next_start_never_in_pass",
            [] { return TaskRow::once(at(2024, 5, 6, 9, 0)).plannedOption(3); },
            {at(2024, 5, 6, 9, 0), at(2024, 5, 7, 9, 0)},
            {}, false},
    Example{"once_at_each_start_never_in_pass",
            [] { return TaskRow::once(at(2024, 5, 6, 9, 0)).plannedOption(4); },
            {at(2024, 5, 6, 9, 0), at(2024, 5, 7, 9, 0)},
            {}, false},
    Example{"postponed_as_once",
            [] { return TaskRow::once(at(2024, 5, 6, 9, 0)).set("Type", qint16(6)); },
            {at(2024, 5, 6, 8, 59), at(2024, 5, 6, 9, 0)},
            {atEvent(at(2024, 5, 6, 9, 0))}, true},
    // A Null PlannedOptions counts as reminding at the event: the task fires once and ends.
    Example{"once_null_planned_option_fires_once",
            [] { return TaskRow::once(at(2024, 5, 6, 9, 0)).set("PlannedOptions", vb::Variant::Null()); },
            {at(2024, 5, 6, 9, 0), at(2024, 5, 6, 9, 1)},
            {atEvent(at(2024, 5, 6, 9, 0))}, true}));

}  // namespace
