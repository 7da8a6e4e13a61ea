// The start-up catch-up's search of one task: the reference times, and for every kind which
// occurrence (if any) fell between the last firing and the start-up minute.

#include "next_support.h"

#include "runtime/vb/VbError.h"
#include "scheduler/mCheckTasksMissed.h"

#include <gtest/gtest.h>

namespace {

using namespace nexttest;

/// Keeps gStartupTime for one test.
class StartupAt {
public:
    explicit StartupAt(VbDate t) : previous_(gStartupTime) { gStartupTime = t; }
    ~StartupAt() { gStartupTime = previous_; }
    // A copy would write the old value back a second time, possibly in the middle of another
    // scope.
    StartupAt(const StartupAt&) = delete;
    StartupAt& operator=(const StartupAt&) = delete;

private:
    VbDate previous_;
};

TEST(ReferenceTimes, ADayLeadShiftsBothEndsAndDropsSeconds) {
    StartupAt startup(at(2024, 6, 5, 8, 0));
    // The function takes only the task. It reads the startup time from gStartupTime and leaves its
    // results in globals, so StartupAt has to come first.
    mCheckTasks::SetReferenceTimes(
        TaskBuilder(scheduler::ttWeekly).lead(scheduler::buDays, 1).lastTime(at(2024, 6, 3, 9, 0, 40)));
    EXPECT_EQ(gTaskLastTime, at(2024, 6, 3, 9, 0));
    // The lead is added to both ends of the window rather than subtracted from each event. 3 June
    // 9:00 becomes 4 June 9:00 and 5 June 8:00 becomes 6 June 8:00, and event times can be
    // compared with them directly.
    EXPECT_EQ(gShiftedLastTime, at(2024, 6, 4, 9, 0));
    EXPECT_EQ(gShiftedCheckTime, at(2024, 6, 6, 8, 0));
    // The month offset and the unshifted times serve month leads only. For other units they must
    // be zero, so that no value of a task handled earlier remains.
    EXPECT_EQ(gMonthOffset, 0);
    EXPECT_TRUE(gUnshiftedLastTime.isZero());
    EXPECT_TRUE(gUnshiftedCheckTime.isZero());
}

TEST(ReferenceTimes, AMonthLeadKeepsTheUnshiftedTimesAndMonthEnds) {
    StartupAt startup(at(2024, 4, 30, 12, 0));
    mCheckTasks::SetReferenceTimes(
        TaskBuilder(scheduler::ttYearly).lead(scheduler::buMonths, 1).lastTime(at(2024, 1, 31, 10, 0)));
    // Adding a month to 31 January stops at the last day of February. The 30th of April becomes 30
    // May and not the 31st, although it was a month end.
    EXPECT_EQ(gShiftedLastTime, at(2024, 2, 29, 10, 0));
    EXPECT_EQ(gShiftedCheckTime, at(2024, 5, 30, 12, 0));
    EXPECT_TRUE(gLastTimeIsMonthEnd);
    // The flag describes the unshifted time, since 30 May is no month end. It matters because
    // several events can share one reminder day: with a month's lead, events on 30 and 31 May are
    // both reminded on 30 April, and the shifted time alone would reach only the first.
    EXPECT_TRUE(gCheckTimeIsMonthEnd);
    EXPECT_EQ(gMonthOffset, 4);
    EXPECT_EQ(gUnshiftedLastTime, at(2024, 1, 31, 10, 0));
}

TEST(ReferenceTimes, ASpecifiedTimeDoesNotShift) {
    StartupAt startup(at(2024, 6, 5, 8, 0));
    // With this option the reminder has a time of its own, so both ends of the window stay where
    // they are.
    mCheckTasks::SetReferenceTimes(
        TaskBuilder(scheduler::ttDaily).option(scheduler::poAtSpecifiedTime).lastTime(at(2024, 6, 3, 9, 0)));
    EXPECT_EQ(gShiftedLastTime, at(2024, 6, 3, 9, 0));
    EXPECT_EQ(gShiftedCheckTime, at(2024, 6, 5, 8, 0));
}

// One search with its expected result. The task carries the last firing, and startup closes the
// window. Both ends are excluded: the occurrence at the last firing is done, and the one in the
// startup minute belongs to the regular minute check. The name becomes part of the test's name, so
// it must be unique in its suite and consist of letters and digits.
struct MissedCase {
    const char* name;
    TaskRecord task;
    VbDate startup;
    VbDate event;  ///< zero: nothing is recorded
    VbDate planned;  ///< zero: the event itself
};

void PrintTo(const MissedCase& c, std::ostream* os) { *os << c.name; }

class MissedSearch : public ::testing::TestWithParam<MissedCase> {};

TEST_P(MissedSearch, RecordsTheLatestMissedOccurrenceOnly) {
    const MissedCase& c = GetParam();
    // The weekly cases count their weekdays from Monday. The other kinds in these tables do not
    // depend on it.
    FirstDayOfWeek monday(vb::vbMonday);
    StartupAt startup(c.startup);
    const auto found = mCheckTasks::FindMissedOccurrence(c.task, true);
    if (c.event.isZero()) {
        // The streamed text is evaluated only if the expectation fails, so the empty optional is
        // not dereferenced when the test passes.
        EXPECT_FALSE(found.has_value()) << found->occurrence.eventTime.toStorageText().toStdString();
        return;
    }
    ASSERT_TRUE(found.has_value());
    // Comparing the storage texts makes a mismatch readable as two dates.
    EXPECT_EQ(found->occurrence.eventTime.toStorageText(), c.event.toStorageText());
    EXPECT_EQ(found->occurrence.plannedTime.toStorageText(),
              (c.planned.isZero() ? c.event : c.planned).toStorageText());
    // Every occurrence in the tables was truly missed. Reminders meant for a program start, which
    // are not, have a test of their own below.
    EXPECT_TRUE(found->missed);
}

TaskBuilder hourly1545(VbDate last) { return std::move(TaskBuilder(scheduler::ttHourly).line("15|45").lastTime(last)); }
// The line lists hours and the minute is separate, so this task is due at 8:30 and 20:30.
TaskBuilder daily(VbDate last) { return std::move(TaskBuilder(scheduler::ttDaily).line("8|20").minutes(30).lastTime(last)); }
// With the week starting on Monday, the line means Monday, Wednesday and Friday.
TaskBuilder weekly(VbDate last) { return std::move(TaskBuilder(scheduler::ttWeekly).line("1|3|5").time(9, 0).lastTime(last)); }
// Day is left unset, which makes the line a list of days of the month. Adding a Day turns the same
// line into weekdays.
TaskBuilder monthly(const char* line, VbDate last) {
    return std::move(TaskBuilder(scheduler::ttMonthly).line(QString::fromLatin1(line)).time(12, 0).lastTime(last));
}
// Here the line lists months and day gives the day in each of them. A day beyond the end of a
// month falls on its last day, as in 31 for April.
TaskBuilder yearly(const char* line, int day, int h, int m, VbDate last) {
    return std::move(
        TaskBuilder(scheduler::ttYearly).line(QString::fromLatin1(line)).day(day).time(h, m).lastTime(last));
}

// Two hourly cases show how the limits work. With the end at 10:20, 10:15 still counts and 10:45
// does not. Every two hours from 8:00 leaves the hours 8, 10 and 12, so at 12:05 the latest is
// 10:45, because 12:15 is still ahead. With 30 minutes' lead, a startup at 8:05 is shifted to 8:35
// and therefore reaches the 8:30 event, whose reminder was planned for 8:00. Every other day from
// 1 June gives 1, 3 and 5 June.
INSTANTIATE_TEST_SUITE_P(
    HourlyAndDaily, MissedSearch,
    ::testing::Values(
        MissedCase{"HourlyNextOneStillAhead", hourly1545(at(2024, 6, 3, 9, 15)), at(2024, 6, 3, 9, 40), {}, {}},
        MissedCase{"HourlySameHour", hourly1545(at(2024, 6, 3, 9, 15)), at(2024, 6, 3, 9, 50),
                   at(2024, 6, 3, 9, 45), {}},
        MissedCase{"HourlyStartupMinuteIsLeftToTheTick", hourly1545(at(2024, 6, 3, 9, 45)),
                   at(2024, 6, 3, 10, 15), {}, {}},
        MissedCase{"HourlyOnlyTheLatest", hourly1545(at(2024, 6, 3, 9, 45)), at(2024, 6, 3, 12, 5),
                   at(2024, 6, 3, 11, 45), {}},
        MissedCase{"HourlyNotAfterTheEndMinute", hourly1545(at(2024, 6, 3, 9, 45)).end(at(2024, 6, 3, 10, 20)),
                   at(2024, 6, 3, 12, 5), at(2024, 6, 3, 10, 15), {}},
        MissedCase{"HourlyEveryTwoHours", hourly1545(at(2024, 6, 3, 9, 45)).interval(2).start(at(2024, 6, 3, 8, 0)),
                   at(2024, 6, 3, 12, 5), at(2024, 6, 3, 10, 45), {}},
        MissedCase{"HourlyZeroAndThirtyAtTheStartupMinute",
                   TaskBuilder(scheduler::ttHourly).line("0|30").lastTime(at(2024, 6, 3, 10, 0)),
                   at(2024, 6, 3, 10, 30), {}, {}},
        MissedCase{"HourlyZeroAndThirtyAMinuteLater",
                   TaskBuilder(scheduler::ttHourly).line("0|30").lastTime(at(2024, 6, 3, 10, 0)),
                   at(2024, 6, 3, 10, 31), at(2024, 6, 3, 10, 30), {}},
        MissedCase{"HourlyFullHourAtStartupFallsBack",
                   TaskBuilder(scheduler::ttHourly).line("0|30").lastTime(at(2024, 6, 3, 9, 30)),
                   at(2024, 6, 3, 12, 0), at(2024, 6, 3, 11, 30), {}},
        MissedCase{"DailyBothEndsExcluded", daily(at(2024, 6, 1, 20, 30)), at(2024, 6, 2, 8, 30), {}, {}},
        MissedCase{"DailyDaysBack", daily(at(2024, 6, 1, 8, 30)), at(2024, 6, 4, 7, 0), at(2024, 6, 3, 20, 30), {}},
        MissedCase{"DailyLeadShiftsTheWindow",
                   daily(at(2024, 6, 1, 8, 0)).lead(scheduler::buMinutes, 30), at(2024, 6, 2, 8, 5),
                   at(2024, 6, 2, 8, 30), at(2024, 6, 2, 8, 0)},
        MissedCase{"DailyEveryOtherDay",
                   TaskBuilder(scheduler::ttDaily).line("8").minutes(0).interval(2).start(at(2024, 6, 1))
                       .lastTime(at(2024, 6, 3, 8, 0)),
                   at(2024, 6, 6, 9, 0), at(2024, 6, 5, 8, 0), {}},
        MissedCase{"DailyEveryOtherDayOnlyTheLastFiring",
                   TaskBuilder(scheduler::ttDaily).line("8").minutes(0).interval(2).start(at(2024, 6, 1))
                       .lastTime(at(2024, 6, 3, 8, 0)),
                   at(2024, 6, 4, 9, 0), {}, {}}),
    [](const ::testing::TestParamInfo<MissedCase>& info) { return std::string(info.param.name); });

// 3 June 2024 is a Monday, so the events fall on 3, 5, 7, 10, 12 and 14 June and so on. On Monday
// 10 June at 8:00 the startup week has had none yet, and the search must step back to Friday the
// 7th. With a day's lead, 13 June 8:00 is shifted to 14 June 8:00. That is still before Friday's
// 9:00, so the event of the 12th is found, planned for the 11th.
INSTANTIATE_TEST_SUITE_P(
    Weekly, MissedSearch,
    ::testing::Values(
        MissedCase{"GapOfOneWeek", weekly(at(2024, 6, 3, 9, 0)), at(2024, 6, 13, 8, 0), at(2024, 6, 12, 9, 0), {}},
        MissedCase{"StartupWeekHasNone", weekly(at(2024, 6, 3, 9, 0)), at(2024, 6, 10, 8, 0),
                   at(2024, 6, 7, 9, 0), {}},
        MissedCase{"StartupMinuteItself", weekly(at(2024, 6, 3, 9, 0)), at(2024, 6, 10, 9, 0),
                   at(2024, 6, 7, 9, 0), {}},
        MissedCase{"SeveralWeeks", weekly(at(2024, 6, 3, 9, 0)), at(2024, 6, 24, 8, 0), at(2024, 6, 21, 9, 0), {}},
        MissedCase{"SameWeekNothingYet", weekly(at(2024, 6, 3, 9, 0)), at(2024, 6, 3, 10, 0), {}, {}},
        MissedCase{"StartAfterStartup", weekly(at(2024, 6, 3, 9, 0)).start(at(2024, 6, 20)),
                   at(2024, 6, 13, 8, 0), {}, {}},
        MissedCase{"DayLead", weekly(at(2024, 6, 4, 9, 0)).lead(scheduler::buDays, 1), at(2024, 6, 13, 8, 0),
                   at(2024, 6, 12, 9, 0), at(2024, 6, 11, 9, 0)}),
    [](const ::testing::TestParamInfo<MissedCase>& info) { return std::string(info.param.name); });

// Day 31 means 30 April here, and the time of day still decides: at 13:00 on that day the 12:00
// occurrence is missed, at 11:00 it is not. An end date given without a time includes its whole
// day, so the end of 30 April at midnight still admits 12:00 on that day.
INSTANTIATE_TEST_SUITE_P(
    Monthly, MissedSearch,
    ::testing::Values(
        MissedCase{"ListedDayBeyondApril", monthly("15|31", at(2024, 4, 15, 12, 0)), at(2024, 5, 3, 8, 0),
                   at(2024, 4, 30, 12, 0), {}},
        MissedCase{"TwoMonthsBack", monthly("31", at(2024, 3, 31, 12, 0)), at(2024, 5, 5, 8, 0),
                   at(2024, 4, 30, 12, 0), {}},
        MissedCase{"LastDayOfAprilAfterItsTime", monthly("31", at(2024, 4, 15, 12, 0)), at(2024, 4, 30, 13, 0),
                   at(2024, 4, 30, 12, 0), {}},
        MissedCase{"LastDayOfAprilBeforeItsTime", monthly("31", at(2024, 4, 15, 12, 0)), at(2024, 4, 30, 11, 0),
                   {}, {}},
        MissedCase{"EndOnLastDayOfApril", monthly("31", at(2024, 3, 15, 12, 0)).end(at(2024, 4, 30)),
                   at(2024, 6, 10, 8, 0), at(2024, 4, 30, 12, 0), {}},
        // Fired on 30 April for its listed 31: found again in May it would be recorded twice.
        MissedCase{"NeverTheOccurrenceThatFiredAlready", monthly("31", at(2024, 4, 30, 12, 0, 30)),
                   at(2024, 5, 3, 8, 0), {}, {}}),
    [](const ::testing::TestParamInfo<MissedCase>& info) { return std::string(info.param.name); });

// The two month-lead cases show why the shifted startup is not enough. 28 February 2025 12:00 plus
// a month is 28 March, before the event on the 31st, yet its reminder was planned for 28 February
// 10:00. 31 January 9:00 plus a month is 28 February 9:00, before the 18:00 event, yet its
// reminder passed on 28 January. With an interval of two years from 2020, a startup in May 2024
// goes back to June 2022, because June 2024 is still ahead.
INSTANTIATE_TEST_SUITE_P(
    Yearly, MissedSearch,
    ::testing::Values(
        MissedCase{"LaterMonthOfTheYear", yearly("3|9", 15, 8, 30, at(2024, 3, 15, 8, 30)), at(2024, 10, 1, 12, 0),
                   at(2024, 9, 15, 8, 30), {}},
        MissedCase{"AtTheStartupMinute", yearly("3|9", 15, 8, 30, at(2024, 3, 15, 8, 30)), at(2024, 9, 15, 8, 30),
                   {}, {}},
        MissedCase{"OnlyTheLatestOfYears", yearly("3|9", 15, 8, 30, at(2022, 3, 15, 8, 30)), at(2024, 10, 1, 12, 0),
                   at(2024, 9, 15, 8, 30), {}},
        MissedCase{"EveryTwoYears", yearly("6", 1, 9, 0, at(2020, 6, 1, 9, 0)).interval(2).start(at(2020, 1, 1)),
                   at(2023, 7, 1, 12, 0), at(2022, 6, 1, 9, 0), {}},
        MissedCase{"EveryTwoYearsFromAnOffYear",
                   yearly("6", 1, 9, 0, at(2020, 6, 1, 9, 0)).interval(2).start(at(2020, 1, 1)),
                   at(2024, 5, 1, 12, 0), at(2022, 6, 1, 9, 0), {}},
        MissedCase{"EndedTwoYearsAgo",
                   yearly("3|9", 15, 8, 30, at(2021, 3, 15, 8, 30)).start(at(2019, 1, 1)).end(at(2022, 5, 10)),
                   at(2024, 10, 1, 12, 0), at(2022, 3, 15, 8, 30), {}},
        MissedCase{"EndedBeforeTheListedMonth",
                   yearly("9", 15, 8, 30, at(2021, 3, 15, 8, 30)).start(at(2019, 1, 1)).end(at(2022, 5, 10)),
                   at(2024, 10, 1, 12, 0), at(2021, 9, 15, 8, 30), {}},
        MissedCase{"Day29InACommonYear", yearly("2", 29, 9, 0, at(2024, 2, 29, 9, 0)), at(2025, 3, 1, 0, 0),
                   at(2025, 2, 28, 9, 0), {}},
        MissedCase{"Day31InApril", yearly("4", 31, 10, 0, at(2023, 4, 30, 10, 0)), at(2024, 5, 5, 0, 0),
                   at(2024, 4, 30, 10, 0), {}},
        MissedCase{"MonthLeadOnAShortMonthEnd",
                   yearly("3", 31, 10, 0, at(2024, 2, 29, 10, 0)).lead(scheduler::buMonths, 1),
                   at(2025, 2, 28, 12, 0), at(2025, 3, 31, 10, 0), at(2025, 2, 28, 10, 0)},
        MissedCase{"MonthLeadFromALongerMonth",
                   yearly("2", 28, 18, 0, at(2024, 1, 28, 18, 0)).lead(scheduler::buMonths, 1),
                   at(2025, 1, 31, 9, 0), at(2025, 2, 28, 18, 0), at(2025, 1, 28, 18, 0)}),
    [](const ::testing::TestParamInfo<MissedCase>& info) { return std::string(info.param.name); });

// These tasks set no last firing. Only the planned time is compared with the startup: the event
// itself, the event less its lead, or the specified time. The postponed task therefore counts as
// missed at 7:00 although its event is a day ahead.
INSTANTIATE_TEST_SUITE_P(
    OneTime, MissedSearch,
    ::testing::Values(
        MissedCase{"AMinuteBeforeStartup", TaskBuilder(scheduler::ttOnce).time(at(2024, 6, 5, 7, 59)),
                   at(2024, 6, 5, 8, 0), at(2024, 6, 5, 7, 59), {}},
        MissedCase{"AtTheStartupMinute", TaskBuilder(scheduler::ttOnce).time(at(2024, 6, 5, 8, 0)),
                   at(2024, 6, 5, 8, 0), {}, {}},
        MissedCase{"SpecifiedTimePassedEventAhead",
                   TaskBuilder(scheduler::ttPostponed).time(at(2024, 6, 6, 9, 0)).option(2)
                       .specified(at(2024, 6, 5, 7, 0)),
                   at(2024, 6, 5, 8, 0), at(2024, 6, 6, 9, 0), at(2024, 6, 5, 7, 0)},
        MissedCase{"DayLeadPassed", TaskBuilder(scheduler::ttOnce).time(at(2024, 6, 5, 20, 0)).lead(2, 1),
                   at(2024, 6, 5, 8, 0), at(2024, 6, 5, 20, 0), at(2024, 6, 4, 20, 0)}),
    [](const ::testing::TestParamInfo<MissedCase>& info) { return std::string(info.param.name); });

TEST(MissedSearchOneTime, StartupOptionsAreRecordedAsDueWithoutPlannedTime) {
    StartupAt startup(at(2024, 6, 5, 8, 0));
    // Options 3 and 4 ask for a reminder at program start, so the task is found although its event
    // lies years ahead. The zero planned time ends up as null in the history.
    for (int option : {3, 4}) {
        const auto found = mCheckTasks::FindMissedOccurrence(
            TaskBuilder(scheduler::ttOnce).time(at(2030, 1, 1, 9, 0)).option(option), true);
        ASSERT_TRUE(found.has_value());
        EXPECT_FALSE(found->missed);
        EXPECT_EQ(found->occurrence.eventTime, at(2030, 1, 1, 9, 0));
        EXPECT_TRUE(found->occurrence.plannedTime.isZero());
    }
}

TEST(MissedSearchDispatch, PeriodicSwitchAndUnknownKinds) {
    StartupAt startup(at(2024, 6, 3, 12, 5));
    const TaskRecord repeating = hourly1545(at(2024, 6, 3, 9, 45));
    EXPECT_TRUE(mCheckTasks::FindMissedOccurrence(repeating, true).has_value());
    // The second argument switches off the search for repeating tasks only. The one-time task
    // below is found with the same value.
    EXPECT_FALSE(mCheckTasks::FindMissedOccurrence(repeating, false).has_value());
    EXPECT_TRUE(mCheckTasks::FindMissedOccurrence(TaskBuilder(scheduler::ttOnce).time(at(2024, 6, 1)), false)
                    .has_value());
    // A kind the search does not know gives an empty result and raises nothing, which is why the
    // catch-up pass does not report such a row.
    EXPECT_FALSE(mCheckTasks::FindMissedOccurrence(TaskBuilder(7).line("15"), true).has_value());
}

TEST(MissedSearchDispatch, MonthlyDayNullIsDaysOfTheMonthAndDayZeroTheFirstWeekday) {
    FirstDayOfWeek sunday(vb::vbSunday);
    StartupAt startup(at(2024, 6, 4, 8, 0));
    // Line 2: day 2 of the month, or (Day 0) the first Monday, 3 June 2024.
    const auto onDays = mCheckTasks::FindMissedOccurrence(monthly("2", at(2024, 5, 20, 12, 0)), true);
    // Both searches share the line, the time and the last firing. Day alone decides between Sunday
    // 2 June and Monday 3 June.
    const auto nth = mCheckTasks::FindMissedOccurrence(monthly("2", at(2024, 5, 20, 12, 0)).day(0), true);
    ASSERT_TRUE(onDays && nth);
    EXPECT_EQ(onDays->occurrence.eventTime, at(2024, 6, 2, 12, 0));
    EXPECT_EQ(nth->occurrence.eventTime, at(2024, 6, 3, 12, 0));
}

// These errors are what the catch-up pass catches for a single task, which it then leaves out and
// reports. An empty result instead would hide a broken row as one with nothing missed.
TEST(MissedSearchErrors, NullFieldsAndMalformedSchedulesRaise) {
    StartupAt startup(at(2024, 6, 4, 8, 0));
    TaskRecord nullLast = hourly1545(at(2024, 6, 3, 9, 45));
    nullLast.LastTime = vb::Variant::Null();
    EXPECT_THROW(mCheckTasks::FindMissedOccurrence(nullLast, true), vb::VbError);
    // Day 9 is outside the weekday choices of a monthly task. In the next line Day 0, which is
    // valid for a monthly task, is refused for a yearly one.
    EXPECT_THROW(mCheckTasks::FindMissedOccurrence(monthly("2", at(2024, 5, 1)).day(9), true), vb::VbError);
    EXPECT_THROW(mCheckTasks::FindMissedOccurrence(yearly("2", 0, 9, 0, at(2023, 5, 1)), true), vb::VbError);
}

}  // namespace
