// DateAdd, DateDiff and DatePart: cases over month ends, leap years and year ends, and
// a day-by-day walk over several years as an independent oracle.

#include "DateTestSupport.h"

#include <QMap>
#include <gtest/gtest.h>

using datetest::at;
using datetest::errorNumberOf;
using vb::VbDate;

namespace {

// Checks date arithmetic in two ways: tables of chosen cases with written-out answers, and a
// calendar counted by hand, one day at a time, that shares no code with the functions under test.
// Table rows run in a loop with a trace that names the failing row. The walk tests build the same
// list of days and compare sums, differences and calendar parts against it, relying on its index
// being the number of days since the first entry. Errors are checked by number, with 0 meaning
// that none was raised.
struct AddCase {
    const char* interval;
    qint64 number;
    VbDate from;
    VbDate want;
};

TEST(DateAddTest, MonthsClampToTheMonthEndAndOtherUnitsMoveBySpans) {
    // Month-based units move the month first and then cut the day to that month's length: 31
    // August 2024 less two quarters is February 2024, which has 29 days, so the answer is the
    // 29th. Thirteen months back from 31 January 2024 is December 2022, where the 31st exists and
    // stays. The year 1900 is not a leap year but 2000 is, so both century rules are covered.
    const AddCase cases[] = {
        {"m", 1, at(2024, 1, 31), at(2024, 2, 29)},
        {"m", 1, at(2023, 1, 31), at(2023, 2, 28)},
        {"m", 1, at(2024, 1, 30, 10, 30), at(2024, 2, 29, 10, 30)},  // time of day kept
        {"m", -1, at(2024, 3, 31), at(2024, 2, 29)},
        {"m", -1, at(2023, 3, 31), at(2023, 2, 28)},
        {"m", 1, at(1900, 1, 31), at(1900, 2, 28)},
        {"m", 1, at(2000, 1, 31), at(2000, 2, 29)},
        {"m", 1, at(2024, 12, 15), at(2025, 1, 15)},
        {"m", -13, at(2024, 1, 31), at(2022, 12, 31)},
        {"m", 0, at(2024, 5, 31, 1, 2, 3), at(2024, 5, 31, 1, 2, 3)},
        {"M", 2, at(2024, 12, 31), at(2025, 2, 28)},  // interval texts in any case
        {"q", 1, at(2024, 11, 30), at(2025, 2, 28)},
        {"q", -2, at(2024, 8, 31), at(2024, 2, 29)},
        {"yyyy", 1, at(2024, 2, 29), at(2025, 2, 28)},
        {"yyyy", 4, at(2024, 2, 29), at(2028, 2, 29)},
        {"YYYY", -100, at(2000, 2, 29), at(1900, 2, 28)},
        {"d", 1, at(1900, 2, 28), at(1900, 3, 1)},
        {"d", 1, at(2024, 2, 28, 12, 0), at(2024, 2, 29, 12, 0)},
        {"d", -1, at(2025, 1, 1), at(2024, 12, 31)},
        {"y", 1, at(2024, 12, 31), at(2025, 1, 1)},
        {"w", 3, at(2024, 6, 14), at(2024, 6, 17)},  // "w" adds days, as the language does
        {"ww", 1, at(2024, 12, 27, 8, 0), at(2025, 1, 3, 8, 0)},
        {"ww", -2, at(2024, 3, 10), at(2024, 2, 25)},
        {"h", 2, at(2024, 12, 31, 23, 0), at(2025, 1, 1, 1, 0)},
        {"h", -25, at(2024, 3, 1, 0, 30), at(2024, 2, 28, 23, 30)},
        {"n", 90, at(2024, 2, 29, 23, 0), at(2024, 3, 1, 0, 30)},
        {"n", -1, at(2024, 1, 1), at(2023, 12, 31, 23, 59)},
        {"s", 1, at(2024, 12, 31, 23, 59, 59), at(2025, 1, 1)},
        {"d", 1, at(1899, 12, 29, 6, 0), at(1899, 12, 30, 6, 0)},  // across the zero date
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << " " << c.number << " "
                                        << c.from.toStorageText().toStdString());
        EXPECT_EQ(vb::DateAdd(QString::fromLatin1(c.interval), c.number, c.from), c.want);
    }
}

