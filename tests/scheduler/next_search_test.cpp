// The next-occurrence searches: the worked cases of each kind, the one-time reminder, what the
// lists show for a stored task, and the editor's chained preview.

#include "next_support.h"

#include "core/mCommonValues.h"
#include "runtime/vb/VbError.h"
#include "scheduler/mCheckTasksNext.h"
#include "texts/InterfaceTexts.h"
#include "texts/mLanguageEng.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace nexttest;
using mCheckTasks::RepeatKind;

using Search = vb::VbDate (*)(qint16, qint32, qint16, qint16, const QString&, vb::VbDate, vb::VbDate, bool,
                              bool, qint16, qint16, qint16, vb::VbDate);

// One call of a search and its expected result. What `line` lists depends on `search`: minutes for
// ShowResume0, hours for ShowResume1, then weekdays, days of the month and months for the next
// three. `days` is filled in only for ShowResume4, as the day of the month.
struct SearchCase {
    const char* name;
    Search search;
    int interval;
    int days;
    int hours;
    int minutes;
    const char* line;
    VbDate start;
    // Empty means no end: the search then gets a zero date together with a false flag.
    std::optional<VbDate> end;
    int leadUnit;  ///< -1: no lead
    int leadValue;
    VbDate now;  ///< searched with K 0 from here
    VbDate expected;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class ShowResumeTable : public ::testing::TestWithParam<SearchCase> {};

TEST_P(ShowResumeTable, FindsTheNextReminder) {
    const SearchCase& c = GetParam();
    // Weekday numbers in a line count from this day: with Monday first, 1|5 is Monday and Friday.
    FirstDayOfWeek monday(vb::vbMonday);
    // No argument carries the current time, so a search with K 0 takes it from the installed
    // clock.
    FixedClock clock(c.now);
    const bool before = c.leadUnit >= 0;
    const VbDate result =
        c.search(qint16(c.interval), c.days, qint16(c.hours), qint16(c.minutes), QString::fromLatin1(c.line),
                 c.start, c.end.value_or(VbDate()), c.end.has_value(), before, qint16(before ? c.leadUnit : 0),
                 qint16(before ? c.leadValue : 0), 0, VbDate());
    EXPECT_EQ(result.toStorageText(), c.expected.toStorageText());
}

const VbDate kLongAgo = at(2000, 1, 1);

// Periods count from the one holding the start: with an interval of 2 and a start on Wednesday 8
// May 2024, the weeks of 6 and 20 May qualify, so 9 May leads to Monday the 20th. Listed days
// beyond a month's end move to its last day, and 30|31 in February 2023 gives a single reminder on
// the 28th. A start on 15 March 2024 rules out that whole March for a yearly task, so 20 March
// 2025 follows. One month before 31 May is 30 April.
INSTANTIATE_TEST_SUITE_P(
    WorkedCases, ShowResumeTable,
    ::testing::Values(
        SearchCase{"HourlyCurrentMinuteCounts", mCheckTasks::ShowResume0, 1, 0, 0, 0, "0|30", kLongAgo, {}, -1, 0,
                   at(2024, 6, 12, 10, 30, 45), at(2024, 6, 12, 10, 30)},
        SearchCase{"HourlySkipsOffGridHour", mCheckTasks::ShowResume0, 2, 0, 0, 0, "15", at(2024, 6, 12, 8, 0), {},
                   -1, 0, at(2024, 6, 12, 9, 20), at(2024, 6, 12, 10, 15)},
        SearchCase{"HourlyStartAhead", mCheckTasks::ShowResume0, 1, 0, 0, 0, "15|45", at(2024, 6, 13, 8, 0), {}, -1,
                   0, at(2024, 6, 12, 9, 20), at(2024, 6, 13, 8, 15)},
        SearchCase{"HourlyEndInThisHourLeavesItsLaterMinutes", mCheckTasks::ShowResume0, 1, 0, 0, 0, "10|40",
                   kLongAgo, at(2024, 6, 12, 9, 50), -1, 0, at(2024, 6, 12, 9, 20), at(2024, 6, 12, 9, 40)},
        SearchCase{"HourlyAfterTheEndNothing", mCheckTasks::ShowResume0, 1, 0, 0, 0, "10|40", kLongAgo,
                   at(2024, 6, 12, 9, 50), -1, 0, at(2024, 6, 12, 9, 41), VbDate()},
        SearchCase{"DailyAtTheTaskMinute", mCheckTasks::ShowResume1, 1, 0, 0, 15, "9|18", kLongAgo, {}, -1, 0,
                   at(2024, 6, 12, 18, 15), at(2024, 6, 12, 18, 15)},
        SearchCase{"DailyPastTheLastHour", mCheckTasks::ShowResume1, 1, 0, 0, 15, "9|18", kLongAgo, {}, -1, 0,
                   at(2024, 6, 12, 18, 16), at(2024, 6, 13, 9, 15)},
        SearchCase{"DailyLeadStillAhead", mCheckTasks::ShowResume1, 1, 0, 0, 0, "10", kLongAgo, {}, 0, 30,
                   at(2024, 6, 12, 9, 20), at(2024, 6, 12, 9, 30)},
        SearchCase{"DailyLeadPassed", mCheckTasks::ShowResume1, 1, 0, 0, 0, "10", kLongAgo, {}, 0, 30,
                   at(2024, 6, 12, 9, 40), at(2024, 6, 13, 9, 30)},
        SearchCase{"WeeklyNextListedWeekday", mCheckTasks::ShowResume2, 1, 0, 9, 0, "1|5", kLongAgo, {}, -1, 0,
                   at(2024, 6, 12, 10, 0), at(2024, 6, 14, 9, 0)},
        SearchCase{"WeeklyEveryTwoWeeksFromTheStartWeek", mCheckTasks::ShowResume2, 2, 0, 9, 0, "1|3",
                   at(2024, 5, 8), {}, -1, 0, at(2024, 5, 9, 0, 0), at(2024, 5, 20, 9, 0)},
        SearchCase{"MonthlyListed31OnLastDayOfApril", mCheckTasks::ShowResume3, 1, 0, 10, 0, "31", kLongAgo, {},
                   -1, 0, at(2024, 4, 30, 9, 0), at(2024, 4, 30, 10, 0)},
        SearchCase{"MonthlyListed31AfterItsTime", mCheckTasks::ShowResume3, 1, 0, 10, 0, "31", kLongAgo, {}, -1,
                   0, at(2024, 4, 30, 10, 1), at(2024, 5, 31, 10, 0)},
        SearchCase{"Monthly30And31InAShortFebruary", mCheckTasks::ShowResume3, 1, 0, 10, 0, "30|31", kLongAgo,
                   {}, -1, 0, at(2023, 2, 10), at(2023, 2, 28, 10, 0)},
        SearchCase{"Monthly30And31FiresOnceInFebruary", mCheckTasks::ShowResume3, 1, 0, 10, 0, "30|31",
                   kLongAgo, {}, -1, 0, at(2023, 2, 28, 10, 1), at(2023, 3, 30, 10, 0)},
        SearchCase{"MonthlyEveryTwoMonthsFromTheStartMonth", mCheckTasks::ShowResume3, 2, 0, 10, 0, "15",
                   at(2024, 1, 31), {}, -1, 0, at(2024, 2, 1), at(2024, 3, 15, 10, 0)},
        SearchCase{"YearlyDay29InACommonYear", mCheckTasks::ShowResume4, 1, 29, 9, 0, "2", kLongAgo, {}, -1, 0,
                   at(2023, 1, 5), at(2023, 2, 28, 9, 0)},
        SearchCase{"YearlyMonthLeadOnLastDayOfApril", mCheckTasks::ShowResume4, 1, 31, 10, 0, "5", kLongAgo, {},
                   4, 1, at(2024, 4, 30, 9, 0), at(2024, 4, 30, 10, 0)},
        SearchCase{"YearlyMonthLeadPassed", mCheckTasks::ShowResume4, 1, 31, 10, 0, "5", kLongAgo, {}, 4, 1,
                   at(2024, 4, 30, 11, 0), at(2025, 4, 30, 10, 0)},
        SearchCase{"YearlyStartMonthWholeOrNot", mCheckTasks::ShowResume4, 1, 20, 10, 0, "3", at(2024, 3, 15),
                   {}, -1, 0, at(2024, 1, 1), at(2025, 3, 20, 10, 0)},
        SearchCase{"EndBeforeStartNothing", mCheckTasks::ShowResume1, 1, 0, 0, 0, "10", at(2024, 6, 10),
                   at(2024, 6, 1), -1, 0, at(2024, 5, 1), VbDate()},
        SearchCase{"EmptyLineNothing", mCheckTasks::ShowResume2, 1, 0, 9, 0, "", kLongAgo, {}, -1, 0,
                   at(2024, 6, 12), VbDate()}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

// The clock stays at 10:30:45 throughout; only K and the previous result change. K 0 counts the
// current minute and gives 10:30, then the search resumes at 10:31 and gives 11:00, then at 11:01
// and gives 11:30. Resuming at the result itself would return 10:30 again.
TEST(ShowResumeChain, PreviousResultSearchesFromTheNextMinute) {
    FixedClock clock(at(2024, 6, 12, 10, 30, 45));
    const QString line = QStringLiteral("0|30");
    const VbDate first = mCheckTasks::ShowResume0(1, 0, 0, 0, line, kLongAgo, VbDate(), false, false, 0, 0, 0, VbDate());
    const VbDate second = mCheckTasks::ShowResume0(1, 0, 0, 0, line, kLongAgo, VbDate(), false, false, 0, 0, 1, first);
    const VbDate third = mCheckTasks::ShowResume0(1, 0, 0, 0, line, kLongAgo, VbDate(), false, false, 0, 0, 2, second);
    EXPECT_EQ(first, at(2024, 6, 12, 10, 30));
    EXPECT_EQ(second, at(2024, 6, 12, 11, 0));
    EXPECT_EQ(third, at(2024, 6, 12, 11, 30));
}

// The valid 5 before the bad piece must not save the line: an error is expected, not a result from
// the readable part.
TEST(ShowResumeErrors, ALinePieceThatIsNoNumberRaisesTypeMismatch) {
    FixedClock clock(at(2024, 6, 12));
    try {
        mCheckTasks::ShowResume0(1, 0, 0, 0, QStringLiteral("5|x"), kLongAgo, VbDate(), false, false, 0, 0, 0,
                                 VbDate());
        // FAIL() records the failure and returns without throwing; without it a search that raises
        // nothing would pass.
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::err::kTypeMismatch);
    }
}

// The units run from 0 to 4, so 9 is invalid once the lead flag is true. Only the exception type
// is checked, not its number.
TEST(ShowResumeErrors, ALeadUnitOutsideTheFiveRaises) {
    FixedClock clock(at(2024, 6, 12));
    EXPECT_THROW(mCheckTasks::ShowResume1(1, 0, 0, 0, QStringLiteral("10"), kLongAgo, VbDate(), false, true, 9, 1,
                                          0, VbDate()),
                 vb::VbError);
}

// At 9:00 on 12 June the 8:30 reminder is over and 20:30 is next. The end is midnight at the start
// of 13 June, yet both hours of that day still count: a daily schedule includes its whole end day.
// The list then stops at three of the five asked for.
TEST(NextReminders, PreviewOfFiveStopsAtTheEnd) {
    mCheckTasks::RepeatingSchedule s;
    s.kind = RepeatKind::Daily;
    s.line = {8, 20};
    s.minutes = 30;
    s.start = kLongAgo;
    s.hasEnd = true;
    s.end = at(2024, 6, 13);
    const QList<VbDate> next = mCheckTasks::NextReminders(s, at(2024, 6, 12, 9, 0), 5);
    EXPECT_EQ(next, (QList<VbDate>{at(2024, 6, 12, 20, 30), at(2024, 6, 13, 8, 30), at(2024, 6, 13, 20, 30)}));
}

TEST(NextReminders, MalformedSchedulesEndWithoutSearching) {
    mCheckTasks::RepeatingSchedule nth;
    nth.kind = RepeatKind::MonthlyNthWeekday;
    nth.line = {3};
    nth.day = 7;  // no such occurrence
    nth.start = kLongAgo;
    EXPECT_TRUE(mCheckTasks::NextReminders(nth, at(2024, 6, 12), 5).isEmpty());
    mCheckTasks::RepeatingSchedule yearly;
    yearly.kind = RepeatKind::Yearly;
    yearly.line = {3};
    // Zero is the first occurrence for the Nth-weekday kind, but a yearly schedule needs a real
    // day of the month.
    yearly.day = 0;
    yearly.start = kLongAgo;
    EXPECT_TRUE(mCheckTasks::NextReminders(yearly, at(2024, 6, 12), 5).isEmpty());
    mCheckTasks::RepeatingSchedule outOfRange;  // listed minutes that no hour has
    outOfRange.line = {60, 75};
    outOfRange.start = kLongAgo;
    EXPECT_TRUE(mCheckTasks::NextReminders(outOfRange, at(2024, 6, 12), 5).isEmpty());
}

// An interval of 0 behaves like 1: with a start at 8:00 and a search from 9:00, two consecutive
// hours fire, at 9:05 and 10:05.
TEST(NextReminders, AnIntervalOfZeroCountsAsEveryPeriodAsTheMinuteCheckDoes) {
    mCheckTasks::RepeatingSchedule s;
    s.kind = RepeatKind::Hourly;
    s.line = {5};
    s.interval = 0;
    s.start = at(2024, 6, 12, 8, 0);
    EXPECT_EQ(mCheckTasks::NextReminders(s, at(2024, 6, 12, 9, 0), 2),
              (QList<VbDate>{at(2024, 6, 12, 9, 5), at(2024, 6, 12, 10, 5)}));
}

// With a lead in months the search moment moved forward may have lost days (30 January plus a
// month is 28 February); an event found there can remind before the search moment.
TEST(NextReminders, AMonthLeadNeverGivesAReminderInThePast) {
    mCheckTasks::RepeatingSchedule s;
    s.kind = RepeatKind::MonthlyOnDays;
    s.line = {28};
    s.hours = 10;
    s.start = kLongAgo;
    s.before = true;
    s.beforeType = scheduler::buMonths;
    s.beforeValue = 1;
    // The event on 28 February at 10:00 would remind on 28 January, two days before the search
    // moment. It has to be skipped for the event on 28 March, whose reminder falls on 28 February.
    EXPECT_EQ(mCheckTasks::NextReminder(s, at(2025, 1, 30, 8, 0)), at(2025, 2, 28, 10, 0));
    // The same object keeps its hour and one-month lead, while `line` now lists months. The 2025
    // event would again remind on 28 January 2025, so the 2026 one is taken.
    s.kind = RepeatKind::Yearly;
    s.line = {2};
    s.day = 28;
    EXPECT_EQ(mCheckTasks::NextReminder(s, at(2025, 1, 30, 8, 0)), at(2026, 1, 28, 10, 0));
}

// --- One-time reminders ------------------------------------------------------------------

struct OnceCase {
    const char* name;
    VbDate event;
    // 0 reminds at the event, 1 ahead of it by the lead, 2 at `specified`, 3 at the next start-up
    // and 4 at each one. The rows fill in the lead and `specified` only for their own option.
    int option;
    int leadUnit;
    int leadValue;
    VbDate specified;
    VbDate expected;  ///< zero: a start-up text
};

void PrintTo(const OnceCase& c, std::ostream* os) { *os << c.name; }

class ShowResumeOnce : public ::testing::TestWithParam<OnceCase> {
protected:
    void SetUp() override { mLanguageEng::lngEng(); }
};

// The 30 seconds show that a reminder due now is given at the whole minute, 9:00:00.
const VbDate kNow = at(2024, 6, 12, 9, 0, 30);

TEST_P(ShowResumeOnce, GivesTheReminderTimeAndItsText) {
    const OnceCase& c = GetParam();
    FixedClock clock(kNow);
    // A date that no case expects, so a write to `returned` under a start-up option would show.
    const VbDate untouched = at(1999, 9, 9);
    VbDate returned = untouched;
    const QString text = mCheckTasks::ShowResume5(
        qint16(vb::Hour(c.event)), qint16(vb::Minute(c.event)), c.event.datePart(), qint16(c.option),
        qint16(c.leadUnit), qint16(c.leadValue), qint16(vb::Hour(c.specified)), qint16(vb::Minute(c.specified)),
        c.specified.datePart(), returned);
    if (c.expected.isZero()) {
        EXPECT_EQ(text, c.option == 3 ? lggAtNextStartup : lggAtEachStartup);
        EXPECT_EQ(returned, untouched);
        return;
    }
    EXPECT_EQ(returned.toStorageText(), c.expected.toStorageText());
    EXPECT_EQ(text, mCommon::ReportDateTimeFormat(c.expected, -1));
}

// A reminder time already past becomes the current minute: 9:10 less 15 minutes is 8:55, so the
// result is 9:00, while 9:20 less 15 gives 9:05 and stays.
INSTANTIATE_TEST_SUITE_P(
    WorkedCases, ShowResumeOnce,
    ::testing::Values(
        OnceCase{"AtEventTomorrow", at(2024, 6, 13, 10, 0), 0, 0, 0, VbDate(), at(2024, 6, 13, 10, 0)},
        OnceCase{"OverdueRemindsNow", at(2024, 6, 12, 8, 0), 0, 0, 0, VbDate(), at(2024, 6, 12, 9, 0)},
        OnceCase{"LeadAlreadyReached", at(2024, 6, 12, 9, 10), 1, 0, 15, VbDate(), at(2024, 6, 12, 9, 0)},
        OnceCase{"LeadStillAhead", at(2024, 6, 12, 9, 20), 1, 0, 15, VbDate(), at(2024, 6, 12, 9, 5)},
        OnceCase{"SpecifiedTimeTomorrow", at(2024, 6, 14, 9, 0), 2, 0, 0, at(2024, 6, 13, 8, 0),
                 at(2024, 6, 13, 8, 0)},
        OnceCase{"NextStartup", at(2024, 6, 14, 9, 0), 3, 0, 0, VbDate(), VbDate()},
        OnceCase{"EachStartup", at(2024, 6, 14, 9, 0), 4, 0, 0, VbDate(), VbDate()}),
    [](const ::testing::TestParamInfo<OnceCase>& info) { return std::string(info.param.name); });

TEST(ShowResumeOnceMonthLead, AShortenedMonthRemindsNowNotInThePast) {
    mLanguageEng::lngEng();
    FixedClock clock(at(2025, 1, 30, 9, 0));
    VbDate returned;
    // 30 January 9:00 plus a month is 28 February 9:00, still short of the event at 15:00, but the
    // event less a month is 28 January 15:00, already past. Judged by the first sum alone the lead
    // would seem not yet reached; the current minute is expected instead.
    mCheckTasks::ShowResume6(15, 0, at(2025, 2, 28), 1, scheduler::buMonths, 1, 0, 0, VbDate(), returned);
    EXPECT_EQ(returned, at(2025, 1, 30, 9, 0));
}

// --- What the lists show for a stored task --------------------------------------------------

class NextPoint2Test : public ::testing::Test {
protected:
    void SetUp() override { mLanguageEng::lngEng(); }
    // Each test gets a new fixture, so the clock and the first weekday are set before its body and
    // put back after it.
    FixedClock clock{at(2024, 6, 12, 10, 30, 20)};
    FirstDayOfWeek sunday{vb::vbSunday};
    const VbDate untouched = at(1999, 9, 9);
};

// At 10:30:20 the 10:30 occurrence is still current, and ShowResume0 with K 0 would give it; the
// list moves on to 11:00.
TEST_F(NextPoint2Test, ShowsTheFollowingOccurrenceNotTheCurrentMinute) {
    VbDate returned = untouched;
    const QString text = mCheckTasks::NextPoint2(TaskBuilder(scheduler::ttHourly).line("0|30"), returned);
    EXPECT_EQ(returned, at(2024, 6, 12, 11, 0));
    EXPECT_EQ(text, mCommon::ReportDateTimeFormat(at(2024, 6, 12, 11, 0), -1));
}

TEST_F(NextPoint2Test, OnlyALeadTimeOptionMovesTheShownTime) {
    for (int option : {0, 1, 2, 3, 4}) {
        TaskBuilder task(scheduler::ttDaily);
        task.line(QStringLiteral("11")).minutes(30).option(option);
        // lead() writes the option as well as the unit and value, so the row still has poBefore.
        // 11:30 less 15 minutes is 11:15.
        if (option == scheduler::poBefore) task.lead(scheduler::buMinutes, 15);
        VbDate returned = untouched;
        mCheckTasks::NextPoint2(task, returned);
        EXPECT_EQ(returned, option == 1 ? at(2024, 6, 12, 11, 15) : at(2024, 6, 12, 11, 30)) << option;
    }
}

TEST_F(NextPoint2Test, InactiveTasksOfEveryKindShowTheInactiveText) {
    for (qint16 type = 0; type <= 6; ++type) {
        TaskBuilder task(type);
        // One row fills the fields of the different kinds at once, so a Null field cannot be what
        // decides the result.
        task.line(QStringLiteral("3")).minutes(0).time(at(2024, 7, 1, 9, 0)).day(1).active(false);
        VbDate returned = untouched;
        EXPECT_EQ(mCheckTasks::NextPoint2(task, returned), lggReminderIsNotActive) << type;
        // Unlike the start-up and check-the-settings answers, this one overwrites the caller's
        // date with a marker.
        EXPECT_EQ(returned, mCheckTasks::kInactiveDate);
    }
}

TEST_F(NextPoint2Test, ANullActiveCountsAsActive) {
    VbDate returned = untouched;
    mCheckTasks::NextPoint2(TaskBuilder(scheduler::ttHourly).line("45").active(vb::Variant::Null()), returned);
    EXPECT_EQ(returned, at(2024, 6, 12, 10, 45));
}

TEST_F(NextPoint2Test, NoKindOrNoOccurrenceAsksToCheckTheSettings) {
    TaskRecord nullType = TaskBuilder(scheduler::ttHourly).line("45");
    // The builder always sets Type, so Null has to be written into the finished row.
    nullType.Type = vb::Variant::Null();
    TaskRecord type9 = TaskBuilder(9).line("45");
    TaskRecord endBeforeStart =
        TaskBuilder(scheduler::ttDaily).line("8").minutes(0).start(at(2024, 6, 1)).end(at(2024, 5, 1));
    for (const TaskRecord& task : {nullType, type9, endBeforeStart}) {
        VbDate returned = untouched;
        EXPECT_EQ(mCheckTasks::NextPoint2(task, returned), lggPleaseCheckReminderSettings);
        EXPECT_EQ(returned, untouched);
    }
}

TEST_F(NextPoint2Test, MonthlyDayZeroIsTheFirstWeekdayNotTheDayOfTheMonth) {
    // Day 0 with weekday 2 (Monday when weeks start on Sunday): the first Monday, 1 July 2024.
    VbDate returned = untouched;
    // June's first Monday was the 3rd, before the clock's 12 June, so July's is next.
    mCheckTasks::NextPoint2(TaskBuilder(scheduler::ttMonthly).line("2").day(0).time(9, 0), returned);
    EXPECT_EQ(returned, at(2024, 7, 1, 9, 0));
}

TEST_F(NextPoint2Test, OneTimeStartupOptionsKeepTheCallersDate) {
    const QString texts[] = {lggAtNextStartup, lggAtEachStartup};
    for (int option : {3, 4}) {
        VbDate returned = untouched;
        const QString text = mCheckTasks::NextPoint2(
            TaskBuilder(scheduler::ttOnce).time(at(2024, 7, 1, 9, 0)).option(option), returned);
        EXPECT_EQ(text, texts[option - 3]);
        EXPECT_EQ(returned, untouched);
    }
}

TEST_F(NextPoint2Test, ANullFieldTheKindNeedsRaisesInvalidUseOfNull) {
    try {
        VbDate returned;
        // The builder leaves Time Null unless time() is called, and a weekly reminder needs its
        // clock time; the error has to reach the caller.
        mCheckTasks::NextPoint2(TaskBuilder(scheduler::ttWeekly).line("2"), returned);  // Time is Null
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::err::kInvalidUseOfNull);
    }
}

}  // namespace