TEST(DateAddTest, RaisesInvalidProcedureCallForResultsOutOfRangeAndUnknownIntervals) {
    // The resulting date is dropped; only the error number matters, and 0 means that the call
    // succeeded.
    const auto errorOf = [](const char* interval, qint64 number, VbDate date) {
        return errorNumberOf([&] { vb::DateAdd(QString::fromLatin1(interval), number, date); });
    };
    // Valid dates run from 1 January 100 to the last second of 9999, and these four calls step
    // just over one end or the other.
    EXPECT_EQ(errorOf("m", 1, at(9999, 12, 1)), vb::err::kInvalidProcedureCall);
    EXPECT_EQ(errorOf("d", -1, at(100, 1, 1)), vb::err::kInvalidProcedureCall);
    EXPECT_EQ(errorOf("s", 1, at(9999, 12, 31, 23, 59, 59)), vb::err::kInvalidProcedureCall);
    EXPECT_EQ(errorOf("yyyy", -1, at(100, 6, 1)), vb::err::kInvalidProcedureCall);
    // These counts would overflow 64 bits once scaled or added: a sixth of the maximum in years is
    // about twice the maximum in months. The range has to be checked without letting the product
    // wrap, as a wrapped value could pass for a valid date.
    EXPECT_EQ(errorOf("s", std::numeric_limits<qint64>::max(), at(2024, 1, 1)), vb::err::kInvalidProcedureCall);
    EXPECT_EQ(errorOf("ww", std::numeric_limits<qint64>::min(), at(2024, 1, 1)), vb::err::kInvalidProcedureCall);
    EXPECT_EQ(errorOf("m", std::numeric_limits<qint64>::max(), at(2024, 1, 1)), vb::err::kInvalidProcedureCall);
    EXPECT_EQ(errorOf("yyyy", std::numeric_limits<qint64>::max() / 6, at(2024, 1, 1)), vb::err::kInvalidProcedureCall);
    // The interval text must match exactly apart from letter case: doubled letters, a leading
    // space and the empty text are all refused.
    for (const char* bad : {"", "x", "mm", "dd", "hh", "yy", " d", "min"})
        EXPECT_EQ(errorOf(bad, 1, at(2024, 1, 1)), vb::err::kInvalidProcedureCall) << '"' << bad << '"';
    // The nearest neighbours inside the range must still work: 30 November 9999 plus a month is 30
    // December, and one second less lands exactly on the first valid moment.
    EXPECT_EQ(errorOf("m", 1, at(9999, 11, 30)), 0);
    EXPECT_EQ(errorOf("s", -1, at(100, 1, 1, 0, 0, 1)), 0);
}

struct DiffCase {
    const char* interval;
    VbDate from;
    VbDate to;
    qint64 want;
    // Rows that leave this out count weeks from Sunday; only "ww" rows set it.
    int firstDayOfWeek = vb::vbSunday;
};

TEST(DateDiffTest, CountsBoundariesCrossedNotTimeElapsed) {
    // From 23:00 to 01:00 two hour marks are passed, midnight and one o'clock, so the answer is 2;
    // 10:50 to 11:10 passes one mark and gives 1 although only twenty minutes went by. For "w" the
    // clock time is ignored as well: 1 June 23:00 to 8 June 01:00 is seven calendar days and
    // counts as one week. For "ww" the start day is left out and the end day included, so Sunday
    // 16 June to Sunday 23 June gives 1, not 2.
    const DiffCase cases[] = {
        {"h", at(2024, 6, 1, 23, 0), at(2024, 6, 2, 1, 0), 2},
        {"h", at(2024, 6, 1, 10, 50), at(2024, 6, 1, 11, 10), 1},
        {"h", at(2024, 6, 1, 10, 10), at(2024, 6, 1, 10, 50), 0},
        {"h", at(2024, 6, 1, 11, 10), at(2024, 6, 1, 10, 50), -1},
        {"n", at(2024, 6, 1, 10, 0, 59), at(2024, 6, 1, 10, 1, 0), 1},
        {"s", at(2024, 6, 1, 10, 0, 59), at(2024, 6, 1, 10, 1, 0), 1},
        {"d", at(2024, 6, 1, 23, 59), at(2024, 6, 2, 0, 1), 1},
        {"d", at(2024, 6, 2, 0, 1), at(2024, 6, 1, 23, 59), -1},
        {"d", at(2024, 2, 28), at(2024, 3, 1), 2},
        {"d", at(1900, 2, 28), at(1900, 3, 1), 1},
        {"y", at(2024, 12, 31), at(2025, 1, 1), 1},
        {"d", at(1899, 12, 29, 23, 0), at(1899, 12, 30, 1, 0), 1},  // across the zero date
        {"h", at(1899, 12, 29, 23, 0), at(1899, 12, 30, 1, 0), 2},
        {"m", at(2024, 1, 31), at(2024, 2, 1), 1},
        {"m", at(2024, 1, 1), at(2024, 1, 31), 0},
        {"m", at(2024, 12, 31), at(2025, 1, 1), 1},
        {"m", at(2025, 3, 1), at(2024, 1, 31), -14},
        {"q", at(2024, 3, 31), at(2024, 4, 1), 1},
        {"q", at(2024, 1, 1), at(2024, 3, 31), 0},
        {"q", at(2023, 12, 31), at(2025, 1, 1), 5},
        {"yyyy", at(2024, 12, 31, 23, 59), at(2025, 1, 1), 1},
        {"yyyy", at(2024, 1, 1), at(2024, 12, 31), 0},
        {"yyyy", at(2025, 1, 1), at(2000, 12, 31), -25},
        // "w": whole weeks of days, truncated toward zero.
        {"w", at(2024, 6, 1), at(2024, 6, 7), 0},
        {"w", at(2024, 6, 1), at(2024, 6, 8), 1},
        {"w", at(2024, 6, 1, 23, 0), at(2024, 6, 8, 1, 0), 1},
        {"w", at(2024, 6, 8), at(2024, 6, 2), 0},
        {"w", at(2024, 6, 8), at(2024, 6, 1), -1},
        // "ww": first days of the week after the start, up to and including the end.
        {"ww", at(2024, 6, 15), at(2024, 6, 16), 1, vb::vbSunday},
        {"ww", at(2024, 6, 15), at(2024, 6, 16), 0, vb::vbMonday},
        {"ww", at(2024, 6, 16), at(2024, 6, 17), 1, vb::vbMonday},
        {"ww", at(2024, 6, 16), at(2024, 6, 22), 0, vb::vbSunday},
        {"ww", at(2024, 6, 16), at(2024, 6, 23), 1, vb::vbSunday},
        {"ww", at(2024, 6, 23), at(2024, 6, 16), -1, vb::vbSunday},
        {"ww", at(2024, 6, 22), at(2024, 6, 16), 0, vb::vbSunday},  // one week, Sunday to Saturday
        {"ww", at(2024, 12, 31), at(2025, 1, 1), 1, vb::vbWednesday},
        {"ww", at(2024, 12, 31), at(2025, 1, 1), 0, vb::vbThursday},
    };
    for (const DiffCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << " " << c.from.toStorageText().toStdString() << " -> "
                                        << c.to.toStorageText().toStdString() << " first " << c.firstDayOfWeek);
        EXPECT_EQ(vb::DateDiff(QString::fromLatin1(c.interval), c.from, c.to, c.firstDayOfWeek), c.want);
    }
    EXPECT_EQ(errorNumberOf([] { vb::DateDiff(u"x", at(2024, 1, 1), at(2024, 1, 2)); }),
              vb::err::kInvalidProcedureCall);
    // Weekday numbers end at 7 for Saturday, so 8 is refused.
    EXPECT_EQ(errorNumberOf([] { vb::DateDiff(u"ww", at(2024, 1, 1), at(2024, 1, 2), 8); }),
              vb::err::kInvalidProcedureCall);
}

// One row of a DatePart table; rows that leave out the last two fields start the week on Sunday
// and give week 1 to the week holding 1 January.
struct PartCase {
    const char* interval;
    VbDate date;
    int want;
    int firstDayOfWeek = vb::vbSunday;
    int firstWeekOfYear = vb::vbFirstJan1;
};

TEST(DatePartTest, ComponentsDayOfYearQuarterAndWeekday) {
    // The day of the year shows whether the leap day is counted: 1 March 2024 is 31 + 29 + 1 = 61.
    // Saturday 15 June is weekday 7 when the week starts on Sunday but 6 when it starts on Monday.
    const PartCase cases[] = {
        {"yyyy", at(2024, 2, 29, 13, 5, 9), 2024},
        {"q", at(2024, 3, 31), 1},
        {"q", at(2024, 4, 1), 2},
        {"q", at(2024, 12, 31), 4},
        {"m", at(2024, 2, 29), 2},
        {"d", at(2024, 2, 29), 29},
        {"y", at(2024, 12, 31), 366},
        {"y", at(2023, 12, 31), 365},
        {"y", at(1900, 12, 31), 365},
        {"y", at(2000, 12, 31), 366},
        {"y", at(2024, 3, 1), 61},
        {"w", at(2024, 6, 15), 7, vb::vbSunday},
        {"w", at(2024, 6, 15), 6, vb::vbMonday},
        {"h", at(2024, 2, 29, 13, 5, 9), 13},
        {"n", at(2024, 2, 29, 13, 5, 9), 5},
        {"s", at(2024, 2, 29, 13, 5, 9), 9},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << " " << c.date.toStorageText().toStdString());
        EXPECT_EQ(vb::DatePart(QString::fromLatin1(c.interval), c.date, c.firstDayOfWeek, c.firstWeekOfYear), c.want);
    }
}

TEST(DatePartTest, WeekOfYearUnderTheThreeFirstWeekRules) {
    // Week 54 needs a leap year that starts on a Saturday: in 2000 week 1 is that single day, week
    // 2 starts on day 2, and day 366 lies exactly 52 weeks later. Under the four-day rule, the
    // week from Monday 30 December 2024 has five days in 2025 and is its week 1, while 3 January
    // 2021 ends a week with only three days in 2021 and so stays in week 53 of 2020. Under the
    // full-week rule, days before the first full week belong to the last week of the year before.
    const PartCase cases[] = {
        // Week 1 holds 1 January; the last days of a year may be week 53 or 54.
        {"ww", at(2024, 1, 1), 1, vb::vbSunday, vb::vbFirstJan1},
        {"ww", at(2024, 1, 6), 1, vb::vbSunday, vb::vbFirstJan1},
        {"ww", at(2024, 1, 7), 2, vb::vbSunday, vb::vbFirstJan1},
        {"ww", at(2024, 1, 7), 1, vb::vbMonday, vb::vbFirstJan1},
        {"ww", at(2024, 12, 31), 53, vb::vbSunday, vb::vbFirstJan1},
        {"ww", at(2000, 12, 31), 54, vb::vbSunday, vb::vbFirstJan1},  // leap year from a Saturday
        {"ww", at(2024, 6, 15), 24, vb::vbSunday, vb::vbUseSystemDayOfWeek + 0},  // 0: system rule
        // The first week with four days: the ISO rule with Monday first.
        {"ww", at(2024, 12, 30), 1, vb::vbMonday, vb::vbFirstFourDays},
        {"ww", at(2003, 12, 29), 1, vb::vbMonday, vb::vbFirstFourDays},  // a last Monday of the year
        {"ww", at(2007, 12, 31), 1, vb::vbMonday, vb::vbFirstFourDays},
        {"ww", at(2021, 1, 3), 53, vb::vbMonday, vb::vbFirstFourDays},
        {"ww", at(2021, 1, 4), 1, vb::vbMonday, vb::vbFirstFourDays},
        {"ww", at(2026, 1, 1), 1, vb::vbMonday, vb::vbFirstFourDays},
        {"ww", at(2027, 1, 1), 53, vb::vbMonday, vb::vbFirstFourDays},
        {"ww", at(2020, 12, 31), 53, vb::vbMonday, vb::vbFirstFourDays},
        {"ww", at(2024, 6, 15), 24, vb::vbMonday, vb::vbFirstFourDays},
        // The first full week.
        {"ww", at(2024, 1, 1), 1, vb::vbMonday, vb::vbFirstFullWeek},
        {"ww", at(2024, 1, 1), 53, vb::vbSunday, vb::vbFirstFullWeek},
        {"ww", at(2024, 1, 7), 1, vb::vbSunday, vb::vbFirstFullWeek},
        {"ww", at(2023, 12, 31), 53, vb::vbSunday, vb::vbFirstFullWeek},
        {"ww", at(2024, 12, 31), 53, vb::vbMonday, vb::vbFirstFullWeek},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.date.toStorageText().toStdString() << " first day "
                                        << c.firstDayOfWeek << " rule " << c.firstWeekOfYear);
        EXPECT_EQ(vb::DatePart(QString::fromLatin1(c.interval), c.date, c.firstDayOfWeek, c.firstWeekOfYear), c.want);
    }
    // Rule numbers end at 3, the first full week, so 4 is refused.
    EXPECT_EQ(errorNumberOf([] { vb::DatePart(u"ww", at(2024, 1, 1), vb::vbSunday, 4); }),
              vb::err::kInvalidProcedureCall);
    EXPECT_EQ(errorNumberOf([] { vb::DatePart(u"qq", at(2024, 1, 1)); }), vb::err::kInvalidProcedureCall);
}

/// One day of the walk: its calendar date counted by hand, one day after the other.
struct WalkDay {
    int year, month, day;
    int sundayBasedWeekday;  // 1 Sunday .. 7 Saturday
};

/// Walks every day of 1898..2031 by incrementing day, month and year by hand.
std::vector<WalkDay> walkDays() {
    std::vector<WalkDay> days;
    // This weekday is the one fact taken from outside; every later weekday is counted on from it,
    // so a wrong start would shift them all.
    int year = 1898, month = 1, day = 1, weekday = 7;  // 1 January 1898 was a Saturday
    while (year < 2032) {
        days.push_back({year, month, day, weekday});
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        // The table is rebuilt for each day because February depends on the current year: in 1900
        // it has 28 days, so the day after the 28th is 1 March.
        const int lengths[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // Saturday wraps round to Sunday, as 7 % 7 + 1 is 1, and the other days simply move up by
        // one.
        weekday = weekday % 7 + 1;
        if (++day > lengths[month - 1]) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return days;
}

TEST(DateWalkTest, CalendarAndDayArithmeticAgreeWithADayByDayWalk) {
    const std::vector<WalkDay> days = walkDays();
    const VbDate first = at(days.front().year, days.front().month, days.front().day);
    for (size_t i = 0; i < days.size(); ++i) {
        const WalkDay& w = days[i];
        // The index is the distance in days from the first entry, so it serves both as the amount
        // to add and as the expected difference.
        const VbDate d = vb::DateAdd(vb::Interval::Day, static_cast<qint64>(i), first);
        // The first mismatch ends the test, since one wrong day would otherwise be reported again
        // for thousands that follow.
        ASSERT_EQ(vb::Year(d), w.year) << i;
        ASSERT_EQ(vb::Month(d), w.month) << i;
        ASSERT_EQ(vb::Day(d), w.day) << i;
        ASSERT_EQ(vb::Weekday(d), w.sundayBasedWeekday) << i;
        ASSERT_EQ(vb::DateSerial(w.year, w.month, w.day), d) << i;
        ASSERT_EQ(vb::DateDiff(vb::Interval::Day, first, d), static_cast<qint64>(i));
        ASSERT_EQ(vb::DateDiff(vb::Interval::Day, d, first), -static_cast<qint64>(i));
    }
}

TEST(DateWalkTest, MonthYearAndWeekDifferencesAgreeWithCountedBoundaries) {
    const std::vector<WalkDay> days = walkDays();
    // From a few starting days, count month, year and week boundaries while walking on.
    for (size_t start : {size_t{0}, size_t{59}, size_t{790}, size_t{36500}}) {
        // The starting indexes stand for 1 January 1898, 1 March 1898, 2 March 1900, just past a
        // February without a leap day, and 8 December 1997.
        const WalkDay& s = days[start];
        // The start is at 15:30 and the end at 08:00, so the last day is never a full day. Code
        // that measured elapsed time instead of counting boundaries would come out too low.
        const VbDate from = at(s.year, s.month, s.day, 15, 30);
        qint64 months = 0, years = 0;
        // Indexed by weekday number from 1 to 7; element 0 is not used.
        qint64 weekStarts[8] = {};
        // Counting begins on the day after the start, so a month or week that begins on the
        // starting day itself adds nothing. Each run covers at most 2999 days, a little over eight
        // years.
        for (size_t i = start + 1; i < days.size() && i < start + 3000; ++i) {
            const WalkDay& w = days[i];
            if (w.day == 1) ++months;
            if (w.day == 1 && w.month == 1) ++years;
            // All seven possible first weekdays are counted side by side, so one walk serves every
            // setting of the week's start.
            for (int firstDay = 1; firstDay <= 7; ++firstDay)
                if (w.sundayBasedWeekday == firstDay) ++weekStarts[firstDay];
            const VbDate to = at(w.year, w.month, w.day, 8, 0);
            ASSERT_EQ(vb::DateDiff(vb::Interval::Month, from, to), months) << i;
            ASSERT_EQ(vb::DateDiff(vb::Interval::Year, from, to), years) << i;
            // Swapping the two dates must only change the sign, although the clock times are now
            // swapped too.
            ASSERT_EQ(vb::DateDiff(vb::Interval::Month, to, from), -months) << i;
            for (int firstDay = 1; firstDay <= 7; ++firstDay) {
                ASSERT_EQ(vb::DateDiff(vb::Interval::Week, from, to, firstDay), weekStarts[firstDay])
                    << i << " first day " << firstDay;
                ASSERT_EQ(vb::DateDiff(vb::Interval::Week, to, from, firstDay), -weekStarts[firstDay])
                    << i << " first day " << firstDay;
            }
        }
    }
}

TEST(DateWalkTest, AddingMonthsLandsOnTheSameDayOrTheWalkedMonthEnd) {
    const std::vector<WalkDay> days = walkDays();
    QMap<int, int> monthLength;  // year * 12 + month - 1 -> days counted in the walk
    // The highest day number seen in a month is its length. An entry that does not exist yet reads
    // as 0, so the first day of the month always replaces it.
    for (const WalkDay& w : days) monthLength[w.year * 12 + w.month - 1] = std::max(monthLength[w.year * 12 + w.month - 1], w.day);
    for (size_t i = 0; i < days.size(); i += 3) {
        const WalkDay& w = days[i];
        // The farthest targets are December 1898, 13 months before January 1900, and January 2031,
        // 25 months after December 2028.
        if (w.year < 1900 || w.year > 2028) continue;  // targets stay inside the walk
        const VbDate from = at(w.year, w.month, w.day, 9, 15);
        for (int n : {-13, -12, -1, 1, 2, 11, 12, 25}) {
            // Counting months from zero in a single number makes year changes plain arithmetic.
            // January 2024 is 24288; one month more is 24289, which divides into year 2024 and
            // remainder 1, that is February. Thirteen less is 24275, year 2022 and remainder 11,
            // that is December.
            const int target = w.year * 12 + w.month - 1 + n;
            // From 31 January 2024 plus one month this takes the smaller of 31 and 29, the same
            // clamping as in the table but with a month length that was counted in the walk.
            const int wantDay = std::min(w.day, monthLength.value(target));
            const VbDate want = at(target / 12, target % 12 + 1, wantDay, 9, 15);
            ASSERT_EQ(vb::DateAdd(vb::Interval::Month, n, from), want) << i << " + " << n << " months";
        }
    }
}

}  // namespace
